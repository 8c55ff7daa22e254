#pragma once

// What has been written to a database file since a point in time: for work
// that may skip re-examining rows nobody touched since it last looked.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace platform::db {

class Database;
class Connection;

// A point in a file's history as one open handle sees it. It moves on with
// every row the handle inserts, changes or deletes (a change rolled back
// included) and with every commit of another connection to the file. Stamps
// of two handles never compare equal: a file closed and opened again, or let
// go for a while, starts anew.
struct WriteStamp {
    quint64 handle = 0;         // 0: no open handle
    qint64 ownChanges = -1;     // the rows this handle has written so far
    qint64 othersCommits = -1;  // the file's version as other connections left it
    bool valid() const { return handle != 0; }
    friend bool operator==(const WriteStamp&, const WriteStamp&) = default;
};

// The stamps of a database, and stamps a caller keeps with the open handle
// under a name (gone with the handle).
class WriteHistory {
public:
    static WriteStamp stamp(Database& db);
    static void keep(Database& db, const QString& name, const WriteStamp& stamp);
    // The stamp kept under the name on the current handle.
    static std::optional<WriteStamp> kept(Database& db, const QString& name);
    static void forget(Database& db, const QString& name);
    // The rows the handle has written so far by statements that completed
    // (one that failed backs its rows out and counts none); 0 while closed.
    // Cheap: for a check around a single write.
    static qint64 ownChanges(Database& db);

private:
    friend class KeyedWriteWatch;
    friend class RowWriter;
    friend class RowsInserter;
    friend class RowsUpdater;
    static Connection& connectionOf(Database& db);
    static std::shared_ptr<Connection> sharedConnectionOf(Database& db);
};

// Watches the rows written through a database while it lives: whether every
// row inserted, changed or deleted in the named tables of the file had, before
// and after the write, the given text in the given field. Writes to other
// tables are not looked at. One watch at a time per database; a second one,
// a handle let go meanwhile or an engine that cannot watch leaves the answer
// False, which is always the safe one.
class KeyedWriteWatch {
public:
    KeyedWriteWatch(Database& db, const QStringList& tables, const QString& field, const QString& value);
    ~KeyedWriteWatch();
    KeyedWriteWatch(const KeyedWriteWatch&) = delete;
    KeyedWriteWatch& operator=(const KeyedWriteWatch&) = delete;

    // Whether every write seen so far kept to the rows of the value.
    bool onlyKeyedRows() const;
    // Whether this handle may have written a row of a watched table (named
    // as in the list) while watched: inserted, changed or deleted; or changed
    // or deleted. A row written and rolled back counts. True wherever the
    // watch cannot tell: a table not in the list or not found, a write
    // outside the value's rows seen, a watch that cannot watch.
    bool mayHaveWritten(const QString& table) const;
    bool mayHaveChangedOrDeleted(const QString& table) const;
    // Whether this handle may have deleted a row of the table or changed
    // the field in one; any change of a row counts unless the field is the
    // table's counter.
    bool mayHaveChangedOrDeleted(const QString& table, const QString& field) const;

    struct State;

private:
    friend class RowWriter;
    // A writer about to insert one row into a table (its stored name) with
    // the values and the fields set, in the table's order: the watch takes
    // the key from there in place of reading the row back in the engine.
    // rowDone after the statement ran, whatever it did.
    static void rowComing(Connection& c, const QByteArray& storedTable, const QVector<QVariant>& values,
                          const QByteArray& written);
    static void rowDone(Connection& c);

    std::unique_ptr<State> d;
};

}  // namespace platform::db
