/*
 * Encrypts streams and files for an RSA public key and decrypts them with the private key, using
 * OpenSSL. A random AES key seals the data with AES-256-GCM and travels in the file header,
 * wrapped with RSA-OAEP; encrypt() builds that header and decrypt() takes it apart in the same
 * order. The file functions open the source first, then run the stream functions into a
 * PrivateFileWriter, which must go through open(), device() and commit() in that order. A step
 * that fails returns early, and the writer's destructor then removes the temporary file. The
 * provider at the end forwards to these functions and holds no state.
 */
#include "platform/crypto/Crypto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::crypto {

namespace {

// The layout of version 1 (docs/encrypted-files.md):
//   "KVQENC" | version (1 byte) | 0 (1 byte) | length L of the wrapped key
//   (2 bytes, big-endian) | wrapped key (L bytes) | nonce (12 bytes) |
//   ciphertext | tag (16 bytes)
// Everything before the ciphertext is the additional authenticated data.
constexpr char kMagic[] = "KVQENC";
// Leaves out the terminating zero of kMagic, which takes seven bytes in memory.
constexpr int kMagicSize = 6;
constexpr int kVersion = 1;
// 6 + 4 = 10 bytes: the magic, the version, the zero byte and the two length bytes. What follows
// depends on the length read from them.
constexpr int kFixedHeader = kMagicSize + 4;
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// 1 MiB, so a piece's size fits the int that the EVP update calls take, and a large file is not
// held in memory whole.
constexpr qint64 kChunk = 1 << 20;

// These deleters let each function return early at a failed step without freeing its OpenSSL
// objects by hand.
struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// Key and nonce bytes are wiped when they go.
class SecretBytes {
public:
    explicit SecretBytes(int size) : m_bytes(size, '\0') {}
    // OPENSSL_cleanse rather than memset, which a compiler may drop for memory that is about to be
    // freed.
    ~SecretBytes() { OPENSSL_cleanse(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    unsigned char* data() { return reinterpret_cast<unsigned char*>(m_bytes.data()); }
    int size() const { return static_cast<int>(m_bytes.size()); }
    void resize(int size) { m_bytes.resize(size); }

private:
    // Only a raw pointer to these bytes is handed out, not the QByteArray. A shared copy would
    // make data() in the destructor detach, and the wipe would then reach the new copy instead of
    // the key.
    QByteArray m_bytes;
};

Error badKey()
{
    return {kBadKey, QStringLiteral("Der Schlüssel ist kein gültiger RSA-Schlüssel.")};
}

Error cipherFailure()
{
    return {kCipherFailure, QStringLiteral("Die Verschlüsselungsbibliothek hat den Vorgang abgelehnt.")};
}

Error damaged()
{
    return {kDamaged, QStringLiteral("Die verschlüsselte Datei ist unvollständig oder verändert.")};
}

// Never asks for a pass phrase: a protected key is no key this build reads.
int noPassPhrase(char*, int, int, void*)
{
    // Passed explicitly because OpenSSL's default callback would prompt on the terminal and block
    // the program.
    return 0;
}

Bio memoryBio(const QByteArray& bytes)
{
    // The BIO reads the bytes in place and copies nothing, so the array must outlive it.
    return Bio(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
}

QString bioText(BIO* bio)
{
    // The pointer received here goes into the BIO's own memory; fromLatin1 copies the text, so the
    // result may outlive the BIO.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QString::fromLatin1(data, static_cast<qsizetype>(size));
}

bool isRsa(const Pkey& key)
{
    // A null key, from a text that could not be parsed, gives false too, so the readers need no
    // check of their own.
    return key && EVP_PKEY_is_a(key.get(), "RSA") == 1;
}

// Tells PEM from DER by the first characters after white space. Empty input, unreadable input and
// keys that are not RSA all end as a null Pkey, which the callers turn into kBadKey.
Pkey readPublicKey(const QByteArray& key)
{
    Pkey pkey;
    if (key.trimmed().startsWith("-----BEGIN")) {
        Bio bio = memoryBio(key);
        pkey.reset(PEM_read_bio_PUBKEY(bio.get(), nullptr, noPassPhrase, nullptr));
    } else if (!key.isEmpty()) {
        const auto* p = reinterpret_cast<const unsigned char*>(key.constData());
        // d2i_PUBKEY moves p past what it has parsed, so p stands at the end of the input only
        // when the key fills it completely.
        pkey.reset(d2i_PUBKEY(nullptr, &p, static_cast<long>(key.size())));
        if (pkey && p != reinterpret_cast<const unsigned char*>(key.constData()) + key.size())
            pkey.reset();  // trailing bytes: not one key
    }
    return isRsa(pkey) ? std::move(pkey) : Pkey();
}

Pkey readPrivateKey(const QString& key)
{
    // Declared before the BIO that reads it, so it is destroyed after it.
    const QByteArray bytes = key.toLatin1();
    Bio bio = memoryBio(bytes);
    Pkey pkey(PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassPhrase, nullptr));
    return isRsa(pkey) ? std::move(pkey) : Pkey();
}

Result<QString> privatePem(EVP_PKEY* key)
{
    Bio bio(BIO_new(BIO_s_mem()));
    // With no cipher given, the PKCS#8 text is written without a pass phrase, the only form
    // readPrivateKey can read back.
    if (!bio || PEM_write_bio_PKCS8PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return cipherFailure();
    QString text = bioText(bio.get());
    return text;
}

Result<QString> publicPem(EVP_PKEY* key)
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1)
        return cipherFailure();
    return bioText(bio.get());
}

bool writeAll(QIODevice& out, const char* data, qint64 size)
{
    // A short write counts as a failure, just as an error does.
    return out.write(data, size) == size;
}

Error writeFailed(const QIODevice& out)
{
    return {kDiskFull, QStringLiteral("Datenträger voll oder nicht beschreibbar: ") + out.errorString()};
}

// A device may return fewer bytes than asked for, so this reads on until size is reached. The end
// of the input or an error before that gives false; a size of 0 succeeds without reading.
bool readExactly(QIODevice& in, char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = in.read(data + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

bool isRefusal(const Error& error)
{
    // Relies on the refusal numbers being one unbroken range, 5101 to 5105. A new refusal has to
    // lie inside the compared bounds, or they must be moved.
    return error.number >= kWrongKey && error.number <= kCipherFailure;
}

Result<KeyPair> generateKeyPair(int bits)
{
    Pkey key(EVP_RSA_gen(static_cast<unsigned int>(bits)));
    if (!key)
        return cipherFailure();
    auto pub = publicPem(key.get());
    auto sec = privatePem(key.get());
    if (!pub.ok() || !sec.ok())
        return cipherFailure();
    return KeyPair{pub.value(), sec.value()};
}

Result<QByteArray> publicKeyDer(const QByteArray& key)
{
    const Pkey pkey = readPublicKey(key);
    if (!pkey)
        return badKey();
    // Given a null pointer, i2d_PUBKEY allocates the buffer itself. It is copied into the
    // QByteArray and must be released with OPENSSL_free.
    unsigned char* der = nullptr;
    const int size = i2d_PUBKEY(pkey.get(), &der);
    if (size <= 0)
        return cipherFailure();
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return bytes;
}

Result<QString> publicKeyPem(const QByteArray& key)
{
    const Pkey pkey = readPublicKey(key);
    if (!pkey)
        return badKey();
    return publicPem(pkey.get());
}

Status checkKeyPair(const QString& publicKey, const QString& privateKey)
{
    const Pkey pub = readPublicKey(publicKey.toLatin1());
    const Pkey sec = readPrivateKey(privateKey);
    // EVP_PKEY_eq compares the public parts, which a private key holds as well. It has several
    // results other than 1 (different, other type, not supported), and all of them count as no
    // pair.
    if (!pub || !sec || EVP_PKEY_eq(pub.get(), sec.get()) != 1)
        return badKey();
    return {};
}

// Reading and writing again brings other PEM forms to one text: a key in the older "BEGIN RSA
// PRIVATE KEY" form comes out as "BEGIN PRIVATE KEY".
Result<QString> canonicalPrivateKey(const QString& privateKey)
{
    const Pkey sec = readPrivateKey(privateKey);
    if (!sec)
        return badKey();
    return privatePem(sec.get());
}

// Works in three stages: wrap a fresh AES key, write the header, then seal the input piece by
// piece and append the tag. Each call draws a new key and nonce, so the same input gives different
// bytes each time; GCM must not see a nonce twice under one key.
Status encrypt(QIODevice& in, QIODevice& out, const QByteArray& publicKey)
{
    const Pkey pub = readPublicKey(publicKey);
    if (!pub)
        return badKey();

    SecretBytes key(kKeySize);
    QByteArray nonce(kNonceSize, '\0');
    if (RAND_bytes(key.data(), kKeySize) != 1
        || RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1)
        return cipherFailure();

    // The AES key, wrapped with RSA-OAEP (SHA-256, MGF1 SHA-256).
    PkeyCtx wrapCtx(EVP_PKEY_CTX_new(pub.get(), nullptr));
    // The first EVP_PKEY_encrypt call has no output buffer and only reports the size needed; the
    // second one wraps. A 3072-bit key gives 384 bytes.
    size_t wrappedSize = 0;
    if (!wrapCtx || EVP_PKEY_encrypt_init(wrapCtx.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(wrapCtx.get(), RSA_PKCS1_OAEP_PADDING) != 1
        || EVP_PKEY_CTX_set_rsa_oaep_md(wrapCtx.get(), EVP_sha256()) != 1
        || EVP_PKEY_CTX_set_rsa_mgf1_md(wrapCtx.get(), EVP_sha256()) != 1
        || EVP_PKEY_encrypt(wrapCtx.get(), nullptr, &wrappedSize, key.data(), kKeySize) != 1)
        return cipherFailure();
    QByteArray wrapped(static_cast<qsizetype>(wrappedSize), '\0');
    // The limit of 0xFFFF is what the header's two length bytes can hold.
    if (EVP_PKEY_encrypt(wrapCtx.get(), reinterpret_cast<unsigned char*>(wrapped.data()), &wrappedSize,
                         key.data(), kKeySize)
        != 1 || wrappedSize > 0xFFFF)
        return cipherFailure();
    wrapped.resize(static_cast<qsizetype>(wrappedSize));

    QByteArray header(kMagic, kMagicSize);
    header.append(char(kVersion));
    header.append('\0');
    // High byte first: 384 is 0x0180 and is stored as 0x01, 0x80. With such a key the whole header
    // takes 10 + 384 + 12 = 406 bytes.
    header.append(char((wrapped.size() >> 8) & 0xFF));
    header.append(char(wrapped.size() & 0xFF));
    header.append(wrapped);
    header.append(nonce);

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce set. The update without an output buffer feeds the header in as authenticated
    // data, which GCM accepts only before the first piece of content.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(),
                              reinterpret_cast<const unsigned char*>(nonce.constData()))
               != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(header.constData()),
                             static_cast<int>(header.size()))
               != 1)
        return cipherFailure();
    // Written only once the key is wrapped and the cipher is ready, so a failure in those steps
    // leaves out untouched.
    if (!writeAll(out, header.constData(), header.size()))
        return writeFailed(out);

    QByteArray plain(kChunk, '\0');
    // GCM gives as many bytes as it takes; the extra 32 are spare room over what an update may
    // write.
    QByteArray sealed(kChunk + 32, '\0');
    for (;;) {
        const qint64 got = in.read(plain.data(), kChunk);
        if (got < 0)
            return Error{kFileAccess, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + in.errorString()};
        // An empty input ends here at once; the result is then a header and a tag with no
        // ciphertext between them.
        if (got == 0)
            break;
        if (EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(sealed.data()), &n,
                              reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<int>(got))
            != 1)
            return cipherFailure();
        if (!writeAll(out, sealed.constData(), n))
            return writeFailed(out);
    }
    OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
    unsigned char tag[kTagSize];
    // The tag exists only after the final call. GCM holds no bytes back, so n is 0 here and the
    // first write below adds nothing.
    if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(sealed.data()), &n) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) != 1)
        return cipherFailure();
    if (!writeAll(out, sealed.constData(), n) || !writeAll(out, reinterpret_cast<const char*>(tag), kTagSize))
        return writeFailed(out);
    return {};
}

