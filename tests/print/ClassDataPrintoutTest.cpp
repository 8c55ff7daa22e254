/*
 * Tests the class-data printout of form code 405, from its pure line-building functions up to
 * whole printed pages. Fixture tests insert survey rows, set options on t.app, call load() and
 * then read the recorded report events: tables found by their column format, message texts, inline
 * texts or a whole golden file. Settings stay in place between load() calls, and the printout
 * itself changes some of them, so the table-driven loops set them again for each case. The
 * closing-block tests replace the printout by one function, handed over through file-level globals
 * that must be filled before load() runs.
 */
#include "FormPrintoutFixture.h"

#include "errors/DatabasePrintEnvironment.h"
#include "errors/PrintDispatch.h"
#include "platform/report/Document.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportEvent.h"
#include "print/ClassDataBlank.h"
#include "print/ClassDataBlocks.h"
#include "print/ClassDataGeneral.h"
#include "print/ClassDataPrintout.h"
#include "print/ClassDataVocational.h"
#include "print/ClassDataWaldorf.h"
#include "support/DatabaseFaults.h"
#include "support/GoldenFiles.h"
#include "support/SampleSurveyRows.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using platform::report::ReportEvent;
using platform::report::ReportEventKind;
using print::CareEntry;
using print::NationalityEntry;
using print::OriginEntry;

using namespace Qt::StringLiterals;
using testing_support::kMissingTable;
using testing_support::kOtherSchool;

namespace {

// These texts are compared as whole strings, so a changed wording in the printout fails the tests
// that use them.
const QString kNoClasses = u"Keine KLD323-Daten vorhanden!"_s;
const QString kNoSums = u"Keine KLD323-Summen vorhanden!"_s;
const QString kNoAddressSums = u"Keine Schülersummen je Adresse vorhanden!"_s;

// Null and empty QStrings compare equal, so the result matches a row whether the printout left its
// cells null or filled them with empty text. A count of zero or less gives an empty list.
QStringList EmptyCells(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(QString());
    return out;
}

// --- The class key and the child lines ----------------------------------------------------

TEST(ClassDataKeysTest, PartClassNumberAndEntryAgeKey)
{
    // The same three cells give two different keys. The class key trims grade and parallel and
    // puts "00" for a part class that is empty, null, zero or not a number; a number such as "3"
    // is appended without padding, giving "05a3". The entry-age key joins the cells as stored,
    // blanks included, so " 0" gives "05a 0". Detail rows stored under the wrong one of the two
    // are not found.
    struct Case {
        QVariant grade, parallel, partClass;
        QString key, entryAgeKey;
    };
    const Case cases[] = {
        {u"05"_s, u"a"_s, u""_s, u"05a00"_s, u"05a"_s},
        {u"05"_s, u"a"_s, u" 0"_s, u"05a00"_s, u"05a 0"_s},
        {u"05"_s, u"a"_s, u"00"_s, u"05a00"_s, u"05a00"_s},
        {u"05"_s, u"a"_s, u"x"_s, u"05a00"_s, u"05ax"_s},
        {u"05"_s, u"a"_s, u"3"_s, u"05a3"_s, u"05a3"_s},
        {u"05"_s, u"a"_s, QVariant(), u"05a00"_s, u"05a"_s},
        {u"1E "_s, u" b"_s, u"12"_s, u"1Eb12"_s, u"1E  b12"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partClass.toString().toStdString());
        EXPECT_EQ(print::ClassKeyOf(c.grade, c.parallel, c.partClass), c.key);
        EXPECT_EQ(print::EntryAgeKeyOf(c.grade, c.parallel, c.partClass), c.entryAgeKey);
    }
}

// The four counts differ on purpose: 10 and 2 belong on the "z" line of an origin, 5 and 1 on its
// "w" line, so a mix-up of the two lines shows in the comparison. "GY" is the recommendation,
// which prints only where that column is asked for.
OriginEntry origin(const QString& number, const QString& kind = u"51"_s)
{
    return {number, u"G"_s, kind, u"GY"_s, u"10"_s, u"2"_s, u"5"_s, u"1"_s};
}

// An origin and a nationality take two lines each, a care entry takes one, and the longest list
// sets the length: max(2 * 3, 1, 2 * 2) = 6.
TEST(ClassDetailLinesTest, ListsSideBySideWithTheirMarkers)
{
    // Three origins, one care entry, two nationalities: six lines.
    const QList<QStringList> lines =
        print::ClassDetailLines({origin(u"111111"_s), origin(u"222222"_s), origin(u"333333"_s)},
                                {{u"1"_s, u"7"_s}}, {{u"TR"_s, u"3"_s, u"1"_s}, {u"PL"_s, u"2"_s, u"0"_s}}, false);
    // Cells 0 to 5 hold the origin, 6 and 7 the care entry, 8 to 10 the nationality. Once the
    // nationalities run out, after four lines, their marker cell stays empty too. The
    // adult-education lines behave differently and keep their markers to the end.
    const QList<QStringList> expected = {
        {u"111111"_s, u"G"_s, u"51"_s, u"z"_s, u"10"_s, u"2"_s, u"1"_s, u"7"_s, u"TR"_s, u"z"_s, u"3"_s},
        {QString(), QString(), QString(), u"w"_s, u"5"_s, u"1"_s, QString(), QString(), QString(), u"w"_s, u"1"_s},
        {u"222222"_s, u"G"_s, u"51"_s, u"z"_s, u"10"_s, u"2"_s, QString(), QString(), u"PL"_s, u"z"_s, u"2"_s},
        {QString(), QString(), QString(), u"w"_s, u"5"_s, u"1"_s, QString(), QString(), QString(), u"w"_s, u"0"_s},
        {u"333333"_s, u"G"_s, u"51"_s, u"z"_s, u"10"_s, u"2"_s, QString(), QString(), QString(), QString(), QString()},
        {QString(), QString(), QString(), u"w"_s, u"5"_s, u"1"_s, QString(), QString(), QString(), QString(), QString()},
    };
    EXPECT_EQ(lines, expected);

    // One origin and four care entries: four lines, the last two without markers;
    // with the recommendation column each line has one cell more.
    const QList<QStringList> care = print::ClassDetailLines(
        {origin(u"111111"_s)}, {{u"1"_s, u"1"_s}, {u"2"_s, u"2"_s}, {u"3"_s, u"3"_s}, {u"4"_s, u"4"_s}}, {}, true);
    // This stops the test before the index accesses below when the list is shorter. The length is
    // max(2 * 1, 4, 0) = 4.
    ASSERT_EQ(care.size(), 4);
    // The recommendation "GY" goes in at index 3 and moves the marker from index 3 to 4, which
    // makes 12 cells instead of 11.
    EXPECT_EQ(care[0], (QStringList{u"111111"_s, u"G"_s, u"51"_s, u"GY"_s, u"z"_s, u"10"_s, u"2"_s, u"1"_s, u"1"_s,
                                    QString(), QString(), QString()}));
    EXPECT_EQ(care[1][4], u"w"_s);
    for (int i : {2, 3}) {
        EXPECT_EQ(care[i],
                  (QStringList{QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString::number(i + 1),
                               QString::number(i + 1), QString(), QString(), QString()}))
            << i;
    }
}

// Without limits 60 origins would need 120 lines, and so would 120 care entries. All three lists
// go past their limit at once, so one that is not cut would show in the line count.
TEST(ClassDetailLinesTest, AtMostFiftyOriginsAndOneHundredLines)
{
    QList<OriginEntry> origins;
    QList<CareEntry> care;
    QList<NationalityEntry> nationalities;
    for (int i = 1; i <= 60; ++i) {
        // Numbering from 100001 lets the last digits tell the position of an origin in the list,
        // so the 50th one is "100050".
        origins.append(origin(QString::number(100000 + i)));
        nationalities.append({QString::number(i), u"1"_s, u"0"_s});
    }
    for (int i = 1; i <= 120; ++i)
        care.append({QString::number(i), u"1"_s});
    const QList<QStringList> lines = print::ClassDetailLines(origins, care, nationalities, false);
    ASSERT_EQ(lines.size(), 100);
    // Origin n starts at index 2 * (n - 1), so the 50th starts at 98 and its "w" line at 99 is the
    // last line allowed.
    EXPECT_EQ(lines[98][0], u"100050"_s);  // the 50th origin is the last
    EXPECT_EQ(lines[99][3], u"w"_s);
    EXPECT_EQ(lines[99][6], u"100"_s);  // care up to line 100
    EXPECT_EQ(lines[98][8], u"50"_s);   // and 50 nationalities
    EXPECT_EQ(lines[99][9], u"w"_s);
}

TEST(ClassDataPrintoutRulesTest, SumTextsAndGroups)
{
    // A number that is not negative keeps a blank in the place of the sign, so 25 becomes " 25",
    // while -3 fills that place with its minus.
    EXPECT_EQ(print::ClassSumText(0), u" 0"_s);
    EXPECT_EQ(print::ClassSumText(25), u" 25"_s);
    EXPECT_EQ(print::ClassSumText(-3), u"-3"_s);
    EXPECT_EQ(print::WaldorfSumsLines(u"A "_s), 19);
    EXPECT_EQ(print::WaldorfSumsLines(u"AS"_s), 19);
    EXPECT_EQ(print::WaldorfSumsLines(u"S"_s), 11);

    using G = print::ClassDataGroup;
    struct Case {
        QString form;
        int group;  // -1: no group
    };
    const Case cases[] = {
        {u"G "_s, int(G::General)},   {u"PS"_s, int(G::General)},    {u"SG"_s, int(G::General)},
        {u"WB"_s, int(G::AdultEducation)}, {u"SB"_s, int(G::Vocational)}, {u"FW"_s, int(G::Waldorf)},
        {u"XY"_s, -1},                {u""_s, -1},
    };
    for (const Case& c : cases) {
        // The lookup returns a null pointer for a form that belongs to no group, so the pointer is
        // tested before its group is read and null is turned into -1.
        const print::ClassDataPrintoutRow* row = print::ClassDataPrintoutOf(c.form);
        EXPECT_EQ(row ? int(row->group) : -1, c.group) << c.form.toStdString();
    }
}

// --- The printout ----------------------------------------------------------------------

class ClassDataPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    // Each test starts as a general school of form "G" with survey code "V10". The code matters
    // for the closing blocks: tests further down switch to "V08", under which the sums and the
    // hospital block are left out.
    ClassDataPrintoutTest() : FormPrintoutTest(405)
    {
        setForm(u"G"_s);
        t.app.print.PrintSurveyCode = u"V10"_s;
        t.app.print.PrintFileSuffix = u"KLD323"_s;
    }

    // The school form is kept in two places, the application state and the environment values.
    // Both are set together so that parts of the printout cannot work with two different forms;
    // changing just one would mix their rules.
    void setForm(const QString& form)
    {
        t.app.school.SchoolForm = form;
        env.values.B01SFKZ = form;
    }

    // The number is read at each call and not stored, so rows inserted after a test has changed
    // CurrentSchoolNumber belong to the new school.
    QString school() const { return t.app.school.CurrentSchoolNumber; }

