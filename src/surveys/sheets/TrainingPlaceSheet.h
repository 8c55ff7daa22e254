#pragma once

#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace core {
class App;
}

// The training-place sheet of vocational colleges (Beleg 15): the places of
// training of a class (Satz96) and its counts of pupils trained in a company
// or at a provider (Satz85, at most one row per class). Typed places reach
// the key tables only as bound values.
namespace surveys::sheets {

// Deletes the school's Satz85 rows whose two counts are both 0; rows with
// an empty count stay.
platform::Status DeleteEmptyTrainingCountRows(core::App& app);

// The municipality key of a place: REGSCHL of zlt_plz_ort, else (when that
// is empty) of Bundesländer; "" when neither knows the place.
QString TrainingPlaceMunicipalityKey(core::App& app, const QString& place);

// The message that refuses a typed place found in neither key table, or a
// pupil count that is no whole number from 0 to 32767; none for a known
// place, a count, and any other column.
std::optional<platform::ui::Message> ValidateTrainingPlaceCell(core::App& app, const QString& column,
                                                               const QString& text);

// The drop-down list of places, on KVQTABS.MDB.
QString TrainingPlaceListSql();

// The footer sums: the pupils of every class of the school ("Z01" ones
// included), of the places of a class, and of both counts of its Satz85
// row; no row, no class or Null gives 0. A failed read is returned, never
// taken for 0.
platform::Result<qint64> SchoolPupilSum(core::App& app);
platform::Result<qint64> TrainingPlacePupilSum(core::App& app, const QVariant& classId);
platform::Result<qint64> TrainingCountSum(core::App& app, const QVariant& classId);

// Which buttons of the two sheet toolbars are enabled. The insert of one
// grid excludes the other's while a new row is begun; the counts grid holds
// at most one row.
struct TrainingToolbarState {
    bool placeInsert = true, placeDelete = false;
    bool countInsert = true, countDelete = false;
    bool operator==(const TrainingToolbarState&) const = default;
};
TrainingToolbarState TrainingToolbarStateFor(int placeRows, bool countRow, bool placeRowBegun, bool countRowBegun);

}  // namespace surveys::sheets
