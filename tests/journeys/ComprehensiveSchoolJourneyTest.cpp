// The survey year of the demo comprehensive school, 100003, through the
// windows.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace journeys {
namespace comprehensive_school {

const QString kSchool = QStringLiteral("100003");

TEST(Journey, ComprehensiveSchool)
{
    Journey j;
    StartSurveyYear(j, kSchool);
    ASSERT_FALSE(HasFatalFailure());
    // The office's default data from the inbox, and the addresses form they
    // open.
    ReadDefaultDataAndWorkAddresses(j, QStringLiteral("LV100003.230"), QStringLiteral("Adressen"));
    ASSERT_FALSE(HasFatalFailure());

    // The default data leave the pupils of each address to the school: the
    // pupils of both classes learn at address A, as the person types in the
    // pupil totals opened from the addresses window.
    TypeAddressPupils(j, QStringLiteral("A"), 53);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(j.menuItems({QStringLiteral("Belege")}),
              (QStringList{QStringLiteral("Adressen/Standorte"), QStringLiteral("LID123 - Lehrerdaten"),
                           QStringLiteral("KLD323 - Klassendaten"), QStringLiteral("UVD223 - Unterrichtsverteilung"),
                           QStringLiteral("SCD012 - Abgänge"), QStringLiteral("SCD011"),
                           QStringLiteral("Weitere Belege"), QStringLiteral("Kommentarfenster/Kontaktperson")}));
    EXPECT_EQ(j.menuItems(BelegePath({"SCD011"})), QStringList{QStringLiteral("Religionszugehörigkeiten")});
    EXPECT_EQ(j.menuItems(BelegePath({"Weitere Belege"})),
              (QStringList{QStringLiteral("Abiturprüfungsergebnisse"), QStringLiteral("Zuwanderungsgeschichte"),
                           QStringLiteral("Internatsplätze"), QStringLiteral("Wohnorte"),
                           QStringLiteral("Altersstrukur"), QStringLiteral("Deutschfördergruppen")}));

    // The school's two demo teachers.
    WorkGridForm(j, {.menu = BelegePath({"LID123 - Lehrerdaten"}),
                     .form = QStringLiteral("frmLID123"),
                     .idColumn = QStringLiteral("L61SatzID"),
                     .row = 1,
                     .column = QStringLiteral("L61MM"),
                     .valid = QStringLiteral("06"),
                     .wrong = QStringLiteral("13"),
                     .message = QStringLiteral("Bitte Monat prüfen (min. 1, max. 12)"),
                     .mended = QStringLiteral("07"),
                     .table = QStringLiteral("Satz61"),
                     .tableId = QStringLiteral("L61SatzID"),
                     .checkedFlag = 1});

    WorkGridForm(j, {.menu = BelegePath({"KLD323 - Klassendaten"}),
                     .form = QStringLiteral("frmKLD323"),
                     .idColumn = QStringLiteral("K81SatzID"),
                     .row = 2,
                     .column = QStringLiteral("K81OF"),
                     .valid = QStringLiteral("1"),
                     .wrong = QStringLiteral("7"),
                     .message = QStringLiteral("Falsche Organisationsform."),
                     .mended = QStringLiteral("2"),
                     .table = QStringLiteral("Satz81"),
                     .tableId = QStringLiteral("K81SatzID"),
                     .checkedFlag = 3});

    // The origin-school filter of the class window: the window's close button
    // closes it without change, as "Abbrechen" does.
    {
        j.menu(BelegePath({"KLD323 - Klassendaten"}));
        QWidget* classes = j.window(QStringLiteral("frmKLD323"));
        ASSERT_TRUE(classes);
        const platform::db::BoundStatement before = j.app().OriginSchoolList;
        bool closed = false;
        j.expectDialog(QStringLiteral("HerkSuch"), [&](QWidget* filter) {
            filter->close();  // the window's close button
            closed = !filter->isVisible();
            if (!closed)
                j.click(filter, QStringLiteral("Abbrechen"));
        });
        j.click(classes, QStringLiteral("Herkunftsschulen auswählen"));
        EXPECT_TRUE(closed) << "the close button does not close the origin-school filter";
        EXPECT_EQ(j.app().OriginSchoolList, before);
        CloseSurveyWindow(j);
        j.takeBoxes();
    }

    // The demo class 05A has no class kind: the total check would stop it
    // (AA1), and the person fills it in the class window.
    MendCell(j, {.menu = BelegePath({"KLD323 - Klassendaten"}),
                 .form = QStringLiteral("frmKLD323"),
                 .idColumn = QStringLiteral("K81KLAK"),
                 .id = QStringLiteral("05A"),
                 .column = QStringLiteral("K81KART"),
                 .value = QStringLiteral("00"),
                 .table = QStringLiteral("Satz81")});

    WorkGridForm(j, {.menu = BelegePath({"SCD011", "Religionszugehörigkeiten"}),
                     .form = QStringLiteral("frmSCD011_1"),
                     .idColumn = QStringLiteral("S42SL"),
                     .row = 1,
                     .column = QStringLiteral("S4222"),
                     .valid = QStringLiteral("12"),
                     .wrong = QStringLiteral("99999"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("11"),
                     .table = QStringLiteral("Satz42"),
                     .tableId = QStringLiteral("S42SL"),
                     // The religion window's runs leave the SCD011 flag to
                     // the total check.
                     .checkedFlag = 0});

    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Abiturprüfungsergebnisse"}),
                     .form = QStringLiteral("frmABIERGA"),
                     .idColumn = QStringLiteral("X93SLN"),
                     .row = 1,
                     .column = QStringLiteral("X93GEB"),
                     .valid = QStringLiteral("2005"),
                     .wrong = QStringLiteral("05"),
                     .message = QStringLiteral("Falsches Geburtsjahr"),
                     .mended = QStringLiteral("2006"),
                     .table = QStringLiteral("Satz93"),
                     .tableId = QStringLiteral("X93SLN"),
                     .checkedFlag = 7});

    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Zuwanderungsgeschichte"}),
                     .form = QStringLiteral("frmMigration"),
                     .idColumn = QStringLiteral("X98Satz81ID"),
                     .row = 2,
                     .column = QStringLiteral("X98NDVS"),
                     .valid = QStringLiteral("2"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("1"),
                     .table = QStringLiteral("Satz98"),
                     .tableId = QStringLiteral("X98Satz81ID"),
                     .checkedFlag = 19});

    // The teaching lines come from the school administration, read in the
    // teaching window itself, in place of the demo lines: four lines, and
    // the notice says so.
    {
        const QString file = j.path(QStringLiteral("Verwaltung/UVD.txt"));
        QDir().mkpath(QFileInfo(file).path());
        QFile uvd(file);
        ASSERT_TRUE(uvd.open(QIODevice::WriteOnly));
        uvd.write("\"Klasse\";\"Kursart\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\";\"Fremde\";"
                  "\"USprache\";\"Produktname\";\"Produktversion\"\r\n"
                  "05A;;5;D;DOR;27;14;0;;Plan (Beispiel);3.1\r\n"
                  "06A;;4;M;EHR;26;12;0;;Plan (Beispiel);3.1\r\n"
                  "05A;;5;M;DOR;27;14;0;;Plan (Beispiel);3.1\r\n"
                  "06A;;4;E;EHR;26;12;0;;Plan (Beispiel);3.1\r\n");
        uvd.close();
        j.menu(BelegePath({"UVD223 - Unterrichtsverteilung"}));
        QWidget* teaching = j.window(QStringLiteral("frmUVD223"));
        ASSERT_TRUE(teaching);
        j.expectFileDialog(file);
        j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"));
        j.expectBox(QStringLiteral("OK"), QStringLiteral("4 Zeilen der Unterrichtsverteilung wurden in die Daten der Schule eingelesen."));
        j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("UVD.txt")});
        EXPECT_EQ(j.pendingExpectations(), 0) << "the import did not end as a person expects";
        EXPECT_EQ(j.grids(teaching).value(0)->rowCount(), 4) << "the teaching window does not show the lines read";
        CloseSurveyWindow(j);
        j.takeBoxes();
    }
    WorkGridForm(j, {.menu = BelegePath({"UVD223 - Unterrichtsverteilung"}),
                     .form = QStringLiteral("frmUVD223"),
                     .idColumn = QStringLiteral("U71SatzID"),
                     .row = 2,
                     .column = QStringLiteral("U71FACH"),
                     .valid = QStringLiteral("BI"),
                     .wrong = QStringLiteral("QQ"),
                     .message = QStringLiteral("Falsches Fach."),
                     .mended = QStringLiteral("E"),
                     .table = QStringLiteral("Satz71"),
                     .tableId = QStringLiteral("U71SatzID"),
                     .checkedFlag = 2});

    // The leavers: the school has none yet; a track of grade 10 and its
    // leavers are typed in.
    EnterNewRow(j, {.menu = BelegePath({"SCD012 - Abgänge"}),
                    .form = QStringLiteral("frmSCD012A"),
                    .cells = {{QStringLiteral("V51JG"), QStringLiteral("10")},
                              {QStringLiteral("V51SGL"), QStringLiteral("E01")}},
                    .table = QStringLiteral("Satz51")});
    EnterNewRow(j, {.menu = BelegePath({"SCD012 - Abgänge"}),
                    .form = QStringLiteral("frmSCD012A"),
                    .grid = 1,
                    .toolbar = QStringLiteral("roCoolbar2"),
                    .cells = {{QStringLiteral("V54AART"), QStringLiteral("2")},
                              {QStringLiteral("V54JAHRG"), QStringLiteral("2007")},
                              {QStringLiteral("V54NAT"), QStringLiteral("000")},
                              {QStringLiteral("V5462"), QStringLiteral("5")},
                              {QStringLiteral("V5462W"), QStringLiteral("2")}},
                    .table = QStringLiteral("Satz54")});
    WorkGridForm(j, {.menu = BelegePath({"SCD012 - Abgänge"}),
                     .form = QStringLiteral("frmSCD012A"),
                     .grid = 1,
                     .idColumn = QStringLiteral("V54SatzID"),
                     .row = 1,
                     .column = QStringLiteral("V54JAHRG"),
                     .valid = QStringLiteral("2008"),
                     .wrong = QStringLiteral("08"),
                     .message = QStringLiteral("Bitte Geburtsjahrgang 4-stellig eingeben"),
                     .mended = QStringLiteral("2007"),
                     .table = QStringLiteral("Satz54"),
                     .tableId = QStringLiteral("V54SatzID"),
                     .checkedFlag = 5,
                     .findingsGrid = 0});

    // The residence and age sheets of class 05A: its pupils' place of
    // residence, and the birth year of its pupils, typed over and mended.
    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Wohnorte"}),
                     .form = QStringLiteral("frmKLD323_Sond"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X94PLZ"),
                     .row = 1,
                     .column = QStringLiteral("X94WO"),
                     .valid = QStringLiteral("Aachen (Beispieldaten)"),
                     .wrong = QStringLiteral("Nirgendwo"),
                     .message = QStringLiteral("Falscher Wohnort."),
                     .mended = QStringLiteral("Bonn (Beispieldaten)"),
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
                     .valid = QStringLiteral("2013"),
                     .wrong = QStringLiteral("zwei"),
                     .message = QStringLiteral("Falsches Geburtsjahr!"),
                     .mended = QStringLiteral("2012"),
                     .table = QStringLiteral("Satz95"),
                     .tableId = QStringLiteral("X95S"),
                     .checkedFlag = 10,
                     .findingsGrid = 0});

    // The sheets of boxes: their windows' runs leave the checked flags to
    // the total check.
    // "NUR für Jungen" opens the boxes of boys' places: the places the
    // boarding house has, and those taken.
    const auto boysPlaces = [&j](QWidget* window) { ChooseBoardingKind(j, window, QStringLiteral("NUR für Jungen")); };
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Internatsplätze"}),
                    .form = QStringLiteral("frmInternat"),
                    .box = QStringLiteral("Text1_0"),
                    .value = QStringLiteral("24"),
                    .table = QStringLiteral("Satz97"),
                    .field = QStringLiteral("X97INTM"),
                    .prepare = boysPlaces});
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Internatsplätze"}),
                    .form = QStringLiteral("frmInternat"),
                    .box = QStringLiteral("Text1_3"),
                    .value = QStringLiteral("20"),
                    .table = QStringLiteral("Satz97"),
                    .field = QStringLiteral("X97INTMB"),
                    .prepare = boysPlaces});
    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Deutschfördergruppen"}),
                    .form = QStringLiteral("frmFördergruppen"),
                    .box = QStringLiteral("Text1_3"),
                    .value = QStringLiteral("22"),
                    .table = QStringLiteral("Satz90"),
                    .field = QStringLiteral("X90DFGTI")});

    RunTotalCheck(j);

    // The comment window opens and closes.
    j.menu(BelegePath({"Kommentarfenster/Kontaktperson"}));
    QWidget* comments = j.window(QStringLiteral("frmKommentar"));
    ASSERT_TRUE(comments) << "the comment window does not open";
    j.click(comments, QStringLiteral("Exit"));
    EXPECT_FALSE(j.window(QStringLiteral("frmKommentar")));
    // The first start after the leavers were typed in brings them into the
    // form every login keeps: the resettler counts of the school's tracks
    // and leaver rows are set to 0, and each track's attributes are copied
    // to its leaver rows (the severe-disability mark the window stored as 0
    // takes the track's unset one). What was typed stays as typed, and
    // from then on a start changes nothing. At this start the person
    // answers in the school data window what the total check found open or
    // wrong there: the bilingual teaching the school left unanswered (UKZ1),
    // and the cooperation in religious teaching it marked approved without a
    // line of the cooperative subjects (UUKK2).
    StartAnsweringSchoolData(j, kSchool,
                             {{QStringLiteral("Combo2"), QStringLiteral("nicht erteilt (Beispieldaten)")},
                              {QStringLiteral("Combo5"), QStringLiteral("nicht genehmigt")}});
    ASSERT_FALSE(HasFatalFailure());
    const auto leaverRow = [&j](const char* field) {
        return StoredValue(j, QStringLiteral("Satz54"), QString::fromLatin1(field), QStringLiteral("V54SGL"),
                           QStringLiteral("E01"))
            .toString();
    };
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz51"), QStringLiteral("V51JG"), QStringLiteral("V51SGL"),
                          QStringLiteral("E01"))
                  .toString(),
              QStringLiteral("10"));
    EXPECT_EQ(QStringList({leaverRow("V54AART"), leaverRow("V54JAHRG"), leaverRow("V54NAT"), leaverRow("V5462"),
                           leaverRow("V5462W"), leaverRow("V54JG")}),
              QStringList({QStringLiteral("2"), QStringLiteral("2007"), QStringLiteral("000"), QStringLiteral("5"),
                           QStringLiteral("2"), QStringLiteral("10")}));
    // Deferral counts left in the school's row, as a file of the school from
    // its primary-school years brought them: no menu here offers that row
    // and no check covers it, so they must not hold the delivery below.
    ASSERT_TRUE(j.app().db.SurveyDb->execute(QStringLiteral("DELETE FROM Satz43 WHERE zSNR = ?"), {kSchool}).ok());
    ASSERT_TRUE(j.app()
                    .db.SurveyDb
                    ->execute(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, aktiv) VALUES (?, 3, 1, True)"),
                              {kSchool})
                    .ok());
    // The total check once more, after the mends: no hard error is left.
    RunTotalCheck(j);
    RestartKeepsEverything(j, kSchool);
    ASSERT_FALSE(HasFatalFailure());
    // The delivery for the office, written and read back without the
    // office's switch; the teachers printed to PDF.
    DeliverAndPrintTeachers(j, kSchool, OfficeSwitch::NotNeeded);
    ASSERT_FALSE(HasFatalFailure());
    // Everything entered is still there after the program starts again.
    RestartKeepsEverything(j, kSchool);
    j.quit();
}

}  // namespace comprehensive_school
}  // namespace journeys
