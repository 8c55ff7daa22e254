/*
 * Runs the frame around the program's child windows: a menu choice reaches RunMenuCommand through
 * the menu binding and ends the program, opens a modal dialog or puts a window into the MDI area.
 * The overview and school data windows delete themselves on closing and their QPointer members
 * turn null with them, so null means "not open" and the next request builds a new one. The frame
 * enters itself as ev.MainWindow when constructed and withdraws when destroyed. Load follows
 * construction, as it needs the menu model and the MDI area. Printing and export take their grid
 * from the active child window.
 */
#include "evaluation/ui/frmMDI.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/ui/WindowHelpers.h"
#include "evaluation/MainWindowRules.h"
#include "evaluation/RecordCountOverview.h"
#include "evaluation/ReportOutput.h"
#include "platform/grid/GridReadout.h"
#include "evaluation/ui/frmGesamtDaten.h"
#include "evaluation/ui/ReportWindow.h"
#include "evaluation/ui/frmVerzEvaluation.h"
#include "platform/ui/Measures.h"
#include "platform/ui/qt/MenuBarBinding.h"
#include "platform/ui/qt/QtMessageService.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace evaluation::ui {

frmMDI::frmMDI(Evaluation& ev, WindowFactory windows)
    : m_ev(ev), m_windows(std::move(windows)), m_menu(EvaluationMenuTree())
{
    core::ui::MarkAsForm(this, QStringLiteral("frmMDI"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(platform::ui::colorFromWindows(0xC0FFFF));  // light yellow
    // A report is shown maximised; the window activated when it closes (the
    // overview behind it) keeps its own size and place, so the yellow area
    // around the overview stays in sight.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_mdi);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // The height is given in twips at 15 to the pixel: 375 / 15 = 25 pixels.
    statusBar()->setMinimumHeight(375 / 15);
    menuBar()->setNativeMenuBar(false);
    // Must exist before the listener below is set, because the listener calls sync() through
    // m_binding.
    m_binding = new platform::ui::MenuBarBinding(
        m_menu, menuBar(), [this](const QString& item) { RunMenuCommand(item); }, true);
    m_menu.setChangeListener([this] { m_binding->sync(); });
    ev.MainWindow = this;
}

frmMDI::~frmMDI()
{
    // The preview's ownBoxes callback holds this frame, so the preview goes while the frame is
    // still whole; deleting null does nothing. The menu listener also holds the frame and is
    // emptied next.
    delete m_druck.data();
    m_menu.setChangeListener({});
    // If another frame has entered itself since, its entry must stay.
    if (m_ev.MainWindow == this)
        m_ev.MainWindow = nullptr;
}

void frmMDI::AttachMessageService(platform::ui::QtMessageService& ui)
{
    ui.setStatusBar(statusBar());
    ui.setParentWindow(this);
    m_ui = &ui;
}

void frmMDI::Load()
{
    const MainWindowState state = LoadMainWindow(m_ev);
    {
        platform::ui::MenuModel::Batch batch(m_menu);
        m_menu.SetEnabled(QStringLiteral("mnuLehrer"), state.teacherMenuEnabled);
        m_menu.SetCaption(QStringLiteral("mnuLehrer1"), state.hoursMenuCaption);
    }
    setWindowTitle(state.caption);
    // Without a window manager a maximised window keeps its size: it takes
    // the screen's free area itself.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // The overview centres itself in the MDI area, so the frame gets its geometry first.
    ShowOverview();
    core::SetStatusText(m_ev.app.ui, {});
}

QAction* frmMDI::action(const QString& item) const
{
    return m_binding->action(item);
}

void frmMDI::RunMenuCommand(const QString& item)
{
    core::App& app = m_ev.app;
    // The fixed items are compared first and anything else is looked up as a report; a name found
    // in neither does nothing.
    if (item == u"mnuEnde") {
        app.endProcess(0);
    } else if (item == u"mnuSchuldaten") {
        if (SchoolDataAvailable(m_ev))
            showSchoolData();
    } else if (item == u"mnuBlatt") {
        showChild(QStringLiteral("frmLstamm2"));
    } else if (item == u"mnuOptionen1") {
        app.setup.DirectoryDialogFromMenu = 1;
        frmVerz::ShowModal(m_ev, this);
    } else if (const ReportItem* report = FindReportItem(item)) {
        showChild(ChooseReport(m_ev, *report));
    }
}

void frmMDI::showChild(const QString& formName)
{
    // A factory given to the constructor replaces MakeReportWindow altogether: its null is final.
    // Each call makes a new window, even for a form that is already open.
    QWidget* window = m_windows ? m_windows(formName) : MakeReportWindow(m_ev, this, formName);
    if (!window)
        return;  // not built yet
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
}

platform::grid::GridReadout* frmMDI::ActiveReportGrid() const
{
    // Qt reports no active child while a window outside the area, such as the print preview, has
    // the activation. The last entry of the activation history is then the child used most
    // recently.
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub && !m_mdi->subWindowList().isEmpty())
        sub = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder).last();
    if (!sub || !sub->widget())
        return nullptr;
    // The search goes by object name through all levels of the child. GridReadout is reached by
    // dynamic_cast from QObject, and an object of that name without this interface is passed over.
    for (QObject* child : sub->widget()->findChildren<QObject*>(QStringLiteral("grdAuswertung"))) {
        if (auto* grid = dynamic_cast<platform::grid::GridReadout*>(child))
            return grid;
    }
    return nullptr;
}

