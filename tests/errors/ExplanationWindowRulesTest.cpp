/*
 * Checks the rules of the explanation window as plain functions, with no window opened: the grid
 * caption, the columns with their widths and print format, the window size, the messages and the
 * page header for printing. Each test runs a table of cases in which a code and, where it matters,
 * a kind of school go in and the exact German text or number comes out. The last test joins the
 * parts: the layout from ExplanationColumns goes into an ExplanationPrintout, is printed into a
 * report document, and is read back through a recorder attached to it.
 */
#include "errors/ExplanationWindow.h"

#include "core/App.h"
#include "platform/report/Document.h"
#include "platform/report/ReportEvent.h"

#include <gtest/gtest.h>

using namespace errors;
using namespace Qt::StringLiterals;

namespace {

// The five flags are positional, so their order must match the assignments below. Nothing makes
// them exclusive; the constants below each set exactly one. The number is a parameter because one
// caption depends on it and not only on the kind of school.
core::SchoolContext schoolOf(bool general, bool special, bool college, bool waldorf, bool vocational,
                             const QString& number = u"100001"_s)
{
    core::SchoolContext s;
    s.CurrentSchoolNumber = number;
    s.IsGeneralSchool = general;
    s.IsSpecialNeedsSchool = special;
    s.IsAdultEducationCollege = college;
    s.IsWaldorfSchool = waldorf;
    s.IsVocationalCollege = vocational;
    return s;
}

const core::SchoolContext kGeneral = schoolOf(true, false, false, false, false);
const core::SchoolContext kSpecial = schoolOf(false, true, false, false, false);
const core::SchoolContext kCollege = schoolOf(false, false, true, false, false);
const core::SchoolContext kWaldorf = schoolOf(false, false, false, true, false);
const core::SchoolContext kVocational = schoolOf(false, false, false, false, true);

}  // namespace

// For BC1 in the class context the school decides the text: general schools get SGL, special-needs
// and Waldorf schools FSP, colleges Kennz. The Waldorf school numbered 864264 gets SGL / FSP,
// while kWaldorf with the default number gets plain FSP. FJ3 gives FSP even for a general school.
TEST(ExplanationWindowRulesTest, CaptionsReplacedByContextCodeAndSchool)
{
    struct Case {
        ExplanationContext context;
        QString code;
        core::SchoolContext school;
        QString caption;
    };
    const Case cases[] = {
        {ExplanationContext::Class, u"CD"_s, kGeneral, u"Mögliche Komb. für CD "_s},
        {ExplanationContext::Class, u"BC1"_s, kGeneral, u"Gültige SGL:"_s},
        {ExplanationContext::Class, u"BC1"_s, kSpecial, u"Gültige FSP:"_s},
        {ExplanationContext::Class, u"BC1"_s, kWaldorf, u"Gültige FSP:"_s},
        {ExplanationContext::Class, u"BC1"_s, schoolOf(false, false, false, true, false, u"864264"_s),
         u"Gültige SGL / FSP:"_s},
        {ExplanationContext::Class, u"BC1"_s, kCollege, u"Gültige Kennz.:"_s},
        {ExplanationContext::Class, u"FGJG1"_s, kGeneral, u"Mögl. Vorjahresjahrgänge:"_s},
        {ExplanationContext::Class, u"FJ3"_s, kGeneral, u"Gültige FSP:"_s},
        {ExplanationContext::Teacher, u"BVH"_s, kGeneral, u"Anlistung der Erm.Std/Min. mit dem Grund 170 bzw. 370"_s},
        {ExplanationContext::Teacher, u"AD525"_s, kGeneral, u"Anlistung der Erm.Std/Min. mit dem Grund 05"_s},
        {ExplanationContext::Teacher, u"BCTA"_s, kGeneral, u"BCTA "_s},
        // The replacements belong to their context.
        {ExplanationContext::Teaching, u"BC1"_s, kGeneral, u"Mögliche Komb. für BC1 "_s},
    };
    // The third argument is the caption as it stands before any replacement, here the code and a
    // space. BCTA has no replacement and comes back as "BCTA " unchanged; CD gets its prefix and
    // keeps the trailing space.
    for (const Case& c : cases)
        EXPECT_EQ(ExplanationGridCaption(c.context, c.code, c.code + u' ', c.school), c.caption)
            << c.code.toStdString();
}

