/*
 * Runs the main window's report commands against an installed sample school and checks the report
 * windows they open. A test puts rows into the survey database, opens frmMDI, sends a menu command
 * and takes the active sub-window as the report; its toolbar then prints, exports or closes it.
 * Status lines, messages and file choices go through the school's fake user interface, whose
 * history is cleared before a step whose status texts matter. While a report is open the three
 * main menus are hidden, and closing it must bring them back.
 */
#include "core/App.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationStartup.h"
#include "evaluation/ReportOutput.h"
#include "evaluation/ui/ReportWindow.h"
#include "evaluation/ui/frmMDI.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/report/Document.h"
#include "platform/report/ReportEvent.h"
#include "platform/report/qt/PreviewWidget.h"

#include <QHeaderView>
#include <QTableView>
#include "platform/ui/Measures.h"
#include "support/GoldenFiles.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using evaluation::ui::ReportWindow;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;
using testing_support::InstalledSchool;

namespace {

// The main window is created by open(), not by the constructor, so that a test can insert its rows
// first. The helpers that look at reports or menus dereference window and need open() to have run.
class ReportWindowTest : public ::testing::Test {
protected:
    ReportWindowTest()
    {
        // The school record. Its number 100001 is repeated as zSNR in the rows of fill(), which
        // ties them to this school.
        s.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ, B01MODEL) VALUES ('100001', 'G', '45')"));
        // Replaces the program exit by a function that does nothing, so an exit request cannot end
        // the test process.
        evaluation::InstallProgramExit(ev, [](int) {});
    }

    void open()
    {
        window = std::make_unique<evaluation::ui::frmMDI>(ev);
        window->resize(1200, 900);
        // Needed although nobody looks at it: Qt reports a child widget as visible only when its
        // ancestors are shown, and a later test checks isVisible() on a label.
        window->show();
        window->Load();
    }

    // Two teachers, with decimals and one Null, chosen so that sums are easy to follow: L61PS
    // gives 28 + 14 = 42 and L65ES gives 3 + 1.5 = 4.5. Other tests quote these figures, so a
    // changed value has to be changed there too.
    void fill()
    {
        const char* rows[] = {
            "INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61PS, L61EUNT, L61EUVD) "
            "VALUES ('100001', 'BER', 'Berg', 'Anna', 28, 27.5, 26)",
            "INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61PS, L61EUNT, L61EUVD) "
            "VALUES ('100001', 'KLE', 'Klein', 'Jonas', 14, 14, Null)",
            "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100001', 'BER', '510', 3)",
            "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100001', 'KLE', '520', 1.5)",
            "INSERT INTO Satz66 (zSNR, L66LEHK, L66VG, L66VSTD) VALUES ('100001', 'KLE', '170', 2)",
            "INSERT INTO Satz67 (zSNR, L67LEHK, L67WG, L67WSTD) VALUES ('100001', 'BER', '370', 0.5)",
            "INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71JG, U71WST) VALUES ('100001', 'BER', 'D', '03', 5)",
        };
        for (const char* row : rows)
            s.survey(QString::fromUtf8(row));
    }

    // Null when no sub-window is active or when the active one holds something other than a
    // ReportWindow; callers assert on it before use.
    ReportWindow* activeReport() const
    {
        QMdiSubWindow* sub = window->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<ReportWindow*>(sub->widget()) : nullptr;
    }
    bool menuShown(const char* name) const { return window->action(QLatin1String(name))->isVisible(); }
    bool menusShown() const { return menuShown("mnuDatei1") && menuShown("mnuAuswertungen") && menuShown("mnuOptionen"); }
    // Not the opposite of menusShown(): if only some of the three menus are hidden, both are
    // false, so a half-restored menu bar fails either check.
    bool menusHidden() const
    {
        return !menuShown("mnuDatei1") && !menuShown("mnuAuswertungen") && !menuShown("mnuOptionen");
    }
    // No event loop runs in these tests, so objects released with deleteLater() would linger. This
    // delivers those deletions at once; a pointer to a closed report must not be used afterwards.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
    // Last member and so destroyed first, while the evaluation and the school it works on still
    // exist.
    std::unique_ptr<evaluation::ui::frmMDI> window;
};

