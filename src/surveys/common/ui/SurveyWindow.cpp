/*
 * Supplies what the survey windows share: named grids, a toolbar, status and filter labels and an
 * orderly way out. A toolbar key arrives in pressKey(), where a child grid's pending new row may
 * claim it, then the window's own windowCommand(), and only then the shared handling, which mostly
 * drives the first grid added. A grid needs its list before setUpGrid(), which remembers the main
 * list for later reopening and builds the filter on it. "Exit" runs through leave() to the shell
 * or unload(), while closeEvent() stores or drops what is still being edited. m_leaving and
 * m_unloading tell eventFilter() that a close comes from the program and not from the title bar.
 */
#include "surveys/common/ui/SurveyWindow.h"

#include "core/App.h"
#include "core/CompanionPrograms.h"
#include "core/FailureMessage.h"
#include "core/ui/GridCommit.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/ErrorCatalogue.h"
#include "plausi/PlausiState.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace surveys::common::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

SurveyWindow::SurveyWindow(core::App& app, SurveyShell shell, const QString& formName, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_shell(std::move(shell)),
      m_refusals(app),
      m_toolbar(new SurveyToolbar(this)),
      m_status(new QLabel(this)),
      m_filter(new QLabel(FilterLabelText(false), this)),
      m_wholeForm(new QPushButton(QStringLiteral("Gesamtfehler"), this))
{
    setObjectName(formName);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_filter->setObjectName(QStringLiteral("lblFilter"));
    m_wholeForm->setObjectName(QStringLiteral("Gesamtfehler"));
    m_wholeForm->hide();
    connect(m_toolbar, &SurveyToolbar::keyPressed, this, &SurveyWindow::pressKey);
    connect(m_wholeForm, &QPushButton::clicked, this, &SurveyWindow::wholeFormButtonClicked);
    // The window registers last, because formName() answers with the object name set above.
    m_app.forms.opened(this);
}

SurveyWindow::~SurveyWindow()
{
    // For a window taken down by unload() this is the second call; it is the only one for a window
    // destroyed in another way.
    m_app.forms.closed(this);
}

QString SurveyWindow::formName() const
{
    // An unloaded window has given its name back.
    return objectName();
}

core::WindowPlacement SurveyWindow::placement() const
{
    return core::ui::PlacementOf(this);
}

void SurveyWindow::unload()
{
    // Inside the main window the MDI frame is what has to close and be deleted; this widget goes
    // with it as its child. A window standing alone is its own outer widget.
    QWidget* outer = this;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        outer = sub;
    // While the flag is set, eventFilter() lets the frame's close through instead of turning it
    // into a press of "Exit".
    m_unloading = true;
    const bool closed = outer->close();
    m_unloading = false;
    // closeEvent() refuses the close when the user stays to mend an entry. The window then keeps
    // its name and its registration.
    if (!closed)
        return;
    // deleteLater() takes effect only back in the event loop, so the window is signed off and
    // loses its name at once; until it is deleted, formName() is empty.
    m_app.forms.closed(this);
    setObjectName(QString());
    outer->hide();
    outer->deleteLater();
}

DataGrid* SurveyWindow::addGrid(const QString& name)
{
    auto* grid = new DataGrid(m_app.ui, this);
    grid->setObjectName(name);
    // The check commands wait while a refused entry stands in a cell; once
    // it is withdrawn or mended they run again.
    connect(grid, &DataGrid::refusedEntryWithdrawn, this, [this] { m_app.forms.GridInputRejected = false; });
    // The position counts: the first entry is the main grid, and childRowClaimsKey() by default
    // looks at the entries after it. The column table stays empty until setUpGrid().
    m_grids.append({name, grid, {}});
    m_reader.addGrid(name, grid);
    return grid;
}

DataGrid* SurveyWindow::grid(const QString& name) const
{
    // Case is ignored, and the first match wins if two names differ only in case.
    for (const NamedGrid& g : m_grids)
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return g.grid;
    return nullptr;
}

void SurveyWindow::setUpGrid(DataGrid* grid, const ColumnTable& columnTable)
{
    for (NamedGrid& g : m_grids)
        if (g.grid == grid)
            g.columnTable = columnTable;
    // The list as it stands now, before any filter, is what reopenMainList() binds again, so the
    // statement and its parameters have to be in the model by this point.
    if (grid == mainGrid()) {
        m_mainStatement = grid->model().statement();
        m_mainParams = grid->model().params();
    }
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    ApplyColumnTable(*grid, columnTable, dpi);
    if (columnTable.errorColumn)
        grid->setPictures(ErrorPictures(m_app.paths.ProgramDir, m_app.options.RedWeaknessColours));
    InstallRowStyles(*grid, columnTable, &m_app.options.RedWeaknessColours);
    // A compose function the window has set beforehand is kept.
    if (!grid->filterSettings.compose) {
        // The filter row narrows the grid's own list: its condition joins the
        // list's condition.
        const QString base = platform::grid::withoutOrderBy(grid->model().statement());
        // Both values are captured by copy, so each new filter starts from the grid's original
        // list and does not pile up on the previous filter.
        const QVariantList params = grid->model().params();
        grid->filterSettings.compose = [base, params](const platform::grid::FilterClause& clause) {
            platform::grid::qt::GridQuery q{base, params};
            if (clause.isEmpty())
                return q;
            const bool hasWhere = base.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive);
            // The condition goes at the very end, which is why the ORDER BY was cut off first. A
            // base ending in "WHERE a = ?" with the clause "b = ? OR c = ?" becomes "WHERE a = ?
            // AND (b = ? OR c = ?)"; the brackets hold the OR together.
            q.statement += (hasWhere ? QStringLiteral(" AND (") : QStringLiteral(" WHERE (")) + clause.sql + u')';
            // Placeholders are filled in order, so the clause's parameters follow those of the
            // base.
            q.params += clause.params;
            return q;
        };
    }
    grid->setMinimumWidth(platform::ui::twipsToPixels(columnTable.widthTwips(), dpi) + grid->markerRoom());
}

