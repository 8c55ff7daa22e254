/*
 * Finds the folders and the settings file for a login, fills a school's folder from the share on a
 * terminal server, and asks for other folders until the databases are there. LocateProgramPaths
 * runs one of two set-ups, and both leave WorkDir and MainIniPath in app.paths for the later
 * steps. Provisioning holds the copy rules, which ProvisionSchoolDirectory runs as an ordered list
 * whose Fill results say whether to go on, leave off or end the program. Where the set-up returns
 * false, the program's end has already been requested and callers just pass the false on.
 */
#include "core/setup/ProgramPaths.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/database/DomainFunctions.h"
#include "core/setup/FolderAccess.h"
#include "core/setup/FolderNames.h"
#include "core/setup/IniSettings.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/ReaderCache.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace core {

namespace {

using platform::files::findCaseInsensitive;
using platform::files::joinPath;
using platform::files::resolve;
using platform::files::toNativeSeparators;
using platform::files::withTrailingSlash;
using platform::ui::Buttons;
using platform::ui::Icon;

QString lines(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(platform::text::CrLf);
}

void show(App& app, const QString& text, const QString& title, Icon icon)
{
    app.ui.show({text, title, icon, Buttons::Ok, 0, {}});
}

// Ends the program; false, so that callers can return it.
bool endProgram(App& app)
{
    // Callers return right after this, so no further set-up step runs once the end is requested.
    app.endProcess(0);
    return false;
}

// Looks at the last three characters in any case, with or without a closing slash: "/s/kvq" and
// "/s/KVQ/" both count.
bool endsWithKvq(const QString& folder)
{
    return withoutTrailingSlash(folder).right(3).compare(u"KVQ", Qt::CaseInsensitive) == 0;
}

// The data folder of a base folder: the base itself when it already is one
// (ends in "KVQ"), else <base>/KVQPC32/KVQ/.
QString dataFolderOf(const QString& base)
{
    // "/s" gives "/s/KVQPC32/KVQ/" and "/s/KVQPC32/KVQ" gives the same. Both results end in
    // "KVQ/", the four characters that DataFolderBase cuts off again.
    const QString b = withoutTrailingSlash(base);
    return endsWithKvq(b) ? QString(b + u'/') : QString(b + u"/KVQPC32/KVQ/");
}

void releaseDomainReaders(App& app)
{
    if (app.db.readers)
        app.db.readers->clear();
}

// --- filling the school's folder --------------------------------------------

enum class Fill { Done, Stop, End };

// The copy rules for one school, one method for each way of treating a file. Done goes on to the
// next step, Stop from a failed copy skips the remaining steps but lets the login continue, and
// End from a required file missing on the share ends the program. The object is filled by
// position, so the order of its fields must match the initialiser in ProvisionSchoolDirectory.
struct Provisioning {
    App& app;
    QString share;       // S
    QString dataFolder;  // <school>/KVQPC32/KVQ/
    QString root;        // <school>/KVQPC32/
    // Changes where the key tables and the workgroup file come from: folders beside the data
    // folder instead of the share itself.
    bool shareIsProgramFolder = false;

    QString onShare(const QString& name) const { return joinPath(share, name); }

    // A file the office keeps beside the program when the share is the
    // program folder itself.
    QString besideProgram(const QString& folder, const QString& name) const
    {
        // Cuts the last four characters of the share first: "/p/KVQPC32/KVQ" with folder "KEYTABS"
        // and name "kvqtabs.mdb" gives "/p/KVQPC32/KEYTABS/kvqtabs.mdb".
        return DataFolderBase(withTrailingSlash(share)) + folder + u'/' + name;
    }

    Fill missingOnShare(const QString& file, bool withSecondLine) const
    {
        QString text = u"Die Datei " + file + u" befindet sich nicht im Verzeichnis: " + share + u'!';
        if (withSecondLine)
            text += platform::text::CrLf
                    + QStringLiteral("Bitte setzten Sie sich mit Ihrem Systemadministrator in Verbindung!");
        show(app, text, QStringLiteral("Achtung"), Icon::Warning);
        return Fill::End;
    }

