// Records 51 and 54 (leavers), 61 to 68 (teachers), 71 (teaching), 90
// (German support groups) and 93 (examination candidates): each record
// type's lines by school kind and file, and how the writers meet failures.
#include "RecordFileFixture.h"
#include "SurveyRows.h"

#include "platform/db/Database.h"
#include "transfer/AbiturGrades.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"

#include <gtest/gtest.h>

using testing_support::RecordFileTest;
using testing_support::fields;
using testing_support::writerOf;
using testing_support::surveyRows;
using namespace transfer;

namespace {

// GoogleTest builds a new fixture object for each test, so the constructor clears the record
// tables before every test body. The base class is constructed first, which is why its database
// handle t can already be used there. A test then picks a school kind, stores its rows and
// compares the lines that writeOne returns with literal text.
class StaffRecordsTest : public RecordFileTest {
public:
    StaffRecordsTest()
    {
        // Each table that a test below inserts into has to be listed here. A row left in one of
        // them would add a line to a file whose lines are compared as a whole or counted.
        for (const char* table : {"Satz51", "Satz54", "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66",
                                  "Satz67", "Satz68", "Satz71", "Satz90", "Satz93"})
            surveyRows(t, u"DELETE FROM " + QLatin1String(table));
    }

    // A leaver track of the logged-in school with one detail row (none when
    // kind is empty).
    void addTrack(const QVariant& track, const char* kind)
    {
        // The school number is read at the moment of the call, so the school kind has to be chosen
        // before a track is added. Otherwise the row belongs to whichever school was current
        // before.
        const QString school = t.app.school.CurrentSchoolNumber;
        // Only V5191 gets a count, 3; the other count columns stay NULL or unset so that the test
        // can see them come out as zeros. The remark holds a CR and LF pair on purpose, because a
        // raw line break would split the fixed-width record.
        surveyRows(t, QStringLiteral("INSERT INTO Satz51 (zSNR, V51JG, V51SFZ, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, "
                                "V5191, V5191W, V5193W, V51MEMO, V51BEST, V51JAHR, V51Vorgabe, V51Sort) VALUES "
                                "(?, '10', 'X', ?, NULL, 'LE', NULL, NULL, 3, NULL, NULL, ?, NULL, '2023', -1, 1)"),
                 {school, track, QStringLiteral("Zeile eins\r\nZeile zwei")});
        // An empty string, not a null pointer, asks for a track without detail rows; the pointer
        // is dereferenced here.
        if (!*kind)
            return;
        // The detail row needs the id that the database gave to the track just inserted. The
        // highest id is that track only as long as ids grow with each insert and nothing else
        // inserts in between.
        const QVariant id = t.surveyValue(QStringLiteral("SELECT Max(V51SatzID) FROM Satz51"));
        surveyRows(t, QStringLiteral("INSERT INTO Satz54 (zSNR, V54Satz51ID, V54AART, V54JAHRG, V54NAT, V5462, V5462W) "
                                "VALUES (?, ?, ?, '2005', '160', 7, NULL)"),
                 {school, id, QString::fromUtf8(kind)});
    }
};

// Both record types carry the same 18 characters after the school number, but their layout depends
// on the school kind. Each case stores the same track and only the kind changes, so a difference
// in the key comes from the kind alone.
TEST_F(StaffRecordsTest, Records51And54ShareTheTrackKey)
{
    // Eight counts of four digits: the stored 3 becomes 0003, and the seven others come out as
    // 0000 rather than as blanks.
    const QString counts = QStringLiteral("0003") + QStringLiteral("0000").repeated(7);
    // CR and LF each turn into one blank, which gives the two blanks between the halves. The 22
    // characters are then padded to the full 120 of the remark field.
    const QString remark = QStringLiteral("Zeile eins  Zeile zwei").leftJustified(120);
    const struct {
        const char* name;
        // A pointer to a fixture method, so that one loop can switch the school kind for each
        // case.
        void (RecordFileTest::*kind)(const QString&);
        const char* key51;  // positions 9 to 26
        const char* key54;
    } cases[] = {
        {"GY: grade at 9", &RecordFileTest::asGymnasium, "10 A01       LE  0", "10 A01       LE  0"},
        {"BK: grade at 20", &RecordFileTest::asVocationalCollege, "   A01     10LE  0", "   A01     10LE  0"},
        {"WB: marker at 11", &RecordFileTest::asAdultEducationCollege, "10XA01       LE  0", "10XA01       LE  0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows of the previous case carry the same school number and would be written again,
        // so both tables are emptied before each round.
        surveyRows(t, QStringLiteral("DELETE FROM Satz51"));
        surveyRows(t, QStringLiteral("DELETE FROM Satz54"));
        (this->*c.kind)(QStringLiteral("100002"));
        addTrack(QStringLiteral("A01"), "8");
        const QStringList lines51 = writeOne(writerOf("51"));
        ASSERT_EQ(lines51.size(), 1);
        EXPECT_EQ(lines51[0], u"51100002" + QString::fromUtf8(c.key51) + counts + remark + u"020231");
        // 8 characters of type and school, 18 of key, 32 of counts, 120 of remark and 6 at the end
        // make 184.
        EXPECT_EQ(lines51[0].size(), 184);
        const QStringList lines54 = writeOne(writerOf("54"));
        ASSERT_EQ(lines54.size(), 1);
        // After the key come the kind 8, right-aligned in two places, then 2005 and 160. The count
        // 7 follows as 0007 and the NULL count as 0000, so the line has 8 + 18 + 9 + 8 = 43
        // characters.
        EXPECT_EQ(lines54[0], u"54100002" + QString::fromUtf8(c.key54) + u" 82005160" + u"00070000");
        EXPECT_EQ(lines54[0].size(), 43);
    }
}

// At adult-education colleges a track without code takes the track of its
// school-form marker in record 54 only; a track without detail rows gives
// no record 54.
TEST_F(StaffRecordsTest, Record54TrackOfTheSchoolFormMarker)
{
    asAdultEducationCollege(QStringLiteral("100002"));
    // The marker X that addTrack stores is given a known track. Deleting first leaves W12 as the
    // only entry for it.
    t.keyTables(QStringLiteral("DELETE FROM SF_Kennzeichen WHERE Kennzeichen = 'X'"));
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (Kennzeichen, SGL) VALUES ('X', 'W12')"));
    // Two tracks without a code but with a detail row, and one with a code but no detail row. This
    // gives three lines of record 51 and two of record 54.
    addTrack(QVariant(), "1");
    addTrack(QVariant(), "2");
    addTrack(QStringLiteral("A01"), "");
    const QStringList lines51 = writeOne(writerOf("51"));
    ASSERT_EQ(lines51.size(), 3);
    // Offset 11 is where the track code stands. It stays blank in record 51 although the marker
    // has a track in the key table.
    EXPECT_EQ(lines51[0].mid(11, 3), QStringLiteral("   "));
    const QStringList lines54 = writeOne(writerOf("54"));
    ASSERT_EQ(lines54.size(), 2);
    for (const QString& line : lines54)
        EXPECT_EQ(line.mid(8, 18), QStringLiteral("10XW12       LE  0"));
}

// A failure halfway through does not take back what was written: the line of A01 stays, B01 gives
// none, and the writer reports one message and returns False.
TEST_F(StaffRecordsTest, Record51StopsAtATrackWithoutPresetMark)
{
    asGymnasium();
    addTrack(QStringLiteral("A01"), "");
    addTrack(QStringLiteral("B01"), "");
    surveyRows(t, QStringLiteral("UPDATE Satz51 SET V51Vorgabe = NULL WHERE V51SGL = 'B01'"));
    // Starts as true, so that the check for False proves that the writer's result was really
    // passed back.
    bool result = true;
    EXPECT_EQ(writeOne(writerOf("51"), &result).size(), 1);
    EXPECT_FALSE(result);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(QStringLiteral("Fehler beim Schreiben der Schuldaten (Satzart 51): ")));
}

// Covers the cutting, padding and number rules of the teacher record, then a day that cannot be
// read, and finally a teacher form that is not offered.
TEST_F(StaffRecordsTest, Record61Teachers)
{
    asGymnasium();
    // Wider, as a former version may have stored them.
    ASSERT_TRUE(t.app.db.SurveyDb->alterField(QStringLiteral("Satz61"), QStringLiteral("L61LNAM"),
                                              platform::db::FieldType::Text, 40).ok());
    // With 10 characters the code abcde can be stored whole, so the cut to ABCD in the expected
    // line is the work of the writer and not of the column.
    ASSERT_TRUE(t.app.db.SurveyDb->alterField(QStringLiteral("Satz61"), QStringLiteral("L61LEHK"),
                                              platform::db::FieldType::Text, 10).ok());
    // The placeholders stand in this order: code, last name, day, month, year and the three hour
    // values. The rest is the same for all teachers.
    const QString insert = QStringLiteral(
        "INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, "
        "L61AND, L61PS, L61EUNT, L61EUVD) VALUES ('100002', ?, ?, 'Anna', ?, ?, ?, 'W', '000', 'B', 'V', '1', ?, ?, ?)");
    // A last name of 26 characters loses its final r. The NULL month gives 00 and the year 19x5
    // gives 0000. Of the hours, 25.5 becomes 0025.50 and the negative -3.5 becomes 0000.00, while
    // 2.333 keeps its third decimal and gives up a leading zero, 002.333, so that the field stays
    // 7 wide.
    surveyRows(t, insert, {QStringLiteral("mül"), QStringLiteral("Müller-Lüdenscheidt-Wupper"), QStringLiteral("5"), QVariant(),
                      QStringLiteral("19x5"), 25.5, -3.5, 2.333});
    // A blank day counts as no day and gives 00 without a message, unlike the x stored further
    // down. The largest and smallest hours show the full width: 1147.5 becomes 1147.50 and 0.01
    // becomes 0000.01.
    surveyRows(t, insert, {QStringLiteral("abcde"), QStringLiteral("Berg"), QStringLiteral(" "), QStringLiteral("12"),
                      QStringLiteral("1980"), 1147.5, 0.01, QVariant()});
    // A NULL code is written as four blanks, and the teacher is not left out. Stored last but
    // expected first, this row also checks the sorting.
    surveyRows(t, insert, {QVariant(), QStringLiteral("Ohnecode"), QStringLiteral("07"), QStringLiteral("3"),
                      QStringLiteral("1975"), QVariant(), 23.75, 0});
    const QString anna = QStringLiteral("Anna").leftJustified(30);
    const QStringList expected = {
        // Without a code first, then by code.
        u"61100002    " + QStringLiteral("Ohnecode").leftJustified(25) + anna + u"07031975W000BV 10000.000023.750000.00",
        u"61100002ABCD" + QStringLiteral("Berg").leftJustified(25) + anna + u"00121980W000BV 11147.500000.010000.00",
        u"61100002MÜL " + QStringLiteral("Müller-Lüdenscheidt-Wuppe") + anna + u"05000000W000BV 10025.500000.00002.333",
    };
    EXPECT_EQ(writeOne(writerOf("61")), expected);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // A day that is no number is reported and leaves two blanks; the
    // teacher is still written.
    surveyRows(t, QStringLiteral("UPDATE Satz61 SET L61TT = 'x' WHERE L61LEHK = 'abcde'"));
    // Starts as false here, because the writer is expected to return True in spite of the message
    // it reports.
    bool result = false;
    const QStringList lines = writeOne(writerOf("61"), &result);
    ASSERT_EQ(lines.size(), 3);
    // Day and month start at offset 67, after 8 characters of type and school, 4 of code, 25 of
    // last name and 30 of first name. Only the day is blanked; the month 12 stays.
    EXPECT_EQ(lines[1].mid(67, 4), QStringLiteral("  12"));
    EXPECT_TRUE(result);
    // The list was checked to be empty after the first run, so this one message comes from the
    // unreadable day.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(QStringLiteral("Fehler beim Schreiben der Lehrerdaten (Satzart 61): ")));

    menus.notOffered.insert(QStringLiteral("mnuBelegLID"));
    EXPECT_TRUE(writeOne(writerOf("61")).isEmpty());
}

TEST_F(StaffRecordsTest, Records62To68)
{
    asGymnasium();
    // Stored in reverse order of the codes, so the expected AB before ÖL shows that the writer
    // sorts. The row with aktiv 0 is written as well, in contrast to record 68 below.
    surveyRows(t, QStringLiteral("INSERT INTO Satz62 (zSNR, L62LEHK, L62LA, aktiv) VALUES ('100002', 'öl', '12', 0), "
                            "('100002', 'ab', NULL, -1)"));
    surveyRows(t, QStringLiteral("INSERT INTO Satz63 (zSNR, L63LEHK, L63FR, L63FRQ) VALUES ('100002', 'ab', 'D', '1')"));
    surveyRows(t, QStringLiteral("INSERT INTO Satz64 (zSNR, L64LEHK, L64LB, L64LBQ) VALUES ('100002', 'ab', 'MA', NULL)"));
    // The NULL hours come out as 0000.00, whereas the NULL texts in records 62 and 64 come out as
    // blanks.
    surveyRows(t, QStringLiteral("INSERT INTO Satz65 (zSNR, L65LEHK, L65ES, L65EG) VALUES ('100002', 'ab', NULL, 'AB')"));
    surveyRows(t, QStringLiteral("INSERT INTO Satz66 (zSNR, L66LEHK, L66VSTD, L66VG) VALUES ('100002', 'ab', 2.5, '1')"));
    surveyRows(t, QStringLiteral("INSERT INTO Satz67 (zSNR, L67LEHK, L67WSTD, L67WG) VALUES ('100002', 'ab', 90, 'ABC')"));
    // The row of cd has aktiv 0 and is missing from the expected lines: record 68 leaves inactive
    // rows out, while record 62 does not.
    surveyRows(t, QStringLiteral("INSERT INTO Satz68 (zSNR, L68LEHK, L68STUFE, L68ESTD, aktiv) VALUES "
                            "('100002', 'ab', 'P', 0.5, -1), ('100002', 'cd', 'S1', 3, 0)"));
    const std::pair<const char*, QStringList> cases[] = {
        {"62", {QStringLiteral("62100002AB    "), QStringLiteral("62100002ÖL  12")}},
        {"63", {QStringLiteral("63100002AB  D 1")}},
        {"64", {QStringLiteral("64100002AB  MA ")}},
        {"65", {QStringLiteral("65100002AB  0000.00AB ")}},
        {"66", {QStringLiteral("66100002AB  0002.501  ")}},
        {"67", {QStringLiteral("67100002AB  0090.00ABC")}},
        {"68", {QStringLiteral("68100002AB  P 0000.50")}},
    };
    // The teacher form not offered: the detail records are still written.
    menus.notOffered.insert(QStringLiteral("mnuBelegLID"));
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(writeOne(writerOf(type)), expected) << type;
    // The status text is shown when there are rows to write. The run on an emptied table below
    // expects no such text.
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral(" Exportiere Lehrämter...")));

    surveyRows(t, QStringLiteral("DELETE FROM Satz62"));
    // The history still holds the text of the run above and would hide the difference that the
    // next check is about.
    t.ui.statusHistory.clear();
    EXPECT_TRUE(writeOne(writerOf("62")).isEmpty());
    EXPECT_FALSE(t.ui.statusHistory.contains(QStringLiteral(" Exportiere Lehrämter...")));

    // Without one of its columns the selection fails, which is a simple way to force the error
    // path of this writer.
    ASSERT_TRUE(t.app.db.SurveyDb->dropField(QStringLiteral("Satz63"), QStringLiteral("L63FRQ")).ok());
    bool result = true;
    EXPECT_TRUE(writeOne(writerOf("63"), &result).isEmpty());
    EXPECT_FALSE(result);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(QStringLiteral("Fehler beim Schreiben der Lehrerdaten (Satzart 63):")));
    // The message for record 63 has no blank after the colon, unlike those of records 51, 61 and
    // 93. The pair of checks pins down exactly that text.
    EXPECT_FALSE(t.ui.messages[0].text.startsWith(QStringLiteral("Fehler beim Schreiben der Lehrerdaten (Satzart 63): ")));
}

