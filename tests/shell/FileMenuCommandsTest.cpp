/*
 * These tests run the File menu's commands against an installed test school and judge them by what
 * they leave behind: recorded messages, window lists, application switches and rows read back from
 * the survey database. Where a command asks something, the answer has to be queued before the
 * call, and messages left from an earlier call are cleared before the next one is counted. The
 * second half runs AfterRestore on rows planted for the school. Its failure cases block one table
 * and use a surviving row of another year as proof that no later step ran.
 */
#include "shell/FileMenuCommands.h"

#include "ShellFixture.h"

#include "core/App.h"
#include "platform/ini/IniFile.h"
#include "support/DatabaseFaults.h"
#include "support/FakeSurveyForm.h"
#include "support/InstalledSchool.h"
#include "transfer/ExportGate.h"


#include <gtest/gtest.h>

#include <memory>

namespace {

using shell_testing::SetSchoolForm;
using testing_support::FakeSurveyForm;
using testing_support::InstalledSchool;

// Stands in for the gate's windows. Each call leaves a note in the list instead of opening
// anything, so a delivery that the gate refuses runs to its end without a user.
class FakeGate : public transfer::ExportGateWindows {
public:
    QStringList shown;
    void ShowHardErrors(core::App&, const QString&) override { shown.append(QStringLiteral("hard errors")); }
    void ShowUncheckedForms(core::App&) override { shown.append(QStringLiteral("unchecked forms")); }
};

class FileMenuCommandsTest : public shell_testing::InstalledShellTest {
protected:
    // The default number lets the test framework construct the fixture without arguments, while a
    // derived fixture can pass the number of another school.
    explicit FileMenuCommandsTest(const QString& school = QStringLiteral("100001")) : InstalledShellTest(school)
    {
        // Key management is replaced by a recorder, so a test can tell whether encryption was
        // asked for. The lambda captures this and must not be called once the fixture is gone.
        ctx.services.KeyManagement = [this](const QString& mode) { keyModes.append(mode); };
    }

    // ASSERT_TRUE needs a function returning void. When it fails it leaves this helper only, and
    // the calling test goes on.
    void writePresetYear(const QString& year)
    {
        // The path is joined without a separator, so ProgramDir has to end in one.
        ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI",
                                                       QStringLiteral("Vorgabe"), QStringLiteral("Vorgabedatei"), year)
                        .ok());
    }
    // Reads the field back from the row of the current school. To show that a command wrote it, a
    // test first plants a known value such as 'alt'.
    QString screenField()
    {
        return t.surveyValue(QStringLiteral("SELECT B01BAKVQPC FROM Satz01 WHERE zSNR = ?"),
                             {t.app.school.CurrentSchoolNumber})
            .toString();
    }

    // Modes passed to key management, in the order of the calls. An empty list means it was not
    // called in the whole test.
    QStringList keyModes;
};

// Each export sets the writer's switches of its kind.
TEST_F(FileMenuCommandsTest, TheExportsSetTheWritersSwitches)
{
    struct Switches {
        bool department, delivery, authority;
    };
    // Holds a plain function pointer, so only commands that take nothing but the context fit in
    // here. The delivery export also needs a gate and has its own test.
    struct Case {
        const char* item;
        void (*run)(shell::ShellContext&);
        Switches after;
    };
    const Case cases[] = {
        {"Abteilungsdaten", shell::ExportDepartmentDataCommand, {true, false, false}},
        {"Schulträger", shell::ExportSchoolAuthorityDataCommand, {false, false, true}},
    };
    for (const Case& c : cases) {
        core::App& a = t.app;
        // All three switches start as the opposite of the expected department value. For the
        // department export they start false, so it must turn its own on; for the authority export
        // they start true, so it must turn the other two off.
        a.DepartmentDataMode = a.DeliveryExport = a.SchoolAuthorityExport = !c.after.department;
        // The department file asks first; Cancel writes nothing.
        if (c.after.department)
            t.ui.queueAnswer(platform::ui::Answer::Cancel);
        c.run(ctx);
        EXPECT_EQ(a.DepartmentDataMode, c.after.department) << c.item;
        EXPECT_EQ(a.DeliveryExport, c.after.delivery) << c.item;
        EXPECT_EQ(a.SchoolAuthorityExport, c.after.authority) << c.item;
        // Zero shows that the queued Cancel was used up, which means the department export did ask
        // its question.
        EXPECT_EQ(t.ui.pendingAnswers(), 0) << c.item;
    }
}

