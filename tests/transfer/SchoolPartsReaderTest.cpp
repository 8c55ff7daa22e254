/*
 * Runs the readers for record kinds 02, 03, 04, 05, 20, 71 and 93 over small made-up transfer
 * files and checks the rows they leave behind. A test seeds tables, sets the school form or
 * settings, builds a ReaderCall with callFor, hands it to a reader and reads the tables back;
 * refused lines show up in the inherited list rejected. Kind 04 needs a second step: ReadSatz04
 * only notes the sections, and WritePendingSchoolSections has to run before they appear in
 * WeitereSF. The last test feeds randomly damaged lines to all of these readers.
 */
#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "transfer/reader/RecordFileText.h"
#include "support/DatabaseFaults.h"
#include "support/Stress.h"
#include "transfer/reader/AbiturRecordReader.h"
#include "transfer/reader/AddressRecordReader.h"
#include "transfer/reader/SchoolPartsReaders.h"
#include "transfer/reader/TeachingRecordReader.h"

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::kSchool;

namespace {

// Each test gets a fresh fixture whose directory holds no further sections and whose school
// kSchool is set up as a Gymnasium. Tests that depend on another school form overwrite SchoolForm
// themselves.
class SchoolPartsTest : public ReaderTest {
public:
    SchoolPartsTest()
    {
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        asGymnasium(kSchool);
    }

    // Stores the version in the shared values and the lines in m_text, then bundles both with the
    // app. The next callFor overwrites both members, so finish reading with one call before
    // building another. Other settings in values have to be set before this is called.
    ReaderCall callFor(const QString& version, const QStringList& lines)
    {
        values.FileVersionCode = version;
        m_text = RecordFileText(lines);
        return ReaderCall{t.app, m_text, values};
    }