// pressKey() compares these key strings exactly, so a caption can change freely but a key only
// together with its branch there.
void SurveyWindow::addSharedKeys()
{
    m_toolbar->addKey(QStringLiteral("ErsterSatz"), QStringLiteral("|<"), QStringLiteral("Erster Datensatz"));
    m_toolbar->addKey(QStringLiteral("Zurück"), QStringLiteral("<"), QStringLiteral("Vorheriger Datensatz"));
    m_toolbar->addKey(QStringLiteral("Weiter"), QStringLiteral(">"), QStringLiteral("Nächster Datensatz"));
    m_toolbar->addKey(QStringLiteral("LetzterSatz"), QStringLiteral(">|"), QStringLiteral("Letzter Datensatz"));
    m_toolbar->addSeparator();
    m_toolbar->addKey(QStringLiteral("Einfügen"));
    m_toolbar->addKey(QStringLiteral("Abbrechen"));
    m_toolbar->addKey(QStringLiteral("Sort"), QStringLiteral("Sortieren"));
    m_toolbar->addSeparator();
    m_toolbar->addKey(QStringLiteral("Filter"));
    m_toolbar->addKey(QStringLiteral("FilterMitCombo"), QStringLiteral("Filter mit Auswahl"));
    m_toolbar->addKey(QStringLiteral("FilterAus"), QStringLiteral("Filter aus"));
    m_toolbar->addSeparator();
    m_toolbar->addKey(QStringLiteral("drucken"), QStringLiteral("Drucken"));
    m_toolbar->addKey(QStringLiteral("Eintragungshilfen"));
    m_toolbar->addKey(QStringLiteral("Export"));
    m_toolbar->addKey(QStringLiteral("Exit"), QStringLiteral("Beenden"));
}

