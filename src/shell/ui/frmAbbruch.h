#pragma once

#include <QWidget>

class QPushButton;

namespace core {
class App;
}

namespace shell::ui {

// The abort window of the total check: one big button inside the main
// window, without border or title bar. The check shows it for its duration
// and tests UserCancelled before each record; the button asks whether to
// abort and sets the flag.
class frmAbbruch : public QWidget {
    Q_OBJECT
public:
    explicit frmAbbruch(core::App& app, QWidget* parent = nullptr);

    QPushButton* button() const { return m_button; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void abortClicked();

    core::App& m_app;
    QPushButton* m_button = nullptr;
    bool m_centred = false;
};

}  // namespace shell::ui
