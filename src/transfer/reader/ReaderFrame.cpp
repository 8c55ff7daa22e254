#include "transfer/reader/ReaderFrame.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWriter.h"
#include "platform/db/WriteWatch.h"
#include "platform/ui/MessageService.h"
#include "transfer/RecordLayout.h"
#include "transfer/reader/ReadingUnit.h"

#include <cmath>
#include <optional>
#include <string>

namespace transfer::reader {

using platform::Error;
using platform::Result;
using platform::Status;
namespace db = platform::db;

namespace {

// Whether two characters of ASCII are the same letter in either case, or
// the same other character.
inline bool SameAsciiFolded(char16_t x, char16_t y)
{
    if (x == y)
        return true;
    const char16_t lx = x | 0x20;
    return lx == (y | 0x20) && lx >= u'a' && lx <= u'z';
}

// Column names compare without regard to case. Texts of other lengths never
// match that way, so most names a search passes over are told apart by their
// length alone; names of letters, digits and marks of ASCII (as nearly all
// are) are folded here, any other character by Qt's comparison.
bool SameColumnName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // A layout's names, and the names a reader asks by, are mostly the same
    // characters: known by their place before any is compared.
    if (a.data() == b.data())
        return true;
    // Names of one table share their beginning and mostly differ at their
    // end: the last characters tell most of them apart at once.
    if (!a.isEmpty()) {
        const char16_t x = a.back().unicode();
        const char16_t y = b.back().unicode();
        if ((x | y) < 0x80 && !SameAsciiFolded(x, y))
            return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if ((x | y) >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        const char16_t lx = x | 0x20;
        if (lx != (y | 0x20) || lx < u'a' || lx > u'z')
            return false;
    }
    return true;
}

// The same for a layout's name, without measuring the name first: most
// names a search passes over differ in their first characters.
bool SameColumnName(QStringView a, const char16_t* b)
{
    if (a.data() == reinterpret_cast<const QChar*>(b))
        return std::char_traits<char16_t>::find(b, static_cast<std::size_t>(a.size()), 0) == nullptr && b[a.size()] == 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i];
        if (y == 0)
            return false;
        if (x == y)
            continue;
        if ((x | y) >= 0x80)
            return SameColumnName(a, QStringView(b));
        const char16_t lx = x | 0x20;
        if (lx != (y | 0x20) || lx < u'a' || lx > u'z')
            return false;
    }
    return b[a.size()] == 0;
}

}  // namespace

QString ColumnName(const char16_t* column)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(column),
                                static_cast<qsizetype>(std::char_traits<char16_t>::length(column)));
}

const PlainValue* PlainRecord::find(const QString& column) const
{
    // Most names are told apart by their length, here without a call.
    const qsizetype size = column.size();
    for (const PlainValue& v : values)
        if (v.column.size() == size && SameColumnName(v.column, column))
            return &v;
    return nullptr;
}

QVariant PlainRecord::value(const QString& column) const
{
    const PlainValue* v = find(column);
    return v ? v->value : QVariant();
}

QString PlainRecord::text(const QString& column) const
{
    const PlainValue* v = find(column);
    if (!v)
        return QString();
    // A text, as most values of a line are, is shared as it is.
    if (v->value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v->value.constData());
    return platform::db::toText(v->value);
}

LineOutcome StoredLineOutcome(const platform::Result<QVariant>& stored, const PlainRecord& row)
{
    if (!stored.ok())
        return LineOutcome{false, stored.error().description};
    return LineOutcome{true, row.errors.join(QStringLiteral("; "))};
}

void PlainRecord::set(const QString& column, QVariant value, Merge merge)
{
    // Looked for without a copy of values shared with another record.
    if (const PlainValue* found = find(column)) {
        PlainValue& v = values[found - values.constData()];
        v.value = std::move(value);
        v.merge = merge;
        return;
    }
    if (values.capacity() == 0)
        values.reserve(24);  // a record's usual number of values, grown once
    values.append({column, std::move(value), merge});
}

namespace {

// A value's text as toText() gives it; a text, as most key parts are, is
// shared as it is instead of going through the variant's conversion.
QString KeyText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    return db::toText(value);
}

}  // namespace

