#pragma once

#include "surveys/common/ui/SurveyWindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The deferred entrants window of primary schools: the school's Satz43 row
// in four boxes (deferred children and girls, all and foreign). The rules
// behind it live in surveys/scd011 (DeferralRow).
namespace surveys::scd011::ui {

class frmSCD011_3 : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmSCD011_3(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmSCD011_3() override;

    QLineEdit* box(int index) const { return m_boxes.at(index); }
    QPushButton* errorButton() const { return m_errorButton; }
    int helpContext() const { return 11000030; }
    // The boxes' back colour, a Windows colour number.
    quint32 boxColour() const { return m_boxColour; }

    // Stores the boxes into the school's row ("Beleg prüfen", unload).
    bool commitGrids() override;
    // Repaints the boxes from the school's findings.
    void refreshColours();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void activate();
    void showErrors();

    std::array<QLineEdit*, 4> m_boxes{};
    QPushButton* m_errorButton;
    quint32 m_boxColour = 0;
    bool m_dirty = false;
    bool m_bound = false;
};

}  // namespace surveys::scd011::ui
