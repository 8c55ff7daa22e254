#pragma once

// Internal to the database layer: one SQLite connection with its caches.

#include "platform/base/Result.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Schema.h"
#include "platform/db/TextAtPlace.h"
#include "platform/db/WriteWatch.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <list>
#include <unordered_map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class Connection;
struct RecordsetShape;  // the fields of a recordset's statement
struct WrittenTable;    // the fields of a table as a RowWriter writes them
struct WatchedTables;   // the tables of a KeyedWriteWatch as it found them

// A prepared statement borrowed from its connection's cache; reset and
// handed back when it goes out of scope.
class Statement {
public:
    Statement() = default;
    // entry: the cache's entry the statement was lent from, which knows its
    // SQL (sql is then not needed); null for one prepared anew.
    Statement(Connection* owner, sqlite3_stmt* stmt, QString sql, void* entry = nullptr);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    // Whether the statement is still valid for its connection's schema (no
    // definition changed and the handle was not let go since it was read).
    bool isCurrent() const;
    // Takes the statement out of the cache for good (a recordset keeps it).
    sqlite3_stmt* release();

private:
    void giveBack();
    Connection* m_owner = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    quint64 m_generation = 0;  // the owner's cache generation when prepared
    void* m_entry = nullptr;
};

struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
    bool notNull = false;
    QString defaultSql;
    bool primaryKey = false;
    bool rowKey = false;  // the INTEGER PRIMARY KEY (the table's counter)
};

struct TableColumns {
    QList<ColumnInfo> columns;
    QHash<QString, int> byUpperName;
    // A column by its name, whatever its case; null when there is none.
    const ColumnInfo* named(const QString& name) const
    {
        const auto at = byUpperName.constFind(name.toUpper());
        return at == byUpperName.cend() ? nullptr : &columns.at(*at);
    }
};

// The fields a writer of many rows writes, found once when it opens: their
// names as the table stores them and, for the measure of a text, each Text
// field's size.
struct WrittenFields {
    QString table;  // as a statement names it
    QStringList names;
    QList<FieldType> types;
    QVector<int> textSizes;  // a Text field's size; 0 where nothing is measured
    QList<FieldFormat> formats;  // what a value must fit, for storedValue()
    // 3163 when a text of this length is longer than the field takes.
    Status fits(int field, qsizetype length) const;
};

// The two connections of a unit of two files: one SQLite connection that
// holds the first file as "main" and the second attached as "kvq_unit",
// each file in a rollback journal, so that one COMMIT changes both or
// neither (SQLite's super-journal). The second connection borrows the
// first one's handle and finds its tables in the attached schema.
struct UnitConnections {
    std::shared_ptr<Connection> first;
    std::shared_ptr<Connection> second;
};

