/*
 * Counts imported pupils by religion and stores the counts as rows of Satz42. The import source
 * and the windows loaded decide whether a build runs, and the school's kind decides which builder.
 * A builder is a query plus a function that turns a pupil row into keys; CountPupils fills the
 * slots of a ReligionCounts from the administration database, and StoreSlots writes them to the
 * survey database in one transaction. Counting ends before writing starts, so an error while
 * reading pupils leaves Satz42 untouched.
 */
#include "imports/ReligionImport.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/StatusLine.h"
#include "imports/ImportContext.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "surveys/scd011/ClassPupilSums.h"

#include <functional>
#include <optional>

namespace imports {

namespace {

using platform::db::isNull;
using platform::db::toText;

// The religion codes of the pupil file and their counter rows; a code not
// listed counts as another religion.
struct ReligionCode {
    const char16_t* code;
    ReligionCounter counter;
};
// Searched by exact comparison, so case and blanks matter: two blanks mean no denomination, a
// single blank matches nothing and counts as Other.
constexpr ReligionCode kReligionCodes[] = {
    {u"ER", ReligionCounter::Evangelical},    {u"KR", ReligionCounter::Catholic},
    {u"HR", ReligionCounter::Jewish},         {u"OR", ReligionCounter::Orthodox},
    {u"XO", ReligionCounter::Orthodox},       {u"SO", ReligionCounter::SyrianOrthodox},
    {u"IR", ReligionCounter::Islamic},        {u"XR", ReligionCounter::Other},
    {u"OH", ReligionCounter::NoDenomination}, {u"  ", ReligionCounter::NoDenomination},
    {u"", ReligionCounter::NoDenomination},   {u"AR", ReligionCounter::Alevi},
    {u"ME", ReligionCounter::Mennonite},
};

// The Satz42 count columns of the counter rows, in ReligionCounter order.
constexpr const char16_t* kCountColumns[kReligionCounterCount] = {
    u"S4222", u"S4223", u"S4224", u"S4225", u"S4226", u"S4227", u"S4228",
    u"S4229", u"S4231", u"S4235", u"S4236", u"S4239", u"S4250",
};

// Treats Null and empty text alike, so OptedOutOfReligiousEducation parses dates only when both
// fields hold something.
bool Present(const QVariant& v)
{
    return !isNull(v) && !toText(v).isEmpty();
}

// Takes ASCII digits only, unlike QChar::isDigit, which also accepts the digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsLetterAtoZ(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

void ShowFailure(core::App& app, const platform::Error& e)
{
    app.ui.show({e.description, {}, platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
}

// ---- the builders --------------------------------------------------------

// A pupil's keys, or none for a pupil the builder passes over.
struct PupilKeys {
    // Decides which slot the pupil falls into. The other keys only describe that slot and are
    // taken from the first pupil with this text.
    QString matchText;
    QString firstKey;
    QString secondKey;
    QString track;
};

// What distinguishes the builders of the school kinds.
struct ReligionBuilder {
    QString query;
    // Gives no keys for a pupil who must not be counted at all, not even in the total.
    std::function<std::optional<PupilKeys>(const core::App&, const platform::db::Recordset&)> keysOf;
    // The general builder writes also without pupils.
    bool writeWithoutPupils;
};

// The form is compared with its trailing blank. This test both adds the track to the keys in
// GeneralKeys and selects the write by track, and the two must agree: written by S42FSP, slots of
// one grade and different tracks would all go to the same row.
bool IsCompoundPrimarySchool(const core::App& app)
{
    return app.school.SchoolForm == u"G " && app.school.IsCompoundSchool;
}

// The sort order sets the order in which slots are created and written; the counts do not depend
// on it.
const QString kGeneralQuery = QStringLiteral(
    "SELECT Klasse, Gliederung, AktJahrgang, Status, Religion, Relianmeldung, Reliabmeldung, Geschlecht FROM SIM "
    "Where Status = 2 Order by Klasse;");
const QString kSpecialNeedsQuery = QStringLiteral(
    "SELECT Status, Religion, Relianmeldung, Reliabmeldung, Geschlecht, Foerderschwerp FROM SIM Where Status = 2 "
    "Order by Foerderschwerp;");
// Also serves the vocational builder, whose keys need both Gliederung and Foerderschwerp.
const QString kWaldorfQuery = QStringLiteral(
    "SELECT Status, Religion, Relianmeldung, Reliabmeldung, Geschlecht, Gliederung, Foerderschwerp FROM SIM Where "
    "Status = 2 Order by Gliederung;");

std::optional<PupilKeys> GeneralKeys(const core::App& app, const platform::db::Recordset& row)
{
    const QVariant grade = row.value(QStringLiteral("AktJahrgang"));
    const QVariant klasse = row.value(QStringLiteral("Klasse"));
    // With neither grade nor class there is nothing to form a key from. One of the two is enough,
    // as ReligionGradeOf falls back to the class name.
    if (isNull(grade) && isNull(klasse))
        return std::nullopt;
    PupilKeys keys;
    keys.firstKey = ReligionGradeOf(grade, klasse);
    if (IsCompoundPrimarySchool(app))
        keys.track = toText(row.value(QStringLiteral("Gliederung")));
    // Outside compound primary schools the track is empty and the grade alone groups the pupils.
    keys.matchText = keys.firstKey + keys.track;
    return keys;
}

std::optional<PupilKeys> SpecialNeedsKeys(const core::App&, const platform::db::Recordset& row)
{
    const QVariant focus = row.value(QStringLiteral("Foerderschwerp"));
    PupilKeys keys;
    // A focus of blanks only counts as missing and goes under XX; other values are kept as read,
    // without trimming.
    keys.secondKey = toText(focus).trimmed().isEmpty() ? QStringLiteral("XX") : toText(focus);
    keys.matchText = keys.secondKey;
    return keys;
}

// Yields at most two groups, S for pupils with a support focus and A for those without. The first
// key stays empty, so the marker alone makes up the row's key.
std::optional<PupilKeys> WaldorfKeys(const core::App& app, const platform::db::Recordset& row)
{
    PupilKeys keys;
    // The Waldorf school with rules of its own records no marker.
    if (!core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber))
        keys.secondKey = toText(row.value(QStringLiteral("Foerderschwerp"))).trimmed().isEmpty() ? QStringLiteral("A")
                                                                                                  : QStringLiteral("S");
    keys.matchText = keys.secondKey;
    return keys;
}

std::optional<PupilKeys> VocationalKeys(const core::App& app, const platform::db::Recordset& row)
{
    const QVariant track = row.value(QStringLiteral("Gliederung"));
    const QVariant focus = row.value(QStringLiteral("Foerderschwerp"));
    PupilKeys keys;
    // Only a Null track falls back to the school's structure code; an empty text is kept as it is.
    keys.firstKey = isNull(track) ? app.school.SchoolStructureCode : toText(track);
    // A Null focus becomes XX at schools of form SB. At other schools the second key then stays
    // empty and the track alone is the key.
    if (!isNull(focus))
        keys.secondKey = toText(focus);
    else if (app.school.SchoolForm == u"SB")
        keys.secondKey = QStringLiteral("XX");
    keys.matchText = keys.firstKey + keys.secondKey;
    return keys;
}

// Counts the pupils of the builder's query; an error ends the counting.
platform::Result<bool> CountPupils(core::App& app, const ReligionBuilder& builder, ReligionCounts& counts)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    auto opened = db->openRecordset(builder.query);
    if (!opened.ok())
        return opened.error();
    // This is the moving cursor of the recordset: keysOf and the value calls below read whichever
    // pupil ForEachRow currently stands on.
    platform::db::Recordset& row = *opened.value();
    // Tells whether the query gave a row at all, not whether a pupil was counted: it is set before
    // keysOf can pass the pupil over.
    bool anyRow = false;
    if (platform::Status walked = platform::db::ForEachRow(row, [&]() -> platform::Status {
        anyRow = true;
        const std::optional<PupilKeys> keys = builder.keysOf(app, row);
        if (!keys)
            return {};
        auto optedOut =
            OptedOutOfReligiousEducation(row.value(QStringLiteral("Relianmeldung")), row.value(QStringLiteral("Reliabmeldung")));
        // An unreadable date ends the whole count instead of skipping the pupil, so rows are never
        // written from a partial count.
        if (!optedOut.ok())
            return optedOut.error();
        // The reference holds only until the next slotFor call, which may append to the list and
        // move the slots, so it must not be kept across pupils.
        ReligionSlot& slot = counts.slotFor(keys->matchText, keys->firstKey, keys->secondKey, keys->track);
        ReligionCounts::count(slot, row.value(QStringLiteral("Religion")),
                              toText(row.value(QStringLiteral("Geschlecht"))) == u"4", optedOut.value());
        return {};
    }); !walked.ok())
        return walked.error();
    return anyRow;
}

platform::Status RunBuilder(core::App& app, const ReligionBuilder& builder, bool byTrack)
{
    ReligionCounts counts;
    ResetReligionCounters(counts);
    auto counted = CountPupils(app, builder, counts);
    if (!counted.ok()) {
        // CountPupils only returns its error, so it is shown here. The writers show their own,
        // which is why their result is passed on without a message.
        ShowFailure(app, counted.error());
        return counted.error();
    }
    // Without a pupil there are no slots and a write would store nothing. The general builder goes
    // on all the same, and so still reports a survey database that is not open.
    if (!counted.value() && !builder.writeWithoutPupils)
        return {};
    return byTrack ? WriteReligionRowsByTrack(app, counts) : WriteReligionRows(app, counts);
}

// ---- the writers ---------------------------------------------------------

platform::Status StoreSlots(core::App& app, const ReligionCounts& counts, bool byTrack)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("Die Erhebungsdatenbank ist nicht geöffnet.")};
    const QString school = app.school.CurrentSchoolNumber;
    // The second half of a row's key, which must match the choice of `second` in the loop below.
    const QString keyColumn = byTrack ? QStringLiteral("S42SGL") : QStringLiteral("S42FSP");
    auto opened = db->openRecordset(QStringLiteral("SELECT * FROM Satz42 WHERE zSNR = ?"), {school});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rows = *opened.value();

