// What a new user meets walking through the windows: the status line, and
// where the cursor stands for the next key. Each step drives the real
// program on a fresh demo installation.
#include "JourneySteps.h"

#include "core/App.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace journeys {
namespace window_walk {

// The menu of the menu bar opened as a person opens it with the mouse: its
// items are passed over one by one, then the menu is closed again.
void PassOverMenu(Journey& j, const QString& caption)
{
    QMenuBar* bar = j.mainWindow().menuBar();
    QAction* title = nullptr;
    for (QAction* a : bar->actions())
        if (a->isVisible() && a->menu() && QString(a->text()).remove(u'&') == caption)
            title = a;
    ASSERT_TRUE(title) << "the menu bar shows no menu \"" << caption.toStdString() << '"';
    QMenu* menu = title->menu();
    bar->setActiveAction(title);
    ASSERT_TRUE(j.waitFor([&] { return menu->isVisible(); }));
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            menu->setActiveAction(a);
    menu->hide();
    ASSERT_TRUE(j.waitFor([&] { return !menu->isVisible(); }));
}

// The status line says "Bereit" wherever the program waits for the user: at
// the start level, in the school data window and at the survey level, also
// after the user passed over the items of a menu.
TEST(Journey, StatusLineSaysReady)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100004"));
    ASSERT_FALSE(HasFatalFailure());
    const auto status = [&j] { return j.mainWindow().statusBar()->currentMessage(); };
    EXPECT_EQ(status(), QStringLiteral("Bereit")) << "at the start level";
    PassOverMenu(j, QStringLiteral("Anwendung starten"));
    EXPECT_EQ(status(), QStringLiteral("Bereit")) << "at the start level, after its menu";

    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    ASSERT_TRUE(j.window(QStringLiteral("frmSchuldaten"))) << "the school data window is not shown";
    EXPECT_EQ(status(), QStringLiteral("Bereit")) << "in the school data window";
    PassOverMenu(j, QStringLiteral("Erhebung"));
    EXPECT_EQ(status(), QStringLiteral("Bereit")) << "in the school data window, after its menu";

    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    ASSERT_TRUE(j.menuOffers({QStringLiteral("Belege")})) << "the survey level is not reached";
    j.takeBoxes();
    EXPECT_EQ(status(), QStringLiteral("Bereit")) << "at the survey level";
    PassOverMenu(j, QStringLiteral("Belege"));
    EXPECT_EQ(status(), QStringLiteral("Bereit")) << "at the survey level, after its menu";
    j.quit();
}

}  // namespace window_walk
}  // namespace journeys
