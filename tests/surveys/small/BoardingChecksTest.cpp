/*
 * Checks the boarding-place rules end to end on an installed test school. A Boarding value
 * describes one situation; BoardingSchool writes it to the survey tables, the school directory and
 * the app's school context, runs the checks and hands back the finding codes stored under the
 * boarding ID. One large table walks through the conditions at a grammar school and a vocational
 * college. The remaining tests look at what surrounds a run: the counts and date in the stored
 * row, values read from an open window, adding, resetting and storing the row, the box colour,
 * unreadable counts and the form's checked mark.
 */
#include "SmallSurveyFixture.h"

#include "plausi/CheckRun.h"
#include "surveys/small/boarding/BoardingForm.h"
#include "surveys/small/boarding/checks/BoardingCheckRun.h"

#include <optional>
#include <vector>

using namespace surveys::small::boarding;
using namespace surveys::small::boarding::checks;
using namespace small_testing;
using testing_support::InstalledSchool;

namespace {

// Findings are looked up by this ID. The SQL below that inserts findings by hand repeats the same
// text, so both must change together or the lookups would miss those rows.
const QString kBoardingId = QStringLiteral("Internat");

// One boarding situation, with defaults that raise no finding: a boys' house of 12 places, all
// taken, where the directory also says boys only and lists 12 places. Of 60 pupils 20 are girls,
// so there are more than enough boys to fill it.
struct Boarding {
    // The kind of house, 0 to 3 in the order of BoardingKindTexts. A null string stands for a row
    // where no kind has been chosen yet.
    QVariant K = QStringLiteral("1");
    // Possible places for boys, girls and gender-neutral use, then the occupied ones in the same
    // order. A case that changes a possible count normally changes its occupied partner too, since
    // an occupied count of 0 or one above the possible count is a finding of its own.
    int M = 12, W = 0, N = 0, MB = 12, WB = 0, NB = 0;
    QString code = QStringLiteral("1");              // the directory's kind (BoardingCode)
    // When pupils holds a value, the other three must hold one as well, because store() reads all
    // four without asking again.
    std::optional<int> pupils = 60, girls = 20, diverse = 0, unstated = 0;  // Satz84; none: no row
    // A variant rather than a number, so that a case can also describe a directory entry without
    // boarding places.
    QVariant places = 12;                             // InternatPlaetze
    QVariant closing;                                 // SchBetrSchlDatum
};

// An installed school of one form that can be refilled for case after case, so the costly part,
// setting it up, happens once per form.
class BoardingSchool {
public:
    // With the catalogue rows of group 17 deleted, every finding has a blank class and is counted
    // nowhere until a test adds the row for its code.
    explicit BoardingSchool(const QString& form)
    {
        testing_support::RemoveSampleSurveyRows(*t.app.db.SurveyDb);
        SetSchoolKind(t.app, QStringLiteral("100001"), form);
        // Each test names the catalogue rows it relies on.
        t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 17"));
    }

    // Replaces the whole situation, leaving nothing of the case before: survey rows and findings
    // are deleted first, then the new values go to their three destinations.
    void store(const Boarding& b)
    {
        // Satz84 has to be emptied even when the new case writes no row there, or the pupil totals
        // of the previous case would still be found.
        for (const char* table : {"Satz97", "Satz84"})
            t.survey(u"DELETE FROM " + QString::fromLatin1(table));
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        // The row is stored as active, because the checks pass over an inactive one.
        Insert(t, QStringLiteral("Satz97"),
               {{QStringLiteral("X97INT"), b.K},
                {QStringLiteral("X97INTM"), b.M},
                {QStringLiteral("X97INTW"), b.W},
                {QStringLiteral("X97INTN"), b.N},
                {QStringLiteral("X97INTMB"), b.MB},
                {QStringLiteral("X97INTWB"), b.WB},
                {QStringLiteral("X97INTNB"), b.NB},
                {QStringLiteral("aktiv"), true}});
        // Leaving the row out is different from storing zeros: it is how the case without pupil
        // totals is made.
        if (b.pupils)
            Insert(t, QStringLiteral("Satz84"),
                   {{QStringLiteral("K84S"), *b.pupils},
                    {QStringLiteral("K84SW"), *b.girls},
                    {QStringLiteral("K84DIV"), *b.diverse},
                    {QStringLiteral("K84OAGR"), *b.unstated}});
        // The directory's kind is set in the app's school context, while the places and the
        // closing date below go into the DBS table. A test that changes one of them later has to
        // change it in the same place.
        t.app.school.BoardingCode = b.code;
        // Both columns are written for each case, so a closing date set by one case cannot excuse
        // the next one from M69.
        t.directory(QStringLiteral("UPDATE DBS SET InternatPlaetze = ?, SchBetrSchlDatum = ? WHERE Schulnr = ?"),
                    {b.places, b.closing, t.app.school.CurrentSchoolNumber});
    }

