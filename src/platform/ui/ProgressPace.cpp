/*
 * Limits how often progress shows by comparing an exchangeable clock with the last time due()
 * agreed.
 */
#include "platform/ui/ProgressPace.h"

#include <algorithm>

namespace platform::ui {

ProgressPace::ProgressPace(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return std::chrono::steady_clock::now(); };
}

bool ProgressPace::due()
{
    const TimePoint now = m_clock();
    // A refusal leaves m_lastShown alone: after a showing at 0 ms, 74 is refused and 75 allowed.
    if (m_shownOnce && now - m_lastShown < kInterval)
        return false;
    m_shownOnce = true;
    m_lastShown = now;
    return true;
}

std::chrono::milliseconds ProgressPace::untilDue() const
{
    if (!m_shownOnce)
        return std::chrono::milliseconds{0};
    // Cut to whole milliseconds, the wait errs long, never short.
    const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock() - m_lastShown);
    return std::max(std::chrono::milliseconds{0}, kInterval - passed);
}

}  // namespace platform::ui
