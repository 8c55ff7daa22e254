#include "core/setup/FolderAccess.h"

#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace core {

namespace {

using Perm = QFileDevice::Permission;

constexpr QFileDevice::Permissions kOwnerGroupOther =
    Perm::ReadOwner | Perm::WriteOwner | Perm::ExeOwner | Perm::ReadGroup | Perm::WriteGroup | Perm::ExeGroup
    | Perm::ReadOther | Perm::WriteOther | Perm::ExeOther;

QString native(const QString& path)
{
    return platform::files::toNativeSeparators(path);
}

bool isStickyFolder(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    return (st.st_mode & S_ISVTX) != 0;
}

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

}  // namespace

bool CanOpenFolder(const QString& path)
{
    const QString found = platform::files::findCaseInsensitive(native(path));
    if (found.isEmpty())
        return false;
    const QFileInfo info(found);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

bool CreateFolderLikeParent(const QString& path)
{
    const QString target = withoutTrailingSlash(native(path));
    if (target.isEmpty())
        return false;
    if (platform::files::folderExists(target))
        return true;
    const QFileInfo info(target);
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath() || !CreateFolderLikeParent(parent))
        return false;
    const QString parentOnDisk = platform::files::resolve(parent);
    const QFileDevice::Permissions rights =
        (QFileInfo(parentOnDisk).permissions() & kOwnerGroupOther) | Perm::ReadOwner | Perm::WriteOwner | Perm::ExeOwner;
    if (!QDir(parentOnDisk).mkdir(info.fileName(), rights))
        return platform::files::folderExists(target);
    // The process's file-creation mask may have taken rights away that the
    // parent grants (a group of the school's staff); give them back.
    (void)QFile::setPermissions(parentOnDisk + u'/' + info.fileName(), rights);
    return true;
}

QFileDevice::Permissions NewFilePermissions(QFileDevice::Permissions folder, bool stickyFolder)
{
    QFileDevice::Permissions rights = Perm::ReadOwner | Perm::WriteOwner;
    if (folder.testFlag(Perm::ReadGroup))
        rights |= Perm::ReadGroup;
    if (folder.testFlag(Perm::WriteGroup) && !stickyFolder)
        rights |= Perm::WriteGroup;
    if (folder.testFlag(Perm::ReadOther))
        rights |= Perm::ReadOther;
    return rights;
}

bool IsNewerFile(const QString& source, const QString& dest)
{
    const QFileInfo s(platform::files::resolve(native(source)));
    const QFileInfo d(platform::files::resolve(native(dest)));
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

    QFileDevice::Permissions rights;
    if (target.exists())
        rights = QFile(to).permissions() & kOwnerGroupOther;
    else
        rights = NewFilePermissions(QFileInfo(folder).permissions(), isStickyFolder(folder));

    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return platform::Error{75, u"Pfad/Datei-Zugriffsfehler: " + source};
    QTemporaryFile out(folder + u"/." + target.fileName() + u".XXXXXX");
    if (!out.open())
        return platform::Error{75, u"Pfad/Datei-Zugriffsfehler: " + dest};
    const auto failed = [&] { return platform::Error{75, u"Pfad/Datei-Zugriffsfehler: " + dest}; };
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return failed();
        if (out.write(chunk) != chunk.size())
            return failed();
    }
    if (!out.flush() || !out.setPermissions(rights))
        return failed();
    (void)out.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    const QString written = out.fileName();
    out.setAutoRemove(false);
    out.close();

    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(written).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec) {
        QFile::remove(written);
        return failed();
    }
    return {};
}

platform::Status CreateEmptyFile(const QString& path)
{
    const QString to = platform::files::resolve(native(path));
    const QString folder = QFileInfo(to).absolutePath();
    QFile file(to);
    const QFileDevice::Permissions rights = NewFilePermissions(QFileInfo(folder).permissions(), isStickyFolder(folder));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, rights))
        return platform::Error{75, u"Pfad/Datei-Zugriffsfehler: " + path};
    return {};
}

}  // namespace core
