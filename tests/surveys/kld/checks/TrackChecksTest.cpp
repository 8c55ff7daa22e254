// The track of a class against its grade, the directory's grants and the
// date of the school's operation key.
#include "surveys/kld/checks/ClassCaseBuilders.h"
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "surveys/kld/checks/ClassCheckRun.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::Attached;
using surveys_testing::ClassSchool;

namespace {

// Builds an ordinary class with 20 pupils, so a case names only what it tests. The change runs
// last and can therefore override the defaults as well as grade, parallel and track.
ClassCheckRow TrackRow(const QString& grade, const QString& parallel, const QString& track,
                  const std::function<void(ClassCheckRow&)>& change = {})
{
    ClassCheckRow r{.K81JG = grade, .K81P = parallel, .K81SGL = track, .K81KART = u"R"_s, .K81S = 20,
                    .K81OF = u"1"_s, .K81ADKZ = u"A"_s};
    // Calling an empty std::function throws, and most rows pass no change.
    if (change)
        change(r);
    return r;
}

// The form is taken with its padding, as in "S " or "R ". The tracks and the further change are
// combined by Attached into one adjust hook, so a case that later replaces that hook loses both.
ClassSchool TrackSchool(const char16_t* form, const QStringList& tracks = {},
                   const std::function<void(core::SchoolContext&)>& more = {})
{
    return ClassSchool{QString::fromUtf16(form), {}, {}, false, Attached(tracks, more)};
}

std::function<void(core::SchoolContext&)> Number(const char16_t* number,
                                                 const std::function<void(core::SchoolContext&)>& more = {})
{
    // Both arguments are captured by value. The default for more is a temporary that is gone when
    // the hook runs, so a captured reference would dangle.
    return [number, more](core::SchoolContext& s) {
        s.CurrentSchoolNumber = QString::fromUtf16(number);
        if (more)
            more(s);
    };
}

// One row of a table: a school, its classes, one check and the classes it must report. An empty
// list means that the check has to stay silent.
struct TrackCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    surveys_testing::ClassCheckFn check;
    const char* code;
    // A class is named by grade and parallel, as in "10A". A part class adds its K81TK, so grade
    // "09", parallel "C" and part "01" give "09C01"; the name keeps the grade of the class even
    // where the part's own grade is judged.
    QStringList failing;
};

// Looks the guard up in the list of track checks by the text of the code, so the cases use the
// registered guard and need no copy of it. An unknown code marks the test as failed but does not
// stop it, and the null pointer goes on to the caller.
surveys_testing::ClassCheckFn TrackGuardOf(const char* code)
{
    for (const ClassCheck& k : TrackChecks())
        if (QLatin1String(k.code) == QLatin1String(code))
            return k.guard;
    ADD_FAILURE() << "no check " << code;
    return nullptr;
}

class TrackChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    void run(const QList<TrackCase>& cases)
    {
        for (const TrackCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The lists are compared in order, so the expected names must stand in the order in
            // which the findings come.
            EXPECT_EQ(failingIds(c.school, c.rows, c.check, c.code, std::nullopt, TrackGuardOf(c.code)), c.failing);
        }
    }

    // Changes the row of school 100001 and creates none, so that row must already be in DBS. The
    // date stays until the next call, which is why each date test sets its own before it looks for
    // findings.
    void operationDate(const QString& date)
    {
        t.directory(u"UPDATE DBS SET SchBetrSchlDatum = ? WHERE Schulnr = '100001'"_s, {date});
    }
};

