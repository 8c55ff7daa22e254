/*
 * Runs the default-data command of the survey windows against a fake reading and a fake backup,
 * and checks which steps run, in which order, and what the window logs afterwards. Both fakes
 * append to one call list, so a test compares the whole sequence at once. A test prepares rows in
 * the survey and admin databases, opens a fake form, queues an answer for each question it
 * expects, runs the command and then looks at the form's log, the messages and the application
 * state. The fake reading stores no rows itself; a test that needs some puts them in through
 * onRead.
 */
#include "imports/DefaultDataSurveyImport.h"

#include "ShellFixture.h"

#include "core/App.h"
#include "imports/ImportContext.h"
#include "maintenance/Backup.h"
#include "shell/DataImportMenus.h"
#include "support/FakeSurveyForm.h"
#include "support/InstalledSchool.h"
#include "transfer/defaults/DefaultDataReading.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::ui::Answer;
using shell_testing::SetSchoolForm;
using testing_support::FakeSurveyForm;
using testing_support::InstalledSchool;

// Builds a list that can be compared whole, order included. The texts are decoded as UTF-8 because
// "Löschen" is among them; decoded as Latin-1, its "ö" would become two characters and match no
// log entry.
QStringList Texts(const std::vector<const char*>& texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// The two inputs differ in their separator, a blank and a slash, to show that the fifth character
// is dropped whatever it is: "2024/2025" gives "2024" and "2025", joined to "20242025".
TEST(DefaultDataSchoolYearTest, FirstAndLastFourCharacters)
{
    EXPECT_EQ(imports::DefaultDataSchoolYear(QStringLiteral("2023 2024")), QStringLiteral("20232024"));
    EXPECT_EQ(imports::DefaultDataSchoolYear(QStringLiteral("2024/2025")), QStringLiteral("20242025"));
}

class DefaultDataSurveyImportTest : public shell_testing::InstalledShellTest {
protected:
    // Starts each test with no question to expect: the stored model is 45, and the backup option
    // is off. A test that wants a question changes one of these and queues the answer.
    DefaultDataSurveyImportTest() : InstalledShellTest(QStringLiteral("100003"))
    {
        SetSchoolForm(t.app.school, QStringLiteral("GE"));
        t.app.school.MinutesPerUnit = 45;
        t.app.options.AutoSaveOption = false;
        setModel(QStringLiteral("45"));
        // The call is noted before the failure is decided, so a failed backup still appears in the
        // list as "backup".
        services.backupDatabase = [this]() -> platform::Status {
            calls.append(QStringLiteral("backup"));
            if (backupFails)
                return platform::Error{28, QStringLiteral("Kein Platz mehr auf dem Datenträger")};
            return {};
        };
        // Notes the three kinds as digits in the order addresses, teachers, leavers; a reading of
        // teachers alone is "read 010". onRead comes last and stands in for the rows a real
        // reading would have stored by the time it returns.
        services.decryptAndRead = [this](transfer::defaults::DefaultDataCommand& command) {
            const auto& k = command.kinds;
            calls.append(QStringLiteral("read %1%2%3").arg(k.addresses).arg(k.teachers).arg(k.leavers));
            command.result = readResult;
            if (onRead)
                onRead();
        };
        // Marker values the command has to change: 99 is no kind of import expected from any
        // window here, so finding it afterwards means the source was not set. In the same way, a
        // DepartmentDataMode still true means the command stopped before clearing it.
        imports::ImportContextOf(t.app).ImportSource = 99;
        t.app.DepartmentDataMode = true;
    }

    const QString& school() { return t.app.school.CurrentSchoolNumber; }
    // Deletes first, so that the school has exactly one Satz01 row however often a test changes
    // the model.
    void setModel(const QString& model)
    {
        t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = ?"), {school()});
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, ?)"), {school(), model});
    }
    FakeSurveyForm& open(const QString& name) { return openActive(name); }
    void run() { shell::SurveyWindowDefaultDataImportCommand(ctx, services); }
    // The office's teacher list of the school, stamped with a school year.
    void teacherDefaults(const char* schoolYear)
    {
        // The year stands in a table of its own, apart from the teacher rows. Both are emptied
        // first, so a loop that calls this again leaves one year and not two.
        t.admin(QStringLiteral("DELETE FROM VorgabeLID WHERE zSNR = ?"), {school()});
        t.admin(QStringLiteral("DELETE FROM Vorgabe WHERE zSNR = ?"), {school()});
        t.admin(QStringLiteral("INSERT INTO VorgabeLID (zSNR, L61LNNAM) VALUES (?, 'Muster')"), {school()});
        t.admin(QStringLiteral("INSERT INTO Vorgabe (zSNR, Schuljahr) VALUES (?, ?)"),
                {school(), QString::fromLatin1(schoolYear)});
    }

    imports::DefaultDataSurveyImportServices services;
    QStringList calls;
    int readResult = 1;
    bool backupFails = false;
    std::function<void()> onRead;
};

