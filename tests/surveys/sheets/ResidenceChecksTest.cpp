/*
 * Runs the residence checks against a test school and compares the findings and counters they
 * store with fixed lists. A case fills the key tables with places, Satz81 with classes and Satz94
 * with their residence rows, starts the run and reads the findings back by the class name. The
 * places and the catalogue of severities go in first, because the run reads both. A finding reads
 * as code, severity and info text joined by bars, and a class with no findings gives an empty
 * list. Further tests cover cancelled runs, the single-class mode, vocational schools, and the
 * UPDATE that writes the counts back to Satz81.
 */
#include "SheetFixture.h"

#include "plausi/TotalCheck.h"
#include "support/FakeSurveyWindows.h"
#include "surveys/sheets/checks/ResidenceCheckRun.h"

#include <QDate>

#include <functional>

using namespace sheets_testing;
using namespace surveys::sheets::checks;
using plausi::CheckRunMode;

namespace {

const QString kAachen = QStringLiteral("Aachen (Beispieldaten)");

// Places of the key tables the cases use: outside the federal state by
// their state codes, and two places of the own state 26 and 25 units from
// the school.
void addPlaces(SheetSchool& s)
{
    // Places outside the state go into Bundesländer with Sortierung 2, those of the own state
    // further down into zlt_plz_ort with 1. The first two digits of the key carry the state the
    // checks go by, such as 03 in 03241001.
    auto outside = [&s](const char* key, const char* plz, const char* place) {
        s.t.keyTables(QStringLiteral("INSERT INTO Bundesländer (REGSCHL, PLZ, Ort, Sortierung) VALUES (?, ?, ?, 2)"),
                      {QString::fromLatin1(key), QString::fromLatin1(plz), QString::fromUtf8(place)});
    };
    outside("03241001", "30159", "Hannover (Test)");
    outside("09162000", "80331", "München (Test)");
    outside("91000000", "10115", "Berlin (Test)");
    outside("92000000", "20001", "Nordland (Test)");
    outside("93000000", "30001", "Ostland (Test)");
    outside("99000000", "00000", "Ausland (Test)");
    // The offset is added to the northing only, and the easting equals the school's, so the
    // straight-line distance is the offset itself: 5629412 + 26 against 5629412 is 26. That puts
    // one place just over the limit of 25 for the form "G " and one exactly on it.
    for (const auto& [key, plz, place, offset] :
         {std::tuple{"05111001", "40001", "Fernort (Test)", 26}, std::tuple{"05111002", "40002", "Grenzort (Test)", 25}}) {
        s.t.keyTables(QStringLiteral("INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES (?, ?, ?, 1)"),
                      {QString::fromLatin1(key), QString::fromLatin1(plz), QString::fromUtf8(place)});
        // The distance checks need these coordinates, which are joined to the place by its
        // municipality key, so GemKZ repeats the REGSCHL of the row above.
        s.t.keyTables(QStringLiteral("INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES (?, ?, ?)"),
                      {QString::fromLatin1(key), 5629412 + offset, 2506318});
    }
    // The school stands where Aachen's coordinates are.
    s.t.app.school.SchoolNorthing = 5629412;
    // Must stay equal to the Rechtswert of the two places above, or the distance is no longer the
    // plain offset.
    s.t.app.school.SchoolEasting = 2506318;
}

// Sets the severity letter of each code the cases expect. The letter comes back as the number in
// the middle of a finding: H as 1, M as 2, K as 3.
void residenceCatalogue(SheetSchool& s)
{
    QHash<QString, QString> codes;
    for (const char* c : {"WPLZ", "WA", "WC", "WE", "WH", "WA100", "WA101", "WA102", "WA104", "WA105", "WA106",
                          "WA107", "WA108", "WA109", "WA110", "WA113"})
        codes.insert(QString::fromLatin1(c), QStringLiteral("H"));
    // These two codes get letters of their own, so "WB|2" and "WA103|3" in the expected lists show
    // that the severity is taken from the catalogue and is not fixed in the check.
    codes.insert(QStringLiteral("WB"), QStringLiteral("M"));
    codes.insert(QStringLiteral("WA103"), QStringLiteral("K"));
    s.catalogue(16, codes);
}

// Postcode, place and key are set independently, so a case can pair a known place with a postcode
// or key that does not belong to it.
struct Row {
    QString postcode;
    QString place;
    QString key;
    int pupils;
};

Row aachen(int pupils) { return {QStringLiteral("52062"), kAachen, QStringLiteral("05334002"), pupils}; }
// The name is read as UTF-8 because of places such as München; postcode and key hold digits only.
Row place(const char* plz, const char* name, const char* key, int pupils)
{
    return {QString::fromLatin1(plz), QString::fromUtf8(name), QString::fromLatin1(key), pupils};
}

// A general school (100001, "G ") whose class 05a has the rows given, its
// address A at the postcode of Aachen, and no boarding places.
class GeneralResidence : public ::testing::Test {
protected:
    void SetUp() override
    {
        addPlaces(s);
        residenceCatalogue(s);
        s.addAddress(QStringLiteral("A"), QStringLiteral("52062"));
        // The distance checks depend on this row: with no Satz97 row, or with '1' in X97INT,
        // neither WA108 nor WA109 is found, as a test below shows.
        s.t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT) VALUES (?, '0')"), {s.school()});
    }

