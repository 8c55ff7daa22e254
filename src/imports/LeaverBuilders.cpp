/*
 * Rebuilds a school's leaver counts in Satz54, and the totals on its track rows in Satz51, from
 * the staged pupils in SIM. The three entry points differ in the variant they hand to
 * buildLeavers, which recodes the staging codes, then counts, reads and groups the pupils before
 * any survey record changes. LeaverUnit then writes everything inside one unit of work on the
 * survey and admin files. A shared ClassBuildSteps object runs each database step and remembers
 * whether the user aborted or skipped, so its state has to be asked after each step. Old leaver
 * rows and counts must go before the groups are written, and the relink must come after, because
 * it compares the rows just written.
 */
#include "imports/LeaverBuilders.h"

#include "imports/ClassBuildSteps.h"
#include "imports/ClassBuilder.h"
#include "imports/ImportHelpers.h"
#include "imports/LeaverGrouping.h"
#include "imports/PupilImportRecoding.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "surveys/scd012/LeaverTracks.h"
#include "transfer/TrackForSchoolFormMarker.h"

#include <QDate>
#include <QHash>

using namespace Qt::StringLiterals;

namespace imports {

namespace {

using platform::Status;
using platform::db::Database;
using surveys::scd012::LeaverVariant;

using ColumnValues = QList<std::pair<QString, QVariant>>;

// Column list, marks and bound values grow in one pass, so the n-th mark stands for the n-th
// value. Table and column names go into the statement as text and must be constants of the code.
// The pairs V54JG and V54SGL for Satz54 give "INSERT INTO Satz54 (V54JG, V54SGL) VALUES (?, ?);".
Status insertRow(Database& db, const QString& table, const ColumnValues& values)
{
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (const auto& [name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
        bound << value;
    }
    return asStatus(db.execute(u"INSERT INTO " + table + u" (" + names.join(u", ") + u") VALUES ("
                                   + marks.join(u", ") + u");",
                               bound));
}

// Columns that are not in values keep what the row holds. At least one pair is needed, or the SET
// part would be empty.
Status updateTrack(Database& db, qint64 id, const ColumnValues& values)
{
    QStringList assignments;
    QVariantList bound;
    for (const auto& [name, value] : values) {
        assignments << name + u" = ?";
        bound << value;
    }
    // The id is bound last because its mark stands behind those of the SET part.
    bound << id;
    return asStatus(db.execute(u"UPDATE Satz51 SET " + assignments.join(u", ") + u" WHERE V51SatzID = ?;", bound));
}

void showMessage(core::App& app, const QString& text, const QString& title)
{
    platform::ui::Message m;
    m.text = text;
    m.title = title;
    m.icon = platform::ui::Icon::Warning;
    app.ui.show(m);
}

// --- a group as it is written --------------------------------------------------

// A group's key with its track resolved (adult-education colleges: the
// track of its marker).
struct GroupTrack {
    LeaverGroupKey key;
    // Equals key.track except for adult-education colleges, where buildLeavers puts in the answer
    // of TrackForSchoolFormMarker. The whole-key functions read key.track, the adult-education
    // ones read this field.
    QString track;
};

// A track row of the school as the finds see it.
struct TrackRow {
    // V51SatzID: the key of m_totals and the value the leaver rows carry in V54Satz51ID.
    qint64 id = 0;
    QHash<QString, QVariant> key;  // V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, V51SFZ
};

// readTracks relies on this order: entry c is field c + 1 of its statement, behind V51SatzID.
// writeGroup uses the same list to pick the key columns out of what it wrote, so a column compared
// by a meets function has to stand here.
const QStringList kTrackKeyColumns{u"V51JG"_s, u"V51SGL"_s, u"V51FKNEU"_s, u"V51FSP"_s,
                                   u"V51FSP2"_s, u"V51SBH"_s, u"V51SFZ"_s};

// A key column meets a part: an empty part meets Null and blank text, any
// other part the same text as the database compares it (case ignored).
bool partMeets(const QVariant& stored, const QString& part)
{
    // Stored Null, "" and "  " all meet an empty part, a stored "01" does not. If Null were
    // compared as text, a track saved without a support focus could be missed and a second row
    // added for the same key.
    if (part.isEmpty())
        return platform::db::isNull(stored) || platform::db::toText(stored).trimmed().isEmpty();
    return !platform::db::isNull(stored) && platform::db::compareJetText(platform::db::toText(stored), part) == 0;
}

// General schools and vocational colleges find a track by their whole key.
bool meetsWholeKey(const TrackRow& row, const GroupTrack& group)
{
    // The flag is text in the key and a boolean in the table, so both sides are brought to a
    // boolean: "1" is true, any other text, the empty one included, is false.
    const LeaverGroupKey& k = group.key;
    return partMeets(row.key.value(u"V51JG"_s), k.grade) && partMeets(row.key.value(u"V51SGL"_s), k.track)
           && partMeets(row.key.value(u"V51FKNEU"_s), k.subjectClass)
           && partMeets(row.key.value(u"V51FSP"_s), k.supportFocus)
           && partMeets(row.key.value(u"V51FSP2"_s), k.secondSupportFocus)
           && platform::db::toBool(row.key.value(u"V51SBH"_s)) == (k.severeDisability == u"1");
}

// Adult-education colleges by track and grade, and by subject class only
// when the group has one; the marker is written, not searched.
bool meetsTrackAndGrade(const TrackRow& row, const GroupTrack& group)
{
    // A group without a subject class meets the first row of its track and grade, whatever class
    // that row has. adultEducationTrackColumns then leaves V51FKNEU out, so the row keeps its
    // class.
    return partMeets(row.key.value(u"V51SGL"_s), group.track) && partMeets(row.key.value(u"V51JG"_s), group.key.grade)
           && (group.key.subjectClass.isEmpty() || partMeets(row.key.value(u"V51FKNEU"_s), group.key.subjectClass));
}

// An empty part leaves the column out instead of storing empty text. A new row then gets the
// table's default. An updated row keeps its value, which under the whole key is blank already,
// since partMeets accepted it for an empty part.
void appendWhenGiven(ColumnValues& values, const QString& column, const QString& part)
{
    if (!part.isEmpty())
        values.append({column, part});
}

// The check mark goes with the totals, so a track whose numbers were just rewritten counts as not
// yet checked.
ColumnValues totalsColumns(const LeaverTotals& totals)
{
    return {{u"V5191"_s, totals.leavers},
            {u"V5191W"_s, totals.femaleLeavers},
            {u"V5192"_s, totals.foreignLeavers},
            {u"V5192W"_s, totals.foreignFemaleLeavers},
            {u"geprüft"_s, kNotYetChecked}};
}

// The grade is written even when it is empty, the other text parts only when given. The flag is
// written each time, so a new track has a definite true or false for later finds and the relink.
ColumnValues wholeKeyTrackColumns(const GroupTrack& group, const LeaverTotals& totals)
{
    const LeaverGroupKey& k = group.key;
    ColumnValues values{{u"V51JG"_s, k.grade}};
    appendWhenGiven(values, u"V51SGL"_s, k.track);
    appendWhenGiven(values, u"V51FKNEU"_s, k.subjectClass);
    appendWhenGiven(values, u"V51FSP"_s, k.supportFocus);
    appendWhenGiven(values, u"V51FSP2"_s, k.secondSupportFocus);
    values.append({u"V51SBH"_s, k.severeDisability == u"1"});
    return values + totalsColumns(totals);
}

// Since the marker takes no part in the find, a second group with the same track and grade but
// another marker updates the same row and overwrites V51SFZ. The group written last decides the
// marker the row ends with.
ColumnValues adultEducationTrackColumns(const GroupTrack& group, const LeaverTotals& totals)
{
    ColumnValues values{{u"V51SGL"_s, group.track}, {u"V51JG"_s, group.key.grade}, {u"V51SFZ"_s, group.key.marker}};
    appendWhenGiven(values, u"V51FKNEU"_s, group.key.subjectClass);
    return values + totalsColumns(totals);
}

// Nationality "000" and an empty birth year leave their columns unset. An entry of 3 leavers, 1 of
// them female, with neither given writes just V54AART, V5462 = 3 and V5462W = 1.
ColumnValues leaverCounts(const LeaverCountEntry& e)
{
    ColumnValues values{{u"V54AART"_s, e.certificateKind}};
    appendWhenGiven(values, u"V54JAHRG"_s, e.birthYear);
    if (e.nationality != u"000")
        values.append({u"V54NAT"_s, e.nationality});
    values.append({{u"V5462"_s, e.count}, {u"V5462W"_s, e.femaleCount}});
    return values;
}

// Writes the key of the track under the V54 names. The relink compares the V51 and V54 columns in
// pairs, so a further key column has to be added here, in wholeKeyTrackColumns and in
// RelinkColumns together.
ColumnValues wholeKeyLeaverRow(const GroupTrack& group, const LeaverCountEntry& entry)
{
    const LeaverGroupKey& k = group.key;
    ColumnValues values{{u"V54JG"_s, k.grade}, {u"V54SGL"_s, k.track}};
    appendWhenGiven(values, u"V54FKNEU"_s, k.subjectClass);
    appendWhenGiven(values, u"V54FSP"_s, k.supportFocus);
    appendWhenGiven(values, u"V54FSP2"_s, k.secondSupportFocus);
    values.append({u"V54SBH"_s, k.severeDisability == u"1"});
    return values + leaverCounts(entry);
}

// V54SGL is not written: the row is told apart by its marker, and RelinkColumns leaves the track
// out for this kind of school accordingly.
ColumnValues adultEducationLeaverRow(const GroupTrack& group, const LeaverCountEntry& entry)
{
    ColumnValues values{{u"V54SFZ"_s, group.key.marker}, {u"V54JG"_s, group.key.grade}};
    appendWhenGiven(values, u"V54FKNEU"_s, group.key.subjectClass);
    return values + leaverCounts(entry);
}

// --- the variants ---------------------------------------------------------------

// What sets the three builders apart; the rules of keys, dates, counting
// and certificate kinds are those of LeaverGrouping by the variant.
struct LeaverBuildVariant {
    LeaverVariant variant;
    // The selection in department mode (every reference year), and with the
    // reference year bound.
    QString everyYear;
    QString oneYear;
    QString noLeaversText;
    // Shown, in turn, before the old results are cleared.
    QStringList statusTexts;
    // General schools: the previous grades 10 of classes 1A and 1B become
    // grades of their own, and the promotion codes decide the certificate
    // of a pupil who left without one.
    bool generalSchoolPreparation;
    // These three functions belong together: a track written by trackColumns must be found again
    // by meets, and leaverRow must fill the V54 columns that the relink compares with that track.
    bool (*meets)(const TrackRow&, const GroupTrack&);
    ColumnValues (*trackColumns)(const GroupTrack&, const LeaverTotals&);
    ColumnValues (*leaverRow)(const GroupTrack&, const LeaverCountEntry&);
    // The leaver rows get their track's number as they are written; the
    // relink runs in every variant.
    bool linkAtOnce;
    QString nothingCountedText;
};

const QString kNothingCounted =
    u"Es wurden keine relevanten Kriterien (Abgängerdaten)\r\n zur Erstellung von SCD012-Sätzen gefunden."_s;

const LeaverBuildVariant& VariantOf(LeaverVariant variant)
{
    // The initialisers are positional and must follow the order of the struct's members. The two
    // statements should differ in the year condition alone, so that department mode picks by the
    // same rules.
    static const LeaverBuildVariant kGeneral{
        LeaverVariant::A,
        u"Select * from SIM Where (Status = 8 Or Status = 9) And Schulpflichterf = -1 order by VOJahrgang, "
        u"VOGliederung, VOFachklasse, VOFoerderSchwerp, VOFoerderSchwerp2, Cint(VOSchwerstbeh);"_s,
        u"Select * from SIM Where (Status = 8 Or Status = 9) And BezugsJahr = ? And Schulpflichterf = -1 order by "
        u"VOJahrgang, VOGliederung, VOFachklasse, VOFoerderSchwerp, VOFoerderSchwerp2, Cint(VOSchwerstbeh);"_s,
        u"Keine Abgänge aus SIM eingelesen"_s,
        {u"Ermitteln der SCD012-Daten"_s},
        true,
        &meetsWholeKey,
        &wholeKeyTrackColumns,
        &wholeKeyLeaverRow,
        false,
        kNothingCounted,
    };
    // Status 2 is taken besides 8 and 9, and Schulpflichterf is not asked. The brackets around the
    // status conditions in the second statement are needed because And binds more tightly than Or:
    // without them the year would limit status 2 alone.
    static const LeaverBuildVariant kVocational{
        LeaverVariant::BK,
        u"Select * from SIM Where (Status = 8 Or Status = 9) Or Status = 2 order by VOGliederung, VOFachklasse, "
        u"VOJahrgang, VOFoerderSchwerp, VOFoerderSchwerp2, VOSchwerstbeh;"_s,
        u"Select * from SIM Where ((Status = 8 Or Status = 9) Or (Status = 2)) And BezugsJahr = ? order by "
        u"VOGliederung, VOFachklasse, VOJahrgang, VOFoerderSchwerp, VOFoerderSchwerp2, VOSchwerstbeh;"_s,
        u"Keine Abgänge aus SIM eingelesen"_s,
        {u"Ermitteln der SCD012-Daten"_s, u"Bilden der SCD012-Sätze"_s},
        false,
        &meetsWholeKey,
        &wholeKeyTrackColumns,
        &wholeKeyLeaverRow,
        true,
        u"Es wurden keine relevanten Kriterien (Abgängerdaten)\r\n  zur Erstellung von SCD012-Sätzen gefunden."_s,
    };
    // The marker is not searched, so two markers of one track meet one
    // track row: their leaver rows keep their own marker and are linked to
    // that row at once, which the relink by marker would not find.
    static const LeaverBuildVariant kAdultEducation{
        LeaverVariant::WB,
        u"Select * from SIM Where (Status = 8 Or Status = 9) order by VOKlasse;"_s,
        u"Select * from SIM Where (Status = 8 Or Status = 9) And BezugsJahr = ? order by VOKlasse;"_s,
        u"Keine Sätze in Tabelle SIM vorhanden."_s,
        {u"Ermitteln der SCD012-Daten"_s, u"Bilden der SCD012-Sätze"_s},
        false,
        &meetsTrackAndGrade,
        &adultEducationTrackColumns,
        &adultEducationLeaverRow,
        true,
        kNothingCounted,
    };
    switch (variant) {
    case LeaverVariant::BK:
        return kVocational;
    case LeaverVariant::WB:
        return kAdultEducation;
    case LeaverVariant::A:
        break;
    }
    return kGeneral;
}

// --- reading the pupils ---------------------------------------------------------

StagedText stagedText(const platform::db::Recordset& r, int index)
{
    // A negative index stands for a column SIM lacks and must not reach r.value. Null gives no
    // value as well, while stored empty text stays an empty string, so the two remain
    // distinguishable for the grouping.
    if (index < 0)
        return std::nullopt;
    const QVariant v = r.value(index);
    if (platform::db::isNull(v))
        return std::nullopt;
    return platform::db::toText(v);
}

// The selected pupils as plain records; a column SIM lacks reads as Null.
platform::Result<QList<LeaverPupil>> readLeavers(Database& admin, const QString& statement,
                                                 const QVariantList& params)
{
    auto rs = admin.openRecordset(statement, params);
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    // Ties a SIM column to the LeaverPupil member it fills, so a further text column needs one
    // more row in the table below and no change to the loop.
    struct Column {
        const char16_t* name;
        StagedText LeaverPupil::* text;
    };
    static const Column kColumns[] = {
        {u"VOKlasse", &LeaverPupil::previousClass},
        {u"VOJahrgang", &LeaverPupil::previousGrade},
        {u"VOGliederung", &LeaverPupil::previousTrack},
        {u"VOFachklasse", &LeaverPupil::previousSubjectClass},
        {u"VOFoerderSchwerp", &LeaverPupil::previousSupportFocus},
        {u"VOFoerderSchwerp2", &LeaverPupil::previousSecondSupportFocus},
        {u"Gliederung", &LeaverPupil::track},
        {u"Fachklasse", &LeaverPupil::subjectClass},
        {u"Staatsang", &LeaverPupil::nationality},
        {u"GebDat", &LeaverPupil::birthDate},
        {u"Entldatum", &LeaverPupil::leavingDate},
        {u"Aufnahmedatum", &LeaverPupil::admissionDate},
        {u"Zeugnis", &LeaverPupil::certificate},
        {u"Versetzung", &LeaverPupil::promotion},
    };
    // The field positions are looked up once before the walk instead of by name for each pupil.
    QList<std::pair<int, StagedText LeaverPupil::*>> present;
    for (const Column& c : kColumns)
        present.append({r.fieldIndex(QString::fromUtf16(c.name)), c.text});
    const int status = r.fieldIndex(u"Status"_s);
    const int compulsory = r.fieldIndex(u"Schulpflichterf"_s);
    const int severe = r.fieldIndex(u"VOSchwerstbeh"_s);
    const int gender = r.fieldIndex(u"Geschlecht"_s);

    QList<LeaverPupil> pupils;
    if (platform::Status walked = platform::db::ForEachRow(r, [&] {
        LeaverPupil p;
        for (const auto& [index, text] : present)
            p.*text = stagedText(r, index);
        // Columns that are not plain text are converted here. Where one is missing, the status
        // reads as 0, the compulsory schooling as not done, and flag and gender as empty text.
        p.status = status >= 0 ? static_cast<int>(platform::db::toLong(r.value(status))) : 0;
        p.compulsorySchoolingDone = compulsory >= 0 && platform::db::toBool(r.value(compulsory));
        p.previousSevereDisability = severe >= 0 ? SevereDisabilityFlag(r.value(severe)) : QString();
        p.gender = gender >= 0 ? platform::db::toText(r.value(gender)) : QString();
        pupils.append(std::move(p));
    }); !walked.ok())
        return walked.error();
    return pupils;
}

// --- the unit of work -------------------------------------------------------------

const char16_t* const kResetCounts[] = {
    u"V5143", u"V5143W", u"V5144", u"V5144W", u"V5145",  u"V5145W",  u"V5195", u"V5195W",
    u"V5196", u"V5196W", u"V5151", u"V5151W", u"V5152",  u"V5152W",  u"V5153", u"V5153W",
    u"V5191", u"V5191W", u"V5192", u"V5192W", u"V5192AS", u"V5192ASW"};

// The writing of a run, inside the unit of work on both files.
class LeaverUnit {
public:
    // Keeps references, so everything passed in must outlive the unit. Groups and counts are
    // parallel lists: entry i of one belongs to entry i of the other.
    LeaverUnit(core::App& app, ClassBuildSteps& steps, const LeaverBuildVariant& variant,
               const QList<GroupTrack>& groups, const QList<LeaverCountList>& counts)
        : m_app(app), m_steps(steps), m_variant(variant), m_groups(groups), m_counts(counts)
    {
    }

    // Once a step reports an abort, the run returns abortError at once, so the unit of work ends
    // with a failure instead of a success. A skipped step does not end the run.
    Status run()
    {
        Database& survey = *m_app.db.SurveyDb;
        Database& admin = *m_app.db.AdminDb;
        const QString& school = m_app.school.CurrentSchoolNumber;
        // A Retry of the whole unit calls run again on the same object. Totals left from the first
        // attempt would otherwise be added a second time.
        m_tracks.clear();
        m_totals.clear();

        if (!m_steps.run([&] { return asStatus(survey.execute(u"Delete * From Satz54 Where zSNR = ?;"_s, {school})); },
                         &survey))
            return m_steps.abortError();

        QStringList resets;
        QVariantList resetValues;
        // All counts of all the school's tracks go to 0 first, because writeGroup touches just the
        // tracks that have a group. A track without leavers this time would otherwise keep its old
        // numbers.
        for (const char16_t* column : kResetCounts) {
            resets << QString::fromUtf16(column) + u" = 0";
        }
        // The order follows the marks in the statement: geprüft in the SET part, then zSNR in the
        // condition.
        resetValues << kNotYetChecked << school;
        if (!m_steps.run(
                [&] {
                    return asStatus(survey.execute(
                        u"UPDATE Satz51 SET " + resets.join(u", ") + u", geprüft = ? WHERE zSNR = ?;", resetValues));
                },
                &survey))
            return m_steps.abortError();

        if (!m_steps.run([&] { return readTracks(survey, school); }))
            return m_steps.abortError();

        // The groups are written one after the other because a track added for one group may be
        // met by the next.
        for (qsizetype i = 0; i < m_groups.size(); ++i)
            if (!writeGroup(survey, school, m_groups.at(i), m_counts.at(i)))
                return m_steps.abortError();

        // Runs after all groups, since it can link just the leaver rows and tracks that exist by
        // then. It returns nothing, so an abort inside it shows in m_steps alone.
        RelinkLeaverRowsToTracks(m_app, m_steps);
        if (m_steps.aborted())
            return m_steps.abortError();

        // Only the school's own findings go: those of other schools in the
        // same file still fit their rows.
        if (!m_steps.run(
                [&] {
                    return asStatus(admin.execute(u"Delete * From PlausiTabelle Where zSNR = ? And Beleg = ?;"_s,
                                                  {school, surveys::scd012::kLeaverBeleg}));
                },
                &survey))
            return m_steps.abortError();
        return {};
    }

private:
    Status readTracks(Database& survey, const QString& school)
    {
        // The step may be repeated after a failure part-way through the rows, and tracks read
        // before it would then stand in the list twice.
        m_tracks.clear();
        auto rs = survey.openRecordset(
            u"SELECT V51SatzID, " + kTrackKeyColumns.join(u", ") + u" FROM Satz51 WHERE zSNR = ? ORDER BY V51SatzID;",
            {school});
        if (!rs.ok())
            return rs.error();
        if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
            TrackRow row;
            row.id = platform::db::toLong(r.value(0));
            for (qsizetype c = 0; c < kTrackKeyColumns.size(); ++c)
                row.key.insert(kTrackKeyColumns.at(c), r.value(static_cast<int>(c + 1)));
            m_tracks.append(std::move(row));
        }); !walked.ok())
            return walked;
        return {};
    }

