#include "transfer/reader/ProtokollLog.h"

#include "core/App.h"
#include "core/reading/LineReading.h"
#include "platform/db/Database.h"

namespace transfer::reader {

platform::Status ProtokollLog::clear()
{
    if (!m_app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt.")};
    // Mostly the last reading rejected nothing: a look for a row costs less
    // than the DELETE, which takes the file's write lock even when it finds
    // nothing. A look that fails leaves the answer to the DELETE.
    const auto any = m_app.db.AdminDb->firstColumn(QStringLiteral("SELECT TOP 1 satz FROM Protokoll;"));
    if (any.ok() && any.value().isEmpty())
        return {};
    const auto done = m_app.db.AdminDb->execute(QStringLiteral("DELETE * FROM Protokoll;"));
    if (!done.ok())
        return done.error();
    return {};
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
    return [this](const QString& line, const QString& reason) { add(line, reason); };
}

}  // namespace transfer::reader
