#pragma once

#include "platform/base/Result.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "transfer/reader/RecordFileText.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The leaver tracks of the previous year that the office predefines
// (record 51): read into Satz51 with a pristine copy in VorgabeSCD, and
// restored from that copy (SyncSCD012Defaults in transfer/KeysAndDefaultData.h).
namespace transfer::defaults {

inline constexpr int kLeaversRead = 2;
inline constexpr int kNoLeaverLines = 88;

// The record-51 lines of the file as plain records: the first run of 51
// lines, up to the first line of another year. oldYearFound tells whether
// such a line stopped the run.
struct LeaverLines {
    QVector<DefaultRecord> records;
    bool found = false;         // the file has 51 lines
    bool oldYearFound = false;  // a line of another year ended the run
};
LeaverLines CutLeaverLines(const QStringList& lines, const DefaultParseContext& context);

// ReadLeaverDefaults: the school's Satz51 and Satz54 rows replaced by the
// file's 51 lines (lines with equal keys give one row, holding the later
// line's values), VorgabeSCD refilled from them, then the sort keys; all of
// it one unit of both files. A line of another year stops the reading with
// "Sie versuchen alte SCD012-Vorgabedaten einzulesen" (the lines before it
// are stored). 2, or 88 when the file has no 51 line; nothing changes then,
// nor when the first 51 line is already of another year. A failing
// statement is returned and leaves both files as they were.
// The file's lines as the default data reading opened and checked them; the
// overload of a path opens the file the same way first.
platform::Result<int> ReadLeaverDefaults(core::App& app, const reader::RecordFileText& file);
platform::Result<int> ReadLeaverDefaults(core::App& app, const QString& path);

}  // namespace transfer::defaults