    // Gives Stop and not End, so the school can still work with the files already in its folder.
    Fill copyFailed() const
    {
        app.ui.show({u"Beim Kopieren der Hilfedatei in " + app.paths.TempDir
                         + u" ist ein Fehler aufgetreten! Es können Probleme mit der Online-Hilfe entstehen!",
                     {}, Icon::None, Buttons::Ok, 0, {}});
        return Fill::Stop;
    }

    Fill copy(const QString& source, const QString& dest) const
    {
        if (!CopyFileKeepingAccess(source, dest).ok())
            return copyFailed();
        return Fill::Done;
    }

    // Orders 1 and 2: the office's key tables.
    Fill keyTable(const QString& name) const
    {
        const QString dest = root + u"KEYTABS/" + name;
        const QString source = shareIsProgramFolder ? besideProgram(QStringLiteral("KEYTABS"), name) : onShare(name);
        // Only a separate share makes a missing key table end the program. With the program folder
        // as share the case falls through to a copy that fails, which gives Stop.
        if (!shareIsProgramFolder && !DatabaseFileExists(source))
            return missingOnShare(name, true);
        if (!DatabaseFileExists(dest))
            return copy(source, dest);
        if (!DatabaseFileExists(source))
            return copy(source, dest);  // reported as a failed copy
        // A source that is not newer leaves the school's copy untouched.
        return IsNewerFile(source, dest) ? copy(source, dest) : Fill::Done;
    }

    // Orders 3, 9 and 10: required on the share, refreshed when newer.
    Fill refreshed(const QString& dest, const QString& name) const
    {
        // The share is needed only while the school has no copy. Once it has one, a file missing
        // on the share is no error and the existing copy stays.
        const QString source = onShare(name);
        const bool sourceThere = DatabaseFileExists(source);
        if (!DatabaseFileExists(dest))
            return sourceThere ? copy(source, dest) : missingOnShare(name, false);
        return sourceThere && IsNewerFile(source, dest) ? copy(source, dest) : Fill::Done;
    }

    // Orders 4 and 5: the school's own databases, copied once.
    Fill once(const QString& dest, const QString& name) const
    {
        // An existing database is never overwritten, however new the one on the share is, because
        // it holds the school's own data.
        if (DatabaseFileExists(dest))
            return Fill::Done;
        const QString source = onShare(name);
        return DatabaseFileExists(source) ? copy(source, dest) : missingOnShare(name, true);
    }

    // Orders 6 and 7: copied once when the share has them.
    Fill optional(const QString& source, const QString& dest) const
    {
        // Neither a copy already there nor a file missing on the share is an error here.
        if (DatabaseFileExists(dest) || !DatabaseFileExists(source))
            return Fill::Done;
        return copy(source, dest);
    }

    // Order 8: the school's settings file, empty when the share has none.
    Fill settingsFile() const
    {
        const QString dest = dataFolder + u"kvqpc32.ini";
        if (DatabaseFileExists(dest))
            return Fill::Done;
        const QString source = onShare(QStringLiteral("kvqpc32.ini"));
        if (DatabaseFileExists(source))
            return copy(source, dest);
        // An empty file is enough, since ReadIni gives defaults for missing keys and the set-up
        // writes the folder keys afterwards. If it cannot be created, the copy of the missing
        // source serves to report the failure and gives Stop.
        return CreateEmptyFile(dest).ok() ? Fill::Done : copy(source, dest);
    }

