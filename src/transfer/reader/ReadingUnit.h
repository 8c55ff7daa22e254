#pragma once

#include "platform/base/Result.h"
#include "transfer/reader/RecordFileValues.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::db {
class Database;
}

namespace transfer::reader {

// The writes of a department reading as one unit of work: one transaction
// of the survey file from record 01 to the last record group, in which every
// reader call is a savepoint (a failing call still backs out only its own
// writes, a line only its own). A reading that crashes or is killed leaves
// the school's rows as they were before the reading (or, after the reading
// asked a question, as they were when it asked), never half replaced.
//
// No write transaction may stay open while the program waits for the user,
// and the program's other connections to the survey file (the domain
// functions, cached read connections) see only committed rows: before a
// question, a message box or such a read the unit is committed, and the
// next reader call or service begins a new one. The transaction is begun
// only there, so a question asked before the first of them costs no commit.
//
// Rejected lines are held back until their unit commits. When a commit fails
// the unit's writes are lost: the lines it had stored are logged as rejected
// with the failure's description, so that the log never claims a lost line
// was stored, and nothing is written any more.
class ReadingUnit {
public:
    // log receives the rejected lines once their unit has ended.
    // db null: no database, nothing to begin or commit.
    ReadingUnit(platform::db::Database* db, RejectedLineSink log);
    ~ReadingUnit();  // rolls back a unit still open
    ReadingUnit(const ReadingUnit&) = delete;
    ReadingUnit& operator=(const ReadingUnit&) = delete;

    // Begins the unit's transaction unless it is open. After a failed
    // commit the failure, and nothing begins.
    platform::Status enter();
    // Commits the open unit (nothing to do when none is open). False when
    // the commit failed, now or before: the unit's writes are lost.
    bool commit();

    bool isOpen() const { return m_open; }
    // The failure that lost a unit's writes, if any.
    const std::optional<platform::Error>& failure() const { return m_failure; }

    // A rejected line: logged when its unit ends, at once outside a unit.
    void reject(const QString& line, const QString& reason);
    // A line whose rows the open unit holds.
    void stored(const QString& line);

    // The lines the reading took, so far: stored, and their unit committed.
    int taken() const { return m_taken; }

private:
    struct Entry {
        QString line;
        QString reason;  // "" for a stored line
    };
    void flush(const std::optional<platform::Error>& lost);
    // A step inside the unit that committed or rolled back its transaction
    // broke the nesting: the unit counts as ended.
    void noteEndedElsewhere();

    platform::db::Database* m_db;
    RejectedLineSink m_log;
    bool m_open = false;
    int m_depth = 0;  // the connection's transaction depth while the unit is open
    std::optional<platform::Error> m_failure;
    std::vector<Entry> m_entries;
    int m_taken = 0;
};

// Commits the reading's unit, when the values belong to a reading that has
// one, before the program waits for the user. False when the unit's writes
// were lost: the reading is to end.
bool CommitBeforeWaiting(const RecordFileValues& values);

}  // namespace transfer::reader
