#include "core/housekeeping/DataRepairs.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/StatusLine.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementRow.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <functional>
#include <optional>

namespace core {

using namespace housekeeping;
using platform::Error;
using platform::Status;

Status ActivateAllRecords(App& app)
{
    platform::db::Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    // Only the tables that have the column are written, so a failing
    // statement is a real failure and not the normal case of a table
    // without it. The file's tables are read once.
    QSet<QString> present;
    for (const QString& name : db.tableNames())
        present.insert(name.toUpper());
    // One table that cannot be written must not leave the tables after it
    // inactive: every table is tried, and the first failure is returned.
    Status first;
    for (int nn = 2; nn <= 99; ++nn) {
        const QString table = u"Satz" + QString::number(nn).rightJustified(2, u'0');
        if (!present.contains(table.toUpper()) || !db.fieldExists(table, QStringLiteral("aktiv")))
            continue;
        // Rows already marked are left as they are, so that only the rows
        // that change are written.
        if (auto done = db.execute(
                u"UPDATE " + table + u" SET aktiv = TRUE Where zSNR = ? AND (aktiv IS NULL OR aktiv <> TRUE);", school);
            !done.ok() && first.ok())
            first = done.error();
    }
    return first;
}

namespace {

constexpr int kHighestLessonNumber = 10000;

// Whether a line's counted hours are these already, as the Double field
// gives them back: such a line is not written again, so that a repair over
// lines that hold their hours writes none of them.
bool countsHours(const QVariant& counted, double hours)
{
    return counted.typeId() == QMetaType::Double && counted.toDouble() == hours;
}

// The index of a lesson number in the hour table; an error outside it.
platform::Result<int> lessonIndex(const QVariant& lessonNumber)
{
    const double n = platform::db::vbaVal(text(lessonNumber));
    const int index = qRound(n);
    if (index < 1 || index > kHighestLessonNumber)
        return Error{9, u"Index außerhalb des gültigen Bereichs (Unterrichtsnummer " + text(lessonNumber) + u")"};
    return index;
}

Status repairHours(App& app)
{
    platform::db::Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    // Weekly hours by lesson number, kept as the main line holds them, so that
    // a team-teaching line counts exactly the hours of its main line.
    QVector<double> hours(kHighestLessonNumber + 1, 0.0);
    // The lines whose counted hours change, by their id: the lines are read
    // once each, straight from the statement, and only the changed ones are
    // written, through one prepared statement, after the reads.
    QList<QVariantList> changes;
    std::optional<Error> failure;
    const auto walk = [&](const QString& statement, const std::function<void(const platform::db::StatementRow&)>& each) {
        const Status read = db.forEachRow(statement, school, [&](const platform::db::StatementRow& row) {
            each(row);
            return !failure;
        });
        return failure ? Status(*failure) : read;
    };
    bool mainLines = false;
    if (Status s = walk(QStringLiteral("SELECT U71UENR, U71WST, U71ZSTD, U71SatzID FROM Satz71 "
                                       "WHERE U71ZM = 'H' AND zSNR = ?;"),
                        [&](const platform::db::StatementRow& row) {
                            mainLines = true;
                            const QVariant lesson = row.value(0);
                            const double weekly = number(row.value(1));
                            if (!text(lesson).isEmpty()) {
                                auto index = lessonIndex(lesson);
                                if (!index.ok()) {
                                    failure = index.error();
                                    return;
                                }
                                hours[index.value()] = weekly;
                            }
                            if (!countsHours(row.value(2), weekly))
                                changes.append({weekly, row.value(3)});
                        });
        !s.ok())
        return s;
    if (!mainLines)
        return {};
    if (Status s = walk(QStringLiteral("SELECT U71UENR, U71ZSTD, U71SatzID FROM Satz71 "
                                       "WHERE U71ZM = 'T' AND zSNR = ?;"),
                        [&](const platform::db::StatementRow& row) {
                            const QVariant lesson = row.value(0);
                            if (text(lesson).isEmpty())
                                return;
                            auto index = lessonIndex(lesson);
                            if (!index.ok()) {
                                failure = index.error();
                                return;
                            }
                            if (!countsHours(row.value(1), hours.at(index.value())))
                                changes.append({hours.at(index.value()), row.value(2)});
                        });
        !s.ok())
        return s;
    if (changes.isEmpty())
        return {};
    const auto written =
        db.executeMany(QStringLiteral("UPDATE Satz71 SET U71ZSTD = ? WHERE U71SatzID = ?;"), changes);
    return written.ok() ? Status() : Status(written.error());
}

}  // namespace

Status RepairUvdHourFields(App& app, int mode)
{
    if (mode != 1)
        return Error{5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument")};
    platform::db::Transaction tx(*app.db.SurveyDb);
    if (!tx.started().ok())
        return tx.started();
    if (Status s = repairHours(app); !s.ok())
        return s;
    return tx.commit();
}

namespace {

struct ExaminationSubject {
    QString taskField;
    QString subjectType;
};

// A subject code as the key table's text comparison sees it: trailing
// blanks and case aside.
QString examinationSubjectKey(QString code)
{
    qsizetype n = code.size();
    while (n > 0 && code.at(n - 1) == u' ')
        --n;
    code.truncate(n);
    return code.toCaseFolded();
}

// The subject table read once, by subject code; the first row of a code is
// the one a look-up by code finds.
platform::Result<QHash<QString, ExaminationSubject>> examinationSubjects(App& app)
{
    if (!app.db.KeyTablesDb)
        return Error{3420, QStringLiteral("KVQTABS.MDB ist nicht geöffnet.")};
    auto opened = app.db.KeyTablesDb->openRecordset(
        QStringLiteral("SELECT Fach, Aufgabenfeld, Fachtyp FROM Abiturfächer"));
    if (!opened.ok())
        return opened.error();
    QHash<QString, ExaminationSubject> subjects;
    for (platform::db::Recordset& rs = *opened.value(); !rs.eof();) {
        const QVariant code = rs.value(0);
        if (!platform::db::isNull(code)) {
            const QString key = examinationSubjectKey(text(code));
            if (!subjects.contains(key))
                subjects.insert(key, ExaminationSubject{text(rs.value(1)), text(rs.value(2))});
        }
        if (Status moved = next(rs); !moved.ok())
            return moved.error();
    }
    return subjects;
}

}  // namespace

Status RepairAbiturSubjects(App& app)
{
    if (core::IsSchoolWithOwnExaminationSubjects(app.school.CurrentSchoolNumber))
        return {};
    platform::db::Database& survey = *app.db.SurveyDb;
    static const char* const subjects[] = {"X93F1", "X93F2", "X93F3", "X93F4"};
    // Only the fields the repair reads and writes, of those the file has: a
    // candidate's row has many more.
    QStringList columns;
    for (const char* column : subjects)
        for (const char* suffix : {"", "A", "T"})
            columns << QLatin1String(column) + QLatin1String(suffix);
    columns.prepend(QStringLiteral("X93SLN"));
    columns.removeIf([&](const QString& column) { return !survey.fieldExists(QStringLiteral("Satz93"), column); });
    if (columns.isEmpty())
        return {};
    auto opened = survey.openRecordset(u"SELECT " + columns.join(u", ") + u" FROM Satz93 WHERE zSNR = ?",
                                       {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    if (rs.eof())
        return {};
    // Without the subject table no field is filled: an empty task field
    // would stand for a subject the table does know.
    const auto table = examinationSubjects(app);
    if (!table.ok())
        return table.error();
    BeginBusy(app.ui);
    // A row that cannot be saved keeps its values and the next row follows;
    // the first failure is returned at the end.
    platform::FirstFailure failure;
    // The values a row is to hold; a row that holds them already is not
    // written, so that a repeated repair writes nothing.
    QList<std::pair<QString, QString>> changes;
    const auto wanted = [&](const QString& field, const QString& value) {
        if (!rs.hasField(field))
            return;
        const QVariant stored = rs.value(field);
        if (platform::db::isNull(stored) || text(stored) != value)
            changes.append({field, value});
    };
    while (!rs.eof()) {
        changes.clear();
        const QString candidate = rs.hasField(QStringLiteral("X93SLN")) ? text(rs.value(QStringLiteral("X93SLN"))) : QString();
        if (candidate.size() == 4)
            changes.append({QStringLiteral("X93SLN"), QString(u'0' + candidate)});
        for (const char* column : subjects) {
            const QString field = QLatin1String(column);
            if (!rs.hasField(field))
                continue;
            const QVariant stored = rs.value(field);
            const QString subject = text(stored).toUpper();
            if (!platform::db::isNull(stored) && text(stored) != subject)
                changes.append({field, subject});
            if (subject.isEmpty())
                continue;
            const ExaminationSubject found = table.value().value(examinationSubjectKey(subject));
            wanted(field + u'A', found.taskField);
            wanted(field + u'T', found.subjectType);
        }
        // A value the field cannot hold leaves that field as it was, the
        // others are still written: the key table's data, not a fault, and
        // the checks judge the stored value. A row that cannot be saved is
        // a failure.
        if (!changes.isEmpty()) {
            if (Status editing = rs.edit(); !editing.ok()) {
                failure.note(editing);
            } else {
                for (const auto& [field, value] : changes)
                    (void)rs.setValue(field, value);
                if (Status stored = rs.update(); !stored.ok()) {
                    rs.cancelUpdate();
                    failure.note(stored);
                }
            }
        }
        if (Status moved = next(rs); !moved.ok()) {
            failure.note(moved);
            break;
        }
    }
    EndBusy(app.ui);
    return failure.status();
}

Status RekeyOldNationalityCode(App& app, bool withAgeSheet)
{
    const auto current = app.db.KeyTablesDb->countRows(
        QStringLiteral("SELECT * FROM Nationalitäten WHERE Schlüssel = '170'"));
    if (!current.ok())
        return current.error();
    if (current.value() == 0)
        return {};
    struct Column {
        const char16_t* table;
        const char16_t* field;
    };
    static constexpr Column kColumns[] = {
        {u"Satz83", u"K83NAT"}, {u"Satz54", u"V54NAT"}, {u"Satz61", u"L61NAT"}, {u"Satz93", u"X93NAT"},
        {u"Satz95", u"X95NAT"}};
    platform::db::Database& db = *app.db.SurveyDb;
    platform::db::Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    for (const Column& c : kColumns) {
        const QString table = QString::fromUtf16(c.table);
        if (table == u"Satz95" && !withAgeSheet)
            continue;
        const QString field = QString::fromUtf16(c.field);
        const auto done = db.execute(u"UPDATE " + table + u" SET " + field + u" = '170' WHERE zSNR = ? AND " + field
                                         + u" = '133';",
                                     {app.school.CurrentSchoolNumber});
        if (!done.ok())
            return done.error();
    }
    return tx.commit();
}

}  // namespace core
