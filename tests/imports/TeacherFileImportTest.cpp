/*
 * Runs the teacher file import against a test school's databases and checks what it stores, says
 * and refuses, for record files (heads 00 and 60, teachers 61, further lines) and for teacher
 * lists (LS lines). A fixture test seeds rows through t, queues the user's answers, and calls
 * import(), which writes the bytes to disk and starts the reading; the test then compares result,
 * messages, tables and the log Protokoll. Answers wait in a queue, so a test that queues one which
 * may go unused drains it before the next case. Message texts carry the file's path, which is set
 * by import().
 */
#include "imports/TeacherFileImport.h"

#include "FakeImportWindows.h"
#include "ImportTestFiles.h"
#include "ImportTestValues.h"
#include "imports/ImportContext.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/FakeForms.h"
#include "support/DatabaseFaults.h"
#include "support/FakeRecordFileMenus.h"
#include "support/InstalledSchool.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using testing_support::FakeImportWindows;
using testing_support::FakeWindow;
using testing_support::InstalledSchool;
using platform::ui::Answer;

using imports_testing::RowTexts;
using imports_testing::SampleImportFile;
using imports_testing::kSchool;

namespace {

// A teacher line of the current version: its code and its weekly
// obligation (at 84) in their places, the rest blank.
QString TeacherLine(const QString& code, const QString& obligation)
{
    // The record type and the six-digit school number take the first 8 characters, and the padding
    // brings the line to 104, the least length a record 61 is accepted with. A shorter line would
    // be refused for its length before its fields mattered.
    QString line = QString(u"61" + kSchool).leftJustified(104, u' ');
    // Each value overwrites as many blanks as it has characters, so the line keeps its 104
    // characters and later fields stay in place. Indexes count from 0: index 8 is position 9,
    // index 83 is position 84. "0025.00" therefore fills positions 84 to 90, the seven characters
    // of an hour field in a V730 file.
    line.replace(8, code.size(), code);
    line.replace(83, obligation.size(), obligation);
    return line;
}

// The shape is found from the lines alone, without database or school. A 60 line marks a record
// file and its last two digits give the minutes per unit: 6010000245 is 60, school 100002, 45, and
// an ending of 01 means one minute, that is, values in minutes. A list of LS lines has no 60 line
// and yields 0 minutes and no version, even when it holds 65 lines as a record file does.
TEST(TeacherFileRules, ShapeTest)
{
    const struct {
        const char* name;
        QStringList lines;
        bool record;
        int minutes;
        const char* version;
    } cases[] = {
        {"record file, hours", {QStringLiteral("00100002160616V730"), QStringLiteral("6010000245"), QStringLiteral("61100002AB")}, true, 45, "V730"},
        {"record file, minutes", {QStringLiteral("00100002160616V720"), QStringLiteral("6010000201")}, true, 1, "V720"},
        {"a header after 60 is not read", {QStringLiteral("6010000245"), QStringLiteral("00100002160616V730")}, true, 45, ""},
        {"teacher list", {QStringLiteral("LS100002AB  25.50"), QStringLiteral("65100002AB  02.0012 ")}, false, 0, ""},
    };
    // The label goes into the trace, so a failed check names its case although all cases share the
    // same lines of code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const imports::TeacherFileShape shape = imports::ScanTeacherFileShape(c.lines);
        EXPECT_EQ(shape.recordFile, c.record);
        EXPECT_EQ(shape.fileMinutesPerUnit, c.minutes);
        // The version is optional. An absent one is compared as empty text, so this check does not
        // tell a missing version from an empty one.
        EXPECT_EQ(shape.version.value_or(QString()), QLatin1String(c.version));
    }
}

// Gives each test a school in the hour model (45 minutes per unit) with no teachers, no teaching
// lines and one old row in the log. Tests add what they need on top; those that loop over cases
// must restore the tables and messages themselves, since SetUp runs once per test and not once per
// case.
class TeacherFileImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed clock keeps the outcome independent of the moment the tests run.
        t.app.now = [] { return QDateTime(QDate(2023, 9, 14), QTime(8, 5)); };
        t.logIn(kSchool);
        t.app.school.SchoolForm = QStringLiteral("GY");
        t.app.school.IsGeneralSchool = true;
        t.app.school.MinutesPerUnit = 45;
        t.app.school.UnitsPerLessonHour = 1;
        // The tables are emptied for this school only, by its number in zSNR. An empty Satz61
        // matters most: with no stored teachers a record file is imported without the delete
        // question, so tests that seed none need not queue an answer.
        for (const char* table : {"Satz20", "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68", "Satz71"})
            t.survey(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {kSchool});
        // The stored model and the one held in t.app.school must agree at the start, here 45 in
        // both, because tests of the minute model check that the two change together or stay
        // together.
        t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = ?"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, '45')"), {kSchool});
        // This leftover row lets a test see whether a reading emptied the log: it is gone after a
        // normal import and still there when the emptying fails.
        t.admin(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES ('alt', 'alt')"));
        // The context belongs to the app and outlives a single import, so it starts from its
        // defaults here; the values the tests read from it were then put there by the import under
        // test.
        imports::ImportContextOf(t.app) = imports::ImportContext();
    }

    // Performs one whole import the way a user would: the file is put on disk, its path is queued
    // as the choice in the file dialog, and the import picks it up from there. Messages and
    // database rows are left for the caller to check. Calling it again overwrites the same path,
    // so a loop over cases reuses one file name.
    imports::TeacherImportResult import(const QByteArray& bytes)
    {
        file = t.writeFile(QStringLiteral("export/lehrer.txt"), bytes);
        t.ui.queueFile(file);
        return imports::ImportTeacherFile(t.app, &windows, reading);
    }

    // The closing notice of a reading of the file without refused lines.
    QString notice(int lines) const
    {
        // The wording is the plural one, so this helper suits any count but 1, for which the
        // import writes "wurde 1 Zeile gelesen". Call it only after import(), which sets the path
        // it quotes. The count leaves out the 00 and 60 head lines.
        return u"Aus der Datei '" + file + u"' wurden " + QString::number(lines) + u" Zeilen gelesen: "
               + QString::number(lines) + u" übernommen, 0 abgelehnt.";
    }

    // Returns each teacher as one text, code|name|obligation|hours taught, sorted by code, so that
    // expected lists can be written in a fixed order. A column the seeding INSERT left out shows
    // as "-", whereas a name read from blanks shows as nothing: "ALT|-|10|-" against "GUT||25|0".
    // The last column turns from "-" to a number once an import has computed it, which makes it a
    // sign of whether the import got that far.
    QStringList teachers()
    {
        return RowTexts(*t.app.db.SurveyDb,
                        QStringLiteral("SELECT L61LEHK, L61LNAM, L61PS, L61EUVD FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"), {kSchool});
    }

    InstalledSchool t;
    // Path of the file last imported, set by import() and quoted in most expected messages. Inside
    // loops it is easily mistaken for a case's own member of the same name, which holds the
    // contents.
    QString file;
    // Records the window calls in their order and the tick of the minute model. It gathers over
    // all imports of one test and is not reset between cases.
    FakeImportWindows windows;
    transfer::reader::ReadingServices reading;
};

