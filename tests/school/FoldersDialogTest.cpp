/*
 * Exercises the dialog in which the three database folders are entered, both on its own and as the
 * callback that core::LocateProgramPaths runs when a database file is missing. Every test gets its
 * own installation, so it can move or delete database files without touching another test. A
 * dialog is built, loaded, changed through SetFolder or Browse and then ended with Ok or Cancel;
 * Unload additionally clears the stored message. The outcome is read back from the Pfad entries of
 * the INI file, from app.paths and from the messages of the test interface.
 */
#include "school/FoldersDialog.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/setup/ProgramPaths.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::text::CrLf;
using school::FoldersDialog;
using testing_support::TestApp;

namespace {

// Goes to the file itself, so a test sees what was really stored and not what the dialog still
// holds in memory.
QString ini(const QString& path, const char* key)
{
    return platform::ini::readPrivateProfile(path, QStringLiteral("KVQPC"), QLatin1String(key));
}

class FoldersDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::installLocally(t, t.path(QStringLiteral("prog")));
        // Both folders end in a separator: the dialog is expected to report them in that form, and
        // the tests append file names directly.
        work = t.path(QStringLiteral("prog/KVQPC32/KVQ/"));
        keyTables = t.path(QStringLiteral("prog/KVQPC32/KEYTABS/"));
        // Counts the calls instead of ending the process, which would take the whole test run with
        // it.
        t.app.endProcess = [this](int) { ++exits; };
    }
    QString iniFile() const { return t.app.paths.MainIniPath; }

    TestApp t;
    QString work;
    QString keyTables;
    int exits = 0;
};

TEST_F(FoldersDialogTest, ShowsTheFoldersWithASeparatorAndTheMissingFiles)
{
    // Pfad2 is stored without its final separator, so ".../KVQ" has to come back from Load as
    // ".../KVQ/".
    ASSERT_TRUE(platform::ini::writePrivateProfile(iniFile(), QStringLiteral("KVQPC"), QStringLiteral("Pfad2"),
                                                   t.path(QStringLiteral("prog/KVQPC32/KVQ")))
                    .ok());
    t.app.setup.MissingDatabaseMessage = QStringLiteral("Datenbank x nicht vorhanden.");
    FoldersDialog dialog(t.app);
    dialog.Load();
    // Folder n belongs to entry Pfad n+1: 0 is the survey database, 1 the administration database,
    // 2 the key tables.
    EXPECT_EQ(dialog.Folder(0), work);
    EXPECT_EQ(dialog.Folder(1), work);
    EXPECT_EQ(dialog.Folder(2), keyTables);
    EXPECT_EQ(t.app.paths.AdminDbDir, work);
    EXPECT_EQ(dialog.Message(), QStringLiteral("Datenbank x nicht vorhanden."));
    EXPECT_TRUE(dialog.BrowseVisible());
    // The mode changes after Load, so visibility must be worked out at each call and not
    // remembered.
    t.app.TerminalServerMode = true;
    EXPECT_FALSE(dialog.BrowseVisible());

    dialog.Unload();
    EXPECT_TRUE(t.app.setup.MissingDatabaseMessage.isEmpty());
}

