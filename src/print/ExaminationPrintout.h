#pragma once

#include "errors/PrintContext.h"

#include <QString>
#include <QVariant>

// The examination-results form (Abiturprüfungsergebnisse): the list of the
// school's candidates with their results, the summary tables, the
// reconciliation of the candidates who passed with the leavers of the
// SCD012 form, and the signature block; the blank form is the candidate
// heading with empty writing rows.
namespace print {

// The whole form, filled or blank.
platform::Status PrintAbitur(errors::PrintContext& c);

// The candidate list of vocational colleges ("BK", "SB"), in the text order
// of the running numbers.
void PrintAbiturCombinations(errors::PrintContext& c);
// The candidate list of every other school, in the numeric order of the
// running numbers; the summary after it begins a page of its own.
void PrintAbiturCombinationsGeneral(errors::PrintContext& c);

// The reconciliation section: the work table's rows of the school under
// their headings.
void HauptAbiSCD012Abgleich(errors::PrintContext& c);

// The printed text of an examination status ("1" "bestanden" ... "4"
// "freiw. zurückgetr."); any other value and Null print nothing.
QString ExaminationStatusText(const QVariant& status);
// A stored grade ("2", "1,7") with one decimal place and the decimal comma;
// Null and an empty text print nothing, a text that is no number as it
// stands.
QString ExaminationGradeText(const QVariant& grade);

}  // namespace print
