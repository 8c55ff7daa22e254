/*
 * Turns field types into the type names written in column declarations, and declarations back into
 * field types. Both readers, one for QString and one for raw UTF-8, only trim and upper-case their
 * text and then share one matching function, so they must normalize alike. No state is kept
 * between calls.
 */
#include "platform/db/FieldType.h"

#include "platform/db/DeclaredType.h"

#include <cstring>

namespace platform::db {

// Each name returned here must be read back as the same type by fieldTypeOfUpper(); a new type
// needs its name in both.
QString declaredType(FieldType type, int size)
{
    switch (type) {
    case FieldType::Boolean: return QStringLiteral("BIT");
    case FieldType::Byte: return QStringLiteral("TINYINT");
    case FieldType::Integer: return QStringLiteral("SMALLINT");
    case FieldType::Long: return QStringLiteral("INTEGER");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Single: return QStringLiteral("FLOAT");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Date: return QStringLiteral("DATETIME");
    // Only text carries a size: 40 gives VARCHAR(40), while zero or a negative size gives
    // VARCHAR(255).
    case FieldType::Text: return u"VARCHAR(" + QString::number(size > 0 ? size : 255) + u')';
    case FieldType::Binary: return QStringLiteral("BLOB");
    case FieldType::Memo: return QStringLiteral("LONGTEXT");
    }
    return QStringLiteral("VARCHAR(255)");
}

namespace {

// The characters of a text field's size: the first "(digits)" in the type.
int declaredSize(QStringView d)
{
    // Brackets without pure digits are passed over: "VARCHAR(40)" gives 40, "VARCHAR()" falls
    // through to 255.
    for (qsizetype open = d.indexOf(u'('); open >= 0; open = d.indexOf(u'(', open + 1)) {
        qsizetype end = open + 1;
        while (end < d.size() && d.at(end) >= u'0' && d.at(end) <= u'9')
            ++end;
        if (end > open + 1 && end < d.size() && d.at(end) == u')')
            return d.sliced(open + 1, end - open - 1).toInt();
    }
    return 255;
}

// d: trimmed and upper-cased.
FieldType fieldTypeOfUpper(QStringView d, int* size)
{
    // Cleared first, so every type but the text ones below reports size 0.
    if (size)
        *size = 0;
    if (d.startsWith(u"VARCHAR") || d.startsWith(u"CHAR") || d.startsWith(u"TEXT") || d.startsWith(u"NVARCHAR")) {
        if (size)
            *size = declaredSize(d);
        return FieldType::Text;
    }
    if (d == u"BIT" || d == u"BOOLEAN" || d == u"YESNO")
        return FieldType::Boolean;
    if (d == u"TINYINT" || d == u"BYTE")
        return FieldType::Byte;
    if (d == u"SMALLINT" || d == u"SHORT")
        return FieldType::Integer;
    // The prefix takes both INT and INTEGER; TINYINT and SMALLINT do not start with it.
    if (d.startsWith(u"INT") || d == u"LONG" || d == u"COUNTER" || d == u"AUTOINCREMENT")
        return FieldType::Long;
    if (d == u"CURRENCY" || d == u"MONEY" || d.startsWith(u"DECIMAL") || d.startsWith(u"NUMERIC"))
        return FieldType::Currency;
    if (d == u"FLOAT" || d == u"SINGLE" || d == u"REAL4")
        return FieldType::Single;
    if (d == u"DOUBLE" || d == u"REAL")
        return FieldType::Double;
    if (d == u"DATETIME" || d == u"DATE" || d == u"TIMESTAMP")
        return FieldType::Date;
    if (d == u"BLOB" || d == u"LONGBINARY" || d == u"BINARY")
        return FieldType::Binary;
    if (d == u"LONGTEXT" || d == u"MEMO")
        return FieldType::Memo;
    // An empty or unknown declaration counts as text, but with size 0 rather than 255.
    return FieldType::Text;
}

}  // namespace

FieldType fieldTypeOfDeclared(const QString& declared, int* size)
{
    return fieldTypeOfUpper(declared.trimmed().toUpper(), size);
}

// The text must not be null, since strlen reads it at once; sqlite3_column_decltype gives null for
// a column that is an expression.
FieldType fieldTypeOfDeclaredText(const char* declared, int* size)
{
    // A short type of ASCII letters is trimmed and upper-cased into a
    // buffer on the stack; anything else goes the way of every text.
    constexpr std::size_t kShort = 64;
    const std::size_t length = std::strlen(declared);
    if (length < kShort) {
        char16_t upper[kShort];
        std::size_t n = 0;
        bool ascii = true;
        for (std::size_t i = 0; i < length && ascii; ++i) {
            // Without the unsigned cast, a UTF-8 byte could be negative where char is signed and
            // pass as ASCII.
            const auto c = static_cast<unsigned char>(declared[i]);
            ascii = c < 0x80;
            upper[n++] = static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
        }
        if (ascii) {
            // The same ASCII blanks that QString::trimmed() removes.
            const auto isBlank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
            std::size_t from = 0;
            while (from < n && isBlank(upper[from]))
                ++from;
            while (n > from && isBlank(upper[n - 1]))
                --n;
            // The view carries its own length, as the buffer has no terminator.
            return fieldTypeOfUpper(QStringView(upper + from, static_cast<qsizetype>(n - from)), size);
        }
    }
    return fieldTypeOfDeclared(QString::fromUtf8(declared), size);
}

}  // namespace platform::db
