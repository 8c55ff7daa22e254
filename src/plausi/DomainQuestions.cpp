/*
 * Answers questions about table rows with statements built by core::DomainStatement and turns each
 * failure into a fixed fallback value. The four question methods first check the database handle,
 * then run the statement and read the result. Their failures meet in report, which shows a message
 * for the first one only. No method clears that flag, so a new run needs a fresh object to speak
 * again.
 */
#include "plausi/DomainQuestions.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace plausi {

// The flag is shared by all functions: after a failed DCount, a failed DSum is silent too, and the
// caller sees only its fallback value.
void DomainQuestions::report(core::App& app, const char* function, const QString& text)
{
    if (m_reported)
        return;
    // Set before the message goes out, so a question failing while show is still running cannot
    // open a second one.
    m_reported = true;
    app.ui.show({.text = u"Fehler bei " + QString::fromLatin1(function) + u": " + text});
}

int DomainQuestions::count(core::App& app, platform::db::Database* db, const QString& domain,
                                const QString& criteria, const QVariantList& params)
{
    if (!db) {
        report(app, "DCount", QStringLiteral("Die Datenbank ist nicht geöffnet."));
        // -1 keeps a failure apart from 0, the count when no row matches.
        return -1;
    }
    auto n = db->scalar(core::DomainStatement(QStringLiteral("Count(*)"), domain, criteria), params);
    if (!n.ok()) {
        report(app, "DCount", n.error().description);
        return -1;
    }
    return n.value().toInt();
}

QString DomainQuestions::lookup(core::App& app, platform::db::Database* db, const QString& expression,
                                     const QString& domain, const QString& criteria, const QVariantList& params)
{
    if (!db) {
        report(app, "DLookup", QStringLiteral("Die Datenbank ist nicht geöffnet."));
        return {};
    }
    auto rs = db->openRecordset(core::DomainStatement(expression, domain, criteria), params);
    if (!rs.ok()) {
        report(app, "DLookup", rs.error().description);
        return {};
    }
    const platform::db::Recordset& r = *rs.value();
    // eof is asked first because an empty result has no current row to read.
    return r.eof() ? QString() : platform::db::toText(r.value(0));
}

// Adds the rows up here instead of asking the database for a Sum: the expression is selected for
// each row and its first column added. Rows without a number are skipped, and no rows give 0.
double DomainQuestions::sum(core::App& app, platform::db::Database* db, const QString& expression,
                                 const QString& domain, const QString& criteria, const QVariantList& params)
{
    if (!db) {
        report(app, "DSum", QStringLiteral("Die Datenbank ist nicht geöffnet."));
        return 0;
    }
    auto rs = db->openRecordset(core::DomainStatement(expression, domain, criteria), params);
    if (!rs.ok()) {
        report(app, "DSum", rs.error().description);
        return 0;
    }
    double total = 0;
    for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
        if (const auto v = platform::db::toNumber(r.value(0)))
            total += *v;
        if (platform::Status s = r.moveNext(); !s.ok()) {
            report(app, "DSum", s.error().description);
            break;
        }
    }
    return total;
}

QStringList DomainQuestions::row(core::App& app, platform::db::Database* db, const QString& columns,
                                      const QString& domain, const QString& criteria, const QVariantList& params)
{
    if (!db) {
        report(app, "DLookup", QStringLiteral("Die Datenbank ist nicht geöffnet."));
        return {};
    }
    auto rs = db->openRecordset(core::DomainStatement(columns, domain, criteria), params);
    if (!rs.ok()) {
        report(app, "DLookup", rs.error().description);
        return {};
    }
    const platform::db::Recordset& r = *rs.value();
    QStringList texts;
    if (r.eof())
        return texts;
    // Texts keep the order of the selected columns, so callers can pick them by position.
    for (int i = 0; i < r.fieldCount(); ++i)
        texts.append(platform::db::toText(r.value(i)));
    return texts;
}

}  // namespace plausi
