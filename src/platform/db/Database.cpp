#include "platform/db/Database.h"
#include "platform/db/Integrity.h"

#include "platform/db/Connection.h"
#include "platform/db/DeclaredType.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/Password.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform::db {

namespace {

constexpr int kLinkedTableDesign = 3611;

// The SQL default of a field from the engine's default expression.
QString defaultSql(const FieldDef& f)
{
    QString d = f.defaultValue.trimmed();
    if (d.startsWith(u'='))
        d = d.mid(1).trimmed();
    if (d.isEmpty())
        return {};
    const QString u = d.toUpper();
    if (u == u"TRUE" || u == u"YES" || u == u"JA")
        return QStringLiteral("-1");
    if (u == u"FALSE" || u == u"NO" || u == u"NEIN")
        return QStringLiteral("0");
    if (u == u"DATE()" || u == u"DATE")
        return QStringLiteral("(date('now', 'localtime'))");
    if (u == u"NOW()" || u == u"NOW")
        return QStringLiteral("(datetime('now', 'localtime'))");
    if (d.size() >= 2 && (d.front() == u'"' || d.front() == u'\'') && d.back() == d.front())
        return quoted(d.mid(1, d.size() - 2));
    bool ok = false;
    d.toDouble(&ok);
    if (ok)
        return d;
    return quoted(d);
}

QString columnSql(const FieldDef& f)
{
    if (f.autoIncrement)
        return quoteIdentifier(f.name) + u" INTEGER PRIMARY KEY AUTOINCREMENT";
    QString sql = quoteIdentifier(f.name) + u' ' + declaredType(f.type, f.size) + u" COLLATE "
                  + QLatin1String(kTextCollation);
    const QString dflt = defaultSql(f);
    if (f.required)
        sql += u" NOT NULL";
    if (!dflt.isEmpty())
        sql += u" DEFAULT " + dflt;
    return sql;
}

QString indexSqlName(const QString& table, const QString& index)
{
    return table + u'.' + index;
}

Status ensureMetaTable(Connection& c)
{
    return c.execNative(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"_kvq_meta\" (\"Key\" TEXT PRIMARY KEY, \"Value\" TEXT)"));
}

Status setMeta(Connection& c, const QString& key, const std::optional<QString>& value)
{
    if (Status s = ensureMetaTable(c); !s.ok())
        return s;
    auto st = value ? c.prepareNative(QStringLiteral("INSERT OR REPLACE INTO \"_kvq_meta\" VALUES (?1, ?2)"))
                    : c.prepareNative(QStringLiteral("DELETE FROM \"_kvq_meta\" WHERE \"Key\" = ?1"));
    if (!st.ok())
        return st.error();
    if (Status s = c.bindValue(st.value().get(), 1, key); !s.ok())
        return s;
    if (value) {
        if (Status s = c.bindValue(st.value().get(), 2, *value); !s.ok())
            return s;
    }
    const int rc = sqlite3_step(st.value().get());
    if (rc != SQLITE_DONE)
        return c.lastError(rc);
    return {};
}

// "ALTER TABLE t ALTER COLUMN f TEXT(4)": SQLite has no statement for it,
// so execute() carries it out as a table definition change.
struct AlterColumn {
    QString table;
    QString field;
    FieldType type = FieldType::Text;
    int size = 0;
};

QString unbracketed(const QString& name)
{
    return name.startsWith(u'[') && name.endsWith(u']') ? name.mid(1, name.size() - 2) : name;
}

std::optional<AlterColumn> alterColumnOf(const QString& statement)
{
    // Nearly every statement is something else: the first word tells it
    // before the pattern is tried.
    qsizetype first = 0;
    while (first < statement.size() && statement.at(first).isSpace())
        ++first;
    if (!QStringView(statement).sliced(first).startsWith(u"ALTER", Qt::CaseInsensitive))
        return std::nullopt;
    static const QRegularExpression re(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\[[^\\]]+\\]|\\S+)\\s+ALTER\\s+COLUMN\\s+(\\[[^\\]]+\\]|\\S+)\\s+"
                       "(\\w+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    if (!m.hasMatch())
        return std::nullopt;
    AlterColumn a;
    a.table = unbracketed(m.captured(1));
    a.field = unbracketed(m.captured(2));
    const QString size = m.captured(4);
    a.type = fieldTypeOfDeclared(size.isEmpty() ? m.captured(3) : QString(m.captured(3) + u'(' + size + u')'), &a.size);
    return a;
}

}  // namespace

Database::Database(std::shared_ptr<Connection> connection) : m_connection(std::move(connection)) {}

Database::~Database() = default;

Result<std::unique_ptr<Database>> Database::open(const QString& path, const OpenOptions& options)
{
    auto c = Connection::open(path, options, false);
    if (!c.ok())
        return c.error();
    return std::unique_ptr<Database>(new Database(std::move(c).value()));
}

Result<std::unique_ptr<Database>> Database::create(const QString& path, const OpenOptions& options)
{
    auto c = Connection::open(path, options, true);
    if (!c.ok())
        return c.error();
    return std::unique_ptr<Database>(new Database(std::move(c).value()));
}

const QString& Database::path() const
{
    return m_connection->path();
}

bool Database::isOpen() const
{
    return m_connection->isOpen();
}

void Database::close()
{
    m_connection->close();
}

quint64 Database::writeCount() const
{
    return m_connection->writeCount();
}

Result<int> Database::execute(const QString& statement, const QVariantList& params)
{
    if (const std::optional<AlterColumn> alter = alterColumnOf(statement)) {
        const Status altered = alterField(alter->table, alter->field, alter->type, alter->size);
        if (!altered.ok())
            return altered.error();
        m_connection->noteWrite();
        return 0;
    }
    const Translation* tr = nullptr;
    auto st = m_connection->prepare(statement, params, &tr);
    if (!st.ok())
        return st.error();
    // The connection's own translation, kept only while no other statement
    // is read: its kind is all that is needed of it here.
    const Translation::Kind kind = tr->kind;
    if (kind == Translation::Kind::Select)
        return errors::make(errors::CannotExecuteSelect);
    // Tables made or dropped by a statement would land in the first file.
    if (kind == Translation::Kind::Other || kind == Translation::Kind::CreateTableAs)
        if (Status s = definitionsAllowed(); !s.ok())
            return s.error();
    sqlite3_stmt* s = st.value().get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return m_connection->lastError(rc, statement);
    const int changed = static_cast<int>(sqlite3_changes64(m_connection->handle()));
    if (kind == Translation::Kind::Other || kind == Translation::Kind::CreateTableAs)
        m_connection->invalidateSchema();
    m_connection->noteWrite();
    return changed;
}

