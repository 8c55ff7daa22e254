/*
 * Removes stored findings whose record no longer exists before the check report is built.
 * PrepareCheckReport drives the work: OrphanedFindings first collects the complete list, by one
 * SQL comparison per entry of FindingKeySources and then by comparing the keyed form's findings
 * with a key set in memory. DeleteOrphanedFindings deletes that list in one transaction, so a
 * search that fails anywhere leaves the table unchanged.
 */
#include "plausi/report/CheckReport.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <QSet>

#include <optional>

namespace plausi::report {

namespace {

// The findings of the keyed form whose record the school no longer has.
platform::Status AppendOrphanedKeyedFindings(core::App& app, platform::db::Database& survey,
                                             const RecordKeysOfForm& form, QList<FindingRef>& found)
{
    // No value and an empty set mean different things: without a value no finding of the form is
    // reported, while an empty set makes each of its findings, apart from the whole-form ones, an
    // orphan.
    const std::optional<QSet<QString>> ids = form.keys ? form.keys(app) : std::nullopt;
    if (!ids)
        return {};
    auto rs = survey.openRecordset(QStringLiteral("SELECT zSNR, ID, Beleg FROM PlausiTabelle WHERE zSNR = ? AND "
                                                  "Beleg = ? AND ID <> ?"),
                                   {app.school.CurrentSchoolNumber, form.beleg, form.wholeFormId});
    if (!rs.ok())
        return rs.error();
    for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
        const QString id = platform::db::toText(r.value(1));
        if (!ids->contains(id))
            found.append(FindingRef{platform::db::toText(r.value(0)), id,
                                    static_cast<int>(platform::db::toLong(r.value(2)))});
        if (const platform::Status moved = r.moveNext(); !moved.ok())
            return moved;
    }
    return {};
}

}  // namespace

QList<FindingKeySource> FindingKeySources(const core::SchoolContext& school)
{
    // Each expression must build exactly the text stored as the finding's ID, because the two are
    // compared for equality; a differing key would make findings of existing records look
    // orphaned. The parts are joined without a separator, so U71UENR 12 and U71SatzId 345 give
    // "12345". For classes the parts depend on the kind of school.
    return {
        {6, QStringLiteral("Satz61"), QStringLiteral("Satz61.L61LEHK"), QStringLiteral("LID-Gesamtfehler")},
        {7, QStringLiteral("Satz71"), QStringLiteral("Satz71.U71UENR & Satz71.U71SatzId"),
         QStringLiteral("UVD-Gesamtfehler")},
        {8, QStringLiteral("Satz81"),
         school.IsVocationalCollege ? QStringLiteral("Satz81.K81XYKL & Satz81.K81TK")
                                    : QStringLiteral("Satz81.K81JG & Satz81.K81P & Satz81.K81TK"),
         QStringLiteral("KLD-Gesamtfehler")},
    };
}

platform::Result<QList<FindingRef>> OrphanedFindings(core::App& app, const RecordKeysOfForm& keyedForm)
{
    QList<FindingRef> found;
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    for (const FindingKeySource& source : FindingKeySources(app.school)) {
        // PlausiTabelle is read through its link in KVQPC.MDB, beside the
        // survey table whose rows it is compared with.
        const QString statement =
            u"SELECT PlausiTabelle.zSNR, PlausiTabelle.ID, PlausiTabelle.Beleg FROM PlausiTabelle "
            u"WHERE PlausiTabelle.zSNR = ? AND PlausiTabelle.Beleg = " + QString::number(source.beleg)
            + u" AND PlausiTabelle.ID <> ? AND NOT EXISTS (SELECT * FROM " + source.table + u" WHERE "
            + source.table + u".zSNR = PlausiTabelle.zSNR AND (" + source.keyExpression + u") = PlausiTabelle.ID)";
        // The parameters fill the question marks in order, first the school number, then the
        // whole-form Id. Table names and key expressions cannot be bound as parameters, so they
        // are joined into the text; they come from the fixed list above.
        auto rs = survey->openRecordset(statement, {app.school.CurrentSchoolNumber, source.wholeFormId});
        if (!rs.ok())
            return rs.error();
        platform::db::Recordset& r = *rs.value();
        while (!r.eof()) {
            found.append(FindingRef{platform::db::toText(r.value(0)), platform::db::toText(r.value(1)),
                                    static_cast<int>(platform::db::toLong(r.value(2)))});
            // A failed step ends the search with an error instead of a shorter list, so nothing is
            // deleted on the strength of a partial read.
            if (const platform::Status moved = r.moveNext(); !moved.ok())
                return moved.error();
        }
    }
    // The keyed form's keys come from its own rules, the ones its check run
    // records under and its window looks up by.
    if (const platform::Status s = AppendOrphanedKeyedFindings(app, *survey, keyedForm, found); !s.ok())
        return s.error();
    return found;
}

namespace {

platform::Status DeleteOrphanedFindings(core::App& app, const RecordKeysOfForm& keyedForm)
{
    auto orphans = OrphanedFindings(app, keyedForm);
    if (!orphans.ok())
        return orphans.error();
    platform::db::Database* survey = app.db.SurveyDb.get();
    // With no orphans no transaction is opened, and the call counts as a success.
    if (!survey || orphans.value().isEmpty())
        return {};
    // One unit of work: the findings go together or stay together.
    platform::db::Transaction transaction(*survey);
    if (!transaction.started().ok())
        return transaction.started();
    // A record with three findings appears three times with the same school, ID and Beleg. The
    // first DELETE removes all three rows and the other two match nothing. An error leaves the
    // loop before the commit.
    for (const FindingRef& f : orphans.value())
        if (auto deleted = survey->execute(
                QStringLiteral("DELETE * FROM PlausiTabelle WHERE zSNR = ? AND Id = ? AND Beleg = ?;"),
                {f.zSNR, f.ID, f.Beleg});
            !deleted.ok())
            return deleted.error();
    return transaction.commit();
}

}  // namespace

bool PrepareCheckReport(core::App& app, const RecordKeysOfForm& keyedForm)
{
    core::SetStatusText(app.ui, QStringLiteral("Bereite Prüfbericht vor"), true);
    core::BeginBusy(app.ui);
    const platform::Status deleted = DeleteOrphanedFindings(app, keyedForm);
    // Status text and busy state are reset on success and failure alike, and before the failure is
    // shown, so that the message does not appear while the program still looks busy.
    core::SetStatusText(app.ui, QString());
    core::EndBusy(app.ui);
    return core::ShowFailureOf(app, QStringLiteral("Fehler beim Löschen der verwaisten Prüfergebnisse"), deleted);
}

}  // namespace plausi::report