    // A class; its counts and teacher given, the other cells fixed.
    void addClass(const QString& school, const QString& grade, const QString& parallel, const QVariant& partClass,
                  int sort, const QString& teacher, int pupils, bool intensive = false, const QVariant& section = {})
    {
        // Half the pupils go to K81SW and a fifth to K81AL, both rounded down: 22 pupils give 11
        // and 4. The bound values follow the order of the question marks, not that of the column
        // names, because fixed values stand between them. K81KLAK holds grade and parallel without
        // the part class.
        t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81P, K81TK, K81ADKZ, K81SGL, K81KART, K81OF, K81JGT, "
                 u"K81FSP, K81FSP2, K81SBH, K81RPG, K81LEHK, K81S, K81SW, K81AL, K81ALW, K81SORT) "
                 u"VALUES (?, ?, ?, ?, ?, 'A', ?, 'RK', 'G', NULL, NULL, NULL, ?, NULL, ?, ?, ?, ?, NULL, ?)"_s,
                 {school, QString(grade + parallel), grade, parallel, partClass, section, intensive, teacher, pupils,
                  pupils / 2, pupils / 5, sort});
    }
    void addOrigin(const QString& key, const QString& number, const QString& kind, int pupils)
    {
        // The caller passes the finished key, since the groups of school forms look their details
        // up differently. The general forms find them under the class key, such as "01a00", the
        // Waldorf classes under the cells as stored, such as "01a".
        t.survey(u"INSERT INTO Satz82 (zSNR, K82KLAKX, K82SNR, K82SF, K82KART, K82GSEM, K82S, K82SW, K82AL, K82ALW) "
                 u"VALUES (?, ?, ?, '02', ?, 'GY', ?, ?, 1, NULL)"_s,
                 {school(), key, number, kind, pupils, pupils / 2});
    }
    void addCare(const QString& key, const QString& kind, int participants)
    {
        t.survey(u"INSERT INTO Satz87 (zSNR, K87KLAKX, K87OF, K87BS) VALUES (?, ?, ?, ?)"_s,
                 {school(), key, kind, participants});
    }
    void addNationality(const QString& key, const QString& nationality, int foreign)
    {
        t.survey(u"INSERT INTO Satz83 (zSNR, K83KLAKX, K83NAT, K83AL, K83ALW) VALUES (?, ?, ?, ?, NULL)"_s,
                 {school(), key, nationality, foreign});
    }
    // Without this row a printout that has classes says kNoSums and leaves out the body of the
    // sums, as the address-sums test shows, so data sets meant to print without messages include
    // it.
    void addTotals(const QString& school)
    {
        t.survey(u"INSERT INTO Satz84 (zSNR, K84S, K84SW, K84AL, K84ALW, K84BEH, K84BEHW, K84GEMU, K84GEMUW, K84DIV, "
                 u"K84OAGR, K84DIV_SIM, K84OAGR_SIM) VALUES (?, 50, 25, 9, 4, 0, 0, NULL, 3, 1, 0, 2, 0)"_s,
                 {school});
    }
    void addAddress(const QString& feature, const QString& kind, const QVariant& control, bool pendingChange = false)
    {
        // An address takes two rows: its feature in Satz02 and its control value in Satz88. A
        // pending change is marked by B02VOR and by a second date that differs from the first, and
        // such an address is left out of the printout. A null control value prints as "0".
        t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART, B02VOR, B02DAT, B02VORDAT) VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {school(), feature, kind, pendingChange ? 1 : 0, u"2024"_s, pendingChange ? u"2025"_s : u"2024"_s});
        t.survey(u"INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, ?, ?)"_s, {school(), feature, control});
    }

    // Two classes, the first with detail rows of every kind, and a class of
    // the other school that must not show.
    void addTwoClasses()
    {
        // The two own classes store "no part class" in two ways, as " 0" and as NULL. Both lead to
        // "00" in the class key, so the details below use "01a00" and "02b00", while the entry-age
        // keys stay different: "01a 0" and "02b".
        addClass(school(), u"01"_s, u"a"_s, u" 0"_s, 1, u"MUE"_s, 20, true);
        addClass(school(), u"02"_s, u"b"_s, QVariant(), 2, u"SCH"_s, 22);
        addClass(kOtherSchool, u"03"_s, u"c"_s, QVariant(), 1, u"OTH"_s, 30);
        // The origin with the higher number goes in first, so a list in the right order cannot
        // come from the order of insertion.
        addOrigin(u"01a00"_s, u"222222"_s, u"51"_s, 12);
        addOrigin(u"01a00"_s, u"111111"_s, u"52"_s, 8);  // sorts first: no entry-age table for "G"
        addOrigin(u"02b00"_s, u"333333"_s, u"51"_s, 22);
        addCare(u"01a00"_s, u"1"_s, 9);
        addNationality(u"01a00"_s, u"TR"_s, 3);
        t.survey(u"INSERT INTO Satz94 (zSNR, X94KLAKX, X94PLZ, X94WO, X94S) VALUES (?, '01a00', '12345', 'Dorf', NULL)"_s,
                 {school()});
        t.survey(u"INSERT INTO Satz95 (zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) VALUES (?, '02b00', '2015', "
                 u"'D', 22, NULL)"_s,
                 {school()});
        // Entry ages under the key as stored: "02b" for the second class.
        t.survey(u"INSERT INTO Satz91 (zSNR, X91KLAKX, X91MONAT, X91JAHR, X91NAT, X91S, X91SW) "
                 u"VALUES (?, '02b', '07', '2015', 'D', 22, 11)"_s,
                 {school()});
        // The first class has an entry-age row as well. That its table is missing in the test
        // below therefore comes from the kind of its first origin and not from missing data.
        t.survey(u"INSERT INTO Satz91 (zSNR, X91KLAKX, X91MONAT, X91JAHR, X91NAT, X91S, X91SW) "
                 u"VALUES (?, '01a 0', '03', '2016', 'D', 20, 10)"_s,
                 {school()});
        addTotals(school());
        // The 42 equals the 20 and 22 pupils of the two own classes, all with the address "A". "B"
        // has neither a class nor a control value.
        addAddress(u"A"_s, u"1"_s, 42);
        addAddress(u"B"_s, u"1"_s, QVariant());
        addAddress(u"C"_s, u"6"_s, 5, true);  // a pending change: left out
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = true;
    }

    // The inline texts serve as the sign of the signature block: the tests expect two of them on a
    // complete filled form, and none on a blank form or after a printout that ended early.
    QStringList inlineTexts() const
    {
        QStringList out;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::InlineText)
                out.append(e.text);
        return out;
    }
};

