// The mandatory entries of a class row at schools that are not vocational
// colleges: what the row must hold, and must leave empty, by school kind,
// row kind (main row or part class) and grade. Ten of them close the gate
// of the class's further checks.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;

namespace {

// Grades 11 to 13, compared as texts.
bool SpecialNeedsUpperGrade(const QString& grade)
{
    // Text order makes "12" fall between the bounds and "09" below them, but a single "9" sorts
    // above "13". The test relies on grades being stored with two characters.
    return grade >= u"11" && grade <= u"13";
}

// Grades that the special-needs rows of AA1 and AA2 leave alone.
bool SpecialNeedsExcludedGrade(const QString& grade)
{
    // The entry grades are left out because AA1A and AA2A judge them at schools of the form "S ".
    return UpperSchoolGrade(grade) || EntryGrade(grade) || SpecialNeedsUpperGrade(grade);
}

// The structure codes of general schools: the long ones as stored, the
// short ones after trimming.
bool GeneralStructure(const QString& sgl)
{
    // An empty or blank text is in neither list, so AA1 and AA2 ask for an empty structure
    // themselves before they call this.
    return In(sgl, {u"R01", u"G01", u"EVB", u"RKB", u"GMS", u"GY8", u"GY9"})
           || In(sgl.trimmed(), {u"H", u"R", u"GY", u"GS", u"RH", u"GR", u"ER", u"GGS", u"GRH", u"GGY", u"SSI",
                                  u"SRH"});
}

// Rule U: the structure of an upper-school row by school form.
bool UpperSchoolStructureAllowed(const QString& form, const QString& sgl)
{
    if (form == u"GY")
        return In(sgl, {u"GY9", u"G01", u"GY8"});
    if (form == u"PS")
        return sgl.isEmpty();
    // The empty text in the list is deliberate: at GE the structure may be missing, at PS it must
    // be, and at GY one of the three codes is required.
    if (form == u"GE")
        return In(sgl, {u"", u"GGS", u"Y8"});
    // Forms without a rule of their own are not restricted; AA4 and AA5 call this only for GE, GY
    // and PS.
    return true;
}

bool WaldorfOfKind(const ClassRun& run, const char16_t* kind)
{
    const core::SchoolContext& s = run.app.school;
    // Schools with their own rules are taken out here, so that no school meets both this test and
    // OwnRulesWaldorf. A row of such a school is then judged by AA14 or AA24 and not also by the
    // checks of its kind.
    return s.IsWaldorfSchool && !core::IsWaldorfSchoolWithOwnRules(run.extra().lookupSchoolNumber)
           && s.SchoolKindCode == QStringView(kind);
}

bool OwnRulesWaldorf(const ClassRun& run)
{
    return run.app.school.IsWaldorfSchool
           && core::IsWaldorfSchoolWithOwnRules(run.extra().lookupSchoolNumber);
}

// Rule AA1-S: main rows of special-needs schools, step by step.
bool SpecialNeedsMainRowPasses(const ClassCheckRow& c)
{
    // These entries are needed in every grade, so they come before the steps that depend on the
    // grade. A class without pupils counts as an incomplete row.
    if (c.K81KART.isEmpty() || c.K81P.isEmpty() || c.K81FSP.isEmpty() || c.K81S == 0)
        return false;
    if (!c.K81JGT.isEmpty())
        return false;
    // In grade 00 the type AM may leave K81OF empty, while every other type must fill it.
    if (c.K81JG == u"00")
        return c.K81SGL.isEmpty() && (c.K81KART == u"AM" || !c.K81OF.isEmpty());
    // Grade 90 admits RK alone and doesn't ask for K81OF, unlike the remaining grades below.
    if (c.K81JG == u"90")
        return c.K81KART == u"RK" && c.K81SGL.isEmpty();
    return (c.K81SGL.isEmpty() || In(c.K81SGL, {u"R00", u"AB", u"BT", u"BV"})) && In(c.K81KART, {u"SG", u"RK"})
           && !c.K81OF.isEmpty();
}

// Rule AA2-S: part-class rows of special-needs schools, step by step.
bool SpecialNeedsPartRowPasses(const ClassCheckRow& c)
{
    // Part-class rows must name their K81JGT, which main rows must leave empty.
    if (c.K81P.isEmpty() || c.K81FSP.isEmpty() || c.K81JGT.isEmpty() || c.K81S == 0)
        return false;
    // This exception has to stand before the grade steps: most of them demand K81OF and would
    // reject the row. It accepts the row at once, without a look at K81SGL or K81JG.
    if (c.K81OF.isEmpty() && (c.K81JGT == u"90" || c.K81KART == u"AM"))
        return true;
    if (c.K81JG == u"00") {
        if (!c.K81SGL.isEmpty())
            return false;
        // In grade 00 the two types exclude each other by K81JGT: PG needs "00" itself, RK needs a
        // grade other than "00" and "90". A row with "05" passes as RK and fails as PG.
        if (c.K81KART == u"PG")
            return !c.K81OF.isEmpty() && c.K81JGT == u"00";
        if (c.K81KART == u"RK")
            return !c.K81OF.isEmpty() && c.K81JGT != u"90" && c.K81JGT != u"00";
        return false;  // "AM" and every other class type
    }
    if (c.K81JG == u"90") {
        if (!c.K81SGL.isEmpty())
            return false;
        if (c.K81KART == u"RK" || c.K81KART == u"PG")
            return !c.K81OF.isEmpty() && !c.K81JGT.isEmpty() && c.K81JGT != u"90";
        // An AM row without K81OF has already passed above, so only AM rows with K81OF filled
        // arrive here, and these need K81JGT "00".
        if (c.K81KART == u"AM")
            return c.K81JGT == u"00";
        return false;
    }
    // In the other grades any class type will do as long as one is given, whereas main rows are
    // held to SG and RK.
    return (c.K81SGL.isEmpty() || In(c.K81SGL, {u"R00", u"AB", u"BT", u"BV"})) && !c.K81KART.isEmpty()
           && !c.K81OF.isEmpty();
}

bool PartOfSpecialStructures(const QString& sgl)
{
    // Shared by the Waldorf checks of the kinds S and AS. Unlike the special-needs rows, these
    // don't accept R00.
    return sgl.isEmpty() || In(sgl, {u"AB", u"BT", u"BV"});
}

}  // namespace

