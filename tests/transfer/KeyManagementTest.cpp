/*
 * Runs transfer::KeyManagement for a test school, one call per mode string, and checks what the
 * user is shown and what is left on disk and in the key table. Answers, files and folders are
 * queued beforehand, and the messages and dialogs are read back afterwards. A step therefore has a
 * fixed order: store keys if needed, clear old messages, queue the input in the order the dialogs
 * consume it, run, compare. Within a test, messages, opened documents and files stay from step to
 * step unless the test removes them.
 */
#include "CryptoFixture.h"

#include "platform/ini/IniFile.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/crypto/KeyTable.h"
#include "transfer/defaults/DefaultDataReading.h"
#include "support/NoFormWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

const QString kNoKeys = u"Schlüssel für die Schulnummer 100001 ist nicht vorhanden! Bitte einen neuen Schlüssel erstellen."_s;

class KeyManagementTest : public ::testing::Test {
protected:
    // The preset 23 is the year part of the file names used below: with school 100001 the plain
    // delivery file is V4100001.230 and the encrypted one V4100001.23X. The mailboxes are set
    // because the messages about sending files quote them word for word.
    KeyManagementTest()
    {
        EXPECT_TRUE(platform::ini::writePrivateProfile(s.app.paths.ProgramDir + u"PRQPL32.INI"_s, u"Vorgabe"_s,
                                                       u"Vorgabedatei"_s, u"23"_s)
                        .ok());
        s.app.settings.OfficeDeliveryMailbox = u"lieferung@orvando.example"_s;
        s.app.settings.OfficeKeyMailbox = u"schluessel@orvando.example"_s;
    }

    void run(const QString& mode, transfer::defaults::DefaultDataCommand* reading = nullptr)
    {
        transfer::KeyManagement(s.app, mode, reading);
    }
    // Joins title and text, so one comparison covers both. A message without a title starts with a
    // bare colon, as in ": Aktion konnte ...". The list is rebuilt from the recorded messages at
    // each call.
    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : s.ui.messages)
            out << m.title + u": " + m.text;
        return out;
    }
    QString keyFolder() const { return s.app.paths.DefaultDataDir + u"SCHLUESSEL/"_s; }
    // Sorted by name, so a test can compare the whole list in a fixed order. A folder that does
    // not exist gives an empty list, just as an empty folder does.
    QStringList automaticBackup() const
    {
        return QDir(keyFolder() + u"AUTOM_SICHERUNG"_s).entryList(QDir::Files, QDir::Name);
    }
    // A failed read and a missing row both come back as nullopt, so dereference the result only
    // where a row is known to be stored.
    std::optional<transfer::KeyRow> storedRow()
    {
        auto row = transfer::ReadKeyRow(s.app, u"100001"_s);
        return row.ok() ? row.value() : std::nullopt;
    }
    // A file in the inbox, encrypted by the office for the school's key.
    QString officeFile(const QString& name, const QByteArray& plain)
    {
        // The public half of the fixed pair is used whatever the key table holds, so a test can
        // make a valid encrypted file before the school has stored keys.
        const QString path = s.app.paths.InboxDir + u'/' + name;
        EXPECT_TRUE(EncryptForSchool(plain, path, FixedSchoolKeyPair().publicKey).ok());
        return path;
    }

    CryptoSchool s;
};

