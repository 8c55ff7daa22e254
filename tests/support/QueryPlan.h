#pragma once

#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace testing_support {

// How the engine would carry out a statement of the program on a database
// file: the statement as the layer translates it, and the steps of its plan,
// one per line, from a connection of its own with the program's collation
// and functions.
inline QString QueryPlanOf(platform::db::Database& db, const QString& statement)
{
    const auto translated = db.translation(statement);
    if (!translated.ok())
        return u"not translated: " + translated.error().description;
    sqlite3* handle = nullptr;
    QStringList steps;
    if (sqlite3_open_v2(db.path().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && platform::db::registerJetFunctions(handle, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = (u"EXPLAIN QUERY PLAN " + translated.value().sql).toUtf8();
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            steps.append(u"not prepared: " + QString::fromUtf8(sqlite3_errmsg(handle)));
        while (st && sqlite3_step(st) == SQLITE_ROW)
            steps.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))));
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return steps.join(u'\n');
}

}  // namespace testing_support
