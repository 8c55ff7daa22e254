#pragma once

#include "core/AppExtension.h"
#include "core/database/Databases.h"
#include "core/forms/OpenForms.h"
#include "core/setup/SetupState.h"
#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <functional>
#include <future>
#include <memory>

namespace platform::ui {
class MessageService;
}
namespace platform::crypto {
class Provider;
}

namespace core {

// Folders and files of the running program. Folder values end in "/" once
// the directory set-up has handled them.
struct Paths {
    QString ProgramDir;         // folder of the executable
    QString ShareDir;           // terminal-server share
    QString WorkDir;            // the data folder (KVQPC32/KVQ/)
    QString LocalWorkDir;
    QString DefaultDataDir;
    QString CompressionWorkDir;
    QString MainIniPath;        // KVQPC32.INI
    QString SchemaIniPath;      // schema.ini of the text driver
    QString SurveyDbDir;
    QString AdminDbDir;
    QString KeyTablesDir;
    QString SurveyDbPath;            // KVQPC.MDB
    QString AdminDbPath;             // KVQVW.MDB
    QString KeyTablesDbPath;         // KVQTABS.MDB
    QString SchoolDirectoryDbPath;   // SCHULVER.MDB
    QString InboxDir;
    QString OutboxDir;
    QString DocumentsDir;
    QString WorkgroupFile;
    QString TempDir;            // stand-in for the system's temporary folder
    QString WindowsDir;         // stand-in for the Windows folder
    // The lock the evaluation program holds while it runs (QLockFile). Per
    // user, as the evaluation program is started by and for one user.
    QString EvaluationLockFile;
};

// A further school form or support focus of the school, from the school
// directory's table WeitereSF.
struct AttachedSchoolForm {
    QString SGL;
    QString FSP;
    // Set and read by the class checks that look for classes of each form.
    bool Matched = false;
};

// The logged-in school. Apart from the number, everything here is set by the
// master-data load (LoadSchoolMasterData) and the loaders beside it; some
// values are only set under a condition and otherwise keep what an earlier
// load left.
struct SchoolContext {
    QString CurrentSchoolNumber;
    QString SchoolForm;  // two characters, blank-padded ("G ", "GY", ...)
    bool IsGeneralSchool = false;
    bool IsSpecialNeedsSchool = false;
    bool IsAdultEducationCollege = false;
    bool IsWaldorfSchool = false;
    bool IsVocationalCollege = false;
    bool SchoolIsClosing = false;  // only ever set, never cleared by a load

    bool PresetDataExpected = false;  // the office delivers default data
    bool IsCompoundSchool = false;
    QString SchoolFormNumber;  // two-digit number of the school directory
    QString SchoolFormName;
    QString BoardingCode;
    bool IsAllDaySchool = false;
    bool HasAllDayOperationType3 = false;
    bool IsOpenAllDaySchool = false;
    bool IsPrisonSchool = false;
    int SchoolNorthing = 0;  // Gauss-Krüger coordinates
    int SchoolEasting = 0;
    QString SchoolOwnershipCode;  // "1" public, "2" private
    QString SchoolKindCode;
    int MinutesPerUnit = 0;      // 45 (lesson hours) or 1 (minutes)
    int UnitsPerLessonHour = 0;  // 1 or 45
    QString SchoolStructureCode;
    QString SchoolFocusCode;
    // The school's further structures: entries 1 to AttachedStructureCount,
    // entry 0 stays empty.
    QStringList AttachedStructures{QString()};
    int AttachedStructureCount = 0;
    bool IsPublicSchool = false;
    bool IsPrivateSchool = false;
    QString G8ListSchoolForm;
    bool IsBuenGy = false;

