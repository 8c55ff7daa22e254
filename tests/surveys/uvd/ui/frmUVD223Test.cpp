/*
 * Drives the teaching window frmUVD223 through toolbar keys, grid signals and sent key events, and
 * checks the outcome in the grid, in the messages kept by t.ui and in the stored rows. Each test
 * starts with the demo school's 15 lines in units 0001 to 0014 and prepares further rows, options
 * and shell callbacks before open(), since the window reads its lines on opening. Grid calls count
 * rows from 1 and model calls from 0, so grid row 4 is model row 3. An answer has to be queued
 * before the action that asks the question.
 */
#include "surveys/uvd/ui/frmUVD223.h"
#include "surveys/uvd/checks/TeachingCheckRun.h"

#include "../TeachingFixture.h"
#include "core/App.h"
#include "imports/TeachingUnitBuilder.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "support/DatabaseFaults.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace surveys::uvd;
using namespace surveys::uvd::ui;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using testing_support::InstalledSchool;
using uvd_testing::AddLine;
using uvd_testing::FakeTeacherWindow;
using uvd_testing::SetSchoolKind;
using uvd_testing::kSchool;

namespace {

// sendEvent returns after the key has been handled, so its effect can be checked straight away.
// Only a follow-up that the window posts, such as the Tab after an Enter, needs processEvents
// first.
void sendKey(QWidget* to, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

// Records the keys that reach a widget.
class KeyRecorder : public QObject {
public:
    QList<int> keys;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Releases are left out, so one keystroke gives one entry.
        if (e->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(e)->key());
        // False passes the event on: the recorder watches without changing what the widget does.
        return false;
    }
};

// Opens the cell for editing and returns its line edit, or nullptr if the cell gave none. The row
// counts from 1 and the column is a model index as col() returns it. The editor stays the view's
// property, so callers must not delete it.
QLineEdit* openCellEditor(DataGrid* g, int row, int column)
{
    const QModelIndex index = g->model().index(row - 1, column);
    g->view()->setCurrentIndex(index);
    g->view()->edit(index);
    // The view creates its editors as children of the viewport. Hidden ones are passed over,
    // because a closed editor may still wait there for its deletion.
    for (QObject* child : g->view()->viewport()->children())
        if (auto* e = qobject_cast<QLineEdit*>(child); e && !e->isHidden())
            return e;
    return nullptr;
}

class frmUVD223Test : public ::testing::Test {
protected:
    frmUVD223Test()
    {
        // Satz81 is not filled here, so the school has no classes. The check test near the end
        // counts on that for one of its two findings.
        testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz61"), QStringLiteral("Satz71")});
        SetSchoolKind(t.app, kSchool, QStringLiteral("G "));
        // The callbacks record instead of acting, so a test can see that the window asked for
        // something without a main window being there.
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showImportMenuItems = [this](int kind) { importKinds.append(kind); };
    }

    // The window is built but not shown. Tests that open a cell editor or need the focus call
    // show() themselves.
    std::unique_ptr<frmUVD223> open(TeachingVariant variant = TeachingVariant::General)
    {
        auto w = std::make_unique<frmUVD223>(t.app, shell, variant);
        w->resize(1200, 600);
        return w;
    }
    // Gives the column index used by model and grid calls alike. Names are read as Latin-1, which
    // suffices for the column names used here.
    static int col(DataGrid* g, const char* name) { return g->model().columnIndex(QString::fromLatin1(name)); }

    // Declared before shell and outside the test bodies, so the school and the callbacks are still
    // there when a test's windows are destroyed.
    InstalledSchool t;
    surveys::common::SurveyShell shell;
    int closed = 0;
    QList<int> importKinds;
};

TEST_F(frmUVD223Test, OpensOnTheSchoolsLinesWithTheGeneralColumns)
{
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("UVD223 - Angaben zu Unterrichteinheiten A/S"));
    EXPECT_EQ(g->rowCount(), 15);
    // 15 lines but 14 units, because the team-teaching line in row 3 shares unit 0002 with its
    // main line.
    EXPECT_EQ(w->lastLessonNumber(), 14);
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 1 von 15"));
    EXPECT_TRUE(w->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_TRUE(w->toolbar()->isKeyEnabled(QStringLiteral("drucken")));
    EXPECT_FALSE(g->model().column(col(g, "U71SatzID")).visible);
    EXPECT_TRUE(g->model().column(col(g, "U71FREMD")).visible);
    EXPECT_EQ(w->property("tag").toString(), QStringLiteral("Erhebung"));
    // The open window is found under its name in t.app.forms, the same way the side windows look
    // for it.
    EXPECT_EQ(t.app.forms.find(QStringLiteral("frmUVD223")), w.get());
    // The follow-line command reads the grid through the window.
    ASSERT_NE(w->teachingGrid(), nullptr);
    EXPECT_EQ(w->teachingGrid()->cellText(1, QStringLiteral("U71UENR")), QStringLiteral("0001"));
}

// Whole-form findings that cannot be counted are said once; the hidden
// button alone would pass for a form without them.
TEST_F(frmUVD223Test, WholeFormFindingsThatCannotBeCountedAreSaid)
{
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Id, Beleg, Symbol, ART) VALUES (?, 'UVD-Gesamtfehler', 7, 'UX', 'H')"),
            {kSchool});
    auto w = open();
    ASSERT_TRUE(w->wholeFormButtonShown());
    const qsizetype shownBefore = t.ui.messages.size();
    // Set up after opening, so the first count succeeded and the button was shown; only the
    // recount below fails.
    testing_support::FailReadsOf(t.app.paths.AdminDbPath, QStringLiteral("PlausiTabelle"));
    w->updateWholeFormButton(QStringLiteral("UVD-Gesamtfehler"));
    // Exactly one new message: the failure must be neither silent nor repeated.
    ASSERT_EQ(t.ui.messages.size(), shownBefore + 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Lesen der Daten")))
        << t.ui.lastMessage().text.toStdString();
}

