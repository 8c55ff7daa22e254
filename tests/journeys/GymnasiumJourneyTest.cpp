// The survey year of the demo grammar school, 100002, through the windows.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QLineEdit>
#include <QSet>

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
                     .valid = QStringLiteral("27"),
                     .wrong = QStringLiteral("x"),
                     .message = QStringLiteral("Bitte nur numerische Werte eingeben."),
                     .mended = QStringLiteral("28"),
                     .table = QStringLiteral("Satz87"),
                     .tableId = QStringLiteral("K87Satz81ID"),
                     .checkedFlag = 3});

    // The class grid last: a new grade moves the class away from the top,
    // and the refused grade is mended to the class's own, which its teaching
    // lines name.
    WorkGridForm(j, {.menu = kClasses,
                     .form = QStringLiteral("frmKLD323"),
                     .grid = 0,
                     .idColumn = QStringLiteral("K81SatzID"),
                     .row = 1,
                     .column = QStringLiteral("K81JG"),
                     .valid = QStringLiteral("06"),
                     .wrong = QStringLiteral("99"),
                     .message = QStringLiteral("Falscher Jahrgang."),
                     .mended = QStringLiteral("05"),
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
    WorkGridForm(j, AddressesForm());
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

// The Belege menu of a grammar school, as its user reads it.
void BelegeMenus(Journey& j)
{
    EXPECT_EQ(j.menuItems({kBelege}),
              (QStringList{QStringLiteral("Adressen/Standorte"), QStringLiteral("LID123 - Lehrerdaten"),
                           QStringLiteral("KLD323 - Klassendaten"), QStringLiteral("UVD223 - Unterrichtsverteilung"),
                           QStringLiteral("SCD012 - Abgänge"), QStringLiteral("SCD011"), kMore,
                           QStringLiteral("Kommentarfenster/Kontaktperson")}));
    EXPECT_EQ(j.menuItems({kBelege, QStringLiteral("SCD011")}), QStringList{QStringLiteral("Religionszugehörigkeiten")});
    EXPECT_EQ(j.menuItems({kBelege, kMore}),
              (QStringList{QStringLiteral("Abiturprüfungsergebnisse"), QStringLiteral("Zuwanderungsgeschichte"),
                           QStringLiteral("Internatsplätze"), QStringLiteral("Wohnorte"), QStringLiteral("Altersstrukur"),
                           QStringLiteral("Deutschfördergruppen")}));
}

// "Laut KLD" of the religion window holds the pupils of the class data,
// also after "Beleg prüfen".
void ReligionAgainstClasses(Journey& j)
{
    j.takeBoxes();
    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    j.menu({kBelege, QStringLiteral("SCD011"), QStringLiteral("Religionszugehörigkeiten")});
    QWidget* window = j.window(QStringLiteral("frmSCD011_1"));
    ASSERT_TRUE(window);
    platform::grid::qt::DataGrid& rows = *j.grids(window).first();
    const auto shown = [&] {
        QStringList out;
        for (int r = 1; r <= rows.rowCount(); ++r)
            out << rows.cellText(r, QStringLiteral("S42SL")) + u'=' + rows.cellText(r, QStringLiteral("S42KLDZ")) + u'/'
                       + rows.cellText(r, QStringLiteral("S42KLDW"));
        return out.join(u' ').toStdString();
    };
    const std::string atOpening = shown();
    ASSERT_FALSE(atOpening.empty());
    // The grade 05 row counts the pupils of the grade's classes.
    const int row05 = [&] {
        for (int r = 1; r <= rows.rowCount(); ++r)
            if (rows.cellText(r, QStringLiteral("S42SL")) == u"05")
                return r;
        return 0;
    }();
    ASSERT_GT(row05, 0);
    EXPECT_EQ(rows.cellText(row05, QStringLiteral("S42KLDZ")),
              StoredValue(j, QStringLiteral("Satz81"), QStringLiteral("Sum(K81S)"), QStringLiteral("K81JG"),
                          QStringLiteral("05"))
                  .toString());
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
    EXPECT_EQ(shown(), atOpening) << "\"Laut KLD\" changed with \"Beleg prüfen\"";
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Satz prüfen")});
    EXPECT_EQ(shown(), atOpening);
    CloseSurveyWindow(j);
    j.forgetDialog(QStringLiteral("frmFehler"));
    j.takeBoxes();
}

// The sheets without grids: what a person types there is kept.
void SheetsWithoutGrids(Journey& j)
{
    j.takeBoxes();
    // Boarding places: the places for girls.
    j.menu({kBelege, kMore, QStringLiteral("Internatsplätze")});
    QWidget* boarding = j.window(QStringLiteral("frmInternat"));
    ASSERT_TRUE(boarding);
    auto* girls = boarding->findChild<QLineEdit*>(QStringLiteral("Text1_1"));
    ASSERT_TRUE(girls);
    j.activate(girls);
    j.key(Qt::Key_End);
    j.key(Qt::Key_Home, Qt::ShiftModifier);
    j.type(QStringLiteral("21"));
    j.key(Qt::Key_Tab);
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz97"), QStringLiteral("X97INTW"), QStringLiteral("zSNR"), kSchool).toInt(),
              21);

    // German support groups: one more group and its confirmation.
    j.menu({kBelege, kMore, QStringLiteral("Deutschfördergruppen")});
    QWidget* groups = j.window(QStringLiteral("frmFördergruppen"));
    ASSERT_TRUE(groups);
    auto* count = groups->findChild<QLineEdit*>(QStringLiteral("Text1_1"));
    ASSERT_TRUE(count);
    j.activate(count);
    j.key(Qt::Key_End);
    j.key(Qt::Key_Home, Qt::ShiftModifier);
    j.type(QStringLiteral("4"));
    j.key(Qt::Key_Tab);
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz90"), QStringLiteral("X90DFGGR"), QStringLiteral("zSNR"), kSchool).toInt(),
              4);
}

