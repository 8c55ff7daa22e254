// The origin rows of a class against the class itself: suitable origin
// kinds for classes of type "RK" and for certain special-needs foci,
// origins barred in the school-entry phase, the upper grades and at
// adult-education colleges, and the sums of the origin rows against the
// class's pupil, girl and foreign-pupil counts. The sums are plain ints, so
// no school's counts can overflow them.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/OriginCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;
using namespace origins;

namespace {

// "Herk. Schulnr.: <K82SNR>, Herk. Schulform: <K82SF>, Herk. Art: <K82KART>"
QString InfoI(const OriginCheckRow& o)
{
    return u"Herk. Schulnr.: " + o.K82SNR + u", Herk. Schulform: " + o.K82SF + u", Herk. Art: " + o.K82KART;
}

// Stops at the first hit. An empty row list gives false, so the checks built on NoRow pass for a
// class without origin rows.
template <typename Test>
bool AnyRow(const QVector<const OriginCheckRow*>& rows, Test&& test)
{
    for (const OriginCheckRow* o : rows)
        if (test(*o))
            return true;
    return false;
}

// A once check: fails with one finding when an origin row (general key)
// meets the test.
template <typename Test>
bool NoRow(ClassRun& run, const ClassCheckRow& c, const char* code, Test&& test)
{
    return AnyRow(OriginRowsOfGeneralKey(run, c), test) ? Fail(run, code) : true;
}

// One pass over the rows fills every count. The zero start makes an empty selection sum to 0, and
// rows tells "no row taken" apart from rows whose counts add up to 0; FN3, FU3 and FY3 depend on
// that difference.
struct Sums {
    int rows = 0, pupils = 0, girls = 0, foreign = 0, foreignGirls = 0;
};

// A row that take rejects adds to no count, not even to rows, so SumFromAbroad can report rows ==
// 0 for a class that does have origin rows.
template <typename Take>
Sums SumOf(const QVector<const OriginCheckRow*>& rows, Take&& take)
{
    Sums s;
    for (const OriginCheckRow* o : rows) {
        if (!take(*o))
            continue;
        ++s.rows;
        s.pupils += o->K82S;
        s.girls += o->K82SW;
        s.foreign += o->K82AL;
        s.foreignGirls += o->K82ALW;
    }
    return s;
}

// Reads the rows through OriginRowsOfClass, not through the general-key lookup that NoRow uses;
// the two lookups are not interchangeable here.
Sums SumOfClass(ClassRun& run, const ClassCheckRow& c)
{
    return SumOf(OriginRowsOfClass(run, c), [](const OriginCheckRow&) { return true; });
}

Sums SumFromAbroad(ClassRun& run, const ClassCheckRow& c)
{
    return SumOf(OriginRowsOfClass(run, c), [](const OriginCheckRow& o) { return o.K82SF == u"AS"; });
}

// The forms are two characters wide, so the one-letter ones carry a trailing blank. The origin
// rows' K82SF is compared without it, as "G" or "S" in FS5.
bool PrimaryOrSpecialNeedsForm(const ClassRun& run)
{
    return In(run.app.school.SchoolForm, {u"G ", u"S ", u"V ", u"PS"});
}

// Rules FM1 and FM2: the classes of the group (by K81JG & K81P) with one of
// the foci that qualify need an origin row of a suitable kind; a group
// without a qualifying class passes.
bool FocusGroupHasSuitableOrigin(ClassRun& run, const ClassCheckRow& c, std::initializer_list<const char16_t*> foci,
                                 std::initializer_list<const char16_t*> barredGrades,
                                 std::initializer_list<const char16_t*> barredPartGrades,
                                 std::initializer_list<const char16_t*> kinds)
{
    const QString group = c.K81JG + c.K81P;
    const QVector<plausi::data::OriginCheckRow>& origins = run.extra().classGroupOriginRows;
    bool qualified = false;
    const QVector<ClassCheckRow>& all = run.records();
    // The loop yields positions in run.records(), so they must index that same list and no
    // filtered copy of it.
    for (const qsizetype i : ClassesOfJoinedGroup(run, group)) {
        const ClassCheckRow& e = all.at(i);
        if (!In(e.K81FSP, foci))
            continue;
        // A class without a part class is judged by its grade K81JG, one with a part class by
        // K81JGT. With FM1's lists, a class of grade "00" without a part class is skipped, and so
        // is part class "01" with K81JGT "E1".
        if (Blank(e.K81TK) ? In(e.K81JG, barredGrades) : In(e.K81JGT, barredPartGrades))
            continue;
        // Set before the origins are searched, so a qualifying class with no matching origin row
        // still makes the group fail.
        qualified = true;
        const QString key = e.K81JG + e.K81P + e.K81TK;
        for (const OriginCheckRow& o : origins)
            if (o.K82KLAKX == key && In(o.K82KART, kinds))
                return true;
    }
    // Reached only when no suitable row was found: true for a group where nothing qualified, false
    // otherwise. One suitable row in one qualifying class is enough for the whole group.
    return !qualified;
}

// The result belongs to the group, so only part class "01" or a class without a part class reports
// it; part classes "02" and up do not repeat the finding.
bool FocusGroupRuns(const ClassRun& run, const ClassCheckRow& c)
{
    return run.app.school.SchoolForm == u"S " && (c.K81TK.trimmed() == u"01" || Blank(c.K81TK));
}

}  // namespace