TEST_F(TrackChecksTest, TheGrammarSchoolTracks)
{
    // A class of one grade whose part belongs to another. The cases use two different grades to
    // show which one counts: BZ65 reports a part of grade "10" inside a class of grade "09".
    const auto part = [](const char16_t* grade, const char16_t* gradeOfPart, const char16_t* track) {
        return TrackRow(QString::fromUtf16(grade), u"C"_s, QString::fromUtf16(track), [=](auto& r) {
            r.K81TK = u"01"_s;
            r.K81JGT = QString::fromUtf16(gradeOfPart);
        });
    };
    ClassSchool otherSurvey = TrackSchool(u"GY");
    // Only the survey differs from the case that BZ65 reports, so the pass must come from it.
    otherSurvey.survey = 5;
    ClassSchool buenGy = TrackSchool(u"GY", {u"G8A"_s}, [](core::SchoolContext& s) { s.IsBuenGy = true; });
    // The rows are copied into the hook, which puts them into the run data later and replaces any
    // origin rows already there.
    const auto originsOf = [](const QVector<plausi::data::OriginCheckRow>& rows) {
        return [rows](ClassRunData& d) { d.originRows = rows; };
    };
    // The one origin that BZBG4 must find. The two rows after it each change a single column, the
    // kind "12" or the class "EFB", and must not count for class "EFA".
    const plausi::data::OriginCheckRow fromGymnasium{.K82KLAKX = u"EFA"_s, .K82SF = u"GY"_s, .K82KART = u"11"_s};
    const plausi::data::OriginCheckRow otherKind{.K82KLAKX = u"EFA"_s, .K82SF = u"GY"_s, .K82KART = u"12"_s};
    const plausi::data::OriginCheckRow otherClass{.K82KLAKX = u"EFB"_s, .K82SF = u"GY"_s, .K82KART = u"11"_s};
    ClassSchool buenGyWithOrigins = buenGy;
    // The matching origin is entered twice and still has to give one finding for "EFA". Class
    // "EFC" of the same case has no origin row and must not be reported.
    buenGyWithOrigins.data = originsOf({otherKind, fromGymnasium, fromGymnasium, otherClass});
    ClassSchool buenGyOtherOrigins = buenGy;
    buenGyOtherOrigins.data = originsOf({otherKind, otherClass});
    ClassSchool exemptBuenGy = buenGyWithOrigins;
    // Assigning adjust replaces the hook copied with the school, so the "G8A" form and the
    // IsBuenGy flag are set again together with the number. Without them the case would pass for
    // the wrong reason.
    exemptBuenGy.adjust = Attached({u"G8A"_s}, Number(u"191140", [](auto& s) { s.IsBuenGy = true; }));
    // Where a school is exempt, the classes repeat a situation that is reported elsewhere, so only
    // the school explains the pass. For BZ726, GY8 fails in grade "07" and passes in "10", but a
    // part of "EF" inside a class of grade "10" fails again.
    run({
        {"BZ65 GY8 in grade 10", TrackSchool(u"GY"), {TrackRow(u"10"_s, u"A"_s, u"GY8"_s)}, BZ65, "BZ65", {u"10A"_s}},
        {"BZ65 G01 and GY9 in grade 10", TrackSchool(u"GY"), {TrackRow(u"10"_s, u"A"_s, u"G01"_s), TrackRow(u"10"_s, u"B"_s, u"GY9"_s)},
         BZ65, "BZ65", {}},
        {"BZ65 a part of grade 10", TrackSchool(u"GY"), {part(u"09", u"10", u"GY8")}, BZ65, "BZ65", {u"09C01"_s}},
        {"BZ65 outside the main survey", otherSurvey, {TrackRow(u"10"_s, u"A"_s, u"GY8"_s)}, BZ65, "BZ65", {}},
        {"BZ65 only at GY", TrackSchool(u"GE"), {TrackRow(u"10"_s, u"A"_s, u"GY8"_s)}, BZ65, "BZ65", {}},
        {"BZ726 GY8 without its form", TrackSchool(u"GY"), {TrackRow(u"07"_s, u"A"_s, u"GY8"_s), TrackRow(u"10"_s, u"A"_s, u"GY8"_s)},
         BZ726, "BZ726", {u"07A"_s}},
        {"BZ726 by the grade of a part", TrackSchool(u"GY"), {part(u"10", u"EF", u"GY8")}, BZ726, "BZ726", {u"10C01"_s}},
        {"BZ726 with the form GY8", TrackSchool(u"GY", {u"GY8"_s}), {TrackRow(u"07"_s, u"A"_s, u"GY8"_s)}, BZ726, "BZ726", {}},
        {"BZ726 not at 165566", TrackSchool(u"GY", {}, Number(u"165566")), {TrackRow(u"07"_s, u"A"_s, u"GY8"_s)}, BZ726,
         "BZ726", {}},
        {"BZBG2 EF of a G8A school", TrackSchool(u"GY", {u"G8A"_s}), {TrackRow(u"EF"_s, u"A"_s, u"GY9"_s)}, BZBG2, "BZBG2",
         {u"EFA"_s}},
        {"BZBG2 with G01", TrackSchool(u"GY", {u"G8A"_s, u"G01"_s}), {TrackRow(u"EF"_s, u"A"_s, u"GY9"_s)}, BZBG2, "BZBG2", {}},
        {"BZBG2 not at BuenGy", buenGy, {TrackRow(u"EF"_s, u"A"_s, u"GY9"_s)}, BZBG2, "BZBG2", {}},
        {"BZBG2 not at 167204", TrackSchool(u"GY", {u"G8A"_s}, Number(u"167204")), {TrackRow(u"EF"_s, u"A"_s, u"GY9"_s)}, BZBG2,
         "BZBG2", {}},
        {"BZBG3 EF without GY9", TrackSchool(u"GY", {u"G8A"_s}),
         {TrackRow(u"EF"_s, u"A"_s, u"GY8"_s), TrackRow(u"EF"_s, u"B"_s, u"GY9"_s)}, BZBG3, "BZBG3", {u"EFA"_s}},
        {"BZBG3 not at 165566", TrackSchool(u"GY", {u"G8A"_s}, Number(u"165566")), {TrackRow(u"EF"_s, u"A"_s, u"GY8"_s)},
         BZBG3, "BZBG3", {}},
        {"BZBG4 one finding for its rows", buenGyWithOrigins,
         {TrackRow(u"EF"_s, u"A"_s, u"GY9"_s), TrackRow(u"EF"_s, u"C"_s, u"GY9"_s)}, BZBG4, "BZBG4", {u"EFA"_s}},
        {"BZBG4 other kinds and classes", buenGyOtherOrigins, {TrackRow(u"EF"_s, u"A"_s, u"GY9"_s)}, BZBG4, "BZBG4", {}},
        {"BZBG4 only at BuenGy", [&] {
             // Has the origin and the attached form of the reported case but not the IsBuenGy
             // flag, which leaves the flag as the reason for the silence.
             ClassSchool s = TrackSchool(u"GY", {u"G8A"_s});
             s.data = originsOf({fromGymnasium});
             return s;
         }(),
         {TrackRow(u"EF"_s, u"A"_s, u"GY9"_s)}, BZBG4, "BZBG4", {}},
        {"BZBG4 not at 191140", exemptBuenGy, {TrackRow(u"EF"_s, u"A"_s, u"GY9"_s)}, BZBG4, "BZBG4", {}},
        {"BZGM7 GGS in the upper school", TrackSchool(u"GE"),
         {TrackRow(u"Q1"_s, u"A"_s, u"GGS"_s), TrackRow(u"10"_s, u"A"_s, u"GGS"_s), TrackRow(u"Q1"_s, u"B"_s, u"GGY"_s)}, BZGM7,
         "BZGM7", {u"Q1A"_s}},
        {"BZGM7 with OST", TrackSchool(u"GE", {u"OST"_s}), {TrackRow(u"Q1"_s, u"A"_s, u"GGS"_s)}, BZGM7, "BZGM7", {}},
    });
}

