#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace platform::db {
class Database;
}

// Municipality keys of the places in the supplementary sheets of the class
// data, looked up by place name in the office's postcode table zlt_plz_ort.
namespace core {

class App;

// The key of a place the table does not know: the federal state as a whole.
inline constexpr const char16_t* kUnknownPlaceKey = u"05000000";

// The key of a place by its name in zlt_plz_ort of the key tables, the
// name bound (an apostrophe in it is found like any other character);
// kUnknownPlaceKey when the table does not know the place.
platform::Result<QString> MunicipalityKeyOfPlace(platform::db::Database& keyTables, const QString& place);

// Gives every place of residence of the school (Satz94) that has no key yet
// its key. Rows with a key keep it.
platform::Status FillResidenceMunicipalityCodes(App& app);

// The same for the training places (Satz96), with the status text
// "Überprüfung der Gemeindekennzahlen" and the busy cursor while it runs.
platform::Status FillTrainingPlaceMunicipalityCodes(App& app);

}  // namespace core
