/*
 * Checks the file helpers on real files in the temporary folder of a TestApp. Tests that touch
 * files make their own TestApp, so paths, import flags, locks and recorded messages do not carry
 * over from one to the next. Most helpers are run over tables of input and expected result; the
 * working-copy test instead goes step by step through the lock states, and its order matters.
 */
#include "core/FileHelpers.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/SetupState.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace core;
using namespace Qt::StringLiterals;
using testing_support::TestApp;

namespace {

TEST(FileHelpersTest, SplitsPathsAtTheLastSeparator)
{
    struct Case { const char* path; const char* file; const char* dir; };
    // Backslash and slash both separate, and the last one belongs to neither part: "C:\" gives an
    // empty file name and the directory "C:". Without a separator the whole text is the file name
    // and the directory is empty.
    const Case cases[] = {
        {"C:\\KVQPC32\\KVQ\\kvqpc.mdb", "kvqpc.mdb", "C:\\KVQPC32\\KVQ"},
        {"C:\\", "", "C:"},
        {"kvqpc.mdb", "kvqpc.mdb", ""},
        {"", "", ""},
        {"/home/schule/KVQ/kvqvw.mdb", "kvqvw.mdb", "/home/schule/KVQ"},
        {"/home/schule/", "", "/home/schule"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameOfPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.file)) << c.path;
        EXPECT_EQ(DirectoryOfPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.dir)) << c.path;
    }
}

TEST(FileHelpersTest, FileExistsFindsFilesOnlyWhateverTheirCase)
{
    TestApp t;
    t.writeFile(QStringLiteral("KVQTABS.MDB"), "x");
    // The file was written in upper case and is asked for in lower case, so a plain lookup would
    // fail on a file system that tells case apart.
    EXPECT_TRUE(FileExists(t.path(QStringLiteral("kvqtabs.mdb"))));
    EXPECT_FALSE(FileExists(t.path(QStringLiteral("missing.mdb"))));
    EXPECT_FALSE(FileExists(t.dir.path()));
    EXPECT_FALSE(FileExists(t.path(QStringLiteral("no/folder/file"))));
}

TEST(FileHelpersTest, FreeDiskSpaceIsMinusOneForNoFileSystem)
{
    TestApp t;
    EXPECT_EQ(FreeDiskSpace(QStringLiteral("Q:\\daten"), false), -1);
    EXPECT_EQ(FreeDiskSpace(QString(), false), -1);
    // A folder that does not exist yet still has to give the space of the file system it would lie
    // on. The flag switches from megabytes to gigabytes, so 10240 becomes 10; the tolerance of 1.0
    // allows for other programs writing between the two calls.
    const double mb = FreeDiskSpace(t.path(QStringLiteral("not/yet/made")), false);
    const double gb = FreeDiskSpace(t.dir.path(), true);
    EXPECT_GT(mb, 0);
    EXPECT_NEAR(gb, mb / 1024.0, 1.0);
}

TEST(FileHelpersTest, ReadDecompressResultReadsTheFirstLineAsANumber)
{
    TestApp t;
    EXPECT_EQ(ReadDecompressResult(t.app), 0);  // no file
    struct Case { QByteArray content; int expected; };
    // Blanks around the number are ignored and a sign is kept. An empty file and a text that is no
    // number give 0, the same as no file, so 0 alone does not show that a result was written.
    const Case cases[] = {{" 3 \r\nrest", 3}, {"", 0}, {"abc\r\n", 0}, {"-2", -2}};
    for (const Case& c : cases) {
        t.writeFile(QStringLiteral("comp/comp.rc"), c.content);
        EXPECT_EQ(ReadDecompressResult(t.app), c.expected) << c.content.toStdString();
    }
}

