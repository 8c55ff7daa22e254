/*
 * Runs the record writers against a test database and checks the files they leave, along with the
 * messages, the status line and the control file. A successful run writes the header, then the
 * record types in their order, and ends with a control file holding the number of lines.
 * Department and school-authority files take their path from a queued answer to the save dialog,
 * so that answer has to be queued before the run. The later tests break a table, a column, the row
 * reads or the disk and check whether the unfinished file is removed or stays. The mode flags and
 * the school context live in the shared app object, so tests with several rounds set them anew.
 */
#include "RecordFileFixture.h"

#include "core/setup/UserSettings.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/files/Files.h"
#include "support/DatabaseFaults.h"
#include "support/FileRights.h"
#include "support/GoldenFiles.h"
#include "transfer/RecordFile.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using testing_support::ExpectGoldenFile;
using testing_support::RecordFileTest;
using namespace transfer;

namespace {

// The first two characters of a line are its record type, so the joined list shows both the order
// of the records and how many there are of each.
QStringList recordTypesOf(const QByteArray& bytes)
{
    QStringList types;
    for (const QByteArray& line : platform::text::splitLines(bytes))
        types.append(QString::fromLatin1(line.left(2)));
    return types;
}

TEST_F(RecordFileTest, HeaderRecordOfEachFile)
{
    t.logIn(QStringLiteral("123456"));
    t.app.school.SchoolForm = QStringLiteral("GY");
    const QString header = BuildRecord00Line(t.app);
    // After V10 come day, month and year and then the time: 12 December 2026, 15:57 gives 121226
    // and 1557. The school form fills two places, and nine blanks follow it here.
    EXPECT_EQ(header, QStringLiteral("00123456160616V730V101212261557GY         KVQPC V8.21.1"));
    EXPECT_EQ(header.size(), 55);

    t.app.SchoolAuthorityExport = true;
    t.app.school.SchoolForm = QStringLiteral("G ");
    t.app.version = {10, 2, 17};
    t.app.now = [] { return QDateTime(QDate(2024, 1, 5), QTime(8, 4)); };
    // With the school-authority export on, "2023 2024" stands in the nine places that were blank
    // above. The version ends the line without padding, so this header is one character longer
    // than the 55 of the first.
    EXPECT_EQ(BuildRecord00Line(t.app), QStringLiteral("00123456160616V730V100501240804G 2023 2024KVQPC V10.2.17"));
}

TEST_F(RecordFileTest, EveryLayoutFillsItsLineWithoutGaps)
{
    for (const char* type : {"01", "02", "03", "04", "05", "20", "42", "43"}) {
        const RecordWriterDef* writer = FindRecordWriter(QLatin1String(type));
        // The pointer is read in the next lines, so a missing writer has to end the test here and
        // not merely be noted.
        ASSERT_NE(writer, nullptr) << type;
        EXPECT_EQ(writer->layout->recordType(), QLatin1String(type));
        EXPECT_EQ(writer->layout->gaps(), QString());
    }
    // The lengths are written out here so that a layout changed consistently in itself, with no
    // gap, still fails when its line grows or shrinks.
    const std::pair<const char*, int> lengths[] = {{"01", 511}, {"02", 130}, {"03", 270}, {"04", 13},
                                                   {"05", 168}, {"20", 64},  {"42", 136}, {"43", 24}};
    for (const auto& [type, length] : lengths)
        EXPECT_EQ(FindRecordWriter(QLatin1String(type))->layout->lineLength(), length) << type;
}

// A writer finds the column of each layout field once for its rows: the
// fields are filled from the columns they name whatever order and letter
// case the selection gives them, and a column the selection lacks fails by
// its name, as the writer's policy says.
TEST_F(RecordFileTest, LayoutFieldsReadTheColumnsTheyNameWhateverTheSelectionsOrder)
{
    asGymnasium(QStringLiteral("100002"));
    const QVariantList school{QStringLiteral("100002")};
    for (const char* statement : {
             "INSERT INTO Satz05 (zSNR, N05ANAME, N05ATNR, N05AEMAIL) VALUES (?, 'Anna', '0211', 'a@x.example')",
             "INSERT INTO Satz05 (zSNR, N05ANAME, N05ATNR, N05AEMAIL) VALUES (?, 'Bernd', '0221', NULL)",
         })
        ASSERT_TRUE(t.app.db.SurveyDb->execute(QString::fromLatin1(statement), school).ok());
    // Static, because each writer definition keeps the address of the layout, and because the
    // lambda below can then name it without a capture. The widths 2, 6, 8 and 6 fill the 22
    // places. One source is in small letters to show that case does not matter.
    static const RecordLayout layout(QStringLiteral("05"), 22,
                                     {{.position = 1, .width = 2, .source = u"", .rule = FieldRule::Constant,
                                       .reset = u"05"},
                                      {.position = 3, .width = 6, .source = u"n05atnr"},
                                      {.position = 9, .width = 8, .source = u"N05ANAME", .rule = FieldRule::UpperText},
                                      {.position = 17, .width = 6, .source = u"N05AEMAIL", .reset = u"-"}});
    const auto writerWith = [](const char16_t* selection, FailurePolicy policy) {
        return RecordWriterDef{.layout = &layout,
                               .selection = selection,
                               .errorText = u"Fehler beim Schreiben: ",
                               .policy = policy};
    };
    // The writer's own error text comes first, then the description of the error, with the name of
    // the missing column at its end.
    const QString missing =
        QStringLiteral("Fehler beim Schreiben: Element in dieser Auflistung nicht gefunden. N05AEMAIL");
    struct Case {
        const char* name;
        const char16_t* selection;
        FailurePolicy policy;
        bool result;
        QStringList lines;
        QStringList messages;
    };
    const Case cases[] = {
        {"every column, in another order than the layout's",
         u"SELECT N05AEMAIL, N05ANAME, zSNR, N05ATNR FROM Satz05 WHERE zSNR = ? ORDER BY N05ANAME",
         FailurePolicy::StopAtFirstError, true,
         {QStringLiteral("050211  ANNA    a@x.ex"), QStringLiteral("050221  BERND   -     ")}, {}},
        {"a column lacking, passed over", u"SELECT N05ATNR, N05ANAME FROM Satz05 WHERE zSNR = ? ORDER BY N05ANAME",
         FailurePolicy::SkipFailingFields, true,
         {QStringLiteral("050211  ANNA    -     "), QStringLiteral("050221  BERND   -     ")}, {}},
        {"a column lacking, ending the writer", u"SELECT N05ATNR, N05ANAME FROM Satz05 WHERE zSNR = ? ORDER BY N05ANAME",
         FailurePolicy::StopAtFirstError, false, {}, {missing}},
        {"a column lacking, shown for each row",
         u"SELECT N05ATNR, N05ANAME FROM Satz05 WHERE zSNR = ? ORDER BY N05ANAME", FailurePolicy::ReportEachStep,
         true, {QStringLiteral("050211  ANNA    -     "), QStringLiteral("050221  BERND   -     ")},
         {missing, missing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        const RecordWriterDef writer = writerWith(c.selection, c.policy);
        // Starts as the opposite of what is expected, so a result that writeOne never sets fails
        // the check.
        bool result = !c.result;
        EXPECT_EQ(writeOne(writer, &result), c.lines);
        EXPECT_EQ(result, c.result);
        QStringList shown;
        for (const auto& message : t.ui.messages)
            shown.append(message.text);
        EXPECT_EQ(shown, c.messages);
    }
}

// The record types each kind of file holds, whether or not their writer
// finds rows.
TEST_F(RecordFileTest, RecordOrderOfSchoolKindModeAndOptions)
{
    // The full order of an open school. The cases below derive theirs from it by taking out or
    // adding types, each on a copy, because remove and replace change the string they are called
    // on.
    const QString full0 = QStringLiteral("01 02 03 04 05 20 42 43 51 54 61 62 63 64 65 66 67 68 71 81 82 83 84 85 86 "
                                         "87 88 89 90 93 96 97 98");
    const struct {
        const char* name;
        const char* form;
        bool closing;
        bool authority;
        bool privateSchool;
        bool adultEducation;
        bool residence;
        bool ageStructure;
        QString expected;
    } cases[] = {
        {"GY delivery", "GY", false, false, false, false, false, false, full0},
        {"G school: no leavers", "G ", false, false, false, false, false, false,
         QString(full0).remove(QStringLiteral("51 54 "))},
        {"public school-authority file: no 05, no teachers", "GY", false, true, false, false, false, false,
         QString(full0).remove(QStringLiteral("05 ")).remove(QStringLiteral("61 62 63 64 65 66 67 68 "))},
        {"private school-authority file: teachers, no 05", "GY", false, true, true, false, false, false,
         QString(full0).remove(QStringLiteral("05 "))},
        {"WB: no support groups", "WB", false, false, false, true, false, false,
         QString(full0).remove(QStringLiteral("90 "))},
        {"both sheets", "GY", false, false, false, false, true, true,
         QString(full0).replace(QStringLiteral("93 "), QStringLiteral("93 94 95 "))},
        {"residence sheet only", "BK", false, false, false, false, true, false,
         QString(full0).replace(QStringLiteral("93 "), QStringLiteral("93 94 "))},
        {"closing GY", "GY", true, false, false, false, true, true, QStringLiteral("01 03 04 05 20 51 54 93")},
        {"closing G", "G ", true, true, false, false, false, false, QStringLiteral("01 03 04 05 20 93")},
    };
    // Every setting the table varies is assigned in each round, so that no case inherits one from
    // the case before.
    for (const auto& c : cases) {
        t.app.school.SchoolForm = QLatin1String(c.form);
        t.app.school.SchoolIsClosing = c.closing;
        t.app.SchoolAuthorityExport = c.authority;
        t.app.school.IsPrivateSchool = c.privateSchool;
        t.app.school.IsAdultEducationCollege = c.adultEducation;
        t.app.options.ResidenceSheetOption = c.residence;
        t.app.options.AgeStructureOption = c.ageStructure;
        // A closing school gets the short order whatever the other options say: the sheets 94 and
        // 95 stay out although both options are on, and 05 stays in although the school-authority
        // export is set.
        EXPECT_EQ(RecordTypesInOrder(t.app, c.closing).join(u' '), c.expected) << c.name;
    }
}

// The work the full order runs before the class and examination records:
// the running class numbers and the deletion of empty training rows at
// vocational colleges only, the grades of the examination results in the
// full order only.
TEST_F(RecordFileTest, PreStepsRunWhereTheirOrderAndSchoolAskForThem)
{
    const struct {
        const char* name;
        // Pointer to the fixture method that sets the school context. Each kind is applied with
        // school 100005, since the rows below carry that number.
        void (RecordFileTest::*kind)(const QString&);
        bool closing;
        int trainingRowsLeft;
        int runningNumbers;
        int gradeNormalisations;
    } cases[] = {
        {"vocational college", &RecordFileTest::asVocationalCollege, false, 1, 1, 1},
        {"gymnasium", &RecordFileTest::asGymnasium, false, 2, 0, 1},
        {"closing vocational college", &RecordFileTest::asVocationalCollege, true, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.kind)(QStringLiteral("100005"));
        // Set in each round, after the kind of school, because none of the context methods assigns
        // this flag itself.
        t.app.school.SchoolIsClosing = c.closing;
        t.survey(QStringLiteral("DELETE FROM Satz85"));
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81XYKL, K81TK) VALUES ('100005', '0001', 'K1', 'A')"));
        // The database assigns the key of the class row, so it has to be read back before the
        // training rows can refer to it.
        const QVariant classId = t.surveyValue(QStringLiteral("SELECT K81SatzID FROM Satz81 WHERE zSNR = '100005'"));
        // One training row without trainees and one with three. Where the deletion runs, the first
        // goes and one row is left; elsewhere both stay.
        for (int trainees : {0, 3})
            t.survey(QStringLiteral("INSERT INTO Satz85 (zSNR, K85KLAKX, K85XYKL, K85TK, K85BET, K85TR, K85Satz81ID) "
                                    "VALUES ('100005', '0001A', 'K1', 'A', 0, ?, ?)"),
                     {trainees, classId});
        int runningNumbers = 0;
        int gradeNormalisations = 0;
        // The two steps are replaced by counters that report success, so this test sees whether
        // and how often they are called, not what they do to the data.
        RecordSequenceServices services;
        services.GenerateRunningNumbers = [&](core::App&) {
            ++runningNumbers;
            return platform::Status();
        };
        services.NormaliseAbiturGrades = [&](core::App&) {
            ++gradeNormalisations;
            return platform::Status();
        };

        // Success is expected in all three cases: a step that does not apply to a school is left
        // out and is no error.
        EXPECT_TRUE(WriteRecordFile(t.app, menus, DeliveryFile, services));
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz85"), QStringLiteral("100005")), c.trainingRowsLeft);
        EXPECT_EQ(runningNumbers, c.runningNumbers);
        EXPECT_EQ(gradeNormalisations, c.gradeNormalisations);
    }
}

// The class records are keyed by the running numbers and carry the derived
// categories: when either cannot be brought up to date, the user is told
// once and no delivery file is left with stale keys or categories.
TEST_F(RecordFileTest, ClassNumbersOrCategoriesThatFailEndTheFileWithOneMessage)
{
    const struct {
        const char* name;
        bool numbersFail;
        const char* message;
    } cases[] = {
        {"running numbers", true, "Die laufenden Nummern der Klassen konnten nicht vergeben werden."},
        {"categories", false, "Die Kategorien der Klassen konnten nicht abgeleitet werden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asVocationalCollege(QStringLiteral("100005"));
        t.app.DeliveryExport = true;
        // The same ui collects the messages of both rounds, so it is emptied here for the count of
        // one below to hold.
        t.ui.messages.clear();
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81XYKL, K81TK, K81BB) "
                                "VALUES ('100005', '0001', 'K1', 'A', 'X')"));
        RecordSequenceServices services;
        // In the first round the step itself reports an error; in the second it succeeds, and the
        // refused update of Satz81 makes the categories fail after it.
        services.GenerateRunningNumbers = [&](core::App&) {
            return c.numbersFail ? platform::Status(platform::Error{3046, QStringLiteral("gesperrt")})
                                 : platform::Status();
        };
        // Only updates are refused, so the test's own delete and insert on Satz81 still work.
        if (!c.numbersFail)
            testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz81"), QStringLiteral("UPDATE"));

        EXPECT_FALSE(WriteRecordFile(t.app, menus, DeliveryFile, services));
        // The fault is lifted before the checks, since an ASSERT that fails below leaves the test
        // at once.
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

        EXPECT_FALSE(QFileInfo::exists(deliveryFile()));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_TRUE(t.ui.messages[0].text.contains(QString::fromUtf8(c.message))) << t.ui.messages[0].text.toStdString();
        // The category set before the run is still there, so a failed derivation has not left an
        // empty or changed value behind.
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81BB FROM Satz81 WHERE zSNR = '100005'")).toString(),
                  QStringLiteral("X"));
    }
}

