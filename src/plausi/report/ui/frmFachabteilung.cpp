/*
 * Builds the window's toolbar, labels and grid, and turns toolbar keys into row movements or newly
 * bound statements. The grid's model holds the statement in force, and saving takes it from there,
 * so the file follows the current filter and sort. The count column is not part of that statement:
 * the grid asks for it through a callback, answered from a cache that drawing and saving share and
 * that is emptied at each rebinding. The widgets must exist before the first list is bound, and
 * the column settings follow that binding.
 */
#include "plausi/report/ui/frmFachabteilung.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace plausi::report::ui {

using platform::grid::qt::DataGrid;
using platform::grid::qt::GridQuery;

namespace {

const QString kCountColumn = QStringLiteral("Anzahl");

// The grid is as wide as its columns plus 480 twips; the toolbar takes the
// width its keys need, so that none of them hides behind its extension
// button, and the window grows with it.
constexpr int kGridWidthTwips = 480 + 4 * kOverviewColumnWidthTwips;
// At 96 dpi this is 6000 / 1440 * 96 = 400 pixels, as an inch has 1440 twips.
constexpr int kGridHeightTwips = 6000;

}  // namespace

// Without an open admin database the window still opens, with an unbound grid and without column
// settings; save() then finds no database in the model and shows the message for an empty list.
frmFachabteilung::frmFachabteilung(core::App& app, std::function<void(bool)> hideMainMenus, QWidget* parent)
    : QWidget(parent), m_app(app), m_hideMainMenus(std::move(hideMainMenus)), m_counts(app)
{
    buildWidgets();
    if (platform::db::Database* admin = m_app.db.AdminDb.get()) {
        bindList(*admin, {GroupedOverviewStatement(), {}});
        setUpColumns();
    }
    m_grid->moveFirst();
    showRowStatus();
}

frmFachabteilung::~frmFachabteilung() = default;