// Takes the header apart, unwraps the AES key, decrypts exactly the ciphertext's length and checks
// the tag last. The errors keep the causes apart: kBadKey for the key text, kWrongKey for a failed
// unwrapping, kDamaged for a cut or altered file.
Status decrypt(QIODevice& in, QIODevice& out, const QString& privateKey)
{
    const Pkey sec = readPrivateKey(privateKey);
    if (!sec)
        return badKey();

    // The size is needed up front because the file does not store the ciphertext's length; it is
    // what remains after the other parts are taken off.
    const qint64 total = in.size() - in.pos();
    QByteArray header(kFixedHeader, '\0');
    if (total < kFixedHeader || !readExactly(in, header.data(), kFixedHeader))
        return damaged();
    // Checked before the version, so a foreign file is reported as damaged and not as an unknown
    // version.
    if (!header.startsWith(QByteArray(kMagic, kMagicSize)))
        return damaged();
    if (static_cast<unsigned char>(header.at(kMagicSize)) != kVersion || header.at(kMagicSize + 1) != '\0')
        return Error{kUnknownVersion, QStringLiteral("Die verschlüsselte Datei hat ein unbekanntes Format (Version %1).")
                                          .arg(static_cast<unsigned char>(header.at(kMagicSize)))};
    // The casts keep a byte such as 0x80 from being extended as a negative number. 0x01, 0x80
    // gives 256 + 128 = 384.
    const int wrappedSize = (static_cast<unsigned char>(header.at(kMagicSize + 2)) << 8)
                            | static_cast<unsigned char>(header.at(kMagicSize + 3));
    // For a file of 426 bytes with a 384-byte wrapped key: 426 - 10 - 384 - 12 - 16 = 4 bytes of
    // content. Zero is valid and means an empty plain text; a negative result means the file is
    // cut or the length bytes are wrong.
    const qint64 cipherSize = total - kFixedHeader - wrappedSize - kNonceSize - kTagSize;
    if (wrappedSize == 0 || cipherSize < 0)
        return damaged();
    QByteArray rest(wrappedSize + kNonceSize, '\0');
    if (!readExactly(in, rest.data(), rest.size()))
        return damaged();
    // The header must again be byte for byte what encrypt() authenticated, with wrapped key and
    // nonce, or the tag will not match.
    header.append(rest);
    const QByteArray wrapped = rest.left(wrappedSize);
    const QByteArray nonce = rest.mid(wrappedSize);

    PkeyCtx unwrapCtx(EVP_PKEY_CTX_new(sec.get(), nullptr));
    // As large as the RSA modulus (384 bytes for 3072 bits), because OpenSSL wants that much room
    // for unwrapping. keySize goes in as the capacity and comes back as the length found, which
    // must be 32.
    SecretBytes key(EVP_PKEY_get_size(sec.get()));
    size_t keySize = static_cast<size_t>(key.size());
    if (!unwrapCtx || EVP_PKEY_decrypt_init(unwrapCtx.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(unwrapCtx.get(), RSA_PKCS1_OAEP_PADDING) != 1
        || EVP_PKEY_CTX_set_rsa_oaep_md(unwrapCtx.get(), EVP_sha256()) != 1
        || EVP_PKEY_CTX_set_rsa_mgf1_md(unwrapCtx.get(), EVP_sha256()) != 1)
        return cipherFailure();
    // A wrapped key altered in the file also ends here: unwrapping fails in the same way as with
    // another private key.
    if (EVP_PKEY_decrypt(unwrapCtx.get(), key.data(), &keySize,
                         reinterpret_cast<const unsigned char*>(wrapped.constData()),
                         static_cast<size_t>(wrapped.size()))
            != 1
        || keySize != kKeySize)
        return Error{kWrongKey, QStringLiteral("Die Datei wurde nicht für diesen Schlüssel verschlüsselt.")};

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(),
                              reinterpret_cast<const unsigned char*>(nonce.constData()))
               != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(header.constData()),
                             static_cast<int>(header.size()))
               != 1)
        return cipherFailure();

    QByteArray sealed(kChunk, '\0');
    QByteArray plain(kChunk + 32, '\0');
    qint64 left = cipherSize;
    // Counts down the ciphertext and does not read to the end of the input, so the 16 tag bytes
    // stay unread for the check below. 2.5 MiB are read as 1, 1 and 0.5 MiB.
    while (left > 0) {
        const qint64 want = std::min(left, kChunk);
        if (!readExactly(in, sealed.data(), want))
            return damaged();
        if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n,
                              reinterpret_cast<const unsigned char*>(sealed.constData()), static_cast<int>(want))
            != 1)
            return cipherFailure();
        if (!writeAll(out, plain.constData(), n))
            return writeFailed(out);
        left -= want;
    }
    OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
    unsigned char tag[kTagSize];
    if (!readExactly(in, reinterpret_cast<char*>(tag), kTagSize)
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1)
        return damaged();
    // The comparison with the tag happens in this call, so the tag must be set before it. A
    // changed byte in the header, the ciphertext or the tag makes it fail, although the pieces
    // have already gone to out.
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n) != 1)
        return damaged();
    if (!writeAll(out, plain.constData(), n))
        return writeFailed(out);
    return {};
}

