// What a new user meets walking through the windows: the status line, and
// where the cursor stands for the next key. Each step drives the real
// program on a fresh demo installation.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace journeys {
namespace window_walk {

using platform::grid::qt::DataGrid;

// The menu of the menu bar by its caption, opened as the mouse opens it;
// null (and a failure) when the bar shows none or it does not open.
QMenu* OpenMenuOfTheBar(Journey& j, const QString& caption)
{
    QMenuBar* bar = j.mainWindow().menuBar();
    QAction* title = nullptr;
    for (QAction* a : bar->actions())
        if (a->isVisible() && a->menu() && QString(a->text()).remove(u'&') == caption)
            title = a;
    if (!title) {
        ADD_FAILURE() << "the menu bar shows no menu \"" << caption.toStdString() << '"';
        return nullptr;
    }
    QMenu* menu = title->menu();
    bar->setActiveAction(title);
    if (!j.waitFor([&] { return menu->isVisible(); })) {
        ADD_FAILURE() << "the menu \"" << caption.toStdString() << "\" does not open";
        return nullptr;
    }
    return menu;
}

// The menu of the menu bar opened as a person opens it with the mouse: its
// items are passed over one by one, then the menu is closed again.
void PassOverMenu(Journey& j, const QString& caption)
{
    QMenu* menu = OpenMenuOfTheBar(j, caption);
    ASSERT_TRUE(menu);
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

// A submenu of the menu bar's menu opened by the keys and closed by Escape
// twice, as a person leaves it.
void OpenAndLeaveSubmenu(Journey& j, const QString& caption, const QString& submenu)
{
    QMenu* menu = OpenMenuOfTheBar(j, caption);
    ASSERT_TRUE(menu);
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->menu() && QString(a->text()).remove(u'&').startsWith(submenu))
            item = a;
    ASSERT_TRUE(item) << "no submenu " << submenu.toStdString();
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Right);
    ASSERT_TRUE(j.waitFor([&] { return item->menu()->isVisible(); })) << "the submenu did not open";
    QTest::keyClick(item->menu(), Qt::Key_Escape);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(j.waitFor([&] { return !menu->isVisible() && !item->menu()->isVisible(); }));
}

// The walk after which the program once vanished without a word: the key
// pair put off, the missing school data answers put off and then passed
// over, the total check and its notice left by Escape, the check report's
// submenu opened and left, and in the teacher window two days of birth
// typed, the second left by a click on another teacher; after a pause the
// next key goes to the cell clicked. The program is still there, the
// window with it, and the days are stored.
TEST(Journey, TeacherWindowOutlivesTheWalkThatEndedTheProgram)
{
    Journey j;
    j.expectBoxEscape(QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.logIn(QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    ASSERT_TRUE(j.window(QStringLiteral("frmSchuldaten")));
    j.expectBoxEscape(QStringLiteral("keine Angaben"));
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "the missing answers were not asked about";
    ASSERT_FALSE(j.menuOffers({QStringLiteral("Belege")})) << "Escape at the question entered the survey";
    j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
    j.activate(&j.mainWindow());
    j.key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(j.menuOffers({QStringLiteral("Belege")})) << "Ctrl+H did not enter the survey";
    j.takeBoxes();

    bool noticeShown = false;
    j.expectDialog(QStringLiteral("Information"), [&](QWidget*) {
        noticeShown = true;
        j.key(Qt::Key_Escape);
    });
    j.activate(&j.mainWindow());
    j.key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(noticeShown) << "Ctrl+G did not run the total check to its notice";
    j.takeBoxes();
    OpenAndLeaveSubmenu(j, QStringLiteral("Prüfen"), QStringLiteral("Prüfbericht"));
    ASSERT_FALSE(HasFatalFailure());

    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    j.menu(BelegePath({"LID123 - Lehrerdaten"}));
    QPointer<QWidget> window = j.window(QStringLiteral("frmLID123"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    DataGrid& teachers = *j.grids(window).first();
    const auto rowOf = [&](const QString& code) { return RowWithText(teachers, QStringLiteral("L61LEHK"), code); };
    j.clickCell(teachers, rowOf(QStringLiteral("SON")), QStringLiteral("L61TT"));
    j.type(QStringLiteral("14"));
    j.key(Qt::Key_Return);
    j.key(Qt::Key_Down);
    j.clickCell(teachers, rowOf(QStringLiteral("SON")), QStringLiteral("L61TT"));
    j.type(QStringLiteral("15"));
    j.key(Qt::Key_Return);
    j.clickCell(teachers, rowOf(QStringLiteral("BER")), QStringLiteral("L61LNAM"));
    QTest::qWait(2000);
    j.key(Qt::Key_Right);
    QApplication::processEvents();
    ASSERT_TRUE(j.running());
    ASSERT_TRUE(window) << "the teacher window is gone";
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    EXPECT_EQ(teachers.cellText(teachers.currentRow(), QStringLiteral("L61LEHK")).trimmed(), QStringLiteral("BER"));
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz61"), QStringLiteral("L61TT"), QStringLiteral("L61LEHK"),
                          QStringLiteral("SON"))
                  .toString()
                  .trimmed(),
              QStringLiteral("15"));
    if (teachers.isEditorOpen())
        j.key(Qt::Key_Escape);
    CloseSurveyWindow(j);
    j.forgetDialog(QStringLiteral("frmFehler"));
    j.quit();
}

}  // namespace window_walk
}  // namespace journeys
