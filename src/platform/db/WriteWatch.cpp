#include "platform/db/WriteWatch.h"

#include "platform/db/Connection.h"
#include "platform/db/Database.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

// The hook that sees each row before it is written is declared only with
// SQLITE_ENABLE_PREUPDATE_HOOK, which the build sets for this file alone.
#include <sqlite3.h>

namespace platform::db {

Connection& WriteHistory::connectionOf(Database& db)
{
    return *db.m_connection;
}

std::shared_ptr<Connection> WriteHistory::sharedConnectionOf(Database& db)
{
    return db.m_connection;
}

WriteStamp WriteHistory::stamp(Database& db)
{
    Connection& c = connectionOf(db);
    WriteStamp s;
    s.handle = c.handleEpoch();
    if (s.handle == 0)
        return WriteStamp{};
    s.ownChanges = static_cast<qint64>(sqlite3_total_changes64(c.handle()));
    // PRAGMA data_version moves only with other connections' commits.
    auto st = c.prepareNative(c.dataVersionSql());
    if (!st.ok() || sqlite3_step(st.value().get()) != SQLITE_ROW)
        return WriteStamp{};
    s.othersCommits = static_cast<qint64>(sqlite3_column_int64(st.value().get(), 0));
    return s;
}

void WriteHistory::keep(Database& db, const QString& name, const WriteStamp& stamp)
{
    Connection& c = connectionOf(db);
    if (stamp.valid() && stamp.handle == c.handleEpoch())
        c.keptStamps().insert(name, stamp);
    else
        c.keptStamps().remove(name);
}

std::optional<WriteStamp> WriteHistory::kept(Database& db, const QString& name)
{
    Connection& c = connectionOf(db);
    const auto found = c.keptStamps().constFind(name);
    if (found == c.keptStamps().constEnd() || found->handle != c.handleEpoch())
        return std::nullopt;
    return *found;
}

qint64 WriteHistory::ownChanges(Database& db)
{
    Connection& c = connectionOf(db);
    return c.handle() ? static_cast<qint64>(sqlite3_total_changes64(c.handle())) : 0;
}

void WriteHistory::forget(Database& db, const QString& name)
{
    connectionOf(db).keptStamps().remove(name);
}

// ---------------------------------------------------------------------------

// The tables of a watch as the connection's schema has them.
struct WatchedTables {
    QStringList tables;  // as asked; held, so the same list is known by its place
    QString field;
    QList<QByteArray> storedNames;   // each asked table's stored name; empty when there is none
    QHash<QByteArray, int> fieldOf;  // stored table name -> the key field's index; -1 none
    // Stored table names whose key field keeps a bound text as it is (text
    // affinity): a row a writer binds the key's text to stores that text.
    QSet<QByteArray> textKeys;
    // Stored table name -> its counter field (the row's key), upper-cased;
    // absent when the table has none.
    QHash<QByteArray, QString> rowKeyOf;
    // The same per stored table, as every watch of the list starts from.
    struct Entry {
        QByteArray name;
        int field = -1;
        bool textKey = false;
        QString rowKey;
    };
    QList<Entry> entries;
    // An asked name as written in the list -> its entry: a caller asks by
    // the names it watched, found here without comparing every name.
    QHash<QString, int> entryOfAsked;
    bool foreign = false;            // a linked table or a view among them
    bool sameAs(const QStringList& asked, const QString& askedField) const
    {
        const bool sameList = (asked.constData() == tables.constData() && asked.size() == tables.size()) || asked == tables;
        return sameList && askedField == field;
    }
};

struct KeyedWriteWatch::State {
    Connection* connection = nullptr;
    quint64 handle = 0;   // the handle whose hook this watch holds; 0 none
    QByteArray schema;    // the schema of the connection's own tables
    QByteArray value;     // the key as UTF-8
    QString valueText;    // the key as a writer binds it
    std::shared_ptr<const WatchedTables> known;
    bool foreign = false;
    // A watched table and what this handle wrote to it while watched.
    struct Watched {
        QByteArray name;  // stored
        int field = -1;   // the key field's index; -1 none
        bool textKey = false;
        QString rowKey;        // the counter field, upper-cased; "" none
        bool written = false;  // a row inserted, changed or deleted
        bool changed = false;  // a row changed or deleted
        bool keyTaken = false; // a row deleted or given another key
    };
    std::vector<Watched> watched;  // made once; its elements stay where they are
    // The tables of the writes seen lately: a reading writes a few tables by
    // turns, so the name the engine hands over is compared with these before
    // it is looked up.
    struct SeenTable {
        QByteArray name;
        Watched* table = nullptr;  // null: a table not watched
    };
    static constexpr int kSeenTables = 8;
    std::array<SeenTable, kSeenTables> seen;
    int seenCount = 0;
    int nextSeen = 0;  // the slot a table not among them takes next
    int lastSeen = 0;  // the slot of the table asked for last
    // The row a writer is about to insert, told by the writer with whether it
    // carries the key: its write is then judged without reading the row.
    Watched* coming = nullptr;
    bool comingKeyed = false;