    // Drops the success flag of the run and returns the codes only. A test that cares whether the
    // run succeeded calls RunBoardingChecks itself.
    QStringList run(plausi::CheckRunMode mode = plausi::CheckRunMode::AllRecords)
    {
        RunBoardingChecks(t.app, mode);
        return Codes(t, kBoardingId);
    }

    InstalledSchool t;
};

// Starts from the defaults, so a case spells out only what differs from a boys' house in good
// order.
Boarding With(std::function<void(Boarding&)> change)
{
    Boarding b;
    change(b);
    return b;
}

// Each case is stored and run at both forms, and the complete set of codes is compared, so a check
// that fires where it should not fails the test just like one that stays silent.
TEST(BoardingChecksTest, EachCheckFindsWhatItsConditionSays)
{
    // The two lists differ only for M41 to M44, which are expected at the grammar school and not
    // at the vocational college.
    struct Case {
        const char* name;
        Boarding b;
        std::vector<const char*> general;     // at a grammar school
        std::vector<const char*> vocational;  // at a vocational college
    };
    const Case cases[] = {
        {"boys only, all in order", Boarding{}, {}, {}},
        {"no occupied places", With([](Boarding& b) { b.MB = 0; }), {"M51"}, {"M51"}},
        {"more occupied than possible", With([](Boarding& b) { b.MB = 13; }), {"M61"}, {"M61"}},
        {"fewer boys than places", With([](Boarding& b) { b.girls = 49; }), {"M31"}, {"M31"}},
        {"five boys' places", With([](Boarding& b) { b.M = b.MB = 5, b.places = 5; }), {"M41"}, {}},
        {"row added by the total check",
         With([](Boarding& b) {
             // The empty kind gives M, and M13 comes with a directory code of 0. The directory
             // still lists 12 places, yet no M69 is expected for such a row.
             b.K = QString();
             b.M = b.MB = 0;
             b.code = QStringLiteral("0");
         }),
         {"M", "M13"}, {"M", "M13"}},
        {"no boarding house with places",
         With([](Boarding& b) {
             // Three places in a house that does not exist give M1, and the directory's code 1
             // contradicts kind 0, which gives M12. 3 of 12 directory places is only a quarter,
             // but M69 is not expected here either.
             b.K = QStringLiteral("0");
             b.M = b.MB = 3;
         }),
         {"M1", "M12"}, {"M1", "M12"}},
        {"boys and girls, neutral places as many as the others",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             // 20 neutral places equal 10 for boys plus 10 for girls, which is M44. With 30
             // neutral places, as in later cases, M44 is no longer expected: it is about equality.
             b.M = b.MB = 10, b.W = b.WB = 10, b.N = b.NB = 20;
             b.places = 40, b.pupils = 100, b.girls = 50;
         }),
         {"M44"}, {}},
        {"boys only with girls' places",
         With([](Boarding& b) { b.W = b.WB = 3; }),
         {"M21"}, {"M21"}},
        {"the directory says boys only",
         With([](Boarding& b) {
             // The directory's code keeps its default of 1, so only the kind disagrees with it.
             // Places and pupils are raised to keep the other checks quiet.
             b.K = QStringLiteral("3");
             b.M = b.MB = b.W = b.WB = b.N = b.NB = 10;
             b.places = 30, b.pupils = 100, b.girls = 50;
         }),
         {"M14"}, {"M14"}},
        {"the directory says girls only", With([](Boarding& b) { b.code = QStringLiteral("2"); }), {"M15"}, {"M15"}},
        {"the directory says both", With([](Boarding& b) { b.code = QStringLiteral("3"); }), {"M16"}, {"M16"}},
        {"girls only, fewer girls than places",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("2");
             b.M = b.MB = 0, b.W = b.WB = 12;
             // Diverse and unstated pupils count towards the girls: 5 + 3 + 3 = 11, one short of
             // the 12 places.
             b.girls = 5, b.diverse = 3, b.unstated = 3;
         }),
         {"M32"}, {"M32"}},
        {"girls only, as many as places",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("2");
             b.M = b.MB = 0, b.W = b.WB = 12;
             // 5 + 3 + 4 = 12 just fills the 12 places, so M32 stays silent.
             b.girls = 5, b.diverse = 3, b.unstated = 4;
         }),
         {}, {}},
        {"girls' places as many as gender-neutral ones",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("2");
             b.M = b.MB = 0, b.W = b.WB = 12, b.N = b.NB = 12;
             // The directory's 24 places match 12 + 12, which keeps M69 out of the result.
             b.places = 24, b.girls = 50;
         }),
         {"M22", "M43"}, {"M22"}},
        {"more neutral places than pupils",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             b.M = b.MB = 10, b.W = b.WB = 10, b.N = b.NB = 30;
             // The 30 neutral places exceed the 20 pupils of the whole school, hence M34 beside
             // M33.
             b.places = 50, b.pupils = 20, b.girls = 10;
         }),
         {"M33", "M34"}, {"M33", "M34"}},
        {"no pupil totals at all: M34 cannot judge",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             b.M = b.MB = 10, b.W = b.WB = 10, b.N = b.NB = 30;
             // Same places as in the case before, but without a Satz84 row. M33 is expected with
             // or without the totals; M34 drops out.
             b.places = 50, b.pupils = std::nullopt;
         }),
         {"M33"}, {"M33"}},
        {"neutral places unoccupied",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             // Girls' and neutral places are equal here, yet M43 is not expected: it shows up
             // above only for a girls' house.
             b.M = b.MB = b.W = b.WB = b.N = 10, b.NB = 0;
             b.places = 30, b.pupils = 100, b.girls = 50;
         }),
         {"M53"}, {"M53"}},
        {"girls' places overbooked",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             b.M = b.MB = b.W = b.N = b.NB = 10, b.WB = 11;
             b.places = 30, b.pupils = 100, b.girls = 50;
         }),
         {"M62"}, {"M62"}},
        {"boys and girls with boys' places only",
         With([](Boarding& b) { b.K = b.code = QStringLiteral("3"); }),
         {"M23"}, {"M23"}},
        {"boys' places as many as gender-neutral ones",
         With([](Boarding& b) { b.N = b.NB = 12, b.places = 24; }),
         {"M21", "M42"}, {"M21"}},
        {"girls' places unoccupied",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             b.M = b.MB = b.W = b.N = b.NB = 10, b.WB = 0;
             b.places = 30, b.pupils = 100, b.girls = 50;
         }),
         {"M52"}, {"M52"}},
        {"neutral places overbooked",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             b.M = b.MB = b.W = b.WB = b.N = 10, b.NB = 11;
             b.places = 30, b.pupils = 100, b.girls = 50;
         }),
         {"M63"}, {"M63"}},
        {"74 places of 100 in the directory",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             // 24 + 25 + 25 = 74 places, one below three quarters of the directory's 100.
             b.M = b.MB = 24, b.W = b.WB = 25, b.N = b.NB = 25;
             b.places = 100, b.pupils = 200, b.girls = 100;
         }),
         {"M69"}, {"M69"}},
        {"75 places of 100",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             // One more neutral place makes 75, and the lower limit itself still passes.
             b.M = b.MB = 24, b.W = b.WB = 25, b.N = b.NB = 26;
             b.places = 100, b.pupils = 200, b.girls = 100;
         }),
         {}, {}},
        {"126 places of 100",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             // 3 * 42 = 126 places, one above the upper limit of 125 percent.
             b.M = b.MB = b.W = b.WB = b.N = b.NB = 42;
             b.places = 100, b.pupils = 200, b.girls = 100;
         }),
         {"M69"}, {"M69"}},
        {"125 places of 100",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             // 41 + 42 + 42 = 125, and the upper limit itself passes as well.
             b.M = b.MB = 41, b.W = b.WB = b.N = b.NB = 42;
             b.places = 100, b.pupils = 200, b.girls = 100;
         }),
         {}, {}},
        {"a school closing from the survey year on",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             b.M = b.MB = 24, b.W = b.WB = 25, b.N = b.NB = 25;
             // The same 74 places that gave M69 above. A closing date of 1 August 2023 silences
             // the check.
             b.places = 100, b.pupils = 200, b.girls = 100, b.closing = QStringLiteral("20230801");
         }),
         {}, {}},
        {"a school closed before the survey year",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             b.M = b.MB = 24, b.W = b.WB = 25, b.N = b.NB = 25;
             // One day earlier, on 31 July 2023, the closing date no longer excuses the school and
             // M69 is back.
             b.places = 100, b.pupils = 200, b.girls = 100, b.closing = QStringLiteral("20230731");
         }),
         {"M69"}, {"M69"}},
        {"no boarding places in the directory: M69 passes silently",
         With([](Boarding& b) {
             b.K = b.code = QStringLiteral("3");
             b.M = b.MB = 24, b.W = b.WB = 25, b.N = b.NB = 25;
             // Without a number in the directory there is nothing to compare the 74 places with,
             // so neither a finding nor a message is expected.
             b.places = QVariant(), b.pupils = 200, b.girls = 100;
         }),
         {}, {}},
    };
    for (const char* form : {"GY", "BK"}) {
        BoardingSchool s(QString::fromLatin1(form));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(form) + ": " + c.name);
            s.store(c.b);
            QStringList expected;
            for (const char* code : QString::fromLatin1(form) == u"BK" ? c.vocational : c.general)
                expected.append(QString::fromLatin1(code));
            // Both lists are sorted, so this test says nothing about the order in which findings
            // are stored.
            expected.sort();
            QStringList found = s.run();
            found.sort();
            EXPECT_EQ(found, expected);
        }
        // Looked at once after all cases of a form: none of them, including those with missing
        // totals or directory places, may have shown a message.
        EXPECT_TRUE(s.t.ui.messages.isEmpty());
    }
}

