#include "transfer/reader/RecordLineCheck.h"

#include "core/App.h"
#include "core/reading/ImportFileText.h"
#include "platform/ui/MessageService.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/HeaderRecord.h"
#include "transfer/reader/RecordReaders.h"
#include "transfer/reader/SchoolRecordReader.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace transfer::reader {

using core::reading::FieldKind;
using core::reading::LineLayout;
using core::reading::RefusedLine;

namespace {

// No record line of any version is this long; a longer one is named by its
// line, whatever its fields.
constexpr int kLongestRecordLine = 1000;

// A number as the writer writes one: digits with at most one decimal point
// (or comma), a sign in front.
std::optional<QString> NumberFault(const QString& value)
{
    QStringView digits(value);
    if (digits.startsWith(u'-') || digits.startsWith(u'+'))
        digits = digits.mid(1);
    int seen = 0;
    int points = 0;
    for (const QChar c : digits) {
        if (c.isDigit() && c.unicode() < 128)
            ++seen;
        else if (c == u'.' || c == u',')
            ++points;
        else
            return core::reading::NotANumberReason(value);
    }
    if (seen == 0 || points > 1)
        return core::reading::NotANumberReason(value);
    return std::nullopt;
}

// A teacher's day of birth, day, month and year one after the other. A part
// left blank or zero is not known, and the day is then not tested; a month
// beyond December is never one.
std::optional<QString> BirthDayFault(const QString& value)
{
    const auto part = [&value](int from, int width) {
        bool ok = false;
        const int n = value.mid(from, width).trimmed().toInt(&ok);
        return ok ? n : 0;  // blank or not a number (the number rules name that)
    };
    const int day = part(0, 2);
    const int month = part(2, 2);
    const int year = part(4, 4);
    const bool fault = month > 12 || (day > 0 && month > 0 && year > 0 && !QDate(year, month, day).isValid());
    if (!fault)
        return std::nullopt;
    return u"„" + value.left(2) + u'.' + value.mid(2, 2) + u'.' + value.mid(4) + u"“ ist kein Tag";
}

// The fields the writer fills as numbers: its number rules, and computed
// fields whose empty value is a number; and the fields a reader takes as a
// number (the mark of an address the office predefines), which would take
// a letter for 0.
bool IsNumberField(const FieldDef& field)
{
    if (field.cut == transfer::Cut::Val || field.preset == transfer::DefaultRule::Number)
        return true;
    switch (field.rule) {
    case transfer::FieldRule::WholeNumber:
    case transfer::FieldRule::Hours:
    case transfer::FieldRule::YesNo:
        return true;
    case transfer::FieldRule::Computed: {
        const QStringView reset(field.reset);
        return !reset.isEmpty() && !NumberFault(reset.toString());
    }
    default:
        return false;
    }
}

// The fields that name a line's row: a teacher's code and a class's key at
// the start of the line (where they stood in every version), an address's
// key letter. A teaching line's subject is none: a team-teaching line, and a
// pupil line at most school forms, are written without one, and a main line
// may lack it too; the reader takes any subject but the placeholder "XX".
bool IsKeyField(const FieldDef& field)
{
    const QStringView column(field.source);
    return field.position == 9
           && (column.endsWith(u"LEHK") || column.endsWith(u"KLAK") || column.endsWith(u"KLAKX")
               || column == u"B02MERKMAL");
}

core::reading::FieldRule SchoolNumberRule()
{
    return {QStringLiteral("Schulnummer"), FieldKind::SchoolNumber, true, 3, 6, {}, {}};
}

// The teacher list's lines, by the layout its reader takes them by: the
// code a key, the obligation a number. A line ends after the obligation
// (17 characters), after the marker (22) or after the software's version
// (62); a line of any other length has lost or gained characters, and one
// of the code alone would empty the teacher's obligation.
LineLayout TeacherListLayout()
{
    LineLayout layout = RecordLineLayout(layouts::TeacherList(), LayoutCheck::Current);
    layout.lengths = {17, 22, 62};
    layout.minLength = 0;
    return layout;
}

}  // namespace

