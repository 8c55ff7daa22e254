/*
 * Finds, reads, creates and replaces files on a Unix disk by paths whose case and separators may
 * differ from the names stored there. Readers and the atomic writer first turn a path into its
 * disk spelling through resolve(). New data files and folders take their rights from the folder
 * above them: private to the owner, or shared with the group where that folder is. A whole-file
 * write goes through ensureDataFile() before it replaces the content, so the rights exist before
 * the bytes. The work folder functions share one naming pattern, which ties each folder to a
 * process id.
 */
#include "platform/files/Files.h"

#include "platform/base/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

// Gives the path in its disk spelling, or an empty string as soon as one part has no match. A path
// that exists as given comes back untouched; otherwise it is rebuilt part by part, so
// "\Data\LIST.txt" can give "/data/list.txt".
QString findCaseInsensitive(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo::exists(path))
        return path;

    // Backslashes are converted first, because cleanPath and the split below work on "/" only.
    const QString clean = QDir::cleanPath(toNativeSeparators(path));
    const bool absolute = clean.startsWith(u'/');
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    // current is the folder being searched and needs "." for a relative path; result leaves that
    // "." out, so a relative path stays relative as it was asked.
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString result = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const QString exact = joinPath(current, part);
        QString found;
        // An exact name wins over one that differs in case, and saves listing the folder.
        if (part == u"." || part == u".." || QFileInfo::exists(exact)) {
            found = part;
        } else {
            // Hidden and System are asked for so that dot files and special entries can match too.
            // Among several names differing only in case, the first listed is taken.
            const QStringList entries = QDir(current).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
            }
            if (found.isEmpty())
                return {};
        }
        current = joinPath(current, found);
        result = result.isEmpty() ? found : joinPath(result, found);
    }
    return result;
}

// Falls back to the path as given, so that a file not yet there can still be created under its
// name.
QString resolve(const QString& path)
{
    const QString found = findCaseInsensitive(path);
    return found.isEmpty() ? path : found;
}

bool fileExists(const QString& path)
{
    // The name as given, the usual case, with one look at the disk.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return true;
    const QString found = findCaseInsensitive(path);
    return !found.isEmpty() && QFileInfo(found).isFile();
}

bool folderExists(const QString& path)
{
    const QString found = findCaseInsensitive(path);
    return !found.isEmpty() && QFileInfo(found).isDir();
}

QString joinPath(const QString& dir, const QString& name)
{
    // An empty folder adds no slash, which would turn a relative name into an absolute one.
    if (dir.isEmpty())
        return name;
    QString n = name;
    // Leading slashes go, so the name stays below the folder: "/a" and "//b" give "/a/b".
    while (n.startsWith(u'/'))
        n.remove(0, 1);
    return withTrailingSlash(dir) + n;
}

QString withTrailingSlash(const QString& dir)
{
    if (dir.isEmpty() || dir.endsWith(u'/'))
        return dir;
    return dir + u'/';
}

