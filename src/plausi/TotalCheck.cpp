#include "plausi/TotalCheck.h"

#include "core/App.h"
#include "core/FailureMessage.h"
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
#include "plausi/RunStamps.h"

namespace plausi {


namespace {

const QString kOverviewForm = QStringLiteral("frmGesamtDaten");
const QString kAbortForm = QStringLiteral("frmAbbruch");

int CountTotalCheckRows(core::App& app)
{
    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    return core::DCount(app, QStringLiteral("*"), QStringLiteral("GesamtPrüfung"), school.criteria, school.values,
                        app.paths.AdminDbPath);
}

// Writes PlDatum of the school's row, creating the row when there is none.
platform::Status WriteTotalCheckDate(core::App& app, const QString& plDatum)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return platform::Error{3420, QStringLiteral("KVQVW.MDB ist nicht geöffnet.")};
    const QString school = app.school.CurrentSchoolNumber;
    const bool exists = CountTotalCheckRows(app) != 0;
    // Before a survey is chosen (the repairs of the start) the row keeps the
    // survey it was checked for: written as survey 0 the mark would read as
    // "never checked" to the delivery, which looks the row up by its survey.
    if (exists && app.SurveyNumber == 0) {
        auto r = admin->execute(QStringLiteral("UPDATE Gesamtprüfung SET PlDatum = ? Where zSNR = ?;"), {plDatum, school});
        return r.ok() ? platform::Status() : platform::Status(r.error());
    }
    auto r = exists ? admin->execute(QStringLiteral("UPDATE Gesamtprüfung SET PlDatum = ?, Erhebung = ? Where zSNR = ?;"),
                                     {plDatum, app.SurveyNumber, school})
                    : admin->execute(QStringLiteral("INSERT INTO Gesamtprüfung (PlDatum, Erhebung, zSNR) VALUES (?, ?, ?);"),
                                     {plDatum, app.SurveyNumber, school});
    return r.ok() ? platform::Status() : platform::Status(r.error());
}

void ShowCheckStatus(core::App& app)
{
    core::SetStatusText(app.ui, QStringLiteral("Datenprüfung"), true);
}

// A Satz43 or Satz97 row the checks of the form expect, added when the
// school has none. A row that cannot be added is returned: the form's run
// would find no row to check.
platform::Status EnsureSingleRow(core::App& app, const QString& table,
                                 const QList<std::pair<QString, QVariant>>& values)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto rs = survey->openRecordset(u"Select * From " + table + u" Where zSNR = ?", {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return rs.error();
    if (!rs.value()->eof())
        return {};
    platform::db::Recordset& r = *rs.value();
    platform::Status added = r.addNew();
    if (added.ok())
        added = r.setValue(QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
    for (const auto& [field, value] : values)
        if (added.ok())
            added = r.setValue(field, value);
    if (added.ok())
        return r.update();
    r.cancelUpdate();
    return added;
}

// Whether the school delivers examination results this year.
bool HasExaminationResults(core::App& app)
{
    const core::SchoolContext& s = app.school;
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool) {
        const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("Schulnr"));
        const QString schoolKind = platform::db::toText(core::DLookup(app, QStringLiteral("Schulart"), QStringLiteral("DBS"),
                                                                      school.criteria, school.values,
                                                                      app.paths.SchoolDirectoryDbPath));
        if (s.IsAdultEducationCollege)
            return schoolKind != u"R" && !core::IsCollegeWithOwnRules(s.CurrentSchoolNumber);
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

    // Whether a run failed, or a step whose failure leaves a form's check
    // in doubt: the total check is then not complete.
    bool failed() const { return m_failed; }

    void run()
    {
        const bool closing = app.school.SchoolIsClosing;
        // The hours of the teaching lines the teaching run compares.
        step(QStringLiteral("Fehler beim Update der UVD-Daten"), core::RepairUvdHourFields(app, 1));
        bool schoolData = true;
        bool boarding = true;
        if (!closing) {
            schoolData = call(SurveyCheck::SchoolData);
            if (app.school.SchoolForm == u"G ") {
                schoolData = step(QStringLiteral("Fehler beim Anlegen der Zurückstellungen"),
                                  EnsureSingleRow(app, QStringLiteral("Satz43"),
                                                  {{QStringLiteral("S4341"), QVariant()},
                                                   {QStringLiteral("S4341W"), QVariant()},
                                                   {QStringLiteral("S4341A"), QVariant()},
                                                   {QStringLiteral("S4341AW"), QVariant()},
                                                   {QStringLiteral("S43Version"), app.SchoolYearText.right(2)}}))
                             && schoolData;
            }
            // Every school: the run itself decides what its form needs.
            schoolData = call(SurveyCheck::Deferral) && schoolData;
            // Active, as the start's rows are: the boarding check reads only
            // the active row, and a row it cannot see would go unchecked.
            boarding = step(QStringLiteral("Fehler beim Anlegen der Internatsplätze"),
                            EnsureSingleRow(app, QStringLiteral("Satz97"),
                                            {{QStringLiteral("X97INT"), QString()},
                                             {QStringLiteral("X97Major"), app.SchoolYearText.right(2)},
                                             {QStringLiteral("aktiv"), true}}));
            boarding = call(SurveyCheck::Boarding) && boarding;
        }
        flag(17, boarding);
        flag(18);
        flag(22, closing || call(SurveyCheck::Address));
        flag(24, app.school.IsAdultEducationCollege || closing || call(SurveyCheck::GermanSupport));
        ShowCheckStatus(app);
        State(app).catalogue.clear();
        flag(4, schoolData);

        if (cancelled())
            return;
        const bool leavers = app.school.SchoolForm.trimmed() == u"G" || call(SurveyCheck::Leaver);
        ShowCheckStatus(app);
        flag(5, leavers);

        if (cancelled())
            return;
        const bool teachers = closing || call(SurveyCheck::Teacher);
        ShowCheckStatus(app);
        flag(1, teachers);

        if (cancelled())
            return;
        const bool teaching = closing || call(SurveyCheck::Teaching);
        ShowCheckStatus(app);
        flag(2, teaching);

        if (cancelled())
            return;
        const bool codes = step(QStringLiteral("Fehler beim Eintragen der Gemeindeschlüssel"),
                                core::FillTrainingPlaceMunicipalityCodes(app));
        const bool classes = closing || call(SurveyCheck::Class);
        ShowCheckStatus(app);
        flag(3, classes);
        if (app.options.ResidenceSheetOption) {
            const bool residence = closing || call(SurveyCheck::Residence);
            ShowCheckStatus(app);
            flag(9, residence);
        }
        if (app.options.AgeStructureOption) {
            const bool ages = closing || call(SurveyCheck::AgeStructure);
            ShowCheckStatus(app);
            flag(10, ages);
        }
        if (app.school.IsVocationalCollege) {
            const bool places = closing || call(SurveyCheck::TrainingPlace);
            ShowCheckStatus(app);
            flag(15, places && codes);
        }
        if (cancelled())
            return;
        if (HasExaminationResults(app)) {
            const bool examinations = call(SurveyCheck::Abitur);
            ShowCheckStatus(app);
            flag(7, examinations);
        }
        if (cancelled())
            return;
        if (!app.school.IsAdultEducationCollege && !app.school.IsWaldorfSchool) {
            const bool migration = closing || call(SurveyCheck::Migration);
            ShowCheckStatus(app);
            flag(19, migration);
        }
    }

private:
    bool cancelled() const { return app.UserCancelled; }
    // Runs a form's run; false when it failed (it told the user).
    bool call(SurveyCheck form)
    {
        const SurveyCheckRun& run = runs[form];
        const bool ran = !run || run(app, CheckRunMode::AllRecords);
        m_failed = m_failed || !ran;
        return ran;
    }
    // A step the runs rely on: a failure is shown and counts as a failed run.
    bool step(const QString& action, const platform::Status& done)
    {
        m_failed = m_failed || !done.ok();
        return core::ShowFailureOf(app, action, done);
    }
    // Marks a form as checked, unless its run failed: a form whose outcome
    // could not be stored keeps its mark as it was. A failed write is shown
    // once; the marks after it are not tried.
    void flag(int code, bool runSucceeded = true)
    {
        if (!runSucceeded || m_flagFailed)
            return;
        m_flagFailed = !core::ShowFailureOf(app, QStringLiteral("Fehler beim Setzen des Prüfkennzeichens"),
                                            plausi::SetBelegCheckedFlag(app, 1, code));
        m_failed = m_failed || m_flagFailed;
    }

    core::App& app;
    const SurveyCheckRuns& runs;
    bool m_failed = false;
    bool m_flagFailed = false;
};

// The findings of forms the run did not check again: after a completed run
// they are gone, as if every finding had been deleted first. A cancelled run
// keeps them, so the school never has fewer findings than before for data
// nobody checked.
platform::Status DeleteFindingsNotRebuilt(core::App& app)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return platform::Error{3420, QStringLiteral("KVQVW.MDB ist nicht geöffnet.")};
    QStringList rebuilt;
    for (int beleg : std::as_const(State(app).rebuiltBelege))
        rebuilt.append(QString::number(beleg));
    QString statement = QStringLiteral("DELETE * FROM PlausiTabelle Where zSNR = ?");
    if (!rebuilt.isEmpty())
        statement += u" And Beleg Not In (" + rebuilt.join(u", ") + u')';
    const auto deleted = admin->execute(statement, {app.school.CurrentSchoolNumber});
    return deleted.ok() ? platform::Status() : platform::Status(deleted.error());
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

// A mark that cannot be written would leave the last check's date standing
// for data that changed since: the user is told.
void InvalidateTotalCheck(core::App& app)
{
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Speichern des Prüfdatums"),
                        WriteTotalCheckDate(app, QString::fromLatin1(kTotalCheckOutdated)));
}

void MarkTotalCheckChanged(core::App& app)
{
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Speichern des Prüfdatums"),
                        WriteTotalCheckDate(app, QString::fromLatin1(kTotalCheckChanged)));
}

