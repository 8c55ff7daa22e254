#pragma once

#include <QList>
#include <QPointer>

class QWidget;

namespace core {
class App;
}

namespace platform::grid::qt {
class DataGrid;
}

namespace shell::ui {

// A build that rewrites both database files as one unit needs them alone:
// for its time every data grid of the main window's windows stores its
// pending row and lets go of its rows; when it ends, the grids that the
// build's own refresh did not read again read their rows again (a grid that
// cannot is told in one message).
class ReleasedGrids {
public:
    ReleasedGrids(core::App& app, QWidget* mainWindow);
    ~ReleasedGrids();
    ReleasedGrids(const ReleasedGrids&) = delete;
    ReleasedGrids& operator=(const ReleasedGrids&) = delete;

    int count() const { return static_cast<int>(m_grids.size()); }

private:
    core::App& m_app;
    QList<QPointer<platform::grid::qt::DataGrid>> m_grids;
};

}  // namespace shell::ui
