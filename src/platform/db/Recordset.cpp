#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/DeclaredType.h"
#include "platform/db/Faults.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/RowStatements.h"
#include "platform/db/StoredValue.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <vector>

namespace platform::db {

// A field of a recordset's statement. Named outside the file's anonymous
// namespace because the connection keeps the fields of a statement
// (`RecordsetShape`) for the recordsets opened on it later.
struct FieldMeta : FieldFormat {
    std::optional<FieldType> type() const { return typed ? std::optional<FieldType>(typeValue) : std::nullopt; }
    void setType(FieldType t)
    {
        typeValue = t;
        typed = true;
    }
    QString baseColumn;             // the table field a write goes to; empty: not writable
    bool rowKey = false;
    QString defaultSql;
    // A default that is a plain literal gives the same value every time: it
    // is read once with the field list, not for every new row.
    bool constantDefault = false;
    QVariant defaultValue;
};

namespace {

Q_LOGGING_CATEGORY(lcRecordset, "kvq.db.recordset")

// A default expression that is a number or a quoted text, with no call in it.
bool isLiteralDefault(const QString& sql)
{
    if (sql.isEmpty() || sql.contains(u'('))
        return false;
    const QChar first = sql.front();
    return first.isDigit() || first == u'-' || first == u'+' || first == u'.' || first == u'\'';
}

}  // namespace

// The fields of a recordset's statement, kept by its connection.
struct RecordsetShape {
    QVector<FieldMeta> fields;
    QHash<QString, int> byName;       // upper-cased name -> index
    QHash<QString, int> byExactName;  // name -> index
};

struct Recordset::Impl {
    std::shared_ptr<Connection> conn;
    QString statement;
    QVariantList params;
    Translation tr;
    QVector<FieldMeta> fields;
    QHash<QString, int> byName;

    bool updatable = false;
    bool readOnly = false;  // a snapshot even of a statement that could edit its rows
    QVector<qint64> keys;
    QVector<bool> deleted;
    int deletedCount = 0;
    // The snapshot of a read-only recordset: its rows' values one after the
    // other in one block, fields.size() values a row, read where they lie (a
    // block per row cost an allocation per row, the larger part of reading
    // a table). `current` serves the updatable ones alone.
    QVector<QVariant> rows;
    int rowCount = 0;
    // A forward-only snapshot holds its current row alone, read as it
    // moves: the statement stays on that row until the next move, rowCount
    // counts the rows reached so far, and `rows` keeps the values of the
    // current row that were asked for, each read from the statement the
    // first time (`readColumns`). A large table walked once then needs the
    // memory of one row, and a walk that reads a part of the columns (a
    // record writer over "SELECT *") converts no others.
    bool forwardOnly = false;
    Statement openStatement;
    int forwardRow = 0;  // the position of the current row
    bool allRead = true;
    std::vector<char> readColumns;
    const QVariant& currentColumn(int index)
    {
        // The slots are the recordset's own (never shared): written in place.
        QVariant* slot = rows.data() + index;
        if (!readColumns[index]) {
            *slot = readColumn(openStatement.get(), index, fields.at(index).type());
            readColumns[index] = 1;
        }
        return *slot;
    }
    // Reads rows by key, a batch at a time. Borrowed from the connection's
    // statement cache while the recordset lives and handed back after, so
    // that opening the next recordset over the same table does not read the
    // long statement again.
    Statement rowStatement;
    sqlite3_stmt* rowStmt = nullptr;  // rowStatement's handle

    // Rows read ahead by key, valid until this connection writes.
    QHash<qint64, QVector<QVariant>> batch;
    quint64 batchWrite = 0;
    int direction = 1;
    QHash<QString, int> byExactName;
    QHash<QString, int> byAskedName;  // names asked in another case
    FieldsByPlace byPlace;            // names of fixed text, as asked row after row

