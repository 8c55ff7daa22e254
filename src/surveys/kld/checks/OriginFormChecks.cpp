// The origin school form, origin kind and primary-school recommendation of
// each origin row of a class against the rule tables of the school form
// and the school directory, negative counts, and duplicate origin rows.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/OriginCheckHelpers.h"
#include "core/SpecialSchools.h"

namespace surveys::kld::checks {

using namespace helpers;
using namespace origins;

namespace {

// Whether a value of the table's first column satisfies the test.
template <typename Test>
bool AnyValue(const ClassRun& run, QStringView loader, Test&& test)
{
    // A missing table and a table without a fitting value give the same false. The callers negate
    // it, so either case makes the origin row a finding, unlike CombinationCheck, which passes
    // without its table.
    const plausi::RuleRows* rows = Rows(run, loader);
    if (!rows)
        return false;
    for (int i = 0; i < rows->count(); ++i)
        if (test(rows->text(i, 0)))
            return true;
    return false;
}

// Rule W: the origin school has a further school form with one of the foci
// BL, GH, SG, SH; asked once per number and run.
bool FurtherFocusOf(ClassRun& run, const QString& number)
{
    // The answer is stored whether it is yes or no, so a number that occurs in many classes costs
    // one question. The iterator is taken anew from insert because the end iterator of the search
    // must not be dereferenced.
    ClassRunData& d = run.extra();
    auto it = d.originFurtherFoci.constFind(number);
    if (it == d.originFurtherFoci.cend())
        it = d.originFurtherFoci.insert(
            number, plausi::HasFurtherSchoolForm(run.app, number,
                                                 QStringLiteral("FSP = 'BL' Or FSP = 'GH' Or FSP = 'SG' Or FSP = 'SH'")));
    return *it;
}

// Table FA21: whether the school-form number of the origin school fits the
// origin school form of the row.
bool SchoolFormNumberFits(ClassRun& run, const OriginCheckRow& o)
{
    const QString& a = DirectoryRow(run, o.K82SNR).schoolFormNumber;
    // A school without a form number fits no origin form, not even one that the list below leaves
    // open.
    if (a.isEmpty())
        return false;
    const QString& sf = o.K82SF;
    if (sf == u"BK")
        return In(a, {u"18", u"30", u"85", u"87"});
    if (sf == u"ES")
        return In(a, {u"02", u"06", u"08", u"13", u"17", u"18", u"19"});
    // The further focus is asked only for form number 08, since the && stops before it otherwise.
    // An origin row of FE with 17 is accepted without a query; with 08 it depends on the focus.
    if (sf == u"FE")
        return In(a, {u"17", u"18", u"19"}) || (a == u"08" && FurtherFocusOf(run, o.K82SNR));
    if (sf == u"FW")
        return In(a, {u"17", u"18", u"19"});
    if (sf == u"G")
        return In(a, {u"02", u"06"});
    if (sf == u"SE")
        return a == u"14";
    if (sf == u"GE")
        return a == u"15";
    if (sf == u"GM")
        return a == u"16";
    // Besides form number 20, certain special-needs schools are accepted by their own school
    // number, whatever form number the directory gives them.
    if (sf == u"GY")
        return a == u"20" || core::IsSpecialNeedsSchoolAtGymnasiumLevel(o.K82SNR);
    if (sf == u"H")
        return In(a, {u"04", u"06"});
    if (sf == u"PS")
        return a == u"13";
    if (sf == u"R")
        return a == u"10";
    if (sf == u"S")
        return In(a, {u"08", u"83", u"85", u"87", u"88"});
    if (sf == u"SK")
        return a == u"14" || (a == u"08" && FurtherFocusOf(run, o.K82SNR));
    if (sf == u"WB")
        return a == u"25";
    // Forms not named above are not restricted, so a new form passes until it gets a line of its
    // own.
    return true;
}

// The grade FA61 and FA62 judge: the part class's own.
const QString& GradeOf(const ClassCheckRow& c)
{
    // Both branches name members of c, so the reference returned points into the caller's row and
    // lives only as long as that row. A part-class mark of blanks counts as no part class.
    return c.K81TK.trimmed().isEmpty() ? c.K81JG : c.K81JGT;
}

// Rule R: the cases in which an origin row carries a recommendation.
bool RecommendationBelongs(const ClassCheckRow& c, const OriginCheckRow& o)
{
    const QString form = o.K82SF.trimmed();
    const QString kind = o.K82KART.trimmed();
    if (form != u"G" && form != u"PS")
        return false;
    const QString& grade = GradeOf(c);
    // Grade 05 takes kinds 11 and 12, grade 06 only kind 12. A row from G with kind 11 thus
    // belongs in grade 05 but not in 06. FA61 reports a recommendation outside these cases, FA62 a
    // missing one within them.
    return (grade == u"05" && (kind == u"11" || kind == u"12")) || (grade == u"06" && kind == u"12");
}

bool RecommendationForms(const ClassRun& run)
{
    // FA62 keeps a list of its own, because there PS counts only under a further condition.
    return In(run.app.school.SchoolForm, {u"GE", u"GY", u"H ", u"R ", u"PS", u"SK", u"V "})
           || run.app.school.IsWaldorfSchool;
}

}  // namespace

bool FA2(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA2",
        [&](const OriginCheckRow& o) {
            // Compared exactly, blanks included. The conditions of FF, FG and FGF ask for the
            // outcome of this check, so that combinations are judged only for forms that are
            // known.
            return !AnyValue(run, u"Herkunftsschulform", [&](const QString& v) { return v == o.K82SF; });
        },
        InfoF);
}

