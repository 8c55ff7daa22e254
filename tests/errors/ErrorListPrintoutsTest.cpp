/*
 * Prints error lists and the error catalogue through the print preview and compares them line by
 * line. The fixture fills the rule table with known texts; a test then inserts findings, sets the
 * list code and any options in the application state, and reads back the recorded report events as
 * strings. A finding appears only together with a matching rule, so findings without a usable rule
 * serve as counterexamples. Some helpers are also tested directly, such as the position text and
 * the search criteria for leavers. The catalogue tests reuse the fixture but empty the rule table
 * first.
 */
#include "errors/ErrorListPrintouts.h"

#include "core/App.h"
#include "errors/PrintPreview.h"
#include "platform/report/Page.h"
#include "platform/report/ReportEvent.h"
#include "platform/report/TextMetrics.h"
#include "plausi/PlausiState.h"
#include "support/FakePrintEnvironment.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace errors;
using platform::report::Recorder;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;

namespace {

// What a printout put into the document: paragraphs as "¶ text" (bold and
// size where set), tables as their rows, each row's cells joined by "|".
QStringList printed(const Recorder& recorder)
{
    QStringList out;
    // Events other than paragraphs and tables are skipped, so the line numbers used in the tests
    // count printed lines and not events.
    for (const ReportEvent& e : recorder.events()) {
        if (e.kind == ReportEventKind::Paragraph) {
            out.append(u"¶ " + e.text + (e.font.bold ? u" [bold " : u" [") + QString::number(e.font.size) + u']');
        } else if (e.kind == ReportEventKind::Table) {
            // The column format is repeated in front of each row, so a comparison of rows also
            // covers the column widths.
            for (const QStringList& row : e.table.rows)
                out.append(e.table.formatRow() + u" : " + row.join(u'|'));
        }
    }
    return out;
}

// Stands for a grammar school, number 100002, with a small rule table of its own. The tests add
// findings with f or finding and print with print; the recorder keeps the events of the latest
// print for tests that need more than its text.
class ErrorListPrintoutsTest : public testing::Test {
protected:
    ErrorListPrintoutsTest() : t(QStringLiteral("100002")) {}

    void SetUp() override
    {
        t.app.school.SchoolForm = QStringLiteral("GY");
        t.app.school.IsGeneralSchool = true;
        env.values.B01SFKZ = QStringLiteral("GY");
        env.values.Kurzbez = QStringLiteral("Gymnasium");
        // Replaces one rule: the existing row for the same form, code and school form is deleted
        // first, so the new text is the only one that can be found. The last argument goes into
        // Quilma_KVQPC; the rules with 1 or 2 are printed in the tests below, the one with 3 is
        // not.
        const auto rule = [this](int bc, const char* fc, const char* text, const char* mk, const char* sf, int q) {
            // The printouts show this fixture's texts, not the sample catalogue's.
            t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = ? AND FC = ? AND SF = ?"),
                        {bc, QString::fromUtf8(fc), QString::fromUtf8(sf)});
            t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (BC, FC, FBeschreibung, MK, SF, Quilma_KVQPC) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {bc, QString::fromUtf8(fc), QString::fromUtf8(text), QString::fromUtf8(mk),
                         QString::fromUtf8(sf), q});
        };
        // The rules marked GY belong to the fixture's school. Those marked BK serve as rules of a
        // foreign school form, and later as the vocational college's own; code AF exists for both.
        rule(8, "CA1", "Klasse ohne Jahrgang", "H", "GY", 1);
        rule(8, "CD", "Schülerzahl fehlt", "M", "GY", 2);
        rule(8, "TJ", "Jahrgang ungewöhnlich", "K", "GY", 1);
        rule(8, "ZZ", "nicht von diesem Programm geprüft", "H", "GY", 3);
        rule(8, "CB", "Regel einer anderen Schulform", "H", "BK", 1);
        rule(6, "BW", "Beschäftigungsart prüfen", "K", "GY", 1);
        rule(7, "UC", "Unterrichtseinheit doppelt", "H", "GY", 1);
        rule(9, "LD", "Angabe fehlt", "M", "GY", 1);
        rule(11, "AF", "Abgangsart unzulässig", "H", "GY", 1);
        rule(11, "DA3", "Abschluss prüfen", "M", "BK", 1);
        rule(11, "AF", "Abgangsart unzulässig", "H", "BK", 1);
        rule(18, "SP1", "Sprachstand", "K", "GY", 1);
        rule(18, "SP2", "Sprachstand hart", "H", "GY", 1);
    }
    // Writes one finding straight into the table of check results. The art is "1" for hard errors,
    // "2" for must errors and "3" for hints; without the last argument the detail is Null.
    void finding(const QString& school, int beleg, const QString& id, const QString& symbol, const QString& art,
                 const QVariant& info = {})
    {
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol, ART, Info) VALUES (?, ?, ?, ?, ?, ?)"),
                {school, beleg, id, symbol, art, info});
    }
    // Short form for findings of the fixture's own school.
    void f(int beleg, const QString& id, const QString& symbol, const QString& art, const QVariant& info = {})
    {
        finding(QStringLiteral("100002"), beleg, id, symbol, art, info);
    }
    QStringList print(int listCode)
    {
        // Several tests print more than once, and the events of the earlier list would otherwise
        // stay in front of the new ones.
        recorder.clear();
        t.app.print.PrintListCode = listCode;
        PrintPreview preview(t.app, env);
        // Must come before Load, which produces the events the recorder is to see.
        preview.document().SetObserver(&recorder);
        preview.Load();
        EXPECT_TRUE(t.ui.messages.isEmpty()) << (t.ui.messages.isEmpty() ? "" : t.ui.messages[0].text.toStdString());
        return printed(recorder);
    }

    testing_support::InstalledSchool t;
    testing_support::FakePrintEnvironment env;
    Recorder recorder;
};

