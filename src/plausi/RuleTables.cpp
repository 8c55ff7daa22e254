/*
 * Reads rule rows from the database into memory, converts each value to its declared type and
 * answers look-ups by row and column. A load empties the named table first, asks the definition
 * for its statement and then copies the recordset row by row. Readers go through the rows handed
 * out by name, where an unknown name gives an empty table. Look-ups by text build a hash per
 * column on demand, which lives until the table is loaded again or released.
 */
#include "plausi/RuleTables.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace plausi {

namespace {

QVariant fieldValue(const QVariant& v, const RuleField& field)
{
    switch (field.type) {
    case RuleFieldType::Text:
        return platform::db::isNull(v) ? field.nullText : platform::db::toText(v);
    case RuleFieldType::TrimmedText:
        return platform::db::isNull(v) ? field.nullText : platform::text::TrimBlanks(platform::db::toText(v));
    case RuleFieldType::Integer: {
        const auto n = platform::db::toNumber(v);
        if (!n || !std::isfinite(*n))
            return 0;
        // Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5
        // gives 4. The range is tested after rounding: 32767.4 is kept as 32767, while 32767.5
        // becomes 32768 and so 0.
        const double r = std::nearbyint(*n);
        return (r < -32768.0 || r > 32767.0) ? 0 : static_cast<int>(r);
    }
    case RuleFieldType::Double:
        return platform::db::toNumber(v).value_or(0.0);
    }
    return {};
}

// A field that the selection does not give.
QVariant emptyValue(RuleFieldType type)
{
    // nullText plays no part here: a blanked row or a missing column gives "" even where a Null
    // would give a replacement text.
    switch (type) {
    case RuleFieldType::Integer:
        return 0;
    case RuleFieldType::Double:
        return 0.0;
    default:
        return QString();
    }
}

}  // namespace

int RuleRows::fieldIndex(const QString& column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString RuleRows::text(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_columns.size())
        return {};
    return m_rows.at(row).at(field).toString();
}

int RuleRows::integer(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_columns.size())
        return 0;
    return m_rows.at(row).at(field).toInt();
}

double RuleRows::number(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_columns.size())
        return 0.0;
    return m_rows.at(row).at(field).toDouble();
}

QVector<int> RuleRows::rowsWith(int field, const QString& value) const
{
    // Returns before the cache is touched, so the shared empty table of rows() stays unchanged.
    if (m_rows.isEmpty())
        return {};
    // All fields not taken share the key -1, so their common index is built once.
    if (field < 0 || field >= m_columns.size())
        field = -1;
    auto byText = m_rowsByText.constFind(field);
    if (byText == m_rowsByText.cend()) {
        QHash<QString, QVector<int>> rows;
        for (int i = 0; i < count(); ++i)
            rows[text(i, field)].append(i);
        byText = m_rowsByText.insert(field, std::move(rows));
    }
    return byText->value(value);
}

platform::Status RuleTables::load(core::App& app, const RuleTableDef& def)
{
    RuleRows& target = m_tables[def.name];
    target.m_rows.clear();
    target.m_columns.clear();
    target.m_rowsByText.clear();
    // The columns are set before anything can fail, so fieldIndex works on a table left empty too.
    for (const RuleField& f : def.fields)
        target.m_columns.append(f.column);

    platform::db::Database* db = app.db.KeyTablesDb.get();
    const platform::db::BoundStatement selection = def.select ? def.select(app) : platform::db::BoundStatement{};
    // Tested before the connection: a school with nothing to read succeeds even when the key
    // tables are closed.
    if (selection.statement.isEmpty())
        return {};
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQTABS.MDB ist nicht geöffnet.")};
    auto rs = db->openRecordset(selection.statement, selection.params);
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    QVector<int> indexes;
    for (const RuleField& f : def.fields)
        indexes.append(r.fieldIndex(f.column));
    const int blankIndex = def.emptyRowWhenNull.isEmpty() ? -1 : r.fieldIndex(def.emptyRowWhenNull);
    while (!r.eof()) {
        QVector<QVariant> row(def.fields.size());
        const bool blank = blankIndex >= 0 && platform::db::isNull(r.value(blankIndex));
        for (int i = 0; i < def.fields.size(); ++i) {
            const RuleField& f = def.fields.at(i);
            row[i] = !blank && indexes.at(i) >= 0 ? fieldValue(r.value(indexes.at(i)), f) : emptyValue(f.type);
        }
        target.m_rows.append(std::move(row));
        if (platform::Status moved = r.moveNext(); !moved.ok()) {
            target.m_rows.clear();
            return moved;
        }
    }
    return {};
}

platform::Status RuleTables::loadWhenEmpty(core::App& app, const RuleTableDef& def)
{
    if (count(def.name) == 0)
        return load(app, def);
    return {};
}

void RuleTables::release(const QString& name)
{
    m_tables.remove(name);
}

// The reference points into m_tables; fetch it again after a load or release, which can move or
// remove the entry.
const RuleRows& RuleTables::rows(const QString& name) const
{
    static const RuleRows empty;
    const auto it = m_tables.constFind(name);
    return it == m_tables.cend() ? empty : *it;
}

}  // namespace plausi
