#pragma once

#include "core/App.h"
#include "core/forms/ActiveSurveyForm.h"
#include "shell/ShellContext.h"
#include "support/FakeForms.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace testing_support {

// The windows as the menu rules see them, without widgets: which are loaded,
// and what the rules asked of them. The loaded windows are registered with
// the program's open windows (App::forms) in their load order, so the active
// survey window is found by the program's own rules.
class FakeShellWindows : public shell::ShellWindows {
public:
    explicit FakeShellWindows(core::App& app) : m_app(app) {}

    QStringList loaded{QStringLiteral("frmHMenue")};
    QStringList shown;
    QStringList modal;
    QStringList unloaded;
    QList<std::tuple<QString, QString, int>> focusedGrids;
    // What a window does as it unloads (the teaching window, for one).
    std::function<void(const QString&)> onUnload;
    // What a modal window does while it is shown.
    std::function<void(const QString&)> onModal;

    bool IsFormLoaded(const QString& form) override { return loaded.contains(form, Qt::CaseInsensitive); }
    int LoadedFormCount() override { return static_cast<int>(loaded.size()); }
    void ShowForm(const QString& form) override
    {
        shown.append(form);
        if (!IsFormLoaded(form))
            loaded.append(form);
    }
    void ShowFormModal(const QString& form) override
    {
        modal.append(form);
        if (onModal)
            onModal(form);
    }
    void UnloadForm(const QString& form) override
    {
        if (loaded.removeAll(form) == 0)
            return;
        unloaded.append(form);
        if (onUnload)
            onUnload(form);
    }
    QString ActiveSurveyFormName() override
    {
        sync();
        return core::ActiveSurveyFormName(m_app);
    }
    void SelectActiveSurveyForm(const QString& form) override
    {
        sync();
        core::SelectActiveSurveyForm(m_app, form);
    }
    QString ActiveSurveyForm() override
    {
        sync();
        const core::FormWindow* active = m_app.forms.ActiveSurveyForm;
        return active ? active->formName() : QString();
    }
    void ClearActiveSurveyForm() override { m_app.forms.ActiveSurveyForm = nullptr; }
    void FocusGrid(const QString& form, const QString& grid, int row) override { focusedGrids.append({form, grid, row}); }
    // The windows the program does not have yet.
    QStringList missing;
    bool HasForm(const QString& form) override { return !missing.contains(form, Qt::CaseInsensitive); }

private:
    // Brings the registered windows in line with the loaded list: windows
    // that left it unload, new ones register, and all stand in load order.
    void sync()
    {
        std::erase_if(m_registered, [this](const std::unique_ptr<FakeWindow>& w) { return !IsFormLoaded(w->name); });
        for (const QString& name : std::as_const(loaded)) {
            auto it = std::find_if(m_registered.begin(), m_registered.end(),
                                   [&](const std::unique_ptr<FakeWindow>& w) { return w->name == name; });
            if (it == m_registered.end())
                m_registered.push_back(std::make_unique<FakeWindow>(m_app.forms, name));
            else
                m_app.forms.opened(it->get());
        }
    }

    core::App& m_app;
    std::vector<std::unique_ptr<FakeWindow>> m_registered;
};

}  // namespace testing_support
