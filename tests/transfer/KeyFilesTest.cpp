/*
 * Checks how a school's key pair leaves the database as files and comes back: export of the public
 * key, backup of the pair, restore with its refusals, and the rule for backup file names. The
 * fixture stores a fixed pair with a fixed time, so names and contents can be compared with golden
 * files. Dialog answers are queued before a call and used up in order, so each test queues just
 * what the call will ask for. The restore test ends by decrypting a file made for the restored
 * key, which proves the pair usable and not merely stored.
 */
#include "CryptoFixture.h"

#include "support/GoldenFiles.h"
#include "transfer/crypto/Decryption.h"
#include "transfer/crypto/KeyFiles.h"
#include "transfer/crypto/KeyTable.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Qt reports the rights of the owner and of the current user as separate flags, so a file of the
// running user that is readable and writable for the owner alone shows all four. The tests compare
// for equality, so any right for group or others fails them.
constexpr QFileDevice::Permissions kUserFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
// Folders also need the execute right, without which their files cannot be reached.
constexpr QFileDevice::Permissions kUserFolder = kUserFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;

class KeyFilesTest : public ::testing::Test {
protected:
    KeyFilesTest()
    {
        // Gives the row of school 100001 the time 20090210_103045, which returns in the file names
        // expected below.
        s.storeKeys(FixedSchoolKeyPair());
        s.app.settings.OfficeKeyMailbox = QStringLiteral("schluessel@orvando.example");
    }

    // Ends with a separator, as DefaultDataDir does, so file names can be appended directly.
    QString keyFolder() const { return s.app.paths.DefaultDataDir + u"SCHLUESSEL/"; }

    // A file's bytes with the test's own folder in a fixed form.
    QByteArray withFixedFolder(const QString& path) const
    {
        // The data folder depends on where the test runs and appears in the text. Its trailing
        // separator is replaced along with it, so ".../KVQ/SCHLUESSEL/" becomes
        // "<Datenordner>/SCHLUESSEL/".
        QByteArray bytes = CryptoSchool::bytesOf(path);
        bytes.replace(s.app.paths.DefaultDataDir.toUtf8(), "<Datenordner>/");
        return bytes;
    }

    CryptoSchool s;
};

