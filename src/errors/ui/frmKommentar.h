#pragma once

#include <QDialog>

#include <QString>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

namespace core {
class App;
}
namespace platform::grid::qt {
class DataGrid;
}

namespace errors::ui {

// "Kommentare zu  PL-Fehlern": the school's comments on its findings, one
// per row with a running number, and its contact person. New comments are
// tagged with the survey form the window was opened from. Empty comments do
// not survive the window.
class frmKommentar : public QDialog {
    Q_OBJECT
public:
    explicit frmKommentar(core::App& app, QWidget* parent = nullptr);
    ~frmKommentar() override;

    platform::grid::qt::DataGrid* Grid1() const { return m_grid; }
    QPlainTextEdit* Text1() const { return m_text; }
    QLineEdit* Text2(int index) const { return m_contact.at(index); }
    QLabel* lblStatus() const { return m_status; }
    QLabel* lblAnzahlZeichen() const { return m_count; }
    int helpContext() const { return m_helpContext; }

    // A toolbar button by its key ("Exit", "ErsterSatz", "Zurück", "Weiter",
    // "LetzterSatz", "Einfügen", "Löschen").
    void ButtonClick(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void build();
    void load();
    void rowChanged(int row);
    void textChanged();
    void addComment();
    void deleteComment();
    // Stores the contact person when it differs from what is stored; a
    // failure is shown and false.
    bool saveContactPerson();
    // Leaving the window: the contact person stored and the empty comments
    // dropped. A contact person that cannot be stored keeps the window with
    // what was typed, unless the user chooses to leave without it (only
    // when mayStay); false while the window stays.
    bool finish(bool mayStay);

    core::App& m_app;
    int m_helpContext = 108;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QToolBar* m_toolbar = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_count = nullptr;
    std::array<QLineEdit*, 3> m_contact{};
    bool m_showingRow = false;  // Text1 is being filled from the current row
    bool m_storing = false;     // the grid rereads the row the box just stored
    bool m_finished = false;
    bool m_savingContact = false;  // a box that loses its focus to the message waits
    // The contact person as stored (read, or last written).
    std::array<QString, 3> m_storedContact{};
};

}  // namespace errors::ui