namespace {

// Whether a value binds as the one bound before it does: the same type and
// the same value (a Null text is not an empty one, an integer not a double).
bool sameBoundValue(const QVariant& value, const QVariant& bound)
{
    if (value.typeId() != bound.typeId())
        return false;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const auto& a = *static_cast<const QString*>(value.constData());
        const auto& b = *static_cast<const QString*>(bound.constData());
        return a.isNull() == b.isNull() && a == b;
    }
    case QMetaType::Int: return value.toInt() == bound.toInt();
    case QMetaType::LongLong: return value.toLongLong() == bound.toLongLong();
    default: return false;
    }
}

// Rows of a plain INSERT ... VALUES go in this many to a statement: one
// step of the engine writes them all, where one step per row cost more than
// the rows themselves.
constexpr qsizetype kRowsPerInsert = 64;

// A translated INSERT ... VALUES (...) for `rows` rows at a time: the group of
// values repeated, the caller's parameters of group r numbered
// r * parameters + 1 ..., the statement's own literals after all of them.
// Empty when the statement is not a plain list of values: a SELECT in it may
// read the table as each row is written, which rows written together would
// not see.
QString RowsInsertSql(const QString& sql, int parameters, int rows)
{
    if (sql.contains(u"SELECT", Qt::CaseInsensitive) || !sql.endsWith(u')'))
        return {};
    constexpr QStringView kValues = u" VALUES (";
    qsizetype group = -1;
    QChar quote;
    for (qsizetype i = 0; i < sql.size() && group < 0; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u' ' && QStringView(sql).mid(i).startsWith(kValues)) {
            group = i + kValues.size() - 1;
        }
    }
    if (group < 0)
        return {};
    const QStringView values = QStringView(sql).mid(group);
    QString out = sql.left(group);
    out.reserve(sql.size() + (values.size() + 8) * rows);
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            out += u", ";
        quote = QChar();
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QChar c = values.at(i);
            if (!quote.isNull() || c != u'?') {
                if (!quote.isNull() && c == quote)
                    quote = QChar();
                else if (quote.isNull() && (c == u'\'' || c == u'"'))
                    quote = c;
                out += c;
                continue;
            }
            qsizetype end = i + 1;
            while (end < values.size() && values.at(end).isDigit())
                ++end;
            bool ok = false;
            const int n = values.mid(i + 1, end - i - 1).toInt(&ok);
            if (!ok)
                return {};  // an unnumbered parameter: not one the layer wrote
            const int renumbered = n <= parameters ? r * parameters + n : n - parameters + rows * parameters;
            out += u'?' + QString::number(renumbered);
            i = end - 1;
        }
    }
    return out;
}

}  // namespace

Result<int> Database::executeMany(const QString& statement, const QList<QVariantList>& rows)
{
    return executeMany(statement, rows.size(), [&rows](qsizetype row, QVariantList& values) { values = rows.at(row); });
}

