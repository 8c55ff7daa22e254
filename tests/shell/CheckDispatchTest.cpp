/*
 * Checks which survey check a menu command starts, for which open window, and under which key the
 * error window then looks for findings. The survey windows are fakes that log what is done to
 * them, and the check runs are replaced in the registry by functions that note the call, so the
 * tests see the dispatch and not the checks. A test opens windows, fills their grids and calls the
 * command, then compares calls, the windows' logs, windows.modal and the current Beleg and id.
 * Later tests use the same fixture for the total check and for databases that refuse a write.
 */
#include "shell/CheckDispatch.h"
#include "shell/CheckMenu.h"

#include "ShellFixture.h"

#include "plausi/CheckRun.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "support/FakeSurveyForm.h"
#include "surveys/scd012/LeaverTrackKey.h"
#include "surveys/small/migration/MigrationForm.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "core/SpecialSchools.h"
#include "plausi/data/SchoolDataCheckData.h"
#include "surveys/scd011/checks/ReligionChecks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using plausi::CheckRunMode;
using plausi::SurveyCheck;
using shell_testing::FakeEvaluation;
using shell_testing::SetSchoolForm;
using testing_support::FakeShellWindows;
using testing_support::FakeSurveyForm;
using testing_support::FakeSurveyGrid;
using testing_support::InstalledSchool;

// Used both to register the fake runs and to remove them. A SurveyCheck value left out here gets
// no fake run, so a dispatch to it would not appear in calls.
constexpr SurveyCheck kAllChecks[] = {
    SurveyCheck::SchoolData,     SurveyCheck::Deferral,   SurveyCheck::Boarding,     SurveyCheck::Address,
    SurveyCheck::GermanSupport,  SurveyCheck::Leaver,     SurveyCheck::Teacher,      SurveyCheck::Teaching,
    SurveyCheck::Class,          SurveyCheck::Residence,  SurveyCheck::AgeStructure, SurveyCheck::TrainingPlace,
    SurveyCheck::Abitur,         SurveyCheck::Migration,  SurveyCheck::Electives,    SurveyCheck::CareGroup,
    SurveyCheck::PracticeCourse, SurveyCheck::SchoolEntryAge, SurveyCheck::LanguageAssessment,
    SurveyCheck::TravellingChildren,
};

// The defaulted comparison lets a test compare the whole vector, which checks the number and order
// of the runs along with form and mode.
struct Call {
    SurveyCheck form;
    CheckRunMode mode;
    bool operator==(const Call&) const = default;
};

// An installed school whose survey windows are fakes and whose check runs
// only note that they were called, through the registry the dispatch uses.
class CheckDispatchTest : public ::testing::Test {
protected:
    // The call is noted before onRun is called, so a hook can read calls.back() to learn which run
    // it is in. The test for an empty onRun is needed because calling an empty std::function
    // throws.
    void SetUp() override
    {
        for (SurveyCheck form : kAllChecks)
            plausi::RegisterSurveyCheckRun(form, [this, form](core::App&, CheckRunMode mode) {
                calls.push_back({form, mode});
                if (onRun)
                    onRun();
                return true;
            });
        school(QStringLiteral("GY"), QStringLiteral("100001"));
    }
    // The registered functions hold this fixture's address, and the registry outlives the fixture.
    // Without the empty replacements a later test could call into a destroyed object.
    void TearDown() override
    {
        for (SurveyCheck form : kAllChecks)
            plausi::RegisterSurveyCheckRun(form, {});
    }

    // Form codes are two characters wide, so the short ones carry a blank, as in "R " and "G ".
    // The number set here is also the one addRow writes, so school() has to come before addRow().
    void school(const QString& form, const QString& number)
    {
        SetSchoolForm(t.app.school, form);
        t.app.school.CurrentSchoolNumber = number;
    }

    // The fake is given the application's list of forms and its window name, under which the
    // dispatch finds it. The returned reference stays good while more windows are opened, because
    // the vector holds pointers and only these move; it ends with windows_.clear() or pop_back().
    FakeSurveyForm& open(const QString& name)
    {
        windows_.push_back(std::make_unique<FakeSurveyForm>(t.app.forms, name));
        return *windows_.back();
    }

    // A row of the school in a survey table, so that "Satz prüfen" finds rows.
    void addRow(const QString& table)
    {
        // Fills the school number alone, which is enough for a check that asks whether the school
        // has rows. The table name is put into the SQL as it is.
        t.survey(u"INSERT INTO " + table + u" (zSNR) VALUES (?)", {t.app.school.CurrentSchoolNumber});
    }

    int beleg() { return plausi::State(t.app).CurrentBeleg; }
    QString checkId() { return plausi::State(t.app).CurrentCheckId; }

    // Members are destroyed in reverse order, so t has to stay first: the shell windows and the
    // survey windows are built on t.app and must go before it.
    InstalledSchool t;
    FakeShellWindows windows{t.app};
    std::vector<std::unique_ptr<FakeSurveyForm>> windows_;
    std::vector<Call> calls;
    std::function<void()> onRun;
};

// The three parts of a class key. Joined without a separator, 05, A and 1 give the id 05A1.
QMap<QString, QString> classRow(const QString& jg, const QString& p, const QString& tk)
{
    return {{QStringLiteral("K81JG"), jg}, {QStringLiteral("K81P"), p}, {QStringLiteral("K81TK"), tk}};
}

// --- "Beleg prüfen": which window wins, what is committed, which run ----------

QStringList names(const std::vector<const char*>& list)
{
    // Reads the names as UTF-8 because some window names hold an umlaut; read as Latin-1,
    // frmFördergruppen would not match any window.
    QStringList out;
    for (const char* n : list)
        out.append(QString::fromUtf8(n));
    return out;
}

// One open-window situation and its outcome. An expected without a value means that no run may be
// called. The committed list holds the log lines in order, and the windows other than the named
// one must have no commit line at all.
struct BelegCase {
    const char* name;
    const char* schoolForm;
    std::vector<const char*> open;
    bool filteredByTeacher;
    std::optional<SurveyCheck> expected;
    const char* window;  // the window whose grids are committed
    std::vector<const char*> committed;
};

