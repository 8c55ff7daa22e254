/*
 * Drives the two school and residence filter dialogs and their help window as a user would,
 * against a small prepared database, and checks what they leave behind in the shared application
 * object. A test types into a combo box, calls listLostFocus to turn the text into a key in a
 * neighbouring text field, then clicks a numbered button. A search stores a bound statement in
 * t.app, and several tests run that statement to see which rows it selects. The seeded keys and
 * the expected rows depend on each other, so changing one means changing the other.
 */
#include "school/ui/FilterHelpWindow.h"
#include "school/ui/WohnortSuch.h"
#include "school/ui/frmHerkSuch.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "school/FilterHelpTexts.h"
#include "school/OriginFilters.h"
#include "support/InstalledSchool.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace school::ui;
using testing_support::InstalledSchool;
using namespace Qt::StringLiterals;

namespace {

// GoogleTest builds a new fixture for each test, so a filter stored in t.app by one test is not
// seen by the next.
class FilterDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here keeps the test body from running, so no dialog is judged on a
        // half-prepared installation.
        ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI"_s, u"LID123"_s,
                                                       u"Vergleichsdatum1"_s, u"20230801"_s)
                        .ok());
        // The one school the origin searches look for. Its Regschl has six digits, while
        // zlt_plz_ort below holds eight: 05314000 there corresponds to 314000 here.
        t.directory(u"INSERT INTO DBS (Schulnr, SF, ABez1, Strasse, Ort, Regschl, SchBetrSchl) VALUES "
                    u"('150031', '02', 'Grundschule Am Markt', 'Markt 1', 'Bonn', '314000', 0)"_s);
        // The key tables are emptied first because the tests compare exact combo box counts and
        // exact result lists; leftover rows would break both.
        t.keyTables(u"DELETE FROM zlt_plz_ort"_s);
        t.keyTables(u"DELETE FROM Bundesländer"_s);
        t.keyTables(u"DELETE FROM RBtabelle"_s);
        t.keyTables(u"DELETE FROM Kreistabelle"_s);
        // The keys nest by prefix: region 053 contains counties 05314 and 05315, which contain
        // places 05314000 and 05315000. Region 055 gets no county, which gives the residence test
        // its empty case.
        t.keyTables(u"INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES ('05314000', '53111', 'Bonn', 1)"_s);
        t.keyTables(u"INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES ('05315000', '50667', 'Köln', 1)"_s);
        t.keyTables(u"INSERT INTO RBtabelle (RBSchl, ABez1) VALUES ('053', 'Köln')"_s);
        t.keyTables(u"INSERT INTO RBtabelle (RBSchl, ABez1) VALUES ('055', 'Münster')"_s);
        t.keyTables(u"INSERT INTO Kreistabelle (KreisSchl, ABez1) VALUES ('05314', 'Bonn, Stadt')"_s);
        t.keyTables(u"INSERT INTO Kreistabelle (KreisSchl, ABez1) VALUES ('05315', 'Köln, Stadt')"_s);
    }

    // Declared in the fixture so that it outlives the dialogs, which are locals of the test bodies
    // and are constructed with t.app.
    InstalledSchool t;
};

TEST_F(FilterDialogsTest, TheOriginDialogOffersItsListsAndHasNoCloseBox)
{
    frmHerkSuch general(t.app, false);
    EXPECT_EQ(general.objectName(), u"HerkSuch"_s);
    EXPECT_EQ(general.windowTitle(), u"Herkunftsschulen in der Auswahlbox (Sp. 609) selektieren"_s);
    EXPECT_FALSE(general.windowFlags() & Qt::WindowCloseButtonHint);
    // findText returns -1 for a missing entry, so 0 or more means the school form is offered.
    EXPECT_GE(general.Combo0()->findText(u"Grundschule"_s), 0);
    // One entry for each row of zlt_plz_ort, Bonn and Köln.
    EXPECT_EQ(general.Combo1()->count(), 2);
    EXPECT_EQ(general.roCommand(5)->text(), u"&Starten"_s);
    EXPECT_EQ(general.roCommand(3)->text(), u"Auswahl &Zurücksetzen"_s);

    frmHerkSuch vocational(t.app, true);
    EXPECT_EQ(vocational.objectName(), u"HerkSuchBK"_s);
    // The second constructor argument changes the offered forms: with true, Grundschule is gone
    // while Gymnasium stays.
    EXPECT_LT(vocational.Combo0()->findText(u"Grundschule"_s), 0);
    EXPECT_GE(vocational.Combo0()->findText(u"Gymnasium"_s), 0);
}

