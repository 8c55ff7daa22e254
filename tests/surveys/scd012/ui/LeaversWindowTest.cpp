#include "surveys/scd012/ui/frmSCD012.h"

#include "../LeaverFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "plausi/PlausiState.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/scd012/LeaverRowEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "platform/ui/Measures.h"

using namespace surveys::scd012;
using namespace surveys::scd012::ui;
using namespace scd012_testing;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::Answer;
using testing_support::InstalledSchool;

namespace {

class LeaversWindowTest : public ::testing::Test {
protected:
    LeaversWindowTest()
    {
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showForm = [this](const QString& form) { shown.append(form); };
        shell.showFormModal = [this](const QString& form) {
            modal.append(form);
            modalId = plausi::State(t.app).CurrentCheckId;
        };
        shell.setMenuItemVisible = [this](const QString& item, bool visible) {
            if (visible)
                menuShown.append(item);
        };
    }

    std::unique_ptr<frmSCD012> open(const QString& number, const QString& form)
    {
        SetSchoolKind(t.app, number, form);
        auto w = std::make_unique<frmSCD012>(t.app, shell);
        w->resize(1400, 800);
        w->show();
        return w;
    }

    static void type(QWidget* w, int key, const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
    }

    int column(DataGrid* g, const char* name) { return g->model().columnIndex(QLatin1String(name)); }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    int closed = 0;
    QStringList shown;
    QStringList modal;
    QStringList menuShown;
    QString modalId;
};

TEST_F(LeaversWindowTest, TheVariantFollowsTheSchoolKind)
{
    const struct {
        const char16_t* number;
        const char16_t* form;
        const char16_t* window;
        bool previousYear;
        bool confirmation;
        QStringList visible;
    } cases[] = {
        {u"100002", u"GY", u"frmSCD012A", true, true,
         {QStringLiteral("V51JG"), QStringLiteral("V51SGL"), QStringLiteral("V51FSP"), QStringLiteral("V51FSP2"),
          QStringLiteral("V51SBH")}},
        {u"164264", u"FW", u"frmSCD012A", true, true,
         {QStringLiteral("V51JG"), QStringLiteral("V51SGL"), QStringLiteral("V51FKNEU"), QStringLiteral("V51FSP"),
          QStringLiteral("V51FSP2"), QStringLiteral("V51SBH")}},
        {u"100005", u"BK", u"frmSCD012BK", true, false,
         {QStringLiteral("V51SGL"), QStringLiteral("V51FKNEU"), QStringLiteral("V51JG"), QStringLiteral("V51FSP"),
          QStringLiteral("V51FSP2"), QStringLiteral("V51SBH")}},
        {u"100006", u"WB", u"frmSCD012WB", false, false, {QStringLiteral("V51JG"), QStringLiteral("V51SFZ")}},
    };
    for (const auto& c : cases) {
        auto w = open(QString::fromUtf16(c.number), QString::fromUtf16(c.form));
        EXPECT_EQ(w->formName(), QString::fromUtf16(c.window));
        EXPECT_TRUE(SCD012FormOpen(t.app));
        EXPECT_EQ(w->previousYearBox(0) != nullptr, c.previousYear) << QString::fromUtf16(c.number).toStdString();
        EXPECT_EQ(w->confirmationBox() != nullptr, c.confirmation) << QString::fromUtf16(c.number).toStdString();
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        QStringList visible;
        for (int i = 0; i < g1->model().columnCount(); ++i)
            if (!g1->view()->isColumnHidden(i) && g1->model().column(i).name != u"Fehler")
                visible << g1->model().column(i).name;
        EXPECT_EQ(visible, c.visible) << QString::fromUtf16(c.number).toStdString();
        EXPECT_FALSE(w->wholeFormButtonShown());
        w.reset();
        EXPECT_FALSE(SCD012FormOpen(t.app));
    }
    // The comment items come back as the window closes.
    EXPECT_TRUE(menuShown.contains(QStringLiteral("mnuKommentarBK")));
    EXPECT_TRUE(menuShown.contains(QStringLiteral("mnuKommentar")));
}

TEST_F(LeaversWindowTest, TheBoxesShowTheCurrentTrackAndItsSums)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")},
                    {QStringLiteral("V5193"), 12}, {QStringLiteral("V51MEMO"), QStringLiteral("Notiz")},
                    {QStringLiteral("V51BEST"), QStringLiteral("1")}, {QStringLiteral("V51SBH"), false}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("10")}, {QStringLiteral("V51SBH"), false}});
    AddLeaverRow(t, 1, QStringLiteral("0K"), 5, 2);
    AddLeaverRow(t, 1, QStringLiteral("4K"), 3, 1, QStringLiteral("170"));
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(w->currentTrackId(), 1);
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 2);
    EXPECT_EQ(w->sumBox(0)->text(), QStringLiteral("8"));
    EXPECT_EQ(w->sumBox(1)->text(), QStringLiteral("3"));
    EXPECT_EQ(w->sumBox(2)->text(), QStringLiteral("3"));
    EXPECT_EQ(w->sumBox(3)->text(), QStringLiteral("1"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V5191 FROM Satz51 WHERE V51SatzID = 1")).toInt(), 8);
    EXPECT_EQ(w->previousYearBox(0)->text(), QStringLiteral("12"));
    EXPECT_EQ(w->remarkBox()->text(), QStringLiteral("Notiz"));
    EXPECT_TRUE(w->confirmationBox()->isChecked());
    EXPECT_TRUE(w->trackCaption()->text().endsWith(u"Bildungsgang: 09 Y01   "));
    EXPECT_TRUE(w->leaverToolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 1 von 2"));

    g1->setCurrentRow(2);
    EXPECT_EQ(w->currentTrackId(), 2);
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 0);
    EXPECT_FALSE(w->leaverToolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_FALSE(w->confirmationBox()->isChecked());
    EXPECT_EQ(w->sumBox(0)->text(), QStringLiteral("0"));
    // Looking at tracks changes nothing the total check covers.
    EXPECT_NE(TotalCheckDate(t), QStringLiteral("01.01.1950"));
}

TEST_F(LeaversWindowTest, BoxesStoreIntoTheTrackAndMarkTheTotalCheck)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51BEST"), QStringLiteral("0")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));

    w->remarkBox()->setText(QStringLiteral("Zwei Schüler wechselten"));
    w->remarkBox()->setModified(true);
    emit w->remarkBox()->editingFinished();
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51MEMO FROM Satz51 WHERE V51SatzID = 1")).toString(),
              QStringLiteral("Zwei Schüler wechselten"));
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));

    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung"));
    w->confirmationBox()->click();
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51BEST FROM Satz51 WHERE V51SatzID = 1")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));

    // A count out of range is refused with a message; the track keeps its value.
    w->previousYearBox(0)->setText(QStringLiteral("40000"));
    w->previousYearBox(0)->setModified(true);
    t.ui.messages.clear();
    emit w->previousYearBox(0)->editingFinished();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, BoxCountRefusal());
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT V5193 FROM Satz51 WHERE V51SatzID = 1")).isNull());
    w->previousYearBox(0)->setText(QStringLiteral("17"));
    w->previousYearBox(0)->setModified(true);
    emit w->previousYearBox(0)->editingFinished();
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V5193 FROM Satz51 WHERE V51SatzID = 1")).toInt(), 17);
}

