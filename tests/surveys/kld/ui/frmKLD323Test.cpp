/*
 * Opens the window frmKLD323 on an installed test school and checks what its four grids, toolbars,
 * labels and messages do, and what reaches the survey database. A test first puts classes into the
 * tables, then opens the window, then acts through keys, cell values or toolbar presses and reads
 * the result back from the grid or by SQL. The rows must be there before the window opens, because
 * it fills its grids on opening. Answers to questions are queued before the action that asks them,
 * and shown messages pile up until a test clears them. Rows in DataGrid calls count from 1, rows
 * in GridModel calls from 0.
 */
#include "surveys/kld/ui/frmKLD323.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/Screenshots.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassWindowHooks.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ClassFixture.h"
#include "surveys/kld/ui/ClassWindowParts.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <vector>

using namespace surveys::kld::ui;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using surveys_testing::AddClass;
using surveys_testing::SetSchoolKind;
using testing_support::InstalledSchool;

namespace {

// Holds the installed school and a shell whose callbacks write into the fixture's own members, so
// a test can see what the window asked of its surroundings without a real main window. A test's
// window is a local variable and is therefore destroyed before the members its callbacks refer to.
class frmKLD323Test : public ::testing::Test {
protected:
    frmKLD323Test()
    {
        // The callbacks capture this, so they record into the fixture of the running test. Each
        // test gets a fresh fixture from gtest, and counts and lists therefore start empty.
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showForm = [this](const QString& form) { shown.append(form); };
        shell.setMenuItemVisible = [this](const QString& item, bool visible) { menuVisible[item] = visible; };
        shell.setMenuItemCaption = [this](const QString& item, const QString& caption) { menuCaption[item] = caption; };
    }

    // Sets the school in the app before the window is built, since the constructor already chooses
    // columns, captions and buttons by school number and form. The caller owns the window;
    // resetting or dropping the pointer destroys it and takes it off the app's list of forms.
    std::unique_ptr<frmKLD323> open(const QString& number, const QString& form)
    {
        SetSchoolKind(t.app, number, form);
        return std::make_unique<frmKLD323>(t.app, shell);
    }

    // A column the grid doesn't have counts as not shown, because columnIndex then gives a
    // negative number. Callers that expect false therefore accept both a hidden and an absent
    // column.
    static bool shown_(DataGrid* g, const char* column)
    {
        const GridModel& m = g->model();
        const int i = m.columnIndex(QString::fromLatin1(column));
        return i >= 0 && m.column(i).visible;
    }
    // The column must exist: the index goes to the model unchecked.
    static QString caption(DataGrid* g, const char* column)
    {
        const GridModel& m = g->model();
        return m.column(m.columnIndex(QString::fromLatin1(column))).caption;
    }

    // Opens the cell editor as a click or a typed key would; whether one opened.
    static bool startEdit(DataGrid* g, int row, const char* column)
    {
        // Takes a row counted from 1, as DataGrid does, and turns it into the model's row counted
        // from 0: row 1 becomes index 0.
        const QModelIndex i = g->model().index(row - 1, g->model().columnIndex(QString::fromLatin1(column)));
        g->view()->setCurrentIndex(i);
        // This overload of edit returns nothing, so whether the start was allowed is read from the
        // grid afterwards. A refusal by the window or a locked column both show up as false.
        g->view()->edit(i);
        return g->isEditorOpen();
    }
    // Finds the editor by looking through the viewport, where Qt item views place their cell
    // editors. It gives the first line edit or combo box that isn't hidden, or null when there is
    // none. The pointer is good only while that editor lives, so tests fetch it anew for each
    // step.
    static QWidget* openEditor(DataGrid* g)
    {
        for (QObject* child : g->view()->viewport()->children())
            if (auto* w = qobject_cast<QWidget*>(child);
                w && !w->isHidden() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
                return w;
        return nullptr;
    }
    // Replaces the whole text at once instead of sending single keys; nothing is committed until a
    // key such as Tab follows. A combo box has to be editable for its text to change. A null
    // editor is passed over, since qobject_cast gives null for null.
    static void type(QWidget* editor, const QString& text)
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setEditText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }
    // Delivers one key press without text or release, and returns after it has been handled, so
    // the effects can be checked on the next line.
    static void sendKey(QWidget* to, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
    }

