/*
 * Prints code tables through the real print preview and compares the result line by line with the
 * expected rows. A test picks the school and the sort flag, then calls print with a list code; the
 * preview builds its document while a recorder notes the report events, which are turned into
 * plain strings. The sort flags and the file suffix live in the application state and outlast a
 * single print, so tests set them anew before they rely on them. The last test goes one step
 * further and writes a PDF, whose text is read back page by page.
 */
#include "errors/CodeTablePrintouts.h"

#include "core/App.h"
#include "errors/PrintPreview.h"
#include "platform/report/ReportEvent.h"
#include "platform/report/PdfExport.h"
#include "plausi/PlausiState.h"
#include "support/FakePrintEnvironment.h"
#include "support/InstalledSchool.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace errors;
using platform::report::Recorder;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;

namespace {

// Names the one sort flag a test wants set; None clears them all, and sortBy does the translation.
enum class Sort { None, Key1, Key2, Text };

class CodeTablePrintoutsTest : public testing::Test {
protected:
    CodeTablePrintoutsTest() : t(QStringLiteral("100002")) {}

    void SetUp() override { school(QStringLiteral("100002"), QStringLiteral("GY")); }

    // Logs in first and then overrides the form and the kind of school, so the values given here
    // are the ones that count for the printout. The two kind flags are kept opposite to each
    // other.
    void school(const QString& number, const QString& form, bool vocational = false)
    {
        t.logIn(number);
        t.app.school.SchoolForm = form;
        t.app.school.IsVocationalCollege = vocational;
        t.app.school.IsGeneralSchool = !vocational;
        // The print environment carries its own copy of the school form, which has to agree with
        // the one in the application state.
        env.values.B01SFKZ = form;
    }
    void sortBy(Sort s)
    {
        plausi::PlausiState& f = plausi::State(t.app);
        // All four flags are written on each call, so nothing of an earlier sort order survives.
        f.ByKey1 = s == Sort::Key1;
        f.ByKey2 = s == Sort::Key2;
        f.ByKey3 = false;
        f.ByText = s == Sort::Text;
    }
    // Paragraphs as "¶ text", tables as "format : cells" per row.
    QStringList print(int listCode)
    {
        // The recorder belongs to the fixture and is used by several prints in one test; without
        // clearing it, the lines of the previous list would come first.
        recorder.clear();
        t.app.print.PrintListCode = listCode;
        PrintPreview preview(t.app, env);
        // The observer must be attached before Load, because Load is what builds the document and
        // produces the events.
        preview.document().SetObserver(&recorder);
        preview.Load();
        // A message box during the print counts as a failure, and its text is put into the test
        // output.
        EXPECT_TRUE(t.ui.messages.isEmpty()) << (t.ui.messages.isEmpty() ? "" : t.ui.messages[0].text.toStdString());
        QStringList out;
        for (const ReportEvent& e : recorder.events()) {
            // The font is written behind the text, so a bold 10 pt title "Mehrleistung:" becomes
            // "¶ Mehrleistung: [bold 10]" and an empty 8 pt paragraph becomes "¶  [8]". A table
            // yields one line per row, each led by the column format. Other kinds of events are
            // left out.
            if (e.kind == ReportEventKind::Paragraph)
                out.append(u"¶ " + e.text + (e.font.bold ? u" [bold " : u" [") + QString::number(e.font.size) + u']');
            else if (e.kind == ReportEventKind::Table)
                for (const QStringList& row : e.table.rows)
                    out.append(e.table.formatRow() + u" : " + row.join(u'|'));
        }
        return out;
    }

