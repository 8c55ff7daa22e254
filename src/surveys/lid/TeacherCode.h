#pragma once

#include <QString>
#include <QVariant>

namespace core {
class App;
}

// The teacher code's syntax and a teacher's age at the survey's reference
// date.
namespace surveys::lid {

// Whether a teacher code is well formed: a capital letter A to Z, Ä, Ö or Ü,
// then capitals, the three umlauts, digits or "-". Case matters; the length
// is not checked here (the callers refuse more than 4 characters).
bool LehrerkuerzelPruefen(const QVariant& code);

// The reference date of the ages, YYYYMMDD from PRQPL32.INI (section
// "LID123", Vergleichsdatum1, or Vergleichsdatum2 when waldorf); 0 when the
// key is missing or no number.
qint64 ReferenceDateNumber(const core::App& app, bool waldorf = false);

// The age in completed years at the reference date of a teacher born on
// day.month.year. Without a usable reference date the age is 0, as for a
// missing birth date, never a negative number.
int Alterberechnen(const core::App& app, int day, int month, int year);

// The text of the "Alter" cell: the age when day, month and year are all
// numbers, else "0".
QString AgeCellText(const core::App& app, const QVariant& day, const QVariant& month, const QVariant& year);

}  // namespace surveys::lid