    // Finds or adds the group's track, writes its totals and adds its
    // leaver rows, as one step; false once the user aborted.
    bool writeGroup(Database& survey, const QString& school, const GroupTrack& group, const LeaverCountList& counts)
    {
        // The first match wins. The stored tracks come in the order of V51SatzID with newly added
        // ones behind them, so with several fitting rows the lowest stored id is taken.
        qsizetype found = -1;
        for (qsizetype t = 0; t < m_tracks.size() && found < 0; ++t)
            if (m_variant.meets(m_tracks.at(t), group))
                found = t;
        // Groups that meet one track add up their totals.
        const TrackRow* row = found >= 0 ? &m_tracks.at(found) : nullptr;
        // The update sets the totals and does not add to them, so what this run already wrote to
        // the track is added here. If a first group wrote 3 leavers and a second brings 2, the
        // second update must write 5.
        LeaverTotals totals = TotalsOf(counts.entries());
        if (row)
            totals += m_totals.value(row->id);
        const ColumnValues columns = m_variant.trackColumns(group, totals);

        qint64 id = 0;
        // Track and leaver rows form one step, so a failure at any leaver row is answered for the
        // group as a whole.
        if (!m_steps.run(
                [&]() -> Status {
                    if (row) {
                        id = row->id;
                        if (Status s = updateTrack(survey, id, columns); !s.ok())
                            return s;
                    } else {
                        // The number is asked for inside the step, so a repeated step asks again.
                        // It must be known before the leaver rows, which may carry it.
                        id = surveys::scd012::NextLeaverTrackId(m_app);
                        ColumnValues added{
                            {u"V51SatzID"_s, id},
                            {u"zSNR"_s, school},
                            {u"V51JAHR"_s, surveys::scd012::LeaverTrackYearText(m_app.SchoolYearText)}};
                        if (Status s = insertRow(survey, u"Satz51"_s, added + columns); !s.ok())
                            return s;
                    }
                    for (const LeaverCountEntry& entry : counts.entries()) {
                        ColumnValues values{{u"zSNR"_s, school}};
                        // Without the link at once, the row has no track number until the relink
                        // at the end of the run.
                        if (m_variant.linkAtOnce)
                            values.append({u"V54Satz51ID"_s, id});
                        if (Status s = insertRow(survey, u"Satz54"_s, values + m_variant.leaverRow(group, entry));
                            !s.ok())
                            return s;
                    }
                    return {};
                },
                &survey))
            return false;
        // A skipped group is not entered in m_tracks or m_totals, so later groups neither find a
        // track it would have added nor count its leavers.
        if (m_steps.lastStepSkipped())
            return true;

        // The finds of later groups see the track as it now stands.
        TrackRow written;
        written.id = id;
        // Columns left out of the update keep their stored values, so the old key is the starting
        // point. row points into m_tracks and must not be used after the list is changed below.
        if (row)
            written.key = row->key;
        for (const auto& [column, value] : columns)
            if (kTrackKeyColumns.contains(column))
                written.key.insert(column, value);
        if (found >= 0)
            m_tracks[found] = std::move(written);
        else
            m_tracks.append(std::move(written));
        m_totals.insert(id, totals);
        return true;
    }

