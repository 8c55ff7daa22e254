#pragma once

#include <QString>

// Rules the teacher checks share.
namespace surveys::lid::checks {

// Empty after the surrounding blanks are removed.
inline bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The number at the start of a text as the hour checks read it: blanks
// skipped, then digits with "." as the only decimal sign, up to the first
// other character; 0 when the text does not start with a number ("0,5"
// reads 0, "x1" reads 0).
double LeadingNumber(const QString& text);

}  // namespace surveys::lid::checks
