/*
 * Exercises the residence window frmKLD323_Sond: its class list, the rows entered under a class,
 * and its dealings with the shell around it. The fixture's callbacks record what the window asks
 * of the shell, and they are set before open() because opening already uses them. Input goes
 * through the toolbar, the grid model or real key events; a new row stays pending until it is
 * committed or the class list moves. Tests then compare SQL results in the survey and admin
 * databases with footers, messages and the recorded calls.
 */
#include "surveys/sheets/ui/frmKLD323_Sond.h"

#include "../SheetFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/DatabaseFaults.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace sheets_testing;
using surveys::sheets::ui::frmKLD323_Sond;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

namespace {

// Keeps the school, the shell and the recorded calls together. The callbacks write to members of
// this object, so a window must not outlive it; in the tests it is a local and goes first.
class frmKLD323_SondTest : public ::testing::Test {
protected:
    // Replaces the shell's actions with recorders, so tests can see a request to close, show a
    // menu item or open another window without any of it happening.
    frmKLD323_SondTest()
    {
        shell.closeSurveyForm = [this] { ++closed; };
        // Keeps the latest state for each item; a later call overwrites the earlier one.
        shell.setMenuItemVisible = [this](const QString& item, bool visible) { menus[item] = visible; };
        // Number and ID are joined by a space, giving entries such as "16 05b".
        shell.showErrorWindow = [this](int beleg, const QString& id) {
            errorWindows.append(QString::number(beleg) + u' ' + id);
        };
        shell.showFormModal = [this](const QString& form) { modal.append(form); };
    }

    // The callbacks in shell and the rows in the database have to be in place by now.
    std::unique_ptr<frmKLD323_Sond> open()
    {
        auto w = std::make_unique<frmKLD323_Sond>(s->t.app, shell);
        w->resize(1100, 800);
        w->show();
        return w;
    }

    // Destroys the former school with its application object. No window built on it may be open at
    // the call.
    void school(const QString& number, const QString& form) { s = std::make_unique<SheetSchool>(number, form); }

    // An unknown column gives false as well.
    static bool shown(DataGrid* g, const char* column)
    {
        const int i = g->model().columnIndex(QString::fromLatin1(column));
        return i >= 0 && g->model().column(i).visible;
    }

    // Types a value into a cell of the row (from 1) as the editor hands it over.
    static bool type(DataGrid* g, int row, const char* column, const QString& text)
    {
        GridModel& m = g->model();
        return m.setData(m.index(row - 1, m.columnIndex(QString::fromLatin1(column))), text, Qt::EditRole);
    }

    // A failed read gives an empty text, which matches neither of the dates the tests expect and
    // so fails the comparison.
    QString totalCheckDate()
    {
        auto v = s->t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = ?"),
                                             {s->school()});
        return v.ok() ? v.value().toString() : QString();
    }

    std::unique_ptr<SheetSchool> s = std::make_unique<SheetSchool>();
    surveys::common::SurveyShell shell;
    // Stays 0 as long as the window has not asked the shell to close it.
    int closed = 0;
    QHash<QString, bool> menus;
    QStringList errorWindows;
    QStringList modal;
};