TEST_F(frmUVD223Test, TeacherModeDisablesPrintAndFiltersHidesTheErrorButtonAndSumsTheFooter)
{
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Id, Beleg, Symbol, ART) VALUES (?, 'UVD-Gesamtfehler', 7, 'UX', 'H')"),
            {kSchool});
    {
        // Opened without a teacher window first, to prove that the finding does bring the button
        // up. Otherwise its absence in teacher mode would say nothing.
        auto plain = open();
        EXPECT_TRUE(plain->wholeFormButtonShown());
    }
    // Must exist before open(), because the window takes its teacher from it.
    FakeTeacherWindow teachers(t.app, QStringLiteral("BER"));
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    EXPECT_TRUE(w->teacherMode());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Unterrichtsverteilung UVD223 - BER"));
    for (const char* key : {"drucken", "Filter", "FilterMitCombo", "FilterAus"})
        EXPECT_FALSE(w->toolbar()->isKeyEnabled(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(w->wholeFormButtonShown());
    // BER's units 0001 and 0003 to 0006.
    EXPECT_EQ(g->rowCount(), 5);
    // 6 + 5 + 6 + 4 + 4 hours of BER's main lines.
    EXPECT_EQ(g->footerText(QStringLiteral("U71WST")), QStringLiteral("25"));
    EXPECT_EQ(g->footerText(QStringLiteral("U71AG")), QStringLiteral("Summe"));

    // Closing ends the teacher mode and offers the teacher imports again.
    w->close();
    // The flag belongs to the application and not to the window, so leaving it set would affect
    // whatever opens next.
    EXPECT_FALSE(t.app.UVD223FilteredByTeacher);
    // One entry, from the window closed here; the plain window above was destroyed without
    // reporting anything.
    EXPECT_EQ(importKinds, QList<int>{1});
}

TEST_F(frmUVD223Test, ALineTypedFJoinsTheLastUnitWithItsDefaults)
{
    t.keyTables(QStringLiteral("INSERT INTO ZulJahrgänge_UVD (Schulform, Jahrgang, Flag) VALUES ('G ', '04', '2')"));
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    GridModel& m = g->model();
    // Starts a row that is not stored until commitPendingRow. Meanwhile its cells are reached
    // through pendingRow().
    ASSERT_TRUE(g->beginNewRow().ok());
    // The kind is set before the other cells because it decides which columns are locked. The
    // small letter is typed on purpose and is stored as a capital.
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), col(g, "U71ZM"), QStringLiteral("f")));
    // The kind's locks: a pupil line types no hours at a primary school.
    EXPECT_TRUE(m.column(col(g, "U71WST")).readOnly);
    EXPECT_FALSE(m.column(col(g, "U71JG")).readOnly);
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), col(g, "U71JG"), QStringLiteral("04")));
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), col(g, "U71S"), 3));
    ASSERT_TRUE(g->commitPendingRow().ok());

    // The four values are joined into one string so that one comparison covers them. Nz writes a
    // Null parallel class as 'null', which tells it from an empty text. U71S = 3 picks the new
    // line out of unit 0014, whose main line is there too.
    const QVariant kind = t.surveyValue(
        QStringLiteral("SELECT U71ZM & '|' & U71UEFZ & '|' & U71ZSTD & '|' & Nz(U71P, 'null') FROM Satz71 WHERE zSNR = ? "
                       "AND U71UENR = '0014' AND U71S = 3"),
        {kSchool});
    // Capital kind, pupil-line code, the main line's 5 hours, no parallel class.
    EXPECT_EQ(kind.toString(), QStringLiteral("F|3|5|null"));
    EXPECT_EQ(w->lastLessonNumber(), 14);
    // Every accepted edit outdates the total check and the form's check.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PLTabelle WHERE UVD223 = 0")), 1);

    // A new main line opens unit 0015.
    ASSERT_TRUE(g->beginNewRow().ok());
    // Unlike the pupil line, a main line does not join unit 0014: it takes 14 + 1, and its own 2
    // hours become its U71ZSTD.
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), col(g, "U71ZM"), QStringLiteral("H")));
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), col(g, "U71WST"), 2));
    ASSERT_TRUE(g->commitPendingRow().ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT U71ZSTD FROM Satz71 WHERE zSNR = ? AND U71UENR = '0015'"), {kSchool})
                  .toInt(),
              2);
}

TEST_F(frmUVD223Test, ARefusedCellKeepsItsEditorAndTheRow)
{
    auto w = open();
    w->show();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    const QModelIndex index = g->model().index(0, col(g, "U71P"));
    g->view()->setCurrentIndex(index);
    g->view()->edit(index);
    QLineEdit* editor = nullptr;
    for (QObject* child : g->view()->viewport()->children())
        if (auto* e = qobject_cast<QLineEdit*>(child); e && !e->isHidden())
            editor = e;
    ASSERT_NE(editor, nullptr);
    // The digit makes the value invalid, as the message asks for AA to ZZ.
    editor->setText(QStringLiteral("A1"));
    // Tab would normally take over the value and leave the cell, so it is the moment at which the
    // refusal has to hold the editor open.
    sendKey(editor, Qt::Key_Tab);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Falsche Parallelität, bitte nur Werte AA bis ZZ eingeben"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Falsche Parallelität"));
    EXPECT_TRUE(g->isEditorOpen());
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    // The refused value has not reached the table; the line still has its old "A".
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT U71P FROM Satz71 WHERE zSNR = ? AND U71UENR = '0001'"), {kSchool}),
              QVariant(QStringLiteral("A")));
}