    // Declared first and therefore destroyed last, after the shell and the records below.
    InstalledSchool t;
    surveys::common::SurveyShell shell;
    // Counts the requests to close the window; a test that expects the window to stay checks for
    // 0.
    int closed = 0;
    QStringList shown;
    // Holds the last visibility set for each menu item. Reading an item that was never set gives
    // false, and an empty text in the captions below.
    QHash<QString, bool> menuVisible;
    QHash<QString, QString> menuCaption;
};

// Runs one table of schools through the same checks, then looks at details that hold for single
// schools. The columns depend on the number as well as the form: 100007 and 164264 are both "FW",
// yet K81FK is shown for the second alone, and likewise for 163910 against 100006 among the "WB"
// schools.
TEST_F(frmKLD323Test, TheColumnsCaptionsAndButtonsFollowTheSchoolKind)
{
    // One school with what its window must show. The column lists name just the columns worth
    // checking for that school, so a column in neither list is left open.
    struct Case {
        const char* number;
        const char* form;
        std::vector<const char*> shownColumns;
        std::vector<const char*> hiddenColumns;
        const char16_t* gradeCaption;
        bool careGrid;
        bool originButtons;
        // Expected both on the first command button and on the menu item mnuSchüler, which must
        // carry the same words.
        const char16_t* totals;
    };
    // The form "G " is written with its trailing blank, two characters like the other forms.
    const Case cases[] = {
        {"100001", "G ", {"K81ADKZ", "K81SGL", "K81KART", "K81JGT", "K81RPG", "K81LEHK", "K81S", "Fehler"},
         {"K81FK", "K81SatzID", "zSNR", "K81KLAK", "HFehler", "K81SORT"}, u"Jg\n\n\n410", true, true, u"Schülersummen"},
        {"100002", "GY", {"K81SGL", "K81SBH"}, {"K81FK"}, u"Jg\n\n\n410", true, true, u"Schülersummen"},
        {"100006", "WB", {"K81ADKZ", "K81JG", "K81P", "K81TK", "K81OF", "K81ALW"},
         {"K81SGL", "K81KART", "K81JGT", "K81FSP", "K81FSP2", "K81SBH", "K81RPG", "K81LEHK", "K81FK"},
         u"Sem.-\nNr.\n\n410", false, false, u"Studier.-Summen"},
        {"100007", "FW", {"K81SGL", "K81FSP"}, {"K81FK", "K81RPG", "K81LEHK"}, u"Jg\n\n\n410", true, true,
         u"Schülersummen"},
        {"164264", "FW", {"K81FK"}, {"K81RPG"}, u"Jg\n\n\n410", true, true, u"Schülersummen"},
        {"163910", "WB", {"K81FK"}, {"K81SGL"}, u"Sem.-\nNr.\n\n410", false, false, u"Studier.-Summen"},
    };
    for (const Case& c : cases) {
        // A new window for each school, closed again at the end of the pass. The menu records
        // belong to the fixture and carry over, so each pass reads what the latest window set.
        auto w = open(QString::fromLatin1(c.number), QString::fromLatin1(c.form));
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        for (const char* col : c.shownColumns)
            EXPECT_TRUE(shown_(g1, col)) << c.number << " " << col;
        for (const char* col : c.hiddenColumns)
            EXPECT_FALSE(shown_(g1, col)) << c.number << " " << col;
        EXPECT_EQ(caption(g1, "K81JG"), QString::fromUtf16(c.gradeCaption)) << c.number;
        // The window is never shown in this test, so isVisible would be false throughout.
        // isVisibleTo asks whether the part would appear if the window did.
        EXPECT_EQ(w->grid(QStringLiteral("Grid4"))->isVisibleTo(w.get()), c.careGrid) << c.number;
        EXPECT_EQ(w->roCommand(2)->isVisibleTo(w.get()), c.originButtons) << c.number;
        EXPECT_EQ(w->roCommand(1)->text(), QString::fromUtf16(c.totals)) << c.number;
        EXPECT_EQ(menuCaption.value(QStringLiteral("mnuSchüler")), QString::fromUtf16(c.totals)) << c.number;
        // The class menu item is expected for every form in the table except "WB".
        EXPECT_EQ(menuVisible.value(QStringLiteral("mnuJGKlasse")), QString::fromLatin1(c.form) != u"WB") << c.number;
    }
    // Origin grid: WB colleges split the origin kind and have no school number.
    auto wb = open(QStringLiteral("100006"), QStringLiteral("WB"));
    DataGrid* origin = wb->grid(QStringLiteral("Grid2"));
    EXPECT_FALSE(shown_(origin, "K82SNR"));
    EXPECT_FALSE(shown_(origin, "K82KART"));
    EXPECT_TRUE(shown_(origin, "k82kart1"));
    EXPECT_TRUE(shown_(origin, "k82kart2"));
    EXPECT_EQ(caption(origin, "k82kart2"), QStringLiteral("Berufs,\nFHS,HS\nAbschl.\n611B"));
    EXPECT_EQ(origin->footerText(QStringLiteral("k82kart1")), QStringLiteral("Summen"));
    EXPECT_EQ(wb->noteLabel()->text(), QStringLiteral("Hinweis zur Eingabe der ausländischen Studierenden"));
    auto gy = open(QStringLiteral("100002"), QStringLiteral("GY"));
    EXPECT_TRUE(shown_(gy->grid(QStringLiteral("Grid2")), "K82GSEM"));
    EXPECT_TRUE(shown_(gy->grid(QStringLiteral("Grid2")), "K82SNR"));
    auto g = open(QStringLiteral("100001"), QStringLiteral("G "));
    EXPECT_FALSE(shown_(g->grid(QStringLiteral("Grid2")), "K82GSEM"));
    // The help number hangs on the grid as a dynamic property; without it, toInt would give 0.
    EXPECT_EQ(g->grid(QStringLiteral("Grid1"))->property("helpContext").toInt(), 323000001);
    EXPECT_TRUE(g->noteText()->toPlainText().startsWith(u"Schüler-/innen, die neben"));
    // School 164264 copies no classes.
    auto special = open(QStringLiteral("164264"), QStringLiteral("FW"));
    EXPECT_FALSE(special->toolbar()->isKeyEnabled(QStringLiteral("Kopieren")));
    // The window g was opened before the app was switched to school 164264 and is still open. Its
    // copy key must stay enabled, as the state of the keys belongs to the window and not to the
    // school set last.
    EXPECT_TRUE(g->toolbar()->isKeyEnabled(QStringLiteral("Kopieren")));
    // The specialist class of school 163910 is locked.
    auto college = open(QStringLiteral("163910"), QStringLiteral("WB"));
    const GridModel& cm = college->grid(QStringLiteral("Grid1"))->model();
    // Shown and locked are separate matters: the table above expects K81FK visible for this
    // school, and here it must also refuse entries.
    EXPECT_TRUE(cm.column(cm.columnIndex(QStringLiteral("K81FK"))).readOnly);
}

// Goes through three states of the address table in turn: no row, a row whose B02ART is not 1, and
// a row with 1. The first two give one message each with different texts, the third gives none,
// and the window opens in all three.
TEST_F(frmKLD323Test, MissingAddressesAreWarnedOfAndTheWindowStillOpens)
{
    auto none = open(QStringLiteral("100001"), QStringLiteral("G "));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(
        u"Achtung!\r\nSie haben noch keine Adressvorgabedaten eingelesen bzw. \r\nnicht mindestens einen Datensatz"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung!"));
    // An open window can be found in the app's forms by its name. The warning must not keep it
    // from being entered there.
    EXPECT_NE(t.app.forms.find(QStringLiteral("frmKLD323")), nullptr);
    // Closes the first window before the next one with the same name opens, so that the search at
    // the end can find nothing left over.
    none.reset();

    // Drops the earlier warning, otherwise the count of 1 below would include it.
    t.ui.messages.clear();
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES ('100001', 'A', '2')"));
    auto inactive = open(QStringLiteral("100001"), QStringLiteral("G "));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              QStringLiteral("Im Beleg \"Adressen/Standorte\" weist keine Adresse in der Spalte \"Art der Adresse\" den "
                             "Schlüssel 1 (Schulbetrieb im aktuellen Schuljahr) auf.\r\nBitte bearbeiten Sie den Beleg "
                             "\"Adressen/Standorte\" bevor Sie mit der KLD fortfahren."));
    inactive.reset();

    t.ui.messages.clear();
    t.survey(QStringLiteral("UPDATE Satz02 SET B02ART = '1'"));
    auto fine = open(QStringLiteral("100001"), QStringLiteral("G "));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    fine.reset();
    // Destroying the window must also take its entry out of the app's forms, or a later search
    // would hand out a dangling pointer.
    EXPECT_EQ(t.app.forms.find(QStringLiteral("frmKLD323")), nullptr);
}

// Compares a school without classes with one that has two. Without classes there is nothing to
// delete and the status reads "0 von 0"; with them the delete key is enabled and the first class
// is current.
TEST_F(frmKLD323Test, TheWholeFormButtonTheDeleteKeyAndTheStatus)
{
    auto empty = open(QStringLiteral("100001"), QStringLiteral("G "));
    EXPECT_FALSE(empty->wholeFormButtonShown());
    EXPECT_FALSE(empty->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_EQ(empty->statusLabel()->text(), QStringLiteral("0 von 0"));
    empty.reset();

    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("A"));
    // This row stands for a finding on the whole form instead of a single class, and it is what
    // makes the whole-form button appear in the second window. It is written before opening
    // because the window decides on the button then.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100001', 8, 'KLD-Gesamtfehler', 'BC1', '1')"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    EXPECT_TRUE(w->wholeFormButtonShown());
    EXPECT_EQ(w->wholeFormButtonColour(), 255u);
    EXPECT_TRUE(w->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 1 von 2"));
    EXPECT_EQ(w->classLabel()->text(), QStringLiteral("Klasse 03A"));
    // Each class has one origin row from AddClass, so two exist in the table. The grid shows 1
    // because it lists the rows of the current class alone.
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 1);
    // AddClass gives a class 20 pupils in K81S, so two classes make 20 + 20 = 40. The sums in
    // later tests build on the same 20.
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->footerText(QStringLiteral("K81S")), QStringLiteral("40"));
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->footerText(QStringLiteral("K81LEHK")), QStringLiteral("Summen"));
}

