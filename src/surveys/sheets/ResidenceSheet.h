#pragma once

#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"
#include "platform/ui/MessageService.h"
#include "surveys/sheets/SheetWindowRules.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace core {
class App;
}

// The residence sheet's own cells (Satz94): the municipality key and
// coordinates of a place, the check of a typed place, postcode or pupil
// count, the drop-down lists of places and postcodes, and the values a new
// row takes from its class. Typed texts reach the key tables only as bound
// values.
namespace surveys::sheets {

struct ResidenceLocation {
    QString municipalityKey;  // X94GMKZ
    qint64 northing = 0;      // X94KoHo
    qint64 easting = 0;       // X94KoRe
};

// Key A from zlt_plz_ort, else key B from Bundesländer; the coordinates of
// key A from Gauss_Krüger, 0 when it has none (a place outside the federal
// state has none).
ResidenceLocation LookUpResidenceLocation(core::App& app, const QString& place);

// The message that refuses a cell entry of the sheet grid, or none.
std::optional<platform::ui::Message> ValidateResidenceCell(core::App& app, const QString& column,
                                                           const QString& text);

// The list of a cell of the sheet grid: statement and values on KVQTABS.MDB.
using ResidenceList = platform::db::BoundStatement;
// The places; narrowed to the places of a postcode when one is given.
ResidenceList ResidencePlaceList(const QString& postcode);
// The postcodes: the selection of the residence search when one is made.
ResidenceList ResidencePostcodeList(const core::App& app);
// The places of the residence search's selection, each once in the order of
// the selected postcodes: what the place list offers while no postcode
// narrows it. Empty while no selection is made (the full list is offered).
platform::Result<QStringList> SelectedResidencePlaces(core::App& app);

// Where the place list of a row takes its postcode from: the postcode typed
// into a new row, the stored one of a row being edited, none otherwise.
enum class SheetEditState { None, Editing, Adding };
QString PlaceListPostcode(SheetEditState state, const QString& typedPostcode, const QString& rowPostcode);

// What a new row takes from its class and place.
QHash<QString, QVariant> NewResidenceRowValues(core::App& app, const SheetClass& cls, bool vocational,
                                               const QString& place);
// What a changed place sets.
QHash<QString, QVariant> ResidenceLocationValues(const ResidenceLocation& location);

}  // namespace surveys::sheets