TEST_F(ClassDataPrintoutTest, GeneralSchoolsInBothExtents)
{
    addTwoClasses();
    struct Case {
        QString form;
        // Extent 0 prints the classes with their detail tables, extent 1 the list of classes
        // without them, as the endings "alle" and "klassen" of the golden names say.
        int extent;
        const char* golden;
    };
    const Case cases[] = {
        {u"G"_s, 0, "kld323-g-alle.txt"},
        {u"G"_s, 1, "kld323-g-klassen.txt"},
        {u"GY"_s, 0, "kld323-gy-alle.txt"},
        {u"GY"_s, 1, "kld323-gy-klassen.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setForm(c.form);
        t.app.print.ClassPrintExtent = c.extent;
        load();
        // No message and two inline texts mean the printout ran through to its signature. Checked
        // before the golden file, they tell an early end apart from a mere difference in layout.
        EXPECT_EQ(messageTexts(), QStringList());
        EXPECT_EQ(inlineTexts().size(), 2);
        expectGolden(c.golden);
    }
}

// A form of no school-form group prints the opening and the header only.
TEST_F(ClassDataPrintoutTest, FormOfNoGroupPrintsTheHeaderOnly)
{
    // Classes, details and totals are there, so the empty output can come only from the form "XY".
    addTwoClasses();
    for (bool blank : {false, true}) {
        SCOPED_TRACE(blank);
        setForm(u"XY"_s);
        t.app.print.PrintBlankForm = blank;
        load();
        EXPECT_TRUE(tables().isEmpty());
        EXPECT_TRUE(messageTexts().isEmpty());
        // Both counters still stand at 1, their state at the start of a page: a form of no group
        // must not use up lines.
        EXPECT_EQ(preview->window().PageLineCount, 1);
        EXPECT_EQ(preview->window().BlankFormLine, 1);
        EXPECT_TRUE(preview->document().PageHeader().startsWith(u"KLD323|Beispielschule   100002|vom "_s));
    }
}

TEST_F(ClassDataPrintoutTest, EntryAgeTableFollowsTheFirstOriginOfKind51)
{
    addTwoClasses();
    load();
    // Tables are told apart by their column format, an alignment mark and a width for each column.
    // A changed width in the printout therefore makes the lookup fail even when the cells are
    // right, and the literal here has to change with it.
    const QString entryAges = u">650|>650|>750|>900|>900"_s;
    // Only the second class: the first origin of the first class is of kind 52.
    EXPECT_EQ(rowsOf(entryAges), (QList<QStringList>{{u"07"_s, u"2015"_s, u"D"_s, u"22"_s, u"11"_s}}));
    // The title is a table of its own with the format "^3850". Counting titles shows that the
    // first class gets none at all, not even one above an empty table.
    int entryAgeTables = 0;
    for (const ReportEvent& e : tables())
        entryAgeTables += e.table.formatRow() == u"^3850" ? 1 : 0;  // the title
    EXPECT_EQ(entryAgeTables, 1);

    // A secondary school has no entry-age table at all.
    setForm(u"GY"_s);
    load();
    EXPECT_EQ(lastTable(entryAges), nullptr);
}

TEST_F(ClassDataPrintoutTest, OrderByTeacherAndTeacherCellOfTheSchoolAuthority)
{
    // Teachers and sort numbers run in opposite directions, so the order by class gives ZZZ, AAA
    // and the order by teacher gives AAA, ZZZ. With the same direction a sort setting that is
    // ignored would go unnoticed.
    addClass(school(), u"01"_s, u"a"_s, QVariant(), 1, u"ZZZ"_s, 20);
    addClass(school(), u"02"_s, u"a"_s, QVariant(), 2, u"AAA"_s, 20);
    // The heading format has one closing character more than the recorded format row, so it is cut
    // off before the comparison.
    const QString format = print::ClassHeadingOf(u"GY"_s).format.chopped(1);
    setForm(u"GY"_s);
    // The teacher cell of each class's "z" row.
    const auto teachers = [this, &format] {
        QStringList out;
        // Headings use the same format as the class rows. The "z" in cell 13 of a two-row table
        // picks out the class rows, whose teacher stands in cell 12; value(13) gives an empty
        // string for a shorter row instead of reading past its end.
        for (const ReportEvent& e : tables())
            if (e.table.formatRow() == format && e.table.rows.size() == 2 && e.table.rows[0].value(13) == u"z")
                out.append(e.table.rows[0][12]);
        return out;
    };
    struct Case {
        int order;
        bool authority;
        QString ownership;
        QStringList teachers;
    };
    // The teacher is blanked only when the form is for the school authority and the ownership is
    // "1", the public school. With ownership "2" the names stay. The classes still print in the
    // blanked case, hence two empty strings and not an empty list.
    const Case cases[] = {
        {0, false, u"1"_s, {u"ZZZ"_s, u"AAA"_s}},
        {1, false, u"1"_s, {u"AAA"_s, u"ZZZ"_s}},
        {0, true, u"1"_s, {u""_s, u""_s}},
        {0, true, u"2"_s, {u"ZZZ"_s, u"AAA"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order * 10 + c.authority);
        t.app.print.ClassPrintSortOrder = c.order;
        t.app.print.PrintForSchoolAuthority = c.authority;
        env.values.OeffPri = c.ownership;
        // The school-authority variant leaves the form code at 412 when it is done. Without this
        // reset the next case would load the migration printout instead of the class data.
        t.app.print.PrintFormCode = 405;
        load();
        EXPECT_EQ(teachers(), c.teachers);
    }
}

TEST_F(ClassDataPrintoutTest, SchoolAuthorityVariantEndsInTheMigrationPrintout)
{
    addTwoClasses();
    t.app.print.PrintForSchoolAuthority = true;
    struct Case {
        QString ownership;
        const char* golden;
    };
    for (const Case& c : {Case{u"1"_s, "kld323-schultraeger-oeffentlich.txt"},
                          Case{u"2"_s, "kld323-schultraeger-privat.txt"}}) {
        SCOPED_TRACE(c.golden);
        env.values.OeffPri = c.ownership;
        t.app.print.PrintFormCode = 405;
        load();
        // The class data goes over into the migration printout by changing the form code itself,
        // and the new code remains after load(). Callers that print again have to set 405 first.
        EXPECT_EQ(t.app.print.PrintFormCode, 412);
        // The migration printout's message: the school has no migration rows.
        EXPECT_EQ(messageTexts(), QStringList{u"Keine Daten über Zuwanderungsgeschichte vorhanden!"_s});
        ASSERT_FALSE(tables().isEmpty());
        expectGolden(c.golden);
    }
}

TEST_F(ClassDataPrintoutTest, NoClassesAndMissingTableEndWithoutClosingBlocks)
{
    addClass(kOtherSchool, u"01"_s, u"a"_s, QVariant(), 1, u"MUE"_s, 20);
    // The totals row exists, so the missing closing blocks come from the school having no classes
    // and not from missing sums.
    addTotals(school());
    load();
    EXPECT_EQ(messageTexts(), QStringList{kNoClasses});
    EXPECT_TRUE(tables().isEmpty());
    EXPECT_TRUE(inlineTexts().isEmpty());
    EXPECT_TRUE(preview->document().PageHeader().startsWith(u"KLD323|Beispielschule   100002|vom "_s));
    expectGolden("kld323-keine-daten.txt");

    // A missing table must be told apart from a table without rows for this school: it gives the
    // missing-table message instead of kNoClasses, and again no table prints.
    t.survey(u"DROP TABLE Satz81"_s);
    load();
    EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
    EXPECT_TRUE(tables().isEmpty());
    expectGolden("kld323-ohne-tabelle.txt");
}

TEST_F(ClassDataPrintoutTest, HospitalBlockForSpecialNeedsSchoolsOnly)
{
    addClass(school(), u"01"_s, u"a"_s, QVariant(), 1, u"MUE"_s, 20);
    addTotals(school());
    // This one row fills all three lines of the block, in the pairs (12, 3), (4, NULL) and (0, 0).
    // The NULL checks that a missing count prints as "0".
    t.survey(u"INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS, K89BTSSBH, K89BVS, K89BVSSBH) "
             u"VALUES (?, 12, 3, 4, NULL, 0, 0)"_s,
             {school()});
    const QString hospitalBody = u"^2500|>1500|>2000"_s;
    struct Case {
        QString form;
        bool specialNeeds;
        QString formNumber;
        bool hospitalRow;
        bool block;
    };
    // At form "S" either the form number 83 or a "KR" row in the directory is enough for the
    // block; with neither it is left out. "SR" and "SG" meet both conditions and are special-needs
    // schools here, yet get no block, so the form itself decides first.
    const Case cases[] = {
        {u"S"_s, true, u"83"_s, false, true},  {u"S"_s, true, u"20"_s, true, true},
        {u"S"_s, true, u"20"_s, false, false}, {u"G"_s, false, u"83"_s, true, false},
        {u"SR"_s, true, u"83"_s, true, false}, {u"SG"_s, true, u"83"_s, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + " " + c.formNumber.toStdString());
        setForm(c.form);
        t.app.school.IsSpecialNeedsSchool = c.specialNeeds;
        t.app.school.SchoolFormNumber = c.formNumber;
        // The directory row outlives a case. It is removed first, so that a case without a "KR"
        // row does not find the one from the case before.
        t.directory(u"DELETE FROM WeitereSF WHERE SNR = ?"_s, {school()});
        if (c.hospitalRow)
            t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, '', 'KR')"_s, {school()});
        load();
        if (c.block) {
            EXPECT_EQ(rowsOf(hospitalBody), (QList<QStringList>{{u"Allgemeinbildend"_s, u"12"_s, u"3"_s},
                                                                 {u"Berufsbildend (Teilzeit)"_s, u"4"_s, u"0"_s},
                                                                 {u"Berufsbildend (Vollzeit)"_s, u"0"_s, u"0"_s}}));
        } else {
            EXPECT_EQ(lastTable(hospitalBody), nullptr);
        }
    }
}

TEST_F(ClassDataPrintoutTest, AddressSumsLeaveOutZ01AndPendingAddresses)
{
    // The address "A" counts 15 + 7 = 22: the class with section "Z01" is left out, the one with a
    // NULL section is counted. The NULL is the case to watch, because in SQL a comparison of NULL
    // with 'Z01' is neither true nor false, and a plain inequality would drop that class. The
    // other school's 99 pupils must not appear either.
    addClass(school(), u"01"_s, u"a"_s, QVariant(), 1, u"MUE"_s, 20, false, u"Z01"_s);
    addClass(school(), u"02"_s, u"a"_s, QVariant(), 2, u"MUE"_s, 15, false, QVariant());
    addClass(school(), u"03"_s, u"a"_s, QVariant(), 3, u"MUE"_s, 7, false, u"A01"_s);
    addClass(kOtherSchool, u"01"_s, u"a"_s, QVariant(), 1, u"MUE"_s, 99);
    addAddress(u"A"_s, u"1"_s, 22);
    // No class has the address "B" and its control value is NULL, so both numbers print as "0"
    // while the row itself stays.
    addAddress(u"B"_s, u"5"_s, QVariant());
    addAddress(u"C"_s, u"6"_s, 5, true);
    load();
    EXPECT_EQ(rowsOf(u">1500|>1500|>1500"_s),
              (QList<QStringList>{{u"A"_s, u"22"_s, u"22"_s}, {u"B"_s, u"0"_s, u"0"_s}}));
    // No totals row: no sums body and no import counts at all.
    EXPECT_EQ(messageTexts(), QStringList{kNoSums});
    EXPECT_EQ(lastTable(u">2000|>3500|>3500"_s), nullptr);

    // Without control rows the address block prints only its message. The expected list also fixes
    // the order: the message on the sums comes before the one on the addresses.
    t.survey(u"DELETE FROM Satz88"_s);
    load();
    EXPECT_EQ(messageTexts(), (QStringList{kNoSums, kNoAddressSums}));
    EXPECT_EQ(lastTable(u">1500|>1500|>1500"_s), nullptr);
}

// Rows that fail to read once their statement opened (a damaged page, a
// lost network file) end the printout with the failure: the preview says it
// is incomplete, and the table those rows fill is not printed with a part
// of them as if that were all.
TEST_F(ClassDataPrintoutTest, RowsThatCannotBeReadEndThePrintoutWithItsFailure)
{
    // This is the side-by-side table of origins, care entries and nationalities, with the
    // recommendation column left out for form "G".
    const QString originTable = u">850|>650|>500|>350|>550|>550|850|1050|>750|>350|>850"_s;
    addClass(school(), u"01"_s, u"a"_s, u" 0"_s, 1, u"MUE"_s, 20);
    addTotals(school());
    // More origins than a recordset reads at once.
    for (int i = 0; i < 150; ++i)
        addOrigin(u"01a00"_s, QString::number(200000 + i), u"51"_s, 1);
    load();
    // The same rows are printed once without a fault. Otherwise the missing table at the end could
    // just as well come from wrong test data or a changed column format.
    ASSERT_NE(lastTable(originTable), nullptr) << "the origins print without a fault";
    EXPECT_FALSE(messageTexts().join(u'|').contains(u"nicht vollständig"_s));

    {
        // The fault lasts as long as this object lives, so the load has to happen inside the
        // braces, and the checks after them run with normal reads again.
        const testing_support::FailingRowReads failing(u"KVQPC.MDB"_s);
        load();
    }
    // The text is searched for and not compared as a whole, because the cause of the failure
    // follows the colon.
    EXPECT_TRUE(messageTexts().join(u'|').contains(u"Der Ausdruck konnte nicht vollständig erstellt werden:"_s))
        << messageTexts().join(u'|').toStdString();
    // The table must be missing altogether. A shortened one would look like a complete list of
    // origins on paper.
    EXPECT_EQ(lastTable(originTable), nullptr);
}

// A detail statement that cannot even be opened (a damaged file, a table
// gone) is no class without details: the printout ends with the failure,
// told once, and prints none of the class tables as if they were complete.
TEST_F(ClassDataPrintoutTest, ADetailStatementThatCannotBeOpenedEndsThePrintoutWithItsFailure)
{
    const QString originTable = u">850|>650|>500|>350|>550|>550|850|1050|>750|>350|>850"_s;
    addTwoClasses();
    load();
    // The run without a fault proves that the data prints cleanly, so each message in the loop
    // comes from the table made unreadable there.
    ASSERT_EQ(messageTexts(), QStringList());
    ASSERT_NE(lastTable(originTable), nullptr);

    for (const QString& table : {u"Satz82"_s, u"Satz83"_s, u"Satz87"_s, u"Satz94"_s, u"Satz95"_s, u"Satz91"_s}) {
        SCOPED_TRACE(table.toStdString());
        // This moves the table to a name ending in "_kvq_unreadable", and the last statement of
        // the loop moves it back. Without that step the next case would have two unreadable
        // tables, and the message could name the wrong one.
        testing_support::FailReadsOf(t.app.paths.SurveyDbPath, table);
        load();
        const QStringList messages = messageTexts();
        // Exactly one message is expected: the failure ends the printout, so no further message,
        // such as one about missing sums, may follow it.
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages.first().startsWith(u"Der Ausdruck konnte nicht vollständig erstellt werden:"_s))
            << messages.first().toStdString();
        EXPECT_TRUE(messages.first().contains(table)) << messages.first().toStdString();
        // The details are read before the first class prints: no class
        // shows without them.
        EXPECT_EQ(lastTable(originTable), nullptr);
        EXPECT_TRUE(rowsOf(print::ClassHeadingOf(u"G"_s).format.chopped(1)).isEmpty());
        t.survey(u"ALTER TABLE \""_s + table + u"_kvq_unreadable\" RENAME TO \""_s + table + u"\""_s);
    }
    // One more load after the loop shows that the tables are back and that a failed printout
    // leaves nothing behind that disturbs the next one.
    load();
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_NE(lastTable(originTable), nullptr);
}

// The demo primary school's class data: a page kept as a PDF file when
// KVQ_SAMPLE_PDF names one (for the documentation).
TEST_F(ClassDataPrintoutTest, DemoSchoolPage)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    t.logIn(kOtherSchool);
    t.app.school.SchoolForm = u"G"_s;
    t.app.print.PrintFormCode = 405;
    t.app.print.PrintSurveyCode = u"V10"_s;
    // This preview takes its values from the database through its own environment, not from the
    // values the fixture sets by hand. It is a separate object, so the recorder has to be attached
    // to its document before Load(), or the events would be lost.
    errors::DatabasePrintEnvironment demo(t.app);
    recorder.clear();
    errors::PrintPreview p(t.app, demo);
    p.document().SetObserver(&recorder);
    p.Load();
    EXPECT_TRUE(p.document().PageHeader().startsWith(u"KLD323|"_s));
    EXPECT_FALSE(rowsOf(print::ClassHeadingOf(u"G"_s).format.chopped(1)).isEmpty());
    // With the variable unset or empty no file is written and the test ends after its checks on
    // the header and the class rows.
    if (const QString keep = qEnvironmentVariable("KVQ_SAMPLE_PDF"); !keep.isEmpty()) {
        ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
    }
}

// --- The closing blocks on their own ---------------------------------------------------------

// The block a test runs in place of the printout, the line count it starts
// from and the count it left.
void (*gBlock)(errors::PrintContext&) = nullptr;
// The start and end counts travel through globals because the printout table holds plain function
// pointers, which cannot carry data of their own.
int gStartLines = 0;
int gEndLines = 0;
// The ClassDataBlockTest constructor fills these totals, and the block wrappers below read them
// when they run, not when they are defined.
print::ClassTotals gTotals;