    // The attached school forms: element n of the program's numbering is
    // AttachedSchoolForms[n - 1]. Loops run to AttachedSchoolFormCount; a
    // compound school without rows holds its own form in the first element
    // while the count stays 0.
    QList<AttachedSchoolForm> AttachedSchoolForms;
    int AttachedSchoolFormCount = 0;
};

// State the file imports share with the helpers.
struct ImportState {
    QString ImportFolder;
    int FileKindCode = 0;
    bool ImportFileIsDos = false;
    bool ImportFileHasAnsiUmlauts = false;
    bool KeepExistingTables = false;
};

// A print request of the print preview window: set by the requester before
// it shows the window, read while the window builds its document, partly
// cleared when the window closes. The list-table texts are shared by the
// list printouts and the page headers.
struct PrintRequest {
    int PrintListCode = 0;   // list printout, 0 for none
    int PrintFormCode = 0;   // survey-form printout, 0 for none
    bool PrintBlankForm = false;
    bool PrintForSchoolAuthority = false;
    QString PrintSurveyCode;
    int ClassPrintSortOrder = 0;
    int ClassPrintExtent = 0;
    int TeacherPrintSortOrder = 0;
    int TeacherPrintExtent = 0;
    int TeachingPrintSortOrder = 0;
    int BlankFormLines = 0;
    int BlankFormCopies = 1;
    QString PrintFileSuffix;       // stem of the PDF file name
    QString PrintSchoolForm;       // B01SFKZ of the school, read when printing starts
    QString PrintSchoolOwnership;  // OeffPri of the school directory ("2": private)
    QString ListTableFormat;
    QString ListTableHeader;
    QString ListTableBuffer;
};

// The switches of the Optionen menu and of KVQPC32.INI.
struct Options {
    bool AutoSaveOption = false;        // back up the databases at start
    bool RedWeaknessColours = false;    // pink instead of red for hard errors
    bool MinuteModel = false;           // time values in minutes
    bool MigrationSheetOption = false;  // offer the migration sheet
    bool ResidenceSheetOption = false;  // offer the residence sheet
    bool AgeStructureOption = false;    // offer the age-structure sheet
    bool AlevitenOption = false;        // Alevi religious education is asked for
};

// What the delivery readiness questions found out last; the export gate
// turns them into its messages.
struct DeliveryReadiness {
    QDateTime LastTotalCheckDate;  // PlDatum of the school's total check
    int TotalCheckState = 0;       // 99: the school has no total check date
    bool NoTeacherDataFound = false;
    // Forms changed or not checked again since the last total check, from
    // index 1 on; index 0 stays empty.
    QStringList UncheckedBelegeList = QStringList(12);
    bool HasScd012Data = false;  // rows in Satz51
    bool HasLid123Data = false;  // Satz61
    bool HasUvd223Data = false;  // Satz71
    bool HasKld323Data = false;  // Satz81
    bool HasAbiturData = false;  // Satz93
};

// Values the program needs and that do not belong in its code.
struct Settings {
    // User of the database workspace and the password of password-protected
    // database files ("; pwd=" of the connection); read from the secrets
    // file (LoadSecrets, only when no one else may read it), never shown or
    // logged.
    QString WorkspaceUser = QStringLiteral("schule");
    QString DatabasePassword;
    // The access code of the delivery's emergency exit, from the secrets
    // file like the password; never shown or logged. Empty: no code opens it.
    QString EmergencyExitCode;
    // How long a statement waits for another program's write lock.
    int BusyTimeoutMs = 5000;
    // The form in which the program writes short dates; the start-up warns
    // when it has a two-digit year.
    QString ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    // The server of the entry helps and key-table documents of the survey
    // forms (scheme and host, no trailing "/").
    QString EntryHelpServer = QStringLiteral("https://eintragungshilfen.orvando.example");
    // The mail domain of the state's school network: a school's official
    // address is its number, "@" and this domain (record 01 of the record
    // file).
    QString SchoolMailDomain = QStringLiteral("schule.orvando.example");
    // The statistical office, from section [Orvando] of its settings file
    // PRQPL32.INI: its public key, for what the school sends it (the hex
    // digits of the key's DER form, blanks allowed; OeffentlicherSchluessel),
    // and its mailboxes for deliveries (PostfachLieferung), public keys
    // (PostfachSchluessel) and support packages (PostfachBeratung).
    QString OfficePublicKey;
    QString OfficeDeliveryMailbox;
    QString OfficeKeyMailbox;
    QString OfficeSupportMailbox;
};

// The running program's version: major, minor and revision number; the
// program context takes the build's version.
struct ProgramVersion {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};

// What the start-up leaves for the rest of the program.
struct StartupState {
    // Today as a date literal of the statements: "#05/02/2023#".
    QString TodaySqlDate;
    // The not-yet-checked date (MinBirthDateText) as a literal of the statements.
    QString MinBirthDateSql = QStringLiteral("#3/31/1953#");
    // The program's help file, for vocational colleges their own.
    QString HelpFilePath;
    // No school number: the master data are still to be read.
    bool MasterDataLoadPending = false;
    // [Vorgabe] Vorgabedatei of PRQPL32.INI, upper-cased.
    QString PresetFileSetting;
    // Findings and notices meant for the office's department are shown
    // (the department mode, from the main caption on).
    bool ShowDiagnosticErrors = false;
    // Another program version worked on the school's data before this start;
    // the school data window then reads the school directory once.
    bool ProgramVersionChanged = false;
    // The number of the next backup of this run.
    int BackupSequenceNumber = 0;
    // Grids pass over their events while rows are filled in by code.
    bool SuppressGridEvents = false;
};

// Other programs and documents the program opens through the desktop, and
// the wait for the user's "weiter"; the program's wiring sets them, tests
// record instead.
struct DesktopServices {
    // Starts a program without waiting for it; the arguments go to it as they
    // are. A start that failed comes back with the system's error.
    std::function<platform::Status(const QString& program, const QStringList& arguments)> startProgram;
    // Opens a document or web page with the program the desktop chooses.
    std::function<bool(const QString& documentOrUrl)> openDocument;
    // Shows the continue window and returns once the user pressed it; without
    // it the caller goes on at once.
    std::function<void()> waitForContinue;
};

// The state of the key and encryption functions.
struct KeyState {
    // The encryption's self-test passed once; it never goes back.
    bool EncryptionToolReady = false;
    // The self-test started when the program started, while nothing waits
    // for it; the first key or encryption function takes its result.
    std::shared_future<platform::Status> SelfTestUnderway;
    // The file chosen last and the presets of the next file dialog.
    QString ChosenCryptoFile;
    QString CryptoDialogInitDir;
    QString CryptoDialogDefaultExt;
    // Where the last official document was decrypted to.
    QString DecryptedFilePath;
    // Why the last decryption refused its file (damaged or cut, made for
    // another key, default data of another school); empty when it did not.
    QString DecryptionRefusal;
    // The public-key file written last, and the folder of the last key-pair
    // backup (empty after a cancelled folder choice).
    QString LastPublicKeyFile;
    QString KeyBackupFolder;
    // The cryptography; empty: the program's (OpenSSL). Tests put another in.
    std::shared_ptr<platform::crypto::Provider> provider;
};

// What the housekeeping passes leave for their callers.
struct HousekeepingState {
    // The last NormaliseClassCodes rewrote a class of the school-entry phase;
    // the pupil imports then tell the user.
    bool EntryPhaseRekeyed = false;
};

// The program context: what the original program kept in globals, owned by
// the program and passed by reference. A test builds one on a temporary
// folder (tests/support/TestApp.h).
class App {
public:
    explicit App(platform::ui::MessageService& ui);
    ~App();

