/*
 * Runs the commands of the options and help menus against a faked installation and checks what
 * they leave behind: menu ticks, options, settings file, messages, opened windows and documents,
 * started programs. The shared fixture supplies the installation, menu, windows, evaluation and
 * context that the tests use by name. Answers to questions are queued before a command runs, and
 * message lists grow through a whole test, so counts include the steps before. Many commands are
 * also tried while an evaluation is running, when they must do nothing but say so.
 */
#include "ShellFixture.h"

#include "core/CompanionPrograms.h"
#include "core/setup/FolderAccess.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "shell/ExtrasOptions.h"
#include "shell/HelpMenu.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ui::Answer;
using shell_testing::ShellFixture;

namespace {

class OptionsHelpTest : public ::testing::Test, public ShellFixture {
protected:
    // One working folder, as on a single PC.
    void SetUp() override { t.app.paths.LocalWorkDir = t.app.paths.WorkDir; }

    // Looks into the settings file itself, so a switch counts as saved only when it has reached
    // the disk.
    QString ini(const QString& key)
    {
        return platform::ini::readPrivateProfile(t.app.paths.MainIniPath, u"KVQPC"_s, key, u"<missing>"_s);
    }

    // A file (made when missing, else kept as it is) with its modification time.
    QString fileDated(const QString& relative, const QDate& day)
    {
        const QString path = QFile::exists(t.path(relative)) ? t.path(relative) : t.writeFile(relative, "file");
        // ReadWrite keeps the contents, which matters for a file that exists already, such as a
        // database; WriteOnly alone would empty it. The time can only be set while the file is
        // open.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime));
        return path;
    }

