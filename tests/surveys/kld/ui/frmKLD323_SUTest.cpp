/*
 * Drives the pupil total sheets the way a user does and reads the outcome from the widgets, the
 * survey tables and the messages and beeps recorded by the test UI. Each test works on its own
 * InstalledSchool; the school kind is set before a sheet is built, because the sheet learns the
 * school only through the app. Most checks run without showing the window, while the focus tests
 * have to show and activate it and let Qt process its events. The general, vocational, special,
 * SG/SR and hospital sheets are covered, as are the buttons that open them.
 */
#include "surveys/kld/ui/frmKLD323_SU.h"
#include "surveys/kld/ui/frmKLD323KR_SU.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/kld/ClassFixture.h"
#include "surveys/kld/ui/frmKLD323.h"
#include "surveys/kld/ui/frmKLD323BK.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace surveys::kld::ui;
using namespace Qt::StringLiterals;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using surveys_testing::SetSchoolKind;
using testing_support::InstalledSchool;

namespace {

class frmKLD323_SUTest : public ::testing::Test {
protected:
    // Runs before each test body, so both tables are filled before a sheet is built. Satz84 and
    // Satz88 are left to the single tests, since whether those rows exist is part of what they
    // check.
    void SetUp() override { testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz81"_s, u"Satz02"_s}); }

    // The school is switched first: the constructor gets only the app and the sheet name, so
    // number and school form have to be in place by then. The caller owns the window, and as a
    // local it is gone before the fixture's app is.
    std::unique_ptr<frmKLD323_SU> open(const QString& number, const QString& schoolForm, const QString& sheet)
    {
        SetSchoolKind(t.app, number, schoolForm);
        return std::make_unique<frmKLD323_SU>(t.app, sheet);
    }

    // sendEvent delivers the key at once, so text and beeps can be checked on the next line. The
    // text argument is what a line edit would insert; Delete and Return are sent without one.
    static void key(QWidget* to, int code, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
    }

    // An accepted edit leaves the date 01.01.1950 in the school's row of Gesamtprüfung; this
    // counts the rows bearing that mark. Refused input has to leave the answer false.
    bool totalCheckOutdated()
    {
        return t.adminCount(u"SELECT * FROM Gesamtprüfung WHERE zSNR = ? AND PlDatum = '01.01.1950'"_s,
                            {t.app.school.CurrentSchoolNumber})
               > 0;
    }

    InstalledSchool t;
};

TEST_F(frmKLD323_SUTest, TheDemoSchoolSeesItsControlNumbersBesideTheClassSums)
{
    // With the Satz84 row already there, opening creates none, so rowCreated is false below. The
    // next test opens the same school without it and gets true.
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz84"_s, u"Satz88"_s});
    t.survey(u"UPDATE Satz88 SET HFehler = 1 WHERE zSNR = '100001'"_s);
    auto w = open(u"100001"_s, u"G "_s, u"frmKLD323_SU"_s);
    EXPECT_EQ(w->windowTitle(), u"Schülergesamtzahlen"_s);
    EXPECT_EQ(w->property("HelpContextID").toString(), u"323013191"_s);
    EXPECT_FALSE(w->loaded().rowCreated);
    EXPECT_EQ(w->box(u"K84S"_s)->text(), u"94"_s);
    // The address row with a hard finding is drawn red, as a class row is.
    {
        DataGrid* g = w->addressGrid();
        // The hook is called directly below, so the test stops here if none is set.
        ASSERT_TRUE(g->rowDrawn);
        platform::grid::RowStyle style;
        // One entry per column has to exist before the hook runs. The grid's own calls count rows
        // from 1, so row 1 is the first address.
        style.fill(g->model().columnCount());
        g->rowDrawn(1, style);
        // A Windows colour keeps red in its lowest byte: 255 is 0x0000FF, red 255 with no green or
        // blue.
        EXPECT_EQ(style.background.value(0), platform::ui::colorFromWindows(255));
    }
    EXPECT_EQ(w->sumLabel(u"K84S"_s)->text(), u"94"_s);
    EXPECT_EQ(w->sumLabel(u"K84SW"_s)->text(), u"47"_s);
    EXPECT_EQ(w->sumLabel(u"K84AL"_s)->text(), u"8"_s);
    // Lines 102 and 103 are on the sheet, hidden.
    ASSERT_NE(w->box(u"K84BUS"_s), nullptr);
    // The window is not shown in this test, so isVisible would be false for each box. isVisibleTo
    // tells whether the box would appear along with the window.
    EXPECT_FALSE(w->box(u"K84BUS"_s)->isVisibleTo(w.get()));
    EXPECT_FALSE(w->box(u"K84INTL"_s)->isVisibleTo(w.get()));
    EXPECT_TRUE(w->box(u"K84GEMU"_s)->isVisibleTo(w.get()));

    // The import counted one pupil "divers", the school none.
    EXPECT_EQ(w->importLabel(u"K84DIV"_s)->text(), u"1"_s);
    EXPECT_EQ(w->box(u"K84DIV"_s)->toolTip(),
              u"Die eingegebene Kontrollzahl weicht von der beim Import ermittelten Anzahl der Schüler ab."_s);
    EXPECT_TRUE(w->box(u"K84DIV"_s)->styleSheet().contains(u"yellow"_s));
    // Text set from code is compared with the import count as well: 1 against 1 removes both the
    // tooltip and the yellow.
    w->box(u"K84DIV"_s)->setText(u"1"_s);
    EXPECT_TRUE(w->box(u"K84DIV"_s)->toolTip().isEmpty());
    EXPECT_TRUE(w->box(u"K84DIV"_s)->styleSheet().contains(u"white"_s));

    DataGrid* g = w->addressGrid();
    EXPECT_FALSE(g->isHidden());
    EXPECT_TRUE(w->noAddressLabel()->isHidden());
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->cellText(1, u"K88ADKZ"_s), u"A"_s);
    EXPECT_EQ(g->cellText(1, u"SchülerKLD"_s), u"94"_s);
    EXPECT_EQ(g->footerText(u"K88ADKZ"_s), u"Summen"_s);
    EXPECT_EQ(g->footerText(u"SchülerKLD"_s), u"94"_s);
    EXPECT_EQ(g->footerText(u"K88S"_s), u"94"_s);
    // The class pupils stand right after the address key.
    const QHeaderView* header = g->view()->horizontalHeader();
    // Model indexes do not follow the order on screen once columns are moved, so the positions are
    // compared by visual index.
    EXPECT_EQ(header->visualIndex(g->model().columnIndex(u"SchülerKLD"_s)),
              header->visualIndex(g->model().columnIndex(u"K88ADKZ"_s)) + 1);
}

TEST_F(frmKLD323_SUTest, DigitsCountBackspaceToLettersAndDeleteAreRefused)
{
    auto w = open(u"100001"_s, u"G "_s, u"frmKLD323_SU"_s);
    EXPECT_TRUE(w->loaded().rowCreated);
    QLineEdit* box = w->box(u"K84S"_s);
    EXPECT_EQ(box->maxLength(), 4);
    box->setText(u"12"_s);
    box->setCursorPosition(2);
    // Filling the box from code has not marked the total check, so the mark found after the 7
    // comes from the typed digit.
    ASSERT_FALSE(totalCheckOutdated());

    key(box, Qt::Key_X, u"x"_s);
    EXPECT_EQ(box->text(), u"12"_s);
    EXPECT_EQ(t.ui.beeps, 1);
    EXPECT_FALSE(totalCheckOutdated());
    key(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), u"12"_s);