// The plain path through a record file: no question, no change of model, and every kind of result
// checked once, from the context to the rows and the calls on the form.
TEST_F(TeacherFileImportTest, RecordFileAtASchoolWithoutTeachers)
{
    // The form lives until the end of the test, and its name is the prefix of all entries expected
    // in windows.calls below.
    FakeWindow window(t.app.forms, QStringLiteral("frmLID123"));
    // One teaching line of 4 hours for MUE and none for ABE. The import sums such lines into the
    // last column of teachers(), hence 4 and 0 there, although the file itself carries no such
    // value.
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71FACH, U71WST, U71ZSTD, U71LEHK) VALUES (?, '0001', 'H', 'D', 4, 4, 'MUE')"), {kSchool});
    ASSERT_EQ(import(SampleImportFile(QStringLiteral("lehrer.txt"))), imports::TeacherImportResult::Imported);
    // No question without teachers, no model switch: the closing notice alone.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, notice(5));
    EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Lehrerdaten"));
    EXPECT_EQ(t.ui.fileDialogs.last().title, QStringLiteral("Lehrerdaten auswählen"));
    const imports::ImportContext& context = imports::ImportContextOf(t.app);
    EXPECT_EQ(context.ImportTableKind, 2);
    // Version and field width belong together in what follows: this V730 file has hour fields of
    // seven characters such as 0025.00, while a teacher list uses five, such as 25.50.
    EXPECT_EQ(context.RecordFile.FileVersionCode, QStringLiteral("V730"));
    EXPECT_EQ(context.RecordFile.FileHourFieldWidth, 7);
    // The flag is false after a record file and true after a teacher list, as the test of the list
    // shows; it does not say whether a reading is under way.
    EXPECT_FALSE(context.RecordFile.ReadingTeacherFile);
    // The teachers with their hours by the teaching lines.
    EXPECT_EQ(teachers(), (QStringList{QStringLiteral("ABE|Abel (Beispiel)|20|0"), QStringLiteral("MUE|Müller (Beispiel)|25.5|4")}));
    // The further lines land in their own tables under the teacher's code, here one row of record
    // 62 and one of record 65, both for MUE.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT L62LEHK, L62LA FROM Satz62 WHERE zSNR = ?"), {kSchool}),
              QStringList{QStringLiteral("MUE|31")});
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT L65LEHK, L65ES, L65EG FROM Satz65 WHERE zSNR = ?"), {kSchool}),
              QStringList{QStringLiteral("MUE|2|12")});
    // The software's name and version keep the blanks of their fixed-width fields. Trimming them
    // on the way in would change what is stored and fail here.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT I20SVS, I20SVSVR FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'LID'"), {kSchool}),
              QStringList{QStringLiteral("Plan (Beispiel)     |3.1                 ")});
    // Protokoll was emptied for this reading.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM Protokoll")), 0);
    // The whole list is compared, so order counts: the column FEHLER is hidden before Grid1 is
    // bound and shown again afterwards, the captions follow, and the other grids are bound after
    // that. The captions name 45 minutes and "Std." because the school stays in hours.
    EXPECT_EQ(windows.calls,
              (QStringList{QStringLiteral("frmLID123.Grid1.FEHLER hidden"), QStringLiteral("frmLID123.Grid1 bound"),
                           QStringLiteral("frmLID123.Grid1.FEHLER shown"),
                           QStringLiteral("frmLID123.Grid1 caption LID123 - Angaben in Unterrichtseinheiten zu 45 Minuten"),
                           QStringLiteral("frmLID123.Grid1.L61PS caption Pfl.-|std.-|soll|in Std."),
                           QStringLiteral("frmLID123.Grid1.L61EUNT caption Zu|ert.|Unt.|in Std."),
                           QStringLiteral("frmLID123.Grid1.L61EUVD caption Ert.|Unt.|lt. UVD|in Std."),
                           QStringLiteral("frmLID123.Grid5.L65ES caption Std."), QStringLiteral("frmLID123.Grid6.L66VSTD caption Std."),
                           QStringLiteral("frmLID123.Grid7.L67WSTD caption Std."), QStringLiteral("frmLID123.Grid2 bound"),
                           QStringLiteral("frmLID123.Grid3 bound"), QStringLiteral("frmLID123.Grid4 bound"),
                           QStringLiteral("frmLID123.Grid5 bound"), QStringLiteral("frmLID123.Grid6 bound"),
                           QStringLiteral("frmLID123.Grid7 bound"), QStringLiteral("frmLID123 Löschen shown")}));
}

// The rejected lines of an earlier reading that cannot be cleared would
// pass for this reading's: the user is told once, and the file is read.
TEST_F(TeacherFileImportTest, ALogThatCannotBeEmptiedIsShownAndTheFileIsRead)
{
    // Only deleting from Protokoll fails; the other writes to the admin database and all writes to
    // the survey database go on working, so the reading itself can finish.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("Protokoll"), QStringLiteral("DELETE"));
    ASSERT_EQ(import(SampleImportFile(QStringLiteral("lehrer.txt"))), imports::TeacherImportResult::Imported);
    testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);

    // The complaint about the log comes first and the usual closing notice last. There is no third
    // message, since a school without teachers is not asked about deleting.
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.messages.last().text, notice(5));
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(
        QStringLiteral("Das Protokoll der abgewiesenen Zeilen konnte nicht geleert werden")))
        << t.ui.messages.first().text.toStdString();
    EXPECT_EQ(teachers().size(), 2);
    // The row from SetUp is still there, which proves that the emptying did fail and the message
    // was not shown for nothing.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM Protokoll WHERE satz = 'alt'")), 1);
}

// A record file in minutes moves an hour school to the minute model. Both halves must end in the
// same unit: stored teaching lines are multiplied, while the teachers' own values are already
// minutes and are taken unchanged.
TEST_F(TeacherFileImportTest, RecordFileInMinutesTurnsTheTeachingDataToMinutes)
{
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71FACH, U71WST, U71ZSTD, U71LEHK) VALUES (?, '0001', 'H', 'D', 2, 2, 'MUE')"), {kSchool});
    // Changing the last two digits of the 60 line from 45 to 01 is all that makes the sample a
    // file of minutes; its teacher lines stay as they are.
    const QByteArray minutes = SampleImportFile(QStringLiteral("lehrer.txt")).replace("6010000245", "6010000201");
    ASSERT_EQ(import(minutes), imports::TeacherImportResult::Imported);
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Die Zeitwerte in UVD wurden in das Minutenmodell umgerechnet."));
    EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Hinweis"));
    EXPECT_EQ(t.ui.messages[1].text, notice(5));
    // 2 hours times 45 give 90 minutes.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT U71WST FROM Satz71 WHERE zSNR = ?"), {kSchool}).toInt(), 90);
    // The model is kept in several places, and the checks from here on cover each: the stored
    // B01MODEL, the tick in the window, the option, and the units per lesson hour, which go from 1
    // to 45. One left behind would make later calculations mix hours with minutes.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"), {kSchool}).toString(), QStringLiteral("01"));
    EXPECT_TRUE(windows.tick);
    EXPECT_TRUE(t.app.options.MinuteModel);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 45);
    // The teachers' values are taken as the file gives them, in minutes.
    EXPECT_EQ(teachers(), (QStringList{QStringLiteral("ABE|Abel (Beispiel)|20|0"), QStringLiteral("MUE|Müller (Beispiel)|25.5|90")}));
}

