/*
 * Tests the printout of form 406: a candidate list from Satz93, a reconciliation with the leavers
 * of Satz54 through a work table, and a summary that also draws on Satz81 and Satz82. The school
 * set through school() decides the list layout, the sort order and the final grade. Helpers insert
 * rows for the current school, load() runs the printout, and the recorder keeps its events, which
 * the tests search by column format. Two tests run a single section instead, on rows of their own
 * or under a read failure. Settings and rows must be in place before load().
 */
#include "FormPrintoutFixture.h"

#include "errors/DatabasePrintEnvironment.h"
#include "errors/PageHeaders.h"
#include "errors/PrintDispatch.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportEvent.h"
#include "print/ExaminationPrintout.h"
#include "print/ExaminationSummary.h"
#include "support/DatabaseFaults.h"
#include "support/SampleSurveyRows.h"

using platform::report::ReportEvent;
using platform::report::ReportEventKind;

using namespace Qt::StringLiterals;
using testing_support::kMissingTable;

namespace {

const QString kNoCandidates = u"Keine Daten über Abiturfachkombinationen vorhanden!"_s;

// Body formats of the candidate lists.
const QString kVocationalList = u"^700|^650|^650|^600|^700|^700|^700|^1400|^600|<2450"_s;
// The widths equal those of kGeneralHeading; the four 700 columns differ in their mark, > against
// ^. That difference lets the lookups tell the body of the list from its heading.
const QString kGeneralList = u"^650|^550|^600|^550|^600|>700|>700|>700|>700|^1400|^600|<2450"_s;
// This is kGeneralList without the four 700 columns of the subjects.
const QString kWaldorfList = u"^650|^550|^600|^550|^600|^1400|^600|<2450"_s;
// The candidate heading the page start repeats.
const QString kVocationalRepeat = u"^700|^600|^600|^600|^700|^700|^700|^1400|^600|<2450"_s;
const QString kGeneralHeading = u"^650|^550|^600|^550|^600|^700|^700|^700|^700|^1400|^600|<2450"_s;

// The summary tables.
const QString kStatusRows = u"^1400|^350|^1050|^1050|^1050|^1050|^1050|^1050|^1050|^1050"_s;
const QString kAbiturLeavers = u"^1400|^350|^1050|^1050"_s;
// Begins like kAbiturLeavers and adds two columns: a row repeats the leavers with the Abitur and
// sets those without it beside them.
const QString kLeaversBeside = u"^1400|^350|^1050|^1050|^1050|^1050"_s;
const QString kClassRows = u"^1500|^350|^700|^700|^700|^700|^700|^700"_s;
const QString kClassHeading = u"^1500|^350|^1400|^1400|^1400"_s;
const QString kVocationalSummary = u"^2100|^350|^1050|^1050"_s;
const QString kVocationalSummaryTitle = u"^2100|^350|^2100"_s;

// The reconciliation's rows.
const QString kReconciliationGeneral = u"^1000|^1000|^1000|^1000|^1000|^1000|^1000|^1000|^1000"_s;
const QString kReconciliationVocational = u"^800|^800|^800|^600|^600|^800|^800|^800|^800|^800|^800"_s;

// The defaults describe a passed candidate, so a test gives just the leading fields it needs. They
// are filled by position: {"1", "1", "3", "121"} sets number, status, sex and nationality. A new
// field in the middle would shift the values of the existing tests.
struct Candidate {
    QString number;
    QVariant status = u"1"_s;
    QVariant sex = u"3"_s;
    QVariant nationality = u""_s;
    QVariant grade = u"2,5"_s;
    QVariant birthYear = u"2005"_s;
    QVariant track = QVariant();  // X93SGL
    QVariant course = QVariant();  // X93BKZ
};

class ExaminationPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    // GY with number 20 has Q2 as its final grade, which holds in a test until it calls school()
    // itself.
    ExaminationPrintoutTest() : FormPrintoutTest(406) { school(u"GY"_s, u"20"_s); }