    key(box, Qt::Key_7, u"7"_s);
    EXPECT_EQ(box->text(), u"127"_s);
    EXPECT_TRUE(totalCheckOutdated());
    // Still the one beep of the refused letter: neither Delete nor the accepted digit added
    // another.
    EXPECT_EQ(t.ui.beeps, 1);

    // Closing stores the boxes; an emptied box is Null.
    w->box(u"K84SW"_s)->setText(u"60"_s);
    w->box(u"K84AL"_s)->clear();
    w->okButton()->click();
    // Joining with & turns Null into nothing, so Nz is needed to tell a stored Null from an empty
    // value, which would read "127|60|".
    EXPECT_EQ(t.surveyValue(u"SELECT K84S & '|' & K84SW & '|' & Nz(K84AL, 'null') FROM Satz84 WHERE zSNR = '100001'"_s)
                  .toString(),
              u"127|60|null"_s);
}

TEST_F(frmKLD323_SUTest, EnterWalksTheBoxesAndOnlyTheVocationalSheetWrapsAround)
{
    // Enter is pressed in the box "from" and the focus is expected in "to". Equal names mean that
    // the focus stays where it is.
    struct Case {
        const char* number;
        const char* form;
        const char* sheet;
        const char* from;
        const char* to;
    };
    // The last two rows differ only in the school: at the GY school Enter goes from K84GEMUW on to
    // K84DIV, at the "G " school it stays.
    const Case cases[] = {
        {"100005", "BK", "frmKLD323B_SU", "K84OAGR", "K84S"},
        {"100005", "BK", "frmKLD323B_SU", "K84BEHW", "K84X98"},
        {"100002", "GY", "frmKLD323_SU", "K84OAGR", "K84OAGR"},
        {"100002", "GY", "frmKLD323_SU", "K84GEMUW", "K84DIV"},
        {"100001", "G ", "frmKLD323_SU", "K84GEMUW", "K84GEMUW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.from);
        auto w = open(QString::fromLatin1(c.number), QString::fromLatin1(c.form), QString::fromLatin1(c.sheet));
        // A widget gets the keyboard focus only in a shown, active window, and the change may need
        // a pass of the event loop. The assertion below stops a case whose starting box did not
        // get it.
        w->show();
        QApplication::setActiveWindow(w.get());
        QLineEdit* from = w->box(QString::fromLatin1(c.from));
        from->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(from->hasFocus());
        key(from, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(w->box(QString::fromLatin1(c.to))->hasFocus());
        w->reject();
    }
}

TEST_F(frmKLD323_SUTest, AnEditedAddressCountIsStampedAndALetterIsRefused)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz88"_s});
    auto w = open(u"100005"_s, u"BK"_s, u"frmKLD323B_SU"_s);
    DataGrid* g = w->addressGrid();
    ASSERT_EQ(g->rowCount(), 1);
    // The college's classes at address A: none of structure Z01.
    EXPECT_EQ(g->cellText(1, u"SchülerKLD"_s), u"100"_s);
    // A count that is no whole number is refused, without a message.
    ASSERT_TRUE(g->validateCell);
    // The empty text is refused too, so a count cannot be blanked, and "1,5" fails because of its
    // decimal part.
    for (const char* refused : {"zwölf", "", "1,5"}) {
        QVariant typed = QString::fromUtf8(refused);
        EXPECT_FALSE(g->validateCell(1, u"K88S"_s, typed)) << refused;
    }
    QVariant typed = u"112"_s;
    EXPECT_TRUE(g->validateCell(1, u"K88S"_s, typed));
    // The key's list shows its address; the key itself stays.
    ASSERT_TRUE(g->cellList);
    platform::grid::qt::DropDownList list;
    g->cellList(1, g->model().columnIndex(u"K88ADKZ"_s), list);
    const auto entries = list.rows();
    ASSERT_TRUE(entries.ok());
    EXPECT_EQ(entries.value(), (QList<QStringList>{{u"A"_s, u"Schulstraße (Beispieldaten)"_s, u"5"_s}}));
    // Twips are 1/1440 inch, so the list is about 3.8 inches wide.
    EXPECT_EQ(list.listWidthTwips, 5500);
    QVariant otherKey = u"B"_s;
    EXPECT_FALSE(g->validateCell(1, u"K88ADKZ"_s, otherKey));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    GridModel& m = g->model();
    // The model counts rows from 0, so this is the row that validateCell above calls 1.
    // validateCell only judges a value; storing takes setCellValue and then commitPendingRow,
    // after which value, date stamp and footer are checked.
    ASSERT_TRUE(m.setCellValue(0, m.columnIndex(u"K88S"_s), u"112"_s));
    ASSERT_TRUE(g->commitPendingRow().ok());
    EXPECT_EQ(t.surveyValue(u"SELECT K88S FROM Satz88 WHERE zSNR = '100005'"_s).toInt(), 112);
    EXPECT_EQ(t.surveyValue(u"SELECT geändert FROM Satz88 WHERE zSNR = '100005'"_s).toDate(), t.app.today());
    EXPECT_EQ(g->footerText(u"K88S"_s), u"112"_s);
    EXPECT_TRUE(totalCheckOutdated());
}

TEST_F(frmKLD323_SUTest, WithoutVisibleAddressesTheSheetSaysSoButTheSgSrSheetShowsItsGrid)
{
    // The school does have an address, but K88NSichtbar '1' hides it, so the sheet treats it as
    // having none.
    t.survey(u"INSERT INTO Satz88 (zSNR, K88ADKZ, K88S, K88NSichtbar) VALUES ('100004', 'A', 3, '1')"_s);
    auto special = open(u"100004"_s, u"S "_s, u"frmKLD323S_SU"_s);
    EXPECT_FALSE(special->noAddressLabel()->isHidden());
    EXPECT_TRUE(special->addressGrid()->isHidden());
    EXPECT_EQ(special->addressFrame()->title(), u"Schülersummen je Adresse"_s);
    EXPECT_EQ(special->noAddressLabel()->text(), u"Sie haben keine Adresse im Beleg \"Adressen\" angelegt!"_s);
    special->reject();

    auto sgsr = open(u"100004"_s, u"SG"_s, u"frmKLD323_85_SU"_s);
    EXPECT_TRUE(sgsr->noAddressLabel()->isHidden());
    EXPECT_FALSE(sgsr->addressGrid()->isHidden());
    EXPECT_EQ(sgsr->addressGrid()->rowCount(), 0);
}

TEST_F(frmKLD323_SUTest, TheSgSrSheetColoursItsBoxesBySurvey)
{
    // 49152 is 0x00C000, green 192 alone, so name() gives "#00c000", the spelling searched for in
    // the style sheets.
    const QString green = platform::ui::colorFromWindows(49152).name();
    struct Case {
        int survey;
        bool totalGreen;
        bool femaleGreen;
    };
    // Survey 3 colours totals and female counts, survey 4 neither, survey 1 the female counts
    // alone. The number is set before the sheet is opened.
    for (const Case& c : {Case{3, true, true}, Case{4, false, false}, Case{1, false, true}}) {
        t.app.SurveyNumber = c.survey;
        auto w = open(u"100004"_s, u"SR"_s, u"frmKLD323_85_SU"_s);
        for (const char* total : {"K84S", "K84AL", "K84BEH"})
            EXPECT_EQ(w->box(QString::fromLatin1(total))->styleSheet().contains(green), c.totalGreen)
                << c.survey << total;
        for (const char* female : {"K84SW", "K84ALW", "K84BEHW"})
            EXPECT_EQ(w->box(QString::fromLatin1(female))->styleSheet().contains(green), c.femaleGreen)
                << c.survey << female;
        w->reject();
    }
}

// The school's row that cannot be made: what would be typed could not be
// stored, so that is said once as the sheet opens, its boxes take nothing
// and OK stores nothing.
TEST_F(frmKLD323_SUTest, AHospitalRowThatCannotBeMadeIsSaidAndTheBoxesTakeNothing)
{
    SetSchoolKind(t.app, u"100004"_s, u"S "_s);
    ASSERT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz89 WHERE zSNR = '100004'"_s).toInt(), 0);
    // Only INSERT is made to fail, and it has to be so before the constructor runs, because that
    // is where the missing row is created.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz89"_s, u"INSERT"_s);
    auto w = std::make_unique<frmKLD323KR_SU>(t.app);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages.at(0).text.startsWith(u"Fehler beim Lesen der Angaben der Klinikschule"_s))
        << t.ui.messages.at(0).text.toStdString();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(w->box(i)->isReadOnly()) << i;
    w->okButton()->click();
    EXPECT_EQ(t.ui.messages.size(), 1);
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
    EXPECT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz89 WHERE zSNR = '100004'"_s).toInt(), 0);
}

