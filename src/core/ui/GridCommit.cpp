#include "core/ui/GridCommit.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/grid/qt/DataGrid.h"

namespace core::ui {

bool CommitOrStop(App& app, platform::grid::qt::DataGrid& grid)
{
    if (grid.editState() == platform::grid::GridModel::EditState::None && !grid.isEditorOpen())
        return true;
    const platform::Status stored = grid.commitPendingRow();
    if (stored.ok())
        return true;
    const platform::Error& error = stored.error();
    if (error.number != 0 && !grid.rowErrorsHandled())
        app.ui.show(GridRowFailureMessage(QStringLiteral("Fehler beim Speichern der Datenzeile"), error, app.LineBreak));
    grid.setFocus();
    return false;
}

bool CommitOrStop(App& app, platform::grid::qt::DataGrid* grid)
{
    return !grid || CommitOrStop(app, *grid);
}

}  // namespace core::ui