void SurveyWindow::addBoxFormKeys(const QString& title)
{
    SurveyToolbar* bar = toolbar();
    bar->addKey(QStringLiteral("Exit"), QStringLiteral("Beenden"), title + u" schließen");
    bar->addSeparator();
    bar->addKey(QStringLiteral("Eintragungshilfen"), {}, QStringLiteral("Zu den Eintragungshilfen/Schlüsseltabellen"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("drucken"), QStringLiteral("Drucken"), title + u" drucken");
    bar->addKey(QStringLiteral("Info"), {}, QStringLiteral("Informationen"));
    // The hidden key still exists on the bar, so setControlVisible() can bring it up by name.
    bar->setKeyVisible(QStringLiteral("Info"), false);
    statusLabel()->hide();
    filterLabel()->hide();
    wholeFormButton()->hide();
}

void SurveyWindow::setCheckRun(SurveyCheckRun run, const QString& table, const QString& keyField,
                               const QString& dateColumn)
{
    // storeCounters() reads the key field from the main grid's current row, so it has to be a
    // column of that grid. With an empty table name no counts are written.
    m_checkRun = std::move(run);
    m_counterTable = table;
    m_counterKey = keyField;
    m_counterDate = dateColumn;
}

bool SurveyWindow::childRowClaimsKey()
{
    // Without an order of its own, a window with the grids A, B and C has B and C asked, in that
    // order; the main grid A is left out.
    QStringList order = m_childOrder;
    if (order.isEmpty())
        for (int i = 1; i < m_grids.size(); ++i)
            order.append(m_grids.at(i).name);
    for (const QString& name : std::as_const(order)) {
        DataGrid* g = grid(name);
        if (g && g->editState() == GridModel::EditState::Adding) {
            // The focus goes back to the unfinished row and the key is used up, so the press has
            // no other effect.
            g->setFocus();
            return true;
        }
    }
    return false;
}

void SurveyWindow::pressKey(const QString& key)
{
    // "Exit" is let past because leave() deals with pending new rows itself, by asking the user.
    if (key != u"Exit" && childRowClaimsKey())
        return;
    // The window comes before the shared keys, so it can replace any of the ones below, "Exit"
    // included, by returning true.
    if (windowCommand(key))
        return;
    // These keys work alike in windows with and without a grid.
    if (key == u"drucken") {
        if (m_shell.printActiveForm)
            m_shell.printActiveForm();
        return;
    }
    if (key == u"Eintragungshilfen") {
        const QString url = core::ChooseEntryHelpUrl(m_app);
        if (!url.isEmpty() && m_app.desktop.openDocument)
            m_app.desktop.openDocument(url);
        return;
    }
    if (key == u"Export")
        return;  // nothing to export from a survey window's toolbar
    if (key == u"Exit") {
        leave();
        return;
    }
    // From here on the keys act on the main grid; a window without grids ignores them.
    DataGrid* main = mainGrid();
    if (!main)
        return;
    if (key == u"ErsterSatz") {
        main->moveFirst();
    } else if (key == u"Weiter") {
        main->moveNext();
    } else if (key == u"Zurück") {
        main->movePrevious();
    } else if (key == u"LetzterSatz") {
        main->moveLast();
    } else if (key == u"Einfügen") {
        core::ui::AddRowOrTell(m_app, *main);
        main->setFocus();
    } else if (key == u"Abbrechen") {
        // Only a new row is given up here; an edit in an existing row is left as it is. The open
        // cell is cancelled before its row is dropped, and the cursor then goes to the last row.
        if (main->editState() != GridModel::EditState::Adding)
            return;
        main->cancelCellEdit();
        main->abandonNewRow();
        main->moveLast();
    } else if (key == u"Sort") {
        // A row that cannot be stored stays pending: reading the list again
        // would throw it away.
        if (!core::ui::CommitOrStop(m_app, main))
            return;
        core::ShowReadFailureOf(m_app, reopenMainList());
        main->moveFirst();
    } else if (key == u"Filter") {
        toggleFilterRow();
    } else if (key == u"FilterMitCombo") {
        m_comboFilterMode = !m_comboFilterMode;
        main->setFilterListsOn(m_comboFilterMode);
    } else if (key == u"FilterAus") {
        filterOff();
    }
    updateRecordStatus();
}

void SurveyWindow::toggleFilterRow()
{
    DataGrid* main = mainGrid();
    // pressKey() has made sure that there is a main grid before it calls this or filterOff().
    const bool show = !main->filterRowVisible();
    main->setFilterRowVisible(show);
    if (show)
        main->setAllFiltersEnabled(true);
    m_filter->setText(FilterLabelText(show));
}

void SurveyWindow::filterOff()
{
    DataGrid* main = mainGrid();
    main->setFilterRowVisible(false);
    m_filter->setText(FilterLabelText(false));
    m_comboFilterMode = false;
    main->setFilterListsOn(false);
    main->clearFilters();
    // The row number is kept, not the record: row 3 of the filtered list becomes row 3 of the full
    // one. Rows count from 1, so a missing cursor (below 1) is raised to 1, and the number is cut
    // to the row count of the reopened list, which gives 0 when that is empty.
    const int row = std::max(1, main->currentRow());
    core::ShowReadFailureOf(m_app, reopenMainList());
    main->setCurrentRow(std::min(row, main->rowCount()));
}

platform::Status SurveyWindow::reopenMainList()
{
    DataGrid* main = mainGrid();
    // A grid not yet bound to a database has nothing to reopen, which counts as success.
    if (!main || !main->model().database())
        return {};
    return main->bind(*main->model().database(), m_mainStatement, m_mainParams);
}

void SurveyWindow::showFindings(int beleg, const QString& checkId)
{
    if (shell().showErrorWindow)
        shell().showErrorWindow(beleg, checkId);
    else
        showFindingsModal(beleg, checkId);
}

void SurveyWindow::showFindingsModal(int beleg, const QString& checkId)
{
    // showFormModal takes only a form name, so the check id and the Beleg are handed over in the
    // shared check state and have to be set before the form opens.
    plausi::State(app()).CurrentCheckId = checkId;
    plausi::State(app()).CurrentBeleg = beleg;
    if (shell().showFormModal)
        shell().showFormModal(QStringLiteral("frmFehler"));
}

QVBoxLayout* SurveyWindow::layOutBelowToolbarRow(const QColor& background, int spacing,
                                                 std::initializer_list<QWidget*> trailing)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    // A child widget does not paint its own Window colour unless this is switched on.
    setAutoFillBackground(true);
    // This installs the layout on the window itself. A widget holds only one, so the method is to
    // be called once per window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(spacing);
    auto* top = new QHBoxLayout;
    top->addWidget(toolbar());
    top->addStretch();
    top->addWidget(filterLabel());
    top->addWidget(wholeFormButton());
    for (QWidget* w : trailing)
        top->addWidget(w);
    layout->addLayout(top);
    return layout;
}

