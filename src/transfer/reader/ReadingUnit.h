#pragma once

#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"
#include "transfer/reader/RecordFileValues.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace core {
class App;
}

namespace platform::db {
class Database;
}

namespace transfer::reader {

// The writes of a reading as one unit of work: one transaction of the
// survey file, in which every reader call is a savepoint (a failing call
// still backs out only its own writes, a line only its own). A department
// reading runs the unit inside the one transaction of both database files
// that holds the whole reading (core::InSurveyAndAdminTransactions): its
// begin and commit are then a savepoint and its release, and the reading
// stores all it read with one commit at its end, or nothing. A reading that
// crashes or is killed leaves the school's rows as they were before it.
//
// The questions of a reading are asked before its first write; no box
// waits while the unit is open: a message of a step inside it is held
// (hold) and shown once the unit has ended.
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

    // A message of a step inside the unit, shown once the unit has ended.
    void hold(const platform::ui::Message& message) { m_held.push_back(message); }
    // The held messages, in the order they came; the unit holds none after.
    std::vector<platform::ui::Message> takeHeld() { return std::exchange(m_held, {}); }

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
    std::vector<platform::ui::Message> m_held;
};

// Commits the reading's unit, when the values belong to a reading that has
// one, before the program waits for the user. False when the unit's writes
// were lost: the reading is to end.
bool CommitBeforeWaiting(const RecordFileValues& values);

// A message of a reader: held by the reading's unit, when the values belong
// to a reading that has one, else shown at once.
void ShowWhenUnitEnds(core::App& app, const RecordFileValues& values, const platform::ui::Message& message);

// The one question every reader asks before it replaces a group of the
// school's rows, once the file is checked and before anything is written:
// Ja (true) replaces them by the file's, Nein (false) adds the file's to
// them. Either answer changes them, so Escape or the title bar's close gives
// nothing: the reading ends there, having changed nothing.
std::optional<bool> AskDeleteFirst(core::App& app, const QString& question);

}  // namespace transfer::reader
