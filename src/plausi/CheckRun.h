#pragma once

#include "platform/base/Result.h"
#include "plausi/ErrorCatalogue.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVector>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace core {
class App;
}

namespace platform::db {
class Database;
class Recordset;
}

// The frame every check run works in. A check run is described once
// (CheckRunDefinition: its Beleg, how its records are loaded and keyed, its
// record checks and its whole-form checks, each a function named after its
// error code in a table) and run with RunChecks. The findings, counters and
// loaded records belong to the run.
namespace plausi {

enum class CheckRunMode {
    CurrentRecord = 0,  // the record under the cursor of the open survey window
    AllRecords = 1,     // every stored record of the school, then the whole form
};

// One finding, the future row of PlausiTabelle.
struct Finding {
    int Beleg = 0;
    QString ID;
    QString Symbol;  // 8 characters
    QString Art;     // "1", "2", "3", or " " for a code without catalogue row
    QString Datum;   // dd.MM.yyyy
    QString Info;
    QString zSNR;
};

}  // namespace plausi

// A run's findings are moved, not copied, when their list grows.
Q_DECLARE_TYPEINFO(plausi::Finding, Q_RELOCATABLE_TYPE);

namespace plausi {

struct RecordCounters {
    int hard = 0;
    int must = 0;
    int hints = 0;
};

// What a run does with the open survey window: in mode 0 the counters go
// into its current row; a completed run in mode 1 shows the whole-form error
// button when the whole form has findings and hides it otherwise; a run that
// stored whole-form findings colours the button.
class SurveyFormView {
public:
    virtual ~SurveyFormView() = default;
    virtual void storeCounters(const RecordCounters& counters) = 0;
    virtual void showWholeFormButton(bool visible) = 0;
    virtual void paintWholeFormButton(quint32 colour) = 0;
};

// The milliseconds a run measures the pauses between window events by: a
// monotonic clock. A test sets its own (a check then "takes" time by
// advancing it); an empty function sets the monotonic clock again.
void setEventClock(std::function<qint64()> clock);
qint64 eventClock();

// The part of a run that does not depend on the record type: the recorder,
// the counters, the cancel test, the flush.
class CheckRunBase {
public:
    CheckRunBase(core::App& app, int beleg, QString wholeFormId, CheckRunMode mode);

    core::App& app;
    const int beleg;
    const QString wholeFormId;
    const CheckRunMode mode;

    // Records a finding of the record under check (of the whole form while
    // the whole-form checks run), or of the given Id.
    void record(const QString& code);
    void recordFor(const QString& id, const QString& code);

    // The detail text of the next finding.
    void setInfo(const QString& text) { m_info = text; }

    // The running check has found its condition. In a run with the
    // diagnostic trap a check that fails after this still records its code
    // once.
    void markFound() { m_found = true; }

    bool wholeFormPhase() const { return m_wholeFormPhase; }
    // The outcome a check of the record under check reached, kept for the
    // guards of later checks: failed only when it ran and failed.
    bool failed(const QString& code) const { return contains(m_failedCodes, code); }
    // Whether a check of the record under check ran (passed or failed).
    bool ran(const QString& code) const { return contains(m_ranCodes, code); }
    // A check that threw where a group of checks calls it in an order of its
    // own: told as any check's failure, and the run does not pass as checked.
    void checkFailedInGroup(const char* code, const std::exception& e) { checkFailed(code, e); }
    // Whether a check of the run threw. Its findings are stored all the same
    // and the run goes on, but the form is not marked checked and the run
    // does not count as succeeded: a check that could not run found nothing,
    // whichever box its form shows for it (none, with silent failures or
    // the diagnostic trap outside department mode).
    bool checkThrew() const { return m_checkThrew; }
    // The names of the checks that threw without a box of their own; the
    // run names them once at its end.
    const QStringList& untoldFailures() const { return m_untoldFailures; }
    // A check that cannot judge by its form's own rule (a value looked up
    // finds no row) and passes so, not a failure: with the diagnostic trap
    // it shows the diagnostic box in department mode as a failing check
    // would, and the run still passes.
    void tellCannotJudge(const char* code, const QString& description);
    const QString& currentKey() const { return m_currentKey; }
    const RecordCounters& counters() const { return m_counters; }
    const QList<Finding>& findings() const { return m_findings; }
    bool cancelled() const;