void SurveyWindow::updateRecordStatus()
{
    DataGrid* main = mainGrid();
    if (!main)
        return;
    m_status->setText(RecordStatusText(main->currentRow(), main->rowCount()));
}

void SurveyWindow::leave()
{
    // Unlike the order for child rows, the default here includes the main grid.
    QStringList order = m_exitOrder;
    if (order.isEmpty())
        for (const NamedGrid& g : std::as_const(m_grids))
            order.append(g.name);
    for (const QString& name : std::as_const(order)) {
        DataGrid* g = grid(name);
        if (!g || g->editState() != GridModel::EditState::Adding)
            continue;
        // Any answer but Yes ends the leaving with nothing dropped and puts the user back into the
        // new row.
        if (m_app.ui.show(LeaveWithoutSavingQuestion()) != platform::ui::Answer::Yes) {
            g->setFocus();
            return;
        }
        g->cancelCellEdit();
        g->abandonNewRow();
        // One question is enough: after the first dropped row the loop does not look at the
        // remaining grids.
        break;
    }
    // Set before the close starts, or eventFilter() would catch the frame's close and press "Exit"
    // once more.
    m_leaving = true;
    if (m_shell.closeSurveyForm)
        m_shell.closeSurveyForm();
    else
        unload();
    if (m_shell.showForm)
        m_shell.showForm(QStringLiteral("frmGesamtDaten"));
}

