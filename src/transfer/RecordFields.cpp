#include "transfer/RecordFields.h"

#include "core/TextHelpers.h"
#include "platform/db/JetValues.h"

#include <QLocale>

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

std::optional<QString> WholeNumberField(const QVariant& value, int width)
{
    if (platform::db::isNull(value))
        return std::nullopt;
    return PadFieldWithZeros(FieldText(value).trimmed(), width);
}

std::optional<QString> HourField(const QVariant& value, int width)
{
    if (platform::db::isNull(value))
        return std::nullopt;
    return core::FormatDecimalField(FieldText(value), width);
}

}  // namespace transfer
