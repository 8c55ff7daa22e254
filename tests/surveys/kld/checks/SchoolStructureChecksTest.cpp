// The track against the school directory's grants, the organisation form
// against the all-day status, class and grade sizes, and the agreement of
// a class row's pupil counts.
#include "surveys/kld/checks/ClassCaseBuilders.h"
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::Attached;
using surveys_testing::ClassSchool;
using surveys_testing::Row;

namespace {

// One layout for one check, as run() takes it. The failing ids must match exactly; an empty list
// means that every row passes.
struct SchoolStructureCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    surveys_testing::ClassCheckFn check;
    const char* code;
    QStringList failing;
    // Comes last and has a default, so cases that run a check without its guard can leave it out.
    surveys_testing::ClassCheckFn guard = nullptr;
};

// The guard the run's table gives the check.
surveys_testing::ClassCheckFn SchoolStructureGuardOf(const char* code)
{
    // Compares the contents of the codes; comparing the char pointers themselves would only
    // compare addresses.
    for (const ClassCheck& k : SchoolStructureChecks())
        if (QLatin1String(k.code) == QLatin1String(code))
            return k.guard;
    // An unknown code marks the test as failed and still returns, so the other cases run. The
    // lookup happens while the case list is being built, before a case name is traced, which is
    // why the message names the code itself.
    ADD_FAILURE() << "no check " << code;
    return nullptr;
}

// Adds to the harness a way to replace a pupil range table and a loop over cases. The loaded
// ranges belong to the state of t.app and stay in force until the next pupilRanges call for that
// table.
class SchoolStructureChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // The pupil ranges of a table in memory, as if selected for the school.
    void pupilRanges(const char16_t* loader, const QList<std::pair<int, int>>& ranges)
    {
        const plausi::RuleTableLoader* l = plausi::FindRuleTableLoader(loader);
        // A fatal assertion leaves only this helper; the calling test carries on without the
        // ranges.
        ASSERT_TRUE(l);
        // Works on a copy, so the catalogue's definition stays untouched. Only the select is
        // replaced, and the table keeps its name, under which the checks find it.
        plausi::RuleTableDef def = l->def;
        QStringList selects;
        // Each range becomes one row: {15, 30} turns into a SELECT of 15 as Schüler_Von and 30 as
        // Schüler_Bis. The column names have to be the ones the table is read by.
        for (const auto& [from, to] : ranges)
            selects.append(u"SELECT %1 AS Schüler_Von, %2 AS Schüler_Bis"_s.arg(from).arg(to));
        // Joining nothing would give an empty statement. This select returns the two columns but
        // no row, which loads a table without ranges.
        if (selects.isEmpty())
            selects.append(u"SELECT 0 AS Schüler_Von, 0 AS Schüler_Bis WHERE 1 = 0"_s);
        // UNION ALL keeps equal rows, whereas UNION would merge them and the count checked below
        // would no longer match the list.
        const QString statement = selects.join(u" UNION ALL "_s);
        // The statement is captured by value, so the select does not depend on the local variable.
        // The numbers are already in the text, hence the empty list of bound values.
        def.select = [statement](core::App&) { return platform::db::BoundStatement{statement, {}}; };
        EXPECT_TRUE(plausi::State(t.app).rules.load(t.app, def).ok());
        // Also proves that a second call replaces the first: after {20, 100} and then {20, 110}
        // one row must be left, not two.
        ASSERT_EQ(plausi::State(t.app).rules.count(def.name), ranges.size());
    }

    void run(const QList<SchoolStructureCase>& cases)
    {
        for (const SchoolStructureCase& c : cases) {
            SCOPED_TRACE(c.name);
            // std::nullopt stands where the BH3 expectations pass a stored class group. These
            // cases supply none, so checks that need one have to be tested outside this loop.
            EXPECT_EQ(failingIds(c.school, c.rows, c.check, c.code, std::nullopt, c.guard), c.failing);
        }
    }
};

