/*
 * Pins down how the teacher checks are sequenced, what they are given and what a run leaves in the
 * database. The first tests compare sequence lengths and order per school kind and the age values
 * derived from a birth date. The run tests swap the real check functions for probes, which log
 * each call and fail, throw or cancel on request, and then pass the table through
 * TeacherCheckRunDefinition and RunChecks. Control returns to the probes through the global
 * g_probe, so it must point to the fixture's Probe for as long as a run lasts. Results are read
 * back from the stored tables, the message list and a fake view.
 */
#include "surveys/lid/checks/TeacherCheckRun.h"
#include "surveys/lid/checks/TeacherCheckSequence.h"

#include "TeacherFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/PlausiState.h"
#include "support/DatabaseFaults.h"
#include "support/GoldenFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace surveys::lid::checks;
using lid_testing::AddChild;
using lid_testing::AddTeacher;
using lid_testing::L;
using lid_testing::SetReferenceDate;
using lid_testing::SetSchoolKind;
using lid_testing::kSchool;
using plausi::CheckRunMode;
using testing_support::InstalledSchool;

namespace {

// --- the order of the checks -----------------------------------------------------

core::SchoolContext SchoolOf(const char* form)
{
    const QString f = QString::fromLatin1(form);
    core::SchoolContext s;
    s.SchoolForm = f;
    // The three flags follow from the form alone and at most one of them is set. "G " sets none,
    // which makes it the plain case, while "BK" and "SB" both count as a vocational college.
    s.IsWaldorfSchool = f == u"FW";
    s.IsAdultEducationCollege = f == u"WB";
    s.IsVocationalCollege = f == u"BK" || f == u"SB";
    return s;
}

// Pins the number of calls, so a check added to or dropped from a sequence shows here first. The
// golden file below then tells which one it was.
TEST(TeacherCheckSequenceTest, CallsPerTeacherAndOfTheWholeFormBySchoolKind)
{
    const struct {
        const char* form;
        int perTeacher;
        int wholeForm;
    } kinds[] = {{"G ", 268, 15}, {"BK", 269, 15}, {"FW", 287, 23}, {"WB", 268, 13}, {"SB", 269, 15}};
    // SB shares the vocational flag with BK, and the same counts, 269 and 15, are expected for
    // both.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.form);
        EXPECT_EQ(PerTeacherSequence(SchoolOf(k.form)).size(), k.perTeacher);
        EXPECT_EQ(WholeFormSequence(SchoolOf(k.form)).size(), k.wholeForm);
    }
    EXPECT_EQ(TeacherSequenceTable().size(), 290);
}

// The whole order with the values each check is given, per school kind, as
// one golden file.
TEST(TeacherCheckSequenceTest, TheOrderWithItsValuesPerSchoolKind)
{
    QByteArray out;
    // SB is left out of the golden file, so only its counts are guarded, by the test above.
    for (const char* form : {"G ", "BK", "FW", "WB"}) {
        const core::SchoolContext school = SchoolOf(form);
        out += "== school form '" + QByteArray(form) + "'\n";
        // One line per call in calling order, with the code and the names of its arguments in
        // brackets. A changed argument or a swapped pair of checks therefore alters the file even
        // when the counts stay the same.
        for (const TeacherSequenceEntry& e : PerTeacherSequence(school)) {
            QStringList args;
            for (TeacherArg a : e.args)
                args.append(TeacherArgName(a));
            out += (e.code + u'(' + args.join(QStringLiteral(", ")) + u")\n").toUtf8();
        }
        out += "-- whole form\n";
        for (const WholeFormSequenceEntry& e : WholeFormSequence(school))
            out += (e.code + (e.onlyWithTeachers ? QStringLiteral(" (with teachers)") : QString()) + u'\n').toUtf8();
    }
    testing_support::ExpectGoldenFile(QStringLiteral("surveys/lid/teacher_check_sequence.txt"), out);
}

// --- values derived per teacher ---------------------------------------------------

