#pragma once

#include "core/App.h"

#include <QString>

// A population of small generated schools for the benchmarks that work on
// many schools at once: their numbers, their kinds and their survey rows.
namespace testing_support {

// The school context of generated school `index` (0, 1, ...): number
// "2" followed by five digits of the index; the kinds take turns (grammar
// school, lower secondary school, compound primary school, vocational
// college, special-needs school).
core::SchoolContext GeneratedSchoolContext(int index);

// Replaces the rows of generated school `index` in the open KVQPC.MDB by
// its survey rows: the master row, two addresses, religion rows by its kind
// (and the deferral row of a primary school), leaver tracks with their
// leaver rows (not at primary schools), teachers with three detail rows
// each, teaching lines, classes with a nationality row each. The counts
// vary with the index. False when a statement failed.
bool FillGeneratedSchool(core::App& app, int index);

}  // namespace testing_support
