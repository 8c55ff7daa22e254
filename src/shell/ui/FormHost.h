#pragma once

#include "shell/ShellContext.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class QMainWindow;
class QMdiArea;
class QObject;
class QWidget;

namespace core {
class App;
class FormWindow;
}

namespace shell::ui {

// How a window of the forms table is shown.
enum class FormPlacement {
    MdiChild,          // inside the main window
    MaximisedMdiChild, // inside the main window, maximised, without control box:
                       // left through its own toolbar
    CentredMdiChild,   // inside the main window, centred in its area as it opens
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

// The restore window "frmMSicherung" for the backup a restore chose; not in
// the table, as it cannot open without its backup.
FormRow RestoreWindowForm(const QString& backupPath);

// The program's windows as the main window's rules see them: loads, shows
// and unloads windows by their form names from the forms table. Every window
// it loads is registered with the program's open windows (App::forms) while
// it is loaded, so the rules find the active survey window there
// (core::ActiveSurveyFormName, core::SelectActiveSurveyForm); a window that
// implements core::FormWindow itself is registered as it is, any other
// through a stand-in that knows its name and placement.
class FormHost : public ShellWindows {
public:
    FormHost(core::App& app, QMainWindow* mainWindow, QMdiArea* mdiArea,
             std::span<const FormRow> forms = ShellForms());
    ~FormHost() override;
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;

    bool IsFormLoaded(const QString& form) override;
    int LoadedFormCount() override;
    void ShowForm(const QString& form) override;
    void ShowFormModal(const QString& form) override;
    // The same for a window the table cannot make alone (one made for a
    // value its caller chose).
    void ShowFormModal(const FormRow& row);
    void UnloadForm(const QString& form) override;
    QString ActiveSurveyFormName() override;
    void SelectActiveSurveyForm(const QString& form) override;
    QString ActiveSurveyForm() override;
    void ClearActiveSurveyForm() override;
    void FocusGrid(const QString& form, const QString& grid, int row) override;
    bool HasForm(const QString& form) override { return row(form) != nullptr; }

private:
    class HostedForm;
    // Moves a window of the main window's area to the area's centre.
    void centreInArea(QWidget* subWindow) const;
    // A loaded window as the open windows know it: itself when it is a
    // FormWindow, else its stand-in.
    struct Registration {
        QWidget* widget;  // the key only; the window may be going already
        core::FormWindow* window;
        std::unique_ptr<HostedForm> standIn;
    };

    const FormRow* row(const QString& form) const;
    QWidget* load(const FormRow& row);
    void registerForm(QWidget* form);
    void unregisterForm(QWidget* form);

    core::App& m_app;
    QMainWindow* m_main;
    QMdiArea* m_mdi;
    std::span<const FormRow> m_forms;
    std::vector<Registration> m_registered;
    // Receives the windows' destroyed signals while the host lives.
    std::unique_ptr<QObject> m_guard;
};

}  // namespace shell::ui