    Watched* tableOf(const char* table)
    {
        // Rows come in runs of one table, each told twice (by the writer and
        // by the engine): the table asked for last is the first looked at.
        if (lastSeen < seenCount && std::strcmp(table, seen[static_cast<size_t>(lastSeen)].name.constData()) == 0)
            return seen[static_cast<size_t>(lastSeen)].table;
        for (int i = 0; i < seenCount; ++i)
            if (std::strcmp(table, seen[static_cast<size_t>(i)].name.constData()) == 0) {
                lastSeen = i;
                return seen[static_cast<size_t>(i)].table;
            }
        lastSeen = nextSeen;
        SeenTable& slot = seen[static_cast<size_t>(nextSeen)];
        nextSeen = (nextSeen + 1) % kSeenTables;
        seenCount = std::min(seenCount + 1, kSeenTables);
        slot.name = QByteArray(table);
        slot.table = nullptr;
        for (Watched& w : watched)
            if (w.name == slot.name)
                slot.table = &w;
        return slot.table;
    }

    // The watched table of a name as asked; null when it is none.
    const Watched* askedTable(const QString& table) const
    {
        if (!known)
            return nullptr;
        if (const auto entry = known->entryOfAsked.constFind(table); entry != known->entryOfAsked.cend())
            return &watched[static_cast<size_t>(*entry)];
        for (qsizetype i = 0; i < known->tables.size(); ++i) {
            if (known->tables.at(i).compare(table, Qt::CaseInsensitive) != 0)
                continue;
            for (const Watched& w : watched)
                if (!known->storedNames.at(i).isEmpty() && w.name == known->storedNames.at(i))
                    return &w;
            return nullptr;
        }
        return nullptr;
    }

