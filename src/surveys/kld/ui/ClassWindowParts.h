#pragma once

namespace core {
class App;
}
namespace platform::grid::qt {
class DataGrid;
struct DropDownList;
}

// What both class windows (general and vocational) do alike with their
// class grid: the drop-down lists from the class rules, the rows coloured by
// their findings, the highlight of the current class.
namespace surveys::kld {
struct ClassList;
}

namespace surveys::kld::ui {

// Puts a list of the class rules into the grid's drop-down (10 rows shown).
void FillClassList(core::App& app, const ClassList& from, platform::grid::qt::DropDownList& list);

// A class with findings shows their colour in every cell, not only in
// "Fehler"; the grid's own row style is kept for the others.
void InstallFindingsRowColours(core::App& app, platform::grid::qt::DataGrid& classGrid);

// The highlight of the current class row by its findings.
void HighlightCurrentClass(core::App& app, platform::grid::qt::DataGrid& classGrid);

}  // namespace surveys::kld::ui
