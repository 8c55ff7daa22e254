// The survey year of the demo special school, 100004, through the windows.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/db/Database.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace journeys {
namespace special_school {

const QString kSchool = QStringLiteral("100004");

TEST(Journey, SpecialSchool)
{
    Journey j;
    // The demo school data of the special school answer every question.
    StartSurveyYear(j, kSchool, false);
    ASSERT_FALSE(HasFatalFailure());
    // The office's default data from the inbox, and the addresses form they
    // open.
    ReadDefaultDataAndWorkAddresses(j, QStringLiteral("LV100004.230"), QStringLiteral("Adressen"));
    ASSERT_FALSE(HasFatalFailure());
    // The pupils of both classes learn at address A.
    TypeAddressPupils(j, QStringLiteral("A"), 23);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(j.menuItems({QStringLiteral("Belege")}),
              (QStringList{QStringLiteral("Adressen/Standorte"), QStringLiteral("LID123 - Lehrerdaten"),
                           QStringLiteral("KLD323 - Klassendaten"), QStringLiteral("UVD223 - Unterrichtsverteilung"),
                           QStringLiteral("SCD012 - Abgänge"), QStringLiteral("SCD011"),
                           QStringLiteral("Weitere Belege"), QStringLiteral("Kommentarfenster/Kontaktperson")}));
    EXPECT_EQ(j.menuItems(BelegePath({"SCD011"})), QStringList{QStringLiteral("Religionszugehörigkeiten")});
    EXPECT_EQ(j.menuItems(BelegePath({"Weitere Belege"})),
              (QStringList{QStringLiteral("Zuwanderungsgeschichte"), QStringLiteral("Internatsplätze"),
                           QStringLiteral("Wohnorte"), QStringLiteral("Altersstrukur"),
                           QStringLiteral("Deutschfördergruppen")}));

    // The school's two demo teachers.
    WorkGridForm(j, {.menu = BelegePath({"LID123 - Lehrerdaten"}),
                     .form = QStringLiteral("frmLID123"),
                     .idColumn = QStringLiteral("L61SatzID"),
                     .row = 1,
                     .column = QStringLiteral("L61MW"),
                     .valid = QStringLiteral("4"),
                     .wrong = QStringLiteral("9"),
                     .message = QStringLiteral("Falsches Geschlecht."),
                     .mended = QStringLiteral("3"),
                     .table = QStringLiteral("Satz61"),
                     .tableId = QStringLiteral("L61SatzID"),
                     .checkedFlag = 1});

    // The support focus of a class, a key of the special schools.
    WorkGridForm(j, {.menu = BelegePath({"KLD323 - Klassendaten"}),
                     .form = QStringLiteral("frmKLD323"),
                     .idColumn = QStringLiteral("K81SatzID"),
                     .row = 1,
                     .column = QStringLiteral("K81FSP"),
                     .valid = QStringLiteral("ES"),
                     .wrong = QStringLiteral("QQ"),
                     .message = QStringLiteral("Falscher Förderschwerpunkt."),
                     .mended = QStringLiteral("LE"),
                     .table = QStringLiteral("Satz81"),
                     .tableId = QStringLiteral("K81SatzID"),
                     .checkedFlag = 3});

    // The demo class 07A has no class kind: the total check would stop it
    // (AA1), and the person fills it in the class window.
    MendCell(j, {.menu = BelegePath({"KLD323 - Klassendaten"}),
                 .form = QStringLiteral("frmKLD323"),
                 .idColumn = QStringLiteral("K81KLAK"),
                 .id = QStringLiteral("07A"),
                 .column = QStringLiteral("K81KART"),
                 .value = QStringLiteral("RK"),
                 .table = QStringLiteral("Satz81")});

    WorkGridForm(j, {.menu = BelegePath({"UVD223 - Unterrichtsverteilung"}),
                     .form = QStringLiteral("frmUVD223"),
                     .idColumn = QStringLiteral("U71SatzID"),
                     .row = 1,
                     .column = QStringLiteral("U71FACH"),
                     .valid = QStringLiteral("FS"),
                     .wrong = QStringLiteral("QQ"),
                     .message = QStringLiteral("Falsches Fach."),
                     .mended = QStringLiteral("D"),
                     .table = QStringLiteral("Satz71"),
                     .tableId = QStringLiteral("U71SatzID"),
                     .checkedFlag = 2});

    WorkGridForm(j, {.menu = BelegePath({"SCD012 - Abgänge"}),
                     .form = QStringLiteral("frmSCD012A"),
                     .grid = 1,
                     .idColumn = QStringLiteral("V54SatzID"),
                     .row = 1,
                     .column = QStringLiteral("V54JAHRG"),
                     .valid = QStringLiteral("2007"),
                     .wrong = QStringLiteral("07"),
                     .message = QStringLiteral("Bitte Geburtsjahrgang 4-stellig eingeben"),
                     .mended = QStringLiteral("2006"),
                     .table = QStringLiteral("Satz54"),
                     .tableId = QStringLiteral("V54SatzID"),
                     .checkedFlag = 5,
                     .findingsGrid = 0});

    // The religion rows of a special school go by support focus.
    WorkGridForm(j, {.menu = BelegePath({"SCD011", "Religionszugehörigkeiten"}),
                     .form = QStringLiteral("frmSCD011_1"),
                     .idColumn = QStringLiteral("S42FSP"),
                     .row = 2,
                     .column = QStringLiteral("S4222"),
                     .valid = QStringLiteral("9"),
                     .wrong = QStringLiteral("99999"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("8"),
                     .table = QStringLiteral("Satz42"),
                     .tableId = QStringLiteral("S42FSP"),
                     // The religion window's runs leave the SCD011 flag to
                     // the total check.
                     .checkedFlag = 0});

    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Zuwanderungsgeschichte"}),
                     .form = QStringLiteral("frmMigration"),
                     .idColumn = QStringLiteral("X98Satz81ID"),
                     .row = 2,
                     .column = QStringLiteral("X98PER"),
                     .valid = QStringLiteral("1"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("2"),
                     .table = QStringLiteral("Satz98"),
                     .tableId = QStringLiteral("X98Satz81ID"),
                     .checkedFlag = 19});

    // The residence and age sheets of class 03A: the pupils of its place of
    // residence, and the birth year of its pupils, typed over and mended.
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Wohnorte"}),
                     .form = QStringLiteral("frmKLD323_Sond"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X94PLZ"),
                     .row = 1,
                     .column = QStringLiteral("X94S"),
                     .valid = QStringLiteral("11"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("12"),
                     .table = QStringLiteral("Satz94"),
                     .tableId = QStringLiteral("X94PLZ"),
                     .checkedFlag = 9,
                     .findingsGrid = 0});

    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Altersstrukur"}),
                     .form = QStringLiteral("frmKLD323_Alter"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X95S"),
                     .row = 1,
                     .column = QStringLiteral("X95JAHR"),
                     .valid = QStringLiteral("2015"),
                     .wrong = QStringLiteral("zwei"),
                     .message = QStringLiteral("Falsches Geburtsjahr!"),
                     .mended = QStringLiteral("2014"),
                     .table = QStringLiteral("Satz95"),
                     .tableId = QStringLiteral("X95S"),
                     .checkedFlag = 10,
                     .findingsGrid = 0});