TEST(FileHelpersTest, DetectDosCharsetLooksAtTheFirstLineOnly)
{
    TestApp t;
    struct Case { QByteArray content; bool dos; bool ansi; };
    // The literals are split after a hex escape because C++ takes as many hex digits as follow:
    // the "dc" of "dchen" would otherwise become part of \x84. In these rows the ANSI flag is
    // expected only together with the DOS flag; a lone \xDF sets neither.
    const Case cases[] = {
        {"Name;M\x84" "dchen\r\n", true, false},          // DOS ä
        {"M\x84" "dchen Stra\xDF" "e\r\n", true, true},   // DOS ä and Windows ß
        {"Stra\xDF" "e\r\n", false, false},               // Windows ß alone is not DOS
        {"plain\r\nM\x84" "dchen\r\n", false, false},     // only the first line counts
        {"plain\rM\x84" "dchen", false, false},           // a line ends at a lone CR
        {"plain\nM\x84" "dchen", false, false},           // or at a lone LF
        {"\r\nM\x84" "dchen\r\n", false, false},         // an empty first line
        {"M\x84" "dchen \xDF", true, true},                // a file without a line end
    };
    for (const Case& c : cases) {
        const QString path = t.writeFile(QStringLiteral("import.txt"), c.content);
        const auto r = DetectDosCharset(t.app, path);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value(), c.dos) << c.content.toStdString();
        EXPECT_EQ(t.app.import.ImportFileIsDos, c.dos);
        EXPECT_EQ(t.app.import.ImportFileHasAnsiUmlauts, c.ansi) << c.content.toStdString();
        // The bytes in hand give the same answer, the flags cleared first.
        t.app.import.ImportFileIsDos = !c.dos;
        // Both flags start as the opposite of what is expected, so a call that left one untouched
        // would fail the row.
        t.app.import.ImportFileHasAnsiUmlauts = !c.ansi;
        const auto ofBytes = DetectDosCharsetOf(t.app, c.content);
        ASSERT_TRUE(ofBytes.ok());
        EXPECT_EQ(ofBytes.value(), c.dos) << c.content.toStdString();
        EXPECT_EQ(t.app.import.ImportFileIsDos, c.dos);
        EXPECT_EQ(t.app.import.ImportFileHasAnsiUmlauts, c.ansi) << c.content.toStdString();
    }
    // Empty content is an error, yet the DOS flag must still be reset: it goes in as true and has
    // to come out false.
    t.app.import.ImportFileIsDos = true;
    EXPECT_FALSE(DetectDosCharsetOf(t.app, QByteArray()).ok());
    EXPECT_FALSE(t.app.import.ImportFileIsDos);
    EXPECT_FALSE(DetectDosCharset(t.app, t.writeFile(QStringLiteral("empty.txt"), "")).ok());
    EXPECT_FALSE(DetectDosCharset(t.app, t.path(QStringLiteral("missing.txt"))).ok());
}

TEST(FileHelpersTest, ConvertAsciiFileToAnsiCopiesLinesIntoTheWorkingFolder)
{
    TestApp t;
    const QString source = t.writeFile(QStringLiteral("in/V1123456.230"), "00\x84x\r\n\r\n81abc");
    // The extension gives way to ".$$$", and a name without a dot just gets it appended. The last
    // line, "81abc", has no line end in the source but gets CR LF in the copy.
    const QString target = ConvertAsciiFileToAnsi(t.app, source);
    EXPECT_EQ(target, t.app.paths.DefaultDataDir + u"arbeitskopien/V1123456.$$$");
    // Bytes are not mapped; an empty line is written as LF CR before its line break.
    EXPECT_EQ(t.readFile(target), QByteArray("00\x84x\r\n\n\r\r\n81abc\r\n"));
    EXPECT_TRUE(t.ui.messages.isEmpty());

    const QString noDot = t.writeFile(QStringLiteral("in/LEHRER"), "x");
    EXPECT_EQ(ConvertAsciiFileToAnsi(t.app, noDot), t.app.paths.DefaultDataDir + u"arbeitskopien/LEHRER.$$$");
}

