#include "transfer/reader/ReadingUnit.h"

#include <QSet>

#include "core/App.h"
#include "platform/db/Database.h"

#include <QtGlobal>

namespace transfer::reader {

ReadingUnit::ReadingUnit(platform::db::Database* db, RejectedLineSink log) : m_db(db), m_log(std::move(log)) {}

ReadingUnit::~ReadingUnit()
{
    if (m_open)
        (void)m_db->rollback();
}

void ReadingUnit::noteEndedElsewhere()
{
    // Whoever ended the transaction beneath the unit decided its fate; the
    // unit goes on with a new one.
    if (m_open && m_db->transactionDepth() < m_depth) {
        qWarning("The reading's unit of work was ended by a step inside it.");
        m_open = false;
        flush(std::nullopt);
    }
}

platform::Status ReadingUnit::enter()
{
    if (m_failure)
        return *m_failure;
    noteEndedElsewhere();
    if (m_open || !m_db)
        return {};
    if (platform::Status s = m_db->beginTransaction(); !s.ok()) {
        // Nothing of the reading can be written any more: it ends, and what
        // earlier units wrote stays.
        m_failure = s.error();
        return s;
    }
    m_open = true;
    m_depth = m_db->transactionDepth();
    return {};
}

bool ReadingUnit::commit()
{
    noteEndedElsewhere();
    if (!m_open)
        return !m_failure;
    // Inside a reader's own savepoint the unit cannot end: its rows stay in
    // the unit, which commits later.
    if (m_db->transactionDepth() != m_depth)
        return true;
    m_open = false;
    if (platform::Status s = m_db->commit(); !s.ok()) {
        // A commit that fails may leave the transaction open or rolled
        // back by the engine; either way it is ended here, and its writes
        // are gone.
        (void)m_db->rollback();
        m_failure = s.error();
        flush(m_failure);
        return false;
    }
    flush(std::nullopt);
    return true;
}

void ReadingUnit::reject(const QString& line, const QString& reason)
{
    if (!m_open) {
        if (m_log)
            m_log(line, reason);
        return;
    }
    m_entries.push_back({line, reason});
}

void ReadingUnit::stored(const QString& line)
{
    if (m_open)
        m_entries.push_back({line, QString()});
}

void ReadingUnit::flush(const std::optional<platform::Error>& lost)
{
    std::vector<Entry> entries;
    entries.swap(m_entries);
    // A line is counted once: one a reader stored and then refused (a
    // teacher's further line stored without its teacher) counts as refused,
    // not as taken too.
    QSet<QString> rejected;
    for (const Entry& e : entries)
        if (!e.reason.isEmpty())
            rejected.insert(e.line);
    for (const Entry& e : entries)
        if (e.reason.isEmpty() && !lost && !rejected.contains(e.line))
            ++m_taken;
    if (!m_log)
        return;
    for (const Entry& e : entries) {
        if (!e.reason.isEmpty())
            m_log(e.line, e.reason);
        else if (lost)
            m_log(e.line, lost->description);
    }
}

bool CommitBeforeWaiting(const RecordFileValues& values)
{
    return !values.unit || values.unit->commit();
}

void ShowWhenUnitEnds(core::App& app, const RecordFileValues& values, const platform::ui::Message& message)
{
    if (values.unit)
        values.unit->hold(message);
    else
        app.ui.show(message);
}

std::optional<bool> AskDeleteFirst(core::App& app, const QString& question)
{
    const platform::ui::Answer answer = app.ui.show(platform::ui::Message{.text = question,
                                                                          .icon = platform::ui::Icon::Question,
                                                                          .buttons = platform::ui::Buttons::YesNo,
                                                                          .escapeCancels = true});
    if (answer == platform::ui::Answer::Cancel)
        return std::nullopt;
    return answer == platform::ui::Answer::Yes;
}

}  // namespace transfer::reader
