#pragma once

#include "surveys/common/SurveyColumns.h"
#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/sheets/SheetWindowRules.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class QLabel;
class QPushButton;
class QFrame;

namespace surveys::common::ui {
class SurveyToolbar;
}

// The frame of the class survey's supplementary sheet windows: the school's
// classes read-only in Grid1 with the sheet's own findings, and under them
// the sheet rows of the current class in Grid2 with their toolbar. A sheet
// window gives its parameters and its own cells (the validation of a typed
// value, the lists, the values a stored row takes); the rules live in
// surveys/sheets.
namespace surveys::sheets::ui {

// The names of the windows' class grid and sheet grid.
inline const QString kGrid1 = QStringLiteral("Grid1");
inline const QString kGrid2 = QStringLiteral("Grid2");

// A column of a sheet grid's table.
inline common::ColumnDef column(const char* field, QStringList caption, int twips, common::ColumnStyle style)
{
    common::ColumnDef c;
    c.field = QString::fromLatin1(field);
    c.caption = std::move(caption);
    c.twips = twips;
    c.style = style;
    return c;
}

class SheetWindow : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    SheetWindow(core::App& app, common::SurveyShell shell, SheetWindowParameters parameters,
                QWidget* parent = nullptr);
    ~SheetWindow() override;

    const SheetWindowParameters& parameters() const { return m_p; }
    QLabel* classLabel() const { return m_lblKlasse; }
    QPushButton* totalsButton() const { return m_roCommand1; }
    common::ui::SurveyToolbar* rowToolbar() const { return m_roCoolbar2; }
    bool rejectPending() const { return m_rejectPending; }
    // The class under the cursor of Grid1; no id while the list is empty.
    SheetClass currentClass() const;

    // A key of the sheet rows' toolbar ("Einfügen", "Abbrechen", "Löschen",
    // "Kopieren").
    void pressRowKey(const QString& key);
    // The "Fehler" cell of a class was clicked.
    void errorCellClicked(int row);
    // The footer of Grid2: "Summe" and the pupils of the current class.
    virtual void showFooterSums();

    // Mode 0 of the sheet's check run: the counts of the class under the
    // cursor go into the sheet's result columns and mark it as changed.
    void storeCounters(const plausi::RecordCounters& counters) override;
    bool commitGrids() override;

protected:
    // The sheet's own cells.
    virtual std::optional<platform::ui::Message> validateSheetCell(const QString& column, const QString& text) = 0;
    virtual void sheetCellList(int row, const QString& column, platform::grid::qt::DropDownList& list) = 0;
    // The values a new row takes from its class (adding) or a changed row
    // takes from what was typed.
    virtual void completeSheetRow(bool adding, QHash<QString, QVariant>& values) = 0;
    virtual common::ColumnTable sheetColumns() const = 0;
    // A new row of Grid2 begins.
    virtual void sheetRowBegun() {}
    // The sheet rows of another class (no id while the list is empty) are shown.
    virtual void classShown(const QVariant& classId) { (void)classId; }
    // Extra controls under Grid2, or beside it (with its toolbar) once the
    // window asks for that before loadSheetWindow.
    QWidget* extraArea() const { return m_extra; }
    void placeExtraBesideSheetGrid() { m_extraBeside = true; }

    // Sets up both grids; called by the window once its own parts exist.
    void loadSheetWindow();

    bool windowCommand(const QString& key) override;
    platform::Status reopenMainList() override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Window-specific steps when it closes.
    virtual void closingSteps() {}

private:
    void setUpClassGrid();
    void setUpSheetGrid();
    void onClassRowChanged(int row);
    void bindSheetRows();
    void highlightCurrentClass();
    void setMenuItems(bool open);
    int countOf(int row, const QString& column) const;

    SheetWindowParameters m_p;
    QLabel* m_lblKlasse;
    QFrame* m_frame1;
    QPushButton* m_roCommand1;
    common::ui::SurveyToolbar* m_roCoolbar2;
    QWidget* m_extra;
    bool m_extraBeside = false;
    bool m_rejectPending = false;
    // The class row a pending sheet row is stored for while the class list's
    // current cell moves away from it (0: the current class).
    int m_storingForClassRow = 0;
    bool m_closed = false;
};

}  // namespace surveys::sheets::ui
