/*
 * Checks how texts typed into the filter cells of the class grid become a bound query over Satz81,
 * and how the footer sums follow the same filter. A test fills the cells from columns(), passes
 * them to ApplyClassFilter, hands the resulting clause to ClassFilterQuery for the school in
 * t.app, and compares the keys that keysOf reads back. The fixture's constructor seeds five
 * classes before each test, and the expected keys and sums are worked out from those rows. The
 * footer test gives the clause to GridFooterSums instead.
 */
#include "surveys/kld/ClassFilter.h"

#include "ClassFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using namespace surveys::kld;
using platform::grid::FilterColumn;
using platform::grid::FilterKind;
using surveys_testing::AddClass;
using surveys_testing::SetSchoolKind;
using testing_support::InstalledSchool;

namespace {

class ClassFilterTest : public ::testing::Test {
protected:
    ClassFilterTest()
    {
        // Has to come before AddClass, which takes the school number for its rows from
        // t.app.school.
        SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
        AddClass(t, 1, QStringLiteral("05"), QStringLiteral("A"));
        AddClass(t, 2, QStringLiteral("05"), QStringLiteral("B"));
        AddClass(t, 3, QStringLiteral("06"), QStringLiteral("A"));
        AddClass(t, 4, QStringLiteral("10"), QStringLiteral("A"));
        // The empty parallel is stored as empty text, not Null, so this is the class that =''
        // finds.
        AddClass(t, 5, QStringLiteral("07"), QString());
        // AddClass gives each class a K81S of 20. With 25 and 18 set here the values are 20, 25,
        // 18, 20, 20, so >= 20 leaves out just 06A.
        t.survey(QStringLiteral("UPDATE Satz81 SET K81S = 25 WHERE K81SatzID = 2"));
        t.survey(QStringLiteral("UPDATE Satz81 SET K81S = 18 WHERE K81SatzID = 3"));
        // Class 4 alone has K81SBH set and a count in MFehler, so the yes/no cases and the
        // findings cases split the classes alike: 10A against the other four.
        t.survey(QStringLiteral("UPDATE Satz81 SET K81SBH = True, MFehler = 2 WHERE K81SatzID = 4"));
        t.survey(QStringLiteral("UPDATE Satz81 SET K81SBH = False WHERE K81SatzID <> 4"));
        // Another school's class never shows.
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81S) VALUES (9, '100002', '05', 'C', 30)"));
    }

    // The filter cells of the class grid, all empty.
    static QVector<FilterColumn> columns()
    {
        // The order is fixed: the test cases name a cell by its index here, and result.filtered is
        // read with the same index.
        QVector<FilterColumn> c(5);
        c[0].field = QStringLiteral("K81JG");
        c[1].field = QStringLiteral("K81P");
        c[2].field = QStringLiteral("K81S");
        c[2].kind = FilterKind::Number;
        c[3].field = QStringLiteral("K81SBH");
        c[3].kind = FilterKind::YesNo;
        c[4].field = QStringLiteral("Fehler");
        c[4].kind = FilterKind::Findings;
        c[4].findingsColumns = {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")};
        return c;
    }

    // Runs the query and returns grade and parallel joined, such as 05A, or 07 where the parallel
    // is empty. The keys are sorted because the query has no ORDER BY. A statement that fails to
    // open is recorded as a test failure, so a case expecting no rows can't pass by it.
    QStringList keysOf(const BoundQuery& q)
    {
        QStringList keys;
        auto rs = t.app.db.SurveyDb->openRecordset(q.statement, q.params);
        EXPECT_TRUE(rs.ok()) << q.statement.toStdString();
        if (!rs.ok())
            return keys;
        for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
            keys.append(r.value(QStringLiteral("K81JG")).toString() + r.value(QStringLiteral("K81P")).toString());
        keys.sort();
        return keys;
    }

    InstalledSchool t;
};

TEST_F(ClassFilterTest, EachFilterTextSelectsItsClassesWithBoundValues)
{
    struct Case {
        int column;
        const char* text;
        QStringList keys;
    };
    // Plain text matches from the start of the value: "0" finds 05, 06 and 07 but not 10, which
    // merely contains a 0.
    const Case cases[] = {
        {0, "05", {QStringLiteral("05A"), QStringLiteral("05B")}},
        {0, "0", {QStringLiteral("05A"), QStringLiteral("05B"), QStringLiteral("06A"), QStringLiteral("07")}},
        {0, "05%", {QStringLiteral("05A"), QStringLiteral("05B")}},
        {0, "<>05", {QStringLiteral("06A"), QStringLiteral("07"), QStringLiteral("10A")}},
        {2, ">= 20", {QStringLiteral("05A"), QStringLiteral("05B"), QStringLiteral("07"), QStringLiteral("10A")}},
        {3, "ja", {QStringLiteral("10A")}},
        {3, "nein", {QStringLiteral("05A"), QStringLiteral("05B"), QStringLiteral("06A"), QStringLiteral("07")}},
        {4, "Fehler", {QStringLiteral("10A")}},
        {4, "Ohne Fehler", {QStringLiteral("05A"), QStringLiteral("05B"), QStringLiteral("06A"), QStringLiteral("07")}},
        {4, "OhneFehler", {QStringLiteral("05A"), QStringLiteral("05B"), QStringLiteral("06A"), QStringLiteral("07")}},
        // '' alone is a plain text emptied (any value); after an operator it asks for the empty text.
        {1, "''",
         {QStringLiteral("05A"), QStringLiteral("05B"), QStringLiteral("06A"), QStringLiteral("07"),
          QStringLiteral("10A")}},
        {1, "=''", {QStringLiteral("07")}},
        {0, "9", {}},
    };
    for (const Case& c : cases) {
        QVector<FilterColumn> cells = columns();
        cells[c.column].text = QString::fromLatin1(c.text);
        const auto result = ApplyClassFilter(cells);
        ASSERT_FALSE(result.error.has_value()) << c.text;
        ASSERT_FALSE(result.clause.isEmpty()) << c.text;
        EXPECT_TRUE(result.filtered.at(c.column)) << c.text;
        const BoundQuery q = ClassFilterQuery(t.app, result.clause);
        // The school condition stands behind the filter's closing bracket, so its number has to be
        // the last parameter bound.
        EXPECT_TRUE(q.statement.endsWith(u") AND zSNR = ?")) << q.statement.toStdString();
        EXPECT_FALSE(q.statement.contains(u"ORDER BY", Qt::CaseInsensitive));
        EXPECT_EQ(q.params.last().toString(), QStringLiteral("100001"));
        EXPECT_EQ(keysOf(q), c.keys) << c.text;
    }
}

TEST_F(ClassFilterTest, AWrongWordInTheErrorColumnIsReportedWhileTheOthersStillFilter)
{
    QVector<FilterColumn> cells = columns();
    cells[0].text = QStringLiteral("05");
    cells[4].text = QStringLiteral("kaputt");
    // A wrong word sets the error but does not empty the clause, which still holds the condition
    // on grade 05.
    const auto result = ApplyClassFilter(cells);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->kind, platform::grid::FilterErrorKind::WrongFindingsValue);
    EXPECT_EQ(keysOf(ClassFilterQuery(t.app, result.clause)), (QStringList{QStringLiteral("05A"), QStringLiteral("05B")}));
}