// Stands in for the real printout: it puts the window at the line a case asks for, runs the chosen
// block and notes the line count at once, before load() can do anything more with the window. It
// reports success whatever the block did, so a block's own failure has to be checked in its
// wrapper.
platform::Status runBlock(errors::PrintContext& c)
{
    c.window.FormTableEnded = true;
    c.window.PageLineCount = gStartLines;
    gBlock(c);
    gEndLines = c.window.PageLineCount;
    return {};
}

// The row carries the same form code 405 that the fixture loads, so load() reaches runBlock by the
// normal lookup.
constexpr errors::FormPrintoutRow kBlockRows[] = {{405, u"", "ClassDataBlock", runBlock}};

using Block = void (*)(errors::PrintContext&);
// These lambdas capture nothing, which is what lets them convert to the plain function pointer
// type Block. That is also why the totals are a global and not a captured value.
const Block kClassSums = [](errors::PrintContext& c) { print::PrintClassSums(c, gTotals); };
const Block kVocationalSums = [](errors::PrintContext& c) { print::PrintClassSumsVocational(c, gTotals); };
const Block kGeneralSums = [](errors::PrintContext& c) { print::HauptKLDGSumDruck(c, gTotals); };
const Block kHospitalSums = [](errors::PrintContext& c) { print::HauptKLDSSumDruck(c); };
const Block kWaldorfSums = [](errors::PrintContext& c) { print::PrintClassSumsWaldorf(c, gTotals); };
const Block kAdultEducationSums = [](errors::PrintContext& c) { print::PrintClassSumsAdultEducation(c, gTotals); };
const Block kImportCounts = [](errors::PrintContext& c) { print::PrintImportCounts(c); };
// A Block returns nothing, so the status is checked here. The check also runs in the missing-table
// test, where the function must say its message and still report success.
const Block kAddressCounts = [](errors::PrintContext& c) { EXPECT_TRUE(print::PrintAddressFeatureCounts(c).ok()); };

class ClassDataBlockTest : public ClassDataPrintoutTest {
protected:
    ClassDataBlockTest()
    {
        // The 36 sums get the different values 0 to 70 in steps of two, so a printed number tells
        // which entry it came from.
        for (int i = 0; i < 36; ++i)
            gTotals.sums[i] = i * 2;  // entry 0 is 0: " 0"
        // The printout row is exchanged, but the page start is taken from the default tables, so
        // that a block that begins a new page gets the usual top of page.
        blockTables = errors::PrintoutTables{{}, kBlockRows, errors::DefaultPrintoutTables().pageStart};
    }

    void addRows()
    {
        // The counts run on from 101 column by column, so swapped columns show up in the golden
        // file. K84X99 holds NULL where 115 would be, and K84OAGR_SIM is NULL too, to cover
        // missing counts.
        t.survey(u"INSERT INTO Satz84 (zSNR, K84S, K84SW, K84AL, K84ALW, K84BEH, K84BEHW, K84GEMU, K84GEMUW, K84X95, "
                 u"K84X95W, K84X96, K84X96W, K84X98, K84X98W, K84X99, K84X99W, K84X101, K84X101W, K84X105, K84X105W, "
                 u"K84X107, K84X107W, K84X108, K84X108W, K84X109, K84X109W, K84X110, K84X110W, K84DIV, K84OAGR, "
                 u"K84DIV_SIM, K84OAGR_SIM) VALUES (?, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, "
                 u"113, 114, NULL, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 3, 4, 5, NULL)"_s,
                 {school()});
        t.survey(u"INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS, K89BTSSBH, K89BVS, K89BVSSBH) "
                 u"VALUES (?, 12, 3, 4, NULL, 6, 1)"_s,
                 {school()});
        addAddress(u"A"_s, u"1"_s, 22);
        addAddress(u"B"_s, u"1"_s, QVariant());
    }
    void removeRows()
    {
        // These are the tables addRows() fills, emptied for every school. The golden loop calls
        // addRows() again for each case, and rows left behind would be counted twice.
        for (const QString& table : {u"Satz84"_s, u"Satz89"_s, u"Satz88"_s, u"Satz02"_s})
            t.survey(u"DELETE FROM "_s + table);
    }

    // The globals must be set before load(), because load() is what calls runBlock. The school
    // kind matters for the Waldorf block, which has a long and a short layout.
    void run(Block block, const QString& form, const QString& schoolKind, int startLines = 0)
    {
        gBlock = block;
        gStartLines = startLines;
        setForm(form);
        env.values.B01Schulart = schoolKind;
        load(blockTables);
    }

    errors::PrintoutTables blockTables;
};

TEST_F(ClassDataBlockTest, EachBlockFilledBlankAndWithoutItsRow)
{
    struct Case {
        Block block;
        QString form;
        QString schoolKind;
        const char* golden;
    };
    const Case cases[] = {
        {kClassSums, u"SR"_s, u""_s, "kld323-summen-sr.txt"},
        {kClassSums, u"GE"_s, u""_s, "kld323-summen-ge.txt"},
        {kClassSums, u"GY"_s, u""_s, "kld323-summen-gy.txt"},
        {kVocationalSums, u"BK"_s, u""_s, "kld323-summen-bk.txt"},
        {kGeneralSums, u"S"_s, u""_s, "kld323-summen-s.txt"},
        {kGeneralSums, u"G"_s, u""_s, "kld323-summen-g.txt"},
        {kHospitalSums, u"S"_s, u""_s, "kld323-summen-klinik.txt"},
        {kWaldorfSums, u"FW"_s, u"S"_s, "kld323-summen-fw-s.txt"},
        {kWaldorfSums, u"FW"_s, u"A"_s, "kld323-summen-fw-a.txt"},
        {kAdultEducationSums, u"WB"_s, u""_s, "kld323-summen-wb.txt"},
        {kImportCounts, u"G"_s, u""_s, "kld323-import.txt"},
        {kAddressCounts, u"G"_s, u""_s, "kld323-adressen.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        QByteArray text;
        // Each block runs three times into one golden text: with its rows, blank while the rows
        // are still there, and filled after they are gone. The rows are put in anew for every case
        // because the third run removes them.
        addRows();
        t.app.print.PrintBlankForm = false;
        run(c.block, c.form, c.schoolKind);
        text += "== gefüllt\n" + eventText();
        t.app.print.PrintBlankForm = true;
        run(c.block, c.form, c.schoolKind);
        text += "== leer\n" + eventText();
        removeRows();
        // The blank flag is still on from the second run. It has to go off here, or the third run
        // would print a blank form instead of showing how a block handles a missing row.
        t.app.print.PrintBlankForm = false;
        run(c.block, c.form, c.schoolKind);
        text += "== ohne Zeile\n" + eventText();
        testing_support::ExpectGoldenFile(u"print/"_s + QLatin1String(c.golden), text);
    }
}

TEST_F(ClassDataBlockTest, PageRuleAtTheEdges)
{
    struct Case {
        Block block;
        QString form;
        QString schoolKind;
        bool blank;
        int start;
        int pages;
        int end;
    };
    // The cases sit around the edge of the page. The sum blocks stay while start plus length is at
    // most 51: "SR" has 9 lines, so 42 ends at 51, while 43 opens page two and ends there at 9.
    // The import and address counts may run to 72: 66 + 6 still fits, 67 does not.
    const Case cases[] = {
        {kClassSums, u"H"_s, u""_s, false, 41, 1, 51},
        {kClassSums, u"H"_s, u""_s, false, 45, 2, 10},
        {kClassSums, u"SR"_s, u""_s, false, 42, 1, 51},
        {kClassSums, u"SR"_s, u""_s, false, 43, 2, 9},
        {kGeneralSums, u"S"_s, u""_s, false, 34, 1, 51},
        {kGeneralSums, u"S"_s, u""_s, false, 35, 2, 17},
        {kGeneralSums, u"V"_s, u""_s, false, 33, 1, 51},
        {kGeneralSums, u"V"_s, u""_s, false, 34, 2, 18},
        {kHospitalSums, u"S"_s, u""_s, false, 33, 1, 51},
        {kHospitalSums, u"S"_s, u""_s, false, 34, 2, 18},
        {kWaldorfSums, u"FW"_s, u"A"_s, false, 32, 1, 51},
        {kWaldorfSums, u"FW"_s, u"A"_s, false, 40, 2, 11},
        {kWaldorfSums, u"FW"_s, u"S"_s, false, 40, 1, 51},
        {kAdultEducationSums, u"WB"_s, u""_s, false, 41, 1, 51},
        {kAdultEducationSums, u"WB"_s, u""_s, false, 42, 2, 10},
        // The vocational block: its second part begins a new page above 60.
        {kVocationalSums, u"BK"_s, u""_s, false, 30, 1, 51},
        {kVocationalSums, u"BK"_s, u""_s, false, 41, 2, 11},
        {kVocationalSums, u"BK"_s, u""_s, false, 42, 2, 21},
        {kImportCounts, u"G"_s, u""_s, false, 66, 1, 72},
        {kImportCounts, u"G"_s, u""_s, false, 67, 2, 6},
        {kAddressCounts, u"G"_s, u""_s, true, 62, 1, 72},
        {kAddressCounts, u"G"_s, u""_s, true, 63, 2, 10},
        // Two rows: one line more than the ten reserved less the three they counted.
        {kAddressCounts, u"G"_s, u""_s, false, 20, 1, 29},
    };
    addRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + " " + std::to_string(c.start));
        t.app.print.PrintBlankForm = c.blank;
        // The end count belongs to the page the block finished on, so after a page break it is the
        // number of lines on the new page and not a running total.
        run(c.block, c.form, c.schoolKind, c.start);
        EXPECT_EQ(preview->document().CurrentPage(), c.pages);
        EXPECT_EQ(gEndLines, c.end);
    }
}

TEST_F(ClassDataBlockTest, MissingTablesAreSaidAndPrintNothing)
{
    struct Case {
        Block block;
        QString form;
        QString table;
    };
    const Case cases[] = {
        {kClassSums, u"GY"_s, u"Satz84"_s},   {kVocationalSums, u"BK"_s, u"Satz84"_s},
        {kGeneralSums, u"G"_s, u"Satz84"_s},  {kHospitalSums, u"S"_s, u"Satz89"_s},
        {kWaldorfSums, u"FW"_s, u"Satz84"_s}, {kAdultEducationSums, u"WB"_s, u"Satz84"_s},
        {kAddressCounts, u"G"_s, u"Satz88"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString() + " " + c.form.toStdString());
        // The table is renamed and not dropped, so that it can be brought back with its structure
        // for the next case.
        t.survey(u"ALTER TABLE "_s + c.table + u" RENAME TO Weg"_s);
        run(c.block, c.form, {});
        EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
        EXPECT_TRUE(tables().isEmpty());
        // The next case uses the name "Weg" again and may need this same table, so the rename has
        // to be undone before the loop goes on.
        t.survey(u"ALTER TABLE Weg RENAME TO "_s + c.table);
    }
}


// --- The blank forms ---------------------------------------------------------------------

