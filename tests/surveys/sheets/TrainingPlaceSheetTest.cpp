/*
 * Tests the rules behind the training place sheet without opening a window. They cover finding a
 * municipality key for a place, validating a cell, deleting empty count rows, the footer sums, the
 * drop-down lists and the state of the toolbars. Apart from the toolbar rules, which are a plain
 * function of four values, the tests use a vocational college whose rows they insert themselves.
 * Several of them put an apostrophe into a value to show that it reaches the statement as a
 * parameter.
 */
#include "SheetFixture.h"
#include "support/DatabaseFaults.h"

#include "surveys/sheets/SheetWindowRules.h"
#include "surveys/sheets/TrainingPlaceSheet.h"

using namespace sheets_testing;
using namespace surveys::sheets;

namespace {

// A sum's value, -1 for a failed read.
qint64 valueOf(const platform::Result<qint64>& sum)
{
    // The sums expected in these tests are 0 or more, so a failed read can't be mistaken for one
    // of them, not even for an empty sum.
    return sum.ok() ? sum.value() : -1;
}

class TrainingPlaceSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each of the two places stands in one table only, so a lookup that skipped either table
        // would fail for one of them.
        s.t.keyTables(QStringLiteral("INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) "
                                     "VALUES ('05999001', '59999', 'Testort', 1)"));
        s.t.keyTables(QStringLiteral("INSERT INTO Bundesländer (REGSCHL, PLZ, Ort, Sortierung) "
                                     "VALUES ('07999000', '69999', 'Testland', 2)"));
    }

    int countRows()
    {
        // Counts the rows of this school alone; a row of another school has to be counted
        // separately.
        return s.t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz85 WHERE zSNR = ?"), {s.school()}).toInt();
    }

    SheetSchool s{QStringLiteral("100005"), QStringLiteral("BK")};
};

TEST_F(TrainingPlaceSheet, MunicipalityKeyComesFromThePlaceTablesThenTheStates)
{
    EXPECT_EQ(TrainingPlaceMunicipalityKey(s.t.app, QStringLiteral("Testort")), QStringLiteral("05999001"));
    EXPECT_EQ(TrainingPlaceMunicipalityKey(s.t.app, QStringLiteral("Testland")), QStringLiteral("07999000"));
    // A place that neither table knows gives an empty key, not an error.
    EXPECT_EQ(TrainingPlaceMunicipalityKey(s.t.app, QStringLiteral("Nirgendwo")), QString());
    // A place with an apostrophe is a bound value, not part of the statement.
    EXPECT_EQ(TrainingPlaceMunicipalityKey(s.t.app, QStringLiteral("x' OR '1'='1")), QString());
}

TEST_F(TrainingPlaceSheet, UnknownPlacesAreRefusedWithTheirMessage)
{
    // The result is the message to show, so an empty one means that the value is accepted.
    EXPECT_FALSE(ValidateTrainingPlaceCell(s.t.app, QStringLiteral("X96AO"), QStringLiteral("Testort")));
    EXPECT_FALSE(ValidateTrainingPlaceCell(s.t.app, QStringLiteral("X96AO"), QStringLiteral("Testland")));
    // 32767 is the largest value a signed 16-bit column holds and must still pass, while 40000
    // below is beyond it.
    EXPECT_FALSE(ValidateTrainingPlaceCell(s.t.app, QStringLiteral("X96S"), QStringLiteral("32767")));
    // A text that is refused as a place or as a count passes in X96GMKZ: the rule depends on the
    // column the cell belongs to.
    EXPECT_FALSE(ValidateTrainingPlaceCell(s.t.app, QStringLiteral("X96GMKZ"), QStringLiteral("Nirgendwo")));
    // A count the column cannot hold is refused at its cell.
    for (const char* count : {"40000", "Nirgendwo", "", "-1"}) {
        const auto m = ValidateTrainingPlaceCell(s.t.app, QStringLiteral("X96S"), QString::fromLatin1(count));
        // The message is dereferenced next, so the test must stop here if there is none.
        ASSERT_TRUE(m) << count;
        EXPECT_EQ(m->text, PupilCountRefused().text);
    }
    // O'Hara must end in the ordinary message for an unknown place; its apostrophe mustn't disturb
    // the lookup.
    for (const char* place : {"Nirgendwo", "O'Hara"}) {
        const auto m = ValidateTrainingPlaceCell(s.t.app, QStringLiteral("X96AO"), QString::fromLatin1(place));
        ASSERT_TRUE(m) << place;
        EXPECT_EQ(m->text, QStringLiteral("Falscher Ort.\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder "
                                          "Auswahlbox."));
        EXPECT_EQ(m->title, QStringLiteral("Eingabefehler"));
    }
}

