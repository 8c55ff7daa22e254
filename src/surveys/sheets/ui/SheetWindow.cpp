#include "surveys/sheets/ui/SheetWindow.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/ui/WindowHelpers.h"
#include "core/ui/GridCommit.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/ui/FilterBar.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ui/ClassWindowParts.h"
#include "platform/db/JetValues.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace surveys::sheets::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

namespace {

using platform::db::textOf;

// Enter in a cell being edited moves on to the next cell; the sheet grid
// takes the default highlight while it has the focus and stores a pending
// class edit first.
class SheetGridWatch : public QObject {
public:
    SheetGridWatch(DataGrid* grid, std::function<void()> gained, bool commitOnLeave, QObject* parent)
        : QObject(parent), m_grid(grid), m_gained(std::move(gained)), m_commitOnLeave(commitOnLeave)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            m_grid->setHighlightColours(platform::ui::colorFromWindows(common::kNoFindingsColour), Qt::black);
            if (m_gained)
                m_gained();
        } else if (event->type() == QEvent::FocusOut) {
            const QPalette p = QApplication::palette();
            m_grid->setHighlightColours(p.color(QPalette::Button), p.color(QPalette::ButtonText));
            // A row that cannot be stored (the grid's handler said why)
            // takes the focus back.
            if (m_commitOnLeave && !m_grid->isAncestorOf(QApplication::focusWidget())
                && !m_grid->commitPendingRow().ok())
                m_grid->setFocus();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DataGrid* m_grid;
    std::function<void()> m_gained;
    bool m_commitOnLeave;
};

}  // namespace

SheetWindow::SheetWindow(core::App& app, common::SurveyShell shell, SheetWindowParameters parameters, QWidget* parent)
    : SurveyWindow(app, std::move(shell), parameters.formName, parent),
      m_p(std::move(parameters)),
      m_lblKlasse(new QLabel(this)),
      m_frame1(new QFrame(this)),
      m_roCommand1(new QPushButton(this)),
      m_roCoolbar2(new common::ui::SurveyToolbar(this)),
      m_extra(new QWidget(this))
{
    setWindowTitle(m_p.caption);
    setProperty("helpContext", m_p.helpContext);
    m_lblKlasse->setObjectName(QStringLiteral("lblKlasse"));
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_roCommand1->setObjectName(QStringLiteral("roCommand1"));
    m_roCoolbar2->setObjectName(QStringLiteral("roCoolbar2"));
    addGrid(kGrid1);
    addGrid(kGrid2);
    setExitOrder({kGrid2});
    setChildOrder({kGrid2});
}

SheetWindow::~SheetWindow() = default;

