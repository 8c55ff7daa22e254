// Classes that span grades (JU, the entry grades, 85 and 86): how their
// pupils are spread over the part classes; and whether the part classes of
// a class differ from each other, keys are unique and the entries of the
// whole class agree on all its rows.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"

#include <QSet>

#include <algorithm>

namespace surveys::kld::checks {

using namespace helpers;

namespace {

// The primary-school forms of the composition rules, Waldorf schools with
// them; some rules take special-needs schools too.
bool CompositionSchool(const core::SchoolContext& s, bool withSpecialNeeds)
{
    // The flag concerns only the form "S "; Waldorf schools and the three primary forms take part
    // in any case.
    return s.IsWaldorfSchool || In(s.SchoolForm, {u"G ", u"V ", u"PS"}) || (withSpecialNeeds && s.SchoolForm == u"S ");
}

int PupilsOfGrade(const QVector<ClassCheckRow>& group, const QString& grade)
{
    // Rows are matched by K81JGT, not by the grade of the class. A grade that doesn't occur gives
    // 0.
    int sum = 0;
    for (const ClassCheckRow& row : group)
        if (row.K81JGT == grade)
            sum += row.K81S;
    return sum;
}

int AllPupils(const QVector<ClassCheckRow>& group)
{
    int sum = 0;
    for (const ClassCheckRow& row : group)
        sum += row.K81S;
    return sum;
}

bool SchoolHasEntryClass(ClassRun& run)
{
    core::App& app = run.app;
    // Asks about the whole school, not about the class at hand. An unanswered count of -1 is not
    // above 0 and so means no entry class, which makes Composition let the class pass.
    return run.extra().domain.count(app, app.db.SurveyDb.get(), QStringLiteral("Satz81"),
                                    QStringLiteral("K81JG = '1E' And zSNR = ?"), {app.school.CurrentSchoolNumber})
           > 0;
}

bool Composition(ClassRun& run, const ClassCheckRow& c, const char* code)
{
    const CompositionRule* rule = nullptr;
    for (const CompositionRule& r : CompositionRules())
        if (qstrcmp(r.code, code) == 0)
            rule = &r;
    // A code without a rule passes, so a check whose code doesn't match the table exactly would
    // never report anything. The texts in the wrappers below and in CompositionRules must be
    // changed together.
    if (!rule)
        return true;
    const core::SchoolContext& s = run.app.school;
    if (!CompositionSchool(s, rule->withSpecialNeedsSchools))
        return true;
    if (rule->needsEntryClass && !SchoolHasEntryClass(run))
        return true;
    // Only the row of part 01 speaks for the class, so a class is reported once. A rule with a
    // null classGrade, such as AFE13, applies to classes of any grade.
    if (c.K81TK != u"01" || (rule->classGrade && c.K81JG != QStringView(rule->classGrade)))
        return true;
    const CompositionOutcome outcome = WalkComposition(*rule, run.extra().classGroupRows);
    return outcome.fails ? Fail(run, code) : true;
}

// The other part classes of the class: its rows with another part class.
QVector<const ClassCheckRow*> OtherPartClasses(const ClassRun& run, const ClassCheckRow& c)
{
    // Gathers pointers to rows that belong to the run; they are only for use during the check, not
    // for keeping.
    QVector<const ClassCheckRow*> others;
    for (const ClassCheckRow* row : RowsOfClass(run, c))
        if (row->K81TK != c.K81TK)
            others.append(row);
    return others;
}

bool FirstOrOnlyPart(const QString& part)
{
    // A class that isn't divided has a blank part, so blank and 01 both stand for its first row.
    return part == u"01" || Blank(part);
}

}  // namespace

// --- the composition walk -------------------------------------------------------

const QList<CompositionRule>& CompositionRules()
{
    // Builds the test for rules with a smallest number of pupils. With a limit of 3, a class of 16
    // with 2 counted pupils fails, while 15 pupils in all or 3 counted ones pass. The inner lambda
    // copies limit because it outlives this call.
    const auto overFifteenWithFewer = [](int limit) {
        return [limit](int all, int counted) { return all > 15 && counted < limit; };
    };
    // Rules that name no counted grade leave that sum at 0, so their tests must not depend on it.
    // In AFE12 the test for more than 10 pupils also keeps the division away from zero: 3 of 20 in
    // E2 is 0.15 and fails, 4 of 20 is 0.2 and passes.
    static const QList<CompositionRule> rules = {
        {"AF123", u"JU", {u"E1", u"E2", u"E3"}, {u"E1", u"E2", u"E3"}, u"E1", overFifteenWithFewer(3)},
        {"AFE03", u"JU", {u"E1", u"E2", u"03"}, {u"E1", u"E2", u"03"}, u"03", overFifteenWithFewer(4)},
        {"AFE12", u"JU", {u"E1", u"E2"}, {u"E1", u"E2"}, u"E2",
         [](int all, int counted) { return all > 10 && static_cast<double>(counted) / all < 0.2; }, true},
        {"AFE13", nullptr, {u"E1", u"E3"}, {u"E1", u"E3"}, nullptr, [](int, int) { return true; }},
        {"AFE23", u"JU", {u"E2", u"E3"}, {u"E2", u"E3"}, nullptr, [](int all, int) { return all > 10; }, true, true},
        {"AFE33", u"JU", {u"03", u"E3"}, {u"03", u"E3"}, nullptr, [](int, int) { return true; }},
        {"AFE34", u"JU", {u"E3", u"03", u"04"}, {u"E3", u"04"}, nullptr, [](int, int) { return true; }},
        {"AF34", u"JU", {u"03", u"04"}, {u"03", u"04"}, u"03", overFifteenWithFewer(4)},
        {"AF3E2", u"JU", {u"E2", u"03"}, {u"E2", u"03"}, u"E2", overFifteenWithFewer(3)},
        {"AF43", u"JU", {u"03", u"04"}, {u"03", u"04"}, u"04", overFifteenWithFewer(4)},
    };
    return rules;
}

// Goes through the rows of one class, adds up pupils and notes which grades occur, then asks the
// rule. It needs no run and no database, so a rule can be tried on any list of rows.
CompositionOutcome WalkComposition(const CompositionRule& rule, const QVector<ClassCheckRow>& group)
{
    CompositionOutcome out;
    QSet<QString> occurred;
    for (const ClassCheckRow& row : group) {
        const bool listed = std::any_of(rule.listed.cbegin(), rule.listed.cend(),
                                        [&row](const char16_t* g) { return row.K81JGT == QStringView(g); });
        if (!listed)
            return out;  // another grade ends the walk: the class passes
        // A grade occurs as soon as a row names it, even if that row has no pupils.
        occurred.insert(row.K81JGT);
        out.allPupils += row.K81S;
        if (rule.counted && row.K81JGT == QStringView(rule.counted))
            out.countedPupils += row.K81S;
    }
    // Set only if every row had a listed grade. It tells a class that was fully examined from one
    // that left the walk early with partial sums.
    out.complete = true;
    bool required = true;
    // Each required grade must occur at least once. A class with E1 and E2 alone doesn't fail
    // AF123, because E3 is missing; an empty group fails none of the rules, since all of them
    // require some grade.
    for (const char16_t* grade : rule.required)
        required = required && occurred.contains(QString::fromUtf16(grade));
    // The rule's own test is asked only if all required grades occur. For AF123 with 2 pupils in
    // E1, 8 in E2 and 6 in E3 the sums are 16 and 2, and the class fails.
    out.fails = required && rule.fails(out.allPupils, out.countedPupils);
    return out;
}

// --- the checks, in driver order ----------------------------------------------

bool AFJU(ClassRun& run, const ClassCheckRow& c)
{
    if (!CompositionSchool(run.app.school, true) || c.K81TK != u"01" || !In(c.K81JG, {u"1E", u"2E"}))
        return true;
    const QVector<ClassCheckRow>& group = run.extra().classGroupRows;
    const int all = AllPupils(group);
    // The first condition prevents a division by zero. Both shares must exceed 0.4: with 20
    // pupils, 9 in E1 and 9 in E2 fail at 0.45 each, while 8 and 8 pass at exactly 0.4.
    if (all > 0 && static_cast<double>(PupilsOfGrade(group, QStringLiteral("E1"))) / all > 0.4
        && static_cast<double>(PupilsOfGrade(group, QStringLiteral("E2"))) / all > 0.4)
        return Fail(run, "AFJU");
    return true;
}

bool AFJUS(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"H ", u"R ", u"SK", u"GE", u"GY"}) || c.K81JG != u"JU" || c.K81TK != u"01")
        return true;
    // The class fails as soon as one of its rows has a blank K81RPG without being of type SG. A
    // filled K81RPG excuses a row of any type.
    for (const ClassCheckRow& row : run.extra().classGroupRows)
        if (Blank(row.K81RPG) && row.K81KART != u"SG")
            return Fail(run, "AFJUS");
    return true;
}

