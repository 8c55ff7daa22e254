#include "surveys/scd011/ui/frmSCD011_1.h"
#include "surveys/scd011/ui/frmSCD011_3.h"

#include "../SchoolDataFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace surveys::scd011::ui;
using namespace scd011_testing;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using testing_support::InstalledSchool;
using testing_support::InsertSampleSurveyRows;

namespace {

class SchoolDataWindowsTest : public ::testing::Test {
protected:
    SchoolDataWindowsTest()
    {
        // The demo religion and deferral rows are what these tests look at.
        InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz42"), QStringLiteral("Satz43")});
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showForm = [this](const QString& form) { shown.append(form); };
        shell.showFormModal = [this](const QString& form) {
            modal.append(form);
            modalId = plausi::State(t.app).CurrentCheckId;
        };
    }

    std::unique_ptr<frmSCD011_1> religion(const QString& number, const QString& form)
    {
        SetSchoolKind(t.app, number, form);
        auto w = std::make_unique<frmSCD011_1>(t.app, shell);
        w->resize(1400, 900);
        w->show();
        return w;
    }

    std::unique_ptr<frmSCD011_3> deferral(const QString& form)
    {
        SetSchoolKind(t.app, QStringLiteral("100001"), form);
        auto w = std::make_unique<frmSCD011_3>(t.app, shell);
        w->show();
        return w;
    }

    QString totalCheckDate()
    {
        auto v = t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = ?"),
                                          {t.app.school.CurrentSchoolNumber});
        return v.ok() ? v.value().toString() : QString();
    }

    static void press(QWidget* w, int key, const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
    }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    int closed = 0;
    QStringList shown;
    QStringList modal;
    QString modalId;
};

TEST_F(SchoolDataWindowsTest, TheReligionWindowOfAVocationalCollegeShowsItsThirdGrid)
{
    auto w = religion(QStringLiteral("100005"), QStringLiteral("BK"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    EXPECT_TRUE(g3->isVisible());
    EXPECT_TRUE(w->grid3Legend()->isVisible());
    EXPECT_EQ(g1->rowCount(), 3);  // the sample rows
    EXPECT_EQ(g3->rowCount(), 3);
    EXPECT_EQ(w->helpContext(), 11000020);
    const GridModel& m = g1->model();
    EXPECT_TRUE(m.column(m.columnIndex(QStringLiteral("S42FSP"))).visible);
    EXPECT_FALSE(m.column(m.columnIndex(QStringLiteral("S42SGL"))).visible);
}

TEST_F(SchoolDataWindowsTest, WithoutClassDataTheWindowWarnsAndOpens)
{
    t.survey(QStringLiteral("DELETE FROM Satz81"));
    t.survey(QStringLiteral("DELETE FROM Satz42"));
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("         Es sind keine KLD-Daten vorhanden!\n"
                                                         "Es können daher keine Schülerzahlen vorgegeben werden!\n"));
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Hinweis"));
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->rowCount(), 0);
    EXPECT_FALSE(w->grid(QStringLiteral("Grid3"))->isVisible());
}

TEST_F(SchoolDataWindowsTest, TheThreeGridsFollowOneAnother)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    ASSERT_GE(g2->rowCount(), 3);
    g2->setCurrentRow(3);
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->currentRow(), 3);
    EXPECT_EQ(w->grid(QStringLiteral("Grid3"))->currentRow(), 3);
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 3 von %1").arg(g2->rowCount()));
}

TEST_F(SchoolDataWindowsTest, AnEditInTheOptOutGridMarksTheTotalCheck)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    ASSERT_GE(g2->rowCount(), 1);
    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung"));
    GridModel& m = g2->model();
    ASSERT_TRUE(m.setCellValue(0, m.columnIndex(QStringLiteral("S4235")), QStringLiteral("1")));
    ASSERT_TRUE(g2->commitPendingRow().ok());
    EXPECT_EQ(totalCheckDate(), QString::fromLatin1(plausi::kTotalCheckOutdated));
}

TEST_F(SchoolDataWindowsTest, AKeyTheTablesLackIsRefusedWithItsMessage)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    GridModel& m = g1->model();
    const int level = m.columnIndex(QStringLiteral("S42SL"));
    // An apostrophe is a refused key, never an error of a statement.
    for (const QString& typed : {QStringLiteral("99"), QStringLiteral("0'4")}) {
        t.ui.messages.clear();
        EXPECT_FALSE(m.setCellValue(0, level, typed));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Falscher Jahrgang.\nBitte wählen Sie den korrekten "
                                                          "Schlüssel aus \nder Auswahlbox."));
        EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Eingabefehler"));
        EXPECT_TRUE(t.app.forms.GridInputRejected);
        EXPECT_TRUE(w->entryRejected());
    }
    // Typed with blanks around it, a known grade is stored trimmed.
    t.ui.messages.clear();
    EXPECT_TRUE(m.setCellValue(0, level, QStringLiteral(" 04 ")));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_FALSE(w->entryRejected());
}