TEST_F(LeaversWindowTest, TheRemarkBoxKeepsItsRules)
{
    {
        auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
        t.ui.messages.clear();
        type(w->remarkBox(), Qt::Key_A, QStringLiteral("a"));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Bitte zuerst einen Bildungsgang eingeben"));
        EXPECT_TRUE(w->remarkBox()->text().isEmpty());
    }
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    t.ui.messages.clear();
    type(w->remarkBox(), Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, RemarkLineBreakMessage());
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Achtung"));

    w->remarkBox()->setText(QString(120, u'x'));
    type(w->remarkBox(), Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(w->remarkBox()->text().size(), 120);

    w->setCustomSortActive(true);
    t.ui.messages.clear();
    type(w->remarkBox(), Qt::Key_Delete);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, CustomSortRefusalMessage());
    EXPECT_EQ(w->remarkBox()->text().size(), 120);
    // "Sort" restores the standard order and the boxes take changes again.
    w->pressKey(QStringLiteral("Sort"));
    EXPECT_FALSE(w->customSortActive());
}

TEST_F(LeaversWindowTest, ExitWhileAddingAsksFirst)
{
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    w->pressKey(QStringLiteral("Einfügen"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->editState(), GridModel::EditState::Adding);
    EXPECT_EQ(w->sumBox(0)->text(), QStringLiteral("0"));
    t.ui.queueAnswer(Answer::No);
    w->pressKey(QStringLiteral("Exit"));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(g1->editState(), GridModel::EditState::Adding);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
    t.ui.queueAnswer(Answer::Yes);
    w->pressKey(QStringLiteral("Exit"));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("frmGesamtDaten")));
}

