/*
 * Checks what PageStart puts on each page of a printout: header, footer, repeated column headers
 * and extra paragraphs. The real PrintPreview runs, but its tables send each code to one stub that
 * prints three short pages, so whatever else appears on a page comes from the page start. A test
 * sets the school, the form values and the list or form code, then calls run(), which loads a new
 * preview and sorts the recorded events by page. Because the stub is a plain function, tests pass
 * it settings through two globals, which must be set before run().
 */
#include "errors/PageHeaders.h"

#include "core/App.h"
#include "errors/PrintPreview.h"
#include "platform/report/ReportEvent.h"
#include "support/FakePrintEnvironment.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace errors;
using platform::report::Recorder;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;

namespace {

// When true, the stub reports the form table as ended while still on page 1. Both globals outlive
// a test, so SetUp resets them.
bool g_endFormTable = false;
int g_section = 0;  // the part a survey-form printout is printing

// Three pages of one line each; a list sets its layout first, as the error
// lists do.
platform::Status threePages(PrintContext& c)
{
    // Among the codes used here only 115 falls in this range. Its format and titles must be stored
    // before the first NewPage, because the page start of page 2 repeats them as the column
    // header; the closing "~" does not show up in the expected table.
    if (c.app.print.PrintListCode >= 100 && c.app.print.PrintListCode < 200) {
        c.app.print.ListTableFormat = QStringLiteral("<3000|<3000|2000~");
        c.app.print.ListTableHeader = QStringLiteral("Fehlerposition|Fehlercode|Detailtabelle~");
    }
    // Both sections get the same number, so the stub need not know which of them the form at hand
    // goes by: the class survey cases and the leavers cases both use it.
    c.window.ClassPrintSection = g_section;
    c.window.LeaversPrintSection = g_section;
    c.doc.Paragraph(QStringLiteral("eins"));
    // Set after the first line and before the first page break, so page 1 starts as usual and
    // pages 2 and 3 start with the table already ended.
    if (g_endFormTable)
        c.window.FormTableEnded = true;
    c.doc.NewPage();
    c.doc.Paragraph(QStringLiteral("zwei"));
    c.doc.NewPage();
    c.doc.Paragraph(QStringLiteral("drei"));
    return {};
}

constexpr ListPrintoutRow kThreePageLists[] = {
    {13, "three", threePages}, {33, "three", threePages}, {51, "three", threePages},  {64, "three", threePages},
    {91, "three", threePages}, {115, "three", threePages}, {200, "three", threePages}, {201, "three", threePages},
};
constexpr FormPrintoutRow kThreePageForms[] = {
    {402, u"", "three", threePages}, {403, u"", "three", threePages}, {405, u"", "three", threePages},
    {404, u"", "three", threePages}, {406, u"", "three", threePages},
    {412, u"", "three", threePages}, {418, u"", "three", threePages},
};
// PageStart is the function under test; the two arrays only supply the pages it is called for.
const PrintoutTables kThreePageTables{kThreePageLists, kThreePageForms, PageStart};

// What a page shows: its header and footer, and the tables and paragraphs the
// page start put on it.
struct PageSeen {
    QString header;
    QString footer;
    QStringList tables;      // format row, then the rows joined by "/"
    QStringList paragraphs;  // other than the printout's own lines
};

class PageHeadersTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The values below are the default general school. Number and short name come back in the
        // form headers as "Gymnasium Nord   123456".
        g_endFormTable = false;
        g_section = 0;
        t.app.school.CurrentSchoolNumber = QStringLiteral("123456");
        t.app.school.SchoolForm = QStringLiteral("GY");
        t.app.school.IsGeneralSchool = true;
        env.values.B01SFKZ = QStringLiteral("GY");
        env.values.Kurzbez = QStringLiteral("Gymnasium Nord");
    }
    // A school that is neither vocational nor adult education counts as general, so "GM" and "PS"
    // do as well. The form is written both to the application and to the form values, which must
    // agree.
    void setSchool(const QString& form, bool vocational, bool adultEducation)
    {
        t.app.school.SchoolForm = form;
        t.app.school.IsVocationalCollege = vocational;
        t.app.school.IsAdultEducationCollege = adultEducation;
        t.app.school.IsGeneralSchool = !vocational && !adultEducation;
        env.values.B01SFKZ = form;
    }
    // Builds the document of the request; the pages as seen.
    QList<PageSeen> run()
    {
        // The loops call run() many times in one test, so events of the previous case have to go
        // first.
        recorder.clear();
        // The preview is a member and not a local, because the tests still read its window and
        // document after run() has returned.
        preview = std::make_unique<PrintPreview>(t.app, env, kThreePageTables);
        // Load builds the document, so an observer attached after it would miss the pages.
        preview->document().SetObserver(&recorder);
        preview->Load();
        // Creates one empty entry per page, so a page without any event still counts and compares
        // as blank.
        QList<PageSeen> pages(preview->LastPage());
        for (const ReportEvent& e : recorder.events()) {
            // Pages are numbered from 1 and the list from 0. Events outside the range are skipped,
            // as they would index past the list.
            if (e.page < 1 || e.page > pages.size())
                continue;
            PageSeen& p = pages[e.page - 1];
            // Header and footer are taken when the page ends, so a page keeps the texts that held
            // at that moment.
            if (e.kind == ReportEventKind::PageEnded) {
                p.header = e.text;
                p.footer = e.footer;
            } else if (e.kind == ReportEventKind::Table) {
                QStringList rows;
                for (const QStringList& r : e.table.rows)
                    rows.append(r.join(u'|'));
                // One string holds the whole table, for example "<1500|<8000 / Schlüssel|Klartext
                // style 9": format, rows, then the table style. A single comparison thus covers
                // layout, wording and style.
                p.tables.append(e.table.formatRow() + u" / " + rows.join(u" / ") + u" style "
                                + QString::number(e.tableStyle));
            } else if (e.kind == ReportEventKind::Paragraph) {
                // Leaves out the stub's own three lines. Empty paragraphs are kept, since list 91
                // is expected to end its legend with two of them.
                if (e.text != u"eins" && e.text != u"zwei" && e.text != u"drei")
                    p.paragraphs.append(e.text);
            }
        }
        return pages;
    }

    testing_support::TestApp t;
    testing_support::FakePrintEnvironment env;
    std::unique_ptr<PrintPreview> preview;
    Recorder recorder;
};

