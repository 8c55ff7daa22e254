#pragma once

#include "imports/ClassBuilder.h"
#include "imports/LeaverBuilders.h"
#include "platform/base/Result.h"

#include <QString>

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
    // left: nothing changed, or the earlier steps kept.
    void showStopped(core::App& app) const;

private:
    platform::Status m_failure;
    int m_recordStepsDone = 0;
};

// The notice of a stopped chain: "Der Import wurde beendet. ..." with the
// reason.
QString StoppedImportText(const platform::Error& reason, bool earlierStepsDone);

}  // namespace imports
