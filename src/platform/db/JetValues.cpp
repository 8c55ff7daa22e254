/*
 * Reads loosely typed engine values as dates, numbers, truth values or text, and writes dates and
 * numbers back as text. toDateTime() and toNumber() first sort by the type the QVariant holds and
 * parse text only for the rest; Null or unreadable input gives no value. toText(), toLong() and
 * toBool() build on these two and turn a missing result into an empty string, 0 or false, so their
 * callers cannot tell Null from a real 0 or No. Nothing is kept between calls.
 */
#include "platform/db/JetValues.h"


#include <algorithm>
#include <cmath>

namespace platform::db {

namespace {

// Seconds may be left out, which is why ok3 starts true: "14:30" gives 14:30:00. "24:00" gives no
// value because QTime refuses it, "14:30:00.5" because toInt() does.
std::optional<QTime> parseTime(const QString& text)
{
    const QStringList hms = text.split(u':');
    if (hms.size() < 2 || hms.size() > 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = true;
    const int h = hms.at(0).toInt(&ok1);
    const int m = hms.at(1).toInt(&ok2);
    const int s = hms.size() == 3 ? hms.at(2).toInt(&ok3) : 0;
    const QTime t(h, m, s);
    if (!ok1 || !ok2 || !ok3 || !t.isValid())
        return std::nullopt;
    return t;
}

// Years of one or two characters fall between 1930 and 2029: "29" gives 2029, "30" gives 1930.
// Longer ones stay as written. The caller must test ok before using the result.
int fullYear(const QString& y, bool* ok)
{
    int year = y.toInt(ok);
    if (*ok && y.size() <= 2)
        year += year < 30 ? 2000 : 1900;
    return year;
}

}  // namespace

std::optional<QDateTime> toDateTime(const QVariant& value)
{
    if (isNull(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? std::optional(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC))
                                        : std::nullopt;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return std::nullopt;
        // Date and clock time are relabelled as UTC, not converted: 14:30 in any zone stays 14:30,
        // where toUTC() could move it to another day.
        return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        const double serial = value.toDouble();
        // Far past the last day a date holds (31.12.9999), or no number.
        if (!std::isfinite(serial) || std::fabs(serial) > 1e8)
            return std::nullopt;
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        const qint64 days = static_cast<qint64>(std::floor(serial));
        // The fraction is the time of day: 45048.5 gives 2 May 2023, 12:00. Rounding to whole
        // milliseconds absorbs the binary error of the fraction; one that rounds up to a full day
        // carries into the next date through addMSecs().
        const qint64 ms = std::llround((serial - static_cast<double>(days)) * 86400000.0);
        return base.addDays(days).addMSecs(ms);
    }
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The stored form first: "yyyy-MM-dd", read without splitting.
    if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        const auto digits = [&](int from, int count) {
            int v = 0;
            for (int i = from; i < from + count; ++i) {
                const int d = text.at(i).digitValue();
                if (d < 0)
                    return -1;
                v = v * 10 + d;
            }
            return v;
        };
        const QDate d(digits(0, 4), digits(5, 2), digits(8, 2));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0), Qt::UTC);
    }
    QString datePart = text;
    QString timePart;
    qsizetype split = text.indexOf(u' ');
    if (split < 0)
        split = text.indexOf(u'T');
    if (split > 0) {
        datePart = text.left(split);
        timePart = text.mid(split + 1).trimmed();
    }
    QDate date;
    bool ok1 = false, ok2 = false, ok3 = false;
    // The separator decides the order of the parts: "-" puts the year first, "." the day, "/" the
    // month, so "2.5.2023" and "5/2/2023" are both 2 May. Only the last two forms widen short
    // years.
    if (datePart.contains(u'-')) {
        const QStringList p = datePart.split(u'-');
        if (p.size() == 3)
            date = QDate(p.at(0).toInt(&ok1), p.at(1).toInt(&ok2), p.at(2).toInt(&ok3));
    } else if (datePart.contains(u'.')) {
        const QStringList p = datePart.split(u'.');
        if (p.size() == 3)
            date = QDate(fullYear(p.at(2), &ok3), p.at(1).toInt(&ok2), p.at(0).toInt(&ok1));
    } else if (datePart.contains(u'/')) {
        const QStringList p = datePart.split(u'/');
        if (p.size() == 3)
            date = QDate(fullYear(p.at(2), &ok3), p.at(0).toInt(&ok1), p.at(1).toInt(&ok2));
    } else if (datePart.contains(u':') && timePart.isEmpty()) {
        // A time alone lies on the engine's day zero.
        if (const auto t = parseTime(datePart))
            return QDateTime(QDate(1899, 12, 30), *t, Qt::UTC);
        return std::nullopt;
    }
    // The flags are still false when no separator matched or there were not three parts. The text
    // "45048" therefore ends here: a day number counts only as a numeric value.
    if (!ok1 || !ok2 || !ok3 || !date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        const auto t = parseTime(timePart);
        if (!t)
            return std::nullopt;
        time = *t;
    }
    return QDateTime(date, time, Qt::UTC);
}

QString isoText(const QDateTime& dt)
{
    // Midnight stands for "no time of day", so a date stored with 00:00:00 comes out like a bare
    // date.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString germanText(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

std::optional<double> toNumber(const QVariant& value)
{
    if (isNull(value))
        return std::nullopt;
    switch (value.typeId()) {
    // Yes is -1 as a number, and toText() writes the same "-1".
    case QMetaType::Bool: return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    default: break;
    }
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A German decimal comma, when the text has no point.
    if (text.contains(u',') && !text.contains(u'.'))
        text.replace(u',', u'.');
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // "nan" and "inf" read as numbers by toDouble() are words, not numbers.
    if (!std::isfinite(d) && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return d;
}

QString numberText(double value)
{
    // Below 1e15 a whole double fits qint64 exactly and prints in full. Others get 15 significant
    // digits, which hides binary noise: 0.1 + 0.2 gives "0.3".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString toText(const QVariant& value)
{
    if (isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: return numberText(value.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const std::optional<QDateTime> dt = toDateTime(value);
        return dt ? germanText(*dt) : QString();  // an invalid date reads as Null
    }
    default: return value.toString();
    }
}

qint64 toLong(const QVariant& value)
{
    const auto n = toNumber(value);
    if (!n || !std::isfinite(*n))
        return 0;
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
    return std::llround(*n);
}

// The whole trimmed text must be one of the words; digits such as "1" give no value.
std::optional<bool> truthWord(QStringView text)
{
    static const char* const yes[] = {"ja", "wahr", "true", "yes"};
    static const char* const no[] = {"nein", "falsch", "false", "no"};
    const QStringView t = text.trimmed();
    for (const char* w : yes)
        if (t.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* w : no)
        if (t.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

bool toBool(const QVariant& value)
{
    if (isNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Numbers go first, so the text "-1" is Yes and "0" is No. Of the words only "true" and "wahr"
    // count as Yes here; "ja" gives false, unlike in truthWord().
    const auto n = toNumber(value);
    if (n)
        return *n != 0.0;
    const QString t = value.toString().trimmed();
    return t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"wahr", Qt::CaseInsensitive) == 0;
}

}  // namespace platform::db
