/*
 * Runs the key management commands: one entry point prepares folders, self-test and the year part
 * of the default-data file, then hands over to one handler chosen by a mode text. The handlers
 * check that the keys they need exist, ask the user where something is to be written or replaced,
 * call the file, encryption or decryption functions and report the outcome. Results travel partly
 * in return values and partly in app.keys, such as the last public-key file, the backup folder and
 * the decrypted file. Those fields hold only the latest action's values, so they must be read
 * before the next call changes them.
 */
#include "transfer/KeysAndDefaultData.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/FileHelpers.h"
#include "core/setup/IniSettings.h"
#include "platform/files/Files.h"
#include "platform/base/Text.h"
#include "platform/ui/MessageService.h"
#include "transfer/RecordFile.h"
#include "transfer/crypto/Decryption.h"
#include "transfer/crypto/Encryption.h"
#include "transfer/crypto/KeyCommands.h"
#include "transfer/crypto/KeyFiles.h"
#include "transfer/crypto/KeyTable.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "transfer/defaults/DefaultDataReading.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace transfer {

namespace {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::Message;

const QString kKeyAdmin = QStringLiteral("Schlüsselverwaltung");
const QString kKeyCreation = QStringLiteral("Schlüsselerstellung");
const QString kDecrypt = QStringLiteral("Entschlüsseln");

QString lines(const QStringList& parts)
{
    return parts.join(platform::text::CrLf);
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool hasBothKeys(core::App& app)
{
    // Both halves are required here; ConfirmAndCreateKeyPair asks the weaker question whether
    // either one exists.
    return keyExists(app, QStringLiteral("schule_pub")) && keyExists(app, QStringLiteral("schule_sec"));
}

// A Yes/No question with No preselected.
bool askNoPreselected(core::App& app, const QString& text, const QString& title, Icon icon = Icon::None)
{
    // The final 1 selects the second button, No. Any answer other than Yes counts as a refusal.
    return app.ui.show(Message{text, title, icon, Buttons::YesNo, 1}) == Answer::Yes;
}

void showInfo(core::App& app)
{
    // Checked first because ShowKeyInfo says nothing when the school has no row; here the user is
    // told to create a key.
    if (!hasBothKeys(app)) {
        app.ui.inform(u"Schlüssel für die Schulnummer " + app.school.CurrentSchoolNumber
                          + u" ist nicht vorhanden! Bitte einen neuen Schlüssel erstellen.",
                      kKeyCreation);
        return;
    }
    ShowKeyInfo(app);
}

void generate(core::App& app)
{
    // The silent backup follows only when a new pair was stored. Its result is dropped because the
    // pair is already in the table and read or write errors are shown by the backup itself. Date
    // and time in the file names keep backups of earlier pairs beside the new one.
    if (ConfirmAndCreateKeyPair(app))
        (void)BackupKeyPair(app, 2);
}

void exportPublicKey(core::App& app)
{
    if (!keyExists(app, QStringLiteral("schule_pub"))) {
        app.ui.inform(u"Öffentlicher Schlüssel für die Schulnummer " + app.school.CurrentSchoolNumber
                          + u" ist nicht vorhanden! Bitte einen neuen Schlüssel erstellen.",
                      kKeyAdmin);
        return;
    }
    // The export is tried here first because ShowKeySendNotice ends silently when its own export
    // fails. The notice then writes the file once more, under the same name, since datum and
    // uhrzeit come from the stored row.
    if (!ExportPublicKey(app))
        app.ui.inform(QStringLiteral("Öffentlicher Schlüssel nicht erfolgreich exportiert!"), kKeyAdmin);
    else
        ShowKeySendNotice(app, 1);
}

void backupPair(core::App& app)
{
    if (!hasBothKeys(app)) {
        app.ui.inform(u"Schlüssel für die Schulnummer " + app.school.CurrentSchoolNumber
                          + u" ist nicht vorhanden! Bitte neue Schlüssel erstellen.",
                      kKeyAdmin);
        return;
    }
    if (!askNoPreselected(app, QStringLiteral("Schlüsselpaar als Sicherung in Dateiform speichern ? "), kKeyAdmin))
        return;
    // There are three outcomes: success, a failure with a folder already set, and a cancelled
    // folder dialog. The last leaves KeyBackupFolder empty and gets no message, as the user ended
    // it.
    if (BackupKeyPair(app, 1))
        app.ui.inform(QStringLiteral("Schlüssel erfolgreich gespeichert!"), kKeyAdmin);
    else if (!app.keys.KeyBackupFolder.isEmpty())
        app.ui.inform(QStringLiteral("Schlüssel nicht erfolgreich gespeichert!"), kKeyAdmin);
}

void restorePair(core::App& app)
{
    if (!askNoPreselected(app,
                          QStringLiteral("Sicherung eines Schlüsselpaares aus einer Datei in die Datenbank einlesen? "),
                          kKeyAdmin))
        return;
    // Only NotRead needs a message here: for Read and Declined, RestoreKeyPair has already told
    // the user what happened.
    if (RestoreKeyPair(app) == KeyPairReading::NotRead)
        app.ui.inform(QStringLiteral("Schlüssel nicht erfolgreich eingelesen!"), kKeyAdmin);
}

// The delivery file for the office; the plain file stays for the school's
// records.
void encryptDelivery(core::App& app)
{
    // Not const, because EncryptFileForOffice replaces it with the user's choice when the delivery
    // file is missing. The target is derived beforehand, so it keeps the name of the expected
    // delivery file even then.
    QString source = DeliveryFilePath(app);
    const QString target = EncryptedDeliveryFile(app, source);
    const int result = EncryptFileForOffice(app, 0, source, target);
    // Both tests are needed: a failed run leaves an older target in place, so the file's existence
    // alone does not prove success.
    if (result <= 0 || !isFile(target)) {
        app.ui.inform(QStringLiteral("Keine erfolgreiche Verschlüsselung!"), QStringLiteral("Verschlüsseln"));
        return;
    }
    // The message names source as it is after the call, which is the file that was really
    // encrypted.
    app.ui.inform(lines({QStringLiteral("Die Statistikdaten wurden verschlüsselt und gespeichert."), QString(),
                         u"Die verschlüsselte Datei " + QFileInfo(target).fileName() + u" finden Sie unter",
                         app.paths.OutboxDir, QString(),
                         u"Fügen Sie bitte diese Datei an eine EMail an und senden Sie diese an:  "
                             + app.settings.OfficeDeliveryMailbox,
                         QString(),
                         u"Zu Dokumentationszwecken finden Sie die unverschlüsselte Lieferdatei unter " + source
                             + u" . Diese Datei ist unverschlüsselt und darf nicht an Orvando versendet werden."}));
}

// "Keine erfolgreiche Entschlüsselung!", and on a second line why, when the
// file was refused.
void showNotDecrypted(core::App& app)
{
    QStringList text{QStringLiteral("Keine erfolgreiche Entschlüsselung!")};
    if (!app.keys.DecryptionRefusal.isEmpty())
        text.append(app.keys.DecryptionRefusal);
    app.ui.inform(lines(text), kDecrypt);
}

void decryptDefaultData(core::App& app, defaults::DefaultDataCommand* reading)
{
    // The steps depend on their order: build the target name, note the plain copy, arm the guard
    // that ends the note, decrypt, then read. PresetFileSetting must already be set, as
    // KeyManagement does before it calls a handler.
    const QString snr = app.school.CurrentSchoolNumber;
    // Only an encrypted file needs the school's key: a file that is plain
    // already (the demo inbox's) is read as it is, key pair or not.
    bool keyMissing = false;
    // Handed to DecryptOfficeFile as a callback, so the key is looked for only when that function
    // asks. keyMissing records that this was the reason for stopping.
    const auto keyReady = [&] {
        if (keyExists(app, QStringLiteral("schule_sec")))
            return true;
        keyMissing = true;
        app.ui.inform(u"Schlüssel für die Schulnummer " + snr
                          + u" ist nicht vorhanden! Bitte einen neuen Schlüssel erstellen, oder ein gesichertes "
                            u"Schlüsselpaar einlesen.",
                      kDecrypt);
        return false;
    };
    QString source;
    // The name must match the one the reading of the default data looks for; both use the same
    // year part.
    QString target = platform::files::joinPath(app.paths.DefaultDataDir,
                                               defaults::DefaultDataFileName(snr, app.startup.PresetFileSetting));
    // The plain file holds the school's data: noted before it is made, so
    // that the next start removes what a killed run left of it.
    if (const platform::Status noted = core::NotePlainCopy(app, target); !noted.ok()) {
        // Without the note nothing is decrypted, since a plain file left by a killed run could
        // then not be found at the next start.
        core::ShowFailure(app, QStringLiteral("Fehler beim Entschlüsseln"), noted.error());
        return;
    }
    // The note goes with the plain file; one kept to be read again stays
    // noted for the next start.
    const auto forget = qScopeGuard([&] { core::ForgetPlainCopy(app, target); });
    // source starts empty and holds the user's chosen file afterwards; the reading below relies on
    // that.
    const int result = DecryptOfficeFile(app, 1, source, target, keyReady);
    // keyReady has already explained the missing key, so the general failure message would only
    // repeat it. The guard still ends the note on this return.
    if (keyMissing)
        return;
    if (result <= 0 || !isFile(target)) {
        showNotDecrypted(app);
        return;
    }
    // Other positive results also count as success and go on to the reading, only without this
    // message.
    if (result == 1)
        app.ui.inform(QStringLiteral("Erfolgreich entschlüsselt!"), kDecrypt);
    // reading may be null, in which case the command ends after decrypting. Otherwise the reading
    // runs to its end before the guard above fires, so the note stands while the plain file is in
    // use.
    if (reading) {
        // The reading names the file the user chose, not its working copy.
        reading->chosenFile = source;
        defaults::FindAndReadDefaultData(*reading);
    }
}

void decryptDocument(core::App& app)
{
    // Unlike the default data, a document is refused at once without the school's private key,
    // before the explanation and the file dialog appear.
    if (!keyExists(app, QStringLiteral("schule_sec"))) {
        app.ui.inform(u"Schlüssel für die Schulnummer " + app.school.CurrentSchoolNumber
                          + u" ist nicht vorhanden! Bitte einen neuen Schlüssel erstellen.",
                      kDecrypt);
        return;
    }
    app.ui.inform(
        lines({QStringLiteral("Dieser Menüpunkt erlaubt es Ihnen, speziell für Ihre Schule verschlüsselte Dateien zu "
                              "entschlüsseln, d.h. für Sie lesbar zu machen. In der Regel werden verschlüsselte .pdfx "
                              "Dateien in .pdf Dokumente umgewandelt, die Sie sich dann im Acrobat Reader anschauen "
                              "können."),
               QString(),
               QStringLiteral("WICHTIG: Vorgabedaten können an dieser Stelle nicht entschlüsselt und eingelesen "
                              "werden. Dies ist nur über die Menüpunkte \"Erhebung - Haupterhebung - Datei - Import - "
                              "Vorgabedaten\" möglich.")}),
        kDecrypt);
    QString source;
    // Only a folder is passed, with its trailing slash; the full path of the result comes back in
    // app.keys.DecryptedFilePath.
    QString target = platform::files::withTrailingSlash(app.paths.DocumentsDir);
    const int result = DecryptOfficeFile(app, 4, source, target);
    // Copied so that the message and the opening use one fixed path, independent of the shared
    // field that is cleared at the end.
    const QString decrypted = app.keys.DecryptedFilePath;
    if (result > 0 && isFile(decrypted)) {
        // The path stands near the top and the hints follow, so the shortening below takes the
        // closing hints first. A text of 1,100 characters is cut to 1,023; one of exactly 1,023
        // passes the test but stays whole.
        QString text = lines(
            {QStringLiteral("Die entschlüsselte Datei befindet sich in folgendem Verzeichnis:"), QString(), decrypted,
             QString(),
             QStringLiteral(
                 "WICHTIG: Können Sie die Datei nicht öffnen, so prüfen Sie zuerst den Stand des Schlüssels auf Ihrem "
                 "Rechner über die Menüpunkte „Extras – Schlüsselverwaltung – Informationen“. Das Erzeugungsdatum "
                 "sowie die Uhrzeitangabe, die Sie hier finden, vergleichen Sie bitte mit den Angaben im Dateinamen "
                 "der zu entschlüsselnden Datei. So wird z.B. aus dem Datum 10.02.2009 des Schlüssels im Dateinamen "
                 "die Zeichenfolge 20090210 und aus der Uhrzeit 10:30:45 die Folge 103045. Die Angaben des "
                 "Schlüssels und im Dateinamen müssen übereinstimmen."),
             QString(),
             QStringLiteral("Sollte dies nicht der Fall sein, so schicken Sie bitte Ihren aktuellen öffentlichen "
                            "Schlüssel an Orvando und laden die neu verschlüsselte Datei einen Werktag später erneut "
                            "aus dem Internet herunter. Weitere Hinweise stehen unter „Extras - Schlüsselverwaltung - "
                            "Schlüssel zum Orvando exportieren“.")});
        // The message box takes at most 1,023 characters.
        if (text.size() > 1022)
            text = text.left(1023);
        app.ui.inform(text, kDecrypt);
        // openDocument may be unset, so it is tested before the call. Its result is dropped
        // because the message has already said where the file lies.
        if (app.desktop.openDocument)
            (void)app.desktop.openDocument(decrypted);
    } else {
        showNotDecrypted(app);
    }
    // Cleared after success and failure alike, so a later command does not take this document for
    // its own.
    app.keys.DecryptedFilePath.clear();
}

}  // namespace

// Mode picks the handler; reading is used by "entschlüsseln" alone and may be null for a plain
// decryption. The preparation runs for every mode, also for one that matches no handler.
void KeyManagement(core::App& app, const QString& mode, defaults::DefaultDataCommand* reading)
{
    (void)EnsureKeyFolders(app);
    (void)EnsureEncryptionTool(app);
    // The same year part as the reading of the default data, so that the
    // decrypted file lands where the reading looks for it.
    app.startup.PresetFileSetting = defaults::DefaultDataYearPart(
        core::ReadCheckIni(app, QStringLiteral("Vorgabe"), QStringLiteral("Vorgabedatei")), app.SchoolYearText);
    // Removes a path left by an earlier command before any handler can read it.
    app.keys.DecryptedFilePath.clear();
    // The ready flag is tested, not the result of EnsureEncryptionTool. Without the tool no
    // command runs, not even the plain key information.
    if (!app.keys.EncryptionToolReady) {
        app.ui.inform(lines({QStringLiteral("Aktion konnte nicht ausgeführt werden."),
                             QStringLiteral("Grund: Verschlüsselungstool konnte nicht registriert werden.")}));
        return;
    }
    // The mode is compared exactly, including case and umlauts; an unknown text falls through all
    // branches and does nothing.
    if (mode == u"info")
        showInfo(app);
    else if (mode == u"keygen")
        generate(app);
    else if (mode == u"export")
        exportPublicKey(app);
    else if (mode == u"exportpaar")
        backupPair(app);
    else if (mode == u"importpaar")
        restorePair(app);
    else if (mode == u"verschlüsseln")
        encryptDelivery(app);
    else if (mode == u"entschlüsseln")
        decryptDefaultData(app, reading);
    else if (mode == u"entschlüsseln_pdf")
        decryptDocument(app);
}

bool ConfirmAndCreateKeyPair(core::App& app)
{
    // One half is enough for the warning, because generating overwrites the school's row and would
    // replace that half too.
    const bool anyKey = keyExists(app, QStringLiteral("schule_pub")) || keyExists(app, QStringLiteral("schule_sec"));
    // The last number chooses the preselected button: 1 is No when keys would be replaced, 0 is
    // Yes when there is nothing to lose.
    const Message question =
        anyKey ? Message{QStringLiteral("Es existieren schon Schlüssel. Möchten Sie trotzdem neue Schlüssel erzeugen?"),
                         kKeyCreation, Icon::Question, Buttons::YesNo, 1}
               : Message{lines({QStringLiteral("Es existieren noch keine Schlüssel zur Datenverschlüsselung."), QString(),
                                QStringLiteral("Diese Schlüssel werden benötigt,"),
                                QStringLiteral(" - Ihre Vorgabedaten und weitere dienstliche Dateien bzw. Dokumente "
                                               "beim Orvando verschlüsselt bereitzustellen"),
                                QStringLiteral(" - Ihre verschlüsselten Vorgabedaten und dienstliche Dateien bzw. "
                                               "Dokumente wieder zu entschlüsseln, um diese weiter verarbeiten zu "
                                               "können"),
                                QString(), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?")}),
                         kKeyCreation, Icon::Information, Buttons::YesNo, 0};
    // Declining gives false without a message, so generate makes no backup either.
    if (app.ui.show(question) != Answer::Yes)
        return false;
    const bool generated = GenerateKeyPair(app);
    // A reported success is checked against the table: both halves must be found there before the
    // user is told to send the public key.
    if (!generated || !hasBothKeys(app)) {
        app.ui.inform(QStringLiteral("Schlüsselgenerierung nicht erfolgreich!"), QStringLiteral("Schlüsselgenerierung"));
        return false;
    }
    ShowKeySendNotice(app, 0);
    return true;
}

void ShowKeySendNotice(core::App& app, int afterExport)
{
    // The export must come first because it sets LastPublicKeyFile, from which the texts below
    // take folder and name.
    if (!ExportPublicKey(app))
        return;
    const QString file = platform::files::toNativeSeparators(app.keys.LastPublicKeyFile);
    // Splits at the last slash: /data/SCHLUESSEL/S123456_20090210_103045.pub gives the folder
    // "/data/SCHLUESSEL/" and the name "S123456_20090210_103045.pub".
    const qsizetype slash = file.lastIndexOf(u'/');
    // The folder keeps its case: on this system another case names another
    // folder, and the user is to find the file there.
    const QString folder = file.left(slash + 1);
    const QString name = file.mid(slash + 1);
    QStringList text;
    // Only 1 selects the export wording; any other value reports newly created keys. The sending
    // instructions after it are the same for both.
    if (afterExport == 1)
        text = {QStringLiteral("Ihr öffentlicher Schlüssel"), name, QStringLiteral("wurde im Verzeichnis"), QString(),
                u" - " + folder, QStringLiteral("gespeichert."), QString()};
    else
        text = {QStringLiteral("Die Schlüssel wurden erfolgreich erstellt. Ihr öffentlicher Schlüssel "), name,
                QStringLiteral("wurde im Verzeichnis"), QString(), u" - " + folder, QString(),
                QStringLiteral("gespeichert."), QString()};
    text << QStringLiteral("Diese Datei senden Sie bitte per E-Mail an das Orvando an das")
         << u"Postfach " + app.settings.OfficeKeyMailbox
         << QStringLiteral("Erst nachdem Sie dem Orvando Ihren öffentlichen Schlüssel zugesendet haben, können Ihre "
                           "Vorgabedaten und dienstlichen Dateien bzw. Dokumente für Sie verschlüsselt werden.");
    app.ui.inform(lines(text), kKeyCreation, Icon::Information);
}

void ShowKeyInfo(core::App& app)
{
    const auto row = ReadKeyRow(app, app.school.CurrentSchoolNumber);
    // A failed read and a missing row both end silently; showInfo covers the missing keys before
    // it calls this.
    if (!row.ok() || !row.value())
        return;
    // Refers into row, which therefore has to stay alive until the message is built.
    const KeyRow& keys = *row.value();
    // All four parts are required, so a half-filled row is reported as no keys instead of giving a
    // message with gaps.
    if (keys.uhrzeit.isEmpty() || keys.datum.isEmpty() || keys.privateKey.isEmpty() || keys.publicKey.isEmpty()) {
        app.ui.inform(QStringLiteral("Es wurden noch keine Schlüssel erstellt."), kKeyAdmin, Icon::Critical);
        return;
    }
    app.ui.inform(u"Die Schlüssel für die Schulnummer " + keys.schulnummer + u" wurden am " + FormatKeyDate(keys.datum)
                      + u" um " + FormatKeyTime(keys.uhrzeit) + u" erstellt.",
                  kKeyAdmin, Icon::Information);
}

}  // namespace transfer