    // Binds kSchool as the single parameter, so the statement needs exactly one question mark.
    // Each row comes back as one string with its columns joined by '|'. Rows of another school
    // need RowTexts directly.
    QStringList rows(platform::db::Database& db, const QString& statement, int columns)
    {
        return testing_support::RowTexts(db, statement, {kSchool}, columns);
    }

private:
    // Held by the fixture rather than as a local of callFor, so the text outlives the return of
    // the call built from it.
    RecordFileText m_text;
};

TEST_F(SchoolPartsTest, CommentsAreNumberedAfterTheSchoolsHighest)
{
    // The highest number is stored as ' 7' with a leading blank and must still count as 7: the two
    // new comments become 8 and 9, whatever the 0001 and 0002 in their lines say.
    t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03BELEG, B03KOMMENTAR) VALUES (?, ' 7', 'K81', 'alt')"), {kSchool});
    const QStringList file{RecordLine(QStringLiteral("03"), kSchool, 40, {{9, QStringLiteral("0001X98Die Zuwanderung, 'geschätzt'")}}),
                           RecordLine(QStringLiteral("03"), kSchool, 40, {{9, QStringLiteral("0002S49  Zweiter Kommentar")}})};
    // A V720 file: no comment is read.
    ReaderCall old = callFor(QStringLiteral("V720"), file);
    ReadSatz03(old);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz03"), kSchool), 1);
    // The same lines are read again with only the version changed, so the version alone decides
    // whether comments are taken.
    ReaderCall call = callFor(QStringLiteral("V730"), file);
    ReadSatz03(call);
    // The filter leaves out the seeded comment. The expected rows also show that the blanks before
    // "Zweiter Kommentar" are trimmed, that apostrophes survive, and that geändert is compared to
    // the minute, which ties the test to the clock the fixture supplies.
    EXPECT_EQ(rows(*t.app.db.SurveyDb,
                   QStringLiteral("SELECT B03LfdNr, B03BELEG, B03belegname, B03KOMMENTAR, Format(geändert, 'dd.mm.yyyy hh:nn') "
                                  "FROM Satz03 WHERE zSNR = ? AND B03KOMMENTAR <> 'alt' ORDER BY B03LfdNr"),
                   5),
              (QStringList{QStringLiteral("8|X98|Zuwanderungsgeschichte|Die Zuwanderung, 'geschätzt'|12.12.2026 15:57"),
                           QStringLiteral("9|S49|SCD011|Zweiter Kommentar|12.12.2026 15:57")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

TEST_F(SchoolPartsTest, FurtherSchoolSectionsByTrackSchoolAndVersion)
{
    struct Case {
        const char* name;
        QString form;
        QString version;
        // The track stands in positions 9-10 and the focus in 12-13, with position 11 between
        // them: "B1 le" is track B1 with focus LE.
        QString fields;  // positions 9-13
        QStringList expected;
    };
    // The school form decides which part counts. GE keeps a track even without a focus, from "a
    // " to "A|", whereas BK drops the track and keeps the focus, from "A  ES" to "|ES". Letters
    // are stored as capitals.
    const Case cases[] = {
        {"general school, V690, track without focus", QStringLiteral("GE"), QStringLiteral("V690"), QStringLiteral("a    "),
         {QStringLiteral("A|")}},
        {"the same in a V680 file", QStringLiteral("GE"), QStringLiteral("V680"), QStringLiteral("a    "), {}},
        {"general school, focus in capitals", QStringLiteral("GE"), QStringLiteral("V730"), QStringLiteral("B1 le"),
         {QStringLiteral("B1|LE")}},
        {"primary school without focus: never", QStringLiteral("G "), QStringLiteral("V730"), QStringLiteral("A    "), {}},
        {"no track school: the focus only", QStringLiteral("BK"), QStringLiteral("V730"), QStringLiteral("A  ES"),
         {QStringLiteral("|ES")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case: the first one leaves A in the directory, and the second expects
        // nothing there.
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        t.app.school.SchoolForm = c.form;
        const QString line = RecordLine(QStringLiteral("04"), kSchool, 13, {{9, c.fields}});
        // The line is given twice, so every case that expects a section also checks that a
        // repeated one is stored once.
        ReaderCall call = callFor(c.version, {line, line});
        ReadSatz04(call);
        ASSERT_TRUE(WritePendingSchoolSections(t.app).ok());
        // Null and an empty string both read as empty here, so the comparison does not depend on
        // which of the two a blank part was stored as.
        EXPECT_EQ(rows(*t.app.db.SchoolDirectoryDb,
                       QStringLiteral("SELECT IIf(IsNull(SGL), '', SGL), IIf(IsNull(FSP), '', FSP) FROM WeitereSF WHERE SNR = ?"), 2),
                  c.expected);
    }
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// A section of another school's number is refused, not added for that
// school; a section stored without a track or focus (Null, as the directory
// or a reading under another school form left it) is the same section as a
// line's blank one, never added a second time.
TEST_F(SchoolPartsTest, SectionsOfAnotherSchoolAndBlankPartsAreNotAdded)
{
    struct Case {
        const char* name;
        QString form;
        QString stored;  // INSERT of the stored row's SGL and FSP
        QString school;
        QString fields;  // positions 9-13
        QStringList expected;
        bool refused;
    };
    const QString other = QStringLiteral("100004");
    // In the three cases with a stored row the expected list is that row alone. In the last one BK
    // ignores the track A of the line, which leaves a section with neither part, and that adds
    // nothing.
    const Case cases[] = {
        {"another school's focus", QStringLiteral("BK"), QString(), other, QStringLiteral("   LE"), {}, true},
        {"another school's track", QStringLiteral("GE"), QString(), other, QStringLiteral("A    "), {}, true},
        {"stored without track, read as a track school", QStringLiteral("GE"), QStringLiteral("Null, 'LE'"), kSchool,
         QStringLiteral("   LE"), {QStringLiteral("|LE")}, false},
        {"stored without focus, read as a track school", QStringLiteral("GE"), QStringLiteral("'A', Null"), kSchool,
         QStringLiteral("A    "), {QStringLiteral("A|")}, false},
        {"stored without focus, read as another school", QStringLiteral("BK"), QStringLiteral("'A', Null"), kSchool,
         QStringLiteral("A    "), {QStringLiteral("A|")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list grows over the whole test, so a refusal from an earlier case would otherwise
        // fail the comparison at the end of this one.
        rejected.clear();
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        // A case with no stored part starts from an empty WeitereSF; for the others the text is
        // spliced in as the last two values, Null or quoted.
        if (!c.stored.isEmpty())
            t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('" + kSchool + u"', " + c.stored + u')');
        t.app.school.SchoolForm = c.form;
        ReaderCall call = callFor(QStringLiteral("V730"), {RecordLine(QStringLiteral("04"), c.school, 13, {{9, c.fields}})});
        ReadSatz04(call);
        ASSERT_TRUE(WritePendingSchoolSections(t.app).ok());
        EXPECT_EQ(rows(*t.app.db.SchoolDirectoryDb,
                       QStringLiteral("SELECT IIf(IsNull(SGL), '', SGL), IIf(IsNull(FSP), '', FSP) FROM WeitereSF WHERE SNR = ?"), 2),
                  c.expected);
        // rows() looks only at kSchool, so the other school's number is queried here to show that
        // the refused section was not filed under it either.
        EXPECT_EQ(testing_support::RowTexts(*t.app.db.SchoolDirectoryDb, QStringLiteral("SELECT SNR FROM WeitereSF WHERE SNR = ?"),
                                            {other}, 1),
                  QStringList());
        // The message names the school that is logged in, not the number found in the line.
        EXPECT_EQ(rejected, c.refused ? QStringList{QStringLiteral("Die Zeile gehört nicht zur Schulnummer 100002 und wird nicht eingelesen.")}
                                      : QStringList());
    }
}

// The sections lie in the school directory, outside the reading's unit of
// the survey files: the reader notes them in the survey database (in the
// unit, with the school's tables) and leaves the directory as it is; they
// reach it once written after the unit, each once. A write that fails keeps
// the note for the next try. Another school's note is its own.
TEST_F(SchoolPartsTest, SectionsAreNotedInTheUnitAndWrittenToTheDirectoryAfterIt)
{
    // Sorted by track and focus, so the result does not depend on the order in which the sections
    // were written.
    const auto directoryRows = [this] {
        return rows(*t.app.db.SchoolDirectoryDb,
                    QStringLiteral("SELECT IIf(IsNull(SGL), '', SGL), IIf(IsNull(FSP), '', FSP) FROM WeitereSF WHERE SNR = ? "
                                   "ORDER BY SGL, FSP"),
                    2);
    };
    // A failed lookup is recorded as a test failure and yields an empty list, because value() may
    // only be used on a successful result.
    const auto noted = [this] {
        const auto pending = PendingSchoolSections(t.app);
        EXPECT_TRUE(pending.ok());
        QStringList out;
        for (const PendingSchoolSection& s : pending.ok() ? pending.value() : QList<PendingSchoolSection>())
            out.append(s.track + u'|' + s.focus);
        return out;
    };
    t.directory(QStringLiteral("DELETE FROM WeitereSF"));
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('" + kSchool + u"', 'A', 'LE')");
    t.app.school.SchoolForm = QStringLiteral("GE");
    // Of the four lines only two lead to a note: A|LE is already in the directory, and "b1 es"
    // equals the B1|ES noted before it once put in capitals.
    ReaderCall call = callFor(QStringLiteral("V730"), {RecordLine(QStringLiteral("04"), kSchool, 13, {{9, QStringLiteral("A  LE")}}),
                                                       RecordLine(QStringLiteral("04"), kSchool, 13, {{9, QStringLiteral("B1 ES")}}),
                                                       RecordLine(QStringLiteral("04"), kSchool, 13, {{9, QStringLiteral("C  GG")}}),
                                                       RecordLine(QStringLiteral("04"), kSchool, 13, {{9, QStringLiteral("b1 es")}})});
    ReadSatz04(call);
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    // Reading alone must not change the directory, so it still holds just the seeded section while
    // both new ones wait as notes.
    EXPECT_EQ(directoryRows(), QStringList{QStringLiteral("A|LE")});
    EXPECT_EQ(noted(), (QStringList{QStringLiteral("B1|ES"), QStringLiteral("C|GG")}));

    // Another school logged in sees none of them and writes none.
    t.app.school.CurrentSchoolNumber = QStringLiteral("100004");
    EXPECT_TRUE(noted().isEmpty());
    // Having nothing to write counts as success. Both the lookup and the write go by
    // CurrentSchoolNumber, which is why it is switched back before the checks that follow.
    ASSERT_TRUE(WritePendingSchoolSections(t.app).ok());
    t.app.school.CurrentSchoolNumber = kSchool;
    EXPECT_EQ(directoryRows(), QStringList{QStringLiteral("A|LE")});

    // The directory refuses the write: nothing of it is kept, the note stays.
    testing_support::FailWritesTo(t.app.paths.SchoolDirectoryDbPath, QStringLiteral("WeitereSF"), QStringLiteral("INSERT"));
    // An EXPECT on purpose fits here: an ASSERT would leave the test at once and skip the line
    // that lets writes succeed again.
    EXPECT_FALSE(WritePendingSchoolSections(t.app).ok());
    testing_support::LetWritesSucceed(t.app.paths.SchoolDirectoryDbPath);
    EXPECT_EQ(directoryRows(), QStringList{QStringLiteral("A|LE")});
    EXPECT_EQ(noted().size(), 2);

    // Written: each section once, the note gone; a second write adds nothing.
    ASSERT_TRUE(WritePendingSchoolSections(t.app).ok());
    const QStringList all{QStringLiteral("A|LE"), QStringLiteral("B1|ES"), QStringLiteral("C|GG")};
    EXPECT_EQ(directoryRows(), all);
    EXPECT_TRUE(noted().isEmpty());
    // With the notes gone this write has nothing left to do, and the unchanged rows show that
    // repeating it is harmless to the directory.
    ASSERT_TRUE(WritePendingSchoolSections(t.app).ok());
    EXPECT_EQ(directoryRows(), all);
}

// A replacing reader whose lines all carry another school's number refuses
// them before it deletes: the school keeps its contact person.
TEST_F(SchoolPartsTest, AContactPersonOfAnotherSchoolReplacesNothing)
{
    t.survey(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME) VALUES (?, 'Alt')"), {kSchool});
    ReaderCall call = callFor(QStringLiteral("V730"),
                              {RecordLine(QStringLiteral("05"), QStringLiteral("100004"), 168, {{9, QStringLiteral("Neu")}})});
    ReadSatz05(call);
    EXPECT_EQ(rows(*t.app.db.SurveyDb, QStringLiteral("SELECT N05ANAME FROM Satz05 WHERE zSNR = ?"), 1),
              QStringList{QStringLiteral("Alt")});
    // The line must not be stored under its own number either.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz05"), QStringLiteral("100004")), 0);
    EXPECT_EQ(rejected, QStringList{QStringLiteral("Die Zeile gehört nicht zur Schulnummer 100002 und wird nicht eingelesen.")});
}

TEST_F(SchoolPartsTest, ContactPersonOnlyReplacedByALine)
{
    // Only the name is seeded, so phone and mail read as Null and any value in them later must
    // come from the line.
    t.survey(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME) VALUES (?, 'Alt')"), {kSchool});
    // A file without a 05 line must leave the stored person alone; replacing starts only once
    // there is a line to replace it with.
    ReaderCall none = callFor(QStringLiteral("V730"), {});
    ReadSatz05(none);
    const QString query = QStringLiteral("SELECT N05ANAME, N05ATNR, N05AEMAIL FROM Satz05 WHERE zSNR = ?");
    EXPECT_EQ(rows(*t.app.db.SurveyDb, query, 3), QStringList{QStringLiteral("Alt|Null|Null")});
    ReaderCall call = callFor(QStringLiteral("V730"),
                              {RecordLine(QStringLiteral("05"), kSchool, 168,
                                          {{9, QStringLiteral(" Jürgen O'Brien")}, {64, QStringLiteral("0211 12")}, {89, QStringLiteral("j@x.example")}})});
    ReadSatz05(call);
    // A single row is expected, so the old person is gone and not merely joined by the new one.
    // The blank in front of the name is trimmed and the apostrophe is kept.
    EXPECT_EQ(rows(*t.app.db.SurveyDb, query, 3), QStringList{QStringLiteral("Jürgen O'Brien|0211 12|j@x.example")});
}

TEST_F(SchoolPartsTest, ImportLogOfOneFormAndThePurgeOfEarlierYears)
{
    // With this setting the rows dated 300423 and 150322 are purged and the one dated 010523
    // stays. Read as day, month and year, 300423 and 010523 are neighbouring days, so the two rows
    // enclose the boundary.
    t.app.startup.PresetFileSetting = QStringLiteral("23");
    const QString insert = QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg, I20SVS, I20SVSVR, I20IDAT, I20IUHR) VALUES (?, ?, ?, ?, ?, '0900')");
    t.survey(QStringLiteral("DELETE FROM Satz20"));
    t.survey(insert, {kSchool, QStringLiteral("KLD"), QStringLiteral("Alt"), QStringLiteral("1"), QStringLiteral("150322")});
    t.survey(insert, {kSchool, QStringLiteral("KLD"), QStringLiteral("Alt"), QStringLiteral("2"), QStringLiteral("300423")});
    // Stored padded with blanks to the field widths of the file, 6 for the form and 20 each for
    // software and version, so that it matches the first line of the file below.
    t.survey(insert, {kSchool, QStringLiteral("KLD   "), QStringLiteral("Schulverwaltung     "), QStringLiteral("5.1                 "),
                      QStringLiteral("010523")});
    // The fields follow one another without gaps: form at 9 for 6, software at 15 for 20, version
    // at 35 for 20, date at 55 for 6 and time at 61 for 4, which gives the length of 64.
    const auto log = [&](const QString& school, const QString& form, const QString& software, const QString& date) {
        return RecordLine(QStringLiteral("20"), school, 64,
                          {{9, form.leftJustified(6)}, {15, software.leftJustified(20)}, {35, QStringLiteral("5.1")}, {55, date}, {61, QStringLiteral("1015")}});
    };
    // Only the second line adds a row when KLD is read. The first repeats an entry already logged
    // with the same form, software and version, which keeps its old date 010523; the third belongs
    // to another form and the fourth to another school.
    const QStringList file{log(kSchool, QStringLiteral("KLD"), QStringLiteral("Schulverwaltung"), QStringLiteral("121226")),
                           log(kSchool, QStringLiteral("KLD"), QStringLiteral("Neu's Programm"), QStringLiteral("121226")),
                           log(kSchool, QStringLiteral("LID"), QStringLiteral("Lehrer"), QStringLiteral("121226")),
                           log(QStringLiteral("100003"), QStringLiteral("KLD"), QStringLiteral("Fremd"), QStringLiteral("121226"))};
    // Trim removes the padding for the comparison. Sorting by software puts "Neu's Programm" ahead
    // of "Schulverwaltung".
    const QString query = QStringLiteral("SELECT Trim(I20Beleg), Trim(I20SVS), I20IDAT FROM Satz20 WHERE zSNR = ? ORDER BY I20SVS");
    // Another form code reads and removes nothing.
    ReaderCall abi = callFor(QStringLiteral("V730"), file);
    ReadSatz20(abi, QStringLiteral("ABI"));
    // All three seeded rows are still there, including the two that the KLD reading below purges.
    EXPECT_EQ(rows(*t.app.db.SurveyDb, query, 3).size(), 3);
    ReaderCall call = callFor(QStringLiteral("V730"), file);
    ReadSatz20(call, QStringLiteral("KLD"));
    EXPECT_EQ(rows(*t.app.db.SurveyDb, query, 3),
              (QStringList{QStringLiteral("KLD|Neu's Programm|121226"), QStringLiteral("KLD|Schulverwaltung|010523")}));
}

// Mutated lines of the school's addresses, comments, sections, contact,
// import log, teaching lines and candidates, in both modes and several
// versions: no crash, the other school's rows untouched.
TEST_F(SchoolPartsTest, MutatedLinesLeaveTheOtherSchoolAlone)
{
    const QStringList base{
        RecordLine(QStringLiteral("02"), kSchool, 130, {{9, QStringLiteral("A05111000Königsallee")}, {108, QStringLiteral("1012Q2541230000001")}}),
        RecordLine(QStringLiteral("03"), kSchool, 40, {{9, QStringLiteral("0001K81Kommentar")}}),
        RecordLine(QStringLiteral("04"), kSchool, 13, {{9, QStringLiteral("B1 LE")}}),
        RecordLine(QStringLiteral("05"), kSchool, 168, {{9, QStringLiteral("Name")}}),
        RecordLine(QStringLiteral("20"), kSchool, 64, {{9, QStringLiteral("KLD   Programm")}, {55, QStringLiteral("1212261015")}}),
        RecordLine(QStringLiteral("71"), kSchool, 98, {{9, QStringLiteral("00011 05a1 05A   GY 01      2D abcd00250012")}}),
        RecordLine(QStringLiteral("93"), kSchool, 84, {{9, QStringLiteral("00001Q2 GY9     012001MD  E  M  BI  2.3DE 1")}}),
    };
    const QString other = QStringLiteral("100003");
    const char* tables[] = {"Satz02", "Satz03", "Satz05", "Satz20", "Satz71", "Satz93"};
    // The other school gets exactly one row in each table, so a later count of 0 reveals a
    // deletion and a count of 2 a line stored under the wrong number.
    for (const char* table : tables)
        t.survey(u"INSERT INTO " + QLatin1String(table) + u" (zSNR) VALUES (?)", {other});
    // The empty entry covers a file whose version code is missing.
    const char16_t* versions[] = {u"V730", u"V720", u"V690", u"V660", u"V630", u""};
    auto random = testing_support::stressRandom(87);
    const int rounds = testing_support::stressInputs(30);
    // Nothing is reset between rounds, so later rounds also read into the rows that earlier ones
    // left for kSchool.
    for (int round = 0; round < rounds; ++round) {
        QStringList lines;
        for (const QString& original : base) {
            QString line = original;
            // Index 8 is the first character after the two-digit kind and the six-digit school
            // number. For the 13 characters of the 04 line the position falls between 8 and 12, so
            // the replacements below stay inside the line.
            const int at = 8 + testing_support::pick(random, std::max(1, int(line.size()) - 8));
            switch (testing_support::pick(random, 8)) {
            // At least the kind is kept, but the cut may fall within the school number or any
            // field after it.
            case 0: line.truncate(2 + testing_support::pick(random, line.size() - 2)); break;
            case 1: line += QString(testing_support::pick(random, 200), u'9'); break;
            case 2: line[at] = u'\''; break;
            case 3: line[at] = QChar(0); break;
            case 4: line[at] = QChar(0xff); break;
            // Overwrites the school number and leaves the kind and fields intact, which makes a
            // well-formed line of the other school. This is the damage most likely to touch the
            // rows counted below.
            case 5: line.replace(2, 6, other); break;
            // Picks 6 and 7 leave the line as it is, so undamaged lines are read in between as
            // well.
            default: break;
            }
            lines.append(line);
        }
        // Passed only to the readers of 02, 71 and 93, the ones that take the mode as an argument.
        const bool deleteFirst = testing_support::pick(random, 2) == 0;
        values.ReadingDefaultData = testing_support::pick(random, 4) == 0;
        values.ImportSource = testing_support::pick(random, 2) == 0 ? 0 : 22;
        ReaderCall call = callFor(QString::fromUtf16(versions[testing_support::pick(random, 6)]), lines);
        ReadSatz02(call, deleteFirst);
        ReadSatz03(call);
        ReadSatz04(call);
        ReadSatz05(call);
        ReadSatz20(call, QStringLiteral("KLD"));
        ReadSatz71(call, deleteFirst);
        ReadSatz93(call, deleteFirst);
        // Uses up answers still queued after the readers have run, so that none of them is given
        // to a question in the next round.
        while (t.ui.pendingAnswers() > 0)
            t.ui.show({});
        for (const char* table : tables)
            ASSERT_EQ(t.surveyCount(QString::fromLatin1(table), other), 1) << table << " round " << round;
    }
}

}  // namespace
