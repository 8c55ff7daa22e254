#include "transfer/reader/LeaverRecordReaders.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/FieldSpots.h"
#include "transfer/reader/HeaderRecord.h"
#include "transfer/reader/ReaderLookups.h"

#include <QHash>

#include <map>

namespace transfer::reader {

namespace {

namespace db = platform::db;
using Key = QVector<std::optional<QString>>;

// Keys compared as the database compares texts; Null before every text.
struct JetKeyLess {
    bool operator()(const Key& a, const Key& b) const
    {
        for (int i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i].has_value() != b[i].has_value())
                return !a[i].has_value();
            if (!a[i])
                continue;
            if (const int c = db::compareJetText(*a[i], *b[i]); c != 0)
                return c < 0;
        }
        return a.size() < b.size();
    }
};

bool SamePart(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return a && b && db::compareJetText(*a, *b) == 0;
}

using ValueOf = std::function<QVariant(const QString&)>;

// A column a blank line value finds as Null or blanks: both are "".
std::optional<QString> BlankOrText(const QVariant& v)
{
    return db::isNull(v) ? QString() : db::toText(v);
}

std::optional<QString> Flag(const QVariant& v)
{
    if (db::isNull(v))
        return std::nullopt;
    return db::toBool(v) ? QStringLiteral("1") : QStringLiteral("0");
}

// The columns of a table's track key, named once: a key is formed for every
// stored row and every line.
struct TrackColumns {
    const char16_t* grade;
    const char16_t* track;
    const char16_t* specialistClass;
    const char16_t* focus;
    const char16_t* secondFocus;
    const char16_t* specialSchool;
};
constexpr TrackColumns kTrack51{u"V51JG", u"V51SGL", u"V51FKNEU", u"V51FSP", u"V51FSP2", u"V51SBH"};
constexpr TrackColumns kTrack54{u"V54JG", u"V54SGL", u"V54FKNEU", u"V54FSP", u"V54FSP2", u"V54SBH"};

// The track key of a stored row (or of a new row by its values): grade,
// track, specialist class, support foci, special-school flag.
Key TrackKeyOfRow(const TrackColumns& c, const ValueOf& valueOf)
{
    return {KeyPart(valueOf(ColumnName(c.grade))),         BlankOrText(valueOf(ColumnName(c.track))),
            BlankOrText(valueOf(ColumnName(c.specialistClass))), BlankOrText(valueOf(ColumnName(c.focus))),
            BlankOrText(valueOf(ColumnName(c.secondFocus))),  Flag(valueOf(ColumnName(c.specialSchool)))};
}

// The stored keys of a table's rows in their order, to find the row a line
// with a blank grade (which matches any grade) goes into.
class StoredKeys {
public:
    using KeyOfRow = Key (*)(const PlainRecord& row);
    explicit StoredKeys(KeyOfRow keyOfRow) : m_keyOfRow(keyOfRow) {}

    // Stored rows' keys in the order read, then the keys of rows added.
    void add(const Key& key)
    {
        keysOfAdded();
        m_keys.append(key);
    }
    // A row a line added, whose key is formed only when a line with a blank
    // grade looks: most readings have none. The record's values are shared,
    // not copied.
    void addRow(const PlainRecord& row) { m_added.append(row); }
    // The first stored key that meets the line's key in every part but the
    // grade (the first part).
    std::optional<Key> anyGrade(const Key& line)
    {
        keysOfAdded();
        for (const Key& key : m_keys) {
            bool same = key.size() == line.size();
            for (int i = 1; same && i < key.size(); ++i)
                same = SamePart(key[i], line[i]);
            if (same)
                return key;
        }
        return std::nullopt;
    }

private:
    void keysOfAdded()
    {
        for (const PlainRecord& row : m_added)
            m_keys.append(m_keyOfRow(row));
        m_added.clear();
    }

    KeyOfRow m_keyOfRow;
    QVector<Key> m_keys;
    QVector<PlainRecord> m_added;  // in the order added, after m_keys
};

// The school-form marker of a track and specialist class, looked up once
// per pair in a reader call.
class MarkerLookups {
public:
    explicit MarkerLookups(core::App& app) : m_app(app) {}
    QString markerOf(const QString& track, const QString& specialistClass)
    {
        const QString key = track + u'\x1f' + specialistClass;
        auto it = m_markers.constFind(key);
        if (it == m_markers.cend())
            it = m_markers.insert(key, SchoolFormMarkerForTrack(m_app, track, specialistClass));
        return *it;
    }
    QString trackOf(const QString& marker)
    {
        auto it = m_tracks.constFind(marker);
        if (it == m_tracks.cend())
            it = m_tracks.insert(marker, TrackForSchoolFormMarker(m_app, marker));
        return *it;
    }

private:
    core::App& m_app;
    QHash<QString, QString> m_markers;
    QHash<QString, QString> m_tracks;
};