TEST_F(frmUVD223Test, LinesLockTheColumnsTheirKindMayNotEdit)
{
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    const GridModel& m = g->model();
    g->setCurrentRow(3);  // the team-teaching line of unit 0002
    EXPECT_EQ(g->cellText(3, QStringLiteral("U71ZM")), QStringLiteral("T"));
    // The locks sit on the columns and not on single cells, so they describe the current line
    // alone. The row has to be made current before a lock is read.
    EXPECT_TRUE(m.column(col(g, "U71FACH")).readOnly);
    EXPECT_FALSE(m.column(col(g, "U71WST")).readOnly);
    g->setCurrentRow(1);
    // Going back to a main line must lift the lock again, otherwise the subject would stay closed
    // after any visit to a team-teaching line.
    EXPECT_FALSE(m.column(col(g, "U71FACH")).readOnly);
    EXPECT_TRUE(m.column(col(g, "U71UENR")).readOnly);
}

// Typing alone never opens a cell: a click on a cell starts its edit where
// the line's kind lets the column be edited, never in the unit number.
TEST_F(frmUVD223Test, AClickStartsTheEditOfACellTheLinesKindMayEdit)
{
    auto w = open();
    w->show();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    const struct {
        int row;
        const char* column;
        bool edits;
    } cases[] = {
        {1, "U71FACH", true},   // a main line edits its subject
        {1, "U71WST", true},
        {1, "U71UENR", false},  // the unit number never
        {3, "U71FACH", false},  // a team-teaching line has no subject of its own
        {3, "U71WST", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + ' ' + c.column);
        const QModelIndex index = g->model().index(c.row - 1, col(g, c.column));
        // Making the cell current comes first because the click is judged by the locks of the
        // current line. The signal is emitted directly and would not move the cursor as a real
        // click does.
        g->view()->setCurrentIndex(index);
        emit g->view()->clicked(index);
        EXPECT_EQ(g->isEditorOpen(), c.edits);
        // Closes the editor if one was opened, so that the next case cannot take it for its own.
        g->cancelCellEdit();
    }
}

// The current line shows its kind's locks by colour: light blue where it may
// edit, the button face where it may not; the line it left loses the blue.
TEST_F(frmUVD223Test, TheCurrentLineColoursTheColumnsItsKindMayEdit)
{
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    const GridModel& m = g->model();
    // A cell without a background of its own gives an empty variant and thus an invalid colour,
    // which is what the isValid checks below look for.
    auto background = [&](int row, const char* column) {
        return m.data(m.index(row - 1, col(g, column)), Qt::BackgroundRole).value<QColor>();
    };
    const QColor editable(216, 228, 248);
    const QColor locked(212, 208, 200);
    g->setCurrentRow(1);  // the main line of unit 0001
    EXPECT_EQ(background(1, "U71FACH"), editable);
    EXPECT_EQ(background(1, "U71WST"), editable);
    EXPECT_FALSE(background(3, "U71WST").isValid());  // odd lines elsewhere are drawn plain

    g->setCurrentRow(3);  // the team-teaching line of unit 0002
    EXPECT_EQ(background(3, "U71FACH"), locked);
    EXPECT_EQ(background(3, "U71WST"), editable);
    EXPECT_EQ(background(3, "U71UENR"), platform::ui::colorFromWindows(16777088));
    // The blue of row 1 went when the cursor moved on. If it stayed, two lines would look like the
    // current one.
    EXPECT_FALSE(background(1, "U71FACH").isValid());
}

TEST_F(frmUVD223Test, DeletingAMainLineTakesItsUnitAfterTheQuestion)
{
    // Unit 0003 gets a pupil line.
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71SatzID, U71UENR, U71UEFZ, U71ZM, U71JG, U71S, U71SW, aktiv) "
                            "VALUES (?, 90, '0003', '3', 'F', '03', 4, 0, -1)"),
             {kSchool});
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    g->setCurrentRow(4);  // the main line of unit 0003, which has a pupil line
    ASSERT_EQ(g->cellText(4, QStringLiteral("U71ZM")), QStringLiteral("H"));
    ASSERT_EQ(g->cellText(5, QStringLiteral("U71ZM")), QStringLiteral("F"));
    // The first run answers No and must leave all 16 lines.
    t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressKey(QStringLiteral("Löschen"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Löschen"));
    EXPECT_TRUE(t.ui.lastMessage().text.endsWith(QStringLiteral("\r\n\r\nSatz löschen ?")));
    EXPECT_EQ(g->rowCount(), 16);

    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    // 16 - 2 = 14: the pupil line goes with its main line, since it would otherwise be left in a
    // unit without one.
    EXPECT_EQ(g->rowCount(), 14);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ? AND U71UENR = '0003'"), {kSchool})
                  .toInt(),
              0);
    // Unit 0014 is still the last.
    EXPECT_EQ(w->lastLessonNumber(), 14);
    // Rows 4 and 5 are gone, so the cursor goes to the line before them. Unit 0003 remains a gap;
    // the units after it keep their numbers.
    EXPECT_EQ(g->currentRow(), 3);
}

