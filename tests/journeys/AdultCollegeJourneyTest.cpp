// The survey year of the demo adult-education college, 100006, through the
// windows.
#include "JourneySteps.h"

#include "platform/grid/qt/DataGrid.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace journeys {
namespace {

const QString kAdultCollege = QStringLiteral("100006");

using platform::grid::qt::DataGrid;

// A sheet's rows of one class: the class chosen in the class list, whose
// rows the sheet then shows.
std::function<void(Journey&, QWidget*)> chooseClass(const QString& classKey)
{
    return [=](Journey& j, QWidget* window) {
        QList<DataGrid*> grids = j.grids(window);
        ASSERT_GE(grids.size(), 2);
        DataGrid& classes = *grids.at(0);
        const int row = RowWithText(classes, QStringLiteral("K81KLAK"), classKey);
        ASSERT_GT(row, 0) << "no class " << classKey.toStdString();
        j.clickCell(classes, row, QStringLiteral("K81JG"));
        EXPECT_EQ(grids.at(1)->rowCount(), 1) << "the class has not its one sheet row of the sample data";
    };
}

// The text of a shown label of a window.
QString shownLabel(QWidget* window, const QString& name)
{
    auto* label = window->findChild<QLabel*>(name);
    return label && label->isVisible() ? label->text().trimmed() : QString();
}

// The sums of the class and teaching windows, and both reconciliations of
// classes and teaching lines, on the demo college's data: every class has
// its lines and every line its class.
void CheckSumsAndReconciliations(Journey& j)
{
    SCOPED_TRACE("sums and reconciliations");
    j.takeBoxes();
    j.menu(BelegePath({"KLD323 - Klassendaten"}));
    bool shown = false;
    j.expectDialog(QStringLiteral("frmKLD323WBK_SU"), [&](QWidget* sums) {
        shown = true;
        EXPECT_EQ(shownLabel(sums, QStringLiteral("Label_SU_0")), QStringLiteral("75"));
        EXPECT_EQ(shownLabel(sums, QStringLiteral("Label_SU_1")), QStringLiteral("37"));
        j.click(sums, QStringLiteral("OK"));
    });
    j.menu({QStringLiteral("Summen"), QStringLiteral("Studier.-Summen")});
    EXPECT_TRUE(shown) << "Summen > Studier.-Summen showed nothing";
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Abgleich KLD -> UVD")});
    QWidget* toLines = j.window(QStringLiteral("frmAbgleichKLDUVD"));
    ASSERT_TRUE(toLines) << "Abgleich KLD -> UVD is not shown";
    EXPECT_TRUE(j.grids(toLines).isEmpty()) << "classes without a line are listed";
    EXPECT_EQ(shownLabel(toLines, QStringLiteral("Label1")), QStringLiteral("Abgleich OK"));
    j.click(toLines, QStringLiteral("Exit"));
    CloseSurveyWindow(j);

    j.menu(BelegePath({"UVD223 - Unterrichtsverteilung"}));
    shown = false;
    j.expectDialog(QStringLiteral("frmKlassenSummen"), [&](QWidget* sums) {
        shown = true;
        EXPECT_EQ(shownLabel(sums, QStringLiteral("INSG")), QStringLiteral("30"));
        EXPECT_EQ(shownLabel(sums, QStringLiteral("INSGW")), QStringLiteral("16"));
        j.click(sums, QStringLiteral("Exit"));
    });
    j.menu({QStringLiteral("Summen"), QStringLiteral("Klassensummen")});
    EXPECT_TRUE(shown) << "Summen > Klassensummen showed nothing";
    const std::pair<const char*, const char*> hourSums[] = {{"Stundensumme Fächer", "frmStundensummeFächer"},
                                                            {"Stundensumme Lehrer", "frmStundensummeLehrer"},
                                                            {"Stundensumme Klasssen", "frmStundensummeKlassen"}};
    for (const auto& [item, form] : hourSums) {
        shown = false;
        j.expectDialog(QString::fromUtf8(form), [&](QWidget* sums) {
            shown = true;
            EXPECT_EQ(shownLabel(sums, QStringLiteral("GesamtStd")), QStringLiteral("Gesamt-Std: 37")) << item;
            j.click(sums, QStringLiteral("Exit"));
        });
        j.menu({QStringLiteral("Summen"), QString::fromUtf8(item)});
        EXPECT_TRUE(shown) << item << " showed nothing";
    }
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Abgleich UVD -> KLD")});
    QWidget* toClasses = j.window(QStringLiteral("frmAbgleichUVDKLD"));
    ASSERT_TRUE(toClasses) << "Abgleich UVD -> KLD is not shown";
    EXPECT_TRUE(j.grids(toClasses).isEmpty()) << "lines without a class are listed";
    EXPECT_EQ(shownLabel(toClasses, QStringLiteral("Label1")), QStringLiteral("Abgleich OK"));
    j.click(toClasses, QStringLiteral("Exit"));
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.takeBoxes().isEmpty());
}

