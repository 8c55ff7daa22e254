#pragma once

#include "platform/base/Result.h"
#include "platform/db/Database.h"

#include <unordered_map>
#include <QString>

#include <memory>

namespace platform::db {

// Read-only connections by file, kept open between calls: a lookup that
// opens and closes the file every time costs more than the lookup itself.
// A connection outside a transaction sees every committed row, so keeping it
// open changes no result. Whoever replaces a database file on disk (a
// restore, a compaction) closes the databases first, which clears the cache;
// a connection left open would go on reading the replaced file.
class ReaderCache {
public:
    explicit ReaderCache(std::function<QDateTime()> clock = {});
    ~ReaderCache();

    Result<Database*> reader(const QString& path, const QString& connect = {});
    void clear();

private:
    struct Entry {
        std::unique_ptr<Database> db;
        QString connect;
    };
    std::function<QDateTime()> m_clock;
    std::unordered_map<QString, Entry> m_entries;
};

}  // namespace platform::db