    // Order 11: the help files in the user's own folder of the temporary
    // folder. The temporary folder is every user's: a help file another
    // user left there is never opened, and the copy is fresh from the share.
    Fill helpInTemp() const
    {
        const std::pair<QString, QString> files[] = {
            {QStringLiteral("KVQPC10B.CHM"), QStringLiteral("KVQPC10B.chm")},
            {QStringLiteral("KVQPC10.CHM"), QStringLiteral("KVQPC10.chm")},
        };
        const QString folder = UserFolderIn(app.paths.TempDir);
        for (const auto& [name, tempName] : files) {
            const QString dest = joinPath(folder, tempName);
            const QString source = onShare(name);
            // A help file missing on the share is skipped without a message, and so is one whose
            // copy in the user's folder is already up to date.
            if (!DatabaseFileExists(source) || (DatabaseFileExists(dest) && !IsNewerFile(source, dest)))
                continue;
            // Comes after the test above, so the folder is only prepared when there is something
            // to copy. Without a private folder nothing is copied.
            if (!EnsurePrivateFolder(folder))
                return copyFailed();
            if (const Fill f = copy(source, dest); f != Fill::Done)
                return f;
        }
        return Fill::Done;
    }
};

// --- the two set-ups ---------------------------------------------------------

bool locateTerminalServer(App& app)
{
    // Works in two stages: the share's kvqpc.ini names the school's folder, then that folder is
    // filled and its own settings file takes over. MainIniPath and WorkDir therefore change their
    // meaning halfway through.
    Paths& p = app.paths;
    MainWindowPort* window = app.setup.MainWindow;

    // Becomes true when the command line carries the "/S" switch, and is used at the end to decide
    // about the backup items.
    bool keepsBackupItems = false;
    p.ShareDir = ShareDirFromCommandLine(app.setup.CommandLine, &keepsBackupItems);
    if (p.ShareDir.isEmpty()) {
        const auto answer = app.ui.show(
            {lines({QStringLiteral("Sie starten die Terminal/Server Version von KVQPC32"),
                    QStringLiteral("ohne Angabe eines Share-Verzeichnisses!"),
                    QStringLiteral("Für die weitere Verarbeitung wird das Applikationsverzeichnis verwendet!"),
                    QStringLiteral("Bestätigen Sie mit 'OK' oder beenden Sie das Programm mit 'Abbrechen'")}),
             QStringLiteral("Bitte beachten!"), Icon::None, Buttons::OkCancel, 0, {}});
        // Any answer other than OK ends the program.
        if (answer != platform::ui::Answer::Ok)
            return endProgram(app);
        // ProvisionSchoolDirectory will then find share and program folder equal and take the key
        // tables from the KEYTABS folder.
        p.ShareDir = withoutTrailingSlash(p.ProgramDir);
    }
    if (window)
        window->ShowUpdateItems(false);

    const QString shareIni = findCaseInsensitive(joinPath(p.ShareDir, QStringLiteral("kvqpc.ini")));
    // A folder that happens to bear this name does not count as the settings file.
    if (shareIni.isEmpty() || !QFileInfo(shareIni).isFile()) {
        show(app,
             lines({u"Es wurde keine kvqpc.ini im Verzeichnis: " + p.ShareDir + u" gefunden!",
                    QStringLiteral("Bitte setzen Sie sich mit Ihrem System-Administrator in Verbindung!")}),
             QStringLiteral("Datei nicht vorhanden"), Icon::Critical);
        return endProgram(app);
    }
    // ReadIni reads from MainIniPath, so it points at the share's file just for this lookup. The
    // section is the school number and the key is "pfad".
    p.MainIniPath = shareIni;
    const QString entry = ReadIni(app, app.school.CurrentSchoolNumber, QStringLiteral("pfad"), {});

    // Every press of OK looks the school up afresh: a number without an
    // entry must never go on with the folder of the number typed before.
    const QString schoolFolder = SchoolFolderFromEntry(p.ShareDir, entry);
    p.WorkDir = schoolFolder;
    if (schoolFolder.isEmpty()) {
        show(app,
             lines({QStringLiteral("Es wurde kein Eintrag für Ihre Schule gefunden!"),
                    QStringLiteral("Bitte prüfen Sie die Schulnummer oder "),
                    QStringLiteral("setzen Sie sich mit Ihrem System-Administrator in Verbindung!")}),
             QStringLiteral("Eintrag nicht vorhanden"), Icon::Critical);
        return endProgram(app);
    }

    // With the school folder "/srv/share/s1" the data folder is "/srv/share/s1/KVQPC32/KVQ/" and
    // root is "/srv/share/s1/KVQPC32/".
    const QString dataFolder = dataFolderOf(schoolFolder);
    const QString root = DataFolderBase(dataFolder);
    const auto invalidFolder = [&] {
        show(app,
             lines({QStringLiteral("Der eingetragene Pfad für ihre Schule ist nicht gültig!"),
                    QStringLiteral("Bitte setzen Sie sich mit Ihrem System-Administrator in Verbindung!")}),
             QStringLiteral("Ungültiger Pfad"), Icon::Critical);
        return endProgram(app);
    };
    // A folder the program may not open is reported, never taken for an
    // empty school.
    if (!CanOpenFolder(schoolFolder))
        return invalidFolder();
    // The order matters: root is the parent of the other three and has to exist first. The result
    // of creating a folder is dropped because the test after it decides, which also lets folders
    // through that were there before.
    for (const QString& folder : {root, dataFolder, QString(root + u"RUNTIME"), QString(root + u"KEYTABS")}) {
        (void)CreateFolderLikeParent(folder);
        if (!CanOpenFolder(folder))
            return invalidFolder();
    }
    // Has to run before MainIniPath is switched, since one of its steps puts kvqpc32.ini into the
    // data folder. On false it has already requested the program's end.
    if (!ProvisionSchoolDirectory(app, dataFolder))
        return false;

    // From here on the settings are the school's own. The folder keys are written at every login,
    // so values that came along in a settings file copied from the share are replaced. Each group
    // of keys is written only if the one before it succeeded, which keeps a failure to one
    // message.
    p.WorkDir = dataFolder;
    p.MainIniPath = resolve(p.WorkDir + u"kvqpc32.ini");
    // A settings file that cannot be written is shown once (WriteIni); the
    // set-up goes on with the folders it found, as the program always has.
    if (WriteIniKeys(app, kMainIniSection,
                     {{QStringLiteral("Pfad1"), p.WorkDir},
                      {QStringLiteral("Pfad2"), p.WorkDir},
                      {QStringLiteral("Pfad3"), DataFolderBase(p.WorkDir) + u"KEYTABS/"}})
            .ok()
        && WriteIniKeys(app, QStringLiteral("OPTIONS"),
                        {{QStringLiteral("SystemDB"), DataFolderBase(p.WorkDir) + u"RUNTIME/SystemKVQ.mdw"}})
               .ok())
        (void)WriteIniKeys(app, kMainIniSection,
                     {{QStringLiteral("AutoSave"), QStringLiteral("0")},
                      {QStringLiteral("Zuwanderung"), QStringLiteral("-1")},
                      {QStringLiteral("Wohnorte"), QStringLiteral("-1")},
                      {QStringLiteral("Altersstruktur"), QStringLiteral("-1")}});

    // Without "/S" on the command line the backup items are hidden.
    if (!keepsBackupItems && window)
        window->HideBackupItems();
    return true;
}

bool locateLocal(App& app)
{
    Paths& p = app.paths;
    app.TerminalServerMode = false;
    if (app.setup.MainWindow)
        app.setup.MainWindow->ShowUpdateItems(true);

    // The zip library of the original installation is not needed: archives
    // are made by the program itself.
    p.WorkDir = dataFolderOf(p.ProgramDir);
    // Keeps the folder derived from the program folder, even if Pfad1 moves WorkDir elsewhere
    // below.
    p.LocalWorkDir = p.WorkDir;

    // One of the two places is enough. If both have the file, the one beside the data is used and
    // the other is ignored.
    const QString inWindows = findCaseInsensitive(joinPath(p.WindowsDir, QStringLiteral("kvqpc32.ini")));
    const QString inWork = findCaseInsensitive(p.WorkDir + u"kvqpc32.ini");
    if (inWindows.isEmpty() && inWork.isEmpty()) {
        show(app,
             lines({QStringLiteral("KVQPC32.INI ist weder im Windows-Verzeichnis"),
                    p.WindowsDir + u" noch im Applikationsverzeichnis", p.WorkDir.toUpper() + u" vorhanden."}),
             QStringLiteral("Datei nicht vorhanden"), Icon::Critical);
        return endProgram(app);
    }
    // Set before the copy is made, as the place where the settings will be; only a failed copy
    // sends it back to the file in the settings folder.
    p.MainIniPath = resolve(p.WorkDir + u"KVQPC32.INI");
    // The settings of the settings folder are copied beside the data; where
    // the copy fails the program says so and works with the file it found.
    if (inWork.isEmpty()) {
        if (const platform::Status copied = CopyFileKeepingAccess(inWindows, p.WorkDir + u"KVQPC32.INI"); !copied.ok()) {
            ShowFailure(app, u"Die Datei " + inWindows + u" konnte nicht nach " + p.WorkDir + u" kopiert werden.",
                        copied.error());
            p.MainIniPath = inWindows;
        }
    }

    // Shown once when the file cannot be written; the start goes on.
    (void)WriteIniKeys(app, kMainIniSection,
                 {{QStringLiteral("Wohnorte"), QStringLiteral("-1")}, {QStringLiteral("Altersstruktur"), QStringLiteral("-1")}});

    // Pfad1 moves the data folder but not the settings file: MainIniPath stays as chosen above. An
    // empty Pfad1 gives the folder under the program, which is written back together with Pfad2
    // and Pfad3.
    const QString folder = ReadIniPath(app, kMainIniSection, QStringLiteral("Pfad1"), {});
    if (folder.isEmpty()) {
        p.WorkDir = dataFolderOf(p.ProgramDir);
        (void)WriteIniKeys(app, kMainIniSection,
                     {{QStringLiteral("Pfad1"), p.WorkDir},
                      {QStringLiteral("Pfad2"), p.WorkDir},
                      {QStringLiteral("Pfad3"), DataFolderBase(p.WorkDir) + u"KEYTABS/"}});
    } else {
        p.WorkDir = withTrailingSlash(folder);
    }
    return true;
}

}  // namespace

