#pragma once

#include "platform/base/Result.h"

#include <QList>
#include <QString>

namespace platform::db {
class Database;
}

// The stamps that tell whether a check run's writes in both files belong
// together. A run writes its counters (and checked dates) into KVQPC.MDB and
// its findings into KVQVW.MDB: two commits of two files, which a killed
// process, a failed commit or a power loss can part. Each run that writes
// counters numbers itself: the commit of its counters stores the form's next
// number in KVQPC.MDB, the commit of its findings the same number in
// KVQVW.MDB. Equal numbers in both files say that the counters and the
// findings beside them are of one run; a number that differs is a run cut
// off between the two. The start repairs it (RepairCutOffCheckRuns in
// TotalCheck.h): the form counts as not checked and the total check as to be
// repeated until the form is checked again, and the user is told; the next
// completed run of the form stores both anew with equal numbers. Nothing is
// committed or synced on its own for this: each number rides in a commit the
// run makes anyway.
namespace plausi {

struct RunStamp {
    int beleg = 0;
    int checkedFlag = 0;  // the form's flag code (BelegCheckedFlag), 0 for none
    qint64 number = 0;
    bool operator==(const RunStamp&) const = default;
};

// The school's stamps as a file holds them, by Beleg; none before the first
// run. A stamp that cannot be read is a failure.
platform::Result<QList<RunStamp>> StoredRunStamps(platform::db::Database& db, const QString& school);

// The form's stamp stored in the file, in the caller's transaction when one
// is open; the other forms' stamps stay.
platform::Status StoreRunStamp(platform::db::Database& db, const QString& school, const RunStamp& stamp);

// The stamps of the school whose numbers differ between the two files, each
// with the survey file's number (what the other file is to take once the
// cut-off run is repaired).
platform::Result<QList<RunStamp>> CutOffRunStamps(platform::db::Database& survey, platform::db::Database& admin,
                                                  const QString& school);

}  // namespace plausi
