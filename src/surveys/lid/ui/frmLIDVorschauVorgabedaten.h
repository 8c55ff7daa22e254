#pragma once

#include <QDialog>
#include <QVector>

#include <functional>

class QPushButton;
class QToolBar;

namespace core {
class App;
}
namespace platform::grid::qt {
class DataGrid;
}

namespace surveys::lid::ui {

// "Identnummer aus den Lehrervorgabedaten": the office's list of the
// school's teachers with their identification numbers; a listed teacher
// the school's own teacher data lack is orange in every cell and, when
// current, in its selection. Not modal; the teacher window unloads it when
// it closes.
class frmLIDVorschauVorgabedaten : public QDialog {
    Q_OBJECT
public:
    // showForm opens another window by its form name (the print preview).
    frmLIDVorschauVorgabedaten(core::App& app, std::function<void(const QString& form)> showForm,
                               QWidget* parent = nullptr);

    platform::grid::qt::DataGrid* grdIdentnummer() const { return m_grid; }
    QToolBar* roCoolbar1() const { return m_toolbar; }
    QPushButton* cmdHilfe() const { return m_help; }

    // A click on a toolbar button, by its key ("Exit", "Drucken").
    void toolbarClicked(const QString& key);
    // Whether the grid's row (from 1) names a teacher of the school's
    // teacher data; asked once per row and kept.
    bool rowFound(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpGrid();
    void colourSelection(int row);

    core::App& m_app;
    std::function<void(const QString&)> m_showForm;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QToolBar* m_toolbar = nullptr;
    QPushButton* m_help = nullptr;
    QVector<signed char> m_found;  // per row: -1 not asked yet, 0 missing, 1 found
};

}  // namespace surveys::lid::ui
