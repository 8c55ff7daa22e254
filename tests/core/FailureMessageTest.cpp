#include "core/FailureMessage.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Every grid window words a row it could not add, store or delete the same
// way: the action, the line break the program uses, then number and text of
// the error, with the error icon and the title "Fehler!".
TEST(GridRowFailureMessageTest, ActionThenNumberAndTextOnTheNextLine)
{
    struct Case {
        QString action;
        platform::Error error;
        QString lineBreak;
        QString text;
    };
    const Case cases[] = {
        {QStringLiteral("Fehler beim Speichern der Datenzeile"), {3022, QStringLiteral("Doppelter Schlüssel")},
         QStringLiteral("\r\n"), QStringLiteral("Fehler beim Speichern der Datenzeile\r\n3022 Doppelter Schlüssel")},
        {QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile"), {-7, QStringLiteral("x")}, QStringLiteral("\n"),
         QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile\n-7 x")},
        {QStringLiteral("Fehler beim Löschen der Datenzeile"), {0, QString()}, QStringLiteral("\r\n"),
         QStringLiteral("Fehler beim Löschen der Datenzeile\r\n0 ")},
    };
    for (const Case& c : cases) {
        const platform::ui::Message m = core::GridRowFailureMessage(c.action, c.error, c.lineBreak);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.title, QStringLiteral("Fehler!"));
        EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
    }
}

}  // namespace
