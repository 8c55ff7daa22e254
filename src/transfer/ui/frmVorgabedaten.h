#pragma once

#include "transfer/DefaultDataImport.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace core {
class App;
}

namespace transfer::ui {

// "Vorgabedaten importieren": the kinds of the office's default data to
// import (all, addresses, teachers, leavers), with the note that existing
// data are overwritten. OK runs the import (transfer/DefaultDataImport.h)
// and closes unless nothing was chosen or the minute-model question was
// answered No; "&Abbrechen" closes.
class frmVorgabedaten : public QDialog {
    Q_OBJECT
public:
    frmVorgabedaten(core::App& app, DefaultDataImportServices services, QWidget* parent = nullptr);

    QCheckBox* Check1(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    QLabel* Label1() const { return m_note; }
    QPushButton* roCommand1(int index) const { return index == 0 ? m_ok : m_cancel; }

    DefaultDataBoxes ticked() const;

    // "&Abbrechen", Escape and the close box alike.
    void reject() override;

private:
    void boxClicked();
    void okClicked();

    core::App& m_app;
    DefaultDataImportServices m_services;
    bool m_overviewClosed = false;
    std::array<QCheckBox*, 4> m_boxes{};
    QLabel* m_note = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace transfer::ui