// A grade that cannot be normalised would go out Null: the file is not made
// and the user is told once; the grade stays as it was.
TEST_F(RecordFileTest, GradesThatCannotBeNormalisedEndTheFileWithOneMessage)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    t.app.DeliveryExport = true;
    // The row without a grade gives the normalising step something to update. No services are
    // passed here, so the step works on the database itself and meets the fault on Satz93.
    t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93NOTE) VALUES ('100002', '7', NULL)"));
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz93"), QStringLiteral("UPDATE"));

    EXPECT_FALSE(WriteRecordFile(t.app, menus, DeliveryFile));
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

    EXPECT_FALSE(QFileInfo::exists(deliveryFile()));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(
        QStringLiteral("Die Abiturnoten konnten nicht vereinheitlicht werden. Die Datei wird nicht erstellt.")))
        << t.ui.messages[0].text.toStdString();
    // The table has to be as it was before the run: the missing grade is still Null and has not
    // been filled in halfway.
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT X93NOTE FROM Satz93 WHERE X93SLN = '7'")).isNull());
}

TEST_F(RecordFileTest, GoldenDeliveryFileOfAGymnasium)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    t.app.DeliveryExport = true;
    ASSERT_TRUE(WriteRecordFile(t.app, menus, DeliveryFile));

    const QString path = deliveryFile();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/V4100002.230")));
    const QByteArray bytes = readBytes(path);
    ExpectGoldenFile(QStringLiteral("transfer/gy-delivery.txt"), bytes);
    // The two rows of Satz05 give one line. The control file counts all lines, the header among
    // them: twelve records and one header make 13.
    EXPECT_EQ(recordTypesOf(bytes).join(u' '), QStringLiteral("00 01 02 02 03 03 04 05 20 42 42 42 43"));
    EXPECT_EQ(controlFile(), QStringLiteral(" 13 \r\n"));
    // The path of a finished file is kept in the user settings, so a later step can find the last
    // export.
    EXPECT_EQ(core::ReadUserSetting(t.app, QStringLiteral("KVQPC"), QStringLiteral("ExportData")), path);
    // A delivery that succeeds ends without a notice, unlike the department and school-authority
    // files, which tell the user where they were saved.
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // Each writer's status text is shown as it stands, without the busy suffix.
    for (const char* status : {" Exportiere Allgemeine Schuldaten...", " Exportiere Standorte...",
                               " Exportiere genehmigte Förderschwerpunkte...", " Exportiere Schuldaten SCD011..."})
        EXPECT_TRUE(t.ui.statusHistory.contains(QString::fromUtf8(status))) << status;
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    // The listing belongs to the department mode; an ordinary delivery must not leave one behind.
    EXPECT_FALSE(QFile::exists(t.app.paths.DefaultDataDir + u"EXPORT.TXT"));
}

