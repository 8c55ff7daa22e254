/*
 * Turns the lines of record types 94 to 98 and 72 into rows of the survey database. The layout
 * constants say where the fields of a line stand, with conditions on the file's version. Each
 * reader sets up a table target, opens it through ReadRecordRun and handles one line at a time:
 * cut it, build its key, add the derived columns, store it. The class sheets build the same key
 * twice, from the stored columns and from the line, and both must agree part by part for a merge
 * to find its row. Class index, last municipality key and place names are shared by the lines of
 * one call, so the order of the lines can affect the result.
 */
#include "transfer/reader/SheetRecordReaders.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/ClassRecordReader.h"

#include <QHash>

namespace transfer::reader {

namespace db = platform::db;
using Key = QVector<std::optional<QString>>;

namespace {

// The version limits of the sheets differ by one step. A V650 file has no postcode yet, since that
// needs a version after V650, but it already has the new migration fields and still has the age
// flag's character.
bool WithPostcode(const CutContext& c) { return c.file.newerThan(u"V650"); }
bool SheetWithAgeFlag(const CutContext& c) { return c.file.olderThan(u"V660"); }
bool OldMigration(const CutContext& c) { return c.file.olderThan(u"V650"); }
bool NewMigration(const CutContext& c) { return !OldMigration(c); }

// The field at 15 is the postcode, which ReadSatz94 also takes into the row key under the same
// condition.
const ReaderLayout kRecord94 = ClassDetailLayoutOf(layouts::Record94(), {{15, WithPostcode}});
// The flag is one character at 22 and is cut from files before V660. ReadSatz95 then decides its
// value by a lower limit: a V650 file has the character cut, but False is stored.
const ReaderLayout kRecord95 =
    ClassDetailLayoutOf(layouts::Record95(), {}, {{22, {u"X95AS", Cut::AsCut, 1, SheetWithAgeFlag, Merge::NewRowOnly}}});
// The name of the training place behind the line is not taken.
const ReaderLayout kRecord96 = ClassDetailLayoutOf(layouts::Record96());
// Files before V650 carry five counts of four characters, 20 in all, from position 25 on, where
// newer files have the fields at 25 and 29. The two conditions exclude each other, so a line is
// cut by just one of the forms. The old counts are added to those of a found row.
const ReaderLayout kRecord98 = ClassDetailLayoutOf(layouts::Record98(), {{25, NewMigration}, {29, NewMigration}},
                                                   {
                                                       {25, {u"X98ZVG", Cut::Val, 4, OldMigration, Merge::Add}},
                                                       {25, {u"X98ZWG", Cut::Val, 4, OldMigration, Merge::Add}},
                                                       {25, {u"X98ZNG", Cut::Val, 4, OldMigration, Merge::Add}},
                                                       {25, {u"X98SI1E", Cut::Val, 4, OldMigration, Merge::Add}},
                                                       {25, {u"X98SI2E", Cut::Val, 4, OldMigration, Merge::Add}},
                                                   });
const ReaderLayout kRecord97 = ReaderLayoutOf(layouts::Record97());

// Written out here rather than taken from the shared record layouts. The fields need no condition
// or merge rule, since ReadSatz72 never merges.
const ReaderLayout kRecord72{
    QStringLiteral("72"),
    {
        {u"U72WPUAB", Cut::Trimmed, 80},
        {u"U72WPUF1", Cut::Trimmed, 2},
        {u"U72WPUF2", Cut::Trimmed, 2},
    },
};

// A municipality key of fewer than eight characters takes the last complete
// key of the reader call; "00000000" before the first.
class LastMunicipalityKey {
public:
    // Depends on the order of the calls. After "12345678" a cut of "1234" gives "12345678" again,
    // while "87654321" is returned and becomes the new fallback.
    QString stored(const QString& cut)
    {
        // The length is counted without outer blanks, so a short key padded to the field's full
        // width still counts as incomplete.
        if (cut.trimmed().size() < 8)
            return m_last;
        m_last = cut;
        return cut;
    }

private:
    QString m_last = QStringLiteral("00000000");
};

// The place names of municipality keys, each key asked once per reader call.
class PlaceNames {
public:
    // Keeps a reference to the app, which must outlive the object. otherStates adds a second table
    // to the search.
    PlaceNames(core::App& app, bool otherStates) : m_app(app), m_otherStates(otherStates) {}

