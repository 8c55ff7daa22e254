#pragma once

#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"

#include <QChar>
#include <QString>
#include <QVariantList>

namespace core {
class App;
}

namespace plausi {

// Reads the catalogue rows of the school's form (both characters, "G "
// keeps its blank) and of the Beleg, in the order the database gives them.
// A failure leaves the catalogue empty and not loaded, and is returned: a
// run without its catalogue would class every finding as none.
platform::Status LoadErrorRulesForForm(core::App& app, int beleg);

// The class letter of an error code ("H", "M", "K"; codes compared trimmed
// and exactly, the first row wins); a blank when the code has no row.
QChar ErrorClassOf(core::App& app, const QString& code);

// "H" -> "1", "M" -> "2", "K" -> "3", anything else unchanged.
QString ArtOfClass(QChar errorClass);

// The colour of an error button for the findings of one Id: red (pink with
// the colour option) for a hard error, orange for a must-error, yellow for
// hints.
quint32 ErrorStateColour(core::App& app, const QString& id);

inline constexpr quint32 kHardErrorColour = 255;
inline constexpr quint32 kHardErrorColourRedWeakness = 16744703;
inline constexpr quint32 kMustErrorColour = 33023;
inline constexpr quint32 kHintColour = 65535;

// The statement of the error list of one Id (codes of the school's form
// only; with a reconciliation window of the examination results open only
// the codes that begin with K), the school, Id, form sheet and school form
// bound in that order.
using ErrorListQuery = platform::db::BoundStatement;
ErrorListQuery BuildErrorListSql(core::App& app, const QString& checkId, int beleg, bool reconciliationWindowOpen);

}  // namespace plausi