TEST_F(PageHeadersTest, ListPagesGetTheirHeaderFooterAndRepeatedColumnHeader)
{
    struct Case {
        int list;
        QString schoolForm;
        bool vocational;
        bool adultEducation;
        QString header;
        QString table;  // repeated from page 2 on; empty: none
        QStringList paragraphs;
    };
    // The two key tables differ only in the first column, 1500 against 1400 wide.
    const QString k1 = QStringLiteral("<1500|<8000 / Schlüssel|Klartext style 9");
    const QString k2 = QStringLiteral("<1400|<8000 / Schlüssel|Klartext style 9");
    // Lists 33 and 51 change their column header with the school. List 51 has three key columns
    // for vocational colleges, one for adult education and two for general schools. List 91 has no
    // table, but its legend of error kinds stands on all three pages, the first included.
    const Case cases[] = {
        {64, QStringLiteral("GY"), false, false, QStringLiteral("Schlüsseltabelle Religionen|| 02.05.2023"), k1, {}},
        {13, QStringLiteral("GY"), false, false, QStringLiteral("Schlüsseltabelle Schulgliederung||vom 02.05.2023"), k1,
         {}},
        {33, QStringLiteral("GY"), false, false, QStringLiteral("Schlüsseltabelle Klassenart|| 02.05.2023"), k2, {}},
        {33, QStringLiteral("BK"), true, false, QStringLiteral("Schlüsseltabelle Klassenart|| 02.05.2023"),
         QStringLiteral("<1200|<1200|<7500 / 1. Teil-|2. Teil-| / schlüssel|schlüssel| / SGL|Fach-|Beschreibung / "
                        "|klassen| style 9"),
         {}},
        {51, QStringLiteral("BK"), true, false, QStringLiteral("Schlüsseltabelle Abgangsart|| 02.05.2023"),
         QStringLiteral("<1000|<1000|<1000|<8000 / 1. Schlüssel|2. Schlüssel|3. Schlüssel|Klartext / "
                        "SGL|JG|Abgangs-art| style 9"),
         {}},
        {51, QStringLiteral("WB"), false, true, QStringLiteral("Schlüsseltabelle Abgangsart|| 02.05.2023"), k2, {}},
        {51, QStringLiteral("GY"), false, false, QStringLiteral("Schlüsseltabelle Abgangsart|| 02.05.2023"),
         QStringLiteral("<1400|<1400|<8000 / 1. Schlüssel|2. Schlüssel|Klartext / Jahrgang|Abgangsart| style 9"), {}},
        {91, QStringLiteral("GY"), false, false, QStringLiteral("Schlüsseltabelle Fehler|| 02.05.2023"), {},
         {QStringLiteral("H: Harter Fehler"), QStringLiteral("M: Muß-Fehler"), QStringLiteral("K: Hinweis"), QString(),
          QString()}},
        {115, QStringLiteral("GY"), false, false,
         QStringLiteral("Schulnummer: 123456  Prüfung der KLD323-Daten||vom 02.05.2023"),
         QStringLiteral("<3000|<3000|2000 / Fehlerposition|Fehlercode|Detailtabelle style 9"), {}},
        {200, QStringLiteral("GY"), false, false, QStringLiteral("Satzprüfung||vom 02.05.2023"),
         QStringLiteral("<1000|<6000|<1000|1500 / Fehler-|Fehlerbeschreibung|Fehler-|Detail- / code||art|tabelle style 9"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.list) + " " + c.schoolForm.toStdString());
        setSchool(c.schoolForm, c.vocational, c.adultEducation);
        // Without the reset, the table format and titles the stub stored for list 115 would still
        // be set when list 200 runs after it.
        t.app.print = {};
        t.app.print.PrintListCode = c.list;
        const QList<PageSeen> pages = run();
        // The loop below indexes three pages, so a different count must stop the test here.
        ASSERT_EQ(pages.size(), 3);
        EXPECT_EQ(preview->window().PageCount, 3);
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(pages[p].header, c.header) << "page " << p + 1;
            EXPECT_EQ(pages[p].footer, u"|Seite " + QString::number(p + 1));
            EXPECT_EQ(pages[p].paragraphs, c.paragraphs) << "page " << p + 1;
            // Page 1 gets its column header from the printout itself.
            const QStringList expected = p == 0 || c.table.isEmpty() ? QStringList() : QStringList{c.table};
            EXPECT_EQ(pages[p].tables, expected) << "page " << p + 1;
        }
    }
}