bool AA1(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!MainRow(c))
        return true;
    // Upper-school rows are left to AA4, and the grades 1E and 2E to AA11E and AA12E, which expect
    // K81JGT to be filled and would contradict the rule below.
    if (s.IsGeneralSchool && !UpperSchoolGrade(c.K81JG) && !In(c.K81JG, {u"2E", u"1E"})) {
        if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0
            || (!c.K81SGL.isEmpty() && !GeneralStructure(c.K81SGL)) || !c.K81JGT.isEmpty())
            return Fail(run, "AA1");
        // A general-school row ends here, so it is never measured against the special-needs steps
        // as well.
        return true;
    }
    if (s.IsSpecialNeedsSchool && !SpecialNeedsExcludedGrade(c.K81JG) && !SpecialNeedsMainRowPasses(c))
        return Fail(run, "AA1");
    return true;
}

bool AA1A(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"S " || !MainRow(c) || !EntryGrade(c.K81JG))
        return true;
    // In the entry grades even the main row must carry an entry phase in K81JGT, the opposite of
    // AA1, and it must leave K81SGL empty.
    if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81OF.isEmpty() || c.K81KART.isEmpty() || c.K81FSP.isEmpty()
        || c.K81S == 0 || !c.K81SGL.isEmpty() || !EntryPhasePartGrade(c.K81JGT))
        return Fail(run, "AA1A");
    return true;
}

bool AA2(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (MainRow(c))
        return true;
    // The counterpart of AA1 for part classes, with the same grades left out; here they belong to
    // AA5, AA21E and AA22E. The difference in the entries is that K81JGT must be filled.
    if (s.IsGeneralSchool && !UpperSchoolGrade(c.K81JG) && !In(c.K81JG, {u"2E", u"1E"})) {
        if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81JGT.isEmpty() || c.K81OF.isEmpty()
            || c.K81S == 0 || (!c.K81SGL.isEmpty() && !GeneralStructure(c.K81SGL)))
            return Fail(run, "AA2");
        return true;
    }
    if (s.IsSpecialNeedsSchool && !SpecialNeedsExcludedGrade(c.K81JG) && !SpecialNeedsPartRowPasses(c))
        return Fail(run, "AA2");
    return true;
}

