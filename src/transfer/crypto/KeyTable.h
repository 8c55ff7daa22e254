#pragma once

#include "platform/base/Result.h"

#include <QString>

#include <optional>

namespace core {
class App;
}

// The school's key pair in table SCHLUESSEL of KVQPC.MDB: one row per
// school (schulnummer, schule_pub_key, schule_sec_key, datum yyyymmdd,
// uhrzeit hhnnss). Every access is for one school, its number bound.
// schule_sec_key is the school's private key: it is read only to decrypt
// and to write the key-pair backup, and never shown or logged.
namespace transfer {

// Whether the logged-in school has its public ("schule_pub") or private
// ("schule_sec") key. A missing table is made first (with its counter PI).
// No row: false; two rows: a message and false; another mode: a message and
// false.
bool keyExists(core::App& app, const QString& mode);

// A table of an earlier layout (without schulnummer) is dropped and made
// anew; any other state, a missing table too, is left as it is.
void RecreateKeyTable(core::App& app);

// The school's row.
struct KeyRow {
    QString schulnummer;
    QString publicKey;
    QString privateKey;
    QString datum;
    QString uhrzeit;
};
// The first row of the school; no value when it has none.
platform::Result<std::optional<KeyRow>> ReadKeyRow(core::App& app, const QString& schoolNumber);
// Edits the school's first row, or adds one, with these values.
platform::Status StoreKeyRow(core::App& app, const KeyRow& row);

// The logged-in school's private key, date, time and key time stamp
// (datum "_" uhrzeit); empty without a row.
QString ReadPrivateKey(core::App& app);
QString ReadKeyDate(core::App& app);
QString ReadKeyTime(core::App& app);
QString ReadKeyTimestamp(core::App& app);

// yyyymmdd as dd.mm.yyyy, hhnnss as hh:nn:ss.
QString FormatKeyDate(const QString& text);
QString FormatKeyTime(const QString& text);

}  // namespace transfer
