#pragma once

#include "imports/PupilGrouping.h"
#include "platform/base/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace core {
class App;
}
namespace platform::db {
class Database;
class Recordset;
}  // namespace platform::db

// Reading the staged pupils and writing class records: what both class
// builders do the same way.
namespace imports {

class ClassBuildSteps;

// Reads the SIM rows of a statement, each into a plain record (every text
// as stored, Null as the empty text), and hands each with its recordset
// row to `take`, which may read further columns of the row. A column the
// table lacks reads as empty, as the builders' policy passes over a missing
// column.
platform::Status ReadPupilRows(platform::db::Database& admin, const QString& statement,
                               const std::function<void(PupilRecord&& pupil, const platform::db::Recordset& row)>& take);

// The text sizes of a table's columns (upper-case names), to leave a value
// that is too long for its column unset rather than refuse the whole row.
QHash<QString, int> TextSizesOf(platform::db::Database& db, const QString& table);

// The columns of one row to add, in their order, with their values.
using ColumnValues = QList<std::pair<QString, QVariant>>;

// The counts of a class's migration row (Satz98), in column order.
ColumnValues MigrationCountColumns(const MigrationCounts& m);

// Adds one row of a table with the given columns, the values bound. A text
// longer than its column leaves that column unset, as the builders' policy
// passes over a value too long for its column.
platform::Status InsertClassRow(platform::db::Database& db, const QString& table,
                                const QHash<QString, int>& textSizes, const ColumnValues& values);

// Adds the rows of one table as one step of the run (inside a savepoint of
// the database, so a failed step leaves none of them); false once the user
// aborted.
bool InsertRowsAsOneStep(ClassBuildSteps& steps, platform::db::Database& db, const QString& table,
                         const QHash<QString, int>& textSizes, const QList<ColumnValues>& rows);

// Deletes the school's rows of each table, in the order given, each table
// as one step of the run; false once the user aborted.
bool DeleteSchoolRowsAsSteps(ClassBuildSteps& steps, platform::db::Database& survey,
                             std::initializer_list<const char16_t*> tables, const QString& school);

// What both class builders' writers keep: the run, the survey file, the
// counters the new class and origin ids continue from, and the text sizes
// of the tables they write.
class ClassRowWriter {
protected:
    ClassRowWriter(core::App& app, ClassBuildSteps& steps, bool singleAddressMarker, qint64 lastClassId,
                   qint64 lastOriginId, std::initializer_list<const char*> tables);

    // The rows of one table as one step (none: nothing to do); false once
    // the user aborted.
    bool insert(const QString& table, const QList<ColumnValues>& rows);

    core::App& m_app;
    platform::db::Database& m_db;
    ClassBuildSteps& m_steps;
    bool m_singleAddressMarker;
    qint64 m_lastClassId;
    qint64 m_lastOriginId;
    QHash<QString, QHash<QString, int>> m_sizes;
};

// Deletes the school's stored findings of the given Belege from
// PlausiTabelle. Only the school's own go: those of other schools in the
// same file still fit their records.
platform::Status DeleteSchoolFindings(platform::db::Database& admin, const QString& school,
                                      std::initializer_list<int> belege);

// The ids a class build continues from: the largest class id of every
// school and the largest origin-row id of the school (whose rows the build
// has just deleted); 0 where a table gives none. Each read is a step of the
// run; nothing once the run was aborted.
struct LastClassIds {
    qint64 classId = 0;
    qint64 originId = 0;
};
std::optional<LastClassIds> ReadLastClassIds(ClassBuildSteps& steps, platform::db::Database& survey,
                                             const QString& school);

}  // namespace imports
