/*
 * Checks how settings travel between INI files on disk and the application state: single keys, the
 * secrets file, a full load, a full save and the exit. The fixture points the application at one
 * temporary settings file; a test fills it with raw bytes, calls the function in question and then
 * looks at the application's fields, the recorded messages or the file itself. Saved values are
 * read back through platform::ini and not through ReadIni, whose handling of defaults is itself
 * under test. The exit tests replace the end of the process by a callback, so the order of the
 * closing steps can be recorded.
 */
#include "core/setup/IniSettings.h"

#include "core/App.h"
#include "core/ProgramExit.h"
#include "core/database/DatabaseConnections.h"
#include "core/setup/DatabaseLocks.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace core;
using testing_support::FakeMainWindow;
using testing_support::TestApp;

namespace {

// The tests share one temporary application and differ in the bytes they write before calling into
// core. Since write() replaces the whole file, a test may call it several times to play through
// several settings files.
class IniSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is a copy of the path, so key() goes on reading this file when a test redirects
        // MainIniPath. A test that wants key() to follow has to assign ini again, as the exit test
        // does after installing.
        ini = t.app.paths.MainIniPath;
        // Must stand before a load: an empty Pfad1 falls back to this folder, and the default for
        // the key tables is a folder beside it.
        t.app.paths.DefaultDataDir = t.path(QStringLiteral("prog/KVQPC32/KVQ/"));
    }
    // The relative name has to lead to the same file as ini, or the tests would read something
    // other than what they wrote. An ASSERT in this helper leaves only the helper; the calling
    // test runs on.
    void write(const QByteArray& content) { ASSERT_FALSE(t.writeFile(QStringLiteral("KVQPC32/KVQ/KVQPC32.INI"), content).isEmpty()); }
    QString key(const char* name, const char* section = "KVQPC")
    {
        // The marker tells a key that is absent from one that holds an empty text or 0, which
        // matters where a test expects that nothing was written.
        return platform::ini::readPrivateProfile(ini, QLatin1String(section), QLatin1String(name), QStringLiteral("<none>"));
    }

    TestApp t;
    QString ini;
};

