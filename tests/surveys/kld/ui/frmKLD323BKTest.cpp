#include "surveys/kld/ui/frmKLD323BK.h"

#include "core/App.h"
#include "imports/ClassBuilder.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/Screenshots.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ClassFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace surveys::kld::ui;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using surveys_testing::SetSchoolKind;
using testing_support::InstalledSchool;

namespace {

const QString kSchool = QStringLiteral("100005");

class frmKLD323BKTest : public ::testing::Test {
protected:
    frmKLD323BKTest()
    {
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showForm = [this](const QString& form) { shown.append(form); };
    }

    std::unique_ptr<frmKLD323BK> open(bool prison = false)
    {
        SetSchoolKind(t.app, kSchool, QStringLiteral("BK"));
        t.app.school.IsPrisonSchool = prison;
        return std::make_unique<frmKLD323BK>(t.app, shell);
    }

    void addAddress() { t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES (?, 'A', '1')"), {kSchool}); }

    void addClass(qint64 id, const char* designation, const char* letter, const char* section = "A03")
    {
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, K81SGL, K81S, K81SW, K81AL, "
                                "K81ALW) VALUES (?, ?, ?, ?, ?, 20, 8, 3, 1)"),
                 {id, kSchool, QString::fromLatin1(designation), QString::fromLatin1(letter), QString::fromLatin1(section)});
        t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID, K82XYKL, K82TK, K82SNR, K82SF, "
                                "K82KART, K82S, K82SW, K82AL, K82ALW, K86OHNE, K866M, K8612M, K8618M, K86SUM) VALUES "
                                "(?, ?, ?, ?, ?, '100001', 'B07', '5M', 20, 8, 3, 1, 1, 2, 3, 4, 0)"),
                 {kSchool, id, id * 10, QString::fromLatin1(designation), QString::fromLatin1(letter)});
    }

    static bool visible(DataGrid* g, const char* column)
    {
        const GridModel& m = g->model();
        const int i = m.columnIndex(QString::fromLatin1(column));
        return i >= 0 && m.column(i).visible;
    }

    InstalledSchool t{kSchool};
    surveys::common::SurveyShell shell;
    int closed = 0;
    QStringList shown;
};

TEST_F(frmKLD323BKTest, TheLoadSetsUpTheGridsWithAndWithoutThePrisonColumn)
{
    addAddress();
    addClass(1, "X1", "A");
    for (const bool prison : {false, true}) {
        auto w = open(prison);
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        EXPECT_EQ(visible(g1, "K81JVA"), prison);
        EXPECT_TRUE(visible(g1, "K81XYKL"));
        EXPECT_FALSE(visible(g1, "K81SatzID"));
        EXPECT_FALSE(w->grid(QStringLiteral("Grid4"))->isVisibleTo(w.get()));
        EXPECT_FALSE(w->childToolbar(4)->isVisibleTo(w.get()));
        EXPECT_FALSE(w->childToolbar(2)->isKeyEnabled(QStringLiteral("Kopieren")));
        EXPECT_TRUE(w->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
        EXPECT_EQ(w->classLabel()->text(), QStringLiteral("Klasse X1 A"));
        DataGrid* origin = w->grid(QStringLiteral("Grid2"));
        ASSERT_EQ(origin->rowCount(), 1);
        // The kind in its two characters, the sum written at once.
        EXPECT_EQ(origin->cellText(1, QStringLiteral("k82kart1")), QStringLiteral("5"));
        EXPECT_EQ(origin->cellText(1, QStringLiteral("k82kart2")), QStringLiteral("M"));
        EXPECT_FALSE(visible(origin, "K82KART"));
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K86SUM FROM Satz82 WHERE K82Satz81ID = 1")).toInt(), 10);
        EXPECT_EQ(g1->footerText(QStringLiteral("K81S")), QStringLiteral("20"));
        EXPECT_EQ(origin->footerText(QStringLiteral("K82S")), QStringLiteral("20"));
        EXPECT_EQ(w->classFilterTexts().size(), g1->model().columnCount());
        EXPECT_EQ(w->partClassLetters().PartClassLetterCount(), 1);
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

TEST_F(frmKLD323BKTest, WithoutClassesDeleteIsOffAndCopySaysSo)
{
    auto w = open();
    // No address at all: the second warning, and the window opens.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung!"));
    EXPECT_FALSE(w->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("0 von 0"));
    w->pressKey(QStringLiteral("Kopieren"));
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Keine Klassendaten vorhanden"));
}

TEST_F(frmKLD323BKTest, TheCountColumnsOpenOnlyForPartTimeClassesOfTheTransitionList)
{
    addAddress();
    addClass(1, "X1", "A", "A03");
    addClass(2, "X2", "A", "A12");
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* origin = w->grid(QStringLiteral("Grid2"));
    auto readOnly = [&](const char* column) {
        const GridModel& m = origin->model();
        return m.column(m.columnIndex(QString::fromLatin1(column))).readOnly;
    };
    EXPECT_FALSE(readOnly("K866M"));
    g1->setCurrentRow(2);
    EXPECT_TRUE(readOnly("K866M"));
    // "A12": the counts of its rows are cleared with the next change.
    w->clearTransitionCounts();
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K86OHNE + K866M + K86SUM FROM Satz82 WHERE K82Satz81ID = 2")).toInt(), 0);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K86SUM FROM Satz82 WHERE K82Satz81ID = 1")).toInt(), 10);
}