void SheetWindow::loadSheetWindow()
{
    core::App& a = app();
    // The toolbar: the sheet windows have neither insert nor export of
    // their own up there.
    addSharedKeys();
    common::ui::SurveyToolbar* bar = toolbar();
    for (const char16_t* key : {u"Einfügen", u"Abbrechen", u"Export"})
        bar->setKeyVisible(QString::fromUtf16(key), false);
    if (QAction* exit = bar->action(QStringLiteral("Exit")))
        exit->setToolTip(m_p.exitTip);
    bar->setKeyEnabled(QStringLiteral("Eintragungshilfen"), a.InternetAvailable >= 1 && !a.TerminalServerMode);
    m_roCoolbar2->addKey(QStringLiteral("Einfügen"), QStringLiteral("Einfügen"), QStringLiteral("Satz einfügen"));
    m_roCoolbar2->addKey(QStringLiteral("Abbrechen"), QStringLiteral("Abbrechen"), QStringLiteral("Einfügen abbrechen"));
    m_roCoolbar2->addKey(QStringLiteral("Löschen"), QStringLiteral("Löschen"), QStringLiteral("Satz löschen"));
    m_roCoolbar2->addSeparator();
    m_roCoolbar2->addKey(QStringLiteral("Kopieren"), QStringLiteral("Kopieren"), m_p.copyTip);
    m_roCoolbar2->setKeyVisible(QStringLiteral("Abbrechen"), false);
    m_roCoolbar2->setKeyEnabled(QStringLiteral("Abbrechen"), false);
    connect(m_roCoolbar2, &common::ui::SurveyToolbar::keyPressed, this, &SheetWindow::pressRowKey);

    // Placement: the class list over half the window, the sheet grid under it
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    layout->addWidget(grid(kGrid1), 50);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(statusLabel());
    statusRow->addStretch();
    statusRow->addWidget(filterLabel());
    statusRow->addWidget(wholeFormButton());
    statusRow->addWidget(m_roCommand1);
    layout->addLayout(statusRow);
    m_frame1->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QHBoxLayout(m_frame1);
    frameLayout->setContentsMargins(4, 2, 4, 2);
    frameLayout->addWidget(m_lblKlasse);
    layout->addWidget(m_frame1);
    if (m_extraBeside) {
        auto* sheetColumn = new QVBoxLayout;
        sheetColumn->addWidget(m_roCoolbar2);
        sheetColumn->addWidget(grid(kGrid2));
        auto* sheetRow = new QHBoxLayout;
        sheetRow->addLayout(sheetColumn);
        sheetRow->addWidget(m_extra);
        sheetRow->addStretch();
        layout->addLayout(sheetRow, 40);
    } else {
        layout->addWidget(m_roCoolbar2);
        layout->addWidget(grid(kGrid2), 40);
        layout->addWidget(m_extra);
    }

    // The entry state, the totals button
    a.forms.GridInputRejected = false;
    m_roCommand1->setText(m_p.totalsButtonCaption);

    // The main window's menus
    setMenuItems(true);

    // Findings of the whole sheet
    updateWholeFormButton(m_p.wholeFormId);

    // The grids
    setUpClassGrid();
    setUpSheetGrid();

    // The report folder
    common::EnsureReportFolder(a);

    // The first class
    DataGrid* g1 = grid(kGrid1);
    g1->moveFirst();
    onClassRowChanged(g1->currentRow());

    // "Satz prüfen" and "Beleg prüfen" reach the sheet's run registered with
    // the total check, which finds this window as its view.
    connect(m_roCommand1, &QPushButton::clicked, this, [this] {
        if (shell().showFormModal)
            shell().showFormModal(TotalsWindowName(app().school));
    });
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        if (shell().showErrorWindow)
            shell().showErrorWindow(m_p.beleg, m_p.wholeFormId);
    });
}

void SheetWindow::setMenuItems(bool open)
{
    if (!shell().setMenuItemVisible)
        return;
    shell().setMenuItemVisible(QStringLiteral("mnuDateiBImport"), !open);
    shell().setMenuItemVisible(QStringLiteral("sepDateiBImport"), !open);
    for (const QString& item : m_p.menuItems)
        shell().setMenuItemVisible(item, open);
}

int SheetWindow::countOf(int row, const QString& column) const
{
    return grid(kGrid1)->cellValue(row, column).toInt();
}

