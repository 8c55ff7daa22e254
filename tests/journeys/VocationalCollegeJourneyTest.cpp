// The survey year of the demo vocational college, 100005, through the
// windows.
#include "JourneySteps.h"

#include <gtest/gtest.h>

namespace journeys {
namespace {

const QString kVocationalCollege = QStringLiteral("100005");

QStringList vocationalBelege(std::initializer_list<const char*> path)
{
    QStringList out{QStringLiteral("Belege")};
    for (const char* step : path)
        out.append(QString::fromUtf8(step));
    return out;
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
    EXPECT_EQ(j.menuItems(vocationalBelege({"SCD011"})).join(u'|'), QStringLiteral("Religionszugehörigkeiten"));
    EXPECT_EQ(j.menuItems(vocationalBelege({"Weitere Belege"})).join(u'|'),
              QStringLiteral("Abiturprüfungsergebnisse|Zuwanderungsgeschichte|Internatsplätze|Wohnorte|Altersstrukur|"
                             "Ausbildungsort/Ausbild. der Berufsschüler|Deutschfördergruppen"));

    WorkGridForm(j, {.menu = vocationalBelege({"LID123 - Lehrerdaten"}),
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
    WorkGridForm(j, {.menu = vocationalBelege({"KLD323 - Klassendaten"}),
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
    WorkGridForm(j, {.menu = vocationalBelege({"UVD223 - Unterrichtsverteilung"}),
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

    RunTotalCheck(j);
    j.quit();
}

}  // namespace
}  // namespace journeys
