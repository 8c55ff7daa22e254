#pragma once

#include <QString>

#include <memory>

namespace platform::db {
class KeyedWriteWatch;
struct WriteStamp;
}  // namespace platform::db

// Removes rows of the survey tables that have lost their parent row, so that
// the survey forms, the checks and the record file never meet a detail row
// without its parent.
namespace core {

class App;
class SchoolOrphanCleanup;

// Deletes orphaned detail rows of KVQPC.MDB. scope 0: teachers, classes,
// leavers and the school's pupil totals per address; 1: teachers; 2:
// classes; 3: leavers; any other value: nothing. The parent tests cover the
// rows of every school in the file; the class-key test and the address test
// only the logged-in school's.
//
// The clean-up is one transaction: the first failing statement ends it,
// leaves every row as it was and is shown as "Fehler bei der Reorganisation
// der Tabelle(n)" with its description and number. The status line ends
// as "Bereit" in every case.
void ReorganiseData(App& app, int scope);

// The same clean-up after the logged-in school's rows were written (a
// reading of its record file), with the same outcome: no orphan of the
// scope's kinds is left in any school. Made before the writing begins, it
// takes note of the file's state and watches what is written meanwhile.
// When, since the last clean-up of a kind on this connection, nothing but
// rows of this school has been written to that kind's tables and their
// parents', no other connection has written to the file, and no row of
// another school hangs on one of this school's parent rows, the rows of the
// other schools cannot have lost their parent: the kind's test then looks
// at this school's rows alone; a kind without a test of the school's own
// keys whose rows were not written at all, nor its parent rows changed or
// deleted, is not tested again. Otherwise the test covers every school.
class SchoolOrphanCleanup {
public:
    explicit SchoolOrphanCleanup(App& app);
    ~SchoolOrphanCleanup();
    SchoolOrphanCleanup(const SchoolOrphanCleanup&) = delete;
    SchoolOrphanCleanup& operator=(const SchoolOrphanCleanup&) = delete;

    // ReorganiseData(app, scope), limited where it may be.
    void run(int scope);

    // Whether the last run looked at the school's rows alone (or not at
    // all) for every kind it cleaned (False also when it had no kind with a
    // test over every school).
    bool lastRunWasLimited() const { return m_lastRunLimited; }

    struct Start;

private:
    App& m_app;
    std::unique_ptr<Start> m_start;
    std::unique_ptr<platform::db::KeyedWriteWatch> m_watch;
    bool m_lastRunLimited = false;
};

}  // namespace core
