/*
 * Checks the printout of migration counts per class by storing rows in Satz98, running the preview
 * and reading back what it produced. A test first sets up rows and print options, then calls
 * load(), and only then looks at the recorded report events and the preview's window state. A
 * normal page has four heading tables, a body table and a total table, followed by the signature,
 * so index 4 is the body. The headings count as 11 lines, and the expected line counts build on
 * that. Two tests also call the sum and class text helpers directly.
 */
#include "FormPrintoutFixture.h"

#include "errors/DatabasePrintEnvironment.h"
#include "errors/PageHeaders.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportEvent.h"
#include "print/MigrationPrintout.h"
#include "support/SampleSurveyRows.h"

using platform::report::ReportEvent;
using platform::report::ReportEventKind;

namespace {

// Body and total share this format, so a search by format alone finds both; the last match is the
// total when one is printed.
const QString kMigrationBody = QStringLiteral("^1000|>1000|>2000|>2000|>2000");
// Format of the last heading table. The writing rows of the blank form use it too, so there it
// matches two tables.
const QString kHeading4 = QStringLiteral("<1000|<1000|<2000|^2000|^2000");
const QString kHeader = QStringLiteral("Zuwanderungsgesch.|Beispielschule   100002|vom 02.05.2023");

// One row of Satz98. A field left out stays a null QVariant and is stored as NULL, which the tests
// use as "no entry", distinct from 0.
struct ClassRow {
    QVariant shortName, together, bornAbroad, parentAbroad, otherLanguage;
    QVariant sort = QVariant();
    QVariant designation = QVariant(), subClass = QVariant();
};

class MigrationPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    MigrationPrintoutTest() : FormPrintoutTest(412) {}

    // The values are bound by position, so their order must follow the column list. The row is
    // stored under the school number current at this moment, so a test that needs another school
    // logs in before adding rows.
    void add(const ClassRow& r)
    {
        t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98PER, X98ZG, X98SIE, X98NDVS, X98SORT, X98XYKL, "
                                "X98TK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {t.app.school.CurrentSchoolNumber, r.shortName, r.together, r.bornAbroad, r.parentAbroad,
                  r.otherLanguage, r.sort, r.designation, r.subClass});
    }
    // Adds K01, K02 and so on, each with the counts 1, 0, 1, 0 and its index as sort key. With n
    // classes the first and third sums are n, the others 0.
    void addClasses(int n)
    {
        for (int i = 1; i <= n; ++i)
            add({QStringLiteral("K%1").arg(i, 2, 10, QChar(u'0')), 1, 0, 1, 0, i});
    }
    // Counts how often the headings stand on a page by counting their fourth table, since each set
    // of headings has one.
    int headingTablesOn(int page) const
    {
        int n = 0;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::Table && e.page == page && e.table.formatRow() == kHeading4)
                ++n;
        return n;
    }
};