const LineLayout& CheckedLineLayout(const QString& type, LayoutCheck check)
{
    // A map keeps its elements where they are as it grows: a layout handed
    // out stays valid.
    thread_local std::map<QString, LineLayout> layouts;
    auto found = layouts.find(type);
    if (found == layouts.end()) {
        LineLayout layout;
        if (type == u"LS")
            layout = TeacherListLayout();
        else if (const RecordLayout* record = layouts::Find(type))
            layout = RecordLineLayout(*record, check);
        found = layouts.emplace(type, std::move(layout)).first;
    }
    return found->second;
}

namespace {

bool Checked(const QString& type, const QStringList& types)
{
    if (!types.isEmpty())
        return types.contains(type);
    return type == u"LS" || (type != u"00" && layouts::Find(type));
}

// A teacher's further lines (records 62 to 68) name the teacher by the
// code that opens their line. When the teacher's own line (record 61, or a
// teacher list's "LS") is refused and no other line of the file brings a
// teacher of that code, they would be stored without their teacher: they
// are refused with it, each naming the teacher's line.
void RefuseFollowLinesOfRefusedTeachers(const QStringList& lines, const QStringList& types, QList<RefusedLine>& refused)
{
    const auto isTeacher = [](const QString& type) { return type == u"61" || type == u"LS"; };
    const auto codeOf = [](const QString& line) { return CutText(line, 9, 4).trimmed().toUpper(); };
    QSet<int> refusedLines;
    QHash<QString, int> refusedTeachers;  // code -> the first refused line of a teacher of that code
    for (const RefusedLine& r : std::as_const(refused)) {
        refusedLines.insert(r.line);
        const QString& line = lines.at(r.line - 1);
        if (const QString code = codeOf(line); isTeacher(line.left(2)) && !code.isEmpty() && !refusedTeachers.contains(code))
            refusedTeachers.insert(code, r.line);
    }
    if (refusedTeachers.isEmpty())
        return;
    for (int i = 0; i < lines.size(); ++i)
        if (isTeacher(lines.at(i).left(2)) && !refusedLines.contains(i + 1))
            refusedTeachers.remove(codeOf(lines.at(i)));
    if (refusedTeachers.isEmpty())
        return;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString type = line.left(2);
        const int number = type.toInt();
        if (number < 62 || number > 68 || refusedLines.contains(i + 1) || !Checked(type, types))
            continue;
        const QString code = codeOf(line);
        if (const auto found = refusedTeachers.constFind(code); found != refusedTeachers.cend())
            refused.append({i + 1, type, u"L" + type + u"LEHK",
                            QStringLiteral("gehört zur Lehrkraft „%1“ aus Zeile %2 und wird mit ihr nicht übernommen")
                                .arg(code)
                                .arg(*found),
                            line});
    }
    std::stable_sort(refused.begin(), refused.end(),
                     [](const RefusedLine& a, const RefusedLine& b) { return a.line < b.line; });
}

// A teaching unit (record 71) is its main line and the follow lines after
// it (pupils "3" or a team "6" at character 13); a unit without one of its
// lines would be another unit. A refused line keeps the rest of its unit
// out, each named by that line.
void RefuseTheUnitsOfRefusedTeachingLines(const QStringList& lines, const QStringList& types, QList<RefusedLine>& refused)
{
    if (refused.isEmpty() || !Checked(QStringLiteral("71"), types))
        return;
    QSet<int> refusedLines;
    for (const RefusedLine& r : std::as_const(refused))
        refusedLines.insert(r.line);
    const auto isFollow = [](const QString& line) {
        const QString mark = CutText(line, 13, 1);
        return mark == u"3" || mark == u"6";
    };
    const qsizetype before = refused.size();
    QList<int> unit;  // the unit's lines (from 1)
    const auto closeUnit = [&] {
        const auto first = std::find_if(unit.cbegin(), unit.cend(), [&](int n) { return refusedLines.contains(n); });
        if (first != unit.cend())
            for (int n : std::as_const(unit))
                if (!refusedLines.contains(n))
                    refused.append({n, QStringLiteral("71"), QString(),
                                    QStringLiteral("gehört zur selben Unterrichtseinheit wie Zeile %1 und wird mit ihr "
                                                   "nicht übernommen")
                                        .arg(*first),
                                    lines.at(n - 1)});
        unit.clear();
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!line.startsWith(u"71"))
            continue;
        if (!isFollow(line))
            closeUnit();
        unit.append(i + 1);
    }
    closeUnit();
    if (refused.size() != before)
        std::stable_sort(refused.begin(), refused.end(),
                         [](const RefusedLine& a, const RefusedLine& b) { return a.line < b.line; });
}

}  // namespace

