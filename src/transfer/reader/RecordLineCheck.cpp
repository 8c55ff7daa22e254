#include "transfer/reader/RecordLineCheck.h"

#include "core/reading/ImportFileText.h"
#include "transfer/layouts/RecordLayouts.h"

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
    thread_local std::map<QString, LineLayout> cache[2];
    std::map<QString, LineLayout>& layouts = cache[check == LayoutCheck::Current ? 0 : 1];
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
    layout.fields.append({QStringLiteral("Schulnummer"), FieldKind::SchoolNumber, true, 3, 6, {}, {}});
    for (const FieldDef& field : record.fields()) {
        const QString column = QString::fromUtf16(field.source);
        if (field.position < 9 || column.isEmpty())
            continue;
        const bool key = IsKeyField(field);
        const bool number = check == LayoutCheck::Current && IsNumberField(field);
        // An older file's fields stood elsewhere: only those that never moved.
        if (!key && !number && check != LayoutCheck::Current)
            continue;
        core::reading::FieldRule rule{column, FieldKind::Text, key, field.position, field.width, {}, {}};
        if (number)
            rule.test = NumberFault;
        layout.fields.append(rule);
    }
    return layout;
}

QList<RefusedLine> CheckRecordLines(const RecordFileText& text, const QString& schoolNumber, LayoutCheck check,
                                    const QStringList& types)
{
    QList<RefusedLine> refused;
    const QStringList& lines = text.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString type = line.left(2);
        if (!Checked(type, types))
            continue;
        core::reading::CheckedLine checked = core::reading::CheckLine(CheckedLineLayout(type, check), i + 1, line, schoolNumber);
        if (checked.refused) {
            refused.append(*checked.refused);
            continue;
        }
        // A teacher's day of birth stands in three fields, each a number;
        // together they must make a day. Cut as it stands: a blank part is
        // one not known.
        if (check == LayoutCheck::Current && type == u"61")
            if (const auto fault = BirthDayFault(CutText(line, 68, 8)))
                refused.append({i + 1, type, QStringLiteral("Geburtsdatum"), *fault, line});
    }
    RefuseFollowLinesOfRefusedTeachers(lines, types, refused);
    RefuseTheUnitsOfRefusedTeachingLines(lines, types, refused);
    return refused;
}

LineLayout RecordLineLayoutAsRead(const RecordLayout& record, const ReaderLayout& reader, const CutContext& context)
{
    LineLayout layout = RecordLineLayout(record, LayoutCheck::Older);
    int start = 9;
    for (const ReaderField& field : reader.fields) {
        if (field.present && !field.present(context))
            continue;
        const int width = FieldWidth(reader, field);
        const QStringView column(field.column);
        if (field.cut != Cut::Skipped && !column.isEmpty()) {
            const qsizetype at = [&]() -> qsizetype {
                for (qsizetype i = 0; i < record.fields().size(); ++i)
                    if (column.compare(QStringView(record.fields().at(i).source), Qt::CaseInsensitive) == 0)
                        return i;
                return -1;
            }();
            if (at >= 0 && IsNumberField(record.fields().at(at))) {
                core::reading::FieldRule rule{column.toString(), FieldKind::Text, false, start, width, {}, {}};
                rule.test = NumberFault;
                layout.fields.append(rule);
            }
        }
        start += width;
    }
    return layout;
}

QList<RefusedLine> CheckRecordLinesAsRead(const RecordFileText& text, const QString& schoolNumber,
                                          const ReaderLayout& reader, const RecordFileValues& file,
                                          const core::App& app)
{
    QList<RefusedLine> refused;
    const RecordLayout* record = layouts::Find(reader.recordType);
    if (!record)
        return refused;
    // The fields stand by the file's version and the line's length: one
    // layout per length met.
    QHash<int, LineLayout> byLength;
    const QStringList& lines = text.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.left(2) != reader.recordType)
            continue;
        const int length = static_cast<int>(line.size());
        auto found = byLength.find(length);
        if (found == byLength.end())
            found = byLength.insert(length, RecordLineLayoutAsRead(*record, reader, CutContext{file, app, length, false, 0}));
        core::reading::CheckedLine checked = core::reading::CheckLine(*found, i + 1, line, schoolNumber);
        if (checked.refused)
            refused.append(*checked.refused);
    }
    RefuseTheUnitsOfRefusedTeachingLines(lines, {reader.recordType}, refused);
    return refused;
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

QString RefusedBeforeQuestionsText(const QString& shownFile, const QList<RefusedLine>& refused)
{
    return u"Aus der Datei '" + QDir::toNativeSeparators(shownFile) + u"' werden diese Zeilen nicht übernommen:\r\n"
           + core::reading::RefusedLinesText(refused);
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

CheckedRecordFile CheckRecordFileAsRead(const RecordFileText& text, const QString& schoolNumber,
                                        const ReaderLayout& reader, const RecordFileValues& file, const core::App& app)
{
    return Checked(text, CheckRecordLinesAsRead(text, schoolNumber, reader, file, app));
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
