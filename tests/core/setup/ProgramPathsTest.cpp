/*
 * Checks how the program finds its folders at the start, on a single PC and on a terminal server,
 * and what it creates, copies or refuses on the way. LocateProgramPaths is the main entry: in
 * local mode it starts from the program folder, in server mode it takes the share from the command
 * line, finds the school's entry in the share's kvqpc.ini and fills that school's folder. The
 * tests build these folders in a temporary place, run the call and then look at the paths, the
 * settings file, the messages and the file rights. A return value of false goes together with the
 * end of the program, which is counted and not carried out.
 */
#include "core/setup/ProgramPaths.h"

#include "core/App.h"
#include "core/setup/FolderAccess.h"
#include "core/setup/IniSettings.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

using namespace core;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::text::CrLf;
using platform::ui::Icon;
using testing_support::FakeMainWindow;
using testing_support::TerminalServerShare;
using testing_support::setModified;
using testing_support::TestApp;

namespace {

// Reads without a default of its own, so an absent key comes back empty; some tests use this to
// show that a file was left alone.
QString ini(const QString& path, const char* section, const char* key)
{
    return platform::ini::readPrivateProfile(path, QLatin1String(section), QLatin1String(key));
}

// Qt also reports the rights of the current user as separate bits. They are masked out, since
// otherwise no comparison with plain owner, group and other rights would hold.
QFileDevice::Permissions ownerGroupOther(const QString& path)
{
    return QFile(path).permissions()
           & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
              | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
              | QFileDevice::ExeOther);
}

// Sets no installation up, so each test decides which files exist. The window and the counter of
// program ends are ready for use.
class SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.app.endProcess = [this](int) { ++exits; };
        t.app.setup.MainWindow = &window;
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. At least one
    // message has to exist, since last() needs a list that is not empty.
    const platform::ui::Message& onlyMessage()
    {
        EXPECT_EQ(t.ui.messages.size(), 1);
        return t.ui.messages.last();
    }

    TestApp t;
    FakeMainWindow window;
    int exits = 0;
};

// --- pure path rules -------------------------------------------------------------

