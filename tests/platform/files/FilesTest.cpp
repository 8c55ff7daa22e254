/*
 * Checks the file helpers and the program lock against real files, mostly in the folder of a
 * TestApp that each such test makes for itself. The cases cover finding paths whatever their case,
 * joining paths, text in code page 1252, new files with given rights, and the rights of a lock
 * file. Some of the tests change state of the whole process, namely the file-creation mask and the
 * variable KVQ_WINDOWS_DIR, so they must not run beside others in the same process.
 */
#include "platform/files/Files.h"
#include "platform/files/ProgramLock.h"
#include "support/FileRights.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace files = platform::files;

namespace {

TEST(FilesTest, FindsNamesWhateverTheirCase)
{
    testing_support::TestApp t;
    t.writeFile(QStringLiteral("KVQPC32/KEYTABS/KVQTABS.MDB"), "x");
    t.writeFile(QStringLiteral("KVQPC32/KEYTABS/schulver.mdb"), "y");
    // Two names that differ only in case need a file system that tells them apart; on another one
    // the second write would replace the first file.
    t.writeFile(QStringLiteral("Mixed/a.txt"), "lower");
    t.writeFile(QStringLiteral("Mixed/A.txt"), "upper");

    const QString base = t.dir.path();
    // The result carries the spelling found on disk for every part, folders included, not the
    // spelling asked for.
    EXPECT_EQ(files::findCaseInsensitive(base + u"/kvqpc32/keytabs/kvqtabs.mdb"),
              base + u"/KVQPC32/KEYTABS/KVQTABS.MDB");
    EXPECT_EQ(files::findCaseInsensitive(base + u"/KVQPC32/Keytabs/SCHULVER.MDB"),
              base + u"/KVQPC32/KEYTABS/schulver.mdb");
    // An exact match wins over one of another case.
    EXPECT_EQ(files::findCaseInsensitive(base + u"/Mixed/A.txt"), base + u"/Mixed/A.txt");
    EXPECT_EQ(files::findCaseInsensitive(base + u"/KVQPC32/KEYTABS/missing.mdb"), QString());
    // Where findCaseInsensitive gives an empty string for a missing file, resolve returns the path
    // as asked, so that it can name a file still to be made.
    EXPECT_EQ(files::resolve(base + u"/new.txt"), base + u"/new.txt");

    EXPECT_TRUE(files::fileExists(base + u"/kvqpc32/keytabs/KvqTabs.mdb"));
    EXPECT_TRUE(files::fileExists(base + u"/KVQPC32/KEYTABS/KVQTABS.MDB"));
    // A folder is not a file, whether its name is spelled exactly or has to be searched for.
    EXPECT_FALSE(files::fileExists(base + u"/kvqpc32/keytabs"));
    EXPECT_FALSE(files::fileExists(base + u"/KVQPC32/KEYTABS"));
    EXPECT_FALSE(files::fileExists(base + u"/KVQPC32/KEYTABS/missing.mdb"));
    EXPECT_FALSE(files::fileExists(QString()));
    EXPECT_TRUE(files::folderExists(base + u"/kvqpc32/keytabs"));
}

TEST(FilesTest, JoinsPathsWithOneSeparator)
{
    EXPECT_EQ(files::joinPath(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(files::joinPath(QStringLiteral("/a"), QStringLiteral("/b")), QStringLiteral("/a/b"));
    // An empty folder adds no separator; a leading slash would turn the relative name into an
    // absolute path.
    EXPECT_EQ(files::joinPath(QString(), QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(files::withTrailingSlash(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(files::toNativeSeparators(QStringLiteral("KVQPC32\\KVQ\\")), QStringLiteral("KVQPC32/KVQ/"));
}

TEST(FilesTest, TextLinesAreCodePage1252WithCrLf)
{
    testing_support::TestApp t;
    const QString path = t.path(QStringLiteral("out.txt"));
    ASSERT_TRUE(files::writeTextLines(path, {QStringLiteral("Größe"), QString(), QStringLiteral("€ 5")}).ok());
    // The literal is split after \xDF because the e that follows is a hex digit and would be read
    // as part of the escape. The last line ends with CR LF too.
    EXPECT_EQ(t.readFile(path), QByteArray("Gr\xF6\xDF" "e\r\n\r\n\x80 5\r\n"));

    const auto lines = files::readTextLines(path);
    ASSERT_TRUE(lines.ok());
    // The empty line in the middle is kept, while the final CR LF adds no fourth line.
    EXPECT_EQ(lines.value(), (QStringList{QStringLiteral("Größe"), QString(), QStringLiteral("€ 5")}));

    EXPECT_FALSE(files::readTextLines(t.path(QStringLiteral("missing.txt"))).ok());
}

TEST(FilesTest, ANewFileIsMadeWithItsRightsAndContentOrNotAtAll)
{
    testing_support::TestApp t;
    using Perm = QFileDevice::Permission;
    const QFileDevice::Permissions ownerOnly = Perm::ReadOwner | Perm::WriteOwner;
    const QFileDevice::Permissions group = ownerOnly | Perm::ReadGroup | Perm::WriteGroup;
    // Large and seven bytes over a whole number of MiB, so that writing in blocks would leave an
    // uneven rest.
    const QByteArray big(3 * 1024 * 1024 + 7, 'x');
    struct Case {
        const char* name;
        QFileDevice::Permissions rights;
        QByteArray bytes;
    };
    // The length 14 is given because the text holds a zero byte, where a plain literal would be
    // cut short.
    const Case cases[] = {
        {"empty.txt", ownerOnly, QByteArray()},
        {"line.txt", group, QByteArray("01 100002 \x00\xFF\r\n", 14)},
        {"big.txt", ownerOnly, big},
    };
    // This mask would turn the group rights 0660 into 0600, so the second case passes only if the
    // rights are set whatever the mask.
    const mode_t oldMask = ::umask(0077);
    for (const Case& c : cases) {
        const QString path = t.path(QLatin1String(c.name));
        ASSERT_TRUE(files::writeNewFileWithRights(path, c.rights, c.bytes).ok()) << c.name;
        EXPECT_EQ(t.readFile(path), c.bytes) << c.name;
        // Qt also reports the rights of the current user beside those of the owner. They are taken
        // out, as the expected values name only owner and group.
        const QFileDevice::Permissions all = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        EXPECT_EQ(QFile(path).permissions() & ~all, c.rights) << c.name;
        // A file that is there already is left as it is.
        const platform::Status again = files::writeNewFileWithRights(path, c.rights, QByteArray("other"));
        ASSERT_FALSE(again.ok()) << c.name;
        // The number tells the two failures apart: 58 for a file already there, 75 further down
        // for a missing folder, which is not created either.
        EXPECT_EQ(again.error().number, 58) << c.name;
        EXPECT_EQ(t.readFile(path), c.bytes) << c.name;
    }
    ::umask(oldMask);

    const platform::Status noFolder =
        files::writeNewFileWithRights(t.path(QStringLiteral("missing/file.txt")), ownerOnly, QByteArray("x"));
    ASSERT_FALSE(noFolder.ok());
    EXPECT_EQ(noFolder.error().number, 75);
    EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("missing/file.txt"))));
}

TEST(FilesTest, SettingsFolderFollowsTheEnvironment)
{
    // The value has no slash at its end; the folder returned must have one.
    qputenv("KVQ_WINDOWS_DIR", "/tmp/kvq-windows");
    EXPECT_EQ(files::settingsFolder(), QStringLiteral("/tmp/kvq-windows/"));
    qunsetenv("KVQ_WINDOWS_DIR");
    EXPECT_TRUE(files::settingsFolder().endsWith(u"/kvq/"));
    EXPECT_TRUE(files::tempFolder().endsWith(u'/'));
}

// A lock file names the process, its host and program: the lock a program
// holds is its user's alone whatever the file-creation mask, and shared with
// the group in a group share, where the group's programs must read it.
TEST(FilesTest, ALockFileHeldIsItsUsersAlone)
{
    testing_support::TestApp t;
    // Under this mask a file made with 0666 would end as 0644, readable by all, so the lock has to
    // narrow its rights itself.
    const testing_support::ScopedUmask mask(022);
    using P = QFileDevice::Permission;
    const QString shared = t.path(QStringLiteral("gruppe"));
    ASSERT_TRUE(QDir().mkpath(shared));
    // Set explicitly, since the mask takes the group's write right from a new folder: 0777 becomes
    // 0755. The folder's group rights are what makes the second lock a shared one.
    ASSERT_TRUE(QFile::setPermissions(shared, P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup
                                                  | P::WriteGroup | P::ExeGroup));
    const std::pair<QString, QFileDevice::Permissions> cases[] = {
        {t.path(QStringLiteral("kvqpc32.lock")), testing_support::kOwnerAlone},
        {shared + u"/KVQPC.MDB.lock", testing_support::kOwnerAlone | P::ReadGroup | P::WriteGroup},
    };
    for (const auto& [lockFile, rights] : cases) {
        SCOPED_TRACE(lockFile.toStdString());
        // The lock lives until the end of the round, so the rights are read while it is held.
        files::ProgramLock lock(lockFile);
        ASSERT_TRUE(lock.Acquire());
        EXPECT_EQ(testing_support::OwnerGroupOtherRights(lockFile), rights);
    }
}

}  // namespace
