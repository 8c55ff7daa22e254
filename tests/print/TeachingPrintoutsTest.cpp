/*
 * Checks the teaching printout from stored rows to finished pages. Teaching rows go into Satz71;
 * for most sorted orders they are first copied into Satz71D, where continuation lines take over
 * the keys of their unit, while unit order reads Satz71 directly. The first tests cover that
 * rebuild, the next ones the pure rules for query, headings, teacher cell and page break, and the
 * rest load a preview and read back its recorded events, messages and golden texts. Rows, school
 * form and print settings must be in place before load(), because the assertions look at what that
 * call produced.
 */
#include "FormPrintoutFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportEvent.h"
#include "print/TeachingPrintTable.h"
#include "print/TeachingPrintouts.h"
#include "errors/DatabasePrintEnvironment.h"
#include "support/DatabaseFaults.h"
#include "support/SampleSurveyRows.h"

#include <QProcess>
#include <QTemporaryDir>

using platform::report::ReportEvent;
using platform::report::ReportEventKind;
using print::TeachingGroup;

using namespace Qt::StringLiterals;
using testing_support::kMissingTable;
using testing_support::kOtherSchool;

namespace {

const QString kNoTeachingData = QStringLiteral("Keine UVD223-Daten vorhanden!");

// One entry per column, separated by bars. The tests hand these strings to rowsOf to pick out the
// body rows, so they have to match the printout's own format exactly; a changed width makes the
// rows go missing instead of failing on a cell.
const QString kGeneral13 = QStringLiteral("<800|<800|<850|<800|<800|<800|<800|<850|<800|<850|<750|<750|<800");
// Twelve columns, without the "Unt." column that ends the 13-column layout. Unit number and
// subject stay at indexes 1 and 8 in both, which DemoSchoolPage relies on.
const QString kGeneral12 = QStringLiteral("<800|<800|<850|<800|<800|<800|<800|>850|<800|<850|>750|>750");
const QString kVocationalBK = QStringLiteral("<800|<800|<900|<800|<800|<900|<800|<900|<800|<800");
const QString kAdultEducation = QStringLiteral("<900|<900|<800|<1200|<1200|<1000|<1100|<900|<1000|<1200");
const QString kWaldorf = QStringLiteral("<1000|<1000|<1000|<1000|<1000|<1000|<1000");

// One teaching row; Null where a value is not given.
struct Line {
    // The tests fill these fields by position, so inserting or moving one shifts the values in the
    // calls below, often without a compile error because neighbouring fields share a type.
    QString unit;
    QString line;
    QVariant parallel;
    QVariant subject;
    QVariant teacher;
    QVariant grade = QStringLiteral("05");
    QVariant klass = QVariant();
    QVariant participants = 20;
    // GeneralSchoolFilledInUnitOrder stores -1 here and expects an x in the third cell.
    QVariant foreign = 0;
};

// Inserts one row into Satz71 for the given school. Satz71D is not touched, so a sorted printout
// sees the row only after a rebuild.
void addLine(testing_support::InstalledSchool& t, const QString& school, const Line& l)
{
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71JG, U71ZM, U71P, U71TK, U71XYKL, U71BG, "
                            "U71AG, U71WST, U71FACH, U71LEHK, U71S, U71SW, U71BU, U71FREMD) "
                            "VALUES (?, ?, ?, ?, ?, ?, NULL, ?, '01', 'K', 4, ?, ?, ?, NULL, NULL, ?)"),
             {school, l.unit, l.line, l.grade, l.line == u"1" ? QStringLiteral("H") : QStringLiteral("F"), l.parallel,
              l.klass, l.subject, l.teacher, l.participants, l.foreign});
}

