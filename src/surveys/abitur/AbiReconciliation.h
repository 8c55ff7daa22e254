#pragma once

#include "platform/base/Result.h"
#include "core/SpecialSchools.h"

#include <QString>

class QVariant;

namespace core {
class App;
}

// The reconciliation of the examination candidates with the leavers survey
// SCD012: the work table AbiPLZwischenTabelle of KVQPC.MDB holds, per school,
// one row per key (birth year, the key columns of the school kind and a
// nationality) with the candidates of status "1" and the leavers with the
// Abitur, each in total, not female and female. German rows (no nationality)
// and foreign rows come from two fills; the German fill replaces the
// school's rows, the foreign fill adds its own.
namespace surveys::abitur {

inline constexpr char16_t kReconciliationTable[] = u"AbiPLZwischenTabelle";

// School-form numbers of the school directory.
inline constexpr char16_t kComprehensiveSchoolNumber[] = u"15";
inline constexpr char16_t kGrammarSchoolNumber[] = u"20";

// Makes a missing table, and one of an outdated layout anew; any other
// failure of the probe is shown ("Fehler beim Tabellencheck ...") and the
// caller goes on.
void EnsureAbiReconciliationTable(core::App& app);

// A count of the work table as a whole number: Null and what is no number
// count 0, a fraction is cut off.
int ReconciliationCount(const QVariant& value);

enum class ReconciliationVariant { General, AdultEducation, Vocational };
ReconciliationVariant ReconciliationVariantOf(const core::App& app);
// The candidates' totals are grouped by track (Gesamtschule, Gymnasium, the
// track school).
bool ReconciliationTrackGrouping(const core::App& app);
// The male and female counts and the leavers are matched on the track too
// (Gymnasium and the track school).
bool ReconciliationTrackMatching(const core::App& app);

// Deletes the school's rows and writes the German ones. Stores a missing
// nationality of the school's candidates as empty text. One transaction: a
// failure leaves the former rows and is returned.
platform::Status FillAbiReconciliationGermans(core::App& app);
// Adds the foreign rows; deletes nothing, so it follows the German fill.
platform::Status FillAbiReconciliationForeigners(core::App& app);
// Both fills as one transaction of KVQPC.MDB.
platform::Status FillAbiReconciliation(core::App& app);

}  // namespace surveys::abitur