bool MarkFormEdited(core::App& app, int flagCode)
{
    InvalidateTotalCheck(app);
    return core::ShowFailureOf(app, QStringLiteral("Fehler beim Setzen des Prüfkennzeichens"),
                               SetBelegCheckedFlag(app, 0, flagCode));
}

platform::Status RepairCutOffCheckRuns(core::App& app)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!survey || !admin)
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    const QString school = app.school.CurrentSchoolNumber;
    const auto cutOff = CutOffRunStamps(*survey, *admin, school);
    if (!cutOff.ok())
        return cutOff.error();
    if (cutOff.value().isEmpty())
        return {};
    QStringList forms;
    for (const RunStamp& s : cutOff.value()) {
        if (platform::Status unchecked = SetBelegCheckedFlag(app, 0, s.checkedFlag); !unchecked.ok())
            return unchecked;
        const std::optional<QString> column = BelegFlagColumn(s.checkedFlag);
        forms.append(column ? *column : u"Beleg " + QString::number(s.beleg));
    }
    if (platform::Status outdated = WriteTotalCheckDate(app, QString::fromLatin1(kTotalCheckOutdated)); !outdated.ok())
        return outdated;
    // Said before the numbers agree again: a kill in between tells it once
    // more, never not at all.
    app.ui.show({u"Die Prüfung von " + forms.join(QStringLiteral(", "))
                     + u" wurde beim letzten Mal nicht beendet. Die Prüfergebnisse sind unvollständig; bitte prüfen "
                       u"Sie diese Daten erneut.",
                 QStringLiteral("Datenprüfung"), platform::ui::Icon::Warning, platform::ui::Buttons::Ok, 0, {}});
    platform::db::Transaction tx(*admin);
    if (!tx.started().ok())
        return tx.started();
    for (const RunStamp& s : cutOff.value())
        if (platform::Status agreed = StoreRunStamp(*admin, school, s); !agreed.ok())
            return agreed;
    return tx.commit();
}