TEST_F(LeaversWindowTest, ANewTrackIsNumberedStampedAndStoredOnClose)
{
    AddTrack(t, 41, {{QStringLiteral("zSNR"), QStringLiteral("100099")}});
    {
        auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
        w->pressKey(QStringLiteral("Einfügen"));
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        ASSERT_TRUE(g1->model().setCellValue(0, column(g1, "V51JG"), QStringLiteral("09")));
        w->close();
    }
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51SatzID FROM Satz51 WHERE zSNR = '100002'")).toInt(), 42);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51JAHR FROM Satz51 WHERE zSNR = '100002'")).toString(),
              QStringLiteral("2022"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51BEST FROM Satz51 WHERE zSNR = '100002'")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51SORT FROM Satz51 WHERE zSNR = '100002'")).toInt(), 0);

    // The adult-education window drops a track being added when it closes.
    auto w = open(QStringLiteral("100006"), QStringLiteral("WB"));
    w->pressKey(QStringLiteral("Einfügen"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_TRUE(g1->model().setCellValue(0, column(g1, "V51JG"), QStringLiteral("01")));
    w->close();
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100006")), 0);
}

TEST_F(LeaversWindowTest, ANewTrackIsNotJudgedByTheTrackBefore)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    AddTrack(t, 1, {{QStringLiteral("V51SGL"), QStringLiteral("A01")}, {QStringLiteral("V51FKNEU"), QStringLiteral("10900")},
                    {QStringLiteral("V51JG"), QStringLiteral("01")}});
    auto w = open(QStringLiteral("100005"), QStringLiteral("BK"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // Editing the stored track remembers its section and subject class.
    ASSERT_TRUE(g1->model().setCellValue(0, column(g1, "V51FSP"), QStringLiteral("LE")));
    EXPECT_EQ(w->entryState().SGL, QStringLiteral("A01"));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    w->pressKey(QStringLiteral("Einfügen"));
    EXPECT_TRUE(w->entryState().SGL.isEmpty());
    t.ui.messages.clear();
    EXPECT_FALSE(g1->model().setCellValue(1, column(g1, "V51FSP"), QStringLiteral("LE")));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.messages.last().text, QStringLiteral("Bitte zuerst Schulgliederung und Fachklasse eingeben.\r\n"));
}

TEST_F(LeaversWindowTest, AChangedTrackRewritesItsLeaverRowsAndMarksTheTotalCheck)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")}});
    AddLeaverRow(t, 1, QStringLiteral("0K"), 1, 0);
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_TRUE(g1->model().setCellValue(0, column(g1, "V51FSP2"), QStringLiteral("LE")));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V54FSP2 FROM Satz54 WHERE V54Satz51ID = 1")).toString(),
              QStringLiteral("LE"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V54SGL FROM Satz54 WHERE V54Satz51ID = 1")).toString(),
              QStringLiteral("Y01"));
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));
    EXPECT_FALSE(t.app.db.AdminDb->scalar(QStringLiteral("SELECT SCD012 FROM PLTabelle")).value().toBool());
}

