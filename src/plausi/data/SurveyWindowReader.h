#pragma once

#include <QString>

#include <optional>

// What the check data of a run in mode 0 read of an open survey window: the
// current row of a grid, a cell's text by column name, the number of records
// bound to the grid, and the texts of text boxes. The windows (and the grid
// widget, through the adapter in ui/) provide it; the loaders stay headless.
namespace plausi::data {

// A grid of an open survey window. Rows are counted from 1, as the windows
// count them.
class SurveyGridReader {
public:
    virtual ~SurveyGridReader() = default;
    // The row under the cursor; 0 when there is none.
    virtual int currentRow() const = 0;
    // The text a cell shows; no value when the grid has no column of that
    // name or no such row (the cell cannot be read).
    virtual std::optional<QString> cellText(int row, const QString& column) const = 0;
    // The number of records bound to the grid.
    virtual int recordCount() const = 0;
};

// An open survey window.
class SurveyWindowReader {
public:
    virtual ~SurveyWindowReader() = default;
    // A grid by its name ("Grid1", "grdJahrgang"); null when the window has
    // none of that name.
    virtual const SurveyGridReader* grid(const QString& name) const = 0;
    // The text of a text box: a single box (index -1) or an item of a
    // control array ("Text1", 3); no value when the window has no such box.
    virtual std::optional<QString> textBox(const QString& name, int index = -1) const = 0;
    // Where one record is shown in several grids side by side: the name of
    // the grid that last had the focus ("Grid2"); empty otherwise.
    virtual QString activeGrid() const { return {}; }
};

// The survey windows that are loaded, by form name.
class OpenSurveyWindows {
public:
    virtual ~OpenSurveyWindows() = default;
    // The loaded window of that form name ("frmKLD323"), or null.
    virtual const SurveyWindowReader* window(const QString& formName) const = 0;

    bool isOpen(const QString& formName) const { return window(formName) != nullptr; }
};

}  // namespace plausi::data
