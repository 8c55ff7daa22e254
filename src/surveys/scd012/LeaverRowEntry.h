#pragma once

#include "surveys/scd012/LeaverTracks.h"
#include "surveys/scd012/TrackCellEntry.h"

// What may be put into the cells of a track's leaver rows: the keys the
// current track must hold first, the pick lists of leaving kinds and
// nationalities, and the checks of a leaving kind, a birth year and a
// nationality. The track's cells and the entries are bound.
namespace surveys::scd012 {

// The message when the current track lacks a key a leaver row needs;
// empty when the track holds them all.
QString LeaverRowGateMessage(LeaverVariant variant, const TrackCells& track);

// The list of leaving kinds allowed for the track, and of nationalities.
TrackPickList LeavingKindList(const core::App& app, LeaverVariant variant, const TrackCells& track);
TrackPickList NationalityList(LeaverVariant variant);
QString LeavingKindListEmptyMessage();

// Checks an entry of a leaver cell (V54AART, V54JAHRG, V54NAT; others
// pass). A's leaving kind outside Waldorf schools is taken in capitals:
// entry is changed to what the cell keeps.
CellVerdict CheckLeaverCell(core::App& app, LeaverVariant variant, const TrackCells& track, const QString& column,
                            QString& entry);

}  // namespace surveys::scd012
