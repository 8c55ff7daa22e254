#pragma once

#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/uvd/TeachingDisplay.h"
#include "surveys/uvd/TeachingValidation.h"
#include "surveys/uvd/TeachingVariants.h"

#include <memory>
#include <optional>

// The teaching-distribution window: the school's teaching lines (Satz71) in
// Grid1, in one of four variants (frmUVD223, frmUVD223BK, frmUVD223WB,
// frmUVD223FW). Opened over the teacher window it shows only the units of
// that window's teacher. The rules behind it live in surveys/uvd.
namespace surveys::uvd::ui {

class frmUVD223 : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmUVD223(core::App& app, common::SurveyShell shell, TeachingVariant variant, QWidget* parent = nullptr);
    ~frmUVD223() override;

    TeachingVariant variant() const { return m_variant; }
    bool teacherMode() const { return m_teacherCode.has_value(); }
    // The unit number handed out last; none while it could not be read.
    std::optional<int> lastLessonNumber() const { return m_lastLessonNumber; }
    const TeachingEntryState& entryState() const { return m_entry; }
    // A new line was started ("Einfügen" or the grid's own new row) and not
    // cancelled with "Abbrechen" since.
    bool insertPending() const { return m_insertPending; }

    // --- core::FormWindow ---
    core::TeachingGrid* teachingGrid() override;

    // The teacher's hour sum in the footer (teacher mode only).
    void ShowTeacherHoursSum();

protected:
    bool windowCommand(const QString& key) override;
    platform::Status reopenMainList() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class GridAdapter;
    void load();
    void setUpGrid1();
    // The named steps of setUpGrid1.
    void wireGrid1Entry();
    void wireGrid1Storing();
    void wireGrid1CurrentCell();
    void wireGrid1Drawing();
    void wireGrid1Clicks();
    void wireGrid1FiltersTipsAndKeys();
    void applyKindLocks(const QString& kind);
    TeachingCellRow cellRow(int row) const;
    QString rowKind(int row) const;
    void onCellEdited(const QString& column, const QString& text);
    void deleteMarkedLines();
    bool hasFindings(int row) const;
    TeachingErrorState errorState(int row) const;
    // The highlight of the current line by its findings; neutral while two or
    // more lines are selected.
    void highlightByErrorState();
    // The grid gained or lost the focus.
    void onFocusChanged(QWidget* from, QWidget* to);
    void copyCurrentLine();
    void openErrorWindow(int row);

    TeachingVariant m_variant;
    std::optional<QString> m_teacherCode;
    // None after a failed read: a number from 0 would hand out the stored
    // units' numbers again.
    std::optional<int> m_lastLessonNumber;
    // The unit number handed out last, read again when it is not known.
    platform::Status knowLastLessonNumber();
    // Takes the school's highest unit number, or forgets it after a failed
    // read.
    void takeLastLessonNumber();
    TeachingEntryState m_entry;
    // The unit and kind a new row is stored with, fixed the first time it
    // is stored (a failed store keeps them for the next try).
    QString m_newRowUnit;
    QString m_newRowKind;
    int m_rowAfterDelete = 1;
    int m_drawnCurrentRow = 0;  // the line last drawn as the current one
    bool m_closed = false;
    bool m_insertPending = false;
    QMetaObject::Connection m_focusFollower;
    std::unique_ptr<GridAdapter> m_adapter;
};

}  // namespace surveys::uvd::ui
