/*
 * Checks the links by which the survey and the administration file use tables held in other files:
 * their first creation, their renewal after the key tables have moved, and the compacting of the
 * administration file. Each table gets one row holding the base name of its file, so a value read
 * through a link tells which file it came from. RelinkTables works from the app's paths, with the
 * databases open or closed; CompactAdminDb is called with them open and must leave AdminDb open
 * again.
 */
#include "core/database/Links.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace core;
using namespace platform::db;
using testing_support::TestApp;

namespace {

// The file's number on its disk: a file that took the name has another one.
ino_t fileNumber(const QString& path)
{
    struct stat info {};
    // 0 stands for a file that stat cannot examine. Numbers are comparable only on one disk, which
    // holds here as the same path is asked twice.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Every holding file gets the tables the links point to, with one row each.
class LinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.createDatabaseFiles();
        makeTables(t.app.paths.SurveyDbPath, {QStringLiteral("Satz01"), QStringLiteral("Satz81")});
        makeTables(t.app.paths.AdminDbPath, {QStringLiteral("PlausiTabelle"), QStringLiteral("Grundschulen_Sort"),
                                             QStringLiteral("KontrollAnlistung"), QStringLiteral("KontrollAnlistung2")});
        makeTables(t.app.paths.KeyTablesDbPath,
                   {QStringLiteral("ZulJahrgänge_Kurzbez"), QStringLiteral("FehlerTabelle_2014"), QStringLiteral("ADRKOPF"),
                    QStringLiteral("AKOPF"), QStringLiteral("SIMKOPF"), QStringLiteral("Bundesländer"),
                    QStringLiteral("Gemeinden"), QStringLiteral("zlt_plz_ort"), QStringLiteral("Schulformen"),
                    QStringLiteral("Schulformen2"), QStringLiteral("SF_Kennzeichen"), QStringLiteral("Bereiche_Jg"),
                    QStringLiteral("Gliederung"), QStringLiteral("Fachklasse"), QStringLiteral("ZulJG_AuslBG"),
                    QStringLiteral("AndereGrundschulen")});  // Förderschwerpunkt is missing
        makeTables(t.app.paths.SchoolDirectoryDbPath, {QStringLiteral("WeitereSF"), QStringLiteral("DBS")});
    }
    void makeTables(const QString& path, const QStringList& tables)
    {
        auto db = Database::open(path).value();
        for (const QString& name : tables) {
            // Length 8 just fits the longest base name, SCHULVER.
            ASSERT_TRUE(db->createTable({name, {FieldDef{QStringLiteral("zSNR"), FieldType::Text, 8}}, {}}).ok());
            ASSERT_TRUE(db->execute(u"INSERT INTO [" + name + u"] (zSNR) VALUES ('" + QFileInfo(path).baseName() + u"')").ok());
        }
    }
    QStringList linkNames(const QString& path) const
    {
        QStringList names;
        for (const LinkInfo& l : Database::open(path).value()->links())
            names.append(l.name);
        return names;
    }
    TestApp t;
};

TEST_F(LinksTest, FirstStartCreatesEveryLinkWhoseTableExists)
{
    RelinkTables(t.app);
    // A first creation does not count as recreating: the flag stays false until existing links
    // have to point elsewhere.
    EXPECT_FALSE(t.app.db.LinksRecreated);
    const QStringList admin = linkNames(t.app.paths.AdminDbPath);
    // 21 links less the one whose table, Förderschwerpunkt, is missing; it is passed over without
    // a message.
    EXPECT_EQ(admin.size(), 20);
    // The link keeps its own spelling though the table is called FehlerTabelle_2014: names are
    // found without regard to case.
    EXPECT_TRUE(admin.contains(QStringLiteral("Fehlertabelle_2014")));
    EXPECT_FALSE(admin.contains(QStringLiteral("Förderschwerpunkt")));
    EXPECT_EQ(linkNames(t.app.paths.SurveyDbPath).size(), 4);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // The links read and write their holding file and count as tables.
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT zSNR FROM DBS")).value(), QVariant(QStringLiteral("SCHULVER")));
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("DELETE * FROM PlausiTabelle")).ok());
    // PlausiTabelle is counted once in the file that holds it and once through the link: the rows
    // deleted through the link are gone in both.
    t.app.db.CurrentDomainDbPath = t.app.paths.AdminDbPath;
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("PlausiTabelle")), 0);
    t.app.db.CurrentDomainDbPath = t.app.paths.SurveyDbPath;
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("PlausiTabelle")), 0);
}

TEST_F(LinksTest, MovedKeyTablesAreRelinkedAndTheAdministrationFileCompacted)
{
    RelinkTables(t.app);
    RelinkTables(t.app);  // nothing moved: nothing to do
    EXPECT_FALSE(t.app.db.LinksRecreated);

    const QString moved = t.path(QStringLiteral("NEU/"));
    ASSERT_TRUE(QDir().mkpath(moved));
    // Copied, not moved: the old files stay, so links that were not renewed would still work. Only
    // the changed row tells the two apart.
    for (const char* file : {"KVQTABS.MDB", "SCHULVER.MDB"})
        ASSERT_TRUE(QFile::copy(t.app.paths.KeyTablesDir + QString::fromLatin1(file), moved + QString::fromLatin1(file)));
    {
        auto db = Database::open(moved + u"SCHULVER.MDB").value();
        ASSERT_TRUE(db->execute(QStringLiteral("UPDATE DBS SET zSNR = 'NEU'")).ok());
    }
    t.app.paths.KeyTablesDir = moved;
    t.app.paths.KeyTablesDbPath = moved + u"KVQTABS.MDB";
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    RelinkTables(t.app);
    EXPECT_TRUE(t.app.db.LinksRecreated);
    const ino_t before = fileNumber(t.app.paths.AdminDbPath);
    CompactAdminDb(t.app);
    // The compacting has to hand back an open database; the read below goes through it.
    ASSERT_TRUE(t.app.db.AdminDb);
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT zSNR FROM DBS")).value(), QVariant(QStringLiteral("NEU")));
    // The compacted file took the name; nothing is left beside it.
    EXPECT_NE(fileNumber(t.app.paths.AdminDbPath), before);
    EXPECT_FALSE(QFile::exists(t.app.paths.AdminDbPath + u".kvqneu"));
    // KVQPC.MDB's links into the compacted file still work.
    EXPECT_EQ(t.app.db.SurveyDb->scalar(QStringLiteral("SELECT zSNR FROM PlausiTabelle")).value(), QVariant(QStringLiteral("KVQVW")));
}

TEST_F(LinksTest, ALeftoverCompactedFileLeavesTheAdministrationFileAsItWas)
{
    RelinkTables(t.app);
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    // This is the name the compacted file has until it takes over the real one. With it occupied,
    // the compacting is given up, but the database must be open again and the status line back at
    // rest.
    QFile leftover(t.app.paths.AdminDbDir + u"KVQVW.MDB.kvqneu");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("alt");
    // Closed so that the text is on disk before the compacting starts.
    leftover.close();
    CompactAdminDb(t.app);
    ASSERT_TRUE(t.app.db.AdminDb);
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT zSNR FROM PlausiTabelle")).value(), QVariant(QStringLiteral("KVQVW")));
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
}

}  // namespace
