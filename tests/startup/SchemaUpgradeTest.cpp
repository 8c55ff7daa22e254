/*
 * Drives the schema upgrade on an installed school: when it is due, what it changes, what it shows
 * and what a failure leaves behind. The tests bring a database into an earlier state where they
 * need one, make the upgrade due by a marker file or a missing table, and run it through the
 * fixture's upgrade(), which counts the notices. Where just the list of changes matters,
 * RunSchemaUpgradeSteps is called directly. The outcome is read back as field properties, index
 * names, rows or dumps of the database files.
 */
#include "StartupFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/data/LessonCheckData.h"
#include "startup/SchemaUpgrade.h"
#include "support/InstalledSchool.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace testing_support;
using platform::db::FieldType;

namespace {

// Counts itself in when made and out when destroyed, so the counter shows how many notices are
// still alive. It holds a reference, so the counter has to outlive the notice.
class CountedNotice : public startup::UpgradeNotice {
public:
    explicit CountedNotice(int& open) : m_open(open) { ++m_open; }
    ~CountedNotice() override { --m_open; }

private:
    int& m_open;
};

class SchemaUpgradeTest : public ::testing::Test {
protected:
    // The file name is appended as it is, so the folder has to end with its separator.
    QString marker(const QString& folder) const { return folder + u"VNEU.TXT"; }
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, which leaves an empty marker on disk.
    void putMarker(const QString& folder) { ASSERT_TRUE(QFile(marker(folder)).open(QIODevice::WriteOnly)); }

    platform::Status upgrade()
    {
        // The upgrade calls this function when it wants a notice. noticesShown grows with each
        // call and never falls, while noticesOpen falls again when the upgrade lets go of the
        // notice.
        return startup::RunSchemaUpgrade(s.app, [this] {
            ++noticesShown;
            return std::make_unique<CountedNotice>(noticesOpen);
        });
    }

    // Gives the properties of a field as the database reports them. An unreadable field list and a
    // missing field both give nullopt, and the name has to match in upper and lower case.
    std::optional<platform::db::FieldInfo> field(platform::db::Database& db, const QString& table, const QString& name)
    {
        const auto fields = db.fields(table);
        if (!fields.ok())
            return std::nullopt;
        for (const auto& f : fields.value())
            if (f.name == name)
                return f;
        return std::nullopt;
    }

