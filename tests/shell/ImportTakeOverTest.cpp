/*
 * Exercises the take-over of staged import rows: which builders run for a staging table, source
 * window and school form, and what follows when one fails, is cancelled or is refused. A test sets
 * the school form and the kind and source in the import context, then calls TakeOverImportedRows
 * with a set of replaceable steps. Most steps are recorders that log their name, while some tests
 * put back the program's own builder to see the database and the notices. Results are read from
 * the recorded calls, the refreshed windows, the messages and the tables. The import table window
 * is closed by each run, so tests that check its closing across several runs load it again first.
 */
#include "imports/ImportTakeOver.h"

#include "ShellFixture.h"
#include "core/App.h"
#include "imports/ImportChain.h"
#include "imports/ImportContext.h"
#include "imports/PupilImportMark.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "shell/DataImportMenus.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuModel.h"
#include "support/DatabaseFaults.h"
#include "support/FakeSurveyForm.h"
#include "support/InstalledSchool.h"
#include "surveys/common/SurveyFormRefresh.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using imports::ImportTakeOverServices;
using shell_testing::SetSchoolForm;
using testing_support::FakeSurveyForm;
using testing_support::InstalledSchool;

// Fixture for one installed school, adding recorders for the steps and for the window refresh. The
// recorders capture this fixture, so services made by recording() must not outlive the test. The
// recorded lists grow over all take-overs of a test until the test clears them.
class ImportTakeOverTest : public shell_testing::InstalledShellTest {
protected:
    // Starts as a GE school with the import table window open, so a test with a single take-over
    // need not load that window itself.
    ImportTakeOverTest() : InstalledShellTest(u"100003"_s)
    {
        SetSchoolForm(t.app.school, u"GE"_s);
        windows.loaded.append(u"frmImportTabelle"_s);
    }

    // Returns a reference to the current number, not a copy, so SQL bound with it follows a test
    // that switches the school.
    const QString& school() { return t.app.school.CurrentSchoolNumber; }
    // Removes the current school's rows only. The table name is joined into the SQL because an
    // identifier cannot be a bound parameter; the school number is bound.
    void clear(const QString& table) { t.survey(u"DELETE FROM " + table + u" WHERE zSNR = ?", {school()}); }
    // Sets the two values that choose the route, and must therefore run before the take-over. For
    // example, 0 and 2 lead to the class building, while 9 has no steps at all and leaves just the
    // work that follows them, such as reading the windows again.
    void table(int kind, int source)
    {
        imports::ImportContextOf(t.app).ImportTableKind = kind;
        imports::ImportContextOf(t.app).ImportSource = source;
    }
    // Every step records its name instead of building.
    ImportTakeOverServices recording()
    {
        ImportTakeOverServices s;
        // Pairs each step's slot in s with the name it logs, so one loop can replace them all. The
        // names must equal those of TakeOverStepName, because the dispatch test compares both with
        // the same list.
        const std::pair<ImportTakeOverServices::Step*, const char*> steps[] = {
            {&s.BuildClassesFromPupils, "BuildClassesFromPupils"},
            {&s.BuildClassesFromPupilsVocational, "BuildClassesFromPupilsVocational"},
            {&s.GenerateRunningNumbers, "GenerateRunningNumbers"},
            {&s.ApplyVocationalClassMapping, "ApplyVocationalClassMapping"},
            {&s.NormaliseClassCodes, "NormaliseClassCodes"},
            {&s.NormaliseUpperSchoolClasses, "NormaliseUpperSchoolClasses"},
            {&s.ImportSCD011FromPupils, "ImportSCD011FromPupils"},
            {&s.BuildSCD012FromPupils, "BuildSCD012FromPupils"},
            {&s.BuildSCD012FromPupilsVocational, "BuildSCD012FromPupilsVocational"},
            {&s.BuildSCD012FromPupilsAdultEducation, "BuildSCD012FromPupilsAdultEducation"},
            {&s.BuildUVDFromUVDFile, "BuildUVDFromUVDFile"},
            {&s.BuildUVDFromUVDFileVocational, "BuildUVDFromUVDFileVocational"},
            {&s.UpdateTeacherWeeklyHours, "UpdateTeacherWeeklyHours"},
            {&s.BuildAbiturRecordsFromImport, "BuildAbiturRecordsFromImport"},
            {&s.GY8GY9setzen, "GY8GY9setzen"},
            {&s.BuildAddressRecordsFromImport, "BuildAddressRecordsFromImport"},
            {&s.ShowRecordCheckByAddresses, "ShowRecordCheckByAddresses"},
        };
        // The lambda holds the fixture and its own copy of the name but nothing of the local s, so
        // it stays valid when s is returned or copied.
        for (const auto& [member, name] : steps)
            *member = [this, n = QString::fromLatin1(name)](core::App&) {
                // Logged before the failure check, so a step that fails still appears in calls as
                // the last one that was started.
                calls.append(n);
                // The import table window is gone before the first builder starts.
                EXPECT_FALSE(windows.IsFormLoaded(u"frmImportTabelle"_s)) << n.toStdString();
                // The busy cursor has to be on while a step works; the tests check separately that
                // it is off again afterwards.
                EXPECT_TRUE(t.ui.busyCursor) << n.toStdString();
                // The name is compared when the step runs, so a test may set failing before or
                // after recording(). Empty, as it is at the start, it matches no step and all
                // succeed.
                if (failing == n)
                    return platform::Status(platform::Error{0, u"Bilden abgebrochen"_s});
                return platform::Status();
            };
        // Notes the window and then passes the call on to the program's refresh, so the fake
        // windows still log which grids were read again.
        s.refresh = [this](core::App& app, const QString& form, const QStringList& grids) {
            refreshed.append(form);
            return surveys::common::RefreshOpenSurveyForm(app, form, grids);
        };
        return s;
    }