    // The sheets of boxes: their windows' runs leave the checked flags to
    // the total check.
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Internatsplätze"}),
                    .form = QStringLiteral("frmInternat"),
                    .box = QStringLiteral("Text1_2"),
                    .value = QStringLiteral("8"),
                    .table = QStringLiteral("Satz97"),
                    .field = QStringLiteral("X97INTN"),
                    // "für Jungen und Mädchen" opens every box.
                    .prepare =
                        [&j](QWidget* window) { ChooseBoardingKind(j, window, QStringLiteral("für Jungen und Mädchen")); }});
    // One German support group, and its eight participants.
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Deutschfördergruppen"}),
                    .form = QStringLiteral("frmFördergruppen"),
                    .box = QStringLiteral("Text1_1"),
                    .value = QStringLiteral("1"),
                    .table = QStringLiteral("Satz90"),
                    .field = QStringLiteral("X90DFGGR")});
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Deutschfördergruppen"}),
                    .form = QStringLiteral("frmFördergruppen"),
                    .box = QStringLiteral("Text1_3"),
                    .value = QStringLiteral("8"),
                    .table = QStringLiteral("Satz90"),
                    .field = QStringLiteral("X90DFGTI")});

    // The comment window of a survey window, from its Bearbeiten menu: it
    // holds the window until closed; the empty comment row goes with it, and
    // closing the survey window brings the record-count overview back.
    {
        j.menu(BelegePath({"KLD323 - Klassendaten"}));
        ASSERT_TRUE(j.window(QStringLiteral("frmKLD323")));
        EXPECT_FALSE(j.window(QStringLiteral("frmGesamtDaten"))) << "the overview stays beside a survey window";
        bool shown = false;
        j.expectDialog(QStringLiteral("frmKommentar"), [&](QWidget* modal) {
            shown = true;
            j.click(modal, QStringLiteral("Einfügen"));
            j.click(modal, QStringLiteral("Exit"));
        });
        j.menu({QStringLiteral("Bearbeiten"), QStringLiteral("Kommentarfenster/Kontaktperson")});
        EXPECT_TRUE(shown) << "the comment window of the class window does not open";
        EXPECT_TRUE(j.window(QStringLiteral("frmKLD323"))) << "the class window went with its comment window";
        EXPECT_EQ(j.app().db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz03 WHERE zSNR = ?"), {kSchool}).value(), 0)
            << "the empty comment outlived its window";
        CloseSurveyWindow(j);
        EXPECT_TRUE(j.takeBoxes().isEmpty());
    }

    // The comment window: a comment row begun and left empty goes when the
    // window closes, and the record-count overview of the survey level is
    // there again. With no comment the total check ends with its notice.
    EXPECT_TRUE(j.window(QStringLiteral("frmGesamtDaten"))) << "the survey level shows no record-count overview";
    j.menu(BelegePath({"Kommentarfenster/Kontaktperson"}));
    QWidget* comments = j.window(QStringLiteral("frmKommentar"));
    ASSERT_TRUE(comments) << "the comment window does not open";
    j.click(comments, QStringLiteral("Einfügen"));
    EXPECT_EQ(j.app().db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz03 WHERE zSNR = ?"), {kSchool}).value(), 1)
        << "\"Einfügen\" does not begin a comment row";
    j.click(comments, QStringLiteral("Exit"));
    EXPECT_FALSE(j.window(QStringLiteral("frmKommentar"))) << "Exit does not close the comment window";
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    EXPECT_EQ(j.app().db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz03 WHERE zSNR = ?"), {kSchool}).value(), 0)
        << "the empty comment outlived its window";
    EXPECT_TRUE(j.window(QStringLiteral("frmGesamtDaten"))) << "the record-count overview is gone with the comment window";
    RunTotalCheck(j);
    EXPECT_TRUE(j.window(QStringLiteral("frmGesamtDaten"))) << "the total check took the record-count overview away";

    // The total check started while the comment window stands open with an
    // empty comment row: the overview goes for the check and takes the
    // comment window with it, and the empty row with that; the check ends
    // with its notice and the overview is back.
    j.menu(BelegePath({"Kommentarfenster/Kontaktperson"}));
    comments = j.window(QStringLiteral("frmKommentar"));
    ASSERT_TRUE(comments) << "the comment window does not open again";
    j.click(comments, QStringLiteral("Einfügen"));
    j.activate(&j.mainWindow());
    RunTotalCheck(j);
    EXPECT_FALSE(j.window(QStringLiteral("frmKommentar"))) << "the comment window outlived the overview";
    EXPECT_EQ(j.app().db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz03 WHERE zSNR = ?"), {kSchool}).value(), 0)
        << "the empty comment outlived its window";
    EXPECT_TRUE(j.window(QStringLiteral("frmGesamtDaten"))) << "the total check took the record-count overview away";

    // At the next start the person answers in the school data window what
    // the total check found wrong there, the one hard error left: care in
    // the open all-day school that the school says another school offers,
    // though none of its pupils takes part and it is no open all-day school
    // (BD11): it is not offered.
    EXPECT_EQ(HardErrorsLeft(j), QStringList{QStringLiteral("8 BD11 KLD-Gesamtfehler: ")});
    StartAnsweringSchoolData(j, kSchool, {{QStringLiteral("Combo1"), QStringLiteral("nicht angeboten (Beispieldaten)")}},
                             {{QStringLiteral("Combo1"), QStringLiteral("von einer anderen Schule angeboten (Beispieldaten)")}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz01"), QStringLiteral("B01Betreuung"), QStringLiteral("zSNR"), kSchool)
                  .toString()
                  .trimmed(),
              QStringLiteral("2"));
    // The total check once more, after the mends: no finding of any sheet
    // is a hard error.
    RunTotalCheck(j);
    EXPECT_EQ(j.app().db.AdminDb->countRows(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = ? AND Art = '1'"),
                                            {kSchool})
                  .value(),
              0);

    // The delivery for the office, written and read back without the
    // office's switch; the teachers printed to PDF.
    DeliverAndPrintTeachers(j, kSchool, OfficeSwitch::NotNeeded);
    ASSERT_FALSE(HasFatalFailure());
    // Everything entered is still there after the program starts again.
    RestartKeepsEverything(j, kSchool);
    j.quit();
}

}  // namespace special_school
}  // namespace journeys
