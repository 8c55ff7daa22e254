#pragma once

#include "platform/base/Result.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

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
// leaver tracks come last, through a RecordKeysOfForm.
QList<FindingKeySource> FindingKeySources(const core::SchoolContext& school);

// A form whose record keys only its own rules can build (the leaver tracks):
// its Beleg, the Id of its whole-form findings, and the keys of the records
// the logged-in school has, no value when they cannot be read (then its
// findings are left alone).
struct RecordKeysOfForm {
    int beleg = 0;
    QString wholeFormId;
    std::function<std::optional<QSet<QString>>(core::App&)> keys;
};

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
// A table that cannot be read, also half way, is a failure. The findings of
// keyedForm come last.
platform::Result<QList<FindingRef>> OrphanedFindings(core::App& app, const RecordKeysOfForm& keyedForm);

// Deletes the orphaned findings of the logged-in school in one transaction,
// with the status text "Bereite Prüfbericht vor" and the hourglass while it
// works. It never stops the report: a failure (of the search or of the
// deletion, which then deletes none) is shown, and false is returned.
bool PrepareCheckReport(core::App& app, const RecordKeysOfForm& keyedForm);

}  // namespace plausi::report
