#pragma once

#include "surveys/abitur/checks/AbiturCheckRun.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// What the candidate and whole-form checks share inside the run.
namespace surveys::abitur::checks {

// The run-time error of a check: a text compared as a number that is no
// number, a query that cannot be opened.
class CheckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One candidate check: its code, its function and the school forms it runs
// for (every form when null). The table's order is the run's order.
struct CandidateCheckEntry {
    const char* code;
    AbiturCheckFn check;
    bool (*runsFor)(const core::App&) = nullptr;
};

const QList<CandidateCheckEntry>& CandidateCheckEntries();

// The Info of the next finding, cut to what PlausiTabelle holds.
void SetInfo(AbiturRun& run, const QString& text);

bool IsForm(const AbiturRun& run, std::initializer_list<const char*> forms);
// Whether the school's form is one of the forms.
bool Form(const core::App& app, std::initializer_list<const char*> forms);
const QString& SchoolNumber(const AbiturRun& run);

// "SportImAbi" of the school in the school directory; no value when the
// school has none or it cannot be read.
std::optional<int> SportInAbitur(AbiturRun& run);

// Whole-form checks.
bool F16(AbiturRun& run);
bool G03(AbiturRun& run);
bool H11(AbiturRun& run);
bool H12(AbiturRun& run);
bool H21(AbiturRun& run);
bool H22(AbiturRun& run);
bool H33(AbiturRun& run);
bool J11(AbiturRun& run);
bool J12(AbiturRun& run);
bool J21(AbiturRun& run);
bool J22(AbiturRun& run);
bool J31(AbiturRun& run);
bool J32(AbiturRun& run);
bool J41(AbiturRun& run);
bool J42(AbiturRun& run);

}  // namespace surveys::abitur::checks