    // Names of the recorded steps in the order they were started. A program builder put in place
    // of a recorder leaves no entry here.
    QStringList calls;
    // Names of the windows handed to the refresh, in order, including those whose refresh then
    // fails.
    QStringList refreshed;
    QString failing;  // the recorded step that fails
};

// The dispatch: the staging table, the window it was opened from and the
// kind of school choose the builders and passes, in their order.
TEST_F(ImportTakeOverTest, TheDispatchRunsTheStepsOfTheTableInOrder)
{
    // One route: the kind and source of the staged table, the two-character school form, the
    // school number and the steps expected in order. An empty list means that the take-over
    // succeeds without building anything.
    struct Case {
        int kind;
        int source;
        const char* form;
        const char* number;
        QStringList steps;
    };
    const QString classes = u"BuildClassesFromPupils"_s, entry = u"NormaliseClassCodes"_s,
                  upper = u"NormaliseUpperSchoolClasses"_s, hours = u"UpdateTeacherWeeklyHours"_s;
    // Forms with one letter carry a trailing blank, as in "R ". The form decides both the builder
    // and the passes after it: for 0/2, PS gets class building and both normalising passes, GY
    // drops the first pass, "R " drops both, and BK has a chain of its own. The two GE rows for
    // 2/7 differ only in the school number: 164197 does not get GY8GY9setzen.
    const Case cases[] = {
        {0, 2, "PS", "100003", {classes, entry, upper}},
        {0, 2, "GY", "100003", {classes, upper}},
        {0, 2, "R ", "100003", {classes}},
        {0, 2, "FW", "100003", {classes, entry}},
        {0, 2, "BK", "100003",
         {u"BuildClassesFromPupilsVocational"_s, u"GenerateRunningNumbers"_s, u"ApplyVocationalClassMapping"_s}},
        {0, 5, "V ", "100003", {u"ImportSCD011FromPupils"_s, entry}},
        {0, 5, "FW", "100003", {u"ImportSCD011FromPupils"_s}},  // unlike the class-data route
        {0, 5, "SG", "100003", {u"ImportSCD011FromPupils"_s, upper}},
        {0, 5, "BK", "100003", {u"ImportSCD011FromPupils"_s}},
        {0, 4, "BK", "100003", {u"BuildSCD012FromPupilsVocational"_s}},
        {0, 4, "WB", "100003", {u"BuildSCD012FromPupilsAdultEducation"_s}},
        {0, 4, "H ", "100003", {u"BuildSCD012FromPupils"_s}},
        {0, 3, "H ", "100003", {}},
        {1, 3, "BK", "100003", {u"BuildUVDFromUVDFileVocational"_s, hours}},
        {1, 3, "G ", "100003", {u"BuildUVDFromUVDFile"_s, entry, hours}},
        {1, 3, "GE", "100003", {u"BuildUVDFromUVDFile"_s, upper, hours}},
        {1, 2, "G ", "100003", {}},
        {2, 7, "GE", "100003", {u"BuildAbiturRecordsFromImport"_s, u"GY8GY9setzen"_s}},
        {2, 7, "GE", "164197", {u"BuildAbiturRecordsFromImport"_s}},
        {2, 7, "GY", "100003", {u"BuildAbiturRecordsFromImport"_s}},
        {2, 1, "GE", "100003", {}},
        {4, 22, "G ", "100003", {u"BuildAddressRecordsFromImport"_s, u"ShowRecordCheckByAddresses"_s}},
        {4, 2, "G ", "100003", {u"BuildAddressRecordsFromImport"_s, u"ShowRecordCheckByAddresses"_s}},
        {9, 2, "G ", "100003", {}},
    };
    const ImportTakeOverServices services = recording();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.source) + " " + c.form + " " + c.number);
        calls.clear();
        // The previous round closed the window, so it is loaded again; otherwise the check for its
        // closing would hold without the take-over doing anything.
        windows.loaded.append(u"frmImportTabelle"_s);
        SetSchoolForm(t.app.school, QString::fromLatin1(c.form));
        t.app.school.CurrentSchoolNumber = QString::fromLatin1(c.number);
        table(c.kind, c.source);

        EXPECT_TRUE(imports::TakeOverImportedRows(t.app, windows, services).ok());

        EXPECT_EQ(calls, c.steps);
        // TakeOverSteps must give the same list as the steps that really ran, so the plan and its
        // execution cannot drift apart.
        QStringList names;
        for (imports::TakeOverStep s : imports::TakeOverSteps(c.kind, c.source, t.app.school))
            names.append(imports::TakeOverStepName(s));
        EXPECT_EQ(names, c.steps);
        EXPECT_FALSE(windows.IsFormLoaded(u"frmImportTabelle"_s));
        EXPECT_FALSE(t.ui.busyCursor);
    }
}

