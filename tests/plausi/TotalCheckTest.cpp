/*
 * Exercises the total check, which runs the checks of the survey forms one after another and
 * records whether the school's data have been checked completely. The fixture replaces the run of
 * each form by a small one that notes its Beleg number in called and stores one finding through
 * the real RunChecks. Tests then start RunTotalCheck and compare the order of the runs, the
 * findings in PlausiTabelle, the marks in PLTabelle and the date in GesamtPrüfung. That date is
 * the outcome to watch: the current day after a complete run, 11.11.1981 after one that was
 * cancelled or partly failed. Other tests make single database writes fail, to see that the user
 * is told and the check stays open.
 */
#include "plausi/TotalCheck.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "support/DatabaseFaults.h"
#include "support/FakeShellWindows.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace plausi;
using testing_support::FakeShellWindows;
using testing_support::InstalledSchool;

namespace {

// The smallest record RunChecks can work on here: its key becomes the ID of the finding.
struct KeyOnlyRow {
    QString key;
};

// Records X1 whatever the row holds, so each run that gets through leaves exactly one finding to
// look for.
bool AlwaysX1(CheckRun<KeyOnlyRow>& run, const KeyOnlyRow&)
{
    run.record(QStringLiteral("X1"));
    return false;
}

// Pairs each form with the Beleg number under which its findings are stored. The order here has no
// meaning: the order of the runs comes from RunTotalCheck and is what the tests compare. A form
// left out would get no replacement run.
const std::pair<SurveyCheck, int> kBelegOf[] = {
    {SurveyCheck::SchoolData, 9}, {SurveyCheck::Deferral, 91}, {SurveyCheck::Boarding, 17},
    {SurveyCheck::Address, 22}, {SurveyCheck::GermanSupport, 24}, {SurveyCheck::Leaver, 11},
    {SurveyCheck::Teacher, 6}, {SurveyCheck::Teaching, 7}, {SurveyCheck::Class, 8},
    {SurveyCheck::Residence, 16}, {SurveyCheck::AgeStructure, 20}, {SurveyCheck::TrainingPlace, 15},
    {SurveyCheck::Abitur, 12}, {SurveyCheck::Migration, 19},
};

class TotalCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This number is the part after the bar in the results of plDatum, as in "01.01.1950|4".
        t.app.SurveyNumber = 4;
        setSchool(QStringLiteral("100001"), QStringLiteral("G "));
        // Every form's run records one finding "X1" of its Beleg and notes
        // that it ran.
        for (const auto& [form, beleg] : kBelegOf) {
            // The init captures copy form and beleg, since C++17 does not let a lambda capture
            // structured bindings as such. Through this the run reaches called and cancelIn, so it
            // must not outlive the fixture.
            runs.set(form, [this, form = form, beleg = beleg](core::App& app, CheckRunMode mode) {
                // Noted before the checks start, so called lists the runs that were started,
                // whatever their outcome.
                called.append(beleg);
                CheckRunDefinition<KeyOnlyRow> def;
                def.beleg = beleg;
                def.wholeFormId = QStringLiteral("Gesamt");
                // The key "neu" tells a finding of this run from the "alt" ones that addOldFinding
                // writes.
                def.loadRecords = [](core::App&, CheckRunMode) { return QVector<KeyOnlyRow>{{QStringLiteral("neu")}}; };
                def.recordKey = [](const KeyOnlyRow& r) { return r.key; };
                def.recordChecks = {{"X1", AlwaysX1}};
                const bool ran = RunChecks(app, def, mode);
                // The cancel comes after the form's own checks have finished, so this form has its
                // new finding and only later forms are affected. While cancelIn is empty it equals
                // no form.
                if (form == cancelIn)
                    app.UserCancelled = true;
                return ran;
            });
        }
    }

    // Replaces the whole school context, so flags such as SchoolIsClosing fall back to their
    // defaults. Set them after this call, not before.
    void setSchool(const QString& number, const QString& form)
    {
        t.app.school = {};
        t.app.school.CurrentSchoolNumber = number;
        t.app.school.SchoolForm = form;
    }

    // Date and survey number of the school's row, joined by a bar. A missing row and a failed
    // query both read as an empty string.
    QString plDatum()
    {
        auto v = t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum & '|' & Erhebung FROM GesamtPrüfung "
                                                         "WHERE zSNR = ?"),
                                          {t.app.school.CurrentSchoolNumber});
        return v.ok() ? v.value().toString() : QString();
    }

    // Writes a finding for the current school with the ID "alt" and the same symbol as the new
    // ones, so only the ID shows whether a run replaced it. The ASSERT ends this helper, not the
    // calling test.
    void addOldFinding(int beleg)
    {
        ASSERT_TRUE(t.app.db.AdminDb->execute(
            QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES (?, ?, 'alt', 'X1', '1')"),
            {t.app.school.CurrentSchoolNumber, beleg}).ok());
    }

    // Beleg and Id of the school's findings.
    QStringList findings()
    {
        // Sorted by Beleg and not by the order of the runs. A failed query ends the loop at once
        // and gives an empty list.
        QStringList out;
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT Beleg & ':' & ID FROM PlausiTabelle WHERE zSNR = ? ORDER BY Beleg, ID"),
            {t.app.school.CurrentSchoolNumber});
        for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
            out.append(rs.value()->value(0).toString());
        return out;
    }

    // Rows of the current school in a survey table. A failed query gives -1, so it cannot pass for
    // an empty table. The table name is joined into the text because a name cannot be bound as a
    // value.
    int count(const QString& table)
    {
        auto v = t.app.db.SurveyDb->scalar(u"SELECT Count(*) FROM " + table + u" WHERE zSNR = ?",
                                           {t.app.school.CurrentSchoolNumber});
        return v.ok() ? v.value().toInt() : -1;
    }

    // Must stay before windows, which is constructed from t.app; members are initialised in the
    // order of their declaration.
    InstalledSchool t;
    FakeShellWindows windows{t.app};
    SurveyCheckRuns runs;
    QList<int> called;
    // The form whose run cancels the total check; empty means that nobody cancels.
    std::optional<SurveyCheck> cancelIn;
};

