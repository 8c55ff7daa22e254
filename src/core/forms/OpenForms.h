#pragma once

#include "core/setup/SetupState.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::db {
class Recordset;
}

// What the rules need of the program's open windows, without a widget: the
// windows implement FormWindow and tell OpenForms when they load and unload,
// so that commands can find the survey window the user works in.
namespace core {

// The grid of a teaching-distribution window, as the follow-line command
// uses it: read like every grid the checks read (rows counted from 1), and
// given new rows.
class TeachingGrid {
public:
    virtual ~TeachingGrid() = default;
    // The row under the cursor; 0 when there is none.
    virtual int currentRow() const = 0;
    // The text a cell shows; no value when the grid has no column of that
    // name or no such row.
    virtual std::optional<QString> cellText(int row, const QString& column) const = 0;
    // The number of records bound to the grid.
    virtual int recordCount() const = 0;
    virtual void setCurrentRow(int row) = 0;
    // Binds the grid to new rows and shows them.
    virtual void setRows(std::unique_ptr<platform::db::Recordset> rows) = 0;
    // Ends an edit still open in the grid, as the Escape key does.
    virtual void cancelEdit() = 0;
};

// One loaded window of the program.
class FormWindow {
public:
    virtual ~FormWindow() = default;
    // The form name ("frmKLD323", ...); an empty name is passed over.
    virtual QString formName() const = 0;
    // The window state (0 normal, 1 minimised, 2 maximised) and, for a
    // normal window, its position and size in twips.
    virtual WindowPlacement placement() const = 0;
    // Unloads the window; it leaves OpenForms as it goes.
    virtual void unload() = 0;
    // The grid of a teaching-distribution window; null for other windows.
    virtual TeachingGrid* teachingGrid() { return nullptr; }
};

// The loaded windows in the order they were loaded, and the survey window
// the current command acts on.
class OpenForms {
public:
    // A window that loads comes last; one that is already listed moves last.
    void opened(FormWindow* window);
    // A window that unloads leaves the list; when it was the active survey
    // window, there is none any more.
    void closed(FormWindow* window);

    // The loaded window of that form name (any case), or null.
    FormWindow* find(const QString& name) const;
    bool isLoaded(const QString& name) const { return find(name) != nullptr; }
    const QList<FormWindow*>& inLoadOrder() const { return m_windows; }

    // The survey window commands act on; set by SelectActiveSurveyForm,
    // cleared by the close command and when the window unloads.
    FormWindow* ActiveSurveyForm = nullptr;

    // The last entry typed into a survey grid was refused by its validation;
    // cleared when a validation starts. The check commands do not run while
    // it is set.
    bool GridInputRejected = false;

    // Loads and shows a window by its form name; set by the main window. A
    // command that had to unload a window shows it again through it.
    std::function<void(const QString&)> showForm;

private:
    QList<FormWindow*> m_windows;
};

}  // namespace core