TEST_F(ReportWindowTest, HoursInTotalFillsGridFootersAndBoxesAndItsKeysWork)
{
    fill();
    open();
    // Opening the main window may have left status texts; without this, first() below might not be
    // the report's own.
    s.ui.statusHistory.clear();
    window->RunMenuCommand(QStringLiteral("mnuLehrer1_1"));
    ReportWindow* w = activeReport();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), u"frmLehrerGesamt");
    EXPECT_EQ(w->property("Tag").toString(), u"Auswertung");
    EXPECT_TRUE(w->parentWidget()->isMaximized());
    // In a Windows colour value the lowest byte is red: 0xC0FFFF is red FF, green FF, blue C0, a
    // pale yellow.
    EXPECT_EQ(w->palette().color(QPalette::Window), platform::ui::colorFromWindows(0xC0FFFF));
    EXPECT_TRUE(menusHidden());
    EXPECT_EQ(s.ui.statusHistory.first(), u"Ermittle Lehrerstunden, bitte warten...");
    EXPECT_EQ(s.ui.statusLine, u"Bereit");
    EXPECT_FALSE(s.ui.busyCursor);

    // Toolbar keys and their tooltips.
    for (const auto& [key, tip] : {std::pair{"Schließen", "Schließen"}, std::pair{"Export", "Daten Export"},
                                   std::pair{"Drucken", "Drucken"}}) {
        QAction* a = w->toolbar()->action(QString::fromUtf8(key));
        ASSERT_NE(a, nullptr) << key;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(tip));
    }

    platform::grid::qt::DataGrid* g = w->grid();
    EXPECT_EQ(g->objectName(), u"grdAuswertung");
    EXPECT_EQ(g->Caption(), u"Lehrerstunden gesamt");
    ASSERT_EQ(g->Cols(), 8);
    // Rows and columns are counted from 1 in Text(), so row 2 is Klein and column 8 the last one.
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->ColumnCaption(3), u"Stunden-\r\nsoll");
    EXPECT_EQ(g->ColumnWidth(4), 1200);
    EXPECT_EQ(g->ColumnAlign(3), 1);
    EXPECT_EQ(g->Text(1, 2), u"Berg, Anna");
    // Klein's L61EUVD is Null, which shows as an empty cell and not as 0. The footer of this
    // column is therefore Berg's 26 alone.
    EXPECT_EQ(g->Text(2, 8), u"");
    // As wide as designed, or wider where its columns and the scroll bar
    // beside them need it: no column hides behind a horizontal scroll bar.
    EXPECT_GE(g->width(), platform::ui::twipsToPixels(8755, w->logicalDpiX()));
    // There are 1,440 twips to the inch, so at 96 dpi the designed 8,755 come to about 584 pixels;
    // up to 30 more are allowed for the scroll bar.
    EXPECT_LE(g->width(), platform::ui::twipsToPixels(8755, w->logicalDpiX()) + 30);
    EXPECT_LE(g->view()->horizontalHeader()->length(), g->view()->viewport()->width());
    EXPECT_EQ(g->footerText(QStringLiteral("sp1")), u"Summe");
    EXPECT_EQ(g->footerText(QStringLiteral("sp4")), u"4,5");
    EXPECT_EQ(g->footerText(QStringLiteral("sp8")), u"26");
    ASSERT_EQ(w->boxCount(), 4);
    EXPECT_EQ(w->boxLabel(1)->text(), u"nichtunterrichtliche\nTätigkeiten\n(Std.)");
    // The sums of fill() with a decimal comma: 28 + 14, then 3 + 1.5, then the single rows of
    // Satz66 and Satz67. Boxes are counted from 0, unlike the grid's cells.
    const QStringList values{QStringLiteral("42"), QStringLiteral("4,5"), QStringLiteral("2"), QStringLiteral("0,5")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->box(i)->text(), values.at(i));
        EXPECT_TRUE(w->box(i)->isReadOnly());
    }

    // "Drucken": the report's print status, the preview of this grid, "Bereit".
    s.ui.statusHistory.clear();
    w->toolbar()->press(QStringLiteral("Drucken"));
    EXPECT_TRUE(s.ui.statusHistory.contains(QStringLiteral("Drucke Lehrerdaten gesamt, bitte warten...")));
    EXPECT_EQ(s.ui.statusLine, u"Bereit");
    ASSERT_NE(window->printPreview(), nullptr);
    EXPECT_EQ(window->printPreview()->preview()->pageCount(), 1);

    // "Export": the grid's rows into the chosen file.
    const QString file = s.path(QStringLiteral("gesamt.txt"));
    // Stands in for the file dialog and has to be queued before the key is pressed, as the export
    // asks for its file during that call.
    s.ui.queueFile(file);
    w->toolbar()->press(QStringLiteral("Export"));
    testing_support::ExpectGoldenFile(QStringLiteral("evaluation/lehrerstunden-gesamt-export.txt"), s.readFile(file));

    // "Schließen": the window goes and the menus come back.
    window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    w->toolbar()->press(QStringLiteral("Schließen"));
    // Without this the closed window could still exist when the next line looks for an active
    // report.
    settle();
    EXPECT_EQ(activeReport(), nullptr);
    EXPECT_TRUE(menusShown());
    EXPECT_TRUE(s.ui.messages.isEmpty());
    // The preview is removed explicitly, after the report it was printed from and before the
    // fixture takes down the main window.
    delete window->printPreview();
}

