#pragma once

#include "shell/ShellContext.h"

#include <QString>

#include <functional>
#include <span>

class QMainWindow;
class QMdiArea;
class QWidget;

namespace core {
class App;
}

namespace shell::ui {

// How a window of the forms table is shown.
enum class FormPlacement {
    MdiChild,          // inside the main window
    FramelessMdiChild, // inside the main window, without border and title bar
    Window,            // a window of its own, owned by the main window
};

// One row of the forms table: a window the main window's rules open by its
// form name. The factory builds the window (its parent is set by the host).
struct FormRow {
    const char16_t* name;
    FormPlacement placement;
    std::function<QWidget*(core::App& app, QWidget* mainWindow)> make;
};

// The windows known by name: one row per window. A window of a subsystem
// that is not built yet has no row, and opening it does nothing.
std::span<const FormRow> ShellForms();

// The program's windows as the main window's rules see them: loads, shows
// and unloads windows by their form names from the forms table, keeps the
// active survey window and the placement of the big survey windows.
class FormHost : public ShellWindows {
public:
    FormHost(core::App& app, QMainWindow* mainWindow, QMdiArea* mdiArea,
             std::span<const FormRow> forms = ShellForms());

    bool IsFormLoaded(const QString& form) override;
    int LoadedFormCount() override;
    void ShowForm(const QString& form) override;
    void ShowFormModal(const QString& form) override;
    void UnloadForm(const QString& form) override;
    QString ActiveSurveyFormName() override;
    void SelectActiveSurveyForm(const QString& form) override;
    QString ActiveSurveyForm() override;
    void ClearActiveSurveyForm() override;
    void FocusGrid(const QString& form, const QString& grid, int row) override;

private:
    const FormRow* row(const QString& form) const;
    QWidget* load(const FormRow& row);
    void saveWindowPlacement(const QString& form, QWidget* window);

    core::App& m_app;
    QMainWindow* m_main;
    QMdiArea* m_mdi;
    std::span<const FormRow> m_forms;
    QString m_activeSurveyForm;
};

}  // namespace shell::ui
