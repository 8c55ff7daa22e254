#include "startup/StartupSequence.h"

#include "core/App.h"
#include "core/CompanionPrograms.h"
#include "core/FailureMessage.h"
#include "core/FileHelpers.h"
#include "core/StatusLine.h"
#include "core/database/Links.h"
#include "core/housekeeping/DataRepairs.h"
#include "core/housekeeping/Merges.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/IniSettings.h"
#include "core/setup/ProgramPaths.h"
#include "imports/DepartmentDataImport.h"
#include "imports/PupilImportMark.h"
#include "imports/StagingLoaders.h"
#include "maintenance/Backup.h"
#include "maintenance/CodeRemapping.h"
#include "maintenance/Restore.h"
#include "maintenance/SupportPackage.h"
#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/ClassRuleTables.h"
#include "school/SchoolMasterData.h"
#include "startup/NeighbourServices.h"
#include "startup/StartupRepairs.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/crypto/KeyTable.h"
#include "transfer/reader/SchoolPartsReaders.h"

namespace startup {

namespace {

using platform::ui::Buttons;
using platform::ui::Icon;

void show(core::App& app, const QStringList& lines, const QString& title, Icon icon)
{
    app.ui.show({lines.join(app.LineBreak), title, icon, Buttons::Ok, 0, {}});
}

}  // namespace

bool IsTerminalServerCommandLine(const QString& commandLine)
{
    const QString c = commandLine.trimmed().toUpper();
    return !c.isEmpty() && c.mid(1, 2) == u"TS";
}

bool IsPresetSwitch(const QString& commandLine)
{
    const QString c = commandLine.trimmed();
    return !c.isEmpty() && c.toUpper() == u"X";
}

Startup::Startup(core::App& app, StartupWindows& windows)
    : m_app(app), m_windows(windows), m_instance(InstanceLockFile(app.paths.WindowsDir))
{
}

Startup::~Startup() = default;

StartupResult Startup::end()
{
    m_app.endProcess(0);
    return StartupResult::Ended;
}

StartupResult Startup::failed(const platform::Error& error)
{
    show(m_app,
         {QStringLiteral("Fehler beim Starten von KVQPC"), u" Fehler = " + error.description,
          u" Fehlercode = " + QString::number(error.number)},
         QStringLiteral("Achtung"), Icon::Critical);
    core::SetStatusText(m_app.ui, QString());
    return end();
}

void Startup::readCommandLine()
{
    if (IsTerminalServerCommandLine(m_app.setup.CommandLine))
        m_app.TerminalServerMode = true;
}

void Startup::checkSurveySettingsFile()
{
    core::App& app = m_app;
    const QString folder = app.TerminalServerMode ? app.paths.WorkDir : app.paths.ProgramDir;
    const QString file =
        platform::files::findCaseInsensitive(platform::files::joinPath(folder, QStringLiteral("PRQPL32.INI")));
    if (file.isEmpty()) {
        show(app,
             {u"prqpl32.INI ist nicht im Programm-Verzeichnis " + folder + u" vorhanden.",
              QStringLiteral("Bitte setzen Sie sich mit der Service-Stelle des Orvando oder Ihrem Fachberater in "
                             "Verbindung!")},
             QStringLiteral("Datei nicht vorhanden"), Icon::Critical);
        return;
    }
    const QString year = plausi::ReadCheckIni(app, QStringLiteral("Erhebung"), QStringLiteral("Erhebungsjahr")).toUpper();
    if (year.compare(app.ProgramDate.right(2)) >= 0)
        return;
    show(app,
         {QStringLiteral("In der Datei PRQPL32.INI ist nicht das aktuelle Schuljahr eingetragen!"),
          QStringLiteral("Bitte setzen Sie sich mit der Service-Stelle des Orvando"),
          QStringLiteral("oder Ihrem Fachberater in Verbindung!"), QString(),
          QStringLiteral("Ohne eine aktuelle PRQPL32.INI ist die LID-Prüfung beeinträchtigt"),
          QStringLiteral("und es kann keine Exportdatei erstellt werden.")},
         QStringLiteral("Datei nicht aktuell"), Icon::Information);
}

bool Startup::databasesInUse()
{
    const core::Paths& p = m_app.paths;
    QStringList inUse;
    for (const auto& [dir, name] : {std::pair{p.SurveyDbDir, QStringLiteral("KVQPC.MDB")},
                                    std::pair{p.AdminDbDir, QStringLiteral("KVQVW.MDB")},
                                    std::pair{p.KeyTablesDir, QStringLiteral("KVQTABS.MDB")}}) {
        // A file that does not exist is not in use: the existence loop
        // that follows reports it.
        if (!core::DatabaseFileNotLocked(m_app, dir + name))
            inUse << dir + name;
    }
    if (inUse.isEmpty())
        return false;
    show(m_app,
         QStringList{QStringLiteral("Die Datenbank ")} + inUse
             + QStringList{QStringLiteral("ist schon im Zugriff."),
                           QStringLiteral("Bitte die Datenbank schließen und Programm neu starten.")},
         QStringLiteral("Zugriffsproblem"), Icon::Critical);
    return true;
}

bool Startup::findDatabases()
{
    core::App& app = m_app;
    for (;;) {
        app.UserCancelled = false;
        if (core::CheckDatabaseFilesExist(app, app.paths.SurveyDbDir, app.paths.AdminDbDir, app.paths.KeyTablesDir))
            return true;
        if (!core::AskForDatabaseFolders(app))
            return false;
    }
}

void Startup::chooseHelpFile()
{
    m_app.startup.HelpFilePath = core::DefaultHelpFile(m_app);
}

bool Startup::offerCutOffPupilImport()
{
    core::App& app = m_app;
    const auto cutOff = imports::CutOffPupilImport(app);
    if (!cutOff.ok()) {
        core::ShowFailure(app, QStringLiteral("Fehler beim Lesen der Markierung eines Schülerdatenimports"),
                          cutOff.error());
        return false;
    }
    if (!cutOff.value())
        return false;
    const imports::PupilImportMark& mark = *cutOff.value();
    const QString text = imports::CutOffPupilImportText(mark);
    bool repeat = false;
    if (mark.kind == imports::PupilImportKind::SurveyLevel)
        repeat = app.ui.askYesNo(text, QStringLiteral("Datenimport"), Icon::Warning);
    else
        app.ui.inform(text, QStringLiteral("Datenimport"), Icon::Warning);
    // Told once: the repeated import sets its own mark. A mark that cannot
    // go is told again at the next start.
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Abschluss des Imports"), imports::MarkPupilImportEnded(app));
    return repeat;
}

void Startup::departmentNotice()
{
    if (!m_app.startup.ShowDiagnosticErrors)
        return;
    const QString text = m_app.setup.LoginSchoolNumber != u"999999"
                             ? QStringLiteral("Testversion für Fachabteilung Orvando und andere Tester...")
                             : QStringLiteral("Plausibitäts-Version für Fachabteilung Orvando");
    show(m_app, {text}, QStringLiteral("Hinweis"), Icon::None);
}

void Startup::keyPair()
{
    transfer::RecreateKeyTable(m_app);
    if (transfer::keyExists(m_app, QStringLiteral("schule_pub"))
        || transfer::keyExists(m_app, QStringLiteral("schule_sec")))
        return;
    if (!m_app.school.CurrentSchoolNumber.isEmpty())
        transfer::KeyManagement(m_app, QStringLiteral("keygen"));
}

// A failure that the steps do not report themselves ends the start through
// failed(). The comments count the steps.
StartupResult Startup::Main()
{
    core::App& app = m_app;

    app.LineBreak = platform::text::CrLf;
    app.startup.BackupSequenceNumber = 1;

    if (!m_instance.Acquire()) {
        show(app, {QStringLiteral("Die Anwendung läuft bereits...")}, QStringLiteral("Achtung"), Icon::Warning);
        return end();
    }

    app.startup.SuppressGridEvents = false;
    app.setup.LoginSucceeded = false;
    app.TerminalServerMode = false;
    readCommandLine();

    m_windows.ShowLogin();
    if (!app.setup.LoginSucceeded)
        return end();

    app.paths.ProgramDir = platform::files::withTrailingSlash(app.paths.ProgramDir);
    checkSurveySettingsFile();
    ApplyDateSettings(app);

    m_windows.ShowMainWindow();
    core::BeginBusy(app.ui);
    core::SetStatusText(app.ui, QStringLiteral("Programminitialisierung"), true);
    app.LineBreak = QStringLiteral("\n\r");

    if (databasesInUse()) {
        m_windows.UnloadMainWindow();
        return end();
    }
    if (!findDatabases())
        return end();
    // What a run of this program killed midway left of its own: a restore's
    // copies beside the survey database, a backup's unfinished file in the
    // backup folder or where it noted it, a reading's working copies in the
    // working folder (only while this program holds the survey database's
    // lock), an import's or a support package's work folder (only of
    // processes that no longer run).
    maintenance::RemoveLeftRestoreCopies(app);
    maintenance::RemoveLeftBackupParts(app);
    core::RemoveLeftWorkingCopies(app);
    imports::RemoveLeftImportFolders();
    maintenance::RemoveLeftSupportPackageFolders();

    // A file that cannot be written is shown (once); the start goes on.
    (void)core::WriteIniKeys(app, QStringLiteral("KVQPC"),
                       {{QStringLiteral("DatabaseName"), app.paths.SurveyDbPath},
                        {QStringLiteral("VwDatabaseName"), app.paths.AdminDbPath}});
    for (const char* folder : {"eingang", "ausgang", "dokumente", "update"})
        core::EnsureDataFolder(app, QLatin1String(folder));

    core::SetStatusText(app.ui, QStringLiteral("Initialisierung"), true);
    core::BeginBusy(app.ui);
    if (!core::KeyTablesComplete(app))
        show(app,
             {QStringLiteral("Die Datenbank 'KVQTABS.MDB' wurde als nicht vollständig erkannt. Bitte installieren Sie "
                             "die MDB erneut!")},
             QStringLiteral("Achtung"), Icon::Warning);

    // Rows left inactive are shown; the start goes on.
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Aktivieren der Datensätze"), core::ActivateAllRecords(app));
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Ergänzen der Abiturfächer (Satz93)"),
                        core::RepairAbiturSubjects(app));
    EnsureAbiReconciliationTable(app);