TEST_F(FoldersDialogTest, OkWithAWrongFolderWritesNothingAndAfterCorrectingWritesAllThree)
{
    // The raw bytes are compared later, so even a partial write of one entry would show.
    const QByteArray before = t.readFile(iniFile());
    FoldersDialog dialog(t.app);
    dialog.Load();
    // This folder exists but holds no KVQVW.MDB: the check looks for the file, not just for the
    // directory.
    const QString wrong = t.path(QStringLiteral("prog/KVQPC32/KEYTABS"));
    dialog.SetFolder(1, wrong);
    EXPECT_FALSE(dialog.Ok());
    EXPECT_EQ(dialog.Folder(1), wrong + u'/');
    EXPECT_EQ(dialog.Message(),
              u"Datenbank " + wrong + u"/KVQVW.MDB nicht vorhanden. Bitte überprüfen Sie den Pfad." + CrLf);
    EXPECT_EQ(t.readFile(iniFile()), before);

    // Typed in another case and without the final separator.
    const QString typed = t.path(QStringLiteral("prog/kvqpc32/kvq"));
    dialog.SetFolder(1, typed);
    EXPECT_TRUE(dialog.Ok());
    EXPECT_TRUE(dialog.Message().isEmpty());
    // Ok stores all three entries, including the two folders that were not touched.
    EXPECT_EQ(ini(iniFile(), "Pfad1"), work);
    EXPECT_EQ(ini(iniFile(), "Pfad2"), work);  // as the folder is spelt on disk
    EXPECT_EQ(ini(iniFile(), "Pfad3"), keyTables);
    EXPECT_EQ(t.app.paths.AdminDbDir, work);
    // Opened at start-up: the folders are stored, the program not reconnected.
    EXPECT_FALSE(t.app.db.DatabasesOpen);
}

TEST_F(FoldersDialogTest, SchulverTakesNoPartInTheCheck)
{
    QFile::remove(keyTables + u"SCHULVER.MDB");
    FoldersDialog dialog(t.app);
    dialog.Load();
    EXPECT_TRUE(dialog.Ok());
}

TEST_F(FoldersDialogTest, OpenedFromTheMenuOkReconnectsAtOnce)
{
    // The data move to another folder.
    testing_support::installLocally(t, t.path(QStringLiteral("moved")));
    // These two point back to the first installation, so only the data lie under "moved" while the
    // INI file stays where it was.
    t.app.paths.MainIniPath = work + u"KVQPC32.INI";
    t.app.paths.DefaultDataDir = work;
    const QString movedWork = t.path(QStringLiteral("moved/KVQPC32/KVQ/"));
    const QString movedKeys = t.path(QStringLiteral("moved/KVQPC32/KEYTABS/"));
    {
        // The row marks the moved survey file; reading it back through AdminDb proves that the
        // links were redirected. The inner scope releases this connection before the dialog opens
        // the same file.
        auto survey = platform::db::Database::open(movedWork + u"KVQPC.MDB").value();
        ASSERT_TRUE(survey->execute(QStringLiteral("INSERT INTO Satz01 (zSNR) VALUES ('100001')")).ok());
    }

    // With 1 set here, Ok also opens the databases; with the value left alone, as in the earlier
    // test, DatabasesOpen stays false.
    t.app.setup.DirectoryDialogFromMenu = 1;
    FoldersDialog dialog(t.app);
    dialog.Load();
    dialog.SetFolder(0, movedWork);
    dialog.SetFolder(1, movedWork);
    dialog.SetFolder(2, movedKeys);
    ASSERT_TRUE(dialog.Ok());
    EXPECT_EQ(t.app.paths.SurveyDbPath, movedWork + u"KVQPC.MDB");
    EXPECT_EQ(t.app.paths.SchoolDirectoryDbPath, movedKeys + u"SCHULVER.MDB");
    ASSERT_TRUE(t.app.db.DatabasesOpen);
    EXPECT_EQ(t.app.db.SurveyDb->path(), movedWork + u"KVQPC.MDB");
    // The administration database's links read the new files.
    EXPECT_EQ(t.app.db.AdminDb->countRows(QStringLiteral("SELECT * FROM Satz01")).valueOr(-1), 1);
    EXPECT_EQ(t.app.db.SurveyDb->property(QStringLiteral("V1xNullBehavior")).value_or(QVariant()).toBool(), true);
    core::CloseDatabases(t.app);
}

TEST_F(FoldersDialogTest, CancelSetsTheCancelFlagAndWritesNothing)
{
    const QByteArray before = t.readFile(iniFile());
    FoldersDialog dialog(t.app);
    dialog.Load();
    // The folder does not exist, which must not matter, because Cancel drops the entries
    // unchecked.
    dialog.SetFolder(0, t.path(QStringLiteral("nowhere")));
    dialog.Cancel();
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_EQ(t.readFile(iniFile()), before);
}