Result<int> Database::executeMany(const QString& statement, qsizetype count,
                                  const std::function<void(qsizetype row, QVariantList& values)>& valuesOf)
{
    if (count <= 0)
        return 0;
    if (alterColumnOf(statement))
        return errors::make(errors::InvalidOperation);
    // Each parameter's text is put into a buffer of its own, kept from row
    // to row and bound in place. The buffers outlive the statements below,
    // which let go of their values when they are handed back.
    std::vector<std::string> texts;
    std::vector<std::string> groupTexts;
    QVariantList values;
    QVariantList last;       // what is bound now
    QVariantList groupLast;  // the same for the statement of many rows
    valuesOf(0, values);
    const Translation* lent = nullptr;
    auto st = m_connection->prepare(statement, values, &lent);
    if (!st.ok())
        return st.error();
    // The statement's own literals stay bound from the first row on: only
    // the caller's values are bound again.
    const Translation::Kind kind = lent->kind;
    const qsizetype parameters = lent->explicitParameters;
    if (kind != Translation::Kind::Insert && kind != Translation::Kind::Update && kind != Translation::Kind::Delete)
        return errors::make(errors::InvalidOperation);
    texts.resize(static_cast<std::size_t>(parameters));
    // The caller's values that go as they are into number and date fields
    // are bound as the fields store them, converted row by row as prepare()
    // converted the first row's (a failure refuses the row as a recordset's
    // field refuses the value); the literals among them, converted once.
    const QList<Translation::WrittenValue> written = lent->writtenValues;
    std::vector<int> writtenAt(static_cast<std::size_t>(parameters), -1);
    std::vector<QVariant> converted(static_cast<std::size_t>(written.size()));
    QVariantList literals = lent->literals;
    for (qsizetype k = 0; k < written.size(); ++k) {
        const Translation::WrittenValue& w = written.at(k);
        if (w.parameter < parameters) {
            writtenAt[static_cast<std::size_t>(w.parameter)] = static_cast<int>(k);
        } else if (QVariant& literal = literals[w.parameter - parameters]; !isNull(literal)) {
            auto stored = storedValue(w.field, w.negated ? negatedValue(literal) : literal);
            if (!stored.ok())
                return stored.error();
            literal = std::move(stored).value();
        }
    }
    // The value bound for the caller's value p of the row in values.
    const auto boundValue = [&](qsizetype p) -> const QVariant& {
        const QVariant& given = values.at(p);
        const int k = writtenAt[static_cast<std::size_t>(p)];
        return k < 0 || isNull(given) ? given : converted[static_cast<std::size_t>(k)];
    };
    const auto convertRow = [&]() -> Status {
        for (qsizetype p = 0; p < parameters && p < values.size(); ++p) {
            const int k = writtenAt[static_cast<std::size_t>(p)];
            if (k < 0 || isNull(values.at(p)))
                continue;
            const Translation::WrittenValue& w = written.at(k);
            if (Status s = putStoredValue(w.field, w.negated ? negatedValue(values.at(p)) : values.at(p),
                                          converted[static_cast<std::size_t>(k)]);
                !s.ok())
                return s;
        }
        return {};
    };
    if (Status first = convertRow(); !first.ok())
        return first.error();
    last.resize(parameters);
    for (qsizetype p = 0; p < parameters && p < values.size(); ++p)
        last[p] = boundValue(p);
    sqlite3_stmt* s = st.value().get();
    sqlite3* handle = m_connection->handle();

    // Full groups of rows of an INSERT go in through one statement each.
    std::optional<Statement> grouped;
    qsizetype perGroup = 0;
    if (kind == Translation::Kind::Insert && parameters > 0 && count >= kRowsPerInsert) {
        const int variables = sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        perGroup = std::min<qsizetype>(kRowsPerInsert, (variables - literals.size()) / parameters);
        const QString sql = perGroup > 1 ? RowsInsertSql(lent->sql, static_cast<int>(parameters),
                                                         static_cast<int>(perGroup))
                                         : QString();
        if (!sql.isEmpty()) {
            auto prepared = m_connection->prepareNative(sql);
            if (prepared.ok()
                && m_connection->bind(prepared.value().get(), literals, static_cast<int>(perGroup * parameters) + 1)
                       .ok()) {
                grouped.emplace(std::move(prepared).value());
                groupTexts.resize(static_cast<std::size_t>(perGroup * parameters));
                groupLast.resize(perGroup * parameters);
            }
        }
    }

    int changed = 0;
    // Binds the values that differ from what the statement holds now.
    const auto bindChanged = [&](sqlite3_stmt* target, qsizetype first, QVariantList& bound,
                                 std::vector<std::string>& buffers) -> Status {
        for (qsizetype p = 0; p < parameters; ++p) {
            const qsizetype slot = first + p;
            const QVariant& value = boundValue(p);
            if (sameBoundValue(value, bound.at(slot)))
                continue;
            if (Status done = m_connection->bindValueInPlace(target, static_cast<int>(slot) + 1, value,
                                                             buffers[static_cast<std::size_t>(slot)]);
                !done.ok())
                return done;
            bound[slot] = value;
        }
        return {};
    };
    const auto tooFew = [&] {
        return errors::make(errors::TooFewParameters, u"(" + QString::number(values.size()) + u" statt "
                                                          + QString::number(parameters) + u" Werte)");
    };
    // One row through the statement of one row. The first row's values were
    // bound when it was prepared.
    const auto writeRow = [&](qsizetype i) -> Status {
        if (i > 0) {
            valuesOf(i, values);
            if (values.size() != parameters)
                return tooFew();
            if (Status fits = convertRow(); !fits.ok())
                return fits;
            sqlite3_reset(s);
            // A reset keeps what was bound: a value the same as the last
            // row's (the school, the date of a run's findings) stays bound.
            if (Status bound = bindChanged(s, 0, last, texts); !bound.ok())
                return bound;
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            return m_connection->lastError(rc, statement);
        changed += static_cast<int>(sqlite3_changes64(handle));
        m_connection->noteWrite();
        return {};
    };
    // A group of rows through one statement. Nothing when the group did not
    // go in: a row that does not fit, or values the rows cannot bind. The
    // engine took back the whole statement then, and the rows are written
    // once more one by one, so that the run stops at the row that fails with
    // the error it gives alone, the rows before it written as they were.
    const auto writeGroup = [&](qsizetype first) -> std::optional<Status> {
        sqlite3_stmt* g = grouped->get();
        sqlite3_reset(g);
        for (qsizetype r = 0; r < perGroup; ++r) {
            if (first + r > 0)
                valuesOf(first + r, values);
            if (values.size() != parameters || !convertRow().ok())
                return std::nullopt;
            if (!bindChanged(g, r * parameters, groupLast, groupTexts).ok())
                return std::nullopt;
        }
        const bool inTransaction = !sqlite3_get_autocommit(handle);
        int rc;
        while ((rc = sqlite3_step(g)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) {
            changed += static_cast<int>(sqlite3_changes64(handle));
            m_connection->noteWrite();
            return Status();
        }
        // A full disk or a lost lock can end the whole transaction: then no
        // row is written again outside of it.
        if (inTransaction && sqlite3_get_autocommit(handle))
            return Status(m_connection->lastError(rc, statement));
        sqlite3_reset(g);
        return std::nullopt;
    };

    qsizetype i = 0;
    if (grouped) {
        for (; count - i >= perGroup; i += perGroup) {
            const std::optional<Status> written = writeGroup(i);
            if (written && !written->ok())
                return written->error();
            if (written)
                continue;
            for (qsizetype r = i; r < i + perGroup; ++r)
                if (Status done = writeRow(r); !done.ok())
                    return done.error();
        }
    }
    for (; i < count; ++i)
        if (Status done = writeRow(i); !done.ok())
            return done.error();
    return changed;
}

Result<QVariant> Database::scalar(const QString& statement, const QVariantList& params)
{
    auto st = m_connection->prepare(statement, params);
    if (!st.ok())
        return st.error();
    sqlite3_stmt* s = st.value().get();
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return QVariant();
    if (rc != SQLITE_ROW)
        return m_connection->lastError(rc, statement);
    const char* decl = sqlite3_column_decltype(s, 0);
    std::optional<FieldType> type;
    if (decl)
        type = fieldTypeOfDeclaredText(decl);
    return readColumn(s, 0, type);
}

Result<qint64> Database::countRows(const QString& statement, const QVariantList& params)
{
    const Translation* tr = nullptr;
    if (Status s = m_connection->translated(statement, params.size(), &tr); !s.ok())
        return s.error();
    if (tr->kind != Translation::Kind::Select)
        return errors::make(errors::InvalidOperation);
    // The counting text is kept with the translation: the same question for
    // the next school finds its prepared statement by where the text lies.
    auto st = m_connection->prepareNative(m_connection->countingSql(*tr));
    if (!st.ok())
        return errors::make(st.error().number, st.error().number == errors::SyntaxError ? statement
                                                                                        : st.error().description);
    // The caller's values, then the statement's own literals after them.
    if (Status s = m_connection->bind(st.value().get(), params, 1); !s.ok())
        return s.error();
    if (Status s = m_connection->bind(st.value().get(), tr->literals, 1 + static_cast<int>(params.size())); !s.ok())
        return s.error();
    const int rc = sqlite3_step(st.value().get());
    if (rc != SQLITE_ROW)
        return m_connection->lastError(rc, statement);
    return static_cast<qint64>(sqlite3_column_int64(st.value().get(), 0));
}

Result<QVariantList> Database::firstColumn(const QString& statement, const QVariantList& params)
{
    auto st = m_connection->prepare(statement, params);
    if (!st.ok())
        return st.error();
    sqlite3_stmt* s = st.value().get();
    std::optional<FieldType> type;
    if (const char* decl = sqlite3_column_decltype(s, 0))
        type = fieldTypeOfDeclaredText(decl);
    QVariantList values;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        values.append(readColumn(s, 0, type));
    if (rc != SQLITE_DONE)
        return m_connection->lastError(rc, statement);
    return values;
}

// --- transactions ------------------------------------------------------------------

namespace {

// The statements of a savepoint's opening and release at a depth, put
// together once for the depths a program reaches.
const QString& SavepointStatement(bool release, int depth)
{
    constexpr int kKept = 16;
    static const auto texts = [] {
        std::array<std::array<QString, kKept>, 2> t;
        for (int i = 0; i < kKept; ++i) {
            t[0][i] = u"SAVEPOINT kvq" + QString::number(i);
            t[1][i] = u"RELEASE kvq" + QString::number(i);
        }
        return t;
    }();
    if (depth >= 0 && depth < kKept)
        return texts[release ? 1 : 0][depth];
    thread_local QString other;
    other = (release ? u"RELEASE kvq" : u"SAVEPOINT kvq") + QString::number(depth);
    return other;
}

}  // namespace

Status Database::beginTransaction()
{
    const int depth = m_connection->transactionDepth();
    // Through the statement cache: a reading opens a savepoint for each of
    // thousands of lines, and reading the statement again each time cost
    // more than the savepoint.
    const Status s = depth == 0 ? m_connection->execCached(QStringLiteral("BEGIN IMMEDIATE"))
                                : m_connection->execCached(SavepointStatement(false, depth));
    if (s.ok()) {
        m_connection->setTransactionDepth(depth + 1);
        if (depth == 0)
            m_connection->noteTransactionBegun();
    }
    return s;
}

Status Database::commit()
{
    const int depth = m_connection->transactionDepth();
    if (depth == 0)
        return Error{3034, QStringLiteral("Commit oder Rollback ohne vorheriges BeginTrans.")};
    const Status s = depth == 1 ? m_connection->execCached(QStringLiteral("COMMIT"))
                                : m_connection->execCached(SavepointStatement(true, depth - 1));
    if (s.ok())
        m_connection->setTransactionDepth(depth - 1);
    // Releasing a savepoint changes no row this connection sees: the rows
    // its recordsets read ahead stay valid. The outer commit is noted, so
    // that the file's new version counts as this connection's own.
    if (depth == 1 || !s.ok())
        m_connection->noteWrite();
    return s;
}

Status Database::rollback()
{
    const int depth = m_connection->transactionDepth();
    if (depth == 0)
        return Error{3034, QStringLiteral("Commit oder Rollback ohne vorheriges BeginTrans.")};
    // Rows written and undone leave the prepared statements and what the
    // connection knows of the tables as they are: only a definition made in
    // the transaction is undone with it, and a reader that rejects line
    // after line would otherwise prepare every statement again each time.
    const bool definitionsKept = m_connection->definitionsUnchangedSinceBegin();
    Status s;
    if (depth == 1) {
        s = m_connection->execNative(QStringLiteral("ROLLBACK"));
    } else {
        const QString name = u"kvq" + QString::number(depth - 1);
        s = m_connection->execNative(u"ROLLBACK TO " + name);
        if (s.ok())
            s = m_connection->execNative(u"RELEASE " + name);
    }
    m_connection->setTransactionDepth(depth - 1);
    m_connection->noteWrite();
    if (!definitionsKept || !s.ok())
        m_connection->invalidateSchema();
    return s;
}

int Database::transactionDepth() const
{
    return m_connection->transactionDepth();
}

Transaction::Transaction(Database& db) : m_db(db), m_started(db.beginTransaction()) {}

Transaction::~Transaction()
{
    // A destructor cannot report; a failed rollback leaves the transaction
    // to the connection, which rolls it back when it closes.
    if (m_started.ok() && !m_done)
        (void)m_db.rollback();
}

Status Transaction::commit()
{
    if (!m_started.ok())
        return m_started;
    m_done = true;
    return m_db.commit();
}

Status Transaction::commitToDisk()
{
    if (!m_started.ok())
        return m_started;
    const bool outermost = m_db.m_connection->transactionDepth() == 1;
    if (Status committed = commit(); !committed.ok() || !outermost)
        return committed;
    // The commit stands in the write-ahead log, written but not yet synced;
    // syncing the log's file is what a commit with full syncs does. Without
    // a log (a rollback journal) the commit synced as its setting says.
    const QByteArray log = QFile::encodeName(m_db.path() + u"-wal");
    const int fd = ::open(log.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Status() : Status(Error{3026, QString::fromLocal8Bit(std::strerror(errno))});
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        return Error{3026, QString::fromLocal8Bit(std::strerror(error))};
    return {};
}

// --- table definitions ---------------------------------------------------------------

// The table definitions may have been changed by another connection (the
// structural changes of the upgrade work on connections of their own): the
// schema version of the file tells, read at every question. What
// refreshFromFile answers is whether anything had changed, not a failure, so
// these questions do not need it.
QStringList Database::tableNames()
{
    m_connection->refreshFromFile();
    return m_connection->tableNames();
}

bool Database::tableExists(const QString& name)
{
    return canonicalTableName(name).has_value();
}

std::optional<QString> Database::canonicalTableName(const QString& name)
{
    m_connection->refreshFromFile();
    const auto t = m_connection->table(name);
    if (!t || t->sqlRef.startsWith(u"temp."))
        return std::nullopt;
    const QStringList all = m_connection->tableNames();
    for (const QString& n : all)
        if (n.toUpper() == name.toUpper())
            return n;
    return std::nullopt;
}

Result<QList<FieldInfo>> Database::fields(const QString& table)
{
    m_connection->refreshFromFile();
    const auto t = m_connection->table(table);
    if (!t)
        return errors::make(errors::ItemNotFound, table);
    QList<FieldInfo> out;
    for (const ColumnInfo& c : m_connection->columnInfo(*t)->columns)
        out.append(FieldInfo{c.name, c.type, c.size, c.notNull, c.rowKey, c.defaultSql});
    if (out.isEmpty() && t->linked)
        return errors::make(errors::TableNotFound, t->name);
    return out;
}

bool Database::fieldExists(const QString& table, const QString& field)
{
    m_connection->refreshFromFile();
    const auto t = m_connection->table(table);
    return t && m_connection->column(*t, field).has_value();
}

Status Database::createTable(const TableDef& def)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    if (m_connection->table(def.name))
        return errors::make(errors::TableExists, def.name);
    QStringList columns;
    for (const FieldDef& f : def.fields)
        columns.append(columnSql(f));
    Transaction tx(*this);
    if (!tx.started().ok())
        return tx.started();
    if (Status s = m_connection->execNative(u"CREATE TABLE " + quoteIdentifier(def.name) + u" (" + columns.join(u", ")
                                            + u')');
        !s.ok())
        return s;
    m_connection->invalidateSchema();
    for (const IndexDef& index : def.indexes)
        if (Status s = createIndex(def.name, index); !s.ok())
            return s;
    const Status committed = tx.commit();
    m_connection->invalidateSchema();
    return committed;
}

Result<SchemaLookup::Table> Database::definableTable(const QString& table) const
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s.error();
    const auto t = m_connection->table(table);
    if (!t)
        return errors::make(errors::ItemNotFound, table);
    if (t->linked)
        return Error{kLinkedTableDesign,
                     QStringLiteral("Datendefinitionen können nicht für verknüpfte Tabellen ausgeführt werden.")};
    return *t;
}

Status Database::addField(const QString& table, const FieldDef& field)
{
    const auto definable = definableTable(table);
    if (!definable.ok())
        return definable.error();
    const SchemaLookup::Table& t = definable.value();
    if (m_connection->column(t, field.name))
        return errors::make(errors::FieldDefinedTwice, field.name);
    if (field.autoIncrement || defaultSql(field).startsWith(u'('))
        return rebuildTable(t, &field, nullptr);
    FieldDef f = field;
    // A new required field needs a default for the rows already there.
    if (f.required && defaultSql(f).isEmpty())
        f.required = false;
    const Status s = m_connection->execNative(u"ALTER TABLE " + t.sqlRef + u" ADD COLUMN " + columnSql(f));
    m_connection->invalidateSchema();
    return s;
}

// SQLite numbers rows automatically only through the row key, which ALTER
// TABLE cannot add, adds no field whose default is computed (such as "Now")
// to a table that has rows, and cannot change the declared type of a
// column. For those changes the table is made again with the new field at
// its end, or with the field declared anew, and the rows are copied over,
// all in one transaction; the counter goes on where it was.
Status Database::rebuildTable(const SchemaLookup::Table& t, const FieldDef* appended, const FieldDef* redeclared)
{
    const TableColumns* cols = m_connection->columnInfo(t);
    if (appended && appended->autoIncrement)
        for (const ColumnInfo& c : cols->columns)
            if (c.rowKey)
                return errors::make(errors::ObjectInCollection, appended->name);
    QStringList definitions, names;
    QString rowKey;
    for (const ColumnInfo& c : cols->columns) {
        QString d;
        if (c.rowKey) {
            d = quoteIdentifier(c.name) + u" INTEGER PRIMARY KEY AUTOINCREMENT";
            rowKey = c.name;
        } else {
            const bool changes = redeclared && c.name.compare(redeclared->name, Qt::CaseInsensitive) == 0;
            d = quoteIdentifier(c.name) + u' '
                + (changes ? declaredType(redeclared->type, redeclared->size) : declaredType(c.type, c.size))
                + u" COLLATE " + QLatin1String(kTextCollation);
            if (c.notNull)
                d += u" NOT NULL";
            // The stored default comes back without its brackets
            // ("datetime('now', 'localtime')"); only in brackets may an
            // expression stand after DEFAULT.
            if (!c.defaultSql.isEmpty())
                d += u" DEFAULT (" + c.defaultSql + u')';
        }
        definitions.append(d);
        names.append(quoteIdentifier(c.name));
    }
    if (appended)
        definitions.append(columnSql(*appended));

    QStringList indexSql;
    QVariant sequence;
    {
        auto st = m_connection->prepareNative(QStringLiteral(
            "SELECT sql FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL"));
        if (!st.ok())
            return st.error();
        if (Status b = m_connection->bindValue(st.value().get(), 1, t.name); !b.ok())
            return b;
        while (sqlite3_step(st.value().get()) == SQLITE_ROW)
            indexSql.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.value().get(), 0))));
    }
    if (!rowKey.isEmpty()) {
        auto seq = m_connection->prepareNative(QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ?1"));
        if (seq.ok()) {
            if (Status b = m_connection->bindValue(seq.value().get(), 1, t.name); !b.ok())
                return b;
            if (sqlite3_step(seq.value().get()) == SQLITE_ROW)
                sequence = static_cast<qlonglong>(sqlite3_column_int64(seq.value().get(), 0));
        }
    }
    Transaction tx(*this);
    if (!tx.started().ok())
        return tx.started();
    const QString temp = QStringLiteral("_kvq_rebuild");
    const QStringList steps = {
        u"CREATE TABLE " + quoteIdentifier(temp) + u" (" + definitions.join(u", ") + u')',
        u"INSERT INTO " + quoteIdentifier(temp) + u" (" + names.join(u", ") + u") SELECT " + names.join(u", ")
            + u" FROM " + t.sqlRef + u" ORDER BY rowid",
        u"DROP TABLE " + t.sqlRef,
        u"ALTER TABLE " + quoteIdentifier(temp) + u" RENAME TO " + quoteIdentifier(t.name),
    };
    for (const QString& step : steps)
        if (Status s = m_connection->execNative(step); !s.ok())
            return s;
    for (const QString& sql : std::as_const(indexSql))
        if (Status s = m_connection->execNative(sql); !s.ok())
            return s;
    if (!isNull(sequence)) {
        auto st = m_connection->prepareNative(QStringLiteral(
            "UPDATE main.sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"));
        if (!st.ok())
            return st.error();
        if (Status b = m_connection->bindValue(st.value().get(), 1, sequence); !b.ok())
            return b;
        if (Status b = m_connection->bindValue(st.value().get(), 2, t.name); !b.ok())
            return b;
        if (const int rc = sqlite3_step(st.value().get()); rc != SQLITE_DONE)
            return m_connection->lastError(rc);
    }
    const Status committed = tx.commit();
    m_connection->invalidateSchema();
    return committed;
}

