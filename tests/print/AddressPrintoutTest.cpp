/*
 * Checks the printed address sheet of a school survey by running the print preview against a test
 * database and looking at the report events it emits. A typical test inserts address rows, calls
 * the fixture's load(), then compares the recorded tables, line counts and pages with expected
 * values and a golden text file. The recorder must be attached before the preview loads, and the
 * form code and blank-form flag must be set by then too. One test reads the sheet back from an
 * exported PDF, and another uses sample rows with the database-backed print environment.
 */
#include "print/AddressPrintout.h"

#include "core/App.h"
#include "errors/DatabasePrintEnvironment.h"
#include "errors/PrintDispatch.h"
#include "errors/PrintPreview.h"
#include "platform/db/Database.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportEvent.h"
#include "print/SurveyFormPrintouts.h"
#include "support/FakePrintEnvironment.h"
#include "support/GoldenFiles.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using platform::report::Recorder;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;

namespace {

// One address row; an empty optional stores Null.
struct Address {
    // Tests fill this by position, so reordering the fields would silently change what each test
    // stores.
    QString feature, street, number, postcode, place, seat, site, kind;
    QVariant year, predefined, defaultsYear;
};

class AddressPrintoutTest : public testing::Test {
protected:
    AddressPrintoutTest() : t(QStringLiteral("100002")) {}

    void SetUp() override
    {
        // Registration is global state, and one test below clears it. Registering again before
        // each test keeps the tests independent of the order they run in.
        print::RegisterSurveyFormPrintouts();
        // Appears in the page header in front of the school number, giving "GY Beispiel 100002".
        env.values.Kurzbez = QStringLiteral("GY Beispiel");
        env.values.B01SFKZ = QStringLiteral("GY");
        t.app.print.PrintFormCode = 415;
    }

    void add(const Address& a)
    {
        // Values are bound by position, so the list below must keep the order of the columns. The
        // school number is the one current at the time of the call, so rows added after a change
        // of login belong to the new school.
        t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02STR, B02HNR, B02PLZ, B02ORT, B02SITZ, B02STA, "
                                "B02ART, B02DAT, B02VOR, B02VORDAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {t.app.school.CurrentSchoolNumber, a.feature, a.street, a.number, a.postcode, a.place, a.seat, a.site,
                  a.kind, a.year, a.predefined, a.defaultsYear});
    }
    // n addresses of the school's own, one per site "01", "02", ...
    void addMany(int n)
    {
        // The site number is padded to two digits (1 gives "01", 12 gives "12"), so sorting it as
        // text matches the numeric order up to 99. Only the first address is marked as the seat.
        // The rows are not predefined, so the filter lets them through.
        for (int i = 1; i <= n; ++i)
            add({QStringLiteral("A"), QStringLiteral("Straße %1").arg(i), QString::number(i), QStringLiteral("40210"),
                 QStringLiteral("Düsseldorf"), i == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                 QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("3"), QStringLiteral("2023"), 0,
                 QVariant()});
    }

    void load()
    {
        // Events of an earlier load are dropped first, so a test may load repeatedly and see only
        // the latest run. A new preview is built each time, which keeps page and line counts from
        // carrying over.
        recorder.clear();
        preview = std::make_unique<errors::PrintPreview>(t.app, env);
        // Has to come before Load(), which emits the events; an observer set later would miss
        // them.
        preview->document().SetObserver(&recorder);
        preview->Load();
    }

    // The events as lines, each table's rows below it with every cell in brackets.
    QByteArray eventText() const
    {
        QString out;
        for (const ReportEvent& e : recorder.events()) {
            QString line = e.describe();
            // Line breaks inside a description become visible marks, so each event stays on one
            // line of the golden file.
            line.replace(u'\n', QStringLiteral("<LF>")).replace(u'\r', QStringLiteral("<CR>"));
            out += line + u'\n';
            if (e.kind == ReportEventKind::Table) {
                for (const QStringList& row : e.table.rows) {
                    out += QStringLiteral("  ");
                    for (const QString& cell : row)
                        out += u'[' + cell + u']';
                    out += u'\n';
                }
            }
        }
        return out.toUtf8();
    }
    void expectGolden(const char* name) const
    {
        testing_support::ExpectGoldenFile(u"print/" + QLatin1String(name), eventText());
    }

    // The rows of the body table (the last table with the body's format).
    QList<QStringList> bodyRows() const
    {
        QList<QStringList> rows;
        // Each match overwrites the one before, so the last one wins. The result is empty both
        // when no such table was emitted and when it has no rows; the writing table of the blank
        // form does not match the prefix.
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::Table && e.table.formatRow().startsWith(u">600"))
                rows = e.table.rows;
        return rows;
    }
    int pageOfFirstInline() const
    {
        // Stands for the page of the signature block, which supplies the first inline text on this
        // sheet. Pages count from 1, so 0 means that no signature was printed.
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::InlineText)
                return e.page;
        return 0;
    }

    // Declared ahead of the preview, so the application and the print environment it is built with
    // are destroyed after it.
    testing_support::InstalledSchool t;
    testing_support::FakePrintEnvironment env;
    std::unique_ptr<errors::PrintPreview> preview;
    Recorder recorder;
};

