// The class-key passes: school-entry phase, upper school, part-class marks.
#include "core/housekeeping/ClassKeys.h"
#include "core/housekeeping/ClassRenaming.h"

#include "support/HousekeepingFixture.h"

using namespace core;
using testing_support::HousekeepingTest;

namespace {

// Exercises the passes that rewrite class codes and the keys copied from them, against a survey
// database filled row by row. A class row holds its code in K81KLAK, and other tables repeat that
// code in a KLAKX column next to the id of the class, so each scenario inserts classes with
// dependent rows, runs one pass and compares the stored rows as text. Rows of a second school show
// that a pass stays within the school logged in. Dumps taken before and after a run prove two
// further rules: a failed pass leaves the rows as they were, and a repeated pass changes nothing.
const QStringList kClassColumns = {QStringLiteral("K81SatzID"), QStringLiteral("zSNR"),   QStringLiteral("K81JG"),
                                   QStringLiteral("K81P"),      QStringLiteral("K81TK"),  QStringLiteral("K81KLAK"),
                                   QStringLiteral("K81JGT"),    QStringLiteral("K81KART"), QStringLiteral("K81SGL"),
                                   QStringLiteral("K81S"),      QStringLiteral("K81SW"),  QStringLiteral("K81AL"),
                                   QStringLiteral("K81ALW")};

class ClassKeysTest : public HousekeepingTest {
protected:
    // Builds the class code itself from grade and parallel, so "02" with "b" is stored as "02b".
    // The part mark is left out of the code; only the keys of the detail rows carry it, as in
    // "02b01". The default structure is an empty string and not null, a difference on which the
    // pass for school 164264 depends.
    void addClass(qint64 id, const QString& school, const QString& grade, const QVariant& parallel,
                  const QVariant& part, const QVariant& partGrade, const QVariant& kind = {},
                  const QVariant& structure = QString(), const QVariantList& counts = {20, 10, 2, 1})
    {
        // The values follow the order of kClassColumns. The first nine are listed here and the
        // last four columns come from counts, so a caller passing its own counts has to give four.
        // A null parallel adds nothing to the code, which leaves a bare grade such as "11".
        insert(QStringLiteral("Satz81"), kClassColumns,
               QVariantList{id, school, grade, parallel, part,
                            QString(grade + (parallel.isNull() ? QString() : parallel.toString())), partGrade, kind,
                            structure}
                   + counts);
    }
    // Serves several tables because their columns differ only in the prefix: "K83" yields
    // K83Satz81ID and K83KLAKX. The key is stored as given and is not checked against the class,
    // which lets a scenario start from a stale or a null key.
    void detail(const QString& table, const QString& prefix, const QVariant& parent, const QString& school,
                const QVariant& key)
    {
        insert(table, {prefix + u"Satz81ID", QStringLiteral("zSNR"), prefix + u"KLAKX"}, {parent, school, key});
    }
    // Gives the row a fixed count of 5 and a fixed creation date, so a row the pass leaves in
    // place can be told from one it creates, whose count comes from the class.
    void origin(const QVariant& parent, const QString& school, const QString& key, int id, const QString& kind)
    {
        insert(QStringLiteral("Satz82"),
               {QStringLiteral("K82Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"),
                QStringLiteral("K82SATZID"), QStringLiteral("K82KART"), QStringLiteral("K82S"), QStringLiteral("erstellt")},
               {parent, school, key, id, kind, 5, QDate(2023, 1, 10)});
    }
    // The active mark is stored as -1 for true and 0 for false. The counts fill S4222, S4222W and
    // S4250 in that order, so three values are needed.
    void religion(const QString& school, const QString& grade, const QVariant& track, bool active,
                  const QVariantList& counts)
    {
        insert(QStringLiteral("Satz42"),
               {QStringLiteral("zSNR"), QStringLiteral("S42SL"), QStringLiteral("S42SGL"), QStringLiteral("aktiv"),
                QStringLiteral("S4222"), QStringLiteral("S4222W"), QStringLiteral("S4250")},
               QVariantList{school, grade, track, active ? -1 : 0} + counts);
    }
    // A null parallel and an empty one are different stored values, and callers pass both to show
    // that a line counts as having no parallel either way.
    void teaching(const QString& school, const QString& grade, const QVariant& parallel, const QVariant& part = {})
    {
        insert(QStringLiteral("Satz71"),
               {QStringLiteral("zSNR"), QStringLiteral("U71JG"), QStringLiteral("U71P"), QStringLiteral("U71TK")},
               {school, grade, parallel, part});
    }
    // Sorted by class id, which the passes keep, so a row stays at its place in the expected text
    // even when its code changes. K81SORT is included because the upper-school pass fills it.
    QString classes()
    {
        return rows(QStringLiteral("SELECT K81SatzID, zSNR, K81JG, K81KLAK, K81TK, K81JGT, K81KART, K81SORT FROM Satz81 "
                                   "ORDER BY K81SatzID"));
    }
    // Sorts by school, class id and then key, not by insertion. A renamed key can therefore move
    // in the result: after "05a" becomes "06a" it is listed behind "05ab".
    QString keys(const QString& table, const QString& prefix)
    {
        return rows(u"SELECT zSNR, " + prefix + u"Satz81ID, " + prefix + u"KLAKX FROM " + table + u" ORDER BY zSNR, "
                    + prefix + u"Satz81ID, " + prefix + u"KLAKX");
    }
    // The tables whose full contents are compared when a pass must leave no trace or must change
    // nothing on a second run. A table missing from this list could change without such a
    // comparison noticing.
    const QStringList allTables = {QStringLiteral("Satz81"), QStringLiteral("Satz82"), QStringLiteral("Satz83"),
                                   QStringLiteral("Satz87"), QStringLiteral("Satz94"), QStringLiteral("Satz95"),
                                   QStringLiteral("Satz98"), QStringLiteral("Satz42"), QStringLiteral("Satz71"),
                                   QStringLiteral("Satz85"), QStringLiteral("Satz96")};
};

// --- School-entry phase ------------------------------------------------------------

TEST_F(ClassKeysTest, EntryPhaseClassesGetTheirNewCodesInEveryTable)
{
    const QString a = QStringLiteral("100001");
    // The second school holds the same grade and code as the first, so a statement lacking the
    // school condition would show up in the expected texts.
    const QString b = QStringLiteral("100002");
    addClass(40001, a, QStringLiteral("01"), QStringLiteral("a"), QVariant(), QStringLiteral("01"), QStringLiteral("JU"));
    // Grade and part grade are converted independently of each other: grade "02" becomes "2E"
    // while part grade "01" becomes "E1". The next class has the same code but part grade "02",
    // which becomes "E2".
    addClass(40002, a, QStringLiteral("02"), QStringLiteral("b"), QStringLiteral("01"), QStringLiteral("01"));
    // Counts other than the default make it visible that the origin row created by the pass takes
    // its figures, 18, 9, 3 and 1, from this class.
    addClass(40003, a, QStringLiteral("02"), QStringLiteral("b"), QStringLiteral("02"), QStringLiteral("02"), {},
             QString(), {18, 9, 3, 1});
    addClass(40009, b, QStringLiteral("01"), QStringLiteral("a"), QVariant(), QStringLiteral("01"), QStringLiteral("JU"));
    detail(QStringLiteral("Satz83"), QStringLiteral("K83"), 40001, a, QStringLiteral("01a"));
    detail(QStringLiteral("Satz83"), QStringLiteral("K83"), 40009, b, QStringLiteral("01a"));
    detail(QStringLiteral("Satz94"), QStringLiteral("X94"), 40002, a, QStringLiteral("02b01"));
    detail(QStringLiteral("Satz98"), QStringLiteral("X98"), 40001, a, QStringLiteral("01a"));
    // This class has part grade "01", so its origin row is kept and only its key changes. The
    // running number 3 is the highest of the school, hence the new row below gets 4.
    origin(40001, a, QStringLiteral("01a"), 3, QStringLiteral("V"));
    origin(40003, a, QStringLiteral("02b02"), 1, QStringLiteral("V"));
    origin(40003, a, QStringLiteral("02b02"), 2, QStringLiteral("W"));
    religion(a, QStringLiteral("01"), QString(), true, {1, 1, 0});
    religion(a, QStringLiteral("02"), QString(), true, {2, 1, 0});
    // A line with a parallel takes the grade code, "02" to "2E". The two lines after it have none,
    // null or empty, and take the part-grade code instead, "01" to "E1".
    teaching(a, QStringLiteral("02"), QStringLiteral("a"));
    teaching(a, QStringLiteral("01"), QVariant());
    teaching(a, QStringLiteral("01"), QString());
    teaching(b, QStringLiteral("01"), QVariant());

    ASSERT_TRUE(NormaliseClassCodes(t.app).ok());

    // Set because at least one class code was rewritten in this run.
    EXPECT_TRUE(t.app.housekeeping.EntryPhaseRekeyed);
    // The kind "JU" turns into "RK" along with the code, while a null kind stays null. Part marks
    // are kept, and the class of the other school still reads "01a" and "JU".
    EXPECT_EQ(classes(), QStringLiteral("40001|100001|1E|1Ea|<null>|E1|RK|<null>;"
                                        "40002|100001|2E|2Eb|01|E1|<null>|<null>;"
                                        "40003|100001|2E|2Eb|02|E2|<null>|<null>;"
                                        "40009|100002|01|01a|<null>|01|JU|<null>"));
    EXPECT_EQ(keys(QStringLiteral("Satz83"), QStringLiteral("K83")), QStringLiteral("100001|40001|1Ea;100002|40009|01a"));
    EXPECT_EQ(keys(QStringLiteral("Satz94"), QStringLiteral("X94")), QStringLiteral("100001|40002|2Eb01"));
    EXPECT_EQ(keys(QStringLiteral("Satz98"), QStringLiteral("X98")), QStringLiteral("100001|40001|1Ea"));
    // The second-year part class has one origin row of kind "04" in place
    // of its two, with the next running number of the school.
    EXPECT_EQ(rows(QStringLiteral("SELECT K82Satz81ID, K82SATZID, zSNR, K82SNR, K82KLAKX, K82KART, K82S, K82SW, K82AL, "
                                  "K82ALW, HFehler, MFehler, Hinweis, geprüft, erstellt, aktiv, K82SF FROM Satz82 "
                                  "ORDER BY K82SATZID")),
              QStringLiteral("40001|3|100001|<null>|1Ea|V|5|<null>|<null>|<null>|0|0|0|<null>|10.01.2023|0|<null>;"
                             "40003|4|100001|100001|2Eb02|04|18|9|3|1|0|0|0|31.03.1953|02.05.2023|-1|G"));
    EXPECT_EQ(rows(QStringLiteral("SELECT S42SL FROM Satz42 ORDER BY S42SL")), QStringLiteral("1E;2E"));
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, U71JG FROM Satz71 ORDER BY U71SatzID")),
              QStringLiteral("100001|2E;100001|E1;100001|E1;100002|01"));
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // The converted codes must not be taken for input again. The flag describes the latest run, so
    // a second pass that finds nothing to rewrite sets it back to false.
    const QString once = dump(allTables);
    ASSERT_TRUE(NormaliseClassCodes(t.app).ok());
    EXPECT_EQ(dump(allTables), once);
    EXPECT_FALSE(t.app.housekeeping.EntryPhaseRekeyed);
}