// The print table's rows of a school in unit and line order, Null as u"-"_s.
QList<QStringList> printTable(testing_support::InstalledSchool& t, const QString& school)
{
    QList<QStringList> out;
    // Sorting by teacher as a third key separates lines that share unit and line number but have
    // different teachers.
    auto rs = t.app.db.SurveyDb->openRecordset(
        QStringLiteral("SELECT U71UENR, U71UEFZ, U71P, U71FACH, U71LEHK, U71S FROM Satz71D WHERE zSNR = ? "
                       "ORDER BY U71UENR, U71UEFZ, U71LEHK"),
        {school});
    EXPECT_TRUE(rs.ok());
    // The failed expectation above does not stop the helper, so it has to leave before rs.value()
    // is used; the caller then compares against an empty list.
    if (!rs.ok())
        return out;
    for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
        QStringList row;
        for (int i = 0; i < 6; ++i)
            row.append(r.value(i).isNull() ? QStringLiteral("-") : r.value(i).toString());
        out.append(row);
    }
    return out;
}

// --- The print table -------------------------------------------------------------------

class TeachingPrintTableTest : public testing::Test {
protected:
    TeachingPrintTableTest() : t(QStringLiteral("100002"))
    {
        const QString s = t.app.school.CurrentSchoolNumber;
        // Unit 0001: a line u"2"_s and two lines u"3"_s, one of them without keys.
        addLine(t, s, {u"0001"_s, u"1"_s, u"a"_s, u"D"_s, u"MUE"_s});
        addLine(t, s, {u"0001"_s, u"2"_s, u"b"_s, u"E"_s, u"SCH"_s});
        addLine(t, s,
                {u"0001"_s, u"3"_s, QVariant(), QVariant(), QVariant(), QStringLiteral("05"), QVariant(), QVariant()});
        addLine(t, s, {u"0001"_s, u"3"_s, u"c"_s, u"M"_s, u"XY"_s});
        // Unit 0002: no line u"2"_s; its line u"3"_s keeps its own keys.
        addLine(t, s, {u"0002"_s, u"1"_s, u"d"_s, u"BI"_s, u"AB"_s});
        addLine(t, s, {u"0002"_s, u"3"_s, u"e"_s, u"CH"_s, u"CD"_s});
        // The other school: its teaching rows and its print table.
        addLine(t, kOtherSchool, {u"0001"_s, u"2"_s, u"z"_s, u"KU"_s, u"OTH"_s});
        addLine(t, kOtherSchool, {u"0001"_s, u"3"_s, u"y"_s, u"MU"_s, u"OWN"_s});
        // Unit 0009 has no counterpart in Satz71, so this row survives only if the rebuild clears
        // nothing but its own school's rows.
        t.survey(QStringLiteral("INSERT INTO Satz71D (zSNR, U71UENR, U71UEFZ, U71P, U71FACH, U71LEHK) "
                                "VALUES (?, '0009', '3', 'q', 'SP', 'OLD')"),
                 {kOtherSchool});
        // A stale copy of this school's rows.
        t.survey(QStringLiteral("INSERT INTO Satz71D (zSNR, U71UENR, U71UEFZ, U71P, U71FACH, U71LEHK) "
                                "VALUES (?, '0007', '1', 'x', 'GE', 'ALT')"),
                 {s});
    }
    testing_support::InstalledSchool t;
};

TEST_F(TeachingPrintTableTest, ContinuationLinesTakeTheKeysOfTheirUnitsLineTwo)
{
    const QList<QStringList> expected = {
        {u"0001"_s, u"1"_s, u"a"_s, u"D"_s, u"MUE"_s, u"20"_s}, {u"0001"_s, u"2"_s, u"b"_s, u"E"_s, u"SCH"_s, u"20"_s},
        {u"0001"_s, u"3"_s, u"b"_s, u"E"_s, u"SCH"_s, u"-"_s},  {u"0001"_s, u"3"_s, u"b"_s, u"E"_s, u"SCH"_s, u"20"_s},
        {u"0002"_s, u"1"_s, u"d"_s, u"BI"_s, u"AB"_s, u"20"_s}, {u"0002"_s, u"3"_s, u"e"_s, u"CH"_s, u"CD"_s, u"20"_s},
    };
    const QList<QStringList> other = printTable(t, kOtherSchool);
    // The first run starts from the stale row, the second from a finished table. Getting 6 rows
    // both times shows that the rebuild replaces the school's rows and does not append to them.
    for (int run = 1; run <= 2; ++run) {
        auto rebuilt = print::RebuildTeachingPrintTable(*t.app.db.SurveyDb, t.app.school.CurrentSchoolNumber);
        // Has to be an ASSERT, because the next line reads the value, which exists only on
        // success.
        ASSERT_TRUE(rebuilt.ok()) << rebuilt.error().description.toStdString();
        EXPECT_EQ(rebuilt.value(), 6);
        EXPECT_EQ(printTable(t, t.app.school.CurrentSchoolNumber), expected) << "run " << run;
        EXPECT_EQ(printTable(t, kOtherSchool), other) << "run " << run;
    }
    // The teaching rows themselves keep their own keys.
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT U71LEHK FROM Satz71 WHERE zSNR = ? AND U71UENR = '0001' "
                                             "AND U71UEFZ = '3' AND U71P IS NULL"),
                              {t.app.school.CurrentSchoolNumber})
                    .isNull());
}