bool AF123(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AF123");
}

bool AFE03(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AFE03");
}

namespace {

// AF1E, AF2E, AF3E: the entry grade of the class holds at least as many
// pupils as the other rows of the class together.
bool EntryGradeMajority(ClassRun& run, const ClassCheckRow& c, std::initializer_list<const char16_t*> forms,
                        const char16_t* grade, const char16_t* partGrade, const char* code)
{
    if (!In(run.app.school.SchoolForm, forms) || c.K81JG != QStringView(grade) || c.K81TK != u"01")
        return true;
    const QVector<ClassCheckRow>& group = run.extra().classGroupRows;
    const int own = PupilsOfGrade(group, QString::fromUtf16(partGrade));
    // Half is enough: 10 of 20 pupils in the class's own phase pass and 9 of 20 fail. Rows with
    // any other K81JGT, an empty one too, count on the opposite side.
    if (own < AllPupils(group) - own)
        return Fail(run, code);
    return true;
}

}  // namespace

bool AF1E(ClassRun& run, const ClassCheckRow& c)
{
    return EntryGradeMajority(run, c, {u"G ", u"V ", u"S ", u"PS", u"FW"}, u"1E", u"E1", "AF1E");
}

bool AF2E(ClassRun& run, const ClassCheckRow& c)
{
    return EntryGradeMajority(run, c, {u"G ", u"V ", u"S ", u"PS", u"FW"}, u"2E", u"E2", "AF2E");
}

