#pragma once

#include <span>

// The record types' writers, one description each, in tables by survey
// form; the record sequence finds them by record type.
namespace transfer {

struct RecordWriterDef;

std::span<const RecordWriterDef> SchoolRecordWriters();      // 01 to 05 and 20
std::span<const RecordWriterDef> SchoolDataRecordWriters();  // 42 and 43
std::span<const RecordWriterDef> LeaverRecordWriters();      // 51 and 54
std::span<const RecordWriterDef> TeacherRecordWriters();     // 61 to 68 and 71
std::span<const RecordWriterDef> FurtherRecordWriters();     // 90 and 93
std::span<const RecordWriterDef> ClassRecordWriters();       // 81 to 89
std::span<const RecordWriterDef> SheetRecordWriters();       // 94 to 98

}  // namespace transfer
