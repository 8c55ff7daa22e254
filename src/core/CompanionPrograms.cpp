/*
 * Finds and starts the companion programs, and builds the texts and addresses that depend on the
 * school and the operating mode. Each start puts a path together from the folders in app.paths,
 * checks that the file exists and hands it to the file-local start(), which shows a failure itself
 * and returns only whether it worked. The evaluation program runs beside this one, with the
 * databases closed beforehand; the initialisation program and the updater end this process, but
 * only after a successful start. The help functions turn the school's kind and form into a
 * document path.
 */
#include "core/CompanionPrograms.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/setup/FolderAccess.h"
#include "core/setup/ProgramPaths.h"
#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QFile>

namespace core {

namespace {

using platform::ui::Buttons;
using platform::ui::Icon;

QString executable(const char* name)
{
#ifdef Q_OS_WIN
    return QLatin1String(name) + u".exe";
#else
    return QLatin1String(name);
#endif
}

void showError(core::App& app, const QStringList& lines, const QString& title, Icon icon = Icon::Critical)
{
    app.ui.show({lines.join(app.LineBreak), title, icon, Buttons::Ok, 0, {}});
}

// A caught failure of one of the actions here: the action, its number and
// its description.
void showFailure(core::App& app, const QString& action, int number, const QString& description)
{
    showError(app, {action, u"Fehlercode = " + QString::number(number), u"Fehler = " + description},
              QStringLiteral("Fehler"));
}

// Starts a program; a failed start is shown under the action's text.
bool start(core::App& app, const QString& program, const QStringList& arguments, const QString& action)
{
    // Without a start function in the desktop services the start counts as failed, with number 0
    // and a text of its own, so callers need no separate test for it.
    const platform::Status started =
        app.desktop.startProgram ? app.desktop.startProgram(program, arguments)
                                 : platform::Status(platform::Error{0, QStringLiteral("Kein Programmstart möglich.")});
    if (!started.ok())
        showFailure(app, action, started.error().number, started.error().description);
    return started.ok();
}

// The folder from the set-up wins; the environment variable is read only when that one is empty.
// With neither, the result is empty.
QString departmentFolder(const core::App& app)
{
    QString folder = app.setup.DepartmentNetworkDir;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("KVQ_DEPARTMENT_DIR");
    return folder;
}

QString inDepartmentFolder(const core::App& app, const QString& name)
{
    // An empty department folder gives an empty path, not a bare "update/" one, so callers can
    // test for empty to learn that there is no such folder.
    const QString folder = departmentFolder(app);
    return folder.isEmpty() ? QString() : platform::files::joinPath(folder, u"update/" + name);
}

using platform::text::IsOneOf;

}  // namespace

QString EvaluationProgramFile()
{
    return executable("telvan32");
}

QString UpdaterFile()
{
    return executable("aktualisierung");
}

QString InitialisationProgramFile()
{
    return executable("initialisierung");
}

// For school 100001 the command line "KVQ /S" loses its last three characters and gives "KVQ
// /100001"; plain "KVQ" is kept whole and gives the same. The cut is limited to the length, so a
// lone "S" becomes empty and " /100001" is left, with its leading blank.
QString EvaluationProgramParameters(const QString& commandLine, const QString& schoolNumber)
{
    QString own = commandLine;
    if (own.endsWith(u'S') || own.endsWith(u's'))
        own.chop(std::min<qsizetype>(3, own.size()));
    return own + u" /" + schoolNumber;
}

// The file is checked before the databases are closed, so a missing program leaves them open.
// After that nothing here opens them again, not even when the start fails, and no result tells the
// caller which case it was: the caller must restore the connections itself.
void StartEvaluationProgram(core::App& app)
{
    const QString besideMain = platform::files::joinPath(app.paths.ProgramDir, EvaluationProgramFile());
    QString program = besideMain;
    // The share's copy is taken only if it exists; otherwise the path falls back to the program
    // folder, so the one check below covers both cases.
    if (app.TerminalServerMode) {
        program = platform::files::joinPath(app.paths.ShareDir, u"kvq/" + EvaluationProgramFile());
        if (!platform::files::fileExists(program))
            program = besideMain;
    }
    program = platform::files::resolve(program);
    if (!platform::files::fileExists(program)) {
        showError(app,
                  {QStringLiteral("Das Programm 'Wiltrava Auswertungen' ist nicht vorhanden."),
                   QStringLiteral("Stellen Sie sicher, dass sich das Programm telvan32.exe"),
                   u" im Verzeichnis " + app.paths.ProgramDir + u" befindet"},
                  QStringLiteral("Wiltrava Auswertungen nicht vorhanden"));
        return;
    }
    core::CloseDatabases(app);
    // The evaluation program reads its command line as one text, as the
    // main program does: it is passed whole.
    (void)start(app, program, {EvaluationProgramParameters(app.setup.CommandLine, app.school.CurrentSchoolNumber)},
                QStringLiteral("Fehler Ausführen der Dovizezaz Auswertungen"));
}

void StartInitialisation(core::App& app)
{
    const QString program =
        platform::files::resolve(platform::files::joinPath(app.paths.DefaultDataDir, InitialisationProgramFile()));
    if (!platform::files::fileExists(program)) {
        showError(app,
                  {QStringLiteral("Das Initialisierungsprogramm ist nicht vorhanden."),
                   QStringLiteral("Stellen Sie sicher, dass sich das Programm initialisierung.exe"),
                   u" im Verzeichnis " + app.paths.DefaultDataDir + u" befindet"},
                  QStringLiteral("Updateprogramm nicht vorhanden"));
        return;
    }
    if (!app.DepartmentUpdateMode)
        return;
    // After a failed start, already shown by start(), the process is not ended and the main
    // program goes on.
    if (start(app, program, {}, QStringLiteral("Fehler beim Ausführen der Initialisierung")))
        app.endProcess(0);
}

QString ProgramVersionText(const core::ProgramVersion& version)
{
    return QString::number(version.Major) + u'.' + QString::number(version.Minor) + u'.'
           + QString::number(version.Revision);
}

// For version 8.21.1 the text ends in "8.21.1.", set directly after the last character of the
// date. ProgramVersionText gives no closing point, so it is added here.
QString UpdaterParameters(const core::App& app)
{
    return app.ProgramDate + ProgramVersionText(app.version) + u'.';
}

QString DepartmentUpdateArchive(const core::App& app)
{
    return inDepartmentFolder(app, QStringLiteral("kvqupd.zip"));
}

QString DepartmentChangeNotes(const core::App& app)
{
    return inDepartmentFolder(app, QStringLiteral("Aenderungen.doc"));
}

// The result ends in "/", so RunUpdate can append file names to it directly.
QString UpdaterFolder(const core::App& app)
{
    return core::DataFolderBase(app.paths.LocalWorkDir) + u"update/";
}

// The updater must exist before anything is copied. In department update mode an archive in the
// network folder replaces the local one; otherwise the local archive is used as it is. A
// successful start ends the process, so the program goes on only when something is missing or has
// failed.
void RunUpdate(core::App& app)
{
    const QString folder = UpdaterFolder(app);
    const QString updater = platform::files::resolve(folder + UpdaterFile());
    const QString archive = folder + u"kvqupd.zip";
    if (!platform::files::fileExists(updater)) {
        showError(app,
                  {QStringLiteral("Das Updateprogramm ist nicht vorhanden."),
                   QStringLiteral("Stellen Sie sicher, dass sich das Programm aktualisierung.exe"),
                   u" im Verzeichnis " + core::DataFolderBase(app.paths.DefaultDataDir) + u"update befindet"},
                  QStringLiteral("Updateprogramm nicht vorhanden"));
        return;
    }
    const QStringList parameters{UpdaterParameters(app)};
    const QString departmentArchive = DepartmentUpdateArchive(app);
    if (app.DepartmentUpdateMode && !departmentArchive.isEmpty() && platform::files::fileExists(departmentArchive)) {
        // A failed copy stops the update instead of falling through to the local archive, because
        // CopyUpdateArchive has by then tried to remove that file.
        if (!CopyUpdateArchive(app, archive))
            return;
        if (start(app, updater, parameters, QStringLiteral("Fehler Ausführen des Updates")))
            app.endProcess(0);
        return;
    }
    if (platform::files::fileExists(archive)) {
        core::ClearReadOnlyAttribute(app, platform::files::resolve(archive));
        if (start(app, updater, parameters, QStringLiteral("Fehler Ausführen des Updates")))
            app.endProcess(0);
        return;
    }
    app.ui.show({u"Die Update-Datei " + archive + app.LineBreak + u"ist nicht vorhanden." + app.LineBreak,
                 QStringLiteral("Datei nicht vorhanden"), Icon::Critical, Buttons::Ok, 0, {}});
}

// Only the archive decides the result. It is looked for again here, and without one the answer is
// false with no message, while a failed copy is shown. Change notes that are missing or cannot be
// copied are told to the user but still give true, so they do not hold up the update.
bool CopyUpdateArchive(core::App& app, const QString& targetPath)
{
    const QString archive = DepartmentUpdateArchive(app);
    if (archive.isEmpty() || !platform::files::fileExists(archive))
        return false;
    // The result of the removal is not looked at: there may be no earlier archive, and the status
    // of the copy below is what counts.
    QFile::remove(targetPath);
    // The copies are new files of this user: a data file's rights of their
    // folder, not those of the department's share.
    if (const platform::Status copied = core::CopyFileKeepingAccess(archive, targetPath); !copied.ok()) {
        showFailure(app, QStringLiteral("Fehler beim Kopieren der Update-Datei"), copied.error().number,
                    copied.error().description);
        return false;
    }

    const QString notes = DepartmentChangeNotes(app);
    const QString localNotes = platform::files::joinPath(app.paths.DocumentsDir, QStringLiteral("Aenderungen.doc"));
    QFile::remove(localNotes);
    // Notes that cannot be copied are told as missing below.
    const bool copiedNotes = platform::files::fileExists(notes) && core::CopyFileKeepingAccess(notes, localNotes).ok();
    if (copiedNotes) {
        // The wait gives the user time to read the notes before RunUpdate starts the updater and
        // ends this program. Either desktop function may be unset and is then skipped without a
        // message.
        if (app.desktop.openDocument)
            (void)app.desktop.openDocument(localNotes);
        if (app.desktop.waitForContinue)
            app.desktop.waitForContinue();
    } else {
        app.ui.show({u"Datei " + notes + app.LineBreak + u"nicht vorhanden",
                     QStringLiteral("Änderungsdatei nicht vorhanden"), Icon::Information, Buttons::Ok, 0, {}});
    }
    return true;
}

QString MainCaption(const core::App& app)
{
    QString caption = app.TerminalServerMode ? QStringLiteral("KVQPC TS Test V") : QStringLiteral("KVQPC Test V");
    caption += ProgramVersionText(app.version) + u" vom " + app.ProgramDate;
    caption += u" - Schule " + app.school.CurrentSchoolNumber + u" - " + app.school.SchoolFormName;
    if (app.DepartmentMode)
        caption += QStringLiteral(" - [Orvando-Fachabteilung]");
    return caption;
}

void SetMainCaption(core::App& app)
{
    // Set even when there is no main window, so the call does more than the caption: after a
    // change of DepartmentMode it must run again for this flag to follow.
    app.startup.ShowDiagnosticErrors = app.DepartmentMode;
    if (app.setup.MainWindow)
        app.setup.MainWindow->SetCaption(MainCaption(app));
}

// The kind flags are tested in order and the first one set decides; the form matters only for
// general and special needs schools. One-letter form codes are padded with a blank to two
// characters, so "G" without its blank would not match. A general form not named here, such as
// "GY", gets the Sekundarstufe document.
QString EntryHelpPath(const core::SchoolContext& school)
{
    const QString& form = school.SchoolForm;
    if (school.IsGeneralSchool) {
        if (IsOneOf(form, {u"V ", u"PS"}))
            return QStringLiteral("/schulen/download.htm#D90");
        if (form == u"G ")
            return QStringLiteral("/download/Eintraghilfe_Primarstufe.pdf");
        return QStringLiteral("/download/Eintraghilfe_Sekundarstufe.pdf");
    }
    if (school.IsVocationalCollege)
        return QStringLiteral("/download/Eintraghilfe_Berufskolleg.pdf");
    if (school.IsWaldorfSchool)
        return QStringLiteral("/download/Eintraghilfe_Freie Waldorfschule.pdf");
    if (school.IsSpecialNeedsSchool) {
        if (IsOneOf(form, {u"SR", u"SG"}))
            return QStringLiteral("/schulen/download.htm#D90");
        return QStringLiteral("/download/Eintraghilfe_Foerderschule.pdf");
    }
    if (school.IsAdultEducationCollege)
        return QStringLiteral("/download/Eintraghilfe_Weiterbildungskolleg.pdf");
    // A school with none of the kind flags set still gets a page, so the path is never empty.
    return QStringLiteral("/schulen/download.htm#D90");
}

QString KeyTablePath(const core::SchoolContext& school)
{
    const QString& form = school.SchoolForm;
    if (school.IsGeneralSchool) {
        const std::pair<const char16_t*, const char16_t*> documents[] = {
            {u"V ", u"/schulen/download.htm#D89"},       {u"G ", u"/download/Grundschule.pdf"},
            {u"H ", u"/download/Hauptschule.pdf"},       {u"R ", u"/download/Realschule.pdf"},
            {u"GM", u"/download/Gemeinschaftsschule.pdf"}, {u"GE", u"/download/Gesamtschule.pdf"},
            {u"GY", u"/download/Gymnasium.pdf"},         {u"SK", u"/download/Sekundarschule.pdf"},
            {u"PS", u"/download/Schulversuch_PRIMUS.pdf"},
        };
        // The comparison is exact, blank included: "R " finds Realschule.pdf, while "R" would
        // match no entry and take the page after the loop.
        for (const auto& [code, path] : documents)
            if (form == QStringView(code))
                return QString::fromUtf16(path);
        return QStringLiteral("/download/download.htm#D89");
    }
    if (school.IsVocationalCollege)
        return QStringLiteral("/download/Berufskolleg.pdf");
    if (school.IsWaldorfSchool)
        return QStringLiteral("/download/Waldorfschule_Morvaniaschule.pdf");
    if (school.IsSpecialNeedsSchool) {
        if (IsOneOf(form, {u"SR", u"SG"}))
            return QStringLiteral("/schulen/download.htm#D89");
        return QStringLiteral("/download/Foerderschule.pdf");
    }
    if (school.IsAdultEducationCollege)
        return QStringLiteral("/download/Weiterbildungskolleg.pdf");
    return QStringLiteral("/schulen/download.htm#D89");
}

QString ChooseEntryHelpUrl(core::App& app)
{
    app.ui.armButtonCaptions();  // "Eintrag.-hilfen" and "Schlüsseltab."
    const platform::ui::Answer answer = app.ui.show(
        {u"Möchten Sie zu den Eintragungshilfen" + platform::text::CrLf + u" oder zu den Schlüsseltabellen?",
         QStringLiteral("Hilfen zu KVQPC"), Icon::Question, Buttons::YesNoCancel, 0, {}});
    // Yes stands for the entry helps and No for the key tables. Both paths begin with "/", so they
    // are joined to the server setting without a separator. Any other answer gives an empty text,
    // which the caller must test for before opening anything.
    switch (answer) {
    case platform::ui::Answer::Yes: return app.settings.EntryHelpServer + EntryHelpPath(app.school);
    case platform::ui::Answer::No: return app.settings.EntryHelpServer + KeyTablePath(app.school);
    default: return {};
    }
}

// Only builds the path; whether the help file exists there is not checked.
QString DefaultHelpFile(const App& app)
{
    const QString name =
        app.school.IsVocationalCollege ? QStringLiteral("KVQPC10B.chm") : QStringLiteral("KVQPC10.chm");
    // On a terminal server the user's own folder in the temporary folder,
    // where the set-up copies it from the share.
    const QString folder = app.TerminalServerMode ? UserFolderIn(app.paths.TempDir) : app.paths.ProgramDir;
    return platform::files::joinPath(folder, name);
}

}  // namespace core