Status Database::alterField(const QString& table, const QString& field, FieldType type, int size)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    const auto t = m_connection->table(table);
    if (!t)
        return errors::make(errors::TableNotFound, table);
    if (t->linked)
        return Error{kLinkedTableDesign,
                     QStringLiteral("Datendefinitionen können nicht für verknüpfte Tabellen ausgeführt werden.")};
    const TableColumns* cols = m_connection->columnInfo(*t);
    const auto at = cols->byUpperName.constFind(field.toUpper());
    if (at == cols->byUpperName.cend())
        return errors::make(errors::ItemNotFound, field);
    const ColumnInfo* c = &cols->columns.at(at.value());
    const int wanted = type == FieldType::Text ? (size > 0 ? size : 255) : 0;
    const int current = c->type == FieldType::Text ? (c->size > 0 ? c->size : 255) : 0;
    if (c->rowKey || (c->type == type && current == wanted))
        return {};
    FieldDef redeclared;
    redeclared.name = c->name;
    redeclared.type = type;
    redeclared.size = wanted;
    return rebuildTable(*t, nullptr, &redeclared);
}

Status Database::dropField(const QString& table, const QString& field)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    const auto t = m_connection->table(table);
    if (!t)
        return errors::make(errors::ItemNotFound, table);
    const auto c = m_connection->column(*t, field);
    if (!c)
        return errors::make(errors::ItemNotFound, field);
    if (t->linked)
        return Error{kLinkedTableDesign,
                     QStringLiteral("Datendefinitionen können nicht für verknüpfte Tabellen ausgeführt werden.")};
    Status s = m_connection->execNative(u"ALTER TABLE " + t->sqlRef + u" DROP COLUMN " + quoteIdentifier(c->name));
    if (!s.ok() && (s.error().description.contains(u"cannot drop") || s.error().description.contains(u"index")))
        s = errors::make(errors::FieldInIndex, c->name);
    m_connection->invalidateSchema();
    return s;
}

