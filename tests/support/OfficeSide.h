#pragma once

#include "platform/base/Result.h"
#include "platform/crypto/Crypto.h"

#include <QByteArray>
#include <QString>

namespace core {
class App;
}

// The statistical office's side of the encryption, with the development key
// pair of the demo installation (its private half is only in tests/data):
// it decrypts what the program encrypted for the office and encrypts files
// for a school as the office does.
namespace testing_support {

// The office's development key: its private key (PEM) and its public key as
// the settings hold it (hex digits of the DER form, in pairs).
QString OfficePrivateKey();
QString OfficePublicKeyHex();
// Puts the development key into the program's settings.
void UseDevelopmentOfficeKey(core::App& app);

// A fixed 3,072-bit key pair of a school, from tests/data.
platform::crypto::KeyPair FixedSchoolKeyPair();

// What the office reads from a file the program encrypted for it.
platform::Result<QByteArray> DecryptAsOffice(const QString& path);

// The bytes encrypted for a school's public key into target.
platform::Status EncryptForSchool(const QByteArray& plain, const QString& target, const QString& schoolPublicKey);

}  // namespace testing_support