TEST(SchoolFolderFromEntry, JoinsRelativeEntriesToTheShareAndTakesAbsoluteOnesAsTheyAre)
{
    struct Case {
        const char* share;
        const char* entry;
        const char* folder;
    };
    // Backslashes become slashes and a final separator is dropped. A drive letter, a server name
    // or a leading slash makes an entry absolute, but a single leading backslash still means below
    // the share. An empty entry stays empty and does not turn into the share itself.
    const Case cases[] = {
        {"/srv/share/", "\\schule1", "/srv/share/schule1"},
        {"/srv/share", "\\schule1", "/srv/share/schule1"},
        // Without any separator the entry still lies below the share, never
        // beside it ("/srv/shareschule1").
        {"/srv/share", "schule1", "/srv/share/schule1"},
        {"/srv/share/", "schule1\\", "/srv/share/schule1"},
        {"/srv/share", "/data/schools/schule1", "/data/schools/schule1"},
        {"/srv/share", "D:\\daten\\schule1", "D:/daten/schule1"},
        {"/srv/share", "\\\\server\\schulen\\s1", "//server/schulen/s1"},
        {"/srv/share", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SchoolFolderFromEntry(QLatin1String(c.share), QString::fromLatin1(c.entry)), QLatin1String(c.folder))
            << c.entry;
}

// The first five characters, such as "-TS: ", are skipped whatever they are. The folder may
// contain spaces and ends at /S in either case; that switch also sets the flag, and what follows
// it is ignored.
TEST(ShareDirFromCommandLine, TakesTheTextFromTheSixthCharacterUpToTheBackupSwitch)
{
    // Starts as true so that the first call has to write false; the flag is an output in both
    // directions.
    bool keeps = true;
    EXPECT_EQ(ShareDirFromCommandLine(QStringLiteral("-TS: /srv/kvq share"), &keeps), QStringLiteral("/srv/kvq share"));
    EXPECT_FALSE(keeps);
    EXPECT_EQ(ShareDirFromCommandLine(QStringLiteral("-TS: /srv/kvq /S"), &keeps), QStringLiteral("/srv/kvq"));
    EXPECT_TRUE(keeps);
    EXPECT_EQ(ShareDirFromCommandLine(QStringLiteral("/ts: /srv/kvq /s /x"), &keeps), QStringLiteral("/srv/kvq"));
    EXPECT_TRUE(keeps);
    // Shorter than six characters, so no share is left over: the case in which the program later
    // asks the user.
    EXPECT_EQ(ShareDirFromCommandLine(QStringLiteral("-TS"), &keeps), QString());
    // The last folder is dropped whether or not a separator ends the path, so both spellings lead
    // to the same base.
    EXPECT_EQ(DataFolderBase(QStringLiteral("/b/KVQPC32/KVQ/")), QStringLiteral("/b/KVQPC32/"));
    EXPECT_EQ(DataFolderBase(QStringLiteral("/b/KVQPC32/KVQ")), QStringLiteral("/b/KVQPC32/"));
}

// --- local mode ---------------------------------------------------------------

TEST_F(SetupTest, LocalModeTakesTheDataFolderBelowTheProgramFolder)
{
    testing_support::installLocally(t, t.path(QStringLiteral("prog")));
    ASSERT_TRUE(LocateProgramPaths(t.app));
    const QString work = t.path(QStringLiteral("prog/KVQPC32/KVQ/"));
    const Paths& p = t.app.paths;
    EXPECT_EQ(p.WorkDir, work);
    EXPECT_EQ(p.LocalWorkDir, work);
    EXPECT_EQ(p.DefaultDataDir, work);
    EXPECT_EQ(p.CompressionWorkDir, work);
    EXPECT_EQ(p.SchemaIniPath, work + u"schema.ini");
    EXPECT_EQ(p.MainIniPath, work + u"KVQPC32.INI");
    EXPECT_EQ(p.SurveyDbDir, work);
    EXPECT_EQ(p.KeyTablesDir, t.path(QStringLiteral("prog/KVQPC32/KEYTABS/")));
    // These two switches are -1 in the settings file once the paths are found, in local mode as on
    // the server.
    EXPECT_EQ(ini(p.MainIniPath, "KVQPC", "Wohnorte"), QStringLiteral("-1"));
    EXPECT_EQ(ini(p.MainIniPath, "KVQPC", "Altersstruktur"), QStringLiteral("-1"));
    EXPECT_TRUE(t.app.setup.MissingDatabaseMessage.isEmpty());
    // On a single PC the update items stay available; the server test expects the opposite.
    EXPECT_EQ(window.updateItems, true);
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_EQ(exits, 0);
}

// The settings file moves from the Windows folder into the data folder only when none lies there
// yet. The copied file has no folders in it, so the defaults are written into the copy.
TEST_F(SetupTest, LocalModeCopiesTheSettingsFromTheWindowsFolderAndWritesTheDefaultFolders)
{
    testing_support::installLocally(t, t.path(QStringLiteral("prog")));
    const QString work = t.path(QStringLiteral("prog/KVQPC32/KVQ/"));
    QFile::remove(work + u"KVQPC32.INI");
    // The name is in lower case on purpose: the file must be found although the program asks for
    // KVQPC32.INI.
    t.writeFile(QStringLiteral("windows/kvqpc32.ini"), QByteArray("[KVQPC]\r\nFachAbt=0\r\n"));

    ASSERT_TRUE(LocateProgramPaths(t.app));
    const QString copied = work + u"KVQPC32.INI";
    ASSERT_TRUE(QFileInfo::exists(copied));
    EXPECT_EQ(ini(copied, "KVQPC", "FachAbt"), QStringLiteral("0"));
    EXPECT_EQ(ini(copied, "KVQPC", "Pfad1"), work);
    EXPECT_EQ(ini(copied, "KVQPC", "Pfad2"), work);
    EXPECT_EQ(ini(copied, "KVQPC", "Pfad3"), t.path(QStringLiteral("prog/KVQPC32/KEYTABS/")));
    // The Windows folder's file stays as it was.
    EXPECT_TRUE(ini(t.path(QStringLiteral("windows/kvqpc32.ini")), "KVQPC", "Pfad1").isEmpty());
}

// Nothing is installed here, so both places where the settings file could lie are empty. The
// message names both, the data folder in capitals.
TEST_F(SetupTest, LocalModeEndsWhenNoSettingsFileExists)
{
    t.app.paths.ProgramDir = t.path(QStringLiteral("prog/"));
    ASSERT_FALSE(LocateProgramPaths(t.app));
    EXPECT_EQ(exits, 1);
    const auto& m = onlyMessage();
    EXPECT_EQ(m.title, QStringLiteral("Datei nicht vorhanden"));
    EXPECT_EQ(m.icon, Icon::Critical);
    EXPECT_EQ(m.text, u"KVQPC32.INI ist weder im Windows-Verzeichnis" + CrLf + t.app.paths.WindowsDir
                          + u" noch im Applikationsverzeichnis" + CrLf
                          + t.path(QStringLiteral("prog/KVQPC32/KVQ/")).toUpper() + u" vorhanden.");
}

// When the program folder already ends in KVQPC32/KVQ, the same two folders must not be appended
// again, which would give KVQPC32/KVQ/KVQPC32/KVQ.
TEST_F(SetupTest, AProgramFolderThatIsADataFolderIsTheDataFolder)
{
    testing_support::installLocally(t, t.path(QStringLiteral("base")));
    const QString data = t.path(QStringLiteral("base/KVQPC32/KVQ"));
    t.app.paths.ProgramDir = data;
    ASSERT_TRUE(LocateProgramPaths(t.app));
    EXPECT_EQ(t.app.paths.LocalWorkDir, data + u'/');
}

TEST_F(SetupTest, ASetSurveyFolderBecomesTheDataFolder)
{
    testing_support::installLocally(t, t.path(QStringLiteral("prog")));
    // The data live elsewhere; the settings file says so in Windows form.
    testing_support::installLocally(t, t.path(QStringLiteral("elsewhere")));
    // Installing a second time made elsewhere the current program. Setting the folder back leaves
    // Pfad1 as the only way to the other data.
    t.app.paths.ProgramDir = t.path(QStringLiteral("prog/"));
    const QString other = t.path(QStringLiteral("elsewhere/KVQPC32/KVQ"));
    ASSERT_TRUE(platform::ini::writePrivateProfile(t.path(QStringLiteral("prog/KVQPC32/KVQ/KVQPC32.INI")),
                                                   QStringLiteral("KVQPC"), QStringLiteral("Pfad1"),
                                                   QString(other).replace(u'/', u'\\'))
                    .ok());
    ASSERT_TRUE(LocateProgramPaths(t.app));
    // The work folder gets a final separator, since file names are appended to it directly; the
    // survey folder below keeps the form of the setting without one.
    EXPECT_EQ(t.app.paths.WorkDir, other + u'/');
    EXPECT_EQ(t.app.paths.DefaultDataDir, other + u'/');
    EXPECT_EQ(t.app.paths.SurveyDbDir, other);
}

// One missing database is enough. With no dialog in which the user could correct the folders, the
// program has nothing to go on with and ends.
TEST_F(SetupTest, WithoutAFoldersDialogMissingDatabasesEndTheProgram)
{
    testing_support::installLocally(t, t.path(QStringLiteral("prog")));
    QFile::remove(t.path(QStringLiteral("prog/KVQPC32/KVQ/KVQVW.MDB")));
    ASSERT_FALSE(LocateProgramPaths(t.app));
    EXPECT_EQ(exits, 1);
    const auto& m = onlyMessage();
    EXPECT_EQ(m.text, QStringLiteral("Programm wird beendet"));
    EXPECT_EQ(m.title, QStringLiteral("Achtung"));
    EXPECT_EQ(m.icon, Icon::Critical);
}

// --- database files ------------------------------------------------------------

TEST_F(SetupTest, MissingDatabaseFilesAreListedInOrderAndFoundWhateverTheirCase)
{
    const QString a = t.path(QStringLiteral("a/"));
    // Given without a final separator, unlike the other two, to show that one is put in before the
    // file name.
    const QString b = t.path(QStringLiteral("b"));
    const QString c = t.path(QStringLiteral("c/"));
    // The key tables exist in lower case only, so they must not turn up in the list of missing
    // files.
    t.writeFile(QStringLiteral("c/kvqtabs.mdb"), QByteArray("x"));
    EXPECT_FALSE(CheckDatabaseFilesExist(t.app, a, b, c));
    // Each missing file has its own line with a line end, in the order survey, then
    // administration.
    EXPECT_EQ(t.app.setup.MissingDatabaseMessage,
              u"Datenbank " + a + u"KVQPC.MDB nicht vorhanden. Bitte überprüfen Sie den Pfad." + CrLf
                  + u"Datenbank " + b + u"/KVQVW.MDB nicht vorhanden. Bitte überprüfen Sie den Pfad." + CrLf);

    t.writeFile(QStringLiteral("a/Kvqpc.Mdb"), QByteArray("x"));
    t.writeFile(QStringLiteral("b/KVQVW.MDB"), QByteArray("x"));
    EXPECT_TRUE(CheckDatabaseFilesExist(t.app, a, b, c));
    // A successful check also clears the list left by the failed one before it.
    EXPECT_TRUE(t.app.setup.MissingDatabaseMessage.isEmpty());

    // SCHULVER.MDB takes no part; the file names come back as they are on disk.
    t.app.paths.SurveyDbDir = a;
    t.app.paths.AdminDbDir = b;
    t.app.paths.KeyTablesDir = c;
    SetDatabaseFileNames(t.app);
    EXPECT_EQ(t.app.paths.SurveyDbPath, a + u"Kvqpc.Mdb");
    EXPECT_EQ(t.app.paths.AdminDbPath, b + u"/KVQVW.MDB");
    EXPECT_EQ(t.app.paths.KeyTablesDbPath, c + u"kvqtabs.mdb");
    // This file is not there, so it gets the folder as given and the standard name in capitals.
    EXPECT_EQ(t.app.paths.SchoolDirectoryDbPath, c + u"SCHULVER.MDB");
}

// On a server the files' rights are left as they are. On a single PC the read-only state is lifted
// for the owner alone; group and others gain nothing.
TEST_F(SetupTest, ReadOnlyDatabaseFilesBecomeWritableForTheirOwnerOnlyOnASinglePc)
{
    const QString file = t.writeFile(QStringLiteral("a/KVQPC.MDB"), QByteArray("x"));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(file, readOnly));

    // The server case comes first, so the file is still read-only when the second call starts.
    t.app.TerminalServerMode = true;
    ClearReadOnlyAttribute(t.app, file);
    EXPECT_EQ(ownerGroupOther(file), readOnly);

    t.app.TerminalServerMode = false;
    ClearReadOnlyAttribute(t.app, file);
    EXPECT_EQ(ownerGroupOther(file), readOnly | QFileDevice::WriteOwner);
}

