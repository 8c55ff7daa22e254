#pragma once

#include "surveys/scd012/LeaverTracks.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// What may be typed or picked into the key cells of the leavers window's
// track grid: the cell checks against the office's code tables, the
// editor's pick lists (restricted to the present value in a track of the
// default data) and the filter row's pick lists. Entered texts are bound.
namespace surveys::scd012 {

// The entries of the row being edited as the checks last accepted them
// (EditTrackJG, EditTrackSGL, EditTrackFKNEU). A new track starts with all
// three empty, so that its entries are never judged by another track's.
struct TrackEntryState {
    QString JG;
    QString SGL;
    QString FKNEU;
    void clear() { *this = TrackEntryState(); }
};

// The answer of a cell check: 0 accepts; 1 refuses a change of a
// default-data track or a missing prerequisite, 2 a wrong code. A refusal
// carries its message and title.
struct CellVerdict {
    int result = 0;
    QString message;
    QString title;
    bool accepted() const { return result == 0; }
};

// The refusal's text: what is wrong, then the request to pick from the list.
QString WrongKeyMessage(const QString& what, bool blankBeforeList);

// Whether the key-table lookup finds a text that is not empty. A failing
// statement finds nothing, so the entry is refused like a code not in the
// table.
bool Finds(core::App& app, const QString& statement, const QVariantList& params);

// Checks an entry of the column. rowCells are the texts of the row as the
// grid holds them (for an existing row); defaultDataTrack whether the row
// is a stored track of the default data.
CellVerdict CheckTrackCell(core::App& app, LeaverVariant variant, TrackEntryState& state, const QString& column,
                           const QString& entered, bool adding, const TrackCells& rowCells, bool defaultDataTrack);

// A pick list: rows of a statement on the key tables, or fixed items.
struct TrackPickList {
    QString statement;
    QVariantList params;
    QStringList items;
    int listWidthTwips = 0;
    QVector<int> columnWidthsTwips;
    // Shown instead of a list (OK box, no icon).
    QString message;
    bool isEmpty() const { return statement.isEmpty() && items.isEmpty(); }
};

// The editor's list of a cell; restricted offers only the present value.
TrackPickList TrackCellList(core::App& app, LeaverVariant variant, TrackEntryState& state, const QString& column,
                            const QString& cell, bool adding, bool restricted, const TrackCells& rowCells);
// The filter row's list of a column.
TrackPickList TrackFilterList(const core::App& app, LeaverVariant variant, const QString& column);

}  // namespace surveys::scd012