    // The first row that value() could not read since it was last asked
    // for: a loop that reads with value() ends with it (ForEachRow).
    std::optional<Error> readFailure;
    void noteReadFailure(const Error& e)
    {
        if (!readFailure)
            readFailure = e;
    }

    int pos = -1;  // -1 before the first row, count() after the last
    QVector<QVariant> current;
    bool currentValid = false;
    quint64 currentWrite = 0;

    EditMode mode = EditMode::None;
    QVector<QVariant> buffer;
    QVector<bool> changed;
    std::optional<qint64> lastModified;
    // The write statements by the mask of the fields they write.
    QHash<QByteArray, QString> insertSql;
    QHash<QByteArray, QString> updateSql;
    // The statement of the last insert and of the last edit, kept while the
    // recordset lives: rows written one after the other with the same
    // fields use it again as it is.
    struct HeldWrite {
        QByteArray mask;
        Statement statement;
    };
    HeldWrite heldInsert;
    HeldWrite heldUpdate;
    // The held statement for a mask and its SQL, borrowed anew when it is
    // another or no longer valid.
    Result<sqlite3_stmt*> writeStatement(HeldWrite& held, const QByteArray& mask, const QString& sql)
    {
        if (held.mask != mask || !held.statement.isCurrent()) {
            held.statement = Statement();
            auto st = conn->prepareNative(sql);
            if (!st.ok())
                return st.error();
            held.statement = std::move(st).value();
            held.mask = mask;
        }
        return held.statement.get();
    }

    // Runs a bound write statement once and makes it ready for its next use.
    Status runWrite(sqlite3_stmt* stmt)
    {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            const Error e = conn->lastError(rc, statement);
            sqlite3_reset(stmt);
            return e;
        }
        sqlite3_reset(stmt);
        return {};
    }

    int count() const { return updatable ? static_cast<int>(keys.size()) : rowCount; }
    bool isDeleted(int i) const { return updatable && deleted.at(i); }

    Status load();
    bool opening = false;  // the first rows are read while the recordset opens
    Status readNextRow();
    Status fetchBatch(int from);
    // Notes a write of this recordset's own to one row (none for a new row):
    // the rows read ahead stay valid but that one, so walking a set and
    // writing each row reads each batch once instead of once per row. A write
    // by anything else still makes the recordset read again.
    void keepBatchAfterOwnWrite(std::optional<qint64> writtenKey);
    Status fetchCurrent();
    Status ensureCurrent();
    Status moveTo(int start, int step);
};