TEST(TeacherAgeTest, AgeValuesOfABirthDateAtTheReferenceDate)
{
    // The age number is the reference date minus the birth date, both read as yyyymmdd: 20230801 -
    // 19680801 = 550000, and the text is its first two digits, "55". One day short of the birthday
    // gives 599999 and "59". Waldorf rows put 00 for the day on both sides, so 20230800 - 19680900
    // = 549900 and "54", whatever the day says. The last row gives 12230000, whose text is again
    // just two digits, "12".
    const struct {
        bool waldorf;
        qint64 reference;
        const char *day, *month, *year;
        qint64 number;
        const char* text;
    } cases[] = {
        {false, 20230801, "01", "08", "1968", 550000, "55"},
        {false, 20230801, "02", "08", "1963", 599999, "59"},
        {false, 20230801, "01", "08", "1963", 600000, "60"},
        {false, 20230801, "01", "08", "2023", 0, "0"},          // born on the reference date
        {false, 20230801, "02", "08", "2023", -1, "0"},         // after it
        {false, 20230801, "01", "", "1968", 0, "0"},            // a part missing
        {false, 20230801, "  ", "08", "1968", 0, "0"},          // blank
        {false, 20230801, "01", "0x", "1968", 0, "0"},          // not digits
        {false, 0, "01", "08", "1968", 0, "0"},                 // no reference date: unknown, not negative
        {true, 20230800, "", "08", "1968", 550000, "55"},       // Waldorf: no day needed
        {true, 20230800, "17", "09", "1968", 549900, "54"},
        {true, 20230800, "01", "", "1968", 0, "0"},
        {true, 0, "", "08", "1968", 0, "0"},
        {false, 20230801, "01", "08", "800", 20230801 - 8000801, "12"},  // a short year is read as it stands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.day) + "." + c.month + "." + c.year);
        const qint64 n = TeacherAgeNumberOf(c.waldorf, c.reference, L(c.day), L(c.month), L(c.year));
        EXPECT_EQ(n, c.number);
        EXPECT_EQ(TeacherAgeTextOf(n), L(c.text));
    }
}

// PrepareTeacherRecord changes the record it is given: it pads day and month in place first and
// takes the age from the padded parts.
TEST(TeacherAgeTest, DayAndMonthArePaddedBeforeTheAgeIsTaken)
{
    core::SchoolContext school = SchoolOf("G ");
    TeacherRunData data;
    data.ReferenceDate1 = 20230801;
    data.ReferenceDate2 = 20230800;
    TeacherRecord r;
    r.teacher.L61TT = L("5");
    r.teacher.L61MM = L("3");
    r.teacher.L61JJ = L("1970");
    PrepareTeacherRecord(school, data, r);
    EXPECT_EQ(r.teacher.L61TT, L("05"));
    EXPECT_EQ(r.teacher.L61MM, L("03"));
    // 20230801 - 19700305 is 530496, hence the text "53" below. The first reference date counts
    // here because "G " is not a Waldorf school.
    EXPECT_EQ(r.TeacherAgeNumber, 20230801 - 19700305);
    EXPECT_EQ(r.TeacherAgeText, L("53"));

    // Only exactly one character is padded; Waldorf schools use the second date.
    r = {};
    // A blank and a digit are already two characters, so this day stays as it is. The empty month
    // is not padded either, and without a month the age is 0 even for a Waldorf school, which can
    // do without the day.
    r.teacher.L61TT = L(" 5");
    r.teacher.L61MM = L("");
    r.teacher.L61JJ = L("1970");
    school = SchoolOf("FW");
    PrepareTeacherRecord(school, data, r);
    EXPECT_EQ(r.teacher.L61TT, L(" 5"));
    EXPECT_EQ(r.teacher.L61MM, QString());
    EXPECT_EQ(r.TeacherAgeNumber, 0);
    // With a month the same record gets an age although its day is still " 5". The month becomes
    // "07", the day counts as 00, and 20230800 - 19700700 = 530100.
    r.teacher.L61MM = L("7");
    PrepareTeacherRecord(school, data, r);
    EXPECT_EQ(r.TeacherAgeNumber, 20230800 - 19700700);
}

// --- the run ----------------------------------------------------------------------

// What the probe checks saw: per call the code, the teacher and the values.
struct Probe {
    // One entry per call in calling order: the code, then the teacher's surname or "form" in
    // square brackets, then the values given.
    QStringList calls;
    // Codes that fail for a teacher, by teacher surname ("*" for every one).
    QMultiHash<QString, QString> failing;
    QString throwingCode;  // fails, then throws
    QString cancelAfter;   // sets UserCancelled when this teacher was checked
};
// The probe functions are plain functions that cannot carry a test's state, so they reach it
// through this pointer. It does not own the Probe; the fixture sets it on construction and clears
// it on destruction.
Probe* g_probe = nullptr;

