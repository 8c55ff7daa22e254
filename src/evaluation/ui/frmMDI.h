#pragma once

#include "evaluation/Evaluation.h"
#include "evaluation/ui/Druck.h"
#include "evaluation/ui/frmGesamtDaten.h"
#include "evaluation/ui/frmSchuldaten.h"
#include "platform/ui/MenuModel.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace platform::grid {
class GridReadout;
}

namespace platform::ui {
class MenuBarBinding;
class QtMessageService;
}  // namespace platform::ui

namespace evaluation::ui {


// The evaluation program's main window "frmMDI": the MDI frame of the
// record-count overview and the report windows, its menus on the platform's
// menu model. Every close of it ends the program at once.
class frmMDI : public QMainWindow, public EvaluationWindowPort {
    Q_OBJECT
public:
    // Makes a child window by its form name; null for a window this program
    // does not have yet (its menu item then does nothing). Without one the
    // list reports of the teachers' hours are made.
    using WindowFactory = std::function<QWidget*(const QString& formName)>;

    explicit frmMDI(Evaluation& ev, WindowFactory windows = {});
    ~frmMDI() override;

    // The load: caption, menus, the overview; shown maximised.
    void Load();
    void AttachMessageService(platform::ui::QtMessageService& ui);

    platform::ui::MenuModel& menu() { return m_menu; }
    QAction* action(const QString& item) const;
    void RunMenuCommand(const QString& item);
    frmGesamtDaten* overview() const { return m_overview; }

    // The result grid "grdAuswertung" of the active child window; null when
    // the active window has none.
    platform::grid::GridReadout* ActiveReportGrid() const;
    // The report's "Drucken": the grid of the active report in the print
    // preview, which is made when it is not open.
    void mnuDatei2_1_click();
    // The report's "Export": the grid of the active report into a text file.
    void ExportActiveGrid();
    Druck* printPreview() const { return m_druck; }
    frmSchuldaten* schoolData() const { return m_schoolData; }
    QMdiArea* mdiArea() const { return m_mdi; }

    // EvaluationWindowPort.
    void SetTopMenusVisible(bool visible) override;
    bool IsOverviewLoaded() const override;
    void ShowOverview() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showChild(const QString& formName);
    void showSchoolData();

    Evaluation& m_ev;
    WindowFactory m_windows;
    platform::ui::MenuModel m_menu;
    platform::ui::MenuBarBinding* m_binding = nullptr;
    platform::ui::QtMessageService* m_ui = nullptr;
    QMdiArea* m_mdi = nullptr;
    QPointer<frmGesamtDaten> m_overview;
    QPointer<Druck> m_druck;
    QPointer<frmSchuldaten> m_schoolData;
};

}  // namespace evaluation::ui