bool FA21(ClassRun& run, const ClassCheckRow& c)
{
    if (AdultEducationOrHospital(run))
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA21",
        [&](const OriginCheckRow& o) {
            // The numbers are compared as text, which orders them like numbers as long as they
            // have the same length. The special numbers starting with 9 fall outside the range,
            // and so does an empty number, which sorts before everything.
            return o.K82SNR.compare(u"100000") >= 0 && o.K82SNR.compare(u"900000") < 0
                   && !SchoolFormNumberFits(run, o);
        },
        InfoB);
}

bool FA22(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!s.IsGeneralSchool && !s.IsSpecialNeedsSchool && !s.IsWaldorfSchool)
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA22",
        [](const OriginCheckRow& o) {
            // Both bounds are exclusive: 123456 with form XS is a finding, 100000 and 200000 are
            // not.
            return o.K82SNR.compare(u"100000") > 0 && o.K82SNR.compare(u"200000") < 0 && o.K82SF == u"XS";
        },
        InfoB);
}

bool FA3(ClassRun& run, const ClassCheckRow& c)
{
    // For WB the kind is judged in two halves instead, the first character by FA3A and the second
    // by FA3B.
    if (In(run.app.school.SchoolForm, {u"BK", u"SB", u"WB"}))
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA3",
        [&](const OriginCheckRow& o) {
            return !AnyValue(run, u"Herkunftsart", [&](const QString& v) { return v == o.K82KART; });
        },
        InfoC);
}

bool FA3A(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"WB")
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA3A",
        [&](const OriginCheckRow& o) {
            const QString first = o.K82KART.left(1);
            // Only the first characters are compared: with A1 in the table, an origin kind AY
            // passes here.
            return !AnyValue(run, u"Herkunftsart", [&](const QString& v) { return v.left(1) == first; });
        },
        InfoC);
}

bool FA3B(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"WB")
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA3B",
        [](const OriginCheckRow& o) {
            // A kind of one character has no second one to judge and passes.
            if (o.K82KART.size() < 2)
                return false;
            const QString second = o.K82KART.mid(1, 1);
            // A second character must be Y in either case or a blank: AY, Ay and A followed by a
            // blank pass, AX is a finding.
            return second.toUpper() != u"Y" && !second.trimmed().isEmpty();
        },
        InfoC);
}

bool FA6(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA6",
        [&](const OriginCheckRow& o) {
            // Blanks are cut on both sides. An empty recommendation is not exempt; it passes only
            // if the table has a blank value.
            const QString recommendation = o.K82GSEM.trimmed();
            return !AnyValue(run, u"Grundschulempfehlung",
                             [&](const QString& v) { return v.trimmed() == recommendation; });
        },
        InfoC);
}