std::optional<QString> KeyPart(const QVariant& value)
{
    if (db::isNull(value))
        return std::nullopt;
    return KeyText(value);
}

std::optional<QString> TrimmedKeyPart(const QVariant& value)
{
    if (db::isNull(value))
        return std::nullopt;
    return KeyText(value).trimmed();
}

ReaderLayout ReaderLayoutOf(const RecordLayout& current, const QVector<OtherField>& others,
                            const QVector<FieldPresence>& presence)
{
    ReaderLayout layout{current.recordType(), {}, {}};
    const auto otherFieldsBefore = [&](int position) {
        for (const OtherField& other : others)
            if (other.before == position)
                layout.fields.append(other.field);
    };
    for (const FieldDef& field : current.fields()) {
        if (field.position < 9)
            continue;  // the record type and the school number
        otherFieldsBefore(field.position);
        FieldPresent present = nullptr;
        for (const FieldPresence& p : presence)
            if (p.position == field.position)
                present = p.present;
        if (field.cut == Cut::Skipped)
            layout.fields.append({u"", Cut::Skipped, field.width, present});
        else
            layout.fields.append({field.source, field.cut, field.width, present, field.merge});
    }
    otherFieldsBefore(current.lineLength() + 1);
    for (const OtherField& other : others)
        if (other.before != current.lineLength() + 1 && (other.before < 9 || current.indexAt(other.before) < 0))
            layout.misplaced.append(u"before " + QString::number(other.before) + u": "
                                    + QString::fromUtf16(other.field.column));
    for (const FieldPresence& p : presence)
        if (p.position < 9 || current.indexAt(p.position) < 0)
            layout.misplaced.append(u"presence at " + QString::number(p.position));
    return layout;
}

namespace {

// A text put into a value without a copy of it that is counted up and down.
void PutText(QVariant& into, QString&& text)
{
    if (into.typeId() != QMetaType::QString)
        into = QVariant(QString());
    into.setValue(std::move(text));  // moved into the value's own text
}

// Val of a field of ASCII digits and blanks, as nearly every number field
// of a line is: the digits read as a whole number, blanks passed over as
// Val passes them over. No value for any other text (a sign, a point, more
// digits than a double holds exactly), which Val itself reads.
std::optional<qint64> PlainDigits(QStringView text)
{
    qint64 v = 0;
    int digits = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digits > 15)
                return std::nullopt;
            v = v * 10 + (c - u'0');
        } else if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') {
            return std::nullopt;
        }
    }
    return v;
}

// The converted value of a field's text, put into a value of the record;
// False, with the reason, for a text the rule refuses.
bool ConvertInto(QStringView text, Cut cut, QVariant& into, QString* reason)
{
    // The field is read where it stands in the line; only the value kept is
    // made a text of its own.
    switch (cut) {
    case Cut::AsCut:
        PutText(into, text.toString());
        return true;
    case Cut::Trimmed:
        PutText(into, text.trimmed().toString());
        return true;
    case Cut::Upper:
        PutText(into, text.trimmed().toString().toUpper());
        return true;
    case Cut::Val: {
        if (const std::optional<qint64> plain = PlainDigits(text)) {
            into = QVariant(*plain);
            return true;
        }
        const double v = db::vbaVal(text.toString());
        if (v == std::floor(v) && std::abs(v) < 9.0e15)
            into = QVariant(static_cast<qint64>(v));
        else
            into = QVariant(v);
        return true;
    }
    case Cut::WholeNumber: {
        bool ok = false;
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok) {
            if (reason)
                *reason = QStringLiteral("Typen unverträglich: \"") + text + u"\" ist keine ganze Zahl";
            return false;
        }
        into = QVariant(v);
        return true;
    }
    case Cut::Code0:
        PutText(into, text.startsWith(QChar(0)) ? QString() : text.toString());
        return true;
    case Cut::Skipped:
        into = QVariant();
        return true;
    }
    into = QVariant();
    return true;
}

}  // namespace

double ValOf(QStringView text)
{
    if (const std::optional<qint64> plain = PlainDigits(text))
        return static_cast<double>(*plain);
    return db::vbaVal(text.toString());
}

