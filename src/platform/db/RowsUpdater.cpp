#include "platform/db/RowsUpdater.h"

#include "platform/db/Connection.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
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
    WrittenFields target;
    int fields = 0;
    Statement group;
    QString groupSql;
    std::vector<qint64> keys;  // named and not yet written
    QVariantList stored;       // the values set last, as the fields store them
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
        if (Status s = conn->stepWrite(stmt, groupSql); !s.ok())
            return s;
        // The count of the statement just ended; its reset leaves it.
        changed += sqlite3_changes(conn->handle());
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
    auto found = c.writtenFields(table, QStringList(fields) << keyField << scopeField);
    if (!found.ok())
        return found.error();
    if (fields.isEmpty())
        return errors::make(errors::ItemNotFound, table);
    impl->target = std::move(found).value();
    const WrittenFields& written = impl->target;
    impl->fields = static_cast<int>(fields.size());
    QStringList assignments;
    QStringList differences;
    for (int f = 0; f < impl->fields; ++f) {
        const QString parameter = u'?' + QString::number(f + 1);
        const QString column = quoteIdentifier(written.names.at(f));
        // A Date field stores its value in the stored date form, as a
        // statement's write does; the engine converts the value once for
        // the statement, not once per row.
        const QString value = written.types.at(f) == FieldType::Date ? u"JETDATE(" + parameter + u')' : parameter;
        assignments.append(column + u" = " + value);
        // Byte for byte: a text that differs in case or trailing blanks
        // alone is written too.
        differences.append(column + u" IS NOT " + value + u" COLLATE BINARY");
    }
    const QString key = quoteIdentifier(written.names.at(impl->fields));
    const QString scopeColumn = quoteIdentifier(written.names.at(impl->fields + 1));
    const bool scopeIsText = written.types.at(impl->fields + 1) == FieldType::Text;
    QString keys;
    for (int i = 0; i < kKeysPerGroup; ++i)
        keys += (i == 0 ? u"?" : u", ?") + QString::number(impl->firstKeyParameter() + i);
    const int scopeParameter = impl->firstKeyParameter() + kKeysPerGroup;
    // The scope is compared as the field holds it (case ignored for a
    // text), but by "+", which keeps the engine from searching the scope's
    // index for each key instead of going to the key's row.
    impl->groupSql = u"UPDATE " + written.table + u" SET " + assignments.join(u", ") + u" WHERE " + key + u" IN ("
                     + keys + u") AND +" + scopeColumn + u" = ?" + QString::number(scopeParameter)
                     + (scopeIsText ? u" COLLATE " + QLatin1String(kTextCollation) : QString())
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
    // A number or a date as the field stores it, refused as a recordset's
    // field refuses it; a text measured against its field.
    d->stored.resize(d->fields);
    for (int f = 0; f < d->fields; ++f) {
        const QVariant& value = values.at(f);
        QVariant& stored = d->stored[f];
        if (isNull(value)) {
            stored = QVariant();
        } else if (convertedOnWrite(d->target.types.at(f))) {
            if (Status converted = putStoredValue(d->target.formats.at(f), value, stored); !converted.ok())
                return converted;
        } else {
            if (Status fits = d->target.fits(f, value.toString().size()); !fits.ok())
                return fits;
            stored = value;
        }
    }
    if (Status written = d->write(); !written.ok())
        return written;
    for (int f = 0; f < d->fields; ++f)
        if (Status bound = d->conn->bindValue(d->group.get(), f + 1, d->stored.at(f)); !bound.ok())
            return bound;
    d->valuesSet = true;
    return {};
}

Status RowsUpdater::addRow(qint64 key)
{
    if (!d->valuesSet)
        return errors::make(errors::TooFewParameters, d->target.names.first(d->fields).join(u", "));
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
