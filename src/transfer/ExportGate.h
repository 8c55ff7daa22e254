#pragma once

#include "platform/base/Result.h"
#include "transfer/RecordWriter.h"

#include <QList>

#include <QString>

namespace core {
class App;
}

// The gate before the delivery file, and the two other exports of the
// record file. The gate refuses while the total check is missing or
// outdated, while hard errors remain, or while required default data have
// not been read; it asks before a delivery with empty forms.
namespace transfer {

class RecordFileMenus;

// The two lists the gate shows when it refuses, each modal.
class ExportGateWindows {
public:
    virtual ~ExportGateWindows() = default;
    // The hard-error list ("Daten bereitstellen"): it clears
    // app.EmergencyExitArmed and app.UserCancelled when it opens, and sets
    // UserCancelled when it is left without the emergency exit armed.
    // `count` says how many hard errors hold the delivery, and in which
    // forms (HardErrorCountText).
    virtual void ShowHardErrors(core::App& app, const QString& count) = 0;
    // The forms not covered by the total check (app.delivery.UncheckedBelegeList).
    virtual void ShowUncheckedForms(core::App& app) = 0;
};

// The question before a delivery in which forms are empty: empty when no
// form the school must deliver is empty (the flags of CheckSurveyDataPresence).
QString EmptyFormsQuestion(const core::App& app);

// Whether hard errors of the school's last checks stand in the way of the
// delivery (for a closing school only those of the leavers and examination
// forms). A query that cannot be read counts as hard errors.
bool HardErrorsRemain(core::App& app);

// The hard errors that hold the delivery, per form: its Beleg number, its
// name as the Belege menu shows it, and how many; in the order of the
// Beleg numbers, empty when none holds it.
struct HardErrorsOfForm {
    int beleg = 0;
    QString form;
    int count = 0;
};
platform::Result<QList<HardErrorsOfForm>> HardErrorsByForm(core::App& app);
// "Es sind noch <n> harte Fehler vorhanden:" and a line per form
// ("<form>: <n>"); a count that could not be read is said with its reason.
QString HardErrorCountText(const platform::Result<QList<HardErrorsOfForm>>& forms);

// The export gate of "Daten für Orvando": true when the delivery file was
// written completely (WriteRecordFile in mode 0), false when the gate
// refused, the user declined, or the file is incomplete or missing.
bool PrepareDelivery(core::App& app, RecordFileMenus& menus, ExportGateWindows& windows,
                     RecordSequenceServices services = {});

// "Abteilungsdaten": confirmed by the user, the record file in mode 1.
// Both exports say, as WriteRecordFile does, whether the file was written
// completely; false also when the user declined. Every failure has been
// shown by the time they return.
bool ExportDepartmentData(core::App& app, RecordFileMenus& menus, RecordSequenceServices services = {});

// "Daten für Schulträger": the record file in mode 2; a private school, whose
// file carries the teachers' personal data, is asked first.
bool ExportSchoolAuthorityData(core::App& app, RecordFileMenus& menus, RecordSequenceServices services = {});

}  // namespace transfer
