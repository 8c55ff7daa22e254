#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <random>

// The size and seed of a stress test: a fixed seed and about 100,000
// inputs in ctest (seconds in all); scripts/stress runs the same tests with
// KVQ_STRESS_INPUTS and KVQ_STRESS_SEED set for a longer run.
namespace testing_support {

inline int stressInputs(int ctestInputs)
{
    const int wanted = qEnvironmentVariableIntValue("KVQ_STRESS_INPUTS");
    return wanted > 0 ? wanted : ctestInputs;
}

inline std::mt19937 stressRandom(unsigned salt)
{
    bool given = false;
    const unsigned seed = static_cast<unsigned>(qEnvironmentVariableIntValue("KVQ_STRESS_SEED", &given));
    return std::mt19937((given ? seed : 20230502u) ^ salt);
}

// A number in [0, n).
inline int pick(std::mt19937& random, int n)
{
    return static_cast<int>(random() % static_cast<unsigned>(n));
}

}  // namespace testing_support