TEST_F(TeachingPrintTableTest, AFailedRebuildLeavesTheTableAsItWasAndIsReported)
{
    const QList<QStringList> before = printTable(t, t.app.school.CurrentSchoolNumber);
    // Only UPDATE statements on the print table fail, so clearing and copying may already have
    // happened when the error comes. The old content can then be back only if all the steps are
    // undone together.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz71D"), QStringLiteral("UPDATE"));
    auto rebuilt = print::RebuildTeachingPrintTable(*t.app.db.SurveyDb, t.app.school.CurrentSchoolNumber);
    EXPECT_FALSE(rebuilt.ok());
    EXPECT_EQ(printTable(t, t.app.school.CurrentSchoolNumber), before);
    // Guards the comparison above: if printTable had failed and returned an empty list both times,
    // the two would be equal as well.
    ASSERT_EQ(before.size(), 1);  // the stale row, not a half-built copy
}

// --- Pure parts of the printouts -------------------------------------------------------

TEST(TeachingPrintoutRulesTest, QueryBySortOrderAndGroup)
{
    // The texts are compared character by character, so even the blank before the semicolon
    // counts; the general unit order has it, the Waldorf one does not.
    const QString s71 = QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ? ");
    const QString s71d = QStringLiteral("SELECT * FROM Satz71D WHERE zSNR = ? ");
    struct Case {
        TeachingGroup group;
        int order;
        QString sql;
        // True exactly for the cases that read Satz71D. A query on the print table without a
        // rebuild would show whatever the last printout left there.
        bool rebuild;
    };
    // The same order number means different keys by group: 1 sorts by grade and parallel for
    // general schools but by class for vocational ones. The Waldorf cases stay on Satz71 and keep
    // unit and line as the leading keys, so a subject or grade behind them can only break ties.
    const Case cases[] = {
        {TeachingGroup::General, 0, s71 + u"Order BY U71UENR, U71UEFZ ;"_s, false},
        {TeachingGroup::General, 1, s71d + u"Order BY U71JG, U71P, U71UENR, U71UEFZ;"_s, true},
        {TeachingGroup::General, 3, s71d + u"Order BY U71FACH, U71UENR, U71UEFZ;"_s, true},
        {TeachingGroup::General, 4, s71d + u"Order BY U71LEHK, U71UENR, U71UEFZ;"_s, true},
        {TeachingGroup::AdultEducation, 1, s71d + u"Order BY U71JG, U71P, U71UENR, U71UEFZ;"_s, true},
        {TeachingGroup::AdultEducation, 2, s71 + u"Order BY U71UENR, U71UEFZ ;"_s, false},  // not offered
        {TeachingGroup::Vocational, 0, s71 + u"Order BY U71UENR, U71UEFZ ;"_s, false},
        {TeachingGroup::Vocational, 1, s71d + u"Order BY U71XYKL, U71UENR, U71UEFZ;"_s, true},
        {TeachingGroup::Vocational, 2, s71d + u"Order BY U71XYKL, U71TK, U71UENR, U71UEFZ;"_s, true},
        {TeachingGroup::Vocational, 4, s71d + u"Order BY U71LEHK, U71UENR, U71UEFZ;"_s, true},
        {TeachingGroup::Waldorf, 0, s71 + u"Order BY U71UENR, U71UEFZ;"_s, false},
        {TeachingGroup::Waldorf, 1, s71 + u"Order BY U71UENR, U71UEFZ, U71JG, U71P;"_s, false},
        {TeachingGroup::Waldorf, 3, s71 + u"Order BY U71UENR, U71UEFZ, U71FACH;"_s, false},
        {TeachingGroup::Waldorf, 4, s71 + u"Order BY U71UENR, U71UEFZ;"_s, false},
    };
    for (const Case& c : cases) {
        const print::TeachingQuery q = print::TeachingQueryOf(c.group, c.order);
        EXPECT_EQ(q.sql, c.sql) << int(c.group) << "/" << c.order;
        EXPECT_EQ(q.rebuild, c.rebuild) << int(c.group) << "/" << c.order;
    }
}

