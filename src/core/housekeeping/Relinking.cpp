/*
 * Rewrites parent ids and row numbers in the survey database for the current school, and moves
 * counts from one table to another. The three relinking functions share one path: readParents
 * loads the parents with a comparable match value, relinkStrict walks the detail tables, and
 * firstMatch picks the id to write. Parents and details meet only when both sides build that value
 * in the same shape. Every function writes inside its own transaction, and a return before the
 * commit gives up its changes. Moving the Satz86 counts finds a row's class by its stored parent
 * id, so that id has to be right beforehand.
 */
#include "core/housekeeping/Relinking.h"

#include "core/App.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <QVector>

#include <functional>
#include <optional>

namespace core {

using namespace housekeeping;
using platform::Status;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Transaction;

namespace {

// The match value of a parent or child row; no value when the row matches
// nothing.
using MatchValue = std::optional<QStringList>;
using MatchOf = std::function<MatchValue(const Recordset&)>;

// A parent row reduced to what relinking needs, so that the detail tables can be walked without
// querying the parent table for each row.
struct Parent {
    MatchValue match;
    qint64 id = 0;
};

// Loads the parents in the order the statement delivers them, which later decides between parents
// with equal match values. An error while opening or moving on discards the list, so no caller
// relinks against half of the parents. A school without parent rows gives an empty list, not an
// error.
platform::Result<QVector<Parent>> readParents(Database& db, const QString& statement, const QVariantList& params,
                                              const QString& idColumn, const MatchOf& matchOf)
{
    auto opened = db.openRecordset(statement, params);
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();
    QVector<Parent> parents;
    while (!rs.eof()) {
        parents.append({matchOf(rs), platform::db::toLong(rs.value(idColumn))});
        if (Status s = next(rs); !s.ok())
            return s.error();
    }
    return parents;
}

// A linear search in which the earliest parent wins: with ids 7 and 9 both holding "05a", a detail
// row "05a" gets 7. The values are compared as whole lists, so number, order and text of the
// elements must all agree. A missing value on either side matches nothing, not even another
// missing value.
std::optional<qint64> firstMatch(const QVector<Parent>& parents, const MatchValue& child)
{
    if (!child)
        return std::nullopt;
    for (const Parent& p : parents)
        if (p.match && *p.match == *child)
            return p.id;
    return std::nullopt;
}

// Describes one detail table for relinkStrict. The matchOf given here must yield a list built like
// the one of the parents it is compared with; a different length or order would silently match
// nothing.
struct ChildTable {
    QString table;
    QString parentColumn;
    MatchOf matchOf;
};

// Relinks the children; guarded: a failing row is passed over.
// Relinks the children; the first failure ends it and is returned.
Status relinkStrict(Database& db, const QVariantList& school, const QVector<Parent>& parents,
                    const QList<ChildTable>& children)
{
    for (const ChildTable& child : children) {
        // A table name cannot be a query parameter, so it is joined into the text; the names come
        // from the fixed lists in the functions below. Only the school number is bound.
        auto opened = db.openRecordset(u"SELECT * FROM " + child.table + u" WHERE zSNR = ?", school);
        if (!opened.ok())
            return opened.error();
        Recordset& rs = *opened.value();
        while (!rs.eof()) {
            // A row without a parent keeps its id: the orphan clean-up
            // removes it, while the rows after it are still relinked.
            if (const auto id = firstMatch(parents, child.matchOf(rs))) {
                if (Status s = rs.edit(); !s.ok())
                    return s;
                // Written for every matched row, also when it already holds this id.
                if (Status s = rs.setValue(child.parentColumn, *id); !s.ok())
                    return s;
                if (Status s = rs.update(); !s.ok())
                    return s;
            }
            if (Status s = next(rs); !s.ok())
                return s;
        }
    }
    return {};
}

// The class key of a class: grade, parallel-class letter and part-class mark.
MatchValue classKeyOfClass(const Recordset& rs)
{
    // The three parts form one element rather than three, because the detail tables hold the key
    // as a single column: "05", "a" and "1" become "05a1", to be compared with a stored "05a1".
    return QStringList{text(rs.value(QStringLiteral("K81JG"))) + text(rs.value(QStringLiteral("K81P")))
                       + text(rs.value(QStringLiteral("K81TK")))};
}

// Builds a matcher for one column. The lambda keeps its own copy of the column name because it is
// called long after this function has returned. A Null becomes no value instead of an empty text,
// so such a row cannot meet a parent whose key is empty.
MatchOf columnValue(const QString& column)
{
    return [column](const Recordset& rs) -> MatchValue {
        const QVariant v = rs.value(column);
        if (platform::db::isNull(v))
            return std::nullopt;
        return QStringList{text(v)};
    };
}

// The track attributes compared by the leavers relink, by school kind.
QStringList trackAttributes(const App& app)
{
    // The order matters as well as the choice: both sides go through this list to build their
    // values, which are then compared position by position. Adult education colleges compare four
    // attributes, other schools five, or six when FKNEU is added below.
    if (app.school.IsAdultEducationCollege)
        return {QStringLiteral("JG"), QStringLiteral("SGL"), QStringLiteral("SFZ"), QStringLiteral("FKNEU")};
    QStringList attributes = {QStringLiteral("JG"), QStringLiteral("SGL"), QStringLiteral("FSP"),
                              QStringLiteral("FSP2"), QStringLiteral("SBH")};
    if (app.school.IsWaldorfSchool || app.school.IsVocationalCollege)
        attributes.append(QStringLiteral("FKNEU"));
    return attributes;
}

// SBH is a yes/no value and is brought to one spelling, "-1" or "0", so that parent and detail
// agree even where the two tables deliver it in different types. The other attributes are compared
// by their text.
QString attributeText(const QString& attribute, const QVariant& value)
{
    if (attribute == u"SBH")
        return platform::db::toBool(value) ? QStringLiteral("-1") : QStringLiteral("0");
    return text(value);
}

}  // namespace

Status RelinkClassChildRecords(App& app)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    // Begun before the parents are read, so that reading them and writing the details belong to
    // one unit of work.
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    auto parents = readParents(db, QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"), school,
                               QStringLiteral("K81SatzID"),
                               classKeyOfClass);
    if (!parents.ok())
        return parents.error();
    // The parent column differs in its spelling from table to table, so each is listed in full
    // instead of being put together from the table number.
    const QList<ChildTable> children = {
        {QStringLiteral("Satz82"), QStringLiteral("K82SATZ81ID"), columnValue(QStringLiteral("K82KLAKX"))},
        {QStringLiteral("Satz83"), QStringLiteral("K83SATZ81ID"), columnValue(QStringLiteral("K83KLAKX"))},
        {QStringLiteral("Satz85"), QStringLiteral("K85SATZ81ID"), columnValue(QStringLiteral("K85KLAKX"))},
        {QStringLiteral("Satz87"), QStringLiteral("K87SATZ81ID"), columnValue(QStringLiteral("K87KLAKX"))},
        {QStringLiteral("Satz94"), QStringLiteral("X94Satz81ID"), columnValue(QStringLiteral("X94KLAKX"))},
        {QStringLiteral("Satz95"), QStringLiteral("X95Satz81ID"), columnValue(QStringLiteral("X95KLAKX"))},
        {QStringLiteral("Satz96"), QStringLiteral("X96Satz81ID"), columnValue(QStringLiteral("X96KLAKX"))},
        {QStringLiteral("Satz98"), QStringLiteral("X98Satz81ID"), columnValue(QStringLiteral("X98KLAKX"))},
    };
    if (Status s = relinkStrict(db, school, parents.value(), children); !s.ok())
        return s;
    return tx.commit();
}

