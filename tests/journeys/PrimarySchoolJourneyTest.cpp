// The survey year of the demo primary school, 100001, through the windows.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace journeys {
namespace primary_school {

using platform::grid::qt::DataGrid;

const QString kSchool = QStringLiteral("100001");

// The rows of a survey table that belong to the school.
qint64 LineCount(Journey& j, const QString& table)
{
    const auto n = j.app().db.SurveyDb->scalar(u"SELECT Count(*) FROM " + table + u" WHERE zSNR = ?", {kSchool});
    return n.ok() ? n.value().toLongLong() : -1;
}

TEST(Journey, PrimarySchool)
{
    Journey j;
    StartSurveyYear(j, kSchool);
    ASSERT_FALSE(HasFatalFailure());
    // The office's default data from the inbox, addresses and teachers as
    // the import offers them, and the addresses form they open.
    ReadDefaultDataAndWorkAddresses(j, QStringLiteral("LV100001.230"), QStringLiteral("Adressen und Lehrer"));
    ASSERT_FALSE(HasFatalFailure());

    // The default data leave the pupils of the address to the school: the
    // pupils of all four classes learn at address A, as the person types in
    // the pupil totals opened from the addresses window.
    TypeAddressPupils(j, QStringLiteral("A"), 94);
    ASSERT_FALSE(HasFatalFailure());
    // The teachers came with them, the school's three of its demo data.
    const auto teachersRead =
        j.app().db.AdminDb->scalar(QStringLiteral("SELECT LID FROM Vorgabe WHERE zSNR = ?"), {kSchool});
    ASSERT_TRUE(teachersRead.ok());
    EXPECT_TRUE(teachersRead.value().toBool()) << "the default data's teachers were not read";
    EXPECT_EQ(j.app().db.AdminDb->scalar(QStringLiteral("SELECT Count(*) FROM VorgabeLID WHERE zSNR = ?"), {kSchool})
                  .value()
                  .toInt(),
              3);

    EXPECT_EQ(j.menuItems({QStringLiteral("Belege")}),
              (QStringList{QStringLiteral("Adressen/Standorte"), QStringLiteral("LID123 - Lehrerdaten"),
                           QStringLiteral("KLD323 - Klassendaten"), QStringLiteral("UVD223 - Unterrichtsverteilung"),
                           QStringLiteral("SCD011"), QStringLiteral("Weitere Belege"),
                           QStringLiteral("Kommentarfenster/Kontaktperson")}));
    EXPECT_EQ(j.menuItems(BelegePath({"SCD011"})),
              (QStringList{QStringLiteral("Religionszugehörigkeiten"), QStringLiteral("Zurückstellungen")}));
    EXPECT_EQ(j.menuItems(BelegePath({"Weitere Belege"})),
              (QStringList{QStringLiteral("Zuwanderungsgeschichte"), QStringLiteral("Internatsplätze"),
                           QStringLiteral("Wohnorte"), QStringLiteral("Altersstrukur"),
                           QStringLiteral("Deutschfördergruppen")}));

    WorkGridForm(j, {.menu = BelegePath({"LID123 - Lehrerdaten"}),
                     .form = QStringLiteral("frmLID123"),
                     .idColumn = QStringLiteral("L61SatzID"),
                     .row = 1,
                     .column = QStringLiteral("L61TT"),
                     .valid = QStringLiteral("15"),
                     .wrong = QStringLiteral("45"),
                     .message = QStringLiteral("Bitte Tag prüfen (min. 1, max. 31)"),
                     .mended = QStringLiteral("16"),
                     .table = QStringLiteral("Satz61"),
                     .tableId = QStringLiteral("L61SatzID"),
                     .checkedFlag = 1});

    WorkGridForm(j, {.menu = BelegePath({"KLD323 - Klassendaten"}),
                     .form = QStringLiteral("frmKLD323"),
                     .idColumn = QStringLiteral("K81SatzID"),
                     .row = 3,
                     .column = QStringLiteral("K81P"),
                     .valid = QStringLiteral("B"),
                     .wrong = QStringLiteral("1"),
                     .message = QStringLiteral("Falsche Parallelität, bitte nur Werte A bis Z eingeben"),
                     .mended = QStringLiteral("A"),
                     .table = QStringLiteral("Satz81"),
                     .tableId = QStringLiteral("K81SatzID"),
                     .checkedFlag = 3});

    WorkGridForm(j, {.menu = BelegePath({"UVD223 - Unterrichtsverteilung"}),
                     .form = QStringLiteral("frmUVD223"),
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

    WorkGridForm(j, {.menu = BelegePath({"SCD011", "Religionszugehörigkeiten"}),
                     .form = QStringLiteral("frmSCD011_1"),
                     .idColumn = QStringLiteral("S42SL"),
                     .row = 1,
                     .column = QStringLiteral("S4227"),
                     .valid = QStringLiteral("4"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("3"),
                     .table = QStringLiteral("Satz42"),
                     .tableId = QStringLiteral("S42SL"),
                     // The religion window's runs leave the SCD011 flag to
                     // the total check.
                     .checkedFlag = 0});

    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Zuwanderungsgeschichte"}),
                     .form = QStringLiteral("frmMigration"),
                     .idColumn = QStringLiteral("X98Satz81ID"),
                     .row = 1,
                     .column = QStringLiteral("X98PER"),
                     .valid = QStringLiteral("3"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("2"),
                     .table = QStringLiteral("Satz98"),
                     .tableId = QStringLiteral("X98Satz81ID"),
                     .checkedFlag = 19});

    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Wohnorte"}),
                     .form = QStringLiteral("frmKLD323_Sond"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X94GMKZ"),
                     .row = 1,
                     .column = QStringLiteral("X94S"),
                     .valid = QStringLiteral("19"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("20"),
                     .table = QStringLiteral("Satz94"),
                     .tableId = QStringLiteral("X94GMKZ"),
                     .checkedFlag = 9,
                     .findingsGrid = 0});

    WorkGridForm(j, {.menu = BelegePath({"Weitere Belege", "Altersstrukur"}),
                     .form = QStringLiteral("frmKLD323_Alter"),
                     .grid = 1,
                     .idColumn = QStringLiteral("X95NAT"),
                     .row = 2,
                     .column = QStringLiteral("X95S"),
                     .valid = QStringLiteral("4"),
                     .wrong = QStringLiteral("40000"),
                     .message = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
                     .mended = QStringLiteral("3"),
                     .table = QStringLiteral("Satz95"),
                     .tableId = QStringLiteral("X95NAT"),
                     .checkedFlag = 10,
                     .findingsGrid = 0});

    // The school administration's teaching lines: three lines of the
    // school's classes and a unit in the placeholder subject, which the
    // import leaves out; the school's own lines stay. Class lessons name no
    // pupils of their own.
    {
        const QString file = j.path(QStringLiteral("Verwaltung/UVD.TXT"));
        QDir().mkpath(QFileInfo(file).path());
        QFile uvd(file);
        ASSERT_TRUE(uvd.open(QIODevice::WriteOnly));
        uvd.write("\"Klasse\";\"Kursart\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\";\"Fremde\";"
                  "\"USprache\";\"Produktname\";\"Produktversion\"\r\n"
                  "03A;;4;M;BER;0;0;0;;Plan (Beispiel);3.1\r\n"
                  "1EA;;3;SU;KLE;0;0;0;;Plan (Beispiel);3.1\r\n"
                  "2EA;;5;D;SON;0;0;0;;Plan (Beispiel);3.1\r\n"
                  "2EA;;1;XX;SON;0;0;0;;Plan (Beispiel);3.1\r\n");
        uvd.close();
        const qint64 before = LineCount(j, QStringLiteral("Satz71"));
        j.expectFileDialog(file);
        // The unit in the placeholder subject is named as not taken before
        // the question.
        j.expectBox(QStringLiteral("OK"), QStringLiteral("werden diese Zeilen nicht übernommen:\r\nZeile 5, Feld Fach: „XX“"));
        j.expectBox(QStringLiteral("Nein"), QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"));
        j.expectBox(QStringLiteral("OK"), QStringLiteral("3 Zeilen der Unterrichtsverteilung wurden in die Daten der Schule eingelesen."));
        j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Unterrichtsdaten"),
                QStringLiteral("UVD.txt")});
        EXPECT_EQ(j.pendingExpectations(), 0) << "the import did not end as a person expects";
        EXPECT_EQ(LineCount(j, QStringLiteral("Satz71")), before + 3);
        j.takeBoxes();
    }

    // The three lessons the administration's file brought were typed by hand
    // too (units 0005, 0007 and 0010), so their teachers would teach more
    // hours than they owe (CA): the person deletes the typed ones in the
    // teaching window.
    {
        j.menu(BelegePath({"UVD223 - Unterrichtsverteilung"}));
        QWidget* window = j.window(QStringLiteral("frmUVD223"));
        ASSERT_TRUE(window) << "the teaching window does not open";
        j.takeBoxes();
        DataGrid& lines = *j.grids(window).first();
        QWidget* toolbar = window->findChild<QWidget*>(QStringLiteral("roCoolbar1"));
        ASSERT_TRUE(toolbar);
        const qint64 before = LineCount(j, QStringLiteral("Satz71"));
        for (const QString& unit : {QStringLiteral("0005"), QStringLiteral("0007"), QStringLiteral("0010")}) {
            SCOPED_TRACE(unit.toStdString());
            int row = 0;
            for (int r = 1; r <= lines.rowCount() && row == 0; ++r)
                if (lines.cellText(r, QStringLiteral("U71UENR")).trimmed() == unit)
                    row = r;
            ASSERT_GT(row, 0) << "the unit is not listed";
            j.clickCell(lines, row, QStringLiteral("U71FACH"));
            if (lines.isEditorOpen())
                j.key(Qt::Key_Escape);
            j.expectBox(QStringLiteral("Ja"), QStringLiteral("Satz löschen ?"));
            PressToolbarKey(toolbar, QStringLiteral("Löschen"));
            EXPECT_EQ(j.pendingExpectations(), 0) << "no question before the line is deleted";
            j.takeBoxes();
        }
        EXPECT_EQ(LineCount(j, QStringLiteral("Satz71")), before - 3);
        CloseSurveyWindow(j);
        j.takeBoxes();
    }

    // The sheets of boxes: their windows' runs leave the checked flags to
    // the total check.
    WorkBoxForm(j, {.menu = BelegePath({"SCD011", "Zurückstellungen"}),
                    .form = QStringLiteral("frmSCD011_3"),
                    .box = QStringLiteral("Text1_0"),
                    .value = QStringLiteral("3"),
                    .table = QStringLiteral("Satz43"),
                    .field = QStringLiteral("S4341")});

    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Internatsplätze"}),
                    .form = QStringLiteral("frmInternat"),
                    .box = QStringLiteral("Text1_2"),
                    .value = QStringLiteral("12"),
                    .table = QStringLiteral("Satz97"),
                    .field = QStringLiteral("X97INTN"),
                    // "für Jungen und Mädchen" opens every box.
                    .prepare =
                        [&j](QWidget* window) { ChooseBoardingKind(j, window, QStringLiteral("für Jungen und Mädchen")); }});