Status Recordset::Impl::load()
{
    if (!conn->isOpen())
        return errors::make(errors::ObjectInvalid);
    keys.clear();
    deleted.clear();
    deletedCount = 0;
    rows.clear();
    rowCount = 0;
    openStatement = Statement();
    forwardRow = 0;
    allRead = true;
    fields.clear();
    byName.clear();
    byExactName.clear();
    byAskedName.clear();
    byPlace.clear();
    insertSql.clear();
    updateSql.clear();
    heldInsert = HeldWrite();
    heldUpdate = HeldWrite();
    currentValid = false;
    rowStatement = Statement();
    rowStmt = nullptr;

    const Translation* lent = nullptr;
    auto st = conn->prepare(statement, params, &lent);
    if (!st.ok())
        return st.error();
    tr = *lent;
    if (tr.kind != Translation::Kind::Select)
        return errors::make(errors::InvalidOperation);
    updatable = tr.updatable && !readOnly;

    if (updatable) {
        // The row key of every row, in the statement's order; then one
        // statement that reads a row by its key.
        auto keyset = conn->prepareNative(tr.keysetSql);
        if (!keyset.ok())
            return keyset.error();
        sqlite3_stmt* ks = keyset.value().get();
        if (Status s = conn->bind(ks, params, 1); !s.ok())
            return s;
        if (Status s = conn->bind(ks, tr.literals, tr.explicitParameters + 1); !s.ok())
            return s;
        int rc;
        while ((rc = sqlite3_step(ks)) == SQLITE_ROW)
            keys.append(sqlite3_column_int64(ks, 0));
        if (rc != SQLITE_DONE)
            return conn->lastError(rc, statement);
        deleted.fill(false, keys.size());

        auto rowBatch = conn->prepareNative(tr.rowBatchSql);
        if (!rowBatch.ok())
            return rowBatch.error();
        rowStatement = std::move(rowBatch).value();
        rowStmt = rowStatement.get();
        if (Status s = conn->bind(rowStmt, params, 1); !s.ok())
            return s;
        if (Status s = conn->bind(rowStmt, tr.literals, tr.explicitParameters + 1); !s.ok())
            return s;
        batch.clear();
    }

    // The fields: of the statement itself, or of the one-row statement by
    // key. A statement opened again (a table read for each school) finds
    // them as the connection keeps them until its schema changes.
    const QString& shapeSql = updatable ? tr.rowSql : tr.sql;
    if (const std::shared_ptr<const RecordsetShape> shape = conn->recordsetShape(shapeSql, updatable)) {
        fields = shape->fields;
        byName = shape->byName;
        byExactName = shape->byExactName;
    } else {
        Result<Statement> rowMeta = updatable ? conn->prepareNative(tr.rowSql) : Result<Statement>(Statement());
        if (!rowMeta.ok())
            return rowMeta.error();
        sqlite3_stmt* meta = updatable ? rowMeta.value().get() : st.value().get();
        const TableColumns* baseColumns = updatable ? conn->columnInfo(tr.baseTable) : nullptr;
        const int n = sqlite3_column_count(meta);
        static const QRegularExpression expression(QStringLiteral("[(\" ]"));
        int unnamed = 0;
        for (int i = 0; i < n; ++i) {
            FieldMeta f;
            f.name = QString::fromUtf8(sqlite3_column_name(meta, i));
            const char* origin = sqlite3_column_origin_name(meta, i);
            if (!origin && f.name.contains(expression))
                f.name = u"Expr" + QString::number(1000 + unnamed++);
            if (const char* decl = sqlite3_column_decltype(meta, i))
                f.setType(fieldTypeOfDeclaredText(decl, &f.size));
            if (updatable && origin) {
                const QString originName = QString::fromUtf8(origin);
                const auto it = baseColumns->byUpperName.constFind(originName.toUpper());
                if (it != baseColumns->byUpperName.cend()) {
                    const ColumnInfo& c = baseColumns->columns.at(*it);
                    f.baseColumn = c.name;
                    f.rowKey = c.rowKey;
                    f.defaultSql = c.defaultSql;
                    f.setType(c.type);
                    f.size = c.size;
                    if (!f.rowKey && isLiteralDefault(f.defaultSql)) {
                        f.defaultValue = typedValue(f, conn->evaluate(f.defaultSql));
                        f.constantDefault = true;
                    }
                }
            }
            if (!byName.contains(f.name.toUpper()))
                byName.insert(f.name.toUpper(), static_cast<int>(fields.size()));
            if (!byExactName.contains(f.name))
                byExactName.insert(f.name, static_cast<int>(fields.size()));
            fields.append(f);
        }
        conn->keepRecordsetShape(shapeSql, updatable, std::make_shared<const RecordsetShape>(RecordsetShape{fields, byName, byExactName}));
    }
    const int n = static_cast<int>(fields.size());

    if (!updatable && forwardOnly) {
        openStatement = std::move(st).value();
        allRead = false;
        opening = true;
        const Status s = readNextRow();
        opening = false;
        if (!s.ok())
            return s;
    } else if (!updatable) {
        sqlite3_stmt* s = st.value().get();
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i)
                rows.append(readColumn(s, i, fields.at(i).type()));
            ++rowCount;
        }
        if (rc != SQLITE_DONE)
            return conn->lastError(rc, statement);
    }
    pos = -1;
    opening = true;
    const Status first = moveTo(0, 1);
    opening = false;
    return first;
}

