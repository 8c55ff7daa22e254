#include "transfer/reader/TeacherRecordReaders.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/TextHelpers.h"
#include "core/housekeeping/Merges.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/WriteWatch.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/FieldSpots.h"
#include "transfer/reader/FreshRecord.h"
#include "transfer/reader/KeptFieldSpots.h"
#include "transfer/reader/ReaderLookups.h"
#include "transfer/reader/ReadingUnit.h"

#include <algorithm>
#include <span>
#include <tuple>
#include <vector>

namespace transfer::reader {

namespace db = platform::db;

namespace {

// Record 61 is cut by three switches: the name block by the line's length,
// the layout generation by the file's version (default data are always of
// the new one), and the width of the hour fields.
bool LongNames(const CutContext& c) { return c.lineLength > 81; }
bool OneName(const CutContext& c) { return !LongNames(c); }
bool OldLayout(const CutContext& c)
{
    return !c.file.ReadingDefaultData && (c.file.FileVersionCode.isEmpty() || c.file.FileVersionCode <= u"V700");
}
bool NewLayout(const CutContext& c) { return !OldLayout(c); }
bool Hours7(const CutContext& c) { return c.file.FileHourFieldWidth != 5; }
bool Hours5(const CutContext& c) { return c.file.FileHourFieldWidth == 5; }
// The two hour fields files before V660 carried; the one-name lengths 81
// and 121 never had them.
bool FormerHours(const CutContext& c)
{
    return !c.file.FileVersionCode.isEmpty() && c.file.FileVersionCode < u"V660" && c.lineLength != 81
           && c.lineLength != 121;
}
bool FormerHours7(const CutContext& c) { return FormerHours(c) && Hours7(c); }
bool FormerHours5(const CutContext& c) { return FormerHours(c) && Hours5(c); }

// The identification number of the new layout stands where the software
// name starts, so it takes no room of its own here.
const ReaderLayout kRecord61 = ReaderLayoutOf(layouts::Record61(),
                                              {
                                                  {68, {u"Name", Cut::AsCut, 25, OneName}},
                                                  {72, {u"L61JJ", Cut::Trimmed, 2, OldLayout}},
                                                  {77, {u"", Cut::Skipped, 5, OldLayout}},
                                                  {84, {u"L61PS", Cut::AsCut, 5, Hours5}},
                                                  {91, {u"", Cut::Skipped, 14, FormerHours7}},
                                                  {91, {u"", Cut::Skipped, 10, FormerHours5}},
                                                  {91, {u"L61EUNT", Cut::AsCut, 5, Hours5}},
                                                  {98, {u"L61EUVD", Cut::AsCut, 5, Hours5}},
                                                  {105, {u"L61JJJJ", Cut::Val, 4, OldLayout}},
                                                  {105, {u"Software", Cut::AsCut, 20}},
                                                  {105, {u"SoftwareVersion", Cut::AsCut, 20}},
                                              },
                                              {
                                                  {13, LongNames},
                                                  {38, LongNames},
                                                  {72, NewLayout},
                                                  {84, Hours7},
                                                  {91, Hours7},
                                                  {98, Hours7},
                                              });

// The fields a line of record 61 gives, in the order of kColumns61.
enum class Spot61 : std::size_t {
    kCode, kLast, kFirst, kName, kDay, kMonth, kYear, kSex, kNationality, kDenomination, kEmployment, kStatus,
    kObligation, kReduction, kReductionUvd, kBirthYear, kSoftware, kSoftwareVersion, kCount
};
constexpr std::array<const char16_t*, static_cast<std::size_t>(Spot61::kCount)> kColumns61{
    u"L61LEHK", u"L61LNAM", u"L61VNAM", u"Name",  u"L61TT",   u"L61MM",   u"L61JJ",   u"L61MW",    u"L61NAT",
    u"L61RV",   u"L61BA",   u"L61AND",  u"L61PS", u"L61EUNT", u"L61EUVD", u"L61JJJJ", u"Software", u"SoftwareVersion"};

QString RightTrimmed(QStringView text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text.toString();
}

// An hour field's number in the database's model, rounded half up to two
// decimals where the layout says so.
double HourValue(const core::App& app, const RecordFileValues& file, QStringView text, bool rounded)
{
    if (rounded)
        return core::TimeValueInModel(ValOf(text), file.FileMinutesPerUnit, app.school.MinutesPerUnit);
    return ValOf(text) * file.FileMinutesPerUnit / std::max(1, app.school.MinutesPerUnit);
}

// The width of the teacher's identification number, as the office's
// default data carry it where a school's own file names its software.
int IdentificationNumberWidth()
{
    static const int width = [] {
        if (const defaults::DefaultRecordLayout* teachers = defaults::DefaultLayout(QStringLiteral("61")))
            for (const defaults::DefaultField& field : teachers->fields)
                if (QStringView(field.column) == u"L61LIDNR")
                    return field.width;
        return 0;
    }();
    return width;
}

// The same for a number the default-data layout read.
double HourNumber(const core::App& app, const RecordFileValues& file, double delivered)
{
    return core::TimeValueInModel(delivered, file.FileMinutesPerUnit, app.school.MinutesPerUnit);
}

// Default data are cut by the default-data layout, the one description of
// their lines.
defaults::DefaultRecord DefaultCut(const core::App& app, const QString& line)
{
    return defaults::ParseDefaultLine(line, defaults::DefaultParseContext{app.SchoolYearText, app.school.IsVocationalCollege});
}

// The rows' numbers after a reader call. A replacing call without lines
// whose DELETE went through left none of the school's rows to number: the
// service's question is not asked for nothing.
void Renumber(ReaderCall& call, int recordType, bool deletedWithoutLines = false)
{
    if (deletedWithoutLines)
        return;
    if (call.services && call.services->RenumberTeacherRows)
        core::ShowFailureOf(call.app,
                            QStringLiteral("Die eingelesenen Zeilen der Lehrkräfte (Satz %1) konnten nicht neu "
                                           "nummeriert werden.")
                                .arg(recordType),
                            call.services->RenumberTeacherRows(call.app, recordType));
}

// The sending software in the import log as "LID", once per name and
// version. Not in a department reading; default data name themselves.
void LogTeacherSoftware(core::App& app, const RecordFileValues& file, QString software, QString version)
{
    if (file.RecordFileImportActive || !app.db.SurveyDb)
        return;
    if (software.trimmed().isEmpty()) {
        software = QStringLiteral("Unbekannte Software");
        version.clear();
    }
    if (file.ReadingDefaultData) {
        software = QStringLiteral("Vorgabedaten");
        version = QString::number(app.version.Major) + u'.' + QString::number(app.version.Minor) + u'.'
                  + QString::number(app.version.Revision);
    }
    LogImportingSoftware(app, QStringLiteral("LID"), software, version, CurrentImportStamp(app));
}

TableTarget TeacherTarget(bool deleteFirst)
{
    return TableTarget{QStringLiteral("Satz61"), deleteFirst ? ApplyMode::Replace : ApplyMode::Merge,
                       {QStringLiteral("zSNR"), QStringLiteral("L61LEHK")}, QStringLiteral("L61SatzID"), {}};
}

// The key a line finds its teacher by: the code field upper-cased as it
// stands, so a short code meets its stored row as the database compares.
QVector<std::optional<QString>> TeacherLineKey(const QString& school, const QString& line)
{
    return {school, CutField(line, layouts::Record61().at(9)).toUpper()};
}

// The same for a teacher list's line, by its own layout.
QVector<std::optional<QString>> TeacherListLineKey(const QString& school, const QString& line)
{
    return {school, CutField(line, *layouts::TeacherList().find(u"L61LEHK")).toUpper()};
}

}  // namespace

const ReaderLayout& Record61Layout()
{
    return kRecord61;
}

void ReadSatz61(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    const RecordFileValues& file = call.values;
    if (!app.db.SurveyDb)
        return;
    db::Database& survey = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    const bool readsSoftware = !file.RecordFileImportActive && !file.ReadingDefaultData;
    TableStore rows(app, survey, TeacherTarget(deleteFirst));
    // Where the fields stand depends on the line's length, the file's version,
    // whether default data are read and the width of the hour fields: the
    // places stay for the next call while those three stay.
    thread_local KeptFieldSpots<Spot61, std::tuple<QString, bool, int>> kept;
    FieldSpots<Spot61>& spots = kept.spots(kRecord61, kColumns61,
                                           {file.FileVersionCode, file.ReadingDefaultData, file.FileHourFieldWidth});
    QString software, softwareVersion;
    bool opened = false;  // a replacing call's DELETE went through
    const int lines = ReadRecordRun(
        call, QStringLiteral("61"), OneWritePerLine(),
        [&]() -> platform::Status {
            if (deleteFirst)
                if (const auto done = survey.execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'LID'"), {school});
                    !done.ok())
                    return done.error();
            platform::Status s = rows.open();
            opened = s.ok();
            return s;
        },
        [&](const QString& line) {
            const CutContext context{file, app, static_cast<int>(line.size()), deleteFirst, 0};
            if (file.ReadingDefaultData) {
                const defaults::DefaultRecord cut = DefaultCut(app, line);
                PlainRecord row;
                row.schoolNumber = cut.schoolNumber;
                for (const char16_t* column : {u"L61LEHK", u"L61LNAM", u"L61VNAM", u"L61TT", u"L61MM", u"L61JJ", u"L61MW",
                                               u"L61NAT", u"L61RV", u"L61BA", u"L61AND", u"L61LIDNR"})
                    if (cut.has(ColumnName(column)))
                        row.set(ColumnName(column), cut.value(ColumnName(column)));
                for (const char16_t* column : {u"L61PS", u"L61EUNT", u"L61EUVD"})
                    row.set(ColumnName(column), HourNumber(app, file, cut.number(ColumnName(column))));
                const auto stored = deleteFirst ? rows.store(row) : rows.store(row, TeacherLineKey(school, line));
                if (!stored.ok()) {
                    rows.forgetLastAdded();
                    return LineOutcome{false, stored.error().description};
                }
                return LineOutcome{true, QString()};
            }
            using enum Spot61;
            // No rule of the layout refuses a text: the fields are taken
            // straight from the line, as cutting it would give them.
            spots.fit(context);
            const auto field = [&](Spot61 spot) { return spots.view(line, spot); };
            // A trimmed field's value; Null where the line's layout lacks it.
            const auto trimmed = [&](Spot61 spot) {
                return spots.has(spot) ? QVariant(field(spot).trimmed().toString()) : QVariant();
            };
            PlainRecord row;
            // Each column set once, in the order of the line.
            FreshRecord values(row, 16);
            const QStringView schoolNumber = CutFieldView(line, layouts::Record61().at(3));
            row.schoolNumber = schoolNumber == school ? school : schoolNumber.toString();
            values.add(QStringLiteral("L61LEHK"), field(kCode).trimmed().toString().toUpper());
            if (spots.has(kName)) {
                // One name field: "last, first" only with exactly one comma.
                QString last = field(kName).toString();
                QString first;
                if (last.count(u',') == 1)
                    core::SplitTeacherName(last, first);
                values.add(QStringLiteral("L61LNAM"), RightTrimmed(last));
                values.add(QStringLiteral("L61VNAM"), RightTrimmed(first));
            } else {
                values.add(QStringLiteral("L61LNAM"), RightTrimmed(field(kLast)));
                values.add(QStringLiteral("L61VNAM"), RightTrimmed(field(kFirst)));
            }
            values.add(QStringLiteral("L61TT"), trimmed(kDay));
            values.add(QStringLiteral("L61MM"), trimmed(kMonth));
            values.add(QStringLiteral("L61JJ"), trimmed(kYear));
            values.add(QStringLiteral("L61MW"), trimmed(kSex));
            values.add(QStringLiteral("L61RV"), trimmed(kDenomination));
            values.add(QStringLiteral("L61BA"), trimmed(kEmployment));
            // "***" and "*" keep what is stored.
            if (const QStringView nationality = field(kNationality).trimmed(); nationality != u"***")
                values.add(QStringLiteral("L61NAT"), nationality.toString());
            if (const QStringView status = field(kStatus).trimmed(); status != u"*")
                values.add(QStringLiteral("L61AND"), status.toString());
            values.add(QStringLiteral("L61PS"), HourValue(app, file, field(kObligation), true));
            values.add(QStringLiteral("L61EUNT"), HourValue(app, file, field(kReduction), true));
            values.add(QStringLiteral("L61EUVD"), HourValue(app, file, field(kReductionUvd), true));
            if (spots.has(kBirthYear))
                values.add(QStringLiteral("L61JJJJ"), ConvertField(field(kBirthYear), Cut::Val).value());
            // Where the software fields are not read (department data, default
            // data) the new layout's identification number stands there; a
            // school's own file carries the software name instead.
            if (NewLayout(context) && !readsSoftware)
                values.add(QStringLiteral("L61LIDNR"), CutText(line, spots.position(kSoftware), IdentificationNumberWidth()));
            // The sending software is named by the file's line that carries
            // it, not by whichever line came last.
            if (readsSoftware && software.trimmed().isEmpty() && !field(kSoftware).trimmed().isEmpty()) {
                software = field(kSoftware).toString();
                softwareVersion = field(kSoftwareVersion).toString();
            }
            const auto stored = deleteFirst ? rows.store(row) : rows.store(row, TeacherLineKey(school, line));
            if (!stored.ok()) {
                rows.forgetLastAdded();
                return LineOutcome{false, stored.error().description};
            }
            return LineOutcome{true, QString()};
        });
    if (lines > 0)
        LogTeacherSoftware(app, file, software, softwareVersion);
    Renumber(call, 61, deleteFirst && opened && lines == 0);
}

void ReadTeacherListRecords(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    const RecordFileValues& file = call.values;
    if (!app.db.SurveyDb)
        return;
    db::Database& survey = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    const bool readsSoftware = !file.RecordFileImportActive && !file.ReadingDefaultData;
    TableStore rows(app, survey, TeacherTarget(deleteFirst));
    QString software, softwareVersion;
    // The fields where the line check found them.
    const RecordLayout& list = layouts::TeacherList();
    const FieldDef& schoolField = list.at(3);
    const FieldDef& codeField = *list.find(u"L61LEHK");
    const FieldDef& obligationField = *list.find(u"L61PS");
    const FieldDef& markerField = *list.find(u"L61SERN");
    const FieldDef& softwareField = *list.find(u"Software");
    const FieldDef& versionField = *list.find(u"SoftwareVersion");
    const int lines = ReadRecordRun(
        call, QStringLiteral("LS"), RunOptions{true, QStringLiteral("Lese Lehrerdaten"), {}, true}, [&] { return rows.open(); },
        [&](const QString& line) {
            PlainRecord row;
            row.schoolNumber = CutField(line, schoolField);
            const double obligation = HourValue(app, file, CutFieldView(line, obligationField), false);
            const bool found = !deleteFirst && rows.finds(TeacherListLineKey(school, line));
            if (found) {
                row.set(QStringLiteral("L61PS"), obligation);
            } else {
                row.set(QStringLiteral("L61LEHK"), CutField(line, codeField).trimmed().toUpper());
                row.set(QStringLiteral("L61PS"), obligation);
            }
            if (deleteFirst) {
                // A marker ending in "X" marks the teacher.
                const QString marker = CutField(line, markerField);
                if (!marker.trimmed().isEmpty() && marker.back().toUpper() == u'X')
                    row.set(QStringLiteral("L61SERN"), marker.toUpper());
            }
            // Lines that end after the obligation or the marker name no
            // software: their field is empty.
            if (readsSoftware && software.trimmed().isEmpty() && !CutFieldView(line, softwareField).trimmed().isEmpty()) {
                software = CutField(line, softwareField);
                softwareVersion = CutField(line, versionField);
            }
            const auto stored = deleteFirst ? rows.store(row) : rows.store(row, TeacherListLineKey(school, line));
            if (!stored.ok()) {
                rows.forgetLastAdded();
                return LineOutcome{false, stored.error().description.left(150)};
            }
            return LineOutcome{true, QString()};
        });
    if (lines > 0 && readsSoftware)
        LogTeacherSoftware(app, file, software, softwareVersion);
}

// ---------------------------------------------------------------------------
// The detail records.

namespace {

// The school's teachers' ids by their upper-cased codes, each code's ids
// in the order they were read.
class TeacherCodes {
public:
    using Ids = std::span<const qint64>;

