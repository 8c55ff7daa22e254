// The survey year of the demo Waldorf school, 100007, through the windows.
#include "JourneySteps.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace journeys {
namespace {

const QString kWaldorfSchool = QStringLiteral("100007");

TEST(Journey, Waldorf)
{
    Journey j;
    // The Waldorf school's data window asks nothing before the survey.
    StartSurveyYear(j, kWaldorfSchool, false);
    ASSERT_FALSE(HasFatalFailure());

    // Every survey form and sheet a Waldorf school is offered.
    EXPECT_EQ(j.menuItems({QStringLiteral("Belege")}).join(u'|'),
              QStringLiteral("Adressen und Vorjahresschüler|LID123 - Lehrerdaten|KLD323 - Klassendaten|"
                             "UVD223 - Unterrichtsverteilung|SCD012 - Abgänge|SCD011|Weitere Belege|"
                             "Kommentarfenster/Kontaktperson"));
    EXPECT_EQ(j.menuItems(BelegePath({"SCD011"})).join(u'|'), QStringLiteral("Religionszugehörigkeiten"));
    EXPECT_EQ(j.menuItems(BelegePath({"Weitere Belege"})).join(u'|'),
              QStringLiteral("Abiturprüfungsergebnisse|Internatsplätze|Wohnorte|Altersstrukur|Deutschfördergruppen"));

    WorkGridForm(j, {.menu = BelegePath({"LID123 - Lehrerdaten"}),
                     .form = QStringLiteral("frmLID123"),
                     .idColumn = QStringLiteral("L61SatzID"),
                     .column = QStringLiteral("L61MW"),
                     .valid = QStringLiteral("3"),
                     .wrong = QStringLiteral("9"),
                     .message = QStringLiteral("Falsches Geschlecht."),
                     .mended = QStringLiteral("4"),
                     .table = QStringLiteral("Satz61"),
                     .tableId = QStringLiteral("L61SatzID"),
                     .checkedFlag = 1});
    ASSERT_FALSE(HasFatalFailure());

    // The school's own track of last year, worked before the office's
    // default data arrive (a track of the default data takes no change).
    WorkGridForm(j, {.menu = BelegePath({"SCD012 - Abgänge"}),
                     .form = QStringLiteral("frmSCD012A"),
                     .idColumn = QStringLiteral("V51SatzID"),
                     .column = QStringLiteral("V51JG"),
                     .valid = QStringLiteral("13"),
                     .wrong = QStringLiteral("99"),
                     .message = QStringLiteral("Falscher Jahrgang."),
                     .mended = QStringLiteral("12"),
                     .table = QStringLiteral("Satz51"),
                     .tableId = QStringLiteral("V51SatzID"),
                     .checkedFlag = 5});
    ASSERT_FALSE(HasFatalFailure());

    // The office's default data from the inbox: the school's addresses and
    // last year's track; then the addresses form they open, under the
    // Waldorf school's caption of the menu item.
    ReadDefaultDataAndWorkAddresses(j, QStringLiteral("LV100007.230"), QStringLiteral("Adressen und Vorjahresschüler"),
                                    BelegePath({"Adressen und Vorjahresschüler"}));
    ASSERT_FALSE(HasFatalFailure());
    // The pupils of both classes learn at address A.
    TypeAddressPupils(j, QStringLiteral("A"), 54, BelegePath({"Adressen und Vorjahresschüler"}));
    ASSERT_FALSE(HasFatalFailure());

    // With the default data read, the school's address of the current
    // year is there: the class window opens without a notice.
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
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(j.takeBoxes().isEmpty());

    // The German line of grade 01 becomes mathematics and German again.
    WorkGridForm(j, {.menu = BelegePath({"UVD223 - Unterrichtsverteilung"}),
                     .form = QStringLiteral("frmUVD223FW"),
                     .idColumn = QStringLiteral("U71SatzID"),
                     .column = QStringLiteral("U71FACH"),
                     .valid = QStringLiteral("M"),
                     .wrong = QStringLiteral("QQ"),
                     .message = QStringLiteral("Falsches Fach."),
                     .mended = QStringLiteral("D"),
                     .table = QStringLiteral("Satz71"),
                     .tableId = QStringLiteral("U71SatzID"),
                     .checkedFlag = 2});
    ASSERT_FALSE(HasFatalFailure());

    WorkGridForm(j, {.menu = BelegePath({"SCD011", "Religionszugehörigkeiten"}),
                     .form = QStringLiteral("frmSCD011_1"),
                     .idColumn = QStringLiteral("S42FSP"),
                     .column = QStringLiteral("S4222"),
                     .valid = QStringLiteral("21"),
                     .wrong = QStringLiteral("abc"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("20"),
                     .table = QStringLiteral("Satz42"),
                     .tableId = QStringLiteral("S42FSP"),
                     // The religion window's runs leave the SCD011 flag to
                     // the total check.
                     .checkedFlag = 0});
    ASSERT_FALSE(HasFatalFailure());

    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Abiturprüfungsergebnisse"}),
                     .form = QStringLiteral("frmABIERGA"),
                     .idColumn = QStringLiteral("X93SLN"),
                     .column = QStringLiteral("X93MW"),
                     .valid = QStringLiteral("3"),
                     .wrong = QStringLiteral("9"),
                     .message = QStringLiteral("Falsches Geschlecht."),
                     .mended = QStringLiteral("4"),
                     .table = QStringLiteral("Satz93"),
                     .tableId = QStringLiteral("X93SLN"),
                     .checkedFlag = 7});
    ASSERT_FALSE(HasFatalFailure());

