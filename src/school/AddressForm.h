#pragma once

#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"
#include "surveys/common/SurveyColumns.h"

#include <QString>
#include <QVariantList>

namespace core {
class App;
}

// The address form (Beleg 22) without widgets: the school's addresses in
// Satz02, one row per address key, and what the window frmDependancen does
// when it opens and closes. The editing rules are in AddressEditing.
namespace school {

inline constexpr const char16_t* kAddressFormName = u"frmDependancen";
inline constexpr const char16_t* kAddressWholeFormId = u"Adressen gesamt";
inline constexpr int kAddressBeleg = 22;
// The form's flag in PLTabelle.
inline constexpr int kAddressFlagCode = 22;
// The regional key of an address whose town is not in zlt_plz_ort.
inline constexpr const char16_t* kUnknownRegionalKey = u"05000000";
// The predefined address that a newer default-data delivery replaced: never
// shown, never offered as a free key.
inline constexpr const char16_t* kNotSupersededCondition =
    u"Not(B02VOR = 1 And B02DAT < B02VORDAT And (B02ART = '5' Or B02ART = '6' Or B02ART = '7'))";
// The green of predefined addresses (hexadecimal C000).
inline constexpr quint32 kPredefinedColour = 49152;

// The year the form's new rows belong to: the first four characters of the
// school-year text ("2023").
QString SurveyYear(const core::App& app);

// A directory street split before its first digit: the name (trimmed) and
// the house number from that digit on (trimmed, at most 10 characters).
struct StreetParts {
    QString street;
    QString houseNumber;
};
StreetParts SplitStreet(const QString& text);

// The school's main address from the school directory when the form is
// empty: the notice, then address "A" at site "01" with its Satz88 row. A
// school without a directory row gets nothing. Returns whether a row was
// made.
platform::Result<bool> AdressenAusSchuldatei(core::App& app);

// The grid's list: the columns of the form of the school's addresses that
// are not superseded, by key.
using AddressQuery = platform::db::BoundStatement;
AddressQuery AddressListQuery(const core::App& app);

// The grid's columns, captions and widths.
const surveys::common::ColumnTable& AddressColumnTable();

// "Schule hat nur eine Adresse": B01WADR of the school, set when it is
// numerically 1.
bool SingleAddressMarked(core::App& app);
// The box clicked: B01WADR written at once and the total check marked.
platform::Status MarkSingleAddress(core::App& app, bool single);

// "Satz prüfen" is offered while the form shows at most one address.
inline bool RecordCheckOffered(int shownAddresses)
{
    return shownAddresses <= 1;
}

// The selection colour of the current row: by its findings, green for a
// predefined address, else the neutral colour.
quint32 AddressSelectionColour(int hard, int must, int hints, bool predefined, bool redWeaknessColours);

// The colours of a drawn row: the row's colour, and whether the kind and
// seat cells keep the window background (a predefined row without findings).
struct AddressRowLook {
    quint32 colour = 0;  // 0: the window background
    bool kindAndSeatPlain = false;
    int picture = 0;
};
AddressRowLook AddressRowColours(int hard, int must, int hints, bool predefined, bool redWeaknessColours);

// The steps before the window unloads, after its pending edit was stored:
// B01WADR from the box, and every address without a regional key gets the
// key of its town, "05000000" when the town is unknown.
platform::Status CloseAddressForm(core::App& app, bool singleAddress);

// The findings of the whole form exist ("Adressen gesamt").
bool HasWholeFormFindings(core::App& app);

}  // namespace school
