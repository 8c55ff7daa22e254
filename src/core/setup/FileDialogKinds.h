#pragma once

#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"

#include <QString>

// The program's one file dialog: a caller sets the kind of file it wants
// (App::import.FileKindCode), prepares the dialog for that kind and shows it
// for opening or saving.
namespace core {

class App;
struct FileDialogState;

// The error with which a cancelled file dialog reports itself.
inline constexpr int kFileDialogCancelled = 32755;

// Title, filter, proposed name, flags and start folder of the dialog for the
// kind in FileKindCode. Every kind starts from DefaultDataDir, the title
// "Datei auswählen" and no name; an unlisted kind keeps the filter and flags
// of the dialog's previous use. The filter index becomes 1, and a cancel is
// reported as error 32755.
void PrepareFileDialog(App& app);

// Shows the dialog to choose a file to read (ShowOpen) or to write
// (ShowSave). The chosen file, which becomes the dialog's FileName; a cancel
// gives error 32755 (or "" when the dialog does not report cancels). A file
// of the installation chosen to be saved is refused with its message
// (RefuseInstallationFileAsTarget) and ends as a cancel does: error 32755,
// whatever CancelError says, with the refusal's text.
platform::Result<QString> ShowOpen(App& app);
platform::Result<QString> ShowSave(App& app);

// What the message service is asked to show for the dialog's state.
platform::ui::FileDialogRequest FileDialogRequestOf(const FileDialogState& dialog, platform::ui::FileDialogMode mode);

}  // namespace core
