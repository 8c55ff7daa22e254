#include "transfer/reader/RecordReaders.h"

#include "transfer/reader/ClassRecordReader.h"
#include "transfer/reader/SchoolRecordReader.h"

namespace transfer::reader {

namespace {

const RecordReaderDef kReaders[] = {
    {u"01", ReadSatz01},
    {u"81", ReadSatz81},
    {u"83", ReadSatz83},
};

}  // namespace

const RecordReaderDef* FindRecordReader(const QString& recordType)
{
    for (const RecordReaderDef& reader : kReaders)
        if (recordType == QStringView(reader.recordType))
            return &reader;
    return nullptr;
}

}  // namespace transfer::reader