TEST_F(FilterDialogsTest, ASearchThatFindsNothingKeepsTheDialogAndTheStatement)
{
    frmHerkSuch dialog(t.app, false);
    dialog.show();
    dialog.Text1()->setText(u"Gibt es nicht"_s);
    dialog.roCommand(5)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(t.ui.lastMessage().text, u"Keine Herkunftsschulen mit den angegebenen Bedingungen vorhanden"_s);
    // The statement is stored even though nothing was found. The typed name travels as a
    // parameter, in upper case and between asterisks, not as part of the SQL text.
    EXPECT_TRUE(t.app.OriginSchoolList.statement.contains(u"Like ?"_s));
    EXPECT_TRUE(t.app.OriginSchoolList.params.contains(u"*GIBT ES NICHT*"_s));

    // Esc does not close it; a search that finds a school does.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialog.Combo1()->setEditText(u"bonn"_s);
    // Setting the text from code moves no focus, so the handler is called by hand; 1 stands for
    // Combo1. It ignores case here: "bonn" yields 314000.
    dialog.listLostFocus(1);
    EXPECT_EQ(dialog.Text2()->text(), u"314000"_s);
    dialog.Text1()->setText(u"markt"_s);
    dialog.roCommand(5)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Running the stored statement with its parameters proves that the pair fits together, which
    // comparing SQL text would not.
    auto rows = t.app.db.AdminDb->firstColumn(t.app.OriginSchoolList.statement, t.app.OriginSchoolList.params);
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(rows.value(), QVariantList{u"150031"_s});
}

TEST_F(FilterDialogsTest, AnAmbiguousFormEmptiesTheListAndCancelChangesNothing)
{
    // A recognisable placeholder, compared but not executed, so any write by the dialog would
    // show.
    t.app.OriginSchoolList = {u"vorher"_s, {u"1"_s}};
    frmHerkSuch dialog(t.app, false);
    dialog.show();
    dialog.Combo0()->setEditText(u"Förderschule"_s);
    dialog.listLostFocus(0);
    EXPECT_EQ(t.ui.lastMessage().text, u"Schulform nicht eindeutig."_s + t.app.LineBreak
                                           + u"Bitte wählen Sie aus der Auswahlliste die eindeutige Schulform aus."_s);
    // An ambiguous entry clears both the visible text and the key field, so no earlier key can
    // linger behind an empty box.
    EXPECT_TRUE(dialog.Combo0()->currentText().isEmpty());
    EXPECT_TRUE(dialog.Text3()->text().isEmpty());
    dialog.Combo0()->setEditText(u"Gymn"_s);
    dialog.listLostFocus(0);
    // A fragment is enough when it fits a single form: "Gymn" resolves to key 20.
    EXPECT_EQ(dialog.Text3()->text(), u"20"_s);
    dialog.roCommand(2)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(t.app.OriginSchoolList, (platform::db::BoundStatement{u"vorher"_s, {u"1"_s}}));
}

// The window's close button closes each filter dialog as "&Abbrechen" does,
// although none is asked for: a desktop may show one all the same.
TEST_F(FilterDialogsTest, TheWindowsCloseButtonClosesWithoutChange)
{
    t.app.OriginSchoolList = {u"vorher"_s, {u"1"_s}};
    t.app.ResidencePlaceFilter = {u"vorher"_s, {u"1"_s}};
    frmHerkSuch general(t.app, false);
    frmHerkSuch vocational(t.app, true);
    WohnortSuch residence(t.app);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&general, &vocational, &residence}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        // By default QDialog answers a close event with reject() and ignores the event if the
        // dialog is still visible. frmHerkSuch stays open on reject(), so closing has to work by
        // another route; close() returns false if the event was ignored.
        EXPECT_TRUE(dialog->close());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_EQ(t.app.OriginSchoolList, (platform::db::BoundStatement{u"vorher"_s, {u"1"_s}}));
    EXPECT_EQ(t.app.ResidencePlaceFilter, (platform::db::BoundStatement{u"vorher"_s, {u"1"_s}}));
}