    // Adds one class with its rows, runs the checks over all classes and returns the findings of
    // this class. The class stays in the database, so a test that uses the same class name again
    // has to empty Satz81 and Satz94 first.
    QStringList findingsOf(int pupils, const QVector<Row>& rows, const ClassRow& base = {})
    {
        ClassRow c = base;
        // A base without a year stands for the plain class 05a; a base with one keeps its own
        // letter, mark and focus.
        if (c.jg.isEmpty()) {
            c.jg = QStringLiteral("05");
            c.p = QStringLiteral("a");
        }
        // The count in the argument replaces the one in the base in either case.
        c.pupils = pupils;
        const QVariant id = s.addClass(c);
        for (const Row& r : rows)
            s.addResidence(id, c.jg + c.p + c.tk, r.postcode, r.place, r.key, r.pupils);
        RunResidenceChecks(s.t.app, CheckRunMode::AllRecords);
        // Findings are filed under year, letter and part class mark joined without a separator,
        // for example "06", "b" and "02" as "06b02".
        return s.findings(c.jg + c.p + c.tk);
    }

    SheetSchool s;
};

// The expected findings are listed by code in alphabetical order, and the comparison covers order
// and repetitions as well as content.
struct Case {
    const char* name;
    int pupils;
    QVector<Row> rows;
    QStringList expected;
};

