// The teacher survey form LID123: the general and the Waldorf printout,
// filled and blank, in both extents and time models.
#include "print/TeacherPrintouts.h"

#include "core/App.h"
#include "errors/DatabasePrintEnvironment.h"
#include "errors/PrintPreview.h"
#include "platform/report/PdfExport.h"
#include "print/SurveyFormPrintouts.h"
#include "PrintoutEvents.h"
#include "support/FakePrintEnvironment.h"
#include "support/GoldenFiles.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"

#include <gtest/gtest.h>

using platform::report::Recorder;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;
using print::TeacherDetailList;
using print::TeacherLayout;

namespace {

// Decodes UTF-8, so the umlauts in the literals survive. An empty literal gives an empty text,
// which as a value is not the same as a Null.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// --- The texts -----------------------------------------------------------------

TEST(TeacherPrintoutTexts, DetailRowTexts)
{
    // Checks how the two parts of a detail row are joined. Padding, trimming and the treatment of
    // a missing second part depend on both the list and the layout.
    const QVariant null;
    struct Case {
        TeacherLayout layout;
        TeacherDetailList list;
        QVariant first, second;
        const char* text;
    };
    const TeacherLayout G = TeacherLayout::General;
    const TeacherLayout W = TeacherLayout::Waldorf;
    // Whole numbers lose their decimals (2.0 gives "2") and fractions use a comma (1.5 gives
    // "1,5"). Only the subject area and the education level pad a short first part. The general
    // layout trims both parts, so " 4 " and " Z " become "4/ Z", while Waldorf keeps the blanks.
    const Case cases[] = {
        {G, TeacherDetailList::TeachingQualification, S("12"), null, "12"},
        {G, TeacherDetailList::TeachingQualification, null, null, ""},
        // A one-character subject area is padded so that the slashes line up.
        {G, TeacherDetailList::SubjectArea, S("7"), S("1"), "7 / 1"},
        {G, TeacherDetailList::SubjectArea, S("77"), S("1"), "77/ 1"},
        {G, TeacherDetailList::SubjectArea, S("7"), null, "7 / "},
        {G, TeacherDetailList::TrainingSubject, S("A"), S("2"), "A/ 2"},
        {G, TeacherDetailList::TrainingSubject, S("AB"), null, "AB/ "},
        // A missing group: "/ " and two blanks in the general printout, "/ " alone at Waldorf schools.
        {G, TeacherDetailList::NonTeaching, 2.0, S("X"), "2/ X"},
        {G, TeacherDetailList::NonTeaching, 1.5, null, "1,5/   "},
        {W, TeacherDetailList::NonTeaching, 1.5, null, "1,5/ "},
        {G, TeacherDetailList::ExtraHours, 3.0, S("B  "), "3/ B"},
        {W, TeacherDetailList::ExtraHours, 3.0, S("B  "), "3/ B  "},
        {G, TeacherDetailList::ExtraHours, 3.0, null, "3/   "},
        {W, TeacherDetailList::ExtraHours, 3.0, null, "3/ "},
        {G, TeacherDetailList::ReducedHours, S(" 4 "), S(" Z "), "4/ Z"},
        {W, TeacherDetailList::ReducedHours, S(" 4 "), S(" Z "), " 4 /  Z "},
        {G, TeacherDetailList::ReducedHours, null, S("Z"), "/ Z"},
        // Education level: one-character hours padded, then two blanks and the level.
        {W, TeacherDetailList::EducationLevel, 4.0, S("01"), "4   01"},
        {W, TeacherDetailList::EducationLevel, 12.0, S("01"), "12  01"},
        {W, TeacherDetailList::EducationLevel, 12.0, null, "12  "},
        {W, TeacherDetailList::EducationLevel, 90.0, S("1"), "90  1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(print::DetailRowText(c.layout, c.list, c.first, c.second), S(c.text));
    }
}

TEST(TeacherPrintoutTexts, NameCellAndValues)
{
    const QVariant null;
    struct Case {
        QVariant surname, firstName;
        const char* cell;
    };
    // Trailing blanks are cut but leading ones stay. A Null surname empties the whole cell, first
    // name included, whereas an empty surname still gives ", Ina".
    const Case cases[] = {
        {S("Adler  "), S("Ina  "), "Adler, Ina"},
        {S("  Adler"), S("Ina"), "  Adler, Ina"},
        {S("Adler"), null, "Adler, "},
        {null, S("Ina"), ""},
        {S(""), S("Ina"), ", Ina"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(print::TeacherNameCell(c.surname, c.firstName), S(c.cell));
    }
    // Null prints as nothing here; the "0" for Null hours comes from the table rows, not from this
    // function. Texts pass unchanged, so "05" keeps its leading zero.
    EXPECT_EQ(print::ValueText(QVariant()), QString());
    EXPECT_EQ(print::ValueText(25.0), S("25"));
    EXPECT_EQ(print::ValueText(25.5), S("25,5"));
    EXPECT_EQ(print::ValueText(S("05")), S("05"));
}

// Teachers of 20 and 11 rows: 31 rows pass the general page's 30 but not the
// Waldorf page's 35.
TEST(TeacherPrintoutTexts, PageBreaksOfTheFullExtent)
{
    // Each case lists the rows per teacher and whether a new page must begin before that teacher.
    struct Case {
        TeacherLayout layout;
        QList<int> rows;
        QList<bool> breaks;
    };
    // A page may be filled exactly: 20 + 10 = 30 stays and one row more breaks. In the restart
    // case 20 + 11 breaks, counting goes on from 11, 11 + 19 = 30 fits, and the last row breaks
    // again.
    const Case cases[] = {
        {TeacherLayout::General, {20, 11}, {false, true}},
        {TeacherLayout::Waldorf, {20, 11}, {false, false}},
        {TeacherLayout::General, {20, 10, 1}, {false, false, true}},
        {TeacherLayout::Waldorf, {20, 15, 1}, {false, false, true}},
        // The count restarts with the teacher that began the page.
        {TeacherLayout::General, {20, 11, 19, 1}, {false, true, false, true}},
        {TeacherLayout::General, {1, 1, 1}, {false, false, false}},
    };
    for (const Case& c : cases) {
        // The object carries the count from call to call, so each case needs a new one, and
        // newPageBefore() is to be called once per teacher in printing order.
        print::TeacherPageBreaks breaks(print::TeacherRowsPerPage(c.layout));
        QList<bool> seen;
        for (int rows : c.rows)
            seen.append(breaks.newPageBefore(rows));
        EXPECT_EQ(seen, c.breaks);
    }
}

// Builds the rows directly from values, without a database. The two hour fields besides L61PS are
// left unset to cover their Null case.
TEST(TeacherPrintoutTexts, RowsOfOneTeacher)
{
    print::TeacherValues t;
    t.L61LEHK = S("ADL");
    t.L61LNAM = S("Adler");
    t.L61VNAM = S("Ina");
    t.L61TT = S("05");
    t.L61MM = S("06");
    t.L61JJ = S("1970");
    t.L61MW = S("4");
    t.L61SERN = S("12345");
    t.L61NAT = S("000");
    t.L61RV = S("L");
    t.L61BA = S("V");
    t.L61AND = S("1");
    t.L61PS = 25.5;
    // Null hours actually given print "0".
    const QList<QStringList> generalLists{{S("11"), S("12"), S("13")}, {}, {}, {}, {S("1/ A"), S("2/ B"), S("3/ C"), S("4/ D"), S("5/ E")}, {}};

    // In the short extent the detail lists are ignored even though they are passed, and one row
    // results. The Waldorf row has no name, birth day or L61RV, but shows L61SERN, which the
    // general row lacks.
    EXPECT_EQ(print::TeacherTableRows(TeacherLayout::General, false, t, generalLists),
              (QList<QStringList>{{S("ADL"), S("Adler, Ina"), S("05"), S("06"), S("1970"), S("4"), S("000"), S("L"),
                                   S("V"), S("1"), S("25,5")}}));
    EXPECT_EQ(print::TeacherTableRows(TeacherLayout::Waldorf, false, t, {}),
              (QList<QStringList>{{S("ADL"), S("06"), S("1970"), S("4"), S("12345"), S("000"), S("V"), S("1"),
                                   S("25,5")}}));

    // The longest list decides the number of rows, here 5. The first three lists fill cells 10 to
    // 12 and the other three cells 16 to 18, with the hours between them.
    const QList<QStringList> full = print::TeacherTableRows(TeacherLayout::General, true, t, generalLists);
    ASSERT_EQ(full.size(), 5);
    EXPECT_EQ(full[0], (QStringList{S("ADL"), S("Adler, Ina"), S("05"), S("06"), S("1970"), S("4"), S("000"), S("L"),
                                    S("V"), S("1"), S("11"), S(""), S(""), S("25,5"), S("0"), S("0"), S(""),
                                    S("1/ A"), S("")}));
    // In the fourth row the teacher's own values are not repeated, and the first list, with three
    // entries, has run out. Only the fifth list still has something to show.
    EXPECT_EQ(full[3], (QStringList{S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""),
                                    S(""), S(""), S(""), S(""), S(""), S(""), S("4/ D"), S("")}));

    // Waldorf takes four lists instead of six and puts them into the last four cells, 11 to 14.
    // Two education levels give two rows.
    const QList<QStringList> waldorf =
        print::TeacherTableRows(TeacherLayout::Waldorf, true, t, {{S("2/ X")}, {}, {}, {S("4   01"), S("12  02")}});
    ASSERT_EQ(waldorf.size(), 2);
    EXPECT_EQ(waldorf[0], (QStringList{S("ADL"), S("06"), S("1970"), S("4"), S("12345"), S("000"), S("V"), S("1"),
                                       S("25,5"), S("0"), S("0"), S("2/ X"), S(""), S(""), S("4   01")}));
    EXPECT_EQ(waldorf[1], (QStringList{S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""),
                                       S(""), S(""), S(""), S("12  02")}));
    // A teacher without detail rows has one row in the full extent too.
    EXPECT_EQ(print::TeacherTableRows(TeacherLayout::General, true, t, {{}, {}, {}, {}, {}, {}}).size(), 1);
}

// --- The printouts -------------------------------------------------------------

class TeacherPrintoutsTest : public testing::Test {
protected:
    // Sets the common starting state: the printouts registered, a general school, and form 403
    // selected. Tests change the school form afterwards as needed.
    void SetUp() override
    {
        print::RegisterSurveyFormPrintouts();
        env.values.Kurzbez = QStringLiteral("GY Beispiel");
        setSchoolForm(QStringLiteral("GY"));
        t.app.print.PrintFormCode = 403;
        t.app.print.PrintFileSuffix = QStringLiteral("LID123");
    }

