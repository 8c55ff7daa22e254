/*
 * Checks how rule tables are read from the key tables database into memory and served by row and
 * field. A definition names the table, builds its SELECT from the application's current state and
 * lists the typed fields; loading runs that SELECT and keeps the rows under the definition's name.
 * The fixture tests drive this with a small table of their own, changing the school form between
 * loads to change the selection. The last test goes through one real loader, whose rows end up in
 * the application's shared plausibility state.
 */
#include "plausi/RuleTables.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/ClassRuleTables.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace plausi;
using testing_support::InstalledSchool;

namespace {

class RuleTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Anzahl is a text column although the definition reads it as an integer, so the rows can
        // hold values that don't convert.
        ASSERT_TRUE(t.app.db.KeyTablesDb->createTable({QStringLiteral("Regel"),
                                                       {{QStringLiteral("SF"), platform::db::FieldType::Text, 2},
                                                        {QStringLiteral("Wert"), platform::db::FieldType::Text, 10},
                                                        {QStringLiteral("Anzahl"), platform::db::FieldType::Text, 10}},
                                                       {}}).ok());
        // With 'G ' four rows match: a plain number, nulls, a word, and 40000, which is numeric
        // but above the signed 16-bit limit of 32767 and is expected to read as 0.
        const char* rows[] = {"('G ', 'a', '12')", "('G ', Null, Null)", "('G ', 'c', 'zwölf')",
                              "('G ', 'd', '40000')", "('GY', 'e', '1')"};
        for (const char* r : rows)
            ASSERT_TRUE(t.app.db.KeyTablesDb->execute(u"INSERT INTO Regel (SF, Wert, Anzahl) VALUES " + QString::fromLatin1(r)).ok());
        def.name = QStringLiteral("Regel");
        // The school form is read when the statement is built, not here, so a test picks its rows
        // by setting SchoolForm before it loads.
        def.select = [](core::App& app) -> platform::db::BoundStatement {
            return {QStringLiteral("SELECT * From Regel Where SF = ?;"), {app.school.SchoolForm}};
        };
        def.fields = {{QStringLiteral("Wert"), RuleFieldType::Text}, {QStringLiteral("Anzahl"), RuleFieldType::Integer},
                      {QStringLiteral("Fehlt"), RuleFieldType::Text}};
    }
    InstalledSchool t;
    RuleTableDef def;
    RuleTables tables;
};