TEST_F(CheckDispatchTest, BelegCheckTakesTheFirstOpenWindowInItsOrder)
{
    // Where two windows are open, the list often names the losing one first, so the order of
    // opening cannot explain the result: frmLID123 is opened before frmUVD223, yet the teaching
    // check runs. The Realschule case also has the class window open and still expects no run, so
    // an examination window ends the search even where it has no check.
    const BelegCase cases[] = {
        {"teaching over teacher", "GY", {"frmLID123", "frmUVD223"}, true, SurveyCheck::Teaching, "frmUVD223", {}},
        {"teacher alone", "GY", {"frmLID123"}, false, SurveyCheck::Teacher, "frmLID123", {}},
        {"examination before all", "GY", {"frmKLD323", "frmABIERGA"}, false, SurveyCheck::Abitur, "frmABIERGA", {}},
        {"examination of a Realschule does nothing", "R ", {"frmABIERGA", "frmKLD323"}, false, std::nullopt, "", {}},
        {"classes always commit four grids", "GY", {"frmDependancen", "frmKLD323"}, false, SurveyCheck::Class,
         "frmKLD323", {"commit Grid1", "commit Grid2", "commit Grid3", "commit Grid4"}},
        {"vocational classes commit three", "BK", {"frmKLD323BK"}, false, SurveyCheck::Class, "frmKLD323BK",
         {"commit Grid1", "commit Grid2", "commit Grid3"}},
        {"residence sheet", "GY", {"frmKLD323_Sond"}, false, SurveyCheck::Residence, "frmKLD323_Sond",
         {"commit Grid1", "commit Grid2"}},
        {"electives", "GY", {"frmWahlpflicht"}, false, SurveyCheck::Electives, "frmWahlpflicht", {}},
        {"school-entry age", "G ", {"frmKLD323_Eingang"}, false, SurveyCheck::SchoolEntryAge, "frmKLD323_Eingang",
         {"commit Grid1"}},
        {"leavers", "GY", {"frmSCD012A"}, false, SurveyCheck::Leaver, "frmSCD012A", {}},
        {"addresses last of the grids", "GY", {"frmDependancen"}, false, SurveyCheck::Address, "frmDependancen", {}},
        {"boarding places", "FW", {"frmInternat"}, false, SurveyCheck::Boarding, "frmInternat", {"commit all"}},
        // Window names with an umlaut.
        {"support groups", "GY", {"frmFördergruppen"}, false, SurveyCheck::GermanSupport, "frmFördergruppen",
         {"commit all"}},
        {"support groups of a vocational college", "BK", {"frmFördgrBK"}, false, SurveyCheck::GermanSupport,
         "frmFördgrBK", {"commit all"}},
        {"support groups of a Waldorf school", "FW", {"frmFördgrFW"}, false, SurveyCheck::GermanSupport,
         "frmFördgrFW", {"commit all"}},
        {"practice courses of a Gymnasium", "GY", {"frmSCD011_7"}, false, SurveyCheck::PracticeCourse, "", {}},
        {"practice courses of a vocational college", "BK", {"frmSCD011_7"}, false, std::nullopt, "", {}},
        {"nothing open", "GY", {}, false, std::nullopt, "", {}},
    };
    for (const BelegCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        windows_.clear();
        school(QString::fromLatin1(c.schoolForm), QStringLiteral("100001"));
        t.app.UVD223FilteredByTeacher = c.filteredByTeacher;
        // Each window gets one filled row in its first grid, so an empty grid cannot be the reason
        // that a check does not run.
        for (const QString& name : names(c.open))
            open(name).grid1().rows = {classRow(QStringLiteral("05"), QStringLiteral("A"), QString())};
        // A cancel left over from an earlier action; the command has to clear it, also when no
        // window is open and nothing runs.
        t.app.UserCancelled = true;

        shell::CheckSelectedBeleg(t.app, windows);

        EXPECT_FALSE(t.app.UserCancelled);
        if (c.expected) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls.front(), (Call{*c.expected, CheckRunMode::AllRecords}));
        } else {
            EXPECT_TRUE(calls.empty());
        }
        // Looks at all open windows and not only at the chosen one, so a commit in a window that
        // lost the choice is found too. Other log lines, such as refreshes, are left out of this
        // comparison.
        for (const auto& w : windows_) {
            QStringList commits;
            for (const QString& line : w->log)
                if (line.startsWith(u"commit"))
                    commits.append(line);
            EXPECT_EQ(commits, w->formName() == QString::fromUtf8(c.window) ? names(c.committed) : QStringList())
                << w->formName().toStdString();
        }
    }
}

