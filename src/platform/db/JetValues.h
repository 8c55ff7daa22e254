#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// Conversions between the engine's values and text, shared by the SQL
// functions, the recordsets and the domain functions. A QVariant without a
// value stands for Null.
namespace platform::db {

inline bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A value as Qt gives it as text, "" for Null: dates, truth values and
// numbers keep Qt's own form ("2023-05-02", "true", "2.5"); toText gives
// them as the engine does.
inline QString textOf(const QVariant& v)
{
    return isNull(v) ? QString() : v.toString();
}

// Whether a value is Null or a text of white space only.
inline bool IsBlank(const QVariant& v)
{
    return isNull(v) || v.toString().trimmed().isEmpty();
}

// A date or date and time from a value (without a time zone: dates are
// calendar dates, never shifted): QDate/QDateTime, ISO text
// ("2023-05-02", "2023-05-02 14:30:00"), German text ("2.5.2023",
// "02.05.23 14:30"), the statements' "5/2/2023", or a day number counted
// from 30 December 1899.
std::optional<QDateTime> toDateTime(const QVariant& value);

// The stored form of a date: "yyyy-MM-dd", with " hh:mm:ss" when it has a
// time of day.
QString isoText(const QDateTime& dt);

// The shown form: "dd.MM.yyyy", with " hh:mm:ss" when it has a time of day.
QString germanText(const QDateTime& dt);

// A number from a value: numbers, and texts that hold one ("12", " 2.5",
// "2,5"); no value for anything else ("NaN" and "inf" are no numbers; a
// text of digits too large for a double gives an infinite one).
std::optional<double> toNumber(const QVariant& value);

// A number as text without a needless fraction ("5", "2.5").
QString numberText(double value);

// Text of a value as the engine's & and CStr give it ("" for Null).
QString toText(const QVariant& value);

// A 32-bit count or key from a value; 0 for Null and non-numbers.
qint64 toLong(const QVariant& value);

// Yes/No from a value: Null and 0 are No.
bool toBool(const QVariant& value);

// The truth words of the program's own texts (a grid shows a Yes/No as
// "ja"/"nein"): "ja", "wahr", "true", "yes" are Yes, "nein", "falsch",
// "false", "no" are No, in any case and with blanks around; no value for
// any other text.
std::optional<bool> truthWord(QStringView text);

}  // namespace platform::db