    // Takes commands whose only argument is the context. It expects exactly one new message and
    // ends the evaluation again, so the test can go on; later message counts must include this
    // one.
    void refuseWithEvaluationRunning(void (*command)(shell::ShellContext&))
    {
        evaluation.running = true;
        const int before = static_cast<int>(t.ui.messages.size());
        command(ctx);
        ASSERT_EQ(t.ui.messages.size(), before + 1);
        EXPECT_EQ(t.ui.lastMessage().title, u"Wiltrava Auswertung läuft!"_s);
        evaluation.running = false;
    }
};

TEST_F(OptionsHelpTest, TheSwitchesAreWrittenAtOnce)
{
    // The last field is a pointer to a member of the options, so that one loop can check the right
    // flag for each command.
    struct Case {
        void (*toggle)(shell::ShellContext&);
        const char16_t* item;
        const char16_t* key;
        bool core::Options::*option;
    };
    const Case cases[] = {
        {shell::ToggleRedWeaknessColours, u"mnuOptFarbe", u"AutoFarbe", &core::Options::RedWeaknessColours},
        {shell::ToggleAutoSaveOption, u"mnuOptDatenSichern", u"AutoSave", &core::Options::AutoSaveOption},
    };
    for (const Case& c : cases) {
        const QString item = QString::fromUtf16(c.item);
        const QString key = QString::fromUtf16(c.key);
        // One toggle must change three places alike: the tick, the option in memory and the
        // settings file, where on is "-1" and off is "0".
        c.toggle(ctx);
        EXPECT_TRUE(menu.IsChecked(item));
        EXPECT_TRUE(t.app.options.*c.option);
        EXPECT_EQ(ini(key), u"-1"_s);
        c.toggle(ctx);
        EXPECT_FALSE(menu.IsChecked(item));
        EXPECT_FALSE(t.app.options.*c.option);
        EXPECT_EQ(ini(key), u"0"_s);

        // The switch is off at this point. A refused command must leave it so; if it toggled
        // before refusing, the tick would be on and the file would hold "-1".
        refuseWithEvaluationRunning(c.toggle);
        EXPECT_FALSE(menu.IsChecked(item));
        EXPECT_EQ(ini(key), u"0"_s);
    }

    // A settings file that cannot be written is shown once; the option
    // keeps its new state for the rest of the run.
    t.app.paths.MainIniPath = t.path(u"fehlt/nicht/da/KVQPC32.INI"_s);
    // With a plain file named like the first folder of the path, the settings file can be neither
    // opened nor created.
    QFile::remove(t.path(u"fehlt"_s));
    t.writeFile(u"fehlt"_s, "a file, no folder");
    const int before = static_cast<int>(t.ui.messages.size());
    shell::ToggleRedWeaknessColours(ctx);
    EXPECT_TRUE(t.app.options.RedWeaknessColours);
    EXPECT_TRUE(menu.IsChecked(u"mnuOptFarbe"_s));
    ASSERT_EQ(t.ui.messages.size(), before + 1);
    EXPECT_TRUE(t.ui.messages.last().text.startsWith(u"Fehler beim Schreiben in die Datei " + t.app.paths.MainIniPath))
        << t.ui.messages.last().text.toStdString();
}

TEST_F(OptionsHelpTest, TheFoldersDialogOpensFromTheMenu)
{
    // The flag is read while the dialog is open, as that is when the dialog needs it. The start
    // value -1 would remain if no dialog appeared, 0 would mean a dialog without the flag.
    int shownFromMenu = -1;
    windows.onModal = [&](const QString&) { shownFromMenu = t.app.setup.DirectoryDialogFromMenu; };
    shell::FoldersCommand(ctx);
    EXPECT_EQ(windows.modal, QStringList{u"frmVerz"_s});
    EXPECT_EQ(shownFromMenu, 1);
    refuseWithEvaluationRunning(shell::FoldersCommand);
    // Still the one window from before, so the refused command did not open a second.
    EXPECT_EQ(windows.modal.size(), 1);
}

TEST_F(OptionsHelpTest, TheKeyItemsNameTheirMode)
{
    QStringList modes;
    ctx.services.KeyManagement = [&](const QString& mode) { modes << mode; };
    shell::KeyManagementCommand(ctx, u"keygen"_s);
    shell::KeyManagementCommand(ctx, u"entschlüsseln_pdf"_s);
    // This command needs a mode, so the common helper cannot call it and the flag is set by hand.
    // The mode "info" must not reach the service.
    evaluation.running = true;
    shell::KeyManagementCommand(ctx, u"info"_s);
    EXPECT_EQ(modes, (QStringList{u"keygen"_s, u"entschlüsseln_pdf"_s}));
}

TEST_F(OptionsHelpTest, TheHelpFileOpensWithTheDesktopsViewer)
{
    const QString help = t.app.paths.ProgramDir + u"KVQPC10.chm";
    // Missing: said so.
    shell::ShowHelpContents(ctx);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die Hilfedatei " + help + u" ist nicht vorhanden.");
    EXPECT_TRUE(t.openedDocuments.isEmpty());

    t.writeFile(u"KVQPC10.chm"_s, "help");
    shell::ShowHelpContents(ctx);
    shell::SearchHelp(ctx);
    // Contents and search open the same file.
    EXPECT_EQ(t.openedDocuments, (QStringList{help, help}));
    EXPECT_EQ(t.ui.messages.size(), 1);

    // No viewer on this desktop: said so.
    t.documentViewerAvailable = false;
    shell::SearchHelp(ctx);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die Hilfedatei " + help
                                           + u" kann nicht angezeigt werden.\r\nAuf diesem Rechner ist kein Programm "
                                             u"zum Anzeigen von Hilfedateien eingerichtet.");

    refuseWithEvaluationRunning(shell::ShowHelpContents);
    refuseWithEvaluationRunning(shell::SearchHelp);
    // Two documents from before and the attempt without a viewer, which is recorded as well, make
    // three. The two refused commands add none.
    EXPECT_EQ(t.openedDocuments.size(), 3);

    // Vocational colleges have their own help; a terminal server keeps it in
    // the temporary folder; the start-up's choice comes first.
    shell_testing::SetSchoolForm(t.app.school, u"BK"_s);
    // The form "BK" only changes the file name, by a B before the ending; the folder changes with
    // the terminal server mode below.
    EXPECT_EQ(shell::HelpFilePathOf(t.app), t.app.paths.ProgramDir + u"KVQPC10B.chm");
    t.app.TerminalServerMode = true;
    const QString own = core::UserFolderIn(t.app.paths.TempDir);
    EXPECT_EQ(shell::HelpFilePathOf(t.app), own + u"KVQPC10B.chm");
    // A help file in that folder is opened only while no one else may write
    // there.
    ASSERT_TRUE(core::EnsurePrivateFolder(own));
    ASSERT_TRUE(QDir().mkpath(own));
    QFile file(own + u"KVQPC10B.chm");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    t.documentViewerAvailable = true;
    t.openedDocuments.clear();
    shell::ShowHelpContents(ctx);
    EXPECT_EQ(t.openedDocuments, QStringList{own + u"KVQPC10B.chm"});
    // Adds write access for everyone else to the folder. The help file is still there, but it must
    // now be treated as missing: nothing more is opened, and the message is the one for an absent
    // file.
    ASSERT_TRUE(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::WriteOther | QFileDevice::ExeOther));
    shell::ShowHelpContents(ctx);
    EXPECT_EQ(t.openedDocuments.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die Hilfedatei " + own + u"KVQPC10B.chm ist nicht vorhanden.");
    (void)QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    t.app.startup.HelpFilePath = u"/opt/hilfe.chm"_s;
    // Terminal server mode and the school form "BK" are still set, so this shows that the path
    // from the start-up outranks both.
    EXPECT_EQ(shell::HelpFilePathOf(t.app), u"/opt/hilfe.chm"_s);
}

