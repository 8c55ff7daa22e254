/*
 * Plays the office's part in tests, encrypting for a school and decrypting what the program wrote
 * for the office. The keys are PEM texts read from the test data on each call; the public one goes
 * through DER to hex before it is put into the settings.
 */
#include "support/OfficeSide.h"

#include "core/App.h"
#include "support/TestData.h"

#include <QBuffer>
#include <QFile>

namespace testing_support {

namespace {

// A file that cannot be opened gives an empty text and fails no test here.
QString textOf(const QString& relative)
{
    QFile f(TestDataPath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

}  // namespace

QString OfficePrivateKey()
{
    return textOf(QStringLiteral("crypto/office-development.sec"));
}

QString OfficePublicKeyHex()
{
    const auto der = platform::crypto::publicKeyDer(textOf(QStringLiteral("crypto/office-development.pub")).toLatin1());
    // The blank separates the bytes: 0x30 0x82 becomes "30 82".
    return der.ok() ? QString::fromLatin1(der.value().toHex(' ')) : QString();
}

void UseDevelopmentOfficeKey(core::App& app)
{
    app.settings.OfficePublicKey = OfficePublicKeyHex();
}

platform::crypto::KeyPair FixedSchoolKeyPair()
{
    return {textOf(QStringLiteral("crypto/school-100001.pub")), textOf(QStringLiteral("crypto/school-100001.sec"))};
}

platform::Result<QByteArray> DecryptAsOffice(const QString& path)
{
    return platform::crypto::decryptToBytes(path, OfficePrivateKey());
}

platform::Status EncryptForSchool(const QByteArray& plain, const QString& target, const QString& schoolPublicKey)
{
    QByteArray bytes = plain;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return platform::Error{75, target};
    return platform::crypto::encrypt(in, out, schoolPublicKey.toLatin1());
}

}  // namespace testing_support
