// The survey year of the demo grammar school, 100002, through the windows.
#include "JourneySteps.h"

#include <gtest/gtest.h>

namespace journeys {
namespace {

const QString kSchool = QStringLiteral("100002");

TEST(Journey, Gymnasium)
{
    Journey j;
    StartSurveyYear(j, kSchool);
    ASSERT_FALSE(HasFatalFailure());

    WorkGridForm(j, {.menu = {QStringLiteral("Belege"), QStringLiteral("KLD323 - Klassendaten")},
                     .form = QStringLiteral("frmKLD323"),
                     .grid = 0,
                     .idColumn = QStringLiteral("K81SatzID"),
                     .row = 1,
                     .column = QStringLiteral("K81JG"),
                     .valid = QStringLiteral("06"),
                     .wrong = QStringLiteral("99"),
                     .message = QStringLiteral("Falscher Jahrgang."),
                     .mended = QStringLiteral("07"),
                     .table = QStringLiteral("Satz81"),
                     .tableId = QStringLiteral("K81SatzID"),
                     .checkedFlag = 3});

    RunTotalCheck(j);
    ImportDefaultData(j, QStringLiteral("LV100002.230"), QStringLiteral("Adressen, Lehrer und Vorjahresschüler"),
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});
    RunTotalCheck(j);
    const QStringList delivered = WriteDeliveryFile(j, kSchool);
    RestartKeepsEverything(j, kSchool);
    j.quit();
}

}  // namespace
}  // namespace journeys