// Moves a forward-only snapshot's statement to its next row, whose values
// are read when they are asked for.
Status Recordset::Impl::readNextRow()
{
    // A later row is read from the file as the snapshot moves on, where a
    // damaged page or a lost network file makes it fail.
    if (const int rc = opening ? SQLITE_OK : faults::check(faults::Operation::RowRead, conn->path()); rc != SQLITE_OK)
        return errors::fromSqlite(nullptr, rc, statement);
    forwardRow = rowCount;
    sqlite3_stmt* s = openStatement.get();
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        ++rowCount;
        // The slots keep the row before's values until a field is asked
        // for: readColumns sends every ask of this row to the statement, so
        // no value of that row is ever given, and a row costs nothing for
        // the fields no one reads.
        if (rows.size() != fields.size())
            rows.resize(fields.size());
        readColumns.assign(static_cast<std::size_t>(fields.size()), 0);
        return {};
    }
    rows.clear();
    allRead = true;
    openStatement = Statement();
    if (rc != SQLITE_DONE)
        return conn->lastError(rc, statement);
    return {};
}

Status Recordset::Impl::fetchCurrent()
{
    currentValid = false;
    if (pos < 0 || pos >= count())
        return errors::make(errors::NoCurrentRecord);
    if (!updatable) {
        // The snapshot's row is read where it lies.
        currentValid = true;
        return {};
    }
    if (deleted.at(pos))
        return errors::make(errors::RecordDeleted);
    if (!conn->isOpen())
        return errors::make(errors::ObjectInvalid);
    const qint64 key = keys.at(pos);
    auto it = batchWrite == conn->writeCount() ? batch.constFind(key) : batch.cend();
    if (it == batch.cend()) {
        if (Status s = fetchBatch(pos); !s.ok())
            return s;
        it = batch.constFind(key);
    }
    if (it == batch.cend()) {
        // Deleted by another statement since the recordset opened.
        deleted[pos] = true;
        ++deletedCount;
        return errors::make(errors::RecordDeleted);
    }
    current = *it;
    currentValid = true;
    currentWrite = conn->writeCount();
    return {};
}