    // Form and Waldorf flag are set together so that they cannot disagree; "FW" is the one value
    // that turns the flag on. Use this instead of assigning SchoolForm directly.
    void setSchoolForm(const QString& form)
    {
        t.app.school.SchoolForm = form;
        t.app.school.IsWaldorfSchool = form == u"FW";
    }

    // Inserts a teacher who differs from others in code, names and the last two hour fields only.
    // Those two default to Null, which the full extent prints as "0".
    void teacher(const QString& code, const QVariant& last, const QVariant& first, const QVariant& unt = QVariant(),
                 const QVariant& uvd = QVariant())
    {
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, "
                                "L61SERN, L61NAT, L61RV, L61BA, L61AND, L61PS, L61EUNT, L61EUVD) VALUES "
                                "(?, ?, ?, ?, '05', '06', '1970', '4', '12345', '000', 'L', 'V', NULL, 25.5, ?, ?)"),
                 {t.app.school.CurrentSchoolNumber, code, last, first, unt, uvd});
    }
    // A detail row of Satz62 to Satz68 with its one or two parts.
    void detail(int record, const QString& code, const QVariant& first, const QVariant& second = QVariant())
    {
        // Maps the record number to its value columns. Only 62 to 68 are valid: any other number
        // gives an empty list, which the indexing below cannot handle.
        static const QHash<int, QStringList> fields{
            {62, {S("L62LA")}},           {63, {S("L63FR"), S("L63FRQ")}},    {64, {S("L64LB"), S("L64LBQ")}},
            {65, {S("L65ES"), S("L65EG")}}, {66, {S("L66VSTD"), S("L66VG")}}, {67, {S("L67WSTD"), S("L67WG")}},
            {68, {S("L68ESTD"), S("L68STUFE")}}};
        const QStringList f = fields.value(record);
        const QString n = QString::number(record);
        // Satz62 has one value column, so a second argument would be dropped without notice. All
        // other records take two, and a missing second one is stored as Null.
        if (f.size() == 1)
            t.survey(u"INSERT INTO Satz" + n + u" (zSNR, L" + n + u"LEHK, " + f[0] + u") VALUES (?, ?, ?)",
                     {t.app.school.CurrentSchoolNumber, code, first});
        else
            t.survey(u"INSERT INTO Satz" + n + u" (zSNR, L" + n + u"LEHK, " + f[0] + u", " + f[1]
                         + u") VALUES (?, ?, ?, ?)",
                     {t.app.school.CurrentSchoolNumber, code, first, second});
    }

    // A few teachers whose lists differ in length: one with 3 Lehramt and 5
    // Mehrleistung rows, one with none, one without surname.
    void addFixture()
    {
        // Trailing blanks in the surname and a Null for the first hour field are deliberate: the
        // cells must show "Adler, Ina" and "0".
        teacher(S("ADL"), S("Adler  "), S("Ina"), QVariant(), 23.0);
        // Inserted out of order, while the printout is expected to list 11, 12, 13.
        for (const char* la : {"13", "11", "12"})
            detail(62, S("ADL"), S(la));
        detail(63, S("ADL"), S("7"), S("1"));
        detail(64, S("ADL"), S("AB"));
        detail(65, S("ADL"), 2.0, S("X"));
        detail(65, S("ADL"), 1.5);
        detail(66, S("ADL"), 1.0, S("A"));
        detail(66, S("ADL"), 2.0, S("B"));
        detail(66, S("ADL"), 3.0, S("C  "));
        detail(66, S("ADL"), 4.0, S("D"));
        // The row without a group is inserted last but sorts first, as Null comes before any text.
        detail(66, S("ADL"), 5.0);
        detail(67, S("ADL"), 2.0, S("ZZ"));
        // Education levels appear in the Waldorf printout only; in the general one these rows must
        // leave no trace.
        detail(68, S("ADL"), 4.0, S("01"));
        detail(68, S("ADL"), 12.0);
        teacher(S("BRG"), S("Berg"), S("Tom"), 20.0, 21.5);
        teacher(S("CEL"), QVariant(), S("Cem"));
        detail(62, S("CEL"), S("21"));
        detail(68, S("CEL"), 3.0, S("02"));
        // Another school's rows print nowhere.
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM) VALUES ('999999', 'ADL', 'Fremd')"));
        t.survey(QStringLiteral("INSERT INTO Satz62 (zSNR, L62LEHK, L62LA) VALUES ('999999', 'ADL', '99')"));
    }

    // Expects the tests to have set form, extent and order beforehand. It clears the events but
    // not the messages collected by the installed school, so a test that loads repeatedly and
    // counts messages must clear them itself.
    void load()
    {
        recorder.clear();
        preview = std::make_unique<errors::PrintPreview>(t.app, env);
        preview->document().SetObserver(&recorder);
        preview->Load();
    }

    // The teachers' tables: those after the heading with the body's format.
    QList<ReportEvent> teacherTables() const
    {
        // A teacher's table is recognised by what it is not: not empty, not starting with "Abk.",
        // not bold, and of table style 9. The check for rows stands first because first() needs
        // one.
        QList<ReportEvent> tables;
        for (const ReportEvent& e : print_tests::Tables(recorder))
            if (e.table.rows.size() > 0 && e.table.rows.first().value(0) != u"Abk." && e.tableStyle == 9
                && !e.font.bold)
                tables.append(e);
        return tables;
    }
    // Takes the code from the first row of each table. This works because every teacher has a
    // table of their own and later rows leave the code cell empty.
    QStringList codesPrinted() const
    {
        QStringList codes;
        for (const ReportEvent& e : teacherTables())
            codes.append(e.table.rows.first().value(0));
        return codes;
    }

    // The preview is declared after the school and the environment it uses, so it is destroyed
    // before them.
    testing_support::InstalledSchool t;
    testing_support::FakePrintEnvironment env;
    std::unique_ptr<errors::PrintPreview> preview;
    Recorder recorder;
};

