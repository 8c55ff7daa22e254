#pragma once

#include "transfer/reader/ReaderFrame.h"

// Record 01, the school's master record: its layouts across the file
// versions, the file's lesson-unit model, and the school's Satz01 row
// replaced or updated from it.
namespace transfer::reader {

enum Record01Variant {
    NormalLayout = 0,
    GapLayout = 1,   // 8 skipped characters after the web address
    LongLayout = 2,  // a place name of 75 characters and the 8 skipped ones
};

// The layout of a record-01 line of this length, decided once per file
// from its first record-01 line.
Record01Variant Record01VariantOf(const RecordFileValues& file, int lineLength, bool departmentMode);

// Record 01 across the versions.
const ReaderLayout& Record01Layout();

// Where the lesson-unit model of a record-01 line stands (1-based), as the
// full field sequence of the file's version and the line's layout places it.
int Record01ModelPosition(const core::App& app, const RecordFileValues& file, int lineLength);

// The file's model from a model field: blank gives the hour model, with
// hour fields of 5 in a file older than the current version (of 7 in one of
// it); otherwise the minutes per unit. A value that gives no whole
// number of units leaves FileUnitsPerLessonHour as it was.
void TakeDeclaredModel(RecordFileValues& file, const QString& modelField);

// The file's model from the first record-01 line compared with the
// program's, before a reading writes anything: its question asked, and
// ReadingRefused set when the reading must not go on. ReadSatz01 then takes
// the answer as given (ModelCompared).
void CompareRecord01Model(ReaderCall& call);

// ReadSatz01: decides the file's model from the first record-01 line,
// compares it with the program's and may refuse the reading
// (ReadingRefused) before anything is written. deleteFirst True replaces
// the school's Satz01 row by the file's record (in the long layout also its
// Satz97 row); False keeps the row and takes the e-mail and web addresses
// where the row has none, and the model.
void ReadSatz01(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader
