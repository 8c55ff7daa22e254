/*
 * Reads survey windows through their live widgets and checks that the class and deferral checks
 * get the right rows from them. The fixture fills Satz81 with two classes in a new installation,
 * binds a real grid to them and registers it with a WidgetWindowReader. Some tests ask that reader
 * directly for cells and text boxes. Others put it into a Windows map under a form name and hand
 * the map to a LoadCheckData function, which finds the reader by that name. The grid has to be
 * bound and its current row set before such a load, since the load takes the class under the
 * cursor.
 */
#include "plausi/data/ui/WidgetWindowReader.h"
#include "support/LoadedRows.h"
#include "support/SampleSurveyRows.h"

#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "plausi/data/ClassCheckData.h"
#include "plausi/data/SchoolDataCheckData.h"
#include "support/TestApp.h"

#include <QLineEdit>

#include <map>

#include <gtest/gtest.h>

using namespace plausi::data;
using plausi::data::ui::WidgetWindowReader;
using testing_support::TestApp;

namespace {

QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// Stands in for the open forms of the program. A form that was not entered counts as closed and
// gives nullptr. The map holds plain pointers and owns nothing, so a reader entered here must
// outlive it.
class Windows : public OpenSurveyWindows {
public:
    const SurveyWindowReader* window(const QString& form) const override
    {
        const auto it = forms.find(form);
        return it == forms.end() ? nullptr : it->second;
    }
    std::map<QString, const SurveyWindowReader*> forms;
};

class WidgetWindowReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installation has to exist before its databases can be opened, and the sample rows
        // have to go before the two classes are inserted. Otherwise they could add to the two rows
        // the tests count on.
        ASSERT_TRUE(core::CreateInstallation(t.app, t.path(QStringLiteral("prog"))).ok());
        ASSERT_TRUE(core::OpenDatabases(t.app).ok());
        testing_support::RemoveSampleSurveyRows(*t.app.db.SurveyDb);
        t.app.school.CurrentSchoolNumber = QStringLiteral("100001");
        t.app.school.IsGeneralSchool = true;
        const char* rows[] = {
            "INSERT INTO Satz81 (zSNR, K81JG, K81P, K81TK, K81S, K81SBH) VALUES ('100001', '05', 'a', '', 25, -1)",
            "INSERT INTO Satz81 (zSNR, K81JG, K81P, K81TK, K81S, K81SBH) VALUES ('100001', '06', 'b', '', 18, 0)",
        };
        for (const char* r : rows)
            ASSERT_TRUE(t.app.db.SurveyDb->execute(QString::fromLatin1(r)).ok());
        // The sort by K81JG fixes the row numbers used below: grade 05 is row 1 and grade 06 is
        // row 2.
        ASSERT_TRUE(grid.bind(*t.app.db.SurveyDb, QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ? ORDER BY K81JG"),
                              {t.app.school.CurrentSchoolNumber})
                        .ok());
        window.addGrid(QStringLiteral("Grid1"), &grid);
    }
    void TearDown() override { core::CloseDatabases(t.app); }

    // The order of the members matters: the grid is built with t.ui, so t must come first.
    // Destruction runs backwards, so the reader goes before the grid it refers to.
    TestApp t;
    platform::grid::qt::DataGrid grid{t.ui};
    WidgetWindowReader window;
};