    if (const platform::Status s = RunSchemaUpgrade(app, [this] { return m_windows.ShowUpgradeNotice(); });
        !s.ok())
        return failed(s.error());

    core::RelinkTables(app);
    if (app.db.LinksRecreated)
        core::CompactAdminDb(app);

    if (!school::LoadSchoolMasterData(app) && app.UserCancelled) {
        m_windows.UnloadMainWindow();
        return end();
    }
    // Old leaver presets that cannot go are shown by the deletion, both
    // files as they were; the start goes on.
    if (!app.setup.PresetDataRequired)
        (void)core::DeleteOldScd012Presets(app);
    if (transfer::VorgabeOk(app, QStringLiteral("SCD012")))
        transfer::SyncSCD012Defaults(app);
    if (transfer::VorgabeOk(app, QStringLiteral("Adressen")))
        transfer::SyncAddressDefaults(app);
    if (app.school.IsVocationalCollege)
        if (const platform::Status s = maintenance::ApplyVocationalClassMapping(app); !s.ok())
            return failed(s.error());

    chooseHelpFile();
    app.startup.MasterDataLoadPending = app.school.CurrentSchoolNumber.isEmpty();
    core::SetMainCaption(app);
    (void)plausi::LoadRuleTableZulJahrgaenge_Kurzbez(app, QStringLiteral("KLD"));
    if (const platform::Status s = RunRepairsA1(app); !s.ok())
        return failed(s.error());
    app.startup.PresetFileSetting =
        plausi::ReadCheckIni(app, QStringLiteral("Vorgabe"), QStringLiteral("Vorgabedatei")).toUpper();
    if (const platform::Status s = RunRepairsA2ToA4(app); !s.ok())
        return failed(s.error());
    if (app.options.AutoSaveOption)
        (void)maintenance::BackupDatabase(app, QStringLiteral("auto"));  // a failure is shown there; the database stays as it is

    core::EndBusy(app.ui);
    core::SetStatusText(app.ui, QString());
    // A check run cut off between its two files: its form is to be checked
    // again, and the user is told. A mark that cannot be cleared stays for
    // the next start.
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Zurücksetzen einer abgebrochenen Prüfung"),
                        plausi::RepairCutOffCheckRuns(app));
    const bool repeatPupilImport = offerCutOffPupilImport();
    // The school sections a reading stored with the school's tables but had
    // not yet written to the school directory when it was cut off; a
    // failure leaves them noted for the next start.
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Übernehmen der Schulformen der Schule"),
                        transfer::reader::WritePendingSchoolSections(app));
    // A department reading stored, its passes over the rows read cut off:
    // told, and the passes run now.
    imports::CompleteCutOffDepartmentReading(app);
    if (IsPresetSwitch(app.setup.CommandLine))
        app.school.PresetDataExpected = false;
    departmentNotice();
    keyPair();
    if (const platform::Status s = RunRepairsB(app); !s.ok())
        return failed(s.error());
    core::ReorganiseData(app, 0);

    m_windows.ShowStartPage();
    if (repeatPupilImport)
        m_windows.RepeatSurveyLevelPupilImport();
    return StartupResult::Ready;
}

}  // namespace startup