namespace {

// Keeps a missing file apart from one that exists but cannot be opened. A folder counts as not
// found.
Result<std::unique_ptr<QFile>> openSource(const QString& source)
{
    if (!QFileInfo(source).isFile())
        return Error{kFileNotFound, QStringLiteral("Datei nicht gefunden: ") + source};
    auto file = std::make_unique<QFile>(source);
    if (!file->open(QIODevice::ReadOnly))
        return Error{kFileAccess, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + source};
    return file;
}

}  // namespace

// The source is opened first, so a missing one leaves no temporary file behind. As the target is
// replaced only by commit(), source and target may be the same path.
Status encryptFile(const QString& source, const QString& target, const QByteArray& publicKey)
{
    auto in = openSource(source);
    if (!in.ok())
        return in.error();
    PrivateFileWriter writer(target);
    if (Status s = writer.open(); !s.ok())
        return s;
    if (Status s = encrypt(*in.value(), writer.device(), publicKey); !s.ok())
        return s;
    return writer.commit();
}

Status decryptFile(const QString& source, const QString& target, const QString& privateKey)
{
    auto in = openSource(source);
    if (!in.ok())
        return in.error();
    PrivateFileWriter writer(target);
    if (Status s = writer.open(); !s.ok())
        return s;
    // Returning here without commit() discards the unverified plain text together with the
    // temporary file.
    if (Status s = decrypt(*in.value(), writer.device(), privateKey); !s.ok())
        return s;
    return writer.commit();
}