// The active window decides the kind read and the kind of import; the
// backup is offered only with the option, the import goes on whatever the
// answer, and a backup that fails ends it before anything is read.
TEST_F(DefaultDataSurveyImportTest, TheActiveWindowChoosesTheKind)
{
    struct Case {
        const char* form;
        bool autoSave;
        Answer backupAnswer;
        std::vector<const char*> expectedCalls;
        // 99 means that the command must leave the source alone.
        int importSource;
        bool backupFails = false;
    };
    // frmKLD323 has no default data of its own, yet the reading is still called, with no kind
    // chosen ("read 000"), and the source stays 99. In the last case the failed backup leaves the
    // source at 99 too, so it is set only after the backup.
    const Case cases[] = {
        {"frmLID123", true, Answer::Yes, {"backup", "read 010"}, 1},
        {"frmSCD012A", true, Answer::No, {"read 001"}, 4},
        {"frmSCD012BK", false, Answer::Yes, {"read 001"}, 4},
        {"frmSCD012WB", false, Answer::Yes, {"read 001"}, 4},
        {"frmDependancen", true, Answer::Yes, {"backup", "read 100"}, 22},
        {"frmKLD323", false, Answer::Yes, {"read 000"}, 99},
        {"frmLID123", true, Answer::Yes, {"backup"}, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        calls.clear();
        forms.clear();
        windows.loaded = {QStringLiteral("frmHMenue")};
        imports::ImportContextOf(t.app).ImportSource = 99;
        t.app.DepartmentDataMode = true;
        t.app.options.AutoSaveOption = c.autoSave;
        backupFails = c.backupFails;
        t.ui.messages.clear();
        // Queued only when the backup question will come; an answer left over could be taken by a
        // question in a later case.
        if (c.autoSave)
            t.ui.queueAnswer(c.backupAnswer);
        open(QString::fromLatin1(c.form));

        run();

        EXPECT_EQ(calls, Texts(c.expectedCalls));
        if (c.backupFails)
            EXPECT_EQ(t.ui.lastMessage().text,
                      maintenance::ImportWithoutBackupText(QStringLiteral("Kein Platz mehr auf dem Datenträger")));
        EXPECT_EQ(imports::ImportContextOf(t.app).ImportSource, c.importSource);
        // Holds for the failed backup as well: the mode is cleared even when nothing is read.
        EXPECT_FALSE(t.app.DepartmentDataMode);
    }
}

// A school in the minute model is asked before teacher default data of the
// hour model are read; No leaves everything as it was. A Waldorf school is
// never asked.
TEST_F(DefaultDataSurveyImportTest, TheMinuteModelQuestion)
{
    // Only the stored model changes; MinutesPerUnit keeps the fixture's 45.
    setModel(QStringLiteral("60"));
    // With the option on, a single message after No shows that the model question comes before the
    // backup offer and ends the command there.
    t.app.options.AutoSaveOption = true;
    FakeSurveyForm& teachers = open(QStringLiteral("frmLID123"));
    t.ui.queueAnswer(Answer::No);

    run();

    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Lehrervorgabedaten"));
    EXPECT_TRUE(t.ui.lastMessage().text.endsWith(QStringLiteral("Möchten Sie fortfahren?")));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(teachers.log.isEmpty());
    EXPECT_EQ(imports::ImportContextOf(t.app).ImportSource, 99);
    EXPECT_TRUE(t.app.DepartmentDataMode);

    // Same window and same stored model, so only the school's kind can silence the question. The
    // backup option goes off to keep its question out of the count, which must stay at the one
    // message from the first run.
    t.app.school.IsWaldorfSchool = true;
    t.app.options.AutoSaveOption = false;
    run();
    EXPECT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(calls, QStringList{QStringLiteral("read 010")});
}

// After teacher default data: the grids read again (Grid8 only at Waldorf
// schools), "Löschen" by the teacher rows and the preview by the year of the
// office's list. The hours read came into the school's minutes inside the
// reading's unit: the window converts nothing a second time.
TEST_F(DefaultDataSurveyImportTest, TheTeacherWindowIsShownAgain)
{
    t.app.school.MinutesPerUnit = 1;
    setModel(QStringLiteral("60"));
    t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {school()});
    // The row arrives with its hours already final. If the window converted them again, the 2
    // would no longer be 2 when the case compares it.
    onRead = [this] {
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61PS) VALUES (?, 'NEU', 2)"), {school()});
    };
    struct Case {
        const char* name;
        const char* schoolYear;
        int readResult;
        bool withTeacherRow;
        const char* expectedHours;
        const char* preview;
    };
    // The third case reads nothing and still expects "show": the preview follows the year of the
    // office's list, not the result of the reading.
    const Case cases[] = {
        {"this year's list", "20232024", 1, true, "2", "show"},
        {"last year's list", "20222023", 1, true, "2", "hide"},
        {"nothing read", "20232024", 0, false, nullptr, "show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {school()});
        teacherDefaults(c.schoolYear);
        readResult = c.readResult;
        // onRead is not set again afterwards, so this case has to stay last among those that
        // expect a teacher row.
        if (!c.withTeacherRow)
            onRead = nullptr;
        forms.clear();
        windows.loaded = {QStringLiteral("frmHMenue")};
        FakeSurveyForm& teachers = open(QStringLiteral("frmLID123"));
        if (c.withTeacherRow)
            teachers.grid1().rows.append({{QStringLiteral("L61LEHK"), QStringLiteral("NEU")}});
        // Answers the model question, which comes in each case because the stored model is 60; the
        // backup option is off and asks nothing.
        t.ui.queueAnswer(Answer::Yes);

        run();

        if (c.expectedHours) {
            EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT L61PS FROM Satz61 WHERE zSNR = ?"), {school()}).toString(),
                      QString::fromLatin1(c.expectedHours));
        }
        // The whole log is compared, so a Grid8 refreshed at this school would fail the case, as
        // would a changed order.
        QStringList expected;
        for (int g = 1; g <= 7; ++g)
            expected << u"refresh Grid" + QString::number(g);
        expected << (c.withTeacherRow ? QStringLiteral("show Löschen") : QStringLiteral("hide Löschen"))
                 << QString::fromLatin1(c.preview) + u" VorschauVorgabedaten" << QStringLiteral("window refreshed")
                 << QStringLiteral("row Grid1 1");
        EXPECT_EQ(teachers.log, expected);
    }

    t.app.school.IsWaldorfSchool = true;
    forms.clear();
    windows.loaded = {QStringLiteral("frmHMenue")};
    FakeSurveyForm& waldorf = open(QStringLiteral("frmLID123"));
    run();
    EXPECT_TRUE(waldorf.log.contains(QStringLiteral("refresh Grid8")));
}

