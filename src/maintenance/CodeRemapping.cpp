/*
 * Rewrites outdated municipality keys and class codes in the survey database from code tables,
 * fills the group and participant counts of Satz90 from the class rows in Satz81, and tells
 * whether a school's Satz90 row already holds entries. Each of the three writing entry points runs
 * one internal pass through inTransaction, so a failing statement ends the pass before the commit.
 * The municipality pass reads its code tables through a cache kept per thread, the class mapping
 * takes its rows from the plausi state. The counts select by codes the mapping rewrites, so they
 * reflect the new codes only when the mapping has run before.
 */
#include "maintenance/CodeRemapping.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteWatch.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/ClassRuleTables.h"

#include <QHash>
#include <QVector>

#include <functional>

namespace maintenance {

using namespace core::housekeeping;
using core::App;
using platform::Status;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Transaction;

namespace {

// The columns of the rows of a code table as texts (Null as ""), read
// before anything is written. Only the columns asked for are read, each by
// its place.
platform::Result<QVector<QStringList>> readCodeRows(Database& db, const QString& table, const QStringList& columns)
{
    // Table and column names become part of the statement text, and the order of columns fixes the
    // places in each row: the first name asked for is row.at(0) for the caller.
    auto opened = db.openRecordset(u"SELECT " + columns.join(u", ") + u" FROM " + table + u';');
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();
    QVector<QStringList> rows;
    while (!rs.eof()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) {
            auto v = rs.field(i);
            if (!v.ok())
                return v.error();
            row.append(text(v.value()));
        }
        rows.append(row);
        if (Status s = next(rs); !s.ok())
            return s.error();
    }
    return rows;
}

// The rows of a code table as readCodeRows gives them. The code tables
// change only when their file is written: the rows read are kept with the
// file's write stamp and given again while the stamp is the same (no write
// through the handle, no commit of another connection, the same open
// handle), so that a reading of many schools reads them once. now is the
// file's stamp, taken once for the tables a step reads one after the other:
// asking the file for it costs more than looking up the rows kept.
platform::Result<QVector<QStringList>> codeRows(Database& db, const platform::db::WriteStamp& now, const QString& table,
                                                const QStringList& columns)
{
    // Rows together with the stamp they were read under; they are given out again only while that
    // stamp equals the caller's.
    struct Kept {
        platform::db::WriteStamp stamp;
        QVector<QStringList> rows;
    };
    // One cache per thread, so no lock is needed. An entry is replaced when its table is read
    // under another stamp, so old states do not pile up.
    thread_local QHash<QString, Kept> kept;
    // The columns belong to the key because the same table read with other columns, or in another
    // order, gives different rows.
    const QString key = table + u'|' + columns.join(u'|');
    if (now.valid())
        if (const auto found = kept.constFind(key); found != kept.constEnd() && found->stamp == now)
            return found->rows;
    // A failed read or an invalid stamp also drops the entry kept before, so later calls read the
    // table again.
    auto rows = readCodeRows(db, table, columns);
    if (rows.ok() && now.valid())
        kept.insert(key, Kept{now, rows.value()});
    else
        kept.remove(key);
    return rows;
}

// The values from the code tables are bound: the statements are then the
// same for every school and every row, read and prepared once.
Status updateMunicipalities(App& app)
{
    Database& survey = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    // The statements of a table the school has no rows in find nothing to
    // change: one question says which of the two tables has the school's
    // rows, and only theirs are run.
    auto held = survey.firstColumn(QStringLiteral("SELECT IIf(Count(*) > 0, 96, 0) FROM Satz96 WHERE zSNR = ? UNION ALL "
                                                  "SELECT IIf(Count(*) > 0, 94, 0) FROM Satz94 WHERE zSNR = ?"),
                                   {school, school});
    if (!held.ok())
        return held.error();
    // Count without grouping gives one row per table even when nothing matches, so the answer has
    // two values. A school with rows only in Satz94 gets 0 and 94: training stays false, residence
    // becomes true.
    bool training = false;
    bool residence = false;
    for (const QVariant& table : std::as_const(held.value())) {
        training = training || table.toLongLong() == 96;
        residence = residence || table.toLongLong() == 94;
    }
    // The key tables are only read here: one stamp serves both code tables.
    const platform::db::WriteStamp keyTablesStamp = platform::db::WriteHistory::stamp(*app.db.KeyTablesDb);
    // Read even when the school has rows in neither table, so an unreadable code table is still
    // returned as a failure.
    auto outdated = codeRows(*app.db.KeyTablesDb, keyTablesStamp, QStringLiteral("Gemeinden_alt"),
                                 {QStringLiteral("Gemeinde_alt"), QStringLiteral("Gemeinde_neu")});
    if (!outdated.ok())
        return outdated.error();
    // The pairs are applied in table order, each seeing what the ones before it wrote: a key just
    // replaced is replaced again if a later pair lists it as outdated.
    for (const QStringList& row : std::as_const(outdated.value())) {
        // The code table holds the keys without the leading "05" that the survey rows carry: an
        // entry "123456" is searched for as "05123456".
        const QString oldKey = u"05" + row.at(0);
        const QString newKey = u"05" + row.at(1);
        if (training)
            if (Status s = run(survey, QStringLiteral("UPDATE satz96 SET X96GMKZ = ? WHERE zSNR = ? And X96GMKZ = ?"),
                               {newKey, school, oldKey});
                !s.ok())
                return s;
        // DLookup is handed no database of its own; the path is set in each round before it and
        // keeps this value after the function returns.
        app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
        if (!training && !residence)
            continue;
        QString place = text(DLookup(app, QStringLiteral("ORT"), QStringLiteral("zlt_plz_ort"),
                                     QStringLiteral("REGSCHL = ?"), {boundText(newKey)}));
        if (place.isNull())
            place = QStringLiteral("");  // an empty name, never Null
        // Runs after the key update and selects by the new key, so it reaches the rows just
        // changed as well as those that already had that key.
        if (training)
            if (Status s = run(survey, QStringLiteral("UPDATE satz96 SET X96AO = ? WHERE zSNR = ? And X96GMKZ = ?"),
                               {place, school, newKey});
                !s.ok())
                return s;
        if (residence) {
            if (Status s = run(survey, QStringLiteral("UPDATE satz94 SET X94GMKZ = ? WHERE zSNR = ? And X94GMKZ = ?"),
                               {newKey, school, oldKey});
                !s.ok())
                return s;
            if (Status s = run(survey, QStringLiteral("UPDATE satz94 SET X94WO = ? WHERE zSNR = ? And X94GMKZ = ?"),
                               {place, school, newKey});
                !s.ok())
                return s;
        }
    }
    auto states = codeRows(*app.db.KeyTablesDb, keyTablesStamp, QStringLiteral("bundesländer"),
                               {QStringLiteral("RegSchl"), QStringLiteral("Ort")});
    if (!states.ok())
        return states.error();
    if (!training && !residence)
        return {};
    // Here the match runs the other way: the place name selects the row and the key is written, as
    // stored and without "05" in front. It follows the first loop, so the names written there are
    // the ones compared.
    for (const QStringList& row : std::as_const(states.value())) {
        const QString& key = row.at(0);
        const QString name = row.at(1).trimmed();
        if (training)
            if (Status s = run(survey, QStringLiteral("UPDATE satz96 SET X96GMKZ = ? WHERE zSNR = ? And Trim(X96AO) = ?"),
                               {key, school, name});
                !s.ok())
                return s;
        if (residence)
            if (Status s = run(survey, QStringLiteral("UPDATE satz94 SET X94GMKZ = ? WHERE zSNR = ? And Trim(X94WO) = ?"),
                               {key, school, name});
                !s.ok())
                return s;
    }
    return {};
}

// Replaces the triple of K81SGL, K81FK and K81JGT wherever all three old values match. The
// selection has no school number, so it covers the rows of every school in the file. Mapping rows
// are applied in order, and a later one can match what an earlier one wrote.
Status applyMapping(App& app)
{
    // The mapping in memory, shared with the class checks; read when not loaded.
    const QString table = QStringLiteral("APOBK_neu");
    // A reference into the shared state: what the loader adds is visible through it, and the rows
    // are fetched only after loading. A table with no rows counts as not loaded and is read again
    // at the next call.
    plausi::RuleTables& rules = plausi::State(app).rules;
    if (rules.count(table) == 0)
        if (Status loaded = plausi::LoadRuleTableAPOBK_neu(app); !loaded.ok())
            return loaded;
    const plausi::RuleRows& mapping = rules.rows(table);
    Database& survey = *app.db.SurveyDb;
    for (int row = 0; row < mapping.count(); ++row) {
        const auto m = [&](const char* column) { return mapping.text(row, QLatin1String(column)); };
        auto opened = survey.openRecordset(QStringLiteral("Select * from Satz81 where K81SGL = ? And K81FK = ? And K81JGT = ?"),
                                           {boundText(m("Gliederung_alt")), boundText(m("Fachklasse_alt")), boundText(m("Jahrgang_alt"))});
        if (!opened.ok())
            return opened.error();
        Recordset& rs = *opened.value();
        while (!rs.eof()) {
            if (Status s = rs.edit(); !s.ok())
                return s;
            for (const auto& [column, value] : {std::pair{"K81SGL", m("Gliederung_neu")},
                                                std::pair{"K81FK", m("Fachklasse_neu")},
                                                std::pair{"K81JGT", m("Jahrgang_neu")}})
                if (Status s = rs.setValue(QLatin1String(column), value); !s.ok())
                    return s;
            if (Status s = rs.update(); !s.ok())
                return s;
            if (Status s = next(rs); !s.ok())
                return s;
        }
    }
    return {};
}

// One pair of counts in Satz90 and the Satz81 rows it comes from. All four texts are placed in the
// statements as they stand, so criteria has to begin with " And " to follow the school condition.
struct SupportMeasure {
    const char* criteria;
    const char* distinctColumns;
    const char* groupsColumn;
    const char* participantsColumn;
};

// Groups are the distinct combinations of K81KLAK with the measure's columns, participants the sum
// of K81S over the same rows. Three rows with K81KLAK "a", "a", "b" and K81S 10, 5, 12 give 2
// groups and 27 participants. The results are written by UPDATE alone, so a school without a
// Satz90 row gets none.
Status deriveGroups(App& app)
{
    static const SupportMeasure vocational[] = {
        {" And K81SGL = 'A12' And K81FK = '10900'", "K81SGL, K81FK", "X90IFKGR", "X90IFKTI"},
        {" And K81SGL = 'A12' And K81FK = '11000'", "K81SGL, K81FK", "X90FFMGR", "X90FFMTI"},
        {" And K81SGL = 'A13' And K81FK = '50000'", "K81SGL, K81FK", "X90FFFGR", "X90FFFTI"},
    };
    static const SupportMeasure general[] = {
        {" And K81KART = 'SG'", "K81KART", "X90DFKGR", "X90DFKTI"},
    };
    Database& survey = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    const auto measures = app.school.IsVocationalCollege ? QList<SupportMeasure>(std::begin(vocational), std::end(vocational))
                                                         : QList<SupportMeasure>(std::begin(general), std::end(general));
    for (const SupportMeasure& m : measures) {
        const QString criteria = u"zSNR = ?" + QLatin1String(m.criteria);
        auto groups = survey.countRows(u"SELECT distinct K81KLAK, " + QLatin1String(m.distinctColumns)
                                           + u" from Satz81 where " + criteria,
                                       {school});
        if (!groups.ok())
            return groups.error();
        // Sum gives Null when no row matches; toLong converts the result before it is bound below.
        auto participants = survey.scalar(u"SELECT Sum(K81S) FROM Satz81 WHERE " + criteria, {school});
        if (!participants.ok())
            return participants.error();
        if (Status s = run(survey, u"UPDATE satz90 SET " + QLatin1String(m.groupsColumn) + u" = ? WHERE zSNR = ?",
                           {groups.value(), school});
            !s.ok())
            return s;
        if (Status s = run(survey, u"UPDATE satz90 SET " + QLatin1String(m.participantsColumn) + u" = ? WHERE zSNR = ?",
                           {platform::db::toLong(participants.value()), school});
            !s.ok())
            return s;
    }
    return {};
}

// Runs pass between the start and the commit of one transaction on db. A failing pass returns its
// own status and leaves tx uncommitted when it goes out of scope; a failing commit is returned
// like any other failure.
Status inTransaction(Database& db, const std::function<Status()>& pass)
{
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    if (Status s = pass(); !s.ok())
        return s;
    return tx.commit();
}

}  // namespace