    InstalledSchool s;
    int noticesShown = 0;
    int noticesOpen = 0;
};

TEST_F(SchemaUpgradeTest, AFreshInstallationRunsOnlyWhenAskedAndKeepsItsStructure)
{
    const core::Paths& p = s.app.paths;
    // Without a marker the upgrade is not due, and calling it all the same has to succeed without
    // a message or a notice.
    EXPECT_FALSE(startup::SchemaUpgradeDue(s.app));
    ASSERT_TRUE(upgrade().ok());
    EXPECT_TRUE(s.ui.messages.isEmpty());
    EXPECT_EQ(noticesShown, 0);

    // The structure is recorded before the marker is set, so that the comparison after the upgrade
    // covers whatever the run did to both files.
    const QString survey = SchemaDump(p.SurveyDbPath);
    const QString admin = SchemaDump(p.AdminDbPath);
    putMarker(p.DefaultDataDir);
    EXPECT_TRUE(startup::SchemaUpgradeDue(s.app));
    const platform::Status done = upgrade();
    ASSERT_TRUE(done.ok()) << done.error().description.toStdString();

    ASSERT_EQ(s.ui.messages.size(), 1) << s.ui.messages.last().text.toStdString();
    const auto& warning = s.ui.messages.first();
    EXPECT_EQ(warning.title, QStringLiteral("Achtung"));
    EXPECT_EQ(warning.icon, platform::ui::Icon::Warning);
    EXPECT_EQ(warning.text, QStringList({QStringLiteral("  Bitte beachten Sie!"), QString(),
                                         QStringLiteral("  Wenn Sie die Statistik mit Hilfe "),
                                         QStringLiteral("  einer Schulverwaltungssoftware anfertigen, "),
                                         QStringLiteral("  stellen Sie bitte sicher, "),
                                         QStringLiteral("  dass Sie auch dort mit der aktuellen Version arbeiten.")})
                                .join(s.app.LineBreak));
    EXPECT_EQ(noticesShown, 1);
    // The notice was shown once and is destroyed by the time the upgrade returns; a count of 1
    // here would mean that it was still open.
    EXPECT_EQ(noticesOpen, 0);
    EXPECT_FALSE(QFile::exists(marker(p.DefaultDataDir)));
    EXPECT_FALSE(startup::SchemaUpgradeDue(s.app));

    // Every field, table and link the list asks for is there already.
    EXPECT_EQ(FirstDifference(survey, SchemaDump(p.SurveyDbPath)), QString());
    EXPECT_EQ(FirstDifference(admin, SchemaDump(p.AdminDbPath)), QString());

    // The list again changes nothing at all, rows included.
    const QString surveyRows = DatabaseDump(p.SurveyDbPath);
    const QString adminRows = DatabaseDump(p.AdminDbPath);
    const QString keyTableRows = DatabaseDump(p.KeyTablesDbPath);
    // The first run was held to the structure alone, so the dumps with rows are taken after it and
    // compared around this second pass. The steps are called directly because the upgrade has
    // removed its marker and would no longer be due.
    ASSERT_TRUE(startup::RunSchemaUpgradeSteps(s.app).ok());
    EXPECT_EQ(FirstDifference(surveyRows, DatabaseDump(p.SurveyDbPath)), QString());
    EXPECT_EQ(FirstDifference(adminRows, DatabaseDump(p.AdminDbPath)), QString());
    EXPECT_EQ(FirstDifference(keyTableRows, DatabaseDump(p.KeyTablesDbPath)), QString());
}

TEST_F(SchemaUpgradeTest, TheMarkerGoesFromBothFoldersExceptTheSharedProgramFolderOfATerminalServer)
{
    // Both passes use the same installation, so each has to start with an empty message list and
    // with both markers set anew.
    for (const bool terminalServer : {false, true}) {
        SCOPED_TRACE(terminalServer ? "terminal server" : "single PC");
        s.ui.messages.clear();
        s.app.TerminalServerMode = terminalServer;
        putMarker(s.app.paths.DefaultDataDir);
        putMarker(s.app.paths.ProgramDir);
        ASSERT_TRUE(upgrade().ok());
        EXPECT_FALSE(QFile::exists(marker(s.app.paths.DefaultDataDir)));
        // The expected value is the mode itself: on a single PC the marker in the program folder
        // is gone (false), on a terminal server it is still there (true).
        EXPECT_EQ(QFile::exists(marker(s.app.paths.ProgramDir)), terminalServer);
        // The warning about school administration software is for single PCs.
        EXPECT_EQ(s.ui.messages.size(), terminalServer ? 0 : 1);
        // Clears the marker that the terminal server pass leaves behind. After the single PC pass
        // there is nothing to remove, and the result is ignored.
        QFile::remove(marker(s.app.paths.ProgramDir));
    }
}

TEST_F(SchemaUpgradeTest, AnOlderDatabaseGetsWhatItLacks)
{
    platform::db::Database& survey = *s.app.db.SurveyDb;
    platform::db::Database& admin = *s.app.db.AdminDb;
    // The state of an older version: no places of residence, fields missing,
    // a one-character parallel-class letter, the former support-group table.
    ASSERT_TRUE(survey.dropTable(QStringLiteral("Satz94")).ok());
    ASSERT_TRUE(survey.dropField(QStringLiteral("Satz84"), QStringLiteral("K84ZUW")).ok());
    ASSERT_TRUE(survey.dropField(QStringLiteral("Satz03"), QStringLiteral("geändert")).ok());
    // The column is narrowed before the row with the one-character value 'a' goes in, so the
    // upgrade has to widen a column that already holds data.
    ASSERT_TRUE(survey.execute(QStringLiteral("Alter TABLE Satz81 ALTER COLUMN K81P TEXT(1)")).ok());
    ASSERT_TRUE(survey.dropTable(QStringLiteral("Satz90")).ok());
    // The table exists under its present name but with a former field, so a check for the table's
    // name alone would not notice that it is out of date.
    ASSERT_TRUE(survey.createTable({QStringLiteral("Satz90"),
                                    {{QStringLiteral("zSNR"), FieldType::Text, 6},
                                     {QStringLiteral("X90G100P"), FieldType::Integer}},
                                    {}})
                    .ok());
    ASSERT_TRUE(admin.dropField(QStringLiteral("PLTabelle"), QStringLiteral("Standorte")).ok());
    ASSERT_TRUE(admin.dropTable(QStringLiteral("Programmversion")).ok());
    s.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81JG, K81P) VALUES ('100001', '05', 'a')"));

