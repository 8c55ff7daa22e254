// Import files with broken lines, read through Datei > Import as a school
// reads them: each line not taken is named in the closing notice, with its
// line, field and reason, and nothing of it is stored.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace journeys {
namespace {

// Writes the file below the journey's folder and gives its path.
QString WriteImportFile(Journey& j, const QString& relative, const QByteArray& bytes)
{
    const QString file = j.path(relative);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return file;
}

QStringList Texts(Journey& j, const QString& statement, const QVariantList& params)
{
    QStringList out;
    const auto values = j.app().db.SurveyDb->firstColumn(statement, params);
    EXPECT_TRUE(values.ok()) << statement.toStdString();
    if (values.ok())
        for (const QVariant& v : values.value())
            out.append(v.toString());
    return out;
}

}  // namespace

// The primary school's teaching lines with a line whose hours and pupils
// are no numbers: its unit stays out whole, the placeholder unit goes too,
// and the notice says which lines and why, in place of a bare "Typen
// unverträglich".
TEST(Journey, BrokenTeachingLines)
{
    const QString school = QStringLiteral("100001");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    const QString file = WriteImportFile(
        j, QStringLiteral("Verwaltung/UVD.TXT"),
        "\"Klasse\";\"Kursart\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\";\"Fremde\";"
        "\"USprache\";\"Produktname\";\"Produktversion\"\r\n"
        "03A;;4;M;BER;22;11;0;;Plan (Beispiel);3.1\r\n"
        "04A;;x;D;KLE;abc;12;0;;Plan (Beispiel);3.1\r\n"
        "04B;;;;;3;1;0;;Plan (Beispiel);3.1\r\n"
        "2EA;;5;D;SON;23;11;0;;Plan (Beispiel);3.1\r\n"
        "2EA;;1;XX;SON;23;11;0;;Plan (Beispiel);3.1\r\n");
    j.expectFileDialog(file);
    // The lines that will not be taken are shown before the question.
    j.expectBox(QStringLiteral("OK"), QStringLiteral("werden diese Zeilen nicht übernommen:"));
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("2 Zeilen der Unterrichtsverteilung wurden in die Daten der Schule "
                                                     "eingelesen."));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Unterrichtsdaten"), QStringLiteral("UVD.txt")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "the import did not end as a person expects";
    const auto boxes = j.takeBoxes();
    ASSERT_GE(boxes.size(), 3);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Datenimport"));
    const QString before = boxes.at(boxes.size() - 3).text;
    const QString notice = boxes.last().text;
    EXPECT_TRUE(notice.contains(QStringLiteral("wurden 5 Zeilen gelesen: 2 übernommen, 3 abgelehnt."))) << notice.toStdString();
    for (const char* named : {"Zeile 3, Feld WoStd: „x“ ist keine Zahl.",
                              "Zeile 3, Feld SchGes: „abc“ ist keine Zahl.",
                              "Zeile 4: gehört zur selben Unterrichtseinheit wie Zeile 3",
                              "Zeile 6, Feld Fach: „XX“ ist das Platzhalterfach"})
        for (const QString& text : {before, notice})
            EXPECT_TRUE(text.contains(QString::fromUtf8(named))) << named << "\n" << text.toStdString();
    // The two good units and nothing of the broken one.
    EXPECT_EQ(Texts(j, QStringLiteral("SELECT U71JG & U71P & ' ' & U71FACH FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR"),
                    {school}),
              (QStringList{QStringLiteral("03A M"), QStringLiteral("2EA D")}));
}