// Each case is built to break one condition and keep the others, so that a finding too many fails
// as surely as one too few. Where two conditions hang together, as with an unknown postcode that
// also cannot be the school's, both are expected.
TEST_F(GeneralResidence, EachCheckFindsItsConditionWithItsInfo)
{
    // The info text names the row by postcode and place. Checks of the class as a whole, such as
    // WC and WA113, leave a single blank there instead.
    const QString aachenInfo = u"Postleitzahl = 52062, Wohnort = " + kAachen;
    // The limits are tested from both sides: five pupils from state 03 are a finding, four are
    // not; 26 units are too far, 25 are not. Three distant pupils of ten give WA108 alone, six of
    // ten give WA109 as well. Three equal rows give two WE findings, and their 4 + 3 + 3 pupils
    // still make 10, so WC stays quiet. A class of 3 without rows fails WC, since 3 is not 0, but
    // not WA110, which needs rows to judge.
    const QVector<Case> cases = {
        {"sound rows", 10, {aachen(10)}, {}},
        {"unknown postcode",
         10,
         {{QStringLiteral("99999"), kAachen, QStringLiteral("05334002"), 10}},
         {QStringLiteral("WA113|1| "), u"WH|1|Postleitzahl = 99999, Wohnort = " + kAachen, u"WPLZ|1|Postleitzahl = 99999, Wohnort = " + kAachen}},
        {"unknown municipality key",
         10,
         {{QStringLiteral("52062"), kAachen, QStringLiteral("05999999"), 10}},
         {u"WA|1|Wohnort = " + kAachen, u"WH|1|" + aachenInfo}},
        {"no pupils", 0, {aachen(0)}, {u"WB|2|Wohnort = " + kAachen}},
        {"class total differs", 11, {aachen(10)}, {QStringLiteral("WC|1| ")}},
        {"three equal rows", 10, {aachen(4), aachen(3), aachen(3)}, {u"WE|1|" + aachenInfo, u"WE|1|" + aachenInfo}},
        {"postcode of another municipality",
         10,
         {{QStringLiteral("53111"), kAachen, QStringLiteral("05334002"), 10}},
         {QStringLiteral("WA113|1| "), u"WH|1|Postleitzahl = 53111, Wohnort = " + kAachen}},
        {"five from state 03", 10, {aachen(5), place("30159", "Hannover (Test)", "03241001", 5)},
         {QStringLiteral("WA100|1| Wohnort Hannover (Test)")}},
        {"four from state 03", 10, {aachen(6), place("30159", "Hannover (Test)", "03241001", 4)}, {}},
        {"five from state 06", 10, {aachen(5), place("34117", "Kassel (Beispieldaten)", "06611000", 5)},
         {QStringLiteral("WA101|1| Wohnort Kassel (Beispieldaten)")}},
        {"five from state 07", 10, {aachen(5), place("56068", "Koblenz (Beispieldaten)", "07111000", 5)},
         {QStringLiteral("WA102|1| Wohnort Koblenz (Beispieldaten)")}},
        {"five from state 09", 10, {aachen(5), place("80331", "München (Test)", "09162000", 5)},
         {QStringLiteral("WA103|3| Wohnort München (Test)")}},
        {"five from state 91", 10, {aachen(5), place("10115", "Berlin (Test)", "91000000", 5)},
         {QStringLiteral("WA104|1| Wohnort Berlin (Test)")}},
        {"five from state 92", 10, {aachen(5), place("20001", "Nordland (Test)", "92000000", 5)},
         {QStringLiteral("WA105|1| Wohnort Nordland (Test)")}},
        {"five from state 93", 10, {aachen(5), place("30001", "Ostland (Test)", "93000000", 5)},
         {QStringLiteral("WA106|1| Wohnort Ostland (Test)")}},
        {"five from abroad", 10, {aachen(5), place("00000", "Ausland (Test)", "99000000", 5)},
         {QStringLiteral("WA107|1| Wohnort Ausland (Test)")}},
        {"26 units away", 10, {aachen(7), place("40001", "Fernort (Test)", "05111001", 3)},
         {QStringLiteral("WA108|1| Wohnort Fernort (Test)")}},
        {"25 units away", 10, {aachen(7), place("40002", "Grenzort (Test)", "05111002", 3)}, {}},
        {"six pupils 26 units away", 10, {aachen(4), place("40001", "Fernort (Test)", "05111001", 6)},
         {QStringLiteral("WA108|1| Wohnort Fernort (Test)"), QStringLiteral("WA109|1| Wohnort Fernort (Test)")}},
        {"no row of the own state", 4, {place("30159", "Hannover (Test)", "03241001", 4)},
         {QStringLiteral("WA110|1| "), QStringLiteral("WA113|1| ")}},
        {"no row at the school's postcode", 10,
         {{QStringLiteral("52064"), kAachen, QStringLiteral("05334002"), 10}},
         {QStringLiteral("WA113|1| ")}},
        {"no rows at all", 3, {}, {QStringLiteral("WA113|1| "), QStringLiteral("WC|1| ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case adds class 05a again, so the class and rows of the case before must go, or
        // both would be checked under one name. The findings are not emptied here: a case that
        // expects none right after one that had some also shows that a run replaces the earlier
        // findings.
        s.t.survey(QStringLiteral("DELETE FROM Satz81"));
        s.t.survey(QStringLiteral("DELETE FROM Satz94"));
        EXPECT_EQ(findingsOf(c.pupils, c.rows), c.expected);
    }
}

// Each part repeats rows that are a finding for the plain class 05a in the table above and changes
// one circumstance that takes the finding away.
TEST_F(GeneralResidence, NeighbourhoodPartClassAndFocusSpareAClass)
{
    // The school's municipality borders the state 03: its pupils from there
    // are no finding.
    s.t.keyTables(QStringLiteral("INSERT INTO AngrenzendeGemeinden (LK, GemKZ) VALUES ('03', '051110')"));
    // The same rows gave WA100 above. The pair of state 03 and municipality 051110 is the only
    // difference.
    EXPECT_EQ(findingsOf(10, {aachen(5), place("30159", "Hannover (Test)", "03241001", 5)}), QStringList());

    // A second part class is not asked for the group's rows of the own state
    // or at the school's postcode.
    ClassRow second;
    second.jg = QStringLiteral("06");
    second.p = QStringLiteral("b");
    // The mark is what spares this class: the same four pupils from state 03 in a class without
    // one gave WA110 and WA113.
    second.tk = QStringLiteral("02");
    EXPECT_EQ(findingsOf(4, {place("30159", "Hannover (Test)", "03241001", 4)}, second), QStringList());

    // A hospital class is not asked for the school's postcode nor the distance.
    ClassRow hospital;
    hospital.jg = QStringLiteral("07");
    hospital.p = QStringLiteral("c");
    // The same rows gave WA108 and WA109 for a class without this focus.
    hospital.fsp = QStringLiteral("KR");
    EXPECT_EQ(findingsOf(10, {aachen(4), place("40001", "Fernort (Test)", "05111001", 6)}, hospital), QStringList());
}

// Two classes whose names begin alike must not share rows. If the rows were picked by the
// beginning of the name, "05a" would take in those of "05aa" and get the wrong findings.
TEST_F(GeneralResidence, AClassGroupIsItsClassesByFullNameNeverAPrefix)
{
    // No pupils and no rows agree with each other, so WC stays quiet and only the missing postcode
    // is left to find.
    const QVariant own = s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 0});
    (void)own;
    const QVariant other = s.addClass({QStringLiteral("05"), QStringLiteral("aa"), {}, 4});
    // The postcode is the school's but the key belongs to state 03. Read for 05a by mistake, this
    // row would remove its WA113 and add a WA110.
    s.addResidence(other, QStringLiteral("05aa"), QStringLiteral("52062"), kAachen, QStringLiteral("03241001"), 4);
    RunResidenceChecks(s.t.app, CheckRunMode::AllRecords);
    // 05a has no rows of its own: no WA110 from the rows of 05aa, and the
    // postcode of 05aa's row does not stand in for its own.
    EXPECT_EQ(s.codes(QStringLiteral("05a")), QStringList{QStringLiteral("WA113")});
    // Only WA110 matters here; whatever else this mismatched row brings is left open.
    EXPECT_TRUE(s.codes(QStringLiteral("05aa")).contains(QStringLiteral("WA110")));
}

TEST_F(GeneralResidence, NoDistanceFindingWithoutZeroBoardingPlacesOrLimit)
{
    // Six of ten pupils live 26 units away, which gives WA108 and WA109 when the Satz97 row from
    // SetUp is there.
    const QVector<Row> far = {aachen(4), place("40001", "Fernort (Test)", "05111001", 6)};
    // Without the row the number of boarding places is unknown, which is not treated as zero: the
    // distance is then not checked.
    s.t.survey(QStringLiteral("DELETE FROM Satz97"));
    EXPECT_EQ(findingsOf(10, far), QStringList());

    // Class 05a is about to be added a second time, so the first one and its rows have to go.
    s.t.survey(QStringLiteral("DELETE FROM Satz81"));
    s.t.survey(QStringLiteral("DELETE FROM Satz94"));
    // One boarding place is enough to switch the distance checks off.
    s.t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT) VALUES (?, '1')"), {s.school()});
    EXPECT_EQ(findingsOf(10, far), QStringList());

    // The limit depends on the school form, which is written with its trailing blank in "G ". A
    // form without a limit gives no value at all, which keeps it apart from a limit of 0.
    EXPECT_EQ(ResidenceDistanceLimit(QStringLiteral("G ")), 25);
    EXPECT_EQ(ResidenceDistanceLimit(QStringLiteral("GY")), 40);
    EXPECT_EQ(ResidenceDistanceLimit(QStringLiteral("SG")), 100);
    EXPECT_EQ(ResidenceDistanceLimit(QStringLiteral("GM")), std::nullopt);
}

