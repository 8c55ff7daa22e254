/*
 * Carries out the commands of the help menu and supplies the texts of the Info window. Each
 * command is a free function that takes its messages, the desktop's opener and the windows from
 * the ShellContext. Apart from OpenEntryHelp, a command first asks RefuseWhileEvaluationRuns and
 * returns at once when that says true. Both help commands meet in openHelpFile, which gets its
 * path from HelpFilePathOf. The update command puts its questions to the user before it hands over
 * to core::RunUpdate.
 */
#include "shell/HelpMenu.h"

#include "core/App.h"
#include "core/CompanionPrograms.h"
#include "core/FileHelpers.h"
#include "core/database/DomainFunctions.h"
#include "core/setup/FolderAccess.h"
#include "core/setup/ProgramPaths.h"
#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "shell/MainWindowRules.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

namespace shell {

namespace {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

void openHelpFile(ShellContext& ctx)
{
    core::App& app = ctx.app;
    const QString file = HelpFilePathOf(app);
    // On a terminal server the help file lies in the user's own folder: one
    // in a folder that others may write to is not opened.
    const bool trusted = !app.TerminalServerMode || !app.startup.HelpFilePath.isEmpty()
                         || core::EnsurePrivateFolder(QFileInfo(file).absolutePath());
    // The folder is examined only on a terminal server without a start-up path, since || stops at
    // the first true operand. A refused folder and a missing file end in the same message.
    if (!trusted || !core::FileExists(file)) {
        app.ui.show({u"Die Hilfedatei " + file + u" ist nicht vorhanden.", QStringLiteral("Hinweis"), Icon::Warning,
                     Buttons::Ok, 0, {}});
        return;
    }
    // A desktop without an opener counts as "not shown", just like an opener that returns false.
    const bool shown = app.desktop.openDocument && app.desktop.openDocument(platform::files::resolve(file));
    if (!shown) {
        app.ui.show({u"Die Hilfedatei " + file + u" kann nicht angezeigt werden." + platform::text::CrLf
                         + u"Auf diesem Rechner ist kein Programm zum Anzeigen von Hilfedateien eingerichtet.",
                     QStringLiteral("Hinweis"), Icon::Warning, Buttons::Ok, 0, {}});
    }
}

// A date of the databases as dd.mm.yyyy, whether it comes as a date or as
// the stored text.
QString dateText(const QVariant& value)
{
    // A null column gives an empty text, so the label that uses it ends after its fixed words.
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(u"dd.MM.yyyy");
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(u"dd.MM.yyyy");
    // Of a stored text only the first ten characters are parsed: "2018-03-05 00:00:00" is cut to
    // "2018-03-05" and becomes "05.03.2018". A text that fits neither pattern comes back trimmed
    // but otherwise unchanged.
    const QString text = value.toString().trimmed();
    for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy")}) {
        const QDate d = QDate::fromString(text.left(10), format);
        if (d.isValid())
            return d.toString(u"dd.MM.yyyy");
    }
    return text;
}

}  // namespace

QString HelpFilePathOf(const core::App& app)
{
    return app.startup.HelpFilePath.isEmpty() ? core::DefaultHelpFile(app) : app.startup.HelpFilePath;
}

void ShowHelpContents(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    openHelpFile(ctx);
}

void SearchHelp(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    // The desktop's viewer has its own search; it opens on the same file.
    openHelpFile(ctx);
}

void OpenEntryHelp(ShellContext& ctx)
{
    core::App& app = ctx.app;
    const QString address = core::ChooseEntryHelpUrl(app);
    if (address.isEmpty())
        return;
    // Whether a browser took the address is not examined.
    if (app.desktop.openDocument)
        (void)app.desktop.openDocument(address);
}

void RunProgramUpdate(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    core::App& app = ctx.app;
    const QString crlf = platform::text::CrLf;
    // The updater the question looks at lies beside the working folder.
    const QString folder = core::DataFolderBase(app.paths.WorkDir) + u"update/";
    const QString updater = platform::files::resolve(folder + core::UpdaterFile());
    // Without an updater there is nothing to ask: the update says it is missing.
    if (core::FileExists(updater)) {
        const QFileInfo info(updater);
        // The year of the file's last change decides: 31.12.2018 brings the warning, 01.01.2019
        // does not. An answer of No ends the command, any other goes on to the second question.
        if (info.lastModified().date().year() < 2019) {
            // The path is shown to the user without its closing slash, so ".../update/" reads
            // ".../update".
            QString updateFolder = folder;
            while (updateFolder.endsWith(u'/'))
                updateFolder.chop(1);
            const QString text =
                u"Ihr Aktualisierungsprogramm ist veraltet! Bitte laden Sie sich die Datei 'Aktualisierung.exe' im "
                  u"Internet unter "
                + crlf + crlf
                + app.settings.EntryHelpServer + u'/' + crlf + u"schulen/download.htm#D91" + crlf + crlf
                + u"herunter und kopieren Sie die Datei nach" + crlf + crlf + updateFolder + crlf + crlf
                + u"Starten Sie dann KVQPC neu und führen das Update aus!" + crlf + crlf
                + u"Möchten Sie das Update jetzt trotzdem ausführen ?";
            if (app.ui.show({text, QStringLiteral("KVQPC-Update"), Icon::Warning, Buttons::YesNo, 0, {}}) == Answer::No)
                return;
        }
        const QString question = u"Um das Update auszuführen, muss KVQPC beendet werden." + crlf + crlf
                                 + u"Wollen Sie das Update jetzt ausführen ?";
        if (app.ui.show({question, QStringLiteral("KVQPC-Update"), Icon::Warning, Buttons::YesNo, 0, {}})
            == Answer::No)
            return;
    }
    core::RunUpdate(app);
}

void ShowSchoolDirectory(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    ctx.windows.ShowForm(QStringLiteral("frmSchulVerz"));
}

void ShowInfo(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    ctx.windows.ShowFormModal(QStringLiteral("frmInfo"));
}

QStringList InfoLabelTexts(core::App& app, bool testBuild)
{
    // The index in the list is the number of the label, so the order must stay as it is.
    QStringList labels(7);
    labels[0] = QStringLiteral("Ferlunko per PC");
    labels[1] = testBuild ? QStringLiteral("KVQPC Testversion") : QStringLiteral("KVQPC");
    labels[2] = u"Version " + core::ProgramVersionText(app.version);
    labels[3] = u"Stand " + app.ProgramDate;
    // simplified() trims the text and shrinks each run of blanks to one before the replacement:
    // "2018  2019" becomes "2018/2019" and not "2018//2019".
    labels[4] = u"Schuljahr " + app.SchoolYearText.simplified().replace(u' ', u'/');

    // Without the file there is no date to show, and the label ends after its words.
    const QFileInfo keyTables(platform::files::resolve(app.paths.KeyTablesDbPath));
    labels[5] = u"Stand der Schlüsseltabellen "
                + (keyTables.exists() ? keyTables.lastModified().date().toString(u"dd.MM.yyyy") : QString());

    labels[6] = QStringLiteral("Stand der Schuldatei ");
    // DLookup is given no path here, so the database is chosen beforehand through this field of
    // the shared App. This function does not put the earlier value back; a later lookup without a
    // path of its own has to set the field itself.
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    const QVariant version = core::DLookup(app, QStringLiteral("Version_Schulver"), QStringLiteral("Version_2018"));
    labels[6] += dateText(version);
    return labels;
}

}  // namespace shell
