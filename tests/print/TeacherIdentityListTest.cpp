// List 201: the teachers of the office's default data with their
// identification numbers, drawn by the print preview.
#include "print/TeacherIdentityList.h"

#include "core/App.h"
#include "errors/PrintPreview.h"
#include "platform/report/PdfExport.h"
#include "print/SurveyFormPrintouts.h"
#include "PrintoutEvents.h"
#include "support/FakePrintEnvironment.h"
#include "support/GoldenFiles.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using platform::report::Recorder;
using platform::report::ReportEvent;

namespace {

// Keeps one installed school, a fake print environment and a recorder per test. Rows go into the
// default data through add(), and load() then draws the list from them.
class TeacherIdentityListTest : public testing::Test {
protected:
    // The list must be registered before any preview is loaded. Emptying the table removes the
    // rows the installation brings along, so each test sees only its own teachers.
    void SetUp() override
    {
        print::RegisterSurveyFormPrintouts();
        t.admin(QStringLiteral("DELETE FROM VorgabeLID"));
        env.values.Kurzbez = QStringLiteral("GS Beispiel");
    }

    void add(const QString& school, const QVariant& last, const QVariant& first, const QVariant& number,
             const QVariant& sex = QStringLiteral("4"))
    {
        // The birth date is the same for everyone, so rows differ in names, number and sex alone.
        // Mind the binding order: sex comes before the number here, although the parameters are
        // the other way round.
        t.admin(QStringLiteral("INSERT INTO VorgabeLID (zSNR, L61LNNAM, L61LVNAM, L61TT, L61MM, L61JJ, L61MW, L61LIDNR) "
                               "VALUES (?, ?, ?, '05', '06', '1970', ?, ?)"),
                {school, last, first, sex, number});
    }

    void load()
    {
        // Order matters: the old events go first, the list code is set before the preview exists,
        // and the recorder is attached before Load(), as events drawn earlier would not be
        // recorded.
        recorder.clear();
        t.app.print.PrintListCode = 201;
        preview = std::make_unique<errors::PrintPreview>(t.app, env);
        preview->document().SetObserver(&recorder);
        preview->Load();
    }

    // The school and the environment are declared before the preview that is built on them.
    // Members are destroyed in reverse order, so both outlive it.
    testing_support::InstalledSchool t;
    testing_support::FakePrintEnvironment env;
    std::unique_ptr<errors::PrintPreview> preview;
    Recorder recorder;
};

TEST_F(TeacherIdentityListTest, TheSchoolsTeachersBySurnameThenFirstName)
{
    const QString school = t.app.school.CurrentSchoolNumber;
    add(school, QStringLiteral("Weber"), QStringLiteral("Lea"), QStringLiteral("20000000002"));
    add(school, QStringLiteral("Adler"), QStringLiteral("Tom"), QStringLiteral("10000000003"));
    // Passes an explicit Null for the sex, since leaving the argument out would store "4". Both
    // cells must come out empty.
    add(school, QStringLiteral("Adler"), QStringLiteral("Ina"), QVariant(), QVariant());  // no number, no sex
    // "|" also separates the columns of a table format, so this surname checks that such
    // characters stay inside their cell.
    add(school, QStringLiteral("Kern | Nord~"), QStringLiteral("Udo"), QStringLiteral("30000000004"));
    // Belongs to another school and must not appear in the list.
    add(QStringLiteral("999999"), QStringLiteral("Anders"), QStringLiteral("Udo"), QStringLiteral("300"));
    load();

    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("Lehrer_Identnummern"));
    // The middle part is the bare school number; the short name set in SetUp() is not part of this
    // header.
    EXPECT_EQ(preview->document().PageHeader(), u"Lehreridentnummern aus Vorgabedaten|" + school + u"|02.05.2023");
    const QList<ReportEvent> tables = print_tests::Tables(recorder);
    ASSERT_FALSE(tables.isEmpty());
    const QList<QStringList> expected{
        {QStringLiteral("Adler"), QStringLiteral("Ina"), QStringLiteral("05"), QStringLiteral("06"),
         QStringLiteral("1970"), QString(), QString()},
        {QStringLiteral("Adler"), QStringLiteral("Tom"), QStringLiteral("05"), QStringLiteral("06"),
         QStringLiteral("1970"), QStringLiteral("4"), QStringLiteral("10000000003")},
        {QStringLiteral("Kern | Nord~"), QStringLiteral("Udo"), QStringLiteral("05"), QStringLiteral("06"),
         QStringLiteral("1970"), QStringLiteral("4"), QStringLiteral("30000000004")},
        {QStringLiteral("Weber"), QStringLiteral("Lea"), QStringLiteral("05"), QStringLiteral("06"),
         QStringLiteral("1970"), QStringLiteral("4"), QStringLiteral("20000000002")},
    };
    // The body is the last table placed. Comparing all its rows at once checks the order, with Ina
    // Adler before Tom Adler, and the exclusion of the other school.
    EXPECT_EQ(tables.last().table.rows, expected);
    testing_support::ExpectGoldenFile(QStringLiteral("print/identnummern.txt"), print_tests::EventText(recorder));
}