// Opens the window once for each of four school kinds with the same two classes stored, and
// compares columns, names, labels and menu items.
TEST_F(frmKLD323_SondTest, TheClassListFollowsTheSchoolKind)
{
    struct Case {
        const char* number;
        const char* form;
        std::vector<const char*> shownColumns, hiddenColumns;
        const char* name;
        int classes;
    };
    // The last two cases share the number 100005 and differ in the form, which decides whether
    // K81VERHJ is shown.
    for (const Case& c : {Case{"100001", "G ", {"K81JG", "K81SGL", "K81S"}, {"K81FK", "K81VERHJ"}, "frmKLD323_Sond", 2},
                          Case{"100006", "WB", {"K81JG", "K81P"}, {"K81SGL", "K81KART"}, "frmKLD323_Sond", 2},
                          Case{"100005", "BK", {"K81XYKL", "K81VERHJ"}, {"K81JG"}, "frmKLD323BK_Sond", 1},
                          Case{"100005", "SB", {"K81XYKL"}, {"K81VERHJ"}, "frmKLD323BK_Sond", 1}}) {
        // Names the school form in a failure message, since all passes share the same checks.
        SCOPED_TRACE(c.form);
        school(QString::fromLatin1(c.number), QString::fromLatin1(c.form));
        // Read from the new school, as it decides which of the two class captions is expected
        // below.
        const bool vocational = s->t.app.school.IsVocationalCollege;
        ClassRow a{QStringLiteral("05"), QStringLiteral("a"), {}, 10};
        a.xykl = QStringLiteral("AB1");
        (void)s->addClass(a);
        // The group Z01 makes the difference in the class count: the general and the adult school
        // list both classes, the two college forms leave this one out and list 1.
        ClassRow z{QStringLiteral("06"), QStringLiteral("b"), {}, 5, QStringLiteral("Z01")};
        z.xykl = QStringLiteral("ZZ1");
        (void)s->addClass(z);
        auto w = open();
        EXPECT_EQ(w->formName(), QString::fromLatin1(c.name));
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        EXPECT_EQ(g1->rowCount(), c.classes);
        for (const char* col : c.shownColumns)
            EXPECT_TRUE(shown(g1, col)) << col;
        for (const char* col : c.hiddenColumns)
            EXPECT_FALSE(shown(g1, col)) << col;
        // The first class is current right after opening, so this reads "Satz 1 von 2" or "Satz 1
        // von 1".
        EXPECT_EQ(w->statusLabel()->text(), u"Satz 1 von " + QString::number(c.classes));
        // A college is named by its class key and another school by grade and letter, 05 and a.
        // The space at the end of the college caption is part of the comparison.
        EXPECT_EQ(w->classLabel()->text(), vocational ? QStringLiteral("Klasse AB1 ") : QStringLiteral("Klasse 05a"));
        // The default given to value() is the opposite of what is expected. An item the window
        // never reported would give true here and fail.
        EXPECT_FALSE(menus.value(QStringLiteral("mnuDateiBImport"), true));
        EXPECT_TRUE(menus.value(QStringLiteral("mnuOrtSelektieren")));
        // Closing has to undo both changes: the import item comes back and the place selection
        // goes.
        w->close();
        EXPECT_TRUE(menus.value(QStringLiteral("mnuDateiBImport")));
        EXPECT_FALSE(menus.value(QStringLiteral("mnuOrtSelektieren"), true));
    }
}

// With "FilterMitCombo" the filter cells of the class list offer value
// lists; each list is read from its own database without error.
TEST_F(frmKLD323_SondTest, TheClassListsFilterCellsOfferValueLists)
{
    // Describes one filter cell and the list it should offer; which kind of list is meant depends
    // on statementPart.
    struct Case {
        const char* number;
        const char* form;
        const char* column;
        const char* statementPart;  // nullptr: no list; "" a fixed list
        std::vector<const char*> items;
    };
    // The cases are grouped by school number, because the loop rebuilds the school whenever the
    // number changes.
    const Case cases[] = {
        {"100001", "G ", "K81JG", "ZulJahrgänge_Kurzbez", {}},
        {"100001", "G ", "K81OF", "Organisationsform", {}},
        {"100001", "G ", "K81ADKZ", "From Satz02", {}},
        {"100001", "G ", "Fehler", "", {"Ohne Fehler", "Fehler"}},
        {"100001", "G ", "K81S", nullptr, {}},
        {"100005", "BK", "K81FK", "From Fachklasse Where Flag = '1'", {}},
        {"100005", "BK", "K81JGT", "From ZulJahrgänge where Schulform = ?", {}},
        {"100005", "BK", "K81FSP", "FROM Förderschwerpunkt", {}},
        {"100005", "BK", "K81VERHJ", "", {"ja", "nein"}},
        {"100005", "BK", "K81SGL", "From Gliederung", {}},
        {"100005", "BK", "K81JG", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.column);
        // Compared by number alone. The window of the pass before has already gone out of scope,
        // so replacing the school is possible here.
        if (s->t.app.school.CurrentSchoolNumber != QString::fromLatin1(c.number))
            school(QString::fromLatin1(c.number), QString::fromLatin1(c.form));
        auto w = open();
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        ASSERT_TRUE(static_cast<bool>(g1->filterList));
        platform::grid::qt::DropDownList list;
        g1->filterList(g1->model().columnIndex(QString::fromUtf8(c.column)), list);
        // The null pointer is dealt with before the text is looked at, as the next test reads its
        // first character.
        if (!c.statementPart) {
            EXPECT_TRUE(list.isEmpty());
            continue;
        }
        // A fixed list has no statement to run, so its items are compared in full, order included.
        if (*c.statementPart == 0) {
            QStringList items;
            for (const char* item : c.items)
                items << QString::fromUtf8(item);
            EXPECT_EQ(list.items, items);
            continue;
        }
        // The parts contain umlauts, so they are read as UTF-8 to match the statement.
        EXPECT_TRUE(list.statement.contains(QString::fromUtf8(c.statementPart))) << list.statement.toStdString();
        // Running the statement shows that its table and columns exist in the database it was
        // assigned to, which comparing text would not.
        EXPECT_TRUE(list.rows().ok()) << list.statement.toStdString();
        // The school form travels with the statement, bound.
        if (list.statement.contains(u"Schulform = ?")) {
            // Exactly one value is bound, the form of the case, for example BK.
            EXPECT_EQ(list.params, QVariantList{QString::fromLatin1(c.form)});
        }
        w->close();
    }
}