TEST_F(FoldersDialogTest, BrowsingTakesTheFolderOfTheChosenDatabase)
{
    FoldersDialog dialog(t.app);
    // The message is set after construction and before Load, since Load is the step that picks it
    // up.
    t.app.setup.MissingDatabaseMessage = QStringLiteral("Datenbank fehlt");
    dialog.Load();
    // Only the folder part is kept: "elsewhere/KVQTABS.MDB" becomes "elsewhere/". Choosing a file
    // also clears the old message.
    t.ui.queueFile(t.path(QStringLiteral("elsewhere/KVQTABS.MDB")));
    dialog.Browse(2);
    EXPECT_EQ(dialog.Folder(2), t.path(QStringLiteral("elsewhere/")));
    EXPECT_TRUE(dialog.Message().isEmpty());
    ASSERT_EQ(t.ui.fileDialogs.size(), 1);
    const auto& request = t.ui.fileDialogs.last();
    EXPECT_EQ(request.title, QStringLiteral("Microsoft Access-Datenbank auswählen"));
    EXPECT_EQ(request.filter, QStringLiteral("Microsoft Access (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*"));
    // The file dialog starts in the working folder although the entry being changed is the key
    // table folder.
    EXPECT_EQ(request.initDir, work);
    EXPECT_EQ(request.mode, platform::ui::FileDialogMode::Open);
    EXPECT_EQ(t.app.import.FileKindCode, 32);

    // A cancelled file dialog must leave the entry as it was.
    t.ui.queueCancel();
    dialog.Browse(0);
    EXPECT_EQ(dialog.Folder(0), work);
}

// The directory set-up shows the dialog until the database files are found.
TEST_F(FoldersDialogTest, TheSetUpAsksForFoldersUntilTheDatabasesAreFound)
{
    // The file moves one level up, into the folder that the callback later enters as the correct
    // one.
    QDir(work).rename(QStringLiteral("KVQVW.MDB"), QStringLiteral("../KVQVW.MDB"));
    const QString parent = t.path(QStringLiteral("prog/KVQPC32/"));
    QStringList shownMessages;
    int shown = 0;
    // The callback captures local variables by reference, which is sound because it runs only
    // inside LocateProgramPaths below.
    t.app.setup.ShowFoldersDialog = [&] {
        ++shown;
        FoldersDialog dialog(t.app);
        dialog.Load();
        shownMessages.append(dialog.Message());
        EXPECT_EQ(t.app.setup.DirectoryDialogFromMenu, 0);
        dialog.SetFolder(1, t.path(QStringLiteral("nowhere")));
        EXPECT_FALSE(dialog.Ok());  // still missing: the dialog stays open
        dialog.SetFolder(1, parent);
        EXPECT_TRUE(dialog.Ok());
        dialog.Unload();
    };
    ASSERT_TRUE(core::LocateProgramPaths(t.app));
    // One call is enough: the failed Ok is put right within the same dialog, and the next look
    // finds the files.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownMessages, QStringList{u"Datenbank " + work + u"KVQVW.MDB nicht vorhanden. Bitte überprüfen Sie den Pfad."
                                         + CrLf});
    EXPECT_EQ(t.app.paths.AdminDbDir, parent);
    EXPECT_EQ(ini(iniFile(), "Pfad2"), parent);
    EXPECT_TRUE(t.app.setup.MissingDatabaseMessage.isEmpty());
    EXPECT_EQ(exits, 0);
}

TEST_F(FoldersDialogTest, CancellingTheDialogAtStartUpEndsTheProgram)
{
    // A missing survey database is enough to bring up the dialog.
    QFile::remove(work + u"KVQPC.MDB");
    int shown = 0;
    t.app.setup.ShowFoldersDialog = [&] {
        ++shown;
        FoldersDialog dialog(t.app);
        dialog.Load();
        dialog.Cancel();
    };
    EXPECT_FALSE(core::LocateProgramPaths(t.app));
    EXPECT_EQ(shown, 1);
    // Cancelling must end the loop at once: one dialog, one call of endProcess and a false result.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Programm wird beendet"));
}

}  // namespace