// An unknown mode does no work of its own and shows nothing, which leaves just the preparation
// common to the calls to be seen: the backup folder, the self-test and the preset year.
TEST_F(KeyManagementTest, EveryCallPreparesFoldersToolAndPresetYear)
{
    s.app.startup.PresetFileSetting.clear();
    run(u"unbekannt"_s);
    EXPECT_TRUE(s.ui.messages.isEmpty());
    EXPECT_TRUE(QFileInfo(keyFolder() + u"AUTOM_SICHERUNG"_s).isDir());
    EXPECT_EQ(s.provider->selfTests, 1);
    EXPECT_EQ(s.app.startup.PresetFileSetting, u"23"_s);
    // The self-test that passed is not run again.
    run(u"unbekannt"_s);
    EXPECT_EQ(s.provider->selfTests, 1);

    // Without the setting the year part comes from the school year, as the
    // reading of the default data takes it.
    EXPECT_TRUE(platform::ini::writePrivateProfile(s.app.paths.ProgramDir + u"PRQPL32.INI"_s, u"Vorgabe"_s,
                                                   u"Vorgabedatei"_s, QString())
                    .ok());
    run(u"unbekannt"_s);
    EXPECT_EQ(s.app.startup.PresetFileSetting, u"23"_s);
}

TEST_F(KeyManagementTest, WithoutAWorkingEncryptionEveryModeIsRefusedAlike)
{
    s.provider->failSelfTest = true;
    // With keys stored, a missing key cannot be the reason for the refusal.
    s.storeKeys(FixedSchoolKeyPair());
    // The refusal does not depend on the mode, so eight different modes give one and the same
    // message. The messages are cleared for each mode, while the self-test counter runs on and
    // reaches 8.
    for (const char* mode : {"info", "keygen", "export", "exportpaar", "importpaar", "verschlüsseln", "entschlüsseln",
                             "entschlüsseln_pdf"}) {
        SCOPED_TRACE(mode);
        s.ui.messages.clear();
        run(QString::fromUtf8(mode));
        EXPECT_EQ(texts(), QStringList{u": Aktion konnte nicht ausgeführt werden.\r\nGrund: Verschlüsselungstool konnte "
                                       u"nicht registriert werden."_s});
    }
    // A failed self-test is tried again on the next call.
    EXPECT_EQ(s.provider->selfTests, 8);
    EXPECT_TRUE(s.ui.fileDialogs.isEmpty());
}

TEST_F(KeyManagementTest, InformationAboutTheStoredPair)
{
    run(u"info"_s);
    EXPECT_EQ(texts(), QStringList{u"Schlüsselerstellung: "_s + kNoKeys});

    s.ui.messages.clear();
    s.storeKeys(FixedSchoolKeyPair());
    run(u"info"_s);
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(texts(), QStringList{u"Schlüsselverwaltung: Die Schlüssel für die Schulnummer 100001 wurden am 10.02.2009 "
                                   u"um 10:30:45 erstellt."_s});
    EXPECT_EQ(s.ui.messages.at(0).icon, Icon::Information);

    // A row without its time stamp counts as no keys.
    s.ui.messages.clear();
    s.storeKeys(FixedSchoolKeyPair(), u"20090210"_s, QString());
    run(u"info"_s);
    EXPECT_EQ(texts(), QStringList{u"Schlüsselverwaltung: Es wurden noch keine Schlüssel erstellt."_s});
    EXPECT_EQ(s.ui.messages.at(0).icon, Icon::Critical);
}

