#include "surveys/abitur/checks/AbiturCheckRun.h"

#include "surveys/abitur/AbiReconciliation.h"
#include "surveys/abitur/checks/AbiturChecks.h"

#include "core/App.h"
#include "core/database/Databases.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/ErrorCatalogue.h"
#include "plausi/PlausiState.h"

namespace surveys::abitur::checks {

namespace {

using platform::Status;
using platform::db::toText;

enum class Rows { German, Foreign };
enum class Counts { NotFemale, Female };

// The row as the finding describes it: the key columns of the school kind
// and the birth year.
QString describe(const core::App& app, const platform::db::Recordset& r)
{
    QStringList parts;
    const QString schoolFormNumber = app.school.SchoolFormNumber.trimmed();
    if (app.school.SchoolForm == u"BK" || app.school.SchoolForm == u"SB")
        parts << toText(r.value(QStringLiteral("X93SGL"))) << toText(r.value(QStringLiteral("X93FKS")))
              << toText(r.value(QStringLiteral("X93AARTB")));
    else if (schoolFormNumber == QStringView(kComprehensiveSchoolNumber)
             || core::IsSchoolWithExaminationTracks(app.school.CurrentSchoolNumber))
        parts << toText(r.value(QStringLiteral("X93SGL")));
    parts << toText(r.value(QStringLiteral("GebJg")));
    return parts.join(u' ');
}

[[noreturn]] void fail(const platform::Error& e)
{
    throw CheckError(e.description.toStdString());
}

bool reconcile(AbiturRun& run, const char* code, Rows rows, Counts counts)
{
    platform::db::Database* db = run.app.db.SurveyDb.get();
    if (!db)
        throw CheckError("KVQPC.MDB ist nicht geöffnet.");
    const QString statement =
        rows == Rows::German
            ? QStringLiteral("SELECT * FROM AbiPLZwischenTabelle WHERE (Staat = '' OR Staat Is Null) And zSNR = ?")
            : QStringLiteral(
                  "SELECT * FROM AbiPLZwischenTabelle WHERE (Not Staat = '' And Not Staat Is Null) AND zSNR = ?");
    auto rs = db->openRecordset(statement, {run.app.school.CurrentSchoolNumber});
    if (!rs.ok())
        fail(rs.error());
    const QString leavers = counts == Counts::Female ? QStringLiteral("V54Weiblich") : QStringLiteral("V54Maennlich");
    const QString candidates =
        counts == Counts::Female ? QStringLiteral("X93Weiblich") : QStringLiteral("X93Maennlich");
    const QString mark = QLatin1String(code) + u' ';
    bool passed = true;
    for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
        passed = ReconciliationCount(r.value(leavers)) == ReconciliationCount(r.value(candidates));
        if (!passed) {
            // What the finding says is read with the mark, before the row is
            // written: a row read again after its own write costs the read
            // of the rows around it.
            const QString before = toText(r.value(QStringLiteral("Fehler")));
            QString info = describe(run.app, r);
            if (rows == Rows::Foreign)
                info += u" Nationalität: " + toText(r.value(QStringLiteral("Staat")));
            if (Status s = r.edit(); !s.ok())
                fail(s.error());
            if (Status s = r.setValue(QStringLiteral("Fehler"), QString(before + mark)); !s.ok()) {
                r.cancelUpdate();
                fail(s.error());
            }
            if (Status s = r.update(); !s.ok()) {
                r.cancelUpdate();
                fail(s.error());
            }
            SetInfo(run, info);
            run.recordFor(run.wholeFormId, QLatin1String(code));
        }
        if (Status s = r.moveNext(); !s.ok())
            fail(s.error());
    }
    return passed;
}

struct ReconciliationCheck {
    const char* code;
    bool (*check)(AbiturRun&);
};

const ReconciliationCheck kChecks[] = {
    {"K11", &K11},
    {"K12", &K12},
    {"K21", &K21},
    {"K22", &K22},
};

// The four checks in their order. A check that fails inside ends; the
// findings of the rows it walked stay, the failure is told as any check's
// of the run (the examination run's diagnostic box; "Fehler beim Ausführen
// des PL-Fehlers ABI_<code>" in "Daten prüfen", which then does not end as
// one without findings), the run does not pass as checked, and the next
// check runs. Window events run after each.
void runFourChecks(AbiturRun& run)
{
    for (const ReconciliationCheck& c : kChecks) {
        try {
            (void)c.check(run);
        } catch (const std::exception& e) {
            run.checkFailedInGroup(c.code, e);
        }
        run.app.ui.processEvents();
    }
}

// The school's stored findings of the four codes (the criterion of their
// deletion and of the closing count).
const QString kOwnFindings = QStringLiteral(
    "zSNR = ? And Id = 'Abi gesamt' AND (Symbol = 'K11' Or Symbol = 'K12' or Symbol = 'K21' Or Symbol = 'K22') "
    "And Beleg = 12");

}  // namespace

