#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/SchoolDataCheckData.h"

// The deferral checks of the school-data survey, one function per code.
namespace surveys::scd011::checks {

// The record of the deferral run: the school's row, or, in mode 1, none
// (the count checks are then skipped; F43 still judges the stored row).
struct DeferralRecord {
    plausi::data::DeferralCheckRow row;
    bool present = true;
};

using DeferralRun = plausi::CheckRun<DeferralRecord>;

const QList<plausi::RecordCheck<DeferralRecord>>& DeferralRecordChecks();

}  // namespace surveys::scd011::checks