    // The school's rows by their key text, read once; rows added by this
    // run are found like the others.
    QList<std::pair<QString, qint64>> existing;
    if (platform::Status walked = platform::db::ForEachRow(rows, [&] {
            if (const auto bookmark = rows.bookmark())
                existing.append({toText(rows.value(QStringLiteral("S42SL"))) + toText(rows.value(keyColumn)), *bookmark});
        });
        !walked.ok())
        return walked;
    // Compares as Jet does instead of using a hash, because texts that Jet holds equal need not be
    // identical strings. The first matching row wins.
    auto find = [&](const QString& key) -> std::optional<qint64> {
        for (const auto& [text, bookmark] : existing)
            if (platform::db::compareJetText(text, key) == 0)
                return bookmark;
        return std::nullopt;
    };

    // If the text cannot be read as a date, an empty QVariant is written to geprüft instead.
    const std::optional<QDateTime> notChecked = platform::db::toDateTime(app.MinBirthDateText);
    const QVariant notCheckedDate = notChecked ? QVariant(notChecked->date()) : QVariant();
    const QVariant today = app.today();
    // Pupils of the slots written or rejected so far: after written slots of 20 and 25 pupils, a
    // ZZ slot of 3 is reported as 3 of 48.
    int runningTotal = 0;

    // Begun only after the existing rows are read, so the returns above need no rollback.
    if (platform::Status s = db->beginTransaction(); !s.ok())
        return s;
    // Kept in a lambda so that each early return inside it still passes through the one commit or
    // rollback below.
    auto work = [&]() -> platform::Status {
        for (const ReligionSlot& slot : counts.slotList()) {
            const QString second = byTrack ? slot.track : slot.secondKey;
            const int pupils = slot.count(ReligionCounter::Total);
            // Only the first key is tested, so ZZ is rejected together with whatever second key it
            // carries.
            if (slot.firstKey == u"ZZ") {
                runningTotal += pupils;
                app.ui.show({QStringLiteral("Es wurden %1 von insgesamt %2 Schülern wegen falscher Schulgliederung "
                                            "oder falschem\r\nJahrgang zurückgewiesen")
                                 .arg(pupils)
                                 .arg(runningTotal),
                             QStringLiteral("SCD011 Bitte beachten"), platform::ui::Icon::Warning,
                             platform::ui::Buttons::Ok, 0, {}});
                continue;
            }
            // Joined in the same order as the texts in `existing`; grade 05 without a second key
            // looks for "05".
            const QString key = slot.firstKey + second;
            // An empty key names no row, so these pupils are counted but not stored. WaldorfKeys
            // can yield such a key.
            if (key.isEmpty())
                continue;
            platform::Status s;
            if (const std::optional<qint64> found = find(key)) {
                s = rows.moveToBookmark(*found);
                if (s.ok())
                    s = rows.edit();
            } else {
                // A found row already carries the school and a matching key, so these columns are
                // filled as a group only for a new one.
                s = rows.addNew();
                for (const auto& [column, value] : {std::pair{QStringLiteral("S42SL"), slot.firstKey},
                                                    std::pair{keyColumn, second},
                                                    std::pair{QStringLiteral("zSNR"), school}})
                    if (s.ok())
                        s = rows.setValue(column, value);
            }
            // Once a call has failed the later ones do nothing, so s keeps the first error and the
            // update is skipped.
            auto set = [&](const QString& column, const QVariant& value) {
                if (s.ok())
                    s = rows.setValue(column, value);
            };
            // Each counter fills a pair of columns: Catholic goes to S4223 and its female pupils
            // to S4223W. Zeros are written as well, so a row found again keeps no count from an
            // earlier import.
            for (int i = 0; i < kReligionCounterCount; ++i) {
                const QString column = QString::fromUtf16(kCountColumns[i]);
                set(column, slot.counts[i][0]);
                set(column + u'W', slot.counts[i][1]);
            }
            // A match on the joined key text does not prove that this column is identical, so the
            // track is written to found rows too.
            if (byTrack)
                set(QStringLiteral("S42SGL"), slot.track);
            // The class-data pupils go back to 0 here, so SumPupilsForSCD011 has to run after the
            // build, not before it.
            for (const char* column : {"S42KLDZ", "S42KLDW", "HFehler", "MFehler", "Hinweis"})
                set(QLatin1String(column), 0);
            set(QStringLiteral("aktiv"), true);
            set(QStringLiteral("erstellt"), today);
            set(QStringLiteral("geprüft"), notCheckedDate);
            if (s.ok())
                s = rows.update();
            if (!s.ok()) {
                // Drops the pending edit or new row before the transaction is rolled back.
                rows.cancelUpdate();
                return s;
            }
            // Lists a row just added, so that a later slot whose key Jet holds equal edits it
            // instead of adding a second one. For a row that was found, find succeeds and it is
            // not listed twice.
            if (const auto added = rows.lastModified(); added && !find(key))
                existing.append({key, *added});
            runningTotal += pupils;
        }
        return {};
    };
    platform::Status s = work();
    // A failed commit is returned like any other error and shown by Write.
    if (s.ok())
        return db->commit();
    (void)db->rollback();
    // This is the error that stopped the work; the result of the rollback itself is dropped.
    return s;
}

