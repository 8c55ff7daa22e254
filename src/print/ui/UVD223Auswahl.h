#pragma once

#include "print/ui/SelectionDialog.h"

class QGroupBox;
class QRadioButton;

namespace print::ui {

// "Auswahl UVD223": the order of the teaching-distribution printout. Its
// second option names what the school form groups its rows by; the options
// a school form cannot use are disabled. "OK" sets the sort order (and the
// lines and copies of a blank form), shows the print preview through the
// given callback and closes; "Abbrechen" closes without a printout.
class UVD223Auswahl : public SelectionDialog {
    Q_OBJECT
public:
    UVD223Auswahl(core::App& app, std::function<void()> showPrintPreview, QWidget* parent = nullptr);

    QGroupBox* frasortieren1() const { return m_frame; }
    QRadioButton* optsort(int index) const { return index >= 0 && index < 5 ? m_options[index] : nullptr; }

private:
    void confirm() override;

    QGroupBox* m_frame = nullptr;
    QRadioButton* m_options[5] = {};
};

// The caption of the second option for a school form (blanks trimmed).
QString GradeOptionCaption(const QString& schoolForm);

}  // namespace print::ui
