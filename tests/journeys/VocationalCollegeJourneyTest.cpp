// The survey year of the demo vocational college, 100005, through the
// windows.
#include "JourneySteps.h"

#include "platform/grid/qt/DataGrid.h"

#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

namespace journeys {
namespace {

const QString kVocationalCollege = QStringLiteral("100005");

using platform::grid::qt::DataGrid;

// A path of the Belege menu.
// A sheet window shows the rows of the class chosen in its class list.
std::function<void(Journey&, QWidget*)> chooseClass(const QString& shortName)
{
    return [shortName](Journey& j, QWidget* window) {
        const QList<DataGrid*> grids = j.grids(window);
        ASSERT_FALSE(grids.isEmpty());
        DataGrid& classes = *grids.first();
        const int row = int(ColumnTexts(classes, QStringLiteral("K81XYKL")).indexOf(shortName)) + 1;
        ASSERT_GT(row, 0) << "no class " << shortName.toStdString();
        j.clickCell(classes, row, QStringLiteral("K81XYKL"));
    };
}

// The teaching window's lists beside its lines: the classes a line teaches
// with their pupil sums, and both reconciliations of classes and lines,
// which agree.
void CheckTeachingSideLists(Journey& j)
{
    SCOPED_TRACE("UVD223 side lists");
    j.menu(BelegePath({"UVD223 - Unterrichtsverteilung"}));
    QWidget* teaching = j.window(QStringLiteral("frmUVD223BK"));
    ASSERT_TRUE(teaching);
    DataGrid& lines = *j.grids(teaching).first();
    const int bfa1 = int(ColumnTexts(lines, QStringLiteral("U71XYKL")).indexOf(QStringLiteral("BFA1"))) + 1;
    ASSERT_GT(bfa1, 0) << "the demo line of class BFA1 is missing";
    j.clickCell(lines, bfa1, QStringLiteral("U71XYKL"));
    j.key(Qt::Key_Escape);

    // Summen > Klassensummen: the class of the line under the cursor.
    bool shown = false;
    j.expectDialog(QStringLiteral("frmKlassenSummen"), [&](QWidget* sums) {
        shown = true;
        const QList<DataGrid*> grids = j.grids(sums);
        EXPECT_EQ(grids.size(), 1);
        if (!grids.isEmpty()) {
            EXPECT_EQ(ColumnTexts(*grids.first(), QStringLiteral("sp1")), QStringList{QStringLiteral("BFA1")});
        }
        QStringList labels;
        for (QLabel* l : sums->findChildren<QLabel*>())
            if (l->isVisible())
                labels << l->text();
        EXPECT_TRUE(labels.contains(QStringLiteral("22")) && labels.contains(QStringLiteral("10")))
            << "the pupil sums of BFA1 (22, 10) are not shown: " << labels.join(u'|').toStdString();
        j.click(sums, QStringLiteral("Exit"));
    });
    j.menu({QStringLiteral("Summen"), QStringLiteral("Klassensummen")});
    EXPECT_TRUE(shown) << "Summen > Klassensummen showed nothing";

    // Classes to lines: every class has a line of its short name (the lines
    // of FIS1 and AV1, without part-class mark, teach all their part
    // classes).
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Abgleich KLD -> UVD")});
    QWidget* toLines = j.window(QStringLiteral("frmAbgleichKLDUVD"));
    ASSERT_TRUE(toLines) << "Abgleich KLD -> UVD is not shown";
    ExpectWindowFits(j, toLines);
    EXPECT_TRUE(j.grids(toLines).isEmpty()) << "classes without a line are listed";
    auto* linesOk = toLines->findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_TRUE(linesOk && linesOk->isVisible() && linesOk->text() == u"Abgleich OK");
    j.click(toLines, QStringLiteral("Exit"));

    // Lines to classes: every line's class exists.
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Abgleich UVD -> KLD")});
    QWidget* toClasses = j.window(QStringLiteral("frmAbgleichUVDKLD"));
    ASSERT_TRUE(toClasses) << "Abgleich UVD -> KLD is not shown";
    ExpectWindowFits(j, toClasses);
    EXPECT_TRUE(j.grids(toClasses).isEmpty()) << "lines without a class are listed";
    auto* ok = toClasses->findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_TRUE(ok && ok->isVisible() && ok->text() == u"Abgleich OK");
    j.click(toClasses, QStringLiteral("Exit"));
    CloseSurveyWindow(j);
    j.takeBoxes();
}

TEST(Journey, VocationalCollege)
{
    Journey j;
    StartSurveyYear(j, kVocationalCollege);
    ASSERT_FALSE(HasFatalFailure());

    // Every survey form and sheet of a vocational college, as the menus offer them.
    EXPECT_EQ(j.menuItems({QStringLiteral("Belege")}).join(u'|'),
              QStringLiteral("Adressen/Standorte|LID123 - Lehrerdaten|KLD323 - Klassendaten|"
                             "UVD223 - Unterrichtsverteilung|SCD012 - Abgänge|SCD011|Weitere Belege|"
                             "Kommentarfenster/Kontaktperson"));
    EXPECT_EQ(j.menuItems(BelegePath({"SCD011"})).join(u'|'), QStringLiteral("Religionszugehörigkeiten"));
    EXPECT_EQ(j.menuItems(BelegePath({"Weitere Belege"})).join(u'|'),
              QStringLiteral("Abiturprüfungsergebnisse|Zuwanderungsgeschichte|Internatsplätze|Wohnorte|Altersstrukur|"
                             "Ausbildungsort/Ausbild. der Berufsschüler|Deutschfördergruppen"));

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
    // The class window of vocational colleges: a class teacher who is none
    // of the school's teachers is refused.
    WorkGridForm(j, {.menu = BelegePath({"KLD323 - Klassendaten"}),
                     .form = QStringLiteral("frmKLD323BK"),
                     .idColumn = QStringLiteral("K81SatzID"),
                     .column = QStringLiteral("K81LEHK"),
                     .valid = QStringLiteral("HAM"),
                     .wrong = QStringLiteral("XYZ"),
                     .message = QStringLiteral("Falsche Lehrerkurzbezeichnung."),
                     .mended = QStringLiteral("WEB"),
                     .table = QStringLiteral("Satz81"),
                     .tableId = QStringLiteral("K81SatzID"),
                     .checkedFlag = 3});
    WorkGridForm(j, {.menu = BelegePath({"UVD223 - Unterrichtsverteilung"}),
                     .form = QStringLiteral("frmUVD223BK"),
                     .idColumn = QStringLiteral("U71SatzID"),
                     .column = QStringLiteral("U71FACH"),
                     .valid = QStringLiteral("WI"),
                     .wrong = QStringLiteral("QQ"),
                     .message = QStringLiteral("Falsches Fach."),
                     .mended = QStringLiteral("D"),
                     .table = QStringLiteral("Satz71"),
                     .tableId = QStringLiteral("U71SatzID"),
                     .checkedFlag = 2});
    CheckTeachingSideLists(j);
    // The leavers: a nationality of a leaver row.
    WorkGridForm(j, {.menu = BelegePath({"SCD012 - Abgänge"}),
                     .form = QStringLiteral("frmSCD012BK"),
                     .grid = 1,
                     .idColumn = QStringLiteral("V54SatzID"),
                     .column = QStringLiteral("V54NAT"),
                     .valid = QStringLiteral("000"),
                     .wrong = QStringLiteral("999"),
                     .message = QStringLiteral("Falsche Staatsangehörigkeit."),
                     .mended = QStringLiteral("121"),
                     .table = QStringLiteral("Satz54"),
                     .tableId = QStringLiteral("V54SatzID"),
                     .checkedFlag = 5,
                     .findingsGrid = 0});
    // The office's default data from the inbox, read once the school's own
    // track of last year was worked: the default data's track takes its
    // place, as the import dialog warns. Then the addresses form they open.
    ReadDefaultDataAndWorkAddresses(j, QStringLiteral("LV100005.230"),
                                    QStringLiteral("Adressen, Lehrer und Vorjahresschüler"));
    ASSERT_FALSE(HasFatalFailure());
    // The pupils of all six classes learn at address A.
    TypeAddressPupils(j, QStringLiteral("A"), 100);
    ASSERT_FALSE(HasFatalFailure());
    // The default data's track takes no change: "13" typed into it is
    // refused once, not once per key.
    DefaultTrackRefusesTypingOnce(j, QStringLiteral("frmSCD012BK"), QStringLiteral("13"));
    ASSERT_FALSE(HasFatalFailure());
    WorkGridForm(j, {.menu = BelegePath({"SCD011", "Religionszugehörigkeiten"}),
                     .form = QStringLiteral("frmSCD011_1"),
                     .idColumn = QStringLiteral("S42SL"),
                     .row = 3,  // A05, the section of BFA1, after A01 with and without focus
                     .column = QStringLiteral("S4222"),
                     .valid = QStringLiteral("9"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("8"),
                     .table = QStringLiteral("Satz42"),
                     .tableId = QStringLiteral("S42SL"),
                     .checkedFlag = 4});
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Abiturprüfungsergebnisse"}),
                     .form = QStringLiteral("frmABIERBK"),
                     .idColumn = QStringLiteral("X93SLN"),
                     .column = QStringLiteral("X93NAT"),
                     .valid = QStringLiteral("129"),
                     .wrong = QStringLiteral("999"),
                     .message = QStringLiteral("Falsche Nationalität."),
                     .mended = QStringLiteral("000"),
                     .table = QStringLiteral("Satz93"),
                     .tableId = QStringLiteral("X93SLN"),
                     .checkedFlag = 7});
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Zuwanderungsgeschichte"}),
                     .form = QStringLiteral("frmMigration"),
                     .idColumn = QStringLiteral("X98Satz81ID"),
                     .column = QStringLiteral("X98ZG"),
                     .valid = QStringLiteral("2"),
                     .wrong = QStringLiteral("99999"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     // The first class (FIS1A) counts no pupil with a migration
                     // history, so none gives a reason either.
                     .mended = QStringLiteral("0"),
                     .table = QStringLiteral("Satz98"),
                     .tableId = QStringLiteral("X98Satz81ID"),
                     .checkedFlag = 19});
    // The sheets: the rows of one class each.
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Wohnorte"}),
                     .form = QStringLiteral("frmKLD323BK_Sond"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X94Satz81ID"),
                     .column = QStringLiteral("X94S"),
                     .valid = QStringLiteral("16"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("18"),
                     .table = QStringLiteral("Satz94"),
                     .tableId = QStringLiteral("X94Satz81ID"),
                     .checkedFlag = 9,
                     .findingsGrid = 0,
                     .before = chooseClass(QStringLiteral("BFB1"))});
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Altersstrukur"}),
                     .form = QStringLiteral("frmKLD323BK_Alter"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X95Satz81ID"),
                     .column = QStringLiteral("X95S"),
                     .valid = QStringLiteral("21"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("22"),
                     .table = QStringLiteral("Satz95"),
                     .tableId = QStringLiteral("X95Satz81ID"),
                     .checkedFlag = 10,
                     .findingsGrid = 0,
                     .before = chooseClass(QStringLiteral("BFA1"))});
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Ausbildungsort/Ausbild. der Berufsschüler"}),
                     .form = QStringLiteral("frmKLD323BK_AUSB"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X96GMKZ"),
                     .column = QStringLiteral("X96S"),
                     .valid = QStringLiteral("13"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("14"),
                     .table = QStringLiteral("Satz96"),
                     .tableId = QStringLiteral("X96GMKZ"),
                     .checkedFlag = 15,
                     .findingsGrid = 0,
                     .before = chooseClass(QStringLiteral("BFA1"))});
    // The boarding places of the college's boys' boarding school.
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Internatsplätze"}),
                    .form = QStringLiteral("frmInternat"),
                    .box = QStringLiteral("Text1_0"),
                    .value = QStringLiteral("45"),
                    .table = QStringLiteral("Satz97"),
                    .field = QStringLiteral("X97INTM"),
                    .checkedFlag = 17});
    // The German-support groups: the groups of the measure ADS (the first
    // three measures come from the class data).
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Deutschfördergruppen"}),
                    .form = QStringLiteral("frmFördgrBK"),
                    .box = QStringLiteral("Text1_3"),
                    .value = QStringLiteral("2"),
                    .table = QStringLiteral("Satz90"),
                    .field = QStringLiteral("X90ADSGR"),
                    .checkedFlag = 24});

    RunTotalCheck(j);
    // The college's deliberate errors, mended as a person does in the
    // examination results window: candidate 00004 of section D01 left with
    // the kind of a vocational diploma (8K) in place of the Abitur (0K), and
    // candidate 00005 gives a birth year beyond the range of the college.
    MendCandidates(j, QStringLiteral("frmABIERBK"),
                   {{QStringLiteral("00004"), QStringLiteral("X93ABGART"), QStringLiteral("0K")},
                    {QStringLiteral("00005"), QStringLiteral("X93GEB"), QStringLiteral("1985")}});
    ASSERT_FALSE(HasFatalFailure());
    // A comment explains the findings: the total check shows its notice no
    // more (an unexpected dialog would fail the journey).
    WriteComment(j, {.menu = {QStringLiteral("Belege"), QStringLiteral("Kommentarfenster/Kontaktperson")},
                     .comment = QStringLiteral("Zwei Klassen wurden zum Halbjahr zusammengelegt."),
                     .name = QStringLiteral("Anna Muster"),
                     .phone = QStringLiteral("0211 123456"),
                     .email = QStringLiteral("anna.muster@beispiel.invalid")});
    // At the next start the person answers in the school data window the
    // bilingual teaching the college left unanswered (BUH).
    StartAnsweringSchoolData(j, kVocationalCollege,
                             {{QStringLiteral("Combo2"), QStringLiteral("nicht erteilt (Beispieldaten)")}});
    ASSERT_FALSE(HasFatalFailure());
    // The total check once more, after the mends: no hard error is left.
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    // The delivery for the office, written and read back without the
    // office's switch; the teachers printed to PDF.
    DeliverAndPrintTeachers(j, kVocationalCollege, OfficeSwitch::NotNeeded);
    ASSERT_FALSE(HasFatalFailure());
    // Everything entered is still there after the program starts again.
    RestartKeepsEverything(j, QStringLiteral("100005"));
    j.quit();
}

}  // namespace
}  // namespace journeys