Result<QVariant> ConvertField(QStringView text, Cut cut)
{
    QVariant value;
    QString reason;
    if (!ConvertInto(text, cut, value, &reason))
        return Error{13, reason};
    return value;
}

PlainRecord CutLine(const QString& line, const ReaderLayout& layout, const CutContext& context)
{
    PlainRecord record;
    // The school's own number, as nearly every line carries, is shared.
    const QStringView school = CutView(line, 3, 6);
    record.schoolNumber = school == context.app.school.CurrentSchoolNumber ? context.app.school.CurrentSchoolNumber
                                                                           : school.toString();
    // Room for the values a reader adds to those of the line.
    record.values.reserve(layout.fields.size() + 8);
    int start = 9;
    for (const ReaderField& field : layout.fields) {
        if (field.present && !field.present(context))
            continue;
        const int width = FieldWidth(layout, field);
        if (field.cut != Cut::Skipped && field.column[0] != 0) {
            // The value is made where the record keeps it.
            PlainValue& v = record.values.emplace_back();
            v.column = ColumnName(field.column);
            v.merge = field.merge;
            QString reason;
            if (!ConvertInto(CutView(line, start, width), field.cut, v.value, &reason)) {
                record.errors.append(v.column + u": " + reason);
                record.values.removeLast();
            }
        }
        start += width;
    }
    return record;
}

int FieldPosition(const ReaderLayout& layout, const CutContext& context, const QString& column)
{
    int start = 9;
    for (const ReaderField& field : layout.fields) {
        if (field.present && !field.present(context))
            continue;
        if (SameColumnName(column, field.column))
            return start;
        start += FieldWidth(layout, field);
    }
    return 0;
}

QString LineFieldText(const QString& line, const ReaderLayout& layout, const CutContext& context, const QString& column)
{
    int start = 9;
    for (const ReaderField& field : layout.fields) {
        if (field.present && !field.present(context))
            continue;
        if (SameColumnName(column, field.column))
            return CutText(line, start, FieldWidth(layout, field));
        start += FieldWidth(layout, field);
    }
    return {};
}

// ---------------------------------------------------------------------------

TableStore::TableStore(core::App& app, db::Database& database, TableTarget target)
    : m_app(app), m_db(database), m_target(std::move(target))
{
}

TableStore::~TableStore() = default;

bool TableStore::KeyLess::operator()(const Key& a, const Key& b) const
{
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].has_value() != b[i].has_value())
            return !a[i].has_value();  // Null before every text
        // The same text compares equal under any collation; the parts a
        // school's keys share (its number, mostly the first parts) are told
        // so without weighing their characters.
        if (!a[i] || *a[i] == *b[i])
            continue;
        const int c = db::compareJetText(*a[i], *b[i]);
        if (c != 0)
            return c < 0;
    }
    return a.size() < b.size();
}

TableStore::Key TableStore::keyOf(const std::function<QVariant(const QString&)>& valueOf) const
{
    if (m_target.rowKey)
        return m_target.rowKey(valueOf);
    Key key;
    key.reserve(m_target.keyColumns.size());
    for (const QString& column : m_target.keyColumns)
        key.append(KeyPart(valueOf(column)));
    return key;
}

TableStore::Key TableStore::lineKeyOf(const PlainRecord& record) const
{
    if (m_target.rowKey)
        return m_target.rowKey([&](const QString& column) {
            return SameColumnName(column, u"zSNR") ? QVariant(record.schoolNumber) : record.value(column);
        });
    // The key columns' values as KeyPart makes them, read from the record
    // without a copy of each value on the way.
    Key key;
    key.reserve(m_target.keyColumns.size());
    for (const QString& column : m_target.keyColumns) {
        if (SameColumnName(column, u"zSNR")) {
            key.append(record.schoolNumber);
            continue;
        }
        const PlainValue* v = record.find(column);
        if (!v || db::isNull(v->value))
            key.append(std::nullopt);
        else if (v->value.typeId() == QMetaType::QString)
            key.append(*static_cast<const QString*>(v->value.constData()));
        else
            key.append(db::toText(v->value));
    }
    return key;
}

