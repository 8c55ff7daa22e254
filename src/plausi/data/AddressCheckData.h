#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/CheckDataValues.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of the address form (Beleg 22): the school's addresses in
// Satz02, from KVQPC.MDB (mode 1) or from the row under the cursor of the
// open address window (mode 0). The class check run reads them too.
namespace plausi::data {

// One address: fixed-width texts, left-aligned and blank-padded; a Null
// column gives blanks.
struct AddressCheckRow {
    QString B02MERKMAL = Blanks(1);  // address key
    QString B02STR = Blanks(40);     // street
    QString B02HNR = Blanks(10);     // house number
    QString B02PLZ = Blanks(5);      // postcode
    QString B02ORT = Blanks(35);     // town
    QString B02SITZ = Blanks(1);     // administrative seat "1"/"0"
    QString B02STA = Blanks(2);      // site number
    QString B02RS = Blanks(8);       // regional key
    QString B02ART = Blanks(1);      // kind of address
    QString B02DAT = Blanks(4);      // year of the row
    QString B02QUAL = Blanks(1);     // quality of the coordinates
    QString B02KoRe = Blanks(6);     // easting
    QString B02KoHo = Blanks(7);     // northing
    QString B02VOR = Blanks(1);      // origin: "1" predefined, "0" the school's own
    QString B02VORDAT = Blanks(4);   // year of the default data

    // Own in the checks' sense: the origin is exactly "0"; a Null origin
    // counts as predefined.
    bool isOwn() const { return B02VOR == u"0"; }

    bool operator==(const AddressCheckRow&) const = default;
};

// Every address of the school that is not superseded (also those where a
// column of the superseded test is Null), by site and key.
platform::Result<QVector<AddressCheckRow>> LoadAddressesForCheck(core::App& app);

// The row under the cursor of the open address window as the only address;
// none when the window or its grid is not there.
QVector<AddressCheckRow> LoadAddressesForCheckFromForm(core::App& app, const OpenSurveyWindows& windows);

// The loader of the address check run by mode.
platform::Result<QVector<AddressCheckRow>> LoadAddressCheckData(core::App& app, CheckRunMode mode,
                                                                const OpenSurveyWindows& windows);

}  // namespace plausi::data
