#pragma once

#include "platform/base/Result.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Schema.h"

#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace platform::db {

class Connection;
class Recordset;
class StatementRow;

struct OpenOptions {
    bool readOnly = false;
    QString connect;  // "; pwd=<password>" for a database with a password
    // The clock of Date() and Now() in statements; the real one when empty.
    std::function<QDateTime()> clock;
    // How long a statement waits for another connection's write lock
    // before it fails with 3262.
    int busyTimeoutMs = 5000;
    // The access rights of a file that create() makes; when empty, those of
    // a data file in its folder (platform::files::dataFilePermissionsIn).
    std::optional<QFileDevice::Permissions> newFileRights;
};

// One open database file: statements in the program's dialect, recordsets,
// transactions, table definitions, links to tables of other files.
// A Database may be closed while recordsets of it are still open; they then
// fail with "object invalid".
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file. 3024 when it is missing, 3049 when it is no
    // database or damaged, 3031 when its password is not in the connect text.
    static Result<std::unique_ptr<Database>> open(const QString& path, const OpenOptions& options = {});
    // Creates a new, empty database file; 3204 when the file exists. The
    // file has its rights (options.newFileRights) from the first moment.
    static Result<std::unique_ptr<Database>> create(const QString& path, const OpenOptions& options = {});

    const QString& path() const;
    bool isOpen() const;
    void close();

    // An action statement (INSERT, UPDATE, DELETE, SELECT ... INTO); the
    // number of rows it touched. "?" in the statement take params in order.
    Result<int> execute(const QString& statement, const QVariantList& params = {});

    // The same action statement once for each list of values, read and
    // prepared once: for the thousands of rows a run writes, where reading
    // the statement again for each row cost more than writing the row. Stops
    // at the first failure; returns the rows changed in all. No rows: 0.
    Result<int> executeMany(const QString& statement, const QList<QVariantList>& rows);
    // The same for count rows whose values valuesOf puts into the list it
    // is given, one row after the other (the list holds the row before, to
    // be overwritten): a run's thousands of rows need no list each.
    Result<int> executeMany(const QString& statement, qsizetype count,
                            const std::function<void(qsizetype row, QVariantList& values)>& valuesOf);

    // A recordset over a statement or a table name.
    Result<std::unique_ptr<Recordset>> openRecordset(const QString& statementOrTable,
                                                     const QVariantList& params = {});
    // A read-only recordset over a statement or a table name: its rows read
    // in one pass when it opens, in the statement's order, and shown as they
    // were then. For a reader that walks the rows once and writes none of
    // them (a check run's loader, a record writer), which a recordset that
    // can edit its rows would read twice: its rows' keys, then the rows by
    // their keys.
    Result<std::unique_ptr<Recordset>> openSnapshot(const QString& statementOrTable, const QVariantList& params = {});
    // A read-only recordset that moves forward only, reading its rows one
    // at a time as it moves and of each row only the fields asked for: for a
    // walk over a large table (a record writer's), which then holds one row
    // instead of all of them. recordCount() gives the rows reached so far;
    // moving back is refused (InvalidOperation). The rows are read as they
    // are when the recordset reaches them: the walk itself writes none.
    Result<std::unique_ptr<Recordset>> openForwardSnapshot(const QString& statementOrTable,
                                                           const QVariantList& params = {});

    // Walks the rows of a SELECT once, in the statement's order, each row
    // read from the file as the walk reaches it and of each row only the
    // fields asked for: for a reader that takes every row once into records
    // of its own (a check run's loader), which a recordset would first copy
    // whole into values of its own. `each` returns false to end the walk
    // there. A row that cannot be read (a damaged page, a lost network
    // file) ends the walk with its error, never taken for the end of the
    // rows. A statement that is no SELECT is refused (InvalidOperation).
    Status forEachRow(const QString& statement, const QVariantList& params,
                      const std::function<bool(const StatementRow&)>& each);

    // The first field of the first row; Null when there is no row.
    Result<QVariant> scalar(const QString& statement, const QVariantList& params = {});

    // The number of rows a SELECT gives, counted by the engine.
    Result<qint64> countRows(const QString& statement, const QVariantList& params = {});

    // The first field of every row of a SELECT, in order.
    Result<QVariantList> firstColumn(const QString& statement, const QVariantList& params = {});

    // Transactions; nested ones are savepoints.
    Status beginTransaction();
    Status commit();
    Status rollback();
    int transactionDepth() const;

    // Table definitions: local tables and links, as the table list shows
    // them (internal tables excluded).
    QStringList tableNames();
    bool tableExists(const QString& name);
    // The stored name of a table or link ("satz81" finds "Satz81").
    std::optional<QString> canonicalTableName(const QString& name);
    // Fields of a table or of the table behind a link.
    Result<QList<FieldInfo>> fields(const QString& table);
    bool fieldExists(const QString& table, const QString& field);
    Status createTable(const TableDef& table);
    // Adds a field at the end of a local table; a counter field is possible
    // only while the table has none (the table is then rebuilt with it).
    Status addField(const QString& table, const FieldDef& field);
    // Gives an existing field another type or text size, as "ALTER TABLE t
    // ALTER COLUMN f TEXT(4)" does: the table is made again with the new
    // declaration and its rows copied over, in one transaction; default,
    // required mark and indexes stay. A field that has that type and size
    // already is left alone.
    Status alterField(const QString& table, const QString& field, FieldType type, int size);
    Status dropField(const QString& table, const QString& field);
    Status renameField(const QString& table, const QString& field, const QString& newName);
    Status createIndex(const QString& table, const IndexDef& index);
    // Removes an index of a local table; ItemNotFound when it has none of
    // that name.
    Status dropIndex(const QString& table, const QString& index);
    QStringList indexNames(const QString& table);
    Status dropTable(const QString& table);

    // Stored queries (views) of the file.
    QStringList queryNames();
    Status dropQuery(const QString& query);

    // Links to tables of other files.
    Status createLink(const QString& name, const QString& holdingFile, const QString& sourceTable);
    Status setLinkConnect(const QString& name, const QString& connect);
    QList<LinkInfo> links();
    // Lets go of the holding files and opens them again: after a holding
    // file was replaced on disk (a compaction), links read the new file.
    // Returns whether the files were free to be let go (no transaction open).
    bool reattachLinks();
    // Lets go of the holding files until the next statement needs them.
    void detachLinks();

    // Copies rows of another database file into the tables of the same
    // names here: of each table the rows whose field keyField equals
    // keyValue, the fields both tables have, every value as the source holds
    // it (a copy takes whatever the source holds, whether or not it would
    // fit the field today). All tables in one transaction: every row or,
    // after a failure, none. The number of rows copied, per table in order.
    // Not inside a transaction of this database (3219).
    Result<QList<qint64>> copyRowsFrom(const QString& sourceFile, const QStringList& tables, const QString& keyField,
                                       const QVariant& keyValue);

    // Properties of the database file (such as "V1xNullBehavior").
    std::optional<QVariant> property(const QString& name);
    Status setProperty(const QString& name, const QVariant& value);
    // Adds a property; 3367 when the file has it already (its value stays).
    Status createProperty(const QString& name, const QVariant& value);

    // The database password ("" for none).
    Status setPassword(const QString& oldPassword, const QString& newPassword);

    // The SQLite statement a statement of the program becomes here.
    Result<Translation> translation(const QString& statement);

    // Whether a statement can run here (its tables and fields exist), without
    // running it; "?" take Null.
    Status check(const QString& statement);

    // Committed writes through this connection since it was opened; a
    // recordset compares it to know whether its current row may be stale.
    quint64 writeCount() const;