QString DataFolderBase(const QString& dataFolder)
{
    // Cuts four characters, the length of "KVQ/", without looking at them, so the argument must be
    // a data folder: "/s/KVQPC32/KVQ" gives "/s/KVQPC32/". The minimum keeps a shorter text from
    // being cut by more than it has; an empty one gives an empty result, which EnsureDataFolder
    // tests for.
    return withTrailingSlash(dataFolder).chopped(std::min<qsizetype>(4, withTrailingSlash(dataFolder).size()));
}

QString ShareDirFromCommandLine(const QString& commandLine, bool* keepsBackupItems)
{
    // Skips the first five characters without checking them; a shorter command line gives an empty
    // share, which makes the caller ask the user.
    QString share = commandLine.mid(5);
    // Everything from the first " /S" on is dropped, in either case of the letter: "/srv/share /s"
    // leaves "/srv/share" and reports the switch.
    const qsizetype switchAt = share.indexOf(u" /S", 0, Qt::CaseInsensitive);
    if (keepsBackupItems)
        *keepsBackupItems = switchAt >= 0;
    if (switchAt >= 0)
        share.truncate(switchAt);
    return toNativeSeparators(share);
}

QString SchoolFolderFromEntry(const QString& shareDir, const QString& entry)
{
    // An empty entry must stay empty. Joined to the share it would name the share itself, and the
    // caller could no longer tell that the school has no entry.
    if (entry.isEmpty())
        return {};
    // A colon, two leading backslashes or a leading slash make the entry a full path. Anything
    // else lies under the share: "s1" with "/srv/share" gives "/srv/share/s1".
    const bool absolute = entry.contains(u':') || entry.startsWith(u"\\\\") || entry.startsWith(u'/');
    QString folder = absolute ? toNativeSeparators(entry)
                              : joinPath(toNativeSeparators(shareDir), toNativeSeparators(entry));
    // Takes off one closing slash, but leaves a lone "/" as it is.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

bool LocateProgramPaths(App& app)
{
    // The school's or the local set-up must have succeeded before the lines below derive further
    // paths from WorkDir.
    if (app.TerminalServerMode ? !locateTerminalServer(app) : !locateLocal(app))
        return false;

    Paths& p = app.paths;
    p.SchemaIniPath = p.WorkDir + u"schema.ini";
    p.DefaultDataDir = p.WorkDir;
    p.CompressionWorkDir = p.WorkDir;
    // The folders are read from the settings again in each round, so a correction made in the
    // dialog takes effect only through the settings file. The loop ends when the three databases
    // are found or the user gives up.
    for (;;) {
        p.SurveyDbDir = ReadIniPath(app, kMainIniSection, QStringLiteral("Pfad1"), p.DefaultDataDir);
        p.AdminDbDir = ReadIniPath(app, kMainIniSection, QStringLiteral("Pfad2"), p.DefaultDataDir);
        // The default lies beside the data folder: "/s/KVQPC32/KVQ/" leads to
        // "/s/KVQPC32/Keytabs".
        p.KeyTablesDir = ReadIniPath(app, kMainIniSection, QStringLiteral("Pfad3"), DataFolderBase(p.DefaultDataDir) + u"Keytabs");
        if (CheckDatabaseFilesExist(app, p.SurveyDbDir, p.AdminDbDir, p.KeyTablesDir))
            return true;
        if (!AskForDatabaseFolders(app))
            return endProgram(app);
    }
}

bool AskForDatabaseFolders(App& app)
{
    app.setup.DirectoryDialogFromMenu = 0;
    // Cleared first, because the flag is the only answer taken from the dialog and an earlier
    // cancel must not count.
    app.UserCancelled = false;
    if (app.setup.ShowFoldersDialog)
        app.setup.ShowFoldersDialog();
    else
        app.UserCancelled = true;  // nobody can correct the folders
    // The list of missing databases stays available while the dialog is open and is dropped once
    // it has closed.
    app.setup.MissingDatabaseMessage.clear();
    if (!app.UserCancelled)
        return true;
    show(app, QStringLiteral("Programm wird beendet"), QStringLiteral("Achtung"), Icon::Critical);
    return false;
}

bool ProvisionSchoolDirectory(App& app, const QString& dataFolder)
{
    Provisioning fill{app, app.paths.ShareDir, withTrailingSlash(dataFolder), DataFolderBase(dataFolder),
                      sameFolder(app.paths.ProgramDir, app.paths.ShareDir)};
    const QString& kvq = fill.dataFolder;
    // The "Orders" named in Provisioning are the positions in this list, from 1 to 11. Position
    // matters, since a failed copy skips all the steps after it: the databases come early, the
    // help files last.
    const std::function<Fill()> steps[] = {
        [&] { return fill.keyTable(QStringLiteral("kvqtabs.mdb")); },
        [&] { return fill.keyTable(QStringLiteral("schulver.mdb")); },
        [&] { return fill.refreshed(kvq + u"prqpl32.ini", QStringLiteral("prqpl32.ini")); },
        [&] { return fill.once(kvq + u"kvqpc.mdb", QStringLiteral("kvqpc.mdb")); },
        [&] { return fill.once(kvq + u"kvqvw.mdb", QStringLiteral("kvqvw.mdb")); },
        // The workgroup file of the former database engine: kept for
        // installations that carry it, needed by nothing.
        [&] {
            const QString name = QStringLiteral("SystemKVQ.mdw");
            return fill.optional(fill.shareIsProgramFolder ? fill.besideProgram(QStringLiteral("Runtime"), name)
                                                           : fill.onShare(name),
                                 fill.root + u"RUNTIME/" + name);
        },
        [&] { return fill.optional(fill.onShare(QStringLiteral("vneu.txt")), kvq + u"vneu.txt"); },
        [&] { return fill.settingsFile(); },
        [&] { return fill.refreshed(kvq + u"KVQPC10B.CHM", QStringLiteral("KVQPC10B.CHM")); },
        [&] { return fill.refreshed(kvq + u"KVQPC10.CHM", QStringLiteral("KVQPC10.CHM")); },
        [&] { return fill.helpInTemp(); },
    };
    // Databases read before are let go, so that nothing keeps reading a
    // file that is replaced here.
    releaseDomainReaders(app);
    for (const auto& step : steps) {
        switch (step()) {
        case Fill::Done:
            break;
        // True, because a failed copy has been shown and is no reason to refuse the login.
        case Fill::Stop:
            return true;
        case Fill::End:
            return endProgram(app);
        }
    }
    return true;
}

void FetchDepartmentKeyTables(App& app)
{
    // Applies to single PCs in department mode; on a terminal server the school's folder is filled
    // by ProvisionSchoolDirectory.
    if (!app.DepartmentMode || app.TerminalServerMode)
        return;
    // The configured folder wins over the environment variable. With neither set there is nothing
    // to fetch.
    QString network = app.setup.DepartmentNetworkDir;
    if (network.isEmpty())
        network = qEnvironmentVariable("KVQ_DEPARTMENT_DIR");
    if (network.isEmpty())
        return;
    const QString& work = app.paths.WorkDir;
    const std::pair<QString, QString> files[] = {
        {QStringLiteral("kvqtabs.mdb"), DataFolderBase(work) + u"KEYTABS/kvqtabs.mdb"},
        {QStringLiteral("schulver.mdb"), DataFolderBase(work) + u"KEYTABS/schulver.mdb"},
        {QStringLiteral("KVQPC10B.CHM"), withTrailingSlash(work) + u"KVQPC10B.CHM"},
        {QStringLiteral("KVQPC10.CHM"), withTrailingSlash(work) + u"KVQPC10.CHM"},
    };
    releaseDomainReaders(app);
    for (const auto& [name, local] : files) {
        const QString source = joinPath(network, name);
        if (!DatabaseFileExists(source))
            continue;
        // This only refreshes files that are already installed. A missing local file ends the
        // whole run, whereas one missing on the network is merely passed over.
        if (!DatabaseFileExists(local))
            return;
        if (!IsNewerFile(source, local))
            continue;
        const platform::Status copied = CopyFileKeepingAccess(source, local);
        if (!copied.ok()) {
            // Only error 75 brings a message. Any failed copy ends the run, and files copied
            // before it stay in place.
            if (copied.error().number == 75)
                show(app,
                     QStringLiteral("Die aktuellsten Schlüsseltabellen konnten nicht kopiert werden. Bitte versuchen "
                                    "Sie es später noch mal!"),
                     QStringLiteral("Achtung"), Icon::Warning);
            return;
        }
    }
}

// Turns the three folders found by LocateProgramPaths into full paths, so it must run after it.
// The school directory has no folder setting of its own and is looked for beside the key tables.
void SetDatabaseFileNames(App& app)
{
    Paths& p = app.paths;
    p.SurveyDbPath = resolve(joinPath(p.SurveyDbDir, QStringLiteral("KVQPC.MDB")));
    p.AdminDbPath = resolve(joinPath(p.AdminDbDir, QStringLiteral("KVQVW.MDB")));
    p.KeyTablesDbPath = resolve(joinPath(p.KeyTablesDir, QStringLiteral("KVQTABS.MDB")));
    p.SchoolDirectoryDbPath = resolve(joinPath(p.KeyTablesDir, QStringLiteral("SCHULVER.MDB")));
    for (const QString* path : {&p.SurveyDbPath, &p.AdminDbPath, &p.KeyTablesDbPath, &p.SchoolDirectoryDbPath})
        ClearReadOnlyAttribute(app, *path);
}

void ClearReadOnlyAttribute(const App& app, const QString& path)
{
    // On a terminal server file rights are left as they are.
    if (app.TerminalServerMode)
        return;
    const QString file = findCaseInsensitive(path);
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    // Changing the mode bits normally takes the file's owner, so a file that belongs to another
    // user is passed over.
    if (!info.isFile() || info.ownerId() != ::geteuid())
        return;
    const QFileDevice::Permissions rights = QFile(file).permissions();
    // Adds the owner's write bit and keeps the rest: r--r----- becomes rw-r-----. The result is
    // dropped, so a failure goes unreported here.
    if (!rights.testFlag(QFileDevice::WriteOwner))
        (void)QFile(file).setPermissions(rights | QFileDevice::WriteOwner);
}

QString MissingDatabaseLine(const QString& dir, const QString& file)
{
    // Adds a slash only where one is needed: "/d" and "/d/" both show "/d/KVQPC.MDB". An empty
    // folder gets none, as the name would otherwise seem to lie in the root folder.
    const bool separated = dir.isEmpty() || dir.endsWith(u'/') || dir.endsWith(u'\\');
    return u"Datenbank " + dir + (separated ? QString() : QStringLiteral("/")) + file
           + u" nicht vorhanden. Bitte überprüfen Sie den Pfad.";
}

bool CheckDatabaseFilesExist(App& app, const QString& dir1, const QString& dir2, const QString& dir3)
{
    // All three files are checked before returning, so the message has one line for each missing
    // database. It replaces the earlier message, and is empty when nothing is missing.
    QString message;
    const std::pair<QString, QString> files[] = {
        {dir1, QStringLiteral("KVQPC.MDB")}, {dir2, QStringLiteral("KVQVW.MDB")}, {dir3, QStringLiteral("KVQTABS.MDB")}};
    for (const auto& [dir, file] : files)
        if (!DatabaseFileExists(joinPath(toNativeSeparators(dir), file)))
            message += MissingDatabaseLine(dir, file) + platform::text::CrLf;
    app.setup.MissingDatabaseMessage = message;
    return message.isEmpty();
}

bool DatabaseFileExists(const QString& path)
{
    return platform::files::fileExists(toNativeSeparators(path));
}

void EnsureDataFolder(App& app, const QString& name)
{
    const QString base = DataFolderBase(app.paths.WorkDir);
    if (base.isEmpty())
        return;
    const QString wanted = base + name.toUpper();
    // An existing folder is used in whatever spelling it has; a new one is created in capitals.
    QString folder = findCaseInsensitive(wanted);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // If the folder cannot be created, the path stored earlier stays as it was.
        if (!CreateFolderLikeParent(wanted))
            return;
        folder = resolve(wanted);
    }
    folder = withoutTrailingSlash(folder);
    const QString upper = name.toUpper();
    // The first matching word decides which path is stored. A folder with any other name is still
    // created, but its path is not recorded.
    if (upper.contains(u"EINGANG"))
        app.paths.InboxDir = folder;
    else if (upper.contains(u"AUSGANG"))
        app.paths.OutboxDir = folder;
    else if (upper.contains(u"DOKUMENTE"))
        app.paths.DocumentsDir = folder;
}

// Compares two counts of the same file: the tables listed by a direct connection and the entries
// of type 1 in MSysObjects. A file that cannot be opened counts as incomplete.
bool KeyTablesComplete(App& app)
{
    qsizetype definitions = 0;
    {
        auto db = platform::db::Database::open(app.paths.KeyTablesDbPath);
        if (!db.ok())
            return false;
        definitions = db.value()->tableNames().size();
    }
    // Set after the block has closed the direct connection, and left pointing at the key tables on
    // return, so a later lookup in another database has to set it again.
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    const int catalogued = DCount(app, QStringLiteral("*"), QStringLiteral("MSysObjects"), QStringLiteral("Type = 1"));
    return catalogued >= 0 && catalogued == definitions;
}

}  // namespace core
