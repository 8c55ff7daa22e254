#pragma once

#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/small/support_groups/SupportGroupForm.h"

#include <QHash>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The German-language support groups window in its three variants
// (frmFördergruppen, frmFördgrBK, frmFördgrFW): the school's Satz90 row in
// count boxes, without a grid. The rules behind it live in
// surveys/small/support_groups (SupportGroupForm).
namespace surveys::small::support_groups::ui {

class frmFoerdergruppen : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmFoerdergruppen(core::App& app, common::SurveyShell shell, SupportGroupVariant variant,
                      QWidget* parent = nullptr);
    ~frmFoerdergruppen() override;

    SupportGroupVariant variant() const { return m_variant; }
    QLineEdit* box(int index) const { return m_boxes.value(index); }
    QCheckBox* confirmBox() const { return m_check; }
    QLineEdit* confirmText() const { return m_text2; }
    QLabel* label2(int index) const { return m_label2.value(index); }
    QLabel* label3(int index) const { return m_label3.value(index); }
    QLabel* heading() const { return m_heading; }
    QPushButton* errorButton() const { return m_errorButton; }
    int helpContext() const { return TextsOf(m_variant).helpContext; }
    // The typed boxes' colour: none while they show the window's colour.
    std::optional<quint32> typedBoxColour() const { return m_colour; }

    // Stores the typed boxes and the confirmation ("Beleg prüfen").
    bool commitGrids() override;
    // Reads the school's row again into every box, the confirmation, the
    // sums and the colours (after a check run).
    void refreshWindow() override;
    // After an import of department data: the derived counts anew (not at
    // Waldorf schools), the row read again, the confirmation from the row,
    // the focus on the check box.
    void refreshAfterDepartmentImport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildWidgets();
    void load();
    void showRow(const SupportGroupRowValues& row, bool derivedOnly);
    void zeroFillEmptyBoxes(bool markTotalCheck);
    bool save();
    void showSums();
    void showColours(const SupportGroupRowValues& row);
    void confirmClicked();
    void showErrors();
    void enableEntryHelps();

    SupportGroupVariant m_variant;
    QHash<int, QLineEdit*> m_boxes;
    QHash<int, QLabel*> m_label2;
    QHash<int, QLabel*> m_label3;
    QLabel* m_heading = nullptr;
    QCheckBox* m_check = nullptr;
    QLineEdit* m_text2 = nullptr;
    QPushButton* m_errorButton = nullptr;
    std::optional<quint32> m_colour;
    bool m_rowFound = false;
    bool m_closing = false;
    // An edit already marked the total check by its key.
    bool m_markedByKey = false;
};

}  // namespace surveys::small::support_groups::ui
