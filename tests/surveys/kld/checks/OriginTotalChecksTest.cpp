// The origin rows of a class against the class: suitable kinds, barred
// origins and the sums of their counts.
#include "surveys/kld/checks/ClassCaseBuilders.h"
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "surveys/kld/checks/ClassCheckHelpers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using plausi::data::OriginCheckRow;
using surveys_testing::Class;
using surveys_testing::ClassSchool;
using surveys_testing::Counts;
using surveys_testing::D;
using surveys_testing::Once;
using surveys_testing::Origin;
using surveys_testing::RowOf;
using surveys_testing::School;

namespace {

// One row of a test table: a school with its origin rows, the class rows to check, the check
// itself and the findings it must leave. An empty expected list means that the check has to stay
// silent.
struct TotalCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    // A case names its check by function. run() hands that function together with the
    // OriginTotalChecks() table to RowOf, so the check has to belong to that table.
    bool (*check)(ClassRun&, const ClassCheckRow&);
    // Compared as a whole list, so a missing finding, an additional one, a duplicate or a
    // different order each fail the case.
    QStringList expected;
};

class OriginTotalChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // Runs the cases one after the other on the same fixture. EXPECT_EQ rather than an assertion
    // lets the remaining cases run after one has failed.
    void run(const QList<TotalCase>& cases)
    {
        for (const TotalCase& c : cases) {
            // Many cases share one check and class id, so only this name tells in a failure
            // message which of them went wrong.
            SCOPED_TRACE(c.name);
            EXPECT_EQ(findingsWithInfo(c.school, {RowOf(OriginTotalChecks(), c.check)}, c.rows), c.expected);
        }
    }
};

// Builds a row of a part class. Part and part grade are set before the caller's change runs, so a
// change may still override them.
ClassCheckRow TotalPart(const QString& grade, const QString& part, const QString& partGrade,
                   const std::function<void(ClassCheckRow&)>& change = {})
{
    // The lambda holds references to the parameters of TotalPart, so it may only be called while
    // Class is building the row and must not be kept afterwards.
    return Class(grade, [&](ClassCheckRow& r) {
        r.K81TK = part;
        r.K81JGT = partGrade;
        // Calling an empty std::function throws std::bad_function_call, and the default argument
        // is such an empty function.
        if (change)
            change(r);
    });
}

// A named function, because it serves both as the change of TotalPart and, for undivided classes,
// as the change of Class.
void ClassKindRK(ClassCheckRow& r)
{
    r.K81KART = u"RK"_s;
}

