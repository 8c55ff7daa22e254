#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
#include <QString>

namespace core {
class App;
}
namespace platform::crypto {
class Provider;
}

// The encryption as the key functions use it: its self-test, the school's
// new key pair, files encrypted for the statistical office, and the file
// dialog every key and encryption function shares.
namespace transfer {

// The cryptography of the program context (OpenSSL unless a test put
// another in).
platform::crypto::Provider& CryptoProvider(core::App& app);

// Runs the self-test unless it passed before; true when the tool is ready
// (EncryptionToolReady, which never goes back). A failed test is tried
// again on the next call. A test started by StartEncryptionSelfTest is
// waited for and its result taken; a failed one is tried once more at once.
bool EnsureEncryptionTool(core::App& app);

// StartEncryptionSelfTest (declared in KeysAndDefaultData.h) runs only the
// program's own provider off the main thread: nothing when a test put
// another cryptography in, the test passed or it is underway.

// Generates a new key pair (3,072 bits) and stores it as the school's row,
// with datum and uhrzeit of this moment; an earlier pair of the school is
// overwritten. Nothing is stored unless both keys came out. A failure is
// shown with its description and number.
bool GenerateKeyPair(core::App& app);

// The bytes of the office's public key from its hex text: blanks removed,
// then two digits at a time read as one byte; a single digit left over is
// dropped. Empty when the text holds anything but hex digits and blanks.
QByteArray OfficeKeyBytes(const QString& hexText);

// The name of the delivery file encrypted for the office: OutboxDir, the
// file's name without its last four characters, ".", the preset year and
// "X" (V4123456.250 with the preset 25 gives V4123456.25X).
QString EncryptedDeliveryFile(core::App& app, const QString& deliveryFilePath);

// Encrypts sourcePath with the office's public key into targetPath. A
// missing source lets the user choose one (dialog kind 1; sourcePath becomes
// the chosen file); none chosen: "Datei '<path>' nicht gefunden. Abbruch"
// and 0. targetPath is replaced only on success. Result: > 0 on success,
// 0 otherwise; a file that cannot be read or written is also shown.
int EncryptFileForOffice(core::App& app, int mode, QString& sourcePath, const QString& targetPath);

// The same without a dialog or a message: sourcePath encrypted with the
// office's public key into targetPath, and the outcome, a refused key too,
// returned for the caller to report. targetPath is replaced only on success.
platform::Status EncryptForOffice(core::App& app, const QString& sourcePath, const QString& targetPath);

// The key functions' file dialog by kind: 1 file to encrypt, 4 saved
// public key, 5 saved private key, 6 default-data file, 8 file to decrypt
// (open), 9 where to save a decrypted file (save, defaultName proposed).
// The presets CryptoDialogInitDir and CryptoDialogDefaultExt are used and,
// once a file was chosen, cleared. Cancel gives an empty text.
QString ChooseCryptoFile(core::App& app, int kind, const QString& defaultName = {});

}  // namespace transfer