Result<QByteArray> decryptToBytes(const QString& source, const QString& privateKey)
{
    auto in = openSource(source);
    if (!in.ok())
        return in.error();
    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    if (Status s = decrypt(*in.value(), buffer, privateKey); !s.ok()) {
        buffer.close();
        // The bytes decrypted before the failure were not verified; they are overwritten, and the
        // caller gets only the error.
        plain.fill('\0');
        return s.error();
    }
    buffer.close();
    return plain;
}

Status selfTest()
{
    // 1024 bits make a quick pair that still has room for the key: OAEP with SHA-256 leaves 128 -
    // 2 * 32 - 2 = 62 bytes, and the AES key needs 32.
    auto pair = generateKeyPair(1024);
    if (!pair.ok())
        return pair.error();
    QByteArray probe("test");
    QBuffer plainIn(&probe);
    plainIn.open(QIODevice::ReadOnly);
    QByteArray sealed;
    QBuffer sealedOut(&sealed);
    sealedOut.open(QIODevice::WriteOnly);
    if (Status s = encrypt(plainIn, sealedOut, pair.value().publicKey.toLatin1()); !s.ok())
        return s;
    sealedOut.close();
    // A second buffer over the same bytes starts reading at position 0.
    QBuffer sealedIn(&sealed);
    sealedIn.open(QIODevice::ReadOnly);
    QByteArray back;
    QBuffer backOut(&back);
    backOut.open(QIODevice::WriteOnly);
    if (Status s = decrypt(sealedIn, backOut, pair.value().privateKey); !s.ok())
        return s;
    if (back != probe)
        return cipherFailure();
    return {};
}

