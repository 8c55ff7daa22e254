#include "maintenance/SupportPackage.h"

#include "core/EvaluationProgram.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/files/Files.h"
#include "platform/zip/Zip.h"
#include "transfer/CryptoFixture.h"
#include "transfer/crypto/Encryption.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

class EvaluationSwitch final : public core::EvaluationProgramCheck {
public:
    bool IsEvaluationProgramRunning() override { return running; }
    bool running = false;
};

class SupportPackageTest : public ::testing::Test {
protected:
    SupportPackageTest()
    {
        // The package's private folder is made below the temporary folder:
        // one of the test's own, to see that nothing is left there.
        m_oldTmp = qgetenv("TMPDIR");
        QDir().mkpath(tmp());
        qputenv("TMPDIR", QFile::encodeName(tmp()));
        QFile ini(s.app.paths.MainIniPath);
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Optionen]\r\nDatenSichern=0\r\n");
        pair = testing_support::FixedSchoolKeyPair();
        s.storeKeys(pair);
        s.storeKeys(testing_support::FixedSchoolKeyPair(), u"20090210"_s, u"103045"_s, u"100002"_s);
        s.admin(u"INSERT INTO Vorgabe (zSNR) VALUES ('100001')"_s);
        s.app.settings.OfficeSupportMailbox = u"beratung@orvando.example"_s;
    }
    ~SupportPackageTest() override
    {
        if (m_oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }

    QString tmp() const { return s.path(u"tmp"_s); }
    QString package() const { return s.app.paths.OutboxDir + u"/Beratungspaket_100001.zipx"_s; }
    QString plainInOutbox() const { return s.app.paths.OutboxDir + u"/Beratungspaket_100001.zip"_s; }

    void make()
    {
        maintenance::MakeSupportPackage(s.app, evaluation, [this](const QString& source, const QString& target) {
            return transfer::EncryptForOffice(s.app, source, target);
        });
    }

    // The archive as the office opens it.
    QString decrypted()
    {
        const auto plain = testing_support::DecryptAsOffice(package());
        EXPECT_TRUE(plain.ok()) << (plain.ok() ? "" : plain.error().description.toStdString());
        return plain.ok() ? s.writeFile(u"office/paket.zip"_s, plain.value()) : QString();
    }
    QStringList entryNames(const QString& archive)
    {
        QStringList names;
        const auto entries = platform::zip::listArchive(archive);
        EXPECT_TRUE(entries.ok());
        if (entries.ok()) {
            for (const auto& e : entries.value()) {
                EXPECT_TRUE(e.deflated) << e.name.toStdString();
                EXPECT_FALSE(e.encrypted) << e.name.toStdString();
                names.append(e.name);
            }
        }
        return names;
    }
    void expectNothingPlainLeft()
    {
        EXPECT_FALSE(QFileInfo::exists(plainInOutbox()));
        EXPECT_TRUE(QDir(tmp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << QDir(tmp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }

    testing_support::CryptoSchool s;
    EvaluationSwitch evaluation;
    platform::crypto::KeyPair pair;

private:
    QByteArray m_oldTmp;
};

TEST_F(SupportPackageTest, AnsweredNoTheStandardFilesGoInAsCopiesWithoutThePrivateKey)
{
    s.ui.queueAnswer(Answer::No);
    make();

    ASSERT_FALSE(s.ui.messages.isEmpty());
    const auto& question = s.ui.messages.first();
    EXPECT_EQ(question.text, u"Das Beratungspaket enthält folgende Dateien: \r\nKVQPC32.INI\r\nKVQPC.MDB\r\nKVQVW.MDB\r\n"
                             u"\r\nMöchten Sie eine weitere Datei hinzufügen?"_s);
    EXPECT_EQ(question.title, u"Beratungspaket"_s);
    EXPECT_EQ(question.buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(s.ui.fileDialogs.isEmpty());

    ASSERT_EQ(s.ui.messages.size(), 2);
    const auto& done = s.ui.messages.last();
    EXPECT_EQ(done.text, u"Das Beratungspaket wurde unter\r\n"_s + package()
                             + u"\r\nerstellt.\r\n\r\nDas Beratungspaket fügen Sie bitte an eine EMail an und senden "
                               u"diese Email (unter Nennung Ihrer Schulnummer und evtl. mit einer kurzen "
                               u"Problembeschreibung) an das Postfach Ihres zuständigen Beraters von Orvando oder an "
                               u"beratung@orvando.example"_s);
    EXPECT_EQ(done.title, u"Beratungspaket"_s);
    EXPECT_EQ(done.icon, Icon::Information);
    EXPECT_FALSE(s.ui.busyCursor);
    expectNothingPlainLeft();

    const QString archive = decrypted();
    ASSERT_FALSE(archive.isEmpty());
    EXPECT_EQ(entryNames(archive), (QStringList{u"KVQPC32.ini"_s, u"KVQPC.MDB"_s, u"KVQVW.MDB"_s}));
    EXPECT_EQ(platform::zip::readEntry(archive, u"KVQPC32.ini"_s).value(), QByteArray("[Optionen]\r\nDatenSichern=0\r\n"));

    // The survey database keeps every school's public key and no private one,
    // not even in the file's free pages.
    const QString surveyCopy = s.writeFile(u"office/KVQPC.MDB"_s, platform::zip::readEntry(archive, u"KVQPC.MDB"_s).value());
    const QByteArray secretLine = pair.privateKey.split(u'\n').value(1).toLatin1();
    ASSERT_FALSE(secretLine.isEmpty());
    EXPECT_FALSE(s.readFile(surveyCopy).contains(secretLine));
    const QString password = s.app.settings.DatabasePassword;
    auto copy = platform::db::Database::open(surveyCopy, {false, password.isEmpty() ? QString() : u"; pwd=" + password});
    ASSERT_TRUE(copy.ok()) << copy.error().description.toStdString();
    EXPECT_EQ(copy.value()->countRows(u"SELECT * FROM SCHLUESSEL WHERE schule_pub_key = ?"_s, {pair.publicKey}).value(), 2);
    EXPECT_EQ(copy.value()->countRows(u"SELECT * FROM SCHLUESSEL WHERE schule_sec_key Is Not Null"_s).value(), 0);
    // The school's own database keeps its key.
    EXPECT_EQ(s.surveyValue(u"SELECT schule_sec_key FROM SCHLUESSEL WHERE schulnummer = '100001'"_s).toString(),
              pair.privateKey);

    const QString adminCopy = s.writeFile(u"office/KVQVW.MDB"_s, platform::zip::readEntry(archive, u"KVQVW.MDB"_s).value());
    auto admin = platform::db::Database::open(adminCopy, {false, password.isEmpty() ? QString() : u"; pwd=" + password});
    ASSERT_TRUE(admin.ok()) << admin.error().description.toStdString();
    EXPECT_EQ(admin.value()->countRows(u"SELECT * FROM Vorgabe WHERE zSNR = '100001'"_s).value(), 1);
}

TEST_F(SupportPackageTest, FilesTheUserAddsGoInUntilNoOrCancelAndNoneReplacesAnother)
{
    const QString note = s.writeFile(u"elsewhere/notiz.txt"_s, "Fehler beim Import");
    const QString sameName = s.writeFile(u"elsewhere/KVQVW.MDB"_s, "keine Datenbank");
    struct Case {
        const char* name;
        QList<std::optional<QString>> files;  // none: the dialog is cancelled
        QStringList added;
    };
    const Case cases[] = {
        {"one file, then No", {note}, {u"notiz.txt"_s}},
        {"two files, then Cancel in the dialog", {note, sameName, std::nullopt}, {u"notiz.txt"_s, u"KVQVW (2).MDB"_s}},
        {"Cancel at once in the dialog", {std::nullopt}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(package());
        s.ui.messages.clear();
        s.ui.fileDialogs.clear();
        s.ui.queueAnswer(Answer::Yes);
        for (qsizetype i = 0; i < c.files.size(); ++i) {
            if (c.files[i])
                s.ui.queueFile(*c.files[i]);
            else
                s.ui.queueCancel();
            if (c.files[i] && i + 1 < c.files.size())
                s.ui.queueAnswer(Answer::Yes);
        }
        if (c.files.last())
            s.ui.queueAnswer(Answer::No);
        make();

        EXPECT_EQ(s.ui.fileDialogs.size(), c.files.size());
        for (const auto& request : s.ui.fileDialogs) {
            EXPECT_EQ(request.title, u"Datei auswählen"_s);
            EXPECT_EQ(request.filter, u"Alle Dateien (*.*)|*.*"_s);
            EXPECT_EQ(request.initDir, s.app.paths.DefaultDataDir);
            EXPECT_EQ(request.mode, platform::ui::FileDialogMode::Open);
        }
        ASSERT_FALSE(s.ui.messages.isEmpty());
        for (qsizetype i = 1; i + 1 < s.ui.messages.size(); ++i) {
            EXPECT_EQ(s.ui.messages[i].text, u"Möchten Sie eine weitere Datei hinzufügen?"_s);
            EXPECT_EQ(s.ui.messages[i].buttons, Buttons::YesNo);
            EXPECT_EQ(s.ui.messages[i].title, u"Beratungspaket"_s);
        }
        EXPECT_TRUE(s.ui.lastMessage().text.startsWith(u"Das Beratungspaket wurde unter"_s));
        EXPECT_EQ(s.ui.pendingAnswers(), 0);
        expectNothingPlainLeft();

        const QString archive = decrypted();
        ASSERT_FALSE(archive.isEmpty());
        EXPECT_EQ(entryNames(archive), QStringList({u"KVQPC32.ini"_s, u"KVQPC.MDB"_s, u"KVQVW.MDB"_s}) + c.added);
        if (c.added.contains(u"notiz.txt"_s)) {
            EXPECT_EQ(platform::zip::readEntry(archive, u"notiz.txt"_s).value(), QByteArray("Fehler beim Import"));
        }
        if (c.added.contains(u"KVQVW (2).MDB"_s)) {
            EXPECT_EQ(platform::zip::readEntry(archive, u"KVQVW (2).MDB"_s).value(), QByteArray("keine Datenbank"));
        }
    }
}

TEST_F(SupportPackageTest, CancelMakesNothingAndRemovesAnOldPlainPackage)
{
    s.writeFile(u"prog/KVQPC32/AUSGANG/Beratungspaket_100001.zip"_s, "alt und unverschlüsselt");
    ASSERT_TRUE(QFileInfo::exists(plainInOutbox()));
    s.ui.queueAnswer(Answer::Cancel);
    make();

    EXPECT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.fileDialogs.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(package()));
    expectNothingPlainLeft();
}

TEST_F(SupportPackageTest, AFailedEncryptionIsReportedAndLeavesNothingPlain)
{
    s.writeFile(u"prog/KVQPC32/AUSGANG/Beratungspaket_100001.zip"_s, "alt");
    s.provider->encryptionFailure = platform::Error{platform::crypto::kCipherFailure, u"Verschlüsselung abgelehnt"_s};
    s.ui.queueAnswer(Answer::No);
    make();

    ASSERT_EQ(s.ui.messages.size(), 2);
    const auto& failure = s.ui.lastMessage();
    EXPECT_EQ(failure.text,
              u"Fehler beim Erstellen des Beratungspakets.\r\nFehler = Verschlüsselung abgelehnt\r\nFehlercode = 5105"_s);
    EXPECT_EQ(failure.title, u"Achtung"_s);
    EXPECT_EQ(failure.icon, Icon::Critical);
    EXPECT_FALSE(QFileInfo::exists(package()));
    expectNothingPlainLeft();
}

TEST_F(SupportPackageTest, AMissingFileStopsThePackageWithItsName)
{
    QFile::remove(s.app.paths.MainIniPath);
    s.ui.queueAnswer(Answer::No);
    make();

    ASSERT_EQ(s.ui.messages.size(), 2);
    EXPECT_TRUE(s.ui.lastMessage().text.startsWith(u"Fehler beim Erstellen des Beratungspakets.\r\nFehler = "_s));
    EXPECT_TRUE(s.ui.lastMessage().text.contains(s.app.paths.MainIniPath));
    EXPECT_TRUE(s.ui.lastMessage().text.endsWith(u"Fehlercode = 53"_s));
    EXPECT_FALSE(QFileInfo::exists(package()));
    expectNothingPlainLeft();
}

TEST_F(SupportPackageTest, RefusedWhileTheEvaluationProgramRuns)
{
    evaluation.running = true;
    make();

    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.lastMessage().text.startsWith(u"Sie haben die 'Dovizezaz Auswertungen' gestartet."_s));
    EXPECT_FALSE(QFileInfo::exists(package()));
}

}  // namespace