// Sends a digit to the class list and checks that it is answered with a message instead of a
// change.
TEST_F(frmKLD323_SondTest, TheClassDataCannotBeEditedHere)
{
    (void)s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // Built by hand and passed straight to the handler, so no focus or editor is needed.
    platform::grid::qt::GridKey key;
    key.text = QStringLiteral("7");
    key.column = g1->model().columnIndex(QStringLiteral("K81S"));
    ASSERT_TRUE(g1->keyDown);
    // True tells the grid that the key has been dealt with.
    EXPECT_TRUE(g1->keyDown(key));
    ASSERT_EQ(s->t.ui.messages.size(), 1);
    EXPECT_EQ(s->t.ui.lastMessage().text, QStringLiteral("Die Klassendatendaten können hier nicht geändert werden"));
    EXPECT_EQ(s->t.ui.lastMessage().title, QStringLiteral("Bitte beachten"));
    // The stored number is still the 10 it was created with, not 7.
    EXPECT_EQ(s->t.surveyValue(QStringLiteral("SELECT K81S FROM Satz81")).toInt(), 10);
}

// No class is added here, so the window opens with an empty list and a sheet row would have
// nothing to belong to.
TEST_F(frmKLD323_SondTest, NoRowWithoutAClass)
{
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    w->pressRowKey(QStringLiteral("Einfügen"));
    ASSERT_EQ(s->t.ui.messages.size(), 1);
    EXPECT_EQ(s->t.ui.lastMessage().text, QStringLiteral("Satz kann nicht eingefügt werden, keine Klassen vorhanden"));
    EXPECT_EQ(s->t.ui.lastMessage().title, QStringLiteral("Achtung"));
    // The refusal comes before the grid starts a new row; nothing is left pending behind the
    // message.
    EXPECT_NE(g2->editState(), GridModel::EditState::Adding);
    // The empty list has its own wording, without the "Satz" of the other status texts.
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("0 von 0"));
}

