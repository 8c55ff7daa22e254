#pragma once

#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/lid/TeacherHours.h"

#include <QSet>

class QFrame;
class QLabel;
class QPushButton;

// The teacher-data window: the teachers of the school (Grid1) and, below,
// the detail rows of the teacher under the cursor: teaching qualifications
// (Grid2), subject areas (Grid3), training subjects (Grid4), non-teaching
// activities (Grid5), extra hours (Grid6), reduced hours (Grid7) and, at
// Waldorf schools, teaching by educational stage (Grid8), each under its
// own small toolbar. The rules behind it live in surveys/lid.
namespace surveys::lid::ui {

class frmLID123 : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmLID123(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmLID123() override;

    // The toolbar over a detail grid (table 62 to 68).
    common::ui::SurveyToolbar* childToolbar(int table) const;
    QLabel* teacherLabel() const { return m_lblLehrer; }
    QLabel* band(int n) const;  // roLabel1, 2, 4, 5
    QPushButton* previewButton() const { return m_preview; }
    bool newTeacherRowPending() const { return m_newTeacherRowPending; }
    const QStringList& teacherFilterTexts() const { return m_teacherFilterTexts; }
    int helpContext() const { return 123000000; }

    // What every activation does: the counted hours of the main and
    // team-teaching lines become their weekly hours again.
    void activate();
    // A key the window sees before its controls (Ctrl, Esc).
    void windowKey(int key, bool released);

protected:
    bool windowCommand(const QString& key) override;
    platform::Status reopenMainList() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void windowActivated() override { activate(); }
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void setUpTeacherGrid();
    // The named steps of setUpTeacherGrid.
    void sizeTeacherBands(const common::ColumnTable& table, int bandTwips);
    void wireTeacherCells();
    void wireTeacherEntry();
    void wireTeacherStoring();
    void wireTeacherClicksAndTips();
    void wireTeacherSortAndFilter();
    void setUpChildGrids();
    void setUpChildGrid(int table);
    void onTeacherRowChanged(int row);
    void bindChildGrids();
    void refreshTeacherDueHours();
    void afterChildHoursChanged(int table);
    void copyTeacher();
    void deleteTeacher();
    void setChildInsertEnabled(int exceptTable, bool enabled);
    void updateChildDeleteKeys();
    QVariant currentTeacherValue(const QString& column) const;
    void onTeacherCellClicked(int row, int column);
    // The grid's error reports: its failed writes and the invalid date.
    void connectGridReports(platform::grid::qt::DataGrid* g);
    void childFocusChanged(platform::grid::qt::DataGrid* g, bool gained);

    QLabel* m_band1;
    QLabel* m_band2;
    QLabel* m_band4;
    QLabel* m_band5;
    QFrame* m_frame1;
    QLabel* m_lblLehrer;
    QPushButton* m_preview;
    common::ui::SurveyToolbar* m_childBars[7] = {};
    bool m_newTeacherRowPending = false;
    bool m_ctrlKeyHeld = false;
    bool m_closed = false;
    bool m_closeDeferred = false;  // a close waits for the teacher check run
    static constexpr int kDeferredCloseMs = 100;
    QStringList m_teacherFilterTexts;
    TeacherHourSums m_sums;
    // Columns of the pending teacher row typed into, for the steps after it is stored.
    QSet<QString> m_editedColumns;
};

}  // namespace surveys::lid::ui
