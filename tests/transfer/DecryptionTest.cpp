/*
 * Checks how an encrypted file from the office becomes a plain file, from the choice of the source
 * through the check of its name and key stamp to the written target. The fixture stores a fixed
 * key pair under the stamp 20090210_103045, and the tests encrypt their own files with its public
 * key. They then call DecryptOfficeFile, whose source and target are passed by reference and may
 * come back changed by a dialog. Mode 1 is used for the default data with a fixed target, mode 4
 * for documents whose target the user picks. Dialog answers are queued before the call.
 */
#include "CryptoFixture.h"

#include "transfer/crypto/Decryption.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The placeholder stays open here because the full path is known only once the test has created
// the file.
const QString kNameWrong = QStringLiteral(
    "Der Name der Datei (%1) ist falsch!\r\nDer Dateiname der bereitgestellten Datei darf nicht verändert werden.");
const QString kNoStamp = QStringLiteral("Der Name der Datei (%1) ist falsch!\r\nDer Dateiname der bereitgestellten "
                                        "Datei darf nicht verändert werden. Ihre Datei enthält keinen Zeitstempel.");
const QString kOtherStamp = QStringLiteral(
    "Ihr Schlüssel aus der Datenbank ist am \r\n10.02.2009 10:30:45\r\nerstellt worden.\r\nDie Datei wurde mit dem "
    "Schlüssel vom \r\n%1\r\nverschlüsselt.\r\nDie Entschlüsselung funktioniert nur wenn diese Versionen (die "
    "Version ist das Datum) übereinstimmen.");

// Each test starts with the fixed pair stored under the default date and time of storeKeys(), so a
// file name has to carry 20090210_103045 to match it.
class DecryptionTest : public ::testing::Test {
protected:
    DecryptionTest() { s.storeKeys(FixedSchoolKeyPair()); }

    // A file in the inbox, encrypted by the office for the school's key.
    QString officeFile(const QString& name, const QByteArray& plain = kDefaultData)
    {
        const QString path = s.app.paths.InboxDir + u'/' + name;
        EXPECT_TRUE(EncryptForSchool(plain, path, FixedSchoolKeyPair().publicKey).ok());
        return path;
    }

    // The path the caller hands over in mode 1; no save dialog is involved.
    QString defaultDataTarget() const { return s.app.paths.DefaultDataDir + u"LV100001.230"; }

    CryptoSchool s;
};