// What is attached decides. At GY with G8A the track GY8 passes and G01 fails, while XYZ, which is
// not bound to a form, passes. With nothing attached even XYZ fails BC5, yet a blank track still
// passes. BC51 is narrower: at SK without attached forms it lets GGS through, which BC53 then
// tests.
TEST_F(SchoolStructureChecksTest, TheTrackAgainstTheAttachedForms)
{
    // The fourth value is the open all-day flag, and Attached supplies the attached forms in the
    // fifth. gy({}) is therefore a school without attached forms.
    const auto gy = [](const QStringList& tracks) { return ClassSchool{u"GY"_s, {}, {}, false, Attached(tracks)}; };
    const auto sk = [](const QStringList& tracks) { return ClassSchool{u"SK"_s, {}, {}, false, Attached(tracks)}; };
    // Copies pointers into the row builder, so the arguments must be literals or otherwise outlive
    // the call. The BC51 answer cases pass grade 06 with part grade 07, and the finding still
    // carries the row's own grade, 06A.
    const auto track = [](const char16_t* grade, const char16_t* sgl, const char16_t* gradeOfPart = u"") {
        return Row(QString::fromUtf16(grade), u"A"_s, {}, [=](auto& r) {
            r.K81SGL = QString::fromUtf16(sgl);
            r.K81JGT = QString::fromUtf16(gradeOfPart);
        });
    };
    run({
        {"G8A grants GY8", gy({u"G8A"_s}), {track(u"07", u"GY8")}, BC5, "BC5", {}},
        {"G8A does not grant G01", gy({u"G8A"_s}), {track(u"07", u"G01")}, BC5, "BC5", {u"07A"_s}},
        {"another track is free at GY", gy({u"G8A"_s}), {track(u"07", u"XYZ")}, BC5, "BC5", {}},
        {"no attached form fails every track", gy({}), {track(u"07", u"XYZ")}, BC5, "BC5", {u"07A"_s}},
        {"trimmed tracks compare", ClassSchool{u"H "_s, {}, {}, false, Attached({u"H  "_s})}, {track(u"07", u"H ")},
         BC5, "BC5", {}},
        {"blank track passes", gy({}), {track(u"07", u" ")}, BC5, "BC5", {}},
        {"answer table: RA answers R", sk({u"RA"_s}), {track(u"06", u"R", u"07")}, BC51, "BC51", {}},
        {"answer table: SKG does not answer R", sk({u"SKG"_s}), {track(u"06", u"R", u"07")}, BC51, "BC51",
         {u"06A"_s}},
        {"an empty track needs SI", sk({u"SKG"_s}), {track(u"07", u"")}, BC51, "BC51", {u"07A"_s}},
        {"grade 05 is not tested", sk({}), {track(u"05", u"R")}, BC51, "BC51", {}},
        {"another track passes", sk({}), {track(u"08", u"GGS")}, BC51, "BC51", {}},
        {"GGS needs its attached form", sk({u"GRH"_s}), {track(u"08", u"GGS")}, BC53, "BC53", {u"08A"_s}},
        {"GGS with its form", sk({u"GGS"_s}), {track(u"08", u"GGS")}, BC53, "BC53", {}},
        {"SRH only at GE", sk({}), {track(u"08", u"SRH")}, BC53, "BC53", {}},
        {"SRH at GE", ClassSchool{u"GE"_s, {}, {}, false, Attached({})}, {track(u"08", u"SRH")}, BC53, "BC53",
         {u"08A"_s}},
    });
}

