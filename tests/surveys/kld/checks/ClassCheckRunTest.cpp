// The class check run with fixture checks in its sequences: what it loads,
// which findings it replaces, the counts it writes and the ids it gives.
#include "surveys/kld/checks/ClassCheckRun.h"
#include "support/LoadedRows.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/TotalCheck.h"
#include "support/DatabaseFaults.h"
#include "support/FakeSurveyWindows.h"
#include "support/InstalledSchool.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/kld/ClassFixture.h"

#include <stdexcept>

#include <gtest/gtest.h>

using namespace surveys::kld::checks;
using plausi::CheckRunMode;
using plausi::data::ClassCheckRow;
using surveys_testing::SetSchoolKind;
using testing_support::survey_windows::FakeWindows;
using testing_support::InstalledSchool;

namespace {

// A cell value written as a literal: a text or Null.
struct RunValue {
    RunValue() = default;
    RunValue(const char* text) : value(QString::fromUtf8(text)) {}  // NOLINT
    RunValue(const QString& text) : value(text) {}                   // NOLINT
    RunValue(const QVariant& v) : value(v) {}                        // NOLINT
    QVariant value;
};

// The view a run gets from the open class window.
struct CountingView : plausi::SurveyFormView {
    void storeCounters(const plausi::RecordCounters& c) override { stored.append(c); }
    void showWholeFormButton(bool visible) override { shown.append(visible); }
    void paintWholeFormButton(quint32) override { ++painted; }
    QList<plausi::RecordCounters> stored;
    QList<bool> shown;
    int painted = 0;
};

// Fixture checks: KX1 (hard) fails for a class of 13 pupils, KX2 (must)
// for one without parallel letter, KX3 records a code without catalogue
// row for 14 pupils, KX4 throws for 15 pupils; KW1 fails for the whole form
// when there is no class.
bool KX1(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81S != 13)
        return true;
    run.record(QStringLiteral("KX1"));
    return false;
}

bool KX2(ClassRun& run, const ClassCheckRow& c)
{
    if (!c.K81P.trimmed().isEmpty())
        return true;
    run.record(QStringLiteral("KX2"));
    return false;
}

bool KX3(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81S != 14)
        return true;
    run.record(QStringLiteral("KX3"));
    return false;
}

bool KX4(ClassRun&, const ClassCheckRow& c)
{
    if (c.K81S == 15)
        throw std::runtime_error("kaputt");
    return true;
}

bool KW1(ClassRun& run)
{
    if (!run.records().isEmpty())
        return true;
    run.record(QStringLiteral("KW1"));
    return false;
}

class ClassCheckRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        asSchool(QStringLiteral("100001"), QStringLiteral("G "));
        t.app.SurveyNumber = 4;
        for (const char* row : {"('KX1', 'H', 8, 'G ', 1, 'Test')", "('KX2', 'M', 8, 'G ', 1, 'Test')",
                                "('KW1', 'K', 8, 'G ', 1, 'Test')", "('KX1', 'H', 8, 'BK', 1, 'Test')"})
            t.keyTables(u"INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC, FBeschreibung) VALUES "
                        + QString::fromLatin1(row));
    }

    void asSchool(const QString& number, const QString& form)
    {
        SetSchoolKind(t.app, number, form);
        t.survey(QStringLiteral("DELETE FROM Satz81"));
    }

    void addClass(const RunValue& grade, const RunValue& parallel, const RunValue& part, int pupils, const RunValue& shortName = {})
    {
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81SatzID, K81JG, K81P, K81TK, K81XYKL, K81S, HFehler, "
                                "MFehler, Hinweis) VALUES (?, ?, ?, ?, ?, ?, ?, 9, 9, 9)"),
                 {t.app.school.CurrentSchoolNumber, ++lastId, grade.value, parallel.value, part.value, shortName.value,
                  pupils});
    }

    ClassRunDefinition definition()
    {
        ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
        def.recordChecks = {{"KX1", KX1}, {"KX2", KX2}, {"KX3", KX3}, {"KX4", KX4}};
        def.wholeFormChecks = {{"KW1", KW1}};
        return def;
    }

    void run(CheckRunMode mode, plausi::SurveyFormView* view = nullptr)
    {
        const ClassRunDefinition def = definition();
        plausi::RunChecks(t.app, def, mode, view);
    }

    QStringList findings(const QString& where = QStringLiteral("Beleg = 8"))
    {
        QStringList out;
        auto rs = t.app.db.AdminDb->openRecordset(
            u"SELECT zSNR & '|' & ID & '|' & Trim(Symbol) & '|' & ART FROM PlausiTabelle WHERE " + where
            + u" ORDER BY ID, Symbol");
        EXPECT_TRUE(rs.ok());
        for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
            out.append(rs.value()->value(0).toString());
        return out;
    }

    void addFinding(const QString& id, const QString& code)
    {
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES (?, 8, ?, ?, '1')"),
                {t.app.school.CurrentSchoolNumber, id, code});
    }

    // HFehler, MFehler, Hinweis and whether geprüft is set, by class id.
    QString counts(int id)
    {
        return t.surveyValue(QStringLiteral("SELECT HFehler & ',' & MFehler & ',' & Hinweis & ',' & "
                                            "IIf(IsNull(geprüft), '-', 'geprüft') FROM Satz81 WHERE K81SatzID = ?"),
                             {id})
            .toString();
    }

    InstalledSchool t;
    FakeWindows windows;
    int lastId = 0;
};

TEST_F(ClassCheckRunTest, ASchoolWithoutClassesGetsItsWholeFormChecked)
{
    addFinding(QStringLiteral("05A"), QStringLiteral("KX1"));
    CountingView view;
    run(CheckRunMode::AllRecords, &view);
    EXPECT_EQ(findings(), QStringList{QStringLiteral("100001|KLD-Gesamtfehler|KW1|3")});
    EXPECT_EQ(view.shown, QList<bool>{true});
    EXPECT_EQ(view.painted, 1);
    auto flag = t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle"));
    ASSERT_TRUE(flag.ok());
    EXPECT_TRUE(flag.value().toBool());
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral("Lese Klassendaten ein, bitte warten...")));
}

// The count update reaches the class by its key: a blank or empty parallel
// letter and an empty part class by "Null or empty", the others by value.
TEST_F(ClassCheckRunTest, EachClassGetsItsCountsByItsKey)
{
    addClass("05", "A", "01", 13);  // 1: KX1
    addClass("05", "A", "02", 20);  // 2: nothing
    addClass("05", " ", {}, 13);    // 3: KX1 and KX2
    addClass("06", "", {}, 14);     // 4: KX2 and KX3 (no catalogue row)
    addClass("06", "B", {}, 20);    // 5: nothing
    CountingView view;
    run(CheckRunMode::AllRecords, &view);
    EXPECT_EQ(counts(1), QStringLiteral("1,0,0,geprüft"));
    EXPECT_EQ(counts(2), QStringLiteral("0,0,0,geprüft"));
    EXPECT_EQ(counts(3), QStringLiteral("1,1,0,geprüft"));
    EXPECT_EQ(counts(4), QStringLiteral("0,1,0,geprüft"));  // KX3 counts nowhere
    EXPECT_EQ(counts(5), QStringLiteral("0,0,0,geprüft"));
    EXPECT_EQ(findings(), (QStringList{QStringLiteral("100001|05 |KX1|1"), QStringLiteral("100001|05 |KX2|2"),
                                       QStringLiteral("100001|05A01|KX1|1"), QStringLiteral("100001|06|KX2|2"),
                                       QStringLiteral("100001|06|KX3| ")}));
    EXPECT_EQ(view.shown, QList<bool>{false});
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral("Prüfe Klasse 05 A 01, bitte warten...")));
}

