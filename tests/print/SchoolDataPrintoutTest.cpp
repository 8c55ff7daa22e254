#include "FormPrintoutFixture.h"

#include "errors/DatabasePrintEnvironment.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportEvent.h"
#include "PrintoutEvents.h"
#include "print/SchoolDataPrintout.h"
#include "support/SampleSurveyRows.h"

using namespace Qt::StringLiterals;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;
using print::ReligionLayout;
using testing_support::kMissingTable;

namespace {

const QString kNoReligion = u"Keine Daten über Religionszugehörigkeiten vorhanden!"_s;
const QString kNoDeferrals = u"Keine Daten Zurückstellungen vorhanden!"_s;

const QString kVocationalBody =
    u"<550|550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|"
    u">550|>550|>550|>550"_s;
const QString kVocationalOptOut = u"<1000|<1000|>1000|>1000|>1000|>1000|>1000|>1000|>1000|>1000"_s;
const QString kGeneralBody =
    u"<650|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|"
    u">550|>550|>550"_s;
const QString kSectionBody =
    u"<650|800|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|"
    u">550|>550|>550|>550"_s;
const QString kGeneralOptOut = u"<1000|>750|>750|>750|>750"_s;
const QString kDeferrals = u"<500|<1600|<1600"_s;

TEST(SchoolDataPrintoutRules, ReligionLayoutBySchoolFormCompoundSchoolAndFirstRow)
{
    struct Case {
        const char16_t* form;
        bool compound;
        bool firstHasProtestants;
        ReligionLayout layout;
    };
    const Case cases[] = {
        {u"S", false, true, ReligionLayout::Focus},
        {u"SR", true, false, ReligionLayout::Focus},
        {u"SG", false, true, ReligionLayout::Focus},
        {u"FW", true, true, ReligionLayout::SchoolForm},
        {u"G", true, true, ReligionLayout::GradeAndSection},
        {u"G", true, false, ReligionLayout::Grade},
        {u"G", false, true, ReligionLayout::Grade},
        {u"GY", true, true, ReligionLayout::Grade},
        {u"H", false, false, ReligionLayout::Grade},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print::ReligionLayoutOf(QString::fromUtf16(c.form), c.compound, c.firstHasProtestants), c.layout)
            << QString::fromUtf16(c.form).toStdString() << c.compound << c.firstHasProtestants;
}

TEST(SchoolDataPrintoutRules, BlankRowsRaiseTheCountToTheEvenNeighbour)
{
    const int cases[][2] = {{1, 2}, {2, 4}, {3, 4}, {4, 6}, {0, 2}, {59, 60}, {60, 62}, {-3, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(print::CountAfterBlankRow(c[0]), c[1]) << c[0];
}

class SchoolDataPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    explicit SchoolDataPrintoutTest(const QString& number = u"100001"_s) : FormPrintoutTest(401, number) {}

    void setForm(const QString& form, bool compound = false)
    {
        t.app.school.SchoolForm = form;
        t.app.school.IsCompoundSchool = compound;
        env.values.B01SFKZ = form;
    }
    // A section row: its keys and the Protestant total; every other count
    // is its own running number so that a column out of place shows.
    void addSection(int sort, const QVariant& sl, const QVariant& fsp, const QVariant& sgl, const QVariant& protestants)
    {
        t.survey(u"INSERT INTO Satz42 (zSNR, S42SORT, S42SL, S42FSP, S42SGL, S4222, S4222W, S4223, S4223W, S4231, "
                 u"S4231W, S42KLDZ, S42KLDW, S4235, S4235W, S4236, S4236W, S4237, S4237W, S4238, S4238W) "
                 u"VALUES (?, ?, ?, ?, ?, ?, 2, 3, 4, 21, 22, 23, NULL, 25, 26, 27, 28, 29, 30, 31, 32)"_s,
                 {t.app.school.CurrentSchoolNumber, sort, sl, fsp, sgl, protestants});
    }
    void addDeferrals()
    {
        t.survey(u"INSERT INTO Satz43 (zSNR, S4341, S4341W, S4341A, S4341AW) VALUES (?, 5, 2, 4, NULL)"_s,
                 {t.app.school.CurrentSchoolNumber});
    }
    QStringList inlineTexts() const
    {
        QStringList out;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::InlineText)
                out.append(e.text);
        return out;
    }
    int pageCount() const { return recorder.events().isEmpty() ? 0 : recorder.events().last().page; }
};

TEST_F(SchoolDataPrintoutTest, PrimarySchoolReligionThenDeferralsThenSignature)
{
    setForm(u"G"_s);
    addSection(2, u"02"_s, QVariant(), u"X"_s, 7);
    addSection(1, u"01"_s, QVariant(), QVariant(), QVariant());
    addDeferrals();
    load();
    EXPECT_TRUE(messageTexts().isEmpty());
    const QList<QStringList> body = rowsOf(kGeneralBody);
    ASSERT_EQ(body.size(), 2);
    // Sorted by S42SORT; the twelve pairs in the heading's order, Null as 0.
    EXPECT_EQ(body[0], (QStringList{u"01"_s, u"0"_s, u"2"_s, u"3"_s, u"4"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s,
                                    u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s,
                                    u"0"_s, u"21"_s, u"22"_s, u"23"_s, u"0"_s}));
    EXPECT_EQ(rowsOf(kGeneralOptOut),
              (QList<QStringList>{{u"01"_s, u"25"_s, u"26"_s, u"27"_s, u"28"_s},
                                  {u"02"_s, u"25"_s, u"26"_s, u"27"_s, u"28"_s}}));
    EXPECT_EQ(rowsOf(kDeferrals), (QList<QStringList>{{u"z"_s, u"5"_s, u"4"_s}, {u"w"_s, u"2"_s, u"0"_s}}));
    // 1 + 4 + 2 rows + 6 opting-out heading lines + 2 rows + 6 deferrals.
    EXPECT_EQ(preview->window().PageLineCount, 21);
    ASSERT_EQ(inlineTexts().size(), 2);
    EXPECT_TRUE(inlineTexts()[0].startsWith(u"Datum: 02.05.2023"_s + QString(54, u' ')));
    EXPECT_TRUE(preview->window().BlankLinesAfterHeader);
    EXPECT_EQ(pageHeaders(), QStringList{u"SCD011|Beispielschule   100001|vom 02.05.2023"_s});
    expectGolden("scd011-g.txt");
}

// A compound primary school shows each row's own school section, also for a
// row without Protestant pupils; without a value in the first row's S4222
// the form has no section column, and neither have its rows.
TEST_F(SchoolDataPrintoutTest, CompoundPrimarySchoolSectionColumn)
{
    setForm(u"G"_s, true);
    addSection(1, u"01"_s, QVariant(), u"A"_s, 5);
    addSection(2, u"02"_s, QVariant(), u"B"_s, QVariant());
    addSection(3, u"03"_s, QVariant(), QVariant(), 4);
    addDeferrals();
    load();
    const QList<QStringList> body = rowsOf(kSectionBody);
    ASSERT_EQ(body.size(), 3);
    EXPECT_EQ(body[0].mid(0, 3), (QStringList{u"01"_s, u"A"_s, u"5"_s}));
    EXPECT_EQ(body[1].mid(0, 3), (QStringList{u"02"_s, u"B"_s, u"0"_s}));
    EXPECT_EQ(body[2].mid(0, 3), (QStringList{u"03"_s, QString(), u"4"_s}));
    for (const QStringList& row : body)
        EXPECT_EQ(row.size(), 26);
    ASSERT_TRUE(lastTable(u"<650|800|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100"_s));
    EXPECT_EQ(rowsOf(u"<650|800|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100"_s)[0][1],
              u"Schulgl."_s);
    expectGolden("scd011-g-verbund.txt");

    t.survey(u"UPDATE Satz42 SET S4222 = NULL WHERE S42SL = '01'"_s);
    t.app.print.PrintFormCode = 401;
    load();
    EXPECT_TRUE(rowsOf(kSectionBody).isEmpty());
    const QList<QStringList> plain = rowsOf(kGeneralBody);
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[0].size(), 25);
    EXPECT_EQ(plain[1].mid(0, 2), (QStringList{u"02"_s, u"0"_s}));
}