TEST_F(CheckDispatchTest, BelegCheckCommitsEditedGridsAndBringsBackTheRow)
{
    FakeSurveyForm& teachers = open(QStringLiteral("frmLID123"));
    teachers.grid1().rows = {{}, {}, {}};
    teachers.grid1().row = 3;
    // Only Grid3 is in edit, and the whole log is compared, so the other grids must not be
    // committed. The order counts as well: the commit comes before the refresh, which would drop a
    // pending row, and row 3 is set again after it.
    teachers.grids[QStringLiteral("Grid3")].editing = true;

    shell::CheckSelectedBeleg(t.app, windows);

    EXPECT_EQ(teachers.log, (QStringList{QStringLiteral("commit Grid3"), QStringLiteral("refresh Grid1"),
                                         QStringLiteral("row Grid1 3")}));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CheckDispatchTest, BelegCheckStopsOnARefusedEntryOrARefusedRow)
{
    FakeSurveyForm& classes = open(QStringLiteral("frmKLD323"));
    classes.grid1().rows = {{}};
    // Two separate reasons to stop. First the application's flag for a rejected entry is set, then
    // it is taken back and Grid2 refuses its commit. Grid2 needs no editing mark for this, since
    // the class window commits its four grids in any case.
    t.app.forms.GridInputRejected = true;
    shell::CheckSelectedBeleg(t.app, windows);
    EXPECT_TRUE(calls.empty());

    t.app.forms.GridInputRejected = false;
    classes.grids[QStringLiteral("Grid2")].refusesCommit = true;
    shell::CheckSelectedBeleg(t.app, windows);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CheckDispatchTest, BelegCheckOfAWholeFormWindowOpensOrRefreshesTheErrorWindow)
{
    // The fake run stores no finding, and the error window is opened all the same. The current id
    // and Beleg are set so that the window knows what to show.
    FakeSurveyForm& deferrals = open(QStringLiteral("frmSCD011_3"));
    shell::CheckSelectedBeleg(t.app, windows);
    EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::Deferral, CheckRunMode::AllRecords}}));
    EXPECT_EQ(windows.modal, QStringList{QStringLiteral("frmFehler")});
    EXPECT_EQ(checkId(), QStringLiteral("Zurückstellungen"));
    EXPECT_EQ(beleg(), 9);
    EXPECT_TRUE(deferrals.log.contains(QStringLiteral("window refreshed")));

    // With the error window loaded, its id is kept and no second one opens.
    windows.loaded.append(QStringLiteral("frmFehler"));
    // A foreign id stands for what the loaded error window shows at the moment. The second check
    // may refresh that window but must not change the id, and the count of modal windows stays at
    // 1.
    plausi::State(t.app).CurrentCheckId = QStringLiteral("anderes");
    shell::CheckSelectedBeleg(t.app, windows);
    EXPECT_EQ(windows.modal.size(), 1);
    EXPECT_EQ(checkId(), QStringLiteral("anderes"));
}

// The German-support windows of every school kind, whose names hold an
// umlaut, take "Beleg prüfen": their run and the error window of Beleg 24.
TEST_F(CheckDispatchTest, BelegCheckReachesTheGermanSupportWindows)
{
    for (const char* name : {"frmFördergruppen", "frmFördgrBK", "frmFördgrFW"}) {
        SCOPED_TRACE(name);
        // The school stays a Gymnasium in all three rounds, so the window name alone leads to the
        // run. Each window is removed at the end of its round, or the next name would not be tried
        // on its own.
        open(QString::fromUtf8(name));
        calls.clear();
        windows.modal.clear();
        shell::CheckSelectedBeleg(t.app, windows);
        EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::GermanSupport, CheckRunMode::AllRecords}}));
        EXPECT_EQ(windows.modal, QStringList{QStringLiteral("frmFehler")});
        EXPECT_EQ(beleg(), 24);
        windows_.pop_back();  // the window closes
    }
}

TEST_F(CheckDispatchTest, CareGroupsOpenNoErrorWindowWhileTheSchoolFindingIsStored)
{
    open(QStringLiteral("frmSCD011_5"));
    // The stored finding does not stop the run, only the opening of the error window. As the fake
    // run writes nothing, this row is there or missing purely by the test's own statements, and
    // after the deletion the same command opens the window.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES (?, 9, "
                           "'Schule8-1-Gesamtfehler', 'X1', '1')"),
            {t.app.school.CurrentSchoolNumber});
    shell::CheckSelectedBeleg(t.app, windows);
    EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::CareGroup, CheckRunMode::AllRecords}}));
    EXPECT_TRUE(windows.modal.isEmpty());

    t.admin(QStringLiteral("DELETE FROM PlausiTabelle WHERE zSNR = ?"), {t.app.school.CurrentSchoolNumber});
    shell::CheckSelectedBeleg(t.app, windows);
    EXPECT_EQ(windows.modal, QStringList{QStringLiteral("frmFehler")});
    EXPECT_EQ(checkId(), QStringLiteral("Betreuung"));
}