// FM and FM1 look at the origin rows of the whole class group. Kind 11 stored for 05A02 also
// satisfies 05A01, while kind 04 leaves both parts with an FM finding. FM1 reports a group without
// a suitable kind at part class 01 alone. The FM6 case has two origin rows and still expects a
// single finding.
TEST_F(OriginTotalChecksTest, SuitableKindsForClassGroups)
{
    // The returned lambda copies only the pointer. That works because the callers pass string
    // literals, which live as long as the program; a pointer into a temporary string would dangle.
    const auto focus = [](const char16_t* f) { return [f](ClassCheckRow& r) { r.K81FSP = QString::fromUtf16(f); }; };
    // Two parts of one class, 05A01 and 05A02. The first FM case writes its origin id as "05A02 "
    // with a trailing blank and expects no finding, so the blank must not separate the origin row
    // from its class.
    const QVector<ClassCheckRow> rkGroup = {TotalPart(u"05"_s, u"01"_s, u"05"_s, ClassKindRK), TotalPart(u"05"_s, u"02"_s, u"05"_s, ClassKindRK)};
    const QVector<ClassCheckRow> ghGroup = {TotalPart(u"05"_s, u"01"_s, u"05"_s, focus(u"GH")),
                                            TotalPart(u"05"_s, u"02"_s, u"05"_s, focus(u"GH"))};
    // An undivided class, which is why the FM2 findings carry the id 05A without a part number.
    const QVector<ClassCheckRow> lbGroup = {Class(u"05"_s, focus(u"LB"))};
    run({
        {"FM a row of another part class counts", School(u"GY", {Origin(u"05A02 "_s, u"G"_s, u"11"_s)}), rkGroup,
         FM, {}},
        {"FM kind 04 does not count at GY", School(u"GY", {Origin(u"05A02"_s, u"G"_s, u"04"_s)}), rkGroup, FM,
         {Once("05A01", "FM"), Once("05A02", "FM")}},
        {"FM a class of another type", School(u"GY", {}), {Class(u"05"_s)}, FM, {}},
        {"FM at G kind 51 counts", School(u"G ", {Origin(u"05A"_s, u"G"_s, u"51"_s)}), {Class(u"05"_s, ClassKindRK)},
         FM, {}},
        {"FM at G kind 12 does not", School(u"G ", {Origin(u"05A"_s, u"G"_s, u"12"_s)}), {Class(u"05"_s, ClassKindRK)},
         FM, {Once("05A", "FM")}},
        {"FM at G not with a focus", School(u"G ", {}),
         {Class(u"05"_s, [](ClassCheckRow& r) { r.K81KART = u"RK"_s; r.K81FSP = u"LE"_s; })}, FM, {}},
        {"FM1 on part class 01 only", School(u"S ", {Origin(u"05A02"_s, u"S"_s, u"12"_s)}), ghGroup, FM1,
         {Once("05A01", "FM1")}},
        {"FM1 kind 19 suits", School(u"S ", {Origin(u"05A02"_s, u"S"_s, u"19"_s)}), ghGroup, FM1, {}},
        {"FM1 no class qualifies in grade 00", School(u"S ", {}), {Class(u"00"_s, focus(u"GH"))}, FM1, {}},
        {"FM1 only at S", School(u"GY", {}), ghGroup, FM1, {}},
        {"FM2 kind 19 does not suit", School(u"S ", {Origin(u"05A"_s, u"S"_s, u"19"_s)}), lbGroup, FM2,
         {Once("05A", "FM2")}},
        {"FM2 kind 51 suits", School(u"S ", {Origin(u"05A"_s, u"S"_s, u"51"_s)}), lbGroup, FM2, {}},
        {"FM2 no class qualifies in grade 85", School(u"S ", {}), {Class(u"85"_s, focus(u"LB"))}, FM2, {}},
        {"FM6 once however many rows",
         School(u"S ", {Origin(u"01A01"_s, u"G"_s, u"04"_s), Origin(u"01A01"_s, u"G"_s, u"11"_s)}),
         {TotalPart(u"01"_s, u"01"_s, u"E1"_s, focus(u"EZ"))}, FM6, {Once("01A01", "FM6")}},
        {"FM6 another focus", School(u"S ", {Origin(u"01A01"_s, u"G"_s, u"04"_s)}),
         {TotalPart(u"01"_s, u"01"_s, u"E1"_s, focus(u"LB"))}, FM6, {}},
    });
}

