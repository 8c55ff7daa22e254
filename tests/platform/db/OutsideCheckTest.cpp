/*
 * Runs the check script on a database file twice: on an intact one with an index over hard-to-sort
 * texts, then on the same file cut to half its length. RunCheckDatabase folds the script's output
 * and exit code into one string for the test to compare. The database must be closed before the
 * first run, as the script reads the file in a process of its own.
 */
#include "DbFixture.h"
#include "support/TestData.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using testing_support::DbFixture;

namespace {

// scripts/check-database runs the engine's integrity check from outside the
// program; it must order texts as the program's collation does, or an index
// the program built would look damaged (its rows "missing from index").
QString RunCheckDatabase(const QString& file)
{
    const QString script = QDir(testing_support::TestDataPath(QString())).absoluteFilePath(
        QStringLiteral("../../scripts/check-database"));
    QProcess p;
    p.start(QStringLiteral("python3"), {script, file});
    // This is also false when python3 cannot be started, so the text covers that case too.
    if (!p.waitForFinished(60000))
        return QStringLiteral("did not finish");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + u" (exit "
           + QString::number(p.exitCode()) + u')';
}

TEST(OutsideCheckTest, TheScriptFindsAnIndexOfMixedTextsWholeAndACutFileDamaged)
{
    DbFixture f;
    // The last two texts sort differently by UTF-16 units than by code points: U+10400 starts with
    // the unit D801, below FFFD, yet is the larger code point.
    const QStringList names = {QStringLiteral("Äpfel"), QStringLiteral("apfel  "), QStringLiteral("APFEL"),
                               QStringLiteral("Zebra"), QStringLiteral("éclair"), QStringLiteral("Eclair"),
                               QStringLiteral("Straße"), QStringLiteral("strasse"), QStringLiteral("Øre"),
                               QStringLiteral("ore"), QStringLiteral("Ünter"), QStringLiteral("unter"),
                               QStringLiteral("a"), QStringLiteral("A "), QStringLiteral("Ärger"),
                               QStringLiteral("Ürzig"), QStringLiteral("Ölbach"), QStringLiteral("oel"),
                               // the letters the map of the code names one by one
                               QStringLiteral("Æbel"), QStringLiteral("æbel"), QStringLiteral("abel"),
                               QStringLiteral("aebel"), QStringLiteral("Ðorf"), QStringLiteral("ðorf"),
                               QStringLiteral("dorf"), QStringLiteral("Þing"), QStringLiteral("þing"),
                               QStringLiteral("thing"), QStringLiteral("ting"), QStringLiteral("øre"),
                               QStringLiteral("Öre"), QStringLiteral("Strase"), QStringLiteral("STRAẞE"),
                               QStringLiteral("straße"), QStringLiteral("Ÿsel"), QStringLiteral("ÿsel"),
                               QStringLiteral("ysel"), QStringLiteral("İnsel"), QStringLiteral("insel"),
                               QString::fromUtf16(u"\U00010400berg"), QString::fromUtf16(u"\uFFFDberg")};
    // The index exists before the rows, so each insert below has to find its place in it.
    ASSERT_TRUE(f.db->createIndex(QStringLiteral("Orte"), {QStringLiteral("ByName"), {QStringLiteral("Name")}}).ok());
    // The 41 names go in 20 times with a digit from 0 to 2 appended, giving 820 rows with many
    // equal keys; "A " becomes "A 0", its blank now inside the text.
    for (int round = 0; round < 20; ++round)
        for (const QString& n : names)
            ASSERT_TRUE(f.db->execute(QStringLiteral("INSERT INTO Orte (Name) VALUES (?)"),
                                      QVariantList{QString(n + QString::number(round % 3))}).ok());
    f.db.reset();
    const QString file = f.path(QStringLiteral("KVQPC.MDB"));
    EXPECT_EQ(RunCheckDatabase(file), file + u": ok (exit 0)");

    QFile cut(file);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    cut.close();
    // Only the exit code is compared; "did not finish" would fail here as well.
    EXPECT_TRUE(RunCheckDatabase(file).endsWith(u"(exit 1)"));
}

}  // namespace
