/*
 * Brings a school's leaver default data from lines of type 51 into Satz51 and later holds them to
 * their pristine copies. Reading cuts the lines into records, replaces the school's rows in Satz51
 * and Satz54, and writes one copy per track to VorgabeSCD in the administration database.
 * SyncSCD012Defaults takes those copies as its reference and plans restores, removals and
 * additions in memory before it writes. The flag V51VORGABE ties the two together, since the sync
 * restores or removes only tracks that carry it. Both writes end by having the sort groups set
 * inside the same transaction.
 */
#include "transfer/defaults/LeaverDefaults.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/TotalCheck.h"
#include "surveys/scd012/LeaverTracks.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/reader/ReaderLookups.h"
#include "transfer/reader/RecordLineCheck.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/RecordLineCheck.h"

#include <QHash>

#include <cmath>

namespace transfer::defaults {

namespace db = platform::db;
using platform::Status;

namespace {

// The columns that make a track: a restored row is found by them.
const QStringList& KeyColumns()
{
    // V51SBH belongs to the key too but is not listed, because it is compared as a boolean and not
    // as text.
    static const QStringList columns{QStringLiteral("V51JG"),  QStringLiteral("V51SGL"), QStringLiteral("V51FK"),
                                     QStringLiteral("V51FKNEU"), QStringLiteral("V51SFZ"), QStringLiteral("V51FSP"),
                                     QStringLiteral("V51FSP2")};
    return columns;
}

// The further columns of a default track, numbers and texts.
const QStringList& CountColumns()
{
    // Kept apart from the text columns because SameValues compares these as numbers.
    static const QStringList columns{QStringLiteral("V5193"), QStringLiteral("V5193W"), QStringLiteral("V5194"),
                                     QStringLiteral("V5194W"), QStringLiteral("V5194AS"), QStringLiteral("V5194ASW")};
    return columns;
}
const QStringList& TextColumns()
{
    static const QStringList columns{QStringLiteral("V51SP"), QStringLiteral("V51BG"), QStringLiteral("V51JAHR")};
    return columns;
}

// Midnight of the program's minimum birth date serves as the placeholder in the column geprüft for
// a track nobody has checked yet.
QDateTime NotCheckedDate(const core::App& app)
{
    return QDateTime(QDate::fromString(app.MinBirthDateText, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
}

// Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3.
qint64 WholeCount(const DefaultRecord& record, const char* column)
{
    return std::llround(record.number(QLatin1String(column)));
}

// A track of this reading as far as a later line's match needs it.
struct ReadTrack {
    qint64 id = 0;
    QString jg, sgl, fkneu, fsp, fsp2;
    bool sbh = false;
    // Its order must follow the column list of the VorgabeSCD insert, which binds it as it stands.
    QVariantList copy;  // its VorgabeSCD values
};

// Narrower than SameKey below: V51FK and V51SFZ are not compared, so lines that differ only there
// fall on the same track, and the later one overwrites the earlier.
bool SameTrackKey(const ReadTrack& track, const DefaultRecord& line)
{
    // An empty grade in the line finds a track of any grade.
    const QString jg = line.text(QStringLiteral("V51JG"));
    return (jg.isEmpty() || SameStoredText(track.jg, jg)) && SameStoredText(track.sgl, line.text(QStringLiteral("V51SGL")))
           && SameStoredText(track.fkneu, line.text(QStringLiteral("V51FKNEU")))
           && SameStoredText(track.fsp, line.text(QStringLiteral("V51FSP")))
           && SameStoredText(track.fsp2, line.text(QStringLiteral("V51FSP2")))
           && track.sbh == line.value(QStringLiteral("V51SBH")).toBool();
}

}  // namespace

// Takes the first unbroken run of lines that start with 51. Lines before it are skipped, and the
// first other line ends it, so a further 51 line after a gap is not taken.
LeaverLines CutLeaverLines(const QStringList& lines, const DefaultParseContext& context)
{
    LeaverLines result;
    int i = 0;
    while (i < lines.size() && !lines[i].startsWith(u"51"))
        ++i;
    for (; i < lines.size() && lines[i].startsWith(u"51"); ++i) {
        result.found = true;
        // The first line of another year ends the cut, but the records already collected stay in
        // the result. The caller therefore can get both records and oldYearFound.
        if (!LeaverDefaultsYearOk(lines[i], context.schoolYearText)) {
            result.oldYearFound = true;
            break;
        }
        result.records.append(ParseDefaultLine(lines[i], context));
    }
    return result;
}

// Returns kNoLeaverLines when the file has no line of type 51, and kLeaversRead otherwise, also
// when old data were refused. An error means that a database was not open or that the unit failed.
platform::Result<int> ReadLeaverDefaults(core::App& app, const reader::RecordFileText& file)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    const DefaultParseContext context{app.SchoolYearText, app.school.IsVocationalCollege};
    const LeaverLines leavers = CutLeaverLines(file.lines(), context);
    // Leaving here, before any delete, keeps the school's present leaver data when the file brings
    // none.
    if (!leavers.found)
        return kNoLeaverLines;
    if (leavers.oldYearFound)
        app.ui.show(platform::ui::Message{QStringLiteral("Sie versuchen alte SCD012-Vorgabedaten einzulesen"),
                                          QStringLiteral("Vorgabedaten"), platform::ui::Icon::Critical});
    // Old default data alone never replace the school's leaver data.
    if (leavers.records.isEmpty())
        return kLeaversRead;

    // The school-form marker of each track of an adult-education college,
    // looked up before the unit, once per track.
    QHash<QString, QString> markers;
    if (app.school.IsAdultEducationCollege)
        for (const DefaultRecord& line : leavers.records) {
            const QString sgl = line.text(QStringLiteral("V51SGL"));
            const QString fk = line.text(QStringLiteral("V51FKNEU"));
            // The separator keeps pairs apart that would join to the same text: AB with C and A
            // with BC would both give ABC without it. The lookup in the unit below must build the
            // key the same way.
            const QString key = sgl + u'\x1f' + fk;
            if (!markers.contains(key))
                markers.insert(key, reader::SchoolFormMarkerForTrack(app, sgl, fk));
        }

    const QString school = app.school.CurrentSchoolNumber;
    const QDateTime now = app.now();
    const QDateTime notChecked = NotCheckedDate(app);
    const Status done = core::InSurveyAndAdminTransactions(app, [&]() -> Status {
        db::Database& survey = *app.db.SurveyDb;
        db::Database& admin = *app.db.AdminDb;
        // Satz54 rows point to their track through V54Satz51ID. The tracks read below get newly
        // assigned ids, so rows left behind would point to no track or to a wrong one.
        for (const char* table : {"Satz51", "Satz54"})
            if (const auto r = survey.execute(u"DELETE * FROM " + QLatin1String(table) + u" Where zSNR = ?", {school}); !r.ok())
                return r.error();
        // The maximum is taken over the rows of all schools, because the update below finds its
        // row by V51SatzID alone. A highest id of 41 makes 42 the next one; an empty table gives
        // null and starts at 1.
        const auto max = survey.scalar(QStringLiteral("SELECT Max(V51SatzID) FROM Satz51"));
        if (!max.ok())
            return max.error();
        qint64 nextId = (max.value().isNull() ? 0 : max.value().toLongLong()) + 1;
        // Holds only tracks written by this reading, so a match is always a row of this file,
        // never an older one.
        QVector<ReadTrack> tracks;
        for (const DefaultRecord& line : leavers.records) {
            const QString sgl = line.text(QStringLiteral("V51SGL"));
            const QString fkneu = line.text(QStringLiteral("V51FKNEU"));
            // Schools other than adult-education colleges get a single space here, not an empty
            // text.
            const QString sfz = app.school.IsAdultEducationCollege ? markers.value(sgl + u'\x1f' + fkneu) : QStringLiteral(" ");
            const bool sbh = line.value(QStringLiteral("V51SBH")).toBool();
            // The order is shared by the update and the insert, and the copy below picks from it
            // by index, so a value added or moved here changes all three. V51SP and V51BG are
            // derived from the track: an sgl of A12 gives A and 12.
            const QVariantList values{line.text(QStringLiteral("V51JG")), sgl, line.text(QStringLiteral("V51FK")), fkneu, sfz,
                                      line.text(QStringLiteral("V51FSP")), line.text(QStringLiteral("V51FSP2")), sbh,
                                      WholeCount(line, "V5193"), WholeCount(line, "V5193W"), WholeCount(line, "V5194"),
                                      WholeCount(line, "V5194W"), line.text(QStringLiteral("V51BEST")),
                                      line.text(QStringLiteral("V51JAHR")), line.value(QStringLiteral("V51VORGABE")).toBool(),
                                      sgl.left(1), sgl.right(2), now, notChecked};
            auto found = std::find_if(tracks.begin(), tracks.end(), [&](const ReadTrack& t) { return SameTrackKey(t, line); });
            // A later line of the same key replaces the whole track, and its counts are not added
            // up: V5193 of 12 followed by 5 leaves 5.
            if (found != tracks.end()) {
                QVariantList params = values;
                params.append(found->id);
                const auto r = survey.execute(
                    QStringLiteral("UPDATE Satz51 SET V51JG = ?, V51SGL = ?, V51FK = ?, V51FKNEU = ?, V51SFZ = ?, V51FSP = ?, "
                                   "V51FSP2 = ?, V51SBH = ?, V5193 = ?, V5193W = ?, V5194 = ?, V5194W = ?, V51BEST = ?, "
                                   "V51JAHR = ?, V51VORGABE = ?, V51SP = ?, V51BG = ?, geaendert = ?, geprüft = ? "
                                   "WHERE V51SatzID = ?"),
                    params);
                if (!r.ok())
                    return r.error();
            } else {
                QVariantList params{school, nextId};
                params.append(values);
                const auto r = survey.execute(
                    QStringLiteral("INSERT INTO Satz51 (zSNR, V51SatzID, V51JG, V51SGL, V51FK, V51FKNEU, V51SFZ, V51FSP, "
                                   "V51FSP2, V51SBH, V5193, V5193W, V5194, V5194W, V51BEST, V51JAHR, V51VORGABE, V51SP, "
                                   "V51BG, geaendert, geprüft) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    params);
                if (!r.ok())
                    return r.error();
                // The id moves on only after the insert succeeded, and found then points to the
                // new entry, so the assignments below serve both branches. The pointer holds for
                // this line only, since a later insert may move the vector's contents.
                found = tracks.insert(tracks.end(), ReadTrack{nextId++});
            }
            // The track as the line left it, and its pristine copy.
            found->jg = values[0].toString();
            found->sgl = sgl;
            found->fkneu = fkneu;
            found->fsp = values[5].toString();
            found->fsp2 = values[6].toString();
            found->sbh = sbh;
            // Index 13, the year, comes last because the VorgabeSCD insert names V51JAHR after
            // V51SP and V51BG.
            found->copy = QVariantList{school,    values[0],  sgl,        values[2],  fkneu,      sfz,
                                       values[5], values[6],  sbh,        values[8],  values[9],  values[10],
                                       values[11], values[15], values[16], values[13]};
        }
        if (const auto r = admin.execute(QStringLiteral("DELETE * FROM VorgabeSCD WHERE zSNR = ?"), {school}); !r.ok())
            return r.error();
        // Written only after every line has been taken, so a track that several lines changed gets
        // one copy, with the values of the last of them.
        for (const ReadTrack& track : tracks)
            if (const auto r = admin.execute(
                    QStringLiteral("INSERT INTO VorgabeSCD (zSNR, V51JG, V51SGL, V51FK, V51FKNEU, V51SFZ, V51FSP, V51FSP2, "
                                   "V51SBH, V5193, V5193W, V5194, V5194W, V51SP, V51BG, V51JAHR) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    track.copy);
                !r.ok())
                return r.error();
        // Has to follow the inserts, as it works on the stored rows; an error from it fails the
        // whole unit.
        return surveys::scd012::SetLeaverSortGroups(app);
    });
    if (!done.ok())
        return done.error();
    return kLeaversRead;
}

// Opens and checks the file itself, for callers that have only a path. A file that cannot be
// opened returns its error before any table is touched.
platform::Result<int> ReadLeaverDefaults(core::App& app, const QString& path)
{
    const auto file = reader::OpenRecordFile(path);
    if (!file.ok())
        return file.error();
    return ReadLeaverDefaults(app, file.value());
}

}  // namespace transfer::defaults

namespace transfer {

namespace db = platform::db;

namespace {

// A row of Satz51 as the sync finds it; marked is its V51VORGABE flag, and values are held by
// column name.
struct StoredTrack {
    qint64 id = 0;
    bool marked = false;
    QHash<QString, QVariant> values;
};

// Every key column has to agree here, the grade too: an empty grade is no wildcard as it is in
// SameTrackKey.
bool SameKey(const QHash<QString, QVariant>& a, const QHash<QString, QVariant>& b)
{
    for (const QString& column : defaults::KeyColumns())
        if (!defaults::SameStoredText(a.value(column), b.value(column)))
            return false;
    // As booleans, a stored 1 and a stored -1 are both true, and null equals false.
    return a.value(QStringLiteral("V51SBH")).toBool() == b.value(QStringLiteral("V51SBH")).toBool();
}

// Tells whether a track still has its default's values, so that an unchanged one costs no update
// and does not outdate the total check.
bool SameValues(const QHash<QString, QVariant>& a, const QHash<QString, QVariant>& b)
{
    for (const QString& column : defaults::CountColumns())
        if (!defaults::SameStoredNumber(a.value(column), b.value(column)))
            return false;
    for (const QString& column : defaults::TextColumns())
        if (!defaults::SameStoredText(a.value(column), b.value(column)))
            return false;
    return true;
}

// Copies the row out, so the values outlive the recordset and the two tables can be compared in
// memory.
QHash<QString, QVariant> RowValues(const db::Recordset& rs, const QStringList& columns)
{
    QHash<QString, QVariant> values;
    for (const QString& column : columns)
        values.insert(column, rs.value(column));
    return values;
}

}  // namespace

// Reads both sides first, decides what to do, and only then opens a transaction on the survey
// database; the administration database is only read for the defaults. Errors are shown to the
// user here, as the caller gets no result.
void SyncSCD012Defaults(core::App& app)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return;
    const QString school = app.school.CurrentSchoolNumber;
    // These 17 names (seven key columns, V51SBH, six counts, three texts) serve both selects, the
    // row maps and the insert, which keeps their order the same throughout.
    QStringList columns = defaults::KeyColumns();
    columns << QStringLiteral("V51SBH") << defaults::CountColumns() << defaults::TextColumns();
    const auto fail = [&](const platform::Error& error) {
        app.ui.show(platform::ui::Message{error.description, {}, platform::ui::Icon::Critical});
    };

    // The defaults of the previous year and the school's tracks, read once.
    auto defaultRows = app.db.AdminDb->openRecordset(
        u"SELECT " + columns.join(u", ") + u" FROM VorgabeSCD WHERE zSNR = ? And V51JAHR = ?",
        {school, QString::number(defaults::DefaultDataYear(app.SchoolYearText))});
    if (!defaultRows.ok())
        return fail(defaultRows.error());
    QVector<QHash<QString, QVariant>> defaultsRead;
    {
        db::Recordset& rs = *defaultRows.value();
        for (auto s = rs.moveFirst(); s.ok() && !rs.eof(); s = rs.moveNext())
            defaultsRead.append(RowValues(rs, columns));
    }
    defaultRows.value().reset();
    // Without this return every marked track would match no default and be removed with its leaver
    // rows, for instance when no data of the expected year have been read yet.
    if (defaultsRead.isEmpty())
        return;
    // The id and the flag come first because the loop reads them by position 0 and 1, and the rest
    // by name.
    auto trackRows = app.db.SurveyDb->openRecordset(
        u"SELECT V51SatzID, V51VORGABE, " + columns.join(u", ") + u" FROM Satz51 WHERE zSNR = ?", {school});
    if (!trackRows.ok())
        return fail(trackRows.error());
    QVector<StoredTrack> tracks;
    {
        db::Recordset& rs = *trackRows.value();
        for (auto s = rs.moveFirst(); s.ok() && !rs.eof(); s = rs.moveNext())
            tracks.append(StoredTrack{rs.value(0).toLongLong(), rs.value(1).toBool(), RowValues(rs, columns)});
    }
    trackRows.value().reset();

    // A marked track of a default's key gets the default's values back in
    // place (its id and leaver rows stay); a marked track of no default's key
    // goes with its leaver rows; a default whose key no track holds is added.
    struct Restore {
        qint64 id;
        int defaultIndex;
    };
    QVector<Restore> restores;
    QVector<qint64> prunes;
    QVector<int> additions;
    // One flag per default, set once a track is found to hold its key.
    QVector<bool> defaultHeld(defaultsRead.size(), false);
    for (const StoredTrack& track : tracks) {
        int match = -1;
        for (int d = 0; d < defaultsRead.size() && match < 0; ++d)
            if (SameKey(track.values, defaultsRead[d]))
                match = d;
        // Set before the test for the mark, so a track the school entered itself also keeps a
        // default of the same key from being added beside it.
        if (match >= 0)
            defaultHeld[match] = true;
        if (!track.marked)
            continue;  // the school's own tracks are never touched
        if (match < 0)
            prunes.append(track.id);
        else if (!SameValues(track.values, defaultsRead[match]))
            restores.append(Restore{track.id, match});
    }
    for (int d = 0; d < defaultsRead.size(); ++d) {
        if (defaultHeld[d])
            continue;
        bool duplicate = false;  // an earlier default of the same key is added already
        for (int a : additions)
            duplicate = duplicate || SameKey(defaultsRead[a], defaultsRead[d]);
        if (!duplicate)
            additions.append(d);
    }

    // The total check is outdated before the first row changes (marked
    // outside the transaction, in the administration file).
    if (!restores.isEmpty() || !prunes.isEmpty() || !additions.isEmpty())
        plausi::InvalidateTotalCheck(app);
    db::Database& survey = *app.db.SurveyDb;
    db::Transaction transaction(survey);
    if (!transaction.started().ok())
        return fail(transaction.started().error());
    // Collects the writes so that each step can simply return its error; the commit is reached
    // only when all of them succeeded.
    const auto run = [&]() -> platform::Status {
        const auto valueOf = [&](int d, const QString& column) { return defaultsRead[d].value(column); };
        for (const Restore& r : restores) {
            QVariantList params;
            QStringList sets;
            // Key columns are left out, as they already agree. Nine assignments result, and the id
            // follows as the tenth parameter for the WHERE clause.
            for (const QString& column : defaults::CountColumns() + defaults::TextColumns()) {
                sets << column + u" = ?";
                params << valueOf(r.defaultIndex, column);
            }
            params << r.id;
            if (const auto done = survey.execute(u"UPDATE Satz51 SET " + sets.join(u", ") + u" WHERE V51SatzID = ?", params);
                !done.ok())
                return done.error();
        }
        // The leaver rows go before their track, so no row refers to a track that is already
        // deleted.
        for (qint64 id : prunes) {
            if (const auto done = survey.execute(QStringLiteral("Delete * From Satz54 Where zSNR = ? And V54Satz51ID = ?"), {school, id});
                !done.ok())
                return done.error();
            if (const auto done = survey.execute(QStringLiteral("DELETE * FROM Satz51 WHERE zSNR = ? AND V51SatzID = ?"), {school, id});
                !done.ok())
                return done.error();
        }
        if (!additions.isEmpty()) {
            // Asked after the removals, so the id of a removed track can be given out again: if 57
            // was the highest and is gone, 56 is the maximum and 57 comes next. Its leaver rows
            // were deleted with it, so the new track inherits none.
            const auto max = survey.scalar(QStringLiteral("SELECT Max(V51SatzID) FROM Satz51"));
            if (!max.ok())
                return max.error();
            qint64 nextId = (max.value().isNull() ? 0 : max.value().toLongLong()) + 1;
            for (int d : additions) {
                    QVariantList params{school, nextId++};
                // Follows the same column list that is joined into the statement below, so values
                // and names cannot drift apart.
                for (const QString& column : columns)
                    params << (column == u"V51SBH" ? QVariant(valueOf(d, column).toBool()) : valueOf(d, column));
                // The true goes into V51VORGABE, so the next sync treats the track as a default
                // and may restore or remove it.
                params << true << defaults::NotCheckedDate(app);
                // Counted from the parameters: school and id, 17 columns, flag and date make 21
                // marks.
                const QString placeholders = QStringList(params.size(), QStringLiteral("?")).join(u", ");
                if (const auto done = survey.execute(u"INSERT INTO Satz51 (zSNR, V51SatzID, " + columns.join(u", ")
                                                         + u", V51VORGABE, geprüft) VALUES (" + placeholders + u")",
                                                     params);
                    !done.ok())
                    return done.error();
            }
        }
        // Runs even when nothing was restored, removed or added, so the sort groups are set anew
        // on each sync that gets this far.
        return surveys::scd012::SetLeaverSortGroups(app);
    };
    if (const platform::Status s = run(); !s.ok())
        return fail(s.error());
    if (const platform::Status s = transaction.commit(); !s.ok())
        return fail(s.error());
}

}  // namespace transfer
