#pragma once

#include "platform/db/JetFunctions.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace testing_support {

// Runs a plain INSERT on a database file by the engine itself, each value
// bound as the kind it is: rows as a file written before may hold them,
// with values the layer's writes refuse today (a text in a number field),
// for tests of readers that must take what they find.
inline void InsertAsFound(const QString& databasePath, const QString& statement, const QVariantList& values)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databasePath.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(handle, 2000);
    // The texts' collation and the functions the file's indexes and
    // triggers use, as the program's own connections have them.
    ASSERT_EQ(platform::db::registerJetFunctions(handle, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, statement.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        const int at = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(st, at);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(st, at, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, at, v.toDouble());
        } else {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(st, at, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(handle);
    sqlite3_finalize(st);
    sqlite3_close(handle);
}

}  // namespace testing_support
