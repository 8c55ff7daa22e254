/*
 * Exercises the encryption part of the transfer module: readiness of the tool, generation of the
 * school's key pair, reading of the office's key text, encryption of a file for the office and the
 * file dialogs behind it. The tested functions read and change one shared App, reached as s.app,
 * and find their cryptography through its keys.provider. The scripted provider counts calls and
 * fails on demand; where a test resets that pointer, the program's own cryptography runs instead.
 * Dialog answers have to be queued before the call that opens the dialog, and the recorded
 * messages and dialogs are examined after it.
 */
#include "CryptoFixture.h"

#include "core/setup/IniSettings.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/crypto/Encryption.h"
#include "transfer/crypto/KeyTable.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <future>

using namespace testing_support;
using platform::ui::FileDialogMode;

namespace {

// The selfTests counter tells a fresh run from a remembered result. Two failing calls bring it to
// 2 and the passing one to 3; the fourth call leaves it at 3 although the provider would fail
// again. A pass is therefore kept in EncryptionToolReady, while a failure is not, so that a later
// call can recover.
TEST(EncryptionTest, TheSelfTestIsRepeatedUntilItPassesAndThenKept)
{
    CryptoSchool s;
    s.provider->failSelfTest = true;
    EXPECT_FALSE(transfer::EnsureEncryptionTool(s.app));
    EXPECT_FALSE(transfer::EnsureEncryptionTool(s.app));
    EXPECT_EQ(s.provider->selfTests, 2);
    EXPECT_FALSE(s.app.keys.EncryptionToolReady);
    s.provider->failSelfTest = false;
    EXPECT_TRUE(transfer::EnsureEncryptionTool(s.app));
    s.provider->failSelfTest = true;
    EXPECT_TRUE(transfer::EnsureEncryptionTool(s.app));
    EXPECT_EQ(s.provider->selfTests, 3);
    EXPECT_TRUE(s.app.keys.EncryptionToolReady);
    // A failed self-test is reported by the return value alone, without a message to the user.
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

// The test started with the program is taken once it is wanted: a passed
// one without a test of its own, a failed one tried again at once.
TEST(EncryptionTest, TheSelfTestStartedWithTheProgramIsTakenWhenWanted)
{
    // Builds a shared future that already holds its result, so the blocks below do not depend on
    // the timing of a thread.
    const auto underway = [](platform::Status result) {
        std::promise<platform::Status> done;
        done.set_value(std::move(result));
        return done.get_future().share();
    };
    {
        CryptoSchool s;
        s.provider->failSelfTest = true;
        // The default status counts as a pass. Since the provider is set to fail, the true result
        // below can come from this future alone, which the count of zero self-tests confirms.
        s.app.keys.SelfTestUnderway = underway({});
        EXPECT_TRUE(transfer::EnsureEncryptionTool(s.app));
        EXPECT_EQ(s.provider->selfTests, 0);
        // Taking the result also gives up the future, so the same outcome is not used twice.
        EXPECT_FALSE(s.app.keys.SelfTestUnderway.valid());
    }
    {
        CryptoSchool s;
        // The failure held in the future costs one self-test of the provider. That one passes, so
        // the call as a whole still succeeds.
        s.app.keys.SelfTestUnderway = underway(platform::Error{1, QStringLiteral("kaputt")});
        EXPECT_TRUE(transfer::EnsureEncryptionTool(s.app));
        EXPECT_EQ(s.provider->selfTests, 1);
    }
    {
        // The program's own provider, started off the main thread.
        CryptoSchool s;
        s.app.keys.provider.reset();
        transfer::StartEncryptionSelfTest(s.app);
        // Without this check the next call could succeed by running the self-test itself, and
        // nothing would show that the start had launched one.
        ASSERT_TRUE(s.app.keys.SelfTestUnderway.valid());
        EXPECT_TRUE(transfer::EnsureEncryptionTool(s.app));
        EXPECT_FALSE(s.app.keys.SelfTestUnderway.valid());
        transfer::StartEncryptionSelfTest(s.app);  // passed: not again
        EXPECT_FALSE(s.app.keys.SelfTestUnderway.valid());
    }
    // A test's own cryptography is never run off the main thread.
    CryptoSchool s;
    transfer::StartEncryptionSelfTest(s.app);
    EXPECT_FALSE(s.app.keys.SelfTestUnderway.valid());
}

// Generating twice under two clocks makes a second row, a stale stamp or an unchanged private key
// visible. The stamp is the moment with leading zeros kept: 2 May 2023, 07:08:09 becomes
// 20230502_070809.
TEST(EncryptionTest, ANewKeyPairReplacesTheSchoolsRowWithTheMomentsStamp)
{
    CryptoSchool s;
    s.app.keys.provider.reset();  // the real generation, 3,072 bits
    // A row of another school number. It has to survive both generations, which shows that the
    // replacement is limited to the school's own number, 100001.
    s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key, schule_sec_key) VALUES "
                            "('654321', 'fremd', 'fremd')"));
    s.app.now = [] { return QDateTime(QDate(2009, 2, 10), QTime(10, 30, 45)); };
    ASSERT_TRUE(transfer::GenerateKeyPair(s.app));
    const QString first = transfer::ReadPrivateKey(s.app);
    s.app.now = [] { return QDateTime(QDate(2023, 5, 2), QTime(7, 8, 9)); };
    ASSERT_TRUE(transfer::GenerateKeyPair(s.app));

    EXPECT_EQ(s.surveyValue(QStringLiteral("SELECT COUNT(*) FROM SCHLUESSEL WHERE schulnummer = '100001'")).toInt(), 1);
    EXPECT_EQ(transfer::ReadKeyTimestamp(s.app), QStringLiteral("20230502_070809"));
    const auto row = transfer::ReadKeyRow(s.app, QStringLiteral("100001")).value().value();
    EXPECT_NE(row.privateKey, first);
    // The two halves must belong together. A row that joined the new public key to the earlier
    // private one would pass the comparison above and fail here.
    EXPECT_TRUE(platform::crypto::checkKeyPair(row.publicKey, row.privateKey).ok());
    // A modulus of 3,072 bits takes 384 bytes; the other 38 of the 422 are the exponent and the
    // DER framing. The key is stored as text and so goes back to bytes first.
    EXPECT_EQ(platform::crypto::publicKeyDer(row.publicKey.toLatin1()).value().size(), 422);  // 3,072 bits
    EXPECT_TRUE(transfer::keyExists(s.app, QStringLiteral("schule_pub")));
    EXPECT_TRUE(transfer::keyExists(s.app, QStringLiteral("schule_sec")));
    EXPECT_EQ(s.surveyValue(QStringLiteral("SELECT schule_sec_key FROM SCHLUESSEL WHERE schulnummer = '654321'")),
              QVariant(QStringLiteral("fremd")));
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

