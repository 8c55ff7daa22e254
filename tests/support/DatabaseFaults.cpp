/*
 * Makes a database fail under test in two ways: by changing the file's schema over a short-lived
 * connection, or through a hook in the running process. The schema changes stay in the file after
 * the call, and LetWritesSucceed takes back only the triggers, not a renamed table. The hook
 * leaves the file alone and lasts as long as the FailingRowReads object.
 */
#include "support/DatabaseFaults.h"

#include "platform/db/Faults.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <string>

namespace testing_support {

namespace {

// Runs one statement on a connection of its own to the file, as another
// program would; `prepare` may set the connection up first.
void ExecuteBeside(const QString& databasePath, const QString& sql, void (*prepare)(sqlite3*) = nullptr)
{
    sqlite3* handle = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path fails here instead of starting a new database.
    ASSERT_EQ(sqlite3_open_v2(databasePath.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    if (prepare)
        prepare(handle);
    char* error = nullptr;
    const int rc = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // Copied before sqlite3_free; rc is asserted only after the close, because a failing ASSERT
    // returns at once and would skip the cleanup.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(handle);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

}  // namespace

void FailWritesTo(const QString& databasePath, const QString& table, const QString& event, const QString& condition)
{
    // Numbers the triggers kvq_fail_1, kvq_fail_2 and so on, so several faults can stand in one
    // file; LetWritesSucceed finds them by this prefix.
    static int count = 0;
    ExecuteBeside(databasePath, u"CREATE TRIGGER kvq_fail_" + QString::number(++count) + u" BEFORE " + event
                                    + u" ON \"" + table + u"\""
                                    + (condition.isEmpty() ? QString() : QString(u" WHEN " + condition))
                                    + u" BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
}

void FailReadsOf(const QString& databasePath, const QString& table)
{
    ExecuteBeside(databasePath, u"ALTER TABLE \"" + table + u"\" RENAME TO \"" + table + u"_kvq_unreadable\"",
                  [](sqlite3* handle) {
                      sqlite3_busy_timeout(handle, 2000);
                      // The rename parses the file's schema, whose text columns
                      // name the program's collation; the order it gives plays
                      // no part in a rename.
                      sqlite3_create_collation(handle, "JETTEXT", SQLITE_UTF8, nullptr,
                                               [](void*, int n1, const void* a, int n2, const void* b) {
                                                   const int c =
                                                       std::memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
                                                   // Equal prefixes put the shorter text first: "ab"
                                                   // against "abc" gives 2 - 3 = -1.
                                                   return c != 0 ? c : n1 - n2;
                                               });
                  });
}

void LetWritesSucceed(const QString& databasePath)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databasePath.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Dropping a trigger changes sqlite_master, the table being read, so the names are gathered
    // first and the drops run after the finalize.
    QStringList drops;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'kvq_fail_%'",
                           -1, &statement, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            drops.append(u"DROP TRIGGER \""
                         + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + u"\"");
    }
    sqlite3_finalize(statement);
    int rc = SQLITE_OK;
    for (const QString& drop : std::as_const(drops))
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(handle, drop.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    ASSERT_EQ(rc, SQLITE_OK);
}

FailingRowReads::FailingRowReads(const QString& fileName)
{
    // The name is captured by value because the hook outlives the constructor's argument.
    platform::db::faults::setHook([fileName](platform::db::faults::Operation operation, const QString& path) {
        return operation == platform::db::faults::Operation::RowRead && path.endsWith(fileName, Qt::CaseInsensitive)
                   ? SQLITE_IOERR
                   : SQLITE_OK;
    });
}

FailingRowReads::~FailingRowReads()
{
    // Sets an empty hook, not the one that stood before, so two of these objects must not overlap.
    platform::db::faults::setHook({});
}

}  // namespace testing_support