// Follows a new row from typing to storing, then looks at the fields filled in by the window and
// at the check marks it resets.
TEST_F(frmKLD323_SondTest, ANewRowTakesItsClassItsLocationAndOutdatesTheChecks)
{
    // The place name holds an apostrophe, doubled in this SQL literal and single once stored.
    // Looking it up by name has to cope with the quote and with the brackets.
    s->t.keyTables(QStringLiteral("INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES "
                                  "('05111004', '40004', 'Sankt Peter''s Dorf (Test)', 1)"));
    const QVariant id = s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    // Set to True first, so that finding it False after the commit shows a real change.
    s->t.admin(QStringLiteral("UPDATE PLTabelle SET KLD323_Sond = True"));
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    w->pressRowKey(QStringLiteral("Einfügen"));
    ASSERT_EQ(g2->editState(), GridModel::EditState::Adding);
    // The pending row is not counted yet, so its number is one above rowCount().
    const int row = g2->rowCount() + 1;
    ASSERT_TRUE(type(g2, row, "X94PLZ", QStringLiteral("40004")));
    // The window remembers the postcode while the row is still being typed, before a place is
    // chosen.
    EXPECT_EQ(w->typedPostcode(), QStringLiteral("40004"));
    ASSERT_TRUE(type(g2, row, "X94WO", QStringLiteral("Sankt Peter's Dorf (Test)")));
    ASSERT_TRUE(type(g2, row, "X94S", QStringLiteral("7")));
    ASSERT_TRUE(g2->commitPendingRow().ok());

    // Of these five values the count was typed. Class ID, school number and class name come from
    // the current class and the school, and 05111004 is the key of the place.
    EXPECT_EQ(s->t.surveyValue(QStringLiteral("SELECT X94Satz81ID & '|' & zSNR & '|' & X94KLAKX & '|' & X94GMKZ & '|' "
                                              "& X94S FROM Satz94"))
                  .toString(),
              id.toString() + u"|100001|05a|05111004|7");
    EXPECT_EQ(g2->footerText(QStringLiteral("X94S")), QStringLiteral("7"));
    EXPECT_EQ(g2->footerText(QStringLiteral("X94PLZ")), QStringLiteral("Summe"));
    // Storing a row puts this date into the total check, while deleting one puts 11.11.1981 there,
    // as the deletion test expects. The two kinds of change can be told apart.
    EXPECT_EQ(totalCheckDate(), QStringLiteral("01.01.1950"));
    auto flag = s->t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323_Sond FROM PLTabelle"));
    ASSERT_TRUE(flag.ok());
    EXPECT_FALSE(flag.value().toBool());
    // The class now has a row, so there is something to delete.
    EXPECT_TRUE(w->rowToolbar()->isKeyEnabled(QStringLiteral("Löschen")));
}

// A place with coordinates: its Gauss-Krüger values, in the millions, are
// stored with the new row.
TEST_F(frmKLD323_SondTest, ANewRowKeepsTheCoordinatesOfItsPlace)
{
    (void)s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    w->pressRowKey(QStringLiteral("Einfügen"));
    const int row = g2->rowCount() + 1;
    // No postcode is typed in this test; the name of the place is enough to find its key and
    // coordinates.
    ASSERT_TRUE(type(g2, row, "X94WO", QStringLiteral("Aachen (Beispieldaten)")));
    ASSERT_TRUE(type(g2, row, "X94S", QStringLiteral("4")));
    // Leaves just the messages of the commit to be checked.
    s->t.ui.messages.clear();
    EXPECT_TRUE(g2->commitPendingRow().ok());
    EXPECT_TRUE(s->t.ui.messages.isEmpty()) << s->t.ui.lastMessage().text.toStdString();
    // Both coordinates are far above 32767, so a 16-bit field or parameter would not carry them.
    // The key is stored in the same step.
    EXPECT_EQ(s->t.surveyValue(QStringLiteral("SELECT X94KoHo & '|' & X94KoRe & '|' & X94GMKZ FROM Satz94")).toString(),
              QStringLiteral("5629412|2506318|05334002"));
}

