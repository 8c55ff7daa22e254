#pragma once

#include "surveys/abitur/ReconciliationDialogs.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace core {
class App;
}
namespace platform::grid::qt {
class DataGrid;
}
namespace surveys::common::ui {
class SurveyToolbar;
}

// The dialogs "ABI <-> SCD012": the reconciliation of the candidates with
// the leavers survey, refilled at every opening, on a read-only Grid1 under
// a band of headings. "Daten prüfen" runs the reconciliation checks and
// paints the rows that differ; a double click shows the whole form's
// examination findings in the error window.
namespace surveys::abitur::ui {

class ReconciliationWindow : public QDialog {
    Q_OBJECT
public:
    using ShowFormModal = std::function<void(const QString& form)>;

    platform::grid::qt::DataGrid* grid() const { return m_grid; }
    QLabel* recordStatus() const { return m_status; }
    QPushButton* checkButton() const { return m_check; }
    common::ui::SurveyToolbar* toolbar() const { return m_toolbar; }
    QLabel* heading(const QString& name) const { return m_headings.value(name); }

    // "Daten prüfen": the checks, the grid read again at its current row.
    void checkData();
    // A double click on a cell.
    void showFindings();

protected:
    ReconciliationWindow(core::App& app, ReconciliationDialog dialog, ShowFormModal showFormModal, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHeadings();
    void updateRecordStatus();

    core::App& m_app;
    ReconciliationDialog m_dialog;
    ReconciliationLayout m_layout;
    ShowFormModal m_showFormModal;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QWidget* m_band = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_check = nullptr;
    common::ui::SurveyToolbar* m_toolbar = nullptr;
    QHash<QString, QLabel*> m_headings;
};

class frmABI_SCD012_Abgleich_A : public ReconciliationWindow {
    Q_OBJECT
public:
    frmABI_SCD012_Abgleich_A(core::App& app, ShowFormModal showFormModal, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

class frmABI_SCD012_Abgleich_B : public ReconciliationWindow {
    Q_OBJECT
public:
    frmABI_SCD012_Abgleich_B(core::App& app, ShowFormModal showFormModal, QWidget* parent = nullptr);
};

}  // namespace surveys::abitur::ui