// Each code gives its own instance of this template, so a function knows which check it stands for
// without being told. The steps run in a fixed order: log the call, fail, throw, cancel. The log
// is therefore complete even for a check that throws, and a finding is reported before the
// exception leaves.
template <const char* Code>
void ProbeCall(TeacherCheck& c, const TeacherArgValues& a)
{
    const QString code = QString::fromLatin1(Code);
    QString line = code;
    // The whole-form phase belongs to no single teacher, so the record is not touched in it,
    // neither here nor for the name below.
    if (c.run.wholeFormPhase()) {
        line += u" [form]";
    } else {
        line += u" [" + c.record().teacher.L61LNAM + u']';
        // Null entries are values the check does not take and leave no trace. An empty value still
        // adds its blank, so "BI6 [Adam]   20" shows two empty values ahead of the 20.
        for (const QString* t : a.text)
            if (t)
                line += u' ' + *t;
    }
    g_probe->calls.append(line);
    const QString name = c.run.wholeFormPhase() ? QStringLiteral("*") : c.record().teacher.L61LNAM;
    // A "*" entry matches in both phases. In the whole-form phase the name itself is "*", so
    // whole-form codes such as BVH have to be entered that way.
    if (g_probe->failing.contains(code, name) || g_probe->failing.contains(code, QStringLiteral("*"))) {
        c.setInfo(u"Info " + code);
        c.fail();
    }
    if (code == g_probe->throwingCode)
        throw std::runtime_error("Typen unverträglich");
    // DR3 is the last probe called for a teacher, so the cancel comes when that teacher's checks
    // are through and before the next teacher begins.
    if (!c.run.wholeFormPhase() && code == u"DR3" && c.record().teacher.L61LNAM == g_probe->cancelAfter)
        c.app().UserCancelled = true;
}

// The codes are named arrays because a string literal cannot be a template argument; an array at
// namespace scope can.
constexpr char kAA0[] = "AA0";
constexpr char kAA1[] = "AA1";
constexpr char kBI6[] = "BI6";
constexpr char kBZ10[] = "BZ10";
constexpr char kDR3[] = "DR3";
constexpr char kBVH[] = "BVH";
constexpr char kBVM[] = "BVM";
constexpr char kBVN[] = "BVN";
constexpr char kBVQ[] = "BVQ";
constexpr char kXX9[] = "AD31";  // not in the sample catalogue of the test

TeacherCheckFunction ProbeRow(const char* code, TeacherCheckCall call)
{
    TeacherCheckFunction f;
    f.code = code;
    f.call = call;
    f.arity = -1;
    return f;
}

// The table only says which function answers to a code, not when it is called. AD31 is inserted
// last here, yet the tests expect it between AA1 and BI6, where the sequence puts it.
TeacherCheckTable ProbeTable()
{
    TeacherCheckTable t;
    for (const TeacherCheckFunction& f :
         {ProbeRow(kAA0, &ProbeCall<kAA0>), ProbeRow(kAA1, &ProbeCall<kAA1>), ProbeRow(kBI6, &ProbeCall<kBI6>),
          ProbeRow(kBZ10, &ProbeCall<kBZ10>), ProbeRow(kDR3, &ProbeCall<kDR3>), ProbeRow(kBVH, &ProbeCall<kBVH>),
          ProbeRow(kBVM, &ProbeCall<kBVM>), ProbeRow(kBVN, &ProbeCall<kBVN>), ProbeRow(kBVQ, &ProbeCall<kBVQ>),
          ProbeRow(kXX9, &ProbeCall<kXX9>)})
        t.insert(QString::fromLatin1(f.code), f);
    return t;
}

// Keeps every call with its value, so a test can check what was shown and also, by an empty list,
// that the run left the window alone.
class FakeView : public plausi::SurveyFormView {
public:
    void storeCounters(const plausi::RecordCounters& c) override { counters.append(c); }
    void showWholeFormButton(bool visible) override { shown.append(visible); }
    void paintWholeFormButton(quint32 colour) override { painted.append(colour); }
    QList<plausi::RecordCounters> counters;
    QList<bool> shown;
    QList<quint32> painted;
};

