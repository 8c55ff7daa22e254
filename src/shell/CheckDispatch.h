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

// A school number beginning with "8" as "1" and its last five digits.
QString KeySchoolNumber(const QString& schoolNumber);

// The fields of a leavers row that make its key; a flag that cannot be read
// counts as set.
struct LeaverKeyFields {
    QString JG, SFZ, FKNEU, SGL, FSP, FSP2;
    std::optional<bool> SBH;
};
// The key of a leavers row by school form. numberForAdultEducation is the
// number the adult-education rule compares with "163910" (the key school
// number under "Satz prüfen", the school's own under "Fehler des aktuellen
// Satzes"); the Waldorf rule compares the school's own number with "164264".
QString LeaverRecordKey(const core::SchoolContext& school, const QString& numberForAdultEducation,
                        const LeaverKeyFields& fields);

// The row key of the religion window by the grid that had the focus last:
// field reads a field of that grid's current row.
QString ReligionRowKey(const core::SchoolContext& school, const QString& activeGrid,
                       const std::function<QString(const QString& field)>& field);

// The class key: general variant K81JG & K81P & K81TK, vocational K81XYKL & K81TK.
QString ClassRecordKey(bool vocational, const std::function<QString(const QString& field)>& field);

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
