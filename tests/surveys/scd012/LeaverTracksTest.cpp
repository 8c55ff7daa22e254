/*
 * Checks the rules for tracks in Satz51 and for the leaver rows in Satz54 that hang on them
 * through V54Satz51ID. They cover the variant and order group by school form, numbering, copying
 * the key, deletion, sums, highlight and caption. Most database tests run the same way: set the
 * school kind, insert rows through the fixture, make one call and read the result back by SQL. The
 * school kind must be set before the call, because the functions take the current school from the
 * app. The failure tests let one write or read go wrong and check that the stored state is the
 * earlier one.
 */
#include "surveys/scd012/LeaverTracks.h"

#include "LeaverFixture.h"
#include "support/DatabaseFaults.h"
#include "support/TestApp.h"
#include "surveys/scd012/LeaverTrackKey.h"
#include "transfer/KeysAndDefaultData.h"

#include <gtest/gtest.h>

using namespace surveys::scd012;
using namespace scd012_testing;
using testing_support::InstalledSchool;

namespace {

// Hands back the raw value, so a caller can tell NULL from group 0; toInt() would turn both into
// 0.
QVariant SortOf(InstalledSchool& t, qint64 id)
{
    return t.surveyValue(QStringLiteral("SELECT V51SORT FROM Satz51 WHERE V51SatzID = ?"), {id});
}

TEST(LeaverTracks, VariantAndFormNameFollowTheSchoolKind)
{
    testing_support::TestApp test;
    core::App& app = test.app;
    const struct {
        // School forms are two characters wide, so a form of one letter carries a trailing blank,
        // as in "S ".
        const char16_t* form;
        const char16_t* window;
    } cases[] = {{u"GY", u"frmSCD012A"}, {u"S ", u"frmSCD012A"}, {u"FW", u"frmSCD012A"},
                 {u"BK", u"frmSCD012BK"}, {u"SB", u"frmSCD012BK"}, {u"WB", u"frmSCD012WB"}};
    for (const auto& c : cases) {
        SetSchoolKind(app, QStringLiteral("100001"), QString::fromUtf16(c.form));
        EXPECT_EQ(LeaverFormName(LeaverVariantOf(app.school)), QString::fromUtf16(c.window)) << QString::fromUtf16(c.form).toStdString();
    }
}

TEST(LeaverTracks, OrderGroupsFollowTheGradeBySchoolForm)
{
    struct Case {
        const char16_t* form;
        const char16_t* grade;
        // A null value here means that the column must be NULL after the call, because no group
        // fits the form and grade.
        QVariant sort;
    };
    // The same grade can land in different groups: EF gives 1 at GY and -1 at PS. Q1 at PS and 01
    // at BK get no group at all, while 91 and 92 at WB go to -2 just as 00 and 90 do at "S ".
    const Case cases[] = {
        {u"H ", u"10", 0},  {u"H ", u"E1", -1}, {u"R ", u"1E", -1}, {u"S ", u"00", -2}, {u"S ", u"90", -2},
        {u"S ", u"07", 0},  {u"GY", u"09", 0},  {u"GY", u"EF", 1},  {u"GY", u"Q1", 1},  {u"GE", u"Q2", 1},
        {u"PS", u"EF", -1}, {u"PS", u"Q1", QVariant()}, {u"PS", u"08", 0}, {u"WB", u"91", -2}, {u"WB", u"92", -2},
        {u"WB", u"01", 0},  {u"BK", u"01", QVariant()},
    };
    for (const Case& c : cases) {
        // Each case gets its own databases, because track number 7 is used again and a group left
        // over from the case before would hide a case that sets none.
        InstalledSchool t;
        SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromUtf16(c.form));
        AddTrack(t, 7, {{QStringLiteral("V51JG"), QString::fromUtf16(c.grade)}});
        ASSERT_TRUE(SetLeaverSortGroups(t.app).ok());
        const QVariant sort = SortOf(t, 7);
        // NULL is checked on its own, since toInt() gives 0 for it and a missing group would pass
        // as group 0.
        if (c.sort.isNull())
            EXPECT_TRUE(sort.isNull()) << QString::fromUtf16(c.form).toStdString() << " " << QString::fromUtf16(c.grade).toStdString();
        else
            EXPECT_EQ(sort.toInt(), c.sort.toInt()) << QString::fromUtf16(c.form).toStdString() << " " << QString::fromUtf16(c.grade).toStdString();
    }
}