    // A load that a check or a step of the order makes for itself failed:
    // the run ends after the record under check (or the whole-form checks)
    // as a failed load of its data does, and stores nothing.
    void noteLoadFailure(const platform::Status& status)
    {
        if (!status.ok() && m_loadFailure.ok())
            m_loadFailure = status;
    }
    // The value of such a load, or an empty one after its failure.
    template <typename T>
    T loadedOrNoted(platform::Result<T> result)
    {
        if (result.ok())
            return std::move(result).value();
        noteLoadFailure(result.error());
        return T{};
    }

protected:
    void beginRecord(const QString& key);
    void beginWholeForm();
    // Lets window events run when some time has passed since they last ran,
    // so that the status line shows the progress and the abort window can
    // set UserCancelled. Called after each record and each whole-form check:
    // the run looks at UserCancelled only before a record, so the events of
    // a record's checks can wait for its end.
    void letEventsRun();
    // Runs one check, catching a failure of the check itself.
    template <typename Fn>
    void runCheck(const char* code, Fn&& fn);
    // A check that threw: the frame's box, or with the diagnostic trap the
    // failure's description (and the code recorded when the check had found
    // its condition).
    void checkFailed(const char* code, const std::exception& e);
    // Runs one record check and keeps its outcome. A check that throws is
    // reported and counts as failed only when it had recorded a finding.
    template <typename Fn>
    bool runRecordCheck(const char* code, Fn&& fn);
    // Replaces the stored findings of what the run checked by its findings,
    // in one transaction.
    platform::Status flush(const QString& fixedId, bool completed, const QStringList& ownIdPrefixes = {});
    // Deletes the stored findings of the run's form (mode 1, completed) that
    // its findings replace; when they are the very findings found, in the
    // order found, they stay, and unchanged says that nothing is to be
    // written.
    platform::Status replaceFormFindings(platform::db::Database& admin, const QString& fixedId,
                                         const QStringList& ownIdPrefixes, bool& unchanged) const;
    // Adds the run's findings to PlausiTabelle, in the order they were found.
    platform::Status writeFindings(platform::db::Database& admin) const;

