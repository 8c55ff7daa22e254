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

// The grid forms besides the class window, each with one cell worked as
// WorkGridForm does.
void OtherGridForms(Journey& j)
{
    WorkGridForm(j, {.menu = {kBelege, QStringLiteral("Adressen/Standorte")},
                     .form = QStringLiteral("frmDependancen"),
                     .grid = 0,
                     .idColumn = QStringLiteral("B02MERKMAL"),
                     .row = 1,
                     .column = QStringLiteral("B02ART"),
                     .valid = QStringLiteral("9"),
                     .wrong = QStringLiteral("4"),
                     .message = QStringLiteral("Unzulässige Art der Adresse."),
                     .mended = QStringLiteral("1"),
                     .table = QStringLiteral("Satz02"),
                     .tableId = QStringLiteral("B02MERKMAL"),
                     .checkedFlag = 22,
                     .closingNotice = QStringLiteral("pflegen Sie bitte die Änderungen auch im Omnavist nach!")});
    WorkGridForm(j, {.menu = {kBelege, QStringLiteral("LID123 - Lehrerdaten")},
                     .form = QStringLiteral("frmLID123"),
                     .grid = 0,
                     .idColumn = QStringLiteral("L61SatzID"),
                     .row = 1,
                     .column = QStringLiteral("L61BA"),
                     .valid = QStringLiteral("T"),
                     .wrong = QStringLiteral("X"),
                     .message = QStringLiteral("Falsche Beschäftigungsart."),
                     .mended = QStringLiteral("V"),
                     .table = QStringLiteral("Satz61"),
                     .tableId = QStringLiteral("L61SatzID"),
                     .checkedFlag = 1});
    WorkGridForm(j, {.menu = {kBelege, QStringLiteral("UVD223 - Unterrichtsverteilung")},
                     .form = QStringLiteral("frmUVD223"),
                     .grid = 0,
                     .idColumn = QStringLiteral("U71SatzID"),
                     .row = 1,
                     .column = QStringLiteral("U71FACH"),
                     .valid = QStringLiteral("M"),
                     .wrong = QStringLiteral("QQ"),
                     .message = QStringLiteral("Falsches Fach."),
                     .mended = QStringLiteral("D"),
                     .table = QStringLiteral("Satz71"),
                     .tableId = QStringLiteral("U71SatzID"),
                     .checkedFlag = 2});
    // Only the total check marks the school data checked.
    WorkGridForm(j, {.menu = {kBelege, QStringLiteral("SCD011"), QStringLiteral("Religionszugehörigkeiten")},
                     .form = QStringLiteral("frmSCD011_1"),
                     .grid = 0,
                     .idColumn = QStringLiteral("S42SL"),
                     .row = 1,
                     .column = QStringLiteral("S4222"),
                     .valid = QStringLiteral("31"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("30"),
                     .table = QStringLiteral("Satz42"),
                     .tableId = QStringLiteral("S42SL"),
                     .checkedFlag = 0});
    WorkGridForm(j, {.menu = {kBelege, kMore, QStringLiteral("Abiturprüfungsergebnisse")},
                     .form = QStringLiteral("frmABIERGA"),
                     .grid = 0,
                     .idColumn = QStringLiteral("X93SLN"),
                     .row = 1,
                     .column = QStringLiteral("X93GEB"),
                     .valid = QStringLiteral("2006"),
                     .wrong = QStringLiteral("20x6"),
                     .message = QStringLiteral("Falsches Geburtsjahr"),
                     .mended = QStringLiteral("2005"),
                     .table = QStringLiteral("Satz93"),
                     .tableId = QStringLiteral("X93SLN"),
                     .checkedFlag = 7});
    WorkGridForm(j, {.menu = {kBelege, kMore, QStringLiteral("Zuwanderungsgeschichte")},
                     .form = QStringLiteral("frmMigration"),
                     .grid = 0,
                     .idColumn = QStringLiteral("X98SATZ81ID"),
                     .row = 1,
                     .column = QStringLiteral("X98PER"),
                     .valid = QStringLiteral("3"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("2"),
                     .table = QStringLiteral("Satz98"),
                     .tableId = QStringLiteral("X98SATZ81ID"),
                     .checkedFlag = 19});
    // The places of residence of the first class, 05B: its second place has
    // a postcode of its own in the school.
    WorkGridForm(j, {.menu = {kBelege, kMore, QStringLiteral("Wohnorte")},
                     .form = QStringLiteral("frmKLD323_Sond"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X94PLZ"),
                     .row = 2,
                     .column = QStringLiteral("X94S"),
                     .valid = QStringLiteral("1"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("2"),
                     .table = QStringLiteral("Satz94"),
                     .tableId = QStringLiteral("X94PLZ"),
                     .checkedFlag = 9});
}

TEST(Journey, Gymnasium)
{
    Journey j;
    StartSurveyYear(j, kSchool);
    ASSERT_FALSE(HasFatalFailure());
    ImportDefaultData(j, QStringLiteral("LV100002.230"), QStringLiteral("Adressen, Lehrer und Vorjahresschüler"),
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});

    ClassWindow(j);
    OtherGridForms(j);

    RunTotalCheck(j);
    const QStringList delivered = WriteDeliveryFile(j, kSchool);
    RestartKeepsEverything(j, kSchool);
    j.quit();
}

}  // namespace
}  // namespace journeys