Status RelinkTeacherChildRecords(App& app)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    // Teachers are matched by the single column L61LEHK, so the value is a list of one element, as
    // columnValue builds it for the details.
    auto parents = readParents(db, QStringLiteral("SELECT * FROM Satz61 WHERE zSNR = ?"), school,
                               QStringLiteral("L61SatzID"),
                               [](const Recordset& rs) -> MatchValue {
                                   return QStringList{text(rs.value(QStringLiteral("L61LEHK")))};
                               });
    if (!parents.ok())
        return parents.error();
    QList<ChildTable> children;
    // The names follow the table number: 62 gives table Satz62, parent column L62Satz61ID and code
    // column L62LEHK. A table that breaks this pattern could not be added by widening the range.
    for (int nn = 62; nn <= 68; ++nn) {
        const QString n = QString::number(nn);
        children.append({u"Satz" + n, u"L" + n + u"Satz61ID", columnValue(u"L" + n + u"LEHK")});
    }
    if (Status s = relinkStrict(db, school, parents.value(), children); !s.ok())
        return s;
    return tx.commit();
}

Status RelinkScd012ChildRecords(App& app)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    // Taken once and copied into both matchers below, so that tracks and detail rows are compared
    // by the same attributes in the same order.
    const QStringList attributes = trackAttributes(app);
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    auto parents = readParents(db, QStringLiteral("SELECT * FROM Satz51 WHERE zSNR = ?"), school,
                               QStringLiteral("V51SatzID"),
                               [attributes](const Recordset& rs) -> MatchValue {
                                   QStringList values;
                                   for (const QString& a : attributes)
                                       values.append(attributeText(a, rs.value(u"V51" + a)));
                                   return values;
                               });
    if (!parents.ok())
        return parents.error();
    const QList<ChildTable> children = {
        {QStringLiteral("Satz54"), QStringLiteral("V54Satz51ID"), [attributes](const Recordset& rs) -> MatchValue {
             QStringList values;
             for (const QString& a : attributes) {
                 const QVariant v = rs.value(u"V54" + a);
                 // One Null attribute is enough to leave the whole row unmatched: with JG and SGL
                 // filled but FSP Null, nothing is compared and the row keeps its parent id.
                 if (platform::db::isNull(v))
                     return std::nullopt;
                 values.append(attributeText(a, v));
             }
             return values;
         }},
    };
    if (Status s = relinkStrict(db, school, parents.value(), children); !s.ok())
        return s;
    return tx.commit();
}