// A listing that cannot be made ends the sequence after the header: the
// user is told, and the file is not offered as complete.
TEST_F(RecordFileTest, AListingThatCannotBeMadeEndsTheSequence)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    t.app.DepartmentMode = true;
    // A folder with the listing's name makes it impossible to open a file there, whatever rights
    // the test runs with.
    ASSERT_TRUE(QDir().mkpath(t.app.paths.DefaultDataDir + u"EXPORT.TXT"));

    EXPECT_FALSE(WriteRecordFile(t.app, menus, DeliveryFile));
    // The header was already written when the listing failed. The file stays with that one line
    // and the control file counts it, which differs from a failed read of rows, where both are
    // missing.
    EXPECT_EQ(recordTypesOf(readBytes(deliveryFile())).join(u' '), QStringLiteral("00"));
    EXPECT_EQ(controlFile(), QStringLiteral(" 1 \r\n"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(u"Fehler beim Erstellen der Datei " + deliveryFile() + u"\r\n Code: "))
        << t.ui.messages[0].text.toStdString();
    EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Kritischer Fehler"));
    EXPECT_EQ(t.ui.messages[0].icon, platform::ui::Icon::Critical);
    // The early end still has to take back the busy cursor, or the program would go on looking as
    // if it were at work.
    EXPECT_FALSE(t.ui.busyCursor);
}