// An absent key, an empty value and a null key name lead to the same default, and none of them
// counts as an error worth a message.
TEST_F(IniSettingsTest, ReadIniGivesTheDefaultForMissingAndEmptyValuesAndCutsLongOnes)
{
    // Leer is present without a value and Fehlt does not occur at all, so both ways to the default
    // are covered. Lang holds 300 characters to go past the length limit.
    write("[KVQPC]\r\nLeer=\r\nWert=abc\r\nLang=" + QByteArray(300, 'x') + "\r\n");
    EXPECT_EQ(ReadIni(t.app, QStringLiteral("KVQPC"), QStringLiteral("Wert"), QStringLiteral("d")), QStringLiteral("abc"));
    // Section and key are found whatever their case, as is usual for Windows INI files.
    EXPECT_EQ(ReadIni(t.app, QStringLiteral("kvqpc"), QStringLiteral("WERT"), QStringLiteral("d")), QStringLiteral("abc"));
    EXPECT_EQ(ReadIni(t.app, QStringLiteral("KVQPC"), QStringLiteral("Leer"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ReadIni(t.app, QStringLiteral("KVQPC"), QStringLiteral("Fehlt"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ReadIni(t.app, QStringLiteral("KVQPC"), QString(), QStringLiteral("d")), QStringLiteral("d"));
    // 254 of the 300 characters come back. The default is empty here, so a fallback to it could
    // not pass for the cut value.
    EXPECT_EQ(ReadIni(t.app, QStringLiteral("KVQPC"), QStringLiteral("Lang"), {}), QString(254, u'x'));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// Two outcomes have to stay apart: a missing key name is a silent success that changes nothing,
// while a write the file system refuses is returned as a failure and also shown to the user.
TEST_F(IniSettingsTest, WriteIniWithoutAKeyWritesNothingAndAFailedWriteIsShown)
{
    write("[KVQPC]\r\nA=1\r\n");
    // Comparing the raw bytes also catches a lost section or changed line ends, which reading
    // single keys would miss.
    const QByteArray before = t.readFile(ini);
    // The Windows call for writing profiles deletes a whole section when the key is null; the
    // unchanged bytes below rule that out here.
    EXPECT_TRUE(WriteIni(t.app, QStringLiteral("KVQPC"), QString(), QStringLiteral("x")).ok());
    EXPECT_EQ(t.readFile(ini), before);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // The counterpart to the null key: with a key name the same call does reach the file, so the
    // unchanged bytes above are no accident of a wrong path.
    ASSERT_TRUE(WriteIni(t.app, QStringLiteral("KVQPC"), QStringLiteral("B"), QStringLiteral("2")).ok());
    EXPECT_EQ(key("B"), QStringLiteral("2"));

    // The parent folder does not exist, so the file cannot be created there.
    t.app.paths.MainIniPath = t.path(QStringLiteral("missing/folder/KVQPC32.INI"));
    EXPECT_FALSE(WriteIni(t.app, QStringLiteral("KVQPC"), QStringLiteral("B"), QStringLiteral("3")).ok());
    // A count of exactly one also proves that the successful write before it showed nothing.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Schreiben in die Datei " + t.app.paths.MainIniPath
                                                   + u", Fehler = "));

    t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/KVQ/schema.ini"));
    // MainIniPath still leads to the missing folder, so this write can only succeed if it goes to
    // SchemaIniPath.
    ASSERT_TRUE(WriteSchemaIni(t.app, QStringLiteral("SIM.TXT"), QStringLiteral("Format"),
                               QStringLiteral("Delimited(;)"))
                    .ok());
    EXPECT_EQ(platform::ini::readPrivateProfile(t.app.paths.SchemaIniPath, QStringLiteral("SIM.TXT"),
                                                QStringLiteral("Format")),
              QStringLiteral("Delimited(;)"));
}

// Written as it stands, the value would end the Pfad1 line early and add a line FachAbt=1, which a
// later read would take for a real setting. The write is therefore refused as a whole and not cut
// at the break.
TEST_F(IniSettingsTest, WriteIniRefusesAValueWithALineBreakAndSaysWhy)
{
    write("[KVQPC]\r\nPfad1=/daten/\r\n");
    const QByteArray before = t.readFile(ini);
    const platform::Status s =
        WriteIni(t.app, QStringLiteral("KVQPC"), QStringLiteral("Pfad1"), QStringLiteral("/neu\r\nFachAbt=1"));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(t.readFile(ini), before);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Fehler beim Schreiben in die Datei " + ini
                  + u", Fehler = Der Wert für 'Pfad1' kann nicht geschrieben werden: Er enthält einen Zeilenumbruch.");
    // The default 0 comes back, so the second half of the value did not become a key of its own.
    EXPECT_EQ(ReadIni(t.app, QStringLiteral("KVQPC"), QStringLiteral("FachAbt"), QStringLiteral("0")), QStringLiteral("0"));
}

// The rule covers more than reading: a file the group may only write to is refused too. A refusal
// leaves the settings at their initial values and shows one message, while a missing file is a
// normal, silent success.
TEST_F(IniSettingsTest, TheSecretsFileIsReadOnlyWhenNoOneElseMayReadIt)
{
    t.app.paths.WindowsDir = t.path(QStringLiteral("settings/"));
    const QString secrets = t.writeFile(QStringLiteral("settings/kvqpc32.secrets"),
                                        "[Datenbank]\r\nKennwort=geheim\r\nBenutzer=verwaltung\r\n"
                                        "[Notausgang]\r\nKennwort=Zugang\r\n");
    ASSERT_EQ(SecretsFilePath(t.app), secrets);
    using P = QFileDevice;
    // The field read decides everything a row expects: the returned status, the three values and
    // whether a message appears.
    struct Case {
        const char* name;
        QFileDevice::Permissions rights;
        bool read;
    };
    const Case cases[] = {
        {"the owner's alone", P::ReadOwner | P::WriteOwner, true},
        {"readable by the group", P::ReadOwner | P::WriteOwner | P::ReadGroup, false},
        {"readable by everyone", P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther, false},
        {"writable by the group", P::ReadOwner | P::WriteOwner | P::WriteGroup, false},
        {"read-only for the owner", P::ReadOwner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::setPermissions(secrets, c.rights));
        // Without this reset the password read in the first round would still be there in the
        // second, and a refused file would look as if it had been read.
        t.app.settings = Settings();
        t.ui.messages.clear();
        EXPECT_EQ(LoadSecrets(t.app).ok(), c.read);
        EXPECT_EQ(t.app.settings.DatabasePassword, c.read ? QStringLiteral("geheim") : QString());
        // The text schule is what fresh Settings carry, so a refusal falls back to that user and
        // not to an empty name.
        EXPECT_EQ(t.app.settings.WorkspaceUser, c.read ? QStringLiteral("verwaltung") : QStringLiteral("schule"));
        EXPECT_EQ(t.app.settings.EmergencyExitCode, c.read ? QStringLiteral("Zugang") : QString());
        if (c.read) {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        } else {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Die Datei " + secrets + u" wird nicht gelesen: "));
        }
    }
    // A link to a file is not followed; no file means no password, silently.
    QFile::remove(secrets);
    // The target is never created, so the link leads nowhere. A check that follows links would
    // take this for a missing file and report success; the load has to fail instead.
    ASSERT_TRUE(QFile::link(t.path(QStringLiteral("elsewhere")), secrets));
    t.app.settings = Settings();
    EXPECT_FALSE(LoadSecrets(t.app).ok());
    QFile::remove(secrets);
    t.ui.messages.clear();
    // The settings were reset before the link case, so the empty password below comes from this
    // load and not from an earlier round.
    EXPECT_TRUE(LoadSecrets(t.app).ok());
    EXPECT_TRUE(t.app.settings.DatabasePassword.isEmpty());
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// Numbers are taken from the start of the text, so 2x gives 2 and abc gives 0. A yes or no is
// stricter: abc gives no value at all, which keeps unreadable text apart from a real false.
TEST(SettingValues, NumbersAndYesNoAsTheProgramReadsThem)
{
    EXPECT_EQ(NumericSettingValue(QStringLiteral("1")), 1.0);
    EXPECT_EQ(NumericSettingValue(QStringLiteral(" -1")), -1.0);
    EXPECT_EQ(NumericSettingValue(QStringLiteral("abc")), 0.0);
    EXPECT_EQ(NumericSettingValue(QStringLiteral("2x")), 2.0);
    EXPECT_EQ(NumericSettingValue(QString()), 0.0);
    EXPECT_EQ(BooleanSettingValue(QStringLiteral("0")), false);
    EXPECT_EQ(BooleanSettingValue(QStringLiteral("-1")), true);
    EXPECT_EQ(BooleanSettingValue(QStringLiteral("True")), true);
    EXPECT_EQ(BooleanSettingValue(QStringLiteral("false")), false);
    EXPECT_EQ(BooleanSettingValue(QStringLiteral("abc")), std::nullopt);
}

// Positions are checked against the screen with some room left at its edge. Left 18200 is 1000
// short of 19200 and is kept, although a width of 8000 then reaches 26200; Top 10000 is only 800
// short of 10800 and becomes 0.
TEST(WindowPlacementFromSettings, KeepsTheWindowOnTheScreen)
{
    const QSize screen(19200, 10800);
    // State 1 is not restored but turned into 0, whereas the maximised state 2 passes unchanged.
    EXPECT_EQ(PlacementFromSettings(1, 100, 100, 9135, 6900, screen).WindowState, 0);
    EXPECT_EQ(PlacementFromSettings(2, 100, 100, 9135, 6900, screen).WindowState, 2);
    // Only the coordinate that is off the screen is reset: Left 30000 becomes 0, while Top and
    // Width keep what was given.
    const WindowPlacement p = PlacementFromSettings(0, 30000, 500, 8000, 6000, screen);
    EXPECT_EQ(p.Left, 0);
    EXPECT_EQ(p.Top, 500);
    EXPECT_EQ(p.Width, 8000);
    EXPECT_EQ(PlacementFromSettings(0, -500, 10000, 8000, 6000, screen).Left, 0);
    EXPECT_EQ(PlacementFromSettings(0, 100, 10000, 8000, 6000, screen).Top, 0);
    EXPECT_EQ(PlacementFromSettings(0, 18200, 9800, 8000, 6000, screen).Left, 18200);
}

TEST_F(IniSettingsTest, LoadSettingsFillsOptionsPlacementAndFolders)
{
    // WindowHeight and Pfad3 are left out on purpose and Pfad1 is empty, so one load shows set,
    // empty and absent keys side by side. UpdateFachAbt=0 contradicts FachAbt=1 to show which of
    // them wins.
    write("[KVQPC]\r\nWindowState=1\r\nWindowLeft=30000\r\nWindowTop=-500\r\nWindowWidth=8000\r\n"
          "FachAbt=1\r\nUpdateFachAbt=0\r\nWohnorte=0\r\nAutoSave=-1\r\nAutoFarbe=1\r\nMinuten=True\r\n"
          "Pfad1=\r\nPfad2=D:\\daten\\kvq\\\r\n[Options]\r\nSystemDB=C:\\kvq\\System.mdw\r\n");
    FakeMainWindow window;
    // The window has to be known before the load, which hands the placement over to it.
    t.app.setup.MainWindow = &window;
    ASSERT_TRUE(LoadSettings(t.app).ok());

    EXPECT_TRUE(window.placementSet);
    EXPECT_EQ(window.placement.WindowState, 0);
    EXPECT_EQ(window.placement.Left, 0);
    EXPECT_EQ(window.placement.Top, 0);
    EXPECT_EQ(window.placement.Width, 8000);
    // No WindowHeight in the file, so this is the default height.
    EXPECT_EQ(window.placement.Height, 6900);
    EXPECT_TRUE(t.app.DepartmentMode);
    EXPECT_TRUE(t.app.DepartmentUpdateMode);  // follows the department mode
    const Options& o = t.app.options;
    EXPECT_TRUE(o.MigrationSheetOption);   // default -1
    EXPECT_FALSE(o.ResidenceSheetOption);  // set to 0
    EXPECT_FALSE(o.AgeStructureOption);    // default 0
    EXPECT_TRUE(o.AlevitenOption);
    EXPECT_TRUE(o.AutoSaveOption);
    EXPECT_TRUE(o.RedWeaknessColours);
    EXPECT_TRUE(o.MinuteModel);
    const QString data = t.app.paths.DefaultDataDir;
    EXPECT_EQ(t.app.paths.SurveyDbDir, data);  // present but empty: the default
    // The folder is turned into forward slashes with its final separator kept, while the SystemDB
    // path below stays exactly as written.
    EXPECT_EQ(t.app.paths.AdminDbDir, QStringLiteral("D:/daten/kvq/"));
    // With no Pfad3 the folder is derived from the default data folder: prog/KVQPC32/KVQ/ leads to
    // prog/KVQPC32/Keytabs, without a final separator.
    EXPECT_EQ(t.app.paths.KeyTablesDir, t.path(QStringLiteral("prog/KVQPC32/Keytabs")));
    EXPECT_EQ(t.app.paths.WorkgroupFile, QStringLiteral("C:\\kvq\\System.mdw"));
}

// The switch sits in a second INI file in the program folder. A missing section, 0 and abc leave
// it off; 1 and -1 turn it on, whatever the case of section and key.
TEST_F(IniSettingsTest, TheOfficesSwitchLetsTheDeliveryPassHardErrors)
{
    write("[KVQPC]\r\n");
    t.app.paths.ProgramDir = t.path(QStringLiteral("prog/"));
    for (const auto& [content, bypass] : {std::pair("", false), std::pair("[WEP4810]\r\nTLanghofu=0\r\n", false),
                                          std::pair("[WEP4810]\r\nTLanghofu=abc\r\n", false),
                                          std::pair("[wep4810]\r\ntlanghofu=1\r\n", true),
                                          std::pair("[WEP4810]\r\nTLanghofu=-1\r\n", true)}) {
        SCOPED_TRACE(content);
        t.writeFile(QStringLiteral("prog/PRQPL32.INI"), QByteArray("[Erhebung]\r\nErhebungsjahr=23\r\n") + content);
        // Starting from the opposite value forces the load to set the flag in both directions, so
        // a switch left on by an earlier load cannot survive.
        t.app.HardErrorGateBypass = !bypass;
        ASSERT_TRUE(LoadSettings(t.app).ok());
        EXPECT_EQ(t.app.HardErrorGateBypass, bypass);
    }
}

// Keys differ in how strict they are: abc in FachAbt simply counts as off, but an unreadable
// Minuten or a WindowState of 7 ends the load with an error number.
TEST_F(IniSettingsTest, MissingKeysGiveTheDefaultsAndWrongValuesStopTheReading)
{
    write("[KVQPC]\r\nFachAbt=abc\r\n");
    ASSERT_TRUE(LoadSettings(t.app).ok());
    // No main window is set here, so the placement is looked up in the set-up state, where it is
    // kept for later.
    EXPECT_EQ(t.app.setup.MainWindowPlacement.WindowState, 2);
    EXPECT_FALSE(t.app.DepartmentMode);
    EXPECT_FALSE(t.app.DepartmentUpdateMode);
    EXPECT_FALSE(t.app.options.MinuteModel);
    EXPECT_TRUE(t.app.options.ResidenceSheetOption);

    write("[KVQPC]\r\nMinuten=vielleicht\r\nAutoSave=-1\r\n");
    const platform::Status s = LoadSettings(t.app);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().number, 13);
    // AutoSave stands after Minuten in the file, yet it is already set: the order of reading is
    // the program's own, and a failed load does not take back what it has read.
    EXPECT_TRUE(t.app.options.AutoSaveOption);  // read before the failing key

    write("[KVQPC]\r\nWindowState=7\r\n");
    EXPECT_EQ(LoadSettings(t.app).error().number, 380);
}

TEST_F(IniSettingsTest, SaveSettingsTakesTheTicksAndPlacementOfTheMainWindow)
{
    // These numbers differ from the ones the window reports, so the saved file shows which of the
    // two was kept.
    write("[KVQPC]\r\nWindowTop=111\r\nWindowLeft=222\r\nWindowWidth=333\r\nWindowHeight=444\r\n");
    Paths& p = t.app.paths;
    p.SurveyDbPath = QStringLiteral("/d/KVQ/KVQPC.MDB");
    p.AdminDbPath = QStringLiteral("/d/KVQ/KVQVW.MDB");
    p.SurveyDbDir = QStringLiteral("/d/KVQ/");
    p.AdminDbDir = QStringLiteral("/d/KVQ/");
    p.KeyTablesDir = QStringLiteral("/d/KEYTABS/");
    // The option globals say otherwise: the ticks count.
    t.app.options.AutoSaveOption = false;
    t.app.options.MinuteModel = true;
    FakeMainWindow window;
    window.checked[QStringLiteral("mnuOptDatenSichern")] = true;
    window.checked[QStringLiteral("mnuOptUnterrichtInMin")] = false;
    // The order is state, left, top, width, height. Had a maximised window's placement been saved,
    // WindowTop would now be 2 and not 111.
    window.placement = {2, 1, 2, 3, 4};
    t.app.setup.MainWindow = &window;

    ASSERT_TRUE(SaveSettings(t.app).ok());
    EXPECT_EQ(key("DatabaseName"), p.SurveyDbPath);
    EXPECT_EQ(key("VwDatabaseName"), p.AdminDbPath);
    // A tick is stored as -1 and a missing tick as 0, the form the load turns back into yes and
    // no.
    EXPECT_EQ(key("AutoSave"), QStringLiteral("-1"));
    EXPECT_EQ(key("Minuten"), QStringLiteral("0"));
    EXPECT_EQ(key("WindowState"), QStringLiteral("2"));
    // Maximised: the normal placement of before stays.
    EXPECT_EQ(key("WindowTop"), QStringLiteral("111"));
    EXPECT_EQ(key("WindowHeight"), QStringLiteral("444"));
    EXPECT_EQ(key("Pfad1"), QStringLiteral("/d/KVQ/"));
    EXPECT_EQ(key("Pfad3"), QStringLiteral("/d/KEYTABS/"));

    // In state 0 the four numbers are the window's real place, so this time they replace the old
    // ones.
    window.placement = {0, 1440, 720, 9000, 7000};
    ASSERT_TRUE(SaveSettings(t.app).ok());
    EXPECT_EQ(key("WindowState"), QStringLiteral("0"));
    EXPECT_EQ(key("WindowLeft"), QStringLiteral("1440"));
    EXPECT_EQ(key("WindowTop"), QStringLiteral("720"));
    EXPECT_EQ(key("WindowWidth"), QStringLiteral("9000"));
    EXPECT_EQ(key("WindowHeight"), QStringLiteral("7000"));
}

// The order of saving shows in what remains: the database names are written first, then the
// missing window makes the save fail, and neither options nor folders follow.
TEST_F(IniSettingsTest, WithoutAMainWindowOnlyTheDatabaseNamesAreSaved)
{
    write("[KVQPC]\r\n");
    t.app.paths.SurveyDbPath = QStringLiteral("/d/KVQPC.MDB");
    EXPECT_FALSE(SaveSettings(t.app).ok());
    EXPECT_EQ(key("DatabaseName"), QStringLiteral("/d/KVQPC.MDB"));
    EXPECT_EQ(key("AutoSave"), QStringLiteral("<none>"));
    EXPECT_EQ(key("Pfad1"), QStringLiteral("<none>"));
}

// The order matters at each step: settings are saved while the window still exists, forms are
// unloaded while the databases are still open, and the process ends only after these are closed.
TEST_F(IniSettingsTest, TheExitSavesUnloadsClosesAndEnds)
{
    testing_support::installLocally(t, t.path(QStringLiteral("prog")));
    // Installing gave the application another settings file, and key() has to look there.
    ini = t.app.paths.MainIniPath;
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    LockDatabaseFiles(t.app);
    // Makes sure a lock exists at the start; otherwise the checks for its release at the end would
    // pass without one.
    ASSERT_TRUE(t.app.setup.Locks->Holds(t.app.paths.SurveyDbPath));

    FakeMainWindow window;
    window.placement = {0, 10, 20, 30, 40};
    t.app.setup.MainWindow = &window;
    QStringList steps;
    // The expectations inside run at the moment of the step itself. After ExitProgram returns, it
    // would be too late to see what was still open or already saved.
    t.app.unloadAllForms = [&] {
        steps.append(QStringLiteral("unload"));
        EXPECT_EQ(key("WindowLeft"), QStringLiteral("10"));  // saved before
        EXPECT_TRUE(t.app.db.SurveyDb != nullptr);          // closed after
    };
    // Stands in for the real end of the process, so ExitProgram returns and the test can go on.
    t.app.endProcess = [&](int code) {
        steps.append(u"end " + QString::number(code));
        // Accepts both a released database object and one that is merely closed.
        EXPECT_FALSE(t.app.db.SurveyDb && t.app.db.SurveyDb->isOpen());
    };

    ExitProgram(t.app);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("unload"), QStringLiteral("end 0")}));
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral("Einstellungen werden gespeichert, bitte warten...")));
    EXPECT_FALSE(t.ui.busyCursor);
    EXPECT_FALSE(t.app.setup.Locks->Holds(t.app.paths.SurveyDbPath));
    // The release must also remove the lock file on disk, not just the entry held in memory.
    EXPECT_FALSE(QFile::exists(DatabaseLockPath(t.app.paths.SurveyDbPath)));
}

// A settings file that cannot be written must not keep the user in the program: the failures are
// shown, and the process still ends exactly once.
TEST_F(IniSettingsTest, TheExitGoesOnWhenNothingCanBeSaved)
{
    t.app.paths.MainIniPath = t.path(QStringLiteral("missing/KVQPC32.INI"));
    int ended = 0;
    t.app.endProcess = [&](int) { ++ended; };
    ExitProgram(t.app);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(t.ui.messages.isEmpty());  // the failed writes were shown
}

}  // namespace
