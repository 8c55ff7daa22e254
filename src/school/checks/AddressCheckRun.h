#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/AddressCheckData.h"
#include "plausi/data/ClassCheckData.h"

#include <QList>
#include <QVector>

#include <exception>

namespace core {
class App;
}

// The check run of the address form (Beleg 22): every address, then in mode
// 1 the whole form. Its findings carry the address key, or "Adressen gesamt".
namespace school::checks {

// What the checks compare the addresses with: the school's classes.
struct AddressCheckExtra {
    QVector<plausi::data::ClassCheckRow> classes;
};

using AddressRun = plausi::CheckRun<plausi::data::AddressCheckRow, AddressCheckExtra>;
using AddressRecordCheck = plausi::RecordCheck<plausi::data::AddressCheckRow, AddressCheckExtra>;
using AddressFormCheck = plausi::WholeFormCheck<plausi::data::AddressCheckRow, AddressCheckExtra>;
using AddressRunDefinition = plausi::CheckRunDefinition<plausi::data::AddressCheckRow, AddressCheckExtra>;

// The per-address checks and the whole-form checks, in their order.
const QList<AddressRecordCheck>& AddressRecordChecks();
const QList<AddressFormCheck>& AddressFormChecks();

// The run's description; mode 0 reads the open address window among the
// windows given.
AddressRunDefinition AddressCheckRunDefinition(const plausi::data::OpenSurveyWindows& windows);

// Runs the checks. The open address window, when there is one and no view
// is given, is the run's view: mode 0 writes into its current row, mode 1
// shows or hides its "Gesamtfehler".
bool RunAddressChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

// Makes the run known to the total check.
void RegisterAddressCheckRun();

// Records the code as the check's failure; false, so that a check can
// return it.
inline bool fail(AddressRun& run, const char* code)
{
    run.record(QString::fromLatin1(code));
    return false;
}

// The three checks of the kind and the seat catch a failure of their own:
// it is told as any check's failure, the check records nothing, and the run
// goes on but does not pass as checked.
template <typename Fn>
bool WithDiagnosticReport(AddressRun& run, const char* code, Fn&& check)
{
    try {
        return check();
    } catch (const std::exception& e) {
        run.checkFailedInGroup(code, e);
        return true;
    }
}

}  // namespace school::checks
