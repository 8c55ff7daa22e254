// The selection dialog of the teacher printout, offscreen.
#include "print/ui/LID123Auswahl.h"

#include "core/App.h"
#include "print/TeacherPrintSelection.h"
#include "support/Screenshots.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using print::ui::LID123Auswahl;
using testing_support::saveScreenshot;

// Opens the dialog on a test application and counts in previews how often it asks for the preview.
// The tests compare t.app.print before and after a button is pressed.
class LID123AuswahlTest : public testing::Test {
protected:
    LID123Auswahl* open()
    {
        auto* dialog = new LID123Auswahl(t.app, [this] { ++previews; });
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    testing_support::TestApp t;
    int previews = 0;
};

TEST_F(LID123AuswahlTest, CaptionsAndInitialStates)
{
    QPointer<LID123Auswahl> d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Auswahl LID123"));
    EXPECT_EQ(d->frasortieren()->title(), QStringLiteral("Sortieren nach"));
    EXPECT_EQ(d->fraDaten()->title(), QStringLiteral("Daten"));
    // The index of an option is the value handed over as sort order, so 1 stands for the name and
    // 0 for the abbreviation. The name is preselected although its index is the higher one.
    EXPECT_EQ(d->Optsort(1)->text(), QStringLiteral("Name"));
    EXPECT_EQ(d->Optsort(0)->text(), QStringLiteral("Abkürzung"));
    EXPECT_EQ(d->optdaten(0)->text(), QStringLiteral("alle"));
    EXPECT_EQ(d->optdaten(1)->text(), QStringLiteral("nur Grunddaten"));
    EXPECT_EQ(d->cmdOK()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(d->cmdAbbrechen()->text(), QStringLiteral("&Abbrechen"));
    EXPECT_TRUE(d->Optsort(1)->isChecked());
    EXPECT_FALSE(d->Optsort(0)->isChecked());
    EXPECT_TRUE(d->optdaten(0)->isChecked());
    EXPECT_TRUE(d->frasortieren()->isEnabled());
    saveScreenshot(*d, "LID123Auswahl.png");
    d->close();
}

TEST_F(LID123AuswahlTest, OkSetsTheRequestAndAsksForThePreviewOnce)
{
    struct Case {
        bool byCode;
        bool basicOnly;
        int sort;
        int extent;
    };
    // Only departures from the initial state are clicked. The last case clicks both and expects
    // 0/1; the first clicks nothing and expects the preselected 1/0.
    const Case cases[] = {{false, false, 1, 0}, {true, false, 0, 0}, {false, true, 1, 1}, {true, true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sort) + "/" + std::to_string(c.extent));
        // Starts each case from default print settings, so that nothing handed over by the case
        // before can satisfy the expectations.
        t.app.print = {};
        t.app.print.PrintFormCode = 403;
        // The dialog hands over 0 or 1 here, so a 7 left standing would show that OK did not write
        // the value.
        t.app.print.TeacherPrintSortOrder = 7;
        t.app.print.TeacherPrintExtent = 7;
        t.app.print.BlankFormLines = 50;
        previews = 0;
        QPointer<LID123Auswahl> d = open();
        if (c.byCode)
            d->Optsort(0)->click();
        if (c.basicOnly)
            d->optdaten(1)->click();
        d->cmdOK()->click();
        QApplication::processEvents();
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(t.app.print.TeacherPrintSortOrder, c.sort);
        EXPECT_EQ(t.app.print.TeacherPrintExtent, c.extent);
        // A filled form keeps its lines.
        EXPECT_EQ(t.app.print.BlankFormLines, 50);
        // The busy cursor has to be switched on first and be off again at the end. On an empty
        // history value(0) gives false, so a cursor that was not switched on fails here.
        EXPECT_EQ(t.ui.busyHistory.value(0), true);
        EXPECT_FALSE(t.ui.busyCursor);
        EXPECT_TRUE(d.isNull()) << "the dialog closes";
        // The history grows from case to case; without clearing it, entry 0 would still be that of
        // the first case.
        t.ui.busyHistory.clear();
    }
}

TEST_F(LID123AuswahlTest, ABlankFormHasNoOrderAndGetsItsLines)
{
    t.app.print.PrintBlankForm = true;
    // On a filled form the preselected name would hand over 1. The 0 must survive, as a blank form
    // has no option checked.
    t.app.print.TeacherPrintSortOrder = 0;
    t.app.print.BlankFormCopies = 3;
    QPointer<LID123Auswahl> d = open();
    EXPECT_FALSE(d->frasortieren()->isEnabled());
    EXPECT_FALSE(d->Optsort(0)->isEnabled());
    EXPECT_FALSE(d->Optsort(1)->isEnabled());
    EXPECT_FALSE(d->Optsort(0)->isChecked());
    EXPECT_FALSE(d->Optsort(1)->isChecked());
    d->optdaten(1)->click();
    d->cmdOK()->click();
    QApplication::processEvents();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(t.app.print.TeacherPrintSortOrder, 0) << "unchanged without a choice";
    EXPECT_EQ(t.app.print.TeacherPrintExtent, 1);
    EXPECT_EQ(t.app.print.BlankFormLines, 38);
    EXPECT_EQ(t.app.print.BlankFormCopies, 1);
}

TEST_F(LID123AuswahlTest, CancelLeavesTheRequestAsItWas)
{
    // Cancelling is checked for both kinds of form, since OK would write lines and copies only for
    // the blank one.
    for (bool blank : {false, true}) {
        SCOPED_TRACE(blank);
        t.app.print = {};
        t.app.print.PrintBlankForm = blank;
        t.app.print.TeacherPrintSortOrder = 0;
        t.app.print.TeacherPrintExtent = 1;
        // On a blank form OK would set 38 lines and 1 copy, so 50 and 2 reveal a cancel that
        // writes anyway.
        t.app.print.BlankFormLines = 50;
        t.app.print.BlankFormCopies = 2;
        QPointer<LID123Auswahl> d = open();
        d->Optsort(0)->click();
        d->optdaten(0)->click();
        d->cmdAbbrechen()->click();
        QApplication::processEvents();
        EXPECT_EQ(previews, 0);
        EXPECT_TRUE(d.isNull());
        EXPECT_EQ(t.app.print.TeacherPrintSortOrder, 0);
        EXPECT_EQ(t.app.print.TeacherPrintExtent, 1);
        EXPECT_EQ(t.app.print.BlankFormLines, 50);
        EXPECT_EQ(t.app.print.BlankFormCopies, 2);
    }
}

}  // namespace