// A grid that refuses to store its pending row has shown why; the command
// then neither checks the stored data nor reads the grid again (which would
// throw the typed row away).
TEST_F(CheckDispatchTest, ARowTheGridRefusesStopsTheCheckAndKeepsTheEdit)
{
    struct Case {
        const char* name;
        const char* window;
        bool wholeForm;      // "Beleg prüfen", else "Satz prüfen"
        const char* grid;    // the grid whose pending row is refused; none: commitGrids refuses
        const char* field;   // a field the record check needs filled in the current row
        const char* table;   // a table that must hold rows of the school for the record check
    };
    // Windows without a grid name refuse through commitGrids as a whole; the others refuse in the
    // one grid that is in edit. The practice course record also needs a row in Satz49, or the
    // command could stop for want of rows before it reaches the grid.
    const Case cases[] = {
        {"deferrals", "frmSCD011_3", true, nullptr, nullptr, nullptr},
        {"care groups", "frmSCD011_5", true, nullptr, nullptr, nullptr},
        {"boarding", "frmInternat", true, nullptr, nullptr, nullptr},
        {"language assessment", "frmX99SPRACHE", true, nullptr, nullptr, nullptr},
        {"support groups", "frmFördergruppen", true, nullptr, nullptr, nullptr},
        {"practice courses", "frmSCD011_7", true, "grdJahrgang", nullptr, nullptr},
        {"practice course record", "frmSCD011_7", false, "grdJahrgang", nullptr, "Satz49"},
        {"examination record", "frmABIERGA", false, "Grid1", "X93GEB", nullptr},
        {"migration record", "frmMigration", false, "Grid1", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        windows_.clear();
        windows.modal.clear();
        if (c.table)
            addRow(QString::fromUtf8(c.table));
        FakeSurveyForm& w = open(QString::fromUtf8(c.window));
        if (c.grid) {
            FakeSurveyGrid& g = w.grids[QString::fromUtf8(c.grid)];
            // One row with one filled field, under the name X when the case asks for none. The
            // grid needs both marks: editing, so that there is something to commit, and
            // refusesCommit, so that the commit fails.
            g.rows = {{{c.field ? QString::fromUtf8(c.field) : QStringLiteral("X"), QStringLiteral("1")}}};
            g.editing = true;
            g.refusesCommit = true;
        } else {
            w.refusesCommitGrids = true;
        }

        if (c.wholeForm)
            shell::CheckSelectedBeleg(t.app, windows);
        else
            shell::CheckSelectedRecord(t.app, windows);

        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(windows.modal.isEmpty());
        ASSERT_FALSE(w.log.isEmpty());
        // The last log line has to be the refused commit: a refresh after it would read the grid
        // again and lose the typed row. The ASSERT before it is needed because last() must not be
        // called on an empty list.
        EXPECT_TRUE(w.log.last().startsWith(u"commit")) << w.log.join(u", ").toStdString();
    }
}

// The migration window as "Beleg prüfen" colours its control-sum button.
struct FakeMigrationForm : FakeSurveyForm, surveys::small::migration::MigrationWindowHooks {
    using FakeSurveyForm::FakeSurveyForm;
    // Writes into the same log as the other window actions, so log.last() shows that the button
    // was coloured at the end of the command.
    void paintControlSumButton(quint32 colour) override { log.append(u"control sum " + QString::number(colour)); }
};

TEST_F(CheckDispatchTest, MigrationButtonIsLightYellowOnlyWhenSumsAgreeAndAreConfirmed)
{
    // Built directly and not through open(), which makes plain fakes without the hook for the
    // control-sum button.
    FakeMigrationForm migration(t.app.forms, QStringLiteral("frmMigration"));
    const QString snr = t.app.school.CurrentSchoolNumber;
    // The counted sum and the entered sum are both 4, but K84ZUW_JN is 0, so they agree without
    // being confirmed and the colour is 255. The option changes this colour to 16744703. Setting
    // K84ZUW_JN to -1 confirms the sums and gives 8454143; an entered sum of 5 against 4 takes
    // that away again although the confirmation is still set.
    t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98PER) VALUES (?, 4)"), {snr});
    t.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84ZUW, K84ZUW_JN) VALUES (?, 4, 0)"), {snr});

    shell::CheckSelectedBeleg(t.app, windows);
    // The control-sum button is coloured, not the whole-form button.
    EXPECT_EQ(migration.log.last(), QStringLiteral("control sum 255"));
    EXPECT_FALSE(migration.log.contains(QStringLiteral("colour 255")));
    t.app.options.RedWeaknessColours = true;
    EXPECT_EQ(shell::MigrationButtonColour(t.app), 16744703u);

    t.survey(QStringLiteral("UPDATE Satz84 SET K84ZUW_JN = -1 WHERE zSNR = ?"), {snr});
    EXPECT_EQ(shell::MigrationButtonColour(t.app), 8454143u);
    t.survey(QStringLiteral("UPDATE Satz84 SET K84ZUW = 5 WHERE zSNR = ?"), {snr});
    EXPECT_EQ(shell::MigrationButtonColour(t.app), 16744703u);
}

// --- "Satz prüfen" ---------------------------------------------------------

TEST_F(CheckDispatchTest, RecordCheckHandsTheClassKeyToTheErrorWindow)
{
    // The record check wants a stored row of the school besides the row in the grid. The id joins
    // the three fields of the current row, 05, A and 1, to 05A1; the second grid row, with a 7
    // alone, must not be used while row 1 is current.
    addRow(QStringLiteral("Satz81"));
    FakeSurveyForm& classes = open(QStringLiteral("frmKLD323"));
    classes.grid1().rows = {classRow(QStringLiteral("05"), QStringLiteral("A"), QStringLiteral("1")),
                            classRow(QString(), QString(), QStringLiteral("7"))};
    classes.grid1().row = 1;

    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::Class, CheckRunMode::CurrentRecord}}));
    EXPECT_EQ(checkId(), QStringLiteral("05A1"));
    EXPECT_EQ(beleg(), 8);
    EXPECT_EQ(classes.log.last(), QStringLiteral("focus Grid1"));

    // Only the part-class column filled: the key of the two empty fields and it.
    calls.clear();
    // Two empty fields add nothing to the key, so the id is 7. One filled field is enough for the
    // row to count as a record.
    classes.grid1().rows = {classRow(QString(), QString(), QStringLiteral("7"))};
    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(checkId(), QStringLiteral("7"));

    // A new, still empty row, or no row at all: nothing.
    calls.clear();
    classes.grid1().rows = {classRow(QString(), QString(), QString())};
    shell::CheckSelectedRecord(t.app, windows);
    classes.grid1().rows.clear();
    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CheckDispatchTest, RecordCheckNeedsRowsOfTheSchool)
{
    // The same grid row as in the test before, but without addRow: what the grid shows does not
    // count when the table holds no row of the school.
    FakeSurveyForm& classes = open(QStringLiteral("frmKLD323"));
    classes.grid1().rows = {classRow(QStringLiteral("05"), QStringLiteral("A"), QStringLiteral("1"))};
    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(windows.modal.isEmpty());
}

TEST_F(CheckDispatchTest, RecordCheckOfTeachingOverTheTeacherWindowChecksTheTeachingRow)
{
    addRow(QStringLiteral("Satz71"));
    // With the teaching window filtered by teacher, both windows are open and the teaching row has
    // to win. Its id joins U71UENR and U71SATZID, 12 and 77, to 1277 under Beleg 7; the teacher
    // row would have given MUE. Showing the errors afterwards must arrive at the same id and
    // Beleg.
    t.app.UVD223FilteredByTeacher = true;
    open(QStringLiteral("frmLID123")).grid1().rows = {{{QStringLiteral("L61LEHK"), QStringLiteral("MUE")}}};
    open(QStringLiteral("frmUVD223")).grid1().rows = {
        {{QStringLiteral("U71UENR"), QStringLiteral("12")}, {QStringLiteral("U71SATZID"), QStringLiteral("77")}}};

    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::Teaching, CheckRunMode::CurrentRecord}}));
    EXPECT_EQ(checkId(), QStringLiteral("1277"));
    EXPECT_EQ(beleg(), 7);

    shell::ShowErrorsOfCurrentRecord(t.app, windows);
    EXPECT_EQ(checkId(), QStringLiteral("1277"));
    EXPECT_EQ(beleg(), 7);
}