// The grammar school's examination results with a birth date that gives no
// year: the line is named and not taken, the others are read, a grade with
// a decimal comma keeps its decimal.
TEST(Journey, BrokenExaminationLines)
{
    const QString school = QStringLiteral("100002");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    const QString file = WriteImportFile(
        j, QStringLiteral("Verwaltung/Abi.txt"),
        "\"IDNR\";\"Geschlecht\";\"Geburtsdatum\";\"Staatsang\";\"LK1\";\"LK2\";\"GKS\";\"GKM\";\"Abiturnote\";"
        "\"Pruefstatus\";\"Gliederung\";\"Produktname\";\"Produktversion\"\r\n"
        "101;W;01.05.2005;000;D;M;E5;GE;2,3;1;G9;Plan (Beispiel);3.1\r\n"
        "102;M;xx;160;M;E3;BI;;2.35;1;G9;Plan (Beispiel);3.1\r\n"
        "103;W;12.11.2004;000;E;D;M;;2;2;G9;Plan (Beispiel);3.1\r\n");
    j.menu(BelegePath({"Weitere Belege", "Abiturprüfungsergebnisse"}));
    QWidget* results = j.window(QStringLiteral("frmABIERGA"));
    ASSERT_TRUE(results) << "the examination window does not open";
    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Davon wurden 2 Prüfungsergebnisse eingelesen."));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Abi.txt")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "the import did not end as a person expects";
    const auto boxes = j.takeBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral(
        "Zeile 3, Feld Geburtsdatum: „xx“ ist weder ein Datum noch ein Geburtsjahr.")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(Texts(j, QStringLiteral("SELECT X93GEB & ' ' & X93NOTE FROM Satz93 WHERE zSNR = ? ORDER BY X93SLN"), {school}),
              (QStringList{QStringLiteral("2005 2,3"), QStringLiteral("2004 2,0")}));
    ASSERT_FALSE(j.grids(results).isEmpty());
    EXPECT_EQ(j.grids(results).first()->rowCount(), 2) << "the examination window does not show the candidates read";
}

// The decrypted default data offered at "Möchten Sie diese Datei
// einlesen?": Enter (No is preselected) and Escape read nothing, say so and
// leave the school's addresses as they were; Yes then reads them.
TEST(Journey, DefaultDataDeclinedAtTheQuestion)
{
    const QString school = QStringLiteral("100003");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    const auto addresses = [&j, &school] {
        return j.app().db.SurveyDb->countRows(QStringLiteral("SELECT zSNR FROM Satz02 WHERE zSNR = ?"), {school}).value();
    };
    const qint64 before = addresses();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Enter");
        j.takeBoxes();
        j.expectDialog(QStringLiteral("frmVorgabedaten"), [&](QWidget* dialog) {
            j.click(dialog, QStringLiteral("Adressen"));
            j.expectDialog(QStringLiteral("QFileDialog"), [&](QWidget* w) {
                auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(name);
                name->setFocus();
                QTest::keyClicks(name, QStringLiteral("LV100003.230"));
                QTest::keyClick(name, Qt::Key_Return);
            });
            if (escape)
                j.expectBoxEscape(QStringLiteral("Möchten Sie diese Datei einlesen?"));
            else
                j.expectBoxEnter(QStringLiteral("Möchten Sie diese Datei einlesen?"));
            j.expectBox(QStringLiteral("OK"), QStringLiteral("Der Import wurde abgebrochen. Es wurden keine Daten geändert."));
            j.click(dialog, QStringLiteral("OK"));
        });
        j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Vorgabedaten")});
        EXPECT_EQ(j.pendingExpectations(), 0) << "the decline did not end as a person expects";
        const QList<testing_support::SeenBox> seen = j.takeBoxes();
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[0].pressed, QStringLiteral("Nein"));
        EXPECT_TRUE(seen[0].text.contains(u"LV100003.230")) << seen[0].text.toStdString();
        EXPECT_EQ(seen[1].title, QStringLiteral("Vorgabedaten"));
        EXPECT_EQ(addresses(), before);
    }
    ImportDefaultData(j, QStringLiteral("LV100003.230"), QStringLiteral("Adressen"),
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});
    EXPECT_GT(addresses(), 0);
    j.quit();
}