QString OrBlanks(const QString& trimmed, int width)
{
    return trimmed.isEmpty() ? QString(width, u' ') : trimmed;
}

// --- record 51 ----------------------------------------------------------------

bool Before680(const CutContext& c) { return c.file.olderThan(u"V680"); }

// Files before V680 carried further counts. The line's end (remark,
// confirmation, year and default mark) is read from the right.
const ReaderLayout kRecord51 = ReaderLayoutOf(layouts::Record51(),
                                              {
                                                  {27, {u"", Cut::Skipped, 32, Before680}},  // V5143 to V5152W
                                                  {43, {u"", Cut::Skipped, 16, Before680}},  // V5195 to V5196W
                                              });

// The grade of a vocational college and the subject class, where the
// current layout has them.
const FieldDef& kVocationalGrade51 = layouts::Record51().at(20);
const FieldDef& kSubjectClass51 = layouts::Record51().at(15);

// The last count of record 51, after which its comment stands.
enum class LastCount51 : std::size_t { kLastCount, kCount };

const char16_t* const kOldCounts51[] = {u"V5143", u"V5143W", u"V5144", u"V5144W", u"V5151", u"V5151W",
                                         u"V5152", u"V5152W", u"V5195", u"V5195W", u"V5196", u"V5196W"};
const char16_t* const kOwnCounts51[] = {u"V5193", u"V5193W", u"V5194", u"V5194W"};

// --- record 54 ----------------------------------------------------------------

// CutContext::variant of record 54: a new row of merge mode takes the
// vocational grade as present in every file.
constexpr int kKeyOrReplace = 0;
constexpr int kNewInMerge = 1;

bool VocationalGradeInKey(const CutContext& c)
{
    if (c.file.isVersion(u"V580"))
        return false;
    if (c.file.isVersion(u"V610"))
        return c.lineLength == 42;
    return true;
}
bool VocationalGrade54(const CutContext& c) { return c.variant == kNewInMerge || VocationalGradeInKey(c); }
bool SecondFocus54(const CutContext& c) { return c.lineLength > 42; }
bool CertificateFlag54(const CutContext& c) { return c.file.olderThan(u"V660"); }
bool FurtherCounts54(const CutContext& c) { return !c.file.newerThan(u"V640"); }

const ReaderLayout kRecord54 = ReaderLayoutOf(layouts::Record54(),
                                              {
                                                  {36, {u"V54AS", Cut::AsCut, 1, CertificateFlag54}},
                                                  {44, {u"V5463A", Cut::Val, 4, FurtherCounts54}},
                                                  {44, {u"V5463AW", Cut::Val, 4, FurtherCounts54}},
                                              },
                                              {{20, VocationalGrade54}, {24, SecondFocus54}});

const RecordLayout& kLayout54 = layouts::Record54();

// The fields of a line of record 54 its key takes at places that move.
enum class KeySpot54 : std::size_t { kFocus, kSpecialSchool, kCount };
constexpr std::array<const char16_t*, 2> kKeyColumns54{u"V54FSP", u"V54SBH"};

Key LeaverKeyOfRow(const ValueOf& valueOf)
{
    Key key = TrackKeyOfRow(kTrack54, valueOf);
    key.reserve(9);
    key << KeyPart(valueOf(QStringLiteral("V54AART"))) << KeyPart(valueOf(QStringLiteral("V54JAHRG")))
        << KeyPart(valueOf(QStringLiteral("V54NAT")));
    return key;
}

// The keys of rows a line added, by the values the line gave them.
Key TrackKeyOfAdded(const PlainRecord& row)
{
    return TrackKeyOfRow(kTrack51, [&](const QString& column) { return row.value(column); });
}
Key LeaverKeyOfAdded(const PlainRecord& row)
{
    return LeaverKeyOfRow([&](const QString& column) { return row.value(column); });
}

}  // namespace

const ReaderLayout& Record51Layout() { return kRecord51; }
const ReaderLayout& Record54Layout() { return kRecord54; }

