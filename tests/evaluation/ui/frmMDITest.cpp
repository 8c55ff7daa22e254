#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationServices.h"
#include "evaluation/EvaluationStartup.h"
#include "evaluation/ui/frmGesamtDaten.h"
#include "evaluation/SchoolRecordRefresh.h"
#include "evaluation/ui/frmMDI.h"
#include "evaluation/ui/frmSchuldaten.h"
#include "evaluation/ui/frmVerzEvaluation.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/report/qt/PreviewWidget.h"
#include "support/InstalledSchool.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A report window as the reports will be: hides the menus while it is open
// and keeps its result in the grid grdAuswertung, rows given as texts.
class StandInReport : public QWidget {
public:
    // Hides the menus on construction, and the destructor shows them again, so they stay hidden
    // for as long as the object lives. The evaluation is kept by reference and has to outlive the
    // widget.
    explicit StandInReport(evaluation::Evaluation& ev) : m_ev(ev)
    {
        evaluation::SetMenusHidden(m_ev, 1);
        // The report is the grid's parent, so Qt deletes the grid together with it.
        grid = new platform::grid::qt::DataGrid(ev.app.ui, this);
        grid->setObjectName(QStringLiteral("grdAuswertung"));
        grid->setCaption(QStringLiteral("Lehrerstunden insgesamt"));
        grid->addTextColumn(QStringLiteral("sp1"), QString(), 900, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addTextColumn(QStringLiteral("sp2"), QString(), 800, Qt::AlignRight | Qt::AlignVCenter);
        // Captions are set by column name, so the columns have to be added first.
        grid->setColumnCaption(QStringLiteral("sp1"), QStringLiteral("Kürzel"));
        grid->setColumnCaption(QStringLiteral("sp2"), QStringLiteral("Std."));
        // The tab separates the cells. The blank before 25,5 is deliberate input: the export test
        // expects the number without it.
        grid->addTextRow(QStringLiteral("MÜL\t 25,5"));
        grid->addTextRow(QStringLiteral("SCH\t12"));
    }
    // Runs when the widget is really deleted, not when its window is closed, which is why the
    // tests settle before they look at the menus.
    ~StandInReport() override { evaluation::SetMenusHidden(m_ev, 0); }

    platform::grid::qt::DataGrid* grid = nullptr;

private:
    evaluation::Evaluation& m_ev;
};

class frmMDITest : public ::testing::Test {
protected:
    // Sets up everything the loading reads, then builds, shows and loads the window, so each test
    // starts with a loaded main window and no report open.
    frmMDITest()
    {
        s.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ, B01MODEL) VALUES ('100001', 'G', '45')"));
        // Counts instead of ending the process, so that a test can go on after the program would
        // have been left.
        evaluation::InstallProgramExit(ev, [this](int) { ++exits; });
        // Notes the name before deciding. Any name other than frmLehrerGesamt gets nullptr, which
        // stands for a report that has no window yet.
        window = std::make_unique<evaluation::ui::frmMDI>(ev, [this](const QString& name) -> QWidget* {
            requested << name;
            return name == u"frmLehrerGesamt" ? new StandInReport(ev) : nullptr;
        });
        window->resize(1200, 900);
        window->show();
        window->Load();
    }

    bool menuShown(const char* name) const { return window->action(QLatin1String(name))->isVisible(); }
    // Delivers waiting deletions by hand, since no event loop runs in a test. Until then a closed
    // window still exists and its destructor hasn't run.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
    std::unique_ptr<evaluation::ui::frmMDI> window;
    // The report names the factory was asked for, in the order of the requests.
    QStringList requested;
    // How often the exit handler was called.
    int exits = 0;
};