    // The watch of a connection's handle, if one is active.
    static State* activeOn(Connection& c)
    {
        auto* s = static_cast<State*>(const_cast<void*>(c.activeWriteWatch()));
        return s && s->handle != 0 && s->handle == c.handleEpoch() ? s : nullptr;
    }
};

namespace {

bool matches(sqlite3_value* v, const QByteArray& value)
{
    if (!v || sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const int n = sqlite3_value_bytes(v);
    return n == value.size() && std::memcmp(sqlite3_value_text(v), value.constData(), static_cast<size_t>(n)) == 0;
}

void seeWrite(void* context, sqlite3* db, int op, const char* schema, const char* table, sqlite3_int64 oldKey,
              sqlite3_int64 newKey)
{
    auto* s = static_cast<KeyedWriteWatch::State*>(context);
    if (s->foreign || std::strcmp(schema, s->schema.constData()) != 0)
        return;
    KeyedWriteWatch::State::Watched* w = s->tableOf(table);
    if (!w)
        return;  // a table not watched
    w->written = true;
    if (op != SQLITE_INSERT)
        w->changed = true;
    if (op == SQLITE_DELETE || (op == SQLITE_UPDATE && oldKey != newKey))
        w->keyTaken = true;
    if (w->field < 0) {
        s->foreign = true;
        return;
    }
    if (op == SQLITE_INSERT && s->coming == w) {
        // The writer told what the row holds in the key field.
        s->coming = nullptr;
        if (!s->comingKeyed)
            s->foreign = true;
        return;
    }
    sqlite3_value* v = nullptr;
    if (op == SQLITE_UPDATE || op == SQLITE_DELETE)
        if (sqlite3_preupdate_old(db, w->field, &v) != SQLITE_OK || !matches(v, s->value))
            s->foreign = true;
    if (op == SQLITE_UPDATE || op == SQLITE_INSERT)
        if (sqlite3_preupdate_new(db, w->field, &v) != SQLITE_OK || !matches(v, s->value))
            s->foreign = true;
}

// Whether a column's declared type gives it text affinity, by the engine's
// rules: a bound text is then stored as it is.
bool hasTextAffinity(const char* declared)
{
    if (!declared)
        return false;
    const QByteArray upper = QByteArray(declared).toUpper();
    return !upper.contains("INT") && (upper.contains("CHAR") || upper.contains("CLOB") || upper.contains("TEXT"));
}

}  // namespace

KeyedWriteWatch::KeyedWriteWatch(Database& db, const QStringList& tables, const QString& field, const QString& value)
    : d(std::make_unique<State>())
{
    Connection& c = WriteHistory::connectionOf(db);
    d->connection = &c;
    d->value = value.toUtf8();
    d->valueText = value;
    d->schema = c.home().toUtf8();
    if (!sqlite3_compileoption_used("ENABLE_PREUPDATE_HOOK") || c.handleEpoch() == 0 || c.activeWriteWatch()) {
        d->foreign = true;  // cannot watch: the answer stays the safe one
        return;
    }
    // A cleaning watches the same tables for every school: what they are is
    // found once and kept by the connection until the schema changes.
    std::shared_ptr<const WatchedTables> known = c.watchedTables();
    if (!known || !known->sameAs(tables, field)) {
        auto found = std::make_shared<WatchedTables>();
        found->tables = tables;
        found->field = field;
        const QString upperField = field.toUpper();
        for (const QString& name : tables) {
            const auto t = c.table(name);
            if (!t) {
                found->storedNames.append(QByteArray());
                continue;  // no such table: nothing can be written to it
            }
            if (t->linked || t->view) {
                found->foreign = true;  // rows that lie elsewhere are not seen here
                break;
            }
            const TableColumns* columns = c.columnInfo(*t);
            const int index = columns ? columns->byUpperName.value(upperField, -1) : -1;
            const QByteArray stored = t->name.toUtf8();
            found->storedNames.append(stored);
            found->fieldOf.insert(stored, index);
            if (columns)
                for (const ColumnInfo& column : columns->columns)
                    if (column.rowKey)
                        found->rowKeyOf.insert(stored, column.name.toUpper());
            const char* declared = nullptr;
            if (index >= 0
                && sqlite3_table_column_metadata(c.handle(), d->schema.constData(), stored.constData(),
                                                 columns->columns.at(index).name.toUtf8().constData(), &declared,
                                                 nullptr, nullptr, nullptr, nullptr)
                       == SQLITE_OK
                && hasTextAffinity(declared))
                found->textKeys.insert(stored);
        }
        for (auto it = found->fieldOf.cbegin(); it != found->fieldOf.cend(); ++it)
            found->entries.append({it.key(), it.value(), found->textKeys.contains(it.key()), found->rowKeyOf.value(it.key())});
        for (qsizetype i = 0; i < found->storedNames.size(); ++i)
            for (qsizetype j = 0; j < found->entries.size(); ++j)
                if (!found->storedNames.at(i).isEmpty() && found->entries.at(j).name == found->storedNames.at(i))
                    found->entryOfAsked.insert(found->tables.at(i), static_cast<int>(j));
        c.keepWatchedTables(found);
        known = std::move(found);
    }
    if (known->foreign) {
        d->foreign = true;
        return;
    }
    d->known = known;
    d->watched.reserve(static_cast<size_t>(known->entries.size()));
    for (const WatchedTables::Entry& e : known->entries)
        d->watched.push_back({e.name, e.field, e.textKey, e.rowKey});
    d->handle = c.handleEpoch();
    c.activeWriteWatch() = d.get();
    sqlite3_preupdate_hook(c.handle(), seeWrite, d.get());
}

KeyedWriteWatch::~KeyedWriteWatch()
{
    if (d->handle != 0 && d->connection->handleEpoch() == d->handle && d->connection->activeWriteWatch() == d.get()) {
        sqlite3_preupdate_hook(d->connection->handle(), nullptr, nullptr);
        d->connection->activeWriteWatch() = nullptr;
    }
}

bool KeyedWriteWatch::onlyKeyedRows() const
{
    return !d->foreign && d->handle != 0 && d->connection->handleEpoch() == d->handle;
}

bool KeyedWriteWatch::mayHaveWritten(const QString& table) const
{
    const State::Watched* w = onlyKeyedRows() ? d->askedTable(table) : nullptr;
    return !w || w->written;
}

bool KeyedWriteWatch::mayHaveChangedOrDeleted(const QString& table) const
{
    const State::Watched* w = onlyKeyedRows() ? d->askedTable(table) : nullptr;
    return !w || w->changed;
}

bool KeyedWriteWatch::mayHaveChangedOrDeleted(const QString& table, const QString& field) const
{
    const State::Watched* w = onlyKeyedRows() ? d->askedTable(table) : nullptr;
    if (!w)
        return true;
    // A change of the counter field moves the row's key, which the engine
    // tells without the row being read.
    if (!w->rowKey.isEmpty() && w->rowKey.compare(field, Qt::CaseInsensitive) == 0)
        return w->keyTaken;
    return w->changed;
}

void KeyedWriteWatch::rowComing(Connection& c, const QByteArray& storedTable, const QVector<QVariant>& values,
                                const QByteArray& written)
{
    State* s = State::activeOn(c);
    if (!s || s->foreign)
        return;
    State::Watched* w = s->tableOf(storedTable.constData());
    if (!w || w->field < 0 || !w->textKey)
        return;  // not watched, or judged by reading the row
    const int f = w->field;
    bool keyed = false;
    if (f < written.size() && written.at(f) == '1' && f < values.size()) {
        const QVariant& v = values.at(f);
        keyed = !v.data_ptr().is_null && v.typeId() == QMetaType::QString
                && *static_cast<const QString*>(v.constData()) == s->valueText;
    }
    s->coming = w;
    s->comingKeyed = keyed;
}

void KeyedWriteWatch::rowDone(Connection& c)
{
    if (State* s = State::activeOn(c))
        s->coming = nullptr;
}

}  // namespace platform::db
