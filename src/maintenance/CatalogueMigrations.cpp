/*
 * Rewrites coded values stored in the survey and admin databases (tracks, class prefixes,
 * subjects, support foci, origin school forms) to the codes now in use, and recomputes leaver
 * totals and sort keys. The entry points take their databases and the school from the shared
 * core::App and report a database that is not open before they use it. Bulk changes run as single
 * statements through Steps; changes that depend on a row's content go through eachRow and store.
 * ReadGymnasiumSections supplies the facts from which CompletedGymnasiumTrack decides a row's
 * track, without touching a database itself. The first failure ends a migration, and only
 * SetMigrationSortKeys opens a transaction of its own, so the order of the steps matters.
 */
#include "maintenance/CatalogueMigrations.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>

namespace maintenance {

using platform::Status;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::isNull;
using platform::db::toText;

namespace {

const QString kGY9 = QStringLiteral("GY9");
const QString kGY8 = QStringLiteral("GY8");

// The one error for every database that is not open, so that each migration can end with it before
// it dereferences the pointer.
Status notOpen()
{
    return platform::Error{3420, QStringLiteral("Die Datenbank ist nicht geöffnet.")};
}

// Null, an empty text and a text of blanks all count as no track. The blanks matter because
// CompletedGymnasiumTrack itself has three of them stored for some tables.
bool isEmptyTrack(const QVariant& track)
{
    return isNull(track) || toText(track).trimmed().isEmpty();
}

// Codes compare as the database compares texts: without regard to case.
bool sameCode(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool oneOf(const QString& code, std::initializer_list<const char16_t*> codes)
{
    // Each code must end in a zero character, because fromUtf16 gets no length here; u"" literals
    // do.
    for (const char16_t* c : codes)
        if (sameCode(code, QString::fromUtf16(c)))
            return true;
    return false;
}

// "?, ?, ?" for n values.
QString marks(qsizetype n)
{
    // For n = 0 the result is empty, and "IN ()" is no valid SQL. Callers therefore return early
    // on an empty list or pass lists that hold at least one id.
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(u", ");
}

// One statement after the other; the first failure ends the migration and
// is returned.
class Steps {
public:
    explicit Steps(Database& db) : m_db(db) {}
    Status operator()(const QString& statement, const QVariantList& params = {})
    {
        // The parameters are bound to the question marks by position, so their order must follow
        // the order of the marks in the statement text.
        auto r = m_db.execute(statement, params);
        if (!r.ok())
            return r.error();
        return {};
    }
    // The number of rows the statement counts.
    platform::Result<qint64> count(const QString& statement, const QVariantList& params)
    {
        auto r = m_db.scalar(statement, params);
        if (!r.ok())
            return r.error();
        return platform::db::toLong(r.value());
    }

private:
    // Borrowed, not owned: the database must stay open for as long as the Steps object is used.
    Database& m_db;
};

// Walks the rows of a statement; the first failure, of the walk or of the
// work on a row, ends it and is returned.
Status eachRow(Database& db, const QString& statement, const QVariantList& params,
               const std::function<Status(Recordset&)>& work)
{
    auto opened = db.openRecordset(statement, params);
    if (!opened.ok())
        return opened.error();
    // The recordset stays owned by the opened result, which outlives the loop; the reference is
    // valid only within this function.
    Recordset& rs = *opened.value();
    while (!rs.eof()) {
        // The work may read and store the current row but must not move the recordset, since the
        // next call does that and a row would be skipped.
        if (Status s = work(rs); !s)
            return s;
        if (Status s = rs.moveNext(); !s)
            return s;
    }
    return {};
}

// Stores values in the current row; the first failure is returned.
Status store(Recordset& rs, const QList<std::pair<QString, QVariant>>& values)
{
    // A row has to be put into edit mode before values are set, and nothing is written until
    // update at the end, so several columns change together or not at all.
    if (Status s = rs.edit(); !s)
        return s;
    for (const auto& [column, value] : values)
        if (Status s = rs.setValue(column, value); !s) {
            // Drops the half-filled edit, so that the values set before the failing one are not
            // written by a later call on the same recordset.
            rs.cancelUpdate();
            return s;
        }
    return rs.update();
}

// Where a target's track and grade are kept.
struct TrackTable {
    // Not owned, and null when the database is not open or the target has no table; whoever calls
    // trackTableOf has to check it before use.
    Database* db = nullptr;
    QString table;
    QString track;
    QString grade;    // the column whose first two characters are the grade
    // True for the survey tables, whose rows are limited by zSNR. The two admin tables are worked
    // on as a whole, and their statements take no school parameter.
    bool bySchool = true;
};

TrackTable trackTableOf(core::App& app, TrackTarget target)
{
    switch (target) {
    case TrackTarget::Uvd:
        return {app.db.AdminDb.get(), QStringLiteral("UVD"), QStringLiteral("Bildungsgang"), QStringLiteral("Klasse"),
                false};
    case TrackTarget::ExternDat:
        return {app.db.AdminDb.get(), QStringLiteral("EXTERN_DAT"), QStringLiteral("Bildungsgang"),
                QStringLiteral("Klasse"), false};
    case TrackTarget::Satz71:
        return {app.db.SurveyDb.get(), QStringLiteral("Satz71"), QStringLiteral("U71BG"), QStringLiteral("U71JG"), true};
    case TrackTarget::Satz81:
        return {app.db.SurveyDb.get(), QStringLiteral("Satz81"), QStringLiteral("K81SGL"), QStringLiteral("K81JG"), true};
    case TrackTarget::Satz51:
        return {app.db.SurveyDb.get(), QStringLiteral("Satz51"), QStringLiteral("V51SGL"), QStringLiteral("V51JG"), true};
    }
    return {};
}

// The schools for which CompletedGymnasiumTrack can give a value at all. For the others the rows
// need not even be read. A new rule there for another school form needs its form added here too.
bool touchesTracks(const core::SchoolContext& school)
{
    return school.SchoolForm == u"SG" || school.SchoolForm == u"GY"
           || core::IsSchoolWithStructuresOfFlag8(school.CurrentSchoolNumber);
}

// The sections, read only where the rule needs them (gymnasia).
platform::Result<GymnasiumSections> sectionsFor(core::App& app)
{
    // Other schools get sections with nothing set, so they do not need the school directory to be
    // open. That is enough because CompletedGymnasiumTrack looks at the sections only for the form
    // GY.
    if (app.school.SchoolForm != u"GY")
        return GymnasiumSections{};
    return ReadGymnasiumSections(app);
}

// Completes the tracks of a target's rows (other than the leaver rows); the
// first failure is returned.
Status completeTracks(core::App& app, TrackTarget target)
{
    if (!touchesTracks(app.school))
        return {};
    const auto read = sectionsFor(app);
    if (!read)
        return read.error();
    // Points into the result above, which lives until the function returns and so through the
    // whole walk that uses it.
    const GymnasiumSections* sections = &read.value();
    const TrackTable t = trackTableOf(app, target);
    if (!t.db)
        return notOpen();
    QString statement = u"SELECT * FROM " + t.table;
    QVariantList params;
    if (t.bySchool) {
        statement += u" WHERE zSNR = ?";
        params << app.school.CurrentSchoolNumber;
    }
    return eachRow(*t.db, statement, params, [&](Recordset& rs) -> Status {
        const QVariant track = rs.value(t.track);
        // The first two characters of the grade column are the grade: "07b" in a class column is
        // judged as "07". The result has two levels: no value means leave the row alone, while a
        // value that is itself Null means store Null.
        const auto completed = CompletedGymnasiumTrack(app.school, *sections, target,
                                                       toText(rs.value(t.grade)).left(2), track);
        if (!completed)
            return {};
        return store(rs, {{t.track, *completed}});
    });
}

// Turns the class prefix "EP" into "JU" in a class-key column.
QString prefixStatement(const QString& table, const QString& column, bool bySchool)
{
    // Mid from the third character keeps the rest of the key: "EP1a" becomes "JU1a". With bySchool
    // the statement has one question mark, for the school number, and without it none, so the
    // caller's parameter list has to match.
    return u"UPDATE " + table + u" SET " + column + u" = 'JU' & Mid(" + column + u", 3) WHERE Left(" + column
           + u", 2) = 'EP'" + (bySchool ? QStringLiteral(" AND zSNR = ?") : QString());
}

// The leaver rows of the school's own (not of default data) chosen by a
// condition: their ids.
platform::Result<QList<qint64>> ownLeaverRows(core::App& app, const QString& condition)
{
    QList<qint64> ids;
    // The condition goes into the statement as text and stands in parentheses, so that an OR
    // inside it cannot widen the selection beyond the school's own rows. The survey database must
    // already have been checked by the caller.
    const Status read = eachRow(*app.db.SurveyDb,
                                u"SELECT V51SatzID FROM Satz51 WHERE zSNR = ? AND V51VORGABE = 0 AND (" + condition + u')',
                                {app.school.CurrentSchoolNumber}, [&](Recordset& rs) -> Status {
                                    ids.append(platform::db::toLong(rs.value(0)));
                                    return {};
                                });
    if (!read)
        return read.error();
    return ids;
}

// Sets a column of leaver rows and the matching column of their details;
// the details first, so that rows whose details failed are chosen again by
// the next run.
Status setLeaverColumn(core::App& app, const QList<qint64>& ids, const QString& rowColumn, const QString& detailColumn,
                       const QVariant& value)
{
    // Without ids there is nothing to change, and the IN list below would be empty and the
    // statement invalid.
    if (ids.isEmpty())
        return {};
    Steps run(*app.db.SurveyDb);
    // Value, school, then the ids, in the order of the question marks: for the ids 7 and 9 the
    // statement ends in "IN (?, ?)" and the list is value, school, 7, 9.
    QVariantList detailParams{value, app.school.CurrentSchoolNumber};
    QVariantList rowParams{value, app.school.CurrentSchoolNumber};
    for (qint64 id : ids) {
        detailParams << id;
        rowParams << id;
    }
    if (Status s = run(u"UPDATE Satz54 SET " + detailColumn + u" = ? WHERE zSNR = ? AND V54Satz51ID IN ("
                           + marks(ids.size()) + u')',
                       detailParams);
        !s)
        return s;
    return run(u"UPDATE Satz51 SET " + rowColumn + u" = ? WHERE zSNR = ? AND V51SatzID IN (" + marks(ids.size()) + u')',
               rowParams);
}

// Empties a support-focus column of the chosen leaver rows and their details.
Status clearLeaverFocus(core::App& app, const QString& rowColumn, const QString& detailColumn,
                      std::initializer_list<const char16_t*> codes)
{
    QString condition;
    if (app.school.IsAdultEducationCollege) {
        // Adult-education colleges lose every focus that is not blank, whatever its code. A Null
        // column does not satisfy the comparison, so rows without a focus are not chosen.
        condition = u"Trim(" + rowColumn + u") <> ''";
    } else {
        QStringList quotedCodes;
        // The codes are quoted into the text rather than bound, so they must be constants of the
        // program without an apostrophe.
        for (const char16_t* c : codes)
            quotedCodes << u'\'' + QString::fromUtf16(c) + u'\'';
        condition = rowColumn + u" IN (" + quotedCodes.join(u", ") + u')';
    }
    const auto ids = ownLeaverRows(app, condition);
    if (!ids)
        return ids.error();
    return setLeaverColumn(app, ids.value(), rowColumn, detailColumn, QString());
}

// Gives the school's own leaver rows and their details in Satz54 the track CompletedGymnasiumTrack
// decides. The walk only collects ids, grouped by the new track; the writing follows afterwards
// with one statement per track and table.
Status recodeLeaverTracks(core::App& app)
{
    if (!touchesTracks(app.school))
        return {};
    const auto sections = sectionsFor(app);
    if (!sections)
        return sections.error();
    // The new track of each selected row, and the rows whose stored track
    // differs from it.
    QMap<QString, QList<qint64>> detailsByTrack;
    // Smaller than the map of the details: a row whose track already has the new value needs no
    // update, but its details are still brought into line with it.
    QMap<QString, QList<qint64>> rowsByTrack;
    const Status read = eachRow(*app.db.SurveyDb,
                              QStringLiteral("SELECT V51SatzID, V51JG, V51SGL FROM Satz51 WHERE zSNR = ? AND V51VORGABE = 0"),
                              {app.school.CurrentSchoolNumber}, [&](Recordset& rs) -> Status {
                                  const QVariant track = rs.value(2);
                                  const auto completed = CompletedGymnasiumTrack(
                                      app.school, sections.value(), TrackTarget::Satz51, toText(rs.value(1)).left(2), track);
                                  // No value means that no rule applies to the row, and then its
                                  // details are left alone too.
                                  if (!completed)
                                      return {};
                                  const qint64 id = platform::db::toLong(rs.value(0));
                                  const QString value = toText(*completed);
                                  detailsByTrack[value].append(id);
                                  // A Null track counts as different even if its text equals the
                                  // new value, so that the column holds a text afterwards.
                                  if (isNull(track) || toText(track) != value)
                                      rowsByTrack[value].append(id);
                                  return {};
                              });
    if (!read)
        return read;
    Steps run(*app.db.SurveyDb);
    // The details come before the rows. Once a row has its new track, such as GY9 in place of an
    // empty one, the rules no longer choose it, and details that failed after it would keep their
    // old track on the next run.
    for (auto it = detailsByTrack.cbegin(); it != detailsByTrack.cend(); ++it) {
        QVariantList params{it.key(), app.school.CurrentSchoolNumber};
        for (qint64 id : it.value())
            params << id;
        if (Status s = run(u"UPDATE Satz54 SET V54SGL = ? WHERE zSNR = ? AND V54Satz51ID IN (" + marks(it.value().size())
                               + u')',
                           params);
            !s)
            return s;
    }
    for (auto it = rowsByTrack.cbegin(); it != rowsByTrack.cend(); ++it) {
        QVariantList params{it.key(), app.school.CurrentSchoolNumber};
        for (qint64 id : it.value())
            params << id;
        if (Status s = run(u"UPDATE Satz51 SET V51SGL = ? WHERE zSNR = ? AND V51SatzID IN (" + marks(it.value().size())
                               + u')',
                           params);
            !s)
            return s;
    }
    return {};
}

// The origin rows of special schools take the school form the directory
// gives their origin school.
Status recodeOriginSchoolForms(core::App& app)
{
    Database& db = *app.db.SurveyDb;
    const QString rowsOfInterest = QStringLiteral(
        "SELECT * FROM Satz82 WHERE zSNR = ? AND K82SF IN ('GB', 'LB', 'SK', 'SO') AND Trim(K82SNR) <> ''");
    QSet<QString> origins;
    // A first pass collects the distinct origin numbers, so that the directory is asked once for
    // all of them instead of once per row.
    if (Status s = eachRow(db, rowsOfInterest, {app.school.CurrentSchoolNumber},
                           [&](Recordset& rs) -> Status {
                               origins.insert(toText(rs.value(QStringLiteral("K82SNR"))));
                               return {};
                           });
        !s)
        return s;
    if (origins.isEmpty())
        return {};
    // Checked only now, because a school without such origin rows has no need of the directory and
    // should not fail over it.
    if (!app.db.SchoolDirectoryDb)
        return notOpen();
    const QStringList numbers(origins.cbegin(), origins.cend());
    QVariantList params(numbers.cbegin(), numbers.cend());
    QHash<QString, QString> formOf;  // by the number as the directory compares it
    if (Status s = eachRow(*app.db.SchoolDirectoryDb,
                           u"SELECT Schulnr, SF FROM DBS WHERE Schulnr IN (" + marks(numbers.size()) + u')', params,
                           [&](Recordset& rs) -> Status {
                               // Case folding on both sides makes the lookup ignore case as the
                               // database does. If a number comes back more than once, the first
                               // row read decides.
                               const QString key = toText(rs.value(0)).toCaseFolded();
                               if (!formOf.contains(key))
                                   formOf.insert(key, toText(rs.value(1)));
                               return {};
                           });
        !s)
        return s;
    return eachRow(db, rowsOfInterest, {app.school.CurrentSchoolNumber}, [&](Recordset& rs) -> Status {
        // An origin school that the directory does not list gives an empty form, which fits none
        // of the cases below, so its row keeps its code.
        const QString form = formOf.value(toText(rs.value(QStringLiteral("K82SNR"))).toCaseFolded());
        const QString kind = toText(rs.value(QStringLiteral("K82SF")));
        QString recoded;
        // The old code and the directory's form decide together: SK with form 14 becomes SE, SO
        // with 08 becomes S, LB with 17 becomes FW. SK with 08 fits no case and stays. None of the
        // new codes is among those selected above, so a recoded row is not picked up again.
        if (sameCode(kind, QStringLiteral("SK")) && form == u"14")
            recoded = QStringLiteral("SE");
        else if (oneOf(kind, {u"SO", u"LB", u"GB"}) && form == u"08")
            recoded = QStringLiteral("S");
        else if (oneOf(kind, {u"SO", u"LB", u"GB"}) && (form == u"17" || form == u"19"))
            recoded = QStringLiteral("FW");
        if (recoded.isEmpty())
            return {};
        return store(rs, {{QStringLiteral("K82SF"), recoded}});
    });
}

// The sort number of each grade from the admissible grades: the first
// entry of a grade wins.
QHash<QString, int> gradeSortNumbers(core::App& app)
{
    const plausi::RuleRows& grades = plausi::State(app).rules.rows(QStringLiteral("ZulJahrgaenge_Kurzbez"));
    const int gradeField = grades.fieldIndex(QStringLiteral("Jahrgang"));
    const int sortField = grades.fieldIndex(QStringLiteral("Sortierung"));
    QHash<QString, int> numbers;
    // When a field is missing from the rule table the map stays empty, which SetSortKeysFromGrades
    // takes as nothing to do rather than as a failure.
    if (gradeField < 0 || sortField < 0)
        return numbers;
    for (int i = 0; i < grades.count(); ++i) {
        // Folded here and again at the lookup in SetSortKeysFromGrades; the two must stay alike or
        // grades written in another case are not found.
        const QString grade = grades.text(i, gradeField).toCaseFolded();
        if (!numbers.contains(grade))
            numbers.insert(grade, grades.integer(i, sortField));
    }
    return numbers;
}

}  // namespace

// --- gymnasium tracks ------------------------------------------------------

platform::Result<GymnasiumSections> ReadGymnasiumSections(core::App& app)
{
    if (!app.db.SchoolDirectoryDb)
        return notOpen().error();
    auto opened = app.db.SchoolDirectoryDb->openRecordset(
        QStringLiteral("SELECT SGL FROM WeitereSF WHERE SNR = ? AND SGL IN ('GY9', 'G8A', 'GY8')"),
        {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    GymnasiumSections sections;
    for (Recordset& rs = *opened.value(); !rs.eof();) {
        const QString sgl = toText(rs.value(0));
        // The flags only accumulate: a school with one row for GY9 and one for GY8 ends with both
        // set, whatever the order of the rows. A school without rows gets sections with none set,
        // which is not an error.
        sections.gy9 = sections.gy9 || sameCode(sgl, kGY9);
        sections.g8a = sections.g8a || sameCode(sgl, QStringLiteral("G8A"));
        sections.gy8 = sections.gy8 || sameCode(sgl, kGY8);
        if (Status s = rs.moveNext(); !s.ok())
            return s.error();
    }
    return sections;
}

// Decides one row's track from its arguments alone. No value means the row stays as it is; any
// value, even Null or the unchanged track, means the row is to be handled. The rules are tried in
// order: form SG first, then the leaver rows, then the other tables.
std::optional<QVariant> CompletedGymnasiumTrack(const core::SchoolContext& school, const GymnasiumSections& sections,
                                                TrackTarget target, const QString& grade, const QVariant& track)
{
    const bool empty = isEmptyTrack(track);
    const bool leavers = target == TrackTarget::Satz51;
    if (school.SchoolForm == u"SG") {
        // Already empty, so there is nothing to remove and a repeated run writes nothing.
        if (empty)
            return std::nullopt;
        // The removed track is stored differently per table: Null in Satz81, an empty text in the
        // leaver rows, three blanks elsewhere. isEmptyTrack accepts all of them.
        if (target == TrackTarget::Satz81)
            return QVariant();
        return leavers ? QString() : QStringLiteral("   ");
    }
    const bool gymnasium = school.SchoolForm == u"GY";
    const bool ownStructures = core::IsSchoolWithStructuresOfFlag8(school.CurrentSchoolNumber);
    // Only the bare code GY counts, in either case; GY8 and GY9 are already specific and are kept.
    const bool storedGY = !isNull(track) && sameCode(toText(track), QStringLiteral("GY"));

    if (leavers) {
        if (gymnasium) {
            if (!empty)
                return std::nullopt;
            // Starts from the stored empty track, so a value is returned even when no section rule
            // fits. The leaver row then keeps an empty track, and recodeLeaverTracks still sets
            // its details to match.
            QVariant value = track;
            if (sections.fullScheme()) {
                if (oneOf(grade, {u"06", u"07", u"08", u"09"}))
                    value = kGY9;
                else if (oneOf(grade, {u"EF", u"Q1", u"Q2"}))
                    value = kGY8;
            }
            if (sections.gy8)
                value = kGY8;
            return value;
        }
        // For a stored GY, grade 07 gives GY9. Grade 10 gives GY back unchanged, which leaves the
        // row as it is but makes its details follow it. This differs from returning no value,
        // which would skip the details.
        if (ownStructures && storedGY)
            return oneOf(grade, {u"06", u"07", u"08", u"09"}) ? QVariant(kGY9) : track;
        return std::nullopt;
    }

    // Wider than the range for the leaver rows, which begins at 06 and ends at 09.
    const bool lowerGrades = oneOf(grade, {u"05", u"06", u"07", u"08", u"09", u"10"});
    // Stands before the test for an empty track because it replaces an existing one: GY in grade
    // 07 becomes GY9. GY in grade EF falls through to the next test and, not being empty, is kept.
    if (ownStructures && storedGY && lowerGrades)
        return kGY9;
    if (!gymnasium || !empty)
        return std::nullopt;
    if (sections.fullScheme()) {
        // With the full scheme an empty track in grades 05 to 10 becomes GY9 and in Q1 or Q2 GY8.
        // EF becomes GY9 only with IsBuenGy set; otherwise it is left empty, since the sections do
        // not settle it.
        if (lowerGrades || (school.IsBuenGy && sameCode(grade, QStringLiteral("EF"))))
            return kGY9;
        if (oneOf(grade, {u"Q1", u"Q2"}))
            return kGY8;
        return std::nullopt;
    }
    // Without the full scheme the GY8 section alone decides, for whatever grade the row has.
    if (sections.gy8)
        return kGY8;
    return std::nullopt;
}

// --- the migrations --------------------------------------------------------

Status RecodeTeacherCodes(core::App& app)
{
    if (!app.db.SurveyDb)
        return notOpen();
    Steps run(*app.db.SurveyDb);
    // The birth year is taken over only where the four-digit column holds
    // a year; an empty one would erase the two-digit year.
    const QString statements[] = {
        QStringLiteral("Update Satz64 Set L64LB = 'IL' Where Trim(L64LB) = 'IS'"),
        QStringLiteral("Update Satz65 Set L65EG = '590' Where Trim(L65EG) = '980'"),
        QStringLiteral("Update Satz65 Set L65EG = '930' Where Trim(L65EG) = '920'"),
        QStringLiteral("Update Satz61 Set L61JJ = L61JJJJ Where len(Trim(L61JJ)) = 2 And L61JJJJ Between 1000 And 9999"),
    };
    // None of these statements filters by school, so they cover all rows of their tables. None
    // produces a value that another one selects, so their order is free and a repeated run finds
    // only what is still old.
    for (const QString& statement : statements)
        if (Status s = run(statement); !s)
            return s;
    return {};
}

Status RecodeClassCodes(core::App& app)
{
    if (!app.db.SurveyDb)
        return notOpen();
    Database& db = *app.db.SurveyDb;
    Steps run(db);
    const QVariantList school{app.school.CurrentSchoolNumber};
    const core::SchoolContext& s = app.school;

    // The class prefix EP became JU, unless the school already keys a
    //    class by JU.
    const auto juClasses = run.count(QStringLiteral("SELECT Count(*) FROM Satz81 WHERE zSNR = ? AND Left(K81KLAK, 2) = 'JU'"),
                                     school);
    if (!juClasses)
        return juClasses.error();
    // With both EP1 and JU1 in use, renaming would give two classes the key JU1. One existing JU
    // class therefore keeps all EP keys of the school as they are, in Satz81 and in the tables
    // below.
    if (juClasses.value() == 0) {
        if (Status st = run(prefixStatement(QStringLiteral("Satz81"), QStringLiteral("K81KLAK"), true), school); !st)
            return st;
        // The grade column holds the code alone, not a key with a suffix, so it is compared and
        // replaced as a whole.
        if (Status st = run(QStringLiteral("UPDATE Satz81 SET K81JG = 'JU' WHERE K81JG = 'EP' AND zSNR = ?"), school); !st)
            return st;
        // These tables carry the class key in a column of their own. They have to be renamed
        // together with Satz81, or their keys would no longer agree with the classes they name.
        const std::pair<const char*, const char*> details[] = {{"Satz82", "K82KLAKX"}, {"Satz83", "K83KLAKX"},
                                                               {"Satz87", "K87KLAKX"}, {"Satz94", "X94KLAKX"},
                                                               {"Satz95", "X95KLAKX"}, {"Satz98", "X98KLAKX"}};
        for (const auto& [table, column] : details)
            if (Status st = run(prefixStatement(QLatin1String(table), QLatin1String(column), true), school); !st)
                return st;
    }
    // Class kinds and tracks.
    if (Status st = run(QStringLiteral("UPDATE Satz81 SET K81KART = 'RK' WHERE K81KART = 'BP' AND zSNR = ?"), school); !st)
        return st;
    // For gymnasia this reads the sections, so the school directory has to be open; schools
    // outside touchesTracks pass through without a query.
    if (Status st = completeTracks(app, TrackTarget::Satz81); !st)
        return st;
    if (Status st = run(QStringLiteral("UPDATE Satz81 SET K81KART = 'RK' WHERE K81KART IN ('JB', 'JU', 'IL') AND zSNR = ?"),
                        school);
        !st)
        return st;
    if (Status st = run(QStringLiteral("UPDATE Satz81 SET K81KART = 'SG' WHERE K81KART IN ('AK', 'VK') AND zSNR = ?"), school);
        !st)
        return st;
    // Withdrawn support foci; adult-education colleges keep none.
    QString focus1 = QStringLiteral("K81FSP IN ('PE', 'PF', 'PS')");
    QString focus2 = QStringLiteral("K81FSP2 IN ('EZ', 'GH', 'SG', 'KB', 'BL', 'SH', 'SB', 'PF', 'PL')");
    // The college rule is tested first and replaces both lists, so a college of the form BK also
    // loses every focus. For other schools of that form the first list gains EZ, LB and SB, and
    // the second gains LB.
    if (s.IsAdultEducationCollege) {
        focus1 = QStringLiteral("Trim(K81FSP) <> ''");
        focus2 = QStringLiteral("Trim(K81FSP2) <> ''");
    } else if (s.SchoolForm == u"BK") {
        focus1 = QStringLiteral("K81FSP IN ('PE', 'PF', 'PS', 'EZ', 'LB', 'SB')");
        focus2 = QStringLiteral("K81FSP2 IN ('EZ', 'GH', 'SG', 'KB', 'BL', 'SH', 'SB', 'PF', 'PL', 'LB')");
    }
    if (Status st = run(u"UPDATE Satz81 SET K81FSP = Null WHERE " + focus1 + u" AND zSNR = ?", school); !st)
        return st;
    if (Status st = run(u"UPDATE Satz81 SET K81FSP2 = Null WHERE " + focus2 + u" AND zSNR = ?", school); !st)
        return st;
    // No boarding flag at adult-education colleges.
    if (s.IsAdultEducationCollege) {
        // Flags that are Null or already 0 are left out, so Null is not turned into 0.
        if (Status st = run(QStringLiteral("UPDATE Satz81 SET K81SBH = 0 WHERE Not IsNull(K81SBH) AND K81SBH <> 0 AND zSNR = ?"),
                            school);
            !st)
            return st;
    }
    // Origin school forms, sort keys.
    if (Status st = recodeOriginSchoolForms(app); !st)
        return st;
    // The sort keys come after the change from EP to JU, because they are looked up by the first
    // two characters of the grade or class key. Set earlier, they would hold the number of the old
    // code.
    if (!s.IsVocationalCollege) {
        if (Status st = SetSortKeysFromGrades(app, QStringLiteral("Satz81"), QStringLiteral("K81JG"), QStringLiteral("K81SORT"));
            !st)
            return st;
    }
    return SetMigrationSortKeys(app);
}

Status RecodeCourseOfEducation(core::App& app, const QString& source)
{
    // Set by each branch that goes on. The names are compared exactly, with regard to case, and an
    // unknown source is no failure: it ends in success with nothing changed.
    TrackTarget target;
    if (source == u"UVD.txt")
        target = TrackTarget::Uvd;
    else if (source == u"Extern_Dat")
        target = TrackTarget::ExternDat;
    else if (source == u"Abteilungsdaten")
        target = TrackTarget::Satz71;
    else
        return {};
    const TrackTable t = trackTableOf(app, target);
    if (!t.db)
        return notOpen();
    Steps run(*t.db);
    // Satz71 has its own column names, a separate grade column and rows of several schools. The
    // two admin tables share the names Fach and Klasse and have no school filter.
    const bool lines = target == TrackTarget::Satz71;
    const QString subject = lines ? QStringLiteral("U71FACH") : QStringLiteral("Fach");
    const QString classColumn = lines ? QStringLiteral("U71XYKL") : QStringLiteral("Klasse");
    // The filter and the parameter list below belong together: one question mark and one value for
    // Satz71, neither for the admin tables.
    const QString filter = lines ? QStringLiteral(" AND zSNR = ?") : QString();
    QVariantList school;
    if (lines)
        school << app.school.CurrentSchoolNumber;

    if (Status st = completeTracks(app, target); !st)
        return st;
    // Merged and renamed subjects.
    const std::pair<const char*, const char*> subjects[] = {
        {"E", "'E0', 'E5', 'E6', 'E7', 'E8', 'E9'"},
        {"P", "'P0', 'P5', 'P6', 'P7', 'P8', 'P9'"},
        {"U", "'U0', 'U5', 'U6', 'U7', 'U8', 'U9'"},
        {"IL", "'IS', 'IR'"},
        {"MU", "'CO'"},
    };
    // One pass counts what the renames below would touch: old subject codes,
    // JU classes and EP classes. In a school's normal state there is no old
    // code and no EP class, and the passes of the renames are spared.
    QStringList everyOld;
    // Joins the old codes of all five groups into one IN list, so that a single pass can tell
    // whether any of them still occurs.
    for (const auto& [code, old] : subjects)
        everyOld << QLatin1String(old);
    const QString oldRow = u"Trim(" + subject + u") IN (" + everyOld.join(u", ") + u')';
    const QString juRow = lines ? QStringLiteral("U71JG = 'JU'") : QStringLiteral("Left(Klasse, 2) = 'JU'");
    // In Satz71 a row counts when either its class or its grade is still EP, because the two
    // columns are renamed by separate statements further down.
    const QString epRow = u"Left(" + classColumn + u", 2) = 'EP'" + (lines ? QStringLiteral(" OR U71JG = 'EP'") : QString());
    auto counted = t.db->openRecordset(u"SELECT Sum(IIf(" + oldRow + u", 1, 0)), Sum(IIf(" + juRow + u", 1, 0)), Sum(IIf("
                                           + epRow + u", 1, 0)) FROM " + t.table
                                           + (lines ? QStringLiteral(" WHERE zSNR = ?") : QString()),
                                       school);
    if (!counted.ok())
        return counted.error();
    const auto sumOf = [&](int column) { return platform::db::toLong(counted.value()->value(column)); };
    const qint64 oldSubjects = sumOf(0);
    const qint64 juClasses = sumOf(1);
    const qint64 epClasses = sumOf(2);
    // Releases the counting recordset before the updates on the same table. The three sums have to
    // be read by now, since sumOf works on that recordset.
    counted.value().reset();
    if (oldSubjects > 0)
        for (const auto& [code, old] : subjects)
            if (Status st = run(u"UPDATE " + t.table + u" SET " + subject + u" = '" + QLatin1String(code)
                                    + u"' WHERE Trim(" + subject + u") IN (" + QLatin1String(old) + u')' + filter,
                                school);
                !st)
                return st;
    // The class prefix EP became JU, unless the source already has a JU class.
    if (app.school.IsVocationalCollege || juClasses > 0 || epClasses == 0)
        return {};
    // Reached only when there is an EP class, no JU class to collide with, and the school is no
    // vocational college.
    if (Status st = run(prefixStatement(t.table, classColumn, lines), school); !st)
        return st;
    // Only Satz71 keeps the grade apart from the class. In the admin tables it is the start of
    // Klasse, which the statement above has already changed.
    if (lines)
        return run(QStringLiteral("UPDATE Satz71 SET U71JG = 'JU' WHERE U71JG = 'EP' AND zSNR = ?"), school);
    return {};
}

Status RecodeLeaverCodes(core::App& app)
{
    // The helpers below dereference the survey database without testing it and rely on this check.
    if (!app.db.SurveyDb)
        return notOpen();
    if (Status s = recodeLeaverTracks(app); !s)
        return s;
    if (Status s = clearLeaverFocus(app, QStringLiteral("V51FSP"), QStringLiteral("V54FSP"), {u"PE", u"PF", u"PS"}); !s)
        return s;
    return clearLeaverFocus(app, QStringLiteral("V51FSP2"), QStringLiteral("V54FSP2"),
                            {u"EZ", u"GH", u"SG", u"KB", u"BL", u"SH", u"SB", u"PE", u"PF", u"PL", u"PS"});
}

Status RecomputeLeaverTotals(core::App& app)
{
    if (!app.db.SurveyDb)
        return notOpen();
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    // The sums of every row's details, all and with a nationality, by two
    // grouped queries.
    struct Sums {
        // They start at zero, so a leaver row without details gets totals of 0 instead of keeping
        // old ones.
        double pupils = 0, girls = 0, foreign = 0, foreignGirls = 0;
    };
    QHash<qint64, Sums> sums;
    // A sum that yields no number, such as a Null from a group without values, counts as 0.
    const auto number = [](const QVariant& v) { return platform::db::toNumber(v).value_or(0); };
    if (Status s = eachRow(db,
                           QStringLiteral("SELECT V54Satz51ID, Sum(V5462), Sum(V5462W) FROM Satz54 WHERE zSNR = ? "
                                          "GROUP BY V54Satz51ID"),
                           school,
                           [&](Recordset& rs) -> Status {
                               // Creates the entry on first sight of the id. The second query
                               // fills the other two fields of the same entry, so neither pass may
                               // assign the whole struct.
                               Sums& s = sums[platform::db::toLong(rs.value(0))];
                               s.pupils = number(rs.value(1));
                               s.girls = number(rs.value(2));
                               return {};
                           });
        !s)
        return s;
    if (Status s = eachRow(db,
                           QStringLiteral("SELECT V54Satz51ID, Sum(V5462), Sum(V5462W) FROM Satz54 WHERE zSNR = ? "
                                          "And (Trim(V54NAT) <> '' and not IsNull(V54NAT)) GROUP BY V54Satz51ID"),
                           school,
                           [&](Recordset& rs) -> Status {
                               Sums& s = sums[platform::db::toLong(rs.value(0))];
                               s.foreign = number(rs.value(1));
                               s.foreignGirls = number(rs.value(2));
                               return {};
                           });
        !s)
        return s;
    // Unlike the recoding of tracks and foci, this covers default data too. Example: a row with
    // one detail of 3 pupils, 1 of them a girl, without nationality, and one of 2 girls with one
    // gets V5191 = 5, V5191W = 3, V5192 = 2 and V5192W = 2.
    return eachRow(db, QStringLiteral("SELECT * FROM Satz51 WHERE zSNR = ?"), school, [&](Recordset& rs) -> Status {
        const Sums s = sums.value(platform::db::toLong(rs.value(QStringLiteral("V51SatzID"))));
        const std::pair<const char*, double> values[] = {
            {"V5191", s.pupils}, {"V5191W", s.girls}, {"V5192", s.foreign}, {"V5192W", s.foreignGirls}};
        QList<std::pair<QString, QVariant>> changes;
        for (const auto& [column, value] : values) {
            const QVariant stored = rs.value(QLatin1String(column));
            // A Null is replaced even when the sum is 0; otherwise only a differing number is
            // stored, so rows that are already right are not written.
            if (isNull(stored) || platform::db::toNumber(stored).value_or(0) != value)
                changes.append({QLatin1String(column), value});
        }
        if (changes.isEmpty())
            return {};
        return store(rs, changes);
    });
}

void ClearOldSupportFocusCodes(core::App& app)
{
    // Other school forms, and a database that is not open, end this silently. Nothing is returned,
    // so the caller cannot tell a failed statement from a successful one; the failure goes to
    // ShowFailureOf.
    if (!app.db.SurveyDb || app.school.SchoolForm != u"BK")
        return;
    core::ShowFailureOf(
        app, QStringLiteral("Fehler beim Löschen der nicht mehr gültigen Förderschwerpunkte"),
        app.db.SurveyDb->execute(
            QStringLiteral("Update SATZ42 Set S42FSP = Null Where (S42FSP = 'EZ' Or S42FSP = 'LB' Or S42FSP = 'SB') "
                           "And zSNR = ?"),
            {app.school.CurrentSchoolNumber}));
}

// --- sort keys from the grade list ------------------------------------------

Status SetSortKeysFromGrades(core::App& app, const QString& table, const QString& keyColumn, const QString& sortColumn)
{
    // The table and column names become part of the statement text, as names cannot be bound, so
    // callers must pass fixed names and not input.
    if (!app.db.SurveyDb)
        return notOpen();
    const QHash<QString, int> numbers = gradeSortNumbers(app);
    if (numbers.isEmpty())
        return {};
    return eachRow(*app.db.SurveyDb, u"SELECT * FROM " + table + u" WHERE zSNR = ?", {app.school.CurrentSchoolNumber},
                   [&](Recordset& rs) -> Status {
                       // Only the first two characters count, so the same lookup serves a plain
                       // grade and a class key: "07" and "07b" both find the number of 07.
                       const auto found = numbers.constFind(toText(rs.value(keyColumn)).left(2).toCaseFolded());
                       // A grade that is not in the list leaves the row's sort key as it was,
                       // rather than setting it to 0.
                       if (found == numbers.cend())
                           return {};
                       const QVariant stored = rs.value(sortColumn);
                       if (!isNull(stored) && platform::db::toLong(stored) == *found)
                           return {};
                       return store(rs, {{sortColumn, *found}});
                   });
}

Status SetMigrationSortKeys(core::App& app)
{
    // These schools get no sort keys from grades in Satz98, which is a regular outcome and
    // returned as success.
    if (app.school.IsAdultEducationCollege || app.school.IsWaldorfSchool)
        return {};
    if (!app.db.SurveyDb)
        return notOpen();
    // Puts all rows of Satz98 into one transaction. The commit is reached only after every row was
    // stored, and its own failure is returned like any other.
    platform::db::Transaction tx(*app.db.SurveyDb);
    if (!tx.started().ok())
        return tx.started();
    if (Status s = SetSortKeysFromGrades(app, QStringLiteral("Satz98"), QStringLiteral("X98KLAKX"),
                                         QStringLiteral("X98SORT"));
        !s.ok())
        return s;
    return tx.commit();
}

}  // namespace maintenance
