#pragma once

#include <QString>

namespace core {
class App;
}

// The services of the keys, the encryption and the office's default data as
// the rest of the program calls them. Reading default data and encrypting
// are not built yet: these give what a program without them must say, so
// nobody believes a file went out encrypted or default data were read.
namespace transfer {

// Whether the office's default data of a kind ("SCD012", "Adressen") were
// read for this school year. None can be read yet: false, except that a
// primary school (form "G") never needs the SCD012 default data.
bool VorgabeOk(core::App& app, const QString& kind);

// The leaver and address rows taken from default data are restored from
// them. Without default data there is nothing to restore.
void SyncSCD012Defaults(core::App& app);
void SyncAddressDefaults(core::App& app);

// The key management by mode. "verschlüsseln" (encrypt the delivery file)
// reports that the encryption tool is missing; "keygen" at the start does
// nothing, as the other modes.
void KeyManagement(core::App& app, const QString& mode);

}  // namespace transfer
