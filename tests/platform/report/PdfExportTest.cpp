/*
 * Writes the sample report with WritePdf and reads the file back with the command line tools
 * pdftotext and pdfinfo, so the check does not depend on the code that wrote it. Both tools must
 * be on the path; if one cannot run, its output is empty and the expectations on it fail. A second
 * test covers the cases in which WritePdf must refuse.
 */
#include "platform/report/Document.h"
#include "platform/report/PdfExport.h"
#include "support/SampleReport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::report;
using testing_support::BuildSampleDocument;
using testing_support::kSampleRows;

namespace {

// Returns an empty string if the program cannot start, takes longer than 30 seconds or ends with
// an exit code other than 0. Error output is not part of the result.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of a PDF file as pdftotext -layout reads them.
QStringList pdfPages(const QString& path)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(u'\f');
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one empty. An empty result from run() is also one empty piece, and becomes a list without
    // pages here.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// "K07  Klartext 7" rows, in the order they stand in the text.
QList<int> rowNumbers(const QString& text)
{
    // The gap between the columns may be any number of spaces, since -layout imitates the distance
    // on paper.
    static const QRegularExpression row(QStringLiteral("K(\\d\\d) +Klartext (\\d+)"));
    QList<int> numbers;
    for (auto it = row.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Key and text must belong to the same row: "K07  Klartext 7" yields 07 and 7, which are
        // equal as decimal numbers.
        EXPECT_EQ(m.captured(1).toInt(), m.captured(2).toInt());
        numbers.append(m.captured(2).toInt());
    }
    return numbers;
}

TEST(PdfExportTest, SampleReadsBackWithPagesHeadersAndRowsInOrder)
{
    Document doc;
    BuildSampleDocument(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Religionen_2023.pdf"));
    ASSERT_TRUE(WritePdf(doc, path).ok());

    const QStringList pages = pdfPages(path);
    // Must stop the test on failure, because the pages are read by index below.
    ASSERT_EQ(pages.size(), 3) << run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).toStdString();
    for (int i = 0; i < 3; ++i) {
        const QString& page = pages.at(i);
        EXPECT_TRUE(page.contains(QStringLiteral("Beispielliste"))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("vom 02.05.2023"))) << i;
        EXPECT_TRUE(page.contains(u"Seite " + QString::number(i + 1))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("Schlüssel"))) << i;  // column header on every page
    }
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Religionen")));
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("Querformat: Seite drei")));
    EXPECT_TRUE(pages.at(2).contains(QRegularExpression(QStringLiteral("links +rechts +mitte"))));

    // The table runs over pages 1 and 2, every row once and in order.
    const QList<int> first = rowNumbers(pages.at(0));
    const QList<int> second = rowNumbers(pages.at(1));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    qsizetype laidOutOnPage1 = 0;
    for (const PlacedText& t : doc.Pages().at(0).texts)
        laidOutOnPage1 += t.text.startsWith(u"Klartext ") ? 1 : 0;
    EXPECT_EQ(first.size(), laidOutOnPage1);  // the file breaks where the layout broke
    // Joined in page order, the numbers must run from 1 to the last row; a row lost, doubled or
    // moved at the page break would show here.
    QList<int> all = first + second;
    QList<int> expected;
    for (int i = 1; i <= kSampleRows; ++i)
        expected.append(i);
    EXPECT_EQ(all, expected);
    EXPECT_TRUE(rowNumbers(pages.at(2)).isEmpty());

    // Page 3 is landscape, the others portrait.
    const QString info = run(QStringLiteral("pdfinfo"),
                             {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3"), path});
    // Sizes are in points. A4 is about 595.3 by 841.9, so the pattern accepts 841 or 842 with or
    // without decimals.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595(\\.\\d+)? x 84[12](\\.\\d+)?"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +3 size: +84[12](\\.\\d+)? x 595(\\.\\d+)?"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +KVQPC-Druck"))));
}

TEST(PdfExportTest, FailureLeavesTheOldFileAndNothingIsWrittenWithoutPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alt.pdf"));
    {
        // The inner block closes the file, so its content is on disk before WritePdf is given the
        // same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    // Never started, so it has no pages. WritePdf has to refuse before it touches the target, or
    // the old content would be lost.
    Document empty;
    EXPECT_FALSE(WritePdf(empty, path).ok());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("alt"));

    Document doc;
    BuildSampleDocument(doc);
    // The folders in this path do not exist, and WritePdf reports that as a failure instead of
    // creating them.
    EXPECT_FALSE(WritePdf(doc, dir.filePath(QStringLiteral("kein/Ordner/x.pdf"))).ok());
}

}  // namespace
