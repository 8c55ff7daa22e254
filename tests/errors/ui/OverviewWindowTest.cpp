/*
 * Checks the window that shows the survey's totals as a grid of captions, count cells and sums.
 * Records are written to the test databases first, then the window is built, which loads its
 * numbers once and calls back into the shell; closing it calls the shell again to close the
 * comments. The fixture counts both callbacks. Other cases cover what is greyed or hidden for
 * another survey or school type, the column positions, and the placing inside an MDI area.
 */
#include "errors/ui/frmGesamtDaten.h"

#include "core/App.h"
#include "core/ui/TwipsLabels.h"
#include "support/InstalledSchool.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <cstdlib>

using errors::OverviewRow;
using errors::ui::frmGesamtDaten;
using testing_support::saveScreenshot;
using namespace Qt::StringLiterals;

namespace {

// Holds a main survey of a general school as the starting point. A test that needs another survey
// or school type overwrites these values before it builds the window, since the numbers are loaded
// on construction.
class OverviewWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        t.app.school.SchoolForm = QStringLiteral("G ");
        t.app.school.IsGeneralSchool = true;
        t.app.SurveyNumber = 4;
        t.app.options.MigrationSheetOption = true;
    }
    // The two callbacks are given in the order extras, then comments. Both capture the fixture, so
    // a window built with this shell must be gone before the fixture is; the tests keep theirs
    // within the test body.
    errors::ui::OverviewShell shell()
    {
        return {[this] { ++extrasShown; }, [this] { ++commentsClosed; }};
    }
    testing_support::InstalledSchool t;
    int extrasShown = 0;
    int commentsClosed = 0;
};

TEST_F(OverviewWindowTest, ShowsTheLoadedNumbersAndUnloadsTheCommentsWithIt)
{
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81S, K81SW, geprüft, HFehler, MFehler) "
                            "VALUES ('100001', 22, 10, '2023-04-01', 0, 0)"));
    // Two records that differ only in HFehler, once 0 and once 1, bound to the placeholder.
    for (int hard : {0, 1})
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61EUNT, geprüft, HFehler, MFehler) "
                                "VALUES ('100001', 12.5, '2023-04-01', ?, 0)"),
                 {hard});
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR) VALUES ('100001')"));
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Id, ART) VALUES ('100001', 'Fördergruppen', '1')"));
    {
        frmGesamtDaten w(t.app, shell());
        // The extras are asked for during construction, before the window is shown.
        EXPECT_EQ(extrasShown, 1);
        w.show();
        // The expected values come from the window's own overview, so the loop below proves that
        // the data reaches the right labels, not that the counts are right.
        const errors::MainRecordCountOverview& o = w.overview();
        EXPECT_EQ(w.windowTitle(), u" ");
        for (int i = 0; i < errors::kOverviewRows; ++i) {
            // The cast relies on the rows being stored in the order of the enumeration.
            const auto r = static_cast<OverviewRow>(i);
            EXPECT_EQ(w.rowCaption(r)->text(), o.rows[i].caption);
            EXPECT_EQ(w.rowCaption(r)->isVisible(), o.rows[i].visible) << o.rows[i].caption.toStdString();
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(w.cell(r, c)->text(), o.rows[i].cells[c]);
                EXPECT_EQ(w.cell(r, c)->isVisible(), o.rows[i].visible);
            }
        }
        // A primary school has no leavers' row.
        EXPECT_FALSE(w.rowCaption(OverviewRow::Leavers)->isVisible());
        EXPECT_EQ(w.supportHint()->text(), u"Bitte die Schülerzahlen in Deutschfördergruppen prüfen");
        EXPECT_EQ(w.total(8)->text(), o.totals[8]);
        EXPECT_EQ(w.totalCaption(1)->text(), u"Stunden Unterricht");
        EXPECT_EQ(w.totalCaption(2)->text(), u"Nicht unterrichtliche Tätigkeiten (Std.)");
        EXPECT_TRUE(w.total(10)->isVisible());
        EXPECT_TRUE(w.totalCaption(11)->isVisible());
        saveScreenshot(w, "frmGesamtDaten.png");

        // Later changes leave a loaded window's numbers as they were.
        const QString classes = w.cell(OverviewRow::Classes, 0)->text();
        // A further class record after loading would change a fresh count; showing the window
        // again must not read the database a second time.
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81S) VALUES ('100001', 5)"));
        w.show();
        EXPECT_EQ(w.cell(OverviewRow::Classes, 0)->text(), classes);

        // Showing the window twice has not touched the comments; only the close does.
        EXPECT_EQ(commentsClosed, 0);
        w.close();
        EXPECT_EQ(commentsClosed, 1);
    }
}

