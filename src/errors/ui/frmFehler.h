#pragma once

#include "errors/ErrorWindow.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform::db {
class Database;
}
namespace platform::grid::qt {
class DataGrid;
}

namespace errors {
class PrintEnvironment;
}

namespace errors::ui {

// "Fehlerbeschreibung": the stored findings of one record or of one survey
// form as a whole (CurrentBeleg, CurrentCheckId), each coloured by its
// class, with the catalogue's text and the check's detail of the current
// row; prints the list and opens the explanation of the current code. It
// reads the findings through a read-only connection of its own and writes
// nothing.
class frmFehler : public QDialog, public ErrorWindowView {
    Q_OBJECT
public:
    // showFormModal opens the windows the explanations lead to, by name;
    // printEnvironment answers the print preview (may be empty: no printing).
    frmFehler(core::App& app, std::function<void(const QString& form)> showFormModal,
              std::shared_ptr<PrintEnvironment> printEnvironment, QWidget* parent = nullptr);
    ~frmFehler() override;

    // core::FormWindow
    QString formName() const override { return QStringLiteral("frmFehler"); }
    core::WindowPlacement placement() const override;
    void unload() override { close(); }

    void Rebind() override;
    QString SelectedInfo() const override;

    platform::grid::qt::DataGrid* grdFehler() const { return m_grid; }
    QPlainTextEdit* Text1() const { return m_text1; }
    QLineEdit* Text2() const { return m_text2; }
    QLabel* lblStatus() const { return m_status; }
    QLabel* legend(int box) const;  // 3, 4, 5
    QPushButton* cmdDrucken() const { return m_print; }
    QPushButton* cmdErlaeuterungen() const { return m_explain; }
    QPushButton* cmdClose() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWidgets();
    void rowChanged(int row);
    void explain();
    void print();

    core::App& m_app;
    std::function<void(const QString&)> m_showFormModal;
    std::shared_ptr<PrintEnvironment> m_printEnvironment;
    std::unique_ptr<platform::db::Database> m_reader;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QLabel* m_legend[3] = {};
    QPlainTextEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_explain = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace errors::ui
