/*
 * Loads the error rules of one school form and one beleg into the catalogue held in State(app),
 * and reads stored errors back for display. ErrorClassOf answers from that catalogue, so
 * LoadErrorRulesForForm has to run first and again when the beleg or school form changes.
 * ErrorStateColour and BuildErrorListSql work from PlausiTabelle and do not need the loaded
 * catalogue.
 */
#include "plausi/ErrorCatalogue.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"

namespace plausi {


platform::Status LoadErrorRulesForForm(core::App& app, int beleg)
{
    ErrorCatalogue& c = State(app).catalogue;
    // The old rules go before anything can fail, so a failed load cannot leave those of another
    // beleg in use.
    c.clear();
    c.schoolForm = app.school.SchoolForm;
    c.beleg = beleg;
    platform::db::Database* db = app.db.KeyTablesDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQTABS.MDB ist nicht geöffnet.")};
    // The column order fixes the indexes read below: 0 is FC, 1 is MK, 2 is BC. The values are
    // bound by position, SF before BC.
    auto rs = db->openRecordset(
        QStringLiteral("SELECT DISTINCTROW FehlerTabelle_2014.FC, FehlerTabelle_2014.MK, FehlerTabelle_2014.BC, FehlerTabelle_2014.SF "
        "FROM FehlerTabelle_2014 WHERE ((FehlerTabelle_2014.SF = ?) AND (FehlerTabelle_2014.BC = ?) "
        "AND (FehlerTabelle_2014.Quilma_KVQPC = 1 OR FehlerTabelle_2014.Quilma_KVQPC = 2));"),
        {app.school.SchoolForm, beleg});
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    while (!r.eof()) {
        const QString mk = platform::db::toText(r.value(1));
        // Only the first character of MK counts as the class; an empty MK gives a null QChar.
        c.add(ErrorRule{platform::db::toText(r.value(0)), static_cast<int>(platform::db::toLong(r.value(2))),
                        mk.isEmpty() ? QChar() : mk.at(0)});
        if (platform::Status moved = r.moveNext(); !moved.ok()) {
            // Never a part of the catalogue: a code cut off would be
            // stored without its class.
            c.clear();
            return moved;
        }
    }
    // Set only after the last row, so loaded stands for a complete catalogue.
    c.loaded = true;
    return {};
}

QChar ErrorClassOf(core::App& app, const QString& code)
{
    return State(app).catalogue.classOf(code);
}

// Gives the Art digit that ErrorStateColour counts by: 'H' becomes "1", while a letter without a
// case, such as 'X', comes back as "X" and falls in none of its counts.
QString ArtOfClass(QChar errorClass)
{
    switch (errorClass.unicode()) {
    case u'H': return QStringLiteral("1");
    case u'M': return QStringLiteral("2");
    case u'K': return QStringLiteral("3");
    default: return QString(errorClass);
    }
}

quint32 ErrorStateColour(core::App& app, const QString& id)
{
    // DCount is handed no database, so the path is set before the first count. It is not put back
    // here.
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    auto count = [&](const char* art) {
        return core::DCount(app, QStringLiteral("*"), QStringLiteral("PlausiTabelle"),
                            QStringLiteral("zSNR = ? And ID = ? And Art = ?"),
                            {app.school.CurrentSchoolNumber, id, QString::fromLatin1(art)});
    };
    const int hard = count("1");
    const int must = count("2");
    const int hints = count("3");
    // The gravest kind present decides: 0 hard, 2 must and 5 hints give kMustErrorColour. Three
    // zeros reach the last return as well, so the colour alone does not tell that errors exist.
    if (hard <= 0 && must > 0)
        return kMustErrorColour;
    if (hard <= 0 && hints > 0)
        return kHintColour;
    return app.options.RedWeaknessColours ? kHardErrorColourRedWeakness : kHardErrorColour;
}

ErrorListQuery BuildErrorListSql(core::App& app, const QString& checkId, int beleg, bool reconciliationWindowOpen)
{
    ErrorListQuery query;
    // The inner join drops stored errors that have no rule for their beleg, though
    // ErrorStateColour still counts them.
    query.statement = QString::fromUtf16(
        u"SELECT DISTINCTROW PlausiTabelle.Symbol, PlausiTabelle.Art, FehlerTabelle_2014.FBeschreibung AS FText,"
        u"PlausiTabelle.Info FROM (FehlerTabelle_2014 INNER JOIN PlausiTabelle ON (FehlerTabelle_2014.BC = "
        u"PlausiTabelle.Beleg) AND (FehlerTabelle_2014.FC = PlausiTabelle.Symbol)) WHERE ((PlausiTabelle.zSNR = ?"
        u") AND (PlausiTabelle.Id = ?) AND (PlausiTabelle.Beleg = ?) AND (FehlerTabelle_2014.SF = ?"
        u") AND (Fehlertabelle_2014.Quilma_KVQPC = 1 OR Fehlertabelle_2014.Quilma_KVQPC = 2)) ");
    // Same order as the question marks above: zSNR, Id, Beleg, SF.
    query.params = {app.school.CurrentSchoolNumber, checkId, beleg, app.school.SchoolForm};
    // Narrows the list to symbols beginning with K, with * as the Jet wildcard. It adds no
    // parameter and must stand before ORDER BY.
    if (reconciliationWindowOpen)
        query.statement += u"AND PlausiTabelle.Symbol LIKE 'K*' ";
    query.statement += u" ORDER BY PlausiTabelle.Art, PlausiTabelle.Symbol;";
    return query;
}

}  // namespace plausi
