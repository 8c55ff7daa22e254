#pragma once

#include <QString>

namespace core {

// Whether the evaluation program runs. The main program must not end or
// change its databases under a running evaluation program; the commands that
// must wait for it ask this first.
class EvaluationProgramCheck {
public:
    virtual ~EvaluationProgramCheck() = default;
    virtual bool IsEvaluationProgramRunning() = 0;
};

// The evaluation program holds a QLockFile on a file for as long as it
// runs; the check asks whether that lock is held. A lock file left behind by
// an evaluation program that died is no lock: it is cleared on the way.
class EvaluationLockCheck : public EvaluationProgramCheck {
public:
    explicit EvaluationLockCheck(QString lockFile);
    bool IsEvaluationProgramRunning() override;

    const QString& lockFile() const { return m_lockFile; }

private:
    QString m_lockFile;
};

}  // namespace core
