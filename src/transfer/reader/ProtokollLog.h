#pragma once

#include "core/reading/LineReading.h"
#include "platform/base/Result.h"
#include "transfer/reader/RecordFileValues.h"

namespace core {
class App;
}

// The table Protokoll of the administration database: the rejected lines of
// the last reading, the whole line and the reason.
namespace transfer::reader {

class ProtokollLog {
public:
    explicit ProtokollLog(core::App& app) : m_app(app) {}

    // Empties the table for a new reading.
    platform::Status clear();
    // Begins a reading's log: the last reading's rows go, and the lines the
    // check of the file refused come in, each passed on to the caller's sink
    // too. Why the table could not be emptied, if it could not; the lines
    // are logged all the same (a failed insert is counted).
    platform::Status beginWith(const QList<core::reading::RefusedLine>& checked, const RejectedLineSink& sink);
    // beginWith, for a reading that logs outside a unit of its writes: both
    // failures, the emptying's and the inserts', are told to the user.
    void beginTellingFailures(const QList<core::reading::RefusedLine>& checked, const RejectedLineSink& sink);
    // Adds a rejected line; a failing insert is counted, never shown.
    void add(const QString& line, const QString& reason);
    // The sink a reading's values send rejected lines to.
    RejectedLineSink sink();

    int added() const { return m_added; }
    int failed() const { return m_failed; }
    const QString& lastError() const { return m_lastError; }

private:
    core::App& m_app;
    int m_added = 0;
    int m_failed = 0;
    QString m_lastError;
};

}  // namespace transfer::reader