// Gives each test its own school of form "G ", the first reference date 20230801, the probe table
// and a small catalogue of checks. A test adds its teachers, tells the probe which codes fail, and
// calls run.
class TeacherCheckRunTest : public ::testing::Test {
protected:
    TeacherCheckRunTest()
    {
        SetSchoolKind(t.app, kSchool, QStringLiteral("G "));
        SetReferenceDate(t.app, QStringLiteral("Vergleichsdatum1"), QStringLiteral("20230801"));
        g_probe = &probe;
        functions = ProbeTable();
        // The installed catalogue rows of form 6 make way for nine known ones, so the expected
        // classes depend on this list alone. Findings store H, M and K as 1, 2 and 3. AD31 gets no
        // row on purpose.
        t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 6"));
        for (const auto& [code, mk] : {std::pair{"AA0", "H"}, {"AA1", "M"}, {"BI6", "K"}, {"BZ10", "H"},
                                       {"DR3", "K"}, {"BVH", "H"}, {"BVM", "H"}, {"BVN", "M"}, {"BVQ", "K"}})
            t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (BC, FC, MK, SF, FBeschreibung, "
                                       "Quilma_KVQPC) VALUES (6, ?, ?, 'G ', '(Beispieldaten)', 1)"),
                        {QString::fromLatin1(code), QString::fromLatin1(mk)});
    }
    // The Probe is a member of the fixture and goes with it, so the pointer must not outlast it.
    ~TeacherCheckRunTest() override { g_probe = nullptr; }

    void run(CheckRunMode mode, plausi::SurveyFormView* view = nullptr)
    {
        // The definition is built afresh for each run, and both it and the calls object stay alive
        // until RunChecks has returned.
        TeacherRunCalls calls;
        auto def = TeacherCheckRunDefinition(t.app, functions, calls);
        // A run over the current record takes its teachers from the member current, as if they
        // came from the open window. The other mode keeps the definition's own loader and reads
        // the stored rows.
        if (mode == CheckRunMode::CurrentRecord)
            def.loadRecords = [this](core::App&, CheckRunMode) { return current; };
        plausi::RunChecks(t.app, def, mode, view);
    }

    // The school's findings: "Id Symbol Art Info" in table order.
    QStringList findings()
    {
        QStringList out;
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT Id, Symbol, ART, Info FROM PlausiTabelle WHERE zSNR = ? AND Beleg = 6"), {kSchool});
        EXPECT_TRUE(rs.ok());
        // Symbols can be stored padded with blanks and are trimmed. Id and class are shown as
        // stored, so a teacher without a code appears as three blanks and an unknown class as one.
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
            out.append(r.value(0).toString() + u'|' + r.value(1).toString().trimmed() + u'|' + r.value(2).toString()
                       + u'|' + r.value(3).toString());
        return out;
    }

    // The column name becomes part of the statement and must be a literal from the test; only the
    // id is bound. It is read as UTF-8 because one of the columns is "geprüft".
    QVariant teacherValue(qint64 id, const char* column)
    {
        return t.surveyValue(u"SELECT " + QString::fromUtf8(column) + u" FROM Satz61 WHERE L61SatzID = ?", {id});
    }

    InstalledSchool t;
    Probe probe;
    TeacherCheckTable functions;
    // Records for runs in mode CurrentRecord; runs over all teachers do not look at it.
    QVector<TeacherRecord> current;
};