TEST(LeaverTracks, OrderGroupsTouchOnlyTheSchoolsTracks)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("EF")}});
    // Same grade as track 1 but another school, so the school number alone decides that this track
    // keeps its NULL.
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("EF")}, {QStringLiteral("zSNR"), QStringLiteral("100003")}});
    ASSERT_TRUE(SetLeaverSortGroups(t.app).ok());
    EXPECT_EQ(SortOf(t, 1).toInt(), 1);
    EXPECT_TRUE(SortOf(t, 2).isNull());
}

// The order groups are set by several statements: one that fails after
// the first leaves every track with the group it had.
TEST(LeaverTracks, AFailingOrderGroupStatementLeavesEveryTrackAsItWas)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    // Both tracks start at 5, which neither grade leads to, so a group written by a run that
    // stopped halfway would show.
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SORT"), 5}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("EF")}, {QStringLiteral("V51SORT"), 5}});
    // Only an update that writes group 1 fails, which is the one for EF on track 2. Grade 09 on
    // track 1 calls for group 0, and that statement goes through unless the whole run is taken
    // back.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz51"), QStringLiteral("UPDATE"),
                                  QStringLiteral("NEW.V51SORT = 1"));
    EXPECT_FALSE(SetLeaverSortGroups(t.app).ok());
    EXPECT_EQ(SortOf(t, 1).toInt(), 5);
    EXPECT_EQ(SortOf(t, 2).toInt(), 5);
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
    // The same call without the fault gives 0 and 1, so the failure above came from the blocked
    // write and not from the data.
    ASSERT_TRUE(SetLeaverSortGroups(t.app).ok());
    EXPECT_EQ(SortOf(t, 1).toInt(), 0);
    EXPECT_EQ(SortOf(t, 2).toInt(), 1);
}

TEST(LeaverTracks, ANewTrackIsNumberedOverTheWholeTable)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    // An empty table starts the numbering at 1.
    EXPECT_EQ(NextLeaverTrackId(t.app), 1);
    AddTrack(t, 5, {});
    // Track 40 belongs to another school and still pushes the next number to 41. Numbering within
    // one school would give 6 here and collide as soon as it reached 40.
    AddTrack(t, 40, {{QStringLiteral("zSNR"), QStringLiteral("100009")}});
    EXPECT_EQ(NextLeaverTrackId(t.app), 41);
    // The number of a deleted track that had the largest number is given again.
    t.survey(QStringLiteral("DELETE FROM Satz51 WHERE V51SatzID = 40"));
    EXPECT_EQ(NextLeaverTrackId(t.app), 6);
}

TEST(LeaverTracks, ANewTrackIsCompletedByVariant)
{
    // The span 2023 2024 leads to 2022, the year before its first one; the stamped track further
    // down gets the same year.
    EXPECT_EQ(LeaverTrackYearText(QStringLiteral("2023 2024")), QStringLiteral("2022"));
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 9, {});
    QHash<QString, QVariant> a;
    // The values land in the hash the caller passes in. With 9 as the largest number in the table,
    // the new track gets 10 together with the number of the current school.
    CompleteNewTrack(t.app, LeaverVariant::A, a);
    EXPECT_EQ(a.value(QStringLiteral("V51SatzID")).toLongLong(), 10);
    EXPECT_EQ(a.value(QStringLiteral("zSNR")).toString(), QStringLiteral("100002"));
    AddTrack(t, 10, {});
    // The year goes into the stored row and not into the hash, so track 10 has to be inserted
    // before it can be stamped.
    ASSERT_TRUE(StampNewTrack(t.app, 10).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51JAHR FROM Satz51 WHERE V51SatzID = 10")).toString(),
              QStringLiteral("2022"));
    EXPECT_EQ(a.value(QStringLiteral("V51BEST")).toString(), QStringLiteral("0"));

    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    // For WB the entry brings the mark in V51SFZ, and completion derives V51SGL from it. V51BEST,
    // which variant A fills with "0", is not added here.
    QHash<QString, QVariant> wb{{QStringLiteral("V51SFZ"), QStringLiteral("A")}};
    CompleteNewTrack(t.app, LeaverVariant::WB, wb);
    EXPECT_FALSE(wb.contains(QStringLiteral("V51BEST")));
    // The section of the mark from the rows for every school; a mark typed
    // with an apostrophe finds nothing and breaks nothing.
    const QString section = wb.value(QStringLiteral("V51SGL")).toString();
    // Compared with the answer of the lookup itself, so the test does not depend on which section
    // the key tables hold for mark A.
    EXPECT_EQ(section, AdultEducationSection(t.app, QStringLiteral("A")));
    EXPECT_TRUE(AdultEducationSection(t.app, QStringLiteral("A'")).isEmpty());
}