TEST_F(frmKLD323BKTest, ExitWithAPendingOriginRowAnsweredNoKeepsTheWindow)
{
    addAddress();
    addClass(1, "X1", "A");
    auto w = open();
    DataGrid* origin = w->grid(QStringLiteral("Grid2"));
    ASSERT_TRUE(origin->beginNewRow().ok());
    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressKey(QStringLiteral("Exit"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(origin->editState(), GridModel::EditState::Adding);
    EXPECT_NE(t.app.forms.find(QStringLiteral("frmKLD323BK")), nullptr);
    // The pending origin row claims every other key.
    w->pressKey(QStringLiteral("Kopieren"));
    EXPECT_TRUE(t.ui.textQuestions.isEmpty());
}

TEST_F(frmKLD323BKTest, CopyAndDeleteKeepTheLettersOfTheListTheGridAndTheDatabase)
{
    addAddress();
    addClass(1, "X1", "A");
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    t.ui.queueText(QStringLiteral("x1"));
    w->pressKey(QStringLiteral("Kopieren"));
    t.ui.queueText(QStringLiteral("x1"));
    w->pressKey(QStringLiteral("Kopieren"));
    ASSERT_EQ(g1->rowCount(), 3);
    EXPECT_EQ(g1->cellText(3, QStringLiteral("K81TK")), QStringLiteral("C"));
    // B goes: the former C becomes B.
    g1->setCurrentRow(2);
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    ASSERT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(g1->cellText(2, QStringLiteral("K81TK")), QStringLiteral("B"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz82 WHERE K82XYKL = 'X1' AND K82TK = 'B'")).toInt(), 1);
    EXPECT_EQ(w->partClassLetters().PartClassLetterCount(), 3);  // the withdrawn entry stays marked
    // The last classes go with the import log's class entries.
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'KLD')"), {kSchool});
    for (int i = 0; i < 2; ++i) {
        t.ui.queueAnswer(platform::ui::Answer::Yes);
        w->pressKey(QStringLiteral("Löschen"));
    }
    EXPECT_EQ(g1->rowCount(), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), kSchool), 0);
    EXPECT_FALSE(w->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
}

TEST_F(frmKLD323BKTest, TypedCellsAreRefusedInPlaceAndANewDesignationTakesTheNextLetter)
{
    addAddress();
    addClass(1, "X1", "A");
    addClass(2, "Y1", "A");
    addClass(3, "Y1", "B");
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    GridModel& m = g1->model();
    t.ui.messages.clear();
    // A section the key tables do not offer: refused with its message, nothing stored.
    EXPECT_FALSE(m.setCellValue(0, m.columnIndex(QStringLiteral("K81SGL")), QStringLiteral("B01")));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Falsche Schulgliederung.")));
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81SGL FROM Satz81 WHERE K81SatzID = 1")).toString(),
              QStringLiteral("A03"));

    // Y1 A becomes X1: it takes B, its origin row follows, and Y1's B becomes A.
    ASSERT_EQ(g1->cellText(2, QStringLiteral("K81XYKL")), QStringLiteral("Y1"));
    ASSERT_TRUE(m.setCellValue(1, m.columnIndex(QStringLiteral("K81XYKL")), QStringLiteral("X1")));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81XYKL & K81TK FROM Satz81 WHERE K81SatzID = 2")).toString(),
              QStringLiteral("X1B"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82XYKL & K82TK FROM Satz82 WHERE K82Satz81ID = 2")).toString(),
              QStringLiteral("X1B"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81XYKL & K81TK FROM Satz81 WHERE K81SatzID = 3")).toString(),
              QStringLiteral("Y1A"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82XYKL & K82TK FROM Satz82 WHERE K82Satz81ID = 3")).toString(),
              QStringLiteral("Y1A"));
}

// The window as the user sees it on the demo college.
TEST_F(frmKLD323BKTest, TheWindowDrawsTheDemoCollege)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    auto w = open();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    EXPECT_GE(g1->rowCount(), 4);
    w->resize(1600, 900);
    w->show();
    // FIS1 A, a part-time class whose origin rows show open and locked durations.
    g1->setCurrentRow(4);
    QCoreApplication::processEvents();
    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull());
    testing_support::saveScreenshot(*w, "frmKLD323BK-demo-college.png");
}

}  // namespace

