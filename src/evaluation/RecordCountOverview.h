#pragma once

#include "errors/RecordCountOverview.h"

#include <QString>

// The evaluation program's record-count overview: the rows and totals the
// main program shows too, with one message line above them. Computed once,
// when the main window first shows it, and never refreshed.
namespace evaluation {

struct Evaluation;

namespace criteria = errors::criteria;
using errors::kOverviewRows;
using errors::OverviewLine;
using errors::OverviewNumber;
using errors::OverviewRow;

struct RecordCountOverview : errors::RecordCountTable {
    // The red message line above the rows.
    QString message;
};

// Runs every query of the overview once. A failing count shows "-1" (after
// the domain function's own message) and the rules go on with it.
RecordCountOverview ComputeRecordCountOverview(Evaluation& ev);

}  // namespace evaluation