QString toNativeSeparators(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

Result<QByteArray> readFile(const QString& path)
{
    QFile f(resolve(path));
    if (!f.exists())
        return Error{53, QStringLiteral("Datei nicht gefunden: ") + path};
    if (!f.open(QIODevice::ReadOnly))
        return Error{75, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + path};
    return f.readAll();
}

namespace {

using Perm = QFileDevice::Permission;

// A folder that cannot be examined counts as not sticky.
bool isSticky(const QString& folder)
{
    struct stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && (st.st_mode & S_ISVTX) != 0;
}

mode_t modeOf(QFileDevice::Permissions rights)
{
    mode_t mode = 0;
    const std::pair<Perm, mode_t> bits[] = {
        {Perm::ReadOwner, S_IRUSR}, {Perm::WriteOwner, S_IWUSR}, {Perm::ExeOwner, S_IXUSR},
        {Perm::ReadGroup, S_IRGRP}, {Perm::WriteGroup, S_IWGRP}, {Perm::ExeGroup, S_IXGRP},
        {Perm::ReadOther, S_IROTH}, {Perm::WriteOther, S_IWOTH}, {Perm::ExeOther, S_IXOTH},
    };
    for (const auto& [perm, bit] : bits)
        if (rights.testFlag(perm))
            mode |= bit;
    return mode;
}

}  // namespace

// A sticky folder is not a group share even when the group may write there: in a folder of mode
// 1777, new data files stay with their owner.
bool isGroupShare(QFileDevice::Permissions folder, bool stickyFolder)
{
    return folder.testFlag(Perm::WriteGroup) && !stickyFolder;
}

// The mask holds for the whole process and takes group rights from every new file, so the
// functions below that share with the group set the rights again after creating.
void KeepNewFilesPrivate()
{
    ::umask(S_IRWXG | S_IRWXO);
}

// Others never get rights: a folder of mode 0770 gives 0660, one of 0755 gives 0600.
QFileDevice::Permissions dataFilePermissions(QFileDevice::Permissions folder, bool stickyFolder)
{
    QFileDevice::Permissions rights = Perm::ReadOwner | Perm::WriteOwner;
    if (isGroupShare(folder, stickyFolder))
        rights |= Perm::ReadGroup | Perm::WriteGroup;
    return rights;
}

QFileDevice::Permissions dataFolderPermissions(QFileDevice::Permissions parent, bool stickyParent)
{
    QFileDevice::Permissions rights = Perm::ReadOwner | Perm::WriteOwner | Perm::ExeOwner;
    if (isGroupShare(parent, stickyParent))
        rights |= Perm::ReadGroup | Perm::WriteGroup | Perm::ExeGroup;
    return rights;
}

QFileDevice::Permissions dataFilePermissionsIn(const QString& folder)
{
    const QString onDisk = resolve(folder);
    return dataFilePermissions(QFileInfo(onDisk).permissions(), isSticky(onDisk));
}

// Drops execute rights and those of others, and gives the owner read and write in any case: 0444
// becomes 0640, 0755 becomes 0640.
QFileDevice::Permissions copyPermissions(QFileDevice::Permissions source)
{
    constexpr QFileDevice::Permissions kDataFile =
        Perm::ReadOwner | Perm::WriteOwner | Perm::ReadGroup | Perm::WriteGroup;
    return (source & kDataFile) | Perm::ReadOwner | Perm::WriteOwner;
}

// Creates missing parents first by calling itself, so each new folder takes its rights from the
// one just above. The reason is filled only when mkdir fails.
bool makeDataFolder(const QString& path, QString* reason)
{
    QString target = toNativeSeparators(path);
    // With a slash at the end, fileName() below would be empty; a lone "/" is kept.
    while (target.size() > 1 && target.endsWith(u'/'))
        target.chop(1);
    if (target.isEmpty())
        return false;
    if (folderExists(target))
        return true;
    const QFileInfo info(target);
    const QString parent = info.absolutePath();
    // The root is its own parent, which ends the recursion.
    if (parent == info.absoluteFilePath() || !makeDataFolder(parent, reason))
        return false;
    const QString parentOnDisk = resolve(parent);
    const QString made = joinPath(parentOnDisk, info.fileName());
    const QFileDevice::Permissions rights =
        dataFolderPermissions(QFileInfo(parentOnDisk).permissions(), isSticky(parentOnDisk));
    if (::mkdir(QFile::encodeName(made).constData(), modeOf(rights)) != 0) {
        // Saved at once, since the folder check that follows may overwrite errno.
        const int error = errno;
        // Another process may have made the folder in the meantime, which is as good as making it
        // here.
        if (folderExists(target))
            return true;
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    // The file-creation mask may have taken rights away; they are set whole.
    return ::chmod(QFile::encodeName(made).constData(), modeOf(rights)) == 0 || folderExists(target);
}

namespace {

// Makes the file with its rights and writes the bytes, if any, through the
// same descriptor. A file half made is removed again.
Status makeWithRights(const QString& path, QFileDevice::Permissions rights, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail on any existing name, a symbolic link included, so the unlink
    // calls below only meet a file made here.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modeOf(rights));
    if (fd < 0) {
        if (errno == EEXIST)
            return Error{58, QStringLiteral("Datei existiert bereits: ") + path};
        return Error{75, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + path};
    }
    // The file-creation mask may have taken rights away; they are set whole.
    const bool set = ::fchmod(fd, modeOf(rights)) == 0;
    bool written = true;
    // A write may take only part of the bytes, so the loop goes on from done; an interrupted call
    // is repeated, and one that takes nothing ends it as a failure.
    for (qsizetype done = 0; set && written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            written = false;
    }
    // Some file systems report a failed write only on close, so the result counts when there were
    // bytes to write.
    const bool closed = ::close(fd) == 0;
    if (!set) {
        ::unlink(name.constData());
        return Error{75, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + path};
    }
    if (!written || (!closed && !bytes.isEmpty())) {
        ::unlink(name.constData());
        return Error{61, QStringLiteral("Datenträger voll oder nicht beschreibbar: ") + path};
    }
    return {};
}

}  // namespace

Status createFileWithRights(const QString& path, QFileDevice::Permissions rights)
{
    return makeWithRights(path, rights, QByteArray());
}

Status writeNewFileWithRights(const QString& path, QFileDevice::Permissions rights, const QByteArray& bytes)
{
    return makeWithRights(path, rights, bytes);
}

Status ensureDataFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return {};
    // Made first with the rights it must have, so that a replacing or
    // truncating write keeps them; one made meanwhile by another is its own.
    const Status made = createFileWithRights(path, dataFilePermissionsIn(QFileInfo(path).absolutePath()));
    // 58 is what makeWithRights gives for an existing name: another process was faster, and its
    // file is used.
    if (!made.ok() && made.error().number != 58)
        return made;
    return {};
}

// QSaveFile writes to a temporary file and renames it on commit, so readers see the old content or
// the new, never a part. It takes over the rights of the file already there, hence the call to
// ensureDataFile first.
Status writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    if (Status s = ensureDataFile(resolve(path)); !s.ok())
        return s;
    QSaveFile f(resolve(path));
    if (!f.open(QIODevice::WriteOnly))
        return Error{75, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + path};
    if (f.write(bytes) != bytes.size() || !f.commit())
        return Error{61, QStringLiteral("Datenträger voll oder nicht beschreibbar: ") + path};
    return {};
}