// Only M51 gets a catalogue row here, so the same stored row can be run once with a finding that
// is counted and once with one that is not.
TEST(BoardingRunTest, CountsAndDateGoIntoTheStoredRowAndAnUnknownCodeCountsNowhere)
{
    BoardingSchool s(QStringLiteral("GY"));
    AddCatalogueRow(s.t, 17, QStringLiteral("M51"), QStringLiteral("M"));
    // 11 possible places and 12 taken: M61, which has no catalogue row.
    s.store(With([](Boarding& b) { b.M = 11, b.MB = 12, b.places = 11; }));
    EXPECT_EQ(s.run(), (QStringList{QStringLiteral("M61")}));
    // The class and the info are both blank: the finding is recorded although the catalogue does
    // not know its code.
    EXPECT_EQ(Findings(s.t, kBoardingId), QStringList{QStringLiteral("M61| | ")});
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT HFehler & ',' & MFehler & ',' & Hinweis FROM Satz97")).toString(),
              QStringLiteral("0,0,0"));
    // Nobody in 11 possible places turns M61 into M51. Its catalogue class M raises the middle one
    // of the three counters.
    s.t.survey(QStringLiteral("UPDATE Satz97 SET X97INTMB = 0"));
    EXPECT_EQ(s.run(), (QStringList{QStringLiteral("M51")}));
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT HFehler & ',' & MFehler & ',' & Hinweis FROM Satz97")).toString(),
              QStringLiteral("0,1,0"));
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz97")).toDate(), s.t.app.today());
}