TEST_F(SchoolStructureChecksTest, TheDirectoryGrantsOfTheFirstTrack)
{
    const ClassSchool gy{u"GY"_s};
    // One class for each of two tracks, so the expected ids show which of them the directory
    // covers at each step.
    const QVector<ClassCheckRow> rows = {Row(u"05"_s, u"A"_s, {}, [](auto& r) { r.K81SGL = u"G01"_s; }),
                                        Row(u"05"_s, u"B"_s, {}, [](auto& r) { r.K81SGL = u"GY8"_s; })};
    // A school without directory entries is not judged at all: both classes pass until the first
    // entry is stored.
    t.directory(u"DELETE FROM WeitereSF WHERE SNR = '100001'"_s);
    EXPECT_EQ(failingIds(gy, rows, BC21, "BC21"), QStringList());
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL) VALUES ('100001', 'G01')"_s);
    // With G01 as the only entry, 05A is covered and the GY8 class 05B is not.
    EXPECT_EQ(failingIds(gy, rows, BC21, "BC21"), QStringList{u"05B"_s});
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL) VALUES ('100001', 'GY9')"_s);
    // The entry GY9 also covers the GY8 class, so the tracks are not compared by plain equality.
    EXPECT_EQ(failingIds(gy, rows, BC21, "BC21"), QStringList());
    ClassSchool compound = gy;
    compound.adjust = [](core::SchoolContext& s) { s.IsCompoundSchool = true; };
    // Returns to the state in which 05B failed. Without this deletion GY9 would explain the pass,
    // and the compound school flag would remain untested.
    t.directory(u"DELETE FROM WeitereSF WHERE SNR = '100001' AND SGL = 'GY9'"_s);
    EXPECT_EQ(failingIds(compound, rows, BC21, "BC21"), QStringList());
}

TEST_F(SchoolStructureChecksTest, AnRSchoolKeepingItsHClasses)
{
    // No form is attached, so BC5 fails both classes unless something else lets them through.
    const ClassSchool r{u"R "_s, {}, {}, false, Attached({})};
    const QVector<ClassCheckRow> rows = {Row(u"07"_s, u"A"_s, {}, [](auto& c) { c.K81SGL = u"H"_s; }),
                                        Row(u"07"_s, u"B"_s, {}, [](auto& c) { c.K81SGL = u"R"_s; })};
    // A stored B01RPLUSH would let the "H" class pass right away, so the row is removed before the
    // first expectation.
    t.survey(u"DELETE FROM Satz01 WHERE zSNR = '100001'"_s);
    EXPECT_EQ(failingIds(r, rows, BC5, "BC5"), (QStringList{u"07A"_s, u"07B"_s}));
    t.survey(u"INSERT INTO Satz01 (zSNR, B01RPLUSH) VALUES ('100001', '1')"_s);
    // The entry helps the "H" class only; 07B with "R" still lacks its attached form.
    EXPECT_EQ(failingIds(r, rows, BC5, "BC5"), QStringList{u"07B"_s});
    const ClassSchool withR{u"R "_s, {}, {}, false, Attached({u"R"_s})};
    // Both conditions are needed for the empty result: the attached "R" covers 07B, and the Satz01
    // row stored above still covers 07A.
    EXPECT_EQ(failingIds(withR, rows, BC5, "BC5"), QStringList());
}