TEST_F(RecordFileTest, GoldenDepartmentDataOfAVocationalCollegeWithItsListing)
{
    asVocationalCollege();
    addSchoolRows(QStringLiteral("100005"));
    t.survey(QStringLiteral("UPDATE Satz43 SET S4341A = NULL"));
    t.app.DepartmentMode = true;
    t.app.DepartmentDataMode = true;
    // The chosen name keeps its case.
    const QString chosen = t.path(QStringLiteral("Abteilung/BK-Daten.txt"));
    // The save dialog is only scripted and creates nothing, so the folder of the chosen name has
    // to exist before the run.
    QDir().mkpath(t.path(QStringLiteral("Abteilung")));
    t.ui.queueFile(chosen);
    ASSERT_TRUE(WriteRecordFile(t.app, menus, DepartmentDataFile));

    // The number of dialogs is asserted first, because the next lines read the first entry and
    // would reach past the end of an empty list.
    ASSERT_EQ(t.ui.fileDialogs.size(), 1);
    EXPECT_EQ(t.ui.fileDialogs[0].title, QStringLiteral("Abteilungsdaten speichern"));
    EXPECT_EQ(t.ui.fileDialogs[0].filter, QStringLiteral("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*"));
    EXPECT_TRUE(t.ui.fileDialogs[0].confirmOverwrite);
    EXPECT_EQ(t.ui.fileDialogs[0].initDir, t.app.paths.DefaultDataDir);

    ExpectGoldenFile(QStringLiteral("transfer/bk-department-data.txt"), readBytes(chosen));
    // The listing is compared byte for byte like the data file. It lies in the default data
    // folder, not beside the file the user chose.
    ExpectGoldenFile(QStringLiteral("transfer/bk-department-data-listing.txt"),
                     readBytes(t.app.paths.DefaultDataDir + u"EXPORT.TXT"));
    EXPECT_EQ(controlFile(), QStringLiteral(" 13 \r\n"));
    EXPECT_EQ(core::ReadUserSetting(t.app, QStringLiteral("KVQPC"), QStringLiteral("ExportData")), chosen);

    ASSERT_EQ(t.ui.messages.size(), 1);
    const auto& notice = t.ui.messages[0];
    EXPECT_EQ(notice.title, QStringLiteral("Hinweis"));
    EXPECT_EQ(notice.icon, platform::ui::Icon::Warning);
    EXPECT_EQ(notice.buttons, platform::ui::Buttons::Ok);
    // The notice gives the file name and the folder separately, the folder with its closing slash.
    // The line breaks are mixed and belong to the expected text.
    EXPECT_EQ(notice.text, u"Datei 'BK-Daten.txt' wurde erstellt im Pfad\n" + t.path(QStringLiteral("Abteilung/"))
                               + u"\r\r\nAchtung:\r\nDiese Datei  n i c h t  zur Datenübertragung an das Orvando "
                                 u"verwenden.");
}