// An outdated default-data year stops the delivery before anything changes;
// a delivery the gate refuses keeps the screen size but encrypts nothing.
TEST_F(FileMenuCommandsTest, TheDeliveryStopsOnAnOldPresetYearAndEncryptsOnlyAWrittenFile)
{
    // Deleting first leaves exactly one row for the school, with 'alt' as a marker that any write
    // to the field would replace.
    t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = ?"), {t.app.school.CurrentSchoolNumber});
    t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01BAKVQPC) VALUES (?, 'alt')"), {t.app.school.CurrentSchoolNumber});
    writePresetYear(QStringLiteral("19"));
    // The two switches start differently on purpose. DepartmentDataMode must be cleared even
    // though the year stops the export, while DeliveryExport must not be turned on.
    t.app.DepartmentDataMode = true;
    t.app.DeliveryExport = false;
    FakeGate gate;
    shell::ExportDeliveryCommand(ctx, gate);
    // An assertion that ends the test, because the next lines read the last message and need one
    // to be there.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Export abgebrochen"));
    EXPECT_EQ(t.ui.lastMessage().text,
              QStringLiteral("In der Datei PRQPL32.INI ist nicht das aktuelle Vorgabejahr eingetragen!\r\n"
                             "Bitte setzen Sie sich mit der Service-Stelle des Orvando\r\n"
                             "oder Ihrem Fachberater in Verbindung!\r\n\r\nExport abgebrochen!"));
    EXPECT_FALSE(t.app.DepartmentDataMode);
    EXPECT_FALSE(t.app.DeliveryExport);
    EXPECT_EQ(screenField(), QStringLiteral("alt"));

    // The current year: the gate refuses (no total check has run).
    writePresetYear(t.app.ProgramDate.right(2));
    // Drops the message about the year, so that the second call starts with an empty list.
    t.ui.messages.clear();
    shell::ExportDeliveryCommand(ctx, gate);
    // The switch is on although the gate refuses, so the command sets it, like the screen field,
    // without waiting for the gate's consent.
    EXPECT_TRUE(t.app.DeliveryExport);
    EXPECT_NE(screenField(), QStringLiteral("alt"));
    // Only the x between width and height is checked, so the test does not depend on the size of a
    // particular screen.
    EXPECT_TRUE(screenField().contains(u'x'));
    // The list is not emptied between the two calls, so this covers both: neither the old year nor
    // the refusal got as far as key management.
    EXPECT_TRUE(keyModes.isEmpty());
}

TEST_F(FileMenuCommandsTest, DeleteDataClosesTheCommentWindowAndOpensTheDialog)
{
    // The comment window is entered as loaded so that the command has something to close.
    windows.loaded.append(QStringLiteral("frmKommentar"));
    shell::DeleteDataCommand(ctx);
    EXPECT_EQ(windows.unloaded, QStringList{QStringLiteral("frmKommentar")});
    EXPECT_EQ(windows.modal, QStringList{QStringLiteral("frmLöschen")});
}