TEST(BlankFormStepTest, NearestLineAndHalvesToTheEvenNeighbour)
{
    struct Case {
        int lines, divisor, step;
    };
    // The quotient is rounded to the nearest whole number, and a half goes to the even one: 30 / 4
    // = 7.5 becomes 8, but 26 / 4 = 6.5 becomes 6. 34 / 3 = 11.3 becomes 11, and 1 / 3 is raised
    // from 0 to 1 so that a blank block never shrinks to nothing.
    const Case cases[] = {{36, 3, 12}, {36, 2, 18}, {36, 1, 36}, {30, 4, 8},  // 7.5 goes to 8
                          {26, 4, 6},  {35, 3, 12}, {34, 3, 11}, {0, 3, 1},    // never below one line
                          {1, 3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(print::BlankFormStep(c.lines, c.divisor), c.step) << c.lines << "/" << c.divisor;
}

class ClassDataBlankFormTest : public ClassDataPrintoutTest {
protected:
    ClassDataBlankFormTest()
    {
        // The blank tests start from one copy of 36 lines. The printout writes to the line number
        // itself, so tests that load more than once in extent 1 have to set it again.
        t.app.print.PrintBlankForm = true;
        t.app.print.BlankFormLines = 36;
        t.app.print.BlankFormCopies = 1;
    }

    // The class headings and the class-rows tables: tables in the class
    // format, told apart by the heading's "Adr".
    std::pair<int, int> headingsAndRowTables(const QString& classFormat) const
    {
        int headings = 0;
        int rowTables = 0;
        for (const ReportEvent& e : tables()) {
            // A table without rows has no first cell to read, so it counts neither as heading nor
            // as class rows.
            if (e.table.formatRow() != classFormat || e.table.rows.isEmpty())
                continue;
            if (e.table.rows[0].value(0) == u"Adr")
                ++headings;
            else
                ++rowTables;
        }
        return {headings, rowTables};
    }
};

TEST_F(ClassDataBlankFormTest, ClassBlocksPerGroupExtentAndCopies)
{
    // The blank class tables have column formats of their own, so they are written out here and
    // not taken from the heading of the filled form. The blank Waldorf table, for example, ends in
    // left-aligned columns, where the filled one centres and right-aligns.
    const QString general = u"<430|<550|<450|<550|<650|<650|<650|<650|<650|<650|<1150|<650|>850|<350|>800|>700"_s;
    const QString vocational = u"<430|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^350|>800|>700|>600"_s;
    const QString waldorf = u"<430|<750|<750|<750|<750|<850|<750|<750|<750|<750|<1150|<350|<850|<750"_s;
    const QString adult = u"<430|<1500|<1700|<600|<1000|<350|>1200|>1200"_s;
    struct Case {
        QString form;
        QString classFormat;
        int extent;
        int copies;
        int blocks;
        int rowTables;
        int linesAfter;
        int pages;  // pages the form began itself
    };
    // Blocks and row tables grow with the copies: form "G" in full extent has 3 blocks a copy, so
    // two copies give 6, with one new page between them. In extent 1 a single heading is followed
    // by many row tables, such as 16 at "BK".
    const Case cases[] = {
        {u"G"_s, general, 0, 1, 3, 3, 36, 0},
        {u"G"_s, general, 1, 1, 2, 34, 40, 0},  // 18 + 16 rows tables, 40 lines afterwards
        {u"G"_s, general, 0, 2, 6, 6, 36, 1},
        {u"BK"_s, vocational, 0, 1, 2, 2, 36, 0},
        {u"BK"_s, vocational, 1, 1, 1, 16, 36, 0},
        {u"FW"_s, waldorf, 0, 1, 1, 1, 36, 1},  // a new page after every copy
        {u"FW"_s, waldorf, 1, 2, 2, 32, 36, 2},
        {u"WB"_s, adult, 0, 1, 3, 3, 36, 0},
        {u"WB"_s, adult, 1, 1, 1, 16, 36, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + " extent " + std::to_string(c.extent) + " copies "
                     + std::to_string(c.copies));
        setForm(c.form);
        t.app.print.ClassPrintExtent = c.extent;
        // This has to be set again for each case, because form "G" in extent 1 leaves 40 behind,
        // and the next case would then divide 40 lines instead of 36.
        t.app.print.BlankFormLines = 36;
        t.app.print.BlankFormCopies = c.copies;
        t.app.print.PrintSurveyCode = u"V08"_s;  // no sums: the pages are the blocks' own
        load();
        const auto [headings, rowTables] = headingsAndRowTables(c.classFormat);
        EXPECT_EQ(headings, c.blocks);
        EXPECT_EQ(rowTables, c.rowTables);
        EXPECT_EQ(t.app.print.BlankFormLines, c.linesAfter);
        EXPECT_EQ(preview->window().BlankFormLine, 1);
        int newPages = 0;
        // Only page starts with the cause NewPage are counted. Pages begun for another cause are
        // not the blocks' own doing and would make the number depend on the text height.
        for (const ReportEvent& e : recorder.events())
            newPages += e.kind == ReportEventKind::PageStarted && e.cause == platform::report::PageCause::NewPage;
        EXPECT_EQ(newPages, c.pages);
        EXPECT_TRUE(messageTexts().isEmpty());
        EXPECT_TRUE(inlineTexts().isEmpty());  // no signature on a blank form
    }
}

TEST_F(ClassDataBlankFormTest, OriginColumnsAndMarkersBySchoolForm)
{
    struct Case {
        QString form;
        QString originFormat;
        // The expected row stops at the marker of the nationality part: at "G" it has 10 cells for
        // 11 columns, because the blank form writes nothing into the last column.
        QStringList zRow;
    };
    const QString z = u"z"_s;
    const Case cases[] = {
        // No recommendation column at "G" and "S".
        {u"G"_s, u"<850|<650|<500|<350|<550|<550|850|1050|<750|<350|>850"_s,
         {u""_s, u""_s, u""_s, z, u""_s, u""_s, u""_s, u""_s, u""_s, z}},
        {u"R"_s, u"<850|<650|<500|<850|<350|<550|<550|850|1050|<750|<350|>850"_s,
         {u""_s, u""_s, u""_s, u""_s, z, u""_s, u""_s, u""_s, u""_s, u""_s, z}},
        {u"SB"_s, u">850|>650|>500|^350|>550|>550|^875|^875|^875|^875|>750|^350|>850"_s,
         {u""_s, u""_s, u""_s, z, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, z}},
        {u"AG"_s, u">650|>500|>350|>550|>550|300|>750|>350|>850"_s, {u""_s, u""_s, z, u""_s, u""_s, u""_s, u""_s, z}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        setForm(c.form);
        load();
        const QList<QStringList> rows = rowsOf(c.originFormat);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows[0], c.zRow);
        // The rows come in pairs of "z" and "w", so "AG" has six pairs and the other forms have
        // four.
        EXPECT_EQ(rows.size(), c.form == u"AG" ? 12 : 8);
        // The last row is the second half of a pair, so its final marker is a "w" in the same
        // column where the first row has its "z".
        EXPECT_EQ(rows.last().value(c.zRow.size() - 1), u"w"_s);
    }
    // Markers under the marker column in every general form, as on the filled form.
    setForm(u"H"_s);
    load();
    const QList<QStringList> classRows =
        rowsOf(u"<430|<550|<450|<550|<650|<650|<650|<650|<650|<650|<1150|<650|>850|<350|>800|>700"_s);
    // One class takes two rows here. Index 13 is also where the filled "GY" form has its marker,
    // right after the teacher cell.
    ASSERT_EQ(classRows.size(), 2);
    EXPECT_EQ(classRows[0].indexOf(u"z"_s), 13);
    EXPECT_EQ(classRows[1].indexOf(u"w"_s), 13);
}

TEST_F(ClassDataBlankFormTest, ClosingBlocksByGroup)
{
    // No Satz89 row is inserted: a blank hospital block prints without data, so only the school's
    // form, number and flags and the directory row decide on it.
    addTotals(school());
    const QString hospitalBody = u"^2500|>1500|>2000"_s;
    struct Case {
        QString form;
        bool specialNeeds;
        QString formNumber;
        bool waldorf;
        bool hospitalRow;
        bool hospitalBlock;
    };
    // Form "FW" needs both the Waldorf flag and a "KR" row; one without the other is not enough.
    // Form "S" follows its form number as on the filled form.
    const Case cases[] = {
        {u"S"_s, true, u"83"_s, false, false, true},   // number 83 without a "KR" row
        {u"S"_s, true, u"20"_s, false, false, false},
        {u"FW"_s, false, u""_s, true, true, true},
        {u"FW"_s, false, u""_s, false, true, false},
        {u"FW"_s, false, u""_s, true, false, false},
        {u"WB"_s, true, u"83"_s, true, true, false},  // never at adult-education colleges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + " " + c.formNumber.toStdString() + (c.hospitalRow ? " KR" : ""));
        setForm(c.form);
        t.app.school.IsSpecialNeedsSchool = c.specialNeeds;
        t.app.school.SchoolFormNumber = c.formNumber;
        t.app.school.IsWaldorfSchool = c.waldorf;
        t.directory(u"DELETE FROM WeitereSF WHERE SNR = ?"_s, {school()});
        if (c.hospitalRow)
            t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, '', 'KR')"_s, {school()});
        load();
        EXPECT_EQ(lastTable(hospitalBody) != nullptr, c.hospitalBlock);
    }
}

TEST_F(ClassDataBlankFormTest, GoldenEventsPerGroupAndExtent)
{
    // The optional sheets and the prison flag are switched on together, so that one golden file
    // for each form and extent covers them.
    t.app.options.ResidenceSheetOption = true;
    t.app.options.AgeStructureOption = true;
    t.app.school.IsPrisonSchool = true;
    struct Case {
        QString form;
        int extent;
        const char* golden;
    };
    const Case cases[] = {
        {u"G"_s, 0, "kld323-leer-g-alle.txt"},    {u"GY"_s, 1, "kld323-leer-gy-klassen.txt"},
        {u"BK"_s, 0, "kld323-leer-bk-alle.txt"},  {u"BK"_s, 1, "kld323-leer-bk-klassen.txt"},
        {u"FW"_s, 0, "kld323-leer-fw-alle.txt"},  {u"FW"_s, 1, "kld323-leer-fw-klassen.txt"},
        {u"WB"_s, 0, "kld323-leer-wb-alle.txt"},  {u"WB"_s, 1, "kld323-leer-wb-klassen.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setForm(c.form);
        t.app.print.ClassPrintExtent = c.extent;
        // The line count may have been changed by the case before, so it starts at 36 again;
        // otherwise a golden file would depend on the order of the cases.
        t.app.print.BlankFormLines = 36;
        load();
        expectGolden(c.golden);
    }
}

// With both sheet options off a block of the full extent is the class table
// and the origin table only.
TEST_F(ClassDataBlankFormTest, SheetsFollowTheirOptions)
{
    const QString residence = u">1100|2850|>1100"_s;
    const QString ages = u">800|>800|>900|>900"_s;
    for (const QString& form : {u"G"_s, u"BK"_s, u"FW"_s, u"KL"_s}) {
        SCOPED_TRACE(form.toStdString());
        setForm(form);
        // Each form is printed without the sheets first and then with them. The second run proves
        // that the formats looked for are the right ones, so the missing tables in the first run
        // really come from the options.
        t.app.options.ResidenceSheetOption = false;
        t.app.options.AgeStructureOption = false;
        load();
        EXPECT_EQ(lastTable(residence), nullptr);
        EXPECT_EQ(lastTable(ages), nullptr);
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = true;
        load();
        // The blank residence table has six rows at "KL" and four at the other forms, while the
        // age table has four at each of them.
        EXPECT_EQ(rowsOf(residence).size(), form == u"KL" ? 6 : 4);
        EXPECT_EQ(rowsOf(ages).size(), 4);
    }
}

// --- The filled form of vocational colleges -------------------------------------------------

TEST(VocationalDetailLinesTest, OriginsCreditsNationalitiesAndTrainingPlaces)
{
    // After number, form and kind come the counts for the "z" line (10 and 2), those for the "w"
    // line (5 and 1), and four credit counts that print on the "z" line only.
    const print::VocationalOrigin o1{u"111111"_s, u"BK"_s, u"1"_s, u"10"_s, u"2"_s, u"5"_s, u"1"_s,
                                     u"6"_s,      u"2"_s,  u"1"_s, u"1"_s};
    const print::VocationalOrigin o2{u"222222"_s, u"HS"_s, u"2"_s, u"4"_s, u"0"_s, u"2"_s, u"0"_s,
                                     u"4"_s,      u"0"_s,  u"0"_s, u"0"_s};
    const QList<QStringList> lines = print::VocationalDetailLines(
        {o1, o2}, {{u"TR"_s, u"3"_s, u"1"_s}, {u"PL"_s, u"2"_s, u"0"_s}, {u"IT"_s, u"1"_s, u"1"_s}});
    const QString e;
    // Two lines for each entry of the longer list make 2 * max(2, 3) = 6. The third nationality
    // has no origin beside it, so the first ten cells of its lines are empty, the origin marker
    // included.
    const QList<QStringList> expected = {
        {u"111111"_s, u"BK"_s, u"1"_s, u"z"_s, u"10"_s, u"2"_s, u"6"_s, u"2"_s, u"1"_s, u"1"_s, u"TR"_s, u"z"_s, u"3"_s},
        {e, e, e, u"w"_s, u"5"_s, u"1"_s, e, e, e, e, e, u"w"_s, u"1"_s},
        {u"222222"_s, u"HS"_s, u"2"_s, u"z"_s, u"4"_s, u"0"_s, u"4"_s, u"0"_s, u"0"_s, u"0"_s, u"PL"_s, u"z"_s, u"2"_s},
        {e, e, e, u"w"_s, u"2"_s, u"0"_s, e, e, e, e, e, u"w"_s, u"0"_s},
        {e, e, e, e, e, e, e, e, e, e, u"IT"_s, u"z"_s, u"1"_s},
        {e, e, e, e, e, e, e, e, e, e, e, u"w"_s, u"1"_s},
    };
    EXPECT_EQ(lines, expected);

    // The two lists stand side by side with one line for each entry. The longer one sets the
    // length, and the cells of the shorter one stay empty after its end.
    const QList<QStringList> places = print::TrainingPlaceLines(
        {{u"Köln"_s, u"3"_s}, {u"Bonn"_s, u"2"_s}, {u"Aachen"_s, u"1"_s}}, {{u"5"_s, u"1"_s}});
    EXPECT_EQ(places, (QList<QStringList>{{u"Köln"_s, u"3"_s, u"5"_s, u"1"_s},
                                          {u"Bonn"_s, u"2"_s, e, e},
                                          {u"Aachen"_s, u"1"_s, e, e}}));
    QList<QStringList> many;
    // With 120 places the list goes past its limit and is cut at 100 lines, as the general detail
    // lines are.
    for (int i = 0; i < 120; ++i)
        many.append({QString::number(i), u"1"_s});
    EXPECT_EQ(print::TrainingPlaceLines(many, {}).size(), 100);
}

class VocationalPrintoutTest : public ClassDataPrintoutTest {
protected:
    VocationalPrintoutTest() { setForm(u"BK"_s); }

    void setPrisonSchool(bool prison)
    {
        // The prison mark is kept in the survey row and in the application state, and both are set
        // so that they agree. The old row is deleted first, so repeated calls leave one row for
        // the school. The database stores a yes as -1.
        t.survey(u"DELETE FROM Satz01 WHERE zSNR = ?"_s, {school()});
        t.survey(u"INSERT INTO Satz01 (zSNR, B01JVA) VALUES (?, ?)"_s, {school(), prison ? -1 : 0});
        t.app.school.IsPrisonSchool = prison;
    }
    void addVocationalClass(const QString& shortName, const QVariant& partClass, const QString& sortKey,
                            const QString& teacher, bool prisonClass, bool halfYear, int pupils)
    {
        // Vocational classes are found by short name and part class instead of a joined class key,
        // so all detail rows below carry both. The sort key goes into K81KLAK and has no part in
        // that lookup.
        t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81XYKL, K81TK, K81ADKZ, K81JVA, K81SGL, K81FK, K81OF, K81JGT, "
                 u"K81FSP, K81FSP2, K81SBH, K81LEHK, K81S, K81SW, K81AL, K81ALW, K81VERHJ) "
                 u"VALUES (?, ?, ?, ?, 'A', ?, 'B01', '10101', 'T', '1', NULL, NULL, 0, ?, ?, ?, ?, NULL, ?)"_s,
                 {school(), sortKey, shortName, partClass, prisonClass ? -1 : 0, teacher, pupils, pupils / 2,
                  pupils / 5, halfYear ? -1 : 0});
    }
    void addVocationalOrigin(const QString& shortName, const QString& partClass, const QString& number, int pupils)
    {
        // The credit counts come from the pupils as well: an origin with 8 pupils has 7 in
        // K86OHNE, then 1, NULL and 0, and the NULL prints as "0".
        t.survey(u"INSERT INTO Satz82 (zSNR, K82XYKL, K82TK, K82SNR, K82SF, K82KART, K82S, K82SW, K82AL, K82ALW, "
                 u"K86OHNE, K866M, K8612M, K8618M) VALUES (?, ?, ?, ?, 'HS', '1', ?, ?, 1, NULL, ?, 1, NULL, 0)"_s,
                 {school(), shortName, partClass, number, pupils, pupils / 2, pupils - 1});
    }
    void addVocationalNationality(const QString& shortName, const QString& partClass, const QString& nationality)
    {
        t.survey(u"INSERT INTO Satz83 (zSNR, K83XYKL, K83TK, K83NAT, K83AL, K83ALW) VALUES (?, ?, ?, ?, 2, 1)"_s,
                 {school(), shortName, partClass, nationality});
    }
    void addRegional(const QString& shortName, const QString& partClass, const QString& place, int pupils)
    {
        t.survey(u"INSERT INTO Satz96 (zSNR, X96XYKL, X96TK, X96AO, X96S) VALUES (?, ?, ?, ?, ?)"_s,
                 {school(), shortName, partClass, place, pupils});
    }
    void addPlaces(const QString& shortName, const QString& partClass, int company, const QVariant& provider)
    {
        // These counts stand beside the places from Satz96 in one training table, although they
        // come from a different table and have no place name to match them by.
        t.survey(u"INSERT INTO Satz85 (zSNR, K85XYKL, K85TK, K85BET, K85TR) VALUES (?, ?, ?, ?, ?)"_s,
                 {school(), shortName, partClass, company, provider});
    }

    // A prison class with two origins, three nationalities, training places,
    // a residence and an age row; a class whose training places alone do
    // not print; a class of the other school.
    void addColleges()
    {
        setPrisonSchool(true);
        // MET1 goes in first but has the later sort key "B", so a printout in the order of
        // insertion would differ from one in the order of the sort keys.
        addVocationalClass(u"MET1"_s, u"1"_s, u"B"_s, u"MUE"_s, true, true, 20);
        addVocationalClass(u"ELT2"_s, u"1"_s, u"A"_s, u"SCH"_s, false, false, 15);
        t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81XYKL, K81TK, K81S) VALUES (?, 'A', 'OTH', '1', 9)"_s,
                 {kOtherSchool});
        // Origins and places are inserted against their printed order: 111111 comes out before
        // 222222, and Aachen before Bonn and Köln.
        addVocationalOrigin(u"MET1"_s, u"1"_s, u"222222"_s, 12);
        addVocationalOrigin(u"MET1"_s, u"1"_s, u"111111"_s, 8);
        addVocationalOrigin(u"MET1"_s, u"2"_s, u"999999"_s, 8);  // another part class
        for (const QString& n : {u"TR"_s, u"PL"_s, u"IT"_s})
            addVocationalNationality(u"MET1"_s, u"1"_s, n);
        addRegional(u"MET1"_s, u"1"_s, u"Köln"_s, 3);
        addRegional(u"MET1"_s, u"1"_s, u"Bonn"_s, 2);
        addRegional(u"MET1"_s, u"1"_s, u"Aachen"_s, 1);
        addPlaces(u"MET1"_s, u"1"_s, 5, QVariant());
        addRegional(u"ELT2"_s, u"1"_s, u"Köln"_s, 4);  // no origins: no training-place table
        t.survey(u"INSERT INTO Satz94 (zSNR, X94XYKL, X94TK, X94PLZ, X94WO, X94S) VALUES (?, 'MET1', '1', '50667', "
                 u"'Köln', 7)"_s,
                 {school()});
        t.survey(u"INSERT INTO Satz95 (zSNR, X95XYKL, X95TK, X95JAHR, X95NAT, X95S, X95SW) VALUES (?, 'MET1', '1', "
                 u"'2005', 'D', 20, NULL)"_s,
                 {school()});
        addTotals(school());
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = true;
    }
};