    // The recorder keeps its events after the preview inside print has been destroyed, so tests
    // may still look at single events afterwards.
    testing_support::InstalledSchool t;
    testing_support::FakePrintEnvironment env;
    Recorder recorder;
};

TEST_F(CodeTablePrintoutsTest, RowsInTheOrderOfTheSortFlags)
{
    struct Case {
        int list;
        Sort sort;
        QStringList rows;
        QString suffix;
    };
    // Column format and separator as print writes them in front of each row of these two-column
    // lists.
    const QString k1 = QStringLiteral("<1500|<8000 : ");
    // The primary school's non-teaching activities (area 3) of the sample
    // table beside the four named ones, in the order of their keys.
    QStringList activities;
    for (const char* key : {"310", "315", "320", "321", "326", "330", "340", "530", "540", "550", "600", "605", "610",
                            "620", "630", "640", "645", "720", "915", "937", "970"})
        activities.append(k1 + QString::fromLatin1(key) + u"|Tätigkeit " + QString::fromLatin1(key) + u" (Beispieldaten)");
    // Merges the named rows into the activities by key: 30 and 31 come first, then the seven
    // activities 310 to 340, then 510 and 520, then the rest from 530 on. A change to the activity
    // list above has to keep that split at seven.
    const QStringList byKey = QStringList{k1 + u"30|Anrechnung Schulleitung (Beispieldaten)",
                                          k1 + u"31|Anrechnung Beratung (Beispieldaten)"}
                              + activities.mid(0, 7)
                              + QStringList{k1 + u"510|Schulleitung (Beispieldaten)",
                                            k1 + u"520|Fachbetreuung (Beispieldaten)"}
                              + activities.mid(7);
    // By text, "Anrechnung Beratung" (31) comes before "Anrechnung Schulleitung" (30), and
    // "Fachbetreuung" (520) before "Schulleitung" (510). The activities follow as a block, since
    // their texts all begin with "Tätigkeit"; their three-digit keys make text order and key order
    // the same there.
    const QStringList byText = QStringList{k1 + u"31|Anrechnung Beratung (Beispieldaten)",
                                           k1 + u"30|Anrechnung Schulleitung (Beispieldaten)",
                                           k1 + u"520|Fachbetreuung (Beispieldaten)",
                                           k1 + u"510|Schulleitung (Beispieldaten)"}
                               + activities;
    // The cases are chosen so that text order and key order can be told apart. Key 00 leads the
    // religions by key but stands third by text, as "ohne Bekenntnis"; SW comes before SP because
    // "Sozialwissenschaften" sorts before "Sport".
    const Case cases[] = {
        // At the program's start no flag is set: the religions sort by their text.
        {64, Sort::None,
         {k1 + u"Schlüssel|Klartext", k1 + u"EV|evangelisch (Beispieldaten)", k1 + u"IS|islamisch (Beispieldaten)",
          k1 + u"00|ohne Bekenntnis (Beispieldaten)", k1 + u"OR|orthodox (Beispieldaten)",
          k1 + u"RK|römisch-katholisch (Beispieldaten)"},
         QStringLiteral("Religionen")},
        {64, Sort::Key1,
         {k1 + u"Schlüssel|Klartext", k1 + u"00|ohne Bekenntnis (Beispieldaten)", k1 + u"EV|evangelisch (Beispieldaten)",
          k1 + u"IS|islamisch (Beispieldaten)", k1 + u"OR|orthodox (Beispieldaten)",
          k1 + u"RK|römisch-katholisch (Beispieldaten)"},
         QStringLiteral("Religionen")},
        {23, Sort::Key1, QStringList{k1 + u"Schlüssel|Klartext"} + byKey, QStringLiteral("Ermässigungen")},
        {26, Sort::Key1,
         {k1 + u"Schlüssel|Klartext", k1 + u"BW|Betriebswirtschaftslehre (Beispieldaten)", k1 + u"D|Deutsch (Beispieldaten)",
          k1 + u"E|Englisch (Beispieldaten)", k1 + u"ER|Evangelische Religionslehre (Beispieldaten)",
          k1 + u"GE|Geschichte (Beispieldaten)", k1 + u"KR|Katholische Religionslehre (Beispieldaten)",
          k1 + u"M|Mathematik (Beispieldaten)", k1 + u"MB|Maschinenbautechnik (Beispieldaten)",
          k1 + u"SP|Sport (Beispieldaten)", k1 + u"WI|Wirtschaftslehre (Beispieldaten)"},
         QStringLiteral("Aus-/Fortbildungsfach")},
        // The grammar school's examination subjects by their text.
        {61, Sort::Text,
         {k1 + u"Schlüssel|Klartext", k1 + u"BI|Biologie (Beispieldaten)",
          k1 + u"CH|Chemie (Beispieldaten)",
          k1 + u"D|Deutsch (Beispieldaten)",
          k1 + u"E|Englisch (Beispieldaten)",
          k1 + u"EK|Erdkunde (Beispieldaten)",
          k1 + u"ER|Evangelische Religionslehre (Beispieldaten)",
          k1 + u"F|Französisch (Beispieldaten)",
          k1 + u"GE|Geschichte (Beispieldaten)",
          k1 + u"IF|Informatik (Beispieldaten)",
          k1 + u"KR|Katholische Religionslehre (Beispieldaten)",
          k1 + u"KU|Kunst (Beispieldaten)",
          k1 + u"L|Latein, neu einsetzend (Beispieldaten)",
          k1 + u"M|Mathematik (Beispieldaten)",
          k1 + u"MU|Musik (Beispieldaten)",
          k1 + u"PA|Pädagogik (Beispieldaten)",
          k1 + u"PH|Physik (Beispieldaten)",
          k1 + u"SW|Sozialwissenschaften (Beispieldaten)",
          k1 + u"SP|Sport (Beispieldaten)"},
         QStringLiteral("Abiturfächer")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        sortBy(c.sort);
        // Cleared for each case, because two cases in a row expect "Religionen" and the second
        // could otherwise pass on the suffix left by the first.
        t.app.print.PrintFileSuffix.clear();
        const QStringList lines = print(c.list);
        EXPECT_EQ(lines, c.rows);
        EXPECT_EQ(t.app.print.PrintFileSuffix, c.suffix);
    }
    // Sorted by text the Ermgrund rows change places.
    sortBy(Sort::Key1);
    // mid(1) drops the column header, which leaves just the data rows.
    EXPECT_EQ(print(23).mid(1), byKey);
    sortBy(Sort::Text);
    EXPECT_EQ(print(23).mid(1), byText);
}

TEST_F(CodeTablePrintoutsTest, RefusalsAndEmptyTablesPrintTheMessageAndKeepTheSuffix)
{
    struct Case {
        QString school;
        QString form;
        int list;
        QString message;
    };
    // Each case needs its own school and form, since whether a list is refused or merely empty
    // depends on them. The primary school's form is "G " with a trailing blank.
    const Case cases[] = {
        {QStringLiteral("100002"), QStringLiteral("GY"), 11, QStringLiteral("Keine Daten für diese Schule vorhanden!")},
        {QStringLiteral("100001"), QStringLiteral("G "), 61,
         QStringLiteral("Für diese Schulform werden keine Abiturfächer eingetragen!")},
        {QStringLiteral("100002"), QStringLiteral("GY"), 29, QStringLiteral("Keine Daten für diese Schulform vorhanden!")},
        {QStringLiteral("100006"), QStringLiteral("WB"), 43, QStringLiteral("Keine Daten für diese Schulform vorhanden!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        school(c.school, c.form);
        // A marker value: a printout that ends in a message must leave the suffix of the previous
        // print as it was.
        t.app.print.PrintFileSuffix = QStringLiteral("Vorheriger");
        // The message is the third of three bold 12 pt paragraphs, after two empty ones, and no
        // table row is printed at all.
        EXPECT_EQ(print(c.list), (QStringList{QStringLiteral("¶  [bold 12]"), QStringLiteral("¶  [bold 12]"),
                                             u"¶ " + c.message + u" [bold 12]"}));
        EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("Vorheriger"));
        // Looks at the recorded event itself, three from the end, because the strings made by
        // print do not carry the alignment.
        const ReportEvent& last = recorder.events()[recorder.events().size() - 3];
        EXPECT_EQ(last.kind, ReportEventKind::Paragraph);
        EXPECT_EQ(int(last.align), 1);
    }
}

TEST_F(CodeTablePrintoutsTest, ExtraAndReducedTeachingPrintTwoSections)
{
    sortBy(Sort::None);
    const QString f = QStringLiteral("<1200|<9000 : ");
    // Each section has its own bold title and column header, and two empty 8 pt paragraphs
    // separate them; none follow the second section. With no sort flag set the rows stand in the
    // text order of their keys, which is why 100 comes between 10 and 11 and 200 directly after
    // 20.
    EXPECT_EQ(print(28), (QStringList{
                             QStringLiteral("¶ Mehrleistung: [bold 10]"),
                             f + u"Schlüssel|Klartext",
                             f + u"10|Mehrarbeit, angeordnet (Beispieldaten)",
                             f + u"100|Mehrleistung 100 (Beispieldaten)",
                             f + u"11|Mehrarbeit, freiwillig (Beispieldaten)",
                             f + u"110|Mehrleistung 110 (Beispieldaten)",
                             f + u"150|Mehrleistung 150 (Beispieldaten)",
                             f + u"160|Mehrleistung 160 (Beispieldaten)",
                             f + u"170|Unterrichtsmehrbedarf (Beispieldaten)",
                             f + u"180|Vertretungsunterricht (Beispieldaten)",
                             QStringLiteral("¶  [8]"),
                             QStringLiteral("¶  [8]"),
                             QStringLiteral("¶ Minderleistung: [bold 10]"),
                             f + u"Schlüssel|Klartext",
                             f + u"20|Teilzeit in der Woche (Beispieldaten)",
                             f + u"200|Minderleistung 200 (Beispieldaten)",
                             f + u"210|Minderleistung 210 (Beispieldaten)",
                             f + u"220|Minderleistung 220 (Beispieldaten)",
                             f + u"230|Minderleistung 230 (Beispieldaten)",
                             f + u"240|Minderleistung 240 (Beispieldaten)",
                             f + u"250|Minderleistung 250 (Beispieldaten)",
                             f + u"255|Minderleistung 255 (Beispieldaten)",
                             f + u"260|Minderleistung 260 (Beispieldaten)",
                             f + u"270|Minderleistung 270 (Beispieldaten)",
                             f + u"275|Minderleistung 275 (Beispieldaten)",
                             f + u"290|Minderleistung 290 (Beispieldaten)",
                             f + u"310|Schwerbehinderung (Beispieldaten)",
                             f + u"350|Minderleistung 350 (Beispieldaten)",
                             f + u"360|Minderleistung 360 (Beispieldaten)",
                             f + u"370|Teilzeit aus Altersgründen (Beispieldaten)",
                         }));
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("ZuvielZuwenigUnterricht"));
}

TEST_F(CodeTablePrintoutsTest, ClassKindsOfAVocationalCollegeStandUnderThreeColumns)
{
    school(QStringLiteral("100005"), QStringLiteral("BK"), true);
    // K2 is inserted before K1 on purpose, so that the stored order differs from the key order and
    // the two prints below cannot give the same result by chance.
    for (const char* row : {"K2|Teilzeit", "K1|Vollzeit"})
        t.keyTables(QStringLiteral("INSERT INTO ZulKlArt (Schulform, KlArt, Bezeichnung) VALUES ('BK', ?, ?)"),
                    {QString::fromUtf8(row).section(u'|', 0, 0), QString::fromUtf8(row).section(u'|', 1)});
    const QString f = QStringLiteral("<1200|<1200|<7500 : ");
    sortBy(Sort::Key1);
    QStringList lines = print(33);
    // Four lines precede the two class kinds. The size is asserted first so that the comparison
    // from index 4 on covers exactly the rest of the printout.
    ASSERT_EQ(lines.size(), 6);
    // The middle of the three columns is empty for both rows, which shows as two bars in a row.
    EXPECT_EQ(lines.mid(4), (QStringList{f + u"K1||Vollzeit", f + u"K2||Teilzeit"}));
    // The second partial key adds no sort clause: the rows come as stored.
    sortBy(Sort::Key2);
    lines = print(33);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(4), (QStringList{f + u"K2||Teilzeit", f + u"K1||Vollzeit"}));
}

TEST_F(CodeTablePrintoutsTest, LeavingKindsOfGeneralSchoolsEndWithTheNotes)
{
    for (const char* row : {"2|Abitur|13", "1|Versetzung|10", "9|alt|-1"}) {
        const QStringList cells = QString::fromUtf8(row).split(u'|');
        // The cells are inserted as kind, description and leaving year, but the printout puts the
        // year first: "2|Abitur|13" comes out as "13|2|Abitur".
        t.keyTables(QStringLiteral("INSERT INTO Abgangsart (SF, Art, Beschreibung, AbgangsJG) VALUES ('GY', ?, ?, ?)"),
                    {cells[0], cells[1], cells[2]});
    }
    sortBy(Sort::Key2);
    const QStringList lines = print(51);
    const QString f = QStringLiteral("<1400|<1400|<8000 : ");
    ASSERT_EQ(lines.size(), 9);
    // The row with year -1 is not printed: the two valid rows are followed at once by the empty
    // paragraph that leads to the notes.
    EXPECT_EQ(lines.mid(2, 2), (QStringList{f + u"10|1|Versetzung", f + u"13|2|Abitur"}));
    EXPECT_EQ(lines[4], QStringLiteral("¶  [8]"));
    EXPECT_TRUE(lines.last().startsWith(u"¶ In der SCD012 von KVQPC wird dem Benutzer")) << lines.last().toStdString();
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("Abgangsart"));
}

