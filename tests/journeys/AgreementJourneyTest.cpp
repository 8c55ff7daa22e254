// What the windows show and what the checks read of it agree: one record's
// check and the whole form's check find the same for the record, and the
// lists show what they stand for.
#include "JourneySteps.h"

#include "core/App.h"
#include "errors/ui/frmGesamtDaten.h"
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "surveys/abitur/ReconciliationDialogs.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

#include <QTest>

#include <gtest/gtest.h>

namespace journeys {
namespace agreement {

using platform::grid::qt::DataGrid;

// The first row of the grid whose cell in the column reads `text` (trimmed);
// 0: none.
int RowWith(DataGrid& grid, const QString& column, const QString& text)
{
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (grid.cellText(r, column).trimmed() == text)
            return r;
    return 0;
}

// The codes the error window lists when it opens while `open` runs, closed
// again with "Schließen"; empty when it did not open.
QStringList ListedCodes(Journey& j, const std::function<void()>& open)
{
    QStringList codes;
    j.whenDialog(QStringLiteral("frmFehler"), [&](QWidget* errors) {
        const QList<DataGrid*> lists = j.grids(errors);
        if (!lists.isEmpty())
            codes = ColumnTexts(*lists.first(), QStringLiteral("Symbol"));
        j.click(errors, QStringLiteral("Schließen"));
    });
    open();
    j.forgetDialog(QStringLiteral("frmFehler"));
    codes.sort();
    return codes;
}

// Class 03 of the primary school has no intensive support ticked: "Satz
// prüfen" (Ctrl+S) on it and "Beleg prüfen" over the whole form list the
// same findings for it, and neither the one for support without a focus
// nor the one for a support row lacking its entries.
TEST(Journey, ClassCheckAgreesWithTheFormCheck)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(BelegePath({"KLD323 - Klassendaten"}));
    QWidget* window = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(window) << "the class window does not open";
    j.takeBoxes();
    DataGrid& grid = *j.grids(window).first();
    const int row = RowWith(grid, QStringLiteral("K81JG"), QStringLiteral("03"));
    ASSERT_GT(row, 0) << "class 03 is not listed";
    j.clickCell(grid, row, QStringLiteral("K81P"));
    if (grid.isEditorOpen())
        j.key(Qt::Key_Escape);

    const QStringList one = ListedCodes(j, [&] { j.key(Qt::Key_S, Qt::ControlModifier); });
    j.takeBoxes();
    EXPECT_FALSE(one.contains(QStringLiteral("AB52"))) << one.join(u' ').toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("AB54"))) << one.join(u' ').toStdString();

    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
    j.takeBoxes();
    const int again = RowWith(grid, QStringLiteral("K81JG"), QStringLiteral("03"));
    ASSERT_GT(again, 0);
    grid.setCurrentRow(again);
    const QStringList whole =
        ListedCodes(j, [&] { j.menu({QStringLiteral("Prüfen"), QStringLiteral("Fehler des aktuellen Satzes")}); });
    EXPECT_EQ(one, whole) << "\"Satz prüfen\": " << one.join(u' ').toStdString()
                          << "; \"Beleg prüfen\": " << whole.join(u' ').toStdString();
    j.quit();
}

// Where the headings of the reconciliation dialog stand against the columns
// they name, as failure texts (empty: each over its columns), and the
// widths of the shown columns.
struct HeadingPlaces {
    QStringList misplaced;
    QList<int> widths;
};

