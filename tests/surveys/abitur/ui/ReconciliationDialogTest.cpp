// The dialogs "ABI <-> SCD012" offscreen: dialog A on the demo Gymnasium
// with its sample candidates and leavers, "Daten prüfen" painting the rows
// that differ, the double click to the error window, a fill that fails at
// opening, and dialog B's columns.
#include "surveys/abitur/ui/frmABI_SCD012_Abgleich.h"

#include "../ExaminationFixture.h"

#include "core/forms/OpenForms.h"
#include "core/setup/SetupState.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "support/DatabaseFaults.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace surveys::abitur::ui;
using namespace abitur_testing;
using namespace Qt::StringLiterals;
using platform::grid::qt::DataGrid;
using testing_support::InstalledSchool;

namespace {

class LoadedErrorWindow : public core::FormWindow {
public:
    QString formName() const override { return u"frmFehler"_s; }
    core::WindowPlacement placement() const override { return {}; }
    void unload() override {}
};

class ReconciliationDialogTest : public ::testing::Test {
protected:
    ReconciliationDialogTest()
    {
        LogInDemoSchool(t, u"100002"_s);
        testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz93"_s, u"Satz51"_s, u"Satz54"_s});
    }

    // The grid's rows as "Bildungsgang GebJg Staat | candidates | leavers | Fehler".
    static QStringList shownRows(DataGrid* g)
    {
        QStringList out;
        for (int r = 1; r <= g->rowCount(); ++r) {
            QStringList cells;
            for (const char* c : {"X93SGL", "GebJg", "Staat"})
                cells << g->cellText(r, QLatin1String(c));
            QStringList x;
            for (const char* c : {"X93Zusammen", "X93Maennlich", "X93Weiblich"})
                x << g->cellText(r, QLatin1String(c));
            QStringList v;
            for (const char* c : {"V54Zusammen", "V54Maennlich", "V54Weiblich"})
                v << g->cellText(r, QLatin1String(c));
            out << cells.join(u' ') + u" | " + x.join(u'/') + u" | " + v.join(u'/') + u" | "
                       + g->cellText(r, u"Fehler"_s);
        }
        return out;
    }

    // Whether the grid paints the row in the mark colour with the picture.
    static bool painted(DataGrid* g, int row)
    {
        platform::grid::RowStyle style;
        style.fill(g->model().columnCount());
        g->rowDrawn(row, style);
        int fehler = -1;
        for (int c = 0; c < g->model().columnCount(); ++c)
            if (g->model().column(c).name == u"Fehler")
                fehler = c;
        return fehler >= 0 && style.background.value(0) == platform::ui::colorFromWindows(255)
               && style.picture.value(fehler) == 3;
    }