// Follows the counts from the findings into the columns of Satz81, for a class that is checked and
// for one that is left out but still written.
TEST_F(GeneralResidence, CountsGoIntoTheResidenceColumnsAndZ01ClassesAreZeroed)
{
    // A fixed day makes the check date that the run writes comparable.
    s.t.app.today = [] { return QDate(2026, 10, 15); };
    // With 11 pupils in the class and 0 in its only row, WC finds the differing total and WB the
    // row without pupils: one finding of severity H and one of M.
    const QVariant checked = s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 11});
    s.addResidence(checked, QStringLiteral("05a"), QStringLiteral("52062"), kAachen, QStringLiteral("05334002"), 0);
    // Postcode and key are both unknown, so this class would have findings if the run checked it.
    const QVariant z01 = s.addClass({QStringLiteral("09"), {}, {}, 3, QStringLiteral("Z01")});
    s.addResidence(z01, QStringLiteral("09"), QStringLiteral("99999"), kAachen, QStringLiteral("05999999"), 0);
    // Starting from 5 shows that the run really writes zeros and does not merely leave the columns
    // as they were.
    s.t.survey(QStringLiteral("UPDATE Satz81 SET HFehlerS = 5, MFehlerS = 5, HinweisS = 5 WHERE K81SGL = 'Z01'"));
    // The ID is in capitals here and in mixed case in the query at the end, so the deletion must
    // not depend on the spelling.
    s.t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol) VALUES (?, 16, 'SOND-GESAMTFEHLER', 'X')"),
              {s.school()});

    RunResidenceChecks(s.t.app, CheckRunMode::AllRecords);

    // Joins the three counts and the date into one text. The & of Access SQL turns Null into an
    // empty text, so a column never written would show as a gap and not as 0.
    auto counts = [&](const QVariant& id) {
        return s.t.surveyValue(QStringLiteral("SELECT HFehlerS & '/' & MFehlerS & '/' & HinweisS & '/' & "
                                              "Format(geprüftS, 'yyyy-mm-dd') FROM Satz81 WHERE K81SatzID = ?"),
                               {id})
            .toString();
    };
    // WC (H) and WB (M) for 05a; the Z01 class unchecked and zeroed.
    EXPECT_EQ(counts(checked), QStringLiteral("1/1/0/2026-10-15"));
    EXPECT_EQ(counts(z01), QStringLiteral("0/0/0/2026-10-15"));
    EXPECT_TRUE(s.findings(QStringLiteral("09")).isEmpty());
    // The whole-sheet findings go, whatever their spelling.
    EXPECT_EQ(s.t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE ID = 'SOND-Gesamtfehler'")), 0);
}

