#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

#include <initializer_list>

// A record type's line as data: its fields in line order, each with its
// position, width and column, how the writer fills it (rule and reset
// value), how the readers take it (cut and merge) and how the reader of the
// office's default data takes it. This is the one description of the line
// of the current version: the writer's buffer, its reset (ClearRecordNN)
// and its line (BuildRecordNNLine), the reader's layout (reader::
// ReaderLayoutOf, which adds what older files carried) and the default
// data's layout (defaults::DefaultLayout) follow from it, so a record type
// is a table plus the few rules the table cannot say.
namespace transfer {

// How the writer fills a field.
enum class FieldRule {
    Constant,      // the reset text is the field's literal (the record type)
    SchoolNumber,  // the logged-in school's number
    Text,          // the column's text, stored as it is
    TrimmedText,   // the column's text without leading and trailing blanks
    UpperText,     // the column's text in upper case; Null keeps the reset
    WholeNumber,   // the trimmed value zero-filled to the width; Null keeps the reset
    Hours,         // an hour value with two decimals, zero-filled to the width; Null keeps the reset
    YesNo,         // "1" when the column is true, else "0"
    Computed,      // set by the writer of the record type
};

// How a reader takes a field's text as its column's value.
enum class Cut {
    Skipped,      // takes room, stores nothing (or the reader reads it itself)
    AsCut,        // the text as cut, blanks included
    Trimmed,      // without leading and trailing blanks
    Upper,        // trimmed, in upper case
    Val,          // the number at the start of the text (VBA's Val; "" gives 0)
    WholeNumber,  // a whole number; blanks or other characters fail the field
    Code0,        // as cut; a text that begins with a character of code 0 is ""
};

// How a line's value meets the stored value when a line is merged into a
// row its key found.
enum class Merge {
    Set,           // replaces the stored value
    Add,           // added to the stored number (an empty stored value is 0)
    AddKeepEmpty,  // added to the stored number; an empty stored value stays empty
    SetWhenEmpty,  // only where the stored value is Null or blank
    NewRowOnly,    // only on a row the line adds
};

// How the reader of the office's default data takes a field's text.
enum class DefaultRule {
    None,             // not read from default data
    AsCut,            // the text as it stands, blanks included
    Trimmed,          // without leading and trailing blanks
    RightTrimmed,     // without trailing blanks (names)
    Upper,            // trimmed, in upper case (key letters, teacher codes)
    LeadingZero,      // trimmed; a one-character value gets a "0" in front ("5" gives "05")
    Number,           // the number at the start of the text, as Val reads it ("" gives 0)
    TrueIfOne,        // "1" true, anything else false
    FalseIfZero,      // "0" false, anything else true
    UnsetUnless,      // trimmed; the field's unset text ("***", "*") leaves the column unset
    VocationalGrade,  // trimmed; replaces the grade at vocational colleges only
};

struct FieldDef {
    int position = 0;  // 1-based position in the line
    int width = 0;
    // The column the field holds: the writer fills it from the column, the
    // readers store it into the column ("" none).
    const char16_t* source = u"";
    FieldRule rule = FieldRule::Text;
    const char16_t* reset = u"";  // the value after ClearRecordNN; "" is blanks
    Cut cut = Cut::Skipped;
    Merge merge = Merge::Set;
    DefaultRule preset = DefaultRule::None;
    const char16_t* unsetText = u"";  // DefaultRule::UnsetUnless: the text that leaves the column unset
};

class RecordLayout {
public:
    RecordLayout(QString recordType, int lineLength, std::initializer_list<FieldDef> fields);

    const QString& recordType() const { return m_type; }
    int lineLength() const { return m_lineLength; }
    const QVector<FieldDef>& fields() const { return m_fields; }
    // The index of the field at a position; -1 when no field starts there.
    int indexAt(int position) const;
    // The field at a position; the record's layout must have one there.
    const FieldDef& at(int position) const;
    // The first field holding a column (case ignored); null when none does.
    const FieldDef* find(QStringView column) const;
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
    // The line being filled: the fields one after the other in layout
    // order, each exactly its width wide, so that a value is written in
    // place and the line needs no joining.
    QString m_line;
    // The line with every field's value after a reset, made once for the
    // buffer's rows.
    QString m_resetLine;
    // Where each field starts in the line.
    QVector<int> m_offsets;
    // The layout's index of the field at each position (-1 where none
    // starts), so that a value set row after row finds its field at once.
    QVector<int> m_fieldAt;
    // The stretches of the line that Clear() resets (start, length):
    // every field but the record type and the school number.
    QVector<std::pair<int, int>> m_cleared;
};

}  // namespace transfer