    void read(const QVariantList& ids, const QVariantList& codes)
    {
        m_codes.clear();
        m_ids.clear();
        std::vector<std::pair<QString, qint64>> rows;
        rows.reserve(static_cast<std::size_t>(std::min(ids.size(), codes.size())));
        for (qsizetype i = 0; i < ids.size() && i < codes.size(); ++i) {
            const std::optional<double> id = db::toNumber(ids.at(i));
            const QVariant& code = codes.at(i);
            if (id && !db::isNull(code))
                rows.emplace_back(db::toText(code).toUpper(), static_cast<qint64>(*id));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        m_codes.reserve(rows.size());
        m_ids.reserve(rows.size());
        for (auto& [code, id] : rows) {
            m_codes.push_back(std::move(code));
            m_ids.push_back(id);
        }
    }

    // The ids of a code, the first read first; none for an unknown code.
    Ids idsOf(const QString& code) const
    {
        const auto [from, to] = std::equal_range(m_codes.begin(), m_codes.end(), code);
        return Ids(m_ids.data() + (from - m_codes.begin()), static_cast<std::size_t>(to - from));
    }

private:
    std::vector<QString> m_codes;  // sorted
    std::vector<qint64> m_ids;     // beside their codes
};

// The teachers a detail call of a reading read, for the next detail call of
// the same reading. They stand while the survey file shows no write since
// that call ended: a detail call writes nothing but its own table, and any
// other write (a row of another connection included) moves the file's
// stamp. Only inside one open unit of a reading, in which nothing already
// read is rolled back except by the reader call that wrote it.
struct KeptTeachers {
    const db::Database* survey = nullptr;
    const ReadingUnit* unit = nullptr;
    const RecordFileValues* values = nullptr;
    QString school;
    db::WriteStamp after;  // the file as the call that kept them ended
    TeacherCodes codes;

