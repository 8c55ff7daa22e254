/*
 * Checks the status line, the busy cursor and the key filters against a ScriptedMessageService,
 * which records text, cursor changes, event pumps and beeps instead of showing them. Each test
 * makes its own, so the counts start afresh.
 */
#include "core/KeyFilters.h"
#include "core/StatusLine.h"

#include "platform/ui/ScriptedMessageService.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(StatusLineTest, ShowsReadyTheTextOrTheBusyForm)
{
    platform::ui::ScriptedMessageService ui;
    SetStatusText(ui, QString(), true);
    EXPECT_EQ(ui.statusLine, QStringLiteral("Bereit"));  // busy is ignored without text
    SetStatusText(ui, QStringLiteral("Programminitialisierung"), false);
    EXPECT_EQ(ui.statusLine, QStringLiteral("Programminitialisierung"));
    SetStatusText(ui, QStringLiteral("Datenbank öffnen"), true);
    EXPECT_EQ(ui.statusLine, QStringLiteral("Datenbank öffnen, bitte warten..."));
}

TEST(StatusLineTest, BeginBusyLetsEventsRunThenShowsTheHourglass)
{
    platform::ui::ScriptedMessageService ui;
    {
        BusyScope busy(ui);
        EXPECT_EQ(ui.eventPumps, 1);
        EXPECT_TRUE(ui.busyCursor);
        // The second begin is not matched by a second end: when the scope closes, its one end
        // already turns the cursor off, which gives the history true, true, false.
        BeginBusy(ui);  // no nesting count
    }
    EXPECT_FALSE(ui.busyCursor);
    EXPECT_EQ(ui.busyHistory, (QList<bool>{true, true, false}));
}

TEST(KeyFiltersTest, LetDigitsAndEditKeysPassAndBeepOtherwise)
{
    platform::ui::ScriptedMessageService ui;
    struct Case { int key; int digitsOnly; int decimal; };
    // A filter returns the key to let it pass and 0 to swallow it. Backspace (8) and Escape (27)
    // pass, Enter (13) does not, and the comma passes only the decimal filter.
    const Case cases[] = {
        {'0', '0', '0'}, {'9', '9', '9'}, {8, 8, 8}, {27, 27, 27},
        {',', 0, ','}, {'.', 0, 0}, {'a', 0, 0}, {13, 0, 0},
    };
    int expectedBeeps = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(DigitsOnlyKeyFilter(ui, c.key), c.digitsOnly) << c.key;
        EXPECT_EQ(DecimalKeyFilter(ui, c.key), c.decimal) << c.key;
        // One beep is due for each swallowed key and filter: one for the comma and two each for
        // the point, "a" and Enter, seven in all.
        expectedBeeps += (c.digitsOnly == 0) + (c.decimal == 0);
    }
    EXPECT_EQ(ui.beeps, expectedBeeps);
}

}  // namespace