TEST_F(TeacherCheckRunTest, EveryTeacherInTheOrderOfItsCodesThenTheWholeForm)
{
    AddTeacher(t, kSchool, 1, L("BB"), {{L("L61LNAM"), L("Berg")}, {L("L61PS"), 25.5}, {L("L61TT"), L("1")},
                                        {L("L61MM"), L("8")}, {L("L61JJ"), L("1968")}, {L("L61AND"), L("1")},
                                        {L("L61BA"), L("V")}});
    // Adam is stored second with the higher id but is expected first, because AA sorts before BB.
    AddTeacher(t, kSchool, 2, L("AA"), {{L("L61LNAM"), L("Adam")}, {L("L61PS"), 20}});
    run(CheckRunMode::AllRecords);
    // Blanks at the end of an entry stand for empty values: Adam has no birth date, so AA1 logs
    // five of them, while Berg's date fills three and leaves two. Berg's 25.5 hours reach the
    // check as "25,5". BZ10 gets 55 for Berg, from 20230801 - 19680801, and 0 for Adam.
    EXPECT_EQ(probe.calls, (QStringList{
                               L("AA0 [Adam] AA"),
                               L("AA1 [Adam] AA Adam     "),
                               L("AD31 [Adam] AA"),
                               L("BI6 [Adam]   20"),
                               L("BZ10 [Adam] AA 0"),
                               L("DR3 [Adam] AA"),
                               // Day and month padded, the age from the reference date
                               L("AA0 [Berg] BB"),
                               L("AA1 [Berg] BB Berg 01 08 1968  "),
                               L("AD31 [Berg] BB"),
                               L("BI6 [Berg] 1 V 25,5"),
                               L("BZ10 [Berg] BB 55"),
                               L("DR3 [Berg] BB"),
                               L("BVH [form]"),
                               L("BVM [form]"),
                               L("BVN [form]"),
                               L("BVQ [form]"),
                           }));
    // The padding stays in the stored row untouched.
    EXPECT_EQ(teacherValue(1, "L61TT").toString(), L("1"));
    EXPECT_TRUE(findings().isEmpty());
    // A run that gets to its end without trouble marks the form as checked, even when it recorded
    // no finding.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PLTabelle WHERE LID123 = True")), 1);
}

// A run over every teacher counts the weekly hours of every main and
// team-teaching line again; a line that counts them already is not written
// (a write to it fails here, which would end the run unchecked), nor is a
// pupil follow line.
TEST_F(TeacherCheckRunTest, TheLinesCountTheirWeeklyHoursAndThoseThatDoAlreadyAreNotWritten)
{
    AddTeacher(t, kSchool, 1, L("AA"), {{L("L61LNAM"), L("Adam")}, {L("L61PS"), 20}});
    const struct {
        const char* unit;
        const char* kind;
        QVariant weekly, counted;
    } lines[] = {
        {"0001", "H", 2, 2}, {"0002", "T", 3, 1}, {"0003", "H", 2, QVariant()}, {"0004", "T", QVariant(), 4},
        {"0005", "F", 5, 1},
    };
    for (const auto& l : lines)
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71WST, U71ZSTD) VALUES (?, ?, ?, ?, ?)"),
                 {kSchool, L(l.unit), L(l.kind), l.weekly, l.counted});
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz71"), QStringLiteral("UPDATE"),
                                  QStringLiteral("OLD.U71UENR = '0001'"));
    run(CheckRunMode::AllRecords);
    QStringList counted;
    for (const auto& l : lines)
        counted.append(t.surveyValue(QStringLiteral("SELECT U71ZSTD FROM Satz71 WHERE U71UENR = ?"), {L(l.unit)})
                           .toString());
    EXPECT_EQ(counted, (QStringList{L("2"), L("3"), L("2"), QString(), L("1")}));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PLTabelle WHERE LID123 = True")), 1);
}