void ReadSatz51(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const core::SchoolContext& school = app.school;
    db::Database& survey = *app.db.SurveyDb;
    TableTarget target{QStringLiteral("Satz51"), ModeOf(deleteFirst), {}, QStringLiteral("V51SatzID")};
    target.rowKey = [](const ValueOf& valueOf) { return TrackKeyOfRow(kTrack51, valueOf); };
    StoredKeys stored(TrackKeyOfAdded);
    // The stored rows' keys are the keys the store's index reads.
    target.storedKey = [&stored](const Key& key) { stored.add(key); };
    TableStore rows(app, survey, std::move(target));
    MarkerLookups markers(app);
    const bool defaultFlag = app.DepartmentMode || call.values.isVersion(kVersion730);
    const bool statusCharacter = call.values.newerThan(u"V670");
    // The comment follows the last count, wherever the line's layout puts it.
    FieldSpots<LastCount51> lastCount(kRecord51, {u"V5194W"});

    // The stored keys only lines look at, read when there are lines. A
    // replacing reading has just deleted the school's rows: there are none.
    RunOptions options = OneWritePerLine();
    options.beforeFirstLine = [&]() -> platform::Status {
        if (deleteFirst)
            return {};
        return rows.readStored();
    };
    ReadRecordRun(
        call, QStringLiteral("51"), options, [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row = CutLine(line, kRecord51, context);
            if (school.IsVocationalCollege)
                row.set(QStringLiteral("V51JG"), CutField(line, kVocationalGrade51).trimmed());
            // The subject-class group: the subject class's first two characters.
            row.set(QStringLiteral("V51FK"), OrBlanks(CutField(line, kSubjectClass51).left(2).trimmed(), 2));
            row.set(QStringLiteral("V51FKNEU"), OrBlanks(row.text(QStringLiteral("V51FKNEU")), 5));
            row.set(QStringLiteral("V51FSP"), OrBlanks(row.text(QStringLiteral("V51FSP")), 2));
            row.set(QStringLiteral("V51FSP2"), OrBlanks(row.text(QStringLiteral("V51FSP2")), 2));
            const QString specialSchool = row.text(QStringLiteral("V51SBH"));
            row.set(QStringLiteral("V51SBH"), specialSchool == u"1");

            // The line's key: a blank grade finds a row of any grade, and a
            // special-school character other than "0" a flagged row.
            const QString grade = row.text(QStringLiteral("V51JG"));
            Key key{grade, row.text(QStringLiteral("V51SGL")).trimmed(), row.text(QStringLiteral("V51FKNEU")).trimmed(),
                    row.text(QStringLiteral("V51FSP")).trimmed(), row.text(QStringLiteral("V51FSP2")).trimmed(),
                    specialSchool != u"0" ? QStringLiteral("1") : QStringLiteral("0")};
            if (grade.isEmpty() && !deleteFirst)
                if (const auto any = stored.anyGrade(key))
                    key = *any;
            const bool found = !deleteFirst && rows.finds(key);
            // A blank grade found a row of any grade, whose grade stays.
            if (found && grade.isEmpty())
                row.set(QStringLiteral("V51JG"), grade, Merge::NewRowOnly);

            if (Before680(context))
                for (const char16_t* c : kOldCounts51)
                    row.set(ColumnName(c), qint64(0), Merge::NewRowOnly);
            // The office's default tracks keep their own counts.
            const QVariant storedDefault = found ? rows.foundValue(key, QStringLiteral("V51Vorgabe")) : QVariant();
            if (found && (db::isNull(storedDefault) || db::toBool(storedDefault)))
                for (const char16_t* c : kOwnCounts51)
                    row.set(ColumnName(c), row.value(ColumnName(c)), Merge::NewRowOnly);

            // The end of the line, from the right.
            QString rest = line;
            const QString flag = rest.right(1);
            rest.chop(1);
            // A found row keeps its flag: the character is passed over.
            if (defaultFlag && !found) {
                const bool digit = flag.size() == 1 && flag[0].isDigit() && flag[0].unicode() < 128;
                if (!digit && flag != u" ")
                    row.errors.append(QStringLiteral("V51Vorgabe: Typen unverträglich"));
                row.set(QStringLiteral("V51Vorgabe"), digit && flag != u"0", Merge::NewRowOnly);
            }
            row.set(QStringLiteral("V51JAHR"), rest.right(4).trimmed(),
                    app.DepartmentMode ? Merge::Set : Merge::NewRowOnly);
            rest.chop(4);
            QString status = QStringLiteral("0");
            if (statusCharacter) {
                if (rest.right(1) == u"1")
                    status = QStringLiteral("1");
                rest.chop(1);
            }
            row.set(QStringLiteral("V51BEST"), status);
            lastCount.fit(context);
            const int commentStart = lastCount.position(LastCount51::kLastCount) + 4;
            const QString comment = CutText(rest, commentStart, static_cast<int>(rest.size())).trimmed();
            row.set(QStringLiteral("V51MEMO"), comment.isEmpty() ? QVariant() : QVariant(comment), Merge::SetWhenEmpty);

            const QString track = row.text(QStringLiteral("V51SGL"));
            row.set(QStringLiteral("V51SFZ"),
                    school.IsAdultEducationCollege ? markers.markerOf(track, row.text(QStringLiteral("V51FKNEU")))
                                                   : QStringLiteral(" "));
            row.set(QStringLiteral("V51SP"), track.left(1), Merge::NewRowOnly);
            row.set(QStringLiteral("V51BG"), track.right(2), Merge::NewRowOnly);

            const auto result = rows.store(row, key);
            if (result.ok() && rows.addedLast())
                stored.addRow(row);
            return StoredLineOutcome(result, row);
        });
}

