#pragma once
#include "platform/base/Text.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <cmath>
#include <initializer_list>

// Rules the teacher checks share.
namespace surveys::lid::checks {

// A list of codes a check compares with, exactly.
using Codes = std::initializer_list<const char16_t*>;

// Whether the text is one of the codes, exactly as stored.
inline bool OneOf(const QString& value, Codes codes)
{
    for (const char16_t* code : codes)
        if (value == QStringView(code))
            return true;
    return false;
}

using platform::text::IsBlank;


// Hours are currency values: four decimals, as the stored values are summed.
inline qint64 Currency(double hours)
{
    return std::llround(hours * 10000.0);
}

// The number at the start of a text as the hour checks read it: blanks
// skipped, then digits with "." as the only decimal sign, up to the first
// other character; 0 when the text does not start with a number ("0,5"
// reads 0, "x1" reads 0).
double LeadingNumber(const QString& text);

}  // namespace surveys::lid::checks

namespace core {
class App;
}

namespace surveys::lid::checks {

// A capital letter as the checks know it: A to Z, Ä, Ö, Ü (codes 65 to 90,
// 196, 214, 220 of code page 1252); small letters and ß are not.
bool IsCapitalLetter(QChar ch);

// The number at the start of a text taken to a whole number, halves to the
// even number.
int WholeLeadingNumber(const QString& text);

// Whether the value equals, exactly, one entry of a loaded rule table (its
// first column).
bool InRuleTable(core::App& app, const QString& table, const QString& value);

}  // namespace surveys::lid::checks

namespace surveys::lid::checks {

// The groups of the kind of employment (L61BA) that the mandatory-hours
// checks share: V is "V" or "VA", T is "T", "TA" or "TS", N is "NA", "SB",
// "GB" or "ST", G is "G" or "AT". Commonly the one-letter codes are compared
// trimmed and the two-letter codes as stored; exactly compares every code as
// stored.
enum class EmploymentGroup { V, T, N, G };
bool InEmploymentGroup(EmploymentGroup group, const QString& L61BA, bool exactly = false);

// The other-school conditions of L61AND: blank, "A", "B"; commonly trimmed,
// exactly compares as stored (empty, "A", "B").
enum class OtherSchool { Blank, A, B };
bool MeetsOtherSchool(OtherSchool condition, const QString& L61AND, bool exactly = false);

// L61PS read as a number; a text that is no number ends the asking check
// through its error trap.
double RequiredHours(const QString& L61PS);

}  // namespace surveys::lid::checks