TEST(LeaverTracks, KeyCopiesFollowTheVariantAndSchool)
{
    struct Case {
        const char16_t* number;
        const char16_t* form;
        LeaverVariant variant;
        // Expected V54SGL, V54FKNEU, V54JG, V54SFZ.
        const char16_t* sgl;
        const char16_t* fk;
        const char16_t* jg;
        const char16_t* sfz;
        bool sbh;
    };
    // The leaver row starts with "old", "old", "o" and false, so these values in a case mean that
    // the column is left alone. At GY V54SGL changes and V54FKNEU does not; school 100007 changes
    // neither, school 164264 with the same form changes both. V54JG is written in each case. WB
    // alone takes over the mark, and it alone leaves V54SBH as it was.
    const Case cases[] = {
        {u"100002", u"GY", LeaverVariant::A, u"Y'1", u"old", u"10", u"o", true},
        {u"100007", u"FW", LeaverVariant::A, u"old", u"old", u"10", u"o", true},
        {u"164264", u"FW", LeaverVariant::A, u"Y'1", u"100'0", u"10", u"o", true},
        {u"100005", u"BK", LeaverVariant::BK, u"Y'1", u"100'0", u"10", u"o", true},
        {u"100006", u"WB", LeaverVariant::WB, u"Y'1", u"old", u"10", u"A", false},
    };
    for (const Case& c : cases) {
        InstalledSchool t;
        SetSchoolKind(t.app, QString::fromUtf16(c.number), QString::fromUtf16(c.form));
        AddTrack(t, 3, {});
        Insert(t, QStringLiteral("Satz54"),
               {{QStringLiteral("zSNR"), t.app.school.CurrentSchoolNumber}, {QStringLiteral("V54Satz51ID"), 3},
                {QStringLiteral("V54SGL"), QStringLiteral("old")}, {QStringLiteral("V54FKNEU"), QStringLiteral("old")},
                {QStringLiteral("V54SFZ"), QStringLiteral("o")}, {QStringLiteral("V54SBH"), false}});
        // The apostrophes would end a quoted literal early if the cells were pasted into the
        // statement. Reading Y'1 and 100'0 back whole shows that they travel as values. The text
        // "Wahr" has to arrive as a true V54SBH.
        const TrackCells cells{{QStringLiteral("V51SGL"), QStringLiteral("Y'1")},
                               {QStringLiteral("V51FKNEU"), QStringLiteral("100'0")},
                               {QStringLiteral("V51JG"), QStringLiteral("10")},
                               {QStringLiteral("V51FSP"), QStringLiteral("LE")},
                               {QStringLiteral("V51FSP2"), QString()},
                               {QStringLiteral("V51SFZ"), QStringLiteral("A")},
                               {QStringLiteral("V51SBH"), QStringLiteral("Wahr")}};
        // With false as the last argument the WB case keeps its entered section Y'1 although the
        // mark is A. The next test passes true and sees the section replaced.
        ASSERT_TRUE(CopyTrackKeyToLeaverRows(t.app, c.variant, 3, cells, false).ok()) << QString::fromUtf16(c.number).toStdString();
        // A column name cannot be bound as a parameter, so it is joined into the text; the names
        // are constants of this test.
        auto value = [&](const char* column) {
            return t.surveyValue(u"SELECT " + QLatin1String(column) + u" FROM Satz54 WHERE V54Satz51ID = 3").toString();
        };
        EXPECT_EQ(value("V54SGL"), QString::fromUtf16(c.sgl)) << QString::fromUtf16(c.number).toStdString();
        EXPECT_EQ(value("V54FKNEU"), QString::fromUtf16(c.fk)) << QString::fromUtf16(c.number).toStdString();
        EXPECT_EQ(value("V54JG"), QString::fromUtf16(c.jg)) << QString::fromUtf16(c.number).toStdString();
        EXPECT_EQ(value("V54SFZ"), QString::fromUtf16(c.sfz)) << QString::fromUtf16(c.number).toStdString();
        // Compared with zero, so it does not matter whether true is stored as 1 or as -1.
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V54SBH FROM Satz54 WHERE V54Satz51ID = 3")).toInt() != 0, c.sbh)
            << QString::fromUtf16(c.number).toStdString();
    }
}

