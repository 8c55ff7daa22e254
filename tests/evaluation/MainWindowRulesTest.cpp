/*
 * Checks the decisions behind the main window and the folders dialog without opening either. The
 * rules are called as plain functions on an Evaluation, and results come back as a state struct, a
 * return value or changes to the Evaluation and its app. The window tests cover captions, the
 * menu, report choice and loading. The dialog tests follow a state from LoadFoldersDialog through
 * edits to AcceptFolders, then compare the settings file and the paths in memory with what they
 * were.
 */
#include "evaluation/Evaluation.h"
#include "evaluation/FoldersDialog.h"
#include "evaluation/MainWindowRules.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(EvaluationMainWindowTest, TheCaptionNamesTheSchoolForm)
{
    struct Case {
        const char* form;
        const char* number;
        const char* text;
    };
    // Form codes are two characters wide, padded with a blank. Some school numbers override the
    // form: "GY" gives "Gymnasium" for 123456 but "Morvania" for 164264, and "S " changes its area
    // for 162917 and 184305. An unknown or blank form gives an empty text.
    const Case cases[] = {
        {"G ", "100001", "Grundschule"},
        {"GY", "123456", "Gymnasium"},
        {"S ", "100004", "Förderschule im Bereich G/H"},
        {"SB", "100004", "Förderschule im Bereich Berufskolleg"},
        {"V ", "100004", "nicht umorganisierte Volkschule"},
        {"XY", "100001", ""},
        {"  ", "100001", ""},
        {"GY", "164264", "Morvania"},
        {"S ", "162917", "Förderschule im Bereich Realschule"},
        {"S ", "184305", "Förderschule im Bereich Gymnasium"},
    };
    // The expected texts hold umlauts and need fromUtf8; the codes are plain ASCII, for which
    // Latin-1 is enough.
    for (const Case& c : cases)
        EXPECT_EQ(evaluation::SchoolFormText(QLatin1String(c.form), QLatin1String(c.number)), QString::fromUtf8(c.text))
            << c.form << c.number;
    // Just the code "1 " switches the caption to minutes here; a blank code falls back to hours.
    // The ampersand marks the access key.
    EXPECT_EQ(evaluation::HoursMenuCaption(QStringLiteral("1 ")), u"&Lehrerminuten");
    EXPECT_EQ(evaluation::HoursMenuCaption(QStringLiteral("45")), u"&Lehrerstunden");
    EXPECT_EQ(evaluation::HoursMenuCaption(QStringLiteral("  ")), u"&Lehrerstunden");
}

TEST(EvaluationMainWindowTest, EachReportItemSetsItsStemAndVariant)
{
    testing_support::TestApp t;
    evaluation::Evaluation ev(t.app);
    struct Case {
        const char* item;
        const char* stem;
        const char* window;
        bool byReason;
    };
    // The order of the rows matters, because they share one Evaluation. mnuLehrer2_2 sets the
    // flag, mnuZuviel leaves it set, and mnuLehrer2_1 clears it again. Both mnuLehrer2 items open
    // the same window, so the stem and the flag are what tell them apart.
    const Case cases[] = {
        {"mnuLehrer1_1", "Lehrergesamt_2023", "frmLehrerGesamt", false},
        {"mnuLehrer1_2", "LehrerstdjeFach_2023", "frmStdjeFachuJahrg", false},
        {"mnuLehrer2_2", "LehrerErmGrund_2023", "frmLehrerErm", true},
        {"mnuZuviel", "Mehrleistung_2023", "frmLehrerZuv", true},  // keeps the flag
        {"mnuLehrer2_1", "LehrerErm_2023", "frmLehrerErm", false},
        {"mnuZuwenig", "Minderleistung_2023", "frmLehrerZuwenig", false},
    };
    for (const Case& c : cases) {
        const evaluation::ReportItem* item = evaluation::FindReportItem(QLatin1String(c.item));
        // Fatal, because the pointer is dereferenced next.
        ASSERT_NE(item, nullptr) << c.item;
        // Returns the window's name and, as a side effect, sets the stem and the flag that are
        // checked below.
        EXPECT_EQ(evaluation::ChooseReport(ev, *item), QLatin1String(c.window));
        EXPECT_EQ(ev.ReportFileStem, QLatin1String(c.stem));
        EXPECT_EQ(ev.ReductionsByReason, c.byReason) << c.item;
    }
    EXPECT_EQ(evaluation::FindReportItem(QStringLiteral("mnuBlatt")), nullptr);  // the sheet prints itself
}