void frmFachabteilung::buildWidgets()
{
    setWindowTitle(QStringLiteral("Gesamtübersicht der PL-Fehler"));
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96.0;

    auto* root = new QVBoxLayout(this);
    // The layout fixes the window at its size hint, so the window follows the toolbar and the grid
    // and the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const auto addButton = [this](const QString& key, const QString& text, QStyle::StandardPixmap icon) {
        QAction* action = m_toolbar->addAction(style()->standardIcon(icon), text);
        action->setObjectName(key);
        // The key is captured by value because the connection outlives this call of addButton.
        connect(action, &QAction::triggered, this, [this, key] { PressButton(key); });
    };
    addButton(QStringLiteral("Exit"), QStringLiteral("Beenden"), QStyle::SP_DialogCloseButton);
    m_toolbar->addSeparator();
    addButton(QStringLiteral("ErsterSatz"), QStringLiteral("Erster Satz"), QStyle::SP_MediaSkipBackward);
    addButton(QStringLiteral("Zurück"), QStringLiteral("Zurück"), QStyle::SP_MediaSeekBackward);
    addButton(QStringLiteral("Weiter"), QStringLiteral("Weiter"), QStyle::SP_MediaSeekForward);
    addButton(QStringLiteral("LetzterSatz"), QStringLiteral("Letzter Satz"), QStyle::SP_MediaSkipForward);
    m_toolbar->addSeparator();
    addButton(QStringLiteral("Sort"), QStringLiteral("Sortieren"), QStyle::SP_ArrowDown);
    addButton(QStringLiteral("Filter"), QStringLiteral("Filter"), QStyle::SP_FileDialogContentsView);
    addButton(QStringLiteral("FilterAus"), QStringLiteral("Filter aus"), QStyle::SP_DialogResetButton);
    addButton(QStringLiteral("Speichern"), QStringLiteral("Speichern"), QStyle::SP_DialogSaveButton);
    root->addWidget(m_toolbar);

    auto* labels = new QHBoxLayout;
    m_filter = new QLabel(platform::grid::filterBarLabel(false), this);
    m_filter->setObjectName(QStringLiteral("lblFilter"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    labels->addWidget(m_filter);
    labels->addStretch(1);
    labels->addWidget(m_status);
    root->addLayout(labels);

    m_grid = new DataGrid(m_app.ui, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setFixedSize(platform::ui::twipsToPixels(kGridWidthTwips, dpi),
                         platform::ui::twipsToPixels(kGridHeightTwips, dpiY));
    m_grid->setCaption(QStringLiteral("PL-Fehler aller Schulen"));
    m_grid->setCaptionVisible(true);
    m_grid->setAllowEdit(false);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    // The caption is taken from the last entry of OverviewColumns(), so the count column must stay
    // last in that list.
    m_grid->model().addUnboundColumn(kCountColumn, OverviewColumns().last().caption);
    // The count depends on school and code alone. Two lines that differ only in their Beleg
    // therefore show the same number, and the second is answered from the cache.
    m_grid->unboundValue = [this](int row, const QString& column) -> QVariant {
        if (column != kCountColumn)
            return {};
        return m_counts.count(m_grid->cellValue(row, QStringLiteral("zSNR")).toString(),
                              m_grid->cellValue(row, QStringLiteral("Symbol")).toString());
    };
    // The filter goes before the grouping; a header sort starts from the
    // whole grouped list, so it drops an applied filter.
    m_grid->filterSettings.errorStyle = platform::grid::FilterErrorStyle::HintForKnownErrors;
    m_grid->filterSettings.compose = [](const platform::grid::FilterClause& clause) {
        const OverviewQuery q = FilteredOverview(clause);
        return GridQuery{q.statement, q.params};
    };
    m_grid->sortSettings.start = [] { return GridQuery{UnorderedOverviewStatement(), {}}; };
    // This goes with setUpColumns(), which turns sorting off for the unbound column: the count is
    // no field of the statement that an ORDER BY could name.
    m_grid->sortSettings.refusedMessage = NotSortableMessage();
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] { showRowStatus(); });
    connect(m_grid, &DataGrid::filterApplied, this, [this] { showRowStatus(); });
    // Counts kept from the earlier list are dropped with each rebinding, so a newly bound list
    // shows counts made afresh.
    connect(&m_grid->model(), &platform::grid::GridModel::rebound, this, [this] { m_counts.clear(); });
    root->addWidget(m_grid);
}

void frmFachabteilung::setUpColumns()
{
    for (const OverviewColumn& c : OverviewColumns()) {
        m_grid->setColumnCaption(c.name, c.caption);
        m_grid->setColumnWidthTwips(c.name, kOverviewColumnWidthTwips);
        m_grid->setColumnFilter(c.name, c.filter);
        if (!c.bound)
            m_grid->setColumnSort(c.name, false);
    }
}

// A failed binding is shown to the user but not returned, so the callers go on with their row and
// sort settings either way.
void frmFachabteilung::bindList(platform::db::Database& db, const OverviewQuery& query)
{
    if (platform::Status s = m_grid->bind(db, query.statement, query.params); !s.ok()) {
        m_app.ui.show(platform::ui::Message{QStringLiteral("Die Liste der Fehler konnte nicht gelesen werden.\r\n\r\n")
                                                + QString::number(s.error().number) + u" - " + s.error().description,
                                            QStringLiteral("Fehler"), platform::ui::Icon::Critical});
    }
}

void frmFachabteilung::showRowStatus()
{
    m_status->setText(platform::grid::rowStatusText(m_grid->currentRow(), m_grid->rowCount()));
}

// Keys are compared exactly, umlaut included, and must match those given to addButton in
// buildWidgets(). An unknown key does nothing but refresh the row status, which follows every key.
void frmFachabteilung::PressButton(const QString& key)
{
    if (key == u"Exit") {
        closeWindow();
    } else if (key == u"ErsterSatz") {
        m_grid->moveFirst();
    } else if (key == u"Zurück") {
        m_grid->movePrevious();
    } else if (key == u"Weiter") {
        m_grid->moveNext();
    } else if (key == u"LetzterSatz") {
        m_grid->moveLast();
    } else if (key == u"Sort") {
        showAllFindings();
    } else if (key == u"Filter") {
        toggleFilterRow();
    } else if (key == u"FilterAus") {
        switchFilterOff();
    } else if (key == u"Speichern") {
        save();
    }
    showRowStatus();
}

