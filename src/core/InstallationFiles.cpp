#include "core/InstallationFiles.h"

#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/UserSettings.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace core {

namespace {

constexpr int kPathAccessError = 75;

// The path as the disk has it: an existing file (whatever the case of its
// name) by its canonical path, links followed; a file not there by the
// canonical path of its folder and its name as given.
QString realPath(const QString& path)
{
    const QString existing = platform::files::findCaseInsensitive(path);
    if (!existing.isEmpty()) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString folder = platform::files::resolve(file.absolutePath());
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return platform::files::joinPath(canonicalFolder.isEmpty() ? folder : canonicalFolder, file.fileName());
}

// One file on disk under two names (a hard link).
bool sameInode(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Two real paths of one file: the same folder and the same name in any
// case, as the program finds its files whatever their case.
bool samePlace(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    return fa.absolutePath() == fb.absolutePath() && fa.fileName().compare(fb.fileName(), Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList InstallationFiles(const App& app)
{
    const Paths& p = app.paths;
    QStringList files;
    for (const QString& db : {p.SurveyDbPath, p.AdminDbPath, p.KeyTablesDbPath, p.SchoolDirectoryDbPath}) {
        if (db.isEmpty())
            continue;
        const QString onDisk = platform::files::resolve(db);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            files.append(onDisk + QLatin1String(suffix));
        // The lock a running program holds on the file: written over, it
        // no longer keeps a second program away from the school's data.
        files.append(DatabaseLockPath(db));
    }
    const QString checkSettingsFolder = app.TerminalServerMode ? p.WorkDir : p.ProgramDir;
    if (!checkSettingsFolder.isEmpty())
        files.append(platform::files::resolve(
            platform::files::joinPath(checkSettingsFolder, QStringLiteral("PRQPL32.INI"))));
    const QString userSettings = p.WindowsDir.isEmpty() ? QString() : UserSettingsPath(app);
    for (const QString& settings : {p.MainIniPath, p.SchemaIniPath, userSettings}) {
        if (!settings.isEmpty())
            files.append(platform::files::resolve(settings));
    }
    return files;
}

namespace {

// Whether a real path lies in the folder (its real path).
bool inFolder(const QString& target, const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(target).absolutePath() == realPath(folder);
}

// The working file of the program the real path is: a file the program
// writes and removes by itself, so that a backup or an export under its
// name would be deleted without a word. Every file of the working folder
// (the working copies and the note of unfinished backups), a converted copy
// (".$$$") in the data folder, the note of a reading's copies in the work
// folder, and the hidden unfinished file of a backup (".<name>.teil"), which
// the next backup into its folder removes. Empty when it is none of them.
QString workingFileAt(const App& app, const QString& target)
{
    const QString name = QFileInfo(target).fileName();
    const Paths& p = app.paths;
    if (!p.DefaultDataDir.isEmpty()) {
        if (inFolder(target, WorkingCopiesFolder(app)))
            return platform::files::joinPath(WorkingCopiesFolder(app), name);
        if (inFolder(target, p.DefaultDataDir) && name.endsWith(u".$$$"))
            return platform::files::joinPath(p.DefaultDataDir, name);
    }
    if (!p.WorkDir.isEmpty() && inFolder(target, p.WorkDir)
        && name.compare(u"Abteilungsdaten-Kopien.txt", Qt::CaseInsensitive) == 0)
        return platform::files::joinPath(p.WorkDir, QStringLiteral("Abteilungsdaten-Kopien.txt"));
    if (name.size() > 1 + 5 && name.startsWith(u'.') && name.endsWith(u".teil"))
        return target;
    return {};
}

}  // namespace

QString InstallationFileAt(const App& app, const QString& path)
{
    if (path.trimmed().isEmpty())
        return {};
    const QString target = realPath(path);
    for (const QString& file : InstallationFiles(app)) {
        if (samePlace(target, realPath(file)) || sameInode(target, file))
            return file;
    }
    return workingFileAt(app, target);
}

platform::Status RefuseInstallationFileAsTarget(App& app, const QString& path)
{
    const QString file = InstallationFileAt(app, path);
    if (file.isEmpty())
        return {};
    const QString text = u"Die Datei " + file
                         + u" gehört zur Installation des Programms und kann nicht überschrieben werden. "
                           u"Bitte wählen Sie einen anderen Namen oder ein anderes Verzeichnis.";
    app.ui.show({text, QStringLiteral("Achtung"), platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
    return platform::Error{kPathAccessError, text};
}

}  // namespace core
