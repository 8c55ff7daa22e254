#pragma once

#include "surveys/small/support_groups/checks/GermanSupportCheckRun.h"

// The checks of the support groups, each a function named by its error
// code that records its code and returns false when its condition holds.
// A family shares one body over the measure table below.
namespace surveys::small::support_groups::checks {

using Row = plausi::data::SupportGroupCheckRow;

// A measure: its three counts in the row (no TNZ for IFK, FFM, FFF) and
// the classes of the class data that belong to it (vocational measures).
struct Measure {
    const char* name;
    QString Row::*gr;
    QString Row::*ti;
    QString Row::*tnz;  // null when the measure has none
    bool (*selects)(const ClassTotalsRow&);  // null for the general measures
};

namespace measures {
extern const Measure DFK, DFG, IFK, FFM, FFF, ADS, AAV, B, C, D, E;
}

// A count of the row: the number its text begins with, 0 when none.
double CountOf(const Row& row, QString Row::*field);

// --- family bodies ----------------------------------------------------------
bool GroupsWithoutGroupCount(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);   // QBA
bool FewerParticipantsThanGroups(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);  // QBB
bool GroupsAtLeastHalf(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);        // QBC
bool GroupsAtLeastThird(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);       // QBD
bool GroupsAboveHalf(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);          // QBD02
bool MoreThanPerGroup(SupportGroupRun& run, const Row& r, const char* code, const Measure& m, double limit);  // QBE, QBF
bool FewerParticipantsThanNew(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);  // QBG
bool NoNewParticipants(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);        // QBH
bool LessThanHalfNew(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);          // QBI
bool ParticipantsAboveClassPupils(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);  // QBJ06-11
bool ParticipantsAboveForeignPupils(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);  // QBK03-11
bool ParticipantsAboveMigration(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);  // QBR06-11
bool NewAboveImmigrated(SupportGroupRun& run, const Row& r, const char* code, const Measure& m);       // QBS06-11

// --- the checks -------------------------------------------------------------
bool QAA01(SupportGroupRun& run, const Row& r);

#define KVQ_SUPPORT_CHECK(code) bool code(SupportGroupRun& run, const Row& r);
#define KVQ_SUPPORT_FAMILY(f) \
    KVQ_SUPPORT_CHECK(f##06) KVQ_SUPPORT_CHECK(f##07) KVQ_SUPPORT_CHECK(f##08) \
    KVQ_SUPPORT_CHECK(f##09) KVQ_SUPPORT_CHECK(f##10) KVQ_SUPPORT_CHECK(f##11)
KVQ_SUPPORT_CHECK(QBA01) KVQ_SUPPORT_CHECK(QBA02) KVQ_SUPPORT_FAMILY(QBA)
KVQ_SUPPORT_CHECK(QBB01) KVQ_SUPPORT_CHECK(QBB02) KVQ_SUPPORT_FAMILY(QBB)
KVQ_SUPPORT_CHECK(QBC01) KVQ_SUPPORT_CHECK(QBC02) KVQ_SUPPORT_FAMILY(QBC)
KVQ_SUPPORT_CHECK(QBD01) KVQ_SUPPORT_CHECK(QBD02) KVQ_SUPPORT_FAMILY(QBD)
KVQ_SUPPORT_CHECK(QBE01) KVQ_SUPPORT_CHECK(QBE02) KVQ_SUPPORT_FAMILY(QBE)
KVQ_SUPPORT_CHECK(QBF01) KVQ_SUPPORT_CHECK(QBF02) KVQ_SUPPORT_FAMILY(QBF)
KVQ_SUPPORT_CHECK(QBG01) KVQ_SUPPORT_CHECK(QBG02) KVQ_SUPPORT_FAMILY(QBG)
KVQ_SUPPORT_CHECK(QBH01) KVQ_SUPPORT_CHECK(QBH02) KVQ_SUPPORT_FAMILY(QBH)
KVQ_SUPPORT_CHECK(QBI01) KVQ_SUPPORT_CHECK(QBI02) KVQ_SUPPORT_FAMILY(QBI)
KVQ_SUPPORT_CHECK(QBJ01) KVQ_SUPPORT_FAMILY(QBJ)
KVQ_SUPPORT_CHECK(QBK01) KVQ_SUPPORT_CHECK(QBK03) KVQ_SUPPORT_FAMILY(QBK)
KVQ_SUPPORT_CHECK(QBN01) KVQ_SUPPORT_CHECK(QBO01) KVQ_SUPPORT_CHECK(QBP01) KVQ_SUPPORT_CHECK(QBQ01)
KVQ_SUPPORT_CHECK(QBR01) KVQ_SUPPORT_FAMILY(QBR)
KVQ_SUPPORT_CHECK(QBS01) KVQ_SUPPORT_FAMILY(QBS)
KVQ_SUPPORT_CHECK(QBT01) KVQ_SUPPORT_CHECK(QBT03)
KVQ_SUPPORT_CHECK(QBU01) KVQ_SUPPORT_CHECK(QBU03)
#undef KVQ_SUPPORT_FAMILY
#undef KVQ_SUPPORT_CHECK

// The school-form conditions, as guards of the run's order.
bool OnlyWaldorf(SupportGroupRun& run, const Row& r);
bool NotWaldorf(SupportGroupRun& run, const Row& r);

}  // namespace surveys::small::support_groups::checks
