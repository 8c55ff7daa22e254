// The teaching check run with stand-in checks in every step of its order:
// which checks run for a line, in which order and under which conditions,
// what it loads, which findings it replaces and the counts it writes.
#include "TeachingCheckHarness.h"

#include "plausi/PlausiState.h"
#include "support/DatabaseFaults.h"
#include "support/GoldenFiles.h"

#include <array>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using plausi::CheckRunMode;
using plausi::data::LessonCheckRow;
using uvd_testing::FakeTeachingView;
using uvd_testing::TeachingRunFixture;

namespace {

// Every function name of the order, each with a stand-in that notes its
// call as "<unit>/<kind>:<name>" and fails where the test says so.
struct StandIns {
    QStringList names;
    QStringList calls;
    QSet<QString> failing;   // "<name>" or "<name>@<unit>"
    QSet<QString> throwing;  // the same
    QString cancelledAt;     // the unit whose line presses the abort button
    bool fails(const QString& name, const QString& unit) const
    {
        return failing.contains(name) || failing.contains(name + u'@' + unit);
    }
    bool throws(const QString& name, const QString& unit) const
    {
        return throwing.contains(name) || throwing.contains(name + u'@' + unit);
    }
};
StandIns* g_standIns = nullptr;

template <std::size_t N>
bool LineStandIn(TeachingRun& run, const LessonCheckRow& line)
{
    const QString& name = g_standIns->names.at(N);
    g_standIns->calls.append(line.U71UENR + u'/' + line.U71ZM + u':' + name);
    if (!g_standIns->cancelledAt.isEmpty() && line.U71UENR == g_standIns->cancelledAt)
        run.app.UserCancelled = true;
    if (g_standIns->throws(name, line.U71UENR))
        throw std::runtime_error("stand-in");
    if (!g_standIns->fails(name, line.U71UENR))
        return true;
    run.record(name);
    return false;
}

template <std::size_t N>
bool SurveyStandIn(TeachingRun& run)
{
    const QString& name = g_standIns->names.at(N);
    g_standIns->calls.append(u"*:" + name);
    if (!g_standIns->fails(name, QString()))
        return true;
    run.record(name);
    return false;
}

constexpr std::size_t kMaxStandIns = 256;

template <std::size_t... I>
TeachingCheckFunctions MakeStandIns(std::index_sequence<I...>)
{
    static const std::array<TeachingCheck, sizeof...(I)> lines{&LineStandIn<I>...};
    static const std::array<TeachingSurveyCheck, sizeof...(I)> surveys{&SurveyStandIn<I>...};
    TeachingCheckFunctions f;
    QSet<QString> seen;
    const core::SchoolContext kinds[] = {
        [] { core::SchoolContext s; s.IsVocationalCollege = true; return s; }(),
        [] { core::SchoolContext s; s.IsWaldorfSchool = true; return s; }(),
        core::SchoolContext(),
    };
    QList<TeachingStep> steps = VocationalLineSteps() + OtherLineSteps();
    for (const core::SchoolContext& k : kinds)
        steps += WholeSurveySteps(k);
    for (const TeachingStep& s : steps) {
        if (!s.function || seen.contains(QLatin1String(s.function)))
            continue;
        const QString name = QLatin1String(s.function);
        seen.insert(name);
        const std::size_t n = static_cast<std::size_t>(g_standIns->names.size());
        Q_ASSERT(n < kMaxStandIns);
        g_standIns->names.append(name);
        f.rows.insert(name, lines[n]);
        f.wholeSurvey.insert(name, surveys[n]);
    }
    return f;
}

// A line's stored counts and check date as "hard,must,hints,dd.mm.yyyy"
// ("-" for no date).
QString StoredCounts(TeachingRunFixture& f, int id)
{
    return f.t
        .surveyValue(QStringLiteral("SELECT HFehler & ',' & MFehler & ',' & Hinweis & ',' & "
                                    "IIf(IsNull(geprüft), '-', Format(geprüft, 'dd.mm.yyyy')) FROM Satz71 "
                                    "WHERE U71SatzID = ?"),
                     {id})
        .toString();
}

QStringList StoredCounts(TeachingRunFixture& f, const QList<int>& ids)
{
    QStringList stored;
    for (const int id : ids)
        stored.append(StoredCounts(f, id));
    return stored;
}

class TeachingCheckRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_standIns = &standIns;
        functions = MakeStandIns(std::make_index_sequence<kMaxStandIns>());
    }
    void TearDown() override { g_standIns = nullptr; }

    // The calls as one line per checked line (and one for the whole survey).
    QString callList() const
    {
        QString out;
        QString unit;
        for (const QString& call : standIns.calls) {
            const qsizetype colon = call.indexOf(u':');
            const QString u = call.left(colon);
            if (out.isEmpty() || u != unit) {
                if (!out.isEmpty())
                    out += u'\n';
                out += (u.isEmpty() ? QStringLiteral("(leer)") : u) + u':';
                unit = u;
            }
            out += u' ' + call.mid(colon + 1);
        }
        return out + u'\n';
    }

    StandIns standIns;
    TeachingCheckFunctions functions;
};