// The grade that counts for a part class is its part grade. BF8 reports a 09 row whose part grade
// is 10, and BG passes a 09 row whose part grade is Q1, as it does a main row of EF.
TEST_F(SchoolStructureChecksTest, TheOrganisationForm)
{
    // An empty {} as second argument makes an empty function, for cases that change nothing in the
    // school context. The open all-day flag is separate, because it is a field of ClassSchool and
    // not set through that function.
    const auto school = [](const char16_t* form, const std::function<void(core::SchoolContext&)>& f,
                           bool openAllDay = false) {
        return ClassSchool{QString::fromUtf16(form), {}, {}, openAllDay, f};
    };
    const auto publicHalfDay = [](core::SchoolContext& s) { s.SchoolOwnershipCode = u"1"_s; };
    const auto privateHalfDay = [](core::SchoolContext& s) { s.SchoolOwnershipCode = u"2"_s; };
    // Changes the all-day flag only and leaves the ownership code alone, so the cases using it do
    // not state an owner.
    const auto allDay = [](core::SchoolContext& s) { s.IsAllDaySchool = true; };
    // The part stands before the form here, and both are short strings, so swapped arguments would
    // compile unnoticed.
    const auto of = [](const char16_t* grade, const char16_t* part, const char16_t* form,
                       const char16_t* gradeOfPart = u"") {
        return Row(QString::fromUtf16(grade), u"A"_s, QString::fromUtf16(part), [=](auto& r) {
            r.K81OF = QString::fromUtf16(form);
            r.K81JGT = QString::fromUtf16(gradeOfPart);
        });
    };
    // BF5 needs the open all-day flag and both forms in one group. Forms 2 and 4 report both
    // parts, while 2 with 2, or 1 with an empty form, passes. BG reports form 1 at an all-day
    // school and passes form 2, and the open all-day flag switches it off altogether.
    run({
        {"BD1 public half-day school", school(u"G ", publicHalfDay), {of(u"03", u"", u"2")}, BD1, "BD1", {u"03A"_s}},
        {"BD1 public all-day school", school(u"G ", allDay), {of(u"03", u"", u"2")}, BD1, "BD1", {}},
        {"BD1 not at Waldorf schools", school(u"FW", publicHalfDay), {of(u"03", u"", u"2")}, BD1, "BD1", {}},
        {"BD2 private Waldorf school", school(u"FW", privateHalfDay), {of(u"03", u"", u"2")}, BD2, "BD2",
         {u"03A"_s}},
        {"BD2 other form", school(u"FW", privateHalfDay), {of(u"03", u"", u"1")}, BD2, "BD2", {}},
        {"BD3 half-day H school", school(u"H ", {}), {of(u"07", u"", u"3")}, BD3, "BD3", {u"07A"_s}},
        {"BD3 all-day H school", school(u"H ", allDay), {of(u"07", u"", u"3")}, BD3, "BD3", {}},
        {"BD3 not at G", school(u"G ", {}), {of(u"03", u"", u"3")}, BD3, "BD3", {}},
        {"BD5 open all-day school", school(u"G ", {}, true), {of(u"03", u"", u"4")}, BD5, "BD5", {}},
        {"BD5 no Satz01 row", school(u"G ", {}), {of(u"03", u"", u"4")}, BD5, "BD5", {u"03A"_s}},
        {"BF5 mixed 2 and 4", school(u"G ", {}, true),
         {of(u"03", u"01", u"2", u"03"), of(u"03", u"02", u"4", u"03")}, BF5, "BF5", {u"03A01"_s, u"03A02"_s}},
        {"BF5 one form", school(u"G ", {}, true), {of(u"03", u"01", u"2", u"03"), of(u"03", u"02", u"2", u"03")},
         BF5, "BF5", {}},
        {"BF5 only while open all-day", school(u"G ", {}),
         {of(u"03", u"01", u"2", u"03"), of(u"03", u"02", u"4", u"03")}, BF5, "BF5", {}},
        {"BF5 a third form has nothing to clash with", school(u"G ", {}, true),
         {of(u"03", u"01", u"1", u"03"), of(u"03", u"02", u"", u"03")}, BF5, "BF5", {}},
        {"BF6 grade 05", school(u"PS", {}), {of(u"05", u"", u"4")}, BF6, "BF6", {u"05A"_s}},
        {"BF6 grade 2E", school(u"PS", {}), {of(u"2E", u"", u"4")}, BF6, "BF6", {}},
        {"BF6 part grade E3", school(u"PS", {}), {of(u"2E", u"01", u"4", u"E3")}, BF6, "BF6", {}},
        {"BF8 grade 07 form 1", school(u"PS", {}), {of(u"07", u"", u"1")}, BF8, "BF8", {u"07A"_s}},
        {"BF8 grade 07 form 2", school(u"PS", {}), {of(u"07", u"", u"2")}, BF8, "BF8", {}},
        {"BF8 grade 04", school(u"PS", {}), {of(u"04", u"", u"1")}, BF8, "BF8", {}},
        {"BF8 part grade 10", school(u"PS", {}), {of(u"09", u"01", u"1", u"10")}, BF8, "BF8", {u"09A01"_s}},
        {"BG all-day school, form 1", school(u"H ", allDay), {of(u"07", u"", u"1")}, BG, "BG", {u"07A"_s}},
        {"BG upper grade", school(u"GE", allDay), {of(u"EF", u"", u"1")}, BG, "BG", {}},
        {"BG part class by its grade", school(u"GE", allDay), {of(u"09", u"01", u"4", u"Q1")}, BG, "BG", {}},
        {"BG form 2", school(u"H ", allDay), {of(u"07", u"", u"2")}, BG, "BG", {}},
        {"BG open all-day school", school(u"H ", allDay, true), {of(u"07", u"", u"1")}, BG, "BG", {}},
    });
    // Comes after the table, because the BD5 case without a Satz01 row would not fail if this
    // entry were already stored.
    t.survey(u"DELETE FROM Satz01 WHERE zSNR = '100001'"_s);
    t.survey(u"INSERT INTO Satz01 (zSNR, B01Betreuung) VALUES ('100001', '1')"_s);
    // The same school and row as in the failing BD5 case; the stored B01Betreuung alone makes them
    // pass.
    EXPECT_EQ(failingIds(school(u"G ", {}), {of(u"03", u"", u"4")}, BD5, "BD5"), QStringList());
}

