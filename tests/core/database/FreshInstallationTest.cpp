/*
 * Makes a complete installation in a test folder and checks that its files, settings, access
 * rights, tables, links and sample schools are those the program expects. The fixture makes a new
 * one for each of its tests; from then on the app's paths lead into it, so OpenDatabases opens the
 * files just made. The test of the rights stands outside the fixture because it has to set the
 * rights of the base folder first. A second installation over the first must fail and leave its
 * data alone.
 */
#include "core/database/FreshInstallation.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/TableCatalogue.h"
#include "core/setup/IniSettings.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace core;
using namespace platform::db;
using testing_support::TestApp;

namespace {

class FreshInstallationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateInstallation(t.app, t.path(QStringLiteral("prog"))).ok()); }
    TestApp t;
};

TEST_F(FreshInstallationTest, MakesTheDataFolderAsTheStartUpExpectsIt)
{
    const QString root = t.path(QStringLiteral("prog/KVQPC32/"));
    for (const char* f : {"KVQ/KVQPC.MDB", "KVQ/KVQVW.MDB", "KVQ/KVQPC32.INI", "KEYTABS/KVQTABS.MDB",
                          "KEYTABS/SCHULVER.MDB", "EINGANG", "AUSGANG", "DOKUMENTE", "UPDATE",
                          "EINGANG/LV100001.230", "EINGANG/LV100002.230", "EINGANG/LV100003.230",
                          "EINGANG/LV100004.230", "EINGANG/LV100005.230", "EINGANG/LV100006.230",
                          "EINGANG/LV100007.230", "KVQ/UKF_Erl.dat", "KVQ/KID_Erl.dat", "KVQ/KIM_Erl.dat",
                          "KVQ/TI001W.dat"})
        EXPECT_TRUE(QFileInfo::exists(root + QLatin1String(f))) << f;
    // The office's settings: one file, beside the program, where the program
    // reads them in local mode.
    const QString office = t.path(QStringLiteral("prog/PRQPL32.INI"));
    EXPECT_TRUE(QFileInfo::exists(office));
    EXPECT_FALSE(QFileInfo::exists(root + u"KVQ/PRQPL32.INI")) << "a second PRQPL32.INI in the data folder";
    EXPECT_EQ(platform::ini::readPrivateProfile(root + u"KVQ/KVQPC32.INI", QStringLiteral("KVQPC"), QStringLiteral("Pfad3")),
              root + u"KEYTABS/");
    EXPECT_EQ(platform::ini::readPrivateProfile(office, QStringLiteral("Erhebung"), QStringLiteral("Erhebungsjahr")),
              QStringLiteral("23"));
    // What the program reads is that file.
    EXPECT_EQ(core::ReadCheckIni(t.app, QStringLiteral("Vorgabe"), QStringLiteral("Vorgabedatei")), QStringLiteral("23"));
}

TEST(FreshInstallationRights, FilesAndFoldersAreTheOwnersWhateverTheFileCreationMask)
{
    using P = QFileDevice;
    const auto rwOwner = P::ReadOwner | P::WriteOwner;
    const auto rwxOwner = rwOwner | P::ExeOwner;
    // Qt reports the rights of the current user beside those of the owner; they are masked out, so
    // that only owner, group and others are compared.
    const auto rightsOf = [](const QString& path) {
        return QFile::permissions(path) & ~(P::ReadUser | P::WriteUser | P::ExeUser);
    };
    struct Case {
        const char* name;
        QFileDevice::Permissions base;  // the folder the installation is made in
        QFileDevice::Permissions file;
        QFileDevice::Permissions folder;
    };
    // The two base folders differ only in the group's write right. Read as octal, 755 leads to
    // files of 600 and folders of 700, 775 to 660 and 770: a group that may write is let in,
    // others are not in either case.
    const Case cases[] = {
        {"a folder everyone may read", rwxOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther, rwOwner,
         rwxOwner},
        {"a group share", rwxOwner | P::ReadGroup | P::WriteGroup | P::ExeGroup | P::ReadOther | P::ExeOther,
         rwOwner | P::ReadGroup | P::WriteGroup, rwxOwner | P::ReadGroup | P::WriteGroup | P::ExeGroup},
    };
    // With the mask 022 a file created for 666 ends as 644 and loses the group's write right, so
    // 660 is reached only if the rights are set explicitly. The mask belongs to the whole process
    // and is put back after the loop.
    const mode_t previous = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own folder, since an existing installation is refused.
        TestApp t;
        const QString base = t.path(QStringLiteral("prog"));
        ASSERT_TRUE(QDir().mkpath(base));
        // mkpath is subject to the mask and would give 755 at most, so the group's write right has
        // to be set afterwards.
        ASSERT_TRUE(QFile::setPermissions(base, c.base));
        ASSERT_TRUE(CreateInstallation(t.app, base).ok());
        const QString root = base + u"/KVQPC32/";
        EXPECT_EQ(rightsOf(root), c.folder);
        for (const char* f : {"KVQ", "KEYTABS", "RUNTIME", "EINGANG", "AUSGANG", "DOKUMENTE", "UPDATE"})
            EXPECT_EQ(rightsOf(root + QLatin1String(f)), c.folder) << f;
        // Below the school's folder the group of a share keeps its rights:
        // the folders made there are the group's as well.
        for (const char* f : {"KVQ/KVQPC.MDB", "KVQ/KVQVW.MDB", "KVQ/KVQPC32.INI", "KEYTABS/KVQTABS.MDB",
                              "KEYTABS/SCHULVER.MDB", "EINGANG/LV100002.230"})
            EXPECT_EQ(rightsOf(root + QLatin1String(f)), c.file) << f;
    }
    ::umask(previous);
}