HeadingPlaces PlacesOf(QWidget* dialog, const surveys::abitur::ReconciliationLayout& layout)
{
    HeadingPlaces out;
    auto* grid = dialog->findChild<DataGrid*>(QStringLiteral("Grid1"));
    if (!grid)
        return {{QStringLiteral("no grid")}, {}};
    QTableView* view = grid->view();
    for (int c = 0; c < grid->model().columnCount(); ++c)
        if (!view->isColumnHidden(c))
            out.widths.append(view->columnWidth(c));
    for (const surveys::abitur::ReconciliationHeading& h : layout.headings) {
        auto* label = dialog->findChild<QLabel*>(h.name);
        if (!label || !label->isVisible() || h.fields.isEmpty())
            continue;
        int left = -1;
        int right = -1;
        for (const QString& field : h.fields) {
            const int c = grid->model().columnIndex(field);
            if (c < 0 || view->isColumnHidden(c))
                continue;
            const int x = view->viewport()->mapTo(dialog, QPoint(view->columnViewportPosition(c), 0)).x();
            if (left < 0)
                left = x;
            right = x + view->columnWidth(c);
        }
        if (left < 0)
            continue;
        const QRect at(label->mapTo(dialog, QPoint(0, 0)), label->size());
        if (std::abs(at.left() - left) > 2 || std::abs(at.right() + 1 - right) > 2)
            out.misplaced.append(h.name + u" over " + h.fields.join(u',') + u": " + QString::number(at.left()) + u".."
                                 + QString::number(at.right() + 1) + u", columns " + QString::number(left) + u".."
                                 + QString::number(right));
    }
    return out;
}

// The reconciliation of the examination results with the leavers, at the
// vocational college (dialog B) and at the Gymnasium (dialog A): every
// heading stands over its columns when the dialog opens and still after
// "Daten prüfen", the columns keep their widths, and the window shows the
// whole grid.
TEST(Journey, ReconciliationHeadingsStayOverTheirColumns)
{
    const struct {
        const char* school;
        const char* window;
        const char* dialog;
        surveys::abitur::ReconciliationDialog kind;
    } cases[] = {
        {"100005", "frmABIERBK", "frmABI_SCD012_Abgleich_B", surveys::abitur::ReconciliationDialog::B},
        {"100002", "frmABIERGA", "frmABI_SCD012_Abgleich_A", surveys::abitur::ReconciliationDialog::A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.school);
        Journey j;
        StartSurveyYear(j, QString::fromLatin1(c.school));
        ASSERT_FALSE(HasFatalFailure());
        j.menu(BelegePath({"Weitere Belege", "Abiturprüfungsergebnisse"}));
        QWidget* window = j.window(QString::fromLatin1(c.window));
        ASSERT_TRUE(window) << "the examination window does not open";
        j.takeBoxes();
        const surveys::abitur::ReconciliationLayout layout = surveys::abitur::ReconciliationDialogLayout(j.app(), c.kind);
        bool seen = false;
        j.expectDialog(QString::fromLatin1(c.dialog), [&](QWidget* dialog) {
            seen = true;
            const HeadingPlaces opened = PlacesOf(dialog, layout);
            EXPECT_TRUE(opened.misplaced.isEmpty()) << opened.misplaced.join(QStringLiteral("; ")).toStdString();
            EXPECT_FALSE(opened.widths.contains(0)) << "a column shows no width";
            auto* grid = dialog->findChild<DataGrid*>(QStringLiteral("Grid1"));
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->view()->horizontalScrollBar()->maximum(), 0) << "the window is narrower than its grid";
            j.click(dialog, QStringLiteral("Daten prüfen"));
            const HeadingPlaces checked = PlacesOf(dialog, layout);
            EXPECT_EQ(checked.widths, opened.widths) << "\"Daten prüfen\" changed the columns' widths";
            EXPECT_TRUE(checked.misplaced.isEmpty()) << checked.misplaced.join(QStringLiteral("; ")).toStdString();
            dialog->close();
        });
        j.click(window, QStringLiteral("Abgleich SCD012"));
        EXPECT_TRUE(seen) << "the reconciliation dialog does not open";
        j.takeBoxes();
        j.quit();
    }
}

