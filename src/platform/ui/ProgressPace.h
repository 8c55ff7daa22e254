#pragma once

#include <chrono>
#include <functional>

namespace platform::ui {

// When a run's progress may show: at most once per interval of a monotonic
// clock, however many records the run walks. A person reads no faster; a
// status line painted for each of thousands of records cost most of a run.
class ProgressPace {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    static constexpr std::chrono::milliseconds kInterval{75};

    // Without a clock, the steady clock of the system.
    explicit ProgressPace(Clock clock = {});

    // Whether progress may show now; when it may, the interval starts again.
    bool due();
    // How long until progress may show again (zero when it may now).
    std::chrono::milliseconds untilDue() const;

private:
    Clock m_clock;
    bool m_shownOnce = false;
    TimePoint m_lastShown{};
};

}  // namespace platform::ui
