/*
 * Writes small archives into a temporary folder and reads them back through the listing and the
 * entry reader. The tests fix what callers may rely on: contents, names and order survive, a
 * repeated name keeps its last content, and a failed write changes nothing on disk. Failures are
 * told apart by error number, so a missing source, an unusable target, a foreign file and an
 * unknown entry each have their own expectation.
 */
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace zip = platform::zip;

namespace {

class ZipTest : public ::testing::Test {
protected:
    // Returns the path so that the call can stand inside an archive's entry list. The file is
    // closed when f goes out of scope, so its bytes are on disk before the archive is written. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A file that cannot be opened gives an empty array, so an archive that vanished differs from
    // its earlier bytes.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // GoogleTest builds a new fixture for each test, and the folder is deleted with it, so tests
    // can reuse names such as paket.zip.
    QTemporaryDir dir;
};

TEST_F(ZipTest, EntriesAreDeflatedInOrderAndReadBackUnchanged)
{
    const QByteArray repeated = QByteArray("Schulnummer 100001;").repeated(2000);
    // Zero bytes at both ends and a CR LF inside would expose code that treats the content as text
    // or stops at a zero.
    const QByteArray binary = QByteArray::fromHex("00ff10e4f6fc0d0a00");
    const QString archive = dir.filePath(u"paket.zip"_s);
    // Each pair is the source path and the name inside the archive; the two differ here to show
    // that the second one is stored.
    const auto written = zip::writeArchive(
        archive,
        {{file(u"a.ini"_s, repeated), u"KVQPC32.ini"_s}, {file(u"b.bin"_s, binary), u"Übersicht ä.bin"_s}}, 6);
    ASSERT_TRUE(written.ok()) << written.error().description.toStdString();

    const auto entries = zip::listArchive(archive);
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries.value().size(), 2);
    EXPECT_EQ(entries.value()[0].name, u"KVQPC32.ini"_s);
    EXPECT_EQ(entries.value()[1].name, u"Übersicht ä.bin"_s);
    for (const zip::EntryInfo& e : entries.value()) {
        EXPECT_TRUE(e.deflated) << e.name.toStdString();
        EXPECT_FALSE(e.encrypted) << e.name.toStdString();
    }
    EXPECT_EQ(entries.value()[0].size, repeated.size());
    // The text is 19 * 2000 = 38000 bytes, so the whole archive, second entry included, must stay
    // below 3800.
    EXPECT_LT(QFileInfo(archive).size(), repeated.size() / 10);  // really compressed
    EXPECT_EQ(zip::readEntry(archive, u"KVQPC32.ini"_s).value(), repeated);
    EXPECT_EQ(zip::readEntry(archive, u"Übersicht ä.bin"_s).value(), binary);
    EXPECT_FALSE(QFileInfo::exists(archive + u".part"_s));
}

TEST_F(ZipTest, ALaterEntryOfTheSameNameReplacesTheEarlierOne)
{
    const QString archive = dir.filePath(u"paket.zip"_s);
    ASSERT_TRUE(zip::writeArchive(archive,
                                  {{file(u"1.txt"_s, "erste"), u"x.txt"_s},
                                   {file(u"2.txt"_s, "zweite"), u"y.txt"_s},
                                   {file(u"3.txt"_s, "dritte"), u"x.txt"_s}},
                                  6)
                    .ok());
    const auto entries = zip::listArchive(archive);
    ASSERT_TRUE(entries.ok());
    // Two entries, not three: the earlier x.txt is gone from the listing and not merely hidden by
    // the later one.
    EXPECT_EQ(entries.value().size(), 2);
    EXPECT_EQ(zip::readEntry(archive, u"x.txt"_s).value(), QByteArray("dritte"));
}

TEST_F(ZipTest, AFailedWriteLeavesNoArchiveAndKeepsAnEarlierOne)
{
    const QString archive = dir.filePath(u"paket.zip"_s);
    ASSERT_TRUE(zip::writeArchive(archive, {{file(u"alt.txt"_s, "alt"), u"alt.txt"_s}}, 6).ok());
    const QByteArray before = bytesOf(archive);

    const QString missing = dir.filePath(u"fehlt.txt"_s);
    // The first source exists and only the second is missing, so the failure must also undo what
    // was done for the first.
    const auto failed =
        zip::writeArchive(archive, {{file(u"neu.txt"_s, "neu"), u"neu.txt"_s}, {missing, u"fehlt.txt"_s}}, 6);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().number, zip::kFileNotFound);
    EXPECT_TRUE(failed.error().description.contains(missing));
    EXPECT_EQ(bytesOf(archive), before);
    EXPECT_FALSE(QFileInfo::exists(archive + u".part"_s));

    const QString fresh = dir.filePath(u"neu.zip"_s);
    EXPECT_FALSE(zip::writeArchive(fresh, {{missing, u"fehlt.txt"_s}}, 6).ok());
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // The source exists but the target's folder does not, which is reported as an access error and
    // not as a missing file.
    const QString unwritable = dir.filePath(u"kein/ordner/paket.zip"_s);
    const auto noFolder = zip::writeArchive(unwritable, {{file(u"c.txt"_s, "c"), u"c.txt"_s}}, 6);
    ASSERT_FALSE(noFolder.ok());
    EXPECT_EQ(noFolder.error().number, zip::kFileAccess);
}

TEST_F(ZipTest, AnArchiveWithoutEntriesIsReadable)
{
    const QString archive = dir.filePath(u"leer.zip"_s);
    ASSERT_TRUE(zip::writeArchive(archive, {}, 6).ok());
    const auto entries = zip::listArchive(archive);
    ASSERT_TRUE(entries.ok()) << entries.error().description.toStdString();
    EXPECT_TRUE(entries.value().isEmpty());
}

TEST_F(ZipTest, ReadingFailuresAreTold)
{
    const QString archive = dir.filePath(u"paket.zip"_s);
    ASSERT_TRUE(zip::writeArchive(archive, {{file(u"a.txt"_s, "a"), u"a.txt"_s}}, 6).ok());
    EXPECT_EQ(zip::readEntry(archive, u"b.txt"_s).error().number, zip::kNoSuchEntry);
    // This file exists but is no archive, which must be told apart from the missing file below.
    EXPECT_EQ(zip::listArchive(file(u"kein.zip"_s, "kein Archiv")).error().number, zip::kNotAnArchive);
    EXPECT_EQ(zip::listArchive(dir.filePath(u"fehlt.zip"_s)).error().number, zip::kFileNotFound);
}

}  // namespace