// BH and BI judge the numbers stored in Satz81, not those of the rows passed in. The rows here set
// no pupil counts and only say which classes are looked at.
TEST_F(SchoolStructureChecksTest, ClassSizesOfTheStoredClasses)
{
    // Classes left in the table would add to the sums, above all to the whole-grade total of EF
    // that BI uses.
    t.survey(u"DELETE FROM Satz81 WHERE zSNR = '100001'"_s);
    // An empty part is stored as NULL, not as an empty string, which gives main rows such as 06A.
    const auto stored = [this](const char* grade, const char* parallel, const char* part, int pupils) {
        t.survey(u"INSERT INTO Satz81 (zSNR, K81JG, K81P, K81TK, K81S) VALUES ('100001', ?, ?, ?, ?)"_s,
                 {QString::fromLatin1(grade), QString::fromLatin1(parallel),
                  *part ? QVariant(QString::fromLatin1(part)) : QVariant(), pupils});
    };
    stored("05", "A", "01", 12);
    stored("05", "A", "02", 10);
    stored("06", "A", "", 55);
    stored("07", "A", "", 40);
    stored("EF", "A", "", 60);
    stored("EF", "B", "", 50);
    const ClassSchool fw{u"FW"_s}, g{u"G "_s}, gy{u"GY"_s};
    // Runs before any range table has been loaded here: at FW the 22 pupils of 05A pass and the 55
    // of 06A fail.
    EXPECT_EQ(failingIds(fw, {Row(u"05"_s, u"A"_s, u"01"_s), Row(u"06"_s, u"A"_s, {})}, BH, "BH"),
              QStringList{u"06A"_s});
    pupilRanges(u"PrimSEKI_Schueler", {{15, 30}, {35, 40}});
    // The parts are added up: 12 + 10 = 22 lies within 15 to 30, whereas the 12 of part 01 alone
    // would be too few. 07A with 40 sits on the upper end of the second range and passes, so the
    // bounds are inclusive. 55 lies in neither range.
    EXPECT_EQ(failingIds(g, {Row(u"05"_s, u"A"_s, u"01"_s), Row(u"05"_s, u"A"_s, u"02"_s), Row(u"07"_s, u"A"_s, {}),
                             Row(u"06"_s, u"A"_s, {}), Row(u"EF"_s, u"A"_s, {})},
                         BH, "BH"),
              QStringList{u"06A"_s});  // part 02 is not tested, EF not at all
    pupilRanges(u"PrimSEKI_Schueler", {});
    // With no range loaded, no size is acceptable, and the 40 pupils that passed before are now
    // reported.
    EXPECT_EQ(failingIds(g, {Row(u"07"_s, u"A"_s, {})}, BH, "BH"), QStringList{u"07A"_s});

    // The whole grade EF holds 110 pupils, each of its classes is judged on it.
    pupilRanges(u"SEKII_Schueler", {{20, 100}});
    // 60 + 50 = 110 exceeds 100. EFC has no stored row and is reported all the same, since the
    // grade total decides; part class 02 of EFB is left out.
    EXPECT_EQ(failingIds(gy, {Row(u"EF"_s, u"A"_s, {}), Row(u"EF"_s, u"B"_s, u"02"_s), Row(u"EF"_s, u"C"_s, {})}, BI,
                         "BI"),
              (QStringList{u"EFA"_s, u"EFC"_s}));
    pupilRanges(u"SEKII_Schueler", {{20, 110}});
    // 110 is exactly the upper bound and passes.
    EXPECT_EQ(failingIds(gy, {Row(u"EF"_s, u"A"_s, {})}, BI, "BI"), QStringList());
}

