#pragma once

#include "errors/PrintContext.h"
#include "platform/base/Result.h"

#include <QString>

namespace platform::db {
class Database;
}

// The print table of the teaching distribution (Satz71D): the school's
// teaching rows copied so that the sorted printouts can show continuation
// lines under the class, subject and teacher of their unit.
namespace print {

// The columns the copy carries over, by name.
inline constexpr const char16_t* kTeachingPrintColumns[] = {
    u"zSNR",  u"U71UENR", u"U71UEFZ", u"U71JG",   u"U71P", u"U71TK", u"U71XYKL", u"U71BG",    u"U71AG",
    u"U71WST", u"U71FACH", u"U71LEHK", u"U71S",   u"U71SW", u"U71BU", u"U71ZM",   u"U71FREMD",
};

// Replaces the school's rows of Satz71D by a copy of its Satz71 rows; Null
// stays Null. The number of rows copied.
platform::Result<int> CopyTeachingRowsToPrintTable(platform::db::Database& db, const QString& schoolNumber);

// Every line "3" of the school's print table whose unit has a line "2" takes
// that line's parallel class, subject and teacher code; a unit without a
// line "2" keeps its own. The number of lines changed.
platform::Result<int> CarryContinuationLineKeys(platform::db::Database& db, const QString& schoolNumber);

// Both steps as one unit: after a failure Satz71D is as it was before. The
// number of rows copied.
platform::Result<int> RebuildTeachingPrintTable(platform::db::Database& db, const QString& schoolNumber);

// The rebuild for a printout, with its messages: "Keine UVD223-Daten
// vorhanden!" when the school has no teaching rows (the table is then
// ready and empty), a missing table or another failure reported. False
// when the table could not be rebuilt and must not be printed.
bool PrepareTeachingPrintTable(errors::PrintContext& c);

}  // namespace print