TEST_F(LeaversWindowTest, DefaultDataTracksAreGreenAndCannotBeDeletedOrChanged)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    t.app.startup.PresetFileSetting = QStringLiteral("23");
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51VORGABE"), true},
                    {QStringLiteral("V51JAHR"), QStringLiteral("2022")}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("10")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    EXPECT_EQ(w->trackHighlight(), platform::ui::colorFromWindows(kDefaultDataGreen));

    t.ui.messages.clear();
    w->pressKey(QStringLiteral("Löschen"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, DefaultTrackDeleteRefusal(false));
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("SCD012"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 2);

    t.ui.messages.clear();
    EXPECT_FALSE(g1->model().setCellValue(0, column(g1, "V51JG"), QStringLiteral("09")));
    EXPECT_EQ(t.ui.messages.last().text, DefaultTrackChangeRefusal());

    // Among marked tracks, the default track stops the deletion of all.
    g1->view()->selectAll();
    t.ui.messages.clear();
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.messages.first().text, DefaultTrackDeleteRefusal(true));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 2);

    g1->view()->clearSelection();
    g1->setCurrentRow(2);
    EXPECT_EQ(w->trackHighlight(), platform::ui::colorFromWindows(kRowHighlightColour));
}

TEST_F(LeaversWindowTest, DeletingATrackTakesItsRowsAndFindings)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")},
                    {QStringLiteral("V51SBH"), false}, {QStringLiteral("HFehler"), 1}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("10")}});
    AddLeaverRow(t, 1, QStringLiteral("0K"), 1, 0);
    AddFinding(t, QStringLiteral("09 Y01   0"));
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    EXPECT_EQ(w->trackHighlight(), platform::ui::colorFromWindows(255));

    // A click on the findings column lists the track's findings.
    emit g1->cellClicked(1, column(g1, "Fehler"));
    ASSERT_EQ(modal, QStringList{QStringLiteral("frmFehler")});
    EXPECT_EQ(modalId, QStringLiteral("09 Y01   0"));
    EXPECT_EQ(plausi::State(t.app).CurrentBeleg, kLeaverBeleg);

    t.ui.queueAnswer(Answer::No);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Wollen Sie den kompletten Bildungsgang löschen?"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 2);

    t.ui.queueAnswer(Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz54")).toInt(), 0);
    EXPECT_EQ(FindingCount(t, QStringLiteral("09 Y01   0")), 0);
    EXPECT_EQ(g1->rowCount(), 1);
    EXPECT_EQ(w->currentTrackId(), 2);
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));
}

