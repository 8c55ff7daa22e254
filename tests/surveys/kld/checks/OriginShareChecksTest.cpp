// The last origin checks of a class: shares of origins in a grade, a group
// or a class, barred origins, and the school-entry origins.
#include "surveys/kld/checks/ClassCaseBuilders.h"
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "support/FakeSurveyWindows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using plausi::data::OriginCheckRow;
using surveys_testing::ClassSchool;
using surveys_testing::Once;

namespace {

// Tests the origin rules of a class in two ways. The table cases build class rows and origin rows
// in code, wrap them in a ClassSchool and run a single entry of OriginShareChecks() through the
// harness, comparing the findings as strings. The last fixture instead stores classes and origins
// in the database, runs the full check definition and reads the findings back from PlausiTabelle.
// In both, an origin row belongs to a class by its key of grade, parallel and part class, so "07",
// "A" and "01" need an origin row keyed "07A01"; a key that matches no class makes a case test
// something else.
ClassCheckRow ShareCheckClass(const QString& grade, const QString& parallel = u"A"_s,
                    const std::function<void(ClassCheckRow&)>& change = {})
{
    ClassCheckRow r{.K81JG = grade, .K81P = parallel, .K81SGL = u"R"_s, .K81KART = u"R"_s, .K81S = 20, .K81SW = 10,
                    .K81OF = u"1"_s, .K81ADKZ = u"A"_s};
    // Applied after the defaults, so a case can override any field, as TypeSG does with the class
    // type "R".
    if (change)
        change(r);
    return r;
}

// Builds a part class of parallel "A". The part's own grade is separate from the class grade
// because they may differ: class grade "06" with part grade "07" still has the key "06A01".
ClassCheckRow ShareCheckPart(const QString& grade, const QString& part, const QString& partGrade,
                   const std::function<void(ClassCheckRow&)>& change = {})
{
    return ShareCheckClass(grade, u"A"_s, [&](ClassCheckRow& r) {
        // The part fields are set before the caller's change runs, so that change sees them and
        // may replace them.
        r.K81TK = part;
        r.K81JGT = partGrade;
        if (change)
            change(r);
    });
}

void TypeSG(ClassCheckRow& r)
{
    r.K81KART = u"SG"_s;
}

// The default number 980001 differs from the own school's 100001, so a row counts as coming from
// another school unless the case passes a number.
OriginCheckRow ShareCheckOrigin(const QString& key, const QString& form, const QString& kind, int pupils = 3,
                      const QString& number = u"980001"_s)
{
    return OriginCheckRow{.K82KLAKX = key, .K82SNR = number, .K82SF = form, .K82KART = kind, .K82S = pupils};
}

// The run's origin rows are the school's; the group's are those given, or
// the school's.
ClassSchool ShareCheckSchool(const char16_t* form, const QVector<OriginCheckRow>& origins,
                   const std::optional<QVector<OriginCheckRow>>& groupOrigins = std::nullopt)
{
    // The form is passed on exactly as written, including a trailing blank as in "G " or "R ".
    ClassSchool s{QString::fromUtf16(form)};
    // The rows are captured by value because the function is stored in the returned school and
    // runs after this call's arguments are gone.
    s.data = [origins, groupOrigins](ClassRunData& d) {
        d.originRows = origins;
        d.classGroupOriginRows = groupOrigins.value_or(origins);
    };
    return s;
}

// Looks the check up by its function pointer, so a case runs the real table entry with whatever
// else that entry holds, not a copy built here. A check that was dropped from the table fails the
// test.
ClassCheck ShareCheckRowOf(bool (*fn)(ClassRun&, const ClassCheckRow&))
{
    for (const ClassCheck& k : OriginShareChecks())
        if (k.check == fn)
            return k;
    // ADD_FAILURE records the failure but does not leave the function, so a default entry still
    // has to be returned.
    ADD_FAILURE() << "check not in the table";
    return {};
}

// One table case. Only the named check runs on the rows, so findings of other checks on the same
// class cannot get into the expected list.
struct ShareCheckCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    bool (*check)(ClassRun&, const ClassCheckRow&);
    QStringList expected;
};

class OriginShareChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // Runs the cases in order. EXPECT_EQ lets the remaining cases run after a mismatch, and the
    // trace adds the case name to the failure message. The order of the findings counts, as whole
    // lists are compared.
    void run(const QList<ShareCheckCase>& cases)
    {
        for (const ShareCheckCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(findingsWithInfo(c.school, {ShareCheckRowOf(c.check)}, c.rows), c.expected);
        }
    }
};