// The exit key has to ask before a half-entered origin row is lost. With No as the answer nothing
// may move: no close request, no other form shown, the row still in the state Adding and the
// window still registered.
TEST_F(frmKLD323Test, ExitWithAPendingOriginRowAnsweredNoKeepsTheWindow)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* origin = w->grid(QStringLiteral("Grid2"));
    // Begins an origin row and leaves it unstored, which is the condition for the question.
    ASSERT_TRUE(origin->beginNewRow().ok());
    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressKey(QStringLiteral("Exit"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung!"));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(origin->editState(), GridModel::EditState::Adding);
    EXPECT_NE(t.app.forms.find(QStringLiteral("frmKLD323")), nullptr);

    // Every other key only goes back to the origin row.
    w->pressKey(QStringLiteral("Kopieren"));
    // Copying asks for the new class by a text question. That none was asked shows that the key
    // stopped at the pending row before doing anything of its own.
    EXPECT_TRUE(t.ui.textQuestions.isEmpty());
}

// Copies the only class under a name typed by the user. The text "3b" is brought into the stored
// form: grade "03" and parallel "B", which together make the key "03B".
TEST_F(frmKLD323Test, TheCopyKeyAddsTheClassToTheList)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    // Queued before the key is pressed, since the question is asked and answered while pressKey
    // runs.
    t.ui.queueText(QStringLiteral("3b"));
    w->pressKey(QStringLiteral("Kopieren"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->rowCount(), 2);
    // The copy is appended as row 2, while the class that was copied stays current.
    EXPECT_EQ(g1->currentRow(), 1);
    EXPECT_EQ(g1->cellText(2, QStringLiteral("K81P")), QStringLiteral("B"));
    // The origin row of the class has been copied along and carries the key of the new class, not
    // "03A".
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT COUNT(*) FROM Satz82 WHERE K82KLAKX = '03B'")).toInt(), 1);
}

// Follows a changed class key down into the dependent tables. The long key there is made of grade,
// parallel and K81TK: after the first change "03" + "A" + "02" gives "03A02", after the second
// "04" + "A" + "02" gives "04A02".
TEST_F(frmKLD323Test, AKeyChangedInTheGridReachesTheChildRows)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    GridModel& m = g1->model();
    // The entry "2" is padded to two digits and stored as "02". setCellValue leaves the change
    // pending in the row; commitPendingRow writes it to the database.
    ASSERT_TRUE(m.setCellValue(0, m.columnIndex(QStringLiteral("K81TK")), QStringLiteral("2")));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81TK FROM Satz81 WHERE K81SatzID = 1")).toString(),
              QStringLiteral("02"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K83KLAKX FROM Satz83")).toString(), QStringLiteral("03A02"));
    // A new grade: the row shows its new short name and sort number.
    ASSERT_TRUE(m.setCellValue(0, m.columnIndex(QStringLiteral("K81JG")), QStringLiteral("04")));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    EXPECT_EQ(g1->cellText(1, QStringLiteral("K81KLAK")), QStringLiteral("04A"));
    EXPECT_EQ(g1->cellValue(1, QStringLiteral("K81SORT")).toInt(), 4);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X98KLAKX FROM Satz98")).toString(), QStringLiteral("04A02"));
    // A refused value changes nothing.
    EXPECT_FALSE(m.setCellValue(0, m.columnIndex(QStringLiteral("K81JG")), QStringLiteral("99")));
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81JG FROM Satz81 WHERE K81SatzID = 1")).toString(),
              QStringLiteral("04"));
}

