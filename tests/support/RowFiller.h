#pragma once

#include "platform/db/Database.h"

#include <QLatin1Char>
#include <QString>
#include <QVariantList>

// What the generators of large survey data share to write their rows.
namespace testing_support {

// Runs statements until the first one fails; ok() tells whether all ran.
class Filler {
public:
    explicit Filler(platform::db::Database& db) : m_db(db) {}

    void run(const QString& statement, const QVariantList& params = {})
    {
        if (m_ok)
            m_ok = m_db.execute(statement, params).ok();
    }
    bool ok() const { return m_ok; }

private:
    platform::db::Database& m_db;
    bool m_ok = true;
};

// A number with leading zeros to the width.
inline QString pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

}  // namespace testing_support
