#pragma once

#include "school/SchoolDataRules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace core {
class App;
class EvaluationProgramCheck;
}

namespace school {

// The main window's menus as the school data window touches them, by item
// name ("mnuHilfeSchulverzeichnis", "mnoErhebung", ...); the main window's
// menu model implements it.
class SchoolDataMenus {
public:
    virtual ~SchoolDataMenus() = default;
    virtual void SetMenuVisible(const QString& item, bool visible) = 0;
    virtual void SetMenuEnabled(const QString& item, bool enabled) = 0;
};

// What the window shows of a combo.
struct SchoolDataComboView {
    QStringList items;
    int position = -1;       // -1: no selection
    QString text;            // the shown text (the main-focus combo)
    bool visible = true;
    bool enabled = true;
    bool locked = false;
    bool promptVisible = false;  // "Bitte wählen Sie hier aus!"
};

// What the window shows: its widgets mirror this after every event.
struct SchoolDataView {
    SchoolDataLayout layout;
    std::array<bool, 6> ticked{};   // the check boxes, by SchoolDataCheck
    bool talentVisible = false;
    bool busVisible = false;
    bool reformVisible = false;
    bool careLabelsVisible = false;      // "Offene Ganztagsschule", "Betreuung ..." and Combo1
    bool focusCodeVisible = true;        // the B01FSP box beside Combo3
    std::array<SchoolDataComboView, 7> combos;  // by SchoolDataCombo (index 0 unused)
    QString noteCaption;
    QString note;
    QString schoolFormName;
    bool numberReadOnly = false;
    bool detailBoxesEnabled = true;  // Text1(1) to Text1(26)
    int helpTopic = 0;
    int topTwips = 0;
};

// The school data window "Schuldaten" without its widgets: the school's
// master record, what the window shows of it, and what each event of the
// window does. The window (school/ui/frmSchuldaten) mirrors view() and
// record() and passes its events here.
class SchoolDataForm {
public:
    SchoolDataForm(core::App& app, core::EvaluationProgramCheck& evaluation, SchoolDataMenus* menus);

    // Once per opening: the layout, the address columns of Satz01 refreshed
    // from the school directory, the BUS and talent-school boxes.
    void Load();
    // The layout rules (public: the load and the re-read use them).
    void aktiviereGridsUndInputs();
    // Every time the window becomes active: its 22 steps, a failing step
    // passed over.
    void Activate();
    // The window itself gets the focus.
    void FormFocused() { m_changed = false; }

    // The user changed a combo's selection (also when it loses the focus):
    // the code goes into its column. A click also saves the record.
    void ComboChanged(SchoolDataCombo combo, int position);
    void ComboClicked(SchoolDataCombo combo, int position);
    // A check box was clicked.
    void CheckBoxClicked(SchoolDataCheck check, bool ticked);
    // The grid's toolbar inserted or deleted a row.
    void AttachedFormsChanged() { m_changed = true; }

    // The school-number box lost the focus (index 0; other indexes do
    // nothing), or Enter was pressed in it.
    void Text1_LostFocus(int index);
    // The save step; false when the number in the box was refused.
    bool SaveStep();
    // The window is about to unload.
    void Close();

    // Reads the school data from the directory again (see LeseSchuldaten).
    void LeseSchuldaten();
    // "Daten aus Schuldatei lesen" and "Erstellen PDF-Datei/Drucken
    // Schuldaten": refused while the evaluation program runs.
    void ReadButtonPressed();
    void PrintButtonPressed();

    const SchoolDataView& view() const { return m_view; }
    SchoolRecord& record() { return m_record; }
    const SchoolRecord& record() const { return m_record; }
    // The school-form key the window shows (B01SFKZ).
    QString formKey() const { return m_record.text(QStringLiteral("B01SFKZ")); }
    bool changed() const { return m_changed; }

    // The window's parts: the grid bound and laid out again, the focus put
    // into the school-number box, the record printed (DruckeSchuldaten).
    std::function<void()> bindGrid;
    std::function<void()> focusNumberBox;
    std::function<void()> printSchoolData;

private:
    void refreshAddressFromDirectory();
    void refreshChecksFromRecord();
    void positionCombos();
    void setPrompts();
    void enableTopMenus(bool enabled);
    void writeCombo(SchoolDataCombo combo, int position);
    void writeMainFocus(const QString& description);
    void fillCombos();
    void reregisterApprovedFoci();
    void showMainFocus();
    void showSchoolFormName();
    void createMissingRow();

    core::App& m_app;
    core::EvaluationProgramCheck& m_evaluation;
    SchoolDataMenus* m_menus;
    SchoolRecord m_record;
    SchoolDataView m_view;
    bool m_changed = false;
    // True once the approved foci were renewed here: only then does closing
    // take the renewal mark away, so a failed renewal is tried again.
    bool m_fociRenewed = false;
    // The check boxes the user clicked since the record was shown.
    std::array<bool, 6> m_touched{};
};

}  // namespace school