bool K11(AbiturRun& run)
{
    return reconcile(run, "K11", Rows::German, Counts::NotFemale);
}

bool K12(AbiturRun& run)
{
    return reconcile(run, "K12", Rows::German, Counts::Female);
}

bool K21(AbiturRun& run)
{
    return reconcile(run, "K21", Rows::Foreign, Counts::NotFemale);
}

bool K22(AbiturRun& run)
{
    return reconcile(run, "K22", Rows::Foreign, Counts::Female);
}

Status RunReconciliationStage(AbiturRun& run)
{
    if (Status filled = FillAbiReconciliation(run.app); !filled.ok())
        return filled;
    runFourChecks(run);
    return {};
}

Status RecordAbiReconciliationErrors(core::App& app)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!admin || !survey)
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    const QString school = app.school.CurrentSchoolNumber;

    plausi::PlausiState& state = plausi::State(app);
    state.CurrentBeleg = kAbiturCheckBeleg;
    const plausi::ErrorCatalogue& catalogue = state.catalogue;
    if (!catalogue.loaded || catalogue.beleg != kAbiturCheckBeleg || catalogue.schoolForm != app.school.SchoolForm)
        if (Status loaded = plausi::LoadErrorRulesForForm(app, kAbiturCheckBeleg); !loaded.ok())
            return loaded;

    if (auto r = survey->execute(
            QStringLiteral("UPDATE AbiPLZwischenTabelle SET Fehler = '' Where zSNR = ? AND Fehler <> ''"), {school});
        !r.ok()) {
        plausi::detail::releaseCatalogue(app);
        return r.error();
    }

    AbiturRunDefinition def;
    def.beleg = kAbiturCheckBeleg;
    def.wholeFormId = kWholeFormId;
    // A check that fails inside is told by its name in the examination run.
    for (const ReconciliationCheck& c : kChecks)
        def.failureNames.insert(QLatin1String(c.code), u"ABI_" + QLatin1String(c.code));
    AbiturRun run(app, def, plausi::CheckRunMode::AllRecords);
    runFourChecks(run);

    // Only the four codes' findings are replaced, in one transaction: the
    // other findings of the form stay as the last run left them.
    Status stored = [&]() -> Status {
        platform::db::Transaction tx(*admin);
        if (!tx.started().ok())
            return tx.started();
        if (auto r = admin->execute(u"DELETE * FROM PlausiTabelle WHERE " + kOwnFindings + u';', {school}); !r.ok())
            return r.error();
        if (!run.findings().isEmpty()) {
            auto rs = admin->openRecordset(QStringLiteral("Select * from PlausiTabelle Where zSNR = ?"), {school});
            if (!rs.ok())
                return rs.error();
            platform::db::Recordset& r = *rs.value();
            for (const plausi::Finding& f : run.findings()) {
                const QList<std::pair<const char*, QVariant>> values = {
                    {"zSNR", f.zSNR}, {"Beleg", f.Beleg},  {"ID", f.ID},
                    {"Symbol", f.Symbol}, {"Datum", f.Datum}, {"ART", f.Art},
                    {"Info", f.Info.isEmpty() ? QStringLiteral(" ") : f.Info}};
                if (Status s = r.addNew(); !s.ok())
                    return s;
                for (const auto& [field, value] : values)
                    if (Status s = r.setValue(QString::fromLatin1(field), value); !s.ok())
                        return s;
                if (Status s = r.update(); !s.ok())
                    return s;
            }
        }
        return tx.commit();
    }();
    plausi::detail::releaseCatalogue(app);
    if (!stored.ok())
        return stored;

    // A check that could not run found nothing: the findings are not "none".
    if (run.checkThrew())
        return platform::Error{0, QStringLiteral("Die Prüfung wurde nicht vollständig ausgeführt.")};
    const auto remaining = admin->countRows(u"SELECT * FROM PlausiTabelle WHERE " + kOwnFindings, {school});
    if (remaining.ok() && remaining.value() == 0)
        app.ui.show({.text = QStringLiteral("Es sind keine Fehler vorhanden"),
                     .title = QStringLiteral("Daten prüfen"),
                     .icon = platform::ui::Icon::Information});
    return {};
}

}  // namespace surveys::abitur::checks
