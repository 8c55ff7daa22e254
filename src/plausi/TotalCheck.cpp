#include "plausi/TotalCheck.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/StatusLine.h"
#include "core/database/DomainFunctions.h"
#include "core/forms/FormWindows.h"
#include "core/housekeeping/AddressTotals.h"
#include "core/housekeeping/DataRepairs.h"
#include "core/housekeeping/MunicipalityCodes.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/PlausiState.h"

namespace plausi {

using platform::db::quoted;

namespace {

const QString kOverviewForm = QStringLiteral("frmGesamtDaten");
const QString kAbortForm = QStringLiteral("frmAbbruch");

QString SchoolCriteria(const core::App& app)
{
    return u"zSNR = " + quoted(app.school.CurrentSchoolNumber);
}

int CountTotalCheckRows(core::App& app)
{
    return core::DCount(app, QStringLiteral("*"), QStringLiteral("GesamtPrüfung"), SchoolCriteria(app),
                        app.paths.AdminDbPath);
}

// Writes PlDatum of the school's row, creating the row when there is none.
platform::Status WriteTotalCheckDate(core::App& app, const QString& plDatum)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return platform::Error{3420, QStringLiteral("KVQVW.MDB ist nicht geöffnet.")};
    const QString school = quoted(app.school.CurrentSchoolNumber);
    const QString survey = QString::number(app.SurveyNumber);
    const QString statement =
        CountTotalCheckRows(app) != 0
            ? QString(u"UPDATE Gesamtprüfung SET PlDatum = " + quoted(plDatum) + u", Erhebung = " + survey
                  + u" Where zSNR = " + school + u';')
            : QString(u"INSERT INTO Gesamtprüfung (PlDatum, Erhebung, zSNR) VALUES (" + quoted(plDatum) + u", " + survey
                  + u", " + school + u");");
    auto r = admin->execute(statement);
    return r.ok() ? platform::Status() : platform::Status(r.error());
}

void ShowCheckStatus(core::App& app)
{
    core::SetStatusText(app.ui, QStringLiteral("Datenprüfung"), true);
}

// A Satz43 or Satz97 row the checks of the form expect, added when the
// school has none.
void EnsureSingleRow(core::App& app, const QString& table, const QList<std::pair<QString, QVariant>>& values)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return;
    auto rs = survey->openRecordset(u"Select * From " + table + u" Where zSNR = ?",
                                    {app.school.CurrentSchoolNumber});
    if (!rs.ok() || !rs.value()->eof())
        return;
    platform::db::Recordset& r = *rs.value();
    if (!r.addNew().ok())
        return;
    (void)r.setValue(QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
    for (const auto& [field, value] : values)
        (void)r.setValue(field, value);
    (void)r.update();
}

// Whether the school delivers examination results this year.
bool HasExaminationResults(core::App& app)
{
    const core::SchoolContext& s = app.school;
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool) {
        const QString schoolKind = platform::db::toText(
            core::DLookup(app, QStringLiteral("Schulart"), QStringLiteral("DBS"),
                          QString(u"Schulnr = " + quoted(s.CurrentSchoolNumber)), app.paths.SchoolDirectoryDbPath));
        if (s.IsAdultEducationCollege)
            return schoolKind != u"R" && s.CurrentSchoolNumber != core::kCollegeWithOwnRules;
        return schoolKind != u"S";
    }
    static const QStringList kForms = {QStringLiteral("GE"), QStringLiteral("GY"), QStringLiteral("BK"),
                                       QStringLiteral("SB"), QStringLiteral("SG")};
    return kForms.contains(s.SchoolForm);
}

// The check runs of the main survey in their order. A step that runs only
// when not cancelled holds the steps after it.
class TotalCheckRun {
public:
    TotalCheckRun(core::App& app, const SurveyCheckRuns& runs) : app(app), runs(runs) {}

    void run()
    {
        const bool closing = app.school.SchoolIsClosing;
        (void)core::RepairUvdHourFields(app, 1);
        if (!closing) {
            call(SurveyCheck::SchoolData);
            if (app.school.SchoolForm == u"G ") {
                EnsureSingleRow(app, QStringLiteral("Satz43"),
                                {{QStringLiteral("S4341"), QVariant()},
                                 {QStringLiteral("S4341W"), QVariant()},
                                 {QStringLiteral("S4341A"), QVariant()},
                                 {QStringLiteral("S4341AW"), QVariant()},
                                 {QStringLiteral("S43Version"), app.SchoolYearText.right(2)}});
            }
            // Every school: the run itself decides what its form needs.
            call(SurveyCheck::Deferral);
            // Active, as the start's rows are: the boarding check reads only
            // the active row, and a row it cannot see would go unchecked.
            EnsureSingleRow(app, QStringLiteral("Satz97"),
                            {{QStringLiteral("X97INT"), QString()},
                             {QStringLiteral("X97Major"), app.SchoolYearText.right(2)},
                             {QStringLiteral("aktiv"), true}});
            call(SurveyCheck::Boarding);
        }
        flag(17);
        flag(18);
        if (!closing)
            call(SurveyCheck::Address);
        flag(22);
        if (!app.school.IsAdultEducationCollege && !closing)
            call(SurveyCheck::GermanSupport);
        flag(24);
        ShowCheckStatus(app);
        State(app).catalogue.clear();
        flag(4);

        if (cancelled())
            return;
        if (app.school.SchoolForm.trimmed() != u"G")
            call(SurveyCheck::Leaver);
        ShowCheckStatus(app);
        flag(5);

        if (cancelled())
            return;
        if (!closing)
            call(SurveyCheck::Teacher);
        ShowCheckStatus(app);
        flag(1);

        if (cancelled())
            return;
        if (!closing)
            call(SurveyCheck::Teaching);
        ShowCheckStatus(app);
        flag(2);

        if (cancelled())
            return;
        (void)core::FillTrainingPlaceMunicipalityCodes(app);
        if (!closing)
            call(SurveyCheck::Class);
        ShowCheckStatus(app);
        flag(3);
        if (app.options.ResidenceSheetOption) {
            if (!closing)
                call(SurveyCheck::Residence);
            ShowCheckStatus(app);
            flag(9);
        }
        if (app.options.AgeStructureOption) {
            if (!closing)
                call(SurveyCheck::AgeStructure);
            ShowCheckStatus(app);
            flag(10);
        }
        if (app.school.IsVocationalCollege) {
            if (!closing)
                call(SurveyCheck::TrainingPlace);
            ShowCheckStatus(app);
            flag(15);
        }
        if (cancelled())
            return;
        if (HasExaminationResults(app)) {
            call(SurveyCheck::Abitur);
            ShowCheckStatus(app);
            flag(7);
        }
        if (cancelled())
            return;
        if (!app.school.IsAdultEducationCollege && !app.school.IsWaldorfSchool) {
            if (!closing)
                call(SurveyCheck::Migration);
            ShowCheckStatus(app);
            flag(19);
        }
    }

private:
    bool cancelled() const { return app.UserCancelled; }
    void call(SurveyCheck form)
    {
        if (const SurveyCheckRun& run = runs[form])
            run(app, CheckRunMode::AllRecords);
    }
    void flag(int code) { (void)plausi::SetBelegCheckedFlag(app, 1, code); }

