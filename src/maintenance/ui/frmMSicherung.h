#pragma once

#include "maintenance/Restore.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace core {
class App;
}

namespace maintenance::ui {

// "Sicherung einlesen": the school ticks what to read back from the chosen
// backup, everything or form by form. OK restores it; with nothing ticked a
// message and the window stays open.
class frmMSicherung : public QDialog {
    Q_OBJECT
public:
    frmMSicherung(core::App& app, RestoreServices services, QString backupPath, QWidget* parent = nullptr);

    QCheckBox* Check1(int index) const { return m_boxes.at(index); }
    QPushButton* roCommand1(int index) const { return index == 0 ? m_ok : m_cancel; }
    QLabel* Label1() const { return m_label; }

    // "&OK": the restore of the ticked boxes.
    void RestoreChoice();
    // "&Abbrechen": closes the window; nothing was restored.
    void CancelRestore();

private:
    void build();
    void boxClicked(int index);

    core::App& m_app;
    RestoreServices m_services;
    QString m_backupPath;
    std::array<QCheckBox*, kRestoreBoxes> m_boxes{};
    QLabel* m_label = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace maintenance::ui