TEST_F(OptionsHelpTest, TheEntryHelpOpensThePageTheUserChose)
{
    setSchool(u"SG"_s);
    evaluation.running = true;  // not refused
    t.ui.queueAnswer(Answer::Yes);
    shell::OpenEntryHelp(ctx);
    t.ui.queueAnswer(Answer::No);
    shell::OpenEntryHelp(ctx);
    t.ui.queueAnswer(Answer::Cancel);
    shell::OpenEntryHelp(ctx);
    const QString server = t.app.settings.EntryHelpServer;
    // Yes leads to D90 and No to D89; Cancel asks the third question but opens nothing. The
    // captions checked below replace the words on the Yes and No buttons, in that order.
    EXPECT_EQ(t.openedDocuments,
              (QStringList{server + u"/schulen/download.htm#D90", server + u"/schulen/download.htm#D89"}));
    ASSERT_EQ(t.ui.messages.size(), 3);
    const platform::ui::Message& m = t.ui.messages.first();
    EXPECT_EQ(m.text, u"Möchten Sie zu den Eintragungshilfen\r\n oder zu den Schlüsseltabellen?"_s);
    EXPECT_EQ(m.title, u"Hilfen zu KVQPC"_s);
    EXPECT_EQ(m.buttons, platform::ui::Buttons::YesNoCancel);
    EXPECT_EQ(m.customCaptions, (QStringList{u"Eintrag.-hilfen"_s, u"Schlüsseltab."_s}));
}

TEST_F(OptionsHelpTest, AnOldUpdaterIsQuestionedFirst)
{
    // The updater lies in "update" beside the working folder.
    const QString folder = QDir(t.app.paths.WorkDir + u"../update"_s).absolutePath() + u'/';
    const QString updater = fileDated(u"KVQPC32/update/aktualisierung"_s, QDate(2018, 6, 1));

    t.ui.queueAnswer(Answer::No);
    shell::RunProgramUpdate(ctx);
    ASSERT_EQ(t.ui.messages.size(), 1);
    const platform::ui::Message& m = t.ui.messages.first();
    EXPECT_TRUE(m.text.startsWith(u"Ihr Aktualisierungsprogramm ist veraltet! Bitte laden Sie sich die Datei "
                                  u"'Aktualisierung.exe' im Internet unter \r\n\r\n"));
    EXPECT_TRUE(m.text.contains(u"schulen/download.htm#D91\r\n\r\nherunter und kopieren Sie die Datei nach\r\n\r\n"
                                + folder.chopped(1) + u"\r\n\r\n"));
    EXPECT_TRUE(m.text.endsWith(u"Möchten Sie das Update jetzt trotzdem ausführen ?"));
    EXPECT_EQ(m.title, u"KVQPC-Update"_s);
    EXPECT_EQ(m.icon, platform::ui::Icon::Warning);
    // No to the first question ends the command: the second one, about closing the program, is not
    // asked.
    EXPECT_TRUE(t.startedPrograms.isEmpty());

    // Yes to both questions: the updater starts and the program ends.
    int endedWith = -1;
    // Replaces the real end of the process, so the test survives and can see the exit code. -1
    // would mean that the program was never ended.
    t.app.endProcess = [&](int code) { endedWith = code; };
    t.writeFile(u"KVQPC32/update/kvqupd.zip"_s, "archive");
    t.ui.queueAnswer(Answer::Yes);
    t.ui.queueAnswer(Answer::Yes);
    shell::RunProgramUpdate(ctx);
    ASSERT_EQ(t.ui.messages.size(), 3);
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Um das Update auszuführen, muss KVQPC beendet werden.\r\n\r\nWollen Sie das Update jetzt ausführen ?"_s);
    ASSERT_EQ(t.startedPrograms.size(), 1);
    // Both paths are resolved first, since the same file may be written with ".." or through a
    // link.
    EXPECT_EQ(QFileInfo(t.startedPrograms.first().program).canonicalFilePath(), QFileInfo(updater).canonicalFilePath());
    // Day, version and a closing dot form one single argument, with nothing between day and
    // version.
    EXPECT_EQ(t.startedPrograms.first().arguments, QStringList{u"02.05.2023"_s + core::ProgramVersionText(t.app.version) + u'.'});
    EXPECT_EQ(endedWith, 0);

    refuseWithEvaluationRunning(shell::RunProgramUpdate);
}

