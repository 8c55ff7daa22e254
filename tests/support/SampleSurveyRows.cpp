/*
 * Empties the survey tables of the demo installation or fills them again. Both directions take
 * their tables from the same sample data, and a failed statement is reported as a test failure
 * while the loop goes on with the next table.
 */
#include "support/SampleSurveyRows.h"

#include "core/database/InstallationSchema.h"
#include "platform/db/Database.h"

#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

QList<core::SampleTable> surveyTables()
{
    auto tables = core::SampleData(QStringLiteral("KVQPC"));
    EXPECT_TRUE(tables.ok());
    return tables.ok() ? tables.value() : QList<core::SampleTable>{};
}

}  // namespace

// The whole table is emptied, rows written by a test included.
void RemoveSampleSurveyRows(platform::db::Database& survey)
{
    for (const core::SampleTable& t : surveyTables()) {
        const auto done = survey.execute(u"DELETE * FROM [" + t.table + u']');
        EXPECT_TRUE(done.ok()) << t.table.toStdString();
    }
}

void InsertSampleSurveyRows(platform::db::Database& survey, const QStringList& tables)
{
    for (const core::SampleTable& t : surveyTables()) {
        // An empty list selects every table; names are compared without regard to case.
        if (!tables.isEmpty() && !tables.contains(t.table, Qt::CaseInsensitive))
            continue;
        const platform::Status done = core::InsertSampleRows(survey, t);
        EXPECT_TRUE(done.ok()) << done.error().description.toStdString();
    }
}

void RemoveSampleSurveyRows(const QString& surveyDbPath)
{
    auto db = platform::db::Database::open(surveyDbPath);
    ASSERT_TRUE(db.ok()) << surveyDbPath.toStdString();
    RemoveSampleSurveyRows(*db.value());
}

void RemoveSampleTeacherDefaults(const QString& adminDbPath)
{
    auto db = platform::db::Database::open(adminDbPath);
    ASSERT_TRUE(db.ok()) << adminDbPath.toStdString();
    EXPECT_TRUE(db.value()->execute(QStringLiteral("DELETE * FROM VorgabeLID")).ok());
}

}  // namespace testing_support
