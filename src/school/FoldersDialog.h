#pragma once

#include <QString>

#include <array>

namespace core {
class App;
}

namespace school {

// The rules of the folders dialog frmVerz ("Verzeichnis"): the three folders
// of KVQPC.MDB, KVQVW.MDB and KVQTABS.MDB with SCHULVER.MDB. OK stores them
// in KVQPC32.INI once the three database files are found there; opened from
// the menu it also connects the program to the databases in the new folders.
class FoldersDialog {
public:
    explicit FoldersDialog(core::App& app);

    // The dialog loads: the settings are read again and the boxes show the
    // three folders, each ending in a separator, and the message area the
    // lines of the last failed existence check.
    void Load();

    // The browse buttons are offered only on a single PC; on a terminal
    // server the folders can only be typed.
    bool BrowseVisible() const;

    QString Message() const { return m_message; }
    QString Folder(int index) const { return m_folders.at(static_cast<size_t>(index)); }
    void SetFolder(int index, const QString& folder) { m_folders.at(static_cast<size_t>(index)) = folder; }

    // The "..." button of a box: a database file chosen in the file dialog
    // puts its folder into the box. A cancelled dialog changes nothing.
    void Browse(int index);

    // OK: true when the dialog closes. While a database file is missing the
    // message area lists it, nothing is written and the dialog stays open.
    bool Ok();

    // "Abbrechen": the cancel flag is set; nothing is written.
    void Cancel();

    // The dialog unloads.
    void Unload();

private:
    core::App& m_app;
    QString m_message;
    std::array<QString, 3> m_folders;
};

}  // namespace school