TEST_F(TrainingPlaceSheet, OnlyCountRowsWithBothCountsZeroAreDeleted)
{
    // Filled by position: year 01, two empty fields, 4 pupils.
    const QVariant id = s.addClass({QStringLiteral("01"), {}, {}, 4});
    // Three rows that differ only in their counts: 0 and 0 is to be deleted, while 0 and 4 and
    // also Null and 0 are to stay, because an empty count isn't a 0.
    for (const QVariantList& counts : {QVariantList{0, 0}, QVariantList{0, 4}, QVariantList{QVariant(), 0}})
        s.t.survey(QStringLiteral("INSERT INTO Satz85 (K85Satz81ID, zSNR, K85XYKL, K85BET, K85TR) VALUES (?, ?, 'AB1', ?, ?)"),
                   {id, s.school(), counts.at(0), counts.at(1)});
    // Both counts are 0 here too, but the row belongs to another school, so the delete must leave
    // it alone even though it hangs on the same class.
    s.t.survey(QStringLiteral("INSERT INTO Satz85 (K85Satz81ID, zSNR, K85XYKL, K85BET, K85TR) VALUES (?, '999999', 'AB1', 0, 0)"),
               {id});
    ASSERT_TRUE(DeleteEmptyTrainingCountRows(s.t.app).ok());
    EXPECT_EQ(countRows(), 2);
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz85 WHERE zSNR = '999999'")).toInt(), 1);
    // The remaining rows of the school add up to 0 + 4 and 0, with Null adding nothing.
    EXPECT_EQ(valueOf(TrainingCountSum(s.t.app, id)), 4);
}

TEST_F(TrainingPlaceSheet, FooterSums)
{
    // The class of structure Z01 is there to show that the school's sum includes it: 7 + 5 = 12.
    ClassRow z;
    z.xykl = QStringLiteral("ZZ1");
    z.sgl = QStringLiteral("Z01");
    z.pupils = 7;
    (void)s.addClass(z);
    ClassRow c;
    c.xykl = QStringLiteral("AB1");
    c.pupils = 5;
    const QVariant id = s.addClass(c);
    // Two places of one class, 3 + 2 = 5, so the sum has to run over more than one row.
    for (int pupils : {3, 2})
        s.t.survey(QStringLiteral("INSERT INTO Satz96 (X96Satz81ID, zSNR, X96AO, X96S) VALUES (?, ?, 'Testort', ?)"),
                   {id, s.school(), pupils});
    s.t.survey(QStringLiteral("INSERT INTO Satz85 (K85Satz81ID, zSNR, K85XYKL, K85BET, K85TR) VALUES (?, ?, 'AB1', 3, 4)"),
               {id, s.school()});
    EXPECT_EQ(valueOf(SchoolPupilSum(s.t.app)), 12);
    EXPECT_EQ(valueOf(TrainingPlacePupilSum(s.t.app, id)), 5);
    // Without a class the sum is a successful 0, not a failure; valueOf would turn a failure into
    // -1.
    EXPECT_EQ(valueOf(TrainingPlacePupilSum(s.t.app, QVariant())), 0);
    // The sum takes both count columns of the row, 3 + 4 = 7.
    EXPECT_EQ(valueOf(TrainingCountSum(s.t.app, id)), 7);
    EXPECT_EQ(valueOf(TrainingCountSum(s.t.app, QVariant())), 0);

    // A sum that cannot be read is a failure, never a 0.
    for (const char* table : {"Satz81", "Satz96", "Satz85"})
        testing_support::FailReadsOf(s.t.app.paths.SurveyDbPath, QString::fromLatin1(table));
    const platform::Result<qint64> failedSums[] = {SchoolPupilSum(s.t.app), TrainingPlacePupilSum(s.t.app, id),
                                                   TrainingCountSum(s.t.app, id)};
    for (const platform::Result<qint64>& failed : failedSums) {
        ASSERT_FALSE(failed.ok());
        // The error has to carry a number of its own, so that a caller can report what went wrong.
        EXPECT_NE(failed.error().number, 0);
    }
}