TEST_F(OriginShareChecksTest, SharesOfAGradeAGroupAndAClass)
{
    // Two pupils in each of two parallels: neither class alone passes the limit, since three are
    // allowed, but the grade's sum of 4 does. One form is padded and the other is not, so the sum
    // reaches 4 only if both are read as "R".
    const QVector<OriginCheckRow> q1FromR = {ShareCheckOrigin(u"Q1A"_s, u"R "_s, u"11"_s, 2), ShareCheckOrigin(u"Q1B"_s, u"R"_s, u"11"_s, 2)};
    const QVector<ClassCheckRow> q1 = {ShareCheckClass(u"Q1"_s), ShareCheckClass(u"Q1"_s, u"B"_s)};
    // Splits the grade's pupils over EFA and EFB. With 4 and 3 the sum is 7 and both classes are
    // reported; with 3 and 3 it is 6 and neither is.
    const auto ef = [](int a, int b) {
        return ShareCheckSchool(u"GE", {ShareCheckOrigin(u"EFA"_s, u"GY"_s, u"12"_s, a), ShareCheckOrigin(u"EFB"_s, u"GY"_s, u"12"_s, b)});
    };
    const QVector<ClassCheckRow> efRows = {ShareCheckClass(u"EF"_s), ShareCheckClass(u"EF"_s, u"B"_s)};
    const QVector<ClassCheckRow> parts = {ShareCheckPart(u"07"_s, u"01"_s, u"07"_s), ShareCheckPart(u"07"_s, u"02"_s, u"07"_s)};
    // The group's sum is 2 + 2 = 4 pupils of kind 12. It is reported once, on part class 01, and
    // not again on 02.
    const QVector<OriginCheckRow> twoAndTwo = {ShareCheckOrigin(u"07A01"_s, u"G"_s, u"12"_s, 2),
                                               ShareCheckOrigin(u"07A02"_s, u"G"_s, u"12"_s, 2)};
    // The total stays at 10 while the share of kind 00 varies: 3 gives 30 percent and passes, 4
    // gives 40 percent and fails.
    const auto share = [](int kind00) {
        return ShareCheckSchool(u"GY", {ShareCheckOrigin(u"05A"_s, u"G"_s, u"00"_s, kind00), ShareCheckOrigin(u"05A"_s, u"G"_s, u"11"_s, 10 - kind00)});
    };
    // Limits are tested from both sides where a sum or share decides, and the other cases change
    // one condition, such as school form, grade, kind or class type, to show that the finding then
    // disappears. The group without pupils covers a total of zero, which must give no finding.
    run({
        {"JE the grade's pupils from R, however its form is padded", ShareCheckSchool(u"GY", q1FromR), q1, JE,
         {Once("Q1A", "JE"), Once("Q1B", "JE")}},
        {"JE three pass", ShareCheckSchool(u"GY", {ShareCheckOrigin(u"Q1A"_s, u"R"_s, u"11"_s, 3)}), q1, JE, {}},
        {"JE only at GE, GY, PS", ShareCheckSchool(u"G ", q1FromR), q1, JE, {}},
        {"JF1 on part class 01, over the group's part classes", ShareCheckSchool(u"GY", twoAndTwo), parts, JF1,
         {Once("07A01", "JF1")}},
        {"JF1 not in the upper school", ShareCheckSchool(u"GY", twoAndTwo),
         {ShareCheckPart(u"EF"_s, u"01"_s, u"EF"_s), ShareCheckPart(u"EF"_s, u"02"_s, u"EF"_s)}, JF1, {}},
        {"JF1 other kinds do not count", ShareCheckSchool(u"GY", {ShareCheckOrigin(u"07A01"_s, u"G"_s, u"11"_s, 9)}), parts, JF1,
         {}},
        {"JF2 seven pupils of kind 12 in EF", ef(4, 3), efRows, JF2, {Once("EFA", "JF2"), Once("EFB", "JF2")}},
        {"JF2 six pass", ef(3, 3), efRows, JF2, {}},
        {"JF2 not in grade 10", ShareCheckSchool(u"GE", {ShareCheckOrigin(u"10A"_s, u"GY"_s, u"12"_s, 9)}), {ShareCheckClass(u"10"_s)}, JF2,
         {}},
        {"JF3 3 of 10 pass", share(3), {ShareCheckClass(u"05"_s)}, JF3, {}},
        {"JF3 4 of 10 fail", share(4), {ShareCheckClass(u"05"_s)}, JF3, {Once("05A", "JF3")}},
        {"JF3 kind 03 counts too",
         ShareCheckSchool(u"GY", {ShareCheckOrigin(u"05A"_s, u"G"_s, u"03"_s, 4), ShareCheckOrigin(u"05A"_s, u"G"_s, u"11"_s, 6)}),
         {ShareCheckClass(u"05"_s)}, JF3, {Once("05A", "JF3")}},
        {"JF3 a group of type SG only", share(9), {ShareCheckClass(u"05"_s, u"A"_s, TypeSG)}, JF3, {}},
        {"JF3 a group without pupils", ShareCheckSchool(u"GY", {}), {ShareCheckClass(u"05"_s)}, JF3, {}},
        {"JF3 not at S in grade 10", ShareCheckSchool(u"S ", {ShareCheckOrigin(u"10A"_s, u"G"_s, u"00"_s, 9)}), {ShareCheckClass(u"10"_s)},
         JF3, {}},
    });
}

