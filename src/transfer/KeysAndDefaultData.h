#pragma once

#include <QDate>
#include <QString>

namespace core {
class App;
}
namespace transfer::defaults {
struct DefaultDataCommand;
}

// The services of the keys, the encryption and the office's default data as
// the rest of the program calls them: the state of the default data, their
// restore and reading, and the key management with its encryption for the
// office and decryption of the office's files.
namespace transfer {

// Whether the school holds current default data of a kind: "SCD012" (a
// school of form "G" always; else predefined tracks of the previous year and
// the kind's marker in its Vorgabe row equal to DefaultDataMarker) or
// "Adressen" (addresses of the previous year and the marker); then, except
// for form "G", the school year of the Vorgabe row must still run on
// DefaultDataDay (its second year only from January to July). Any other
// kind is a programming fault: "Falscher Parameter Funktion VorgabeOk
// [<kind>]" and true. (transfer/defaults/DefaultDataState.cpp)
bool VorgabeOk(core::App& app, const QString& kind);
bool VorgabeOk(core::App& app, const QString& kind, bool testBuild);

// The day on which the default data's school year must still run: today
// (App::today). A demo installation (core::IsDemoInstallation) lives on the
// survey's reference date instead ([LID123] Vergleichsdatum1 of PRQPL32.INI,
// today when it is no date): its default data belong to the survey's
// school year, and stay current with it on any date.
QDate DefaultDataDay(core::App& app);

// The marker the reading of default data writes into SCDDatei and
// AdressenDatei: "LV" + school number in a release build, with "TEST"
// appended in a test build. The start-up removes test-build markers (they
// end in "TEST"), so a release build's default data survive a restart and a
// test build's are read anew.
QString DefaultDataMarker(const core::App& app, bool testBuild);

// The leaver tracks and addresses the office predefined are restored from
// their pristine copies (VorgabeSCD, VorgabeADR) of the previous year; the
// school's own rows are never touched, and every change marks the total
// check outdated first. The changes of a run are one transaction: a failure
// is shown and leaves the rows as they were.
//
// SyncSCD012Defaults (transfer/defaults/LeaverDefaults.cpp): a predefined
// track whose key columns (V51JG, V51SGL, V51FK, V51FKNEU, V51SFZ, V51FSP,
// V51FSP2, V51SBH) match a default gets the default's counts and texts back
// in place, keeping its id and leaver rows; a predefined track matching no
// default goes with its leaver rows; a default whose key no track holds is
// added. Then the sort keys.
void SyncSCD012Defaults(core::App& app);
// SyncAddressDefaults (transfer/defaults/AddressDefaults.cpp): a default no
// address matches (every column but seat and kind) is added, a predefined
// address no default matches deleted; the school keeps one Satz88 row per
// address key, hidden by the default's rule.
void SyncAddressDefaults(core::App& app);

// The one entry point of the key and encryption functions, by mode: "info",
// "keygen", "export", "exportpaar", "importpaar", "verschlüsseln" (the
// delivery file DeliveryFilePath for the office), "entschlüsseln" (the
// office's default data, then read through reading) and "entschlüsseln_pdf"
// (the office's documents). Every call first makes the key folders, runs
// the encryption's self-test when it has not passed yet and reads the
// preset year; without a working encryption every mode is refused with one
// message. Any other mode ends there silently. Everything it reports, it
// shows. (transfer/crypto/KeyManagement.cpp)
//
// reading: the default-data command that "entschlüsseln" hands the
// decrypted file to; without one the decrypted file stays for the next
// reading.
void KeyManagement(core::App& app, const QString& mode, defaults::DefaultDataCommand* reading = nullptr);

// Starts the encryption's self-test on a thread of its own when the program
// starts, so that the first delivery need not wait for its key pair to be
// made. (transfer/crypto/Encryption.cpp)
void StartEncryptionSelfTest(core::App& app);

}  // namespace transfer
