#include "platform/db/RowsUpdater.h"

#include "platform/db/Connection.h"
#include "platform/db/JetErrors.h"
#include "platform/db/WriteWatch.h"

#include <vector>

#include <sqlite3.h>

namespace platform::db {

namespace {

// Keys of a group: one step of the engine writes their rows, where a step
// per row cost more than rewriting the row itself. The places a shorter
// group leaves are Null, which finds no row.
constexpr int kKeysPerGroup = 64;

}  // namespace

struct RowsUpdater::Impl {
    std::shared_ptr<Connection> conn;
    QStringList names;
    QVector<int> textSizes;  // a Text field's size; 0 where nothing is measured
    int fields = 0;
    Statement group;
    QString groupSql;
    std::vector<qint64> keys;  // named and not yet written
    bool valuesSet = false;
    int changed = 0;

    int firstKeyParameter() const { return fields + 1; }

    Status write()
    {
        if (keys.empty())
            return {};
        sqlite3_stmt* stmt = group.get();
        for (int i = 0; i < kKeysPerGroup; ++i) {
            const int parameter = firstKeyParameter() + i;
            const int rc = i < static_cast<int>(keys.size()) ? sqlite3_bind_int64(stmt, parameter, keys[i])
                                                             : sqlite3_bind_null(stmt, parameter);
            if (rc != SQLITE_OK)
                return conn->lastError(rc);
        }
        keys.clear();
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            const Error e = conn->lastError(rc, groupSql);
            sqlite3_reset(stmt);
            return e;
        }
        changed += sqlite3_changes(conn->handle());
        sqlite3_reset(stmt);
        conn->noteWrite();
        return {};
    }
};

RowsUpdater::RowsUpdater(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

RowsUpdater::~RowsUpdater() = default;

Result<std::unique_ptr<RowsUpdater>> RowsUpdater::open(Database& db, const QString& table, const QStringList& fields,
                                                       const QString& keyField, const QString& scopeField,
                                                       const QVariant& scope)
{
    auto impl = std::make_unique<Impl>();
    impl->conn = WriteHistory::sharedConnectionOf(db);
    Connection& c = *impl->conn;
    auto found = c.writableTable(table);
    if (!found.ok())
        return found.error();
    const auto& [tableRef, columns] = found.value();
    if (fields.isEmpty())
        return errors::make(errors::ItemNotFound, table);
    const auto columnOf = [columns](const QString& name) { return columns->named(name); };
    QStringList assignments;
    QStringList differences;
    for (const QString& name : fields) {
        const ColumnInfo* column = columnOf(name);
        if (!column)
            return errors::make(errors::ItemNotFound, name);
        const QString parameter = u'?' + QString::number(assignments.size() + 1);
        impl->names.append(column->name);
        impl->textSizes.append(column->type == FieldType::Text && column->size > 0 ? column->size : 0);
        // A Date field stores its value in the stored date form, as a
        // statement's write does; the engine converts the value once for
        // the statement, not once per row.
        const QString value = column->type == FieldType::Date ? u"JETDATE(" + parameter + u')' : parameter;
        assignments.append(quoteIdentifier(column->name) + u" = " + value);
        // Byte for byte: a text that differs in case or trailing blanks
        // alone is written too.
        differences.append(quoteIdentifier(column->name) + u" IS NOT " + value + u" COLLATE BINARY");
    }
    impl->fields = static_cast<int>(fields.size());
    const ColumnInfo* key = columnOf(keyField);
    if (!key)
        return errors::make(errors::ItemNotFound, keyField);
    const ColumnInfo* scopeColumn = columnOf(scopeField);
    if (!scopeColumn)
        return errors::make(errors::ItemNotFound, scopeField);
    QString keys;
    for (int i = 0; i < kKeysPerGroup; ++i)
        keys += (i == 0 ? u"?" : u", ?") + QString::number(impl->firstKeyParameter() + i);
    const int scopeParameter = impl->firstKeyParameter() + kKeysPerGroup;
    // The scope is compared as the field holds it (case ignored for a
    // text), but by "+", which keeps the engine from searching the scope's
    // index for each key instead of going to the key's row.
    impl->groupSql = u"UPDATE " + tableRef.sqlRef + u" SET " + assignments.join(u", ") + u" WHERE "
                     + quoteIdentifier(key->name) + u" IN (" + keys + u") AND +" + quoteIdentifier(scopeColumn->name)
                     + u" = ?" + QString::number(scopeParameter)
                     + (scopeColumn->type == FieldType::Text ? u" COLLATE " + QLatin1String(kTextCollation)
                                                             : QString())
                     + u" AND (" + differences.join(u" OR ") + u')';
    auto prepared = c.prepareNative(impl->groupSql);
    if (!prepared.ok())
        return prepared.error();
    impl->group = std::move(prepared).value();
    if (Status bound = c.bindValue(impl->group.get(), scopeParameter, scope); !bound.ok())
        return bound.error();
    return std::unique_ptr<RowsUpdater>(new RowsUpdater(std::move(impl)));
}

Status RowsUpdater::setValues(const QVariantList& values)
{
    if (values.size() != d->fields)
        return errors::make(errors::TooFewParameters, QString::number(values.size()));
    for (int f = 0; f < d->fields; ++f) {
        const int size = d->textSizes.at(f);
        if (size > 0 && !values.at(f).isNull() && values.at(f).toString().size() > size)
            return errors::make(errors::FieldTooSmall, u"(" + d->names.at(f) + u")");
    }
    if (Status written = d->write(); !written.ok())
        return written;
    for (int f = 0; f < d->fields; ++f)
        if (Status bound = d->conn->bindValue(d->group.get(), f + 1, values.at(f)); !bound.ok())
            return bound;
    d->valuesSet = true;
    return {};
}

Status RowsUpdater::addRow(qint64 key)
{
    if (!d->valuesSet)
        return errors::make(errors::TooFewParameters, d->names.join(u", "));
    d->keys.push_back(key);
    if (static_cast<int>(d->keys.size()) < kKeysPerGroup)
        return {};
    return d->write();
}

Result<int> RowsUpdater::finish()
{
    if (Status written = d->write(); !written.ok())
        return written.error();
    return d->changed;
}

}  // namespace platform::db