bool AF3E(ClassRun& run, const ClassCheckRow& c)
{
    // The grade 3E is tested at special-needs and Waldorf schools only, while AF1E and AF2E take
    // in the primary forms too.
    return EntryGradeMajority(run, c, {u"S ", u"FW"}, u"3E", u"E3", "AF3E");
}

bool AF85(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"S ", u"FW"}) || !In(c.K81JG, {u"85", u"86"}) || c.K81TK != u"01")
        return true;
    const QVector<ClassCheckRow>& group = run.extra().classGroupRows;
    const int p85 = PupilsOfGrade(group, QStringLiteral("85"));
    const int p86 = PupilsOfGrade(group, QStringLiteral("86"));
    // The class must bear the grade that has more pupils: with 10 in 85 and 12 in 86 a class
    // called 85 fails and one called 86 passes. A tie passes under either name, and other grades
    // don't count.
    if ((c.K81JG == u"85" && p85 < p86) || (c.K81JG == u"86" && p86 < p85))
        return Fail(run, "AF85");
    return true;
}

bool AFE12(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AFE12");
}

bool AFE13(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AFE13");
}

bool AFE23(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AFE23");
}

bool AFE33(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AFE33");
}

bool AFE34(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AFE34");
}

bool AF34(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AF34");
}

bool AF3E2(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AF3E2");
}

bool AF43(ClassRun& run, const ClassCheckRow& c)
{
    return Composition(run, c, "AF43");
}

bool AL(ClassRun& run, const ClassCheckRow& c)
{
    // Upper-school rows are compared by AKS2A and AKS2B instead, which look across the whole
    // grade.
    if (UpperSchoolGrade(c.K81JG) || c.K81TK.isEmpty())
        return true;
    const bool withSubjectClass = core::IsWaldorfSchoolWithOwnRules(run.app.school.CurrentSchoolNumber);
    for (const ClassCheckRow* other : OtherPartClasses(run, c)) {
        // Two parts are alike only if all these fields agree; a difference in one of them is
        // enough to pass. Fields not named here, such as K81ADKZ, don't set parts apart. The
        // subject class counts only at Waldorf schools with their own rules.
        if (other->K81SGL == c.K81SGL && other->K81KART == c.K81KART && other->K81OF == c.K81OF
            && other->K81JGT == c.K81JGT && other->K81FSP == c.K81FSP && other->K81FSP2 == c.K81FSP2
            && other->K81SBH == c.K81SBH && (!withSubjectClass || other->K81FK == c.K81FK))
            return Fail(run, "AL");
    }
    return true;
}

