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
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("wurden 2 Zeilen der Unterrichtsverteilung eingelesen."));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Unterrichtsdaten"), QStringLiteral("UVD.txt")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "the import did not end as a person expects";
    const auto boxes = j.takeBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last().title, QStringLiteral("Datenimport"));
    const QString notice = boxes.last().text;
    for (const char* named : {"3 Zeilen der Datei wurden nicht übernommen:",
                              "Zeile 3, Feld WoStd: „x“ ist keine Zahl.",
                              "Zeile 3, Feld SchGes: „abc“ ist keine Zahl.",
                              "Zeile 4: gehört zur selben Unterrichtseinheit wie Zeile 3",
                              "Zeile 6, Feld Fach: „XX“ ist das Platzhalterfach"})
        EXPECT_TRUE(notice.contains(QString::fromUtf8(named))) << named << "\n" << notice.toStdString();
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
    j.expectBox(QStringLiteral("OK"), QStringLiteral("wurden 2 Prüfungsergebnisse eingelesen."));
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

}  // namespace journeys
