#include "surveys/lid/checks/TeacherStoredRows.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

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
    }
    return {};
}

[[noreturn]] void Fail(const QString& description)
{
    throw std::runtime_error(description.toLocal8Bit().toStdString());
}

}  // namespace

const QVector<QVector<QVariant>>& StoredTeacherRows(TeacherCheck& c, StoredTable table, const QString& teacherCode)
{
    TeacherRunData::StoredRows& kept = c.run.extra().storedRows[static_cast<std::size_t>(table)];
    if (kept.record == &c.record() && kept.code == teacherCode)
        return kept.rows;
    platform::db::Database* db = c.app().db.SurveyDb.get();
    if (!db)
        Fail(QStringLiteral("KVQPC.MDB ist nicht geöffnet."));
    auto rs = db->openRecordset(StatementOf(table), {teacherCode, c.app().school.CurrentSchoolNumber});
    if (!rs.ok())
        Fail(rs.error().description);
    QVector<QVector<QVariant>> rows;
    platform::db::Recordset& r = *rs.value();
    const int fields = r.fieldCount();
    for (; !r.eof(); (void)r.moveNext()) {
        QVector<QVariant> row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(r.value(i));
        rows.append(std::move(row));
    }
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

}  // namespace surveys::lid::checks
