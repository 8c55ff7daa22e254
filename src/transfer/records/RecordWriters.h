#pragma once

#include <span>

// The record types' writers, one description each, in tables by survey
// form; the record sequence finds them by record type.
namespace transfer {

struct RecordWriterDef;

std::span<const RecordWriterDef> SchoolRecordWriters();      // 01 to 05 and 20
std::span<const RecordWriterDef> SchoolDataRecordWriters();  // 42 and 43

}  // namespace transfer