// One suitable origin row in one "RK" class of the group satisfies the rule for the group. At
// primary forms only classes with an empty focus take part, both as the class checked and as
// members of the group.
bool FM(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    const bool primary = In(s.SchoolForm, {u"G ", u"V ", u"PS"});
    if (!(In(s.SchoolForm, {u"SR", u"SG"}) || s.IsGeneralSchool) || c.K81KART != u"RK"
        || (primary && !c.K81FSP.isEmpty()))
        return true;
    const QVector<plausi::data::OriginCheckRow>& origins = run.extra().classGroupOriginRows;
    for (const ClassCheckRow& e : run.extra().classGroupRows) {
        if (e.K81KART != u"RK" || (primary && !e.K81FSP.isEmpty()))
            continue;
        // Both keys are trimmed, so a part class of blanks matches an origin key stored without
        // them: "05A  " and "05A" are equal here. The outer QString gives trimmed() a real string
        // even where + builds a lazy expression.
        const QString key = QString(e.K81JG + e.K81P + e.K81TK).trimmed();
        for (const OriginCheckRow& o : origins) {
            if (o.K82KLAKX.trimmed() != key)
                continue;
            // The primary forms accept three kinds, the others only "11": an origin of kind "04"
            // satisfies the rule at a "G " school but not at an "SR" school.
            if (primary ? In(o.K82KART, {u"04", u"11", u"51"}) : o.K82KART == u"11")
                return true;
        }
    }
    // No "nothing qualified" case is needed as in FocusGroupHasSuitableOrigin, since the class
    // checked has already met the conditions for taking part.
    return Fail(run, "FM");
}

bool FM1(ClassRun& run, const ClassCheckRow& c)
{
    if (!FocusGroupRuns(run, c) || !In(c.K81FSP, {u"BL", u"GH", u"SG", u"SH"}))
        return true;
    return FocusGroupHasSuitableOrigin(run, c, {u"BL", u"GH", u"SG", u"SH"}, {u"00", u"90"}, {u"00", u"E1", u"90"},
                                       {u"04", u"11", u"19", u"51"})
               ? true
               : Fail(run, "FM1");
}

bool FM2(ClassRun& run, const ClassCheckRow& c)
{
    // The named list keeps its array alive until the function returns, so it can serve both the
    // test and the call below. It must not be stored beyond that.
    const std::initializer_list<const char16_t*> foci = {u"EZ", u"GB", u"KB", u"KR", u"LB", u"SB"};
    if (!FocusGroupRuns(run, c) || !In(c.K81FSP, foci))
        return true;
    return FocusGroupHasSuitableOrigin(run, c, foci, {u"00", u"90", u"85", u"86"},
                                       {u"00", u"E1", u"90", u"85", u"86"}, {u"04", u"11", u"51"})
               ? true
               : Fail(run, "FM2");
}

// Kinds "04" and "11" satisfy FM2 for focus "EZ", but fail here in part grade "E1", which FM2
// leaves out.
bool FM6(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"S " || c.K81JGT != u"E1" || c.K81FSP != u"EZ")
        return true;
    return NoRow(run, c, "FM6", [](const OriginCheckRow& o) { return In(o.K82KART, {u"04", u"11"}); });
}