    core::App& app;
    const SurveyCheckRuns& runs;
};

// The findings of forms the run did not check again: after a completed run
// they are gone, as if every finding had been deleted first. A cancelled run
// keeps them, so the school never has fewer findings than before for data
// nobody checked.
void DeleteFindingsNotRebuilt(core::App& app)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return;
    QStringList rebuilt;
    for (int beleg : std::as_const(State(app).rebuiltBelege))
        rebuilt.append(QString::number(beleg));
    QString statement = QStringLiteral("DELETE * FROM PlausiTabelle Where zSNR = ?");
    if (!rebuilt.isEmpty())
        statement += u" And Beleg Not In (" + rebuilt.join(u", ") + u')';
    (void)admin->execute(statement, {app.school.CurrentSchoolNumber});
}

}  // namespace

namespace {

SurveyCheckRuns& CheckRunRegistry()
{
    static SurveyCheckRuns runs;
    return runs;
}

}  // namespace

const SurveyCheckRuns& RegisteredSurveyCheckRuns()
{
    // Each survey form's check run is registered by the program's wiring.
    return CheckRunRegistry();
}

void RegisterSurveyCheckRun(SurveyCheck form, SurveyCheckRun run)
{
    CheckRunRegistry().set(form, std::move(run));
}

void InvalidateTotalCheck(core::App& app)
{
    (void)WriteTotalCheckDate(app, QString::fromLatin1(kTotalCheckOutdated));
}

void MarkTotalCheckChanged(core::App& app)
{
    (void)WriteTotalCheckDate(app, QString::fromLatin1(kTotalCheckChanged));
}

void EnsureAddressTotalRows(core::App& app)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return;
    const QString school = app.school.CurrentSchoolNumber;
    auto rs = survey->openRecordset(QStringLiteral("Select * From Satz02 Where zSNR = ?"), {school});
    if (!rs.ok())
        return;
    platform::db::Recordset& r = *rs.value();
    for (; !r.eof(); (void)r.moveNext()) {
        const QString key = platform::db::toText(r.value(QStringLiteral("B02Merkmal"))).trimmed();
        const int rows = core::DCount(app, QStringLiteral("K88ADKZ"), QStringLiteral("Satz88"),
                                      QString(SchoolCriteria(app) + u" And trim(K88ADKZ) = " + quoted(key)),
                                      app.paths.SurveyDbPath);
        if (rows == 0 && !core::Satz88Erzeugen(app, key).ok())
            return;
    }
}

void RunTotalCheck(core::App& app, core::FormWindows& windows, const SurveyCheckRuns& runs)
{
    ShowCheckStatus(app);
    app.ui.setScreenSaverActive(false);
    app.UserCancelled = false;

    core::ActivateAllRecords(app);
    core::RepairAbiturSubjects(app);
    EnsureAddressTotalRows(app);

    const QVariant lastDate = core::DLookup(app, QStringLiteral("PlDatum"), QStringLiteral("GesamtPrüfung"),
                                            SchoolCriteria(app), app.paths.AdminDbPath);
    if (const auto date = platform::db::toDateTime(lastDate))
        app.delivery.LastTotalCheckDate = *date;

    const bool overviewWasOpen = windows.IsFormLoaded(kOverviewForm);
    if (overviewWasOpen)
        windows.UnloadForm(kOverviewForm);
    windows.ShowForm(kAbortForm);

    // In place of deleting every finding first: each run replaces its own
    // form's findings, and what no run rebuilt goes at the end.
    State(app).rebuiltBelege.clear();
    TotalCheckRun(app, runs).run();

    core::BeginBusy(app.ui);
    const bool cancelled = app.UserCancelled;
    if (!cancelled)
        DeleteFindingsNotRebuilt(app);
    (void)WriteTotalCheckDate(app, cancelled ? QString::fromLatin1(kTotalCheckChanged)
                                             : app.today().toString(QStringLiteral("dd.MM.yyyy")));

    app.ui.beep();
    windows.UnloadForm(kAbortForm);
    if (overviewWasOpen)
        windows.ShowForm(kOverviewForm);
    core::EndBusy(app.ui);
    app.ui.setScreenSaverActive(true);
    core::SetStatusText(app.ui, QString());
}

}  // namespace plausi