TEST(LeaverTracks, AnAdultEducationTrackTakesItsSectionFromAChangedMark)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    AddTrack(t, 3, {{QStringLiteral("V51SGL"), QStringLiteral("B02")}});
    AddLeaverRow(t, 3, QStringLiteral("1A"), 1, 0);
    // The cells still hold the section B02 while the mark already says A, which is the state right
    // after the mark was changed.
    const TrackCells cells{{QStringLiteral("V51JG"), QStringLiteral("02")},
                           {QStringLiteral("V51SFZ"), QStringLiteral("A")},
                           {QStringLiteral("V51SGL"), QStringLiteral("B02")}};
    // The section derived from the mark wins over the one in the cells. It is written to the track
    // and to its leaver rows alike; if just one of them changed, the two tables would disagree
    // about the section.
    ASSERT_TRUE(CopyTrackKeyToLeaverRows(t.app, LeaverVariant::WB, 3, cells, true).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51SGL FROM Satz51 WHERE V51SatzID = 3")).toString(),
              QStringLiteral("A02"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V54SGL FROM Satz54 WHERE V54Satz51ID = 3")).toString(),
              QStringLiteral("A02"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V54SFZ FROM Satz54 WHERE V54Satz51ID = 3")).toString(),
              QStringLiteral("A"));
}

TEST(LeaverTracks, TheTrackKeyFollowsTheSchoolKind)
{
    testing_support::TestApp test;
    core::App& app = test.app;
    // The trailing blank in JG must not reach the key: the keys below have a single blank after 10
    // where another filled part follows.
    const surveys::scd012::LeaverTrackFields track{.JG = QStringLiteral("10 "),
                                        .SGL = QStringLiteral("H"),
                                        .FKNEU = QStringLiteral("10900"),
                                        .FSP = QString(),
                                        .FSP2 = QString(),
                                        .SFZ = QStringLiteral("A"),
                                        .SBH = false};
    const struct {
        const char16_t* number;
        const char16_t* form;
        // Parts are joined by one blank, and an empty part keeps its separator. With FSP and FSP2
        // empty and SBH false, "10" and "H" are followed by three blanks and a 0. Code that
        // searches by this key needs those blanks exactly.
        const char16_t* key;
    } cases[] = {
        {u"100001", u"H ", u"10 H   0"},          {u"100004", u"S ", u"10 H   0"},
        {u"100007", u"FW", u"10   0"},            {u"164264", u"FW", u"10 H 10900   0"},
        {u"100005", u"BK", u"H 10900 10   0"},    {u"100006", u"WB", u"10 A"},
        {u"163910", u"WB", u"10 A 10900"},        {u"863910", u"WB", u"10 A 10900"},
    };
    // The choice and order of the parts depend on form and number. BK puts SGL and FKNEU before
    // JG. School 100007 leaves SGL out, while 164264 with the same form has both SGL and FKNEU. WB
    // uses JG and SFZ, and the two numbers ending in 63910 or 163910-like keys add FKNEU.
    for (const auto& c : cases) {
        SetSchoolKind(app, QString::fromUtf16(c.number), QString::fromUtf16(c.form));
        EXPECT_EQ(surveys::scd012::LeaverTrackKey(app.school, track), QString::fromUtf16(c.key)) << QString::fromUtf16(c.number).toStdString();
    }
    surveys::scd012::LeaverTrackFields withSbh = track;
    withSbh.SBH = true;
    SetSchoolKind(app, QStringLiteral("100001"), QStringLiteral("H "));
    // A true SBH is written as -1 in the key, not as 1 or as a word.
    EXPECT_EQ(surveys::scd012::LeaverTrackKey(app.school, withSbh), QStringLiteral("10 H   -1"));
    // A truth value may come as a number or as a German or English word; empty text counts as
    // false.
    for (const char16_t* truth : {u"-1", u"Wahr", u"true", u"1"})
        EXPECT_TRUE(surveys::scd012::LeaverSbhIsTrue(QString::fromUtf16(truth)));
    for (const char16_t* falsehood : {u"0", u"Falsch", u"False", u""})
        EXPECT_FALSE(surveys::scd012::LeaverSbhIsTrue(QString::fromUtf16(falsehood)));
}

TEST(LeaverTracks, DeletingTracksTakesTheirRowsAndFindingsAlong)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100004"), QStringLiteral("S "));
    AddTrack(t, 1, {});
    AddTrack(t, 2, {});
    AddLeaverRow(t, 1, QStringLiteral("0K"), 2, 1);
    // Track 2 gets a row of its own too, so a delete that reached beyond the chosen track would
    // show in the counts.
    AddLeaverRow(t, 2, QStringLiteral("0K"), 3, 1);
    // A special-needs school's findings go as well.
    AddFinding(t, QStringLiteral("10 S   0"));
    AddFinding(t, QStringLiteral("09 S   0"));
    // A track is handed over as its number and its key text. The leaver rows are found by the
    // number, the findings by the key, so a key with one blank too few would leave findings
    // behind.
    ASSERT_TRUE(DeleteLeaverTracks(t.app, {{1, QStringLiteral("10 S   0")}}).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz51")).toInt(), 1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz54 WHERE V54Satz51ID = 1")).toInt(), 0);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz54 WHERE V54Satz51ID = 2")).toInt(), 1);
    EXPECT_EQ(FindingCount(t, QStringLiteral("10 S   0")), 0);
    EXPECT_EQ(FindingCount(t, QStringLiteral("09 S   0")), 1);
}