    EXPECT_TRUE(startup::SchemaUpgradeDue(s.app));  // Satz94 is missing: no marker needed
    const platform::Status done = upgrade();
    ASSERT_TRUE(done.ok()) << done.error().description.toStdString();

    EXPECT_EQ(s.ui.messages.size(), 1);  // the warning, and nothing else
    EXPECT_TRUE(survey.tableExists(QStringLiteral("Satz94")));
    EXPECT_FALSE(startup::SchemaUpgradeDue(s.app));
    const auto zuw = field(survey, QStringLiteral("Satz84"), QStringLiteral("K84ZUW"));
    ASSERT_TRUE(zuw);
    EXPECT_EQ(zuw->type, FieldType::Integer);
    // The default comes back as text, hence "0" and not a number.
    EXPECT_EQ(zuw->defaultValue, QStringLiteral("0"));
    const auto changed = field(survey, QStringLiteral("Satz03"), QStringLiteral("geändert"));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->type, FieldType::Date);
    // Just the date within the default is looked for, so the test does not depend on how the
    // database writes the expression around it.
    EXPECT_TRUE(changed->defaultValue.contains(QStringLiteral("2023-05-02"))) << changed->defaultValue.toStdString();
    // The size went from 1 to 2, and the query below shows that the stored letter came through the
    // change.
    EXPECT_EQ(field(survey, QStringLiteral("Satz81"), QStringLiteral("K81P"))->size, 2);
    EXPECT_EQ(s.surveyValue(QStringLiteral("SELECT K81P FROM Satz81 WHERE zSNR = '100001'")).toString(),
              QStringLiteral("a"));
    // Both sides are checked: adding the new field to the former table would not be enough,
    // because the former field has to go as well.
    EXPECT_FALSE(field(survey, QStringLiteral("Satz90"), QStringLiteral("X90G100P")));
    EXPECT_TRUE(field(survey, QStringLiteral("Satz90"), QStringLiteral("X90DFKGR")));
    EXPECT_EQ(field(admin, QStringLiteral("PLTabelle"), QStringLiteral("Standorte"))->type, FieldType::Boolean);
    EXPECT_TRUE(admin.tableExists(QStringLiteral("Programmversion")));
}

// A database whose residence coordinates are 16-bit columns gets columns
// that take a Gauss-Krüger value; its rows stay.
TEST_F(SchemaUpgradeTest, TheCoordinatesOfAPlaceOfResidenceTakeMillions)
{
    platform::db::Database& survey = *s.app.db.SurveyDb;
    // A 16-bit column ends at 32767, so a value such as 5629412 cannot be stored until the column
    // is widened to Long.
    for (const char* column : {"X94KoHo", "X94KoRe"})
        ASSERT_TRUE(survey.execute(u"Alter TABLE Satz94 ALTER COLUMN " + QLatin1String(column) + u" SHORT").ok());
    // Makes sure that the narrowing took effect; otherwise the check for Long after the upgrade
    // would pass without any change having been made.
    ASSERT_EQ(field(survey, QStringLiteral("Satz94"), QStringLiteral("X94KoHo"))->type, FieldType::Integer);
    // Zero fits the narrow column, so the row can exist before the upgrade and be carried through
    // it.
    s.survey(QStringLiteral("INSERT INTO Satz94 (zSNR, X94Satz81ID, X94WO, X94KoHo, X94KoRe) VALUES ('100001', 1, 'Ort', 0, 0)"));
    // Satz94 is still there, so its absence cannot make the upgrade due as in the test above; the
    // marker does, this time in the program folder.
    putMarker(s.app.paths.ProgramDir);
    const platform::Status done = upgrade();
    ASSERT_TRUE(done.ok()) << done.error().description.toStdString();
    for (const char* column : {"X94KoHo", "X94KoRe"})
        EXPECT_EQ(field(survey, QStringLiteral("Satz94"), QLatin1String(column))->type, FieldType::Long) << column;
    // The update finds the row by its place name, so reading back 5629412 proves two things: the
    // row was kept and the column takes the large value.
    s.survey(QStringLiteral("UPDATE Satz94 SET X94KoHo = 5629412, X94KoRe = 2506318 WHERE X94WO = 'Ort'"));
    EXPECT_EQ(s.surveyValue(QStringLiteral("SELECT X94KoHo FROM Satz94 WHERE X94WO = 'Ort'")).toLongLong(), 5629412);
}

