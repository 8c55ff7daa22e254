/*
 * Holds the fixed order in which the teacher checks are called and cuts it down to the calls that
 * fit one school. A static table gives each per-teacher check its code, the record values to pass
 * and, for some, a condition on the kind of school; a filter walks it and copies the rows that
 * apply. The whole-form checks take no values, so their list is built directly from the school's
 * flags. Two small helpers describe a value, one by giving it a readable name, the other by
 * telling whether it is passed as a number or as text. No check is run here.
 */
#include "surveys/lid/checks/TeacherCheckSequence.h"

#include "core/App.h"

namespace surveys::lid::checks {

// The rows stand in call order, so moving one changes when its check runs. That order is not
// alphabetical: AD622 follows BP3, BZ15 and BZ16 stand between BQ3 and BQ6, and CB comes before
// CA. The order inside a row counts too, because it is the order of the arguments: BI7 passes
// L61BA and then L61AND, BR1 ends with L61AND. Swapping two text values leaves number and kind of
// the values unchanged, so a comparison by count and kind cannot notice it. A row without a
// condition takes the default of the entry type.
const QList<TeacherSequenceEntry>& TeacherSequenceTable()
{
    using A = TeacherArg;
    using C = TeacherSchoolCondition;
    // DB5AB is the one check that records DB5A and DB5B; BPD8 takes no value.
    static const QList<TeacherSequenceEntry> table = {
        {QStringLiteral("AA"), {A::L61LEHK, A::L61AND, A::L61EUNT, A::L61EUVD}},
        {QStringLiteral("AA0"), {A::L61LEHK}},
        {QStringLiteral("AA1"), {A::L61LEHK, A::L61LNAM, A::L61TT, A::L61MM, A::L61JJ, A::L61MW, A::L61VNAM}},
        {QStringLiteral("AA5"), {A::L61LNAM, A::L61VNAM}},
        {QStringLiteral("AA6"), {A::L61LNAM, A::L61VNAM}},
        {QStringLiteral("AA7"), {A::L61LNAM}},
        {QStringLiteral("AA8"), {A::L61LNAM, A::L61VNAM}},
        {QStringLiteral("AC"), {A::L61LEHK, A::L61LNAM, A::L61TT, A::L61MM, A::L61JJ, A::L61MW, A::L61SERN, A::L61RV, A::L61BA, A::L61PS, A::L61AND}},
        {QStringLiteral("AC2"), {A::L61LNAM, A::L61VNAM}},
        {QStringLiteral("AC3"), {A::L61LEHK}},
        {QStringLiteral("AC4"), {A::L61LEHK}},
        {QStringLiteral("AC5"), {A::L61LEHK}},
        {QStringLiteral("AC6"), {A::L61LEHK}},
        {QStringLiteral("AD31"), {A::L61LEHK}},
        {QStringLiteral("AD32"), {A::L61LNAM}},
        {QStringLiteral("AD321"), {A::L61LNAM}},
        {QStringLiteral("AD33"), {A::L61VNAM}},
        {QStringLiteral("AD331"), {A::L61VNAM}},
        {QStringLiteral("AD341"), {A::L61TT}},
        {QStringLiteral("AD342"), {A::L61MM}},
        {QStringLiteral("AD343"), {A::L61JJ}},
        {QStringLiteral("AD344"), {A::L61MW}},
        {QStringLiteral("AD35"), {A::L61NAT}},
        {QStringLiteral("AD36"), {A::L61RV}},
        {QStringLiteral("AD37"), {A::L61BA}},
        {QStringLiteral("AD38"), {A::L61AND}},
        {QStringLiteral("AD411"), {A::L61LEHK}},
        {QStringLiteral("AD412"), {A::L61LEHK}},
        {QStringLiteral("AD413"), {A::L61LEHK}},
        {QStringLiteral("AD414"), {A::L61LEHK}},
        {QStringLiteral("AD415"), {A::L61LEHK}},
        {QStringLiteral("AD416"), {A::L61LEHK}},
        {QStringLiteral("AD417"), {A::L61LEHK}},
        {QStringLiteral("AD418"), {A::L61LEHK}},
        {QStringLiteral("AD419"), {A::L61LEHK}},
        {QStringLiteral("AD420"), {A::L61LEHK}},
        {QStringLiteral("AD421"), {A::L61LEHK}},
        {QStringLiteral("AD422"), {A::L61LEHK}},
        {QStringLiteral("AD423"), {A::L61LEHK}},
        {QStringLiteral("AD424"), {A::L61LEHK}},
        {QStringLiteral("AD425"), {A::L61LEHK}},
        {QStringLiteral("AD441"), {A::L61LEHK}},
        {QStringLiteral("AD442"), {A::L61LEHK}},
        {QStringLiteral("AD51"), {A::L61PS}},
        {QStringLiteral("AD521"), {A::L61LEHK}},
        {QStringLiteral("AD522"), {A::L61LEHK}},
        {QStringLiteral("AD621"), {A::L61LEHK}},
        {QStringLiteral("AD721"), {A::L61LEHK}},
        {QStringLiteral("AD722"), {A::L61LEHK, A::L61BA, A::L61AND}},
        {QStringLiteral("AD73"), {A::L61EUNT}},
        {QStringLiteral("AD81"), {A::L61NAT}},
        {QStringLiteral("BA"), {A::L61TT, A::L61MM}},
        {QStringLiteral("BB"), {A::L61RV, A::L61JJ, A::L61NAT}},
        {QStringLiteral("BCG"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCGA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCGB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCGSA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCGSAA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCGSAB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCGSB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCGSBA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCGSBB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCGVA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCGVAA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCGVAB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCGW"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCGWA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCGWB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCN"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCNA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCNB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCNSA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCNSAA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCNSAB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCNSB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCNSBA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCNSBB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCNVA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCNVAA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCNVAB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCNW"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCNWA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCNWB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCT"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCTA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCTB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCTSA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCTSAA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCTSAB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCTSB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCTSBA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCTSBB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCTVA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCTVAA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCTVAB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCTW"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCTWA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCTWB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCV"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCVA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCVB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCVSA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCVSAA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCVSAB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCVSB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCVSBA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCVSBB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCVVA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCVVAA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCVVAB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS, A::L61RV}},
        {QStringLiteral("BCVW"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCVWA"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCVWB"), {A::L61LEHK, A::L61BA, A::L61AND, A::L61PS}},
        {QStringLiteral("BCX"), {A::L61LEHK, A::L61BA, A::L61PS}},
        {QStringLiteral("BD"), {A::L61RV, A::L61NAT}},
        {QStringLiteral("BG"), {A::L61AND, A::L61PS}},
        {QStringLiteral("BI6"), {A::L61AND, A::L61BA, A::L61PSNumber}},
        {QStringLiteral("BI7"), {A::L61BA, A::L61AND}},
        {QStringLiteral("BI8"), {A::L61AND, A::L61PS}},
        {QStringLiteral("BJ1"), {A::L61BA}},
        {QStringLiteral("BJ2"), {A::L61BA, A::L61RV}},
        {QStringLiteral("BJ3"), {A::L61PS, A::L61BA, A::L61AND}},
        {QStringLiteral("BJ4"), {A::L61BA}},
        {QStringLiteral("BK1"), {A::L61LEHK, A::L61RV}},
        {QStringLiteral("BK6"), {A::L61LEHK, A::L61JJ}},
        {QStringLiteral("BK7"), {A::L61LEHK, A::L61RV, A::L61BA}},
        {QStringLiteral("BK8"), {A::L61LEHK, A::L61PS}},
        {QStringLiteral("BL1"), {A::L61LEHK}},
        {QStringLiteral("BL2"), {A::L61LEHK}},
        {QStringLiteral("BL3"), {A::L61LEHK}},
        {QStringLiteral("BL4"), {A::L61LEHK}},
        {QStringLiteral("BL5"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BL7"), {A::L61LEHK}},
        {QStringLiteral("BL8"), {A::L61LEHK}},
        {QStringLiteral("BM1"), {A::L61LEHK}},
        {QStringLiteral("BM2"), {A::L61LEHK}},
        {QStringLiteral("BM3"), {A::L61LEHK}},
        {QStringLiteral("BM4"), {A::L61LEHK}},
        {QStringLiteral("BM5"), {A::L61LEHK}},
        {QStringLiteral("BO1"), {A::L61LEHK}},
        {QStringLiteral("BO2"), {A::L61LEHK, A::L61BA, A::L61RV}},
        {QStringLiteral("BO3"), {A::L61LEHK, A::L61BA, A::L61RV}},
        {QStringLiteral("BO4"), {A::L61LEHK, A::L61BA, A::L61RV, A::L61AND, A::L61PS}},
        {QStringLiteral("BO5"), {A::L61LEHK, A::L61BA, A::L61RV, A::L61AND, A::L61PS}},
        {QStringLiteral("BO6"), {A::L61LEHK, A::L61BA, A::L61RV, A::L61AND, A::L61PS}},
        {QStringLiteral("BO7"), {A::L61LEHK, A::L61BA, A::L61RV, A::L61AND, A::L61PS}},
        {QStringLiteral("BO8"), {A::L61LEHK, A::L61BA, A::L61RV, A::L61AND, A::L61PS}},
        {QStringLiteral("BO9"), {A::L61LEHK, A::L61BA, A::L61RV, A::L61AND, A::L61PS}},
        {QStringLiteral("BP1"), {A::L61LEHK, A::L61RV}},
        {QStringLiteral("BP3"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("AD622"), {A::L61LEHK, A::L61BA, A::L61AND}},
        {QStringLiteral("BPD2"), {A::L61LEHK, A::L61RV}},
        {QStringLiteral("BPD3"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BPD4"), {A::L61LEHK, A::L61RV}},
        {QStringLiteral("BPD5"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BPD7A"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BPD7B"), {A::L61LEHK, A::L61RV}},
        {QStringLiteral("BPD7C"), {A::L61LEHK, A::L61TT, A::L61MM, A::L61JJ}},
        {QStringLiteral("BPD7D"), {A::L61LEHK, A::L61TT, A::L61MM, A::L61JJ}},
        {QStringLiteral("BPD8"), {}},
        {QStringLiteral("BPD9"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BPD91"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BPD10"), {A::L61LEHK}},
        {QStringLiteral("BPD11"), {A::L61LEHK}},
        {QStringLiteral("BPE1"), {A::L61LEHK, A::L61PSNumber}},
        {QStringLiteral("BPE3"), {A::L61LEHK, A::L61EUNTNumber, A::L61EUVDNumber}},
        {QStringLiteral("BPE4"), {A::L61LEHK}},
        {QStringLiteral("BPE7"), {A::L61LEHK, A::L61MW}},
        {QStringLiteral("BPE9"), {A::L61LEHK}},
        {QStringLiteral("BPE11"), {A::L61LEHK, A::L61PSNumber}},
        {QStringLiteral("BPE12"), {A::L61LEHK, A::L61PSNumber}},
        {QStringLiteral("BPE13"), {A::L61LEHK, A::L61PSNumber}},
        {QStringLiteral("BPE14"), {A::L61LEHK}},
        {QStringLiteral("BPE15"), {A::L61LEHK}},
        {QStringLiteral("BPE16"), {A::L61LEHK, A::L61PS}},
        {QStringLiteral("BQ1"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BQ2"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BQ3"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BZ15"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BZ16"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BQ6"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BQ7"), {A::L61LEHK}},
        {QStringLiteral("BR1"), {A::L61LEHK, A::L61AND}},
        {QStringLiteral("BS"), {A::L61LEHK, A::L61PSNumber, A::L61BA}},
        {QStringLiteral("BS1"), {A::L61LEHK, A::L61PSNumber, A::L61BA}},
        {QStringLiteral("BT"), {A::L61LEHK, A::L61AND, A::L61PSNumber}},
        {QStringLiteral("BU21"), {A::L61LEHK}},
        {QStringLiteral("BU22"), {A::L61LEHK}},
        {QStringLiteral("BU23"), {A::L61LEHK}},
        {QStringLiteral("BU24"), {A::L61LEHK}},
        {QStringLiteral("BU25"), {A::L61LEHK}},
        {QStringLiteral("BU26"), {A::L61LEHK}},
        {QStringLiteral("BU28"), {A::L61LEHK}},
        {QStringLiteral("BU29V"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BU29T"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("BU30"), {A::L61LEHK}},
        {QStringLiteral("BU31"), {A::L61LEHK}},
        {QStringLiteral("BU32"), {A::L61LEHK}},
        {QStringLiteral("BU34"), {A::L61LEHK}},
        {QStringLiteral("BYA1"), {A::L61LEHK}},
        {QStringLiteral("BYA2"), {A::L61LEHK}},
        {QStringLiteral("BYB1"), {A::L61LEHK}},
        {QStringLiteral("BVC1"), {A::L61LEHK}},
        {QStringLiteral("BVC2"), {A::L61LEHK}},
        {QStringLiteral("BVC4"), {A::L61LEHK}},
        {QStringLiteral("BVC5"), {A::L61LEHK}},
        {QStringLiteral("BVC6"), {A::L61LEHK}},
        {QStringLiteral("BVC7"), {A::L61LEHK}},
        {QStringLiteral("BVD1"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVD2"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVD3"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVD4"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVD5"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE1"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE2"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE3"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE4"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE5"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE6"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE7"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE8"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE9"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE10"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE11"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE12"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE13"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE14"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BVE15"), {A::L61LEHK}, C::WaldorfOnly},
        {QStringLiteral("BW"), {A::L61BA, A::L61RV}, C::NotWaldorf},
        {QStringLiteral("BW13"), {A::L61BA, A::L61AND, A::L61PSNumber}},
        {QStringLiteral("BW14"), {A::L61BA, A::L61AND, A::L61PSNumber}},
        {QStringLiteral("BW15"), {A::L61BA, A::L61AND, A::L61PSNumber}},
        {QStringLiteral("BW16"), {A::L61BA, A::L61AND, A::L61PSNumber}},
        {QStringLiteral("BW17"), {A::L61BA, A::L61AND, A::L61PSNumber}},
        {QStringLiteral("BX1"), {A::L61LEHK, A::L61TT, A::L61MM, A::L61JJ, A::L61BA, A::L61RV}},
        {QStringLiteral("BX2"), {A::L61LEHK, A::L61TT, A::L61MM, A::L61JJ, A::L61BA}},
        {QStringLiteral("BX3"), {A::L61LEHK, A::L61TT, A::L61MM, A::L61JJ, A::L61BA, A::L61RV}},
        {QStringLiteral("BX4"), {A::L61LEHK, A::L61TT, A::L61MM, A::L61JJ, A::L61BA, A::L61RV}},
        {QStringLiteral("BX5"), {A::L61LEHK, A::L61TT, A::L61MM, A::L61JJ, A::L61BA, A::L61RV}},
        {QStringLiteral("BX9"), {A::L61LEHK, A::L61TT, A::L61MM, A::L61JJ, A::L61BA, A::L61AND}},
        {QStringLiteral("BX10"), {A::L61LEHK, A::L61TT, A::L61MM, A::L61JJ, A::L61BA, A::L61AND}},
        {QStringLiteral("BZ1"), {A::L61LEHK}},
        {QStringLiteral("BZ2"), {A::L61LEHK}},
        {QStringLiteral("BZ3"), {A::L61LEHK}},
        {QStringLiteral("BZ4"), {A::L61LEHK}},
        {QStringLiteral("BZ5"), {A::L61LEHK}},
        {QStringLiteral("BZ6"), {A::L61LEHK}},
        {QStringLiteral("BZ7"), {A::L61LEHK}},
        {QStringLiteral("BZ8"), {A::L61LEHK}},
        {QStringLiteral("BZ10"), {A::L61LEHK, A::TeacherAgeText}},
        {QStringLiteral("BZ11"), {A::L61LEHK}},
        {QStringLiteral("BZ12"), {A::L61LEHK}},
        {QStringLiteral("BZ13"), {A::L61LEHK}},
        {QStringLiteral("BZ14"), {A::L61LEHK}},
        {QStringLiteral("CB"), {A::L61LEHK, A::L61EUNTNumber}, C::WaldorfOnly},
        {QStringLiteral("CA"), {A::L61LEHK, A::L61EUNTNumber, A::L61EUVDNumber}, C::NotWaldorf},
        {QStringLiteral("DA1"), {A::L61LEHK}},
        {QStringLiteral("DA2"), {A::L61LEHK}},
        {QStringLiteral("DB1"), {A::L61LEHK}},
        {QStringLiteral("DB2"), {A::L61LEHK}},
        {QStringLiteral("DB3"), {A::L61LEHK}},
        {QStringLiteral("DB4"), {A::L61LEHK}},
        {QStringLiteral("DB5AB"), {A::L61LEHK}},
        {QStringLiteral("DB6"), {A::L61LEHK}},
        {QStringLiteral("DB7"), {A::L61LEHK}},
        {QStringLiteral("DC"), {A::L61LEHK}},
        {QStringLiteral("DD"), {A::L61LEHK}, C::VocationalCollege},
        {QStringLiteral("DE1"), {A::L61LEHK}},
        {QStringLiteral("DE2"), {A::L61LEHK}},
        {QStringLiteral("DI"), {A::L61LEHK}},
        {QStringLiteral("DF"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("DG1"), {A::L61LEHK, A::L61EUVD}},
        {QStringLiteral("DG2"), {A::L61LEHK, A::L61EUVD}},
        {QStringLiteral("DG3"), {A::L61LEHK, A::L61EUVD}},
        {QStringLiteral("DG4"), {A::L61LEHK, A::L61EUVD}},
        {QStringLiteral("DG5"), {A::L61LEHK, A::L61PS}},
        {QStringLiteral("DG6"), {A::L61LEHK, A::L61PS}},
        {QStringLiteral("DG7"), {A::L61LEHK, A::L61PS}},
        {QStringLiteral("DG8"), {A::L61LEHK}},
        {QStringLiteral("DH1"), {A::L61LEHK, A::L61RV, A::L61BA}},
        {QStringLiteral("DH2"), {A::L61LEHK, A::L61RV, A::L61BA}},
        {QStringLiteral("DH4"), {A::L61LEHK, A::L61BA}},
        {QStringLiteral("DH5"), {A::L61LEHK}},
        {QStringLiteral("DH6"), {A::L61LEHK}},
        {QStringLiteral("DH7"), {A::L61LEHK, A::L61PS}},
        {QStringLiteral("DH8"), {A::L61LEHK}},
        {QStringLiteral("DIA"), {A::L61LEHK, A::L61BA, A::L61EUVD}},
        {QStringLiteral("DR1"), {A::L61LEHK}},
        {QStringLiteral("DR2"), {A::L61LEHK}},
        {QStringLiteral("DR3"), {A::L61LEHK}},
    };
    // The table is a function-local static: it is built on the first call, only once even if
    // several threads arrive together, and lives until the program shuts down, so callers may hold
    // on to the reference. It is const and the same for every school, which is why choices that
    // depend on the school are made in PerTeacherSequence and not while the table is built.
    return table;
}

// Returns a new list with the rows of the table that apply to this school. Conditions are set on
// 24 rows: BVD1 to BVD5, BVE1 to BVE15 and CB are WaldorfOnly, BW and CA are NotWaldorf, and DD is
// VocationalCollege. A Waldorf school that is no vocational college therefore loses three rows
// (BW, CA, DD), and a school that is neither loses 22, the 21 Waldorf rows and DD.
QList<TeacherSequenceEntry> PerTeacherSequence(const core::SchoolContext& school)
{
    // The rows are copied into a list of the caller's own, so changing the result does not touch
    // the shared table. The flags are read once, during this call; a school whose flags change
    // later needs a new list.
    QList<TeacherSequenceEntry> calls;
    // Walking the table from front to back and only ever appending keeps the call order of the
    // table; leaving out a row closes the gap without moving the others against each other.
    for (const TeacherSequenceEntry& e : TeacherSequenceTable()) {
        // A row is kept unless its condition rules it out. The switch has no default branch, so a
        // condition added to the enum without a case here would leave this at true and let its
        // rows through for every kind of school.
        bool applies = true;
        switch (e.condition) {
        case TeacherSchoolCondition::Always: break;
        // This case and the next read the same flag in opposite senses, so exactly one of CB and
        // CA ends up in the list. CB, for a Waldorf school, passes L61LEHK and L61EUNT as number;
        // CA, for the others, passes L61EUVD as number as well.
        case TeacherSchoolCondition::WaldorfOnly: applies = school.IsWaldorfSchool; break;
        case TeacherSchoolCondition::NotWaldorf: applies = !school.IsWaldorfSchool; break;
        // This flag is tested by itself, whatever the Waldorf flag says. Only the DD row uses it,
        // so for a school without the flag the list goes straight from DC to DE1.
        case TeacherSchoolCondition::VocationalCollege: applies = school.IsVocationalCollege; break;
        }
        // The whole row is taken over, condition included, so the receiver still sees why it was
        // conditional but does not have to test it again.
        if (applies)
            calls.append(e);
    }
    return calls;
}

// Builds the list of whole-form calls in the order of the add calls below. A Waldorf school gets
// 23 entries: 17 from its own branch and the six common ones at the end. Other schools get 15,
// namely nine and the same six, or 13 if they are adult education colleges. No code appears twice
// in one list, although BVH and BVM are written in both branches.
QList<WholeFormSequenceEntry> WholeFormSequence(const core::SchoolContext& school)
{
    QList<WholeFormSequenceEntry> calls;
    // Appends a group of codes in the order written. The flag holds for the whole group, so a code
    // that needs a different flag must go into an add call of its own, placed where it belongs in
    // the order. Without a second argument the flag is false.
    const auto add = [&calls](std::initializer_list<const char16_t*> codes, bool onlyWithTeachers = false) {
        // The codes are plain zero-terminated UTF-16 literals; fromUtf16 without a length reads up
        // to the terminator and makes a QString with its own copy of the text. A null pointer has
        // no place in the group.
        for (const char16_t* c : codes)
            calls.append({QString::fromUtf16(c), onlyWithTeachers});
    };
    // The Waldorf flag is asked first and decides the branch alone: the adult education flag is
    // looked at only in the other branch, so for a Waldorf school it has no effect on this list.
    if (school.IsWaldorfSchool) {
        // The order is not numeric: BVF12 to BVF15 come right after BVF1 and before BVF2, and
        // BVF11 is the last of the BVF codes. BVM is added here without the onlyWithTeachers flag,
        // unlike in the other branch, so the two BVM entries must not be merged into the common
        // part.
        add({u"BVF1", u"BVF12", u"BVF13", u"BVF14", u"BVF15", u"BVF2", u"BVF3", u"BVF4", u"BVF5", u"BVF6", u"BVF7",
             u"BVF8", u"BVF9", u"BVF10", u"BVF11", u"BVH", u"BVM"});
    } else {
        // BM6 belongs to this branch alone, while BVH is also in the Waldorf group. It is written
        // twice because its place differs: here it comes second, there it follows the BVF codes.
        add({u"BM6", u"BVH"});
        // Adult education colleges skip both codes, so their list runs from BVH directly to BVJ.
        // For the others BVI2 comes before BVI, against what the names suggest.
        if (!school.IsAdultEducationCollege)
            add({u"BVI2", u"BVI"});
        // These four stand outside the condition above, so adult education colleges get them too.
        // They go in unflagged, which is why BVM cannot simply be added to this group.
        add({u"BVJ", u"BVK", u"BVL", u"BVLA"});
        // BVM needs a call of its own because here it carries the onlyWithTeachers flag. It still
        // keeps its place as the last code of the branch, just before BM7.
        add({u"BVM"}, true);
    }
    // From here on the entries are the same for every school and always close the list. A code
    // added below this point reaches Waldorf and other schools alike.
    add({u"BM7", u"BU33"});
    // BVN is flagged for all kinds of school. Its separate call keeps the flag away from BU33
    // before it and BVO after it; putting it into either neighbouring group would drop the flag or
    // spread it to the others.
    add({u"BVN"}, true);
    add({u"BVO", u"BVP", u"BVQ"});
    return calls;
}

// Gives a value a name for display or messages. Values passed as text are named like their
// enumerator; the number forms get an ending, so that the two forms of one field can be told
// apart.
QString TeacherArgName(TeacherArg arg)
{
    switch (arg) {
    case TeacherArg::L61LEHK: return QStringLiteral("L61LEHK");
    case TeacherArg::L61LNAM: return QStringLiteral("L61LNAM");
    case TeacherArg::L61TT: return QStringLiteral("L61TT");
    case TeacherArg::L61MM: return QStringLiteral("L61MM");
    case TeacherArg::L61JJ: return QStringLiteral("L61JJ");
    case TeacherArg::L61MW: return QStringLiteral("L61MW");
    case TeacherArg::L61SERN: return QStringLiteral("L61SERN");
    case TeacherArg::L61NAT: return QStringLiteral("L61NAT");
    case TeacherArg::L61RV: return QStringLiteral("L61RV");
    case TeacherArg::L61BA: return QStringLiteral("L61BA");
    case TeacherArg::L61AND: return QStringLiteral("L61AND");
    case TeacherArg::L61PS: return QStringLiteral("L61PS");
    case TeacherArg::L61EUNT: return QStringLiteral("L61EUNT");
    case TeacherArg::L61EUVD: return QStringLiteral("L61EUVD");
    case TeacherArg::L61VNAM: return QStringLiteral("L61VNAM");
    // The same field can be passed in two forms: BG takes L61PS as text, BI6 takes it as a number.
    // The ending keeps the two distinct, so the result is not a bare field name and cannot serve
    // as one for these three values.
    case TeacherArg::L61PSNumber: return QStringLiteral("L61PS as number");
    case TeacherArg::L61EUNTNumber: return QStringLiteral("L61EUNT as number");
    case TeacherArg::L61EUVDNumber: return QStringLiteral("L61EUVD as number");
    // This is not a field as entered but a value the run derives from the teacher before the
    // checks, so the record must be prepared first. In the sequence only BZ10 asks for it.
    case TeacherArg::TeacherAgeText: return QStringLiteral("TeacherAgeText");
    }
    // Reached only for a value without a case above, for example a newly added enumerator; the
    // caller then gets a null QString, which also counts as empty.
    return {};
}

// Tells which kind of parameter a value needs, so a function can be compared with its row. For
// BPE3 the answers are false, true, true: L61LEHK goes in as text, L61EUNT and L61EUVD as numbers.
bool IsNumberArg(TeacherArg arg)
{
    // Whatever is not listed here counts as text, TeacherAgeText included, even though it is made
    // from a number. A new number form must therefore be added here as well as in TeacherArgName,
    // or it would be taken for text.
    return arg == TeacherArg::L61PSNumber || arg == TeacherArg::L61EUNTNumber || arg == TeacherArg::L61EUVDNumber;
}

}  // namespace surveys::lid::checks