// The lines of every school kind's case: a unit with a main line, a pupil
// and a team-teaching line, and units where a guard, UA013 or UKA fails.
struct OrderCase {
    const char* schoolForm;
    QStringList failing;
    bool minutes = false;
};

TEST_F(TeachingCheckRunTest, EachSchoolKindRunsItsStepsInOrder)
{
    const OrderCase cases[] = {
        // GG stops unit 12 at once, GA1 unit 0003 after GG; GA2 unit 0004.
        {"BK", {QStringLiteral("GG@12"), QStringLiteral("GA1@0003"), QStringLiteral("GA2@0004")}},
        {"BK", {}, true},
        {"G ", {QStringLiteral("UA013@0002"), QStringLiteral("UKA@0003")}},
        {"GY", {QStringLiteral("UA013@0002")}},
        {"S ", {}},
        {"WB", {}},
        {"FW", {QStringLiteral("UA013@0002"), QStringLiteral("UKA@0003")}},
    };
    QByteArray golden;
    for (const OrderCase& c : cases) {
        for (const CheckRunMode mode : {CheckRunMode::AllRecords, CheckRunMode::CurrentRecord}) {
            TeachingRunFixture f(QString::fromLatin1(c.schoolForm));
            f.t.app.options.MinuteModel = c.minutes;
            standIns.calls.clear();
            standIns.failing = QSet<QString>(c.failing.cbegin(), c.failing.cend());
            f.line(QStringLiteral("0001"), QStringLiteral("H"));
            f.line(QStringLiteral("0001"), QStringLiteral("F"));
            const int team = f.line(QStringLiteral("0001"), QStringLiteral("T"));
            f.line(QStringLiteral("0002"), QStringLiteral("F"));
            f.line(QStringLiteral("0003"), QStringLiteral("H"));
            f.line(QStringLiteral("0004"), QStringLiteral("H"));
            f.line(QStringLiteral("12"), QStringLiteral("H"));
            // Mode 0 on the team-teaching line of unit 0001.
            f.openWindowOn({{QStringLiteral("U71ZM"), QStringLiteral("T")},
                            {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                            {QStringLiteral("U71SatzID"), QString::number(team)}});
            f.run(mode, functions);
            golden += QStringLiteral("== %1%2, Modus %3 ==\n")
                          .arg(QLatin1String(c.schoolForm).trimmed(), c.minutes ? QStringLiteral(" (Minuten)") : QString())
                          .arg(static_cast<int>(mode))
                          .toUtf8();
            golden += callList().toUtf8();
        }
    }
    testing_support::ExpectGoldenFile(QStringLiteral("surveys/uvd/teaching-check-order.txt"), golden);
}

TEST_F(TeachingCheckRunTest, ModeZeroOnAFollowLineReplacesOnlyItsOwnFindings)
{
    TeachingRunFixture f(QStringLiteral("BK"));
    f.line(QStringLiteral("0001"), QStringLiteral("H"));
    const int pupil = f.line(QStringLiteral("0001"), QStringLiteral("F"));
    f.finding(QStringLiteral("00011"), QStringLiteral("OLD"));
    f.finding(u"0001" + QString::number(pupil), QStringLiteral("OLD"));
    f.finding(kTeachingWholeSurveyId, QStringLiteral("OLD"));
    f.openWindowOn({{QStringLiteral("U71ZM"), QStringLiteral("F")},
                    {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                    {QStringLiteral("U71SatzID"), QString::number(pupil)}});
    standIns.failing = {QStringLiteral("GB2")};
    // The stand-in checks are classed by this test alone, not by the sample catalogue.
    f.t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 7"));
    f.t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC) VALUES "
                                 "('GB2', 'M', 7, 'BK', 1)"));
    FakeTeachingView view;
    f.run(CheckRunMode::CurrentRecord, functions, &view);
    EXPECT_EQ(f.findings(), (QStringList{QStringLiteral("00011|OLD|1"), QStringLiteral("00012|GB2|2"),
                                         QStringLiteral("UVD-Gesamtfehler|OLD|1")}));
    // Only the line under the cursor is checked, its main line is there to
    // be read.
    EXPECT_EQ(standIns.calls.count(QStringLiteral("0001/F:GG")), 1);
    for (const QString& call : std::as_const(standIns.calls))
        EXPECT_TRUE(call.startsWith(u"0001/F:")) << call.toStdString();
    ASSERT_EQ(view.stored.size(), 1);
    EXPECT_EQ(view.stored[0].must, 1);
    EXPECT_TRUE(view.shown.isEmpty());
    EXPECT_EQ(f.t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE Not IsNull(geprüft)")).toInt(), 0);
    auto flag = f.t.app.db.AdminDb->scalar(QStringLiteral("SELECT UVD223 FROM PLTabelle"));
    ASSERT_TRUE(flag.ok());
    EXPECT_FALSE(flag.value().toBool());
}