TEST_F(AddressPrintoutTest, HiddenAddressesAreLeftOutAndRowsFollowSiteThenFeature)
{
    const QString d = QStringLiteral("Düsseldorf");
    // Predefined, of kind 6, dated before the default data: hidden.
    add({QStringLiteral("B"), QStringLiteral("Versteckt"), QStringLiteral("1"), QStringLiteral("40210"), d,
         QStringLiteral("0"), QStringLiteral("02"), QStringLiteral("6"), QStringLiteral("2017"), 1,
         QStringLiteral("2022")});
    // The same without the year of the default data: printed.
    add({QStringLiteral("C"), QStringLiteral("Ohne Vorgabejahr"), QStringLiteral("2"), QStringLiteral("40210"), d,
         QStringLiteral("0"), QStringLiteral("02"), QStringLiteral("6"), QStringLiteral("2017"), 1, QVariant()});
    // Of kind 4: printed.
    add({QStringLiteral("A"), QStringLiteral("Art vier"), QStringLiteral("3"), QStringLiteral("40210"), d,
         QStringLiteral("0"), QStringLiteral("02"), QStringLiteral("4"), QStringLiteral("2017"), 1,
         QStringLiteral("2022")});
    // Entered by the school: printed, and a comment with separators keeps its cell.
    add({QStringLiteral("D"), QStringLiteral("Haupteingang; Tor|2"), QStringLiteral("4"), QStringLiteral("40210"), d,
         QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("6"), QStringLiteral("2017"), 0,
         QStringLiteral("2022")});
    load();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // Cells run feature, postcode, place, street, number, kind, seat, site. The rows were inserted
    // as B, C, A, D: site "01" puts D first, then A comes before C within site "02", and B is
    // filtered out.
    const QList<QStringList> expected{
        {QStringLiteral("D"), QStringLiteral("40210"), d, QStringLiteral("Haupteingang; Tor|2"), QStringLiteral("4"),
         QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("01")},
        {QStringLiteral("A"), QStringLiteral("40210"), d, QStringLiteral("Art vier"), QStringLiteral("3"),
         QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("02")},
        {QStringLiteral("C"), QStringLiteral("40210"), d, QStringLiteral("Ohne Vorgabejahr"), QStringLiteral("2"),
         QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("02")},
    };
    EXPECT_EQ(bodyRows(), expected);
    // Four lines before the rows, three rows and twelve lines for the signature block: 19.
    EXPECT_EQ(preview->window().PageLineCount, 4 + 3 + 12);
    expectGolden("adressen-filter.txt");
}