// A take-over is marked begun before its first change and ended after its
// last, whether it stopped or not: a kill between leaves the mark, which the
// next start tells. A mark that cannot be set lets nothing begin.
TEST_F(ImportTakeOverTest, ATakeOverIsMarkedWhileItRunsAndOnlyThen)
{
    SetSchoolForm(t.app.school, u"PS"_s);
    ImportTakeOverServices services = recording();
    QStringList markedDuring;
    // Wraps a step so that it reads the stored mark before doing its own work. The capture copies
    // the old step into inner before step is overwritten; calling step itself from inside would
    // recurse without end.
    const auto notingTheMark = [&](ImportTakeOverServices::Step& step) {
        step = [&, inner = step](core::App& app) {
            const auto mark = imports::CutOffPupilImport(app);
            EXPECT_TRUE(mark.ok());
            if (mark.ok() && mark.value() && mark.value()->kind == imports::PupilImportKind::TakeOver)
                markedDuring.append(mark.value()->school + u' ' + mark.value()->begun);
            return inner(app);
        };
    };
    notingTheMark(services.BuildClassesFromPupils);
    notingTheMark(services.NormaliseClassCodes);
    // The first round has no failing step, the second fails in NormaliseClassCodes. The empty
    // string thus also serves as the expectation that the take-over succeeds.
    for (const QString& fails : {QString(), u"NormaliseClassCodes"_s}) {
        SCOPED_TRACE(fails.toStdString());
        failing = fails;
        markedDuring.clear();
        windows.loaded.append(u"frmImportTabelle"_s);
        table(0, 2);
        EXPECT_EQ(imports::TakeOverImportedRows(t.app, windows, services).ok(), fails.isEmpty());
        // Two entries, one from each wrapped step: the third PS step, NormaliseUpperSchoolClasses,
        // is not wrapped. The failing round also gives two, because the wrapper notes the mark
        // before the inner step fails. Both entries carry the same begin time, so the mark is not
        // renewed between steps.
        EXPECT_EQ(markedDuring, QStringList(2, u"100003 02.05.2023 10:30"_s));
        const auto after = imports::CutOffPupilImport(t.app);
        ASSERT_TRUE(after.ok());
        EXPECT_FALSE(after.value().has_value()) << "the ended take-over left its mark";
    }

    // With no failing step left over, a refusal below can come only from the mark that cannot be
    // written.
    failing.clear();
    calls.clear();
    t.ui.messages.clear();
    windows.loaded.append(u"frmImportTabelle"_s);
    // Blocks inserts into the table that takes the mark. The take-over must then return an error
    // before its first step, which the empty calls list shows.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, u"_kvq_meta"_s, u"INSERT"_s);
    const platform::Status refused = imports::TakeOverImportedRows(t.app, windows, services);
    testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u' ').toStdString();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Beginn der Übernahme"_s))
        << t.ui.lastMessage().text.toStdString();
}

// Staged pupils are taken over only with a sex of the four codes (3, 4, 5,
// 6; none given passes): a row edited to another value stops the take-over
// before anything changes, and each such row is named by its number.
// Corrected, the same rows are taken over. Other tables are not held to it.
TEST_F(ImportTakeOverTest, StagedPupilsWithASexOutsideItsCodesAreNotTakenOver)
{
    SetSchoolForm(t.app.school, u"R "_s);
    t.admin(u"DELETE FROM SIM"_s);
    // Rows 2, 3 and 6 are faulty: x, X and 7 are no codes. Rows 1 and 4 hold valid codes, and the
    // empty string of row 5 is stored as NULL and passes as not given.
    const std::pair<int, const char*> rows[] = {{1, "5"}, {2, "x"}, {3, "X"}, {4, "4"}, {5, ""}, {6, "7"}};
    // Row 3 gets status 8 and the others 2, so the test also shows that a faulty row is named
    // whatever of these two statuses it has.
    for (const auto& [number, sex] : rows)
        t.admin(u"INSERT INTO SIM (SatzNr, LfdNr, Status, Klasse, Geschlecht) VALUES (?, ?, ?, '5a', ?)"_s,
                {number, QString::number(number), number == 3 ? 8 : 2, *sex ? QVariant(QString::fromLatin1(sex)) : QVariant()});
    const ImportTakeOverServices services = recording();
    table(0, 2);

    const platform::Status refused = imports::TakeOverImportedRows(t.app, windows, services);

    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u' ').toStdString();
    // A refusal closes the import table window and clears the busy cursor just as a completed
    // take-over does.
    EXPECT_FALSE(windows.IsFormLoaded(u"frmImportTabelle"_s));
    EXPECT_FALSE(t.ui.busyCursor);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].title, u"Interne Importtabelle"_s);
    // The whole text is compared: the count of 3, then the faulty rows in ascending number, each
    // with its value in the case it was entered, so x and X stay distinct. Lines are parted by CR
    // LF.
    EXPECT_EQ(t.ui.messages[0].text,
              u"Die Schülerdaten wurden nicht übernommen: 3 Sätze der internen Importtabelle sind fehlerhaft.\r\n\r\n"
              u"Satz 2, Feld Geschlecht: „x“ ist kein Schlüssel des Geschlechts (3 männlich, 4 weiblich, 5 divers, 6 ohne Angabe).\r\n"
              u"Satz 3, Feld Geschlecht: „X“ ist kein Schlüssel des Geschlechts (3 männlich, 4 weiblich, 5 divers, 6 ohne Angabe).\r\n"
              u"Satz 6, Feld Geschlecht: „7“ ist kein Schlüssel des Geschlechts (3 männlich, 4 weiblich, 5 divers, 6 ohne Angabe).\r\n\r\n"
              u"Bitte berichtigen Sie die Sätze in der internen Importtabelle. Es wurden keine Daten geändert."_s);
    const auto mark = imports::CutOffPupilImport(t.app);
    ASSERT_TRUE(mark.ok());
    EXPECT_FALSE(mark.value().has_value()) << "a refused take-over left a mark";

    // The same table opened for teaching lines is not held to it.
    calls.clear();
    t.ui.messages.clear();
    windows.loaded.append(u"frmImportTabelle"_s);
    // The three faulty rows are still in SIM here, so a success shows that the check belongs to
    // the pupil route and not to the table's contents.
    table(1, 3);
    EXPECT_TRUE(imports::TakeOverImportedRows(t.app, windows, services).ok());
    EXPECT_FALSE(calls.isEmpty());

    // Corrected, the pupils are taken over.
    calls.clear();
    t.ui.messages.clear();
    // Only the three faulty rows are changed. Row 5 keeps its NULL, so the success that follows
    // also confirms that a pupil without a sex is let through.
    t.admin(u"UPDATE SIM SET Geschlecht = '3' WHERE SatzNr IN (2, 3, 6)"_s);
    windows.loaded.append(u"frmImportTabelle"_s);
    table(0, 2);
    EXPECT_TRUE(imports::TakeOverImportedRows(t.app, windows, services).ok());
    EXPECT_EQ(calls, QStringList{u"BuildClassesFromPupils"_s});
}

