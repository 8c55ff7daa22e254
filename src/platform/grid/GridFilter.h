#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

// The filter row of the data grids: the texts the user types above the
// columns become one WHERE condition. Every value reaches SQL as a bound
// parameter; what the user typed is never pasted into the statement.
//
// The language of a filter cell, the same in every window:
//   abc, abc*, abc%   text columns: values beginning with abc (LIKE 'abc*')
//   5                 other columns: equal to 5
//   <>x  <x  >x  =x  <=x  >=x  (=< and => too)   comparisons, no wildcard
//   NOT LIKE a*       text not matching the pattern
//   NOT IN (1, 2)     NOT BETWEEN 1 AND 5
//   ''  or  ""        alone: a plain text emptied, so in a text column the
//                     pattern '*', any value (every field that is not Null);
//                     yes/no columns read it as "no"; number and date
//                     columns refuse it
//   =  <>  <  NOT ... an operator alone, or followed by '' or "": in a text
//                     column the fields holding the empty text (not the Null
//                     ones), whatever the operator; yes/no columns read the
//                     empty value as "no"; number and date columns refuse it
//   ja                yes/no columns: yes; any other text: no
//   Fehler, Ohne Fehler, OhneFehler   the findings column
namespace platform::grid {

// How a column's filter compares.
enum class FilterKind {
    Text,      // LIKE with wildcards
    Number,    // "=" and comparisons on numbers
    YesNo,     // "ja" is yes, anything else no
    Date,      // dates typed as d.m.yyyy (or d.m.yy, yyyy-mm-dd)
    Findings,  // the computed error column: "Fehler" / "Ohne Fehler"
    None,      // the column cannot be filtered
};

struct FilterColumn {
    QString field;       // the record field the column shows; written as [field]
    QString expression;  // SQL of the program used instead of [field] (a computed column)
    FilterKind kind = FilterKind::Text;
    // Findings column: the three count columns (hard errors, must-errors, hints).
    QStringList findingsColumns;
    QString text;        // what the user typed
    bool enabled = true; // the column's filter is switched on
};

enum class FilterErrorKind {
    WrongFindingsValue,  // the findings column holds something else than its two words
    InvalidDate,         // a date column holds no date
    InvalidValue,        // a value that the column cannot compare (no number, operator without value, ...)
};

struct FilterError {
    FilterErrorKind kind = FilterErrorKind::InvalidValue;
    int column = -1;     // index into the columns
    // The engine error number the original engine gave for such a filter:
    // 3075 (syntax), 3464 (type mismatch) or 3061 (unknown name).
    int number = 3075;
    QString description;
};

// The condition of the filter row: SQL with "?" and the values to bind.
struct FilterClause {
    QString sql;          // "([K81JG] LIKE ?) AND ([K81S] >= ?)"; empty when nothing filters
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

struct FilterResult {
    FilterClause clause;
    QVector<bool> filtered;  // per column: it takes part (its header shows the filter picture)
    // A findings column with a wrong word: the other columns still filter
    // and the error is reported; any other error leaves the clause empty.
    std::optional<FilterError> error;
};

// Where a window's filter row departs from the language above.
struct FilterOptions {
    // Yes/no columns: only "ja" as typed, in lower case, means yes ("Ja" no).
    bool yesOnlyLowerCaseJa = false;
};

// Builds the condition from the filter texts, terms in column order joined by AND.
FilterResult buildFilter(const QVector<FilterColumn>& columns, const FilterOptions& options = {});

// The check of a filter cell when the user leaves it: a date column
// refuses a text that is no date (an operator in front is allowed).
std::optional<FilterError> checkFilterEntry(FilterKind kind, const QString& text);

// A date as the filter cells and the grid read it: d.m.yyyy, d.m.yy
// (00-29 is 2000-2029), yyyy-mm-dd; no value otherwise.
std::optional<QDate> readFilterDate(const QString& text);

// The statement cut before its top-level ORDER BY (found without regard to
// case, outside brackets, strings and parentheses); unchanged without one.
QString withoutOrderBy(const QString& statement);

// A statement (without ORDER BY) with the filter condition added: to its
// top-level WHERE with AND, or as a WHERE of its own before a GROUP BY or
// HAVING or at its end. The statement's own "?" keep their place:
// parametersBefore says how many of them stand before the condition, so
// that the condition's values go in there.
struct FilteredStatement {
    QString statement;
    int parametersBefore = 0;
};
FilteredStatement withFilterCondition(const QString& statement, const QString& condition);

}  // namespace platform::grid