// The one place where a failed write is shown, which lets StoreSlots return from any point without
// a message.
platform::Status Write(core::App& app, const ReligionCounts& counts, bool byTrack)
{
    platform::Status s = StoreSlots(app, counts, byTrack);
    if (!s.ok())
        ShowFailure(app, s.error());
    return s;
}

}  // namespace

ReligionCounter ReligionCounterOf(const QVariant& religion)
{
    if (isNull(religion))
        return ReligionCounter::NoDenomination;
    const QString code = toText(religion);
    for (const ReligionCode& c : kReligionCodes)
        if (code == QStringView(c.code))
            return c.counter;
    return ReligionCounter::Other;
}

// Relies on kCountColumns following the enum's order: Total has index 8 and gives S4231 and
// S4231W.
std::pair<QString, QString> ReligionColumnsOf(ReligionCounter counter)
{
    const QString all = QString::fromUtf16(kCountColumns[static_cast<int>(counter)]);
    return {all, all + u'W'};
}

QString ReligionGradeOf(const QVariant& aktJahrgang, const QVariant& klasse)
{
    if (!isNull(aktJahrgang)) {
        const QString grade = toText(aktJahrgang);
        // 5 becomes 05 and 10 stays. Only a Null grade leads on to the class name; an empty one
        // does not.
        return grade.size() == 2 ? grade : u'0' + grade;
    }
    QString name = toText(klasse);
    const QString upper = name.toUpper();
    // "5A" and "5AB" are classes of grade 05; "10A" stays as it is.
    if (name.size() == 2 && IsDigit(name.at(0)) && IsLetterAtoZ(upper.at(1)))
        name.prepend(u'0');
    else if (name.size() == 3 && IsDigit(name.at(0)) && upper.at(1) >= u'A' && IsLetterAtoZ(upper.at(2)))
        name.prepend(u'0');
    // The added zero makes the first two characters the grade: 5AB is now 05AB and gives 05, where
    // the bare name would give 5A. 10A gives 10.
    return name.left(2);
}

