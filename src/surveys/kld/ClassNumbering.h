#pragma once

#include "platform/base/Result.h"

#include <array>
#include <cstdint>

namespace core {
class App;
}

// Values the class data give the record file: the school's class totals and
// the running class numbers of vocational colleges.
namespace surveys::kld {

// The school's sums over its classes; every element 0 unless a rule below
// fills it.
struct ClassTotals {
    std::array<std::int16_t, 36> sums{};

    // Pupils and female pupils of the classes of organisation form "V" of
    // an adult-education college.
    static constexpr int kEveningPupils = 8;
    static constexpr int kEveningFemalePupils = 9;
    // Pupils of the classes with a support focus, at schools that are
    // neither special-needs schools, adult-education colleges nor
    // vocational colleges.
    static constexpr int kPupilsWithSupportFocus = 16;
};

// The totals of the logged-in school's classes (Satz81). A failure to read
// is returned.
platform::Result<ClassTotals> ComputeClassTotals(core::App& app);

// Vocational colleges: every class gets the running number of its class
// designation K81XYKL as K81KLAK ("0001" for the first distinct designation
// in ascending order, "0002" ...), and every child row of the class sheets
// the number of its own designation followed by its part-class mark as its
// class key. One transaction; a failure undoes it and is returned.
platform::Status GenerateRunningNumbers(core::App& app);

}  // namespace surveys::kld
