/*
 * Encrypts files with the office's public key, makes the school's key pair and runs the file
 * dialog that decryption uses as well. Work with keys goes through CryptoProvider, so one choice
 * of provider holds for the self-test, key generation, encryption and decryption. The self-test
 * may be started ahead on another thread, and EnsureEncryptionTool collects its result. State
 * shared between the steps lives in app.keys: the test result, and the dialog's folder, default
 * extension and last chosen path.
 */
#include "transfer/crypto/Encryption.h"

#include "core/App.h"
#include "core/InstallationFiles.h"
#include "platform/crypto/Crypto.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "transfer/crypto/CryptoHelpers.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/crypto/KeyTable.h"

#include <QDir>
#include <QFileInfo>

#include <future>

namespace transfer {

platform::crypto::Provider& CryptoProvider(core::App& app)
{
    // A provider set in app.keys takes precedence over OpenSSL. The result is a reference, so
    // app.keys must keep that provider while it is in use.
    return app.keys.provider ? *app.keys.provider : platform::crypto::openSslProvider();
}

bool EnsureEncryptionTool(core::App& app)
{
    if (!app.keys.EncryptionToolReady && app.keys.SelfTestUnderway.valid()) {
        // get() waits until a test still running has finished, so the call may block here.
        app.keys.EncryptionToolReady = app.keys.SelfTestUnderway.get().ok();
        // An empty future is no longer valid(), so the same result is not collected twice.
        app.keys.SelfTestUnderway = {};
    }
    // Also reached when the background test failed, which gives a second try here. Success is
    // remembered, whereas failure makes the next call test again.
    if (!app.keys.EncryptionToolReady)
        app.keys.EncryptionToolReady = CryptoProvider(app).selfTest().ok();
    return app.keys.EncryptionToolReady;
}

void StartEncryptionSelfTest(core::App& app)
{
    // No thread is started when another provider is set, when the test has passed or when one is
    // already waiting to be collected.
    if (app.keys.provider || app.keys.EncryptionToolReady || app.keys.SelfTestUnderway.valid())
        return;
    // Only the OpenSSL provider, which keeps no state between calls, runs
    // off the main thread.
    app.keys.SelfTestUnderway =
        std::async(std::launch::async, [] { return platform::crypto::openSslProvider().selfTest(); }).share();
}

bool GenerateKeyPair(core::App& app)
{
    const auto pair = CryptoProvider(app).generateKeyPair(platform::crypto::kNewKeyBits);
    if (!pair.ok()) {
        app.ui.inform(pair.error().description + QString::number(pair.error().number));
        return false;
    }
    // A pair with one half missing is not stored; this ends with false and without a message.
    if (pair.value().publicKey.isEmpty() || pair.value().privateKey.isEmpty())
        return false;
    // The clock is read once for both texts, so date and time belong to the same moment even
    // around midnight.
    const QDateTime now = app.now();
    const KeyRow row{app.school.CurrentSchoolNumber, pair.value().publicKey, pair.value().privateKey,
                     now.toString(QStringLiteral("yyyyMMdd")), now.toString(QStringLiteral("HHmmss"))};
    if (platform::Status s = StoreKeyRow(app, row); !s.ok()) {
        app.ui.inform(s.error().description + QString::number(s.error().number));
        return false;
    }
    return true;
}

// QByteArray::fromHex skips characters that are not hexadecimal, so they are tested first and one
// of them makes the whole result empty. Blanks are allowed: "3A 4F 5" becomes "3A4F5", loses the 5
// and gives two bytes.
QByteArray OfficeKeyBytes(const QString& hexText)
{
    const QString digits = QString(hexText).remove(u' ');
    for (const QChar c : digits)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return {};
    // A single digit left over is dropped.
    return QByteArray::fromHex(digits.left(digits.size() - digits.size() % 2).toLatin1());
}

QString EncryptedDeliveryFile(core::App& app, const QString& deliveryFilePath)
{
    const QString name = QFileInfo(platform::files::toNativeSeparators(deliveryFilePath)).fileName();
    // Four characters, the dot and a three-character extension, are replaced: with the setting
    // "24", "ABC.240" becomes "ABC.24X" in the outbox folder.
    return platform::files::joinPath(app.paths.OutboxDir,
                                     name.left(name.size() - 4) + u'.' + app.startup.PresetFileSetting + u'X');
}

int EncryptFileForOffice(core::App& app, int mode, QString& sourcePath, const QString& targetPath)
{
    // In modes 2 and 3 the dialog keeps the folder and extension already set in app.keys; other
    // modes start without them.
    if (mode != 2 && mode != 3) {
        app.keys.CryptoDialogInitDir.clear();
        app.keys.CryptoDialogDefaultExt.clear();
    }
    if (!isExistingFile(sourcePath)) {
        const QString chosen = ChooseCryptoFile(app, 1);
        if (!isExistingFile(chosen)) {
            app.ui.inform(u"Datei '" + chosen + u"' nicht gefunden. Abbruch");
            return 0;
        }
        sourcePath = chosen;
    }
    app.keys.ChosenCryptoFile.clear();
    const platform::Status done = EncryptForOffice(app, sourcePath, targetPath);
    if (done.ok())
        return 1;
    // A refusal by the cryptography ends with 0 and no message from here; other failures are
    // shown.
    if (!platform::crypto::isRefusal(done.error()))
        showRuntimeFailure(app, done.error());
    return 0;
}

platform::Status EncryptForOffice(core::App& app, const QString& sourcePath, const QString& targetPath)
{
    // Key text with a foreign character reaches the provider as an empty key, and the provider's
    // Status is passed on unchanged.
    return CryptoProvider(app).encryptFile(sourcePath, targetPath, OfficeKeyBytes(app.settings.OfficePublicKey));
}

QString ChooseCryptoFile(core::App& app, int kind, const QString& defaultName)
{
    using platform::ui::FileDialogMode;
    const QString snr = app.school.CurrentSchoolNumber;
    const QString yy = app.startup.PresetFileSetting;
    platform::ui::FileDialogRequest request;
    request.initDir = app.keys.CryptoDialogInitDir;
    switch (kind) {
    case 1:
        request.title = QStringLiteral("Welche Datei möchten Sie verschlüsseln?");
        request.filter = QStringLiteral("Alle Dateien|*.*");
        break;
    case 4:
        request.title = QStringLiteral("Wo befindet sich die Sicherung des 'öffentlichen' Schlüssels?");
        request.filter = u"Öffentlicher Schlüssel Schluessel_" + snr + u"*.pub|Schluessel_" + snr + u"*.pub";
        break;
    case 5:
        request.title = QStringLiteral("Wo befindet sich Sicherung des 'privaten' Schlüssels?");
        request.filter = u"Privater Schlüssel Schluessel_" + snr + u"*.sec|Schluessel_" + snr + u"*.sec";
        break;
    case 6: {
        // For school 123456 and the setting "24" the patterns are LV123456*.24X and LV123456*.240.
        const QString encrypted = u"LV" + snr + u"*." + yy + u'X';
        const QString plain = u"LV" + snr + u"*." + yy + u'0';
        request.title = QStringLiteral("Welche Datei möchten Sie entschlüsseln?");
        request.filter = u"verschlüsselte Datei " + encrypted + u'|' + encrypted + u"|unverschlüsselte Datei " + plain
                         + u'|' + plain;
        // The dialog opens on the files the folder holds: where the office's
        // file lies there decrypted already, that one is shown.
        const QDir folder(request.initDir);
        // The second filter is preselected only when the folder has plain files and no encrypted
        // ones. An empty folder name is left out because QDir would take it as the current
        // directory.
        if (!request.initDir.isEmpty() && folder.entryList({encrypted}, QDir::Files).isEmpty()
            && !folder.entryList({plain}, QDir::Files).isEmpty())
            request.filterIndex = 2;
        break;
    }
    case 8:
        request.title = QStringLiteral("Welche Datei möchten Sie entschlüsseln?");
        request.filter = QStringLiteral("Alle Dateien|*.*");
        break;
    case 9:
        request.mode = FileDialogMode::Save;
        request.fileName = defaultName;
        request.title = QStringLiteral("Die entschlüsselten Datei speichern unter...");
        request.filter = QStringLiteral("Alle Dateien|*.*");
        request.confirmOverwrite = true;
        break;
    default:
        // An unknown kind returns before a dialog opens and leaves the settings in app.keys alone.
        return {};
    }
    const std::optional<QString> chosen = app.ui.chooseFile(request);
    // A cancel gives an empty path and keeps the folder and default extension, which are cleared
    // only after a successful choice.
    if (!chosen || chosen->isEmpty())
        return {};
    QString path = *chosen;
    // Only a name without an extension gets the default one: "copy" with "pub" becomes "copy.pub".
    if (!app.keys.CryptoDialogDefaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + app.keys.CryptoDialogDefaultExt;
    // Runs after the extension is added, so the final name is tested. A refused target looks like
    // a cancel to the caller.
    if (request.mode == FileDialogMode::Save && !core::RefuseInstallationFileAsTarget(app, path).ok())
        return {};
    app.keys.ChosenCryptoFile = path;
    // The settings hold for one successful choice, so a caller that opens another dialog has to
    // set them again.
    app.keys.CryptoDialogInitDir.clear();
    app.keys.CryptoDialogDefaultExt.clear();
    return path;
}

}  // namespace transfer
