#pragma once

#include <QString>

#include <array>

// The evaluation program's folders dialog without widgets: the three folders
// of the databases, checked before they are stored in the settings file.
namespace evaluation {

struct Evaluation;

struct FoldersDialogState {
    // The folders of KVQPC.MDB, KVQVW.MDB and KVQTABS.MDB as the boxes show them.
    std::array<QString, 3> folders;
    // The red lines of missing database files.
    QString message;
    // The browse buttons, only after the local way to the settings file.
    bool browseVisible = false;
};

// Reads the folders from the settings file again.
FoldersDialogState LoadFoldersDialog(Evaluation& ev);

// The browse button of a row: the open dialog for a database file; the
// chosen file's folder goes into the row. False when the user cancelled.
bool BrowseForFolder(Evaluation& ev, FoldersDialogState& state, int row);

// OK: each folder gets its separator, the upper-cased folders are checked
// (the missing files' lines go into the message and the dialog stays open,
// false), stored as Pfad1 to Pfad3 and read again; opened from the menu, the
// database paths follow. True when the dialog closes. The open databases are
// not opened again.
bool AcceptFolders(Evaluation& ev, FoldersDialogState& state);

// Every close of the dialog (OK, Abbrechen, the close button).
void CloseFoldersDialog(Evaluation& ev);

}  // namespace evaluation
