#pragma once

#include "evaluation/TeacherReports.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace platform::grid::qt {
class DataGrid;
}
namespace surveys::common::ui {
class SurveyToolbar;
}

namespace evaluation {
struct Evaluation;
}

namespace evaluation::ui {

class frmMDI;

// One window frame for the list reports of the teachers' hours: a light
// yellow child of the main window with the toolbar keys "Schließen",
// "Export" and "Drucken" and the result grid "grdAuswertung", filled once
// while the window loads. While it is open the main window's menus are
// hidden; its close shows them again.
class ReportWindow : public QWidget {
    Q_OBJECT
public:
    // The load: the report's status text, the hourglass, the menus hidden,
    // the grid built from the report's rows, then "Bereit".
    ReportWindow(Evaluation& ev, const TeacherReport& report, frmMDI* mainWindow, QWidget* parent = nullptr);
    ~ReportWindow() override;

    const TeacherReport& report() const { return m_report; }
    const ReportResult& result() const { return m_result; }
    platform::grid::qt::DataGrid* grid() const { return m_grid; }
    surveys::common::ui::SurveyToolbar* toolbar() const { return m_toolbar; }
    // The labels and boxes beside the grid (the hours in total only).
    int boxCount() const { return static_cast<int>(m_boxes.size()); }
    QLabel* boxLabel(int index) const { return m_labels.value(index); }
    QLineEdit* box(int index) const { return m_boxes.value(index); }

    // What a toolbar button does, given its key.
    void pressKey(const QString& key);

private:
    void load();
    void showResult();

    Evaluation& m_ev;
    const TeacherReport& m_report;
    frmMDI* m_main;
    ReportResult m_result;
    surveys::common::ui::SurveyToolbar* m_toolbar = nullptr;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QList<QLabel*> m_labels;
    QList<QLineEdit*> m_boxes;
};

// The report window of a form name, loaded (the list reports and the
// teacher record sheet "frmLstamm2"); null for any other name.
QWidget* MakeReportWindow(Evaluation& ev, frmMDI* mainWindow, const QString& formName);

}  // namespace evaluation::ui