namespace {

// AA21E and AA22E: part classes of the entry grades at primary schools.
bool EntryPartClass(ClassRun& run, const ClassCheckRow& c, const char16_t* grade, bool thirdPhaseAllowed,
                    const char* code)
{
    if (!In(run.app.school.SchoolForm, {u"G ", u"V ", u"PS"}) || MainRow(c) || c.K81JG != QStringView(grade))
        return true;
    // E3 is accepted only if the caller allows it: a part class with E3 passes the phase test in
    // grade 2E and fails it in 1E.
    const bool phaseAllowed = In(c.K81JGT, {u"E1", u"E2"}) || (thirdPhaseAllowed && c.K81JGT == u"E3");
    if (c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81JGT.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0
        || (!c.K81SGL.isEmpty() && !In(c.K81SGL, {u"EVB", u"RKB", u"GMS"})) || !phaseAllowed)
        return Fail(run, code);
    return true;
}

// AA11E and AA12E: main rows of the entry grades at primary schools.
bool EntryMainRow(ClassRun& run, const ClassCheckRow& c, const char16_t* grade, const char16_t* partGrade,
                  const char* code)
{
    if (!In(run.app.school.SchoolForm, {u"G ", u"V ", u"PS"}) || !MainRow(c) || c.K81JG != QStringView(grade))
        return true;
    // The main row must carry exactly the phase of its grade, E1 for 1E and E2 for 2E. It also
    // needs a K81SBH other than -1 and no focus, two entries that EntryPartClass doesn't look at.
    if (c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81JGT.isEmpty() || c.K81S == 0
        || (!c.K81SGL.isEmpty() && !In(c.K81SGL, {u"EVB", u"RKB", u"GMS"})) || c.K81JGT != QStringView(partGrade)
        || c.K81SBH == -1 || !c.K81FSP.isEmpty())
        return Fail(run, code);
    return true;
}

}  // namespace

bool AA21E(ClassRun& run, const ClassCheckRow& c)
{
    return EntryPartClass(run, c, u"1E", false, "AA21E");
}

bool AA22E(ClassRun& run, const ClassCheckRow& c)
{
    return EntryPartClass(run, c, u"2E", true, "AA22E");
}

bool AA2A(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"S " || MainRow(c) || !EntryGrade(c.K81JG))
        return true;
    // K81SGL is trimmed first, so a text made only of blanks counts as empty. All other texts here
    // are tested as stored.
    if (c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81FSP.isEmpty() || c.K81JGT.isEmpty()
        || c.K81S == 0 || !c.K81SGL.trimmed().isEmpty() || !EntryPhasePartGrade(c.K81JGT))
        return Fail(run, "AA2A");
    return true;
}

bool AA4(ClassRun& run, const ClassCheckRow& c)
{
    const QString& form = run.app.school.SchoolForm;
    if (!MainRow(c) || !UpperSchoolGrade(c.K81JG))
        return true;
    // At SG the focus must be KB on the main row, while the forms below must leave it empty. Both
    // leave K81P and K81JGT empty, so the mandatory rules of the lower grades can't be applied to
    // these rows.
    if (form == u"SG") {
        if (c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0 || !c.K81P.isEmpty() || !c.K81JGT.isEmpty()
            || !c.K81SGL.isEmpty() || c.K81FSP != u"KB")
            return Fail(run, "AA4");
        return true;
    }
    // Upper-school rows of other school forms fall through and pass. K81SBH of -1 fails here, but
    // SG is not asked about it.
    if (In(form, {u"GE", u"GY", u"PS"})) {
        if (c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81SBH == -1 || c.K81S == 0 || !c.K81P.isEmpty()
            || !UpperSchoolStructureAllowed(form, c.K81SGL) || !c.K81JGT.isEmpty() || !c.K81FSP.isEmpty())
            return Fail(run, "AA4");
    }
    return true;
}

