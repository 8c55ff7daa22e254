#pragma once

#include "plausi/CheckRun.h"
#include "plausi/DomainQuestions.h"
#include "plausi/data/AbiturCheckData.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace core {
class App;
}

// The check run of the examination results (Beleg 12): every active
// candidate of the school (mode 1) or the candidate under the cursor of the
// open examination window (mode 0), then in mode 1 the whole form. A
// candidate's findings carry the five-digit candidate number, the whole
// form's "Abi gesamt".
namespace surveys::abitur::checks {

inline constexpr int kAbiturCheckBeleg = 12;
inline constexpr int kAbiturCheckedFlag = 7;

// The key the whole form's findings carry in place of a candidate number.
inline const QString kWholeFormId = QStringLiteral("Abi gesamt");

struct AbiturRunData {
    plausi::DomainQuestions domain;
    // The numbers more than one of the school's rows has, by their key
    // under the engine's text order; read once, when a check first asks.
    std::optional<QSet<QString>> repeatedNumbers;
};

using Candidate = plausi::data::AbiturCheckRow;
using AbiturRun = plausi::CheckRun<Candidate, AbiturRunData>;
using AbiturCheck = plausi::RecordCheck<Candidate, AbiturRunData>;
using AbiturCheckFn = bool (*)(AbiturRun&, const Candidate&);
using AbiturWholeFormCheck = plausi::WholeFormCheck<Candidate, AbiturRunData>;
using AbiturRunDefinition = plausi::CheckRunDefinition<Candidate, AbiturRunData>;

// The school forms the run accepts.
bool AbiturRunAccepts(const QString& schoolForm);

// The candidate checks of the school form in their order, and the
// whole-form checks of the school.
QList<AbiturCheck> AbiturCandidateChecks(const core::App& app);
QList<AbiturWholeFormCheck> AbiturWholeFormChecks(const core::App& app);

// The run's description; mode 0 reads the open examination window among the
// windows given, which must outlive the description.
AbiturRunDefinition AbiturCheckRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows);

// Runs the examination checks: outside the seven school forms it does
// nothing at all. The open examination window, when no view is given, is
// the run's view.
bool RunAbiturChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

void RegisterAbiturCheckRun();

// --- the reconciliation with the leavers survey ------------------------------------

// The reconciliation checks over the school's rows of AbiPLZwischenTabelle:
// K11 and K12 the German rows, K21 and K22 the foreign ones; K11 and K21
// compare the not-female counts, K12 and K22 the female ones. Each differing
// row gets the code in its Fehler column and one "Abi gesamt" finding with
// the row's description. False when the last row walked differed.
bool K11(AbiturRun& run);
bool K12(AbiturRun& run);
bool K21(AbiturRun& run);
bool K22(AbiturRun& run);

// The run's last stage in mode 1: both fills, then the four checks. A fill
// that fails leaves the former rows and is returned before the checks run:
// compared with the rows of an earlier run, they would find what is no
// longer so.
platform::Status RunReconciliationStage(AbiturRun& run);

// "Daten prüfen" of the reconciliation dialogs: the Fehler marks cleared,
// the four checks over the rows of the last fill, and their findings
// replacing the stored K11 to K22 findings; every other finding stays.
// Shows "Es sind keine Fehler vorhanden" when none remains.
platform::Status RecordAbiReconciliationErrors(core::App& app);

// --- helpers the checks share ------------------------------------------------------

// A text as a number in the German form (decimal comma, blanks around it
// allowed), whatever the process locale; no value for what is no number.
std::optional<double> GermanNumber(const QString& text);
bool IsGermanNumber(const QString& text);
// The same, raising the check's run-time error for what is no number.
double AsGermanNumber(const QString& text);
// The number a text begins with, read up to the first character that cannot
// continue it ("2,3" gives 2, ",5" gives 0).
double LeadingNumber(const QString& text);

}  // namespace surveys::abitur::checks