TEST_F(SetupTest, DataFoldersAreMadeBesideTheDataFolder)
{
    t.app.paths.WorkDir = t.path(QStringLiteral("prog/KVQPC32/KVQ/"));
    QDir().mkpath(t.app.paths.WorkDir);
    // Created in lower case in advance, to see whether the program finds it or makes a second one
    // in capitals.
    QDir().mkpath(t.path(QStringLiteral("prog/KVQPC32/eingang")));

    // New folders are made in capitals whatever case is asked for, so ausgang becomes AUSGANG.
    // They lie beside KVQ and not inside it.
    EnsureDataFolder(t.app, QStringLiteral("ausgang"));
    EnsureDataFolder(t.app, QStringLiteral("eingang"));
    EnsureDataFolder(t.app, QStringLiteral("Dokumente"));
    EnsureDataFolder(t.app, QStringLiteral("update"));

    EXPECT_EQ(t.app.paths.OutboxDir, t.path(QStringLiteral("prog/KVQPC32/AUSGANG")));
    EXPECT_TRUE(QFileInfo(t.app.paths.OutboxDir).isDir());
    // An existing folder in another case is used, not doubled.
    EXPECT_EQ(t.app.paths.InboxDir, t.path(QStringLiteral("prog/KVQPC32/eingang")));
    EXPECT_FALSE(QFileInfo::exists(t.path(QStringLiteral("prog/KVQPC32/EINGANG"))));
    EXPECT_EQ(t.app.paths.DocumentsDir, t.path(QStringLiteral("prog/KVQPC32/DOKUMENTE")));
    EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("prog/KVQPC32/UPDATE"))).isDir());
}

// A key table file that only links to a table in another database does not count as complete, and
// neither does one that cannot be opened.
TEST_F(SetupTest, KeyTablesWithALinkAreIncomplete)
{
    testing_support::installLocally(t, t.path(QStringLiteral("prog")));
    // First shows that the unchanged installation is complete, so the link alone is the reason for
    // the refusal below.
    EXPECT_TRUE(KeyTablesComplete(t.app)) << (t.ui.messages.isEmpty() ? std::string() : t.ui.lastMessage().text.toStdString());
    {
        auto db = platform::db::Database::open(t.app.paths.KeyTablesDbPath).value();
        ASSERT_TRUE(db->createLink(QStringLiteral("DBS"), t.app.paths.SchoolDirectoryDbPath, QStringLiteral("DBS")).ok());
    }
    EXPECT_FALSE(KeyTablesComplete(t.app));
    t.app.paths.KeyTablesDbPath = t.path(QStringLiteral("missing/KVQTABS.MDB"));
    EXPECT_FALSE(KeyTablesComplete(t.app));
}