namespace {

// Whether a stored value is the whole number given, stored as a number.
bool holdsNumber(const QVariant& stored, qint64 number)
{
    // The type is tested before the value, so a Null or a text "3" does not count as holding 3.
    // The caller then writes the row, which turns it into a real number.
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return stored.toLongLong() == number;
    default:
        return false;
    }
}

}  // namespace

Status RenumberSatz82Ids(App& app)
{
    // Only the numbered column is read: the rest of the rows stays unread.
    const QString numbers = QStringLiteral("Select K82SATZID from Satz82 Where zSNR = ?");
    const QVariantList school{app.school.CurrentSchoolNumber};
    // Mostly every row holds its number already (or there is none): the
    // numbers read as plain values show it without a recordset to write.
    if (const auto held = app.db.SurveyDb->firstColumn(numbers, school); held.ok()) {
        bool numbered = true;
        // The row at index i must hold i + 1. Values 1, 2, 4 fail at index 2, which expects 3, and
        // the loop stops there.
        for (qsizetype i = 0; numbered && i < held.value().size(); ++i)
            numbered = holdsNumber(held.value().at(i), i + 1);
        if (numbered)
            return {};
    }
    // Half renumbered, two rows could hold one number: all rows or none.
    Transaction tx(*app.db.SurveyDb);
    if (!tx.started().ok())
        return tx.started();
    // Kept in a lambda so that the recordset goes out of scope before the commit, and so that
    // every failure leaves through one place.
    const auto renumber = [&]() -> Status {
        auto opened = app.db.SurveyDb->openRecordset(numbers, school);
        if (!opened.ok())
            return opened.error();
        Recordset& rs = *opened.value();
        qint64 number = 0;
        while (!rs.eof()) {
            // Counted for each row, including those left unwritten, so the number stays the row's
            // position: with 1, 5, 3 only the second row is written, as 2.
            ++number;
            // A row that holds its number already is not written again: a
            // reading renumbers rows it has just numbered in the same order.
            if (!holdsNumber(rs.value(0), number)) {
                Status stored = rs.edit();
                if (stored.ok())
                    stored = rs.setValue(0, number);
                if (stored.ok())
                    stored = rs.update();
                if (!stored.ok()) {
                    // Drops the edit begun on this row before the error is passed on.
                    rs.cancelUpdate();
                    return stored;
                }
            }
            if (Status moved = next(rs); !moved.ok())
                return moved;
        }
        return {};
    };
    if (Status s = renumber(); !s.ok())
        return s;
    return tx.commit();
}

