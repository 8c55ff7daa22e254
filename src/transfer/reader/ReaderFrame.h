#pragma once

#include "platform/base/Result.h"
#include "transfer/RecordLayout.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/RecordFileValues.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace core {
class App;
}

namespace platform::db {
class Database;
class RowWriter;
}  // namespace platform::db

// The frame every record reader follows. Parsing stands apart from storing:
// a reader cuts its lines into plain records by its layout table, then
// stores them in replace, merge or append mode. A line's values reach the
// database only as bound values; merge keys are compared as values, never
// pasted into a criterion.
namespace transfer::reader {

// How a field's text becomes its column's value, and how a merged line's
// value meets the stored one: the layouts' own (transfer/RecordLayout.h).
using transfer::Cut;
using transfer::Merge;

// What a field's presence can depend on.
struct CutContext {
    const RecordFileValues& file;
    const core::App& app;
    int lineLength = 0;
    bool deleteFirst = false;
    int variant = 0;  // a reader's own choice of layout, decided once per run
};

using FieldPresent = bool (*)(const CutContext&);

struct ReaderField {
    const char16_t* column = u"";  // "" for a skipped field
    Cut cut = Cut::AsCut;
    int width = 0;
    FieldPresent present = nullptr;  // null: always present
    Merge merge = Merge::Set;
};

// A record type's fields in line order from position 9, across versions.
struct ReaderLayout {
    QString recordType;
    QVector<ReaderField> fields;
    // ReaderLayoutOf: the other versions' fields and the presences that
    // named no field of the current layout, and so were left out (a fault
    // of the reader's table).
    QStringList misplaced;
};

// A field the current layout does not have, as a reader meets it: where
// files of other versions had it, or where longer lines than the program
// writes carry it. It stands before the current field at `before` (the
// line's length + 1: after the last field).
struct OtherField {
    int before = 0;
    ReaderField field;
};

// A field of the current layout that lines of some versions lack: present
// only where `present` holds.
struct FieldPresence {
    int position = 0;
    FieldPresent present = nullptr;
};

// The reader's layout of a record type from the one description of its
// current line: the fields from position 9, each read by its cut and merge
// (a field the readers do not take keeps its room), the other versions'
// fields put in where they stood and the current fields some versions lack
// made conditional.
ReaderLayout ReaderLayoutOf(const RecordLayout& current, const QVector<OtherField>& others = {},
                            const QVector<FieldPresence>& presence = {});

// One value of a plain record.
struct PlainValue {
    QString column;
    QVariant value;
    Merge merge = Merge::Set;
};

// A line cut by its layout: the values of the present fields, and the
// fields that failed.
struct PlainRecord {
    QString schoolNumber;  // characters 3-8
    QVector<PlainValue> values;
    QStringList errors;