// The teaching lines of a database from before had their index on the
// school number alone; the upgrade puts the index by school, unit and
// position in its place, and a failure on the way leaves the old one.
TEST_F(SchemaUpgradeTest, TheTeachingLinesGetTheirIndexByUnitInPlaceOfTheOldOne)
{
    platform::db::Database& survey = *s.app.db.SurveyDb;
    const QString table = QStringLiteral("Satz71");
    // Swaps the present index for the former one on the school number, which is the state the
    // upgrade is meant to find.
    const auto olderState = [&] {
        ASSERT_TRUE(survey.dropIndex(table, QStringLiteral("zSNRUENR")).ok());
        ASSERT_TRUE(survey.createIndex(table, {QStringLiteral("zSNR"), {QStringLiteral("zSNR")}}).ok());
    };
    // The installation has to start with the present index alone, or the swap below would not give
    // the former state.
    ASSERT_EQ(survey.indexNames(table), QStringList{QStringLiteral("zSNRUENR")});
    olderState();
    s.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71ZM) VALUES ('100001', '0002', '1', 'H')"));
    s.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71ZM) VALUES ('100001', '0001', '1', 'H')"));

    // Another object holds the new index's name: its making fails after the
    // old index went, and the old one is back.
    const auto native = [&](const char* sql) {
        // Opens a connection of its own to the same file and bypasses the Database class, since
        // the index needed here carries the name of one table but belongs to another. The
        // connection is closed again before the upgrade runs.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(s.app.paths.SurveyDbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    // Index names are unique within an SQLite database, whatever table they belong to, so this
    // index on Satz72 blocks the making of one with the same name for Satz71. Naming BINARY makes
    // the statement independent of the collation declared for the column.
    native("CREATE INDEX \"Satz71.zSNRUENR\" ON Satz72 (zSNR COLLATE BINARY)");
    putMarker(s.app.paths.DefaultDataDir);
    ASSERT_FALSE(upgrade().ok());
    EXPECT_EQ(survey.indexNames(table), QStringList{QStringLiteral("zSNR")});
    // The failed run has kept the marker, so the upgrade is still due and the second attempt below
    // needs no new one.
    EXPECT_TRUE(startup::SchemaUpgradeDue(s.app));
    // The teaching lines can still be loaded after the failure, and both rows are there.
    const auto lines = plausi::data::LoadCheckDataSatz71(s.app);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines.value().size(), 2);

    // With the name free again, the same upgrade goes through from the state the failed run left.
    native("DROP INDEX \"Satz71.zSNRUENR\"");
    const platform::Status done = upgrade();
    ASSERT_TRUE(done.ok()) << done.error().description.toStdString();
    EXPECT_EQ(survey.indexNames(table), QStringList{QStringLiteral("zSNRUENR")});
    EXPECT_EQ(s.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = '100001'")).toInt(), 2);
    // Run again, the list leaves the index as it is.
    ASSERT_TRUE(startup::RunSchemaUpgradeSteps(s.app).ok());
    EXPECT_EQ(survey.indexNames(table), QStringList{QStringLiteral("zSNRUENR")});
}

// The findings of a database from before had their index on the school
// number alone; the upgrade puts the indexes by school and form and by
// school and Id in its place and keeps the findings.
TEST_F(SchemaUpgradeTest, TheFindingsGetTheirIndexesBySchoolAndFormAndIdInPlaceOfTheOldOne)
{
    platform::db::Database& admin = *s.app.db.AdminDb;
    const QString table = QStringLiteral("PlausiTabelle");
    // Written in sorted order, because indexes() sorts the names it reads: "zSNRBeleg" comes
    // before "zSNRId".
    const QStringList current{QStringLiteral("zSNRBeleg"), QStringLiteral("zSNRId")};
    const auto indexes = [&] {
        QStringList names = admin.indexNames(table);
        names.sort();
        return names;
    };
    ASSERT_EQ(indexes(), current);
    // Both present indexes have to go before the former one is made, so that the upgrade meets the
    // former index alone.
    for (const QString& index : current)
        ASSERT_TRUE(admin.dropIndex(table, index).ok());
    ASSERT_TRUE(admin.createIndex(table, {QStringLiteral("zSNR"), {QStringLiteral("zSNR")}}).ok());
    // The two findings differ in form and Id but share the school number, so the count of 2 below
    // covers both.
    s.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 8, '05a', 'AB1', '1')"));
    s.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 6, 'LEHK', 'BM1', '2')"));

    putMarker(s.app.paths.DefaultDataDir);
    const platform::Status done = upgrade();
    ASSERT_TRUE(done.ok()) << done.error().description.toStdString();
    EXPECT_EQ(indexes(), current);
    const auto kept = admin.scalar(QStringLiteral("SELECT Count(*) FROM PlausiTabelle WHERE zSNR = '100001'"));
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.value().toInt(), 2);
    // Run again, the list leaves the index as it is.
    ASSERT_TRUE(startup::RunSchemaUpgradeSteps(s.app).ok());
    EXPECT_EQ(indexes(), current);
}

