#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

// Public-key cryptography on OpenSSL: RSA key pairs as text, files
// encrypted for a public key and decrypted with the private key. The layout
// of an encrypted file is described in docs/encrypted-files.md (version 1:
// an RSA-OAEP/SHA-256 wrapped random AES-256 key, a 12-byte nonce, the
// AES-256-GCM ciphertext and its tag, the header authenticated with it).
//
// Private keys are secrets: no function here puts one, or any part of one,
// into an error text, a log or a file it did not ask for.
namespace platform::crypto {

// The key size of new key pairs.
inline constexpr int kNewKeyBits = 3072;

// Error numbers of this layer. Those from kWrongKey on say that a file or a
// key was refused (isRefusal); the others that a file could not be read or
// written.
enum ErrorNumber {
    kFileNotFound = 53,
    kFileAccess = 75,
    kPathNotFound = 76,
    kDiskFull = 61,
    kWrongKey = 5101,        // the file was not made for this key
    kDamaged = 5102,         // cut, altered, or not a file of ours
    kUnknownVersion = 5103,  // a layout version this build does not know
    kBadKey = 5104,          // the text is no key this build reads
    kCipherFailure = 5105,   // the library refused an operation
};

bool isRefusal(const Error& error);

// A key pair as text: the public key as PEM SubjectPublicKeyInfo ("BEGIN
// PUBLIC KEY"), the private key as PEM PKCS#8 ("BEGIN PRIVATE KEY"), line
// ends LF.
struct KeyPair {
    QString publicKey;
    QString privateKey;
};

Result<KeyPair> generateKeyPair(int bits = kNewKeyBits);

// The public key of a text or bytes: PEM, or DER SubjectPublicKeyInfo.
// Its DER form, for a key that is an RSA public key; kBadKey otherwise.
Result<QByteArray> publicKeyDer(const QByteArray& key);
// The key in its PEM text, as generateKeyPair writes it.
Result<QString> publicKeyPem(const QByteArray& key);

// Whether the texts are an RSA public key and an RSA private key of the
// same pair (kBadKey when not).
Status checkKeyPair(const QString& publicKey, const QString& privateKey);
// The private key in the text generateKeyPair writes (kBadKey when the text
// is no RSA private key).
Result<QString> canonicalPrivateKey(const QString& privateKey);

// Encrypts everything in `in` (from its position to its end) for the public
// key (PEM or DER) into `out`.
Status encrypt(QIODevice& in, QIODevice& out, const QByteArray& publicKey);

// Decrypts `in` (a whole encrypted file, of known size) with the private
// key into `out`. What reaches `out` counts only when the result is a
// success: the tag is checked at the end, so a caller writes `out` where
// nobody reads it until then (decryptFile, decryptToBytes).
Status decrypt(QIODevice& in, QIODevice& out, const QString& privateKey);

// The file encrypted into target, which is replaced only when all is
// written (see PrivateFileWriter). A failure leaves target as it was.
Status encryptFile(const QString& source, const QString& target, const QByteArray& publicKey);
// The file decrypted into target the same way: target appears or changes
// only once the file was verified.
Status decryptFile(const QString& source, const QString& target, const QString& privateKey);
// The plain bytes of a file, handed out only once verified.
Result<QByteArray> decryptToBytes(const QString& source, const QString& privateKey);

// Generates a small throw-away pair and round-trips a few bytes through it.
Status selfTest();

// A file that only its user may read and write (0600), written beside its
// target under a temporary name and renamed over the target in one step by
// commit(). Without commit() the temporary file is removed, so a failure
// never leaves half a file, nor changes the target. The target, once
// replaced, has the rights of the new file.
class PrivateFileWriter {
public:
    explicit PrivateFileWriter(const QString& target);
    ~PrivateFileWriter();
    PrivateFileWriter(const PrivateFileWriter&) = delete;
    PrivateFileWriter& operator=(const PrivateFileWriter&) = delete;

    Status open();
    QIODevice& device();
    Status commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes bytes to a file as PrivateFileWriter does.
Status writePrivateFile(const QString& target, const QByteArray& bytes);

// The cryptography as the program uses it, so that tests can put a failing
// one in its place. openSslProvider() is the program's.
class Provider {
public:
    virtual ~Provider() = default;
    virtual Status selfTest() = 0;
    virtual Result<KeyPair> generateKeyPair(int bits) = 0;
    virtual Status encryptFile(const QString& source, const QString& target, const QByteArray& publicKey) = 0;
    virtual Result<QByteArray> decryptToBytes(const QString& source, const QString& privateKey) = 0;
};

Provider& openSslProvider();

}  // namespace platform::crypto
