/*
 * Drives the form window through its own buttons, grids and toolbar keys against an installed
 * school and checks the outcome in the databases, the grids and the recorded messages. The fixture
 * adds the demo teachers and replaces the shell's callbacks by recorders, so leaving the form or
 * opening another one shows up as a count or a name. A test first brings tables, options and
 * faults into the state it needs and then calls open(), because the window reads them while it is
 * built. Answers to questions are queued before the key that asks them, since the key press runs
 * the whole dialogue before it returns. Grid rows count from 1, model rows from 0.
 */
#include "surveys/lid/ui/frmLID123.h"

#include "../TeacherFixture.h"
#include "support/Screenshots.h"
#include "support/DatabaseFaults.h"
#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "platform/ui/Measures.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include "plausi/PlausiState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace surveys::lid::ui;
using lid_testing::AddChild;
using lid_testing::AddTeacher;
using lid_testing::SetSchoolKind;
using lid_testing::kSchool;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using testing_support::InstalledSchool;

namespace {

// Goes with the form "FW" in open(); the other tests open kSchool with "G ".
const QString kWaldorf = QStringLiteral("100007");

// Ends an event loop once the watched window has handled its next close
// event.
class CloseWatch : public QObject {
public:
    explicit CloseWatch(QEventLoop& loop) : m_loop(loop) {}
    // Tells a real close event from a wait that ended in another way, and keeps a further close
    // event from posting a second quit.
    bool seen = false;

protected:
    // An event filter runs before the watched window gets the event. The base call returns false,
    // so the event goes on to the window and its own close handling takes place as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && !seen) {
            seen = true;
            // Queued and not called directly: the quit is taken up only when control is back in
            // the loop, after the window has finished with this close event. A direct quit would
            // be asked for before the window had handled anything.
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Only a reference, so the loop must outlive the watch; a test declares the loop first and the
    // watch after it.
    QEventLoop& m_loop;
};

// Each test gets a fresh fixture and so its own school, recorders and shell. The windows are
// locals of the test bodies and are therefore gone before the members they were built with.
class frmLID123Test : public ::testing::Test {
protected:
    frmLID123Test()
    {
        // The tests rely on three teachers of kSchool, in code order BER, KLE and SON, with BER
        // holding the id 1.
        lid_testing::AddDemoTeachers(t);
        // The recorders are set before any window exists, as the form already reports menu items
        // while it is being opened. They capture this, so they are good only as long as the
        // fixture lives.
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showForm = [this](const QString& form) { shown.append(form); };
        shell.showFormModal = [this](const QString& form) { shown.append(form); };
        // The number and the id are folded into one string, so that a single comparison covers
        // both: 6 and LID-Gesamtfehler become "frmFehler 6 LID-Gesamtfehler".
        shell.showErrorWindow = [this](int beleg, const QString& id) {
            shown.append(u"frmFehler " + QString::number(beleg) + u' ' + id);
        };
        shell.setMenuItemVisible = [this](const QString& item, bool visible) { menuVisible[item] = visible; };
    }

    // The school kind has to be set before the window is built, since layout and captions are
    // decided then. The window is returned unshown; tests that open cell editors or need real
    // painting call show() themselves. The caller owns it, and letting it go closes the scope for
    // a second window.
    std::unique_ptr<frmLID123> open(const QString& number, const QString& form)
    {
        SetSchoolKind(t.app, number, form);
        return std::make_unique<frmLID123>(t.app, shell);
    }