TEST(LeaverTracks, AFailingTrackDeleteLeavesRowsAndFindings)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {});
    AddLeaverRow(t, 1, QStringLiteral("0K"), 2, 1);
    AddFinding(t, QStringLiteral("10 Y01   0"));
    // Only the delete on Satz51 is blocked. Leaver rows and findings must survive as well,
    // whichever of them is deleted first, so the whole deletion has to succeed or be taken back as
    // one.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz51"), QStringLiteral("DELETE"));
    EXPECT_FALSE(DeleteLeaverTracks(t.app, {{1, QStringLiteral("10 Y01   0")}}).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz51")).toInt(), 1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz54")).toInt(), 1);
    EXPECT_EQ(FindingCount(t, QStringLiteral("10 Y01   0")), 1);
}

TEST(LeaverTracks, SumsCountEveryRowAndTheForeignOnes)
{
    // Each row is a nationality code, a total and a female count, still as text. Empty counts add
    // nothing, so the total is 5 + 1 + 3 = 9 and the female count 2 + 1 + 1 = 4. An empty code or
    // one of blanks is not foreign, which leaves 3 and 1 from the row with 170.
    const LeaverSums s = SumLeaverRows({{QString(), QStringLiteral("5"), QStringLiteral("2")},
                                        {QStringLiteral("  "), QStringLiteral("1"), QStringLiteral("1")},
                                        {QStringLiteral("170"), QStringLiteral("3"), QStringLiteral("1")},
                                        {QStringLiteral("160"), QString(), QStringLiteral("")}});
    EXPECT_EQ(s.total, 9);
    EXPECT_EQ(s.female, 4);
    EXPECT_EQ(s.foreignTotal, 3);
    EXPECT_EQ(s.foreignFemale, 1);

    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    // The old sum of 99 must be replaced, not added to: the two rows below give 5 + 3 = 8.
    AddTrack(t, 4, {{QStringLiteral("V5191"), 99}});
    AddLeaverRow(t, 4, QStringLiteral("0K"), 5, 2);
    AddLeaverRow(t, 4, QStringLiteral("4K"), 3, 1, QStringLiteral("170"));
    const auto written = RecomputeTrackSums(t.app, 4);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.value().total, 8);
    // Totals are 8 with 3 female. Of these the row with code 170 makes up the foreign part, 3 with
    // 1 female.
    for (const auto& [column, expected] : {std::pair{"V5191", 8}, {"V5191W", 3}, {"V5192", 3}, {"V5192W", 1}})
        EXPECT_EQ(t.surveyValue(u"SELECT " + QLatin1String(column) + u" FROM Satz51 WHERE V51SatzID = 4").toInt(),
                  expected)
            << column;

    // More rows than a recordset reads at once: a row that cannot be read
    // on the way is the error, and no partial sum is written.
    for (int i = 0; i < 150; ++i)
        AddLeaverRow(t, 4, QStringLiteral("0K"), 1, 0);
    {
        // The failing reads are confined to this block; the checks after it read the table
        // normally again.
        const testing_support::FailingRowReads failing(QStringLiteral("KVQPC.MDB"));
        EXPECT_FALSE(RecomputeTrackSums(t.app, 4).ok());
    }
    // The sums are still those of the first two rows. A full count would be 158, and a total
    // between 8 and 158 would betray a sum over part of the rows.
    for (const auto& [column, expected] : {std::pair{"V5191", 8}, {"V5191W", 3}, {"V5192", 3}, {"V5192W", 1}})
        EXPECT_EQ(t.surveyValue(u"SELECT " + QLatin1String(column) + u" FROM Satz51 WHERE V51SatzID = 4").toInt(),
                  expected)
            << column;
}