TEST_F(StaffRecordsTest, Record71TeachingLines)
{
    // The placeholders are school, unit, position, grade, parallel class, U71TK, U71XYKL, hours,
    // U71FREMD and running number. The two counts 28 and 14 are the same in every row, so a line
    // showing 00000000 there had them suppressed by the writer.
    const QString insert = QStringLiteral(
        "INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71JG, U71P, U71TK, U71XYKL, U71BG, U71AG, U71WST, U71FACH, "
        "U71LEHK, U71S, U71SW, U71BU, U71FREMD, U71KOPN) VALUES (?, ?, ?, ?, ?, ?, ?, 'AB', 'K', ?, 'd', 'mül', 28, "
        "14, 'e', ?, ?)");
    // Stores the same four rows afresh for each case, so that the expected lines differ only
    // through school kind, form and file.
    const auto addLines = [&](const QString& school) {
        surveyRows(t, QStringLiteral("DELETE FROM Satz71"));
        surveyRows(t, insert, {school, QStringLiteral("0001"), QStringLiteral("2"), QStringLiteral("05"), QStringLiteral("a"),
                          QVariant(), QVariant(), 1.5, QVariant(), QStringLiteral("1")});
        surveyRows(t, insert, {school, QStringLiteral("0001"), QStringLiteral("3"), QStringLiteral("05"), QVariant(),
                          QVariant(), QVariant(), 90, false, QStringLiteral("2")});
        // Grade 11 at position 6: no case expects the stored subject in this line. The running
        // number 03 is brought to three digits, 003.
        surveyRows(t, insert, {school, QStringLiteral("0001"), QStringLiteral("6"), QStringLiteral("11"), QStringLiteral("a"),
                          QVariant(), QVariant(), 1, QVariant(), QStringLiteral("03")});
        // With the class name ANDERE given, grade and parallel class are left blank in the line.
        // The last four digits are 1 for the true U71FREMD and 000 for the missing running number,
        // and the NULL hours give 0000.00.
        surveyRows(t, insert, {school, QStringLiteral("0002"), QStringLiteral("1"), QStringLiteral("07"), QStringLiteral("b"),
                          QStringLiteral("x"), QStringLiteral("ANDERE"), QVariant(), true, QVariant()});
    };
    // At a Gymnasium the counts appear at positions 3 and 6 but are zero at 1 and 2; at a
    // vocational college they appear in every line. The school-authority file drops the subject in
    // every line and shows ---- for the teacher code of a public school, while a private school
    // keeps the code.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        const char* form;
        bool authority;
        bool privateSchool;
        QStringList expected;
    } cases[] = {
        {"GY delivery", &RecordFileTest::asGymnasium, "GY", false, false,
         {fields({"711000020001", "2 05a   05a   AB K 0001.50D MÜL 00000000E 0001"}),
          fields({"711000020001", "3 05    05    AB K 0090.00D MÜL 00280014E 0002"}),
          fields({"711000020001", "6 11a   11a   AB K 0001.00  MÜL 00280014E 0003"}),
          fields({"711000020002", "1       ANDEREAB K 0000.00D MÜL 00000000E 1000"})}},
        {"H: pupil lines without subject, no bilingual code", &RecordFileTest::asGymnasium, "H ", false, false,
         {fields({"711000020001", "2 05a   05a   AB K 0001.50D MÜL 00000000  0001"}),
          fields({"711000020001", "3 05    05    AB K 0090.00      00280014  0002"}),
          fields({"711000020001", "6 11a   11a   AB K 0001.00  MÜL 00280014  0003"}),
          fields({"711000020002", "1       ANDEREAB K 0000.00D MÜL 00000000  1000"})}},
        {"BK: counts always, no class name of its own", &RecordFileTest::asVocationalCollege, "BK", false, false,
         {fields({"711000020001", "2 05a         AB K 0001.50D MÜL 00280014E 0001"}),
          fields({"711000020001", "3 05          AB K 0090.00      00280014E 0002"}),
          fields({"711000020001", "6 11a         AB K 0001.00  MÜL 00280014E 0003"}),
          fields({"711000020002", "1       ANDEREAB K 0000.00D MÜL 00280014E 1000"})}},
        {"public school-authority file", &RecordFileTest::asGymnasium, "GY", true, false,
         {fields({"711000020001", "2 05a   05a   AB K 0001.50  ----00000000E 0001"}),
          fields({"711000020001", "3 05    05    AB K 0090.00  ----00280014E 0002"}),
          fields({"711000020001", "6 11a   11a   AB K 0001.00  ----00280014E 0003"}),
          fields({"711000020002", "1       ANDEREAB K 0000.00  ----00000000E 1000"})}},
        {"private school-authority file", &RecordFileTest::asGymnasium, "GY", true, true,
         {fields({"711000020001", "2 05a   05a   AB K 0001.50  MÜL 00000000E 0001"}),
          fields({"711000020001", "3 05    05    AB K 0090.00  MÜL 00280014E 0002"}),
          fields({"711000020001", "6 11a   11a   AB K 0001.00  MÜL 00280014E 0003"}),
          fields({"711000020002", "1       ANDEREAB K 0000.00  MÜL 00000000E 1000"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.kind)(QStringLiteral("100002"));
        // Overwritten after the switch of school kind, since form H has no switch of its own here:
        // its case runs on the Gymnasium setup with only the form exchanged.
        t.app.school.SchoolForm = QLatin1String(c.form);
        t.app.SchoolAuthorityExport = c.authority;
        t.app.school.IsPrivateSchool = c.privateSchool;
        // The private case is the last of the table, so no later case meets the cleared flag.
        if (c.privateSchool)
            t.app.school.IsPublicSchool = false;
        addLines(QStringLiteral("100002"));
        const QStringList lines = writeOne(writerOf("71"));
        EXPECT_EQ(lines, c.expected);
        for (const QString& line : lines)
            EXPECT_EQ(line.size(), 58);
    }
    // Without the form the writer stops before its status text, which differs from record 93,
    // where the text still appears.
    t.ui.statusHistory.clear();
    menus.notOffered.insert(QStringLiteral("mnuBelegUVD"));
    EXPECT_TRUE(writeOne(writerOf("71")).isEmpty());
    EXPECT_FALSE(t.ui.statusHistory.contains(QStringLiteral(" Exportiere Unterrichtsdaten UVD223...")));
}

// The lines of a unit and position go out by their running number, a line
// without one first and lines of the same number as they were stored.
TEST_F(StaffRecordsTest, Record71LinesOfAPositionGoOutByTheirRunningNumber)
{
    asGymnasium(QStringLiteral("100002"));
    const struct {
        const char* unit;
        const char* position;
        const char* running;  // nullptr: none
        const char* mark;     // in U71BG, to tell the lines apart
    } stored[] = {
        {"0002", "1", "001", "r1"}, {"0001", "3", "003", "r2"}, {"0001", "3", "002", "r3"}, {"0001", "3", nullptr, "r4"},
        {"0001", "3", "002", "r5"}, {"0001", "1", "001", "r6"},
    };
    for (const auto& line : stored)
        surveyRows(t,
                   QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71KOPN, U71BG, U71WST) "
                                  "VALUES ('100002', ?, ?, ?, ?, 1)"),
                   {QString::fromLatin1(line.unit), QString::fromLatin1(line.position),
                    line.running ? QVariant(QString::fromLatin1(line.running)) : QVariant(), QString::fromLatin1(line.mark)});
    QStringList marks;
    // The mark stands at offset 26, after 12 characters of type, school and unit, 2 of position
    // and two class fields of 6 each.
    for (const QString& line : writeOne(writerOf("71")))
        marks.append(line.mid(26, 3).trimmed());
    // Unit 0001 comes first with position 1 (r6). Its position 3 follows with no number (r4), the
    // two lines numbered 002 in stored order (r3, r5) and then 003 (r2). Unit 0002 (r1) ends the
    // file although it was stored first.
    EXPECT_EQ(marks, QStringList({QStringLiteral("r6"), QStringLiteral("r4"), QStringLiteral("r3"), QStringLiteral("r5"),
                                  QStringLiteral("r2"), QStringLiteral("r1")}));
}

