/*
 * Checks printing through Qt without a printer: the output is sent to a PDF file, which pdftotext
 * reads back. The second test covers the text of the progress display, a static function that
 * needs no print job.
 */
#include "platform/report/Document.h"
#include "platform/report/qt/QtPrintOutput.h"
#include "support/SampleReport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::report;
using platform::report::qt::QtPrintOutput;

namespace {

TEST(QtPrintOutputTest, DocumentWithPreviewOffIsPrintedWhenItEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gedruckt.pdf"));
    QtPrintOutput output;
    output.setOutputFile(path);
    Document doc;
    doc.Preview(false);
    doc.SetPrintOutput(&output);
    doc.DocName(QStringLiteral("KVQPC-Druck"));
    // Set before StartDoc, since the page start of page 1 runs inside that call.
    doc.OnPageStart(testing_support::SamplePageStart);
    doc.StartDoc();
    testing_support::SampleBody(doc);
    // Nothing may be printed while the document is still being filled; EndDoc hands it to the
    // output.
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(doc.EndDoc().ok());
    EXPECT_EQ(doc.Error(), Document::NoError);

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Skipping empty parts drops the piece after the last form feed.
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Klartext 1")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Klartext 80")));
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("Seite 3")));
}

TEST(QtPrintOutputTest, ProgressTextNamesDeviceAndPage)
{
    EXPECT_EQ(QtPrintOutput::progressText(ProgressTexts{}, QStringLiteral("Laser"), QStringLiteral("Büro"), 2, 5),
              QStringLiteral("Drucken.....\nauf Laser in Büro\nDrucke Seite 2 von 5"));
    ProgressTexts own;
    own.deviceLine = QStringLiteral("%s");  // a line with one place only
    // With only one place in the line, the second name is left out. The inserted name contains %s
    // itself and must stay as it is; if it were searched for places again, "x-Drucker" would come
    // out.
    EXPECT_EQ(QtPrintOutput::progressText(own, QStringLiteral("%s-Drucker"), QStringLiteral("x"), 1, 1),
              QStringLiteral("Drucken.....\n%s-Drucker\nDrucke Seite 1 von 1"));
}

}  // namespace