TEST_F(LeaversWindowTest, LeaverRowsNeedAStoredTrackAndKeepTheSumsInStep)
{
    {
        auto w = open(QStringLiteral("100005"), QStringLiteral("BK"));
        t.ui.messages.clear();
        w->leaverToolbar()->press(QStringLiteral("Einfügen"));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Bitte zuerst einen Jahrgang eingeben"));
        EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->editState(), GridModel::EditState::None);
    }
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    AddTrack(t, 1, {{QStringLiteral("V51SGL"), QStringLiteral("A01")}, {QStringLiteral("V51FKNEU"), QStringLiteral("10900")},
                    {QStringLiteral("V51JG"), QStringLiteral("01")}, {QStringLiteral("V51SBH"), true}});
    auto w = open(QStringLiteral("100005"), QStringLiteral("BK"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    w->leaverToolbar()->press(QStringLiteral("Einfügen"));
    ASSERT_EQ(g2->editState(), GridModel::EditState::Adding);
    ASSERT_TRUE(g2->model().setCellValue(0, column(g2, "V54AART"), QStringLiteral("2")));
    ASSERT_TRUE(g2->model().setCellValue(0, column(g2, "V5462W"), QStringLiteral("3")));
    ASSERT_TRUE(g2->commitPendingRow().ok());
    auto leaver = [&](const char* c) {
        return t.surveyValue(u"SELECT " + QLatin1String(c) + u" FROM Satz54 WHERE V54Satz51ID = 1");
    };
    EXPECT_EQ(leaver("V54SGL").toString(), QStringLiteral("A01"));
    EXPECT_EQ(leaver("V54FKNEU").toString(), QStringLiteral("10900"));
    EXPECT_NE(leaver("V54SBH").toInt(), 0);
    EXPECT_EQ(leaver("V5462").toInt(), 0);
    EXPECT_EQ(leaver("V5462W").toInt(), 3);
    EXPECT_EQ(w->sumBox(1)->text(), QStringLiteral("3"));
    // A new row marks the total check as a change does.
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));
    EXPECT_TRUE(w->leaverToolbar()->isKeyEnabled(QStringLiteral("Löschen")));

    t.ui.queueAnswer(Answer::Yes);
    w->leaverToolbar()->press(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Abgängerdaten löschen"));
    EXPECT_EQ(g2->rowCount(), 0);
    EXPECT_EQ(w->sumBox(1)->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->leaverToolbar()->isKeyEnabled(QStringLiteral("Löschen")));
}

}  // namespace

namespace {

// The window of the demo grammar school with its sample tracks, the track
// of the default data current (green) with its leaver rows; with
// KVQ_SCREENSHOT set (a file name), it is saved as a picture (docs/ keeps
// one taken under Xvfb).
TEST_F(LeaversWindowTest, TheWindowOfTheDemoGrammarSchool)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz51"), QStringLiteral("Satz54")});
    t.app.startup.PresetFileSetting = QStringLiteral("23");
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    w->resize(1500, 800);
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(w->currentTrackId(), 1);
    EXPECT_EQ(w->trackHighlight(), platform::ui::colorFromWindows(kDefaultDataGreen));
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 3);
    // The sample sums agree with the sample rows: nothing is rewritten.
    EXPECT_EQ(w->sumBox(0)->text(), QStringLiteral("25"));
    EXPECT_EQ(w->sumBox(2)->text(), QStringLiteral("3"));
    EXPECT_NE(TotalCheckDate(t), QStringLiteral("01.01.1950"));
    if (const QByteArray file = qgetenv("KVQ_SCREENSHOT"); !file.isEmpty()) {
        EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(file)));
    }
}

}  // namespace

namespace {

TEST_F(LeaversWindowTest, NoLeaverRowForATrackWithoutLeavingKinds)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    t.ui.messages.clear();
    w->leaverToolbar()->press(QStringLiteral("Einfügen"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, LeavingKindListEmptyMessage());
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->editState(), GridModel::EditState::None);
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 0);
}

}  // namespace

namespace {

TEST_F(LeaversWindowTest, AHeaderSortLocksTheBoxesUntilTheStandardOrder)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y06")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    const int sgl = column(g1, "V51SGL");
    emit g1->headerClicked(sgl, false);
    ASSERT_TRUE(g1->sortByColumn(sgl, false).ok());
    ASSERT_TRUE(g1->sortByColumn(sgl, false).ok());  // descending
    EXPECT_TRUE(w->customSortActive());
    EXPECT_EQ(g1->currentRow(), 1);
    EXPECT_EQ(w->currentTrackId(), 2);
    t.ui.messages.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w->remarkBox(), &key);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, CustomSortRefusalMessage());
    // The findings header clears the mark.
    emit g1->headerClicked(column(g1, "Fehler"), false);
    EXPECT_FALSE(w->customSortActive());
}

}  // namespace
