/*
 * Shows the rows of a staging table for correction and hands them on to a take-over. The
 * constructor builds the widgets once and then binds the grid; CurrentTable is asked anew for each
 * query, so the table can change while the window is open. Toolbar keys arrive in ButtonClick,
 * while the grid calls back through the hooks and signals set up in build, among them the one that
 * lets followSort keep the search column in line with the bound statement. Command2_Click has a
 * fixed order: commit, hide, unbind, then the shell's callback.
 */
#include "imports/ui/frmImportTabelle.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "core/ui/GridCommit.h"
#include "imports/ImportContext.h"
#include "imports/ImportTable.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "platform/ui/Measures.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

namespace imports::ui {

using platform::grid::FilterTip;
using platform::grid::qt::GridQuery;
using platform::grid::qt::DataGrid;
using platform::ui::Answer;

namespace {

// Twips are 1440 to the inch, so 15 make a pixel at 96 dpi: the toolbar is 30 pixels high, the
// button bar 27.
constexpr int kToolbarTwips = 450;
constexpr int kButtonBarTwips = 405;

// The staging table the window works on now: a record-file reading while
// the window is open switches it to the rejected lines.
ImportTableOfKind CurrentTable(core::App& app)
{
    // An unknown kind falls back to kind 0. The fallback is dereferenced even when the kind is
    // known, so kind 0 must have a table.
    return ImportTableFor(ImportContextOf(app).ImportTableKind).value_or(*ImportTableFor(0));
}

}  // namespace

frmImportTabelle::frmImportTabelle(core::App& app, ImportTableShell shell, QWidget* parent)
    : QWidget(parent), m_app(app), m_shell(std::move(shell))
{
    // Must precede load(), which binds and lays out the grid made here.
    build();
    load();
}

frmImportTabelle::~frmImportTabelle() = default;

void frmImportTabelle::build()
{
    setObjectName(QStringLiteral("frmImportTabelle"));
    setWindowTitle(QStringLiteral("Interne Importtabelle"));
    // A screen that reports no resolution is taken as 96 dpi, where the size below comes to 570 by
    // 425 pixels.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    resize(platform::ui::twipsToPixels(8550, dpi), platform::ui::twipsToPixels(6375, dpi));

    m_toolbar = new surveys::common::ui::SurveyToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    for (const ImportToolbarKey& k : ImportToolbarKeys()) {
        m_toolbar->addKey(k.key, {}, k.tip);
        m_toolbar->setKeyVisible(k.key, k.visible);
    }
    m_label = new QLabel(platform::grid::filterBarLabel(false), m_toolbar);
    m_label->setObjectName(QStringLiteral("lblFilter"));
    QFont labelFont(QStringLiteral("Verdana"));
    labelFont.setPointSizeF(7.5);
    labelFont.setBold(true);
    m_label->setFont(labelFont);
    m_label->setStyleSheet(QStringLiteral("color: blue;"));
    m_toolbar->addSeparator();
    m_toolbar->addWidget(m_label);
    connect(m_toolbar, &surveys::common::ui::SurveyToolbar::keyPressed, this,
            [this](const QString& key) { ButtonClick(key); });

    m_grid = new DataGrid(m_app.ui, this);
    m_grid->setObjectName(QStringLiteral("grdImport"));
    QFont gridFont(QStringLiteral("MS Sans Serif"));
    gridFont.setPointSizeF(8.25);
    m_grid->setFont(gridFont);
    m_grid->setCaptionVisible(true);
    m_grid->setAllowEdit(true);
    m_grid->setAllowAddNew(true);
    m_grid->setAllowDelete(true);
    m_grid->filterSettings.errorStyle = platform::grid::FilterErrorStyle::NumberAndText;
    m_grid->filterSettings.options.yesOnlyLowerCaseJa = true;
    // A filter keeps the base query of the kind and its default order.
    m_grid->filterSettings.compose = [this](const platform::grid::FilterClause& clause) {
        // Asked for when the filter is applied, not when the hook is set, so a filter works on the
        // table current by then.
        const ImportTableOfKind table = CurrentTable(m_app);
        GridQuery query{ImportTableBaseQuery(table), clause.params};
        // The clause's values travel as parameters beside the statement. An empty clause must add
        // no WHERE, or the statement would be invalid.
        if (!clause.isEmpty())
            query.statement += u" WHERE " + clause.sql;
        // Appended as it is and after the WHERE, so defaultOrder has to bring its own leading
        // blank and ORDER BY.
        query.statement += table.defaultOrder;
        return query;
    };
    m_grid->sortSettings.ctrlAddsColumn = false;
    m_grid->filterTip = [](int) { return platform::grid::filterCellTip(FilterTip::Examples); };
    m_grid->rowDrawn = [this](int row, platform::grid::RowStyle& style) {
        if (row % 2 == 0)
            style.background.fill(QColor(kImportAlternateRowRed, kImportAlternateRowGreen, kImportAlternateRowBlue),
                                  m_grid->model().columnCount());
    };
    // Any answer but Yes gives false, a closed dialog included.
    m_grid->beforeDelete = [this](int, int count) {
        return m_app.ui.show(DeleteImportRowsQuestion(count)) == Answer::Yes;
    };
    connect(m_grid, &DataGrid::dataError, this, [this](int, int column, const platform::Error& error) {
        // The column may lie outside the model; the message then goes out without a field name
        // instead of reading past the columns.
        const QString field = column >= 0 && column < m_grid->model().columnCount()
                                  ? m_grid->model().column(column).name
                                  : QString();
        m_grid->takeDataError();
        m_app.ui.show(RefusedImportValueMessage(field, error.description));
        // Comes after the message, so the refused edit is not dropped before the user has read
        // which field it concerns.
        m_grid->cancelCellEdit();
    });
    // A refusal of the whole row belongs to no single field, so the name stays empty and the error
    // number is shown instead. Nothing is cancelled here: the row stays pending for correction.
    connect(m_grid, &DataGrid::rowError, this, [this](platform::grid::qt::GridAction, const platform::Error& error) {
        m_app.ui.show(RefusedImportValueMessage(QString(), QString::number(error.number) + u" - " + error.description));
    });
    // Hangs on the model rather than on the toolbar keys, so a new binding is followed whichever
    // way it came about. It is connected before load() binds for the first time.
    connect(&m_grid->model(), &platform::grid::GridModel::rebound, this, [this] { followSort(); });
    // A new row: Insert, or the arrow down from the last row.
    m_grid->keyDown = [this](platform::grid::qt::GridKey& key) {
        // Inside a cell editor, Insert and the arrows belong to the text being typed; false leaves
        // the key unhandled here.
        if (key.inEditor || key.modifiers != Qt::NoModifier)
            return false;
        // A row being added does not count as the last one, so the arrow down does not start
        // another new row from it. Insert is not held to this.
        const bool onLast = m_grid->currentRow() == m_grid->rowCount()
                            && m_grid->editState() != platform::grid::GridModel::EditState::Adding;
        if (key.key == Qt::Key_Insert || (key.key == Qt::Key_Down && onLast)) {
            core::ui::AddRowOrTell(m_app, *m_grid);
            return true;
        }
        return false;
    };

    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("picButtons"));
    QFont buttonFont(QStringLiteral("Verdana"));
    buttonFont.setPointSizeF(7.5);
    m_edit = new QPushButton(QStringLiteral("&Bearbeiten"), m_buttons);
    m_edit->setObjectName(QStringLiteral("Command1"));
    m_takeOver = new QPushButton(QStringLiteral("Ü&bernehmen"), m_buttons);
    m_takeOver->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {m_edit, m_takeOver}) {
        b->setFont(buttonFont);
        b->setFixedSize(platform::ui::twipsToPixels(1695, dpi), platform::ui::twipsToPixels(330, dpi));
    }
    m_edit->move(0, 0);
    // Placed by the fixed width set above: 1695 twips are 113 pixels at 96 dpi, so this button
    // starts at 117.
    m_takeOver->move(m_edit->width() + 4, 0);
    connect(m_edit, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_takeOver, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Needs the toolbar, the grid and the button bar, hence the last step.
    applyLayout();
}