TEST_F(FilterDialogsTest, FavouritesAndResetClose)
{
    frmHerkSuch dialog(t.app, false);
    dialog.show();
    dialog.roCommand(4)->click();
    EXPECT_FALSE(dialog.isVisible());
    // With no favourites to offer, the button reports this, still closes the dialog and falls back
    // to the full list for RefDate.
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Keine Auswahl vorhanden."_s));
    const school::OriginDates d = school::OriginDatesOf(t.app);
    EXPECT_EQ(t.app.OriginSchoolList, school::GeneralFullList(d, d.RefDate));

    frmHerkSuch again(t.app, false);
    again.show();
    again.roCommand(3)->click();
    EXPECT_FALSE(again.isVisible());
    // Reset also stores the full list, but built with AugStart instead of RefDate; the two buttons
    // are not interchangeable.
    EXPECT_EQ(t.app.OriginSchoolList, school::GeneralFullList(d, d.AugStart));
}

TEST_F(FilterDialogsTest, TheResidenceDialogFiltersByDistrict)
{
    WohnortSuch dialog(t.app);
    EXPECT_EQ(dialog.windowTitle(), u"Wohnorte in der Auswahlbox selektieren"_s);
    EXPECT_EQ(dialog.Combo0()->count(), 2);
    EXPECT_EQ(dialog.Combo1()->count(), 2);
    dialog.show();
    // A region offers its own counties only: Münster none of the two.
    dialog.Combo0()->setEditText(u"Münster"_s);
    dialog.listLostFocus(0);
    EXPECT_EQ(dialog.Text0()->text(), u"055"_s);
    // Both county keys begin with 053, so region 055 leaves the list empty.
    EXPECT_EQ(dialog.Combo1()->count(), 0);
    // A county of another region is a second choice.
    dialog.Combo1()->setEditText(u"Bonn, Stadt"_s);
    dialog.listLostFocus(1);
    // The county is resolved although the list is empty at this point, so typed text is not
    // limited to the entries on offer.
    EXPECT_EQ(dialog.Text1()->text(), u"05314"_s);
    dialog.roCommand(5)->click();
    // 05314 does not lie in 055, so the search is refused and the dialog stays open for
    // correction.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(t.ui.lastMessage().text, u"Bitte nur eine Auswahl treffen"_s);
    // Its own region takes it: the region offers both its counties, the
    // chosen one stays, and the search is the county's.
    dialog.Combo0()->setEditText(u"Köln"_s);
    dialog.listLostFocus(0);
    EXPECT_EQ(dialog.Text0()->text(), u"053"_s);
    EXPECT_EQ(dialog.Combo1()->count(), 2);
    // Refilling the list for the new region must not drop a county that belongs to it.
    EXPECT_EQ(dialog.Combo1()->currentText(), u"Bonn, Stadt"_s);
    dialog.roCommand(5)->click();
    EXPECT_FALSE(dialog.isVisible());
    auto rows = t.app.db.KeyTablesDb->firstColumn(
        t.app.ResidencePostcodeList.statement, t.app.ResidencePostcodeList.params);
    ASSERT_TRUE(rows.ok());
    // Köln's 50667 would appear as well if the region were searched instead of the county 05314.
    EXPECT_EQ(rows.value(), (QVariantList{u"53111"_s}));

    WohnortSuch region(t.app);
    region.show();
    region.Combo0()->setEditText(u"Köln"_s);
    region.listLostFocus(0);
    region.roCommand(5)->click();
    EXPECT_FALSE(region.isVisible());
    rows = t.app.db.KeyTablesDb->firstColumn(t.app.ResidencePostcodeList.statement,
                                             t.app.ResidencePostcodeList.params);
    ASSERT_TRUE(rows.ok());
    // List comparison respects order: 50667 comes first although Bonn's row was inserted before
    // Köln's.
    EXPECT_EQ(rows.value(), (QVariantList{u"50667"_s, u"53111"_s}));

    WohnortSuch reset(t.app);
    reset.show();
    reset.roCommand(3)->click();
    // Unlike the origin dialog, which stores a full list on reset, this one leaves an empty
    // statement.
    EXPECT_TRUE(t.app.ResidencePostcodeList.statement.isEmpty());
}