TEST_F(ReportWindowTest, EveryReportOpensFromItsMenuItemAndWithoutRowsSaysSoUnderItsHeadings)
{
    // fill() is left out on purpose: the school has its Satz01 record but no teacher rows, so each
    // report comes up empty.
    open();
    struct Case {
        const char* item;
        const char* window;
        const char* status;
        const char* caption;
        int cols;
    };
    const char* activities = "Ermäßigungsstunden aufgrund nichtunterrichtlicher Tätigkkeiten";
    // mnuLehrer2_1 and mnuLehrer2_2 open a window of the same name with the same status and
    // caption, so this table cannot tell the two apart.
    const Case cases[] = {
        {"mnuLehrer1_1", "frmLehrerGesamt", "Ermittle Lehrerstunden, bitte warten...", "Lehrerstunden gesamt", 8},
        {"mnuLehrer1_2", "frmStdjeFachuJahrg", "Ermittle Wochenstunden, bitte warten...", "Unterrichtsstunden im Fach", 5},
        {"mnuLehrer2_1", "frmLehrerErm", "Ermittle Ermäßigungsstunden, bitte warten...", activities, 5},
        {"mnuLehrer2_2", "frmLehrerErm", "Ermittle Ermäßigungsstunden, bitte warten...", activities, 5},
        {"mnuZuviel", "frmLehrerZuv", "Ermittle Lehrerstunden, bitte warten...", "Mehrleistung je Lehrer", 5},
        {"mnuZuwenig", "frmLehrerZuwenig", "Ermittle Lehrerstunden, bitte warten...", "Minderleistung je Lehrer", 5},
    };
    // Each round closes its report again, so the next one starts with the menus shown and
    // menusHidden() really tests the new window.
    for (const Case& c : cases) {
        s.ui.statusHistory.clear();
        window->RunMenuCommand(QString::fromUtf8(c.item));
        ReportWindow* w = activeReport();
        ASSERT_NE(w, nullptr) << c.item;
        EXPECT_EQ(w->objectName(), QString::fromUtf8(c.window));
        EXPECT_TRUE(menusHidden()) << c.item;
        // value(0) yields an empty string when no status was set, so the check fails with the
        // item's name instead of reading past the end of the list.
        EXPECT_EQ(s.ui.statusHistory.value(0), QString::fromUtf8(c.status)) << c.item;
        EXPECT_EQ(s.ui.statusLine, u"Bereit");
        // No rows: the caption and headings all the same, and a line saying so.
        EXPECT_EQ(w->grid()->Cols(), c.cols) << c.item;
        EXPECT_EQ(w->grid()->Caption(), QString::fromUtf8(c.caption)) << c.item;
        EXPECT_EQ(w->grid()->rowCount(), 0) << c.item;
        auto* none = w->findChild<QLabel*>(QStringLiteral("lblKeineDaten"));
        ASSERT_TRUE(none) << c.item;
        EXPECT_TRUE(none->isVisible()) << c.item;
        EXPECT_EQ(none->text(), u"Keine Daten vorhanden!");
        w->toolbar()->press(QStringLiteral("Schließen"));
        settle();
        EXPECT_TRUE(menusShown()) << c.item;
    }
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST_F(ReportWindowTest, TheActivitiesGridPrintsThroughTheRecorder)
{
    fill();
    // Gives reason 510 a second text, under another school form than the sample school's.
    s.keyTables(QStringLiteral("INSERT INTO Ermgrund_2014 (Schlüssel, Klartext, SF) VALUES ('510', 'Leitung', 'GY')"));
    open();
    window->RunMenuCommand(QStringLiteral("mnuLehrer2_2"));
    ReportWindow* w = activeReport();
    ASSERT_NE(w, nullptr);
    // One line for each Satz65 row of fill(). The second text for 510 must not double Berg's line.
    ASSERT_EQ(w->grid()->Rows(), 2);

    platform::report::Document doc;
    platform::report::Recorder recorder;
    doc.SetObserver(&recorder);
    evaluation::PrepareReportDocument(doc);
    // The window's real grid goes through the same builder that ReportPreviewTest feeds with a
    // fake one, so captions, widths and alignments here come from the report itself.
    evaluation::BuildReportDocument(ev, *w->grid(), doc);
    QList<ReportEvent> tables;
    QString title;
    // The title is the last paragraph seen. That is enough because a report with rows has just
    // one; an empty one would add the line about missing data and overwrite it.
    for (const ReportEvent& e : recorder.events()) {
        if (e.kind == ReportEventKind::Table)
            tables.append(e);
        if (e.kind == ReportEventKind::Paragraph)
            title = e.text;
    }
    EXPECT_EQ(title, u"Ermäßigungsstunden aufgrund nichtunterrichtlicher Tätigkkeiten");
    // The heading table and one for each of the two rows, so the first data line is row 1 of
    // tables.at(1), below its repeated headings.
    ASSERT_EQ(tables.size(), 3);
    EXPECT_EQ(tables.at(0).table.formatRow(), u"<700|<6500|<800|<2500|>780");
    EXPECT_EQ(tables.at(0).table.rows.at(0),
              (QStringList{QStringLiteral("Grund"), QStringLiteral("Text"), QStringLiteral("Kürzel"),
                           QStringLiteral("Name, Vorname"), QStringLiteral("Stunden")}));
    // The reason text of the school's own form only: the sample row of a
    // primary school, not the one added for grammar schools.
    const QStringList first = tables.at(1).table.rows.at(1);
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first.at(0), u"510");
    EXPECT_EQ(first.at(1), u"Schulleitung (Beispieldaten)");
    EXPECT_EQ(first.at(2), u"BER");
    EXPECT_EQ(first.at(3), u"Berg, Anna");
    EXPECT_EQ(first.at(4), u"3");
    EXPECT_EQ(tables.at(2).table.rows.at(1).at(0), u"520");
}

