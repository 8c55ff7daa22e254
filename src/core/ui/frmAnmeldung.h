#pragma once

#include "core/setup/Login.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class App;
}

namespace core::ui {

// The login window "Anmeldung Ferlunko": the school number and OK or
// "Abbrechen". It has no close box; Escape counts as "Abbrechen".
class frmAnmeldung : public QDialog {
    Q_OBJECT
public:
    explicit frmAnmeldung(core::App& app, QWidget* parent = nullptr);

    // Shows the window modally, as the start-up does; true when the login
    // succeeded.
    static bool ShowModal(core::App& app, QWidget* parent = nullptr);

    QLineEdit* Text2() const { return m_number; }
    QPushButton* roCommand1() const { return m_ok; }
    QPushButton* roCommand2() const { return m_cancel; }
    LoginResult lastResult() const { return m_result; }

public slots:
    void reject() override;

private:
    void okPressed();

    core::App& m_app;
    QLabel* m_label = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_unused = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    LoginResult m_result = LoginResult::Rejected;
};

}  // namespace core::ui
