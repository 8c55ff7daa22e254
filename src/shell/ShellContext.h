#pragma once

#include "core/forms/FormWindows.h"

#include <QString>

#include <functional>

namespace core {
class App;
class EvaluationProgramCheck;
}

namespace platform::ui {
class MenuModel;
}

namespace shell {

using platform::ui::MenuModel;

// What the main window's rules ask of the program's windows beyond
// loading, showing and unloading them by form name.
class ShellWindows : public core::FormWindows {
public:
    // Every loaded window, the main window and hidden windows included.
    virtual int LoadedFormCount() = 0;

    // The name of the open survey window, "" when there is none.
    virtual QString ActiveSurveyFormName() = 0;
    // Makes the named open window the active survey window (and keeps the
    // placement of the teacher, teaching and class windows).
    virtual void SelectActiveSurveyForm(const QString& form) = 0;
    // The active survey window, "" when none is set.
    virtual QString ActiveSurveyForm() = 0;
    virtual void ClearActiveSurveyForm() = 0;

    // Puts the focus on a grid of a loaded window and makes row its current row.
    virtual void FocusGrid(const QString& form, const QString& grid, int row) = 0;

    // Whether the program has the window at all: a window of a subsystem
    // that is not built yet cannot be shown.
    virtual bool HasForm(const QString& form)
    {
        (void)form;
        return true;
    }
};

// Entry points of other subsystems that the main window's rules call. Each
// stays empty until its subsystem exists; an empty one is passed over.
struct ShellServices {
    // Reads the school's master data and school-kind flags again.
    std::function<bool()> LoadSchoolMasterData;
    // A hospital school (Krankenhausschule).
    std::function<bool()> IsHospitalSchool;
    // Saves the settings, unloads the windows and closes the databases
    // before the program ends.
    std::function<void()> ExitProgram;
    // The school data window brings the school's attached school forms
    // (Satz04) in line with the school directory's (WeitereSF) before the
    // window is left.
    std::function<void()> AbgleichSatz04WeitereSF;
    // The school's keys and the office's documents: "keygen", "exportpaar",
    // "importpaar", "export", "info", "entschlüsseln_pdf". The service does
    // its own dialogs and messages.
    std::function<void(const QString& mode)> KeyManagement;
};

// What the rules of the main window and its menus work on.
struct ShellContext {
    core::App& app;
    MenuModel& menu;
    ShellWindows& windows;
    core::EvaluationProgramCheck& evaluation;
    ShellServices services;
};

}  // namespace shell
