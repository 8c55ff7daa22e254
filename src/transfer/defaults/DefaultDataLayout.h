#pragma once

#include "transfer/RecordLayout.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The office's default-data file ("LV" + school number + "." + year + "0"):
// a record file of addresses (02), leaver tracks (51) and teachers (61 to
// 67) in the record file's layouts (transfer/layouts), whose fields say
// how this reader takes them. The parser turns a line into a plain record
// apart from storing it, and every reader of default data takes its values
// from it.
namespace transfer::defaults {

// How a field's text becomes its column's value (transfer/RecordLayout.h).
using DefaultRule = transfer::DefaultRule;

struct DefaultField {
    int position = 0;  // 1-based
    int width = 0;
    const char16_t* column = u"";
    DefaultRule rule = DefaultRule::Trimmed;
    const char16_t* unsetText = u"";  // UnsetUnless: the text that leaves the column unset
};

struct DefaultRecordLayout {
    QString recordType;
    int lineLength = 0;
    QVector<DefaultField> fields;
};

// The fields of record types 02, 51 and 61 to 67 this reader takes, from
// their layouts; null for any other type.
const DefaultRecordLayout* DefaultLayout(const QString& recordType);
// Every layout, in record-type order.
QVector<const DefaultRecordLayout*> DefaultLayouts();

// What a line's values depend on besides the line.
struct DefaultParseContext {
    QString schoolYearText;            // "2023 2024"
    bool isVocationalCollege = false;  // school forms BK and SB: the grade of record 51 from positions 20-21
};

// A line cut by its layout. Columns the rule leaves unset are absent.
struct DefaultRecord {
    QString recordType;    // characters 1-2
    QString schoolNumber;  // characters 3-8
    QHash<QString, QVariant> values;
    QHash<QString, QString> raw;  // every field's text as it stands in the line

    bool has(const QString& column) const { return values.contains(column.toUpper()); }
    QVariant value(const QString& column) const { return values.value(column.toUpper()); }
    // The value as text; "" when unset.
    QString text(const QString& column) const;
    double number(const QString& column) const;
    // The field's text as it stands (blanks kept); "" past the line's end.
    QString rawText(const QString& column) const { return raw.value(column.toUpper()); }
};

// Cuts a line by the layout of its record type (characters 1-2). A line
// shorter than its layout gives empty fields past its end; a record type
// without layout gives only its type and school number.
DefaultRecord ParseDefaultLine(const QString& line, const DefaultParseContext& context);

// The first year of the school-year text minus 1: the year of the default
// data ("2023 2024" gives 2022).
int DefaultDataYear(const QString& schoolYearText);
// Record 02: the last four characters of the first 02 line are that year.
bool AddressDefaultsYearOk(const QString& line, const QString& schoolYearText);
// Record 51: the four characters ending one before the end of the line.
bool LeaverDefaultsYearOk(const QString& line, const QString& schoolYearText);

// The year part of the file name: the setting upper-cased when it is
// exactly two characters long, else characters 3-4 of the school-year text.
QString DefaultDataYearPart(const QString& setting, const QString& schoolYearText);
// "LV" + school number + "." + year part + "0".
QString DefaultDataFileName(const QString& schoolNumber, const QString& yearPart);

// B02DAT of an address: "2017" for kinds "5", "6" and "7", else the first
// year of the school-year text.
QString AddressDataYear(const QString& kind, const QString& schoolYearText);
// A predefined address hidden in the class forms: B02VOR 1, B02DAT before
// B02VORDAT, kind "5", "6" or "7".
bool IsHiddenDefaultAddress(const QVariant& vor, const QString& dat, const QString& vordat, const QString& kind);

// Stored values compared as the restorations match rows: texts as the
// database compares them (case and trailing blanks do not count), Null
// equal to an empty text; numbers by value, Null equal to 0 (the default
// tables' numbers default to 0).
bool SameStoredText(const QVariant& a, const QVariant& b);
bool SameStoredNumber(const QVariant& a, const QVariant& b);

}  // namespace transfer::defaults
