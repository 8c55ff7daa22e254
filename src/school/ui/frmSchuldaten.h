#pragma once

#include "school/SchoolDataForm.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QVBoxLayout;

namespace core {
class App;
class EvaluationProgramCheck;
}

namespace platform::grid::qt {
class DataGrid;
}

namespace school::ui {

// The school data window "Schuldaten": the school's master record from the
// school directory (read-only), the survey's questions about the school,
// the grid of attached school forms and approved support foci with its
// toolbar, and the buttons that read the directory again and print. The
// rules are SchoolDataForm's and AttachedSchoolForms'; the window wires its
// widgets to them and mirrors what they show.
class frmSchuldaten : public QWidget {
    Q_OBJECT
public:
    // menus: the main window's menus; without them the menus stay as they
    // are. evaluation: the main window's check; without it the window asks
    // the evaluation program's lock itself.
    frmSchuldaten(core::App& app, core::EvaluationProgramCheck* evaluation, std::unique_ptr<SchoolDataMenus> menus,
                  QWidget* parent = nullptr);
    ~frmSchuldaten() override;

    // The window becomes the active window (the main window's MDI area and
    // a window of its own call it; tests call it directly).
    void Form_Activate();

    SchoolDataForm& rules() { return m_form; }
    platform::grid::qt::DataGrid* Grid1() const { return m_grid; }
    QComboBox* Combo(SchoolDataCombo combo) const { return m_combos.at(static_cast<size_t>(combo)); }
    QCheckBox* Check(SchoolDataCheck check) const { return m_checks.at(static_cast<size_t>(check)); }
    QLineEdit* Text1() const { return m_number; }
    QAction* ToolbarButton(const QString& key) const;
    QPushButton* roCommand1() const { return m_read; }
    QPushButton* roCommand2() const { return m_print; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    QGroupBox* buildAddress();
    void buildNote();
    QVBoxLayout* buildQuestions();
    void buildAttachedForms();
    void buildButtons();
    void layOut(QGroupBox* addressBox, QVBoxLayout* questions);
    QLineEdit* display(const QString& column, int width = 0);
    QComboBox* combo(SchoolDataCombo id, const QString& name);
    QCheckBox* check(SchoolDataCheck id, const QString& caption);
    QGroupBox* frame(int number, const QString& caption, const QList<QWidget*>& widgets);
    void refresh();
    void bindGrid();
    void setupGridHooks();
    void insertRow();
    void cancelInsert();
    void deleteRow();
    void updateDeleteButton();
    void showPendingDescriptions();

    core::App& m_app;
    std::unique_ptr<core::EvaluationProgramCheck> m_ownEvaluation;
    core::EvaluationProgramCheck& m_evaluation;
    std::unique_ptr<SchoolDataMenus> m_menus;
    SchoolDataForm m_form;
    QLineEdit* m_number = nullptr;
    QList<QLineEdit*> m_boxes;  // display boxes, named by their column
    QLineEdit* m_formName = nullptr;
    QLineEdit* m_focusCode = nullptr;
    std::array<QComboBox*, 7> m_combos{};
    std::array<QLabel*, 7> m_prompts{};
    std::array<QCheckBox*, 6> m_checks{};
    QGroupBox* m_frames[6] = {};  // Frame1, Frame2, Frame4, Frame5 at their numbers
    QLabel* m_reformLabel = nullptr;
    QLabel* m_focusLabel = nullptr;
    QLabel* m_careLabel = nullptr;
    QGroupBox* m_note = nullptr;
    QLabel* m_noteText = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_insert = nullptr;
    QAction* m_cancel = nullptr;
    QAction* m_delete = nullptr;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_print = nullptr;
    bool m_adding = false;
    QString m_typedSgl;
    // The descriptions of the codes typed into the new row, by column.
    QHash<int, QString> m_pendingDescriptions;
    bool m_closed = false;
    bool m_activationHooked = false;
};

}  // namespace school::ui