TEST(TeachingPrintoutRulesTest, SecondHeadingRowByGroupAndTimeModel)
{
    struct Case {
        TeachingGroup group;
        QString form;
        // Selects the word in the duration column, "stunden" when true and "minuten" when false.
        bool hours;
        QString row;
    };
    const Case cases[] = {
        {TeachingGroup::General, u"GY"_s, true,
         u"art|Einh.-|anderer|||dungs-|Gruppe|stunden||kurzbez.|zus.|weibl.|Unt."_s},
        {TeachingGroup::General, u"GY"_s, false,
         u"art|Einh.-|anderer|||dungs|Gruppe|minuten||kurzbez.|zus.|weibl.|Unt."_s},
        {TeachingGroup::General, u"PS"_s, true, u"art|Einh.-|anderer|||dungs-|Gruppe|stunden||kurzbez.|Insg.|Weibl."_s},
        {TeachingGroup::General, u"V"_s, false, u"art|Einh.-|anderer|||dungs-|Gruppe|minuten||kurzbez.|Insg.|Weibl."_s},
        {TeachingGroup::Vocational, u"BK"_s, true, u"art|Einh.-Nr|kurzbez.||Gruppe|stunden||kurzbez.|zus.|Unt."_s},
        {TeachingGroup::Vocational, u"SB"_s, false, u"art|Einh.-Nr|kurzbez.||Gruppe|minuten||kurzbez.|zus."_s},
        {TeachingGroup::AdultEducation, u"WB"_s, true,
         u"art|Einh.-Nr.|and.|Nr.|kennzeichen|Gruppe|stunden||kurzbez.|zus."_s},
        {TeachingGroup::AdultEducation, u"KL"_s, false,
         u"art|Einh.-Nr.|and.|Nr.|kennzeichen|Gruppe|minuten||kurzbez.|zus."_s},
        {TeachingGroup::Waldorf, u"FW"_s, false, u"Einh.-Nr.||bereich|Gruppe||zus.|weibl."_s},
    };
    for (const Case& c : cases) {
        const QList<print::TeachingHeading> headings = print::TeachingHeadings(c.group, c.form, c.hours);
        ASSERT_FALSE(headings.isEmpty());
        // The rows of a heading are separated by semicolons, so value(1) is the second one; it
        // yields an empty string, not a crash, if there is none. The last heading is taken because
        // a group can have several: the Waldorf form prints two tables before its body.
        EXPECT_EQ(headings.last().rows.split(u';').value(1), c.row) << c.form.toStdString() << " " << c.hours;
        // The two worded rows have as many cells as the format has columns.
        const qsizetype columns = headings.last().format.count(u'|') + 1;
        // An empty cell still needs its bar. The GY row has 12 bars and so 13 cells, like its
        // format; dropping one bar would shift the later words one column to the left.
        for (const QString& row : headings.last().rows.split(u';').mid(0, 2))
            EXPECT_EQ(row.count(u'|') + 1, columns) << c.form.toStdString() << ": " << row.toStdString();
    }
}