// The counts are written after the classes, but reach the rows the class
// by class statements reach: a class without part class reaches the rows of
// its grade and parallel whose part class is Null or empty, and a row that
// the keys of several classes reach keeps the counts of the last of them.
TEST_F(ClassCheckRunTest, ARowReachedByTheKeysOfSeveralClassesKeepsTheCountsOfTheLast)
{
    addClass("08", "D", QVariant(), 13);  // 1: KX1, first in the order (Null first)
    addClass("08", "D", "", 20);          // 2: nothing, its key reaches row 1 too
    addClass("09", "e", "01", 13);        // 3: KX1
    run(CheckRunMode::AllRecords);
    EXPECT_EQ(counts(1), QStringLiteral("0,0,0,geprüft"));
    EXPECT_EQ(counts(2), QStringLiteral("0,0,0,geprüft"));
    EXPECT_EQ(counts(3), QStringLiteral("1,0,0,geprüft"));
}

TEST_F(ClassCheckRunTest, AShortNameWithQuotesReachesTheStatementsOnlyAsAValue)
{
    asSchool(QStringLiteral("100005"), QStringLiteral("BK"));
    addClass({}, {}, "A", 13, "F'A");
    addClass({}, {}, "B", 20, "F'A");
    addClass({}, {}, "A", 20, "GY");
    ClassRunDefinition def = definition();
    def.recordChecks = {{"KX1", KX1}};
    plausi::RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(findings(), QStringList{QStringLiteral("100005|F'AA|KX1|1")});
    EXPECT_EQ(counts(1), QStringLiteral("1,0,0,geprüft"));
    EXPECT_EQ(counts(2), QStringLiteral("0,0,0,geprüft"));
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral("Prüfe Klasse F'A B, bitte warten...")));
}

TEST_F(ClassCheckRunTest, ASchoolNumberBeginningWith8IsComparedAsItsLookupNumber)
{
    asSchool(QStringLiteral("812345"), QStringLiteral("G "));
    addClass("05", "A", {}, 13);
    ClassRunDefinition def = definition();
    static QString seen;
    def.recordChecks.append({"KX9", [](ClassRun& run, const ClassCheckRow&) {
                                 seen = run.extra().lookupSchoolNumber;
                                 return true;
                             }});
    plausi::RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(seen, QStringLiteral("112345"));
    EXPECT_EQ(findings(QStringLiteral("Beleg = 8 And ID <> 'KLD-Gesamtfehler'")),
              QStringList{QStringLiteral("812345|05A|KX1|1")});
}

TEST_F(ClassCheckRunTest, ACancelledRunKeepsTheFindingsAndCountsOfTheClassesItDidNotReach)
{
    for (int i = 1; i <= 10; ++i) {
        addClass(QVariant(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))), "A", {}, 20);
        addFinding(QStringLiteral("%1A").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("OLD"));
    }
    addFinding(QStringLiteral("KLD-Gesamtfehler"), QStringLiteral("OLDW"));
    ClassRunDefinition def = definition();
    static core::App* app = nullptr;
    app = &t.app;
    def.recordChecks.append({"KX8", [](ClassRun& run, const ClassCheckRow&) {
                                 if (run.currentIndex() == 2)
                                     app->UserCancelled = true;
                                 return true;
                             }});
    plausi::RunChecks(t.app, def, CheckRunMode::AllRecords);
    const QStringList left = findings();
    EXPECT_EQ(left.size(), 8);  // classes 4 to 10 and the whole form keep theirs
    EXPECT_FALSE(left.contains(QStringLiteral("100001|03A|OLD|1")));
    EXPECT_TRUE(left.contains(QStringLiteral("100001|04A|OLD|1")));
    EXPECT_TRUE(left.contains(QStringLiteral("100001|KLD-Gesamtfehler|OLDW|1")));
    EXPECT_EQ(counts(3), QStringLiteral("0,0,0,geprüft"));
    EXPECT_EQ(counts(4), QStringLiteral("9,9,9,-"));
    auto flag = t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle"));
    EXPECT_FALSE(flag.ok() && flag.value().toBool());
}

