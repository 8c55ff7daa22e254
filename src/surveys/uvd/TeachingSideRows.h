#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform::db {
class Database;
}

// The rows the side lists of the teaching distribution read, taken from a
// statement at once: every field by name, a Null text as the empty text.
namespace surveys::uvd::side {

struct Row {
    QStringList names;
    QVariantList values;

    QVariant value(QStringView name) const
    {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return values.at(i);
        return {};
    }
    bool isNull(QStringView name) const { return value(name).isNull(); }
    QString text(QStringView name) const
    {
        const QVariant v = value(name);
        return v.isNull() ? QString() : v.toString();
    }
};

platform::Result<QVector<Row>> readRows(platform::db::Database& db, const QString& statement,
                                        const QVariantList& params);

}  // namespace surveys::uvd::side
