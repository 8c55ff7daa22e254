/*
 * Loads, shows and unloads the program's windows by form name, building them from a table of
 * factories. ShowForm and ShowFormModal go through load, which names, places and registers a new
 * window; UnloadForm closes it and takes it out again. Each loaded window has one entry in
 * m_registered, kept in step with App::forms, whether it is unloaded by name or destroyed by the
 * user closing it. A window inside the main window consists of the form and a QMdiSubWindow around
 * it, so the code keeps the two apart throughout.
 */
#include "shell/ui/FormHost.h"

#include "core/App.h"
#include "core/forms/ActiveSurveyForm.h"
#include "core/forms/OpenForms.h"
#include "core/ui/WindowHelpers.h"
#include "platform/ui/Measures.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace shell::ui {

namespace {

QMdiSubWindow* subWindowOf(QWidget* form)
{
    return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

// The widget to move, raise, close or delete: the frame for a window in the MDI area, the form
// itself for a window of its own. Acting on the form alone would leave its frame behind.
QWidget* outerWindowOf(QWidget* form)
{
    QMdiSubWindow* sub = subWindowOf(form);
    return sub ? static_cast<QWidget*>(sub) : form;
}

}  // namespace

// A loaded window that is no FormWindow itself, as the open windows see it:
// its form name, its placement and its unloading through the host.
class FormHost::HostedForm : public core::FormWindow {
public:
    HostedForm(FormHost& host, QWidget* form) : m_host(host), m_form(form) {}

    QString formName() const override { return m_form ? m_form->objectName() : QString(); }

    core::WindowPlacement placement() const override { return core::ui::PlacementOf(m_form); }