    const PlainValue* find(const QString& column) const;
    QVariant value(const QString& column) const;
    // The value as text (Null as "").
    QString text(const QString& column) const;
    // By value: a value made for the call is moved in, not copied.
    void set(const QString& column, QVariant value, Merge merge = Merge::Set);
};

// A stored value as part of a merge key: Null stays Null, which no text
// of a line equals.
std::optional<QString> KeyPart(const QVariant& value);
std::optional<QString> TrimmedKeyPart(const QVariant& value);

// A column name of fixed text (a layout's, a reader's table of names) as a
// text over its own characters: naming it copies nothing, and the database
// layer finds its field by where the characters are. Only for names that
// live as long as the program.
QString ColumnName(const char16_t* column);

// The width of a field of the layout.
inline int FieldWidth(const ReaderLayout&, const ReaderField& field) { return field.width; }

// A field of a current layout as it stands in a line: shorter or empty where
// the line ends early (CutText).
inline QString CutField(const QString& line, const FieldDef& field)
{
    return CutText(line, field.position, field.width);
}
inline QStringView CutFieldView(const QString& line, const FieldDef& field)
{
    return CutView(line, field.position, field.width);
}

// Cuts a line into a plain record.
PlainRecord CutLine(const QString& line, const ReaderLayout& layout, const CutContext& context);

// The 1-based position where a column's field starts for a line of the
// context; 0 when the column is not present.
int FieldPosition(const ReaderLayout& layout, const CutContext& context, const QString& column);

// The text of a column's field as it stands in a line of the context:
// shorter or empty where the line ends early, empty when the column is not
// present.
QString LineFieldText(const QString& line, const ReaderLayout& layout, const CutContext& context, const QString& column);

// The converted value of one field's text; an error for a text the rule
// refuses.
platform::Result<QVariant> ConvertField(QStringView text, Cut cut);

// Val of a field's text as it stands in the line, as db::vbaVal reads it: a
// field of digits and blanks, as nearly every number field is, is read
// without a text of its own.
double ValOf(QStringView text);

enum class ApplyMode {
    Replace,  // the school's rows are deleted first; every line adds a row
    Merge,    // a line goes into the school's row its key finds, else a new row
    Append,   // every line adds a row
};

// A reader called with "delete first" replaces the school's rows, else it
// merges into them.
inline ApplyMode ModeOf(bool deleteFirst) { return deleteFirst ? ApplyMode::Replace : ApplyMode::Merge; }

struct TableTarget {
    QString table;
    ApplyMode mode = ApplyMode::Append;
    // Merge: the columns whose values find a stored row. Texts compare as
    // the database's JETTEXT collation does; a Null value finds only a Null.
    QStringList keyColumns;
    // A running id over the whole table: largest id + 1, then counted on.
    QString idColumn;
    // Merge, where a key is more than its columns' values: the key of a row
    // from its values (a stored row's, or a new row's as the line gives
    // them); the line's key is then passed to store().
    std::function<QVector<std::optional<QString>>(const std::function<QVariant(const QString&)>&)> rowKey;
    // Merge: given the key of each of the school's stored rows, in the order
    // they are read, while the index is read; for a reader that looks at the
    // stored keys beyond finding rows, without reading the rows again.
    std::function<void(const QVector<std::optional<QString>>&)> storedKey;
};

// The rows of one table of the school while a reader stores into it.
class TableStore {
public:
    TableStore(core::App& app, platform::db::Database& db, TableTarget target);
    ~TableStore();
    TableStore(const TableStore&) = delete;
    TableStore& operator=(const TableStore&) = delete;

    // Replace: deletes the school's rows, also for a reader without lines.
    // The table's writer, a merge's key index of the school's rows and the
    // first free id are made when a line first asks for them, so that a
    // reader without lines reads nothing; a table that cannot be written
    // then fails every line that stores.
    platform::Status open();
    // Makes now what the first line would: the writer, a merge's index (its
    // keys given to storedKey) and the first free id. Once; a failure
    // stays and fails the lines.
    platform::Status readStored() { return indexed(); }
    // Stores a record: the row its key finds (merge) or a new one. Every
    // row written gets "geprüft" as not yet checked, when the table has it.
    // The row's id, when the table has one.
    platform::Result<QVariant> store(const PlainRecord& record);
    // The same with the key the line's lookup forms (rowKey targets).
    platform::Result<QVariant> store(const PlainRecord& record, const QVector<std::optional<QString>>& lineKey);
    // The line of the last store was rolled back: a row it added is no
    // longer there for later lines to find.
    void forgetLastAdded();
    // Whether the last store added a row (False: it merged, or failed).
    bool addedLast() const { return m_addedLast; }
    // Merge: whether a line of this key finds a stored row.
    bool finds(const QVector<std::optional<QString>>& lineKey)
    {
        return merges() && indexed().ok() && m_index.count(lineKey) > 0;
    }
    // Merge: a column of the stored row a line of this key finds; Null when
    // it finds none.
    QVariant foundValue(const QVector<std::optional<QString>>& lineKey, const QString& column);

    const TableTarget& target() const { return m_target; }

private:
    struct KeyLess {
        bool operator()(const QVector<std::optional<QString>>& a, const QVector<std::optional<QString>>& b) const;
    };
    using Key = QVector<std::optional<QString>>;
    Key keyOf(const std::function<QVariant(const QString&)>& valueOf) const;
    // The key of a line's record, "zSNR" its school number.
    Key lineKeyOf(const PlainRecord& record) const;
    bool merges() const { return m_target.mode == ApplyMode::Merge && (m_target.rowKey || !m_target.keyColumns.isEmpty()); }
    platform::Result<QVariant> storeKeyed(const PlainRecord& record, const std::optional<Key>& lineKey);
    // The table's writer, opened once at the first line that needs it.
    platform::Status writerReady();
    // The writer, a merge's key index of the school's rows and the first
    // free id, once, at the first line that needs them.
    platform::Status indexed();
    // The fields every row writes, found once.
    void findRowFields();
    platform::Status readIndex();
    platform::Status writeValues(const PlainRecord& record, bool added);
    // Adds a line's row; its key, and in id its running id when the table
    // has one.
    platform::Result<qint64> addRow(const PlainRecord& record, QVariant& id);
    // The field of a record's value at a position (-1 none).
    int fieldIndexOf(int position, const QString& column);