// The total check tells of its findings while the school has commented on
// none; a comment on a finding and the contact person are written, the
// record-count overview stays when the comment window closes, and the total
// check then ends without the notice.
void CommentsAndTotalCheck(Journey& j)
{
    j.takeBoxes();
    ASSERT_EQ(StoredValue(j, QStringLiteral("Satz03"), QStringLiteral("Count(*)"), QStringLiteral("zSNR"), kSchool).toInt(),
              0);
    RunTotalCheck(j);
    j.menu({kBelege, QStringLiteral("Kommentarfenster/Kontaktperson")});
    QWidget* comments = j.window(QStringLiteral("frmKommentar"));
    ASSERT_TRUE(comments);
    j.click(comments, QStringLiteral("Einfügen"));
    QWidget* text = comments->findChild<QWidget*>(QStringLiteral("Text1"));
    ASSERT_TRUE(text);
    j.activate(text);
    j.type(QStringLiteral("Die Klasse 07A ist neu eingerichtet."));
    auto* name = comments->findChild<QLineEdit*>(QStringLiteral("Text2_0"));
    ASSERT_TRUE(name);
    j.activate(name);
    j.type(QStringLiteral("Frau Beispiel"));
    j.click(comments, QStringLiteral("Exit"));
    EXPECT_FALSE(j.window(QStringLiteral("frmKommentar"))) << "the comment window stays open";
    EXPECT_TRUE(j.window(QStringLiteral("frmGesamtDaten"))) << "the record-count overview is gone";
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz03"), QStringLiteral("Count(*)"), QStringLiteral("zSNR"), kSchool).toInt(),
              1);
    // An unexpected notice would fail the journey.
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    EXPECT_TRUE(j.window(QStringLiteral("frmGesamtDaten"))) << "the record-count overview is gone";
}

// The class data printed from the class window, saved as PDF.
void PrintClasses(Journey& j)
{
    j.takeBoxes();
    j.menu(kClasses);
    ASSERT_TRUE(j.window(QStringLiteral("frmKLD323")));
    PrintToPdf(j, {QStringLiteral("Datei"), QStringLiteral("Drucken"), QStringLiteral("Beleg drucken")},
               QStringLiteral("KLD323"), QStringLiteral("Auswahl KLD323"));
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.takeBoxes().isEmpty());
}