TEST_F(OriginShareChecksTest, OriginsOfTheClassRowByRow)
{
    const QString own = u"100001"_s;
    // Four rows of one class, each judged alone and not added up. Of the rows from another school
    // 11 is reported and 10 passes; of the own school's rows 6 is reported and 5 passes. JF4 and
    // JF5 run on the same rows, so each must also leave the other's rows alone.
    const QVector<OriginCheckRow> kind13 = {ShareCheckOrigin(u"07A"_s, u"H"_s, u"13"_s, 11),
                                            ShareCheckOrigin(u"07A"_s, u"H"_s, u"13"_s, 6, own),
                                            ShareCheckOrigin(u"07A"_s, u"H"_s, u"13"_s, 10),
                                            ShareCheckOrigin(u"07A"_s, u"H"_s, u"13"_s, 5, own)};
    // Only the two rows of kind 11 may be reported; the row of kind 12 must be passed over
    // although its class is the same.
    const QVector<OriginCheckRow> kind11 = {ShareCheckOrigin(u"10A"_s, u"H"_s, u"11"_s), ShareCheckOrigin(u"10A"_s, u"R"_s, u"11"_s),
                                            ShareCheckOrigin(u"10A"_s, u"R"_s, u"12"_s)};
    // JF4, JF5, JF6 and FZ name the origin row in the finding, so their expected strings carry its
    // details and two offending rows give two findings. JF7 and JF8 report the class, so two
    // matching rows still give a single finding. The FZ cases use different class and part grades
    // to show which one is read: class grade "06" with part grade "07" is reported, while "07"
    // with "08" passes.
    run({
        {"JF4 kind 13 from another school, 11 pupils", ShareCheckSchool(u"GE", kind13), {ShareCheckClass(u"07"_s)}, JF4,
         {u"07A|JF4|SNR: 980001, SF: H, Art: 13"_s}},
        {"JF5 kind 13 from the own school, 6 pupils", ShareCheckSchool(u"GE", kind13), {ShareCheckClass(u"07"_s)}, JF5,
         {u"07A|JF5|SNR: 100001, SF: H, Art: 13"_s}},
        {"JF4 not at GY", ShareCheckSchool(u"GY", kind13), {ShareCheckClass(u"07"_s)}, JF4, {}},
        {"JF6 every row of kind 11 in an SG class of grade 10", ShareCheckSchool(u"GY", kind11),
         {ShareCheckClass(u"10"_s, u"A"_s, TypeSG)}, JF6,
         {u"10A|JF6|SNR: 980001, SF: H, Art: 11"_s, u"10A|JF6|SNR: 980001, SF: R, Art: 11"_s}},
        {"JF6 a part class of grade 10", ShareCheckSchool(u"GE", {ShareCheckOrigin(u"09A01"_s, u"H"_s, u"11"_s)}),
         {ShareCheckPart(u"09"_s, u"01"_s, u"10"_s, TypeSG)}, JF6, {u"09A01|JF6|SNR: 980001, SF: H, Art: 11"_s}},
        {"JF6 not for another class type", ShareCheckSchool(u"GY", kind11), {ShareCheckClass(u"10"_s)}, JF6, {}},
        {"JF7 once for rows from H of kind 00",
         ShareCheckSchool(u"GY", {ShareCheckOrigin(u"05A"_s, u"H"_s, u"00"_s), ShareCheckOrigin(u"05A"_s, u"H"_s, u"00"_s)}), {ShareCheckClass(u"05"_s)},
         JF7, {Once("05A", "JF7")}},
        {"JF7 not in an SG class", ShareCheckSchool(u"GY", {ShareCheckOrigin(u"05A"_s, u"H"_s, u"00"_s)}),
         {ShareCheckClass(u"05"_s, u"A"_s, TypeSG)}, JF7, {}},
        {"JF8 from R of kind 00 at GY", ShareCheckSchool(u"GY", {ShareCheckOrigin(u"05A"_s, u"R"_s, u"00"_s)}), {ShareCheckClass(u"05"_s)},
         JF8, {Once("05A", "JF8")}},
        {"JF8 not at R ", ShareCheckSchool(u"R ", {ShareCheckOrigin(u"05A"_s, u"R"_s, u"00"_s)}), {ShareCheckClass(u"05"_s)}, JF8, {}},
        {"FZ a part class of grade 07 from G of kind 12",
         ShareCheckSchool(u"S ", {ShareCheckOrigin(u"06A01"_s, u"G"_s, u"12"_s), ShareCheckOrigin(u"06A01"_s, u"G"_s, u"13"_s)}),
         {ShareCheckPart(u"06"_s, u"01"_s, u"07"_s)}, FZ, {u"06A01|FZ|Herkunftsschulform G  Herk.-Art 12"_s}},
        {"FZ grade 08 passes", ShareCheckSchool(u"S ", {ShareCheckOrigin(u"08A01"_s, u"G"_s, u"12"_s)}), {ShareCheckPart(u"08"_s, u"01"_s, u"08"_s)},
         FZ, {}},
        {"FZ a blank part-class mark reads the part grade", ShareCheckSchool(u"S ", {ShareCheckOrigin(u"07A "_s, u"G"_s, u"11"_s)}),
         {ShareCheckPart(u"07"_s, u" "_s, u"08"_s)}, FZ, {}},
    });
}