Result<QStringList> readTextLines(const QString& path)
{
    auto bytes = readFile(path);
    if (!bytes.ok())
        return bytes.error();
    QStringList lines;
    for (const QByteArray& l : platform::text::splitLines(bytes.value()))
        lines.append(platform::text::fromCp1252(l));
    return lines;
}

// Every line ends with CR LF, the last one too; an empty list gives an empty file.
Status writeTextLines(const QString& path, const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines) {
        out += platform::text::toCp1252(l);
        out += "\r\n";
    }
    return writeFileAtomic(path, out);
}

QString settingsFolder()
{
    const QString env = qEnvironmentVariable("KVQ_WINDOWS_DIR");
    if (!env.isEmpty())
        return withTrailingSlash(env);
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + u"/.config";
    return withTrailingSlash(joinPath(dir, QStringLiteral("kvq")));
}

QString tempFolder()
{
    return withTrailingSlash(QDir::tempPath());
}

// The process id stands second from the end, where removeLeftWorkFolders reads it: prefix "job" in
// process 4711 gives "job-4711-XXXXXX" in the temp folder.
QString workFolderTemplate(const QString& prefix)
{
    return tempFolder() + prefix + u'-' + QString::number(::getpid()) + u"-XXXXXX";
}

// Returns how many folders were removed completely.
int removeLeftWorkFolders(const QString& prefix)
{
    const QString folder = tempFolder();
    int removed = 0;
    const QStringList entries =
        QDir(folder).entryList({prefix + u"-*-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : entries) {
        bool numeric = false;
        // Counted from the end, because a prefix may hold dashes itself. "a-b-4711-xyz" gives 4711
        // and prefix "a-b", so a call for "a" passes it over although the name filter lets it
        // through.
        const qint64 pid = name.section(u'-', -2, -2).toLongLong(&numeric);
        if (!numeric || pid <= 0 || name.section(u'-', 0, -3) != prefix)
            continue;
        const QString path = folder + name;
        struct stat st {};
        // Folders of other users are left alone; lstat looks at the entry itself, not at a link's
        // target.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != ::getuid())
            continue;
        // A process that still runs (or one that took over the id) keeps
        // its folder; only a folder whose process is gone is left over.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

}  // namespace platform::files
