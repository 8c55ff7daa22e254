#pragma once

#include "core/forms/OpenForms.h"
#include "platform/base/Result.h"
#include "plausi/CheckRun.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QVariant>

#include <QVariantList>

#include <functional>

namespace core {
class App;
}

// A survey window as the rules see it: a loaded window (core::FormWindow)
// whose grids the check data read, whose pending edits the check commands
// store first, and whose check run "Satz prüfen" and "Beleg prüfen" start.
namespace surveys::common {

class SurveyForm : public core::FormWindow {
public:
    // The window's grids and text boxes as the check data read them.
    virtual const plausi::data::SurveyWindowReader& windowReader() const = 0;
    // Stores the rows still being edited in the window's grids; false when
    // a grid refused to store one.
    virtual bool commitGrids() = 0;
    // Runs the window's check run: mode 0 the record under the cursor,
    // mode 1 the whole form. A window without a check run does nothing.
    virtual void runFormCheck(plausi::CheckRunMode mode) = 0;

    // The check commands' hooks on one grid of the window, by its name
    // ("Grid1", "grdJahrgang"); a window without that grid does nothing.
    // Whether a row of the grid is being edited or added.
    virtual bool gridEditing(const QString& grid) const
    {
        (void)grid;
        return false;
    }
    // Whether a new row of the grid is pending (begun, not yet stored).
    virtual bool gridAdding(const QString& grid) const
    {
        (void)grid;
        return false;
    }
    // Drops the grid's pending new row, and the cell being edited in it.
    virtual void abandonNewRow(const QString& grid) { (void)grid; }
    // Stores the grid's pending row; false when the grid refused it.
    virtual bool commitGrid(const QString& grid)
    {
        (void)grid;
        return true;
    }
    // Reads the grid's rows again from its list.
    virtual void refreshGrid(const QString& grid) { (void)grid; }
    // Makes a row (counted from 1) the grid's current row, within its rows.
    virtual void setGridRow(const QString& grid, int row)
    {
        (void)grid;
        (void)row;
    }
    // Puts the focus on the grid.
    virtual void focusGrid(const QString& grid) { (void)grid; }
    // Reads every grid and box of the window again (windows that show one
    // record in boxes).
    virtual void refreshWindow() {}
    // Shows or hides a toolbar key or a button of the window, by its name.
    virtual void setControlVisible(const QString& control, bool visible)
    {
        (void)control;
        (void)visible;
    }
    // Runs work while the window's grids let go of their tables (a pending
    // new row is dropped), so that a run that rewrites the window's rows in
    // one unit of work is not locked out by the window's own reading; the
    // grids read their rows again afterwards. A window that holds no table
    // open while idle just runs it.
    virtual void whileGridsReleased(const std::function<void()>& work) { work(); }
    // What an import changes in a grid of the window: a column shown or
    // hidden, a column's or the grid's caption, and the grid bound to the
    // rows of another statement on the survey file (an empty statement: its
    // own rows read again), standing on its first row.
    virtual void setGridColumnVisible(const QString& grid, const QString& column, bool visible)
    {
        (void)grid;
        (void)column;
        (void)visible;
    }
    virtual void setGridColumnCaption(const QString& grid, const QString& column, const QString& caption)
    {
        (void)grid;
        (void)column;
        (void)caption;
    }
    virtual void setGridCaption(const QString& grid, const QString& caption)
    {
        (void)grid;
        (void)caption;
    }
    virtual void bindGrid(const QString& grid, const QString& statement, const QVariantList& params)
    {
        (void)statement;
        (void)params;
        refreshGrid(grid);
    }
};

// The check run of a survey window, given the window as its view.
using SurveyCheckRun = std::function<void(core::App&, plausi::CheckRunMode, plausi::SurveyFormView*)>;

// The survey windows that are loaded, found among the program's open
// windows (App::forms): what the check data read in mode 0.
class FormsSurveyWindows : public plausi::data::OpenSurveyWindows {
public:
    explicit FormsSurveyWindows(const core::OpenForms& forms) : m_forms(forms) {}
    const plausi::data::SurveyWindowReader* window(const QString& formName) const override;

private:
    const core::OpenForms& m_forms;
};

// The loaded survey window of that form name, or null.
SurveyForm* FindSurveyForm(const core::OpenForms& forms, const QString& formName);

// A check run in mode 0 writes its counts and today's check date into the
// record under the cursor: one UPDATE of the record's table by the logged-in
// school and the record's key, since a key such as an address mark repeats
// across schools. The values are bound; table and key field are the window's
// own names. A form whose mode 0 marks the record as changed rather than
// checked names its date column ("geaendert").
platform::Status StoreCurrentRecordCounters(core::App& app, const QString& table, const QString& keyField,
                                            const QVariant& key, const plausi::RecordCounters& counters,
                                            const QString& dateColumn = QStringLiteral("geprüft"));

// The folder "report" in the data folder, made with a data folder's rights
// (its user's alone) when missing; an existing folder or a failure is passed
// over.
void EnsureReportFolder(const core::App& app);

}  // namespace surveys::common