// Findings are stored under the teacher's code, which is not unique here, whereas the counts
// belong to a teacher's row. The pairs show that one teacher's failures do not spill over to the
// other with the same code.
TEST_F(TeacherCheckRunTest, FindingsWithTheirClassesCountsPerRowAndAnUnknownCodeUncounted)
{
    // Two teachers without a code and two sharing one: each keeps its own counts.
    AddTeacher(t, kSchool, 1, QString(), {{L("L61LNAM"), L("Erste")}});
    AddTeacher(t, kSchool, 2, QString(), {{L("L61LNAM"), L("Zweite")}});
    AddTeacher(t, kSchool, 3, L("XY"), {{L("L61LNAM"), L("Dritte")}});
    AddTeacher(t, kSchool, 4, L("XY"), {{L("L61LNAM"), L("Vierte")}});
    probe.failing.insert(L("AA0"), L("Erste"));
    probe.failing.insert(L("AA1"), L("Erste"));
    probe.failing.insert(L("DR3"), L("Dritte"));
    probe.failing.insert(L("AD31"), L("Vierte"));  // no catalogue row
    // A whole-form finding has no teacher; it is stored under the Id "LID-Gesamtfehler" and adds
    // to no teacher's counts.
    probe.failing.insert(L("BVH"), L("*"));
    // A reason-170 row makes the control listing worth filling.
    AddChild(t, 66, kSchool, 3, L("XY"), {{L("L66VSTD"), 2}, {L("L66VG"), L("170")}, {L("aktiv"), true}});
    run(CheckRunMode::AllRecords);

    const QStringList f = findings();
    EXPECT_TRUE(f.contains(L("   |AA0|1|Info AA0"))) << f.join(u'\n').toStdString();
    EXPECT_TRUE(f.contains(L("   |AA1|2|Info AA1")));
    EXPECT_TRUE(f.contains(L("XY|DR3|3|Info DR3")));
    EXPECT_TRUE(f.contains(L("XY|AD31| |Info AD31")));
    EXPECT_TRUE(f.contains(L("LID-Gesamtfehler|BVH|1|Info BVH")));
    EXPECT_EQ(f.size(), 5);

    // Erste has one hard and one must finding, Dritte one hint. Vierte stays at zero although AD31
    // was recorded for it, because a code without a class has no counter to go to.
    const struct {
        qint64 id;
        int hard, must, hints;
    } counts[] = {{1, 1, 1, 0}, {2, 0, 0, 0}, {3, 0, 0, 1}, {4, 0, 0, 0}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(teacherValue(c.id, "HFehler").toInt(), c.hard);
        EXPECT_EQ(teacherValue(c.id, "MFehler").toInt(), c.must);
        EXPECT_EQ(teacherValue(c.id, "Hinweis").toInt(), c.hints);
        // The check mark is set for each teacher the run got through, including Zweite, who has no
        // finding.
        EXPECT_FALSE(teacherValue(c.id, "geprüft").isNull());
    }
    // BVH failed: the control listing is filled.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM KontrollAnlistung WHERE Std80 = 2")), 1);
}

// BI6 takes the hours in L61PS as a number. When that text is empty the check is left out
// altogether instead of being called with a zero, and the teacher's other checks still run.
TEST_F(TeacherCheckRunTest, ANumberThatIsNoNumberSkipsTheCallForThatTeacherOnly)
{
    TeacherRecord a;
    a.teacher.L61LEHK = L("AB");
    a.teacher.L61LNAM = L("Leer");
    a.teacher.L61PS = QString();  // not stored yet: no number
    current = {a};
    AddTeacher(t, kSchool, 7, L("AB"));
    run(CheckRunMode::CurrentRecord);
    EXPECT_FALSE(probe.calls.join(u'\n').contains(u"BI6")) << probe.calls.join(u'\n').toStdString();
    EXPECT_TRUE(probe.calls.contains(L("AA0 [Leer] AB")));
    // No whole form in mode 0.
    EXPECT_FALSE(probe.calls.join(u'\n').contains(u"[form]"));
}

TEST_F(TeacherCheckRunTest, ModeZeroCountsIntoTheWindowAndTheButtonFollowsTheStoredWholeFormFindings)
{
    TeacherRecord a;
    a.teacher.L61LEHK = L("AB");
    a.teacher.L61LNAM = L("Fenster");
    a.teacher.L61PS = L("0");
    current = {a};
    probe.failing.insert(L("AA0"), L("Fenster"));
    probe.failing.insert(L("DR3"), L("Fenster"));
    FakeView view;
    run(CheckRunMode::CurrentRecord, &view);
    // In this mode the counts go to the view, once per run: AA0 is of class H and DR3 of class K,
    // so one hard finding and one hint.
    ASSERT_EQ(view.counters.size(), 1);
    EXPECT_EQ(view.counters.at(0).hard, 1);
    EXPECT_EQ(view.counters.at(0).hints, 1);
    // The window run calls no whole-form check itself, so the button depends on stored findings
    // alone. There are none yet, so it is hidden and not coloured.
    EXPECT_EQ(view.shown, QList<bool>{false});
    EXPECT_TRUE(view.painted.isEmpty());

    // A stored whole-form finding of the last run in mode 1 shows and colours it.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART) VALUES (?, 6, "
                           "'LID-Gesamtfehler', 'BVM     ', '2')"),
            {kSchool});
    FakeView again;
    run(CheckRunMode::CurrentRecord, &again);
    EXPECT_EQ(again.shown, QList<bool>{true});
    // The colour expected when the stored whole-form finding has class 2.
    EXPECT_EQ(again.painted, QList<quint32>{33023});
}

