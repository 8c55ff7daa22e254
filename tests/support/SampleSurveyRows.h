#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

// The survey rows of the demo installation (addresses and class data of the
// demo schools, data/sample/KVQPC). Most tests start from a school without
// survey data, so the fixtures' installations are emptied of them; a test
// about the demo rows puts them back.
namespace testing_support {

// Deletes every row of the tables the demo installation fills in KVQPC.MDB.
void RemoveSampleSurveyRows(platform::db::Database& survey);
// Writes the demo rows into those tables (or only into the tables named),
// as a fresh installation does.
void InsertSampleSurveyRows(platform::db::Database& survey, const QStringList& tables = {});
// The same on a database file that is not open.
void RemoveSampleSurveyRows(const QString& surveyDbPath);
// The demo rows of the office's teacher list (VorgabeLID of KVQVW.MDB),
// which a fresh installation fills for the demo general school.
void RemoveSampleTeacherDefaults(const QString& adminDbPath);

}  // namespace testing_support