// The expected column formats of the error lists, with and without the descriptions. Leaving the
// descriptions out turns five columns into three.
const QString kWith = QStringLiteral("<1600|<1000|<5400|<450|<1500");
const QString kWithout = QStringLiteral("<3000|<3000|2000");

TEST_F(ErrorListPrintoutsTest, OneFormListHoldsHardThenMustThenHintsByRecordAndCode)
{
    // The findings are inserted in mixed order, so the printed order has to come from the printout
    // itself.
    f(8, QStringLiteral("05a"), QStringLiteral("TJ"), QStringLiteral("3"), QStringLiteral("JG 13"));
    f(8, QStringLiteral("05a"), QStringLiteral("CA1"), QStringLiteral("1"), QStringLiteral("i"));
    f(8, QStringLiteral("04b"), QStringLiteral("CD"), QStringLiteral("2"), QStringLiteral("0"));
    f(8, QStringLiteral("03c"), QStringLiteral("CA1"), QStringLiteral("1"));  // Null detail
    // This finding and the next two must not appear: ZZ has a rule with Quilma_KVQPC 3, CB has a
    // rule for BK only, and the last belongs to another school.
    f(8, QStringLiteral("03c"), QStringLiteral("ZZ"), QStringLiteral("1"), QStringLiteral("x"));
    f(8, QStringLiteral("03c"), QStringLiteral("CB"), QStringLiteral("1"), QStringLiteral("x"));
    finding(QStringLiteral("100003"), 8, QStringLiteral("01a"), QStringLiteral("CA1"), QStringLiteral("1"));

    // Three passes show in the result: the hard errors for 03c and 05a, then the must error for
    // 04b, then the hint for 05a. Record 05a therefore appears twice, apart from each other. The
    // Null detail of 03c prints as an empty cell, which leaves a bar at the end of the line.
    EXPECT_EQ(print(115), (QStringList{
                              QStringLiteral("¶ KLD 323 [bold 10]"),
                              kWith + u" : Fehler-|F.-|Fehlerbeschreibung|F.-|Detail-",
                              kWith + u" : position|code||art|tabelle",
                              kWith + u" : 03c|CA1|Klasse ohne Jahrgang|H|",
                              kWith + u" : 05a|CA1|Klasse ohne Jahrgang|H|i",
                              kWith + u" : 04b|CD|Schülerzahl fehlt|M|0",
                              kWith + u" : 05a|TJ|Jahrgang ungewöhnlich|K|JG 13",
                              QStringLiteral("¶  [8]"),
                              QStringLiteral("¶  [8]"),
                          }));
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("KLDPL"));

    // The same findings without descriptions: one heading row replaces the two, and the type
    // column goes along with the text.
    plausi::State(t.app).ErrorListWithDescription = false;
    // mid(1, 3) skips the title and takes the heading and the two hard errors.
    EXPECT_EQ(print(115).mid(1, 3), (QStringList{kWithout + u" : Fehlerposition|Fehlercode|Detailtabelle",
                                                 kWithout + u" : 03c|CA1|", kWithout + u" : 05a|CA1|i"}));
}

