#include "transfer/reader/SchoolDataReaders.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "surveys/scd011/ReligionRows.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/HeaderRecord.h"

#include <initializer_list>

namespace transfer::reader {

namespace {

using Key = QVector<std::optional<QString>>;

// Count fields of four characters, added into a stored row.
QVector<ReaderField> Counts(std::initializer_list<const char16_t*> columns, FieldPresent present = nullptr,
                            Merge merge = Merge::Add)
{
    QVector<ReaderField> fields;
    for (const char16_t* column : columns)
        fields.append({column, Cut::Val, 4, present, merge});
    return fields;
}

QVector<ReaderField> Joined(std::initializer_list<QVector<ReaderField>> parts)
{
    QVector<ReaderField> fields;
    for (const QVector<ReaderField>& part : parts)
        fields += part;
    return fields;
}

// --- record 42 --------------------------------------------------------------

const std::initializer_list<const char16_t*> kReligionGroupA{
    u"S4222", u"S4222W", u"S4223", u"S4223W", u"S4224", u"S4224W",
    u"S4225", u"S4225W", u"S4226", u"S4226W", u"S4227", u"S4227W"};
const std::initializer_list<const char16_t*> kReligionGroupB{
    u"S4228", u"S4228W", u"S4229", u"S4229W", u"S4231", u"S4231W", u"S4235",
    u"S4235W", u"S4236", u"S4236W", u"S4237", u"S4237W", u"S4238", u"S4238W"};

bool ShortWithFocus(const CutContext& c) { return c.lineLength > 116; }
bool WithS4239(const CutContext& c) { return c.lineLength > 117; }

// S4250 is left out only for a code lower than both "V730" and "670" in
// text order: a file without header record. Every code beginning with a
// letter is cut.
bool WithS4250(const CutContext& c)
{
    const QString& code = c.file.FileVersionCode;
    return !(code.compare(u"V730") < 0 && code.compare(u"670") < 0);
}

const ReaderLayout kRecord42Short{
    QStringLiteral("42"),
    Joined({
        {{u"S42SL", Cut::Code0, 3, nullptr, Merge::NewRowOnly},
         {u"S42FSP", Cut::Code0, 2, ShortWithFocus, Merge::NewRowOnly}},
        Counts(kReligionGroupA),
        Counts({u"S4239", u"S4239W"}, WithS4239),
        Counts(kReligionGroupB),
    }),
};

// The key area is cut by the school's kind (ReligionKeyValues).
const ReaderLayout kRecord42Long = ReaderLayoutOf(layouts::Record42(), {},
                                                  {{65, WithS4239}, {69, WithS4239}, {73, WithS4250}, {77, WithS4250}});

// The same layout with its counts converted and merged otherwise.
ReaderLayout WithCounts(const ReaderLayout& layout, Cut cut, Merge merge)
{
    ReaderLayout changed = layout;
    for (ReaderField& field : changed.fields)
        if (field.cut == Cut::Val) {
            field.cut = cut;
            field.merge = merge;
        }
    return changed;
}

// How the key of a line of record 42 is formed.
enum class ReligionKey {
    Short,            // short layout: the level
    ShortWithFocus,   // short layout, line longer than 116: level and focus
    CompoundPrimary,  // long: level of two and a blank, track
    General,          // long: level of two and a blank
    Waldorf,          // long: focus of one and a blank
    SpecialNeeds,     // long: focus
    Vocational,       // long: level of three, focus
    None,             // long, a school of no kind: no key
};

ReligionKey ReligionKeyOf(const core::SchoolContext& school, bool shortLayout, int lineLength)
{
    if (shortLayout)
        return lineLength > 116 ? ReligionKey::ShortWithFocus : ReligionKey::Short;
    if (school.IsGeneralSchool)
        return school.SchoolForm == u"G " && school.IsCompoundSchool ? ReligionKey::CompoundPrimary
                                                                      : ReligionKey::General;
    if (school.IsWaldorfSchool)
        return ReligionKey::Waldorf;
    if (school.IsSpecialNeedsSchool)
        return ReligionKey::SpecialNeeds;
    if (school.IsVocationalCollege)
        return ReligionKey::Vocational;
    return ReligionKey::None;
}

struct KeyValue {
    const char16_t* column;
    QString value;  // as the line gives it, before the code-0 rule
    int position = 0;  // where the field starts; 0 for a filler of blanks
};

// A key field of the short layout, where the level and then the focus lead
// its fields: its column, its text in the line and where it starts.
KeyValue ShortKey(const QString& line, const char16_t* column)
{
    int start = 9;
    for (const ReaderField& field : kRecord42Short.fields) {
        if (QStringView(field.column) == QStringView(column))
            return {column, CutText(line, start, field.width), start};
        start += field.width;
    }
    return {column, QString(), 0};
}

// A key field of the current layout, by where the layout has it, stored into
// column; padded: a blank after it, as the column is one wider.
KeyValue LongKey(const QString& line, int position, const char16_t* column, bool padded = false)
{
    const QString text = CutField(line, layouts::Record42().at(position));
    return {column, padded ? text + u' ' : text, position};
}

// The key columns of a line and their values; a new row stores them (after
// the code-0 rule), a merged line finds the row by them. The long layout's
// key fields are those of the current layout, by the school's kind: the
// level (9), the track or a vocational college's level (11), a Waldorf
// school's focus (14) and the support focus (15).
QVector<KeyValue> ReligionKeyValues(ReligionKey kind, const QString& line)
{
    switch (kind) {
    case ReligionKey::Short:
        return {ShortKey(line, u"S42SL")};
    case ReligionKey::ShortWithFocus:
        return {ShortKey(line, u"S42SL"), ShortKey(line, u"S42FSP")};
    case ReligionKey::CompoundPrimary:
        return {LongKey(line, 9, u"S42SL", true), LongKey(line, 11, u"S42SGL")};
    case ReligionKey::General:
        return {LongKey(line, 9, u"S42SL", true)};
    case ReligionKey::Waldorf:
        return {LongKey(line, 14, u"S42FSP", true)};
    case ReligionKey::SpecialNeeds:
        return {LongKey(line, 15, u"S42FSP")};
    case ReligionKey::Vocational:
        return {LongKey(line, 11, u"S42SL"), LongKey(line, 15, u"S42FSP")};
    case ReligionKey::None:
        break;
    }
    return {};
}

// The key columns the long layout fills with blanks by the school's kind.
QVector<KeyValue> ReligionBlankColumns(ReligionKey kind)
{
    switch (kind) {
    case ReligionKey::CompoundPrimary:
        return {{u"S42FSP", QStringLiteral("  ")}};
    case ReligionKey::General:
        return {{u"S42FSP", QStringLiteral("  ")}, {u"S42SGL", QStringLiteral("   ")}};
    case ReligionKey::Waldorf:
    case ReligionKey::SpecialNeeds:
        return {{u"S42SL", QStringLiteral("   ")}, {u"S42SGL", QStringLiteral("   ")}};
    case ReligionKey::Vocational:
        return {{u"S42SGL", QStringLiteral("   ")}};
    default:
        break;
    }
    return {};
}

// --- records 43 to 49 ----------------------------------------------------------

const ReaderLayout kRecord43 = ReaderLayoutOf(layouts::Record43());

const ReaderLayout kRecord45{
    QStringLiteral("45"),
    Counts({u"S4501", u"S4501W", u"S4502", u"S4502W", u"S4503", u"S4503W", u"S4504", u"S4504W", u"S4505",
            u"S4505W", u"S4531", u"S4531W"}),
};

const ReaderLayout kRecord46{
    QStringLiteral("46"),
    Counts({u"S4601", u"S4601W", u"S4602", u"S4602W", u"S4603", u"S4603W", u"S4604", u"S4604W", u"S4605",
            u"S4605W", u"S4606", u"S4606W", u"S4607", u"S4607W", u"S4631", u"S4631W"}),
};

// The four S1 counts keep their stored values when a line is merged.
const ReaderLayout kRecord47{
    QStringLiteral("47"),
    Joined({
        Counts({u"S47GA", u"S47GS", u"S47GSVAN", u"S47SBAAN"}),
        Counts({u"S47S1AG", u"S47S1SG", u"S47S1SGA", u"S47S1SAA"}, nullptr, Merge::NewRowOnly),
        Counts({u"S47P1AG", u"S47P1SG", u"S47P1SGA", u"S47P1SAA"}),
    }),
};

const ReaderLayout kRecord48{
    QStringLiteral("48"),
    {
        {u"S48JG", Cut::Code0, 2, nullptr, Merge::NewRowOnly},
        {u"S48BS", Cut::Val, 4, nullptr, Merge::Add},
    },
};

bool NewerThanV640(const CutContext& c) { return c.file.newerThan(u"V640"); }

const ReaderLayout kRecord49{
    QStringLiteral("49"),
    {
        {u"S49ART", Cut::AsCut, 2, NewerThanV640, Merge::NewRowOnly},
        {u"S49JG", Cut::Code0, 2, nullptr, Merge::NewRowOnly},
        {u"S49AS", Cut::Val, 4, nullptr, Merge::Add},
    },
};

// The lines of a sheet of one row per school: merge mode adds into the
// school's row (also one an earlier line of the run made).
void ReadSchoolRow(ReaderCall& call, bool deleteFirst, const QString& table, const ReaderLayout& layout,
                   const std::function<bool(PlainRecord&, const QString&)>& adjust = {})
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    TableStore rows(app, *app.db.SurveyDb, TableTarget{table, ModeOf(deleteFirst), {QStringLiteral("zSNR")}, {}});
    ReadRecordRun(
        call, layout.recordType, OneWritePerLine(), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row = CutLine(line, layout, context);
            if (adjust && !adjust(row, line))
                return LineOutcome{};  // passed over
            return StoredLineOutcome(rows.store(row), row);
        });
}