    // A column the grid does not have counts as not visible. An expectation of false therefore
    // holds for a hidden column and for a missing one alike; where the difference matters, the
    // index is tested itself.
    static bool visible(DataGrid* g, const char* column)
    {
        const GridModel& m = g->model();
        const int i = m.columnIndex(QString::fromLatin1(column));
        return i >= 0 && m.column(i).visible;
    }
    // Has no guard for an unknown name, unlike visible(): the column must exist in the grid.
    static QString caption(DataGrid* g, const char* column)
    {
        const GridModel& m = g->model();
        return m.column(m.columnIndex(QString::fromLatin1(column))).caption;
    }
    QVariant value(const QString& statement, const QVariantList& params = {}) { return t.surveyValue(statement, params); }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    int closed = 0;
    // Names of the forms asked for, in call order, from the plain, the modal and the error window
    // callback together.
    QStringList shown;
    // Holds the last state reported for an item. An item the form never reported has no entry, so
    // the default given on reading decides what a test makes of it.
    QHash<QString, bool> menuVisible;
};

// Runs one list of expectations for both kinds of school, with the flag waldorf turning the
// differing ones round. Both passes share the fixture, and the first window is destroyed at the
// end of its pass.
TEST_F(frmLID123Test, TheLayoutFollowsTheSchoolKind)
{
    struct Case {
        const char* number;
        const char* form;
        bool waldorf;
    };
    for (const Case c : {Case{"100001", "G ", false}, Case{"100007", "FW", true}}) {
        // Without this the second pass could be satisfied by what the first window reported.
        menuVisible.clear();
        auto w = open(QString::fromLatin1(c.number), QString::fromLatin1(c.form));
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        SCOPED_TRACE(c.form);
        // Three teachers for "G " (2 + 1) and two for "FW" (2 + 0).
        EXPECT_EQ(g1->rowCount(), 2 + (c.waldorf ? 0 : 1));
        for (const char* column : {"L61LNAM", "L61VNAM", "L61TT", "L61RV"})
            EXPECT_EQ(visible(g1, column), !c.waldorf) << column;
        for (const char* column : {"L61LEHK", "L61MM", "L61JJ", "L61MW", "L61NAT", "L61BA", "L61AND", "L61PS", "Fehler", "Alter"})
            EXPECT_TRUE(visible(g1, column)) << column;
        for (const char* column : {"L61SatzID", "zSNR", "L61SERN", "HFehler", "geprüft", "L61ROW"})
            EXPECT_FALSE(visible(g1, column)) << column;
        // Here the column is absent from the model altogether and not just hidden, which visible()
        // could not tell apart.
        EXPECT_EQ(g1->model().columnIndex(QStringLiteral("UVD")) >= 0, !c.waldorf);
        EXPECT_EQ(caption(g1, "L61EUVD"), c.waldorf ? u"Ert.\nUnt.\ninsg." : u"Ert.\nUnt.\nlt. UVD");
        for (const char* grid : {"Grid2", "Grid3", "Grid4"})
            EXPECT_EQ(w->grid(QString::fromLatin1(grid))->isVisibleTo(w.get()), !c.waldorf) << grid;
        EXPECT_EQ(w->grid(QStringLiteral("Grid8"))->isVisibleTo(w.get()), c.waldorf);
        EXPECT_EQ(w->childToolbar(68)->isVisibleTo(w.get()), c.waldorf);
        EXPECT_EQ(w->previewButton()->isVisibleTo(w.get()), !c.waldorf);
        EXPECT_EQ(w->band(2)->text(), c.waldorf ? QString() : QStringLiteral("Abk./Lehrername"));
        EXPECT_EQ(w->band(1)->text(), u"LID123 - Angaben in Unterrichtseinheiten zu 45 Minuten");
        // The default true makes an item that was never reported fail here: the form has to hide
        // it explicitly.
        EXPECT_FALSE(menuVisible.value(QStringLiteral("mnoSummen"), true));
        EXPECT_FALSE(menuVisible.value(QStringLiteral("mnoFolgezeilen"), true));
        EXPECT_EQ(menuVisible.value(QStringLiteral("mnuDateiBImportVorgabe"), true), !c.waldorf);
        EXPECT_TRUE(t.app.forms.isLoaded(QStringLiteral("frmLID123")));
        // The first teacher is current; its detail rows are shown.
        EXPECT_EQ(w->statusLabel()->text(), c.waldorf ? u"Satz 1 von 2" : u"Satz 1 von 3");
        EXPECT_TRUE(w->teacherLabel()->text().startsWith(c.waldorf ? u"Lehrkraft: LIN" : u"Lehrkraft: BER - Berg"));
        // The details of the current teacher stand in another grid for each kind of school; the
        // first teacher has two rows in either.
        EXPECT_EQ(w->grid(c.waldorf ? QStringLiteral("Grid8") : QStringLiteral("Grid3"))->rowCount(), 2);
    }
}

TEST_F(frmLID123Test, TheMinuteOptionShowsInTheCaptions)
{
    // Set before the window is opened, because the captions are made from the option at that time.
    t.app.options.MinuteModel = true;
    auto w = open(kSchool, QStringLiteral("G "));
    EXPECT_EQ(caption(w->grid(QStringLiteral("Grid1")), "L61PS"), u"Pfl.-\nstd.-\nsoll\nin Min.");
    EXPECT_EQ(caption(w->grid(QStringLiteral("Grid6")), "L66VSTD"), u"Min.");
    EXPECT_EQ(w->band(1)->text(), u"LID123 - Angaben in Minuten");
}

// Opens the form twice, without and with a stored finding under the id LID-Gesamtfehler, and
// follows the button to the error window.
TEST_F(frmLID123Test, TheWholeFormButtonShowsOnlyWithWholeFormFindings)
{
    {
        // The inner block destroys the first window before the finding is stored and the second
        // one opens.
        auto w = open(kSchool, QStringLiteral("G "));
        EXPECT_FALSE(w->wholeFormButtonShown());
    }
    // Stored before opening. The id is the fixed text for the whole form and not a teacher's code,
    // and this is what the button reacts to.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART) VALUES (?, 6, 'LID-Gesamtfehler', 'BVH', '2')"),
            {kSchool});
    auto w = open(kSchool, QStringLiteral("G "));
    EXPECT_TRUE(w->wholeFormButtonShown());
    EXPECT_EQ(w->wholeFormButtonColour(), 33023u);
    w->wholeFormButton()->click();
    EXPECT_EQ(shown.value(0), u"frmFehler 6 LID-Gesamtfehler");
}

