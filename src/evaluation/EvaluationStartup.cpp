/*
 * Runs the program's start as one chain: command line, settings and folders, databases, school
 * record, main window. Each step relies on what the earlier ones left in the shared App, so their
 * order matters. A refusal shows a message, calls App::endProcess and returns StartResult::Ended
 * at once, so nothing after it runs even if endProcess comes back. InstallProgramExit supplies
 * that endProcess and has to be called before the start, so that the lock is given back on the way
 * out.
 */
#include "evaluation/EvaluationStartup.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "core/setup/IniSettings.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationPaths.h"
#include "evaluation/SchoolRecordRefresh.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

namespace evaluation {

namespace {

using platform::ui::Buttons;
using platform::ui::Icon;

StartResult end(Evaluation& ev)
{
    ev.app.endProcess(0);
    return StartResult::Ended;
}

// Also the answer to an empty command line, which yields an empty school number and not a
// malformed line.
StartResult showNoSchoolNotice(Evaluation& ev)
{
    ev.app.ui.show({QStringList({QStringLiteral("Die Anwendung 'Wiltrava Auswertungen' wurde in KVQPC integriert!"),
                                 QString(), QStringLiteral("Bitte melden Sie sich in KVQPC an."),
                                 QStringLiteral("Unter dem Menüpunkt 'Anwendung starten' können Sie"),
                                 QStringLiteral("die dovizezaz Auswertungen aufrufen!")})
                        .join(platform::text::CrLf),
                    QStringLiteral("Achtung"), Icon::Warning, Buttons::Ok, 0, {}});
    return end(ev);
}

StartResult startFailed(Evaluation& ev, const platform::Error& error)
{
    ev.app.ui.show({QStringList({QStringLiteral("Fehler beim Starten von KVQAuswertungen"),
                                 u"Fehler = " + error.description, u"Fehlercode = " + QString::number(error.number)})
                        .join(platform::text::CrLf),
                    QStringLiteral("Achtung"), Icon::Critical, Buttons::Ok, 0, {}});
    return end(ev);
}

// The four databases on the paths of the settings; a file protected by the
// database password is opened with the password of the settings.
platform::Status openDatabases(Evaluation& ev)
{
    core::App& app = ev.app;
    const platform::Status plain = core::OpenDatabases(app);
    // Only a refused password with a password in the settings leads to the second pass; success
    // and other errors go straight back.
    if (plain.ok() || plain.error().number != platform::db::errors::InvalidPassword
        || app.settings.DatabasePassword.isEmpty())
        return plain;
    core::Paths& p = app.paths;
    core::Databases& d = app.db;
    const QString connect = u"; pwd=" + app.settings.DatabasePassword;
    // Each entry points at the handle inside app.db, so the move at the end of the loop stores the
    // database there for the rest of the program.
    const std::pair<std::unique_ptr<platform::db::Database>*, QString> files[] = {
        {&d.SurveyDb, p.SurveyDbDir + u"kvqpc.mdb"},
        {&d.AdminDb, p.AdminDbDir + u"kvqvw.mdb"},
        {&d.SchoolDirectoryDb, p.KeyTablesDir + u"schulver.mdb"},
        {&d.KeyTablesDb, p.KeyTablesDir + u"kvqtabs.mdb"},
    };
    for (const auto& [handle, path] : files) {
        // A database that the first attempt already opened is kept.
        if (*handle && (*handle)->isOpen())
            continue;
        // Tried without the password first, so protected and unprotected files can stand side by
        // side.
        auto opened = platform::db::Database::open(path, core::DatabaseOptions(app));
        if (!opened.ok() && opened.error().number == platform::db::errors::InvalidPassword)
            opened = platform::db::Database::open(path, core::DatabaseOptions(app, connect));
        if (!opened.ok())
            return opened.error();
        *handle = std::move(opened).value();
    }
    return {};
}

}  // namespace

CommandLine ParseCommandLine(const QString& line)
{
    CommandLine c;
    if (line.trimmed().isEmpty())
        return c;
    c.terminalServerMarker = line.mid(1, 2).toUpper() == u"TS";
    if (c.terminalServerMarker) {
        // The 13 are the five characters before the folder and the eight after it. "/TS /S:\KVQ
        // /123456" has 19 characters, so 6 are taken from index 5: "S:\KVQ". Exactly 13 characters
        // give an empty folder, which is not malformed.
        const qsizetype length = line.size() - 13;
        if (length < 0)
            c.malformed = true;
        else
            c.shareDir = platform::files::toNativeSeparators(line.mid(5, length));
    }
    // A line shorter than six characters comes back whole and then fails IsSchoolNumber.
    c.schoolNumber = line.right(6);
    return c;
}

bool IsSchoolNumber(const QString& number)
{
    if (number.size() != 6)
        return false;
    // Compares with '0' to '9' because QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar ch : number)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

void InstallProgramExit(Evaluation& ev, std::function<void(int)> exitProcess)
{
    // Holds ev by reference, so ev must outlive the handler. The release comes first because an
    // exit function such as std::exit does not return and does not destroy local objects.
    ev.app.endProcess = [&ev, exitProcess = std::move(exitProcess)](int code) {
        ev.lock.Release();
        exitProcess(code);
    };
}

StartResult StartEvaluations(Evaluation& ev, const std::function<void()>& showMainWindow)
{
    core::App& app = ev.app;
    core::Paths& p = app.paths;
    // Held from here to the end, so that the main program sees this program
    // running; a second evaluation program runs without it.
    (void)ev.lock.Acquire();

    // The command line.
    app.LineBreak = platform::text::CrLf;
    app.TerminalServerMode = false;
    const CommandLine line = ParseCommandLine(app.setup.CommandLine);
    if (line.malformed)
        return startFailed(ev, {5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument")});
    if (line.terminalServerMarker) {
        p.ShareDir = line.shareDir;
        // The marker alone is not enough: if the share's kvqpc.ini cannot be opened, the start
        // goes on in local mode and ResolveIniAndPaths replaces ShareDir with the program folder.
        app.TerminalServerMode = CanOpenFile(platform::files::joinPath(p.ShareDir, QStringLiteral("kvqpc.ini")));
    }
    app.school.CurrentSchoolNumber = line.schoolNumber;
    // The number goes into the statements and names the school's folder:
    // anything but six digits is no school number.
    if (!IsSchoolNumber(app.school.CurrentSchoolNumber))
        return showNoSchoolNotice(ev);

    // Settings, folders and databases.
    if (!ResolveIniAndPaths(ev))
        return StartResult::Ended;
    if (const platform::Status read = ReadDataPaths(ev); !read.ok())
        return startFailed(ev, read.error());
    // The workgroup file of the settings is kept; the database layer has no
    // use for it.
    p.WorkgroupFile = core::ReadIni(app, QStringLiteral("Options"), QStringLiteral("SystemDB"), {});
    if (const platform::Status opened = openDatabases(ev); !opened.ok()) {
        // Some of the four may be open when a later one fails, so they are closed before the
        // message and the exit.
        core::CloseDatabases(app);
        return startFailed(ev, opened.error());
    }
    app.db.DatabasesOpen = true;
    // With 0, AcceptFolders leaves the database paths alone; here they are built by the next call.
    app.setup.DirectoryDialogFromMenu = 0;
    BuildDatabasePaths(ev);

    // The school's record.
    app.db.CurrentDomainDbPath = p.SurveyDbPath;
    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("zsnr"));
    const int count = core::DCount(app, QStringLiteral("*"), QStringLiteral("Satz01"), school.criteria, school.values);
    if (count == 0) {
        app.ui.show({QStringLiteral("Keine Daten für diese Schule vorhanden!"), {}, Icon::None, Buttons::Ok, 0, {}});
        return end(ev);
    }

    // Whatever the refresh reports, the start goes on.
    (void)RefreshSchoolData(ev);

    // Calling an empty std::function would throw; without a window function the start still
    // returns Ready.
    if (showMainWindow)
        showMainWindow();
    return StartResult::Ready;
}

}  // namespace evaluation
