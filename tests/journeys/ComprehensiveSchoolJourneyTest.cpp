// The survey year of the demo comprehensive school, 100003, through the
// windows.
#include "JourneySteps.h"

#include <gtest/gtest.h>

namespace journeys {
namespace comprehensive_school {

const QString kSchool = QStringLiteral("100003");

QStringList belege(std::initializer_list<const char*> steps)
{
    QStringList path{QStringLiteral("Belege")};
    for (const char* s : steps)
        path.append(QString::fromUtf8(s));
    return path;
}

TEST(Journey, ComprehensiveSchool)
{
    Journey j;
    StartSurveyYear(j, kSchool);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(j.menuItems({QStringLiteral("Belege")}),
              (QStringList{QStringLiteral("Adressen/Standorte"), QStringLiteral("LID123 - Lehrerdaten"),
                           QStringLiteral("KLD323 - Klassendaten"), QStringLiteral("UVD223 - Unterrichtsverteilung"),
                           QStringLiteral("SCD012 - Abgänge"), QStringLiteral("SCD011"),
                           QStringLiteral("Weitere Belege"), QStringLiteral("Kommentarfenster/Kontaktperson")}));
    EXPECT_EQ(j.menuItems(belege({"SCD011"})), QStringList{QStringLiteral("Religionszugehörigkeiten")});
    EXPECT_EQ(j.menuItems(belege({"Weitere Belege"})),
              (QStringList{QStringLiteral("Abiturprüfungsergebnisse"), QStringLiteral("Zuwanderungsgeschichte"),
                           QStringLiteral("Internatsplätze"), QStringLiteral("Wohnorte"),
                           QStringLiteral("Altersstrukur"), QStringLiteral("Deutschfördergruppen")}));

    // The school has no teachers yet: the first is typed in.
    EnterNewRow(j, {.menu = belege({"LID123 - Lehrerdaten"}),
                    .form = QStringLiteral("frmLID123"),
                    .cells = {{QStringLiteral("L61LEHK"), QStringLiteral("ADL")},
                              {QStringLiteral("L61LNAM"), QStringLiteral("Adler")},
                              {QStringLiteral("L61VNAM"), QStringLiteral("Eva")},
                              {QStringLiteral("L61TT"), QStringLiteral("12")},
                              {QStringLiteral("L61MM"), QStringLiteral("05")},
                              {QStringLiteral("L61JJ"), QStringLiteral("1975")},
                              {QStringLiteral("L61MW"), QStringLiteral("4")},
                              {QStringLiteral("L61NAT"), QStringLiteral("000")},
                              {QStringLiteral("L61RV"), QStringLiteral("L")},
                              {QStringLiteral("L61BA"), QStringLiteral("V")},
                              {QStringLiteral("L61PS"), QStringLiteral("25,5")}},
                    .table = QStringLiteral("Satz61")});
    WorkGridForm(j, {.menu = belege({"LID123 - Lehrerdaten"}),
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

    RunTotalCheck(j);
    j.quit();
}

}  // namespace comprehensive_school
}  // namespace journeys
