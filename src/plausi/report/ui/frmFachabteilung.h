#pragma once

#include "plausi/report/ErrorOverview.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolBar;

namespace core {
class App;
}

namespace platform::db {
class Database;
}

namespace platform::grid::qt {
class DataGrid;
}

namespace plausi::report::ui {

// "Gesamtübersicht der PL-Fehler": the department's list of the stored
// findings of all schools, one line per school, Beleg and error code with
// the number of that code's findings at the school. The list is sorted by
// header clicks (Ctrl adds a column), filtered through the grid's filter
// row and saved as a text file. While the window is open the main window's
// menus "Datei", "Anwendung starten", "Fachabteilung" and "Hilfe" are
// hidden: the main window passes hideMainMenus, called with true when the
// window is shown and with false when it closes (empty: no main window).
class frmFachabteilung : public QWidget {
    Q_OBJECT
public:
    frmFachabteilung(core::App& app, std::function<void(bool hidden)> hideMainMenus,
                     QWidget* parent = nullptr);
    ~frmFachabteilung() override;

    platform::grid::qt::DataGrid* Grid1() const { return m_grid; }
    QLabel* lblStatus() const { return m_status; }
    QLabel* lblFilter() const { return m_filter; }
    QToolBar* roCoolbar1() const { return m_toolbar; }

    // A button of the toolbar by its key ("Exit", "ErsterSatz", "Zurück",
    // "Weiter", "LetzterSatz", "Sort", "Filter", "FilterAus", "Speichern"),
    // as its click does.
    void PressButton(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void setUpColumns();
    void bindList(platform::db::Database& db, const OverviewQuery& query);
    void showRowStatus();
    void showAllFindings();
    void toggleFilterRow();
    void switchFilterOff();
    void save();
    void closeWindow();

    core::App& m_app;
    std::function<void(bool)> m_hideMainMenus;
    bool m_menusHidden = false;
    FindingCounts m_counts;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QToolBar* m_toolbar = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_filter = nullptr;
    bool m_centred = false;
};

}  // namespace plausi::report::ui
