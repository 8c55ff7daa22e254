// The office side of a delivery: the school's files found in the archive,
// and a chosen file copied into "Eingang" and read into the survey tables.
#include "RecordFileFixture.h"
#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ScriptedMessageService.h"
#include "support/FileRights.h"
#include "transfer/DeliveryFileReading.h"
#include "transfer/RecordFile.h"
#include "transfer/reader/DepartmentDataReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::RecordFileTest;
using namespace transfer;

namespace {

// Runs the search, the naming and the reading of a school's delivery file against real files in
// temporary folders. The search tests call LieferdateiFindFiles on plain folder trees; the others
// share DeliveryFileReadingTest, whose constructor sets the school, the office mode and the
// archive entry from which names and folders are derived. A reading test puts a file into
// archive(), sets InboxDir, hands ReadChosenDeliveryFile an entry with its four leading blanks,
// and then compares the outcome, the messages and the table rows. The message list keeps growing,
// so it has to be cleared before a reading whose texts are compared as a whole.
void WriteFile(const QString& path, const QByteArray& bytes = "x")
{
    // QFile::open creates no folders, so the parent path has to exist first. A failed ASSERT here
    // leaves just this helper; the calling test runs on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are flushed and the file closed when `file` goes out of scope, so the code under
    // test finds the complete content.
    file.write(bytes);
}

// Depth first in name order; names compared in capitals on their ending;
// folders kept as they are spelt.
TEST(DeliveryFileSearchTest, TheWalkFindsEveryFileEndingWithTheName)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + u"/Archiv";
    WriteFile(root + u"/Bezirk1/V4123456.230");
    // Counts as a hit, because the name is compared with the end of the file name: "xV4123456.230"
    // ends with "V4123456.230".
    WriteFile(root + u"/Bezirk1/Alt/xV4123456.230");
    // No hit: the extra 0 at the end means the file name no longer ends with the name searched
    // for.
    WriteFile(root + u"/Bezirk1/V4123456.2300");
    // Differs in case alone, so it is found, and it is listed with its small v.
    WriteFile(root + u"/Bezirk2/v4123456.230");
    WriteFile(root + u"/Bezirk2/V4654321.230");
    WriteFile(root + u"/V4123456.230");

    // An entry is in the list beforehand to show that the search appends. The result counts the
    // new hits, 4, while the list then holds 5 entries.
    QStringList entries{QStringLiteral("    schon da")};
    EXPECT_EQ(LieferdateiFindFiles(root, QStringLiteral("V4123456.230"), entries), 4);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("    schon da"), u"    " + root + u"/Bezirk1/Alt/xV4123456.230",
                                    u"    " + root + u"/Bezirk1/V4123456.230",
                                    u"    " + root + u"/Bezirk2/v4123456.230", u"    " + root + u"/V4123456.230"}));

    QStringList all;
    // "*" takes all six files, the two that missed above included. The slash at the end of the
    // root must not show up doubled in the entries.
    EXPECT_EQ(LieferdateiFindFiles(root + u'/', QStringLiteral("*"), all), 6);
    EXPECT_EQ(all.first(), u"    " + root + u"/Bezirk1/Alt/xV4123456.230");

    // A missing folder and an empty folder name both give 0 hits and leave the list untouched.
    QStringList none;
    EXPECT_EQ(LieferdateiFindFiles(tmp.path() + u"/fehlt", QStringLiteral("*"), none), 0);
    EXPECT_EQ(LieferdateiFindFiles(QString(), QStringLiteral("*"), none), 0);
    EXPECT_TRUE(none.isEmpty());
}

