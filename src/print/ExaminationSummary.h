#pragma once

#include "errors/PrintContext.h"

#include <QString>

// The summary tables of the examination-results form: the candidates by
// status beside the leavers of the SCD012 form and, at schools that are no
// vocational college, the pupils of the final grade in the class data.
namespace print {

// Every school but the vocational colleges.
void HauptAbiSumme(errors::PrintContext& c);
// Vocational colleges ("BK", "SB").
void HauptAbiSummeBK(errors::PrintContext& c);

// The final grade of the class data: "06" at adult-education colleges of
// form "WB" and at the semester school, "13" where the school-form number
// is a number other than 20, 15 and 87, else "Q2".
QString ExaminationFinalGrade(const QString& schoolForm, const QString& schoolFormNumber,
                              const QString& schoolNumber);

// The male figure of a table that shows a total's male and female part:
// the total less the female part when the total is above 0, else the total.
qint64 MaleFigure(qint64 total, qint64 female);

}  // namespace print