TEST(TeachingPrintoutRulesTest, TeacherCellAndClosingPageBreak)
{
    struct TeacherCase {
        QVariant code;
        bool authority;
        QString ownership;
        QString cell;
    };
    // The code is hidden only when the copy is for the school authority and the ownership is "1";
    // with "2" it stays. A Null code gives an empty cell in either case.
    const TeacherCase teachers[] = {
        {QStringLiteral("MUE"), false, u"1"_s, u"MUE"_s}, {QStringLiteral("MUE"), true, u"1"_s, u""_s},
        {QStringLiteral("MUE"), true, u"2"_s, u"MUE"_s},  {QVariant(), false, u"2"_s, u""_s},
        {QVariant(), true, u"2"_s, u""_s},
    };
    for (const TeacherCase& c : teachers)
        EXPECT_EQ(print::TeacherCodeCell(c.code, c.authority, c.ownership), c.cell)
            << c.code.toString().toStdString() << c.authority << c.ownership.toStdString();

    struct BreakCase {
        int lines;
        bool newPage;
    };
    const BreakCase breaks[] = {{4, false}, {64, false}, {65, true}, {71, true}, {72, true},
                                {73, false}, {136, false}, {137, true}, {144, true}};
    for (const BreakCase& c : breaks)
        EXPECT_EQ(print::TeachingClosingNeedsNewPage(c.lines), c.newPage) << c.lines;
}

// --- The printouts -----------------------------------------------------------------------

class TeachingPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    // 404 is the form code of this printout; DemoSchoolPage sets the same number by hand.
    TeachingPrintoutTest() : FormPrintoutTest(404) { setForm(QStringLiteral("GY")); }

    // The school form is held twice, in the application's school data and in the print
    // environment's values. Both are set together so that a test cannot run with two different
    // forms.
    void setForm(const QString& form)
    {
        t.app.school.SchoolForm = form;
        env.values.B01SFKZ = form;
    }
    void add(const Line& l) { addLine(t, t.app.school.CurrentSchoolNumber, l); }
    // Unit numbers are padded to four digits (7 becomes 0007) because they are stored as text;
    // unpadded, 10 would sort before 2.
    void addUnits(int count)
    {
        for (int i = 1; i <= count; ++i)
            add({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), u"1"_s, u"a"_s, u"D"_s, u"MUE"_s});
    }
    // The texts of the signature block at the end of the printout. The tests expect two of them
    // when it is printed and none when it is left out.
    QStringList inlineTexts() const
    {
        QStringList out;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::InlineText)
                out.append(e.text);
        return out;
    }
    // The page of the last recorded event, or 0 when nothing was recorded, since last() must not
    // be called on an empty list.
    int lastPage() const { return recorder.events().isEmpty() ? 0 : recorder.events().last().page; }
};

TEST_F(TeachingPrintoutTest, GeneralSchoolFilledInUnitOrder)
{
    env.values.B01MODEL = QStringLiteral("45");
    // Unit 0002 is stored first, so the expected order cannot come from the order of insertion.
    add({u"0002"_s, u"1"_s, u"b"_s, u"E"_s, u"SCH"_s});
    add({u"0001"_s, u"1"_s, u"a"_s, u"D"_s, u"MUE"_s, QStringLiteral("05"), QVariant(), QVariant(), -1});
    add({u"0001"_s, u"3"_s, QVariant(), QVariant(), QVariant()});
    load();
    EXPECT_TRUE(messageTexts().isEmpty());
    const QList<QStringList> rows = rowsOf(kGeneral13);
    ASSERT_EQ(rows.size(), 3);
    // The Null participants of this row print as 0, not as an empty cell.
    EXPECT_EQ(rows[0], (QStringList{u"H"_s, u"0001"_s, u"x"_s, u"05"_s, u"a"_s, u"01"_s, u"K"_s, u"4"_s, u"D"_s,
                                    u"MUE"_s, u"0"_s, u"0"_s, u""_s}));
    // Joining unit and teacher cell checks both at once: anything printed for the teacher would
    // lengthen the text.
    EXPECT_EQ(rows[1][1] + rows[1][9], QStringLiteral("0001"));  // a Null teacher code prints empty
    EXPECT_EQ(rows[2][1], QStringLiteral("0002"));
    // Three body rows on top of four lines already counted. The same four turn 60 rows into 64
    // lines in the signature test.
    EXPECT_EQ(preview->window().PageLineCount, 7);
    EXPECT_EQ(inlineTexts().size(), 2);
    expectGolden("uvd223-allgemein.txt");
}

