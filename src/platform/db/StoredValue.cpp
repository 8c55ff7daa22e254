#include "platform/db/StoredValue.h"

#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"

#include <cmath>
#include <utility>

namespace platform::db {

namespace {

// The range of a whole-number field's type.
std::pair<qlonglong, qlonglong> WholeRange(FieldType type)
{
    switch (type) {
    case FieldType::Byte: return {0, 255};
    case FieldType::Integer: return {-32768, 32767};
    default: return {-2147483648LL, 2147483647LL};
    }
}

// into = value for a value of the type into holds already (a row's field
// given the same kind of value as in the row before): the value itself
// copied, without the variant's general copy and clearing.
template <typename T>
void AssignSameType(QVariant& into, const QVariant& value)
{
    if (into.typeId() == value.typeId() && !into.data_ptr().is_shared && !value.data_ptr().is_shared) {
        *static_cast<T*>(const_cast<void*>(into.constData())) = *static_cast<const T*>(value.constData());
        into.data_ptr().is_null = value.data_ptr().is_null;
    } else {
        into = value;
    }
}

// into = a plain value of a type kept inside the variant: written in place
// when into holds that type already, as a field given numbers row after row
// does.
template <typename T>
void PutPlain(QVariant& into, T value)
{
    if (into.typeId() == QMetaType::fromType<T>().id() && !into.data_ptr().is_shared) {
        *static_cast<T*>(const_cast<void*>(into.constData())) = value;
        into.data_ptr().is_null = false;
    } else {
        into = QVariant::fromValue(value);
    }
}

// The largest number a Single field holds, either way.
constexpr double kSingleLimit = 3.402823466e38;
// Currency: a whole number of ten-thousandths in 64 bits.
constexpr double kCurrencyLow = -922337203685477.5808;
constexpr double kCurrencyHigh = 922337203685477.5807;
// The days of the first and the last date a Date field holds (1.1.100 and
// 31.12.9999), counted from 30.12.1899.
constexpr double kFirstDay = -657434.0;
constexpr double kAfterLastDay = 2958466.0;

Error Refused(int number, const FieldFormat& f)
{
    return errors::make(number, u"(" + f.name + u")");
}

// A fraction as a field of the type stores it: 3349 past the type's range
// or infinite, 3421 for NaN.
Result<double> FittedFraction(const FieldFormat& f, double n)
{
    if (std::isnan(n))
        return Refused(errors::ConversionError, f);
    if (std::isinf(n))
        return Refused(errors::NumericOverflow, f);
    switch (f.typeValue) {
    case FieldType::Single:
        if (std::fabs(n) > kSingleLimit)
            return Refused(errors::NumericOverflow, f);
        return n;
    case FieldType::Currency: {
        if (n < kCurrencyLow || n > kCurrencyHigh)
            return Refused(errors::NumericOverflow, f);
        const double places = std::nearbyint(n * 10000.0) / 10000.0;
        return places == 0.0 ? 0.0 : places;  // no "-0"
    }
    default: return n;
    }
}

bool IsWhole(FieldType type)
{
    return type == FieldType::Byte || type == FieldType::Integer || type == FieldType::Long;
}

// The number of a text of digits alone, with a minus sign before them or
// not, as statements give whole numbers to number fields: read without the
// copies and the general reading of toNumber(). No value for any other text
// (blanks, a fraction, a decimal comma), which toNumber() reads.
std::optional<qlonglong> PlainWholeNumber(const QString& text)
{
    const qsizetype size = text.size();
    const QChar* c = text.constData();
    qsizetype i = size > 0 && c[0] == u'-' ? 1 : 0;
    if (size == i || size - i > 15)
        return std::nullopt;
    qlonglong n = 0;
    for (; i < size; ++i) {
        const char16_t d = c[i].unicode();
        if (d < u'0' || d > u'9')
            return std::nullopt;
        n = n * 10 + (d - u'0');
    }
    return c[0] == u'-' ? -n : n;
}

}  // namespace

Status putStoredValue(const FieldFormat& f, const QVariant& value, QVariant& into)
{
    // The values a field is given most often, a text to a text field and a
    // whole number to a whole-number field, are taken as they are: a text
    // only measured against the field's size, a number against the range.
    // A value of these types is Null only by the variant's own mark, read
    // here without a call.
    const int given = value.data_ptr().is_null ? QMetaType::UnknownType : value.typeId();
    if (f.typed && given == QMetaType::QString && (f.typeValue == FieldType::Text || f.typeValue == FieldType::Memo)) {
        if (f.typeValue == FieldType::Text && f.size > 0
            && static_cast<const QString*>(value.constData())->size() > f.size)
            return errors::make(errors::FieldTooSmall, u"(" + f.name + u")");
        AssignSameType<QString>(into, value);
        return {};
    }
    if (f.typed && given == QMetaType::LongLong && IsWhole(f.typeValue)) {
        const qlonglong n = *static_cast<const qlonglong*>(value.constData());
        const auto [lo, hi] = WholeRange(f.typeValue);
        if (n < lo || n > hi)
            return errors::make(errors::NumericOverflow, u"(" + f.name + u")");
        AssignSameType<qlonglong>(into, value);
        return {};
    }
    if (f.typed) {
        // Further values of a line stored as storedValue() stores them: a
        // Yes/No given as a truth value, a fraction to a number field, a
        // whole number of int size to a whole-number field, and Null.
        if (given == QMetaType::Bool && f.typeValue == FieldType::Boolean) {
            PutPlain<int>(into, *static_cast<const bool*>(value.constData()) ? -1 : 0);
            return {};
        }
        if (given == QMetaType::Double && f.typeValue == FieldType::Double) {
            const double n = *static_cast<const double*>(value.constData());
            if (!std::isfinite(n))
                return Refused(std::isnan(n) ? errors::ConversionError : errors::NumericOverflow, f);
            PutPlain<double>(into, n);
            return {};
        }
        if (given == QMetaType::Int && IsWhole(f.typeValue)) {
            const qlonglong n = *static_cast<const int*>(value.constData());
            const auto [lo, hi] = WholeRange(f.typeValue);
            if (n < lo || n > hi)
                return errors::make(errors::NumericOverflow, u"(" + f.name + u")");
            PutPlain<qlonglong>(into, n);
            return {};
        }
    }
    if (!value.isValid()) {
        into = QVariant();
        return {};
    }
    // A run gives a date field the same text row after row (the mark of
    // rows not yet checked): the text is read once, then only compared.
    const bool dateText = f.typed && given == QMetaType::QString && f.typeValue == FieldType::Date;
    thread_local QString lastDateGiven;
    thread_local QVariant lastDateStored;
    if (dateText && lastDateStored.isValid() && *static_cast<const QString*>(value.constData()) == lastDateGiven) {
        into = lastDateStored;
        return {};
    }
    auto stored = storedValue(f, value);
    if (!stored.ok())
        return stored.error();
    into = std::move(stored).value();
    if (dateText) {
        lastDateGiven = *static_cast<const QString*>(value.constData());
        lastDateStored = into;
    }
    return {};
}

Result<QVariant> storedValue(const FieldFormat& f, const QVariant& value)
{
    if (isNull(value))
        return QVariant();
    if (!f.typed)
        return value;
    // The values a field is given most often, a text to a text field and a
    // whole number to a number field, keep their value as it is.
    const int given = value.typeId();
    if (given == QMetaType::QString && (f.typeValue == FieldType::Text || f.typeValue == FieldType::Memo)) {
        if (f.typeValue == FieldType::Text && f.size > 0
            && static_cast<const QString*>(value.constData())->size() > f.size)
            return errors::make(errors::FieldTooSmall, u"(" + f.name + u")");
        return value;
    }
    switch (f.typeValue) {
    case FieldType::Text:
    case FieldType::Memo: {
        // A number that is none is stored as a statement binds it, on
        // every path: NaN as Null, infinity as the engine spells it.
        if (given == QMetaType::Double || given == QMetaType::Float) {
            const double n = value.toDouble();
            if (std::isnan(n))
                return QVariant();
            if (std::isinf(n))
                return QVariant(n > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf"));
        }
        const QString t = toText(value);
        if (f.typeValue == FieldType::Text && f.size > 0 && t.size() > f.size)
            return errors::make(errors::FieldTooSmall, u"(" + f.name + u")");
        return QVariant(t);
    }
    case FieldType::Boolean: {
        if (given == QMetaType::Bool)
            return QVariant(value.toBool() ? -1 : 0);
        if (given == QMetaType::QString || given == QMetaType::QByteArray) {
            if (const auto word = truthWord(value.toString()))
                return QVariant(*word ? -1 : 0);
        }
        const auto n = toNumber(value);
        if (!n || std::isnan(*n))
            return Refused(errors::ConversionError, f);
        return QVariant(*n != 0.0 ? -1 : 0);
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        const auto [lo, hi] = WholeRange(f.typeValue);
        if (given == QMetaType::LongLong || given == QMetaType::Int) {
            const qlonglong n = value.toLongLong();
            if (n < lo || n > hi)
                return errors::make(errors::NumericOverflow, u"(" + f.name + u")");
            return QVariant(n);
        }
        if (given == QMetaType::QString) {
            if (const auto n = PlainWholeNumber(*static_cast<const QString*>(value.constData()))) {
                if (*n < lo || *n > hi)
                    return errors::make(errors::NumericOverflow, u"(" + f.name + u")");
                return QVariant(*n);
            }
        }
        const auto n = toNumber(value);
        if (!n || std::isnan(*n))
            return Refused(errors::ConversionError, f);
        const double r = std::nearbyint(*n);
        if (!(r >= static_cast<double>(lo) && r <= static_cast<double>(hi)))
            return errors::make(errors::NumericOverflow, u"(" + f.name + u")");
        return QVariant(static_cast<qlonglong>(r));
    }
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency: {
        if (given == QMetaType::QString && f.typeValue != FieldType::Currency)
            if (const auto n = PlainWholeNumber(*static_cast<const QString*>(value.constData())))
                return QVariant(static_cast<double>(*n));
        const auto n = toNumber(value);
        if (!n)
            return Refused(errors::ConversionError, f);
        auto fitted = FittedFraction(f, *n);
        if (!fitted.ok())
            return fitted.error();
        return QVariant(fitted.value());
    }
    case FieldType::Date: {
        // A day number: NaN is none, a day past the dates a field holds
        // (or infinite) overflows.
        if (given == QMetaType::Double || given == QMetaType::Int || given == QMetaType::LongLong) {
            const double day = value.toDouble();
            if (std::isnan(day))
                return Refused(errors::ConversionError, f);
            if (!(day >= kFirstDay && day < kAfterLastDay))
                return Refused(errors::NumericOverflow, f);
        }
        const auto dt = toDateTime(value);
        if (!dt)
            return Refused(errors::ConversionError, f);
        if (dt->date().year() < 100 || dt->date().year() > 9999)
            return Refused(errors::NumericOverflow, f);
        // A run stores the same date row after row (the mark of rows not
        // yet checked): its text is made once.
        thread_local QDate lastDate;
        thread_local QTime lastTime;
        thread_local QString lastText;
        if (lastText.isEmpty() || lastDate != dt->date() || lastTime != dt->time()) {
            lastText = isoText(*dt);
            lastDate = dt->date();
            lastTime = dt->time();
        }
        return QVariant(lastText);
    }
    case FieldType::Binary:
        return value;
    }
    return value;
}

QVariant negatedValue(const QVariant& value)
{
    if (isNull(value))
        return value;
    switch (value.typeId()) {
    case QMetaType::Int: return QVariant(-static_cast<qlonglong>(value.toInt()));
    case QMetaType::LongLong: return QVariant(-value.toLongLong());
    case QMetaType::Double: return QVariant(-value.toDouble());
    case QMetaType::Bool: return QVariant(value.toBool() ? 1 : 0);  // True is -1
    default: break;
    }
    if (const auto n = toNumber(value))
        return QVariant(-*n);
    return value;
}

QVariant typedValue(const FieldFormat& f, const QVariant& stored)
{
    if (isNull(stored) || !f.typed)
        return stored;
    switch (f.typeValue) {
    case FieldType::Date: {
        const auto dt = toDateTime(stored);
        if (!dt)
            return stored;
        return dt->time() == QTime(0, 0) ? QVariant(dt->date()) : QVariant(*dt);
    }
    case FieldType::Boolean: return toBool(stored) ? -1 : 0;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: return static_cast<int>(stored.toLongLong());
    default: return stored;
    }
}

}  // namespace platform::db