TEST_F(OverviewWindowTest, OutsideTheMainSurveyTheOtherHeadingsAreGreyed)
{
    // Set before construction, in place of the fixture's values. The classes heading stays enabled
    // while teachers and addresses turn grey, and the sums 10 and caption 11, visible in the main
    // survey, disappear.
    t.app.SurveyNumber = 3;
    t.app.school.IsGeneralSchool = false;
    t.app.school.IsVocationalCollege = true;
    frmGesamtDaten w(t.app, shell());
    w.show();
    EXPECT_TRUE(w.rowCaption(OverviewRow::Classes)->isEnabled());
    EXPECT_FALSE(w.rowCaption(OverviewRow::Teachers)->isEnabled());
    EXPECT_FALSE(w.rowCaption(OverviewRow::Addresses)->isEnabled());
    EXPECT_TRUE(w.rowCaption(OverviewRow::Training)->isVisible());
    EXPECT_FALSE(w.total(10)->isVisible());
    EXPECT_FALSE(w.totalCaption(11)->isVisible());
}

// The count cell of the rows whose count is a text reaches further left than
// the number cells; the captions and other cells keep their columns.
TEST_F(OverviewWindowTest, TheTextCountCellsStandWiderThanTheNumberCells)
{
    frmGesamtDaten w(t.app, shell());
    using core::ui::TwipsToPixels;
    // Positions are in twips. A number cell runs from 3000 to 3000 + 1320 = 4320 and a text cell
    // from 2880 to 2880 + 1440 = 4320, so both end at the same right edge and only the left one
    // moves. The columns follow at steps of 1440: 3000, 4440, 5880.
    const struct {
        OverviewRow row;
        int column;
        int left;
        int width;
    } cases[] = {
        {OverviewRow::Classes, 0, 3000, 1320},       {OverviewRow::Classes, 1, 4440, 1320},
        {OverviewRow::Classes, 2, 5880, 1320},       {OverviewRow::Boarding, 0, 2880, 1440},
        {OverviewRow::Migration, 0, 2880, 1440},     {OverviewRow::GermanSupport, 0, 2880, 1440},
        {OverviewRow::GermanSupport, 1, 4440, 1320}, {OverviewRow::Teachers, 0, 3000, 1320},
    };
    for (const auto& c : cases) {
        const QRect cell = w.cell(c.row, c.column)->geometry();
        EXPECT_EQ(cell.left(), TwipsToPixels(c.left)) << static_cast<int>(c.row) << "/" << c.column;
        EXPECT_EQ(cell.width(), TwipsToPixels(c.width)) << static_cast<int>(c.row) << "/" << c.column;
        EXPECT_EQ(cell.top(), w.rowCaption(c.row)->geometry().top());
    }
    // The caption ends at 120 + 2760 = 2880, exactly where the wide text cells begin, so a wider
    // caption would run under them.
    EXPECT_EQ(w.rowCaption(OverviewRow::Addresses)->geometry(),
              QRect(TwipsToPixels(120), TwipsToPixels(360), TwipsToPixels(2760), TwipsToPixels(255)));
    EXPECT_LT(w.rowCaption(OverviewRow::Addresses)->geometry().top(),
              w.rowCaption(OverviewRow::Teachers)->geometry().top());
}

TEST_F(OverviewWindowTest, LoadsCentredInTheMainWindowAndStaysWhereItIsWhenShownAgain)
{
    QMdiArea area;
    area.resize(900, 800);
    area.show();
    // Created on the heap because the subwindow takes ownership of its widget; the area deletes
    // both when it goes out of scope.
    auto* w = new frmGesamtDaten(t.app, shell());
    QMdiSubWindow* sub = area.addSubWindow(w, Qt::FramelessWindowHint);
    sub->resize(w->size());
    sub->show();
    // Measured from the viewport, the surface on which subwindows are placed, not from the outer
    // size of the area.
    const QSize free = area.viewport()->size() - sub->frameGeometry().size();
    // Half the free room on each side, up to the rounding of an odd pixel.
    EXPECT_LE(std::abs(sub->x() - free.width() / 2), 1);
    EXPECT_LE(std::abs(sub->y() - free.height() / 2), 1);
    // Rules out a window that merely sits in the corner.
    EXPECT_GT(sub->x(), 0);

    // A position chosen after loading must survive hiding and showing, so the centring may happen
    // only once.
    sub->move(10, 20);
    sub->hide();
    sub->show();
    EXPECT_EQ(sub->pos(), QPoint(10, 20));
}

}  // namespace
