#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QPushButton;

namespace core {
class App;
}

namespace print::ui {

// What the printout selection dialogs share: a window of its own that is
// deleted when closed, placed and sized in twips, in the selection
// dialogs' look, with "OK" (the default button) and "Abbrechen". "OK" runs
// the dialog's confirm(); "Abbrechen" shows the wait cursor and closes.
class SelectionDialog : public QWidget {
    Q_OBJECT
public:
    QPushButton* cmdOK() const { return m_ok; }
    QPushButton* cmdAbbrechen() const { return m_cancel; }

protected:
    // Where the dialog stands, in twips: left, top, width, height.
    struct TwipsPlace {
        int left;
        int top;
        int width;
        int height;
    };
    // `withoutControlBox`: the dialog ends through its buttons only.
    SelectionDialog(core::App& app, std::function<void()> showPrintPreview, const QString& name,
                    const QString& title, TwipsPlace place, bool withoutControlBox, QWidget* parent);

    // The two buttons in a row at `top`, "OK" at `okLeft`, "Abbrechen" at
    // `cancelLeft` (twips).
    void addButtons(int okLeft, int cancelLeft, int top);
    // "OK": the choice handed on, the print preview shown, the dialog closed.
    virtual void confirm() = 0;

    // Enter presses the button that has the focus, else "OK", as in a
    // dialog of the system.
    void keyPressEvent(QKeyEvent* event) override;

    core::App& m_app;
    std::function<void()> m_showPrintPreview;

private:
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace print::ui
