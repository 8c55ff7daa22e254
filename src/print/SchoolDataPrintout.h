#pragma once

#include "errors/PrintContext.h"

#include <QString>

// The school-data survey form SCD011: the pupils' religious affiliations
// with the opting-outs from religious education (Satz42) and, for primary
// schools, the children deferred from school entry (Satz43); filled or
// blank. The school-authority copy is the same document.
namespace print {

platform::Status PrintSCD011(errors::PrintContext& c);

// The heading layout of the religion table of schools other than
// vocational colleges.
enum class ReligionLayout {
    Focus,           // "FSP": special-needs schools
    SchoolForm,      // "Schul-/form": Waldorf schools
    GradeAndSection, // "JG" and "Schulgl.": compound primary schools
    Grade,           // "JG"
};
// `firstRowHasProtestants`: the first Satz42 row has a value in S4222 (true
// for a blank form and for a school without rows).
ReligionLayout ReligionLayoutOf(const QString& schoolForm, bool compoundSchool, bool firstRowHasProtestants);

// The line count after one empty writing row of a blank form: the whole
// number nearest to count + 1.5, a half going to the even neighbour.
int CountAfterBlankRow(int pageLineCount);

}  // namespace print