// Covers two ways for a generation to fail: the provider hands over empty keys, or it returns an
// error. In both the pair stored at the start must remain, with its stamp of 20090210_103045 as
// the witness.
TEST(EncryptionTest, AGenerationWithoutKeysStoresNothing)
{
    CryptoSchool s;
    s.storeKeys(FixedSchoolKeyPair());
    s.provider->emptyKeys = true;
    EXPECT_FALSE(transfer::GenerateKeyPair(s.app));
    // The size is asked for once and is 3,072 bits; the empty answer does not lead to a second
    // attempt.
    EXPECT_EQ(s.provider->requestedBits, QList<int>{3072});
    EXPECT_EQ(transfer::ReadKeyTimestamp(s.app), QStringLiteral("20090210_103045"));
    EXPECT_EQ(transfer::ReadPrivateKey(s.app), FixedSchoolKeyPair().privateKey);

    // A failing generation is shown with its description and number.
    s.provider->emptyKeys = false;
    // The other three overrides succeed and do nothing, so the error of generateKeyPair is the one
    // reason left for GenerateKeyPair to fail.
    struct Failing final : platform::crypto::Provider {
        platform::Status selfTest() override { return {}; }
        platform::Result<platform::crypto::KeyPair> generateKeyPair(int) override
        {
            return platform::Error{platform::crypto::kCipherFailure, QStringLiteral("Abgelehnt.")};
        }
        platform::Status encryptFile(const QString&, const QString&, const QByteArray&) override { return {}; }
        platform::Result<QByteArray> decryptToBytes(const QString&, const QString&) override { return QByteArray(); }
    };
    s.app.keys.provider = std::make_shared<Failing>();
    EXPECT_FALSE(transfer::GenerateKeyPair(s.app));
    ASSERT_EQ(s.ui.messages.size(), 1);
    // Description and number are joined without a blank here, so "Abgelehnt." and 5105 become
    // "Abgelehnt.5105". The encryption message tested further down does put a blank between them.
    EXPECT_EQ(s.ui.lastMessage().text, QStringLiteral("Abgelehnt.5105"));
    EXPECT_EQ(transfer::ReadKeyTimestamp(s.app), QStringLiteral("20090210_103045"));
}