TEST_F(TrackChecksTest, TheFocusKRAndTheTracksOfSKAndRSchools)
{
    // The track is used as the parallel too, so the reported name shows it directly: track "X" in
    // grade "05" becomes "05X".
    const auto focus = [](const char16_t* track, const char16_t* fsp) {
        return TrackRow(u"05"_s, QString::fromUtf16(track), QString::fromUtf16(track),
                   [=](auto& r) { r.K81FSP = QString::fromUtf16(fsp); });
    };
    // BZKR1 and BZKR2 look at the same rule from both ends: the first reports the focus "KR" on
    // track "X", the second reports track "BT" with a focus other than "KR". For BZSK1 a track of
    // one blank counts as none.
    run({
        {"BZKR1 KR outside its tracks", TrackSchool(u"S "), {focus(u"AB", u"KR"), focus(u"X", u"KR")}, BZKR1, "BZKR1",
         {u"05X"_s}},
        {"BZKR1 only at S and FW", TrackSchool(u"G "), {focus(u"X", u"KR")}, BZKR1, "BZKR1", {}},
        {"BZKR2 a KR track without KR", TrackSchool(u"FW"), {focus(u"BT", u"LE"), focus(u"BV", u"KR")}, BZKR2, "BZKR2",
         {u"05BT"_s}},
        {"BZSK1 grade 5 carries no track", TrackSchool(u"SK"),
         {TrackRow(u"05"_s, u"A"_s, u"H"_s), TrackRow(u"05"_s, u"B"_s, u" "_s), TrackRow(u"07"_s, u"A"_s, u"H"_s)}, BZSK1, "BZSK1",
         {u"05A"_s}},
    });

    // Grade 6 carries no track unless the directory grants one of the five.
    const QVector<ClassCheckRow> sixth = {TrackRow(u"06"_s, u"A"_s, u"H"_s), TrackRow(u"06"_s, u"B"_s, u""_s),
                                          TrackRow(u"09"_s, u"C"_s, u"H"_s, [](auto& r) {
                                              r.K81TK = u"01"_s;
                                              // The class is in grade "09" but its part is in
                                              // "06", so the part is expected among the findings
                                              // for grade 6.
                                              r.K81JGT = u"06"_s;
                                          })};
    // Removes any grant first, so the findings that follow really stem from a school without one.
    t.directory(u"DELETE FROM WeitereSF WHERE SNR = '100001'"_s);
    EXPECT_EQ(failingIds(TrackSchool(u"SK"), sixth, BZSK1, "BZSK1"), (QStringList{u"06A"_s, u"09C01"_s}));
    // A single granted track is enough to silence the check for the whole school, the part class
    // included.
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL) VALUES ('100001', 'GRH')"_s);
    EXPECT_EQ(failingIds(TrackSchool(u"SK"), sixth, BZSK1, "BZSK1"), QStringList());
    // No answer from the directory counts as granted.
    t.directory(u"DELETE FROM WeitereSF WHERE SNR = '100001'"_s);
    // The grant was deleted just before, so the pass can only come from the missing directory. The
    // database is moved out rather than emptied, because an empty table is an answer and would
    // bring the findings back.
    auto directory = std::move(t.app.db.SchoolDirectoryDb);
    EXPECT_EQ(failingIds(TrackSchool(u"SK"), sixth, BZSK1, "BZSK1"), QStringList());
    // Put back so that anything using the fixture after this point has its directory again.
    t.app.db.SchoolDirectoryDb = std::move(directory);
}

