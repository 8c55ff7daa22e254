/*
 * Checks how findings whose teacher, lesson, class or leaver track no longer exists are removed
 * before the check report. Each test logs a school in, inserts survey records, stores findings
 * under chosen keys and then runs PrepareCheckReport with the key rules from LeaverFindingKeys.
 * What remains in PlausiTabelle is compared with a sorted list of "school/Beleg/ID" texts. The
 * parameterised test repeats this for several kinds of school, because the kind, and at two
 * schools the number, decides how a key is built. The last test makes a deletion fail to show that
 * nothing is lost halfway.
 */
#include "ReportFixture.h"

#include "plausi/report/CheckReport.h"
#include "support/DatabaseFaults.h"
#include "surveys/scd012/checks/LeaverCheckRun.h"

using plausi::report::FindingRef;
using plausi::report::OrphanedFindings;
using plausi::report::PrepareCheckReport;
using surveys::scd012::checks::LeaverFindingKeys;
using testing_support::ReportTest;
using testing_support::SchoolKind;

namespace {

class CheckReportTest : public ReportTest {};

TEST_F(CheckReportTest, FindingsOfDeletedTeachersAndLessonsGoWholeFormAndOtherSchoolsFindingsStay)
{
    const QString school = QStringLiteral("100001");
    const QString other = QStringLiteral("100002");
    insert(QStringLiteral("Satz61"), {{QStringLiteral("zSNR"), school}, {QStringLiteral("L61LEHK"), QStringLiteral("AB")}});
    insert(QStringLiteral("Satz61"), {{QStringLiteral("zSNR"), other}, {QStringLiteral("L61LEHK"), QStringLiteral("XY")}});
    const qint64 line = insert(QStringLiteral("Satz71"),
                               {{QStringLiteral("zSNR"), school}, {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                                {QStringLiteral("U71ZM"), QStringLiteral("H")}},
                               QStringLiteral("U71SatzID"));
    ASSERT_GT(line, 0);
    // A lesson key is the lesson number followed by the row's counter value. If the counter were
    // 5, the existing lesson would have the key "00015" and the deleted one "00016". The table
    // holds just this one row, so line + 1 matches nothing.
    const QString lessonKey = u"0001" + QString::number(line);
    const QString deletedLessonKey = u"0001" + QString::number(line + 1);

    addFinding(school, 6, QStringLiteral("AB"));
    addFinding(school, 6, QStringLiteral("XY"));  // the teacher is only at the other school
    // IDs ending in "-Gesamtfehler" belong to the form as a whole. No record carries such a key,
    // but the finding must not be taken for an orphan.
    addFinding(school, 6, QStringLiteral("LID-Gesamtfehler"));
    addFinding(other, 6, QStringLiteral("XY"));
    addFinding(other, 6, QStringLiteral("ZZ"));  // another school's findings are not examined
    addFinding(school, 7, lessonKey);
    addFinding(school, 7, deletedLessonKey);
    addFinding(school, 7, QStringLiteral("UVD-Gesamtfehler"));
    addFinding(school, 8, QStringLiteral("KLD-Gesamtfehler"));
    addFinding(school, 11, QStringLiteral("SCD012-Gesamtfehler"));
    addFinding(school, 9, QStringLiteral("Zurückstellungen"));  // forms without record keys are left alone

    // This call only reports the orphans and leaves them stored, so PrepareCheckReport below still
    // has the same two to delete. The lists are compared in order, Beleg 6 before Beleg 7.
    EXPECT_EQ(OrphanedFindings(app(), LeaverFindingKeys()).value(),
              (QList<FindingRef>{{school, QStringLiteral("XY"), 6}, {school, deletedLessonKey, 7}}));

    EXPECT_TRUE(PrepareCheckReport(app(), LeaverFindingKeys()));
    QStringList expected = {QStringLiteral("100001/6/AB"),
                            QStringLiteral("100001/6/LID-Gesamtfehler"),
                            QStringLiteral("100002/6/XY"),
                            QStringLiteral("100002/6/ZZ"),
                            QStringLiteral("100001/7/") + lessonKey,
                            QStringLiteral("100001/7/UVD-Gesamtfehler"),
                            QStringLiteral("100001/8/KLD-Gesamtfehler"),
                            QStringLiteral("100001/11/SCD012-Gesamtfehler"),
                            QStringLiteral("100001/9/Zurückstellungen")};
    // storedFindings() sorts as text, which puts "100001/11/..." before "100001/6/...". The
    // expected list needs the same sorting to be comparable.
    expected.sort();
    EXPECT_EQ(storedFindings(), expected);

    // The waiting text shows only while the work runs, so it is looked up in the history.
    // Afterwards the status line and the cursor must be back to normal.
    EXPECT_TRUE(ui().statusHistory.contains(QStringLiteral("Bereite Prüfbericht vor, bitte warten...")));
    EXPECT_EQ(ui().statusLine, QStringLiteral("Bereit"));
    EXPECT_FALSE(ui().busyCursor);
}

// One class and one leaver track, and the findings under every key that
// some kind of school gives them: only the key of the school's kind keeps
// its finding.
struct KeyCase {
    // Becomes part of the test's name, so it must be unique and may hold only letters, digits and
    // underscores.
    const char* name;
    SchoolKind kind;
    const char* number;
    const char* form;
    // The one entry of kClassKeys that must survive at this school, as leaverKey is the one of
    // kLeaverKeys.
    const char* classKey;
    const char* leaverKey;
};

// A suite of its own, because GoogleTest wants the same fixture class for all tests of a suite and
// TEST_P needs one with a parameter.
class CheckReportKeyTest : public ReportTest, public ::testing::WithParamInterface<KeyCase> {};

// Both keys are made from the one class inserted below: "05A01" joins K81JG, K81P and K81TK, while
// "X5A01" joins K81XYKL and K81TK.
const char* const kClassKeys[] = {"05A01", "X5A01"};
// The track has no second support focus: its place in the key stays empty.
const char* const kLeaverKeys[] = {"12 GY GG  -1", "GY 99 12 GG  -1", "12 A", "12 A 99", "12 GG  -1", "12 GY 99 GG  -1",
                                   // keys without the second support focus, which no track has
                                   "12 GY GG -1", "GY 99 12 GG -1", "12 GG -1"};

TEST_P(CheckReportKeyTest, TheKeyOfTheSchoolsKindDecides)
{
    const KeyCase& c = GetParam();
    const QString school = QString::fromUtf8(c.number);
    // The school has to be set before the report is prepared, as its kind and number choose the
    // key rule.
    useSchool(c.kind, school, QString::fromUtf8(c.form));
    insert(QStringLiteral("Satz81"), {{QStringLiteral("zSNR"), school},
                                      {QStringLiteral("K81JG"), QStringLiteral("05")},
                                      {QStringLiteral("K81P"), QStringLiteral("A")},
                                      {QStringLiteral("K81TK"), QStringLiteral("01")},
                                      {QStringLiteral("K81XYKL"), QStringLiteral("X5A")}});
    insert(QStringLiteral("Satz51"), {{QStringLiteral("zSNR"), school},
                                      {QStringLiteral("V51JG"), QStringLiteral("12")},
                                      {QStringLiteral("V51SGL"), QStringLiteral("GY")},
                                      {QStringLiteral("V51SFZ"), QStringLiteral("A")},
                                      {QStringLiteral("V51FKNEU"), QStringLiteral("99")},
                                      {QStringLiteral("V51FSP"), QStringLiteral("GG")},
                                      {QStringLiteral("V51SBH"), -1}});
    // Eleven findings are stored, two for classes and nine for leavers. Only one of each may
    // remain, so nine must go even though their keys come from the same records.
    for (const char* key : kClassKeys)
        addFinding(school, 8, QString::fromUtf8(key));
    for (const char* key : kLeaverKeys)
        addFinding(school, 11, QString::fromUtf8(key));

    EXPECT_TRUE(PrepareCheckReport(app(), LeaverFindingKeys()));

    QStringList expected = {school + u"/8/" + QString::fromUtf8(c.classKey),
                            school + u"/11/" + QString::fromUtf8(c.leaverKey)};
    expected.sort();
    EXPECT_EQ(storedFindings(), expected);
}

TEST_F(CheckReportTest, FindingsOfATrackWithASecondSupportFocusStay)
{
    const QString school = QStringLiteral("100001");
    useSchool(SchoolKind::General, school, QStringLiteral("GE"));
    insert(QStringLiteral("Satz51"), {{QStringLiteral("zSNR"), school},
                                      {QStringLiteral("V51JG"), QStringLiteral("10")},
                                      {QStringLiteral("V51SGL"), QStringLiteral("R")},
                                      {QStringLiteral("V51FSP"), QStringLiteral("LE")},
                                      {QStringLiteral("V51FSP2"), QStringLiteral("SQ")},
                                      {QStringLiteral("V51SBH"), 0}});
    // With V51FSP2 filled, the key has five visible parts: 10, R, LE, SQ and 0. The next key
    // leaves the fourth place empty and so names a different track.
    addFinding(school, 11, QStringLiteral("10 R LE SQ 0"));
    addFinding(school, 11, QStringLiteral("10 R LE  0"));  // a track the school does not have

    EXPECT_EQ(OrphanedFindings(app(), LeaverFindingKeys()).value(), (QList<FindingRef>{{school, QStringLiteral("10 R LE  0"), 11}}));
    EXPECT_TRUE(PrepareCheckReport(app(), LeaverFindingKeys()));
    EXPECT_EQ(storedFindings(), QStringList{QStringLiteral("100001/11/10 R LE SQ 0")});
}

// The pairs of one kind show what the number does: adult education keeps "12 A" at 100006 but "12
// A 99" at 163910, and Waldorf keeps "12 GG  -1" at 100007 but "12 GY 99 GG  -1" at 164264. A new
// kind of key must also be added to kLeaverKeys, or no finding is stored under it and the case
// fails.
INSTANTIATE_TEST_SUITE_P(
    SchoolKinds, CheckReportKeyTest,
    ::testing::Values(
        KeyCase{"general", SchoolKind::General, "100001", "G ", "05A01", "12 GY GG  -1"},
        KeyCase{"special_needs", SchoolKind::SpecialNeeds, "100004", "S ", "05A01", "12 GY GG  -1"},
        KeyCase{"vocational", SchoolKind::Vocational, "100005", "BK", "X5A01", "GY 99 12 GG  -1"},
        KeyCase{"adult_education", SchoolKind::AdultEducation, "100006", "WB", "05A01", "12 A"},
        KeyCase{"college_with_own_rules", SchoolKind::AdultEducation, "163910", "WB", "05A01", "12 A 99"},
        KeyCase{"waldorf", SchoolKind::Waldorf, "100007", "FW", "05A01", "12 GG  -1"},
        KeyCase{"waldorf_with_own_rules", SchoolKind::Waldorf, "164264", "FW", "05A01", "12 GY 99 GG  -1"},
        // The two numbers change nothing at a school of another kind.
        KeyCase{"general_163910", SchoolKind::General, "163910", "G ", "05A01", "12 GY GG  -1"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The orphaned findings go together or not at all: a deletion that fails
// keeps all of them and is shown; the report goes on.
TEST_F(CheckReportTest, AFailedDeletionKeepsEveryOrphanedFindingAndIsShown)
{
    const QString school = QStringLiteral("100001");
    useSchool(SchoolKind::General, school, QStringLiteral("G "));
    // SetUp emptied the teacher table, so both findings are orphans.
    addFinding(school, 6, QStringLiteral("XX"));
    addFinding(school, 6, QStringLiteral("YY"));
    const QStringList before = storedFindings();
    // Only the deletion of YY is made to fail. XX could be deleted by itself, so finding it still
    // stored afterwards shows that the two are handled as a unit.
    testing_support::FailWritesTo(app().paths.AdminDbPath, QStringLiteral("PlausiTabelle"), QStringLiteral("DELETE"),
                                  QStringLiteral("OLD.ID = 'YY'"));
    // Only messages from the call below may count, since exactly one is expected.
    ui().messages.clear();
    EXPECT_FALSE(PrepareCheckReport(app(), LeaverFindingKeys()));
    // The installation is shared, and the SetUp of a following test deletes from this same table.
    // The fault therefore has to be lifted here, ahead of the ASSERT that could leave the test
    // early.
    testing_support::LetWritesSucceed(app().paths.AdminDbPath);
    EXPECT_EQ(storedFindings(), before);
    ASSERT_EQ(ui().messages.size(), 1);
    EXPECT_TRUE(ui().lastMessage().text.startsWith(QStringLiteral("Fehler beim Löschen der verwaisten Prüfergebnisse\r\n")));
    EXPECT_EQ(ui().statusLine, QStringLiteral("Bereit"));
}

}  // namespace