platform::Result<bool> OptedOutOfReligiousEducation(const QVariant& registered, const QVariant& optedOut)
{
    if (!Present(optedOut))
        return false;
    if (!Present(registered))
        return true;
    const std::optional<QDateTime> from = platform::db::toDateTime(registered);
    const std::optional<QDateTime> to = platform::db::toDateTime(optedOut);
    if (!from || !to)
        return platform::Error{13, QStringLiteral("Das Datum '%1' der Anmeldung oder '%2' der Abmeldung vom "
                                                  "Religionsunterricht ist kein gültiges Datum.")
                                       .arg(toText(registered), toText(optedOut))};
    // Compares calendar days and ignores the time. Registered on the 1st and opted out on the 2nd
    // gives 1, so true; the same day gives 0 and a later registration a negative number, both
    // false.
    return from->date().daysTo(to->date()) > 0;
}

// The list keeps the slots in order of first use and the hash maps a match text to a position in
// it. For a text already known the other arguments are ignored.
ReligionSlot& ReligionCounts::slotFor(const QString& matchText, const QString& firstKey, const QString& secondKey,
                                      const QString& track)
{
    auto found = m_byMatch.constFind(matchText);
    if (found != m_byMatch.constEnd())
        return m_slots[*found];
    ReligionSlot slot;
    slot.firstKey = firstKey;
    slot.secondKey = secondKey;
    slot.track = track;
    // Must come before the append: the size is then the position the new slot is about to take.
    // After the append it would be one too high.
    m_byMatch.insert(matchText, m_slots.size());
    m_slots.append(slot);
    return m_slots.last();
}