    bool standFor(db::Database& db, const ReaderCall& call, const QString& schoolNumber) const
    {
        return survey == &db && unit && unit == call.values.unit && unit->isOpen() && !unit->failure()
               && values == &call.values && school == schoolNumber && after.valid()
               && after == db::WriteHistory::stamp(db);
    }
};

KeptTeachers& LastTeachers()
{
    thread_local KeptTeachers kept;
    return kept;
}

enum class Matched {
    StampOnly,  // a found row keeps its columns; only "geprüft" is set
    SetAll,     // a found row takes the line's columns, not its parent
};

// A detail record's reader: its fields by their places in the current
// layout, the teacher code at 9.
struct DetailReader {
    const RecordLayout& current;
    const char16_t* table;
    const char16_t* parent;  // the teacher's row id
    int keyAt;               // the second merge key
    int hoursAt;             // the hours; 0 none
    int qualifierAt;         // a field "*" leaves unchanged; 0 none
    Matched matched;
    bool duplicates;  // default data: a row for every teacher of the code
    bool toFileEnd;   // a teacher file: every line of the type in the file
    bool renumber;
    ReaderLayout layout;

    const char16_t* code() const { return current.at(9).source; }
    const char16_t* key() const { return current.at(keyAt).source; }
    const char16_t* hours() const { return hoursAt > 0 ? current.at(hoursAt).source : u""; }
    const char16_t* qualifier() const { return qualifierAt > 0 ? current.at(qualifierAt).source : u""; }
};

// The fields of a detail line: code, key, hours and qualifier, the last
// two where the type has them.
enum class DetailSpot : std::size_t { kCode, kKey, kHours, kQualifier, kCount };

bool DetailHours7(const CutContext& c) { return c.file.FileHourFieldWidth != 5; }
bool DetailHours5(const CutContext& c) { return c.file.FileHourFieldWidth == 5; }

// The hour field at hoursAt (0: none) is 7 characters wide, or 5 in files
// that declare no model.
ReaderLayout DetailLayout(const RecordLayout& current, int hoursAt = 0)
{
    if (hoursAt == 0)
        return ReaderLayoutOf(current);
    const FieldDef& hours = current.at(hoursAt);
    return ReaderLayoutOf(current, {{hoursAt + hours.width, {hours.source, Cut::AsCut, 5, DetailHours5}}},
                          {{hoursAt, DetailHours7}});
}

const DetailReader& Detail(int type)
{
    static const DetailReader readers[] = {
        {layouts::Record62(), u"Satz62", u"L62Satz61ID", 13, 0, 0, Matched::StampOnly, true, false, false,
         DetailLayout(layouts::Record62())},
        {layouts::Record63(), u"Satz63", u"L63Satz61ID", 13, 0, 15, Matched::StampOnly, true, false, false,
         DetailLayout(layouts::Record63())},
        {layouts::Record64(), u"Satz64", u"L64Satz61ID", 13, 0, 15, Matched::StampOnly, true, false, false,
         DetailLayout(layouts::Record64())},
        {layouts::Record65(), u"Satz65", u"L65Satz61ID", 20, 13, 0, Matched::SetAll, true, true, true,
         DetailLayout(layouts::Record65(), 13)},
        {layouts::Record66(), u"Satz66", u"L66Satz61ID", 20, 13, 0, Matched::SetAll, true, true, true,
         DetailLayout(layouts::Record66(), 13)},
        {layouts::Record67(), u"Satz67", u"L67Satz61ID", 20, 13, 0, Matched::SetAll, true, true, true,
         DetailLayout(layouts::Record67(), 13)},
        {layouts::Record68(), u"Satz68", u"L68Satz61ID", 13, 15, 0, Matched::SetAll, false, false, true,
         DetailLayout(layouts::Record68(), 15)},
    };
    return readers[type - 62];
}

// The columns a detail record's reading writes.
struct DetailColumns {
    QString code;
    QString key;
    QString parent;
    QString hours;
    QString qualifier;
};

// Reads the school's teachers as two columns in the order of the ids, which
// are unique, in the reader's transaction: a look-up read once needs no
// recordset. Nothing to read while the kept list stands.
platform::Status LoadTeachers(db::Database& survey, const QString& school, KeptTeachers& kept,
                              std::optional<db::WriteStamp>& standsSince)
{
    if (standsSince)
        return {};
    const db::WriteStamp before = db::WriteHistory::stamp(survey);
    const auto ids = survey.firstColumn(
        QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE zSNR = ? ORDER BY L61SatzID"), {school});
    if (!ids.ok())
        return ids.error();
    const auto codes = survey.firstColumn(
        QStringLiteral("SELECT L61LEHK FROM Satz61 WHERE zSNR = ? ORDER BY L61SatzID"), {school});
    if (!codes.ok())
        return codes.error();
    kept.codes.read(ids.value(), codes.value());
    if (before.valid())
        standsSince = before;
    return {};
}

// A default-data line's fields into the row; gives the teacher code.
QString FillFromDefaultData(core::App& app, const RecordFileValues& file, const QString& line,
                            const DetailColumns& columns, Merge onFound, PlainRecord& row)
{
    const defaults::DefaultRecord cut = DefaultCut(app, line);
    row.schoolNumber = cut.schoolNumber;
    const QString code = cut.text(columns.code);
    row.set(columns.code, code, onFound);
    row.set(columns.key, cut.value(columns.key), onFound);
    if (!columns.hours.isEmpty())
        row.set(columns.hours, HourNumber(app, file, cut.number(columns.hours)), onFound);
    if (!columns.qualifier.isEmpty() && cut.has(columns.qualifier))
        row.set(columns.qualifier, cut.value(columns.qualifier), onFound);
    return code;
}

// Kept when no other connection committed meanwhile: this call's own
// writes went to its table alone. Renumbering is left to a service, whose
// writes are not known here: the stamp is taken before it.
void KeepTeachersIfStanding(KeptTeachers& kept, db::Database& survey, const ReaderCall& call, const QString& school,
                            const std::optional<db::WriteStamp>& standsSince)
{
    const db::WriteStamp after = standsSince ? db::WriteHistory::stamp(survey) : db::WriteStamp{};
    if (standsSince && after.valid() && after.handle == standsSince->handle
        && after.othersCommits == standsSince->othersCommits) {
        kept.survey = &survey;
        kept.unit = call.values.unit;
        kept.values = &call.values;
        kept.school = school;
        kept.after = after;
    } else {
        kept.survey = nullptr;
    }
}

void ReadDetail(ReaderCall& call, bool deleteFirst, const DetailReader& d)
{
    core::App& app = call.app;
    const RecordFileValues& file = call.values;
    if (!app.db.SurveyDb)
        return;
    db::Database& survey = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    const QString type = d.current.recordType();
    const DetailColumns columns{ColumnName(d.code()), ColumnName(d.key()), ColumnName(d.parent),
                                ColumnName(d.hours()), ColumnName(d.qualifier())};
    const QString& codeColumn = columns.code;
    const QString& keyColumn = columns.key;
    const QString& parentColumn = columns.parent;
    const QString& hoursColumn = columns.hours;
    const QString& qualifierColumn = columns.qualifier;
    const Merge onFound = d.matched == Matched::StampOnly ? Merge::NewRowOnly : Merge::Set;
    TableStore rows(app, survey,
                    TableTarget{QString::fromUtf16(d.table), deleteFirst ? ApplyMode::Replace : ApplyMode::Merge,
                                {QStringLiteral("zSNR"), codeColumn, keyColumn}, {}, {}});
    // The school's teachers by code, in the order of their ids: the first
    // is the one a line is tied to, the others take a default-data line's
    // further rows. A school has few teachers: a list sorted by code (a
    // stable sort keeps the ids' order within a code) is read once per call
    // and searched per line, without a hash table set up for every call.
    // The list the previous detail call of the reading read stands while
    // nothing was written since; else it is read anew when there are lines.
    KeptTeachers& kept = LastTeachers();
    const TeacherCodes& teachers = kept.codes;
    // The file's stamp from which on only this call writes, once the list
    // is known to stand.
    std::optional<db::WriteStamp> standsSince;
    if (kept.standFor(survey, call, school))
        standsSince = kept.after;
    else
        kept.survey = nullptr;
    const auto loadTeachers = [&]() -> platform::Status {
        return LoadTeachers(survey, school, kept, standsSince);
    };
    const bool duplicates = d.duplicates && deleteFirst && file.ReadingDefaultData;
    // Where a type's fields stand depends on the width of the hour fields
    // alone: the places stay for the type's next call while it stays.
    thread_local std::array<KeptFieldSpots<DetailSpot, int>, 7> keptSpots;
    FieldSpots<DetailSpot>& spots = keptSpots.at(static_cast<std::size_t>(std::clamp(type.toInt() - 62, 0, 6)))
                                        .spots(d.layout, {d.code(), d.key(), d.hours(), d.qualifier()},
                                               file.FileHourFieldWidth);
    // The key that follows the hours moves with their width in the file.
    const FieldDef& codeField = d.current.at(9);
    const FieldDef& keyField = d.current.at(d.keyAt);
    const int keyAt = d.hoursAt > 0 && d.keyAt > d.hoursAt ? d.hoursAt + file.FileHourFieldWidth : d.keyAt;
    // Each line stores its one row (an INSERT or an UPDATE), unless a
    // default-data line adds a row for every further teacher of its code.
    const RunOptions options{d.toFileEnd && file.ReadingTeacherFile, QString(), loadTeachers, !duplicates};
    bool opened = false;  // a replacing call's DELETE went through
    const int lines = ReadRecordRun(
        call, type, options,
        [&] {
            platform::Status s = rows.open();
            opened = s.ok();
            return s;
        },
        [&](const QString& line) {
            const CutContext context{file, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row;
            QString code;
            if (file.ReadingDefaultData) {
                code = FillFromDefaultData(app, file, line, columns, onFound, row);
            } else {
                // No rule of the layouts refuses a text: the fields are taken
                // straight from the line, as cutting it would give them.
                using enum DetailSpot;
                spots.fit(context);
                const QStringView schoolNumber = CutFieldView(line, d.current.at(3));
                row.schoolNumber = schoolNumber == school ? school : schoolNumber.toString();
                code = spots.view(line, kCode).trimmed().toString().toUpper();
                // Each column set once; the parent follows below.
                FreshRecord values(row, 6);
                values.add(codeColumn, code, onFound);
                values.add(keyColumn, spots.has(kKey) ? QVariant(spots.view(line, kKey).trimmed().toString()) : QVariant(),
                           onFound);
                if (!hoursColumn.isEmpty())
                    values.add(hoursColumn, HourValue(app, file, spots.view(line, kHours), true), onFound);
                if (!qualifierColumn.isEmpty())
                    if (const QStringView qualifier = spots.view(line, kQualifier).trimmed(); qualifier != u"*")
                        values.add(qualifierColumn, qualifier.toString(), onFound);
            }
            // The line's key as it stands: the code upper-cased, the second
            // field untrimmed (a reason code follows the hour field). Only a
            // merge looks rows up; a replacing reading adds every line.
            QVector<std::optional<QString>> lineKey;
            if (!deleteFirst)
                lineKey = {school, CutField(line, codeField).toUpper(), CutText(line, keyAt, keyField.width)};
            // A further line belongs to its teacher: without a teacher of
            // its code (the file brings none that is taken, or the school's
            // went before the file's were read) it would be a row of no
            // teacher. It is refused and named, and nothing of it is stored.
            const TeacherCodes::Ids ids = teachers.idsOf(code);
            if (ids.empty())
                return LineOutcome{false, codeColumn + u": keine Lehrkraft mit dem Kürzel „" + code + u"“"};
            row.set(parentColumn, ids.front(), Merge::NewRowOnly);
            const auto stored = deleteFirst ? rows.store(row) : rows.store(row, lineKey);
            if (!stored.ok()) {
                rows.forgetLastAdded();
                return LineOutcome{false, stored.error().description};
            }
            // Default data: the line holds for every teacher of its code.
            if (duplicates && ids.size() > 1) {
                for (std::size_t i = 1; i < ids.size(); ++i) {
                    PlainRecord further = row;
                    further.set(codeColumn, CutField(line, codeField).trimmed());
                    further.set(parentColumn, ids[i]);
                    if (const auto again = rows.store(further); !again.ok())
                        return LineOutcome{false, again.error().description};
                }
            }
            return LineOutcome{true, QString()};
        });
    KeepTeachersIfStanding(kept, survey, call, school, standsSince);
    if (d.renumber)
        Renumber(call, type.toInt(), deleteFirst && opened && lines == 0);
}

}  // namespace

const ReaderLayout& TeacherDetailLayout(int recordType)
{
    return Detail(std::clamp(recordType, 62, 68)).layout;
}

void ReadSatz62(ReaderCall& call, bool deleteFirst) { ReadDetail(call, deleteFirst, Detail(62)); }
void ReadSatz63(ReaderCall& call, bool deleteFirst) { ReadDetail(call, deleteFirst, Detail(63)); }
void ReadSatz64(ReaderCall& call, bool deleteFirst) { ReadDetail(call, deleteFirst, Detail(64)); }
void ReadSatz65(ReaderCall& call, bool deleteFirst) { ReadDetail(call, deleteFirst, Detail(65)); }
void ReadSatz66(ReaderCall& call, bool deleteFirst) { ReadDetail(call, deleteFirst, Detail(66)); }
void ReadSatz67(ReaderCall& call, bool deleteFirst) { ReadDetail(call, deleteFirst, Detail(67)); }
void ReadSatz68(ReaderCall& call, bool deleteFirst) { ReadDetail(call, deleteFirst, Detail(68)); }

}  // namespace transfer::reader
