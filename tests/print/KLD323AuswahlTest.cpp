// The selection dialog of the class-data printout, offscreen.
#include "print/ui/KLD323Auswahl.h"

#include "core/App.h"
#include "support/Screenshots.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using print::ui::KLD323Auswahl;
using testing_support::saveScreenshot;
using namespace Qt::StringLiterals;

namespace {

// Opens the dialog on a test application and counts in previews how often it asks for the preview.
// What the dialog hands over is read from t.app.print.
class KLD323AuswahlTest : public testing::Test {
protected:
    // School form and blank flag are set before the dialog is shown, because it fits its options
    // to them on opening. The caller holds the result in a QPointer: OK and Abbrechen make the
    // dialog delete itself, and a plain pointer would dangle.
    KLD323Auswahl* open(const QString& schoolForm, bool blank = false)
    {
        t.app.school.SchoolForm = schoolForm;
        t.app.print.PrintBlankForm = blank;
        auto* dialog = new KLD323Auswahl(t.app, [this] { ++previews; });
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    testing_support::TestApp t;
    int previews = 0;
};

TEST_F(KLD323AuswahlTest, ActivationFitsTheOrderToTheSchoolForm)
{
    struct Case {
        QString form;
        int selected;
        bool teacher;  // "Lehrer/ Lehrerin" enabled
        bool running;  // "Lfd.nr./  TKM" enabled
    };
    // "G " and "SB " carry a trailing blank, so the fitting has to cope with padded school forms.
    // BK gets the third option selected and all three enabled, WB only the first one enabled and
    // selected.
    const Case cases[] = {
        {u"G "_s, 0, true, false}, {u"GY"_s, 0, true, false}, {u"BK"_s, 2, true, true},
        {u"SB "_s, 2, true, true}, {u"WB"_s, 0, false, false}, {u"FW"_s, 0, false, false},
        {u"AR"_s, 0, true, false}, {u"AG"_s, 0, true, false},  {u"KL"_s, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        QPointer<KLD323Auswahl> d = open(c.form);
        EXPECT_EQ(d->windowTitle(), u"Auswahl KLD323"_s);
        EXPECT_EQ(d->frasortieren()->title(), u"Sortieren nach"_s);
        EXPECT_EQ(d->fradaten()->title(), u"Daten"_s);
        const QStringList captions{u"Klassenkurzbez."_s, u"Lehrer/ Lehrerin"_s, u"Lfd.nr./  TKM"_s};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d->Optsort(i)->text(), captions[i]);
            EXPECT_EQ(d->Optsort(i)->isChecked(), i == c.selected) << i;
        }
        EXPECT_EQ(d->Optdaten(0)->text(), u"alle"_s);
        EXPECT_EQ(d->Optdaten(1)->text(), u"nur Klassendaten"_s);
        EXPECT_TRUE(d->Optdaten(0)->isChecked());
        EXPECT_TRUE(d->frasortieren()->isEnabled());
        EXPECT_TRUE(d->Optsort(0)->isEnabled());
        EXPECT_EQ(d->Optsort(1)->isEnabled(), c.teacher);
        EXPECT_EQ(d->Optsort(2)->isEnabled(), c.running);
        EXPECT_EQ(d->cmdOK()->text(), u"&OK"_s);
        EXPECT_EQ(d->cmdAbbrechen()->text(), u"&Abbrechen"_s);
        if (c.form == u"BK")
            saveScreenshot(*d, "kld323-auswahl.png");
        // No button was pressed in this case, so the dialog is still there and has to be deleted
        // by hand before the next one opens.
        delete d;
    }
}

TEST_F(KLD323AuswahlTest, OkHandsTheChoiceOverAndShowsThePreview)
{
    // A blank form would turn these into 36 and 1, so 50 and 3 show whether the blank-form path
    // was taken.
    t.app.print.BlankFormLines = 50;
    t.app.print.BlankFormCopies = 3;
    QPointer<KLD323Auswahl> d = open(u"GY"_s);
    // For GY the first option is preselected, so an order of 1 can only come from this choice.
    d->Optsort(1)->setChecked(true);
    d->Optdaten(1)->setChecked(true);
    d->cmdOK()->click();
    QApplication::processEvents();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(t.app.print.ClassPrintSortOrder, 1);
    EXPECT_EQ(t.app.print.ClassPrintExtent, 1);
    // A filled form leaves the blank-form values alone.
    EXPECT_EQ(t.app.print.BlankFormLines, 50);
    EXPECT_EQ(t.app.print.BlankFormCopies, 3);
    EXPECT_TRUE(d.isNull());

    // The first run left order and extent at 1. Here nothing is chosen, so 2 and 0 are the
    // dialog's own preselection for BK and show that OK writes both values again.
    d = open(u"BK"_s);
    d->cmdOK()->click();
    QApplication::processEvents();
    EXPECT_EQ(t.app.print.ClassPrintSortOrder, 2);
    EXPECT_EQ(t.app.print.ClassPrintExtent, 0);
}

TEST_F(KLD323AuswahlTest, BlankFormDisablesTheOrderAndTakes36Lines)
{
    QPointer<KLD323Auswahl> d = open(u"BK"_s, true);
    EXPECT_FALSE(d->frasortieren()->isEnabled());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(d->Optsort(i)->isEnabled()) << i;
    // The order is not fitted to the school form: the first option stays.
    EXPECT_TRUE(d->Optsort(0)->isChecked());
    // The extent remains a choice on a blank form; only the order is taken away.
    EXPECT_TRUE(d->Optdaten(1)->isEnabled());
    d->Optdaten(1)->setChecked(true);
    d->cmdOK()->click();
    QApplication::processEvents();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(t.app.print.BlankFormLines, 36);
    EXPECT_EQ(t.app.print.BlankFormCopies, 1);
    EXPECT_EQ(t.app.print.ClassPrintSortOrder, 0);
    EXPECT_EQ(t.app.print.ClassPrintExtent, 1);
    EXPECT_TRUE(d.isNull());
}

TEST_F(KLD323AuswahlTest, AbbrechenChangesNothing)
{
    // Each preset differs from what the dialog shows or would set: the first option is checked in
    // both groups, and a blank form takes 36 lines instead of 50.
    t.app.print.ClassPrintSortOrder = 1;
    t.app.print.ClassPrintExtent = 1;
    t.app.print.BlankFormLines = 50;
    QPointer<KLD323Auswahl> d = open(u"BK"_s, true);
    d->Optdaten(0)->setChecked(true);
    d->cmdAbbrechen()->click();
    QApplication::processEvents();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(t.app.print.ClassPrintSortOrder, 1);
    EXPECT_EQ(t.app.print.ClassPrintExtent, 1);
    EXPECT_EQ(t.app.print.BlankFormLines, 50);
}

}  // namespace