TEST_F(TeachingCheckRunTest, ModeOneWithoutLinesStillChecksTheWholeSurvey)
{
    TeachingRunFixture f(QStringLiteral("G "));
    f.finding(QStringLiteral("00011"), QStringLiteral("OLD"));
    f.finding(kTeachingWholeSurveyId, QStringLiteral("OLD"));
    standIns.failing = {QStringLiteral("UKD1")};
    FakeTeachingView view;
    f.run(CheckRunMode::AllRecords, functions, &view);
    EXPECT_EQ(f.findings(), QStringList{QStringLiteral("UVD-Gesamtfehler|UKD1|1")});
    EXPECT_EQ(standIns.calls.first(), QStringLiteral("*:UI2"));
    EXPECT_EQ(view.shown, QList<bool>{true});
    EXPECT_EQ(view.painted.size(), 1);
    auto flag = f.t.app.db.AdminDb->scalar(QStringLiteral("SELECT UVD223 FROM PLTabelle"));
    ASSERT_TRUE(flag.ok());
    EXPECT_TRUE(flag.value().toBool());
}

TEST_F(TeachingCheckRunTest, ACleanWholeSurveyHidesTheButtonAndLeavesItsColour)
{
    TeachingRunFixture f(QStringLiteral("GY"));
    FakeTeachingView view;
    f.run(CheckRunMode::AllRecords, functions, &view);
    EXPECT_EQ(view.shown, QList<bool>{false});
    EXPECT_TRUE(view.painted.isEmpty());
}

