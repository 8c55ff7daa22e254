#pragma once

#include "errors/PrintContext.h"
#include "surveys/kld/ClassNumbering.h"

#include <QString>

#include <span>

// The class-data form KLD323: the driver that opens the document and hands
// over to the printout of the school-form group, filled from the class data
// or blank for handwriting.
namespace print {

// What one filled printout works with: the school's class totals, computed
// once when it starts.
struct ClassDataRun {
    surveys::kld::ClassTotals totals;
};

// A printout of one school-form group.
using ClassDataPart = platform::Status (*)(errors::PrintContext&, const ClassDataRun&);

enum class ClassDataGroup { General, AdultEducation, Vocational, Waldorf };

// One row per school-form group: its forms (separated by blanks) and its
// blank and filled printouts; nullptr while a printout is not built (the
// form then prints its header only).
struct ClassDataPrintoutRow {
    ClassDataGroup group;
    const char16_t* schoolForms;
    ClassDataPart blank;
    ClassDataPart filled;
};

std::span<const ClassDataPrintoutRow> ClassDataPrintouts();
// The row of a school form (blanks trimmed); nullptr for a form of no group.
const ClassDataPrintoutRow* ClassDataPrintoutOf(const QString& schoolForm);

// "KLD323|<short name>   <school number>|vom <date>".
QString ClassDataPageHeader(const errors::PrintContext& c);

// The whole printout (code 405): the opening with its page header, then the
// blank or the filled printout of the school's group; a filled one first
// computes the class totals of the school.
platform::Status PrintClassData(errors::PrintContext& c);

}  // namespace print