// Closing a survey window: the question only for a pending new row of the
// grid the window is asked about, No keeping window and row, the notice of
// the address window, and the overview unless the teacher window stays.
TEST_F(FileMenuCommandsTest, ClosingASurveyWindowAsksOnlyForAPendingNewRow)
{
    struct Case {
        const char* window;
        const char* grid;  // where the new row is pending, or null
        // Used only in rows where the question is expected. In the others the Yes is a filler and
        // is not queued.
        platform::ui::Answer answer;
        bool teacherWindowOpen;
        bool asked, closed, notice, overview;
    };
    using platform::ui::Answer;
    // The pending row counts only in the grid that belongs to the window. For frmSCD011_7 a new
    // row in grdJahrgang brings the question, while one in Grid1 does not, and the window closes
    // at once. For frmKLD323 it is Grid1 that counts, and for frmInternat a new row in Grid1 is
    // ignored.
    const Case cases[] = {
        {"frmKLD323", nullptr, Answer::Yes, false, false, true, false, true},
        {"frmKLD323", "Grid1", Answer::No, false, true, false, false, false},
        {"frmKLD323", "Grid1", Answer::Yes, false, true, true, false, true},
        {"frmSCD011_7", "grdJahrgang", Answer::No, false, true, false, false, false},
        {"frmSCD011_7", "Grid1", Answer::Yes, false, false, true, false, true},
        {"frmInternat", "Grid1", Answer::Yes, false, false, true, false, true},
        {"frmDependancen", nullptr, Answer::Yes, false, false, true, true, true},
        {"frmUVD223", nullptr, Answer::Yes, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.window);
        // The teaching window opens over the teacher window.
        if (c.teacherWindowOpen)
            windows.loaded.append(QStringLiteral("frmLID123"));
        FakeSurveyForm& form = open(name);
        if (c.grid)
            form.grids[QString::fromLatin1(c.grid)].adding = true;
        // Makes the opened form the active one, which is the form the command closes.
        windows.SelectActiveSurveyForm(name);
        t.ui.messages.clear();
        // An answer is queued only where a question is expected. The check for pending answers at
        // the end of the case would find one that was not used.
        if (c.asked)
            t.ui.queueAnswer(c.answer);
        // Emptied just before the call, so that the overview is counted only if the command itself
        // shows it.
        windows.shown.clear();

        shell::CloseSurveyWindowCommand(ctx);

        // The title tells the question from the notice, since one message is both the first and
        // the last in the list. The test for an empty list comes first because first() and
        // lastMessage() need an entry.
        const bool asked = !t.ui.messages.isEmpty() && t.ui.messages.first().title == u"Achtung!";
        const bool notice = !t.ui.messages.isEmpty() && t.ui.lastMessage().title == u"Hinweis!";
        EXPECT_EQ(asked, c.asked) << c.window;
        EXPECT_EQ(notice, c.notice) << c.window;
        EXPECT_EQ(!windows.IsFormLoaded(name), c.closed) << c.window;
        EXPECT_EQ(windows.shown.contains(QStringLiteral("frmGesamtDaten")), c.overview) << c.window;
        // After No the new row is still pending, so the user can go on with it; after Yes it has
        // been given up.
        if (c.grid && c.asked) {
            EXPECT_EQ(form.grids[QString::fromLatin1(c.grid)].adding, c.answer == Answer::No) << c.window;
        }
        EXPECT_EQ(t.ui.pendingAnswers(), 0) << c.window;
        // Puts the shared state back for the next case. Without this, a window that stayed open
        // after No would still count as loaded, and ActiveSurveyForm would still point to a form
        // of the finished case.
        windows.loaded = QStringList{QStringLiteral("frmHMenue")};
        forms.clear();
        t.app.forms.ActiveSurveyForm = nullptr;
    }
}

TEST_F(FileMenuCommandsTest, ClosingWithoutAnActiveWindowStillShowsTheOverview)
{
    // No form was selected, so there is nothing to ask about or to close, yet the overview and its
    // menu entry must still appear.
    shell::CloseSurveyWindowCommand(ctx);
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_TRUE(windows.shown.contains(QStringLiteral("frmGesamtDaten")));
    EXPECT_TRUE(menu.IsVisible(QStringLiteral("mnoDateiGD")));
}

// The initialisation is refused while the evaluation program runs; No
// starts nothing; any other answer starts it (here: it is not installed).
TEST_F(FileMenuCommandsTest, TheInitialisationIsRefusedAskedAndStarted)
{
    evaluation.running = true;
    shell::InitialisationCommand(ctx);
    // Exactly one message: the refusal comes instead of the question, not in addition to it. No
    // answer is queued for that reason.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Wiltrava Auswertung läuft!"));

    evaluation.running = false;
    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::No);
    shell::InitialisationCommand(ctx);
    // The question stays the only message. Had the start been tried, the notice about the missing
    // program would have followed, as it does after Yes below.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("KVQPC-Initialisierung"));
    EXPECT_EQ(t.ui.lastMessage().buttons, platform::ui::Buttons::YesNo);

    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    shell::InitialisationCommand(ctx);
    // The question and then the notice. The second message is the proof that Yes led to the
    // attempt to start.
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Updateprogramm nicht vorhanden"));
}