// A filter whose list cannot be read is told and returned; the grid keeps
// the classes it showed instead of passing for a list without any.
TEST_F(frmKLD323Test, AFilterThatCannotBeReadIsShownAndReturned)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->rowCount(), 2);
    w->pressKey(QStringLiteral("Filter"));
    g1->setFilterText(QStringLiteral("K81JG"), QStringLiteral("04"));
    // Set up after the window has read its classes once. Earlier, the opening itself would fail
    // and there would be no list left to keep.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz81"));
    t.ui.messages.clear();
    // The failure has to reach both sides: the caller through the returned result and the user
    // through a message.
    EXPECT_FALSE(w->applyClassFilter().ok());
    EXPECT_FALSE(t.ui.messages.isEmpty());
    // Had the filter worked, one class would be left. Still seeing 2 shows that the old list
    // stands.
    EXPECT_EQ(g1->rowCount(), 2);
}

// Narrows the list by the grade, then to nothing, then takes the filter off again. The footer sums
// count the classes listed and not all classes of the school: 20 for the one match, 40 when both
// are back.
TEST_F(frmKLD323Test, TheFilterRowSelectsClassesAndSumsThem)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // The filter key opens the filter row first; the text is then set in it, and applyClassFilter
    // reads the list anew with that text.
    w->pressKey(QStringLiteral("Filter"));
    g1->setFilterText(QStringLiteral("K81JG"), QStringLiteral("04"));
    ASSERT_TRUE(w->applyClassFilter().ok());
    EXPECT_EQ(g1->rowCount(), 1);
    EXPECT_EQ(g1->footerText(QStringLiteral("K81S")), QStringLiteral("20"));
    // The window keeps its filter texts by column index, so the column name has to be turned into
    // its index for the look-up.
    EXPECT_EQ(w->classFilterTexts().value(g1->model().columnIndex(QStringLiteral("K81JG"))), QStringLiteral("04"));
    g1->setFilterText(QStringLiteral("K81JG"), QStringLiteral("9"));
    ASSERT_TRUE(w->applyClassFilter().ok());
    // A filter without a match is a success with an empty list, unlike a list that can't be read.
    EXPECT_EQ(g1->rowCount(), 0);
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("0 von 0"));
    w->pressKey(QStringLiteral("FilterAus"));
    EXPECT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(g1->footerText(QStringLiteral("K81S")), QStringLiteral("40"));
}

// Classes rebuilt beneath the open window (as by the take-over of staged
// pupils): once the window reads its class grid again, the sums line
// counts the classes as they now stand, not as they stood before.
TEST_F(frmKLD323Test, TheSumsFollowTheClassesWhenTheGridIsReadAgain)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->footerText(QStringLiteral("K81S")), QStringLiteral("40"));
    // Both updates go straight to the tables and past the grid. The first makes the sum 25 + 20 =
    // 45, the second gives both classes 7, hence 14.
    t.survey(QStringLiteral("UPDATE Satz81 SET K81S = 25 WHERE K81SatzID = 1"));
    t.survey(QStringLiteral("UPDATE Satz81 SET K81SW = 7"));

    // The refresh is called through the base type SurveyForm, as code that knows just the common
    // form would call it.
    surveys::common::SurveyForm& form = *w;
    form.refreshGrid(QStringLiteral("Grid1"));
    EXPECT_EQ(g1->footerText(QStringLiteral("K81S")), QStringLiteral("45"));
    EXPECT_EQ(g1->footerText(QStringLiteral("K81SW")), QStringLiteral("14"));
}

}  // namespace

namespace {

// For a "WB" school the two characters of K82KART are shown in two columns: "41" becomes "4" in
// k82kart1 and "1" in k82kart2, while the table keeps the single value.
TEST_F(frmKLD323Test, AnAdultCollegeSeesTheOriginKindInItsTwoHalves)
{
    // The school is set here already, although open sets it again, because AddClass is given no
    // school number and the class has to belong to 100006.
    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    AddClass(t, 1, QStringLiteral("01"), QStringLiteral("A"));
    t.survey(QStringLiteral("UPDATE Satz82 SET K82KART = '41'"));
    auto w = open(QStringLiteral("100006"), QStringLiteral("WB"));
    DataGrid* origin = w->grid(QStringLiteral("Grid2"));
    ASSERT_EQ(origin->rowCount(), 1);
    EXPECT_EQ(origin->cellText(1, QStringLiteral("k82kart1")), QStringLiteral("4"));
    EXPECT_EQ(origin->cellText(1, QStringLiteral("k82kart2")), QStringLiteral("1"));
    EXPECT_EQ(origin->footerText(QStringLiteral("K82S")), QStringLiteral("20"));
}

}  // namespace

namespace {

// Presses the delete key twice on the only class, answering No and then Yes. No must leave the
// class and its origin row alone; Yes removes both, and with the last class gone the school's
// Satz20 row goes as well.
TEST_F(frmKLD323Test, TheDeleteKeyAsksAndTheLastClassTakesTheImportLogWithIt)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg) VALUES ('100001', 'KLD')"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressKey(QStringLiteral("Löschen"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Klassendaten löschen"));
    EXPECT_EQ(g1->rowCount(), 1);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz82"), QStringLiteral("100001")), 1);

    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(g1->rowCount(), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100001")), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz82"), QStringLiteral("100001")), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), QStringLiteral("100001")), 0);
    // With an empty list the key has nothing left to act on and is switched off again.
    EXPECT_FALSE(w->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
}

}  // namespace