// The pages of a PDF file as pdftotext reads them.
QStringList pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // If the tool cannot be started, takes longer than 30 seconds or exits with an error, the list
    // is empty, and the caller notices by its page count.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // The tool closes each page with a form feed, so "a\fb\f" splits into "a", "b" and an empty
    // remainder, which is removed below and must not count as a page.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

TEST_F(CodeTablePrintoutsTest, ACodeTableOfThreePagesShowsItsHeaderOnEveryPage)
{
    // Keys are padded to three digits, from Z001 to Z250, so their text order is also their
    // numeric order and number 250 sorts behind the other inserted rows.
    for (int i = 1; i <= 250; ++i)
        t.keyTables(QStringLiteral("INSERT INTO Religionen (Schlüssel, Klartext) VALUES (?, ?)"),
                    {QStringLiteral("Z%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("Religion Nummer %1").arg(i)});
    sortBy(Sort::Key1);
    t.app.print.PrintListCode = 64;
    PrintPreview preview(t.app, env);
    preview.Load();
    // With fewer pages the checks below would say little about repeated headers, so the test stops
    // here.
    ASSERT_GE(preview.LastPage(), 3);
    const QString path = t.path(QStringLiteral("Religionen.pdf"));
    ASSERT_TRUE(platform::report::WritePdf(preview.document(), path).ok());
    const QStringList pages = pdfPages(path);
    // The page count of the preview and that of the written file must agree; this also catches an
    // empty list from a failed text extraction.
    ASSERT_EQ(pages.size(), preview.LastPage());
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The title, the date and the page number are looked for on each page, not just on the
        // first. The word "Klartext" can serve as the mark of the column header because the
        // inserted religions do not contain it.
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Schlüsseltabelle Religionen"))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("02.05.2023")));
        EXPECT_TRUE(pages[i].contains(u"Seite " + QString::number(i + 1)));
        // One column header per page.
        EXPECT_EQ(pages[i].count(QStringLiteral("Klartext")), 1) << pages[i].toStdString();
    }
    // Finding the last inserted record on the last page shows that the end of the table was not
    // lost over the page breaks.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Religion Nummer 250")));
}

}  // namespace

