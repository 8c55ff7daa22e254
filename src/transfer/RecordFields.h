#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The field encodings of the record file. Every field is a fixed-width text;
// these functions turn a column's value into the text the field stores. A
// QVariant without a value stands for Null.
namespace transfer {

// The value placed left-aligned in a field of width characters: blanks fill
// the rest, characters beyond the width are dropped.
QString StoreField(const QString& value, int width);

// A column's value as text: numbers with a point, without thousands
// separators and with at most 15 significant digits (0.1 + 0.2 gives
// "0.3"), whatever the machine's locale; dates as "dd.MM.yyyy"; "" for Null.
QString FieldText(const QVariant& value);

// "0" put in front until the text is width long; a text of that length or
// longer is returned unchanged (the field store cuts it).
QString PadFieldWithZeros(const QString& text, int width);

// The value as text, "0" put in front to width; Null gives width zeros.
QString PadWithZeros(const QVariant& value, int width);

// A class key for a six-character field: "5A01" gives "5A  01", "10A01"
// gives "10A 01" (the last two characters digits); Null gives six blanks;
// every other value is returned as it is.
QString FormatClassKeyField(const QVariant& value);

// A grade with one decimal: "2" gives "2.0", ".7" gives "0.7"; other texts
// are returned unchanged.
QString FormatGradeText(const QString& text);

// Every "," of the value's text becomes "."; a text without a comma gets
// ".0" appended ("2,5" gives "2.5", "3" gives "3.0").
QString DecimalCommaToPoint(const QVariant& value);

// A whole number from the trimmed text of the value, zero-filled to width;
// no value for Null.
std::optional<QString> WholeNumberField(const QVariant& value, int width);

// An hour value: its text with a point, at most 15 significant digits,
// completed to two decimals and zero-filled to width (cut there); no value
// for Null.
std::optional<QString> HourField(const QVariant& value, int width);

}  // namespace transfer