// --- PrivateFileWriter -------------------------------------------------------

struct PrivateFileWriter::Impl {
    QString target;
    // Empty until open() has created the file; the destructor takes this as the sign that there is
    // something to remove.
    QString temporary;
    QFile file;
    // Set once the rename has succeeded, when the temporary name no longer belongs to this writer.
    bool committed = false;
};

PrivateFileWriter::PrivateFileWriter(const QString& target) : d(std::make_unique<Impl>())
{
    d->target = target;
}

PrivateFileWriter::~PrivateFileWriter()
{
    if (d->file.isOpen())
        d->file.close();
    if (!d->committed && !d->temporary.isEmpty())
        QFile::remove(d->temporary);
}

// Creates the temporary file in the target's own folder, since rename() replaces a file in one
// step only within one file system. The folder must already exist; it is not created.
Status PrivateFileWriter::open()
{
    const QFileInfo info(d->target);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Error{kPathNotFound, QStringLiteral("Pfad nicht gefunden: ") + folder};
    // Only a name already taken leads to another attempt; any other error ends the search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (RAND_bytes(random, sizeof random) != 1)
            return cipherFailure();
        // Six random bytes give twelve hex digits: for a target list.txt the name looks like
        // .list.txt.0a1b2c3d4e5f.tmp, hidden by its leading dot.
        const QString name = folder + u"/." + info.fileName() + u'.'
                             + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex())
                             + u".tmp";
        // O_EXCL makes the call fail if the name exists, even as a symbolic link, so no other file
        // is opened or cut. The mode is given at creation, so there is no moment with wider
        // rights.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Error{kFileAccess, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + d->target};
        }
        // The file-creation mask may only take rights away; these are the
        // rights wanted, set whole.
        (void)::fchmod(fd, 0600);
        // Noted before QFile takes the descriptor, so the destructor removes the file even if that
        // step fails.
        d->temporary = name;
        // On success QFile owns the descriptor and closes it; on failure it is still ours to
        // close.
        if (!d->file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Error{kFileAccess, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + d->target};
        }
        return {};
    }
    return Error{kFileAccess, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + d->target};
}

