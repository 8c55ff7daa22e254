/*
 * Turns stored values and cell texts into whole numbers, truth values and fixed-width texts. The
 * number readers end in RoundedWholeNumber, so rounding and the int range are decided in one
 * place; the truth readers try the truth words first and then a number.
 */
#include "plausi/data/CheckDataValues.h"

#include "platform/db/JetValues.h"

#include <cmath>
#include <limits>

namespace plausi::data {

std::optional<int> RoundedWholeNumber(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value);  // the default rounding: halves to even
    // The range is tested after rounding and before the cast, because casting a double that int
    // cannot hold is undefined. 2.5 gives 2 and 3.5 gives 4.
    if (r < static_cast<double>(std::numeric_limits<int>::min())
        || r > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(r);
}

std::optional<int> WholeNumberOf(const QVariant& value)
{
    const auto n = platform::db::toNumber(value);
    return n ? RoundedWholeNumber(*n) : std::nullopt;
}

std::optional<int> WholeNumberOfText(const QString& text)
{
    const auto n = platform::db::toNumber(QVariant(text));
    return n ? RoundedWholeNumber(*n) : std::nullopt;
}

std::optional<int> WholeNumberOrTruthOfText(const QString& text)
{
    if (const auto b = platform::db::truthWord(text))
        return *b ? -1 : 0;
    return WholeNumberOfText(text);
}

int TruthOfText(const QString& text)
{
    if (const auto b = platform::db::truthWord(text))
        return *b ? -1 : 0;
    if (const auto n = platform::db::toNumber(QVariant(text)))
        return *n == 0.0 ? 0 : -1;
    return -1;
}

int LeadingWholeNumber(const QString& text)
{
    // Blanks go everywhere, not just in front, so "1 234" reads as 1234.
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < s.size() && s.at(i).isDigit())
        ++i;
    // One digit on either side of the point is enough: ".7" gives 1, "12,7" stops at the comma and
    // gives 12, and a lone "-" or "." gives 0.
    bool digits = i > digitsFrom;
    if (i < s.size() && s.at(i) == u'.') {
        ++i;
        const qsizetype fractionFrom = i;
        while (i < s.size() && s.at(i).isDigit())
            ++i;
        digits = digits || i > fractionFrom;
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double d = s.left(i).toDouble(&ok);
    return ok ? RoundedWholeNumber(d).value_or(0) : 0;
}

QString FixedWidth(const QString& text, int width)
{
    return text.leftJustified(width, u' ', true);
}

}  // namespace plausi::data