// The first marker finds no row and creates it, the second changes the same row. Invalidating
// writes 01.01.1950 and marking as changed writes 11.11.1981. The count covers the whole table, so
// a second row for the school would show.
TEST_F(TotalCheckTest, MarkersCreateTheSchoolsRowOnceAndThenUpdateIt)
{
    EXPECT_EQ(plDatum(), QString());
    InvalidateTotalCheck(t.app);
    EXPECT_EQ(plDatum(), QStringLiteral("01.01.1950|4"));
    MarkTotalCheckChanged(t.app);
    EXPECT_EQ(plDatum(), QStringLiteral("11.11.1981|4"));
    auto rows = t.app.db.AdminDb->scalar(QStringLiteral("SELECT Count(*) FROM GesamtPrüfung"));
    EXPECT_EQ(rows.value().toInt(), 1);
}

TEST_F(TotalCheckTest, ACompletedRunChecksTheFormsOfTheSchoolInOrderAndWritesToday)
{
    struct Case {
        const char* school;
        const char* form;
        // Sets the flags of the school's kind. The lambdas in the table capture nothing and so
        // convert to this plain function pointer.
        void (*kind)(core::SchoolContext&);
        bool closing;
        QList<int> belege;
    };
    const Case cases[] = {
        // Primary school: no leavers, deferrals, no examination results.
        {"100001", "G ", [](core::SchoolContext&) {}, false, {9, 91, 17, 22, 24, 6, 7, 8, 19}},
        // The deferral run is called for every school; it decides itself
        // what a school form needs.
        {"100002", "GY", [](core::SchoolContext&) {}, false, {9, 91, 17, 22, 24, 11, 6, 7, 8, 12, 19}},
        // A closing school still checks its leavers and examination results.
        {"100002", "GY", [](core::SchoolContext&) {}, true, {11, 12}},
        {"100005", "BK", [](core::SchoolContext& s) { s.IsVocationalCollege = true; }, false,
         {9, 91, 17, 22, 24, 11, 6, 7, 8, 15, 12, 19}},
        // Sample directory: the college's Schulart is "A", not "R".
        {"100007", "WB", [](core::SchoolContext& s) { s.IsAdultEducationCollege = true; }, false,
         {9, 91, 17, 22, 11, 6, 7, 8, 12}},
    };
    for (const Case& c : cases) {
        // Has to come first, because it resets the flags that the next two statements set.
        setSchool(QString::fromLatin1(c.school), QString::fromLatin1(c.form));
        c.kind(t.app.school);
        t.app.school.SchoolIsClosing = c.closing;
        called.clear();
        RunTotalCheck(t.app, windows, runs);
        EXPECT_EQ(called, c.belege) << c.school << c.closing;
        // The expected date is fixed, so the fixture must give the application this day as the
        // current one.
        EXPECT_EQ(plDatum(), QStringLiteral("02.05.2023|4")) << c.school;
    }
    // What must be restored when the run is over: the screen saver is on again, the status line is
    // back to Bereit, and the cancel window has been shown and is closed.
    EXPECT_TRUE(t.ui.screenSaverActive);
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral("Datenprüfung, bitte warten...")));
    EXPECT_TRUE(windows.shown.contains(QStringLiteral("frmAbbruch")));
    EXPECT_FALSE(windows.IsFormLoaded(QStringLiteral("frmAbbruch")));
    // True only if all of these marks are set, so a single run that left its mark out would fail
    // the test.
    auto flags = t.app.db.AdminDb->scalar(QStringLiteral("SELECT LID123 And UVD223 And KLD323 And ABI FROM PLTabelle"));
    EXPECT_TRUE(flags.ok() && flags.value().toBool());
}