TEST(DeliveryFileSearchTest, AFolderThatCannotBeReadAddsNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    WriteFile(tmp.path() + u"/gesperrt/V4123456.230");
    WriteFile(tmp.path() + u"/offen/V4123456.230");
    QFile::setPermissions(tmp.path() + u"/gesperrt", QFileDevice::Permissions{});
    // Taking the rights away has no effect for some users, so the test probes whether the folder
    // is really closed and picks the expected count from that.
    const bool locked = !QDir(tmp.path() + u"/gesperrt").isReadable()
                        || QDir(tmp.path() + u"/gesperrt").entryList(QDir::Files).isEmpty();
    QStringList entries;
    const int found = LieferdateiFindFiles(tmp.path(), QStringLiteral("V4123456.230"), entries);
    // The rights come back before the checks and before `tmp` is destroyed; otherwise the
    // temporary folder could not be removed with its content.
    QFile::setPermissions(tmp.path() + u"/gesperrt", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner);
    // An administrator reads every folder; the locked one then counts too.
    EXPECT_EQ(found, locked ? 1 : 2);
    // "offen" sorts after "gesperrt", so this entry is the last one whether or not the locked
    // folder was read.
    EXPECT_EQ(entries.last(), u"    " + tmp.path() + u"/offen/V4123456.230");
}

// Fixture for the tests that need a school, its databases and an archive setting. The base class
// supplies `t`, with the app, the message service and the paths.
class DeliveryFileReadingTest : public RecordFileTest {
public:
    DeliveryFileReadingTest()
    {
        asGymnasium(kSchool);
        t.app.DepartmentMode = true;
        t.app.startup.PresetFileSetting = QStringLiteral("23");
        // The stored folder has nothing between its two slashes. The folder expected from it, see
        // archive(), has "#Erhebung_2023" in that place, so the setting and the folder really used
        // differ.
        setArchive(t.path(QStringLiteral("Lieferungen//entschlüsselt")));
    }

    // Returns void because ASSERT_TRUE needs that, and because the constructor cannot use a fatal
    // assertion itself. A later call overwrites the entry.
    void setArchive(const QString& folder)
    {
        // The file name is appended without a separator, so ProgramDir must end with one.
        ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI",
                                                       QStringLiteral("Orvando"), QStringLiteral("LieferArchiv"),
                                                       folder)
                        .ok());
    }

    QString archive() const { return t.path(QStringLiteral("Lieferungen/#Erhebung_2023/entschlüsselt")); }
    platform::ui::ScriptedMessageService& ui() { return t.ui; }
    // Gives the texts in the order shown, so comparing with a list of one text also proves that no
    // further message appeared.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto& m : t.ui.messages)
            texts.append(m.text);
        return texts;
    }
    // The school's address rows, their columns joined, in mark order.
    QStringList addresses()
    {
        // Each column comes from a query of its own and is joined by row index. That works because
        // all five queries share the same filter and the same order; a row ends up as five values,
        // each followed by '|'.
        QStringList rows;
        for (const char* column : {"B02MERKMAL", "B02STR", "B02HNR", "B02PLZ", "B02ORT"}) {
            const auto values = t.app.db.SurveyDb->firstColumn(
                u"SELECT " + QLatin1String(column) + u" FROM Satz02 WHERE zSNR = ? ORDER BY B02MERKMAL", {kSchool});
            EXPECT_TRUE(values.ok());
            // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
            // recorded above and the rows gathered so far are returned.
            if (!values.ok())
                return rows;
            for (qsizetype i = 0; i < values.value().size(); ++i) {
                // The first column creates the rows; the later ones find them and append to them.
                if (rows.size() <= i)
                    rows.append(QString());
                rows[i] += platform::db::toText(values.value().at(i)) + u'|';
            }
        }
        return rows;
    }

    // Reappears in the file name V4100002.230, in the header line of the files and as zSNR in the
    // tables.
    static inline const QString kSchool = QStringLiteral("100002");
};

TEST_F(DeliveryFileReadingTest, TheNameAndTheFoldersOfTheSchool)
{
    // The expected name holds the school number 100002 and, in its ending .230, the preset setting
    // 23.
    EXPECT_EQ(DeliveryFileName(t.app), u"V4100002.230");
    EXPECT_EQ(DeliveryArchiveFolder(t.app), archive());
    EXPECT_EQ(NoDeliveryFileText(DeliveryFileName(t.app)), u"Es wurde keine Lieferdatei V4100002.230 gefunden!");
    t.app.paths.InboxDir = t.path(QStringLiteral("Eingang"));
    EXPECT_EQ(DeliveryInboxPath(t.app), t.path(QStringLiteral("Eingang/V4100002.230")));
    // Comes last because it replaces the setting the checks above depend on. Without an archive
    // folder there is no search and the list stays empty.
    setArchive(QString());
    EXPECT_TRUE(DeliveryArchiveFolder(t.app).isEmpty());
    EXPECT_TRUE(DeliveryFileEntries(t.app).isEmpty());
}