// A new sheet row is stored, under its own class, as soon as the class
// list's current cell moves: within the class's row as to another class.
TEST_F(frmKLD323_SondTest, MovingInTheClassListStoresThePendingRowUnderItsClass)
{
    // Two classes are needed: one move stays within the first, the other goes on to the second.
    const QVariant first = s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    const QVariant second = s->addClass({QStringLiteral("06"), QStringLiteral("b"), {}, 12});
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    QTableView* classes = g1->view();
    // Two columns of the same row make a move possible that changes the cell but not the class.
    const int jg = g1->model().columnIndex(QStringLiteral("K81JG"));
    const int p = g1->model().columnIndex(QStringLiteral("K81P"));
    // Sets a known starting cell. Were the current cell already the target, the move below would
    // change nothing and trigger nothing.
    classes->setCurrentIndex(g1->model().index(0, jg));
    // Starts a row and fills it without committing. A failed ASSERT in here leaves the lambda and
    // not the test, so later checks would still run.
    auto enterRow = [&](const QString& count) {
        w->pressRowKey(QStringLiteral("Einfügen"));
        ASSERT_EQ(g2->editState(), GridModel::EditState::Adding);
        const int row = g2->rowCount() + 1;
        ASSERT_TRUE(type(g2, row, "X94PLZ", QStringLiteral("52062")));
        ASSERT_TRUE(type(g2, row, "X94WO", QStringLiteral("Aachen (Beispieldaten)")));
        ASSERT_TRUE(type(g2, row, "X94S", count));
    };
    // Packs two counts into one number: rows of the first class plus 100 times those of the
    // second. 1 means one row under the first class, 101 would mean one under each.
    auto stored = [&] {
        return s->t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz94 WHERE X94Satz81ID = ?"), {first}).toInt()
               + 100 * s->t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz94 WHERE X94Satz81ID = ?"), {second})
                           .toInt();
    };

    enterRow(QStringLiteral("3"));
    classes->setCurrentIndex(g1->model().index(0, p));  // the same class, another cell
    // The row is no longer pending although the test never called commitPendingRow(); the move
    // alone stored it.
    EXPECT_EQ(g2->editState(), GridModel::EditState::None);
    EXPECT_EQ(stored(), 1);
    // The class is unchanged, so the grid still shows its row.
    EXPECT_EQ(g2->rowCount(), 1);

    enterRow(QStringLiteral("4"));
    classes->setCurrentIndex(g1->model().index(1, p));  // the next class
    // Two rows under the first class and none under the second give 2. Had the class changed
    // before the row was stored, the result would be 1 + 100 = 101.
    EXPECT_EQ(stored(), 2) << "the row went to the next class";
    // The grid now shows the second class, which has no rows.
    EXPECT_EQ(g2->rowCount(), 0);
    // Both rows were stored without a question or an error.
    EXPECT_TRUE(s->t.ui.messages.isEmpty());
}