bool AKS2A(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"GE", u"GY", u"PS", u"SG"}) || !UpperSchoolGrade(c.K81JG)
        || !FirstOrOnlyPart(c.K81TK))
        return true;
    int firstRows = 0;
    // The list holds positions in run.records(), not rows. Counting takes in the row under test,
    // so 1 is the normal result and 2 means that the grade has a second first row.
    for (const qsizetype i : ClassesOfGrade(run, c.K81JG))
        if (FirstOrOnlyPart(run.records().at(i).K81TK))
            ++firstRows;
    return firstRows >= 2 ? Fail(run, "AKS2A") : true;
}

bool AKS2B(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"GE", u"GY", u"PS", u"SG"}) || !UpperSchoolGrade(c.K81JG) || Blank(c.K81TK))
        return true;
    // The pointers refer to elements of run.records() and hold only as long as those records are
    // left unchanged.
    QVector<const ClassCheckRow*> parts;
    for (const qsizetype i : ClassesOfGrade(run, c.K81JG))
        if (!Blank(run.records().at(i).K81TK))
            parts.append(&run.records().at(i));
    // Each pair is looked at once. The pair found need not include the row under test, so one
    // matching pair makes every divided row of the grade fail.
    for (qsizetype i = 0; i < parts.size(); ++i)
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            if (parts[i]->K81SGL == parts[j]->K81SGL && parts[i]->K81FSP == parts[j]->K81FSP
                && parts[i]->K81ADKZ == parts[j]->K81ADKZ && parts[i]->K81SBH == parts[j]->K81SBH)
                return Fail(run, "AKS2B");
    return true;
}

bool AM(ClassRun& run, const ClassCheckRow& c)
{
    // Entry grades and JU are left out because their K81JG is never meant to appear as K81JGT: a
    // class 1E, for example, has parts E1 and E2. AN31E to AN33E look for the matching phase
    // instead.
    if (run.app.school.IsAdultEducationCollege || c.K81TK.isEmpty() || EntryGrade(c.K81JG) || c.K81JG == u"JU")
        return true;
    // One part of the class's own grade is enough; the other parts may be of different grades.
    for (const ClassCheckRow* row : RowsOfClass(run, c))
        if (row->K81JGT == c.K81JG)
            return true;
    return Fail(run, "AM");
}

namespace {

bool EntryClassSchool(const core::SchoolContext& s)
{
    return In(s.SchoolForm, {u"G ", u"V ", u"PS", u"S ", u"FW"});
}

// AN31E to AN33E: some row of an entry class is of its own entry phase.
bool EntryPhasePresent(ClassRun& run, const ClassCheckRow& c, const char16_t* grade, const char16_t* phase,
                       const char* code)
{
    if (!EntryClassSchool(run.app.school) || c.K81JG != QStringView(grade))
        return true;
    // All rows of the class are searched, not just the row under test. If the phase is missing,
    // each row of the class fails.
    for (const ClassCheckRow* row : RowsOfClass(run, c))
        if (row->K81JGT == QStringView(phase))
            return true;
    return Fail(run, code);
}

}  // namespace

bool AN1EB(ClassRun& run, const ClassCheckRow& c)
{
    if (!EntryClassSchool(run.app.school) || c.K81TK.isEmpty() || c.K81JG != u"1E")
        return true;
    // E3 is not accepted in a class 1E. AN2EB asks the shared phase test for 2E, and AA21E and
    // AA22E draw the same line at the primary forms.
    return In(c.K81JGT, {u"E1", u"E2"}) ? true : Fail(run, "AN1EB");
}