// The reports of a demo school's sample rows; with KVQ_SCREENSHOT_DIR set (a
// folder), each window is saved as a picture (docs/ keeps those taken under
// Xvfb).
TEST_F(ReportWindowTest, TheReportsOfADemoSchool)
{
    // Fills just the five tables that fill() also uses, here with the sample rows. It comes before
    // open(), like fill() in the other tests.
    testing_support::InsertSampleSurveyRows(*s.app.db.SurveyDb, {QStringLiteral("Satz61"), QStringLiteral("Satz65"),
                                                                 QStringLiteral("Satz66"), QStringLiteral("Satz67"),
                                                                 QStringLiteral("Satz71")});
    open();
    window->resize(1280, 800);
    // Empty when the variable is not set; the test then makes the same checks and merely saves no
    // pictures.
    const QByteArray folder = qgetenv("KVQ_SCREENSHOT_DIR");
    // mnuLehrer2_2 is not in this list. Its window has the same object name as that of
    // mnuLehrer2_1, and as the picture is named after it, one would overwrite the other.
    for (const char* item : {"mnuLehrer1_1", "mnuLehrer1_2", "mnuLehrer2_1", "mnuZuviel", "mnuZuwenig"}) {
        window->RunMenuCommand(QString::fromUtf8(item));
        ReportWindow* w = activeReport();
        ASSERT_NE(w, nullptr) << item;
        EXPECT_GT(w->grid()->Rows(), 0) << item;
        // Holds for mnuLehrer2_1, mnuZuviel and mnuZuwenig: the report of total hours has eight
        // columns, and the one by subject is excluded by its name.
        if (w->grid()->Cols() == 5 && w->objectName() != u"frmStdjeFachuJahrg") {
            EXPECT_FALSE(w->grid()->Text(1, 2).isEmpty()) << item;  // the reason text of the demo rows
        }
        if (!folder.isEmpty()) {
            // Lets pending layout and paint events finish, so that the picture shows the window as
            // laid out.
            QCoreApplication::processEvents();
            EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(folder) + u"/telvan32-" + w->objectName() + u".png"));
        }
        // "Drucken" shows the report's own print status, then "Bereit".
        s.ui.statusHistory.clear();
        w->toolbar()->press(QStringLiteral("Drucken"));
        // printStatus holds only the beginning of the text, such as "Drucke Lehrerdaten gesamt";
        // the request to wait is appended when it is shown. contains() is used because "Bereit"
        // follows in the same history.
        EXPECT_TRUE(s.ui.statusHistory.contains(QString::fromUtf16(w->report().printStatus) + u", bitte warten..."))
            << item;
        EXPECT_EQ(s.ui.statusLine, u"Bereit");
        ASSERT_NE(window->printPreview(), nullptr);
        EXPECT_EQ(window->printPreview()->document().IsEnded(), true);
        // Printing has brought up a preview, so the report's sub-window is made active again
        // before its close key is pressed.
        window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        w->toolbar()->press(QStringLiteral("Schließen"));
        settle();
    }
    EXPECT_TRUE(s.ui.messages.isEmpty());
    // Runs once after the loop, when the last report is already closed; delete on a null pointer
    // would do nothing.
    delete window->printPreview();
}

}  // namespace