// Runs mode 1 over names, stamps and contents. A refused name gives 0 with a message, refused
// cryptography gives a result of at most 0 without one, and content of the wrong school gives 0
// although the file has been written.
TEST_F(DecryptionTest, DefaultDataFilesByNameStampAndContent)
{
    // Encrypts a good file and then spoils it. A cut of 0 keeps the full length and a flip of -1
    // changes no byte, so each case makes one kind of damage.
    const auto damaged = [&](const QString& name, int cut, int flip) {
        const QString path = officeFile(name);
        QByteArray bytes = CryptoSchool::bytesOf(path);
        if (cut > 0)
            bytes.truncate(cut);
        EXPECT_LT(flip, bytes.size());
        // An exclusive or with a set bit changes the byte whatever its value, so the damage can't
        // cancel out.
        if (flip >= 0)
            bytes[flip] = static_cast<char>(bytes[flip] ^ 0x40);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // Has 28 characters and the stamp of the stored key, so it passes the checks of the name, and
    // the cases using it depend on key and content alone. The case with the letter O in the stamp
    // has the same length and fails only at the stamp.
    const QString good = QStringLiteral("LV100001_20090210_103045.23X");
    struct Case {
        const char* name;
        std::function<QString()> file;
        int result;  // > 0, 0, or -1 for any refusal of the cryptography
        // Empty means that no message may appear.
        QString message;
        bool written;
    };
    const Case cases[] = {
        {"the office's file", [&] { return officeFile(good); }, 1, {}, true},
        {"renamed", [&] { return officeFile(QStringLiteral("LV100001.23X")); }, 0, kNameWrong, false},
        {"an older key's stamp", [&] { return officeFile(QStringLiteral("LV100001_20080101_120000.23X")); }, 0,
         kOtherStamp.arg(QStringLiteral("01.01.2008 12:00:00")), false},
        {"letters in the stamp", [&] { return officeFile(QStringLiteral("LV100001_2009O210_103045.23X")); }, 0,
         kNoStamp, false},
        {"made for another key",
         [&] {
             // The name carries the right stamp while the content is encrypted for a fresh key, so
             // the refusal has to come from the cryptography and not from the name.
             const QString path = s.app.paths.InboxDir + u'/' + good;
             const auto other = platform::crypto::generateKeyPair(1024).value();
             EXPECT_TRUE(EncryptForSchool(kDefaultData, path, other.publicKey).ok());
             return path;
         },
         -1, {}, false},
        {"cut", [&] { return damaged(good, 300, -1); }, -1, {}, false},
        {"a flipped byte", [&] { return damaged(good, 0, 420); }, -1, {}, false},
        {"another school's data", [&] { return officeFile(good, "02654321Vorgabedaten\r\n"); }, 0, {}, true},
        {"no record in the first line", [&] { return officeFile(good, "Vorgabedaten\r\n"); }, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one school, so messages, inbox and target are set back before each of
        // them.
        s.ui.messages.clear();
        for (const QString& f : QDir(s.app.paths.InboxDir).entryList(QDir::Files))
            QFile::remove(s.app.paths.InboxDir + u'/' + f);
        // A target of an earlier run is replaced only by a verified file.
        const QString target = defaultDataTarget();
        QFile::remove(target);
        // Names the same file as the target, now with known old content. A refused case must still
        // find "alt" in it.
        s.writeFile(QStringLiteral("prog/KVQPC32/KVQ/LV100001.230"), "alt");
        const QString file = c.file();
        QString source = file;
        QString targetPath = target;
        const int result = transfer::DecryptOfficeFile(s.app, 1, source, targetPath);
        // For refused cryptography the exact code is left open; only a positive result would count
        // as success.
        if (c.result < 0)
            EXPECT_LE(result, 0);
        else
            EXPECT_EQ(result, c.result);
        EXPECT_EQ(source, file);
        EXPECT_TRUE(s.ui.fileDialogs.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(s.ui.messages.isEmpty());
        } else {
            ASSERT_EQ(s.ui.messages.size(), 1);
            // kNameWrong and kNoStamp still hold their placeholder and get the path here, while
            // kOtherStamp was filled in the table and is compared as it stands.
            EXPECT_EQ(s.ui.lastMessage().text, c.message.contains(u"%1") ? c.message.arg(file) : c.message);
            EXPECT_EQ(s.ui.lastMessage().title, QString());
        }
        if (c.written) {
            EXPECT_NE(CryptoSchool::bytesOf(target), QByteArray("alt"));
            // Qt reports the owner's rights both as Owner and as User when the current user owns
            // the file. No right for group or others may be set.
            EXPECT_EQ(QFileInfo(target).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ReadUser | QFileDevice::WriteUser);
        } else {
            EXPECT_EQ(CryptoSchool::bytesOf(target), QByteArray("alt"));
        }
    }
    // The decrypted bytes are the office's plain file.
    QString source = officeFile(good);
    QString target = defaultDataTarget();
    ASSERT_EQ(transfer::DecryptOfficeFile(s.app, 1, source, target), 1);
    EXPECT_EQ(CryptoSchool::bytesOf(target), kDefaultData);
    // Nothing but the target is left in the data folder's key files.
    for (const QString& f : QDir(s.app.paths.DefaultDataDir).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(f.endsWith(u".tmp")) << f.toStdString();
}

// An empty source makes the function ask for the file. The four picks give 1 for a decrypted file,
// 2 for a copied plain one, 99 for the target itself and 0 for a cancelled dialog.
TEST_F(DecryptionTest, TheFileIsChosenInTheDialogOrIsDecryptedAlready)
{
    const QString encrypted = officeFile(QStringLiteral("LV100001_20090210_103045.23X"));
    QString source;
    QString target = defaultDataTarget();
    s.ui.queueFile(encrypted);
    EXPECT_EQ(transfer::DecryptOfficeFile(s.app, 1, source, target), 1);
    EXPECT_EQ(source, encrypted);
    ASSERT_EQ(s.ui.fileDialogs.size(), 1);
    EXPECT_EQ(s.ui.fileDialogs.first().title, QStringLiteral("Welche Datei möchten Sie entschlüsseln?"));
    EXPECT_EQ(s.ui.fileDialogs.first().initDir, s.app.paths.InboxDir);
    EXPECT_TRUE(s.ui.fileDialogs.first().filter.startsWith(u"verschlüsselte Datei LV100001*.23X"));

    // The decrypted file, picked elsewhere: copied, 2, nothing else checked.
    const QString plain = s.writeFile(QStringLiteral("prog/KVQPC32/EINGANG/LV100001.230"), "02654321 anders");
    // The source was filled by the previous call and has to be emptied, or the dialog would not be
    // asked for again.
    source.clear();
    s.ui.queueFile(plain);
    // The text names school 654321, yet the copy succeeds, which shows that the school number
    // isn't examined on this path.
    EXPECT_EQ(transfer::DecryptOfficeFile(s.app, 1, source, target), 2);
    EXPECT_EQ(CryptoSchool::bytesOf(target), QByteArray("02654321 anders"));
    // The target itself: 99, unchanged.
    source.clear();
    s.ui.queueFile(target);
    EXPECT_EQ(transfer::DecryptOfficeFile(s.app, 1, source, target), 99);
    EXPECT_EQ(CryptoSchool::bytesOf(target), QByteArray("02654321 anders"));
    // Cancel: 0 and no message.
    source.clear();
    s.ui.queueCancel();
    EXPECT_EQ(transfer::DecryptOfficeFile(s.app, 1, source, target), 0);
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

// In mode 4 the target goes in as a folder ending in a slash and comes back as the path chosen in
// the save dialog. The proposed name is the source's name without its last X, as in
// Liste_20090210_103045.CSVX to Liste_20090210_103045.CSV.
TEST_F(DecryptionTest, OfficialDocumentsAreSavedWhereTheUserChooses)
{
    struct Case {
        const char* file;
        const char* proposed;
    };
    const Case cases[] = {
        {"Statistik_Schule_20090210_103045.pdfx", "Statistik_Schule_20090210_103045.pdf"},
        {"Liste_20090210_103045.CSVX", "Liste_20090210_103045.CSV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        s.ui.fileDialogs.clear();
        const QByteArray document = "%PDF-1.4 Dokument " + QByteArray(c.file);
        const QString encrypted = officeFile(QString::fromUtf8(c.file), document);
        const QString saveAs = s.app.paths.DocumentsDir + u"/gespeichert";
        QString source;
        QString target = s.app.paths.DocumentsDir + u'/';
        // The queue is used in order: the first path answers the open dialog, the second the save
        // dialog.
        s.ui.queueFile(encrypted);
        s.ui.queueFile(saveAs);
        EXPECT_EQ(transfer::DecryptOfficeFile(s.app, 4, source, target), 1);
        ASSERT_EQ(s.ui.fileDialogs.size(), 2);
        EXPECT_EQ(s.ui.fileDialogs.at(0).filter, QStringLiteral("Alle Dateien|*.*"));
        const platform::ui::FileDialogRequest& save = s.ui.fileDialogs.at(1);
        EXPECT_EQ(save.mode, platform::ui::FileDialogMode::Save);
        EXPECT_EQ(save.title, QStringLiteral("Die entschlüsselten Datei speichern unter..."));
        EXPECT_EQ(save.fileName, QString::fromUtf8(c.proposed));
        EXPECT_EQ(save.initDir, s.app.paths.DocumentsDir);
        EXPECT_EQ(target, saveAs);
        EXPECT_EQ(s.app.keys.DecryptedFilePath, saveAs);
        EXPECT_EQ(CryptoSchool::bytesOf(saveAs), document);
        EXPECT_TRUE(s.ui.messages.isEmpty());
    }

    // Cancel in the save dialog: 0, nothing written.
    const QString encrypted = officeFile(QStringLiteral("Bericht_20090210_103045.PDFX"));
    // With the source given, the save dialog is the only one to answer.
    QString source = encrypted;
    QString target = s.app.paths.DocumentsDir + u'/';
    s.ui.queueCancel();
    EXPECT_EQ(transfer::DecryptOfficeFile(s.app, 4, source, target), 0);
    // The cancelled call leaves the folder in target, so the next call can start from the same
    // value.
    EXPECT_EQ(target, s.app.paths.DocumentsDir + u'/');

    // A damaged document: the save dialog is answered, nothing is written.
    QByteArray bytes = CryptoSchool::bytesOf(encrypted);
    // One changed bit near the end of the file is enough: the chosen target must not exist
    // afterwards, not even in part.
    bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 1);
    QFile f(encrypted);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QString saveAs = s.app.paths.DocumentsDir + u"/beschaedigt.pdf";
    s.ui.queueFile(saveAs);
    EXPECT_LE(transfer::DecryptOfficeFile(s.app, 4, source, target), 0);
    EXPECT_FALSE(QFile::exists(saveAs));
    EXPECT_TRUE(s.ui.messages.isEmpty());

    // A short name with an older key's stamp: the two dates.
    QString old = officeFile(QStringLiteral("Ab_20080101_120000.PDFX"));
    target = s.app.paths.DocumentsDir + u'/';
    // No dialog answer is queued, since the stamp is refused before a place to save is needed.
    EXPECT_EQ(transfer::DecryptOfficeFile(s.app, 4, old, target), 0);
    EXPECT_EQ(s.ui.lastMessage().text, kOtherStamp.arg(QStringLiteral("01.01.2008 12:00:00")));
    // In mode 1 such a name is refused by its length.
    QString asDefaultData = old;
    target = defaultDataTarget();
    // Ab_20080101_120000.PDFX has 23 characters against the 28 of a default-data name, so the
    // message is about the name and not about the two dates.
    EXPECT_EQ(transfer::DecryptOfficeFile(s.app, 1, asDefaultData, target), 0);
    EXPECT_EQ(s.ui.lastMessage().text, kNameWrong.arg(old));
}

// The first line must begin with two digits followed by the school number: 02 and 100001 match,
// seven characters are too few, and an empty first line doesn't match even if the second one
// would. A missing file gives false.
TEST(DecryptionHelpersTest, FirstLineAndTailLength)
{
    TestApp t;
    const std::pair<const char*, bool> lines[] = {
        {"02100001Rest", true}, {"61100001", true},   {"0210000", false}, {"x2100001", false},
        {"02654321", false},    {"", false},          {"\r\n02100001", false},
    };
    for (const auto& [content, expected] : lines) {
        SCOPED_TRACE(content);
        EXPECT_EQ(transfer::FileStartsWithSchoolNumber(t.writeFile(QStringLiteral("f.txt"), content),
                                                       QStringLiteral("100001")),
                  expected);
    }
    EXPECT_FALSE(transfer::FileStartsWithSchoolNumber(t.path(QStringLiteral("fehlt")), QStringLiteral("100001")));
    // The length counts from the last separator and includes it: "/LV.230" has 7 characters,
    // ".230" has 4. Without a separator the result is -1.
    EXPECT_EQ(transfer::TailLengthFrom(QStringLiteral("/a/b/LV.230"), u'/'), 7);
    EXPECT_EQ(transfer::TailLengthFrom(QStringLiteral("LV.230"), u'.'), 4);
    EXPECT_EQ(transfer::TailLengthFrom(QStringLiteral("LV230"), u'.'), -1);
}

}  // namespace
