#pragma once

// Readable texts in failure messages: the printers come before gtest.
#include "support/DatabaseFaults.h"
#include "support/QtPrinters.h"
#include "support/TestApp.h"

#include "core/App.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>

namespace testing_support {

// The school the fixture logs in and a second school of the installation,
// whose rows a school's housekeeping must leave alone.
inline const QString kA = QStringLiteral("100001");
inline const QString kB = QStringLiteral("100002");

// A fresh installation (copied from one made once per test program) with
// the four databases open and a school logged in; helpers to write rows,
// read them back as text and make a statement fail where a test wants it.
class HousekeepingTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Logs in a school: number, school form and the kind flags.
    void login(const QString& schoolNumber, const QString& schoolForm);

    platform::db::Database& survey() { return *t.app.db.SurveyDb; }
    platform::db::Database& admin() { return *t.app.db.AdminDb; }
    platform::db::Database& keyTables() { return *t.app.db.KeyTablesDb; }

    // Executes a statement; the test fails when it does.
    void exec(platform::db::Database& db, const QString& statement, const QVariantList& params = {});
    void exec(const QString& statement, const QVariantList& params = {}) { exec(survey(), statement, params); }
    // Adds a row: column names and their values.
    void insert(platform::db::Database& db, const QString& table, const QStringList& columns,
                const QVariantList& values);
    void insert(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        insert(survey(), table, columns, values);
    }

    // The rows of a query: columns joined by "|", rows by ";", Null as
    // "<null>", dates as dd.MM.yyyy. A failure gives "error <number>".
    static QString rows(platform::db::Database& db, const QString& statement);
    QString rows(const QString& statement) { return rows(survey(), statement); }
    // Every row of the tables, for "a second run changes nothing".
    QString dump(const QStringList& tables);

    // Makes writes to a table fail: a trigger on the database file that
    // aborts the statement (event: "INSERT", "UPDATE" or "DELETE"; condition:
    // an SQL condition on OLD/NEW, empty for every row).
    void failOnFile(const QString& databasePath, const QString& table, const QString& event,
                    const QString& condition = {})
    {
        testing_support::FailWritesTo(databasePath, table, event, condition);
    }
    void failOn(const QString& table, const QString& event, const QString& condition = {})
    {
        failOnFile(t.app.paths.SurveyDbPath, table, event, condition);
    }

    QStringList messageTexts() const;

    TestApp t;
};

}  // namespace testing_support
