#include "shell/ui/FormHost.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Measures.h"
#include "shell/SurveyForms.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace shell::ui {

namespace {

QMdiSubWindow* subWindowOf(QWidget* form)
{
    return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

QWidget* outerWindowOf(QWidget* form)
{
    QMdiSubWindow* sub = subWindowOf(form);
    return sub ? static_cast<QWidget*>(sub) : form;
}

// The key prefix under which a survey window keeps its placement; "" for
// windows that keep none.
QString placementPrefix(const QString& form)
{
    if (form.compare(u"frmLID123", Qt::CaseInsensitive) == 0)
        return QStringLiteral("LID123");
    if (form.startsWith(u"frmUVD223", Qt::CaseInsensitive))
        return QStringLiteral("UVD223");
    if (form.compare(u"frmKLD323", Qt::CaseInsensitive) == 0 || form.compare(u"frmKLD323BK", Qt::CaseInsensitive) == 0)
        return QStringLiteral("KLD323");
    return {};
}

}  // namespace

FormHost::FormHost(core::App& app, QMainWindow* mainWindow, QMdiArea* mdiArea, std::span<const FormRow> forms)
    : m_app(app), m_main(mainWindow), m_mdi(mdiArea), m_forms(forms)
{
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
        m_mdi->addSubWindow(form)->setAttribute(Qt::WA_DeleteOnClose);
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
    return form;
}

bool FormHost::IsFormLoaded(const QString& form)
{
    return core::ui::IsFormLoaded(form);
}

int FormHost::LoadedFormCount()
{
    return static_cast<int>(core::ui::LoadedFormNames().size());
}

void FormHost::ShowForm(const QString& form)
{
    QWidget* w = core::ui::FindForm(form);
    if (!w) {
        const FormRow* r = row(form);
        if (!r)
            return;
        w = load(*r);
    }
    QWidget* outer = outerWindowOf(w);
    w->show();
    outer->show();
    outer->raise();
    if (QMdiSubWindow* sub = subWindowOf(w))
        m_mdi->setActiveSubWindow(sub);
}

void FormHost::ShowFormModal(const QString& form)
{
    const FormRow* r = row(form);
    if (!r || core::ui::IsFormLoaded(form))
        return;
    QPointer<QWidget> w = load(*r);
    if (auto* dialog = qobject_cast<QDialog*>(w.data())) {
        dialog->exec();
    } else {
        QEventLoop loop;
        QWidget* outer = outerWindowOf(w);
        outer->setWindowModality(Qt::ApplicationModal);
        outer->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(outer, &QObject::destroyed, &loop, &QEventLoop::quit);
        outer->show();
        loop.exec();
    }
    if (w && !w->objectName().isEmpty())
        UnloadForm(w->objectName());
}

void FormHost::UnloadForm(const QString& form)
{
    QWidget* w = core::ui::FindForm(form);
    if (!w)
        return;
    QWidget* outer = outerWindowOf(w);
    if (!outer->close())
        return;  // the window keeps itself open
    // Unloaded from here on, even before the event loop releases it.
    w->setObjectName(QString());
    outer->hide();
    outer->deleteLater();
}

QString FormHost::ActiveSurveyFormName()
{
    return ActiveSurveyFormNameOf(core::ui::LoadedFormNames(), m_app.UVD223FilteredByTeacher, m_app.school);
}

void FormHost::SelectActiveSurveyForm(const QString& form)
{
    QWidget* w = form.isEmpty() ? nullptr : core::ui::FindForm(form);
    if (!w)
        return;
    m_activeSurveyForm = w->objectName();
    saveWindowPlacement(m_activeSurveyForm, outerWindowOf(w));
}

QString FormHost::ActiveSurveyForm()
{
    if (m_activeSurveyForm.isEmpty() || !core::ui::IsFormLoaded(m_activeSurveyForm))
        return {};
    return m_activeSurveyForm;
}

void FormHost::ClearActiveSurveyForm()
{
    m_activeSurveyForm.clear();
}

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

void FormHost::saveWindowPlacement(const QString& form, QWidget* window)
{
    const QString prefix = placementPrefix(form);
    const QString ini = m_app.paths.MainIniPath;
    if (prefix.isEmpty() || ini.isEmpty())
        return;
    const QString section = QStringLiteral("KVQPC");
    // The window states of the settings: 0 normal, 1 minimised, 2 maximised.
    const int state = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
    // A failing write is not reported: the placement is a convenience.
    (void)platform::ini::writePrivateProfile(ini, section, prefix + u"WindowState", QString::number(state));
    if (state != 0)
        return;
    const double dpi = window->logicalDpiX();
    const QRect g = window->geometry();
    const auto twips = [dpi](int pixels) { return QString::number(platform::ui::pixelsToTwips(pixels, dpi)); };
    (void)platform::ini::writePrivateProfile(ini, section, prefix + u"WindowTop", twips(g.top()));
    (void)platform::ini::writePrivateProfile(ini, section, prefix + u"WindowLeft", twips(g.left()));
    (void)platform::ini::writePrivateProfile(ini, section, prefix + u"WindowWidth", twips(g.width()));
    (void)platform::ini::writePrivateProfile(ini, section, prefix + u"WindowHeight", twips(g.height()));
}

}  // namespace shell::ui