    // Six boys of the first class, 01A, live in Bonn and were born in
    // 2016: the person adds a row for them to each sheet and takes them
    // from the class's row of Düsseldorf and of 2017.
    EnterNewRow(j, {.menu = BelegePath({"Weitere Belege", "Wohnorte"}),
                    .form = QStringLiteral("frmKLD323_Sond"),
                    .grid = 1,
                    .toolbar = QStringLiteral("roCoolbar2"),
                    .cells = {{QStringLiteral("X94PLZ"), QStringLiteral("53111")},
                              {QStringLiteral("X94WO"), QStringLiteral("Bonn (Beispieldaten)")},
                              {QStringLiteral("X94S"), QStringLiteral("6")}},
                    .table = QStringLiteral("Satz94")});
    ASSERT_FALSE(HasFatalFailure());
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Wohnorte"}),
                     .form = QStringLiteral("frmKLD323_Sond"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X94PLZ"),
                     .row = 2,  // Düsseldorf, after Bonn
                     .column = QStringLiteral("X94S"),
                     .valid = QStringLiteral("21"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("20"),
                     .table = QStringLiteral("Satz94"),
                     .tableId = QStringLiteral("X94PLZ"),
                     .checkedFlag = 9,
                     .findingsGrid = 0});
    ASSERT_FALSE(HasFatalFailure());

    EnterNewRow(j, {.menu = BelegePath({"Weitere Belege", "Altersstrukur"}),
                    .form = QStringLiteral("frmKLD323_Alter"),
                    .grid = 1,
                    .toolbar = QStringLiteral("roCoolbar2"),
                    .cells = {{QStringLiteral("X95JAHR"), QStringLiteral("2016")},
                              {QStringLiteral("X95S"), QStringLiteral("6")},
                              {QStringLiteral("X95SW"), QStringLiteral("0")}},
                    .table = QStringLiteral("Satz95")});
    ASSERT_FALSE(HasFatalFailure());
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Altersstrukur"}),
                     .form = QStringLiteral("frmKLD323_Alter"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X95JAHR"),
                     .row = 2,  // 2017, after 2016
                     .column = QStringLiteral("X95S"),
                     .valid = QStringLiteral("21"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("20"),
                     .table = QStringLiteral("Satz95"),
                     .tableId = QStringLiteral("X95JAHR"),
                     .checkedFlag = 10,
                     .findingsGrid = 0});
    ASSERT_FALSE(HasFatalFailure());

