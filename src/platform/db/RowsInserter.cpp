#include "platform/db/RowsInserter.h"

#include "platform/db/Connection.h"
#include "platform/db/JetErrors.h"
#include "platform/db/PlainUtf8.h"
#include "platform/db/StoredValue.h"
#include "platform/db/WriteWatch.h"

#include <QByteArray>

#include <algorithm>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace platform::db {

namespace {

// Rows of a group: one step of the engine writes them all, where a step per
// row cost more than the rows themselves (its cursors opened again and the
// index searched from its top for each row).
constexpr int kRowsPerGroup = 64;

// "INSERT INTO t (a, b) VALUES (?1, ?2), (?3, ?4) ..." for rows rows.
QString InsertSql(const QString& table, const QStringList& quotedColumns, int rows)
{
    const qsizetype fields = quotedColumns.size();
    QString sql = u"INSERT INTO " + table + u" (" + quotedColumns.join(u", ") + u") VALUES ";
    for (int r = 0; r < rows; ++r) {
        sql += r == 0 ? u"(" : u", (";
        for (qsizetype f = 0; f < fields; ++f)
            sql += (f == 0 ? u"?" : u", ?") + QString::number(r * fields + f + 1);
        sql += u')';
    }
    return sql;
}

}  // namespace

struct RowsInserter::Impl {
    std::shared_ptr<Connection> conn;
    WrittenFields target;
    QStringList quotedColumns;
    int fields = 0;
    int perGroup = 1;

    // A value of a row of the group: a text encoded into a buffer of its
    // own, bound in place, and kept (its data with it) so that the next row
    // giving the same text is seen at once; or a number, whole (number) or
    // not (real: a text given to a Double field).
    struct Slot {
        std::string utf8;
        int length = 0;
        QString text;
        qint64 number = 0;
        double real = 0;
        bool isText = false;
        bool isReal = false;
        bool bound = false;  // the group's statement holds the value
        bool set = false;    // given for the row being put together
    };
    std::vector<Slot> places;  // perGroup * fields
    Statement group;          // the statement of a full group (of one row at least)
    QString groupSql;
    int pending = 0;  // rows added to the group and not yet written
    int written = 0;

    Slot& slotOf(int field) { return places[static_cast<std::size_t>(pending * fields + field)]; }

    Status bindSlot(sqlite3_stmt* stmt, int parameter, const Slot& slot)
    {
        const int rc = slot.isText   ? sqlite3_bind_text(stmt, parameter, slot.utf8.data(), slot.length, SQLITE_STATIC)
                       : slot.isReal ? sqlite3_bind_double(stmt, parameter, slot.real)
                                     : sqlite3_bind_int64(stmt, parameter, slot.number);
        if (rc != SQLITE_OK)
            return conn->lastError(rc);
        return {};
    }

    Status step(sqlite3_stmt* stmt, const QString& sql, int rows)
    {
        if (Status s = conn->stepWrite(stmt, sql); !s.ok())
            return s;
        written += rows;
        return {};
    }
};

