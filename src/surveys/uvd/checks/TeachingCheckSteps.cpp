/*
 * Lays down which teaching checks are run for a school and in what order, as data rather than as
 * calls. Each entry pairs the code to record with the name of a check function and a condition,
 * and the names match entries such as {"UE1", UE1} in the check groups. Two tables serve the
 * checks of single lines, while the whole-survey list is put together on each call from the
 * school's flags. Position carries meaning, because some conditions depend on the outcome of an
 * earlier step, so moving an entry can change what runs.
 */
#include "surveys/uvd/checks/TeachingCheckSteps.h"

#include "core/App.h"

namespace surveys::uvd::checks {

namespace {

using W = StepWhen;

// A step whose function carries the code's name.
constexpr TeachingStep S(const char* code, StepWhen when = W::Always)
{
    // One pointer fills both fields, so S("UE1") gives {"UE1", "UE1", Always}. Entries whose
    // function differs from the code, such as "UKR1" with "UKR1W", have to be written out in
    // braces. Only the pointer is kept, so pass string literals, which live as long as the
    // program.
    return {code, code, when};
}

}  // namespace

// The table does not test the school itself; the caller picks it for vocational colleges.
const QList<TeachingStep>& VocationalLineSteps()
{
    // Built on the first call and shared by reference afterwards. The guards come first so that a
    // failure spares the line all later steps. "TeamTeaching" has a null function: it is a loading
    // step, and its name must not be looked up as a check.
    static const QList<TeachingStep> steps = {
        S("GG", W::Guard),   S("GA1", W::Guard),  S("GA2", W::Guard), S("GB1", W::Guard),
        S("GB2"),            S("GB3"),            S("GE1"),
        {"TeamTeaching", nullptr, W::LoadTeamTeaching},
        S("GE2"),            S("GJ"),             S("GL4"),           S("GL5"),
        S("GL6"),            S("HA3"),            S("HA4", W::MinuteOptionOff),
        S("HA6"),            S("HA7"),            S("HA8"),           S("HC"),
        S("HD"),             S("BU"),             S("BUG2"),          S("KA1"),
        S("KB"),             S("KC"),             S("KD"),            S("KE"),
        S("KF"),             S("KG"),             S("KH1"),           S("KH2"),
        S("ULA"),            S("ULD"),            S("ULE"),           S("UUKK1"),
    };
    return steps;
}

const QList<TeachingStep>& OtherLineSteps()
{
    // Always means only that the table sets no condition; a check may still pass at once by its
    // own test, as UE4 does for school kinds it does not cover. A code is no unique key here:
    // "UKR1" stands once with the function UKR1 and once with UKR1W, under different conditions.
    static const QList<TeachingStep> steps = {
        S("TA001"), S("TA002"), S("TA003"), S("TA004"), S("TA005"), S("TA006"), S("TB001"),
        S("TB003", W::NotAdultEducation),
        S("UKT0"), S("UKT1"), S("UKT3"), S("UKT5"), S("UKT7"), S("UKT8"), S("UKT10"), S("UKT11"), S("UKT12"),
        S("UKT13"), S("UKT14"), S("UKT15"), S("UKT98"), S("UKU3"), S("UKS"),
        S("UKR1", W::SecondaryForms), S("UKR2", W::SecondaryForms), S("UKR3", W::SecondaryForms),
        S("UKR4", W::SecondaryForms), S("UKR7", W::SecondaryForms), S("UKR8", W::SecondaryForms),
        S("UKR9", W::SecondaryForms), S("UKR10", W::SecondaryForms), S("UKR11", W::SecondaryForms),
        S("UKR12", W::SecondaryForms), S("UKR98", W::SecondaryForms), S("USF1", W::SecondaryForms),
        S("USF3", W::SecondaryForms),
        S("TB004"), S("TC"), S("TD"), S("TF"), S("TH"), S("TI001"), S("TI002"), S("TJ001"), S("TJ002"), S("TJ003"),
        S("UA011"), S("UA012"), S("UA0120"), S("UA0121"),
        S("UA0122", W::NotWaldorfNorAdultEducation),
        // UA013's outcome decides whether UC runs below
        S("UA013"),
        S("UA021"), S("UA022"), S("UA03"), S("UA04"), S("UA05", W::NotAdultEducation), S("UA07", W::Ua07Schools),
        S("UC011", W::PupilLine), S("UC012", W::PupilLine), S("UC0120", W::PupilLine),
        S("UC0122", W::PupilLineNotWaldorfNorAdultEducation), S("UC013", W::PupilLine), S("UC022", W::PupilLine),
        S("UC04", W::PupilLine), S("UC05", W::PupilLine),
        S("UD021", W::TeamLine), S("UD03", W::TeamLine), S("UB001", W::SpecialNeeds),
        S("UC", W::Ua013Passed),
        S("UD"), S("UE1"), S("UE2"), S("UE3"), S("UE4"), S("UE5"), S("UE6"), S("UE7"), S("UE8"), S("UE9"), S("UF1"),
        S("UEN", W::NotAdultEducation),
        // UKA's outcome decides whether the Waldorf variants below run
        S("UFN"), S("UGN"), S("UHN"), S("UG"), S("UH"), S("UJ001"), S("UJ002"), S("UJ003"), S("UJ004"), S("UK"),
        S("UKA"), S("UKB"), S("UKB1"), S("UKC"), S("UKE"), S("UKR"),
        S("UKH1", W::SpecialNeeds), S("UKH2", W::SpecialNeeds), S("UKH3", W::SpecialNeeds), S("UKH4", W::SpecialNeeds),
        S("UKI1", W::SpecialNeeds), S("UKI2", W::SpecialNeeds), S("UKI3", W::SpecialNeeds), S("UKJ4", W::SpecialNeeds),
        S("UKJ5", W::SpecialNeeds), S("UKL", W::SpecialNeeds),
        S("UKK2", W::NotWaldorfNorAdultEducation), S("UKK5", W::NotWaldorfNorAdultEducation),
        S("UKK6", W::NotWaldorfNorAdultEducation), S("UKK7", W::NotWaldorfNorAdultEducation),
        S("UKK8", W::NotWaldorfNorAdultEducation), S("UKK9", W::NotWaldorfNorAdultEducation),
        // The Waldorf variants of the UKR and UKT checks above record codes of their own
        {"UKR1", "UKR1W", W::WaldorfAndUkaPassed}, {"UKR2", "UKR2W", W::WaldorfAndUkaPassed},
        {"UKR3", "UKR3W", W::WaldorfAndUkaPassed}, {"UKR4", "UKR4W", W::WaldorfAndUkaPassed},
        {"UKT1", "UKT1W", W::WaldorfAndUkaPassed}, S("UKT2", W::WaldorfAndUkaPassed),
        {"UKT3", "UKT3W", W::WaldorfAndUkaPassed}, S("UKT4", W::WaldorfAndUkaPassed),
        {"UKT5", "UKT5W", W::WaldorfAndUkaPassed}, S("UKT6", W::WaldorfAndUkaPassed),
        {"UKT7", "UKT7W", W::WaldorfAndUkaPassed}, {"UKT8", "UKT8W", W::WaldorfAndUkaPassed},
        S("UKY3"), S("UKY4"), S("UKZ2"), S("UKZ4"), S("UU1", W::NotWaldorf), S("UU2", W::NotWaldorf),
        S("UUKK1", W::NotWaldorf),
        S("UKN1", W::AdultEducation), S("UKN2", W::AdultEducation), S("UKN3", W::AdultEducation),
        S("UKO1", W::AdultEducation), S("UKO2", W::AdultEducation), S("UKO3", W::AdultEducation),
        S("UKO4", W::AdultEducation), S("UKQ", W::AdultEducation),
        S("ULA"), S("ULD"), S("ULE"), S("ULF"), S("UM", W::AdultEducation), S("UN", W::AdultEducation),
        S("UO", W::AdultEducation), S("UP", W::AdultEducation), S("USE1"), S("USE2"), S("USE4"), S("USEAL"),
        S("USTAL"), S("US"), S("UV2"), S("UV321"), S("UV34"),
        // Each check names the database it asks
        S("UAD1"), S("UAD2"), S("UAE"), S("UAEAL"), S("UAH"), S("UAH1"), S("UAPK"),
    };
    return steps;
}

// These names belong to the groups' second list, whose functions take the run alone and no line,
// as UKF2 does. The list is returned by value because it depends on the school passed in.
QList<TeachingStep> WholeSurveySteps(const core::SchoolContext& school)
{
    // Tested first, so a school with both flags set gets the vocational list.
    if (school.IsVocationalCollege)
        return {S("KA2"), S("BUG1"), S("BUH"), S("KID"), S("KIM"), S("UUEN1"), S("UUKK2"), S("UUKN1")};
    // TI001W records the code "TI001", which the line step TI001 of the other schools' table
    // records too, so a finding's code does not tell which of them made it.
    if (school.IsWaldorfSchool)
        return {{"TI001", "TI001W", W::Always}, S("UKD2"), S("UKD3"), S("UKD4")};
    // Every remaining school gets the full list, and the checks narrow it further: UKF2 passes at
    // once unless the form is "PS", "GE", "GY" or "SG". UUKK2 precedes UUEN1 here but follows it
    // in the vocational list, so a shared tail would change one order.
    return {S("UI2"),   S("UKD1"),  S("UKD2"),  S("UKD3"),  S("UKD4"),  S("UKF"),   S("UKF2"),  S("UKVD1"), S("UKVD2"),
            S("UKVD3"), S("UKVM1"), S("UKVM2"), S("UKVM3"), S("UKZ1"),  S("UKZ3"),  S("UUKK2"), S("UUEN1"), S("UUKN1")};
}

}  // namespace surveys::uvd::checks