    // The flags are stored apart from the form code, so they are set together here; changing
    // SchoolForm alone would keep the flags of the former school. BK and SB both count as
    // vocational. The Waldorf flag is passed in and not derived from the form.
    void school(const QString& form, const QString& formNumber, bool waldorf = false)
    {
        t.app.school.SchoolForm = form;
        t.app.school.SchoolFormNumber = formNumber;
        t.app.school.IsWaldorfSchool = waldorf;
        t.app.school.IsVocationalCollege = form == u"BK" || form == u"SB";
        t.app.school.IsAdultEducationCollege = form == u"WB";
    }
    // Subject key 10100, kind 0K, the four subjects and the remark are the same for each
    // candidate, and CellsOfEachList expects them back. The course is bound before the track, the
    // reverse of their order in Candidate.
    void add(const Candidate& c)
    {
        t.survey(u"INSERT INTO Satz93 (zSNR, X93SLN, X93BKZ, X93SGL, X93FK, X93ABGART, X93GEB, X93MW, X93NAT, X93F1, "
                 u"X93F2, X93F3, X93F4, X93STAT, X93NOTE, X93MEMO) "
                 u"VALUES (?, ?, ?, ?, '10100', '0K', ?, ?, ?, 'D', 'M', 'E', 'BI', ?, ?, 'Bem.')"_s,
                 {t.app.school.CurrentSchoolNumber, c.number, c.course, c.track, c.birthYear, c.sex, c.nationality,
                  c.status, c.grade});
    }
    void addMany(int n)
    {
        for (int i = 1; i <= n; ++i)
            add({QString::number(i)});
    }
    // female is a part of total and not an addition to it: 5 leavers with 2 female print as m 3
    // and w 2. The kind decides whether they count as leavers with the Abitur.
    void leaver(const QString& kind, const QVariant& nationality, int total, int female, const QString& grade,
                const QString& track = u"Y01"_s, const QString& birthYear = u"2005"_s)
    {
        t.survey(u"INSERT INTO Satz54 (zSNR, V54AART, V54JAHRG, V54NAT, V5462, V5462W, V54SGL, V54JG) "
                 u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {t.app.school.CurrentSchoolNumber, kind, birthYear, nationality, total, female, track, grade});
    }
    // female and foreign are both parts of pupils, and foreignFemale is a part of each of them.
    // The printed m figures are the differences, so a part must not exceed its whole.
    void klass(const QString& key, const QString& grade, int pupils, int female, int foreign, int foreignFemale,
               const QString& track = u"Y01"_s)
    {
        t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81TK, K81JG, K81SGL, K81S, K81SW, K81AL, K81ALW) "
                 u"VALUES (?, ?, '', ?, ?, ?, ?, ?, ?)"_s,
                 {t.app.school.CurrentSchoolNumber, key, grade, track, pupils, female, foreign, foreignFemale});
    }
    // These rows carry no grade. They take part through key, which has to match a klass() row of
    // the final grade; the row for 10A in SummaryFigures stays out for that reason.
    void origin(const QString& key, const QString& kind, int pupils, int female, int foreign, int foreignFemale)
    {
        t.survey(u"INSERT INTO Satz82 (zSNR, K82KLAKX, K82KART, K82S, K82SW, K82AL, K82ALW) "
                 u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                 {t.app.school.CurrentSchoolNumber, key, kind, pupils, female, foreign, foreignFemale});
    }
    // Takes exactly 13 values in the column order after zSNR: track, subject key, kind, course,
    // birth year, nationality, foreigner flag, then total, male and female of the candidates and
    // the same three of the leavers.
    void workRow(const QVariantList& values)
    {
        t.survey(u"INSERT INTO AbiPLZwischenTabelle (zSNR, X93SGL, X93FKS, X93AARTB, X93BKZ, GebJg, Staat, Aus, "
                 u"X93Zusammen, X93Maennlich, X93Weiblich, V54Zusammen, V54Maennlich, V54Weiblich) "
                 u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 QVariantList{t.app.school.CurrentSchoolNumber} + values);
    }

    // The running numbers of the last list of that format.
    QStringList numbers(const QString& format) const
    {
        QStringList out;
        for (const QStringList& row : rowsOf(format))
            out.append(row.value(0));
        return out;
    }
    // The pages of the last table of that format, following its rows past
    // the headings a page start puts between them.
    QList<int> pagesOfList(const QString& format) const
    {
        const ReportEvent* list = lastTable(format);
        QList<int> pages;
        if (!list)
            return pages;
        // A row event covers firstRow to lastRow, counted from 1. If rows 1 to 60 come first, next
        // becomes 61; a repeated heading whose rows start at 1 does not match and is passed over.
        int next = 1;
        bool after = false;
        // The list is recognised by its address, so the loop has to bind by reference; a copy
        // would never equal it.
        for (const ReportEvent& e : recorder.events()) {
            if (&e == list)
                after = true;
            else if (after && e.kind == ReportEventKind::TableRows && e.firstRow == next) {
                if (!pages.contains(e.page))
                    pages.append(e.page);
                next = e.lastRow + 1;
            }
        }
        return pages;
    }
    // Counts tables and not rows, so a heading or a body that stayed empty counts as well.
    int tableCount(const QString& format) const
    {
        int n = 0;
        for (const ReportEvent& e : tables())
            n += e.table.formatRow() == format ? 1 : 0;
        return n;
    }
    // The tests expect two such texts from a filled printout, even when a section failed, and none
    // from a blank form.
    QStringList inlineTexts() const
    {
        QStringList out;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::InlineText)
                out.append(e.text);
        return out;
    }
    // Only the reconciliation section, on the rows the test wrote.
    void loadReconciliationOnly()
    {
        // Takes the place of the usual section table with a single entry for code 406. A full load
        // refills the work table, which would replace the rows written by workRow().
        static const errors::FormPrintoutRow rows[] = {
            {406, u"", "HauptAbiSCD012Abgleich",
             [](errors::PrintContext& c) -> platform::Status {
                 print::HauptAbiSCD012Abgleich(c);
                 return {};
             }},
        };
        load(errors::PrintoutTables{{}, rows, nullptr});
    }
};