TEST_F(SchemaUpgradeTest, AFailingStatementEndsTheRunAndTheMarkerStaysForTheNextStart)
{
    putMarker(s.app.paths.DefaultDataDir);
    // Without L61JJ the statement that widens it fails.
    ASSERT_TRUE(s.app.db.SurveyDb->dropField(QStringLiteral("Satz61"), QStringLiteral("L61JJ")).ok());
    // The marker made the upgrade due, so the run gets as far as the list and stops there with the
    // database's error.
    const platform::Status done = upgrade();
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().number, 3265);
    EXPECT_TRUE(QFile::exists(marker(s.app.paths.DefaultDataDir)));
    // The notice has to be closed on the way out of a failed run too, or it would stay on the
    // screen.
    EXPECT_EQ(noticesOpen, 0);
    EXPECT_TRUE(startup::SchemaUpgradeDue(s.app));
}

TEST_F(SchemaUpgradeTest, FirstNamesAreSplitOffOnlyWhenNoTeacherOfTheSchoolHasOne)
{
    // One teacher, Anna, never has a first name of her own; the cases differ in the second
    // teacher's. The expected text lists last name|first name for each teacher, sorted by the last
    // name field.
    struct Case {
        const char* name;
        const char* secondFirstName;  // null: none
        const char* expected;
    };
    // In the first case both names are split at the comma: "Muster, Anna" becomes Muster and Anna.
    // In the second, Jan's own first name stops the splitting for the whole school, so "Berg, Jan"
    // stays whole and Anna's first name stays null.
    const Case cases[] = {
        {"nobody has a first name", nullptr, "Berg|Jan;Muster|Anna"},
        {"one teacher has one", "Jan", "Berg, Jan|Jan;Muster, Anna|<null>"},
    };
    putMarker(s.app.paths.DefaultDataDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the teachers of the case before, as a first name left over would decide the next
        // case.
        s.survey(QStringLiteral("DELETE * FROM Satz61"));
        s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61SatzID, L61LEHK, L61LNAM) VALUES ('100001', 1, 'MUS', "
                                "'Muster, Anna')"));
        // The first name is bound as a parameter so that one statement serves both cases: a null
        // pointer becomes an empty QVariant, which stores no first name.
        s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61SatzID, L61LEHK, L61LNAM, L61VNAM) VALUES ('100001', 2, "
                                "'BER', 'Berg, Jan', ?)"),
                 {c.secondFirstName ? QVariant(QString::fromUtf8(c.secondFirstName)) : QVariant()});
        ASSERT_TRUE(startup::RunSchemaUpgradeSteps(s.app).ok());
        QStringList rows;
        auto rs = s.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT L61LNAM, L61VNAM FROM Satz61 WHERE zSNR = '100001' ORDER BY L61LNAM"));
        ASSERT_TRUE(rs.ok());
        for (; !rs.value()->eof(); (void)rs.value()->moveNext()) {
            // Null is written out as <null>, so a first name stored as an empty string would not
            // pass for a missing one.
            const QVariant first = rs.value()->value(QStringLiteral("L61VNAM"));
            rows << rs.value()->value(QStringLiteral("L61LNAM")).toString() + u'|'
                        + (first.isNull() ? QStringLiteral("<null>") : first.toString());
        }
        EXPECT_EQ(rows.join(u';'), QString::fromUtf8(c.expected));
    }
}

}  // namespace
