#pragma once

#include <QWidget>

class QPushButton;

namespace core {
class App;
}

namespace shell::ui {

// A single large button that lets the user go on when the program waits for
// him, for instance after it opened a document. A click, or Enter, sets
// ContinueRequested. The window has no title bar and cannot be closed by the
// user; its caller unloads it.
class frmWeiter : public QWidget {
    Q_OBJECT
public:
    explicit frmWeiter(core::App& app, QWidget* owner = nullptr);

    QPushButton* button() const { return m_button; }

    // The waiting caller: clears ContinueRequested, shows the window owned by
    // owner at the bottom of the window order, lets window events run until
    // ContinueRequested is set and unloads the window.
    static void WaitForContinue(core::App& app, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isContinueKey(const QKeyEvent* event) const;

    core::App& m_app;
    QPushButton* m_button = nullptr;
    bool m_centred = false;
    bool m_unloading = false;
};

}  // namespace shell::ui
