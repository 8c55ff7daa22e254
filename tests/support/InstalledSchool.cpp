/*
 * Builds a working installation in the test's own folder, opens its databases and logs a school
 * in; the destructor closes the databases again. Statements for the four databases share one
 * helper that fails the test on an error, while the value and count methods report a failure and
 * return an invalid value or -1.
 */
#include "support/InstalledSchool.h"

#include "core/database/DatabaseConnections.h"
#include "core/database/Links.h"
#include "platform/db/Database.h"
#include "support/SetupFixtures.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace testing_support {

namespace {

// The null check turns a database that did not open into a test failure instead of a crash.
void run(platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    ASSERT_NE(db, nullptr);
    const auto done = db->execute(statement, params);
    ASSERT_TRUE(done.ok()) << statement.toStdString() << ": " << done.error().description.toStdString();
}

}  // namespace

InstalledSchool::InstalledSchool(const QString& schoolNumber)
{
    installLocally(*this, path(QStringLiteral("prog")));
    // The copied links still name the files of the installation they were
    // copied from.
    core::RelinkTables(app);

    const platform::Status opened = core::OpenDatabases(app);
    EXPECT_TRUE(opened.ok()) << opened.error().description.toStdString();
    app.db.DatabasesOpen = opened.ok();
    logIn(schoolNumber);
}

// Replaces the whole context, so nothing of the previous school survives; apart from the number,
// all fields have their defaults.
void InstalledSchool::logIn(const QString& schoolNumber)
{
    app.school = core::SchoolContext();
    app.school.CurrentSchoolNumber = schoolNumber;
}

// Runs before the TestApp base is destroyed, so app is still intact while the databases close.
InstalledSchool::~InstalledSchool()
{
    core::CloseDatabases(app);
}

void InstalledSchool::survey(const QString& statement, const QVariantList& params)
{
    run(app.db.SurveyDb.get(), statement, params);
}

void InstalledSchool::admin(const QString& statement, const QVariantList& params)
{
    run(app.db.AdminDb.get(), statement, params);
}

void InstalledSchool::directory(const QString& statement, const QVariantList& params)
{
    run(app.db.SchoolDirectoryDb.get(), statement, params);
}

void InstalledSchool::keyTables(const QString& statement, const QVariantList& params)
{
    run(app.db.KeyTablesDb.get(), statement, params);
}

QVariant InstalledSchool::surveyValue(const QString& statement, const QVariantList& params)
{
    const auto value = app.db.SurveyDb->scalar(statement, params);
    EXPECT_TRUE(value.ok()) << statement.toStdString();
    return value.ok() ? value.value() : QVariant();
}

// The table needs a zSNR column; its name goes into the text, the school number is bound.
qint64 InstalledSchool::surveyCount(const QString& table, const QString& schoolNumber)
{
    const auto count = app.db.SurveyDb->countRows(u"SELECT * FROM " + table + u" WHERE zSNR = ?", {schoolNumber});
    EXPECT_TRUE(count.ok()) << table.toStdString();
    return count.ok() ? count.value() : -1;
}

qint64 InstalledSchool::adminCount(const QString& statement, const QVariantList& params)
{
    // A statement that counts gives one row whatever it counts: the rows it
    // selects are what is counted here.
    static const QRegularExpression counting(QStringLiteral("^\\s*SELECT\\s+(DISTINCT\\s+)?Count\\s*\\("),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only a leading Count is caught: "SELECT zSNR, Count(*) ... GROUP BY zSNR" passes and yields
    // the number of groups.
    if (counting.match(statement).hasMatch()) {
        ADD_FAILURE() << "adminCount counts the rows a statement selects, not its Count(): "
                      << statement.toStdString();
        return -1;
    }
    const auto count = app.db.AdminDb->countRows(statement, params);
    EXPECT_TRUE(count.ok()) << statement.toStdString();
    return count.ok() ? count.value() : -1;
}

}  // namespace testing_support