namespace {

using surveys::common::ui::SurveyToolbar;

// Uses the sample rows instead of AddClass. The finding counts are written by hand before opening,
// and the colours are then read from the model the way the view asks for them.
TEST_F(frmKLD323Test, TheDemoSchoolOpensWithItsClassesAndTheirFindingColours)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    // The counts a check run leaves: a hard error in the third class, a
    // hint in the fourth.
    t.survey(QStringLiteral("UPDATE Satz81 SET HFehler = 2 WHERE zSNR = '100001' AND K81KLAK = '03A'"));
    t.survey(QStringLiteral("UPDATE Satz81 SET Hinweis = 1 WHERE zSNR = '100001' AND K81KLAK = '04A'"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    EXPECT_TRUE(t.ui.messages.isEmpty());  // the demo school has an address in use
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->rowCount(), 4);
    EXPECT_EQ(w->classLabel()->text(), QStringLiteral("Klasse 1EA"));
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 1);
    EXPECT_TRUE(w->childToolbar(2)->isKeyEnabled(QStringLiteral("Löschen")));
    // The class with a hard error is the third one: red in every cell; the
    // fourth has a hint: yellow; the first none: its cells keep their colour.
    EXPECT_EQ(g1->cellValue(3, QStringLiteral("HFehler")).toInt(), 2);
    w->resize(1200, 800);
    w->show();
    (void)w->grab();  // the rows take their style when they are drawn
    const GridModel& m = g1->model();
    // Takes a row counted from 1 and gives the colour the model offers for that cell. A cell
    // without a colour of its own gives an invalid QColor, which also differs from red.
    auto background = [&m](int row, const char* column) {
        return m.data(m.index(row - 1, m.columnIndex(QString::fromLatin1(column))), Qt::BackgroundRole)
            .value<QColor>();
    };
    // Two columns are read to show that the colour covers the row and not just the cell with the
    // error.
    EXPECT_EQ(background(3, "K81JG"), QColor(255, 0, 0));
    EXPECT_EQ(background(3, "K81S"), QColor(255, 0, 0));
    EXPECT_EQ(background(4, "K81LEHK"), QColor(255, 255, 0));
    EXPECT_NE(background(1, "K81JG"), QColor(255, 0, 0));
}

// Enters a class with nothing but grade and parallel. The window has to add the rest on storing:
// the id, the school number, the short name "04B" and the sort number 4.
TEST_F(frmKLD323Test, ANewClassGetsItsKeysWhenItIsStored)
{
    AddClass(t, 7, QStringLiteral("03"), QStringLiteral("A"));
    // A class of another school with a higher id. The new id must follow the highest in the whole
    // table, 40 + 1 = 41; counted within school 100001 it would be 8.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P) VALUES (40, '100002', '05', 'A')"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Einfügen"));
    ASSERT_TRUE(w->addingClassRow());
    // The new class has no child rows yet.
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 0);
    EXPECT_FALSE(w->childToolbar(2)->isKeyEnabled(QStringLiteral("Löschen")));
    GridModel& m = g1->model();
    // The new row isn't stored yet, so the model is asked where it stands instead of assuming the
    // last position.
    const int row = m.pendingRow();
    ASSERT_TRUE(m.setCellValue(row, m.columnIndex(QStringLiteral("K81JG")), QStringLiteral("04")));
    ASSERT_TRUE(m.setCellValue(row, m.columnIndex(QStringLiteral("K81P")), QStringLiteral("B")));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    // Storing ends the adding state, which the child toolbars and other keys depend on.
    EXPECT_FALSE(w->addingClassRow());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81KLAK FROM Satz81 WHERE K81SatzID = 41")).toString(),
              QStringLiteral("04B"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81SORT FROM Satz81 WHERE K81SatzID = 41")).toInt(), 4);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT zSNR FROM Satz81 WHERE K81SatzID = 41")).toString(),
              QStringLiteral("100001"));
}

