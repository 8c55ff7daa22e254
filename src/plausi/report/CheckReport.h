#pragma once

#include "platform/base/Result.h"

#include <QList>
#include <QString>

namespace core {
class App;
struct SchoolContext;
}

// The check report prints the stored findings of every survey form. Before
// it is built, findings whose record was deleted after its check are
// removed, so that the report lists no finding of a deleted teacher,
// teaching line, class or leaver track.
namespace plausi::report {

// Where the findings of a survey form point: the table of its records, the
// key a check run gives a record (an expression in the program's SQL over
// that table) and the Id of the form's whole-form findings.
struct FindingKeySource {
    int beleg = 0;
    QString table;
    QString keyExpression;
    QString wholeFormId;
};

// The forms whose findings can lose their record and whose record key is an
// expression over its table, in the order they are examined (teachers,
// teaching lines, classes), with the record keys of the school's kind. The
// leaver tracks come last: their key is core::LeaverTrackKey.
QList<FindingKeySource> FindingKeySources(const core::SchoolContext& school);

// A stored finding as the clean-up names it.
struct FindingRef {
    QString zSNR;
    QString ID;
    int Beleg = 0;

    bool operator==(const FindingRef&) const = default;
};

// The logged-in school's findings of those forms that are not whole-form
// findings and whose record the school no longer has. Other schools'
// findings are never examined: the keys depend on the school's kind, which
// is known only for the logged-in school.
// A table that cannot be read, also half way, is a failure.
platform::Result<QList<FindingRef>> OrphanedFindings(core::App& app);

// Deletes the orphaned findings of the logged-in school in one transaction,
// with the status text "Bereite Prüfbericht vor" and the hourglass while it
// works. It never stops the report: a failure (of the search or of the
// deletion, which then deletes none) is shown, and false is returned.
bool PrepareCheckReport(core::App& app);

}  // namespace plausi::report