TEST_F(OptionsHelpTest, AnUpdateNeedsTheUpdaterAndItsArchive)
{
    int ended = 0;
    t.app.endProcess = [&](int) { ++ended; };
    // No updater: no questions, the update says so.
    shell::RunProgramUpdate(ctx);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Das Updateprogramm ist nicht vorhanden.\r\n"));
    EXPECT_EQ(t.ui.lastMessage().title, u"Updateprogramm nicht vorhanden"_s);

    // A current updater without its archive: one question, then the missing archive.
    fileDated(u"KVQPC32/update/aktualisierung"_s, QDate(2023, 4, 1));
    t.ui.queueAnswer(Answer::Yes);
    shell::RunProgramUpdate(ctx);
    // One message from the first run, then the question and the missing archive. The question
    // about an old updater is absent, as a file from April 2023 is recent enough, unlike the one
    // from June 2018 in the test before.
    ASSERT_EQ(t.ui.messages.size(), 3);
    EXPECT_TRUE(t.ui.messages.at(1).text.startsWith(u"Um das Update auszuführen"));
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Die Update-Datei "));
    EXPECT_TRUE(t.ui.lastMessage().text.endsWith(u"kvqupd.zip\r\nist nicht vorhanden.\r\n"));
    EXPECT_EQ(t.ui.lastMessage().title, u"Datei nicht vorhanden"_s);
    EXPECT_TRUE(t.startedPrograms.isEmpty());
    EXPECT_EQ(ended, 0);

    // No to the question: nothing.
    t.ui.queueAnswer(Answer::No);
    shell::RunProgramUpdate(ctx);
    // Only the question is added: the archive is looked for after Yes, not before.
    EXPECT_EQ(t.ui.messages.size(), 4);
}

TEST_F(OptionsHelpTest, TheInfoWindowNamesVersionAndDates)
{
    // The date of the key tables is the modification time of their file, so the file is dated
    // here. The comparison makes sure that it is the very file the application uses.
    ASSERT_EQ(fileDated(u"KVQPC32/KEYTABS/KVQTABS.MDB"_s, QDate(2023, 3, 14)), t.app.paths.KeyTablesDbPath);
    using namespace platform::db;
    // The table is created without a row at first. The label for the school directory then ends
    // after its text, with no date and no error message.
    ASSERT_TRUE(t.app.db.SchoolDirectoryDb
                    ->createTable(TableDef{u"Version_2018"_s, {FieldDef{u"Version_Schulver"_s, FieldType::Date}}, {}})
                    .ok());
    QStringList labels = shell::InfoLabelTexts(t.app, /*testBuild=*/true);
    EXPECT_EQ(labels, (QStringList{u"Ferlunko per PC"_s, u"KVQPC Testversion"_s,
                                   u"Version "_s + core::ProgramVersionText(t.app.version), u"Stand 02.05.2023"_s,
                                   u"Schuljahr 2023/2024"_s, u"Stand der Schlüsseltabellen 14.03.2023"_s,
                                   u"Stand der Schuldatei "_s}));

    // Date literals between # signs put the month first: #4/1/2023# is the first of April, shown
    // as 01.04.2023.
    ASSERT_TRUE(t.app.db.SchoolDirectoryDb
                    ->execute(u"INSERT INTO Version_2018 (Version_Schulver) VALUES (#4/1/2023#)"_s)
                    .ok());
    labels = shell::InfoLabelTexts(t.app, /*testBuild=*/false);
    EXPECT_EQ(labels.at(1), u"KVQPC"_s);
    EXPECT_EQ(labels.at(6), u"Stand der Schuldatei 01.04.2023"_s);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    shell::ShowInfo(ctx);
    EXPECT_EQ(windows.modal, QStringList{u"frmInfo"_s});
    refuseWithEvaluationRunning(shell::ShowInfo);
    shell::ShowSchoolDirectory(ctx);
    // The school directory is recorded among the shown windows, not the modal ones like the info
    // window.
    EXPECT_EQ(windows.shown.last(), u"frmSchulVerz"_s);
}

}  // namespace
