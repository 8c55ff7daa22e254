#include "support/DatabaseFaults.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

namespace testing_support {

void FailWritesTo(const QString& databasePath, const QString& table, const QString& event, const QString& condition)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databasePath.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    static int count = 0;
    const QString sql = u"CREATE TRIGGER kvq_fail_" + QString::number(++count) + u" BEFORE " + event + u" ON \""
                        + table + u"\"" + (condition.isEmpty() ? QString() : QString(u" WHEN " + condition))
                        + u" BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;";
    char* error = nullptr;
    const int rc = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(handle);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

}  // namespace testing_support