TEST_F(TrackChecksTest, AnRSchoolWithAnHTrackKeepsItOutOfGradesFiveAndSix)
{
    // "05A" and the part of grade "06" in "07C01" must be found once the school has an "H" track.
    // The "H" class in grade "07" and the "R" class in grade "06" must pass throughout.
    const QVector<ClassCheckRow> rows = {
        TrackRow(u"05"_s, u"A"_s, u"H"_s), TrackRow(u"07"_s, u"A"_s, u"H"_s), TrackRow(u"06"_s, u"B"_s, u"R"_s),
        TrackRow(u"07"_s, u"C"_s, u"H"_s, [](auto& r) {
            r.K81TK = u"01"_s;
            r.K81JGT = u"06"_s;
        })};
    const ClassSchool r = TrackSchool(u"R ");
    // The "H" track can be known from two places, Satz01 and WeitereSF. Both are cleared first, so
    // each can then be shown to be enough by itself.
    t.survey(u"DELETE FROM Satz01 WHERE zSNR = '100001'"_s);
    t.directory(u"DELETE FROM WeitereSF WHERE SNR = '100001'"_s);
    EXPECT_EQ(failingIds(r, rows, BZR1, "BZR1"), QStringList());
    t.survey(u"INSERT INTO Satz01 (zSNR, B01RPLUSH) VALUES ('100001', '1')"_s);
    EXPECT_EQ(failingIds(r, rows, BZR1, "BZR1"), (QStringList{u"05A"_s, u"07C01"_s}));
    // The entry in Satz01 has to go before the directory row is added; otherwise the same findings
    // would prove nothing about the directory.
    t.survey(u"DELETE FROM Satz01 WHERE zSNR = '100001'"_s);
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL) VALUES ('100001', 'H ')"_s);
    EXPECT_EQ(failingIds(r, rows, BZR1, "BZR1"), (QStringList{u"05A"_s, u"07C01"_s}));
    // The "H" row is still in the directory at this point, so the silence comes from the compound
    // school alone.
    const ClassSchool compound = TrackSchool(u"R ", {}, [](core::SchoolContext& s) { s.IsCompoundSchool = true; });
    EXPECT_EQ(failingIds(compound, rows, BZR1, "BZR1"), QStringList());
    // No answer from the directory counts as no "H" row.
    auto directory = std::move(t.app.db.SchoolDirectoryDb);
    // For BZSK1 a missing directory counts as a grant, here as no "H" row. The two readings are
    // opposite, yet both lead to no finding.
    EXPECT_EQ(failingIds(r, rows, BZR1, "BZR1"), QStringList());
    t.app.db.SchoolDirectoryDb = std::move(directory);
}

