#pragma once

#include "errors/PrintContext.h"

// List 201, "Lehreridentnummern aus Vorgabedaten": the teachers of the
// office's default data (VorgabeLID of KVQVW.MDB) with their dates of birth,
// sex and identification numbers, so that the school can compare them with
// its own teacher rows.
namespace print {

// The whole list into the started document (the window has set the list
// separators "|~"): page header, the two headings, one body row per teacher
// by surname, then first name. Without teachers the body is its format
// alone. A query that cannot be read ends the list after its headings and
// is returned for the window to report.
platform::Status IdentnummerDrucken(errors::PrintContext& c);

}  // namespace print