// The drop-down lists of the vocational class list take the school form and
// the school number as bound values: a form holding an apostrophe lists its
// own rows, the class teachers are the school's own.
TEST_F(TrainingPlaceSheet, ClassListDropDownsBindTheSchoolFormAndNumber)
{
    const SheetWindowParameters p = TrainingPlaceWindowParameters(s.t.app.school);
    // Runs a list's statement with the parameters that belong to it and returns the first column
    // as texts. A failed read is reported together with the statement and gives an empty list,
    // which keeps value() from being called on an error.
    const auto firstColumn = [](platform::db::Database& db, const surveys::kld::ClassList& list) {
        auto column = db.firstColumn(list.statement, list.params);
        EXPECT_TRUE(column.ok()) << list.statement.toStdString();
        QStringList texts;
        for (const QVariant& v : column.ok() ? column.value() : QVariantList())
            texts << v.toString();
        return texts;
    };

    // The doubled apostrophe stores the form as B'. The second row, for the plain form B, is the
    // one that must not appear: X1 is expected and X2 is not.
    s.t.keyTables(QStringLiteral("INSERT INTO ZulJahrgänge (Schulform, Jahrgang, Beschreibung) VALUES ('B''', 'X1', 'a')"));
    s.t.keyTables(QStringLiteral("INSERT INTO ZulJahrgänge (Schulform, Jahrgang, Beschreibung) VALUES ('B', 'X2', 'b')"));
    s.t.keyTables(QStringLiteral("INSERT INTO Förderschwerpunkt (SF, FSP, Beschreibung, Flag) VALUES ('B''', 'Y1', 'c', '1')"));
    // The form changes after p was built, and the lists requested from here on are expected to
    // follow the new form.
    s.t.app.school.SchoolForm = QStringLiteral("B'");
    const surveys::kld::ClassList grades = SheetClassFilterList(s.t.app, p, QStringLiteral("K81JGT"));
    // The parameter holds the form unchanged, with a single apostrophe; doubling it is needed only
    // inside a literal, as in the inserts above.
    EXPECT_EQ(grades.params, QVariantList{QStringLiteral("B'")});
    EXPECT_EQ(firstColumn(*s.t.app.db.KeyTablesDb, grades), QStringList{QStringLiteral("X1")});
    const surveys::kld::ClassList foci = SheetClassFilterList(s.t.app, p, QStringLiteral("K81FSP"));
    EXPECT_EQ(firstColumn(*s.t.app.db.KeyTablesDb, foci), QStringList{QStringLiteral("Y1")});

    s.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'OWN')"), {s.school()});
    // A teacher of another school, who would show up in the list if the school number weren't
    // applied.
    s.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100001', 'OTH')"));
    const surveys::kld::ClassList teachers = SheetClassFilterList(s.t.app, p, QStringLiteral("K81LEHK"));
    EXPECT_EQ(teachers.params, QVariantList{s.school()});
    // The teachers are read from the survey database, whereas the grades and foci above come from
    // the key tables.
    EXPECT_EQ(firstColumn(*s.t.app.db.SurveyDb, teachers), QStringList{QStringLiteral("OWN")});
}

TEST(TrainingToolbars, TheInsertsExcludeEachOtherAndTheCountsHoldOneRow)
{
    // Inputs first, then the expected state by position. The first flag is false only while a
    // count row is begun, the second is true once there are place rows, the third is false when a
    // count row exists or a place is begun, and the fourth follows countRow.
    struct Case {
        int placeRows;
        bool countRow, placeBegun, countBegun;
        TrainingToolbarState expected;
    };
    const Case cases[] = {
        {0, false, false, false, {true, false, true, false}},
        {2, false, false, false, {true, true, true, false}},
        {2, true, false, false, {true, true, false, true}},
        {0, false, true, false, {true, false, false, false}},
        {1, false, false, true, {false, true, true, false}},
        {1, true, true, false, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        const TrainingToolbarState got = TrainingToolbarStateFor(c.placeRows, c.countRow, c.placeBegun, c.countBegun);
        EXPECT_EQ(got, c.expected) << c.placeRows << c.countRow << c.placeBegun << c.countBegun;
    }
}

}  // namespace