TEST_F(ClassCheckRunTest, AThrowingCheckIsReportedAndTheClassIsCheckedOn)
{
    addClass("05", "", {}, 15);
    run(CheckRunMode::AllRecords);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Fehler beim Ausführen des PL-Fehlers KX4"));
    EXPECT_EQ(findings(), QStringList{QStringLiteral("100001|05|KX2|2")});
}

// Mode 0: the class under the cursor of the window, its counts through the
// window; other classes' and the whole form's findings stay.
TEST_F(ClassCheckRunTest, ModeZeroChecksTheClassUnderTheCursorOnly)
{
    addClass("05", "A", "01", 13);
    addClass("05", "A", "02", 13);
    addFinding(QStringLiteral("05A02"), QStringLiteral("OLD"));
    addFinding(QStringLiteral("05A01"), QStringLiteral("OLD"));
    addFinding(QStringLiteral("KLD-Gesamtfehler"), QStringLiteral("OLDW"));
    windows.open(QStringLiteral("frmKLD323"))
        .grid(QStringLiteral("Grid1"))
        .row({{QStringLiteral("K81JG"), QStringLiteral("05")},
              {QStringLiteral("K81P"), QStringLiteral("A")},
              {QStringLiteral("K81TK"), QStringLiteral("01")},
              {QStringLiteral("K81S"), QStringLiteral("13")}});
    ClassRunDefinition def = definition();
    static int partClassesSeen = 0;
    def.recordChecks.append({"KX9", [](ClassRun& run, const ClassCheckRow&) {
                                 partClassesSeen = static_cast<int>(run.records().size());
                                 return true;
                             }});
    CountingView view;
    plausi::RunChecks(t.app, def, CheckRunMode::CurrentRecord, &view);
    EXPECT_EQ(partClassesSeen, 2);  // the class and its other part class
    ASSERT_EQ(view.stored.size(), 1);
    EXPECT_EQ(view.stored.first().hard, 1);
    EXPECT_TRUE(view.shown.isEmpty());
    EXPECT_EQ(findings(), (QStringList{QStringLiteral("100001|05A01|KX1|1"), QStringLiteral("100001|05A02|OLD|1"),
                                       QStringLiteral("100001|KLD-Gesamtfehler|OLDW|1")}));
    EXPECT_EQ(counts(1), QStringLiteral("9,9,9,-"));  // written by the window, not by the run
}

TEST_F(ClassCheckRunTest, ModeZeroOnAnEmptyGridChecksNothing)
{
    addFinding(QStringLiteral("05A"), QStringLiteral("OLD"));
    windows.open(QStringLiteral("frmKLD323")).grid(QStringLiteral("Grid1")).records = 0;
    CountingView view;
    run(CheckRunMode::CurrentRecord, &view);
    EXPECT_TRUE(view.stored.isEmpty());
    EXPECT_EQ(findings(), QStringList{QStringLiteral("100001|05A|OLD|1")});
}

TEST_F(ClassCheckRunTest, ModeZeroMarksTheClassRowAsChangedNotChecked)
{
    addClass("05", "A", {}, 20);
    ASSERT_TRUE(surveys::common::StoreCurrentRecordCounters(t.app, QStringLiteral("Satz81"),
                                                            QStringLiteral("K81SatzID"), 1, {2, 1, 0},
                                                            QStringLiteral("geaendert"))
                    .ok());
    EXPECT_EQ(counts(1), QStringLiteral("2,1,0,-"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT geaendert FROM Satz81 WHERE K81SatzID = 1")).toDate(),
              t.app.today());
}

TEST_F(ClassCheckRunTest, TheRunIsRegisteredForTheClassForm)
{
    RegisterClassCheckRun();
    const auto& registered = plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::Class];
    ASSERT_TRUE(registered);
    addClass("05", "A", {}, 20);
    registered(t.app, CheckRunMode::AllRecords);  // the real sequences: the class lacks its type
    EXPECT_EQ(findings(QStringLiteral("Beleg = 8 And ID <> 'KLD-Gesamtfehler'")),
              QStringList{QStringLiteral("100001|05A|AA1|1")});
    // and the whole form follows: the school keeps no totals sheet.
    EXPECT_TRUE(findings(QStringLiteral("Beleg = 8 And ID = 'KLD-Gesamtfehler'"))
                    .contains(QStringLiteral("100001|KLD-Gesamtfehler|90H|1")));
    EXPECT_EQ(counts(1), QStringLiteral("1,0,0,geprüft"));
}

