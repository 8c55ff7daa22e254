#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace core {
class App;
}
namespace surveys::common {
struct SurveyShell;
}
namespace platform::grid::qt {
class DataGrid;
struct DropDownList;
struct GridKey;
}

// What both class windows (general and vocational) do alike with their
// class grid: the drop-down lists from the class rules, the rows coloured by
// their findings, the highlight of the current class.
namespace surveys::kld {
struct ClassList;
}

namespace surveys::kld::ui {

// The names of the class windows' four grids.
inline const QString kGrid1 = QStringLiteral("Grid1");
inline const QString kGrid2 = QStringLiteral("Grid2");
inline const QString kGrid3 = QStringLiteral("Grid3");
inline const QString kGrid4 = QStringLiteral("Grid4");

// A stored value as text; Null is the empty text.
inline QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Puts a list of the class rules into the grid's drop-down, with its rows
// shown and its bound values.
void FillClassList(core::App& app, const ClassList& from, platform::grid::qt::DropDownList& list);

// A class with findings shows their colour in every cell, not only in
// "Fehler"; the grid's own row style is kept for the others.
void InstallFindingsRowColours(core::App& app, platform::grid::qt::DataGrid& classGrid);

// The highlight of the current class row by its findings.
void HighlightCurrentClass(core::App& app, platform::grid::qt::DataGrid& classGrid);

// When the class grid gains or loses the focus, the highlight of the
// current class takes its finding colour again; with keepWhileSelected a
// focus lost while rows are selected leaves it as it is.
void InstallFocusHighlight(core::App& app, platform::grid::qt::DataGrid& classGrid, bool keepWhileSelected);

// The footer of a sum column explains its sum ("Info").
void InstallClassFooterTips(platform::grid::qt::DataGrid& classGrid);

// The grid's failures to add, store, delete or copy a class row, each in
// its message.
void InstallClassGridErrors(core::App& app, platform::grid::qt::DataGrid& classGrid);

// A typed text that is no date asks; Cancel drops what was typed.
void InstallInvalidDateQuestion(core::App& app, platform::grid::qt::DataGrid& classGrid);

// Enter in a cell of a stored row moves on to the next cell, as Tab does;
// in a new row it is left to the grid. True when the key was taken.
bool EnterMovesToNextCell(const platform::grid::qt::DataGrid& grid, const platform::grid::qt::GridKey& key);

// A key reaching the class grid, outside or inside a cell editor: true
// swallows it. Enter is taken as EnterMovesToNextCell says. Typed characters become capitals and a count takes no minus
// sign; Down on the last class stores its pending edit and stays there, so
// that the key never begins a new class.
bool ClassGridKey(platform::grid::qt::DataGrid& classGrid, platform::grid::qt::GridKey& key);

// What every grid of a class window does before a cell editor opens. The
// class grid first stores the pending rows of classCommits, and keeps
// lockedColumn shut (it is filled by lookups); a child grid stores the
// pending rows of the other child grids. In every grid an entry refused a
// moment ago (skipNextCellEdit, set by the child grids' validations)
// refuses this one edit start and is cleared; the flag is cleared as well
// when the refused entry is mended or withdrawn.
struct EditStartRules {
    platform::grid::qt::DataGrid* classGrid = nullptr;
    QVector<platform::grid::qt::DataGrid*> classCommits;
    QVector<platform::grid::qt::DataGrid*> childGrids;
    QString lockedColumn;
    bool* skipNextCellEdit = nullptr;
};
void InstallEditStartRules(const EditStartRules& rules);

// The two buttons under the origin grid. Each first drops what is pending
// there (a new row not yet stored, or the cell being edited), so that the
// grid is rebuilt on a clean state, and gives the grid the focus afterwards.
// The first shows the origin-school filter dialog dialogName modally; the
// second shows every origin school again (the general or the vocational
// list) and says so.
void ChooseOriginSchools(const surveys::common::SurveyShell& shell, platform::grid::qt::DataGrid& originGrid,
                         const QString& dialogName);
void ResetOriginSchoolList(core::App& app, const surveys::common::SurveyShell& shell,
                           platform::grid::qt::DataGrid& originGrid, bool vocational);

}  // namespace surveys::kld::ui