// A delivery file the record writer wrote for the school, archived, found,
// chosen and read: the rows it holds are the school's again.
TEST_F(DeliveryFileReadingTest, AnArchivedDeliveryIsReadBackIntoTheSurveyTables)
{
    // The archive's file is readable by all; its copy in the inbox is the
    // user's alone, as every file of school data the program makes.
    testing_support::ScopedUmask mask(022);
    addSchoolRows(kSchool);
    // Taken before the rows are deleted, as the yardstick for what the reading must bring back.
    const QStringList written = addresses();
    ASSERT_EQ(written.size(), 2);
    ASSERT_TRUE(WriteRecordFile(t.app, menus, DeliveryFile));
    // Placed one folder below the archive, so the search has to descend to find it.
    WriteFile(archive() + u"/Bezirk/V4100002.230", readBytes(deliveryFile()));
    ASSERT_TRUE(QFile::setPermissions(archive() + u"/Bezirk/V4100002.230",
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther));
    // With the rows gone, the equality checked after the reading can come from nothing but the
    // file.
    t.survey(QStringLiteral("DELETE FROM Satz02 WHERE zSNR = ?"), {kSchool});
    t.app.paths.InboxDir = t.path(QStringLiteral("Eingang"));
    // An older copy waits in the inbox; the byte comparison below shows that the reading replaces
    // it and does not read stale content.
    WriteFile(DeliveryInboxPath(t.app), "ältere Kopie");
    t.ui.messages.clear();

    const QStringList entries = DeliveryFileEntries(t.app);
    // Fatal, because entries.first() below needs an entry.
    ASSERT_EQ(entries, QStringList{u"    " + archive() + u"/Bezirk/V4100002.230"});
    EXPECT_EQ(ReadChosenDeliveryFile(t.app, entries.first()), DeliveryFileOutcome::Read);

    EXPECT_EQ(addresses(), written);
    EXPECT_EQ(shownTexts(), QStringList{u"Die Lieferdatei der Schule wurde eingelesen!\r\nAus der Datei '"
                                        + entries.first().trimmed() + u"' wurden 9 Zeilen gelesen: 9 übernommen, 0 abgelehnt."});
    EXPECT_EQ(readBytes(DeliveryInboxPath(t.app)), readBytes(deliveryFile()));
    EXPECT_EQ(testing_support::OwnerGroupOtherRights(DeliveryInboxPath(t.app)), testing_support::kOwnerAlone);
    EXPECT_FALSE(t.ui.busyCursor);
    // Its passes ran: no mark is left for the next start to run them again.
    const auto mark = transfer::reader::DepartmentFollowUpsOpen(t.app);
    ASSERT_TRUE(mark.ok());
    // The streamed text is evaluated only when the check fails, that is, when a mark exists, so
    // the empty optional is not dereferenced.
    EXPECT_FALSE(mark.value().has_value()) << mark.value()->stored.toStdString();
}

TEST_F(DeliveryFileReadingTest, NoChoiceReadsNothingAndAFailureIsNeverReportedAsSuccess)
{
    t.app.paths.InboxDir = t.path(QStringLiteral("Eingang"));
    // An entry of nothing but the indent counts as no choice: no message, and no copy made in the
    // inbox.
    EXPECT_EQ(ReadChosenDeliveryFile(t.app, QStringLiteral("    ")), DeliveryFileOutcome::NothingChosen);
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DeliveryInboxPath(t.app)));

    // A damaged file: the reader says what is wrong, no one says it was read.
    WriteFile(archive() + u"/V4100002.230", "kein Satz einer Lieferdatei\r\n");
    EXPECT_EQ(ReadChosenDeliveryFile(t.app, u"    " + archive() + u"/V4100002.230"), DeliveryFileOutcome::NotRead);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_NE(t.ui.messages.first().text, QStringLiteral("Die Lieferdatei der Schule wurde eingelesen!"));

    // A file that vanished from the archive cannot be copied.
    t.ui.messages.clear();
    EXPECT_EQ(ReadChosenDeliveryFile(t.app, u"    " + archive() + u"/weg/V4100002.230"), DeliveryFileOutcome::NotRead);
    ASSERT_EQ(t.ui.messages.size(), 1);
    // The message names the path in the archive, the place where the user would look for the file.
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Die Lieferdatei " + archive() + u"/weg/V4100002.230"));
    EXPECT_FALSE(t.ui.busyCursor);
}