TEST_F(FreshInstallationTest, CatalogueTablesHaveTheirFieldsInOrder)
{
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    for (const CatalogueTable& entry : TableCatalogue()) {
        Database& db = entry.file == CatalogueTable::File::Survey ? *t.app.db.SurveyDb : *t.app.db.AdminDb;
        const auto fields = db.fields(entry.name);
        ASSERT_TRUE(fields.ok()) << entry.name.toStdString();
        // More fields than the catalogue lists are allowed, fewer are not; at(i) below relies on
        // it.
        ASSERT_GE(fields.value().size(), entry.fields.size()) << entry.name.toStdString();
        for (qsizetype i = 0; i < entry.fields.size(); ++i) {
            EXPECT_EQ(fields.value().at(i).name, entry.fields.at(i).name) << entry.name.toStdString();
            EXPECT_EQ(fields.value().at(i).type, entry.fields.at(i).type)
                << entry.name.toStdString() << "." << entry.fields.at(i).name.toStdString();
        }
    }
}

TEST_F(FreshInstallationTest, LinksReadAndWriteTheirHoldingFiles)
{
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    EXPECT_EQ(t.app.db.AdminDb->links().size(), 21);
    EXPECT_EQ(t.app.db.SurveyDb->links().size(), 4);
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT ABez1 FROM DBS WHERE Schulnr = '100002'")).value(),
              QVariant(QStringLiteral("Beispiel-Gymnasium")));
    // Written through the link in the survey file and counted in the administration file: 1 shows
    // that both see the same table and that it was empty before.
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral(
        "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol) VALUES ('100001', 8, '05a', 'KA01')")).ok());
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT Count(*) FROM PlausiTabelle")).value(), QVariant(1));
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("DELETE * FROM PlausiTabelle WHERE zSNR = '100001'")).ok());
}

TEST_F(FreshInstallationTest, SampleSchoolsOfEveryKindAreMarkedAsSampleData)
{
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    Database& directory = *t.app.db.SchoolDirectoryDb;
    Database& keys = *t.app.db.KeyTablesDb;
    for (const auto& [number, form] : SampleSchools()) {
        // The check goes in two steps: the school number gives SF in the directory, and that SF
        // must lead to the expected form in the key tables, which are a different file.
        const auto sf = directory.scalar(QStringLiteral("SELECT SF FROM DBS WHERE Schulnr = ?"), {number});
        ASSERT_TRUE(sf.ok());
        EXPECT_EQ(keys.scalar(QStringLiteral("SELECT SF FROM Schulformen WHERE Schulform = ?"), {sf.value()}).value(),
                  QVariant(form))
            << number.toStdString();
        EXPECT_GT(keys.scalar(QStringLiteral("SELECT Count(*) FROM ZulJahrgänge_Kurzbez WHERE Schulform = ?"), {form})
                      .value().toInt(), 0)
            << form.toStdString();
    }
    EXPECT_EQ(keys.scalar(QStringLiteral("SELECT Year(Datum) FROM LetzteÄnderung")).value(), QVariant(2023));
    // The mark is a property of the database file itself; that it exists is enough, its value is
    // not looked at.
    EXPECT_TRUE(directory.property(QStringLiteral("Beispieldaten")).has_value());
    EXPECT_TRUE(keys.property(QStringLiteral("Beispieldaten")).has_value());
}

TEST_F(FreshInstallationTest, AnExistingInstallationIsNeverOverwritten)
{
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Satz03 (zSNR) VALUES ('100001')")).ok());
    // Closed first, so that the refusal comes from the files being there and not from an open
    // connection.
    CloseDatabases(t.app);
    const auto again = CreateInstallation(t.app, t.path(QStringLiteral("prog")));
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().number, 3204);
    // Opened by path, not through the app, to read the file on disk. The one row proves that it is
    // not a fresh, empty file.
    auto survey = Database::open(t.path(QStringLiteral("prog/KVQPC32/KVQ/KVQPC.MDB"))).value();
    EXPECT_EQ(survey->scalar(QStringLiteral("SELECT Count(*) FROM Satz03")).value(), QVariant(1));
}

}  // namespace
