/*
 * Keeps the religion rows in Satz42 in line with the classes in Satz81 and counts pupils from the
 * class rows. The kind of school decides which columns form a row's key, and the check and the
 * sums both follow it. CheckSCD011AgainstClasses adds rows for keys that have none.
 * SumPupilsForSCD011 first has FillClassPupilSums put the sums per key into the shared plausi
 * state, then recalculates the religion rows in a transaction and, where needed, sets the sort
 * keys. The two level counts at the end stand apart and only read.
 */
#include "surveys/scd011/ClassPupilSums.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/StatementRow.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "surveys/scd011/ReligionRows.h"

#include <QDateTime>
#include <QHash>

#include <functional>

namespace surveys::scd011 {

using platform::Status;
using platform::db::Database;
using platform::db::StatementRow;
using platform::db::toText;

namespace {

// The school kinds whose religion rows are keyed differently.
enum class Kind { None, General, CompoundPrimary, SpecialNeeds, Waldorf, Vocational };

// The first match wins, so the order of the tests matters: a school with several flags set gets
// the kind tested first. The school form is two characters wide, hence the blank in "G ". Whatever
// matches nothing is General.
Kind kindOf(const core::SchoolContext& school)
{
    if (school.IsAdultEducationCollege)
        return Kind::None;  // no religion rows
    if (school.IsVocationalCollege)
        return Kind::Vocational;
    if (school.IsSpecialNeedsSchool)
        return Kind::SpecialNeeds;
    if (school.IsWaldorfSchool)
        return Kind::Waldorf;
    if (school.SchoolForm == u"G " && school.IsCompoundSchool)
        return Kind::CompoundPrimary;
    return Kind::General;
}

// The check returns this error without a message, while SumPupilsForSCD011 shows it like its other
// failures.
Status notOpen()
{
    return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
}

void showFailure(core::App& app, const platform::Error& e)
{
    app.ui.show({.text = e.description, .title = QStringLiteral("Fehler"), .icon = platform::ui::Icon::Critical});
}

// Walks the rows of a statement as they come, without a recordset: the
// walks only read each row's values by place.
Status eachRow(Database& db, const QString& statement, const QVariantList& params,
               const std::function<Status(const StatementRow&)>& work)
{
    // An error from the work cannot pass through the walk, which only understands "go on" or
    // "stop". It is kept here and returned once the walk has ended; an error of the walk itself
    // takes precedence.
    Status failed;
    const Status walked = db.forEachRow(statement, params, [&](const StatementRow& row) {
        failed = work(row);
        return failed.ok();
    });
    return walked.ok() ? failed : walked;
}

// The regular classes of a general school (no part class, not a grade of
// the school-entry phase) and the others, whose religion row is the one of
// their part grade.
const QString kRegularClasses = QStringLiteral(
    "(K81tk Is Null or K81tk = '' ) and not (k81jg = 'JU' Or K81JG = '1E' Or K81JG = '2E')");
// Holds a bare Or chain, so it must be put in parentheses before it is joined to the school number
// with And. Otherwise classes of other schools would be counted too.
const QString kPartClasses = QStringLiteral(
    "not(K81tk Is Null or K81tk = '' ) or k81jg = 'JU' Or K81JG = '1E' Or K81JG = '2E'");

// The grouped sums of the first query by school kind: key columns first.
QString firstSumQuery(Kind kind)
{
    // Both pieces end in an open WHERE with the school number as the one parameter, so further
    // conditions are appended with AND. The sums follow the key columns directly; readers rely on
    // that order.
    const QString sums = QStringLiteral(" sum(k81s) As Z81s, sum(K81sw) As Z81sw from Satz81 where zSNR = ?");
    // The regular classes' sums with the number of classes of each entry.
    const QString counted =
        QStringLiteral(" sum(k81s) As Z81s, sum(K81sw) As Z81sw, Count(*) As Z81n from Satz81 where zSNR = ?");
    switch (kind) {
    case Kind::General:
        return u"Select K81jg," + counted + u" AND ((" + kRegularClasses + u")) group by k81jg order by k81jg;";
    case Kind::CompoundPrimary:
        return u"Select K81jg, K81sgl," + counted + u" AND ((" + kRegularClasses
               + u")) group by k81jg, k81sgl order by k81jg, k81sgl;";
    case Kind::SpecialNeeds:
        return u"Select K81FSP," + sums + u" group by k81FSP order by k81FSP;";
    case Kind::Waldorf:
        return u"Select K81BB," + sums + u" group by k81BB order by k81BB;";
    case Kind::Vocational:
        // Classes with K81SGL 'Z01' are left out here just as in the query for missing rows, so
        // they get neither a sum nor a religion row.
        return u"Select K81SGL, K81FSP," + sums + u" AND not k81sgl = 'Z01' group by k81sgl, k81FSP order by k81sgl, k81FSP;";
    case Kind::None:
        break;
    }
    return {};
}

// This number is also the offset of the sums in a result row. With one key column the sums are at
// 1 and 2 and the class count at 3; with two they are at 2, 3 and 4. A changed query must keep to
// this.
int keyColumns(Kind kind)
{
    return kind == Kind::CompoundPrimary || kind == Kind::Vocational ? 2 : 1;
}

}  // namespace

Status CheckSCD011AgainstClasses(core::App& app)
{
    Database* db = app.db.SurveyDb.get();
    if (!db)
        return notOpen();
    const Kind kind = kindOf(app.school);
    if (kind == Kind::None)
        return {};
    const QString number = app.school.CurrentSchoolNumber;
    const QDateTime now = app.now();

    // Rows stay as they are added: a failure ends the step with the rows
    // before it kept.
    auto run = [&]() -> Status {
        QString first;
        // Stays empty for the kinds without part grades, which skips the second pass below.
        QString second;
        switch (kind) {
        case Kind::General:
            // The left join leaves S42SL Null where a class grade has no religion row, and the
            // WHERE keeps just those. With classes in '05' and '06' and a row '05 ', only '06'
            // comes back, as Trim removes the padding before the comparison.
            first = QStringLiteral(
                "SELECT DISTINCTROW Satz81.K81JG FROM Satz81 LEFT JOIN Satz42 ON (satz81.zSNR = Satz42.zSNR) AND "
                "(Satz81.K81JG = Trim(Satz42.S42SL)) Where Satz81.zSNR = ? AND ((Satz42.S42SL Is Null And "
                "(Satz81.K81TK Is Null or Satz81.K81TK = '') And Not (Satz81.K81JG = 'JU' Or Satz81.K81JG = '1E' Or "
                "Satz81.K81JG = '2E'))) GROUP BY Satz81.K81JG ORDER BY ((Satz81.K81JG));");
            // Part classes and the grades JU, 1E and 2E are looked up by their part grade K81JGT
            // instead of K81JG.
            second = QStringLiteral(
                "SELECT DISTINCTROW Satz81.K81JGT FROM Satz81 LEFT JOIN Satz42 ON (satz81.zSNR = Satz42.zSNR) AND "
                "(Satz81.K81JGT = Satz42.S42SL) Where Satz81.zSNR = ? AND (Satz42.S42SL Is Null And (Not "
                "(Satz81.K81TK Is Null Or Satz81.K81TK = '' ) Or Satz81.K81JG = 'JU' Or Satz81.K81JG = '1E' Or "
                "Satz81.K81JG = '2E')) GROUP BY Satz81.K81JGT ORDER BY ((Satz81.K81JGT));");
            break;
        case Kind::CompoundPrimary:
            // Only this school's classes: the section is part of the key.
            if (auto r = db->execute(QStringLiteral("UPDATE Satz81 SET K81SGL = '' WHERE IsNull(K81SGL) AND zSNR = ?;"),
                                     {number});
                !r.ok())
                return r.error();
            // Grade and section are compared as one joined text: '01' and 'A' match a row holding
            // '01 ' and 'A ', since both sides become '01A'.
            first = QStringLiteral(
                "SELECT DISTINCTROW Satz81.K81JG, Satz81.K81SGL FROM Satz81 LEFT JOIN Satz42 ON (satz81.zSNR = "
                "Satz42.zSNR) AND (Satz81.K81JG & Satz81.K81SGL = Trim(Satz42.S42SL) & Trim(Satz42.S42SGL)) Where "
                "Satz81.zSNR = ? AND ((Satz42.S42SL Is Null And (Satz81.K81TK Is Null or Satz81.K81TK = '') And Not "
                "(Satz81.K81JG = 'JU' Or Satz81.K81JG = '1E' Or Satz81.K81JG = '2E'))) GROUP BY Satz81.K81JG, "
                "Satz81.K81SGL ORDER BY Satz81.K81JG, Satz81.K81SGL;");
            // In Jet, & gives Null only if both sides are Null, so this test picks the classes for
            // which the join found no row.
            second = QStringLiteral(
                "SELECT DISTINCTROW Satz81.K81JGT, Satz81.K81SGL FROM Satz81 LEFT JOIN Satz42 ON (satz81.zSNR = "
                "Satz42.zSNR) AND (Satz81.K81JGT & Satz81.K81SGL = trim(Satz42.S42SL) & Trim(Satz42.S42SGL)) Where "
                "Satz81.zSNR = ? AND ((Satz42.S42SL & satz42.S42SGL) Is Null And (Not (Satz81.K81TK Is Null or "
                "Satz81.K81TK = '' ) Or Satz81.K81JG = 'JU' Or Satz81.K81JG = '1E' Or Satz81.K81JG = '2E')) GROUP BY "
                "Satz81.K81JGT, Satz81.K81SGL ORDER BY Satz81.K81JGT, Satz81.K81SGL;");
            break;
        case Kind::SpecialNeeds:
            first = QStringLiteral(
                "SELECT DISTINCTROW Satz81.K81FSP FROM Satz81 LEFT JOIN Satz42 ON (satz81.zSNR = Satz42.zSNR) AND "
                "(Satz81.K81FSP = Satz42.S42FSP) Where Satz81.zSNR = ? AND ((Satz42.S42FSP Is Null)) GROUP BY "
                "Satz81.K81FSP ORDER BY ((Satz81.K81FSP));");
            break;
        case Kind::Vocational:
            first = QStringLiteral(
                "SELECT DISTINCTROW Satz81.K81SGL, Satz81.K81FSP FROM Satz81 LEFT JOIN Satz42 ON (satz81.zSNR = "
                "Satz42.zSNR) AND (Satz81.K81SGL & Satz81.K81FSP = Satz42.S42SL & Satz42.S42FSP) Where Satz81.zSNR = ? "
                "AND ((Satz42.S42SL Is Null AND Satz42.S42FSP Is Null) And Not Satz81.K81SGL = 'Z01') GROUP BY "
                "Satz81.K81SGL, Satz81.K81FSP ORDER BY Satz81.K81SGL, Satz81.K81FSP;");
            break;
        case Kind::Waldorf:
            // Only the first character of S42FSP counts, so a longer value starting with 'A'
            // already covers the classes with K81BB 'A'.
            first = QStringLiteral(
                "SELECT DISTINCTROW Satz81.K81BB FROM Satz81 LEFT JOIN Satz42 ON (satz81.zSNR = Satz42.zSNR) AND "
                "(Satz81.K81BB = Left(Satz42.S42FSP, 1)) Where Satz81.zSNR = ? AND ((Satz42.S42FSP Is Null)) GROUP BY "
                "Satz81.K81BB ORDER BY Satz81.K81BB;");
            break;
        case Kind::None:
            break;
        }

        // The key columns of the new rows, by school kind.
        auto insertRow = [&](const QStringList& columns, const QVariantList& values) -> Status {
            QStringList marks;
            // The three extra marks are for zSNR, aktiv and erstellt. One key column gives four
            // marks, two give five; columns and values must have the same length and order.
            for (qsizetype i = 0; i < columns.size() + 3; ++i)
                marks << QStringLiteral("?");
            auto r = db->execute(u"INSERT INTO Satz42 (zSNR, " + columns.join(u", ") + u", aktiv, erstellt) VALUES ("
                                     + marks.join(u", ") + u')',
                                 QVariantList{number} + values + QVariantList{true, now});
            return r.ok() ? Status() : Status(r.error());
        };
        // The rows to add are read whole before the first is added.
        auto missing = [&](const QString& statement) -> platform::Result<QList<QVariantList>> {
            QList<QVariantList> keys;
            // Both queries of a kind select the same number of key columns, so one number serves
            // for either pass.
            const int n = keyColumns(kind);
            if (Status s = eachRow(*db, statement, {number},
                                   [&](const StatementRow& rs) {
                                       QVariantList key;
                                       for (int i = 0; i < n; ++i)
                                           key << rs.value(i);
                                       keys << key;
                                       return Status();
                                   });
                !s.ok())
                return s.error();
            return keys;
        };

        auto firstKeys = missing(first);
        if (!firstKeys.ok())
            return firstKeys.error();
        for (const QVariantList& key : std::as_const(firstKeys.value())) {
            QString text;
            for (const QVariant& part : key)
                text += toText(part);
            // The parts are tested together: a key is skipped only if all its parts are blank. An
            // empty grade with section 'A' still gets a row in this pass.
            if (text.trimmed().isEmpty())
                continue;
            Status s;
            switch (kind) {
            case Kind::General: s = insertRow({QStringLiteral("S42SL")}, {key[0]}); break;
            case Kind::CompoundPrimary:
                s = insertRow({QStringLiteral("S42SL"), QStringLiteral("S42SGL")}, {key[0], key[1]});
                break;
            case Kind::SpecialNeeds: s = insertRow({QStringLiteral("S42FSP")}, {key[0]}); break;
            case Kind::Waldorf:
                s = insertRow({QStringLiteral("S42FSP"), QStringLiteral("S42SGL")}, {key[0], QStringLiteral("   ")});
                break;
            case Kind::Vocational:
                s = insertRow({QStringLiteral("S42SL"), QStringLiteral("S42FSP")}, {key[0], key[1]});
                break;
            case Kind::None: break;
            }
            // Stops at the first failed insert, so the second pass and the sort keys are not
            // reached.
            if (!s.ok())
                return s;
        }
        if (!second.isEmpty()) {
            // Runs after the first pass has stored its rows. A part class with K81JGT '03'
            // therefore finds the row just added for the regular grade '03' and does not add a
            // second one.
            auto secondKeys = missing(second);
            if (!secondKeys.ok())
                return secondKeys.error();
            for (const QVariantList& key : std::as_const(secondKeys.value())) {
                const QString grade = toText(key[0]);
                // Here the grade alone decides, unlike in the first pass: a section without a part
                // grade adds no row.
                if (grade.isEmpty() || grade == u"  ")
                    continue;
                const Status s = kind == Kind::CompoundPrimary
                                     ? insertRow({QStringLiteral("S42SL"), QStringLiteral("S42SGL")}, {key[0], key[1]})
                                     : insertRow({QStringLiteral("S42SL")}, {key[0]});
                if (!s.ok())
                    return s;
            }
        }
        // Comes last so that the rows added by both passes are there when the sort keys are set.
        return SetReligionSortKeys(app);
    };
    // A failure of these steps is shown here and also returned, so a caller need not show it
    // again.
    const Status s = run();
    if (!s.ok())
        showFailure(app, s.error());
    return s;
}

// Fills the shared list with pupils and girls per key and leaves showing errors to the caller. A
// negative classCount means the number is not known, and the part classes are then always queried.
// The list is cleared before anything can fail, so no sums of an earlier run remain; a failure
// during reading can leave it partly filled.
Status FillClassPupilSums(core::App& app, qint64 classCount)
{
    QVector<plausi::ClassPupilSum>& sums = plausi::State(app).ClassPupilSums;
    sums.clear();
    Database* db = app.db.SurveyDb.get();
    if (!db)
        return notOpen();
    const Kind kind = kindOf(app.school);
    if (kind == Kind::None)
        return {};
    const QVariantList school{app.school.CurrentSchoolNumber};
    const int n = keyColumns(kind);
    auto number = [](const QVariant& v) { return static_cast<int>(platform::db::toLong(v)); };

    // Maps a key to its place in sums. Places stay valid when the vector grows, while pointers to
    // its entries would not.
    QHash<QString, qsizetype> index;
    // The regular classes the first query summed, blank entries included.
    qint64 regular = 0;
    const bool partsFollow = kind == Kind::General || kind == Kind::CompoundPrimary;
    if (Status s = eachRow(*db, firstSumQuery(kind), school,
                           [&](const StatementRow& rs) {
                               // Added before the blank test below, because classCount covers
                               // classes with a blank grade as well. Otherwise one such class
                               // would make the comparison fail and cause a needless second query.
                               if (partsFollow)
                                   regular += platform::db::toLong(rs.value(n + 2));
                               QString key;
                               for (int i = 0; i < n; ++i)
                                   key += toText(rs.value(i));
                               if (key.trimmed().isEmpty())
                                   return Status();
                               // Different groups can give the same joined key: 'A' with 'BC' and
                               // 'AB' with 'C' are both 'ABC'. Each gets its own entry, and the
                               // index keeps the first, to which part classes are later added.
                               if (!index.contains(key))
                                   index.insert(key, sums.size());
                               sums.append({key, number(rs.value(n)), number(rs.value(n + 1))});
                               return Status();
                           });
        !s.ok())
        return s;
    if (!partsFollow)
        return {};
    // A regular class is never a part class: when every class of the
    // school is regular, the part classes' query finds none.
    if (classCount >= 0 && regular == classCount)
        return {};

    // Part classes and the school-entry grades add to the entry of their
    // part grade; a class without one counts under a blank.
    const QString second =
        kind == Kind::CompoundPrimary
            ? QString(u"Select K81jgt, K81sgl, sum(k81s) As Z81s, sum(K81sw) As Z81sw from Satz81 where zSNR = ? AND (("
                      + kPartClasses + u")) group by k81jgt, k81sgl order by k81jgt, k81sgl;")
            : QString(u"Select K81jgt, sum(k81s) As Z81s, sum(K81sw) As Z81sw from Satz81 where zSNR = ? AND (("
                      + kPartClasses + u")) group by k81jgt order by k81jgt;");
    return eachRow(*db, second, school, [&](const StatementRow& rs) {
        const QVariant grade = rs.value(0);
        // The blank key is kept here, whereas the first query's blank keys are dropped. For a
        // compound school the section follows the blank, so a Null grade in section 'A' counts
        // under " A".
        QString key = platform::db::isNull(grade) ? QStringLiteral(" ") : toText(grade);
        if (n == 2)
            key += toText(rs.value(1));
        // If '03' stands at 40 pupils and 18 girls and its part classes bring 12 and 5, the entry
        // becomes 52 and 23. A part grade without a regular class starts a new entry.
        auto it = index.constFind(key);
        if (it == index.cend()) {
            index.insert(key, sums.size());
            sums.append({key, number(rs.value(n)), number(rs.value(n + 1))});
        } else {
            sums[*it].pupils += number(rs.value(n));
            sums[*it].girls += number(rs.value(n + 1));
        }
        return Status();
    });
}

// Runs its steps in a fixed order: the sums must be in the shared state before the religion rows
// are recalculated, and if filling them fails the recalculation is skipped. The returned status is
// the first failure met.
Status SumPupilsForSCD011(core::App& app, SortKeys sortKeys, qint64 classCount)
{
    // Such a school has no religion rows, so nothing is written; clearing removes sums left from a
    // school opened before.
    if (kindOf(app.school) == Kind::None) {
        plausi::State(app).ClassPupilSums.clear();
        return {};
    }
    Status s = FillClassPupilSums(app, classCount);
    if (s.ok() && app.db.SurveyDb) {
        // The commit is reached only if both the start and the recalculation succeeded. The block
        // ends the transaction object's life before a message is shown, so it is not held while
        // the user reads.
        platform::db::Transaction tx(*app.db.SurveyDb);
        s = tx.started();
        if (s.ok())
            s = RecalculateReligionRows(app, sortKeys);
        if (s.ok())
            s = tx.commit();
    }
    if (!s.ok())
        showFailure(app, s.error());
    // The order groups the recalculation did not set: after a failure, and
    // where it empties the level they follow.
    if (sortKeys == SortKeys::Set && (!s.ok() || app.school.IsSpecialNeedsSchool || app.school.IsWaldorfSchool)) {
        // After a failure already shown, the order groups are a help only.
        if (const Status sorted = SetReligionSortKeys(app); s.ok() && !sorted.ok()) {
            // Reached only if the steps before succeeded, so this error never replaces an earlier
            // one.
            showFailure(app, sorted.error());
            s = sorted;
        }
    }
    return s;
}

// --- pupils of the primary and the lower secondary level ---------------------

namespace {

// The terms whose sums of K81S make up a level's count, by school form.
QStringList primaryTerms(const QString& form)
{
    // Each term is a complete condition in parentheses, because sumOfTerms puts it behind an And.
    // The grades are compared as text, which works because they have two digits: '04' is below
    // '05', and '10' is not.
    const QString regular = QStringLiteral("(K81TK Is Null or K81TK = '')");
    const QString entryPart = QStringLiteral("(K81JG = 'JU' And Left(K81JGT,1) = 'E')");
    if (form == u"V ")
        return {u"(Left(K81KLAK,2) < '05' And Not Left(K81KLAK,2) = 'JU' And " + regular + u')',
                QStringLiteral("(K81JGT < '05' And Not Left(K81JGT,1) = 'E' And K81TK <> '')"), entryPart,
                QStringLiteral("(Left(K81KLAK,2) = '1E' Or Left(K81KLAK,2) = '2E')")};
    const bool special = form == u"S ";
    if (!special && form != u"FW")
        return {};
    // These codes sort above '05' as text, so the range test misses them and each is added as its
    // own comparison. For FW the first condition grows to: below '05', or '81', or '82'.
    QStringList grades = {QStringLiteral("90"), QStringLiteral("91"), QStringLiteral("81"), QStringLiteral("82")};
    if (!special)
        grades = {QStringLiteral("81"), QStringLiteral("82")};
    QString klak = QStringLiteral("Left(K81KLAK,2) < '05'");
    QString jgt = QStringLiteral("K81JGT < '05'");
    for (const QString& g : grades) {
        klak += u" Or Left(K81KLAK,2) = '" + g + u'\'';
        jgt += u" Or K81JGT = '" + g + u'\'';
    }
    // The inner parentheses hold the Or chain together; without them the conditions after And
    // would apply to its last comparison only.
    return {u"((" + klak + u") And Not Left(K81KLAK,2) = 'JU' And " + regular + u')',
            u"((" + jgt + u") And Not Left(K81JGT,1) = 'E' And K81TK <> '')", entryPart};
}

QStringList secondaryTerms(const QString& form)
{
    // As text this covers '05' to '10'. The entry grades '1E' and '2E' fall outside, since a
    // letter sorts after the digits and '1E' is thus above '11'.
    QString klak = QStringLiteral("(Left(K81KLAK,2) > '04' And Left(K81KLAK,2) < '11')");
    QString jgt = QStringLiteral("(K81JGT > '04' And K81JGT < '11')");
    if (form == u"V ")
        return {u"(" + klak + u" And (K81TK Is Null or K81TK = ''))", u"(" + jgt + u" And K81TK <> '')"};
    if (form != u"S " && form != u"FW")
        return {};
    for (const char* g : {"83", "84", "85", "86"}) {
        klak += u" OR Left(K81KLAK,2) = '" + QLatin1String(g) + u'\'';
        jgt += u" OR K81JGT = '" + QLatin1String(g) + u'\'';
    }
    // For FW both terms count only classes with K81BB 'A' or 'S'; for S there is no such limit.
    const QString area = form == u"FW" ? QStringLiteral(" And (K81BB = 'A' Or K81BB = 'S')") : QString();
    return {u"((" + klak + u')' + area + u" And (K81TK Is Null or K81TK = ''))",
            u"((" + jgt + u')' + area + u" And K81TK <> '')"};
}

// The sum of K81S over the school's classes of each term, added; 0 and a
// message after an error.
int sumOfTerms(core::App& app, const QStringList& terms)
{
    Database* db = app.db.SurveyDb.get();
    // A school form without terms counts 0 pupils without a query or a message.
    if (!db || terms.isEmpty())
        return 0;
    qint64 total = 0;
    for (const QString& term : terms) {
        // Sum gives Null, not 0, when no class fits the term, so the result goes through toLong
        // below. The terms are added up in 64 bits and narrowed at the end.
        auto r = db->scalar(u"SELECT Sum(K81S) FROM Satz81 WHERE zSNR = ? And " + term,
                            {app.school.CurrentSchoolNumber});
        if (!r.ok()) {
            showFailure(app, r.error());
            return 0;
        }
        total += platform::db::toLong(r.value());
    }
    return static_cast<int>(total);
}

}  // namespace

// For the form "G " the number is read ready-made from K84S in Satz84; other forms add up their
// class rows.
int CountPupilsPrimaryLevel(core::App& app)
{
    if (app.school.SchoolForm == u"G ") {
        Database* db = app.db.SurveyDb.get();
        if (!db)
            return 0;
        auto r = db->scalar(QStringLiteral("SELECT K84S FROM Satz84 WHERE zSNR = ?"), {app.school.CurrentSchoolNumber});
        if (!r.ok()) {
            showFailure(app, r.error());
            return 0;
        }
        return static_cast<int>(platform::db::toLong(r.value()));
    }
    return sumOfTerms(app, primaryTerms(app.school.SchoolForm));
}

// The form "G " has no terms here, so its result is 0.
int CountPupilsSecondaryLevel(core::App& app)
{
    return sumOfTerms(app, secondaryTerms(app.school.SchoolForm));
}

}  // namespace surveys::scd011