Status Database::renameField(const QString& table, const QString& field, const QString& newName)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    const auto t = m_connection->table(table);
    if (!t)
        return errors::make(errors::ItemNotFound, table);
    const auto c = m_connection->column(*t, field);
    if (!c)
        return errors::make(errors::ItemNotFound, field);
    if (m_connection->column(*t, newName) && newName.toUpper() != field.toUpper())
        return errors::make(errors::FieldDefinedTwice, newName);
    const Status s = m_connection->execNative(u"ALTER TABLE " + t->sqlRef + u" RENAME COLUMN "
                                              + quoteIdentifier(c->name) + u" TO " + quoteIdentifier(newName));
    m_connection->invalidateSchema();
    return s;
}

Status Database::createIndex(const QString& table, const IndexDef& index)
{
    const auto definable = definableTable(table);
    if (!definable.ok())
        return definable.error();
    const SchemaLookup::Table& t = definable.value();
    QStringList cols;
    for (const QString& f : index.fields) {
        const auto c = m_connection->column(t, f);
        if (!c)
            return errors::make(errors::ItemNotFound, f);
        cols.append(quoteIdentifier(c->name));
    }
    const bool unique = index.unique || index.primary;
    const Status s = m_connection->execNative(u"CREATE " + QString(unique ? QStringLiteral("UNIQUE ") : QString())
                                              + u"INDEX " + quoteIdentifier(indexSqlName(t.name, index.name))
                                              + u" ON " + t.sqlRef + u" (" + cols.join(u", ") + u')');
    m_connection->invalidateSchema();
    return s;
}