TEST_F(SchoolDataWindowsTest, ACountMustBeAWholeNumberFrom0To32767)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    GridModel& m = w->grid(QStringLiteral("Grid1"))->model();
    const int column = m.columnIndex(QStringLiteral("S4222"));
    EXPECT_FALSE(m.setCellValue(0, column, QStringLiteral("40000")));
    EXPECT_FALSE(m.setCellValue(0, column, QStringLiteral("-1")));
    EXPECT_FALSE(m.setCellValue(0, column, QStringLiteral("abc")));
    EXPECT_TRUE(m.setCellValue(0, column, QStringLiteral("12")));
}

TEST_F(SchoolDataWindowsTest, ExitWhileAddingAnsweredNoKeepsTheWindowAndItsNewRow)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    w->pressKey(QStringLiteral("Einfügen"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->editState(), GridModel::EditState::Adding);
    t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressKey(QStringLiteral("Exit"));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(g1->editState(), GridModel::EditState::Adding);
}

TEST_F(SchoolDataWindowsTest, ANewRowIsActiveAndTheLastDeletedRowTakesTheImportLogWithIt)
{
    t.survey(QStringLiteral("DELETE FROM Satz42"));
    t.survey(QStringLiteral("DELETE FROM Satz81"));
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg) VALUES ('100001', 'SCD011')"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Einfügen"));
    GridModel& m = g1->model();
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("S42SL")), QStringLiteral("04")));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT aktiv FROM Satz42 WHERE zSNR = '100001'")).toInt(), -1);
    EXPECT_EQ(g1->rowCount(), 1);

    t.ui.queueAnswer(platform::ui::Answer::Yes);
    g1->setCurrentRow(1);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz42"), QStringLiteral("100001")), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), QStringLiteral("100001")), 0);
    EXPECT_EQ(totalCheckDate(), QString::fromLatin1(plausi::kTotalCheckChanged));
}

TEST_F(SchoolDataWindowsTest, TheDeferralWindowMakesItsRowOnceAndStoresTheBoxes)
{
    t.survey(QStringLiteral("DELETE FROM Satz43"));
    {
        auto w = deferral(QStringLiteral("G "));
        EXPECT_EQ(w->helpContext(), 11000030);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(w->box(i)->text().isEmpty());
        w->box(0)->setText(QStringLiteral("3"));
        w->box(1)->setText(QStringLiteral("1"));
        ASSERT_TRUE(w->commitGrids());
    }
    auto again = deferral(QStringLiteral("G "));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), QStringLiteral("100001")), 1);
    EXPECT_EQ(again->box(0)->text(), QStringLiteral("3"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT S43Version FROM Satz43")).toString(), QStringLiteral("24"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT aktiv FROM Satz43")).toInt(), -1);
    // An emptied box stores Null.
    again->box(0)->clear();
    ASSERT_TRUE(again->commitGrids());
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT S4341 FROM Satz43")).isNull());
}

TEST_F(SchoolDataWindowsTest, TheDeferralBoxesTakeDigitsOnly)
{
    auto w = deferral(QStringLiteral("G "));
    QLineEdit* box = w->box(3);
    QApplication::setActiveWindow(w.get());
    box->setFocus();
    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung"));
    press(box, Qt::Key_A, QStringLiteral("a"));
    press(box, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(t.ui.beeps, 2);
    EXPECT_EQ(totalCheckDate(), QString());
    for (const char* digit : {"1", "2", "3", "4", "5"})
        press(box, Qt::Key_0 + (digit[0] - '0'), QString::fromLatin1(digit));
    EXPECT_EQ(box->text(), QStringLiteral("1234"));  // a fifth digit does not fit
    EXPECT_EQ(totalCheckDate(), QString::fromLatin1(plausi::kTotalCheckOutdated));
    press(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QStringLiteral("1234"));
    press(box, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->box(0));  // Down goes round to the first box
}

TEST_F(SchoolDataWindowsTest, OtherSchoolFormsSeeLockedZeros)
{
    auto w = deferral(QStringLiteral("GY"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->box(i)->text(), QStringLiteral("0"));
        EXPECT_TRUE(w->box(i)->isReadOnly());
    }
}

TEST_F(SchoolDataWindowsTest, TheBoxesTakeTheColourOfTheWorstDeferralFinding)
{
    struct Case {
        QStringList arts;
        bool pink;
        quint32 colour;
    };
    const Case cases[] = {
        {{}, false, 16777215},
        {{QStringLiteral("3"), QStringLiteral("2")}, false, 33023},
        {{QStringLiteral("3"), QStringLiteral("1")}, false, 255},
        {{QStringLiteral("1")}, true, 16744703},
    };
    for (const Case& c : cases) {
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        for (const QString& art : c.arts)
            t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                                   "VALUES ('100001', 9, 'Zurückstellungen', 'FD', ?)"),
                    {art});
        t.app.options.RedWeaknessColours = c.pink;
        auto w = deferral(QStringLiteral("G "));
        EXPECT_EQ(w->boxColour(), c.colour);
    }
}

TEST_F(SchoolDataWindowsTest, ShowingTheDeferralErrorsListsTheirId)
{
    auto w = deferral(QStringLiteral("G "));
    w->errorButton()->click();
    EXPECT_EQ(modal, QStringList{QStringLiteral("frmFehler")});
    EXPECT_EQ(modalId, QStringLiteral("Zurückstellungen"));
    EXPECT_EQ(plausi::State(t.app).CurrentBeleg, 9);
}

}  // namespace