TEST_F(RecordFileTest, GoldenSchoolAuthorityFileOfAClosingSchool)
{
    asGymnasium();
    t.app.school.SchoolIsClosing = true;
    addSchoolRows(QStringLiteral("100002"));
    t.app.SchoolAuthorityExport = true;
    const QString chosen = t.path(QStringLiteral("traeger.txt"));
    t.ui.queueFile(chosen);
    ASSERT_TRUE(WriteRecordFile(t.app, menus, SchoolAuthorityFile));

    // value(0) gives an empty entry when no dialog was shown, so the title check fails without
    // reading past the list.
    EXPECT_EQ(t.ui.fileDialogs.value(0).title, QStringLiteral("Datei für Schulträger speichern"));
    const QByteArray bytes = readBytes(chosen);
    ExpectGoldenFile(QStringLiteral("transfer/closing-school-authority.txt"), bytes);
    // The partial order: no sites, no religion sheet, no deferrals.
    EXPECT_EQ(recordTypesOf(bytes).join(u' '), QStringLiteral("00 01 03 03 04 05 20"));
    // Rows for 02, 42 and 43 are in the tables but outside the partial order. Type 93 is in that
    // order and gets no line here, which leaves six records and the header.
    EXPECT_EQ(controlFile(), QStringLiteral(" 7 \r\n"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Hinweis"));
}

// Under the usual file-creation mask (022) every file a record writer makes
// is its user's alone: the delivery file, the department-data file with its
// listing, the school-authority file and the control file of the count.
TEST_F(RecordFileTest, EveryWrittenRecordFileIsItsUsersAloneUnderUmask022)
{
    // Under this mask a file created with the usual rights could be read by group and others. The
    // expected rights therefore come about only if the writers ask for them. The guard holds the
    // mask for the test alone.
    testing_support::ScopedUmask mask(022);
    asVocationalCollege();
    addSchoolRows(QStringLiteral("100005"));
    ASSERT_TRUE(WriteRecordFile(t.app, menus, DeliveryFile));

    t.app.DepartmentMode = true;
    t.app.DepartmentDataMode = true;
    const QString department = t.path(QStringLiteral("abteilung.txt"));
    t.ui.queueFile(department);
    ASSERT_TRUE(WriteRecordFile(t.app, menus, DepartmentDataFile));
    // The department flags are taken back before the next mode, so that the school-authority file
    // is not written as department data too.
    t.app.DepartmentMode = false;
    t.app.DepartmentDataMode = false;

    t.app.SchoolAuthorityExport = true;
    const QString authority = t.path(QStringLiteral("traeger.txt"));
    t.ui.queueFile(authority);
    ASSERT_TRUE(WriteRecordFile(t.app, menus, SchoolAuthorityFile));

    const QStringList files{deliveryFile(), department, t.app.paths.DefaultDataDir + u"EXPORT.TXT", authority,
                            platform::files::joinPath(t.app.paths.DefaultDataDir, QStringLiteral("Satz"))};
    // The existence check ends the test for a missing file, so that the rights are never read from
    // a path where nothing was written.
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(testing_support::OwnerGroupOtherRights(file), testing_support::kOwnerAlone);
    }
}

TEST_F(RecordFileTest, DeliveryReplacesAnEarlierWriteProtectedFile)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    const QString path = deliveryFile();
    {
        // The block closes the file before its rights change, so the old content is on the disk
        // and the handle is gone when the delivery is written.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("alte Lieferdatei\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    ASSERT_TRUE(WriteRecordFile(t.app, menus, DeliveryFile));
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("00100002160616V730"));
    // The old line must be gone altogether: new records written over or behind the old content
    // would leave a file that mixes two deliveries.
    EXPECT_FALSE(bytes.contains("alte Lieferdatei"));
    EXPECT_EQ(controlFile(), QStringLiteral(" 13 \r\n"));
}

