/*
 * Drives the frmFachabteilung window through its buttons and its grid and compares what a user
 * would see: lines, status label, filter row, messages and the saved file. The first test is one
 * long session in which each step starts from the state the step before left behind, so its blocks
 * cannot be moved or dropped on their own. The second covers a filter without matches. The menus
 * live in the fixture and are reached through the callback handed to the window.
 */
#include "plausi/report/ReportFixture.h"

#include "platform/files/Files.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "plausi/report/ui/frmFachabteilung.h"
#include "shell/HiddenMainMenus.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuModel.h"

#include <QLabel>
#include <QTableView>

using plausi::report::ui::frmFachabteilung;
using testing_support::ReportTest;

namespace {

class frmFachabteilungTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        addOverviewFindings();
        app().DepartmentMode = true;
        for (const char* m : {"mnoDateiSD", "mnoErhebung", "mnoFachabteilung", "mnoHilfe"})
            menu.Show(QString::fromUtf8(m));
        // One menu is hidden before the window opens. If closing the window showed it too, and not
        // just the menus the window had hidden, the last expectation of the first test would fail.
        menu.Hide(QStringLiteral("mnoDateiGD"));
    }

    // The shown lines as "zSNR/Beleg/Symbol/Anzahl", in the grid's order.
    static QStringList shown(const frmFachabteilung& w)
    {
        QStringList out;
        const auto* grid = w.Grid1();
        // Grid rows count from 1, so the last one is rowCount() itself.
        for (int row = 1; row <= grid->rowCount(); ++row)
            out.append(grid->cellText(row, QStringLiteral("zSNR")) + u'/' + grid->cellText(row, QStringLiteral("Beleg"))
                       + u'/' + grid->cellText(row, QStringLiteral("Symbol")).trimmed() + u'/'
                       + grid->cellText(row, QStringLiteral("Anzahl")));
        return out;
    }

    shell::MenuModel menu{shell::MainMenuTree()};
    shell::HiddenMainMenus hidden;
};