// Reads the rows of up to kRowBatch keys from `from` on, in the direction
// the recordset moves.
Status Recordset::Impl::fetchBatch(int from)
{
    batch.clear();
    if (const int rc = opening ? SQLITE_OK : faults::check(faults::Operation::RowRead, conn->path()); rc != SQLITE_OK)
        return errors::fromSqlite(nullptr, rc, statement);
    sqlite3_reset(rowStmt);
    int bound = 0;
    for (int i = from; i >= 0 && i < count() && bound < Translation::kRowBatch; i += direction) {
        if (deleted.at(i))
            continue;
        // A row key is a whole number: bound as it is, not through a value.
        if (const int rc = sqlite3_bind_int64(rowStmt, tr.rowidParameter + bound, keys.at(i));
            rc != SQLITE_OK && rc != SQLITE_RANGE)
            return conn->lastError(rc);
        ++bound;
    }
    for (; bound < Translation::kRowBatch; ++bound)
        sqlite3_bind_null(rowStmt, tr.rowidParameter + bound);
    int rc;
    while ((rc = sqlite3_step(rowStmt)) == SQLITE_ROW) {
        QVector<QVariant> row(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row[i] = readColumn(rowStmt, i + 1, fields.at(i).type());
        batch.insert(sqlite3_column_int64(rowStmt, 0), std::move(row));
    }
    sqlite3_reset(rowStmt);
    if (rc != SQLITE_DONE)
        return conn->lastError(rc, statement);
    batchWrite = conn->writeCount();
    return {};
}

void Recordset::Impl::keepBatchAfterOwnWrite(std::optional<qint64> writtenKey)
{
    const bool batchWasFresh = batchWrite == conn->writeCount();
    conn->noteWrite();
    if (!batchWasFresh)
        return;
    if (writtenKey)
        batch.remove(*writtenKey);
    batchWrite = conn->writeCount();
}

Status Recordset::Impl::ensureCurrent()
{
    if (currentValid && (!updatable || currentWrite == conn->writeCount()))
        return {};
    return fetchCurrent();
}

// Moves from start in direction step to the first row that still exists.
Status Recordset::Impl::moveTo(int start, int step)
{
    mode = EditMode::None;
    direction = step;
    if (forwardOnly && !updatable) {
        if (step < 0 || start < forwardRow)
            return errors::make(errors::InvalidOperation);
        while (start >= count() && !allRead)
            if (Status s = readNextRow(); !s.ok())
                return s;
    }
    int p = start;
    const int n = count();
    while (p >= 0 && p < n) {
        pos = p;
        const Status s = fetchCurrent();
        if (s.ok())
            return {};
        if (s.error().number != errors::RecordDeleted)
            return s;
        p += step;
    }
    pos = p < 0 ? -1 : n;
    currentValid = false;
    return {};
}

// --- Database::openRecordset ------------------------------------------------------------

Result<std::unique_ptr<Recordset>> Database::openRecordset(const QString& statementOrTable, const QVariantList& params)
{
    return openRecordsetOf(statementOrTable, params, false);
}

Result<std::unique_ptr<Recordset>> Database::openSnapshot(const QString& statementOrTable, const QVariantList& params)
{
    return openRecordsetOf(statementOrTable, params, true);
}

Result<std::unique_ptr<Recordset>> Database::openForwardSnapshot(const QString& statementOrTable,
                                                                 const QVariantList& params)
{
    return openRecordsetOf(statementOrTable, params, true, true);
}

Result<std::unique_ptr<Recordset>> Database::openRecordsetOf(const QString& statementOrTable,
                                                             const QVariantList& params, bool readOnly,
                                                             bool forwardOnly)
{
    auto impl = std::make_unique<Recordset::Impl>();
    impl->conn = m_connection;
    impl->readOnly = readOnly;
    impl->forwardOnly = forwardOnly;
    const QString trimmed = statementOrTable.trimmed();
    static const QRegularExpression bareName(QStringLiteral("^(\\[[^\\]]+\\]|[\\w$]+)$"));
    // A statement has a blank outside brackets, which no bare name has: the
    // pattern is tried only on texts that could be one.
    const bool mayBeName = trimmed.startsWith(u'[') || !trimmed.contains(u' ');
    impl->statement = mayBeName && bareName.match(trimmed).hasMatch() ? u"SELECT * FROM " + trimmed : trimmed;
    impl->params = params;
    if (Status s = impl->load(); !s.ok())
        return s.error();
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

// --- Recordset --------------------------------------------------------------------------

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Recordset::~Recordset() = default;

bool Recordset::eof() const
{
    return d->pos >= d->count() || d->count() - d->deletedCount == 0;
}

bool Recordset::bof() const
{
    return d->pos < 0 || d->count() - d->deletedCount == 0;
}

int Recordset::recordCount() const
{
    return d->count() - d->deletedCount;
}

bool Recordset::isUpdatable() const
{
    return d->updatable;
}

Status Recordset::moveFirst()
{
    if (recordCount() == 0)
        return errors::make(errors::NoCurrentRecord);
    return d->moveTo(0, 1);
}

Status Recordset::moveLast()
{
    if (recordCount() == 0)
        return errors::make(errors::NoCurrentRecord);
    return d->moveTo(d->count() - 1, -1);
}

Status Recordset::moveNext()
{
    if (eof())
        return errors::make(errors::NoCurrentRecord);
    return d->moveTo(d->pos + 1, 1);
}

Status Recordset::movePrevious()
{
    if (bof())
        return errors::make(errors::NoCurrentRecord);
    return d->moveTo(d->pos - 1, -1);
}

int Recordset::absolutePosition() const
{
    if (bof() || eof())
        return -1;
    int deletedBefore = 0;
    for (int i = 0; i < d->pos; ++i)
        deletedBefore += d->isDeleted(i) ? 1 : 0;
    return d->pos - deletedBefore;
}

Status Recordset::setAbsolutePosition(int position)
{
    int seen = -1;
    for (int i = 0; i < d->count(); ++i) {
        if (d->isDeleted(i))
            continue;
        if (++seen == position)
            return d->moveTo(i, 1);
    }
    return errors::make(errors::NoCurrentRecord);
}

int Recordset::fieldCount() const
{
    return static_cast<int>(d->fields.size());
}

QString Recordset::fieldName(int index) const
{
    return d->fields.value(index).name;
}

FieldType Recordset::fieldType(int index) const
{
    return d->fields.value(index).type().value_or(FieldType::Text);
}

int Recordset::fieldIndex(const QString& name) const
{
    if (const std::optional<int> placed = d->byPlace.find(name))
        return *placed;
    const int index = [&] {
        const auto exact = d->byExactName.constFind(name);
        if (exact != d->byExactName.cend())
            return *exact;
        // A name in another case than the stored one, as a caller writing row
        // after row asks again and again: found once by its upper case.
        const auto asked = d->byAskedName.constFind(name);
        if (asked != d->byAskedName.cend())
            return *asked;
        const int found = d->byName.value(name.toUpper(), -1);
        d->byAskedName.insert(name, found);
        return found;
    }();
    d->byPlace.remember(name, index);
    return index;
}

Result<QVariant> Recordset::field(int index) const
{
    // A snapshot walked forward on a row it stands on, as a writer reads
    // field after field: the column straight from the statement.
    if (d->forwardOnly && !d->updatable && d->currentValid && d->mode == EditMode::None && index >= 0
        && index < d->fields.size() && d->pos >= 0 && d->pos < d->rowCount)
        return d->currentColumn(index);
    if (index < 0 || index >= d->fields.size())
        return errors::make(errors::ItemNotFound, QString::number(index));
    if (d->mode != EditMode::None)
        return d->buffer.at(index);
    if (bof() || eof())
        return errors::make(errors::NoCurrentRecord);
    if (d->updatable && d->deleted.at(d->pos))
        return errors::make(errors::RecordDeleted);
    if (const Status s = d->ensureCurrent(); !s.ok())
        return s.error();
    if (!d->updatable && d->forwardOnly)
        return d->currentColumn(index);
    if (!d->updatable)
        return d->rows.at(static_cast<qsizetype>(d->pos) * d->fields.size() + index);
    return d->current.at(index);
}

Result<QVariant> Recordset::field(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        return errors::make(errors::ItemNotFound, name);
    return field(index);
}

QVariant Recordset::value(const QString& name) const
{
    auto v = field(name);
    if (!v.ok()) {
        qCWarning(lcRecordset) << "field" << name << ":" << v.error().description;
        // A field the statement does not have is the caller's slip, read as
        // Null as it always was; a row that could not be read is a failure.
        if (v.error().number != errors::ItemNotFound)
            d->noteReadFailure(v.error());
        return {};
    }
    return v.value();
}

QVariant Recordset::value(int index) const
{
    auto v = field(index);
    if (!v.ok()) {
        qCWarning(lcRecordset) << "field" << index << ":" << v.error().description;
        // A field the statement does not have is the caller's slip, read as
        // Null as it always was; a row that could not be read is a failure.
        if (v.error().number != errors::ItemNotFound)
            d->noteReadFailure(v.error());
        return {};
    }
    return v.value();
}

Status Recordset::edit()
{
    if (!d->updatable)
        return errors::make(errors::ReadOnly);
    if (bof() || eof())
        return errors::make(errors::NoCurrentRecord);
    if (const Status s = d->fetchCurrent(); !s.ok())
        return s;
    d->buffer = d->current;
    d->changed.fill(false, d->fields.size());
    d->mode = EditMode::Edit;
    return {};
}

Status Recordset::addNew()
{
    if (!d->updatable)
        return errors::make(errors::ReadOnly);
    d->buffer.fill(QVariant(), d->fields.size());
    d->changed.fill(false, d->fields.size());
    // New rows show their defaults and their counter at once.
    for (int i = 0; i < d->fields.size(); ++i) {
        const FieldMeta& f = d->fields.at(i);
        if (f.rowKey) {
            auto st = d->conn->prepareNative(
                u"SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
                u"coalesce((SELECT max(rowid) FROM " + d->tr.baseTable.sqlRef + u"), 0)) + 1");
            if (!st.ok()) {
                // Tables without a sequence row keep only their own maximum.
                st = d->conn->prepareNative(u"SELECT coalesce(max(rowid), 0) + 1 FROM " + d->tr.baseTable.sqlRef);
                if (!st.ok())
                    return st.error();
            }
            if (Status s = d->conn->bindValue(st.value().get(), 1, d->tr.baseTable.name); !s.ok())
                return s;
            if (sqlite3_step(st.value().get()) == SQLITE_ROW)
                d->buffer[i] = static_cast<int>(sqlite3_column_int64(st.value().get(), 0));
            d->changed[i] = true;
        } else if (f.constantDefault) {
            d->buffer[i] = f.defaultValue;
        } else if (!f.defaultSql.isEmpty() && !f.baseColumn.isEmpty()) {
            const QVariant v = d->conn->evaluate(f.defaultSql);
            d->buffer[i] = typedValue(f, v);
        }
    }
    d->mode = EditMode::Add;
    return {};
}

Status Recordset::setValue(const QString& name, const QVariant& value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        return errors::make(errors::ItemNotFound, name);
    if (d->mode != EditMode::None && d->fields.at(index).baseColumn.isEmpty())
        return errors::make(errors::FieldNotUpdatable, u"(" + name + u")");
    return setValue(index, value);
}

Status Recordset::setValue(int index, const QVariant& value)
{
    if (index < 0 || index >= d->fields.size())
        return errors::make(errors::ItemNotFound, QString::number(index));
    if (d->mode == EditMode::None)
        return errors::make(errors::RecordUpdateWithoutEdit);
    const FieldMeta& f = d->fields.at(index);
    if (f.baseColumn.isEmpty())
        return errors::make(errors::FieldNotUpdatable, u"(" + f.name + u")");
    auto stored = storedValue(f, value);
    if (!stored.ok())
        return stored.error();
    d->buffer[index] = typedValue(f, stored.value());
    d->changed[index] = true;
    return {};
}

Status Recordset::update()
{
    if (d->mode == EditMode::None)
        return errors::make(errors::RecordUpdateWithoutEdit);
    if (!d->conn->isOpen())
        return errors::make(errors::ObjectInvalid);
    // The fields written, as a mask: the statement for each mask is put
    // together once, the statement cache keeps it prepared.
    QByteArray written(d->fields.size(), '0');
    QVariantList values;
    values.reserve(d->fields.size());
    for (int i = 0; i < d->fields.size(); ++i) {
        if (!d->changed.at(i) || d->fields.at(i).baseColumn.isEmpty())
            continue;
        auto stored = storedValue(d->fields.at(i), d->buffer.at(i));
        if (!stored.ok())
            return stored.error();
        written[i] = '1';
        values.append(stored.value());
    }
    const auto columns = [&] {
        QStringList names;
        for (int i = 0; i < d->fields.size(); ++i)
            if (written.at(i) == '1')
                names.append(quoteIdentifier(d->fields.at(i).baseColumn));
        return names;
    };
    const QString& table = d->tr.baseTable.sqlRef;
    if (d->mode == EditMode::Edit) {
        if (values.isEmpty()) {
            d->mode = EditMode::None;
            return {};
        }
        QString& sql = d->updateSql[written];
        if (sql.isEmpty())
            sql = UpdateRowStatement(table, columns());
        auto st = d->writeStatement(d->heldUpdate, written, sql);
        if (!st.ok())
            return st.error();
        sqlite3_stmt* stmt = st.value();
        if (Status s = d->conn->bind(stmt, values); !s.ok())
            return s;
        if (Status s = d->conn->bindValue(stmt, static_cast<int>(values.size()) + 1, d->keys.at(d->pos)); !s.ok())
            return s;
        if (Status s = d->runWrite(stmt); !s.ok())
            return s;
        d->lastModified = d->keys.at(d->pos);
    } else {
        QString& sql = d->insertSql[written];
        if (sql.isEmpty())
            sql = InsertRowStatement(table, columns());
        auto st = d->writeStatement(d->heldInsert, written, sql);
        if (!st.ok())
            return st.error();
        sqlite3_stmt* stmt = st.value();
        if (Status s = d->conn->bind(stmt, values); !s.ok())
            return s;
        if (Status s = d->runWrite(stmt); !s.ok())
            return s;
        const qint64 key = sqlite3_last_insert_rowid(d->conn->handle());
        // The new row joins the end of the set; the current row stays.
        d->keys.append(key);
        d->deleted.append(false);
        d->lastModified = key;
        if (d->pos >= d->count() - 1)
            d->pos = d->count();  // was at EOF: stays at EOF
    }
    d->keepBatchAfterOwnWrite(d->mode == EditMode::Edit ? std::optional<qint64>(d->keys.at(d->pos)) : std::nullopt);
    d->mode = EditMode::None;
    d->currentValid = false;
    return {};
}

void Recordset::cancelUpdate()
{
    d->mode = EditMode::None;
}

Status Recordset::remove()
{
    if (!d->updatable)
        return errors::make(errors::ReadOnly);
    if (bof() || eof())
        return errors::make(errors::NoCurrentRecord);
    if (d->deleted.at(d->pos))
        return errors::make(errors::RecordDeleted);
    auto st = d->conn->prepareNative(u"DELETE FROM " + d->tr.baseTable.sqlRef + u" WHERE rowid = ?1");
    if (!st.ok())
        return st.error();
    if (Status s = d->conn->bindValue(st.value().get(), 1, d->keys.at(d->pos)); !s.ok())
        return s;
    const int rc = sqlite3_step(st.value().get());
    if (rc != SQLITE_DONE)
        return d->conn->lastError(rc, d->statement);
    d->deleted[d->pos] = true;
    ++d->deletedCount;
    d->currentValid = false;
    d->mode = EditMode::None;
    d->keepBatchAfterOwnWrite(d->keys.at(d->pos));
    return {};
}

Recordset::EditMode Recordset::editMode() const
{
    return d->mode;
}

std::optional<qint64> Recordset::bookmark() const
{
    if (!d->updatable || bof() || eof())
        return std::nullopt;
    return d->keys.at(d->pos);
}

std::optional<qint64> Recordset::lastModified() const
{
    return d->lastModified;
}

Status Recordset::moveToBookmark(qint64 bookmark)
{
    const int index = static_cast<int>(d->keys.indexOf(bookmark));
    if (index < 0 || d->deleted.at(index))
        return errors::make(errors::NoCurrentRecord);
    d->mode = EditMode::None;
    d->pos = index;
    return d->fetchCurrent();
}

Status Recordset::takeReadFailure()
{
    if (!d->readFailure)
        return {};
    Error e = *std::move(d->readFailure);
    d->readFailure.reset();
    return e;
}

void Recordset::clearReadFailure()
{
    d->readFailure.reset();
}

Status Recordset::requery()
{
    return d->load();
}

}  // namespace platform::db