LineLayout RecordLineLayout(const RecordLayout& record, LayoutCheck check)
{
    LineLayout layout;
    layout.shape = LineLayout::Shape::Fixed;
    layout.recordType = record.recordType();
    layout.maxLength = kLongestRecordLine;
    if (check == LayoutCheck::Current)
        layout.minLength = record.lineLength();
    layout.fields.append(SchoolNumberRule());
    for (const FieldDef& field : record.fields()) {
        const QString column = QString::fromUtf16(field.source);
        if (field.position < 9 || column.isEmpty())
            continue;
        const bool key = IsKeyField(field);
        const bool number = IsNumberField(field);
        core::reading::FieldRule rule{column, FieldKind::Text, key, field.position, field.width, {}, {}};
        if (number)
            rule.test = NumberFault;
        layout.fields.append(rule);
    }
    return layout;
}

namespace {

// A field of the type's current layout by its column; none for a field only
// other versions had.
const FieldDef* CurrentField(const RecordLayout& record, QStringView column)
{
    for (const FieldDef& field : record.fields())
        if (column.compare(QStringView(field.source), Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

// The fields one call of a reader cuts from a line of the context, each at
// its place: keys not empty, what the reader reads as a number (a field the
// writer fills as one, or one it cuts as a number) tested as one.
QList<core::reading::FieldRule> FieldsAsCut(const RecordLayout* record, const ReaderLayout& reader,
                                            const CutContext& context)
{
    QList<core::reading::FieldRule> rules;
    int start = 9;
    for (const ReaderField& field : reader.fields) {
        if (field.present && !field.present(context))
            continue;
        const int width = FieldWidth(reader, field);
        const QStringView column(field.column);
        if (field.cut != Cut::Skipped && !column.isEmpty()) {
            const FieldDef* current = record ? CurrentField(*record, column) : nullptr;
            const bool key = current && IsKeyField(*current);
            const bool number =
                field.cut == Cut::Val || field.cut == Cut::WholeNumber || (current && IsNumberField(*current));
            core::reading::FieldRule rule{column.toString(), FieldKind::Text, key, start, width, {}, {}};
            if (number)
                rule.test = NumberFault;
            rules.append(std::move(rule));
        }
        start += width;
    }
    return rules;
}

bool SamePlace(const core::reading::FieldRule& a, const core::reading::FieldRule& b)
{
    return a.name == b.name && a.position == b.position && a.width == b.width;
}

// The fields every call of the reader cuts alike from a line of this
// length: a reader picks a variant of its layout by its call (replace or
// merge, a layout decided once per run), and a field that stands elsewhere
// in one of them is no field the check can name for all.
QList<core::reading::FieldRule> FieldsEveryCallCuts(const RecordLayout* record, const ReaderLayout& reader,
                                                    const RecordFileValues& file, const core::App& app, int length)
{
    QList<core::reading::FieldRule> common;
    bool first = true;
    for (const bool deleteFirst : {false, true})
        for (int variant = 0; variant <= 2; ++variant) {
            const QList<core::reading::FieldRule> cut =
                FieldsAsCut(record, reader, CutContext{file, app, length, deleteFirst, variant});
            if (first) {
                common = cut;
                first = false;
                continue;
            }
            common.removeIf([&cut](const core::reading::FieldRule& rule) {
                return std::none_of(cut.cbegin(), cut.cend(),
                                    [&rule](const core::reading::FieldRule& c) { return SamePlace(c, rule); });
            });
        }
    return common;
}

// A file read by the current layout: the office's default data, and a
// file of the current version whose hour fields are as wide as that
// layout's (a teacher list's are five wide, whatever its header says).
bool OfCurrentVersion(const RecordFileValues& file)
{
    return file.ReadingDefaultData || (file.isVersion(kVersion730) && file.FileHourFieldWidth != 5);
}

// The file's values as its readers take them: a department file's record 01
// declares the width of its hour fields, which its reading takes from it
// before the first reader cuts a line; a width not yet known (0) is the
// current layout's where no record 01 declares one.
RecordFileValues AsItsReadersTakeIt(const RecordFileText& text, const RecordFileValues& file, const core::App& app)
{
    RecordFileValues values = file;
    const RecordFileText::Run run = text.firstRun(QStringLiteral("01"));
    if (run.count > 0) {
        const QString& first = text.lines().at(run.first);
        TakeDeclaredModel(values, CutText(first, Record01ModelPosition(app, values, static_cast<int>(first.size())), 2));
    } else if (values.FileHourFieldWidth == 0) {
        values.FileHourFieldWidth = 7;
    }
    return values;
}

// The time-model line of a teacher or teaching file: "60" or "70", the
// school number, the model (45, or minutes) in characters 9-10.
const LineLayout& TimeModelLineLayout(const QString& type)
{
    thread_local std::map<QString, LineLayout> layouts;
    auto found = layouts.find(type);
    if (found == layouts.end()) {
        LineLayout layout;
        layout.shape = LineLayout::Shape::Fixed;
        layout.recordType = type;
        layout.minLength = 10;
        layout.maxLength = kLongestRecordLine;
        layout.fields.append(SchoolNumberRule());
        core::reading::FieldRule model{QStringLiteral("Zeitmodell"), FieldKind::Text, true, 9, 2, {}, {}};
        model.test = NumberFault;
        layout.fields.append(std::move(model));
        found = layouts.emplace(type, std::move(layout)).first;
    }
    return found->second;
}

bool IsTimeModelLine(const QString& type)
{
    return type == u"60" || type == u"70";
}

// A refused time-model line leaves the file without a model to read its
// times by: every further line of the types is refused with it.
void RefuseLinesWithoutTheirTimeModel(const QStringList& lines, const QStringList& types, QList<RefusedLine>& refused)
{
    const auto model = std::find_if(refused.cbegin(), refused.cend(),
                                    [](const RefusedLine& r) { return IsTimeModelLine(r.recordType); });
    if (model == refused.cend())
        return;
    const int modelLine = model->line;
    QSet<int> refusedLines;
    for (const RefusedLine& r : std::as_const(refused))
        refusedLines.insert(r.line);
    for (int i = 0; i < lines.size(); ++i) {
        const QString type = lines.at(i).left(2);
        if (refusedLines.contains(i + 1) || !Checked(type, types))
            continue;
        refused.append({i + 1, type, QString(),
                        QStringLiteral("ohne das Zeitmodell aus Zeile %1 wird die Zeile nicht übernommen").arg(modelLine),
                        lines.at(i)});
    }
    std::stable_sort(refused.begin(), refused.end(),
                     [](const RefusedLine& a, const RefusedLine& b) { return a.line < b.line; });
}

// A reader reads the first run of consecutive lines of its type (lines
// refused before are no longer there); a line of a checked type that
// stands apart from it would be passed over without a word: it is refused,
// naming where the lines of its type begin. The types of readAnywhere are
// read wherever they stand.
void RefuseLinesOutOfTypeOrder(const QStringList& lines, const QStringList& types, const QStringList& readAnywhere,
                               QList<RefusedLine>& refused)
{
    QSet<int> refusedLines;
    for (const RefusedLine& r : std::as_const(refused))
        refusedLines.insert(r.line);
    QHash<QString, int> runStart;  // type -> the first line of its first run
    QSet<QString> closed;          // types whose first run has ended
    QString current;
    const qsizetype before = refused.size();
    for (int i = 0; i < lines.size(); ++i) {
        if (refusedLines.contains(i + 1))
            continue;
        const QString type = lines.at(i).left(2);
        if (type == current)
            continue;
        if (closed.contains(type)) {
            if (Checked(type, types) && !readAnywhere.contains(type))
                refused.append({i + 1, type, QString(),
                                QStringLiteral("steht nicht bei den Zeilen der Satzart %1 ab Zeile %2 und wird nicht "
                                               "gelesen; die Zeilen einer Satzart müssen aufeinander folgen")
                                    .arg(type)
                                    .arg(runStart.value(type)),
                                lines.at(i)});
            // A passed-over line does not end the run it stands in.
            continue;
        }
        if (!current.isNull())
            closed.insert(current);
        current = type;
        runStart.insert(type, i + 1);
    }
    if (refused.size() != before)
        std::stable_sort(refused.begin(), refused.end(),
                         [](const RefusedLine& a, const RefusedLine& b) { return a.line < b.line; });
}

// The check of a file's lines: against the current layouts (file null) or
// as the readers of the file's version read them.
QList<RefusedLine> CheckLines(const RecordFileText& text, const QString& schoolNumber, const RecordFileValues* file,
                              const core::App* app, const QStringList& types, const QStringList& readAnywhere)
{
    QList<RefusedLine> refused;
    const QStringList& lines = text.lines();
    const std::optional<RecordFileValues> asRead =
        file && app ? std::optional<RecordFileValues>(AsItsReadersTakeIt(text, *file, *app)) : std::nullopt;
    const bool current = !asRead || OfCurrentVersion(*asRead);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString type = line.left(2);
        if (IsTimeModelLine(type) && types.contains(type)) {
            if (const auto checked = core::reading::CheckLine(TimeModelLineLayout(type), i + 1, line, schoolNumber);
                checked.refused)
                refused.append(*checked.refused);
            continue;
        }
        if (!Checked(type, types))
            continue;
        const core::reading::CheckedLine checked =
            current ? core::reading::CheckLine(CheckedLineLayout(type, LayoutCheck::Current), i + 1, line, schoolNumber)
                    : CheckLineAsRead(line, i + 1, schoolNumber, *asRead, *app);
        if (checked.refused) {
            refused.append(*checked.refused);
            continue;
        }
        // A teacher's day of birth stands in three fields, each a number;
        // together they must make a day. Cut as it stands: a blank part is
        // one not known.
        if (current && type == u"61")
            if (const auto fault = BirthDayFault(CutText(line, 68, 8)))
                refused.append({i + 1, type, QStringLiteral("Geburtsdatum"), *fault, line});
    }
    RefuseLinesWithoutTheirTimeModel(lines, types, refused);
    RefuseFollowLinesOfRefusedTeachers(lines, types, refused);
    RefuseTheUnitsOfRefusedTeachingLines(lines, types, refused);
    // Whether a line would be read depends on the lines kept before it; the
    // teacher and the unit of a line passed over go with it.
    const qsizetype before = refused.size();
    RefuseLinesOutOfTypeOrder(lines, types, readAnywhere, refused);
    if (refused.size() != before) {
        RefuseFollowLinesOfRefusedTeachers(lines, types, refused);
        RefuseTheUnitsOfRefusedTeachingLines(lines, types, refused);
    }
    return refused;
}

}  // namespace

QList<RefusedLine> CheckRecordLines(const RecordFileText& text, const QString& schoolNumber, LayoutCheck,
                                    const QStringList& types)
{
    return CheckLines(text, schoolNumber, nullptr, nullptr, types, {});
}

QList<RefusedLine> CheckRecordLines(const RecordFileText& text, const QString& schoolNumber,
                                    const RecordFileValues& file, const core::App& app, const QStringList& types,
                                    const QStringList& readAnywhere)
{
    return CheckLines(text, schoolNumber, &file, &app, types, readAnywhere);
}

QList<LineLayout> LineLayoutsAsRead(const QString& type, const RecordFileValues& file, const core::App& app,
                                    int lineLength)
{
    const bool current = OfCurrentVersion(file);
    // The layouts depend on the version, the hour fields' width and the
    // line's length alone: made once for each.
    const QString key = type + u'|' + file.FileVersionCode + u'|' + QString::number(file.FileHourFieldWidth) + u'|'
                        + QString::number(current) + u'|' + QString::number(lineLength);
    thread_local QHash<QString, QList<LineLayout>> made;
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    const RecordLayout* record = layouts::Find(type);
    const QList<const ReaderLayout*> readers = ReaderLayoutsOf(type);
    QList<LineLayout> result;
    if (current) {
        LineLayout layout = CheckedLineLayout(type, LayoutCheck::Current);
        // The fields the reader cuts behind the current layout's line (the
        // sending software); a field within it is the current layout's own.
        const int end = record ? record->lineLength() : 0;
        for (const ReaderLayout* reader : readers)
            for (const core::reading::FieldRule& rule :
                 FieldsEveryCallCuts(record, *reader, file, app, lineLength))
                if (rule.position > end
                    && std::none_of(layout.fields.cbegin(), layout.fields.cend(),
                                    [&rule](const core::reading::FieldRule& f) { return f.name == rule.name; })) {
                    core::reading::FieldRule behind = rule;
                    behind.test = nullptr;
                    behind.key = false;
                    layout.fields.append(std::move(behind));
                }
        result.append(std::move(layout));
    } else if (readers.isEmpty()) {
        // No layout of its own: the school number and the keys that never
        // moved.
        LineLayout layout;
        layout.shape = LineLayout::Shape::Fixed;
        layout.recordType = type;
        layout.maxLength = kLongestRecordLine;
        layout.fields.append(SchoolNumberRule());
        if (record)
            for (const FieldDef& field : record->fields())
                if (IsKeyField(field))
                    layout.fields.append({QString::fromUtf16(field.source), FieldKind::Text, true, field.position,
                                          field.width, {}, {}});
        result.append(std::move(layout));
    } else {
        for (const ReaderLayout* reader : readers) {
            LineLayout layout;
            layout.shape = LineLayout::Shape::Fixed;
            layout.recordType = type;
            layout.maxLength = kLongestRecordLine;
            layout.fields.append(SchoolNumberRule());
            layout.fields.append(FieldsEveryCallCuts(record, *reader, file, app, lineLength));
            result.append(std::move(layout));
        }
    }
    made.insert(key, result);
    return result;
}

core::reading::CheckedLine CheckLineAsRead(const QString& line, int lineNumber, const QString& schoolNumber,
                                           const RecordFileValues& file, const core::App& app)
{
    const QString type = line.left(2);
    if (type == u"LS")
        return core::reading::CheckLine(CheckedLineLayout(type, LayoutCheck::Current), lineNumber, line, schoolNumber);
    const QList<LineLayout> layouts = LineLayoutsAsRead(type, file, app, static_cast<int>(line.size()));
    std::optional<core::reading::CheckedLine> first;
    for (const LineLayout& layout : layouts) {
        core::reading::CheckedLine checked = core::reading::CheckLine(layout, lineNumber, line, schoolNumber);
        if (checked.ok())
            return checked;
        if (!first)
            first = std::move(checked);
    }
    return first ? *first : core::reading::CheckedLine{};
}

namespace {

// The record type and field of a byte of a record file's line: the record
// type (characters 1-2) shown only when it is plain text, so that a byte
// inside it is named as standing in the record type, not shown inside the
// message; the school number (characters 3-8); else the field of the
// type's layout at the byte's place.
void NameRecordBytePlace(QByteArrayView line, int column, core::reading::BytePlace& place)
{
    if (column <= 2) {
        place.field = QStringLiteral("Satzart");
        return;
    }
    const QByteArrayView type = line.first(std::min<qsizetype>(2, line.size()));
    if (type.size() == 2 && std::all_of(type.begin(), type.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
        place.recordType = QString::fromLatin1(type);
    if (column <= 8)
        place.field = QStringLiteral("Schulnummer");
    else if (const RecordLayout* layout = place.recordType.isEmpty() ? nullptr : layouts::Find(place.recordType))
        for (const FieldDef& f : layout->fields())
            if (column >= f.position && column < f.position + f.width && *f.source) {
                place.field = QString::fromUtf16(f.source);
                break;
            }
}

}  // namespace

platform::Result<QByteArray> AsRecordFileBytes(const QByteArray& bytes, const QString& shownFile,
                                               core::reading::DosCodePage dos)
{
    return core::reading::AsCp1252Bytes(bytes, shownFile, NameRecordBytePlace, dos);
}

platform::Result<QByteArray> ReadRecordFileBytes(const QString& path, const QString& shownFile,
                                                 core::reading::DosCodePage dos)
{
    const auto bytes = RecordFileText::readBytes(path);
    if (!bytes.ok())
        return bytes.error();
    return AsRecordFileBytes(bytes.value(), shownFile.isEmpty() ? path : shownFile, dos);
}

platform::Result<RecordFileText> OpenRecordFile(const QString& path, const QString& shownFile)
{
    const auto bytes = ReadRecordFileBytes(path, shownFile);
    if (!bytes.ok()) {
        // A file that cannot be read is named as the user knows it, as a
        // refused one is.
        platform::Error error = bytes.error();
        if (!shownFile.isEmpty())
            error.description.replace(path, shownFile);
        return error;
    }
    return RecordFileText::decode(bytes.value());
}

bool BringsLinesOf(const RecordFileText& kept, const QStringList& types)
{
    return std::any_of(kept.lines().cbegin(), kept.lines().cend(),
                       [&types](const QString& line) { return types.contains(line.left(2)); });
}

bool CheckedRecordFile::takes(const QStringList& types) const
{
    return BringsLinesOf(kept, types);
}

RefusedLine CheckedRecordFile::readerRefusal(const QString& line, const QString& reason) const
{
    RefusedLine refused{lineNumberOf(line), line.left(2), QString(), reason, line};
    const qsizetype colon = reason.indexOf(u": ");
    if (colon <= 0)
        return refused;
    const QString column = reason.left(colon);
    if (const RecordLayout* layout = layouts::Find(refused.recordType)) {
        const auto& fields = layout->fields();
        if (std::any_of(fields.cbegin(), fields.cend(), [&column](const FieldDef& f) { return column == QStringView(f.source); })) {
            refused.field = column;
            refused.reason = reason.mid(colon + 2);
        }
    }
    return refused;
}

void ShowRefusedBeforeTheQuestion(core::App& app, const QString& shownFile, const QList<RefusedLine>& refused,
                                  const QString& title)
{
    if (refused.isEmpty())
        return;
    app.ui.show(platform::ui::Message{u"Aus der Datei '" + QDir::toNativeSeparators(shownFile)
                                          + u"' werden diese Zeilen nicht übernommen:\r\n"
                                          + core::reading::RefusedLinesText(refused),
                                      title, platform::ui::Icon::Warning});
}

namespace {

CheckedRecordFile Checked(const RecordFileText& text, QList<RefusedLine> refused)
{
    CheckedRecordFile checked;
    checked.lines = text;
    checked.refused = std::move(refused);
    checked.kept = WithoutRefusedLines(text, checked.refused);
    for (int i = text.lines().size() - 1; i >= 0; --i)
        checked.m_numbers.insert(text.lines().at(i), i + 1);
    return checked;
}

}  // namespace

CheckedRecordFile CheckRecordFile(const RecordFileText& text, const QString& schoolNumber, LayoutCheck check,
                                  const QStringList& types)
{
    return Checked(text, CheckRecordLines(text, schoolNumber, check, types));
}

CheckedRecordFile CheckRecordFile(const RecordFileText& text, const QString& schoolNumber,
                                  const RecordFileValues& file, const core::App& app, const QStringList& types,
                                  const QStringList& readAnywhere)
{
    return Checked(text, CheckRecordLines(text, schoolNumber, file, app, types, readAnywhere));
}

RecordFileText WithoutRefusedLines(const RecordFileText& text, const QList<RefusedLine>& refused)
{
    if (refused.isEmpty())
        return text;
    QSet<int> gone;
    for (const RefusedLine& r : refused)
        gone.insert(r.line);
    QStringList kept;
    kept.reserve(text.lines().size());
    for (int i = 0; i < text.lines().size(); ++i)
        if (!gone.contains(i + 1))
            kept.append(text.lines().at(i));
    return RecordFileText(std::move(kept));
}

int RecordLinesOf(const RecordFileText& text, const QStringList& types)
{
    int n = 0;
    for (const QString& line : text.lines()) {
        const QString type = line.left(2);
        if (types.isEmpty() ? (type.size() == 2 && type != u"00") : types.contains(type))
            ++n;
    }
    return n;
}

}  // namespace transfer::reader