// The lines of a sheet of one row per grade (and kind). A line's key is the
// text of its key fields as they stand in the line; replace mode takes the
// counts as numbers, a new row of merge mode as whole numbers (a blank count
// fails and is logged), a found row adds them. Keys and count are cut where
// the layout has them for the line.
void ReadGradeRows(ReaderCall& call, bool deleteFirst, const QString& table, const ReaderLayout& layout,
                   const QStringList& keyColumns, const QString& countColumn)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    TableTarget target{table, ModeOf(deleteFirst), {}, {}};
    target.rowKey = [keyColumns](const std::function<QVariant(const QString&)>& valueOf) {
        Key key;
        for (const QString& column : keyColumns)
            key.append(KeyPart(valueOf(column)));
        return key;
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    const ReaderLayout newInMerge = WithCounts(layout, Cut::WholeNumber, Merge::Set);
    ReadRecordRun(
        call, layout.recordType, OneWritePerLine(), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            Key key;
            for (const QString& column : keyColumns)
                key.append(LineFieldText(line, layout, context, column));
            PlainRecord row;
            if (deleteFirst) {
                row = CutLine(line, layout, context);
            } else if (rows.finds(key)) {
                row.schoolNumber = CutText(line, 3, 6);
                row.set(countColumn, ConvertField(LineFieldText(line, layout, context, countColumn), Cut::Val).value(),
                        Merge::Add);
            } else {
                row = CutLine(line, newInMerge, context);
            }
            return StoredLineOutcome(rows.store(row, key), row);
        });
}

}  // namespace