// A cancelled run keeps the findings of the lines it did not reach (they
// are replaced only for what was checked), runs no whole-survey check and
// leaves the form unchecked.
TEST_F(TeachingCheckRunTest, ACancelledRunKeepsWhatItDidNotReach)
{
    TeachingRunFixture f(QStringLiteral("G "));
    const int id = f.line(QStringLiteral("0001"), QStringLiteral("H"));
    f.finding(u"0001" + QString::number(id), QStringLiteral("OLD"));
    f.finding(kTeachingWholeSurveyId, QStringLiteral("OLD"));
    f.t.app.UserCancelled = true;
    FakeTeachingView view;
    f.run(CheckRunMode::AllRecords, functions, &view);
    EXPECT_TRUE(standIns.calls.isEmpty());
    EXPECT_EQ(f.findings(), (QStringList{u"0001" + QString::number(id) + u"|OLD|1",
                                         QStringLiteral("UVD-Gesamtfehler|OLD|1")}));
    EXPECT_TRUE(view.shown.isEmpty());
    auto flag = f.t.app.db.AdminDb->scalar(QStringLiteral("SELECT UVD223 FROM PLTabelle"));
    ASSERT_TRUE(flag.ok());
    EXPECT_FALSE(flag.value().toBool());
}

// A run cancelled on its way writes the counts and check date of the lines
// it checked, with findings or without; the lines it did not reach keep
// what they had.
TEST_F(TeachingCheckRunTest, ARunCancelledOnItsWayWritesTheCountsOfTheLinesItChecked)
{
    TeachingRunFixture f(QStringLiteral("G "));
    // The stand-in checks are classed by this test alone, not by the sample catalogue.
    f.t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 7"));
    f.t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC) VALUES "
                                 "('TA001', 'H', 7, 'G ', 1)"));
    QList<int> ids;
    for (const char* unit : {"0001", "0002", "0003", "0004"})
        ids.append(f.line(QString::fromLatin1(unit), QStringLiteral("H")));
    f.t.survey(QStringLiteral("UPDATE Satz71 SET HFehler = 7, MFehler = 8, Hinweis = 9, geprüft = ?"),
               {QDate(2020, 1, 1)});
    standIns.failing = {QStringLiteral("TA001@0001")};
    standIns.cancelledAt = QStringLiteral("0003");
    f.run(CheckRunMode::AllRecords, functions);
    EXPECT_EQ(StoredCounts(f, ids),
              (QStringList{QStringLiteral("1,0,0,02.05.2023"), QStringLiteral("0,0,0,02.05.2023"),
                           QStringLiteral("0,0,0,02.05.2023"), QStringLiteral("7,8,9,01.01.2020")}));
}

// A check that fails in itself is reported and the run goes on; a guard
// that fails so has found nothing and does not stop the line.
TEST_F(TeachingCheckRunTest, AFailingCheckIsReportedAndTheRunGoesOn)
{
    TeachingRunFixture f(QStringLiteral("BK"));
    // The stand-in checks are classed by this test alone, not by the sample catalogue.
    f.t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 7"));
    f.line(QStringLiteral("0001"), QStringLiteral("H"));
    standIns.throwing = {QStringLiteral("GA1"), QStringLiteral("HA6")};
    standIns.failing = {QStringLiteral("HA7")};
    f.run(CheckRunMode::AllRecords, functions);
    ASSERT_EQ(f.t.ui.messages.size(), 2);
    EXPECT_EQ(f.t.ui.messages[0].text, QStringLiteral("Fehler beim Ausführen des PL-Fehlers GA1"));
    EXPECT_EQ(f.t.ui.messages[0].title, QStringLiteral("Achtung"));
    EXPECT_EQ(f.t.ui.messages[1].text, QStringLiteral("Fehler beim Ausführen des PL-Fehlers HA6"));
    EXPECT_TRUE(standIns.calls.contains(QStringLiteral("0001/H:GA2")));
    EXPECT_TRUE(standIns.calls.contains(QStringLiteral("0001/H:UUKK1")));
    EXPECT_EQ(f.findings(), QStringList{QStringLiteral("00011|HA7| ")});
}