// The notice names one faulty row in the singular, lists up to thirty rows
// and counts those past the thirtieth, one of them in the singular too.
TEST_F(ImportTakeOverTest, TheRefusalNamesAtMostThirtyFaultyRowsAndCountsTheRest)
{
    SetSchoolForm(t.app.school, u"R "_s);
    const QString reason = u", Feld Geschlecht: „x“ ist kein Schlüssel des Geschlechts (3 männlich, 4 weiblich, 5 divers, "
                           u"6 ohne Angabe)."_s;
    const QString closing = u"\r\n\r\nBitte berichtigen Sie die Sätze in der internen Importtabelle. Es wurden keine "
                            u"Daten geändert."_s;
    // The parts of the notice that vary with the number of faulty rows: the head with singular or
    // plural, how many rows are listed, and the line that counts the rest, empty up to thirty
    // rows.
    struct Case {
        int rows;
        QString head;
        int listed;
        QString rest;
    };
    // The cases sit on both sides of each change of wording. With 30 rows all are listed and no
    // rest line follows; with 31, thirty are listed and the rest is 31 - 30 = 1, in the singular;
    // with 32 it is 2, in the plural.
    const Case cases[] = {
        {1, u"1 Satz der internen Importtabelle ist fehlerhaft."_s, 1, {}},
        {2, u"2 Sätze der internen Importtabelle sind fehlerhaft."_s, 2, {}},
        {30, u"30 Sätze der internen Importtabelle sind fehlerhaft."_s, 30, {}},
        {31, u"31 Sätze der internen Importtabelle sind fehlerhaft."_s, 30, u"\r\n… und 1 weiterer Satz."_s},
        {32, u"32 Sätze der internen Importtabelle sind fehlerhaft."_s, 30, u"\r\n… und 2 weitere Sätze."_s},
    };
    const ImportTakeOverServices services = recording();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        t.admin(u"DELETE FROM SIM"_s);
        for (int number = 1; number <= c.rows; ++number)
            t.admin(u"INSERT INTO SIM (SatzNr, LfdNr, Status, Klasse, Geschlecht) VALUES (?, ?, 2, '5a', 'x')"_s,
                    {number, QString::number(number)});
        t.ui.messages.clear();
        windows.loaded.append(u"frmImportTabelle"_s);
        table(0, 2);
        ASSERT_FALSE(imports::TakeOverImportedRows(t.app, windows, services).ok());
        // Rows are numbered from 1 and all hold x, so the expected lines differ only in their
        // number. Building just the first c.listed of them also proves that the lowest numbers are
        // the ones shown.
        QStringList lines;
        for (int number = 1; number <= c.listed; ++number)
            lines.append(u"Satz "_s + QString::number(number) + reason);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].text, u"Die Schülerdaten wurden nicht übernommen: "_s + c.head + u"\r\n\r\n"_s
                                             + lines.join(u"\r\n"_s) + c.rest + closing);
    }
    // Nothing clears calls in the loop, so this one check covers all the refusals above.
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u' ').toStdString();
}

// The first step that fails or is cancelled stops the take-over: no later
// step and no recode of the nationality code runs, the open windows are
// still read again, and one notice says what stopped it and what was left.
TEST_F(ImportTakeOverTest, TheFirstFailedStepStopsTheTakeOverAndTellsOnce)
{
    // earlierKept says whether a step had already finished when the failure came, so that its
    // changes remain. It decides which wording the notice must use.
    struct Case {
        const char* failing;
        QStringList steps;
        bool earlierKept;
    };
    const Case cases[] = {
        {"BuildClassesFromPupils", {u"BuildClassesFromPupils"_s}, false},
        {"NormaliseClassCodes", {u"BuildClassesFromPupils"_s, u"NormaliseClassCodes"_s}, true},
    };
    // Code 170 is made known so that the recode would turn 133 into 170 if it ran. The unchanged
    // 133 below therefore proves that the stop prevented it, not a lack of the code.
    t.keyTables(u"DELETE FROM Nationalitäten WHERE Schlüssel = '170'"_s);
    t.keyTables(u"INSERT INTO Nationalitäten (Schlüssel, Klartext, flag) VALUES ('170', 'Neu', '1')"_s);
    SetSchoolForm(t.app.school, u"PS"_s);
    open(u"frmKLD323"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        calls.clear();
        refreshed.clear();
        t.ui.messages.clear();
        failing = QString::fromLatin1(c.failing);
        clear(u"Satz83"_s);
        t.survey(u"INSERT INTO Satz83 (zSNR, K83NAT) VALUES (?, '133')"_s, {school()});
        windows.loaded.append(u"frmImportTabelle"_s);
        table(0, 2);

        const platform::Status done = imports::TakeOverImportedRows(t.app, windows, recording());

        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().description, u"Bilden abgebrochen"_s);
        // The failing step is the last entry. For the second case that is two of the three PS
        // steps, so NormaliseUpperSchoolClasses was not reached.
        EXPECT_EQ(calls, c.steps);
        EXPECT_EQ(refreshed, QStringList{u"frmKLD323"_s});
        EXPECT_EQ(t.surveyValue(u"SELECT K83NAT FROM Satz83 WHERE zSNR = ?"_s, {school()}).toString(), u"133"_s);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.first().title, u"Datenimport"_s);
        // The expected text comes from the program's own function, which only shows that the right
        // arguments reached it. The next check ties the wording down by itself: it may claim that
        // no data was changed only if no earlier step had finished.
        EXPECT_EQ(t.ui.messages.first().text,
                  imports::StoppedImportText(platform::Error{0, u"Bilden abgebrochen"_s}, c.earlierKept));
        EXPECT_EQ(t.ui.messages.first().text.contains(u"keine Daten geändert"_s), !c.earlierKept);
        EXPECT_FALSE(t.ui.busyCursor);
    }
}