// A write-protected file the user chose to overwrite is made writable and
// written once more.
TEST_F(RecordFileTest, ChosenWriteProtectedFileIsOverwritten)
{
    asGymnasium();
    const QString chosen = t.path(QStringLiteral("schreibgeschuetzt.txt"));
    {
        QFile earlier(chosen);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("alt\r\n");
    }
    // Even the owner may only read now, so a first attempt to open the file for writing fails
    // unless the test runs with rights that pass over this.
    ASSERT_TRUE(QFile::setPermissions(chosen, QFileDevice::ReadOwner));
    t.app.SchoolAuthorityExport = true;
    t.ui.queueFile(chosen);
    ASSERT_TRUE(WriteRecordFile(t.app, menus, SchoolAuthorityFile));
    EXPECT_TRUE(readBytes(chosen).startsWith("00100002"));
    // The write permission stays after the run; the protection is not put back on the finished
    // file.
    EXPECT_TRUE(QFileInfo(chosen).isWritable());
}

TEST_F(RecordFileTest, CancelledOrEmptySaveDialogWritesNothing)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    const struct {
        const char* name;
        int mode;
        bool cancel;
    } cases[] = {
        {"department data cancelled", DepartmentDataFile, true},
        {"school-authority file cancelled", SchoolAuthorityFile, true},
        {"department data without a name", DepartmentDataFile, false},
    };
    for (const auto& c : cases) {
        // A cancelled dialog and an empty name are to have the same effect: false is returned, no
        // message is shown and nothing is written.
        if (c.cancel)
            t.ui.queueCancel();
        else
            t.ui.queueFile(QString());
        EXPECT_FALSE(WriteRecordFile(t.app, menus, c.mode)) << c.name;
        EXPECT_TRUE(t.ui.messages.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(t.app.paths.DefaultDataDir + u"Satz")) << c.name;
        // The settings file is missing too, so no path has been remembered as the last export.
        EXPECT_FALSE(QFile::exists(core::UserSettingsPath(t.app))) << c.name;
        EXPECT_EQ(QDir(t.app.paths.DefaultDataDir).entryList({QStringLiteral("*.txt")}, QDir::Files).size(), 0);
    }
    // One dialog for each of the three cases: an empty name is not answered by asking again.
    EXPECT_EQ(t.ui.fileDialogs.size(), 3);
}

TEST_F(RecordFileTest, OnlyTheHeaderStillGetsItsControlFile)
{
    asGymnasium();
    // No school rows are added and one menu item is withheld, so the header is the only line. The
    // run still counts as a success, and the control file says 1.
    menus.notOffered = {QStringLiteral("mnuBelegAdressen")};
    ASSERT_TRUE(WriteRecordFile(t.app, menus, DeliveryFile));
    EXPECT_EQ(recordTypesOf(readBytes(deliveryFile())).join(u' '), QStringLiteral("00"));
    EXPECT_EQ(controlFile(), QStringLiteral(" 1 \r\n"));
}

// A writer that ends on an error leaves the file incomplete: the file is
// not offered as complete. One whose rows could not be read is removed and
// gets no control file; one whose writer met an error in a line's fields
// stays as written, and the control file counts its lines.
struct WriterFailure {
    const char* name;
    // A plain function pointer, so the lambdas in the table below must not capture anything; the
    // database is handed in when the test runs.
    platform::Status (*breakIt)(platform::db::Database&);
    const char* message;
    const char* types;  // the file's record types; empty when the file is removed
    // Counts the header as well. It is read only when the list of types is not empty.
    int lines;
};

// The fixture already derives from the gtest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class WriterFailureTest : public RecordFileTest, public ::testing::WithParamInterface<WriterFailure> {};

