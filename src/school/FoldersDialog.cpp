/*
 * Runs the folders dialog on a private copy of the three database folders. Load fills the copy
 * from the settings, Browse and SetFolder change only the copy, and Ok carries it into the
 * settings file and the program's paths after the database files have been found. The
 * missing-files message travels through m_app.setup, from where the dialog copies it; Unload
 * clears it there. The folders stand in one order throughout: survey, administration, key tables.
 */
#include "school/FoldersDialog.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/Links.h"
#include "core/database/SchemaOperations.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/FileDialogKinds.h"
#include "core/setup/IniSettings.h"
#include "core/setup/ProgramPaths.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

namespace school {

namespace {

// Same order as m_folders and as the dirs array in Ok, which are walked with one index; reordering
// one of them would store a folder under another's key.
const char* const kFolderKeys[] = {"Pfad1", "Pfad2", "Pfad3"};

QString withSeparator(const QString& folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

// The folder as the file system spells it, with a final separator; a folder
// that does not exist keeps the spelling typed.
QString onDisk(const QString& folder)
{
    return withSeparator(platform::files::resolve(platform::files::toNativeSeparators(folder)));
}

}  // namespace

FoldersDialog::FoldersDialog(core::App& app) : m_app(app) {}

void FoldersDialog::Load()
{
    // A failed read is reported but does not stop the load: the boxes then show whatever the paths
    // hold.
    if (const platform::Status loaded = core::LoadSettings(m_app); !loaded.ok())
        m_app.ui.show({u"Fehler beim Lesen der Datei " + m_app.paths.MainIniPath + u", Fehler = "
                           + loaded.error().description,
                       {}, platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
    core::Paths& p = m_app.paths;
    p.SurveyDbDir = withSeparator(p.SurveyDbDir);
    p.AdminDbDir = withSeparator(p.AdminDbDir);
    p.KeyTablesDir = withSeparator(p.KeyTablesDir);
    m_message = m_app.setup.MissingDatabaseMessage;
    m_folders = {p.SurveyDbDir, p.AdminDbDir, p.KeyTablesDir};
    m_app.ui.setBusyCursor(false);
}

bool FoldersDialog::BrowseVisible() const
{
    return !m_app.TerminalServerMode;
}

void FoldersDialog::Browse(int index)
{
    // The codes 30, 31 and 32 belong to boxes 0, 1 and 2. The code is set before the file dialog
    // is prepared.
    m_app.import.FileKindCode = 30 + index;
    core::PrepareFileDialog(m_app);
    const auto chosen = core::ShowOpen(m_app);
    if (!chosen.ok() || chosen.value().isEmpty())
        return;
    m_message.clear();
    // The chosen file's folder up to and including its last separator.
    const QString file = chosen.value();
    // Either separator may come last. In "C:/a\b.mdb" they stand at 2 and 4, so left(5) keeps
    // "C:/a\". With no separator both searches give -1 and the folder becomes empty.
    const qsizetype last = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    SetFolder(index, file.left(last + 1));
}

bool FoldersDialog::Ok()
{
    // An empty box stays empty here, since withSeparator would turn it into "/", the root folder.
    for (QString& folder : m_folders)
        if (!folder.isEmpty())
            folder = withSeparator(folder);
    // This check comes before anything is assigned or written, so a refusal leaves the paths and
    // the settings file as they were.
    if (!core::CheckDatabaseFilesExist(m_app, m_folders[0], m_folders[1], m_folders[2])) {
        m_message = m_app.setup.MissingDatabaseMessage;
        return false;
    }

    core::Paths& p = m_app.paths;
    // These point into m_app.paths itself, so the loops below change the program's paths directly.
    QString* dirs[] = {&p.SurveyDbDir, &p.AdminDbDir, &p.KeyTablesDir};
    QList<std::pair<QString, QString>> keys;
    for (size_t i = 0; i < m_folders.size(); ++i) {
        const QString folder = onDisk(m_folders[i]);
        keys.append({QLatin1String(kFolderKeys[i]), folder});
        *dirs[i] = folder;
    }
    // Folders that cannot be kept in the settings are shown (once): they
    // serve this run, and the dialog comes again at the next start.
    (void)core::WriteIniKeys(m_app, QStringLiteral("KVQPC"), keys);

    if (const platform::Status loaded = core::LoadSettings(m_app); !loaded.ok())
        m_app.ui.show({u"Fehler beim Lesen der Datei " + p.MainIniPath + u", Fehler = " + loaded.error().description,
                       {}, platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
    // The settings have just been read again, so the final separators are ensured once more.
    for (QString* dir : dirs)
        *dir = withSeparator(*dir);
    m_message.clear();

    // Only a dialog opened from the menu reconnects here, and in this order: the file names are
    // set before the tables are relinked and the databases opened, and the files are locked last.
    // Otherwise Ok ends with the folders stored.
    if (m_app.setup.DirectoryDialogFromMenu == 1) {
        core::SetDatabaseFileNames(m_app);
        core::RelinkTables(m_app);
        core::OpenDatabasesWithRepair(m_app);
        core::SetNullBehaviourProperty(m_app);
        core::LockDatabaseFiles(m_app);
    }
    return true;
}

void FoldersDialog::Cancel()
{
    m_app.UserCancelled = true;
}

void FoldersDialog::Unload()
{
    m_app.setup.MissingDatabaseMessage.clear();
}

}  // namespace school