// A class without origin rows sums to 0 and therefore fails as soon as K81S is not 0.
bool FN1(ClassRun& run, const ClassCheckRow& c)
{
    return SumOfClass(run, c).pupils != c.K81S ? Fail(run, "FN1") : true;
}

bool FN2(ClassRun& run, const ClassCheckRow& c)
{
    return SumOfClass(run, c).girls != c.K81SW ? Fail(run, "FN2") : true;
}

// Compares the pupils who are not girls. A class of 25 with 12 girls against rows of 24 with 11
// gives 13 on both sides: FN1 and FN2 fail, FN3 passes. Without rows it stays silent and leaves
// the finding to FN1 and FN2.
bool FN3(ClassRun& run, const ClassCheckRow& c)
{
    const Sums s = SumOfClass(run, c);
    if (s.rows == 0)
        return true;
    return c.K81S - c.K81SW != s.pupils - s.girls ? Fail(run, "FN3") : true;
}

bool FO(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81JGT != u"E1" || !In(run.app.school.SchoolForm, {u"G ", u"PS"}))
        return true;
    return NoRow(run, c, "FO", [](const OriginCheckRow& o) { return o.K82SF == u"XS"; });
}

bool FS1(ClassRun& run, const ClassCheckRow& c)
{
    if (!(PrimaryOrSpecialNeedsForm(run) || run.app.school.IsWaldorfSchool) || c.K81JGT != u"E1")
        return true;
    return NoRow(run, c, "FS1", [](const OriginCheckRow& o) { return o.K82KART == u"03"; });
}

bool FS2(ClassRun& run, const ClassCheckRow& c)
{
    if (!(PrimaryOrSpecialNeedsForm(run) || run.app.school.IsWaldorfSchool) || !In(c.K81JGT, {u"E2", u"E3"}))
        return true;
    // Origins "AS" and "XS" are exempt; a row of any other form needs kind "04". One row "G" with
    // kind "00" fails the class.
    return NoRow(run, c, "FS2", [](const OriginCheckRow& o) {
        return !In(o.K82SF, {u"AS", u"XS"}) && o.K82KART != u"04";
    });
}

bool FS3(ClassRun& run, const ClassCheckRow& c)
{
    if (!(run.app.school.IsWaldorfSchool || In(run.app.school.SchoolForm, {u"GE", u"GY", u"PS"})))
        return true;
    // Only an empty part-class mark selects K81JG; a mark of blanks counts as given and selects
    // K81JGT.
    const QString& grade = c.K81TK.isEmpty() ? c.K81JG : c.K81JGT;
    if (!In(grade, {u"11", u"12", u"13", u"EF", u"Q1", u"Q2"}))
        return true;
    // The limit holds for each row, not for their sum: two rows of 2 pupils pass, one row of 3
    // fails.
    return NoRow(run, c, "FS3", [](const OriginCheckRow& o) { return o.K82SF == u"XS" && o.K82S > 2; });
}

bool FS5(ClassRun& run, const ClassCheckRow& c)
{
    if (!PrimaryOrSpecialNeedsForm(run))
        return true;
    return NoRow(run, c, "FS5", [](const OriginCheckRow& o) {
        // A row "AS" of kind "04" passes FS2 but fails here, because the forms exempt there are
        // not in this list.
        return !In(o.K82SF, {u"G", u"S", u"PS", u"FW"}) && o.K82KART == u"04";
    });
}

bool FS6(ClassRun& run, const ClassCheckRow& c)
{
    if (!PrimaryOrSpecialNeedsForm(run) || !EntryPhasePartGrade(c.K81JGT))
        return true;
    return NoRow(run, c, "FS6", [](const OriginCheckRow& o) { return o.K82KART == u"00"; });
}

bool FT3(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return NoRow(run, c, "FT3", [](const OriginCheckRow& o) { return In(o.K82KART, {u"VY", u"WY"}); });
}

bool FT4(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FT4",
        [](const OriginCheckRow& o) {
            // The length test must come first, as at(1) needs a second character. toUpper() lets a
            // lower-case "y" count too, so "Ny" from form "GY" is recorded.
            return o.K82KART.size() == 2 && o.K82KART.at(1).toUpper() == u'Y'
                   && !In(o.K82SF, {u"AG", u"AR", u"BF", u"BG", u"BS", u"BV", u"BY", u"FO", u"FS", u"FW", u"KL",
                                    u"WZ", u"XB", u"XS"});
        },
        InfoI);
}