TEST_P(WriterFailureTest, TheFileIsNotOfferedAsComplete)
{
    const WriterFailure& c = GetParam();
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    // The tables are broken after the rows have been added, because the inserts name the very
    // table and columns that are dropped here.
    ASSERT_TRUE(c.breakIt(*t.app.db.SurveyDb).ok());

    EXPECT_FALSE(WriteRecordFile(t.app, menus, DeliveryFile));
    if (*c.types) {
        EXPECT_EQ(recordTypesOf(readBytes(deliveryFile())).join(u' '), QLatin1String(c.types));
        EXPECT_EQ(controlFile(), u' ' + QString::number(c.lines) + u" \r\n");
    } else {
        EXPECT_FALSE(QFile::exists(deliveryFile())) << "the file that lacks rows stays";
        EXPECT_TRUE(controlFile().isEmpty()) << controlFile().toStdString();
    }
    ASSERT_EQ(t.ui.messages.size(), 1);
    const auto& shown = t.ui.messages[0];
    EXPECT_TRUE(shown.text.startsWith(QString::fromUtf8(c.message))) << shown.text.toStdString();
    // The length has to exceed the writer's own text, so a message without any cause behind it
    // would fail.
    EXPECT_GT(shown.text.size(), QString::fromUtf8(c.message).size()) << "the error's description follows";
    EXPECT_EQ(shown.title, QStringLiteral("Fehler"));
    EXPECT_EQ(shown.icon, platform::ui::Icon::Warning);
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
}

// The lists of types show how far each error reaches. Without Satz03 no file is left. Without
// B01URL all 13 lines are there. Without S4250W the three 42 lines are missing while 43 still
// follows, which makes 13 - 3 = 10.
const WriterFailure kWriterFailures[] = {
    // The comments cannot be read: the file would lack them.
    {"CommentsUnreadable", [](platform::db::Database& db) { return db.dropTable(QStringLiteral("Satz03")); },
     "Fehler beim Schreiben der Kommentare (Satzart 03): ", "", 0},
    // Record 01 passes over the failing field, writes its line and reports.
    {"ColumnOfRecord01Missing",
     [](platform::db::Database& db) { return db.dropField(QStringLiteral("Satz01"), QStringLiteral("B01URL")); },
     "Fehler beim Schreiben der Allg. Schuldaten : ", "00 01 02 02 03 03 04 05 20 42 42 42 43", 13},
    {"CountColumnOfRecord42Missing",
     [](platform::db::Database& db) { return db.dropField(QStringLiteral("Satz42"), QStringLiteral("S4250W")); },
     "Fehler beim Schreiben der Schuldaten (Satzart 42): ", "00 01 02 02 03 03 04 05 20 43", 10},
};

