#pragma once

#include "core/Databases.h"
#include "core/SetupState.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <functional>

namespace platform::ui {
class MessageService;
}

namespace plausi {
struct PlausiState;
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

// The logged-in school.
struct SchoolContext {
    QString CurrentSchoolNumber;
    QString SchoolForm;  // two characters, blank-padded ("G ", "GY", ...)
    bool IsGeneralSchool = false;
    bool IsSpecialNeedsSchool = false;
    bool IsAdultEducationCollege = false;
    bool IsWaldorfSchool = false;
    bool IsVocationalCollege = false;
    bool SchoolIsClosing = false;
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
    // file, never shown or logged.
    QString WorkspaceUser = QStringLiteral("schule");
    QString DatabasePassword;
    // How long a statement waits for another program's write lock.
    int BusyTimeoutMs = 5000;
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
    bool TerminalServerMode = false;
    bool DepartmentMode = false;     // the statistical office's department mode
    bool DepartmentUpdateMode = false;  // the department mode may run the initialisation
    int InternetAvailable = 0;       // > 0 when the start page reached the internet
    int SurveyNumber = 0;            // the survey chosen; 4 is the main survey
    bool UserCancelled = false;  // the user cancelled a dialog of the running action
    bool ContinueRequested = false;  // the continue window was clicked
    // The teaching window shows the rows of the teacher window's teacher.
    bool UVD223FilteredByTeacher = false;

    // Login, folders and the main window's settings.
    SetupState setup;

    // The school year of the survey this program is built for.
    QString SchoolYearText = QStringLiteral("2023 2024");
    // The day this program was released; its last two characters are the
    // year of the office's settings it belongs to.
    QString ProgramDate = QStringLiteral("02.05.2023");

    HousekeepingState housekeeping;

    // Ends the process (the program's exits end it at once); tests record
    // the call instead.
    std::function<void(int)> endProcess = [](int code) { std::exit(code); };
    // Unloads every window but the first one loaded; set by the program's
    // main window and called by the program's exit.
    std::function<void()> unloadAllForms;

    // The checks' catalogue and rule tables, kept between runs.
    std::unique_ptr<plausi::PlausiState> plausiState;

    // "Now" and "today" of the program; tests fix them.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<QDate()> today = [this] { return now().date(); };
};

}  // namespace core