// A form whose run failed (it told the user) keeps its findings and its
// mark; the total check is then not complete: no stale findings are deleted
// and the date says the check is to be repeated.
TEST_F(TotalCheckTest, AFailedRunKeepsItsFormsFindingsAndMarkAndTheCheckIsNotComplete)
{
    // A complete run first, so that the marks are set and the date is that of a finished check.
    // The second run then has to withdraw that date.
    RunTotalCheck(t.app, windows, runs);
    ASSERT_EQ(plDatum(), QStringLiteral("02.05.2023|4"));
    // Clears the mark LID123, which belongs to the teacher form. If it were set after the second
    // run, the failed run would have been counted as checked.
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 0, 1).ok());
    addOldFinding(6);
    addOldFinding(5);  // a form no run rebuilds
    // Returns false without calling RunChecks, so nothing replaces the findings of Beleg 6.
    runs.set(SurveyCheck::Teacher, [this](core::App&, CheckRunMode) {
        called.append(6);
        return false;
    });
    called.clear();
    RunTotalCheck(t.app, windows, runs);
    EXPECT_EQ(called, (QList<int>{9, 91, 17, 22, 24, 6, 7, 8, 19}));  // the runs after it still run
    const QStringList found = findings();
    EXPECT_TRUE(found.contains(QStringLiteral("6:alt")));
    EXPECT_TRUE(found.contains(QStringLiteral("5:alt")));
    EXPECT_TRUE(found.contains(QStringLiteral("7:neu")));
    auto teachers = t.app.db.AdminDb->scalar(QStringLiteral("SELECT LID123 FROM PLTabelle"));
    EXPECT_FALSE(teachers.value().toBool());
    auto teaching = t.app.db.AdminDb->scalar(QStringLiteral("SELECT UVD223 FROM PLTabelle"));
    EXPECT_TRUE(teaching.value().toBool());
    // The date of the first run is overwritten: one failed form is enough to have the whole check
    // repeated.
    EXPECT_EQ(plDatum(), QStringLiteral("11.11.1981|4"));
}

