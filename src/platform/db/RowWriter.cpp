#include "platform/db/RowWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/JetErrors.h"
#include "platform/db/PlainUtf8.h"
#include "platform/db/RowStatements.h"
#include "platform/db/StoredValue.h"
#include "platform/db/WriteWatch.h"

#include <QByteArray>
#include <QHash>
#include <QVector>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace platform::db {

// A table's fields as the writers of its rows need them, found once per
// table and kept by the connection until the schema changes: a reading
// opens a writer for each table of each school's file.
struct WrittenTable {
    QString table;  // as a statement names it
    QByteArray storedName;  // as the file stores it, for a watch of the writes
    QVector<FieldFormat> fields;
    QVector<QString> quotedNames;
    QHash<QString, int> byUpperName;
    QHash<QString, int> byName;  // as stored, found without folding
    // Found as the writers ask for them: names in another case (or absent,
    // as -1), the statements of the sets of fields written.
    mutable QHash<QString, int> askedNames;
    // A reading's readers name a table's fields by their layouts' texts,
    // each its own: more names than a recordset's few.
    mutable FieldsByPlaceOf<512> byPlace;
    mutable QHash<QByteArray, QString> insertSql;
    mutable QHash<QByteArray, QString> updateSql;
    mutable QHash<int, QString> rowWithSql;
};

namespace {

// A text as UTF-8 in a buffer kept from text to text, as toUtf8() encodes
// it; the number of bytes. A text with surrogates is left to toUtf8().
int EncodeUtf8(const QString& text, std::string& buffer)
{
    if (const int length = encodePlainUtf8(text, buffer); length >= 0)
        return length;
    const QByteArray utf8 = text.toUtf8();
    buffer.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return static_cast<int>(utf8.size());
}

}  // namespace

struct RowWriter::Impl {
    std::shared_ptr<Connection> conn;
    std::shared_ptr<const WrittenTable> shape;
    // The shape's parts, as every row uses them.
    const QString& table() const { return shape->table; }
    const QVector<FieldFormat>& fields() const { return shape->fields; }

    // The row being written: a value for each field as it is stored, which
    // fields are set, and the stored row load() read (empty for a new row).
    QVector<QVariant> values;
    QByteArray written;
    int writtenCount = 0;
    QVector<QVariant> loaded;
    std::optional<qint64> loadedKey;

    // Each text field's value as UTF-8, bound in place: a row's texts are
    // encoded into buffers the writer keeps from row to row, so binding a
    // text neither allocates nor lets the statement copy it. A buffer is
    // written again only while its parameter is bound anew, and outlives
    // the statements below, which are handed back (their values let go of)
    // before it goes.
    std::vector<std::string> utf8;

    // The statements of the last new and the last changed row, used again
    // while the next row sets the same fields.
    struct Held {
        QByteArray mask;
        Statement statement;
        QString sql;
    };
    Held heldInsert;
    Held heldUpdate;
    Statement readStatement;

    void forget()
    {
        loadedKey.reset();
        if (writtenCount == 0)
            return;
        written.fill('0');
        writtenCount = 0;
    }

    // The quoted columns of the fields set, in the order of the fields.
    QStringList writtenColumns() const
    {
        QStringList columns;
        for (int i = 0; i < fields().size(); ++i)
            if (written.at(i) == '1')
                columns.append(shape->quotedNames.at(i));
        return columns;
    }

    // The held statement for the fields set; sqlOf puts it together when
    // the fields are others than last time.
    Result<sqlite3_stmt*> statementFor(Held& held, QHash<QByteArray, QString>& known,
                                       const std::function<QString()>& sqlOf)
    {
        if (held.mask != written || !held.statement.isCurrent()) {
            held.statement = Statement();
            QString& sql = known[written];
            if (sql.isEmpty())
                sql = sqlOf();
            held.sql = sql;
            auto st = conn->prepareNative(held.sql);
            if (!st.ok())
                return st.error();
            held.statement = std::move(st).value();
            held.mask = written;
        }
        return held.statement.get();
    }

