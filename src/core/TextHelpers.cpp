/*
 * Reads numbers out of database values and writes them as fixed-width text. NumericValue decides
 * what counts as a number, and RoundHalfUp relies on it for both of its arguments.
 * TimeValueInModel rounds through RoundHalfUp, and FormatDecimalField pads through PadLeft. No
 * state is kept between calls.
 */
#include "core/TextHelpers.h"

#include <algorithm>

#include <cmath>

namespace core {

std::optional<double> NumericValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True counts as -1, as it does in Jet and Visual Basic.
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        break;
    }
    // Text is read with a point as separator whatever the locale: " 2.5 " gives 2.5, while "2,5"
    // and an empty text give no value.
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

QString PadLeft(const QVariant& value, const QString& padChar, int width)
{
    return PadLeft((value.isValid() && !value.isNull()) ? value.toString() : QString(), padChar, width);
}

QString PadLeft(const QString& text, const QString& padChar, int width)
{
    const qsizetype missing = width - text.size();
    if (missing <= 0)
        return text;
    // Here the result can exceed width: "ab" with two characters missing adds four. An empty
    // padChar adds nothing.
    if (padChar.size() != 1)
        return padChar.repeated(missing) + text;
    // One character, as nearly every caller pads: the padded text made at once.
    QString padded(width, padChar.front());
    // The text overwrites the tail of the filling: "7" at width 3 turns "000" into "007".
    std::copy(text.cbegin(), text.cend(), padded.begin() + missing);
    return padded;
}

QString PadRight(const QString& value, const QString& padChar, int width)
{
    const qsizetype missing = width - value.size();
    if (missing <= 0)
        return value;
    return value + padChar.repeated(missing);
}

QString FormatDecimalField(const QString& text, int width)
{
    QString t = text;
    const qsizetype dot = t.indexOf(u'.');
    // Only one branch applies: "12" becomes "12.00", "2.5" becomes "2.50", ".25" becomes "00.25"
    // and "1.25" becomes "01.25". PadLeft then fills up to width.
    if (dot < 0)
        t += u".00";
    else if (t.size() - dot - 1 == 1)
        t += u'0';
    else if (dot == 0)
        t.prepend(u"00");
    else if (dot == 1)
        t.prepend(u'0');
    return PadLeft(t, QStringLiteral("0"), width);
}

QString CommaToPoint(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    QString t = value.toString();
    const qsizetype comma = t.indexOf(u',');
    if (comma >= 0)
        t[comma] = u'.';
    return t;
}

double RoundHalfUp(const QVariant& value, const QVariant& digits)
{
    const auto v = NumericValue(value);
    const auto d = NumericValue(digits);
    if (!v || !d)
        return 0.0;
    // The powers of ten of whole digit counts are exact doubles: taken from
    // a table, as the hours of every teaching line are rounded here.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // The range test also guards the table index. Other digit counts go through pow: -1 rounds 25
    // to 30.
    const bool whole = *d >= 0 && *d <= 8 && std::floor(*d) == *d;
    const double scale = whole ? kPowers[static_cast<int>(*d)] : std::pow(10.0, *d);
    return std::floor(*v * scale + 0.5) / scale;
}

double TimeValueInModel(double value, int fromMinutesPerUnit, int toMinutesPerUnit)
{
    return RoundHalfUp(value * fromMinutesPerUnit / std::max(1, toMinutesPerUnit), 2);
}

}  // namespace core
