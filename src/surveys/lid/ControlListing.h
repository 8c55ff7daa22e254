#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// Two small services of the teacher checks: the listing of the extra hours
// of reason 170 and the reduced hours of reason 370 behind the whole-form
// finding BVH, and the reference date of the ages ("Stichtag").
namespace surveys::lid {

// Empties KontrollAnlistung and lists every Satz66 row of reason "170"
// (Std80) and every Satz67 row of reason "370" (Std81) of the school, active
// or not, one row each, under the teacher's surname (the code where it is
// empty, and always the code at Waldorf schools). A row whose code names no
// teacher of the school is left out. Rows written before a failure stay.
platform::Status FillControlListing(core::App& app);

// "Stichtag für Altersberechnungen: " with the reference date (dd.mm.yyyy;
// mm.yyyy from Vergleichsdatum2 at Waldorf schools), exclamation icon,
// title "Parameter für Prüfungen".
void ShowReferenceDates(core::App& app);

}  // namespace surveys::lid
