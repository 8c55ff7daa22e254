/*
 * Checks the parsing of table strings, whose first row gives the alignment and width of the
 * columns and whose later rows give the cells. Two parameterized suites feed ParseTableString, one
 * comparing only the columns, the other only the rows. The remaining tests write columns back as
 * text and build a table by ParseTableParts from a format row, a heading and a body that come
 * separately. Both separators are arguments of the call, so the same text can give a different
 * table under another pair.
 */
#include "platform/report/TableString.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

struct FormatCase {
    // Becomes the suffix of the test's name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    const char* name;
    QString formatRow;
    QList<TableColumn> columns;
};

class FormatRowTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatRowTest, ReadsSignAndWidthOfEveryColumn)
{
    const FormatCase& c = GetParam();
    // The row separator is added here, so the case's text is one complete format row with nothing
    // after it; that is why the rows must be empty.
    const TableData t = ParseTableString(c.formatRow + u';', u'|', u';');
    EXPECT_EQ(t.columns, c.columns);
    EXPECT_TRUE(t.rows.isEmpty());
}

// An empty cell still makes a column: "4000||1000" gives widths 4000, 0 and 1000, so the third
// column keeps its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatRowTest,
    testing::Values(
        FormatCase{"signs", QStringLiteral("<1500|>800|^300"),
                   {{CellAlign::Left, 1500}, {CellAlign::Right, 800}, {CellAlign::Centre, 300}}},
        FormatCase{"no_sign_is_default", QStringLiteral(">700|1500|12000"),
                   {{CellAlign::Right, 700}, {CellAlign::Default, 1500}, {CellAlign::Default, 12000}}},
        // Format rows of the printouts carry stray signs after the width.
        FormatCase{"trailing_sign_ignored", QStringLiteral(">750^|>350"),
                   {{CellAlign::Right, 750}, {CellAlign::Right, 350}}},
        FormatCase{"empty_cell_has_no_width", QStringLiteral("4000||1000"),
                   {{CellAlign::Default, 4000}, {CellAlign::Default, 0}, {CellAlign::Default, 1000}}},
        FormatCase{"blanks_around_cells", QStringLiteral(" <1000 | ^2000"),
                   {{CellAlign::Left, 1000}, {CellAlign::Centre, 2000}}},
        // The report grids write a "+" between sign and width.
        FormatCase{"plus_before_width", QStringLiteral("<+2500|+6500|>+780"),
                   {{CellAlign::Left, 2500}, {CellAlign::Default, 6500}, {CellAlign::Right, 780}}}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct RowsCase {
    const char* name;
    QString text;
    QChar cell;
    QChar row;
    // The rows after the format row, which is taken up as columns and does not appear here.
    QList<QStringList> rows;
};

class TableRowsTest : public testing::TestWithParam<RowsCase> {};

TEST_P(TableRowsTest, SplitsRowsAndCells)
{
    const RowsCase& c = GetParam();
    EXPECT_EQ(ParseTableString(c.text, c.cell, c.row).rows, c.rows);
}

// In "SGL|JG|" the text after the last cell separator counts as a third, empty cell. In
// "^600|^600;|;;" the second row is a lone "|" and gives two empty cells, while the third has no
// text and still gives one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableRowsTest,
    testing::Values(
        RowsCase{"list_separators", QStringLiteral("<1500|<8000~Schlüssel|Klartext~01|eins~"), u'|', u'~',
                 {{QStringLiteral("Schlüssel"), QStringLiteral("Klartext")}, {QStringLiteral("01"), QStringLiteral("eins")}}},
        RowsCase{"form_separators", QStringLiteral("^600|^600;a|b;"), u'|', u';',
                 {{QStringLiteral("a"), QStringLiteral("b")}}},
        // The last header row of one code-table layout has no row end.
        RowsCase{"last_row_without_end", QStringLiteral("<1000|<1000~x|y~SGL|JG|"), u'|', u'~',
                 {{QStringLiteral("x"), QStringLiteral("y")}, {QStringLiteral("SGL"), QStringLiteral("JG"), QString()}}},
        RowsCase{"empty_rows_of_blank_forms", QStringLiteral("^600|^600;|;;"), u'|', u';',
                 {{QString(), QString()}, {QString()}}},
        // A table string with the other row separator is one format row.
        RowsCase{"wrong_separator", QStringLiteral("^600;a;"), u'|', u'~', {}}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

TEST(TableStringTest, FormatRowIsWrittenBack)
{
    // The last column has no sign, so it is read as Default and must be written back as a bare
    // 1200. The row end is not part of the result.
    const TableData t = ParseTableString(QStringLiteral("<1500|>800|^300|1200~"), u'|', u'~');
    EXPECT_EQ(t.formatRow(), QStringLiteral("<1500|>800|^300|1200"));
}

TEST(TableStringTest, EmptyTextHasNoColumns)
{
    EXPECT_TRUE(ParseTableString(QString(), u'|', u';').columns.isEmpty());
    EXPECT_TRUE(ParseTableString(QStringLiteral(";"), u'|', u';').columns.isEmpty());
}

TEST(TablePartsTest, HeadingAndBodyWithoutTheClosingSeparatorsCell)
{
    // In the body a row's last cell separator closes its cell instead of opening another:
    // "Meier|12|" is two cells and "Kurz||" is a name and one empty cell. ParseTableString
    // differs, as there "SGL|JG|" gives three.
    const TableData t = ParseTableParts(QStringLiteral("<+1000|>+500"), QStringLiteral("Name|Std."),
                                        QStringLiteral("Meier|12|;Kurz||;|"), u'|', u';');
    EXPECT_EQ(t.columns, (QList<TableColumn>{{CellAlign::Left, 1000}, {CellAlign::Right, 500}}));
    // The heading is stored as the first of the rows and only counted here, so the body starts at
    // index headingRows.
    EXPECT_EQ(t.headingRows, 1);
    const QList<QStringList> rows{{QStringLiteral("Name"), QStringLiteral("Std.")},
                                  {QStringLiteral("Meier"), QStringLiteral("12")},
                                  {QStringLiteral("Kurz"), QString()},
                                  {QString()}};  // one empty cell and its closing separator
    EXPECT_EQ(t.rows, rows);
    // An empty heading adds no blank row: the count is 0 and the body's "a" is the first row.
    const TableData none = ParseTableParts(QStringLiteral("<100"), QString(), QStringLiteral("a|"), u'|', u';');
    EXPECT_EQ(none.headingRows, 0);
    EXPECT_EQ(none.rows, QList<QStringList>{QStringList{QStringLiteral("a")}});
}

}  // namespace