TEST_F(ClassKeysTest, AnEntryPhaseClassTakesItsDetailRowsAlongWithoutCountingAsRewritten)
{
    const QString a = QStringLiteral("100001");
    // The class already carries its new code while the rows around it still hold "01a", so their
    // keys have to be derived from the class and cannot depend on its code having changed in the
    // same run.
    addClass(40001, a, QStringLiteral("1E"), QStringLiteral("a"), QVariant(), QStringLiteral("E1"));
    origin(40001, a, QStringLiteral("01a"), 1, QStringLiteral("V"));
    detail(QStringLiteral("Satz98"), QStringLiteral("X98"), 40001, a, QStringLiteral("01a"));
    // The grade of a religion row is converted from its own value and does not wait for a class to
    // be rewritten.
    religion(a, QStringLiteral("01"), QString(), true, {1, 1, 0});

    ASSERT_TRUE(NormaliseClassCodes(t.app).ok());

    // Updated detail and religion rows do not set the flag; only rewritten classes do.
    EXPECT_FALSE(t.app.housekeeping.EntryPhaseRekeyed);
    EXPECT_EQ(keys(QStringLiteral("Satz82"), QStringLiteral("K82")), QStringLiteral("100001|40001|1Ea"));
    EXPECT_EQ(keys(QStringLiteral("Satz98"), QStringLiteral("X98")), QStringLiteral("100001|40001|1Ea"));
    EXPECT_EQ(rows(QStringLiteral("SELECT S42SL FROM Satz42")), QStringLiteral("1E"));
}