// A file of the school whose school record and contact person carry another
// school's number: the lines are refused before the school's rows are
// replaced, nothing of the school is lost, and the reading is not called
// read.
TEST_F(DeliveryFileReadingTest, LinesOfAnotherSchoolCostTheSchoolNothing)
{
    addSchoolRows(kSchool);
    t.survey(QStringLiteral("DELETE FROM Satz05 WHERE zSNR = ?"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME) VALUES (?, 'Frau Alt')"), {kSchool});
    const auto row = [&](const QString& statement) {
        return platform::db::toText(t.app.db.SurveyDb->scalar(statement, {kSchool}).value());
    };
    const QString masterBefore = row(QStringLiteral("SELECT B01TKUR & '|' & B01MODEL FROM Satz01 WHERE zSNR = ?"));
    // The query joins its columns with '|', so the text of an existing row is not empty even if
    // both columns are. Fatal, since comparing two missing rows would prove nothing.
    ASSERT_FALSE(masterBefore.isEmpty());
    const QString other = QStringLiteral("100004");
    // Two characters of record type and six of school number, then blanks up to 511. The later
    // replace swaps two characters for two, so the positions behind them do not move.
    QString master = QString(u"01" + other).leftJustified(511, u' ');
    master.replace(486, 2, QStringLiteral("45"));
    QString contact = QString(u"05" + other).leftJustified(168, u' ');
    // Position 8 is the first one after type and number (2 + 6). The name differs from 'Frau Alt'
    // in the table, so a contact line taken by mistake would show.
    contact.replace(8, 8, QStringLiteral("Herr Neu"));
    const QString header = u"00" + kSchool + u"160616V730V101212261557GY         KVQPC V8.21.1";
    // Latin-1 writes one byte per character, so the character positions set above are also the
    // byte positions in the file.
    WriteFile(archive() + u"/V4100002.230", QString(header + u"\r\n" + master + u"\r\n" + contact + u"\r\n").toLatin1());
    t.app.paths.InboxDir = t.path(QStringLiteral("Eingang"));
    t.ui.messages.clear();

    EXPECT_EQ(ReadChosenDeliveryFile(t.app, u"    " + archive() + u"/V4100002.230"), DeliveryFileOutcome::NotRead);
    EXPECT_EQ(row(QStringLiteral("SELECT B01TKUR & '|' & B01MODEL FROM Satz01 WHERE zSNR = ?")), masterBefore);
    EXPECT_EQ(row(QStringLiteral("SELECT N05ANAME FROM Satz05 WHERE zSNR = ?")), QStringLiteral("Frau Alt"));
    // The refused lines must not be stored under their own number either.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz01"), other), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz05"), other), 0);
    const QString foreign = QStringLiteral(", Feld Schulnummer: die Schulnummer „100004“ ist nicht die der Schule (100002).");
    EXPECT_EQ(shownTexts(), QStringList{u"Die Lieferdatei wurde nicht eingelesen!\r\nAus der Datei '" + archive()
                                        + u"/V4100002.230' wurden 2 Zeilen gelesen: 0 übernommen, 2 abgelehnt.\r\n\r\n"
                                          u"Abgelehnte Zeilen (nicht übernommen):\r\nZeile 2, Satzart 01"
                                        + foreign + u"\r\nZeile 3, Satzart 05" + foreign});
    // A file of which nothing would be taken asks nothing and deletes
    // nothing, whatever answer waits: the school's teachers stay.
    t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'ALT')"), {kSchool});
    // "61", the number and "NEU " fill positions 0 to 11; blanks fill the line up to 104.
    QString broken = QString(u"61" + kSchool + u"NEU ").leftJustified(104, u' ');
    // Seven characters from position 83 on, with an x among the digits, make the field L61PS
    // unreadable as a number and the line is refused.
    broken.replace(83, 7, QStringLiteral("00x0.00"));
    WriteFile(archive() + u"/V4100002.230", QString(header + u"\r\n" + broken + u"\r\n").toLatin1());
    t.ui.messages.clear();
    // If the reading did ask, this Yes would let it go on, and the checks on 'ALT' and the row
    // count would notice the loss.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    EXPECT_EQ(ReadChosenDeliveryFile(t.app, u"    " + archive() + u"/V4100002.230"), DeliveryFileOutcome::NotRead);
    EXPECT_EQ(shownTexts(), QStringList{u"Die Lieferdatei wurde nicht eingelesen!\r\nAus der Datei '" + archive()
                                        + u"/V4100002.230' wurde 1 Zeile gelesen: 0 übernommen, 1 abgelehnt.\r\n\r\n"
                                          u"Abgelehnte Zeilen (nicht übernommen):\r\nZeile 2, Satzart 61, Feld L61PS: "
                                          u"„00x0.00“ ist keine Zahl."});
    EXPECT_EQ(row(QStringLiteral("SELECT L61LEHK FROM Satz61 WHERE zSNR = ?")), QStringLiteral("ALT"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), kSchool), 1);
    // No question came, so the Yes is still queued. Empty messages use up what is left; the loop
    // ends because each one takes an answer.
    while (t.ui.pendingAnswers() > 0)
        t.ui.show({});
}