// The pupil file of the school administration, read from the survey level:
// the classes are built anew from its pupils, in place of those entered,
// without a question (the backup question comes only with the option to
// save the data at the start).
void PupilImport(Journey& j)
{
    j.takeBoxes();
    const QString file = j.path(QStringLiteral("export/SIM.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(testing_support::SampleDataPath(QStringLiteral("import/SIM.TXT")), file));
    const auto classes = [&j] {
        QStringList out;
        platform::db::Database* survey = j.app().db.SurveyDb.get();
        auto rows = survey->firstColumn(
            QStringLiteral("SELECT K81JG & '/' & K81S FROM Satz81 WHERE zSNR = ? ORDER BY K81JG"), {kSchool});
        EXPECT_TRUE(rows.ok());
        if (rows.ok())
            for (const QVariant& v : rows.value())
                out.append(v.toString());
        return out;
    };
    ASSERT_EQ(classes().size(), 4);
    j.expectFileDialog(file);
    // The file's pupils are of one class in the school (the third has left
    // before the survey), and it names no leavers.
    j.expectBox(QStringLiteral("OK"), QStringLiteral("3 Zeilen gelesen: 3 übernommen, 0 abgelehnt"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Keine Abgänge aus SIM eingelesen"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Schülerdaten"), QStringLiteral("SIM.TXT")});
    EXPECT_EQ(j.takeBoxes().size(), 2);
    EXPECT_EQ(classes(), QStringList{QStringLiteral("05/2")});
    EXPECT_TRUE(j.window(QStringLiteral("frmGesamtDaten"))) << "the record-count overview is not shown again";
}

// The school's deliberate errors among the examination results, which the
// total check names as hard errors, mended in the window as a person mends
// them: candidate 00003 has German twice (F15), the second subject becomes
// history with its field of tasks; candidate 00004 passed with a grade
// above 4,0 (B10, C03), which is 3,5.
void MendExaminationResults(Journey& j)
{
    MendCandidates(j, QStringLiteral("frmABIERGA"),
                   {{QStringLiteral("00003"), QStringLiteral("X93F2"), QStringLiteral("GE")},
                    {QStringLiteral("00004"), QStringLiteral("X93NOTE"), QStringLiteral("3,5")}});
}

TEST(Journey, Gymnasium)
{
    Journey j;
    StartSurveyYear(j, kSchool);
    ASSERT_FALSE(HasFatalFailure());
    ImportDefaultData(j, QStringLiteral("LV100002.230"), QStringLiteral("Adressen, Lehrer und Vorjahresschüler"),
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});
    // The default data leave the pupils of the address to the school: all
    // four classes learn at address A.
    TypeAddressPupils(j, QStringLiteral("A"), 195);
    ASSERT_FALSE(HasFatalFailure());
    BelegeMenus(j);
    ClassWindow(j);
    OtherGridForms(j);
    ReligionAgainstClasses(j);
    SheetsWithoutGrids(j);
    CommentsAndTotalCheck(j);
    PrintClasses(j);
    MendExaminationResults(j);
    ASSERT_FALSE(HasFatalFailure());
    // At the next start the person answers in the school data window the
    // bilingual teaching the school left unanswered (UKZ1).
    StartAnsweringSchoolData(j, kSchool, {{QStringLiteral("Combo2"), QStringLiteral("nicht erteilt (Beispieldaten)")}});
    ASSERT_FALSE(HasFatalFailure());
    // The total check once more, after the mends (with the comment, without
    // its notice): no hard error is left.
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
    EXPECT_TRUE(j.takeBoxes().isEmpty());

    // The delivery for the office, without the office's switch.
    const QStringList delivered = WriteDeliveryFile(j, kSchool, OfficeSwitch::NotNeeded);
    ASSERT_FALSE(HasFatalFailure());
    // The delivery carries what the journey worked on: the teachers, the
    // classes with their origins, the teaching lines, religion and the
    // examination results.
    QSet<QString> types;
    for (const QString& line : delivered)
        types.insert(line.left(2));
    for (const char* type : {"61", "81", "82", "71", "42", "93"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << "no record " << type << " delivered";
    RestartKeepsEverything(j, kSchool);
    PupilImport(j);
    j.quit();
}

}  // namespace
}  // namespace journeys
