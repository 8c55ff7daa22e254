/*
 * Assembles the check run of the school's addresses and starts it. The definition supplies
 * functions that load the addresses and the school's classes, give a record's key and write its
 * counters back to Satz02, together with the record checks and the whole-form checks.
 * RunAddressChecks passes that definition to plausi::RunChecks, with the open address window as
 * the view when the caller gave none. The registered entry starts the same run from the mode
 * alone.
 */
#include "school/checks/AddressCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "school/AddressForm.h"
#include "surveys/common/SurveyForm.h"

namespace school::checks {

using plausi::data::AddressCheckRow;

AddressRunDefinition AddressCheckRunDefinition(const plausi::data::OpenSurveyWindows& windows)
{
    AddressRunDefinition def;
    def.beleg = kAddressBeleg;
    def.wholeFormId = QString::fromUtf16(kAddressWholeFormId);
    def.checkedFlag = kAddressFlagCode;
    def.loadingStatus = QStringLiteral("Lese Adressen Ihrer Schule ein");
    // Captures the windows by reference: whoever asks for the definition must keep them alive
    // until the run that uses it has ended.
    def.loadRecords = [&windows](core::App& app, plausi::CheckRunMode mode) {
        return plausi::data::LoadAddressCheckData(app, mode, windows);
    };
    def.loadExtra = [](core::App& app, plausi::CheckRunMode) -> platform::Result<AddressCheckExtra> {
        auto classes = plausi::data::LoadCheckDataSatz81(app);
        if (!classes.ok())
            return classes.error();
        return AddressCheckExtra{std::move(classes).value()};
    };
    def.recordKey = [](const AddressCheckRow& a) { return a.B02MERKMAL; };
    def.progressText = [](const AddressCheckRow&) { return QStringLiteral("Prüfe Adressen Ihrer Schule"); };
    // School number and address key together select the row to update. A closed survey database
    // and a failed UPDATE both come back as an error status.
    def.storeCounters = [](core::App& app, const AddressCheckRow& a, const plausi::RecordCounters& c) {
        platform::db::Database* survey = app.db.SurveyDb.get();
        if (!survey)
            return platform::Status(platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")});
        const auto done = survey->execute(
            QStringLiteral("UPDATE Satz02 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? Where zSNR = ? And "
                           "B02MERKMAL = ?"),
            {c.hard, c.must, c.hints, app.today(), app.school.CurrentSchoolNumber, a.B02MERKMAL});
        return done.ok() ? platform::Status() : platform::Status(done.error());
    };
    def.loadRuleTables = plausi::RuleTableLoading(plausi::RuleTableRun::Addresses);
    def.releaseRuleTables = plausi::RuleTableRelease(plausi::RuleTableRun::Addresses);
    def.recordChecks = AddressRecordChecks();
    def.wholeFormChecks = AddressFormChecks();
    return def;
}

bool RunAddressChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    // Declared before the definition that refers to it, so it outlives the run. A form that is not
    // found, or is no SurveyFormView, leaves the view null.
    const surveys::common::FormsSurveyWindows windows(app.forms);
    if (!view)
        view = dynamic_cast<plausi::SurveyFormView*>(
            surveys::common::FindSurveyForm(app.forms, QString::fromUtf16(kAddressFormName)));
    // Mode 0 checks the row under the cursor of the open window only.
    if (mode == plausi::CheckRunMode::CurrentRecord && !windows.isOpen(QString::fromUtf16(kAddressFormName)))
        return true;
    const AddressRunDefinition def = AddressCheckRunDefinition(windows);
    return plausi::RunChecks(app, def, mode, view);
}

void RegisterAddressCheckRun()
{
    // Passes no view, so the window is looked up when the run starts, not at registration.
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Address, [](core::App& app, plausi::CheckRunMode mode) {
        return RunAddressChecks(app, mode);
    });
}

}  // namespace school::checks
