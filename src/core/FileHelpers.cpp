/*
 * Cuts paths into folders and names, measures disk space, tests and converts import files, and
 * keeps track of the copies of school data the program makes. Copies left by a killed run are
 * found in two ways: those in the working folder by their endings, plain copies elsewhere by a
 * note kept in that folder. NotePlainCopy therefore has to run before such a copy is made and
 * ForgetPlainCopy after it is deleted, while RemoveLeftWorkingCopies clears both kinds.
 */
#include "core/FileHelpers.h"

#include "core/App.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/SetupState.h"
#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStringList>

#include <cmath>

namespace core {

namespace {

// The greater of two positions, with -1 for not found: "Schule/abt\x.txt" gives 10 rather than 6,
// and a bare file name gives -1.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

}  // namespace

QString FileNameOfPath(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    return sep < 0 ? path : path.mid(sep + 1);
}

QString DirectoryOfPath(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    return sep < 0 ? QString() : path.left(sep);
}

QString FileNameWithoutExtension(const QString& path)
{
    const QString name = FileNameOfPath(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at position 0 starts no extension, so ".profil" stays whole. Only the last dot cuts:
    // "abt.alt.txt" gives "abt.alt".
    return dot > 0 ? name.left(dot) : name;
}

QString BesideWithSuffix(const QString& path, const QString& suffix)
{
    // Without a separator lastSeparator gives -1, so left(0) adds no folder and "abt.txt" becomes
    // "abt" plus the suffix.
    return path.left(lastSeparator(path) + 1) + FileNameWithoutExtension(path) + suffix;
}

bool FileExists(const QString& path)
{
    return platform::files::fileExists(path);
}

double FreeDiskSpace(const QString& path, bool inGigabytes)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    // A drive letter would otherwise pass for a relative name, and the climb below would end at
    // the current folder and report its space.
    if (path.isEmpty() || driveLetter.match(path).hasMatch())
        return -1;
    // The nearest existing folder on the path decides the file system.
    QFileInfo info(platform::files::toNativeSeparators(path));
    QString dir = info.absoluteFilePath();
    // The path need not exist yet, so it is climbed until something does. The root is its own
    // parent, which ends the loop.
    while (!dir.isEmpty() && !QFileInfo::exists(dir)) {
        const QString parent = QFileInfo(dir).absolutePath();
        if (parent == dir)
            break;
        dir = parent;
    }
    const QStorageInfo storage(dir);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    // A megabyte is 1048576 bytes here: 1572864 free bytes give 1.5, or 0.00146484375 in
    // gigabytes, which the cut to four places turns into 0.0014.
    double mb = static_cast<double>(storage.bytesAvailable()) / 1048576.0;
    if (inGigabytes)
        mb /= 1024.0;
    // A currency value: four decimal places.
    return std::trunc(mb * 10000.0) / 10000.0;
}

int ReadDecompressResult(const App& app)
{
    const auto lines = platform::files::readTextLines(
        platform::files::joinPath(app.paths.CompressionWorkDir, QStringLiteral("comp.rc")));
    // Only the first line is taken as the code. A result of 0 can mean a stored 0 as well as no
    // readable code.
    if (!lines.ok() || lines.value().isEmpty())
        return 0;
    bool ok = false;
    const int code = lines.value().first().trimmed().toInt(&ok);
    return ok ? code : 0;
}

platform::Result<bool> DetectDosCharset(App& app, const QString& path)
{
    // Cleared before the read, so that a file that cannot be read does not leave the answers for
    // the previous one standing.
    app.import.ImportFileIsDos = false;
    app.import.ImportFileHasAnsiUmlauts = false;

    const auto bytes = platform::files::readFile(path);
    if (!bytes.ok())
        return bytes.error();
    return DetectDosCharsetOf(app, bytes.value());
}

platform::Result<bool> DetectDosCharsetOf(App& app, const QByteArray& all)
{
    // Cleared here too, because a caller that already holds the bytes does not come through
    // DetectDosCharset.
    app.import.ImportFileIsDos = false;
    app.import.ImportFileHasAnsiUmlauts = false;
    // Only the first line counts: it ends at the first CR or LF, and the
    // rest of the file is not cut into lines at all.
    if (all.isEmpty())
        return platform::Error{62, QStringLiteral("Einlesen hinter Dateiende.")};
    qsizetype end = 0;
    // A file that begins with a line break has an empty first line: both flags stay false and the
    // result is false, not an error.
    while (end < all.size() && all.at(end) != '\r' && all.at(end) != '\n')
        ++end;
    const QByteArrayView first(all.constData(), end);

    // ä Ä ü Ü ö Ö ß in the DOS code pages 437 and 850, then in code page 1252.
    static const QByteArray dosUmlauts("\x84\x8E\x81\x9A\x94\x99\xE1");
    static const QByteArray ansiUmlauts("\xFC\xDC\xE4\xC4\xF6\xD6\xDF");
    for (const char c : first) {
        if (dosUmlauts.contains(c)) {
            app.import.ImportFileIsDos = true;
            break;
        }
    }
    // The second flag is looked for only in a line already found to be DOS: the bytes 84 and E4
    // together set both flags, E4 alone sets neither.
    if (app.import.ImportFileIsDos) {
        for (const char c : first) {
            if (ansiUmlauts.contains(c)) {
                app.import.ImportFileHasAnsiUmlauts = true;
                break;
            }
        }
    }
    return app.import.ImportFileIsDos;
}

QString WorkingCopiesFolder(const App& app)
{
    return platform::files::joinPath(app.paths.DefaultDataDir, QStringLiteral("arbeitskopien"));
}

bool MakeWorkingCopiesFolder(const App& app)
{
    const QString folder = WorkingCopiesFolder(app);
    return platform::files::folderExists(folder) || platform::files::makeDataFolder(folder);
}

bool IsWorkingCopyFileName(const QString& name)
{
    return name.endsWith(u".AB$", Qt::CaseInsensitive) || name.endsWith(u".AB1", Qt::CaseInsensitive)
           || name.endsWith(u".$$$");
}

namespace {

QString plainCopiesNote(const App& app)
{
    return platform::files::joinPath(WorkingCopiesFolder(app), QStringLiteral("Klartextkopien.txt"));
}

// One absolute path to a line, in UTF-8. A note that is missing or cannot be read counts as an
// empty list.
QStringList notedPlainCopies(const App& app)
{
    const QString note = plainCopiesNote(app);
    if (!QFileInfo::exists(note))
        return {};
    const auto bytes = platform::files::readFile(note);
    return bytes.ok() ? QString::fromUtf8(bytes.value()).split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

// An empty list deletes the note instead of leaving an empty file. A failed delete is an error
// only while the note still exists, so clearing a note that was never written succeeds.
platform::Status writeNotedPlainCopies(const App& app, const QStringList& copies)
{
    const QString note = plainCopiesNote(app);
    if (copies.isEmpty())
        return QFile::remove(note) || !QFileInfo::exists(note)
                   ? platform::Status()
                   : platform::Status(platform::Error{75, u"Die Datei " + note + u" kann nicht gelöscht werden."});
    return platform::files::writeFileAtomic(note, copies.join(u'\n').toUtf8());
}

// A noted copy with the hidden files its unfinished writes leave beside it.
void removePlainCopy(const QString& copy)
{
    const QFileInfo info(copy);
    QFile::remove(copy);
    const QDir folder(info.absolutePath());
    // For "kvq.mdb" the prefix is ".kvq.mdb.", so ".kvq.mdb.3f.tmp" goes and ".kvq2.mdb.3f.tmp"
    // stays. Names with a leading dot are listed only because of QDir::Hidden.
    const QString prefix = u'.' + info.fileName() + u'.';
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(prefix) && name.endsWith(u".tmp"))
            QFile::remove(folder.filePath(name));
}

}  // namespace

platform::Status NotePlainCopy(const App& app, const QString& path)
{
    if (!MakeWorkingCopiesFolder(app))
        return platform::Error{75, u"Verzeichnis '" + WorkingCopiesFolder(app) + u"' konnte nicht angelegt werden."};
    QStringList copies = notedPlainCopies(app);
    // The absolute path keeps the entry valid for a later run started in another folder, and lets
    // a copy noted twice be recognised.
    const QString copy = QFileInfo(path).absoluteFilePath();
    if (copies.contains(copy))
        return {};
    copies.append(copy);
    return writeNotedPlainCopies(app, copies);
}

void ForgetPlainCopy(const App& app, const QString& path)
{
    const QString copy = QFileInfo(path).absoluteFilePath();
    if (QFileInfo::exists(copy))
        return;
    // Taking out the last entry leaves an empty list, and writing that deletes the note.
    QStringList copies = notedPlainCopies(app);
    if (copies.removeAll(copy) == 0)
        return;
    // A note that stays names a file no longer there: the next start finds
    // nothing to remove.
    if (const platform::Status written = writeNotedPlainCopies(app, copies); !written.ok())
        qWarning("The note of plain copies could not be written: %s", qPrintable(written.error().description));
}

void RemoveLeftWorkingCopies(const App& app)
{
    const QString survey = app.paths.SurveyDbPath;
    if (survey.isEmpty() || app.paths.DefaultDataDir.isEmpty() || !app.setup.Locks || !app.setup.Locks->Holds(survey))
        return;
    // The plain copies a run killed midway left where it made them; a note
    // that cannot go stays for the next start, which removes nothing more.
    for (const QString& copy : notedPlainCopies(app))
        removePlainCopy(copy);
    // The note is cleared only after its copies were tried, so a run stopped in between still
    // leaves their paths for the next start.
    if (const platform::Status cleared = writeNotedPlainCopies(app, {}); !cleared.ok())
        qWarning("%s", qPrintable(cleared.error().description));
    const QDir folder(platform::files::resolve(WorkingCopiesFolder(app)));
    if (folder.exists()) {
        // The name test spares the note, which lies in the same folder but ends in ".txt".
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (IsWorkingCopyFileName(name))
                QFile::remove(folder.filePath(name));
    }
    // The converted copies earlier versions of the program made in the data
    // folder itself: no other file there has that name.
    const QDir data(platform::files::resolve(app.paths.DefaultDataDir));
    for (const QString& name : data.entryList({QStringLiteral("*.$$$")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(data.filePath(name));
}

QString AnsiCopyPath(const App& app, const QString& path)
{
    // The source folder does not enter the name: "abt.txt" from two different folders has the same
    // target "abt.$$$".
    return platform::files::joinPath(WorkingCopiesFolder(app), FileNameWithoutExtension(path) + u".$$$");
}

QString ConvertAsciiFileToAnsi(App& app, const QString& path)
{
    const QString target = AnsiCopyPath(app, path);
    // A folder that cannot be made fails the write below, which is told.
    MakeWorkingCopiesFolder(app);

    const auto bytes = platform::files::readFile(path);
    // A failed read becomes the status, so that reading and writing share the one message below
    // and nothing is written without data.
    platform::Status written = bytes.ok() ? platform::Status() : platform::Status(bytes.error());
    if (written.ok()) {
        QByteArray out;
        out.reserve(bytes.value().size() + 64);
        // The bytes of a line that is not empty are copied unchanged and closed with CR LF.
        for (const QByteArray& line : platform::text::splitLines(bytes.value())) {
            if (line.isEmpty())
                out += "\n\r";
            out += line;
            out += "\r\n";
        }
        written = platform::files::writeFileAtomic(target, out);
    }
    if (!written.ok()) {
        app.ui.show({u"Fehler beim Konvertieren der Datei " + path + u"\r\n"
                         + u"vom ASCII-Format in das ANSI-Format",
                     QStringLiteral("Bitte beachten"), platform::ui::Icon::Warning,
                     platform::ui::Buttons::Ok, 0, {}});
        return {};
    }
    return target;
}

void QueryTempDir(App& app)
{
    app.paths.TempDir = platform::files::tempFolder();
}

QString WindowsDirectory(App& app)
{
    const QString dir = app.paths.WindowsDir;
    // An empty setting is caught first, so that no folder is requested under an empty name.
    if (dir.isEmpty() || !platform::files::makeDataFolder(dir)) {
        app.ui.inform(u"Der Ordner " + dir + u" kann nicht angelegt werden.");
        return {};
    }
    return dir;
}

void EnsureSchoolFolder(const App& app, const QString& name)
{
    const QString base = platform::files::joinPath(app.paths.WorkDir, QStringLiteral("KVQPC32"));
    // The comparison is exact, while the subfolder's name is put in capitals: "abc" gives
    // "KVQPC32/ABC", and "kvqpc32" gives "KVQPC32/KVQPC32".
    const QString folder = name == u"KVQPC32" ? base : platform::files::joinPath(base, name.toUpper());
    if (!platform::files::folderExists(folder))
        (void)platform::files::makeDataFolder(folder);
}

}  // namespace core
