/*
 * Finds a municipality key for a place, and the coordinates for such a key, in the key tables
 * database. Both searches go through one helper that turns a missing row, Null or a failure into
 * an empty text, so an empty text is the signal to try the next table or keep a default. A failure
 * is shown to the user but does not stop the search, so one call can show several messages.
 */
#include "imports/MunicipalityKeyLookup.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/ui/MessageService.h"

namespace imports {

namespace {

void reportLookupFailure(core::App& app, const QString& description)
{
    app.ui.show({QStringLiteral("Fehler bei DLookup: ") + description, {}, platform::ui::Icon::None,
                 platform::ui::Buttons::Ok, 0, {}});
}

// The first field of the first row as text; "" for no row, Null or a
// failure, which is reported.
QString lookup(core::App& app, const QString& statement, const QVariantList& values)
{
    platform::db::Database* keyTables = app.db.KeyTablesDb.get();
    if (!keyTables) {
        reportLookupFailure(app, QStringLiteral("Die Schlüsseltabellen sind nicht geöffnet."));
        return {};
    }
    auto found = keyTables->scalar(statement, values);
    if (!found.ok()) {
        reportLookupFailure(app, found.error().description);
        return {};
    }
    return platform::db::toText(found.value());
}

}  // namespace

QString LiteralLikePattern(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size());
    for (QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[') {
            pattern.append(u'[');
            pattern.append(c);
            pattern.append(u']');
        } else {
            pattern.append(c);
        }
    }
    return pattern;
}

QString LookupMunicipalityKey(core::App& app, const QString& place, const QString& postcode)
{
    QString key = lookup(app, QStringLiteral("SELECT REGSCHL FROM zlt_plz_ort WHERE ORT = ?;"), {place});
    // The outer stars are added after the place is bracketed, so they alone act as wildcards. "Au"
    // gives "*Au*", which also fits "Aurich"; the postcode narrows that down.
    if (key.isEmpty())
        key = lookup(app, QStringLiteral("SELECT REGSCHL FROM zlt_plz_ort WHERE ORT Like ? And PLZ = ?;"),
                     {QVariant(u'*' + LiteralLikePattern(place) + u'*'), postcode});
    if (key.isEmpty())
        key = lookup(app, QStringLiteral("SELECT REGSCHL FROM Bundesländer WHERE ORT = ?;"), {place});
    return key;
}

MunicipalityCoordinates LookupMunicipalityCoordinates(core::App& app, const QString& municipalityKey)
{
    MunicipalityCoordinates c;
    // Each coordinate has its own query, so one can be found while the other keeps its "0".
    if (QString v = lookup(app, QStringLiteral("SELECT Hochwert FROM Gauss_Krüger WHERE GemKZ = ?;"), {municipalityKey});
        !v.isEmpty())
        c.northing = v;
    if (QString v = lookup(app, QStringLiteral("SELECT Rechtswert FROM Gauss_Krüger WHERE GemKZ = ?;"), {municipalityKey});
        !v.isEmpty())
        c.easting = v;
    return c;
}

}  // namespace imports
