/*
 * Drives PreviewWidget through its public calls and a key event, without showing it on screen, and
 * checks the page it reports, its change signal and the size of the page image. Widgets need a
 * QApplication to exist before these tests run.
 */
#include "platform/report/Document.h"
#include "platform/report/qt/PreviewWidget.h"
#include "support/SampleReport.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace platform::report;
using platform::report::qt::PreviewWidget;

namespace {

TEST(PreviewWidgetTest, ShowsOnePageAtATimeAndSignalsChanges)
{
    Document doc;
    testing_support::BuildSampleDocument(doc);
    PreviewWidget preview;
    QList<int> changes;
    // Connected before setDocument, because setting the document already signals page 1. The list
    // then reads 1, 2, 1 for the 0 held to the first page, and 3 for the 99 held to the last.
    QObject::connect(&preview, &PreviewWidget::shownPageChanged, [&](int page) { changes.append(page); });
    preview.setDocument(&doc);
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.shownPage(), 1);

    preview.setShownPage(2);
    preview.setShownPage(2);  // no change, no signal
    preview.setShownPage(0);  // held to the first page
    preview.setShownPage(99);
    EXPECT_EQ(preview.shownPage(), 3);
    EXPECT_EQ(changes, (QList<int>{1, 2, 1, 3}));

    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
    QApplication::sendEvent(&preview, &pageUp);
    EXPECT_EQ(preview.shownPage(), 2);
}

TEST(PreviewWidgetTest, ZoomScalesThePageAndLandscapeIsWide)
{
    Document doc;
    testing_support::BuildSampleDocument(doc);
    PreviewWidget preview;
    preview.setDocument(&doc);
    const QSize full = preview.pageImageSize();
    ASSERT_TRUE(full.isValid());
    EXPECT_GT(full.height(), full.width());
    // Paper width in 1440ths of an inch, turned into pixels: at 96 dpi, 11906 / 1440 * 96 is about
    // 793.7. The tolerance of 1 covers rounding to whole pixels.
    EXPECT_NEAR(full.width(), 11906.0 / 1440.0 * preview.logicalDpiX(), 1.0);
    preview.setZoom(50);
    EXPECT_NEAR(preview.pageImageSize().width(), full.width() / 2.0, 1.0);
    preview.setShownPage(3);
    EXPECT_GT(preview.pageImageSize().width(), preview.pageImageSize().height());

    PreviewWidget empty;
    empty.setDocument(nullptr);
    // Page numbers start at 1, so 0 means that no page is shown.
    EXPECT_EQ(empty.shownPage(), 0);
    EXPECT_EQ(empty.pageCount(), 0);
}

}  // namespace
