/*
 * Puts a scripted cryptography provider between the program and the real OpenSSL one, and sets up
 * an installed school that uses it. A test changes the switches of the provider while the
 * application holds the same object, so the next call already behaves as told. With no switch set,
 * calls go through to OpenSSL, so files and keys are real. The key row and the folders have to be
 * in place before a test calls the transfer functions.
 */
#pragma once

#include "platform/crypto/Crypto.h"
#include "support/InstalledSchool.h"
#include "support/OfficeSide.h"

#include <QDir>
#include <QFile>

// A logged-in school with the office's development key configured, the
// data folders of the key functions, and a cryptography that a test can make
// fail step by step.
namespace testing_support {

// The plain text of a default-data file of school 100001.
inline const QByteArray kDefaultData = "02100001Vorgabedaten 2023\r\n61100001Lehrer\r\n";

// Passes each operation on to OpenSSL unless a switch says otherwise. The switches stay set until
// the test clears them, so a failure repeats on each call, while a pair in the list is used up by
// one call.
class ScriptedProvider final : public platform::crypto::Provider {
public:
    platform::Status selfTest() override
    {
        ++selfTests;
        return failSelfTest ? platform::Status(platform::Error{platform::crypto::kCipherFailure, QStringLiteral("Test")})
                            : real().selfTest();
    }
    platform::Result<platform::crypto::KeyPair> generateKeyPair(int bits) override
    {
        // Recorded before the branches, so requests answered with an empty or a prepared pair are
        // logged too.
        requestedBits.append(bits);
        // A success that holds empty keys, not an error; it takes precedence over prepared pairs,
        // which then stay in the list.
        if (emptyKeys)
            return platform::crypto::KeyPair{};
        if (pairs.isEmpty())
            return real().generateKeyPair(bits);
        return pairs.takeFirst();
    }
    platform::Status encryptFile(const QString& source, const QString& target, const QByteArray& key) override
    {
        // Returns before OpenSSL is called, so the provider leaves the target untouched.
        if (encryptionFailure)
            return *encryptionFailure;
        return real().encryptFile(source, target, key);
    }
    platform::Result<QByteArray> decryptToBytes(const QString& source, const QString& key) override
    {
        if (decryptionFailure)
            return *decryptionFailure;
        return real().decryptToBytes(source, key);
    }

    bool failSelfTest = false;
    bool emptyKeys = false;
    std::optional<platform::Error> encryptionFailure;
    std::optional<platform::Error> decryptionFailure;
    QList<platform::crypto::KeyPair> pairs;  // handed out before real ones
    QList<int> requestedBits;
    int selfTests = 0;

private:
    static platform::crypto::Provider& real() { return platform::crypto::openSslProvider(); }
};

class CryptoSchool : public InstalledSchool {
public:
    CryptoSchool()
    {
        UseDevelopmentOfficeKey(app);
        app.startup.PresetFileSetting = QStringLiteral("23");
        app.paths.InboxDir = path(QStringLiteral("prog/KVQPC32/EINGANG"));
        app.paths.OutboxDir = path(QStringLiteral("prog/KVQPC32/AUSGANG"));
        app.paths.DocumentsDir = path(QStringLiteral("prog/KVQPC32/DOKUMENTE"));
        for (const QString& folder : {app.paths.InboxDir, app.paths.OutboxDir, app.paths.DocumentsDir})
            QDir().mkpath(folder);
        // The member is initialised before the constructor body runs, so it is already valid here.
        // Application and test share this one object.
        app.keys.provider = provider;
    }

    // Stores a key pair as the school's row.
    void storeKeys(const platform::crypto::KeyPair& pair, const QString& datum = QStringLiteral("20090210"),
                   const QString& uhrzeit = QStringLiteral("103045"),
                   const QString& school = QStringLiteral("100001"))
    {
        // Removing the old row first leaves one row per school, however often a test stores keys.
        survey(QStringLiteral("DELETE * FROM SCHLUESSEL WHERE schulnummer = ?"), {school});
        survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key, schule_sec_key, datum, uhrzeit) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {school, pair.publicKey, pair.privateKey, datum, uhrzeit});
    }

    // A file that cannot be opened gives an empty array, just like an empty file; tests that care
    // must check existence separately.
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
};

}  // namespace testing_support