// The window moves no reductions of its own: teachers read had theirs
// moved inside the reading's unit (the fake reading here moves none), and a
// reading declined or failed changes nothing.
TEST_F(DefaultDataSurveyImportTest, TheWindowLeavesTheReductionsToTheReading)
{
    struct Case {
        const char* name;
        int readResult;
    };
    const Case cases[] = {
        {"nothing read", 0},
        {"teachers read", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {school()});
        t.survey(QStringLiteral("DELETE FROM Satz65 WHERE zSNR = ?"), {school()});
        t.survey(QStringLiteral("DELETE FROM Satz67 WHERE zSNR = ?"), {school()});
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM) VALUES (?, 'MUE', 'Müller')"), {school()});
        // The database assigns the ID on insert, so it is read back to tie the reduction row to
        // its teacher.
        const QVariant id = t.surveyValue(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE zSNR = ?"), {school()});
        t.survey(QStringLiteral("INSERT INTO Satz67 (zSNR, L67Satz61ID, L67LEHK, L67WSTD, L67WG) VALUES "
                                "(?, ?, 'MUE', 2, '310')"),
                 {school(), id});
        readResult = c.readResult;
        forms.clear();
        windows.loaded = {QStringLiteral("frmHMenue")};
        open(QStringLiteral("frmLID123"));

        run();

        // Both counts are needed: a move would take the row out of Satz67 and add one to Satz65.
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz67"), school()), 1);
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz65"), school()), 0);
    }
}