TEST_F(RuleTablesTest, RowsOfTheSelectionWithEmptyValuesForNullAndNonNumbers)
{
    t.app.school.SchoolForm = QStringLiteral("G ");
    EXPECT_TRUE(tables.load(t.app, def).ok());
    const RuleRows& rows = tables.rows(QStringLiteral("Regel"));
    ASSERT_EQ(rows.count(), 4);
    struct Case { int row; const char* text; int number; };
    // Row numbers follow the order of insertion, as the SELECT has no ORDER BY.
    const Case cases[] = {{0, "a", 12}, {1, "", 0}, {2, "c", 0}, {3, "d", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(rows.text(c.row, QStringLiteral("Wert")), QString::fromUtf8(c.text)) << c.row;
        EXPECT_EQ(rows.integer(c.row, QStringLiteral("Anzahl")), c.number) << c.row;
        EXPECT_EQ(rows.text(c.row, QStringLiteral("Fehlt")), QString());  // not in the table: empty
    }
}

TEST_F(RuleTablesTest, AnEmptySelectionIsReadAgainAndALoadReplacesTheRows)
{
    // SetUp inserts no 'GE' row, so this load succeeds with nothing: an empty selection is not a
    // failure.
    t.app.school.SchoolForm = QStringLiteral("GE");
    EXPECT_TRUE(tables.loadWhenEmpty(t.app, def).ok());
    EXPECT_EQ(tables.count(QStringLiteral("Regel")), 0);
    ASSERT_TRUE(t.app.db.KeyTablesDb->execute(QStringLiteral("INSERT INTO Regel (SF, Wert) VALUES ('GE', 'neu')")).ok());
    EXPECT_TRUE(tables.loadWhenEmpty(t.app, def).ok());
    EXPECT_EQ(tables.count(QStringLiteral("Regel")), 1);

    // loadWhenEmpty goes by whether rows are held, not by whether the selection has changed, so
    // the 'GE' row stays until load is called.
    t.app.school.SchoolForm = QStringLiteral("GY");
    EXPECT_TRUE(tables.loadWhenEmpty(t.app, def).ok());  // loaded: kept
    EXPECT_EQ(tables.rows(QStringLiteral("Regel")).text(0, 0), QStringLiteral("neu"));
    EXPECT_TRUE(tables.load(t.app, def).ok());  // loaded again: only the new rows
    EXPECT_EQ(tables.count(QStringLiteral("Regel")), 1);
    EXPECT_EQ(tables.rows(QStringLiteral("Regel")).text(0, 0), QStringLiteral("e"));
    tables.release(QStringLiteral("Regel"));
    EXPECT_EQ(tables.count(QStringLiteral("Regel")), 0);
}

// A table that cannot be read, from the start or on its way through the
// rows, leaves no rows (never a part of them) and returns its failure for
// the caller to decide; the loader itself shows nothing.
TEST_F(RuleTablesTest, ATableThatCannotBeReadLeavesNoRowsAndReturnsTheFailure)
{
    // More rows than the database layer reads at once, so that the read
    // fails on its way through them.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(t.app.db.KeyTablesDb
                        ->execute(QStringLiteral("INSERT INTO Regel (SF, Wert) VALUES ('GE', ?)"), {QString::number(i)})
                        .ok());
    t.app.school.SchoolForm = QStringLiteral("GE");
    // A good load first, so that the count of 0 below proves the failed load also dropped the 100
    // rows held before it.
    ASSERT_TRUE(tables.load(t.app, def).ok());
    ASSERT_EQ(tables.count(QStringLiteral("Regel")), 100);
    {
        const testing_support::FailingRowReads damaged(QStringLiteral("KVQTABS.MDB"));
        const platform::Status read = tables.load(t.app, def);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(tables.count(QStringLiteral("Regel")), 0);
        // The failed load left nothing, so this call reads again and must report the failure too,
        // not pass the empty table off as loaded.
        EXPECT_FALSE(tables.loadWhenEmpty(t.app, def).ok());
        EXPECT_EQ(tables.count(QStringLiteral("Regel")), 0);
    }
    // Only the statement changes; the definition's name is still Regel, so the count is asked for
    // under that name.
    def.select = [](core::App&) { return platform::db::BoundStatement{QStringLiteral("SELECT * FROM Fehlt"), {}}; };
    const platform::Status missing = tables.load(t.app, def);
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error().description.isEmpty());
    EXPECT_EQ(tables.count(QStringLiteral("Regel")), 0);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

}  // namespace

namespace {

TEST(ClassRuleTablesTest, AdmissibleGradesOfTheSchoolsForm)
{
    InstalledSchool t;
    // A row of a school list (SNR set) is not one of the form's plain rows.
    ASSERT_TRUE(t.app.db.KeyTablesDb->execute(QStringLiteral(
        "INSERT INTO ZulJahrgänge_Kurzbez (Schulform, Jahrgang, Sortierung, SNR) VALUES ('G ', '05', 5, '10')")).ok());
    t.app.school.CurrentSchoolNumber = QStringLiteral("100001");
    t.app.school.SchoolForm = QStringLiteral("G ");
    EXPECT_TRUE(LoadRuleTableZulJahrgaenge_Kurzbez(t.app, QStringLiteral("KLD")).ok());
    const RuleRows& rows = State(t.app).rules.rows(QStringLiteral("ZulJahrgaenge_Kurzbez"));
    QStringList grades;
    for (int i = 0; i < rows.count(); ++i)
        grades.append(rows.text(i, 0) + u':' + QString::number(rows.integer(i, 1)));
    // Sorting makes the comparison independent of the order in which the database returns the
    // rows. The inserted row would show up as "05:5".
    grades.sort();
    EXPECT_EQ(grades, (QStringList{QStringLiteral("03:3"), QStringLiteral("04:4"), QStringLiteral("1E:1"),
                                   QStringLiteral("2E:2")}));

    // The value equals the SNR of the row inserted above, so that single row replaces the four
    // plain ones.
    t.app.school.G8ListSchoolForm = QStringLiteral("10");  // the school list's rows instead
    EXPECT_TRUE(LoadRuleTableZulJahrgaenge_Kurzbez(t.app, QStringLiteral("KLD")).ok());
    EXPECT_EQ(State(t.app).rules.count(QStringLiteral("ZulJahrgaenge_Kurzbez")), 1);
}

}  // namespace
