#include "platform/crypto/Crypto.h"
#include "support/OfficeSide.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::crypto;
using platform::Status;

namespace {

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator gen(4711);
    for (char& c : bytes)
        c = static_cast<char>(gen.bounded(256));
    return bytes;
}

// A 1,024-bit pair, made once for the test program.
const KeyPair& smallPair()
{
    static const KeyPair pair = generateKeyPair(1024).value();
    return pair;
}

class CryptoTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(CryptoTest, FilesRoundTripForKeysOfEitherSize)
{
    const KeyPair fixed = testing_support::FixedSchoolKeyPair();
    ASSERT_TRUE(fixed.privateKey.startsWith(u"-----BEGIN PRIVATE KEY-----"));
    const std::pair<const char*, const KeyPair*> keys[] = {{"3072 bits", &fixed}, {"1024 bits", &smallPair()}};
    const std::pair<const char*, QByteArray> inputs[] = {
        {"empty file", QByteArray()},
        {"one byte", QByteArray("x")},
        {"several MB, not a whole number of chunks", randomBytes(3 * 1024 * 1024 + 7)},
    };
    for (const auto& [keyName, pair] : keys)
        for (const auto& [inputName, plain] : inputs) {
            SCOPED_TRACE(std::string(keyName) + ", " + inputName);
            write(path(QStringLiteral("plain")), plain);
            ASSERT_TRUE(encryptFile(path(QStringLiteral("plain")), path(QStringLiteral("sealed")),
                                    pair->publicKey.toLatin1())
                            .ok());
            const QByteArray sealed = read(path(QStringLiteral("sealed")));
            EXPECT_TRUE(sealed.startsWith("KVQENC\x01"));
            if (plain.size() >= 64) {
                EXPECT_FALSE(sealed.contains(plain.left(64)));
            }
            ASSERT_TRUE(decryptFile(path(QStringLiteral("sealed")), path(QStringLiteral("back")), pair->privateKey).ok());
            EXPECT_TRUE(read(path(QStringLiteral("back"))) == plain);
            const auto bytes = decryptToBytes(path(QStringLiteral("sealed")), pair->privateKey);
            ASSERT_TRUE(bytes.ok());
            EXPECT_TRUE(bytes.value() == plain);
            // The decrypted file is its user's alone.
            EXPECT_EQ(QFileInfo(path(QStringLiteral("back"))).permissions(),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        }
    // The public key works in its DER form too, as the office's key is set.
    write(path(QStringLiteral("plain")), "abc");
    ASSERT_TRUE(encryptFile(path(QStringLiteral("plain")), path(QStringLiteral("sealed")),
                            publicKeyDer(smallPair().publicKey.toLatin1()).value())
                    .ok());
    EXPECT_EQ(decryptToBytes(path(QStringLiteral("sealed")), smallPair().privateKey).value(), QByteArray("abc"));
    EXPECT_EQ(files().size(), 3);  // plain, sealed, back: nothing left beside them
}

TEST_F(CryptoTest, TamperedFilesAreRefusedAndNothingIsWritten)
{
    const KeyPair& pair = smallPair();
    const QByteArray plain = randomBytes(5000);
    write(path(QStringLiteral("plain")), plain);
    ASSERT_TRUE(encryptFile(path(QStringLiteral("plain")), path(QStringLiteral("sealed")), pair.publicKey.toLatin1()).ok());
    const QByteArray good = read(path(QStringLiteral("sealed")));
    const int wrapped = 128;  // a 1,024-bit key wraps into 128 bytes
    const int nonceAt = 10 + wrapped;
    const int cipherAt = nonceAt + 12;
    ASSERT_EQ(good.size(), cipherAt + plain.size() + 16);

    const auto flipped = [&](qsizetype at) {
        QByteArray b = good;
        b[at] = static_cast<char>(b[at] ^ 0x01);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray file;
        int number;
    };
    const Case cases[] = {
        {"empty", QByteArray(), kDamaged},
        {"cut in the magic", good.left(3), kDamaged},
        {"cut after the fixed header", good.left(10), kDamaged},
        {"cut in the wrapped key", good.left(60), kDamaged},
        {"cut in the nonce", good.left(nonceAt + 5), kDamaged},
        {"cut in the ciphertext", good.left(cipherAt + 100), kDamaged},
        {"last byte missing", good.left(good.size() - 1), kDamaged},
        {"flipped magic", flipped(0), kDamaged},
        {"flipped reserved byte", flipped(7), kUnknownVersion},
        {"flipped length", flipped(9), kWrongKey},
        {"flipped wrapped key", flipped(40), kWrongKey},
        {"flipped nonce", flipped(nonceAt + 3), kDamaged},
        {"flipped ciphertext", flipped(cipherAt + 2500), kDamaged},
        {"flipped tag", flipped(good.size() - 4), kDamaged},
        {"unknown version", [&] {
             QByteArray b = good;
             b[6] = 2;
             return b;
         }(),
         kUnknownVersion},
        {"byte appended", good + "x", kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(path(QStringLiteral("bad")), c.file);
        QFile::remove(path(QStringLiteral("new")));
        write(path(QStringLiteral("existing")), "kept");
        const Status toNew = decryptFile(path(QStringLiteral("bad")), path(QStringLiteral("new")), pair.privateKey);
        ASSERT_FALSE(toNew.ok());
        EXPECT_EQ(toNew.error().number, c.number) << toNew.error().description.toStdString();
        EXPECT_TRUE(isRefusal(toNew.error()));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("new"))));
        EXPECT_FALSE(decryptFile(path(QStringLiteral("bad")), path(QStringLiteral("existing")), pair.privateKey).ok());
        EXPECT_EQ(read(path(QStringLiteral("existing"))), QByteArray("kept"));
        EXPECT_FALSE(decryptToBytes(path(QStringLiteral("bad")), pair.privateKey).ok());
    }
    // The key of another pair.
    const KeyPair other = testing_support::FixedSchoolKeyPair();
    const Status wrongKey = decryptFile(path(QStringLiteral("sealed")), path(QStringLiteral("new")), other.privateKey);
    ASSERT_FALSE(wrongKey.ok());
    EXPECT_EQ(wrongKey.error().number, kWrongKey);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("new"))));
    // No temporary file is left behind.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("bad"), QStringLiteral("existing"), QStringLiteral("plain"),
                                    QStringLiteral("sealed")}));
}