// Boys are not stored but result from total minus girls, so the third check of a series can
// disagree with the first two. With 26 pupils and 14 girls the class has 12 boys, as many as the
// origin rows, and FN3 passes although both the total and the girls differ.
TEST_F(OriginTotalChecksTest, SumsOfTheOriginRowsAgainstTheClass)
{
    // Sets the total and the girls together, since a boys' count is only meaningful as their
    // difference: pupils(25, 12) stands for 13 boys.
    const auto pupils = [](int n, int girls) {
        // Captured by value, because n and girls are gone by the time the row builder calls the
        // lambda.
        return [n, girls](ClassCheckRow& r) {
            r.K81S = n;
            r.K81SW = girls;
        };
    };
    // Sets only the foreign counts. The other pupil counts stay as Class supplies them, which does
    // not matter to the FU, FX and FY cases.
    const auto foreign = [](int n, int girls) {
        return [n, girls](ClassCheckRow& r) {
            r.K81AL = n;
            r.K81ALW = girls;
        };
    };
    // Adds up to 24 pupils, 12 of them girls, and so 12 boys. Against pupils(25, 12) the total is
    // one short (FN1) and so are the boys, 12 against 13 (FN3).
    const QVector<OriginCheckRow> twentyFour = {Origin(u"05A"_s, u"G"_s, u"11"_s, {20, 10}),
                                                Origin(u"05A"_s, u"G"_s, u"12"_s, {4, 2})};
    // The last two numbers of a row are its foreign pupils and foreign girls. All three rows give
    // 6 foreign pupils with 1 girl, so 5 boys, which the FU cases use. The two AS rows alone give
    // 5 with 1 girl, so 4 boys, which the FY cases use. The G row is there to keep the two sums
    // apart.
    const QVector<OriginCheckRow> fromAbroad = {Origin(u"05A"_s, u"AS"_s, u"11"_s, {3, 1, 3, 1}),
                                                Origin(u"05A"_s, u"AS"_s, u"12"_s, {2, 0, 2, 0}),
                                                Origin(u"05A"_s, u"G"_s, u"11"_s, {3, 1, 1, 0})};
    // Missing origin rows are treated differently: FN1 reports 25 pupils without them, yet passes
    // an empty class, while FN3 stays silent. The last FY3 case has 3 foreign boys in a G row and
    // none in the class, and passes because no AS row exists.
    run({
        {"FN1 one pupil missing", School(u"GY", twentyFour), {Class(u"05"_s, pupils(25, 12))}, FN1,
         {Once("05A", "FN1")}},
        {"FN1 pupils without origin rows", School(u"GY", {}), {Class(u"05"_s, pupils(25, 12))}, FN1,
         {Once("05A", "FN1")}},
        {"FN1 no pupils, no rows", School(u"GY", {}), {Class(u"05"_s, pupils(0, 0))}, FN1, {}},
        {"FN2 the girls", School(u"GY", twentyFour), {Class(u"05"_s, pupils(24, 11))}, FN2, {Once("05A", "FN2")}},
        {"FN3 the boys", School(u"GY", twentyFour), {Class(u"05"_s, pupils(25, 12))}, FN3, {Once("05A", "FN3")}},
        {"FN3 the boys agree", School(u"GY", twentyFour), {Class(u"05"_s, pupils(26, 14))}, FN3, {}},
        {"FN3 not without origin rows", School(u"GY", {}), {Class(u"05"_s, pupils(25, 12))}, FN3, {}},
        {"FU1 the foreign pupils", School(u"GY", fromAbroad), {Class(u"05"_s, foreign(5, 1))}, FU1,
         {Once("05A", "FU1")}},
        {"FU2 the foreign girls", School(u"GY", fromAbroad), {Class(u"05"_s, foreign(6, 2))}, FU2,
         {Once("05A", "FU2")}},
        {"FU3 more foreign boys in the rows", School(u"GY", fromAbroad), {Class(u"05"_s, foreign(6, 2))}, FU3,
         {Once("05A", "FU3")}},
        {"FU3 as many", School(u"GY", fromAbroad), {Class(u"05"_s, foreign(6, 1))}, FU3, {}},
        {"FX from abroad without foreign pupils", School(u"GY", fromAbroad), {Class(u"05"_s)}, FX,
         {Once("05A", "FX")}},
        {"FX with foreign pupils", School(u"GY", fromAbroad), {Class(u"05"_s, foreign(1, 0))}, FX, {}},
        {"FY1 more foreign pupils from abroad", School(u"GY", fromAbroad), {Class(u"05"_s, foreign(4, 1))}, FY1,
         {Once("05A", "FY1")}},
        {"FY1 as many", School(u"GY", fromAbroad), {Class(u"05"_s, foreign(5, 1))}, FY1, {}},
        {"FY2 more foreign girls from abroad", School(u"GY", fromAbroad), {Class(u"05"_s, foreign(5, 0))}, FY2,
         {Once("05A", "FY2")}},
        {"FY3 4 male foreign pupils from abroad, 3 in the class", School(u"GY", fromAbroad),
         {Class(u"05"_s, foreign(4, 1))}, FY3, {Once("05A", "FY3")}},
        {"FY3 not without rows from abroad", School(u"GY", {Origin(u"05A"_s, u"G"_s, u"11"_s, {3, 1, 3, 0})}),
         {Class(u"05"_s, foreign(0, 0))}, FY3, {}},
    });
}

