#include "platform/db/FieldType.h"

#include <QRegularExpression>

namespace platform::db {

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
    case FieldType::Text: return u"VARCHAR(" + QString::number(size > 0 ? size : 255) + u')';
    case FieldType::Binary: return QStringLiteral("BLOB");
    case FieldType::Memo: return QStringLiteral("LONGTEXT");
    }
    return QStringLiteral("VARCHAR(255)");
}

FieldType fieldTypeOfDeclared(const QString& declared, int* size)
{
    const QString d = declared.trimmed().toUpper();
    if (size)
        *size = 0;
    if (d.startsWith(u"VARCHAR") || d.startsWith(u"CHAR") || d.startsWith(u"TEXT") || d.startsWith(u"NVARCHAR")) {
        static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)"));
        const auto m = re.match(d);
        if (size)
            *size = m.hasMatch() ? m.captured(1).toInt() : 255;
        return FieldType::Text;
    }
    if (d == u"BIT" || d == u"BOOLEAN" || d == u"YESNO")
        return FieldType::Boolean;
    if (d == u"TINYINT" || d == u"BYTE")
        return FieldType::Byte;
    if (d == u"SMALLINT" || d == u"SHORT")
        return FieldType::Integer;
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
    return FieldType::Text;
}

}  // namespace platform::db