// A cancelled run must neither store counts for checked classes nor zero the "Z01" ones, since
// zeros would look like a completed check without findings.
TEST_F(GeneralResidence, ACancelledRunLeavesTheClassesAsTheyWere)
{
    // Eleven pupils without rows would give WC in a full run, so the empty list of findings below
    // comes from the cancellation.
    const QVariant id = s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 11});
    const QVariant z01 = s.addClass({QStringLiteral("09"), {}, {}, 3, QStringLiteral("Z01")});
    // Both classes start at 5; a written count or a zeroing would change it.
    s.t.survey(QStringLiteral("UPDATE Satz81 SET HinweisS = 5"));
    // Set before the run starts, so the run meets it from its first step.
    s.t.app.UserCancelled = true;
    RunResidenceChecks(s.t.app, CheckRunMode::AllRecords);
    s.t.app.UserCancelled = false;
    EXPECT_TRUE(s.findings(QStringLiteral("05a")).isEmpty());
    for (const QVariant& c : {id, z01})
        EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT HinweisS FROM Satz81 WHERE K81SatzID = ?"), {c}).toInt(), 5);
}

// Mode 0 checks the class under the cursor of the open window and hands its
// counts to the window; the check date stays as it was.
class CountingView : public plausi::SurveyFormView {
public:
    // Appended and not overwritten, so the test can tell that the counts arrive exactly once.
    void storeCounters(const plausi::RecordCounters& c) override { stored.append(c); }
    // Notes the call whatever its argument, so even a request to hide the button would count.
    void showWholeFormButton(bool) override { shown = true; }
    void paintWholeFormButton(quint32) override {}
    QVector<plausi::RecordCounters> stored;
    bool shown = false;
};

TEST_F(GeneralResidence, ModeZeroChecksTheClassUnderTheCursorOnly)
{
    const QVariant id = s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 11});
    s.addResidence(id, QStringLiteral("05a"), QStringLiteral("52062"), kAachen, QStringLiteral("05334002"), 10);
    // Eleven pupils against a row of 0 would give WC and WB here; that none appear shows that only
    // the class under the cursor was checked.
    const QVariant other = s.addClass({QStringLiteral("06"), QStringLiteral("a"), {}, 11});
    s.addResidence(other, QStringLiteral("06a"), QStringLiteral("52062"), kAachen, QStringLiteral("05334002"), 0);

    testing_support::survey_windows::FakeWindows windows;
    // The run learns the class from this grid row and not from an argument, so the values have to
    // match the class 05a stored above. An empty K81TK means no part class.
    windows.open(QStringLiteral("frmKLD323_Sond"))
        .grid(QStringLiteral("Grid1"))
        .row({{QStringLiteral("K81JG"), QStringLiteral("05")},
              {QStringLiteral("K81P"), QStringLiteral("a")},
              {QStringLiteral("K81TK"), QString()},
              {QStringLiteral("K81ADKZ"), QStringLiteral("A")},
              {QStringLiteral("K81S"), QStringLiteral("11")}});
    CountingView view;
    const ResidenceRunDefinition def = ResidenceRunDefinitionFor(s.t.app, windows);
    // The general entry point is not used here, because the definition has to read the fake
    // windows and the view has to be passed in.
    RunSheetChecks(s.t.app, ResidenceRunValues(), def, CheckRunMode::CurrentRecord, &view);

    // Stops the test when nothing was stored, since the next line reads the first element.
    ASSERT_EQ(view.stored.size(), 1);
    EXPECT_EQ(view.stored[0].hard, 1);  // WC
    EXPECT_FALSE(view.shown);
    EXPECT_EQ(s.codes(QStringLiteral("05a")), QStringList{QStringLiteral("WC")});
    EXPECT_TRUE(s.findings(QStringLiteral("06a")).isEmpty());
    // The class was added without a check date, so Null means that this mode wrote none.
    EXPECT_TRUE(s.t.surveyValue(QStringLiteral("SELECT geprüftS FROM Satz81 WHERE K81SatzID = ?"), {id}).isNull());
}

