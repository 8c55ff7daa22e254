/*
 * Checks the dialog for deleting data: which boxes a primary school sees, how the box for all data
 * acts on the others, and when the OK button really deletes. The dialog is worked by clicks, while
 * the message box is replaced by queued answers and a list of messages. One finding and one total
 * check are stored beforehand, and their counts tell whether anything was deleted.
 */
#include "errors/ui/frmLoeschen.h"

#include "core/App.h"
#include "support/InstalledSchool.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

using errors::ui::frmLoeschen;
using platform::ui::Answer;

namespace {

// Both seeded rows belong to school 100001, the one that the two counters ask for.
class DeleteDialogUiTest : public testing::Test {
protected:
    void SetUp() override
    {
        t.app.school.SchoolForm = QStringLiteral("G ");
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART) VALUES ('100001', 8, '1a', 'CA1', '1')"));
        t.admin(QStringLiteral("INSERT INTO GesamtPrüfung (zSNR, Erhebung, PlDatum) VALUES ('100001', 4, '02.05.2023')"));
    }
    qint64 findings() { return t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = '100001'")); }
    qint64 totalChecks() { return t.adminCount(QStringLiteral("SELECT * FROM GesamtPrüfung WHERE zSNR = '100001'")); }

    testing_support::InstalledSchool t;
};

TEST_F(DeleteDialogUiTest, ShowsTheBoxesOfAPrimarySchool)
{
    // The option is set before the dialog is built, since the boxes are looked at without any
    // further call.
    t.app.options.ResidenceSheetOption = true;
    frmLoeschen dialog(t.app);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Daten löschen"));
    // isVisibleTo tells whether the box would show if the dialog did, so the dialog need not be
    // shown.
    EXPECT_FALSE(dialog.Check1(5)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Check1(9)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Check1(15)->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.Check1(4)->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.Check1(16)->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.Check1(1)->text(),
              QStringLiteral("KLD323-Daten löschen (einschl. Wohnorte, Altersstruktur, Zuwanderungsgeschichte)"));
}

TEST_F(DeleteDialogUiTest, AllDataClickUnticksTheFormBoxes)
{
    frmLoeschen dialog(t.app);
    dialog.Check1(2)->click();
    dialog.Check1(17)->click();
    // Ticking box 0 clears box 2 but leaves box 17 alone. While box 0 is ticked, a click on box 3
    // has no effect.
    dialog.Check1(0)->click();
    EXPECT_FALSE(dialog.Check1(2)->isChecked());
    EXPECT_TRUE(dialog.Check1(17)->isChecked());
    dialog.Check1(3)->click();
    EXPECT_FALSE(dialog.Check1(3)->isChecked());
}

TEST_F(DeleteDialogUiTest, WithoutChoiceTheDialogStaysOpenWithAMessage)
{
    frmLoeschen dialog(t.app);
    dialog.show();
    dialog.roCommand1(0)->click();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Bitte wählen Sie zu löschende Daten oder 'Abbrechen'"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(findings(), 1);
}

TEST_F(DeleteDialogUiTest, ResetOfTheCheckResultsWaitsForTheConfirmation)
{
    {
        frmLoeschen dialog(t.app);
        dialog.Check1(10)->click();
        // The answer is queued before the click that raises the question.
        t.ui.queueAnswer(Answer::No);
        dialog.roCommand1(0)->click();
        // "No" keeps the data, yet the dialog still closes as accepted.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Möchten Sie die Daten wirklich löschen?"));
        EXPECT_EQ(findings(), 1);
        EXPECT_EQ(totalChecks(), 1);
    }
    // A new dialog is needed, as the first one has closed; this time both counts fall from 1 to 0.
    frmLoeschen dialog(t.app);
    dialog.Check1(10)->click();
    t.ui.queueAnswer(Answer::Yes);
    dialog.roCommand1(0)->click();
    EXPECT_EQ(findings(), 0);
    EXPECT_EQ(totalChecks(), 0);
}

}  // namespace