TEST_F(frmLID123Test, OpeningDerivesTheHoursAndRenumbersIdsOfZero)
{
    // Teacher and detail row both start with the id 0, so only the code NOV ties them together.
    // Opening must give the teacher a new id and carry the same id into the detail row.
    AddTeacher(t, kSchool, 0, QStringLiteral("NOV"), {{QStringLiteral("L61PS"), 20.0}});
    AddChild(t, 66, kSchool, 0, QStringLiteral("NOV"), {{QStringLiteral("L66VSTD"), 2.0}});
    auto w = open(kSchool, QStringLiteral("G "));
    const qint64 id = value(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE L61LEHK = 'NOV'")).toLongLong();
    EXPECT_GT(id, 7);
    EXPECT_EQ(value(QStringLiteral("SELECT L66Satz61ID FROM Satz66 WHERE L66LEHK = 'NOV'")).toLongLong(), id);
    // 20 hours due plus 2 extra hours from the detail row give 22.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT L61EUNT FROM Satz61 WHERE L61LEHK = 'NOV'")).toDouble(), 22.0);
    // BER: 28 less 3 hours of school management.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT L61EUNT FROM Satz61 WHERE L61LEHK = 'BER'")).toDouble(), 25.0);
}

// The due hours are derived from the detail sums: a sum that cannot be read
// is told and nothing is written from a 0 in its place; a write of the due
// hours that fails is told too.
TEST_F(frmLID123Test, DueHoursAreNotWrittenFromASumThatCannotBeReadAndAFailedWriteIsTold)
{
    // NOV has 20 hours due and 2 extra hours, so the value derived on opening is 22. Any other
    // stored value later in the test shows which step wrote it or failed to.
    AddTeacher(t, kSchool, 0, QStringLiteral("NOV"), {{QStringLiteral("L61PS"), 20.0}});
    AddChild(t, 66, kSchool, 0, QStringLiteral("NOV"), {{QStringLiteral("L66VSTD"), 2.0}});
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // Reads the stored value from the database, not the grid's copy, so a value that was shown but
    // not saved cannot pass.
    const auto dueOfNew = [&] {
        return value(QStringLiteral("SELECT L61EUNT FROM Satz61 WHERE L61LEHK = 'NOV'")).toDouble();
    };
    ASSERT_DOUBLE_EQ(dueOfNew(), 22.0);
    // The list is in code order, so the row is looked up and not assumed: with BER, KLE, NOV and
    // SON it is row 3.
    int newRow = 0;
    for (int r = 1; r <= g1->rowCount(); ++r)
        if (g1->cellText(r, QStringLiteral("L61LEHK")) == u"NOV")
            newRow = r;
    ASSERT_GT(newRow, 0);
    ASSERT_GT(g1->rowCount(), 1);
    // Any row but the teacher's own will do: the hours are derived when a row becomes current, so
    // the test has to leave the row and come back. With NOV in row 3 this is row 1.
    const int otherRow = newRow == 1 ? 2 : 1;

    // Looks through all messages recorded since the last clear, because one row change may raise
    // more than one. Just the beginning is compared, as the error's details follow the fixed text.
    const auto told = [&](const char* text) {
        for (const auto& m : t.ui.messages)
            if (m.text.startsWith(QString::fromUtf8(text)))
                return true;
        return false;
    };

    // A due-hours write that fails is told.
    t.survey(QStringLiteral("UPDATE Satz61 SET L61EUNT = 1 WHERE L61LEHK = 'NOV'"));
    // The 1 was written past the grid, which therefore has to read it again. As 1 differs from the
    // derived 22, coming back to the row leaves something to write.
    ASSERT_TRUE(g1->refresh().ok());
    // The fault hits only updates of Satz61; reading still works, so the sum is derived and it is
    // the write that fails.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz61"), QStringLiteral("UPDATE"));
    t.ui.messages.clear();
    g1->setCurrentRow(otherRow);
    g1->setCurrentRow(newRow);
    // Lifted before the second half, so that a write there could succeed. It would then leave 20
    // and be noticed; with the fault still set the value would stay 1 whatever the form did.
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
    EXPECT_TRUE(told("Fehler beim Aktualisieren der Lehrerwochenstunden"));
    EXPECT_DOUBLE_EQ(dueOfNew(), 1.0);

    // The sum of the extra hours cannot be read: told, and nothing written
    // (20 plus a 0 in place of the 2 extra hours would be).
    g1->setCurrentRow(otherRow);
    t.ui.messages.clear();
    // Set only after the move to the other row, so that it is the return to NOV that meets the
    // unreadable table.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz66"));
    g1->setCurrentRow(newRow);
    EXPECT_TRUE(told("Fehler beim Lesen der Daten"));
    // Still the 1 from before: neither 22 nor the 20 that a sum taken as 0 would give.
    EXPECT_DOUBLE_EQ(dueOfNew(), 1.0);
}

TEST_F(frmLID123Test, ClosingStoresAPendingDetailRowAndDeletesOrphans)
{
    // A detail row whose code copy no longer matches its teacher.
    AddChild(t, 65, kSchool, 1, QStringLiteral("XXX"), {{QStringLiteral("L65ES"), 1.0}});
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g6 = w->grid(QStringLiteral("Grid6"));
    // The row is begun and filled but never committed by the test, so it can reach the table only
    // through the closing of the window.
    ASSERT_TRUE(g6->beginNewRow().ok());
    GridModel& m = g6->model();
    // Typed with a decimal comma as a user would enter it; the table holds 2.5 afterwards.
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("L66VSTD")), QStringLiteral("2,5")));
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("L66VG")), QStringLiteral("180")));
    QCloseEvent close;
    // Sent synchronously: when the call returns the window has handled the event and the tables
    // can be read.
    QCoreApplication::sendEvent(w.get(), &close);
    EXPECT_EQ(value(QStringLiteral("SELECT L66VSTD FROM Satz66 WHERE L66Satz61ID = 1 AND L66VG = '180'")).toDouble(), 2.5);
    // The test never entered a code in this row; it is filled from the teacher with the id 1.
    EXPECT_EQ(value(QStringLiteral("SELECT L66LEHK FROM Satz66 WHERE L66Satz61ID = 1")).toString(), u"BER");
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM Satz65 WHERE L65LEHK = 'XXX'")).toInt(), 0);
    // BER's row carries the same teacher id as the orphan. It stays, so the deletion goes by the
    // code and not by the id alone.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM Satz65 WHERE L65LEHK = 'BER'")).toInt(), 1);
}

TEST_F(frmLID123Test, SatzPruefenCountsIntoTheCurrentTeacherWithTheChangeDate)
{
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_GE(g1->rowCount(), 1);
    const qint64 id = g1->cellValue(g1->currentRow(), QStringLiteral("L61SatzID")).toLongLong();
    // A count of 5 and an empty change date are put in place first, so that both have to be
    // written by the check run and cannot be left over from the demo data.
    t.survey(QStringLiteral("UPDATE Satz61 SET HFehler = 5, geaendert = Null WHERE L61SatzID = ?"), {id});
    const QString code = g1->cellValue(g1->currentRow(), QStringLiteral("L61LEHK")).toString();
    w->runFormCheck(plausi::CheckRunMode::CurrentRecord);
    // The counts are those of the teacher's hard errors just stored.
    const qint64 hard = t.adminCount(
        QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = ? AND Beleg = 6 AND Id = ? AND ART = '1'"),
        {kSchool, code});
    // Compared with the findings stored by the same run and not with a fixed number, so the test
    // holds whatever the checks find in the demo teacher.
    EXPECT_EQ(value(QStringLiteral("SELECT HFehler FROM Satz61 WHERE L61SatzID = ?"), {id}).toInt(), hard);
    EXPECT_FALSE(value(QStringLiteral("SELECT geaendert FROM Satz61 WHERE L61SatzID = ?"), {id}).isNull());
}

TEST_F(frmLID123Test, AClosingWindowWaitsForTheRunningTeacherCheckRun)
{
    auto w = open(kSchool, QStringLiteral("G "));
    plausi::State(t.app).catalogue.loaded = true;
    // Stands in for a teacher check run in progress; 6 is also the Beleg under which the teachers'
    // findings are stored. No run is started, the entry alone must hold the window back.
    plausi::State(t.app).runningBelege[6] = 1;
    QCloseEvent close;
    QCoreApplication::sendEvent(w.get(), &close);
    // The event is refused. The window has to close itself later, as the test sends no second
    // close event.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(plausi::State(t.app).catalogue.loaded);  // what the run uses stays

    // Once the run has ended, the window closes and gives back what it held:
    // the test waits for the window's next close event and lets it be
    // handled (the guard only ends a wait that would never end).
    plausi::State(t.app).runningBelege.remove(6);
    QEventLoop untilClosed;
    CloseWatch watch(untilClosed);
    // Installed only now, after the refused close event, so the one it sees is the window's own
    // later attempt.
    w->installEventFilter(&watch);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &untilClosed, &QEventLoop::quit);
    guard.start(10000);
    untilClosed.exec();
    w->removeEventFilter(&watch);
    // The loop also ends when the guard's ten seconds are over. Only this flag shows that a close
    // event came, and the next expectation means nothing without it.
    ASSERT_TRUE(watch.seen) << "the window was not closed again";
    // The quit was queued behind the handling of the close event, so the window has already
    // released the catalogue when this is read.
    EXPECT_FALSE(plausi::State(t.app).catalogue.loaded);
}