    // The boarding places: "für Jungen und Mädchen", chosen from the list
    // by the arrow keys, opens the gender-neutral places.
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Internatsplätze"}),
                    .form = QStringLiteral("frmInternat"),
                    .box = QStringLiteral("Text1_2"),
                    .value = QStringLiteral("20"),
                    .table = QStringLiteral("Satz97"),
                    .field = QStringLiteral("X97INTN"),
                    .prepare =
                        [&j](QWidget* window) { ChooseBoardingKind(j, window, QStringLiteral("für Jungen und Mädchen")); },
                    .listsFindings = true});
    ASSERT_FALSE(HasFatalFailure());

    // The German support groups: the pupils of the support group.
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Deutschfördergruppen"}),
                    .form = QStringLiteral("frmFördgrFW"),
                    .box = QStringLiteral("Text1_3"),
                    .value = QStringLiteral("8"),
                    .table = QStringLiteral("Satz90"),
                    .field = QStringLiteral("X90DFGTI"),
                    .listsFindings = true});
    ASSERT_FALSE(HasFatalFailure());

    RunTotalCheck(j);
    EXPECT_TRUE(FormChecked(j, 17)) << "the total check did not mark the boarding places checked";
    EXPECT_TRUE(FormChecked(j, 24)) << "the total check did not mark the support groups checked";

    // What holds the delivery are the school's deliberate errors alone.
    EXPECT_EQ(HardErrorsLeft(j), (QStringList{QStringLiteral("6 BCV LIN: "), QStringLiteral("6 CB LIN: "),
                                              QStringLiteral("8 AA11 05A: "),
                                              QStringLiteral("8 BD11 KLD-Gesamtfehler: ")}));
    // They are mended as a person does: the full-time teacher LIN owes 28
    // hours, not 24 (BCV, and CB, since the teacher's hours by education
    // level count the 28 and an extra hour) ...
    MendCell(j, {.menu = BelegePath({"LID123 - Lehrerdaten"}),
                 .form = QStringLiteral("frmLID123"),
                 .idColumn = QStringLiteral("L61LEHK"),
                 .id = QStringLiteral("LIN"),
                 .column = QStringLiteral("L61PS"),
                 .value = QStringLiteral("28"),
                 .table = QStringLiteral("Satz61")});
    ASSERT_FALSE(HasFatalFailure());
    // ... and class 05A has no class kind (AA11).
    MendCell(j, {.menu = BelegePath({"KLD323 - Klassendaten"}),
                 .form = QStringLiteral("frmKLD323"),
                 .idColumn = QStringLiteral("K81KLAK"),
                 .id = QStringLiteral("05A"),
                 .column = QStringLiteral("K81KART"),
                 .value = QStringLiteral("00"),
                 .table = QStringLiteral("Satz81")});
    ASSERT_FALSE(HasFatalFailure());

    // A school that commented its findings is not told about them again.
    WriteComment(j, {.menu = BelegePath({"Kommentarfenster/Kontaktperson"}),
                     .comment = QStringLiteral("Der Hauptunterricht wird epochenweise erteilt."),
                     .name = QStringLiteral("Erika Muster"),
                     .phone = QStringLiteral("0211 123456"),
                     .email = QStringLiteral("muster@example.org")});
    ASSERT_FALSE(HasFatalFailure());
    // At the next start the person answers in the school data window the
    // care that the school says another school offers, though it is no open
    // all-day school (BD11): it is not offered.
    StartAnsweringSchoolData(j, kWaldorfSchool,
                             {{QStringLiteral("Combo1"), QStringLiteral("nicht angeboten (Beispieldaten)")}},
                             {{QStringLiteral("Combo1"), QStringLiteral("von einer anderen Schule angeboten (Beispieldaten)")}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz01"), QStringLiteral("B01Betreuung"), QStringLiteral("zSNR"),
                          kWaldorfSchool)
                  .toString()
                  .trimmed(),
              QStringLiteral("2"));
    // The total check once more, after the mends: no hard error is left.
    // (The driver fails the journey on a notice it does not expect.)
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
    EXPECT_TRUE(j.takeBoxes().isEmpty());

    // The delivery for the office, written and read back without the
    // office's switch; the teachers printed to PDF.
    DeliverAndPrintTeachers(j, kWaldorfSchool, OfficeSwitch::NotNeeded);
    ASSERT_FALSE(HasFatalFailure());

    // Everything entered is still there after the program starts again.
    RestartKeepsEverything(j, QStringLiteral("100007"));
    j.quit();
}

}  // namespace
}  // namespace journeys