// A file of minutes that brings no line to take switches nothing: the
// school's model and its teaching lines stay, nothing is asked, and the
// closing notice says what was read.
TEST_F(TeacherFileImportTest, AFileWithNothingToTakeSwitchesNoModel)
{
    const QString head = QStringLiteral("00100002160616V730\r\n6010000201\r\n");
    const struct {
        const char* name;
        QString file;
        QString notice;  // after "wurde"
    } cases[] = {
        {"the head alone", head, QStringLiteral("n 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt.")},
        {"every teacher broken", head + TeacherLine(QStringLiteral("NEU"), QStringLiteral("00x0.00")) + u"\r\n",
         QStringLiteral(" 1 Zeile gelesen: 0 übernommen, 1 abgelehnt.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"
                        "Zeile 3, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl.")},
    };
    // Teacher and teaching line are seeded once, before the loop. No case may change them, so the
    // second case also notices damage done by the first.
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (801, ?, 'ALT', 10)"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71FACH, U71WST, U71ZSTD, U71LEHK) VALUES (?, '0001', 'H', 'D', 2, 2, 'ALT')"), {kSchool});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        // A Yes lies ready although no question is expected. Should the import ask after all, it
        // would be answered and go on to delete, and the checks on messages and teachers would
        // fail.
        t.ui.queueAnswer(Answer::Yes);
        // c.file is the contents to import; the plain name file in the next expectation is the
        // path on disk. The text is encoded in Windows-1252, the character set ordinary import
        // files have.
        EXPECT_EQ(import(platform::text::toCp1252(c.file)), imports::TeacherImportResult::EndedEarly);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].text, u"Aus der Datei '" + file + u"' wurde" + c.notice);
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"), {kSchool}).toString(), QStringLiteral("45"));
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT U71WST FROM Satz71 WHERE zSNR = ?"), {kSchool}).toInt(), 2);
        EXPECT_EQ(t.app.school.MinutesPerUnit, 45);
        EXPECT_FALSE(windows.tick);
        // The last column still shows "-": the hours taught were not even recomputed, since the
        // import ended before that step.
        EXPECT_EQ(teachers(), QStringList{QStringLiteral("ALT|-|10|-")});
        // Showing empty messages uses up the answers left over. Without this, the Yes of one case
        // would answer a question in the next. The messages this adds are cleared at the start of
        // the next round.
        while (t.ui.pendingAnswers() > 0)
            t.ui.show({});
    }
}

// The switch of the model fails: the school stays in hours, its teaching
// lines too, and the minute file's teachers are read into hours (20 and
// 25.5 minutes are 0.44 and 0.57 hours): one model for both halves.
TEST_F(TeacherFileImportTest, AFailedSwitchReadsTheTeachersIntoTheSchoolsModel)
{
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71FACH, U71WST, U71ZSTD, U71LEHK) VALUES (?, '0001', 'H', 'D', 2, 2, 'MUE')"), {kSchool});
    // Updating the school's row, where the model is stored, is made to fail. The teaching lines
    // themselves could still be written, so their staying at 2 below shows that the switch leaves
    // nothing half done.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz01"), QStringLiteral("UPDATE"));
    const QByteArray minutes = SampleImportFile(QStringLiteral("lehrer.txt")).replace("6010000245", "6010000201");
    ASSERT_EQ(import(minutes), imports::TeacherImportResult::Imported);
    // The list must be known to hold something before its first entry is read; an assert ends the
    // test here, where an expectation would go on and index an empty list.
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(QStringLiteral("Die Zeitwerte in UVD konnten nicht umgerechnet werden.")));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"), {kSchool}).toString(), QStringLiteral("45"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT U71WST FROM Satz71 WHERE zSNR = ?"), {kSchool}).toInt(), 2);
    EXPECT_FALSE(windows.tick);
    EXPECT_EQ(t.app.school.MinutesPerUnit, 45);
    // The file's minutes are divided by 45 and rounded to two places: 20 / 45 = 0.444 gives 0.44,
    // and 25.5 / 45 = 0.567 gives 0.57. The last column is 2, the sum of the teaching lines in
    // hours, so obligation and hours taught can be compared.
    EXPECT_EQ(teachers(), (QStringList{QStringLiteral("ABE|Abel (Beispiel)|0.44|0"), QStringLiteral("MUE|Müller (Beispiel)|0.57|2")}));
}

// With teachers at the school, a record file leads to the delete question. No merges by code: MUE
// is overwritten with the file's name and obligation, ABE is added, and SCH, which the file lacks,
// stays. Yes leaves just the file's two teachers.
TEST_F(TeacherFileImportTest, TheDeleteQuestionDecidesWhetherOtherTeachersStay)
{
    const struct {
        const char* name;
        Answer answer;
        QStringList teachers;
        int logRows;
    } cases[] = {
        {"No: merged", Answer::No,
         {QStringLiteral("ABE|Abel (Beispiel)|20|0"), QStringLiteral("MUE|Müller (Beispiel)|25.5|0"), QStringLiteral("SCH|Alt|10|0")}, 2},
        {"Yes: replaced", Answer::Yes, {QStringLiteral("ABE|Abel (Beispiel)|20|0"), QStringLiteral("MUE|Müller (Beispiel)|25.5|0")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets what the previous case left in the three tables checked below. Rows of other
        // records written by the first import remain and play no part in the expectations.
        for (const char* table : {"Satz20", "Satz61", "Satz68"})
            t.survey(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61PS) VALUES (801, ?, 'SCH', 'Alt', 10)"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61PS) VALUES (802, ?, 'MUE', 'Alt', 10)"), {kSchool});
        // L68Satz61ID points at SCH's L61SatzID, 801, which is how a further row is tied to its
        // teacher besides carrying the code.
        t.survey(QStringLiteral("INSERT INTO Satz68 (L68Satz61ID, zSNR, L68LEHK, L68STUFE, L68ESTD) VALUES (801, ?, 'SCH', '01', 3)"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS) VALUES (?, 'LID', 'Alt')"), {kSchool});
        t.ui.messages.clear();
        // One answer is enough: it goes to the question, which comes first, and the closing notice
        // follows as the second message.
        t.ui.queueAnswer(c.answer);
        ASSERT_EQ(import(SampleImportFile(QStringLiteral("lehrer.txt"))), imports::TeacherImportResult::Imported);
        ASSERT_EQ(t.ui.messages.size(), 2);
        EXPECT_EQ(t.ui.messages[1].text, notice(5));
        EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Sollen bereits vorhandene LID-Daten gelöscht werden?"));
        EXPECT_EQ(t.ui.messages[0].buttons, platform::ui::Buttons::YesNo);
        EXPECT_EQ(teachers(), c.teachers);
        // The file brings one LID row of its own. After No it stands beside the seeded one, making
        // 2; after Yes it has taken that row's place, making 1.
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), kSchool), c.logRows);
        // Record 68 is not read from a record file: the earlier row stays.
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz68"), kSchool), 1);
    }
}

// Stored teachers that cannot be counted are not taken for none, which
// would replace them without the question: the import stops, says why and
// has written nothing.
TEST_F(TeacherFileImportTest, StoredTeachersThatCannotBeCountedStopTheImport)
{
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61PS) VALUES (801, ?, 'SCH', 'Alt', 10)"), {kSchool});
    // Counted before the fault is set and before the import, to be compared afterwards. Satz20
    // serves as the witness that nothing was written, because Satz61 itself cannot be read while
    // the fault lasts.
    const int logRows = t.surveyCount(QStringLiteral("Satz20"), kSchool);
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz61"));
    EXPECT_EQ(import(SampleImportFile(QStringLiteral("lehrer.txt"))), imports::TeacherImportResult::Failed);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(QStringLiteral("Fehler beim Lesen der Daten")))
        << t.ui.messages[0].text.toStdString();
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), kSchool), logRows);
    EXPECT_EQ(t.ui.pendingAnswers(), 0);
}

