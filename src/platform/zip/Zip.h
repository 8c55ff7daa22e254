#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Standard zip archives on libzip: written whole from files on disk, and
// read back entry by entry. No password and no encryption: what must be
// kept secret is encrypted as a whole afterwards.
namespace platform::zip {

// Error numbers of this layer.
enum ErrorNumber {
    kFileNotFound = 53,   // an entry's source file is missing
    kFileAccess = 75,     // the archive or a source could not be read or written
    kNotAnArchive = 5201, // the file is no zip archive (or a damaged one)
    kNoSuchEntry = 5202,  // the archive holds no entry of that name
};

// One file to put into an archive under the name it has there (UTF-8 in
// the archive, "/" between folders).
struct Entry {
    QString sourcePath;
    QString name;
};

// Writes the entries into a new archive at archivePath, each deflated at
// the given level (1 fastest .. 9 smallest), in the order given; a later
// entry of a name replaces the earlier one. An existing file at archivePath
// is replaced, but only once the new archive is complete: on any failure
// (a source missing or unreadable, the target not writable) no archive is
// left behind and the failure names the file.
Status writeArchive(const QString& archivePath, const QList<Entry>& entries, int compressionLevel);

// What an archive says of one of its entries.
struct EntryInfo {
    QString name;
    qint64 size = 0;             // uncompressed
    bool deflated = false;       // stored compressed (deflate)
    bool encrypted = false;      // the entry carries a password
};

// The entries of an archive, in their order.
Result<QList<EntryInfo>> listArchive(const QString& archivePath);

// The uncompressed bytes of one entry.
Result<QByteArray> readEntry(const QString& archivePath, const QString& name);

}  // namespace platform::zip
