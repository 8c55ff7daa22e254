#pragma once

#include "core/database/DomainFunctions.h"
#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"

#include <QString>
#include <QVariant>

namespace core {
class App;
}
namespace surveys::common {
class EntryRefusals;
}

// The editing rules of the class grid and of the origin grid: each typed
// value is held against the office's key tables before it is stored, the
// class key stays unique within the school, and a stored change is carried
// into the derived columns, the key copies of the child rows and the state
// of the total check. Typed values reach the statements quoted or bound.
namespace surveys::kld {

// The criterion of the admissible grades of the school's kind: for K81JG
// (ZulJahrgänge_Kurzbez) or, with partClass, for K81JGT (ZulJahrgänge); its
// "?" take the values carried with it.
core::BoundCriteria GradeCriterion(core::App& app, bool partClass);

// The class row being edited, as the rules need it.
struct ClassRowState {
    bool newRow = false;
    QVariant id;          // K81SatzID of a stored row
    QString grade;        // K81JG, K81P, K81TK of the row (a new row: typed so far)
    QString parallel;
    QString partClass;
    QString section;      // K81SGL of the row
    QString sectionAtEditStart;
    QString parallelAtEditStart;
};

// A class cell's typed value: true when it may be stored (the value may be
// changed: a trimmed parallel, a part-class marker of one digit prefixed
// with "0"); a refusal shows its message through the refusals.
bool ValidateClassCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& value,
                       const ClassRowState& row);

// Whether another class of the school already has the key (its own row
// does not count).
bool ClassKeyUsed(core::App& app, const QString& key, const QVariant& ownId);
platform::ui::Message DuplicateClassKeyMessage(const core::App& app);

// The condition under which an origin school number is valid in the survey
// year (school directory DBS); its one "?" takes the number.
QString OriginSchoolCriterion(const QString& schoolYearText);

// The origin row being edited.
struct OriginRowState {
    QString classSupportFocus;  // K81FSP of the class
};

// An origin cell's typed value; a refusal also sets childEntryRejected.
bool ValidateOriginCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& value,
                        const OriginRowState& row, bool& childEntryRejected);

// The sort number of a grade (ZulJahrgänge_Kurzbez), 0 when none.
int GradeSortNumber(core::App& app, const QString& grade);

// After a class cell was stored: the short name, the key copies of the
// child rows, the sort numbers, the total check and the checked flag.
// Returns the first failure; later steps still run.
platform::Status AfterClassCellStored(core::App& app, const QVariant& id, const QString& column);

}  // namespace surveys::kld