TEST_F(ClassKeysTest, EntryPhaseVariantsOfSchoolsAndForms)
{
    {
        SCOPED_TRACE("school 164264 rewrites only classes with an empty structure");
        // Each block logs in to a school of its own and reads back just that school's rows, so the
        // blocks can share one database without affecting each other.
        login(QStringLiteral("164264"), QStringLiteral("G "));
        const QString n = QStringLiteral("164264");
        addClass(40001, n, QStringLiteral("01"), QStringLiteral("a"), QVariant(), QStringLiteral("01"), {},
                 QStringLiteral("A"));
        // Null does not count as empty here: this class keeps "01b", as the one with structure "A"
        // keeps "01a", and only the empty string leads to "1Ec". The part grade becomes "E1" for
        // all three.
        addClass(40002, n, QStringLiteral("01"), QStringLiteral("b"), QVariant(), QStringLiteral("01"), {}, QVariant());
        addClass(40003, n, QStringLiteral("01"), QStringLiteral("c"), QVariant(), QStringLiteral("01"), {}, QString());
        ASSERT_TRUE(NormaliseClassCodes(t.app).ok());
        EXPECT_EQ(rows(QStringLiteral("SELECT K81KLAK, K81JGT FROM Satz81 WHERE zSNR = '164264' ORDER BY K81SatzID")),
                  QStringLiteral("01a|E1;01b|E1;1Ec|E1"));
    }
    {
        SCOPED_TRACE("Waldorf teaching lines by their part mark");
        login(QStringLiteral("100007"), QStringLiteral("FW"));
        const QString n = QStringLiteral("100007");
        teaching(n, QStringLiteral("01"), QVariant(), QStringLiteral("A"));
        // The mark is recognised despite its trailing blank. With "A" or "S" the grade becomes a
        // part-grade code, "02" to "E2"; the lines marked "B" or carrying only a parallel keep
        // "01".
        teaching(n, QStringLiteral("02"), QVariant(), QStringLiteral("S "));
        teaching(n, QStringLiteral("01"), QVariant(), QStringLiteral("B"));
        teaching(n, QStringLiteral("01"), QStringLiteral("a"), QVariant());
        ASSERT_TRUE(NormaliseClassCodes(t.app).ok());
        EXPECT_EQ(rows(QStringLiteral("SELECT U71JG FROM Satz71 WHERE zSNR = '100007' ORDER BY U71SatzID")),
                  QStringLiteral("E1;E2;01;01"));
    }
    {
        SCOPED_TRACE("a special-needs school keeps the grades of its religion rows");
        login(QStringLiteral("100004"), QStringLiteral("S "));
        const QString n = QStringLiteral("100004");
        // The class is still converted to "1Ea", which shows that the exception concerns the
        // religion rows and not the whole pass.
        addClass(40010, n, QStringLiteral("01"), QStringLiteral("a"), QVariant(), QStringLiteral("01"));
        religion(n, QStringLiteral("01"), QString(), true, {1, 1, 0});
        ASSERT_TRUE(NormaliseClassCodes(t.app).ok());
        EXPECT_EQ(rows(QStringLiteral("SELECT K81KLAK FROM Satz81 WHERE zSNR = '100004'")), QStringLiteral("1Ea"));
        EXPECT_EQ(rows(QStringLiteral("SELECT S42SL FROM Satz42 WHERE zSNR = '100004'")), QStringLiteral("01"));
    }
}