    QList<Finding> m_findings;
    QSet<QString> m_checkedKeys;
    // The texts of a finding that depend on its code alone.
    struct CodeTexts {
        QString symbol;
        QString art;
    };
    QHash<QString, CodeTexts> m_codeTexts;
    // The codes of the record's checks that ran and failed, kept as the
    // tables' own texts: recording them costs a pointer per check, and the
    // lists keep their room from one record to the next.
    std::vector<const char*> m_failedCodes;
    std::vector<const char*> m_ranCodes;
    static bool contains(const std::vector<const char*>& codes, const QString& code)
    {
        for (const char* c : codes)
            if (code == QLatin1StringView(c))
                return true;
        return false;
    }
    RecordCounters m_counters;
    platform::Status m_loadFailure;
    QString m_currentKey;
    QString m_info;
    bool m_wholeFormPhase = false;
    bool m_diagnosticTrap = false;
    bool m_silentFailures = false;
    bool m_found = false;
    // The run's number (RunStamps.h), stored with its counters in KVQPC.MDB
    // and by the flush with its findings in KVQVW.MDB; 0 for a run that
    // writes no counters there, or whose counters were not stored.
    qint64 m_runStamp = 0;
    int m_stampFlag = 0;
    // The form's checked flag that the flush sets with the findings (0:
    // none), and how setting it went: a flag that cannot be set leaves the
    // findings stored.
    int m_flagToSet = 0;
    platform::Status m_flagSet;
    qint64 m_eventsRanAt = 0;  // eventClock() when window events last ran
    bool m_checkThrew = false;
    QStringList m_untoldFailures;
    const QHash<QString, QString>* m_failureNames = nullptr;
};

// What a run loads beside its records (the rows its whole-form checks
// compare with, another form's keys ...); nothing by default.
struct NoExtraData {};

template <typename Record, typename Extra = NoExtraData>
class CheckRun;

// One row of a run's record checks: the check, named by its code, and an
// optional guard that decides whether the check runs for the record (a
// check that does not run counts as passed). A row without a check is a
// gate: when its guard says no, the record's further checks are skipped.
template <typename Record, typename Extra = NoExtraData>
struct RecordCheck {
    using Check = bool (*)(CheckRun<Record, Extra>&, const Record&);
    const char* code = nullptr;
    Check check = nullptr;
    Check guard = nullptr;
};

template <typename Record, typename Extra = NoExtraData>
using WholeFormCheck = std::pair<const char*, bool (*)(CheckRun<Record, Extra>&)>;

// A check that carries data of its own (its arguments, its condition): the
// function gets the data pointer of its row, which must outlive the run.
template <typename Record, typename Extra = NoExtraData>
struct BoundRecordCheck {
    const char* code;
    bool (*check)(CheckRun<Record, Extra>&, const Record&, const void* data);
    const void* data;
};

template <typename Record, typename Extra = NoExtraData>
struct BoundWholeFormCheck {
    const char* code;
    bool (*check)(CheckRun<Record, Extra>&, const void* data);
    const void* data;
};

template <typename Record, typename Extra = NoExtraData>
struct CheckRunDefinition {
    int beleg = 0;
    QString wholeFormId;       // "KLD-Gesamtfehler"
    QString fixedId;           // forms of one record with a fixed Id ("Internat"); else empty
    int checkedFlag = 0;       // the form's checked flag, set after a completed run in mode 1
    QString loadingStatus;     // "Lese Klassendaten ein"
    // The records to check: the one under the cursor (mode 0) or all (mode 1).
    // A load that fails ends the run before anything is changed.
    std::function<platform::Result<QVector<Record>>(core::App&, CheckRunMode)> loadRecords;
    // Further data of the run, loaded after the records; a failure as above.
    std::function<platform::Result<Extra>(core::App&, CheckRunMode)> loadExtra;
    // The Id of a record's findings, and the status text while it is checked.
    std::function<QString(const Record&)> recordKey;
    std::function<QString(const Record&)> progressText;
    // Writes a record's counters and check date into its row (mode 1).
    std::function<platform::Status(core::App&, const Record&, const RecordCounters&)> storeCounters;
    // Rule tables the run loads before its first check. A table that cannot
    // be read ends the run before anything is changed, as a failed load of
    // the records does: checks against missing rules prove nothing.
    std::function<platform::Status(core::App&)> loadRuleTables;
    // Rule tables a run in mode 1 releases at its end.
    std::function<void(core::App&)> releaseRuleTables;
    // What a run of any mode gives back at its end (after the release of
    // mode 1).
    std::function<void(core::App&)> releaseAfterEveryRun;
    QList<RecordCheck<Record, Extra>> recordChecks;
    QList<WholeFormCheck<Record, Extra>> wholeFormChecks;
    // Checks with data of their own, called after the plain ones.
    QList<BoundRecordCheck<Record, Extra>> boundRecordChecks;
    QList<BoundWholeFormCheck<Record, Extra>> boundWholeFormChecks;
    // Prepares a loaded record just before its Id is taken and its checks
    // run: loads what the record's checks read; what it changes stays in the
    // loaded records, so the checks of later records see it. A failed load
    // ends the run as a failed load of the records does.
    std::function<platform::Status(CheckRun<Record, Extra>&, Record&)> prepareRecord;
    // Runs after the whole-form checks of a completed run in mode 1. What
    // it writes belongs to the run's outcome: a failure is shown as a failed
    // store of the findings, and the run stores no findings and leaves the
    // form unchecked.
    std::function<platform::Status(CheckRun<Record, Extra>&)> afterWholeForm;
    // Record checks that decide whether a record's further checks run: when
    // one of them fails, the record's checks after it are skipped (its
    // counters are still written).
    QStringList gateCodes;
    // Forms that share their Beleg with other runs: a completed run in mode 1
    // replaces only the findings whose Id begins with one of these (and the
    // whole-form Id); empty, it replaces every finding of the Beleg.
    QStringList ownIdPrefixes;
    // A run that always goes to its end, whatever the abort window says.
    bool testsCancel = true;
    // Mode 0 writes the counters with storeCounters too, instead of through
    // the window.
    bool storeCountersInMode0 = false;
    // The counters of the checked records are written after the record loop,
    // all in one transaction of KVQPC.MDB (thousands of single writes cost
    // more than the checks); a statement that fails rolls them all back.
    bool storeCountersTogether = false;
    // Writes the counters kept together (index in the records, counters) in
    // place of one storeCounters per record, inside the same transaction;
    // returns the first failure.
    std::function<platform::Status(CheckRun<Record, Extra>&, const QVector<std::pair<qsizetype, RecordCounters>>&)>
        storeCountersBatch;
    // Mode 0 checks only the first of the loaded records; the others (the
    // further part classes of a class ...) are there for the checks to read.
    bool mode0ChecksFirstRecordOnly = false;
    // A check that fails shows no box of the frame: only while
    // ShowDiagnosticErrors is set, the failure's description followed by
    // " <code>Fehler"; a check that had found its condition (markFound)
    // still records once. Without that box the run names the check at its
    // end; either way the form is not marked checked.
    bool diagnosticTrap = false;
    // A check that fails shows no box of its own and records nothing; the
    // run names it at its end and does not mark the form checked.
    bool silentCheckFailures = false;
    // Mode 0 shows or hides the whole-form button by the whole-form findings
    // stored by the last run in mode 1 (a failing query counts as found).
    bool wholeFormButtonInMode0 = false;
    // The name the frame's box (or the diagnostic trap) gives a check that
    // failed, where it is not the check's code alone ("AG" shows "AG SCD012").
    QHash<QString, QString> failureNames;
};

template <typename Record, typename Extra>
class CheckRun : public CheckRunBase {
public:
    CheckRun(core::App& app, const CheckRunDefinition<Record, Extra>& def, CheckRunMode mode)
        : CheckRunBase(app, def.beleg, def.wholeFormId, mode), m_def(def)
    {
        m_diagnosticTrap = def.diagnosticTrap;
        m_silentFailures = def.silentCheckFailures;
        m_failureNames = &def.failureNames;
    }