// Here the counts come from the class rows themselves, added up over the parts of a class, and a
// finding goes to the first part only.
TEST_F(SchoolStructureChecksTest, ClassSizesOfTheClassGroup)
{
    // The kind defaults to "R", so the BH2 cases have to ask for SG explicitly; the case without
    // it shows that 6 pupils are no finding in another kind of class.
    const auto pupils = [](const char16_t* grade, const char16_t* part, int n, const char16_t* kind = u"R") {
        return Row(QString::fromUtf16(grade), u"A"_s, QString::fromUtf16(part), [=](auto& r) {
            r.K81S = n;
            r.K81KART = QString::fromUtf16(kind);
        });
    };
    const ClassSchool g{u"G "_s}, h{u"H "_s};
    // The pairs lie on either side of a limit. In 1E, 6 + 6 = 12 fails and 6 + 7 = 13 passes. For
    // SG classes 6 fails, 7 passes and 20 + 13 = 33 fails. The guards come from the real table, so
    // these cases run the check together with its guard.
    run({
        {"BH1 12 pupils in 1E", g, {pupils(u"1E", u"01", 6), pupils(u"1E", u"02", 6)}, BH1, "BH1", {u"1EA01"_s},
         SchoolStructureGuardOf("BH1")},
        {"BH1 13 pupils in 1E", g, {pupils(u"1E", u"01", 6), pupils(u"1E", u"02", 7)}, BH1, "BH1", {},
         SchoolStructureGuardOf("BH1")},
        {"BH1 36 pupils", g, {pupils(u"2E", u"", 36)}, BH1, "BH1", {u"2EA"_s}, SchoolStructureGuardOf("BH1")},
        {"BH1 grade 03", g, {pupils(u"03", u"", 36)}, BH1, "BH1", {}, SchoolStructureGuardOf("BH1")},
        {"BH2 6 pupils SG", h, {pupils(u"07", u"", 6, u"SG")}, BH2, "BH2", {u"07A"_s}, SchoolStructureGuardOf("BH2")},
        {"BH2 33 pupils SG", h, {pupils(u"07", u"01", 20, u"SG"), pupils(u"07", u"02", 13, u"SG")}, BH2, "BH2",
         {u"07A01"_s}, SchoolStructureGuardOf("BH2")},
        {"BH2 7 pupils SG", h, {pupils(u"07", u"", 7, u"SG")}, BH2, "BH2", {}, SchoolStructureGuardOf("BH2")},
        {"BH2 other class kind", h, {pupils(u"07", u"", 6)}, BH2, "BH2", {}, SchoolStructureGuardOf("BH2")},
    });
    // BH3 reads the stored group the run loads in the main survey.
    const ClassCheckRow c = pupils(u"90", u"", 20);
    const ClassSchool s{u"S "_s};
    // The row itself has 20 pupils throughout, so the change from 33 to 32 in the stored group
    // alone turns the finding off.
    EXPECT_EQ(failingIds(s, {c}, BH3, "BH3", QVector<ClassCheckRow>{pupils(u"90", u"", 33)}), QStringList{u"90A"_s});
    EXPECT_EQ(failingIds(s, {c}, BH3, "BH3", QVector<ClassCheckRow>{pupils(u"90", u"", 32)}), QStringList());
    // An empty group is passed on purpose. It differs from the std::nullopt in run(): a group was
    // supplied, but it has no rows to judge.
    EXPECT_EQ(failingIds(s, {c}, BH3, "BH3", QVector<ClassCheckRow>{}), QStringList());
}

