#include "shell/ui/frmKMInfo.h"

#include "core/App.h"
#include "platform/ui/Measures.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::ui::frmKMInfo;

namespace {

QColor background(const QLabel* label)
{
    // The colour is the label's style sheet background.
    const QString sheet = label->styleSheet();
    const qsizetype at = sheet.indexOf(u'#');
    return at < 0 ? QColor() : QColor(sheet.mid(at, 7));
}

TEST(frmKMInfo, LabelsColoursAndButtons)
{
    testing_support::TestApp t;
    int reports = 0;
    frmKMInfo w(t.app, [&] { ++reports; });
    EXPECT_EQ(w.windowTitle(), u"Information"_s);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(background(w.lbllHarterFehler()), platform::ui::colorFromWindows(255));
    EXPECT_EQ(background(w.lblMussfehler()), platform::ui::colorFromWindows(33023));
    EXPECT_EQ(background(w.lblHinweise()), platform::ui::colorFromWindows(65535));
    EXPECT_TRUE(w.lblInfotext()->text().startsWith(u"In Ihren Daten sind Fehler festgestellt worden."_s));
    EXPECT_TRUE(w.lblInfotext()->text().endsWith(u"den einzelnen Eingabemasken unter dem Menüpunkt <Bearbeiten>."_s));
    EXPECT_EQ(w.Pruefbericht()->text(), u"Zum Prüfbericht"_s);

    w.show();
    w.Pruefbericht()->click();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(w.isVisible());

    t.app.options.RedWeaknessColours = true;
    frmKMInfo pink(t.app, {});
    EXPECT_EQ(background(pink.lbllHarterFehler()), platform::ui::colorFromWindows(16744703));
    pink.show();
    pink.cmdOK()->click();
    EXPECT_FALSE(pink.isVisible());
}

}  // namespace

namespace {

TEST(frmKMInfo, PictureForTheDocumentation)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR is not set";
    testing_support::TestApp t;
    frmKMInfo w(t.app, {});
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(folder + u"/frmKMInfo.png"_s));
}

}  // namespace