class Connection : public SchemaLookup {
public:
    static Result<std::shared_ptr<Connection>> open(const QString& path, const OpenOptions& options, bool create);
    // Opens the two files of a unit; 3262 when a file cannot leave its
    // write-ahead log because another connection has it open.
    static Result<UnitConnections> openUnit(const QString& firstPath, const QString& secondPath,
                                            const OpenOptions& options);
    // Closes the connections of a unit (no transaction may be open): both
    // files go back to their write-ahead log where no other connection
    // holds them, else the next opening brings them back.
    static void closeUnit(UnitConnections& unit);
    const OpenOptions& options() const { return m_options; }
    ~Connection() override;

    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }
    bool isOpen() const { return m_db != nullptr; }
    void close();
    // Lets go of the file for a while: the statements of the cache are
    // finalized and the handle is closed; 3262 when a statement that is
    // not the cache's (an open recordset) still holds it. resume() opens it
    // again as it was opened first.
    Status suspend();
    Status resume();
    // The schema of the handle that holds this connection's tables: "main",
    // or the attached second file of a unit.
    const QString& home() const { return m_home; }
    bool isUnitPartner() const { return m_home != u"main"; }

    // A statement of the program's dialect, translated, prepared and bound.
    // The translation, when asked for, is lent: it holds until the
    // connection reads its next statement.
    Result<Statement> prepare(const QString& statement, const QVariantList& params,
                              const Translation** translation = nullptr);
    // The translation of a statement as the connection keeps it, lent as
    // prepare() lends it; the caller binds its values, then the literals.
    Status translated(const QString& statement, qsizetype params, const Translation** translation);
    // The statement that counts the rows of a translated SELECT, put
    // together once for each translation the connection met lately.
    const QString& countingSql(const Translation& translation);
    // SQLite SQL as it stands, for the layer's own statements.
    Result<Statement> prepareNative(const QString& sql);
    Status execNative(const QString& sql);
    // The value of an SQL expression (a field's default); Null on failure.
    QVariant evaluate(const QString& expression);

    Status bind(sqlite3_stmt* stmt, const QVariantList& values, int firstIndex = 1);
    Status bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
    // The same, a text's bytes put into the buffer given and bound in place
    // (no copy by the engine): the buffer must stay unchanged until the
    // parameter is bound anew or the statement is handed back.
    Status bindValueInPlace(sqlite3_stmt* stmt, int index, const QVariant& value, std::string& buffer);

    // SchemaLookup
    std::optional<Table> table(const QString& name) const override;
    std::optional<Column> column(const Table& table, const QString& name) const override;
    QList<Column> columns(const Table& table) const override;

    const TableColumns* columnInfo(const Table& table) const;
    // A table whose rows the layer's writers write, read afresh from the
    // file, and its columns: 3420 while closed, 3078 when there is no such
    // table or it is a stored query.
    Result<std::pair<Table, const TableColumns*>> writableTable(const QString& name);
    // The fields of such a table that a writer of many rows writes, in
    // their order: as writableTable, and 3265 when none is named or one is
    // not the table's.
    Result<WrittenFields> writtenFields(const QString& table, const QStringList& fields);
    QStringList tableNames() const;
    QStringList queryNames() const;
    QList<LinkInfo> links() const;
    void invalidateSchema();
    void refreshLinks();
    void detachAll();
    // The stored name of a table of a file this connection has attached;
    // no value when the file is not attached or has no such table.
    std::optional<QString> attachedTable(const QString& file, const QString& table);

    quint64 writeCount() const { return m_writeCount; }
    // Unique to each opening of the handle in this process; 0 while closed
    // and for the borrowed handle of a unit's second file.
    quint64 handleEpoch() const { return m_db && m_ownsHandle ? m_handleEpoch : 0; }
    // Stamps kept with the open handle (WriteHistory), and the one watch of
    // the rows written (KeyedWriteWatch) that may hold the handle's hook.
    QHash<QString, WriteStamp>& keptStamps() { return m_keptStamps; }
    const void*& activeWriteWatch() { return m_activeWriteWatch; }
    // Moves on whenever the cached statements become invalid (a schema
    // change, the handle closed or let go): a statement borrowed before is
    // then finalized when handed back, never cached again.
    quint64 statementGeneration() const { return m_statementGeneration; }
    // The file's schema version as this handle sees it (its own uncommitted
    // definitions included); -1 when it cannot be read.
    qint64 currentSchemaVersion();
    // The question for the home's data version (PRAGMA data_version), put
    // together once: a stamp is taken for every school a reading cleans.
    const QString& dataVersionSql();
    // Noted when the outermost transaction begins: a rollback needs to drop
    // what the connection knows of the tables only when a definition changed
    // since (or when that cannot be told, as in a unit of two files).
    void noteTransactionBegun() { m_schemaVersionAtBegin = m_ownsHandle && m_fixedAttachments.isEmpty() ? currentSchemaVersion() : -1; }
    bool definitionsUnchangedSinceBegin() { return m_schemaVersionAtBegin >= 0 && currentSchemaVersion() == m_schemaVersionAtBegin; }
    // Runs a statement of the layer's own that returns no rows (a savepoint)
    // through the statement cache.
    Status execCached(const QString& sql);
    // The fields of a recordset's statement as a recordset found them
    // before, until the schema changes; null when not kept.
    // By the SQL the fields were read from (the row statement of an
    // updatable recordset, else the statement itself), found by where its
    // characters lie when it comes again.
    std::shared_ptr<const RecordsetShape> recordsetShape(const QString& sql, bool updatable);
    void keepRecordsetShape(const QString& sql, bool updatable, std::shared_ptr<const RecordsetShape> shape);
    // The same for the tables RowWriters write, by the table's name as asked
    // (a name handed in again is found by where its characters lie).
    std::shared_ptr<const WrittenTable> writtenTable(const QString& table);
    void keepWrittenTable(const QString& table, std::shared_ptr<const WrittenTable> shape);
    // The same for the tables a write watch looked at last.
    std::shared_ptr<const WatchedTables> watchedTables() const { return m_watchedTables; }
    void keepWatchedTables(std::shared_ptr<const WatchedTables> tables) { m_watchedTables = std::move(tables); }
    // Called after every write of this connection.
    void noteWrite();
    // Steps a bound write statement of the caller's own to its end and
    // resets it, keeping its bound values; the write is noted. A failure
    // gives the engine's error for sql, read before the reset.
    Status stepWrite(sqlite3_stmt* stmt, const QString& sql);
    // Reads the links and the schema version of the file again; true when
    // something had changed.
    bool refreshFromFile();
    // The second connection of a unit shares the first one's transaction.
    int transactionDepth() const { return m_depthOwner ? m_depthOwner->m_transactionDepth : m_transactionDepth; }
    void setTransactionDepth(int depth) { (m_depthOwner ? m_depthOwner->m_transactionDepth : m_transactionDepth) = depth; }

    Error lastError(int rc, const QString& statement = {}) const;