// The window as the user sees it on the demo school, a line with a hard
// finding in red and one with a hint in yellow.
TEST_F(frmUVD223Test, TheWindowDrawsTheDemoSchool)
{
    // Both counts are set on the same line to show that the hard finding wins: the line is red and
    // not yellow.
    t.survey(QStringLiteral("UPDATE Satz71 SET HFehler = 1, Hinweis = 1 WHERE zSNR = ? AND U71UENR = '0003' AND U71ZM = 'H'"),
             {kSchool});
    // This is row 3, the one team-teaching line. It has a hint and nothing worse, so it is drawn
    // yellow.
    t.survey(QStringLiteral("UPDATE Satz71 SET Hinweis = 2 WHERE zSNR = ? AND U71ZM = 'T'"), {kSchool});
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Id, Beleg, Symbol, ART) VALUES (?, 'UVD-Gesamtfehler', 7, 'UX', 'H')"),
            {kSchool});
    auto w = open();
    w->resize(1400, 700);
    w->show();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Filter"));
    EXPECT_TRUE(g->filterRowVisible());
    EXPECT_TRUE(w->wholeFormButtonShown());
    // Lets the events posted by showing the window and the filter row be handled before the
    // picture is taken.
    QCoreApplication::processEvents();
    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull());
    const GridModel& m = g->model();
    auto background = [&](int row, const char* column = "Fehler") {
        return m.data(m.index(row - 1, col(g, column)), Qt::BackgroundRole).value<QColor>();
    };
    // Row 4 is the main line of unit 0003. Without a column name the lambda looks at the "Fehler"
    // column.
    EXPECT_EQ(background(4), QColor(255, 0, 0));
    EXPECT_EQ(background(3), QColor(255, 255, 0));
    // Model row 3 is the same line as grid row 4.
    EXPECT_EQ(m.data(m.index(3, col(g, "Fehler")), GridModel::PictureRole).toInt(), 2);
    // The team line's locked subject in the button face, its unit number light blue.
    EXPECT_EQ(background(3, "U71FACH"), QColor(212, 208, 200));
    EXPECT_EQ(background(3, "U71UENR"), platform::ui::colorFromWindows(16777088));
    testing_support::saveScreenshot(*w, "frmUVD223-findings.png");
}

TEST_F(frmUVD223Test, AClickOnTheErrorCellOfALineWithFindingsOpensTheErrorWindowOnce)
{
    t.survey(QStringLiteral("UPDATE Satz71 SET HFehler = 1 WHERE zSNR = ? AND U71SatzID = 4"), {kSchool});
    QStringList opened;
    // Set before open() like the other callbacks; each call is noted as number and id, so a double
    // opening would show as two entries.
    shell.showErrorWindow = [&](int beleg, const QString& id) { opened << QString::number(beleg) + u' ' + id; };
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    const int findings = col(g, "Fehler");
    // Calling an empty std::function throws, so the test stops here if the window has not set the
    // tip.
    ASSERT_TRUE(static_cast<bool>(g->cellTip));
    // The signal is emitted as a click on the error cell would do. A line without findings must
    // not open the error window.
    emit g->cellClicked(1, findings);  // a line without findings
    EXPECT_TRUE(opened.isEmpty());
    g->setCurrentRow(4);
    ASSERT_EQ(g->cellText(4, QStringLiteral("U71SatzID")), QStringLiteral("4"));
    EXPECT_EQ(g->cellTip(4, findings).text, QStringLiteral("Klick öffnet das Fehlerfenster."));
    emit g->cellClicked(4, findings);
    // One entry: neither the click on row 1 nor asking for the tip opened anything.
    EXPECT_EQ(opened, QStringList{QStringLiteral("7 00034")});
    g->setCurrentRow(1);
    EXPECT_TRUE(g->cellTip(4, findings).text.isEmpty());  // the tip follows the current line
}

