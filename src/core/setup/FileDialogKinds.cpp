/*
 * Turns a file-kind code into a ready file dialog by way of a table and one shared dialog state.
 * Preparing resets most of that state and lays the matching table row over it; showing converts
 * the state into a request for the message service, checks the answer and writes the chosen path
 * back. The state lives in app.setup.FileDialog and outlasts the call, so prepare before each
 * showing or the last use's title, filter and name appear again.
 */
#include "core/setup/FileDialogKinds.h"

#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/InstallationFiles.h"
#include "platform/files/Files.h"

#include <QDir>

namespace core {

namespace {

const QString kTextFilter = QStringLiteral("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
const QString kAccessFilter = QStringLiteral("Microsoft Access (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*");
const QString kExcelFilter = QStringLiteral("Excel (*.xls)|*.xls");
const QString kDataFileFilter =
    QStringLiteral("Dateien (*.dat)|*.dat|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
const QString kZipFilter = QStringLiteral("Zipdateien (*.zip)|*.zip|Alle Dateien (*.*)|*.*");
const QString kPrivateKeyFilter = QStringLiteral("Schlüsseldatei privat (*.sec)|*.sec|Alle Dateien (*.*)|*.*");
const QString kAllFilesFilter = QStringLiteral("Alle Dateien (*.*)|*.*");
const QString kDepartmentDataFilter = QStringLiteral("Alle Dateien (*.*)|*.*|Textdateien (*.txt)|*.txt");

// One kind of file: what differs from the defaults of every kind.
struct Kind {
    int code;
    const char16_t* title;  // nullptr: "Datei auswählen"
    // Dereferenced without a test, so a row must name a filter.
    const QString* filter;
    enum { NoName, ImportFolderName, FixedName } name = NoName;
    // Used with ImportFolderName and FixedName; a NoName row leaves it nullptr.
    const char16_t* fileName = nullptr;
    // Bit 2 asks before overwriting: 6 & 2 is 2, so the default asks; 4 & 2 is 0, so kinds 30 to
    // 32 do not.
    int flags = 6;
    enum { DataFolder, BackupFolder, RootFolder } start = DataFolder;
};

// Rows are filled by position and omitted members at the end take the defaults of Kind. Row 16
// therefore spells out NoName, nullptr and 6 just to reach its start folder. The search takes the
// first row with the code, so codes must stay unique.
const Kind kKinds[] = {
    {15, u"Abteilungsdaten speichern", &kTextFilter},
    {16, u"Sichern nach...", &kZipFilter, Kind::NoName, nullptr, 6, Kind::BackupFolder},
    {17, u"Datei für Schulträger speichern", &kTextFilter},
    {18, u"Datei für Bezirksregierung speichern", &kTextFilter},
    {19, u"SIM.TXT auswählen", &kTextFilter, Kind::ImportFolderName, u"SIM.TXT"},
    {20, u"UVD.TXT auswählen", &kTextFilter, Kind::FixedName, u"UVD.txt"},
    {21, u"UVD.XLS auswählen", &kExcelFilter},
    {22, u"ABI.TXT auswählen", &kTextFilter, Kind::FixedName, u"ABI.TXT"},
    {23, u"ABI.XLS auswählen", &kExcelFilter},
    {24, u"EXTERN.DAT (kurz) auswählen", &kDataFileFilter},
    {25, u"EXTERN.DAT (lang) auswählen", &kDataFileFilter},
    {26, u"Lehrerdaten auswählen", &kTextFilter, Kind::FixedName, u"lehrer.txt"},
    {30, u"Microsoft Access-Datenbank auswählen", &kAccessFilter, Kind::NoName, nullptr, 4},
    {31, u"Microsoft Access-Datenbank auswählen", &kAccessFilter, Kind::NoName, nullptr, 4},
    {32, u"Microsoft Access-Datenbank auswählen", &kAccessFilter, Kind::NoName, nullptr, 4},
    {34, u"Datei mit Vertretungsdaten auswählen", &kTextFilter},
    {35, u"Datei mit Vergleichsdaten auswählen", &kTextFilter},
    {37, u"Abteilungsdaten auswählen", &kDepartmentDataFilter},
    {39, u"Schlüsseldatei suchen", &kPrivateKeyFilter, Kind::NoName, nullptr, 6, Kind::RootFolder},
    {41, u"Adressen.TXT auswählen", &kTextFilter, Kind::ImportFolderName, u"Adressen.TXT"},
    {42, nullptr, &kAllFilesFilter},
};

// Both showings end here. Every return before the end leaves dialog.FileName as it was, so a
// cancelled or refused dialog keeps the proposed name.
platform::Result<QString> showDialog(App& app, platform::ui::FileDialogMode mode)
{
    FileDialogState& dialog = app.setup.FileDialog;
    const std::optional<QString> chosen = app.ui.chooseFile(FileDialogRequestOf(dialog, mode));
    if (!chosen || chosen->isEmpty()) {
        // An empty answer counts as a cancel too. PrepareFileDialog sets CancelError, so "" comes
        // back only when a caller has cleared it since.
        if (dialog.CancelError)
            return platform::Error{kFileDialogCancelled, QStringLiteral("Abbrechen wurde ausgewählt.")};
        return QString();
    }
    QString path = *chosen;
    // A name typed without an extension gets the dialog's default one.
    if (!dialog.DefaultExt.isEmpty() && !FileNameOfPath(path).contains(u'.'))
        path += u'.' + dialog.DefaultExt;
    // A file to be written is never one of the installation's: refused
    // (and said) before any question about overwriting it.
    if (mode == platform::ui::FileDialogMode::Save) {
        // Tested after the extension is added, so a name that becomes an installation file only
        // through its suffix is caught as well.
        if (platform::Status refused = RefuseInstallationFileAsTarget(app, path); !refused.ok())
            return platform::Error{kFileDialogCancelled, refused.error().description};
    }
    dialog.FileName = path;
    return path;
}

}  // namespace

void PrepareFileDialog(App& app)
{
    FileDialogState& dialog = app.setup.FileDialog;
    const QString& dataFolder = app.paths.DefaultDataDir;
    dialog.InitDir = dataFolder;
    dialog.DialogTitle = QStringLiteral("Datei auswählen");
    dialog.FileName.clear();
    // A caller that wants a default extension has to set it after this call.
    dialog.DefaultExt.clear();

    for (const Kind& kind : kKinds) {
        if (kind.code != app.import.FileKindCode)
            continue;
        if (kind.title)
            dialog.DialogTitle = QString::fromUtf16(kind.title);
        dialog.Filter = *kind.filter;
        dialog.Flags = kind.flags;
        switch (kind.name) {
        case Kind::NoName:
            break;
        case Kind::ImportFolderName:
            // Proposes a full path: kind 19 with import folder "/imp" gives "/imp/SIM.TXT", while
            // kind 20 proposes the bare "UVD.txt". InitDir stays the data folder in both cases.
            dialog.FileName = platform::files::joinPath(app.import.ImportFolder, QString::fromUtf16(kind.fileName));
            break;
        case Kind::FixedName:
            dialog.FileName = QString::fromUtf16(kind.fileName);
            break;
        }
        switch (kind.start) {
        case Kind::DataFolder:
            break;
        case Kind::BackupFolder:
            // Only the path is built here; the folder is not created.
            dialog.InitDir = platform::files::joinPath(dataFolder, QStringLiteral("sichern"));
            break;
        case Kind::RootFolder:
            dialog.InitDir = QDir::rootPath();
            break;
        }
        // Leaves the loop; the breaks above only leave their switch.
        break;
    }
    dialog.FilterIndex = 1;
    dialog.CancelError = true;
}

platform::Result<QString> ShowOpen(App& app)
{
    return showDialog(app, platform::ui::FileDialogMode::Open);
}

platform::Result<QString> ShowSave(App& app)
{
    return showDialog(app, platform::ui::FileDialogMode::Save);
}

// Reads the state and changes nothing. CancelError is not handed on because showDialog applies it
// to the answer itself.
platform::ui::FileDialogRequest FileDialogRequestOf(const FileDialogState& dialog, platform::ui::FileDialogMode mode)
{
    platform::ui::FileDialogRequest request;
    request.mode = mode;
    request.title = dialog.DialogTitle;
    request.filter = dialog.Filter;
    request.filterIndex = dialog.FilterIndex;
    request.fileName = dialog.FileName;
    request.initDir = dialog.InitDir;
    request.confirmOverwrite = (dialog.Flags & 2) != 0;
    request.defaultSuffix = dialog.DefaultExt;
    return request;
}

}  // namespace core
