/*
 * Starts the evaluation program and the updater through app.startProgram and picks the web address
 * of the entry helps or code tables. Both starts check their files first, so that a missing one is
 * reported before anything is closed or launched. They differ in what follows: the evaluation
 * program runs beside this one, which has closed its databases for it, while a started updater
 * ends this process. The address is chosen from the school's kind flags and form in app.school.
 */
#include "core/ExternalPrograms.h"

#include "core/App.h"
#include "core/DatabaseConnections.h"
#include "core/FileHelpers.h"
#include "core/ProgramVersion.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QDir>

namespace core {

namespace {

using platform::ui::Buttons;
using platform::ui::Icon;

// The parent of a folder, with a trailing "/" (the working folder ends in
// "KVQ/"; its parent holds the update folder).
QString parentFolder(const QString& folder)
{
    // Trailing slashes go first, so that the last part of the path is the folder's own name:
    // "/data/KVQ//" becomes "/data/KVQ" before its directory is taken.
    QString f = platform::files::toNativeSeparators(folder);
    while (f.endsWith(u'/'))
        f.chop(1);
    const QString parent = DirectoryOfPath(f);
    // A folder without a parent gives an empty text rather than a lone "/"; UpdaterFolder then
    // yields the relative path "update/".
    return parent.isEmpty() ? QString() : platform::files::withTrailingSlash(parent);
}

void showError(App& app, const QString& action, const platform::Error& error)
{
    app.ui.show({action + app.LineBreak + u"Fehlercode = " + QString::number(error.number) + app.LineBreak
                     + u"Fehler = " + error.description,
                 QStringLiteral("Fehler"), Icon::Critical, Buttons::Ok, 0, {}});
}

}  // namespace

// Only the share's copy is tested for existence. The path in the program folder is returned
// unchecked, so StartEvaluationProgram has to test the result itself.
QString EvaluationProgramPath(const App& app)
{
    const QString file = QString::fromUtf16(EvaluationProgramFile);
    if (app.TerminalServerMode) {
        const QString onShare = platform::files::joinPath(
            platform::files::joinPath(platform::files::toNativeSeparators(app.paths.ShareDir), QStringLiteral("kvq")),
            file);
        if (FileExists(onShare))
            return platform::files::resolve(onShare);
    }
    return platform::files::resolve(platform::files::joinPath(app.paths.ProgramDir, file));
}

// With school 100001 the command line "KVQ /S" is cut to "KVQ" and gives "KVQ /100001". The cut
// never exceeds the length: a lone "s" becomes empty, which leaves " /100001".
QString EvaluationProgramParameters(const App& app)
{
    QString commandLine = app.setup.CommandLine;
    if (commandLine.endsWith(u'S', Qt::CaseInsensitive))
        commandLine.chop(std::min<qsizetype>(3, commandLine.size()));
    return commandLine + u" /" + app.school.CurrentSchoolNumber;
}

// False has two meanings for the caller: with a missing file the databases were not touched, but
// after a failed start they are already closed. The caller must therefore see to the connections
// whatever the result is.
bool StartEvaluationProgram(App& app)
{
    const QString program = EvaluationProgramPath(app);
    if (!FileExists(program)) {
        app.ui.show({u"Das Programm 'Wiltrava Auswertungen' ist nicht vorhanden." + app.LineBreak
                         + u"Stellen Sie sicher, dass sich das Programm " + QString::fromUtf16(EvaluationProgramFile)
                         + app.LineBreak + u" im Verzeichnis " + app.paths.ProgramDir + u" befindet",
                     QStringLiteral("Wiltrava Auswertungen nicht vorhanden"), Icon::Critical, Buttons::Ok, 0, {}});
        return false;
    }
    CloseDatabases(app);
    // A context without a start function is treated as a failed start with number 0, so it takes
    // the same path to the error message as a real failure.
    const platform::Status started =
        app.startProgram ? app.startProgram(program, {EvaluationProgramParameters(app)})
                         : platform::Status(platform::Error{0, QStringLiteral("Kein Programmstart möglich.")});
    if (!started.ok()) {
        showError(app, QStringLiteral("Fehler Ausführen der Dovizezaz Auswertungen"), started.error());
        return false;
    }
    return true;
}

QString UpdaterFolder(const App& app)
{
    // The local working folder is preferred; the general one serves only when no local one is set.
    const QString work = app.paths.LocalWorkDir.isEmpty() ? app.paths.WorkDir : app.paths.LocalWorkDir;
    return parentFolder(work) + u"update/";
}

// The updater is checked before the archive, so when both are missing only the updater is
// reported. Each early return leaves the program running and its databases untouched; endProcess
// is reached only once the updater has been started, because otherwise the user would be left with
// neither program.
void RunUpdate(App& app)
{
    const QString folder = UpdaterFolder(app);
    const QString updater = platform::files::resolve(folder + QString::fromUtf16(UpdaterFile));
    const QString archive = platform::files::resolve(folder + QString::fromUtf16(UpdateArchiveFile));
    if (!FileExists(updater)) {
        app.ui.show({u"Das Updateprogramm ist nicht vorhanden." + app.LineBreak
                         + u"Stellen Sie sicher, dass sich das Programm " + QString::fromUtf16(UpdaterFile)
                         + app.LineBreak + u" im Verzeichnis " + parentFolder(app.paths.DefaultDataDir)
                         + u"update befindet",
                     QStringLiteral("Updateprogramm nicht vorhanden"), Icon::Critical, Buttons::Ok, 0, {}});
        return;
    }
    if (!FileExists(archive)) {
        app.ui.show({u"Die Update-Datei " + archive + app.LineBreak + u"ist nicht vorhanden." + app.LineBreak,
                     QStringLiteral("Datei nicht vorhanden"), Icon::Critical, Buttons::Ok, 0, {}});
        return;
    }
    // The date and the version, with no blank between them and a point at
    // the end: "02.05.202323.5.2.".
    const QString parameters = app.ProgramDate + ProgramVersionText() + u'.';
    const platform::Status started =
        app.startProgram ? app.startProgram(updater, {parameters})
                         : platform::Status(platform::Error{0, QStringLiteral("Kein Programmstart möglich.")});
    if (!started.ok()) {
        showError(app, QStringLiteral("Fehler Ausführen des Updates"), started.error());
        return;
    }
    // The updater replaces the program's files: the program ends at once,
    // without saving its settings.
    app.endProcess(0);
}

// The first kind flag that is set decides, in the same order for both sorts of page. Each branch,
// including the last else, assigns path, and a new branch must do so too, since the pointer starts
// as null and is converted at the end without a test. Form codes are compared with their padding
// blank: "G " matches, "G" does not.
QString EntryHelpUrl(const App& app, bool entryHelp)
{
    const SchoolContext& s = app.school;
    const QString form = s.SchoolForm;
    const char16_t* path = nullptr;
    if (entryHelp) {
        if (s.IsGeneralSchool) {
            if (form == u"V " || form == u"PS")
                path = u"/schulen/download.htm#D90";
            else if (form == u"G ")
                path = u"/download/Eintraghilfe_Primarstufe.pdf";
            else
                path = u"/download/Eintraghilfe_Sekundarstufe.pdf";
        } else if (s.IsVocationalCollege) {
            path = u"/download/Eintraghilfe_Berufskolleg.pdf";
        } else if (s.IsWaldorfSchool) {
            path = u"/download/Eintraghilfe_Freie Waldorfschule.pdf";
        } else if (s.IsSpecialNeedsSchool) {
            path = (form == u"SR" || form == u"SG") ? u"/schulen/download.htm#D90"
                                                     : u"/download/Eintraghilfe_Foerderschule.pdf";
        } else if (s.IsAdultEducationCollege) {
            path = u"/download/Eintraghilfe_Weiterbildungskolleg.pdf";
        } else {
            path = u"/schulen/download.htm#D90";
        }
    } else {
        if (s.IsGeneralSchool) {
            struct FormPage {
                const char16_t* form;
                const char16_t* path;
            };
            static constexpr FormPage pages[] = {
                {u"V ", u"/schulen/download.htm#D89"},      {u"G ", u"/download/Grundschule.pdf"},
                {u"H ", u"/download/Hauptschule.pdf"},      {u"R ", u"/download/Realschule.pdf"},
                {u"GM", u"/download/Gemeinschaftsschule.pdf"}, {u"GE", u"/download/Gesamtschule.pdf"},
                {u"GY", u"/download/Gymnasium.pdf"},        {u"SK", u"/download/Sekundarschule.pdf"},
                {u"PS", u"/download/Schulversuch_PRIMUS.pdf"},
            };
            // Preset for a general school whose form is not in the table; a match replaces it, so
            // "GY" ends with Gymnasium.pdf.
            path = u"/download/download.htm#D89";
            for (const FormPage& page : pages) {
                if (form == QStringView(page.form)) {
                    path = page.path;
                    break;
                }
            }
        } else if (s.IsVocationalCollege) {
            path = u"/download/Berufskolleg.pdf";
        } else if (s.IsWaldorfSchool) {
            path = u"/download/Waldorfschule_Morvaniaschule.pdf";
        } else if (s.IsSpecialNeedsSchool) {
            path = (form == u"SR" || form == u"SG") ? u"/schulen/download.htm#D89" : u"/download/Foerderschule.pdf";
        } else if (s.IsAdultEducationCollege) {
            path = u"/download/Weiterbildungskolleg.pdf";
        } else {
            path = u"/schulen/download.htm#D89";
        }
    }
    // The server constant has no trailing "/" and each path begins with one, so the two are joined
    // without a separator.
    return QString::fromUtf16(EntryHelpServer) + QString::fromUtf16(path);
}

QString ChooseEntryHelpUrl(App& app)
{
    const platform::ui::Answer answer =
        app.ui.show({QStringLiteral("Möchten Sie zu den Eintragungshilfen\r\n oder zu den Schlüsseltabellen?"),
                     QStringLiteral("Hilfen zu KVQPC"), Icon::Question, Buttons::YesNoCancel, 0,
                     {QStringLiteral("Eintrag.-hilfen"), QStringLiteral("Schlüsseltab.")}});
    // Yes and No carry the first and second caption given above, so their order there must fit the
    // true and false passed here. Any other answer counts as cancelled.
    if (answer == platform::ui::Answer::Yes)
        return EntryHelpUrl(app, true);
    if (answer == platform::ui::Answer::No)
        return EntryHelpUrl(app, false);
    return {};
}

}  // namespace core