QIODevice& PrivateFileWriter::device()
{
    // Open for writing only between a successful open() and commit().
    return d->file;
}

// The order protects the target: the content reaches the disk before the rename makes it visible
// under the target's name. Renamed earlier, a power failure could leave an empty or partial
// target.
Status PrivateFileWriter::commit()
{
    // Reached when open() was not called or failed, and on a second commit(), because the first
    // one closes the file.
    if (!d->file.isOpen())
        return Error{kFileAccess, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + d->target};
    // flush() moves Qt's buffer to the system and fsync() moves the system's to the disk; the
    // other way round, buffered bytes would miss the sync.
    const bool flushed = d->file.flush() && ::fsync(d->file.handle()) == 0;
    d->file.close();
    if (!flushed)
        return Error{kDiskFull, QStringLiteral("Datenträger voll oder nicht beschreibbar: ") + d->target};
    if (::rename(QFile::encodeName(d->temporary).constData(), QFile::encodeName(d->target).constData()) != 0)
        return Error{kFileAccess, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + d->target};
    d->committed = true;
    // The rename on the disk, too.
    const int dir = ::open(QFile::encodeName(QFileInfo(d->target).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    // The target is already replaced at this point, so a folder that cannot be opened or synced
    // does not turn the result into a failure.
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

Status writePrivateFile(const QString& target, const QByteArray& bytes)
{
    PrivateFileWriter writer(target);
    if (Status s = writer.open(); !s.ok())
        return s;
    // A short write returns before commit(), so the old target stays and the temporary file goes.
    if (writer.device().write(bytes) != bytes.size())
        return Error{kDiskFull, QStringLiteral("Datenträger voll oder nicht beschreibbar: ") + target};
    return writer.commit();
}

// --- the program's provider --------------------------------------------------

namespace {

class OpenSslProvider final : public Provider {
public:
    // The crypto:: prefix is needed here and below: without it the name would find this member
    // itself, and the call would recurse without end.
    Status selfTest() override { return crypto::selfTest(); }
    Result<KeyPair> generateKeyPair(int bits) override { return crypto::generateKeyPair(bits); }
    Status encryptFile(const QString& source, const QString& target, const QByteArray& publicKey) override
    {
        return crypto::encryptFile(source, target, publicKey);
    }
    Result<QByteArray> decryptToBytes(const QString& source, const QString& privateKey) override
    {
        return crypto::decryptToBytes(source, privateKey);
    }
};

}  // namespace

Provider& openSslProvider()
{
    // Built at the first call, which C++ guarantees to happen once even with several threads, and
    // kept until the program ends, so callers may hold the reference.
    static OpenSslProvider provider;
    return provider;
}

}  // namespace platform::crypto