// Leavers: the order groups set before the tracks are shown (none at
// vocational colleges), Grid2 only where the school form has it; addresses:
// Grid1. "Löschen" follows the rows of Grid1.
TEST_F(DefaultDataSurveyImportTest, LeaverAndAddressWindowsAreShownAgain)
{
    t.survey(QStringLiteral("DELETE FROM Satz51 WHERE zSNR = ?"), {school()});
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SORT) VALUES (900001, ?, 'EF', 5)"),
             {school()});
    struct Case {
        const char* form;
        const char* schoolForm;
        bool rows;
        std::vector<const char*> expected;
        // 5 is the value set before each run, so "5" here means that the order was not touched.
        const char* sortAfter;
    };
    // "Löschen" comes last in these windows, whereas the teacher window sets it before it is
    // refreshed. For the same 'EF' row, GE turns the 5 into 1 and "G " turns it into -1; the BK
    // and address windows leave it at 5.
    const Case cases[] = {
        {"frmSCD012A", "GE", true, {"refresh Grid1", "refresh Grid2", "window refreshed", "row Grid1 1", "show Löschen"}, "1"},
        {"frmSCD012A", "G ", false, {"refresh Grid1", "window refreshed", "row Grid1 1", "hide Löschen"}, "-1"},
        {"frmSCD012BK", "BK", true, {"refresh Grid1", "refresh Grid2", "window refreshed", "row Grid1 1", "show Löschen"}, "5"},
        {"frmDependancen", "GE", true, {"refresh Grid1", "window refreshed", "row Grid1 1", "show Löschen"}, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.schoolForm);
        // Puts back the 5, since an earlier case may have left 1 or -1, which would hide whether
        // this run wrote anything.
        t.survey(QStringLiteral("UPDATE Satz51 SET V51SORT = 5 WHERE zSNR = ?"), {school()});
        SetSchoolForm(t.app.school, QString::fromLatin1(c.schoolForm));
        forms.clear();
        windows.loaded = {QStringLiteral("frmHMenue")};
        FakeSurveyForm& window = open(QString::fromLatin1(c.form));
        // An empty row is enough, because "Löschen" depends on whether there are rows and not on
        // what they hold.
        if (c.rows)
            window.grid1().rows.append(QMap<QString, QString>{});

        run();

        EXPECT_EQ(window.log, Texts(c.expected));
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51SORT FROM Satz51 WHERE zSNR = ?"), {school()}).toString(),
                  QString::fromLatin1(c.sortAfter));
    }
}

}  // namespace
