#pragma once

#include "surveys/uvd/checks/TeachingCheckGroups.h"

#include "core/App.h"
#include "plausi/PlausiState.h"

#include <array>

// Lookups of the teaching checks in the rule tables the run has loaded:
// the line's field against a table's column, as text, exactly.
namespace surveys::uvd::checks {

inline const plausi::RuleRows& RuleTable(TeachingRun& run, const QString& table)
{
    return plausi::State(run.app).rules.rows(table);
}

// A column of a rule table as the checks look values up in it; with a
// flag, only the rows whose Flag is that flag. Each description is one
// object, whose values the run gathers once.
struct RuleColumn {
    const char16_t* table;
    const char16_t* column;
    const char16_t* flag = nullptr;
};

// The allowed grades of the main lines and of the pupils' lines, and the
// grade range columns of the subject and group rule tables.
inline const RuleColumn kMainGrades{u"ZulJahrgaenge_UVD", u"Jahrgang", u"1"};
inline const RuleColumn kPupilGrades{u"ZulJahrgaenge_UVD", u"Jahrgang", u"2"};
inline const QString kGradeFrom = QStringLiteral("JG_Von");
inline const QString kGradeTo = QStringLiteral("JG_Bis");

// Whether the column holds the value, exactly.
inline bool TableHolds(TeachingRun& run, const RuleColumn& c, const QString& value)
{
    QHash<const void*, QSet<QString>>& cache = run.extra().ruleValues;
    auto it = cache.constFind(&c);
    if (it == cache.cend()) {
        QSet<QString> values;
        const plausi::RuleRows& rows = RuleTable(run, QString::fromUtf16(c.table));
        const int field = rows.fieldIndex(QString::fromUtf16(c.column));
        const int flagField = c.flag ? rows.fieldIndex(QStringLiteral("Flag")) : -1;
        const QString flag = c.flag ? QString::fromUtf16(c.flag) : QString();
        for (int i = 0; field >= 0 && i < rows.count(); ++i)
            if (!c.flag || rows.text(i, flagField) == flag)
                values.insert(rows.text(i, field));
        it = cache.insert(&c, values);
    }
    return it->contains(value);
}

// Columns of a rule table that a check reads row by row. Their places are
// found once per run: a name looked up without regard to case for every
// line costs more than the comparisons it serves.
struct RuleFields {
    const char16_t* table;
    std::array<const char16_t*, 8> columns{};  // unused places null
};

// The places of the columns (RuleRows::fieldIndex: -1 when not taken), in
// the description's order.
using RuleFieldPlaces = std::array<int, 8>;

inline RuleFieldPlaces FieldsOf(TeachingRun& run, const RuleFields& fields)
{
    QHash<const void*, RuleFieldPlaces>& cache = run.extra().ruleFields;
    auto it = cache.constFind(&fields);
    if (it == cache.cend()) {
        const plausi::RuleRows& rows = RuleTable(run, QString::fromUtf16(fields.table));
        RuleFieldPlaces places;
        places.fill(-1);
        for (std::size_t i = 0; i < fields.columns.size() && fields.columns[i]; ++i)
            places[i] = rows.fieldIndex(QString::fromUtf16(fields.columns[i]));
        it = cache.insert(&fields, places);
    }
    return *it;
}

// Whether the text is empty after trimming white space, without making a
// copy.
inline bool IsTrimmedEmpty(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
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
