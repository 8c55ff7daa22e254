#pragma once

#include <QString>

namespace platform::grid::qt {
class DataGrid;
}

namespace core {
class App;
}

namespace core::ui {

// Stores the row a grid is still editing or adding before a command that
// closes the window, reads the grid again, moves to another record, prints
// or checks what is stored. True when nothing was pending or the row is
// stored. False when it could not be stored: the command must stop, since
// going on would throw the edit away or judge the old row. The edit stays
// in the grid, and the user has been told why exactly once: by the cell's
// own refusal (error number 0), by the window's handler of the grid's
// rowError, or, where the window has none, here with the grid's message.
[[nodiscard]] bool CommitOrStop(App& app, platform::grid::qt::DataGrid& grid);

// The same for a grid that may be absent (nothing to store).
[[nodiscard]] bool CommitOrStop(App& app, platform::grid::qt::DataGrid* grid);

// A row added, copied to a new row or the selected rows deleted by a
// command of the window (a toolbar button, a key). True when it was done. A
// failure is told exactly once: by the window's handler of the grid's
// rowError, or, where the window has none, here with the grid's message; a
// refusal by the window's own question (error number 0) says nothing more.
bool AddRowOrTell(App& app, platform::grid::qt::DataGrid& grid);
bool CopyRowOrTell(App& app, platform::grid::qt::DataGrid& grid);
bool DeleteRowsOrTell(App& app, platform::grid::qt::DataGrid& grid);

}  // namespace core::ui
