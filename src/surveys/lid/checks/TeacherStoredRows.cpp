#include "surveys/lid/checks/TeacherStoredRows.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementRow.h"

#include <optional>
#include <stdexcept>

namespace surveys::lid::checks {

namespace {

QString StatementOf(StoredTable table)
{
    switch (table) {
    case StoredTable::Satz62: return QStringLiteral("SELECT L62LA FROM Satz62 WHERE L62LEHK = ? AND zSNR = ?");
    case StoredTable::Satz63: return QStringLiteral("SELECT L63FR, L63FRQ FROM Satz63 WHERE L63LEHK = ? AND zSNR = ?");
    case StoredTable::Satz64: return QStringLiteral("SELECT L64LB, L64LBQ FROM Satz64 WHERE L64LEHK = ? AND zSNR = ?");
    case StoredTable::Satz71:
        return QStringLiteral("SELECT U71FACH, U71AG, U71UEFZ FROM Satz71 WHERE U71LEHK = ? AND zSNR = ?");
    case StoredTable::Satz66: return QStringLiteral("SELECT L66VSTD, L66VG FROM Satz66 WHERE L66LEHK = ? AND zSNR = ?");
    case StoredTable::Satz67: return QStringLiteral("SELECT L67WSTD FROM Satz67 WHERE L67LEHK = ? AND zSNR = ?");
    case StoredTable::Satz65:
        return QStringLiteral("SELECT L65ES, L65EG FROM Satz65 WHERE L65LEHK = ? AND zSNR = ?");
    }
    return {};
}

// The same columns of every row of the school with the row's teacher code
// first, in stored order; the teaching lines in the order of the school's
// index (by unit), which needs no sort: their checks only ask whether a
// teacher has a line and whether one of them counts.
QString SchoolStatementOf(StoredTable table)
{
    switch (table) {
    case StoredTable::Satz62: return QStringLiteral("SELECT L62LEHK, L62LA FROM Satz62 WHERE zSNR = ? ORDER BY rowid");
    case StoredTable::Satz63:
        return QStringLiteral("SELECT L63LEHK, L63FR, L63FRQ FROM Satz63 WHERE zSNR = ? ORDER BY rowid");
    case StoredTable::Satz64:
        return QStringLiteral("SELECT L64LEHK, L64LB, L64LBQ FROM Satz64 WHERE zSNR = ? ORDER BY rowid");
    case StoredTable::Satz71:
        return QStringLiteral("SELECT U71LEHK, U71FACH, U71AG, U71UEFZ FROM Satz71 WHERE zSNR = ?");
    case StoredTable::Satz66:
        return QStringLiteral("SELECT L66LEHK, L66VSTD, L66VG FROM Satz66 WHERE zSNR = ? ORDER BY rowid");
    case StoredTable::Satz67: return QStringLiteral("SELECT L67LEHK, L67WSTD FROM Satz67 WHERE zSNR = ? ORDER BY rowid");
    case StoredTable::Satz65:
        return QStringLiteral("SELECT L65LEHK, L65ES, L65EG FROM Satz65 WHERE zSNR = ? ORDER BY rowid");
    }
    return {};
}

// A code as the database compares codes, for codes of ASCII characters:
// letter case ignored, trailing blanks dropped. No key for other codes,
// which the database compares by other rules.
std::optional<QString> CodeKey(const QString& code)
{
    QString key = code;
    qsizetype n = key.size();
    while (n > 0 && key.at(n - 1) == u' ')
        --n;
    key.truncate(n);
    for (QChar& ch : key) {
        if (ch.unicode() >= 0x80)
            return std::nullopt;
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + 32);
    }
    return key;
}

[[noreturn]] void Fail(const QString& description)
{
    throw std::runtime_error(description.toLocal8Bit().toStdString());
}

}  // namespace