TEST_F(FileMenuCommandsTest, TheDeliveryFileWindowOpensOnlyWhereTheProgramHasIt)
{
    // Names a window this program does not have. The command must then show nothing, and the same
    // call works once the list is empty.
    windows.missing.append(QStringLiteral("Lieferdatei"));
    shell::DeliveryFileWindowCommand(ctx);
    EXPECT_TRUE(windows.shown.isEmpty());
    windows.missing.clear();
    shell::DeliveryFileWindowCommand(ctx);
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("Lieferdatei")});
}

// --- after a restore -------------------------------------------------------

class AfterRestoreTest : public FileMenuCommandsTest {
protected:
    // The base fixture installs the school first; only then can its form and the code table be
    // changed here.
    AfterRestoreTest() : FileMenuCommandsTest(QStringLiteral("100003"))
    {
        SetSchoolForm(t.app.school, QStringLiteral("GE"));
        // AfterRestore changes nationality 133 to 170 only while the code table has 170, so this
        // row is the precondition of the tests that expect the change.
        t.keyTables(QStringLiteral("INSERT INTO Nationalitäten (Schlüssel, Klartext, flag) VALUES ('170', 'Neu', '1')"));
    }

    // A null firstName is stored as SQL NULL, an empty one as an empty string. Both forms occur as
    // a missing first name, and the tests use both.
    void addTeacher(const char* code, const char* name, const char* firstName)
    {
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM) VALUES (?, ?, ?, ?)"),
                 {t.app.school.CurrentSchoolNumber, QString::fromLatin1(code), QString::fromLatin1(name),
                  firstName ? QVariant(QString::fromLatin1(firstName)) : QVariant()});
    }
    // An invalid QVariant stores NULL, which stands for a deferral without a year.
    void addDeferral(const QVariant& version)
    {
        t.survey(QStringLiteral("INSERT INTO Satz43 (zSNR, S43Version) VALUES (?, ?)"),
                 {t.app.school.CurrentSchoolNumber, version});
    }
    // Binds the current school number as the only parameter, so the statement must have exactly
    // one placeholder. The number is read at each call and follows a test that switches schools.
    QVariant value(const QString& statement)
    {
        return t.surveyValue(statement, {t.app.school.CurrentSchoolNumber});
    }
    // A placeholder cannot stand for a table name, so the name goes into the text itself. Pass
    // only fixed names of tables that have a zSNR column.
    void clear(const char* table)
    {
        t.survey(u"DELETE FROM " + QString::fromLatin1(table) + u" WHERE zSNR = ?", {t.app.school.CurrentSchoolNumber});
    }
};

// The names are split only when no teacher of the school has a first name. With NULL and an empty
// string, "Müller, Anna" yields "Anna" for MUE. As soon as SCH has "Bernd", MUE stays empty as
// well.
TEST_F(AfterRestoreTest, TeachersWithoutAnyFirstNameGetThemSplitFromTheirNames)
{
    for (bool oneHasAFirstName : {false, true}) {
        clear("Satz61");
        addTeacher("MUE", "Müller, Anna", nullptr);
        addTeacher("SCH", "Schmidt, Bernd", oneHasAFirstName ? "Bernd" : "");
        shell::AfterRestore(ctx);
        EXPECT_EQ(value(QStringLiteral("SELECT L61VNAM FROM Satz61 WHERE zSNR = ? AND L61LEHK = 'MUE'")).toString(),
                  oneHasAFirstName ? QString() : QStringLiteral("Anna"))
            << oneHasAFirstName;
    }
}

