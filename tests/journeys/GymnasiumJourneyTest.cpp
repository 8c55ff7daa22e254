// The survey year of the demo grammar school, 100002, through the windows.
#include "JourneySteps.h"

#include "platform/grid/qt/DataGrid.h"

#include <gtest/gtest.h>

namespace journeys {
namespace {

const QString kSchool = QStringLiteral("100002");
const QString kBelege = QStringLiteral("Belege");
const QString kMore = QStringLiteral("Weitere Belege");
const QStringList kClasses{kBelege, QStringLiteral("KLD323 - Klassendaten")};

// The class window: the class grid and its origin, nationality and care
// grids, and a text typed into a count cell.
void ClassWindow(Journey& j)
{
    // The child grids show the rows of the first class, 05A: two origin
    // rows, one nationality row and one care row.
    WorkGridForm(j, {.menu = kClasses,
                     .form = QStringLiteral("frmKLD323"),
                     .grid = 1,
                     .idColumn = QStringLiteral("K82SATZID"),
                     .row = 1,
                     .column = QStringLiteral("K82KART"),
                     .valid = QStringLiteral("3"),
                     .wrong = QStringLiteral("9"),
                     .message = QStringLiteral("Falsche Herkunftsart."),
                     .mended = QStringLiteral("2"),
                     .table = QStringLiteral("Satz82"),
                     .tableId = QStringLiteral("K82SATZID"),
                     .checkedFlag = 3});
    WorkGridForm(j, {.menu = kClasses,
                     .form = QStringLiteral("frmKLD323"),
                     .grid = 2,
                     .idColumn = QStringLiteral("K83Satz81ID"),
                     .row = 1,
                     .column = QStringLiteral("K83AL"),
                     .valid = QStringLiteral("3"),
                     .wrong = QStringLiteral("abc"),
                     .message = QStringLiteral("Bitte nur numerische Werte eingeben."),
                     .mended = QStringLiteral("2"),
                     .table = QStringLiteral("Satz83"),
                     .tableId = QStringLiteral("K83Satz81ID"),
                     .checkedFlag = 3});
    WorkGridForm(j, {.menu = kClasses,
                     .form = QStringLiteral("frmKLD323"),
                     .grid = 3,
                     .idColumn = QStringLiteral("K87Satz81ID"),
                     .row = 1,
                     .column = QStringLiteral("K87BS"),
                     .valid = QStringLiteral("8"),
                     .wrong = QStringLiteral("x"),
                     .message = QStringLiteral("Bitte nur numerische Werte eingeben."),
                     .mended = QStringLiteral("9"),
                     .table = QStringLiteral("Satz87"),
                     .tableId = QStringLiteral("K87Satz81ID"),
                     .checkedFlag = 3});

    // The class grid last: a new grade moves the class away from the top.
    WorkGridForm(j, {.menu = kClasses,
                     .form = QStringLiteral("frmKLD323"),
                     .grid = 0,
                     .idColumn = QStringLiteral("K81SatzID"),
                     .row = 1,
                     .column = QStringLiteral("K81JG"),
                     .valid = QStringLiteral("06"),
                     .wrong = QStringLiteral("99"),
                     .message = QStringLiteral("Falscher Jahrgang."),
                     .mended = QStringLiteral("07"),
                     .table = QStringLiteral("Satz81"),
                     .tableId = QStringLiteral("K81SatzID"),
                     .checkedFlag = 3});

    // Text typed into "Zus.": said once, nothing stored, Esc gives the count
    // back.
    j.takeBoxes();
    j.menu(kClasses);
    QWidget* window = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(window);
    platform::grid::qt::DataGrid& classes = *j.grids(window).first();
    const QString before = classes.cellText(1, QStringLiteral("K81S"));
    j.clickCell(classes, 1, QStringLiteral("K81S"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Bitte nur numerische Werte eingeben."));
    j.type(QStringLiteral("abc"));
    j.key(Qt::Key_Return);
    EXPECT_EQ(j.takeBoxes().size(), 1) << "text in a count cell is not refused with one message";
    EXPECT_TRUE(classes.isEditorOpen());
    j.key(Qt::Key_Escape);
    EXPECT_FALSE(classes.isEditorOpen()) << "Esc does not leave the refused count";
    EXPECT_EQ(classes.cellText(1, QStringLiteral("K81S")), before);
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz81"), QStringLiteral("K81S"), QStringLiteral("K81SatzID"),
                          classes.cellValue(1, QStringLiteral("K81SatzID")))
                  .toString(),
              before);
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.takeBoxes().isEmpty());
}

TEST(Journey, Gymnasium)
{
    Journey j;
    StartSurveyYear(j, kSchool);
    ASSERT_FALSE(HasFatalFailure());
    ImportDefaultData(j, QStringLiteral("LV100002.230"), QStringLiteral("Adressen, Lehrer und Vorjahresschüler"),
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});

    ClassWindow(j);

    RunTotalCheck(j);
    const QStringList delivered = WriteDeliveryFile(j, kSchool);
    RestartKeepsEverything(j, kSchool);
    j.quit();
}

}  // namespace
}  // namespace journeys