TEST_F(VocationalPrintoutTest, GoldenEventsInBothExtents)
{
    addColleges();
    struct Case {
        int extent;
        const char* golden;
    };
    for (const Case& c : {Case{0, "kld323-bk-alle.txt"}, Case{1, "kld323-bk-klassen.txt"}}) {
        SCOPED_TRACE(c.golden);
        t.app.print.ClassPrintExtent = c.extent;
        load();
        EXPECT_EQ(inlineTexts().size(), 2);
        expectGolden(c.golden);
    }
}

TEST_F(VocationalPrintoutTest, ColumnsByFormAndPrisonSchool)
{
    addVocationalClass(u"MET1"_s, u"1"_s, u"A"_s, u"MUE"_s, true, true, 20);
    struct Case {
        QString form;
        bool prison;
        int columns;
        QStringList zRowStart;  // address, then the prison cell where there is one
        QString lastCell;       // the half-year cell at "BK", else the foreign count
    };
    // The basic table has 14 columns. A prison school adds one after the address, and form "BK"
    // adds the half-year column at the end, which makes 16 with both. Where the half-year column
    // is missing, the last cell is the foreign count, 20 / 5 = 4.
    const Case cases[] = {
        {u"BK"_s, true, 16, {u"A"_s, u"x"_s, u"MET1"_s}, u"x"_s},
        {u"BK"_s, false, 15, {u"A"_s, u"MET1"_s}, u"x"_s},
        {u"SB"_s, true, 15, {u"A"_s, u"x"_s, u"MET1"_s}, u"4"_s},
        {u"SB"_s, false, 14, {u"A"_s, u"MET1"_s}, u"4"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + (c.prison ? " prison" : ""));
        setForm(c.form);
        setPrisonSchool(c.prison);
        load();
        const print::VocationalHeading heading = print::VocationalHeadingOf(c.form, c.prison);
        const QList<QStringList> rows = rowsOf(heading.format.chopped(1));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(heading.format.count(u'|') + 1, c.columns);
        EXPECT_EQ(rows[0].size(), c.columns);
        EXPECT_EQ(rows[0].mid(0, c.zRowStart.size()), c.zRowStart);
        EXPECT_EQ(rows[0].last(), c.lastCell);
        // The "w" has to stand right under the "z" in every layout, although the extra prison
        // column moves both by one cell.
        EXPECT_EQ(rows[1].indexOf(u"w"_s), rows[0].indexOf(u"z"_s));
    }
    // The prison cell needs both the school and the class.
    t.survey(u"UPDATE Satz81 SET K81JVA = 0"_s);
    setForm(u"BK"_s);
    setPrisonSchool(true);
    load();
    EXPECT_EQ(rowsOf(print::VocationalHeadingOf(u"BK"_s, true).format.chopped(1)).value(0).value(1), u""_s);
}