void frmFachabteilung::showAllFindings()
{
    platform::db::Database* admin = m_app.db.AdminDb.get();
    if (!admin)
        return;
    bindList(*admin, {AllFindingsStatement(), {}});
    // The new statement has its own order. The remembered sort columns and the marks in the header
    // are both cleared, since they would otherwise describe a sort that the list no longer has.
    m_grid->sortState().clear();
    for (int i = 0; i < m_grid->model().columnCount(); ++i)
        m_grid->header()->setSortMark(i, 0);
    m_grid->moveFirst();
}

// Only the row's visibility and the label change here; no statement is bound by this method
// itself.
void frmFachabteilung::toggleFilterRow()
{
    const bool shown = !m_grid->filterRowVisible();
    m_grid->setFilterRowVisible(shown);
    m_filter->setText(platform::grid::filterBarLabel(shown));
}

// Returns to the grouped list in its opening order, whatever was shown before, so a header sort or
// the ungrouped list goes as well as the filter. Without an admin database only the filter row,
// its label and the typed filters are reset.
void frmFachabteilung::switchFilterOff()
{
    m_grid->setFilterRowVisible(false);
    m_filter->setText(platform::grid::filterBarLabel(false));
    m_grid->clearFilters();
    platform::db::Database* admin = m_app.db.AdminDb.get();
    if (!admin)
        return;
    // The position is read before the rebinding, which may move it.
    const int row = m_grid->currentRow();
    bindList(*admin, {GroupedOverviewStatement(), {}});
    m_grid->sortState().clear();
    for (int i = 0; i < m_grid->model().columnCount(); ++i)
        m_grid->header()->setSortMark(i, 0);
    // Rows count from 1 here. The old row number is kept but limited to the new list: row 7 in a
    // list of 3 becomes row 3, and without a current row the first is chosen. The number is kept,
    // not the finding that stood there.
    m_grid->setCurrentRow(row > 0 ? std::min(row, m_grid->rowCount()) : 1);
}

void frmFachabteilung::save()
{
    platform::db::Database* db = m_grid->model().database();
    if (!db) {
        m_app.ui.show(NoDataMessage());
        return;
    }
    // The current row is remembered so that the user is back on it after the save, whether or not
    // a file was written.
    const int row = m_grid->currentRow();
    (void)SaveErrorOverview(m_app, *db, {m_grid->model().statement(), m_grid->model().params()}, m_counts);
    if (row > 0)
        m_grid->setCurrentRow(row);
}

// Inside an MDI area the widget is only the content of a subwindow, so the subwindow is closed and
// its frame goes too. Standing alone, the widget closes itself.
void frmFachabteilung::closeWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmFachabteilung::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt can send a show event more than once while the window is open, for instance after
    // minimizing. The flag makes the callback run once until closeEvent() resets it.
    if (m_hideMainMenus && !m_menusHidden) {
        m_menusHidden = true;
        m_hideMainMenus(true);
    }
    if (m_centred)
        return;
    // Set once and never reset, so a window the user has moved is not centred again when it is
    // shown later.
    m_centred = true;
    core::ui::CentreForm(this, parentWidget() ? parentWidget()->window() : nullptr);
}

void frmFachabteilung::closeEvent(QCloseEvent* event)
{
    // The menus come back only if this window hid them; resetting the flag lets a later show hide
    // them again.
    if (m_hideMainMenus && m_menusHidden) {
        m_menusHidden = false;
        m_hideMainMenus(false);
    }
    QWidget::closeEvent(event);
}

}  // namespace plausi::report::ui