// Moves from the first class to the second and expects label, status and child grids to follow at
// once, without any refresh by the caller.
TEST_F(frmKLD323Test, ChangingTheClassShowsItsLabelAndItsChildRows)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("B"));
    // AddClass already gave this class one nationality row with 2 in K83AL. This second row with 4
    // brings the count to 2 and the footer to 4 + 2 = 6.
    t.survey(QStringLiteral("INSERT INTO Satz83 (zSNR, K83Satz81ID, K83KLAKX, K83NAT, K83AL, K83ALW) "
                            "VALUES ('100001', 2, '04B', '121', 4, 2)"));
    t.survey(QStringLiteral("UPDATE Satz81 SET MFehler = 1 WHERE K81SatzID = 2"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    EXPECT_EQ(g3->rowCount(), 1);
    g1->setCurrentRow(2);
    EXPECT_EQ(w->classLabel()->text(), QStringLiteral("Klasse 04B"));
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 2 von 2"));
    ASSERT_EQ(g3->rowCount(), 2);
    EXPECT_EQ(g3->footerText(QStringLiteral("K83AL")), QStringLiteral("6"));
    EXPECT_TRUE(w->childToolbar(3)->isKeyEnabled(QStringLiteral("Löschen")));
    // The deletion of the nationality rows asks with the grid's title.
    g3->setCurrentRow(1);
    t.ui.queueAnswer(platform::ui::Answer::No);
    w->childToolbar(3)->press(QStringLiteral("Löschen"));
    // Messages weren't cleared before, so the test looks at the last one instead of counting them.
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Ausländerdaten löschen"));
    EXPECT_EQ(g3->rowCount(), 2);
}

// Three classes whose order differs with each sort: 04 A, 03 AB and 03 C. By parallel alone they
// stand A, C, AB; with the grade added they stand 03 C, 03 AB, 04 A. The grade leads because of
// its place in the grid, although it was clicked second.
TEST_F(frmKLD323Test, CtrlHeaderClicksSortByEveryMarkedColumnInColumnOrder)
{
    AddClass(t, 1, QStringLiteral("04"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("03"), QStringLiteral("AB"));
    AddClass(t, 3, QStringLiteral("03"), QStringLiteral("C"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    const GridModel& m = g1->model();
    // The parallel alone: shorter values first.
    ASSERT_TRUE(g1->sortByColumn(m.columnIndex(QStringLiteral("K81P")), false).ok());
    EXPECT_EQ(g1->cellText(3, QStringLiteral("K81P")), QStringLiteral("AB"));
    // With Ctrl the grade joins, and stands before the parallel.
    ASSERT_TRUE(g1->sortByColumn(m.columnIndex(QStringLiteral("K81JG")), true).ok());
    EXPECT_EQ(g1->cellText(1, QStringLiteral("K81JG")), QStringLiteral("03"));
    EXPECT_EQ(g1->cellText(1, QStringLiteral("K81P")), QStringLiteral("C"));
    EXPECT_EQ(g1->cellText(3, QStringLiteral("K81JG")), QStringLiteral("04"));
    // "Fehler" is refused with the window's message, and the order stays.
    t.ui.messages.clear();
    // The refusal still returns ok, because the window has dealt with it by telling the user. The
    // message and the unchanged order are what show it.
    ASSERT_TRUE(g1->sortByColumn(m.columnIndex(QStringLiteral("Fehler")), true).ok());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden"));
    EXPECT_EQ(g1->cellText(1, QStringLiteral("K81P")), QStringLiteral("C"));
}

// The click passes on the short name of the class in the clicked row and the form number 8,
// recorded here as "04B/8". It goes by the row it is given, so the current row may be another and
// stays where it is.
TEST_F(frmKLD323Test, AClickOnFehlerListsTheFindingsOfThatClass)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("B"));
    t.survey(QStringLiteral("UPDATE Satz81 SET Hinweis = 1 WHERE K81SatzID = 2"));
    // Declared before the window, so that it outlives the callback that refers to it.
    QStringList asked;
    // Has to be set before open, which hands the shell to the window.
    shell.showErrorWindow = [&asked](int beleg, const QString& id) { asked << id + u'/' + QString::number(beleg); };
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    w->errorCellClicked(1);  // no findings: nothing opens
    EXPECT_TRUE(asked.isEmpty());
    w->errorCellClicked(2);  // also while another row is current
    EXPECT_EQ(asked, QStringList{QStringLiteral("04B/8")});
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->currentRow(), 1);
}

// Two kinds of pending row block child inserts in different ways. While a class is still being
// added there is no stored class to hang a child on, so the insert does nothing and leaves the
// other toolbars alone. While a child row is pending, the insert key of the other child toolbar is
// disabled until that row is stored.
TEST_F(frmKLD323Test, AChildInsertWhileAClassRowIsPendingBeginsNoChildRow)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    w->pressKey(QStringLiteral("Einfügen"));
    ASSERT_TRUE(w->addingClassRow());
    w->childToolbar(2)->press(QStringLiteral("Einfügen"));
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->editState(), GridModel::EditState::None);
    EXPECT_TRUE(w->childToolbar(3)->isKeyEnabled(QStringLiteral("Einfügen")));
    EXPECT_TRUE(w->childToolbar(4)->isKeyEnabled(QStringLiteral("Einfügen")));

    // A child row begun for a stored class holds the other toolbars' "Einfügen".
    w->pressKey(QStringLiteral("Abbrechen"));
    w->grid(QStringLiteral("Grid1"))->moveFirst();
    w->childToolbar(3)->press(QStringLiteral("Einfügen"));
    EXPECT_EQ(w->grid(QStringLiteral("Grid3"))->editState(), GridModel::EditState::Adding);
    EXPECT_FALSE(w->childToolbar(2)->isKeyEnabled(QStringLiteral("Einfügen")));
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    GridModel& m = g3->model();
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("K83NAT")), QStringLiteral("121")));
    ASSERT_TRUE(g3->commitPendingRow().ok());
    EXPECT_TRUE(w->childToolbar(2)->isKeyEnabled(QStringLiteral("Einfügen")));
    // Just the nationality was typed. That the count finds 2, the row from AddClass and the new
    // one, shows that the window filled in class id, class key and school number itself.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT COUNT(*) FROM Satz83 WHERE K83Satz81ID = 1 AND K83KLAKX = '03A' "
                                           "AND zSNR = '100001'"))
                  .toInt(),
              2);
}

TEST_F(frmKLD323Test, AChildRowNeedsAClass)
{
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    // Opening this school without an address already gives a warning, which must not count towards
    // the one message expected below.
    t.ui.messages.clear();
    w->childToolbar(2)->press(QStringLiteral("Einfügen"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Satz kann nicht eingefügt werden, noch keine Klassen vorhanden"));
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->editState(), GridModel::EditState::None);
}

// Closing tries to store the pending entry first. When that fails, the user sees the failure and
// is then asked whether to leave without it; No refuses the close and keeps the entry, Yes closes
// and drops it.
TEST_F(frmKLD323Test, ClosingWithARowThatCannotBeStoredAsksAndMayStay)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // From here on each UPDATE of Satz81 fails. It is set after opening, so that the window itself
    // comes up normally.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz81"), QStringLiteral("UPDATE"));
    GridModel& m = g1->model();
    // The entry 30 is the one that can't be stored; it puts the row into the state Editing and no
    // further.
    ASSERT_TRUE(m.setCellValue(0, m.columnIndex(QStringLiteral("K81S")), 30));
    ASSERT_EQ(g1->editState(), GridModel::EditState::Editing);
    t.ui.messages.clear();
    // Answers are used up in the order they are queued, so the one for the failure message has to
    // come before the one for the question.
    t.ui.queueAnswer(platform::ui::Answer::Ok);  // the failure
    t.ui.queueAnswer(platform::ui::Answer::No);  // stay
    EXPECT_FALSE(w->close());
    // The failure is shown, then the question; the entry is still there.
    ASSERT_GE(t.ui.messages.size(), 2);
    // The question is the last message, so the failure is the one before it.
    EXPECT_TRUE(t.ui.messages.at(t.ui.messages.size() - 2).text.startsWith(u"Fehler beim Speichern der Datenzeile"));
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
    EXPECT_NE(g1->editState(), GridModel::EditState::None);
    EXPECT_NE(t.app.forms.find(QStringLiteral("frmKLD323")), nullptr);

    // The second attempt runs into the same failure, so it again needs two answers.
    t.ui.queueAnswer(platform::ui::Answer::Ok);
    t.ui.queueAnswer(platform::ui::Answer::Yes);  // leave without the entry
    EXPECT_TRUE(w->close());
    // The table still has the 20 from AddClass; the 30 was never written.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81S FROM Satz81 WHERE K81SatzID = 1")).toInt(), 20);
}