// Codes rewritten in part would be delivered as they stand: a write that
// fails anywhere in the pass ends it, every row is as it was, and the
// failure is returned for the caller to tell.
TEST_F(ClassKeysTest, AWriteThatFailsEndsThePassWithEveryRowAsItWas)
{
    const QString a = QStringLiteral("100001");
    addClass(40001, a, QStringLiteral("01"), QStringLiteral("a"), QVariant(), QStringLiteral("01"));
    addClass(40002, a, QStringLiteral("01"), QStringLiteral("c"), QVariant(), QStringLiteral("01"));
    addClass(40003, a, QStringLiteral("02"), QStringLiteral("d"), QVariant(), QStringLiteral("02"));
    detail(QStringLiteral("Satz83"), QStringLiteral("K83"), 40001, a, QStringLiteral("01a"));
    detail(QStringLiteral("Satz83"), QStringLiteral("K83"), 40002, a, QStringLiteral("01c"));
    // Two origin rows under a class of part grade "02" make the pass replace them by one new row.
    // Without them no insert into Satz82 would take place and the second case could not fail.
    origin(40003, a, QStringLiteral("02d"), 1, QStringLiteral("V"));
    origin(40003, a, QStringLiteral("02d"), 2, QStringLiteral("W"));
    teaching(a, QStringLiteral("01"), QVariant());
    // Describes one write to be refused: the table, the kind of statement and an optional
    // condition on the row. An empty condition refuses that statement for every row of the table.
    struct Case {
        const char* name;
        const char* table;
        const char* event;
        const char* condition;
    };
    const Case cases[] = {
        {"the second class", "Satz81", "UPDATE", "OLD.K81SatzID = 40002"},
        {"the replacing origin row", "Satz82", "INSERT", ""},
        {"the teaching lines", "Satz71", "UPDATE", ""},
    };
    // Taken once, before any failure is set up. Each case is compared with this same state, so
    // leftovers of an earlier case would be caught as well.
    const QString before = dump(allTables);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The condition of the first case names class 40002 alone, so the update of class 40001
        // can succeed and must be undone afterwards.
        failOn(QLatin1String(c.table), QLatin1String(c.event), QLatin1String(c.condition));
        EXPECT_FALSE(NormaliseClassCodes(t.app).ok());
        // The refusal has to be lifted before the next round; otherwise a later case could fail on
        // this table and never reach its own.
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
        EXPECT_EQ(dump(allTables), before);
        EXPECT_FALSE(t.app.housekeeping.EntryPhaseRekeyed);
    }
    // With writes possible again the same data passes in full, so the failed runs left nothing
    // behind that blocks a later one.
    ASSERT_TRUE(NormaliseClassCodes(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT K81KLAK, K81JGT FROM Satz81 ORDER BY K81SatzID")),
              QStringLiteral("1Ea|E1;1Ec|E1;2Ed|E2"));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(ClassKeysTest, RenamingAClassKeyTouchesOnlyTheSchoolsRowsOfThatKey)
{
    const QString a = QStringLiteral("100001");
    const QString b = QStringLiteral("100002");
    const std::pair<const char*, const char*> tables[] = {{"Satz82", "K82"}, {"Satz83", "K83"}, {"Satz87", "K87"},
                                                          {"Satz94", "X94"}, {"Satz95", "X95"}, {"Satz98", "X98"}};
    // Every table gets the same five rows. "05ab" would be caught by a comparison of beginnings,
    // the row of the other school by a missing school condition, and "XX3" by reading the
    // placeholder as a pattern.
    for (const auto& [table, prefix] : tables) {
        detail(QLatin1String(table), QLatin1String(prefix), 1, a, QStringLiteral("05a"));
        detail(QLatin1String(table), QLatin1String(prefix), 1, a, QStringLiteral("05ab"));
        detail(QLatin1String(table), QLatin1String(prefix), 1, b, QStringLiteral("05a"));
        detail(QLatin1String(table), QLatin1String(prefix), 1, a, QStringLiteral("XX3"));
        detail(QLatin1String(table), QLatin1String(prefix), 2, a, QStringLiteral("07'x"));
    }
    ASSERT_TRUE(RenameClassInDetails(t.app, QStringLiteral("05a"), QStringLiteral("06a")).ok());
    // A placeholder key matches only itself, and no row carries "XX9".
    ASSERT_TRUE(RenameClassInDetails(t.app, QStringLiteral("XX9"), QStringLiteral("07b")).ok());
    // Keys are values: an apostrophe renames the row that carries it.
    ASSERT_TRUE(RenameClassInDetails(t.app, QStringLiteral("07'x"), QStringLiteral("08'y")).ok());
    for (const auto& [table, prefix] : tables) {
        // This table is filled like the others but is not part of the common renaming; its
        // unchanged keys are checked separately below.
        if (QLatin1String(table) == u"Satz98")
            continue;
        SCOPED_TRACE(table);
        EXPECT_EQ(keys(QLatin1String(table), QLatin1String(prefix)),
                  QStringLiteral("100001|1|05ab;100001|1|06a;100001|1|XX3;100001|2|08'y;100002|1|05a"));
    }
    // The migration rows have their own operation.
    const QString untouched98 = QStringLiteral("100001|1|05a;100001|1|05ab;100001|1|XX3;100001|2|07'x;100002|1|05a");
    EXPECT_EQ(keys(QStringLiteral("Satz98"), QStringLiteral("X98")), untouched98);
    // The same two renames, now for this table alone. "07'x" stays in the expected text because no
    // rename for it is requested here.
    ASSERT_TRUE(RenameClassInSatz98(t.app, QStringLiteral("05a"), QStringLiteral("06a")).ok());
    ASSERT_TRUE(RenameClassInSatz98(t.app, QStringLiteral("XX9"), QStringLiteral("07b")).ok());
    EXPECT_EQ(keys(QStringLiteral("Satz98"), QStringLiteral("X98")),
              QStringLiteral("100001|1|05ab;100001|1|06a;100001|1|XX3;100001|2|07'x;100002|1|05a"));
}

TEST_F(ClassKeysTest, RenamingStopsAtTheFirstFailingTable)
{
    const QString a = QStringLiteral("100001");
    // Listed in the order in which the renaming visits the tables, since the expected keys below
    // are matched by position.
    const std::pair<const char*, const char*> tables[] = {
        {"Satz82", "K82"}, {"Satz83", "K83"}, {"Satz87", "K87"}, {"Satz94", "X94"}, {"Satz95", "X95"}};
    for (const auto& [table, prefix] : tables)
        detail(QLatin1String(table), QLatin1String(prefix), 1, a, QStringLiteral("05a"));
    failOn(QStringLiteral("Satz87"), QStringLiteral("UPDATE"));

    EXPECT_FALSE(RenameClassInDetails(t.app, QStringLiteral("05a"), QStringLiteral("06a")).ok());
    // The failure strikes at the third table. The two before it keep the new key, so the renaming
    // does not undo its own earlier steps, and the two after it are not reached.
    const char* expected[] = {"06a", "06a", "05a", "05a", "05a"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(tables[i].first);
        EXPECT_EQ(keys(QLatin1String(tables[i].first), QLatin1String(tables[i].second)),
                  u"100001|1|" + QLatin1String(expected[i]));
    }
    // The failure is reported through the returned status alone; the user sees no message.
    EXPECT_TRUE(messageTexts().isEmpty());
}

// --- Upper school ---------------------------------------------------------------------

class UpperSchoolTest : public ClassKeysTest {
protected:
    // The base set-up has to run first, as it prepares the application whose login and options are
    // then replaced. With AgeStructureOption off, the keys in Satz95 are left out of the
    // conversion.
    void SetUp() override
    {
        ClassKeysTest::SetUp();
        login(QStringLiteral("100002"), QStringLiteral("GY"));
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = false;
    }
};

TEST_F(UpperSchoolTest, GradesElevenToThirteenBecomePhasesInEveryTable)
{
    const QString n = QStringLiteral("100002");
    addClass(40020, n, QStringLiteral("12"), QStringLiteral("a"), QVariant(), QStringLiteral("12"));
    // The part grade is already "E1" and stays so, while grade "11" becomes "EF". The key "11b01"
    // of its detail row thus turns into "EFb01", with the part mark kept at the end.
    addClass(40021, n, QStringLiteral("11"), QStringLiteral("b"), QStringLiteral("01"), QStringLiteral("E1"));
    addClass(40029, QStringLiteral("100003"), QStringLiteral("12"), QStringLiteral("a"), QVariant(), QStringLiteral("12"));
    for (const auto& [table, prefix] : {std::pair{"Satz83", "K83"}, std::pair{"Satz94", "X94"},
                                        std::pair{"Satz95", "X95"}, std::pair{"Satz98", "X98"}})
        detail(QLatin1String(table), QLatin1String(prefix), 40020, n, QStringLiteral("12a"));
    detail(QStringLiteral("Satz82"), QStringLiteral("K82"), 40021, n, QStringLiteral("11b01"));
    teaching(n, QStringLiteral("12"), QStringLiteral("a"));
    teaching(n, QStringLiteral("05"), QStringLiteral("a"));
    teaching(QStringLiteral("100003"), QStringLiteral("12"), QStringLiteral("a"));
    religion(n, QStringLiteral("12"), QString(), true, {3, 1, 0});

    // Only mode 0 does anything.
    const QString before = dump(allTables);
    // Another mode counts as success, so a caller cannot tell from the status whether anything was
    // converted.
    ASSERT_TRUE(NormaliseUpperSchoolClasses(t.app, 1).ok());
    EXPECT_EQ(dump(allTables), before);

    ASSERT_TRUE(NormaliseUpperSchoolClasses(t.app, 0).ok());

    // Converted classes also receive sort value 1; the class of the other school keeps a null
    // there.
    EXPECT_EQ(classes(), QStringLiteral("40020|100002|Q1|Q1a|<null>|Q1|<null>|1;"
                                        "40021|100002|EF|EFb|01|E1|<null>|1;"
                                        "40029|100003|12|12a|<null>|12|<null>|<null>"));
    EXPECT_EQ(keys(QStringLiteral("Satz83"), QStringLiteral("K83")), QStringLiteral("100002|40020|Q1a"));
    EXPECT_EQ(keys(QStringLiteral("Satz94"), QStringLiteral("X94")), QStringLiteral("100002|40020|Q1a"));
    // The age-structure sheet is switched off: its keys stay.
    EXPECT_EQ(keys(QStringLiteral("Satz95"), QStringLiteral("X95")), QStringLiteral("100002|40020|12a"));
    EXPECT_EQ(keys(QStringLiteral("Satz98"), QStringLiteral("X98")), QStringLiteral("100002|40020|Q1a"));
    EXPECT_EQ(keys(QStringLiteral("Satz82"), QStringLiteral("K82")), QStringLiteral("100002|40021|EFb01"));
    EXPECT_EQ(rows(QStringLiteral("SELECT X98SORT FROM Satz98")), QStringLiteral("1"));
    // A converted teaching line gets the phase in U71XYKL as well as in its grade. Grade "05" is
    // outside the conversion, so that field stays null.
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, U71JG, U71XYKL FROM Satz71 ORDER BY U71SatzID")),
              QStringLiteral("100002|Q1|Q1;100002|05|<null>;100003|12|<null>"));
    // No "Q1" row existed for this track, so the old row is itself converted and keeps its count
    // of 3.
    EXPECT_EQ(rows(QStringLiteral("SELECT S42SL, S42SORT, S4222 FROM Satz42")), QStringLiteral("Q1|1|3"));

    const QString once = dump(allTables);
    ASSERT_TRUE(NormaliseUpperSchoolClasses(t.app, 0).ok());
    EXPECT_EQ(dump(allTables), once);
}