TEST_F(PageHeadersTest, TeacherIdentNumbersPrintTheirGroupHeaderOnEveryPage)
{
    // This list has two tables at the top of page 2: the group header, which page 1 has too, and
    // below it the column header, which page 1 does not get from the page start.
    t.app.print.PrintListCode = 201;
    const QList<PageSeen> pages = run();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[1].header, QStringLiteral("Lehreridentnummern aus Vorgabedaten|123456|02.05.2023"));
    EXPECT_EQ(pages[0].tables, QStringList{QStringLiteral("^5000|^6600 / Lehrername|Identnummer style 9")});
    EXPECT_EQ(pages[1].tables,
              (QStringList{QStringLiteral("^5000|^6600 / Lehrername|Identnummer style 9"),
                           QStringLiteral("^2500|^2500|^800|^800|^800|^800|^2400|^1000 / "
                                          "Nachname|Vorname|Tag|Monat|Jahr|Geschl.|Ident-Nr. style 9")}));
}

TEST_F(PageHeadersTest, FormPartsRepeatTheirColumnHeaderFromPageTwoOn)
{
    struct Case {
        int form;
        QString schoolForm;
        QString model;
        QString header;
        QStringList tables;
        int lineCount;
        int section = 0;
    };
    // For forms 402 and 405 the section decides which column header is repeated, or whether there
    // is one. Form 402 for "WB" shows both: part 1 repeats a group header in style 7 and a column
    // header in style 9, part 4 repeats nothing. Rows that leave out the section run with 0.
    const Case cases[] = {
        {403, QStringLiteral("GY"), QStringLiteral("1"), QStringLiteral("LID123|Gymnasium Nord   123456|vom 02.05.2023"),
         {QStringLiteral("<990|<2500|<400|<400|<600|<300|<500|<400|<400|<400|<575|<575|<750|>750|>750|>750|>1000|>1000|"
                         ">1000 / Abk.|Name, Vorname|T|M|J|M|Nat.|RV|BA|ES|Lehr-|Fach|Aus-/|Pfl.std.|Ert.Unt.|Ert.Unt.|"
                         "n. unterr.|Mehr-|Minder- / |||||W|||||amt|rich-tung|Fortb. fach|soll|lt.LID|lt.UVD|Tätigk.|"
                         "leistung|leistung style 9")},
         0},
        // The class list of "GM" has the header of its group; one blank line and the header block's.
        {405, QStringLiteral("GM"), QStringLiteral("45"), QStringLiteral("KLD323|Gymnasium Nord   123456|vom 02.05.2023"),
         {QStringLiteral("<430|<550|<450|<550|<650|<650|<650|<650|<650|<650|<1150|<650|>850|<300|>800|>700 / "
                         "Adr|Jg|P|TKM|Schul|Kl.-|Org.-|Jg|FSP1|FSP2|Intensivpäd.|Ref.-|Lehrer-||Schüler|Ausl.- / "
                         "||||glied.|art|form|(TK)|||Förd. SBH|päd-|kurzb.||insg.|zahl style 9")},
         3, 1},
        // Origin rows only in the main survey.
        {405, QStringLiteral("GY"), QStringLiteral("45"), QStringLiteral("KLD323|Gymnasium Nord   123456|vom 02.05.2023"),
         {}, 2, 2},
        // The further-education leavers in their part 4: no group and no column header.
        {402, QStringLiteral("WB"), QStringLiteral("45"), QStringLiteral("SCD012|Gymnasium Nord   123456|vom 02.05.2023"),
         {}, 2, 4},
        {402, QStringLiteral("WB"), QStringLiteral("45"), QStringLiteral("SCD012|Gymnasium Nord   123456|vom 02.05.2023"),
         {QStringLiteral("^1700|^350|^2550|^4600 / Bildungsgang||Summe der Abg.|Abgänger/innen nach Abgangsarten style 7"),
          QStringLiteral("^850|^850|^350|^1275|^1275|^850|^1275|^1275|350|^850 / Sem.-|Kenn-||Zus.|Ausl.|Abg.-|"
                         "Geburts-|Staats-||Zus. / Nr.|zeichen||||art|jahr|angeh.|| style 9")},
         5, 1},
        {402, QStringLiteral("GY"), QStringLiteral("45"), QStringLiteral("SCD012|Gymnasium Nord   123456|vom 02.05.2023"),
         {QStringLiteral("^14500 / Bemerkung style 9")}, 3, 3},
        {418, QStringLiteral("GY"), QStringLiteral("45"), QStringLiteral("Wahlpflichtunt.|Gymnasium Nord   123456|vom 02.05.2023"),
         {QStringLiteral("^6000|^1000|^1000 / Bezeichnung des Angebots|1. Fach|2. Fach style 9")}, 3},
        {412, QStringLiteral("GY"), QStringLiteral("45"),
         QStringLiteral("Zuwanderungsgesch.|Gymnasium Nord   123456|vom 02.05.2023"),
         {QStringLiteral("^8000 / Schülerinnen und Schüler mit Zuwanderungsgeschichte style 9"),
          QStringLiteral("^2000|^6000 / |darunter style 9"),
          QStringLiteral("^1000|^1000|^2000|^2000|^2000 / ||nicht in Deutschland|mit mindestens einem|mit / "
                         "||geboren|nicht in Deutschland|nichtdeutscher / ||mit Zuzug|geborenen Elternteil|"
                         "Verkehrssprache / ||||in der Familie style 9"),
          QStringLiteral("<1000|<1000|<2000|^2000|^2000 / |||| / Klassen|||| / kurzbe-|zusammen||| / zeichnung|||| / "
                         "|||| style 9")},
         11},
        {406, QStringLiteral("BK"), QStringLiteral("45"),
         QStringLiteral("Abiturpr.ergeb.|Gymnasium Nord   123456|vom 02.05.2023"),
         {QStringLiteral("^700|^600|^600|^600|^700|^700|^700|^1400|^600|<2450 / "
                         "Lfd.|Schul|Fach-|Abg.-|Geb.-|Ge-|Staat|Prüfungs-|Note|Bemerkung/Aktenzeichen / "
                         "Nr.|gl.|kl.|art|jahr|schl.|sang.|status||bei Ausnahmegenehmigung style 9")},
         3},
        // "PS" gets the twelve columns its rows have (no bilingual column);
        // the word follows B01MODEL.
        {404, QStringLiteral("PS"), QStringLiteral("1"), QStringLiteral("UVD223|Gymnasium Nord   123456|vom 02.05.2023"),
         {QStringLiteral("<800|<800|<850|<800|<800|<800|<800|>850|<800|<850|>750|>750 / "
                         "Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln. / "
                         "art|Einh.-|anderer|||dungs-|Gruppe|minuten||kurzbez.|Insg.|Weibl. / "
                         "|Nr.|Schulen|||gang||||||| style 9")},
         0},
        {404, QStringLiteral("GY"), QStringLiteral("1"), QStringLiteral("UVD223|Gymnasium Nord   123456|vom 02.05.2023"),
         {QStringLiteral("<800|<800|<850|<800|<800|<800|<800|<850|<800|<850|<750|<750|<800 / "
                         "Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.|Biling. / "
                         "art|Einh.-|anderer|||dungs-|Gruppe|minuten||kurzbez.|zus.|weibl.|Unt. / "
                         "|Nr.|Schulen|||gang||||||| style 9")},
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + " " + c.schoolForm.toStdString() + " part " + std::to_string(c.section));
        // Must come before run(), because the stub copies the number into the window while the
        // preview loads.
        g_section = c.section;
        // The two flags follow from the form: "BK" is vocational, "WB" adult education, and the
        // other forms are general schools.
        setSchool(c.schoolForm, c.schoolForm == u"BK", c.schoolForm == u"WB");
        env.values.B01MODEL = c.model;
        t.app.print = {};
        t.app.print.PrintFormCode = c.form;
        const QList<PageSeen> pages = run();
        ASSERT_EQ(pages.size(), 3);
        // The printout writes its own title on page 1.
        EXPECT_TRUE(pages[0].header.isEmpty());
        EXPECT_TRUE(pages[0].tables.isEmpty());
        // Starts at page 2, so the footer of page 1 is not checked for forms.
        for (int p = 1; p < 3; ++p) {
            EXPECT_EQ(pages[p].header, c.header);
            EXPECT_EQ(pages[p].footer, u"|Seite " + QString::number(p + 1));
            EXPECT_EQ(pages[p].tables, c.tables);
        }
        // Read once after the run, so it is the value left behind by the last page. It is not the
        // number of header rows: form 405 part 1 repeats a header of two rows and expects 3, while
        // part 2 has no table and expects 2.
        EXPECT_EQ(preview->window().PageLineCount, c.lineCount);
        // A filled teacher printout draws its tables with style 9, all others with 7.
        EXPECT_EQ(preview->document().TableStyle(), c.form == 403 ? 9 : 7);
    }
}

