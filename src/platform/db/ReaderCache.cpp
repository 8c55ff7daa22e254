#include "platform/db/ReaderCache.h"

#include "platform/db/JetErrors.h"
#include "platform/files/Files.h"

#include <QFile>

#include <sys/stat.h>

namespace platform::db {

namespace {

bool identity(const QString& path, quint64* device, quint64* inode)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *device = static_cast<quint64>(st.st_dev);
    *inode = static_cast<quint64>(st.st_ino);
    return true;
}

}  // namespace

ReaderCache::ReaderCache(std::function<QDateTime()> clock) : m_clock(std::move(clock)) {}

ReaderCache::~ReaderCache() = default;

Result<Database*> ReaderCache::reader(const QString& path, const QString& connect)
{
    quint64 device = 0, inode = 0;
    // The path as given is tried first; a name in another case is looked up.
    QString file = platform::files::toNativeSeparators(path);
    if (!identity(file, &device, &inode)) {
        file = platform::files::findCaseInsensitive(file);
        if (file.isEmpty() || !identity(file, &device, &inode)) {
            m_entries.erase(path);
            return errors::make(errors::FileNotFound, path);
        }
    }
    auto it = m_entries.find(path);
    if (it != m_entries.end() && it->second.device == device && it->second.inode == inode
        && it->second.connect == connect && it->second.db->isOpen())
        return it->second.db.get();

    OpenOptions options;
    options.readOnly = true;
    options.connect = connect;
    options.clock = m_clock;
    auto opened = Database::open(file, options);
    if (!opened.ok()) {
        m_entries.erase(path);
        return opened.error();
    }
    Entry e{std::move(opened).value(), device, inode, connect};
    Database* db = e.db.get();
    m_entries.insert_or_assign(path, std::move(e));
    return db;
}

void ReaderCache::clear()
{
    m_entries.clear();
}

}  // namespace platform::db