TEST_F(frmUVD223Test, ExitOverTheTeacherWindowReturnsWithoutTheOverview)
{
    QStringList shown;
    shell.showForm = [&](const QString& form) { shown << form; };
    {
        auto w = open();
        w->pressKey(QStringLiteral("Exit"));
        // Without a teacher window Exit leads on to the overview form.
        EXPECT_EQ(shown, QStringList{QStringLiteral("frmGesamtDaten")});
    }
    // Cleared so that the overview shown by the first window is not taken for one shown by the
    // second.
    shown.clear();
    // From here on a teacher window is open, which changes what Exit does in a window opened after
    // it.
    FakeTeacherWindow teachers(t.app, QStringLiteral("BER"));
    auto w = open();
    w->pressKey(QStringLiteral("Exit"));
    // The counter is not reset: one close from the plain window and one from the teacher mode.
    // Both ways ask the shell to close the form; only showing the overview differs.
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(frmUVD223Test, CopyingAMainLineShowsTheCopyInTheNextUnit)
{
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    g->setCurrentRow(2);
    w->pressKey(QStringLiteral("Kopieren"));
    // One line more, not two: row 2 is the main line of unit 0002, and the unit's team-teaching
    // line is not copied along.
    EXPECT_EQ(g->rowCount(), 16);
    // The cursor stays on the line that was copied, although the copy was added at the end in row
    // 16.
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(w->lastLessonNumber(), 15);
    EXPECT_EQ(g->cellText(16, QStringLiteral("U71UENR")), QStringLiteral("0015"));
    EXPECT_EQ(g->cellText(16, QStringLiteral("U71FACH")), QStringLiteral("M"));

    // Has no school in its condition, so the vocational window opened next is empty as well.
    // Copying then has no line to start from and must say so.
    t.survey(QStringLiteral("DELETE FROM Satz71"));
    auto empty = open(TeachingVariant::Vocational);
    empty->pressKey(QStringLiteral("Kopieren"));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Keine Unterrichtsdaten vorhanden"));
    EXPECT_FALSE(empty->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
}

TEST_F(frmUVD223Test, HeaderSortsReadTheLinesAgainAndRefuseTheKindAndErrorColumns)
{
    // The sort is checked at another school than the fixture's, so both its number and its kind
    // are set before the window opens.
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    auto w = open(TeachingVariant::Vocational);
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // Sorting by the unit number alone adds the line code as second key, so the lines of one unit
    // keep a fixed order.
    ASSERT_TRUE(g->sortByColumn(col(g, "U71UENR"), false).ok());
    EXPECT_TRUE(g->model().statement().endsWith(QStringLiteral(" ORDER BY [U71UENR] ASC,[U71UEFZ] ASC")))
        << g->model().statement().toStdString();
    EXPECT_EQ(g->rowCount(), 9);  // the demo college's sample lines
    // Ctrl adds a column; both show their marks, and the unit alone no longer
    // brings its line codes.
    ASSERT_TRUE(g->sortByColumn(col(g, "U71LEHK"), true).ok());
    EXPECT_EQ(g->sortState().mark(col(g, "U71UENR")), platform::grid::SortMark::Ascending);
    EXPECT_EQ(g->sortState().mark(col(g, "U71LEHK")), platform::grid::SortMark::Ascending);
    EXPECT_TRUE(g->model().statement().endsWith(QStringLiteral(" ORDER BY [U71UENR] ASC,[U71LEHK] ASC")))
        << g->model().statement().toStdString();
    // The teacher-mode criterion is kept: the sort starts from the record source.
    EXPECT_TRUE(g->model().statement().contains(QStringLiteral("zSNR = ?")));
    EXPECT_TRUE(g->model().params().contains(QStringLiteral("100005")));
    // Messages collect over the test, so the refusal is recognised by the count going up by one.
    const int before = static_cast<int>(t.ui.messages.size());
    (void)g->sortByColumn(col(g, "U71ZM"), false);
    ASSERT_EQ(static_cast<int>(t.ui.messages.size()), before + 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden"));
    EXPECT_EQ(g->headerTip(1).title, QStringLiteral("Info zur Autosort-Funktion"));
}

TEST_F(frmUVD223Test, TheFilterRowSelectsLinesAndFilterAusShowsAllAgain)
{
    // Row 2 is the mathematics line of unit 0002. It becomes the one line with a finding, so the
    // filter has exactly one line to return.
    t.survey(QStringLiteral("UPDATE Satz71 SET MFehler = 1 WHERE zSNR = ? AND U71SatzID = 2"), {kSchool});
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Filter"));
    // Typed in small letters on purpose: the word is accepted in either case.
    g->setFilterText(QStringLiteral("Fehler"), QStringLiteral("fehler"));
    ASSERT_TRUE(g->applyFilter().ok());
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->cellText(1, QStringLiteral("U71FACH")), QStringLiteral("M"));

    // Emptied first, as the filter texts of the columns stay set and would otherwise act together
    // with the next one.
    g->setFilterText(QStringLiteral("Fehler"), QString());
    g->setFilterText(QStringLiteral("U71LEHK"), QStringLiteral("NIEMAND"));
    (void)g->applyFilter();
    EXPECT_EQ(g->rowCount(), 0);
    // With no line there is no current one either, so the text changes its form from "Satz 1 von
    // 15".
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("0 von 0"));

    // A wrong word in the error column applies nothing and keeps the lines.
    g->setFilterText(QStringLiteral("U71LEHK"), QString());
    g->setFilterText(QStringLiteral("Fehler"), QStringLiteral("<> Fehler"));
    (void)g->applyFilter();
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Falsche Operation, bitte nur 'Fehler' oder 'Ohne Fehler' eingeben"));
    // The teacher filter was emptied before, so applying the row would have brought all 15 lines
    // back. That there are still none proves that the refused word stopped the whole filter.
    EXPECT_EQ(g->rowCount(), 0);

    w->pressKey(QStringLiteral("FilterAus"));
    // "FilterAus" undoes everything at once: the lines return although a refused word was still in
    // the filter row, which is hidden as well.
    EXPECT_EQ(g->rowCount(), 15);
    EXPECT_FALSE(g->filterRowVisible());
    EXPECT_EQ(w->filterLabel()->text(), QStringLiteral("Filterleiste aus"));
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 1 von 15"));
}

TEST_F(frmUVD223Test, AVocationalClassChosenFromTheListBringsItsPartClass)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    auto w = open(TeachingVariant::Vocational);
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    GridModel& m = g->model();
    ASSERT_TRUE(g->beginNewRow().ok());
    // Row count + 1 is the grid's number for the new row. The chosen list entry gives two values,
    // the class and its part class; the second must find its way into U71TK.
    emit g->cellListPicked(g->rowCount() + 1, col(g, "U71XYKL"), {QStringLiteral("ANDERE"), QStringLiteral("A")});
    EXPECT_EQ(m.value(m.pendingRow(), QStringLiteral("U71TK")).toString(), QStringLiteral("A"));
    // The window remembers the part class of the new row apart from the cell.
    EXPECT_EQ(w->entryState().NewRowPartClass, QStringLiteral("A"));
    // Drops the new row, so that the second half works on a stored line with nothing pending.
    g->abandonNewRow();

    // On a stored line the choice goes into its edit; a class without part class empties it.
    g->setCurrentRow(1);
    // A value is put in first, because otherwise an empty cell afterwards would not show that the
    // choice emptied it.
    ASSERT_TRUE(m.setCellValue(0, col(g, "U71TK"), QStringLiteral("B")));
    emit g->cellListPicked(1, col(g, "U71XYKL"), {QStringLiteral("ANDERE"), QString()});
    // Comparing the text accepts Null and an empty string alike.
    EXPECT_EQ(m.value(0, QStringLiteral("U71TK")).toString(), QString());
}

}  // namespace

