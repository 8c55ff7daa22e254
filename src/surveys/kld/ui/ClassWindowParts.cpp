/*
 * Equips the class grid and its child grids with shared behaviour by hanging handlers and event
 * filters on them instead of subclassing the grid. The handlers hold the app by reference and the
 * grids by pointer, so the app has to outlive the grids. Once installed they run on drawing,
 * focus, key, tip, edit-start and error events, and those that need a class read it from the grid,
 * whose rows count from 1 while its columns count from 0. The edit-start handlers of all grids
 * share one flag owned by the caller, which lets a refused entry block a single later edit.
 */
#include "surveys/kld/ui/ClassWindowParts.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/SurveyShell.h"
#include "surveys/kld/ClassLists.h"
#include "surveys/kld/ClassWindowRules.h"

#include <QKeyEvent>
#include <QTableView>

namespace surveys::kld::ui {

using platform::grid::qt::DataGrid;

void FillClassList(core::App& app, const ClassList& from, platform::grid::qt::DropDownList& list)
{
    list.take(from, common::DatabaseOf(app, from.source));
}

void InstallFindingsRowColours(core::App& app, DataGrid& classGrid)
{
    DataGrid* g = &classGrid;
    // The style handler already on the grid is captured before this one replaces it and runs
    // first, so the finding colour wins over its backgrounds and rows without findings keep them.
    g->rowDrawn = [&app, g, frameStyle = g->rowDrawn](int row, platform::grid::RowStyle& style) {
        if (frameStyle)
            frameStyle(row, style);
        // A row beyond the stored ones, such as a new class being typed, has no findings to read.
        if (row < 1 || row > g->rowCount())
            return;
        // A Null count reads as 0, so a class whose three counts are all Null is drawn like one
        // without findings.
        const int hard = g->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hints = g->cellValue(row, QStringLiteral("Hinweis")).toInt();
        if (hard == 0 && must == 0 && hints == 0)
            return;
        const QColor colour =
            platform::ui::colorFromWindows(common::FindingsRowColour(hard, must, hints, app.options.RedWeaknessColours));
        for (QColor& c : style.background)
            c = colour;
    };
}

void HighlightCurrentClass(core::App& app, DataGrid& classGrid)
{
    // Without a current stored row, for instance in an empty grid, the highlight keeps the colours
    // it had.
    const int row = classGrid.currentRow();
    if (row < 1 || row > classGrid.rowCount())
        return;
    // The number of selected rows goes into the choice of colour here, which the focus filter
    // below leaves out.
    const quint32 colour = ClassHighlightColour(classGrid.cellValue(row, QStringLiteral("HFehler")).toInt(),
                                                classGrid.cellValue(row, QStringLiteral("MFehler")).toInt(),
                                                classGrid.cellValue(row, QStringLiteral("Hinweis")).toInt(),
                                                app.options.RedWeaknessColours,
                                                static_cast<int>(classGrid.selectedRows().size()));
    classGrid.setHighlightColours(platform::ui::colorFromWindows(colour), Qt::black);
}

namespace {

// Recolours the highlight on focus changes. The grid is its parent and deletes it, so m_grid stays
// valid as long as the filter exists.
class FocusHighlight : public QObject {
public:
    FocusHighlight(core::App& app, DataGrid& grid, bool keepWhileSelected)
        : QObject(&grid), m_app(app), m_grid(grid), m_keepWhileSelected(keepWhileSelected)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool in = event->type() == QEvent::FocusIn;
        // With keepWhileSelected and two rows selected, losing the focus changes nothing, while
        // gaining it with the same two rows still recolours.
        if ((in || event->type() == QEvent::FocusOut) && !(m_keepWhileSelected && !in && !m_grid.selectedRows().empty()))
            highlight();
        // The event is only observed and goes on to the view, which still needs it for its own
        // focus handling.
        return QObject::eventFilter(watched, event);
    }

private:
    void highlight()
    {
        const int row = m_grid.currentRow();
        if (row < 1 || row > m_grid.rowCount())
            return;
        const quint32 colour = common::FindingsRowColour(m_grid.cellValue(row, QStringLiteral("HFehler")).toInt(),
                                                         m_grid.cellValue(row, QStringLiteral("MFehler")).toInt(),
                                                         m_grid.cellValue(row, QStringLiteral("Hinweis")).toInt(),
                                                         m_app.options.RedWeaknessColours);
        m_grid.setHighlightColours(platform::ui::colorFromWindows(colour), Qt::black);
    }