void SheetWindow::setUpClassGrid()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    g->suspendDrawing();
    const SheetQuery list = ClassListQuery(m_p, a.school.CurrentSchoolNumber);
    core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, list.statement, list.params));
    setUpGrid(g, ClassListColumns(m_p, a.school));
    g->setAllowEdit(false);
    g->setAllowAddNew(false);
    g->setAllowDelete(false);
    const QVector<QIcon> pictures =
        common::ui::PictureIcons(a.paths.ProgramDir, common::ErrorPictureFiles(a.options.RedWeaknessColours));
    g->setPictures(pictures);
    common::ui::InstallFilterParameters(*g, ClassListFilterParameters(m_p), &a.school.CurrentSchoolNumber,
                                        pictures.value(common::kPictureFilter - 1));
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        if (column >= 0 && column < g1->model().columnCount())
            kld::ui::FillClassList(app(), SheetClassFilterList(app(), m_p, g1->model().column(column).name), list);
    };
    g->resumeDrawing();

    const QString errorColumn = QString::fromUtf16(common::kErrorColumn);
    auto base = g->rowDrawn;
    g->rowDrawn = [this, base, errorColumn](int row, platform::grid::RowStyle& style) {
        if (base)
            base(row, style);
        DataGrid* g1 = grid(kGrid1);
        if (row < 1 || row > g1->rowCount())
            return;
        const int hard = countOf(row, m_p.hColumn);
        const int must = countOf(row, m_p.mColumn);
        const int hints = countOf(row, m_p.kColumn);
        const int error = g1->model().columnIndex(errorColumn);
        if (error >= 0)
            style.picture[error] = common::ErrorPicture(hard, must, hints);
        if (hard == 0 && must == 0 && hints == 0)
            return;
        const QColor colour = platform::ui::colorFromWindows(
            common::FindingsRowColour(hard, must, hints, app().options.RedWeaknessColours));
        for (int i = 0; i < style.background.size(); ++i)
            if (i != error)
                style.background[i] = colour;
    };
    g->cellTip = [this, errorColumn](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        if (column < 0 || column >= g1->model().columnCount() || g1->model().column(column).name != errorColumn
            || row < 1 || row > g1->rowCount())
            return platform::grid::TipText{};
        if (countOf(row, m_p.hColumn) == 0 && countOf(row, m_p.mColumn) == 0 && countOf(row, m_p.kColumn) == 0)
            return platform::grid::TipText{};
        return platform::grid::TipText{QStringLiteral("Info"), QStringLiteral("Klick öffnet das Fehlerfenster.")};
    };
    auto headerTip = g->headerTip;
    g->headerTip = [g, headerTip](int column) {
        if (column >= 0 && column < g->model().columnCount() && g->model().column(column).name == u"K81S")
            return platform::grid::TipText{QStringLiteral("Info"), QStringLiteral("Summe der Schüler insgesamt")};
        return headerTip ? headerTip(column) : platform::grid::TipText{};
    };
    // The class data are changed only in the class window.
    g->keyDown = [this, errorColumn](platform::grid::qt::GridKey& key) {
        DataGrid* g1 = grid(kGrid1);
        if (key.text.isEmpty() || !key.text.at(0).isPrint() || key.column < 0
            || key.column >= g1->model().columnCount() || g1->model().column(key.column).name == errorColumn)
            return false;
        if (key.modifiers & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        app().ui.show(ClassDataReadOnly());
        return true;
    };
    // A pending sheet row is stored before the class list's current cell
    // moves, while its class is still the current one; a row that cannot be
    // stored keeps the class. (Stored only after the row change, it was never
    // stored while the cell moved within its class, and took the next class.)
    g->beforeCellMove = [this](int fromRow, int, int, int) {
        DataGrid* g2 = grid(kGrid2);
        if (!g2->model().database() || g2->editState() == GridModel::EditState::None)
            return true;
        // The list's current index names the target cell already.
        m_storingForClassRow = fromRow;
        const bool stored = g2->commitPendingRow().ok();
        m_storingForClassRow = 0;
        return stored;
    };
    connect(g, &DataGrid::currentRowChanged, this, &SheetWindow::onClassRowChanged);
    connect(g, &DataGrid::cellClicked, this, [this, errorColumn](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        if (column >= 0 && column < g1->model().columnCount() && g1->model().column(column).name == errorColumn)
            errorCellClicked(row);
    });
    connect(g, &DataGrid::cellDoubleClicked, this, [this, errorColumn](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        if (column >= 0 && column < g1->model().columnCount() && g1->model().column(column).name == errorColumn)
            errorCellClicked(row);
    });
    connect(g, &DataGrid::filterApplied, this, [this] {
        DataGrid* g1 = grid(kGrid1);
        onClassRowChanged(g1->currentRow());
        updateRecordStatus();
    });
}