// Broken lines of a teacher file: each is refused before the file's
// question and before anything is written, never stored, logged in
// Protokoll and named in the closing notice; the good line is read.
TEST_F(TeacherFileImportTest, BrokenLinesAreRefusedAndNamed)
{
    // Builds a record 61 from pairs of position and value. Positions count from 1, as the error
    // texts and field descriptions do, and are lowered by one for the index. Values must fit
    // within the length, which is 104 unless a case needs an overlong line.
    const auto teacher = [](std::initializer_list<std::pair<int, QString>> fields, int length = 104) {
        QString line = QString(u"61" + kSchool).leftJustified(length, u' ');
        for (const auto& [position, value] : fields)
            line.replace(position - 1, value.size(), value);
        return line;
    };
    const QString start = QStringLiteral("00100002160616V730\r\n6010000245\r\n");
    const QString good = teacher({{9, QStringLiteral("GUT")}, {13, QStringLiteral("Gut")}, {84, QStringLiteral("0025.00")}});
    QString foreign = teacher({{9, QStringLiteral("FREM")}});
    // Index 2 for six characters is the school number, positions 3 to 8. The code and the rest of
    // the line are valid, so the number is the sole reason for the refusal.
    foreign.replace(2, 6, QStringLiteral("100003"));
    // One way of failing per case: below the least length of 104 (8 characters of type and school,
    // 4 of code and 4 of name make 16), a number with a letter, a date that does not exist, a
    // missing code, another school's number, and a line above the limit of 1000. Length is
    // reported for the line as a whole, the others with their field.
    const struct {
        const char* name;
        QString line;  // line 4 of the file
        QString refusal;
    } cases[] = {
        {"too few characters", QStringLiteral("61100002KUR Kurz"),
         QStringLiteral("Zeile 4, Satzart 61: die Zeile ist mit 16 Zeichen zu kurz, erwartet werden mindestens 104.")},
        {"a letter in a number", teacher({{9, QStringLiteral("ZAHL")}, {84, QStringLiteral("00x0.00")}}),
         QStringLiteral("Zeile 4, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl.")},
        {"the 31st of February", teacher({{9, QStringLiteral("TAG")}, {68, QStringLiteral("31021970")}}),
         QStringLiteral("Zeile 4, Satzart 61, Feld Geburtsdatum: „31.02.1970“ ist kein Tag.")},
        {"an empty key", teacher({{13, QStringLiteral("Ohne Kürzel")}}), QStringLiteral("Zeile 4, Satzart 61, Feld L61LEHK: fehlt.")},
        {"another school's number", foreign,
         QStringLiteral("Zeile 4, Satzart 61, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002).")},
        {"5,000 characters", teacher({{9, QStringLiteral("LANG")}}, 5000),
         QStringLiteral("Zeile 4, Satzart 61: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without stored teachers there is no delete question, so no answer is queued and exactly
        // one message, the closing notice, is expected.
        t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
        t.ui.messages.clear();
        ASSERT_EQ(import(platform::text::toCp1252(start + good + u"\r\n" + c.line + u"\r\n")),
                  imports::TeacherImportResult::Imported);
        EXPECT_EQ(teachers(), QStringList{QStringLiteral("GUT|Gut|25|0")});
        // Looked up under the foreign number, since teachers() asks only for this school and would
        // miss a row filed there.
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), QStringLiteral("100003")), 0);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].text, u"Aus der Datei '" + file + u"' wurden 2 Zeilen gelesen: 1 übernommen, 1 abgelehnt."
                                         u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n" + c.refusal);
        // Each reading empties the log first, so exactly one row is found per case. The line is
        // logged unshortened, with its trailing blanks and even at 5,000 characters.
        EXPECT_EQ(RowTexts(*t.app.db.AdminDb, QStringLiteral("SELECT Grund, satz FROM Protokoll"), {}),
                  QStringList{c.refusal + u'|' + c.line});
    }

    // A UTF-8 file is read as UTF-8: the teacher's name as written.
    t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
    t.ui.messages.clear();
    // These bytes have no byte-order mark, so the character set must be recognised from the
    // contents. Read as Windows-1252, the two bytes of "ü" would become two characters, spoiling
    // the name and moving the obligation one place out of its field.
    ASSERT_EQ(import(QString(start + teacher({{9, QStringLiteral("MUE")}, {13, QStringLiteral("Müller")}, {84, QStringLiteral("0020.00")}})
                             + u"\r\n")
                         .toUtf8()),
              imports::TeacherImportResult::Imported);
    EXPECT_EQ(teachers(), QStringList{QStringLiteral("MUE|Müller|20|0")});
}

// The file as a whole, in both shapes: UTF-8 with a byte-order mark is
// read as UTF-8; a binary file (other control characters), one in UTF-16
// and one holding bytes of code 0 are refused with a message that names the
// file (and the first byte of code 0 by its place); an empty file, or one
// of blank lines, is refused as empty. A refused file leaves the teachers
// as they were.
TEST_F(TeacherFileImportTest, AFileIsReadAsItsCharacterSetOrRefusedWhole)
{
    // Written out here because the case needs a name as well. Indexes 8, 12 and 83 are positions
    // 9, 13 and 84: code, surname and obligation. The umlaut in the surname is what tells the
    // character sets apart.
    QString teacher = QString(u"61" + kSchool).leftJustified(104, u' ');
    teacher.replace(8, 3, QStringLiteral("MUE")).replace(12, 6, QStringLiteral("Müller")).replace(83, 7, QStringLiteral("0020.00"));
    const QString recordFile = u"00100002160616V730\r\n6010000245\r\n" + teacher + u"\r\n";
    const QString list = QStringLiteral("LS100002MUE 20.00\r\nLS100002SCH 15.00\r\n");
    const QByteArray bom("\xEF\xBB\xBF");
    const QString binary = QStringLiteral("Die Datei '%1' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner "
                                          "Importdatei stehen. Es wurde nichts eingelesen.");
    // A character of code 0 is named by its place (%1, given first; %2 the
    // file).
    const QString nul = QStringLiteral("Die Datei '%2' enthält ein Zeichen mit dem Code 0 (%1). Ein solches Zeichen steht "
                                       "in keiner Importdatei. Es wurde nichts eingelesen.");
    const QString utf16 = QStringLiteral("Die Datei '%1' ist im Zeichensatz UTF-16 (Unicode) geschrieben. Bitte speichern "
                                         "Sie die Datei im Zeichensatz ANSI. Es wurde nichts eingelesen.");
    const QString empty = QStringLiteral("Die Datei '%1' ist leer. Es wurde nichts eingelesen.");
    // Byte strings with a zero inside need their length given, or they would end at the zero: 4
    // for the changed name, 38 for the list of two lines with 19 bytes each. Replacements keep the
    // length, so no field moves. The literal with \x90 is split because the "e" after it would be
    // read as a hex digit. The program file holds zeros too but is reported as binary, and the
    // UTF-16 list as UTF-16, although nearly every second byte is zero.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;     // "" none; %1 the file
        QStringList after;   // the teachers afterwards
    } cases[] = {
        {"a record file in UTF-8 with a byte-order mark", bom + recordFile.toUtf8(), {}, {QStringLiteral("MUE|Müller|20|0")}},
        {"a teacher list in UTF-8 with a byte-order mark", bom + list.toUtf8(), {},
         {QStringLiteral("MUE|Müller|20|0"), QStringLiteral("SCH|-|15|0")}},
        {"a record file with a byte of code 0", platform::text::toCp1252(recordFile).replace("ller", QByteArray("l\0er", 4)),
         nul.arg(QStringLiteral("Zeile 3, Satzart 61, Feld L61LNAM")), {}},
        {"a teacher list with a byte of code 0", QByteArray("LS100002MUE 20.00\r\nLS100002SCH 1\0.00\r\n", 38),
         nul.arg(QStringLiteral("Zeile 2, Satzart LS")), {}},
        {"a record file with a byte 1252 does not define", platform::text::toCp1252(recordFile).replace("ller", "l\x90" "er"),
         QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 144 (Zeile 3, Satzart 61, Feld L61LNAM). Ein "
                        "solches Zeichen kennt der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht; es stünde "
                        "als Steuerzeichen in den Daten. Es wurde nichts eingelesen."),
         {}},
        {"a teacher list with a byte 1252 does not define", QByteArray("LS100002MUE 20.00\r\nLS100002S\x81H 15.00\r\n"),
         QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 129 (Zeile 2, Satzart LS). Ein solches Zeichen "
                        "kennt der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht; es stünde als Steuerzeichen "
                        "in den Daten. Es wurde nichts eingelesen."),
         {}},
        {"a record file in 1252 behind a UTF-8 byte-order mark", bom + platform::text::toCp1252(recordFile),
         QStringLiteral("Die Datei '%1' beginnt mit der Kennung des Zeichensatzes UTF-8, enthält aber in Zeile 3 das Byte "
                        "mit dem Code 252 („ü“ im Zeichensatz ANSI), das in UTF-8 so nicht stehen kann. Bitte speichern "
                        "Sie die Datei im Zeichensatz ANSI. Es wurde nichts eingelesen."),
         {}},
        {"a program file", QByteArray("\x7f\x45\x4c\x46\x02\x01\x00\x00\xff\xfe", 10), binary, {}},
        {"a teacher list in UTF-16", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(list.utf16()), list.size() * 2),
         utf16, {}},
        {"an empty file", QByteArray(), empty, {}},
        {"a file of blank lines", QByteArray("\r\n  \r\n"), empty, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
        // The stored teacher has the code MUE, as the files do. Whether a record file replaces or
        // merges, the same single row results, so these cases do not depend on the answer to the
        // delete question.
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61PS) VALUES (801, ?, 'MUE', 'Müller', 10)"),
                 {kSchool});
        t.ui.messages.clear();
        const imports::TeacherImportResult result = import(c.bytes);
        // An empty list of teachers stands for a refused file, not for a school left without
        // teachers: the seeded row must then be found untouched, obligation 10 and the hours
        // taught still not computed.
        if (c.after.isEmpty()) {
            EXPECT_EQ(result, imports::TeacherImportResult::EndedEarly);
            EXPECT_EQ(teachers(), QStringList{QStringLiteral("MUE|Müller|10|-")});
        } else {
            EXPECT_EQ(result, imports::TeacherImportResult::Imported);
            EXPECT_EQ(teachers(), c.after);
        }
        if (c.message.isEmpty()) {
            // A file read ends with its closing notice, and only that.
            const QString last = t.ui.messages.isEmpty() ? QString() : t.ui.messages.last().text;
            EXPECT_TRUE(last.contains(u"übernommen, 0 abgelehnt.")) << last.toStdString();
        } else {
            // These expectations do not end the test, so the remaining cases still run; the text
            // is therefore read only if there is a message at all.
            EXPECT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.messages.isEmpty() ? QString() : t.ui.lastMessage().text, c.message.arg(file));
        }
        // The status line is back at its resting text after a completed reading and after a
        // refusal alike, so an early exit must restore it too.
        EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    }
}