// The program's own builders as steps: a class building cancelled in its
// box ("Abbrechen" to a unit that cannot be written) and a religion import
// that cannot write its rows each stop the take-over before the passes
// after them, leave the records as they were, and the notice says that
// nothing was changed.
TEST_F(ImportTakeOverTest, TheProgramsBuilderThatIsCancelledOrFailsStopsTheLaterSteps)
{
    // The source picks the route and with it the builder under test: 2 for the class building, 5
    // for the religion import. The table kind is 0 in both.
    struct Case {
        const char* name;
        int source;
        const char* form;
    };
    const Case cases[] = {
        {"class building cancelled", 2, "PS"},
        {"religion rows that cannot be written", 5, "V "},
    };
    open(u"frmSCD011_1"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        t.ui.messages.clear();
        SetSchoolForm(t.app.school, QString::fromLatin1(c.form));
        windows.loaded.append(u"frmImportTabelle"_s);
        table(0, c.source);
        clear(u"Satz81"_s);
        clear(u"Satz42"_s);
        // One existing row in each record table, with values that can be recognised later, shows
        // whether a stopped builder put back or left alone what was there.
        t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81P) VALUES (?, '01', '01', '')"_s, {school()});
        t.survey(u"INSERT INTO Satz42 (zSNR, S42SL, S4222) VALUES (?, '09', 9)"_s, {school()});
        t.admin(u"DELETE FROM SIM"_s);
        t.admin(u"INSERT INTO SIM (Status, Klasse, AktJahrgang, Religion, Geschlecht) "
                u"VALUES (2, '1a', '01', 'ER', '3')"_s);
        ImportTakeOverServices services = recording();
        // Default-constructed services hold the program's own builders. Only the one under test is
        // copied from here; the passes after it stay recorders, so an empty calls list means that
        // none of them started.
        const ImportTakeOverServices program;
        if (c.source == 2) {
            services.BuildClassesFromPupils = program.BuildClassesFromPupils;
            // The unit ends by emptying the guard of the school years' rise;
            // that write fails, and the box is answered "Abbrechen".
            t.admin(u"DELETE FROM ProtokollJahrgängeErhöht"_s);
            // One row in the guard table gives the blocked delete something to remove.
            t.admin(u"INSERT INTO ProtokollJahrgängeErhöht (ID) VALUES (1)"_s);
            testing_support::FailWritesTo(t.app.paths.AdminDbPath, u"ProtokollJahrgängeErhöht"_s, u"DELETE"_s);
            t.ui.queueAnswer(platform::ui::Answer::Abort);
        } else {
            services.ImportSCD011FromPupils = program.ImportSCD011FromPupils;
            testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz42"_s, u"INSERT"_s);
        }

        const platform::Status done = imports::TakeOverImportedRows(t.app, windows, services);
        // Both blocks are lifted before anything is asserted, whichever of the two databases was
        // blocked in this case.
        testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

        EXPECT_FALSE(done.ok());
        EXPECT_TRUE(calls.isEmpty()) << calls.join(u", "_s).toStdString();
        // Count and highest key in one value: 1|01 holds only if the old class row is still there
        // and none was added for the staged pupil of class 1a.
        EXPECT_EQ(t.surveyValue(u"SELECT Count(*) & '|' & Max(K81KLAK) FROM Satz81 WHERE zSNR = ?"_s, {school()})
                      .toString(),
                  u"1|01"_s);
        EXPECT_EQ(t.surveyValue(u"SELECT Count(*) & '|' & Max(S42SL) & '|' & Max(S4222) FROM Satz42 WHERE zSNR = ?"_s,
                                {school()})
                      .toString(),
                  u"1|09|9"_s);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        EXPECT_TRUE(t.ui.messages.last().text.startsWith(u"Der Import wurde beendet. Es wurden keine Daten geändert."_s))
            << t.ui.messages.last().text.toStdString();
        // The class building shows its own box before the closing notice, so the total of messages
        // is not fixed; only the notices about the import's end are counted.
        int notices = 0;
        for (const auto& m : t.ui.messages)
            notices += m.text.contains(u"Der Import wurde"_s) ? 1 : 0;
        EXPECT_EQ(notices, 1);
        // No answer left over means that the box really appeared and took the queued "Abbrechen";
        // the failure did not come from somewhere else.
        EXPECT_EQ(t.ui.pendingAnswers(), 0);
    }
}

