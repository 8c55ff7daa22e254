#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace core {
class App;
}

namespace shell::ui {

// The Info window ("Info"): the program's line, version and date, the
// school year and the dates of the key tables and the school directory,
// beside a picture; "&OK" closes it. A fixed dialog without minimise and
// maximise buttons, owned by the main window (no taskbar entry of its own).
class frmInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmInfo(core::App& app, QWidget* parent = nullptr);

    QLabel* Label1(int index) const { return m_labels.at(static_cast<size_t>(index)); }
    QPushButton* roCommand1() const { return m_ok; }

private:
    std::array<QLabel*, 7> m_labels{};
    QPushButton* m_ok = nullptr;
};

}  // namespace shell::ui