    core::App& m_app;
    platform::db::Database& m_db;
    TableTarget m_target;
    // Writes the rows: adds them, and changes those the index finds (by
    // their row keys, the school's rows of the opening and the rows added).
    std::unique_ptr<platform::db::RowWriter> m_writer;
    std::map<Key, qint64, KeyLess> m_index;
    std::optional<Key> m_lastAdded;
    qint64 m_nextId = 1;
    bool m_opened = false;                           // open() has run
    std::optional<platform::Status> m_writerOpened;  // the opening of the writer, once done
    std::optional<platform::Status> m_indexRead;     // the reading of the index and id, once done
    bool m_rowFieldsFound = false;
    bool m_hasChecked = false;
    // The fields every row writes, found once (-1: none).
    int m_checkedField = -1;
    int m_activeField = -1;
    int m_schoolField = -1;
    int m_idField = -1;
    // The "geprüft" of every row written: the mark's stored text when the
    // field is a date, so that a row only hands it on.
    QVariant m_notChecked;
    bool m_addedLast = false;
    // The field of the column last met at each position of a record (-1:
    // none).
    struct KnownColumn {
        const QChar* at = nullptr;  // where the name's characters lie
        qsizetype size = 0;
        QString name;  // holds them
        int field = -1;
    };
    std::vector<KnownColumn> m_fieldAtPosition;
};

struct ReadingServices;

// One reader call: the working copy, the file's values, the program, and
// the services of the subsystems above the reader (none when not given).
struct ReaderCall {
    core::App& app;
    const RecordFileText& file;
    RecordFileValues& values;
    const ReadingServices* services = nullptr;
};

// What storing a line gave.
struct LineOutcome {
    bool stored = true;  // False: nothing of the line is kept
    QString reason;      // why the line goes to the rejected lines; "" none
};

// The outcome of a line whose row was stored (or not): a failed write
// rejects the line, else the notes the line gathered go with it.
LineOutcome StoredLineOutcome(const platform::Result<QVariant>& stored, const PlainRecord& row);

// The reading cycle over the first run of a record type: the status text,
// one transaction for the reader's writes and one unit per line (a line's
// row and side rows are stored together or not at all), the school-number
// test of each line, and every line with a failed field or unstored row
// logged once. beforeLines runs inside the transaction before the lines,
// also when the file holds none (a replace mode's DELETE belongs there); when
// it fails, nothing of the reader is kept. Without lines and beforeLines the
// call does nothing. Inside a reading's unit (values.unit) the transaction
// is a savepoint of the unit, and the rejected lines go to the unit. Lines
// of another school are refused before beforeLines runs; when every line of
// the run is another school's, nothing runs. The number of the school's
// lines of the run.
int ReadRecordRun(ReaderCall& call, const QString& recordType,
                  const std::function<platform::Status()>& beforeLines,
                  const std::function<LineOutcome(const QString& line)>& storeLine);

// Which lines a reading cycle takes, and what it shows meanwhile.
struct RunOptions {
    // Every line of the type wherever it stands in the file, lines of other
    // types passed over (a teacher file's detail lines); else the first run.
    bool wholeFile = false;
    // The busy status; "" gives ReadingStatusText of the type.
    QString statusText;
    // Runs in the transaction after beforeLines, only when there are lines:
    // the look-ups the lines need (parent rows), which a run without lines
    // would read for nothing. When it fails, nothing of the reader is kept.
    std::function<platform::Status()> beforeFirstLine;
    // Every line writes with one statement at most (its row's INSERT or
    // UPDATE through a TableStore, nothing else): that statement is whole or
    // backed out by itself, so a line needs no savepoint of its own. A line
    // that wrote and then failed all the same breaks this promise; as its
    // writes cannot be undone alone, nothing of the reader is kept.
    bool oneWritePerLine = false;
};

// The options of a run whose lines each write once.
inline RunOptions OneWritePerLine()
{
    RunOptions options;
    options.oneWritePerLine = true;
    return options;
}

// The same cycle over the lines the options select.
int ReadRecordRun(ReaderCall& call, const QString& recordType, const RunOptions& options,
                  const std::function<platform::Status()>& beforeLines,
                  const std::function<LineOutcome(const QString& line)>& storeLine);

// Why a line of another school's number is refused.
QString ForeignSchoolLineReason(const QString& school);

// The status text while a reader runs: "Lese Satzart " and the type.
QString ReadingStatusText(const QString& recordType);

}  // namespace transfer::reader