// What will be refused is known before the delete question, and a file of
// which nothing would be taken asks nothing and deletes nothing; a file with
// a character of code 0 is refused whole, named by its line and field.
TEST_F(TeacherFileImportTest, NothingIsDeletedForLinesThatWillBeRefused)
{
    const QString start = QStringLiteral("00100002160616V730\r\n6010000245\r\n");
    const QString broken = TeacherLine(QStringLiteral("NEU"), QStringLiteral("00x0.00"));
    const QString refusal = QStringLiteral("Zeile 3, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl.");
    const QString question = QStringLiteral("Sollen bereits vorhandene LID-Daten gelöscht werden?");
    // Puts the school back to its one teacher ALT and forgets earlier messages. It does not touch
    // queued answers, which is why the leftover Yes is drained separately before the next use.
    const auto seed = [this] {
        t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61PS) VALUES (801, ?, 'ALT', 'Alt', 10)"), {kSchool});
        t.ui.messages.clear();
    };
    // Collects the message texts so that number, order and wording are compared in one step.
    const auto texts = [this] {
        QStringList shown;
        for (const auto& m : t.ui.messages)
            shown.append(m.text);
        return shown;
    };

    // Only a broken teacher: no question though Ja waits, the teachers stay.
    seed();
    // A waiting Yes would delete ALT if the question came up; the single message and the unchanged
    // teacher show that it did not.
    t.ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(import(platform::text::toCp1252(start + broken + u"\r\n")), imports::TeacherImportResult::EndedEarly);
    EXPECT_EQ(texts(), QStringList{u"Aus der Datei '" + file + u"' wurde 1 Zeile gelesen: 0 übernommen, 1 abgelehnt."
                                   u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n" + refusal});
    EXPECT_EQ(teachers(), QStringList{QStringLiteral("ALT|Alt|10|-")});
    EXPECT_EQ(RowTexts(*t.app.db.AdminDb, QStringLiteral("SELECT Grund, satz FROM Protokoll"), {}), QStringList{refusal + u'|' + broken});
    while (t.ui.pendingAnswers() > 0)
        t.ui.show({});

    // A good and a broken teacher: the refusal first, then the question;
    // Ja replaces the teachers by the good one.
    seed();
    // Answers are used in the order the messages appear: Ok for the list of lines that will be
    // refused, then Yes for the question. In the other order the question would receive Ok.
    t.ui.queueAnswer(Answer::Ok);
    t.ui.queueAnswer(Answer::Yes);
    const QString good = TeacherLine(QStringLiteral("GUT"), QStringLiteral("0025.00"));
    EXPECT_EQ(import(platform::text::toCp1252(start + broken + u"\r\n" + good + u"\r\n")), imports::TeacherImportResult::Imported);
    const QStringList shown = texts();
    // Refusals, question, closing notice. The assert protects the indexed reads that follow.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], u"Aus der Datei '" + file + u"' werden diese Zeilen nicht übernommen:\r\n" + refusal);
    EXPECT_EQ(shown[1], question);
    // ALT is gone by the Yes, the broken NEU was not stored, and GUT has an empty name because its
    // line leaves that field blank.
    EXPECT_EQ(teachers(), QStringList{QStringLiteral("GUT||25|0")});

    // Characters of code 0 in two teachers' names: the file is refused.
    seed();
    QByteArray withNul = platform::text::toCp1252(start + good + u"\r\n" + TeacherLine(QStringLiteral("ZWEI"), QStringLiteral("0020.00")) + u"\r\n");
    // In Windows-1252 a character is one byte, so text positions can be used on the bytes. The
    // name begins at index 12 of the line, which makes index 14 its third character; overwriting a
    // blank there leaves the length alone. The second zero goes into the following line, to check
    // that the message names the first place and merely counts further lines.
    withNul[withNul.indexOf("61100002GUT") + 14] = '\0';
    withNul[withNul.indexOf("61100002ZWEI") + 20] = '\0';
    EXPECT_EQ(import(withNul), imports::TeacherImportResult::EndedEarly);
    EXPECT_EQ(texts(), QStringList{u"Die Datei '" + file + u"' enthält ein Zeichen mit dem Code 0 (Zeile 3, Satzart 61, Feld "
                                   u"L61LNAM) und 1 weitere Zeile mit einem solchen Zeichen. Ein solches Zeichen steht in "
                                   u"keiner Importdatei. Es wurde nichts eingelesen."});
    EXPECT_EQ(teachers(), QStringList{QStringLiteral("ALT|Alt|10|-")});
}

// A file whose every teacher's own line is refused, its further lines of a
// teacher the school has kept, replaces no teacher, with or without teachers
// at the school: no question though Ja waits, the school's teachers and the
// import log of their data stay, and the further line joins its teacher (a
// school without it refuses the line).
TEST_F(TeacherFileImportTest, RefusedTeachersBesideGoodFurtherLinesReplaceNoTeacher)
{
    const QString start = QStringLiteral("00100002160616V730\r\n6010000245\r\n");
    const QString broken = TeacherLine(QStringLiteral("NEU"), QStringLiteral("00x0.00"));
    // A further line in a record file: 65, school 100002, the code padded to four characters,
    // 0002.00 as seven characters of hours, then 12. It is stored as 2 hours for ALT.
    const QString activity = QStringLiteral("65100002ALT 0002.0012 ");
    const QString refusal = QStringLiteral("Zeile 3, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl.");
    // The two cases differ only in whether ALT exists. Both return Imported, even the one where 0
    // lines are taken, unlike a file holding nothing but a broken teacher, which ends early.
    const struct {
        const char* name;
        bool teacher;        // the school has its teacher ALT
        QStringList teachers;
        // The school's rows of record 65: none where the further line has
        // no teacher to join, which refuses it.
        QStringList activities;
        const char* counts;
    } cases[] = {
        {"a school with its teacher", true, {QStringLiteral("ALT|Alt|10|0")}, {QStringLiteral("ALT|2")},
         "wurden 2 Zeilen gelesen: 1 übernommen, 1 abgelehnt."},
        {"a school without teachers", false, {}, {}, "wurden 2 Zeilen gelesen: 0 übernommen, 2 abgelehnt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Satz20", "Satz61", "Satz65"})
            t.survey(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {kSchool});
        if (c.teacher)
            t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61PS) VALUES (801, ?, 'ALT', 'Alt', 10)"),
                     {kSchool});
        // A stored LID row is what a replacement would remove, so its survival shows that the
        // teachers' data were not cleared, also at the school that has no teachers.
        t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS) VALUES (?, 'LID', 'Plan')"), {kSchool});
        t.ui.messages.clear();
        t.ui.queueAnswer(Answer::Yes);
        EXPECT_EQ(import(platform::text::toCp1252(start + broken + u"\r\n" + activity + u"\r\n")),
                  imports::TeacherImportResult::Imported);
        ASSERT_EQ(t.ui.messages.size(), 1);
        // The counts and the first refusal are looked for inside the notice rather than comparing
        // it whole, as the second case has one more refused line to name.
        EXPECT_TRUE(t.ui.messages[0].text.contains(QString::fromUtf8(c.counts))) << t.ui.messages[0].text.toStdString();
        EXPECT_TRUE(t.ui.messages[0].text.contains(refusal)) << t.ui.messages[0].text.toStdString();
        EXPECT_EQ(teachers(), c.teachers);
        EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT L65LEHK, L65ES FROM Satz65 WHERE zSNR = ?"), {kSchool}),
                  c.activities);
        EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT I20SVS FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'LID'"),
                           {kSchool}),
                  QStringList{QStringLiteral("Plan")});
        while (t.ui.pendingAnswers() > 0)
            t.ui.show({});
    }
}

