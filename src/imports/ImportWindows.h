#pragma once

#include <QString>
#include <QVariantList>

namespace core {
class App;
}

// What the teaching-line, teacher and examination imports ask of the main
// window and of the survey windows above them. The caller that owns the
// windows implements it; an import without one changes no window.
namespace imports {

class ImportWindows {
public:
    virtual ~ImportWindows() = default;

    // Ticks or clears the menu item "Unterrichtseinheiten in Minuten"
    // (mnuOptUnterrichtInMin).
    virtual void SetMinuteModelTick(bool ticked) = 0;

    // The grid of a loaded survey window (form and grid by name): shows or
    // hides a column, sets a column's caption or the grid's caption.
    virtual void SetColumnVisible(const QString& form, const QString& grid, const QString& column, bool visible) = 0;
    virtual void SetColumnCaption(const QString& form, const QString& grid, const QString& column,
                                  const QString& caption) = 0;
    virtual void SetGridCaption(const QString& form, const QString& grid, const QString& caption) = 0;

    // Binds the grid to new rows and shows its first row: those of the
    // statement with its bound values, or with an empty statement those of
    // the grid's own record source read again.
    virtual void BindGrid(const QString& form, const QString& grid, const QString& statement,
                          const QVariantList& params) = 0;

    // Shows or hides the toolbar button "Löschen" of the window.
    virtual void SetDeleteButtonVisible(const QString& form, bool visible) = 0;
};

}  // namespace imports