// Several cases put a barred row beside an allowed one, or two rows of the same kind, and expect
// one finding per class. FS3 depends on the number of pupils: three without a school are reported,
// two pass.
TEST_F(OriginTotalChecksTest, OriginsBarredByGradeAndSchool)
{
    // Both rows belong to grade 1E and differ only in the part grade, so the FO, FS1, FS2 and FS6
    // cases show that the part grade picks the rule.
    const QVector<ClassCheckRow> e1 = {TotalPart(u"1E"_s, u"01"_s, u"E1"_s)};
    const QVector<ClassCheckRow> e2 = {TotalPart(u"1E"_s, u"01"_s, u"E2"_s)};
    const auto ef = [](int n) { return School(u"GY", {Origin(u"EFA"_s, u"XS"_s, u"11"_s, {n, 0})}); };
    // The info text behind a finding: %1 takes the school form and %2 the kind. FT4 and FT5 spell
    // it out to prove which of several origin rows was reported. For FT4 that is XX with "ay",
    // kept in its lower case, and neither XS with "AY" nor XX with "AYY".
    const QString i = u"|Herk. Schulnr.: 980001, Herk. Schulform: %1, Herk. Art: %2"_s;
    run({
        {"FO no origin without school in E1", School(u"G ", {Origin(u"1EA01"_s, u"XS"_s, u"11"_s)}), e1, FO,
         {Once("1EA01", "FO")}},
        {"FO not at GY", School(u"GY", {Origin(u"1EA01"_s, u"XS"_s, u"11"_s)}), e1, FO, {}},
        {"FS1 kind 03 in E1", School(u"S ", {Origin(u"1EA01"_s, u"G"_s, u"03"_s)}), e1, FS1, {Once("1EA01", "FS1")}},
        {"FS1 at a Waldorf school", School(u"FW", {Origin(u"1EA01"_s, u"G"_s, u"03"_s)}), e1, FS1,
         {Once("1EA01", "FS1")}},
        {"FS2 a school in E2 with another kind than 04",
         School(u"G ", {Origin(u"1EA01"_s, u"G"_s, u"11"_s), Origin(u"1EA01"_s, u"G"_s, u"04"_s)}), e2, FS2,
         {Once("1EA01", "FS2")}},
        {"FS2 from abroad passes", School(u"G ", {Origin(u"1EA01"_s, u"AS"_s, u"11"_s)}), e2, FS2, {}},
        {"FS3 three pupils without school in EF", ef(3), {Class(u"EF"_s)}, FS3, {Once("EFA", "FS3")}},
        {"FS3 two pass", ef(2), {Class(u"EF"_s)}, FS3, {}},
        {"FS3 a part class of grade Q1", School(u"GY", {Origin(u"10A01"_s, u"XS"_s, u"11"_s, {3, 0})}),
         {TotalPart(u"10"_s, u"01"_s, u"Q1"_s)}, FS3, {Once("10A01", "FS3")}},
        {"FS5 kind 04 from a secondary school", School(u"V ", {Origin(u"03A"_s, u"GY"_s, u"04"_s),
                                                               Origin(u"03A"_s, u"G"_s, u"04"_s)}),
         {Class(u"03"_s)}, FS5, {Once("03A", "FS5")}},
        {"FS6 kind 00 in the entry phase", School(u"PS", {Origin(u"1EA01"_s, u"G"_s, u"00"_s)}), e2, FS6,
         {Once("1EA01", "FS6")}},
        {"FS6 not in grade 03", School(u"PS", {Origin(u"03A"_s, u"G"_s, u"00"_s)}), {Class(u"03"_s)}, FS6, {}},
        {"FT3 kinds VY and WY", School(u"WB", {Origin(u"02A"_s, u"GY"_s, u"WY"_s)}), {Class(u"02"_s)}, FT3,
         {Once("02A", "FT3")}},
        {"FT3 only at WB", School(u"GY", {Origin(u"02A"_s, u"GY"_s, u"WY"_s)}), {Class(u"02"_s)}, FT3, {}},
        {"FT4 a Y kind from a school form that has none",
         School(u"WB", {Origin(u"02A"_s, u"XX"_s, u"ay"_s), Origin(u"02A"_s, u"XS"_s, u"AY"_s),
                        Origin(u"02A"_s, u"XX"_s, u"AYY"_s)}),
         {Class(u"02"_s)}, FT4, {u"02A|FT4"_s + i.arg(u"XX"_s, u"ay"_s)}},
        {"FT5 kind NY, not Y", School(u"WB", {Origin(u"02A"_s, u"GY"_s, u"NY"_s), Origin(u"02A"_s, u"GY"_s, u"Y"_s)}),
         {Class(u"02"_s)}, FT5, {u"02A|FT5"_s + i.arg(u"GY"_s, u"NY"_s)}},
    });
}

}  // namespace