TEST_F(ErrorListPrintoutsTest, AllFormsRunOfASchoolWithOnlyHintsPrintsTheThirdPass)
{
    f(8, QStringLiteral("05a"), QStringLiteral("TJ"), QStringLiteral("3"), QStringLiteral("JG"));
    f(6, QStringLiteral("O'Brien"), QStringLiteral("BW"), QStringLiteral("3"), QStringLiteral("q"));  // a quote in the Id
    // A marker that the printout has to replace, which shows that hints alone are enough for a
    // list to count as printed.
    t.app.print.PrintFileSuffix = QStringLiteral("vorher");
    // The teacher form comes before the class form although its finding was inserted second. Forms
    // without findings leave no title and no heading behind. The quote in O'Brien has to come
    // through unchanged.
    EXPECT_EQ(print(100), (QStringList{
                              QStringLiteral("¶ LID 123 [bold 10]"),
                              kWith + u" : Fehler-|F.-|Fehlerbeschreibung|F.-|Detail-",
                              kWith + u" : position|code||art|tabelle",
                              kWith + u" : O'Brien|BW|Beschäftigungsart prüfen|K|q",
                              QStringLiteral("¶  [8]"),
                              QStringLiteral("¶  [8]"),
                              QStringLiteral("¶ KLD 323 [bold 10]"),
                              kWith + u" : Fehler-|F.-|Fehlerbeschreibung|F.-|Detail-",
                              kWith + u" : position|code||art|tabelle",
                              kWith + u" : 05a|TJ|Jahrgang ungewöhnlich|K|JG",
                              QStringLiteral("¶  [8]"),
                              QStringLiteral("¶  [8]"),
                          }));
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("GesamtPL"));
}

TEST_F(ErrorListPrintoutsTest, TeachingPositionsAndSchoolDataSheetsAndLanguageLevel)
{
    // Of an ordinary position in this list the first four characters are printed, so "0012ABCDEF"
    // becomes "0012". The word for the whole form in the next finding must be kept in full.
    f(7, QStringLiteral("0012ABCDEF"), QStringLiteral("UC"), QStringLiteral("1"), QStringLiteral("x"));
    f(7, QStringLiteral("UVD-Gesamtfehler"), QStringLiteral("UC"), QStringLiteral("1"), QStringLiteral("y"));
    QStringList rows = print(114);
    // Seven lines are the title, two heading rows, two findings and two empty paragraphs; the
    // findings therefore start at index 3.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[3], kWith + u" : 0012|UC|Unterrichtseinheit doppelt|H|x");
    EXPECT_EQ(rows[4], kWith + u" : UVD-Gesamtfehler|UC|Unterrichtseinheit doppelt|H|y");

    f(9, QStringLiteral("Betreuung"), QStringLiteral("LD"), QStringLiteral("2"), QStringLiteral("never shown"));
    f(9, QStringLiteral("Religion ev"), QStringLiteral("LD"), QStringLiteral("2"));
    // Sheet 5 limits the list to the finding for "Betreuung", so it is one line shorter than with
    // two findings.
    plausi::State(t.app).ErrorListSCD011Sheet = 5;
    rows = print(111);
    ASSERT_EQ(rows.size(), 6);
    // The detail cell stays empty although the finding carries a text.
    EXPECT_EQ(rows[3], kWith + u" : Betreuung|LD|Angabe fehlt|M|");
    // Sheet 0 sets no limit: both findings print, which makes seven lines.
    plausi::State(t.app).ErrorListSCD011Sheet = 0;
    EXPECT_EQ(print(111).size(), 7);

    // The language level: record-key order whatever the class, no detail.
    f(18, QStringLiteral("B"), QStringLiteral("SP2"), QStringLiteral("1"), QStringLiteral("d"));
    f(18, QStringLiteral("A"), QStringLiteral("SP1"), QStringLiteral("3"), QStringLiteral("d"));
    // B was inserted first and is a hard error, A is only a hint. A still prints first, since this
    // list does not go through the classes one after the other.
    rows = print(124);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[3], kWith + u" : A|SP1|Sprachstand|K|");
    EXPECT_EQ(rows[4], kWith + u" : B|SP2|Sprachstand hart|H|");
}