TEST_F(frmUVD223Test, ALineWithHardErrorsAndHintsShowsPictureTwoInRedAndTheHighlightFollowsTheFindings)
{
    // Two kinds of findings on one line: the hard one decides picture and colour, and the hints
    // add nothing, although there are more of them.
    t.survey(QStringLiteral("UPDATE Satz71 SET HFehler = 1, Hinweis = 2 WHERE zSNR = ? AND U71SatzID = 4"), {kSchool});
    t.survey(QStringLiteral("UPDATE Satz71 SET MFehler = 1 WHERE zSNR = ? AND U71SatzID = 2"), {kSchool});
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    const GridModel& m = g->model();
    auto background = [&](int row, const char* column) {
        return m.data(m.index(row - 1, col(g, column)), Qt::BackgroundRole).value<QColor>();
    };
    auto picture = [&](int row) { return m.data(m.index(row - 1, col(g, "Fehler")), GridModel::PictureRole).toInt(); };
    // Reads the selection colour from the view's palette. It covers the current line, so it has to
    // carry the colour of the findings that would otherwise be hidden beneath it.
    auto highlight = [&] { return g->view()->palette().color(QPalette::Active, QPalette::Highlight); };
    ASSERT_EQ(g->cellText(4, QStringLiteral("U71SatzID")), QStringLiteral("4"));
    // Only the worst class counts, and every cell of the line takes its colour.
    EXPECT_EQ(picture(4), 2);
    EXPECT_EQ(picture(2), 3);
    EXPECT_EQ(picture(1), 0);
    EXPECT_EQ(background(4, "U71FACH"), QColor(255, 0, 0));
    EXPECT_EQ(background(4, "U71WST"), QColor(255, 0, 0));
    EXPECT_EQ(background(2, "U71FACH"), QColor(255, 128, 0));
    // The picture belongs to the "Fehler" column alone, while the background runs through the
    // whole line.
    EXPECT_EQ(m.data(m.index(3, col(g, "U71FACH")), GridModel::PictureRole).toInt(), 0);

    const QColor neutral = platform::ui::colorFromWindows(12640511);
    EXPECT_EQ(highlight(), neutral);  // line 1 has no findings
    g->setCurrentRow(4);
    EXPECT_EQ(highlight(), QColor(255, 0, 0));
    g->setCurrentRow(2);
    EXPECT_EQ(highlight(), QColor(255, 128, 0));
    // Three lines marked with the mouse: neutral, although the current one has findings.
    QItemSelectionModel* selection = g->view()->selectionModel();
    // Adds model rows 0 to 2 to the selection, which are grid rows 1 to 3.
    selection->select(QItemSelection(m.index(0, 0), m.index(2, m.columnCount() - 1)), QItemSelectionModel::Select);
    // Select keeps the lines marked before, whereas setCurrentRow might clear them. Now row 4 is
    // current and marked together with the others.
    selection->setCurrentIndex(m.index(3, col(g, "U71FACH")), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(g->currentRow(), 4);
    // Guards the next check: the neutral colour means something only if more than one line is
    // really marked.
    ASSERT_GE(g->selectedRows().size(), 2);
    EXPECT_EQ(highlight(), neutral);

    // The weakness colours: pink.
    t.app.options.RedWeaknessColours = true;
    auto pink = open();
    DataGrid* p = pink->grid(QStringLiteral("Grid1"));
    EXPECT_EQ(p->model().data(p->model().index(3, col(p, "U71FACH")), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 128, 255));
    p->setCurrentRow(4);
    EXPECT_EQ(p->view()->palette().color(QPalette::Active, QPalette::Highlight), QColor(255, 128, 255));
}

TEST_F(frmUVD223Test, TheToolbarHasTheTeachingButtonsWithTheirTipsAndPictures)
{
    auto w = open(TeachingVariant::Waldorf);
    surveys::common::ui::SurveyToolbar* bar = w->toolbar();
    QStringList keys;
    // Separators are written as "|", so the comparison covers the groups of buttons as well as
    // their order.
    for (QAction* a : bar->actions())
        keys << (a->isSeparator() ? QStringLiteral("|") : a->data().toString());
    EXPECT_EQ(keys.join(u' '),
              QStringLiteral("Exit | ErsterSatz Zurück Weiter LetzterSatz | Einfügen Abbrechen Löschen | Kopieren | "
                             "Sort | Eintragungshilfen | Filter FilterMitCombo FilterAus | drucken Informationen"));
    EXPECT_EQ(bar->action(QStringLiteral("Exit"))->toolTip(), QStringLiteral("UVD schließen"));
    EXPECT_EQ(bar->action(QStringLiteral("Sort"))->toolTip(), QStringLiteral("Standardsortierung"));
    EXPECT_EQ(bar->action(QStringLiteral("Abbrechen"))->toolTip(), QStringLiteral("Einfügen abbrechen"));
    // Present but not visible, which is why the key is in the list above. "Export" on the other
    // hand does not exist here at all.
    EXPECT_FALSE(bar->isKeyVisible(QStringLiteral("Informationen")));
    EXPECT_FALSE(bar->hasKey(QStringLiteral("Export")));
    EXPECT_FALSE(bar->action(QStringLiteral("ErsterSatz"))->icon().isNull());
    // "Weiter" on the last line stays there and adds no line.
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    ASSERT_GT(g->rowCount(), 0);
    w->pressKey(QStringLiteral("LetzterSatz"));
    // Taken at the last line, so it is the expected row number as well as the expected number of
    // lines.
    const int rows = g->rowCount();
    w->pressKey(QStringLiteral("Weiter"));
    EXPECT_EQ(g->currentRow(), rows);
    EXPECT_EQ(g->rowCount(), rows);
    // No new row was begun. Moving past the end must not start an insertion the user did not ask
    // for.
    EXPECT_EQ(g->editState(), GridModel::EditState::None);
}

TEST_F(frmUVD223Test, AbbrechenCancelsOnlyAnInsertionStartedBefore)
{
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    g->setCurrentRow(2);
    // Without "Einfügen" nothing happens, not even to a pending edit.
    ASSERT_TRUE(g->model().setCellValue(1, col(g, "U71WST"), 7));
    ASSERT_EQ(g->editState(), GridModel::EditState::Editing);
    w->pressKey(QStringLiteral("Abbrechen"));
    EXPECT_EQ(g->editState(), GridModel::EditState::Editing);
    EXPECT_EQ(g->currentRow(), 2);
    // Stores the edit, so that "Einfügen" starts with nothing pending and the later states come
    // from the insertion alone.
    ASSERT_TRUE(g->commitPendingRow().ok());

    w->pressKey(QStringLiteral("Einfügen"));
    EXPECT_TRUE(w->insertPending());
    ASSERT_EQ(g->editState(), GridModel::EditState::Adding);
    // The row being added is not counted until it is committed.
    EXPECT_EQ(g->rowCount(), 15);
    w->pressKey(QStringLiteral("Abbrechen"));
    EXPECT_FALSE(w->insertPending());
    EXPECT_EQ(g->editState(), GridModel::EditState::None);
    EXPECT_EQ(g->rowCount(), 15);
    // The table is checked as well, because a line stored and then merely dropped from the grid
    // would pass the checks above.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ?"), {kSchool}).toInt(), 15);

    // The grid's own new row sets the mark too; it stays until "Abbrechen",
    // which then cancels a pending edit of a stored line.
    ASSERT_TRUE(g->beginNewRow().ok());
    EXPECT_TRUE(w->insertPending());
    // Dropping the row through the grid does not go through the toolbar key, so the window's mark
    // stays set.
    g->abandonNewRow();
    EXPECT_TRUE(w->insertPending());
    g->setCurrentRow(1);
    ASSERT_TRUE(g->model().setCellValue(0, col(g, "U71WST"), 9));
    w->pressKey(QStringLiteral("Abbrechen"));
    EXPECT_EQ(g->editState(), GridModel::EditState::None);
    EXPECT_FALSE(w->insertPending());
    // The edited cell shows its stored value again, not the 9 typed before.
    EXPECT_NE(g->cellValue(1, QStringLiteral("U71WST")).toInt(), 9);
}

TEST_F(frmUVD223Test, EnterInACellMovesToTheNextCellAndAFilterPickMovesOnOutsideTheGeneralWindow)
{
    auto w = open();
    w->show();
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // before the editor asks for it.
    QApplication::setActiveWindow(w.get());
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    g->setCurrentRow(1);
    QLineEdit* editor = openCellEditor(g, 1, col(g, "U71P"));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QApplication::processEvents();
    // Some platforms give no focus in a test run. The Tab would then go nowhere, so the test is
    // skipped and not failed.
    if (QApplication::focusWidget() != editor)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    const int from = g->currentColumn();
    KeyRecorder recorder;
    // Qt calls the filter installed last on an object first, so the recorder sees the Return even
    // if another filter on the editor swallows it afterwards.
    editor->installEventFilter(&recorder);
    sendKey(editor, Qt::Key_Return, QStringLiteral("\r"));
    // The Tab comes as a follow-up event and not within the Enter, so the events have to be
    // processed before the cursor is checked.
    QApplication::processEvents();
    // The Enter itself never reaches the editor's own handling: a Tab follows.
    EXPECT_EQ(recorder.keys, (QList<int>{Qt::Key_Return, Qt::Key_Tab}));
    EXPECT_GT(g->currentColumn(), from);
    EXPECT_EQ(g->currentRow(), 1);

    // A filter value chosen from a list: Tab in the BK window, nothing in the general one.
    auto pickTabs = [&](frmUVD223* window) {
        DataGrid* grid = window->grid(QStringLiteral("Grid1"));
        window->show();
        QApplication::setActiveWindow(window);
        grid->setFocus();
        QApplication::processEvents();
        // The Tab would go to whichever widget has the focus, so the recorder is put there and not
        // on the grid.
        QWidget* focus = QApplication::focusWidget();
        KeyRecorder keys;
        if (focus)
            focus->installEventFilter(&keys);
        emit grid->filterListPicked(col(grid, "U71FACH"));
        QApplication::processEvents();
        if (focus)
            focus->removeEventFilter(&keys);
        return keys.keys;
    };
    EXPECT_TRUE(pickTabs(w.get()).isEmpty());
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    auto bk = open(TeachingVariant::Vocational);
    // The vocational window answers the same signal with exactly one Tab, which moves on to the
    // next filter cell.
    EXPECT_EQ(pickTabs(bk.get()), QList<int>{Qt::Key_Tab});
}

namespace {

// "Satz prüfen" through the window: the line under the cursor gets its
// counts and is marked as changed, not as checked; "Beleg prüfen" marks
// every line as checked and shows the whole-survey findings' button.
TEST_F(frmUVD223Test, TheChecksWriteTheCountsOfTheLineUnderTheCursorOrOfEveryLine)
{
    surveys::uvd::checks::RegisterTeachingCheckRun();
    // The 9 marks a line no check has touched, since each check writes its own count over it. Both
    // marks are emptied so that a set one must come from the check.
    t.survey(QStringLiteral("UPDATE Satz71 SET HFehler = 9, geprüft = Null, geaendert = Null"));
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    g->setCurrentRow(2);
    const QVariant id = g->cellValue(2, QStringLiteral("U71SatzID"));
    w->runFormCheck(plausi::CheckRunMode::CurrentRecord);
    // Reads one line as "count,changed,checked" with "-" for a mark that is Null, so "9,-,-" is a
    // line just as it was prepared.
    const auto line = [&](const QVariant& lineId) {
        return t
            .surveyValue(QStringLiteral("SELECT HFehler & ',' & IIf(IsNull(geaendert), '-', 'geaendert') & ',' & "
                                        "IIf(IsNull(geprüft), '-', 'geprüft') FROM Satz71 WHERE U71SatzID = ?"),
                         {lineId})
            .toString();
    };
    // The demo line's class 04A is not there, as no classes are: UKA; and
    // its hours lie in no range of the sample rules, which scale with the
    // hour model this fixture leaves unset: UA021.
    EXPECT_EQ(line(id), QStringLiteral("2,geaendert,-"));
    // Row 1 still has its 9, so checking the current record left the other line alone.
    EXPECT_EQ(line(g->cellValue(1, QStringLiteral("U71SatzID"))), QStringLiteral("9,-,-"));
    w->runFormCheck(plausi::CheckRunMode::AllRecords);
    // Counts the lines without the checked mark. None may be left, not even row 2, which the first
    // check had left unmarked.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ? And IsNull(geprüft)"), {kSchool})
                  .toInt(),
              0);
}

// The teacher's hour sum that cannot be read is said once and its footer
// left empty: a 0 there would pass for a teacher without hours.
TEST_F(frmUVD223Test, ATeacherHourSumThatCannotBeReadIsSaidAndLeftEmpty)
{
    FakeTeacherWindow teachers(t.app, QStringLiteral("BER"));
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // The sum was read correctly on opening, so the footer has a value that the failed reading
    // must remove. A leftover 25 would be as misleading as a 0.
    ASSERT_EQ(g->footerText(QStringLiteral("U71WST")), QStringLiteral("25"));
    const qsizetype shownBefore = t.ui.messages.size();
    // From here on reading the teaching lines fails. The window is already open, so the
    // recalculation is the one thing affected.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz71"));
    w->ShowTeacherHoursSum();
    ASSERT_EQ(t.ui.messages.size(), shownBefore + 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Lesen der Daten")))
        << t.ui.lastMessage().text.toStdString();
    EXPECT_EQ(g->footerText(QStringLiteral("U71WST")), QString());
    // The label stays, so the empty footer is still recognisable as the place of the sum.
    EXPECT_EQ(g->footerText(QStringLiteral("U71AG")), QStringLiteral("Summe"));
}

// A copy opens the unit after the school's highest; while that number
// cannot be read no copy is made (counting from 0 would put it into the
// stored unit 0001), and once it can, the copy takes the next number.
TEST_F(frmUVD223Test, AHighestUnitNumberThatCannotBeReadMakesNoCopy)
{
    // A unit number that is not numeric, so the school's highest number cannot be worked out.
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM) VALUES (?, 'x1', 'H')"), {kSchool});
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // No value at all rather than 0: 0 would mean a school without lessons, after which the next
    // unit would be 0001.
    EXPECT_EQ(w->lastLessonNumber(), std::nullopt);
    const int lines = g->rowCount();
    const auto stored = [this] {
        return t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ?"), {kSchool}).toInt();
    };
    const int storedBefore = stored();
    g->setCurrentRow(2);
    w->pressKey(QStringLiteral("Kopieren"));
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile")))
        << t.ui.lastMessage().text.toStdString();
    // Table and grid are both checked, as the failed copy must leave no trace in either.
    EXPECT_EQ(stored(), storedBefore);
    EXPECT_EQ(g->rowCount(), lines);

    t.survey(QStringLiteral("DELETE FROM Satz71 WHERE U71UENR = 'x1'"));
    w->pressKey(QStringLiteral("Kopieren"));
    // The same window recovers without being opened again: the number is read anew for the copy,
    // and 14 + 1 gives 15.
    EXPECT_EQ(w->lastLessonNumber(), 15);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ? AND U71UENR = '0015'"), {kSchool})
                  .toInt(),
              1);
}