TEST(EvaluationMainWindowTest, TheMenuTreeHasTheItemsOfTheMainWindow)
{
    platform::ui::MenuModel menu(evaluation::EvaluationMenuTree());
    // The whole list is compared, so an added, missing or reordered top menu fails here.
    EXPECT_EQ(menu.topLevelMenus(), QStringList({QStringLiteral("mnuDatei1"),
                                                 QStringLiteral("mnuAuswertungen"), QStringLiteral("mnuOptionen")}));
    EXPECT_EQ(menu.Caption(QStringLiteral("mnuEnde")), u"Zurück zu KVQPC");
    EXPECT_EQ(menu.shortcut(QStringLiteral("mnuEnde")), u"Ctrl+Z");
    EXPECT_EQ(menu.shortcut(QStringLiteral("mnuSchuldaten")), u"Ctrl+S");
    EXPECT_EQ(menu.shortcut(QStringLiteral("mnuOptionen1")), u"Ctrl+V");
    EXPECT_EQ(menu.parentOf(QStringLiteral("mnuLehrer2_2")), u"mnuLehrer2");
    EXPECT_EQ(menu.Caption(QStringLiteral("mnuLehrer2")), u"nichtunterrichtliche Tätigkeiten");
}

class MainWindowLoadTest : public ::testing::Test {
protected:
    MainWindowLoadTest()
    {
        // Time model '1' is the one that leads to the minutes caption; B01RS is left unset for the
        // load to fill.
        s.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ, B01MODEL) VALUES ('100001', 'G', '1')"));
    }
    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
};

TEST_F(MainWindowLoadTest, TheLoadReadsTheSchoolAndBuildsTheCaption)
{
    const auto state = evaluation::LoadMainWindow(ev);
    EXPECT_EQ(state.caption, u"Wiltrava Auswertungen  vom 17.02.2023 - Schule 100001 - Grundschule");
    EXPECT_EQ(state.hoursMenuCaption, u"&Lehrerminuten");
    // Satz61 has no row for this school yet, and the menu is enabled by counting them.
    EXPECT_FALSE(state.teacherMenuEnabled);  // no teachers
    EXPECT_EQ(ev.TimeModelCode, u"1 ");
    EXPECT_EQ(ev.StoredSchoolNumber, u"100001");
    EXPECT_EQ(s.app.school.SchoolForm, u"G ");
    EXPECT_EQ(ev.SchoolFormCode, u"G ");  // the record was refreshed
    // Read from the database itself, so it shows that the refresh was stored and not just held in
    // memory.
    EXPECT_EQ(s.surveyValue(QStringLiteral("SELECT B01RS FROM Satz01 WHERE zSNR = '100001'")).toString(), u"051110");

    s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR) VALUES ('100001')"));
    // A second load counts again, so one new teacher row is enough to enable the menu.
    EXPECT_TRUE(evaluation::LoadMainWindow(ev).teacherMenuEnabled);

    // A count that fails leaves the teacher reports enabled.
    ASSERT_TRUE(s.app.db.SurveyDb->dropTable(QStringLiteral("Satz61")).ok());
    // Cleared so that the first message below belongs to the failing count.
    s.ui.messages.clear();
    EXPECT_TRUE(evaluation::LoadMainWindow(ev).teacherMenuEnabled);
    ASSERT_FALSE(s.ui.messages.isEmpty());
    EXPECT_TRUE(s.ui.messages[0].text.startsWith(u"Fehler bei DCount: "));
}