TEST(LeaverTracks, BoxesTakeWholeCountsAndMarkTheTotalCheck)
{
    const struct {
        const char* text;
        // No value means that the entry is refused, which is not the same as 0: an empty box
        // counts as 0. Blanks around a number are ignored, and 32767, the largest signed 16-bit
        // number, is the last one accepted.
        std::optional<int> count;
    } cases[] = {{"12", 12}, {" 7 ", 7}, {"", 0}, {"32767", 32767}, {"32768", std::nullopt},
                 {"-1", std::nullopt}, {"1.5", std::nullopt}, {"abc", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(BoxCount(QLatin1String(c.text)), c.count) << c.text;

    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 4, {});
    // Writing a column also leaves the date of the total check at 01.01.1950, and the apostrophe
    // in the text is stored unchanged.
    ASSERT_TRUE(WriteTrackColumn(t.app, 4, QStringLiteral("V51MEMO"), QStringLiteral("O'Brien")).ok());
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51MEMO FROM Satz51 WHERE V51SatzID = 4")).toString(),
              QStringLiteral("O'Brien"));
    // Not every column can be written this way: zSNR, which ties the track to its school, is
    // refused with an error.
    EXPECT_FALSE(WriteTrackColumn(t.app, 4, QStringLiteral("zSNR"), QStringLiteral("1")).ok());
}

TEST(LeaverTracks, ARemarkKeepsItsLimitsWhenPasted)
{
    // The pair of carriage return and line feed becomes one blank, not two.
    EXPECT_EQ(CleanRemark(QStringLiteral("a\r\nb")), QStringLiteral("a b"));
    // A text of 130 characters is cut to the limit instead of being refused.
    EXPECT_EQ(CleanRemark(QString(130, u'x')).size(), kRemarkMaxLength);
}

TEST(LeaverTracks, HighlightByFindingsThenDefaultData)
{
    // The three counts are looked at from left to right and the first one above zero sets the
    // colour. The flag for default data matters only when the counts are zero, and without it the
    // plain row colour remains.
    EXPECT_EQ(TrackHighlightColour(1, 1, 1, true, false), 255u);
    // The last flag picks a different colour for a row whose first count is above zero.
    EXPECT_EQ(TrackHighlightColour(1, 0, 0, false, true), 16744703u);
    EXPECT_EQ(TrackHighlightColour(0, 2, 1, true, false), 33023u);
    EXPECT_EQ(TrackHighlightColour(0, 0, 1, true, false), 65535u);
    EXPECT_EQ(TrackHighlightColour(0, 0, 0, true, false), kDefaultDataGreen);
    EXPECT_EQ(TrackHighlightColour(0, 0, 0, false, false), kRowHighlightColour);
}