    core::App& m_app;
    ClassBuildSteps& m_steps;
    const LeaverBuildVariant& m_variant;
    const QList<GroupTrack>& m_groups;
    const QList<LeaverCountList>& m_counts;
    QList<TrackRow> m_tracks;
    // Totals written in this run, by track id. A track that no group has met yet has no entry, and
    // value() then gives a default total.
    QHash<qint64, LeaverTotals> m_totals;
};

// Each early return up to the start of the unit leaves Satz51 and Satz54 as they were, because
// everything before it works on the staging side or in memory. The outcome tells the caller how
// far the run came.
LeaverBuildOutcome buildLeavers(core::App& app, LeaverVariant which)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return LeaverBuildOutcome::NotStarted;
    const LeaverBuildVariant& variant = VariantOf(which);
    ClassBuildSteps steps(app, LeaverBuildPolicy());
    // Every return after this point goes through here, so that no progress text stays in the
    // status line.
    const auto ended = [&app](LeaverBuildOutcome outcome) {
        core::SetStatusText(app.ui, QString());
        return outcome;
    };

    // The staging codes follow the current catalogue first; codes that could
    // not be recoded build no leaver row (the recoding has told the user),
    // and the school's records stay as they were.
    if (!RecodePupilImportCodes(app).ok())
        return ended(LeaverBuildOutcome::NotRecoded);
    if (variant.generalSchoolPreparation
        && !core::ShowFailureOf(app, QStringLiteral("Fehler beim Umschlüsseln der Klassendaten"),
                                RecodePreviousGrade10AB(app)))
        return ended(LeaverBuildOutcome::NotRecoded);

    // A school year text that begins with 2019 gives 2019. If the first four characters are not a
    // number, toInt gives 0.
    const int referenceYear = app.SchoolYearText.left(4).toInt();
    // Statement and bound values are chosen by the same test and must stay so: the statement for
    // every year has no mark, the other has exactly one.
    const QString selection = app.DepartmentMode ? variant.everyYear : variant.oneYear;
    const QVariantList selectionParams =
        app.DepartmentMode ? QVariantList{} : QVariantList{referenceYear};

    qint64 selected = 0;
    if (!steps.run([&]() -> Status {
            auto count = app.db.AdminDb->countRows(selection, selectionParams);
            if (!count.ok())
                return count.error();
            selected = count.value();
            return {};
        }))
        return ended(LeaverBuildOutcome::Aborted);
    // A skipped count leaves selected at 0 without saying anything about the pupils, so the
    // message that there are no leavers needs a count that really ran.
    if (selected == 0 && !steps.lastStepSkipped()) {
        showMessage(app, variant.noLeaversText, u"Bitte beachten"_s);
        return ended(LeaverBuildOutcome::NoLeavers);
    }

    // Comes before the pupils are read, so that the grouping sees the cleared codes.
    if (!steps.run([&] { return ClearPupilPlaceholderCodes(app); }))
        return ended(LeaverBuildOutcome::Aborted);

    LeaverRules rules;
    rules.variant = which;
    rules.referenceYear = referenceYear;
    rules.specialNeedsVocationalCollege = app.school.SchoolForm == u"SB";
    if (variant.generalSchoolPreparation)
        rules.oneDigitPromotionCodes = DecidePromotionCodesNumeric(app);

    for (const QString& text : variant.statusTexts)
        core::SetStatusText(app.ui, text, true);

    QList<LeaverPupil> pupils;
    if (!steps.run([&]() -> Status {
            auto read = readLeavers(*app.db.AdminDb, selection, selectionParams);
            if (!read.ok())
                return read.error();
            pupils = std::move(read.value());
            return {};
        }))
        return ended(LeaverBuildOutcome::Aborted);

    QList<GroupTrack> groups;
    QList<LeaverCountList> counts;
    // Several groups can share a marker, so the track found for it is kept and looked up once per
    // marker.
    QHash<QString, QString> trackOfMarker;
    for (LeaverGroup& g : GroupLeavers(pupils, rules)) {
        GroupTrack track{g.key, g.key.track};
        if (which == LeaverVariant::WB) {
            auto known = trackOfMarker.constFind(g.key.marker);
            if (known == trackOfMarker.cend())
                known = trackOfMarker.insert(g.key.marker, transfer::TrackForSchoolFormMarker(app, g.key.marker));
            track.track = *known;
        }
        // Both lists are appended in the same pass, which keeps their indexes equal as LeaverUnit
        // needs.
        groups.append(std::move(track));
        counts.append(std::move(g.counts));
    }

    LeaverUnit unit(app, steps, variant, groups, counts);
    // A unit that cannot begin or commit is a failed step of its own: Retry
    // runs the whole unit again from the state before it.
    bool unitDone = false;
    const bool going = steps.run([&]() -> Status {
        const Status done = core::InSurveyAndAdminTransactions(app, [&] { return unit.run(); });
        unitDone = done.ok();
        // After an abort the step reports success, so that the user is not asked a second time
        // about a failure already answered.
        return steps.aborted() ? Status{} : done;
    });
    // An Abort inside the unit ends the unit's step as done: the run has
    // ended all the same.
    if (!going || steps.aborted())
        return ended(LeaverBuildOutcome::Aborted);
    if (!unitDone)
        return ended(LeaverBuildOutcome::Skipped);
    // Asked only after the unit has run: with no groups, the old leaver rows are deleted and the
    // counts set to 0 all the same.
    if (groups.isEmpty()) {
        showMessage(app, variant.nothingCountedText, u"Import"_s);
        return ended(LeaverBuildOutcome::NothingCounted);
    }
    return ended(LeaverBuildOutcome::Built);
}