// Every line gets its own counts and the check date by its id, a line
// without unit number too; the findings carry unit number and id.
TEST_F(TeachingCheckRunTest, ModeOneWritesEachLinesCountsAndCheckDate)
{
    TeachingRunFixture f(QStringLiteral("G "));
    // The stand-in checks are classed by this test alone, not by the sample catalogue.
    f.t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 7"));
    for (const char* row : {"('TA001', 'H', 7, 'G ', 1)", "('TA002', 'M', 7, 'G ', 1)", "('TA003', 'K', 7, 'G ', 1)"})
        f.t.keyTables(u"INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC) VALUES " + QLatin1String(row));
    const int a = f.line(QStringLiteral("0001"), QStringLiteral("H"));
    const int b = f.line(QStringLiteral("0002"), QStringLiteral("H"));
    f.lineWithoutUnit(QStringLiteral("F"));
    const int c = f.lastId;
    standIns.failing = {QStringLiteral("TA001@0001"), QStringLiteral("TA002@0001"), QStringLiteral("TA003@"),
                        QStringLiteral("TA004@0002")};
    f.run(CheckRunMode::AllRecords, functions);
    EXPECT_EQ(StoredCounts(f, a), QStringLiteral("1,1,0,02.05.2023"));
    EXPECT_EQ(StoredCounts(f, b), QStringLiteral("0,0,0,02.05.2023"));  // TA004 has no catalogue row
    EXPECT_EQ(StoredCounts(f, c), QStringLiteral("0,0,1,02.05.2023"));
    EXPECT_EQ(f.findings(), (QStringList{u"0001" + QString::number(a) + u"|TA001|1",
                                         u"0001" + QString::number(a) + u"|TA002|2",
                                         u"0002" + QString::number(b) + u"|TA004| ", QString::number(c) + u"|TA003|3"}));
    EXPECT_TRUE(f.t.ui.statusHistory.contains(QStringLiteral("Prüfe UENR 0002, bitte warten...")));
}