void frmImportTabelle::load()
{
    const ImportTableOfKind table = CurrentTable(m_app);
    // Without the database the grid stays unbound and no message appears.
    if (!m_app.db.AdminDb)
        return;
    // Table order: no ORDER BY, the examination rows too.
    if (const auto bound = m_grid->bind(*m_app.db.AdminDb, ImportTableBaseQuery(table)); !bound.ok()) {
        m_app.ui.show({u"Die Importtabelle " + table.table + u" kann nicht geöffnet werden.\r\n"
                           + QString::number(bound.error().number) + u" - " + bound.error().description,
                       QStringLiteral("Interne Importtabelle"), platform::ui::Icon::Critical});
        return;
    }
    m_grid->setCaption(table.caption);
    // The field names are known only once the binding has succeeded, and the column layouts are
    // chosen by them.
    QStringList fields;
    for (int i = 0; i < m_grid->model().columnCount(); ++i)
        fields.append(m_grid->model().column(i).name);
    for (const ImportColumnLayout& c : ImportColumnLayouts(fields)) {
        m_grid->setColumnCaption(c.field, c.caption);
        m_grid->setColumnWidthTwips(c.field, c.widthTwips);
        m_grid->setColumnVisible(c.field, c.visible);
    }
    m_grid->view()->viewport()->update();
}

void frmImportTabelle::followSort()
{
    QStringList fields;
    for (int i = 0; i < m_grid->model().columnCount(); ++i)
        fields.append(m_grid->model().column(i).name);
    const QString statement = m_grid->model().statement();
    // The part from ORDER BY onwards is all that SearchColumnOfOrder gets, so field names in the
    // select list cannot be mistaken for the sort field.
    const qsizetype at = statement.indexOf(QStringLiteral(" ORDER BY "), 0, Qt::CaseInsensitive);
    const int column = at < 0 ? -1 : SearchColumnOfOrder(statement.mid(at), fields);
    // A statement without an order, or with one that names no known field, leaves the previous
    // search column in place.
    if (column >= 0)
        m_searchColumn = column;
}