// A completion of the school's record that cannot be written is shown once,
// and the window still opens with the record as it is.
TEST_F(MainWindowLoadTest, ARecordThatCannotBeCompletedIsShownOnce)
{
    // Only updates of Satz01 are made to fail. Reading still works, which is why the full caption
    // can be expected below.
    testing_support::FailWritesTo(s.app.paths.SurveyDbPath, QStringLiteral("Satz01"), QStringLiteral("UPDATE"));
    s.ui.messages.clear();
    const auto state = evaluation::LoadMainWindow(ev);
    EXPECT_EQ(state.caption, u"Wiltrava Auswertungen  vom 17.02.2023 - Schule 100001 - Grundschule");
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.messages[0].text.startsWith(u"Fehler beim Ergänzen der Schuldaten"))
        << s.ui.messages[0].text.toStdString();
    EXPECT_EQ(s.ui.messages[0].icon, platform::ui::Icon::Critical);
    // Still Null, so the write really failed and the message was not a false alarm.
    EXPECT_TRUE(s.surveyValue(QStringLiteral("SELECT B01RS FROM Satz01 WHERE zSNR = '100001'")).isNull());
}

TEST_F(MainWindowLoadTest, SchoolDataNeedsTheSchoolsRow)
{
    EXPECT_TRUE(evaluation::SchoolDataAvailable(ev));
    // The check is silent when the row is there; the notice belongs to the failing case alone.
    EXPECT_TRUE(s.ui.messages.isEmpty());
    s.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = '100001'"));
    EXPECT_FALSE(evaluation::SchoolDataAvailable(ev));
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text, u"Bitte geben Sie Ihre Schuldaten in KVQPC ein.");
    EXPECT_EQ(s.ui.lastMessage().title, u"Hinweis");
    EXPECT_EQ(s.ui.lastMessage().icon, platform::ui::Icon::Warning);
}

// The folders dialog on an installation whose settings file names its
// folders.
class FoldersDialogTest : public ::testing::Test {
protected:
    FoldersDialogTest()
    {
        // The branch decides whether the browse button shows: it does for Local and does not for
        // Share.
        ev.Branch = evaluation::IniBranch::Local;
        // Ends with a slash, so the tests append folder names directly.
        root = s.path(QStringLiteral("prog/KVQPC32/"));
    }
    // The raw bytes of the settings file, so that a comparison notices even a change of
    // formatting.
    QByteArray ini() const { return s.readFile(s.app.paths.MainIniPath); }

    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
    QString root;
};

TEST_F(FoldersDialogTest, OkChecksStoresUpperCasedFoldersAndRebuildsThePathsFromTheMenu)
{
    // Index 0 is the folder of KVQPC.MDB, 1 that of KVQVW.MDB and 2 that of KVQTABS.MDB.
    auto state = evaluation::LoadFoldersDialog(ev);
    EXPECT_EQ(state.folders[0], root + u"KVQ/");
    EXPECT_EQ(state.folders[2], root + u"KEYTABS/");
    EXPECT_TRUE(state.browseVisible);

    // Typed in lower case and without separators.
    ASSERT_TRUE(QFile::rename(root + u"KVQ/KVQVW.MDB", root + u"KVQ/kvqvw.mdb"));
    state.folders = {root + u"kvq", root + u"kvq", root + u"keytabs"};
    // With 1 an accepted dialog rebuilds the paths in memory; with 0 it only stores the folders,
    // as the next test shows.
    s.app.setup.DirectoryDialogFromMenu = 1;
    ASSERT_TRUE(evaluation::AcceptFolders(ev, state));
    // The dialog's own text gains the separator but keeps its case. Upper case goes into the
    // settings file and the paths: "kvq" shows as "kvq/" and is stored as "KVQ/", with the part
    // before it raised as well.
    EXPECT_EQ(state.folders[0], root + u"kvq/");
    const QString stored = platform::ini::readPrivateProfile(s.app.paths.MainIniPath, QStringLiteral("KVQPC"),
                                                             QStringLiteral("Pfad1"), {});
    EXPECT_EQ(stored, (root + u"kvq/").toUpper());
    EXPECT_EQ(s.app.paths.SurveyDbDir, (root + u"kvq/").toUpper());
    // The files are found whatever the case of the stored folder.
    EXPECT_EQ(s.app.paths.AdminDbPath, root + u"KVQ/kvqvw.mdb");
    EXPECT_EQ(s.app.paths.SchoolDirectoryDbPath, root + u"KEYTABS/SCHULVER.MDB");
    evaluation::CloseFoldersDialog(ev);
    EXPECT_TRUE(s.app.setup.MissingDatabaseMessage.isEmpty());
}