TEST_F(TeacherCheckRunTest, ACancelKeepsTheFlagAndTheFindingsOfTeachersNotReached)
{
    AddTeacher(t, kSchool, 1, L("AA"), {{L("L61LNAM"), L("Erste")}});
    AddTeacher(t, kSchool, 2, L("BB"), {{L("L61LNAM"), L("Zweite")}});
    ASSERT_TRUE(plausi::SetBelegCheckedFlag(t.app, 0, 1).ok());
    // One old finding each for the teacher who will be reached, the teacher who will not, and the
    // whole form, so the outcome shows whose findings were cleared.
    for (const char* id : {"AA", "BB", "LID-Gesamtfehler"})
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART) VALUES (?, 6, ?, 'OLD', '1')"),
                {kSchool, QString::fromLatin1(id)});
    probe.cancelAfter = L("Erste");
    FakeView view;
    run(CheckRunMode::AllRecords, &view);
    // The probe set this flag on the application object, so it is taken back before the results
    // are read.
    t.app.UserCancelled = false;

    EXPECT_FALSE(probe.calls.join(u'\n').contains(u"Zweite"));
    EXPECT_FALSE(probe.calls.join(u'\n').contains(u"[form]"));
    // Erste was checked, so her old finding is gone, and with no new failure nothing replaces it.
    // The other two were not reached and must keep theirs, or a cancel would lose results that
    // nothing has renewed.
    EXPECT_EQ(findings(), (QStringList{L("BB|OLD|1|"), L("LID-Gesamtfehler|OLD|1|")}));
    // A cancelled run has not seen every teacher, so it must not mark the form as checked.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PLTabelle WHERE LID123 = False")), 1);
    EXPECT_TRUE(view.shown.isEmpty());  // the button stays as it was
}

TEST_F(TeacherCheckRunTest, AFailingCheckShowsItsBoxOnlyForDiagnosticsAndStillRecordsWhatItFound)
{
    AddTeacher(t, kSchool, 1, L("AA"), {{L("L61LNAM"), L("Erste")}});
    probe.throwingCode = L("AA0");
    probe.failing.insert(L("AA0"), L("Erste"));
    probe.failing.insert(L("DR3"), L("Erste"));
    // Both passes use the same teacher, so messages and calls are emptied before each. Findings
    // are not: the second run has to replace those of the first, or they would show up twice.
    for (bool diagnostics : {false, true}) {
        SCOPED_TRACE(diagnostics);
        t.ui.messages.clear();
        probe.calls.clear();
        t.app.startup.ShowDiagnosticErrors = diagnostics;
        run(CheckRunMode::AllRecords);
        // Exactly one message appears with either setting; only its text differs. With diagnostics
        // it carries the text of the exception, without them it names the check and says that the
        // form does not count as checked.
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.at(0).text,
                  diagnostics ? L("Typen unverträglich AA0Fehler")
                              : L("Fehler beim Ausführen des PL-Fehlers AA0\nDie Prüfung ist nicht vollständig; das "
                                  "Formular gilt nicht als geprüft."));
        // A check that could not run leaves the form unchecked.
        EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PLTabelle WHERE LID123 = True")), 0);
        // Recorded once, and the run went on.
        EXPECT_EQ(findings(), (QStringList{L("AA|AA0|1|Info AA0"), L("AA|DR3|3|Info DR3")}));
        // BVQ is the last probe of the whole form, so its call shows that the exception in AA0
        // ended neither the teacher's checks nor the run.
        EXPECT_TRUE(probe.calls.contains(L("BVQ [form]")));
    }

    // A check that throws before it found anything records nothing.
    probe.failing.remove(L("AA0"));
    t.app.startup.ShowDiagnosticErrors = false;
    run(CheckRunMode::AllRecords);
    EXPECT_EQ(findings(), (QStringList{L("AA|DR3|3|Info DR3")}));
}

