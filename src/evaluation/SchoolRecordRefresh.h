#pragma once

#include "platform/base/Result.h"

#include <QString>

// The school's master record (Satz01 of KVQPC.MDB) kept in step with the
// school directory, and the school-form values the evaluation windows read.
namespace evaluation {

struct Evaluation;

// Completes the school's Satz01 row on a connection of its own: B01RS from
// the directory in every run; B01SFN, B01STAT and B01Schulart when Null; the
// coordinates B01KoHo/B01KoRe from Gauss_Krüger when missing or 0; a Null or
// invalid B01MODEL becomes "45" (an invalid one after "Wert für Stunden- /
// Minutenmodell falsch, ..."); B01SGL and B01FSP by school form. Each
// completion is written at once, so a later failure keeps it; the failing
// write ends the refresh and comes back as the error.
//
// Sets Evaluation::SchoolFormCode, App::school.SchoolFormNumber (from a value
// the row held before this run) and the school-form group flags ("B " and
// unknown keys leave them). True when the row exists and has a school form;
// a row without one shows "Keine Schulform vorhanden" and gives false, the
// other completions still run.
platform::Result<bool> RefreshSchoolData(Evaluation& ev);

// The five group flags of a school-form code (two characters); false when
// the code names no group and the flags stay as they are.
bool SetSchoolFormGroup(Evaluation& ev, const QString& schoolFormCode);

}  // namespace evaluation