    const QVector<Record>& records() const { return m_records; }
    const Extra& extra() const { return m_extra; }
    // The data a record's preparation loads for its checks.
    Extra& extra() { return m_extra; }
    // The index of the record under check in records(); -1 outside the loop.
    qsizetype currentIndex() const { return m_currentIndex; }

    // The frame: loads, checks every record, then the whole form (mode 1),
    // replaces the findings and releases what it loaded. False when a load or
    // a write of the run's outcome failed: the user was told, and the form is
    // not marked as checked.
    bool run(SurveyFormView* view);

private:
    // What the run loaded beside its records is given back (the catalogue
    // and the rule tables of mode 1, what every run releases).
    void releaseLoaded();

    const CheckRunDefinition<Record, Extra>& m_def;
    QVector<Record> m_records;
    Extra m_extra{};
    qsizetype m_currentIndex = -1;
};

// The counts of a whole run written in one walk over the rows a statement
// of KVQPC.MDB selects: each row for which countersOf gives counts gets
// them in the columns named (errors, must-corrections, hints) and today in
// the date column. For runs whose records find their rows by a search that
// no index serves: one UPDATE per record searched all of the school's rows
// each time. Stops at the first failure.
struct CounterColumns {
    QString hard, must, hints, date;
};
platform::Status StoreCountersInOneWalk(
    core::App& app, const QString& statement, const QVariantList& params, const CounterColumns& columns,
    const std::function<const RecordCounters*(const platform::db::Recordset& row)>& countersOf);

// Runs a check run as described; false when it failed (the user was told).
template <typename Record, typename Extra>
bool RunChecks(core::App& app, const CheckRunDefinition<Record, Extra>& def, CheckRunMode mode,
               SurveyFormView* view = nullptr)
{
    CheckRun<Record, Extra> run(app, def, mode);
    return run.run(view);
}

// --- the frame's steps that need no record type ----------------------------------

namespace detail {
// Marks the Beleg's run as running for its lifetime (PlausiState).
class RunningMark {
public:
    RunningMark(core::App& app, int beleg);
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    core::App& m_app;
    int m_beleg;
};
// The busy pointer, the status text and the error catalogue of the Beleg
// (read again when another one is loaded); a catalogue that cannot be read
// is returned and ends the run.
platform::Status prepareRun(core::App& app, int beleg, const QString& loadingStatus);
// The status line and the pointer back to their rest.
void finishRun(core::App& app);
// After the run's outcome was stored: a completed run in mode 1 has marked
// its form as checked with its findings. False when that write failed (the
// user is told).
bool markChecked(core::App& app, const platform::Status& flagSet);
// A load of the run's data that failed, and a write of its outcome that
// failed: the user is told; the run changed nothing, or left the form
// unchecked.
void reportFailedLoad(core::App& app, const platform::Error& error);
void reportFailedStore(core::App& app, const platform::Error& error);
void releaseCatalogue(core::App& app);
void reportFailedCheck(core::App& app, const QString& code);
// After a check threw: names the checks that threw without a box of their
// own, and clears the form's checked mark (a whole run only). False.
bool leaveUnchecked(core::App& app, int checkedFlag, bool completed, CheckRunMode mode,
                    const QStringList& untoldFailures);
void reportDiagnosticFailure(core::App& app, const QString& what, const QString& code);
bool storedWholeFormFindings(core::App& app, const QString& wholeFormId);
void showProgress(core::App& app, const QString& text);
// Runs the writes in one transaction of KVQPC.MDB, committed when they
// succeeded and rolled back when one failed; the first failure is returned.
platform::Status inSurveyTransaction(core::App& app, const std::function<platform::Status()>& writes);
// The number of the form's next run (RunStamps.h): one more than either
// file holds.
platform::Result<qint64> nextRunStamp(core::App& app, int beleg);
// The run's number stored in KVQPC.MDB, in the open transaction of its
// counters or on its own before its first counters.
platform::Status stampSurvey(core::App& app, int beleg, int checkedFlag, qint64 number);
}  // namespace detail

template <typename Fn>
void CheckRunBase::runCheck(const char* code, Fn&& fn)
{
    m_found = false;
    try {
        fn();
    } catch (const std::exception& e) {
        checkFailed(code, e);
    }
    letEventsRun();
}

template <typename Fn>
bool CheckRunBase::runRecordCheck(const char* code, Fn&& fn)
{
    const qsizetype before = m_findings.size();
    bool passed = true;
    m_found = false;
    try {
        passed = fn();
    } catch (const std::exception& e) {
        checkFailed(code, e);
        passed = m_findings.size() == before;
    }
    m_ranCodes.push_back(code);
    if (!passed)
        m_failedCodes.push_back(code);
    return passed;
}

template <typename Record, typename Extra>
bool CheckRun<Record, Extra>::run(SurveyFormView* view)
{
    const detail::RunningMark running(app, beleg);
    // A load that fails ends the run before anything is stored: a run over
    // records that could not be read would replace the form's findings by
    // those of a part of it and mark it as checked, and one without its
    // catalogue or rule tables would store findings without their class, or
    // none, and mark the form as checked all the same.
    platform::Status loaded = detail::prepareRun(app, beleg, m_def.loadingStatus);
    if (loaded.ok() && m_def.loadRuleTables)
        loaded = m_def.loadRuleTables(app);
    if (loaded.ok() && m_def.loadRecords) {
        if (auto records = m_def.loadRecords(app, mode); records.ok())
            m_records = std::move(records).value();
        else
            loaded = records.error();
    }
    if (loaded.ok() && m_def.loadExtra) {
        if (auto extra = m_def.loadExtra(app, mode); extra.ok())
            m_extra = std::move(extra).value();
        else
            loaded = extra.error();
    }

    // A run that writes its counters into KVQPC.MDB numbers itself; the
    // number goes with its counters and with its findings, so that a run
    // cut off between the two files is known (RunStamps.h).
    m_runStamp = 0;
    bool surveyStamped = false;
    if (loaded.ok() && m_def.storeCounters && (mode == CheckRunMode::AllRecords || m_def.storeCountersInMode0)) {
        if (auto next = detail::nextRunStamp(app, beleg); next.ok()) {
            m_runStamp = next.value();
            m_stampFlag = m_def.checkedFlag;
        } else {
            loaded = next.error();
        }
    }

    bool interrupted = false;
    // The first counters that could not be written; the counters of later
    // records are not tried.
    platform::Status countersStored;
    QVector<std::pair<qsizetype, RecordCounters>> pendingCounters;
    const qsizetype checkedRecords = !loaded.ok() ? 0
                                     : mode == CheckRunMode::CurrentRecord && m_def.mode0ChecksFirstRecordOnly
                                         ? std::min<qsizetype>(1, m_records.size())
                                         : m_records.size();
    for (m_currentIndex = 0; m_currentIndex < checkedRecords; ++m_currentIndex) {
        if (m_def.testsCancel && cancelled()) {
            interrupted = true;
            break;
        }
        if (m_def.prepareRecord) {
            loaded = m_def.prepareRecord(*this, m_records[m_currentIndex]);
            if (!loaded.ok())
                break;
        }
        const Record& record = m_records.at(m_currentIndex);
        beginRecord(m_def.recordKey ? m_def.recordKey(record) : QString());
        if (m_def.progressText)
            detail::showProgress(app, m_def.progressText(record));
        bool gated = false;
        for (const RecordCheck<Record, Extra>& row : m_def.recordChecks) {
            if (!row.check) {
                gated = row.guard && !row.guard(*this, record);
                if (gated)
                    break;
                continue;
            }
            if (row.guard && !row.guard(*this, record))
                continue;
            const bool passed = runRecordCheck(row.code, [&] { return row.check(*this, record); });
            if (!passed && m_def.gateCodes.contains(QLatin1String(row.code))) {
                gated = true;
                break;
            }
        }
        for (qsizetype i = 0; !gated && i < m_def.boundRecordChecks.size(); ++i) {
            const BoundRecordCheck<Record, Extra>& b = m_def.boundRecordChecks[i];
            runCheck(b.code, [&] { (void)b.check(*this, record, b.data); });
        }
        letEventsRun();
        if (!m_loadFailure.ok()) {
            loaded = m_loadFailure;
            break;
        }
        if (mode == CheckRunMode::AllRecords || m_def.storeCountersInMode0) {
            if (m_def.storeCountersTogether)
                pendingCounters.append({m_currentIndex, m_counters});
            else if (m_def.storeCounters && countersStored.ok()) {
                // Numbered before the first counters: from then on the
                // files disagree until the findings are stored.
                if (!surveyStamped) {
                    countersStored = detail::stampSurvey(app, beleg, m_stampFlag, m_runStamp);
                    surveyStamped = true;
                }
                if (countersStored.ok())
                    countersStored = m_def.storeCounters(app, record, m_counters);
            }
        } else if (view) {
            view->storeCounters(m_counters);
        }
    }

    m_currentIndex = -1;
    // After a failed load nothing more of the run is stored: the findings
    // and the checked mark stay as they were.
    const auto abandon = [&](void (*report)(core::App&, const platform::Error&) = detail::reportFailedLoad) {
        m_records.clear();
        m_extra = Extra{};
        m_findings.clear();
        detail::finishRun(app);
        report(app, loaded.error());
        releaseLoaded();
        return false;
    };
    if (!loaded.ok())
        return abandon();
    if (m_def.storeCounters && !pendingCounters.isEmpty()) {
        countersStored = detail::inSurveyTransaction(app, [&]() -> platform::Status {
            // The run's number commits with its counters.
            if (platform::Status s = detail::stampSurvey(app, beleg, m_stampFlag, m_runStamp); !s.ok())
                return s;
            if (m_def.storeCountersBatch)
                return m_def.storeCountersBatch(*this, pendingCounters);
            for (const auto& [index, counters] : std::as_const(pendingCounters))
                if (platform::Status s = m_def.storeCounters(app, m_records.at(index), counters); !s.ok())
                    return s;
            return {};
        });
        // Counters rolled back leave KVQPC.MDB's number as it was: the
        // findings do not take the new one.
        if (!countersStored.ok())
            m_runStamp = 0;
    } else if (!surveyStamped) {
        m_runStamp = 0;
    }
    const bool completed = !interrupted && (!m_def.testsCancel || !cancelled());
    if (mode == CheckRunMode::AllRecords && completed) {
        beginWholeForm();
        for (const auto& [code, check] : m_def.wholeFormChecks)
            runCheck(code, [&] { (void)check(*this); });
        for (const BoundWholeFormCheck<Record, Extra>& b : m_def.boundWholeFormChecks)
            runCheck(b.code, [&] { (void)b.check(*this, b.data); });
        if (!m_loadFailure.ok()) {
            loaded = m_loadFailure;
            return abandon();
        }
        if (m_def.afterWholeForm)
            loaded = m_def.afterWholeForm(*this);
        if (!loaded.ok())
            return abandon(detail::reportFailedStore);
        if (!m_loadFailure.ok()) {
            loaded = m_loadFailure;
            return abandon();
        }
    }
    m_records.clear();
    m_extra = Extra{};
    // Looked at before the flush, which hands the findings over to the table.
    bool wholeFormFindings = false;
    for (const Finding& f : std::as_const(m_findings))
        wholeFormFindings = wholeFormFindings || f.ID == wholeFormId;
    if (mode == CheckRunMode::CurrentRecord && m_def.wholeFormButtonInMode0)
        wholeFormFindings = detail::storedWholeFormFindings(app, wholeFormId);
    detail::finishRun(app);
    // The form counts as checked only once its findings and counters are
    // stored: a flush that fails keeps the old findings, and the form keeps
    // its mark as it was.
    // A completed run in mode 1 whose counters are stored marks its form
    // checked in the commit of its findings.
    // A run in which a check threw never sets the mark, not even for the
    // moment before it is cleared.
    m_flagToSet = mode == CheckRunMode::AllRecords && completed && countersStored.ok() && !m_checkThrew
                      ? m_def.checkedFlag
                      : 0;
    const platform::Status flushed = flush(m_def.fixedId, completed, m_def.ownIdPrefixes);
    const platform::Status stored = !flushed.ok() ? flushed : countersStored;
    bool succeeded = stored.ok();
    if (!stored.ok())
        detail::reportFailedStore(app, stored.error());
    else if (m_checkThrew)
        succeeded = detail::leaveUnchecked(app, m_def.checkedFlag, completed, mode, m_untoldFailures);
    else
        succeeded = detail::markChecked(app, m_flagSet);

    if (view && ((mode == CheckRunMode::AllRecords && completed)
                 || (mode == CheckRunMode::CurrentRecord && m_def.wholeFormButtonInMode0)))
        view->showWholeFormButton(wholeFormFindings);
    if (view && wholeFormFindings)
        view->paintWholeFormButton(ErrorStateColour(app, wholeFormId));
    releaseLoaded();
    return succeeded;
}

template <typename Record, typename Extra>
void CheckRun<Record, Extra>::releaseLoaded()
{
    if (mode == CheckRunMode::AllRecords) {
        detail::releaseCatalogue(app);
        if (m_def.releaseRuleTables)
            m_def.releaseRuleTables(app);
    }
    if (m_def.releaseAfterEveryRun)
        m_def.releaseAfterEveryRun(app);
}

}  // namespace plausi