TEST_F(CryptoTest, TheStoredSampleOfVersionOneKeepsDecrypting)
{
    const auto plain = testing_support::DecryptAsOffice(testing_support::TestDataPath(QStringLiteral("crypto/sample-v1.kvqx")));
    ASSERT_TRUE(plain.ok()) << plain.error().description.toStdString();
    EXPECT_EQ(plain.value(), read(testing_support::TestDataPath(QStringLiteral("crypto/sample-v1.plain"))));
}

TEST_F(CryptoTest, KeyTextsArePemAndPairsAreRecognised)
{
    const KeyPair& pair = smallPair();
    EXPECT_TRUE(pair.publicKey.startsWith(u"-----BEGIN PUBLIC KEY-----\n"));
    EXPECT_TRUE(pair.privateKey.startsWith(u"-----BEGIN PRIVATE KEY-----\n"));
    EXPECT_TRUE(checkKeyPair(pair.publicKey, pair.privateKey).ok());
    const KeyPair other = testing_support::FixedSchoolKeyPair();
    EXPECT_TRUE(checkKeyPair(other.publicKey, other.privateKey).ok());
    EXPECT_EQ(checkKeyPair(pair.publicKey, other.privateKey).error().number, kBadKey);
    // Line ends of a key file read back (CR LF) do not matter.
    QString crlf = pair.privateKey;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(canonicalPrivateKey(crlf).value(), pair.privateKey);
    const auto der = publicKeyDer(pair.publicKey.toLatin1());
    ASSERT_TRUE(der.ok());
    EXPECT_EQ(publicKeyPem(der.value()).value(), pair.publicKey);

    const std::pair<const char*, QString> notKeys[] = {
        {"empty", QString()},
        {"text", QStringLiteral("kein Schlüssel")},
        {"public key as private", pair.publicKey},
        {"cut key", pair.privateKey.left(200)},
    };
    for (const auto& [name, text] : notKeys) {
        SCOPED_TRACE(name);
        const auto refused = canonicalPrivateKey(text);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().number, kBadKey);
        // The refusal names no part of the text it was given.
        EXPECT_FALSE(!text.isEmpty() && refused.error().description.contains(text.left(40)));
    }
    EXPECT_FALSE(publicKeyDer(QByteArray("\x30\x03\x02\x01\x00", 5)).ok());
    EXPECT_FALSE(publicKeyDer(der.value() + "x").ok());
    write(path(QStringLiteral("plain")), "abc");
    EXPECT_EQ(encryptFile(path(QStringLiteral("plain")), path(QStringLiteral("sealed")), QByteArray()).error().number,
              kBadKey);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sealed"))));
}

TEST_F(CryptoTest, SelfTestAndFileErrors)
{
    EXPECT_TRUE(selfTest().ok());
    const KeyPair& pair = smallPair();
    const Status missing = encryptFile(path(QStringLiteral("none")), path(QStringLiteral("sealed")), pair.publicKey.toLatin1());
    EXPECT_EQ(missing.error().number, kFileNotFound);
    EXPECT_FALSE(isRefusal(missing.error()));
    write(path(QStringLiteral("plain")), "abc");
    const Status noFolder =
        encryptFile(path(QStringLiteral("plain")), path(QStringLiteral("no/sealed")), pair.publicKey.toLatin1());
    EXPECT_EQ(noFolder.error().number, kPathNotFound);

    // A private file: written whole with the user's rights only, the old
    // one replaced.
    write(path(QStringLiteral("key.sec")), "old");
    QFile::setPermissions(path(QStringLiteral("key.sec")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ReadOther);
    ASSERT_TRUE(writePrivateFile(path(QStringLiteral("key.sec")), "new").ok());
    EXPECT_EQ(read(path(QStringLiteral("key.sec"))), QByteArray("new"));
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("key.sec"))).permissions() & QFileDevice::ReadOther);
    {
        PrivateFileWriter abandoned(path(QStringLiteral("key.sec")));
        ASSERT_TRUE(abandoned.open().ok());
        abandoned.device().write("half");
    }
    EXPECT_EQ(read(path(QStringLiteral("key.sec"))), QByteArray("new"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("key.sec"), QStringLiteral("plain")}));
}

}  // namespace