// One golden file per printout, extent and time model, filled and blank.
TEST_F(TeacherPrintoutsTest, GoldenDocuments)
{
    // The rows are inserted once, because printing only reads them. The switches persist from case
    // to case, which is why the loop sets every one of them again.
    addFixture();
    struct Case {
        const char* schoolForm;
        int extent;
        const char* model;
        bool blank;
        const char* file;
    };
    // All combinations of two layouts, two extents, two time models and filled or blank, 2 x 2 x 2
    // x 2 = 16. In the file names, model "1" goes with "minuten" and "45" with "stunden".
    const Case cases[] = {
        {"GY", 0, "1", false, "lehrer-allgemein-alle-minuten.txt"},
        {"GY", 0, "45", false, "lehrer-allgemein-alle-stunden.txt"},
        {"GY", 1, "1", false, "lehrer-allgemein-grund-minuten.txt"},
        {"GY", 1, "45", false, "lehrer-allgemein-grund-stunden.txt"},
        {"FW", 0, "1", false, "lehrer-waldorf-alle-minuten.txt"},
        {"FW", 0, "45", false, "lehrer-waldorf-alle-stunden.txt"},
        {"FW", 1, "1", false, "lehrer-waldorf-grund-minuten.txt"},
        {"FW", 1, "45", false, "lehrer-waldorf-grund-stunden.txt"},
        {"GY", 0, "1", true, "lehrer-allgemein-alle-minuten-leer.txt"},
        {"GY", 0, "45", true, "lehrer-allgemein-alle-stunden-leer.txt"},
        {"GY", 1, "1", true, "lehrer-allgemein-grund-minuten-leer.txt"},
        {"GY", 1, "45", true, "lehrer-allgemein-grund-stunden-leer.txt"},
        {"FW", 0, "1", true, "lehrer-waldorf-alle-minuten-leer.txt"},
        {"FW", 0, "45", true, "lehrer-waldorf-alle-stunden-leer.txt"},
        {"FW", 1, "1", true, "lehrer-waldorf-grund-minuten-leer.txt"},
        {"FW", 1, "45", true, "lehrer-waldorf-grund-stunden-leer.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        setSchoolForm(S(c.schoolForm));
        env.values.B01MODEL = S(c.model);
        t.app.print.PrintFormCode = 403;
        t.app.print.TeacherPrintExtent = c.extent;
        t.app.print.TeacherPrintSortOrder = 0;
        t.app.print.PrintBlankForm = c.blank;
        // Set for filled forms too, so that all cases run with the same settings.
        t.app.print.BlankFormLines = 38;
        t.app.print.BlankFormCopies = 1;
        load();
        EXPECT_TRUE(t.ui.messages.isEmpty());
        testing_support::ExpectGoldenFile(u"print/" + S(c.file), print_tests::EventText(recorder));
    }
}

TEST_F(TeacherPrintoutsTest, FullExtentRowsFollowTheLongestListAndCellsFollowTheRules)
{
    // SetUp() has chosen a general school, so the cells follow the 19-column layout: details in
    // cells 10 to 12 and 16 to 18, hours in 13 to 15.
    addFixture();
    t.app.print.TeacherPrintExtent = 0;
    load();
    const QList<ReportEvent> tables = teacherTables();
    ASSERT_EQ(tables.size(), 3);
    // 3 Lehramt and 5 Mehrleistung rows: five rows, rows 4 and 5 without Lehramt.
    const QList<QStringList>& adler = tables[0].table.rows;
    ASSERT_EQ(adler.size(), 5);
    EXPECT_EQ(adler[0].mid(0, 2), (QStringList{S("ADL"), S("Adler, Ina")}));
    // The first row takes the first entry of each sorted list. For the lists with groups that is
    // the entry without one, hence "1,5/   " and "5/   " although both were inserted after others.
    EXPECT_EQ(adler[0].mid(10, 9), (QStringList{S("11"), S("7 / 1"), S("AB/ "), S("25,5"), S("0"), S("23"),
                                                S("1,5/   "), S("5/   "), S("2/ ZZ")}));
    // The three entries end in row index 2; below that the cell stays empty while the longer list
    // continues.
    EXPECT_EQ(adler[2].value(10), S("13"));
    EXPECT_EQ(adler[3].value(10), QString());
    EXPECT_EQ(adler[4].value(10), QString());
    // Mehrleistung in the order of its groups, the one without group first.
    EXPECT_EQ(adler[2].value(17), S("2/ B"));
    EXPECT_EQ(adler[4].value(17), S("4/ D"));
    // No detail rows: one row, its detail cells empty.
    const QList<QStringList>& berg = tables[1].table.rows;
    ASSERT_EQ(berg.size(), 1);
    // The hours show the three number forms side by side: 25,5 and 21,5 with a comma, and 20.0
    // without decimals.
    EXPECT_EQ(berg[0].mid(10), (QStringList{S(""), S(""), S(""), S("25,5"), S("20"), S("21,5"), S(""), S(""), S("")}));
    // A Null surname gives an empty name cell.
    EXPECT_EQ(tables[2].table.rows[0].mid(0, 2), (QStringList{S("CEL"), S("")}));
    // The signature follows, layout B.
    QStringList inline_;
    for (const ReportEvent& e : recorder.events())
        if (e.kind == ReportEventKind::InlineText)
            inline_.append(e.text);
    ASSERT_EQ(inline_.size(), 2);
    EXPECT_TRUE(inline_[1].endsWith(S("Unterschrift der Schulleitung")));
    EXPECT_TRUE(preview->window().FormTableEnded);
    EXPECT_TRUE(preview->window().BlankLinesAfterHeader);
}

// A teacher with 35 entries in one list gets 30 rows in either layout, and the remaining five are
// not printed.
TEST_F(TeacherPrintoutsTest, ListsStopAtThirtyRows)
{
    teacher(S("LNG"), S("Lang"), S("Lea"));
    // Groups are numbered with leading zeros, so the order by group is the numeric one and the
    // last row printed has to be "30/ 030".
    for (int i = 1; i <= 35; ++i)
        detail(66, S("LNG"), double(i), QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')));
    t.app.print.TeacherPrintExtent = 0;
    for (const char* form : {"GY", "FW"}) {
        SCOPED_TRACE(form);
        setSchoolForm(S(form));
        load();
        const QList<ReportEvent> tables = teacherTables();
        ASSERT_EQ(tables.size(), 1);
        ASSERT_EQ(tables[0].table.rows.size(), 30);
        EXPECT_TRUE(tables[0].table.rows.last().contains(S("30/ 030")));
    }
}

// The dialog's choice decides the order: "Name" by surname, first name and
// code; "Abkürzung" by code.
TEST_F(TeacherPrintoutsTest, BothSortOrdersInBothPrintouts)
{
    // The codes, names and insertion order all disagree, so neither sort order can come out right
    // by chance. ZZ and KK share both names, which leaves the code to decide.
    teacher(S("ZZ"), S("Adler"), S("Anna"));
    teacher(S("AA"), S("Zander"), S("Udo"));
    teacher(S("MM"), S("Adler"), S("Berta"));
    teacher(S("KK"), S("Adler"), S("Anna"));
    struct Case {
        const char* form;
        int sort;
        int extent;
        QStringList codes;
    };
    const QStringList byCode{S("AA"), S("KK"), S("MM"), S("ZZ")};
    const QStringList byName{S("KK"), S("ZZ"), S("MM"), S("AA")};
    // 0 sorts by code and 1 by name. The last two cases repeat one of each in the short extent,
    // where the order must not change.
    const Case cases[] = {
        {"GY", 0, 0, byCode}, {"GY", 1, 0, byName}, {"FW", 0, 0, byCode},
        {"FW", 1, 0, byName}, {"GY", 1, 1, byName}, {"FW", 0, 1, byCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " sort " + std::to_string(c.sort));
        setSchoolForm(S(c.form));
        t.app.print.TeacherPrintSortOrder = c.sort;
        t.app.print.TeacherPrintExtent = c.extent;
        load();
        EXPECT_EQ(codesPrinted(), c.codes);
    }
}

TEST_F(TeacherPrintoutsTest, TwentyAndElevenRowsShareAPageOnlyAtWaldorfSchools)
{
    // Gives the teachers 20 and 11 rows, together 31: one too many for the 30 of a general page
    // but within the 35 of a Waldorf page.
    teacher(S("AAA"), S("Erste"), S("Eva"));
    teacher(S("BBB"), S("Zweite"), S("Zoe"));
    for (int i = 1; i <= 20; ++i)
        detail(65, S("AAA"), 1.0, QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')));
    for (int i = 1; i <= 11; ++i)
        detail(65, S("BBB"), 1.0, QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')));
    t.app.print.TeacherPrintExtent = 0;
    struct Case {
        const char* form;
        int secondPage;
    };
    for (const Case& c : {Case{"GY", 2}, Case{"FW", 1}}) {
        SCOPED_TRACE(c.form);
        setSchoolForm(S(c.form));
        load();
        const QList<ReportEvent> tables = teacherTables();
        ASSERT_EQ(tables.size(), 2);
        EXPECT_EQ(tables[0].table.rows.size(), 20);
        EXPECT_EQ(tables[1].table.rows.size(), 11);
        EXPECT_EQ(tables[0].page, 1);
        EXPECT_EQ(tables[1].page, c.secondPage);
        // A repeated heading is expected only where a page break occurs, so this part applies to
        // the general layout alone.
        if (c.secondPage == 2) {
            // The new page repeats the first page's heading exactly.
            QList<ReportEvent> headings;
            for (const ReportEvent& e : print_tests::Tables(recorder))
                if (!e.table.rows.isEmpty() && e.table.rows.first().value(0) == u"Abk.")
                    headings.append(e);
            ASSERT_EQ(headings.size(), 2);
            EXPECT_EQ(headings[1].page, 2);
            EXPECT_EQ(headings[1].table.formatRow(), headings[0].table.formatRow());
            EXPECT_EQ(headings[1].table.rows, headings[0].table.rows);
            EXPECT_EQ(preview->document().PageHeader(), S("LID123|GY Beispiel   ") + t.app.school.CurrentSchoolNumber
                                                            + S("|vom 02.05.2023"));
        }
    }
}

// The codes differ only by the apostrophe. If it broke the query or were dropped, a teacher would
// lose rows or show those of the other one.
TEST_F(TeacherPrintoutsTest, ATeacherCodeWithAnApostropheReadsItsOwnRows)
{
    teacher(S("O'B"), S("O'Brien"), S("Sean"));
    teacher(S("OB"), S("Obst"), S("Ole"));
    detail(62, S("O'B"), S("11"));
    detail(62, S("OB"), S("12"));
    detail(62, S("OB"), S("13"));
    t.app.print.TeacherPrintExtent = 0;
    load();
    const QList<ReportEvent> tables = teacherTables();
    ASSERT_EQ(tables.size(), 2);
    // One row against two further down: the number of rows already shows that the details were not
    // mixed.
    ASSERT_EQ(tables[0].table.rows.size(), 1);
    EXPECT_EQ(tables[0].table.rows[0].value(1), S("O'Brien, Sean"));
    EXPECT_EQ(tables[0].table.rows[0].value(10), S("11"));
    ASSERT_EQ(tables[1].table.rows.size(), 2);
    EXPECT_EQ(tables[1].table.rows[1].value(10), S("13"));
}

TEST_F(TeacherPrintoutsTest, WithoutTeachersOrTableTheMessageEndsThePrintoutAfterItsHeading)
{
    struct Case {
        const char* form;
        bool dropTable;
        const char* message;
    };
    // The case that drops the table has to be the last, since the table does not come back for a
    // later one.
    const Case cases[] = {
        {"GY", false, "Keine LID123-Daten vorhanden!"},
        {"FW", false, "Keine LID123-Daten vorhanden!"},
        {"GY", true, "Tabelle konnte nicht gefunden werden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        setSchoolForm(S(c.form));
        if (c.dropTable)
            t.survey(QStringLiteral("DROP TABLE Satz61"));
        // Messages pile up over the loads, so they are emptied here to let the count of 1 refer to
        // this run.
        t.ui.messages.clear();
        load();
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].text, S(c.message));
        const QList<ReportEvent> tables = print_tests::Tables(recorder);
        // The heading is the only table. Neither an empty body nor the signature may follow the
        // message.
        ASSERT_EQ(tables.size(), 1);
        EXPECT_EQ(tables[0].table.rows.value(0).value(0), S("Abk."));
        for (const ReportEvent& e : recorder.events())
            EXPECT_NE(e.kind, ReportEventKind::InlineText) << "no signature";
    }
}

// Each run reads its own detail rows: a second run shows nothing of the first.
TEST_F(TeacherPrintoutsTest, ASecondRunShowsNothingOfTheFirst)
{
    addFixture();
    setSchoolForm(S("FW"));
    t.app.print.TeacherPrintExtent = 0;
    load();
    // Keeps the first result as a copy of its own, since the next load() clears the recorder.
    const QByteArray first = print_tests::EventText(recorder);
    t.app.print.PrintFormCode = 403;
    load();
    EXPECT_EQ(print_tests::EventText(recorder), first);
    // With the long teacher's rows gone, the second run prints one row for it.
    t.survey(QStringLiteral("DELETE FROM Satz65"));
    // The long teacher still has three rows in Satz62, but the Waldorf printout does not show that
    // list. With Satz65 to Satz68 empty, one row per teacher remains.
    t.survey(QStringLiteral("DELETE FROM Satz66"));
    t.survey(QStringLiteral("DELETE FROM Satz67"));
    t.survey(QStringLiteral("DELETE FROM Satz68"));
    t.app.print.PrintFormCode = 403;
    load();
    for (const ReportEvent& e : teacherTables())
        EXPECT_EQ(e.table.rows.size(), 1);
}

// The demo general school's teacher form, filled from its demo rows; with
// KVQ_SAMPLE_PDF set the document is kept there (for the documentation).
TEST_F(TeacherPrintoutsTest, DemoSchoolTeacherForm)
{
    // Takes the demo rows and the environment that reads the real database in place of the
    // fixture's own teachers and fake, so the whole path down to the PDF is exercised.
    testing_support::InsertSampleSurveyRows(
        *t.app.db.SurveyDb, {S("Satz61"), S("Satz62"), S("Satz63"), S("Satz64"), S("Satz65"), S("Satz66"), S("Satz67"),
                             S("Satz68")});
    errors::DatabasePrintEnvironment demo(t.app);
    t.app.print.TeacherPrintExtent = 0;
    t.app.print.TeacherPrintSortOrder = 1;
    // Repeats the steps of load() by hand because load() is tied to the fake environment. The
    // shared recorder is used, so teacherTables() works here as well.
    recorder.clear();
    errors::PrintPreview p(t.app, demo);
    p.document().SetObserver(&recorder);
    p.Load();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_EQ(teacherTables().size(), 3);
    const QString path = t.path(S("LID123.pdf"));
    ASSERT_TRUE(platform::report::WritePdf(p.document(), path).ok());
    const QStringList pages = print_tests::PdfPages(path);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(S("Berg (Beispieldaten), Anna"))) << pages[0].toStdString();
    EXPECT_TRUE(pages.last().contains(S("Unterschrift der Schulleitung")));
    // Unset and empty both skip this part. With a path given, the same document is written a
    // second time, and a path that cannot be written fails the test.
    if (const QString keep = qEnvironmentVariable("KVQ_SAMPLE_PDF"); !keep.isEmpty()) {
        ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
    }
}

}  // namespace