// BVM and BVN carry the mark that they run only with teachers. BVH and BVQ are called even when
// the school has none.
TEST_F(TeacherCheckRunTest, WithoutTeachersTheWholeFormRunsWithoutBVMAndBVN)
{
    run(CheckRunMode::AllRecords);
    EXPECT_EQ(probe.calls, (QStringList{L("BVH [form]"), L("BVQ [form]")}));
}

TEST_F(TeacherCheckRunTest, TheRunIsMarkedRunningWhileItLasts)
{
    // The 6 is the number of this form, the same that findings carry in the column Beleg.
    EXPECT_FALSE(plausi::State(t.app).checkRunRunning(6));
    bool seenRunning = false;
    probe.cancelAfter = QString();
    AddTeacher(t, kSchool, 1, L("AA"), {{L("L61LNAM"), L("Erste")}});
    TeacherRunCalls calls;
    auto def = TeacherCheckRunDefinition(t.app, functions, calls);
    // Takes the place of the definition's own step after the whole form, and is used only to look
    // at the state from inside the run. The flag it writes is captured by reference, so it must
    // outlive RunChecks.
    def.afterWholeForm = [&seenRunning](TeacherRun& run) {
        seenRunning = plausi::State(run.app).checkRunRunning(6);
        return platform::Status();
    };
    plausi::RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_TRUE(seenRunning);
    EXPECT_FALSE(plausi::State(t.app).checkRunRunning(6));
}

TEST_F(TeacherCheckRunTest, RowsOfExtraAndReducedHoursWithoutTheirTeacherBecomeInactive)
{
    AddTeacher(t, kSchool, 1, L("AB"));
    AddChild(t, 66, kSchool, 1, L("AB"), {{L("aktiv"), true}});
    AddChild(t, 66, kSchool, 9, L("ab"), {{L("aktiv"), true}});   // the database ignores case
    AddChild(t, 66, kSchool, 9, L("ZZ"), {{L("aktiv"), true}});
    AddChild(t, 66, L("100002"), 9, L("QQ"), {{L("aktiv"), true}});  // another school
    // The apostrophe has to survive the comparison with the teachers' codes; otherwise the
    // statement would break or miss this row.
    AddChild(t, 67, kSchool, 9, L("O'X"), {{L("aktiv"), true}});
    // A teacher without a code vouches for no row; a row without a code has no teacher.
    AddTeacher(t, kSchool, 2, QString());
    // This row carries the same number 2 as the teacher without a code, but that does not link
    // them: only a code does, and a missing code matches nothing.
    AddChild(t, 67, kSchool, 2, QString(), {{L("aktiv"), true}});
    ASSERT_TRUE(DeactivateOrphanTeacherRows(t.app, L("Satz66")).ok());
    ASSERT_TRUE(DeactivateOrphanTeacherRows(t.app, L("Satz67")).ok());
    // The function accepts a table name, so a text that is not one of its tables must come back as
    // a failed status.
    EXPECT_FALSE(DeactivateOrphanTeacherRows(t.app, L("Satz61; DROP")).ok());
    // The code column is derived from the table name: "Satz66" becomes "L66" and, with the ending,
    // "L66LEHK".
    const auto active = [&](const char* table, const char* code) {
        return t.surveyValue(u"SELECT aktiv FROM " + QString::fromLatin1(table) + u" WHERE " + QString::fromLatin1(table)
                                 .replace(QStringLiteral("Satz"), QStringLiteral("L"))
                                 + u"LEHK = ?",
                             {L(code)})
            .toInt();
    };
    // Compared with 0 rather than 1, because only zero and not zero matter for a truth value read
    // as a number.
    EXPECT_NE(active("Satz66", "AB"), 0);
    EXPECT_EQ(active("Satz66", "ZZ"), 0);
    // QQ has no teacher either, but the row belongs to school 100002, and only rows of the current
    // school may be changed.
    EXPECT_NE(active("Satz66", "QQ"), 0);
    EXPECT_EQ(active("Satz67", "O'X"), 0);
    // Asked for with IS NULL, since the comparison with a bound value in the helper above cannot
    // find a row without a code.
    EXPECT_EQ(t.surveyValue(L("SELECT aktiv FROM Satz67 WHERE L67LEHK IS NULL")).toInt(), 0);
}

}  // namespace