TEST_F(UpperSchoolTest, ABareClassJoinsTheExistingBareClassOfItsPhaseAsPartClassOne)
{
    const QString n = QStringLiteral("100002");
    // Both this class and 40032 have no parallel, so after "11" becomes "EF" they would share the
    // code "EF" and their detail keys could not be told apart. Part marks separate them: the
    // newcomer gets "01" and the class already there "02".
    addClass(40030, n, QStringLiteral("EF"), QString(), QVariant(), QStringLiteral("EF"));
    addClass(40031, n, QStringLiteral("EF"), QStringLiteral("a"), QVariant(), QStringLiteral("EF"));
    addClass(40032, n, QStringLiteral("11"), QString(), QVariant(), QStringLiteral("11"));
    detail(QStringLiteral("Satz83"), QStringLiteral("K83"), 40030, n, QStringLiteral("EF"));
    detail(QStringLiteral("Satz83"), QStringLiteral("K83"), 40031, n, QStringLiteral("EFa"));
    detail(QStringLiteral("Satz83"), QStringLiteral("K83"), 40032, n, QStringLiteral("11"));

    ASSERT_TRUE(NormaliseUpperSchoolClasses(t.app, 0).ok());

    // Only the converted class 40032 gets a sort value. The existing bare class changes its part
    // mark and nothing else shown here.
    EXPECT_EQ(classes(), QStringLiteral("40030|100002|EF|EF|02|EF|<null>|<null>;"
                                        "40031|100002|EF|EFa|<null>|EF|<null>|<null>;"
                                        "40032|100002|EF|EF|01|EF|<null>|1"));
    // The parallel class EFa keeps its key.
    EXPECT_EQ(keys(QStringLiteral("Satz83"), QStringLiteral("K83")),
              QStringLiteral("100002|40030|EF02;100002|40031|EFa;100002|40032|EF01"));
}

