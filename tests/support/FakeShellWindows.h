#pragma once

#include "core/App.h"
#include "shell/ShellContext.h"
#include "shell/SurveyForms.h"

#include <QStringList>

#include <functional>
#include <tuple>

namespace testing_support {

// The windows as the menu rules see them, without widgets: which are loaded,
// and what the rules asked of them.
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

    bool IsFormLoaded(const QString& form) override { return loaded.contains(form, Qt::CaseInsensitive); }
    int LoadedFormCount() override { return static_cast<int>(loaded.size()); }
    void ShowForm(const QString& form) override
    {
        shown.append(form);
        if (!IsFormLoaded(form))
            loaded.append(form);
    }
    void ShowFormModal(const QString& form) override { modal.append(form); }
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
        return shell::ActiveSurveyFormNameOf(loaded, m_app.UVD223FilteredByTeacher, m_app.school);
    }
    void SelectActiveSurveyForm(const QString& form) override
    {
        if (IsFormLoaded(form))
            m_active = form;
    }
    QString ActiveSurveyForm() override { return IsFormLoaded(m_active) ? m_active : QString(); }
    void ClearActiveSurveyForm() override { m_active.clear(); }
    void FocusGrid(const QString& form, const QString& grid, int row) override { focusedGrids.append({form, grid, row}); }

private:
    core::App& m_app;
    QString m_active;
};

}  // namespace testing_support
