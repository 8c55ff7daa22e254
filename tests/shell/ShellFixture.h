#pragma once

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuModel.h"
#include "shell/ShellContext.h"
#include "shell/SurveyForms.h"
#include "support/QtPrinters.h"
#include "support/TestApp.h"

#include <QStringList>

#include <functional>
#include <tuple>

namespace shell_testing {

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

class FakeEvaluation : public core::EvaluationProgramCheck {
public:
    bool running = false;
    int asked = 0;
    bool IsEvaluationProgramRunning() override
    {
        ++asked;
        return running;
    }
};

// The school-kind flags as the master data set them from the school form.
void SetSchoolForm(core::SchoolContext& school, const QString& form);

// A program context with the four database files open, the menu model of
// the main window at the start level and fake windows. Unknown menu names fail the test.
class ShellFixture {
public:
    ShellFixture();
    ~ShellFixture();

    // The school, and its row in the school directory (DBS of SCHULVER.MDB).
    void setSchool(const QString& form, const QString& number = QStringLiteral("123456"),
                   const QString& directorySf = QStringLiteral("02"), const QString& directorySchulart = QString());

    // The steps of the menu levels as the commands take them.
    void enterSchoolDataLevel();
    void enterSurveyLevel();

    // The visible top-level menus, in menu-bar order.
    QStringList visibleMenus() const;

    testing_support::TestApp t;
    shell::MenuModel menu{shell::MainMenuTree()};
    FakeShellWindows windows{t.app};
    FakeEvaluation evaluation;
    shell::ShellContext ctx{t.app, menu, windows, evaluation, {}};

private:
    int m_unknownNamesBefore = 0;
};

}  // namespace shell_testing
