#pragma once

#include "transfer/reader/ReaderFrame.h"

#include <QString>
#include <QVariant>

namespace transfer::reader {

// A record a reader makes for one line and fills column by column, each
// column once: a value is added without looking for its column among those
// already set, as PlainRecord::set does for every call. Only for columns
// the record does not hold yet; the order of the adds is the record's.
class FreshRecord {
public:
    // Room for the values a line sets, made once.
    explicit FreshRecord(PlainRecord& record, qsizetype values) : m_record(record) { m_record.values.reserve(values); }

    void add(const QString& column, QVariant value, Merge merge = Merge::Set)
    {
        Q_ASSERT(!m_record.find(column));
        m_record.values.append(PlainValue{column, std::move(value), merge});
    }

private:
    PlainRecord& m_record;
};

}  // namespace transfer::reader