TEST_F(frmLID123Test, TheCopyAsksUntilTheCodeIsUsable)
{
    auto w = open(kSchool, QStringLiteral("G "));
    struct Answer {
        const char* typed;
        const char16_t* message;
    };
    // One answer for each way a code can be refused, then a usable one: five characters where four
    // are allowed, a digit in front, and a code already held. The lower-case "kle" is refused as
    // KLE, so the comparison is made in capitals. The null message marks the answer that is
    // accepted.
    const Answer answers[] = {
        {"abcde", u"Bitte Lehrerkurznamen nur max. 4-stellig eingeben"},
        {"1ab", u"Lehrerkürzel falsch"},
        {"kle", u"Lehrerkurzname KLE schon vorhanden\r\nBitte neu eingeben oder die Taste 'Abbrechen' drücken."},
        {"nov", nullptr},
    };
    // All four are queued at once, since the single key press below goes on asking until a code is
    // usable.
    for (const Answer& a : answers)
        t.ui.queueText(QString::fromLatin1(a.typed));
    // The copy's id follows the largest id of the whole table.
    const qint64 newId = value(QStringLiteral("SELECT Max(L61SatzID) FROM Satz61")).toLongLong() + 1;
    w->pressKey(QStringLiteral("Kopieren"));  // BER, the first teacher
    // Three refusals and no message for the fourth answer.
    ASSERT_EQ(t.ui.messages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.ui.messages.at(i).text, QString::fromUtf16(answers[i].message));
    const qint64 id = value(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE L61LEHK = 'NOV'")).toLongLong();
    EXPECT_EQ(id, newId);
    // Puts the id expected for the copy into the statement, so a copy stored under another id
    // yields nothing.
    const auto ofCopy = [&](const QString& statement) { return value(statement.arg(newId)); };
    EXPECT_EQ(ofCopy(QStringLiteral("SELECT L61LNAM FROM Satz61 WHERE L61SatzID = %1")).toString(), u"Berg (Beispieldaten)");
    // The detail rows are copied along with the teacher and get both the new id and the new code.
    EXPECT_EQ(ofCopy(QStringLiteral("SELECT Count(*) FROM Satz63 WHERE L63Satz61ID = %1 AND L63LEHK = 'NOV'")).toInt(), 2);
    EXPECT_EQ(ofCopy(QStringLiteral("SELECT Count(*) FROM Satz65 WHERE L65Satz61ID = %1")).toInt(), 1);
    // The three demo teachers and the copy.
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->rowCount(), 4);

    // An empty answer ends the copy.
    t.ui.messages.clear();
    t.ui.queueTextCancel();
    w->pressKey(QStringLiteral("Kopieren"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Kopieren abgebrochen");
    // Still four: a cancelled copy leaves no half-made teacher behind.
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->rowCount(), 4);
}

TEST_F(frmLID123Test, DeletingTheLastTeacherForgetsTheTeacherImport)
{
    // Leaves just the teacher with the id 1, who is BER, so that the deletion below empties the
    // school.
    t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ? AND L61SatzID <> 1"), {kSchool});
    // Two rows for different forms are stored, so that the count of 1 at the end tells the removal
    // of one entry from the clearing of the whole school.
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'LID')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'KLD')"), {kSchool});
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART) VALUES (?, 6, 'BER', 'AA6', '1')"),
            {kSchool});
    auto w = open(kSchool, QStringLiteral("G "));
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().text, u"Wollen Sie den kompletten Lehrersatz löschen?");
    EXPECT_EQ(t.ui.lastMessage().title, u"LID-Daten löschen");
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), kSchool), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM Satz20 WHERE zSNR = ?"), {kSchool}).toInt(), 1);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE Id = 'BER'")), 0);
    EXPECT_EQ(w->statusLabel()->text(), u"0 von 0");
}

TEST_F(frmLID123Test, ExitAnsweredNoKeepsTheNewTeacherRow)
{
    auto w = open(kSchool, QStringLiteral("G "));
    // Begins a teacher row without storing it; this pending row is what makes Exit ask its
    // question.
    w->pressKey(QStringLiteral("Einfügen"));
    EXPECT_TRUE(w->newTeacherRowPending());
    t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressKey(QStringLiteral("Exit"));
    EXPECT_EQ(t.ui.lastMessage().text, u"Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern");
    EXPECT_EQ(closed, 0);
    // After No the row is still being added: neither stored nor thrown away.
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->editState(), GridModel::EditState::Adding);

    // The same question answered with Yes leaves the form, and the shell is asked once to close it
    // and to show frmGesamtDaten.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->pressKey(QStringLiteral("Exit"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shown.value(0), u"frmGesamtDaten");
}

