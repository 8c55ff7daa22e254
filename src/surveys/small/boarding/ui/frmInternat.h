#pragma once

#include "surveys/common/ui/SurveyWindow.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The boarding-places window frmInternat: the kind of boarding house in a
// list and the six numbers of places of the school's Satz97 row, without a
// grid. The rules behind it live in surveys/small/boarding (BoardingForm).
namespace surveys::small::boarding::ui {

class frmInternat : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmInternat(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmInternat() override;

    QComboBox* kindList() const { return m_combo; }
    QLineEdit* kindBox() const { return m_text2; }
    QLineEdit* box(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    QPushButton* errorButton() const { return m_errorButton; }
    int helpTopic() const { return m_helpTopic; }
    // The back colour of the list and the boxes, a Windows colour number.
    quint32 boxColour() const { return m_colour; }

    // Stores the kind and the six boxes into the row ("Beleg prüfen",
    // closing).
    bool commitGrids() override;
    // Paints the list and the boxes by the stored findings (the check
    // commands' repaint); what the boxes show stays, so "Satz prüfen"
    // checks what was typed.
    void refreshWindow() override;
    // The window became the active child window.
    void activate();
    // A kind chosen from the list (also the one shown).
    void chooseKind(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Placed in the main window's workspace, the window is activated as its
    // child window is.
    bool event(QEvent* event) override;

private:
    void buildWidgets();
    void load();
    // Shows the stored row, as each activation does.
    void readRow();
    void applyBoardingKind(int kind);
    void paintColours();
    void showErrors();

    QComboBox* m_combo = nullptr;
    QLineEdit* m_text2 = nullptr;
    std::array<QLineEdit*, 6> m_boxes{};
    QPushButton* m_errorButton = nullptr;
    int m_helpTopic = 0;
    quint32 m_colour = 16777215u;
    bool m_dirty = false;
    bool m_closing = false;
    bool m_showing = false;
};

}  // namespace surveys::small::boarding::ui