TEST_F(CheckDispatchTest, RecordCheckOfPrimarySchoolLeaversOnlyCommits)
{
    school(QStringLiteral("G "), QStringLiteral("100001"));
    // The stored row and the filled grid row rule out the other reasons for not running, so the
    // school form is what keeps the check away. The log must hold the commit and nothing more, not
    // even a refresh.
    addRow(QStringLiteral("Satz51"));
    FakeSurveyForm& leavers = open(QStringLiteral("frmSCD012A"));
    leavers.grid1().rows = {{{QStringLiteral("V51JG"), QStringLiteral("04")}}};
    leavers.grid1().editing = true;
    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(leavers.log, QStringList{QStringLiteral("commit Grid1")});
}

TEST_F(CheckDispatchTest, RecordCheckOfLeaversClearsARefusedEntryWhenItStops)
{
    addRow(QStringLiteral("Satz51"));
    open(QStringLiteral("frmSCD012A")).grid1().rows = {{{QStringLiteral("V51JG"), QStringLiteral("10")}}};
    // The rejected entry stops the command and is used up by it. If the flag stayed set, the next
    // command would stop as well, without a new wrong entry.
    t.app.forms.GridInputRejected = true;
    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(t.app.forms.GridInputRejected);
}

// The check run records a college numbered 8xxxxx under the key of its
// 1xxxxx number; the error window of the current track finds them there.
TEST_F(CheckDispatchTest, AdultEducationLeaverKeyUsesTheKeySchoolNumberWhenCheckingAndShowing)
{
    // For this number the key has three parts, level, V51SFZ and V51FKNEU, each trimmed and joined
    // with a blank: " 01", "3 " and "AB" give 01 3 AB. If 863910 were not traced back to 163910,
    // the key would end after 01 3, as for other colleges of this form. The check and the later
    // display have to build the same key.
    school(QStringLiteral("WB"), QStringLiteral("863910"));
    addRow(QStringLiteral("Satz51"));
    open(QStringLiteral("frmSCD012WB")).grid1().rows = {{{QStringLiteral("V51JG"), QStringLiteral(" 01")},
                                                         {QStringLiteral("V51SFZ"), QStringLiteral("3 ")},
                                                         {QStringLiteral("V51FKNEU"), QStringLiteral("AB")}}};
    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::Leaver, CheckRunMode::CurrentRecord}}));
    EXPECT_EQ(checkId(), QStringLiteral("01 3 AB"));
    EXPECT_EQ(beleg(), 11);

    shell::ShowErrorsOfCurrentRecord(t.app, windows);
    EXPECT_EQ(checkId(), QStringLiteral("01 3 AB"));
}

TEST_F(CheckDispatchTest, RecordCheckOfAddressesAndReligion)
{
    addRow(QStringLiteral("Satz02"));
    FakeSurveyForm& addresses = open(QStringLiteral("frmDependancen"));
    addresses.grid1().rows = {{{QStringLiteral("B02Merkmal"), QStringLiteral("02")}}};
    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::Address, CheckRunMode::CurrentRecord}}));
    EXPECT_EQ(checkId(), QStringLiteral("02"));
    EXPECT_EQ(beleg(), 22);
    // Closes the address window and forgets its run, so the second half starts with the religion
    // window alone.
    windows_.clear();
    calls.clear();

    addRow(QStringLiteral("Satz42"));
    FakeSurveyForm& religion = open(QStringLiteral("frmSCD011_1"));
    const auto religionRow = [](const char* level, const char* focus) {
        return QMap<QString, QString>{{QStringLiteral("S42SL"), QString::fromLatin1(level)},
                                   {QStringLiteral("S42FSP"), QString::fromLatin1(focus)},
                                   {QStringLiteral("S42SGL"), QStringLiteral("   ")}};
    };
    // The two grids hold different levels, so the id shows which one was read. Grid2 is active, so
    // RK is used and not EV; the blanks after it are trimmed and the id becomes "Religion RK". The
    // focus goes back to the same grid.
    religion.grids[QStringLiteral("Grid2")].rows = {religionRow("RK ", "  ")};
    religion.grid1().rows = {religionRow("EV ", "  ")};
    religion.active = QStringLiteral("Grid2");
    shell::CheckSelectedRecord(t.app, windows);
    EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::SchoolData, CheckRunMode::CurrentRecord}}));
    EXPECT_EQ(checkId(), QStringLiteral("Religion RK"));
    EXPECT_EQ(beleg(), 9);
    EXPECT_EQ(religion.log.last(), QStringLiteral("focus Grid2"));
}

// --- "Fehler des aktuellen Satzes" -----------------------------------------