const QVector<QVector<QVariant>>& StoredTeacherRows(TeacherCheck& c, StoredTable table, const QString& teacherCode)
{
    const std::size_t index = static_cast<std::size_t>(table);
    TeacherRunData& data = c.run.extra();
    TeacherRunData::StoredRows& kept = data.storedRows[index];
    if (kept.record == &c.record() && kept.code == teacherCode)
        return kept.rows;
    platform::db::Database* db = c.app().db.SurveyDb.get();
    if (!db)
        Fail(QStringLiteral("KVQPC.MDB ist nicht geöffnet."));
    // A run over the whole school reads every teacher's rows at once and
    // groups them by the code as the database compares it; where a code is
    // not of ASCII characters the teacher's rows are asked for alone.
    const std::optional<QString> key = CodeKey(teacherCode);
    if (c.mode() == plausi::CheckRunMode::AllRecords && key) {
        TeacherRunData::SchoolStoredRows& school = data.schoolStoredRows[index];
        if (!school.read) {
            // Read once and kept, in one walk, each row taken where it
            // lies: a recordset that can edit them reads their keys first,
            // a snapshot copies them all before they are grouped.
            if (platform::Status walked = db->forEachRow(
                    SchoolStatementOf(table), {c.app().school.CurrentSchoolNumber},
                    [&](const platform::db::StatementRow& r) {
                        const QVariant code = r.value(0);
                        if (code.isNull())
                            return true;
                        const std::optional<QString> rowKey = CodeKey(code.toString());
                        if (!rowKey) {
                            school.complete = false;
                            return false;
                        }
                        const int fields = r.fieldCount();
                        QVector<QVariant> row;
                        row.reserve(fields - 1);
                        for (int i = 1; i < fields; ++i)
                            row.append(r.value(i));
                        school.rows[*rowKey].append(std::move(row));
                        return true;
                    });
                !walked.ok())
                Fail(walked.error().description);
            if (!school.complete)
                school.rows.clear();
            school.read = true;
        }
        if (school.complete) {
            kept.rows = school.rows.value(*key);
            kept.record = &c.record();
            kept.code = teacherCode;
            return kept.rows;
        }
    }
    auto rs = db->openSnapshot(StatementOf(table), {teacherCode, c.app().school.CurrentSchoolNumber});
    if (!rs.ok())
        Fail(rs.error().description);
    QVector<QVector<QVariant>> rows;
    platform::db::Recordset& r = *rs.value();
    const int fields = r.fieldCount();
    if (platform::Status walked = platform::db::ForEachRow(r, [&] {
        QVector<QVariant> row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(r.value(i));
        rows.append(std::move(row));
    }); !walked.ok())
        Fail(walked.error().description);
    kept.rows = std::move(rows);
    kept.record = &c.record();
    kept.code = teacherCode;
    return kept.rows;
}

qint64 CountOfficeRows(TeacherCheck& c, const QString& statement, const QVariantList& values)
{
    QString key = statement;
    for (const QVariant& v : values)
        key += u'\x1f' + (v.isNull() ? QStringLiteral("\x1e") : v.toString());
    QHash<QString, qint64>& kept = c.run.extra().officeCounts;
    const auto it = kept.constFind(key);
    if (it != kept.constEnd())
        return *it;
    platform::db::Database* db = c.app().db.KeyTablesDb.get();
    if (!db)
        Fail(QStringLiteral("KVQTABS.MDB ist nicht geöffnet."));
    auto n = db->countRows(statement, values);
    if (!n.ok())
        Fail(n.error().description);
    kept.insert(key, n.value());
    return n.value();
}

bool ReasonListed(TeacherCheck& c, int area, const QString& reason)
{
    return CountOfficeRows(c,
                           QStringLiteral("SELECT Schlüssel, Klartext FROM Ermgrund_2014 WHERE SF = ? AND Bereich = ? "
                                          "AND Schlüssel = ?"),
                           {c.app().school.SchoolForm, area, reason})
           > 0;
}

QVariant SchoolAnswer(TeacherCheck& c, const QString& statement, const QVariantList& values)
{
    QString key = statement;
    for (const QVariant& v : values)
        key += u'\x1f' + (v.isNull() ? QStringLiteral("\x1e") : v.toString());
    QHash<QString, QVariant>& kept = c.run.extra().schoolAnswers;
    const auto it = kept.constFind(key);
    if (it != kept.constEnd())
        return *it;
    platform::db::Database* db = c.app().db.SurveyDb.get();
    if (!db)
        Fail(QStringLiteral("KVQPC.MDB ist nicht geöffnet."));
    auto column = db->firstColumn(statement, values);
    if (!column.ok())
        Fail(column.error().description);
    const QVariant answer = column.value().isEmpty() ? QVariant() : column.value().first();
    kept.insert(key, answer);
    return answer;
}

}  // namespace surveys::lid::checks