    // The result is kept for every key, the fallback text included, so an unknown key does not
    // cause new queries on each line.
    QString of(const QString& key)
    {
        if (const auto found = m_known.constFind(key); found != m_known.constEnd())
            return *found;
        QString place;
        // Without the key tables the search is skipped and the fallback text is used, so a line is
        // not refused for lack of a place name.
        if (db::Database* tables = m_app.db.KeyTablesDb.get()) {
            QStringList sources{QStringLiteral("zlt_plz_ort")};
            if (m_otherStates)
                sources.append(QStringLiteral("Bundesländer"));
            // The first table with a name that is not blank wins. A failed query, a Null and a
            // blank name all count as not found, and the next table is asked.
            for (const QString& table : sources) {
                const auto name = tables->scalar(u"SELECT Ort FROM " + table + u" WHERE REGSCHL = ?", {key});
                if (name.ok() && !db::isNull(name.value()) && !db::toText(name.value()).trimmed().isEmpty()) {
                    place = db::toText(name.value());
                    break;
                }
            }
        }
        if (place.isEmpty())
            place = QStringLiteral("Ort nicht bekannt");
        m_known.insert(key, place);
        return place;
    }

private:
    core::App& m_app;
    bool m_otherStates;
    QHash<QString, QString> m_known;
};

// The key, part class, vocational designation and class id of a class-sheet
// line (94 and 95) on a new row.
void SetClassColumns(PlainRecord& row, const QString& prefix, const DetailClassKey& key, const ClassIndex& classes,
                     bool vocational, bool newRow)
{
    // Key and part class are set even when a row was found; NewRowOnly then leaves the stored
    // values alone.
    row.set(prefix + u"KLAKX", key.key, Merge::NewRowOnly);
    row.set(prefix + u"TK", key.partClass, Merge::NewRowOnly);
    // The designation and the class id serve new rows only, so a found row spares both look-ups
    // and gets no message about a missing class.
    if (!newRow)
        return;
    // The designation is looked up by the first four characters of the key and the part class.
    // Other schools get an empty text.
    row.set(prefix + u"XYKL", vocational ? classes.vocationalDesignation(key.key.left(4), key.partClass) : QString(),
            Merge::NewRowOnly);
    // A missing class is only noted in the row's errors: the callers still store the row, without
    // a class id. ReadSatz98 is stricter and refuses such a line.
    if (const std::optional<QVariant> parent = classes.classId(key.key))
        row.set(prefix + u"Satz81ID", *parent, Merge::NewRowOnly);
    else
        row.errors.append(MissingClassText(key.key));
}

// A stored text compared as "Null or blank" when it is either.
std::optional<QString> BlankAsEmpty(const QVariant& v)
{
    // The result always holds a value: Null and "  " both become an empty text, and other text
    // keeps its blanks. ReadSatz95 treats the line's nationality the same way, so both sides
    // compare equal.
    return db::isNull(v) ? QString() : db::toText(v).trimmed().isEmpty() ? QString() : db::toText(v);
}

}  // namespace

// The references are to constants of this namespace, so callers may keep them while the program
// runs.
const ReaderLayout& Record94Layout() { return kRecord94; }
const ReaderLayout& Record95Layout() { return kRecord95; }
const ReaderLayout& Record96Layout() { return kRecord96; }
const ReaderLayout& Record97Layout() { return kRecord97; }
const ReaderLayout& Record98Layout() { return kRecord98; }
const ReaderLayout& Record72Layout() { return kRecord72; }

// Does nothing without a survey database. Each line is looked up by class, municipality key and,
// in files after V650, postcode. Only a line that finds no row gets the derived columns.
void ReadSatz94(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const bool vocational = app.school.IsVocationalCollege;
    // The zeros stand in for a line's length and position, which the condition does not look at.
    // It is asked once for the call, so the keys of rows and lines have the same number of parts.
    const bool withPostcode = WithPostcode({call.values, app, 0, deleteFirst, 0});
    TableTarget target{QStringLiteral("Satz94"), ModeOf(deleteFirst), {}, {}};
    // Builds the key of a stored row. Its parts must stay in the order and number of lineKey
    // below; a part added to one side alone would keep lines from finding their rows. The flag is
    // captured by value because the function moves into the table store.
    target.rowKey = [withPostcode](const std::function<QVariant(const QString&)>& valueOf) {
        Key key{TrimmedKeyPart(valueOf(QStringLiteral("X94KLAKX"))), KeyPart(valueOf(QStringLiteral("X94GMKZ")))};
        if (withPostcode)
            key.append(KeyPart(valueOf(QStringLiteral("X94PLZ"))));
        return key;
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ClassIndex classes;
    LastMunicipalityKey keys;
    PlaceNames places(app, true);
    ReadRecordRun(
        call, QStringLiteral("94"), ClassesForLines(app, classes, OneWritePerLine()), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row = CutLine(line, kRecord94, context);
            const DetailClassKey key = DetailClassKeyOf(line, call.values, vocational);
            const QString municipality = row.text(QStringLiteral("X94GMKZ"));
            // The municipality key enters as the line holds it. A short key is replaced only
            // afterwards, for a new row.
            Key lineKey{key.key.trimmed(), municipality};
            if (withPostcode)
                lineKey.append(row.text(QStringLiteral("X94PLZ")));
            // Asked before the store, since the store itself may add the row.
            const bool newRow = !rows.finds(lineKey);
            SetClassColumns(row, QStringLiteral("X94"), key, classes, vocational, newRow);
            if (newRow) {
                // Only new rows come here, so a complete key on a line that found its row does not
                // become the fallback for later short keys.
                const QString stored = keys.stored(municipality);
                row.set(QStringLiteral("X94GMKZ"), stored, Merge::NewRowOnly);
                // The place is looked up by the stored key, so key and place name in the row
                // belong together even when the line's own key was short.
                row.set(QStringLiteral("X94WO"), places.of(stored), Merge::NewRowOnly);
            }
            return StoredLineOutcome(rows.store(row, lineKey), row);
        });
}

void ReadSatz95(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const bool vocational = app.school.IsVocationalCollege;
    TableTarget target{QStringLiteral("Satz95"), ModeOf(deleteFirst), {}, {}};
    // A row is identified by class, year and nationality. A blank nationality is a key value of
    // its own, equal to a stored Null.
    target.rowKey = [](const std::function<QVariant(const QString&)>& valueOf) {
        return Key{TrimmedKeyPart(valueOf(QStringLiteral("X95KLAKX"))), KeyPart(valueOf(QStringLiteral("X95JAHR"))),
                   BlankAsEmpty(valueOf(QStringLiteral("X95NAT")))};
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ClassIndex classes;
    ReadRecordRun(
        call, QStringLiteral("95"), ClassesForLines(app, classes, OneWritePerLine()), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row = CutLine(line, kRecord95, context);
            const DetailClassKey key = DetailClassKeyOf(line, call.values, vocational);
            const QString year = row.text(QStringLiteral("X95JAHR"));
            const QString nationality = row.text(QStringLiteral("X95NAT"));
            const Key lineKey{key.key.trimmed(), year, nationality.trimmed().isEmpty() ? QString() : nationality};
            const bool newRow = !rows.finds(lineKey);
            SetClassColumns(row, QStringLiteral("X95"), key, classes, vocational, newRow);
            row.set(QStringLiteral("X95JAHR"), year.trimmed(), Merge::NewRowOnly);
            // A blank nationality is stored as Null. BlankAsEmpty reads it back as an empty text,
            // so a later line without nationality finds this row.
            row.set(QStringLiteral("X95NAT"), nationality.trimmed().isEmpty() ? QVariant() : QVariant(nationality.trimmed()),
                    Merge::NewRowOnly);
            // The flag of old files: "1" up to V640, never from V650.
            const bool flag = call.values.olderThan(u"V650") && row.text(QStringLiteral("X95AS")) == u"1";
            row.set(QStringLiteral("X95AS"), flag, Merge::NewRowOnly);
            return StoredLineOutcome(rows.store(row, lineKey), row);
        });
}

// Works like ReadSatz94, but takes the class key from the line itself instead of through
// DetailClassKeyOf, and has no postcode in its row key.
void ReadSatz96(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const bool vocational = app.school.IsVocationalCollege;
    TableTarget target{QStringLiteral("Satz96"), ModeOf(deleteFirst), {}, {}};
    target.rowKey = [](const std::function<QVariant(const QString&)>& valueOf) {
        return Key{TrimmedKeyPart(valueOf(QStringLiteral("X96KLAKX"))), KeyPart(valueOf(QStringLiteral("X96GMKZ")))};
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ClassIndex classes;
    LastMunicipalityKey keys;
    // Only the first place table is searched for training places.
    PlaceNames places(app, false);
    ReadRecordRun(
        call, QStringLiteral("96"), ClassesForLines(app, classes, OneWritePerLine()), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row = CutLine(line, kRecord96, context);
            // The key as the line holds it; the files of V640 to V660 lack the leading "0".
            // The writer puts blanks between a class of four characters and
            // its two last digits ("0002" is written "00  02"): they are no
            // part of the class's key.
            QString key = CutText(line, 9, DetailClassKeyWidth(call.values)).trimmed().remove(u' ');
            // The zero goes in front after the blanks are removed and before the key is split:
            // "10102" becomes "010102", which is class "0101" with part class "02". Without it the
            // split after four characters would fall one place too late.
            if (call.values.orNewer(u"V640") && call.values.olderThan(u"V670"))
                key.prepend(u'0');
            // Empty when the key has no more than four characters.
            const QString partClass = key.mid(4);
            const QString municipality = row.text(QStringLiteral("X96GMKZ"));
            const Key lineKey{key, municipality};
            row.set(QStringLiteral("X96KLAKX"), key, Merge::NewRowOnly);
            row.set(QStringLiteral("X96TK"), partClass, Merge::NewRowOnly);
            if (!rows.finds(lineKey)) {
                const QString stored = keys.stored(municipality);
                row.set(QStringLiteral("X96GMKZ"), stored, Merge::NewRowOnly);
                // Only vocational schools get a place name here. For others that column is not set
                // and the designation is stored empty.
                if (vocational) {
                    row.set(QStringLiteral("X96AO"), places.of(stored), Merge::NewRowOnly);
                    row.set(QStringLiteral("X96XYKL"), classes.vocationalDesignation(key.left(4), partClass),
                            Merge::NewRowOnly);
                } else {
                    row.set(QStringLiteral("X96XYKL"), QString(), Merge::NewRowOnly);
                }
                // As with the other sheets, the row is still stored when its class is missing; the
                // message goes with the line's outcome.
                if (const std::optional<QVariant> parent = classes.classId(key.left(4) + partClass))
                    row.set(QStringLiteral("X96Satz81ID"), *parent, Merge::NewRowOnly);
                else
                    row.errors.append(MissingClassText(key));
            }
            return StoredLineOutcome(rows.store(row, lineKey), row);
        });
}

void ReadSatz98(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const bool vocational = app.school.IsVocationalCollege;
    TableTarget target{QStringLiteral("Satz98"), ModeOf(deleteFirst), {}, {}};
    target.rowKey = [](const std::function<QVariant(const QString&)>& valueOf) {
        // The class alone is the key, so in merge mode all lines of a class go into one row.
        return Key{TrimmedKeyPart(valueOf(QStringLiteral("X98KLAKX")))};
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ClassIndex classes;
    ReadRecordRun(
        call, QStringLiteral("98"), ClassesForLines(app, classes, OneWritePerLine()), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row = CutLine(line, kRecord98, context);
            const DetailClassKey key = DetailClassKeyOf(line, call.values, vocational);
            const Key lineKey{key.key.trimmed()};
            row.set(QStringLiteral("X98KLAKX"), key.key, Merge::NewRowOnly);
            // A vocational class's key is its four-digit number and its part
            // class: a class without one has none (its number's last digit
            // is no part class).
            if (vocational && call.values.RecordFileImportActive)
                row.set(QStringLiteral("X98TK"), key.key.trimmed().mid(4), Merge::Set);
            // A row without its class is not stored, new or merged.
            QVariant parent;
            // A found row answers for its class by the id it already holds, without a look-up in
            // the class index. A new row must find its class there.
            if (rows.finds(lineKey)) {
                parent = rows.foundValue(lineKey, QStringLiteral("X98Satz81ID"));
            } else if (const std::optional<QVariant> id = classes.classId(key.key)) {
                parent = *id;
                row.set(QStringLiteral("X98Satz81ID"), parent, Merge::NewRowOnly);
                // A new row sorts with its class, as the class window keeps it.
                const auto sort =
                    app.db.SurveyDb->scalar(QStringLiteral("SELECT K81SORT FROM Satz81 WHERE K81SatzID = ?"), {parent});
                // A failed query or a Null leaves the sort column unset and does not stop the
                // line.
                if (sort.ok() && !db::isNull(sort.value()))
                    row.set(QStringLiteral("X98SORT"), sort.value(), Merge::NewRowOnly);
            }
            // Comes before the store so that nothing is written for a refused line. It also
            // catches a found row whose stored class id is Null.
            if (db::isNull(parent))
                return LineOutcome{false, MissingClassText(key.key)};
            return StoredLineOutcome(rows.store(row, lineKey), row);
        });
}

// Needs no class index and no derived key: the school number alone identifies the row in merge
// mode. The year is written after the run, once for the school.
void ReadSatz97(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    // Merge mode: the school's one row, also the one a first line of this
    // file made.
    TableTarget target{QStringLiteral("Satz97"), ModeOf(deleteFirst), {QStringLiteral("zSNR")}, {}};
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    const int lines = ReadRecordRun(
        call, QStringLiteral("97"), OneWritePerLine(), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row = CutLine(line, kRecord97, context);
            const QString code = row.text(QStringLiteral("X97INT"));
            // Code 1 keeps the boys' columns, 2 the girls' and 3 all of them. With any other code
            // all six columns become 0.
            const bool boys = code == u"1" || code == u"3";
            const bool girls = code == u"2" || code == u"3";
            const bool neutral = code == u"3";
            // The places of another kind than the code's are 0.
            const auto only = [&](bool taken, std::initializer_list<const char16_t*> columns) {
                // With code "2" this sets the columns ending in M, MB, N and NB to 0 and leaves W
                // and WB as cut. Merge::Set makes the zeros apply to a found row too, so counts
                // stored under another code do not remain.
                if (!taken)
                    for (const char16_t* c : columns)
                        row.set(ColumnName(c), qint64(0), Merge::Set);
            };
            only(boys, {u"X97INTM", u"X97INTMB"});
            only(girls, {u"X97INTW", u"X97INTWB"});
            only(neutral, {u"X97INTN", u"X97INTNB"});
            return StoredLineOutcome(rows.store(row), row);
        });
    // Without lines the stored year stays as it is.
    if (lines == 0)
        return;
    const QString school = app.school.CurrentSchoolNumber;
    // Lines may have been read without one being stored, so the update runs only when the school
    // has a row. If the count itself fails, the year is not set and nothing is reported.
    const auto count = app.db.SurveyDb->countRows(QStringLiteral("SELECT X97Major FROM Satz97 WHERE zSNR = ?"), {school});
    if (count.ok() && count.value() >= 1)
        core::ShowFailureOf(app, QStringLiteral("Fehler beim Setzen des Jahrgangs der gelesenen Zeilen"),
                            app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz97 SET X97Major = ? WHERE zSNR = ?"),
                                                     {app.SchoolYearText.right(2), school}));
}

// Chooses the mode itself, since the lines have no key to merge by: reading the same file twice
// without deleteFirst stores its lines twice.
void ReadSatz72(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    TableStore rows(app, *app.db.SurveyDb,
                    TableTarget{QStringLiteral("Satz72"), deleteFirst ? ApplyMode::Replace : ApplyMode::Append, {}, {}});
    ReadRecordRun(
        call, QStringLiteral("72"), OneWritePerLine(), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            // The row is stored just as it was cut, with no derived columns.
            const PlainRecord row = CutLine(line, kRecord72, context);
            return StoredLineOutcome(rows.store(row), row);
        });
}

}  // namespace transfer::reader