TEST_F(frmFachabteilungTest, ListsFiltersSortsAndSavesWhileTheMainMenusAreHidden)
{
    // The callback ties the window to the fixture's menus: true hides the main menus, false
    // restores them through the same object. Both objects must live as long as the window can call
    // it.
    frmFachabteilung w(app(), [this](bool hide) { hide ? hidden.hide(menu) : hidden.restore(menu); });
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gesamtübersicht der PL-Fehler"));
    for (const char* m : {"mnoDateiSD", "mnoErhebung", "mnoFachabteilung", "mnoHilfe"})
        EXPECT_FALSE(menu.IsVisible(QString::fromUtf8(m))) << m;
    EXPECT_EQ(shown(w), (QStringList{QStringLiteral("100001/6/K1001/3"), QStringLiteral("100001/8/1234/1"),
                                     QStringLiteral("100001/8/K1001/3"), QStringLiteral("100002/7/ÜB01/1"),
                                     QStringLiteral("100003/11/M2001/1")}));
    EXPECT_EQ(w.Grid1()->model().headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Anzahl des Fehlers\npro Schulnummer"));
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("Satz 1 von 5"));
    w.PressButton(QStringLiteral("LetzterSatz"));
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("Satz 5 von 5"));
    w.PressButton(QStringLiteral("Weiter"));  // stays on the last line
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("Satz 5 von 5"));

    // The filter row: codes beginning with K.
    w.PressButton(QStringLiteral("Filter"));
    EXPECT_EQ(w.lblFilter()->text(), QStringLiteral("Filterleiste ein"));
    EXPECT_TRUE(w.Grid1()->filterRowVisible());
    w.Grid1()->setFilterText(QStringLiteral("Symbol"), QStringLiteral("K"));
    ASSERT_TRUE(w.Grid1()->applyFilter().ok());
    QStringList k = shown(w);
    // The order under a filter is not checked here, only which lines remain.
    k.sort();
    EXPECT_EQ(k, (QStringList{QStringLiteral("100001/6/K1001/3"), QStringLiteral("100001/8/K1001/3")}));
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("Satz 1 von 2"));

    // A number column with a text: the hint, and the list stays.
    w.Grid1()->setFilterText(QStringLiteral("Beleg"), QStringLiteral("acht"));
    EXPECT_FALSE(w.Grid1()->applyFilter().ok());
    ASSERT_EQ(ui().messages.size(), 1);
    EXPECT_EQ(ui().lastMessage().text,
              QStringLiteral("Ihre Filterangaben sind nicht korrekt, bitte beachten Sie die Beispiele im Tooltip."));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("Hinweis"));
    EXPECT_EQ(w.Grid1()->rowCount(), 2);

    // The count cannot be sorted.
    ASSERT_TRUE(w.Grid1()->sortByColumn(3, false).ok());
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden."));
    EXPECT_EQ(ui().lastMessage().icon, platform::ui::Icon::Information);
    EXPECT_EQ(w.Grid1()->rowCount(), 2);

    // A header sort drops the filter; Ctrl adds the code to the Beleg.
    ASSERT_TRUE(w.Grid1()->sortByColumn(1, false).ok());
    ASSERT_TRUE(w.Grid1()->sortByColumn(2, true).ok());
    // The first call with Ctrl puts Symbol behind Beleg, the second turns it to descending.
    ASSERT_TRUE(w.Grid1()->sortByColumn(2, true).ok());
    EXPECT_TRUE(w.Grid1()->model().statement().endsWith(u" ORDER BY [Beleg] ASC,[Symbol] DESC"));
    // Beleg sorts as a number, 6, 7, 8, 8, 11, where a text order would put 11 first. Within Beleg
    // 8, K1001 comes before 1234 because the codes run downwards.
    EXPECT_EQ(shown(w), (QStringList{QStringLiteral("100001/6/K1001/3"), QStringLiteral("100002/7/ÜB01/1"),
                                     QStringLiteral("100001/8/K1001/3"), QStringLiteral("100001/8/1234/1"),
                                     QStringLiteral("100003/11/M2001/1")}));
    EXPECT_EQ(w.Grid1()->header()->sortMark(1), 1);
    EXPECT_EQ(w.Grid1()->header()->sortMark(2), 2);

    // "Sort": every finding on a line of its own.
    w.PressButton(QStringLiteral("Sort"));
    // Three findings K1001 of school 100001 and one each of 1234, ÜB01 and M2001 make 6 lines. The
    // counts in the grouped list add up to 9, since the 3 stands at Beleg 6 and again at Beleg 8.
    EXPECT_EQ(w.Grid1()->rowCount(), 6);
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("Satz 1 von 6"));

    // "FilterAus": the grouped list again, the filter row off and empty.
    w.PressButton(QStringLiteral("FilterAus"));
    EXPECT_EQ(w.lblFilter()->text(), QStringLiteral("Filterleiste aus"));
    EXPECT_FALSE(w.Grid1()->filterRowVisible());
    EXPECT_TRUE(w.Grid1()->filterText(QStringLiteral("Symbol")).isEmpty());
    EXPECT_EQ(w.Grid1()->rowCount(), 5);

    // "Speichern" writes the list as it is shown.
    w.PressButton(QStringLiteral("LetzterSatz"));
    const QString file = path(QStringLiteral("liste.txt"));
    // The file name has to be queued before the button is pressed, because the save asks for it
    // during the press.
    ui().queueFile(file);
    w.PressButton(QStringLiteral("Speichern"));
    const auto bytes = platform::files::readFile(file);
    ASSERT_TRUE(bytes.ok());
    const auto golden = platform::files::readFile(goldenPath(QStringLiteral("error-overview.txt")));
    ASSERT_TRUE(golden.ok());
    EXPECT_EQ(bytes.value(), golden.value());
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("Satz 5 von 5"));  // back on the line that was current

    w.PressButton(QStringLiteral("Exit"));
    EXPECT_FALSE(w.isVisible());
    for (const char* m : {"mnoDateiSD", "mnoErhebung", "mnoFachabteilung", "mnoHilfe"})
        EXPECT_TRUE(menu.IsVisible(QString::fromUtf8(m))) << m;
    EXPECT_FALSE(menu.IsVisible(QStringLiteral("mnoDateiGD")));
}

TEST_F(frmFachabteilungTest, AFilterWithoutMatchesShowsNoLinesAndSavesNothing)
{
    // Without a callback the window still has to open and work; no menus are involved.
    frmFachabteilung w(app(), nullptr);
    w.show();
    w.PressButton(QStringLiteral("Filter"));
    w.Grid1()->setFilterText(QStringLiteral("zSNR"), QStringLiteral("999"));
    ASSERT_TRUE(w.Grid1()->applyFilter().ok());
    EXPECT_EQ(w.Grid1()->rowCount(), 0);
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("0 von 0"));
    // With no lines the save stops at the message, before a file dialog is opened.
    w.PressButton(QStringLiteral("Speichern"));
    ASSERT_EQ(ui().messages.size(), 1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("Es sind keine Daten vorhanden."));
    EXPECT_TRUE(ui().fileDialogs.isEmpty());
}

}  // namespace
