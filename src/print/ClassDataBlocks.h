#pragma once

#include "errors/PrintContext.h"
#include "surveys/kld/ClassNumbering.h"

#include <QString>

// The blocks that close every class-data printout, filled or blank: the sums
// over the class rows beside the control numbers of the totals sheet
// (Satz84), the hospital-school sheet (Satz89), the pupils of gender
// "divers" and "ohne Angabe" and the pupil sums per address. On a blank form
// they print their headings with rows to be filled in by hand. Each keeps
// the page's line count in step with what it prints.
namespace print {

using surveys::kld::ClassTotals;

// The child lines a class can fill.
inline constexpr int kChildLines = 100;

// A class sum as the sums blocks print it: one leading blank for a value of
// 0 and above (" 0", " 25"), the minus sign in its place below.
QString ClassSumText(int value);

// The pupils of gender "divers" and "ohne Angabe": nothing at all on a
// filled form whose school has no totals row.
void PrintImportCounts(errors::PrintContext& c);
// The pupil sum per address beside its control number; the failure of a
// read that ends the block partway.
[[nodiscard]] platform::Status PrintAddressFeatureCounts(errors::PrintContext& c);

// The sums of the general forms other than "G", "V" and "S": five columns
// for "SR" and "SG", six for the others.
void PrintClassSums(errors::PrintContext& c, const ClassTotals& totals);
// The sums of vocational colleges, ending in PrintClassSumsA12A13.
void PrintClassSumsVocational(errors::PrintContext& c, const ClassTotals& totals);
void PrintClassSumsA12A13(errors::PrintContext& c, const ClassTotals& totals);
// The sums of "G", "V" (six columns) and "S" (five columns).
void HauptKLDGSumDruck(errors::PrintContext& c, const ClassTotals& totals);
// The hospital-school sheet.
void HauptKLDSSumDruck(errors::PrintContext& c);
// The sums of Waldorf schools: five columns for the school kind "S".
void PrintClassSumsWaldorf(errors::PrintContext& c, const ClassTotals& totals);
// The sums of adult-education colleges.
void PrintClassSumsAdultEducation(errors::PrintContext& c, const ClassTotals& totals);

// The lines the Waldorf sums block reserves before its page test.
int WaldorfSumsLines(const QString& schoolKind);

}  // namespace print
