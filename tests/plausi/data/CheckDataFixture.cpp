/*
 * Gives the tests of a suite one installation to share and puts it back to a known state before
 * each test. The suite setup creates the installation, opens its databases and removes the sample
 * rows; the setup of each test then empties the survey tables, clears what the fake user interface
 * recorded and logs in the general school. The school chosen through useSchool also supplies the
 * zSNR of rows added by insert, so a test picks its school before it stores anything.
 */
#include "CheckDataFixture.h"
#include "support/SampleSurveyRows.h"

#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/db/Database.h"

namespace testing_support {

std::unique_ptr<TestApp> CheckDataTest::s_app;

const char* KindName(SchoolKind kind)
{
    switch (kind) {
    case SchoolKind::General: return "general";
    case SchoolKind::SpecialNeeds: return "special-needs";
    case SchoolKind::Waldorf: return "Waldorf";
    case SchoolKind::Vocational: return "vocational";
    case SchoolKind::AdultEducation: return "adult-education";
    }
    return "?";
}

void CheckDataTest::SetUpTestSuite()
{
    s_app = std::make_unique<TestApp>();
    ASSERT_TRUE(core::CreateInstallation(s_app->app, s_app->path(QStringLiteral("prog"))).ok());
    ASSERT_TRUE(core::OpenDatabases(s_app->app).ok());
    testing_support::RemoveSampleSurveyRows(*s_app->app.db.SurveyDb);
}

void CheckDataTest::TearDownTestSuite()
{
    // The databases are closed while the app still exists; only then is it destroyed.
    if (s_app)
        core::CloseDatabases(s_app->app);
    s_app.reset();
}

void CheckDataTest::SetUp()
{
    // A failed assertion here ends the test before the code below dereferences a null pointer.
    ASSERT_TRUE(s_app && s_app->app.db.SurveyDb);
    static const char* const tables[] = {"Satz42", "Satz43", "Satz47", "Satz49", "Satz51", "Satz61", "Satz71",
                                         "Satz72", "Satz81", "Satz88", "Satz89", "Satz90", "Satz91A", "Satz97",
                                         "Satz98"};
    // Deletes the rows of all schools, since tests also store rows under otherSchool().
    for (const char* t : tables)
        ASSERT_TRUE(app().db.SurveyDb->execute(u"DELETE * FROM " + QLatin1StringView(t)).ok()) << t;
    ui().statusHistory.clear();
    ui().busyHistory.clear();
    ui().messages.clear();
    useSchool(SchoolKind::General);
}

void CheckDataTest::useSchool(SchoolKind kind)
{
    core::SchoolContext& s = app().school;
    // Assigns all five flags, so a second call within one test clears the kind chosen before.
    s.IsGeneralSchool = kind == SchoolKind::General;
    s.IsSpecialNeedsSchool = kind == SchoolKind::SpecialNeeds;
    s.IsWaldorfSchool = kind == SchoolKind::Waldorf;
    s.IsVocationalCollege = kind == SchoolKind::Vocational;
    s.IsAdultEducationCollege = kind == SchoolKind::AdultEducation;
    switch (kind) {
    case SchoolKind::General:
        s.CurrentSchoolNumber = QStringLiteral("100001");
        s.SchoolForm = QStringLiteral("G ");
        break;
    case SchoolKind::SpecialNeeds:
        s.CurrentSchoolNumber = QStringLiteral("100004");
        s.SchoolForm = QStringLiteral("S ");
        break;
    case SchoolKind::Vocational:
        s.CurrentSchoolNumber = QStringLiteral("100005");
        s.SchoolForm = QStringLiteral("BK");
        break;
    case SchoolKind::AdultEducation:
        s.CurrentSchoolNumber = QStringLiteral("100006");
        s.SchoolForm = QStringLiteral("WB");
        break;
    case SchoolKind::Waldorf:
        s.CurrentSchoolNumber = QStringLiteral("100007");
        s.SchoolForm = QStringLiteral("FW");
        break;
    }
}

// The map's keys become the column list and its values bound parameters: {K81JG: "05"} for Satz81
// gives "INSERT INTO Satz81 (K81JG, zSNR) VALUES (?, ?)". Table and column names go into the SQL
// as plain text.
void CheckDataTest::insert(const QString& table, QVariantMap values)
{
    if (!values.contains(QStringLiteral("zSNR")))
        values.insert(QStringLiteral("zSNR"), app().school.CurrentSchoolNumber);
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(it.key());
        marks.append(QStringLiteral("?"));
        params.append(it.value());
    }
    const auto r = app().db.SurveyDb->execute(u"INSERT INTO " + table + u" (" + columns.join(u", ") + u") VALUES ("
                                                  + marks.join(u", ") + u")",
                                              params);
    // On failure this leaves only insert(); the calling test is marked as failed but runs on.
    ASSERT_TRUE(r.ok()) << table.toStdString() << ": " << (r.ok() ? "" : r.error().description.toStdString());
}

}  // namespace testing_support