TEST(ExaminationPrintoutTexts, StatusGradeFinalGradeAndMaleFigure)
{
    // Code 5 stands for a value outside 1 to 4; like an empty string and null it has no text.
    const std::pair<QVariant, QString> statuses[] = {
        {u"1"_s, u"bestanden"_s},        {u"2"_s, u"nicht bestanden"_s}, {u"3"_s, u"nicht zugelassen"_s},
        {u"4"_s, u"freiw. zurückgetr."_s}, {u"5"_s, QString()},          {u""_s, QString()},
        {QVariant(), QString()},
    };
    for (const auto& [status, text] : statuses)
        EXPECT_EQ(print::ExaminationStatusText(status), text) << status.toString().toStdString();

    // A whole number gains one decimal and a point becomes a comma: 2 gives 2,0 and 1.7 gives 1,7.
    // Text that is no number comes back as it was.
    const std::pair<QVariant, QString> grades[] = {
        {u"2"_s, u"2,0"_s},   {u"1,7"_s, u"1,7"_s}, {u"1.7"_s, u"1,7"_s}, {u"0,0"_s, u"0,0"_s},
        {u"10"_s, u"10,0"_s}, {QVariant(), QString()}, {u""_s, QString()}, {u"x"_s, u"x"_s},
    };
    for (const auto& [grade, text] : grades)
        EXPECT_EQ(print::ExaminationGradeText(grade), text) << grade.toString().toStdString();

    struct FinalGrade {
        const char16_t* form;
        const char16_t* formNumber;
        const char16_t* school;
        const char16_t* grade;
    };
    // 06 belongs to form WB, even with a trailing blank, and to school 164264 although its form is
    // GY. The other GY rows give Q2, also when the form number is empty or not a number, and 015
    // gives the same result as 15.
    const FinalGrade finals[] = {
        {u"WB", u"25", u"100006", u"06"}, {u"GY", u"20", u"164264", u"06"}, {u"GY", u"20", u"100002", u"Q2"},
        {u"GE", u"15", u"100003", u"Q2"}, {u"SG", u"87", u"100009", u"Q2"}, {u"FW", u"17", u"100007", u"13"},
        {u"GY", u"", u"100002", u"Q2"},   {u"GY", u"2x", u"100002", u"Q2"}, {u"GE", u"015", u"100003", u"Q2"},
        {u"WB ", u"", u"100006", u"06"},
    };
    for (const FinalGrade& f : finals)
        EXPECT_EQ(print::ExaminationFinalGrade(QString::fromUtf16(f.form), QString::fromUtf16(f.formNumber),
                                               QString::fromUtf16(f.school)),
                  QString::fromUtf16(f.grade))
            << QString::fromUtf16(f.form).toStdString() << "/" << QString::fromUtf16(f.formNumber).toStdString();

    EXPECT_EQ(print::MaleFigure(9, 4), 5);
    // A total of 0 gives 0 and not -3, while the -1 of a failed count stays -1 and so remains
    // visible in the printout.
    EXPECT_EQ(print::MaleFigure(0, 3), 0);
    EXPECT_EQ(print::MaleFigure(-1, 0), -1);
}

// The numbers are written as 2, 10, 1, so neither expected order can come from the order of
// insertion.
TEST_F(ExaminationPrintoutTest, RunningNumbersInTextOrderAtVocationalCollegesElseInNumericOrder)
{
    struct Case {
        const char16_t* form;
        const QString& format;
        QStringList order;
    };
    const Case cases[] = {
        {u"BK", kVocationalList, {u"1"_s, u"10"_s, u"2"_s}},
        {u"SB", kVocationalList, {u"1"_s, u"10"_s, u"2"_s}},
        {u"GY", kGeneralList, {u"1"_s, u"2"_s, u"10"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.form).toStdString());
        t.survey(u"DELETE FROM Satz93"_s);
        school(QString::fromUtf16(c.form), u"20"_s);
        for (const char* n : {"2", "10", "1"})
            add({QString::fromLatin1(n)});
        load();
        EXPECT_EQ(numbers(c.format), c.order);
    }
}

TEST_F(ExaminationPrintoutTest, CellsOfEachList)
{
    // The values differ from field to field, so a cell taken from the wrong column shows up. Track
    // G8 and course B matter most: GY, GE and BK print the track in the second cell, WB and FW the
    // course.
    const Candidate candidate{u"7"_s, u"2"_s, u"4"_s, u"121"_s, u"1,7"_s, u"2004"_s, u"G8"_s, u"B"_s};
    struct Case {
        const char16_t* form;
        bool waldorf;
        const QString& format;
        QStringList cells;
    };
    const QStringList result{u"nicht bestanden"_s, u"1,7"_s, u"Bem."_s};
    const Case cases[] = {
        {u"GY", false, kGeneralList,
         QStringList{u"7"_s, u"G8"_s, u"2004"_s, u"4"_s, u"121"_s, u"D"_s, u"M"_s, u"E"_s, u"BI"_s} + result},
        {u"GE", false, kGeneralList,
         QStringList{u"7"_s, u"G8"_s, u"2004"_s, u"4"_s, u"121"_s, u"D"_s, u"M"_s, u"E"_s, u"BI"_s} + result},
        {u"WB", false, kGeneralList,
         QStringList{u"7"_s, u"B"_s, u"2004"_s, u"4"_s, u"121"_s, u"D"_s, u"M"_s, u"E"_s, u"BI"_s} + result},
        {u"FW", true, kWaldorfList, QStringList{u"7"_s, u"B"_s, u"2004"_s, u"4"_s, u"121"_s} + result},
        {u"BK", false, kVocationalList,
         QStringList{u"7"_s, u"G8"_s, u"10100"_s, u"0K"_s, u"2004"_s, u"4"_s, u"121"_s} + result},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.form).toStdString());
        t.survey(u"DELETE FROM Satz93"_s);
        school(QString::fromUtf16(c.form), u"20"_s, c.waldorf);
        add(candidate);
        load();
        // Ends the test when the row is missing, since the next line indexes it.
        ASSERT_EQ(rowsOf(c.format).size(), 1);
        EXPECT_EQ(rowsOf(c.format)[0], c.cells);
    }
}

TEST_F(ExaminationPrintoutTest, NullColumnsPrintEmpty)
{
    // Goes past add(), whose fixed values and defaults would fill the columns that have to be null
    // here.
    t.survey(u"INSERT INTO Satz93 (zSNR, X93SLN) VALUES (?, '3')"_s, {t.app.school.CurrentSchoolNumber});
    load();
    ASSERT_EQ(rowsOf(kGeneralList).size(), 1);
    EXPECT_EQ(rowsOf(kGeneralList)[0], (QStringList{u"3"_s, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}));
}

// The page start repeats the heading over a long list while the switch is
// 0 and resets the line count; the summary of a general school begins a
// page of its own without the heading.
TEST_F(ExaminationPrintoutTest, GeneralListOverAPage)
{
    addMany(80);
    load();
    EXPECT_EQ(numbers(kGeneralList).size(), 80);
    EXPECT_EQ(tableCount(kGeneralHeading), 2);  // page 1 and its repeat on page 2
    EXPECT_EQ(pagesOfList(kGeneralList), (QList<int>{1, 2}));
    EXPECT_EQ(pagesWithRowsOf(kStatusRows), QList<int>{3});
    // The switch is 1 once the list is done, so the page start before the summary adds no third
    // heading. Without candidates it stays 0, as NoCandidateSaysSoAndGoesOn checks.
    EXPECT_EQ(preview->window().AbiturTableHeaderOff, 1);
    EXPECT_TRUE(preview->window().FormTableEnded);
    expectGolden("abitur-ueber-seite.txt");
}