// Raises the pupil's religion and the total, so the total equals the sum of the religion counters.
// Opting out adds a third counter, for codes ER and KR only: a girl of ER who opted out raises
// both halves of three pairs.
void ReligionCounts::count(ReligionSlot& slot, const QVariant& religion, bool female, bool optedOut)
{
    auto add = [&](ReligionCounter counter) {
        auto& pair = slot.counts[static_cast<int>(counter)];
        ++pair[0];
        if (female)
            ++pair[1];
    };
    const ReligionCounter counter = ReligionCounterOf(religion);
    add(counter);
    add(ReligionCounter::Total);
    if (optedOut && counter == ReligionCounter::Evangelical)
        add(ReligionCounter::OptedOutEvangelical);
    else if (optedOut && counter == ReligionCounter::Catholic)
        add(ReligionCounter::OptedOutCatholic);
}

// Both must be emptied together, since a position left in the hash would point past the end of the
// emptied list.
void ReligionCounts::clear()
{
    m_slots.clear();
    m_byMatch.clear();
}

void ResetReligionCounters(ReligionCounts& counts)
{
    counts.clear();
}

platform::Status WriteReligionRows(core::App& app, const ReligionCounts& counts)
{
    return Write(app, counts, false);
}

platform::Status WriteReligionRowsByTrack(core::App& app, const ReligionCounts& counts)
{
    return Write(app, counts, true);
}

platform::Status BuildReligionCountsFromPupils(core::App& app)
{
    return RunBuilder(app, {kGeneralQuery, GeneralKeys, true}, IsCompoundPrimarySchool(app));
}

