/*
 * Checks the list of classes that belongs to one teaching line, with its pupil sums, columns,
 * caption and messages. Each test sets the school's number and form first, then adds classes and
 * lines for that school, and finally hands ClassSumsOfLine the cells of a line. Those cells are
 * passed in directly and need not exist in the table; the stored lines only decide whether the
 * school has teaching data. Rows of another school lie in the same tables throughout, so a query
 * that forgets the school number shows up as extra rows or a missing message.
 */
#include "SideListFixture.h"
#include "surveys/uvd/TeachingSideLists.h"

#include <gtest/gtest.h>

using namespace surveys::uvd;
using testing_support::InstalledSchool;
using namespace uvd_testing;

namespace {

class ClassSumsTest : public ::testing::Test {
protected:
    ClassSumsTest() { AddOtherSchoolRows(t); }

    // The school has to be set before the line is added, because the line goes to whatever
    // CurrentSchoolNumber then holds. That one line keeps the school from counting as one without
    // teaching data.
    void use(const char* number, const char* form)
    {
        SetSchoolKind(t.app, QString::fromLatin1(number), QString::fromLatin1(form));
        AddLines(t, t.app.school.CurrentSchoolNumber, {"U71JG=05;U71P=A"});
    }

    InstalledSchool t;
};

// The unit number is fixed at 0007, which is why it returns in the expected captions. Arguments
// have to stay ASCII, since fromLatin1 turns each byte of a UTF-8 umlaut into a character of its
// own.
TeachingLineCells line(const char* kind, const char* grade, const char* parallel, const char* shortName = "",
                       const char* mark = "")
{
    return {QString::fromLatin1(kind),      QStringLiteral("0007"),     QString::fromLatin1(grade),
            QString::fromLatin1(parallel),  QString::fromLatin1(shortName), QString::fromLatin1(mark)};
}

// A line without a parallel selects by grade, and for a part class K81JGT is that grade; a line
// with a parallel selects by K81JG and K81P and takes the part classes whatever their K81JGT.
TEST_F(ClassSumsTest, GeneralSchoolSelection)
{
    use("100001", "G ");
    // For grade 05 the classes A and B and the part class 07C01 count, giving 20 + 22 + 5 = 47
    // pupils and 10 + 11 + 2 = 23 girls. 05C01 stays out because its K81JGT is 06. Parallel 06D
    // takes both marks, 4 + 6 = 10, although mark 02 belongs to grade 07.
    AddClasses(t, QStringLiteral("100001"),
               {"K81JG=05;K81P=A;K81S=20;K81SW=10;K81KART=R;K81LEHK=MÜL",
                "K81JG=05;K81P=B;K81S=22;K81SW=11",
                "K81JG=07;K81P=C;K81TK=01;K81JGT=05;K81S=5;K81SW=2",
                "K81JG=05;K81P=C;K81TK=01;K81JGT=06;K81S=3",
                "K81JG=06;K81P=D;K81TK=01;K81JGT=06;K81S=4;K81SW=1",
                "K81JG=06;K81P=D;K81TK=02;K81JGT=07;K81S=6;K81SW=3"});
    struct Case {
        const char* name;
        TeachingLineCells cells;
        const char* rows;
        int pupils;
        int female;
    };
    const Case cases[] = {
        {"whole grade: classes without part classes and part classes of that grade", line("H", "05", ""),
         "05|A||||R||MÜL|  20|  10 / 05|B|||||||  22|  11 / 07|C|01||||05||   5|   2", 47, 23},
        {"a parallel takes all its part classes", line("H", "06", "D"),
         "06|D|01||||06||   4|   1 / 06|D|02||||07||   6|   3", 10, 4},
        {"the kind of the line does not matter", line("F", "05", "A"), "05|A||||R||MÜL|  20|  10", 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineClassSums sums = ClassSumsOfLine(t.app, c.cells);
        ASSERT_FALSE(sums.failure.has_value());
        EXPECT_TRUE(sums.message.isEmpty());
        EXPECT_EQ(Joined(sums.rows).toStdString(), c.rows);
        EXPECT_EQ(sums.pupils, c.pupils);
        EXPECT_EQ(sums.femalePupils, c.female);
    }
    // With an empty parallel the caption keeps the blank after the grade, so trimming it would
    // fail here.
    const LineClassSums sums = ClassSumsOfLine(t.app, line("H", "05", ""));
    EXPECT_EQ(sums.caption, QStringLiteral("Klasse(n) zur Unterrichtseinheit H 0007 05 "));
    ASSERT_EQ(sums.columns.size(), 10);
    // The fourth column is hidden but still there, so each row carries an empty cell for it and
    // the later cells keep their positions.
    EXPECT_TRUE(sums.columns.at(3).hidden);
    EXPECT_EQ(sums.gridWidthTwips, 7830);
}

// The columns hang on the school number as well as the form: 163910 and 164264 show more than the
// other WB and FW schools. Each extra column adds 800 twips, as in 4630 to 5430 for one and 5430
// to 7030 for two.
TEST_F(ClassSumsTest, ColumnsAndCaptionPerSchoolType)
{
    struct Case {
        const char* number;
        const char* form;
        const char* captions;  // first lines of the captions
        int width;
        const char* caption;
    };
    const Case cases[] = {
        {"100005", "BK", "Kurz-,TKM,Schul-,Fach-,Org.-,Jahr-,Lehrer-,Zus.,Weibl.", 7830,
         "Klasse(n) zur Unterrichtseinheit H 0007 ABC"},
        {"100006", "WB", "Jahr-,Schul-,TKM,Zus.,Weibl.", 4630, "Klasse(n) zur Unterrichtseinheit H 0007 05 A"},
        {"163910", "WB", "Jahr-,Schul-,TKM,Fach-,Zus.,Weibl.", 5430, "Klasse(n) zur Unterrichtseinheit H 0007 05 A"},
        {"100007", "FW", "Jahr-,Parall.,TKM,Klassen-,Zus.,Weibl.", 5430,
         "Klasse(n) zur Unterrichtseinheit 0007 05 1"},
        {"164264", "FW", "Jahr-,Parall.,TKM,Schul-,Fach-,Klassen-,Zus.,Weibl.", 7030,
         "Klasse(n) zur Unterrichtseinheit 0007 05 1"},
        {"100001", "G ", "Jahr-,Parall.,TKM,,Schul-,Klassen-,Jahrgang,Lehrer-,Zus.,Weibl.", 7830,
         "Klasse(n) zur Unterrichtseinheit H 0007 05 A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        use(c.number, c.form);
        // This class does not belong to the line; it is there so that the school has class data
        // and the columns are built.
        AddClasses(t, t.app.school.CurrentSchoolNumber, {"K81JG=09;K81P=Z"});
        // All cells are filled at once, so the caption reveals which of them a school type uses:
        // BK takes the short name, FW leaves out the kind and shows the mark in place of the
        // parallel.
        const LineClassSums sums = ClassSumsOfLine(t.app, line("H", "05", "A", "ABC", "1"));
        QStringList captions;
        for (const LineClassSums::Column& col : sums.columns)
            captions << col.caption.section(u'\r', 0, 0);
        EXPECT_EQ(captions.join(u',').toStdString(), c.captions);
        EXPECT_EQ(sums.gridWidthTwips, c.width);
        EXPECT_EQ(sums.caption.toStdString(), c.caption);
    }
}

TEST_F(ClassSumsTest, OtherSchoolKindsAndStoppingLines)
{
    struct Case {
        const char* name;
        const char* number;
        const char* form;
        // An initializer_list only refers to its array, which lives as long as the table; a copy
        // of a Case must not outlast it.
        std::initializer_list<const char*> classes;
        TeachingLineCells cells;
        const char* rows;
        const char* message;  // first line
    };
    // An empty mark on a vocational line takes marks 1 and 2 of ABC, while mark 2 takes only the
    // second. The Waldorf line is matched by its mark against K81BB, so class B with area 2 stays
    // out. The last cells show that a sum of 0 is printed as a number and a missing one as empty.
    const Case cases[] = {
        {"vocational line without mark takes every part class", "100005", "BK",
         {"K81XYKL=ABC;K81TK=1;K81S=10;K81SW=4", "K81XYKL=ABC;K81TK=2;K81S=12;K81SW=5", "K81XYKL=ABD;K81S=1"},
         line("H", "", "", "ABC"), "ABC|1||||||  10|   4 / ABC|2||||||  12|   5", ""},
        {"vocational line with mark", "100005", "BK", {"K81XYKL=ABC;K81TK=1;K81S=10", "K81XYKL=ABC;K81TK=2;K81S=12;K81SW=5"},
         line("H", "", "", "ABC", "2"), "ABC|2||||||  12|   5", ""},
        {"vocational ANDERE", "100005", "BK", {"K81XYKL=ABC;K81TK=1"}, line("H", "", "", "ANDERE"), "",
         "Für die Kurzbezeichnung 'ANDERE' gibt es"},
        {"adult college by grade and form mark", "100006", "WB", {"K81JG=01;K81P=X;K81S=7;K81SW=0", "K81JG=01;K81P=Y"},
         line("H", "01", "X"), "01|X||   7|   0", ""},
        {"Waldorf by area of education", "100007", "FW", {"K81JG=05;K81P=A;K81BB=1;K81S=9;K81SW=2", "K81JG=05;K81P=B;K81BB=2"},
         line("H", "05", "", "", "1"), "05|A|||   9|   2", ""},
        {"Waldorf line without area", "100007", "FW", {"K81JG=05;K81P=A;K81BB=1"}, line("H", "05", ""), "",
         "Für diese Unterrichtseinheit fehlt der Bildungsbereich"},
        {"grade 98", "100001", "G ", {"K81JG=05;K81P=A"}, line("H", "98", "A"), "", "Für den Jahrgang '98' gibt es"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case added but keeps the other school's classes. Stored lines
        // may pile up, as the line under test comes from the case.
        t.survey(QStringLiteral("DELETE FROM Satz81 WHERE zSNR <> ?"), {kOtherSchool});
        use(c.number, c.form);
        AddClasses(t, t.app.school.CurrentSchoolNumber, c.classes);
        const LineClassSums sums = ClassSumsOfLine(t.app, c.cells);
        ASSERT_FALSE(sums.failure.has_value());
        EXPECT_EQ(Joined(sums.rows).toStdString(), c.rows);
        EXPECT_EQ(sums.message.section(u'\r', 0, 0).toStdString(), c.message);
        if (!sums.message.isEmpty()) {
            EXPECT_EQ(sums.pupils, 0);
        }
    }
}

TEST_F(ClassSumsTest, OnlyTheSchoolsOwnRowsDecideWhetherThereAreData)
{
    // The other school has classes and lines; this school has none of both.
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // With neither classes nor lines there is a message of its own; the next step adds a line and
    // gets the one about missing classes only.
    LineClassSums sums = ClassSumsOfLine(t.app, line("H", "05", "A"));
    EXPECT_EQ(sums.message, QStringLiteral("Sie haben weder Klassendaten n o c h UVD-Daten eingegeben!"));
    EXPECT_FALSE(sums.columnsShown);
    AddLines(t, QStringLiteral("100001"), {"U71JG=05;U71P=A"});
    sums = ClassSumsOfLine(t.app, line("H", "05", "A"));
    EXPECT_EQ(sums.message, QString::fromUtf16(kNoClassData));
    EXPECT_TRUE(sums.rows.isEmpty());
    // Without an open teaching window there is no line: columns, no classes.
    AddClasses(t, QStringLiteral("100001"), {"K81JG=05;K81P=A;K81S=3"});
    sums = ClassSumsOfLine(t.app, std::nullopt);
    EXPECT_TRUE(sums.columnsShown);
    EXPECT_TRUE(sums.rows.isEmpty());
    EXPECT_EQ(sums.pupils, 0);
}

}  // namespace