    // Binds the values of the fields set from parameter 1 on; the number of
    // values bound.
    Result<int> bindWritten(sqlite3_stmt* stmt)
    {
        int n = 0;
        for (int i = 0; i < fields().size(); ++i) {
            if (written.at(i) != '1')
                continue;
            ++n;
            const QVariant& value = values.at(i);
            // Texts and numbers are Null only by the variant's own mark.
            const int type = value.data_ptr().is_null ? QMetaType::UnknownType : value.typeId();
            if (type == QMetaType::QString) {
                const QString& text = *static_cast<const QString*>(value.constData());
                std::string& buffer = utf8[static_cast<std::size_t>(i)];
                const int length = EncodeUtf8(text, buffer);
                const int rc = sqlite3_bind_text(stmt, n, buffer.data(), length, SQLITE_STATIC);
                if (rc != SQLITE_OK && rc != SQLITE_RANGE)
                    return conn->lastError(rc);
                continue;
            }
            // Numbers as the fields store them (whole numbers, Yes/No as a
            // number, fractions) go straight to the statement.
            if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double) {
                const int rc = type == QMetaType::LongLong
                                   ? sqlite3_bind_int64(stmt, n, *static_cast<const qlonglong*>(value.constData()))
                               : type == QMetaType::Int
                                   ? sqlite3_bind_int64(stmt, n, *static_cast<const int*>(value.constData()))
                                   : sqlite3_bind_double(stmt, n, *static_cast<const double*>(value.constData()));
                if (rc != SQLITE_OK && rc != SQLITE_RANGE)
                    return conn->lastError(rc);
                continue;
            }
            if (Status s = conn->bindValue(stmt, n, value); !s.ok())
                return s.error();
        }
        return n;
    }

    // Steps a statement bound by bindWritten(). The texts it bound in place
    // stay bound while the writer holds the statement: the next row of the
    // same fields binds every parameter anew before its step, and the
    // connection lets go of a statement's values when the writer hands it
    // back, before anyone else may use it. A failed step lets go of them at
    // once.
    Status run(sqlite3_stmt* stmt, const QString& sql)
    {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            const Error e = conn->lastError(rc, sql);
            release(stmt);
            return e;
        }
        sqlite3_reset(stmt);
        conn->noteWrite();
        return {};
    }

    static void release(sqlite3_stmt* stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    // The fields set bound to the statement of a write, then forgotten
    // whatever happens; a statement not fully bound is let go of as run()
    // lets go of it. The number of values bound.
    Result<int> bindFieldsSet(const Result<sqlite3_stmt*>& st)
    {
        if (!st.ok()) {
            forget();
            return st.error();
        }
        const auto bound = bindWritten(st.value());
        forget();
        if (!bound.ok())
            release(st.value());
        return bound;
    }
};

