/*
 * Builds zip archives from files on disk through libzip and reads them back. Writing queues the
 * sources on a library handle, lets closing it compress them into a file beside the target, then
 * sets permissions and renames. Reading goes through one opening step that turns library codes
 * into this layer's error numbers; each call opens the archive anew and keeps nothing open
 * afterwards. The handle's owner discards on release, so writing needs an explicit close.
 */
#include "platform/zip/Zip.h"

#include "platform/files/Files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace platform::zip {

namespace {

Error failure(int number, const QString& text)
{
    return Error{number, text};
}

QString libraryText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Discarding drops pending changes, so an early return can never write a half-built archive.
struct ArchiveCloser {
    void operator()(zip_t* archive) const
    {
        if (archive)
            zip_discard(archive);
    }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

Result<ArchiveHandle> openForReading(const QString& archivePath)
{
    // Tested first so that a missing file gives 53; libzip's own open or read errors give 75, and
    // the rest, such as failed consistency checks, 5201.
    if (!QFileInfo(archivePath).isFile())
        return failure(kFileNotFound, u"Datei nicht gefunden: " + archivePath);
    int code = 0;
    const QByteArray path = QFile::encodeName(archivePath);
    zip_t* archive = zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // The text belongs to the error object, so it is copied before zip_error_fini frees it.
        const QString text = libraryText(&error);
        zip_error_fini(&error);
        const int number = (code == ZIP_ER_OPEN || code == ZIP_ER_READ) ? kFileAccess : kNotAnArchive;
        return failure(number, archivePath + u": " + text);
    }
    return ArchiveHandle(archive);
}

}  // namespace

Status writeArchive(const QString& archivePath, const QList<Entry>& entries, int compressionLevel)
{
    // Written beside the target and renamed into place when complete, so an
    // earlier archive of that name survives a failed run.
    const QString partial = archivePath + QStringLiteral(".part");
    QFile::remove(partial);
    int code = 0;
    const QByteArray partialName = QFile::encodeName(partial);
    zip_t* raw = zip_open(partialName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!raw)
        return failure(kFileAccess, u"Archiv kann nicht angelegt werden: " + archivePath);
    ArchiveHandle archive(raw);
    // Callers build the error text before this runs, while the archive holding libzip's message
    // still exists. The handle goes first, then the partial file.
    const auto abandon = [&](const Error& e) {
        archive.reset();
        QFile::remove(partial);
        return Status(e);
    };

    for (const Entry& entry : entries) {
        const QFileInfo info(entry.sourcePath);
        if (!info.isFile())
            return abandon(failure(kFileNotFound, u"Datei nicht gefunden: " + entry.sourcePath));
        // Opened now, so that an unreadable file is named; its bytes are
        // read when the archive is closed.
        QFile probe(entry.sourcePath);
        if (!probe.open(QIODevice::ReadOnly))
            return abandon(failure(kFileAccess, u"Datei kann nicht gelesen werden: " + entry.sourcePath));
        probe.close();
        const QByteArray sourceName = QFile::encodeName(entry.sourcePath);
        // Start 0 and length -1 take the file from its beginning to its end.
        zip_source_t* data = zip_source_file(archive.get(), sourceName.constData(), 0, -1);
        if (!data)
            return abandon(failure(kFileAccess, entry.sourcePath + u": " + libraryText(zip_get_error(archive.get()))));
        const QByteArray name = entry.name.toUtf8();
        // A repeated name replaces the entry in its old place: A, B, A gives A, B with the second
        // A's content.
        const zip_int64_t index =
            zip_file_add(archive.get(), name.constData(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when adding succeeds; after a failure it is
            // still ours to free.
            zip_source_free(data);
            return abandon(failure(kFileAccess, entry.name + u": " + libraryText(zip_get_error(archive.get()))));
        }
        // Levels are clamped, so 0 becomes 1 and 12 becomes 9; libzip would read 0 as its default
        // level.
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE,
                                     zip_uint32_t(qBound(1, compressionLevel, 9)))
            != 0)
            return abandon(failure(kFileAccess, entry.name + u": " + libraryText(zip_get_error(archive.get()))));
        if (const QDateTime modified = info.lastModified(); modified.isValid())
            (void)zip_file_set_mtime(archive.get(), zip_uint64_t(index), time_t(modified.toSecsSinceEpoch()), 0);
    }
    // An archive without entries is no file for libzip: written by hand as
    // the 22 bytes of an empty central directory.
    if (entries.isEmpty()) {
        archive.reset();
        QFile empty(partial);
        // The length is given because the literal contains zero bytes, where a plain C string
        // would end.
        const QByteArray end("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
        if (!empty.open(QIODevice::WriteOnly) || empty.write(end) != end.size() || !empty.flush())
            return abandon(failure(kFileAccess, u"Archiv kann nicht geschrieben werden: " + archivePath));
    } else {
        // Sources are read and compressed here, so a file that vanished since its probe fails now.
        // Success frees the archive, hence the release below; failure leaves it to us, and abandon
        // discards it.
        if (zip_close(archive.get()) != 0)
            return abandon(failure(kFileAccess, archivePath + u": " + libraryText(zip_get_error(archive.get()))));
        (void)archive.release();
    }
    // The library makes the file with the rights the file-creation mask
    // leaves: an archive holds its user's data, so it is theirs alone.
    if (!QFile::setPermissions(partial, platform::files::dataFilePermissionsIn(QFileInfo(archivePath).absolutePath())))
        return abandon(failure(kFileAccess, u"Archiv kann nicht geschrieben werden: " + archivePath));
    // QFile::rename refuses an existing target, so the old file must go first.
    QFile::remove(archivePath);
    if (!QFile::rename(partial, archivePath)) {
        QFile::remove(partial);
        return failure(kFileAccess, u"Archiv kann nicht geschrieben werden: " + archivePath);
    }
    return {};
}

Result<QList<EntryInfo>> listArchive(const QString& archivePath)
{
    auto opened = openForReading(archivePath);
    if (!opened.ok())
        return opened.error();
    // Borrowed only: the handle inside opened closes the archive on return.
    zip_t* archive = opened.value().get();
    QList<EntryInfo> result;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // One unreadable entry fails the whole listing; no partial list is returned.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0)
            return failure(kNotAnArchive, archivePath + u": " + libraryText(zip_get_error(archive)));
        EntryInfo info;
        info.name = QString::fromUtf8(st.name);
        info.size = qint64(st.size);
        info.deflated = st.comp_method == ZIP_CM_DEFLATE;
        info.encrypted = st.encryption_method != ZIP_EM_NONE;
        result.append(info);
    }
    return result;
}

Result<QByteArray> readEntry(const QString& archivePath, const QString& name)
{
    auto opened = openForReading(archivePath);
    if (!opened.ok())
        return opened.error();
    zip_t* archive = opened.value().get();
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // With flags 0 the name must match exactly, including case.
    if (zip_stat(archive, utf8.constData(), 0, &st) != 0)
        return failure(kNoSuchEntry, archivePath + u": " + name);
    // No password is set, so an encrypted entry fails here with libzip's text.
    zip_file_t* file = zip_fopen(archive, utf8.constData(), 0);
    if (!file)
        return failure(kNotAnArchive, archivePath + u": " + libraryText(zip_get_error(archive)));
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
    // A short read counts as damage: 600 bytes of a stated 1000 give 5201, while an empty entry
    // reads 0 of 0 and succeeds.
    if (read < 0 || zip_uint64_t(read) != st.size)
        return failure(kNotAnArchive, archivePath + u": " + name);
    return bytes;
}

}  // namespace platform::zip