// A refusal holds up one move to another cell and lets the next one pass, so the user is warned
// but not trapped.
TEST_F(frmKLD323_SondTest, ARefusedCellKeepsItsTextAndBlocksOneMove)
{
    (void)s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    w->pressRowKey(QStringLiteral("Einfügen"));
    const int row = g2->rowCount() + 1;
    EXPECT_FALSE(type(g2, row, "X94WO", QStringLiteral("Nirgendwo")));
    ASSERT_EQ(s->t.ui.messages.size(), 1);
    EXPECT_EQ(s->t.ui.lastMessage().text,
              QStringLiteral("Falscher Wohnort.\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox.\r\n\r\n"
                             "Die Auswahlbox öffnet sich mit F4 oder Alt+Pfeil nach unten in der Zelle; "
                             "„Wohnorte auswählen“ grenzt sie auf einen Regierungsbezirk oder Kreis ein."));
    EXPECT_EQ(s->t.ui.lastMessage().title, QStringLiteral("Eingabefehler"));
    // The refusal is kept in two places: a flag shared through the application object and the
    // window's own state behind rejectPending().
    EXPECT_TRUE(s->t.app.forms.GridInputRejected);
    EXPECT_TRUE(w->rejectPending());
    // The handler is called directly below, so it has to be set.
    ASSERT_TRUE(g2->beforeCellMove);
    // The same move is tried twice. The first call uses up the refusal and returns false; the
    // second finds none left and returns true.
    EXPECT_FALSE(g2->beforeCellMove(row, 1, row, 2));
    EXPECT_TRUE(g2->beforeCellMove(row, 1, row, 2));
    // A text that is no number gets the message that names the range from 0 to 32767.
    EXPECT_FALSE(type(g2, row, "X94S", QStringLiteral("abc")));
    EXPECT_EQ(s->t.ui.lastMessage().text, QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."));
    // An accepted value withdraws the shared flag, even though the refusal before it was for
    // another cell.
    ASSERT_TRUE(type(g2, row, "X94WO", QStringLiteral("Aachen (Beispieldaten)")));
    EXPECT_FALSE(s->t.app.forms.GridInputRejected);
    // The row was never committed, so accepted cells alone must not have stored anything.
    EXPECT_EQ(s->t.surveyCount(QStringLiteral("Satz94"), s->school()), 0);
}

// A count typed into a stored row as a person types it: the entry in the
// cell's editor is checked (also the first one of the row), Enter that takes
// a refused count keeps the editor and its focus, the window coming back to
// the front when the message closes gives the focus back to that cell, and
// Esc leaves the cell with its stored value without holding up the next move.
TEST_F(frmKLD323_SondTest, ACountTypedIntoAStoredRowIsCheckedAndEscLeavesItsRefusal)
{
    const QVariant id = s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    // The stored count of 6 is the value the cell must fall back to after Esc.
    s->addResidence(id, QStringLiteral("05a"), QStringLiteral("52062"), QStringLiteral("Aachen (Beispieldaten)"),
                    QStringLiteral("05334002"), 6);
    auto w = open();
    // Qt reports a focus widget for the active window, so without this the editor could not be
    // found through focusWidget().
    QApplication::setActiveWindow(w.get());
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    ASSERT_EQ(g2->rowCount(), 1);
    // The index is kept for three uses: making the cell current, opening its editor and naming the
    // column in the move at the end.
    const QModelIndex count = g2->model().index(0, g2->model().columnIndex(QStringLiteral("X94S")));
    g2->setFocus();
    g2->view()->setCurrentIndex(count);
    // Opens the real editor, so the check runs on the path a keystroke takes and not through
    // setData called by the test.
    g2->view()->edit(count);
    // Gives null when the focus is on something other than a line edit, which the next check
    // reports.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the cell's editor does not take the focus";
    // 40000 is a whole number but above the limit of 32767, so the range is tested and not the
    // form of the text.
    editor->setText(QStringLiteral("40000"));
    // Messages are counted from Enter onwards.
    s->t.ui.messages.clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The event goes straight to the editor and is handled before the call returns;
    // processEvents() then runs whatever was queued by it.
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    ASSERT_EQ(s->t.ui.messages.size(), 1);
    EXPECT_EQ(s->t.ui.lastMessage().text, QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."));
    // Editor and focus both stay, so the entry can be corrected in place, and the database still
    // holds 6.
    EXPECT_TRUE(g2->isEditorOpen());
    EXPECT_EQ(QApplication::focusWidget(), editor) << "the refused cell lost the focus";
    EXPECT_EQ(s->t.surveyValue(QStringLiteral("SELECT X94S FROM Satz94")).toInt(), 6);

    // The window activated again (the message box went) keeps the typing in the cell.
    QEvent activate(QEvent::WindowActivate);
    // Sent by hand, as the test's message store opens no real box whose closing would activate the
    // window.
    QApplication::sendEvent(w.get(), &activate);
    EXPECT_EQ(QApplication::focusWidget(), editor) << "the class list took the focus from the refused cell";

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &esc);
    QApplication::processEvents();
    EXPECT_FALSE(g2->isEditorOpen());
    EXPECT_EQ(g2->cellText(1, QStringLiteral("X94S")), QStringLiteral("6"));
    // Esc has to withdraw the refusal itself. Left standing, it would block the next move although
    // the cell is back at 6.
    EXPECT_FALSE(w->rejectPending()) << "the withdrawn refusal still holds up the next move";
    ASSERT_TRUE(g2->beforeCellMove);
    // A move one column to the left within the same row, let through at the first try.
    EXPECT_TRUE(g2->beforeCellMove(1, count.column(), 1, count.column() - 1));
    // Still the single message from Enter: neither the activation nor Esc added another.
    EXPECT_EQ(s->t.ui.messages.size(), 1);
}

// Answering No must leave both the window and the half-entered row as they were.
TEST_F(frmKLD323_SondTest, ExitWithAPendingRowAnsweredNoStays)
{
    (void)s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    w->pressRowKey(QStringLiteral("Einfügen"));
    s->t.ui.messages.clear();
    // Queued before the key is pressed, because the question is asked and answered during that
    // call.
    s->t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressKey(QStringLiteral("Exit"));
    ASSERT_EQ(s->t.ui.messages.size(), 1);
    EXPECT_EQ(s->t.ui.lastMessage().text, QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
    // The shell was never asked to close the form.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(g2->editState(), GridModel::EditState::Adding);
}

// Tries the deletion twice, first answered with No and then with Yes, so that the effect of the
// answer shows.
TEST_F(frmKLD323_SondTest, DeletingAsksAndMarksTheTotalCheck)
{
    const QVariant id = s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    // The counts 4 and 6 differ, so the footer tells which row is left after the deletion.
    s->addResidence(id, QStringLiteral("05a"), QStringLiteral("52062"), QStringLiteral("Aachen (Beispieldaten)"),
                    QStringLiteral("05334002"), 4);
    s->addResidence(id, QStringLiteral("05a"), QStringLiteral("53111"), QStringLiteral("Bonn (Beispieldaten)"),
                    QStringLiteral("05314000"), 6);
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    ASSERT_EQ(g2->rowCount(), 2);
    EXPECT_EQ(g2->footerText(QStringLiteral("X94S")), QStringLiteral("10"));
    // Makes the first row current, as the delete key works on the current row.
    g2->setCurrentRow(1);
    s->t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressRowKey(QStringLiteral("Löschen"));
    EXPECT_EQ(s->t.ui.lastMessage().title, QStringLiteral("Herkunftsdaten löschen"));
    EXPECT_EQ(g2->rowCount(), 2);
    s->t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->pressRowKey(QStringLiteral("Löschen"));
    EXPECT_EQ(g2->rowCount(), 1);
    // 10 - 4 = 6: the Aachen row went and the Bonn row stayed, and the footer was added up again.
    EXPECT_EQ(g2->footerText(QStringLiteral("X94S")), QStringLiteral("6"));
    EXPECT_EQ(totalCheckDate(), QStringLiteral("11.11.1981"));
}

// A pupil sum that cannot be read is said once and its footer left empty:
// a 0 there would pass for a class without pupils.
TEST_F(frmKLD323_SondTest, AFooterSumThatCannotBeReadIsSaidAndLeftEmpty)
{
    const QVariant id = s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    s->addResidence(id, QStringLiteral("05a"), QStringLiteral("52062"), QStringLiteral("Aachen (Beispieldaten)"),
                    QStringLiteral("05334002"), 4);
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    // The sum must have been shown once, so that the empty footer below can be put down to the
    // failed read.
    ASSERT_EQ(g2->footerText(QStringLiteral("X94S")), QStringLiteral("4"));
    const qsizetype shownBefore = s->t.ui.messages.size();
    // The window is open and its rows are loaded by now; what fails is the new read by
    // showFooterSums().
    testing_support::FailReadsOf(s->t.app.paths.SurveyDbPath, QStringLiteral("Satz94"));
    w->showFooterSums();
    ASSERT_EQ(s->t.ui.messages.size(), shownBefore + 1);
    EXPECT_TRUE(s->t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Lesen der Daten")))
        << s->t.ui.lastMessage().text.toStdString();
    EXPECT_EQ(g2->footerText(QStringLiteral("X94S")), QString());
    // The caption is not read from the table, so it stays when the sum goes.
    EXPECT_EQ(g2->footerText(QStringLiteral("X94PLZ")), QStringLiteral("Summe"));
}

// Goes from stored findings to the windows they open, then writes new counters for one class.
TEST_F(frmKLD323_SondTest, FindingsColourTheClassAndOpenItsErrorList)
{
    (void)s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    (void)s->addClass({QStringLiteral("05"), QStringLiteral("b"), {}, 10});
    // Class b gets findings and class a stays without, which gives one row to click in each state.
    s->t.survey(QStringLiteral("UPDATE Satz81 SET MFehlerS = 2 WHERE K81P = 'b'"));
    s->t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                              "VALUES ('100001', 16, 'SOND-Gesamtfehler', 'WA', '2')"));
    auto w = open();
    EXPECT_TRUE(w->wholeFormButtonShown());
    // Belongs to the symbol WA and ART 2 of the inserted row.
    EXPECT_EQ(w->wholeFormButtonColour(), 33023u);
    // Row 1 is class 05a without findings, so the click opens nothing. Row 2 is 05b, and its name
    // is passed on with the form number 16.
    w->errorCellClicked(1);
    EXPECT_TRUE(errorWindows.isEmpty());
    w->errorCellClicked(2);
    EXPECT_EQ(errorWindows, QStringList{QStringLiteral("16 05b")});
    w->wholeFormButton()->click();
    // The button for the whole form passes the ID of the general finding in place of a class name.
    EXPECT_EQ(errorWindows.last(), QStringLiteral("16 SOND-Gesamtfehler"));
    w->totalsButton()->click();
    EXPECT_EQ(modal, QStringList{QStringLiteral("frmKLD323_SU")});

    // Mode 0 writes the counts of the current class and marks it changed.
    w->grid(QStringLiteral("Grid1"))->setCurrentRow(1);
    // The first value lands in HFehlerS and the last in HinweisS, hence "1/3".
    w->storeCounters({1, 0, 3});
    EXPECT_EQ(s->t.surveyValue(QStringLiteral("SELECT HFehlerS & '/' & HinweisS FROM Satz81 WHERE K81P = 'a'")).toString(),
              QStringLiteral("1/3"));
    // The class is marked as changed but not as checked: geaendert has a value and geprüftS stays
    // Null.
    EXPECT_FALSE(s->t.surveyValue(QStringLiteral("SELECT geaendert FROM Satz81 WHERE K81P = 'a'")).isNull());
    EXPECT_TRUE(s->t.surveyValue(QStringLiteral("SELECT geprüftS FROM Satz81 WHERE K81P = 'a'")).isNull());
}

// Plain text order would give a, aa, b. Shorter letters come first, so aa follows b.
TEST_F(frmKLD323_SondTest, APartLetterSortsByLengthFirst)
{
    // Stored in an order that differs from the expected one, so the sorting has to do the work.
    for (const char* p : {"aa", "b", "a"})
        (void)s->addClass({QStringLiteral("05"), QString::fromLatin1(p), {}, 1});
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // Sorting goes through the grid as for a click on the column, and its result is checked before
    // the rows are read.
    ASSERT_TRUE(g1->sortByColumn(g1->model().columnIndex(QStringLiteral("K81P")), false).ok());
    QStringList letters;
    for (int r = 1; r <= g1->rowCount(); ++r)
        letters.append(g1->cellText(r, QStringLiteral("K81P")));
    EXPECT_EQ(letters, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("aa")}));
}

}  // namespace

namespace {

// A picture of the residence window on the general demo school with its
// sample rows, for the documentation: taken only when KVQ_SCREENSHOT_DIR names
// the folder (under Xvfb, not offscreen).
TEST_F(frmKLD323_SondTest, ScreenshotOfTheResidenceWindow)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    // Ends the test as skipped, before any sample rows are stored or a window is built.
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR not set";
    // Classes, residences and Satz02 are filled before open(), so the window finds them when it
    // loads.
    testing_support::InsertSampleSurveyRows(*s->t.app.db.SurveyDb,
                                            {QStringLiteral("Satz81"), QStringLiteral("Satz94"), QStringLiteral("Satz02")});
    // Gives the classes of grade 2E a hint, so that the picture shows one.
    s->t.survey(QStringLiteral("UPDATE Satz81 SET HinweisS = 1 WHERE K81JG = '2E'"));
    auto w = open();
    w->resize(1280, 800);
    QApplication::processEvents();
    // Saving gives false when the file cannot be written, for instance because the folder does not
    // exist, and that fails the test.
    ASSERT_TRUE(w->grab().save(QDir(folder).filePath(QStringLiteral("frmKLD323_Sond.png"))));
}

}  // namespace
