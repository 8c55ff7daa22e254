#pragma once

#include "core/database/DomainFunctions.h"
#include "platform/base/Result.h"

#include <QString>
#include <QVariant>

// The logged-in school's master record (Satz01) and the school context every
// survey form, check, import and printout reads (App::school).
namespace core {
class App;
}

namespace school {

// Completes the school's Satz01 row from the school directory (DBS) and the
// key tables, making the row from the directory when the school has none,
// and sets the school context from it. False after a message: no school
// number or school form in the row, or a failure while reading or writing.
bool LoadSchoolMasterData(core::App& app);

// Sets SchoolNorthing and SchoolEasting from the municipality's Gauss-Krüger
// coordinates (0 without any) and writes them to B01KoHo and B01KoRe.
platform::Status UpdateSchoolCoordinates(core::App& app);

// The name of a school-form number of the school directory ("20"
// "Gymnasium"); empty for an unknown number.
QString SchoolFormNameOf(const QString& schoolFormNumber);

// The name of the school's form: that of the directory's number, unless the
// key tables give that number another key than the school's, as after a
// delivery file changed the school's form; then that of the number the key
// tables give the school's key. A key table that cannot be read leaves the
// directory's name.
QString SchoolFormNameFor(core::App& app, const QString& formKey, const QString& schoolFormNumber);

// Reads the hour model of the master record again (after the school's data
// were replaced), without correcting it. A record that cannot be read
// returns its error and leaves the model in use as it was.
[[nodiscard]] platform::Status LoadMinuteModel(core::App& app);

// Whether the school teaches a support focus: one of its attached school
// forms has it, or one of its classes.
bool IsFspOfSchool(core::App& app, const QString& fsp);

// Whether the school has a school structure: one of its attached structures,
// or one of its classes.
bool IsSglOfSchool(core::App& app, const QString& sgl);

// Whether the school holds leaver, teacher, teaching or class rows.
bool SchoolHasSurveyData(core::App& app);

// A Gauss-Krüger coordinate ("Hochwert", "Rechtswert") of a municipality of
// the school directory (its key without the state's "05"); "" when there is none.
QVariant MunicipalityCoordinate(core::App& app, const QString& column, const QString& municipality);
// The criteria of that municipality's row in Gauss_Krüger.
core::BoundCriteria MunicipalityCriteria(const QString& municipality);

// The school form that the list SchulnummernG8 gives for the school's
// number; "" when the number is not listed.
QString G8ListSchoolFormOf(core::App& app);

// The size of the primary screen in pixels ("1920x1080"); "0x0" without one.
QString ScreenResolutionText();

}  // namespace school
