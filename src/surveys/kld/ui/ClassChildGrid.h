#pragma once

#include "surveys/kld/ClassWindowRules.h"

#include <QObject>

#include <functional>

namespace core {
class App;
}
namespace platform::grid::qt {
class DataGrid;
}
namespace surveys::common {
class EntryRefusals;
}
namespace surveys::common::ui {
class SurveyToolbar;
}
namespace surveys::kld {
enum class ChildKeyGrid;
}

// One child grid of a class window (origin, nationalities, care) with its
// small toolbar: what every child grid does alike, once for all of them.
// A new row is refused while the school has no class and, once stored,
// carries the key of its class; a deletion asks first; every stored change
// marks the total check and the form's checked flag; "Einfügen" of the other
// child toolbars waits while one child grid holds a new row.
namespace surveys::kld::ui {

class ClassChildGrid : public QObject {
    Q_OBJECT
public:
    struct Window {
        // The class under the cursor; no class id while the school has none.
        std::function<ClassOfChildRow()> currentClass;
        // A new class row is pending in the class grid.
        std::function<bool()> addingClassRow;
        // The class grid's pending edit is stored; false when it cannot be.
        std::function<bool()> commitClassGrid;
        // The footer sums of this grid are written again.
        std::function<void()> refreshSums;
        // "Einfügen" of the other child toolbars.
        std::function<void(const ClassChildGrid* except, bool enabled)> enableOtherInserts;
    };

    ClassChildGrid(core::App& app, platform::grid::qt::DataGrid* grid, common::ui::SurveyToolbar* toolbar,
                   ChildGridDef def, bool vocational, Window window, QObject* parent = nullptr);

    platform::grid::qt::DataGrid* grid() const { return m_grid; }
    common::ui::SurveyToolbar* toolbar() const { return m_toolbar; }
    const ChildGridDef& def() const { return m_def; }
    // A new row was begun in this grid and is not stored yet.
    bool adding() const;

    // A key of the toolbar ("Einfügen", "Löschen", "Kopieren").
    void press(const QString& key);
    // "Löschen" follows whether the grid has rows.
    void updateDeleteKey();

private:
    void install();

    core::App& m_app;
    platform::grid::qt::DataGrid* m_grid;
    common::ui::SurveyToolbar* m_toolbar;
    ChildGridDef m_def;
    bool m_vocational;
    Window m_window;
};

// The nationality grid or the care grid: the drop-down list of its key
// column and the check of a typed key. A refused key keeps its cell in edit
// and stores nothing; the next edit start in the window is refused once.
void InstallChildKeyEntry(core::App& app, common::EntryRefusals& refusals, platform::grid::qt::DataGrid& grid,
                          ChildKeyGrid kind, bool vocational, bool* skipNextCellEdit);

}  // namespace surveys::kld::ui