TEST_F(VocationalPrintoutTest, ChildAndTrainingTablesOnlyWithOriginsOrNationalities)
{
    addColleges();
    load();
    const QString childBody = u">850|>650|>500|^300|>550|>550|^875|^875|^875|^875|>750|^300|>850"_s;
    const QString trainingBody = u"<2100|^850|^1475|^1475"_s;
    // One child table (the first class): six lines, the other part class's origin not among them.
    int childTables = 0;
    int trainingTables = 0;
    // Counting the tables shows that ELT2 prints neither of them: it has a training place, but no
    // origin or nationality to open the child table.
    for (const ReportEvent& e : tables()) {
        childTables += e.table.formatRow() == childBody ? 1 : 0;
        trainingTables += e.table.formatRow() == trainingBody ? 1 : 0;
    }
    EXPECT_EQ(childTables, 1);
    EXPECT_EQ(trainingTables, 1);
    const QList<QStringList> lines = rowsOf(childBody);
    ASSERT_EQ(lines.size(), 6);
    // The origin with 8 pupils shows 8 and 1, then the credits 7, 1, 0, 0. It comes first because
    // of its lower number, although it was inserted second.
    EXPECT_EQ(lines[0].mid(0, 10), (QStringList{u"111111"_s, u"HS"_s, u"1"_s, u"z"_s, u"8"_s, u"1"_s, u"7"_s, u"1"_s,
                                                u"0"_s, u"0"_s}));
    EXPECT_EQ(lines[4].mid(0, 10), EmptyCells(10));
    EXPECT_EQ(lines[5].mid(10), (QStringList{QString(), u"w"_s, u"1"_s}));
    // The single row of company and provider counts stands beside the first place, its NULL
    // provider count printed as "0". The other two places have nothing to stand beside, so their
    // cells are empty and not zero.
    EXPECT_EQ(rowsOf(trainingBody), (QList<QStringList>{{u"Aachen"_s, u"1"_s, u"5"_s, u"0"_s},
                                                        {u"Bonn"_s, u"2"_s, QString(), QString()},
                                                        {u"Köln"_s, u"3"_s, QString(), QString()}}));
}

// A class's detail statement that cannot be opened ends the vocational
// printout with its failure, told once, before any class prints: a class
// never shows as one without origins, nationalities or training places.
TEST_F(VocationalPrintoutTest, ADetailStatementThatCannotBeOpenedEndsThePrintoutWithItsFailure)
{
    addColleges();
    const QString childBody = u">850|>650|>500|^300|>550|>550|^875|^875|^875|^875|>750|^300|>850"_s;
    const QString classRowsFormat = print::VocationalHeadingOf(u"BK"_s, true).format.chopped(1);
    // No address rows are set up for the colleges, so other messages may stand beside the failure.
    // Only the failure texts are collected, which lets the test check that there is exactly one.
    const auto failures = [this] {
        QStringList told;
        for (const QString& text : messageTexts())
            if (text.startsWith(u"Der Ausdruck konnte nicht vollständig erstellt werden:"_s))
                told.append(text);
        return told;
    };
    load();
    // Both formats are first shown to find rows without a fault, so that the empty results in the
    // loop mean that no class was printed.
    ASSERT_EQ(failures(), QStringList());
    ASSERT_FALSE(rowsOf(childBody).isEmpty());
    ASSERT_FALSE(rowsOf(classRowsFormat).isEmpty());

    // These are the detail tables of the vocational form: Satz96 and Satz85 for the training
    // places take the place of the care and entry-age tables that the general form reads.
    for (const QString& table : {u"Satz82"_s, u"Satz83"_s, u"Satz96"_s, u"Satz85"_s, u"Satz94"_s, u"Satz95"_s}) {
        SCOPED_TRACE(table.toStdString());
        testing_support::FailReadsOf(t.app.paths.SurveyDbPath, table);
        load();
        const QStringList told = failures();
        ASSERT_EQ(told.size(), 1) << messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(told.first().contains(table)) << told.first().toStdString();
        EXPECT_TRUE(rowsOf(childBody).isEmpty());
        EXPECT_TRUE(rowsOf(classRowsFormat).isEmpty());
        t.survey(u"ALTER TABLE \""_s + table + u"_kvq_unreadable\" RENAME TO \""_s + table + u"\""_s);
    }
    load();
    EXPECT_EQ(failures(), QStringList());
    EXPECT_FALSE(rowsOf(childBody).isEmpty());
}