TEST_F(KeyFilesTest, ThePublicKeyFileAndItsSendingInstructions)
{
    // Both names are built from school number and key time, not from the current time, so repeated
    // exports of one key hit the same file. The prefixes differ: "S" for the file to send,
    // "Schluessel_" for a backup.
    EXPECT_EQ(transfer::PublicKeyFileName(s.app, QStringLiteral("pub")), QStringLiteral("S100001_20090210_103045.pub"));
    EXPECT_EQ(transfer::KeyBackupFileName(s.app, QStringLiteral("sec")),
              QStringLiteral("Schluessel_100001_20090210_103045.sec"));
    ASSERT_TRUE(transfer::ExportPublicKey(s.app));
    const QString keyFile = keyFolder() + u"S100001_20090210_103045.pub";
    EXPECT_EQ(s.app.keys.LastPublicKeyFile, keyFile);
    ExpectGoldenFile(QStringLiteral("transfer/keys/S100001_20090210_103045.pub"), CryptoSchool::bytesOf(keyFile));
    ExpectGoldenFile(QStringLiteral("transfer/keys/Hilfe_zum_Versand.txt"),
                     withFixedFolder(keyFolder() + u"Hilfe_zum_Versand.txt"));
    EXPECT_EQ(QFileInfo(keyFile).permissions(), kUserFile);
    EXPECT_EQ(QFileInfo(keyFolder()).permissions(), kUserFolder);
    // The folder for automatic backups is there after a plain export, before any backup has been
    // made.
    EXPECT_EQ(QFileInfo(keyFolder() + u"AUTOM_SICHERUNG").permissions(), kUserFolder);
    // The file's text is the stored key.
    EXPECT_TRUE(platform::crypto::publicKeyDer(CryptoSchool::bytesOf(keyFile)).ok());

    // A second export replaces both files.
    for (const char* name : {"S100001_20090210_103045.pub", "Hilfe_zum_Versand.txt"})
        s.writeFile(QStringLiteral("prog/KVQPC32/KVQ/SCHLUESSEL/") + QLatin1String(name), "alt");
    // Both files now contain "alt", so matching the golden files again proves they were
    // overwritten, not kept or appended to.
    ASSERT_TRUE(transfer::ExportPublicKey(s.app));
    ExpectGoldenFile(QStringLiteral("transfer/keys/S100001_20090210_103045.pub"), CryptoSchool::bytesOf(keyFile));
    ExpectGoldenFile(QStringLiteral("transfer/keys/Hilfe_zum_Versand.txt"),
                     withFixedFolder(keyFolder() + u"Hilfe_zum_Versand.txt"));
    // Hidden files are counted so that a leftover temporary file would be noticed. The filter
    // leaves folders out, so AUTOM_SICHERUNG does not add to the two.
    EXPECT_EQ(QDir(keyFolder()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // Without the school's row nothing is written.
    s.survey(QStringLiteral("DELETE * FROM SCHLUESSEL"));
    // Clears the files of the earlier exports; otherwise the check that the key file does not
    // exist could not tell old from new.
    QDir(keyFolder()).removeRecursively();
    EXPECT_FALSE(transfer::ExportPublicKey(s.app));
    EXPECT_FALSE(QFile::exists(keyFile));
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

// Mode 1 asks for a folder and reports the result, mode 2 uses the automatic folder without a
// word. KeyBackupFolder is followed through all the steps because it is set on success and emptied
// on cancel.
TEST_F(KeyFilesTest, TheKeyPairIsBackedUpIntoTheChosenOrTheAutomaticFolder)
{
    const QString chosen = s.path(QStringLiteral("sicherung"));
    QDir().mkpath(chosen);
    s.ui.queueFolder(chosen);  // without trailing separator
    ASSERT_TRUE(transfer::BackupKeyPair(s.app, 1));
    EXPECT_EQ(s.ui.folderDialogs, QStringList{QStringLiteral("Bitte wählen Sie einen Speicherort aus:")});
    EXPECT_EQ(s.app.keys.KeyBackupFolder, chosen + u'/');
    const QString pub = chosen + u"/Schluessel_100001_20090210_103045.pub";
    const QString sec = chosen + u"/Schluessel_100001_20090210_103045.sec";
    // A backup moves LastPublicKeyFile to its own copy, just as an export does.
    EXPECT_EQ(s.app.keys.LastPublicKeyFile, pub);
    ExpectGoldenFile(QStringLiteral("transfer/keys/Schluessel_100001_20090210_103045.pub"), CryptoSchool::bytesOf(pub));
    ExpectGoldenFile(QStringLiteral("transfer/keys/Schluessel_100001_20090210_103045.sec"), CryptoSchool::bytesOf(sec));
    ExpectGoldenFile(QStringLiteral("transfer/keys/Schlüsselpaar Informationen.txt"),
                     CryptoSchool::bytesOf(chosen + u"/Schlüsselpaar Informationen.txt"));
    for (const QString& f : {pub, sec})
        EXPECT_EQ(QFileInfo(f).permissions(), kUserFile);
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text,
              u"Im Ordner \r\n\r\n" + chosen
                  + u"/\r\n\r\nsind die Dateien\r\n\r\nSchluessel_100001_20090210_103045.pub und \r\n"
                    u"Schluessel_100001_20090210_103045.sec\r\n\r\ngespeichert worden\r\n\r\nWICHTIG: Sie dürfen die "
                    u"zwei Schlüsseldateien nicht umbennenen. Wenn Sie die Dateien umbenennen, können diese nicht "
                    u"korrekt eingelesen werden!!!");

    // Cancel: false, no folder, nothing shown.
    s.ui.messages.clear();
    // KeyBackupFolder still holds the folder of the successful backup at this point, so finding it
    // empty afterwards shows that cancelling resets it.
    s.ui.queueFolderCancel();
    EXPECT_FALSE(transfer::BackupKeyPair(s.app, 1));
    EXPECT_EQ(s.app.keys.KeyBackupFolder, QString());
    EXPECT_TRUE(s.ui.messages.isEmpty());

    // Mode 2: the automatic folder, silently.
    ASSERT_TRUE(transfer::BackupKeyPair(s.app, 2));
    EXPECT_EQ(s.app.keys.KeyBackupFolder, keyFolder() + u"AUTOM_SICHERUNG/");
    EXPECT_EQ(CryptoSchool::bytesOf(keyFolder() + u"AUTOM_SICHERUNG/Schluessel_100001_20090210_103045.sec"),
              CryptoSchool::bytesOf(sec));
    EXPECT_TRUE(s.ui.messages.isEmpty());

    // A folder that cannot be written: the failure with its number, false.
    s.ui.queueFolder(s.path(QStringLiteral("gibt-es-nicht")));
    // The queued folder was not created, so the files cannot be opened. The messages were empty
    // before the call, hence exactly one is expected.
    EXPECT_FALSE(transfer::BackupKeyPair(s.app, 1));
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.lastMessage().text.endsWith(u" 76"));
    // The PEM form of a private key has the word PRIVATE in its header line, so key text that
    // slipped into the failure message would be caught here.
    EXPECT_FALSE(s.ui.lastMessage().text.contains(u"PRIVATE"));
}

// Runs RestoreKeyPair against good and bad pairs and checks the return value, the dialogs shown,
// the message and the stored rows. A refusal must leave the current school's row as it was and add
// none for the other school.
TEST_F(KeyFilesTest, ASavedPairIsReadBackOnlyWhenItIsWhole)
{
    // The saved pair of the fixed key, and of a second pair of school 654321.
    const QString folder = s.path(QStringLiteral("sicherung/"));
    QDir().mkpath(folder);
    const platform::crypto::KeyPair fixed = FixedSchoolKeyPair();
    // Newly generated in each run; it only has to differ from the fixed pair, so nothing compares
    // its text with a golden file.
    const platform::crypto::KeyPair other = platform::crypto::generateKeyPair(1024).value();
    // Writes a key as a backup file, with CRLF line ends and no line end after the last line, and
    // returns the path for the dialog queue.
    const auto save = [&](const QString& name, const QString& text) {
        QString t = text;
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return s.writeFile(QStringLiteral("sicherung/") + name, t.trimmed().toLatin1());
    };
    // The names carry 20230101 and 20230102 while the stored key is from 20090210, so the date in
    // the table later tells which pair it holds.
    const QString pub = save(QStringLiteral("Schluessel_100001_20230101_080000.pub"), fixed.publicKey);
    const QString sec = save(QStringLiteral("Schluessel_100001_20230101_080000.sec"), fixed.privateKey);
    const QString otherSchoolPub = save(QStringLiteral("Schluessel_654321_20230102_090000.pub"), other.publicKey);
    const QString otherSchoolSec = save(QStringLiteral("Schluessel_654321_20230102_090000.sec"), other.privateKey);

    // An empty sec means that the public file is refused and no second dialog follows. answer is
    // set just for the pairs of another school, where a question is due, and storedFor stays null
    // when nothing may be written.
    struct Case {
        const char* name;
        QString pub;
        QString sec;
        std::optional<platform::ui::Answer> answer;
        bool restored;
        const char* storedFor;  // the school whose row is written
    };
    // The first five cases fail on the name: differing stems, a letter l or O among the digits, a
    // wrong prefix of the same length, an upper-case extension. The subfolders x, y and z allow a
    // correct name with bad content, so those cases get past the name check and fail on the key
    // itself. The matching pair has to stay last, because the checks after the loop rely on the
    // row it leaves.
    const Case cases[] = {
        {"stems differ", pub, save(QStringLiteral("Schluessel_100001_20230101_080001.sec"), fixed.privateKey), {},
         false, nullptr},
        {"letter in a digit", save(QStringLiteral("Schluessel_10000l_20230101_080000.pub"), fixed.publicKey), {}, {},
         false, nullptr},
        {"other prefix", save(QStringLiteral("Schlussel__100001_20230101_080000.pub"), fixed.publicKey), {}, {},
         false, nullptr},
        {"upper-case extension", save(QStringLiteral("Schluessel_100001_20230101_080000.PUB"), fixed.publicKey), {},
         {}, false, nullptr},
        {"renamed private key", pub, save(QStringLiteral("Schluessel_100001_20230101_O80000.sec"), fixed.privateKey),
         {}, false, nullptr},
        {"empty file", pub, save(QStringLiteral("x/Schluessel_100001_20230101_080000.sec"), QStringLiteral("  ")), {},
         false, nullptr},
        {"no key", pub, save(QStringLiteral("y/Schluessel_100001_20230101_080000.sec"), QStringLiteral("geheim")),
         {}, false, nullptr},
        {"private key of another pair", pub,
         save(QStringLiteral("z/Schluessel_100001_20230101_080000.sec"), other.privateKey), {}, false, nullptr},
        {"another school, No", otherSchoolPub, otherSchoolSec, platform::ui::Answer::No, false, nullptr},
        {"another school, Yes", otherSchoolPub, otherSchoolSec, platform::ui::Answer::Yes, true, "654321"},
        {"matching pair", pub, sec, {}, true, "100001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.ui.messages.clear();
        s.ui.fileDialogs.clear();
        // Undoes what the previous case restored; with the DELETE below, each case starts with the
        // 2009 pair and no row for 654321.
        s.storeKeys(FixedSchoolKeyPair());
        s.survey(QStringLiteral("DELETE * FROM SCHLUESSEL WHERE schulnummer = '654321'"));
        // A refused public-key file ends before the second dialog.
        s.ui.queueFile(c.pub);
        // Queued only if a second dialog is expected, since an unused answer would be left over
        // for the next case.
        if (!c.sec.isEmpty())
            s.ui.queueFile(c.sec);
        if (c.answer)
            s.ui.queueAnswer(*c.answer);
        const transfer::KeyPairReading read = transfer::RestoreKeyPair(s.app);
        EXPECT_EQ(read == transfer::KeyPairReading::Read, c.restored);
        // An optional without a value is unequal to Answer::No, so cases without a question must
        // not return Declined.
        EXPECT_EQ(read == transfer::KeyPairReading::Declined, c.answer == platform::ui::Answer::No);
        EXPECT_EQ(s.ui.fileDialogs.size(), c.sec.isEmpty() ? 1 : 2);
        if (c.answer) {
            // The question is the first message; after a Yes the success message follows it, which
            // is why that one is read with lastMessage().
            ASSERT_FALSE(s.ui.messages.isEmpty());
            const platform::ui::Message& q = s.ui.messages.first();
            EXPECT_EQ(q.text, QStringLiteral("Die ausgewählten Schlüssel werden für die Schule (654321) importiert, "
                                             "nicht für die aktuelle Schule (100001).\r\n\r\nMöchten Sie die "
                                             "Schlüssel für die Schule (654321) importieren? "));
            EXPECT_EQ(q.buttons, platform::ui::Buttons::YesNo);
            EXPECT_EQ(q.defaultButton, 1);
            EXPECT_EQ(q.title, QStringLiteral("Schlüsselverwaltung"));
        }
        // Reads the row that should have changed, or the current school's row if the pair was
        // refused.
        const QString stored = s.surveyValue(QStringLiteral("SELECT datum FROM SCHLUESSEL WHERE schulnummer = ?"),
                                             {QString::fromUtf8(c.storedFor ? c.storedFor : "100001")})
                                   .toString();
        if (c.restored) {
            EXPECT_EQ(s.ui.lastMessage().text, u"Schlüssel für die Schule mit der Schulnummer "
                                                   + QString::fromUtf8(c.storedFor) + u" erfolgreich eingelesen!");
            // The stored date comes from the file name, not from the day of the import.
            EXPECT_EQ(stored, QString::fromUtf8(c.storedFor) == u"100001" ? QStringLiteral("20230101")
                                                                          : QStringLiteral("20230102"));
        } else {
            EXPECT_EQ(stored, QStringLiteral("20090210"));
            EXPECT_EQ(s.surveyValue(QStringLiteral("SELECT COUNT(*) FROM SCHLUESSEL WHERE schulnummer = '654321'"))
                          .toInt(),
                      0);
        }
        // The current school's row is only ever its own pair.
        EXPECT_TRUE(platform::crypto::checkKeyPair(
                        s.surveyValue(QStringLiteral("SELECT schule_pub_key FROM SCHLUESSEL WHERE schulnummer = "
                                                     "'100001'")).toString(),
                        transfer::ReadPrivateKey(s.app))
                        .ok());
    }
    // Still the row of the last case, the matching pair. Date and time of its file name are joined
    // again to form the timestamp.
    EXPECT_EQ(transfer::ReadKeyTimestamp(s.app), QStringLiteral("20230101_080000"));

    // The restored pair decrypts what the office made for it.
    const QString file = s.app.paths.InboxDir + u"/LV100001_20230101_080000.23X";
    // Encrypted with the public half of the restored pair, so decrypting works only if the private
    // half read from the file was stored intact. The file name carries the same key timestamp.
    ASSERT_TRUE(EncryptForSchool("02100001 Vorgabe\r\n", file, fixed.publicKey).ok());
    QString source = file;
    QString target = s.app.paths.DefaultDataDir + u"LV100001.230";
    EXPECT_EQ(transfer::DecryptOfficeFile(s.app, 1, source, target), 1);
    EXPECT_EQ(CryptoSchool::bytesOf(target), QByteArray("02100001 Vorgabe\r\n"));

    // Cancel in either dialog: false, nothing shown.
    s.ui.messages.clear();
    // Cancels the first dialog; below, a valid public file is chosen and the second dialog
    // cancelled. Both give NotRead, since Declined stands for a No to the question about another
    // school.
    s.ui.queueCancel();
    EXPECT_EQ(transfer::RestoreKeyPair(s.app), transfer::KeyPairReading::NotRead);
    s.ui.queueFile(pub);
    s.ui.queueCancel();
    EXPECT_EQ(transfer::RestoreKeyPair(s.app), transfer::KeyPairReading::NotRead);
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST(KeyBackupNameTest, TheLast37CharactersDecide)
{
    // The name has 37 characters: 11 for "Schluessel_", 6 for the school number, 8 for the date, 6
    // for the time, two underscores and 4 for the extension. Whatever stands before them is
    // ignored, so a path or a stray "x" passes, while the name without its "S" is one character
    // short and fails.
    const std::pair<const char*, bool> cases[] = {
        {"/a/Schluessel_100001_20090210_103045.pub", true},
        {"Schluessel_100001_20090210_103045.sec", true},
        {"/a/xSchluessel_100001_20090210_103045.sec", true},
        {"Schluessel_100001_20090210_103045-pub", true},  // any character before the extension
        {"Schluessel_100001_20090210_103045.txt", false},
        {"Schluessel_100001_20090210_103045.SEC", false},
        {"Schluessel_10000A_20090210_103045.pub", false},
        {"Schluessel-100001_20090210_103045.pub", false},
        {"chluessel_100001_20090210_103045.pub", false},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(transfer::IsKeyBackupFileName(QString::fromUtf8(path)), expected);
    }
}

}  // namespace