// In this mode the values come from the open window, while the counters are still written to the
// stored row.
TEST(BoardingRunTest, ModeZeroChecksTheWindowAndStillWritesTheStoredRow)
{
    BoardingSchool s(QStringLiteral("GY"));
    s.store(Boarding{});
    AddCatalogueRow(s.t, 17, QStringLiteral("M41"), QStringLiteral("H"));
    FakeSurveyWindow window(s.t.app.forms, QStringLiteral("frmInternat"));
    // Kind 1 with 5 boys' places possible in box 0 and 5 occupied in box 3, against 12 and 12 in
    // the stored row. M41 can therefore only come from the window.
    window.texts = {{QStringLiteral("Text2"), QStringLiteral("1")},
                    {QStringLiteral("Text1#0"), QStringLiteral("5")},
                    {QStringLiteral("Text1#3"), QStringLiteral("5")}};
    // Without this the directory would still list 12 places, and 5 of 12 would add M69 to the
    // result.
    s.t.directory(QStringLiteral("UPDATE DBS SET InternatPlaetze = 5 WHERE Schulnr = '100001'"));
    EXPECT_EQ(s.run(plausi::CheckRunMode::CurrentRecord), QStringList{QStringLiteral("M41")});
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT HFehler FROM Satz97")).toInt(), 1);
    // The stored row itself is unchanged.
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT X97INTM FROM Satz97")).toInt(), 12);
}

