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

// A time value (weekly hours of a teaching line, a teacher's hours) given in
// one lesson-time model as the other holds it. The models are named by their
// minutes per unit: 45 the hour model, 1 the minute model (a target of 0
// counts as 1).
// The value is converted and then kept to hundredths, the precision of the
// record files' hour fields, rounded half up: a school's half hour stays a
// half hour (1.5 stays 1.5, 67.5 minutes are 1.5 hours), 100 minutes are
// 2.22 hours, 1.5 hours are 67.5 minutes.
double TimeValueInModel(double value, int fromMinutesPerUnit, int toMinutesPerUnit);

// A number or numeric text as double; no value for Null and other text.
std::optional<double> NumericValue(const QVariant& value);

}  // namespace core