// Escape at the teaching build's question whether the school's lines go:
// the builder says that nothing was changed, the take-over stops there
// without a second notice, and no pass after it runs.
TEST_F(ImportTakeOverTest, EscapeAtTheTeachingQuestionStopsTheTakeOverWithOneNotice)
{
    SetSchoolForm(t.app.school, u"GY"_s);
    windows.loaded.append(u"frmImportTabelle"_s);
    table(1, 3);
    clear(u"Satz71"_s);
    // The existing line has subject D and the staged one subject M. The final 1|D thus rules out
    // both outcomes of a build: replacing the line would give 1|M, adding to it 2|M.
    t.survey(u"INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71JG, U71FACH, U71WST) VALUES (?, '0001', 'H', '05', 'D', 2)"_s,
             {school()});
    t.admin(u"DELETE FROM UVD"_s);
    t.admin(u"INSERT INTO UVD (Klasse, WoStd, Fach, Lehrer, SchGes, SchWeibl) VALUES ('EF', '3', 'M', 'ABE', '20', '10')"_s);
    ImportTakeOverServices services = recording();
    // Takes this builder from the services the shell puts together for the running program, since
    // it has to ask the user; the passes after it remain recorders.
    services.BuildUVDFromUVDFile = shell::ProgramTakeOverServices(ctx).BuildUVDFromUVDFile;
    t.ui.queueAnswer(platform::ui::Answer::Cancel);

    const platform::Status done = imports::TakeOverImportedRows(t.app, windows, services);

    // The cancellation comes back as an error with its own number, which distinguishes it from a
    // builder that failed.
    EXPECT_EQ(done.error().number, maintenance::kImportCancelled);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u", "_s).toStdString();
    QStringList shown;
    for (const auto& m : t.ui.messages)
        shown.append(m.text);
    // The whole list is compared, so a further notice from the take-over after the builder's own
    // would fail here.
    EXPECT_EQ(shown, (QStringList{u"Sollen bereits vorhandene UVD-Daten gelöscht werden?"_s,
                                  u"Der Import wurde abgebrochen. Es wurden keine Daten geändert."_s}));
    EXPECT_EQ(t.surveyValue(u"SELECT Count(*) & '|' & Max(U71FACH) FROM Satz71 WHERE zSNR = ?"_s, {school()}).toString(),
              u"1|D"_s);
}

// Sort keys that cannot be set before a window is read again are shown
// once; the window is still read again.
TEST_F(ImportTakeOverTest, SortKeysThatCannotBeSetAreShownAndTheWindowIsStillReadAgain)
{
    // The window that triggers the setting of sort keys, the table whose updates are blocked for
    // it, and how the message must begin.
    struct Case {
        const char* window;
        const char* table;
        const char* message;
    };
    const Case cases[] = {
        {"frmSCD012A", "Satz51", "Die Sortierung der Abgänger konnte nicht gesetzt werden."},
        {"frmSCD011_1", "Satz42", "Die Sortierung der Religionsdaten konnte nicht gesetzt werden."},
    };
    SetSchoolForm(t.app.school, u"GY"_s);
    t.survey(u"INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SORT) VALUES (990, ?, 'Q1', 99)"_s, {school()});
    t.survey(u"INSERT INTO Satz42 (zSNR, S42SL, S42SORT) VALUES (?, 'Q1', 99)"_s, {school()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        open(QString::fromLatin1(c.window));
        refreshed.clear();
        t.ui.messages.clear();
        // Kind 9 has no steps, so a message can come only from the work after them.
        table(9, 2);
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QString::fromLatin1(c.table), u"UPDATE"_s);

        // Sort keys that could not be set do not make the take-over fail: it still reports
        // success.
        EXPECT_TRUE(imports::TakeOverImportedRows(t.app, windows, recording()).ok());
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

        // Asks for the window among the others instead of comparing the list, because the first
        // case's window is still open in the second round.
        EXPECT_TRUE(refreshed.contains(QString::fromLatin1(c.window)));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_TRUE(t.ui.messages.first().text.startsWith(QString::fromUtf8(c.message)))
            << t.ui.messages.first().text.toStdString();
    }
}

