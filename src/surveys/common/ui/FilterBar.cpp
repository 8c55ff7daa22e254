/*
 * Connects a grid's filter row and header sort to the window's filter parameters through callbacks
 * stored in the grid. When the grid filters or sorts, a callback builds the statement with its
 * bound values and hands both back as a GridQuery. The grid's columns must exist beforehand,
 * because the findings column is set up just when it is found.
 */
#include "surveys/common/ui/FilterBar.h"

#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "surveys/common/ErrorColumn.h"

#include <QApplication>
#include <QKeyEvent>

namespace surveys::common::ui {

using platform::grid::qt::DataGrid;
using platform::grid::qt::GridQuery;

void InstallFilterParameters(DataGrid& grid, const FilterParameters& parameters, const QString* schoolNumber,
                             const QIcon& filterPicture)
{
    DataGrid* g = &grid;
    // The callbacks outlive this call, so they hold a copy of the parameters. The school number is
    // held as a pointer instead: it must not be null and must live as long as the callbacks.
    const FilterParameters p = parameters;
    const QString findings = QString::fromUtf16(kErrorColumn);
    g->filterSettings.findingsErrorStopsFilter = true;
    g->filterSettings.errorStyle = platform::grid::FilterErrorStyle::HintForKnownErrors;
    g->filterSettings.compose = [p, schoolNumber](const platform::grid::FilterClause& clause) {
        const ListQuery q = FilteredList(p, clause, *schoolNumber);
        return GridQuery{q.statement, q.params};
    };
    g->sortSettings.ctrlAddsColumn = p.ctrlAddsColumn;
    g->sortSettings.firstRowAfterSort = false;
    // The sort builds on the statement and values the model holds at that moment, not on those
    // present at installation.
    g->sortSettings.start = [p, schoolNumber, g] {
        const ListQuery q = SortStartList(p, g->model().statement(), g->model().params(), *schoolNumber);
        return GridQuery{q.statement, q.params};
    };
    if (g->model().columnIndex(findings) >= 0) {
        g->setColumnFilter(findings, platform::grid::FilterKind::Findings, {}, p.findingsColumns);
        g->setColumnSort(findings, false);
    }
    if (!p.partLetterField.isEmpty())
        g->setColumnSort(p.partLetterField, true, true);
    g->headerTip = [p, g, findings](int column) { return HeaderTip(p, g->model().column(column).name == findings); };
    g->filterTip = [p, g, findings](int column) {
        return FilterCellTip(p, g->model().column(column).name == findings);
    };
    if (!filterPicture.isNull())
        g->header()->setFilterPicture(filterPicture);
    if (p.tabAfterPick) {
        // A further call would add a second connection, and a pick would then send two Tabs.
        QObject::connect(g, &DataGrid::filterListPicked, g, [](int) {
            if (QWidget* focus = QApplication::focusWidget()) {
                // sendEvent delivers before it returns, so the event can live on the stack.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(focus, &tab);
            }
        });
    }
}

}  // namespace surveys::common::ui
