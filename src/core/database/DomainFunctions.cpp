/*
 * Answers one-value questions about the rows of a database file: how many match, the first value,
 * the sum, the largest and the smallest. A call checks its two required arguments, picks the
 * connection, builds one SELECT text and has it counted, looked up or folded row by row. Failures
 * are shown in a message and come back as a plain value (-1, "" or the start value), so a caller
 * cannot read the error itself. A call without a path depends on app.db.CurrentDomainDbPath being
 * set before it. Connections are borrowed from app.db and are never closed here.
 */
#include "core/database/DomainFunctions.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/ReaderCache.h"
#include "platform/ui/MessageService.h"

#include <QFileInfo>

#include <utility>

namespace core {

namespace {

using platform::db::isNull;

using platform::db::textOf;

// Shows "Fehler bei <name>: <text>".
void report(App& app, const char* name, const QString& text)
{
    app.ui.show({u"Fehler bei " + QLatin1String(name) + u": " + text, {}, platform::ui::Icon::None,
                 platform::ui::Buttons::Ok, 0, {}});
}

// The program's own connection to the file while work of both files runs
// as one unit (InSurveyAndAdminTransactions): a read connection sees
// committed rows only, and would miss what the unit has written, which is
// all of a reading's work until its one commit. Outside such a unit every
// call sees committed rows only, as a domain function of its own session.
platform::db::Database* writerInTransaction(App& app, const QString& path)
{
    // Null sends the caller on to the read connections, which is the normal way outside a unit of
    // both files.
    if (path.isEmpty() || !app.db.InOneUnit)
        return nullptr;
    // Both sides are made absolute, so a relative path still matches the program's full one. Links
    // in the path are not resolved; a file named through one counts as another file.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    const std::pair<platform::db::Database*, const QString*> files[] = {{app.db.SurveyDb.get(), &app.paths.SurveyDbPath},
                                                                        {app.db.AdminDb.get(), &app.paths.AdminDbPath}};
    // The unit's flag alone is not enough: the connection must be open and inside a transaction,
    // otherwise it holds no uncommitted rows worth reading and the read connection serves as well.
    for (const auto& [db, file] : files)
        if (db && db->isOpen() && db->transactionDepth() > 0 && !file->isEmpty()
            && QFileInfo(*file).absoluteFilePath() == wanted)
            return db;
    return nullptr;
}

// Prefers the writing connection of a running unit, for which the connect text is not needed, and
// otherwise asks the cache. The pointer stays owned by app.db, so callers must neither delete it
// nor keep it beyond CloseDatabases, which releases the read connections.
platform::Result<platform::db::Database*> readConnection(App& app, const QString& path, const QString& connect)
{
    if (platform::db::Database* writer = writerInTransaction(app, path))
        return writer;
    // The cache is made at the first question and again after it was released; it gets the
    // program's own clock.
    if (!app.db.readers)
        app.db.readers = std::make_unique<platform::db::ReaderCache>(app.now);
    return app.db.readers->reader(path, connect);
}

// The database to read, or a reported failure.
platform::db::Database* domainDatabase(App& app, const char* name, const QString& databasePath,
                                       const QString& connect)
{
    const QString path = databasePath.isEmpty() ? app.db.CurrentDomainDbPath : databasePath;
    // The connect text belongs to an explicitly given path. When the path falls back to
    // CurrentDomainDbPath, the text is dropped, even if the caller passed one.
    auto db = readConnection(app, path, databasePath.isEmpty() ? QString() : connect);
    if (!db.ok()) {
        report(app, name, db.error().description);
        return nullptr;
    }
    return db.value();
}

// Checks the two required arguments; false (after the message) when one is missing.
bool argumentsGiven(App& app, const char* name, const QVariant& expression, const QVariant& domain)
{
    // Empty text counts as missing. The expression is checked first, so a call that lacks both
    // arguments shows one message only.
    if (textOf(expression).isEmpty()) {
        report(app, name, QStringLiteral("1. Parameter"));
        return false;
    }
    if (textOf(domain).isEmpty()) {
        report(app, name, QStringLiteral("2. Parameter"));
        return false;
    }
    return true;
}

// Variant order of DMax and DMin: numbers by value, dates by date, texts in
// the text order of the engine.
int compareValues(const QVariant& a, const QVariant& b)
{
    // Two dates first: no date reads as a number, and trying it costs a
    // text of each date at every row of a date column's DMin or DMax.
    const auto isDate = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    };
    if (isDate(a) && isDate(b)) {
        // Two plain dates are compared by day without a conversion. As soon as one side carries a
        // time, both are turned into date-times below.
        if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
            const QDate da = a.toDate();
            const QDate db = b.toDate();
            return da < db ? -1 : (da > db ? 1 : 0);
        }
        const QDateTime da = *platform::db::toDateTime(a);
        const QDateTime db = *platform::db::toDateTime(b);
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    const auto na = platform::db::toNumber(a);
    const auto nb = platform::db::toNumber(b);
    const bool textA = a.typeId() == QMetaType::QString;
    const bool textB = b.typeId() == QMetaType::QString;
    // Numbers decide only when at least one side is not a text. The number 9 against a text "10"
    // that reads as a number compares as 9 < 10, while the texts "9" and "10" go to the text
    // order, where "10" comes first.
    if (na && nb && !(textA && textB))
        return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    return platform::db::compareJetText(platform::db::toText(a), platform::db::toText(b));
}

