#pragma once

#include "imports/ClassBuilder.h"
#include "imports/LeaverBuilders.h"
#include "imports/TeachingUnitBuilder.h"
#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace core {
class App;
}

// The steps that take an import over into the survey records, run one
// after the other until one is cancelled or fails. Each builder and pass
// changes its rows in a unit of its own that a failure rolls back, so a
// chain that stops at its first step leaves every table as it was; the
// later steps, which would work on rows that were never built, do not run.
namespace imports {

// The outcome of a class building run as a step: an abort, a unit the
// user passed over with "Ignorieren" (nothing was built) and databases
// that were not open are failures that stop the chain.
platform::Status ClassBuildStatus(ClassBuildOutcome outcome);
platform::Status LeaverBuildStatus(LeaverBuildOutcome outcome);
// A teaching build that ended by its own message stops the chain; one the
// user cancelled at its question (it said that nothing changed) stops it
// with maintenance::kImportCancelled, of which the chain says nothing more.
platform::Status TeachingBuildStatus(const TeachingImportOutcome& outcome);

class ImportChain {
public:
    // Runs the step unless the chain has stopped; a failure stops it. An
    // empty step is passed over.
    void run(const std::function<platform::Status()>& step);
    // The same for a step that changes only a staging table: it counts as
    // no change of the survey records in the notice.
    void runOnStaging(const std::function<platform::Status()>& step);

    bool stopped() const { return !m_failure.ok(); }
    const platform::Status& failure() const { return m_failure; }
    // Whether a step that changes survey records finished before the stop.
    bool earlierStepsDone() const { return m_recordStepsDone > 0; }

    // Tells the user once that the import ended early, why, and what it
    // left: nothing changed, or the earlier steps kept. A step the user
    // cancelled (maintenance::kImportCancelled) has told it already.
    void showStopped(core::App& app) const;

private:
    platform::Status m_failure;
    int m_recordStepsDone = 0;
};

// The passes after a reading that each run also when one before failed
// (the reading is stored; each pass brings its own rows in line): every
// failure is kept with what failed, and the user is told once, at the end.
class FollowUpFailures {
public:
    // Keeps the failure of the pass `what`; false when it failed.
    bool note(const QString& what, const platform::Status& done);
    bool any() const { return !m_lines.isEmpty(); }

    // One warning, if any pass failed: the passes that failed, each with its
    // error number and description.
    void show(core::App& app, const QString& title) const;

private:
    QStringList m_lines;
};

// The notice of a stopped chain: "Der Import wurde beendet. ..." with the
// reason.
QString StoppedImportText(const platform::Error& reason, bool earlierStepsDone);

}  // namespace imports