TEST_F(VocationalPrintoutTest, SortOrdersAndTeacherCell)
{
    // Sort key, teacher and short name each put the three classes in a different order, so a
    // mixed-up sort setting cannot give the expected list by chance.
    addVocationalClass(u"ZZZ"_s, u"1"_s, u"A"_s, u"BBB"_s, false, false, 10);
    addVocationalClass(u"AAA"_s, u"2"_s, u"C"_s, u"CCC"_s, false, false, 10);
    addVocationalClass(u"MMM"_s, u"1"_s, u"B"_s, u"AAA"_s, false, false, 10);
    // Without the prison column the short name is in cell 1 and the teacher in cell 10. For a
    // prison school both would stand one cell further right.
    setPrisonSchool(false);
    const QString format = print::VocationalHeadingOf(u"BK"_s, false).format.chopped(1);
    const auto shortNamesAndTeachers = [this, &format] {
        QStringList out;
        // Headings share the format of the class rows, so a first cell of "Adr" marks them and
        // leaves them out.
        for (const ReportEvent& e : tables())
            if (e.table.formatRow() == format && e.table.rows.size() == 2 && e.table.rows[0].value(0) != u"Adr")
                out.append(e.table.rows[0][1] + u"/" + e.table.rows[0][10]);
        return out;
    };
    struct Case {
        int order;
        bool authority;
        QStringList expected;
    };
    // Order 0 follows the sort key, 1 the teacher and 2 the short name. In the last case the
    // teachers are blanked for the school authority, and the order by short name stays as it was.
    const Case cases[] = {
        {0, false, {u"ZZZ/BBB"_s, u"MMM/AAA"_s, u"AAA/CCC"_s}},
        {1, false, {u"MMM/AAA"_s, u"ZZZ/BBB"_s, u"AAA/CCC"_s}},
        {2, false, {u"AAA/CCC"_s, u"MMM/AAA"_s, u"ZZZ/BBB"_s}},
        {2, true, {u"AAA/"_s, u"MMM/"_s, u"ZZZ/"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order * 10 + c.authority);
        t.app.print.ClassPrintSortOrder = c.order;
        t.app.print.PrintForSchoolAuthority = c.authority;
        env.values.OeffPri = u"1"_s;
        t.app.print.PrintFormCode = 405;
        load();
        EXPECT_EQ(shortNamesAndTeachers(), c.expected);
    }
}

TEST_F(VocationalPrintoutTest, NoClassesAndTheSchoolAuthority)
{
    load();
    EXPECT_EQ(messageTexts(), QStringList{kNoClasses});
    EXPECT_TRUE(tables().isEmpty());
    EXPECT_TRUE(inlineTexts().isEmpty());

    addColleges();
    t.app.print.PrintForSchoolAuthority = true;
    env.values.OeffPri = u"1"_s;
    t.app.print.PrintFormCode = 405;
    load();
    EXPECT_EQ(t.app.print.PrintFormCode, 412);
    // The migration printout's message: the school has no migration rows.
    ASSERT_FALSE(messageTexts().isEmpty());
    // Only the last message is compared, because the class data printed before the migration part
    // may have messages of its own here.
    EXPECT_EQ(messageTexts().last(), u"Keine Daten über Zuwanderungsgeschichte vorhanden!"_s);
}


TEST_F(VocationalPrintoutTest, SeveralPagesReadBackFromThePdf)
{
    // The test reads the PDF back with an external program. Where that is not installed it is
    // reported as skipped and not as failed.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    setPrisonSchool(false);
    for (int i = 1; i <= 25; ++i) {
        // The number is padded to three digits, so sorting the names as text gives the same order
        // as counting, and K025 is the last class on paper.
        const QString name = u"K%1"_s.arg(i, 3, 10, QLatin1Char(u'0'));
        addVocationalClass(name, u"1"_s, name, u"MUE"_s, false, false, 20 + i);
        // Four origins make eight lines for each class, enough to run over several pages. The
        // numbers are unique: class 25 and its last origin give 100000 + 250 + 3 = 100253.
        for (int o = 0; o < 4; ++o)
            addVocationalOrigin(name, u"1"_s, QString::number(100000 + 10 * i + o), 5);
        for (const QString& n : {u"TR"_s, u"PL"_s, u"IT"_s})
            addVocationalNationality(name, u"1"_s, n);
    }
    addTotals(school());
    load();
    const int pages = preview->document().CurrentPage();
    ASSERT_GE(pages, 4);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"kld323-bk.pdf"_s);
    ASSERT_TRUE(platform::report::WritePdf(preview->document(), path).ok());
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The texts cover both ends of the document: the first and the last class, the last origin of
    // the last class, the number of the last page and the signature. Lost pages would show up
    // here.
    for (const QString& expected : {u"KLD323"_s, u"K001"_s, u"K025"_s, u"100253"_s, u"Seite %1"_s.arg(pages),
                                    u"Unterschrift der Schulleitung"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // The class heading is repeated on the pages the classes run onto.
    EXPECT_GE(text.count(u"Intensivpäd."_s), pages);
}

// The demo vocational college's class data and a blank general form: pages
// kept as PDF files when KVQ_SAMPLE_PDF_BK and KVQ_SAMPLE_PDF_BLANK name
// them (for the documentation).
TEST_F(ClassDataPrintoutTest, DemoCollegeAndBlankFormPages)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    t.logIn(u"100005"_s);
    t.app.print.PrintFormCode = 405;
    t.app.print.PrintSurveyCode = u"V10"_s;
    t.app.options.ResidenceSheetOption = true;
    t.app.options.AgeStructureOption = true;
    struct Case {
        QString form;
        bool blank;
        const char* keep;
    };
    for (const Case& c : {Case{u"BK"_s, false, "KVQ_SAMPLE_PDF_BK"}, Case{u"G"_s, true, "KVQ_SAMPLE_PDF_BLANK"}}) {
        SCOPED_TRACE(c.keep);
        t.app.school.SchoolForm = c.form;
        // The form is set after the login, since the second case prints a blank "G" form for the
        // same school.
        t.app.print.PrintBlankForm = c.blank;
        // The lines and copies apply to the blank case. They are set in every round so that
        // neither case depends on what the one before left behind.
        t.app.print.BlankFormLines = 36;
        t.app.print.BlankFormCopies = 1;
        errors::DatabasePrintEnvironment demo(t.app);
        recorder.clear();
        errors::PrintPreview p(t.app, demo);
        p.document().SetObserver(&recorder);
        p.Load();
        // The filled college form takes its format from the heading function, which depends on the
        // prison flag of the demo school. The blank form has the fixed format of the general
        // group.
        const QString classFormat =
            c.blank ? u"<430|<550|<450|<550|<650|<650|<650|<650|<650|<650|<1150|<650|>850|<350|>800|>700"_s
                    : print::VocationalHeadingOf(c.form, t.app.school.IsPrisonSchool).format.chopped(1);
        EXPECT_FALSE(rowsOf(classFormat).isEmpty());
        if (const QString keep = qEnvironmentVariable(c.keep); !keep.isEmpty()) {
            ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
        }
    }
}

// --- Waldorf schools and adult-education colleges -----------------------------------------------

TEST(AdultEducationDetailLinesTest, MarkersOnEveryLine)
{
    // Three origins and one nationality make six lines. There is no column for the number of the
    // origin, so each line starts with its form, and an empty cell separates the two halves.
    const QList<QStringList> lines = print::AdultEducationDetailLines(
        {origin(u"1"_s), origin(u"2"_s), origin(u"3"_s)}, {{u"TR"_s, u"3"_s, u"1"_s}});
    ASSERT_EQ(lines.size(), 6);
    const QString e;
    EXPECT_EQ(lines[0], (QStringList{u"G"_s, u"51"_s, u"z"_s, u"10"_s, u"2"_s, e, u"TR"_s, u"z"_s, u"3"_s}));
    EXPECT_EQ(lines[1], (QStringList{e, e, u"w"_s, u"5"_s, u"1"_s, e, e, u"w"_s, u"1"_s}));
    // Unlike the general form, the nationality marker goes on after the list has ended: the third
    // pair still has its "z" and "w", with empty cells around them.
    EXPECT_EQ(lines[4], (QStringList{u"G"_s, u"51"_s, u"z"_s, u"10"_s, u"2"_s, e, e, u"z"_s, e}));
    EXPECT_EQ(lines[5], (QStringList{e, e, u"w"_s, u"5"_s, u"1"_s, e, e, u"w"_s, e}));

    QList<NationalityEntry> many;
    for (int i = 1; i <= 51; ++i)
        many.append({QString::number(i), u"1"_s, u"0"_s});
    // With 51 nationalities and no origins the list is cut at 50 entries, or 100 lines. The last
    // entry starts at index 2 * 49 = 98.
    const QList<QStringList> capped = print::AdultEducationDetailLines({}, many);
    ASSERT_EQ(capped.size(), 100);
    EXPECT_EQ(capped[98][6], u"50"_s);
    EXPECT_EQ(capped[0][2], u"z"_s);  // the origin marker without origins
}

class WaldorfPrintoutTest : public ClassDataPrintoutTest {
protected:
    WaldorfPrintoutTest() { setForm(u"FW"_s); }

    // Classes of grades 01 and 02: the first with the longer lists.
    void addWaldorfClasses()
    {
        // The part class is stored as NULL here and as "1" in the second class, so the detail rows
        // go under the keys "01a" and "02b1". The first class needs four lines for its origins and
        // nationalities, the second three for its care entries, a shorter block after a longer
        // one.
        addClass(school(), u"01"_s, u"a"_s, QVariant(), 1, u"MUE"_s, 20, true);
        addClass(school(), u"02"_s, u"b"_s, u"1"_s, 2, u"SCH"_s, 22);
        addOrigin(u"01a"_s, u"111111"_s, u"51"_s, 12);
        addOrigin(u"01a"_s, u"222222"_s, u"52"_s, 8);
        for (const QString& n : {u"TR"_s, u"PL"_s})
            addNationality(u"01a"_s, n, 2);
        addOrigin(u"02b1"_s, u"333333"_s, u"51"_s, 22);
        for (const QString& k : {u"1"_s, u"2"_s, u"3"_s})
            addCare(u"02b1"_s, k, 4);
        t.survey(u"INSERT INTO Satz94 (zSNR, X94KLAKX, X94WO, X94S) VALUES (?, '01a', 'Dorf', NULL)"_s, {school()});
        t.survey(u"INSERT INTO Satz95 (zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) VALUES (?, '02b1', '2015', "
                 u"'D', 22, NULL)"_s,
                 {school()});
        t.survey(u"INSERT INTO Satz91 (zSNR, X91KLAKX, X91MONAT, X91JAHR, X91NAT, X91S, X91SW) "
                 u"VALUES (?, '02b1', '07', '2015', 'D', 22, 11)"_s,
                 {school()});
        addTotals(school());
        // The control value is again the sum of both classes, 20 + 22 = 42, so the printout has
        // nothing to say about the addresses.
        addAddress(u"A"_s, u"1"_s, 42);
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = true;
    }
};

TEST_F(WaldorfPrintoutTest, GoldenEventsInBothExtents)
{
    addWaldorfClasses();
    struct Case {
        QString form;
        int extent;
        const char* golden;
    };
    const Case cases[] = {
        {u"FW"_s, 0, "kld323-fw-alle.txt"},
        {u"FW"_s, 1, "kld323-fw-klassen.txt"},
        {u"WB"_s, 0, "kld323-wb-alle.txt"},
        {u"WB"_s, 1, "kld323-wb-klassen.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setForm(c.form);
        t.app.print.ClassPrintExtent = c.extent;
        load();
        EXPECT_EQ(messageTexts(), QStringList());
        EXPECT_EQ(inlineTexts().size(), 2);
        expectGolden(c.golden);
    }
}

// Waldorf schools and adult-education colleges end in their signature block
// also for the school authority: the migration printout follows only the
// general and the vocational forms.
TEST_F(WaldorfPrintoutTest, TheSchoolAuthorityStillGetsTheSignatureBlock)
{
    addWaldorfClasses();
    t.app.print.PrintForSchoolAuthority = true;
    env.values.OeffPri = u"1"_s;
    // The golden files are the same ones the test above uses without the school authority. The
    // output, teacher cells included, must therefore not change at all for these two forms, even
    // at a public school.
    for (const auto& [form, golden] : {std::pair{u"FW"_s, "kld323-fw-alle.txt"}, {u"WB"_s, "kld323-wb-alle.txt"}}) {
        SCOPED_TRACE(golden);
        setForm(form);
        t.app.print.PrintFormCode = 405;
        load();
        // The code stays at 405, whereas the general and vocational forms leave 412 behind once
        // the migration printout has followed.
        EXPECT_EQ(t.app.print.PrintFormCode, 405);
        EXPECT_EQ(messageTexts(), QStringList());
        EXPECT_EQ(inlineTexts().size(), 2);
        expectGolden(golden);
    }
}

TEST_F(WaldorfPrintoutTest, ChildBlockEmptiesWhatAShorterListDoesNotReach)
{
    addWaldorfClasses();
    load();
    const QString body = u">850|>650|>500|>850|>350|>550|>550|900|1000|>750|>350|>850"_s;
    QList<QList<QStringList>> blocks;
    for (const ReportEvent& e : tables())
        if (e.table.formatRow() == body)
            blocks.append(e.table.rows);
    ASSERT_EQ(blocks.size(), 2);
    // Two origins and two nationalities need four lines. Cell 10 is the nationality marker, so the
    // "w" on the last line belongs to the second nationality.
    ASSERT_EQ(blocks[0].size(), 4);
    EXPECT_EQ(blocks[0][3][10], u"w"_s);
    // One origin and three care rows after a class with longer lists: the
    // third line holds only the care entry.
    ASSERT_EQ(blocks[1].size(), 3);
    const QString e;
    // The block of this class is max(2 * 1, 3) = 3 lines long. Anything but the third care entry
    // in this line, such as a leftover "z" or the number of an earlier origin, would come from the
    // class before.
    EXPECT_EQ(blocks[1][2], (QStringList{e, e, e, e, e, e, e, u"3"_s, u"4"_s, e, e, e}));
    EXPECT_EQ(blocks[1][0].mid(0, 5), (QStringList{u"333333"_s, u"02"_s, u"51"_s, u"GY"_s, u"z"_s}));
    // The intensive-support mark is a capital X, on the first class only.
    QStringList marks;
    // The address "A" in the first cell leaves out the headings, which share this format. Two
    // cells are taken for each class, from its "z" and its "w" row, so four come out for two
    // classes.
    for (const ReportEvent& e : tables())
        if (e.table.formatRow() == u"<430|<750|<750|<750|<750|<850|<750|<750|<750|<750|^1150|<300|>800|>750"_s
            && e.table.rows.value(0).value(0) == u"A")
            marks << e.table.rows[0][10] << e.table.rows[1][10];
    EXPECT_EQ(marks, (QStringList{u"X"_s, u""_s, u""_s, u""_s}));
}

TEST_F(WaldorfPrintoutTest, LayoutBySchoolNumberAndSurveyCode)
{
    struct Case {
        QString form;
        QString number;
        int extent;
        QString format;
    };
    // Certain school numbers get a layout with an extra column for the K81FK value, here "FK9",
    // while school 100002 gets the normal layout without it.
    const Case cases[] = {
        {u"FW"_s, u"164264"_s, 0, u"<430|<500|<500|<600|<750|<750|<850|<750|<750|>750|>750|^1150|<300|>800|>750"_s},
        {u"FW"_s, u"864264"_s, 1, u"<430|<500|<500|<600|<750|<750|<850|<750|<750||>750|^1150|<300|>800|>750"_s},
        {u"FW"_s, u"100002"_s, 0, u"<430|<750|<750|<750|<750|<850|<750|<750|<750|<750|^1150|<300|>800|>750"_s},
        {u"AR"_s, u"163910"_s, 1, u"<430|<1500|<1700|<600|<1300|<1000|<300|>1200|>1200"_s},
        {u"AR"_s, u"100002"_s, 0, u"<430|<1500|<1700|<600|<1000|<300|>1200|>1200"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString() + " " + c.form.toStdString());
        // The class row is inserted for a different school number in each case, so the table is
        // emptied first and the number is set before the printout reads it.
        t.survey(u"DELETE FROM Satz81"_s);
        t.app.school.CurrentSchoolNumber = c.number;
        setForm(c.form);
        t.survey(u"INSERT INTO Satz81 (zSNR, K81JG, K81P, K81FK, K81S) VALUES (?, '01', 'a', 'FK9', 5)"_s, {c.number});
        t.app.print.ClassPrintExtent = c.extent;
        load();
        // An empty column of the format counts with width 0.
        const QList<QStringList> rows = rowsOf(print::TableOf(c.format + u';').formatRow());
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].contains(u"FK9"_s), c.number != u"100002");
        EXPECT_EQ(rows[0].size(), c.format.count(u'|') + 1);
    }
    // The fixture's school number is put back before addWaldorfClasses() runs, because that method
    // stores its rows under the current number.
    t.app.school.CurrentSchoolNumber = u"100002"_s;

    // "V08": no sums and no hospital block; counts and signature still follow.
    t.survey(u"DELETE FROM Satz81"_s);
    setForm(u"FW"_s);
    addWaldorfClasses();
    t.app.school.IsWaldorfSchool = true;
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, '', 'KR')"_s, {school()});
    t.survey(u"INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS, K89BTSSBH, K89BVS, K89BVSSBH) "
             u"VALUES (?, 12, 3, 4, NULL, 0, 0)"_s,
             {school()});
    t.app.print.ClassPrintExtent = 0;
    load();
    // The block prints under "V10" with the same rows, so its absence after the switch to "V08"
    // comes from the survey code and not from the data.
    EXPECT_NE(lastTable(u"^2500|>1500|>2000"_s), nullptr);
    t.app.print.PrintSurveyCode = u"V08"_s;
    load();
    EXPECT_EQ(lastTable(u"^2500|>1500|>2000"_s), nullptr);
    // This is the format of the table of sums, which "V08" leaves out together with the hospital
    // block.
    EXPECT_EQ(lastTable(u"^1000|>350|>1050|>900|>1200|>1050"_s), nullptr);
    EXPECT_EQ(inlineTexts().size(), 2);
}

TEST_F(WaldorfPrintoutTest, WithoutClasses)
{
    struct Case {
        QString form;
        bool headingPrinted;
    };
    for (const Case& c : {Case{u"FW"_s, true}, Case{u"KL"_s, false}}) {
        SCOPED_TRACE(c.form.toStdString());
        setForm(c.form);
        t.app.print.ClassPrintExtent = 1;
        load();
        EXPECT_EQ(messageTexts(), QStringList{kNoClasses});
        // At "FW" the heading is on paper before the missing classes are noticed, so one table
        // stays beside the message. At "KL" nothing has been printed by then.
        EXPECT_EQ(tables().size(), c.headingPrinted ? 1 : 0);
        // Without classes the printout ends at the message, so no signature follows, whether the
        // heading was printed or not.
        EXPECT_TRUE(inlineTexts().isEmpty());
    }
}

}  // namespace