TEST(ExplanationWindowRulesTest, ColumnsTakeTheirWidthsFromTheFieldNames)
{
    // The last column is 1900 wide in the grid, but the total and the print format count it as
    // 1100. The total is therefore 1100 + 1500 + 8000 + 1100 plus a margin of 500, which is 12200.
    // SBH also has two names: a long caption in the grid and the bare field name in the print
    // titles.
    const ExplanationLayout plain = ExplanationColumns(
        ExplanationContext::Teaching, u"KB"_s, {u"Fach"_s, u"Gleich / Ungleich"_s, u"Beschreibung"_s, u"SBH"_s},
        kGeneral);
    QList<int> widths;
    QStringList captions;
    for (const ExplanationColumn& c : plain.columns) {
        widths.append(c.widthTwips);
        captions.append(c.caption);
    }
    EXPECT_EQ(widths, (QList<int>{1100, 1500, 8000, 1900}));
    EXPECT_EQ(captions, (QStringList{u"Fach"_s, u"Gleich / Ungleich"_s, u"Beschreibung"_s, u"Intensivpäd.Förd.SBH"_s}));
    EXPECT_EQ(plain.totalWidth, 1100 + 1500 + 8000 + 1100 + 500);
    EXPECT_EQ(plain.printFormat, u"1100|1500|8000|1100;"_s);
    EXPECT_EQ(plain.printTitles, u"Fach|Beschreibung|SBH;"_s);

    struct Cf {
        core::SchoolContext school;
        QString first;
    };
    // The same field expression gets the caption SGL or BKZ depending on the school. value(0)
    // gives a default column when the list is empty, so a missing column fails the comparison and
    // does not index out of range.
    for (const Cf& c : {Cf{kSpecial, u"SGL"_s}, Cf{kCollege, u"BKZ"_s}})
        EXPECT_EQ(ExplanationColumns(ExplanationContext::Class, u"CF"_s, {u"Left(SGL, 1)"_s}, c.school)
                      .columns.value(0)
                      .caption,
                  c.first);

    struct Teacher {
        QString code;
        core::SchoolContext school;
        int columns;
        int total;
        QString format;
    };
    const QStringList hours{u"Pflichstundensoll"_s, u"weiteres_Pflichstundensoll"_s};
    // BCG and BCV are given the same two fields, yet BCV shows only one column. BVH and AD525 have
    // totals that are the plain sum of their print format: 4000 + 1000 + 1000 = 6000 and 4000 +
    // 1000 = 5000. An empty format means the list has none of its own.
    const Teacher teacher[] = {
        {u"BCG"_s, kWaldorf, 2, 4410, {}},
        {u"BCV"_s, kGeneral, 1, 1910, {}},
        {u"BVH"_s, kGeneral, 3, 6000, u"4000|1000|1000;"_s},
        {u"AD525"_s, kGeneral, 2, 5000, u"4000|1000;"_s},
    };
    for (const Teacher& c : teacher) {
        SCOPED_TRACE(c.code.toStdString());
        const QStringList fields = c.code == u"BVH"     ? QStringList{u"Lehrername"_s, u"Grund 170"_s, u"Grund 370"_s}
                                   : c.code == u"AD525" ? QStringList{u"Lehrername"_s, u"Grund 05"_s}
                                                        : hours;
        const ExplanationLayout l = ExplanationColumns(ExplanationContext::Teacher, c.code, fields, c.school);
        EXPECT_EQ(l.columns.size(), c.columns);
        EXPECT_EQ(l.totalWidth, c.total);
        EXPECT_EQ(l.printFormat, c.format);
    }
}