RowsInserter::RowsInserter(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

RowsInserter::~RowsInserter()
{
    // The group's statement goes back to the connection without the
    // buffers it was bound to.
    if (d->group.get())
        sqlite3_clear_bindings(d->group.get());
}

Result<std::unique_ptr<RowsInserter>> RowsInserter::open(Database& db, const QString& table, const QStringList& fields)
{
    auto impl = std::make_unique<Impl>();
    impl->conn = WriteHistory::sharedConnectionOf(db);
    Connection& c = *impl->conn;
    auto found = c.writtenFields(table, fields);
    if (!found.ok())
        return found.error();
    impl->target = std::move(found).value();
    for (const QString& name : std::as_const(impl->target.names))
        impl->quotedColumns.append(quoteIdentifier(name));
    impl->fields = static_cast<int>(fields.size());
    const int variables = sqlite3_limit(c.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    impl->perGroup = std::max(1, std::min(kRowsPerGroup, variables / impl->fields));
    impl->groupSql = InsertSql(impl->target.table, impl->quotedColumns, impl->perGroup);
    auto prepared = c.prepareNative(impl->groupSql);
    if (!prepared.ok())
        return prepared.error();
    impl->group = std::move(prepared).value();
    impl->places.resize(static_cast<std::size_t>(impl->perGroup * impl->fields));
    return std::unique_ptr<RowsInserter>(new RowsInserter(std::move(impl)));
}

Status RowsInserter::setText(int field, const QString& text)
{
    if (field < 0 || field >= d->fields)
        return errors::make(errors::ItemNotFound, QString::number(field));
    if (convertedOnWrite(d->target.types.at(field)))
        return setStored(field, QVariant(text));
    if (Status fits = d->target.fits(field, text.size()); !fits.ok())
        return fits;
    return setTextAsIs(field, text);
}

Status RowsInserter::setStored(int field, const QVariant& value)
{
    // A number, a date or a Yes/No field stores the value as a recordset's
    // field does, and refuses what it refuses.
    auto stored = storedValue(d->target.formats.at(field), value);
    if (!stored.ok())
        return stored.error();
    const QVariant& v = stored.value();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return setNumberAsIs(field, v.toLongLong());
    case QMetaType::Double: {
        Impl::Slot& slot = d->slotOf(field);
        slot.set = true;
        slot.isText = false;
        slot.isReal = true;
        slot.text = QString();
        slot.real = v.toDouble();
        const Status bound = d->bindSlot(d->group.get(), d->pending * d->fields + field + 1, slot);
        slot.bound = bound.ok();
        return bound;
    }
    default: return setTextAsIs(field, v.toString());
    }
}

Status RowsInserter::setTextAsIs(int field, const QString& text)
{
    Impl::Slot& slot = d->slotOf(field);
    slot.set = true;
    // The same text as this place of the group held last time (the school,
    // the date of a run's rows) is still bound.
    // The text is kept with the place, so its data cannot give way to
    // another text at the same address meanwhile.
    if (slot.bound && slot.isText && slot.text.size() == text.size() && slot.text.constData() == text.constData())
        return {};
    slot.isText = true;
    slot.isReal = false;
    slot.text = text;
    slot.length = encodePlainUtf8(text, slot.utf8);
    if (slot.length < 0) {
        const QByteArray utf8 = text.toUtf8();
        slot.utf8.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        slot.length = static_cast<int>(utf8.size());
    }
    const Status bound = d->bindSlot(d->group.get(), d->pending * d->fields + field + 1, slot);
    slot.bound = bound.ok();
    return bound;
}

Status RowsInserter::setNumber(int field, qint64 number)
{
    if (field < 0 || field >= d->fields)
        return errors::make(errors::ItemNotFound, QString::number(field));
    const FieldType type = d->target.types.at(field);
    if (type == FieldType::Byte || type == FieldType::Integer || type == FieldType::Long) {
        // In the type's range, or refused (3349).
        if (auto fits = storedValue(d->target.formats.at(field), QVariant(number)); !fits.ok())
            return fits.error();
    } else if (convertedOnWrite(type)) {
        return setStored(field, QVariant(number));
    } else if (d->target.textSizes.at(field) > 0) {
        // Measured in the text the Text field stores it as.
        qsizetype digits = number < 0 ? 2 : 1;
        for (quint64 rest = number < 0 ? 0 - static_cast<quint64>(number) : static_cast<quint64>(number); rest >= 10;
             rest /= 10)
            ++digits;
        if (Status fits = d->target.fits(field, digits); !fits.ok())
            return fits;
    }
    return setNumberAsIs(field, number);
}

Status RowsInserter::setNumberAsIs(int field, qint64 number)
{
    Impl::Slot& slot = d->slotOf(field);
    slot.set = true;
    if (slot.bound && !slot.isText && !slot.isReal && slot.number == number)
        return {};
    slot.isText = false;
    slot.isReal = false;
    slot.text = QString();
    slot.number = number;
    const Status bound = d->bindSlot(d->group.get(), d->pending * d->fields + field + 1, slot);
    slot.bound = bound.ok();
    return bound;
}

Status RowsInserter::addRow()
{
    for (int f = 0; f < d->fields; ++f) {
        Impl::Slot& slot = d->slotOf(f);
        if (!slot.set)
            return errors::make(errors::TooFewParameters, d->target.names.at(f));
    }
    for (int f = 0; f < d->fields; ++f)
        d->slotOf(f).set = false;
    if (++d->pending < d->perGroup)
        return {};
    d->pending = 0;
    return d->step(d->group.get(), d->groupSql, d->perGroup);
}

Result<int> RowsInserter::finish()
{
    if (d->pending > 0) {
        // The rows of a group not filled go in one by one.
        const QString sql = InsertSql(d->target.table, d->quotedColumns, 1);
        auto prepared = d->conn->prepareNative(sql);
        if (!prepared.ok())
            return prepared.error();
        sqlite3_stmt* one = prepared.value().get();
        const int rows = d->pending;
        d->pending = 0;
        for (int r = 0; r < rows; ++r) {
            for (int f = 0; f < d->fields; ++f)
                if (Status s = d->bindSlot(one, f + 1, d->places[static_cast<std::size_t>(r * d->fields + f)]); !s.ok())
                    return s.error();
            if (Status s = d->step(one, sql, 1); !s.ok()) {
                sqlite3_clear_bindings(one);
                return s.error();
            }
        }
        sqlite3_clear_bindings(one);
    }
    return d->written;
}

}  // namespace platform::db