TEST_F(UpperSchoolTest, ReligionCountsOfTheOldGradesJoinTheRowsOfTheSameTrack)
{
    const QString n = QStringLiteral("100002");
    religion(n, QStringLiteral("EF"), QStringLiteral("A"), true, {10, 5, 1});
    // A null count adds nothing, so S4222W stays 5, while S4222 becomes 10 + 3 = 13. S4250 is not
    // summed: the row joined keeps its own 1 although this one carries 7.
    religion(n, QStringLiteral("11"), QStringLiteral("A"), true, {3, QVariant(), 7});
    religion(n, QStringLiteral("11"), QStringLiteral("A"), false, {100, 100, 100});  // not active: only deleted
    // Tracks are matched as well as grades. Grade "12" exists for track "B" only, so this row
    // keeps 4 while the "B" row grows from 6 to 8.
    religion(n, QStringLiteral("Q1"), QStringLiteral("A"), true, {4, 0, 0});
    religion(n, QStringLiteral("Q1"), QStringLiteral("B"), true, {6, 0, 0});
    religion(n, QStringLiteral("12"), QStringLiteral("B"), true, {2, 2, 0});
    // With no row to join, this one is converted in place to "Q2" and keeps its counts 9 and 4.
    religion(n, QStringLiteral("13"), QStringLiteral("C"), true, {9, 4, 0});  // no Q2 row of its track
    religion(QStringLiteral("100003"), QStringLiteral("11"), QStringLiteral("A"), true, {1, 1, 1});

    ASSERT_TRUE(NormaliseUpperSchoolClasses(t.app, 0).ok());

    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, S42SL, S42SGL, S4222, S4222W, S4250, S42SORT FROM Satz42 "
                                  "ORDER BY zSNR, S42SL, S42SGL")),
              QStringLiteral("100002|EF|A|13|5|1|1;"
                             "100002|Q1|A|4|0|0|1;"
                             "100002|Q1|B|8|2|0|1;"
                             "100002|Q2|C|9|4|0|1;"
                             "100003|11|A|1|1|1|<null>"));
}

