/*
 * Runs a grid's store, add, copy or delete and reduces the outcome to a bool, with TellUnheard as
 * the shared last step that decides whether a message is still due.
 */
#include "core/ui/GridCommit.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/grid/qt/DataGrid.h"

namespace core::ui {

namespace {

bool TellUnheard(App& app, platform::grid::qt::DataGrid& grid, const platform::Status& done, const QString& action)
{
    if (done.ok())
        return true;
    // Error number 0 or a handled row error skips the message but still returns false, so callers
    // stop either way.
    if (done.error().number != 0 && !grid.rowErrorsHandled())
        app.ui.show(GridRowFailureMessage(action, done.error(), app.LineBreak));
    return false;
}

}  // namespace

bool CommitOrStop(App& app, platform::grid::qt::DataGrid& grid)
{
    // An open cell editor counts as pending even while the edit state is None; only when both are
    // clear is the commit skipped.
    if (grid.editState() == platform::grid::GridModel::EditState::None && !grid.isEditorOpen())
        return true;
    if (TellUnheard(app, grid, grid.commitPendingRow(), QStringLiteral("Fehler beim Speichern der Datenzeile")))
        return true;
    grid.setFocus();
    return false;
}

bool CommitOrStop(App& app, platform::grid::qt::DataGrid* grid)
{
    return !grid || CommitOrStop(app, *grid);
}

bool AddRowOrTell(App& app, platform::grid::qt::DataGrid& grid)
{
    return TellUnheard(app, grid, grid.beginNewRow(), QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile"));
}

bool CopyRowOrTell(App& app, platform::grid::qt::DataGrid& grid)
{
    return TellUnheard(app, grid, grid.copyCurrentRowToNew(), QStringLiteral("Fehler beim Kopieren der Datenzeile"));
}

bool DeleteRowsOrTell(App& app, platform::grid::qt::DataGrid& grid)
{
    const auto removed = grid.deleteSelectedRows();
    // The delete result is not a plain Status, so success becomes a default Status and a failure
    // passes on its error.
    return TellUnheard(app, grid, removed.ok() ? platform::Status() : platform::Status(removed.error()),
                       QStringLiteral("Fehler beim Löschen der Datenzeile"));
}

}  // namespace core::ui