bool FA31(ClassRun& run, const ClassCheckRow& c)
{
    if (AdultEducationOrHospital(run) || c.K81FSP == u"KR")
        return true;
    const bool vocational = run.app.school.IsVocationalCollege;
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FA31",
        [&](const OriginCheckRow& o) {
            // In a vocational college the kind plays no part, and 980500 is admitted for XS but
            // not for AS. An AS row with 980500 is therefore a finding, an XS row with it is not.
            if (vocational)
                return (o.K82SF == u"XS" && !In(o.K82SNR, {u"980500", u"991000", u"992000", u"993000", u"999000"}))
                       || (o.K82SF == u"AS" && !In(o.K82SNR, {u"991000", u"992000", u"993000", u"999000"}));
            // Elsewhere the rule touches only rows of kind 99, and 980500 is not among the
            // admitted numbers.
            return In(o.K82SF, {u"AS", u"XS"}) && o.K82KART == u"99"
                   && !In(o.K82SNR, {u"991000", u"992000", u"993000", u"999000"});
        },
        InfoB);
}

bool FA32(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.IsAdultEducationCollege)
        return true;
    const bool hospital = run.extra().hospitalSchool;
    const bool withoutRecommendation = run.app.school.SchoolForm == u"G " || run.app.school.IsVocationalCollege;
    // Form and kind must agree in any case. A hospital school needs no more than that, so two rows
    // with different school numbers are duplicates there; other schools also compare the number
    // and, unless exempt, the recommendation.
    const auto duplicate = [&](const OriginCheckRow& a, const OriginCheckRow& b) {
        if (a.K82SF != b.K82SF || a.K82KART != b.K82KART)
            return false;
        if (hospital)
            return true;
        if (a.K82SNR != b.K82SNR)
            return false;
        return withoutRecommendation || a.K82GSEM.trimmed() == b.K82GSEM.trimmed();
    };
    const QVector<const OriginCheckRow*>& rows = OriginRowsOfClass(run, c);
    bool passed = true;
    // Each pair is looked at once, with j after i. Three equal rows give two findings: the first
    // row meets the second, the second meets the third, and the third has no successor.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            if (!duplicate(*rows.at(i), *rows.at(j)))
                continue;
            // The text must be set before Fail, which is given only the code. It describes the
            // later row of the pair.
            run.setInfo(hospital ? InfoE(*rows.at(j)) : InfoB(*rows.at(j)));
            passed = Fail(run, "FA32");
            break;  // one finding per row with a later duplicate
        }
    }
    return passed;
}

bool FA36(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"WB")
        return true;
    QString form;
    QString kind;
    for (const OriginCheckRow* o : OriginRowsOfGeneralKey(run, c)) {
        if (o->K82SF == form && o->K82KART == kind)
            return Fail(run, "FA36");
        if (form.isEmpty())
            form = o->K82SF;
        if (kind.isEmpty())
            kind = o->K82KART;
    }
    return true;
}

bool FA4(ClassRun& run, const ClassCheckRow& c)
{
    const bool vocational = run.app.school.IsVocationalCollege;
    // The conditional covers the whole || expression. A vocational college may report 0 pupils but
    // nothing negative, while elsewhere a row needs at least one pupil.
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FA4",
        [&](const OriginCheckRow& o) { return vocational ? o.K82S < 0 || o.K82SW < 0 : o.K82S <= 0; }, InfoD);
}

bool FA5(ClassRun& run, const ClassCheckRow& c)
{
    const bool vocational = run.app.school.IsVocationalCollege;
    // Unlike in FA4, 0 is in order for every school, since a row need not have foreign pupils.
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FA5",
        [&](const OriginCheckRow& o) { return vocational ? o.K82AL < 0 || o.K82ALW < 0 : o.K82AL < 0; }, InfoD);
}