// The vocational college's leavers: a filter of the tracks that leaves none
// shows "0 von 0", and with no track shown no leaver row is shown either,
// none to delete, and no sums.
TEST(Journey, LeaverRowsGoWithTheirTracks)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100005"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(BelegePath({"SCD012 - Abgänge"}));
    QWidget* window = j.window(QStringLiteral("frmSCD012BK"));
    ASSERT_TRUE(window) << "the leavers window does not open";
    j.takeBoxes();
    auto* tracks = window->findChild<DataGrid*>(QStringLiteral("Grid1"));
    auto* leavers = window->findChild<DataGrid*>(QStringLiteral("Grid2"));
    auto* trackBar = window->findChild<QWidget*>(QStringLiteral("roCoolbar1"));
    auto* leaverBar = window->findChild<surveys::common::ui::SurveyToolbar*>(QStringLiteral("roCoolbar2"));
    ASSERT_TRUE(tracks && leavers && trackBar && leaverBar);
    ASSERT_GT(tracks->rowCount(), 0);
    ASSERT_GT(leavers->rowCount(), 0) << "the demo track has no leaver rows to hide";

    PressToolbarKey(trackBar, QStringLiteral("Filter"));
    QLineEdit* cell = tracks->header()->filterEdit(tracks->model().columnIndex(QStringLiteral("V51SGL")));
    ASSERT_TRUE(cell);
    j.activate(cell);
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
    j.type(QStringLiteral("QQ"));
    j.key(Qt::Key_Return);
    EXPECT_TRUE(j.takeBoxes().isEmpty()) << "the filter was refused";
    EXPECT_EQ(tracks->rowCount(), 0);
    auto* status = window->findChild<QLabel*>(QStringLiteral("lblStatus"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text().trimmed(), QStringLiteral("0 von 0"));
    EXPECT_EQ(leavers->rowCount(), 0) << "leaver rows are shown under no track";
    EXPECT_FALSE(leaverBar->isKeyEnabled(QStringLiteral("Löschen"))) << "a leaver row of no track can be deleted";
    for (int i = 0; i < 4; ++i) {
        auto* sum = window->findChild<QLineEdit*>(QStringLiteral("Text5_%1").arg(i));
        ASSERT_TRUE(sum);
        EXPECT_EQ(sum->text(), QString()) << "sum " << i;
    }

    // Without the filter the track and its leaver rows are back.
    PressToolbarKey(trackBar, QStringLiteral("FilterAus"));
    j.takeBoxes();
    EXPECT_GT(tracks->rowCount(), 0);
    EXPECT_GT(leavers->rowCount(), 0);
    CloseSurveyWindow(j);
    j.takeBoxes();
    j.quit();
}

// The primary school's teachers read from the office's default data: a
// teacher whose Lehramt grid lists a Lehramt is not told that none is
// given, neither by "Satz prüfen" nor by "Beleg prüfen".
TEST(Journey, TeacherChecksSeeTheListedLehramt)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    ReadDefaultDataAndWorkAddresses(j, QStringLiteral("LV100001.230"), QStringLiteral("Adressen und Lehrer"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(BelegePath({"LID123 - Lehrerdaten"}));
    QWidget* window = j.window(QStringLiteral("frmLID123"));
    ASSERT_TRUE(window) << "the teacher window does not open";
    j.takeBoxes();
    auto* teachers = window->findChild<DataGrid*>(QStringLiteral("Grid1"));
    auto* lehramt = window->findChild<DataGrid*>(QStringLiteral("Grid2"));
    ASSERT_TRUE(teachers && lehramt);
    for (const QString& code : {QStringLiteral("BER"), QStringLiteral("KLE")}) {
        SCOPED_TRACE(code.toStdString());
        const int row = RowWith(*teachers, QStringLiteral("L61LEHK"), code);
        ASSERT_GT(row, 0);
        j.clickCell(*teachers, row, QStringLiteral("L61LNAM"));
        if (teachers->isEditorOpen())
            j.key(Qt::Key_Escape);
        EXPECT_EQ(ColumnTexts(*lehramt, QStringLiteral("L62LA")), QStringList{QStringLiteral("01")});
        const QStringList one = ListedCodes(j, [&] { j.key(Qt::Key_S, Qt::ControlModifier); });
        j.takeBoxes();
        EXPECT_FALSE(one.contains(QStringLiteral("AC3"))) << "\"Satz prüfen\": " << one.join(u' ').toStdString();
    }
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
    j.takeBoxes();
    for (const QString& code : {QStringLiteral("BER"), QStringLiteral("KLE")}) {
        SCOPED_TRACE(code.toStdString());
        const int row = RowWith(*teachers, QStringLiteral("L61LEHK"), code);
        ASSERT_GT(row, 0);
        teachers->setCurrentRow(row);
        const QStringList whole =
            ListedCodes(j, [&] { j.menu({QStringLiteral("Prüfen"), QStringLiteral("Fehler des aktuellen Satzes")}); });
        EXPECT_FALSE(whole.contains(QStringLiteral("AC3"))) << "\"Beleg prüfen\": " << whole.join(u' ').toStdString();
    }
    j.quit();
}

// The overview of the primary school, as it shows at the first start of the
// survey: the hours its three teachers teach, before any window of the
// survey was opened (28 - 3, 14 + 2 and 28 - 2 hours).
TEST(Journey, OverviewShowsTheTeachersHoursAtOnce)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    auto* overview = qobject_cast<errors::ui::frmGesamtDaten*>(j.window(QStringLiteral("frmGesamtDaten")));
    ASSERT_TRUE(overview) << "the overview is not shown";
    ASSERT_TRUE(overview->total(1) && overview->totalCaption(1));
    EXPECT_EQ(overview->totalCaption(1)->text(), QStringLiteral("Stunden Unterricht"));
    EXPECT_EQ(overview->total(1)->text().trimmed(), QStringLiteral("67"));
    j.quit();
}

