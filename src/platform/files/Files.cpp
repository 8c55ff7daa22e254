#include "platform/files/Files.h"

#include "platform/base/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::files {

QString findCaseInsensitive(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo::exists(path))
        return path;

    const QString clean = QDir::cleanPath(toNativeSeparators(path));
    const bool absolute = clean.startsWith(u'/');
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString result = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const QString exact = joinPath(current, part);
        QString found;
        if (part == u"." || part == u".." || QFileInfo::exists(exact)) {
            found = part;
        } else {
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

QString resolve(const QString& path)
{
    const QString found = findCaseInsensitive(path);
    return found.isEmpty() ? path : found;
}

bool fileExists(const QString& path)
{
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
    if (dir.isEmpty())
        return name;
    QString n = name;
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

Status writeFileAtomic(const QString& path, const QByteArray& bytes)
{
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

}  // namespace platform::files
