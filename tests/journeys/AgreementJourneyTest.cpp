// What the windows show and what the checks read of it agree: one record's
// check and the whole form's check find the same for the record, and the
// lists show what they stand for.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/qt/DataGrid.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace journeys {
namespace agreement {

using platform::grid::qt::DataGrid;

// The first row of the grid whose cell in the column reads `text` (trimmed);
// 0: none.
int RowWith(DataGrid& grid, const QString& column, const QString& text)
{
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (grid.cellText(r, column).trimmed() == text)
            return r;
    return 0;
}

// The codes the error window lists when it opens while `open` runs, closed
// again with "Schließen"; empty when it did not open.
QStringList ListedCodes(Journey& j, const std::function<void()>& open)
{
    QStringList codes;
    j.whenDialog(QStringLiteral("frmFehler"), [&](QWidget* errors) {
        const QList<DataGrid*> lists = j.grids(errors);
        if (!lists.isEmpty())
            codes = ColumnTexts(*lists.first(), QStringLiteral("Symbol"));
        j.click(errors, QStringLiteral("Schließen"));
    });
    open();
    j.forgetDialog(QStringLiteral("frmFehler"));
    codes.sort();
    return codes;
}

// Class 03 of the primary school has no intensive support ticked: "Satz
// prüfen" (Ctrl+S) on it and "Beleg prüfen" over the whole form list the
// same findings for it, and neither the one for support without a focus
// nor the one for a support row lacking its entries.
TEST(Journey, ClassCheckAgreesWithTheFormCheck)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(BelegePath({"KLD323 - Klassendaten"}));
    QWidget* window = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(window) << "the class window does not open";
    j.takeBoxes();
    DataGrid& grid = *j.grids(window).first();
    const int row = RowWith(grid, QStringLiteral("K81JG"), QStringLiteral("03"));
    ASSERT_GT(row, 0) << "class 03 is not listed";
    j.clickCell(grid, row, QStringLiteral("K81P"));
    if (grid.isEditorOpen())
        j.key(Qt::Key_Escape);

    const QStringList one = ListedCodes(j, [&] { j.key(Qt::Key_S, Qt::ControlModifier); });
    j.takeBoxes();
    EXPECT_FALSE(one.contains(QStringLiteral("AB52"))) << one.join(u' ').toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("AB54"))) << one.join(u' ').toStdString();

    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
    j.takeBoxes();
    const int again = RowWith(grid, QStringLiteral("K81JG"), QStringLiteral("03"));
    ASSERT_GT(again, 0);
    grid.setCurrentRow(again);
    const QStringList whole =
        ListedCodes(j, [&] { j.menu({QStringLiteral("Prüfen"), QStringLiteral("Fehler des aktuellen Satzes")}); });
    EXPECT_EQ(one, whole) << "\"Satz prüfen\": " << one.join(u' ').toStdString()
                          << "; \"Beleg prüfen\": " << whole.join(u' ').toStdString();
    j.quit();
}

}  // namespace agreement
}  // namespace journeys
