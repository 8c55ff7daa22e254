#pragma once

#include "surveys/scd012/checks/LeaverCheckRun.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/RuleTables.h"
#include "platform/base/Text.h"

#include <QList>
#include <QSet>
#include <QString>

#include <initializer_list>

// The leaver checks, each a function named after its error code, listed by
// family in tables of {code, function}; the run takes them in the order of
// its variant. A check records its code through the run and returns true
// when it found nothing.
namespace surveys::scd012::checks {

struct LeaverCheckEntry {
    const char* code;
    LeaverCheckFn check;
};

// The families.
const QList<LeaverCheckEntry>& TrackKeyChecks();          // codes, duplicates, rule tables of the key
const QList<LeaverCheckEntry>& TrackCountChecks();        // counts against last year's pupils, remarks
const QList<LeaverCheckEntry>& LeaverRowChecks();         // each leaver row
const QList<LeaverCheckEntry>& CertificateMixChecks();    // the mix of certificates of a track
const QList<LeaverCheckEntry>& SchoolDirectoryChecks();   // codes against the school directory
const QList<LeaverCheckEntry>& PhasingOutChecks();        // tracks of running-out school forms
const QList<LeaverCheckEntry>& GradeFocusChecks();        // grades and support foci of a track's key
const QList<LeaverCheckEntry>& RowRuleChecks();           // leaver rows against code lists and rule tables
const QList<LeaverCheckEntry>& LeavingKindChecks();       // leaving kinds by focus, grade and birth year
const QList<LeaverCheckEntry>& LeaverCountRowChecks();    // row counts, duplicate rows, required kinds
const QList<LeaverCheckEntry>& PreviousYearChecks();      // leavers against last year's pupils

// The whole-form check of vocational colleges.
bool AA1(LeaverRun& run);

// --- helpers the families share ---------------------------------------------

// Records the check's finding; the check then fails.
inline bool Fail(LeaverRun& run, const char* code)
{
    run.record(QString::fromLatin1(code));
    return false;
}

// The rows of a loaded rule table.
inline const plausi::RuleRows& Rules(const LeaverRun& run, const char16_t* name)
{
    return plausi::State(run.app).rules.rows(QString::fromUtf16(name));
}

// Whether some row of the table holds exactly the value in the column.
bool RuleHolds(const plausi::RuleRows& rows, const QString& column, const QString& value);

// lower <= value <= upper in text order (case counts).
inline bool InTextRange(const QString& value, const QString& lower, const QString& upper)
{
    return lower.compare(value) <= 0 && value.compare(upper) <= 0;
}

using platform::text::IsOneOf;

// The covering-entry pattern of the rule tables: the entries that cover a
// track (or a row) decide. No covering entry: the value passes; else at
// least one covering entry must allow it. True when the value fails.
template <typename Covers, typename Allows>
bool CoveredButNotAllowed(int entries, Covers covers, Allows allows)
{
    bool covered = false;
    for (int i = 0; i < entries; ++i) {
        if (!covers(i))
            continue;
        if (allows(i))
            return false;
        covered = true;
    }
    return covered;
}

// Records a finding on a leaver row, with the row's Info in the form given.
void RecordRow(LeaverRun& run, const char* code, int infoForm, const LeaverDetailRow& row);

// Records the code for every leaver row of the track the condition holds
// for, each with its Info in the form given; true when none did.
template <typename Condition>
bool EachRow(LeaverRun& run, const char* code, int infoForm, Condition fails)
{
    bool passed = true;
    for (const LeaverDetailRow& r : run.extra().detailRows) {
        if (fails(r)) {
            RecordRow(run, code, infoForm, r);
            passed = false;
        }
    }
    return passed;
}

// Whether the track's remark is missing; in the department's own mode
// every remark counts as missing where the check says so.
bool RemarkMissing(const LeaverRun& run, const LeaverTrack& track, bool departmentCountsAsMissing);

// The sum of V5462 over the track's leaver rows.
int LeaversOfTrack(const LeaverRun& run);

// Whether the vocational track is one of a final grade (DA2, DA6); the
// section test differs between the two checks.
bool IsFinalGradeTrack(LeaverRun& run, const LeaverTrack& track, bool sectionByRange);

// The number of the school's stored tracks with the track's key (AE, AG51):
// the fields compared in the order given, an empty field as a null-or-blank
// clause, then the V51SBH clause when asked. No value when the count fails.
struct KeyClause {
    const char* column;
    QString value;
};
std::optional<int> CountTracksWithKey(LeaverRun& run, const QList<KeyClause>& fields, bool withSbh,
                                      const QString& sbh);

}  // namespace surveys::scd012::checks
