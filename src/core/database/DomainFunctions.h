#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace platform::db {
class Database;
}

namespace core {

class App;

// A criteria text and the values its "?" take, in order: a criteria that
// travels from where it is built to where it is asked, its values bound.
struct BoundCriteria {
    QString criteria;
    QVariantList values;
};

// The rows of the school logged in: "<column> = ?" with its school number.
BoundCriteria CurrentSchoolCriteria(const App& app, const QString& column);

// A read-only connection to a database file, kept open for the next call
// (the connections the domain functions read through); a connection outside
// a transaction sees every committed row. Null when the file does not open.
platform::db::Database* CachedReadConnection(App& app, const QString& path, const QString& connect = {});

// One question about the rows of a table or query of the database file
// named by app.db.CurrentDomainDbPath (or by databasePath when given):
// "SELECT <expression> FROM <domain>[ WHERE <criteria>];". Each call sees
// every committed row. A missing expression or domain and every failure are
// reported in a message ("Fehler bei DCount: ..."); the function then gives
// its start value or what it had reached.

// The number of matching rows; -1 after an error. Counts above 32767 are
// returned as they are.
int DCount(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria = {},
           const QString& databasePath = {}, const QString& connect = {});
// The same, the criteria's "?" taking `params` in order.
int DCount(App& app, const QString& expression, const QString& domain, const QString& criteria,
           const QVariantList& params, const QString& databasePath = {});

// The same count asked on an open database of the program's own (a file the
// program holds open anyway): no second connection has to read the file's
// definitions again after the program's writes, and the program's own
// uncommitted rows count as well. Failures are reported as above.
int DCount(App& app, platform::db::Database& database, const QVariant& expression, const QVariant& domain,
           const QVariant& criteria = {});

// The first field of the first matching row; "" when there is none or it is Null.
QVariant DLookup(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria = {},
                 const QString& databasePath = {}, const QString& connect = {});
// The same, the criteria's "?" taking `params` in order (values from the
// data or the user, never written into the criteria's text).
QVariant DLookup(App& app, const QString& expression, const QString& domain, const QString& criteria,
                 const QVariantList& params, const QString& databasePath = {});

// The sum of the numeric values of the first field; 0 without rows.
QVariant DSum(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria = {},
              const QString& databasePath = {}, const QString& connect = {});
// The same, the criteria's "?" taking `params` in order.
QVariant DSum(App& app, const QString& expression, const QString& domain, const QString& criteria,
              const QVariantList& params, const QString& databasePath = {});

// The largest value, starting from the first row's; any Null makes it Null.
QVariant DMax(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria = {},
              const QString& databasePath = {}, const QString& connect = {});
// The same, the criteria's "?" taking `params` in order.
QVariant DMax(App& app, const QString& expression, const QString& domain, const QString& criteria,
              const QVariantList& params, const QString& databasePath = {});

// The smallest value, starting from the first row's; later Nulls are passed over.
QVariant DMin(App& app, const QVariant& expression, const QVariant& domain, const QVariant& criteria = {},
              const QString& databasePath = {}, const QString& connect = {});
// The same, the criteria's "?" taking `params` in order.
QVariant DMin(App& app, const QString& expression, const QString& domain, const QString& criteria,
              const QVariantList& params, const QString& databasePath = {});

// DMin and DMax of the same values, read once: each as it gives it alone.
struct SmallestAndLargest {
    QVariant smallest;
    QVariant largest;
};
SmallestAndLargest DMinAndMax(App& app, const QString& expression, const QString& domain, const QString& criteria,
                              const QVariantList& params, const QString& databasePath = {});

// The statement a domain function reads.
QString DomainStatement(const QString& expression, const QString& domain, const QString& criteria);

}  // namespace core
