// Faults a second walk through the windows met, each a step of its own on a
// fresh demo installation.
#include "JourneySteps.h"

#include <gtest/gtest.h>

namespace journeys {
namespace window_faults {

QStringList belege(const char* item)
{
    return {QStringLiteral("Belege"), QString::fromUtf8(item)};
}

// The filter row of every grid window of the grammar school: switched on, it
// shows at once; typed into, it filters; with the lists on, a click shows
// the list of its cell.
TEST(Journey, FilterRows)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());

    FilterRowTakesTyping(j, {.menu = belege("UVD223 - Unterrichtsverteilung"),
                             .form = QStringLiteral("frmUVD223"),
                             .column = QStringLiteral("U71LEHK"),
                             .typed = QStringLiteral("TEI"),
                             .expected = QStringLiteral("TEI"),
                             .listColumn = QStringLiteral("U71JG")});
    FilterRowTakesTyping(j, {.menu = belege("KLD323 - Klassendaten"),
                             .form = QStringLiteral("frmKLD323"),
                             .column = QStringLiteral("K81P"),
                             .typed = QStringLiteral("B"),
                             .expected = QStringLiteral("B"),
                             .listColumn = QStringLiteral("K81JG")});
    FilterRowTakesTyping(j, {.menu = belege("LID123 - Lehrerdaten"),
                             .form = QStringLiteral("frmLID123"),
                             .column = QStringLiteral("L61LEHK"),
                             .typed = QStringLiteral("JUN"),
                             .expected = QStringLiteral("JUN"),
                             .listColumn = QStringLiteral("Fehler")});
    j.quit();
}

}  // namespace window_faults
}  // namespace journeys