// The key columns the relink compares, by school kind.
const QStringList& RelinkColumns(LeaverVariant variant)
{
    // The names have no prefix, because the relink puts V51 before them to read the track and V54
    // to compare the leaver row. The order does not change which rows match, as all conditions are
    // joined with And.
    static const QStringList kWholeKeyVocational{u"SGL"_s, u"FKNEU"_s, u"JG"_s, u"FSP"_s, u"FSP2"_s, u"SBH"_s};
    static const QStringList kAdultEducation{u"JG"_s, u"SFZ"_s, u"FKNEU"_s};
    static const QStringList kWholeKeyGeneral{u"JG"_s, u"SGL"_s, u"FKNEU"_s, u"FSP"_s, u"FSP2"_s, u"SBH"_s};
    switch (variant) {
    case LeaverVariant::BK:
        return kWholeKeyVocational;
    case LeaverVariant::WB:
        return kAdultEducation;
    case LeaverVariant::A:
        break;
    }
    return kWholeKeyGeneral;
}

}  // namespace

LeaverBuildOutcome BuildSCD012FromPupils(core::App& app)
{
    return buildLeavers(app, LeaverVariant::A);
}

LeaverBuildOutcome BuildSCD012FromPupilsVocational(core::App& app)
{
    return buildLeavers(app, LeaverVariant::BK);
}