// Common path of DSum, DMax and DMin: reads all values of the first field, then hands them one by
// one to step, which changes result in place and is told which row is the first. No rows and every
// failure both give start; a failed read never gives a partial result.
template <typename Aggregate>
QVariant aggregateRows(App& app, const char* name, const QVariant& expression, const QVariant& domain,
                       const QString& criteria, const QVariantList& params, const QString& databasePath,
                       const QString& connect, QVariant start, Aggregate step)
{
    if (!argumentsGiven(app, name, expression, domain))
        return start;
    platform::db::Database* db = domainDatabase(app, name, databasePath, connect);
    if (!db)
        return start;
    const auto values = db->firstColumn(DomainStatement(textOf(expression), textOf(domain), criteria), params);
    if (!values.ok()) {
        report(app, name, values.error().description);
        return start;
    }
    QVariant result = start;
    bool first = true;
    for (const QVariant& v : values.value()) {
        step(result, v, first);
        first = false;
    }
    return result;
}

}  // namespace

BoundCriteria CurrentSchoolCriteria(const App& app, const QString& column)
{
    // The column name goes into the text as it stands and only the school number is bound, so the
    // column has to be a name known to the program.
    return {column + u" = ?", {app.school.CurrentSchoolNumber}};
}

// Unlike the domain functions it shows no message when opening fails and does not fall back to
// CurrentDomainDbPath. Inside a unit of both files it may hand out the writing connection, so
// callers must only read through it.
platform::db::Database* CachedReadConnection(App& app, const QString& path, const QString& connect)
{
    auto db = readConnection(app, path, connect);
    return db.ok() ? db.value() : nullptr;
}

// For example Name, Schulen and "Nr = ?" give "SELECT Name FROM Schulen WHERE Nr = ?;". The parts
// are joined unchanged, so a domain may also be a join or a bracketed name, and values belong in
// the parameters.
QString DomainStatement(const QString& expression, const QString& domain, const QString& criteria)
{
    QString sql = u"SELECT " + expression + u" FROM " + domain;
    if (!criteria.isEmpty())
        sql += u" WHERE " + criteria;
    return sql + u';';
}

namespace {

// Shared by the two DCount forms that choose their file by path. The -1 keeps a failure apart from
// 0, which means that no row matched.
int countOf(App& app, const QVariant& expression, const QVariant& domain, const QString& criteria,
            const QVariantList& params, const QString& databasePath, const QString& connect)
{
    if (!argumentsGiven(app, "DCount", expression, domain))
        return -1;
    platform::db::Database* db = domainDatabase(app, "DCount", databasePath, connect);
    if (!db)
        return -1;
    const auto n = db->countRows(DomainStatement(textOf(expression), textOf(domain), criteria), params);
    if (!n.ok()) {
        report(app, "DCount", n.error().description);
        return -1;
    }
    return static_cast<int>(n.value());
}

}  // namespace

int DCount(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria,
           const QString& databasePath, const QString& connect)
{
    return countOf(app, expression, domain, textOf(criteria), {}, databasePath, connect);
}

// Takes no connect text, so a file that needs one has to be asked through the form above, without
// bound values.
int DCount(App& app, const QString& expression, const QString& domain, const QString& criteria,
           const QVariantList& params, const QString& databasePath)
{
    return countOf(app, expression, domain, criteria, params, databasePath, {});
}

// Neither CurrentDomainDbPath nor the read cache plays a part here; the caller answers for the
// database being open. Statement, messages and the -1 are those of countOf.
int DCount(App& app, platform::db::Database& database, const QVariant& expression, const QVariant& domain,
           const QVariant& criteria)
{
    if (!argumentsGiven(app, "DCount", expression, domain))
        return -1;
    const auto n = database.countRows(DomainStatement(textOf(expression), textOf(domain), textOf(criteria)));
    if (!n.ok()) {
        report(app, "DCount", n.error().description);
        return -1;
    }
    return static_cast<int>(n.value());
}

namespace {

QVariant lookUp(App& app, const QVariant& expression, const QVariant& domain, const QString& criteria,
                const QVariantList& params, const QString& databasePath, const QString& connect)
{
    if (!argumentsGiven(app, "DLookup", expression, domain))
        return QString();
    platform::db::Database* db = domainDatabase(app, "DLookup", databasePath, connect);
    if (!db)
        return QString();
    const auto v = db->scalar(DomainStatement(textOf(expression), textOf(domain), criteria), params);
    if (!v.ok()) {
        report(app, "DLookup", v.error().description);
        return QString();
    }
    // Null becomes an empty text so that callers can use the result as text at once. A failure
    // gives the same "", so only the message tells it from a row that was not found.
    return isNull(v.value()) ? QVariant(QString()) : v.value();
}

}  // namespace

