#pragma once

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuModel.h"
#include "shell/ShellContext.h"
#include "support/QtPrinters.h"
#include "support/FakeShellWindows.h"
#include "support/FakeSurveyForm.h"
#include "support/InstalledSchool.h"
#include "support/TestApp.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace shell_testing {

using testing_support::FakeShellWindows;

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

// The shell's context over an installed demo school: the main window's menu
// model, fake windows, the evaluation program not running, and the survey
// windows a test makes.
class InstalledShellTest : public ::testing::Test {
protected:
    explicit InstalledShellTest(const QString& school = QStringLiteral("100001")) : t(school) {}

    // A survey window, made only.
    testing_support::FakeSurveyForm& makeForm(const QString& name)
    {
        forms.push_back(std::make_unique<testing_support::FakeSurveyForm>(t.app.forms, name));
        return *forms.back();
    }
    // A survey window made and counted among the loaded windows.
    testing_support::FakeSurveyForm& open(const QString& name)
    {
        testing_support::FakeSurveyForm& form = makeForm(name);
        windows.loaded.append(name);
        return form;
    }
    // ... and chosen as the active survey window.
    testing_support::FakeSurveyForm& openActive(const QString& name)
    {
        testing_support::FakeSurveyForm& form = open(name);
        windows.SelectActiveSurveyForm(name);
        return form;
    }

    testing_support::InstalledSchool t;
    shell::MenuModel menu{shell::MainMenuTree()};
    FakeShellWindows windows{t.app};
    FakeEvaluation evaluation;
    shell::ShellContext ctx{t.app, menu, windows, evaluation, {}};
    std::vector<std::unique_ptr<testing_support::FakeSurveyForm>> forms;
};

}  // namespace shell_testing
