/*
 * Drives the read, write and delete calls for INI profile files against real files on disk and
 * compares either the value read back or the exact bytes left behind. Most tests seed a file
 * through the fixture, act on it through the profile functions, then read the raw bytes, so line
 * endings, key spelling and untouched lines are checked along with values. Within a test the steps
 * often build on the file state left by the step before, so their order matters.
 */
#include "platform/ini/IniFile.h"
#include "support/TestApp.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::ini::readPrivateProfile;
using platform::ini::writePrivateProfile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each TEST_F, so no test shares this object with
    // another.
    testing_support::TestApp t;
    // Returns the path of the written file, which the profile functions take as their first
    // argument.
    QString file(const QByteArray& bytes) { return t.writeFile(QStringLiteral("test.ini"), bytes); }
};

TEST_F(IniFileTest, ReadsSectionsAndKeysWithoutRegardToCaseFirstMatchWins)
{
    // The section name occurs twice in different case, and so does the key within the first
    // section, so both first-match rules are tested by one file.
    const QString ini = file("[KVQPC]\r\nPfad1=C:\\Daten\\\r\npfad1=second\r\n"
                             "[Options]\r\nSystemDB=  sys.mdw  \r\n"
                             "[kvqpc]\r\nAutoSave=-1\r\n");
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"KVQPC", "Pfad1", "C:\\Daten\\"},
        {"kvqpc", "PFAD1", "C:\\Daten\\"},       // first of two keys
        {"OPTIONS", "systemdb", "sys.mdw"},      // blanks dropped
        {"KVQPC", "AutoSave", "default"},        // only in a second section of that name
        {"Missing", "Pfad1", "default"},
        {"KVQPC", "Missing", "default"},
    };
    // The word "default" occurs nowhere in the file, so getting it back proves the lookup found
    // nothing. EXPECT lets the remaining cases run after a failure, and the streamed section and
    // key tell which one failed.
    for (const Case& c : cases) {
        EXPECT_EQ(readPrivateProfile(ini, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                     QStringLiteral("default")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaultAndQuotesAreDropped)
{
    EXPECT_EQ(readPrivateProfile(t.path(QStringLiteral("none.ini")), QStringLiteral("A"),
                                 QStringLiteral("B"), QStringLiteral("x")),
              QStringLiteral("x"));
    const QString ini = file("[A]\nq=\"quoted value\"\nempty=\n");
    EXPECT_EQ(readPrivateProfile(ini, QStringLiteral("A"), QStringLiteral("q")), QStringLiteral("quoted value"));
    // A key that is present with nothing after the equals sign counts as found: the result is
    // empty, not the default "d".
    EXPECT_EQ(readPrivateProfile(ini, QStringLiteral("A"), QStringLiteral("empty"), QStringLiteral("d")),
              QString());
}

TEST_F(IniFileTest, ValuesAreCutToTheBuffer)
{
    const QString ini = file("[A]\r\nlong=" + QByteArray(300, 'x') + "\r\n");
    // The size counts the terminating null of a C buffer, so 255 leaves room for 254 of the 300
    // characters.
    EXPECT_EQ(readPrivateProfile(ini, QStringLiteral("A"), QStringLiteral("long"), {}, 255).size(), 254);
}

TEST_F(IniFileTest, ReadsAndWritesCodePage1252)
{
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the "e" would become part of it. \xFC needs no split, as "n" is not a hex digit.
    const QString ini = file("[Schule]\r\nName=Gr\xFCnwald-Stra\xDF" "e\r\n");
    EXPECT_EQ(readPrivateProfile(ini, QStringLiteral("Schule"), QStringLiteral("Name")),
              QStringLiteral("Grünwald-Straße"));
    ASSERT_TRUE(writePrivateProfile(ini, QStringLiteral("Schule"), QStringLiteral("Ort"), QStringLiteral("Köln")).ok());
    // Comparing raw bytes shows that ö is stored as the single byte F6, not as two UTF-8 bytes,
    // and that the existing name keeps its encoding.
    EXPECT_EQ(t.readFile(ini), QByteArray("[Schule]\r\nName=Gr\xFCnwald-Stra\xDF" "e\r\nOrt=K\xF6ln\r\n"));
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLine)
{
    const QByteArray original = "; Einstellungen\r\n[KVQPC]\r\nPfad1=alt\r\nAutoSave=0\r\n\r\n"
                                "[Options]\r\nSystemDB=sys.mdw\r\n";
    const QString ini = file(original);

    // Replace an existing key (its spelling in the file stays).
    ASSERT_TRUE(writePrivateProfile(ini, QStringLiteral("kvqpc"), QStringLiteral("PFAD1"), QStringLiteral("neu")).ok());
    EXPECT_EQ(t.readFile(ini), QByteArray("; Einstellungen\r\n[KVQPC]\r\nPfad1=neu\r\nAutoSave=0\r\n\r\n"
                                          "[Options]\r\nSystemDB=sys.mdw\r\n"));

    // A new key goes to the end of its section, before the blank line.
    ASSERT_TRUE(writePrivateProfile(ini, QStringLiteral("KVQPC"), QStringLiteral("Minuten"), QStringLiteral("-1")).ok());
    EXPECT_EQ(t.readFile(ini), QByteArray("; Einstellungen\r\n[KVQPC]\r\nPfad1=neu\r\nAutoSave=0\r\nMinuten=-1\r\n\r\n"
                                          "[Options]\r\nSystemDB=sys.mdw\r\n"));

    // A new section goes to the end of the file.
    ASSERT_TRUE(writePrivateProfile(ini, QStringLiteral("Neu"), QStringLiteral("k"), QStringLiteral("v")).ok());
    // The new header follows the last line directly, with no blank line put between the sections.
    EXPECT_TRUE(t.readFile(ini).endsWith("SystemDB=sys.mdw\r\n[Neu]\r\nk=v\r\n"));
}

// A key written again with the value it has leaves the file untouched; a
// value that differs (also only in its case) replaces the file.
TEST_F(IniFileTest, WritingTheValueAKeyHasLeavesTheFileAlone)
{
    const QString ini = file("[KVQPC]\r\nExportData=/daten/a.txt\r\n");
    // Gives the file's inode number at the moment of the call, or 0 when stat fails. Content alone
    // could not tell an untouched file from one replaced by identical bytes.
    const auto inode = [&ini] {
        struct stat info {};
        return ::stat(QFile::encodeName(ini).constData(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    const ino_t before = inode();
    // Without this check a failing stat would give 0 both times and the equality below would pass
    // for nothing.
    ASSERT_NE(before, ino_t{0});
    ASSERT_TRUE(writePrivateProfile(ini, QStringLiteral("KVQPC"), QStringLiteral("ExportData"), QStringLiteral("/daten/a.txt")).ok());
    EXPECT_EQ(inode(), before);
    // Section and key names match without regard to case, but the value comparison must be exact,
    // or this write would be skipped as unchanged.
    ASSERT_TRUE(writePrivateProfile(ini, QStringLiteral("KVQPC"), QStringLiteral("ExportData"), QStringLiteral("/daten/A.txt")).ok());
    EXPECT_NE(inode(), before);
    EXPECT_EQ(t.readFile(ini), QByteArray("[KVQPC]\r\nExportData=/daten/A.txt\r\n"));
}

TEST_F(IniFileTest, WritingCreatesAMissingFileAndFailsInAMissingFolder)
{
    const QString ini = t.path(QStringLiteral("new.ini"));
    ASSERT_TRUE(writePrivateProfile(ini, QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")).ok());
    EXPECT_EQ(t.readFile(ini), QByteArray("[A]\r\nb=c\r\n"));

    // Only the file itself is created on demand; missing parent folders make the write fail.
    const auto status = writePrivateProfile(t.path(QStringLiteral("no/such/dir/x.ini")),
                                            QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_FALSE(status.ok());
}

TEST_F(IniFileTest, ALineBreakNeverReachesTheFileAndNoValueAddsAKey)
{
    // FachAbt=0 is the marker: most refused inputs below would, if written as they are, add or
    // alter a line for this key.
    const QByteArray content = "[KVQPC]\r\nPfad1=/daten/\r\nFachAbt=0\r\n";
    const QString ini = file(content);
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        QString value;
    };
    // Each entry would change the file's structure if joined in plainly. For example, key
    // "FachAbt=1;x" with value "2" gives the line "FachAbt=1;x=2", which splits at its first
    // equals sign into FachAbt and "1;x=2".
    const Case refused[] = {
        {"a folder name that switches on the department", "KVQPC", "Pfad1", QStringLiteral("/daten\r\nFachAbt=1")},
        {"a line feed alone", "KVQPC", "Pfad1", QStringLiteral("/daten\nFachAbt=1")},
        {"a carriage return alone", "KVQPC", "Pfad1", QStringLiteral("/daten\rFachAbt=1")},
        {"a break at the end", "KVQPC", "Pfad1", QStringLiteral("/daten/\r\n")},
        {"a key with a break", "KVQPC", "Pfad1\r\nFachAbt", QStringLiteral("1")},
        {"a key with an equals sign", "KVQPC", "FachAbt=1;x", QStringLiteral("2")},
        {"a key that opens a section", "KVQPC", "[Options]", QStringLiteral("2")},
        {"a key that is a comment", "KVQPC", ";FachAbt", QStringLiteral("2")},
        {"a section with a break", "KVQPC]\r\nFachAbt=1\r\n[X", "Pfad1", QStringLiteral("2")},
        {"a section that closes early", "KVQPC]x", "Pfad1", QStringLiteral("2")},
    };
    for (const Case& c : refused) {
        const platform::Status s = writePrivateProfile(ini, QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.value);
        // Must stop the test on success, since the error details read next belong to a failed
        // status.
        ASSERT_FALSE(s.ok()) << c.name;
        EXPECT_EQ(s.error().number, 5) << c.name;
        EXPECT_TRUE(s.error().description.contains(u"kann nicht geschrieben werden")) << c.name;
        // Checked after every case, because all of them share one file and a stray write would
        // otherwise be blamed on a later entry.
        EXPECT_EQ(t.readFile(ini), content) << c.name;
    }
    EXPECT_EQ(readPrivateProfile(ini, QStringLiteral("KVQPC"), QStringLiteral("FachAbt")), QStringLiteral("0"));
    // Equals signs, semicolons and brackets in a value are part of its one line.
    ASSERT_TRUE(writePrivateProfile(ini, QStringLiteral("KVQPC"), QStringLiteral("Pfad1"), QStringLiteral("/a=b;[c]/")).ok());
    // The line is "Pfad1=/a=b;[c]/": only the first equals sign separates key from value, and the
    // semicolon starts no comment.
    EXPECT_EQ(readPrivateProfile(ini, QStringLiteral("KVQPC"), QStringLiteral("Pfad1")), QStringLiteral("/a=b;[c]/"));
}

TEST_F(IniFileTest, DeletesKeysAndSections)
{
    const QString ini = file("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    ASSERT_TRUE(platform::ini::deletePrivateProfile(ini, QStringLiteral("a"), QStringLiteral("X")).ok());
    EXPECT_EQ(t.readFile(ini), QByteArray("[A]\r\ny=2\r\n[B]\r\nz=3\r\n"));
    // Leaving out the key removes the whole section, its header and the remaining y=2, up to the
    // next header.
    ASSERT_TRUE(platform::ini::deletePrivateProfile(ini, QStringLiteral("A")).ok());
    EXPECT_EQ(t.readFile(ini), QByteArray("[B]\r\nz=3\r\n"));
}

}  // namespace
