#include "platform/files/Files.h"
#include "support/TestApp.h"

#include <QDir>

#include <gtest/gtest.h>

namespace files = platform::files;

namespace {

TEST(FilesTest, FindsNamesWhateverTheirCase)
{
    testing_support::TestApp t;
    t.writeFile(QStringLiteral("KVQPC32/KEYTABS/KVQTABS.MDB"), "x");
    t.writeFile(QStringLiteral("KVQPC32/KEYTABS/schulver.mdb"), "y");
    t.writeFile(QStringLiteral("Mixed/a.txt"), "lower");
    t.writeFile(QStringLiteral("Mixed/A.txt"), "upper");

    const QString base = t.dir.path();
    EXPECT_EQ(files::findCaseInsensitive(base + u"/kvqpc32/keytabs/kvqtabs.mdb"),
              base + u"/KVQPC32/KEYTABS/KVQTABS.MDB");
    EXPECT_EQ(files::findCaseInsensitive(base + u"/KVQPC32/Keytabs/SCHULVER.MDB"),
              base + u"/KVQPC32/KEYTABS/schulver.mdb");
    // An exact match wins over one of another case.
    EXPECT_EQ(files::findCaseInsensitive(base + u"/Mixed/A.txt"), base + u"/Mixed/A.txt");
    EXPECT_EQ(files::findCaseInsensitive(base + u"/KVQPC32/KEYTABS/missing.mdb"), QString());
    EXPECT_EQ(files::resolve(base + u"/new.txt"), base + u"/new.txt");

    EXPECT_TRUE(files::fileExists(base + u"/kvqpc32/keytabs/KvqTabs.mdb"));
    EXPECT_FALSE(files::fileExists(base + u"/kvqpc32/keytabs"));
    EXPECT_TRUE(files::folderExists(base + u"/kvqpc32/keytabs"));
}

TEST(FilesTest, JoinsPathsWithOneSeparator)
{
    EXPECT_EQ(files::joinPath(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(files::joinPath(QStringLiteral("/a"), QStringLiteral("/b")), QStringLiteral("/a/b"));
    EXPECT_EQ(files::joinPath(QString(), QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(files::withTrailingSlash(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(files::toNativeSeparators(QStringLiteral("KVQPC32\\KVQ\\")), QStringLiteral("KVQPC32/KVQ/"));
}

TEST(FilesTest, TextLinesAreCodePage1252WithCrLf)
{
    testing_support::TestApp t;
    const QString path = t.path(QStringLiteral("out.txt"));
    ASSERT_TRUE(files::writeTextLines(path, {QStringLiteral("Größe"), QString(), QStringLiteral("€ 5")}).ok());
    EXPECT_EQ(t.readFile(path), QByteArray("Gr\xF6\xDF" "e\r\n\r\n\x80 5\r\n"));

    const auto lines = files::readTextLines(path);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines.value(), (QStringList{QStringLiteral("Größe"), QString(), QStringLiteral("€ 5")}));

    EXPECT_FALSE(files::readTextLines(t.path(QStringLiteral("missing.txt"))).ok());
}

TEST(FilesTest, SettingsFolderFollowsTheEnvironment)
{
    qputenv("KVQ_WINDOWS_DIR", "/tmp/kvq-windows");
    EXPECT_EQ(files::settingsFolder(), QStringLiteral("/tmp/kvq-windows/"));
    qunsetenv("KVQ_WINDOWS_DIR");
    EXPECT_TRUE(files::settingsFolder().endsWith(u"/kvq/"));
    EXPECT_TRUE(files::tempFolder().endsWith(u'/'));
}

}  // namespace