    platform::ui::MessageService& ui;
    Paths paths;
    SchoolContext school;
    ImportState import;
    PrintRequest print;
    Settings settings;
    Options options;
    DeliveryReadiness delivery;
    Databases db;
    // The open windows of the program and the survey window commands act on.
    OpenForms forms;
    bool TerminalServerMode = false;
    bool DepartmentMode = false;     // the statistical office's department mode
    bool DepartmentUpdateMode = false;  // the department mode may run the initialisation
    // The record file being written, set by the export menu items: the
    // delivery file, the file for the school authority, or department data
    // (exported, or read by the record-file reader).
    bool DeliveryExport = false;
    bool SchoolAuthorityExport = false;
    bool DepartmentDataMode = false;
    int InternetAvailable = 0;       // > 0 when the start page reached the internet
    int SurveyNumber = 0;            // the survey chosen; 4 is the main survey
    bool UserCancelled = false;  // the user cancelled a dialog of the running action
    // The delivery goes out despite hard errors: armed by a double-click on
    // the hard-error list's warning, consumed by the same export gate call.
    bool EmergencyExitArmed = false;
    // The office's switch ([WEP4810] TLanghofu of PRQPL32.INI, read with the
    // settings): the export gate does not look at hard errors.
    bool HardErrorGateBypass = false;
    bool ContinueRequested = false;  // the continue window was clicked
    // "Wahr" while the total-check command runs, empty otherwise: the
    // migration rows are then re-linked and their empty rows dropped first.
    QString TotalCheckRunning;
    // The teaching window shows the rows of the teacher window's teacher.
    bool UVD223FilteredByTeacher = false;
    // The statement of the rows the open teaching window shows, with its
    // bound values; set by the window when it loads.
    platform::db::BoundStatement UvdGridSql;
    // The lists the class survey's drop-downs offer, as statements with their
    // bound values that the filter and favourites dialogs set and the grids
    // read when a list opens: the origin schools of the origin grid (empty
    // statement: the grid's own list), the postcodes of the residence sheets
    // (empty: their own list), and the places of the residence filter, which
    // only the dialogs use.
    platform::db::BoundStatement OriginSchoolList;
    platform::db::BoundStatement ResidencePostcodeList;
    platform::db::BoundStatement ResidencePlaceFilter;

    // Login, folders and the main window's settings.
    SetupState setup;

    // The school year of the survey this program is built for.
    QString SchoolYearText = QStringLiteral("2023 2024");
    // The day this program was released; its last two characters are the
    // year of the office's settings it belongs to.
    QString ProgramDate = QStringLiteral("02.05.2023");
    // The check date of rows the program writes itself and of reset checks:
    // "not yet checked".
    QString MinBirthDateText = QStringLiteral("31.03.1953");
    // The line break of message texts: CR LF until the main window is shown,
    // LF CR afterwards.
    QString LineBreak = QStringLiteral("\r\n");

    HousekeepingState housekeeping;

    ProgramVersion version;
    StartupState startup;
    DesktopServices desktop;
    KeyState keys;

    // Ends the process (the program's exits end it at once); tests record
    // the call instead.
    std::function<void(int)> endProcess = [](int code) { std::exit(code); };
    // Unloads every window but the first one loaded; set by the program's
    // main window and called by the program's exit.
    std::function<void()> unloadAllForms;
    // Ticks or unticks the main window's menu item "Unterrichtseinheiten in
    // Minuten"; set by the main window.
    std::function<void(bool)> setMinuteModelTick;

    // The checks' catalogue and rule tables, kept between runs.
    std::unique_ptr<AppExtension> plausiState;
    // The state of the import under way (imports::ImportContext).
    std::unique_ptr<AppExtension> importState;

    // "Now" and "today" of the program; tests fix them.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<QDate()> today = [this] { return now().date(); };
};

}  // namespace core