TEST_F(FilterDialogsTest, HelpWindowsShowTheirTextAndCloseOnlyByExit)
{
    const QString expected =
        u"Hier können Sie die Menge der Herkunftsschulen, die in der Auswahlbox in Spalte 609 angeboten werden, "
        u"selektieren.\n\nSie haben die Möglichkeit, eine Schulform, eine Schulbezeichnung und einen Ort "
        u"auszuwählen.\nAuch Teil-Zeichenketten können eingegeben werden z. B. 'grundsch'.\nIst die "
        u"Teil-Zeichenkette bei Schulform oder Ort mehrdeutig, werden in der Auswahlbox die möglichen Werte "
        u"angeboten.\nAlle drei Auswahlkriterien können kombiniert werden.\n\nSie haben ferner die Möglichkeit, "
        u"Ihre im Menüpunkt\n'Hilfe/Häufig verwendete Herkunftsschulnummern'\neingetragenen Herkunftsschulen in der "
        u"Auswahlbox zur Eingabe bereitzustellen.\n\nDurch Drücken der Schaltfläche 'Auswahl Zurücksetzen' steht "
        u"Ihnen die ursprüngliche Menge der Herkunftsschulen in der Auswahlbox wieder zur Verfügung.\n"_s;
    EXPECT_EQ(school::OriginFilterHelpText(), expected);
    EXPECT_TRUE(school::ResidenceFilterHelpText().startsWith(
        u"Hier können Sie die Menge der Wohnorte, die in der Auswahlbox des Belegs KLD(Wohnorte) angeboten werden, "
        u"selektieren.\n\nSie haben die Möglichkeit Wohnorte eines Kreises"_s));
    EXPECT_TRUE(school::ResidenceFilterHelpText().endsWith(u"der Wohnorte in der Auswahlbox wieder zur Verfügung.\n"_s));

    FilterHelpWindow window(FilterHelpWindow::Topic::OriginSchools);
    EXPECT_EQ(window.objectName(), u"frmHSNRHelp"_s);
    EXPECT_EQ(window.windowTitle(), u"Hilfe"_s);
    // The same expected string is checked against the text function and the label, so the window
    // must show it unaltered.
    EXPECT_EQ(window.Label1()->text(), expected);
    EXPECT_TRUE(window.Label1()->font().bold());
    window.show();
    // Neither a toolbar name other than the exit entry nor reject() may close the window; the
    // first toolbar action does.
    window.toolbarClicked(u"Weiter"_s);
    window.reject();
    EXPECT_TRUE(window.isVisible());
    window.roCoolbar1()->actions().front()->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(FilterHelpWindow(FilterHelpWindow::Topic::Residences).objectName(), u"frmORTHelp"_s);
}

}  // namespace

namespace {

// The pictures of docs/, taken on demand: KVQ_SCREENSHOT_DIR=docs under Xvfb.
TEST_F(FilterDialogsTest, PictureForTheDocumentation)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    // An unset and an empty variable are treated alike, so ordinary runs skip the picture.
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR is not set";
    frmHerkSuch dialog(t.app, false);
    dialog.show();
    dialog.Combo0()->setEditText(u"Grundschule"_s);
    // Lets pending show, layout and paint events run before the dialog is grabbed.
    QApplication::processEvents();
    // save() takes the format from the .png suffix and does not create the folder, so a missing
    // one fails the test.
    ASSERT_TRUE(dialog.grab().save(folder + u"/HerkSuch.png"_s));
}

}  // namespace
