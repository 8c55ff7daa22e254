/*
 * Checks folders, creates files and copies them so that their access rights follow the folder they
 * lie in. Paths are first brought to native separators and mostly to the spelling found on disk,
 * then the work goes to the platform file helpers or directly to the system. A copy runs through a
 * temporary file beside its target, and a per-user folder is first named by UserFolderIn and then
 * made and checked by EnsurePrivateFolder.
 */
#include "core/setup/FolderAccess.h"

#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace core {

namespace {

using Perm = QFileDevice::Permission;

// QFile::permissions() also reports the rights of the current user as separate flags; this mask
// keeps just the nine that belong to owner, group and others.
constexpr QFileDevice::Permissions kOwnerGroupOther =
    Perm::ReadOwner | Perm::WriteOwner | Perm::ExeOwner | Perm::ReadGroup | Perm::WriteGroup | Perm::ExeGroup
    | Perm::ReadOther | Perm::WriteOther | Perm::ExeOther;

QString native(const QString& path)
{
    return platform::files::toNativeSeparators(path);
}

// In a sticky folder, such as the usual /tmp, users may write but not remove each other's files,
// so group write access there does not mean a group share. A folder that cannot be examined counts
// as not sticky.
bool isStickyFolder(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    return (st.st_mode & S_ISVTX) != 0;
}

std::function<bool(const QString&)>& FolderRefusalHook()
{
    // Built at first use, so the hook can be set or asked at any moment of the start-up.
    static std::function<bool(const QString&)> hook;
    return hook;
}

}  // namespace

void setFolderRefusalHook(std::function<bool(const QString& path)> hook)
{
    FolderRefusalHook() = std::move(hook);
}

bool CanOpenFolder(const QString& path)
{
    const QString found = platform::files::findCaseInsensitive(native(path));
    if (found.isEmpty())
        return false;
    // The hook is given the spelling found on disk, not the caller's.
    if (const auto& refused = FolderRefusalHook(); refused && refused(found))
        return false;
    const QFileInfo info(found);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

bool CreateFolderLikeParent(const QString& path)
{
    return platform::files::makeDataFolder(path);
}

QFileDevice::Permissions NewFilePermissions(QFileDevice::Permissions folder, bool stickyFolder)
{
    return platform::files::dataFilePermissions(folder, stickyFolder);
}

bool IsNewerFile(const QString& source, const QString& dest)
{
    const QFileInfo s(platform::files::resolve(native(source)));
    const QFileInfo d(platform::files::resolve(native(dest)));
    // False also covers a missing file and equal times, so it does not prove that dest is up to
    // date.
    if (!s.exists() || !d.exists())
        return false;
    return s.lastModified() > d.lastModified();
}

platform::Status CopyFileKeepingAccess(const QString& source, const QString& dest)
{
    const QString from = platform::files::findCaseInsensitive(native(source));
    if (from.isEmpty() || !QFileInfo(from).isFile())
        return platform::Error{53, u"Datei nicht gefunden: " + source};
    const QString to = platform::files::resolve(native(dest));
    const QFileInfo target(to);
    const QString folder = target.absolutePath();

    // Settled before anything is written, because the rename below replaces the old file together
    // with its rights.
    QFileDevice::Permissions rights;
    if (target.exists())
        rights = QFile(to).permissions() & kOwnerGroupOther;
    else
        rights = NewFilePermissions(QFileInfo(folder).permissions(), isStickyFolder(folder));

    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return platform::Error{75, u"Pfad/Datei-Zugriffsfehler: " + source};
    // Lies in the target's folder so that the rename stays within one file system. Until
    // auto-remove is switched off, each early return deletes it.
    QTemporaryFile out(folder + u"/." + target.fileName() + u".XXXXXX");
    if (!out.open())
        return platform::Error{75, u"Pfad/Datei-Zugriffsfehler: " + dest};
    const auto failed = [&] { return platform::Error{75, u"Pfad/Datei-Zugriffsfehler: " + dest}; };
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty read can mean an error; without this test a broken source could pass for a
        // complete copy.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return failed();
        if (out.write(chunk) != chunk.size())
            return failed();
    }
    // The copy is on the disk before it takes the target's name: after a
    // power loss the name holds the old file or the whole new one.
    if (!out.flush() || !out.setPermissions(rights) || ::fsync(out.handle()) != 0)
        return failed();
    (void)out.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    const QString written = out.fileName();
    // From here the destructor no longer deletes the copy, so a failed rename has to remove it by
    // hand.
    out.setAutoRemove(false);
    out.close();

    std::error_code ec;
    // Replaces an existing target in one step; QFile::rename would refuse one.
    std::filesystem::rename(QFile::encodeName(written).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec) {
        QFile::remove(written);
        return failed();
    }
    // The new name itself is on the disk only once its folder is.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is ignored: the copy already bears its final name.
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

QString UserFolderIn(const QString& sharedFolder)
{
    // User 1000 in "/tmp" gets "/tmp/kvqpc32-1000/".
    return platform::files::joinPath(sharedFolder, u"kvqpc32-" + QString::number(::geteuid())) + u'/';
}

bool EnsurePrivateFolder(const QString& folder)
{
    QString path = native(folder);
    // UserFolderIn ends its path with "/", and with that slash lstat would follow a link instead
    // of showing the link itself.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const QByteArray name = QFile::encodeName(path);
    (void)::mkdir(name.constData(), S_IRWXU);
    // The result of mkdir is not looked at, since an existing folder is the normal case; what lies
    // there now decides.
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

platform::Status CreateEmptyFile(const QString& path)
{
    const QString to = platform::files::resolve(native(path));
    const QString folder = QFileInfo(to).absolutePath();
    // The rights are set whole: the file-creation mask must not take the
    // group's away in a group share.
    const QFileDevice::Permissions rights = NewFilePermissions(QFileInfo(folder).permissions(), isStickyFolder(folder));
    // Whatever the cause, the caller gets error 75 with the path as it was passed in.
    if (!platform::files::createFileWithRights(to, rights).ok())
        return platform::Error{75, u"Pfad/Datei-Zugriffsfehler: " + path};
    return {};
}

}  // namespace core