// FA61 to FA63 record their findings but let the class pass.
bool FA61(ClassRun& run, const ClassCheckRow& c)
{
    if (!RecommendationForms(run))
        return true;
    (void)RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA61",
        [&](const OriginCheckRow& o) { return !o.K82GSEM.trimmed().isEmpty() && !RecommendationBelongs(c, o); },
        InfoF);
    return true;
}

bool FA62(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    // Either focus of the class is enough to exempt it, and so is the class kind SG.
    const bool lowFocus = In(c.K81FSP, {u"GB", u"LB"}) || In(c.K81FSP2, {u"GB", u"LB"});
    if (lowFocus || c.K81KART == u"SG")
        return true;
    const bool formCounts = In(s.SchoolForm, {u"GE", u"GY", u"H ", u"R ", u"SK", u"V "}) || s.IsWaldorfSchool;
    (void)RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA62",
        [&](const OriginCheckRow& o) {
            // For PS a row counts only if it comes from another school; the school's own pupils
            // need no recommendation here. Numbers from 900000 on are left out, and FA63 takes
            // those above it, so no row is reported by both.
            const bool counts = o.K82SNR.compare(u"900000") < 0
                                && (formCounts || (s.SchoolForm == u"PS" && o.K82SNR != s.CurrentSchoolNumber));
            return counts && RecommendationBelongs(c, o) && o.K82GSEM.trimmed().isEmpty();
        },
        InfoF);
    return true;
}

bool FA63(ClassRun& run, const ClassCheckRow& c)
{
    // Either of the two grades may be 05 or 06, whereas FA61 and FA62 pick one of them through
    // GradeOf.
    if (!RecommendationForms(run) || !(In(c.K81JG, {u"05", u"06"}) || In(c.K81JGT, {u"05", u"06"})))
        return true;
    (void)RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA63",
        [](const OriginCheckRow& o) {
            // The grade is not weighed against the kind as in RecommendationBelongs, so kind 11 is
            // also asked for in grade 06. The form PS is not included either.
            return o.K82SNR.compare(u"900000") > 0 && o.K82SF.trimmed() == u"G"
                   && In(o.K82KART.trimmed(), {u"11", u"12"}) && o.K82GSEM.trimmed().isEmpty();
        },
        InfoF);
    return true;
}

namespace {

// FA21 only for a class whose origin numbers FA100 accepted.
bool FA21Runs(ClassRun& run, const ClassCheckRow& c)
{
    // This is the first link of a chain: a failure of FA100 keeps FA21 from running, and FJ3Runs
    // then keeps back FJ3 as well.
    return OriginBlock(run, c) && !run.failed(QStringLiteral("FA100"));
}

// The recommendation checks: Waldorf schools and general schools but "G ".
bool RecommendationRuns(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    // This decides for FA6 and FA61 to FA63 alike; FA61 and FA63 narrow the school forms further
    // through RecommendationForms.
    return OriginBlock(run, c) && (s.IsWaldorfSchool || (s.IsGeneralSchool && s.SchoolForm != u"G "));
}

}  // namespace

const QList<ClassCheck>& OriginFormChecks()
{
    // The condition of FA21 reads the outcome of FA100, which stands in the list of
    // OriginNumberChecks. That list has to be worked before this one, and FA2, FA3 and FA21 before
    // the combination checks and FJ3 that ask for them.
    static const QList<ClassCheck> checks = {
        {"FA2", FA2, OriginBlock},   {"FA21", FA21, FA21Runs},           {"FA22", FA22, OriginBlock},
        {"FA3", FA3, OriginBlock},   {"FA3A", FA3A, OriginBlock},        {"FA3B", FA3B, OriginBlock},
        {"FA6", FA6, RecommendationRuns},                                 {"FA31", FA31, OriginBlock},
        {"FA32", FA32, OriginBlock}, {"FA36", FA36, OriginBlock},        {"FA4", FA4, OriginBlock},
        {"FA5", FA5, OriginBlock},   {"FA61", FA61, RecommendationRuns}, {"FA62", FA62, RecommendationRuns},
        {"FA63", FA63, RecommendationRuns},
    };
    return checks;
}

}  // namespace surveys::kld::checks
