#pragma once

#include <QString>

#include <optional>

// Values of an imported pupil row that both class builders, the general and
// the vocational one, derive the same way.
namespace imports {

// The code of German pupils.
inline constexpr const char16_t* kGermanNationality = u"000";

// The pupil's nationality code from SIM's Staatsang: empty or blanks only
// give "000" (German). Any other value is filled with "0" on the left to
// three characters (a longer value as read), then loses one leading and one
// trailing quote character (" or '), so that '160' gives 160; the old code
// "133" becomes "170".
QString PupilNationalityCode(const QString& staatsang);

// Whether a nationality code (as PupilNationalityCode gives it) is a
// foreign pupil's.
bool IsForeignNationality(const QString& nationalityCode);

// Why a pupil's sex (SIM's Geschlecht, trimmed, not empty) is none: the
// counts know 3 male, 4 female, 5 diverse and 6 not given, and a pupil of
// another value would count in its class but in no sex. Nothing for one of
// the four.
std::optional<QString> PupilSexFault(const QString& sex);

}  // namespace imports