TEST_F(ClassFilterTest, AQuoteInAFilterTextIsAValueNotSql)
{
    // Pasted between quotes, these texts would change the statement itself; bound as values they
    // are grades that no class has.
    for (const char* hostile : {"5' OR '1'='1", "x'); DELETE FROM Satz81; --", "' OR ''='"}) {
        QVector<FilterColumn> cells = columns();
        cells[0].text = QString::fromLatin1(hostile);
        const auto result = ApplyClassFilter(cells);
        const BoundQuery q = ClassFilterQuery(t.app, result.clause);
        EXPECT_FALSE(q.statement.contains(QString::fromLatin1(hostile))) << hostile << " " << q.statement.toStdString();
        EXPECT_TRUE(keysOf(q).isEmpty()) << hostile << " " << q.statement.toStdString() << " " << q.params.value(0).toString().toStdString();
    }
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100001")), 5);
}

// The second argument picks the grid and the third, if given, a class ID. Grid 4 without classes
// adds K87BS over the school's five Satz87 rows: 5 times 5 is 25.
TEST_F(ClassFilterTest, FooterSumsCountTheFilteredClassesOrTheClassUnderTheCursor)
{
    const FooterSums all = GridFooterSums(t.app, 1, {}, true);
    EXPECT_EQ(all.labelColumn, QStringLiteral("K81LEHK"));
    // K81S adds up to 103; the other three are five times 10, 2 and 1. Class 9 with its 30 belongs
    // to another school and is left out.
    EXPECT_EQ(all.sums, (QVector<qint64>{20 + 25 + 18 + 20 + 20, 50, 10, 5}));
    QVector<FilterColumn> cells = columns();
    cells[0].text = QStringLiteral("05");
    const FooterSums filtered = GridFooterSums(t.app, 1, {}, true, ApplyClassFilter(cells).clause);
    EXPECT_EQ(filtered.sums, (QVector<qint64>{45, 20, 4, 2}));
    // Class 3 has one Satz82 row, which still holds 20 although the constructor set the class's
    // own K81S to 18.
    const FooterSums origin = GridFooterSums(t.app, 2, 3, true);
    EXPECT_EQ(origin.labelColumn, QStringLiteral("K82KART"));
    EXPECT_EQ(origin.sums, (QVector<qint64>{20, 10, 2, 1}));
    // Without classes the child sums are the school's.
    EXPECT_EQ(GridFooterSums(t.app, 4, {}, false).sums, (QVector<qint64>{25}));
    EXPECT_EQ(GridFooterSums(t.app, 3, 1, true).sums, (QVector<qint64>{2, 1}));
}

}  // namespace
