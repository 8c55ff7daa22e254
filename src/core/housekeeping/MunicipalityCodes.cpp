/*
 * Fills empty municipality keys in two tables of the survey database by looking up each row's
 * place name in the key tables database. Both public fill functions pass their table and column
 * names to one shared pass, which walks the current school's rows and asks MunicipalityKeyOfPlace
 * for the key. Both databases must be open before either is called.
 */
#include "core/housekeeping/MunicipalityCodes.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <QHash>

namespace core {

namespace {

// The table name becomes part of the SQL text, so pass only fixed names, as both callers do; the
// school number is bound. The first failure ends the walk and is returned.
platform::Status FillMunicipalityCodes(core::App& app, const QString& table, const QString& placeColumn,
                                       const QString& keyColumn)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    platform::db::Database* keyTables = app.db.KeyTablesDb.get();
    if (!survey || !keyTables)
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    auto rs = survey->openRecordset(u"SELECT * FROM " + table + u" WHERE zSNR = ?", {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    QHash<QString, QString> keyOfPlace;  // each place looked up once
    if (platform::Status walked = platform::db::ForEachRow(r, [&]() -> platform::Status {
        const QString place = platform::db::toText(r.value(placeColumn));
        // A key of blanks alone counts as missing and is replaced.
        if (place.isEmpty() || !platform::db::toText(r.value(keyColumn)).trimmed().isEmpty())
            return {};
        auto known = keyOfPlace.constFind(place);
        if (known == keyOfPlace.cend()) {
            auto found = MunicipalityKeyOfPlace(*keyTables, place);
            if (!found.ok())
                return found.error();
            // The fallback key is stored too, so three rows with the same unknown place cost one
            // query.
            known = keyOfPlace.insert(place, found.value());
        }
        if (platform::Status s = r.edit(); !s.ok())
            return s;
        if (platform::Status s = r.setValue(keyColumn, *known); !s.ok())
            return s;
        if (platform::Status s = r.update(); !s.ok())
            return s;
        return {};
    }); !walked.ok())
        return walked;
    return {};
}

}  // namespace

platform::Result<QString> MunicipalityKeyOfPlace(platform::db::Database& keyTables, const QString& place)
{
    auto found = keyTables.scalar(QStringLiteral("SELECT REGSCHL FROM zlt_plz_ort WHERE ORT = ?"), {place});
    if (!found.ok())
        return found.error();
    const QString key = platform::db::toText(found.value());
    // An empty key in the table gives the fallback as well.
    return key.isEmpty() ? QString::fromUtf16(kUnknownPlaceKey) : key;
}

platform::Status FillResidenceMunicipalityCodes(core::App& app)
{
    return FillMunicipalityCodes(app, QStringLiteral("Satz94"), QStringLiteral("X94WO"), QStringLiteral("X94GMKZ"));
}

platform::Status FillTrainingPlaceMunicipalityCodes(core::App& app)
{
    core::BeginBusy(app.ui);
    core::SetStatusText(app.ui, QStringLiteral("Überprüfung der Gemeindekennzahlen"), true);
    // The result is held until the end so that a failure also clears the status text and ends the
    // busy state.
    const platform::Status s =
        FillMunicipalityCodes(app, QStringLiteral("Satz96"), QStringLiteral("X96AO"), QStringLiteral("X96GMKZ"));
    core::SetStatusText(app.ui, QString());
    core::EndBusy(app.ui);
    return s;
}

}  // namespace core