TEST_F(AfterRestoreTest, DeferralsStayOnlyWhenAllAreOfTheCurrentYear)
{
    // The version holds the last two characters of the school year. The cases rest on "23" being a
    // different year.
    const QString year = t.app.SchoolYearText.right(2);
    struct Case {
        QVariantList versions;
        qint64 left;
    };
    // One foreign row removes them all: two rows of the current year stay as 2, but one current
    // row with a "23" or with NULL leaves 0. The row of the current year is not spared.
    const Case cases[] = {
        {{year, year}, 2},
        {{year, QStringLiteral("23")}, 0},
        {{year, QVariant()}, 0},
    };
    for (const Case& c : cases) {
        clear("Satz43");
        for (const QVariant& v : c.versions)
            addDeferral(v);
        shell::AfterRestore(ctx);
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), t.app.school.CurrentSchoolNumber), c.left);
    }
}

// Deferral rows of another year that cannot be deleted are not passed over:
// they would count as this year's.
TEST_F(AfterRestoreTest, DeferralsOfAnotherYearThatCannotBeDeletedAreReported)
{
    clear("Satz43");
    // The mixed pair makes AfterRestore want to delete both rows. As the deletion is blocked, both
    // must still be there afterwards.
    addDeferral(t.app.SchoolYearText.right(2));
    addDeferral(QStringLiteral("23"));
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz43"), QStringLiteral("DELETE"));
    t.ui.messages.clear();
    shell::AfterRestore(ctx);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), t.app.school.CurrentSchoolNumber), 2);
    // All messages are searched, so the report is found wherever it stands in the list.
    bool reported = false;
    for (const auto& m : t.ui.messages)
        reported = reported
                   || (m.text.startsWith(QStringLiteral("Fehler beim Löschen der Zurückstellungen eines anderen Erhebungsjahres"))
                       && m.text.contains(QStringLiteral("Fehlercode = ")));
    EXPECT_TRUE(reported);
}

// A comprehensive school's examination rows get the G9 track, except at the
// one school that keeps its tracks; code 133 becomes 170 in every table,
// the age sheet's included, while the code table knows 170.
TEST_F(AfterRestoreTest, TracksAndTheOldNationalityCodeAreBroughtUpToDate)
{
    struct Case {
        const char* school;
        const char* track;
    };
    // Both schools start with the same G8 and 133. The first must end with G9, the second keeps
    // G8.
    for (const Case& c : {Case{"100003", "G9"}, Case{"164197", "G8"}}) {
        // Only the number changes. The school form set by the fixture stays, so the track can
        // differ because of the number alone.
        t.app.school.CurrentSchoolNumber = QString::fromLatin1(c.school);
        clear("Satz93");
        clear("Satz95");
        t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93SGL, X93NAT) VALUES (?, '00001', 'G8', '133')"),
                 {t.app.school.CurrentSchoolNumber});
        t.survey(QStringLiteral("INSERT INTO Satz95 (zSNR, X95KLAKX, X95NAT) VALUES (?, '05a', '133')"),
                 {t.app.school.CurrentSchoolNumber});
        shell::AfterRestore(ctx);
        EXPECT_EQ(value(QStringLiteral("SELECT X93SGL FROM Satz93 WHERE zSNR = ?")).toString(),
                  QString::fromLatin1(c.track))
            << c.school;
        // Checked for both schools: the exception covers the track and not the nationality.
        EXPECT_EQ(value(QStringLiteral("SELECT X93NAT FROM Satz93 WHERE zSNR = ?")).toString(), QStringLiteral("170"));
        EXPECT_EQ(value(QStringLiteral("SELECT X95NAT FROM Satz95 WHERE zSNR = ?")).toString(), QStringLiteral("170"));
    }
}

// Rows a step depends on that cannot be counted are not taken for none: the
// step is named as failed and the steps after it are not taken.
TEST_F(AfterRestoreTest, RowsThatCannotBeCountedEndTheStepsLikeAFailedStep)
{
    clear("Satz43");
    // A deferral of another year would be deleted by a later step. That it survives shows that the
    // steps ended before that point.
    addDeferral(QStringLiteral("23"));
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz67"));
    t.ui.messages.clear();
    // The return value reports the failure to the caller, in addition to the message shown to the
    // user.
    EXPECT_FALSE(shell::AfterRestore(ctx));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), t.app.school.CurrentSchoolNumber), 1)
        << "a step after the failed one was taken";
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.contains(
        QStringLiteral("Nicht ausgeführt: Übernahme der Ermäßigungen (Satz67) in die Tätigkeiten (Satz65) und die "
                       "Schritte danach.")))
        << t.ui.lastMessage().text.toStdString();
}