TEST_F(frmKLD323_SUTest, TheHospitalSheetRefusesAnEntryWhenItsBoxIsLeft)
{
    SetSchoolKind(t.app, u"100004"_s, u"S "_s);
    auto w = std::make_unique<frmKLD323KR_SU>(t.app);
    EXPECT_EQ(w->windowTitle(), u"Sonderbeleg für Klinikschule"_s);
    EXPECT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz89 WHERE zSNR = '100004'"_s).toInt(), 1);
    w->show();
    QApplication::setActiveWindow(w.get());
    QLineEdit* first = w->box(0);
    EXPECT_EQ(first->maxLength(), 5);
    first->setFocus();
    QApplication::processEvents();
    // setText bypasses the key filter, so the two decimals get into the box and only the check on
    // leaving it can refuse them.
    first->setText(u"1,25"_s);
    w->box(1)->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.at(0).text, u"Bitte Schülerzahlen mit maximal einer Nachkommastelle\r\neingeben"_s);
    EXPECT_EQ(t.ui.messages.at(0).title, u"Eingabefehler"_s);
    EXPECT_TRUE(first->hasFocus());

    first->setText(u"12,5"_s);
    // Enter runs 0 to 5 and back to 0.
    w->box(5)->setFocus();
    QApplication::processEvents();
    key(w->box(5), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus());
    first->setCursorPosition(4);
    // Only the difference counts, so beeps from earlier steps do not matter.
    const int beeps = t.ui.beeps;
    key(first, Qt::Key_A, u"a"_s);
    EXPECT_EQ(first->text(), u"12,5"_s);
    EXPECT_EQ(t.ui.beeps, beeps + 1);
    w->okButton()->click();
    // The comma entry "12,5" arrives in the table as the number 12.5.
    EXPECT_DOUBLE_EQ(t.surveyValue(u"SELECT K89AS FROM Satz89 WHERE zSNR = '100004'"_s).toDouble(), 12.5);
}