TEST_F(KeyManagementTest, FirstKeysAreCreatedAnnouncedAndBackedUp)
{
    s.provider->pairs = {FixedSchoolKeyPair()};
    s.ui.queueAnswer(Answer::Yes);
    run(u"keygen"_s);
    ASSERT_EQ(s.ui.messages.size(), 2);
    const auto& question = s.ui.messages.at(0);
    EXPECT_EQ(question.title, u"Schlüsselerstellung"_s);
    EXPECT_EQ(question.icon, Icon::Information);
    EXPECT_EQ(question.buttons, Buttons::YesNo);
    // Button 0 is Yes: with no keys to lose, creating them is the preselected choice. Before
    // existing keys are replaced the default is 1, No.
    EXPECT_EQ(question.defaultButton, 0);
    EXPECT_TRUE(question.text.startsWith(u"Es existieren noch keine Schlüssel zur Datenverschlüsselung.\r\n\r\nDiese "
                                         u"Schlüssel werden benötigt,\r\n - Ihre Vorgabedaten"_s));
    EXPECT_TRUE(question.text.endsWith(u"\r\n\r\nMöchten Sie die Schlüssel jetzt erstellen?"_s));

    const auto row = storedRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->publicKey, FixedSchoolKeyPair().publicKey);
    // Date and time are kept in two columns and joined with an underscore for file names: 20230502
    // and 103000 give S100001_20230502_103000.pub.
    EXPECT_EQ(row->datum + u'_' + row->uhrzeit, u"20230502_103000"_s);
    const QString pub = u"S100001_20230502_103000.pub"_s;
    EXPECT_TRUE(QFileInfo::exists(keyFolder() + pub));
    EXPECT_EQ(s.ui.messages.at(1).text,
              u"Die Schlüssel wurden erfolgreich erstellt. Ihr öffentlicher Schlüssel \r\n"_s + pub
                  + u"\r\nwurde im Verzeichnis\r\n\r\n - "_s + keyFolder()
                  + u"\r\n\r\ngespeichert.\r\n\r\nDiese Datei senden Sie bitte per E-Mail an das Orvando an das\r\n"
                    u"Postfach schluessel@orvando.example\r\nErst nachdem Sie dem Orvando Ihren öffentlichen Schlüssel "
                    u"zugesendet haben, können Ihre Vorgabedaten und dienstlichen Dateien bzw. Dokumente für Sie "
                    u"verschlüsselt werden."_s);
    EXPECT_EQ(s.ui.messages.at(1).icon, Icon::Information);
    // The secret never appears in a message.
    for (const auto& m : s.ui.messages)
        EXPECT_FALSE(m.text.contains(u"PRIVATE KEY"_s));
    // A first generation writes a backup without asking: the public and the secret key as separate
    // files, plus a text file. The inner parentheses keep the commas of the list from being taken
    // as macro arguments. In the sort order u comes before ü, so the information file is last.
    EXPECT_EQ(automaticBackup(), (QStringList{u"Schluessel_100001_20230502_103000.pub"_s,
                                              u"Schluessel_100001_20230502_103000.sec"_s,
                                              u"Schlüsselpaar Informationen.txt"_s}));
}

TEST_F(KeyManagementTest, NewKeysOverExistingOnesOnlyOnYes)
{
    s.storeKeys(FixedSchoolKeyPair());
    run(u"keygen"_s);  // unanswered: No is preselected
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.messages.at(0).text,
              u"Es existieren schon Schlüssel. Möchten Sie trotzdem neue Schlüssel erzeugen?"_s);
    EXPECT_EQ(s.ui.messages.at(0).icon, Icon::Question);
    EXPECT_EQ(s.ui.messages.at(0).defaultButton, 1);
    // No key size was requested, so the provider was not asked to generate. The unchanged time
    // 103045 and the empty backup folder show that the No stopped everything else too.
    EXPECT_TRUE(s.provider->requestedBits.isEmpty());
    EXPECT_EQ(storedRow()->uhrzeit, u"103045"_s);
    EXPECT_TRUE(automaticBackup().isEmpty());

    // A generation that gives no keys keeps the old ones and says so.
    s.ui.messages.clear();
    // The user agrees, but the provider returns empty keys. They must not overwrite the stored
    // row, or files encrypted for the old key could no longer be opened.
    s.provider->emptyKeys = true;
    s.ui.queueAnswer(Answer::Yes);
    run(u"keygen"_s);
    EXPECT_EQ(texts().last(), u"Schlüsselgenerierung: Schlüsselgenerierung nicht erfolgreich!"_s);
    EXPECT_EQ(storedRow()->privateKey, FixedSchoolKeyPair().privateKey);
    EXPECT_TRUE(automaticBackup().isEmpty());
}

