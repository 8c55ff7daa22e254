/*
 * Moves detail rows of one school from one class key to another, with a single update statement
 * per table. Both public functions go through the same helper, which limits each update to the
 * current school number and the old key. No transaction is opened here, so a caller that needs all
 * tables or none has to hold one around the call.
 */
#include "core/housekeeping/ClassRenaming.h"

#include "core/App.h"
#include "platform/db/Database.h"

namespace core {

namespace {

platform::Status renameIn(App& app, const QString& table, const QString& column, const QString& oldKey,
                          const QString& newKey)
{
    // Only rows whose key equals the old key change; both keys are values
    // of rows and reach the statement bound.
    auto r = app.db.SurveyDb->execute(u"Update " + table + u" Set " + column + u"  = ? Where zSNR = ? And " + column
                                          + u" = ?;",
                                      {newKey, app.school.CurrentSchoolNumber, oldKey});
    if (!r.ok())
        return r.error();
    return {};
}

}  // namespace

platform::Status RenameClassInDetails(App& app, const QString& oldKey, const QString& newKey)
{
    // Table and column names are pasted into the statement text, as they cannot be bound, so they
    // have to stay fixed literals.
    static const std::pair<const char*, const char*> tables[] = {
        {"Satz82", "K82KLAKX"}, {"Satz83", "K83KLAKX"}, {"Satz87", "K87KLAKX"},
        {"Satz94", "X94KLAKX"}, {"Satz95", "X95KLAKX"},
    };
    for (const auto& [table, column] : tables)
        if (platform::Status s = renameIn(app, QLatin1String(table), QLatin1String(column), oldKey, newKey); !s.ok())
            return s;
    return {};
}

platform::Status RenameClassInSatz98(App& app, const QString& oldKey, const QString& newKey)
{
    return renameIn(app, QStringLiteral("Satz98"), QStringLiteral("X98KLAKX"), oldKey, newKey);
}

}  // namespace core
