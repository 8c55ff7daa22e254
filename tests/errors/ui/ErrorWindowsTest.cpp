/*
 * Runs the error window, the start page, the sort dialog and the print preview as real widgets
 * against an installed demo school. The error window reads findings from PlausiTabelle and their
 * texts from FehlerTabelle_2014, and takes the record to show from the plausibility state, so
 * state and rows must be set before it is built. The other windows share the same app object: the
 * sort dialog writes sort flags into that state, and the preview test sets one of them itself.
 * Browser, network and follow-up windows are replaced by lambdas that record what was asked for.
 */
#include "errors/ui/Sortierauswahl.h"
#include "errors/ui/frmDrucken.h"
#include "errors/ui/frmFehler.h"
#include "errors/ui/frmHinweise.h"

#include "core/App.h"
#include "errors/DatabasePrintEnvironment.h"
#include "errors/PrintPreview.h"
#include "platform/report/ReportEvent.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "support/FakeForms.h"
#include "support/InstalledSchool.h"
#include "support/Screenshots.h"
#include "support/SetupFixtures.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using errors::ui::frmFehler;
using errors::ui::frmHinweise;
using errors::ui::Sortierauswahl;
using platform::ui::colorFromWindows;
using testing_support::saveScreenshot;
using namespace Qt::StringLiterals;

namespace {

// Sets up school 100002 as a grammar school with three error texts and four findings for form 8:
// three on record 05a and one on 06b.
class ErrorWindowUiTest : public testing::Test {
protected:
    ErrorWindowUiTest() : t(QStringLiteral("100002")) {}
    void SetUp() override
    {
        t.app.school.SchoolForm = QStringLiteral("GY");
        t.app.school.IsGeneralSchool = true;
        // Each string packs code, class letter and text, split at '|'. The insert below takes them
        // in another order, code, text, class, to match its columns.
        for (const char* row : {"CA1|H|Klasse ohne Jahrgang", "TJ|K|Jahrgang ungewöhnlich", "CD|M|Schülerzahl fehlt"}) {
            const QStringList cells = QString::fromUtf8(row).split(u'|');
            // The window's texts are this fixture's own, not the sample catalogue's.
            t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 8 AND FC = ? AND SF = 'GY'"),
                        {cells[0]});
            t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (BC, FC, FBeschreibung, MK, SF, Quilma_KVQPC) "
                                       "VALUES (8, ?, ?, ?, 'GY', 1)"),
                        {cells[0], cells[2], cells[1]});
        }
        const auto finding = [this](const char* id, const char* symbol, const char* art, const char* info) {
            t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART, Info) VALUES "
                                   "('100002', 8, ?, ?, ?, ?)"),
                    {QString::fromUtf8(id), QString::fromUtf8(symbol), QString::fromUtf8(art), QString::fromUtf8(info)});
        };
        // Entered as TJ, CA1, CD, so a grid that kept the order of insertion would fail the tests,
        // which expect CA1 first and TJ third.
        finding("05a", "TJ", "3", "13");
        finding("05a", "CA1", "1", "");
        finding("05a", "CD", "2", "0 Schüler");
        // The same code on another record: it must stay out of the list for 05a and is the one row
        // once the window is bound to 06b.
        finding("06b", "CD", "2", "x");
    }
    testing_support::InstalledSchool t;
};

