#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/grid/GridTexts.h"

#include <QString>
#include <QVariantList>

#include <optional>

// What the track grid of the leavers window says and asks beside its cells:
// the tooltips of its headers, filter cells and findings cells, the query
// its filter row narrows and the statement its header sort starts from.
namespace surveys::scd012 {

// The header tooltip: the findings column cannot be sorted, the others
// explain the sort and the Ctrl key.
platform::grid::TipText TrackHeaderTip(bool findingsColumn);
// The filter-cell tooltip: the findings words, or the examples.
platform::grid::TipText TrackFilterTip(bool findingsColumn);
// The tooltip of a findings cell: only for a track with findings (an empty
// count counts as 0).
std::optional<platform::grid::TipText> TrackFindingsCellTip(bool findingsColumn, int hard, int must, int hint);

// The select part of a variant's track statement, up to and including
// " From Satz51", without its condition and order.
QString TrackSelectText(const QString& trackStatement);

using TrackQuery = platform::db::BoundStatement;
// The filtered track list: the select part, the filter condition (its "?"
// values first) and the school; no order, the rows come as the database
// returns them.
TrackQuery LeaverTrackFilterQuery(const QString& trackStatement, const QString& condition,
                                  const QVariantList& conditionParams, const QString& schoolNumber);
// What a header sort starts from: the standard list of the school without
// its order, also while a filter narrows the grid.
TrackQuery LeaverTrackSortBase(const QString& trackStatement, const QString& schoolNumber);

}  // namespace surveys::scd012