// A teacher's line refused takes its further lines with it: none of them
// is stored without its teacher, each names the teacher's line, and the
// notice counts every line once. A further line of a teacher the file
// brings in another line of the same code stays.
TEST_F(TeacherFileImportTest, TheFurtherLinesOfARefusedTeacherAreRefusedWithIt)
{
    // In the first file five lines follow the head: GUT and its 62 line are taken, while ZAHL and
    // its two further lines are refused, giving 2 and 3. One of these writes the code as "zahl",
    // so codes are matched without regard to case. In the last file ZAHL appears twice; the second
    // line is good, so the 62 line has a teacher and stays.
    const struct {
        const char* name;
        QStringList lines;  // from line 1
        QStringList refusals;
        const char* counts;
        QStringList kept;  // the school's further rows: code and table
    } cases[] = {
        {"a record file",
         {QStringLiteral("00100002160616V730"), QStringLiteral("6010000245"), TeacherLine(QStringLiteral("GUT"), QStringLiteral("0025.00")),
          TeacherLine(QStringLiteral("ZAHL"), QStringLiteral("00x0.00")), QStringLiteral("62100002GUT 31"),
          QStringLiteral("62100002ZAHL31"), QStringLiteral("65100002zahl0002.0012 ")},
         {QStringLiteral("Zeile 4, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl."),
          QStringLiteral("Zeile 6, Satzart 62, Feld L62LEHK: gehört zur Lehrkraft „ZAHL“ aus Zeile 4 und wird mit ihr nicht "
                         "übernommen."),
          QStringLiteral("Zeile 7, Satzart 65, Feld L65LEHK: gehört zur Lehrkraft „ZAHL“ aus Zeile 4 und wird mit ihr nicht "
                         "übernommen.")},
         "wurden 5 Zeilen gelesen: 2 übernommen, 3 abgelehnt.",
         {QStringLiteral("GUT|62")}},
        {"a teacher list",
         {QStringLiteral("LS100002GUT 25.50"), QStringLiteral("LS100002ZAHL2x.50"), QStringLiteral("65100002GUT 02.0012 "),
          QStringLiteral("65100002ZAHL02.0012 ")},
         {QStringLiteral("Zeile 2, Satzart LS, Feld L61PS: „2x.50“ ist keine Zahl."),
          QStringLiteral("Zeile 4, Satzart 65, Feld L65LEHK: gehört zur Lehrkraft „ZAHL“ aus Zeile 2 und wird mit ihr nicht "
                         "übernommen.")},
         "wurden 4 Zeilen gelesen: 2 übernommen, 2 abgelehnt.",
         {QStringLiteral("GUT|65")}},
        {"a record file with the code twice, once refused",
         {QStringLiteral("00100002160616V730"), QStringLiteral("6010000245"), TeacherLine(QStringLiteral("ZAHL"), QStringLiteral("00x0.00")),
          TeacherLine(QStringLiteral("ZAHL"), QStringLiteral("0025.00")), QStringLiteral("62100002ZAHL31")},
         {QStringLiteral("Zeile 3, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl.")},
         "wurden 3 Zeilen gelesen: 2 übernommen, 1 abgelehnt.",
         {QStringLiteral("ZAHL|62")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Satz61", "Satz62", "Satz65"})
            t.survey(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {kSchool});
        t.admin(QStringLiteral("DELETE FROM Protokoll"));
        t.ui.messages.clear();
        ASSERT_EQ(import(platform::text::toCp1252(c.lines.join(QStringLiteral("\r\n")) + u"\r\n")),
                  imports::TeacherImportResult::Imported);
        // One list over both tables, each row marked with its record type. The school number is
        // bound twice because each half of the union has its own placeholder.
        EXPECT_EQ(RowTexts(*t.app.db.SurveyDb,
                           QStringLiteral("SELECT L62LEHK & '|62' FROM Satz62 WHERE zSNR = ? UNION ALL "
                                          "SELECT L65LEHK & '|65' FROM Satz65 WHERE zSNR = ?"),
                           {kSchool, kSchool}),
                  c.kept);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        const QString notice = t.ui.messages.last().text;
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.counts))) << notice.toStdString();
        // Checking the end of the text fixes the full list of refusals and its order by line: one
        // missing, added or moved fails.
        EXPECT_TRUE(notice.endsWith(u"Abgelehnte Zeilen (nicht übernommen):\r\n" + c.refusals.join(QStringLiteral("\r\n"))))
            << notice.toStdString();
        // Every refusal, including those caused by another line, leaves one row in the log, so log
        // and notice agree.
        EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM Protokoll")), c.refusals.size());
    }
}