TEST_F(KeyManagementTest, ExportingThePublicKey)
{
    run(u"export"_s);
    EXPECT_EQ(texts(), QStringList{u"Schlüsselverwaltung: Öffentlicher Schlüssel für die Schulnummer 100001 ist nicht "
                                   u"vorhanden! Bitte einen neuen Schlüssel erstellen."_s});
    s.ui.messages.clear();
    s.storeKeys(FixedSchoolKeyPair());
    run(u"export"_s);
    ASSERT_EQ(s.ui.messages.size(), 1);
    // The file is named after the stamp stored with the key, not after the time of the export, so
    // exporting again gives the same name.
    EXPECT_TRUE(s.ui.messages.at(0).text.startsWith(u"Ihr öffentlicher Schlüssel\r\nS100001_20090210_103045.pub\r\n"
                                                    u"wurde im Verzeichnis\r\n\r\n - "_s
                                                    + keyFolder() + u"\r\ngespeichert.\r\n\r\nDiese Datei"_s));
    EXPECT_TRUE(QFileInfo::exists(keyFolder() + u"S100001_20090210_103045.pub"_s));
}

TEST_F(KeyManagementTest, SavingAndReadingTheKeyPair)
{
    // Only the public key: no question.
    s.storeKeys({FixedSchoolKeyPair().publicKey, QString()});
    // A row exists, but its secret half is empty. Without that half there is no pair to back up,
    // so the missing-key message comes in place of the question.
    run(u"exportpaar"_s);
    EXPECT_EQ(texts(), QStringList{u"Schlüsselverwaltung: Schlüssel für die Schulnummer 100001 ist nicht vorhanden! "
                                   u"Bitte neue Schlüssel erstellen."_s});

    s.storeKeys(FixedSchoolKeyPair());
    const QString folder = s.path(u"sicherung"_s);
    QDir().mkpath(folder);
    // script queues the answers that one run consumes. after lists what may follow the question,
    // so an empty list means that the run must stay silent.
    struct Case {
        const char* name;
        std::function<void()> script;
        QStringList after;  // messages after the question
    };
    const Case cases[] = {
        {"No", [] {}, {}},
        {"folder choice cancelled",
         [&] {
             s.ui.queueAnswer(Answer::Yes);
             s.ui.queueFolderCancel();
         },
         {}},
        {"saved",
         [&] {
             s.ui.queueAnswer(Answer::Yes);
             s.ui.queueFolder(folder);
         },
         {u"Schlüsselverwaltung: Schlüssel erfolgreich gespeichert!"_s}},  // after the backup's own notice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.ui.messages.clear();
        c.script();
        run(u"exportpaar"_s);
        QStringList all = texts();
        ASSERT_FALSE(all.isEmpty());
        EXPECT_EQ(all.takeFirst(), u"Schlüsselverwaltung: Schlüsselpaar als Sicherung in Dateiform speichern ? "_s);
        EXPECT_EQ(s.ui.messages.at(0).defaultButton, 1);
        // Saving shows the backup's notice before the closing message, so just the last message is
        // kept for that case. For the cases that expect silence the list stays whole, and a stray
        // message fails the comparison.
        if (!c.after.isEmpty() && !all.isEmpty())
            all = all.mid(all.size() - 1);
        EXPECT_EQ(all, c.after);
    }
    // Two of the three cases reach the folder dialog, the cancelled and the saved one, hence the
    // two start folders expected below.
    EXPECT_TRUE(QFileInfo::exists(folder + u"/Schluessel_100001_20090210_103045.sec"_s));
    // The folder dialog opens where the school's keys lie.
    EXPECT_EQ(s.ui.folderDialogStarts, QStringList(2, keyFolder()));

    // Reading a pair: No does nothing, a cancelled file choice fails.
    s.ui.messages.clear();
    run(u"importpaar"_s);
    EXPECT_EQ(texts(), QStringList{u"Schlüsselverwaltung: Sicherung eines Schlüsselpaares aus einer Datei in die "
                                   u"Datenbank einlesen? "_s});
    s.ui.messages.clear();
    s.ui.queueAnswer(Answer::Yes);
    s.ui.queueCancel();
    run(u"importpaar"_s);
    EXPECT_EQ(texts().last(), u"Schlüsselverwaltung: Schlüssel nicht erfolgreich eingelesen!"_s);

    // Another school's pair refused by No: nothing failed, and the user is
    // told what came of the choice.
    for (const char* ext : {".pub", ".sec"})
        ASSERT_TRUE(QFile::copy(folder + u"/Schluessel_100001_20090210_103045"_s + QLatin1String(ext),
                                folder + u"/Schluessel_654321_20090210_103045"_s + QLatin1String(ext)));
    s.ui.messages.clear();
    // Consumed in this order: the consent to import, the public file, the secret file, and the No
    // to the question about the other school's number.
    s.ui.queueAnswer(Answer::Yes);
    s.ui.queueFile(folder + u"/Schluessel_654321_20090210_103045.pub"_s);
    s.ui.queueFile(folder + u"/Schluessel_654321_20090210_103045.sec"_s);
    s.ui.queueAnswer(Answer::No);
    run(u"importpaar"_s);
    ASSERT_EQ(texts().size(), 3);
    // The copies hold the same keys as the files of school 100001 and differ in name alone, so
    // 654321 can come only from the file name.
    EXPECT_TRUE(texts().at(1).contains(u"(654321) importieren?"_s)) << texts().at(1).toStdString();
    EXPECT_EQ(texts().at(2),
              u"Schlüsselverwaltung: Die Schlüssel für die Schule mit der Schulnummer 654321 wurden nicht eingelesen."_s);
    EXPECT_EQ(s.surveyValue(u"SELECT COUNT(*) FROM SCHLUESSEL WHERE schulnummer = '654321'"_s).toInt(), 0);
}