void SheetWindow::setUpSheetGrid()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid2);
    bindSheetRows();
    setUpGrid(g, sheetColumns());
    g->setCaption(m_p.sheetCaption);
    g->setCaptionVisible(true);
    g->setFooterVisible(true);
    g->setAllowEdit(true);
    g->setAllowAddNew(true);
    g->setAllowDelete(true);
    g->headerTip = [g, this](int column) {
        if (column >= 0 && column < g->model().columnCount() && g->model().column(column).name == m_p.pupilColumn)
            return platform::grid::TipText{QStringLiteral("Info"), QStringLiteral("Summe der Schüler insgesamt")};
        return platform::grid::TipText{};
    };
    g->view()->installEventFilter(new SheetGridWatch(
        g,
        [this] {
            // The class row being typed is stored before the sheet is entered;
            // one that cannot be stored takes the focus back.
            if (!core::ui::CommitOrStop(app(), grid(kGrid1)))
                return;
            showFooterSums();
        },
        m_p.vocational, this));

    g->beforeInsert = [this] {
        if (grid(kGrid1)->rowCount() == 0) {
            app().ui.show(NoClassesForSheetRow());
            return false;
        }
        return true;
    };
    g->validateCell = [this](int, const QString& column, QVariant& value) {
        refusals().begin();
        // Only what the user types is checked: an entry in a cell's editor
        // (the first one of a stored row comes before the row counts as
        // edited) or a value set into a row being edited.
        DataGrid* g2 = grid(kGrid2);
        if (g2->editState() == GridModel::EditState::None && !g2->isEditorOpen())
            return true;
        if (const auto refused = validateSheetCell(column, textOf(value))) {
            m_rejectPending = true;
            return refusals().refuse(*refused);
        }
        return true;
    };
    // A refusal withdrawn (Esc) or mended no longer holds the cursor: the
    // move it was meant to stop has been stopped by then.
    connect(g, &DataGrid::refusedEntryWithdrawn, this, [this] { m_rejectPending = false; });
    g->beforeCellMove = [this](int, int, int, int) {
        if (!m_rejectPending)
            return true;
        m_rejectPending = false;
        return false;
    };
    // A refused entry keeps its editor until it is mended or withdrawn with
    // Esc; the refusal of the next move ends with it, or it would stop the
    // user's next click into another cell.
    connect(g, &DataGrid::refusedEntryWithdrawn, this, [this] { m_rejectPending = false; });
    g->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g2 = grid(kGrid2);
        if (column < 0 || column >= g2->model().columnCount())
            return;
        sheetCellList(row, g2->model().column(column).name, list);
    };
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) -> platform::Status {
        if (adding && !currentClass().id.isValid())
            return platform::Error{0, NoClassesForSheetRow().text};
        completeSheetRow(adding, values);
        return {};
    };
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state == GridModel::EditState::Adding)
            sheetRowBegun();
    });
    // Every stored change of a sheet row makes the last total check and the
    // sheet's check outdated, not only a deletion.
    connect(g, &DataGrid::rowStored, this, [this](int, bool) {
        plausi::MarkFormEdited(app(), m_p.checkedFlag);
        m_roCoolbar2->setKeyEnabled(QStringLiteral("Löschen"), grid(kGrid2)->rowCount() > 0);
        showFooterSums();
    });
    g->beforeDelete = [this](int, int count) {
        return app().ui.show(DeleteSheetRowsQuestion(count, app().LineBreak)) == platform::ui::Answer::Yes;
    };
    connect(g, &DataGrid::afterDelete, this, [this](int) {
        m_roCoolbar2->setKeyEnabled(QStringLiteral("Löschen"), grid(kGrid2)->rowCount() > 0);
        showFooterSums();
        plausi::MarkTotalCheckChanged(app());
    });
    // Enter in a cell being edited moves on like Tab; a count takes no minus.
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        DataGrid* g2 = grid(kGrid2);
        if (key.inEditor && key.text == u"-" && key.column >= 0 && key.column < g2->model().columnCount()
            && g2->model().column(key.column).name == m_p.pupilColumn)
            return true;
        return core::ui::EnterInCellToTab(key.key, key.inEditor);
    };
    // A count the column cannot hold (no whole number, too large) is refused
    // with its own message; the cell keeps what the user typed.
    connect(g, &DataGrid::dataError, this, [this](int, int column, const platform::Error&) {
        DataGrid* g2 = grid(kGrid2);
        if (column < 0 || column >= g2->model().columnCount() || g2->model().column(column).name != m_p.pupilColumn)
            return;
        g2->takeDataError();
        refusals().begin();
        m_rejectPending = true;
        (void)refusals().refuse(PupilCountRefused());
    });
    connect(g, &DataGrid::rowError, this, [this](platform::grid::qt::GridAction, const platform::Error& e) {
        app().ui.show(common::ErrorMessage(e.description, QStringLiteral("Achtung")));
    });
    (void)a;
}