// The deletion of stale findings and the date: a failure is told and the
// check is not recorded as complete.
TEST_F(TotalCheckTest, AFailedDeletionOfStaleFindingsIsToldAndTheDateStaysOpen)
{
    addOldFinding(5);
    // Only deletes of rows with Beleg 5 fail. The runs can still replace their own findings, so
    // the fault hits just the final removal of findings that no run rebuilds.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("PlausiTabelle"), QStringLiteral("DELETE"),
                                  QStringLiteral("OLD.Beleg = 5"));
    RunTotalCheck(t.app, windows, runs);
    EXPECT_TRUE(findings().contains(QStringLiteral("5:alt")));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Löschen der alten Prüfergebnisse\r\n")));
    EXPECT_EQ(plDatum(), QStringLiteral("11.11.1981|4"));
}

// An edit clears its form's mark; a mark that cannot be written is told
// (the form would stay marked as checked), as is a date that cannot be.
TEST_F(TotalCheckTest, AnEditWhoseMarksCannotBeWrittenIsTold)
{
    // Sets the mark KLD323, which the edit of form 3 must clear again. The edit also writes the
    // date 01.01.1950, the one InvalidateTotalCheck writes.
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 3).ok());
    EXPECT_TRUE(MarkFormEdited(t.app, 3));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_EQ(plDatum(), QStringLiteral("01.01.1950|4"));
    EXPECT_FALSE(t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle")).value().toBool());

    // The mark has to be set before the faults are installed, because this write to PLTabelle
    // would otherwise fail as well. The row in GesamtPrüfung exists since the first edit, so
    // blocking UPDATE is enough to stop the date.
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 3).ok());
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("PLTabelle"), QStringLiteral("UPDATE"));
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("GesamtPrüfung"), QStringLiteral("UPDATE"));
    EXPECT_FALSE(MarkFormEdited(t.app, 3));
    // Two messages, the date first and the mark second: the failure of one write does not keep the
    // other from being tried and told.
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_TRUE(t.ui.messages.at(0).text.startsWith(QStringLiteral("Fehler beim Speichern des Prüfdatums\r\n")));
    EXPECT_TRUE(t.ui.messages.at(1).text.startsWith(QStringLiteral("Fehler beim Setzen des Prüfkennzeichens\r\n")));
    EXPECT_EQ(t.ui.messages.at(1).title, QStringLiteral("Fehler"));
}

TEST_F(TotalCheckTest, SheetOptionsAddTheirRuns)
{
    t.app.options.ResidenceSheetOption = true;
    t.app.options.AgeStructureOption = true;
    RunTotalCheck(t.app, windows, runs);
    // Compared with the plain primary school list, 16 and 20 are added between the class data (8)
    // and migration (19).
    EXPECT_EQ(called, (QList<int>{9, 91, 17, 22, 24, 6, 7, 8, 16, 20, 19}));
}