TEST_F(CheckDispatchTest, ErrorsOfTheCurrentRecordByWindowOrder)
{
    struct Case {
        const char* name;
        std::vector<const char*> open;
        const char* id;
        int beleg;
    };
    // One row with the key fields of several windows, given to each window that is opened. The id
    // then depends only on which window is chosen and which fields it reads, not on the data.
    const QMap<QString, QString> row{{QStringLiteral("L61LEHK"), QStringLiteral("MUE")},
                                     {QStringLiteral("X93SLN"), QStringLiteral("S1")},
                                     {QStringLiteral("K81JG"), QStringLiteral("05")},
                                     {QStringLiteral("K81P"), QStringLiteral("A")},
                                     {QStringLiteral("K81TK"), QStringLiteral("1")},
                                     {QStringLiteral("X98KLAKX"), QStringLiteral("5A")},
                                     {QStringLiteral("B02Merkmal"), QStringLiteral("03")},
                                     {QStringLiteral("U72WPUAB"), QStringLiteral("WP1")}};
    // Some windows give a fixed id, such as Internat or Fakir, because their findings belong to
    // the whole sheet; others build it from the row. Again the losing window is sometimes opened
    // first: frmKLD323 before frmLID123 must still give MUE and Beleg 6.
    const Case cases[] = {
        {"teachers before classes", {"frmKLD323", "frmLID123"}, "MUE", 6},
        {"examination", {"frmABIERGA"}, "S1", 12},
        {"boarding", {"frmInternat", "frmKLD323"}, "Internat", 17},
        {"travelling children", {"frmFakir"}, "Fakir", 13},
        {"part 6", {"frmSCD011_6"}, "offene GTS", 9},
        {"classes before addresses", {"frmDependancen", "frmKLD323"}, "05A1", 8},
        {"age sheet", {"frmKLD323_Alter"}, "05A1", 20},
        {"migration", {"frmMigration"}, "5A", 19},
        {"addresses", {"frmDependancen"}, "03", 22},
        {"electives", {"frmWahlpflicht"}, "WP1", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows_.clear();
        windows.modal.clear();
        for (const QString& name : names(c.open))
            open(name).grid1().rows = {row};
        shell::ShowErrorsOfCurrentRecord(t.app, windows);
        EXPECT_EQ(checkId(), QString::fromUtf8(c.id));
        EXPECT_EQ(beleg(), c.beleg);
        EXPECT_EQ(windows.modal, QStringList{QStringLiteral("frmFehler")});
    }
    // calls is not cleared in the loop, so this one line covers all the cases: showing errors
    // starts no check.
    EXPECT_TRUE(calls.empty());

    // The religion window is not handled here.
    windows_.clear();
    windows.modal.clear();
    open(QStringLiteral("frmSCD011_1"));
    shell::ShowErrorsOfCurrentRecord(t.app, windows);
    EXPECT_TRUE(windows.modal.isEmpty());
}

// --- the record keys -------------------------------------------------------

// The error window finds a leavers row's findings under the key the check
// run recorded them: the one leaver key, by school kind and number.
TEST(RecordKeys, LeaverKeysBySchoolFormAndNumber)
{
    struct Case {
        const char* form;
        const char* number;
        bool flag;
        const char* key;
    };
    // The same fields give different keys by school form and number. 164264 puts SGL and FKNEU
    // into its key while 864264 leaves them out, so this Waldorf school is known here by one
    // number only, whereas the college is known by both. BK and SB put SGL and FKNEU before the
    // level. Where the flag is part of the key, it is written as 0 or -1.
    const Case cases[] = {
        {"WB", "163910", true, "01 3 AB"},
        {"WB", "863910", true, "01 3 AB"},
        {"WB", "100001", true, "01 3"},
        {"FW", "164264", false, "01 G1 AB L1 L2 0"},
        {"FW", "864264", true, "01 L1 L2 -1"},
        {"BK", "100001", false, "G1 AB 01 L1 L2 0"},
        {"SB", "100001", true, "G1 AB 01 L1 L2 -1"},
        {"GY", "100001", true, "01 G1 L1 L2 -1"},
    };
    // JG and FKNEU carry blanks at their ends, which must not reach the key: " 01 " becomes 01.
    const surveys::scd012::LeaverTrackFields fields{.JG = QStringLiteral(" 01 "), .SGL = QStringLiteral("G1"),
                                         .FKNEU = QStringLiteral("AB "), .FSP = QStringLiteral("L1"),
                                         .FSP2 = QStringLiteral("L2"), .SFZ = QStringLiteral("3")};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.number);
        core::SchoolContext school;
        SetSchoolForm(school, QString::fromLatin1(c.form));
        school.CurrentSchoolNumber = QString::fromLatin1(c.number);
        surveys::scd012::LeaverTrackFields f = fields;
        f.SBH = c.flag;
        EXPECT_EQ(surveys::scd012::LeaverTrackKey(school, f), QString::fromLatin1(c.key));
    }
    // Only the leading 8 is exchanged for a 1, so 863910 gives 163910; a number that already
    // begins with 1 comes back as it is.
    EXPECT_EQ(core::LookupNumber(QStringLiteral("863910")), QStringLiteral("163910"));
    EXPECT_EQ(core::LookupNumber(QStringLiteral("164264")), QStringLiteral("164264"));
}