// --- terminal server --------------------------------------------------------------

class TerminalServerTest : public SetupTest {
protected:
    // The base set-up has to run first for the program end and the window. The number is set
    // because on a server the school's folder is looked up with it.
    void SetUp() override
    {
        SetupTest::SetUp();
        t.app.school.CurrentSchoolNumber = QStringLiteral("100001");
    }
    // Built from the inherited application, which exists by then because base class members are
    // constructed first.
    TerminalServerShare share{t};
};

TEST_F(TerminalServerTest, FillsTheSchoolsFolderFromTheShareAndWritesItsSettings)
{
    share.addSchool(QStringLiteral("100001"), QStringLiteral("\\schule1"));
    // The school's own folder must exist already; only what lies below it is created by the
    // program.
    QDir().mkpath(share.file(QStringLiteral("schule1")));
    // The marker of a schema upgrade reaches every school.
    t.writeFile(QStringLiteral("share/vneu.txt"), QByteArray("neu"));
    share.startProgram();

    ASSERT_TRUE(LocateProgramPaths(t.app)) << (t.ui.messages.isEmpty() ? "" : t.ui.lastMessage().text.toStdString());
    const QString school = share.file(QStringLiteral("schule1"));
    const QString work = school + u"/KVQPC32/KVQ/";
    const Paths& p = t.app.paths;
    EXPECT_EQ(p.ShareDir, share.dir);
    EXPECT_EQ(p.WorkDir, work);
    EXPECT_EQ(p.DefaultDataDir, work);
    EXPECT_EQ(p.MainIniPath, work + u"kvqpc32.ini");
    EXPECT_EQ(p.SurveyDbDir, work);
    EXPECT_EQ(p.KeyTablesDir, school + u"/KVQPC32/KEYTABS/");
    // The copies take the share's spelling of the names, which is why they are in lower case here
    // and in capitals in a local installation.
    for (const char* f : {"KVQPC32/KEYTABS/kvqtabs.mdb", "KVQPC32/KEYTABS/schulver.mdb", "KVQPC32/KVQ/prqpl32.ini",
                          "KVQPC32/KVQ/kvqpc.mdb", "KVQPC32/KVQ/kvqvw.mdb", "KVQPC32/KVQ/kvqpc32.ini",
                          "KVQPC32/KVQ/KVQPC10B.CHM", "KVQPC32/KVQ/KVQPC10.CHM"})
        EXPECT_TRUE(QFileInfo::exists(school + u'/' + QLatin1String(f))) << f;
    EXPECT_TRUE(QFileInfo(school + u"/KVQPC32/RUNTIME").isDir());
    EXPECT_EQ(t.readFile(work + u"vneu.txt"), QByteArray("neu"));
    // The help file also goes to a folder of the user's own below the temporary folder, and its
    // name ends in lower case there.
    EXPECT_TRUE(QFileInfo::exists(UserFolderIn(t.app.paths.TempDir) + u"KVQPC10.chm"));

    // The eight keys of the school's settings file.
    struct Key {
        const char* section;
        const char* key;
        QString value;
    };
    // The three folders and the SystemDB path lead into the school's folder, so two schools on one
    // share do not end up in each other's data.
    const Key keys[] = {
        {"KVQPC", "Pfad1", work},
        {"KVQPC", "Pfad2", work},
        {"KVQPC", "Pfad3", school + u"/KVQPC32/KEYTABS/"},
        {"OPTIONS", "SystemDB", school + u"/KVQPC32/RUNTIME/SystemKVQ.mdw"},
        {"KVQPC", "AutoSave", QStringLiteral("0")},
        {"KVQPC", "Zuwanderung", QStringLiteral("-1")},
        {"KVQPC", "Wohnorte", QStringLiteral("-1")},
        {"KVQPC", "Altersstruktur", QStringLiteral("-1")},
    };
    for (const Key& k : keys)
        EXPECT_EQ(ini(p.MainIniPath, k.section, k.key), k.value) << k.key;
    // The share's own list of schools is not touched.
    EXPECT_TRUE(ini(share.file(QStringLiteral("kvqpc.ini")), "KVQPC", "Pfad1").isEmpty());

    // On the server neither updating nor, without the backup switch, backing up is offered to the
    // user.
    EXPECT_EQ(window.updateItems, false);
    EXPECT_TRUE(window.backupItemsHidden);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(TerminalServerTest, SchoolFolderEntriesResolveAsTheAdministratorMeantThem)
{
    // An absolute folder outside the share, and a bare name below a share
    // given without a trailing separator.
    const QString elsewhere = t.path(QStringLiteral("schools/s2"));
    QDir().mkpath(elsewhere);
    QDir().mkpath(share.file(QStringLiteral("schule3")));
    share.addSchool(QStringLiteral("100002"), elsewhere);
    share.addSchool(QStringLiteral("100003"), QStringLiteral("schule3"));
    share.startProgram();

    // Both schools run through the same application one after the other, so the second call must
    // replace every path the first one set.
    t.app.school.CurrentSchoolNumber = QStringLiteral("100002");
    ASSERT_TRUE(LocateProgramPaths(t.app));
    EXPECT_EQ(t.app.paths.WorkDir, elsewhere + u"/KVQPC32/KVQ/");
    EXPECT_TRUE(QFileInfo::exists(elsewhere + u"/KVQPC32/KVQ/kvqpc.mdb"));

    t.app.school.CurrentSchoolNumber = QStringLiteral("100003");
    ASSERT_TRUE(LocateProgramPaths(t.app));
    EXPECT_EQ(t.app.paths.WorkDir, share.file(QStringLiteral("schule3/KVQPC32/KVQ/")));
    // This is what joining share and entry without a separator would give: a folder beside the
    // share.
    EXPECT_FALSE(QFileInfo::exists(share.dir + u"schule3"));
}

// An entry may name the data folder itself. Its base is then two levels up, so the key tables go
// to s4/KVQPC32/KEYTABS and no second KVQPC32 appears inside.
TEST_F(TerminalServerTest, ASchoolFolderThatIsADataFolderIsFilledInPlace)
{
    const QString data = share.file(QStringLiteral("s4/KVQPC32/KVQ"));
    QDir().mkpath(data);
    share.addSchool(QStringLiteral("100001"), QStringLiteral("s4\\KVQPC32\\KVQ"));
    share.startProgram();
    ASSERT_TRUE(LocateProgramPaths(t.app));
    EXPECT_EQ(t.app.paths.WorkDir, data + u'/');
    EXPECT_TRUE(QFileInfo::exists(data + u"/kvqpc.mdb"));
    EXPECT_TRUE(QFileInfo::exists(share.file(QStringLiteral("s4/KVQPC32/KEYTABS/kvqtabs.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(data + u"/KVQPC32"));
}

TEST_F(TerminalServerTest, TheBackupSwitchKeepsTheBackupItems)
{
    share.addSchool(QStringLiteral("100001"), QStringLiteral("\\schule1"));
    QDir().mkpath(share.file(QStringLiteral("schule1")));
    share.startProgram(true);
    ASSERT_TRUE(LocateProgramPaths(t.app));
    // The switch must be cut off the command line before the rest is used as a folder.
    EXPECT_EQ(t.app.paths.ShareDir, share.dir);
    EXPECT_FALSE(window.backupItemsHidden);
}

TEST(TerminalServerRefusals, EachEndsTheProgramWithItsMessage)
{
    // The expected text is a function because it contains the share's path, which is known only
    // when the round has built its share.
    struct Case {
        const char* name;
        std::function<void(TerminalServerShare&)> arrange;
        std::function<QString(const QString& share)> text;
        QString title;
        Icon icon;
    };
    const QString adminLine = QStringLiteral("Bitte setzen Sie sich mit Ihrem System-Administrator in Verbindung!");
    // Both a missing folder and a foreign drive letter use this text. The explicit return type
    // turns the joined parts into a QString before the lambda ends.
    const auto invalid = [&](const QString&) -> QString {
        return u"Der eingetragene Pfad für ihre Schule ist nicht gültig!" + CrLf + adminLine;
    };
    // Supplies a valid entry and folder, so that a round gets past those checks and fails only at
    // the file it removes.
    const auto withSchool = [](TerminalServerShare& s) {
        s.addSchool(QStringLiteral("100001"), QStringLiteral("\\schule1"));
        QDir().mkpath(s.file(QStringLiteral("schule1")));
    };
    // The rows follow the way through the start: the list of schools, the entry in it, its folder,
    // then the files to copy. Faults in the entry are critical; a file missing on the share is a
    // warning but ends the program too.
    const Case cases[] = {
        {"no kvqpc.ini", [](TerminalServerShare& s) { s.remove(QStringLiteral("kvqpc.ini")); },
         [&](const QString& share) -> QString {
             return u"Es wurde keine kvqpc.ini im Verzeichnis: " + share + u" gefunden!" + CrLf + adminLine;
         },
         QStringLiteral("Datei nicht vorhanden"), Icon::Critical},
        {"no entry", [](TerminalServerShare&) {},
         [](const QString&) -> QString {
             return u"Es wurde kein Eintrag für Ihre Schule gefunden!" + CrLf + u"Bitte prüfen Sie die Schulnummer oder "
                    + CrLf + u"setzen Sie sich mit Ihrem System-Administrator in Verbindung!";
         },
         QStringLiteral("Eintrag nicht vorhanden"), Icon::Critical},
        {"missing folder",
         [](TerminalServerShare& s) { s.addSchool(QStringLiteral("100001"), QStringLiteral("\\fehlt")); }, invalid,
         QStringLiteral("Ungültiger Pfad"), Icon::Critical},
        {"drive letter",
         [](TerminalServerShare& s) { s.addSchool(QStringLiteral("100001"), QStringLiteral("D:\\daten\\schule1")); },
         invalid, QStringLiteral("Ungültiger Pfad"), Icon::Critical},
        {"database missing on the share",
         [&](TerminalServerShare& s) {
             withSchool(s);
             s.remove(QStringLiteral("kvqvw.mdb"));
         },
         [](const QString& share) -> QString {
             return u"Die Datei kvqvw.mdb befindet sich nicht im Verzeichnis: " + share + u'!' + CrLf
                    + u"Bitte setzten Sie sich mit Ihrem Systemadministrator in Verbindung!";
         },
         QStringLiteral("Achtung"), Icon::Warning},
        {"help file missing on the share",
         [&](TerminalServerShare& s) {
             withSchool(s);
             s.remove(QStringLiteral("KVQPC10.CHM"));
         },
         [](const QString& share) -> QString { return u"Die Datei KVQPC10.CHM befindet sich nicht im Verzeichnis: " + share + u'!'; },
         QStringLiteral("Achtung"), Icon::Warning},
    };
    // A fresh application and share for each row, so that neither files nor messages of an earlier
    // refusal carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp t;
        TerminalServerShare share(t);
        t.app.school.CurrentSchoolNumber = QStringLiteral("100001");
        int ended = 0;
        t.app.endProcess = [&](int) { ++ended; };
        // The share is changed before the program starts on it, as the start only reads what it
        // finds.
        c.arrange(share);
        share.startProgram();
        EXPECT_FALSE(LocateProgramPaths(t.app));
        // Exactly one end and one message: a refusal stops there and does not run on into the next
        // check.
        EXPECT_EQ(ended, 1);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().text, c.text(share.dir));
        EXPECT_EQ(t.ui.lastMessage().title, c.title);
        EXPECT_EQ(t.ui.lastMessage().icon, c.icon);
    }
}

TEST_F(TerminalServerTest, WithoutAShareTheProgramFolderServesAfterConfirmation)
{
    // Mode and command line are set by hand because a share is just what must be missing here.
    t.app.TerminalServerMode = true;
    t.app.setup.CommandLine = QStringLiteral("-TS");
    // The answer has to wait in the queue before the call, which asks its question while running.
    t.ui.queueAnswer(Answer::Cancel);
    EXPECT_FALSE(LocateProgramPaths(t.app));
    EXPECT_EQ(exits, 1);
    const auto& m = onlyMessage();
    EXPECT_EQ(m.title, QStringLiteral("Bitte beachten!"));
    EXPECT_EQ(m.buttons, Buttons::OkCancel);
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(m.text, u"Sie starten die Terminal/Server Version von KVQPC32" + CrLf
                          + u"ohne Angabe eines Share-Verzeichnisses!" + CrLf
                          + u"Für die weitere Verarbeitung wird das Applikationsverzeichnis verwendet!" + CrLf
                          + u"Bestätigen Sie mit 'OK' oder beenden Sie das Programm mit 'Abbrechen'");

    // OK: the program folder is the share (here without its kvqpc.ini).
    t.ui.queueAnswer(Answer::Ok);
    // False again, but for another reason: the program went on after OK and then found no
    // kvqpc.ini in the program folder, as the title below shows.
    EXPECT_FALSE(LocateProgramPaths(t.app));
    EXPECT_EQ(t.app.paths.ShareDir, t.path(QStringLiteral("prog")));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Datei nicht vorhanden"));
}

// File times decide for key tables: schulver.mdb is newer on the share and gets copied,
// kvqtabs.mdb is older there and stays. The school's own database is kept even though the share's
// file is newer, since copying it would wipe out the school's data.
TEST_F(TerminalServerTest, KeyTablesAreRefreshedWhenNewerButTheSchoolsDatabasesNever)
{
    share.addSchool(QStringLiteral("100001"), QStringLiteral("\\schule1"));
    QDir().mkpath(share.file(QStringLiteral("schule1")));
    share.startProgram();
    // The first start fills the folder; the files are then changed by hand to prepare the second
    // one.
    ASSERT_TRUE(LocateProgramPaths(t.app));
    const QString root = share.file(QStringLiteral("schule1/KVQPC32/"));

    // The school's own data, and a key table it was given a day ago.
    t.writeFile(QStringLiteral("share/schule1/KVQPC32/KVQ/kvqpc.mdb"), QByteArray("the school's data"));
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    const QDateTime lastWeek = QDateTime::currentDateTime().addDays(-7);
    t.writeFile(QStringLiteral("share/schule1/KVQPC32/KEYTABS/schulver.mdb"), QByteArray("old directory"));
    // Writing a file sets its time to now, so the time has to be set after the content.
    setModified(root + u"KEYTABS/schulver.mdb", yesterday);
    setModified(share.file(QStringLiteral("schulver.mdb")), QDateTime::currentDateTime());
    // Makes the share's empty database the newer one, the case in which comparing times alone
    // would overwrite the school's data.
    setModified(share.file(QStringLiteral("kvqpc.mdb")), QDateTime::currentDateTime());
    // A key table newer than the share's stays.
    t.writeFile(QStringLiteral("share/schule1/KVQPC32/KEYTABS/kvqtabs.mdb"), QByteArray("newer tables"));
    setModified(share.file(QStringLiteral("kvqtabs.mdb")), lastWeek);

    ASSERT_TRUE(LocateProgramPaths(t.app));
    EXPECT_EQ(t.readFile(root + u"KVQ/kvqpc.mdb"), QByteArray("the school's data"));
    EXPECT_EQ(t.readFile(root + u"KEYTABS/kvqtabs.mdb"), QByteArray("newer tables"));
    EXPECT_EQ(t.readFile(root + u"KEYTABS/schulver.mdb"), t.readFile(share.file(QStringLiteral("schulver.mdb"))));
    // A copy carries the time of its source, so it is not copied again.
    EXPECT_EQ(QFileInfo(root + u"KEYTABS/schulver.mdb").lastModified(),
              QFileInfo(share.file(QStringLiteral("schulver.mdb"))).lastModified());
}

// Rights follow the school's folder and not the source file: 100001 has a folder for its owner
// alone, 100002 one that a group may write to, while the files on the share are readable by
// everyone.
TEST_F(TerminalServerTest, CopiesAndFoldersNeverGetWiderRightsThanTheSchoolsFolder)
{
    share.addSchool(QStringLiteral("100001"), QStringLiteral("\\schule1"));
    share.addSchool(QStringLiteral("100002"), QStringLiteral("\\schule2"));
    const QString school1 = share.file(QStringLiteral("schule1"));
    const QString school2 = share.file(QStringLiteral("schule2"));
    QDir().mkpath(school1);
    QDir().mkpath(school2);
    using P = QFileDevice;
    const auto rwxOwner = P::ReadOwner | P::WriteOwner | P::ExeOwner;
    const auto rxGroup = P::ReadGroup | P::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(school1, rwxOwner));
    ASSERT_TRUE(QFile::setPermissions(school2, rwxOwner | rxGroup | P::WriteGroup));
    // The share's files are readable by everyone.
    for (const char* f : {"kvqpc.mdb", "kvqtabs.mdb", "prqpl32.ini"})
        ASSERT_TRUE(QFile::setPermissions(share.file(QLatin1String(f)),
                                          P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther));
    share.startProgram();

    ASSERT_TRUE(LocateProgramPaths(t.app));
    // Newly made folders repeat the rights of the folder above them, including the right to enter.
    for (const char* f : {"KVQPC32", "KVQPC32/KVQ", "KVQPC32/KEYTABS", "KVQPC32/RUNTIME"})
        EXPECT_EQ(ownerGroupOther(school1 + u'/' + QLatin1String(f)), rwxOwner) << f;
    // Files get reading and writing without the execute bits. The settings file is in the list
    // because it, too, lies in the school's folder.
    for (const char* f : {"KVQPC32/KVQ/kvqpc.mdb", "KVQPC32/KEYTABS/kvqtabs.mdb", "KVQPC32/KVQ/prqpl32.ini",
                          "KVQPC32/KVQ/kvqpc32.ini"})
        EXPECT_EQ(ownerGroupOther(school1 + u'/' + QLatin1String(f)), P::ReadOwner | P::WriteOwner) << f;
    // Filling a folder must not change the rights its administrator gave it.
    EXPECT_EQ(ownerGroupOther(school1), rwxOwner);

    // A folder the school's staff share as a group: the copies are theirs too.
    t.app.school.CurrentSchoolNumber = QStringLiteral("100002");
    ASSERT_TRUE(LocateProgramPaths(t.app));
    EXPECT_EQ(ownerGroupOther(school2 + u"/KVQPC32/KVQ/kvqpc.mdb"),
              P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup);

    // A file that is replaced keeps the rights it had.
    const QString keyTables = school2 + u"/KVQPC32/KEYTABS/kvqtabs.mdb";
    // Narrower than a new file in this group folder would be, so a replacement that starts from
    // the folder's rights would show up.
    ASSERT_TRUE(QFile::setPermissions(keyTables, P::ReadOwner | P::WriteOwner));
    // Older than the share's file, which forces the replacement at the next start.
    setModified(keyTables, QDateTime::currentDateTime().addDays(-3));
    ASSERT_TRUE(LocateProgramPaths(t.app));
    // Equal times prove that the file really was replaced. Without this the rights would be
    // unchanged simply because nothing happened.
    EXPECT_EQ(QFileInfo(keyTables).lastModified(), QFileInfo(share.file(QStringLiteral("kvqtabs.mdb"))).lastModified());
    EXPECT_EQ(ownerGroupOther(keyTables), P::ReadOwner | P::WriteOwner);
}

// A temporary folder is shared by the users of a server, so a help file lying there may come from
// anybody. The program uses a folder of its own inside, closed to group and others, and leaves the
// other file alone.
TEST_F(TerminalServerTest, TheHelpFileComesFreshIntoAFolderOfTheUsersOwnNeverFromAnotherUser)
{
    share.addSchool(QStringLiteral("100001"), QStringLiteral("\\schule1"));
    QDir().mkpath(share.file(QStringLiteral("schule1")));
    // Another user of the server left a help file in the shared temporary
    // folder.
    const QString foreign = t.app.paths.TempDir + u"KVQPC10.chm";
    ASSERT_FALSE(t.writeFile(QStringLiteral("tmp/KVQPC10.chm"), "foreign").isEmpty());
    // Confirms that the file just written is the one in the application's temporary folder;
    // otherwise the test would prove nothing.
    ASSERT_EQ(QFileInfo(foreign).absoluteFilePath(), QFileInfo(t.path(QStringLiteral("tmp/KVQPC10.chm"))).absoluteFilePath());
    share.startProgram();
    ASSERT_TRUE(LocateProgramPaths(t.app));

    const QString own = UserFolderIn(t.app.paths.TempDir);
    using P = QFileDevice;
    EXPECT_EQ(QFile::permissions(own) & (P::ReadGroup | P::WriteGroup | P::ExeGroup | P::ReadOther | P::WriteOther
                                         | P::ExeOther),
              QFileDevice::Permissions());
    EXPECT_EQ(t.readFile(own + u"KVQPC10.chm"), t.readFile(share.file(QStringLiteral("KVQPC10.CHM"))));
    EXPECT_EQ(t.readFile(foreign), QByteArray("foreign"));

    // A newer help file on the share replaces the copy at the next start.
    t.writeFile(QStringLiteral("share/KVQPC10.CHM"), "newer help");
    // A minute ahead, so the file is newer than the copy even where file times are coarse.
    setModified(share.file(QStringLiteral("KVQPC10.CHM")), QDateTime::currentDateTime().addSecs(60));
    ASSERT_TRUE(LocateProgramPaths(t.app));
    EXPECT_EQ(t.readFile(own + u"KVQPC10.chm"), QByteArray("newer help"));

    // A folder of that name that others may write to is not the user's own:
    // nothing is copied into it and nothing opened from it.
    ASSERT_TRUE(QFile::setPermissions(own, P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadOther | P::WriteOther
                                               | P::ExeOther));
    // The folder exists under the right name, but others may write to it; a name alone does not
    // make it the user's own.
    EXPECT_FALSE(EnsurePrivateFolder(own));
    // The help file is made newer again, so the start has a reason to copy and must run into the
    // refused folder.
    setModified(share.file(QStringLiteral("KVQPC10.CHM")), QDateTime::currentDateTime().addSecs(120));
    t.ui.messages.clear();
    (void)LocateProgramPaths(t.app);
    ASSERT_FALSE(t.ui.messages.isEmpty());
    // Only the beginning is compared, up to the point where the folder's name follows.
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Beim Kopieren der Hilfedatei in "));
}

// A folder that cannot be opened looks empty from outside. Taking it for a new school would mean
// filling it with blank databases, so it is refused like a missing one.
TEST_F(TerminalServerTest, AFolderTheProgramMayNotOpenIsAnInvalidPathNotAnEmptySchool)
{
    share.addSchool(QStringLiteral("100001"), QStringLiteral("\\other"));
    const QString other = share.file(QStringLiteral("other"));
    QDir().mkpath(other);
    ASSERT_TRUE(QFile::setPermissions(other, QFileDevice::Permissions()));
    // The administrator, as whom CI runs, may open every folder whatever
    // its rights: the system refuses this one through the hook then.
    if (::geteuid() == 0)
        core::setFolderRefusalHook([other](const QString& path) { return QDir(path) == QDir(other); });
    // The hook applies to the whole process. The guard removes it even if an ASSERT leaves the
    // test early, so later tests do not inherit the refusal.
    const auto noHook = qScopeGuard([] { core::setFolderRefusalHook({}); });
    share.startProgram();
    EXPECT_FALSE(LocateProgramPaths(t.app));
    (void)QFile::setPermissions(other, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Ungültiger Pfad"));
    // Checked only after the rights are back, because nothing below a closed folder can be seen
    // and the check would pass by itself.
    EXPECT_FALSE(QFileInfo::exists(other + u"/KVQPC32"));
}

// Each key table is judged alone by its time: kvqtabs.mdb in the network folder is a day newer and
// is taken, schulver.mdb is thirty days old and is not.
TEST_F(SetupTest, TheDepartmentRefreshesNewerKeyTablesFromItsNetworkFolder)
{
    testing_support::installLocally(t, t.path(QStringLiteral("prog")));
    const QString keyTables = t.path(QStringLiteral("prog/KVQPC32/KEYTABS/"));
    const QString network = t.path(QStringLiteral("network"));
    t.app.setup.DepartmentNetworkDir = network;
    t.writeFile(QStringLiteral("network/kvqtabs.mdb"), QByteArray("newer tables"));
    t.writeFile(QStringLiteral("network/schulver.mdb"), QByteArray("older directory"));
    // Set after writing, which would otherwise leave this file with the present time and make it
    // the newer one.
    setModified(network + u"/schulver.mdb", QDateTime::currentDateTime().addDays(-30));
    setModified(keyTables + u"KVQTABS.MDB", QDateTime::currentDateTime().addDays(-1));
    const QByteArray directory = t.readFile(keyTables + u"SCHULVER.MDB");

    // Only in department mode, and only on a single PC.
    FetchDepartmentKeyTables(t.app);
    // The call before this had neither mode set, the next has both. In both cases the local file
    // must stay, which one check after them covers.
    t.app.DepartmentMode = true;
    t.app.TerminalServerMode = true;
    FetchDepartmentKeyTables(t.app);
    EXPECT_NE(t.readFile(keyTables + u"KVQTABS.MDB"), QByteArray("newer tables"));

    t.app.TerminalServerMode = false;
    FetchDepartmentKeyTables(t.app);
    // The new content arrives under the local name in capitals, although the network file is in
    // lower case; no second file is needed.
    EXPECT_EQ(t.readFile(keyTables + u"KVQTABS.MDB"), QByteArray("newer tables"));
    EXPECT_EQ(t.readFile(keyTables + u"SCHULVER.MDB"), directory);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// The rights a process asks for are reduced by its mask. With 022 the group would lose writing,
// and colleagues could not change a file one of them created, so the rights must be set in spite
// of the mask.
TEST(NewFilePermissions, AnEmptyFileOfAGroupShareKeepsTheGroupsRightsWhateverTheMask)
{
    TestApp t;
    using P = QFileDevice;
    const QString share = t.path(QStringLiteral("gruppe"));
    ASSERT_TRUE(QDir().mkpath(share));
    ASSERT_TRUE(QFile::setPermissions(share, P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup
                                                 | P::ExeGroup));
    // Set before the file and the folder are made, and put back afterwards because the mask
    // applies to the whole process.
    const mode_t previous = ::umask(022);
    ASSERT_TRUE(CreateEmptyFile(share + u"/kvqpc32.ini").ok());
    ASSERT_TRUE(CreateFolderLikeParent(share + u"/KVQ"));
    ::umask(previous);
    EXPECT_EQ(ownerGroupOther(share + u"/kvqpc32.ini"), P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup);
    EXPECT_EQ(ownerGroupOther(share + u"/KVQ"),
              P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup | P::ExeGroup);
    EXPECT_FALSE(CreateEmptyFile(share + u"/kvqpc32.ini").ok());  // never over an existing file
}

// The folder's rights go in, the file's rights come out, always without execute bits. The group
// gets reading and writing only where it may write to the folder; others get nothing even if the
// folder is open to them.
TEST(NewFilePermissions, AreTheOwnersAndAGroupSharesOnlyNeverOthers)
{
    using P = QFileDevice;
    // The nine rights together, that is 0777, so the widest possible folder is among the inputs.
    const auto all = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup | P::ExeGroup
                     | P::ReadOther | P::WriteOther | P::ExeOther;
    const auto rwOwner = P::ReadOwner | P::WriteOwner;
    EXPECT_EQ(NewFilePermissions(P::ReadOwner | P::WriteOwner | P::ExeOwner, false), rwOwner);
    // A folder everyone may read gives others nothing of the school's data.
    EXPECT_EQ(NewFilePermissions(all & ~(P::WriteGroup | P::WriteOther), false), rwOwner);
    // A group share: the group reads and writes, others still nothing.
    EXPECT_EQ(NewFilePermissions(all, false), rwOwner | P::ReadGroup | P::WriteGroup);
    // A shared temporary folder (sticky) is no group share.
    EXPECT_EQ(NewFilePermissions(all, true), rwOwner);
}

}  // namespace
