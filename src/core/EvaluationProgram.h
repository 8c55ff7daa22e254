#pragma once

#include <QString>

namespace core {

class App;

// Whether the evaluation program runs. The main program must not end or
// change its databases under a running evaluation program; the commands that
// must wait for it ask this first.
class EvaluationProgramCheck {
public:
    virtual ~EvaluationProgramCheck() = default;
    virtual bool IsEvaluationProgramRunning() = 0;
};

// The evaluation program holds a QLockFile on the program context's
// EvaluationLockFile for as long as it runs; the check asks whether that lock
// is held, on the file the context names at the time of asking. A lock file
// left behind by an evaluation program that died is no lock: it is cleared
// on the way.
class EvaluationLockCheck : public EvaluationProgramCheck {
public:
    explicit EvaluationLockCheck(const App& app);
    bool IsEvaluationProgramRunning() override;

private:
    const App& m_app;
};

// While the evaluation program runs the main program must not change the
// databases it reads: shows "Sie haben die 'Dovizezaz Auswertungen'
// gestartet. ..." and gives true, and the command stops.
bool RefuseWhileEvaluationRuns(App& app, EvaluationProgramCheck& evaluation);

}  // namespace core