// At a vocational school a class is known by its short name and part class mark together. Two
// classes share the short name AB1 here, and each must be judged by its own rows only.
TEST(ResidenceChecksVocational, TwinsReadTheRowsOfShortNameAndPartClass)
{
    SheetSchool s(QStringLiteral("100005"), QStringLiteral("BK"));
    // Everything below relies on the vocational variants of the checks, so the test stops if the
    // school is not set up as one.
    ASSERT_TRUE(s.t.app.school.IsVocationalCollege);
    addPlaces(s);
    residenceCatalogue(s);
    ClassRow c;
    c.xykl = QStringLiteral("AB1");
    c.tk = QStringLiteral("01");
    c.pupils = 10;
    const QVariant first = s.addClass(c);
    // The unknown postcode gives WPLZ and WH, the five pupils from abroad in the next row WA107.
    // Together they make the 10 of the class, so WC stays quiet.
    s.addResidence(first, QStringLiteral("AB1"), QStringLiteral("99999"), kAachen, QStringLiteral("05334002"), 5,
                   QStringLiteral("01"));
    s.addResidence(first, QStringLiteral("AB1"), QStringLiteral("00000"), QStringLiteral("Ausland (Test)"),
                   QStringLiteral("99000000"), 5, QStringLiteral("01"));
    // The same variable is reused, so the short name stays AB1 and only mark and count change.
    c.tk = QStringLiteral("02");
    c.pupils = 0;
    const QVariant second = s.addClass(c);
    // A row of the other part class is not the first one's.
    s.addResidence(second, QStringLiteral("AB1"), QStringLiteral("52062"), kAachen, QStringLiteral("05334002"), 0,
                   QStringLiteral("02"));
    // The class left out of the checks has a short name of its own, so its findings could not be
    // mistaken for those of AB1.
    c.tk.clear();
    c.xykl = QStringLiteral("ZZ9");
    c.sgl = QStringLiteral("Z01");
    (void)s.addClass(c);

    RunResidenceChecks(s.t.app, CheckRunMode::AllRecords);
    EXPECT_EQ(s.codes(QStringLiteral("AB101")),
              (QStringList{QStringLiteral("WA107"), QStringLiteral("WH"), QStringLiteral("WPLZ")}));
    // The row with 0 pupils is this class's alone: WB appears here and not under AB101.
    EXPECT_EQ(s.codes(QStringLiteral("AB102")), QStringList{QStringLiteral("WB")});
    EXPECT_TRUE(s.findings(QStringLiteral("ZZ9")).isEmpty());

    testing_support::survey_windows::FakeWindows none;
    // The definition can be built with no window open. At this kind of school the name that WE
    // reports on failure carries the suffix BK.
    EXPECT_EQ(ResidenceRunDefinitionFor(s.t.app, none).failureNames.value(QStringLiteral("WE")), QStringLiteral("WE BK"));
}

