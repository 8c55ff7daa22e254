#include "shell/ui/ReleasedGrids.h"

#include "core/FailureMessage.h"
#include "platform/grid/qt/DataGrid.h"

#include <QWidget>

namespace shell::ui {

ReleasedGrids::ReleasedGrids(core::App& app, QWidget* mainWindow)
    : m_app(app)
{
    if (!mainWindow)
        return;
    for (platform::grid::qt::DataGrid* grid : mainWindow->findChildren<platform::grid::qt::DataGrid*>()) {
        if (!grid->model().database())
            continue;
        // A row the grid refuses to store keeps the grid bound: the build
        // then cannot start and says so.
        if (!grid->commitPendingRow().ok())
            continue;
        grid->model().release();
        m_grids.append(grid);
    }
}

ReleasedGrids::~ReleasedGrids()
{
    platform::Status first;
    for (const QPointer<platform::grid::qt::DataGrid>& grid : std::as_const(m_grids))
        if (grid && grid->model().isReleased())
            if (platform::Status s = grid->refresh(); first.ok())
                first = std::move(s);
    core::ShowReadFailureOf(m_app, first);
}

}  // namespace shell::ui
