#pragma once

#include "platform/base/Result.h"
#include "platform/grid/PickList.h"
#include "platform/ui/MessageService.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace core {
class App;
}

namespace surveys::common {
class EntryRefusals;
}

// The editing rules of the address grid: which cells of which rows may
// change, the key filter, the validation of entries, the drop-down lists,
// the completion of new rows and the rows of pupil totals (Satz88) that
// follow the address keys.
//
// The classes' address keys (K81ADKZ) never follow a renamed or deleted
// address: the class checks report a class whose key has no address, and
// the school decides where its classes are taught.
namespace school {

// A row of the grid as the rules see it: its cells (for a pending new row
// what was typed so far) and whether it is the pending new row.
struct AddressRowState {
    bool pendingNew = false;
    QString key;          // B02MERKMAL
    QString year;         // B02DAT
    QString defaultYear;  // B02VORDAT
    QString postcode;     // B02PLZ
    QString town;         // B02ORT
    QString street;       // B02STR
    QString regionalKey;  // B02RS; for a new row the key of the typed town
};

// The stored kind of origin (B02VOR) of a row: by its key and year, or by
// its key and default-data year. A pending new row counts as own (0), and so
// does a stored row whose origin cannot be looked up.
int StoredOriginByYear(core::App& app, const AddressRowState& row);
int StoredOriginByDefaultYear(core::App& app, const AddressRowState& row);

// Which columns a row may change by its stored origin: own rows and new
// rows every column, predefined rows (1) only the kind and the seat, other
// values none.
bool AddressCellMayChange(int origin, bool pendingNew, const QString& column);

// "In den Adressen der Vorgabedaten sind keine Änderungen möglich!" with its
// second line (title "Adressen").
platform::ui::Message PredefinedAddressMessage(const QString& lineBreak);

// A character typed into the grid. In a predefined row outside the kind and
// seat columns it is refused with the message (no value); in the key column
// an apostrophe becomes the acute accent and every letter its capital.
std::optional<QString> FilterAddressKey(core::App& app, const QString& column, const QString& typed, bool gridHasRows,
                                        bool pendingNew, bool predefinedRow);

// Validates an entry of a column (the entry may change: the capital of a
// key, the site padded to two digits). A refusal shows its message through
// the refusals and keeps the row as it is. An older predefined address that
// gets the kind 5, 6 or 7 has its totals row hidden and emptied.
bool ValidateAddressCell(core::App& app, surveys::common::EntryRefusals& refusals, const QString& column,
                         QString& entry, const AddressRowState& row);

// The drop-down list of a cell: a statement on KVQTABS.MDB with its
// values, or fixed entries; widths in twips.
platform::grid::PickList AddressCellListOf(core::App& app, const QString& column, const AddressRowState& row);

// The regional key of a town in zlt_plz_ort; empty when the town is not there.
QString RegionalKeyOfTown(core::App& app, const QString& town);

// The values of a row before they are stored: a new row gets the school,
// the regional key of its town (empty when unknown), the survey year and
// empty texts for a missing street and house number; an existing row whose
// town changed gets the key of the new town.
void CompleteAddressValues(core::App& app, bool adding, QHash<QString, QVariant>& values);

// The totals row of a stored new address.
platform::Status AfterAddressInserted(core::App& app, const QString& key);
// A renamed key takes its totals row along.
platform::Status RenameAddressTotalRow(core::App& app, const QString& oldKey, const QString& newKey);
// Every stored change of a cell: the total check and the form's flag are
// marked as to be repeated.
void AfterAddressCellUpdated(core::App& app);

// Before rows are deleted: a refusal when one of them is predefined (the
// rows' stored origins by key and year), else the question with the count.
std::optional<platform::ui::Message> AddressDeleteRefusal(core::App& app, const QVector<AddressRowState>& rows);
platform::ui::Message DeleteAddressesQuestion(const QString& lineBreak, int count);
// After the deletion: the totals rows of the deleted keys, in one
// statement. The total check is not marked.
platform::Status DeleteAddressTotalRows(core::App& app, const QStringList& keys);

}  // namespace school