// A delivery file of a header alone brings nothing to read: the school's
// record and forms stay as they were, and the office is told that the file
// was not read, with nothing taken.
TEST_F(DeliveryFileReadingTest, AHeaderAloneIsNotReadAndWritesNothing)
{
    addSchoolRows(kSchool);
    // Whole rows are compared, so a change in any column of the school's records would be seen.
    const auto rows = [&](const char* table) {
        return testing_support::RowTexts(*t.app.db.SurveyDb, u"SELECT * FROM " + QLatin1String(table) + u" WHERE zSNR = ?",
                                         {kSchool}, 4);
    };
    const QStringList masterBefore = rows("Satz01");
    const QStringList formsBefore = rows("Satz04");
    ASSERT_FALSE(masterBefore.isEmpty());
    const QString header = u"00" + kSchool + u"160616V730V101212261557GY         KVQPC V8.21.1";
    WriteFile(archive() + u"/V4100002.230", QString(header + u"\r\n").toLatin1());
    t.app.paths.InboxDir = t.path(QStringLiteral("Eingang"));
    t.ui.messages.clear();
    // The program's copy of the school's forms into Satz04, as the office
    // runs it after the forms' group.
    reader::ReadingServices services;
    // Stands in for the real step and leaves a visible trace: had the reading run it, Satz04 would
    // hold a further row with ' B9' and the comparison of the forms at the end would fail.
    services.AbgleichSatz04WeitereSF = [](core::App& app) -> platform::Status {
        const auto done = app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Satz04 (zSNR, B04GL) VALUES (?, ' B9')"),
                                                   {app.school.CurrentSchoolNumber});
        return done.ok() ? platform::Status() : platform::Status(done.error());
    };

    EXPECT_EQ(ReadChosenDeliveryFile(t.app, u"    " + archive() + u"/V4100002.230", services), DeliveryFileOutcome::NotRead);
    // With the header not counted, the totals are all 0, and the outcome is still NotRead, not an
    // empty success.
    EXPECT_EQ(shownTexts(), QStringList{u"Die Lieferdatei wurde nicht eingelesen!\r\nAus der Datei '" + archive()
                                        + u"/V4100002.230' wurden 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt."});
    EXPECT_EQ(rows("Satz01"), masterBefore);
    EXPECT_EQ(rows("Satz04"), formsBefore);
}