TEST_F(frmUVD223Test, ATeachingImportShowsItsUnitsWithTheDeleteButtonAndNumbersOnAfterThem)
{
    // Opened before the import on purpose: the test is about a window that is already open taking
    // over the new lines.
    auto w = open();
    t.admin(QStringLiteral("DELETE FROM UVD"));
    t.admin(QStringLiteral("INSERT INTO UVD (Klasse, Fach, Lehrer, WoStd) VALUES ('1a', 'D', 'MUE', '5')"));
    t.admin(QStringLiteral("INSERT INTO UVD (Klasse, Fach, Lehrer, WoStd) VALUES ('2a', 'M', 'MUE', '4')"));
    // The import asks before it replaces the stored lines; the answer must be waiting when it
    // does.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    (void)imports::BuildUVDFromUVDFile(t.app, {});
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // The 15 demo lines are gone and the two imported ones are numbered from 1, so the last number
    // falls from 14 to 2.
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_TRUE(w->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_EQ(w->lastLessonNumber(), 2);

    // A second import whose lines all go leaves nothing to delete.
    t.admin(QStringLiteral("DELETE FROM UVD"));
    // The subject "XX" is not taken over, so this import ends without a line.
    t.admin(QStringLiteral("INSERT INTO UVD (Klasse, Fach, Lehrer, WoStd) VALUES ('1a', 'XX', 'MUE', '5')"));
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    (void)imports::BuildUVDFromUVDFile(t.app, {});
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_FALSE(w->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    // Here 0 is right: the number could be read and there is no unit. A failed reading would give
    // no value instead.
    EXPECT_EQ(w->lastLessonNumber(), 0);
}

}  // namespace