// Blanks are skipped and the remaining digits read in pairs. Any other character, a tab included,
// empties the whole result instead of ending it early: "30\t82" gives no bytes at all, not the
// single byte 30.
TEST(EncryptionTest, TheOfficeKeyTextBecomesItsBytes)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"", QByteArray()},
        {"30 82 01", QByteArray("\x30\x82\x01", 3)},
        {"3082 01a2", QByteArray("\x30\x82\x01\xa2", 4)},
        {"  30   82  ", QByteArray("\x30\x82", 2)},
        {"30 8", QByteArray("\x30", 1)},  // the single digit left over is dropped
        {"3G 82", QByteArray()},          // not a key text
        {"30\t82", QByteArray()},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(transfer::OfficeKeyBytes(QString::fromUtf8(text)), bytes);
    }
    // The configured key is the office's public key, whatever its size.
    const QByteArray configured = transfer::OfficeKeyBytes(OfficePublicKeyHex());
    EXPECT_EQ(configured.size(), 422);
    // publicKeyDer returns the configured bytes unchanged, so the hexadecimal text already holds
    // the key in DER form.
    EXPECT_EQ(platform::crypto::publicKeyDer(configured).value(), configured);
}

// Runs one success and then three refusals over the same source. The function returns 1 or 0, and
// the bytes of the success are kept so that a refusal touching the target would show.
TEST(EncryptionTest, AFileIsEncryptedForTheOfficeAndOnlyASuccessReplacesTheTarget)
{
    CryptoSchool s;
    const QString source = s.writeFile(QStringLiteral("V4100001.230"), QByteArray("00100001 Lieferung\r\n"));
    const QString target = transfer::EncryptedDeliveryFile(s.app, source);
    // The target lies in the outbox and takes the source's name with its last character replaced:
    // V4100001.230 becomes V4100001.23X.
    EXPECT_EQ(target, s.app.paths.OutboxDir + u"/V4100001.23X");
    QFile::copy(source, target + u"x");  // a name beside it stays untouched
    // The call may write another name into this variable, as the missing-source test shows. Here
    // the source exists, so the name comes back unchanged and no dialog opens.
    QString path = source;
    EXPECT_EQ(transfer::EncryptFileForOffice(s.app, 0, path, target), 1);
    EXPECT_EQ(path, source);
    EXPECT_TRUE(s.ui.fileDialogs.isEmpty());
    EXPECT_TRUE(s.ui.messages.isEmpty());
    EXPECT_EQ(DecryptAsOffice(target).value(), QByteArray("00100001 Lieferung\r\n"));
    // No header of ours around the provider's bytes.
    EXPECT_TRUE(CryptoSchool::bytesOf(target).startsWith("KVQENC\x01"));
    const QByteArray encrypted = CryptoSchool::bytesOf(target);

    // A refusing provider: 0, no message, the target as it was.
    s.provider->encryptionFailure = platform::Error{platform::crypto::kBadKey, QStringLiteral("kein Schlüssel")};
    EXPECT_EQ(transfer::EncryptFileForOffice(s.app, 0, path, target), 0);
    EXPECT_TRUE(s.ui.messages.isEmpty());
    // A file that cannot be written: shown with description, blank, number.
    s.provider->encryptionFailure = platform::Error{75, QStringLiteral("Pfad/Datei-Zugriffsfehler")};
    EXPECT_EQ(transfer::EncryptFileForOffice(s.app, 0, path, target), 0);
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text, QStringLiteral("Pfad/Datei-Zugriffsfehler 75"));
    EXPECT_EQ(CryptoSchool::bytesOf(target), encrypted);

    // Without a configured office key nothing goes out.
    s.provider->encryptionFailure.reset();
    s.app.settings.OfficePublicKey.clear();
    // The file left by the earlier success has to go first, or its presence would hide whether the
    // refused call wrote anything.
    QFile::remove(target);
    EXPECT_EQ(transfer::EncryptFileForOffice(s.app, 0, path, target), 0);
    EXPECT_FALSE(QFile::exists(target));
}

