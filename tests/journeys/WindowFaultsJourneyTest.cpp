// Faults a second walk through the windows met, each a step of its own on a
// fresh demo installation.
#include "JourneySteps.h"

#include <QMdiSubWindow>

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

// The close button of a survey window's title bar leaves it as its "Exit"
// and Datei > "Schließen" do: the overview of the record counts is back with
// the Belege menu, the window's own menus are gone.
TEST(Journey, TitleBarCloses)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList items{QStringLiteral("KLD323 - Klassendaten"), QStringLiteral("LID123 - Lehrerdaten"),
                            QStringLiteral("UVD223 - Unterrichtsverteilung"), QStringLiteral("SCD012 - Abgänge")};
    j.takeBoxes();
    for (const QString& item : items) {
        SCOPED_TRACE(item.toStdString());
        j.menu({QStringLiteral("Belege"), item});
        QWidget* window = j.activeChild();
        ASSERT_TRUE(window) << "no window opened";
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_TRUE(sub) << "the window is no child window";
        EXPECT_TRUE(j.menuOffers({QStringLiteral("Summen")}) || !j.menuOffers({QStringLiteral("Belege")}));
        // What the title bar's close button does.
        sub->close();
        EXPECT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmGesamtDaten")) != nullptr
                                            && j.menuOffers({QStringLiteral("Belege")}); }))
            << "the overview and the Belege menu do not come back";
        EXPECT_FALSE(j.menuOffers({QStringLiteral("Summen")})) << "the window's menus stay";
        EXPECT_FALSE(j.menuOffers({QStringLiteral("Bearbeiten")})) << "the window's menus stay";
        EXPECT_TRUE(j.takeBoxes().isEmpty());
    }
    j.quit();
}

}  // namespace window_faults
}  // namespace journeys
