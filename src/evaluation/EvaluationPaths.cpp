/*
 * Finds the settings file, reads the database folders from it and builds the full file paths,
 * leaving the results in the shared App::paths. ResolveIniAndPaths has to run first, because it
 * sets the MainIniPath that the later reads depend on; ReadDataPaths then fills the folders, and
 * BuildDatabasePaths appends the file names to them. A refusal in the first step shows its message
 * and ends the process, while ReadDataPaths hands its error back for the caller to show.
 */
#include "evaluation/EvaluationPaths.h"

#include "core/App.h"
#include "core/setup/IniSettings.h"
#include "core/setup/ProgramPaths.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationText.h"
#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QFile>
#include <QFileInfo>

namespace evaluation {

namespace {

using platform::files::findCaseInsensitive;
using platform::files::joinPath;
using platform::files::resolve;
using platform::files::toNativeSeparators;
using platform::files::withTrailingSlash;
using platform::ui::Buttons;
using platform::ui::Icon;

const QString kSection = QStringLiteral("KVQPC");

// A lone "/" stays, because the loop stops at one character; an empty path passes through
// unchanged.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

// "<folder>/" when the folder already is a data folder (ends in "KVQ"),
// else "<folder>/KVQPC32/KVQ/".
QString dataFolderOf(const QString& folder)
{
    const QString f = withoutTrailingSlash(folder);
    // Only the last three characters decide, in any case: "D:/kvq/" stays "D:/kvq/", while
    // "D:/Schule" becomes "D:/Schule/KVQPC32/KVQ/".
    return f.right(3).compare(u"KVQ", Qt::CaseInsensitive) == 0 ? QString(f + u'/') : QString(f + u"/KVQPC32/KVQ/");
}

// The constant false lets a caller return this call directly and so pass the refusal up, should
// endProcess come back.
bool endWith(Evaluation& ev, const QString& text, const QString& title, Icon icon = Icon::Critical)
{
    ev.app.ui.show({text, title, icon, Buttons::Ok, 0, {}});
    ev.app.endProcess(0);
    return false;
}

bool resolveLocal(Evaluation& ev)
{
    core::Paths& p = ev.app.paths;
    p.WorkDir = dataFolderOf(ProgramFolder(ev));
    const QString inWork = p.WorkDir + u"kvqpc32.ini";
    const QString inWindows = joinPath(p.WindowsDir, QStringLiteral("kvqpc32.ini"));
    // The working folder wins when both files exist; the Windows folder is tried only when the
    // working folder has none.
    const bool workThere = CanOpenFile(inWork);
    if (!workThere && !CanOpenFile(inWindows))
        return endWith(ev,
                       lines({QStringLiteral("KVQPC32.INI ist weder im Windows-Verzeichnis"),
                              p.WindowsDir + u" noch im Applikationsverzeichnis", p.WorkDir.toUpper() + u" vorhanden."}),
                       QStringLiteral("Datei nicht vorhanden"));
    // The bare name of the original is the file in the Windows folder.
    p.MainIniPath = resolve(workThere ? inWork : inWindows);
    ev.Branch = IniBranch::Local;
    return true;
}

bool resolveShare(Evaluation& ev)
{
    core::Paths& p = ev.app.paths;
    // MainIniPath names the share's list just for the next lookup, whose section is the school
    // number. It must be set before ReadIni and is replaced below by the school's own file.
    p.MainIniPath = resolve(joinPath(p.ShareDir, QStringLiteral("kvqpc.ini")));
    const QString entry = core::ReadIni(ev.app, ev.app.school.CurrentSchoolNumber, QStringLiteral("pfad"), {});
    if (entry.isEmpty())
        return endWith(ev,
                       lines({QStringLiteral("Es wurde kein Eintrag für Ihre Schule gefunden!"),
                              QStringLiteral("Bitte prüfen Sie die Schulnummer oder "),
                              QStringLiteral("setzen Sie sich mit Ihrem System-Administrator in Verbindung!")}),
                       QStringLiteral("Eintrag nicht vorhanden"));
    // A relative entry lies below the share with one separator between, as
    // the main program reads it: both programs must open the same folder.
    p.WorkDir = dataFolderOf(core::SchoolFolderFromEntry(p.ShareDir, entry));
    p.MainIniPath = resolve(p.WorkDir + u"kvqpc32.ini");
    ev.Branch = IniBranch::Share;
    return true;
}

}  // namespace

QString ProgramFolder(const Evaluation& ev)
{
    // Callers append their own "/", so a separator left here would be doubled.
    return withoutTrailingSlash(toNativeSeparators(ev.app.paths.ProgramDir));
}

bool CanOpenFile(const QString& path)
{
    const QString found = findCaseInsensitive(toNativeSeparators(path));
    // A folder of the same name does not count as a file.
    if (found.isEmpty() || !QFileInfo(found).isFile())
        return false;
    QFile file(found);
    return file.open(QIODevice::ReadOnly);
}

bool ResolveIniAndPaths(Evaluation& ev)
{
    core::App& app = ev.app;
    core::Paths& p = app.paths;
    if (!app.TerminalServerMode) {
        p.ShareDir = ProgramFolder(ev);
    } else if (p.ShareDir.isEmpty()) {
        const auto answer = app.ui.show(
            {lines({QStringLiteral("Sie starten die Terminal/Server Version von KVQPC32"),
                    QStringLiteral("ohne Angabe eines Share-Verzeichnisses!"),
                    QStringLiteral("Für die weitere Verarbeitung wird das Applikationsverzeichnis verwendet!"),
                    QStringLiteral("Bestätigen Sie mit 'OK' oder beenden Sie das Programm mit 'Abbrechen'")}),
             QStringLiteral("Bitte beachten!"), Icon::None, Buttons::OkCancel, 0, {}});
        if (answer != platform::ui::Answer::Ok) {
            app.endProcess(0);
            return false;
        }
        p.ShareDir = ProgramFolder(ev);
    }

    // The file decides the way, not the mode: a local start with a kvqpc.ini in the program folder
    // takes the share way too.
    const bool share = CanOpenFile(joinPath(p.ShareDir, QStringLiteral("kvqpc.ini")));
    if (!(share ? resolveShare(ev) : resolveLocal(ev)))
        return false;

    // A missing Pfad3 falls back to the Keytabs folder and passes; only the exact text "0" ends
    // the start.
    if (core::ReadIni(app, kSection, QStringLiteral("Pfad3"), ProgramFolder(ev) + u"/Keytabs") == u"0")
        return endWith(ev, QStringLiteral("Bitte geben Sie zuerst Ihre Daten in KVQPC ein!"),
                       QStringLiteral("Kein Eintrag in kvqpc32.ini"));
    return true;
}

QString ReadSetting(Evaluation& ev, const QString& key, const QString& defaultValue, const QString& section)
{
    // The order of arguments changes here: ReadIni takes the section before the key.
    return core::ReadIni(ev.app, section, key, defaultValue);
}

platform::Status ReadDataPaths(Evaluation& ev)
{
    core::App& app = ev.app;
    core::Paths& p = app.paths;
    const QString programFolder = ProgramFolder(ev) + u'/';
    const auto folder = [&](const QString& key) {
        return withTrailingSlash(toNativeSeparators(ReadSetting(ev, key, programFolder, kSection)));
    };
    p.SurveyDbDir = folder(QStringLiteral("Pfad1"));
    if (p.SurveyDbDir.size() < 4)
        return platform::Error{5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument")};
    // Cuts a three-letter folder name and its separator: "D:/DATEN/KVQ/" has 13 characters, the
    // first 9 are "D:/DATEN/", and the result is "D:/DATEN/DOKUMENTE/".
    p.DocumentsDir = p.SurveyDbDir.left(p.SurveyDbDir.size() - 4) + u"DOKUMENTE/";
    p.AdminDbDir = folder(QStringLiteral("Pfad2"));
    p.KeyTablesDir = folder(QStringLiteral("Pfad3"));
    // A missing key reads as "-1" and so switches the option on; it takes a stored value of 0 to
    // switch it off.
    const auto option = [&](const QString& key) {
        return core::NumericSettingValue(ReadSetting(ev, key, QStringLiteral("-1"), kSection)) != 0;
    };
    app.options.ResidenceSheetOption = option(QStringLiteral("Wohnorte"));
    app.options.AgeStructureOption = option(QStringLiteral("Altersstruktur"));
    return {};
}

// Joins without adding a separator, so the folders must already end in "/", as ReadDataPaths
// leaves them. Run it again after a folder changes, or the paths keep naming the old files.
void BuildDatabasePaths(Evaluation& ev)
{
    core::Paths& p = ev.app.paths;
    p.SurveyDbPath = resolve(p.SurveyDbDir + u"KVQPC.MDB");
    p.AdminDbPath = resolve(p.AdminDbDir + u"KVQVW.MDB");
    p.KeyTablesDbPath = resolve(p.KeyTablesDir + u"KVQTABS.MDB");
    p.SchoolDirectoryDbPath = resolve(p.KeyTablesDir + u"SCHULVER.MDB");
}

}  // namespace evaluation