TEST_F(ClassCheckRunTest, AFailingDomainQuestionIsReportedOncePerRun)
{
    plausi::DomainQuestions q;
    EXPECT_EQ(q.count(t.app, t.app.db.SurveyDb.get(), QStringLiteral("Satz81"), QStringLiteral("zSNR = ?"),
                      {QStringLiteral("100001")}),
              0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(q.count(t.app, t.app.db.SurveyDb.get(), QStringLiteral("Gibtsnicht"), {}, {}), -1);
    EXPECT_EQ(q.lookup(t.app, t.app.db.SurveyDb.get(), QStringLiteral("K81JG"), QStringLiteral("Gibtsnicht"), {}, {}),
              QString());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler bei DCount: ")));
}


// In mode 1 a class's group and its origin rows come from the rows loaded
// for the whole school; they are what the group loaders read.
TEST_F(ClassCheckRunTest, ModeOneGivesEachClassTheGroupItsLoadersWouldRead)
{
    addClass("05", "A", {}, 20);
    addClass("05", "A", "01", 20);
    addClass("05", "AB", "01", 20);
    addClass("06", "a", {}, 20);
    for (const char* key : {"05A", "05A01", "05AB01", "06A", "06a"})
        t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82S) VALUES ('100001', ?, 1)"),
                 {QString::fromLatin1(key)});
    ClassRunDefinition def = definition();
    static int compared = 0;
    static int differing = 0;
    compared = differing = 0;
    def.recordChecks = {{"KX9", [](ClassRun& run, const ClassCheckRow& c) {
                             const QString group = c.K81JG + c.K81P;
                             ++compared;
                             if (run.extra().classGroupRows
                                     != testing_support::Rows(plausi::data::LoadSatz81Rows(run.app, group))
                                 || run.extra().classGroupOriginRows
                                        != testing_support::Rows(plausi::data::LoadSatz82GroupRows(run.app, group)))
                                 ++differing;
                             return true;
                         }}};
    plausi::RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(compared, 4);
    EXPECT_EQ(differing, 0);
}

// The checks judge the school by its attached school forms: a run that
// cannot read them ends with one message, leaves the findings as they were
// and marks nothing checked.
TEST_F(ClassCheckRunTest, ARunWithoutItsAttachedSchoolFormsEndsAndMarksNothingChecked)
{
    addClass("05", "A", "01", 13);
    addFinding(QStringLiteral("05A"), QStringLiteral("KX1"));
    const QStringList before = findings();
    testing_support::FailReadsOf(t.app.paths.SchoolDirectoryDbPath, QStringLiteral("WeitereSF"));
    t.ui.messages.clear();
    const ClassRunDefinition def = definition();
    EXPECT_FALSE(plausi::RunChecks(t.app, def, CheckRunMode::AllRecords));
    EXPECT_EQ(findings(), before);
    EXPECT_EQ(counts(1), QStringLiteral("9,9,9,-"));
    const auto flag = t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle"));
    EXPECT_TRUE(!flag.ok() || !flag.value().toBool());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.contains(QStringLiteral("Fehlercode = "))) << t.ui.lastMessage().text.toStdString();
}

}  // namespace