// Other code finds the open window by its name in the app and talks to it through the
// ClassWindowHooks interface, without knowing the window's class.
TEST_F(frmKLD323Test, TheClassToolsReachTheOpenWindowThroughItsHooks)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    surveys::kld::ClassWindowHooks* hooks = surveys::kld::OpenClassWindow(t.app, QStringLiteral("frmKLD323"));
    // The window is converted to the interface before comparing, because with several base classes
    // the address of that part may differ from the address of the whole object.
    ASSERT_EQ(hooks, static_cast<surveys::kld::ClassWindowHooks*>(w.get()));
    hooks->setTotalsButtonColour(0x80FFFF);
    EXPECT_EQ(w->totalsButtonColour(), 0x80FFFFu);
    // Changes the class behind the window's back, so the 25 can reach the grid only through the
    // requery that follows.
    t.survey(QStringLiteral("UPDATE Satz81 SET K81S = 25"));
    hooks->requeryClassGridAtFirstRow();
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->cellValue(1, QStringLiteral("K81S")).toInt(), 25);
    // The activation colours the totals button by the school's findings.
    w->activated();
    EXPECT_EQ(w->totalsButtonColour(), surveys::kld::kTotalsButtonColour);
}

// The third command button does two things: it tells the user and it calls the shell once with
// false.
TEST_F(frmKLD323Test, ResettingTheOriginSchoolListTellsTheUser)
{
    // Declared before the window, as the callback writes into it by reference.
    QList<bool> resets;
    shell.resetOriginSchoolList = [&resets](bool vocational) { resets.append(vocational); };
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    t.ui.messages.clear();
    w->roCommand(3)->click();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Auswahl zurücksetzen"));
    EXPECT_EQ(resets, QList<bool>{false});  // the general list
}

}  // namespace

namespace {

// The window as the user sees it on the demo school: every grid drawn, the
// class with the hard error in its colour.
TEST_F(frmKLD323Test, TheWindowDrawsTheDemoSchool)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    w->resize(1400, 900);
    w->show();
    w->grid(QStringLiteral("Grid1"))->setCurrentRow(3);
    // Lets the pending paint and layout work run, so that the picture shows the third class as
    // current.
    QCoreApplication::processEvents();
    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull());
    // The size of a pixmap is in device pixels, so the two agree at a pixel ratio of 1.
    EXPECT_EQ(picture.size(), w->size());
    testing_support::saveScreenshot(*w, "frmKLD323-findings.png");
}

}  // namespace

namespace {

// A refused origin entry keeps its editor and its message; while it stands
// the next edit start in the window is refused once, and once it is
// withdrawn edits start again. The subject class, filled by lookups, never
// opens and does not use up that refusal; a class edit stores the pending
// origin row first.
TEST_F(frmKLD323Test, ARefusedOriginEntryRefusesTheNextEditStartOnce)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    w->show();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    ASSERT_EQ(g2->rowCount(), 1);
    ASSERT_TRUE(startEdit(g2, 1, "K82SF"));
    t.ui.messages.clear();
    type(openEditor(g2), QStringLiteral("XX"));
    // Tab tries to commit the entry. The window refuses "XX" with one message, and the editor
    // stays open for a correction.
    sendKey(openEditor(g2), Qt::Key_Tab);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Falsche Herkunftsschulform."));
    EXPECT_TRUE(g2->isEditorOpen());
    // The order of these three starts matters. K81FK is locked and leaves the refusal in place,
    // the first K81S uses it up, and the second K81S opens. Were the locked column to use it up,
    // the first K81S would already open.
    EXPECT_FALSE(startEdit(g1, 1, "K81FK"));
    EXPECT_FALSE(startEdit(g1, 1, "K81S"));
    EXPECT_TRUE(startEdit(g1, 1, "K81S"));
    g1->cancelCellEdit();
    // Refused with no entry pending any more, which shows that the column itself is closed and not
    // just held back by the refusal.
    EXPECT_FALSE(startEdit(g1, 1, "K81FK"));

    // Refused again and withdrawn with Esc: the next edit starts at once.
    ASSERT_TRUE(startEdit(g2, 1, "K82SF"));
    type(openEditor(g2), QStringLiteral("XX"));
    sendKey(openEditor(g2), Qt::Key_Tab);
    ASSERT_TRUE(g2->isEditorOpen());
    // Withdrawing the entry also clears the refusal that was waiting, so the next start isn't
    // turned down. The table keeps the value "KT" that AddClass wrote.
    g2->cancelCellEdit();
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82SF FROM Satz82 WHERE K82Satz81ID = 1")).toString(),
              QStringLiteral("KT"));
    EXPECT_TRUE(startEdit(g1, 1, "K81S"));
    g1->cancelCellEdit();

    GridModel& m2 = g2->model();
    // Leaves a valid change pending in the origin row. Starting an edit in the class grid has to
    // store it first, so 21 is in the table before anything is typed there.
    ASSERT_TRUE(m2.setCellValue(0, m2.columnIndex(QStringLiteral("K82S")), 21));
    ASSERT_EQ(g2->editState(), GridModel::EditState::Editing);
    EXPECT_TRUE(startEdit(g1, 1, "K81SW"));
    EXPECT_EQ(g2->editState(), GridModel::EditState::None);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82S FROM Satz82 WHERE K82Satz81ID = 1")).toInt(), 21);
}

// At the one Waldorf school that types its subject classes the column opens.
TEST_F(frmKLD323Test, TheWaldorfSchoolWithItsOwnSubjectClassesEditsThem)
{
    // Set before AddClass so that the class belongs to this school; otherwise the grid would open
    // empty.
    SetSchoolKind(t.app, QStringLiteral("164264"), QStringLiteral("FW"));
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("164264"), QStringLiteral("FW"));
    ASSERT_EQ(w->grid(QStringLiteral("Grid1"))->rowCount(), 1);
    w->show();
    // The same start fails for school 100001 in the test before.
    EXPECT_TRUE(startEdit(w->grid(QStringLiteral("Grid1")), 1, "K81FK"));
}