private:
    friend class WriteHistory;
    friend class Transaction;
    friend Status runAsOneUnit(std::unique_ptr<Database>& first, std::unique_ptr<Database>& second,
                               const std::function<Status()>& work);
    explicit Database(std::shared_ptr<Connection> connection);
    // Definitions of tables, links and properties are made only on a file's
    // own connection, never through the second file of a unit (3219).
    Status definitionsAllowed() const;
    // A local table whose definition may change here: definitions allowed,
    // the table found (ItemNotFound), not a linked one (3611).
    Result<SchemaLookup::Table> definableTable(const QString& table) const;
    // Makes the table again with its rows: with a field appended, or with
    // one field declared anew.
    Status rebuildTable(const SchemaLookup::Table& table, const FieldDef* appended, const FieldDef* redeclared);
    Result<std::unique_ptr<Recordset>> openRecordsetOf(const QString& statementOrTable, const QVariantList& params,
                                                       bool readOnly, bool forwardOnly = false);
    std::shared_ptr<Connection> m_connection;
};

// "Begin, then commit or roll back": the transaction rolls back when it goes
// out of scope without commit(), so a failure half-way leaves nothing written.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    const Status& started() const { return m_started; }
    Status commit();
    // Commits and forces the commit to the disk before it returns, which a
    // commit does not otherwise (its write-ahead log is synced at the next
    // checkpoint): for a commit that writes to another file will rely on
    // after a power loss. One sync of the log more; the connection then
    // commits as before. Inside another transaction it is a plain commit.
    Status commitToDisk();

private:
    Database& m_db;
    Status m_started;
    bool m_done = false;
};

// Runs work that changes two database files as one unit: after a failure,
// a failed commit, a killed process or a power loss, both files are wholly as
// they were before or wholly as the work left them, never one without the
// other. While work runs, first and second are databases over one SQLite
// connection that holds first's file and has second's attached, both in a
// rollback journal, in one transaction; at its end one COMMIT changes both
// files (SQLite's super-journal makes the two commits one). A write-ahead
// log, which the files use otherwise, would commit each file on its own.
// The given databases let go of their files meanwhile and are the same
// objects, open again, afterwards. A work that fails, or a commit that
// fails, leaves both files as they were; the failure is returned. Refused
// before anything changes: a database not open or inside a transaction
// (3420, 3219), a file that a recordset still reads or that another
// connection or program holds open (3262).
Status runAsOneUnit(std::unique_ptr<Database>& first, std::unique_ptr<Database>& second,
                    const std::function<Status()>& work);

// Compacts a database into a new file (3204 when that file exists). The
// new file is made with its source's rights (platform::files::
// copyPermissions) before anything is written to it.
Status compactDatabase(const QString& source, const QString& target);

// Rebuilds a database file in place; 3049 when it is no database.
Status repairDatabase(const QString& path);

}  // namespace platform::db