TEST_F(KeyManagementTest, TheDeliveryFileIsEncryptedForTheOffice)
{
    const QByteArray delivery = "00100001Lieferung\r\n01100001Schule\r\n";
    // The mode asks the user for no file: it finds the delivery file in this folder by school
    // number and year part. V4100001.230 here becomes V4100001.23X in the outbox.
    const QString plain = s.writeFile(u"prog/KVQPC32/KVQ/V4100001.230"_s, delivery);
    run(u"verschlüsseln"_s);
    const QString target = s.app.paths.OutboxDir + u"/V4100001.23X"_s;
    // Opening the result with the office's key proves that it was encrypted for the office. The
    // school needs no key pair of its own for this; none has been stored here.
    const auto decrypted = DecryptAsOffice(target);
    ASSERT_TRUE(decrypted.ok());
    EXPECT_EQ(decrypted.value(), delivery);
    EXPECT_TRUE(QFileInfo::exists(plain));
    EXPECT_EQ(texts(), QStringList{u": Die Statistikdaten wurden verschlüsselt und gespeichert.\r\n\r\nDie verschlüsselte "
                                   u"Datei V4100001.23X finden Sie unter\r\n"_s
                                   + s.app.paths.OutboxDir
                                   + u"\r\n\r\nFügen Sie bitte diese Datei an eine EMail an und senden Sie diese an:  "
                                     u"lieferung@orvando.example\r\n\r\nZu Dokumentationszwecken finden Sie die "
                                     u"unverschlüsselte Lieferdatei unter "_s
                                   + plain
                                   + u" . Diese Datei ist unverschlüsselt und darf nicht an Orvando versendet werden."_s});

    // A failing encryption leaves no encrypted file behind and says so.
    QFile::remove(target);
    s.ui.messages.clear();
    // The error is planted in the provider. The target of the successful run was removed first,
    // otherwise that leftover would look like a file written by the failed one.
    s.provider->encryptionFailure = platform::Error{platform::crypto::kCipherFailure, u"Test"_s};
    run(u"verschlüsseln"_s);
    EXPECT_EQ(texts(), QStringList{u"Verschlüsseln: Keine erfolgreiche Verschlüsselung!"_s});
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(KeyManagementTest, DefaultDataAreDecryptedAndHandedToTheReading)
{
    testing_support::NoFormWindows windows;
    transfer::defaults::DefaultDataCommand reading{s.app, windows, nullptr, {true, true, true}, false};
    const QString target = s.app.paths.DefaultDataDir + u"LV100001.230"_s;
    // The question names the file the user chose; No is said.
    const auto declined = [](const QString& chosen) {
        return QStringList{u"Hinweis: Entschlüsselte Vorgabedaten '"_s + chosen
                               + u"' gefunden. Möchten Sie diese Datei einlesen?"_s,
                           u"Vorgabedaten: Der Import wurde abgebrochen. Es wurden keine Daten geändert."_s};
    };

    // Without a key pair an encrypted file is refused for the missing key
    // alone, and nothing is written; a plain file is read as it is.
    s.ui.queueFile(officeFile(u"LV100001_20090210_103045.23X"_s, kDefaultData));
    run(u"entschlüsseln"_s, &reading);
    EXPECT_EQ(texts(), QStringList{u"Entschlüsseln: Schlüssel für die Schulnummer 100001 ist nicht vorhanden! Bitte "
                                   u"einen neuen Schlüssel erstellen, oder ein gesichertes Schlüsselpaar einlesen."_s});
    EXPECT_FALSE(QFileInfo::exists(target));
    s.ui.messages.clear();
    // A plain file goes through the same mode and reaches the target unchanged, so keys play no
    // part. The question names the chosen path, not the copy.
    const QString plain = s.writeFile(u"prog/KVQPC32/EINGANG/LV100001.230"_s, kDefaultData);
    s.ui.queueFile(plain);
    s.ui.queueAnswer(platform::ui::Answer::No);
    run(u"entschlüsseln"_s, &reading);
    EXPECT_EQ(texts(), declined(plain));
    EXPECT_EQ(CryptoSchool::bytesOf(target), kDefaultData);
    // Removed so that the next step has to write the file itself; a leftover would satisfy its
    // check.
    QFile::remove(target);

    s.storeKeys(FixedSchoolKeyPair());

    // Decrypted now: the success, then the reading's question (No).
    s.ui.messages.clear();
    const QString encrypted = officeFile(u"LV100001_20090210_103045.23X"_s, kDefaultData);
    s.ui.queueFile(encrypted);
    // Ok closes the success message and No answers the question after it. In the other order the
    // No would be spent on the wrong message.
    s.ui.queueAnswer(platform::ui::Answer::Ok);
    s.ui.queueAnswer(platform::ui::Answer::No);
    run(u"entschlüsseln"_s, &reading);
    EXPECT_EQ(texts(), QStringList{u"Entschlüsseln: Erfolgreich entschlüsselt!"_s} + declined(encrypted));
    EXPECT_EQ(CryptoSchool::bytesOf(target), kDefaultData);

    // The already decrypted file chosen: no success message, but offered
    // for reading (No).
    const QString copy = s.writeFile(u"prog/KVQPC32/EINGANG/LV100001.230"_s, kDefaultData);
    QFile::remove(target);
    s.ui.messages.clear();
    s.ui.queueFile(copy);
    s.ui.queueAnswer(platform::ui::Answer::No);
    run(u"entschlüsseln"_s, &reading);
    EXPECT_EQ(texts(), declined(copy));
    EXPECT_TRUE(QFileInfo::exists(target));

    // Another school's default data are not read.
    QFile::remove(target);
    s.ui.messages.clear();
    // The file name still says 100001, while the content carries 100002 after its first two
    // digits. The check thus goes by the decrypted text, and it comes before the question about
    // reading.
    s.ui.queueFile(officeFile(u"LV100001_20090210_103045.23X"_s, "02100002Vorgabedaten 2023\r\n"));
    run(u"entschlüsseln"_s, &reading);
    EXPECT_EQ(texts().last(), u"Entschlüsseln: Keine erfolgreiche Entschlüsselung!\r\n"
                              u"Die entschlüsselte Datei enthält keine Vorgabedaten der Schule 100001."_s);
    // The refused file was written under the same inbox name as encrypted, so this is the exact
    // question that would have appeared.
    EXPECT_FALSE(texts().contains(declined(encrypted).first()));

    // A cancelled file choice.
    s.ui.messages.clear();
    s.ui.queueCancel();
    run(u"entschlüsseln"_s, &reading);
    EXPECT_EQ(texts(), QStringList{u"Entschlüsseln: Keine erfolgreiche Entschlüsselung!"_s});
}

// A file that is refused says why on a second line, and nothing is written:
// a flipped byte, a cut file, a file made for another key, and default data
// of another school; the same for an official document.
TEST_F(KeyManagementTest, ARefusedFileSaysWhyAndWritesNothing)
{
    s.storeKeys(FixedSchoolKeyPair());
    testing_support::NoFormWindows windows;
    transfer::defaults::DefaultDataCommand reading{s.app, windows, nullptr, {true, true, true}, false};
    const QString target = s.app.paths.DefaultDataDir + u"LV100001.230"_s;
    // Makes a proper encrypted file first and then lets spoil change its bytes, so the damage is
    // the only difference from a file that decrypts. Truncate is needed because a cut file is
    // shorter than the one it replaces. f closes when the lambda returns, ahead of the run that
    // reads the file.
    const auto spoilt = [&](const QString& name, const std::function<void(QByteArray&)>& spoil) {
        const QString path = officeFile(name, kDefaultData);
        QByteArray bytes = CryptoSchool::bytesOf(path);
        spoil(bytes);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    };
    // A file made for this pair is intact, but the stored secret key cannot open it. That has to
    // give its own reason and not the one for damage.
    const auto pair = platform::crypto::generateKeyPair(2048);
    ASSERT_TRUE(pair.ok());
    struct Case {
        const char* name;
        QString mode;
        // A function and not a path, because four cases share the inbox name in defaults: built up
        // front, each file would replace the one before.
        std::function<QString()> file;
        QString reason;
    };
    const QString defaults = u"LV100001_20090210_103045.23X"_s;
    const QString damaged = u"Die verschlüsselte Datei ist unvollständig oder verändert."_s;
    // The flip changes one bit 40 bytes before the end and keeps the length; the cut leaves the
    // first half. Both must be noticed and get the same reason. The other school's file decrypts
    // well and fails on its content instead.
    const Case cases[] = {
        {"a flipped byte", u"entschlüsseln"_s,
         [&] { return spoilt(defaults, [](QByteArray& b) { b[b.size() - 40] = static_cast<char>(b[b.size() - 40] ^ 0x40); }); },
         damaged},
        {"a cut file", u"entschlüsseln"_s, [&] { return spoilt(defaults, [](QByteArray& b) { b.truncate(b.size() / 2); }); },
         damaged},
        {"another key", u"entschlüsseln"_s,
         [&] {
             const QString path = s.app.paths.InboxDir + u'/' + defaults;
             EXPECT_TRUE(EncryptForSchool(kDefaultData, path, pair.value().publicKey).ok());
             return path;
         },
         u"Die Datei wurde nicht für diesen Schlüssel verschlüsselt."_s},
        {"another school's default data", u"entschlüsseln"_s,
         [&] { return officeFile(defaults, "02100002Vorgabedaten 2023\r\n"); },
         u"Die entschlüsselte Datei enthält keine Vorgabedaten der Schule 100001."_s},
        {"a damaged document", u"entschlüsseln_pdf"_s,
         [&] {
             return spoilt(u"Bericht_20090210_103045.PDFX"_s,
                           [](QByteArray& b) { b[b.size() - 40] = static_cast<char>(b[b.size() - 40] ^ 0x40); });
         },
         damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case with another school's data leaves the target behind. Without this removal the
        // damaged document that follows would seem to have written it.
        QFile::remove(target);
        const QString saveAs = s.app.paths.DocumentsDir + u"/Bericht.pdf"_s;
        QFile::remove(saveAs);
        s.ui.messages.clear();
        s.ui.queueFile(c.file());
        // The document mode asks twice, for the encrypted file and for the name to save under. The
        // default-data mode picks its target itself.
        if (c.mode == u"entschlüsseln_pdf")
            s.ui.queueFile(saveAs);
        run(c.mode, &reading);
        ASSERT_FALSE(s.ui.messages.isEmpty());
        EXPECT_EQ(texts().last(), u"Entschlüsseln: Keine erfolgreiche Entschlüsselung!\r\n"_s + c.reason);
        // Nothing is written, but a default-data file of another school,
        // which stays for a look.
        EXPECT_EQ(QFileInfo::exists(target), c.reason.contains(u"Schule"_s));
        // The word Schule occurs in just one reason, so the check above expects a file in that
        // case alone. A damaged document must leave nothing under the save name, although the user
        // had already chosen it.
        EXPECT_FALSE(QFileInfo::exists(saveAs));
    }
}

TEST_F(KeyManagementTest, OfficialDocumentsAreDecryptedAndOpened)
{
    run(u"entschlüsseln_pdf"_s);
    EXPECT_EQ(texts(), QStringList{u"Entschlüsseln: "_s + kNoKeys});

    s.storeKeys(FixedSchoolKeyPair());
    s.ui.messages.clear();
    const QString saveAs = s.app.paths.DocumentsDir + u"/Bericht.pdf"_s;
    s.ui.queueFile(officeFile(u"Bericht_20090210_103045.PDFX"_s, "%PDF-1.4 Bericht"));
    s.ui.queueFile(saveAs);
    run(u"entschlüsseln_pdf"_s);
    // The first message explains the menu item and points to the menu path for default data; the
    // second tells where the result lies.
    ASSERT_EQ(s.ui.messages.size(), 2);
    EXPECT_TRUE(s.ui.messages.at(0).text.startsWith(u"Dieser Menüpunkt erlaubt es Ihnen"_s));
    EXPECT_TRUE(s.ui.messages.at(0).text.contains(u"\r\n\r\nWICHTIG: Vorgabedaten"_s));
    EXPECT_TRUE(s.ui.messages.at(0).text.contains(u"\"Erhebung - Haupterhebung - Datei - Import - Vorgabedaten\""_s));
    const QString result = s.ui.messages.at(1).text;
    EXPECT_TRUE(result.startsWith(u"Die entschlüsselte Datei befindet sich in folgendem Verzeichnis:\r\n\r\n"_s + saveAs
                                  + u"\r\n\r\nWICHTIG: Können Sie die Datei nicht öffnen"_s));
    // The save path is part of this text, so its length varies with the folder; 1023 characters is
    // the limit it must keep.
    EXPECT_LE(result.size(), 1023);
    EXPECT_EQ(s.ui.messages.at(1).title, u"Entschlüsseln"_s);
    EXPECT_EQ(CryptoSchool::bytesOf(saveAs), QByteArray("%PDF-1.4 Bericht"));
    EXPECT_EQ(s.openedDocuments, QStringList{saveAs});
    EXPECT_TRUE(s.app.keys.DecryptedFilePath.isEmpty());

    // A cancelled choice: nothing is opened.
    s.ui.messages.clear();
    s.ui.queueCancel();
    run(u"entschlüsseln_pdf"_s);
    EXPECT_EQ(texts().last(), u"Entschlüsseln: Keine erfolgreiche Entschlüsselung!"_s);
    // The list was not cleared, so the 1 is the document of the run before.
    EXPECT_EQ(s.openedDocuments.size(), 1);
}

}  // namespace