TEST_F(TeachingPrintoutTest, FilledFormOfEachOtherGroup)
{
    struct Case {
        QString form;
        QString body;
        int cells;
        QString golden;
    };
    const Case cases[] = {
        {u"BK"_s, kVocationalBK, 10, u"uvd223-bk.txt"_s},
        {u"WB"_s, kAdultEducation, 10, u"uvd223-wb.txt"_s},
        {u"FW"_s, kWaldorf, 7, u"uvd223-fw.txt"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        // The cases share one database and reuse unit 0001, so the rows of the previous form have
        // to go first.
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        setForm(c.form);
        add({u"0001"_s, u"1"_s, u"a"_s, u"D"_s, u"MUE"_s, QStringLiteral("05"), QStringLiteral("FOS1")});
        add({u"0001"_s, u"2"_s, u"b"_s, u"E"_s, u"SCH"_s, QStringLiteral("05"), QStringLiteral("FOS1")});
        load();
        EXPECT_TRUE(messageTexts().isEmpty());
        const QList<QStringList> rows = rowsOf(c.body);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].size(), c.cells);
        EXPECT_EQ(inlineTexts().size(), 2);
        // The pointer refers to a temporary byte array that lives until the end of this statement,
        // which covers the call.
        expectGolden(c.golden.toUtf8().constData());
    }
}

TEST_F(TeachingPrintoutTest, BlankFormsHaveTheirWritingRowsAndNothingElse)
{
    struct Case {
        QString form;
        QString body;
        int rows;
        QString golden;
    };
    const Case cases[] = {
        {u"GY"_s, kGeneral13, 40, u"uvd223-allgemein-leer.txt"_s},
        {u"BK"_s, kVocationalBK, 44, u"uvd223-bk-leer.txt"_s},
        {u"AR"_s, kAdultEducation, 44, u"uvd223-wb-leer.txt"_s},
        {u"FW"_s, kWaldorf, 42, u"uvd223-fw-leer.txt"_s},
    };
    addUnits(2);  // not read
    t.app.print.PrintBlankForm = true;
    // The expected counts are 40, 44, 44 and 42, so a request for 50 lines does not set the number
    // of rows on these forms.
    t.app.print.BlankFormLines = 50;
    t.app.print.BlankFormCopies = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        setForm(c.form);
        load();
        EXPECT_EQ(rowsOf(c.body).size(), c.rows);
        // No signature block on a blank form, unlike the filled ones.
        EXPECT_TRUE(inlineTexts().isEmpty());
        EXPECT_TRUE(messageTexts().isEmpty());
        expectGolden(c.golden.toUtf8().constData());
    }
}

TEST_F(TeachingPrintoutTest, SortedOrdersReadThePrintTable)
{
    add({u"0001"_s, u"2"_s, u"b"_s, u"MU"_s, u"ZZZ"_s});
    add({u"0001"_s, u"3"_s, u"c"_s, u"AA"_s, u"AAA"_s});  // printed under its line u"2"_s's subject
    add({u"0002"_s, u"1"_s, u"d"_s, u"DE"_s, u"BBB"_s});
    t.app.print.TeachingPrintSortOrder = 3;  // subject
    load();
    QStringList order;
    for (const QStringList& row : rowsOf(kGeneral13))
        order.append(row[8] + u'/' + row[9]);
    EXPECT_EQ(order, (QStringList{u"DE/BBB"_s, u"MU/ZZZ"_s, u"MU/ZZZ"_s}));
}

TEST_F(TeachingPrintoutTest, VocationalByClassAndWaldorfAlwaysInUnitOrder)
{
    setForm(QStringLiteral("BK"));
    add({u"0001"_s, u"1"_s, u"a"_s, u"D"_s, u"MUE"_s, QStringLiteral("05"), QStringLiteral("ZB1")});
    // Grade 11 against 05 and class AB1 against ZB1 pull in opposite directions, so only sorting
    // by class puts this unit first.
    add({u"0002"_s, u"1"_s, u"b"_s, u"E"_s, u"SCH"_s, QStringLiteral("11"), QStringLiteral("AB1")});
    t.app.print.TeachingPrintSortOrder = 1;
    load();
    QStringList classes;
    for (const QStringList& row : rowsOf(kVocationalBK))
        classes.append(row[2]);
    EXPECT_EQ(classes, (QStringList{u"AB1"_s, u"ZB1"_s}));

    setForm(QStringLiteral("FW"));
    // The rows of the vocational part are still stored and are printed again in the Waldorf
    // layout, where the unit number is the first cell.
    t.app.print.TeachingPrintSortOrder = 3;
    load();
    QStringList units;
    for (const QStringList& row : rowsOf(kWaldorf))
        units.append(row[0]);
    EXPECT_EQ(units, (QStringList{u"0001"_s, u"0002"_s}));
}