TEST_F(MigrationPrintoutTest, ClassRowsAndTheirBoldTotal)
{
    // 5b is stored first but has the higher sort key, so the expected order 5a, 5b shows that
    // X98SORT decides, not the order of insertion.
    add({QStringLiteral("5b"), QStringLiteral("2"), QVariant(), QVariant(), QVariant(), 2});
    add({QStringLiteral("5a"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), 1});
    load();
    EXPECT_TRUE(messageTexts().isEmpty());
    const ReportEvent* total = lastTable(kMigrationBody);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->table.rows,
              (QList<QStringList>{{QStringLiteral("Summe"), QStringLiteral("5"), QStringLiteral("1"),
                                   QStringLiteral("2"), QStringLiteral("0")}}));
    EXPECT_TRUE(total->font.bold);
    const QList<ReportEvent> all = tables();
    ASSERT_EQ(all.size(), 6);  // four headings, body, total
    // A missing count prints as an empty cell while a stored 0 prints as "0". In the total both
    // add nothing: 3 + 2 gives 5, and 1 plus no entry gives 1.
    EXPECT_EQ(all[4].table.rows,
              (QList<QStringList>{
                  {QStringLiteral("5a"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")},
                  {QStringLiteral("5b"), QStringLiteral("2"), QString(), QString(), QString()},
              }));
    EXPECT_FALSE(all[4].font.bold);
    // 11 heading lines, 2 classes and 1 total. The signature is not in the count.
    EXPECT_EQ(preview->window().PageLineCount, 11 + 2 + 1);
    EXPECT_EQ(preview->window().BodyRowFormat, kMigrationBody + u';');
    EXPECT_EQ(pageOfFirstInline(), 1);
    EXPECT_TRUE(preview->window().BlankLinesAfterHeader);
    EXPECT_EQ(pageHeaders(), QStringList{kHeader});
    expectGolden("migration.txt");
}

TEST_F(MigrationPrintoutTest, SumsAreWholeNumbersThatDoNotWrap)
{
    struct Case {
        QList<QVariant> counts;  // X98PER of each class
        QString sum;
    };
    // The first two cases pass the 16-bit limit of 32767. The others show how text counts: leading
    // digits are used, so "12a" and " 3" give 12 + 3 = 15, while "x7" and a null give 0. A minus
    // sign is kept.
    const Case cases[] = {
        {{30000, 30000}, QStringLiteral("60000")},
        {{32767, 1}, QStringLiteral("32768")},
        {{QStringLiteral("12a"), QStringLiteral(" 3")}, QStringLiteral("15")},
        {{QStringLiteral("x7"), QVariant(), 4}, QStringLiteral("4")},
        {{QStringLiteral("-2"), 5}, QStringLiteral("3")},
    };
    for (const Case& c : cases) {
        print::MigrationSums sums;
        // The same value goes into the first two columns, and a null and a 0 into the others, so
        // one row checks both the sum and that an empty column totals "0".
        for (const QVariant& v : c.counts)
            sums.add(v, v, QVariant(), 0);
        EXPECT_EQ(sums.totalRow(),
                  (QStringList{QStringLiteral("Summe"), c.sum, c.sum, QStringLiteral("0"), QStringLiteral("0")}))
            << c.sum.toStdString();
    }

    // Through the printout: two large classes.
    add({QStringLiteral("A"), 30000, 30000, 30000, 30000, 1});
    add({QStringLiteral("B"), 30000, 30000, 30000, 30000, 2});
    load();
    EXPECT_EQ(rowsOf(kMigrationBody).value(0).value(1), QStringLiteral("60000"));
}

TEST_F(MigrationPrintoutTest, ClassTextAtVocationalColleges)
{
    struct Case {
        bool vocational;
        QVariant designation, subClass;
        QString text;
    };
    // At a vocational college the text is designation plus subclass, and if either is missing it
    // is empty; the short name 10a does not step in. Other schools print the short name even when
    // both parts are present.
    const Case cases[] = {
        {true, QStringLiteral("FOS"), QStringLiteral("1"), QStringLiteral("FOS1")},
        {true, QStringLiteral("FOS"), QVariant(), QString()},
        {true, QVariant(), QStringLiteral("1"), QString()},
        {false, QStringLiteral("FOS"), QStringLiteral("1"), QStringLiteral("10a")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print::MigrationClassText(c.vocational, QStringLiteral("10a"), c.designation, c.subClass), c.text)
            << c.text.toStdString();

    t.logIn(QStringLiteral("100005"));
    t.app.school.SchoolForm = QStringLiteral("BK");
    t.app.school.IsVocationalCollege = true;
    add({QStringLiteral("FOS1"), 1, 1, 0, 0, 1, QStringLiteral("FOS"), QVariant()});
    add({QStringLiteral("BFS2"), 2, 1, 0, 0, 2, QStringLiteral("BFS"), QStringLiteral("2")});
    load();
    const QList<QStringList> rows = tables()[4].table.rows;
    ASSERT_EQ(rows.size(), 2);
    // The stored short name is FOS1, but the subclass is null, so the cell stays empty.
    EXPECT_EQ(rows[0][0], QString());
    EXPECT_EQ(rows[1][0], QStringLiteral("BFS2"));
}

TEST_F(MigrationPrintoutTest, BlankFormHasTwentyWritingRowsAndNoSignature)
{
    addClasses(3);  // not printed
    t.app.print.PrintBlankForm = true;
    // Neither value shows in the result: the form still has 20 writing rows and fits on one page.
    t.app.print.BlankFormLines = 50;
    t.app.print.BlankFormCopies = 3;
    load();
    const QList<ReportEvent> all = tables();
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all[4].table.formatRow(), kHeading4);
    EXPECT_EQ(all[4].table.rows.size(), 20);
    // The larger size applies to the writing rows only; the document is back at 8 afterwards.
    EXPECT_EQ(all[4].font.size, 12);
    EXPECT_EQ(preview->document().FontSize(), 8);
    // Page 0 means that no signature was printed.
    EXPECT_EQ(pageOfFirstInline(), 0);
    EXPECT_EQ(preview->LastPage(), 1);
    EXPECT_TRUE(preview->window().FormTableEnded);
    expectGolden("migration-leer.txt");
}

TEST_F(MigrationPrintoutTest, WithoutClassRowsTheHeadingsAndSignatureStand)
{
    struct Case {
        bool dropTable;
        QString message;
        const char* golden;
    };
    // The case that drops the table must come last, because nothing creates Satz98 again within
    // this test.
    const Case cases[] = {
        {false, QStringLiteral("Keine Daten über Zuwanderungsgeschichte vorhanden!"), "migration-keine-daten.txt"},
        {true, QStringLiteral("Tabelle konnte nicht gefunden werden."), "migration-ohne-tabelle.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        if (c.dropTable)
            t.survey(QStringLiteral("DROP TABLE Satz98"));
        load();
        // Comparing with a one-element list also requires that the message of the previous pass is
        // gone.
        EXPECT_EQ(messageTexts(), QStringList{c.message});
        EXPECT_EQ(t.ui.messages[0].buttons, platform::ui::Buttons::Ok);
        EXPECT_EQ(tables().size(), 4);
        EXPECT_EQ(lastTable(kMigrationBody), nullptr);
        EXPECT_EQ(pageOfFirstInline(), 1);
        EXPECT_EQ(preview->window().PageLineCount, 11);
        expectGolden(c.golden);
    }
}

TEST_F(MigrationPrintoutTest, PageBreaks)
{
    struct Case {
        int classes;
        int signaturePage;
        int lineCount;
        int headingsOnPage2;
    };
    const Case cases[] = {
        // 11 + 43 + 1 = 55: the signature stays.
        {43, 1, 55, 0},
        // 57: the signature goes to a page of its own, without a repeated heading.
        {45, 2, 57, 0},
        // The body runs over: the heading stands again on page 2, which
        // counts 11 lines and the total.
        {80, 2, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classes);
        // The cases share one database, so the rows of the previous case must go before new ones
        // are added.
        t.survey(QStringLiteral("DELETE FROM Satz98"));
        addClasses(c.classes);
        load();
        EXPECT_EQ(pageOfFirstInline(), c.signaturePage);
        EXPECT_EQ(preview->LastPage(), c.signaturePage);
        // With 45 classes the count stays at 11 + 45 + 1 = 57 although the signature stands on
        // page 2: moving it does not restart the count.
        EXPECT_EQ(preview->window().PageLineCount, c.lineCount);
        EXPECT_EQ(headingTablesOn(2), c.headingsOnPage2);
        if (c.signaturePage == 2) {
            // A page that holds just the signature has an empty header; a page with repeated
            // headings has one. value(1) also gives an empty string if no second header was
            // recorded.
            EXPECT_EQ(pageHeaders().value(1).isEmpty(), c.headingsOnPage2 == 0);
        }
    }
}

// The class-data printout of the school authority appends the migration
// history under its own page header and line count.
platform::Status classDataThenMigration(errors::PrintContext& c)
{
    c.doc.PageHeader(QStringLiteral("KLD323|Beispielschule   100002|vom 02.05.2023"));
    // Stands for lines already used by the class data, so that the test can tell whether the
    // migration part adds to the count or starts afresh.
    c.window.PageLineCount = 20;
    c.window.FormTableEnded = false;
    return print::PrintMigration(c);
}

TEST_F(MigrationPrintoutTest, SchoolAuthorityVariantKeepsTheClassDataHeader)
{
    const errors::FormPrintoutRow rows[] = {{412, u"", "classDataThenMigration", classDataThenMigration}};
    const errors::PrintoutTables own{{}, rows, errors::PageStart};
    addClasses(2);
    for (bool authority : {true, false}) {
        SCOPED_TRACE(authority);
        t.app.print.PrintForSchoolAuthority = authority;
        load(own);
        // For the authority the count goes on: 20 + 11 + 2 + 1 = 34. Otherwise it starts again and
        // ends at 14, and the page header is replaced by the printout's own.
        EXPECT_EQ(preview->window().PageLineCount, (authority ? 20 + 11 : 11) + 2 + 1);
        EXPECT_EQ(pageHeaders().value(0),
                  authority ? QStringLiteral("KLD323|Beispielschule   100002|vom 02.05.2023") : kHeader);
        EXPECT_EQ(rowsOf(kMigrationBody).value(0).value(0), QStringLiteral("Summe"));
        EXPECT_EQ(pageOfFirstInline(), 1);
    }
    expectGolden("migration-schultraeger.txt");
}

// The demo primary school's classes. KVQ_SAMPLE_PDF names a file to keep
// the page in (for the documentation).
TEST_F(MigrationPrintoutTest, DemoSchoolPage)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz98")});
    t.logIn(QStringLiteral("100001"));
    errors::DatabasePrintEnvironment demo(t.app);
    recorder.clear();
    errors::PrintPreview p(t.app, demo);
    // This preview is separate from the fixture's, so the recorder must be attached to its
    // document before Load(); tables() would otherwise find no events.
    p.document().SetObserver(&recorder);
    p.Load();
    const QList<ReportEvent> all = tables();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all[4].table.rows.size(), 4);
    EXPECT_EQ(all[5].table.rows,
              (QList<QStringList>{{QStringLiteral("Summe"), QStringLiteral("6"), QStringLiteral("3"),
                                   QStringLiteral("6"), QStringLiteral("5")}}));
    EXPECT_TRUE(p.document().PageHeader().startsWith(u"Zuwanderungsgesch.|"));
    // An unset variable reads as an empty string, so a normal run writes no file.
    if (const QString keep = qEnvironmentVariable("KVQ_SAMPLE_PDF"); !keep.isEmpty()) {
        ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
    }
}

}  // namespace