// Each pair of date checks splits the grades from "06" at the date of the
// school's operation key: before the split the listed tracks fail, from it
// on the school's other classes. 2015 to 2017 split the grammar-school
// grades up to Q2 only; the "SK" and "SRH"/"SSI" pairs begin in 2018 and
// end at grade 10.
struct DatePair {
    const char* name;
    ClassSchool school;
    QString listedTrack;
    QString otherTrack;
    surveys_testing::ClassCheckFn listedCheck;
    surveys_testing::ClassCheckFn otherCheck;
    QString listedCode;
    QString otherCode;
    // The order matters: the split is a position in this list, and the grades before it belong to
    // the listed tracks.
    QStringList grades;
    int firstYear;  // the first date at which the pair tests a grade
};

// Works out the expected findings from a formula and compares them with the checks for each year
// from 2015 to 2023, so the table of dates is tested without being copied.
TEST_F(TrackChecksTest, TheDateTableSplitsTheGradesBetweenTheListedTracksAndTheOthers)
{
    const QStringList upTo10 = {u"06"_s, u"07"_s, u"08"_s, u"09"_s, u"10"_s};
    const QList<DatePair> pairs = {
        {"GGS at GE", TrackSchool(u"GE", {u"GGS"_s, u"GRH"_s}), u"GGS"_s, u"X"_s, BZGM8, BZGM9, u"BZGM8"_s, u"BZGM9"_s,
         upTo10 + QStringList{u"EF"_s, u"Q1"_s, u"Q2"_s}, 2015},
        {"H at SK", TrackSchool(u"SK", {u"HA"_s, u"RA"_s}), u"H"_s, u"G"_s, BZSK3, BZSK4, u"BZSK3"_s, u"BZSK4"_s, upTo10,
         2018},
        {"SRH at GE", TrackSchool(u"GE", {u"SRH"_s}), u"SRH"_s, u"X"_s, BZSK8, BZSK9, u"BZSK8"_s, u"BZSK9"_s, upTo10, 2018},
    };
    for (const DatePair& p : pairs) {
        // Every grade up to Q2: those beyond a pair's grades always pass.
        QVector<ClassCheckRow> rows;
        // Each grade gets two classes, "L" with a listed track and "O" with another one. For a
        // given date at most one of the two may be reported.
        for (const QString& grade : upTo10 + QStringList{u"EF"_s, u"Q1"_s, u"Q2"_s}) {
            rows.append(TrackRow(grade, u"L"_s, p.listedTrack));
            rows.append(TrackRow(grade, u"O"_s, p.otherTrack));
        }
        // "L" and "O" are mere labels in this list. The expected findings carry the real codes, as
        // in "06L|BZGM8", so the code has to come from the check itself.
        const QList<ClassCheck> checks = {{"L", p.listedCheck}, {"O", p.otherCheck}};
        for (int year = 2015; year <= 2023; ++year) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(year));
            operationDate(QString::number(year) + u"0801"_s);
            // Each year moves the split one grade down. "GGS at GE" has 8 grades: 2015 gives 8, so
            // all are on the listed side, 2020 gives 8 - 5 = 3, so "06" to "08" are, and 2023
            // gives 0. The value -1 marks a year before the pair begins.
            const int split = year < p.firstYear ? -1 : static_cast<int>(p.grades.size()) - (year - p.firstYear);
            QStringList expected;
            // A split of 0 and one of -1 differ: 0 expects a finding for the other class in each
            // grade, -1 expects none at all.
            for (int i = 0; split >= 0 && i < p.grades.size(); ++i) {
                if (i < split)
                    expected.append(p.grades.at(i) + u"L|"_s + p.listedCode);
                else
                    expected.append(p.grades.at(i) + u"O|"_s + p.otherCode);
            }
            QStringList found = findingsOf(p.school, checks, rows);
            // Both lists are sorted because this test is about which findings occur, not about
            // their order.
            found.sort();
            expected.sort();
            EXPECT_EQ(found, expected);
        }
    }
    // A date the table does not list, or none, lets every class pass.
    const QVector<ClassCheckRow> rows = {TrackRow(u"07"_s, u"L"_s, u"GGS"_s), TrackRow(u"09"_s, u"O"_s, u"X"_s)};
    const QList<ClassCheck> checks = {{"BZGM8", BZGM8}, {"BZGM9", BZGM9}};
    // For 20200801 both rows lie on the failing side, grade "07" with GGS and grade "09" with "X".
    // One day later, a year past the last entry or no date at all must yield nothing, so the date
    // has to match exactly.
    for (const QString& date : {u"20240801"_s, u"20200802"_s, u""_s}) {
        SCOPED_TRACE(date.toStdString());
        operationDate(date);
        EXPECT_EQ(findingsOf(TrackSchool(u"GE", {u"GGS"_s}), checks, rows), QStringList());
    }
}