// Pins the text of the UPDATE for one class and the number of its bound values, without running
// it.
TEST(ResidenceCountUpdate, FindsTheClassByItsKeyWithValuesBound)
{
    testing_support::InstalledSchool t;
    plausi::data::ClassCheckRow cls;
    cls.K81JG = QStringLiteral("05");
    const plausi::RecordCounters c{1, 2, 3};
    struct KeyCase {
        QString p, tk;
        const char* clauses;
    };
    // A filled letter or mark is compared with a bound value, while an empty one becomes a test
    // for Null or ''. A letter of one blank counts as empty, as the third case shows.
    for (const KeyCase& k : {KeyCase{QStringLiteral("a"), QStringLiteral("01"), " AND K81JG = ? And K81P = ? And K81TK = ?;"},
                             KeyCase{QString(), QString(), " AND K81JG = ? And (IsNull(K81P) Or K81P = '') And (IsNull(K81TK) Or K81TK = '');"},
                             KeyCase{QStringLiteral(" "), QString(), " AND K81JG = ? And (IsNull(K81P) Or K81P = '') And (IsNull(K81TK) Or K81TK = '');"}}) {
        cls.K81P = k.p;
        cls.K81TK = k.tk;
        const CountUpdate u = SheetCountUpdate(t.app, ResidenceRunValues(), cls, c);
        EXPECT_EQ(u.statement, QStringLiteral("UPDATE Satz81 SET HFehlerS = ?, MFehlerS = ?, HinweisS = ?, geprüftS = ? "
                                              "WHERE zSNR = ?")
                                   + QString::fromLatin1(k.clauses));
        // Six values are bound every time: three counts, the date, the school number and the year.
        // A letter and a mark add one each, so the first case has 8 and the other two 6.
        EXPECT_EQ(u.params.size(), 6 + (k.p.trimmed().isEmpty() ? 0 : 1) + (k.tk.isEmpty() ? 0 : 1));
    }
    // From here on the class is found by its short name. The year and letter left in cls from the
    // loop no longer appear in the statement.
    t.app.school.IsVocationalCollege = true;
    cls.K81XYKL = QStringLiteral("O'B");
    cls.K81TK = QStringLiteral("01");
    const CountUpdate v = SheetCountUpdate(t.app, ResidenceRunValues(), cls, c);
    EXPECT_TRUE(v.statement.endsWith(QStringLiteral(" AND K81XYKL = ? And K81TK = ?;")));
    // Places 0 to 4 hold the three counts, the date and the school number, so the short name is at
    // 5. Its apostrophe arrives unchanged and undoubled, because it is bound and not written into
    // the text.
    EXPECT_EQ(v.params.at(5), QStringLiteral("O'B"));
}

// Keeps the sample rows and the checks in step: changing either may add or remove findings in the
// demo schools.
TEST(ResidenceSampleData, TheDemoSchoolsHaveResidenceRowsSomeFailing)
{
    SheetSchool s;
    testing_support::InsertSampleSurveyRows(*s.t.app.db.SurveyDb,
                                            {QStringLiteral("Satz81"), QStringLiteral("Satz94"), QStringLiteral("Satz02")});
    RunResidenceChecks(s.t.app, CheckRunMode::AllRecords);
    EXPECT_EQ(s.codes(QStringLiteral("1EA")), QStringList());
    EXPECT_EQ(s.codes(QStringLiteral("2EA")), QStringList{QStringLiteral("WA102")});
    EXPECT_EQ(s.codes(QStringLiteral("03A")), QStringList());
    // The severity is 3 here although residenceCatalogue gives WA102 an H: this test does not call
    // it, so the school's own catalogue applies.
    EXPECT_EQ(s.findings(QStringLiteral("2EA")), QStringList{QStringLiteral("WA102|3| Wohnort Koblenz (Beispieldaten)")});

    SheetSchool college(QStringLiteral("100005"), QStringLiteral("BK"));
    testing_support::InsertSampleSurveyRows(*college.t.app.db.SurveyDb,
                                            {QStringLiteral("Satz81"), QStringLiteral("Satz94")});
    RunResidenceChecks(college.t.app, CheckRunMode::AllRecords);
    EXPECT_EQ(college.codes(QStringLiteral("BFA1")), QStringList());
    EXPECT_EQ(college.codes(QStringLiteral("BFB1")), QStringList());
}

TEST(ResidenceRegistration, TheTotalCheckAndTheCommandsFindTheRun)
{
    RegisterResidenceCheckRun();
    // A run that was not registered would show as an entry that converts to false.
    EXPECT_TRUE(static_cast<bool>(plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::Residence]));
}

}  // namespace

