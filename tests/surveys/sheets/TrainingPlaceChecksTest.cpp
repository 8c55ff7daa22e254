/*
 * Runs the training place checks on a vocational college and compares what they leave behind with
 * the expected findings and counters. The fixture prepares the catalogue of Beleg 15 and two known
 * places; each test then adds classes with their rows in Satz96 (places) and Satz85 (counts) and
 * starts RunTrainingPlaceChecks. Findings come back from PlausiTabelle as "code|Art|Info", the
 * counters from the class row in Satz81. The last test needs no school, as it asks only which
 * structures count as training structures.
 */
#include "SheetFixture.h"

#include "plausi/TotalCheck.h"
#include "surveys/sheets/checks/TrainingPlaceCheckRun.h"
#include "support/StoredAsFound.h"

using namespace sheets_testing;
using namespace surveys::sheets::checks;
using plausi::CheckRunMode;

namespace {

struct Place {
    const char* place;
    const char* municipality;
    int pupils;
};

// A Satz85 row; a null text stores Null.
struct Counts {
    // Texts rather than numbers, so that a case can store "x" in a count column as well as a
    // figure or Null.
    const char* bet;
    const char* tr;
};

QVariant stored(const char* v)
{
    return v ? QVariant(QString::fromLatin1(v)) : QVariant();
}

class TrainingPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The checks record findings under survey number 4; with 2, as one test below shows, they
        // record none.
        s.t.app.SurveyNumber = 4;
        QHash<QString, QString> codes;
        for (const char* c : {"XA1", "XA2", "XB", "XC", "XD", "XE", "XGB", "XH", "XI"})
            codes.insert(QString::fromLatin1(c), QStringLiteral("H"));
        // Insert replaces the "H" that the loop gave XE. The class decides the Art of the finding:
        // XE comes out as Art 2, the "H" codes as Art 1.
        codes.insert(QStringLiteral("XE"), QStringLiteral("M"));
        s.catalogue(15, codes);
        // Testort is known only from the place table and Testland only from the states, so the
        // sound case with both places needs both tables to be consulted. Any other municipality
        // key, such as 99999999, is unknown to the checks.
        s.t.keyTables(QStringLiteral("INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) "
                                     "VALUES ('05999001', '59999', 'Testort', 1)"));
        s.t.keyTables(QStringLiteral("INSERT INTO Bundesländer (REGSCHL, PLZ, Ort, Sortierung) "
                                     "VALUES ('07999000', '69999', 'Testland', 2)"));
    }

    // A class of the college with its places and, when given, its Satz85
    // rows (under its own short name and part class unless told otherwise).
    QVariant addClass(const QString& xykl, const QString& tk, const QString& sgl, int pupils,
                      const QVector<Place>& places, const QVector<Counts>& counts = {},
                      const QString& countTk = QStringLiteral("="))
    {
        // The places always take the class's own short name and part class. Only the count rows
        // can be moved to another part class through countTk, where "=" stands for the class's
        // own.
        ClassRow c;
        c.jg = QStringLiteral("01");
        c.xykl = xykl;
        c.tk = tk;
        c.sgl = sgl;
        c.pupils = pupils;
        // The class has to come first, because its id links the Satz96 and Satz85 rows to it.
        const QVariant id = s.addClass(c);
        for (const Place& p : places)
            s.t.survey(QStringLiteral("INSERT INTO Satz96 (X96Satz81ID, zSNR, X96XYKL, X96TK, X96AO, X96GMKZ, X96S) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {id, s.school(), xykl, tk, QString::fromLatin1(p.place), QString::fromLatin1(p.municipality),
                        p.pupils});
        for (const Counts& n : counts)
            // Counts as the file may hold them, a text among them.
            testing_support::InsertAsFound(
                s.t.app.paths.SurveyDbPath,
                QStringLiteral("INSERT INTO Satz85 (K85Satz81ID, zSNR, K85XYKL, K85TK, K85BET, K85TR) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {id, s.school(), xykl, countTk == u"=" ? tk : countTk, stored(n.bet), stored(n.tr)});
        return id;
    }

    // Reads the first class row with this short name, so it suits tests that give each short name
    // a single class. The three counts are turned into ints, which makes a Null read as 0;
    // geprüftS3 stays a variant so that a test can tell Null from a value.
    QVariantList counters(const QString& xykl)
    {
        auto rs = s.t.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT HFehlerS3, MFehlerS3, HinweisS3, geprüftS3 FROM Satz81 WHERE zSNR = ? AND K81XYKL = ?"),
            {s.school(), xykl});
        EXPECT_TRUE(rs.ok() && !rs.value()->eof());
        if (!rs.ok() || rs.value()->eof())
            return {};
        return {rs.value()->value(0).toInt(), rs.value()->value(1).toInt(), rs.value()->value(2).toInt(),
                rs.value()->value(3)};
    }

    SheetSchool s{QStringLiteral("100005"), QStringLiteral("BK")};
};