TEST_F(SchoolDataPrintoutTest, FilledFormOfEachOtherSchoolForm)
{
    struct Case {
        QString form;
        QString body;
        QString optOut;
        QStringList firstCells;
        QStringList firstOptOut;
        const char* golden;
    };
    const Case cases[] = {
        {u"BK"_s, kVocationalBody, kVocationalOptOut, {u"A01"_s, u"LE"_s, u"9"_s},
         {u"A01"_s, u"LE"_s, u"25"_s, u"26"_s, u"27"_s, u"28"_s, u"29"_s, u"30"_s, u"31"_s, u"32"_s}, "scd011-bk.txt"},
        {u"S"_s, kGeneralBody, kGeneralOptOut, {u"LE"_s, u"9"_s, u"2"_s},
         {u"LE"_s, u"25"_s, u"26"_s, u"27"_s, u"28"_s}, "scd011-s.txt"},
        {u"FW"_s, kGeneralBody, kGeneralOptOut, {u"LE"_s, u"9"_s, u"2"_s},
         {u"LE"_s, u"25"_s, u"26"_s, u"27"_s, u"28"_s}, "scd011-fw.txt"},
        {u"GY"_s, kGeneralBody, kGeneralOptOut, {u"A01"_s, u"9"_s, u"2"_s},
         {u"A01"_s, u"25"_s, u"26"_s, u"27"_s, u"28"_s}, "scd011-gy.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        t.survey(u"DELETE FROM Satz42"_s);
        setForm(c.form);
        addSection(1, u"A01"_s, u"LE"_s, u"X"_s, 9);
        addDeferrals();  // only primary schools print them
        t.app.print.PrintFormCode = 401;
        load();
        EXPECT_TRUE(messageTexts().isEmpty());
        ASSERT_EQ(rowsOf(c.body).size(), 1);
        EXPECT_EQ(rowsOf(c.body)[0].mid(0, 3), c.firstCells);
        EXPECT_EQ(rowsOf(c.optOut), QList<QStringList>{c.firstOptOut});
        EXPECT_FALSE(lastTable(kDeferrals));
        EXPECT_EQ(inlineTexts().size(), 2);
        expectGolden(c.golden);
    }
}

TEST_F(SchoolDataPrintoutTest, AdultEducationCollegesPrintNoTables)
{
    struct Case {
        QString form;
        QStringList messages;
        int signatureLines;
        const char* golden;
    };
    const Case cases[] = {
        {u"AR"_s, {}, 2, "scd011-ar.txt"},
        {u"WB"_s, {u"Keine SCD011-Daten vorhanden."_s}, 0, "scd011-wb.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setForm(c.form);
        addSection(1, u"01"_s, QVariant(), QVariant(), 1);
        t.app.print.PrintFormCode = 401;
        load();
        EXPECT_EQ(messageTexts(), c.messages);
        EXPECT_TRUE(tables().isEmpty());
        EXPECT_EQ(inlineTexts().size(), c.signatureLines);
        EXPECT_EQ(pageHeaders(), QStringList{u"SCD011|Beispielschule   100001|vom 02.05.2023"_s});
        expectGolden(c.golden);
    }
}

TEST_F(SchoolDataPrintoutTest, BlankForms)
{
    struct Case {
        QString form;
        bool compound;
        QString body;
        int rows;
        bool deferrals;
        int lineCount;
        const char* golden;
    };
    // 1 + 4, each blank row raising the count to the even neighbour of
    // count + 1.5 (5 -> 6 -> 8 -> 10 ...), then the opting-out headings and
    // their blank rows, then 8 for the deferrals.
    const Case cases[] = {
        {u"BK"_s, false, kVocationalBody, 6, false, 36, "scd011-bk-leer.txt"},
        {u"G"_s, false, kGeneralBody, 8, true, 50, "scd011-g-leer.txt"},
        {u"G"_s, true, kSectionBody, 8, true, 50, "scd011-g-verbund-leer.txt"},
        {u"S"_s, false, kGeneralBody, 8, false, 42, "scd011-s-leer.txt"},
        {u"FW"_s, false, kGeneralBody, 8, false, 42, "scd011-fw-leer.txt"},
        {u"WB"_s, false, QString(), 0, false, 1, "scd011-wb-leer.txt"},
        {u"AR"_s, false, QString(), 0, false, 1, "scd011-ar-leer.txt"},
    };
    addSection(1, u"01"_s, QVariant(), QVariant(), 1);  // not read
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setForm(c.form, c.compound);
        t.app.print.PrintBlankForm = true;
        t.app.print.PrintFormCode = 401;
        load();
        EXPECT_TRUE(messageTexts().isEmpty());
        EXPECT_TRUE(inlineTexts().isEmpty());
        if (!c.body.isEmpty()) {
            const ReportEvent* body = lastTable(c.body);
            ASSERT_TRUE(body);
            EXPECT_EQ(body->table.rows.size(), c.rows);
            EXPECT_EQ(body->font.size, 12);
        } else {
            EXPECT_TRUE(tables().isEmpty());
        }
        if (c.deferrals)
            EXPECT_EQ(rowsOf(kDeferrals), (QList<QStringList>{{u"z"_s}, {u"w"_s}}));
        else
            EXPECT_FALSE(lastTable(kDeferrals));
        EXPECT_EQ(preview->window().PageLineCount, c.lineCount);
        expectGolden(c.golden);
    }
}

TEST_F(SchoolDataPrintoutTest, NoRowsEndOnlyTheirSection)
{
    setForm(u"G"_s);
    load();
    EXPECT_EQ(messageTexts(), (QStringList{kNoReligion, kNoDeferrals}));
    EXPECT_EQ(rowsOf(kGeneralBody), QList<QStringList>{lastTable(kGeneralBody)->table.rows.first()});  // the z and w heading only
    EXPECT_FALSE(lastTable(kGeneralOptOut));
    EXPECT_FALSE(lastTable(kDeferrals));
    EXPECT_EQ(tables().size(), 2);  // the religion headings
    EXPECT_EQ(inlineTexts().size(), 2);
    expectGolden("scd011-keine-daten.txt");
}

TEST_F(SchoolDataPrintoutTest, AMissingTableEndsOnlyItsSection)
{
    setForm(u"G"_s);
    addDeferrals();
    t.survey(u"DROP TABLE Satz42"_s);
    load();
    EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
    EXPECT_EQ(rowsOf(kDeferrals).size(), 2);
    EXPECT_EQ(inlineTexts().size(), 2);
    expectGolden("scd011-ohne-tabelle.txt");
}

TEST_F(SchoolDataPrintoutTest, AMissingDeferralsTableKeepsTheReligionTables)
{
    setForm(u"G"_s);
    addSection(1, u"01"_s, QVariant(), QVariant(), 1);
    t.survey(u"DROP TABLE Satz43"_s);
    load();
    EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
    EXPECT_EQ(rowsOf(kGeneralBody).size(), 1);
    EXPECT_EQ(rowsOf(kGeneralOptOut).size(), 1);
    EXPECT_FALSE(lastTable(kDeferrals));
    EXPECT_EQ(inlineTexts().size(), 2);
}

// Vocational rows that reach 73 counted lines put the opting-out tables on
// a new page; the count, lowered by 3 and not reset, then puts the
// signature block on a page of its own too.
TEST_F(SchoolDataPrintoutTest, VocationalPageBreaksAtTheirCounts)
{
    struct Case {
        int rows;
        int lineCount;  // 1 + 4 + rows + 8 + rows, less 3 after a break
        bool optOutOnNewPage;
        bool signatureOnNewPage;
    };
    const Case cases[] = {
        {23, 59, false, false},
        {24, 61, false, true},
        {29, 71, false, true},
        {30, 70, true, true},
    };
    setForm(u"BK"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        t.survey(u"DELETE FROM Satz42"_s);
        for (int i = 0; i < c.rows; ++i)
            addSection(i, u"A%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"LE"_s, QVariant(), 1);
        t.app.print.PrintFormCode = 401;
        load();
        EXPECT_EQ(preview->window().PageLineCount, c.lineCount);
        // The page a NewPage began before the opting-out headings and before
        // the signature block.
        QList<int> newPages;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::PageStarted && e.cause == platform::report::PageCause::NewPage)
                newPages.append(e.page);
        const QList<int> optOutPages = pagesWithRowsOf(kVocationalOptOut);
        ASSERT_FALSE(optOutPages.isEmpty());
        EXPECT_EQ(newPages.contains(optOutPages.first()), c.optOutOnNewPage);
        EXPECT_EQ(newPages.contains(pageOfFirstInline()), c.signatureOnNewPage);
        EXPECT_EQ(newPages.size(), int(c.optOutOnNewPage) + int(c.signatureOnNewPage));
    }
}

// A primary school whose count passes 72 before the deferrals puts them on a
// new page and starts that page's count at -3, so the signature block stays
// there; just below, the deferrals stay and the signature block (above 60)
// takes a new page.
TEST_F(SchoolDataPrintoutTest, DeferralsBreakAtTheirCount)
{
    struct Case {
        int rows;
        int lineCount;  // 1 + 4 + rows + 6 + rows + 6, or -3 after the break
        bool deferralsOnNewPage;
    };
    const Case cases[] = {{27, 71, false}, {28, -3, true}};
    setForm(u"G"_s);
    addDeferrals();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        t.survey(u"DELETE FROM Satz42"_s);
        for (int i = 0; i < c.rows; ++i)
            addSection(i, u"%1"_s.arg(i, 2, 10, QLatin1Char('0')), QVariant(), QVariant(), 1);
        t.app.print.PrintFormCode = 401;
        load();
        EXPECT_EQ(preview->window().PageLineCount, c.lineCount);
        QList<int> newPages;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::PageStarted && e.cause == platform::report::PageCause::NewPage)
                newPages.append(e.page);
        ASSERT_EQ(newPages.size(), 1);
        const QList<int> deferralPages = pagesWithRowsOf(kDeferrals);
        ASSERT_EQ(deferralPages.size(), 1);
        EXPECT_EQ(deferralPages.first() == newPages.first(), c.deferralsOnNewPage);
        EXPECT_EQ(pageOfFirstInline(), newPages.first());
    }
}

