#pragma once

#include "transfer/reader/ReaderFrame.h"

#include <QString>

// The readers of the record types, found by record type. The reading
// sequence calls them in its order; a record type without a reader here is
// not read yet.
namespace transfer::reader {

struct RecordReaderDef {
    const char16_t* recordType;
    // deleteFirst: the school's rows are replaced (True) or merged into (False).
    void (*read)(ReaderCall& call, bool deleteFirst);
};

const RecordReaderDef* FindRecordReader(const QString& recordType);

}  // namespace transfer::reader