TEST_F(FoldersDialogTest, MissingFilesKeepTheDialogOpenAndStoreNothing)
{
    auto state = evaluation::LoadFoldersDialog(ev);
    const QByteArray before = ini();
    const QString elsewhere = s.path(QStringLiteral("leer"));
    // The first and last folders are wrong and the middle one is right, so the message has exactly
    // two lines, in the order of the folders.
    state.folders = {elsewhere, root + u"KVQ/", elsewhere};
    EXPECT_FALSE(evaluation::AcceptFolders(ev, state));
    EXPECT_EQ(state.folders[0], elsewhere + u'/');  // the separator shows even so
    const QString upper = (elsewhere + u'/').toUpper();
    EXPECT_EQ(state.message, u"Datenbank " + upper + u"KVQPC.MDB nicht vorhanden\r\nDatenbank " + upper
                                 + u"KVQTABS.MDB nicht vorhanden\r\n");
    EXPECT_EQ(ini(), before);

    // On a terminal server the first folder need not hold KVQPC.MDB; the
    // dialog opened at the start does not rebuild the paths.
    s.app.TerminalServerMode = true;
    s.app.setup.DirectoryDialogFromMenu = 0;
    const QString pathBefore = s.app.paths.SurveyDbPath;
    state.folders = {elsewhere, root + u"KVQ/", root + u"KEYTABS/"};
    EXPECT_TRUE(evaluation::AcceptFolders(ev, state));
    EXPECT_EQ(s.app.paths.SurveyDbPath, pathBefore);
    // The folders were stored although the paths in memory stayed as they were.
    EXPECT_NE(ini(), before);
}

// The documents folder is named from the survey folder's: a folder too
// short for that is refused before anything is stored, also on a terminal
// server, where the folder need not hold the database.
TEST_F(FoldersDialogTest, ASurveyFolderTooShortToNameTheDocumentsFolderIsRefused)
{
    auto state = evaluation::LoadFoldersDialog(ev);
    const QByteArray before = ini();
    const QString documentsBefore = s.app.paths.DocumentsDir;
    // Lifts the demand for KVQPC.MDB, and the other two folders are valid, so the short name is
    // the only ground left for a refusal.
    s.app.TerminalServerMode = true;
    state.folders = {QStringLiteral("A"), root + u"KVQ/", root + u"KEYTABS/"};
    EXPECT_FALSE(evaluation::AcceptFolders(ev, state));
    EXPECT_EQ(state.message, u"Der Ordner \"A/\" kann nicht als Datenordner dienen.");
    EXPECT_EQ(ini(), before);
    // The refusal comes before any change, so both the settings file and the folder in memory are
    // untouched.
    EXPECT_EQ(s.app.paths.DocumentsDir, documentsBefore);
}

TEST_F(FoldersDialogTest, TheBrowseButtonTakesTheChosenFilesFolder)
{
    auto state = evaluation::LoadFoldersDialog(ev);
    // Queues the answer that the next file dialog gives; the browse below uses it up.
    s.ui.queueFile(root + u"KVQ/KVQPC.MDB");
    ASSERT_TRUE(evaluation::BrowseForFolder(ev, state, 1));
    // The file name is cut off and the trailing separator stays.
    EXPECT_EQ(state.folders[1], root + u"KVQ/");
    ASSERT_EQ(s.ui.fileDialogs.size(), 1);
    EXPECT_EQ(s.ui.fileDialogs[0].title, u"Microsoft Access-Datenbank auswählen");
    EXPECT_EQ(s.app.import.FileKindCode, 31);

    s.ui.queueCancel();
    state.folders[2] = QStringLiteral("bleibt");
    // A cancelled dialog returns false and must leave the typed text alone.
    EXPECT_FALSE(evaluation::BrowseForFolder(ev, state, 2));
    EXPECT_EQ(state.folders[2], u"bleibt");

    ev.Branch = evaluation::IniBranch::Share;
    EXPECT_FALSE(evaluation::LoadFoldersDialog(ev).browseVisible);
}

}  // namespace