    void unload() override
    {
        const QString name = formName();
        if (!name.isEmpty())
            m_host.UnloadForm(name);
    }

private:
    FormHost& m_host;
    // Becomes null when the window is destroyed; the form name is then empty and unload does
    // nothing.
    QPointer<QWidget> m_form;
};

// The table is a span and is not copied, so its rows have to outlive the host. The callback set
// here captures this, which is why the destructor clears it.
FormHost::FormHost(core::App& app, QMainWindow* mainWindow, QMdiArea* mdiArea, std::span<const FormRow> forms)
    : m_app(app), m_main(mainWindow), m_mdi(mdiArea), m_forms(forms), m_guard(std::make_unique<QObject>())
{
    m_app.forms.showForm = [this](const QString& form) { ShowForm(form); };
}

FormHost::~FormHost()
{
    m_guard.reset();  // no more destroyed signals reach this host
    for (const Registration& r : m_registered)
        m_app.forms.closed(r.window);
    m_registered.clear();
    m_app.forms.showForm = nullptr;
}

void FormHost::registerForm(QWidget* form)
{
    Registration r{form, dynamic_cast<core::FormWindow*>(form), nullptr};
    if (!r.window) {
        r.standIn = std::make_unique<HostedForm>(*this, form);
        r.window = r.standIn.get();
    }
    m_app.forms.opened(r.window);
    m_registered.push_back(std::move(r));
    // The pointer serves only as a key: when destroyed is emitted, the derived parts of the window
    // are already gone.
    QObject::connect(form, &QObject::destroyed, m_guard.get(), [this, form] { unregisterForm(form); });
}

void FormHost::unregisterForm(QWidget* form)
{
    const auto it = std::find_if(m_registered.begin(), m_registered.end(),
                                 [form](const Registration& r) { return r.widget == form; });
    if (it == m_registered.end())
        return;
    m_app.forms.closed(it->window);
    m_registered.erase(it);
}

const FormRow* FormHost::row(const QString& form) const
{
    for (const FormRow& r : m_forms) {
        if (form.compare(QString::fromUtf16(r.name), Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

QWidget* FormHost::load(const FormRow& r)
{
    QWidget* form = r.make(m_app, m_main);
    core::ui::MarkAsForm(form, QString::fromUtf16(r.name));
    switch (r.placement) {
    case FormPlacement::MdiChild:
    case FormPlacement::CentredMdiChild:
        // Closing the frame by its own button deletes it together with the form, and the destroyed
        // signal then removes the registration.
        m_mdi->addSubWindow(form)->setAttribute(Qt::WA_DeleteOnClose);
        break;
    case FormPlacement::MaximisedMdiChild:
        // No system menu and no title-bar buttons: neither in its own title
        // bar nor, maximised, in the main window's menu bar.
        m_mdi->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
            ->setAttribute(Qt::WA_DeleteOnClose);
        break;
    case FormPlacement::FramelessMdiChild: {
        QMdiSubWindow* sub = m_mdi->addSubWindow(form, Qt::FramelessWindowHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(form->size());
        break;
    }
    case FormPlacement::Window:
        if (form->parentWidget() != m_main)
            core::ui::SetOwnerWindow(form, m_main);
        break;
    }
    // Comes last, so that App::forms hears of the window only once it is named and placed.
    registerForm(form);
    return form;
}

void FormHost::centreInArea(QWidget* subWindow) const
{
    // A window larger than the area keeps its left and top edge visible.
    const QRect area = m_mdi->viewport()->rect();
    const QSize size = subWindow->frameGeometry().size();
    // In an area 1000 wide, a window of 600 goes to x = 200; one of 1200 would get -100 and is put
    // at 0.
    subWindow->move(std::max(0, (area.width() - size.width()) / 2), std::max(0, (area.height() - size.height()) / 2));
}

bool FormHost::IsFormLoaded(const QString& form)
{
    return core::ui::IsFormLoaded(form);
}

int FormHost::LoadedFormCount()
{
    return static_cast<int>(core::ui::LoadedFormNames().size());
}

// A window already loaded is brought to the front instead of being built again. A name that is
// neither loaded nor in the table does nothing.
void FormHost::ShowForm(const QString& form)
{
    QWidget* w = core::ui::FindForm(form);
    const FormRow* r = row(form);
    const bool loading = !w;
    if (loading) {
        if (!r)
            return;
        w = load(*r);
    }
    QWidget* outer = outerWindowOf(w);
    // Form and frame are shown separately, since showing the frame does not bring back a form that
    // was hidden explicitly.
    w->show();
    const FormPlacement placement = r ? r->placement : FormPlacement::MdiChild;
    if (placement == FormPlacement::MaximisedMdiChild) {
        outer->showMaximized();
    } else {
        outer->show();
        // Only on loading, so a window the user has moved stays where it is, and after show, when
        // the frame has its size.
        if (loading && placement == FormPlacement::CentredMdiChild)
            centreInArea(outer);
    }
    outer->raise();
    if (QMdiSubWindow* sub = subWindowOf(w))
        m_mdi->setActiveSubWindow(sub);
}

void FormHost::ShowFormModal(const QString& form)
{
    if (const FormRow* r = row(form))
        ShowFormModal(*r);
}

void FormHost::ShowFormModal(const FormRow& r)
{
    // A second copy is not opened; the call returns at once, without waiting for the one already
    // open.
    if (core::ui::IsFormLoaded(QString::fromUtf16(r.name)))
        return;
    QPointer<QWidget> w = load(r);
    if (auto* dialog = qobject_cast<QDialog*>(w.data())) {
        dialog->exec();
    } else {
        QEventLoop loop;
        QWidget* outer = outerWindowOf(w);
        outer->setWindowModality(Qt::ApplicationModal);
        // The loop below ends only when the window is destroyed. Without this attribute, closing
        // would merely hide it and the loop would go on.
        outer->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(outer, &QObject::destroyed, &loop, &QEventLoop::quit);
        outer->show();
        loop.exec();
    }
    // A dialog is only hidden after exec and still has to be unloaded. A null pointer or an empty
    // name means that this has already happened.
    if (w && !w->objectName().isEmpty())
        UnloadForm(w->objectName());
}

void FormHost::UnloadForm(const QString& form)
{
    QWidget* w = core::ui::FindForm(form);
    if (!w)
        return;
    QWidget* outer = outerWindowOf(w);
    // Set before close, so that code running during the close can see it, and taken back if the
    // window refuses.
    w->setProperty(core::ui::kUnloadingProperty, true);
    if (!outer->close()) {
        w->setProperty(core::ui::kUnloadingProperty, false);
        return;  // the window keeps itself open
    }
    // Unloaded from here on, even before the event loop releases it.
    unregisterForm(w);
    // Deletion waits for the event loop. Without its name the old window is no longer found, so
    // the same form can be loaded anew at once.
    w->setObjectName(QString());
    outer->hide();
    outer->deleteLater();
}

QString FormHost::ActiveSurveyFormName()
{
    return core::ActiveSurveyFormName(m_app);
}

void FormHost::SelectActiveSurveyForm(const QString& form)
{
    core::SelectActiveSurveyForm(m_app, form);
}

QString FormHost::ActiveSurveyForm()
{
    const core::FormWindow* active = m_app.forms.ActiveSurveyForm;
    return active ? active->formName() : QString();
}

void FormHost::ClearActiveSurveyForm()
{
    m_app.forms.ActiveSurveyForm = nullptr;
}

// Rows count from 1 here and from 0 in the model. The grid gets the focus even when the row does
// not exist, for example row 1 of an empty grid. The current column is kept; without a current
// cell it is -1 and becomes 0.
void FormHost::FocusGrid(const QString& form, const QString& grid, int row)
{
    QWidget* w = core::ui::FindForm(form);
    QWidget* g = w ? w->findChild<QWidget*>(grid) : nullptr;
    if (!g)
        return;
    g->setFocus();
    auto* view = qobject_cast<QAbstractItemView*>(g);
    if (!view || !view->model() || row < 1 || view->model()->rowCount() < row)
        return;
    const int column = std::max(0, view->currentIndex().column());
    view->setCurrentIndex(view->model()->index(row - 1, column));
}

}  // namespace shell::ui