TEST_F(ErrorWindowUiTest, ListsTheRecordsFindingsColouredAndShowsTheCurrentRow)
{
    t.app.options.RedWeaknessColours = true;
    // Makes the class form count as open, which the explanation button depends on.
    testing_support::FakeWindow classWindow(t.app.forms, QStringLiteral("frmKLD323"));
    // The window's constructor gets no record, so form and record must be in the state beforehand.
    plausi::State(t.app).CurrentBeleg = 8;
    plausi::State(t.app).CurrentCheckId = QStringLiteral("05a");
    QStringList shown;
    // The callback stands in for opening another window and notes the name of the form asked for.
    frmFehler w(t.app, [&](const QString& form) { shown.append(form); }, nullptr);
    w.show();
    QApplication::processEvents();

    ASSERT_EQ(w.grdFehler()->rowCount(), 3);
    saveScreenshot(w, "frmFehler.png");
    // Rows of the grid count from 1 here.
    EXPECT_EQ(w.grdFehler()->cellValue(1, QStringLiteral("Symbol")).toString(), QStringLiteral("CA1"));
    EXPECT_EQ(w.grdFehler()->cellValue(3, QStringLiteral("Symbol")).toString(), QStringLiteral("TJ"));
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("1 von 3"));
    EXPECT_EQ(w.Text1()->toPlainText(), QStringLiteral("Klasse ohne Jahrgang"));
    EXPECT_EQ(w.legend(3)->palette().color(QPalette::Window), colorFromWindows(16744703));
    // The code cell takes the colour of the class: pink with the option.
    platform::grid::RowStyle style;
    // The style gets one entry per column first, as the background is read below by column index.
    style.fill(w.grdFehler()->model().columnCount());
    w.grdFehler()->rowDrawn(1, style);
    EXPECT_EQ(style.background[w.grdFehler()->model().columnIndex(QStringLiteral("Symbol"))],
              colorFromWindows(16744703));
    EXPECT_TRUE(w.cmdErlaeuterungen()->isEnabled());  // CA1 with the class form open

    // Changing the row has to bring the status, the text boxes and the button along; the finding's
    // own Info goes to Text2, the general text to Text1.
    w.grdFehler()->setCurrentRow(2);
    QApplication::processEvents();
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("2 von 3"));
    EXPECT_EQ(w.Text2()->text(), QStringLiteral("0 Schüler"));
    EXPECT_TRUE(w.cmdErlaeuterungen()->isEnabled());
    w.cmdErlaeuterungen()->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmErläuterungen")});
    // The code is handed over in the shared state, where the explanation window reads it; the
    // callback passes nothing but the form's name.
    EXPECT_EQ(plausi::State(t.app).ExplainedErrorCode, QStringLiteral("CD"));

    // A caller that finds it loaded binds it to the new record.
    errors::ShowErrorWindow(t.app, 8, QStringLiteral("06b"), [&](const QString& form) { shown.append(form); });
    // Still one entry, the one from the click above: the loaded window was reused and no form was
    // asked for.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(w.grdFehler()->rowCount(), 1);
    EXPECT_EQ(w.Text2()->text(), QStringLiteral("x"));

    // A record without findings empties the grid, puts a notice into the text box and disables the
    // button. The empty callback will do because the window is already loaded.
    errors::ShowErrorWindow(t.app, 8, QStringLiteral("07c"), {});
    EXPECT_EQ(w.grdFehler()->rowCount(), 0);
    EXPECT_EQ(w.Text1()->toPlainText(), QStringLiteral("kein Fehler vorhanden\n"));
    EXPECT_FALSE(w.cmdErlaeuterungen()->isEnabled());
}