TEST_F(StaffRecordsTest, Record90SupportGroups)
{
    asGymnasium();
    surveyRows(t, QStringLiteral("INSERT INTO Satz90 (zSNR, X90DFGTI, X90ETNZ, X90BF) VALUES ('100002', 12, 3, NULL)"));
    const QStringList lines = writeOne(writerOf("90"));
    ASSERT_EQ(lines.size(), 1);
    // 29 counts of four digits, all zero but the fifth, which holds the 12. With 8 characters in
    // front and 5 behind, the line is 8 + 116 + 5 = 129 long.
    EXPECT_EQ(lines[0], u"90100002" + QStringLiteral("0000").repeated(4) + u"0012" + QStringLiteral("0000").repeated(24)
                            + u"00030");
    EXPECT_EQ(lines[0].size(), 129);
    menus.notOffered.insert(QStringLiteral("mnuBelegWeitereFördergruppe"));
    EXPECT_TRUE(writeOne(writerOf("90")).isEmpty());
}

TEST_F(StaffRecordsTest, Record93ExaminationCandidates)
{
    // The placeholders are running number, year of birth, X93MW, grade and remark. The subjects
    // are filled for every candidate, so their absence at the vocational college is a decision of
    // the writer.
    const QString insert = QStringLiteral(
        "INSERT INTO Satz93 (zSNR, X93SLN, X93JG, X93BKZ, X93SGL, X93FK, X93ABGART, X93GEB, X93MW, X93F1, X93F1A, "
        "X93F1T, X93F2, X93F4T, X93NOTE, X93NAT, X93STAT, X93MEMO) VALUES ('100002', ?, 'Q2', 'A', 'A01', NULL, "
        "'05', ?, ?, 'd', 'S', 'L', 'ma', '4', ?, '000', '1', ?)");
    // A remark as long as a former version could store it.
    ASSERT_TRUE(t.app.db.SurveyDb->alterField(QStringLiteral("Satz93"), QStringLiteral("X93MEMO"),
                                              platform::db::FieldType::Text, 50).ok());
    // 41 characters, of which the record takes 30: the remark ends after "Aktenzeichen 12".
    const QString memo = QStringLiteral("Befreiung nach Aktenzeichen 12-345/2023 B");
    const QString tail = u"0001" + memo.left(30);
    // The stored 1,7 is written as 1.7 and a missing grade as 0.0, but x,y keeps its comma because
    // it is no number. A missing year of birth gives 0000. The vocational college puts 16 blanks
    // in place of the subjects, so the length of 84 holds for both kinds.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        QStringList expected;
    } cases[] = {
        // Ordered by the running number as stored text: "12" before "3".
        {"GY", &RecordFileTest::asGymnasium,
         {u"9310000200012Q2AA01     0520051D SLMA         4" + QStringLiteral("1.7") + tail,
          u"9310000200003Q2AA01     0500000D SLMA         4" + QStringLiteral("0.0") + tail,
          u"9310000200005Q2AA01     0520041D SLMA         4" + QStringLiteral("x,y") + tail}},
        {"BK: no subjects", &RecordFileTest::asVocationalCollege,
         {u"9310000200012Q2AA01     0520051" + QString(16, u' ') + QStringLiteral("1.7") + tail,
          u"9310000200003Q2AA01     0500000" + QString(16, u' ') + QStringLiteral("0.0") + tail,
          u"9310000200005Q2AA01     0520041" + QString(16, u' ') + QStringLiteral("x,y") + tail}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surveyRows(t, QStringLiteral("DELETE FROM Satz93"));
        (this->*c.kind)(QStringLiteral("100002"));
        surveyRows(t, insert, {QStringLiteral("3"), QVariant(), QVariant(), QVariant(), memo});
        surveyRows(t, insert, {QStringLiteral("12"), QStringLiteral("2005"), QStringLiteral("1"), QStringLiteral("1,7"), memo});
        surveyRows(t, insert, {QStringLiteral("5"), QStringLiteral("2004"), QStringLiteral("1"), QStringLiteral("x,y"), memo});
        const QStringList lines = writeOne(writerOf("93"));
        EXPECT_EQ(lines, c.expected);
        for (const QString& line : lines)
            EXPECT_EQ(line.size(), 84);
    }
    // The form not offered: nothing written, the status text still shown.
    t.ui.statusHistory.clear();
    menus.notOffered.insert(QStringLiteral("mnuBelegWeitereAbi"));
    EXPECT_TRUE(writeOne(writerOf("93")).isEmpty());
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral(" Exportiere Abiturprüfungsergebnisse...")));

    // A selection that cannot be opened is reported; the result is False.
    ASSERT_TRUE(t.app.db.SurveyDb->dropTable(QStringLiteral("Satz93")).ok());
    // The form is still not offered at this point, yet the missing table is reported. The writer
    // therefore opens its selection whether or not the form is offered.
    bool result = true;
    EXPECT_TRUE(writeOne(writerOf("93"), &result).isEmpty());
    EXPECT_FALSE(result);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(
        QStringLiteral("Fehler beim Schreiben der Abiturprüfungsergebnisse (Satzart 93): ")));
}