// A further line belongs to a teacher the reading keeps: one whose teacher
// neither the file brings nor the school keeps (Ja took the school's
// teachers before the file's came in) is refused and named by its line and
// field, logged, and never stored as a row of no teacher; a further line of
// a teacher that is kept joins it.
TEST_F(TeacherFileImportTest, AFurtherLineWithoutItsTeacherIsRefused)
{
    const QString start = QStringLiteral("00100002160616V730\r\n6010000245\r\n");
    const QString good = TeacherLine(QStringLiteral("GUT"), QStringLiteral("0025.00"));
    // The four cases vary who could own the further line: nobody, a teacher deleted by Yes, the
    // same teacher kept by No, and, for a list, one kept without being asked. The second and third
    // import the same bytes, so the answer alone decides whether ALT's line is refused or taken.
    const struct {
        const char* name;
        bool schoolHasAlt;  // the school's teacher ALT before
        Answer answer;
        QString file;
        QStringList further;   // each further row: code, record type, its teacher's code
        QString notice;        // the closing notice after "wurden "
    } cases[] = {
        {"a record file: a teacher the file does not bring", false, Answer::Yes,
         start + good + u"\r\n62100002GUT 31\r\n62100002ZZZ 31\r\n",
         {QStringLiteral("GUT|62|GUT")},
         QStringLiteral("3 Zeilen gelesen: 2 übernommen, 1 abgelehnt.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"
                        "Zeile 5, Satzart 62, Feld L62LEHK: keine Lehrkraft mit dem Kürzel „ZZZ“.")},
        {"a record file: the school's teacher, gone by Ja", true, Answer::Yes,
         start + good + u"\r\n65100002ALT 0002.0012 \r\n67100002GUT 0001.00370\r\n",
         {QStringLiteral("GUT|67|GUT")},
         QStringLiteral("3 Zeilen gelesen: 2 übernommen, 1 abgelehnt.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"
                        "Zeile 4, Satzart 65, Feld L65LEHK: keine Lehrkraft mit dem Kürzel „ALT“.")},
        {"a record file: the school's teacher, kept by Nein", true, Answer::No,
         start + good + u"\r\n65100002ALT 0002.0012 \r\n67100002GUT 0001.00370\r\n",
         {QStringLiteral("ALT|65|ALT"), QStringLiteral("GUT|67|GUT")},
         QStringLiteral("3 Zeilen gelesen: 3 übernommen, 0 abgelehnt.")},
        {"a teacher list: a teacher neither the list nor the school has", true, Answer::Yes,
         QStringLiteral("LS100002GUT 25.00\r\n65100002ALT 02.0012 \r\n68100002ZZZ 0103.00\r\n"),
         {QStringLiteral("ALT|65|ALT")},
         QStringLiteral("3 Zeilen gelesen: 2 übernommen, 1 abgelehnt.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"
                        "Zeile 3, Satzart 68, Feld L68LEHK: keine Lehrkraft mit dem Kürzel „ZZZ“.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Satz61", "Satz62", "Satz65", "Satz67", "Satz68"})
            t.survey(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {kSchool});
        if (c.schoolHasAlt)
            t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (801, ?, 'ALT', 10)"), {kSchool});
        t.admin(QStringLiteral("DELETE FROM Protokoll"));
        t.ui.messages.clear();
        // Queued in every case although only a record file at a school with teachers asks; what is
        // left over is drained at the end of the round.
        t.ui.queueAnswer(c.answer);
        ASSERT_EQ(import(platform::text::toCp1252(c.file)), imports::TeacherImportResult::Imported);
        QStringList further;
        // The record type is filled in at every %1 of the query, giving L62LEHK, Satz62 and so on.
        // The row is joined to its teacher through the stored ID, not through the code:
        // "GUT|62|GUT" proves a working link, and the left join keeps a row without a teacher
        // visible so that it would fail the comparison.
        for (const char* type : {"62", "65", "67", "68"})
            further += RowTexts(*t.app.db.SurveyDb,
                                QStringLiteral("SELECT d.L%1LEHK & '|%1|' & l.L61LEHK FROM Satz%1 AS d LEFT JOIN Satz61 AS l "
                                               "ON d.L%1Satz61ID = l.L61SatzID WHERE d.zSNR = ?")
                                    .arg(QLatin1String(type)),
                                {kSchool});
        EXPECT_EQ(further, c.further);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        EXPECT_EQ(t.ui.messages.last().text, u"Aus der Datei '" + file + u"' wurden " + c.notice);
        // Each case refuses at most one line, so the log must hold 1 row, or none where the notice
        // reports 0 refused.
        EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM Protokoll")), c.notice.contains(u"0 abgelehnt") ? 0 : 1);
        while (t.ui.pendingAnswers() > 0)
            t.ui.show({});
    }
}

// A teacher-list line ends after the obligation (17 characters), after the
// five-character field (22) or after the software (62). A line of another
// length is refused and named, and the obligation stored stays: a line of
// the code alone would have emptied it.
TEST_F(TeacherFileImportTest, ATeacherListLineOfAnotherLengthIsRefused)
{
    // The three accepted lengths stand among their neighbours (16 and 18, 23, 63), so a limit off
    // by one is caught; 12 is the line that ends after the code. The ascending order also matters
    // below: the codes L12 to L63 sort the same way, as teachers() returns them.
    const QList<int> lengths{12, 16, 17, 18, 22, 23, 62, 63};
    QStringList lines;
    QStringList refusals;
    QStringList expected;
    for (const int length : lengths) {
        const QString code = u'L' + QString::number(length);
        // Each length has its own teacher with a stored obligation of 25.5. A refused line must
        // leave that value, a taken one turns it into 10, so one look at the table tells which
        // happened.
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (?, ?, ?, 25.5)"),
                 {900 + length, kSchool, code});
        // Code, obligation 10.00, then the marker and the software where
        // the line reaches them.
        QString line = QString(u"LS" + kSchool + code.leftJustified(4, u' ') + u"10.00     Plan (Beispiel)     3.1")
                           .leftJustified(std::max(length, 62), u' ')
                           .left(length);
        lines.append(line);
        // 17 is 8 characters of type and school, 4 of code and 5 of obligation; 5 more make 22;
        // two software fields of 20 each make 62.
        const bool taken = length == 17 || length == 22 || length == 62;
        // The last column is 0 for refused lines too: the hours taught are recomputed for all of
        // the school's teachers, not just for those the file changed.
        expected.append(code + u"|-|" + (taken ? u"10" : u"25.5") + u"|0");
        if (!taken)
            refusals.append(QStringLiteral("Zeile %1, Satzart LS: die Zeile ist %2 Zeichen lang, erwartet werden 17, 22 oder 62.")
                                .arg(lines.size())
                                .arg(length));
    }
    // Makes sure the building above cuts where intended: the shortest line ends with the blank
    // after its three-letter code. A mistake there would make the refusals below meaningless.
    ASSERT_EQ(lines.first(), QStringLiteral("LS100002L12 "));
    ASSERT_EQ(import(platform::text::toCp1252(lines.join(QStringLiteral("\r\n")) + u"\r\n")),
              imports::TeacherImportResult::Imported);
    EXPECT_EQ(teachers(), expected);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, u"Aus der Datei '" + file + u"' wurden 8 Zeilen gelesen: 3 übernommen, 5 abgelehnt."
                                     u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n" + refusals.join(QStringLiteral("\r\n")));
    // The row from SetUp is left out of the count, so 5 means five rows logged by this reading.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM Protokoll WHERE satz <> 'alt'")), 5);
}

