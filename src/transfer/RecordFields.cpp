#include "transfer/RecordFields.h"

#include "core/TextHelpers.h"
#include "platform/db/JetValues.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace transfer {

QString StoreField(const QString& value, int width)
{
    if (value.size() >= width)
        return value.left(width);
    return core::PadRight(value, QStringLiteral(" "), width);
}

QString FieldText(const QVariant& value)
{
    // Most fields are texts: given as they are, without the checks below.
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    if (platform::db::isNull(value))
        return {};
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
        return platform::db::toText(value);
    const double number = value.toDouble();
    QString text = platform::db::numberText(number);
    if (!text.contains(u'e'))
        return text;
    // Very large or very small numbers: the digits written out, never an
    // exponent, still rounded to 15 significant digits.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(number))));
    const int decimals = std::max(0, 14 - exponent);
    text = QLocale::c().toString(number, 'f', decimals);
    text.remove(QLocale::c().groupSeparator());
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString PadFieldWithZeros(const QString& text, int width)
{
    return core::PadLeft(text, QStringLiteral("0"), width);
}

QString PadWithZeros(const QVariant& value, int width)
{
    if (platform::db::isNull(value))
        return QString(width, u'0');
    return PadFieldWithZeros(FieldText(value), width);
}

QString FormatClassKeyField(const QVariant& value)
{
    if (platform::db::isNull(value))
        return QString(6, u' ');
    const QString key = FieldText(value);
    const auto lastTwoDigits = [&key] { return key.right(2).at(0).isDigit() && key.right(2).at(1).isDigit(); };
    if (key.size() == 4 && lastTwoDigits())
        return key.left(2) + u"  " + key.right(2);
    if (key.size() == 5 && lastTwoDigits())
        return key.left(3) + u' ' + key.right(2);
    return key;
}

QString FormatGradeText(const QString& text)
{
    if (text.size() == 1 && text != u".")
        return text + u".0";
    if (text.size() == 2 && text.startsWith(u'.'))
        return u'0' + text;
    return text;
}

QString DecimalCommaToPoint(const QVariant& value)
{
    QString text = FieldText(value);
    if (text.contains(u','))
        return text.replace(u',', u'.');
    return text + u".0";
}

namespace {

// The digits of a whole number of at least 0 behind zeros to the width (a
// longer number whole), then `tail`: what the text of the number padded
// with zeros gives, made in one string.
QString ZeroPaddedDigits(quint64 number, int width, QStringView tail = {})
{
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    const qsizetype size = std::max<qsizetype>(count + tail.size(), width);
    QString text(size, u'0');
    QChar* out = text.data() + (size - count - tail.size());
    while (count > 0)
        *out++ = QChar(digits[--count]);
    std::copy(tail.cbegin(), tail.cend(), out);
    return text;
}

}  // namespace

std::optional<QString> WholeNumberField(const QVariant& value, int width)
{
    if (platform::db::isNull(value))
        return std::nullopt;
    // A stored whole number, as nearly every count is: its digits straight
    // into the field.
    if (const int type = value.typeId(); type == QMetaType::Int || type == QMetaType::LongLong)
        if (const qint64 number = value.toLongLong(); number >= 0)
            return ZeroPaddedDigits(static_cast<quint64>(number), width);
    return PadFieldWithZeros(FieldText(value).trimmed(), width);
}

std::optional<QString> HourField(const QVariant& value, int width)
{
    if (platform::db::isNull(value))
        return std::nullopt;
    // Hours of at most two decimals, as nearly all are, written from their
    // hundredths: the double is exactly that many hundredths' nearest, so
    // its text has those decimals.
    if (value.typeId() == QMetaType::Double) {
        const double hours = value.toDouble();
        if (hours >= 0 && hours < 1e9) {
            const qint64 hundredths = std::llround(hours * 100.0);
            if (static_cast<double>(hundredths) / 100.0 == hours) {
                const char16_t decimals[] = {u'.', static_cast<char16_t>(u'0' + hundredths % 100 / 10),
                                             static_cast<char16_t>(u'0' + hundredths % 10)};
                return ZeroPaddedDigits(static_cast<quint64>(hundredths / 100), width, QStringView(decimals, 3));
            }
        }
    }
    return core::FormatDecimalField(FieldText(value), width);
}

}  // namespace transfer