TEST_F(TeachingPrintoutTest, SchoolAuthorityCopyShowsTeachersOnlyForPrivateSchools)
{
    add({u"0001"_s, u"1"_s, u"a"_s, u"D"_s, u"MUE"_s});
    t.app.print.PrintForSchoolAuthority = true;
    for (const QString& ownership : {u"1"_s, u"2"_s}) {
        env.values.OeffPri = ownership;
        load();
        const QList<QStringList> rows = rowsOf(kGeneral13);
        ASSERT_EQ(rows.size(), 1);
        // An empty cell equals a default QString here, because Qt's comparison treats null and
        // empty strings alike.
        EXPECT_EQ(rows[0][9], ownership == u"2"_s ? QStringLiteral("MUE") : QString()) << ownership.toStdString();
    }
}

TEST_F(TeachingPrintoutTest, SignatureGoesOnANewPageWhenTheFirstPageIsFull)
{
    struct Case {
        int rows;
        bool newPage;
    };
    for (const Case& c : {Case{60, false}, Case{61, true}, Case{68, true}}) {
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        addUnits(c.rows);
        load();
        int newPages = 0;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::PageStarted && e.cause == platform::report::PageCause::NewPage)
                ++newPages;
        EXPECT_EQ(newPages, c.newPage ? 1 : 0) << c.rows;
        // Holds with and without the break: the signature stands on the last page, and no further
        // page follows it.
        EXPECT_EQ(pageOfFirstInline(), lastPage()) << c.rows;
        EXPECT_EQ(pageHeaders().last(), QStringLiteral("UVD223|Beispielschule   100002|vom 02.05.2023")) << c.rows;
    }
}

TEST_F(TeachingPrintoutTest, NoRowsAndMissingTable)
{
    struct Case {
        QString form;
        int order;
        bool dropTable;
        QStringList messages;
        bool signature;
        QString golden;
    };
    // The order matters, because a dropped table stays dropped for the cases after it; the two
    // that drop one come last. Without rows the general and Waldorf forms still print the
    // signature while the vocational and adult education forms do not, and a missing table
    // suppresses it.
    const Case cases[] = {
        {u"GY"_s, 0, false, {kNoTeachingData}, true, u"uvd223-keine-daten.txt"_s},
        {u"FW"_s, 0, false, {kNoTeachingData}, true, {}},
        {u"BK"_s, 0, false, {kNoTeachingData}, false, {}},
        {u"WB"_s, 0, false, {kNoTeachingData}, false, {}},
        // The sorted printout says it twice: once for the rebuild, once for the read.
        {u"GY"_s, 4, false, {kNoTeachingData, kNoTeachingData}, true, {}},
        {u"GY"_s, 0, true, {kMissingTable}, false, u"uvd223-ohne-tabelle.txt"_s},
        {u"BK"_s, 1, true, {kMissingTable}, false, {}},
    };
    // A row of another school keeps Satz71 from being empty, so "no data" has to result from the
    // filter on the school number.
    addLine(t, kOtherSchool, {u"0001"_s, u"1"_s, u"a"_s, u"D"_s, u"MUE"_s});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + " " + std::to_string(c.order));
        setForm(c.form);
        t.app.print.TeachingPrintSortOrder = c.order;
        // A sorted case drops the print table Satz71D, an unsorted one the teaching table Satz71.
        if (c.dropTable)
            t.survey(QStringLiteral("DROP TABLE IF EXISTS Satz71") + (c.order ? QStringLiteral("D") : QString()));
        load();
        EXPECT_EQ(messageTexts(), c.messages);
        EXPECT_EQ(inlineTexts().size(), c.signature ? 2 : 0);
        EXPECT_EQ(tables().size(), c.form == u"FW"_s ? 2 : 1);  // the heading only
        if (!c.golden.isEmpty())
            expectGolden(c.golden.toUtf8().constData());
    }
}