// Records each matching row, while FT3 reports once per class. A row of kind "VY" or "WY" meets
// both rules.
bool FT5(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FT5",
        [](const OriginCheckRow& o) { return In(o.K82KART, {u"AY", u"MY", u"NY", u"VY", u"WY"}); }, InfoI);
}

bool FU1(ClassRun& run, const ClassCheckRow& c)
{
    return SumOfClass(run, c).foreign != c.K81AL ? Fail(run, "FU1") : true;
}

bool FU2(ClassRun& run, const ClassCheckRow& c)
{
    return SumOfClass(run, c).foreignGirls != c.K81ALW ? Fail(run, "FU2") : true;
}

// Only an excess fails: rows with 9 foreign pupils, 4 of them girls, give 5 against a class with 8
// and 4, which gives 4.
bool FU3(ClassRun& run, const ClassCheckRow& c)
{
    const Sums s = SumOf(OriginRowsOfGeneralKey(run, c), [](const OriginCheckRow&) { return true; });
    if (s.rows == 0)
        return true;
    return s.foreign - s.foreignGirls > c.K81AL - c.K81ALW ? Fail(run, "FU3") : true;
}

// The row's pupil count is not looked at, so an "AS" row with 0 pupils fails as well.
bool FX(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81AL != 0)
        return true;
    return NoRow(run, c, "FX", [](const OriginCheckRow& o) { return o.K82SF == u"AS"; });
}

// An upper bound only, since foreign pupils may also stand in rows of other forms. Without "AS"
// rows the sum is 0.
bool FY1(ClassRun& run, const ClassCheckRow& c)
{
    return SumFromAbroad(run, c).foreign > c.K81AL ? Fail(run, "FY1") : true;
}

bool FY2(ClassRun& run, const ClassCheckRow& c)
{
    return SumFromAbroad(run, c).foreignGirls > c.K81ALW ? Fail(run, "FY2") : true;
}

bool FY3(ClassRun& run, const ClassCheckRow& c)
{
    const Sums s = SumFromAbroad(run, c);
    // Without this exit a class with 2 foreign pupils but 3 foreign girls would fail with no "AS"
    // row at all, as 0 > -1.
    if (s.rows == 0)
        return true;
    return s.foreign - s.foreignGirls > c.K81AL - c.K81ALW ? Fail(run, "FY3") : true;
}

namespace {

bool SpecialNeedsFocusRuns(ClassRun& run, const ClassCheckRow& c)
{
    return OriginBlock(run, c) && run.app.school.SchoolForm == u"S ";
}

}  // namespace

// Each entry joins a code, its check and the condition for running it. The code is written again
// in the check's own Fail or RecordPerRow call, so both must change together. The list is built on
// the first call and shared by later ones.
const QList<ClassCheck>& OriginTotalChecks()
{
    static const QList<ClassCheck> checks = {
        {"FM", FM, OriginBlock},
        {"FM1", FM1, SpecialNeedsFocusRuns},
        {"FM2", FM2, SpecialNeedsFocusRuns},
        {"FM6", FM6, SpecialNeedsFocusRuns},
        {"FN1", FN1, OriginBlock},
        {"FN2", FN2, OriginBlock},
        {"FN3", FN3, OriginBlock},
        {"FO", FO, OriginBlock},
        {"FS1", FS1, OriginBlock},
        {"FS2", FS2, OriginBlock},
        {"FS3", FS3, OriginBlock},
        {"FS5", FS5, OriginBlock},
        {"FS6", FS6, OriginBlock},
        {"FT3", FT3, OriginBlock},
        {"FT4", FT4, OriginBlock},
        {"FT5", FT5, OriginBlock},
        {"FU1", FU1, OriginBlock},
        {"FU2", FU2, OriginBlock},
        {"FU3", FU3, OriginBlock},
        {"FX", FX, OriginBlock},
        {"FY1", FY1, OriginBlock},
        {"FY2", FY2, OriginBlock},
        {"FY3", FY3, OriginBlock},
    };
    return checks;
}

}  // namespace surveys::kld::checks