const ReaderLayout& Record42ShortLayout() { return kRecord42Short; }
const ReaderLayout& Record42LongLayout() { return kRecord42Long; }
const ReaderLayout& Record43Layout() { return kRecord43; }
const ReaderLayout& Record45Layout() { return kRecord45; }
const ReaderLayout& Record46Layout() { return kRecord46; }
const ReaderLayout& Record47Layout() { return kRecord47; }
const ReaderLayout& Record48Layout() { return kRecord48; }
const ReaderLayout& Record49Layout() { return kRecord49; }

void ReadSatz42(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    const core::SchoolContext& school = app.school;
    if (school.IsAdultEducationCollege || !app.db.SurveyDb)
        return;
    platform::db::Database& survey = *app.db.SurveyDb;
    const QString number = school.CurrentSchoolNumber;
    const bool v720 = call.values.isVersion(kVersion720);
    const auto isShort = [&](const QString& line) { return v720 && line.size() <= 127; };

    // The key columns of the run, by the layout of its first line: a file
    // holds lines of one layout.
    const RecordFileText::Run run = call.file.firstRun(QStringLiteral("42"));
    const QString first = run.count > 0 ? call.file.lines()[run.first] : QString();
    const ReligionKey runKey = ReligionKeyOf(school, isShort(first), static_cast<int>(first.size()));
    QStringList keyColumns;
    for (const KeyValue& k : ReligionKeyValues(runKey, first))
        keyColumns.append(ColumnName(k.column));
    TableStore rows(app, survey, TableTarget{QStringLiteral("Satz42"), ModeOf(deleteFirst), keyColumns, {}});

    // The layouts of merged and of new rows, put together once.
    static const ReaderLayout shortAdded = WithCounts(kRecord42Short, Cut::Val, Merge::AddKeepEmpty);
    static const ReaderLayout shortNew = WithCounts(kRecord42Short, Cut::WholeNumber, Merge::Set);
    static const ReaderLayout longAdded = WithCounts(kRecord42Long, Cut::Val, Merge::AddKeepEmpty);
    static const ReaderLayout longNew = WithCounts(kRecord42Long, Cut::WholeNumber, Merge::Set);

    // The key columns a new row of the long layout fills with blanks.
    const QVector<KeyValue> blankColumns = ReligionBlankColumns(ReligionKeyOf(school, false, 0));

    ReadRecordRun(
        call, QStringLiteral("42"), OneWritePerLine(),
        [&]() -> platform::Status {
            if (deleteFirst) {
                const auto deleted = survey.execute(
                    QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'SCD011'"), {number});
                if (!deleted.ok())
                    return deleted.error();
            }
            return rows.open();
        },
        [&](const QString& line) {
            const bool shortLayout = isShort(line);
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            const QVector<KeyValue> keyValues =
                ReligionKeyValues(ReligionKeyOf(school, shortLayout, static_cast<int>(line.size())), line);
            // The line's key in the run's key columns.
            Key key;
            for (const QString& column : std::as_const(keyColumns)) {
                std::optional<QString> part;
                for (const KeyValue& k : keyValues)
                    if (column == QStringView(k.column))
                        part = k.value;
                key.append(part);
            }
            const bool found = !deleteFirst && rows.finds(key);
            const ReaderLayout& layout = deleteFirst ? (shortLayout ? kRecord42Short : kRecord42Long)
                                         : found     ? (shortLayout ? shortAdded : longAdded)
                                                     : (shortLayout ? shortNew : longNew);
            PlainRecord row = CutLine(line, layout, context);
            if (!shortLayout && !found) {
                for (const KeyValue& k : blankColumns)
                    row.set(ColumnName(k.column), k.value, Merge::NewRowOnly);
                for (const KeyValue& k : keyValues) {
                    const QString column = ColumnName(k.column);
                    // A line that ends before the field leaves the column
                    // empty, and the line is logged.
                    if (line.size() < k.position) {
                        row.errors.append(column + QStringLiteral(": Unzulässige Verwendung von Null"));
                        continue;
                    }
                    row.set(column, ConvertField(k.value, Cut::Code0).value(), Merge::NewRowOnly);
                }
            }
            return StoredLineOutcome(rows.store(row, key), row);
        });

    // The class data's pupils and the order groups; where the recalculation
    // runs, it writes the order groups with its own changes of each row.
    const QVariantList school_{number};
    const auto classes = survey.countRows(QStringLiteral("SELECT zSNR FROM Satz81 WHERE zSNR = ?"), school_);
    if (classes.ok() && classes.value() != 0)
        (void)surveys::scd011::SumPupilsForSCD011(app, surveys::scd011::SortKeys::Set, classes.value());
    else
        core::ShowFailureOf(app, QStringLiteral("Die Sortierung der Religionsdaten konnte nicht gesetzt werden."),
                            surveys::scd011::SetReligionSortKeys(app));
}

void ReadSatz43(ReaderCall& call, bool deleteFirst)
{
    const core::SchoolContext& school = call.app.school;
    if (school.SchoolForm != u"G " && school.SchoolForm != u"V ")
        return;
    const QString version = call.app.SchoolYearText.right(2);
    ReadSchoolRow(call, deleteFirst, QStringLiteral("Satz43"), kRecord43, [&](PlainRecord& row, const QString& line) {
        if (!call.values.isVersion(kVersion730))
            return false;
        // A blank field leaves its stored count; a new row takes 0.
        for (const FieldDef& field : layouts::Record43().fields())
            if (field.cut != Cut::Skipped && CutField(line, field).trimmed().isEmpty())
                row.set(ColumnName(field.source), qint64(0), Merge::NewRowOnly);
        row.set(QStringLiteral("S43Version"), version);
        return true;
    });
}

void ReadSatz45(ReaderCall& call, bool deleteFirst)
{
    if (call.app.school.IsPrivateSchool)
        ReadSchoolRow(call, deleteFirst, QStringLiteral("Satz45"), kRecord45);
}

void ReadSatz46(ReaderCall& call, bool deleteFirst)
{
    if (call.app.school.IsPrivateSchool)
        ReadSchoolRow(call, deleteFirst, QStringLiteral("Satz46"), kRecord46);
}

void ReadSatz47(ReaderCall& call, bool deleteFirst)
{
    const core::SchoolContext& school = call.app.school;
    if (school.IsGeneralSchool || school.IsSpecialNeedsSchool || school.IsWaldorfSchool)
        ReadSchoolRow(call, deleteFirst, QStringLiteral("Satz47"), kRecord47);
}

void ReadSatz48(ReaderCall& call, bool deleteFirst)
{
    const QString& form = call.app.school.SchoolForm;
    if (form != u"G " && form != u"S " && form != u"FW")
        return;
    ReadGradeRows(call, deleteFirst, QStringLiteral("Satz48"), kRecord48, {QStringLiteral("S48JG")},
                  QStringLiteral("S48BS"));
}

void ReadSatz49(ReaderCall& call, bool deleteFirst)
{
    static const QStringList kForms{QStringLiteral("H "), QStringLiteral("V "), QStringLiteral("R "),
                                    QStringLiteral("S "), QStringLiteral("SR"), QStringLiteral("SG"),
                                    QStringLiteral("SK"), QStringLiteral("GE"), QStringLiteral("GM"),
                                    QStringLiteral("FW"), QStringLiteral("GY")};
    if (!kForms.contains(call.app.school.SchoolForm))
        return;
    // From V650 on a line's kind of course is part of its key.
    const bool withKind = call.values.orNewer(u"V650");
    const QStringList keyColumns = withKind ? QStringList{QStringLiteral("S49ART"), QStringLiteral("S49JG")}
                                            : QStringList{QStringLiteral("S49JG")};
    ReadGradeRows(call, deleteFirst, QStringLiteral("Satz49"), kRecord49, keyColumns, QStringLiteral("S49AS"));
}

}  // namespace transfer::reader