bool SurveyWindow::commitGrids()
{
    // The first grid that cannot store its row stops the command that asked.
    for (const NamedGrid& g : std::as_const(m_grids)) {
        // Grids before the failing one have been stored by then and stay stored.
        if (!core::ui::CommitOrStop(m_app, g.grid))
            return false;
    }
    return true;
}

bool SurveyWindow::event(QEvent* event)
{
    switch (event->type()) {
    // Being put into an MDI frame changes the parent, so this is where the frame becomes known.
    // Installing the same filter on the same frame again does not make it run twice.
    case QEvent::ParentChange:
        // The title bar's close button closes the MDI frame: watch it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->installEventFilter(this);
        [[fallthrough]];
    case QEvent::Show:
        // Inside the main window the window is activated with its MDI frame.
        if (!m_activationHooked) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
                connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { windowActivated(); });
                m_activationHooked = true;
            }
        }
        break;
    case QEvent::WindowActivate:
        // Within an MDI frame the connection above reports the activation, so this event counts
        // only for a window standing alone.
        if (isWindow())
            windowActivated();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool SurveyWindow::activatedAnew(const QEvent* event)
{
    // ActivationChange is sent both on gaining and on losing the activation; isActiveWindow()
    // tells the two apart.
    const bool change = event->type() == QEvent::ActivationChange;
    if (event->type() == QEvent::WindowDeactivate || (change && !isActiveWindow())) {
        // The window that takes the activation is the active one already.
        const QWidget* now = QApplication::activeWindow();
        // Only a modal window of this program sets the flag. When the user switches to another
        // program, activeWindow() is null, and the return counts as a new activation.
        m_activationInterruptedByModal = now && now != window() && now->isModal();
        return false;
    }
    if (event->type() == QEvent::WindowActivate || (change && isActiveWindow()))
        return !std::exchange(m_activationInterruptedByModal, false);
    return false;
}

void SurveyWindow::closeEvent(QCloseEvent* event)
{
    // What is still being edited is stored on the way out. An entry that
    // cannot be stored is not lost without a word: its refusal says why, and
    // the user either stays to correct it or leaves without it.
    for (const NamedGrid& g : std::as_const(m_grids)) {
        // Each grid that cannot store its entry asks its own question, so there can be several on
        // the way out.
        if (core::ui::CommitOrStop(m_app, g.grid))
            continue;
        if (m_app.ui.show(LeaveWithoutSavingQuestion()) != platform::ui::Answer::Yes) {
            g.grid->setFocus();
            // An ignored event makes close() return false, which is how unload() learns that the
            // window stays. Grids already passed in this loop keep what was stored or dropped.
            event->ignore();
            return;
        }
        g.grid->cancelCellEdit();
        g.grid->abandonNewRow();
    }
    QWidget::closeEvent(event);
}