SheetClass SheetWindow::currentClass() const
{
    DataGrid* g1 = grid(kGrid1);
    SheetClass c;
    const int row = m_storingForClassRow > 0 ? m_storingForClassRow : g1->currentRow();
    if (row < 1 || row > g1->rowCount())
        return c;
    c.id = g1->cellValue(row, QStringLiteral("K81SatzID"));
    if (m_p.vocational) {
        c.K81XYKL = textOf(g1->cellValue(row, QStringLiteral("K81XYKL")));
    } else {
        c.K81JG = textOf(g1->cellValue(row, QStringLiteral("K81JG")));
        c.K81P = textOf(g1->cellValue(row, QStringLiteral("K81P")));
    }
    c.K81TK = textOf(g1->cellValue(row, QStringLiteral("K81TK")));
    return c;
}

void SheetWindow::bindSheetRows()
{
    core::App& a = app();
    DataGrid* g1 = grid(kGrid1);
    const QVariant id = g1->rowCount() > 0 ? currentClass().id : QVariant();
    g1->setProperty("Tag", id.isValid() ? id.toString() : QString());
    const SheetQuery q = SheetRowsQuery(m_p, id, a.school.CurrentSchoolNumber);
    core::ShowReadFailureOf(app(), grid(kGrid2)->bind(*a.db.SurveyDb, q.statement, q.params));
    m_roCoolbar2->setKeyEnabled(QStringLiteral("Löschen"), grid(kGrid2)->rowCount() > 0);
    classShown(id);
    showFooterSums();
}

void SheetWindow::onClassRowChanged(int row)
{
    DataGrid* g1 = grid(kGrid1);
    DataGrid* g2 = grid(kGrid2);
    // A half-entered sheet row is stored before the class changes.
    // One that cannot be stored stays, and the sheet is not read anew.
    if (g2->model().database() && !core::ui::CommitOrStop(app(), g2))
        return;
    updateRecordStatus();
    if (row >= 1 && row <= g1->rowCount())
        m_lblKlasse->setText(ClassLabelText(currentClass(), m_p.vocational));
    else
        m_lblKlasse->setText(QStringLiteral("Klasse "));
    highlightCurrentClass();
    bindSheetRows();
}

void SheetWindow::showFooterSums()
{
    DataGrid* g2 = grid(kGrid2);
    const QColor blue = platform::ui::colorFromWindows(common::kFooterColour);
    g2->setFooterText(m_p.footerLabelColumn, QStringLiteral("Summe"), blue);
    const QVariant id = grid(kGrid1)->rowCount() > 0 ? currentClass().id : QVariant();
    // A sum that cannot be read is said and its cell left empty: a 0 would
    // pass for a class without pupils.
    const auto sum = SheetPupilSum(app(), m_p, id);
    core::ShowReadFailureOf(app(), sum);
    g2->setFooterText(m_p.pupilColumn, sum.ok() ? common::FooterSumText(sum.value()) : QString(), blue,
                      Qt::AlignRight | Qt::AlignVCenter);
}

void SheetWindow::highlightCurrentClass()
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    if (row < 1 || row > g1->rowCount())
        return;
    const int hard = countOf(row, m_p.hColumn);
    const int must = countOf(row, m_p.mColumn);
    const int hints = countOf(row, m_p.kColumn);
    g1->setHighlightColours(
        platform::ui::colorFromWindows(common::FindingsRowColour(hard, must, hints, app().options.RedWeaknessColours)),
        Qt::black);
}

