/*
 * Exercises the import items of a school survey program's menu and checks the steps they run,
 * their order, and what they leave behind in windows, messages and tables. Recorder supplies an
 * ImportServices whose steps write their names into a list, while the load outcome and the failing
 * steps are set before the run; other tests put the program's own steps in some or all of these
 * places and compare database rows. The fixture's state is shared by the rounds of one test, so a
 * loop that runs commands first calls reset(), then sets school, outcome, windows and queued
 * answers, and then starts the command. Loaders note the import context at the moment they are
 * called, which also proves that the command had prepared it by then.
 */
#include "shell/ImportMenuCommands.h"

#include "ShellFixture.h"

#include "core/App.h"
#include "imports/ImportChain.h"
#include "imports/ImportContext.h"
#include "core/reading/LineReading.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "shell/MainMenuTree.h"
#include "support/DatabaseFaults.h"
#include "support/FakeSurveyForm.h"
#include "support/InstalledSchool.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using imports::LoadOutcome;
using platform::ui::Answer;
using shell::ImportServices;
using shell::ShellContext;
using shell_testing::SetSchoolForm;
using testing_support::FakeSurveyForm;
using testing_support::InstalledSchool;

// Turns UTF-8 literals into a QStringList, so expected step lists can be written inline in the
// tables and joined with + to a shared ending.
QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out.append(QString::fromUtf8(i));
    return out;
}

// Services that record their calls in order instead of working; the
// loaders give the outcome chosen and note the kind of import they were
// started for.
struct Recorder {
    // Grows in call order across commands until reset() empties it, so a second command in the
    // same round would append to the first one's list.
    QStringList steps;
    QStringList failing;  // steps that fail
    // Read when a loader is called, not when services() is called, so a test may set it before or
    // after it fetches the services.
    LoadOutcome outcome = LoadOutcome::Loaded;

    // The returned functions capture this, so they must not outlive the Recorder. They read
    // outcome and failing at call time and share the one steps list, even when several sets of
    // services are made from the same Recorder.
    ImportServices services()
    {
        ImportServices s;
        // Makes a step that notes its name first and then looks whether it is to fail. A failing
        // step is therefore the last entry of the expected list. Its error carries the text
        // "<name> failed", for example "backup failed", which tests look for in the message shown
        // to the user.
        const auto step = [this](const char* name) {
            // The inner function holds its own copy of the name, because it runs long after this
            // call has returned.
            const QString n = QString::fromUtf8(name);
            return [this, n](ShellContext&) -> platform::Status {
                steps.append(n);
                if (failing.contains(n))
                    return platform::Error{3000, n + u" failed"};
                return {};
            };
        };
        // Appends the current ImportSource to the name: "teachers 1" means that the teacher loader
        // ran while the source was already 1. A command that set the source after the load would
        // leave a different number here.
        const auto loader = [this](const char* name) {
            const QString n = QString::fromUtf8(name);
            return [this, n](ShellContext& ctx) {
                steps.append(n + u' ' + QString::number(imports::ImportContextOf(ctx.app).ImportSource));
                return outcome;
            };
        };
        s.backupDatabase = step("backup");
        s.logPupilImport = {};  // the program's log is tested on its own
        // Builds the entry from three facts: the source, the remember argument and the
        // CombinedPupilImport flag. Source 0 with both set gives "pupils 0 remembered combined";
        // source 4 with neither gives "pupils 4".
        s.importPupilFile = [this](ShellContext& ctx, bool remember) {
            const imports::ImportContext& state = imports::ImportContextOf(ctx.app);
            steps.append(u"pupils " + QString::number(state.ImportSource) + (remember ? u" remembered" : u"")
                         + (state.CombinedPupilImport ? u" combined" : u""));
            return outcome;
        };
        s.importTeacherFile = loader("teachers");
        s.importUVDFile = loader("UVD");
        // Writes the layout first and the import source second, so "Extern.dat 1 3" is layout 1
        // loaded under source 3.
        s.importExternDat = [this](ShellContext& ctx, int layout) {
            steps.append(u"Extern.dat " + QString::number(layout) + u' '
                         + QString::number(imports::ImportContextOf(ctx.app).ImportSource));
            return outcome;
        };
        s.importAbiturFile = loader("Abi");
        s.buildClassesFromPupils = step("classes");
        s.buildClassesFromPupilsVocational = step("classes vocational");
        s.generateRunningNumbers = step("running numbers");
        s.buildSCD012FromPupils = step("leavers");
        s.buildSCD012FromPupilsVocational = step("leavers vocational");
        s.buildSCD012FromPupilsAdultEducation = step("leavers adult");
        s.completePupilClassAndTrack = step("complete class and track");
        s.importSCD011FromPupils = step("religion");
        s.buildBoardingFromPupils = step("boarding");
        s.buildUVDFromExternDat = step("teaching");
        s.buildUVDFromExternDatVocational = step("teaching vocational");
        s.recodeSpecialNeedsOrigin = step("origin SO");
        s.updateMunicipalityKeys = step("municipality keys");
        s.updateResidencePlaces = step("residence places");
        s.normaliseClassCodes = step("entry phase");
        s.normaliseUpperSchoolClasses = step("upper school");
        s.applyVocationalClassMapping = step("class mapping");
        s.deriveGermanSupportGroups = step("support groups");
        s.updateTeacherWeeklyHours = step("weekly hours");
        s.examinationTracksToG9 = step("G9");
        s.setReligionSortKeys = step("religion order");
        s.setLeaverSortKeys = step("leaver order");
        s.rekeyOldNationalityCode = step("nationality");
        return s;
    }
};

// Adds the recorder and the per-round helpers to the installed-school fixture. GoogleTest builds a
// new object for each TEST_F, so recorded state carries over between the rounds of a test but not
// between tests.
class ImportMenuCommandsTest : public shell_testing::InstalledShellTest {
protected:
    // With this option on, import items ask about a backup and take a queued answer. Off is the
    // starting state here; a test that expects the question turns the option on itself, and
    // reset() does not turn it off again.
    ImportMenuCommandsTest() { t.app.options.AutoSaveOption = false; }

    // Sets form and number together, since commands choose their steps by the form and the tables
    // hold rows by number. The form is a two-character code, so the blank in "G " belongs to it.
    void school(const char* form, const char* number = "100001")
    {
        SetSchoolForm(t.app.school, QString::fromUtf8(form));
        t.app.school.CurrentSchoolNumber = QString::fromUtf8(number);
    }
    FakeSurveyForm& open(const QString& name) { return openActive(name); }
    // Brings forms, window lists, messages and the recorder back to the start of a round. It
    // leaves alone the options, the import context, DepartmentDataMode, menu visibility,
    // windows.missing, queued answers and the database, so a case that depends on one of these has
    // to set it itself.
    void reset()
    {
        forms.clear();
        // Assigning instead of appending drops an overview form that an earlier round added,
        // leaving the main menu as the one loaded window.
        windows.loaded = {QStringLiteral("frmHMenue")};
        windows.shown.clear();
        windows.unloaded.clear();
        t.ui.messages.clear();
        rec.steps.clear();
        rec.failing.clear();
        rec.outcome = LoadOutcome::Loaded;
    }
    // Joins title and text as "title: text", so one list comparison covers number, order, titles
    // and wording of the messages at once.
    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto& m : t.ui.messages)
            out.append(m.title + u": " + m.text);
        return out;
    }

    Recorder rec;
};