bool AA5(ClassRun& run, const ClassCheckRow& c)
{
    const QString& form = run.app.school.SchoolForm;
    if (MainRow(c) || !UpperSchoolGrade(c.K81JG))
        return true;
    if (form == u"SG") {
        // The demands depend on the number of the part class: 01 and 02 need KB, 03 needs XX. The
        // value of K81SBH that is refused changes too: -1 for 01 and 03, 0 for 02. So part 02 with
        // KB passes with -1 and fails with 0. Other part numbers carry no such demand.
        const bool focusWrong = (c.K81TK == u"01" && (c.K81FSP != u"KB" || c.K81SBH == -1))
                                || (c.K81TK == u"02" && (c.K81FSP != u"KB" || c.K81SBH == 0))
                                || (c.K81TK == u"03" && (c.K81FSP != u"XX" || c.K81SBH == -1));
        if (c.K81KART.isEmpty() || c.K81JGT.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0 || !c.K81P.isEmpty()
            || !c.K81SGL.isEmpty() || focusWrong)
            return Fail(run, "AA5");
        return true;
    }
    // Focus and K81SBH play no part for these forms; what counts beside the filled entries is the
    // structure allowed for the form.
    if (In(form, {u"GE", u"GY", u"PS"})) {
        if (c.K81KART.isEmpty() || c.K81JGT.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0 || !c.K81P.isEmpty()
            || !UpperSchoolStructureAllowed(form, c.K81SGL))
            return Fail(run, "AA5");
    }
    return true;
}

bool AA11(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (WaldorfOfKind(run, u"A")) {
        if (!MainRow(c) || EntryGrade(c.K81JG))
            return true;
        // The class type IL is freed from the last condition: it may carry a focus and a K81SBH of
        // -1. With any other type either of these fails the row.
        if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0
            || !c.K81SGL.isEmpty() || !c.K81JGT.isEmpty()
            || (c.K81KART != u"IL" && (c.K81SBH == -1 || !c.K81FSP.isEmpty())))
            return Fail(run, "AA11");
        return true;
    }
    // K81JG is compared as text, so "00" and an empty grade sort below "01" and are left alone.
    // Colleges with their own rules are skipped. The remaining rows need only the four entries
    // named here, not a class type.
    if (s.IsAdultEducationCollege && !core::IsCollegeWithOwnRules(run.extra().lookupSchoolNumber)
        && MainRow(c) && c.K81JG >= u"01") {
        if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0)
            return Fail(run, "AA11");
    }
    return true;
}

bool AA11A(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!s.IsWaldorfSchool || !MainRow(c) || !EntryGrade(c.K81JG))
        return true;
    const QString& kind = s.SchoolKindCode;
    // Entry grades of Waldorf schools are judged here for every kind, schools with their own rules
    // included, which is why AA11 to AA14 skip them. Kinds A and AB need K81SBH 0 and no focus,
    // kind S needs a focus, and other kinds are asked for neither.
    if (c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0
        || !EntryPhasePartGrade(c.K81JGT) || (In(kind, {u"A", u"AB"}) && (c.K81SBH != 0 || !c.K81FSP.isEmpty()))
        || (kind == u"S" && c.K81FSP.isEmpty()))
        return Fail(run, "AA11A");
    return true;
}

bool AA11E(ClassRun& run, const ClassCheckRow& c)
{
    return EntryMainRow(run, c, u"1E", u"E1", "AA11E");
}

bool AA12E(ClassRun& run, const ClassCheckRow& c)
{
    return EntryMainRow(run, c, u"2E", u"E2", "AA12E");
}

bool AA12(ClassRun& run, const ClassCheckRow& c)
{
    if (!WaldorfOfKind(run, u"S") || !MainRow(c) || EntryGrade(c.K81JG))
        return true;
    // Kind S must name a focus. AA13 applies the same conditions to kind AS but leaves the focus
    // open.
    if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81FSP.isEmpty() || c.K81OF.isEmpty()
        || c.K81S == 0 || !PartOfSpecialStructures(c.K81SGL) || !c.K81JGT.isEmpty())
        return Fail(run, "AA12");
    return true;
}

bool AA13(ClassRun& run, const ClassCheckRow& c)
{
    if (!WaldorfOfKind(run, u"AS") || !MainRow(c) || EntryGrade(c.K81JG))
        return true;
    if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0
        || !PartOfSpecialStructures(c.K81SGL) || !c.K81JGT.isEmpty())
        return Fail(run, "AA13");
    return true;
}

bool AA14(ClassRun& run, const ClassCheckRow& c)
{
    if (!OwnRulesWaldorf(run) || !MainRow(c) || EntryGrade(c.K81JG))
        return true;
    // Schools with their own rules are not asked about structure or focus; only the basic entries
    // and an empty K81JGT count.
    if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0
        || !c.K81JGT.isEmpty())
        return Fail(run, "AA14");
    return true;
}