// The counts of a whole run, written in one walk over the classes, reach
// exactly the rows that one UPDATE per class in the run's order reaches:
// letters and marks compared as the table compares them (case and trailing
// blanks do not count), an empty or blank letter and an empty mark finding
// Null and "", a blank mark only "", the last class of a row winning, the
// "Z01" classes left for their zeroing.
TEST(ResidenceCountUpdate, OneWalkGivesEachRowWhatOneUpdatePerClassGives)
{
    using namespace Qt::StringLiterals;
    // Hides the Row declared further up. Letter and mark are variants so that a row can hold Null
    // as well as an empty text.
    struct Row {
        const char* jg;
        QVariant p, tk;
    };
    const QVariant null;
    // The position in this list is the tag each row gets in K81KLAK, and the expected texts
    // further down follow the same order.
    const QList<Row> rows = {
        {"05", u"a"_s, u"01"_s}, {"05", u"A"_s, u"01"_s}, {"05", null, null},         {"05", u""_s, u""_s},
        {"05", u" "_s, null},    {"05", u"a"_s, null},     {"06", u"a"_s, u"01"_s},    {"05", u"a"_s, u" "_s},
        {"07", u"b"_s, u"02"_s}, {"05", u"b"_s, u"1 "_s},
    };
    struct Class {
        const char* jg;
        QString p, tk, sgl;
        plausi::RecordCounters n;
    };
    // The order matters, because a later class overwrites an earlier one. Both "a" and "A" with
    // mark 01 reach the first two rows, so these end with the 2 of the second class. For year 05,
    // mark {} with letter a reaches the Null mark and the blank one and writes 5 to both; the mark
    // " " then reaches only the blank one, which ends at 7 while the Null row keeps 5.
    const QList<Class> classes = {
        {"05", u"a"_s, u"01"_s, {}, {1, 0, 0}},   {"05", u"A"_s, u"01"_s, {}, {2, 0, 0}},
        {"05", {}, {}, {}, {0, 3, 0}},            {"05", u" "_s, {}, {}, {0, 0, 4}},
        {"05", u"a"_s, {}, {}, {5, 5, 5}},        {"06", u"a"_s, u"01"_s, {}, {6, 0, 0}},
        {"06", u"a"_s, u"01"_s, u"Z01"_s, {9, 9, 9}}, {"05", u"a"_s, u" "_s, {}, {7, 7, 7}},
        {"05", u"B"_s, u"1"_s, {}, {8, 0, 0}},
    };
    QVector<plausi::data::ClassCheckRow> loaded;
    QVector<std::pair<qsizetype, plausi::RecordCounters>> pending;
    for (const Class& c : classes) {
        plausi::data::ClassCheckRow r;
        r.K81JG = QString::fromLatin1(c.jg);
        r.K81P = c.p;
        r.K81TK = c.tk;
        r.K81SGL = c.sgl;
        // The size is taken before the class is appended, so it is the index this class is about
        // to get.
        pending.append({loaded.size(), c.n});
        loaded.append(r);
    }
    // Each call sets up a school of its own, so the second way of writing starts from untouched
    // rows.
    const auto written = [&](bool oneWalk) {
        testing_support::InstalledSchool t;
        t.app.today = [] { return QDate(2026, 10, 15); };
        // Each row tagged by its place in the list.
        for (qsizetype i = 0; i < rows.size(); ++i)
            t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81P, K81TK) VALUES (?, ?, ?, ?, ?)"_s,
                     {t.app.school.CurrentSchoolNumber, QString::number(i), QString::fromLatin1(rows[i].jg), rows[i].p,
                      rows[i].tk});
        if (oneWalk) {
            // The whole list goes in, the "Z01" class included: leaving it out is up to the
            // function.
            EXPECT_TRUE(StoreAllSheetCounters(t.app, ResidenceRunValues(), loaded, pending).ok());
        } else {
            for (const auto& [index, n] : pending) {
                // Here the loop itself has to skip the "Z01" class, or its 9/9/9 would replace the
                // 6/0/0 of the class with the same key.
                if (!IsExcludedClass(loaded.at(index))) {
                    EXPECT_TRUE(
                        ExecuteOnSurvey(t.app, SheetCountUpdate(t.app, ResidenceRunValues(), loaded.at(index), n)).ok());
                }
            }
        }
        QStringList found;
        // Read back by tag, because the key columns cannot tell apart rows that compare as equal.
        // A Null count shows as a dash, and the date only as present or not.
        for (qsizetype i = 0; i < rows.size(); ++i)
            found.append(t.surveyValue(u"SELECT Nz(HFehlerS, '-') & '/' & Nz(MFehlerS, '-') & '/' & Nz(HinweisS, '-') & "
                                       u"'/' & IIf(IsNull(geprüftS), '-', 'd') FROM Satz81 WHERE zSNR = ? AND K81KLAK = ?"_s,
                                       {t.app.school.CurrentSchoolNumber, QString::number(i)})
                             .toString());
        return found;
    };
    const QStringList expected = {u"2/0/0/d"_s, u"2/0/0/d"_s, u"0/0/4/d"_s, u"0/0/4/d"_s, u"0/0/4/d"_s,
                                  u"5/5/5/d"_s, u"6/0/0/d"_s, u"7/7/7/d"_s, u"0/0/0/-"_s, u"8/0/0/d"_s};
    // Both ways are compared with the same fixed list and not just with each other, so an error
    // common to both would still be noticed.
    EXPECT_EQ(written(false), expected);
    EXPECT_EQ(written(true), expected);
}