TEST_F(TotalCheckTest, AGeneralSchoolGetsItsDeferralAndBoardingRowsOnce)
{
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("DELETE FROM Satz43")).ok());  // the sample row
    // Run twice on purpose: the second run must find the rows of the first and not add more.
    RunTotalCheck(t.app, windows, runs);
    RunTotalCheck(t.app, windows, runs);
    EXPECT_EQ(count(QStringLiteral("Satz43")), 1);
    EXPECT_EQ(count(QStringLiteral("Satz97")), 1);
    auto row = t.app.db.SurveyDb->scalar(QStringLiteral(
        "SELECT S43Version & '|' & Nz(S4341, 'Null') FROM Satz43 WHERE zSNR = '100001'"));
    // Nz turns a Null into the word Null, so the test can tell an S4341 left open from an empty
    // text or a zero.
    EXPECT_EQ(row.value().toString(), QStringLiteral("24|Null"));
    row = t.app.db.SurveyDb->scalar(QStringLiteral("SELECT X97Major & '|' & X97INT FROM Satz97 WHERE zSNR = '100001'"));
    EXPECT_EQ(row.value().toString(), QStringLiteral("24|"));
    // Active, so that the boarding check reads it.
    row = t.app.db.SurveyDb->scalar(QStringLiteral("SELECT aktiv FROM Satz97 WHERE zSNR = '100001'"));
    EXPECT_TRUE(row.ok() && row.value().toBool());

    // A Gymnasium gets the boarding row but no deferral row, although the deferral run is called
    // for it too.
    setSchool(QStringLiteral("100002"), QStringLiteral("GY"));
    RunTotalCheck(t.app, windows, runs);
    EXPECT_EQ(count(QStringLiteral("Satz43")), 0);
    EXPECT_EQ(count(QStringLiteral("Satz97")), 1);
}

TEST_F(TotalCheckTest, FindingsOfFormsNoLongerCheckedGoWhenTheRunCompletes)
{
    setSchool(QStringLiteral("100002"), QStringLiteral("GY"));
    // For a closing Gymnasium only 11 and 12 are run. The old finding of Beleg 6 is therefore
    // removed at the end, while that of Beleg 11 is replaced by its own run.
    t.app.school.SchoolIsClosing = true;
    addOldFinding(6);   // teacher data of a closing school are not checked
    addOldFinding(11);  // leavers are
    // Written with its number in the text because addOldFinding always writes for the current
    // school.
    ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
        "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 6, 'alt', 'X1', '1')")).ok());
    RunTotalCheck(t.app, windows, runs);
    EXPECT_EQ(findings(), (QStringList{QStringLiteral("11:neu"), QStringLiteral("12:neu")}));
    setSchool(QStringLiteral("100001"), QStringLiteral("G "));
    EXPECT_EQ(findings(), QStringList{QStringLiteral("6:alt")});  // another school's findings stay
}

TEST_F(TotalCheckTest, ACancelStopsTheLaterFormsAndKeepsTheirOldFindings)
{
    setSchool(QStringLiteral("100002"), QStringLiteral("GY"));
    // One old finding on either side of the cancel: Beleg 9 runs before the teacher form and is
    // replaced, Beleg 8 would run after it and is kept.
    addOldFinding(8);
    addOldFinding(9);
    cancelIn = SurveyCheck::Teacher;
    RunTotalCheck(t.app, windows, runs);
    EXPECT_EQ(called, (QList<int>{9, 91, 17, 22, 24, 11, 6}));
    // A cancelled check is recorded like a failed one, to be repeated. The removal of stale
    // findings is left out as well, otherwise 8:alt would be gone.
    EXPECT_EQ(plDatum(), QStringLiteral("11.11.1981|4"));
    // The forms checked before the cancel have their new findings; the class
    // data, never reached, keep theirs.
    EXPECT_EQ(findings(), (QStringList{QStringLiteral("6:neu"), QStringLiteral("8:alt"), QStringLiteral("9:neu"),
                                       QStringLiteral("11:neu"), QStringLiteral("17:neu"), QStringLiteral("22:neu"),
                                       QStringLiteral("24:neu"), QStringLiteral("91:neu")}));
    EXPECT_TRUE(t.ui.screenSaverActive);
}