void frmMDI::mnuDatei2_1_click()
{
    platform::grid::GridReadout* grid = ActiveReportGrid();
    if (!grid)
        return;
    core::SetStatusText(m_ev.app.ui, QStringLiteral("Lade Druckervorschau"), true);
    core::BeginBusy(m_ev.app.ui);
    // An open preview is reused; the QPointer is null again once the preview has been destroyed.
    if (!m_druck) {
        m_druck = new Druck(m_ev);
        // While the preview names an owner, message boxes belong to that window; a null owner
        // gives them back to the frame.
        m_druck->ownBoxes = [this](QWidget* owner) {
            if (m_ui)
                m_ui->setParentWindow(owner ? owner : this);
        };
    }
    m_druck->ShowReport(*grid);
}

void frmMDI::ExportActiveGrid()
{
    // The qualified name is needed: inside the class the plain name means this method, not the
    // free function that writes the file.
    if (platform::grid::GridReadout* grid = ActiveReportGrid())
        evaluation::ExportActiveGrid(m_ev, *grid);
}

void frmMDI::showSchoolData()
{
    // One window: showing it again activates it.
    if (m_schoolData) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(m_schoolData->parentWidget()))
            m_mdi->setActiveSubWindow(sub);
        return;
    }
    auto* window = new frmSchuldaten(m_ev);
    // These flags leave a title bar without system menu or close button, so the window is left by
    // its OK button.
    QMdiSubWindow* sub = m_mdi->addSubWindow(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_schoolData = window;
    sub->show();
    // No higher than the window area of a small screen.
    window->fitHeight(m_mdi->viewport()->height() - (sub->height() - window->height()));
    sub->adjustSize();
}

void frmMDI::SetTopMenusVisible(bool visible)
{
    platform::ui::MenuModel::Batch batch(m_menu);
    for (const char16_t* name : {u"mnuDatei1", u"mnuAuswertungen", u"mnuOptionen"})
        m_menu.SetVisible(QString::fromUtf16(name), visible);
}

bool frmMDI::IsOverviewLoaded() const
{
    return !m_overview.isNull();
}

void frmMDI::ShowOverview()
{
    if (m_overview)
        return;
    core::BeginBusy(m_ev.app.ui);
    const RecordCountOverview overview = ComputeRecordCountOverview(m_ev);
    core::EndBusy(m_ev.app.ui);
    auto* window = new frmGesamtDaten(overview);
    QMdiSubWindow* sub = m_mdi->addSubWindow(window, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_overview = window;
    // The middle of the frame's inner area.
    const QSize area = m_mdi->viewport()->size();
    // A window larger than the area would get a negative offset: 1000 wide against 1200 gives
    // -100, raised to 0 so that its top left corner stays in sight.
    sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
    sub->show();
}

void frmMDI::closeEvent(QCloseEvent* event)
{
    // Every close ends the program at once: nothing is asked or saved.
    event->accept();
    m_ev.app.endProcess(0);
}

}  // namespace evaluation::ui
