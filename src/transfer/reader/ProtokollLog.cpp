/*
 * Writes refused lines one by one into the log table of the administration database and keeps
 * running counts of inserts that worked and failed. Both ways of beginning a log empty the table
 * first and then pass the checked lines through add(), as the sink does for later ones.
 */
#include "transfer/reader/ProtokollLog.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/reading/LineReading.h"
#include "platform/db/Database.h"

namespace transfer::reader {

platform::Status ProtokollLog::clear()
{
    if (!m_app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt.")};
    return core::reading::EmptyProtokoll(*m_app.db.AdminDb);
}

platform::Status ProtokollLog::beginWith(const QList<core::reading::RefusedLine>& checked, const RejectedLineSink& sink)
{
    // The status is held back, not returned at once, so a failed emptying does not cost the
    // checked lines; failed inserts show only in m_failed.
    const platform::Status cleared = clear();
    for (const core::reading::RefusedLine& r : checked) {
        const QString reason = core::reading::RefusedLineText(r);
        add(r.text, reason);
        if (sink)
            sink(r.text, reason);
    }
    return cleared;
}

void ProtokollLog::beginTellingFailures(const QList<core::reading::RefusedLine>& checked, const RejectedLineSink& sink)
{
    // clear() does not reset the counters, so only the rise counts: 2 before and 3 after is
    // reported, 2 and 2 is not.
    const int failedBefore = m_failed;
    // Lines an earlier reading rejected would pass for this reading's.
    core::ShowFailureOf(m_app,
                        QStringLiteral("Das Protokoll der abgewiesenen Zeilen konnte nicht geleert werden; es enthält "
                                       "noch Zeilen früherer Einlesungen."),
                        beginWith(checked, sink));
    if (m_failed > failedBefore)
        core::ShowFailureOf(m_app, QStringLiteral("Die abgelehnten Zeilen konnten nicht ins Protokoll geschrieben werden."),
                            platform::Status(platform::Error{0, m_lastError}));
}

void ProtokollLog::add(const QString& line, const QString& reason)
{
    if (!m_app.db.AdminDb) {
        ++m_failed;
        return;
    }
    const platform::Status done = core::reading::WriteProtokollRows(*m_app.db.AdminDb, {{line, reason}});
    if (done.ok()) {
        ++m_added;
    } else {
        ++m_failed;
        m_lastError = done.error().description;
    }
}

RejectedLineSink ProtokollLog::sink()
{
    // The sink captures this, so the log must outlive every copy of it.
    return [this](const QString& line, const QString& reason) { add(line, reason); };
}

}  // namespace transfer::reader
