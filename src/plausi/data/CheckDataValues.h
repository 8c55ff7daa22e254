#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// How the check data turn stored values and the texts of window cells into
// the fields of their records.
namespace plausi::data {

// A stored number as a whole number, halves going to the even number; no
// value for Null, for what is no number and for what int cannot hold.
std::optional<int> WholeNumberOf(const QVariant& value);

// A number taken to the nearest whole number, halves going to the even
// number; no value for what is not finite and for what int cannot hold.
std::optional<int> RoundedWholeNumber(double value);

// A cell's text as a whole number: blanks around it ignored, a point or a
// decimal comma, halves going to the even number; no value for an empty
// text or one that is no number.
std::optional<int> WholeNumberOfText(const QString& text);

// As WholeNumberOfText, and the truth words of a yes/no box as -1 and 0.
std::optional<int> WholeNumberOrTruthOfText(const QString& text);

// A cell's text as a truth value: 0 when it reads as false or as zero
// ("nein", "Falsch", "False", "0"); -1 for true, for a number other than
// zero and for any text that is no truth value, the empty text included.
int TruthOfText(const QString& text);

// The number at the start of a text: blanks are skipped, a point is the
// only decimal separator, reading stops at the first other character; taken
// to the nearest whole number, halves to the even one; 0 when the text does
// not start with a number.
int LeadingWholeNumber(const QString& text);

// A text left-aligned in a field of the given width: padded with blanks, or
// cut to the width.
QString FixedWidth(const QString& text, int width);

// An empty field of fixed width.
inline QString Blanks(int width)
{
    return QString(width, u' ');
}

}  // namespace plausi::data
