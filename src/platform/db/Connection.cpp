/*
 * Runs statements written for Jet against a SQLite file, with linked files attached to the same
 * handle. A statement's text is looked up in several caches, translated if it is new, turned into
 * a prepared statement that is borrowed and given back, and bound with the caller's values
 * followed by its own literals. Names and columns come from a schema cache; a moved data version
 * outside a transaction leads to a fresh look at the file and, where tables or links changed,
 * empties what was derived from them. Counters instead of walks mark lent statements and recent
 * slots as outdated. A unit of two files is a pair of connections over one handle, the second
 * closed before the first.
 */
#include "platform/db/Connection.h"

#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/PlainUtf8.h"
#include "platform/db/Password.h"
#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <sqlite3.h>

#include <string>

#include <atomic>

namespace platform::db {

namespace {

// The same number bounds the recordset shapes and the written tables. Statements make room one at
// a time, the longest unused first; those two maps are emptied whole when they are full.
constexpr int kStatementCacheSize = 400;
// Statements of one text kept at most (each lent to one user at a time).
constexpr int kCopiesPerText = 4;
// An upper bound in milliseconds: openUnit() takes the smaller of this and the caller's busy
// timeout, so 5000 becomes 250 while 100 stays 100.
constexpr int kUnitSwitchWaitMs = 250;
// Holds for each of the three translation maps by itself. A full map is emptied rather than
// thinned out, so the statements in use are simply translated or copied into it again.
constexpr int kTranslationCacheSize = 2000;

// The slot follows from where the characters lie and how many there are, not from what they say.
// Equal texts at two addresses may land in two slots, and different texts may share one, so
// whoever uses a slot must still compare the text before trusting what it holds.
int recentSlotOf(const QString& statement, int slotCount)
{
    // Texts lie at addresses a few words apart: a multiplying hash spreads
    // them over the slots.
    const auto at = static_cast<quint64>(reinterpret_cast<quintptr>(statement.constData()))
                    ^ static_cast<quint64>(statement.size());
    // The multiplication carries the differences of the low address bits upwards, so the upper
    // half of the product is used. The remainder keeps the index between 0 and slotCount - 1;
    // slotCount must not be 0.
    return static_cast<int>(((at * 0x9E3779B97F4A7C15ull) >> 32) % static_cast<quint64>(slotCount));
}

// The folding for keys of names and paths that are compared without regard to case. A key must be
// folded the same way when it is stored and when it is looked up, or the entry is not found.
QString upper(const QString& s)
{
    return s.toUpper();
}

}  // namespace

// A quote inside the name is doubled, so the name cannot end the quoting early: a"b becomes
// "a""b". The result is ready to stand in SQL text; quoting it a second time would name something
// else.
QString quoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// --- Statement -------------------------------------------------------------------

Statement::Statement(Connection* owner, sqlite3_stmt* stmt, QString sql, void* entry)
    : m_owner(owner), m_stmt(stmt), m_sql(std::move(sql)), m_generation(owner ? owner->statementGeneration() : 0),
      m_entry(entry)
{
}

// Going out of scope hands the statement back to the cache instead of finalizing it. The owner is
// asked whether it is open, so the Connection object must still exist at this point, even if it
// was closed before.
Statement::~Statement()
{
    giveBack();
}

// The source loses its statement and entry, so one object alone gives the statement back. Its
// owner and generation may stay, because giveBack() looks at m_stmt first and does nothing without
// one.
Statement::Statement(Statement&& other) noexcept
    : m_owner(other.m_owner), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_generation(other.m_generation),
      m_entry(other.m_entry)
{
    other.m_stmt = nullptr;
    other.m_entry = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // What this object still holds goes back before it is overwritten; otherwise its cache
        // entry would stay marked as lent and never be handed out again. The test for
        // self-assignment above keeps a statement from being given back while it is being assigned
        // to itself.
        giveBack();
        m_owner = other.m_owner;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_generation = other.m_generation;
        m_entry = other.m_entry;
        other.m_stmt = nullptr;
        other.m_entry = nullptr;
    }
    return *this;
}

// False once the connection is closed or its statement cache was emptied, for instance after a
// change of tables. A holder that keeps a statement for long asks this before stepping it again.
bool Statement::isCurrent() const
{
    return m_stmt && m_owner && m_owner->isOpen() && m_owner->statementGeneration() == m_generation;
}

// Hands the bare statement to the caller, who must finalize it from now on. Its cache entry is
// removed first, or the cache would lend or finalize the same statement a second time. With a
// moved generation the entry no longer exists, so its pointer must not be touched.
sqlite3_stmt* Statement::release()
{
    sqlite3_stmt* s = m_stmt;
    if (s && m_entry && m_owner && m_owner->isOpen() && m_owner->statementGeneration() == m_generation)
        m_owner->forgetCachedStatement(m_entry);
    m_stmt = nullptr;
    m_entry = nullptr;
    return s;
}

void Statement::giveBack()
{
    // The generation decides who finalizes. While it is unchanged the entry is alive and the
    // statement returns to the cache; otherwise m_entry points at something already erased and the
    // statement ends here. This also works after close(), since sqlite3_close_v2 keeps the handle
    // alive until its last statement is finalized.
    if (!m_stmt)
        return;
    if (m_owner && m_owner->isOpen() && m_owner->statementGeneration() == m_generation)
        m_owner->returnStatement(m_stmt, m_sql, m_entry);
    else
        sqlite3_finalize(m_stmt);  // the cache let go of its entry meanwhile
    m_stmt = nullptr;
    m_entry = nullptr;
}

// --- reading values --------------------------------------------------------------

namespace {

// A date column's text in the form dates are stored in ("2023-05-02"), read
// from the engine's characters; no value for any other text, which then
// goes the general way.
std::optional<QDate> storedDate(sqlite3_stmt* stmt, int i)
{
    // The length is tested first, so that the positions 4 and 7 and all the digits read below, up
    // to position 9, lie within the text.
    if (sqlite3_column_bytes(stmt, i) != 10)
        return std::nullopt;
    const auto* t = sqlite3_column_text(stmt, i);
    if (t[4] != '-' || t[7] != '-')
        return std::nullopt;
    const auto digits = [t](int from, int count) {
        int v = 0;
        for (int k = from; k < from + count; ++k) {
            if (t[k] < '0' || t[k] > '9')
                return -1;
            v = v * 10 + (t[k] - '0');
        }
        return v;
    };
    // Passing the shape test is not enough: "2023-02-30" has its hyphens and digits in place but
    // names no day, so it gives no value and is left to the general way.
    const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace

// SQLite stores a type with each value, not with the column, so the stored kind is looked at first
// and the field's type then shapes the result. A stored 7 reads as "7" in a text field, as 7.0 in
// a currency field and as -1 in a Boolean one. Without a type the value comes back as it is
// stored.
QVariant readColumn(sqlite3_stmt* stmt, int i, std::optional<FieldType> type)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, i);
        if (type) {
            switch (*type) {
            case FieldType::Boolean: return v != 0 ? -1 : 0;
            case FieldType::Text:
            case FieldType::Memo: return QString::number(v);
            case FieldType::Double:
            case FieldType::Single:
            case FieldType::Currency: return static_cast<double>(v);
            case FieldType::Date:
                // A day count as a date; one beyond any day a date holds
                // stays the number it is.
                if (const auto date = toDateTime(static_cast<double>(v)))
                    return QVariant::fromValue(date->date());
                break;
            default: break;
            }
        }
        // Whole numbers come back as int where they fit and as a 64-bit number beyond that:
        // 2147483647 is an int, 2147483648 is not. Callers that look at the type of the variant
        // have to expect both.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
        return QVariant::fromValue<qlonglong>(v);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, i);
        // Tested before any rounding, so 0.5 in a Boolean field is true and reads as -1.
        if (type && *type == FieldType::Boolean)
            return v != 0.0 ? -1 : 0;
        if (type && (*type == FieldType::Text || *type == FieldType::Memo))
            return numberText(v);
        return v;
    }
    case SQLITE_TEXT: {
        if (type && *type == FieldType::Date)
            if (const std::optional<QDate> date = storedDate(stmt, i))
                return *date;
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                            sqlite3_column_bytes(stmt, i));
        if (type && *type == FieldType::Date) {
            if (const auto dt = toDateTime(s)) {
                // A date field can yield two types: a plain date when the time is midnight, a date
                // with time otherwise. Text that cannot be read as a date goes on to the end of
                // this case and is returned as the text it is.
                if (dt->time() == QTime(0, 0))
                    return dt->date();
                return *dt;
            }
        }
        if (type && *type == FieldType::Boolean)
            return toBool(s) ? -1 : 0;
        return s;
    }
    default:
        // Blobs are what is left here. The bytes are copied into the array, because the engine's
        // buffer holds them only until the statement is stepped, reset or finalized.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
    }
}

