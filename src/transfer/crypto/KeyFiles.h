#pragma once

#include <QString>

namespace core {
class App;
}

// The school's keys as files: the public key for the office (with the
// sending instructions) in DefaultDataDir/SCHLUESSEL, the key-pair backup
// (.pub, .sec and notes) in a folder the user chooses or in
// SCHLUESSEL/AUTOM_SICHERUNG, and the backup read back into the key table.
// Texts are code page 1252 with CR LF between lines and none after the
// last. Files are written whole and for their user only; the backup's .sec
// file holds the private key as text, so that a new installation can read
// it: its rights, and the user's care, are its protection.
namespace transfer {

// The two key folders, made for their user only when missing; true when
// both exist.
bool EnsureKeyFolders(core::App& app);

// "S<snr>_<datum>_<uhrzeit>.<ext>" and "Schluessel_<snr>_<datum>_<uhrzeit>.<ext>"
// of the school's stored key.
QString PublicKeyFileName(core::App& app, const QString& ext);
QString KeyBackupFileName(core::App& app, const QString& ext);

// Writes the public-key file and "Hilfe_zum_Versand.txt"; true when the key
// file exists afterwards (LastPublicKeyFile names it).
bool ExportPublicKey(core::App& app);

// Mode 1: into a folder the user chooses (KeyBackupFolder; empty after a
// cancel, which gives false) with a message; mode 2: silently into
// SCHLUESSEL/AUTOM_SICHERUNG. True when both key files exist afterwards.
bool BackupKeyPair(core::App& app, int mode);

// How the reading of a saved pair ended.
enum class KeyPairReading {
    Read,      // stored, and the user told so
    NotRead,   // a dialog cancelled, or the files refused: nothing stored
    Declined,  // the user said No to another school's pair: nothing stored, the user told so
};

// Reads a saved pair chosen in two dialogs into the key table, for the
// school named in the files' names (another school only after the user
// agreed). Refused (NotRead, nothing stored): names that are no backup names
// or differ, empty texts, texts that are not keys, and a private key that
// does not belong to the public key.
KeyPairReading RestoreKeyPair(core::App& app);

// Whether the last 37 characters of path are a backup name:
// "Schluessel_", 6 digits, "_", 8 digits, "_", 6 digits, any character,
// "pub" or "sec".
bool IsKeyBackupFileName(const QString& path);

// The folder dialog, opened in startFolder when it is given; empty after a
// cancel.
QString ChooseFolder(core::App& app, const QString& title, const QString& startFolder = {});

}  // namespace transfer
