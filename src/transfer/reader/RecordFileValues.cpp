/*
 * Answers the version tests by comparing codes as text, with isOldest deciding first for an empty
 * code or "A000".
 */
#include "transfer/reader/RecordFileValues.h"

namespace transfer::reader {

bool RecordFileValues::isOldest() const
{
    return FileVersionCode.isEmpty() || FileVersionCode == u"A000";
}

bool RecordFileValues::olderThan(QStringView code) const
{
    return isOldest() || QStringView(FileVersionCode).compare(code) < 0;
}

bool RecordFileValues::newerThan(QStringView code) const
{
    return !isOldest() && QStringView(FileVersionCode).compare(code) > 0;
}

bool RecordFileValues::newerThanNumber(QStringView digits) const
{
    // "V730" is cut to "730", which sorts after "610", so true; against "730" it is neither newer
    // nor older.
    return !isOldest() && QStringView(FileVersionCode).right(3).compare(digits) > 0;
}

bool RecordFileValues::olderThanNumber(QStringView digits) const
{
    return isOldest() || QStringView(FileVersionCode).right(3).compare(digits) < 0;
}

}  // namespace transfer::reader
