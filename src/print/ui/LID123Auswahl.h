#pragma once

#include "print/ui/SelectionDialog.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

namespace print::ui {

// "Auswahl LID123": the order and the extent of the teacher printout. For
// a blank form the order does not apply: its frame is disabled and no
// order chosen. "OK" hands the choice to the print request, shows the
// print preview through the callback and closes; "Abbrechen" closes and
// leaves the request as it was.
class LID123Auswahl : public SelectionDialog {
    Q_OBJECT
public:
    LID123Auswahl(core::App& app, std::function<void()> showPrintPreview, QWidget* parent = nullptr);

    QGroupBox* frasortieren() const { return m_sortFrame; }
    QRadioButton* Optsort(int index) const { return index == 0 ? m_byCode : index == 1 ? m_byName : nullptr; }
    QGroupBox* fraDaten() const { return m_dataFrame; }
    QRadioButton* optdaten(int index) const { return index == 0 ? m_all : index == 1 ? m_basic : nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyBlankForm();
    void confirm() override;

    QGroupBox* m_sortFrame = nullptr;
    QButtonGroup* m_sortGroup = nullptr;
    QRadioButton* m_byName = nullptr;
    QRadioButton* m_byCode = nullptr;
    QGroupBox* m_dataFrame = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_basic = nullptr;
};

}  // namespace print::ui