TEST_F(ExaminationPrintoutTest, VocationalListOverAPageLeavesTheCountAtThree)
{
    school(u"BK"_s, u"30"_s);
    addMany(80);
    load();
    EXPECT_EQ(pagesOfList(kVocationalList), (QList<int>{1, 2}));
    // The heading on page 1 does not have this format, so the single hit is the repeat itself. The
    // general list uses one format for both and gives two.
    EXPECT_EQ(tableCount(kVocationalRepeat), 1);  // repeated on page 2
    // The count was back at 3: the summary follows the list on page 2.
    EXPECT_EQ(pagesWithRowsOf(kVocationalSummary), QList<int>{2});
}

// With 35 candidates the summary still fits below the list and with 36 it moves on, while the list
// itself ends on page 1 in both cases.
TEST_F(ExaminationPrintoutTest, AFullFirstPageSendsTheVocationalSummaryToTheNext)
{
    school(u"BK"_s, u"30"_s);
    struct Case {
        int candidates;
        int summaryPage;
    };
    for (const Case& c : {Case{35, 1}, Case{36, 2}}) {
        SCOPED_TRACE(c.candidates);
        t.survey(u"DELETE FROM Satz93"_s);
        addMany(c.candidates);
        load();
        EXPECT_EQ(pagesOfList(kVocationalList), QList<int>{1});
        EXPECT_EQ(pagesWithRowsOf(kVocationalSummary), QList<int>{c.summaryPage});
        EXPECT_EQ(tableCount(kVocationalRepeat), 0);  // no heading above the summary
    }
}

// An empty candidate table is no reason to stop: the message is shown, the summary takes page 1
// because no list has used it, and the closing texts follow.
TEST_F(ExaminationPrintoutTest, NoCandidateSaysSoAndGoesOn)
{
    load();
    EXPECT_EQ(messageTexts(), QStringList{kNoCandidates});
    EXPECT_EQ(preview->window().AbiturTableHeaderOff, 0);
    EXPECT_EQ(pagesWithRowsOf(kStatusRows), QList<int>{1});  // no new page
    EXPECT_EQ(inlineTexts().size(), 2);
    expectGolden("abitur-keine-daten.txt");
}

TEST_F(ExaminationPrintoutTest, MissingTables)
{
    // Without the candidates' table the list is empty and the form goes on.
    t.survey(u"DROP TABLE Satz93"_s);
    load();
    ASSERT_FALSE(messageTexts().isEmpty());
    EXPECT_EQ(messageTexts()[0], kMissingTable);
    EXPECT_TRUE(rowsOf(kGeneralList).isEmpty());
    // The counts of the summary fail as a domain count does: -1, reported once.
    ASSERT_EQ(messageTexts().size(), 2);
    EXPECT_TRUE(messageTexts()[1].startsWith(u"Fehler bei DCount: "_s));
    // mid(2) drops the two label cells; the eight figures left in the m row come from counts that
    // failed.
    EXPECT_EQ(rowsOf(kStatusRows).value(0).mid(2), QStringList(8, u"-1"_s));
    EXPECT_EQ(inlineTexts().size(), 2);
}

TEST_F(ExaminationPrintoutTest, MissingWorkTableEndsTheSectionAfterItsHeadings)
{
    add({u"1"_s});
    t.survey(u"DROP TABLE AbiPLZwischenTabelle"_s);
    load();
    // The missing work table is reported once and ends the reconciliation, while the rest of the
    // form still prints, as the two inline texts show.
    EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
    EXPECT_EQ(tableCount(kReconciliationGeneral), 1);  // the heading, no body
    EXPECT_EQ(inlineTexts().size(), 2);
}

TEST_F(ExaminationPrintoutTest, AFailedRefillPrintsNoFormerRows)
{
    add({u"1"_s});
    // Plays the part of a row left by an earlier run. It has to be written before the fault below
    // is set, because that fault stops an INSERT into this very table.
    workRow({u"G8"_s, QVariant(), QVariant(), QVariant(), u"1999"_s, u""_s, 0, 7, 7, 0, 0, 0, 0});
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"AbiPLZwischenTabelle"_s, u"INSERT"_s);
    load();
    const ReportEvent* body = lastTable(kReconciliationGeneral);
    ASSERT_NE(body, nullptr);
    // The body is still printed, but without rows: the new ones could not be written, and the one
    // of 1999 must not appear in their place.
    EXPECT_TRUE(body->table.rows.isEmpty());
    EXPECT_EQ(inlineTexts().size(), 2);
}

TEST_F(ExaminationPrintoutTest, ReconciliationRowsOfTheRefill)
{
    add({u"1"_s, u"1"_s, u"3"_s, u""_s, u"2,0"_s, u"2005"_s, u"G8"_s});
    add({u"2"_s, u"1"_s, u"4"_s, u""_s, u"2,0"_s, u"2005"_s, u"G8"_s});
    add({u"3"_s, u"2"_s, u"4"_s, u""_s, u"2,0"_s, u"2005"_s, u"G8"_s});  // failed: not counted
    workRow({u"ZZ"_s, QVariant(), QVariant(), QVariant(), u"1999"_s, u""_s, 0, 7, 7, 0, 0, 0, 0});  // stale
    load();
    const QList<QStringList> rows = rowsOf(kReconciliationGeneral);
    ASSERT_EQ(rows.size(), 1);
    // Cells 1 to 5 are birth year, nationality, total, male and female. The two passed candidates,
    // one of sex 3 and one of sex 4, give 2, 1 and 1. A single row also means that the stale ZZ
    // row is gone.
    EXPECT_EQ(rows[0].mid(1, 5), (QStringList{u"2005"_s, u""_s, u"2"_s, u"1"_s, u"1"_s}));
}