namespace {

// The mark of rows not yet checked, from its text: read once for a text (a
// reading opens a store for each reader of each file).
struct NotCheckedMark {
    QDateTime mark;
    QString storedText;  // as a date field stores it
};

const NotCheckedMark& NotCheckedMarkOf(const QString& text)
{
    thread_local QString lastText;
    thread_local NotCheckedMark last;
    if (lastText != text || last.mark.isNull()) {
        last.mark = QDateTime(QDate::fromString(text, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        last.storedText = db::isoText(last.mark);
        lastText = text;
    }
    return last;
}

}  // namespace

Status TableStore::open()
{
    m_writer.reset();
    m_writerOpened.reset();
    m_index.clear();
    m_lastAdded.reset();
    m_fieldAtPosition.clear();
    m_rowFieldsFound = false;
    m_indexRead.reset();
    m_opened = false;
    if (m_target.mode == ApplyMode::Replace) {
        const auto deleted =
            m_db.execute(u"DELETE * FROM " + m_target.table + u" WHERE zSNR = ?", {m_app.school.CurrentSchoolNumber});
        if (!deleted.ok())
            return deleted.error();
    }
    // The writer, the index and the first free id wait for the first line
    // that asks for them: most reader calls find no lines of their type.
    m_opened = true;
    return {};
}

Status TableStore::writerReady()
{
    if (!m_opened)
        return Error{3420, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt.")};
    if (!m_writerOpened) {
        auto writer = db::RowWriter::open(m_db, m_target.table);
        if (writer.ok()) {
            m_writer = std::move(writer).value();
            m_writerOpened = Status{};
        } else {
            m_writerOpened = Status{writer.error()};
        }
    }
    return *m_writerOpened;
}

void TableStore::findRowFields()
{
    // Found when the first line asks for them: a reader without lines
    // looks up nothing.
    if (m_rowFieldsFound)
        return;
    m_rowFieldsFound = true;
    m_checkedField = m_writer->fieldIndex(QStringLiteral("geprüft"));
    m_hasChecked = m_checkedField >= 0;
    m_activeField = m_writer->fieldIndex(QStringLiteral("aktiv"));
    m_schoolField = m_writer->fieldIndex(QStringLiteral("zSNR"));
    m_idField = m_target.idColumn.isEmpty() ? -1 : m_writer->fieldIndex(m_target.idColumn);
    // Every row this store writes gets the same mark: read once, not per row.
    const NotCheckedMark& mark = NotCheckedMarkOf(m_app.MinBirthDateText);
    m_notChecked = m_hasChecked && m_writer->fieldType(m_checkedField) == db::FieldType::Date ? QVariant(mark.storedText)
                                                                                             : QVariant(mark.mark);
}

Status TableStore::indexed()
{
    if (!m_indexRead) {
        const Status ready = writerReady();
        m_indexRead = ready.ok() ? readIndex() : ready;
    }
    return *m_indexRead;
}

Status TableStore::readIndex()
{
    const QString school = m_app.school.CurrentSchoolNumber;
    if (merges()) {
        findRowFields();
        // The school's rows by their keys; rows are then read and written
        // by key alone. A table that holds none of the school's rows has
        // none to look for.
        const auto any = m_schoolField >= 0 ? m_writer->hasRowWith(m_schoolField, school) : Result<bool>(true);
        if (!any.ok())
            return any.error();
        if (any.value()) {
            auto opened = m_db.openRecordset(u"SELECT * FROM " + m_target.table + u" WHERE zSNR = ?", {school});
            if (!opened.ok())
                return opened.error();
            db::Recordset& rows = *opened.value();
            for (Status s = rows.moveFirst(); s.ok() && !rows.eof(); s = rows.moveNext()) {
                const Key key = keyOf([&](const QString& column) { return rows.value(column); });
                if (m_target.storedKey)
                    m_target.storedKey(key);
                if (const auto bookmark = rows.bookmark())
                    m_index.emplace(key, *bookmark);  // the first row of a key is the one found
            }
        }
    }
    if (!m_target.idColumn.isEmpty()) {
        const auto max = m_db.scalar(u"SELECT Max(" + m_target.idColumn + u") FROM " + m_target.table);
        const std::optional<double> n = max.ok() ? db::toNumber(max.value()) : std::nullopt;
        m_nextId = n && *n == std::floor(*n) ? static_cast<qint64>(*n) + 1 : 1;
    }
    return {};
}

namespace {

bool blank(const QVariant& v)
{
    return db::isNull(v) || db::toText(v).trimmed().isEmpty();
}

QVariant added(const QVariant& stored, const QVariant& value)
{
    const double a = blank(stored) ? 0.0 : db::toNumber(stored).value_or(0.0);
    const double b = blank(value) ? 0.0 : db::toNumber(value).value_or(0.0);
    const double sum = a + b;
    if (sum == std::floor(sum) && std::abs(sum) < 9.0e15)
        return QVariant(static_cast<qint64>(sum));
    return QVariant(sum);
}

}  // namespace

int TableStore::fieldIndexOf(int position, const QString& column)
{
    // The lines of a run carry mostly the same columns in the same order:
    // the field of a position is looked up once and then only compared. A
    // column is known by where its name's characters lie: a name kept
    // shares its text, which therefore cannot be another meanwhile, and
    // names of fixed text live as long as the program. A line whose column
    // at a position is another asks the writer, which knows the names of
    // fixed text by their place as well, and the position keeps the new one.
    const auto slot = static_cast<std::size_t>(position);
    if (slot >= m_fieldAtPosition.size()) {
        if (m_fieldAtPosition.empty())
            m_fieldAtPosition.reserve(32);  // a record's usual number of values, grown once
        m_fieldAtPosition.resize(slot + 1);
    }
    KnownColumn& known = m_fieldAtPosition[slot];
    if (known.at == column.constData() && known.size == column.size() && known.at)
        return known.field;
    const int field = m_writer->fieldIndex(column);
    known = {column.constData(), column.size(), column, field};
    return field;
}

Status TableStore::writeValues(const PlainRecord& record, bool isNew)
{
    db::RowWriter& row = *m_writer;
    for (int position = 0; position < record.values.size(); ++position) {
        const PlainValue& v = record.values.at(position);
        const int index = fieldIndexOf(position, v.column);
        // The line's own value unless a merge makes another one: most values
        // are written as they were cut, without a copy.
        const QVariant* value = &v.value;
        QVariant sum;
        if (!isNew) {
            switch (v.merge) {
            case Merge::Set:
                break;
            case Merge::Add:
                sum = added(row.value(index), v.value);
                value = &sum;
                break;
            case Merge::AddKeepEmpty:
                if (db::isNull(row.value(index)))
                    continue;
                sum = added(row.value(index), v.value);
                value = &sum;
                break;
            case Merge::SetWhenEmpty:
                if (!blank(row.value(index)))
                    continue;
                break;
            case Merge::NewRowOnly:
                continue;
            }
        }
        const Status s = index < 0 ? row.setValue(v.column, *value) : row.setValue(index, *value);
        if (!s.ok())
            return Error{s.error().number, v.column + u": " + s.error().description};
    }
    if (m_hasChecked) {
        if (Status s = row.setValue(m_checkedField, m_notChecked); !s.ok())
            return s;
    }
    // A row read counts at once, as every row of the school does once the
    // start has activated them: a reading whose passes the next start
    // completes leaves the same rows as one that ran through.
    if (m_activeField >= 0) {
        if (Status s = row.setValue(m_activeField, true); !s.ok())
            return s;
    }
    return {};
}

Result<QVariant> TableStore::store(const PlainRecord& record)
{
    return storeKeyed(record, std::nullopt);
}

Result<QVariant> TableStore::store(const PlainRecord& record, const Key& lineKey)
{
    return storeKeyed(record, lineKey);
}

Result<qint64> TableStore::addRow(const PlainRecord& record, QVariant& id)
{
    db::RowWriter& row = *m_writer;
    row.clear();
    const auto failed = [&row](const Error& e) {
        row.clear();
        return e;
    };
    if (!m_target.idColumn.isEmpty()) {
        id = m_nextId;
        if (Status s = m_idField >= 0 ? row.setValue(m_idField, id) : row.setValue(m_target.idColumn, id); !s.ok())
            return failed(s.error());
    }
    if (Status s = m_schoolField >= 0 ? row.setValue(m_schoolField, record.schoolNumber)
                                      : row.setValue(QStringLiteral("zSNR"), record.schoolNumber);
        !s.ok())
        return failed(s.error());
    if (Status s = writeValues(record, true); !s.ok())
        return failed(s.error());
    const auto key = row.insert();
    if (!key.ok())
        return key.error();
    if (!m_target.idColumn.isEmpty())
        ++m_nextId;
    m_addedLast = true;
    return key.value();
}

Result<QVariant> TableStore::storeKeyed(const PlainRecord& record, const std::optional<Key>& lineKey)
{
    m_lastAdded.reset();
    m_addedLast = false;
    if (Status s = indexed(); !s.ok())
        return s.error();
    findRowFields();
    db::RowWriter& row = *m_writer;
    std::optional<Key> key;
    if (merges()) {
        key = lineKeyOf(record);  // the key a later line finds the new row by
        const auto found = m_index.find(lineKey ? *lineKey : *key);
        if (found != m_index.end()) {
            if (Status s = row.load(found->second); !s.ok())
                return s.error();
            if (Status s = writeValues(record, false); !s.ok()) {
                row.clear();
                return s.error();
            }
            const QVariant id = m_target.idColumn.isEmpty() ? QVariant() : row.value(m_idField);
            if (Status s = row.update(); !s.ok())
                return s.error();
            return id;
        }
    }
    QVariant id;
    const auto added = addRow(record, id);
    if (!added.ok())
        return added.error();
    if (key && m_index.emplace(*key, added.value()).second)  // later lines of the same key find this row
        m_lastAdded = key;
    return id;
}

QVariant TableStore::foundValue(const Key& lineKey, const QString& column)
{
    const auto found = merges() && indexed().ok() ? m_index.find(lineKey) : m_index.end();
    if (found == m_index.end() || !m_writer->load(found->second).ok())
        return QVariant();
    const QVariant value = m_writer->value(m_writer->fieldIndex(column));
    m_writer->clear();
    return value;
}

void TableStore::forgetLastAdded()
{
    if (m_lastAdded)
        m_index.erase(*m_lastAdded);
    m_lastAdded.reset();
}

// ---------------------------------------------------------------------------

QString ForeignSchoolLineReason(const QString& school)
{
    return QStringLiteral("Die Zeile gehört nicht zur Schulnummer ") + school
           + QStringLiteral(" und wird nicht eingelesen.");
}

QString ReadingStatusText(const QString& recordType)
{
    return QStringLiteral("Lese Satzart ") + recordType;
}

int ReadRecordRun(ReaderCall& call, const QString& recordType, const std::function<Status()>& beforeLines,
                  const std::function<LineOutcome(const QString& line)>& storeLine)
{
    return ReadRecordRun(call, recordType, RunOptions{}, beforeLines, storeLine);
}

int ReadRecordRun(ReaderCall& call, const QString& recordType, const RunOptions& options,
                  const std::function<Status()>& beforeLines,
                  const std::function<LineOutcome(const QString& line)>& storeLine)
{
    core::App& app = call.app;
    db::Database* survey = app.db.SurveyDb.get();
    QVector<int> selected;
    if (options.wholeFile) {
        const QStringList& all = call.file.lines();
        for (int i = 0; i < all.size(); ++i)
            if (QStringView(all[i]).left(2) == recordType)
                selected.append(i);
    } else {
        const RecordFileText::Run run = call.file.firstRun(recordType);
        selected.reserve(run.count);
        for (int i = 0; i < run.count; ++i)
            selected.append(run.first + i);
    }
    if (!survey)
        return 0;
    // Lines of another school are refused before anything is written: a
    // run whose lines all belong to another school deletes nothing of this
    // school's rows (a replace mode's DELETE runs before the lines) and
    // writes nothing.
    const QString school = app.school.CurrentSchoolNumber;
    QList<std::pair<QString, QString>> foreign;
    selected.removeIf([&](int i) {
        const QString& line = call.file.lines()[i];
        if (CutView(line, 3, 6) == school)
            return false;
        foreign.append({line, ForeignSchoolLineReason(school)});
        return true;
    });
    if (selected.isEmpty() && !foreign.isEmpty()) {
        for (const auto& [line, reason] : std::as_const(foreign))
            call.values.reject(line, reason);
        return 0;
    }
    // A run without lines and without work before them has nothing to do:
    // no transaction, no status text.
    if (selected.isEmpty() && !beforeLines)
        return 0;
    // Rejected lines are logged once the reader's transaction has ended: the
    // log lies in another database file, which the open transaction may hold.
    // Inside a reading's unit they go to the unit, which logs them when it
    // commits, together with the lines it loses should its commit fail.
    ReadingUnit* unit = call.values.unit;
    QList<std::pair<QString, QString>> rejected = foreign;
    QStringList storedLines;
    bool statusShown = false;
    auto rejectAll = [&](const QString& reason) {
        storedLines.clear();
        for (const int i : selected)
            rejected.append({call.file.lines()[i], reason});
    };
    auto logRejected = [&] {
        for (const auto& [line, reason] : rejected)
            call.values.reject(line, reason);
        if (unit)
            for (const QString& line : std::as_const(storedLines))
                unit->stored(line);
        if (statusShown)
            core::SetStatusText(app.ui, QString());
    };
    if (unit) {
        if (Status s = unit->enter(); !s.ok()) {
            rejectAll(s.error().description);
            logRejected();
            return 0;
        }
    }
    {
        // Inside a unit a savepoint: the reader's writes still stand or go
        // together.
        db::Transaction transaction(*survey);
        if (!transaction.started().ok()) {
            rejectAll(transaction.started().error().description);
            logRejected();
            return 0;
        }
        bool prepared = true;
        const auto prepare = [&](const std::function<Status()>& step) {
            if (prepared && step) {
                if (Status s = step(); !s.ok()) {
                    rejectAll(s.error().description);
                    prepared = false;  // the transaction rolls back: nothing of this reader stays
                }
            }
        };
        prepare(beforeLines);
        if (!selected.isEmpty())
            prepare(options.beforeFirstLine);
        if (prepared && !selected.isEmpty()) {
            core::SetStatusText(app.ui, options.statusText.isEmpty() ? ReadingStatusText(recordType) : options.statusText, true);
            statusShown = true;
            if (unit)
                storedLines.reserve(selected.size());  // nearly every line is stored
            for (int n = 0; n < selected.size(); ++n) {
                const QString& line = call.file.lines()[selected[n]];
                if ((n & 255) == 0)
                    app.ui.processEvents();
                const bool ownUnit = !options.oneWritePerLine;
                if (ownUnit) {
                    if (Status s = survey->beginTransaction(); !s.ok()) {
                        rejected.append({line, s.error().description});
                        continue;
                    }
                }
                const qint64 changesBefore = ownUnit ? 0 : db::WriteHistory::ownChanges(*survey);
                LineOutcome outcome = storeLine(line);
                if (outcome.stored) {
                    if (ownUnit) {
                        if (Status s = survey->commit(); !s.ok()) {
                            (void)survey->rollback();
                            outcome = {false, s.error().description};
                        }
                    }
                } else {
                    if (ownUnit) {
                        (void)survey->rollback();
                    } else if (db::WriteHistory::ownChanges(*survey) != changesBefore) {
                        qWarning("A record line wrote and failed in a run of lines that write once; the reader keeps nothing.");
                        rejected = foreign;
                        rejectAll(QStringLiteral("Die Zeile konnte nicht gespeichert werden."));
                        prepared = false;  // the transaction rolls back
                        break;
                    }
                    if (outcome.reason.isEmpty())
                        outcome.reason = QStringLiteral("Die Zeile konnte nicht gespeichert werden.");
                }
                if (outcome.stored && unit)
                    storedLines.append(line);
                if (!outcome.reason.isEmpty())
                    rejected.append({line, outcome.reason});
            }
        }
        if (prepared) {
            if (Status s = transaction.commit(); !s.ok()) {
                rejected = foreign;
                rejectAll(s.error().description);
            }
        }
    }
    logRejected();
    return static_cast<int>(selected.size());
}

}  // namespace transfer::reader