// A follow-up step that cannot write is not passed over: its rows keep
// their old codes, it is named once with the engine's reason, and the steps
// after it (here the deletion of another year's deferrals) are not taken.
TEST_F(AfterRestoreTest, AStepThatCannotWriteIsShownOnceAndEndsTheSteps)
{
    struct Case {
        const char* name;
        const char* firstName;  // of the one teacher "Meier, Anna" with code 133
        const char* step;       // named in the message
        const char* nationality;
        const char* lastName;
    };
    // The two cases also fix the order of the steps. With "Anna" already present the rekey is what
    // fails, and the code stays 133. Without a first name the rekey has already succeeded, so the
    // code is 170 when the split fails, and the name keeps its full "Meier, Anna".
    const Case cases[] = {
        {"the nationality rekey", "Anna", "Umschlüsselung der Staatsangehörigkeit 133", "133", "Meier, Anna"},
        {"the teachers' first names", nullptr, "Vornamen der Lehrkräfte", "170", "Meier, Anna"},
    };
    const QString survey = t.app.paths.SurveyDbPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear("Satz61");
        clear("Satz43");
        addTeacher("MUE", "Meier, Anna", c.firstName);
        t.survey(QStringLiteral("UPDATE Satz61 SET L61NAT = '133' WHERE zSNR = ?"), {t.app.school.CurrentSchoolNumber});
        addDeferral(QStringLiteral("23"));
        // The rekey writes 170, the split a first name: each fails in its turn.
        testing_support::FailWritesTo(survey, QStringLiteral("Satz61"), QStringLiteral("UPDATE"),
                                      c.firstName ? QStringLiteral("NEW.L61NAT = '170'")
                                                  : QStringLiteral("NEW.L61VNAM IS NOT NULL"));
        t.ui.messages.clear();
        EXPECT_FALSE(shell::AfterRestore(ctx));
        // The fault is lifted before the checks, so it cannot reach into the next case or the run
        // after the loop.
        testing_support::LetWritesSucceed(survey);

        EXPECT_EQ(value(QStringLiteral("SELECT L61NAT FROM Satz61 WHERE zSNR = ?")).toString(),
                  QString::fromLatin1(c.nationality));
        EXPECT_EQ(value(QStringLiteral("SELECT L61LNAM FROM Satz61 WHERE zSNR = ?")).toString(),
                  QString::fromUtf8(c.lastName));
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), t.app.school.CurrentSchoolNumber), 1)
            << "a step after the failed one was taken";
        ASSERT_EQ(t.ui.messages.size(), 1);
        const platform::ui::Message& m = t.ui.lastMessage();
        EXPECT_EQ(m.title, QStringLiteral("Sicherung einlesen"));
        EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
        EXPECT_TRUE(m.text.startsWith(
            QStringLiteral("Die Daten der Schule konnten nicht vollständig an die aktuelle Erhebung angepasst werden.")))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(u"Nicht ausgeführt: " + QString::fromUtf8(c.step) + u" und die Schritte danach."))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("Die Daten in KVQPC.MDB bleiben erhalten.")));
        EXPECT_TRUE(m.text.contains(QStringLiteral("Fehlercode = "))) << m.text.toStdString();
    }

    // Without the fault every step is taken, and nothing is shown.
    t.ui.messages.clear();
    EXPECT_TRUE(shell::AfterRestore(ctx));
    EXPECT_EQ(value(QStringLiteral("SELECT L61NAT FROM Satz61 WHERE zSNR = ?")).toString(), QStringLiteral("170"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), t.app.school.CurrentSchoolNumber), 0);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// The class codes and the examination tracks follow the restored rows too:
// a step of them that cannot write is named, its rows keep their codes, and
// the steps after it are not taken.
TEST_F(AfterRestoreTest, AClassOrTrackStepThatCannotWriteIsNamed)
{
    struct Case {
        const char* name;
        const char* schoolForm;
        const char* table;   // whose updates fail
        const char* step;    // named in the message
        const char* check;   // a value the step would have changed
        const char* before;  // ... as it stays
    };
    // Every case plants the same rows; the school form and the blocked table decide which step
    // fails. Satz81 is blocked twice: under "G " the class 01a meets the fault, under "GE" the
    // class 11a.
    const Case cases[] = {
        {"the school-entry phase", "G ", "Satz81", "Klassen der Schuleingangsphase",
         "SELECT K81KLAK FROM Satz81 WHERE zSNR = ? AND K81SatzID = 4711", "01a"},
        {"the upper school", "GE", "Satz81", "Klassen der Oberstufe",
         "SELECT K81KLAK FROM Satz81 WHERE zSNR = ? AND K81SatzID = 4712", "11a"},
        {"the examination tracks", "GE", "Satz93", "Bildungsgang G9 der Abiturdaten",
         "SELECT X93SGL FROM Satz93 WHERE zSNR = ?", "G8"},
        {"the class codes", "GE", "Satz98", "Umschlüsselung der Klassendaten",
         "SELECT X98KLAKX FROM Satz98 WHERE zSNR = ?", "EPa"},
        {"the teacher codes", "GE", "Satz64", "Umschlüsselung der Lehrerdaten",
         "SELECT L64LB FROM Satz64 WHERE zSNR = ?", "IS"},
    };
    const QString survey = t.app.paths.SurveyDbPath;
    const QString snr = t.app.school.CurrentSchoolNumber;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSchoolForm(t.app.school, QString::fromLatin1(c.schoolForm));
        // AfterRestore may have changed rows before it stopped, so every case starts from freshly
        // planted ones.
        for (const char* table : {"Satz81", "Satz93", "Satz98", "Satz64", "Satz43"})
            clear(table);
        // The fixed record numbers 4711 and 4712 let the check statements pick one of the two
        // class rows of the same school.
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81JG, K81P, K81JGT) "
                                "VALUES (4711, ?, '01a', '01', 'a', '01')"),
                 {snr});
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81JG, K81P) VALUES (4712, ?, '11a', '11', 'a')"),
                 {snr});
        t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93SGL) VALUES (?, '00001', 'G8')"), {snr});
        t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX) VALUES (?, 'EPa')"), {snr});
        t.survey(QStringLiteral("INSERT INTO Satz64 (zSNR, L64LB) VALUES (?, 'IS')"), {snr});
        addDeferral(QStringLiteral("23"));
        testing_support::FailWritesTo(survey, QString::fromLatin1(c.table), QStringLiteral("UPDATE"));
        t.ui.messages.clear();
        EXPECT_FALSE(shell::AfterRestore(ctx));
        testing_support::LetWritesSucceed(survey);

        EXPECT_EQ(value(QString::fromLatin1(c.check)).toString(), QString::fromLatin1(c.before));
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), snr), 1) << "a step after the failed one was taken";
        // Unlike an assertion that ends the test, this lets the remaining cases run. The test for
        // an empty list below then protects the access to the last message.
        EXPECT_EQ(t.ui.messages.size(), 1);
        if (!t.ui.messages.isEmpty())
            EXPECT_TRUE(t.ui.lastMessage().text.contains(u"Nicht ausgeführt: " + QString::fromUtf8(c.step)
                                                         + u" und die Schritte danach."))
                << t.ui.lastMessage().text.toStdString();
    }
}

TEST_F(AfterRestoreTest, TheOldNationalityCodeStaysWithoutTheNewOneInTheCodeTable)
{
    // Takes away the row the fixture added. Changing 133 now would leave pupils with a code that
    // the table cannot resolve, so the old one has to stay.
    t.keyTables(QStringLiteral("DELETE FROM Nationalitäten WHERE Schlüssel = '170'"));
    clear("Satz93");
    t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93NAT) VALUES (?, '00001', '133')"),
             {t.app.school.CurrentSchoolNumber});
    shell::AfterRestore(ctx);
    EXPECT_EQ(value(QStringLiteral("SELECT X93NAT FROM Satz93 WHERE zSNR = ?")).toString(), QStringLiteral("133"));
}

}  // namespace