TEST_F(ErrorWindowUiTest, FreshInstallationsExplanationFilesAreOfferedAndShownForTheirFindings)
{
    // The teaching checks' explanation files as a fresh installation ships
    // them beside its survey database (no demo school's check run writes
    // one), in the folder of this installation.
    for (const char* name : {"UKF_Erl.dat", "KID_Erl.dat", "KIM_Erl.dat", "TI001W.dat"}) {
        // The shipped files are found by taking the folder of the template database that lies
        // beside them.
        const QString shipped = QFileInfo(testing_support::templateFile(QStringLiteral("KVQPC.MDB"))).path() + u'/'
                                + QLatin1String(name);
        // The folder is joined without a separator, so SurveyDbDir has to end with one.
        // QFile::copy does not overwrite, so this fails if the installation already has such a
        // file.
        ASSERT_TRUE(QFile::copy(shipped, t.app.paths.SurveyDbDir + QLatin1String(name))) << name;
    }
    // The expected texts below use the same line break.
    t.app.LineBreak = QStringLiteral("\r\n");
    for (const char* code : {"UKF", "KID", "KIM", "TI001"}) {
        // An entry already in the catalogue is removed first, so that each code has just the one
        // text inserted next.
        t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 7 AND FC = ? AND SF = 'GY'"),
                    {QLatin1String(code)});
        t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (BC, FC, FBeschreibung, MK, SF, Quilma_KVQPC) "
                                   "VALUES (7, ?, 'Sammelfehler', 'H', 'GY', 1)"),
                    {QLatin1String(code)});
        // The four findings share one record id, so a single window lists them all.
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART) VALUES "
                               "('100002', 7, 'UVD-Gesamtfehler', ?, '1')"),
                {QLatin1String(code)});
    }
    testing_support::FakeWindow teachingWindow(t.app.forms, QStringLiteral("frmUVD223"));
    plausi::State(t.app).CurrentBeleg = 7;
    plausi::State(t.app).CurrentCheckId = QStringLiteral("UVD-Gesamtfehler");
    // These explanations must come as messages, so any request for another window fails the test.
    frmFehler w(t.app, [](const QString& form) { ADD_FAILURE() << "no window: " << form.toStdString(); }, nullptr);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.grdFehler()->rowCount(), 4);

    // TI001 appears twice, since the same finding must be refused or explained depending on the
    // kind of school. The text is left empty where the button is off, as it is not compared then.
    const struct {
        const char* code;
        bool waldorf;
        bool enabled;
        QString text;
    } cases[] = {
        {"UKF", false, true,
         u"Für folgende Jahrgangsstufen der SEK II\r\nsind keine weibl. Teilnehmer eingetragen:\r\n\r\n"
         u"Q1 (Beispieldaten)"_s},
        {"KID", false, true,
         u"Für folgende Teilklassen wurden im Pflichtfach Deutsch\r\nzu wenig Teilnehmer eingetragen:\r\n\r\n"
         u"BFA1 (Beispieldaten) 2 Schüler \r\n"_s},
        {"KIM", false, true,
         u"Für folgende Teilklassen wurden im Pflichtfach Mathematik\r\nzu wenig Teilnehmer eingetragen:\r\n\r\n"
         u"BFB1 (Beispieldaten) 3 Schüler \r\n"_s},
        // Only a Waldorf school's TI001 has its file.
        {"TI001", false, false, {}},
        {"TI001", true, true,
         u"Folgende Unterrichtseinheiten weisen\r\nidentische Eintragungen auf:\r\n\r\n"
         u"UENR: 0002, 05, KL, D (Beispieldaten)\r\nUENR: 0004, 05, KL, D (Beispieldaten)\r\n"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Set before the row is changed below, as the button's state is worked out when the row
        // changes.
        t.app.school.IsWaldorfSchool = c.waldorf;
        int row = 0;
        // Searches by code, so the test does not depend on the order of the grid. Rows count from
        // 1, which leaves 0 free to mean not found.
        for (int r = 1; r <= w.grdFehler()->rowCount() && row == 0; ++r)
            if (w.grdFehler()->cellValue(r, QStringLiteral("Symbol")).toString().trimmed() == QLatin1String(c.code))
                row = r;
        ASSERT_NE(row, 0);
        // Away and back, so that the button follows the school's kind.
        w.grdFehler()->setCurrentRow(row == 1 ? 2 : 1);
        // Setting the row that is already current might change nothing, hence the detour: from row
        // 1 by way of 2, from any other by way of 1. With four rows, row 2 is there.
        w.grdFehler()->setCurrentRow(row);
        QApplication::processEvents();
        EXPECT_EQ(w.cmdErlaeuterungen()->isEnabled(), c.enabled);
        if (!c.enabled)
            continue;
        // Cleared so that the message at index 0 is the one this click produced.
        t.ui.messages.clear();
        w.cmdErlaeuterungen()->click();
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].title, u"Erläuterung zum Fehler "_s + QLatin1String(c.code));
        EXPECT_EQ(t.ui.messages[0].text, c.text);
    }
}

