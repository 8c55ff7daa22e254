#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class App;
}

// The control-sum dialog of the migration history (frmZuwanderung_Summe):
// the sums of the class data and of the class rows, the control number the
// school types and its confirmation. Only OK closes it.
namespace surveys::small::migration::ui {

class frmZuwanderung_Summe : public QDialog {
    Q_OBJECT
public:
    explicit frmZuwanderung_Summe(core::App& app, QWidget* parent = nullptr);

    QLineEdit* numberBox() const { return m_number; }
    QCheckBox* confirmation() const { return m_check; }
    QPushButton* okButton() const { return m_ok; }
    QLabel* sumLabel(int index) const;  // Label_SU(0) persons, (1) pupils, (2) foreigners
    // The colour OK gave the control-sum button; 0 before OK.
    quint32 resultColour() const { return m_colour; }

    // OK: stores number and tick, works out the button's colour, closes. A
    // store that fails is said once and leaves the colour 0: the button
    // does not show a control sum that is not stored.
    void accept() override;

protected:
    void reject() override {}  // no close box, no Esc: only OK closes
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::App& m_app;
    QLabel* m_sums[3] = {};
    QLineEdit* m_number = nullptr;
    QCheckBox* m_check = nullptr;
    QPushButton* m_ok = nullptr;
    quint32 m_colour = 0;
    bool m_readable = true;
};

}  // namespace surveys::small::migration::ui