Status Database::dropIndex(const QString& table, const QString& index)
{
    const auto definable = definableTable(table);
    if (!definable.ok())
        return definable.error();
    const SchemaLookup::Table& t = definable.value();
    if (!indexNames(t.name).contains(index, Qt::CaseInsensitive))
        return errors::make(errors::ItemNotFound, index);
    const Status s = m_connection->execNative(u"DROP INDEX " + quoteIdentifier(indexSqlName(t.name, index)));
    m_connection->invalidateSchema();
    return s;
}

QStringList Database::indexNames(const QString& table)
{
    QStringList names;
    const auto t = m_connection->table(table);
    if (!t || t->linked)
        return names;
    auto st = m_connection->prepareNative(
        QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ?1"));
    if (!st.ok())
        return names;
    if (!m_connection->bindValue(st.value().get(), 1, t->name).ok())
        return names;
    const QString prefix = t->name + u'.';
    while (sqlite3_step(st.value().get()) == SQLITE_ROW) {
        const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.value().get(), 0)));
        if (n.startsWith(prefix))
            names.append(n.mid(prefix.size()));
    }
    return names;
}

Status Database::dropTable(const QString& table)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    const auto t = m_connection->table(table);
    if (!t || t->sqlRef.startsWith(u"temp."))
        return errors::make(errors::ItemNotFound, table);
    Status s;
    if (t->linked) {
        auto st = m_connection->prepareNative(QStringLiteral("DELETE FROM \"_kvq_links\" WHERE \"Name\" = ?1"));
        if (!st.ok())
            return st.error();
        if (Status s = m_connection->bindValue(st.value().get(), 1, *canonicalTableName(table)); !s.ok())
            return s;
        const int rc = sqlite3_step(st.value().get());
        if (rc != SQLITE_DONE)
            s = m_connection->lastError(rc);
        st = Result<Statement>(Statement());
        m_connection->refreshLinks();
    } else {
        s = m_connection->execNative(u"DROP TABLE " + t->sqlRef);
        m_connection->invalidateSchema();
    }
    return s;
}

QStringList Database::queryNames()
{
    return m_connection->queryNames();
}

Status Database::dropQuery(const QString& query)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    const auto t = m_connection->table(query);
    if (!t || !t->view || t->sqlRef.startsWith(u"temp."))
        return errors::make(errors::ItemNotFound, query);
    const Status s = m_connection->execNative(u"DROP VIEW " + t->sqlRef);
    m_connection->invalidateSchema();
    return s;
}

// --- links -----------------------------------------------------------------------------

Status Database::createLink(const QString& name, const QString& holdingFile, const QString& sourceTable)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    if (m_connection->table(name))
        return errors::make(errors::TableExists, name);
    // The holding file and its table must exist, as for any link. A file
    // already attached for other links is asked directly.
    QString storedName;
    if (const auto attached = m_connection->attachedTable(holdingFile, sourceTable)) {
        storedName = *attached;
    } else {
        OpenOptions readOnly;
        readOnly.readOnly = true;
        auto holder = Connection::open(holdingFile, readOnly, false);
        if (!holder.ok())
            return holder.error();
        const auto t = holder.value()->table(sourceTable);
        if (!t || t->linked)
            return errors::make(errors::TableNotFound, sourceTable);
        storedName = t->name;
    }
    if (Status s = m_connection->execNative(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS \"_kvq_links\" (\"Name\" TEXT NOT NULL PRIMARY KEY, \"Connect\" TEXT, "
            "\"ForeignName\" TEXT)"));
        !s.ok())
        return s;
    auto st = m_connection->prepareNative(QStringLiteral("INSERT INTO \"_kvq_links\" VALUES (?1, ?2, ?3)"));
    if (!st.ok())
        return st.error();
    if (Status s = m_connection->bind(st.value().get(), {name, linkConnect(holdingFile, storedName), storedName});
        !s.ok())
        return s;
    const int rc = sqlite3_step(st.value().get());
    st = Result<Statement>(Statement());
    if (rc != SQLITE_DONE)
        return m_connection->lastError(rc);
    m_connection->refreshLinks();
    return {};
}

