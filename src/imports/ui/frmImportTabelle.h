#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace core {
class App;
}
namespace platform::grid::qt {
class DataGrid;
}
namespace surveys::common::ui {
class SurveyToolbar;
}

namespace imports::ui {

// What the window asks of the main window.
struct ImportTableShell {
    // "Exit": the window unloaded, the class window given the focus.
    std::function<void()> close;
    // "Übernehmen": the window unloaded, the staged rows taken over into the
    // survey records and the open survey windows brought up to date.
    std::function<void()> takeOver;
};

// "Interne Importtabelle": the rows an import left in a staging table of
// KVQVW.MDB (by the import table kind of the program context), corrected,
// added and deleted straight in that table, narrowed by the filter row and
// by sorting, and handed to the take-over. The window keeps no rows.
class frmImportTabelle : public QWidget {
    Q_OBJECT
public:
    explicit frmImportTabelle(core::App& app, ImportTableShell shell = {}, QWidget* parent = nullptr);
    ~frmImportTabelle() override;

    platform::grid::qt::DataGrid* grdImport() const { return m_grid; }
    surveys::common::ui::SurveyToolbar* roCoolbar1() const { return m_toolbar; }
    QLabel* lblFilter() const { return m_label; }
    QPushButton* Command1() const { return m_edit; }
    QPushButton* Command2() const { return m_takeOver; }
    // The column of the grid the incremental search works on (from 0).
    int searchColumn() const { return m_searchColumn; }

    // A toolbar button by its key: "Sort", "Filter", "FilterAus", "Exit".
    void ButtonClick(const QString& key);
    // "Bearbeiten": editing, adding and deleting on (they already are).
    void Command1_Click();
    // "Übernehmen": the pending edit stored, then the take-over.
    void Command2_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    void load();
    void applyLayout();
    void bindOrdered(const QString& order);
    void followSort();

    core::App& m_app;
    ImportTableShell m_shell;
    surveys::common::ui::SurveyToolbar* m_toolbar = nullptr;
    QLabel* m_label = nullptr;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_takeOver = nullptr;
    int m_searchColumn = -1;
    bool m_openedMaximised = false;
};

}  // namespace imports::ui