// The footers of the sum columns explain their sums; other columns say nothing.
TEST_F(frmKLD323Test, TheFootersOfTheSumColumnsExplainThem)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    struct Case {
        const char* grid;
        const char* column;
        const char* text;
    };
    const Case cases[] = {
        {"Grid1", "K81S", "Summe der Schüler insgesamt"},
        {"Grid1", "K81ALW", "Summe der Ausländer weiblich insgesamt"},
        {"Grid1", "K81JG", ""},
        {"Grid2", "K82SW", "Summe der Herkunftsschüler weiblich insgesamt"},
        {"Grid2", "K82SNR", ""},
        {"Grid3", "K83ALW", "Summe der ausländischen Schüler weiblich"},
        {"Grid4", "K87BS", "Summe der Teilnehmer-/innen zusammen"},
    };
    for (const Case& c : cases) {
        DataGrid* g = w->grid(QString::fromLatin1(c.grid));
        // The tip is a callable member that may be unset, so it is checked before the call.
        ASSERT_TRUE(g->footerTip) << c.grid;
        const platform::grid::TipText tip = g->footerTip(g->model().columnIndex(QString::fromLatin1(c.column)));
        EXPECT_EQ(tip.text, QString::fromUtf8(c.text)) << c.grid << " " << c.column;
        if (!tip.text.isEmpty()) {
            EXPECT_EQ(tip.title, QStringLiteral("Info"));
        }
    }
}

// Down on the last class stores its pending entry and stays there: the key
// never begins a new class. Elsewhere Down moves on as usual.
TEST_F(frmKLD323Test, DownOnTheLastClassStoresItAndBeginsNoNewClass)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("B"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    w->show();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    g1->moveFirst();
    sendKey(g1->view(), Qt::Key_Down);
    ASSERT_EQ(g1->currentRow(), 2);
    GridModel& m = g1->model();
    // Model row 1 is the second class, the current row 2 of the grid.
    ASSERT_TRUE(m.setCellValue(1, m.columnIndex(QStringLiteral("K81S")), 31));
    sendKey(g1->view(), Qt::Key_Down);
    EXPECT_EQ(g1->currentRow(), 2);
    EXPECT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(g1->editState(), GridModel::EditState::None);
    // Checked besides the row count, because a row just begun might not yet count as one.
    EXPECT_FALSE(w->addingClassRow());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81S FROM Satz81 WHERE K81SatzID = 2")).toInt(), 31);
}

// A text that is no date asks; OK keeps the editor for a correction,
// Cancel drops what was typed.
TEST_F(frmKLD323Test, AnUnreadableDateAsksAndCancelDropsTheEntry)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    w->show();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_TRUE(startEdit(g1, 1, "geaendert"));
    t.ui.messages.clear();
    // The answer has to wait in the queue before Tab is sent, since the question comes up during
    // that key press.
    t.ui.queueAnswer(platform::ui::Answer::Ok);
    type(openEditor(g1), QStringLiteral("31.02.xx"));
    sendKey(openEditor(g1), Qt::Key_Tab);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Ungültige Datum/Zeit-Angabe!"));
    EXPECT_EQ(t.ui.lastMessage().buttons, platform::ui::Buttons::OkCancel);
    EXPECT_TRUE(t.ui.lastMessage().title.isEmpty());
    EXPECT_TRUE(g1->isEditorOpen());

    t.ui.queueAnswer(platform::ui::Answer::Cancel);
    type(openEditor(g1), QStringLiteral("32.13.2024"));
    sendKey(openEditor(g1), Qt::Key_Tab);
    // The first message hasn't been cleared, so the second question brings the count to 2.
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_FALSE(g1->isEditorOpen());
    EXPECT_EQ(g1->editState(), GridModel::EditState::None);
    // Neither text got as far as the table: the column is still null, as it was before the first
    // entry.
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT geaendert FROM Satz81 WHERE K81SatzID = 1")).isNull());
}

}  // namespace

namespace {

// Enter in a cell of a stored class or origin row moves on to the next cell
// of the row; in a new row it stays with the grid.
TEST_F(frmKLD323Test, EnterInAStoredRowMovesToTheNextCell)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    auto w = open(QStringLiteral("100001"), QStringLiteral("G "));
    w->show();
    // A widget gets the keyboard focus only in the active window, and the check below depends on
    // the editor having it.
    QApplication::setActiveWindow(w.get());
    struct Case {
        const char* grid;
        const char* column;
    };
    for (const Case& c : {Case{"Grid1", "K81S"}, Case{"Grid2", "K82S"}}) {
        DataGrid* g = w->grid(QString::fromLatin1(c.grid));
        ASSERT_GE(g->rowCount(), 1) << c.grid;
        ASSERT_TRUE(startEdit(g, 1, c.column)) << c.grid;
        QWidget* editor = openEditor(g);
        ASSERT_NE(editor, nullptr) << c.grid;
        editor->setFocus();
        QApplication::processEvents();
        if (QApplication::focusWidget() != editor)
            GTEST_SKIP() << "the platform gives no keyboard focus";
        const int from = g->currentColumn();
        // Carries the text of the key as a real key press does, which sendKey leaves out.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents();
        // Asks just for a column further to the right, as hidden columns may lie between one cell
        // and the next.
        EXPECT_GT(g->currentColumn(), from) << c.grid;
        EXPECT_EQ(g->currentRow(), 1) << c.grid;
        // Closes whatever editor is open, so that the next grid starts without a pending edit.
        g->cancelCellEdit();
    }

    // A new origin row: Enter is not turned into Tab.
    DataGrid* origin = w->grid(QStringLiteral("Grid2"));
    ASSERT_TRUE(origin->beginNewRow().ok());
    platform::grid::qt::GridKey enter{Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, true, 0};
    // The same key gets two answers, depending on the state of the grid: false while the new row
    // is pending and true once it has been given up. The function is called directly, so this part
    // needs no keyboard focus itself.
    EXPECT_FALSE(EnterMovesToNextCell(*origin, enter));
    origin->abandonNewRow();
    EXPECT_TRUE(EnterMovesToNextCell(*origin, enter));
}

}  // namespace