// The name becomes part of the test's name, where gtest takes only letters, digits and
// underscores. That is why these names are written without blanks, unlike those in the other
// tables.
INSTANTIATE_TEST_SUITE_P(Writers, WriterFailureTest, ::testing::ValuesIn(kWriterFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows that cannot be read once the writers are on their way through them (a
// damaged page, a lost network file): the first writer that meets it stops at
// the failed row and says so, and the file that lacks those rows is removed
// with no control file, in every mode, as a file that cannot be written.
TEST_F(RecordFileTest, RowsFailingMidwayLeaveNoFile)
{
    struct Case {
        const char* name;
        int mode;
    };
    const Case cases[] = {
        {"the delivery file", DeliveryFile},
        {"department data", DepartmentDataFile},
        {"the school-authority file", SchoolAuthorityFile},
    };
    // The rows are added once for all three rounds, since a failed run does not change them.
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        t.app.DepartmentDataMode = c.mode == DepartmentDataFile;
        t.app.SchoolAuthorityExport = c.mode == SchoolAuthorityFile;
        // The delivery has a path of its own and shows no dialog; for the other two modes the
        // answer has to be queued, or the run would have no target.
        const QString target = c.mode == DeliveryFile ? deliveryFile() : t.path(QStringLiteral("export.txt"));
        if (c.mode != DeliveryFile)
            t.ui.queueFile(target);
        // Starts as true, so only a result that really comes back as false passes the check.
        bool written = true;
        {
            // The reads fail only while this object lives, and only for the database file of this
            // name, the last part of the path. At the end of the block the database can be read
            // again for the next round.
            const testing_support::FailingRowReads failing(t.app.db.SurveyDb->path().section(u'/', -1));
            written = WriteRecordFile(t.app, menus, c.mode);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(QFile::exists(target)) << "the file that lacks rows stays";
        EXPECT_TRUE(controlFile().isEmpty()) << controlFile().toStdString();
        // Record 01 writes its one row and reads no further; record 02
        // passes its first row and fails on its way to the next.
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].text,
                  QStringLiteral("Fehler beim Schreiben der Standorte (Satzart 02): disk I/O error"));
        EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Fehler"));
        EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    }
}

// While it lives, no file of this process grows past the given size: a write
// beyond fails as it does on a full disk.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered: by default SIGXFSZ ends the process, and
    // only when it is ignored does the write return an error the writers can report. The handler
    // in force before is kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_old), 0);
        // Only the soft limit is lowered. The hard limit stays, since a process without special
        // rights could not raise it again and the old value could not be restored.
        const rlimit limited{bytes, m_old.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    // Goes back in reverse order: the limit is lifted first, and the signal gets its former
    // handling only when no write can run into the small limit any more.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit and the handler a second time, perhaps while the other object
    // is still meant to hold them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int);
};

// A record file that cannot be written whole (a full disk, a target that
// cannot be made) is not reported as written: no "wurde erstellt", no control
// file with its count, no half file left where the finished one would lie,
// and one message instead of one from every writer after the failure.
TEST_F(RecordFileTest, AFileThatCannotBeWrittenIsNeitherReportedNorLeftAsComplete)
{
    struct Case {
        const char* name;
        int mode;
        QString target;       // the chosen file; empty for the delivery file
        rlim_t sizeLimit;     // 0: none
        const char* message;  // the start of the one message shown; empty: the file cannot be made
        const char* title;
    };
    // The 1200 bytes end inside the comments: header 55, record 01 511, two records 02 of 130 and
    // the first record 03 of 270 make 1096, and with the second 03 it would be 1366, line ends not
    // counted. /dev/full can be opened, but every write to it fails as on a full disk. In the last
    // case the folder is missing, so the file cannot be opened at all.
    const Case cases[] = {
        {"the delivery file fills the disk midway", DeliveryFile, {}, 1200,
         "Fehler beim Schreiben der Kommentare (Satzart 03): ", "Fehler"},
        {"the disk is full from the header on", DepartmentDataFile, QStringLiteral("/dev/full"), 0, "",
         "Kritischer Fehler"},
        {"the chosen folder does not exist", SchoolAuthorityFile, QStringLiteral("fehlt/traeger.txt"), 0, "",
         "Kritischer Fehler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asGymnasium();
        addSchoolRows(QStringLiteral("100002"));
        t.app.DepartmentDataMode = c.mode == DepartmentDataFile;
        t.app.SchoolAuthorityExport = c.mode == SchoolAuthorityFile;
        // An absolute path such as the device is taken as it stands, a relative one is placed in
        // the test's own folder.
        const QString target = c.mode == DeliveryFile ? deliveryFile()
                               : c.target.startsWith(u'/') ? c.target
                                                           : t.path(c.target);
        if (c.mode != DeliveryFile)
            t.ui.queueFile(target);
        const QString control = platform::files::joinPath(t.app.paths.DefaultDataDir, QStringLiteral("Satz"));
        // A control file from earlier would make the check below fail for the wrong reason, so it
        // is removed before the run.
        QFile::remove(control);
        t.ui.messages.clear();

        bool written = true;
        {
            // The limit applies to every file the process writes, the database among them, so it
            // is in force only during the run. The optional creates it just for the case that
            // gives a size, and the end of the block takes it back before the checks.
            std::optional<FileSizeLimit> full;
            if (c.sizeLimit)
                full.emplace(c.sizeLimit);
            written = WriteRecordFile(t.app, menus, c.mode);
        }
        EXPECT_FALSE(written);
        // The device exists whatever the program does, so its absence cannot be asked for.
        if (target != QStringLiteral("/dev/full")) {
            EXPECT_FALSE(QFileInfo::exists(target)) << "a half file is left";
        }
        EXPECT_FALSE(QFileInfo::exists(control)) << "the control file counts lines of a broken file";
        ASSERT_EQ(t.ui.messages.size(), 1);
        // An empty text in the table stands for the general message that the file could not be
        // made, which names the target and goes on with a code.
        const QString message = *c.message ? QString::fromUtf8(c.message)
                                           : u"Fehler beim Erstellen der Datei " + target + u"\r\n Code: ";
        EXPECT_TRUE(t.ui.messages[0].text.startsWith(message)) << t.ui.messages[0].text.toStdString();
        EXPECT_EQ(t.ui.messages[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
        // The next round adds the same rows again; without emptying the tables they would be
        // doubled, and the sizes reckoned for the file would no longer hold.
        for (const char* table : {"Satz01", "Satz02", "Satz03", "Satz04", "Satz05", "Satz20", "Satz42", "Satz43"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
    }
}

// The disk fills while the teaching lines of each position are held and
// written by their running number: the writer says so once and the file
// counts as broken, so that it is dropped.
TEST_F(RecordFileTest, TeachingLinesThatCannotBeWrittenBreakTheFile)
{
    asGymnasium(QStringLiteral("100002"));
    // Twenty positions with three lines each, 60 rows in all. The running numbers go in from 003
    // down to 001, so the order of insertion is the reverse of the order by number.
    for (int unit = 1; unit <= 20; ++unit)
        for (int running = 3; running >= 1; --running)
            t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71KOPN, U71WST) "
                                    "VALUES ('100002', ?, '3', ?, 1)"),
                     {QStringLiteral("%1").arg(unit, 4, 10, QLatin1Char('0')),
                      QStringLiteral("%1").arg(running, 3, 10, QLatin1Char('0'))});
    // The writer is run on its own here, so nothing drops the file at the end. The test looks at
    // the flag of the run that marks the file as broken.
    transfer::RecordFileRun run(t.app, menus);
    run.RecordFilePath = t.path(QStringLiteral("one-record.txt"));
    t.ui.messages.clear();
    bool written = true;
    {
        // With 600 bytes the limit is reached while the 60 rows are being written, not when the
        // file is opened, so the message has to come from the writer itself.
        const FileSizeLimit full(600);
        written = WriteRecords(run, writerOf("71"));
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(run.RecordFileBroken);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(u"Fehler beim Schreiben der Unterrichtsdaten (Satzart 71):"))
        << t.ui.messages[0].text.toStdString();
}

}  // namespace
