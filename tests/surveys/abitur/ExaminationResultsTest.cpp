/*
 * Exercises the logic behind the examination results window without opening a window. The column
 * layout is checked on a hand-built SchoolContext, while the fixture tests change and read rows of
 * an InstalledSchool logged in as 100002. Several of them plant a candidate of school 100003
 * beside the school's own, to show that a statement stays within its zSNR. ExaminationFilterTest
 * builds on the same fixture and adds rows and a helper that takes typed filter texts all the way
 * to the selected candidate numbers.
 */
#include "surveys/abitur/ExaminationResults.h"

#include "ExaminationFixture.h"
#include "platform/grid/GridFilter.h"
#include "platform/grid/GridTexts.h"
#include "support/SampleSurveyRows.h"

#include <gtest/gtest.h>

using namespace surveys::abitur;
using namespace abitur_testing;
using testing_support::InstalledSchool;

namespace {

// Sets the two flags from the form as LogInDemoSchool does, but leaves IsGeneralSchool at its
// default. Each case gets a fresh context, so no setting carries over from one school to the next.
core::SchoolContext School(const QString& number, const QString& form, const QString& formNumber)
{
    core::SchoolContext s;
    s.CurrentSchoolNumber = number;
    s.SchoolForm = form;
    s.SchoolFormNumber = formNumber;
    s.IsAdultEducationCollege = form == u"WB";
    s.IsWaldorfSchool = form == u"FW";
    return s;
}

// Hidden columns are skipped and the table order is kept, so one equality check covers both
// visibility and sequence.
QStringList Shown(const surveys::common::ColumnTable& t)
{
    QStringList out;
    for (const auto& c : t.columns)
        if (!c.hidden)
            out << c.field;
    return out;
}

TEST(ExaminationColumnsTest, ColumnsAndLocksFollowTheSchoolKind)
{
    const QStringList subjects = {QStringLiteral("X93F1"), QStringLiteral("X93F2"), QStringLiteral("X93F3"),
                                  QStringLiteral("X93F4")};
    // Builds the expected visible fields in grid order. The second field is the track column,
    // X93SGL or X93BKZ depending on the school. With subjects the list has twelve fields; the
    // Waldorf case passes false, loses the four subject columns and is left with eight.
    auto shown = [&](const char* track, bool withSubjects) {
        QStringList l{QStringLiteral("X93SLN"), QLatin1String(track), QStringLiteral("X93GEB"), QStringLiteral("X93MW"),
                      QStringLiteral("X93NAT")};
        if (withSubjects)
            l += subjects;
        return l + QStringList{QStringLiteral("X93STAT"), QStringLiteral("X93NOTE"), QStringLiteral("X93MEMO")};
    };
    const struct {
        const char* number;
        const char* form;
        const char* formNumber;
        QStringList shown;
        QStringList locked;
        bool fillItems;
        const char* sumsCaption;
    } cases[] = {
        {"100002", "GY", "20", shown("X93SGL", true), {QStringLiteral("X93SLN"), QStringLiteral("X93BKZ")}, true,
         "Schülersummen"},
        {"100003", "GE", "15", shown("X93SGL", true),
         {QStringLiteral("X93SLN"), QStringLiteral("X93BKZ"), QStringLiteral("X93SGL")}, false, "Schülersummen"},
        // The school with examination tracks is a Gesamtschule that may type G8.
        {"164197", "GE", "15", shown("X93SGL", true), {QStringLiteral("X93SLN"), QStringLiteral("X93BKZ")}, true,
         "Schülersummen"},
        {"100010", "SG", "18", shown("X93BKZ", true), {QStringLiteral("X93SLN"), QStringLiteral("X93BKZ")}, false,
         "Schülersummen"},
        {"100006", "WB", "25", shown("X93BKZ", true), {QStringLiteral("X93SLN")}, false, "Studierende"},
        {"100007", "FW", "17", shown("X93BKZ", false), {QStringLiteral("X93SLN"), QStringLiteral("X93BKZ")}, false,
         "Schülersummen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const core::SchoolContext s =
            School(QLatin1String(c.number), QLatin1String(c.form), QLatin1String(c.formNumber));
        const surveys::common::ColumnTable t = ExaminationColumns(s);
        EXPECT_EQ(Shown(t), c.shown);
        // The locked list may name a hidden column: GY locks X93BKZ although its grid shows
        // X93SGL. The two GE schools differ in number alone, yet 100003 locks X93SGL, while 164197
        // leaves it open and offers the fill items.
        EXPECT_EQ(LockedExaminationColumns(s), c.locked);
        EXPECT_EQ(OffersTrackFillItems(s), c.fillItems);
        EXPECT_EQ(SumsButtonCaption(s), QString::fromUtf8(c.sumsCaption));
        EXPECT_TRUE(t.errorColumn);
        // Every header has four lines.
        for (const auto& col : t.columns)
            EXPECT_EQ(col.caption.size(), 4) << col.field.toStdString();
    }
}

TEST(ExaminationColumnsTest, PicturesAndTheWorstFinding)
{
    EXPECT_EQ(ExaminationPictureFiles(false),
              QStringList({QStringLiteral("email.ico"), QStringLiteral("fehler1.ico"), QStringLiteral("fehler3.ico"),
                           QStringLiteral("achtung.ico"), QStringLiteral("filter.ico")}));
    // The second file is the one that depends on the flag: fehler1.ico for false, fehler9.ico for
    // true.
    EXPECT_EQ(ExaminationPictureFiles(true).at(1), QStringLiteral("fehler9.ico"));
    // The first count above zero decides: (1, 1, 1) gives 2, (0, 2, 1) gives 3 and (0, 0, 1) gives
    // 4. Counted from 1, these are the places of fehler1.ico, fehler3.ico and achtung.ico in the
    // list above. Without a finding the result is 0.
    EXPECT_EQ(ExaminationPicture(1, 1, 1), 2);
    EXPECT_EQ(ExaminationPicture(0, 2, 1), 3);
    EXPECT_EQ(ExaminationPicture(0, 0, 1), 4);
    EXPECT_EQ(ExaminationPicture(0, 0, 0), 0);
}

// The member t is constructed before the constructor body runs, so the login finds a ready
// installation. Logging in here rather than in SetUp leaves SetUp free for a derived fixture,
// which can rely on the school being set already.
class ExaminationResultsTest : public ::testing::Test {
protected:
    ExaminationResultsTest() { LogInDemoSchool(t, QStringLiteral("100002")); }
    InstalledSchool t;
};

// Candidates are taken by numeric value, so 00003, 7 and 00010 become 00001, 00002 and 00003.
// Number 00003 is thus both an old and a new key, and findings must not be mixed up on the way: F1
// has to end at 00001 while F10 takes over 00003. Each memo holds the old number, which shows
// which row went where.
TEST_F(ExaminationResultsTest, RenumberingNumbersEveryCandidateAndMovesTheirFindings)
{
    // Gaps, an unpadded number and another school's candidate.
    for (const char* n : {"00010", "00003", "7"})
        AddCandidate(t, {QLatin1String(n), QStringLiteral("2005"), u"war " + QLatin1String(n)});
    AddCandidate(t, {QStringLiteral("00003"), QStringLiteral("2005"), QStringLiteral("fremd")},
                 QStringLiteral("100003"));
    AddFinding(t, 12, QStringLiteral("00003"), QStringLiteral("F1"));
    AddFinding(t, 12, QStringLiteral("7"), QStringLiteral("F7"));
    AddFinding(t, 12, QStringLiteral("00010"), QStringLiteral("F10"));
    // An Id that is no candidate number has to come through the renumbering unchanged, although it
    // has the same Beleg as the findings that move.
    AddFinding(t, 12, QStringLiteral("Abi gesamt"), QStringLiteral("K11"));
    // A finding of another form under the same Id stays where it is.
    AddFinding(t, 11, QStringLiteral("00003"), QStringLiteral("L1"));

    ASSERT_TRUE(RenumberCandidates(t.app).ok());
    EXPECT_EQ(Candidates(t), QStringList({QStringLiteral("00001:war 00003"), QStringLiteral("00002:war 7"),
                                          QStringLiteral("00003:war 00010")}));
    EXPECT_EQ(Findings(t), QStringList({QStringLiteral("11|00003|L1"), QStringLiteral("12|00001|F1"),
                                        QStringLiteral("12|00002|F7"), QStringLiteral("12|00003|F10"),
                                        QStringLiteral("12|Abi gesamt|K11")}));
    EXPECT_EQ(Candidates(t, QStringLiteral("100003")), QStringList({QStringLiteral("00003:fremd")}));

    // Numbered already: nothing moves.
    ASSERT_TRUE(RenumberCandidates(t.app).ok());
    // The numbers already run from 00001 to 00003, so old and new keys are equal. A second run
    // must neither drop nor double a finding: the count stays at five and F10 stays with 00003.
    EXPECT_EQ(Findings(t).size(), 5);
    EXPECT_TRUE(Findings(t).contains(QStringLiteral("12|00003|F10")));
}

// Compared as text, 9 would come after 00010 and abc after both, which gives a wrong maximum. By
// value the highest is 10, so the result is 11, padded to five digits. The entry abc doesn't
// count, and neither does 00050 of the other school. Without candidates the numbering starts at
// 00001.
TEST_F(ExaminationResultsTest, NextNumberComparesNumbersAsNumbers)
{
    EXPECT_EQ(NextCandidateNumber(t.app).value(), QStringLiteral("00001"));
    AddCandidate(t, {QStringLiteral("9")});
    AddCandidate(t, {QStringLiteral("00010")});
    AddCandidate(t, {QStringLiteral("abc")});
    AddCandidate(t, {QStringLiteral("00050")}, QStringLiteral("100003"));
    EXPECT_EQ(NextCandidateNumber(t.app).value(), QStringLiteral("00011"));
}

TEST_F(ExaminationResultsTest, NewCandidatesAreCompletedByTheSchoolKind)
{
    // Gives 100002 a highest number of 4, so its new candidate becomes 00005. The other two
    // schools have no rows and start at 00001.
    AddCandidate(t, {QStringLiteral("00004")});
    const struct {
        const char* number;
        const char* form;
        bool g9;
    } cases[] = {{"100002", "GY", false}, {"100003", "GE", true}, {"164197", "GE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Number and form are switched without a new login, so the flags from the fixture's login
        // remain. The number matters as well as the form: both GE schools have the same form, but
        // just 100003 gets the G9 default.
        t.app.school.CurrentSchoolNumber = QLatin1String(c.number);
        t.app.school.SchoolForm = QLatin1String(c.form);
        // Starts with values that must not survive: a finding count of 3 and, for 100002, a number
        // that is too low. CompleteNewCandidate changes the hash in place, so the checks below
        // read the same object.
        QHash<QString, QVariant> values{{QStringLiteral("HFehler"), 3}, {QStringLiteral("X93SLN"), QStringLiteral("00001")}};
        ASSERT_TRUE(CompleteNewCandidate(t.app, values).ok());
        EXPECT_EQ(values.value(QStringLiteral("zSNR")).toString(), QLatin1String(c.number));
        EXPECT_EQ(values.value(QStringLiteral("X93SLN")).toString(),
                  QLatin1String(c.number) == u"100002" ? QStringLiteral("00005") : QStringLiteral("00001"));
        EXPECT_EQ(values.value(QStringLiteral("HFehler")).toInt(), 0);
        // Asks for the key itself, since value() would give the same empty text for a missing key
        // and for an empty entry.
        EXPECT_EQ(values.contains(QStringLiteral("X93SGL")), c.g9);
        if (c.g9) {
            EXPECT_EQ(values.value(QStringLiteral("X93SGL")).toString(), QStringLiteral("G9"));
        }
    }
}

// A finding goes when its Beleg is 12 and its Id is in the list. F1 and F3 disappear, F2 isn't
// listed, and L1 stays because it has Beleg 11, although its Id 00001 is listed.
TEST_F(ExaminationResultsTest, DeletingTakesOnlyTheCandidatesExaminationFindings)
{
    AddFinding(t, 12, QStringLiteral("00001"), QStringLiteral("F1"));
    AddFinding(t, 12, QStringLiteral("00002"), QStringLiteral("F2"));
    AddFinding(t, 12, QStringLiteral("00003"), QStringLiteral("F3"));
    AddFinding(t, 11, QStringLiteral("00001"), QStringLiteral("L1"));
    ASSERT_TRUE(DeleteCandidateFindings(t.app, {QStringLiteral("00001"), QStringLiteral("00003")}).ok());
    EXPECT_EQ(Findings(t), QStringList({QStringLiteral("11|00001|L1"), QStringLiteral("12|00002|F2")}));
    // An empty selection must succeed too. It is a case of its own, because standard SQL has no
    // empty IN list.
    EXPECT_TRUE(DeleteCandidateFindings(t.app, {}).ok());
}

TEST_F(ExaminationResultsTest, ChangesAndDeletionsMarkTheTotalCheckAndTheCheckedFlag)
{
    // Leaves PLTabelle with a single row, so the scalar below, which has no WHERE clause, can read
    // no other flag than the one set here.
    t.admin(QStringLiteral("DELETE * FROM PLTabelle"));
    t.admin(QStringLiteral("INSERT INTO PLTabelle (ABI) VALUES (True)"));
    MarkExaminationEdited(t.app);
    // An edit and a deletion write different dates into PlDatum, and the later call replaces the
    // earlier value. The edit also turns the ABI flag from True to False.
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT ABI FROM PLTabelle")).value().toBool(), false);
    MarkExaminationDeleted(t.app);
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("11.11.1981"));
}

TEST_F(ExaminationResultsTest, ClosingKeepsADeclinedRowRemovesInactiveOnesAndPadsNumbers)
{
    // The values are positional: number, birth year, memo, hard, must, hints, active. A member
    // inserted in the middle of Candidate would shift them, so the order there must be kept or
    // these calls adapted.
    AddCandidate(t, {QStringLiteral("1"), QStringLiteral("2005"), QStringLiteral("eins"), 0, 0, 0, false});
    AddCandidate(t, {QStringLiteral("2"), QStringLiteral("2005"), QStringLiteral("zwei"), 0, 0, 0, false});
    AddCandidate(t, {QStringLiteral("00003"), QStringLiteral("2005"), QStringLiteral("drei")});
    AddCandidate(t, {QStringLiteral("1"), QStringLiteral("2005"), QStringLiteral("fremd"), 0, 0, 0, false},
                 QStringLiteral("100003"));
    // Row 1 is inactive and goes. Row 2 is inactive as well, but the declined deletion names it,
    // so it stays and its number is padded to 00002. The call gets the number as it is stored
    // before the padding. The other school's row 1 is neither removed nor padded.
    ASSERT_TRUE(CloseExaminationResults(t.app, true, QStringLiteral("2")).ok());
    EXPECT_EQ(Candidates(t), QStringList({QStringLiteral("00002:zwei"), QStringLiteral("00003:drei")}));
    EXPECT_EQ(Candidates(t, QStringLiteral("100003")), QStringList({QStringLiteral("1:fremd")}));
    // Without a declined deletion the current row is not kept.
    t.survey(QStringLiteral("UPDATE Satz93 SET aktiv = False WHERE zSNR = '100002' AND X93SLN = '00002'"));
    ASSERT_TRUE(CloseExaminationResults(t.app, false, QStringLiteral("00002")).ok());
    EXPECT_EQ(Candidates(t), QStringList({QStringLiteral("00003:drei")}));
}

TEST_F(ExaminationResultsTest, MovingPastTheLastRowNeedsACompleteLastCandidate)
{
    // The second argument is the grid row being left. Without candidates row 0 passes. Once 00002
    // exists without a birth year, row 1 still passes, but row 2, the last one, is refused.
    EXPECT_TRUE(MayStartNewRow(t.app, 0));
    AddCandidate(t, {QStringLiteral("00001")});
    AddCandidate(t, {QStringLiteral("00002"), QString()});
    EXPECT_TRUE(MayStartNewRow(t.app, 1));
    EXPECT_FALSE(MayStartNewRow(t.app, 2));

    // Adult-education colleges: the last row needs its track mark and a
    // number in step with the grid.
    LogInDemoSchool(t, QStringLiteral("100006"));
    EXPECT_TRUE(MayStartNewRow(t.app, 0));
    // AddCandidate writes no X93BKZ, so this row is refused until the update sets the mark. After
    // that row 1 agrees with number 00001, while row 2 is out of step with it.
    AddCandidate(t, {QStringLiteral("00001")});
    EXPECT_FALSE(MayStartNewRow(t.app, 1));
    t.survey(QStringLiteral("UPDATE Satz93 SET X93BKZ = 'B' WHERE zSNR = '100006'"));
    EXPECT_TRUE(MayStartNewRow(t.app, 1));
    EXPECT_FALSE(MayStartNewRow(t.app, 2));
}

// One record gets the short question, while a larger count is put into the longer text. The line
// breaks are part of the expected text.
TEST(ExaminationTextsTest, DeleteQuestions)
{
    EXPECT_EQ(DeleteQuestionText(1), QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(DeleteQuestionText(3),
              QStringLiteral("Achtung!\r\nEs sind 3 Datensätze selektiert.\r\n\r\nAlle selektierten Datenzeilen löschen?"));
}

// --- the filter row -----------------------------------------------------------------

class ExaminationFilterTest : public ExaminationResultsTest {
protected:
    // Runs after the base constructor has logged in 100002. The rows are chosen to separate the
    // filters: 00002 has one hard error, 00003 has two hints, and 00004 has no memo.
    void SetUp() override
    {
        AddCandidate(t, {QStringLiteral("00001"), QStringLiteral("2004"), QStringLiteral("abc eins")});
        AddCandidate(t, {QStringLiteral("00002"), QStringLiteral("2005"), QStringLiteral("xyz"), 1});
        AddCandidate(t, {QStringLiteral("00003"), QStringLiteral("2006"), QStringLiteral("abcd"), 0, 0, 2});
        AddCandidate(t, {QStringLiteral("00004"), QStringLiteral("2006"), QString()});
        // AddCandidate gives everyone 2,0, so the grades are set afterwards. These updates name no
        // school and rely on each number occurring once among the rows added so far; the row for
        // 100003 follows last.
        t.survey(QStringLiteral("UPDATE Satz93 SET X93NOTE = '1,7' WHERE X93SLN = '00001'"));
        t.survey(QStringLiteral("UPDATE Satz93 SET X93NOTE = '3,1' WHERE X93SLN = '00002'"));
        t.survey(QStringLiteral("UPDATE Satz93 SET X93NOTE = '1,0' WHERE X93SLN = '00003'"));
        t.survey(QStringLiteral("UPDATE Satz93 SET X93NOTE = '0,0' WHERE X93SLN = '00004'"));
        // Null counts must be treated like zeros, as 00004 is expected under Ohne Fehler. In SQL a
        // bare HFehler = 0 doesn't match Null and would lose this row.
        t.survey(QStringLiteral("UPDATE Satz93 SET HFehler = Null, MFehler = Null, Hinweis = Null WHERE X93SLN = '00004'"));
        AddCandidate(t, {QStringLiteral("00009"), QStringLiteral("2006"), QStringLiteral("abc fremd")},
                     QStringLiteral("100003"));
    }

    // The numbers the filter row selects, or the message it gives.
    QString filter(const QVector<std::pair<QString, QString>>& texts)
    {
        const surveys::common::FilterParameters p = ExaminationFilterParameters();
        QVector<platform::grid::FilterColumn> columns;
        for (const char* f : {"X93SLN", "X93GEB", "X93NOTE", "X93MEMO"})
            columns.append({QLatin1String(f), {}, platform::grid::FilterKind::Text, {}, {}, true});
        // This column has the kind Findings rather than Text and is given p.findingsColumns, so
        // its words are checked against the finding counts instead of being compared with a field
        // called Fehler.
        columns.append({QStringLiteral("Fehler"), {}, platform::grid::FilterKind::Findings, p.findingsColumns, {}, true});
        // A field name that matches no column is skipped silently, so a typing error in a case
        // would act like an empty filter row.
        for (const auto& [field, text] : texts)
            for (auto& c : columns)
                if (c.field == field)
                    c.text = text;
        const platform::grid::FilterResult r = platform::grid::buildFilter(columns);
        if (r.error)
            return u"! " + platform::grid::filterErrorMessage(*r.error, platform::grid::FilterErrorStyle::HintForKnownErrors).text;
        const surveys::common::ListQuery q =
            surveys::common::FilteredList(p, r.clause, t.app.school.CurrentSchoolNumber);
        auto rs = t.app.db.SurveyDb->openRecordset(q.statement, q.params);
        if (!rs.ok())
            return u"! " + QString::number(rs.error().number);
        QStringList out;
        for (platform::db::Recordset& row = *rs.value(); !row.eof(); (void)row.moveNext())
            out << platform::db::toText(row.value(QStringLiteral("X93SLN")));
        // Sorting makes the result independent of the row order of the list. Text order is enough,
        // since the numbers all have five digits.
        out.sort();
        return out.join(u',');
    }
};

TEST_F(ExaminationFilterTest, FilterTextsSelectTheSchoolsRowsOrGiveTheMessage)
{
    const QString wrongWord = QStringLiteral("! Falsche Operation, bitte nur 'Fehler' oder 'Ohne Fehler' eingeben");
    // The first case is the unfiltered list, which leaves out 00009 of school 100003. Plain abc
    // finds "abc eins" and "abcd", just as abc% and abc* do. NOT LIKE a* includes 00004, whose
    // memo is empty. The grades are 1,7, 3,1, 1,0 and 0,0, so > 2 leaves 00002. Fehler includes
    // 00003, which has hints but no errors. When two columns are filled, both must match.
    const struct {
        QVector<std::pair<QString, QString>> texts;
        QString result;
    } cases[] = {
        {{}, QStringLiteral("00001,00002,00003,00004")},
        {{{QStringLiteral("X93MEMO"), QStringLiteral("abc")}}, QStringLiteral("00001,00003")},
        {{{QStringLiteral("X93MEMO"), QStringLiteral("abc%")}}, QStringLiteral("00001,00003")},
        {{{QStringLiteral("X93MEMO"), QStringLiteral("abc*")}}, QStringLiteral("00001,00003")},
        {{{QStringLiteral("X93MEMO"), QStringLiteral("NOT LIKE a*")}}, QStringLiteral("00002,00004")},
        // '' alone is a plain text emptied (any value); after an operator it asks for the empty text.
        {{{QStringLiteral("X93MEMO"), QStringLiteral("''")}}, QStringLiteral("00001,00002,00003,00004")},
        {{{QStringLiteral("X93MEMO"), QStringLiteral("=''")}}, QStringLiteral("00004")},
        {{{QStringLiteral("X93NOTE"), QStringLiteral("> 2")}}, QStringLiteral("00002")},
        {{{QStringLiteral("X93GEB"), QStringLiteral("2006")}, {QStringLiteral("X93MEMO"), QStringLiteral("abc")}},
         QStringLiteral("00003")},
        {{{QStringLiteral("Fehler"), QStringLiteral("Fehler")}}, QStringLiteral("00002,00003")},
        {{{QStringLiteral("Fehler"), QStringLiteral("ohnefehler")}}, QStringLiteral("00001,00004")},
        {{{QStringLiteral("Fehler"), QStringLiteral("Ohne Fehler")}, {QStringLiteral("X93GEB"), QStringLiteral("2006")}},
         QStringLiteral("00004")},
        // A findings word in a data column is a plain value.
        {{{QStringLiteral("X93MEMO"), QStringLiteral("Fehler")}}, QString()},
        // Typed text never becomes SQL.
        {{{QStringLiteral("X93MEMO"), QStringLiteral("x' OR '1'='1")}}, QString()},
        {{{QStringLiteral("Fehler"), QStringLiteral("x")}}, wrongWord},
    };
    for (const auto& c : cases) {
        // The trace shows the expected result and not the typed text, so cases with the same
        // result look alike in a failure message.
        SCOPED_TRACE(c.result.toStdString());
        EXPECT_EQ(filter(c.texts), c.result);
    }
}

TEST_F(ExaminationFilterTest, ResetAndSortListsStartFromTheSchoolsList)
{
    const surveys::common::FilterParameters p = ExaminationFilterParameters();
    // The reset list binds the school number as its one parameter and sorts by numeric value. Four
    // rows come back and not five, since 00009 belongs to 100003.
    const surveys::common::ListQuery reset = surveys::common::ResetList(p, QStringLiteral("100002"));
    EXPECT_TRUE(reset.statement.endsWith(QStringLiteral(" WHERE zSNR = ? order by val([x93sln]);")));
    EXPECT_EQ(reset.params, QVariantList{QStringLiteral("100002")});
    auto rs = t.app.db.SurveyDb->openRecordset(reset.statement, reset.params);
    ASSERT_TRUE(rs.ok());
    EXPECT_EQ(rs.value()->recordCount(), 4);
    // A header sort drops the filter the grid shows.
    const surveys::common::ListQuery sort = surveys::common::SortStartList(
        p, p.baseQuery + QStringLiteral(" WHERE ([X93MEMO] LIKE ?) AND zSNR = ?"),
        {QStringLiteral("abc*"), QStringLiteral("100002")}, QStringLiteral("100002"));
    EXPECT_EQ(sort.statement, p.baseQuery + QStringLiteral(" WHERE zSNR = ?"));
    EXPECT_EQ(sort.params, QVariantList{QStringLiteral("100002")});
    // The window whose sort keeps the filter starts from the shown list.
    surveys::common::FilterParameters keeping = p;
    keeping.sortStart = surveys::common::SortStart::ShownList;
    // Here the WHERE clause and both parameters stay, and the old ORDER BY is cut off to make room
    // for the new sort. The school number passed last isn't bound again, because the shown
    // statement already has its zSNR condition.
    const surveys::common::ListQuery kept = surveys::common::SortStartList(
        keeping, p.baseQuery + QStringLiteral(" WHERE (x) AND zSNR = ? ORDER BY x93geb"), {1, 2}, QStringLiteral("1"));
    EXPECT_EQ(kept.statement, p.baseQuery + QStringLiteral(" WHERE (x) AND zSNR = ?"));
    EXPECT_EQ(kept.params, QVariantList({1, 2}));
}

TEST_F(ExaminationFilterTest, TooltipsAndValueLists)
{
    const surveys::common::FilterParameters p = ExaminationFilterParameters();
    const platform::grid::TipText header = surveys::common::HeaderTip(p, false);
    EXPECT_EQ(header.title, QStringLiteral("Info zur Autosort-Funktion"));
    EXPECT_EQ(header.text,
              QStringLiteral("Klicken Sie auf einen Spaltenbezeichner, um den Inhalt der Abiturprüfungsergebnisse nach "
                             "dieser Spalte zu sortieren.\r\nDrücken Sie gleichzeitig die Strg-Taste, um die Spalte "
                             "der aktuellen Sortierfolge hinzuzufügen."));
    // The second argument selects the help for a findings cell: false explains what to type for
    // checkboxes, true names the findings words.
    EXPECT_TRUE(surveys::common::FilterCellTip(p, false).text.contains(QStringLiteral("ja bzw. nein\t für Checkboxen")));
    EXPECT_TRUE(surveys::common::FilterCellTip(p, true).text.contains(QStringLiteral("'Ohne Fehler'")));

    EXPECT_EQ(ExaminationFilterList(t.app, QStringLiteral("Fehler")).items,
              QStringList({QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")}));
    EXPECT_EQ(ExaminationFilterList(t.app, QStringLiteral("X93SGL")).items,
              QStringList({QStringLiteral("G8"), QStringLiteral("G9")}));
    // The track list follows SchoolForm: GY offers G8 and G9, GE just G9. The form is set back to
    // GY afterwards, because the key table lists below bind it.
    t.app.school.SchoolForm = QStringLiteral("GE");
    EXPECT_EQ(ExaminationFilterList(t.app, QStringLiteral("X93SGL")).items, QStringList({QStringLiteral("G9")}));
    t.app.school.SchoolForm = QStringLiteral("GY");
    // The lists read the key tables with the school form bound.
    for (const char* column : {"X93MW", "X93BKZ", "X93NAT", "X93F1", "X93F4"}) {
        SCOPED_TRACE(column);
        // A wrong table or field name shows up as a failed open, so the statement is put into the
        // trace to appear with the failure.
        SCOPED_TRACE(ExaminationFilterList(t.app, QLatin1String(column)).statement.toStdString());
        const PickList l = ExaminationFilterList(t.app, QLatin1String(column));
        auto rs = t.app.db.KeyTablesDb->openRecordset(l.statement, l.params);
        ASSERT_TRUE(rs.ok()) << rs.error().description.toStdString();
        // The demo key tables hold no track marks of schools other than
        // adult-education colleges.
        if (QLatin1String(column) != QLatin1String("X93BKZ")) {
            EXPECT_FALSE(rs.value()->eof());
        }
    }
    // The memo is free text, so there is nothing to pick from and the list is empty.
    EXPECT_TRUE(ExaminationFilterList(t.app, QStringLiteral("X93MEMO")).isEmpty());
}

TEST(ExaminationSampleRowsTest, TheDemoSchoolsHaveCandidates)
{
    // Uses an installation of its own without a login: the sample insert fills several schools at
    // once, and each count below names its school.
    InstalledSchool t;
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz93")});
    for (const char* school : {"100002", "100003", "100006", "100007"}) {
        SCOPED_TRACE(school);
        EXPECT_GE(t.surveyCount(QStringLiteral("Satz93"), QLatin1String(school)), 2);
    }
    // The memos say they are sample data, and every row counts.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz93 WHERE X93MEMO NOT LIKE '(Beispieldaten)*' OR "
                                           "aktiv = False")).toInt(),
              0);
}

}  // namespace