TEST_F(TeacherIdentityListTest, WithoutTeachersTheBodyIsItsFormatAlone)
{
    // The table is not empty but holds another school's teacher only, so the filter by school is
    // what leaves the body without rows.
    add(QStringLiteral("999999"), QStringLiteral("Anders"), QStringLiteral("Udo"), QStringLiteral("300"));
    load();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // Reduces each table to its format and row count, which makes the sequence of headings and
    // body comparable in one step.
    QStringList placed;
    for (const ReportEvent& e : print_tests::Tables(recorder))
        placed.append(e.table.formatRow() + u" rows " + QString::number(e.table.rows.size()));
    // The page start's own heading first, then the list's two headings and its empty body.
    EXPECT_EQ(placed, (QStringList{QStringLiteral("^5000|^6600 rows 1"), QStringLiteral("^5000|^2400|^2300 rows 1"),
                                   QStringLiteral("^2500|^2500|^800|^800|^800|^800|^1500 rows 1"),
                                   QStringLiteral("<2500|<2500|>800|>800|>800|>800|>1500 rows 0")}));
}

// Contrast with the test above: no teachers is normal and silent, while a table that cannot be
// read produces one message and no body.
TEST_F(TeacherIdentityListTest, AnUnreadableTableEndsTheListAfterItsHeadingsWithAMessage)
{
    t.admin(QStringLiteral("DROP TABLE VorgabeLID"));
    load();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages.first().text.contains(QStringLiteral("Lehrervorgabedaten (VorgabeLID)")))
        << t.ui.messages.first().text.toStdString();
    const QList<ReportEvent> tables = print_tests::Tables(recorder);
    ASSERT_FALSE(tables.isEmpty());
    // The column heading, marked by "^", is the last table. Had the body been placed, its format
    // with "<" and ">" would stand here.
    EXPECT_EQ(tables.last().table.formatRow(), QStringLiteral("^2500|^2500|^800|^800|^800|^800|^1500"));
}

// Pages 2 and 3 carry the page start's headings, which differ from page 1's.
TEST_F(TeacherIdentityListTest, ContinuationPagesCarryTheirOwnHeadings)
{
    const QString school = t.app.school.CurrentSchoolNumber;
    // Padding to three digits makes the order by surname equal to the order of the numbers, which
    // the last loop depends on.
    for (int i = 1; i <= 150; ++i)
        add(school, QStringLiteral("Name%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("Vorname"),
            QStringLiteral("ID%1").arg(i, 3, 10, QChar(u'0')));
    load();
    const QString path = t.path(QStringLiteral("Lehrer_Identnummern.pdf"));
    // The page layout is checked in a written PDF whose text is read back, so a failed write has
    // to stop the test here.
    ASSERT_TRUE(platform::report::WritePdf(preview->document(), path).ok());
    const QStringList pages = print_tests::PdfPages(path);
    ASSERT_EQ(pages.size(), 3) << pages.join(u"\n----\n").toStdString();
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const QString& page = pages[p];
        EXPECT_TRUE(page.contains(u"Lehreridentnummern aus Vorgabedaten")) << page.toStdString();
        EXPECT_TRUE(page.contains(school));
        EXPECT_TRUE(page.contains(QStringLiteral("Seite %1").arg(p + 1)));
        EXPECT_TRUE(page.contains(QStringLiteral("Ident-Nr.")));
        // "Geburtsdatum" stands in the heading of page 1 alone and is what tells it from the
        // headings of the later pages.
        EXPECT_EQ(page.contains(QStringLiteral("Geburtsdatum")), p == 0);
        EXPECT_EQ(page.contains(QStringLiteral("Identnummer")), true);
    }
    // Every teacher once, in order, across the pages.
    const QString all = pages.join(u'\f');
    // Starting at -1 lets one comparison cover two errors: indexOf() returns -1 for a missing
    // number, which is never greater than last, and a number out of order is found too early.
    qsizetype last = -1;
    for (int i = 1; i <= 150; ++i) {
        const qsizetype at = all.indexOf(QStringLiteral("ID%1").arg(i, 3, 10, QChar(u'0')));
        ASSERT_GT(at, last) << i;
        last = at;
    }
}

}  // namespace