    core::App& m_app;
    DataGrid& m_grid;
    bool m_keepWhileSelected;
};

}  // namespace

void InstallFocusHighlight(core::App& app, DataGrid& classGrid, bool keepWhileSelected)
{
    // The filter sits on the inner view, the widget that receives the focus events.
    classGrid.view()->installEventFilter(new FocusHighlight(app, classGrid, keepWhileSelected));
}

namespace {

platform::grid::TipText toGridTip(const Tip& tip)
{
    platform::grid::TipText out;
    out.title = tip.title;
    out.text = tip.text;
    return out;
}

// Both a new row and a changed stored row count as pending.
bool isPending(const DataGrid* g)
{
    return g->editState() != platform::grid::GridModel::EditState::None;
}

}  // namespace

void InstallClassFooterTips(DataGrid& classGrid)
{
    DataGrid* g = &classGrid;
    g->footerTip = [g](int column) {
        if (column < 0 || column >= g->model().columnCount())
            return platform::grid::TipText{};
        return toGridTip(ClassFooterTip(g->model().column(column).name));
    };
}

void InstallClassGridErrors(core::App& app, DataGrid& classGrid)
{
    DataGrid* g = &classGrid;
    QObject::connect(g, &DataGrid::rowError, g, [&app, g](platform::grid::qt::GridAction action, const platform::Error& e) {
        switch (action) {
        case platform::grid::qt::GridAction::Add:
            app.ui.show(AddFailedMessage(e, app.LineBreak));
            break;
        case platform::grid::qt::GridAction::Store:
            app.ui.show(StoreFailedMessage(e, app.LineBreak));
            break;
        case platform::grid::qt::GridAction::Delete:
            app.ui.show(DeleteFailedMessage(e, app.LineBreak));
            break;
        // For row 3 with error 5 and description X the text reads "Fehler RowCopy, nRow=3", a line
        // break, then "5, X".
        case platform::grid::qt::GridAction::Copy: {
            platform::ui::Message m;
            m.text = u"Fehler RowCopy, nRow=" + QString::number(g->currentRow()) + app.LineBreak
                     + QString::number(e.number) + u", " + e.description;
            app.ui.show(m);
            break;
        }
        }
    });
}

void InstallInvalidDateQuestion(core::App& app, DataGrid& classGrid)
{
    DataGrid* g = &classGrid;
    QObject::connect(g, &DataGrid::dataError, g, [&app, g](int, int, const platform::Error& error) {
        // Errors of another kind raise no question here.
        if (!IsInvalidDateEntry(error))
            return;
        if (app.ui.show(InvalidDateEntryMessage()) == platform::ui::Answer::Cancel)
            g->cancelCellEdit();
    });
}

bool EnterMovesToNextCell(const DataGrid& grid, const platform::grid::qt::GridKey& key)
{
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so both
    // are tested.
    if (!key.inEditor || (key.key != Qt::Key_Return && key.key != Qt::Key_Enter)
        || grid.editState() == platform::grid::GridModel::EditState::Adding)
        return false;
    (void)core::ui::EnterToTab(13);
    return true;
}