// A file refused for its bytes is named as the user chose it from the
// archive, never as the copy the reading reads in the inbox; the school's
// rows stay.
TEST_F(DeliveryFileReadingTest, AFileRefusedForItsBytesIsNamedAsChosen)
{
    t.app.paths.InboxDir = t.path(QStringLiteral("Eingang"));
    t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
    // Exactly one teacher is left, so the count of 1 after each case shows that the row was
    // neither deleted nor joined by the one from the file.
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'ALT')"), {kSchool});
    const QString header = u"00" + kSchool + u"160616V730V101212261557GY         KVQPC V8.21.1";
    const QString chosen = archive() + u"/V4100002.230";
    // Both cases use the same line and differ in one byte. The message gives its code in decimal:
    // 0x9D is 157.
    const struct {
        const char* name;
        char byte;        // written into the teacher's name (L61LNAM, from 13)
        QString message;  // %1 the file
    } cases[] = {
        {"code 0", '\0',
         QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 0 (Zeile 2, Satzart 61, Feld L61LNAM). Ein "
                        "solches Zeichen steht in keiner Importdatei. Es wurde nichts eingelesen.")},
        {"a byte 1252 does not define", '\x9D',
         QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 157 (Zeile 2, Satzart 61, Feld L61LNAM). Ein "
                        "solches Zeichen kennt der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht; es stünde "
                        "als Steuerzeichen in den Daten. Es wurde nichts eingelesen.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray teacher = QString(u"61" + kSchool + u"NEU Neu").leftJustified(104, u' ').toLatin1();
        // Set after the conversion to bytes, so that exactly this value reaches the file. Index 13
        // is the second letter of the name: type 0-1, number 2-7, "NEU " 8-11, "Neu" from 12.
        teacher[13] = c.byte;
        // Joined as byte arrays, which carry their length, so the code 0 does not cut the line
        // short.
        WriteFile(chosen, header.toLatin1() + "\r\n" + teacher + "\r\n");
        t.ui.messages.clear();
        EXPECT_EQ(ReadChosenDeliveryFile(t.app, u"    " + chosen), DeliveryFileOutcome::NotRead);
        // The path appears with the separators of the platform, so the expected text has to be
        // converted in the same way.
        EXPECT_EQ(shownTexts(), QStringList{c.message.arg(QDir::toNativeSeparators(chosen))});
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), kSchool), 1);
    }
}

// The log of the refused lines of a file of another school's lines.
TEST_F(DeliveryFileReadingTest, TheRefusedLinesOfAnotherSchoolAreLogged)
{
    const QString other = QStringLiteral("100004");
    QString master = QString(u"01" + other).leftJustified(511, u' ');
    master.replace(486, 2, QStringLiteral("45"));
    QString contact = QString(u"05" + other).leftJustified(168, u' ');
    const QString header = u"00" + kSchool + u"160616V730V101212261557GY         KVQPC V8.21.1";
    WriteFile(archive() + u"/V4100002.230", QString(header + u"\r\n" + master + u"\r\n" + contact + u"\r\n").toLatin1());
    t.app.paths.InboxDir = t.path(QStringLiteral("Eingang"));
    EXPECT_EQ(ReadChosenDeliveryFile(t.app, u"    " + archive() + u"/V4100002.230"), DeliveryFileOutcome::NotRead);
    const QString foreign = QStringLiteral(", Feld Schulnummer: die Schulnummer „100004“ ist nicht die der Schule (100002).");
    // The first eight characters of the logged line are its type and school number, for instance
    // "01100004", enough to tell which line was logged. The query has no filter, so entries from
    // anything else would fail the comparison.
    const auto logged = t.app.db.AdminDb->firstColumn(QStringLiteral("SELECT Grund & ' | ' & Left(satz, 8) FROM Protokoll"));
    ASSERT_TRUE(logged.ok());
    QStringList reasons;
    for (const QVariant& v : logged.value())
        reasons.append(v.toString());
    // The reason in the log has the same wording as the message shown to the user, line number and
    // record type included.
    EXPECT_EQ(reasons, (QStringList{u"Zeile 2, Satzart 01" + foreign + u" | 01100004", u"Zeile 3, Satzart 05" + foreign + u" | 05100004"}));
}

}  // namespace