TEST_F(UpperSchoolTest, AFailingStatementLeavesEveryRowAsItWas)
{
    const QString n = QStringLiteral("100002");
    addClass(40020, n, QStringLiteral("12"), QStringLiteral("a"), QVariant(), QStringLiteral("12"));
    detail(QStringLiteral("Satz83"), QStringLiteral("K83"), 40020, n, QStringLiteral("12a"));
    teaching(n, QStringLiteral("12"), QStringLiteral("a"));
    // Would also be converted by a complete run, so the dump covers a class, a detail row, a
    // teaching line and a religion row at once.
    religion(n, QStringLiteral("12"), QString(), true, {3, 1, 0});
    const QString before = dump(allTables);
    // The class and its details are rewritten before the teaching lines fail.
    failOn(QStringLiteral("Satz71"), QStringLiteral("UPDATE"));

    const platform::Status s = NormaliseUpperSchoolClasses(t.app, 0);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(dump(allTables), before);
}

// --- Part-class keys --------------------------------------------------------------------

TEST_F(ClassKeysTest, PartClassMarksGetTwoCharactersAndKeysFollowTheirClasses)
{
    const QString a = QStringLiteral("100001");
    // A mark of one character is padded with a leading zero, "2" to "02" and "A" to "0A", while
    // "10" and "01" already have two. The class of the other school keeps "3".
    addClass(40040, a, QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("05"));
    addClass(40041, a, QStringLiteral("06"), QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("06"));
    addClass(40042, a, QStringLiteral("07"), QStringLiteral("c"), QStringLiteral("10"), QStringLiteral("07"));
    addClass(40043, a, QStringLiteral("07"), QStringLiteral("c"), QStringLiteral("01"), QStringLiteral("07"));
    addClass(40049, QStringLiteral("100002"), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("3"),
             QStringLiteral("05"));
    const QStringList origins = {QStringLiteral("K82Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"),
                                 QStringLiteral("K82TK")};
    // A four-character key ending in a single digit mark is widened by a zero before it: "05a1"
    // becomes "05a01", and the mark in K82TK goes from "1" to "01".
    insert(QStringLiteral("Satz82"), origins, {40040, a, QStringLiteral("05a1"), QStringLiteral("1")});
    // Five characters that begin with the code of the class, "05a", are left alone; only the
    // separate mark "2" is padded.
    insert(QStringLiteral("Satz82"), origins, {40040, a, QStringLiteral("05a12"), QStringLiteral("2")});
    // The digit stands before the letter, so the last character is no digit mark and the key
    // stays. The letter mark "A" stays too, unlike the same mark on a class.
    insert(QStringLiteral("Satz82"), origins, {40040, a, QStringLiteral("051a"), QStringLiteral("A")});
    // A five-character key is compared with its class: "05b" does not match "05a" and is replaced,
    // while the ending "01" is kept, giving "05a01".
    insert(QStringLiteral("Satz82"), origins, {40040, a, QStringLiteral("05b01"), QStringLiteral("10")});
    insert(QStringLiteral("Satz82"), origins, {40049, QStringLiteral("100002"), QStringLiteral("05a1"),
                                               QStringLiteral("1")});
    detail(QStringLiteral("Satz85"), QStringLiteral("K85"), 40040, a, QStringLiteral("05b01"));
    detail(QStringLiteral("Satz87"), QStringLiteral("K87"), 40040, a, QStringLiteral("05a2"));
    // This key is widened in the same way as those of Satz82, from "05a2" to "05a02".
    detail(QStringLiteral("Satz98"), QStringLiteral("X98"), 40043, a, QVariant());
    teaching(a, QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("A"));
    teaching(a, QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("3"));
    teaching(a, QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("10"));

    ASSERT_TRUE(PadPartClassKeys(t.app).ok());

    EXPECT_EQ(rows(QStringLiteral("SELECT K81TK FROM Satz81 ORDER BY K81SatzID")),
              QStringLiteral("02;0A;10;01;3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, K82KLAKX, K82TK FROM Satz82 ORDER BY zSNR, K82KLAKX, K82TK")),
              QStringLiteral("100001|051a|A;100001|05a01|01;100001|05a01|10;100001|05a12|02;100002|05a1|1"));
    // Five-character keys of Satz85 are not compared with their class.
    EXPECT_EQ(keys(QStringLiteral("Satz85"), QStringLiteral("K85")), QStringLiteral("100001|40040|05b01"));
    EXPECT_EQ(keys(QStringLiteral("Satz87"), QStringLiteral("K87")), QStringLiteral("100001|40040|05a02"));
    // A missing key is the class code, without the part-class mark.
    EXPECT_EQ(keys(QStringLiteral("Satz98"), QStringLiteral("X98")), QStringLiteral("100001|40043|07c"));
    // Letter marks of the teaching lines stay.
    EXPECT_EQ(rows(QStringLiteral("SELECT U71TK FROM Satz71 ORDER BY U71SatzID")), QStringLiteral("A;03;10"));

    // Padded marks and keys already have their full length, so a second run must not add another
    // zero.
    const QString once = dump(allTables);
    ASSERT_TRUE(PadPartClassKeys(t.app).ok());
    EXPECT_EQ(dump(allTables), once);
}