private:
    friend class Statement;
    Connection() = default;
    void returnStatement(sqlite3_stmt* stmt, const QString& sql, void* entry);
    void checkFreshness();
    unsigned int dataVersion() const;
    void loadNames() const;
    Status verifyPassword(const QString& connect);

    Status openHandle(const QString& path, bool create);
    QString schemaName() const;   // the home, quoted
    QString catalogueView() const;  // the name of the MSysObjects view, quoted

    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_readOnly = false;
    OpenOptions m_options;
    std::unique_ptr<std::function<QDateTime()>> m_clock;

    QString m_home = QStringLiteral("main");
    QByteArray m_homeUtf8 = QByteArrayLiteral("main");  // for the file controls of every statement
    QString m_schemaVersionSql;  // the home's schema version, asked at every outermost transaction
    QString m_dataVersionSql;
    bool m_ownsHandle = true;
    Connection* m_depthOwner = nullptr;
    // Files held by the handle of a unit under fixed names: links to them
    // read them there, and they are never let go (upper-cased path -> alias).
    QHash<QString, QString> m_fixedAttachments;
    QString m_aliasPrefix = QStringLiteral("l");

    // Statement cache, keyed by SQL text: a full cache lets go of the
    // statement used longest ago, never of all at once, so that a run of
    // many statements keeps its busiest ones prepared. A statement lent out
    // stays in the cache, marked, so that handing it back needs no look-up
    // of its text; the entries stay where they are until erased.
    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool lent = false;
        std::list<CachedStatement*>::iterator order;
        const QString* sql = nullptr;  // the entry's key
    };
    // A text may be there more than once: two recordsets over one table at a
    // time each need their own statements.
    std::unordered_multimap<QString, CachedStatement> m_statements;
    void eraseCachedStatement(CachedStatement* cached);
    QHash<QString, std::shared_ptr<const RecordsetShape>> m_recordsetShapes;
    struct RecentShape {
        TextAtPlace sql;
        bool updatable = false;
        std::shared_ptr<const RecordsetShape> shape;  // null: empty
    };
    static constexpr int kRecentShapes = 64;
    std::array<RecentShape, kRecentShapes> m_recentShapes;
    void forgetRecordsetShapes();
    QHash<QString, std::shared_ptr<const WrittenTable>> m_writtenTables;
    struct RecentWrittenTable {
        TextAtPlace table;
        std::shared_ptr<const WrittenTable> shape;  // null: empty
    };
    // Room for the names of fixed text among the ones made anew for each
    // reading, which take a slot each time.
    static constexpr int kRecentWrittenTables = 256;
    std::array<RecentWrittenTable, kRecentWrittenTables> m_recentWrittenTables;
    void forgetWrittenTables();
    std::shared_ptr<const WatchedTables> m_watchedTables;
    std::list<CachedStatement*> m_statementOrder;  // least recently handed back first
    // A statement lent out of the cache that its borrower keeps for good.
    void forgetCachedStatement(void* entry);
    void finalizeCachedStatements();
    QHash<QString, Translation> m_translations;       // by token key
    QHash<QString, Translation> m_quickTranslations;  // by quick key
    // By the statement's own text, its literals in the translation: a text
    // met again needs no reading at all.
    QHash<QString, std::shared_ptr<const Translation>> m_textTranslations;
    // The texts met last, found by where their characters lie: a fixed text
    // or the same shared string handed in again is found without hashing its
    // whole length.
    struct RecentText {
        TextAtPlace text;
        quint64 translationEpoch = 0;  // 0: empty
        std::shared_ptr<const Translation> translation;  // shared with m_textTranslations
    };
    // Sized for the distinct statements of a whole school's reading, which
    // come round again for the next school.
    static constexpr int kRecentTexts = 1024;
    std::array<RecentText, kRecentTexts> m_recentTexts;
    // Moves when the translations are dropped (a schema or link change).
    quint64 m_translationEpoch = 1;
    // The statements of the cache lent last, by where their SQL lies.
    struct RecentStatement {
        TextAtPlace sql;
        CachedStatement* entry = nullptr;
        quint64 epoch = 0;  // good while m_statementEpoch holds
    };
    static constexpr int kRecentStatements = 1024;
    std::array<RecentStatement, kRecentStatements> m_recentStatements;
    // The counting statements of the translations met lately, by where the
    // translated SQL lies.
    struct RecentCount {
        TextAtPlace sql;
        QString counting;
    };
    static constexpr int kRecentCounts = 64;
    std::array<RecentCount, kRecentCounts> m_recentCounts;
    // Moves when an entry of the statement cache is erased: a pointer to an
    // entry holds only while it stands.
    quint64 m_statementEpoch = 1;
    // The translation of a statement's text after the freshness checks,
    // kept in a slot of m_recentTexts until the next call.
    Status findTranslation(const QString& statement, qsizetype params, const Translation** translation);

    struct NameEntry {
        QString name;         // stored name
        bool linked = false;
        bool view = false;
        QString sqlRef;
        QString sourceTable;  // for links
    };
    mutable bool m_namesLoaded = false;
    mutable QHash<QString, NameEntry> m_names;  // by upper-cased name
    mutable QHash<QString, TableColumns> m_columns;  // by sqlRef
    QList<LinkInfo> m_links;
    QHash<QString, QString> m_attached;  // upper-cased path -> alias
    bool m_attachPending = false;        // links were let go; attach before the next statement

    unsigned int m_lastDataVersion = 0;
    qint64 m_lastSchemaVersion = -1;
    quint64 m_writeCount = 0;
    quint64 m_handleEpoch = 0;
    qint64 m_schemaVersionAtBegin = -1;
    QHash<QString, WriteStamp> m_keptStamps;
    const void* m_activeWriteWatch = nullptr;
    quint64 m_statementGeneration = 0;
    int m_transactionDepth = 0;
};

// The layer's own tables in every file: links and file properties.
bool hasLinkTable(sqlite3* db, const QString& schema = QStringLiteral("main"));
QList<LinkInfo> readLinks(sqlite3* db, const QString& schema = QStringLiteral("main"));
std::optional<QString> scalarMeta(sqlite3* db, const QString& key);

// A column of a stepped statement as a value of its field type.
QVariant readColumn(sqlite3_stmt* stmt, int index, std::optional<FieldType> type);

QString quoteIdentifier(const QString& name);

// A table or field the statement names that the file does not have.
bool isMissingObject(const Error& e);

}  // namespace platform::db
