#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace core {
class App;
}

// Lesson times of the teacher data (LID123) and the teaching distribution
// (UVD223) are kept either in 45-minute lesson units (the hour model,
// B01MODEL "45") or in minutes (the minute model, "01"). The conversions
// bring every stored time value of the school from one model to the other.
namespace surveys::lid {

// The scopes of the conversions, compared with their case: "lid" the
// teacher values (Satz61, Satz65 to Satz68, VorgabeLID of KVQVW.MDB), "uvd"
// the teaching lines (Satz71), "gesamt" both. Any other text converts
// nothing.
//
// Each conversion works on the logged-in school's rows and changes all of
// them or, after a failure, none: called on its own it runs as one unit of
// both database files (core::InSurveyAndAdminTransactions), inside such a
// unit as a savepoint of it. The failure is returned; no message is shown.
platform::Status ConvertHoursToMinutes(core::App& app, const QString& scope);
platform::Status ConvertMinutesToHours(core::App& app, const QString& scope);

// The teacher values of Satz61 and Satz65 to Satz68 after default data were
// read in the hour model: like ConvertHoursToMinutes("lid"), but VorgabeLID
// stays, since the reading of the default data stored its pristine copies
// in the school's model already.
platform::Status ConvertImportedTeacherHoursToMinutes(core::App& app);

// The value rules, one value at a time; no value for a value that is neither
// Null nor a number.
// A teacher value in hours becomes minutes: times 45; Null becomes 0.
std::optional<QVariant> TeacherValueToMinutes(const QVariant& hours);
// A teacher value in minutes becomes hours: divided by 45 in single
// precision, then cut to two decimals with halves going up (1000 -> 22.22);
// Null stays Null.
std::optional<QVariant> TeacherValueToHours(const QVariant& minutes);
// A teaching-line value in hours becomes minutes: times 45; Null stays Null.
std::optional<QVariant> LessonValueToMinutes(const QVariant& hours);
// A teaching-line value in minutes becomes whole hours: rounded to a whole
// number (halves to the even one), then divided by 45 without the rest
// (100 -> 2, 90 -> 2); Null stays Null.
std::optional<QVariant> LessonValueToHours(const QVariant& minutes);

}  // namespace surveys::lid