// --- the layer's own tables ------------------------------------------------------

bool hasLinkTable(sqlite3* db, const QString& schema)
{
    // Any failure counts as "no such table", since found is set only by a row. The pointer starts
    // as null because sqlite3_finalize is called on each path and accepts a null statement.
    sqlite3_stmt* s = nullptr;
    bool found = false;
    const QByteArray sql = "SELECT 1 FROM " + quoteIdentifier(schema).toUtf8()
                           + ".sqlite_master WHERE type = 'table' AND name = '_kvq_links'";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK)
        found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

// The order by rowid matters: refreshFromFile() compares a fresh list with the kept one place by
// place, and an order that varied between readings would look like changed links. A file without
// the link table gives an empty list.
QList<LinkInfo> readLinks(sqlite3* db, const QString& schema)
{
    QList<LinkInfo> links;
    if (!hasLinkTable(db, schema))
        return links;
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = "SELECT \"Name\", \"Connect\", \"ForeignName\" FROM " + quoteIdentifier(schema).toUtf8()
                           + ".\"_kvq_links\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            LinkInfo link;
            link.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            link.connect = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            link.sourceTable = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
            links.append(link);
        }
    }
    sqlite3_finalize(s);
    return links;
}

// No table, no such key and a stored NULL all give no value, while an empty text is a value. It
// reads from the schema main, whatever schema the connection calls its home.
std::optional<QString> scalarMeta(sqlite3* db, const QString& key)
{
    sqlite3_stmt* s = nullptr;
    std::optional<QString> value;
    if (sqlite3_prepare_v2(db, "SELECT \"Value\" FROM main.\"_kvq_meta\" WHERE \"Key\" = ?1", -1, &s, nullptr)
        == SQLITE_OK) {
        const QByteArray k = key.toUtf8();
        sqlite3_bind_text(s, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
    sqlite3_finalize(s);
    return value;
}

// --- Connection ------------------------------------------------------------------

bool isMissingObject(const Error& e)
{
    // prepare() asks this to decide whether a failed statement deserves a second try: the object
    // may have been created by another connection since the schema was last read.
    return e.number == errors::TableNotFound || e.number == errors::TooFewParameters;
}

// The order is fixed: the path is checked, a new file is made, the handle opened, the password
// compared, and then links and schema are read. From openHandle() on, a failure closes the
// connection before it returns, so the caller never receives a half-open one.
Result<std::shared_ptr<Connection>> Connection::open(const QString& requested, const OpenOptions& options,
                                                     bool create)
{
    const QString path = platform::files::resolve(platform::files::toNativeSeparators(requested));
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return errors::make(errors::PathNotValid, info.absolutePath());
    if (create && info.exists())
        return errors::make(errors::DatabaseExists, requested);
    if (!create && !info.isFile())
        return errors::make(errors::FileNotFound, requested);

    std::shared_ptr<Connection> c(new Connection);
    c->m_path = path;
    c->m_readOnly = options.readOnly;
    // The functions registered on the handle receive the address of this object, so it lives on
    // the heap and must last as long as the handle does.
    c->m_clock = std::make_unique<std::function<QDateTime()>>(options.clock);

    if (create) {
        // An empty file is a new database: made here first, it holds its
        // rights before the engine writes a byte (and its journals take
        // them from it).
        const Status made = platform::files::createFileWithRights(
            path, options.newFileRights.value_or(platform::files::dataFilePermissionsIn(info.absolutePath())));
        // Number 58 is answered as an existing database: the file can appear between the look
        // above and its creation here. Other failures are reported against the folder.
        if (!made.ok())
            return made.error().number == 58 ? errors::make(errors::DatabaseExists, requested)
                                             : errors::make(errors::PathNotValid, info.absolutePath());
    }
    c->m_options = options;
    // openHandle() knows the resolved path only, so a damaged file is reported again with the name
    // the caller asked for; other errors pass through unchanged.
    if (const Status s = c->openHandle(path, create); !s.ok()) {
        c->close();
        return s.error().number == errors::DatabaseDamaged ? errors::make(errors::DatabaseDamaged, requested)
                                                           : s.error();
    }
    if (const Status s = c->verifyPassword(options.connect); !s.ok()) {
        c->close();
        return s.error();
    }
    // The first call attaches the linked files and makes the catalogue view. The second notes the
    // schema and data versions, the starting point against which later checks tell whether another
    // connection changed the file.
    c->refreshLinks();
    c->refreshFromFile();
    return c;
}

// Shared by open() and resume(). An error after the engine opened the file leaves m_db set, and
// the caller has to close it; both callers do.
Status Connection::openHandle(const QString& path, bool create)
{
    const QByteArray encoded = QFile::encodeName(path);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(encoded.constData(), &m_db, flags, nullptr);
    // A failed sqlite3_open_v2 can still leave a handle that must be closed, so it is let go
    // before the pointer is used for the second attempt. A file that was to be created gets no
    // second attempt.
    if (rc != SQLITE_OK && !create) {
        // A file we may not write to can still be read.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        rc = sqlite3_open_v2(encoded.constData(), &m_db, flags, nullptr);
        m_readOnly = true;
    }
    if (rc != SQLITE_OK)
        return errors::make(errors::FileInUse);
    static std::atomic<quint64> openings{0};
    // A number drawn from one counter for the whole process tells this handle from an earlier one
    // of the same connection, even if the engine reuses the address after suspend() and resume().
    // What was kept about the previous handle is dropped with it.
    m_handleEpoch = ++openings;
    m_keptStamps.clear();
    m_activeWriteWatch = nullptr;
    // From here on result codes carry detail in their upper bits, so comparisons with a plain code
    // must mask them first, as done below with 0xFF.
    sqlite3_extended_result_codes(m_db, 1);
    // "..." names a field, never a text: an unknown name must be an error.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerJetFunctions(m_db, m_clock.get());

    // Reading the header tells whether the file is a database at all; a
    // journal left by a process that died is played back here.
    sqlite3_busy_timeout(m_db, m_options.busyTimeoutMs);
    rc = sqlite3_exec(m_db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The low byte is the primary code. SQLITE_BUSY_RECOVERY, 261, is 5 + 256, and 261 & 0xFF
        // gives 5, SQLITE_BUSY.
        const int primary = rc & 0xFF;
        return (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? errors::make(errors::DatabaseDamaged, path)
                                                                       : errors::fromSqlite(m_db, rc, path);
    }
    if (!m_readOnly) {
        // While a unit of two files holds this one in a rollback journal,
        // the file cannot go back to its write-ahead log: that is tried
        // once, without waiting, and the unit brings it back.
        sqlite3_busy_timeout(m_db, 0);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(m_db, m_options.busyTimeoutMs);
        // With a write-ahead log the file is then synced at checkpoints rather than at each
        // commit. A power failure can cost the last commits but does not leave the database
        // inconsistent.
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    // The engine's own page cache (2 MB) is smaller than the tables of a
    // large school: a check run over four times the large college then read
    // its pages from the file again and again and took six times as long as
    // at its size, not four. 32 MB is a bound, not an allocation.
    sqlite3_exec(m_db, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    // The file was opened for writing even when the caller asked for reading, so this switch is
    // what holds such a connection back. It comes last, after the settings above; refreshLinks()
    // lifts it briefly to make its view.
    if (m_options.readOnly)
        sqlite3_exec(m_db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    return {};
}

namespace {

// Must give the same form as the keys refreshLinks() builds for linked files: the name as found on
// disk, absolute and in upper case. If the two differed, a file of the unit would not be
// recognised and would be attached a second time.
QString fileKey(const QString& path)
{
    const QString found = platform::files::findCaseInsensitive(platform::files::toNativeSeparators(path));
    return QFileInfo(found.isEmpty() ? path : found).absoluteFilePath().toUpper();
}

// Sets a file of the handle to a journal mode; the mode the file is in
// afterwards, and the engine's result code of the change when asked.
QString setJournalMode(sqlite3* db, const QString& schema, const char* mode, int* resultCode = nullptr)
{
    QString result;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "PRAGMA " + quoteIdentifier(schema).toUtf8() + ".journal_mode=" + mode;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (resultCode)
        *resultCode = rc;
    return result;
}

// A file of the unit that did not leave its write-ahead log: held by
// another connection (3262), or a failure of the change itself, such as a
// full disk while the log is written back into the file (3026).
Error leftWalFailure(sqlite3* db, int rc, const QString& path)
{
    // A code without an error also arrives here, when the engine answered but stayed in its old
    // mode. That is treated like a busy file and reported as locked.
    const int primary = rc & 0xFF;
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE || primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return errors::make(errors::TableLocked, path);
    return errors::fromSqlite(db, rc, path);
}

}  // namespace

// Opens the first file, takes it out of its write-ahead log, attaches the second and does the same
// there. Then a second Connection is laid over the same handle with the attached schema as its
// home. One transaction on the handle thereby covers both files.
Result<UnitConnections> Connection::openUnit(const QString& firstPath, const QString& secondPath,
                                             const OpenOptions& options)
{
    const QString first = platform::files::resolve(platform::files::toNativeSeparators(firstPath));
    const QString second = platform::files::resolve(platform::files::toNativeSeparators(secondPath));
    for (const QString& path : {first, second})
        if (!QFileInfo(path).isFile())
            return errors::make(errors::FileNotFound, path);

    std::shared_ptr<Connection> a(new Connection);
    a->m_path = first;
    a->m_options = options;
    // A unit exists to write, so a wish for read-only in the given options is overridden; the
    // second connection copies these options further down.
    a->m_options.readOnly = false;
    a->m_clock = std::make_unique<std::function<QDateTime()>>(options.clock);
    // closeUnit() names this schema by the same literal, so a change here has to be made there
    // too.
    const QString unitSchema = QStringLiteral("kvq_unit");
    // The way out for failures once the first connection exists. Before the second file is
    // attached, the change for its schema names an unknown database and fails without effect, so
    // the same steps serve at any stage. The error is returned unchanged, whatever the restoring
    // brings.
    const auto fail = [&](const Error& e) -> Result<UnitConnections> {
        // Whatever left its write-ahead log goes back to it; a file that
        // cannot goes back when the program opens it next.
        if (a->m_db) {
            (void)setJournalMode(a->m_db, unitSchema, "WAL");
            (void)setJournalMode(a->m_db, QStringLiteral("main"), "WAL");
        }
        a->close();
        return e;
    };
    {
        // The journal mode is set below; opening must not put the file into
        // its write-ahead log first.
        const QByteArray encoded = QFile::encodeName(first);
        if (const int rc =
                sqlite3_open_v2(encoded.constData(), &a->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            rc != SQLITE_OK) {
            // The file is there (looked at above): one that cannot be opened
            // is refused to the program (70); the engine's other failures
            // keep their own numbers.
            const int primary = rc & 0xFF;
            return fail(primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ? errors::make(errors::FileInUse)
                                                                             : errors::fromSqlite(a->m_db, rc, first));
        }
        // These settings repeat those of openHandle(), which cannot be used here because it would
        // switch the journal mode. A setting added there for how statements are read most likely
        // belongs here as well.
        sqlite3_extended_result_codes(a->m_db, 1);
        sqlite3_db_config(a->m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(a->m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_timeout(a->m_db, options.busyTimeoutMs);
        registerJetFunctions(a->m_db, a->m_clock.get());
        if (const int rc = sqlite3_exec(a->m_db, "PRAGMA schema_version", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return fail(errors::fromSqlite(a->m_db, rc, first));
    }
    // Both files in a rollback journal and synced in full: only then does
    // one COMMIT write a super-journal that makes the two commits one. A
    // file leaves its write-ahead log only when no other connection has it
    // open; one that another program keeps open is not waited for long.
    sqlite3_busy_timeout(a->m_db, std::min(options.busyTimeoutMs, kUnitSwitchWaitMs));
    int rc = SQLITE_OK;
    if (setJournalMode(a->m_db, QStringLiteral("main"), "DELETE", &rc) != u"delete")
        return fail(leftWalFailure(a->m_db, rc, first));
    // Without full syncs the super-journal would not make the two commits
    // one: a setting that fails ends the unit before any work.
    if (Status s = a->execNative(QStringLiteral("PRAGMA main.synchronous=FULL")); !s.ok())
        return fail(s.error());
    {
        // The path is bound as a parameter, so quotes in it need no care. The block around this
        // ends the loan of the ATTACH statement, which is reset on its return, before the journal
        // mode of the attached file is changed.
        auto attach = a->prepareNative(u"ATTACH DATABASE ?1 AS " + quoteIdentifier(unitSchema));
        if (!attach.ok())
            return fail(attach.error());
        if (Status s = a->bindValue(attach.value().get(), 1, second); !s.ok())
            return fail(s.error());
        if (const int rc = sqlite3_step(attach.value().get()); rc != SQLITE_DONE)
            return fail(a->lastError(rc, second));
    }
    if (setJournalMode(a->m_db, unitSchema, "DELETE", &rc) != u"delete")
        return fail(leftWalFailure(a->m_db, rc, second));
    // The short wait was meant for the switch of journal modes; the work of the unit itself waits
    // as long as the caller allowed.
    sqlite3_busy_timeout(a->m_db, options.busyTimeoutMs);
    if (Status s = a->execNative(u"PRAGMA " + quoteIdentifier(unitSchema) + u".synchronous=FULL"); !s.ok())
        return fail(s.error());

    // Both connections learn where the two files already are. A link that leads from one file of
    // the unit to the other is then read through main or kvq_unit instead of a further attachment,
    // and neither connection detaches them.
    const QHash<QString, QString> fixed = {{fileKey(first), QStringLiteral("main")}, {fileKey(second), unitSchema}};
    a->m_fixedAttachments = fixed;
    // The second connection borrows the handle and, through the registered functions, the clock of
    // the first. It also points to the first as the owner of the transaction depth, so the first
    // must outlive it.
    std::shared_ptr<Connection> b(new Connection);
    b->m_db = a->m_db;
    b->m_path = second;
    b->m_options = a->m_options;
    b->m_home = unitSchema;
    b->m_homeUtf8 = unitSchema.toUtf8();
    // The text contains the home schema, which has just changed from the default. Emptied, it is
    // built anew by currentSchemaVersion() with the right name.
    b->m_schemaVersionSql.clear();
    b->m_ownsHandle = false;
    b->m_depthOwner = a.get();
    b->m_fixedAttachments = fixed;
    // Aliases are names on the shared handle, so the second connection counts its own attachments
    // as m1, m2 and so on.
    b->m_aliasPrefix = QStringLiteral("m");
    // Done once both are fully set up, since each reads the links and tables of its own home
    // schema and makes its own catalogue view.
    for (Connection* c : {a.get(), b.get()}) {
        c->refreshLinks();
        c->refreshFromFile();
    }
    return UnitConnections{a, b};
}

// The second connection goes first and gives up its statements while the handle is still open.
// Then the first lets go of linked files and statements, because open statements would stand in
// the way of the journal change. With a timeout of 0 a file held elsewhere is not waited for. A
// second call finds closed connections and does nothing.
void Connection::closeUnit(UnitConnections& unit)
{
    if (unit.second)
        unit.second->close();
    if (unit.first && unit.first->m_db) {
        unit.first->detachAll();
        unit.first->finalizeCachedStatements();
        sqlite3_busy_timeout(unit.first->m_db, 0);
        (void)setJournalMode(unit.first->m_db, QStringLiteral("kvq_unit"), "WAL");
        (void)setJournalMode(unit.first->m_db, QStringLiteral("main"), "WAL");
        unit.first->close();
    }
}

// Lets go of the file but keeps the object, so that resume() can open it again. It is refused
// inside a transaction and for a connection that does not own its handle. On a closed connection
// it succeeds without doing anything.
Status Connection::suspend()
{
    if (!m_db)
        return {};
    if (!m_ownsHandle || transactionDepth() > 0 || !sqlite3_get_autocommit(m_db))
        return errors::make(errors::TableLocked, m_path);
    detachAll();
    finalizeCachedStatements();
    // Plain sqlite3_close is needed here: it refuses while a statement is alive, whereas
    // sqlite3_close_v2 would report success and keep the file open. After a refusal the connection
    // stays usable, and the detached links are attached again before the next translation.
    if (sqlite3_close(m_db) != SQLITE_OK)
        return errors::make(errors::TableLocked, m_path);  // a recordset still reads it
    m_db = nullptr;
    return {};
}

Status Connection::resume()
{
    if (m_db)
        return {};
    if (Status s = openHandle(m_path, false); !s.ok()) {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
        return s;
    }
    // A new handle has nothing attached. The map has to say so before refreshLinks() compares it
    // with the links, or files would be taken for attached that are not.
    m_attached.clear();
    refreshLinks();
    refreshFromFile();
    return {};
}

Connection::~Connection()
{
    close();
}

// Can be called repeatedly, as the null handle ends it at once. Statements still lent out do not
// stop it: sqlite3_close_v2 postpones the real end until their borrowers finalize them.
void Connection::close()
{
    if (!m_db)
        return;
    finalizeCachedStatements();
    // The second connection of a unit leaves the handle to the first.
    if (m_ownsHandle)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

Error Connection::lastError(int rc, const QString& statement) const
{
    return errors::fromSqlite(m_db, rc, statement);
}

// A file with no stored password, or an empty one, opens without any comparison. Otherwise the
// password is taken from the connect text and checked against the stored hash.
Status Connection::verifyPassword(const QString& connect)
{
    const auto stored = scalarMeta(m_db, QStringLiteral("password"));
    if (!stored || stored->isEmpty())
        return {};
    if (!verifyPasswordHash(passwordFromConnect(connect), *stored))
        return errors::make(errors::InvalidPassword);
    return {};
}

void Connection::returnStatement(sqlite3_stmt* stmt, const QString& sql, void* entry)
{
    // Without the reset a statement left standing on a row would keep its read transaction open.
    // Clearing the bindings afterwards also drops pointers to texts bound in place, whose buffers
    // may not outlive the loan.
    sqlite3_reset(stmt);
    // A statement without parameters (a savepoint, a question of the
    // layer's own) has nothing bound to let go of.
    if (sqlite3_bind_parameter_count(stmt) > 0)
        sqlite3_clear_bindings(stmt);
    if (entry) {
        auto* cached = static_cast<CachedStatement*>(entry);
        cached->lent = false;
        // Moves the entry to the end of the order without creating a new list node, so the
        // iterator kept in the entry stays valid. The front of the list is thus the statement
        // unused for the longest time.
        m_statementOrder.splice(m_statementOrder.end(), m_statementOrder, cached->order);
        return;
    }
    // One more of a text prepared while the others were lent is kept too,
    // up to a few of each text.
    if (m_statements.count(sql) >= static_cast<size_t>(kCopiesPerText)) {
        sqlite3_finalize(stmt);
        return;
    }
    // Lent statements are passed over, since their borrowers still step them. With 400 entries and
    // the oldest one lent, the second oldest is finalized, 399 remain and the new one makes 400
    // again. If all are lent, the cache grows past its bound for a while.
    for (auto oldest = m_statementOrder.begin();
         m_statements.size() >= static_cast<size_t>(kStatementCacheSize) && oldest != m_statementOrder.end();) {
        CachedStatement* cached = *oldest;
        if (cached->lent) {
            ++oldest;
            continue;
        }
        sqlite3_finalize(cached->stmt);
        oldest = m_statementOrder.erase(oldest);
        eraseCachedStatement(cached);
    }
    // The entry is linked after it is in the map, because the order list, the recent slots and
    // lent statements all refer to its final address. That address holds until the entry is
    // erased.
    const auto it = m_statements.emplace(OwnedText(sql), CachedStatement{stmt, false, {}, nullptr});
    it->second.sql = &it->first;
    it->second.order = m_statementOrder.insert(m_statementOrder.end(), &it->second);
}

// Takes the entry out of the map without finalizing the statement: the caller has done that or
// passes it on. The epoch moves because a recent slot may point at this entry, and the changed
// number keeps the slot from following that pointer.
void Connection::eraseCachedStatement(CachedStatement* cached)
{
    ++m_statementEpoch;
    const QString key = *cached->sql;
    auto [it, end] = m_statements.equal_range(key);
    // Several entries can have the same text, so the right one is found by its address. Erasing by
    // text would remove the other copies too, including lent ones.
    for (; it != end; ++it)
        if (&it->second == cached) {
            m_statements.erase(it);
            return;
        }
}

// Serves release(): the entry goes, the statement lives on with the caller. The list node is
// removed first, while the entry that holds its iterator still exists.
void Connection::forgetCachedStatement(void* entry)
{
    auto* cached = static_cast<CachedStatement*>(entry);
    m_statementOrder.erase(cached->order);
    eraseCachedStatement(cached);
}

namespace {

// One text can have two shapes, one for an updatable recordset and one for reading. The leading
// letter keeps them apart in a single map.
QString recordsetShapeKey(const QString& sql, bool updatable)
{
    return (updatable ? u"U" : u"S") + sql;
}

}  // namespace

// Looks in the slot first and in the map after that, and fills the slot from the map. A null
// result means that no shape is kept and the caller has to build one and pass it to
// keepRecordsetShape().
std::shared_ptr<const RecordsetShape> Connection::recordsetShape(const QString& sql, bool updatable)
{
    RecentShape& recent = m_recentShapes[static_cast<size_t>(recentSlotOf(sql, kRecentShapes))];
    if (recent.shape && recent.updatable == updatable && recent.sql.matches(sql))
        return recent.shape;
    std::shared_ptr<const RecordsetShape> shape = m_recordsetShapes.value(recordsetShapeKey(sql, updatable));
    if (shape) {
        recent.sql.keep(sql);
        recent.updatable = updatable;
        recent.shape = shape;
    }
    return shape;
}

// When the map is full, the slots are emptied along with it, so no slot keeps a shape the map has
// dropped. A user who already holds a shape keeps it through the shared pointer.
void Connection::keepRecordsetShape(const QString& sql, bool updatable, std::shared_ptr<const RecordsetShape> shape)
{
    if (m_recordsetShapes.size() >= kStatementCacheSize)
        forgetRecordsetShapes();
    m_recordsetShapes.insert(recordsetShapeKey(sql, updatable), std::move(shape));
}

void Connection::forgetRecordsetShapes()
{
    m_recordsetShapes.clear();
    for (RecentShape& recent : m_recentShapes)
        recent.shape.reset();
}

// Works like recordsetShape(), with the table's name as the key. A null result asks the caller to
// work out the table's shape; finalizeCachedStatements() empties both levels.
std::shared_ptr<const WrittenTable> Connection::writtenTable(const QString& table)
{
    RecentWrittenTable& recent =
        m_recentWrittenTables[static_cast<size_t>(recentSlotOf(table, kRecentWrittenTables))];
    if (recent.shape && recent.table.matches(table))
        return recent.shape;
    std::shared_ptr<const WrittenTable> shape = m_writtenTables.value(table);
    if (shape) {
        recent.table.keep(table);
        recent.shape = shape;
    }
    return shape;
}

void Connection::keepWrittenTable(const QString& table, std::shared_ptr<const WrittenTable> shape)
{
    if (m_writtenTables.size() >= kStatementCacheSize)
        forgetWrittenTables();
    m_writtenTables.insert(OwnedText(table), std::move(shape));
}

void Connection::forgetWrittenTables()
{
    m_writtenTables.clear();
    for (RecentWrittenTable& recent : m_recentWrittenTables)
        recent.shape.reset();
}

// Two counters move here with different meanings. The generation tells lent statements that the
// whole cache was emptied, so they finalize themselves on return. The epoch tells the recent slots
// that the entries they point at may be gone; it also moves when a single entry is erased.
void Connection::finalizeCachedStatements()
{
    ++m_statementGeneration;
    forgetRecordsetShapes();
    forgetWrittenTables();
    m_watchedTables.reset();
    // A statement lent out is finalized by its borrower, who finds the
    // generation moved on when handing it back.
    for (const auto& [sql, cached] : m_statements)
        if (!cached.lent)
            sqlite3_finalize(cached.stmt);
    m_statements.clear();
    m_statementOrder.clear();
    ++m_statementEpoch;
}

namespace {

Error wrongParameterCount(qsizetype given, int expected)
{
    return errors::make(errors::TooFewParameters,
                        u"(" + QString::number(given) + u" statt " + QString::number(expected) + u" Werte)");
}


}  // namespace

Result<Statement> Connection::prepareNative(const QString& sql)
{
    if (!m_db)
        return errors::make(errors::ObjectInvalid);
    // The same SQL as lately (a statement's translation, a writer's held
    // text, a savepoint) leads to its entry without a look-up.
    RecentStatement& recent = m_recentStatements[static_cast<size_t>(recentSlotOf(sql, kRecentStatements))];
    // The epoch must be compared before the entry is looked at, because after a change the pointer
    // may lead to an erased entry. A lent entry is refused: two users stepping one statement would
    // disturb each other.
    if (recent.epoch == m_statementEpoch && recent.entry && !recent.entry->lent && recent.sql.matches(sql)) {
        CachedStatement& cached = *recent.entry;
        cached.lent = true;
        return Statement(this, cached.stmt, QString(), &cached);
    }
    // Looks for a copy of this text that nobody holds. If all copies are lent, another statement
    // is prepared below. A statement from the cache carries no text, as its entry identifies it; a
    // new one keeps its text so that returnStatement() can file it.
    for (auto [found, end] = m_statements.equal_range(sql); found != end; ++found) {
        CachedStatement& cached = found->second;
        if (cached.lent)
            continue;
        cached.lent = true;
        recent.sql.keep(sql);
        recent.entry = &cached;
        recent.epoch = m_statementEpoch;
        return Statement(this, cached.stmt, QString(), &cached);
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // The flag tells the engine that the statement will be kept for long. The rest of the text is
    // not asked for, so only the first statement of a text with several is prepared.
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return lastError(rc, sql);
    }
    return Statement(this, stmt, sql);
}

qint64 Connection::currentSchemaVersion()
{
    // One text per connection: a reading begins a transaction per school,
    // and the same text finds its prepared statement at once.
    if (m_schemaVersionSql.isEmpty())
        m_schemaVersionSql = u"PRAGMA " + schemaName() + u".schema_version";
    // The loan ends when the function returns, so the statement is reset and back in the cache for
    // the next call. A result of -1 stands for no answer, as on a closed connection.
    auto st = prepareNative(m_schemaVersionSql);
    if (!st.ok() || sqlite3_step(st.value().get()) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(st.value().get(), 0);
}

// The text is built once and returned by reference. Its characters keep their address that way,
// and prepareNative() finds the prepared statement through the same recent slot each time.
const QString& Connection::dataVersionSql()
{
    if (m_dataVersionSql.isEmpty())
        m_dataVersionSql = u"PRAGMA " + quoteIdentifier(m_home) + u".data_version";
    return m_dataVersionSql;
}

// For single statements that repeat, such as savepoints: the prepared statement comes from the
// cache and returns to it. Rows are stepped over and dropped, because the statement has finished
// its work only when the engine answers SQLITE_DONE.
Status Connection::execCached(const QString& sql)
{
    auto st = prepareNative(sql);
    if (!st.ok())
        return st.error();
    int rc;
    while ((rc = sqlite3_step(st.value().get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return lastError(rc, sql);
    return {};
}

// For statements run rarely. The text may hold several statements, and nothing is kept afterwards.
// The engine's separate message is freed unread, as lastError() takes the error from the handle.
Status Connection::execNative(const QString& sql)
{
    if (!m_db)
        return errors::make(errors::ObjectInvalid);
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        return lastError(rc, sql);
    return {};
}

// The expression becomes part of the SQL text as it is, so it must already be valid for SQLite
// with its values quoted. A failure and an SQL NULL both give an empty variant, and the caller
// cannot tell them apart.
QVariant Connection::evaluate(const QString& expression)
{
    auto st = prepareNative(u"SELECT " + expression);
    if (!st.ok() || sqlite3_step(st.value().get()) != SQLITE_ROW)
        return {};
    return readColumn(st.value().get(), 0, std::nullopt);
}

namespace {

// Binds a text without surrogates as UTF-8 made in a buffer kept for the
// next value. False, with nothing bound, for any other text.
bool bindPlainText(sqlite3_stmt* stmt, int index, const QString& text, int* rc)
{
    // One buffer per thread spares an allocation for each value. As the next text overwrites it,
    // the engine is told to copy the bytes with SQLITE_TRANSIENT.
    thread_local std::string buffer;
    const int length = encodePlainUtf8(text, buffer);
    if (length < 0)
        return false;
    *rc = sqlite3_bind_text(stmt, index, buffer.data(), length, SQLITE_TRANSIENT);
    return true;
}

}  // namespace

// The counterpart of readColumn(): true is bound as -1 and dates as text from isoText(), so values
// compare equal to those already stored. The kind of the variant decides the binding, not the
// field it is meant for.
Status Connection::bindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (isNull(value)) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: rc = sqlite3_bind_int64(stmt, index, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt, index, value.toDouble()); break;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QByteArray iso = isoText(*toDateTime(value)).toUtf8();
            rc = sqlite3_bind_text(stmt, index, iso.constData(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString:
            if (bindPlainText(stmt, index, *static_cast<const QString*>(value.constData()), &rc))
                break;
            // A text that bindPlainText() declined has nothing bound yet and takes the general
            // conversion, which copes with surrogates.
            [[fallthrough]];
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    // An index beyond the statement's parameters is no error here: the value is simply not used.
    if (rc != SQLITE_OK && rc != SQLITE_RANGE)
        return lastError(rc);
    return {};
}

// Spares the engine's own copy of the text. In return the buffer must stay alive and unchanged
// until the statement has been run and the parameter is bound anew or cleared. Values other than
// texts are bound with a copy and leave the buffer alone.
Status Connection::bindValueInPlace(sqlite3_stmt* stmt, int index, const QVariant& value, std::string& buffer)
{
    if (isNull(value) || value.typeId() != QMetaType::QString)
        return bindValue(stmt, index, value);
    const QString& text = *static_cast<const QString*>(value.constData());
    int length = encodePlainUtf8(text, buffer);
    if (length < 0) {
        const QByteArray utf8 = text.toUtf8();
        // The converted text must move into the caller's buffer as well: utf8 ends with this
        // block, while the engine reads the bytes later, when the statement is stepped.
        buffer.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        length = static_cast<int>(utf8.size());
    }
    const int rc = sqlite3_bind_text(stmt, index, buffer.data(), length, SQLITE_STATIC);
    if (rc != SQLITE_OK && rc != SQLITE_RANGE)
        return lastError(rc);
    return {};
}

// Indexes count from 1, as the engine counts them. Values beyond the last parameter are dropped,
// and parameters without a value keep what they had, which is NULL in a fresh or returned
// statement.
Status Connection::bind(sqlite3_stmt* stmt, const QVariantList& values, int firstIndex)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 0; i < values.size(); ++i) {
        const int index = firstIndex + i;
        if (index > count)
            break;
        if (const Status s = bindValue(stmt, index, values.at(i)); !s.ok())
            return s;
    }
    return {};
}


// Goes from the cheapest look-up to the dearest: the recent slot, the whole text, a quick key
// without literals, the key made from tokens, and at last a translation. The pointer handed out
// leads to an object held by the slot and the text map, so it must not be kept across a further
// look-up or a schema change.
Status Connection::findTranslation(const QString& statement, qsizetype params, const Translation** translationOut)
{
    if (!m_db)
        return errors::make(errors::ObjectInvalid);
    checkFreshness();
    // Links detached by detachAll() are attached again here, before names are resolved. This waits
    // for the end of a transaction, since refreshLinks() attaches files only outside one.
    if (m_attachPending && sqlite3_get_autocommit(m_db))
        refreshLinks();

    RecentText& recent = m_recentTexts[static_cast<size_t>(recentSlotOf(statement, kRecentTexts))];
    // invalidateSchema() moves the epoch, which outdates all slots at once without visiting them.
    // The number of values is checked even on this short path, because it can differ from call to
    // call with the same text.
    if (recent.translationEpoch == m_translationEpoch && recent.text.matches(statement)) {
        if (params != recent.translation->explicitParameters)
            return wrongParameterCount(params, recent.translation->explicitParameters);
        *translationOut = recent.translation.get();
        return {};
    }
    recent.translationEpoch = 0;

    // The whole text includes its literals, so a hit here needs no comparison of values. The
    // shared pointer lets the slot and the map hold one translation without copying it.
    if (const auto same = m_textTranslations.constFind(statement); same != m_textTranslations.cend()) {
        if (params != (*same)->explicitParameters)
            return wrongParameterCount(params, (*same)->explicitParameters);
        recent.text.keep(statement);
        recent.translationEpoch = m_translationEpoch;
        recent.translation = *same;
        *translationOut = recent.translation.get();
        return {};
    }

    // Statements repeat with other values (a lookup per class, per teacher):
    // the quick key finds their translation without reading them again.
    QString quickKey;
    QVariantList quickLiterals;
    const bool quick = quickTemplate(statement, &quickKey, &quickLiterals);
    Translation tr;
    bool found = false;
    if (quick) {
        // Some literals are part of the translated SQL itself and cannot be bound, so the
        // translation serves only if those agree. Say literal 1 is inlined and the kept literals
        // are 5 and 10: a statement with 7 and 10 may use it, one with 5 and 20 may not.
        if (const auto it = m_quickTranslations.constFind(quickKey); it != m_quickTranslations.cend()) {
            found = true;
            for (const int index : it->inlinedLiterals)
                if (it->literals.value(index) != quickLiterals.value(index))
                    found = false;
            if (found)
                tr = *it;
        }
    }
    QVariantList literals = quickLiterals;
    if (!found) {
        const sql::LexResult lexed = sql::tokenize(statement);
        if (!lexed.error.isEmpty())
            return errors::make(errors::SyntaxError, statement + u"' (" + lexed.error + u")");
        literals = literalValues(lexed.tokens);
        const QString key = templateKey(lexed.tokens);
        bool cached = false;
        if (const auto it = m_translations.constFind(key); it != m_translations.cend()) {
            cached = true;
            for (const int index : it->inlinedLiterals)
                if (it->literals.value(index) != literals.value(index))
                    cached = false;
            if (cached)
                tr = *it;
        }
        if (!cached) {
            TranslationError error;
            auto translated = translate(lexed, *this, &error);
            if (!translated)
                return errors::make(error.number, error.number == errors::SyntaxError
                                                      ? statement + u"' (" + error.text + u")" : error.text);
            tr = std::move(*translated);
            tr.literals = literals;
            // A key holds one translation. Statements that differ in an inlined literal share the
            // key, so the newer replaces the older.
            if (m_translations.size() >= kTranslationCacheSize)
                m_translations.clear();
            m_translations.insert(key, tr);
        }
        // The quick key serves only where it found the same literals.
        if (quick && quickLiterals == literals) {
            if (m_quickTranslations.size() >= kTranslationCacheSize)
                m_quickTranslations.clear();
            tr.literals = literals;
            m_quickTranslations.insert(quickKey, tr);
        }
    }
    if (params != tr.explicitParameters)
        return wrongParameterCount(params, tr.explicitParameters);
    // A translation found by key still carries the literals of the statement it was made for.
    // Without this line a text ending in "= 7" would run with the 5 of an earlier one.
    tr.literals = literals;
    if (m_textTranslations.size() >= kTranslationCacheSize)
        m_textTranslations.clear();
    auto shared = std::make_shared<const Translation>(std::move(tr));
    m_textTranslations.insert(OwnedText(statement), shared);
    recent.text.keep(statement);
    recent.translationEpoch = m_translationEpoch;
    recent.translation = std::move(shared);
    *translationOut = recent.translation.get();
    return {};
}

Status Connection::translated(const QString& statement, qsizetype params, const Translation** translation)
{
    return findTranslation(statement, params, translation);
}

// Wrapping the translated statement leaves its parameters in their order, so the same values are
// bound to the count. The text stays in its slot, where prepareNative() can recognise it by
// address; the reference holds until another statement takes over the slot.
const QString& Connection::countingSql(const Translation& translation)
{
    RecentCount& recent = m_recentCounts[static_cast<size_t>(recentSlotOf(translation.sql, kRecentCounts))];
    if (!recent.sql.matches(translation.sql)) {
        recent.sql.keep(translation.sql);
        recent.counting = u"SELECT count(*) FROM (" + translation.sql + u')';
    }
    return recent.counting;
}

namespace {

// Whether a value given binds as the value stored for it does (the same
// number, the same text): it need not be bound again.
bool BindsAs(const QVariant& given, const QVariant& stored)
{
    // An int matches a stored 64-bit number, because bindValue() binds both the same way. A double
    // against a whole number does not: 3.0 would be stored as a real where the field wants an
    // integer. An unlisted pair costs no more than another binding.
    const int kind = stored.typeId();
    switch (given.typeId()) {
    case QMetaType::Int:
        return kind == QMetaType::LongLong
               && *static_cast<const int*>(given.constData()) == *static_cast<const qlonglong*>(stored.constData());
    case QMetaType::LongLong:
        return kind == QMetaType::LongLong
               && *static_cast<const qlonglong*>(given.constData())
                      == *static_cast<const qlonglong*>(stored.constData());
    case QMetaType::Double:
        return kind == QMetaType::Double
               && *static_cast<const double*>(given.constData()) == *static_cast<const double*>(stored.constData());
    case QMetaType::QString:
        return kind == QMetaType::QString
               && *static_cast<const QString*>(given.constData()) == *static_cast<const QString*>(stored.constData());
    default: return false;
    }
}

}  // namespace

// Translates, borrows the prepared statement, binds, and then fits written values to their fields.
// If a binding or a value fails, the borrowed statement goes back to the cache by its destructor.
Result<Statement> Connection::prepare(const QString& statement, const QVariantList& params,
                                      const Translation** translationOut)
{
    const Translation* found = nullptr;
    if (Status s = findTranslation(statement, params.size(), &found); !s.ok())
        return s.error();
    auto stmt = prepareNative(found->sql);
    // Tried once more only if refreshFromFile() found a change; inside a transaction it reports
    // none and the error stands. The translation has to be looked up again, since the refresh
    // emptied the caches that held it.
    if (!stmt.ok() && isMissingObject(stmt.error()) && refreshFromFile()) {
        // Another connection changed tables or links since this one last read
        // the file: read the statement again against what is there now.
        if (Status s = findTranslation(statement, params.size(), &found); !s.ok())
            return s.error();
        stmt = prepareNative(found->sql);
    }
    if (!stmt.ok()) {
        Error e = stmt.error();
        if (e.number == errors::SyntaxError)
            e = errors::make(errors::SyntaxError, statement + u"' (" + e.description + u")");
        return e;
    }
    // The caller's values, then the statement's own literals after them.
    const Translation& tr = *found;
    // With two values given, they take parameters 1 and 2, and the first literal takes parameter
    // 3.
    if (Status s = bind(stmt.value().get(), params, 1); !s.ok())
        return s.error();
    if (Status s = bind(stmt.value().get(), tr.literals, 1 + static_cast<int>(params.size())); !s.ok())
        return s.error();
    // A value put as it is into a number or date field is bound again as
    // the field stores it, or refused as a recordset's field refuses it. Most
    // such values are stored as they were given (a whole number in its
    // type's range, a date in the stored form): they stay bound.
    thread_local QVariant stored;
    for (const Translation::WrittenValue& w : tr.writtenValues) {
        // w.parameter counts from 0 through both lists. With two values given, 1 is the second
        // value and 3 is the second literal; the latter is bound again below as parameter 4.
        const QVariant& asWritten = w.parameter < params.size() ? params.at(w.parameter)
                                                                : tr.literals.at(w.parameter - params.size());
        if (isNull(asWritten))
            continue;
        QVariant negated;
        // For -5 the value arrives as 5 with its sign apart. The sign is applied first, so that
        // the field judges the number really meant, and the result is then bound in any case,
        // because what was bound above lacks the sign.
        const QVariant& given = w.negated ? (negated = negatedValue(asWritten)) : asWritten;
        if (Status fits = putStoredValue(w.field, given, stored); !fits.ok())
            return fits.error();
        if (!w.negated && BindsAs(given, stored))
            continue;
        if (Status s = bindValue(stmt.value().get(), w.parameter + 1, stored); !s.ok())
            return s.error();
    }
    // The caller receives a pointer into the translation cache, good until the next look-up or
    // schema change.
    if (translationOut)
        *translationOut = &tr;
    return stmt;
}

// The version is asked for by schema name, because each file on a handle has its own; the second
// connection of a unit thus watches its own file. The handle must be open, which the callers
// check.
unsigned int Connection::dataVersion() const
{
    unsigned int version = 0;
    sqlite3_file_control(m_db, m_homeUtf8.constData(), SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

void Connection::checkFreshness()
{
    // The version of the file as this connection last read it; it moves when
    // another connection committed (this connection's own writes are noted
    // in noteWrite). No statement runs here, so the check costs nothing.
    if (!m_db || !sqlite3_get_autocommit(m_db))
        return;
    const unsigned int version = dataVersion();
    if (version == m_lastDataVersion)
        return;
    m_lastDataVersion = version;
    // A moved version says only that something was committed, often just rows. refreshFromFile()
    // finds out whether tables or links changed, and the caches survive if they did not.
    refreshFromFile();
}

// Returns whether anything changed that could alter the meaning of a statement, which prepare()
// uses to decide on its second try. Inside a transaction it does nothing and returns false, so the
// schema is not exchanged under running work.
bool Connection::refreshFromFile()
{
    if (!m_db || !sqlite3_get_autocommit(m_db))
        return false;
    qint64 schemaVersion = -1;
    sqlite3_stmt* s = nullptr;
    const QByteArray pragma = "PRAGMA " + schemaName().toUtf8() + ".schema_version";
    if (sqlite3_prepare_v2(m_db, pragma.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        schemaVersion = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    const QList<LinkInfo> stored = readLinks(m_db, m_home);
    bool linksChanged = stored.size() != m_links.size();
    // Both lists come from readLinks() in the order of their rows, so they are compared place by
    // place until the first difference.
    for (qsizetype i = 0; !linksChanged && i < stored.size(); ++i)
        linksChanged = stored.at(i).name != m_links.at(i).name || stored.at(i).connect != m_links.at(i).connect;
    const bool schemaChanged = schemaVersion != m_lastSchemaVersion;
    m_lastSchemaVersion = schemaVersion;
    // refreshLinks() ends by calling invalidateSchema() itself, so a change of both kinds needs no
    // second call.
    if (linksChanged)
        refreshLinks();
    else if (schemaChanged)
        invalidateSchema();
    // Taken after the readings above, which can themselves bring the handle to a newer state of
    // the file. An earlier number would make the next check see a change again and repeat this
    // work.
    m_lastDataVersion = dataVersion();
    return linksChanged || schemaChanged;
}

// Taking over the new version after an own write keeps checkFreshness() from mistaking it for
// someone else's. Inside a transaction nothing is committed yet, so only the count moves.
void Connection::noteWrite()
{
    ++m_writeCount;
    if (m_db && sqlite3_get_autocommit(m_db))
        m_lastDataVersion = dataVersion();
}

// Runs a statement whose values the caller has bound and leaves it reset but still in the caller's
// hands, ready for the next set of values.
Status Connection::stepWrite(sqlite3_stmt* stmt, const QString& sql)
{
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error is fetched before the reset, because it is read from the handle, whose error
        // state belongs to the latest call.
        const Error e = lastError(rc, sql);
        sqlite3_reset(stmt);
        return e;
    }
    sqlite3_reset(stmt);
    noteWrite();
    return {};
}

// Empties what was derived from tables and links: names, columns, translations and prepared
// statements. Pointers from columnInfo() or writableTable() end here, and so do translations no
// slot still holds. Names and columns are read again when next asked for.
void Connection::invalidateSchema()
{
    m_namesLoaded = false;
    m_names.clear();
    m_columns.clear();
    m_translations.clear();
    m_quickTranslations.clear();
    m_textTranslations.clear();
    ++m_translationEpoch;
    // A statement prepared before the change still names the old columns
    // until it is stepped ("SELECT *" of a recordset would list a dropped
    // field, or miss an added one).
    finalizeCachedStatements();
}

// Brings the handle in line with the stored links: unwanted files are detached, missing ones
// attached, the catalogue view is remade and the caches are emptied last. Attaching is skipped
// inside a transaction.
void Connection::refreshLinks()
{
    if (!m_db)
        return;
    m_attachPending = false;
    m_links = readLinks(m_db, m_home);
    if (sqlite3_get_autocommit(m_db)) {
        // Attach every holding file that exists, each once.
        QHash<QString, QString> wanted;
        // Links are gathered by file, so ten links into one file need one attachment. A link whose
        // file is not found is skipped here but remains in m_links, and loadNames() still lists
        // its name.
        for (const LinkInfo& link : std::as_const(m_links)) {
            const QString file = platform::files::findCaseInsensitive(
                platform::files::toNativeSeparators(link.databasePath()));
            if (file.isEmpty())
                continue;
            const QString key = upper(QFileInfo(file).absoluteFilePath());
            if (!wanted.contains(key))
                wanted.insert(key, file);
        }
        for (auto it = m_attached.begin(); it != m_attached.end();) {
            if (!wanted.contains(it.key())) {
                // A file that cannot be let go stays attached unused; a
                // file of the unit is the unit's to let go.
                if (!m_fixedAttachments.contains(it.key()))
                    (void)execNative(u"DETACH DATABASE " + quoteIdentifier(it.value()));
                it = m_attached.erase(it);
            } else {
                ++it;
            }
        }
        int next = 1;
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            if (m_attached.contains(it.key()))
                continue;
            // A file the handle of a unit holds already is read there: one
            // handle must not hold a file twice.
            if (const auto fixed = m_fixedAttachments.constFind(it.key()); fixed != m_fixedAttachments.cend()) {
                m_attached.insert(it.key(), *fixed);
                continue;
            }
            QString alias;
            // Counting starts at 1 on each refresh, while earlier attachments keep their aliases,
            // so numbers in use are passed over: with number 1 taken, the next file gets 2.
            do {
                alias = m_aliasPrefix + QString::number(next++);
            } while (std::find(m_attached.cbegin(), m_attached.cend(), alias) != m_attached.cend());
            // A failure here does not end the refresh. The file stays out of m_attached, and its
            // links fail when they are used, while the other files remain readable.
            auto st = prepareNative(u"ATTACH DATABASE ?1 AS " + quoteIdentifier(alias));
            if (!st.ok())
                continue;
            if (!bindValue(st.value().get(), 1, it.value()).ok())
                continue;
            if (sqlite3_step(st.value().get()) == SQLITE_DONE)
                m_attached.insert(it.key(), alias);
        }
    }
    // The catalogue view, answered for local tables and links.
    QString view = u"CREATE TEMP VIEW " + catalogueView() + QStringLiteral(
        " AS SELECT name AS \"Name\", "
        "CASE type WHEN 'table' THEN 1 ELSE 5 END AS \"Type\", NULL AS \"Database\", "
        "NULL AS \"ForeignName\", NULL AS \"Connect\", 0 AS \"Flags\" FROM ") + schemaName() + QStringLiteral(
        ".sqlite_master "
        "WHERE type IN ('table', 'view') AND substr(name, 1, 7) <> 'sqlite_' AND substr(name, 1, 5) <> '_kvq_'");
    // The path is cut out of the connect text. ";DATABASE=" has ten characters, so it begins at
    // position 11. In ";DATABASE=C:\a.mdb;TABLE=T" the second part starts at 19, and 19 - 11
    // leaves the eight characters of C:\a.mdb.
    if (hasLinkTable(m_db, m_home))
        view += QStringLiteral(
            " UNION ALL SELECT \"Name\", 6, substr(\"Connect\", 11, instr(\"Connect\", ';TABLE=') - 11), "
            "\"ForeignName\", \"Connect\", 0 FROM ") + schemaName() + QStringLiteral(".\"_kvq_links\"");
    // A read connection (query_only) may not make the view either; the view
    // changes nothing in the file, so it is made with the switch lifted.
    bool queryOnly = false;
    // The switch is asked of the handle itself, so that it is put back exactly if it was on. If
    // this question fails, it counts as off.
    sqlite3_stmt* pragma = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA query_only", -1, &pragma, nullptr) == SQLITE_OK
        && sqlite3_step(pragma) == SQLITE_ROW)
        queryOnly = sqlite3_column_int(pragma, 0) != 0;
    sqlite3_finalize(pragma);
    if (queryOnly)
        (void)execNative(QStringLiteral("PRAGMA query_only=0"));
    (void)execNative(u"DROP VIEW IF EXISTS temp." + catalogueView());
    (void)execNative(view);
    // A read connection whose switch cannot be put back could write: it is
    // let go, and what reads through it next fails with the engine's word.
    if (queryOnly && !execNative(QStringLiteral("PRAGMA query_only=1")).ok())
        close();
    // Comes last, so that no name or statement read during the rebuilding outlives it. It also
    // copes with a connection that was just closed above.
    invalidateSchema();
}

// Returns the table's name in the spelling of its own file. A file not found, one not attached and
// a table not in it all give no value.
std::optional<QString> Connection::attachedTable(const QString& file, const QString& table)
{
    const QString found = platform::files::findCaseInsensitive(platform::files::toNativeSeparators(file));
    if (found.isEmpty())
        return std::nullopt;
    const auto alias = m_attached.constFind(upper(QFileInfo(found).absoluteFilePath()));
    if (alias == m_attached.cend())
        return std::nullopt;
    auto st = prepareNative(u"SELECT name FROM " + quoteIdentifier(*alias) + u".sqlite_master WHERE type = 'table'");
    if (!st.ok())
        return std::nullopt;
    while (sqlite3_step(st.value().get()) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.value().get(), 0)));
        // Compared here rather than in SQL, since SQLite by itself ignores case for the letters A
        // to Z only; a name with an umlaut would otherwise be missed.
        if (upper(name) == upper(table))
            return name;
    }
    return std::nullopt;
}

// Releases linked files so that others can have them to themselves. Inside a transaction it does
// nothing. The links stay known, and the next translation outside a transaction attaches their
// files again.
void Connection::detachAll()
{
    if (!m_db || !sqlite3_get_autocommit(m_db))
        return;
    // Outside a transaction a detach only fails for a file still in use by
    // a statement; it is then let go with the connection. The files of a
    // unit stay with it.
    for (auto it = m_attached.cbegin(); it != m_attached.cend(); ++it)
        if (!m_fixedAttachments.contains(it.key()))
            (void)execNative(u"DETACH DATABASE " + quoteIdentifier(it.value()));
    m_attached.clear();
    // Set only where links exist, so a file without any is spared a needless refresh.
    m_attachPending = !m_links.isEmpty();
    invalidateSchema();
}

// Fills the table of names from three sources in turn, each replacing an equal name from before:
// the file's own tables and views, the catalogue view, then the links. A link therefore wins over
// a local table of the same name.
void Connection::loadNames() const
{
    m_names.clear();
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = "SELECT name, type FROM " + schemaName().toUtf8()
                           + ".sqlite_master WHERE type IN ('table', 'view')";
    // The second file of a unit is named with its schema; a file of its
    // own is named as SQLite finds it.
    const QString prefix = isUnitPartner() ? schemaName() + u'.' : QString();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            if (name.startsWith(u"sqlite_") || name.startsWith(u"_kvq_"))
                continue;
            const bool view = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), "view") == 0;
            m_names.insert(upper(name), NameEntry{name, false, view, prefix + quoteIdentifier(name), {}});
        }
    }
    sqlite3_finalize(s);
    m_names.insert(QStringLiteral("MSYSOBJECTS"),
                   NameEntry{QStringLiteral("MSysObjects"), false, true, u"temp." + catalogueView(), {}});
    for (const LinkInfo& link : m_links) {
        const QString file = platform::files::findCaseInsensitive(
            platform::files::toNativeSeparators(link.databasePath()));
        // The alias "missing" stands for a file that is not attached. The name is still found, and
        // the engine then refuses the statement because it knows no such schema, instead of the
        // table appearing to be unknown here.
        const QString alias = file.isEmpty() ? QStringLiteral("missing")
                                             : m_attached.value(upper(QFileInfo(file).absoluteFilePath()),
                                                                QStringLiteral("missing"));
        m_names.insert(upper(link.name), NameEntry{link.name, true, false,
                                                   quoteIdentifier(alias) + u'.' + quoteIdentifier(link.sourceTable),
                                                   link.sourceTable});
    }
    m_namesLoaded = true;
}

QString Connection::schemaName() const
{
    return quoteIdentifier(m_home);
}

// Temporary views belong to the handle, which the connections of a unit share. The second one
// therefore makes MSysObjects_kvq_unit, or each refresh would replace the view of the other.
QString Connection::catalogueView() const
{
    return quoteIdentifier(isUnitPartner() ? u"MSysObjects_" + m_home : QStringLiteral("MSysObjects"));
}

// For a link the returned name is that of the table in its own file, not the link's, because
// columnInfo() asks that file for its columns.
std::optional<SchemaLookup::Table> Connection::table(const QString& name) const
{
    if (!m_namesLoaded)
        loadNames();
    const auto it = m_names.constFind(upper(name));
    if (it == m_names.cend())
        return std::nullopt;
    return Table{it->sqlRef, it->linked ? it->sourceTable : it->name, it->linked, it->view};
}

// Looks at the file afresh before answering, so that a writer does not build on columns another
// connection has changed. Views are refused as if they did not exist. The column pointer leads
// into the cache and must not be kept past the next schema change.
Result<std::pair<SchemaLookup::Table, const TableColumns*>> Connection::writableTable(const QString& name)
{
    if (!isOpen())
        return errors::make(errors::ObjectInvalid);
    refreshFromFile();
    const auto found = table(name);
    if (!found || found->view)
        return errors::make(errors::TableNotFound, name);
    const TableColumns* columns = columnInfo(*found);
    if (!columns)
        return errors::make(errors::TableNotFound, name);
    return std::pair{*found, columns};
}

// The lists of the result run in the order of the given fields, so one index serves for name,
// type, size and format alike. A single unknown name fails the whole request, and so does an empty
// list.
Result<WrittenFields> Connection::writtenFields(const QString& table, const QStringList& fields)
{
    const auto found = writableTable(table);
    if (!found.ok())
        return found.error();
    const auto& [tableRef, columns] = found.value();
    if (fields.isEmpty())
        return errors::make(errors::ItemNotFound, table);
    WrittenFields written{tableRef.sqlRef, {}, {}, {}, {}};
    for (const QString& name : fields) {
        const ColumnInfo* column = columns->named(name);
        if (!column)
            return errors::make(errors::ItemNotFound, name);
        written.names.append(column->name);
        written.types.append(column->type);
        // 0 means that no length is checked: a text field declared with 20 gives 20, while one
        // without a size, a memo or a number gives 0.
        written.textSizes.append(column->type == FieldType::Text && column->size > 0 ? column->size : 0);
        written.formats.append(FieldFormat{column->name, column->type, true, column->size});
    }
    return written;
}

// The field is a position in the list given to writtenFields() and must lie within it. With a size
// of 20, a length of 20 still fits and 21 is refused.
Status WrittenFields::fits(int field, qsizetype length) const
{
    const int size = textSizes.at(field);
    if (size > 0 && length > size)
        return errors::make(errors::FieldTooSmall, u"(" + names.at(field) + u")");
    return {};
}

// Reads a table's columns once and keeps them under its SQL reference, which includes the schema
// for links. An answer without rows is kept as an empty set, so column() and columns() can use the
// pointer directly.
const TableColumns* Connection::columnInfo(const Table& table) const
{
    if (const auto it = m_columns.constFind(table.sqlRef); it != m_columns.cend())
        return &*it;
    // "schema"."table" or "table": PRAGMA schema.table_info(table).
    QString schema = m_home;
    if (table.linked) {
        // Cuts the schema out of the quoted reference. In "a1"."Pupils" the sequence of quote, dot
        // and quote begins at 3, so two characters from position 1 give a1.
        const qsizetype dot = table.sqlRef.indexOf(u"\".\"");
        schema = table.sqlRef.mid(1, dot - 1);
    } else if (table.sqlRef.startsWith(u"temp.")) {
        schema = QStringLiteral("temp");
    }
    const QString pragma = u"PRAGMA " + quoteIdentifier(schema) + u".table_info(" + quoteIdentifier(table.name) + u')';
    TableColumns cols;
    sqlite3_stmt* s = nullptr;
    int primaryKeys = 0;
    if (sqlite3_prepare_v2(m_db, pragma.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            ColumnInfo c;
            c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            const QString declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
            c.type = fieldTypeOfDeclared(declared, &c.size);
            c.notNull = sqlite3_column_int(s, 3) != 0;
            if (sqlite3_column_type(s, 4) != SQLITE_NULL)
                c.defaultSql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 4)));
            c.primaryKey = sqlite3_column_int(s, 5) != 0;
            // In SQLite a sole primary key declared exactly as INTEGER is the row's own number;
            // INT or another whole-number type is not. Hence the comparison with the full word,
            // without regard to case.
            c.rowKey = c.primaryKey && declared.trimmed().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
            if (c.primaryKey)
                ++primaryKeys;
            // Taken before the append, so the size of the list is the position the column is about
            // to get.
            cols.byUpperName.insert(upper(c.name), static_cast<int>(cols.columns.size()));
            cols.columns.append(c);
        }
    }
    sqlite3_finalize(s);
    // A key of several columns does not stand for the row number, even if one of them is declared
    // INTEGER, so the mark set above is taken back from all.
    if (primaryKeys > 1)
        for (ColumnInfo& c : cols.columns)
            c.rowKey = false;
    return &*m_columns.insert(table.sqlRef, cols);
}

std::optional<SchemaLookup::Column> Connection::column(const Table& table, const QString& name) const
{
    const TableColumns* cols = columnInfo(table);
    const auto it = cols->byUpperName.constFind(upper(name));
    if (it == cols->byUpperName.cend())
        return std::nullopt;
    const ColumnInfo& c = cols->columns.at(*it);
    return Column{c.name, c.type, c.type == FieldType::Text ? c.size : 0};
}

QList<SchemaLookup::Column> Connection::columns(const Table& table) const
{
    QList<Column> out;
    for (const ColumnInfo& c : columnInfo(table)->columns)
        out.append(Column{c.name, c.type, c.type == FieldType::Text ? c.size : 0});
    return out;
}

// Linked tables are included, as they are not marked as views. The map gives no useful order, so
// the names are sorted without regard to case.
QStringList Connection::tableNames() const
{
    if (!m_namesLoaded)
        loadNames();
    QStringList names;
    for (const NameEntry& e : m_names)
        if (!e.view)
            names.append(e.name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList Connection::queryNames() const
{
    if (!m_namesLoaded)
        loadNames();
    QStringList names;
    // The catalogue view is marked as a view too but lives in the temporary schema; its prefix
    // keeps it out of the list of queries.
    for (const NameEntry& e : m_names)
        if (e.view && !e.sqlRef.startsWith(u"temp."))
            names.append(e.name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

QList<LinkInfo> Connection::links() const
{
    return m_links;
}

}  // namespace platform::db