TEST_F(AddressPrintoutTest, TheSignatureBlockMovesToANewPageAboveLine55)
{
    struct Case {
        int rows;
        int lineCount;  // before the signature block
        int signaturePage;
        const char* golden;
    };
    // The count before the signature is the rows plus 4. 51 rows give 55, which still fits on page
    // 1; 52 give 56, which moves the block to page 2.
    const Case cases[] = {
        {51, 55, 1, "adressen-51.txt"},
        {52, 56, 2, "adressen-52.txt"},
        // The body runs onto page 2 and counts 2 lines there: no further break.
        {70, 2, 2, "adressen-70.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // The cases share one database, so the rows of the previous case have to go first.
        t.survey(QStringLiteral("DELETE FROM Satz02"));
        addMany(c.rows);
        load();
        EXPECT_EQ(bodyRows().size(), c.rows);
        // The break before the signature does not restart the count: 52 rows end at 56 + 12 = 68
        // although the block is on page 2. A break within the body does restart it, so 70 rows end
        // at 2 + 12 = 14.
        EXPECT_EQ(preview->window().PageLineCount, c.lineCount + 12);
        EXPECT_EQ(pageOfFirstInline(), c.signaturePage);
        EXPECT_EQ(preview->LastPage(), c.signaturePage);
        EXPECT_TRUE(preview->window().BlankLinesAfterHeader);
        expectGolden(c.golden);
    }
}

TEST_F(AddressPrintoutTest, BlankFormHasSevenWritingRowsAndNoSignature)
{
    addMany(2);  // the rows are opened but not printed
    t.app.print.PrintBlankForm = true;
    load();
    EXPECT_TRUE(bodyRows().isEmpty());
    EXPECT_EQ(pageOfFirstInline(), 0);
    // Points into the recorder's events, so it is valid only until the next load() clears them.
    // The loop leaves it at the last table.
    const ReportEvent* writing = nullptr;
    for (const ReportEvent& e : recorder.events())
        if (e.kind == ReportEventKind::Table)
            writing = &e;
    ASSERT_NE(writing, nullptr);
    EXPECT_EQ(writing->table.rows.size(), 7);
    EXPECT_EQ(writing->table.rows[0].size(), 8);
    EXPECT_EQ(writing->font.size, 12);
    EXPECT_EQ(writing->tableStyle, 7);
    EXPECT_TRUE(preview->window().FormTableEnded);
    EXPECT_FALSE(preview->window().BlankLinesAfterHeader);
    // The same 4 lines as on the filled sheet plus the 7 writing rows; the 12 signature lines are
    // not added.
    EXPECT_EQ(preview->window().PageLineCount, 11);
    expectGolden("adressen-leer.txt");
}

TEST_F(AddressPrintoutTest, NoRowPassingTheFilterGivesAnEmptyBodyAndTheSignature)
{
    // Predefined and dated 2021, before the default data of 2023. It is hidden although its kind
    // is 7, so the filter is not limited to kind 6.
    add({QStringLiteral("B"), QStringLiteral("Versteckt"), QStringLiteral("1"), QStringLiteral("40210"),
         QStringLiteral("Düsseldorf"), QStringLiteral("0"), QStringLiteral("02"), QStringLiteral("7"),
         QStringLiteral("2021"), 1, QStringLiteral("2023")});
    load();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_TRUE(bodyRows().isEmpty());
    EXPECT_EQ(pageOfFirstInline(), 1);
    expectGolden("adressen-keine-zeile.txt");
}

TEST_F(AddressPrintoutTest, AMissingTablePrintsNothingAndSaysSo)
{
    t.survey(QStringLiteral("DROP TABLE Satz02"));
    for (bool blank : {false, true}) {
        SCOPED_TRACE(blank);
        // Messages pile up across loads; clearing them lets the check below demand exactly one per
        // pass.
        t.ui.messages.clear();
        t.app.print.PrintBlankForm = blank;
        load();
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Tabelle konnte nicht gefunden werden."));
        EXPECT_EQ(t.ui.messages[0].buttons, platform::ui::Buttons::Ok);
        for (const ReportEvent& e : recorder.events()) {
            EXPECT_NE(e.kind, ReportEventKind::Table);
            EXPECT_NE(e.kind, ReportEventKind::Paragraph);
            EXPECT_NE(e.kind, ReportEventKind::InlineText);
            if (e.kind == ReportEventKind::PageEnded) {
                EXPECT_TRUE(e.text.isEmpty()) << e.text.toStdString();  // not even the opening's header
        }
    }
    // Still inside the loop over blank, so the filled and the blank form must both match this same
    // file.
    expectGolden("adressen-ohne-tabelle.txt");
            }
}

TEST_F(AddressPrintoutTest, ThePreviewReachesThePrintoutThroughItsRegistration)
{
    addMany(1);
    // With nothing registered the preview still loads, but has neither body rows nor a page
    // header. This shows that the sheet is reached only through the registration.
    errors::ClearRegisteredPrintouts();
    load();
    EXPECT_TRUE(bodyRows().isEmpty());
    EXPECT_TRUE(preview->document().PageHeader().isEmpty());

    print::RegisterSurveyFormPrintouts();
    load();
    EXPECT_EQ(bodyRows().size(), 1);
    EXPECT_EQ(preview->document().Pages().front().header,
              QStringLiteral("Adressen|GY Beispiel 100002|vom 02.05.2023"));
}

// The pages of a PDF file as pdftotext reads them.
QStringList pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // An empty list stands for any failure: the tool is not installed, takes longer than 30
    // seconds or reports an error. The caller's check of the page count then fails.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

TEST_F(AddressPrintoutTest, ThePdfShowsHeaderRowsInOrderAndPageNumbers)
{
    addMany(70);
    load();
    const QString path = t.path(QStringLiteral("Adressen.pdf"));
    ASSERT_TRUE(platform::report::WritePdf(preview->document(), path).ok());
    const QStringList pages = pdfPages(path);
    // Must stop the test on a mismatch, because the checks below index both pages.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("GY Beispiel 100002"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("vom 02.05.2023")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Adressen Ihrer Schule")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seite 1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Seite 2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Unterschrift der Schulleitung")));
    const QString all = pages.join(u'\f');
    qsizetype last = -1;
    for (int i = 1; i <= 70; ++i) {
        // The space after the number keeps "Straße 1 " from matching "Straße 10". A missing street
        // gives -1, which is not greater than last, so it fails even for the first row.
        const qsizetype at = all.indexOf(QStringLiteral("Straße %1 ").arg(i));
        ASSERT_GT(at, last) << i;
        last = at;
    }
}

// The demo Waldorf school: its predefined address of kind 6 from before the
// default data stays off the sheet.
TEST_F(AddressPrintoutTest, DemoSchoolSheet)
{
    t.logIn(QStringLiteral("100007"));
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz02")});
    // Used instead of the fixture's fake environment, which is why this test builds its own
    // preview rather than calling load(). It shares the recorder, so bodyRows() still works.
    errors::DatabasePrintEnvironment demo(t.app);
    recorder.clear();
    errors::PrintPreview p(t.app, demo);
    p.document().SetObserver(&recorder);
    p.Load();
    const QList<QStringList> rows = bodyRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0], QStringLiteral("A"));
    EXPECT_EQ(rows[1][0], QStringLiteral("C"));
    EXPECT_EQ(p.document().PageHeader(), QStringLiteral("Adressen|FW Beispiel 100007|vom 02.05.2023"));
    // KVQ_SAMPLE_PDF names a file to keep the sheet in (for the documentation).
    if (const QString keep = qEnvironmentVariable("KVQ_SAMPLE_PDF"); !keep.isEmpty()) {
        ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
    }
}

}  // namespace