// The default data read with their teachers: the overview shows the
// teachers' taught hours at once, as it did before, and each teacher's
// stored hours are those of the teacher's lines; the school's coordinates
// keep all their seven digits after the reading.
TEST(Journey, DefaultDataKeepTheTaughtHoursAndTheCoordinates)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    const auto stored = [&j](const QString& field) {
        return StoredValue(j, QStringLiteral("Satz01"), field, QStringLiteral("zSNR"), j.app().school.CurrentSchoolNumber)
            .toString()
            .trimmed();
    };
    ImportDefaultData(j, QStringLiteral("LV100001.230"), QStringLiteral("Adressen und Lehrer"),
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});
    ASSERT_FALSE(HasFatalFailure());
    auto* overview = qobject_cast<errors::ui::frmGesamtDaten*>(j.window(QStringLiteral("frmGesamtDaten")));
    ASSERT_TRUE(overview) << "the overview is not shown again";
    ASSERT_TRUE(overview->total(1) && overview->totalCaption(1));
    EXPECT_EQ(overview->totalCaption(1)->text(), QStringLiteral("Stunden Unterricht"));
    EXPECT_EQ(overview->total(1)->text().trimmed(), QStringLiteral("67"));
    const std::pair<QString, double> taught[] = {
        {QStringLiteral("BER"), 25.0}, {QStringLiteral("KLE"), 16.0}, {QStringLiteral("SON"), 26.0}};
    for (const auto& [code, hours] : taught)
        EXPECT_DOUBLE_EQ(StoredValue(j, QStringLiteral("Satz61"), QStringLiteral("L61EUVD"), QStringLiteral("L61LEHK"), code)
                             .toDouble(),
                         hours)
            << code.toStdString();
    EXPECT_DOUBLE_EQ(j.app()
                         .db.SurveyDb
                         ->scalar(QStringLiteral("SELECT Sum(L61EUVD) FROM Satz61 WHERE zSNR = ?"),
                                  {j.app().school.CurrentSchoolNumber})
                         .value()
                         .toDouble(),
                     67.0);
    EXPECT_EQ(stored(QStringLiteral("B01KoHo")), QStringLiteral("5677412"));
    EXPECT_EQ(stored(QStringLiteral("B01KoRe")), QStringLiteral("2553218"));
    j.quit();
}

}  // namespace agreement
}  // namespace journeys
