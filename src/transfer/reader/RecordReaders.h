#pragma once

#include "transfer/reader/ReaderFrame.h"

#include <QList>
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

// The layouts the reader of a record type cuts its lines by: more than one
// where a line's length or the reader's call picks one (record 42's short
// and long lines, record 84's merge and replace); none for a type whose
// reader cuts its few fields where the current layout has them (04) or that
// no reader takes.
QList<const ReaderLayout*> ReaderLayoutsOf(const QString& recordType);

}  // namespace transfer::reader