// "SIM.TXT" of the survey level: every form the pupil file feeds, in the
// order the school's kind asks for; a cancel builds nothing, and a failed
// step before the leavers leaves them unbuilt.
TEST_F(ImportMenuCommandsTest, TheSurveyLevelPupilImportBuildsEveryFormInItsOrder)
{
    struct Case {
        const char* name;
        const char* form;
        LoadOutcome outcome;
        // Visibility of the boarding menu entry. The first two rows differ in this alone, and the
        // second has the extra step "boarding" between "religion" and "entry phase".
        bool boardingShown;
        QStringList failing;
        QStringList steps;
    };
    // The three steps that end every run whose load and builds succeeded, whatever the school
    // form. They are kept apart because the row that fails at "religion order" has to spell out
    // its shorter ending.
    const QStringList closing = L({"religion order", "leaver order", "nationality"});
    // The form decides between the ordinary and the vocational builders, which normalisation runs,
    // and which leaver step comes last before the closing ones. In the failing rows the list ends
    // with the failing step itself: with "religion order" failing, the leavers are already built,
    // but "leaver order" and "nationality" are absent. The three outcomes other than Loaded share
    // one list, the load alone.
    const Case cases[] = {
        {"primary school: no leavers", "G ", LoadOutcome::Loaded, false, {},
         L({"pupils 0 remembered combined", "classes", "origin SO", "municipality keys", "residence places",
            "religion", "entry phase", "support groups"}) + closing},
        {"primary school with boarding places", "G ", LoadOutcome::Loaded, true, {},
         L({"pupils 0 remembered combined", "classes", "origin SO", "municipality keys", "residence places",
            "religion", "boarding", "entry phase", "support groups"}) + closing},
        {"Gymnasium", "GY", LoadOutcome::Loaded, false, {},
         L({"pupils 0 remembered combined", "classes", "origin SO", "municipality keys", "residence places",
            "religion", "upper school", "support groups", "leavers"}) + closing},
        {"PS: both normalisations", "PS", LoadOutcome::Loaded, false, {},
         L({"pupils 0 remembered combined", "classes", "origin SO", "municipality keys", "residence places",
            "religion", "entry phase", "upper school", "support groups", "leavers"}) + closing},
        {"vocational college", "BK", LoadOutcome::Loaded, false, {},
         L({"pupils 0 remembered combined", "classes vocational", "running numbers", "origin SO",
            "municipality keys", "residence places", "religion", "class mapping", "support groups",
            "leavers vocational"}) + closing},
        {"further-education college", "WB", LoadOutcome::Loaded, false, {},
         L({"pupils 0 remembered combined", "classes", "origin SO", "municipality keys", "residence places",
            "religion", "support groups", "leavers adult"}) + closing},
        {"Waldorf school: no support groups", "FW", LoadOutcome::Loaded, false, {},
         L({"pupils 0 remembered combined", "classes", "origin SO", "municipality keys", "residence places",
            "religion", "entry phase", "leavers"}) + closing},
        {"failed class build: nothing after it", "GY", LoadOutcome::Loaded, false, L({"classes"}),
         L({"pupils 0 remembered combined", "classes"})},
        {"failed support groups: no leavers", "GY", LoadOutcome::Loaded, false, L({"support groups"}),
         L({"pupils 0 remembered combined", "classes", "origin SO", "municipality keys", "residence places",
            "religion", "upper school", "support groups"})},
        {"a failing sort key step stops the nationality code", "GY", LoadOutcome::Loaded, false,
         L({"religion order"}),
         L({"pupils 0 remembered combined", "classes", "origin SO", "municipality keys", "residence places",
            "religion", "upper school", "support groups", "leavers", "religion order"})},
        {"cancelled", "GY", LoadOutcome::Cancelled, false, {}, L({"pupils 0 remembered combined"})},
        {"failed load", "GY", LoadOutcome::Failed, false, {}, L({"pupils 0 remembered combined"})},
        {"not a pupil file", "GY", LoadOutcome::NotLoaded, false, {}, L({"pupils 0 remembered combined"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        school(c.form);
        rec.outcome = c.outcome;
        rec.failing = c.failing;
        // The overview has to count as open, otherwise the command would have no window to unload
        // and show again. reset() has just removed it from the list.
        windows.loaded.append(QString::fromUtf16(shell::kOverviewForm));
        // Set in every round, for both values, because the menu keeps its state from the round
        // before.
        menu.SetVisible(QStringLiteral("mnuBelegWeitereInternat"), c.boardingShown);
        // A value the command has to replace: the expected entry begins with "pupils 0", so a
        // source left at 9 would show up in the step list.
        imports::ImportContextOf(t.app).ImportSource = 9;
        // Starts as true so that the false checked below must come from the command, on the
        // cancelled and failed rows as well.
        t.app.DepartmentDataMode = true;

        shell::SurveyLevelPupilFileImportCommand(ctx, rec.services());

        EXPECT_EQ(rec.steps, c.steps);
        EXPECT_FALSE(t.app.DepartmentDataMode);
        // The flag was set while the loader ran, as "combined" in the recorded step shows, and
        // must be cleared again on every way out, including a cancel or a failed step. Left on, it
        // would colour the next import.
        EXPECT_FALSE(imports::ImportContextOf(t.app).CombinedPupilImport);
        // Comparing whole lists demands exactly one unload and one show, also for runs that
        // stopped early, so the user gets the overview back in every case.
        EXPECT_EQ(windows.unloaded, QStringList{QString::fromUtf16(shell::kOverviewForm)});
        EXPECT_EQ(windows.shown, QStringList{QString::fromUtf16(shell::kOverviewForm)});
        EXPECT_FALSE(t.ui.busyCursor);
        // A chain that stopped says so once, and whether it changed anything.
        if (c.failing.isEmpty()) {
            EXPECT_TRUE(t.ui.messages.isEmpty()) << messageTexts().join(u'\n').toStdString();
        } else {
            // ASSERT rather than EXPECT, because first() on an empty list must not be reached.
            ASSERT_EQ(t.ui.messages.size(), 1) << messageTexts().join(u'\n').toStdString();
            // The last argument says whether data had already changed. A failing "classes" is the
            // first step after the load, so it passes false; "support groups" and "religion order"
            // come after a finished class build and pass true.
            EXPECT_EQ(t.ui.messages.first().text,
                      imports::StoppedImportText(platform::Error{3000, c.failing.first() + u" failed"},
                                                 c.failing.first() != u"classes"));
        }
    }
}

// The overview is shown again only when it was open; the entry-phase
// notice comes only when the normalisation rewrote a class.
TEST_F(ImportMenuCommandsTest, TheSurveyLevelPupilImportTellsOfRewrittenEntryClasses)
{
    for (bool rewritten : {false, true}) {
        SCOPED_TRACE(rewritten);
        reset();
        school("G ");
        ImportServices s = rec.services();
        // Stands in for the normalisation and sets just the flag that reports a rewritten class.
        // Writing the value in both rounds keeps the outcome independent of what the flag held
        // before.
        s.normaliseClassCodes = [rewritten](ShellContext& c) -> platform::Status {
            c.app.housekeeping.EntryPhaseRekeyed = rewritten;
            return {};
        };
        shell::SurveyLevelPupilFileImportCommand(ctx, s);
        // reset() left the overview out of the loaded windows, so neither list may name it.
        EXPECT_TRUE(windows.shown.isEmpty());
        EXPECT_TRUE(windows.unloaded.isEmpty());
        if (rewritten)
            EXPECT_EQ(messageTexts(),
                      L({"Hinweis: Während des Imports wurden Jahrgänge der Schuleingangsphase umgeschlüsselt."}));
        else
            EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

// "SIM.TXT" of a survey window: only the active form's data, then the
// nationality code and the open windows shown again.
TEST_F(ImportMenuCommandsTest, TheSurveyWindowPupilImportServesTheActiveForm)
{
    struct Case {
        const char* name;
        const char* form;
        const char* window;
        LoadOutcome outcome;
        QStringList steps;
        QString refreshed;  // the window's log
        bool notice;
    };
    // Ends with a comma so that a window's own refresh log can be added directly. The pair stands
    // for the tables being let go before the build and taken back after it.
    const QString released = QStringLiteral("grids released,grids back,");
    const QString classLog = QStringLiteral(
        "refresh Grid1,refresh Grid2,refresh Grid3,window refreshed,row Grid1 1");
    const QString leaverLog = QStringLiteral("refresh Grid1,refresh Grid2,window refreshed,row Grid1 1");
    const QString religionLog =
        QStringLiteral("refresh Grid1,refresh Grid2,refresh Grid3,window refreshed,row Grid1 1");
    // The recorded source depends on the window: 2 for class windows, 4 for leavers, 5 for the
    // religion sheet. No entry says "remembered" or "combined", which sets these items apart from
    // the survey level. The order also differs by form: a primary school's "entry phase" follows
    // "nationality", while a Gymnasium's "upper school" precedes it. The last two rows load
    // nothing, yet the nationality code is still rekeyed.
    const Case cases[] = {
        {"class window", "G ", "frmKLD323", LoadOutcome::Loaded,
         L({"pupils 2", "classes", "origin SO", "municipality keys", "residence places", "nationality",
            "entry phase"}),
         released + classLog, true},
        {"class window, cancelled: nothing after it", "G ", "frmKLD323", LoadOutcome::Cancelled,
         L({"pupils 2"}), QString(), true},
        {"class window of a Gymnasium", "GY", "frmKLD323", LoadOutcome::Loaded,
         L({"pupils 2", "classes", "origin SO", "municipality keys", "residence places", "upper school",
            "nationality"}),
         released + classLog, true},
        {"class window of a vocational college", "BK", "frmKLD323BK", LoadOutcome::Loaded,
         L({"pupils 2", "classes vocational", "running numbers", "origin SO", "municipality keys",
            "residence places", "class mapping", "nationality"}),
         released
             + QStringLiteral("refresh Grid1,refresh Grid2,refresh Grid3,refresh Grid4,window refreshed,row Grid1 1"),
         true},
        {"leavers window", "GY", "frmSCD012A", LoadOutcome::Loaded,
         L({"pupils 4", "leavers", "nationality", "leaver order"}), released + leaverLog, false},
        {"leavers window, cancelled: nothing after it", "GY", "frmSCD012A", LoadOutcome::Cancelled,
         L({"pupils 4"}), QString(), false},
        {"leavers window of a vocational college", "BK", "frmSCD012BK", LoadOutcome::Loaded,
         L({"pupils 4", "leavers vocational", "nationality"}), released + leaverLog, false},
        {"leavers window of a further-education college", "WB", "frmSCD012WB", LoadOutcome::Loaded,
         L({"pupils 4", "complete class and track", "leavers adult", "nationality"}), released + leaverLog,
         false},
        {"religion sheet", "G ", "frmSCD011_1", LoadOutcome::Loaded,
         L({"pupils 5", "religion", "nationality", "entry phase", "religion order"}), released + religionLog, false},
        {"religion sheet of a Gymnasium", "GY", "frmSCD011_1", LoadOutcome::Loaded,
         L({"pupils 5", "religion", "upper school", "nationality", "religion order"}), released + religionLog,
         false},
        {"school-entry age sheet: nothing imported", "G ", "frmKLD323_Eingang", LoadOutcome::Loaded,
         L({"nationality"}), QStringLiteral("refresh Grid1,window refreshed,row Grid1 1"), false},
        {"teacher window: nothing imported", "G ", "frmLID123", LoadOutcome::Loaded, L({"nationality"}), QString(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        school(c.form);
        rec.outcome = c.outcome;
        // Cleared by hand because reset() does not touch the import context; a flag left on would
        // add " combined" to the recorded step.
        imports::ImportContextOf(t.app).CombinedPupilImport = false;
        FakeSurveyForm& window = open(QString::fromUtf8(c.window));

        shell::SurveyWindowPupilFileImportCommand(ctx, rec.services());

        EXPECT_EQ(rec.steps, c.steps);
        // A window that was not touched has an empty log, which compares equal to the QString() in
        // the cancelled rows: no grids are released when the load brings nothing.
        EXPECT_EQ(window.log.join(u','), c.refreshed);
        // The notice belongs to the class windows and appears on the cancelled row too, so it does
        // not depend on how the load ends.
        if (c.notice) {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Hinweis"));
            EXPECT_EQ(t.ui.messages.first().text,
                      QStringLiteral("An dieser Stelle werden aus der SIM.txt nur die Daten für die KLD323 "
                                     "übernommen.")
                          + t.app.LineBreak
                          + QStringLiteral("Wenn aus der SIM.txt auch die Daten für andere Beleg übernommen "
                                           "werden sollen, verwenden Sie bitte die Importfunktion im zentralen "
                                           "Übersichtsbildschirm (Bildschirm, über den die einzelnen Belege "
                                           "aufgerufen werden können)."));
        } else {
            EXPECT_TRUE(t.ui.messages.isEmpty()) << messageTexts().join(u'\n').toStdString();
        }
        EXPECT_FALSE(t.ui.busyCursor);
    }
}

// A class sheet over the class window: both let go of their tables while
// the classes are built, the builders run in between, and the class window
// reads its rows again.
TEST_F(ImportMenuCommandsTest, EveryOpenSurveyWindowLetsGoOfItsTablesWhileTheClassesAreBuilt)
{
    school("G ");
    FakeSurveyForm& classes = open(QStringLiteral("frmKLD323"));
    // Opened second, which makes the sheet the active form while the class window stays open
    // behind it.
    FakeSurveyForm& sheet = open(QStringLiteral("frmKLD323_Sond"));
    ImportServices s = rec.services();
    // The builder reads both window logs at the moment it runs. Looking at the logs after the
    // command could not tell whether the release came before the build or after it.
    s.buildClassesFromPupils = [&](ShellContext&) -> platform::Status {
        rec.steps.append(u"classes while " + classes.log.join(u'+') + u" and " + sheet.log.join(u'+'));
        return {};
    };
    shell::SurveyWindowPupilFileImportCommand(ctx, s);
    // Guards the at(1) below: entry 0 is the pupil load and entry 1 the class build.
    ASSERT_GE(rec.steps.size(), 2);
    EXPECT_EQ(rec.steps.at(1), QStringLiteral("classes while grids released and grids released"));
    EXPECT_EQ(classes.log.join(u','), QStringLiteral("grids released,grids back,refresh Grid1,refresh Grid2,"
                                                     "refresh Grid3,window refreshed,row Grid1 1"));
    // The sheet gets its grids back but is not refreshed, unlike the class window, whose log goes
    // on with its three grids and the row.
    EXPECT_EQ(sheet.log.join(u','), QStringLiteral("grids released,grids back"));
}

// The program's class builder meets a unit that cannot be written (the
// evaluation program holding the files does the same): "Abbrechen" and
// "Ignorieren" in its box both end the pupil import of either menu with
// every table as it was, the entry-phase classes not rewritten, and one
// notice that says so.
TEST_F(ImportMenuCommandsTest, ACancelledOrIgnoredClassBuildChangesNothing)
{
    const QString schoolNumber = QStringLiteral("100001");
    // Packs row count, highest class code and highest year into one string, so a single comparison
    // notices an added, removed or rewritten row. With the row inserted below it reads "1|01|01".
    const auto stored = [&] {
        return t.surveyValue(QStringLiteral("SELECT Count(*) & '|' & Max(K81KLAK) & '|' & Max(K81JGT) FROM Satz81 "
                                            "WHERE zSNR = ?"),
                             {schoolNumber})
            .toString();
    };
    // Four rounds: both menus, each with both answers. Tables are filled anew every time, since
    // reset() does not touch the database.
    for (bool surveyLevel : {true, false}) {
        for (Answer answer : {Answer::Abort, Answer::Ignore}) {
            SCOPED_TRACE(std::string(surveyLevel ? "survey level, " : "class window, ")
                         + (answer == Answer::Abort ? "Abbrechen" : "Ignorieren"));
            reset();
            school("G ");
            t.survey(QStringLiteral("DELETE FROM Satz81 WHERE zSNR = ?"), {schoolNumber});
            t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81P, K81JGT) "
                                    "VALUES (?, '01', '01', '', '01')"),
                     {schoolNumber});
            // Taken after the row is in place and before the import, so it is the state the
            // stopped import has to leave.
            const QString before = stored();
            t.survey(QStringLiteral("DELETE FROM Satz20 WHERE zSNR = ?"), {schoolNumber});
            // Zero follows from the DELETE just above, which removed the school's log rows.
            const int logRowsBefore = 0;
            ImportServices s;  // the program's own steps
            // Replaces the file load by one staged pupil of class 1a, year 01, so no file dialog
            // is needed while the class build still has a row to work on.
            s.importPupilFile = [this](ShellContext&, bool) {
                t.admin(QStringLiteral("DELETE FROM SIM"));
                t.admin(QStringLiteral("INSERT INTO SIM (Status, Klasse, AktJahrgang) VALUES (2, '1a', '01')"));
                return LoadOutcome::Loaded;
            };
            // The unit ends by emptying the guard of the school years' rise;
            // that write fails, so the unit as a whole cannot be written.
            t.admin(QStringLiteral("DELETE FROM ProtokollJahrgängeErhöht"));
            // Leaves one row for the unit's closing DELETE to remove.
            t.admin(QStringLiteral("INSERT INTO ProtokollJahrgängeErhöht (ID) VALUES (1)"));
            // Has to come after the two statements above, which write to the same table. Just
            // DELETE is made to fail, so the unit gets through its earlier work and breaks at the
            // end, where everything done before must be taken back.
            testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("ProtokollJahrgängeErhöht"),
                                          QStringLiteral("DELETE"));
            if (!surveyLevel)
                t.ui.queueAnswer(Answer::Ok);  // the notice that only the class data are taken
            // Answers are used in the order they were queued. At the class window the Ok for the
            // notice must therefore stand in front of the answer to the error box.
            t.ui.queueAnswer(answer);
            if (surveyLevel) {
                shell::SurveyLevelPupilFileImportCommand(ctx, s);
            } else {
                open(QStringLiteral("frmKLD323"));
                shell::SurveyWindowPupilFileImportCommand(ctx, s);
            }
            // Lifted before the next round, whose setup deletes from this very table.
            testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);

            EXPECT_EQ(stored(), before);
            EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz20 WHERE zSNR = ?"), {schoolNumber}).toInt(),
                      logRowsBefore)
                << "the import log tells of an import that did not happen";
            // An answer still waiting would mean that an expected box did not appear, and the
            // unchanged tables would then prove nothing about the user's choice.
            EXPECT_EQ(t.ui.pendingAnswers(), 0);
            const QStringList texts = messageTexts();
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_TRUE(texts.filter(QStringLiteral("umgeschlüsselt")).isEmpty()) << texts.join(u'\n').toStdString();
            EXPECT_TRUE(texts.last().startsWith(
                QStringLiteral("Datenimport: Der Import wurde beendet. Es wurden keine Daten geändert.")))
                << texts.join(u'\n').toStdString();
            // The last message alone would not show a second notice earlier in the list, so the
            // whole list is counted.
            EXPECT_EQ(texts.filter(QStringLiteral("Der Import wurde")).size(), 1);
            EXPECT_FALSE(t.ui.busyCursor);
        }
    }
}

// lehrer.txt, UVD.txt, the two Extern.dat items and Abi.txt: the kind of
// import, the backup question and the steps after the loader.
TEST_F(ImportMenuCommandsTest, TheTeacherTeachingAndExaminationItemsRunTheirSteps)
{
    using Command = std::function<void(ShellContext&, const ImportServices&)>;
    // Wraps the command with its flag fixed, so items with different parameters fit into one table
    // column. The flag is true for the overview's item and false for a window's.
    const Command teachersOverview = [](ShellContext& c, const ImportServices& s) {
        shell::TeacherFileImportCommand(c, true, s);
    };
    const Command teachersWindow = [](ShellContext& c, const ImportServices& s) {
        shell::TeacherFileImportCommand(c, false, s);
    };
    const Command uvdOverview = [](ShellContext& c, const ImportServices& s) {
        shell::TeachingFileImportCommand(c, true, s);
    };
    const Command uvdWindow = [](ShellContext& c, const ImportServices& s) {
        shell::TeachingFileImportCommand(c, false, s);
    };
    // Layout 0 is the short form and layout 1 the long one, the same number that comes first in
    // the recorded "Extern.dat" entry.
    const Command externShort = [](ShellContext& c, const ImportServices& s) { shell::ExternDatImportCommand(c, 0, s); };
    const Command externLong = [](ShellContext& c, const ImportServices& s) { shell::ExternDatImportCommand(c, 1, s); };
    const Command abitur = [](ShellContext& c, const ImportServices& s) { shell::AbiturFileImportCommand(c, s); };
    struct Case {
        const char* name;
        Command command;
        const char* form;
        const char* number;
        LoadOutcome outcome;
        bool asksBackup;
        // Whether the item closes the overview and shows it again; true just for items started
        // from the survey level.
        bool overviewAround;
        QStringList steps;
    };
    // The loaders' outcomes are treated differently: a cancelled UVD load still runs the
    // normalisation, a declined one does not, and for Extern.dat both a cancel and a failure end
    // the item. The passes follow the form: "G " gets the entry phase, "GY" the upper school, "PS"
    // both and "BK" neither. The two "GE" rows with Abi.txt differ in their school number, and
    // "G9" runs for 100003 but not for 164197.
    const Case cases[] = {
        {"lehrer.txt of the survey level", teachersOverview, "GY", "100002", LoadOutcome::Loaded, true, true,
         L({"backup", "teachers 1"})},
        {"lehrer.txt of a window", teachersWindow, "GY", "100002", LoadOutcome::Loaded, true, false,
         L({"backup", "teachers 1"})},
        {"UVD.txt of the survey level", uvdOverview, "PS", "100002", LoadOutcome::Loaded, true, true,
         L({"backup", "UVD 3", "entry phase", "upper school"})},
        {"UVD.txt cancelled still normalises", uvdWindow, "G ", "100001", LoadOutcome::Cancelled, true, false,
         L({"backup", "UVD 3", "entry phase"})},
        {"UVD.txt ended at its question normalises nothing", uvdOverview, "PS", "100002", LoadOutcome::Declined, true,
         true, L({"backup", "UVD 3"})},
        {"Extern.dat short: no backup question", externShort, "GY", "100002", LoadOutcome::Loaded, false, false,
         L({"Extern.dat 0 3", "teaching", "weekly hours", "upper school"})},
        {"Extern.dat long at a vocational college", externLong, "BK", "100005", LoadOutcome::Loaded, true, false,
         L({"backup", "Extern.dat 1 3", "teaching vocational", "weekly hours"})},
        {"Extern.dat cancelled ends the item", externLong, "GY", "100002", LoadOutcome::Cancelled, true, false,
         L({"backup", "Extern.dat 1 3"})},
        {"Extern.dat failed load ends the item", externShort, "G ", "100001", LoadOutcome::Failed, false, false,
         L({"Extern.dat 0 3"})},
        {"Abi.txt at a comprehensive school: G9", abitur, "GE", "100003", LoadOutcome::Loaded, true, false,
         L({"backup", "Abi 1", "G9"})},
        {"Abi.txt at the school with both tracks", abitur, "GE", "164197", LoadOutcome::Loaded, true, false,
         L({"backup", "Abi 1"})},
        {"Abi.txt at a Gymnasium", abitur, "GY", "100002", LoadOutcome::Loaded, true, false,
         L({"backup", "Abi 1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        school(c.form, c.number);
        rec.outcome = c.outcome;
        // On for every row, so the short Extern.dat asks nothing because of the item itself and
        // not because the option is off.
        t.app.options.AutoSaveOption = true;
        t.app.DepartmentDataMode = true;
        // Open in every row, also where the item must leave it alone; there the expected lists
        // stay empty although the overview could have been closed.
        windows.loaded.append(QString::fromUtf16(shell::kOverviewForm));
        // Queued just where a question is due. A question that failed to come would leave the
        // answer pending, which the check after the command reports.
        if (c.asksBackup)
            t.ui.queueAnswer(Answer::Yes);

        c.command(ctx, rec.services());

        EXPECT_EQ(rec.steps, c.steps);
        EXPECT_FALSE(t.app.DepartmentDataMode);
        EXPECT_EQ(t.ui.pendingAnswers(), 0);
        // Each command may show the backup question and nothing else, so the count is 1 or 0. The
        // ASSERT also protects the first() calls below.
        ASSERT_EQ(t.ui.messages.size(), c.asksBackup ? 1 : 0);
        if (c.asksBackup) {
            EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Sollen Ihre Daten vor dem Import gesichert werden?"));
            EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Datenimport"));
        }
        const QStringList overview = c.overviewAround ? QStringList{QString::fromUtf16(shell::kOverviewForm)}
                                                      : QStringList{};
        EXPECT_EQ(windows.unloaded, overview);
        EXPECT_EQ(windows.shown, overview);
        EXPECT_FALSE(t.ui.busyCursor);
    }
}

// A pass after the teaching lines that fails stops the item: the passes
// after it do not run, and the user is told once what ended it and that the
// lines read stay.
TEST_F(ImportMenuCommandsTest, AFailedPassAfterTheTeachingLinesStopsTheItemAndIsToldOnce)
{
    // Both rows use form "PS", for which the normalisation would continue: after a good entry
    // phase, UVD.txt goes on to "upper school". Its absence from the expected list shows that the
    // item stopped.
    const struct {
        const char* name;
        std::function<void(ShellContext&, const ImportServices&)> command;
        const char* form;
        const char* failing;
        QStringList steps;
    } cases[] = {
        {"Extern.dat: the weekly hours",
         [](ShellContext& c, const ImportServices& s) { shell::ExternDatImportCommand(c, 0, s); }, "PS",
         "weekly hours", L({"Extern.dat 0 3", "teaching", "weekly hours"})},
        {"UVD.txt: the entry phase",
         [](ShellContext& c, const ImportServices& s) { shell::TeachingFileImportCommand(c, false, s); }, "PS",
         "entry phase", L({"UVD 3", "entry phase"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        school(c.form, "100002");
        t.app.options.AutoSaveOption = false;
        rec.failing = L({c.failing});
        c.command(ctx, rec.services());
        EXPECT_EQ(rec.steps, c.steps);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Datenimport"));
        // Checks just the end, where the reason is the failing step's own text, for example
        // "Grund: weekly hours failed".
        EXPECT_TRUE(t.ui.messages.first().text.endsWith(u"Grund: " + QString::fromUtf8(c.failing) + u" failed"))
            << t.ui.messages.first().text.toStdString();
        EXPECT_EQ(t.ui.messages.first().icon, platform::ui::Icon::Warning);
    }
}

// The backup before an import: the option off asks nothing, No goes on, and
// a backup that fails ends every item before its loader, with one notice.
TEST_F(ImportMenuCommandsTest, AFailedBackupStopsEveryImport)
{
    using Command = std::function<void(ShellContext&, const ImportServices&)>;
    // Items with a backup question before their work. The long Extern.dat layout is used because
    // the short one asks no question. "Interne Importtabelle" is included although it loads no
    // file.
    const std::pair<const char*, Command> commands[] = {
        {"lehrer.txt", [](ShellContext& c, const ImportServices& s) { shell::TeacherFileImportCommand(c, false, s); }},
        {"SIM.TXT of the survey level",
         [](ShellContext& c, const ImportServices& s) { shell::SurveyLevelPupilFileImportCommand(c, s); }},
        {"SIM.TXT of the class window",
         [](ShellContext& c, const ImportServices& s) { shell::SurveyWindowPupilFileImportCommand(c, s); }},
        {"UVD.txt", [](ShellContext& c, const ImportServices& s) { shell::TeachingFileImportCommand(c, false, s); }},
        {"Extern.dat long", [](ShellContext& c, const ImportServices& s) { shell::ExternDatImportCommand(c, 1, s); }},
        {"Abi.txt", [](ShellContext& c, const ImportServices& s) { shell::AbiturFileImportCommand(c, s); }},
        {"Interne Importtabelle",
         [](ShellContext& c, const ImportServices& s) { shell::InternalImportTableCommand(c, s); }},
    };
    struct Case {
        const char* name;
        bool option;
        Answer answer;
        bool backupFails;
        // Whether the item reaches its own work after the backup stage; false in one row, where
        // the backup was wanted and failed.
        bool goesOn;
    };
    const Case cases[] = {
        {"option off", false, Answer::Yes, false, true},
        {"No", true, Answer::No, false, true},
        {"Yes", true, Answer::Yes, false, true},
        {"Yes, the backup fails", true, Answer::Yes, true, false},
    };
    for (const auto& [item, command] : commands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(item) + ": " + c.name);
            reset();
            school("G ");
            // The window item and "Interne Importtabelle" work from the active form, so the class
            // window is opened for all commands alike.
            open(QStringLiteral("frmKLD323"));
            t.admin(QStringLiteral("DELETE FROM SIM"));
            // One staged row, because "Interne Importtabelle" opens its window just when there is
            // something to show; without it the item would seem to have been stopped.
            t.admin(QStringLiteral("INSERT INTO SIM (Klasse) VALUES ('5a')"));
            t.app.options.AutoSaveOption = c.option;
            if (c.backupFails)
                rec.failing = L({"backup"});
            if (c.option)
                t.ui.queueAnswer(c.answer);

            command(ctx, rec.services());

            // A failed backup counts as well, since the recorder notes a step before it lets it
            // fail.
            const bool backedUp = c.option && c.answer == Answer::Yes;
            EXPECT_EQ(rec.steps.contains(QStringLiteral("backup")), backedUp);
            QStringList afterBackup = rec.steps;
            afterBackup.removeAll(QStringLiteral("backup"));
            // The import items are recognised by a recorded step after the backup. "Interne
            // Importtabelle" runs no such step, so its opened window counts instead.
            const bool wentOn =
                !afterBackup.isEmpty() || windows.shown.contains(QString::fromUtf16(shell::kImportTableForm));
            EXPECT_EQ(wentOn, c.goesOn) << rec.steps.join(u',').toStdString();
            if (!c.goesOn) {
                EXPECT_EQ(rec.steps, L({"backup"}));
                EXPECT_TRUE(windows.shown.isEmpty());
                // The question comes first and the failure notice second, which is why last() is
                // the notice.
                ASSERT_EQ(t.ui.messages.size(), 2);
                EXPECT_EQ(t.ui.messages.last().title, QStringLiteral("Datenimport"));
                EXPECT_EQ(t.ui.messages.last().text, QStringLiteral("Die Daten konnten nicht gesichert werden; der Import wird nicht "
                                                                    "ausgeführt.\r\nGrund: backup failed"));
            }
            EXPECT_EQ(t.ui.pendingAnswers(), 0);
        }
    }
}

// "Interne Importtabelle": the staging table of the active window, counted
// in KVQVW.MDB; an empty one is named and the import state stays.
TEST_F(ImportMenuCommandsTest, TheInternalImportTableOpensOnlyOnStagedRows)
{
    // The expected values are import source, table kind and staging table, keyed by form name.
    // Names with endings such as "BK_Sond" or "WB" are included, and a form without a staging
    // table, like an empty name, gives 0, 0 and an empty table name.
    const std::pair<const char*, std::tuple<int, int, const char*>> choices[] = {
        {"frmKLD323BK_Sond", {2, 0, "SIM"}}, {"frmUVD223WB", {3, 1, "UVD"}},      {"frmSCD012A", {4, 0, "SIM"}},
        {"frmSCD011_3", {5, 0, "SIM"}},      {"frmABIERGA", {7, 2, "ABI"}},       {"frmDependancen", {22, 4, "ADRESSEN"}},
        {"frmLID123", {0, 0, ""}},           {"", {0, 0, ""}},
    };
    for (const auto& [form, expected] : choices) {
        const shell::ImportTableChoice c = shell::ImportTableOfForm(QString::fromUtf8(form));
        // The expected table name is turned into a QString, because comparing it as const char*
        // would compare addresses and not text.
        EXPECT_EQ(std::make_tuple(c.importSource, c.tableKind, c.table),
                  std::make_tuple(std::get<0>(expected), std::get<1>(expected), QString::fromUtf8(std::get<2>(expected))))
            << form;
    }

    struct Case {
        const char* name;
        const char* window;
        bool stagedRows;
        bool windowMissing;
        QStringList messages;
        bool opened;
        int source;
        int kind;
    };
    // Source and kind start at 9, so 9 in the last two columns means untouched: with no staged
    // rows, or for a window without a staging table, the command leaves the state alone. The last
    // row expects 4 and 0 although no window opened, which shows that the state is set before the
    // window is asked for.
    const Case cases[] = {
        {"staged pupils", "frmSCD011_1", true, false, {}, true, 5, 0},
        {"no staged pupils", "frmKLD323", false, false, L({"Hinweis: Keine importierten Sätze gefunden."}), false, 9,
         9},
        {"no staged addresses", "frmDependancen", false, false, L({"Hinweis: Keine importierten Sätze gefunden."}),
         false, 9, 9},
        {"a window without staging table", "frmLID123", true, false, {}, false, 9, 9},
        {"the window is not in this version", "frmSCD012A", true, true,
         L({"Bitte beachten: Dieses Fenster gibt es in dieser Programmversion noch nicht."}), false, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        t.admin(QStringLiteral("DELETE FROM SIM"));
        t.admin(QStringLiteral("DELETE FROM ADRESSEN"));
        if (c.stagedRows)
            t.admin(QStringLiteral("INSERT INTO SIM (Klasse) VALUES ('5a')"));
        // Both branches assign, because reset() does not clear this list and a missing window
        // would otherwise carry over to later rows.
        windows.missing = c.windowMissing ? QStringList{QString::fromUtf16(shell::kImportTableForm)} : QStringList{};
        imports::ImportContextOf(t.app).ImportSource = 9;
        imports::ImportContextOf(t.app).ImportTableKind = 9;
        open(QString::fromUtf8(c.window));

        shell::InternalImportTableCommand(ctx, rec.services());

        EXPECT_EQ(messageTexts(), c.messages);
        EXPECT_EQ(windows.shown.contains(QString::fromUtf16(shell::kImportTableForm)), c.opened);
        EXPECT_EQ(imports::ImportContextOf(t.app).ImportSource, c.source);
        EXPECT_EQ(imports::ImportContextOf(t.app).ImportTableKind, c.kind);
    }
}

// The class window's own pupil import makes staged class kind "BP" into
// "RK" before the classes are built; the survey level keeps "BP".
TEST_F(ImportMenuCommandsTest, OnlyTheClassWindowItemRecodesTheStagedClassKind)
{
    for (bool fromWindow : {true, false}) {
        SCOPED_TRACE(fromWindow);
        reset();
        school("G ");
        ImportServices s = rec.services();
        // Puts the row in at load time, so a recoding done before the load would miss it and the
        // builder would still see "BP".
        s.importPupilFile = [this](ShellContext&, bool) {
            t.admin(QStringLiteral("DELETE FROM SIM"));
            t.admin(QStringLiteral("INSERT INTO SIM (Klasse, Klassenart) VALUES ('5a', 'BP')"));
            return LoadOutcome::Loaded;
        };
        QString kindAtBuild;
        // Reads the staged value while the build runs. A look at the table after the command could
        // not show that the recoding came before the classes were built.
        s.buildClassesFromPupils = [this, &kindAtBuild](ShellContext&) -> platform::Status {
            kindAtBuild = t.app.db.AdminDb->scalar(QStringLiteral("SELECT Klassenart FROM SIM")).value().toString();
            return {};
        };
        if (fromWindow) {
            open(QStringLiteral("frmKLD323"));
            shell::SurveyWindowPupilFileImportCommand(ctx, s);
        } else {
            shell::SurveyLevelPupilFileImportCommand(ctx, s);
        }
        EXPECT_EQ(kindAtBuild, fromWindow ? QStringLiteral("RK") : QStringLiteral("BP"));
    }
}

// The program's own passes behind the services: the origin school form
// "SO" and the old nationality code, each for the logged-in school only.
TEST_F(ImportMenuCommandsTest, TheProgramsPassesChangeOnlyTheSchoolsRows)
{
    school("GY", "100002");
    // Deleting first gives exactly one row for key 170, whether or not the installed tables
    // already hold it.
    t.keyTables(QStringLiteral("DELETE FROM Nationalitäten WHERE Schlüssel = '170'"));
    t.keyTables(QStringLiteral("INSERT INTO Nationalitäten (Schlüssel, Klartext, flag) VALUES ('170', 'Neu', '1')"));
    // Both schools get the same two rows. The second one, 100003, is not logged in and serves as
    // the comparison that must stay unchanged.
    for (const char* number : {"100002", "100003"}) {
        t.survey(QStringLiteral("DELETE FROM Satz82 WHERE zSNR = ?"), {QString::fromUtf8(number)});
        t.survey(QStringLiteral("DELETE FROM Satz83 WHERE zSNR = ?"), {QString::fromUtf8(number)});
        t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82SF) VALUES (?, 'SO')"), {QString::fromUtf8(number)});
        t.survey(QStringLiteral("INSERT INTO Satz83 (zSNR, K83NAT) VALUES (?, '133')"), {QString::fromUtf8(number)});
    }
    // Default construction supplies the program's own steps, so the passes can be called directly
    // without going through a menu command.
    const ImportServices program;
    ASSERT_TRUE(program.recodeSpecialNeedsOrigin(ctx).ok());
    ASSERT_TRUE(program.rekeyOldNationalityCode(ctx).ok());
    const auto value = [this](const char* statement, const char* number) {
        return t.surveyValue(QString::fromUtf8(statement), {QString::fromUtf8(number)}).toString();
    };
    // The logged-in school's "SO" becomes "S" and its "133" becomes "170", while 100003 keeps both
    // old values. A pass that forgot the school number in its condition would fail on the second
    // and fourth checks.
    EXPECT_EQ(value("SELECT K82SF FROM Satz82 WHERE zSNR = ?", "100002"), QStringLiteral("S"));
    EXPECT_EQ(value("SELECT K82SF FROM Satz82 WHERE zSNR = ?", "100003"), QStringLiteral("SO"));
    EXPECT_EQ(value("SELECT K83NAT FROM Satz83 WHERE zSNR = ?", "100002"), QStringLiteral("170"));
    EXPECT_EQ(value("SELECT K83NAT FROM Satz83 WHERE zSNR = ?", "100003"), QStringLiteral("133"));
}

// The survey level's item on the program's own services at a primary
// school: the pupil file read from its folder, which the next dialog starts
// in, the classes and the religion rows built, the import logged for the
// class and school data, no leavers, and the overview shown again.
TEST_F(ImportMenuCommandsTest, APrimarySchoolGetsClassesAndSchoolDataFromItsPupilFile)
{
    school("G ");
    t.app.school.SchoolFormNumber = QStringLiteral("02");
    // Fixes the clock, because the import log stores the day: 14 September 2023 is expected below
    // as "140923".
    t.app.now = [] { return QDateTime(QDate(2023, 9, 14), QTime(8, 5)); };
    t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
    // Clears the tables that are counted or read at the end, so the results come from this import
    // alone.
    for (const char* table : {"Satz81", "Satz42", "Satz20"})
        t.survey(u"DELETE FROM " + QString::fromLatin1(table) + u" WHERE zSNR = '100001'");
    // Two pupils in two classes, 3a and 4b, both with status 2. The product name contains an
    // apostrophe and must reach the log whole, which would fail if it were pasted unescaped into
    // an SQL string literal.
    const QString file = t.writeFile(
        QStringLiteral("export/SIM.TXT"),
        "LfdNr;Produktname;Produktversion;Status;Klasse;AktJahrgang;Gliederung;Klassenart;Geschlecht;GebDat;"
        "Staatsang;Religion\r\n"
        "1;\"O'Schul (Beispiel)\";\"4.2\";2;\"3a\";\"03\";\"***\";\"**\";\"3\";\"12.03.2015\";\"000\";\"KR\"\r\n"
        "2;\"O'Schul (Beispiel)\";\"4.2\";2;\"4b\";\"04\";\"***\";\"**\";\"5\";\"01.07.2014\";\"160\";\"ER\"\r\n");
    t.ui.queueFile(file);
    windows.loaded.append(QString::fromUtf16(shell::kOverviewForm));

    // Called without a services argument, so the command uses its default steps from the file
    // dialog to the log.
    shell::SurveyLevelPupilFileImportCommand(ctx);

    // One notice closes the reading of the file.
    EXPECT_EQ(messageTexts(),
              QStringList{u"Datenimport: Aus der Datei '" + file
                          + QStringLiteral("' wurden 2 Zeilen gelesen: 2 übernommen, 0 abgelehnt.\r\n"
                                           "Davon 2 Schüler des laufenden Schuljahres in 2 Klassen.")});
    // One row for each class in the file.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100001")), 2);
    EXPECT_GT(t.surveyCount(QStringLiteral("Satz42"), QStringLiteral("100001")), 0);
    // A log row for SCD012 would mean that leavers had been processed, which a primary school's
    // import does not do.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz20 WHERE zSNR = '100001' AND I20BELEG = 'SCD012'"))
                  .toInt(),
              0);
    // Joins the product name from the file and the import day, as day, month and two-digit year,
    // into one value.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT I20SVS & '|' & I20IDAT FROM Satz20 WHERE zSNR = '100001' AND "
                                           "I20BELEG = 'KLD'"))
                  .toString(),
              QStringLiteral("O'Schul (Beispiel)|140923"));
    // Checks just the ending, because the folder lies below a test path that differs between runs.
    EXPECT_TRUE(t.app.import.ImportFolder.endsWith(QStringLiteral("export/")));
    EXPECT_EQ(windows.shown, QStringList{QString::fromUtf16(shell::kOverviewForm)});
    EXPECT_FALSE(imports::ImportContextOf(t.app).CombinedPupilImport);
    EXPECT_FALSE(t.ui.busyCursor);
}

// The program's own loader stands behind the item: a cancelled UVD dialog
// ends the load quietly and the item goes on with its own steps. A class
// build that fails fails its step: the survey level builds no leavers on
// top of it.
TEST_F(ImportMenuCommandsTest, TheProgramsLoaderAndAFailedBuild)
{
    school("PS", "100002");
    ImportServices s = rec.services();
    const ImportServices program;
    // Swaps in a single program step; everything else still records. The expected list below
    // therefore has no "UVD 3" entry, although the loader was called.
    s.importUVDFile = program.importUVDFile;
    t.ui.queueCancel();
    shell::TeachingFileImportCommand(ctx, false, s);
    // A cancelled load still leads to the normalisation, and form "PS" asks for both passes.
    EXPECT_EQ(rec.steps, L({"entry phase", "upper school"}));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'\n').toStdString();

    reset();
    school("BK", "100005");
    // Fetched anew, because s still holds the program's loader from the first half.
    s = rec.services();
    // Fails without recording itself, so the list ends at the load. At a vocational college
    // "running numbers" would come next, and its absence shows the stop.
    s.buildClassesFromPupilsVocational = [](shell::ShellContext&) -> platform::Status {
        return platform::Error{0, QStringLiteral("abgebrochen")};
    };
    shell::SurveyLevelPupilFileImportCommand(ctx, s);
    EXPECT_EQ(rec.steps, L({"pupils 0 remembered combined"}));
    // The false says that nothing had been changed yet, since the class build is the first step
    // after the load.
    EXPECT_EQ(messageTexts(),
              QStringList{u"Datenimport: "
                          + imports::StoppedImportText(platform::Error{0, QStringLiteral("abgebrochen")}, false)});
}