Status UpdateMunicipalityKeys(App& app)
{
    return inTransaction(*app.db.SurveyDb, [&] { return updateMunicipalities(app); });
}

Status ApplyVocationalClassMapping(App& app)
{
    return inTransaction(*app.db.SurveyDb, [&] { return applyMapping(app); });
}

Status DeriveGermanSupportGroups(App& app)
{
    return inTransaction(*app.db.SurveyDb, [&] { return deriveGroups(app); });
}

// True when X90BF is set or one of the count columns for the school's form holds a number other
// than 0. Only the first row found is looked at, and a school without a row has no data.
bool HasGermanSupportGroupData(App& app)
{
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("Select * From Satz90 Where zSNR = ?"),
                                                 {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return false;
    Recordset& rs = *opened.value();
    if (rs.eof())
        return false;
    auto entered = rs.field(QStringLiteral("X90BF"));
    if (!entered.ok())
        return false;
    if (platform::db::toBool(entered.value()))
        return true;
    QStringList columns;
    if (app.school.IsVocationalCollege) {
        // Six measures with three counts each give 18 names, from X90ADSGR to X90ETNZ. The columns
        // deriveGroups fills for vocational colleges are not among them, so derived counts alone
        // do not make the answer true.
        for (const char* measure : {"ADS", "AAV", "B", "C", "D", "E"})
            for (const char* count : {"GR", "TI", "TNZ"})
                columns << u"X90" + QLatin1String(measure) + QLatin1String(count);
    } else if (app.school.IsWaldorfSchool) {
        columns = {QStringLiteral("X90DFKGR"), QStringLiteral("X90DFKTI"), QStringLiteral("X90DFKTNZ"),
                   QStringLiteral("X90DFGGR"), QStringLiteral("X90DFGTI"), QStringLiteral("X90DFGTNZ")};
    } else if (app.school.IsAdultEducationCollege) {
        // For these colleges X90BF alone decides, and it was not set.
        return false;
    } else {
        // X90DFKGR and X90DFKTI are left out because deriveGroups writes them for these schools; a
        // value there does not show that anything was entered.
        columns = {QStringLiteral("X90DFKTNZ"), QStringLiteral("X90DFGGR"), QStringLiteral("X90DFGTI"),
                   QStringLiteral("X90DFGTNZ")};
    }
    for (const QString& column : std::as_const(columns)) {
        auto v = rs.field(column);
        // A count that cannot be read is taken as data present, whereas a failure to open the row
        // or to read X90BF above gives false.
        if (!v.ok())
            return true;
        if (!platform::db::isNull(v.value()) && number(v.value()) != 0)
            return true;
    }
    return false;
}

}  // namespace maintenance