// The college and the Waldorf school with rules of their own are known by
// either of their numbers only where the predicate says so; the plain
// predicates take the number they are given (the caller chooses the school
// number or the lookup number), so the second number does not match there.
TEST(SpecialSchools, OnlyTheEitherNumberPredicatesLookTheSecondNumberUp)
{
    struct Case {
        const char* number;
        bool collegeEither, waldorfEither, college, waldorf;
    };
    // The numbers beginning with 9 and 2 differ from the known ones in the first digit alone and
    // must not match, so the predicates may not simply compare the last five digits. A number that
    // is too short and an empty one match nothing.
    const Case cases[] = {
        {"163910", true, false, true, false},   {"863910", true, false, false, false},
        {"963910", false, false, false, false}, {"164264", false, true, false, true},
        {"864264", false, true, false, false},  {"264264", false, false, false, false},
        {"16391", false, false, false, false},  {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QString::fromLatin1(c.number);
        EXPECT_EQ(core::IsCollegeWithOwnRulesByEitherNumber(number), c.collegeEither);
        EXPECT_EQ(core::IsWaldorfSchoolWithOwnRulesByEitherNumber(number), c.waldorfEither);
        EXPECT_EQ(core::IsCollegeWithOwnRules(number), c.college);
        EXPECT_EQ(core::IsWaldorfSchoolWithOwnRules(number), c.waldorf);
    }
    EXPECT_EQ(core::CollegeWithOwnRulesNumber(), QStringLiteral("163910"));
    EXPECT_EQ(core::WaldorfSchoolWithOwnRulesNumber(), QStringLiteral("164264"));
}

// "Satz prüfen" looks the row's findings up under the key the check run
// stored them under: trimmed, and the same whichever grid has the focus
// (at Waldorf and compound primary schools the third grid once gave the
// level alone, a key no finding carries).
TEST(RecordKeys, ReligionRowKeyIsTheKeyOfTheCheckRun)
{
    struct Case {
        const char* form;
        bool compound;
        const char* key;
    };
    // The key depends on the school form: SG and FW use the focus alone, BK the level and the
    // focus, and a primary school adds S42SGL only when it is a compound school. Other forms use
    // the level alone, as GY shows.
    const Case cases[] = {
        {"SG", false, "FS"}, {"FW", false, "FS"}, {"BK", false, "SLFS"},
        {"G ", true, "SLGL"}, {"G ", false, "SL"}, {"GY", false, "SL"},
    };
    plausi::data::ReligionCheckRow row;
    row.S42SL = QStringLiteral("SL ");
    row.S42FSP = QStringLiteral("FS");
    row.S42SGL = QStringLiteral(" GL");
    // Hands the values of the same row to ReligionRowKey by column name. Any name other than the
    // first two gives S42SGL, so a column added to the key needs its own branch here.
    auto field = [&](const QString& name) {
        if (name == u"S42SL")
            return row.S42SL;
        if (name == u"S42FSP")
            return row.S42FSP;
        return row.S42SGL;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        core::SchoolContext school;
        SetSchoolForm(school, QString::fromLatin1(c.form));
        school.IsCompoundSchool = c.compound;
        const QString key = shell::ReligionRowKey(school, field);
        EXPECT_EQ(key, QString::fromLatin1(c.key));
        // The comparison that matters: the dispatch and the check run build the key in separate
        // functions, and a change to one of them alone would leave the error window empty for this
        // row.
        EXPECT_EQ(u"Religion " + key, surveys::scd011::checks::RecordId(school, row));
    }
}

// --- Prüfen menu ----------------------------------------------------------

TEST(CheckReport, ListCodeByOpenWindow)
{
    // The code is chosen by window name alone. No window at all and a window without a list of its
    // own, such as frmSchuldaten, both give 100.
    EXPECT_EQ(shell::CheckReportListCode(QStringLiteral("frmKLD323BK")), 115);
    EXPECT_EQ(shell::CheckReportListCode(QStringLiteral("frmSCD011_7")), 111);
    EXPECT_EQ(shell::CheckReportListCode(QStringLiteral("frmFördgrFW")), 129);
    EXPECT_EQ(shell::CheckReportListCode(QStringLiteral("frmDependancen")), 128);
    EXPECT_EQ(shell::CheckReportListCode(QString()), 100);
    EXPECT_EQ(shell::CheckReportListCode(QStringLiteral("frmSchuldaten")), 100);
}

struct FindingRow {
    QString key;
};

// Records X1 for whatever row it is given, so a run with one row is sure to leave one finding.
bool AlwaysX1(plausi::CheckRun<FindingRow>& run, const FindingRow&)
{
    run.record(QStringLiteral("X1"));
    return false;
}

// Adds what the total check needs to the fake windows and runs. ctx is built from menu and
// evaluation, and members are initialised in the order of their declaration, so it has to stay
// below them.
class TotalCheckCommandTest : public CheckDispatchTest {
protected:
    bool withFinding = false;

    shell::MenuModel menu{shell::MainMenuTree()};
    FakeEvaluation evaluation;
    shell::ShellContext ctx{t.app, menu, windows, evaluation, {}};

    // A class run that finds one error, as a real run stores it.
    void finding()
    {
        // The registered fakes store nothing, so this runs the real RunChecks with a small
        // definition: one record with the key 05A under Beleg 8 and one check that always records.
        // Tests call it from onRun, that is in the middle of the total check.
        plausi::CheckRunDefinition<FindingRow> def;
        def.beleg = 8;
        def.wholeFormId = QStringLiteral("KLD-Gesamtfehler");
        def.loadRecords = [](core::App&, CheckRunMode) { return QVector<FindingRow>{{QStringLiteral("05A")}}; };
        def.recordKey = [](const FindingRow& r) { return r.key; };
        def.recordChecks = {{"X1", AlwaysX1}};
        plausi::RunChecks(t.app, def, CheckRunMode::AllRecords);
    }
};

TEST_F(TotalCheckCommandTest, MarksItselfRunningWhileTheRunsWork)
{
    QStringList seen;
    // The mark can only be seen from inside a run, since the command clears it before it returns.
    // The list also proves that at least one run was called.
    onRun = [&] { seen.append(t.app.TotalCheckRunning); };
    shell::TotalCheckCommand(ctx);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QStringLiteral("Wahr"));
    EXPECT_TRUE(t.app.TotalCheckRunning.isEmpty());
}

TEST_F(TotalCheckCommandTest, RemovesTheEmptyTrainingRowsOfAVocationalCollege)
{
    school(QStringLiteral("BK"), QStringLiteral("100001"));
    const QString snr = t.app.school.CurrentSchoolNumber;
    // Three rows that differ in one point each: an empty one of this school, one with a value of
    // 2, and an empty one of another school. Only the first may go, which leaves one row for each
    // number.
    t.survey(QStringLiteral("INSERT INTO Satz85 (zSNR, K85BET, K85TR) VALUES (?, 0, 0)"), {snr});
    t.survey(QStringLiteral("INSERT INTO Satz85 (zSNR, K85BET, K85TR) VALUES (?, 2, 0)"), {snr});
    t.survey(QStringLiteral("INSERT INTO Satz85 (zSNR, K85BET, K85TR) VALUES ('999999', 0, 0)"));
    shell::TotalCheckCommand(ctx);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz85"), snr), 1);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz85"), QStringLiteral("999999")), 1);
}

TEST_F(TotalCheckCommandTest, NoticeOnlyWithFindingsAndWithoutComments)
{
    // The findings a run leaves; the total check drops those it did not rebuild.
    onRun = [&] {
        // The hook is called for each run of the total check, so the finding is stored in the
        // class run alone; calls.back() is the run that is at work.
        if (calls.back().form == SurveyCheck::Class && withFinding)
            finding();
    };
    struct Case {
        const char* name;
        bool findings;
        bool comment;
        bool closing;
        bool notice;
    };
    const Case cases[] = {
        {"findings, no comment", true, false, false, true},
        {"no findings", false, false, false, false},
        {"findings and a comment", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Findings and comments are removed in each round, as the comment of one case would
        // otherwise suppress the notice in the next.
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        t.survey(QStringLiteral("DELETE FROM Satz03"));
        windows.modal.clear();
        withFinding = c.findings;
        t.app.school.SchoolIsClosing = c.closing;
        // One row of the school in Satz03 counts as a comment, and its text is not needed.
        if (c.comment)
            t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr) VALUES (?, 1)"),
                     {t.app.school.CurrentSchoolNumber});
        shell::TotalCheckCommand(ctx);
        EXPECT_EQ(windows.modal.contains(QStringLiteral("frmKMInfo")), c.notice);
    }
}