// A teacher list updates and adds without ever asking or deleting: ABE stays as stored, MUE gets a
// new obligation but keeps the name the list does not carry, and SCH is added with no name at all.
TEST_F(TeacherFileImportTest, TeacherListKeepsTheModelAndMergesRecords65To68)
{
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61PS) VALUES (801, ?, 'ABE', 'Abel', 20)"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61PS) VALUES (802, ?, 'MUE', 'Müller', 10)"), {kSchool});
    // A line of another school is rejected.
    const QByteArray list = SampleImportFile(QStringLiteral("lehrer_liste.txt")) + "LS100003ZZZ 10.00\r\n";
    ASSERT_EQ(import(list), imports::TeacherImportResult::Imported);
    // No question, no model switch: the closing notice names the other
    // school's line.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.endsWith(u"Abgelehnte Zeilen (nicht übernommen):\r\nZeile "
                                               + QString::number(SampleImportFile(QStringLiteral("lehrer_liste.txt")).count('\n') + 1)
                                               + u", Satzart LS, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der "
                                                 u"Schule (100002)."))
        << t.ui.messages[0].text.toStdString();
    const imports::ImportContext& context = imports::ImportContextOf(t.app);
    EXPECT_TRUE(context.RecordFile.ReadingTeacherFile);
    EXPECT_EQ(context.RecordFile.FileHourFieldWidth, 5);
    // A list states no minutes per unit, and the scan of its shape alone yields 0; the value found
    // here is the 45 of the school, by which the list's hours are read.
    EXPECT_EQ(context.RecordFile.FileMinutesPerUnit, 45);
    EXPECT_EQ(teachers(), (QStringList{QStringLiteral("ABE|Abel|20|0"), QStringLiteral("MUE|Müller|25.5|0"), QStringLiteral("SCH|-|20|0")}));
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT L65LEHK, L65ES, L65EG FROM Satz65 WHERE zSNR = ?"), {kSchool}),
              QStringList{QStringLiteral("MUE|2|12")});
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT L68LEHK, L68STUFE, L68ESTD FROM Satz68 WHERE zSNR = ?"), {kSchool}),
              QStringList{QStringLiteral("SCH|01|3")});
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"), {kSchool}).toString(), QStringLiteral("45"));
    // The rejected line of this reading, and nothing of the last one.
    EXPECT_EQ(RowTexts(*t.app.db.AdminDb, QStringLiteral("SELECT satz FROM Protokoll"), {}), QStringList{QStringLiteral("LS100003ZZZ 10.00")});
}

// The first line decides whether a file is read at all. A foreign kind of file, or a 00 head
// without digits in its school number, ends the import silently, while another school's number in
// digits ends it with a message. The same foreign number in a later line merely gets that line
// refused.
TEST_F(TeacherFileImportTest, WrongFirstLinesReadNothing)
{
    // Seeded once for all cases: each must leave this teacher as it is, so no case needs to
    // restore it.
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (801, ?, 'SCH', 10)"), {kSchool});
    // The message (%1 the file) and its title; none: nothing is said.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
        const char* title;
    } cases[] = {
        {"a file of another kind", "Nr;Klasse;Geschlecht\r\n1;5a;3\r\n", "", ""},
        {"a record file's head with letters in characters 3 to 8",
         SampleImportFile(QStringLiteral("lehrer.txt")).replace("00100002", "00abcdef"), "", ""},
        // A teacher list's first line is one of its lines, refused as any.
        {"a teacher list with letters in characters 3 to 8", "LSabcdefMUE 25.50\r\n",
         "Aus der Datei '%1' wurde 1 Zeile gelesen: 0 übernommen, 1 abgelehnt.\r\n\r\nAbgelehnte Zeilen (nicht "
         "übernommen):\r\nZeile 1, Satzart LS, Feld Schulnummer: die Schulnummer „abcdef“ ist nicht die der Schule (100002).",
         "Lehrerdaten"},
        {"another school", SampleImportFile(QStringLiteral("lehrer.txt")).replace("100002", "100003"),
         "Andere Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!", "Achtung"},
        {"a teacher list of another school", "LS100003SCH 25.50\r\n",
         "Andere Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!", "Achtung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        EXPECT_EQ(import(c.bytes), imports::TeacherImportResult::EndedEarly);
        // Tests for an empty text by its first character; such a case expects no message whatever.
        if (*c.message) {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.lastMessage().text, QString::fromUtf8(c.message).arg(file));
            EXPECT_EQ(t.ui.lastMessage().title, QString::fromUtf8(c.title));
        } else {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        }
        EXPECT_EQ(teachers(), QStringList{QStringLiteral("SCH|-|10|-")});
        EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    }
    // Checked after the loop, as the calls add up over the cases: none of these files got as far
    // as refreshing a window.
    EXPECT_TRUE(windows.calls.isEmpty());
}

// Teacher rows written as a record file by the record writer come back
// through the import as they were.
TEST_F(TeacherFileImportTest, AFileOfTheRecordWriterComesBack)
{
    // One teacher with one row in each of the records 62 to 67, all tied to it by ID 1. Every
    // record type the loop below writes therefore yields exactly one line.
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, "
                            "L61RV, L61BA, L61AND, L61PS) VALUES (1, ?, 'AB', 'Abel', 'Eva', '03', '12', '1970', 'W', 'D', 'B', '01', 'A', 25.5)"),
             {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz62 (L62Satz61ID, zSNR, L62LEHK, L62LA) VALUES (1, ?, 'AB', '31')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz63 (L63Satz61ID, zSNR, L63LEHK, L63FR, L63FRQ) VALUES (1, ?, 'AB', '1A', '1')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz64 (L64Satz61ID, zSNR, L64LEHK, L64LB, L64LBQ) VALUES (1, ?, 'AB', 'MA', '2')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz65 (L65Satz61ID, zSNR, L65LEHK, L65ES, L65EG) VALUES (1, ?, 'AB', 2, '12')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz66 (L66Satz61ID, zSNR, L66LEHK, L66VSTD, L66VG) VALUES (1, ?, 'AB', 1.5, '123')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz67 (L67Satz61ID, zSNR, L67LEHK, L67WSTD, L67WG) VALUES (1, ?, 'AB', 1, '370')"), {kSchool});
    // The queries name only columns that travel in the file. IDs are left out, since an imported
    // row may be given a new one, and so are the hours taught, which the import computes itself.
    const QStringList queries{
        QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, L61AND, L61PS FROM Satz61 WHERE zSNR = ?"),
        QStringLiteral("SELECT L62LEHK, L62LA FROM Satz62 WHERE zSNR = ?"),
        QStringLiteral("SELECT L63LEHK, L63FR, L63FRQ FROM Satz63 WHERE zSNR = ?"),
        QStringLiteral("SELECT L64LEHK, L64LB, L64LBQ FROM Satz64 WHERE zSNR = ?"),
        QStringLiteral("SELECT L65LEHK, L65ES, L65EG FROM Satz65 WHERE zSNR = ?"),
        QStringLiteral("SELECT L66LEHK, L66VSTD, L66VG FROM Satz66 WHERE zSNR = ?"),
        QStringLiteral("SELECT L67LEHK, L67WSTD, L67WG FROM Satz67 WHERE zSNR = ?"),
    };
    QStringList before;
    for (const QString& q : queries)
        before += RowTexts(*t.app.db.SurveyDb, q, {kSchool});

    testing_support::FakeRecordFileMenus menus;
    transfer::RecordFileRun run(t.app, menus);
    run.RecordFilePath = t.path(QStringLiteral("written.txt"));
    // The types are written in ascending order into one file, so the teacher's 61 line precedes
    // its further lines.
    for (const char* type : {"61", "62", "63", "64", "65", "66", "67"}) {
        const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QLatin1String(type));
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(transfer::WriteRecords(run, *writer)) << type;
    }
    const QByteArray written = t.readFile(run.RecordFilePath);
    // Seven lines for seven types show that each writer adds to the file instead of starting it
    // anew.
    ASSERT_EQ(platform::text::splitLines(written).size(), 7);

    // Yes has the stored teachers replaced, so the rows compared afterwards come from the file. An
    // old row left beside its new copy would appear twice and fail the comparison.
    t.ui.queueAnswer(Answer::Yes);
    // The writers produce the record lines alone, so the 00 and 60 heads are put in front; without
    // a 60 line the file would not be taken for a record file. The 45 matches the school's model,
    // so no value is converted on the way.
    ASSERT_EQ(import("00100002160616V730\r\n6010000245\r\n" + written), imports::TeacherImportResult::Imported);
    QStringList after;
    for (const QString& q : queries)
        after += RowTexts(*t.app.db.SurveyDb, q, {kSchool});
    EXPECT_EQ(after, before);
    // An empty log means that no written line was refused, and that the row from SetUp was cleared
    // as well.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM Protokoll")), 0);
}

}  // namespace