TEST_F(TotalCheckTest, TheOverviewOfRecordCountsIsClosedDuringTheRunAndShownAgain)
{
    // Makes the window count as open before the run. The run closes it and, as its last window,
    // shows it again.
    windows.loaded.append(QStringLiteral("frmGesamtDaten"));
    RunTotalCheck(t.app, windows, runs);
    EXPECT_TRUE(windows.unloaded.contains(QStringLiteral("frmGesamtDaten")));
    EXPECT_EQ(windows.shown.last(), QStringLiteral("frmGesamtDaten"));
    EXPECT_TRUE(windows.IsFormLoaded(QStringLiteral("frmGesamtDaten")));

    windows.shown.clear();
    windows.unloaded.clear();
    // The window is open this time because the previous run showed it, not because the test said
    // so. The lists were cleared so that they hold this run alone: the cancel window, then the
    // overview.
    RunTotalCheck(t.app, windows, runs);  // open now: closed and shown again
    EXPECT_EQ(windows.shown, (QStringList{QStringLiteral("frmAbbruch"), QStringLiteral("frmGesamtDaten")}));
}

// Address A already has a totals row with 17, B and C have none. The call adds the missing rows
// with 0 and leaves the 17 alone, and repeating it adds nothing.
TEST_F(TotalCheckTest, EveryAddressGetsOneTotalsRow)
{
    for (const char* key : {"A", "B", "C"})
        ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Satz02 (zSNR, B02Merkmal) VALUES ('100001', ?)"),
                                               {QString::fromLatin1(key)}).ok());
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral(
        "INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES ('100001', 'A', 17)")).ok());
    ASSERT_TRUE(EnsureAddressTotalRows(t.app).ok());
    ASSERT_TRUE(EnsureAddressTotalRows(t.app).ok());
    QStringList rows;
    auto rs = t.app.db.SurveyDb->openRecordset(
        QStringLiteral("SELECT K88ADKZ & '|' & K88S FROM Satz88 WHERE zSNR = '100001' ORDER BY K88ADKZ"));
    for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
        rows.append(rs.value()->value(0).toString());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("A|17"), QStringLiteral("B|0"), QStringLiteral("C|0")}));
}

// An address whose totals row cannot be made is not checked: the failure is
// told, and the total check is not recorded as complete.
TEST_F(TotalCheckTest, AnAddressTotalsRowThatCannotBeMadeIsToldAndTheDateStaysOpen)
{
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Satz02 (zSNR, B02Merkmal) VALUES (?, 'A')"),
                                           {t.app.school.CurrentSchoolNumber}).ok());
    // Address A has no totals row, so the function has to insert one, and exactly that write
    // fails.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz88"), QStringLiteral("INSERT"));
    EXPECT_FALSE(EnsureAddressTotalRows(t.app).ok());

    RunTotalCheck(t.app, windows, runs);
    // The message must be the first of the run. Its start is fixed text, followed after the line
    // break by further detail that the test leaves open.
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.messages.front().text.startsWith(
        QStringLiteral("Fehler beim Anlegen der Schülersummen der Standorte (Satz88)\r\n")))
        << t.ui.messages.front().text.toStdString();
    EXPECT_EQ(plDatum(), QStringLiteral("11.11.1981|4"));
}

// A candidate's row the repair before the check cannot save is told, not
// passed over: its subjects go into the check as they were.
TEST_F(TotalCheckTest, ACandidateRowTheRepairCannotSaveIsTold)
{
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93F1) VALUES (?, '1234', 'd')"),
                                           {t.app.school.CurrentSchoolNumber}).ok());
    // Reading the candidate still works; only saving the repaired row fails.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz93"), QStringLiteral("UPDATE"));

    RunTotalCheck(t.app, windows, runs);
    QStringList texts;
    for (const platform::ui::Message& m : t.ui.messages)
        texts.append(m.text);
    // The texts are searched rather than counted, since other messages may appear in the same run.
    // This one must come exactly once for the single candidate.
    EXPECT_EQ(texts.filter(QStringLiteral("Fehler beim Ergänzen der Abiturfächer (Satz93)\r\n")).size(), 1)
        << texts.join(u" / ").toStdString();
    // The stored subject is still the lower-case d, so nothing of the failed repair reached the
    // table.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X93SLN & '|' & X93F1 FROM Satz93")).toString(), QStringLiteral("1234|d"));
}

}  // namespace