// The primary school's pupil file with a grade "0x": the line is named and
// not taken, so the class is not split into part classes, and the notice
// counts it as refused.
TEST(Journey, PupilLineOfAFaultyGrade)
{
    const QString school = QStringLiteral("100001");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    const QString file = WriteImportFile(
        j, QStringLiteral("Verwaltung/SIM.TXT"),
        "LfdNr;Produktname;Produktversion;Status;Klasse;AktJahrgang;Gliederung;Klassenart;Geschlecht;GebDat;"
        "Staatsang;Religion\r\n"
        "1;Plan (Beispiel);3.1;2;3a;03;***;**;3;12.03.2015;000;KR\r\n"
        "2;Plan (Beispiel);3.1;2;3a;0x;***;**;5;01.07.2015;000;ER\r\n"
        "3;Plan (Beispiel);3.1;2;3a;03;***;**;5;31.02.2015;000;ER\r\n"
        "4;Plan (Beispiel);3.1;2;3a;03;***;**;5;02.07.2015;000;ER\r\n");
    j.takeBoxes();
    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("4 Zeilen gelesen: 2 übernommen, 2 abgelehnt."));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Schülerdaten"), QStringLiteral("SIM.TXT")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "the import did not end as a person expects";
    const auto boxes = j.takeBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    const QString notice = boxes.first().text;
    for (const char* named : {"Zeile 3, Feld AktJahrgang: „0x“ ist kein Jahrgang.",
                              "Zeile 4, Feld GebDat: „31.02.2015“ ist kein Datum der Form TT.MM.JJJJ."})
        EXPECT_TRUE(notice.contains(QString::fromUtf8(named))) << named << "\n" << notice.toStdString();
    // One class of the two pupils taken, not split.
    EXPECT_EQ(Texts(j, QStringLiteral("SELECT K81JG & K81P & K81TK & '/' & K81S FROM Satz81 WHERE zSNR = ?"), {school}),
              QStringList{QStringLiteral("03A/2")});
}

// The primary school's Extern.dat with a line whose pupils are no number
// and a line of a length no layout has: both are named, the reading goes
// on past them, and only the good lines become teaching lines.
TEST(Journey, BrokenExternDatLines)
{
    const QString school = QStringLiteral("100001");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    const QString file = WriteImportFile(j, QStringLiteral("Verwaltung/Extern.dat"),
                                         "03A GK 4M   BER 22110   \r\n"
                                         "04A GK 4D   KLE ab120   \r\n"
                                         "zu kurz\r\n"
                                         "2EA GK 5D   SON 23110   \r\n");
    j.menu(BelegePath({"UVD223 - Unterrichtsverteilung"}));
    ASSERT_TRUE(j.window(QStringLiteral("frmUVD223"))) << "the teaching window does not open";
    j.takeBoxes();
    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("4 Zeilen gelesen: 2 übernommen, 2 abgelehnt."));
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Extern.dat")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "the import did not end as a person expects";
    const auto boxes = j.takeBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    const QString notice = boxes.first().text;
    for (const char* named : {"Zeile 2, Feld SchGes: „ab“ ist keine Zahl.",
                              "Zeile 3: die Zeile ist 7 Zeichen lang, erwartet werden 24, 27, 64 oder 67."})
        EXPECT_TRUE(notice.contains(QString::fromUtf8(named))) << named << "\n" << notice.toStdString();
    for (const auto& box : boxes)
        EXPECT_FALSE(box.text.contains(u"Typen unverträglich")) << box.text.toStdString();
    EXPECT_EQ(Texts(j, QStringLiteral("SELECT U71JG & U71P & ' ' & U71FACH FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR"),
                    {school}),
              (QStringList{QStringLiteral("03A M"), QStringLiteral("2EA D")}));

    // A file of nothing but a broken line: the notice names it, and no
    // question about the school's teaching lines is asked, which stay.
    const QString broken = WriteImportFile(j, QStringLiteral("Verwaltung/Extern2.dat"), "04A GK 4D   KLE ab120   \r\n");
    j.expectFileDialog(broken);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("1 Zeile gelesen: 0 übernommen, 1 abgelehnt."));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Extern.dat")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "the import did not end as a person expects";
    EXPECT_EQ(j.takeBoxes().size(), 1);
    EXPECT_EQ(Texts(j, QStringLiteral("SELECT U71JG & U71P & ' ' & U71FACH FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR"),
                    {school}),
              (QStringList{QStringLiteral("03A M"), QStringLiteral("2EA D")}));
}

}  // namespace journeys