TEST_F(OriginShareChecksTest, SchoolEntryOriginsAndTheClassType)
{
    // Two part classes of one group with the same class grade "1E"; only the part grade tells E1
    // from E2. An origin row on 1EA02 therefore does not help 1EA01, where the finding is
    // expected.
    const QVector<ClassCheckRow> entry = {ShareCheckPart(u"1E"_s, u"01"_s, u"E1"_s), ShareCheckPart(u"1E"_s, u"02"_s, u"E2"_s)};
    // Varies only the kind of an origin of form ES. Kinds 51 and 54 pass while their neighbours 50
    // and 55 are reported, and so is the one-digit "5", which must not pass as the beginning of a
    // valid kind.
    const auto es = [](const QString& kind) { return ShareCheckSchool(u"G ", {ShareCheckOrigin(u"03A"_s, u"ES"_s, kind)}); };
    run({
        {"JB no school-entry origin in the E1 class", ShareCheckSchool(u"G ", {ShareCheckOrigin(u"1EA02"_s, u"ES"_s, u"51"_s)}), entry,
         JB, {Once("1EA01", "JB")}},
        {"JB the E1 class has one", ShareCheckSchool(u"G ", {ShareCheckOrigin(u"1EA01"_s, u"ES"_s, u"51"_s)}), entry, JB, {}},
        {"JB a group without an E1 class", ShareCheckSchool(u"G ", {}), {ShareCheckClass(u"03"_s)}, JB, {}},
        {"JB not at GY", ShareCheckSchool(u"GY", {}), entry, JB, {}},
        {"JC kind 51", es(u"51"_s), {ShareCheckClass(u"03"_s)}, JC, {}},
        {"JC kind 54", es(u"54"_s), {ShareCheckClass(u"03"_s)}, JC, {}},
        {"JC kind 50", es(u"50"_s), {ShareCheckClass(u"03"_s)}, JC, {Once("03A", "JC")}},
        {"JC kind 55", es(u"55"_s), {ShareCheckClass(u"03"_s)}, JC, {Once("03A", "JC")}},
        {"JC kind 5", es(u"5"_s), {ShareCheckClass(u"03"_s)}, JC, {Once("03A", "JC")}},
        {"JC another origin form", ShareCheckSchool(u"G ", {ShareCheckOrigin(u"03A"_s, u"G"_s, u"11"_s)}), {ShareCheckClass(u"03"_s)}, JC, {}},
        {"JD type SG without a part class", ShareCheckSchool(u"G ", {}), {ShareCheckClass(u"03"_s, u"A"_s, TypeSG)}, JD,
         {Once("03A", "JD")}},
        {"JD at a Waldorf school", ShareCheckSchool(u"FW", {}), {ShareCheckClass(u"03"_s, u"A"_s, TypeSG)}, JD, {}},
        {"JD a part class of type SG", ShareCheckSchool(u"G ", {}), {ShareCheckPart(u"03"_s, u"01"_s, u"03"_s, TypeSG)}, JD, {}},
    });
}

