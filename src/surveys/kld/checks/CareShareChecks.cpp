// The classes of general, special-needs and Waldorf schools against what
// the master record and the directory say of the school: class kinds that
// exclude each other, the care offer against the open all-day operation,
// the organisation forms of an all-day school, and the share of pupils
// with a special-needs focus in grade 5 of public schools without that
// focus attached.
#include "surveys/kld/checks/WholeFormCheckHelpers.h"

#include "platform/db/JetFunctions.h"

#include <cmath>

namespace surveys::kld::checks {

using namespace helpers;
using namespace wholeform;

namespace {

// B01Betreuung as looked up, once per run.
const QString& Care(ClassRun& run)
{
    ClassRunData& d = run.extra();
    // The value stays in the run data once read, so BD6 to BD12 share a single lookup and the
    // returned reference points into that data.
    if (!d.careOffered)
        d.careOffered = MasterValue(run, QStringLiteral("B01Betreuung"));
    return *d.careOffered;
}

// One class with one of the forms is enough. Without classes the answer is false, so the checks
// that negate it treat an empty school like one lacking the form.
bool HasOrganisationForm(const ClassRun& run, std::initializer_list<const char16_t*> forms)
{
    return AnyClass(run, [&](const ClassCheckRow& c) { return In(c.K81OF, forms); });
}

// BD6 to BD8: primary and special-needs schools and Waldorf schools.
bool CareAtPrimaryForms(const ClassRun& run)
{
    // Form codes are compared exactly and are two characters wide, so one-letter forms need their
    // trailing space to match.
    return FormIs(run, {u"G ", u"V ", u"S ", u"PS"}) || run.app.school.IsWaldorfSchool;
}

// BD9 to BD12: as BD6 without "V ".
bool CareAtFormsWithoutV(const ClassRun& run)
{
    return FormIs(run, {u"G ", u"S ", u"PS"}) || run.app.school.IsWaldorfSchool;
}

// The share of pupils with a focus in grade 05 (T, F) of a public school of
// the forms the CG family looks at.
struct Share {
    int all = 0;
    int withFocus = 0;
    // The test on all keeps a school without counted pupils from dividing by zero. The limit
    // itself still passes: at 0.1, 10 of 100 pupils pass and 11 of 100 fail.
    bool above(double limit) const { return all > 0 && static_cast<double>(withFocus) / all > limit; }
};

bool FocusShareApplies(const ClassRun& run, std::initializer_list<const char16_t*> forms)
{
    return run.app.school.SchoolOwnershipCode == u"1" && FormIs(run, forms);
}

// Adds up the pupils of the grade 05 classes and records the code when more than a tenth of them
// sit in classes with the focus. With secondFocusToo a class also counts through K81FSP2.
bool CheckFocusShare(ClassRun& run, const char* code, QStringView focus, bool secondFocusToo)
{
    if (!FocusShareApplies(run, {u"H ", u"R ", u"PS", u"SK", u"GE", u"GY"}))
        return true;
    // An attached school form with this very focus exempts the school; one with another focus does
    // not.
    if (AnyAttached(run, [&](const core::AttachedSchoolForm& a) { return a.FSP == focus; }))
        return true;
    Share share;
    for (const ClassCheckRow& c : run.records()) {
        if (!HasGrade(c, u"05"))
            continue;
        share.all += c.K81S;
        // A class enters withFocus once even if both fields hold the focus, so the share cannot
        // exceed 1.
        if (c.K81FSP == focus || (secondFocusToo && c.K81FSP2 == focus))
            share.withFocus += c.K81S;
    }
    return FailWhen(run, share.above(0.1), code);
}

}  // namespace

// Blank becomes 10 so that it is not taken for the answer 0: BD8, which looks for values below 2,
// passes it, while BD9, which accepts only 0 and 1, fails it.
int CareNumber(const QString& text)
{
    if (Blank(text))
        return 10;
    return static_cast<int>(std::nearbyint(platform::db::vbaVal(text)));
}

bool BD4(ClassRun& run)
{
    if (!FormIs(run, {u"H ", u"V ", u"SK"}))
        return true;
    const bool leaving = AnyClass(run, [](const ClassCheckRow& c) { return c.K81KART == u"AB"; });
    const bool entry = AnyClass(run, [](const ClassCheckRow& c) { return In(c.K81KART, {u"1A", u"1B"}); });
    // The two kinds need not meet in one class; an "AB" class anywhere in the school together with
    // a "1A" or "1B" class fails.
    return FailWhen(run, leaving && entry, "BD4");
}

bool BD6(ClassRun& run)
{
    if (!CareAtPrimaryForms(run))
        return true;
    return FailWhen(run, Care(run) == u"0" && !run.app.school.IsOpenAllDaySchool, "BD6");
}

bool BD7(ClassRun& run)
{
    if (!CareAtPrimaryForms(run) || run.app.school.SchoolIsClosing)
        return true;
    // The comparison is on the exact text, so a blank entry fails here, although BD6 lets it pass.
    return FailWhen(run, !In(Care(run), {u"0", u"1", u"2"}), "BD7");
}

bool BD8(ClassRun& run)
{
    if (!CareAtPrimaryForms(run))
        return true;
    return FailWhen(run,
                    !HasOrganisationForm(run, {u"4"}) && run.app.school.IsOpenAllDaySchool
                        && CareNumber(Care(run)) < 2,
                    "BD8");
}

bool BD9(ClassRun& run)
{
    if (!CareAtFormsWithoutV(run))
        return true;
    // This count is asked of Satz81, whereas BD8 and BD11 look through the run's classes.
    const int openAllDayClasses = SurveyCount(run, QStringLiteral("Satz81"), QStringLiteral(" And K81OF = '4'"));
    const int care = CareNumber(Care(run));
    return FailWhen(run, openAllDayClasses > 0 && care != 0 && care != 1, "BD9");
}

bool BD11(ClassRun& run)
{
    if (!CareAtFormsWithoutV(run))
        return true;
    return FailWhen(run,
                    !HasOrganisationForm(run, {u"4"}) && Care(run) == u"1" && !run.app.school.IsOpenAllDaySchool,
                    "BD11");
}

bool BD12(ClassRun& run)
{
    // BD11 covers the same answer "1" for schools without the open all-day operation, so the two
    // never fail together.
    if (!CareAtFormsWithoutV(run) || !run.app.school.IsOpenAllDaySchool)
        return true;
    return FailWhen(run, Care(run) == u"1", "BD12");
}

bool BF1(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    // Form "H " and Waldorf schools are left to BF2, which accepts organisation form "3" as well
    // as "2".
    if (s.SchoolForm == u"H " || s.IsAdultEducationCollege || s.IsWaldorfSchool || !s.IsAllDaySchool)
        return true;
    return FailWhen(run, !HasOrganisationForm(run, {u"2"}), "BF1");
}

bool BF2(ClassRun& run)
{
    if (!FormIs(run, {u"H ", u"FW", u"S "}) || !run.app.school.IsAllDaySchool)
        return true;
    return FailWhen(run, !HasOrganisationForm(run, {u"2", u"3"}), "BF2");
}

bool BF3(ClassRun& run)
{
    if (!FormIs(run, {u"H ", u"FW", u"S "}) || !run.app.school.HasAllDayOperationType3)
        return true;
    return FailWhen(run, !HasOrganisationForm(run, {u"3"}), "BF3");
}

bool BF4(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    if (!(s.IsWaldorfSchool || FormIs(run, {u"G ", u"S ", u"PS"})) || !s.IsOpenAllDaySchool)
        return true;
    return FailWhen(run, !HasOrganisationForm(run, {u"4"}), "BF4");
}

bool CGBL(ClassRun& run)
{
    return CheckFocusShare(run, "CGBL", u"BL", false);
}

bool CGEZ(ClassRun& run)
{
    return CheckFocusShare(run, "CGEZ", u"EZ", false);
}

bool CGGB(ClassRun& run)
{
    return CheckFocusShare(run, "CGGB", u"GB", true);
}

bool CGGH(ClassRun& run)
{
    return CheckFocusShare(run, "CGGH", u"GH", false);
}

bool CGKB(ClassRun& run)
{
    return CheckFocusShare(run, "CGKB", u"KB", false);
}

bool CGLB(ClassRun& run)
{
    return CheckFocusShare(run, "CGLB", u"LB", true);
}

bool CGSB(ClassRun& run)
{
    return CheckFocusShare(run, "CGSB", u"SB", false);
}

bool CGSG(ClassRun& run)
{
    return CheckFocusShare(run, "CGSG", u"SG", false);
}

bool CGSH(ClassRun& run)
{
    return CheckFocusShare(run, "CGSH", u"SH", false);
}

bool CGFSP(ClassRun& run)
{
    if (!FocusShareApplies(run, {u"G ", u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GY"}))
        return true;
    if (AnyAttached(run, [](const core::AttachedSchoolForm& a) {
            return In(a.FSP, {u"BL", u"EZ", u"GB", u"GH", u"KB", u"LB", u"SB", u"SG", u"SH"});
        }))
        return true;
    // For these forms the share is taken over all classes, for the others over grade 05 alone.
    const bool everyClass = FormIs(run, {u"G ", u"V ", u"PS"});
    Share share;
    for (const ClassCheckRow& c : run.records()) {
        if (!everyClass && !HasGrade(c, u"05"))
            continue;
        share.all += c.K81S;
        // Any entry in K81FSP counts, even one outside the list above; K81FSP2 is not looked at.
        if (!Blank(c.K81FSP))
            share.withFocus += c.K81S;
    }
    return FailWhen(run, share.above(0.15), "CGFSP");
}

}  // namespace surveys::kld::checks