platform::Status BuildReligionCountsFromPupilsSpecialNeeds(core::App& app)
{
    return RunBuilder(app, {kSpecialNeedsQuery, SpecialNeedsKeys, false}, false);
}

platform::Status BuildReligionCountsFromPupilsWaldorf(core::App& app)
{
    return RunBuilder(app, {kWaldorfQuery, WaldorfKeys, false}, false);
}

platform::Status BuildReligionCountsFromPupilsVocational(core::App& app)
{
    return RunBuilder(app, {kWaldorfQuery, VocationalKeys, false}, false);
}

namespace {

// The builder of the school's kind; adult-education colleges have none. A
// builder shows its own failure.
platform::Status BuildForSchoolKind(core::App& app)
{
    const core::SchoolContext& school = app.school;
    // The first kind that applies wins, so a school with several of these flags set runs one
    // builder. With none set, nothing is built and the result is success.
    if (school.IsGeneralSchool)
        return BuildReligionCountsFromPupils(app);
    if (school.IsSpecialNeedsSchool)
        return BuildReligionCountsFromPupilsSpecialNeeds(app);
    if (school.IsWaldorfSchool)
        return BuildReligionCountsFromPupilsWaldorf(app);
    if (school.IsVocationalCollege)
        return BuildReligionCountsFromPupilsVocational(app);
    return {};
}

// The build's result (a failure has been shown).
platform::Status BuildWithStatus(core::App& app, const QString& status)
{
    core::SetStatusText(app.ui, status, true);
    platform::Status built = BuildForSchoolKind(app);
    // Runs after a failed build too, because the failure comes back as a value, so the import text
    // does not stay in the status line.
    core::SetStatusText(app.ui, QString());
    return built;
}

}  // namespace

platform::Status ImportSCD011FromPupils(core::App& app)
{
    // A local object, so its scope covers every return below.
    core::BusyScope busy(app.ui);
    const int source = ImportContextOf(app).ImportSource;
    if (source == 0)
        // A failed build showed its failure and changed nothing.
        return BuildWithStatus(app, QStringLiteral("Importiere SCD011"));
    // Any source but 0 and 5 does nothing here and reports success.
    if (source != 5)
        return {};
    const bool religionWindow = app.forms.isLoaded(QStringLiteral("frmSCD011_1"));
    if (religionWindow) {
        // The class sums follow only rows that were built: after a failed
        // build (shown) the rows are as they were, and summing over them
        // would pass for an import.
        if (platform::Status built = BuildWithStatus(app, QStringLiteral("Importiere Religionszugehörigkeiten"));
            !built.ok())
            return built;
        if (!app.school.IsAdultEducationCollege) {
            // A closed survey database is turned into an error result, so the one test below
            // covers it and a failed count alike. Its empty description is not shown; the sums are
            // simply left out.
            auto classes = app.db.SurveyDb ? app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"),
                                                                         {app.school.CurrentSchoolNumber})
                                           : platform::Result<qint64>(platform::Error{3420, QString()});
            // The sums show their own failure; the rows built stay, and
            // what follows the import does not read the sums.
            if (classes.ok() && classes.value() != 0)
                (void)surveys::scd011::SumPupilsForSCD011(app);
        }
    }
    const bool otherSheet = app.forms.isLoaded(QStringLiteral("frmSCD011_2")) ||
                            app.forms.isLoaded(QStringLiteral("frmSCD011_3")) ||
                            app.forms.isLoaded(QStringLiteral("frmSCD011_5")) ||
                            app.forms.isLoaded(QStringLiteral("frmSCD011_7"));
    // With the religion window and another sheet both loaded, the religion rows have already been
    // built at this point; the message does not undo them.
    if ((religionWindow && app.school.IsAdultEducationCollege) || otherSheet)
        app.ui.show({QStringLiteral("Für diese Daten ist kein Import möglich!"),
                     QString(19, u' ') + u"Hinweis" + QString(7, u' '), platform::ui::Icon::Warning,
                     platform::ui::Buttons::Ok, 0, {}});
    return {};
}

}  // namespace imports