// Runs on a row made by EnsureBoardingRow alone; store() is not used, so the kind is still empty
// and M is expected.
TEST(BoardingRunTest, ARowTheWindowAddsIsActiveAndChecked)
{
    BoardingSchool s(QStringLiteral("GY"));
    s.t.app.school.BoardingCode = QStringLiteral("0");
    ASSERT_TRUE(EnsureBoardingRow(s.t.app).ok());
    // The second call has to find the row of the first and succeed without adding another, which
    // the count of 1 below confirms.
    ASSERT_TRUE(EnsureBoardingRow(s.t.app).ok());
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz97")).toInt(), 1);
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT X97Major FROM Satz97")).toString(), QStringLiteral("24"));
    EXPECT_EQ(s.run(), (QStringList{QStringLiteral("M"), QStringLiteral("M13")}));

    // An inactive row is not checked; its old findings go all the same.
    s.t.survey(QStringLiteral("UPDATE Satz97 SET aktiv = False"));
    // The M and M13 of the run before must be gone: a run clears old findings even if it then has
    // no row to check.
    EXPECT_EQ(s.run(), QStringList());
}

TEST(BoardingFormTest, ChoosingAKindDeletesTheFindingsAndMarksTheRowUnchecked)
{
    BoardingSchool s(QStringLiteral("GY"));
    s.store(With([](Boarding& b) { b.MB = 0; }));
    // This finding is filed under Beleg 3 but carries the boarding ID. No finding of that ID may
    // be left at the end, whichever Beleg it has.
    s.t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 3, "
                             "'Internat', 'M51', '2')"));
    s.run();
    // Guards the test itself: without a finding at this point, the empty list after the reset
    // would prove nothing.
    ASSERT_FALSE(Codes(s.t, kBoardingId).isEmpty());
    ASSERT_TRUE(ResetBoardingChecks(s.t.app).ok());
    EXPECT_EQ(Codes(s.t, kBoardingId), QStringList());
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT HFehler + MFehler + Hinweis FROM Satz97")).toInt(), 0);
    // A row counts as unchecked through this fixed date in the past, not through an empty field.
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz97")).toDate(), QDate(1953, 3, 31));
}

TEST(BoardingFormTest, KindsNumbersAndColours)
{
    EXPECT_EQ(BoardingKindTexts(), (QStringList{QStringLiteral("kein Internat"), QStringLiteral("NUR für Jungen"),
                                                QStringLiteral("NUR für Mädchen"),
                                                QStringLiteral("für Jungen und Mädchen")}));
    // The position of a kind in the list equals its code. An unknown or empty code gives -1, so
    // callers must test for that before using it as an index.
    EXPECT_EQ(KindPosition(QStringLiteral("2")), 2);
    EXPECT_EQ(KindPosition(QStringLiteral("7")), -1);
    EXPECT_EQ(KindPosition(QString()), -1);
    EXPECT_FALSE(EnabledBoxesOf(7).has_value());
    // The six boxes are the three possible counts followed by the three occupied ones, so a boys'
    // house opens boxes 0 and 3.
    EXPECT_EQ(*EnabledBoxesOf(1), (std::array<bool, 6>{true, false, false, true, false, false}));
    // Spaces are dropped even between digits, and a blank text counts as 0. Only text that is no
    // number yields no value.
    EXPECT_EQ(BoardingNumber(QStringLiteral(" 1 2")), 12);
    EXPECT_EQ(BoardingNumber(QStringLiteral("    ")), 0);
    EXPECT_FALSE(BoardingNumber(QStringLiteral("x")).has_value());

    BoardingSchool s(QStringLiteral("GY"));
    s.store(Boarding{});
    // One unreadable number, here the "a" in the second box, makes the whole store fail.
    EXPECT_FALSE(StoreBoardingRow(s.t.app, QStringLiteral("1"), {QStringLiteral("12"), QStringLiteral("a"), {}, {}, {}, {}})
                     .ok());
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT X97INTM FROM Satz97")).toInt(), 12);
    ASSERT_TRUE(StoreBoardingRow(s.t.app, QStringLiteral("3"), {QStringLiteral("9"), {}, {}, {}, {}, {}}).ok());
    // The three columns joined together: kind 3, 9 boys' places and 0 girls' places, the last from
    // an empty box.
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT X97INT & X97INTM & X97INTW FROM Satz97")).toString(),
              QStringLiteral("390"));
    // Without the school's row nothing can hold the numbers, and the store says so.
    s.t.survey(QStringLiteral("DELETE FROM Satz97"));
    const platform::Status lost = StoreBoardingRow(s.t.app, QStringLiteral("3"), {QStringLiteral("9"), {}, {}, {}, {}, {}});
    EXPECT_FALSE(lost.ok());
    EXPECT_TRUE(lost.error().description.contains(QStringLiteral("nicht gespeichert"))) << lost.error().description.toStdString();
    // Puts back the row deleted above before the colours are tested.
    s.store(Boarding{});

    struct Colour {
        const char* art;
        quint32 colour;
    };
    // The colour follows the class of the stored finding. A finding with a blank class has a
    // colour of its own, 0, which differs from the one for no finding at all at the end.
    for (const Colour& c : {Colour{"1", 255u}, Colour{"2", 33023u}, Colour{"3", 65535u}, Colour{" ", 0u}}) {
        s.t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        s.t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 17, "
                                 "'Internat', 'M51', ?)"),
                  {QString::fromLatin1(c.art)});
        EXPECT_EQ(BoardingBoxColour(s.t.app), c.colour) << c.art;
    }
    s.t.app.options.RedWeaknessColours = true;
    // The loop leaves a finding with a blank class behind; it becomes class 1 to show that the
    // option changes that class's colour from 255.
    s.t.admin(QStringLiteral("UPDATE PlausiTabelle SET ART = '1'"));
    EXPECT_EQ(BoardingBoxColour(s.t.app), 16744703u);
    s.t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
    EXPECT_EQ(BoardingBoxColour(s.t.app), 16777215u);
}