TEST_F(PageHeadersTest, PagesAfterTheFormTableEndedGetTheFooterOnly)
{
    // Form 418 repeats a title and a table header in the test above; here the flag alone must
    // suppress both, and only the page number remains.
    g_endFormTable = true;
    t.app.print.PrintFormCode = 418;
    const QList<PageSeen> pages = run();
    ASSERT_EQ(pages.size(), 3);
    for (int p = 1; p < 3; ++p) {
        EXPECT_TRUE(pages[p].header.isEmpty());
        EXPECT_EQ(pages[p].footer, u"|Seite " + QString::number(p + 1));
        EXPECT_TRUE(pages[p].tables.isEmpty());
    }
}

TEST_F(PageHeadersTest, AFilledTeacherPrintoutDrawsItsTablesWithStyleNine)
{
    t.app.print.PrintFormCode = 403;
    run();
    EXPECT_EQ(preview->document().TableStyle(), 9);
    // The second run differs only in asking for a blank form. That takes the teacher form from
    // style 9 back to 7, and the document is left with a bold font of size 9.
    t.app.print.PrintFormCode = 403;
    t.app.print.PrintBlankForm = true;
    run();
    EXPECT_EQ(preview->document().TableStyle(), 7);
    EXPECT_EQ(preview->document().FontSize(), 9);
    EXPECT_TRUE(preview->document().FontBold());
}

}  // namespace