TEST_F(TotalCheckCommandTest, AClosingSchoolNeverSeesTheNotice)
{
    // The examination run of a Gymnasium runs for a closing school too.
    onRun = [&] {
        if (calls.back().form == SurveyCheck::Abitur)
            finding();
    };
    // First the same school while it is not closing: the notice must appear, or its absence in the
    // second half would prove nothing.
    shell::TotalCheckCommand(ctx);
    ASSERT_EQ(windows.modal, QStringList{QStringLiteral("frmKMInfo")});

    windows.modal.clear();
    t.app.school.SchoolIsClosing = true;
    shell::TotalCheckCommand(ctx);
    // Makes sure that the closing school does have findings, so that the missing notice comes from
    // its closing and not from an empty table.
    EXPECT_GT(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = ?"),
                           {t.app.school.CurrentSchoolNumber}),
              0);
    EXPECT_TRUE(windows.modal.isEmpty());
}


// "Beleg prüfen" of the religion sheet first brings its rows in line with
// the classes: when that cannot be written the sheet's check does not run on
// rows that do not follow the classes, and the failure is shown once.
TEST_F(CheckDispatchTest, BelegCheckOfTheReligionSheetDoesNotRunWhenItsRowsCannotFollowTheClasses)
{
    open(QStringLiteral("frmSCD011_1"));
    // A class without a matching row in the religion table, so that bringing the sheet in line
    // needs an INSERT into Satz42. Without it there would be nothing to write and the fault set
    // below would never be met.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81JG, K81P) VALUES (4711, ?, '05a', '05', 'a')"),
             {t.app.school.CurrentSchoolNumber});
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("INSERT"));
    t.ui.messages.clear();
    shell::CheckSelectedBeleg(t.app, windows);
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(t.ui.messages.size(), 1);

    t.ui.messages.clear();
    // The same command with the fault lifted: the run is called and no message appears, so the
    // fault alone had stopped it.
    shell::CheckSelectedBeleg(t.app, windows);
    EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::SchoolData, CheckRunMode::AllRecords}}));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// The steps before the runs write what the runs read: one that cannot write
// ends the check before any run, is told once, and nothing is marked checked.
TEST_F(TotalCheckCommandTest, AStepBeforeTheRunsThatCannotWriteEndsTheCheck)
{
    struct Case {
        const char* name;
        const char* table;
        const char* event;
        const char* message;  // the beginning of the one message
    };
    const Case cases[] = {
        {"the migration rows of the classes", "Satz98", "INSERT", "Fehler beim Füllen der Klassen Zuwanderungsgeschichte"},
        {"the German support groups", "Satz90", "UPDATE", "Fehler beim Ermitteln der Deutschfördergruppen"},
        {"the school's coordinates", "Satz01", "UPDATE", "Fehler beim Eintragen der Koordinaten der Schule"},
    };
    const QString snr = t.app.school.CurrentSchoolNumber;
    // Gives each step something to write: the class calls for a migration row, and the rows in
    // Satz90 and Satz01 can be updated. A step with nothing to write would not meet its fault.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81JG, K81P) VALUES (4711, ?, '05a', '05', 'a')"),
             {snr});
    t.survey(QStringLiteral("INSERT INTO Satz90 (zSNR) VALUES (?)"), {snr});
    t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR) VALUES (?)"), {snr});
    const QString survey = t.app.paths.SurveyDbPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds after the first get past the migration step, which fills this table. Emptying
        // it makes each round start alike, with a migration row still to be inserted.
        t.survey(QStringLiteral("DELETE FROM Satz98"));
        calls.clear();
        t.ui.messages.clear();
        testing_support::FailWritesTo(survey, QString::fromLatin1(c.table), QString::fromLatin1(c.event));
        shell::TotalCheckCommand(ctx);
        // Lifted before the expectations, so that a failed ASSERT below cannot leave the survey
        // database refusing writes.
        testing_support::LetWritesSucceed(survey);
        EXPECT_TRUE(calls.empty()) << "a run was called";
        EXPECT_TRUE(t.app.TotalCheckRunning.isEmpty());
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QString::fromUtf8(c.message))) << t.ui.lastMessage().text.toStdString();
    }
    // Without the fault the runs are called.
    t.ui.messages.clear();
    shell::TotalCheckCommand(ctx);
    EXPECT_FALSE(calls.empty());
}

// "Satz prüfen" and "Beleg prüfen" read the school's coordinates too: when
// they cannot be written the check does not run, after one message.
TEST_F(CheckDispatchTest, RecordAndBelegCheckDoNotRunWithoutTheSchoolsCoordinates)
{
    shell::MenuModel menu{shell::MainMenuTree()};
    FakeEvaluation evaluation;
    shell::ShellContext ctx{t.app, menu, windows, evaluation, {}};
    open(QStringLiteral("frmLID123"));
    // The teacher row is what the record check asks for, and the Satz01 row is what the
    // coordinates are written to, so that the UPDATE meets the fault.
    addRow(QStringLiteral("Satz61"));
    addRow(QStringLiteral("Satz01"));
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz01"), QStringLiteral("UPDATE"));
    // Both commands have the same signature, so one loop covers them. The fault stays set for both
    // rounds, and each must show the message anew.
    for (const auto command : {&shell::CheckRecordCommand, &shell::CheckBelegCommand}) {
        calls.clear();
        t.ui.messages.clear();
        command(ctx);
        EXPECT_TRUE(calls.empty());
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Eintragen der Koordinaten der Schule")));
    }
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
    shell::CheckBelegCommand(ctx);
    EXPECT_EQ(calls, (std::vector<Call>{{SurveyCheck::Teacher, CheckRunMode::AllRecords}}));
}

}  // namespace