// When the path names no file, the dialog for kind 1 opens and the chosen file takes the path's
// place, in the caller's variable too. A cancel and a choice that does not exist both end with 0
// and nothing written.
TEST(EncryptionTest, AMissingSourceIsChosenInTheDialog)
{
    CryptoSchool s;
    const QString chosen = s.writeFile(QStringLiteral("andere.txt"), QByteArray("gewählt"));
    const QString target = s.app.paths.OutboxDir + u"/V4100001.23X";
    s.app.keys.CryptoDialogInitDir = QStringLiteral("/irgendwo");
    s.ui.queueFile(chosen);
    QString path = s.path(QStringLiteral("fehlt.230"));
    EXPECT_EQ(transfer::EncryptFileForOffice(s.app, 0, path, target), 1);
    EXPECT_EQ(path, chosen);
    ASSERT_EQ(s.ui.fileDialogs.size(), 1);
    const platform::ui::FileDialogRequest& dialog = s.ui.fileDialogs.first();
    EXPECT_EQ(dialog.title, QStringLiteral("Welche Datei möchten Sie verschlüsseln?"));
    EXPECT_EQ(dialog.filter, QStringLiteral("Alle Dateien|*.*"));
    EXPECT_EQ(dialog.initDir, QString());  // the presets were cleared first
    EXPECT_EQ(DecryptAsOffice(target).value(), QByteArray("gewählt"));
    // ChooseCryptoFile leaves the chosen name in this field, as the next test shows; after a
    // completed encryption it is empty again.
    EXPECT_TRUE(s.app.keys.ChosenCryptoFile.isEmpty());

    // Cancel: the message with nothing between the apostrophes, and 0.
    QFile::remove(target);
    // The success above left an existing file in path, so the dialog would not open again. An
    // empty path counts as a missing source.
    path.clear();
    s.ui.queueCancel();
    EXPECT_EQ(transfer::EncryptFileForOffice(s.app, 0, path, target), 0);
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text, QStringLiteral("Datei '' nicht gefunden. Abbruch"));
    EXPECT_FALSE(QFile::exists(target));
    // A chosen name that is no file is named.
    s.ui.queueFile(s.path(QStringLiteral("weg.txt")));
    EXPECT_EQ(transfer::EncryptFileForOffice(s.app, 0, path, target), 0);
    EXPECT_EQ(s.ui.lastMessage().text, u"Datei '" + s.path(QStringLiteral("weg.txt")) + u"' nicht gefunden. Abbruch");
}