bool AA21(ClassRun& run, const ClassCheckRow& c)
{
    if (WaldorfOfKind(run, u"A")) {
        if (MainRow(c) || EntryGrade(c.K81JG))
            return true;
        // Unlike AA11 there is no exception for the class type IL: a part class of kind A must
        // never carry a focus.
        if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81JGT.isEmpty() || c.K81OF.isEmpty()
            || c.K81S == 0 || !c.K81SGL.isEmpty() || !c.K81FSP.isEmpty())
            return Fail(run, "AA21");
        return true;
    }
    // Part classes are recognised here by text order instead of MainRow: an empty K81TK sorts
    // below "01" and is skipped. Blanks count as missing in the two texts tested below.
    if (run.app.school.IsAdultEducationCollege && c.K81TK >= u"01" && c.K81JG >= u"01") {
        if (c.K81P.trimmed().isEmpty() || c.K81OF.trimmed().isEmpty() || c.K81S == 0)
            return Fail(run, "AA21");
    }
    return true;
}

bool AA21A(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    const QString& kind = s.SchoolKindCode;
    if (!s.IsWaldorfSchool || !In(kind, {u"A", u"AB", u"S", u"AS"}) || MainRow(c) || !EntryGrade(c.K81JG))
        return true;
    // K81SBH may be 0 or -1 here, while AA11A insists on 0 for the kinds A and AB. The focus must
    // be empty for A and AB, filled for S and is free for AS.
    if (c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81OF.isEmpty() || c.K81S == 0 || !c.K81SGL.isEmpty()
        || (c.K81SBH != 0 && c.K81SBH != -1) || !EntryPhasePartGrade(c.K81JGT)
        || (In(kind, {u"A", u"AB"}) && !c.K81FSP.isEmpty()) || (kind == u"S" && c.K81FSP.isEmpty()))
        return Fail(run, "AA21A");
    return true;
}

bool AA22(ClassRun& run, const ClassCheckRow& c)
{
    if (!WaldorfOfKind(run, u"S") || MainRow(c) || EntryGrade(c.K81JG))
        return true;
    // Part classes of kind S need a focus just as their main rows do in AA12; AA23 leaves it open
    // for kind AS.
    if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81FSP.isEmpty() || c.K81JGT.isEmpty()
        || c.K81OF.isEmpty() || c.K81S == 0 || !PartOfSpecialStructures(c.K81SGL))
        return Fail(run, "AA22");
    return true;
}

bool AA23(ClassRun& run, const ClassCheckRow& c)
{
    if (!WaldorfOfKind(run, u"AS") || MainRow(c) || EntryGrade(c.K81JG))
        return true;
    if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81JGT.isEmpty() || c.K81OF.isEmpty()
        || c.K81S == 0 || !PartOfSpecialStructures(c.K81SGL))
        return Fail(run, "AA23");
    return true;
}

bool AA24(ClassRun& run, const ClassCheckRow& c)
{
    if (!OwnRulesWaldorf(run) || MainRow(c) || EntryGrade(c.K81JG))
        return true;
    if (c.K81JG.isEmpty() || c.K81P.isEmpty() || c.K81KART.isEmpty() || c.K81JGT.isEmpty() || c.K81OF.isEmpty()
        || c.K81S == 0)
        return Fail(run, "AA24");
    return true;
}

bool MandatoryEntryGateOpen(ClassRun& run, const ClassCheckRow&)
{
    // One recorded failure among the gate codes closes the gate. The mandatory checks must
    // therefore have run for the row before this is asked.
    for (const char* code : kMandatoryEntryGateCodes)
        if (run.failed(QString::fromLatin1(code)))
            return false;
    return true;
}

const QList<ClassCheck>& MandatoryEntryChecks()
{
    // No entry has a guard: each check tests school, row kind and grade itself and returns true if
    // the row is not its concern. Adding a code here doesn't add it to the gate, which reads its
    // own list.
    static const QList<ClassCheck> checks = {
        {"AA1", AA1},     {"AA1A", AA1A},   {"AA2", AA2},   {"AA21E", AA21E}, {"AA22E", AA22E},
        {"AA2A", AA2A},   {"AA4", AA4},     {"AA5", AA5},   {"AA11", AA11},   {"AA11A", AA11A},
        {"AA11E", AA11E}, {"AA12E", AA12E}, {"AA12", AA12}, {"AA13", AA13},   {"AA14", AA14},
        {"AA21", AA21},   {"AA21A", AA21A}, {"AA22", AA22}, {"AA23", AA23},   {"AA24", AA24},
    };
    return checks;
}

}  // namespace surveys::kld::checks
