#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <initializer_list>

// A record type's line as data: its fields in line order, each with its
// position, width, source column, rule and reset value. The record buffer,
// its reset (ClearRecordNN) and the line builder (BuildRecordNNLine) follow
// from the layout, so a record type is a table plus the few rules the table
// cannot say.
namespace transfer {

enum class FieldRule {
    Constant,      // the reset text is the field's literal (the record type)
    SchoolNumber,  // the logged-in school's number
    Text,          // the column's text, stored as it is
    TrimmedText,   // the column's text without leading and trailing blanks
    WholeNumber,   // the trimmed value zero-filled to the width; Null keeps the reset
    YesNo,         // "1" when the column is true, else "0"
    Computed,      // set by the writer of the record type
};

struct FieldDef {
    int position = 0;  // 1-based position in the line
    int width = 0;
    const char16_t* source = u"";  // the column the field is filled from, if any
    FieldRule rule = FieldRule::Text;
    const char16_t* reset = u"";  // the value after ClearRecordNN; "" is blanks
};

class RecordLayout {
public:
    RecordLayout(QString recordType, int lineLength, std::initializer_list<FieldDef> fields);

    const QString& recordType() const { return m_type; }
    int lineLength() const { return m_lineLength; }
    const QVector<FieldDef>& fields() const { return m_fields; }
    // The index of the field at a position; -1 when no field starts there.
    int indexAt(int position) const;
    // Empty when the fields follow one another without gap or overlap from
    // position 1 and end at the line length; otherwise what is wrong.
    QString gaps() const;

private:
    QString m_type;
    int m_lineLength = 0;
    QVector<FieldDef> m_fields;
};

// The fields of one record type being filled for a row.
class RecordBuffer {
public:
    explicit RecordBuffer(const RecordLayout& layout);

    // ClearRecordNN: every field back to its reset value, except the record
    // type and the school number, which the writer sets once before its rows.
    void Clear();
    // Every field back to its reset value, record type and school number too.
    void ClearAll();
    // Stores a value in the field at position: left-aligned, blank-filled,
    // cut at the width.
    void Set(int position, const QString& value);
    QString Get(int position) const;
    // BuildRecordNNLine: the fields in layout order.
    QString BuildLine() const;

    const RecordLayout& layout() const { return m_layout; }

private:
    const RecordLayout& m_layout;
    QStringList m_values;
};

}  // namespace transfer
