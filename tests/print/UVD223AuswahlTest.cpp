/*
 * Drives the UVD223Auswahl sort dialog by clicking its buttons and reading the results back from
 * the shared app settings. The fixture hands the dialog a callback that counts preview requests,
 * so a test can tell whether a click reached the print step. One test reads captions and enabled
 * options per school form, one follows OK into the print settings, and one checks that cancelling
 * leaves the sort order as it was.
 */
#include "print/ui/UVD223Auswahl.h"

#include "core/App.h"
#include "support/Screenshots.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using print::ui::UVD223Auswahl;
using testing_support::saveScreenshot;
using namespace Qt::StringLiterals;

namespace {

class UVD223AuswahlTest : public testing::Test {
protected:
    testing_support::TestApp t;
    int previews = 0;

    // The school form has to be in place before the dialog is built, since captions and enabled
    // options depend on it. No parent is passed and the callback captures the fixture, so each
    // test deletes its dialog before it ends.
    UVD223Auswahl* open(const QString& schoolForm)
    {
        t.app.school.SchoolForm = schoolForm;
        auto* dialog = new UVD223Auswahl(t.app, [this] { ++previews; });
        dialog->show();
        return dialog;
    }
};

TEST_F(UVD223AuswahlTest, CaptionsAndEnabledOptionsFollowTheSchoolForm)
{
    struct Case {
        QString form;
        QString second;
        bool partClass;  // option 2
        bool teacher;    // option 4
    };
    const Case cases[] = {
        {u"GY"_s, u"Jahrgang/Parallelität"_s, false, true},
        {u"BK "_s, u"Klassenkurzbezeichnung"_s, true, true},
        {u"SB"_s, u"Klassenkurzbezeichnung"_s, true, true},
        {u"FW"_s, u"Jahrgang/ Bildungsbereich"_s, false, false},
        {u"WB"_s, u"Semesternummer/Schulformkennz."_s, false, true},
        {u"KL"_s, u"Jahrgang/Parallelität"_s, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        QPointer<UVD223Auswahl> dialog = open(c.form);
        EXPECT_EQ(dialog->windowTitle(), u"Auswahl UVD223"_s);
        EXPECT_EQ(dialog->frasortieren1()->title(), u"Sortieren nach"_s);
        const QStringList captions{u"Unterrichtseinheitennummer "_s, c.second, u"TKM"_s, u"Fach"_s,
                                   u"Lehrerkurzbezeichnung "_s};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dialog->optsort(i)->text(), captions[i]) << i;
        EXPECT_TRUE(dialog->optsort(0)->isChecked());
        EXPECT_TRUE(dialog->optsort(1)->isEnabled());
        EXPECT_EQ(dialog->optsort(2)->isEnabled(), c.partClass);
        EXPECT_TRUE(dialog->optsort(3)->isEnabled());
        EXPECT_EQ(dialog->optsort(4)->isEnabled(), c.teacher);
        EXPECT_EQ(dialog->cmdOK()->text(), u"&OK"_s);
        EXPECT_EQ(dialog->cmdAbbrechen()->text(), u"&Abbrechen"_s);
        if (c.form == u"BK ")
            saveScreenshot(*dialog, "uvd223-auswahl.png");
        delete dialog;
    }
}

TEST_F(UVD223AuswahlTest, OkSetsTheOrderAndShowsThePreview)
{
    struct Case {
        bool blank;
        int option;
    };
    for (const Case& c : {Case{false, 3}, Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.option);
        previews = 0;
        // 4 is none of the options clicked below, so an order that OK failed to write would show
        // up.
        t.app.print.TeachingPrintSortOrder = 4;
        t.app.print.PrintBlankForm = c.blank;
        t.app.print.BlankFormLines = 0;
        t.app.print.BlankFormCopies = 3;
        QPointer<UVD223Auswahl> dialog = open(u"GY"_s);
        // For GY option 2 is disabled, and click() on a disabled button does nothing, which is why
        // the cases use only 3, 1 and 0.
        dialog->optsort(c.option)->click();
        dialog->cmdOK()->click();
        QApplication::processEvents();
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(t.app.print.TeachingPrintSortOrder, c.option);
        // With a blank form OK turns 0 lines into 50 and 3 copies into 1; without one both keep
        // their starting values.
        EXPECT_EQ(t.app.print.BlankFormLines, c.blank ? 50 : 0);
        EXPECT_EQ(t.app.print.BlankFormCopies, c.blank ? 1 : 3);
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
        // If the dialog has already destroyed itself, the QPointer is null and the delete does
        // nothing.
        delete dialog.data();
    }
}

TEST_F(UVD223AuswahlTest, CancelPrintsNothing)
{
    t.app.print.TeachingPrintSortOrder = 2;
    QPointer<UVD223Auswahl> dialog = open(u"BK"_s);
    dialog->optsort(4)->click();
    dialog->cmdAbbrechen()->click();
    QApplication::processEvents();
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(t.app.print.TeachingPrintSortOrder, 2);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    delete dialog.data();
}

}  // namespace
