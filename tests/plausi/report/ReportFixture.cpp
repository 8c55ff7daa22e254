/*
 * Sets up one installation per test suite and resets its data before each test. SetUpTestSuite
 * creates the installation and opens the databases; SetUp then empties the tables the tests write
 * to, clears the recorded user interface events and logs in the general school 100001. Tests add
 * survey rows with insert() and findings with addFinding(), run the code under test and read the
 * result back with storedFindings(). Survey rows go to SurveyDb and findings to AdminDb.
 */
#include "ReportFixture.h"
#include "support/SampleSurveyRows.h"

#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "support/GoldenFiles.h"
#include "support/TestData.h"

namespace testing_support {

// Static, as creating an installation for each test would repeat the same work. Whatever a test
// changes outside the things SetUp resets stays in place for the next one.
std::unique_ptr<TestApp> ReportTest::s_app;

void ReportTest::SetUpTestSuite()
{
    s_app = std::make_unique<TestApp>();
    ASSERT_TRUE(core::CreateInstallation(s_app->app, s_app->path(QStringLiteral("prog"))).ok());
    ASSERT_TRUE(core::OpenDatabases(s_app->app).ok());
    testing_support::RemoveSampleSurveyRows(*s_app->app.db.SurveyDb);
}

void ReportTest::TearDownTestSuite()
{
    // Teardown also runs after a failed suite setup, so the pointer is checked first. The
    // databases are closed before the object that holds them is destroyed.
    if (s_app)
        core::CloseDatabases(s_app->app);
    s_app.reset();
}

void ReportTest::SetUp()
{
    // A failed suite setup does not keep the tests from starting; this check ends each of them
    // before a missing database is used.
    ASSERT_TRUE(s_app && s_app->app.db.SurveyDb && s_app->app.db.AdminDb);
    for (const char* t : {"Satz51", "Satz61", "Satz71", "Satz81"})
        ASSERT_TRUE(app().db.SurveyDb->execute(u"DELETE * FROM " + QLatin1StringView(t)).ok()) << t;
    ASSERT_TRUE(app().db.AdminDb->execute(QStringLiteral("DELETE * FROM PlausiTabelle")).ok());
    ui().statusHistory.clear();
    ui().busyHistory.clear();
    ui().messages.clear();
    ui().fileDialogs.clear();
    useSchool(SchoolKind::General, QStringLiteral("100001"), QStringLiteral("G "));
}

void ReportTest::useSchool(SchoolKind kind, const QString& number, const QString& form)
{
    core::SchoolContext& s = app().school;
    s.CurrentSchoolNumber = number;
    s.SchoolForm = form;
    // Each of the five flags is assigned, so the flag of the school logged in before is cleared as
    // well.
    s.IsGeneralSchool = kind == SchoolKind::General;
    s.IsSpecialNeedsSchool = kind == SchoolKind::SpecialNeeds;
    s.IsWaldorfSchool = kind == SchoolKind::Waldorf;
    s.IsVocationalCollege = kind == SchoolKind::Vocational;
    s.IsAdultEducationCollege = kind == SchoolKind::AdultEducation;
}

qint64 ReportTest::insert(const QString& table, const QVariantMap& values, const QString& counterField)
{
    // The condition is never true: the recordset opens without rows and serves only to add one.
    auto rs = app().db.SurveyDb->openRecordset(u"SELECT * FROM " + table + u" WHERE 1 = 0");
    EXPECT_TRUE(rs.ok()) << table.toStdString();
    if (!rs.ok())
        return 0;
    platform::db::Recordset& r = *rs.value();
    EXPECT_TRUE(r.addNew().ok());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        EXPECT_TRUE(r.setValue(it.key(), it.value()).ok()) << it.key().toStdString();
    EXPECT_TRUE(r.update().ok()) << table.toStdString();
    if (counterField.isEmpty())
        return 0;
    // The counter value is read from the stored row, so the new row is looked up by its bookmark
    // after the update. Without counterField the result is 0, which a caller must not take for a
    // key.
    const auto added = r.lastModified();
    EXPECT_TRUE(added && r.moveToBookmark(*added).ok());
    return r.value(counterField).toLongLong();
}

void ReportTest::addFinding(const QString& school, int beleg, const QString& id, const QString& symbol)
{
    // The code is filled with blanks to eight characters, so "K1001" is stored with three blanks
    // behind it; a longer one is not cut. A failing ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(app().db.AdminDb
                    ->execute(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, Datum, ART, Info) "
                                             "VALUES (?, ?, ?, ?, '02.05.2023', '1', ' ')"),
                              {school, beleg, id, symbol.leftJustified(8, u' ')})
                    .ok());
}

void ReportTest::addOverviewFindings()
{
    addFinding(QStringLiteral("100001"), 8, QStringLiteral("05A"), QStringLiteral("K1001"));
    addFinding(QStringLiteral("100001"), 8, QStringLiteral("05B"), QStringLiteral("K1001"));
    // A finding for the whole form counts in the overview like one for a single class.
    addFinding(QStringLiteral("100001"), 8, QStringLiteral("KLD-Gesamtfehler"), QStringLiteral("1234"));
    addFinding(QStringLiteral("100001"), 6, QStringLiteral("AB"), QStringLiteral("K1001"));
    addFinding(QStringLiteral("100002"), 7, QStringLiteral("00011"), QStringLiteral("ÜB01"));
    addFinding(QStringLiteral("100003"), 11, QStringLiteral("10 GY  0"), QStringLiteral("M2001"));
}

QStringList ReportTest::storedFindings()
{
    QStringList out;
    auto rs = app().db.AdminDb->openRecordset(QStringLiteral("SELECT zSNR, Beleg, ID FROM PlausiTabelle"));
    EXPECT_TRUE(rs.ok());
    if (!rs.ok())
        return out;
    platform::db::Recordset& r = *rs.value();
    while (!r.eof()) {
        out.append(r.value(0).toString() + u'/' + r.value(1).toString() + u'/' + r.value(2).toString());
        // A failed move would leave eof() false and the loop without an end.
        if (!r.moveNext().ok())
            break;
    }
    // Sorted as text, so results do not depend on the order in which the table returns its rows.
    out.sort();
    return out;
}

QString ReportTest::goldenPath(const QString& name)
{
    return testing_support::TestDataPath(u"plausi/" + name);
}

void ReportTest::expectGolden(const QString& name, const QByteArray& actual)
{
    ExpectGoldenFile(u"plausi/" + name, actual);
}

}  // namespace testing_support
