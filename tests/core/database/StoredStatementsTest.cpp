// Every statement the program runs, prepared against a fresh installation:
// what fails here is a table or field the schema lacks, or the translator.
#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/db/Database.h"
#include "support/StoredStatements.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(StoredStatementsTest, EveryStatementFindsItsTablesAndFieldsInAFreshInstallation)
{
    // Statements that need what a fresh installation does not have, and why.
    const QHash<QString, QString> skipped = {
        {QStringLiteral("q1098"), QStringLiteral("tables of a sorted copy made at run time")},
        {QStringLiteral("q1174"), QStringLiteral("staging table made at run time by SELECT ... INTO")},
        {QStringLiteral("q1375"), QStringLiteral("a parameter query: [Schulnummer] is asked for")},
        {QStringLiteral("q1425"), QStringLiteral("stored queries made at run time")},
    };
    TestApp t;
    ASSERT_TRUE(core::CreateInstallation(t.app, t.path(QStringLiteral("prog"))).ok());
    ASSERT_TRUE(core::OpenDatabases(t.app).ok());
    const QList<platform::db::Database*> databases = {t.app.db.SurveyDb.get(), t.app.db.AdminDb.get(),
                                                       t.app.db.KeyTablesDb.get(), t.app.db.SchoolDirectoryDb.get()};
    QStringList failures;
    for (const Stored& s : storedStatements()) {
        if (skipped.contains(s.id) || isFragment(s.statement) || readsTextFile(s.statement) || isPattern(s.statement))
            continue;
        const QString sql = fillPlaceholders(s.statement);
        // A statement runs on one of the four files.
        QString error;
        bool ran = false;
        for (platform::db::Database* db : databases) {
            const auto checked = db->check(sql);
            if (checked.ok()) {
                ran = true;
                break;
            }
            if (error.isEmpty() || checked.error().number != 3078)
                error = checked.error().description;
        }
        if (!ran)
            failures.append(s.id + u": " + error + u" | " + sql);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " statements fail:\n" << failures.join(u'\n').toStdString();
}

}  // namespace
