#include "platform/db/Password.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace platform::db {

namespace {

constexpr int kIterations = 20000;
constexpr int kHashLength = 32;
// A stored hash names its own iteration count. A file could name any count
// and make every opening of it take minutes; counts beyond this bound (five
// times the count written here) are refused before anything is derived.
constexpr int kMaxIterations = 100000;
constexpr qsizetype kMaxSaltLength = 64;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashLength, '\0');
    PKCS5_PBKDF2_HMAC(pw.constData(), static_cast<int>(pw.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                      iterations, EVP_sha256(), kHashLength, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

}  // namespace

QString makePasswordHash(const QString& password)
{
    QByteArray salt(16, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size()));
    const QByteArray hash = derive(password, salt, kIterations);
    return u"pbkdf2-sha256$" + QString::number(kIterations) + u'$' + QString::fromLatin1(salt.toHex()) + u'$'
           + QString::fromLatin1(hash.toHex());
}

bool verifyPasswordHash(const QString& password, const QString& stored)
{
    // Without a password there is nothing to compare: no key is derived.
    if (password.isEmpty())
        return false;
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts.at(0) != u"pbkdf2-sha256")
        return false;
    bool numeric = false;
    const int iterations = parts.at(1).toInt(&numeric);
    if (!numeric || iterations <= 0 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    if (salt.isEmpty() || salt.size() > kMaxSaltLength || expected.size() != kHashLength)
        return false;
    const QByteArray actual = derive(password, salt, iterations);
    return CRYPTO_memcmp(actual.constData(), expected.constData(), kHashLength) == 0;
}

QString passwordFromConnect(const QString& connect)
{
    static const QRegularExpression re(QStringLiteral("(?:^|;)\\s*pwd\\s*=([^;]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(connect);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace platform::db