namespace {

// A run over every class of a school with the real sequence reaches the
// origin rows: a class of 20 pupils whose origin rows hold 23.
TEST_F(OriginTotalChecksTest, AModeOneRunRecordsOriginFindings)
{
    surveys_testing::SetSchoolKind(t.app, u"100001"_s, u"GY"_s);
    t.app.SurveyNumber = 4;
    surveys_testing::AddClass(t, 1, u"05"_s, u"A"_s);
    // Relies on AddClass having stored the class under K81SatzID 1; the origin row below refers to
    // the same number through K82Satz81ID.
    t.survey(u"UPDATE Satz81 SET K81KART = 'R', K81SGL = 'R' WHERE K81SatzID = 1"_s);
    t.survey(u"INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82SNR, K82SF, K82KART, K82S, K82SW, K82AL, K82ALW) "
             "VALUES ('100001', 1, '05A', '100001', 'G ', '2', 3, 1, 0, 0)"_s);
    // Everything the run reads has to be stored before this call, and its findings are read back
    // from PlausiTabelle afterwards.
    RunClassChecks(t.app, plausi::CheckRunMode::AllRecords);
    // The run also records findings of other check tables. The codes of the two origin tables
    // serve as a filter, so that found holds origin findings only.
    QSet<QString> origin;
    for (const QList<ClassCheck>* table : {&OriginCountChecks(), &OriginTotalChecks()})
        for (const ClassCheck& k : *table)
            origin.insert(QString::fromLatin1(k.code));
    QStringList found;
    // Symbol is trimmed because the codes in the set carry no padding and QSet compares exactly.
    auto rs = t.app.db.AdminDb->openRecordset(
        u"SELECT ID, Trim(Symbol) FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = '100001'"_s);
    // Stops the test here on a failed query, since the loop below takes the recordset out of rs.
    ASSERT_TRUE(rs.ok());
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        if (origin.contains(r.value(1).toString()))
            found.append(r.value(0).toString() + u'|' + r.value(1).toString());
    // Tests for membership instead of comparing the whole list, because other origin checks may
    // report this class as well. The joined list shows in a failure what was found instead.
    EXPECT_TRUE(found.contains(u"05A|FN1"_s)) << qPrintable(found.join(u", "_s));
    // The class's codes fail BA410 and its origin form FA2 here: FF, which
    // both guard, stays silent.
    EXPECT_FALSE(found.contains(u"05A|FF"_s)) << qPrintable(found.join(u", "_s));
}

}  // namespace