TEST(ExplanationWindowRulesTest, SizeAndEmptyMessages)
{
    struct Size {
        int rows;
        ExplanationSize size;
    };
    // One and two rows give the same height, so there is a lower limit. From 2 to 7 rows grid and
    // window both grow by 1500, and 40 rows reach 5200 and 7100. The window is 1900 higher than
    // the grid in each case, and the widths do not change with the row count.
    for (const Size& c : {Size{1, {3000, 3200, 2650, 1300}}, Size{2, {3000, 3200, 2650, 1300}},
                          Size{7, {3000, 4700, 2650, 2800}}, Size{40, {3000, 7100, 2650, 5200}}}) {
        const ExplanationSize s = ExplanationWindowSize(2000, c.rows);
        EXPECT_EQ((QList<int>{s.windowWidth, s.windowHeight, s.gridWidth, s.gridHeight}),
                  (QList<int>{c.size.windowWidth, c.size.windowHeight, c.size.gridWidth, c.size.gridHeight}))
            << c.rows;
    }
    EXPECT_EQ(ExplanationEmptyMessage(u"CG"_s).label, u"Es sind keine genehmigten Förderschwerpunkte eingetragen."_s);
    EXPECT_EQ(ExplanationEmptyMessage(u"RA2"_s).message, u"Keine gültigen Kombinationen für RA2 vorhanden."_s);
    EXPECT_EQ(ExplanationLoadErrorText(3078, u"Tabelle fehlt"_s, u"\n"_s),
              u"Fehler beim Anzeigen der Erläuterungen\nFehler = Tabelle fehlt\nFehlercode = 3078"_s);
}

TEST(ExplanationWindowRulesTest, PageHeaderTableBySchoolKind)
{
    struct Case {
        QString code;
        core::SchoolContext school;
        QString titles;  // empty: none of its own
        QString format;
    };
    // CF changes its title with the school but keeps its format. BA3 has a format without titles,
    // which differs from CD at the end of the test: that code has no header at all and must give
    // an empty optional.
    const Case cases[] = {
        {u"CF"_s, kCollege, u"SF_KZ;"_s, u"^2000;"_s},
        {u"CF"_s, kGeneral, u"Schulgliederung;"_s, u"^2000;"_s},
        {u"UC"_s, kWaldorf, u"Gruppe|Jg_Von|Jg_Bis|Bildb_Von|Bildb_Bis;"_s, u"^1000|^1000|^1000|^1500|^1500;"_s},
        {u"UFN"_s, kWaldorf, u"Fach|Jg_Von|Jg_Bis|Bild_ber;"_s, u"^1000|^1000|^1000|^1500;"_s},
        {u"KB"_s, kVocational, u"Gruppe_Von|Gruppe_Bis|SGL_Von|SGL_Bis|=,<>|Fach;"_s,
         u"^1500|^1500|^1500|^1500|^1500|^1500;"_s},
        {u"KD"_s, kGeneral, u"SP_Von|SP_Bis|BG_Von|BG_Bis|Fach;"_s, u"^1500|^1500|^1500|^1500|^1500;"_s},
        {u"BA3"_s, kGeneral, QString(), u"<1500|<5000;"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const std::optional<ExplanationPrintHeader> h = ExplanationPageHeader(c.code, c.school);
        // The optional is dereferenced next, so a missing header has to end the test here.
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->titles, c.titles);
        EXPECT_EQ(h->format, c.format);
    }
    EXPECT_FALSE(ExplanationPageHeader(u"CD"_s, kGeneral).has_value());
}

TEST(ExplanationWindowRulesTest, AListWithoutAFormatOfItsOwnPrintsItsColumnsAsShown)
{
    ExplanationPrintout printout;
    printout.caption = u"BCG"_s;
    printout.code = u"BCG"_s;
    // BCG has no print format, so the printer has to build one from the column widths; two columns
    // of 2500 give "2500|2500".
    printout.layout = ExplanationColumns(ExplanationContext::Teacher, u"BCG"_s,
                                         {u"Pflichstundensoll"_s, u"weiteres_Pflichstundensoll"_s}, kCollege);
    printout.rows = {{u"25.5"_s, u"28"_s}, {u"24"_s, u"26"_s}};
    platform::report::Document doc;
    platform::report::Recorder recorder;
    // The recorder has to be attached before printing, as it is the only source for the comparison
    // below.
    doc.SetObserver(&recorder);
    ASSERT_TRUE(PrintExplanation(doc, printout, kCollege).ok());
    QList<QStringList> printed;
    for (const platform::report::ReportEvent& e : recorder.events())
        if (e.kind == platform::report::ReportEventKind::Table) {
            EXPECT_EQ(e.table.formatRow(), u"2500|2500"_s);
            printed += e.table.rows;
        }
    // This also guards the check inside the loop: if no table was printed at all, the loop would
    // test nothing, but the collected rows would be empty and differ here.
    EXPECT_EQ(printed, printout.rows);
}