TEST_F(ErrorWindowUiTest, StartPageShowsItsLabelsAndTheUpdateLink)
{
    // Older than the 4.3.0 in the page served below, so the start page has to announce an update.
    t.app.version = {4, 2, 1};
    QStringList opened;
    // Collects the address instead of starting a browser; returning true reports success.
    t.app.desktop.openDocument = [&](const QString& url) {
        opened.append(url);
        return true;
    };
    errors::UpdateCheckServices services;
    // This value is found again in InternetAvailable at the end of the first half.
    services.internetConnected = [] { return 1; };
    // A cut from the download page: the version has to be picked out from between the markup and
    // the date.
    services.fetchPage = [](const QString&, int) -> platform::Result<QString> {
        return QStringLiteral("KVQPC - Update</A>&nbsp;Programmversion 4.3.0  &nbsp;01.07.2023");
    };
    frmHinweise page(t.app, services);
    page.show();
    EXPECT_EQ(page.label(QStringLiteral("lblName"))->text(), QStringLiteral("KVQPC"));
    EXPECT_EQ(page.label(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 4.2.1"));
    EXPECT_EQ(page.label(QStringLiteral("lblDate"))->text(), QStringLiteral("Stand 02.05.2023"));
    EXPECT_TRUE(page.label(QStringLiteral("lblDirectory"))->text().startsWith(u"Stand der Schuldatei "));
    EXPECT_TRUE(page.roCommand1()->isVisible());
    page.resize(900, 560);
    saveScreenshot(page, "frmHinweise.png");
    EXPECT_EQ(page.lblUpdate()->text(), QStringLiteral("Im Internet ist eine neue Programmversion verfügbar!"));
    // Called directly instead of clicking the label; it opens the address of the download page.
    page.UpdateLinkClicked();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://eintragungshilfen.orvando.example/schulen/download.htm#D91")});
    EXPECT_EQ(t.app.InternetAvailable, 1);

    // In terminal-server mode: no check, and the label does not react; a
    // closing school has no checklist button.
    t.app.TerminalServerMode = true;
    t.app.school.SchoolIsClosing = true;
    int fetched = 0;
    // Counts the calls, so that 0 proves the page was not even requested.
    services.fetchPage = [&](const QString&, int) -> platform::Result<QString> {
        ++fetched;
        return QString();
    };
    frmHinweise terminal(t.app, services);
    terminal.show();
    EXPECT_EQ(fetched, 0);
    EXPECT_TRUE(terminal.lblUpdate2()->text().isEmpty());
    terminal.UpdateLinkClicked();
    // Still the one address from the first page: the link does nothing in this mode.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(terminal.roCommand1()->isVisible());
    // The first page was built before the school was set to closing, so its button is still there
    // to be clicked.
    page.roCommand1()->click();
    EXPECT_EQ(opened.last(),
              QStringLiteral("https://eintragungshilfen.orvando.example/schulen/KVQPC32 To Do-Liste.pdf"));
}

TEST_F(ErrorWindowUiTest, SortDialogOffersTheKeysOfTheListAndSetsTheFlags)
{
    t.app.school.SchoolForm = QStringLiteral("BK");
    t.app.print.PrintListCode = 51;
    // Set wrongly on purpose: loading the dialog has to clear it and choose the first option.
    plausi::State(t.app).ByText = true;
    int previews = 0;
    // Created with new and not deleted here, because the dialog deletes itself when it closes. The
    // callback counts the printouts that are started.
    auto* dialog = new Sortierauswahl(t.app, [&] { ++previews; });
    dialog->show();
    EXPECT_TRUE(plausi::State(t.app).ByKey1);  // every load starts with the first option
    EXPECT_FALSE(plausi::State(t.app).ByText);
    EXPECT_EQ(dialog->option(1)->text(), QStringLiteral("1. Teilschlüssel"));
    EXPECT_TRUE(dialog->option(3)->isVisible());
    // The flags follow the click at once, before the dialog is confirmed, and exclude each other.
    dialog->option(3)->click();
    EXPECT_TRUE(plausi::State(t.app).ByKey3);
    EXPECT_FALSE(plausi::State(t.app).ByKey1);
    // QPointer turns null when the object dies, so it can be asked without touching freed memory.
    QPointer<Sortierauswahl> alive(dialog);
    dialog->roCommand1()->click();
    // No event loop is running, and processing events would leave a deferred deletion waiting; it
    // has to be requested by its type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(alive.isNull());

    // A list with a plain key offers two ways to sort, options 1 and 4, where the list before it
    // showed several key parts.
    t.app.school.SchoolForm = QStringLiteral("GY");
    t.app.print.PrintListCode = 64;
    dialog = new Sortierauswahl(t.app, [&] { ++previews; });
    dialog->show();
    EXPECT_EQ(dialog->option(1)->text(), QStringLiteral("Schlüssel"));
    EXPECT_FALSE(dialog->option(2)->isVisible());
    EXPECT_EQ(dialog->option(4)->text(), QStringLiteral("Klartext"));
    dialog->option(4)->click();
    dialog->roCommand2()->click();  // "Abbrechen": no printout, the flags stay
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The counter stays at the 1 of the first dialog.
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(plausi::State(t.app).ByText);
}

TEST_F(ErrorWindowUiTest, PrintPreviewShowsADemoSchoolsCodeTableFromTheDatabases)
{
    errors::DatabasePrintEnvironment env(t.app);
    // The sort dialog is not used here, so the flag it would set is given by hand.
    plausi::State(t.app).ByKey1 = true;
    t.app.print.PrintListCode = 64;
    errors::ui::frmDrucken window(t.app, env);
    platform::report::Recorder recorder;
    // Attached before Load, so that the drawing is recorded from its start.
    window.preview().document().SetObserver(&recorder);
    window.Load();
    window.show();
    QStringList rows;
    QString header;
    for (const platform::report::ReportEvent& e : recorder.events()) {
        if (e.kind == platform::report::ReportEventKind::Table)
            for (const QStringList& row : e.table.rows)
                rows.append(row.join(u'|'));
        // Overwritten at each page end, so the last page's header is the one compared.
        if (e.kind == platform::report::ReportEventKind::PageEnded)
            header = e.text;
    }
    // The header text is split by '|' into three parts, of which the middle one is empty.
    EXPECT_EQ(header, QStringLiteral("Schlüsseltabelle Religionen|| 02.05.2023"));
    // Rows are gathered over all tables of the document. The assertion stops the test before
    // rows[1] could reach past the end.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[1], QStringLiteral("00|ohne Bekenntnis (Beispieldaten)"));
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("Religionen"));
    window.resize(1000, 760);
    saveScreenshot(window, "frmDrucken-Religionen.png");
}

}  // namespace