namespace {

bool StartEdit(DataGrid* g, int row, const char* column)
{
    const QModelIndex i = g->model().index(row - 1, g->model().columnIndex(QString::fromLatin1(column)));
    g->view()->setCurrentIndex(i);
    g->view()->edit(i);
    return g->isEditorOpen();
}

// What the vocational class grid shares with the general one: a refused
// origin entry refuses the next edit start once, the part-class letter never
// opens, the sum footers explain themselves, and Down on the last class
// stores it and begins none.
TEST_F(frmKLD323BKTest, TheClassGridSharesTheEditStartFooterAndDownRules)
{
    addAddress();
    addClass(1, "X1", "A");
    addClass(2, "Y1", "A");
    auto w = open();
    w->show();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    GridModel& m2 = g2->model();
    // Fresh from the grid, no edit start has been refused yet.
    EXPECT_TRUE(StartEdit(g1, 1, "K81S"));
    g1->cancelCellEdit();
    t.ui.messages.clear();
    EXPECT_FALSE(m2.setCellValue(0, m2.columnIndex(QStringLiteral("K82SF")), QStringLiteral("XX")));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Falsche Herkunftsschulform."));
    EXPECT_FALSE(StartEdit(g1, 1, "K81TK"));
    EXPECT_FALSE(StartEdit(g1, 1, "K81S"));
    EXPECT_TRUE(StartEdit(g1, 1, "K81S"));
    g1->cancelCellEdit();

    const platform::grid::TipText tip = g1->footerTip(g1->model().columnIndex(QStringLiteral("K81AS")));
    EXPECT_EQ(tip.title, QStringLiteral("Info"));
    EXPECT_EQ(tip.text, QStringLiteral("Summe der Aussiedler insgesamt"));
    EXPECT_TRUE(g1->footerTip(g1->model().columnIndex(QStringLiteral("K81XYKL"))).text.isEmpty());
    EXPECT_EQ(g2->footerTip(m2.columnIndex(QStringLiteral("K82AL"))).text,
              QStringLiteral("Summe der ausländischen Herkunftsschüler insgesamt"));

    g1->moveLast();
    GridModel& m1 = g1->model();
    ASSERT_TRUE(m1.setCellValue(1, m1.columnIndex(QStringLiteral("K81S")), 33));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(g1->view(), &down);
    EXPECT_EQ(g1->currentRow(), 2);
    EXPECT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(g1->editState(), GridModel::EditState::None);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81S FROM Satz81 WHERE K81SatzID = 2")).toInt(), 33);
}

// The class grid's header sort, "Fehler" click and help ids, as in the
// general window but by designation and part-class letter.
TEST_F(frmKLD323BKTest, HeaderSortFehlerClickAndHelpFollowTheDesignation)
{
    addAddress();
    addClass(1, "X1", "A");
    addClass(2, "Y1", "A");
    t.survey(QStringLiteral("UPDATE Satz81 SET Hinweis = 1 WHERE K81SatzID = 2"));
    QStringList asked;
    shell.showErrorWindow = [&asked](int beleg, const QString& id) { asked << id + u'/' + QString::number(beleg); };
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    const GridModel& m = g1->model();
    const int fehler = m.columnIndex(QStringLiteral("Fehler"));
    emit g1->cellClicked(1, fehler);
    EXPECT_TRUE(asked.isEmpty());
    emit g1->cellClicked(2, fehler);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Y1A/8")});
    EXPECT_EQ(g1->headerTip(fehler).text, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden."));

    // The load order is cut off: a click orders by the column alone.
    const int designation = m.columnIndex(QStringLiteral("K81XYKL"));
    ASSERT_TRUE(g1->sortByColumn(designation, false).ok());
    ASSERT_TRUE(g1->sortByColumn(designation, false).ok());
    EXPECT_EQ(g1->cellText(1, QStringLiteral("K81XYKL")), QStringLiteral("Y1"));
    t.ui.messages.clear();
    ASSERT_TRUE(g1->sortByColumn(fehler, true).ok());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(g1->cellText(1, QStringLiteral("K81XYKL")), QStringLiteral("Y1"));

    // Cell click and column change give different help ids.
    emit g1->cellClicked(1, designation);
    EXPECT_EQ(g1->property("helpContext").toInt(), 323000041);
    emit g1->currentColumnChanged(designation);
    EXPECT_EQ(g1->property("helpContext").toInt(), 323004121);
}

// Moving along a stored class clears the origin durations that do not fit
// it: every origin row of a class outside the A01 to A04 tracks.
TEST_F(frmKLD323BKTest, AColumnChangeClearsTheDurationsThatDoNotFitTheClass)
{
    addAddress();
    addClass(1, "X1", "A", "B01");
    auto w = open();
    w->show();
    const auto durations = [this] {
        return t.surveyValue(QStringLiteral("SELECT K86OHNE + K866M + K8612M + K8618M FROM Satz82 WHERE K82Satz81ID = 1"))
            .toInt();
    };
    t.survey(QStringLiteral("UPDATE Satz82 SET K86OHNE = 1, K866M = 2, K8612M = 3, K8618M = 4"));
    ASSERT_EQ(durations(), 10);
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    const int column = g1->model().columnIndex(QStringLiteral("K81S"));
    g1->view()->setCurrentIndex(g1->model().index(0, column));
    EXPECT_EQ(durations(), 0);
}

// The class grid's focus brings back the finding colour of the current
// class; losing it while rows are selected leaves the highlight alone.
TEST_F(frmKLD323BKTest, TheFocusOfTheClassGridShowsTheFindingColourOfTheClass)
{
    addAddress();
    addClass(1, "X1", "A");
    t.survey(QStringLiteral("UPDATE Satz81 SET HFehler = 1"));
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    const auto highlight = [g1] { return g1->view()->palette().color(QPalette::Active, QPalette::Highlight); };
    const auto send = [g1](QEvent::Type type) {
        QFocusEvent e(type);
        QApplication::sendEvent(g1->view(), &e);
    };
    g1->setHighlightColours(Qt::blue, Qt::white);
    send(QEvent::FocusIn);
    EXPECT_EQ(highlight(), QColor(255, 0, 0));

    g1->setHighlightColours(Qt::blue, Qt::white);
    g1->view()->selectRow(0);
    send(QEvent::FocusOut);
    EXPECT_EQ(highlight(), QColor(Qt::blue));
}

// The origin buttons drop a pending origin row (it is not stored), open the
// college's own dialog or reset to the college's list, and hand the focus to
// the origin grid.
TEST_F(frmKLD323BKTest, TheOriginButtonsDropThePendingOriginRow)
{
    addAddress();
    addClass(1, "X1", "A");
    QStringList modal;
    QList<bool> resets;
    shell.showFormModal = [&modal](const QString& form) { modal.append(form); };
    shell.resetOriginSchoolList = [&resets](bool vocational) { resets.append(vocational); };
    auto w = open();
    w->show();
    DataGrid* origin = w->grid(QStringLiteral("Grid2"));
    const auto originRows = [this] {
        return t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz82 WHERE zSNR = ?"), {kSchool}).toInt();
    };
    const int before = originRows();

    ASSERT_TRUE(origin->beginNewRow().ok());
    w->roCommand(2)->click();
    EXPECT_EQ(modal, QStringList{QStringLiteral("HerkSuchBK")});
    EXPECT_EQ(origin->editState(), GridModel::EditState::None);
    EXPECT_TRUE(w->focusWidget() == origin || origin->isAncestorOf(w->focusWidget()));

    ASSERT_TRUE(origin->beginNewRow().ok());
    t.ui.messages.clear();
    w->roCommand(3)->click();
    EXPECT_EQ(resets, QList<bool>{true});  // the college's list
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Auswahl zurücksetzen"));
    EXPECT_EQ(origin->editState(), GridModel::EditState::None);
    EXPECT_EQ(originRows(), before);
}

// Esc gives the origin and nationality toolbars their "Einfügen" back; activation gives the
// class grid the focus and the totals button its colour.
TEST_F(frmKLD323BKTest, EscAndActivationRestoreTheInsertKeysAndTheTotalsColour)
{
    addAddress();
    addClass(1, "X1", "A");
    auto w = open();
    w->show();
    // The college has no care grid: its toolbar stays hidden and without keys.
    for (int n = 2; n <= 3; ++n)
        w->childToolbar(n)->setKeyEnabled(QStringLiteral("Einfügen"), false);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &esc);
    for (int n = 2; n <= 3; ++n)
        EXPECT_TRUE(w->childToolbar(n)->isKeyEnabled(QStringLiteral("Einfügen"))) << n;

    w->setTotalsButtonColour(0);
    w->activated();
    EXPECT_NE(w->totalsButtonColour(), 0u);
}

// A class build from imported pupils while the window is open: the window
// lets go of its rows for the build and then shows the new classes, the
// first one current with its origin rows.
TEST_F(frmKLD323BKTest, AClassBuildFromImportedPupilsShowsTheNewClasses)
{
    addAddress();
    addClass(1, "X1", "A");
    addClass(2, "X2", "A");
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    g1->setCurrentRow(2);
    t.admin(QStringLiteral("INSERT INTO SIM (Status, Klasse, Gliederung, LsSchulnummer) VALUES (2, 'neu1', 'A01', "
                           "'170001')"));
    t.admin(QStringLiteral("INSERT INTO SIM (Status, Klasse, Gliederung, Versetzung) VALUES (2, 'NEU2', 'B06', '0')"));
    t.ui.messages.clear();

    ASSERT_EQ(imports::BuildClassesFromPupilsVocational(t.app), imports::ClassBuildOutcome::Built);
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.lastMessage().text.toStdString();
    ASSERT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(g1->currentRow(), 1);
    EXPECT_EQ(g1->cellText(1, QStringLiteral("K81XYKL")), QStringLiteral("NEU1"));
    EXPECT_EQ(w->classLabel()->text(), QStringLiteral("Klasse NEU1 A"));
    DataGrid* origin = w->grid(QStringLiteral("Grid2"));
    ASSERT_EQ(origin->rowCount(), 1);
    EXPECT_EQ(origin->cellText(1, QStringLiteral("K82SNR")), QStringLiteral("170001"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz82 WHERE zSNR = ?"), {kSchool}).toInt(), 2);
    EXPECT_FALSE(t.app.startup.SuppressGridEvents);
}

}  // namespace
