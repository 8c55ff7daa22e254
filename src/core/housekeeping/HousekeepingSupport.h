#pragma once

#include "platform/base/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Database;
class Recordset;
}

// Small tools shared by the housekeeping passes (data repairs, orphan
// clean-up, class keys, relinking, merges, code remapping).
namespace core {

class App;

namespace housekeeping {

// A text as a bound value: an empty text, null or not, is the text "",
// never Null, so that "= ?" finds the rows holding "".
QVariant boundText(const QString& text);

// The text of a value as the engine's & gives it: "" for Null.
QString text(const QVariant& value);
// A number of a value; 0 for Null and texts that hold none.
double number(const QVariant& value);

// Executes one statement on the pass's database; its failure as a Status.
platform::Status run(platform::db::Database& db, const QString& statement, const QVariantList& params = {});

// The date that marks a row as not yet checked (31 March 1953).
QDate notYetCheckedDate();

// Counts and look-ups on one open database: unlike the domain functions,
// which read through connections of their own, these see what the pass
// has written inside its transaction. A failure shows the domain function's
// message ("Fehler bei DCount: ...") and gives its value (-1, ""). The
// criteria's "?" take `params` in order.
int countRows(App& app, platform::db::Database& db, const QString& domain, const QString& criteria,
              const QVariantList& params = {});
QVariant lookup(App& app, platform::db::Database& db, const QString& expression, const QString& domain,
                const QString& criteria, const QVariantList& params = {});

// Executes the statements in order, each taking the same values; the first
// failure ends the list.
platform::Status executeAll(platform::db::Database& db, const QStringList& statements,
                            const QVariantList& params = {});

// Moves to the next row; the failure of a move is a failure of the pass.
platform::Status next(platform::db::Recordset& rs);

}  // namespace housekeeping
}  // namespace core