// The open windows are read again in a fixed order; the teacher window only
// while no teaching window is open, its eighth grid only at Waldorf schools.
TEST_F(ImportTakeOverTest, OpenWindowsAreReadAgainInOrderAndTheTeacherWindowOnlyWithoutTheTeachingWindow)
{
    // open is the order in which the windows are opened, order the one in which they must be
    // refreshed, and teacherLog what the teacher window must have logged, empty if it is to be
    // left alone.
    struct Case {
        const char* name;
        const char* form;
        QStringList open;
        QStringList order;
        QString teacherLog;
    };
    const QString seven = u"refresh Grid1,refresh Grid2,refresh Grid3,refresh Grid4,refresh Grid5,refresh Grid6,"
                          u"refresh Grid7,"_s;
    // The first case opens the windows in exactly the reverse of the expected order, so a refresh
    // that followed the order of opening would fail.
    const Case cases[] = {
        {"every kind, opened backwards",
         "GE",
         {u"frmDependancen"_s, u"frmMigration"_s, u"frmInternat"_s, u"frmSCD011_7"_s, u"frmSCD011_2"_s,
          u"frmSCD011_1"_s, u"frmSCD012A"_s, u"frmABIERGA"_s, u"frmKLD323"_s, u"frmLID123"_s},
         {u"frmLID123"_s, u"frmKLD323"_s, u"frmABIERGA"_s, u"frmSCD012A"_s, u"frmSCD011_1"_s, u"frmSCD011_2"_s,
          u"frmSCD011_7"_s, u"frmInternat"_s, u"frmMigration"_s, u"frmDependancen"_s},
         seven + u"window refreshed,row Grid1 1"},
        {"teacher and teaching window",
         "GE",
         {u"frmLID123"_s, u"frmUVD223"_s},
         {u"frmUVD223"_s},
         QString()},
        {"Waldorf teacher window", "FW", {u"frmLID123"_s}, {u"frmLID123"_s},
         seven + u"refresh Grid8,window refreshed,row Grid1 1"},
    };
    const ImportTakeOverServices services = recording();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The forms and the loaded windows of the previous case are dropped, as a teaching window
        // left open would keep the teacher window from being refreshed in the Waldorf case.
        forms.clear();
        refreshed.clear();
        windows.loaded = {u"frmHMenue"_s, u"frmImportTabelle"_s};
        SetSchoolForm(t.app.school, QString::fromLatin1(c.form));
        for (const QString& name : c.open)
            open(name);
        table(9, 2);

        EXPECT_TRUE(imports::TakeOverImportedRows(t.app, windows, services).ok());

        EXPECT_EQ(refreshed, c.order);
        for (const auto& form : forms)
            if (form->formName() == u"frmLID123") {
                EXPECT_EQ(form->log.join(u','), c.teacherLog);
            }
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

// A window that cannot be brought up to date is named once; the others
// still are.
TEST_F(ImportTakeOverTest, AWindowThatFailsToRefreshIsNamedAndTheOthersStillAre)
{
    ImportTakeOverServices services = recording();
    // Replaces the recording refresh with one that reports failure for frmKLD323 without calling
    // the program's refresh, and passes the other windows on as usual.
    services.refresh = [this](core::App& app, const QString& form, const QStringList& grids) {
        refreshed.append(form);
        return form != u"frmKLD323" && surveys::common::RefreshOpenSurveyForm(app, form, grids);
    };
    open(u"frmKLD323"_s);
    FakeSurveyForm& leavers = open(u"frmSCD012A"_s);
    table(9, 2);

    // A window that cannot be refreshed does not turn the take-over into a failure; it is told to
    // the user in one message.
    EXPECT_TRUE(imports::TakeOverImportedRows(t.app, windows, services).ok());

    EXPECT_EQ(refreshed, (QStringList{u"frmKLD323"_s, u"frmSCD012A"_s}));
    // frmSCD012A comes after the failing window, so its full log shows that the sequence went on
    // and both its grids were read again.
    EXPECT_EQ(leavers.log.join(u','), u"refresh Grid1,refresh Grid2,window refreshed,row Grid1 1"_s);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages.first().text.contains(u"frmKLD323"_s));
    EXPECT_FALSE(t.ui.messages.first().text.contains(u"frmSCD012A"_s));
}

// With the leavers or the religion window open, their order groups are set
// by school form before the window is read again.
TEST_F(ImportTakeOverTest, SortKeysOfTheLeaversAndReligionRowsPerSchoolForm)
{
    struct Case {
        const char* form;
        // V51SORT of the tracks 05, E1, EF, Q1, 00, 91 (99: left as it was)
        QList<int> leavers;
        // S42SORT of the religion rows 05, E1, EF, Q1
        QList<int> religion;
    };
    // Each list follows the order given at its field. For "S " the leavers get 0 for 05, -1 for E1
    // and EF, 0 for Q1, -2 for 00 and 0 for 91. The value 99 marks a row that no rule touched,
    // such as Q1 of the leavers at PS, and the whole of BK.
    const Case cases[] = {
        {"R ", {0, -1, -1, 0, 0, 0}, {0, -1, -1, 0}},
        {"S ", {0, -1, -1, 0, -2, 0}, {99, 99, 99, 99}},  // no religion keys at special-needs schools
        {"GY", {0, 1, 1, 1, 0, 0}, {0, 1, 1, 1}},
        {"PS", {0, -1, -1, 99, 0, 0}, {0, -1, 1, 1}},
        {"FW", {0, -1, -1, 0, 0, 0}, {99, 99, 99, 99}},
        {"WB", {0, 0, 0, 0, 0, -2}, {99, 99, 99, 99}},
        {"BK", {99, 99, 99, 99, 99, 99}, {99, 99, 99, 99}},
    };
    const QStringList grades{u"05"_s, u"E1"_s, u"EF"_s, u"Q1"_s, u"00"_s, u"91"_s};
    open(u"frmSCD012A"_s);
    open(u"frmSCD011_1"_s);
    const ImportTakeOverServices services = recording();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        SetSchoolForm(t.app.school, QString::fromLatin1(c.form));
        clear(u"Satz51"_s);
        clear(u"Satz42"_s);
        // Rows are written anew with 99 for each case, so a key set for the previous school form
        // cannot pass as a result of this one. The first four grades also get a religion row; 00
        // and 91 exist for leavers only.
        for (int i = 0; i < grades.size(); ++i) {
            t.survey(u"INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SORT) VALUES (?, ?, ?, 99)"_s,
                     {900 + i, school(), grades.at(i)});
            if (i < 4)
                t.survey(u"INSERT INTO Satz42 (zSNR, S42SL, S42SORT) VALUES (?, ?, 99)"_s, {school(), grades.at(i)});
        }
        table(9, 2);

        EXPECT_TRUE(imports::TakeOverImportedRows(t.app, windows, services).ok());

        QList<int> leavers, religion;
        for (int i = 0; i < grades.size(); ++i) {
            leavers.append(t.surveyValue(u"SELECT V51SORT FROM Satz51 WHERE zSNR = ? AND V51JG = ?"_s,
                                         {school(), grades.at(i)})
                               .toInt());
            if (i < 4)
                religion.append(t.surveyValue(u"SELECT S42SORT FROM Satz42 WHERE zSNR = ? AND S42SL = ?"_s,
                                              {school(), grades.at(i)})
                                    .toInt());
        }
        EXPECT_EQ(leavers, c.leavers);
        EXPECT_EQ(religion, c.religion);
    }
}