// What a killed reading left in the working folder, and an earlier
// version's converted copy in the data folder, go only while this program
// holds the survey database: another program's running reading may be
// using them.
TEST(FileHelpersTest, LeftWorkingCopiesGoOnlyWhileThisProgramHoldsTheSurveyDatabase)
{
    TestApp t;
    t.createDatabaseFiles();
    const QString older = t.app.paths.DefaultDataDir + u"V1100001.$$$"_s;
    const QString users = t.app.paths.DefaultDataDir + u"arbeitskopien/abt.txt"_s;
    ASSERT_TRUE(MakeWorkingCopiesFolder(t.app));
    for (const QString& file : {older, users}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    }
    // The source "in/abt" becomes abt.$$$, right beside the abt.txt made above, so the two differ
    // only in their extension and the removal has to tell them apart by it.
    const QStringList copies = {ConvertAsciiFileToAnsi(t.app, t.writeFile(u"in/abt"_s, "x")), older};
    const auto left = [&] {
        int n = 0;
        for (const QString& copy : copies)
            n += QFileInfo::exists(copy) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(left(), 2);

    RemoveLeftWorkingCopies(t.app);  // no locks at all
    EXPECT_EQ(left(), 2);
    // A lock object that holds nothing must count the same as none; its mere existence does not
    // allow the removal.
    t.app.setup.Locks = std::make_unique<DatabaseFileLocks>();
    RemoveLeftWorkingCopies(t.app);  // the survey database not held
    EXPECT_EQ(left(), 2);
    // Stops the test unless the lock was really taken, since the removal below would otherwise
    // fail for the wrong reason.
    ASSERT_EQ(t.app.setup.Locks->Lock({t.app.paths.SurveyDbPath}), QStringList{t.app.paths.SurveyDbPath});
    RemoveLeftWorkingCopies(t.app);
    EXPECT_EQ(left(), 0);
    EXPECT_TRUE(QFileInfo::exists(users)) << "a file that is no working copy went";
    t.app.setup.Locks.reset();
}

TEST(FileHelpersTest, ConvertAsciiFileToAnsiReportsAFailure)
{
    TestApp t;
    const QString missing = t.path(QStringLiteral("missing.txt"));
    // A failure shows in two ways: an empty name for the caller and exactly one warning for the
    // user.
    EXPECT_EQ(ConvertAsciiFileToAnsi(t.app, missing), QString());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Fehler beim Konvertieren der Datei " + missing + u"\r\nvom ASCII-Format in das ANSI-Format");
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Bitte beachten"));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);
}

TEST(FileHelpersTest, EnsureSchoolFolderMakesUpperCaseFoldersBelowKvqpc32)
{
    TestApp t;
    t.app.paths.WorkDir = t.dir.path() + u"/schule";
    EnsureSchoolFolder(t.app, QStringLiteral("KVQPC32"));
    EnsureSchoolFolder(t.app, QStringLiteral("keytabs"));
    EnsureSchoolFolder(t.app, QStringLiteral("keytabs"));  // exists: nothing happens
    EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("schule/KVQPC32"))).isDir());
    EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("schule/KVQPC32/KEYTABS"))).isDir());
    // Holds only where the file system tells upper from lower case; elsewhere this path would find
    // KEYTABS.
    EXPECT_FALSE(QFileInfo(t.path(QStringLiteral("schule/KVQPC32/keytabs"))).exists());
}

TEST(FileHelpersTest, TempAndWindowsFoldersAreStandIns)
{
    TestApp t;
    QueryTempDir(t.app);
    // QDir::tempPath() normally ends without a slash, while the stored folder carries one, so a
    // file name can be appended directly.
    EXPECT_EQ(t.app.paths.TempDir, QDir::tempPath() + u'/');
    EXPECT_EQ(WindowsDirectory(t.app), t.path(QStringLiteral("windows/")));
    EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("windows"))).isDir());
}

}  // namespace
