#pragma once

#include "transfer/RecordLayout.h"

#include <QString>

#include <span>

// The lines of the record file, one layout per record type: the line the
// program writes, the current version the readers read (they add what older
// files carried) and, for the records of the office's default data, what
// that reader takes. Grouped by survey form as the writers are.
namespace transfer::layouts {

const RecordLayout& Record01();
const RecordLayout& Record02();
const RecordLayout& Record03();
const RecordLayout& Record04();
const RecordLayout& Record05();
const RecordLayout& Record20();

const RecordLayout& Record42();
const RecordLayout& Record43();

const RecordLayout& Record51();
const RecordLayout& Record54();

const RecordLayout& Record61();
const RecordLayout& Record62();
const RecordLayout& Record63();
const RecordLayout& Record64();
const RecordLayout& Record65();
const RecordLayout& Record66();
const RecordLayout& Record67();
const RecordLayout& Record68();
const RecordLayout& Record71();
// The line of a teacher list (lehrer.txt without record 60): "LS", the
// school number, a teacher's code and weekly obligation, a marker and the
// sending software. No record the program writes, so not among All().
const RecordLayout& TeacherList();

const RecordLayout& Record81();
const RecordLayout& Record82();
const RecordLayout& Record83();
const RecordLayout& Record84();
const RecordLayout& Record85();
const RecordLayout& Record86();
const RecordLayout& Record87();
const RecordLayout& Record88();
const RecordLayout& Record89();

const RecordLayout& Record90();
const RecordLayout& Record93();
const RecordLayout& Record94();
const RecordLayout& Record95();
const RecordLayout& Record96();
const RecordLayout& Record97();
const RecordLayout& Record98();

// Every layout, in record-type order.
std::span<const RecordLayout* const> All();
// The layout of a record type; null when the program has none.
const RecordLayout* Find(const QString& recordType);

}  // namespace transfer::layouts