TEST_F(frmLID123Test, ANewTeacherGetsAnIdAboveEverySchoolsIds)
{
    // The 40 belongs to another school. The next id is taken over all schools, so the new teacher
    // gets 40 + 1 = 41 although kSchool's own ids are lower.
    AddTeacher(t, QStringLiteral("100002"), 40, QStringLiteral("ZZ"));
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Einfügen"));
    GridModel& m = g1->model();
    // A code held by the school is refused and the value is not taken.
    EXPECT_FALSE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("L61LEHK")), QStringLiteral("KLE")));
    // The refusal is also left as a flag in the application's form state. The next accepted value
    // takes it back, so it speaks only for the latest input.
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Lehrerkurzname KLE schon vorhanden"));
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("L61LEHK")), QStringLiteral("AAA")));
    EXPECT_FALSE(t.app.forms.GridInputRejected);
    // A one-digit day is filled up with a zero: "5" is stored as "05".
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("L61TT")), QStringLiteral("5")));
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("L61PS")), 25.0));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    EXPECT_EQ(value(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE L61LEHK = 'AAA'")).toLongLong(), 41);
    EXPECT_EQ(value(QStringLiteral("SELECT L61TT FROM Satz61 WHERE L61LEHK = 'AAA'")).toString(), u"05");
    EXPECT_EQ(value(QStringLiteral("SELECT zSNR FROM Satz61 WHERE L61LEHK = 'AAA'")).toString(), kSchool);
    // The list stays in code order with the new teacher current.
    EXPECT_EQ(g1->cellText(1, QStringLiteral("L61LEHK")), u"AAA");
    // AAA sorts before BER, so the row moves from where it was added to the top, and the current
    // row has to follow it there.
    EXPECT_EQ(g1->currentRow(), 1);
}

TEST_F(frmLID123Test, ADetailRowOfANewTeacherStoresTheTeacherFirstAndKeepsTheDueHours)
{
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Einfügen"));
    GridModel& m = g1->model();
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("L61LEHK")), QStringLiteral("NOV")));
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("L61PS")), 25.0));
    // "Einfügen" over the extra hours stores the teacher row first.
    w->childToolbar(66)->press(QStringLiteral("Einfügen"));
    // An id found here proves that the teacher was stored by the key over the detail grid, as the
    // test itself never commits the teacher row. The detail row needs this id to refer to.
    const qint64 id = value(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE L61LEHK = 'NOV'")).toLongLong();
    ASSERT_GT(id, 0);
    DataGrid* g6 = w->grid(QStringLiteral("Grid6"));
    ASSERT_EQ(g6->editState(), GridModel::EditState::Adding);
    // Only one detail grid adds at a time.
    EXPECT_FALSE(w->childToolbar(65)->isKeyEnabled(QStringLiteral("Einfügen")));
    EXPECT_TRUE(w->childToolbar(66)->isKeyEnabled(QStringLiteral("Einfügen")));
    GridModel& m6 = g6->model();
    ASSERT_TRUE(m6.setCellValue(m6.pendingRow(), m6.columnIndex(QStringLiteral("L66VSTD")), QStringLiteral("2")));
    ASSERT_TRUE(m6.setCellValue(m6.pendingRow(), m6.columnIndex(QStringLiteral("L66VG")), QStringLiteral("170")));
    ASSERT_TRUE(g6->commitPendingRow().ok());
    // Storing the detail row ends the adding, and the other detail grids may add again.
    EXPECT_TRUE(w->childToolbar(65)->isKeyEnabled(QStringLiteral("Einfügen")));
    EXPECT_EQ(value(QStringLiteral("SELECT L66LEHK FROM Satz66 WHERE L66Satz61ID = ?"), {id}).toString(), u"NOV");
    // 25 hours due and the 2 extra hours of the new row give 27; the teacher's stored value
    // follows as soon as the detail row is committed.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT L61EUNT FROM Satz61 WHERE L61SatzID = ?"), {id}).toDouble(), 27.0);

    ASSERT_EQ(g6->rowCount(), 1);
    // The delete key works on the current row, so the stored row is made current first.
    g6->setCurrentRow(1);
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->childToolbar(66)->press(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().title, u"Mehrleistungsdaten löschen");
    // With the only extra hours gone the value falls back from 27 to 25.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT L61EUNT FROM Satz61 WHERE L61SatzID = ?"), {id}).toDouble(), 25.0);
}

TEST_F(frmLID123Test, RenamingATeacherCarriesTheCodeIntoItsDetailRows)
{
    // Marks the form as checked, so that the edit below has a mark to take away.
    t.admin(QStringLiteral("INSERT INTO PLTabelle (LID123) VALUES (True)"));
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    GridModel& m = g1->model();
    // Row 0 of the model is row 1 of the grid, that is BER in code order.
    ASSERT_TRUE(m.setCellValue(0, m.columnIndex(QStringLiteral("L61LEHK")), QStringLiteral("ZED")));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    // The column name is built from the table name: mid(4) of "Satz62" is "62", which gives
    // L62LEHK. BER has two rows in Satz63 and one in each of the other two.
    for (const char* table : {"Satz62", "Satz63", "Satz65"})
        EXPECT_EQ(value(u"SELECT Count(*) FROM " + QString::fromLatin1(table) + u" WHERE " + u'L'
                        + QString::fromLatin1(table).mid(4) + u"LEHK = 'ZED'")
                      .toInt(),
                  QString::fromLatin1(table) == u"Satz63" ? 2 : 1)
            << table;
    // ZED sorts behind KLE and SON, so the renamed teacher moves from the first row to the last.
    EXPECT_EQ(g1->cellText(g1->rowCount(), QStringLiteral("L61LEHK")), u"ZED");
    // The edit marks the form as no longer checked.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PLTabelle WHERE LID123 = True")), 0);
    // The row itself stays and merely loses its mark.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PLTabelle")), 1);
}

// A new code that cannot reach one of the detail tables (or the taught
// hours) is not stored at all: the teacher and its rows keep the old code,
// the row stays being edited and the user is told.
TEST_F(frmLID123Test, ARenameWhoseDetailRowsCannotFollowKeepsTheOldCodeEverywhere)
{
    struct Case {
        const char* table;
        const char* condition;
    };
    // An empty condition makes every update of the table fail. The condition for Satz61 spares the
    // update that stores the new code, as the old code is still BER then, and stops a later one on
    // the row that already holds ZED. This reaches the step that comes after the rename.
    const Case cases[] = {{"Satz62", ""}, {"Satz63", ""}, {"Satz65", ""}, {"Satz61", "OLD.L61LEHK = 'ZED'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Takes the previous case's fault away, so that each pass fails in just one table.
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QString::fromLatin1(c.table), QStringLiteral("UPDATE"),
                                      QString::fromLatin1(c.condition));
        auto w = open(kSchool, QStringLiteral("G "));
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        GridModel& m = g1->model();
        // Also shows that the pass before left the old code in place; each case starts from the
        // same teacher.
        ASSERT_EQ(g1->cellText(1, QStringLiteral("L61LEHK")), u"BER");
        t.ui.messages.clear();
        ASSERT_TRUE(m.setCellValue(0, m.columnIndex(QStringLiteral("L61LEHK")), QStringLiteral("ZED")));
        EXPECT_FALSE(g1->commitPendingRow().ok());
        // For the Satz61 case the new code had already been written when the fault came, so a
        // count of 0 means that it was taken back.
        EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM Satz61 WHERE L61LEHK = 'ZED'")).toInt(), 0);
        for (const char* table : {"Satz62", "Satz63", "Satz65"})
            EXPECT_EQ(value(u"SELECT Count(*) FROM " + QString::fromLatin1(table) + u" WHERE L"
                            + QString::fromLatin1(table).mid(4) + u"LEHK = 'ZED'")
                          .toInt(),
                      0)
                << table;
        EXPECT_NE(m.editState(), GridModel::EditState::None);
        // One message for the whole rename, however many tables were involved.
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Speichern der Datenzeile"));
        // The refused row is still being edited. It is dropped here, so that the window does not
        // go away with the failing change pending.
        m.cancelPendingRow();
    }
}