    WorkBoxForm(j, {.menu = BelegePath({"Weitere Belege", "Deutschfördergruppen"}),
                    .form = QStringLiteral("frmFördergruppen"),
                    .box = QStringLiteral("Text1_1"),
                    .value = QStringLiteral("2"),
                    .table = QStringLiteral("Satz90"),
                    .field = QStringLiteral("X90DFGGR")});

    RunTotalCheck(j);

    // The comment window: a comment on the findings and the contact person,
    // kept when the window closes. (A total check of a school with comments
    // ends without the notice that asks for them.)
    const QString comment = QStringLiteral("Klasse 03A wird im Februar geteilt.");
    const QString contact = QStringLiteral("Anna Berg");
    j.menu(BelegePath({"Kommentarfenster/Kontaktperson"}));
    QWidget* comments = j.window(QStringLiteral("frmKommentar"));
    ASSERT_TRUE(comments) << "the comment window does not open";
    j.click(comments, QStringLiteral("Einfügen"));
    j.type(comment);
    auto* contactName = comments->findChild<QLineEdit*>(QStringLiteral("Text2_0"));
    ASSERT_TRUE(contactName);
    j.activate(contactName);
    j.type(contact);
    j.key(Qt::Key_Tab);
    j.click(comments, QStringLiteral("Exit"));
    EXPECT_FALSE(j.window(QStringLiteral("frmKommentar"))) << "Exit does not close the comment window";
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    j.menu(BelegePath({"Kommentarfenster/Kontaktperson"}));
    comments = j.window(QStringLiteral("frmKommentar"));
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(), comment);
    EXPECT_EQ(comments->findChild<QLineEdit*>(QStringLiteral("Text2_0"))->text(), contact);
    j.click(comments, QStringLiteral("Exit"));
    EXPECT_TRUE(j.window(QStringLiteral("frmGesamtDaten"))) << "the record-count overview is gone with the comment window";

    // With a comment the total check ends without the notice (an unexpected
    // dialog would fail here), and the overview is there again.
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    EXPECT_TRUE(j.window(QStringLiteral("frmGesamtDaten"))) << "the total check took the record-count overview away";

    // What the total check still names as hard errors are the school's
    // deliberate ones, mended as a person mends them. The birthday of the
    // teacher Sonne lacks its day (AC, AD341): typed in the teacher window.
    MendCell(j, {.menu = BelegePath({"LID123 - Lehrerdaten"}),
                 .form = QStringLiteral("frmLID123"),
                 .idColumn = QStringLiteral("L61LEHK"),
                 .id = QStringLiteral("SON"),
                 .column = QStringLiteral("L61TT"),
                 .value = QStringLiteral("12"),
                 .table = QStringLiteral("Satz61")});
    ASSERT_FALSE(HasFatalFailure());
    // At the next start the person answers in the school data window what
    // the total check found open or wrong there: the bilingual teaching the
    // school left unanswered (UKZ1), and the care in the open all-day school
    // it said another school offers, though none of its pupils takes part and
    // it is no open all-day school (BD11). The window shows the stored answer
    // as the printout of the school data reads its code, and the answer
    // chosen is stored as the code the printout reads as "nicht angeboten.".
    StartAnsweringSchoolData(j, kSchool,
                             {{QStringLiteral("Combo1"), QStringLiteral("nicht angeboten (Beispieldaten)")},
                              {QStringLiteral("Combo2"), QStringLiteral("nicht erteilt (Beispieldaten)")}},
                             {{QStringLiteral("Combo1"), QStringLiteral("von einer anderen Schule angeboten (Beispieldaten)")}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz01"), QStringLiteral("B01Betreuung"), QStringLiteral("zSNR"), kSchool)
                  .toString()
                  .trimmed(),
              QStringLiteral("2"));
    // The total check once more, after the mends (with the comment, without
    // its notice): no hard error is left.
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
    EXPECT_TRUE(j.takeBoxes().isEmpty());

    // The delivery for the office, written and read back without the
    // office's switch; the teachers printed to PDF.
    DeliverAndPrintTeachers(j, kSchool, OfficeSwitch::NotNeeded);
    ASSERT_FALSE(HasFatalFailure());
    // Everything entered is still there after the program starts again.
    RestartKeepsEverything(j, kSchool);
    j.quit();
}

}  // namespace primary_school
}  // namespace journeys
