#pragma once

#include "print/ui/SelectionDialog.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

namespace print::ui {

// "Auswahl KLD323": the order and the extent of the class-data printout.
// Whenever it becomes active it fits the order to the school form ("Lfd.nr./
// TKM" only for vocational colleges and chosen there, no teacher order for
// "WB" and "FW"); for a blank form the order frame is disabled. "OK" hands
// the choice to the print request, shows the print preview through the
// callback and closes; "Abbrechen" closes and changes nothing.
class KLD323Auswahl : public SelectionDialog {
    Q_OBJECT
public:
    KLD323Auswahl(core::App& app, std::function<void()> showPrintPreview, QWidget* parent = nullptr);

    QGroupBox* frasortieren() const { return m_sortFrame; }
    QRadioButton* Optsort(int index) const { return index >= 0 && index < 3 ? m_sort[index] : nullptr; }
    QGroupBox* fradaten() const { return m_dataFrame; }
    QRadioButton* Optdaten(int index) const { return index >= 0 && index < 2 ? m_data[index] : nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void activate();
    void confirm() override;

    QGroupBox* m_sortFrame = nullptr;
    QRadioButton* m_sort[3] = {};
    QGroupBox* m_dataFrame = nullptr;
    QRadioButton* m_data[2] = {};
};

}  // namespace print::ui
