#include "plausi/report/CheckReport.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

namespace plausi::report {

namespace {

// The key of a leaver track, as the leaver check run builds it for the
// school's kind.
QString LeaverKey(const core::SchoolContext& school)
{
    const QString& number = school.CurrentSchoolNumber;
    if (school.IsAdultEducationCollege) {
        if (number == core::kCollegeWithOwnRules)
            return QStringLiteral("Trim(Satz51.V51JG) & ' ' & Trim(Satz51.V51SFZ) & ' ' & Trim(Satz51.V51FKNEU)");
        return QStringLiteral("Trim(Satz51.V51JG) & ' ' & Trim(Satz51.V51SFZ)");
    }
    if (school.IsVocationalCollege)
        return QStringLiteral("Trim(Satz51.V51SGL) & ' ' & Trim(Satz51.V51FKNEU) & ' ' & Trim(Satz51.V51JG) & ' ' & "
                              "Trim(Satz51.V51FSP) & ' ' & Satz51.V51SBH");
    if (school.IsWaldorfSchool) {
        if (number == core::kWaldorfSchoolWithOwnRules)
            return QStringLiteral("Trim(Satz51.V51JG) & ' ' & Trim(Satz51.V51SGL) & ' ' & Trim(Satz51.V51FKNEU) & ' ' & "
                                  "Trim(Satz51.V51FSP) & ' ' & Satz51.V51SBH");
        return QStringLiteral("Trim(Satz51.V51JG) & ' ' & Trim(Satz51.V51FSP) & ' ' & Satz51.V51SBH");
    }
    return QStringLiteral("Trim(Satz51.V51JG) & ' ' & Trim(Satz51.V51SGL) & ' ' & Trim(Satz51.V51FSP) & ' ' & "
                          "Satz51.V51SBH");
}

}  // namespace

QList<FindingKeySource> FindingKeySources(const core::SchoolContext& school)
{
    return {
        {6, QStringLiteral("Satz61"), QStringLiteral("Satz61.L61LEHK"), QStringLiteral("LID-Gesamtfehler")},
        {7, QStringLiteral("Satz71"), QStringLiteral("Satz71.U71UENR & Satz71.U71SatzId"),
         QStringLiteral("UVD-Gesamtfehler")},
        {8, QStringLiteral("Satz81"),
         school.IsVocationalCollege ? QStringLiteral("Satz81.K81XYKL & Satz81.K81TK")
                                    : QStringLiteral("Satz81.K81JG & Satz81.K81P & Satz81.K81TK"),
         QStringLiteral("KLD-Gesamtfehler")},
        {11, QStringLiteral("Satz51"), LeaverKey(school), QStringLiteral("SCD012-Gesamtfehler")},
    };
}

QList<FindingRef> OrphanedFindings(core::App& app)
{
    QList<FindingRef> found;
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return found;
    for (const FindingKeySource& source : FindingKeySources(app.school)) {
        // PlausiTabelle is read through its link in KVQPC.MDB, beside the
        // survey table whose rows it is compared with.
        const QString statement =
            u"SELECT PlausiTabelle.zSNR, PlausiTabelle.ID, PlausiTabelle.Beleg FROM PlausiTabelle "
            u"WHERE PlausiTabelle.zSNR = ? AND PlausiTabelle.Beleg = " + QString::number(source.beleg)
            + u" AND PlausiTabelle.ID <> ? AND NOT EXISTS (SELECT * FROM " + source.table + u" WHERE "
            + source.table + u".zSNR = PlausiTabelle.zSNR AND (" + source.keyExpression + u") = PlausiTabelle.ID)";
        auto rs = survey->openRecordset(statement, {app.school.CurrentSchoolNumber, source.wholeFormId});
        if (!rs.ok())
            continue;
        platform::db::Recordset& r = *rs.value();
        while (!r.eof()) {
            found.append(FindingRef{platform::db::toText(r.value(0)), platform::db::toText(r.value(1)),
                                    static_cast<int>(platform::db::toLong(r.value(2)))});
            if (!r.moveNext().ok())
                break;
        }
    }
    return found;
}

void PrepareCheckReport(core::App& app)
{
    core::SetStatusText(app.ui, QStringLiteral("Bereite Prüfbericht vor"), true);
    core::BeginBusy(app.ui);
    const QList<FindingRef> orphans = OrphanedFindings(app);
    if (platform::db::Database* survey = app.db.SurveyDb.get(); survey && !orphans.isEmpty()) {
        // One unit of work for speed; a finding that cannot be deleted is
        // passed over and the others still go.
        platform::db::Transaction transaction(*survey);
        for (const FindingRef& f : orphans)
            (void)survey->execute(QStringLiteral("DELETE * FROM PlausiTabelle WHERE zSNR = ? AND Id = ? AND Beleg = ?;"),
                                  {f.zSNR, f.ID, f.Beleg});
        (void)transaction.commit();
    }
    core::SetStatusText(app.ui, QString());
    core::EndBusy(app.ui);
}

}  // namespace plausi::report