// Every line's counts and date replace what an earlier run stored, whether
// none, few or most of the lines have findings, the line without unit
// number too; a line of another school keeps its own.
TEST_F(TeachingCheckRunTest, ModeOneReplacesTheCountsOfEveryLineWhateverShareHasFindings)
{
    struct Case {
        const char* what;
        QStringList failing;
        QStringList expected;  // per line 0001 to 0004, then the one without unit number
    };
    const QString today = QStringLiteral("02.05.2023");
    const auto clean = [&] { return u"0,0,0," + today; };
    const auto hard = [&] { return u"1,0,0," + today; };
    const std::vector<Case> cases = {
        {"no line with findings", {}, {clean(), clean(), clean(), clean(), clean()}},
        {"one line of five", {QStringLiteral("TA001@0002")}, {clean(), hard(), clean(), clean(), clean()}},
        {"every line",
         {QStringLiteral("TA001")},
         {hard(), hard(), hard(), hard(), hard()}},
        {"four of five, the line without unit number among them",
         {QStringLiteral("TA001@0001"), QStringLiteral("TA001@0003"), QStringLiteral("TA001@0004"),
          QStringLiteral("TA001@")},
         {hard(), clean(), hard(), hard(), hard()}},
        {"no counts shared by most lines",
         {QStringLiteral("TA001@0001"), QStringLiteral("TA001@0002"), QStringLiteral("TA002@0002"),
          QStringLiteral("TA002@0003")},
         {hard(), u"1,1,0," + today, u"0,1,0," + today, clean(), clean()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeachingRunFixture f(QStringLiteral("G "));
        // The stand-in checks are classed by this test alone, not by the sample catalogue.
        f.t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 7"));
        for (const char* row : {"('TA001', 'H', 7, 'G ', 1)", "('TA002', 'M', 7, 'G ', 1)"})
            f.t.keyTables(u"INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC) VALUES "
                          + QLatin1String(row));
        QList<int> ids;
        for (const char* unit : {"0001", "0002", "0003", "0004"})
            ids.append(f.line(QString::fromLatin1(unit), QStringLiteral("H")));
        f.lineWithoutUnit(QStringLiteral("H"));
        ids.append(f.lastId);
        f.t.survey(QStringLiteral("INSERT INTO Satz71 (U71SatzID, zSNR, U71UENR, U71ZM) VALUES (900, '999999', "
                                  "'0001', 'H')"));
        f.t.survey(QStringLiteral("UPDATE Satz71 SET HFehler = 7, MFehler = 8, Hinweis = 9, geprüft = ?"),
                   {QDate(2020, 1, 1)});
        standIns.failing = QSet<QString>(c.failing.cbegin(), c.failing.cend());
        f.run(CheckRunMode::AllRecords, functions);
        EXPECT_EQ(StoredCounts(f, ids + QList<int>{900}),
                  c.expected + QStringList{QStringLiteral("7,8,9,01.01.2020")});
    }
}

// The lines whose counts and date differ in any of them, or are missing,
// get the run's; a line that holds them already is not written again (a
// write to it fails here, which would undo the run's writes), nor is any
// line when the run is repeated over the same data on the same day.
TEST_F(TeachingCheckRunTest, ModeOneWritesOnlyTheLinesThatDoNotHoldTheirCountsAndDate)
{
    TeachingRunFixture f(QStringLiteral("G "));
    f.t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 7"));
    f.t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC) VALUES "
                                 "('TA001', 'H', 7, 'G ', 1)"));
    const QDate today(2023, 5, 2);
    const struct {
        const char* what;
        QVariant hard, must, hints, date;
    } stored[] = {
        {"holds them", 0, 0, 0, today},
        {"no hard count", QVariant(), 0, 0, today},
        {"another must count", 0, 1, 0, today},
        {"another hint count", 0, 0, 2, today},
        {"no date", 0, 0, 0, QVariant()},
        {"another date", 0, 0, 0, QDate(2023, 5, 1)},
    };
    QList<int> ids;
    QStringList expected;
    for (const auto& line : stored) {
        const int id = f.line(QStringLiteral("%1").arg(ids.size() + 1, 4, 10, QLatin1Char('0')), QStringLiteral("H"));
        f.t.survey(QStringLiteral("UPDATE Satz71 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? "
                                  "WHERE U71SatzID = ?"),
                   {line.hard, line.must, line.hints, line.date, id});
        ids.append(id);
        expected.append(QStringLiteral("0,0,0,02.05.2023"));
    }
    testing_support::FailWritesTo(f.t.app.paths.SurveyDbPath, QStringLiteral("Satz71"), QStringLiteral("UPDATE"),
                                  u"OLD.U71SatzID = " + QString::number(ids.first()));
    f.run(CheckRunMode::AllRecords, functions);
    EXPECT_EQ(StoredCounts(f, ids), expected);

    // Again over the same lines: none is written.
    testing_support::FailWritesTo(f.t.app.paths.SurveyDbPath, QStringLiteral("Satz71"), QStringLiteral("UPDATE"));
    f.run(CheckRunMode::AllRecords, functions);
    EXPECT_EQ(StoredCounts(f, ids), expected);
    EXPECT_TRUE(plausi::State(f.t.app).rebuiltBelege.contains(7));
}