TEST_F(frmMDITest, TheLoadSetsCaptionMenusAndTheOverview)
{
    EXPECT_EQ(window->windowTitle(), u"Wiltrava Auswertungen  vom 17.02.2023 - Schule 100001 - Grundschule");
    EXPECT_FALSE(window->action(QStringLiteral("mnuLehrer"))->isEnabled());  // no teachers
    EXPECT_EQ(window->action(QStringLiteral("mnuLehrer1"))->text(), u"&Lehrerstunden");
    // Items without a key of their own get one, the hours menu keeps its L.
    EXPECT_EQ(window->action(QStringLiteral("mnuEnde"))->text(), u"&Zurück zu KVQPC");
    // The ampersand marks the letter used with Alt: A here, Z in the item before.
    EXPECT_EQ(window->action(QStringLiteral("mnuAuswertungen"))->text(), u"&Auswertungen");
    // The Ctrl shortcut is a separate setting from the Alt letter, though both use Z for this
    // item.
    EXPECT_EQ(window->action(QStringLiteral("mnuEnde"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    ASSERT_NE(window->overview(), nullptr);
    EXPECT_EQ(window->overview()->rowCaption(evaluation::OverviewRow::Teachers)->text(), u"Lehrerdaten LID 123");
    EXPECT_FALSE(window->overview()->rowCaption(evaluation::OverviewRow::Leavers)->isVisible());  // a primary school
    // Without records the count cell shows these words instead of a number; this is the cell that
    // the layout test below finds wider than its neighbours.
    EXPECT_EQ(window->overview()->cell(evaluation::OverviewRow::Migration, 0)->text(), u"keine Angaben");
    // The fixture gave the window a size of 1200 by 900, yet it ends up maximised after loading.
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(frmMDITest, AReportHidesTheMenusAndItsCloseBringsThemAndTheOverviewBack)
{
    window->RunMenuCommand(QStringLiteral("mnuLehrer1_1"));
    // Comparing the whole list also shows that the factory was asked just once, and that loading
    // asked for nothing.
    EXPECT_EQ(requested, QStringList({QStringLiteral("frmLehrerGesamt")}));
    EXPECT_EQ(ev.ReportFileStem, u"Lehrergesamt_2023");
    for (const char* menu : {"mnuDatei1", "mnuAuswertungen", "mnuOptionen"})
        EXPECT_FALSE(menuShown(menu)) << menu;

    // The overview gone meanwhile: the report's close brings it back.
    window->overview()->parentWidget()->close();
    // overview() returns nullptr only after the closed widget has been deleted.
    settle();
    ASSERT_EQ(window->overview(), nullptr);
    // The list is a copy, so closing windows while going through it is harmless. With the overview
    // gone, the report is what is left to close.
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
        sub->close();
    settle();
    for (const char* menu : {"mnuDatei1", "mnuAuswertungen", "mnuOptionen"})
        EXPECT_TRUE(menuShown(menu)) << menu;
    EXPECT_NE(window->overview(), nullptr);

    // A window not built yet does nothing, but its stem is set.
    window->RunMenuCommand(QStringLiteral("mnuLehrer2_2"));
    EXPECT_EQ(ev.ReportFileStem, u"LehrerErmGrund_2023");
    // The command leaves its option set as well. No report came into being, so nothing hid the
    // menus, as the next check confirms.
    EXPECT_TRUE(ev.ReductionsByReason);
    EXPECT_TRUE(menuShown("mnuDatei1"));
}

TEST_F(frmMDITest, LeavingEndsTheProgramAtOnce)
{
    // With a real exit the program would end here. The counting handler returns, so closing the
    // window can be tried as the second way out, and it calls the handler again.
    window->action(QStringLiteral("mnuEnde"))->trigger();
    EXPECT_EQ(exits, 1);
    window->close();
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(s.ui.messages.isEmpty());  // nothing asked
}

TEST_F(frmMDITest, SchoolDataWithoutTheSchoolsRowShowsTheNotice)
{
    // "DELETE *" is the Access form of the statement. The row was present while the window loaded
    // and is missing only when the command looks for it.
    s.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = '100001'"));
    window->RunMenuCommand(QStringLiteral("mnuSchuldaten"));
    // lastMessage() needs a message to be there, so the number is asserted first.
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text, u"Bitte geben Sie Ihre Schuldaten in KVQPC ein.");
    EXPECT_FALSE(requested.contains(QStringLiteral("frmSchuldaten")));
}

TEST_F(frmMDITest, PrintAndExportReadTheActiveReportsGrid)
{
    window->RunMenuCommand(QStringLiteral("mnuLehrer1_1"));
    ASSERT_NE(window->ActiveReportGrid(), nullptr);
    EXPECT_EQ(window->ActiveReportGrid()->Rows(), 2);

    window->mnuDatei2_1_click();
    // Kept to compare with later: a second command has to show this same preview instead of
    // opening another.
    evaluation::ui::Druck* druck = window->printPreview();
    ASSERT_NE(druck, nullptr);
    EXPECT_TRUE(druck->isVisible());
    EXPECT_TRUE(druck->isWindow());
    EXPECT_EQ(druck->preview()->pageCount(), 1);
    EXPECT_TRUE(s.ui.statusHistory.contains(QStringLiteral("Lade Druckervorschau, bitte warten...")));
    window->mnuDatei2_1_click();
    EXPECT_EQ(window->printPreview(), druck);  // one window

    const QString file = s.path(QStringLiteral("bericht.txt"));
    // Prepares the answer to the file dialog that the export brings up.
    s.ui.queueFile(file);
    window->ExportActiveGrid();
    // The export writes one byte per character, "Ü" as DC, ends every field with a semicolon and
    // every row with CR LF, and drops the blank before 25,5. In the literal the hex escape stops
    // at L, which is no hex digit.
    EXPECT_EQ(s.readFile(file), QByteArray("M\xdcL;25,5;\r\nSCH;12;\r\n"));

    druck->pressClose();
    settle();
    EXPECT_EQ(window->printPreview(), nullptr);
}

TEST_F(frmMDITest, TheSchoolDataWindowShowsTheRecordAndWritesNothing)
{
    // The values are chosen so that one box is ticked, one stays unticked because of NULL, and the
    // care text has a code to resolve. The end of the test reads three of them back.
    s.survey(QStringLiteral("UPDATE Satz01 SET B01GTS = '2', B01OGTS = NULL, B01TAL = '3', B01AB1 = 'Beispiel-Grundschule', "
                            "B01Betreuung = '2' WHERE zSNR = '100001'"));
    // The code is given with a trailing blank, and the window still has to treat the school as a
    // primary school.
    ev.SchoolFormCode = QStringLiteral("G ");
    // The group is worked out from the code, so it has to be set after the code.
    evaluation::SetSchoolFormGroup(ev, ev.SchoolFormCode);
    s.app.school.SchoolFormNumber = QStringLiteral("02");
    window->RunMenuCommand(QStringLiteral("mnuSchuldaten"));
    // The fixture's factory gives nullptr for this name, so the main window makes this window
    // itself.
    evaluation::ui::frmSchuldaten* w = window->schoolData();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Schuldaten");
    // Opening counts as one activation; the grid test below relies on the same counter.
    EXPECT_EQ(w->activations(), 1);
    EXPECT_EQ(w->field(0)->text(), u"100001");
    EXPECT_EQ(w->field(1)->text(), u"Beispiel-Grundschule");
    EXPECT_TRUE(w->field(1)->isReadOnly());
    EXPECT_EQ(w->field(15)->text(), u"Grundschule");
    EXPECT_TRUE(w->checkBox(QStringLiteral("Ganztagsschule"))->isChecked());
    // The box shows the stored value but can't be changed by the user.
    EXPECT_FALSE(w->checkBox(QStringLiteral("Ganztagsschule"))->isEnabled());
    // NULL in the record is shown like "no".
    EXPECT_FALSE(w->checkBox(QStringLiteral("Offene Ganztagsschule"))->isChecked());
    // isVisibleTo() asks whether the widget would show if its window did, so the answer doesn't
    // depend on the state of the main window.
    EXPECT_FALSE(w->checkBox(QStringLiteral("Talentschule"))->isVisibleTo(w));  // not at a primary school
    EXPECT_EQ(w->label(QStringLiteral("careText"))->text(), u"nicht angeboten");
    EXPECT_TRUE(w->noteBox()->toPlainText().startsWith(u"Änderungen bei der Schuladresse"));
    EXPECT_FALSE(w->grid()->isVisibleTo(w));  // the school has no further school forms

    // Enter moves to the field with the next number, past hidden ones.
    w->field(5)->setFocus();
    // The event is sent straight to the field, which handles it before sendEvent() returns. The
    // same event object serves for both fields.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(w->field(5), &enter);
    // focusWidget() names the child that holds the focus within w, even when the test's window
    // isn't the active one on the desktop.
    EXPECT_EQ(w->focusWidget(), w->field(6));
    w->field(13)->setFocus();
    QCoreApplication::sendEvent(w->field(13), &enter);
    EXPECT_EQ(w->focusWidget(), w->field(14));

    // The command is given again while the window is open. It must find the existing one, or
    // changes of focus and contents would be spread over two.
    window->RunMenuCommand(QStringLiteral("mnuSchuldaten"));
    EXPECT_EQ(window->schoolData(), w);  // the same window, activated

    // OK closes the window. The database values read afterwards have to be those set at the start.
    w->okButton()->click();
    settle();
    EXPECT_EQ(window->schoolData(), nullptr);
    // "&" joins texts in Access SQL, so both values are read in one go.
    EXPECT_EQ(s.surveyValue(QStringLiteral("SELECT B01GTS & '|' & B01TAL FROM Satz01 WHERE zSNR = '100001'")).toString(),
              u"2|3");
    // NULL is checked on its own: joined with "&" it would look like an empty text. A window that
    // wrote its unticked box back would have replaced it.
    EXPECT_TRUE(s.surveyValue(QStringLiteral("SELECT B01OGTS FROM Satz01 WHERE zSNR = '100001'")).isNull());
}

TEST_F(frmMDITest, TheSchoolDataGridListsFurtherFormsWithTheirDescriptions)
{
    // Changes to a school whose form makes the grid of further forms appear; at the primary school
    // above it stays hidden.
    s.logIn(QStringLiteral("100006"));
    s.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ, B01MODEL) VALUES ('100006', 'WB', '45')"));
    ev.SchoolFormCode = QStringLiteral("WB");
    // As in the test before, the group follows from the code and has to be set again after the
    // code has changed.
    evaluation::SetSchoolFormGroup(ev, ev.SchoolFormCode);
    window->RunMenuCommand(QStringLiteral("mnuSchuldaten"));
    evaluation::ui::frmSchuldaten* w = window->schoolData();
    ASSERT_NE(w, nullptr);
    platform::grid::qt::DataGrid* g = w->grid();
    ASSERT_TRUE(g->isVisibleTo(w));
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->cellText(1, QStringLiteral("SGL")), u"A02");
    EXPECT_EQ(g->cellText(1, QStringLiteral("BeschreibungGLD")), u"Abendrealschule (Beispieldaten)");
    EXPECT_EQ(g->cellText(2, QStringLiteral("BeschreibungGLD")), u"Abendgymnasium (Beispieldaten)");
    // A reference, not a copy, so the column count read after the second activation is the current
    // one.
    const auto& model = g->model();
    EXPECT_EQ(model.column(model.columnIndex(QStringLiteral("SGL"))).caption, u"BKZ");
    // These columns are in the model but not shown, so they have to be looked for there and not on
    // screen.
    EXPECT_TRUE(g->view()->isColumnHidden(model.columnIndex(QStringLiteral("SNR"))));
    EXPECT_TRUE(g->view()->isColumnHidden(model.columnIndex(QStringLiteral("FSP"))));

    // A second activation keeps each column once.
    const int columns = model.columnCount();
    // Called directly in place of a real change of windows. If activating added the columns
    // without removing the earlier ones, the count would grow.
    w->Activate();
    EXPECT_EQ(model.columnCount(), columns);
    EXPECT_EQ(w->activations(), 2);
}

TEST_F(frmMDITest, TheFoldersDialogShowsTheFoldersAndCancelStoresNothing)
{
    // Reads the file as bytes, so even a changed line end would show. A file that can't be opened
    // reads as empty.
    auto readIni = [this] {
        QFile f(s.app.paths.MainIniPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = readIni();
    ev.Branch = evaluation::IniBranch::Local;
    {
        // The dialog lives in its own block, so it is gone before the file is compared.
        evaluation::ui::frmVerz dialog(ev);
        EXPECT_EQ(dialog.windowTitle(), u"Verzeichnisse");
        EXPECT_EQ(dialog.folderBox(0)->text(), s.app.paths.SurveyDbDir);
        // The dialog is never shown, so isVisible() would be false for every button. isHidden()
        // tells whether the button itself was switched off.
        EXPECT_FALSE(dialog.browseButton(0)->isHidden());
        // Names a folder that doesn't exist, so that pressing OK has to refuse and leave the
        // dialog usable.
        dialog.folderBox(2)->setText(s.path(QStringLiteral("nirgends")));
        dialog.pressOk();
        EXPECT_TRUE(dialog.messageLabel()->text().contains(u"KVQTABS.MDB nicht vorhanden"));
        // OK adds the closing slash to the entry even though the folder is then refused.
        EXPECT_EQ(dialog.folderBox(2)->text(), s.path(QStringLiteral("nirgends/")));
        // After a refused OK, cancelling has to leave the settings file byte for byte as it was.
        dialog.pressCancel();
    }
    EXPECT_EQ(readIni(), before);
    // The missing database was reported in the dialog's own label and isn't kept as a message for
    // the rest of the program.
    EXPECT_TRUE(s.app.setup.MissingDatabaseMessage.isEmpty());

    // After the share's way the browse buttons are not offered.
    ev.Branch = evaluation::IniBranch::Share;
    // A second dialog, built after the branch has changed to the share.
    evaluation::ui::frmVerz dialog(ev);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(dialog.browseButton(row)->isHidden());
}

}  // namespace

namespace {

// The evaluation's overview places every row's cells in the same columns,
// the count cell wider for its special texts, and does not grey a caption
// the main program would grey.
TEST(EvaluationOverviewWindow, PlacesTheRowsInFixedColumnsAndKeepsTheCaptionsEnabled)
{
    // Plain data without a database. Both flags are set before the window is built from it.
    evaluation::RecordCountOverview o;
    o.row(evaluation::OverviewRow::Teachers).enabled = false;
    o.row(evaluation::OverviewRow::Boarding).visible = false;
    evaluation::ui::frmGesamtDaten w(o);
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make one pixel. The division drops
    // fractions: 550 gives 36, not 37.
    const auto px = [](int twips) { return twips / 15; };
    // Boarding is hidden but measured like the others, so a hidden row keeps its cells in their
    // places.
    for (const auto row : {evaluation::OverviewRow::Addresses, evaluation::OverviewRow::Boarding,
                           evaluation::OverviewRow::GermanSupport}) {
        // The caption's own top serves for all cells of the row, so the loop checks that they are
        // level; the absolute heights follow below for two rows.
        const int top = w.rowCaption(row)->geometry().top();
        EXPECT_EQ(w.rowCaption(row)->geometry(), QRect(0, top, px(2640), px(255)));
        // 1470 twips make 98 pixels, against 65 for the two cells to its right.
        EXPECT_EQ(w.cell(row, 0)->geometry(), QRect(px(2280), top, px(1470), px(255)));
        EXPECT_EQ(w.cell(row, 1)->geometry(), QRect(px(4095), top, px(975), px(255)));
        EXPECT_EQ(w.cell(row, 2)->geometry(), QRect(px(5415), top, px(975), px(255)));
    }
    EXPECT_EQ(w.rowCaption(evaluation::OverviewRow::Addresses)->geometry().top(), px(550));
    // 4215 twips are 281 pixels. The row lies below the hidden one, and its place is fixed rather
    // than moved up.
    EXPECT_EQ(w.rowCaption(evaluation::OverviewRow::GermanSupport)->geometry().top(), px(4215));
    EXPECT_TRUE(w.rowCaption(evaluation::OverviewRow::Teachers)->isEnabled());
    // Switching a row off has to hide its caption and its cells alike. The window isn't shown, so
    // the widgets' own flags are read.
    EXPECT_TRUE(w.rowCaption(evaluation::OverviewRow::Boarding)->isHidden());
    EXPECT_TRUE(w.cell(evaluation::OverviewRow::Boarding, 2)->isHidden());
    EXPECT_FALSE(w.cell(evaluation::OverviewRow::Addresses, 2)->isHidden());
}

}  // namespace