bool AN2EB(ClassRun& run, const ClassCheckRow& c)
{
    if (!EntryClassSchool(run.app.school) || c.K81TK.isEmpty() || c.K81JG != u"2E")
        return true;
    return EntryPhasePartGrade(c.K81JGT) ? true : Fail(run, "AN2EB");
}

bool AN31E(ClassRun& run, const ClassCheckRow& c)
{
    return EntryPhasePresent(run, c, u"1E", u"E1", "AN31E");
}

bool AN32E(ClassRun& run, const ClassCheckRow& c)
{
    return EntryPhasePresent(run, c, u"2E", u"E2", "AN32E");
}

bool AN33E(ClassRun& run, const ClassCheckRow& c)
{
    return EntryPhasePresent(run, c, u"3E", u"E3", "AN33E");
}

bool AP(ClassRun& run, const ClassCheckRow& c)
{
    int same = 0;
    // The row under test is among the rows of its class, so it counts itself once; a second hit
    // means that another row has the same key.
    for (const ClassCheckRow* row : RowsOfClass(run, c))
        if (row->K81TK == c.K81TK)
            ++same;
    return same >= 2 ? Fail(run, "AP") : true;
}

bool AQ(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool)
        return true;
    // This must come before the comparison: if K81LEHK were empty on all rows, they would agree
    // with each other and the class would pass.
    if (c.K81LEHK.isEmpty())
        return Fail(run, "AQ");
    for (const ClassCheckRow* row : RowsOfClass(run, c))
        if (row->K81LEHK != c.K81LEHK)
            return Fail(run, "AQ");
    return true;
}

bool AQR(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool)
        return true;
    // Only agreement is asked for here. Unlike AQ, a class whose rows all leave K81RPG empty
    // passes.
    for (const ClassCheckRow* row : RowsOfClass(run, c))
        if (row->K81RPG != c.K81RPG)
            return Fail(run, "AQR");
    return true;
}

bool AY(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81TK.isEmpty())
        return true;
    // The rows of the class's grade and parallel letter, in their order:
    // a row of its part class and a later row of another part.
    const QVector<const ClassCheckRow*> rows = RowsOfClass(run, c);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ClassCheckRow& first = *rows[i];
        if (first.K81TK != c.K81TK)
            continue;
        // Only later rows are compared, so a matching pair is reported at its earlier row. If
        // parts 01 and 02 share K81OF and K81ADKZ, 01 fails, while 02 passes unless a later row
        // matches it too.
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            const ClassCheckRow& later = *rows[j];
            if (!later.K81TK.isEmpty() && later.K81OF == first.K81OF && later.K81ADKZ == first.K81ADKZ)
                return Fail(run, "AY");
        }
    }
    return true;
}

namespace {

bool AdultEducation(ClassRun& run, const ClassCheckRow&)
{
    return run.app.school.IsAdultEducationCollege;
}

}  // namespace

const QList<ClassCheck>& MixedGradeChecks()
{
    // AP has neither a guard nor a test of the school in its body, so it looks at the rows of
    // every school. AY depends on its guard alone to stay with adult-education colleges, so the
    // guard must not be dropped.
    static const QList<ClassCheck> checks = {
        {"AFJU", AFJU},   {"AFJUS", AFJUS}, {"AF123", AF123},
        {"AFE03", AFE03}, {"AF1E", AF1E},   {"AF2E", AF2E},
        {"AF3E", AF3E},   {"AF85", AF85},   {"AFE12", AFE12},
        {"AFE13", AFE13}, {"AFE23", AFE23}, {"AFE33", AFE33},
        {"AFE34", AFE34}, {"AF34", AF34},   {"AF3E2", AF3E2},
        {"AF43", AF43},   {"AL", AL, NotAdultEducation},
        {"AKS2A", AKS2A}, {"AKS2B", AKS2B}, {"AM", AM},
        {"AN1EB", AN1EB}, {"AN2EB", AN2EB}, {"AN31E", AN31E},
        {"AN32E", AN32E}, {"AN33E", AN33E}, {"AP", AP},
        {"AQ", AQ, MainSurvey}, {"AQR", AQR, MainSurvey}, {"AY", AY, AdultEducation},
    };
    return checks;
}

}  // namespace surveys::kld::checks