TEST(Journey, AdultCollege)
{
    Journey j;
    StartSurveyYear(j, kAdultCollege, false);
    ASSERT_FALSE(HasFatalFailure());
    // The office's default data from the inbox, and the addresses form they
    // open.
    ReadDefaultDataAndWorkAddresses(j, QStringLiteral("LV100006.230"), QStringLiteral("Adressen"));
    ASSERT_FALSE(HasFatalFailure());
    // The students of all three classes learn at address A.
    TypeAddressPupils(j, QStringLiteral("A"), 75);
    ASSERT_FALSE(HasFatalFailure());

    // Every survey form and sheet of an adult-education college, as the menus offer them.
    EXPECT_EQ(j.menuItems({QStringLiteral("Belege")}).join(u'|'),
              QStringLiteral("Adressen/Standorte|LID123 - Lehrerdaten|KLD323 - Klassendaten|"
                             "UVD223 - Unterrichtsverteilung|SCD012 - Abgänge|Weitere Belege|"
                             "Kommentarfenster/Kontaktperson"));
    EXPECT_EQ(j.menuItems(BelegePath({"Weitere Belege"})).join(u'|'),
              QStringLiteral("Abiturprüfungsergebnisse|Internatsplätze|Wohnorte|Altersstrukur"));

    WorkGridForm(j, {.menu = BelegePath({"LID123 - Lehrerdaten"}),
                     .form = QStringLiteral("frmLID123"),
                     .idColumn = QStringLiteral("L61SatzID"),
                     .column = QStringLiteral("L61MW"),
                     .valid = QStringLiteral("4"),
                     .wrong = QStringLiteral("9"),
                     .message = QStringLiteral("Falsches Geschlecht."),
                     .mended = QStringLiteral("3"),
                     .table = QStringLiteral("Satz61"),
                     .tableId = QStringLiteral("L61SatzID"),
                     .checkedFlag = 1});
    // The class window: the semester of the first class.
    WorkGridForm(j, {.menu = BelegePath({"KLD323 - Klassendaten"}),
                     .form = QStringLiteral("frmKLD323"),
                     .idColumn = QStringLiteral("K81SatzID"),
                     .column = QStringLiteral("K81JG"),
                     .valid = QStringLiteral("02"),
                     .wrong = QStringLiteral("99"),
                     .message = QStringLiteral("Falscher Jahrgang."),
                     .mended = QStringLiteral("01"),
                     .table = QStringLiteral("Satz81"),
                     .tableId = QStringLiteral("K81SatzID"),
                     .checkedFlag = 3});
    WorkGridForm(j, {.menu = BelegePath({"UVD223 - Unterrichtsverteilung"}),
                     .form = QStringLiteral("frmUVD223WB"),
                     .idColumn = QStringLiteral("U71SatzID"),
                     .column = QStringLiteral("U71FACH"),
                     .valid = QStringLiteral("M"),
                     .wrong = QStringLiteral("QQ"),
                     .message = QStringLiteral("Falsches Fach."),
                     .mended = QStringLiteral("D"),
                     .table = QStringLiteral("Satz71"),
                     .tableId = QStringLiteral("U71SatzID"),
                     .checkedFlag = 2});
    CheckSumsAndReconciliations(j);
    WorkGridForm(j, {.menu = BelegePath({"SCD012 - Abgänge"}),
                     .form = QStringLiteral("frmSCD012WB"),
                     .grid = 1,
                     .idColumn = QStringLiteral("V54SatzID"),
                     .column = QStringLiteral("V54NAT"),
                     // A "1" typed before the row is in edit is dropped at
                     // this college, so the first value starts otherwise.
                     .valid = QStringLiteral("000"),
                     .wrong = QStringLiteral("999"),
                     .message = QStringLiteral("Falsche Staatsangehörigkeit."),
                     .mended = QStringLiteral("121"),
                     .table = QStringLiteral("Satz54"),
                     .tableId = QStringLiteral("V54SatzID"),
                     .checkedFlag = 5,
                     .findingsGrid = 0});
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Abiturprüfungsergebnisse"}),
                     .form = QStringLiteral("frmABIERGA"),
                     .idColumn = QStringLiteral("X93SLN"),
                     .column = QStringLiteral("X93NAT"),
                     .valid = QStringLiteral("129"),
                     .wrong = QStringLiteral("999"),
                     .message = QStringLiteral("Falsche Nationalität."),
                     .mended = QStringLiteral("000"),
                     .table = QStringLiteral("Satz93"),
                     .tableId = QStringLiteral("X93SLN"),
                     .checkedFlag = 7});
    // The boarding places: the college has none yet; a men's boarding house
    // is chosen from the list first.
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Internatsplätze"}),
                    .form = QStringLiteral("frmInternat"),
                    .box = QStringLiteral("Text1_0"),
                    .value = QStringLiteral("12"),
                    .table = QStringLiteral("Satz97"),
                    .field = QStringLiteral("X97INTM"),
                    .checkedFlag = 17,
                    .prepare =
                        [&j](QWidget* window) { ChooseBoardingKind(j, window, QStringLiteral("NUR für Jungen")); }});
    // The sheets: the 25 students of class 03G live in one place and were
    // born in one year (the sample data's one row of the class each); a
    // number is changed and set back.
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Wohnorte"}),
                     .form = QStringLiteral("frmKLD323_Sond"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X94Satz81ID"),
                     .column = QStringLiteral("X94S"),
                     .valid = QStringLiteral("24"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("25"),
                     .table = QStringLiteral("Satz94"),
                     .tableId = QStringLiteral("X94Satz81ID"),
                     .checkedFlag = 9,
                     .findingsGrid = 0,
                     .before = chooseClass(QStringLiteral("03G"))});
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Altersstrukur"}),
                     .form = QStringLiteral("frmKLD323_Alter"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X95Satz81ID"),
                     .column = QStringLiteral("X95S"),
                     .valid = QStringLiteral("24"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("25"),
                     .table = QStringLiteral("Satz95"),
                     .tableId = QStringLiteral("X95Satz81ID"),
                     .checkedFlag = 10,
                     .findingsGrid = 0,
                     .before = chooseClass(QStringLiteral("03G"))});

    RunTotalCheck(j);
    // What the total check names as hard errors are the college's deliberate
    // ones and no others, mended as a person mends them.
    EXPECT_EQ(HardErrorsLeft(j),
              (QStringList{QStringLiteral("6 AC PFE: "), QStringLiteral("6 AD341 PFE: "),
                           QStringLiteral("12 B01B 00003: "), QStringLiteral("12 C01 00003: 00003"),
                           QStringLiteral("12 F12 00002: 00002 Kombination Aufgabenfeld: 3-1-1-3")}));
    // The birthday of the teacher Pfeil lacks its day (AC, AD341): typed in
    // the teacher window.
    MendCell(j, {.menu = BelegePath({"LID123 - Lehrerdaten"}),
                 .form = QStringLiteral("frmLID123"),
                 .idColumn = QStringLiteral("L61LEHK"),
                 .id = QStringLiteral("PFE"),
                 .column = QStringLiteral("L61TT"),
                 .value = QStringLiteral("17"),
                 .table = QStringLiteral("Satz61")});
    ASSERT_FALSE(HasFatalFailure());
    // In the examination results, candidate 00002 takes no subject of the
    // second field of tasks (F12): the fourth subject becomes history in
    // place of biology; candidate 00003 has no mark of the course of
    // education (B01B, C01): the evening grammar school's G.
    MendCandidates(j, QStringLiteral("frmABIERGA"),
                   {{QStringLiteral("00002"), QStringLiteral("X93F4"), QStringLiteral("GE")},
                    {QStringLiteral("00003"), QStringLiteral("X93BKZ"), QStringLiteral("G")}});
    ASSERT_FALSE(HasFatalFailure());
    // A comment explains the findings: the total check shows its notice no
    // more (an unexpected dialog would fail the journey).
    WriteComment(j, {.menu = {QStringLiteral("Belege"), QStringLiteral("Kommentarfenster/Kontaktperson")},
                     .comment = QStringLiteral("Zwei Klassen wurden zum Halbjahr zusammengelegt."),
                     .name = QStringLiteral("Anna Muster"),
                     .phone = QStringLiteral("0211 123456"),
                     .email = QStringLiteral("anna.muster@beispiel.invalid")});
    // The total check once more, after the mends: no hard error is left.
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    // The delivery for the office, written and read back without the
    // office's switch; the teachers printed to PDF.
    DeliverAndPrintTeachers(j, kAdultCollege, OfficeSwitch::NotNeeded);
    ASSERT_FALSE(HasFatalFailure());
    // Everything entered is still there after the program starts again.
    RestartKeepsEverything(j, QStringLiteral("100006"));
    j.quit();
}

// The college's tracks in its school data window: each shows its mark and
// the text of that mark, and no two show the same.
TEST(Journey, AdultCollegeTracksTellThemselvesApart)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(kAdultCollege);
    ASSERT_FALSE(HasFatalFailure());
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    QWidget* schoolData = j.window(QStringLiteral("frmSchuldaten"));
    ASSERT_TRUE(schoolData) << "the school data window is not shown";
    const QList<DataGrid*> grids = j.grids(schoolData);
    ASSERT_EQ(grids.size(), 1);
    DataGrid& tracks = *grids.first();
    EXPECT_EQ(ColumnTexts(tracks, QStringLiteral("SGL")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(ColumnTexts(tracks, QStringLiteral("BeschreibungSGL")),
              (QStringList{QStringLiteral("Abendrealschule, Bildungsgang A (Beispieldaten)"),
                           QStringLiteral("Abendgymnasium, Bildungsgang B (Beispieldaten)")}));
    j.quit();
}

}  // namespace
}  // namespace journeys