TEST_F(ClassKeysTest, PartClassKeysWithoutTheFormerOriginDetailsTable)
{
    // Asserted, because the rest would prove nothing if the table were still present.
    ASSERT_TRUE(survey().dropTable(QStringLiteral("Satz86")).ok());
    const QString a = QStringLiteral("100001");
    addClass(40040, a, QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("02"), QStringLiteral("05"));
    detail(QStringLiteral("Satz87"), QStringLiteral("K87"), 40040, a, QStringLiteral("05a2"));
    ASSERT_TRUE(PadPartClassKeys(t.app).ok());
    // The keys are still padded, so the absent table is neither a failure nor a reason to end the
    // pass early.
    EXPECT_EQ(keys(QStringLiteral("Satz87"), QStringLiteral("K87")), QStringLiteral("100001|40040|05a02"));
}

TEST_F(ClassKeysTest, AFailingRowEndsThePartClassPassAndLeavesEveryRowAsItWas)
{
    const QString a = QStringLiteral("100001");
    // A complete pass would change the mark here to "02" and the key in Satz82 to "05a01". If
    // either change outlived the failure in Satz98, the dump would differ.
    addClass(40040, a, QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("05"));
    detail(QStringLiteral("Satz82"), QStringLiteral("K82"), 40040, a, QStringLiteral("05a1"));
    detail(QStringLiteral("Satz98"), QStringLiteral("X98"), 40040, a, QStringLiteral("05a2"));
    const QString before = dump(allTables);
    failOn(QStringLiteral("Satz98"), QStringLiteral("UPDATE"));

    EXPECT_FALSE(PadPartClassKeys(t.app).ok());
    EXPECT_EQ(dump(allTables), before);
}

}  // namespace