QVariant DLookup(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria,
                 const QString& databasePath, const QString& connect)
{
    return lookUp(app, expression, domain, textOf(criteria), {}, databasePath, connect);
}

QVariant DLookup(App& app, const QString& expression, const QString& domain, const QString& criteria,
                 const QVariantList& params, const QString& databasePath)
{
    return lookUp(app, expression, domain, criteria, params, databasePath, {});
}

namespace {

// Adds the numeric values, whole numbers as whole numbers until a fraction comes.
void addUp(QVariant& sum, const QVariant& v, bool)
{
    // Values that do not read as a number are passed over and leave the sum as it is.
    const auto n = platform::db::toNumber(v);
    if (!n)
        return;
    // Once the sum is a Double it stays one. The values 2 and 3 give the whole number 5, a
    // following 0.5 gives 5.5, and a further 1 gives 6.5. A value stored as Double changes the
    // sum's type even when it has no fraction.
    const bool whole = sum.typeId() != QMetaType::Double && v.typeId() != QMetaType::Double
                       && *n == static_cast<double>(static_cast<qlonglong>(*n));
    if (whole)
        sum = QVariant::fromValue<qlonglong>(sum.toLongLong() + static_cast<qlonglong>(*n));
    else
        sum = sum.toDouble() + *n;
}

}  // namespace

QVariant DSum(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria,
              const QString& databasePath, const QString& connect)
{
    return aggregateRows(app, "DSum", expression, domain, textOf(criteria), {}, databasePath, connect, QVariant(0),
                         addUp);
}

QVariant DSum(App& app, const QString& expression, const QString& domain, const QString& criteria,
              const QVariantList& params, const QString& databasePath)
{
    return aggregateRows(app, "DSum", expression, domain, criteria, params, databasePath, {}, QVariant(0), addUp);
}

namespace {

// Keeps the largest value; nothing compares greater than Null, so a Null stays.
void keepLargest(QVariant& max, const QVariant& v, bool first)
{
    // The first row replaces the start value instead of being compared with it; otherwise the
    // largest of -5 and -3 would come out as 0.
    if (first) {
        max = v;
        return;
    }
    // A Null once met ends the search: 4, Null, 9 gives Null, not 9.
    if (isNull(max))
        return;
    if (isNull(v))
        max = QVariant();
    else if (compareValues(v, max) > 0)
        max = v;
}

// Keeps the smallest value; Nulls after the first row are passed over.
void keepSmallest(QVariant& min, const QVariant& v, bool first)
{
    if (first) {
        min = v;
        return;
    }
    // A Null in the first row stays, because nothing is compared with it: Null, 3 gives Null,
    // while 3, Null, 1 gives 1.
    if (!isNull(v) && !isNull(min) && compareValues(v, min) < 0)
        min = v;
}

}  // namespace

// Without rows the start value 0 comes back, a number even for a column of dates or texts; callers
// that must tell this from a real 0 have to count the rows as well.
QVariant DMax(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria,
              const QString& databasePath, const QString& connect)
{
    return aggregateRows(app, "DMax", expression, domain, textOf(criteria), {}, databasePath, connect, QVariant(0),
                         keepLargest);
}

QVariant DMax(App& app, const QString& expression, const QString& domain, const QString& criteria,
              const QVariantList& params, const QString& databasePath)
{
    return aggregateRows(app, "DMax", expression, domain, criteria, params, databasePath, {}, QVariant(0), keepLargest);
}

QVariant DMin(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria,
              const QString& databasePath, const QString& connect)
{
    return aggregateRows(app, "DMin", expression, domain, textOf(criteria), {}, databasePath, connect, QVariant(0),
                         keepSmallest);
}

QVariant DMin(App& app, const QString& expression, const QString& domain, const QString& criteria,
              const QVariantList& params, const QString& databasePath)
{
    return aggregateRows(app, "DMin", expression, domain, criteria, params, databasePath, {}, QVariant(0),
                         keepSmallest);
}

// The fold's own result is left unused; the step writes both values into found instead. The values
// 4, Null, 2 give 2 as the smallest and Null as the largest. Without rows or after a failure both
// are 0, and the message names DMin.
SmallestAndLargest DMinAndMax(App& app, const QString& expression, const QString& domain, const QString& criteria,
                              const QVariantList& params, const QString& databasePath)
{
    SmallestAndLargest found{QVariant(0), QVariant(0)};
    aggregateRows(app, "DMin", expression, domain, criteria, params, databasePath, {}, QVariant(0),
                  [&found](QVariant&, const QVariant& v, bool first) {
                      keepSmallest(found.smallest, v, first);
                      keepLargest(found.largest, v, first);
                  });
    return found;
}

}  // namespace core