// Many lines, none of their counts shared by most of them, each get their
// own counts and the check date however many lines share them (more than
// are written together, fewer, one).
TEST_F(TeachingCheckRunTest, ModeOneWritesTheCountsOfManyLinesEachAsItsOwn)
{
    TeachingRunFixture f(QStringLiteral("G "));
    // The stand-in checks are classed by this test alone, not by the sample catalogue.
    f.t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 7"));
    for (const char* row : {"('TA001', 'H', 7, 'G ', 1)", "('TA002', 'M', 7, 'G ', 1)", "('TA003', 'K', 7, 'G ', 1)"})
        f.t.keyTables(u"INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC) VALUES " + QLatin1String(row));
    // Lines 0 to 99 hard, 100 to 189 none, 190 to 198 a must, 199 a hint.
    constexpr int kLines = 200;
    QList<int> ids;
    QStringList expected;
    for (int i = 0; i < kLines; ++i) {
        const QString unit = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        ids.append(f.line(unit, QStringLiteral("H")));
        const char* code = i < 100 ? "TA001" : i < 190 ? nullptr : i < 199 ? "TA002" : "TA003";
        if (code)
            standIns.failing.insert(QLatin1String(code) + u'@' + unit);
        expected.append(QLatin1String(i < 100 ? "1,0,0" : i < 190 ? "0,0,0" : i < 199 ? "0,1,0" : "0,0,1")
                        + QStringLiteral(",02.05.2023"));
    }
    f.t.survey(QStringLiteral("UPDATE Satz71 SET HFehler = 7, MFehler = 8, Hinweis = 9, geprüft = ?"),
               {QDate(2020, 1, 1)});
    f.run(CheckRunMode::AllRecords, functions);
    EXPECT_EQ(StoredCounts(f, ids), expected);
}

// The run reads the school's teachers, qualifications and classes afresh;
// Bildungsbereich is given back after every run, the catalogue and most
// tables after a run in mode 1.
TEST_F(TeachingCheckRunTest, TheRunLoadsItsDataAndGivesBackItsTables)
{
    TeachingRunFixture f(QStringLiteral("FW"));
    f.line(QStringLiteral("0001"), QStringLiteral("H"));
    f.classRow({{QStringLiteral("K81JG"), QStringLiteral("05")}, {QStringLiteral("K81S"), 20}});
    // The probe notes in minuteOption whether Bildungsbereich was loaded.
    TeachingRunData seen;
    TeachingCheckFunctions probe = functions;
    static TeachingRunData* s_seen = nullptr;
    s_seen = &seen;
    probe.rows.insert(QStringLiteral("TA001"), [](TeachingRun& run, const LessonCheckRow&) {
        s_seen->ClassRows = run.extra().ClassRows;
        s_seen->TeacherStatusRows = run.extra().TeacherStatusRows;
        s_seen->minuteOption = plausi::State(run.app).rules.count(QStringLiteral("Bildungsbereich")) > 0;
        return true;
    });
    f.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61AND) VALUES (?, 'ABC', '1')"), {f.school()});
    f.openWindowOn({{QStringLiteral("U71ZM"), QStringLiteral("H")}, {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                    {QStringLiteral("U71SatzID"), QStringLiteral("1")}});
    f.run(CheckRunMode::CurrentRecord, probe);
    ASSERT_EQ(seen.ClassRows.size(), 1);
    EXPECT_EQ(seen.ClassRows[0].K81JG, QStringLiteral("05"));
    EXPECT_EQ(seen.ClassRows[0].K81S, 20);
    ASSERT_EQ(seen.TeacherStatusRows.size(), 1);
    EXPECT_EQ(seen.TeacherStatusRows[0].L61AND, QStringLiteral("1"));
    const plausi::RuleTables& rules = plausi::State(f.t.app).rules;
    EXPECT_TRUE(seen.minuteOption) << "Bildungsbereich loaded while the run checks";
    EXPECT_EQ(rules.count(QStringLiteral("Bildungsbereich")), 0);
    EXPECT_GT(rules.count(QStringLiteral("ZulKuArt")), 0);  // stays after mode 0
    f.run(CheckRunMode::AllRecords, probe);
    EXPECT_EQ(rules.count(QStringLiteral("ZulKuArt")), 0);
    EXPECT_FALSE(plausi::State(f.t.app).catalogue.loaded);
}

}  // namespace