platform::Status EnsureAddressTotalRows(core::App& app)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return {};
    const QString school = app.school.CurrentSchoolNumber;
    auto rs = survey->openRecordset(QStringLiteral("Select * From Satz02 Where zSNR = ?"), {school});
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    // A row that cannot be read, counted or written ends the walk with its error.
    return platform::db::ForEachRow(r, [&]() -> platform::Status {
        const QString key = platform::db::toText(r.value(QStringLiteral("B02Merkmal"))).trimmed();
        const auto rows = survey->countRows(
            QStringLiteral("SELECT * FROM Satz88 WHERE zSNR = ? AND trim(K88ADKZ) = ?"), {school, key});
        if (!rows.ok())
            return rows.error();
        return rows.value() != 0 ? platform::Status() : core::Satz88Erzeugen(app, key);
    });
}

void RunTotalCheck(core::App& app, core::FormWindows& windows, const SurveyCheckRuns& runs)
{
    ShowCheckStatus(app);
    app.ui.setScreenSaverActive(false);
    app.UserCancelled = false;

    core::ShowFailureOf(app, QStringLiteral("Fehler beim Aktivieren der Datensätze"), core::ActivateAllRecords(app));
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Ergänzen der Abiturfächer (Satz93)"),
                        core::RepairAbiturSubjects(app));
    // Without its totals row an address is not checked: the total check
    // then goes on, but is not complete.
    const bool totalsRowsMade = core::ShowFailureOf(
        app, QStringLiteral("Fehler beim Anlegen der Schülersummen der Standorte (Satz88)"), EnsureAddressTotalRows(app));

    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    const QVariant lastDate = core::DLookup(app, QStringLiteral("PlDatum"), QStringLiteral("GesamtPrüfung"),
                                            school.criteria, school.values, app.paths.AdminDbPath);
    if (const auto date = platform::db::toDateTime(lastDate))
        app.delivery.LastTotalCheckDate = *date;

    const bool overviewWasOpen = windows.IsFormLoaded(kOverviewForm);
    if (overviewWasOpen)
        windows.UnloadForm(kOverviewForm);
    windows.ShowForm(kAbortForm);

    // In place of deleting every finding first: each run replaces its own
    // form's findings, and what no run rebuilt goes at the end.
    State(app).rebuiltBelege.clear();
    TotalCheckRun total(app, runs);
    total.run();

    core::BeginBusy(app.ui);
    // A run that failed kept its form's old findings: they are not stale,
    // and the total check is not complete.
    bool complete = totalsRowsMade && !app.UserCancelled && !total.failed();
    if (complete)
        complete = core::ShowFailureOf(app, QStringLiteral("Fehler beim Löschen der alten Prüfergebnisse"),
                                       DeleteFindingsNotRebuilt(app));
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Speichern des Prüfdatums"),
                        WriteTotalCheckDate(app, complete ? app.today().toString(QStringLiteral("dd.MM.yyyy"))
                                                          : QString::fromLatin1(kTotalCheckChanged)));

    app.ui.beep();
    windows.UnloadForm(kAbortForm);
    if (overviewWasOpen)
        windows.ShowForm(kOverviewForm);
    core::EndBusy(app.ui);
    app.ui.setScreenSaverActive(true);
    core::SetStatusText(app.ui, QString());
}

}  // namespace plausi