TEST_F(TrainingPlace, EachCheckFindsItsConditionAndPassesWithoutIt)
{
    struct Case {
        const char* name;
        const char* sgl;
        int pupils;
        QVector<Place> places;
        QVector<Counts> counts;
        QVector<const char*> expected;  // code|Art|Info of the class
    };
    // The numbers are chosen so that one condition fails at a time where possible. With 6 pupils,
    // places adding up to 5 and counts of 6 + 0, XC is found while XI stays silent. With 5 pupils,
    // places of 5 and counts of 2 + 2 = 4, it is the reverse. In the case of the two unknown keys,
    // 1 + 3 places and 4 + 0 counts both match the 4 pupils, which leaves just the two XA1.
    const QVector<Case> cases = {
        {"a sound training class", "A02", 5, {{"Testort", "05999001", 3}, {"Testland", "07999000", 2}}, {{"3", "2"}}, {}},
        {"a sound class of another structure", "B01", 4, {}, {}, {}},
        {"the structure A02 without any row", "A02", 20, {}, {}, {"XC|1| ", "XD|1| ", "XGB|1| ", "XI|1| "}},
        {"unknown municipality keys, one per row",
         "A01",
         4,
         {{"Irgendwo", "99999999", 1}, {"Nirgends", "88888888", 3}},
         {{"4", "0"}},
         {"XA1|1|Ausbildungsort = Irgendwo", "XA1|1|Ausbildungsort = Nirgends"}},
        {"a place without pupils and pupils without a place",
         "A03",
         2,
         {{"Testort", "05999001", 0}, {"", "05999001", 2}},
         {{"2", "0"}},
         {"XB|1|Ausbildungsort = ", "XB|1|Ausbildungsort = Testort"}},
        {"pupils of the places differ from the class", "A04", 6, {{"Testort", "05999001", 5}}, {{"6", "0"}},
         {"XC|1| "}},
        {"another structure with trained pupils and company counts",
         "B01",
         3,
         {{"Testort", "05999001", 3}},
         {{"1", "0"}},
         {"XE|2| ", "XH|1| "}},
        {"both counts 0", "A01", 2, {{"Testort", "05999001", 2}}, {{"0", "0"}}, {"XGB|1| ", "XI|1| "}},
        {"counts that differ from the pupils", "A01", 5, {{"Testort", "05999001", 5}}, {{"2", "2"}}, {"XI|1| "}},
        {"a count that is no number", "A01", 5, {{"Testort", "05999001", 5}}, {{"x", "5"}}, {"XA2|1| "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the short name AB1, so rows or findings of the case before would be
        // taken for its own.
        s.t.survey(QStringLiteral("DELETE FROM Satz81"));
        s.t.survey(QStringLiteral("DELETE FROM Satz96"));
        s.t.survey(QStringLiteral("DELETE FROM Satz85"));
        s.t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        // The part class is empty here, so the Id of the findings is the short name alone.
        addClass(QStringLiteral("AB1"), QString(), QString::fromLatin1(c.sgl), c.pupils, c.places, c.counts);
        RunTrainingPlaceChecks(s.t.app, CheckRunMode::AllRecords);
        QStringList expected;
        for (const char* e : c.expected)
            expected.append(QString::fromUtf8(e));
        // Whole lists are compared: an additional finding fails the case just as a missing one
        // does, and the order must be that of findings, code first and then Info.
        EXPECT_EQ(s.findings(QStringLiteral("AB1")), expected);
    }
}

TEST_F(TrainingPlace, EmptyCountsGiveNoXgbAndCountAsZeroInXhAndXi)
{
    addClass(QStringLiteral("AB1"), QString(), QStringLiteral("A01"), 4, {{"Testort", "05999001", 4}},
             {{nullptr, "4"}});
    // Null and 0 add up to 0, which differs from the 4 pupils and gives XI. XGB needs both counts
    // to be 0, and an empty one isn't. For AB1 above, Null and 4 make 4 and nothing is found.
    addClass(QStringLiteral("AB2"), QString(), QStringLiteral("A01"), 4, {{"Testort", "05999001", 4}},
             {{nullptr, "0"}});
    // B01 is no training structure, so company counts would give XH; two empty counts are taken as
    // 0 and don't.
    addClass(QStringLiteral("CD1"), QString(), QStringLiteral("B01"), 0, {}, {{nullptr, nullptr}});
    RunTrainingPlaceChecks(s.t.app, CheckRunMode::AllRecords);
    EXPECT_EQ(s.findings(QStringLiteral("AB1")), QStringList());
    EXPECT_EQ(s.findings(QStringLiteral("AB2")), QStringList{QStringLiteral("XI|1| ")});
    EXPECT_EQ(s.findings(QStringLiteral("CD1")), QStringList());
}

TEST_F(TrainingPlace, CountRowsAreThoseOfTheFullClassKeyExceptForXa2)
{
    // The part class 01 of AB1 has its own row; the row of part class 02
    // does not count for it, but its text count is reported for the whole
    // short name.
    addClass(QStringLiteral("AB1"), QStringLiteral("01"), QStringLiteral("A01"), 4, {{"Testort", "05999001", 4}},
             {{"abc", "0"}}, QStringLiteral("02"));
    RunTrainingPlaceChecks(s.t.app, CheckRunMode::AllRecords);
    // The Id joins short name and part class, AB1 and 01. XGB and XI appear because this part
    // class has no count row of its own, XA2 because of the "abc" stored under 02.
    EXPECT_EQ(s.codes(QStringLiteral("AB101")), (QStringList{QStringLiteral("XA2"), QStringLiteral("XGB"), QStringLiteral("XI")}));
}

TEST_F(TrainingPlace, CountersAndZ01AndWholeSheetIdOfARun)
{
    addClass(QStringLiteral("AB1"), QString(), QStringLiteral("B01"), 3, {{"Testort", "05999001", 3}}, {{"1", "0"}});
    // Seven pupils without a single place would differ from the sum of the places, yet a class of
    // structure Z01 gets no finding and its counters are 0.
    addClass(QStringLiteral("ZZ9"), QString(), QStringLiteral("Z01"), 7, {});
    s.t.admin(QStringLiteral("INSERT INTO PlausiTabelle (Beleg, ID, Symbol, ART, zSNR) VALUES (15, 'AUSB-Gesamtfehler', 'XX', '1', ?)"),
              {s.school()});
    RunTrainingPlaceChecks(s.t.app, CheckRunMode::AllRecords);
    const QVariantList c = counters(QStringLiteral("AB1"));
    // Stops the test before the index access below, since counters returns an empty list when the
    // class can't be read.
    ASSERT_EQ(c.size(), 4);
    // XH has Art 1 and goes to HFehlerS3, XE has Art 2 and goes to MFehlerS3; no hint is counted.
    EXPECT_EQ(c.mid(0, 3), (QVariantList{1, 1, 0}));
    EXPECT_FALSE(c.at(3).isNull());
    EXPECT_EQ(counters(QStringLiteral("ZZ9")).mid(0, 3), (QVariantList{0, 0, 0}));
    EXPECT_TRUE(s.findings(QStringLiteral("ZZ9")).isEmpty());
    // The run records no whole-sheet finding and removes the old ones.
    EXPECT_TRUE(s.findings(QStringLiteral("AUSB-Gesamtfehler")).isEmpty());
    // The Id is looked up in both spellings, so a new whole-sheet finding would be noticed
    // whichever of them it used.
    EXPECT_TRUE(s.findings(QStringLiteral("Ausb-Gesamtfehler")).isEmpty());
}

TEST_F(TrainingPlace, OutsideTheMainSurveyNothingIsRecordedAndCountsAreZero)
{
    // In the main survey this class gives XC, XD, XGB and XI, so an empty result here is due to
    // the survey number.
    addClass(QStringLiteral("AB1"), QString(), QStringLiteral("A02"), 20, {});
    // The 9s make sure that the zeros below were written by the run and weren't there from the
    // start.
    s.t.survey(QStringLiteral("UPDATE Satz81 SET HFehlerS3 = 9, MFehlerS3 = 9"));
    s.t.app.SurveyNumber = 2;
    RunTrainingPlaceChecks(s.t.app, CheckRunMode::AllRecords);
    EXPECT_TRUE(s.findings(QStringLiteral("AB1")).isEmpty());
    const QVariantList c = counters(QStringLiteral("AB1"));
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c.mid(0, 3), (QVariantList{0, 0, 0}));
    // The class is still marked as checked, although no finding was recorded.
    EXPECT_FALSE(c.at(3).isNull());
}

TEST(TrainingPlaceStructure, TrainingStructuresAreA01ToA04)
{
    for (const char* sgl : {"A01", "A02", "A03", "A04"})
        EXPECT_TRUE(HasTrainingStructure(QString::fromLatin1(sgl))) << sgl;
    // A00 and A05 lie directly outside the range at either end; an empty structure isn't a
    // training structure either.
    for (const char* sgl : {"A00", "A05", "B01", "Z01", ""})
        EXPECT_FALSE(HasTrainingStructure(QString::fromLatin1(sgl))) << sgl;
}

}  // namespace
