#pragma once

#include "platform/base/Result.h"

#include <array>

namespace core {
class App;
}

// Values the class data give the record file: the school's class totals and
// the running class numbers of vocational colleges.
namespace surveys::kld {

// The school's pupil sums over its classes, in the order of the pupil
// columns of Satz84 (elements 0 to 27) followed by the school-entry classes
// (28, 29) and the sections A12 and A13 of vocational colleges (32 to 35).
// Summed in int: a large school's sums do not overflow.
struct ClassTotals {
    std::array<int, 36> sums{};

    static constexpr int kPupils = 0;
    static constexpr int kFemalePupils = 1;
    static constexpr int kForeigners = 4;
    static constexpr int kFemaleForeigners = 5;
    static constexpr int kIntensiveSupport = 6;
    static constexpr int kFemaleIntensiveSupport = 7;

    // Pupils and female pupils of the classes of organisation form "V" of
    // an adult-education college.
    static constexpr int kEveningPupils = 8;
    static constexpr int kEveningFemalePupils = 9;
    // Pupils of the classes with a support focus, at schools that are
    // neither special-needs schools, adult-education colleges nor
    // vocational colleges.
    static constexpr int kPupilsWithSupportFocus = 16;
    static constexpr int kFemalePupilsWithSupportFocus = 17;
    static constexpr int kSchoolEntryPupils = 28;
    static constexpr int kFemaleSchoolEntryPupils = 29;
};

// The totals of the logged-in school's classes (Satz81), one pass over its
// rows in table order; a column that is Null adds nothing. A failure to
// read is returned.
platform::Result<ClassTotals> ComputeClassTotals(core::App& app);

// Vocational colleges: every class gets the running number of its class
// designation K81XYKL as K81KLAK ("0001" for the first distinct designation
// in ascending order, "0002" ...), and every child row of the class sheets
// the number of its own designation followed by its part-class mark as its
// class key. One transaction; a failure undoes it, is shown ("Fehler beim
// Generieren der LfdNr.", once for each failed table) and is returned.
platform::Status GenerateRunningNumbers(core::App& app);

}  // namespace surveys::kld