bool ClassGridKey(DataGrid& classGrid, platform::grid::qt::GridKey& key)
{
    if (EnterMovesToNextCell(classGrid, key))
        return true;
    const int column = key.column;
    if (!key.inEditor && key.key == Qt::Key_Down && key.modifiers == Qt::NoModifier) {
        const int row = classGrid.currentRow();
        // With five classes, Down on row 5 is swallowed, while on row 4 it goes on to the grid. In
        // an empty grid the current row is below 1 and the key is left to the grid as well.
        if (row >= 1 && row == classGrid.rowCount()
            && classGrid.editState() != platform::grid::GridModel::EditState::Adding) {
            // Leaving the row stores it, as the grid would on its way down;
            // a row that cannot be stored stays (the grid's handler said why).
            if (isPending(&classGrid) && !classGrid.commitPendingRow().ok())
                classGrid.setFocus();
            return true;
        }
        return false;
    }
    if (!key.inEditor || key.text.isEmpty())
        return false;
    // Static, so the list is built once and not at each key press.
    static const QStringList counts{QStringLiteral("K81S"),   QStringLiteral("K81SW"), QStringLiteral("K81AS"),
                                    QStringLiteral("K81ASW"), QStringLiteral("K81AL"), QStringLiteral("K81ALW")};
    const QString name =
        column >= 0 && column < classGrid.model().columnCount() ? classGrid.model().column(column).name : QString();
    if (key.text == u"-" && counts.contains(name))
        return true;
    // The caller's key is changed in place and false returned, so the grid carries on with the
    // capital: a typed "a" arrives as "A".
    key.text = key.text.toUpper();
    return false;
}

void InstallEditStartRules(const EditStartRules& rules)
{
    // Whatever the handlers need is copied out of the rules, since callers may pass a temporary.
    // Only the flag stays a pointer and must outlive the grids.
    bool* skip = rules.skipNextCellEdit;
    // Reading and clearing happen in one step, so one refusal costs one edit start. Without a flag
    // nothing is blocked.
    auto takeSkip = [skip] { return skip && std::exchange(*skip, false); };
    // A refused entry keeps its editor open until it is mended or withdrawn
    // with Esc, so no edit starts in between that the flag would have to
    // stop: once the refusal ends the flag goes with it, or it would swallow
    // the user's next edit.
    if (skip) {
        // The class grid is included because its edit starts use up the flag too.
        QVector<DataGrid*> all = rules.childGrids;
        if (rules.classGrid)
            all.append(rules.classGrid);
        for (DataGrid* g : all)
            QObject::connect(g, &DataGrid::refusedEntryWithdrawn, g, [skip] { *skip = false; });
    }
    DataGrid* g1 = rules.classGrid;
    if (g1) {
        g1->beforeEdit = [g1, commits = rules.classCommits, locked = rules.lockedColumn, takeSkip](int, int column) {
            // A child row that cannot be stored (its grid said why) keeps
            // the class row from being edited.
            for (DataGrid* child : commits)
                if (isPending(child) && !child->commitPendingRow().ok())
                    return false;
            // An empty locked name locks no column.
            if (!locked.isEmpty() && column >= 0 && column < g1->model().columnCount()
                && g1->model().column(column).name.compare(locked, Qt::CaseInsensitive) == 0)
                return false;
            // Taken last: an edit start refused above for another reason leaves the flag set for
            // the next one.
            return !takeSkip();
        };
    }
    for (DataGrid* g : rules.childGrids) {
        g->beforeEdit = [g, children = rules.childGrids, takeSkip](int, int) {
            // The grid's own pending row is left out, otherwise moving from cell to cell would
            // store a half-filled row.
            for (DataGrid* other : children)
                if (other != g && isPending(other) && !other->commitPendingRow().ok())
                    return false;
            return !takeSkip();
        };
    }
}

namespace {

void DiscardPendingEntry(DataGrid& grid)
{
    // Giving up a new row removes it whole; for a stored row only the cell edit is withdrawn.
    if (grid.editState() == platform::grid::GridModel::EditState::Adding)
        grid.abandonNewRow();
    else
        grid.cancelCellEdit();
}

}  // namespace

void ChooseOriginSchools(const surveys::common::SurveyShell& shell, DataGrid& originGrid, const QString& dialogName)
{
    DiscardPendingEntry(originGrid);
    // The shell's functions are optional, so each is tested before it is called.
    if (shell.showFormModal)
        shell.showFormModal(dialogName);
    originGrid.setFocus();
}

void ResetOriginSchoolList(core::App& app, const surveys::common::SurveyShell& shell, DataGrid& originGrid,
                           bool vocational)
{
    DiscardPendingEntry(originGrid);
    if (shell.resetOriginSchoolList)
        shell.resetOriginSchoolList(vocational);
    app.ui.show(OriginSchoolListResetMessage());
    originGrid.setFocus();
}

}  // namespace surveys::kld::ui