// After every take-over, also when nothing was built, the old nationality
// code becomes 170 in five record types, but only while the code table
// knows 170. The leaver builder without staged pupils changes nothing.
TEST_F(ImportTakeOverTest, TheNationalityCodeIsRecodedInFiveTablesOnlyWhileTheCodeTableHolds170)
{
    // The five record tables with their nationality columns. Each gets one row with the old code
    // 133 and is checked on its own, so the output names a table that was left out.
    const std::pair<const char*, const char*> columns[] = {
        {"Satz83", "K83NAT"}, {"Satz54", "V54NAT"}, {"Satz61", "L61NAT"}, {"Satz93", "X93NAT"}, {"Satz95", "X95NAT"}};
    SetSchoolForm(t.app.school, u"H "_s);
    for (bool known : {false, true}) {
        SCOPED_TRACE(known ? "170 known" : "170 unknown");
        // Deleted first in both rounds, so the outcome does not depend on what the key table held
        // before and the insert cannot meet an existing 170.
        t.keyTables(u"DELETE FROM Nationalitäten WHERE Schlüssel = '170'"_s);
        if (known)
            t.keyTables(u"INSERT INTO Nationalitäten (Schlüssel, Klartext, flag) VALUES ('170', 'Neu', '1')"_s);
        for (const auto& [tableName, field] : columns) {
            clear(QString::fromLatin1(tableName));
            t.survey(u"INSERT INTO " + QString::fromLatin1(tableName) + u" (zSNR, " + QString::fromLatin1(field)
                         + u") VALUES (?, '133')",
                     {school()});
        }
        t.ui.messages.clear();
        windows.loaded.append(u"frmImportTabelle"_s);
        table(0, 4);

        // Goes through the shell's entry point, which takes no services from the test. Kind 0 and
        // source 4 at an "H " school lead to BuildSCD012FromPupils.
        EXPECT_TRUE(shell::TakeOverImportedRows(ctx).ok());  // the program's own steps

        // The leaver builder finds no staged pupils and says so.
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.first().text, u"Keine Abgänge aus SIM eingelesen"_s);
        for (const auto& [tableName, field] : columns)
            EXPECT_EQ(t.surveyValue(u"SELECT " + QString::fromLatin1(field) + u" FROM "
                                        + QString::fromLatin1(tableName) + u" WHERE zSNR = ?",
                                    {school()})
                          .toString(),
                      known ? u"170"_s : u"133"_s)
                << tableName;
    }
}

// "Satz prüfen" after an address take-over follows the rows of the address window.
TEST_F(ImportTakeOverTest, TheRecordCheckIsOfferedWhileTheAddressWindowListsAnAddress)
{
    FakeSurveyForm& addresses = open(u"frmDependancen"_s);
    // The program's services are kept for ShowRecordCheckByAddresses, the step under test. Only
    // the address builder before it is replaced by one that succeeds and does nothing, so the rows
    // set below are what the check finds in the window.
    ImportTakeOverServices services = shell::ProgramTakeOverServices(ctx);
    services.BuildAddressRecordsFromImport = [](core::App&) { return platform::Status(); };
    for (int rows : {1, 0}) {
        SCOPED_TRACE(rows);
        addresses.grid1().rows.clear();
        for (int i = 0; i < rows; ++i)
            addresses.grid1().rows.append({{u"B02MERKMAL"_s, u"A"_s}});
        // The menu entry starts in the opposite state to the expected one: hidden with one row,
        // visible with none. A step that did nothing would therefore fail in both rounds.
        menu.SetVisible(u"mnuPruefungSatz"_s, rows == 0);
        table(4, 22);
        // The import table window is not loaded again for the second round; the take-over succeeds
        // without it.
        EXPECT_TRUE(imports::TakeOverImportedRows(t.app, windows, services).ok());
        EXPECT_EQ(menu.IsVisible(u"mnuPruefungSatz"_s), rows > 0);
    }
}

// "Exit" gives the focus back to the class window it came from.
TEST_F(ImportTakeOverTest, ClosingTheTableFocusesTheClassWindow)
{
    // active is the window that was open beneath the import table, shown the one that must be
    // brought to the front, or nullptr if none may be.
    struct Case {
        const char* active;
        const char* form;
        const char* shown;  // nullptr: nothing
    };
    // The class window counts only if it fits the school form: frmKLD323BK is shown for BK but not
    // for "G ", although it is open in both cases. Another window such as frmSCD012A does not get
    // the focus this way.
    const Case cases[] = {
        {"frmKLD323", "G ", "frmKLD323"},
        {"frmKLD323BK", "BK", "frmKLD323BK"},
        {"frmKLD323BK", "G ", nullptr},
        {"frmSCD012A", "G ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        windows.loaded = {u"frmHMenue"_s, QString::fromLatin1(c.active), u"frmImportTabelle"_s};
        windows.shown.clear();
        SetSchoolForm(t.app.school, QString::fromLatin1(c.form));

        shell::CloseImportTable(ctx);

        EXPECT_FALSE(windows.IsFormLoaded(u"frmImportTabelle"_s));
        // Compares the whole list of shown windows, so bringing up a second window, or one where
        // none is expected, also fails.
        EXPECT_EQ(windows.shown, c.shown ? QStringList{QString::fromLatin1(c.shown)} : QStringList());
    }
}

}  // namespace
