#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace core {
class App;
class FormWindows;
struct SchoolContext;
}

// The check commands of the Prüfen menu that act on the open survey window:
// "Beleg prüfen", "Satz prüfen" and "Fehler des aktuellen Satzes". Each finds
// the survey window by testing the windows in a fixed order (a window counts
// as open while it is loaded among the program's open windows, App::forms),
// stores its pending grid edits, starts the check run of its survey form
// through the registry of check runs, brings the grid back to the row the
// user was on and opens or refreshes the error window on the record's key.
// A step that fails is passed over without a message; a window that is not
// open, or whose form has no registered run, is passed over as well.
namespace shell {

// "Beleg prüfen": every record of the open window's survey form (mode 1).
void CheckSelectedBeleg(core::App& app, core::FormWindows& windows);
// "Satz prüfen": the record under the cursor (mode 0), then its findings.
void CheckSelectedRecord(core::App& app, core::FormWindows& windows);
// "Fehler des aktuellen Satzes": the stored findings of the record under the
// cursor; nothing is stored or checked.
void ShowErrorsOfCurrentRecord(core::App& app, core::FormWindows& windows);

// --- the record keys the check runs store their findings under ---

// The row key of the religion window's current row, the key the check run
// stores that row's findings under: field reads a field of the current row
// of the grid that had the focus last.
QString ReligionRowKey(const core::SchoolContext& school, const std::function<QString(const QString& field)>& field);


// The colour of the migration window's total-error button: light yellow
// when the persons of Satz98 and the immigrants of Satz84 agree and the
// control number is confirmed, else red (pink with the colour option).
quint32 MigrationButtonColour(core::App& app);

// The form names of the survey windows by the school's form.
QString ClassFormName(const core::SchoolContext& school);
QString ExaminationFormName(const core::SchoolContext& school);
QString LeaverFormName(const core::SchoolContext& school);
QString SupportGroupFormName(const core::SchoolContext& school);

}  // namespace shell