// A position names a whole form's findings by a word of its own
// ("UVD-Gesamtfehler"): its column holds the word on one line, never broken
// inside it, in the list of each form and with or without the descriptions.
TEST_F(ErrorListPrintoutsTest, WholeFormPositionsStandUnbrokenInTheirColumn)
{
    // The form's number in the findings, the list code that prints it, the word to be looked for
    // and a code that has a rule, without which the finding would not print.
    struct Case {
        int beleg;
        int list;
        const char* position;
        const char* code;
    };
    const Case cases[] = {
        {6, 113, "LID-Gesamtfehler", "BW"},
        {7, 114, "UVD-Gesamtfehler", "UC"},
        {8, 115, "KLD-Gesamtfehler", "CA1"},
        {11, 112, "SCD012-Gesamtfehler", "AF"},
    };
    // Measures with the report's own text metrics, so the test works with the widths the report
    // code itself computes.
    platform::report::TextMetrics metrics;
    for (const bool described : {true, false}) {
        plausi::State(t.app).ErrorListWithDescription = described;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.position) + (described ? " with descriptions" : " without"));
            // Leaves exactly one finding per case, which the count at the end relies on.
            t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
            f(c.beleg, QString::fromLatin1(c.position), QString::fromLatin1(c.code), QStringLiteral("1"), QStringLiteral("x"));
            print(c.list);
            int seen = 0;
            for (const ReportEvent& e : recorder.events()) {
                if (e.kind != ReportEventKind::Table)
                    continue;
                ASSERT_FALSE(e.table.columns.isEmpty());
                // The position is in the first column; its width is in twips, like the needed
                // width computed below.
                const int room = e.table.columns.first().width;
                // The heading rows are skipped, since their words are not positions.
                for (const QStringList& row : e.table.rows.mid(e.table.headingRows)) {
                    if (row.value(0) != QLatin1String(c.position))
                        continue;
                    ++seen;
                    // The text needs its own width in the font of this table plus the cell padding
                    // on the left and on the right.
                    const qreal needed = metrics.width(row.value(0), e.font) + 2 * platform::report::PageGeometry::kCellPaddingX;
                    EXPECT_LE(needed, room) << "the position needs " << needed << " twips, its column has " << room;
                }
            }
            // Without this count the test would also pass if the position were missing from the
            // printout, because the width check would then never run.
            EXPECT_EQ(seen, 1) << "the position is not printed";
        }
    }
}

