/*
 * Lends one read-only database per path and reopens it when the connect text differs or it was
 * closed. The cache owns what it lends: a pointer dies with clear(), the cache itself or a
 * reopening of its path, even a failed one.
 */
#include "platform/db/ReaderCache.h"

namespace platform::db {

ReaderCache::ReaderCache(std::function<QDateTime()> clock) : m_clock(std::move(clock)) {}

ReaderCache::~ReaderCache() = default;

Result<Database*> ReaderCache::reader(const QString& path, const QString& connect)
{
    auto it = m_entries.find(path);
    if (it != m_entries.end() && it->second.connect == connect && it->second.db->isOpen())
        return it->second.db.get();

    OpenOptions options;
    options.readOnly = true;
    options.connect = connect;
    options.clock = m_clock;
    auto opened = Database::open(path, options);
    if (!opened.ok()) {
        m_entries.erase(path);
        return opened.error();
    }
    Entry e{std::move(opened).value(), connect};
    // Taken before the move; the Database itself stays where it is.
    Database* db = e.db.get();
    m_entries.insert_or_assign(path, std::move(e));
    return db;
}

void ReaderCache::clear()
{
    m_entries.clear();
}

}  // namespace platform::db