TEST_F(TrackChecksTest, TheDateChecksJudgeAPartClassByItsOwnGrade)
{
    // This date puts the split after grade "08": listed tracks fail up to there, the others from
    // "09" on.
    operationDate(u"20200801"_s);
    const ClassSchool ge = TrackSchool(u"GE", {u"GGS"_s, u"GRH"_s});
    const QVector<ClassCheckRow> rows = {
        TrackRow(u"09"_s, u"A"_s, u"GGS"_s, [](auto& r) {
            r.K81TK = u"01"_s;
            // By its own grade the part lies before the split and fails BZGM8, while the full
            // class "09B" with the same track passes.
            r.K81JGT = u"07"_s;
        }),
        TrackRow(u"09"_s, u"B"_s, u"GGS"_s), TrackRow(u"08"_s, u"C"_s, u"GGY"_s), TrackRow(u"09"_s, u"D"_s, u"R"_s),
        TrackRow(u"08"_s, u"E"_s, u"R"_s)};
    const QList<ClassCheck> checks = {{"BZGM8", BZGM8}, {"BZGM9", BZGM9}};
    // GGY is a listed track but not the school's: it counts among the others.
    EXPECT_EQ(findingsOf(ge, checks, rows), (QStringList{u"09A01|BZGM8"_s, u"09D|BZGM9"_s}));
    // The trimmed attached forms of an "SK" school.
    operationDate(u"20210801"_s);
    // For 2021 the split is 5 - 3 = 2, so "06" and "07" are on the listed side and "08" is on the
    // other. The blank in "HA " must not keep the form from being recognised.
    const ClassSchool sk = TrackSchool(u"SK", {u"HA "_s, u"RA"_s});
    // In grade "08" only track "G" fails; "H " passes despite its blank, and so does "R". In grade
    // "07" the "R" class is on the listed side and fails.
    const QVector<ClassCheckRow> sk8 = {TrackRow(u"08"_s, u"A"_s, u"G"_s), TrackRow(u"08"_s, u"B"_s, u"H "_s),
                                        TrackRow(u"08"_s, u"C"_s, u"R"_s), TrackRow(u"07"_s, u"D"_s, u"R"_s)};
    // Not sorted here, so the order counts: findings come class by class, and "08A" stands before
    // "07D" although its check is the second in the list.
    EXPECT_EQ(findingsOf(sk, {{"BZSK3", BZSK3}, {"BZSK4", BZSK4}}, sk8),
              (QStringList{u"08A|BZSK4"_s, u"07D|BZSK3"_s}));
    // With SKH attached, BZSK3 accepts an "H" class in grade "07", which it reports at the school
    // with HA and RA in the date table test.
    const ClassSchool skWithOwnH = TrackSchool(u"SK", {u"HA"_s, u"SKH"_s});
    EXPECT_EQ(findingsOf(skWithOwnH, {{"BZSK3", BZSK3}}, {TrackRow(u"07"_s, u"A"_s, u"H"_s)}), QStringList());
}

// Fixes the place of the track checks in the general list, so that adding or moving a check there
// shows up here.
TEST_F(TrackChecksTest, TheTrackChecksStandBetweenTheClassSizesAndTheCodeCombinations)
{
    QStringList codes;
    for (const ClassCheck& k : GeneralClassChecks())
        codes.append(QString::fromLatin1(k.code));
    const qsizetype bw3 = codes.indexOf(u"BW3"_s);
    const qsizetype first = codes.indexOf(u"BZ65"_s);
    const qsizetype last = codes.indexOf(u"BZR1"_s);
    const qsizetype ca1 = codes.indexOf(u"CA1"_s);
    // indexOf gives -1 for a code that is not there. Without this stop, a list lacking BW3 could
    // still satisfy the next line, as -1 + 1 is 0.
    ASSERT_GE(bw3, 0);
    EXPECT_EQ(first, bw3 + 1);
    // Compares the distance between the first and last track check with the size of their own
    // list, so a check slipped in between or left out changes the result. The order inside the
    // block is not tested.
    EXPECT_EQ(last, first + TrackChecks().size() - 1);
    EXPECT_EQ(ca1, last + 1);
}

}  // namespace