// The grades come to the record file as German text with one decimal,
// rounded half up; what is no number stays.
TEST_F(StaffRecordsTest, AbiturGradesAreNormalised)
{
    asGymnasium();
    // Grades with two decimals, as an import may bring them.
    ASSERT_TRUE(t.app.db.SurveyDb->alterField(QStringLiteral("Satz93"), QStringLiteral("X93NOTE"),
                                              platform::db::FieldType::Text, 10).ok());
    // Stored grade first, expected grade second. 1,75 goes up to 1,8 and 1,24 down to 1,2; a
    // missing grade becomes 0,0 and 2,0 is left as it is.
    const std::pair<QVariant, QVariant> cases[] = {
        {QStringLiteral("1,75"), QStringLiteral("1,8")}, {QStringLiteral("2"), QStringLiteral("2,0")},
        {QVariant(), QStringLiteral("0,0")},           {QStringLiteral("2,0"), QStringLiteral("2,0")},
        {QStringLiteral("1,24"), QStringLiteral("1,2")}, {QStringLiteral("x"), QStringLiteral("x")},
    };
    int n = 0;
    for (const auto& [stored, normalised] : cases)
        surveyRows(t, QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93NOTE) VALUES ('100002', ?, ?)"),
                 {QString::number(++n), stored});
    // A row of another school, whose grade would change to 1,8 if the normalising were not limited
    // to the current school.
    surveyRows(t, QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93NOTE) VALUES ('100001', '1', '1,75')"));
    ASSERT_TRUE(NormaliseAbiturGrades(t.app).ok());
    // Counting starts again so that each case looks up the row stored under the same running
    // number.
    n = 0;
    for (const auto& [stored, normalised] : cases)
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X93NOTE FROM Satz93 WHERE zSNR = '100002' AND X93SLN = ?"),
                                {QString::number(++n)}),
                  normalised)
            << stored.toString().toStdString();
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X93NOTE FROM Satz93 WHERE zSNR = '100001'")), QStringLiteral("1,75"));
    // The status line has to be back at its idle text once the grades are done.
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
}

}  // namespace