// Escape at the question whether the school's teaching lines go, with the
// program's loader and builder, at a general school and at a vocational
// college: the user is told once that nothing was changed, and nothing is:
// not the lines, not the migration rows' order the upper-school pass would
// set (class EF sorts 6 here, the pass writes 1), and no later step runs.
TEST_F(ImportMenuCommandsTest, EscapeAtTheTeachingLinesQuestionChangesNothingAndIsToldOnce)
{
    const ImportServices program;
    const struct {
        const char* name;
        std::function<void(ShellContext&, const ImportServices&)> command;
        const char* file;
        QByteArray bytes;
        bool noticeFirst;  // Extern.dat's notice of the lines read comes before the question
        // Default values for the last two members let the first two rows leave them out; the
        // vocational row overrides them with "BK" and 100005.
        const char* form = "GY";
        const char* number = "100002";
    } cases[] = {
        {"UVD.txt", [](ShellContext& c, const ImportServices& s) { shell::TeachingFileImportCommand(c, false, s); },
         "UVD.txt", "\"Klasse\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\"\r\nEF;3;D;MUE;20;10\r\n", false},
        {"Extern.dat", [](ShellContext& c, const ImportServices& s) { shell::ExternDatImportCommand(c, 0, s); },
         "EXTERN.DAT", "EF  GK 3D   MUE 2010123A\r\n", true},
        {"UVD.txt at a vocational college",
         [](ShellContext& c, const ImportServices& s) { shell::TeachingFileImportCommand(c, false, s); }, "UVD.txt",
         "\"Klasse\";\"TKM\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\"\r\nBFS1;a;3;D;MUE;20;10\r\n", false,
         "BK", "100005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        school(c.form, c.number);
        const QString number = QString::fromUtf8(c.number);
        t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
        t.survey(QStringLiteral("DELETE FROM Satz71 WHERE zSNR = ?"), {number});
        // The stored line has subject XX, which none of the files contain; theirs is D. That makes
        // the old line recognisable after the run.
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71JG, U71FACH, U71WST) "
                                "VALUES (?, '0001', 'H', '05', 'XX', 2)"),
                 {number});
        t.survey(QStringLiteral("DELETE FROM Satz98 WHERE zSNR = ?"), {number});
        t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98SORT) VALUES (?, 'EF', 6)"), {number});
        // The college's class the file's line names.
        t.survey(QStringLiteral("DELETE FROM Satz81 WHERE zSNR = ?"), {number});
        // K81XYKL "BFS1" and K81TK "a" match the Klasse and TKM columns of the vocational file, so
        // its line refers to a class that exists.
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81XYKL, K81TK, K81S) VALUES (?, 'A', 'BFS1', 'a', 20)"),
                 {number});
        // Loaders, builder and upper-school pass are the program's own, while the remaining steps
        // record. An empty list afterwards shows that none of those recorded steps, such as
        // "weekly hours" or "entry phase", ran.
        ImportServices s = rec.services();
        s.importUVDFile = program.importUVDFile;
        s.importExternDat = program.importExternDat;
        s.buildUVDFromExternDat = program.buildUVDFromExternDat;
        // Kept as the program's own because its effect can be read from X98SORT: still 6 if it did
        // not run, 1 if it did.
        s.normaliseUpperSchoolClasses = program.normaliseUpperSchoolClasses;
        t.ui.queueFile(t.writeFile(u"export/" + QString::fromUtf8(c.file), c.bytes));
        if (c.noticeFirst)
            t.ui.queueAnswer(Answer::Ok);
        // Queued last, behind the Ok for the Extern.dat notice, since boxes take their answers in
        // order.
        t.ui.queueAnswer(Answer::Cancel);

        c.command(ctx, s);

        EXPECT_TRUE(rec.steps.isEmpty()) << rec.steps.join(u", ").toStdString();
        const QStringList shown = messageTexts();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), QStringLiteral("Datenimport: Der Import wurde abgebrochen. Es wurden keine Daten geändert."));
        // Together with the check on the last message this shows that the notice came once and
        // closed the run, even where the Extern.dat notice came before it.
        EXPECT_EQ(shown.filter(QStringLiteral("Der Import wurde")).size(), 1) << shown.join(u'\n').toStdString();
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X98SORT FROM Satz98 WHERE zSNR = ?"), {number}).toInt(), 6);
        // The first count shows that the old XX line survived, the second that no line from the
        // file was added beside it.
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ? AND U71FACH = 'XX'"), {number})
                      .toInt(),
                  1);
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ?"), {number}).toInt(), 1);
    }
}

}  // namespace
