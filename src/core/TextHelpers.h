#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Filling and formatting of fixed-width fields and of numbers written into
// SQL and record files. A QVariant without a value stands for Null.
namespace core {

// padChar repeated (width - length) times in front of value; a longer value
// is never cut; Null gives width copies of padChar. A padChar of several
// characters is repeated whole.
QString PadLeft(const QVariant& value, const QString& padChar, int width);
// The same for a text, as the record writers pad thousands of fields: no
// detour through a QVariant.
QString PadLeft(const QString& text, const QString& padChar, int width);

// value followed by padChar repeated (width - length) times; never cut.
// Takes text only: the caller decides what a Null field means.
QString PadRight(const QString& value, const QString& padChar, int width);

// An hour value with "." as separator, completed to two decimals and padded
// with "0" on the left to width: "2.5" -> "0002.50" at width 7. More
// decimals are kept, a longer text is not cut, a comma is not a separator.
QString FormatDecimalField(const QString& text, int width);

// The value as text with its first "," replaced by "."; Null gives "".
QString CommaToPoint(const QVariant& value);

// Int(value * 10^digits + 0.5) / 10^digits in double precision, Int rounding
// towards minus infinity (2.5 -> 3, -2.5 -> -2). A value that is not a
// number gives 0.
double RoundHalfUp(const QVariant& value, const QVariant& digits);

// A number or numeric text as double; no value for Null and other text.
std::optional<double> NumericValue(const QVariant& value);

}  // namespace core