void SheetWindow::errorCellClicked(int row)
{
    DataGrid* g1 = grid(kGrid1);
    if (row < 1 || row > g1->rowCount())
        return;
    if (countOf(row, m_p.hColumn) == 0 && countOf(row, m_p.mColumn) == 0 && countOf(row, m_p.kColumn) == 0)
        return;
    SheetClass c;
    c.K81JG = textOf(g1->cellValue(row, QStringLiteral("K81JG")));
    c.K81P = textOf(g1->cellValue(row, QStringLiteral("K81P")));
    c.K81TK = textOf(g1->cellValue(row, QStringLiteral("K81TK")));
    c.K81XYKL = textOf(g1->cellValue(row, QStringLiteral("K81XYKL")));
    if (shell().showErrorWindow)
        shell().showErrorWindow(m_p.beleg, ClassFindingsId(c, m_p.vocational));
}

void SheetWindow::pressRowKey(const QString& key)
{
    DataGrid* g2 = grid(kGrid2);
    if (key == u"Einfügen" && !core::ui::CommitOrStop(app(), g2))
        return;
    common::ui::PressGridRowKey(app(), *g2, key);
    // A new row starts in its first cell, whichever cell the cursor stood in
    // before (a cancelled row leaves it in the place's column): what the
    // person types at once is the postcode, not the place.
    if (key == u"Einfügen" && g2->editState() == GridModel::EditState::Adding)
        g2->moveToFirstColumn();
}

bool SheetWindow::commitGrids()
{
    bool ok = true;
    for (const QString& name : {kGrid1, kGrid2}) {
        DataGrid* g = grid(name);
        if (g->editState() != GridModel::EditState::None && !g->commitPendingRow().ok())
            ok = false;
    }
    return ok;
}

void SheetWindow::storeCounters(const plausi::RecordCounters& counters)
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    if (row < 1 || row > g1->rowCount() || !app().db.SurveyDb)
        return;
    const QVariant id = g1->cellValue(row, QStringLiteral("K81SatzID"));
    auto done = app().db.SurveyDb->execute(u"UPDATE Satz81 SET " + m_p.hColumn + u" = ?, " + m_p.mColumn + u" = ?, "
                                               + m_p.kColumn + u" = ?, geaendert = ? WHERE K81SatzID = ?",
                                           {counters.hard, counters.must, counters.hints, app().today(), id});
    if (done.ok()) {
        core::ShowReadFailureOf(app(), g1->refresh());
        g1->setCurrentRow(std::min(row, g1->rowCount()));
    }
}

bool SheetWindow::windowCommand(const QString& key)
{
    if (key == u"Sort") {
        DataGrid* g1 = grid(kGrid1);
        // A refused row (shown by the grid) stays pending, not re-read away.
        if (!g1->commitPendingRow().ok())
            return true;
        core::ShowReadFailureOf(app(), reopenMainList());
        g1->moveFirst();
        onClassRowChanged(g1->currentRow());
        updateRecordStatus();
        return true;
    }
    return false;
}

platform::Status SheetWindow::reopenMainList()
{
    DataGrid* g = grid(kGrid1);
    g->suspendDrawing();
    const SheetQuery list = ClassListQuery(m_p, app().school.CurrentSchoolNumber);
    const platform::Status s = g->bind(*app().db.SurveyDb, list.statement, list.params);
    g->resumeDrawing();
    return s;
}

bool SheetWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        // The class list takes the focus, unless a cell of the sheet's rows is
        // being edited or a row of them is pending: the window comes back to
        // the front when the message about a refused entry closes, and the
        // typing goes on in that cell, or Esc there takes the row back.
        DataGrid* editing = nullptr;
        for (DataGrid* g : findChildren<DataGrid*>())
            if (g != grid(kGrid1) && (g->isEditorOpen() || g->editState() != GridModel::EditState::None))
                editing = g;
        (editing ? editing : grid(kGrid1))->setFocus();
        highlightCurrentClass();
    }
    return SurveyWindow::event(e);
}

void SheetWindow::closeEvent(QCloseEvent* e)
{
    // The frame stores every pending row first, or keeps the window open.
    DataGrid* g2 = grid(kGrid2);
    SurveyWindow::closeEvent(e);
    if (!e->isAccepted() || m_closed)
        return;
    m_closed = true;
    setMenuItems(false);
    closingSteps();
    if (g2->editState() == GridModel::EditState::Adding)
        g2->abandonNewRow();
}

}  // namespace surveys::sheets::ui
