#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace platform::ui {
class MessageService;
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
};

// State the file imports share with the helpers.
struct ImportState {
    QString ImportFolder;
    int FileKindCode = 0;
    bool ImportFileIsDos = false;
    bool ImportFileHasAnsiUmlauts = false;
    bool KeepExistingTables = false;
};

// The program context: what the original program kept in globals, owned by
// the program and passed by reference. A test builds one on a temporary
// folder (tests/support/TestApp.h).
class App {
public:
    explicit App(platform::ui::MessageService& ui);

    platform::ui::MessageService& ui;
    Paths paths;
    SchoolContext school;
    ImportState import;
    bool TerminalServerMode = false;

    // "Today" of the program; tests fix it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};

}  // namespace core