TEST_F(frmLID123Test, TheFilterRowNarrowsTheTeachersWithBoundValues)
{
    // Gives KLE a hint. The other two teachers have no finding, so the two words of this filter
    // split the list into 1 and 2.
    t.survey(QStringLiteral("UPDATE Satz61 SET Hinweis = 1 WHERE L61LEHK = 'KLE'"));
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Filter"));
    // Written in small letters: the word is recognised whatever its case.
    g1->setFilterText(QStringLiteral("Fehler"), QStringLiteral("fehler"));
    ASSERT_TRUE(g1->applyFilter().ok());
    ASSERT_EQ(g1->rowCount(), 1);
    EXPECT_EQ(g1->cellText(1, QStringLiteral("L61LEHK")), u"KLE");
    g1->setFilterText(QStringLiteral("Fehler"), QStringLiteral("ohne fehler"));
    ASSERT_TRUE(g1->applyFilter().ok());
    EXPECT_EQ(g1->rowCount(), 2);
    // The applied texts are kept by column index, so the index is looked up by name first.
    EXPECT_EQ(w->teacherFilterTexts().value(g1->model().columnIndex(QStringLiteral("Fehler"))), u"ohne fehler");

    // A wrong word and a quote that opens no text leave the list as it was.
    g1->setFilterText(QStringLiteral("Fehler"), QStringLiteral("viele"));
    (void)g1->applyFilter();
    EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Operation, bitte nur 'Fehler' oder 'Ohne Fehler' eingeben");
    EXPECT_EQ(g1->rowCount(), 2);
    // The filters of several columns work together. This one is emptied, so that the surname alone
    // decides what follows.
    g1->setFilterText(QStringLiteral("Fehler"), QString());
    g1->setFilterText(QStringLiteral("L61LNAM"), QStringLiteral("Berg' OR '1'='1"));
    (void)g1->applyFilter();
    EXPECT_EQ(g1->rowCount(), 0);  // the text is a value, never part of the statement
    EXPECT_EQ(w->statusLabel()->text(), u"0 von 0");
    // The star stands for any ending, and the small letters still find the surname of KLE.
    g1->setFilterText(QStringLiteral("L61LNAM"), QStringLiteral("kl*"));
    ASSERT_TRUE(g1->applyFilter().ok());
    ASSERT_EQ(g1->rowCount(), 1);
    EXPECT_EQ(g1->cellText(1, QStringLiteral("L61LEHK")), u"KLE");

    // Esc in the filter row puts the applied texts back.
    g1->setFilterText(QStringLiteral("L61LNAM"), QStringLiteral("so*"));
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    g1->cancelFilterEdit();
    EXPECT_EQ(t.ui.lastMessage().text, u"Filterbearbeitung wirklich abbrechen?");
    // What comes back is "kl*", the text last applied, and not the "so*" that was only typed.
    EXPECT_EQ(g1->filterText(QStringLiteral("L61LNAM")), u"kl*");

    // "FilterAus" shows every teacher in code order.
    w->pressKey(QStringLiteral("FilterAus"));
    EXPECT_EQ(g1->rowCount(), 3);
    EXPECT_EQ(w->filterLabel()->text(), u"Filterleiste aus");
}

TEST_F(frmLID123Test, HeaderClicksSortInColumnOrder)
{
    // BER and SON get the same surname, so that the second sort column has to decide between them.
    // KLE's surname comes after "Gleich".
    t.survey(QStringLiteral("UPDATE Satz61 SET L61LNAM = 'Gleich' WHERE L61LEHK IN ('BER', 'SON')"));
    // Puts SON with 20 below BER with 28.
    t.survey(QStringLiteral("UPDATE Satz61 SET L61PS = 20 WHERE L61LEHK = 'SON'"));
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    const GridModel& m = g1->model();
    auto codes = [&] {
        QStringList c;
        for (int r = 1; r <= g1->rowCount(); ++r)
            c << g1->cellText(r, QStringLiteral("L61LEHK"));
        return c.join(u' ');
    };
    // The flag true adds the column to the sort and keeps the others. The hours are clicked first
    // and the surname second, yet the surname leads. Within "Gleich" the hours then order SON (20)
    // before BER (28), and KLE comes last.
    ASSERT_TRUE(g1->sortByColumn(m.columnIndex(QStringLiteral("L61PS")), true).ok());
    ASSERT_TRUE(g1->sortByColumn(m.columnIndex(QStringLiteral("L61LNAM")), true).ok());
    EXPECT_EQ(codes(), u"SON BER KLE");  // the surname first: it stands further left
    // A plain click on the ascending column sorts it alone, descending.
    ASSERT_TRUE(g1->sortByColumn(m.columnIndex(QStringLiteral("L61PS")), false).ok());
    EXPECT_EQ(codes(), u"BER SON KLE");
    // Another plain click on the same column turns the order round to ascending.
    ASSERT_TRUE(g1->sortByColumn(m.columnIndex(QStringLiteral("L61PS")), false).ok());
    EXPECT_EQ(codes(), u"KLE SON BER");

    t.ui.messages.clear();
    (void)g1->sortByColumn(m.columnIndex(QStringLiteral("Alter")), false);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Nach dieser Spalte kann nicht sortiert werden");
    EXPECT_EQ(t.ui.lastMessage().title, u"Bitte beachten");
}

TEST_F(frmLID123Test, SelectedTeachersGoWithTheirFindings)
{
    // One finding for each teacher, so that any that were left behind would show in the count at
    // the end.
    for (const char* code : {"BER", "KLE", "SON"})
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART) VALUES (?, 6, ?, 'AA6', '1')"),
                {kSchool, QString::fromLatin1(code)});
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // With several rows selected the key asks one question for all of them and names their number,
    // and it deletes the selection instead of the current row.
    g1->view()->selectAll();
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Achtung!\r\nEs sind 3 Datensätze selektiert.\r\n\r\nAlle selektierten Datenzeilen löschen?");
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), kSchool), 0);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE Beleg = 6")), 0);
}