void ReadSatz54(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const core::SchoolContext& school = app.school;
    db::Database& survey = *app.db.SurveyDb;
    TableTarget target{QStringLiteral("Satz54"), ModeOf(deleteFirst), {}, {}};
    target.rowKey = LeaverKeyOfRow;
    StoredKeys stored(LeaverKeyOfAdded);
    // The stored rows' keys are the keys the store's index reads.
    target.storedKey = [&stored](const Key& key) { stored.add(key); };
    TableStore rows(app, survey, std::move(target));
    MarkerLookups markers(app);
    // The school's tracks by their key, read once: a new leaver row takes
    // the id of the first track of its key.
    std::map<Key, qint64, JetKeyLess> tracks;
    // Where the key's focus and flag stand, by the length of line.
    FieldSpots<KeySpot54> keySpots(kRecord54, kKeyColumns54);

    // The stored keys and the school's tracks only lines look at, read when
    // there are lines.
    RunOptions options = OneWritePerLine();
    options.beforeFirstLine = [&]() -> platform::Status {
        // A replacing reading has just deleted the school's rows: there
        // are no stored keys to read.
        if (!deleteFirst)
            if (platform::Status s = rows.readStored(); !s.ok())
                return s;
        // Read once as they go by, never written through: without the row
        // keys and row reads of an updatable recordset. In the order of the
        // ids, as the school's rows stand in the table.
        auto rs = survey.openForwardSnapshot(
            QStringLiteral("SELECT V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, V51SatzID FROM Satz51 "
                           "WHERE zSNR = ? ORDER BY V51SatzID"),
            {school.CurrentSchoolNumber});
        if (!rs.ok())
            return rs.error();
        // The fields by their place in the question: the five key texts,
        // the flag, the id.
        if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
            Key key;
            key.reserve(6);
            for (int field = 0; field < 5; ++field)
                key.append(KeyPart(r.value(field)));
            key.append(Flag(r.value(5)));
            tracks.emplace(key, db::toLong(r.value(6)));
        }); !walked.ok())
            return walked;
        return {};
    };
    ReadRecordRun(
        call, QStringLiteral("54"), options, [&] { return rows.open(); },
        [&](const QString& line) {
            const int length = static_cast<int>(line.size());
            const CutContext keyContext{call.values, app, length, deleteFirst, kKeyOrReplace};
            // The key as the criterion cuts it: running positions for the
            // track, fixed ones for kind, year of birth and nationality.
            const bool gradeInKey = VocationalGradeInKey(keyContext);
            // Each part trimmed on its view of the line, copied once; the
            // fields that do not move by the key's focus stand where the
            // current layout has them.
            const auto part = [&line](int position, int width) { return CutView(line, position, width).trimmed().toString(); };
            const auto field = [&](int position) { return CutFieldView(line, kLayout54.at(position)).trimmed().toString(); };
            const QString grade = school.IsVocationalCollege && gradeInKey ? field(20) : field(9);
            keySpots.fit(keyContext);
            const int focusAt = keySpots.position(KeySpot54::kFocus);
            const int flagAt = keySpots.position(KeySpot54::kSpecialSchool);
            const QStringView specialSchool = CutView(line, flagAt, 1);
            Key key{grade,
                    field(12),
                    field(15),
                    part(focusAt, 2),
                    SecondFocus54(keyContext) ? part(focusAt + 2, 2) : QString(),
                    specialSchool != u"0" ? QStringLiteral("1") : QStringLiteral("0"),
                    field(27),
                    field(29),
                    field(33)};
            if (grade.isEmpty() && !deleteFirst)
                if (const auto any = stored.anyGrade(key))
                    key = *any;

            if (!deleteFirst && rows.finds(key)) {
                PlainRecord added;
                added.schoolNumber = CutText(line, 3, 6);
                added.set(QStringLiteral("V5462"), ValOf(CutFieldView(line, kLayout54.at(36))), Merge::AddKeepEmpty);
                added.set(QStringLiteral("V5462W"), ValOf(CutFieldView(line, kLayout54.at(40))), Merge::AddKeepEmpty);
                return StoredLineOutcome(rows.store(added, key), added);
            }

            const CutContext context{call.values, app, length, deleteFirst, deleteFirst ? kKeyOrReplace : kNewInMerge};
            PlainRecord row = CutLine(line, kRecord54, context);
            if (school.IsVocationalCollege && VocationalGrade54(context))
                row.set(QStringLiteral("V54JG"), CutField(line, kLayout54.at(20)).trimmed());
            row.set(QStringLiteral("V54FK"), OrBlanks(CutField(line, kLayout54.at(15)).left(2).trimmed(), 2));
            row.set(QStringLiteral("V54FKNEU"), OrBlanks(row.text(QStringLiteral("V54FKNEU")), 5));
            row.set(QStringLiteral("V54FSP"), OrBlanks(row.text(QStringLiteral("V54FSP")), 2));
            if (row.find(QStringLiteral("V54FSP2")))
                row.set(QStringLiteral("V54FSP2"), OrBlanks(row.text(QStringLiteral("V54FSP2")), 2));
            row.set(QStringLiteral("V54SBH"), row.text(QStringLiteral("V54SBH")) == u"1");
            row.set(QStringLiteral("V54NAT"), OrBlanks(row.text(QStringLiteral("V54NAT")), 3));
            if (!deleteFirst)
                row.set(QStringLiteral("V54JAHRG"), row.text(QStringLiteral("V54JAHRG")).trimmed());
            if (row.find(QStringLiteral("V54AS"))) {
                const QString flag = row.text(QStringLiteral("V54AS"));
                bool certificate = false;
                if (!call.values.newerThan(u"V640")) {
                    if (flag.size() == 1 && flag[0].isDigit() && flag[0].unicode() < 128)
                        certificate = flag != u"0";
                    else
                        row.errors.append(QStringLiteral("V54AS: Typen unverträglich"));
                }
                row.set(QStringLiteral("V54AS"), certificate);
            }
            if (call.values.newerThan(u"V640")) {
                row.set(QStringLiteral("V5463A"), qint64(0));
                row.set(QStringLiteral("V5463AW"), qint64(0));
            }
            if (!deleteFirst) {
                if (school.IsAdultEducationCollege) {
                    if (row.text(QStringLiteral("V54SGL")).isEmpty())
                        row.set(QStringLiteral("V54SGL"), markers.trackOf(row.text(QStringLiteral("V54SFZ"))));
                    row.set(QStringLiteral("V54SFZ"), markers.markerOf(row.text(QStringLiteral("V54SGL")),
                                                                       row.text(QStringLiteral("V54FKNEU"))));
                } else {
                    row.set(QStringLiteral("V54SFZ"), QStringLiteral(" "));
                }
            }

            // The track row of the key the new row stores.
            Key track;
            for (const char16_t* c : {u"V54JG", u"V54SGL", u"V54FKNEU", u"V54FSP", u"V54FSP2"})
                track.append(row.text(ColumnName(c)));
            track.append(db::toBool(row.value(QStringLiteral("V54SBH"))) ? QStringLiteral("1") : QStringLiteral("0"));
            if (const auto parent = tracks.find(track); parent != tracks.end())
                row.set(QStringLiteral("V54Satz51ID"), parent->second);
            else
                row.errors.append(QStringLiteral("V54Satz51ID: Typen unverträglich"));

            const auto result = rows.store(row, key);
            if (result.ok() && rows.addedLast())
                stored.addRow(row);
            return StoredLineOutcome(result, row);
        });
}

}  // namespace transfer::reader