TEST_F(TeachingPrintoutTest, AFailedRebuildPrintsNoStaleTable)
{
    add({u"0001"_s, u"1"_s, u"a"_s, u"D"_s, u"MUE"_s});
    // Unit 0099 exists only in the print table. If the printout went on to read after the failed
    // rebuild, this row would appear on the page.
    t.survey(QStringLiteral("INSERT INTO Satz71D (zSNR, U71UENR, U71UEFZ) VALUES (?, '0099', '1')"),
             {t.app.school.CurrentSchoolNumber});
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz71D"), QStringLiteral("INSERT"));
    t.app.print.TeachingPrintSortOrder = 1;
    load();
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].startsWith(QStringLiteral("Die Drucktabelle der Unterrichtsverteilung")));
    // Just the heading; a body would add a second table.
    EXPECT_EQ(tables().size(), 1);
    EXPECT_TRUE(inlineTexts().isEmpty());
    // The old row is still stored although the rebuild failed while inserting, so its removal was
    // undone as well.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz71D"), t.app.school.CurrentSchoolNumber), 1);
}

TEST_F(TeachingPrintoutTest, ThreePagesCarryTheHeadingOnEachPage)
{
    // With the four lines before the body this makes 154 lines, more than the 144 that fit on two
    // pages.
    addUnits(150);
    load();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uvd223.pdf"));
    ASSERT_TRUE(platform::report::WritePdf(preview->document(), path).ok());
    QProcess text;
    // Needs the pdftotext program on the search path; the final "-" sends the text to standard
    // output. If it cannot be started, waitForFinished returns false and the test fails instead of
    // being skipped.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // pdftotext ends each page with a form feed, so the empty part after the last one has to be
    // skipped to get the true page count.
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("UVD223"))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Lehrer-"))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite %1").arg(i + 1))) << i;
    }
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Unterschrift der Schulleitung")));
}

// The demo primary school's teaching rows ordered by subject: its units have
// no line "2", so their continuation lines keep their own (empty) subject and
// come first. KVQ_SAMPLE_PDF names a file to keep the page in (for the
// documentation).
TEST_F(TeachingPrintoutTest, DemoSchoolPage)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz71"_s});
    t.logIn(u"100001"_s);
    t.app.school.SchoolForm = u"G"_s;  // a primary school
    t.app.print.PrintFormCode = 404;
    t.app.print.TeachingPrintSortOrder = 3;
    // Uses an environment built on the application itself in place of the fixture's env, whose
    // values are set by hand. That is why the test creates its own preview and does not call
    // load().
    errors::DatabasePrintEnvironment demo(t.app);
    recorder.clear();
    errors::PrintPreview p(t.app, demo);
    // The observer has to be attached before Load(), or the events of the printout would be lost
    // and rowsOf would find nothing.
    p.document().SetObserver(&recorder);
    p.Load();
    QStringList subjects;
    // Accepts either general layout: the 12-column rows if there are any, otherwise the 13-column
    // ones.
    for (const QStringList& row : rowsOf(kGeneral12).isEmpty() ? rowsOf(kGeneral13) : rowsOf(kGeneral12))
        subjects.append(row[1] + u'/' + row[8]);
    EXPECT_EQ(subjects, (QStringList{u"0002/"_s, u"0001/D"_s, u"0004/D"_s, u"0009/D"_s, u"0010/D"_s, u"0014/D"_s,
                                     u"0002/M"_s, u"0005/M"_s, u"0008/M"_s, u"0011/M"_s, u"0013/M"_s, u"0003/SU"_s,
                                     u"0006/SU"_s, u"0007/SU"_s, u"0012/SU"_s}));
    EXPECT_TRUE(p.document().PageHeader().startsWith(u"UVD223|"_s));
    // An unset variable reads as an empty string, so a normal run writes no file.
    if (const QString keep = qEnvironmentVariable("KVQ_SAMPLE_PDF"); !keep.isEmpty()) {
        ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
    }
}

}  // namespace