Status Database::setLinkConnect(const QString& name, const QString& connect)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    QString stored;
    for (const LinkInfo& l : m_connection->links())
        if (l.name.toUpper() == name.toUpper())
            stored = l.name;
    if (stored.isEmpty())
        return errors::make(errors::ItemNotFound, name);
    QString foreign = name;
    const qsizetype t = connect.indexOf(QStringLiteral(";TABLE="), 0, Qt::CaseInsensitive);
    if (t >= 0)
        foreign = connect.mid(t + 7);
    auto st = m_connection->prepareNative(
        QStringLiteral("UPDATE \"_kvq_links\" SET \"Connect\" = ?1, \"ForeignName\" = ?2 WHERE \"Name\" = ?3"));
    if (!st.ok())
        return st.error();
    if (Status s = m_connection->bind(st.value().get(), {connect, foreign, stored}); !s.ok())
        return s;
    const int rc = sqlite3_step(st.value().get());
    st = Result<Statement>(Statement());
    if (rc != SQLITE_DONE)
        return m_connection->lastError(rc);
    m_connection->refreshLinks();
    return {};
}

QList<LinkInfo> Database::links()
{
    return m_connection->links();
}

void Database::detachLinks()
{
    m_connection->detachAll();
}

bool Database::reattachLinks()
{
    if (m_connection->transactionDepth() > 0)
        return false;
    m_connection->detachAll();
    m_connection->refreshLinks();
    return true;
}

// --- two files as one unit ------------------------------------------------------------

Status Database::definitionsAllowed() const
{
    if (m_connection->isUnitPartner())
        return errors::make(errors::InvalidOperation);
    return {};
}

Status runAsOneUnit(std::unique_ptr<Database>& first, std::unique_ptr<Database>& second,
                    const std::function<Status()>& work)
{
    if (!first || !second || !first->isOpen() || !second->isOpen())
        return errors::make(errors::ObjectInvalid);
    Connection& a = *first->m_connection;
    Connection& b = *second->m_connection;
    if (a.transactionDepth() > 0 || b.transactionDepth() > 0)
        return errors::make(errors::InvalidOperation);

    // The program's connections open again after the unit. One that cannot
    // is the unit's failure, also after its work was committed: the program
    // would go on without its database, as if all were well.
    bool committed = false;
    const auto resume = [&](const Status& result) -> Status {
        const Status first = a.resume();
        const Status second = b.resume();
        const Status reopened = !first.ok() ? first : second;
        if (reopened.ok())
            return result;
        const QString what = committed ? QStringLiteral(
                                 "Die Änderungen sind gespeichert, aber die Datenbank konnte "
                                 "danach nicht wieder geöffnet werden: ")
                                       : QStringLiteral("Die Datenbank konnte nicht wieder geöffnet werden: ");
        return Error{reopened.error().number, what + reopened.error().description};
    };

    // The files are let go, so that the unit alone holds them.
    if (Status s = a.suspend(); !s.ok())
        return s;
    if (Status s = b.suspend(); !s.ok())
        return resume(s);
    auto opened = Connection::openUnit(a.path(), b.path(), a.options());
    if (!opened.ok())
        return resume(opened.error());
    UnitConnections unit = std::move(opened).value();
    Status result;
    {
        std::unique_ptr<Database> unitFirst(new Database(unit.first));
        std::unique_ptr<Database> unitSecond(new Database(unit.second));
        result = unitFirst->beginTransaction();
        if (result.ok()) {
            // The work reaches the files through the databases it knows.
            std::swap(first, unitFirst);
            std::swap(second, unitSecond);
            result = work();
            std::swap(first, unitFirst);
            std::swap(second, unitSecond);
            if (result.ok()) {
                result = unitFirst->commit();
                committed = result.ok();
            }
            // A commit that failed was undone by SQLite, or its journals
            // undo it when the file is next opened; the rest is rolled back.
            while (unitFirst->transactionDepth() > 0)
                (void)unitFirst->rollback();
        }
    }
    Connection::closeUnit(unit);
    return resume(result);
}

// --- copies --------------------------------------------------------------------------------

Result<QList<qint64>> Database::copyRowsFrom(const QString& sourceFile, const QStringList& tables,
                                             const QString& keyField, const QVariant& keyValue)
{
    Connection& c = *m_connection;
    if (!c.isOpen())
        return errors::make(errors::ObjectInvalid);
    if (c.transactionDepth() > 0 || !sqlite3_get_autocommit(c.handle()))
        return errors::make(errors::InvalidOperation);
    const QString file = platform::files::findCaseInsensitive(platform::files::toNativeSeparators(sourceFile));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return errors::make(errors::FileNotFound, sourceFile);

    const QString alias = QStringLiteral("kvq_source");
    {
        auto attach = c.prepareNative(u"ATTACH DATABASE ?1 AS " + quoteIdentifier(alias));
        if (!attach.ok())
            return attach.error();
        if (Status s = c.bindValue(attach.value().get(), 1, file); !s.ok())
            return s.error();
        if (const int rc = sqlite3_step(attach.value().get()); rc != SQLITE_DONE)
            return c.lastError(rc, sourceFile);
    }
    // Whatever happens, the source is let go again; the statements that
    // named it go first.
    struct Release {
        Connection& c;
        QString alias;
        ~Release()
        {
            if (!sqlite3_get_autocommit(c.handle()))
                (void)c.execNative(QStringLiteral("ROLLBACK"));
            c.invalidateSchema();
            (void)c.execNative(u"DETACH DATABASE " + quoteIdentifier(alias));
        }
    } release{c, alias};

    if (Status s = c.execNative(QStringLiteral("BEGIN")); !s.ok())
        return s.error();
    QList<qint64> copied;
    for (const QString& name : tables) {
        const auto target = c.table(name);
        if (!target || target->linked || target->view)
            return errors::make(errors::TableNotFound, name);
        QHash<QString, QString> sourceColumns;  // by upper-cased name
        {
            auto info = c.prepareNative(u"PRAGMA " + quoteIdentifier(alias) + u".table_info(" + quoteIdentifier(target->name)
                                        + u')');
            if (!info.ok())
                return info.error();
            while (sqlite3_step(info.value().get()) == SQLITE_ROW) {
                const QString column =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.value().get(), 1)));
                sourceColumns.insert(column.toUpper(), column);
            }
        }
        if (sourceColumns.isEmpty())
            return errors::make(errors::TableNotFound, name);
        const QString key = sourceColumns.value(keyField.toUpper());
        if (key.isEmpty())
            return errors::make(errors::ItemNotFound, keyField);
        QStringList into, from;
        for (const ColumnInfo& column : c.columnInfo(*target)->columns) {
            const QString source = sourceColumns.value(column.name.toUpper());
            if (source.isEmpty())
                continue;
            into.append(quoteIdentifier(column.name));
            from.append(quoteIdentifier(source));
        }
        auto insert = c.prepareNative(u"INSERT INTO " + target->sqlRef + u" (" + into.join(u", ") + u") SELECT "
                                      + from.join(u", ") + u" FROM " + quoteIdentifier(alias) + u'.'
                                      + quoteIdentifier(target->name) + u" WHERE " + quoteIdentifier(key) + u" = ?1");
        if (!insert.ok())
            return insert.error();
        if (Status s = c.bindValue(insert.value().get(), 1, keyValue); !s.ok())
            return s.error();
        if (const int rc = sqlite3_step(insert.value().get()); rc != SQLITE_DONE)
            return c.lastError(rc, name);
        copied.append(static_cast<qint64>(sqlite3_changes64(c.handle())));
    }
    if (Status s = c.execNative(QStringLiteral("COMMIT")); !s.ok())
        return s.error();
    c.noteWrite();
    return copied;
}