TEST_F(ErrorListPrintoutsTest, LeaversPositionsDropTheSpecialNeedsFlag)
{
    struct Case {
        QString id;
        bool adultEducation;
        QString position;
    };
    // The flag at the end of the key is 0 or -1. A 0 is dropped and leaves "05 LE " with its
    // blank; a -1 is replaced by " SBH", which gives two blanks in "05 LE  SBH". The whole-form
    // word has no such flag and stays as it is, and for adult-education colleges the key is not
    // changed at all.
    const Case cases[] = {
        {QStringLiteral("05 LE 0"), false, QStringLiteral("05 LE ")},
        {QStringLiteral("05 LE -1"), false, QStringLiteral("05 LE  SBH")},
        {QStringLiteral("SCD012-Gesamtfehler"), false, QStringLiteral("SCD012-Gesamtfehler")},
        {QStringLiteral("05 LE -1"), true, QStringLiteral("05 LE -1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeaversErrorPosition(c.id, c.adultEducation), c.position) << c.id.toStdString();

    f(11, QStringLiteral("05 LE -1"), QStringLiteral("AF"), QStringLiteral("1"), QStringLiteral("info"));
    const QStringList rows = print(112);
    ASSERT_EQ(rows.size(), 6);
    // The first 29 characters are the column format with its closing blank. This list gives the
    // position 1850 twips instead of 1600 and takes 50 from the description.
    EXPECT_EQ(rows[1].left(29), QStringLiteral("<1850|<1000|<5350|<450|<1500 "));
    EXPECT_EQ(rows[3], QStringLiteral("<1850|<1000|<5350|<450|<1500 : 05 LE  SBH|AF|Abgangsart unzulässig|H|info"));
}

TEST_F(ErrorListPrintoutsTest, VocationalLeaverRemarksAreLookedUpByTheKeyWithBoundValues)
{
    struct Case {
        QString id;
        QString criteria;
        QVariantList values;
    };
    // A key has six parts separated by single blanks: V51SGL, V51FKNEU, V51JG, V51FSP, V51FSP2 and
    // the flag. "A01 12345 01   -1" thus holds two empty parts before its -1. An empty part
    // becomes a test for Null or blank and binds no value, so the first case has four values and
    // the second five. The conditions run from the flag back to V51SGL, and the values must follow
    // in that same order. The quote in A'1 stays in a bound value and never enters the SQL text.
    const Case cases[] = {
        {QStringLiteral("A01 12345 01   -1"),
         QStringLiteral("zSNR = ? And V51SBH = True And (IsNull(V51FSP2) Or Trim(V51FSP2) = '') And (IsNull(V51FSP) Or "
                        "Trim(V51FSP) = '') And V51JG = ? And V51FKNEU = ? And V51SGL = ?"),
         {QStringLiteral("S"), QStringLiteral("01"), QStringLiteral("12345"), QStringLiteral("A01")}},
        {QStringLiteral(" 12345 01 LE KM 0"),
         QStringLiteral("zSNR = ? And V51SBH = False And V51FSP2 = ? And V51FSP = ? And V51JG = ? And V51FKNEU = ? And "
                        "(IsNull(V51SGL) Or Trim(V51SGL) = '')"),
         {QStringLiteral("S"), QStringLiteral("KM"), QStringLiteral("LE"), QStringLiteral("01"), QStringLiteral("12345")}},
        {QStringLiteral("A'1  01   0"),
         QStringLiteral("zSNR = ? And V51SBH = False And (IsNull(V51FSP2) Or Trim(V51FSP2) = '') And (IsNull(V51FSP) Or "
                        "Trim(V51FSP) = '') And V51JG = ? And (IsNull(V51FKNEU) Or Trim(V51FKNEU) = '') And V51SGL = ?"),
         {QStringLiteral("S"), QStringLiteral("01"), QStringLiteral("A'1")}},
    };
    for (const Case& c : cases) {
        const BoundCriteria b = LeaverTrackCriteria(QStringLiteral("S"), c.id);
        EXPECT_EQ(b.criteria, c.criteria) << c.id.toStdString();
        EXPECT_EQ(b.values, c.values) << c.id.toStdString();
    }

    // From here on the fixture acts as a vocational college; the login, the form, the kind flag
    // and the print environment all have to change together.
    t.logIn(QStringLiteral("100005"));
    t.app.school.SchoolForm = QStringLiteral("BK");
    t.app.school.IsVocationalCollege = true;
    env.values.B01SFKZ = QStringLiteral("BK");
    // The record that the key "A01 12345 01   -1" leads to: its two subject columns are not filled
    // and its flag is -1, which the criterion V51SBH = True has to match. Its remark is what the
    // printout should find.
    t.survey(QStringLiteral("INSERT INTO Satz51 (zSNR, V51SGL, V51FKNEU, V51JG, V51SBH, V51MEMO) VALUES (?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("100005"), QStringLiteral("A01"), QStringLiteral("12345"), QStringLiteral("01"), -1,
              QStringLiteral("Ausnahme genehmigt")});
    finding(QStringLiteral("100005"), 11, QStringLiteral("A01 12345 01   -1"), QStringLiteral("DA3"),
            QStringLiteral("2"), QStringLiteral("info"));
    finding(QStringLiteral("100005"), 11, QStringLiteral("A01 12345 01   -1"), QStringLiteral("AF"),
            QStringLiteral("1"), QStringLiteral("info AF"));
    // A finding whose key matches no stored record; its quote also has to pass through the lookup
    // without breaking the statement.
    finding(QStringLiteral("100005"), 11, QStringLiteral("A'1 12345 02   0"), QStringLiteral("DA3"),
            QStringLiteral("2"), QStringLiteral("info"));
    const QStringList rows = print(112);
    ASSERT_EQ(rows.size(), 8);
    const QString fmt = QStringLiteral("<1850|<1000|<5350|<450|<1500 : ");
    // Code AF keeps the detail of its finding, even though a record with a remark exists for this
    // key. As a hard error it stands before the two must errors.
    EXPECT_EQ(rows[3], fmt + u"A01 12345 01    SBH|AF|Abgangsart unzulässig|H|info AF");
    EXPECT_EQ(rows[4], fmt + u"A'1 12345 02   |DA3|Abschluss prüfen|M|");  // no such row
    // For code DA3 the remark of the record takes the place of the finding's own "info". In the
    // row above no record was found, and the cell is empty instead of falling back to "info".
    EXPECT_EQ(rows[5], fmt + u"A01 12345 01    SBH|DA3|Abschluss prüfen|M|Ausnahme genehmigt");
}

TEST_F(ErrorListPrintoutsTest, RecordCheckListPrintsTheFindingsOfOneRecord)
{
    // The record key ends in a blank, and CurrentCheckId below is set with the same blank, so both
    // must be treated alike.
    f(8, QStringLiteral("05a "), QStringLiteral("TJ"), QStringLiteral("3"), QStringLiteral("h"));
    f(8, QStringLiteral("05a "), QStringLiteral("CD"), QStringLiteral("2"), QStringLiteral("m"));
    f(8, QStringLiteral("05a "), QStringLiteral("CA1"), QStringLiteral("1"));
    f(8, QStringLiteral("05a "), QStringLiteral("CB"), QStringLiteral("1"));   // another school form's rule
    f(6, QStringLiteral("05a "), QStringLiteral("BW"), QStringLiteral("3"));   // another Beleg
    f(8, QStringLiteral("06a"), QStringLiteral("CA1"), QStringLiteral("1"));   // another record
    // The form number and the record key together select the record; the list takes them from the
    // check state and not from the print settings.
    plausi::State(t.app).CurrentBeleg = 8;
    plausi::State(t.app).CurrentCheckId = QStringLiteral("05a ");
    const QString fmt = QStringLiteral("<1000|<6000|<1000|1500 : ");
    // This list has a format of its own without a position column, because the position stands in
    // the heading paragraph. The codes were inserted as TJ, CD and CA1 and come out as CA1, CD and
    // TJ.
    EXPECT_EQ(print(200), (QStringList{
                              QStringLiteral("¶  [8]"),
                              QStringLiteral("¶ Fehlerposition: 05a  [bold 10]"),
                              QStringLiteral("¶  [bold 10]"),
                              fmt + u"Fehler-|Fehlerbeschreibung|Fehler-|Detail-",
                              fmt + u"code||art|tabelle",
                              fmt + u"CA1|Klasse ohne Jahrgang|H|",
                              fmt + u"CD|Schülerzahl fehlt|M|m",
                              fmt + u"TJ|Jahrgang ungewöhnlich|K|h",
                          }));
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("Satzfehler"));

    // For a record without findings not even the heading is printed, and the suffix stays empty.
    plausi::State(t.app).CurrentCheckId = QStringLiteral("07x");
    t.app.print.PrintFileSuffix.clear();
    EXPECT_TRUE(print(200).isEmpty());
    EXPECT_TRUE(t.app.print.PrintFileSuffix.isEmpty());
}

// --- The error catalogue ----------------------------------------------------------

class ErrorCatalogueTest : public ErrorListPrintoutsTest {
protected:
    // The base class has to run first, since it sets up the school and fills the rule table, which
    // is then emptied so that the catalogue holds nothing but the rows a test inserts.
    void SetUp() override
    {
        ErrorListPrintoutsTest::SetUp();
        t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014"));
    }
    // The section title each catalogue row printed under.
    QHash<QString, QString> sections()
    {
        // Prints list 91 and maps each error code to the title printed last before its row. The
        // walk depends on the titles coming ahead of their rows.
        QHash<QString, QString> out;
        QString title;
        const QStringList lines = print(91);
        for (const QString& line : lines) {
            // An empty bold paragraph is exactly 12 characters long, 2 for the mark and 10 for "
            // [bold 10]", so longer lines have a title. "¶ LID 123 [bold 10]" has 19 characters,
            // of which the 7 from index 2 on are the title. The legend lines pass this test too,
            // but a section title replaces them before the first row. The row prefix is 20
            // characters long, and the code follows it up to the next bar.
            if (line.startsWith(u"¶ ") && line.endsWith(u"[bold 10]") && line.size() > 12)
                title = line.mid(2, line.size() - 12);
            else if (line.startsWith(u"<1200|<7500|<1200 : ") && !line.contains(u"Fehlercode"))
                out.insert(line.mid(20).section(u'|', 0, 0), title);
        }
        return out;
    }
};

TEST_F(ErrorCatalogueTest, EachRowPrintsInTheFirstSectionThatTakesIt)
{
    // Inserts a rule whose text and type do not matter here; only its form number, code and school
    // form differ.
    const auto rule = [this](int bc, const QString& fc, const QString& sf) {
        t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (BC, FC, FBeschreibung, MK, SF, Quilma_KVQPC) "
                                   "VALUES (?, ?, 'Text', 'H', ?, 1)"),
                    {bc, fc, sf});
    };
    // Both school forms get the same eight rules, so differences between the cases come from the
    // school and the options. The digits in each code repeat its form number, which makes the
    // expected tables readable.
    for (const QString& sf : {QStringLiteral("GY"), QStringLiteral("BK")}) {
        rule(6, QStringLiteral("L6"), sf);
        rule(10, QStringLiteral("S10"), sf);
        rule(12, QStringLiteral("A12"), sf);
        rule(13, QStringLiteral("R13"), sf);
        rule(14, QStringLiteral("R14"), sf);
        rule(23, QStringLiteral("D23"), sf);
        rule(25, QStringLiteral("W25"), sf);
        rule(26, QStringLiteral("X26"), sf);
    }
    struct Case {
        QString schoolForm;
        bool vocational;
        bool abiturVisible;
        bool residence;
        QHash<QString, QString> sections;
    };
    // Form 12 shows the precedence: with the Abitur item visible it goes to the Abitur section,
    // otherwise to places of residence or training places. R13 is absent from the first case,
    // where neither of those two sections is printed. R14 appears for the vocational college alone
    // and W25 for the grammar school alone. D23 and X26 are expected in no case.
    const Case cases[] = {
        {QStringLiteral("GY"), false, true, false,
         {{QStringLiteral("L6"), QStringLiteral("LID 123")},
          {QStringLiteral("S10"), QStringLiteral("SCD012")},
          {QStringLiteral("A12"), QStringLiteral("Abiturprüfungsergebnisse")},
          {QStringLiteral("W25"), QStringLiteral("Angebote im Wahlpflichtunterricht")}}},
        {QStringLiteral("GY"), false, false, true,
         {{QStringLiteral("L6"), QStringLiteral("LID 123")},
          {QStringLiteral("S10"), QStringLiteral("SCD012")},
          {QStringLiteral("A12"), QStringLiteral("Wohnorte")},
          {QStringLiteral("R13"), QStringLiteral("Wohnorte")},
          {QStringLiteral("W25"), QStringLiteral("Angebote im Wahlpflichtunterricht")}}},
        {QStringLiteral("BK"), true, false, false,
         {{QStringLiteral("L6"), QStringLiteral("LID 123")},
          {QStringLiteral("S10"), QStringLiteral("SCD012")},
          {QStringLiteral("A12"), QStringLiteral("Ausbildungsort")},
          {QStringLiteral("R13"), QStringLiteral("Ausbildungsort")},
          {QStringLiteral("R14"), QStringLiteral("Ausbildungsort")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schoolForm.toStdString() + (c.abiturVisible ? " abi" : "") + (c.residence ? " res" : ""));
        t.app.school.SchoolForm = c.schoolForm;
        t.app.school.IsVocationalCollege = c.vocational;
        t.app.school.IsGeneralSchool = !c.vocational;
        t.app.options.ResidenceSheetOption = c.residence;
        env.values.B01SFKZ = c.schoolForm;
        // The set of hidden menu items is kept across the cases, so an item hidden for one would
        // stay hidden for the next.
        env.hiddenItems.clear();
        if (!c.abiturVisible)
            env.hiddenItems.insert(QStringLiteral("mnuBelegWeitereAbi"));
        // The whole map is compared, so a row printed without being expected fails just like a
        // missing one.
        EXPECT_EQ(sections(), c.sections);
        EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("Fehlerbeschreibung"));
    }
}

TEST_F(ErrorCatalogueTest, HeadersAndTheMessageOfASchoolFormWithoutRows)
{
    t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (BC, FC, FBeschreibung, MK, SF, Quilma_KVQPC) VALUES "
                               "(6, 'L1', 'Lehrer', 'M', 'GY', 2)"));
    const QStringList lines = print(91);
    // Guards the fixed indexes used below; a shorter printout would otherwise be read past its
    // end.
    ASSERT_GE(lines.size(), 12);
    // The legend of the page start, then the first section: its column
    // header in 8 pt, the next one's in 10 pt.
    EXPECT_EQ(lines.mid(0, 3), (QStringList{QStringLiteral("¶ H: Harter Fehler [bold 10]"),
                                            QStringLiteral("¶ M: Muß-Fehler [bold 10]"),
                                            QStringLiteral("¶ K: Hinweis [bold 10]")}));
    EXPECT_EQ(lines[5], QStringLiteral("¶ LID 123 [bold 10]"));
    EXPECT_EQ(lines[6], QStringLiteral("<1200|<7500|<1200 : Fehlercode|Fehlerbeschreibung|Fehlertyp"));
    EXPECT_EQ(lines[7], QStringLiteral("<1200|<7500|<1200 : L1|Lehrer|M"));
    // Finds the first table of the document, the column header of the first section, as an event,
    // because the font and style of a table are not part of the printed strings.
    const auto header8 = std::find_if(recorder.events().begin(), recorder.events().end(), [](const ReportEvent& e) {
        return e.kind == ReportEventKind::Table;
    });
    ASSERT_NE(header8, recorder.events().end());
    EXPECT_EQ(header8->font.size, 8);
    EXPECT_TRUE(header8->font.bold);
    EXPECT_EQ(header8->tableStyle, 7);

    t.app.print.PrintFileSuffix = QStringLiteral("vorher");
    // The rule table has no row for this school form, so the catalogue must end in the message.
    // Only the environment's school form is changed, which shows that the catalogue reads it from
    // there.
    env.values.B01SFKZ = QStringLiteral("FW");
    // The first five lines are skipped because the legend at the page start is printed even when
    // no rows follow.
    EXPECT_EQ(print(91).mid(5), (QStringList{QStringLiteral("¶  [bold 12]"), QStringLiteral("¶  [bold 12]"),
                                             QStringLiteral("¶ Keine Daten für diese Schulform vorhanden! [bold 12]")}));
    // As with the other messages, the suffix of the previous print must survive.
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("vorher"));
}

}  // namespace
