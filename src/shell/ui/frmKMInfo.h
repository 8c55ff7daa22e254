#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace core {
class App;
}

namespace shell::ui {

// The notice after a total check that found errors and sees no comment row
// ("Information"): the three classes of findings in their colours, what to
// do about them, and two buttons, "Zum Prüfbericht" (the check report of
// every error list) and "OK". Without a close box: it closes through its
// buttons, and Escape presses "OK".
class frmKMInfo : public QDialog {
    Q_OBJECT
public:
    // showReport opens the check report; the window closes afterwards.
    frmKMInfo(core::App& app, std::function<void()> showReport, QWidget* parent = nullptr);

    QLabel* lbllHarterFehler() const { return m_hard; }
    QLabel* lblMussfehler() const { return m_must; }
    QLabel* lblHinweise() const { return m_hints; }
    QLabel* lblInfotext() const { return m_text; }
    QPushButton* Pruefbericht() const { return m_report; }
    QPushButton* cmdOK() const { return m_ok; }

    // The notice's text, its lines joined by line breaks.
    static QString InfoText();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_hard = nullptr;
    QLabel* m_must = nullptr;
    QLabel* m_hints = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_report = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace shell::ui