// Findings that cannot go would stay in the error lists for a teacher who
// is gone: the teachers stay as well, and the reason is said once.
TEST_F(frmLID123Test, TeachersWhoseFindingsCannotGoStay)
{
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_GE(g1->rowCount(), 1);
    const QString code = g1->cellText(g1->currentRow(), QStringLiteral("L61LEHK"));
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART) VALUES (?, 6, ?, 'AA6', '1')"),
            {kSchool, code});
    const qint64 teachers = t.surveyCount(QStringLiteral("Satz61"), kSchool);
    // The findings lie in the admin database and the teachers in the survey database, so this
    // fault by itself would not stop the teachers from being deleted. The form has to hold them
    // back when the findings cannot go.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("PlausiTabelle"), QStringLiteral("DELETE"));
    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    ASSERT_EQ(t.ui.messages.size(), 2);  // the question, then the reason
    EXPECT_TRUE(t.ui.messages.at(1).text.startsWith(u"Fehler beim Löschen der Prüfergebnisse der Lehrkräfte"))
        << t.ui.messages.at(1).text.toStdString();
    testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), kSchool), teachers);
    // The grid must agree with the table: no row may vanish from the display while its teacher is
    // still stored.
    EXPECT_EQ(g1->rowCount(), teachers);
    EXPECT_EQ(t.adminCount(u"SELECT * FROM PlausiTabelle WHERE Beleg = 6 AND Id = '" + code + u"'"), 1);
}

TEST_F(frmLID123Test, DetailGridsTurnGreyWithoutTheFocusAndTheTeacherGridKeepsItsColour)
{
    // Set before opening, so that BER's row is coloured by a finding from the start.
    t.survey(QStringLiteral("UPDATE Satz61 SET HFehler = 1 WHERE L61LEHK = 'BER'"));
    auto w = open(kSchool, QStringLiteral("G "));
    auto highlight = [](DataGrid* g) { return g->view()->palette().color(QPalette::Active, QPalette::Highlight); };
    const QColor selection = platform::ui::colorFromWindows(12640511);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (const char* name : {"Grid2", "Grid5", "Grid7"}) {
        SCOPED_TRACE(name);
        DataGrid* g = w->grid(QString::fromLatin1(name));
        // The focus events are sent straight to the view, so the test does not depend on the
        // window being shown or active.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(g->view(), &out);
        EXPECT_EQ(highlight(g), buttonFace);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(g->view(), &in);
        EXPECT_EQ(highlight(g), selection);
    }
    // The teacher grid keeps the colour of the current teacher's findings.
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    g1->moveFirst();
    ASSERT_EQ(g1->cellText(1, QStringLiteral("L61LEHK")), u"BER");
    const QColor findings = highlight(g1);
    // Without this difference the last expectation would prove nothing, since a grid that had gone
    // back to the ordinary selection colour would pass as well.
    EXPECT_NE(findings, selection);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(g1->view(), &out);
    EXPECT_EQ(highlight(g1), findings);
}

TEST_F(frmLID123Test, AnEditorGivesTheHelpTopicOfItsColumn)
{
    auto w = open(kSchool, QStringLiteral("G "));
    // The window is shown so that the view can open a real editor in a cell.
    w->show();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    const struct {
        const char* column;
        int topic;
    } cases[] = {{"L61LEHK", 123000031}, {"L61VNAM", 123000032}, {"L61MM", 103},
                 {"L61MW", 113},         {"L61BA", 123000037},   {"L61PS", 123000051}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Reset for each column, so that the topic of the previous one cannot satisfy the check.
        g1->setProperty("helpContext", 0);
        const QModelIndex index = g1->model().index(0, g1->model().columnIndex(QString::fromLatin1(c.column)));
        g1->view()->setCurrentIndex(index);
        g1->view()->edit(index);
        ASSERT_TRUE(g1->isEditorOpen());
        EXPECT_EQ(g1->property("helpContext").toInt(), c.topic);
        // Ends the edit without storing, so that the next pass starts with no editor open.
        g1->cancelCellEdit();
    }
}

TEST_F(frmLID123Test, TheGridReportsACopyFailureAndAnInvalidDate)
{
    auto w = open(kSchool, QStringLiteral("G "));
    w->show();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // The current row supplies the number in the message: "nRow=2".
    g1->setCurrentRow(2);
    // The signal is raised by hand, so the form's answer to it is tested without a copy that
    // really fails. Number and text of the error follow in the second line.
    emit g1->rowError(platform::grid::qt::GridAction::Copy, platform::Error{3022, QStringLiteral("Doppelter Wert")});
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Fehler RowCopy, nRow=2\r\n3022, Doppelter Wert");
    EXPECT_EQ(t.ui.lastMessage().title, QString());
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::None);

    // The invalid date asks; OK keeps the editor, Cancel drops the typed text.
    const QModelIndex index = g1->model().index(1, g1->model().columnIndex(QStringLiteral("L61LNAM")));
    // Index 1 in the model is row 2 of the grid, the row that the data error below names.
    g1->view()->setCurrentIndex(index);
    g1->view()->edit(index);
    ASSERT_TRUE(g1->isEditorOpen());
    t.ui.queueAnswer(platform::ui::Answer::Ok);
    emit g1->dataError(2, 0, platform::Error{1060, QStringLiteral("Datum")});
    EXPECT_EQ(t.ui.lastMessage().text, u"Ungültige Datum/Zeit-Angabe!");
    EXPECT_EQ(t.ui.lastMessage().buttons, platform::ui::Buttons::OkCancel);
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);
    EXPECT_TRUE(g1->isEditorOpen());
    t.ui.queueAnswer(platform::ui::Answer::Cancel);
    emit g1->dataError(2, 0, platform::Error{1060, QStringLiteral("Datum")});
    EXPECT_FALSE(g1->isEditorOpen());
    // Another data error is not the date's question.
    const auto before = t.ui.messages.size();
    // Neither the error number nor the grid is that of the date question above, and the form stays
    // silent.
    emit w->grid(QStringLiteral("Grid5"))->dataError(1, 0, platform::Error{13, QStringLiteral("Typen")});
    EXPECT_EQ(t.ui.messages.size(), before);
}

