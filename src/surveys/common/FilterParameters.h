#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/grid/GridFilter.h"
#include "platform/grid/GridTexts.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// What the survey windows with a filter row over a list of the school's rows
// (the examination results, the class sheets) do alike, and the values in
// which they differ: one row of these parameters per window. The filter
// texts reach SQL only as bound values (platform::grid::buildFilter); the
// school number is bound too.
namespace surveys::common {

// Where a header sort starts.
enum class SortStart {
    // The window's list of the school: an active filter is dropped.
    SchoolList,
    // The list the grid shows, cut before its ORDER BY: the filter is kept.
    ShownList,
};

struct FilterParameters {
    // "Select ... from <table>", without condition and order.
    QString baseQuery;
    // The school's condition of the unfiltered list, with "?" for the
    // school number: " WHERE zSNR = ?".
    QString schoolCondition;
    // Joined after the school in the filtered list: "AND Not K81SGL = 'Z01' ".
    QString extraCondition;
    // The filtered list puts the filter condition before the school
    // (" WHERE (<criteria>) AND zSNR = ? ") or after it.
    bool criteriaFirst = true;
    // The order of the filtered and of the unfiltered filter list; empty:
    // the rows come as the database returns them.
    QString filterOrder;
    // The three count columns the words of the "Fehler" column read.
    QStringList findingsColumns;
    // The order of the list of "FilterAus" and "Sort" (after the school's
    // condition): " order by val([x93sln])".
    QString resetOrder;
    SortStart sortStart = SortStart::SchoolList;
    // A part letter sorted as length, then letter; empty: none.
    QString partLetterField;
    // Ctrl held on a header click adds the column to the order.
    bool ctrlAddsColumn = true;
    // A value picked from a filter list is followed by Tab.
    bool tabAfterPick = false;
    // The header tooltip: title, text of the data columns, text of "Fehler"
    // (empty: the same as the data columns).
    QString headerTipTitle;
    QString headerTipText;
    QString findingsHeaderTipText;
    // The filter-cell tooltip of the data columns names the yes/no columns.
    bool checkboxLineInFilterTip = false;
};

using ListQuery = platform::db::BoundStatement;

// The list the filter row gives: with a condition the filtered list, the
// condition's values bound before or after the school; without one the
// school's list (with the filter order).
ListQuery FilteredList(const FilterParameters& p, const platform::grid::FilterClause& clause,
                       const QString& schoolNumber);
// The list of "FilterAus" and "Sort".
ListQuery ResetList(const FilterParameters& p, const QString& schoolNumber);
// What a header sort starts from: the school's list, or the shown list cut
// before its ORDER BY.
ListQuery SortStartList(const FilterParameters& p, const QString& shownStatement, const QVariantList& shownParams,
                        const QString& schoolNumber);

platform::grid::TipText HeaderTip(const FilterParameters& p, bool findingsColumn);
platform::grid::TipText FilterCellTip(const FilterParameters& p, bool findingsColumn);

}  // namespace surveys::common
