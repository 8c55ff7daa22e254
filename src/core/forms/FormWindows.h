#pragma once

#include <QString>

namespace core {

// The program's windows by form name ("frmGesamtDaten"), as rules of every
// layer ask for them; the main window implements it. A window whose
// subsystem does not exist yet is never loaded, and showing it does nothing.
class FormWindows {
public:
    virtual ~FormWindows() = default;

    virtual bool IsFormLoaded(const QString& form) = 0;
    // Loads the window when it is not loaded and shows it modeless.
    virtual void ShowForm(const QString& form) = 0;
    // Shows a dialog modally; returns when it is closed.
    virtual void ShowFormModal(const QString& form) = 0;
    // Hides, closes and releases the window when it is loaded.
    virtual void UnloadForm(const QString& form) = 0;
};

}  // namespace core
