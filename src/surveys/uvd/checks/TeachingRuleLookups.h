#pragma once

#include "surveys/uvd/checks/TeachingCheckGroups.h"

#include "core/App.h"
#include "plausi/PlausiState.h"

// Lookups of the teaching checks in the rule tables the run has loaded:
// the line's field against a table's column, as text, exactly.
namespace surveys::uvd::checks {

inline const plausi::RuleRows& RuleTable(TeachingRun& run, const QString& table)
{
    return plausi::State(run.app).rules.rows(table);
}

// Whether a row of the table holds the value in the column; with a flag,
// only the rows whose Flag is that flag.
inline bool TableHolds(TeachingRun& run, const QString& table, const QString& column, const QString& value,
                       const QString& flag = {})
{
    const plausi::RuleRows& rows = RuleTable(run, table);
    const int field = rows.fieldIndex(column);
    if (field < 0)
        return false;
    const int flagField = flag.isEmpty() ? -1 : rows.fieldIndex(QStringLiteral("Flag"));
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.text(i, field) != value)
            continue;
        if (flag.isEmpty() || rows.text(i, flagField) == flag)
            return true;
    }
    return false;
}

// Whether from <= value <= to, as texts compared by character code.
inline bool InTextRange(const QString& value, const QString& from, const QString& to)
{
    return from <= value && value <= to;
}

// Weekly hours within a range given in lesson hours, scaled to the school's
// hour model (lesson hours, or minutes when a unit is one minute).
inline bool InHourRange(int weeklyHours, int fromHours, int toHours, int minutesPerUnit)
{
    const double from = fromHours * 45.0 / minutesPerUnit;
    const double to = toHours * 45.0 / minutesPerUnit;
    return from <= weeklyHours && weeklyHours <= to;
}

}  // namespace surveys::uvd::checks