TEST_F(WidgetWindowReaderTest, GridCellsByColumnName)
{
    // The grid was registered as "Grid1"; finding it as "grid1" shows that case does not count in
    // names. The same holds for the column name "k81s" below.
    const SurveyGridReader* g = window.grid(QStringLiteral("grid1"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(window.grid(QStringLiteral("Grid2")), nullptr);
    EXPECT_EQ(g->recordCount(), 2);
    grid.setCurrentRow(2);
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->cellText(2, QStringLiteral("K81JG")), L("06"));
    EXPECT_EQ(g->cellText(2, QStringLiteral("k81s")), L("18"));
    // The stored -1 comes back as the text the grid shows for a set box, not as a number.
    EXPECT_EQ(g->cellText(1, QStringLiteral("K81SBH")), L("ja"));
    // What cannot be read has no text.
    EXPECT_EQ(g->cellText(2, QStringLiteral("K81XYZ")), std::nullopt);
    // Rows count from 1, so with two records both 0 and 3 lie outside.
    EXPECT_EQ(g->cellText(0, QStringLiteral("K81JG")), std::nullopt);
    EXPECT_EQ(g->cellText(3, QStringLiteral("K81JG")), std::nullopt);
}

TEST_F(WidgetWindowReaderTest, ClassUnderTheCursorOfARealGrid)
{
    Windows windows;
    windows.forms[QStringLiteral("frmKLD323")] = &window;
    const struct {
        int row;
        const char* grade;
        int pupils;
        int support;
    } cases[] = {{1, "05", 25, -1}, {2, "06", 18, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Moving the cursor is the only change between the two passes, so the loaded class must
        // follow it: row 2 gives grade 06 with 18 pupils and support 0.
        grid.setCurrentRow(c.row);
        const QVector<ClassCheckRow> rows = testing_support::Rows(LoadCheckDataSatz81FromForm(t.app, windows));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.at(0).K81JG, L(c.grade));
        EXPECT_EQ(rows.at(0).K81S, c.pupils);
        EXPECT_EQ(rows.at(0).K81SBH, c.support);
    }
}

// A class whose support field holds no value shows an empty box: the check
// of the class under the cursor reads it as not set, as the check of the
// stored classes does, and neither finds what a class with support lacks.
TEST_F(WidgetWindowReaderTest, AnEmptySupportBoxReadsAsTheStoredClass)
{
    // K81SBH is left out of the insert on purpose. Grade 07 sorts last, so the new class becomes
    // row 3.
    ASSERT_TRUE(t.app.db.SurveyDb
                    ->execute(QStringLiteral("INSERT INTO Satz81 (zSNR, K81JG, K81P, K81TK, K81S) "
                                             "VALUES ('100001', '07', 'c', '', 22)"))
                    .ok());
    // The grid was bound before the insert and has to read its rows again to show the third class.
    ASSERT_TRUE(grid.refresh().ok());
    ASSERT_EQ(grid.rowCount(), 3);
    Windows windows;
    windows.forms[QStringLiteral("frmKLD323")] = &window;
    const QVector<ClassCheckRow> stored = testing_support::Rows(LoadCheckDataSatz81(t.app));
    ASSERT_EQ(stored.size(), 3);
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        grid.setCurrentRow(row);
        const QVector<ClassCheckRow> shown = testing_support::Rows(LoadCheckDataSatz81FromForm(t.app, windows));
        ASSERT_EQ(shown.size(), 1);
        // Grid rows count from 1 and the loaded vector from 0, so row 3 is compared with
        // stored.at(2).
        EXPECT_EQ(shown.at(0).K81JG, stored.at(row - 1).K81JG);
        EXPECT_EQ(shown.at(0).K81SBH, stored.at(row - 1).K81SBH);
    }
    // The loop only shows that both ways agree; this fixes the value they agree on.
    EXPECT_EQ(stored.at(2).K81SBH, 0);
}

TEST_F(WidgetWindowReaderTest, TextBoxesByNameAndItem)
{
    QLineEdit first;
    QLineEdit second;
    first.setText(QStringLiteral("4"));
    second.setText(QStringLiteral("12345"));
    window.addTextBox(QStringLiteral("Text1"), 0, &first);
    window.addTextBox(QStringLiteral("Text1"), 3, &second);
    EXPECT_EQ(window.textBox(QStringLiteral("text1"), 0), L("4"));
    // Only items 0 and 3 of "Text1" exist. Asking for item 1, or for the name without an item,
    // finds no box.
    EXPECT_EQ(window.textBox(QStringLiteral("Text1"), 1), std::nullopt);
    EXPECT_EQ(window.textBox(QStringLiteral("Text1")), std::nullopt);

    Windows windows;
    windows.forms[QStringLiteral("frmSCD011_3")] = &window;
    const QVector<DeferralCheckRow> rows = LoadCheckDataSatz43FromForm(t.app, windows);
    ASSERT_EQ(rows.size(), 1);
    // The values come out exactly four characters wide: "4" is filled up with three blanks,
    // "12345" is cut to "1234", and the value without a registered box becomes four blanks.
    EXPECT_EQ(rows.at(0).S4341, L("4   "));
    EXPECT_EQ(rows.at(0).S4341W, L("    "));
    EXPECT_EQ(rows.at(0).S4341AW, L("1234"));
}

TEST_F(WidgetWindowReaderTest, WidgetsThatAreGone)
{
    auto* box = new QLineEdit;
    window.addTextBox(QStringLiteral("Text2"), -1, box);
    // The reader still has the name registered, yet it must notice that the box is destroyed and
    // not touch the old pointer.
    delete box;
    EXPECT_EQ(window.textBox(QStringLiteral("Text2")), std::nullopt);

    auto* gone = new platform::grid::qt::DataGrid(t.ui);
    window.addGrid(QStringLiteral("Grid3"), gone);
    delete gone;
    const SurveyGridReader* g = window.grid(QStringLiteral("Grid3"));
    // A deleted grid still yields a reader, which then acts like an empty grid: no records,
    // current row 0 and no cell text.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->recordCount(), 0);
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->cellText(1, QStringLiteral("K81JG")), std::nullopt);
}

}  // namespace
