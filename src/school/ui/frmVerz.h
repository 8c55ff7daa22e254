#pragma once

#include "school/FoldersDialog.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class App;
}

namespace school::ui {

// The folders dialog "Verzeichnis": the folders of the three databases, a
// "..." button beside each (single PC only), OK and "Abbrechen".
class frmVerz : public QDialog {
    Q_OBJECT
public:
    explicit frmVerz(core::App& app, QWidget* parent = nullptr);
    ~frmVerz() override;

    // Loads and shows the dialog modally, as the start-up and the menu do.
    static void ShowModal(core::App& app, QWidget* parent = nullptr);

    QLabel* Label1() const { return m_message; }
    QLineEdit* txtPfad(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    QPushButton* cmd2(int index) const { return m_browse.at(static_cast<size_t>(index)); }
    QPushButton* roCommand1(int index) const { return index == 0 ? m_ok : m_cancel; }

public slots:
    void reject() override;

private:
    void refresh();
    void takeTypedFolders();
    void okPressed();
    void browse(int index);

    FoldersDialog m_rules;
    QLabel* m_message = nullptr;
    std::array<QLineEdit*, 3> m_boxes{};
    std::array<QPushButton*, 3> m_browse{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace school::ui