// Enter in a cell being edited completes the entry and moves into the next
// cell, as Tab does, in the teacher grid (also in its digit-only cells) and
// in the detail grids.
TEST_F(frmLID123Test, EnterInACellStoresTheEntryAndMovesOn)
{
    auto w = open(kSchool, QStringLiteral("G "));
    w->show();
    // The focus widget, by which the editor is found further down, exists only in an active
    // window.
    QApplication::setActiveWindow(w.get());
    const struct {
        const char* grid;
        const char* column;
        const char* typed;
        const char* next;
        const char* statement;
    } cases[] = {
        {"Grid1", "L61TT", "15", "L61MM", "SELECT L61TT FROM Satz61 WHERE zSNR = ? AND L61LEHK = 'BER'"},
        {"Grid1", "L61VNAM", "Anne", "L61TT", "SELECT L61VNAM FROM Satz61 WHERE zSNR = ? AND L61LEHK = 'BER'"},
        {"Grid5", "L65ES", "4", "L65EG", "SELECT L65ES FROM Satz65 WHERE zSNR = ? AND L65LEHK = 'BER'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        DataGrid* g = w->grid(QString::fromLatin1(c.grid));
        const QModelIndex index = g->model().index(0, g->model().columnIndex(QString::fromLatin1(c.column)));
        g->view()->setFocus();
        g->view()->setCurrentIndex(index);
        g->view()->edit(index);
        ASSERT_TRUE(g->isEditorOpen());
        // The editor is taken from the focus and not asked of the grid; if the edit had not given
        // it the focus, the cast would yield null.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The typed characters then replace the old entry instead of being added to it.
        editor->selectAll();
        for (const QChar ch : QString::fromLatin1(c.typed)) {
            // The key code is 0; the line edit takes the character from the event's text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(editor, &enter);
        // Lets queued work, such as the move into the next cell, finish before the current cell is
        // read.
        QApplication::processEvents();
        EXPECT_EQ(g->model().column(g->view()->currentIndex().column()).name, QString::fromLatin1(c.next))
            << "Enter does not move on to the next cell";
        // Enter may have opened an editor in the next cell. It is closed without an entry, so that
        // the commit stores only what was typed before Enter.
        g->cancelCellEdit();
        (void)g->commitPendingRow();
        EXPECT_EQ(value(QString::fromLatin1(c.statement), {kSchool}).toString().trimmed(), QString::fromLatin1(c.typed))
            << "Enter does not store the entry";
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

TEST_F(frmLID123Test, TheComputedColumnsRefuseAFilter)
{
    auto w = open(kSchool, QStringLiteral("G "));
    w->show();
    w->pressKey(QStringLiteral("Filter"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    for (const char* name : {"UVD", "Alter"}) {
        SCOPED_TRACE(name);
        t.ui.messages.clear();
        QLineEdit* edit = g1->header()->filterEdit(g1->model().columnIndex(QString::fromLatin1(name)));
        ASSERT_NE(edit, nullptr);
        // A real key press in the filter field, because the refusal comes while typing and not
        // when a filter is applied.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QApplication::sendEvent(edit, &key);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().text,
                  u"Für die Spalte '" + QString::fromLatin1(name) + u"' kann kein Filter eingestellt werden!");
        EXPECT_EQ(t.ui.lastMessage().title, u"Bitte beachten");
        EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Information);
        // The character must not stay in the field, where it would look like a filter in force.
        EXPECT_TRUE(edit->text().isEmpty());
    }
    EXPECT_EQ(g1->rowCount(), 3);
}

// The window of the demo general school, its teachers coloured by their
// findings and the filter row shown.
TEST_F(frmLID123Test, TheWindowOfTheDemoGeneralSchool)
{
    t.survey(QStringLiteral("UPDATE Satz61 SET HFehler = 1, Hinweis = 1 WHERE L61LEHK = 'SON'"));
    t.survey(QStringLiteral("UPDATE Satz61 SET Hinweis = 2 WHERE L61LEHK = 'KLE'"));
    auto w = open(kSchool, QStringLiteral("G "));
    w->resize(1500, 900);
    w->show();
    w->pressKey(QStringLiteral("Filter"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    EXPECT_TRUE(g1->filterRowVisible());
    EXPECT_EQ(w->filterLabel()->text(), u"Filterleiste ein");
    // BER was born on 14.03.1968; SON has no day of birth.
    EXPECT_EQ(g1->cellText(1, QStringLiteral("Alter")), u"55");
    EXPECT_EQ(g1->cellText(3, QStringLiteral("Alter")), u"0");
    testing_support::saveScreenshot(*w, "frmLID123-findings.png");
}

// The current cell stands out in a row coloured by its findings, whose
// highlight is the row's own colour, as it does in a row without any.
TEST_F(frmLID123Test, TheCurrentCellShowsInARowColouredByItsFindings)
{
    // One teacher with hard findings and one with hints, while KLE keeps none as the row to
    // compare with.
    t.survey(QStringLiteral("UPDATE Satz61 SET HFehler = 1 WHERE L61LEHK = 'BER'"));
    t.survey(QStringLiteral("UPDATE Satz61 SET Hinweis = 2 WHERE L61LEHK = 'SON'"));
    auto w = open(kSchool, QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    g1->view()->setFocus();
    const int firstName = g1->model().columnIndex(QStringLiteral("L61VNAM"));
    const int lastName = g1->model().columnIndex(QStringLiteral("L61LNAM"));
    ASSERT_GE(firstName, 0);
    ASSERT_GE(lastName, 0);
    // The colour at the left edge of a cell, inside its grid lines.
    auto edge = [&](int row, int column) {
        // Takes the grid's row number, so 1 is taken off for the model index.
        const QRect r = g1->view()->visualRect(g1->view()->model()->index(row - 1, column));
        // Grabs the painted picture and not the palette, since the marking of the current cell
        // shows only there. One pixel inside the left edge at half height is used.
        return g1->view()->viewport()->grab().toImage().pixelColor(r.left() + 1, r.center().y());
    };
    struct Case {
        const char* teacher;
        int row;
        QColor rowColour;  // the row's colour and the grid's highlight while it is current
    };
    // The invalid colour for KLE means that no fixed row colour is expected. Only the last check,
    // that the current cell differs from its neighbour, applies to that row.
    const Case cases[] = {
        {"BER, hard findings", 1, QColor(255, 0, 0)},
        {"KLE, no findings", 2, QColor()},
        {"SON, hints", 3, QColor(255, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teacher);
        g1->view()->setCurrentIndex(g1->view()->model()->index(c.row - 1, firstName));
        // The change of the current row has to be worked off before palette and picture are read.
        QApplication::processEvents();
        const QColor highlight = g1->view()->palette().color(QPalette::Active, QPalette::Highlight);
        const QColor current = edge(c.row, firstName);
        const QColor beside = edge(c.row, lastName);
        if (c.rowColour.isValid()) {
            // In a coloured row the highlight equals the row's colour, so the highlight alone
            // could not mark the current cell.
            EXPECT_EQ(highlight, c.rowColour);
            EXPECT_EQ(beside, c.rowColour) << "the cell beside the current one keeps the row's colour";
        }
        EXPECT_NE(current, beside) << "the current cell cannot be told from the one beside it";
    }
}

}  // namespace