// Each limit is tested at equality or one step beyond. For BP3 the boys are 20 - 15 = 5: foreign
// counts 8 and 2 give 6 foreign boys and fail, 8 and 3 give 5 and pass. For BU a class of 20 girls
// cannot hold the 3 - 2 = 1 foreign boy, while with 19 girls it can.
TEST_F(SchoolStructureChecksTest, ThePupilCountsOfAClassRowAgree)
{
    // The order is pupils, girls, foreign pupils, foreign girls. All four are plain integers, so a
    // swapped pair compiles and silently tests something else.
    const auto counts = [](int s, int sw, int al, int alw) {
        return Row(u"05"_s, u"A"_s, {}, [=](auto& r) {
            r.K81S = s;
            r.K81SW = sw;
            r.K81AL = al;
            r.K81ALW = alw;
        });
    };
    const ClassSchool g{u"G "_s};
    // BV gets counts that contradict each other in several ways, 21 girls and 30 foreign pupils
    // among 20, and must still report nothing.
    run({
        {"BK more girls than pupils", g, {counts(20, 21, 0, 0)}, BK, "BK", {u"05A"_s}},
        {"BK", g, {counts(20, 20, 0, 0)}, BK, "BK", {}},
        {"BM", g, {counts(20, 10, 2, 3)}, BM, "BM", {u"05A"_s}},
        {"BP1", g, {counts(20, 10, 21, 0)}, BP1, "BP1", {u"05A"_s}},
        {"BP1 equal", g, {counts(20, 10, 20, 10)}, BP1, "BP1", {}},
        {"BP2", g, {counts(20, 10, 12, 11)}, BP2, "BP2", {u"05A"_s}},
        {"BP3 more foreign boys than boys", g, {counts(20, 15, 8, 2)}, BP3, "BP3", {u"05A"_s}},
        {"BP3", g, {counts(20, 15, 8, 3)}, BP3, "BP3", {}},
        {"BU all-female class", g, {counts(20, 20, 3, 2)}, BU, "BU", {u"05A"_s}},
        {"BU", g, {counts(20, 19, 3, 2)}, BU, "BU", {}},
        {"BV never fails", g, {counts(20, 21, 30, 40)}, BV, "BV", {}},
    });
}

// The share is taken over the whole class: 11 of 10 + 11 = 21 pupils fail, 10 of 21 pass. The
// finding goes to part 01 even though the pupils with a focus are in part 02.
TEST_F(SchoolStructureChecksTest, TheShareOfPupilsWithSpecialNeedsInAClass)
{
    // An empty focus marks the part whose pupils count only towards the total of the class.
    const auto part = [](const char16_t* p, int n, const char16_t* focus) {
        return Row(u"05"_s, u"A"_s, QString::fromUtf16(p), [=](auto& r) {
            r.K81S = n;
            r.K81FSP = QString::fromUtf16(focus);
        });
    };
    // The last case has a focus but 0 pupils, so the share would be 0 of 0; it must give no
    // finding. At a school of form S even 11 of 12 passes.
    run({
        {"11 of 21", {u"G "_s}, {part(u"01", 10, u""), part(u"02", 11, u"LE")}, BW3, "BW3", {u"05A01"_s},
         SchoolStructureGuardOf("BW3")},
        {"10 of 21", {u"G "_s}, {part(u"01", 11, u""), part(u"02", 10, u"LE")}, BW3, "BW3", {}, SchoolStructureGuardOf("BW3")},
        {"not at special-needs schools", {u"S "_s}, {part(u"01", 1, u""), part(u"02", 11, u"LE")}, BW3, "BW3", {},
         SchoolStructureGuardOf("BW3")},
        {"no pupils", {u"G "_s}, {part(u"01", 0, u"LE")}, BW3, "BW3", {}, SchoolStructureGuardOf("BW3")},
    });
}

}  // namespace