TEST(LeaverTracks, CurrentDefaultDataAreThoseOfThePresetYear)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    // Preset 23 goes with tracks of the year 2022. Track 1 has both the flag and the year, track 2
    // has the flag with another year, and track 3 has the year without the flag; only the first is
    // current.
    t.app.startup.PresetFileSetting = QStringLiteral("23");
    AddTrack(t, 1, {{QStringLiteral("V51VORGABE"), true}, {QStringLiteral("V51JAHR"), QStringLiteral("2022")}});
    AddTrack(t, 2, {{QStringLiteral("V51VORGABE"), true}, {QStringLiteral("V51JAHR"), QStringLiteral("2021")}});
    AddTrack(t, 3, {{QStringLiteral("V51VORGABE"), false}, {QStringLiteral("V51JAHR"), QStringLiteral("2022")}});
    EXPECT_TRUE(IsCurrentDefaultDataTrack(t.app, 1));
    EXPECT_FALSE(IsCurrentDefaultDataTrack(t.app, 2));
    EXPECT_TRUE(IsDefaultDataTrack(t.app, 2));
    EXPECT_FALSE(IsCurrentDefaultDataTrack(t.app, 3));
    // A number without a track answers false.
    EXPECT_FALSE(IsDefaultDataTrack(t.app, 99));
}

TEST(LeaverTracks, CaptionOfTheCurrentTrack)
{
    testing_support::TestApp test;
    core::App& app = test.app;
    const TrackCells cells{{QStringLiteral("V51JG"), QStringLiteral("10")},
                           {QStringLiteral("V51SGL"), QStringLiteral("Y01")},
                           {QStringLiteral("V51FKNEU"), QStringLiteral("10900")},
                           {QStringLiteral("V51FSP"), QStringLiteral("LE")},
                           {QStringLiteral("V51FSP2"), QString()},
                           {QStringLiteral("V51SFZ"), QStringLiteral("A")},
                           {QStringLiteral("V51SBH"), QStringLiteral("0")}};
    SetSchoolKind(app, QStringLiteral("100002"), QStringLiteral("GY"));
    // The empty FSP2 and the unset SBH keep their separators, hence the two blanks at the end.
    // V51FKNEU is filled but does not appear for this school. The 106 leading blanks belong to the
    // caption of variant A; the one for WB below has none.
    EXPECT_EQ(TrackCaption(app.school, LeaverVariant::A, cells, true),
              QString(106, u' ') + QStringLiteral("Bildungsgang: 10 Y01 LE  "));
    TrackCells sbh = cells;
    sbh[QStringLiteral("V51SBH")] = QStringLiteral("-1");
    // In the caption a true SBH shows as the word SBH, not as the -1 of the track key.
    EXPECT_TRUE(TrackCaption(app.school, LeaverVariant::A, sbh, true).endsWith(u"SBH"));
    SetSchoolKind(app, QStringLiteral("100006"), QStringLiteral("WB"));
    EXPECT_EQ(TrackCaption(app.school, LeaverVariant::WB, cells, true), QStringLiteral("Bildungsgang: 10 A"));
}

TEST(LeaverTracks, APrimarySchoolNeedsNoLeaverDefaultData)
{
    testing_support::TestApp test;
    core::App& app = test.app;
    SetSchoolKind(app, QStringLiteral("100001"), QStringLiteral("G "));
    // The test loads no default data, so this answer comes from the school form. The exemption
    // holds for SCD012 and not for Adressen, and a GY school in the same state is turned down.
    EXPECT_TRUE(transfer::VorgabeOk(app, QStringLiteral("SCD012")));
    EXPECT_FALSE(transfer::VorgabeOk(app, QStringLiteral("Adressen")));
    SetSchoolKind(app, QStringLiteral("100002"), QStringLiteral("GY"));
    EXPECT_FALSE(transfer::VorgabeOk(app, QStringLiteral("SCD012")));
}

}  // namespace
