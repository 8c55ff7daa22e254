#pragma once

#include "shell/ShellContext.h"

#include <QString>

namespace core {
struct SchoolContext;
}

// The menu "Belege" of the survey level: each item opens the survey window of
// its form in the variant of the school's form, after the form's
// preconditions, and gives the main window that window's menus.
namespace shell {

// The text shown when the program has no window for an item yet.
QString WindowNotAvailableText();

// The window an item of "Belege" opens for the school; "" for an item that
// opens no window (the examination results of a school form without them)
// or that is not an item of "Belege".
QString SurveyWindowOfItem(const core::SchoolContext& school, const QString& item);

// Runs the item of "Belege" ("mnuBelegKLD", ...): false when the name is not
// one of its items.
bool OpenSurveyWindowItem(ShellContext& ctx, const QString& item);

}  // namespace shell