TEST_F(OriginShareChecksTest, FZRunsAtSpecialNeedsSchoolsOnlyAndNothingOutsideTheMainSurvey)
{
    const QVector<ClassCheckRow> rows = {ShareCheckClass(u"07"_s, u"A"_s, TypeSG)};
    ClassSchool gy = ShareCheckSchool(u"GY", {ShareCheckOrigin(u"07A"_s, u"G"_s, u"12"_s)});
    // Set explicitly so that the case depends on this flag. The origin row, from G with kind 12 in
    // grade 07, resembles the one that FZ reports elsewhere.
    gy.adjust = [](core::SchoolContext& s) { s.IsSpecialNeedsSchool = false; };
    EXPECT_EQ(findingsOf(gy, {ShareCheckRowOf(FZ)}, rows), QStringList());
    ClassSchool otherSurvey = ShareCheckSchool(u"G ", {});
    // The whole table runs here, not one entry, and must stay silent for this survey.
    otherSurvey.survey = 5;
    EXPECT_EQ(findingsOf(otherSurvey, OriginShareChecks(), rows), QStringList());
    // The counterpart of the run before: the same class and form under the default survey give JD,
    // so the empty result there comes from the survey and not from rows without faults.
    EXPECT_EQ(findingsOf(ShareCheckSchool(u"G ", {}), OriginShareChecks(), rows), QStringList{u"07A|JD"_s});
}

// The sums over a grade and a class group come from the stored classes and
// their origin rows by full class key: checking one class at a time gives
// the findings of a run over the whole school.
class GradeAndGroupSumsTest : public ::testing::Test {
protected:
    // Stores the school's classes once for both runs. The origins are chosen so that a sum over
    // too few or too many rows changes the expected findings.
    GradeAndGroupSumsTest()
    {
        surveys_testing::SetSchoolKind(t.app, u"100001"_s, u"GY"_s);
        t.app.SurveyNumber = 4;
        int id = 0;
        // 05A and 05AB: the parallel "AB" has its own group.
        addClass(++id, u"05"_s, u"A"_s, {{u"G"_s, u"12"_s, 2}});
        // 05A has 2 pupils of kind 12 and passes, 05AB has 4 and is reported. Matching keys by the
        // beginning "05A" would add them up to 6 and report 05A as well.
        addClass(++id, u"05"_s, u"AB"_s, {{u"G"_s, u"12"_s, 4}});
        // The upper school has no parallel letters: grade Q1's two part
        // classes with 2 + 2 pupils from "R", EF's with 4 + 3 of kind 12.
        addClass(++id, u"Q1"_s, {}, {{u"R "_s, u"11"_s, 2}}, u"01"_s);
        addClass(++id, u"Q1"_s, {}, {{u"R"_s, u"11"_s, 2}}, u"02"_s);
        addClass(++id, u"EF"_s, {}, {{u"GE"_s, u"12"_s, 4}}, u"01"_s);
        addClass(++id, u"EF"_s, {}, {{u"GE"_s, u"12"_s, 3}}, u"02"_s);
        // Another grade beginning with "Q": its rows are not Q1's.
        addClass(++id, u"Q2"_s, {}, {{u"R"_s, u"11"_s, 9}}, u"01"_s);
    }

    struct Row {
        QString form, kind;
        int pupils;
    };