Status MoveSatz86CountsToSatz82(App& app)
{
    Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    static const QStringList transitionForms = {QStringLiteral("B06"), QStringLiteral("B07"), QStringLiteral("B08"),
                                                QStringLiteral("B09"), QStringLiteral("B10"), QStringLiteral("C01"),
                                                QStringLiteral("C03"), QStringLiteral("C12"), QStringLiteral("D01"),
                                                QStringLiteral("D02")};
    static const QStringList structures = {QStringLiteral("A01"), QStringLiteral("A02"), QStringLiteral("A03"),
                                           QStringLiteral("A04")};
    // These column names exist in both tables: the same name is looked up in Satz86 and set in the
    // Satz82 row.
    static const QStringList counts = {QStringLiteral("K86OHNE"), QStringLiteral("K866M"), QStringLiteral("K8612M"),
                                       QStringLiteral("K8618M")};
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    bool everyRowSaved = true;
    if (auto opened = db.openRecordset(QStringLiteral("Select * from Satz82 Where zSNR = ?"), school); opened.ok()) {
        Recordset& rs = *opened.value();
        while (!rs.eof()) {
            const QString form = text(rs.value(QStringLiteral("K82SF"))).trimmed();
            if (transitionForms.contains(form)) {
                // The class is found by the row's parent id, not by its class key. A row whose id
                // points to no class of the school gets no structure from the list and is passed
                // over.
                const QString structure =
                    text(lookup(app, db, QStringLiteral("K81SGL"), QStringLiteral("Satz81"),
                                QStringLiteral("zSNR = ? And K81SATZID = ?"),
                                {school.first(), platform::db::toLong(rs.value(QStringLiteral("K82SATZ81ID")))}))
                        .trimmed();
                if (structures.contains(structure)) {
                    const QString criteria =
                        QStringLiteral("zSNR = ? And K86KLAKX = ? And K86HSNR = ? And K86HSF = ? And K86HART = ?");
                    const QVariantList values{school.first(), text(rs.value(QStringLiteral("K82KLAKX"))),
                                              text(rs.value(QStringLiteral("K82SNR"))),
                                              text(rs.value(QStringLiteral("K82SF"))),
                                              text(rs.value(QStringLiteral("K82KART")))};
                    // A count that does not fit its field keeps the row
                    // as it was, and with it the former rows: they are
                    // deleted only when every count has moved.
                    bool saved = rs.edit().ok();
                    if (saved) {
                        for (const QString& column : counts) {
                            const QVariant v = lookup(app, db, column, QStringLiteral("Satz86"), criteria, values);
                            // An empty result leaves the column untouched. After a failed setValue
                            // the remaining lookups still run, but nothing more is set.
                            if (saved && !text(v).isEmpty())
                                saved = rs.setValue(column, v).ok();
                        }
                        // Added up from the row's own columns, not from the looked-up values, so
                        // that a count left as it was is included: 3 and 4 taken over, 2 kept and
                        // 0 give 9.
                        double sum = 0;
                        for (const QString& column : counts)
                            sum += number(rs.value(column));
                        saved = saved && rs.setValue(QStringLiteral("K86SUM"), sum).ok() && rs.update().ok();
                        if (!saved)
                            rs.cancelUpdate();
                    }
                    // One unsaved row is remembered to the end, while the rows after it are still
                    // tried.
                    everyRowSaved = everyRowSaved && saved;
                }
            }
            if (!next(rs).ok()) {
                everyRowSaved = false;
                break;
            }
        }
    } else {
        everyRowSaved = false;
    }
    // Deletes all Satz86 rows of the school, including those no origin row asked for. A failure
    // returns before the commit, so the counts moved above are given up with it.
    if (everyRowSaved)
        if (auto deleted = db.execute(QStringLiteral("Delete * From Satz86 where zSNR = ?;"), school); !deleted.ok())
            return deleted.error();
    // Also reached when a row could not be saved or read: the rows that were saved are kept and
    // Satz86 stays. Success therefore does not tell that the Satz86 rows are gone.
    return tx.commit();
}

}  // namespace core