LeaverBuildOutcome BuildSCD012FromPupilsAdultEducation(core::App& app)
{
    return buildLeavers(app, LeaverVariant::WB);
}

// Gives each track's id to the leaver rows whose key columns equal its own. Rows that fit no track
// keep the link they have; where two tracks fit, the one with the higher id is applied last and
// stays. The caller must look at steps.aborted() afterwards.
void RelinkLeaverRowsToTracks(core::App& app, ClassBuildSteps& steps)
{
    Database& survey = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    const QStringList& columns = RelinkColumns(surveys::scd012::LeaverVariantOf(app.school));

    // Each track's statement, its values bound.
    QList<std::pair<QString, QVariantList>> statements;
    if (!steps.run([&]() -> Status {
            // A repeated step starts with an empty list, or the tracks read before the failure
            // would be applied twice.
            statements.clear();
            auto rs = survey.openRecordset(u"Select * from Satz51 Where zSNR = ? ORDER BY V51SatzID"_s, {school});
            if (!rs.ok())
                return rs.error();
            if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
                QString sql = u"Update Satz54 Set V54Satz51ID = ? Where zSNR = ?"_s;
                // Id and school come first, as in the statement; each condition below adds its
                // text and its value together to keep marks and values in step. For JG "10" and an
                // empty SGL the text goes on with " And V54JG = ? And (IsNull(V54SGL) Or
                // len(V54SGL) = 0)", and "10" is the one value added.
                QVariantList params{platform::db::toLong(r.value(u"V51SatzID"_s)), school};
                for (const QString& column : columns) {
                    const QVariant value = r.value(u"V51" + column);
                    if (column == u"SBH") {
                        // A flag never set reads as false.
                        sql += u" And V54SBH = ?";
                        params << platform::db::toBool(value);
                    } else if (platform::db::isNull(value) || platform::db::toText(value).isEmpty()) {
                        // An equals comparison is never true for Null in SQL, and the row
                        // functions may leave a column out or write empty text, so both forms are
                        // accepted here without a bound value.
                        sql += u" And (IsNull(V54" + column + u") Or len(V54" + column + u") = 0)";
                    } else {
                        sql += u" And V54" + column + u" = ?";
                        params << platform::db::toText(value);
                    }
                }
                statements.append({sql, params});
            }); !walked.ok())
                return walked;
            return {};
        }))
        return;
    if (steps.lastStepSkipped())
        return;
    // The updates start after the walk over Satz51 has ended, each as a step of its own.
    for (const auto& [sql, params] : statements) {
        if (!steps.run([&] { return asStatus(survey.execute(sql, params)); }, &survey))
            return;
        // A skipped update ends the whole relink: the remaining tracks are not applied, while
        // links already set stay.
        if (steps.lastStepSkipped())
            return;
    }
}

}  // namespace imports