    // Stores one class and its origin rows. The origins are tied to it both by the class id and by
    // the full key of grade, parallel and part, so Q1 with part "01" gives "Q101". An empty part
    // is stored as NULL in both the part mark and the part grade.
    void addClass(int id, const QString& grade, const QString& parallel, const QList<Row>& origins,
                  const QString& part = {})
    {
        t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81TK, K81JGT, K81KLAK, K81KART, K81SGL, K81S, "
                 "K81SW, K81OF, HFehler, MFehler, Hinweis) VALUES (?, '100001', ?, ?, ?, ?, ?, 'R', 'R', 20, 10, '1', "
                 "0, 0, 0)"_s,
                 {id, grade, parallel, part.isEmpty() ? QVariant() : QVariant(part),
                  part.isEmpty() ? QVariant() : QVariant(grade), QString(grade + parallel)});
        // The class must be inserted first only in the sense that its id is given by the caller
        // and reused here; nothing is read back from the insert.
        for (const Row& o : origins)
            t.survey(u"INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82SNR, K82SF, K82KART, K82S, K82SW, K82AL, "
                     "K82ALW) VALUES ('100001', ?, ?, '980001', ?, ?, ?, 0, 0, 0)"_s,
                     {id, QString(grade + parallel + part), o.form, o.kind, o.pupils});
    }

    // Reads the stored findings of the three summing checks as "key|symbol". Other checks of the
    // full definition may report these classes too and are filtered out. The rows are sorted by ID
    // and symbol, so an expected list has to be in that order.
    QStringList sumFindings(const QString& where = u"True"_s)
    {
        QStringList found;
        auto rs = t.app.db.AdminDb->openRecordset(
            u"SELECT ID & '|' & Trim(Symbol) FROM PlausiTabelle WHERE zSNR = '100001' And Beleg = 8 And "
            "Trim(Symbol) In ('JE', 'JF1', 'JF2') And "_s
            + where + u" ORDER BY ID, Symbol"_s);
        // A failed read returns a marker instead of an empty list, so it cannot be mistaken for a
        // run without findings.
        if (!rs.ok())
            return {u"<unreadable>"_s};
        for (; !rs.value()->eof(); (void)rs.value()->moveNext())
            found.append(rs.value()->value(0).toString());
        return found;
    }

    // Puts a single class into the form's grid and checks only the current record. Its sisters are
    // not in the grid, so a sum over the grade or group can come out right only from the stored
    // rows. The values repeat those written by addClass.
    void checkOneClass(const QString& grade, const QString& parallel, const QString& part)
    {
        auto& grid = windows.open(u"frmKLD323"_s).grid(u"Grid1"_s);
        // Cleared first so that classes from earlier calls do not stay in the grid beside this
        // one.
        grid.rows.clear();
        grid.row({{u"K81JG"_s, grade}, {u"K81P"_s, parallel}, {u"K81TK"_s, part},
                  {u"K81JGT"_s, part.isEmpty() ? QString() : grade}, {u"K81KART"_s, u"R"_s}, {u"K81SGL"_s, u"R"_s},
                  {u"K81S"_s, u"20"_s}, {u"K81SW"_s, u"10"_s}, {u"K81OF"_s, u"1"_s}});
        const ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
        plausi::RunChecks(t.app, def, plausi::CheckRunMode::CurrentRecord);
    }

    testing_support::InstalledSchool t;
    testing_support::survey_windows::FakeWindows windows;
};

TEST_F(GradeAndGroupSumsTest, OneClassAtATimeGivesTheFindingsOfTheWholeSchool)
{
    // JE is reported on both part classes of Q1 (2 + 2 = 4), but JF2 only on EF01 (4 + 3 = 7). Q2
    // is absent despite its 9 pupils from "R".
    const QStringList expected = {u"05AB|JF1"_s, u"EF01|JF2"_s, u"Q101|JE"_s, u"Q102|JE"_s};
    const ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
    plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
    EXPECT_EQ(sumFindings(), expected);

    // Without this the findings of the first run would still be there, and the second comparison
    // could pass even if the single runs found nothing.
    t.admin(u"DELETE FROM PlausiTabelle"_s);
    const QList<QStringList> classes = {{u"05"_s, u"A"_s, {}},    {u"05"_s, u"AB"_s, {}},  {u"Q1"_s, {}, u"01"_s},
                                        {u"Q1"_s, {}, u"02"_s},   {u"EF"_s, {}, u"01"_s}, {u"EF"_s, {}, u"02"_s},
                                        {u"Q2"_s, {}, u"01"_s}};
    // The findings are read only after all the classes are done, so each single run must also
    // leave the findings of the classes before it in place.
    for (const QStringList& c : classes)
        checkOneClass(c.at(0), c.at(1), c.at(2));
    EXPECT_EQ(sumFindings(), expected);
}

}  // namespace
