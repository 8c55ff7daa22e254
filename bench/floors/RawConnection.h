#pragma once

// What the storage floors of the benchmarks share: a connection of SQLite's
// own to a file of the installation, with the program's collation and
// functions, and prepared statements it keeps while it lives. A floor does
// with it what the program's work cannot do with less: read or store the
// same rows, and nothing else.
#include "platform/db/JetFunctions.h"

#include <QFile>
#include <QString>

#include <vector>

#include <sqlite3.h>

namespace bench_support {

struct RawConnection {
    explicit RawConnection(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        platform::db::registerJetFunctions(db, nullptr);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    ~RawConnection()
    {
        for (sqlite3_stmt* st : statements)
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3_stmt* prepare(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            return nullptr;
        statements.push_back(st);
        return st;
    }
    bool run(sqlite3_stmt* st)
    {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;
};

}  // namespace bench_support