// Each kind is run twice: a cancel first, to compare what the dialog was asked to show, then a
// choice, to see the presets used up. The suggested name is passed for each kind but reaches the
// dialog for kind 9 alone, the one that saves.
TEST(EncryptionTest, TheFileDialogOfEachKind)
{
    CryptoSchool s;
    struct Case {
        int kind;
        FileDialogMode mode;
        const char* title;
        const char* filter;
    };
    // A filter alternates label and pattern, separated by bars. Kind 6 thus offers two pairs,
    // encrypted files before decrypted ones, and its patterns carry the school number 100001.
    const Case cases[] = {
        {1, FileDialogMode::Open, "Welche Datei möchten Sie verschlüsseln?", "Alle Dateien|*.*"},
        {4, FileDialogMode::Open, "Wo befindet sich die Sicherung des 'öffentlichen' Schlüssels?",
         "Öffentlicher Schlüssel Schluessel_100001*.pub|Schluessel_100001*.pub"},
        {5, FileDialogMode::Open, "Wo befindet sich Sicherung des 'privaten' Schlüssels?",
         "Privater Schlüssel Schluessel_100001*.sec|Schluessel_100001*.sec"},
        {6, FileDialogMode::Open, "Welche Datei möchten Sie entschlüsseln?",
         "verschlüsselte Datei LV100001*.23X|LV100001*.23X|unverschlüsselte Datei LV100001*.230|LV100001*.230"},
        {8, FileDialogMode::Open, "Welche Datei möchten Sie entschlüsseln?", "Alle Dateien|*.*"},
        {9, FileDialogMode::Save, "Die entschlüsselten Datei speichern unter...", "Alle Dateien|*.*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        s.ui.fileDialogs.clear();
        // The choice at the end of the previous pass cleared the presets, so they are set anew for
        // each kind.
        s.app.keys.CryptoDialogInitDir = QStringLiteral("/eingang");
        s.app.keys.CryptoDialogDefaultExt = QString();
        s.ui.queueCancel();
        EXPECT_EQ(transfer::ChooseCryptoFile(s.app, c.kind, QStringLiteral("vorschlag.pdf")), QString());
        ASSERT_EQ(s.ui.fileDialogs.size(), 1);
        const platform::ui::FileDialogRequest& d = s.ui.fileDialogs.first();
        EXPECT_EQ(d.mode, c.mode);
        EXPECT_EQ(d.title, QString::fromUtf8(c.title));
        EXPECT_EQ(d.filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(d.initDir, QStringLiteral("/eingang"));
        EXPECT_EQ(d.fileName, c.kind == 9 ? QStringLiteral("vorschlag.pdf") : QString());
        // A cancel keeps the presets; a choice clears them.
        EXPECT_EQ(s.app.keys.CryptoDialogInitDir, QStringLiteral("/eingang"));
        s.ui.queueFile(QStringLiteral("/eingang/datei"));
        EXPECT_EQ(transfer::ChooseCryptoFile(s.app, c.kind), QStringLiteral("/eingang/datei"));
        EXPECT_EQ(s.app.keys.CryptoDialogInitDir, QString());
        EXPECT_EQ(s.app.keys.ChosenCryptoFile, QStringLiteral("/eingang/datei"));
    }
    // The default extension is added to a name without one.
    s.app.keys.CryptoDialogDefaultExt = QStringLiteral("pdf");
    s.ui.queueFile(QStringLiteral("/dokumente/bericht"));
    EXPECT_EQ(transfer::ChooseCryptoFile(s.app, 9), QStringLiteral("/dokumente/bericht.pdf"));
    EXPECT_EQ(s.app.keys.CryptoDialogDefaultExt, QString());
}

TEST(EncryptionTest, TheDefaultDataDialogShowsTheKindOfFileTheInboxHolds)
{
    // The encrypted files come first, unless the inbox holds only the
    // school's file decrypted already (the demo's), which is then shown.
    CryptoSchool s;
    struct Case {
        const char* name;
        QStringList files;
        int filterIndex;
    };
    const Case cases[] = {
        {"an empty inbox", {}, 1},
        {"the encrypted file", {QStringLiteral("LV100001_20230502_101010.23X")}, 1},
        {"only the decrypted file", {QStringLiteral("LV100001.230")}, 2},
        {"both", {QStringLiteral("LV100001.230"), QStringLiteral("LV100001_20230502_101010.23X")}, 1},
        {"another school's decrypted file", {QStringLiteral("LV100002.230")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder named after it, so files of one case cannot influence the index
        // of the next.
        const QString inbox = s.path(QString::fromUtf8(c.name) + u'/');
        QDir().mkpath(inbox);
        for (const QString& name : c.files)
            s.writeFile(QString::fromUtf8(c.name) + u'/' + name, "0");
        s.ui.fileDialogs.clear();
        s.app.keys.CryptoDialogInitDir = inbox;
        // A cancel is enough, because the request put to the dialog is examined and not its
        // outcome.
        s.ui.queueCancel();
        (void)transfer::ChooseCryptoFile(s.app, 6);
        ASSERT_EQ(s.ui.fileDialogs.size(), 1);
        EXPECT_EQ(s.ui.fileDialogs.first().filterIndex, c.filterIndex);
    }
}

}  // namespace

namespace {

TEST(OfficeSettingsTest, TheDemoInstallationEncryptsForTheDevelopmentKey)
{
    InstalledSchool s;
    // The settings have to be loaded before anything below is compared; the mailboxes and the
    // office key are then read from them.
    ASSERT_TRUE(core::LoadSettings(s.app).ok());
    EXPECT_EQ(s.app.settings.OfficeDeliveryMailbox, QStringLiteral("lieferung@orvando.example"));
    EXPECT_EQ(s.app.settings.OfficeKeyMailbox, QStringLiteral("schluessel@orvando.example"));
    EXPECT_EQ(s.app.settings.OfficeSupportMailbox, QStringLiteral("beratung@orvando.example"));
    // Both texts are compared as bytes, so spacing or letter case in the hexadecimal digits makes
    // no difference.
    EXPECT_EQ(transfer::OfficeKeyBytes(s.app.settings.OfficePublicKey),
              transfer::OfficeKeyBytes(OfficePublicKeyHex()));
    QString source = s.writeFile(QStringLiteral("V4100001.230"), QByteArray("Lieferung"));
    const QString target = s.path(QStringLiteral("V4100001.23X"));
    // The round trip shows that the key as loaded can be used for encryption, not merely that its
    // bytes match.
    ASSERT_EQ(transfer::EncryptFileForOffice(s.app, 0, source, target), 1);
    EXPECT_EQ(DecryptAsOffice(target).value(), QByteArray("Lieferung"));
}

}  // namespace