// A count typed into the window that the checks cannot read ends each check
// that reads it: the run names them once and does not succeed, where it used
// to let them pass without a word.
TEST(BoardingRunTest, ACountTheChecksCannotReadIsNamedAndTheRunDoesNotSucceed)
{
    BoardingSchool s(QStringLiteral("GY"));
    s.store(Boarding{});
    FakeSurveyWindow window(s.t.app.forms, QStringLiteral("frmInternat"));
    // Only box 1 is unreadable. Kind 1 agrees with the directory's code, so the checks that read
    // no counts pass without a finding.
    window.texts = {{QStringLiteral("Text2"), QStringLiteral("1")},
                    {QStringLiteral("Text1#0"), QStringLiteral("12")},
                    {QStringLiteral("Text1#1"), QStringLiteral("1x")},
                    {QStringLiteral("Text1#3"), QStringLiteral("12")}};
    // Called directly because run() would swallow the result that matters here.
    EXPECT_FALSE(RunBoardingChecks(s.t.app, plausi::CheckRunMode::CurrentRecord));
    // Nineteen checks fail, yet there is a single message that lists them all.
    ASSERT_EQ(s.t.ui.messages.size(), 1);
    // Every check that reads the counts, in the run's order; M and M12 to
    // M16 read none.
    EXPECT_EQ(s.t.ui.messages.first().text,
              QStringLiteral("Fehler beim Ausführen der PL-Fehler M1, M21, M22, M23, M31, M32, M33, M34, M41, M42, M43, "
                             "M51, M52, M53, M61, M62, M63, M44, M69\nDie Prüfung ist nicht vollständig; das Formular "
                             "gilt nicht als geprüft."));
    EXPECT_EQ(s.t.ui.messages.first().title, QStringLiteral("Achtung"));
    EXPECT_TRUE(Codes(s.t, kBoardingId).isEmpty());
}

}  // namespace

// "Beleg prüfen" over the boarding places marks the form checked; the check
// of the window's values and every change of the places do not.
TEST(BoardingRunTest, AWholeFormRunMarksTheFormCheckedAndAChangeUnmarksIt)
{
    BoardingSchool s(QStringLiteral("GY"));
    s.store(Boarding{});
    // Clears the mark first, so that the marks seen below can only come from the runs of this
    // test.
    BoardingChanged(s.t.app);
    ASSERT_FALSE(FormChecked(s.t, kBoardingBeleg));
    // A run over the window's values alone must not mark the form, since the stored row may hold
    // something else.
    s.run(plausi::CheckRunMode::CurrentRecord);
    EXPECT_FALSE(FormChecked(s.t, kBoardingBeleg));
    s.run();
    EXPECT_TRUE(FormChecked(s.t, kBoardingBeleg));
    BoardingChanged(s.t.app);
    EXPECT_FALSE(FormChecked(s.t, kBoardingBeleg));
}

