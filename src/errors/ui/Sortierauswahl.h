#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QRadioButton;

namespace core {
class App;
}

namespace errors::ui {

// "SortierAuswahl": the sort order of a code-table printout. It does not
// block the main window; its options follow the list code and the school
// form when it loads, a click sets the sort flags, "OK" shows the print
// preview and closes, "Abbrechen" closes without a printout. Shown again
// while open, it comes to the front as it is.
class Sortierauswahl : public QWidget {
    Q_OBJECT
public:
    Sortierauswahl(core::App& app, std::function<void()> showPrintPreview, QWidget* parent = nullptr);

    QRadioButton* option(int n) const { return n >= 1 && n <= 4 ? m_options[n - 1] : nullptr; }
    QPushButton* roCommand1() const { return m_ok; }
    QPushButton* roCommand2() const { return m_cancel; }

private:
    core::App& m_app;
    std::function<void()> m_showPrintPreview;
    QRadioButton* m_options[4] = {};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace errors::ui
