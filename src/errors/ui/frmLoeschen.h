#pragma once

#include "errors/DeleteDialog.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

namespace core {
class App;
}

namespace errors::ui {

// "Daten löschen": the school ticks the data to delete, form by form or all
// at once, and whether its check results are reset. OK closes the dialog and
// hands the choice to the deletion, which asks once more before it deletes.
class frmLoeschen : public QDialog {
    Q_OBJECT
public:
    explicit frmLoeschen(core::App& app, QWidget* parent = nullptr);

    QCheckBox* Check1(int index) const { return m_boxes.at(index); }
    QPushButton* roCommand1(int index) const { return index == 0 ? m_ok : m_cancel; }

    // "&OK": the choice of the ticked boxes, then the deletion; without a
    // ticked box a message and the dialog stays open.
    void ApplyDeleteChoice();

private:
    void build();
    void boxClicked(int index);

    core::App& m_app;
    std::array<QCheckBox*, kDeleteBoxes> m_boxes{};
    DeleteBoxes m_state{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace errors::ui