// The school-authority copy is the same document.
TEST_F(SchoolDataPrintoutTest, SchoolAuthorityCopyIsTheSameDocument)
{
    setForm(u"G"_s, true);
    addSection(1, u"01"_s, QVariant(), u"A"_s, 5);
    addDeferrals();
    load();
    const QByteArray plain = eventText();
    t.app.print.PrintFormCode = 401;
    t.app.print.PrintForSchoolAuthority = true;
    load();
    EXPECT_EQ(eventText(), plain);
}

// The demo primary school's form from its demo rows; with KVQ_SAMPLE_PDF
// set the document is kept there (for the documentation).
TEST_F(SchoolDataPrintoutTest, DemoPrimarySchoolForm)
{
    setForm(u"G"_s);
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz42"_s, u"Satz43"_s});
    errors::DatabasePrintEnvironment demo(t.app);
    recorder.clear();
    errors::PrintPreview p(t.app, demo);
    p.document().SetObserver(&recorder);
    p.Load();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    const QString path = t.path(u"SCD011.pdf"_s);
    ASSERT_TRUE(platform::report::WritePdf(p.document(), path).ok());
    const QStringList pages = print_tests::PdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"Religionszugehörigkeiten und Abmeldungen vom Religionsunterricht"_s));
    EXPECT_TRUE(pages[0].contains(u"Vom Schulbesuch zurückgestellte Kinder"_s));
    EXPECT_TRUE(pages[0].contains(u"Unterschrift der Schulleitung"_s));
    if (const QString keep = qEnvironmentVariable("KVQ_SAMPLE_PDF"); !keep.isEmpty()) {
        ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
    }
}

}  // namespace