    InstalledSchool t;
};

TEST_F(ReconciliationDialogTest, OpensOnTheRefilledTableAndPaintsTheDifferencesAfterTheCheck)
{
    // Marks of an earlier check go with the refill.
    t.survey(u"INSERT INTO AbiPLZwischenTabelle (zSNR, GebJg, Fehler) VALUES ('100002', '1999', 'K11 ')"_s);
    QStringList opened;
    frmABI_SCD012_Abgleich_A d(t.app, [&opened](const QString& form) { opened << form; });
    d.show();
    DataGrid* g = d.grid();
    EXPECT_EQ(d.windowTitle(), u"ABI <-> SCD012"_s);
    EXPECT_EQ(d.objectName(), u"frmABI_SCD012_Abgleich_A"_s);
    // A Gymnasium sees its track where others see the track mark.
    EXPECT_TRUE(g->view()->isColumnHidden(0));
    EXPECT_FALSE(g->view()->isColumnHidden(1));
    ASSERT_TRUE(d.heading(u"Label12"_s));
    EXPECT_EQ(d.heading(u"Label12"_s)->text(), u"\nPrüfungsergebnisse\n(Prüfungsstatus = 1)"_s);
    EXPECT_TRUE(d.heading(u"Label11"_s)->isVisible());
    // Sorted by birth year, then nationality; one leaver differs in the
    // birth year from the candidate of nationality 121.
    const QStringList before = {
        u"G8 2004 121 | 0/0/0 | 1/1/0 | "_s,
        u"G8 2005 000 | 1/0/1 | 1/0/1 | "_s,
        u"G8 2005 121 | 1/1/0 | 0/0/0 | "_s,
        u"G9 2006 000 | 1/1/0 | 1/1/0 | "_s,
    };
    EXPECT_EQ(shownRows(g), before);
    EXPECT_EQ(d.recordStatus()->text(), u"Satz 1 von 4"_s);
    for (int r = 1; r <= g->rowCount(); ++r)
        EXPECT_FALSE(painted(g, r)) << r;

    g->setCurrentRow(2);
    EXPECT_EQ(d.recordStatus()->text(), u"Satz 2 von 4"_s);
    d.checkButton()->click();
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(d.recordStatus()->text(), u"Satz 2 von 4"_s);
    EXPECT_EQ(shownRows(g).value(0), u"G8 2004 121 | 0/0/0 | 1/1/0 | K21 "_s);
    EXPECT_EQ(shownRows(g).value(2), u"G8 2005 121 | 1/1/0 | 0/0/0 | K21 "_s);
    EXPECT_TRUE(painted(g, 1));
    EXPECT_FALSE(painted(g, 2));
    EXPECT_TRUE(painted(g, 3));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_EQ(Findings(t), (QStringList{u"12|Abi gesamt|K21"_s, u"12|Abi gesamt|K21"_s}));

    // A double click shows the whole form's findings; an error window that
    // is open already is not opened a second time.
    g->cellDoubleClicked(1, 1);
    EXPECT_EQ(opened, QStringList{u"frmFehler"_s});
    EXPECT_EQ(plausi::State(t.app).CurrentCheckId, u"Abi gesamt"_s);
    EXPECT_EQ(plausi::State(t.app).CurrentBeleg, 12);
    LoadedErrorWindow errorWindow;
    t.app.forms.opened(&errorWindow);
    plausi::State(t.app).CurrentBeleg = 0;
    g->cellDoubleClicked(2, 1);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(plausi::State(t.app).CurrentBeleg, 12);
    t.app.forms.closed(&errorWindow);

    ASSERT_TRUE(d.toolbar()->action(u"Exit"_s));
    EXPECT_EQ(d.toolbar()->action(u"Exit"_s)->toolTip(), u"Abi <-> SCD012 schließen"_s);
    d.toolbar()->press(u"Exit"_s);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ReconciliationDialogTest, AFillThatFailsIsToldAndTheFormerRowsAreShown)
{
    t.survey(u"INSERT INTO AbiPLZwischenTabelle (zSNR, GebJg, X93Zusammen) VALUES ('100002', '1999', 3)"_s);
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"AbiPLZwischenTabelle"_s, u"INSERT"_s);
    frmABI_SCD012_Abgleich_A d(t.app, {});
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Der Abgleich mit SCD012 konnte nicht aufgebaut werden."_s));
    EXPECT_EQ(t.ui.lastMessage().title, u"Fehler"_s);
    EXPECT_EQ(shownRows(d.grid()), QStringList{u" 1999  | 3/0/0 | 0/0/0 | "_s});
}

TEST_F(ReconciliationDialogTest, TheVocationalDialogShowsStructureSubjectClassAndKind)
{
    t.logIn(u"100005"_s);
    t.app.school.SchoolForm = u"BK"_s;
    t.app.school.SchoolFormNumber = u"30"_s;
    t.app.school.IsVocationalCollege = true;
    t.app.school.IsGeneralSchool = false;
    frmABI_SCD012_Abgleich_B d(t.app, {});
    d.show();
    EXPECT_EQ(d.objectName(), u"frmABI_SCD012_Abgleich_B"_s);
    const platform::grid::GridModel& m = d.grid()->model();
    QStringList columns;
    for (int c = 0; c < m.columnCount(); ++c)
        columns << m.column(c).name.toUpper();
    EXPECT_EQ(columns, (QStringList{u"X93SGL"_s, u"X93FKS"_s, u"X93AARTB"_s, u"GEBJG"_s, u"STAAT"_s,
                                    u"X93ZUSAMMEN"_s, u"X93MAENNLICH"_s, u"X93WEIBLICH"_s, u"V54ZUSAMMEN"_s,
                                    u"V54MAENNLICH"_s, u"V54WEIBLICH"_s, u"FEHLER"_s}));
    ASSERT_TRUE(d.heading(u"Label14"_s));
    EXPECT_EQ(d.heading(u"Label3"_s)->text(), u"\nAbgangs-\nart"_s);
    // The demo college's five candidates have no leavers of their kinds:
    // each row differs, so the check marks every one and says nothing.
    DataGrid* g = d.grid();
    ASSERT_EQ(g->rowCount(), 5);
    d.checkButton()->click();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    for (int r = 1; r <= g->rowCount(); ++r)
        EXPECT_TRUE(painted(g, r)) << r;
}

// A picture for the documentation, taken only when asked for (under a real
// display): KVQ_SCREENSHOT_DIR names the folder.
TEST_F(ReconciliationDialogTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR not set";
    frmABI_SCD012_Abgleich_A d(t.app, {});
    d.show();
    d.checkButton()->click();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(d.grab().save(QDir(folder).filePath(u"frmABI_SCD012_Abgleich_A.png"_s)));
}

}  // namespace
