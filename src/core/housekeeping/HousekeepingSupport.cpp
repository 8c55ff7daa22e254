/*
 * Thin helpers between the housekeeping passes and the database layer: they turn values into text
 * or numbers, and run statements, counts and look-ups on a connection the caller hands in.
 * Statement failures come back as a Status, while failed counts and look-ups show a message and
 * return a substitute value. None of them opens a transaction, so what they write belongs to
 * whatever unit the caller has open.
 */
#include "core/housekeeping/HousekeepingSupport.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace core::housekeeping {

namespace {

void reportDomainError(App& app, const char* name, const QString& description)
{
    app.ui.show({u"Fehler bei " + QLatin1String(name) + u": " + description, {}, platform::ui::Icon::None,
                 platform::ui::Buttons::Ok, 0, {}});
}

}  // namespace

QVariant boundText(const QString& text)
{
    // A default-made QString is null as well as empty, and a QVariant keeps that null state; the
    // literal "" is empty without being null.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QString text(const QVariant& value)
{
    return platform::db::toText(value);
}

double number(const QVariant& value)
{
    return platform::db::toNumber(value).value_or(0.0);
}


QDate notYetCheckedDate()
{
    return QDate(1953, 3, 31);
}

int countRows(App& app, platform::db::Database& db, const QString& domain, const QString& criteria,
              const QVariantList& params)
{
    const auto n = db.countRows(DomainStatement(QStringLiteral("*"), domain, criteria), params);
    if (!n.ok()) {
        // The message appears here, so a caller only has to tell -1 (failed) from 0 (no row).
        reportDomainError(app, "DCount", n.error().description);
        return -1;
    }
    return static_cast<int>(n.value());
}

QVariant lookup(App& app, platform::db::Database& db, const QString& expression, const QString& domain,
                const QString& criteria, const QVariantList& params)
{
    const auto v = db.scalar(DomainStatement(expression, domain, criteria), params);
    if (!v.ok()) {
        reportDomainError(app, "DLookup", v.error().description);
        return QString();
    }
    // Null becomes empty text too, so by the returned value alone an empty field, a Null and a
    // failure look alike.
    return platform::db::isNull(v.value()) ? QVariant(QString()) : v.value();
}

platform::Status run(platform::db::Database& db, const QString& statement, const QVariantList& params)
{
    if (auto r = db.execute(statement, params); !r.ok())
        return r.error();
    return {};
}

platform::Status executeAll(platform::db::Database& db, const QStringList& statements, const QVariantList& params)
{
    // All statements share one parameter list, so each must have the same placeholders in the same
    // order. Those run before a failure stay done unless the caller's transaction undoes them.
    for (const QString& statement : statements)
        if (auto r = db.execute(statement, params); !r.ok())
            return r.error();
    return {};
}

platform::Status next(platform::db::Recordset& rs)
{
    return rs.moveNext();
}

}  // namespace core::housekeeping
