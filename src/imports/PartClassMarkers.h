#pragma once

#include <QString>

namespace core {
class App;
}

namespace imports {

class ClassBuildSteps;

// Whether a class of this grade part keeps the grade of its part class
// (K81JGT) when it has a single record: the school-entry phase.
bool KeepsPartClassGrade(const QString& gradePart);

// "Vergeben der Teilklassenmerkmale": every class of the logged-in school
// (grade part and parallel part; an empty parallel part stands for Null
// too) that has a single record loses its part number K81TK, its child rows
// (Satz82, 83, 98, 94, 95, 87) are keyed by the class key alone, and outside
// the school-entry phase its K81JGT is cleared. Classes with several records
// keep their part numbers, grades and child keys. The school's classes are
// read once; each table's changes are one step of the run's error policy.
// False once the user aborted the run.
bool AssignPartClassMarkers(core::App& app, ClassBuildSteps& steps);

}  // namespace imports