void frmImportTabelle::bindOrdered(const QString& order)
{
    const ImportTableOfKind table = CurrentTable(m_app);
    if (!m_app.db.AdminDb)
        return;
    // Binds the base query with nothing but the given order, which is how a filter in force drops
    // out. An empty order gives the rows as the table yields them.
    core::ShowReadFailureOf(m_app, m_grid->bind(*m_app.db.AdminDb, ImportTableBaseQuery(table) + order));
    // The order no longer comes from the column headers, so the remembered sort and its marks are
    // reset; otherwise the headers would show a sort that is not in force.
    m_grid->sortState().clear();
    for (int i = 0; i < m_grid->model().columnCount(); ++i)
        m_grid->header()->setSortMark(i, 0);
}

void frmImportTabelle::ButtonClick(const QString& key)
{
    if (key == u"Sort") {
        // A refused row (shown by the grid) stays pending, not re-read away.
        if (!m_grid->commitPendingRow().ok())
            return;
        // The filter goes; the texts in the filter row stay as they are.
        bindOrdered(CurrentTable(m_app).defaultOrder);
        m_grid->moveFirst();
    } else if (key == u"Filter") {
        // Toggles the row alone; hiding it this way does not clear the filters, as "FilterAus"
        // does.
        const bool show = !m_grid->filterRowVisible();
        m_grid->setFilterRowVisible(show);
        m_label->setText(platform::grid::filterBarLabel(show));
    } else if (key == u"FilterAus") {
        m_grid->setFilterRowVisible(false);
        m_label->setText(platform::grid::filterBarLabel(false));
        m_grid->clearFilters();
        // Read before the new binding, which can move the current row. The position is restored,
        // not the record, and is capped by the new count: row 40 of a table now holding 25 becomes
        // row 25.
        const int row = m_grid->currentRow();
        bindOrdered(QString());
        if (row > 0 && m_grid->rowCount() > 0)
            m_grid->setCurrentRow(std::min(row, m_grid->rowCount()));
    } else if (key == u"Exit") {
        // Without a shell callback the widget closes itself, so the window also works on its own.
        if (m_shell.close)
            m_shell.close();
        else
            close();
    }
}

void frmImportTabelle::Command1_Click()
{
    // Editing is on from the opening and nothing switches it off.
    m_grid->setAllowEdit(true);
    m_grid->setAllowAddNew(true);
    m_grid->setAllowDelete(true);
}

void frmImportTabelle::Command2_Click()
{
    // An edit the staging table refuses has been named; nothing is taken
    // over from a table the user is still correcting.
    if (!m_grid->commitPendingRow().ok())
        return;
    // Starts after the commit, so a refused row returns without leaving the program busy.
    core::BeginBusy(m_app.ui);
    hide();
    // The builders rewrite the staging database as one unit with the survey
    // database: the window lets go of its rows before they start.
    m_grid->model().unbind();
    // Nothing of this object may be used after the call, since the window may be gone by then. The
    // busy state is ended here just when there is no take-over to run.
    if (m_shell.takeOver)
        m_shell.takeOver();  // unloads this window first
    else
        core::EndBusy(m_app.ui);
}

void frmImportTabelle::applyLayout()
{
    // A resize can arrive before build has made the widgets, and a minimised window has no useful
    // size to divide.
    if (isMinimized() || !m_grid || !m_buttons)
        return;
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    auto px = [dpi](int twips) { return platform::ui::twipsToPixels(twips, dpi); };
    const int toolbar = px(kToolbarTwips);
    m_toolbar->setGeometry(0, 0, width(), toolbar);
    // At the opening size of 8550 by 6375 twips the grid gets 8035 by 4975. It ends at 450 + 4975
    // = 5425 and the buttons start at 4975 + 500 = 5475, a gap of 50. The lower bound of 0 keeps a
    // very small window from giving negative sizes.
    const int gridWidth = std::max(0, width() - px(515));
    const int gridHeight = std::max(0, height() - px(1400));
    m_grid->setGeometry(px(120), toolbar, gridWidth, gridHeight);
    m_buttons->setGeometry(px(120), gridHeight + px(500), std::max(0, width() - px(240)), px(kButtonBarTwips));
}

void frmImportTabelle::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

bool frmImportTabelle::event(QEvent* event)
{
    // Hosted in the main window, the window opens maximised. Its frame is
    // maximised when it first shows inside the main window's area: a frame
    // maximised before it belongs to the area has no area to fill and
    // collapses to its title bar.
    const bool handled = QWidget::event(event);
    // Happens once per window, so one the user has restored to normal size is not maximised again
    // when it is next shown. A show outside an MDI area leaves the flag unset for a later one.
    if (event->type() == QEvent::ShowToParent && !m_openedMaximised)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
            // Set before the call, because maximising can send show events back into this method.
            m_openedMaximised = true;
            sub->showMaximized();
        }
    return handled;
}

}  // namespace imports::ui
