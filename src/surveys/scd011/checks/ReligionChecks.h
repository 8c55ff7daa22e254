#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/SchoolDataCheckData.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace core {
struct SchoolContext;
}

// The religion checks of the school-data survey: one function per error
// code, in two tables (the row checks and the whole-form checks).
namespace surveys::scd011::checks {

using plausi::data::ReligionCheckRow;

// The sums of the stored rows the whole-form checks compare, in wide
// integers: a count above 32767 or a Null count no longer hides a finding.
struct ReligionSums {
    qint64 S4222 = 0, S4223 = 0, S4228 = 0, S4229 = 0, S4231 = 0, S4250 = 0;
};

// What the religion run reads beside its records, each with one query.
struct ReligionExtra {
    // The stored rows of the school (active or not) per key, as the
    // duplicate-key check counts them; keys in upper case.
    QHash<QString, int> storedKeys;
    // K81SGL & K81FSP of the school's classes, without trailing blanks, in
    // upper case.
    QSet<QString> classLevelFocus;
    bool hasRows = false;
    ReligionSums sums;
    // The school's authority number and compound code in the directory; no
    // value when the directory could not be read.
    std::optional<QString> schoolAuthority;
    QString compoundCode;
};

using ReligionRun = plausi::CheckRun<ReligionCheckRow, ReligionExtra>;

// A count of a record read as the number its leading digits form.
int Count(const QString& text);

// A primary school of a compound school.
bool IsCompoundPrimary(const core::SchoolContext& s);

// The key of a record within its school and its findings' Id.
QString RecordKey(const core::SchoolContext& school, const ReligionCheckRow& row);
QString RecordId(const core::SchoolContext& school, const ReligionCheckRow& row);

// The stored rows' key as the duplicate-key check compares it.
QString StoredKey(const core::SchoolContext& school, const QString& level, const QString& focus,
                  const QString& section);

// The condition after "zSNR = ?" that selects the stored rows of a record's
// key for its counts, with its values to bind.
struct RowCriterion {
    QString sql;
    QVariantList params;
};
RowCriterion CountUpdateCriterion(const core::SchoolContext& school, const ReligionCheckRow& row);

const QList<plausi::RecordCheck<ReligionCheckRow, ReligionExtra>>& ReligionRowChecks();
const QList<plausi::WholeFormCheck<ReligionCheckRow, ReligionExtra>>& ReligionWholeFormChecks();

}  // namespace surveys::scd011::checks