TEST_F(frmKLD323_SUTest, TheTotalsButtonsOfBothClassWindowsOpenTheSheetOfTheSchool)
{
    QStringList modal;
    surveys::common::SurveyShell shell;
    // Records the name of the requested form instead of opening it, so no modal window holds up
    // the test.
    shell.showFormModal = [&modal](const QString& form) { modal.append(form); };
    SetSchoolKind(t.app, u"100007"_s, u"FW"_s);
    {
        frmKLD323 general(t.app, shell);
        general.roCommand(1)->click();
    }
    SetSchoolKind(t.app, u"100005"_s, u"BK"_s);
    {
        frmKLD323BK vocational(t.app, shell);
        vocational.roCommand(1)->click();
    }
    EXPECT_EQ(modal, (QStringList{u"frmKLD323W_SU"_s, u"frmKLD323B_SU"_s}));
}

// Writes a picture of the general sheet of the demo school for the
// documentation when KVQ_SCREENSHOT_DIR names a folder (run under Xvfb).
TEST_F(frmKLD323_SUTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR not set";
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz84"_s, u"Satz88"_s});
    auto w = open(u"100001"_s, u"G "_s, u"frmKLD323_SU"_s);
    w->show();
    // Several passes let layout and painting settle before the window is grabbed.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QDir(folder).filePath(u"frmKLD323_SU.png"_s)));
}

}  // namespace