TEST_F(ExaminationPrintoutTest, ReconciliationOrderAndNullCells)
{
    struct Case {
        const char16_t* form;
        const QString& format;
        QList<QStringList> rows;
    };
    // At the BK the track sorts first, so D01 precedes D02. At the GE the birth year decides, and
    // D02 of 2003 comes before D01 of 2004. H prints the course, A or B, where GE prints the
    // track. In the row of nulls the leading text cells become one blank, birth year and
    // nationality stay empty, and the figures become 0.
    const Case cases[] = {
        {u"BK", kReconciliationVocational,
         {{u" "_s, u" "_s, u" "_s, u""_s, u""_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
          {u"D01"_s, u"10100"_s, u"0K"_s, u"2004"_s, u""_s, u"2"_s, u"1"_s, u"1"_s, u"2"_s, u"1"_s, u"1"_s},
          {u"D01"_s, u"10100"_s, u"0K"_s, u"2004"_s, u"121"_s, u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
          {u"D01"_s, u"10100"_s, u"0K"_s, u"2005"_s, u""_s, u"1"_s, u"0"_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s},
          {u"D02"_s, u"12000"_s, u"4K"_s, u"2003"_s, u""_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s, u"1"_s, u"0"_s}}},
        {u"GE", kReconciliationGeneral,
         {{u" "_s, u""_s, u""_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
          {u"D02"_s, u"2003"_s, u""_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s, u"1"_s, u"0"_s},
          {u"D01"_s, u"2004"_s, u""_s, u"2"_s, u"1"_s, u"1"_s, u"2"_s, u"1"_s, u"1"_s},
          {u"D01"_s, u"2004"_s, u"121"_s, u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
          {u"D01"_s, u"2005"_s, u""_s, u"1"_s, u"0"_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s}}},
        {u"H", kReconciliationGeneral,
         {{u" "_s, u""_s, u""_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
          {u"A"_s, u"2003"_s, u""_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s, u"1"_s, u"0"_s},
          {u"B"_s, u"2004"_s, u""_s, u"2"_s, u"1"_s, u"1"_s, u"2"_s, u"1"_s, u"1"_s},
          {u"B"_s, u"2004"_s, u"121"_s, u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
          {u"B"_s, u"2005"_s, u""_s, u"1"_s, u"0"_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.form).toStdString());
        t.survey(u"DELETE FROM AbiPLZwischenTabelle"_s);
        school(QString::fromUtf16(c.form), u"10"_s);
        // Written out of order; the foreigner flag (Aus) sorts before the
        // nationality.
        workRow({u"D02"_s, u"12000"_s, u"4K"_s, u"A"_s, u"2003"_s, u""_s, 0, 1, 1, 0, 1, 1, 0});
        // Written before the row of the same track and year without the flag, but expected after
        // it.
        workRow({u"D01"_s, u"10100"_s, u"0K"_s, u"B"_s, u"2004"_s, u"121"_s, 1, 1, 1, 0, 0, 0, 0});
        workRow({u"D01"_s, u"10100"_s, u"0K"_s, u"B"_s, u"2005"_s, u""_s, 0, 1, 0, 1, 1, 0, 1});
        workRow({u"D01"_s, u"10100"_s, u"0K"_s, u"B"_s, u"2004"_s, u""_s, 0, 2, 1, 1, 2, 1, 1});
        workRow({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                 QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        loadReconciliationOnly();
        EXPECT_EQ(rowsOf(c.format), c.rows);
    }
}

// The summary of a Gesamtschule on candidates of every status and sex,
// leavers with and without the Abitur, and two classes of the final grade.
TEST_F(ExaminationPrintoutTest, SummaryFigures)
{
    school(u"GE"_s, u"15"_s);  // final grade Q2, leavers of grade 13 added
    // Sex 3, 5 and 6 go to the m row and 4 to the w row. Candidate 8 has sex 1 and appears in
    // neither, so the cells for status 3 are 0 in both rows.
    const Candidate candidates[] = {
        {u"1"_s, u"1"_s, u"3"_s, u"121"_s}, {u"2"_s, u"1"_s, u"5"_s, u""_s},  {u"3"_s, u"1"_s, u"6"_s, u"000"_s},
        {u"4"_s, u"1"_s, u"4"_s, u""_s},    {u"5"_s, u"1"_s, u"4"_s, u"121"_s}, {u"6"_s, u"2"_s, u"4"_s, u"121"_s},
        {u"7"_s, u"2"_s, u"3"_s, QVariant()}, {u"8"_s, u"3"_s, u"1"_s, u""_s}, {u"9"_s, u"4"_s, u"6"_s, u""_s},
    };
    for (const Candidate& c : candidates)
        add(c);
    leaver(u"K"_s, u"000"_s, 5, 2, u"Q2"_s);
    leaver(u"5K"_s, u"121"_s, 3, 1, u"Q2"_s);
    // Grade 12 is not the final grade, yet this row counts: leavers with the Abitur are chosen by
    // their kind and not by their grade.
    leaver(u"1L"_s, u"121"_s, 2, 2, u"12"_s);
    leaver(u"2"_s, u""_s, 4, 1, u"Q2"_s);
    leaver(u"2"_s, u"121"_s, 6, 2, u"13"_s);
    leaver(u"2"_s, u"121"_s, 9, 9, u"10"_s);  // another grade
    // Q2A and Q2B have 38 pupils, 20 of them female, so m is 18; of their 5 foreigners 3 are
    // female, which leaves 2. Kind 00 sums to 6 pupils with 3 female and 3 foreigners with 1
    // female, giving 3 and 2 in the m row.
    klass(u"Q2A"_s, u"Q2"_s, 20, 12, 3, 1);
    klass(u"Q2B"_s, u"Q2"_s, 18, 8, 2, 2);
    klass(u"10A"_s, u"10"_s, 30, 15, 5, 5);
    origin(u"Q2A"_s, u"00"_s, 2, 1, 1, 0);
    origin(u"Q2A"_s, u"03"_s, 3, 2, 1, 1);
    origin(u"Q2B"_s, u"00"_s, 4, 2, 2, 1);
    origin(u"Q2B"_s, u"03"_s, 1, 0, 0, 0);
    origin(u"10A"_s, u"00"_s, 9, 9, 9, 9);
    load();

    // Each status takes two cells, the total and the foreigners in it. Passed m is 3, from
    // candidates 1 to 3, with 2 foreigners: nationality 121 and also 000, a code that the leavers'
    // figures below do not count as foreign. An empty or null nationality does not count as
    // foreign.
    EXPECT_EQ(rowsOf(kStatusRows),
              (QList<QStringList>{
                  {u"Schüler"_s, u"m"_s, u"3"_s, u"2"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s, u"0"_s},
                  {u"lt. Beleg"_s, u"w"_s, u"2"_s, u"1"_s, u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
              }));
    // A: K, 5K and 1L (10, 5 female); foreign without "000": 5, 3 female.
    EXPECT_EQ(rowsOf(kAbiturLeavers), (QList<QStringList>{
                                          {u"Schüler"_s, u"m"_s, u"5"_s, u"2"_s},
                                          {u"lt. SCD012"_s, u"w"_s, u"5"_s, u"3"_s},
                                      }));
    // O: grades Q2 and 13 without K (10, 3 female); foreign 6, 2 female.
    EXPECT_EQ(rowsOf(kLeaversBeside), (QList<QStringList>{
                                          {u""_s, u"m"_s, u"5"_s, u"2"_s, u"7"_s, u"4"_s},
                                          {u""_s, u"w"_s, u"5"_s, u"3"_s, u"3"_s, u"2"_s},
                                      }));
    // Both classes of the final grade count, also for the kinds 00 and 03.
    EXPECT_EQ(rowsOf(kClassRows), (QList<QStringList>{
                                      {u""_s, u"m"_s, u"18"_s, u"2"_s, u"3"_s, u"2"_s, u"2"_s, u"0"_s},
                                      {u""_s, u"w"_s, u"20"_s, u"3"_s, u"3"_s, u"1"_s, u"2"_s, u"1"_s},
                                  }));
    const ReportEvent* heading = lastTable(kClassHeading);
    ASSERT_NE(heading, nullptr);
    // Row 1 is the second line of the heading, the one that names the final grade in use.
    EXPECT_EQ(heading->table.rows.value(1).value(0), u"KLD323(JG Q2)"_s);
}

// Where grade 13 is itself the final grade its leavers count once; the
// semester school counts only its track K02 of semester 06, and grade 13
// of its Gymnasium whatever the track.
TEST_F(ExaminationPrintoutTest, LeaversWithoutAbiturByFinalGrade)
{
    struct Case {
        const char16_t* school;
        const char16_t* form;
        const char16_t* formNumber;
        QStringList male;
        QStringList female;
        QString pupils;
    };
    // For school 164264 the K02 leavers of 06 are 2 + 3 = 5 and grade 13 adds 6. These 11 include
    // 3 female, so m is 8. Foreign are 2 + 6 = 8 with 3 female, so m is 5. The 7 leavers of K01
    // stay out.
    const Case cases[] = {
        // 13 is the final grade: its 6 foreign leavers (2 female) once, not twice.
        {u"100002", u"GY", u"10", {u"4"_s, u"4"_s}, {u"2"_s, u"2"_s}, u"30"_s},
        // 06 of K02 (5, 1 female; 2 of them foreign, 1 female) and 13 (6, 2
        // female, all foreign).
        {u"164264", u"GY", u"20", {u"8"_s, u"5"_s}, {u"3"_s, u"3"_s}, u"12"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.school).toStdString());
        // The helpers read the school number at the moment of the call, so the login has to come
        // before the rows are added.
        t.logIn(QString::fromUtf16(c.school));
        school(QString::fromUtf16(c.form), QString::fromUtf16(c.formNumber));
        for (const char* table : {"Satz93", "Satz54", "Satz81"})
            t.survey(u"DELETE FROM "_s + QLatin1String(table));
        add({u"1"_s});
        leaver(u"2"_s, u"121"_s, 6, 2, u"13"_s, u"Y01"_s);
        leaver(u"2"_s, u"121"_s, 2, 1, u"06"_s, u"K02"_s);
        leaver(u"2"_s, u""_s, 3, 0, u"06"_s, u"K02"_s);
        leaver(u"2"_s, u""_s, 7, 7, u"06"_s, u"K01"_s);  // another track
        klass(u"A"_s, u"13"_s, 30, 10, 0, 0);
        klass(u"B"_s, u"06"_s, 12, 6, 0, 0, u"K02"_s);
        klass(u"C"_s, u"06"_s, 50, 20, 0, 0, u"K01"_s);
        load();
        const QList<QStringList> rows = rowsOf(kLeaversBeside);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].mid(4), c.male);
        EXPECT_EQ(rows[1].mid(4), c.female);
        const QList<QStringList> pupils = rowsOf(kClassRows);
        ASSERT_EQ(pupils.size(), 2);
        // m and w together restore the total: 20 + 10 = 30 from class A at the first school and 6
        // + 6 = 12 from class B at the second, where class C is of the wrong track.
        EXPECT_EQ(QString::number(pupils[0][2].toInt() + pupils[1][2].toInt()), c.pupils);
    }
}

// Code 1 and null land in neither row, so m and w need not add up to the number of candidates.
TEST_F(ExaminationPrintoutTest, MaleRowBySexCode)
{
    struct Case {
        QVariant sex;
        QString male;
        QString female;
    };
    const Case cases[] = {
        {u"3"_s, u"1"_s, u"0"_s}, {u"5"_s, u"1"_s, u"0"_s}, {u"6"_s, u"1"_s, u"0"_s},
        {u"4"_s, u"0"_s, u"1"_s}, {u"1"_s, u"0"_s, u"0"_s}, {QVariant(), u"0"_s, u"0"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex.toString().toStdString());
        t.survey(u"DELETE FROM Satz93"_s);
        add({u"1"_s, u"1"_s, c.sex});
        load();
        const QList<QStringList> rows = rowsOf(kStatusRows);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0][2], c.male);
        EXPECT_EQ(rows[1][2], c.female);
    }
}

// Without leavers every leaver cell is 0, the derived m rows too.
// The kinds 00 and 03 of the final grade are read as two rows; a read that
// fails after the first leaves no half of them in the table: the cells show
// what a failed sum gives, and the failure is reported.
TEST_F(ExaminationPrintoutTest, AClassKindReadOnlyInPartIsReportedNotPrinted)
{
    // Runs the summary section alone, so the one message expected below can come from no other
    // section's reads.
    static const errors::FormPrintoutRow rows[] = {
        {406, u"", "HauptAbiSumme",
         [](errors::PrintContext& c) -> platform::Status {
             print::HauptAbiSumme(c);
             return {};
         }},
    };
    klass(u"Q2A"_s, u"Q2"_s, 20, 12, 3, 1);
    origin(u"Q2A"_s, u"00"_s, 2, 1, 1, 0);
    origin(u"Q2A"_s, u"03"_s, 3, 2, 1, 1);
    {
        // The fault lasts as long as this object, hence the named variable and the extra block: it
        // covers load() and is over before the checks. A temporary would be gone before load()
        // began.
        const testing_support::FailingRowReads failing(u"KVQPC.MDB"_s);
        load(errors::PrintoutTables{{}, rows, nullptr});
    }
    ASSERT_EQ(messageTexts().size(), 1) << messageTexts().join(u" / "_s).toStdString();
    EXPECT_TRUE(messageTexts()[0].startsWith(u"Fehler bei DSum: "_s));
    // Pupils and foreigners still come out in full, 20 - 12 = 8 and 3 - 1 = 2. The cells of kinds
    // 00 and 03 show 0 and not the figures of the one row that was read.
    EXPECT_EQ(rowsOf(kClassRows), (QList<QStringList>{
                                      {u""_s, u"m"_s, u"8"_s, u"2"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
                                      {u""_s, u"w"_s, u"12"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s},
                                  }));
}

TEST_F(ExaminationPrintoutTest, NoLeaversPrintZeros)
{
    add({u"1"_s});
    load();
    for (const QStringList& row : rowsOf(kLeaversBeside))
        EXPECT_EQ(row.mid(2), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
    for (const QStringList& row : rowsOf(kAbiturLeavers))
        EXPECT_EQ(row.mid(2), (QStringList{u"0"_s, u"0"_s}));
}

TEST_F(ExaminationPrintoutTest, FinalGradeLabelsAndTheSemesterSchool)
{
    struct Case {
        const char16_t* form;
        const char16_t* formNumber;
        QString label;
        QStringList first;
        QStringList second;
    };
    const Case cases[] = {
        {u"WB", u"25", u"Studierende"_s,
         {u"Klassendaten"_s, u""_s, u"Schülerbestand"_s, u"Gleiches "_s, u"Wiederholer"_s},
         {u"KLD323(Sem 06)"_s, u""_s, u""_s, u"Semester"_s, u""_s}},
        {u"H", u"10", u"Schüler"_s,
         {u"Klassendaten"_s, u""_s, u"Schülerbestand"_s, u"nicht versetzt"_s, u"Wiederholer"_s},
         {u"KLD323(JG 13)"_s, u""_s, u""_s, u""_s, u""_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.form).toStdString());
        t.survey(u"DELETE FROM Satz81"_s);
        t.survey(u"DELETE FROM Satz93"_s);
        school(QString::fromUtf16(c.form), QString::fromUtf16(c.formNumber));
        add({u"1"_s});
        // Asking the program for the grade keeps the class in the final grade whichever form the
        // case sets, 06 at the WB and 13 at the H. The class has the default track Y01 and still
        // counts at the WB; the limit to K02 in the test above is for school 164264.
        const QString grade = print::ExaminationFinalGrade(t.app.school.SchoolForm, t.app.school.SchoolFormNumber,
                                                           t.app.school.CurrentSchoolNumber);
        klass(u"A1"_s, grade, 10, 4, 0, 0);
        load();
        EXPECT_EQ(rowsOf(kStatusRows).value(0).value(0), c.label);
        EXPECT_EQ(rowsOf(kAbiturLeavers).value(0).value(0), c.label);
        const ReportEvent* heading = lastTable(kClassHeading);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->table.rows, (QList<QStringList>{c.first, c.second}));
        EXPECT_EQ(rowsOf(kClassRows).value(1).value(2), u"4"_s);
    }
}

TEST_F(ExaminationPrintoutTest, VocationalSummary)
{
    school(u"BK"_s, u"30"_s);
    add({u"1"_s, u"1"_s, u"3"_s, u"121"_s});
    add({u"2"_s, u"1"_s, u"4"_s, u""_s});
    add({u"3"_s, u"2"_s, u"4"_s, u""_s});  // not passed
    // Counted are 0K and 5K in D01, 4K in D02 and 8Q in D06: 4 + 3 + 5 + 1 = 13 leavers with 8
    // female, so m is 5. Foreign are 0K and 8Q, 5 with 1 female, so m is 4. Whether a kind counts
    // depends on the track, as the two 4K rows show.
    leaver(u"0K"_s, u"121"_s, 4, 1, u"01"_s, u"D01"_s);
    leaver(u"5K"_s, u""_s, 3, 2, u"01"_s, u"D01"_s);
    leaver(u"4K"_s, u""_s, 2, 0, u"01"_s, u"D01"_s);  // 4K is no Abitur in D01
    leaver(u"4K"_s, u""_s, 5, 5, u"01"_s, u"D02"_s);
    leaver(u"8Q"_s, u"199"_s, 1, 0, u"01"_s, u"D06"_s);
    leaver(u"K"_s, u""_s, 9, 9, u"01"_s, u"A01"_s);  // another track
    load();
    EXPECT_EQ(rowsOf(kVocationalSummary), (QList<QStringList>{
                                              {u"Schüler"_s, u"m"_s, u"1"_s, u"1"_s},
                                              {u"lt. Beleg"_s, u"w"_s, u"1"_s, u"0"_s},
                                              {u"Abgänge mit Abitur"_s, u"m"_s, u"5"_s, u"4"_s},
                                              {u"lt. SCD012"_s, u"w"_s, u"8"_s, u"1"_s},
                                          }));
    // A vocational college gets the summary above in place of the table by status.
    EXPECT_EQ(tableCount(kStatusRows), 0);
}

// The four school-form groups on their demo schools' rows, filled and blank.
TEST_F(ExaminationPrintoutTest, DemoSchoolsFilledAndBlank)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb,
                                            {u"Satz93"_s, u"Satz54"_s, u"Satz81"_s, u"Satz82"_s});
    struct Case {
        const char16_t* school;
        const char16_t* form;
        const char16_t* formNumber;
        bool waldorf;
        const char* golden;
        const char* blankGolden;
    };
    const Case cases[] = {
        {u"100005", u"BK", u"30", false, "abitur-bk.txt", "abitur-bk-leer.txt"},
        {u"100002", u"GY", u"20", false, "abitur-gy.txt", "abitur-gy-leer.txt"},
        {u"100007", u"FW", u"17", true, "abitur-fw.txt", "abitur-fw-leer.txt"},
        {u"100006", u"WB", u"25", false, "abitur-wb.txt", "abitur-wb-leer.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        t.logIn(QString::fromUtf16(c.school));
        school(QString::fromUtf16(c.form), QString::fromUtf16(c.formNumber), c.waldorf);
        // The second half of the case before left this switch on.
        t.app.print.PrintBlankForm = false;
        load();
        EXPECT_TRUE(messageTexts().isEmpty());
        EXPECT_FALSE(rowsOf(c.waldorf ? kWaldorfList : c.form == std::u16string_view(u"BK") ? kVocationalList
                                                                                          : kGeneralList)
                         .isEmpty());
        EXPECT_TRUE(pageHeaders().value(0).startsWith(u"Abiturpr.ergeb.|Beispielschule   "_s
                                                      + QString::fromUtf16(c.school) + u"|vom "_s));
        // The stamp label has to start at character 46, counted from 0, so the text in front of it
        // is part of the layout.
        EXPECT_EQ(inlineTexts().value(1).indexOf(u"(Schulstempel)"_s), 46);
        expectGolden(c.golden);

        // The sample rows stay in the database; the blank form is printed over them and still
        // consists of just two tables.
        t.app.print.PrintBlankForm = true;
        t.app.print.BlankFormLines = 50;
        t.app.print.BlankFormCopies = 1;
        load();
        const QList<ReportEvent> all = tables();
        ASSERT_EQ(all.size(), 2);  // the heading and the writing rows
        // Of the 50 lines asked for, 44 become writing rows.
        EXPECT_EQ(all[1].table.rows.size(), 44);
        EXPECT_EQ(all[1].font.size, 12);
        EXPECT_TRUE(inlineTexts().isEmpty());
        EXPECT_TRUE(preview->window().FormTableEnded);
        expectGolden(c.blankGolden);
    }
}

// The demo vocational college's printout on the program's own print
// environment. KVQ_SAMPLE_PDF names a file to keep it in (for the
// documentation).
TEST_F(ExaminationPrintoutTest, DemoVocationalCollegeDocument)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb,
                                            {u"Satz93"_s, u"Satz54"_s, u"Satz81"_s, u"Satz82"_s});
    t.logIn(u"100005"_s);
    school(u"BK"_s, u"30"_s);
    // This test builds its own preview instead of calling load(), so it has to set the form code
    // and attach the recorder itself.
    t.app.print.PrintFormCode = 406;
    // Declared before the preview that is given it, and therefore destroyed after it.
    errors::DatabasePrintEnvironment demo(t.app);
    recorder.clear();
    errors::PrintPreview p(t.app, demo);
    // Has to happen before Load(); otherwise the tables are printed unrecorded and rowsOf() finds
    // nothing below.
    p.document().SetObserver(&recorder);
    p.Load();
    EXPECT_TRUE(p.document().PageHeader().startsWith(u"Abiturpr.ergeb.|BK Beispiel   100005|vom "_s));
    EXPECT_EQ(rowsOf(kVocationalList).size(), 5);
    EXPECT_FALSE(rowsOf(kReconciliationVocational).isEmpty());
    // With the variable unset or empty no file is written, so an ordinary test run leaves no
    // document behind.
    if (const QString keep = qEnvironmentVariable("KVQ_SAMPLE_PDF"); !keep.isEmpty()) {
        ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
    }
}

}  // namespace
