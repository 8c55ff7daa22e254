#pragma once

#include "platform/base/Result.h"
#include "school/Favourites.h"

#include <QDialog>

class QPushButton;
class QToolBar;

namespace core {
class App;
}
namespace platform::grid::qt {
class DataGrid;
}

namespace shell::ui {

// The favourites of the class survey's lists: frmFavoriten ("Häufig
// verwendete Herkunftsschulnummern festlegen", Grundschulen_Sort) and
// frmFavoriten2 ("Häufig verwendete Wohnorte festlegen", Gemeinden_Sort).
// A key typed or chosen in the first column is checked and completes its
// row; "Command1" takes the favourites into the lists at once. No close box.
class frmFavoriten : public QDialog {
    Q_OBJECT
public:
    frmFavoriten(core::App& app, school::FavouritesKind kind, QWidget* parent = nullptr);

    platform::grid::qt::DataGrid* Grid1() const { return m_grid; }
    QToolBar* roCoolbar1() const { return m_toolbar; }
    QPushButton* Command1() const { return m_takeOver; }
    QPushButton* cmdSchliessen() const { return m_close; }
    bool adding() const { return m_adding; }

    // A click on a toolbar button, by its key.
    void toolbarClicked(const QString& key);

public slots:
    void reject() override;  // Esc does not close it

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setUpGrid();
    void takeOver();
    // Re-reads the grid statement; a failure is shown.
    bool reread();
    // Stores the row being added or edited (the open cell first); a
    // failure is shown and keeps the row pending.
    bool storePendingRow();
    // Shows a failed status in the program's failure message (a refused
    // value excepted: its refusal was shown); true when it succeeded.
    bool shown(const platform::Status& status,
               const QString& action = QStringLiteral("Fehler beim Lesen der Daten"));

    core::App& m_app;
    school::FavouritesKind m_kind;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QToolBar* m_toolbar = nullptr;
    QPushButton* m_takeOver = nullptr;
    QPushButton* m_close = nullptr;
    bool m_adding = false;
    // The key cell took a value: its row is stored once the grid has it.
    bool m_keyTaken = false;
};

}  // namespace shell::ui