bool SurveyWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The close button of the window's title bar leaves the window the way
    // its own "Exit" does, so that the program goes back to the overview with
    // its menus; a close the program makes itself goes on. It presses that
    // key, so a window whose "Exit" does more (the address window's notice)
    // does it here as well.
    if (event->type() == QEvent::Close && watched == parentWidget() && !m_leaving && !m_unloading
        && !property(core::ui::kUnloadingProperty).toBool() && m_shell.closeSurveyForm) {
        event->ignore();
        // Queued, so that "Exit" runs after the frame has finished with its close event, since it
        // may take that frame down. With `this` as the context, the call lapses if the window is
        // destroyed first.
        QMetaObject::invokeMethod(this, [this] { pressKey(QStringLiteral("Exit")); }, Qt::QueuedConnection);
        // True keeps the event from the frame, which therefore stays open until "Exit" closes it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SurveyWindow::runFormCheck(plausi::CheckRunMode mode)
{
    if (m_checkRun)
        m_checkRun(m_app, mode, this);
}

bool SurveyWindow::gridEditing(const QString& name) const
{
    const DataGrid* g = grid(name);
    // A new row counts as editing too; gridAdding() is the narrower question. For an unknown name
    // both answer false.
    return g && g->editState() != GridModel::EditState::None;
}

bool SurveyWindow::gridAdding(const QString& name) const
{
    const DataGrid* g = grid(name);
    return g && g->editState() == GridModel::EditState::Adding;
}

void SurveyWindow::abandonNewRow(const QString& name)
{
    DataGrid* g = grid(name);
    // An edit in an existing row is not touched, so a caller may ask without checking the state
    // first.
    if (!g || g->editState() != GridModel::EditState::Adding)
        return;
    g->cancelCellEdit();
    g->abandonNewRow();
}

bool SurveyWindow::commitGrid(const QString& name)
{
    return core::ui::CommitOrStop(m_app, grid(name));
}

void SurveyWindow::refreshGrid(const QString& name)
{
    if (DataGrid* g = grid(name))
        core::ShowReadFailureOf(m_app, g->refresh());
}

void SurveyWindow::setGridRow(const QString& name, int row)
{
    DataGrid* g = grid(name);
    // An empty list leaves no valid range for the clamp below, which needs its lower bound not to
    // exceed the upper one.
    if (!g || g->rowCount() < 1)
        return;
    // Rows count from 1: with five rows, 0 becomes 1 and 9 becomes 5.
    g->setCurrentRow(std::clamp(row, 1, g->rowCount()));
    updateRecordStatus();
}

void SurveyWindow::focusGrid(const QString& name)
{
    if (DataGrid* g = grid(name))
        g->setFocus();
}

void SurveyWindow::refreshWindow()
{
    // One message for the first grid that cannot be read; the others are
    // read all the same, as far as they can be.
    platform::Status first;
    // The refresh stands in the initialiser, so it runs for each grid; the condition only decides
    // whether its status is kept. If the second and third of three grids fail, the second one's
    // failure is reported.
    for (const NamedGrid& g : std::as_const(m_grids))
        if (platform::Status s = g.grid->refresh(); first.ok())
            first = std::move(s);
    core::ShowReadFailureOf(m_app, first);
    updateRecordStatus();
}

void SurveyWindow::setControlVisible(const QString& control, bool visible)
{
    // A toolbar key takes precedence over a widget of the same name. Other controls are found by
    // their object name, such as "lblStatus", at any depth below the window.
    if (m_toolbar && m_toolbar->hasKey(control))
        m_toolbar->setKeyVisible(control, visible);
    else if (QWidget* widget = findChild<QWidget*>(control))
        widget->setVisible(visible);
}

void SurveyWindow::setGridColumnVisible(const QString& name, const QString& column, bool visible)
{
    if (DataGrid* g = grid(name))
        (void)g->setColumnVisible(column, visible);
}

void SurveyWindow::setGridColumnCaption(const QString& name, const QString& column, const QString& caption)
{
    if (DataGrid* g = grid(name))
        (void)g->setColumnCaption(column, caption);
}

void SurveyWindow::setGridCaption(const QString& name, const QString& caption)
{
    if (DataGrid* g = grid(name))
        g->setCaption(caption);
}

void SurveyWindow::bindGrid(const QString& name, const QString& statement, const QVariantList& params)
{
    DataGrid* g = grid(name);
    if (!g)
        return;
    // With an empty statement, or without an open survey database, the grid reads its present list
    // again instead of getting a new one.
    core::ShowReadFailureOf(m_app, statement.isEmpty() || !m_app.db.SurveyDb
                                       ? g->refresh()
                                       : g->bind(*m_app.db.SurveyDb, statement, params));
    g->moveFirst();
    updateRecordStatus();
}

void SurveyWindow::whileGridsReleased(const std::function<void()>& work)
{
    QList<DataGrid*> released;
    for (const NamedGrid& g : std::as_const(m_grids)) {
        // A pending new row is dropped without a question, so a caller that wants to keep it has
        // to commit it first.
        if (g.grid->editState() == platform::grid::GridModel::EditState::Adding)
            g.grid->abandonNewRow();
        // Grids without a database hold no list; they are left out here and are not refreshed
        // afterwards either.
        if (!g.grid->model().database())
            continue;
        g.grid->model().release();
        released.append(g.grid);
    }
    work();
    platform::Status first;
    // The work may have bound a grid again itself, for instance through bindGrid(); such a grid is
    // no longer released and is not read a second time. As in refreshWindow(), only the first
    // failure is reported.
    for (DataGrid* g : std::as_const(released))
        if (g->model().isReleased())
            if (platform::Status s = g->refresh(); first.ok())
                first = std::move(s);
    core::ShowReadFailureOf(m_app, first);
    if (DataGrid* main = mainGrid())
        main->moveFirst();
    updateRecordStatus();
}

void SurveyWindow::storeCounters(const plausi::RecordCounters& counters)
{
    DataGrid* main = mainGrid();
    if (!main || m_counterTable.isEmpty())
        return;
    const int row = main->currentRow();
    // With no row under the cursor there is no record to take the counts.
    if (row < 1 || row > main->rowCount())
        return;
    const QVariant key = main->cellValue(row, m_counterKey);
    // The list is read again only after the counts were stored, so that the grid shows them. The
    // cursor then returns to its row, or to the last one if the list has become shorter.
    if (StoreCurrentRecordCounters(m_app, m_counterTable, m_counterKey, key, counters, m_counterDate).ok()) {
        core::ShowReadFailureOf(m_app, main->refresh());
        main->setCurrentRow(std::min(row, main->rowCount()));
    }
}

void SurveyWindow::showWholeFormButton(bool visible)
{
    // The wish is kept apart from the widget, because isVisible() on the button would answer false
    // as long as the window itself is hidden.
    m_wholeFormShown = visible;
    m_wholeForm->setVisible(visible);
}

void SurveyWindow::paintWholeFormButton(quint32 colour)
{
    // The number is kept as it came for wholeFormButtonColour(); the style sheet needs the
    // "#rrggbb" text that name() returns.
    m_wholeFormColour = colour;
    m_wholeForm->setStyleSheet(u"background-color: " + platform::ui::colorFromWindows(colour).name() + u';');
}

void SurveyWindow::updateWholeFormButton(const QString& wholeFormId)
{
    // Zero stands for a missing database and a failed count as well, so in both cases the button
    // ends up hidden.
    qint64 findings = 0;
    if (m_app.db.AdminDb) {
        const auto count = m_app.db.AdminDb->countRows(
            QStringLiteral("Select * FROM PlausiTabelle WHERE zSNR = ? And Id = ?"),
            {m_app.school.CurrentSchoolNumber, wholeFormId});
        // Findings that cannot be counted are said: the hidden button would
        // pass for a form without them.
        if (core::ShowReadFailureOf(m_app, count))
            findings = count.value();
    }
    showWholeFormButton(findings > 0);
    // The colour is worked out only when there are findings; a hidden button keeps its former one.
    if (findings > 0)
        paintWholeFormButton(plausi::ErrorStateColour(m_app, wholeFormId));
}

}  // namespace surveys::common::ui
