/*
 * Ties the evaluation state to its App and prepares the lock with the App's lock file path.
 */
#include "evaluation/Evaluation.h"

#include "core/App.h"

namespace evaluation {

Evaluation::Evaluation(core::App& app) : app(app), lock(app.paths.EvaluationLockFile) {}

Evaluation::~Evaluation() = default;

}  // namespace evaluation