RowWriter::RowWriter(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

RowWriter::~RowWriter() = default;

Result<std::unique_ptr<RowWriter>> RowWriter::open(Database& db, const QString& table)
{
    auto impl = std::make_unique<Impl>();
    impl->conn = WriteHistory::sharedConnectionOf(db);
    Connection& c = *impl->conn;
    if (!c.isOpen())
        return errors::make(errors::ObjectInvalid);
    c.refreshFromFile();  // answers only whether the definitions had changed
    // Kept by the name as asked: a table opened again is not looked up.
    impl->shape = c.writtenTable(table);
    if (!impl->shape) {
        const auto found = c.table(table);
        if (!found || found->view)
            return errors::make(errors::TableNotFound, table);
        auto shape = std::make_shared<WrittenTable>();
        shape->table = found->sqlRef;
        shape->storedName = found->name.toUtf8();
        for (const ColumnInfo& column : c.columnInfo(*found)->columns) {
            FieldFormat f;
            f.name = column.name;
            f.typeValue = column.type;
            f.typed = true;
            f.size = column.size;
            shape->byUpperName.insert(column.name.toUpper(), static_cast<int>(shape->fields.size()));
            shape->byName.insert(column.name, static_cast<int>(shape->fields.size()));
            shape->fields.append(f);
            shape->quotedNames.append(quoteIdentifier(column.name));
        }
        c.keepWrittenTable(table, shape);
        impl->shape = std::move(shape);
    }
    impl->values.resize(impl->fields().size());
    impl->utf8.resize(static_cast<std::size_t>(impl->fields().size()));
    impl->written.fill('0', impl->fields().size());
    return std::unique_ptr<RowWriter>(new RowWriter(std::move(impl)));
}

int RowWriter::fieldCount() const
{
    return static_cast<int>(d->fields().size());
}

QString RowWriter::fieldName(int index) const
{
    return d->fields().value(index).name;
}

FieldType RowWriter::fieldType(int index) const
{
    return d->fields().value(index).typeValue;
}

int RowWriter::fieldIndex(const QString& name) const
{
    const WrittenTable& t = *d->shape;
    if (const std::optional<int> placed = t.byPlace.find(name))
        return *placed;
    const int index = [&] {
        if (const auto exact = t.byName.constFind(name); exact != t.byName.cend())
            return *exact;
        if (const auto asked = t.askedNames.constFind(name); asked != t.askedNames.cend())
            return *asked;
        const int found = t.byUpperName.value(name.toUpper(), -1);
        t.askedNames.insert(name, found);
        return found;
    }();
    t.byPlace.remember(name, index);
    return index;
}

Status RowWriter::setValue(int index, const QVariant& value)
{
    if (index < 0 || index >= d->fields().size())
        return errors::make(errors::ItemNotFound, QString::number(index));
    if (Status s = putStoredValue(d->fields().at(index), value, d->values[index]); !s.ok())
        return s;
    if (d->loadedKey)
        d->loaded[index] = typedValue(d->fields().at(index), d->values.at(index));
    if (d->written.at(index) != '1') {
        d->written[index] = '1';
        ++d->writtenCount;
    }
    return {};
}

Status RowWriter::setValue(const QString& name, const QVariant& value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        return errors::make(errors::ItemNotFound, name);
    return setValue(index, value);
}

void RowWriter::clear()
{
    d->forget();
}

QVariant RowWriter::value(int index) const
{
    if (index < 0 || index >= d->fields().size())
        return {};
    if (d->loadedKey)
        return d->loaded.at(index);
    return d->written.at(index) == '1' ? typedValue(d->fields().at(index), d->values.at(index)) : QVariant();
}

Result<qint64> RowWriter::insert()
{
    Connection& c = *d->conn;
    d->loadedKey.reset();
    if (!c.isOpen()) {
        d->forget();
        return errors::make(errors::ObjectInvalid);
    }
    auto st = d->statementFor(d->heldInsert, d->shape->insertSql,
                              [&] { return InsertRowStatement(d->table(), d->writtenColumns()); });
    // A watch of the writes learns the row's key from the values bound
    // rather than reading the new row back.
    const bool watched = c.activeWriteWatch() != nullptr;
    if (watched && st.ok())
        KeyedWriteWatch::rowComing(c, d->shape->storedName, d->values, d->written);
    if (const auto bound = d->bindFieldsSet(st); !bound.ok()) {
        if (watched)
            KeyedWriteWatch::rowDone(c);
        return bound.error();
    }
    const Status ran = d->run(st.value(), d->heldInsert.sql);
    if (watched)
        KeyedWriteWatch::rowDone(c);
    if (!ran.ok())
        return ran.error();
    return static_cast<qint64>(sqlite3_last_insert_rowid(c.handle()));
}

Result<bool> RowWriter::hasRowWith(int index, const QVariant& value)
{
    if (index < 0 || index >= d->fields().size())
        return errors::make(errors::ItemNotFound, QString::number(index));
    Connection& c = *d->conn;
    if (!c.isOpen())
        return errors::make(errors::ObjectInvalid);
    QString& sql = d->shape->rowWithSql[index];
    if (sql.isEmpty())
        sql = u"SELECT 1 FROM " + d->table() + u" WHERE " + d->shape->quotedNames.at(index) + u" = ?1 LIMIT 1";
    auto st = c.prepareNative(sql);
    if (!st.ok())
        return st.error();
    if (Status s = c.bindValue(st.value().get(), 1, value); !s.ok())
        return s.error();
    const int rc = sqlite3_step(st.value().get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return c.lastError(rc);
    return rc == SQLITE_ROW;
}

Status RowWriter::load(qint64 key)
{
    d->forget();
    Connection& c = *d->conn;
    if (!c.isOpen())
        return errors::make(errors::ObjectInvalid);
    if (!d->readStatement.isCurrent() || !d->readStatement.get()) {
        d->readStatement = Statement();
        auto st = c.prepareNative(u"SELECT * FROM " + d->table() + u" WHERE rowid = ?1");
        if (!st.ok())
            return st.error();
        d->readStatement = std::move(st).value();
    }
    sqlite3_stmt* stmt = d->readStatement.get();
    if (Status s = c.bindValue(stmt, 1, key); !s.ok())
        return s;
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        const Error e = rc == SQLITE_DONE ? errors::make(errors::NoCurrentRecord) : c.lastError(rc);
        sqlite3_reset(stmt);
        return e;
    }
    d->loaded.resize(d->fields().size());
    for (int i = 0; i < d->fields().size(); ++i)
        d->loaded[i] = readColumn(stmt, i, d->fields().at(i).typeValue);
    sqlite3_reset(stmt);
    d->loadedKey = key;
    return {};
}

Status RowWriter::update()
{
    if (!d->loadedKey)
        return errors::make(errors::RecordUpdateWithoutEdit);
    const qint64 key = *d->loadedKey;
    if (d->writtenCount == 0) {
        d->forget();
        return {};
    }
    if (!d->conn->isOpen()) {
        d->forget();
        return errors::make(errors::ObjectInvalid);
    }
    auto st = d->statementFor(d->heldUpdate, d->shape->updateSql,
                              [&] { return UpdateRowStatement(d->table(), d->writtenColumns()); });
    const auto bound = d->bindFieldsSet(st);
    if (!bound.ok())
        return bound.error();
    if (Status s = d->conn->bindValue(st.value(), bound.value() + 1, key); !s.ok()) {
        Impl::release(st.value());
        return s;
    }
    return d->run(st.value(), d->heldUpdate.sql);
}

}  // namespace platform::db