// --- properties and password -----------------------------------------------------------

std::optional<QVariant> Database::property(const QString& name)
{
    const auto v = scalarMeta(m_connection->handle(), u"prop:" + name.toUpper());
    if (!v)
        return std::nullopt;
    return QVariant(*v);
}

Status Database::setProperty(const QString& name, const QVariant& value)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    return setMeta(*m_connection, u"prop:" + name.toUpper(), toText(value));
}

Status Database::createProperty(const QString& name, const QVariant& value)
{
    if (property(name))
        return errors::make(errors::ObjectInCollection, name);
    return setProperty(name, value);
}

Status Database::setPassword(const QString& oldPassword, const QString& newPassword)
{
    if (Status s = definitionsAllowed(); !s.ok())
        return s;
    const auto stored = scalarMeta(m_connection->handle(), QStringLiteral("password"));
    if (stored && !stored->isEmpty() && !verifyPasswordHash(oldPassword, *stored))
        return errors::make(errors::InvalidPassword);
    if (newPassword.isEmpty())
        return setMeta(*m_connection, QStringLiteral("password"), std::nullopt);
    return setMeta(*m_connection, QStringLiteral("password"), makePasswordHash(newPassword));
}

Result<Translation> Database::translation(const QString& statement)
{
    const Translation* tr = nullptr;
    auto st = m_connection->prepare(statement, {}, &tr);
    if (!st.ok() && st.error().number != errors::TooFewParameters)
        return st.error();
    if (!st.ok()) {
        // Statements with "?" of their own are translated without values.
        const sql::LexResult lexed = sql::tokenize(statement);
        TranslationError error;
        auto t = translate(lexed, *m_connection, &error);
        if (!t)
            return errors::make(error.number, error.text);
        return *t;
    }
    return *tr;
}

Status Database::check(const QString& statement)
{
    const sql::LexResult lexed = sql::tokenize(statement);
    int explicitParameters = 0;
    for (const sql::Token& t : lexed.tokens)
        explicitParameters += t.kind == sql::TokenKind::Parameter ? 1 : 0;
    auto st = m_connection->prepare(statement, QVariantList(explicitParameters));
    if (!st.ok())
        return st.error();
    return {};
}

// --- files -------------------------------------------------------------------------------

Status compactDatabase(const QString& source, const QString& target)
{
    const QString resolvedTarget = platform::files::resolve(platform::files::toNativeSeparators(target));
    if (QFileInfo::exists(resolvedTarget))
        return errors::make(errors::DatabaseExists, target);
    auto c = Connection::open(source, {}, false);
    if (!c.ok())
        return c.error();
    // The copy holds the source's rows: it has the source's rights before
    // the first of them is written (the engine takes an empty file).
    const QFileDevice::Permissions rights =
        platform::files::copyPermissions(QFile::permissions(c.value()->path()));
    if (const Status made = platform::files::createFileWithRights(resolvedTarget, rights); !made.ok())
        return made.error().number == 58 ? errors::make(errors::DatabaseExists, target) : made.error();
    const auto discard = [&](const Error& e) {
        QFile::remove(resolvedTarget);
        return Status(e);
    };
    auto st = c.value()->prepareNative(QStringLiteral("VACUUM INTO ?1"));
    if (!st.ok())
        return discard(st.error());
    if (Status s = c.value()->bindValue(st.value().get(), 1, resolvedTarget); !s.ok())
        return discard(s.error());
    const int rc = sqlite3_step(st.value().get());
    if (rc != SQLITE_DONE) {
        const Error e = c.value()->lastError(rc);
        QFile::remove(resolvedTarget);
        return e;
    }
    return {};
}

Status repairDatabase(const QString& path)
{
    auto c = Connection::open(path, {}, false);
    if (!c.ok())
        return c.error();
    auto st = c.value()->prepareNative(QStringLiteral("PRAGMA integrity_check"));
    if (!st.ok())
        return st.error();
    bool healthy = sqlite3_step(st.value().get()) == SQLITE_ROW
                   && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st.value().get(), 0)), "ok") == 0;
    st = Result<Statement>(Statement());
    if (healthy)
        return {};
    if (c.value()->execNative(QStringLiteral("REINDEX")).ok() && c.value()->execNative(QStringLiteral("VACUUM")).ok())
        return {};
    return errors::make(errors::DatabaseDamaged, path);
}

Status checkIntegrity(const QString& path)
{
    auto c = Connection::open(path, {}, false);
    if (!c.ok())
        return c.error();
    auto st = c.value()->prepareNative(QStringLiteral("PRAGMA integrity_check"));
    if (!st.ok())
        return st.error();
    const int rc = sqlite3_step(st.value().get());
    if (rc != SQLITE_ROW)
        return c.value()->lastError(rc, path);
    const QString finding = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.value().get(), 0)));
    if (finding == u"ok")
        return {};
    return Error{errors::make(errors::DatabaseDamaged, path).number, path + u": " + finding};
}

}  // namespace platform::db
