/*
 * Checks the leavers printout, form code 402, for its four groups of schools: general, vocational,
 * Waldorf and adult education. Rule tests call the functions for sort order, remark lines and
 * blank repetitions directly. The fixture tests choose a school, insert tracks into Satz51 and
 * certificates into Satz54, reload the preview and compare recorded tables, pages, messages and
 * golden files. The school has to be set before rows are added, because they are stored under the
 * current school number. The last tests write the document to a PDF and read its text back.
 */
#include "FormPrintoutFixture.h"

#include "errors/DatabasePrintEnvironment.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportEvent.h"
#include "PrintoutEvents.h"
#include "print/LeaverPrintouts.h"
#include "support/SampleSurveyRows.h"

using namespace Qt::StringLiterals;
using platform::report::PageCause;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;
using print::LeaversGroup;
using testing_support::kMissingTable;

namespace {

const QString kNoLeaverData = u"Keine SCD012-Daten vorhanden!"_s;

// Tests find a table by its exact format row. A column width changed in the printout therefore has
// to be changed here too, or the lookup comes back empty.
const QString kGeneralRows = u"^400|^500|^600|^600|^1900|350|>795|>795|>795|>790|^1600"_s;
const QString kVocationalRows = u"^500|^600|^500|^600|^600|^1900|350|>772|>773|>772|>773"_s;
const QString kWaldorfRows = u"^400|^600|^600|^1900|350|>795|>795|>795|>795|^1600"_s;
const QString kWideWaldorfRows = u"^600|^600|^600|^600|^600|^1900|350|>1050|>1050|>1050|>1050|^1600"_s;
const QString kCertificates = u"<850|^850|^850|350|<1100"_s;
// The wide form has one more column of 850, in third place, for the specialised class. It moves
// the first z/w marker from column 2 to column 3, counted from 0.
const QString kAdult = u"^850|^850|^350|^1275|^1275|^850|^1275|^1275|350|^850"_s;
const QString kWideAdult = u"^850|^850|^850|^350|^1275|^1275|^850|^1275|^1275|350|^850"_s;
const QString kRemark = u"^10200"_s;

TEST(LeaverPrintoutRules, TrackOrderByGroupAndSchoolNumber)
{
    struct Case {
        LeaversGroup group;
        const char16_t* number;
        const char16_t* order;
    };
    // The two special Waldorf numbers share the wide layout but not the order: only 164264 drops
    // V51SGL and V51FKNEU from it.
    const Case cases[] = {
        {LeaversGroup::General, u"100002", u"V51Sort, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH DESC;"},
        {LeaversGroup::Vocational, u"100005", u"V51SGL, V51FKNEU, V51JG, V51FSP, V51FSP2, V51SBH DESC;"},
        {LeaversGroup::AdultEducation, u"163910", u"V51SORT, V51JG, V51SFZ, V51FKNEU ;"},
        {LeaversGroup::Waldorf, u"100007", u"V51SORT, V51JG, V51SGL, V51FKNEU, V51FSP, V51SBH DESC;"},
        {LeaversGroup::Waldorf, u"864264", u"V51SORT, V51JG, V51SGL, V51FKNEU, V51FSP, V51SBH DESC;"},
        {LeaversGroup::Waldorf, u"164264", u"V51SORT, V51JG, V51FSP, V51SBH DESC;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print::LeaverTracksOrder(c.group, QString::fromUtf16(c.number)), QString::fromUtf16(c.order))
            << QString::fromUtf16(c.number).toStdString();

    for (const char16_t* n : {u"164264", u"864264"})
        EXPECT_TRUE(print::IsWideWaldorfLayout(QString::fromUtf16(n)));
    for (const char16_t* n : {u"163910", u"863910"})
        EXPECT_TRUE(print::IsWideAdultEducationLayout(QString::fromUtf16(n)));
    // 264264 shares its last five digits with the special numbers, so the layout must not be
    // chosen by the ending alone. 163910 is special for adult education only.
    for (const char16_t* n : {u"100007", u"264264", u"163910"})
        EXPECT_FALSE(print::IsWideWaldorfLayout(QString::fromUtf16(n)));
    EXPECT_FALSE(print::IsWideAdultEducationLayout(u"164264"_s));
}

TEST(LeaverPrintoutRules, RemarkLinesAndBlankRepetitions)
{
    // An empty remark still takes one line; after that 110 characters fit on each.
    EXPECT_EQ(print::RemarkLines(QString()), 1);
    EXPECT_EQ(print::RemarkLines(QString(110, u'x')), 1);
    EXPECT_EQ(print::RemarkLines(QString(111, u'x')), 2);

    // k from 1 to lines - 1 in steps of lines / 2, a half to the even neighbour.
    const int blocks[][2] = {{50, 2}, {51, 2}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}, {-4, 0}};
    // For 50 lines the step is 25 and k takes 1 and 26, which gives 2. For 3 lines the step 1.5
    // becomes 2, and k takes only 1 because 3 is already above the limit of 2.
    for (const auto& c : blocks)
        EXPECT_EQ(print::BlankBlocksPerCopy(c[0]), c[1]) << c[0];
    // j from 4 to lines - 4 in steps of 2.
    const int pairs[][2] = {{35, 14}, {36, 15}, {9, 1}, {8, 1}, {7, 0}, {0, 0}};
    // For 35 lines j runs from 4 to 30 and gives 14 pairs; for 36 it also reaches 32 and gives 15.
    // Below 8 lines the upper limit falls under 4 and no pair is left.
    for (const auto& c : pairs)
        EXPECT_EQ(print::BlankAdultEducationPairs(c[0]), c[1]) << c[0];
}

// Adds to the base fixture the rows of the survey tables and queries for the signature and the
// page breaks. It starts as a grammar school, and setSchool() moves it to another group.
class LeaverPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    LeaverPrintoutTest() : FormPrintoutTest(402) { setSchool(u"GY"_s); }

    // Sets the school form in the application and in the print environment together, so that the
    // two agree. It takes effect with the next reload(), and rows added earlier stay with the
    // former school number.
    void setSchool(const QString& form, const QString& number = u"100002"_s)
    {
        t.app.school.SchoolForm = form;
        t.app.school.CurrentSchoolNumber = number;
        env.values.B01SFKZ = form;
    }
    void reload()
    {
        t.app.print.PrintFormCode = 402;
        load();
    }
    // A track; the counts are fixed and distinct so that a column out of
    // place shows. Returns its id.
    qint64 addTrack(int sort, const QVariant& jg, const QVariant& memo = QVariant(), const QVariant& sbh = 0,
                    const QVariant& best = u"0"_s)
    {
        // Only sort, grade, V51SBH, V51BEST and remark vary. V5194W is NULL in every track, which
        // lets the tests see how an empty count is printed.
        t.survey(u"INSERT INTO Satz51 (zSNR, V51SORT, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SFZ, V51SBH, "
                 u"V51BEST, V5193, V5193W, V5194, V5194W, V5191, V5191W, V5192, V5192W, V51MEMO) "
                 u"VALUES (?, ?, ?, 'Y01', '10900', 'LE', 'ES', 'A', ?, ?, 60, 31, 6, NULL, 25, 13, 3, 1, ?)"_s,
                 {t.app.school.CurrentSchoolNumber, sort, jg, sbh, best, memo});
        // Takes the highest id as that of the new row, which holds as long as ids grow with each
        // insert.
        return t.surveyValue(u"SELECT MAX(V51SatzID) FROM Satz51"_s).toLongLong();
    }
    void addCertificate(qint64 track, const QString& kind, const QVariant& leavers = 4,
                        const QString& school = QString())
    {
        // V5462W stays NULL, so the w row of a certificate shows how a missing count is printed.
        // Without a school argument the certificate goes to the current school, the one that
        // addTrack() uses too.
        t.survey(u"INSERT INTO Satz54 (zSNR, V54Satz51ID, V54AART, V54JAHRG, V54NAT, V5462, V5462W) "
                 u"VALUES (?, ?, ?, '2006', '121', ?, NULL)"_s,
                 {school.isEmpty() ? t.app.school.CurrentSchoolNumber : school, track, kind, leavers});
    }
    QStringList inlineTexts() const
    {
        QStringList out;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::InlineText)
                out.append(e.text);
        return out;
    }
    // Counts the empty paragraphs directly before the first inline text. Any other event in
    // between sets the count back to 0, so earlier gaps in the document do not add up; -1 means
    // that there is no inline text.
    int emptyParagraphsBeforeSignature() const
    {
        int count = 0;
        for (const ReportEvent& e : recorder.events()) {
            if (e.kind == ReportEventKind::InlineText)
                return count;
            count = e.kind == ReportEventKind::Paragraph && e.text.isEmpty() ? count + 1 : 0;
        }
        return -1;
    }
    // Lists only pages begun by an explicit page break. Pages that a table opened by running over
    // have another cause and are left out.
    QList<int> newPages() const
    {
        QList<int> pages;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::PageStarted && e.cause == PageCause::NewPage)
                pages.append(e.page);
        return pages;
    }
    int lastPage() const { return recorder.events().isEmpty() ? 0 : recorder.events().last().page; }
};

TEST_F(LeaverPrintoutTest, FilledFormOfEachGroup)
{
    // z and w are the two rows expected for one track: z takes the plain count columns, w the ones
    // ending in W. With the counts of addTrack() they read 60, 6, 25, 3 and 31, 0, 13, 1, in the
    // order V5193, V5194, V5191, V5192.
    struct Case {
        QString form;
        QString number;
        QString rows;
        QStringList z;
        QStringList w;
        int signatureParagraphs;
        const char* golden;
    };
    const Case cases[] = {
        {u"GY"_s, u"100002"_s, kGeneralRows,
         {u"09"_s, u"Y01"_s, u"LE"_s, u"ES"_s, u"x"_s, u"z"_s, u"60"_s, u"6"_s, u"25"_s, u"3"_s, QString()},
         {QString(), QString(), QString(), QString(), QString(), u"w"_s, u"31"_s, u"0"_s, u"13"_s, u"1"_s, QString()},
         5, "scd012-allgemein.txt"},
        {u"BK"_s, u"100005"_s, kVocationalRows,
         {u"Y01"_s, u"10900"_s, u"09"_s, u"LE"_s, u"ES"_s, u"x"_s, u"z"_s, u"60"_s, u"6"_s, u"25"_s, u"3"_s},
         {QString(), QString(), QString(), QString(), QString(), QString(), u"w"_s, u"31"_s, u"0"_s, u"13"_s, u"1"_s},
         10, "scd012-bk.txt"},
        {u"FW"_s, u"100007"_s, kWaldorfRows,
         {u"09"_s, u"LE"_s, u"ES"_s, u"x"_s, u"z"_s, u"60"_s, u"6"_s, u"25"_s, u"3"_s, QString()},
         {QString(), QString(), QString(), QString(), u"w"_s, u"31"_s, u"0"_s, u"13"_s, u"1"_s, QString()}, 10,
         "scd012-fw.txt"},
        {u"FW"_s, u"864264"_s, kWideWaldorfRows,
         {u"09"_s, u"Y01"_s, u"10900"_s, u"LE"_s, u"ES"_s, u"x"_s, u"z"_s, u"60"_s, u"6"_s, u"25"_s, u"3"_s, QString()},
         {QString(), QString(), QString(), QString(), QString(), QString(), u"w"_s, u"31"_s, u"0"_s, u"13"_s, u"1"_s,
          QString()},
         10, "scd012-fw-164264.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The database is shared by the cases of the loop, so the rows of the case before have to
        // go first.
        t.survey(u"DELETE FROM Satz51"_s);
        t.survey(u"DELETE FROM Satz54"_s);
        setSchool(c.form, c.number);
        // The -1 in V51SBH prints as the x before the marker. V51BEST is '0' here and leaves the
        // last column empty; the vocational layout has no such column.
        const qint64 track = addTrack(1, u"09"_s, u"Bemerkung zum Bildungsgang"_s, -1);
        addCertificate(track, u"2"_s);
        // A certificate without a count of leavers is still printed, with 0 in its z row.
        addCertificate(track, u"4K"_s, QVariant());
        reload();
        EXPECT_TRUE(messageTexts().isEmpty());
        EXPECT_EQ(rowsOf(c.rows), (QList<QStringList>{c.z, c.w}));
        // Each certificate gives two rows, and only the z row repeats its kind, year and
        // nationality.
        EXPECT_EQ(rowsOf(kCertificates),
                  (QList<QStringList>{{u"2"_s, u"2006"_s, u"121"_s, u"z"_s, u"4"_s},
                                      {QString(), QString(), QString(), u"w"_s, u"0"_s},
                                      {u"4K"_s, u"2006"_s, u"121"_s, u"z"_s, u"0"_s},
                                      {QString(), QString(), QString(), u"w"_s, u"0"_s}}));
        const QString remarkFormat = c.form == u"BK" ? u"^9835"_s : kRemark;
        // Outside the vocational group, heading and body of the remark share one format. The
        // lookup returns the later table, which is the body.
        EXPECT_EQ(rowsOf(remarkFormat).last(), QStringList{u"Bemerkung zum Bildungsgang"_s});
        // The block's own two empty paragraphs, then the signature's.
        EXPECT_EQ(emptyParagraphsBeforeSignature(), 2 + c.signatureParagraphs);
        EXPECT_EQ(inlineTexts().size(), 2);
        EXPECT_TRUE(inlineTexts()[1].startsWith(QString(46, u' ') + u"(Schulstempel)"));
        // 2 (1 for vocational colleges) + 9 track, 1 + 3 + 4 certificates,
        // 1 + 1 + 1 remark, 2 after the block.
        EXPECT_EQ(preview->window().PageLineCount, c.form == u"BK" ? 23 : 24);
        EXPECT_EQ(pageHeaders(), QStringList{u"SCD012|Beispielschule   "_s + c.number + u"|vom 02.05.2023"_s});
        expectGolden(c.golden);
    }
}

// The Waldorf school with its own rules sorts without section and
// specialised class only under its first number.
TEST_F(LeaverPrintoutTest, WaldorfTrackOrderOfTheSpecialNumbers)
{
    for (const QString& number : {u"164264"_s, u"864264"_s}) {
        SCOPED_TRACE(number.toStdString());
        t.survey(u"DELETE FROM Satz51"_s);
        setSchool(u"FW"_s, number);
        addTrack(1, u"09"_s);
        // Has to run before the second track is added, because the statement has no condition and
        // would change both.
        t.survey(u"UPDATE Satz51 SET V51SGL = 'Z99'"_s);
        addTrack(1, u"09"_s);
        reload();
        const QList<ReportEvent> all = tables();
        QStringList sections;
        // The two tracks differ only in their section. With V51SGL in the order Y01 comes before
        // Z99; without it they tie and come out as they were inserted, Z99 first.
        for (const ReportEvent& e : all)
            if (e.table.formatRow() == kWideWaldorfRows)
                sections.append(e.table.rows[0][1]);
        const QStringList expected = number == u"164264" ? QStringList{u"Z99"_s, u"Y01"_s}
                                                          : QStringList{u"Y01"_s, u"Z99"_s};
        EXPECT_EQ(sections, expected);
    }
}

TEST_F(LeaverPrintoutTest, TrackWithoutCertificatesAndRemark)
{
    // Here V51SBH is 0 and V51BEST is '1', so the x moves from the column before the marker to the
    // last column of the row.
    addTrack(1, u"10"_s, QVariant(), 0, u"1"_s);
    addCertificate(999, u"2"_s);  // of no track of the school
    reload();
    EXPECT_EQ(rowsOf(kGeneralRows)[0].last(), u"x"_s);
    EXPECT_FALSE(lastTable(kCertificates));
    EXPECT_FALSE(lastTable(kRemark));
    // The three headings and the track rows.
    EXPECT_EQ(tables().size(), 4);
    // Headings of absent parts are not counted either: 13 lines, against 24 for the full block of
    // the same group with two certificates and a remark.
    EXPECT_EQ(preview->window().PageLineCount, 2 + 9 + 2);
    EXPECT_EQ(inlineTexts().size(), 2);
}

// Certificates of another school under the same track id are not this
// school's leavers.
TEST_F(LeaverPrintoutTest, CertificatesOfAnotherSchoolAreLeftOut)
{
    const qint64 track = addTrack(1, u"10"_s);
    addCertificate(track, u"2"_s);
    addCertificate(track, u"9"_s, 7, u"100003"_s);
    reload();
    // Two rows are one certificate. The one with 7 leavers belongs to 100003 and would add two
    // more if only the track id were compared.
    ASSERT_EQ(rowsOf(kCertificates).size(), 2);
    EXPECT_EQ(rowsOf(kCertificates)[0][0], u"2"_s);
}

TEST_F(LeaverPrintoutTest, RemarkLengthsAndTheEmptyRemark)
{
    struct Case {
        QVariant memo;
        int remarkTables;  // heading and body
        int lineCount;
    };
    // A NULL remark leaves out heading and body and keeps the count at 13. With 110 characters the
    // remark adds three lines and gives 16; the 111th character starts another line and gives 17.
    const Case cases[] = {
        {QVariant(), 0, 13},
        {u""_s, 2, 16},
        {QString(110, u'a'), 2, 16},
        {QString(111, u'a'), 2, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memo.isNull() ? -1 : c.memo.toString().size());
        t.survey(u"DELETE FROM Satz51"_s);
        addTrack(1, u"10"_s, c.memo);
        reload();
        int remarkTables = 0;
        // Heading and body have the same format, so a printed remark counts as two tables.
        for (const ReportEvent& e : tables())
            remarkTables += e.table.formatRow() == kRemark;
        EXPECT_EQ(remarkTables, c.remarkTables);
        if (c.remarkTables > 0) {
            EXPECT_EQ(rowsOf(kRemark), QList<QStringList>{{c.memo.toString()}});
        }
        EXPECT_EQ(preview->window().PageLineCount, c.lineCount);
    }
}

// A remark holding the table separators stays one cell.
TEST_F(LeaverPrintoutTest, RemarkWithSeparatorsStaysOneCell)
{
    addTrack(1, u"10"_s, u"a|b;c"_s);
    reload();
    EXPECT_EQ(rowsOf(kRemark), QList<QStringList>{{u"a|b;c"_s}});
}

TEST_F(LeaverPrintoutTest, NoTrackAndMissingTableEndAfterTheOpening)
{
    // Tells the two early ends apart by their message: a table without rows of the school and a
    // table that does not exist. Both stop before any table or signature. A case without golden
    // file is checked by message and absent output alone.
    struct Case {
        QString form;
        bool dropTable;
        QString message;
        const char* golden;
    };
    // The cases without the table come last: the table stays dropped.
    const Case cases[] = {
        {u"GY"_s, false, kNoLeaverData, "scd012-keine-daten.txt"},
        {u"WB"_s, false, kNoLeaverData, nullptr},
        {u"GY"_s, true, kMissingTable, "scd012-ohne-tabelle.txt"},
        {u"BK"_s, true, kMissingTable, "scd012-bk-ohne-tabelle.txt"},
        {u"FW"_s, true, kMissingTable, nullptr},
        {u"WB"_s, true, kMissingTable, nullptr},
    };
    bool dropped = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + (c.dropTable ? " without table" : " without rows"));
        setSchool(c.form);
        // Dropping a table a second time would fail, so it happens only for the first case that
        // asks for it.
        if (c.dropTable && !dropped) {
            t.survey(u"DROP TABLE Satz51"_s);
            dropped = true;
        }
        reload();
        EXPECT_EQ(messageTexts(), QStringList{c.message});
        EXPECT_TRUE(tables().isEmpty());
        EXPECT_TRUE(inlineTexts().isEmpty());
        if (c.golden)
            expectGolden(c.golden);
    }
}

// A school form outside the four groups reaches no leavers printout.
TEST_F(LeaverPrintoutTest, APrimarySchoolGetsAnEmptyPreview)
{
    // The track is stored under this school's own number, so the empty preview comes from the
    // school form and not from a lack of rows.
    setSchool(u"G"_s, u"100001"_s);
    addTrack(1, u"04"_s);
    reload();
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(tables().isEmpty());
    EXPECT_TRUE(inlineTexts().isEmpty());
    EXPECT_EQ(lastPage(), 1);
}

// A later track begins a new page above 62 counted lines, its certificate
// tables above 66 after the track rows, its remark above 69; a track that
// begins a page never breaks before itself. A plain track block takes 11
// lines, one certificate 6 more, a remark 3 (4 from 111 characters).
TEST_F(LeaverPrintoutTest, PageTestsAtTheirEdges)
{
    struct Track {
        int certificates;
        int remark;  // characters; -1: none
    };
    // Each case fills the page up to a known count and then adds one last track, whose first,
    // second or third page test is the one at its edge.
    struct Case {
        int countBefore;  // of the last track, for reading the cases
        QList<Track> before;
        Track last;
        QString firstOnNewPage;  // the first table of the page NewPage began; empty: none
    };
    // The count starts at 2. Second case: 2 + 17 + 17 + 15 + 11 = 62, and the last track stays on
    // the page. Third case: 2 + 17 + 4 * 11 = 63, and it begins a new one. From 58 the nine lines
    // down to the end of the track rows lead to 67, which moves the certificates.
    const Track plain{0, -1};
    const QString track = u"^4000|350|^3180|^1600"_s;
    const QString certificates = u"^4000"_s;
    const Case cases[] = {
        {57, {plain, plain, plain, plain, plain}, plain, QString()},
        {62, {{1, -1}, {1, -1}, {0, 111}, plain}, plain, QString()},
        {63, {{1, -1}, plain, plain, plain, plain}, plain, track},
        {57, {plain, plain, plain, plain, plain}, {1, -1}, QString()},          // 66 after the rows
        {58, {{1, -1}, {1, -1}, plain, plain}, {1, -1}, certificates},           // 67
        {60, {{1, -1}, {0, 111}, {0, 111}, plain}, {0, 5}, QString()},           // 69
        {61, {{1, -1}, {1, -1}, {0, 5}, plain}, {0, 5}, kRemark},                // 70
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countBefore);
        t.survey(u"DELETE FROM Satz51"_s);
        t.survey(u"DELETE FROM Satz54"_s);
        QList<Track> all = c.before;
        all.append(c.last);
        for (int i = 0; i < all.size(); ++i) {
            // The index serves as sort value, so the tracks print in this order and the one under
            // test comes last. The grades run on from 05.
            const qint64 id = addTrack(i, u"%1"_s.arg(i + 5, 2, 10, QLatin1Char('0')),
                                       all[i].remark < 0 ? QVariant() : QVariant(QString(all[i].remark, u'r')));
            for (int k = 0; k < all[i].certificates; ++k)
                addCertificate(id, u"2"_s);
        }
        reload();
        const QList<int> pages = newPages();
        // Where no break is expected, a single page begun by NewPage fails the case, and there is
        // nothing further to look at.
        if (c.firstOnNewPage.isEmpty()) {
            EXPECT_TRUE(pages.isEmpty());
            continue;
        }
        ASSERT_EQ(pages.size(), 1);
        // The page start repeated nothing: the block's own table comes first.
        QString first;
        for (const ReportEvent& e : tables()) {
            if (e.page == pages.first()) {
                first = e.table.formatRow();
                break;
            }
        }
        EXPECT_EQ(first, c.firstOnNewPage);
        // A break before the track takes its rows along to the new page. A break before
        // certificates or remark leaves them on the page before.
        EXPECT_EQ(pagesWithRowsOf(kGeneralRows).last(), c.firstOnNewPage == track ? pages.first() : pages.first() - 1);
    }
}

// A certificate query that fails prints the track without certificates.
TEST_F(LeaverPrintoutTest, AFailingCertificateQueryLeavesTheCertificatesOut)
{
    addTrack(1, u"10"_s, u"r"_s);
    // Unlike a missing Satz51, which ends the printout with a message, this failure shows none,
    // and remark and signature still follow.
    t.survey(u"DROP TABLE Satz54"_s);
    reload();
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(rowsOf(kGeneralRows).size(), 2);
    EXPECT_FALSE(lastTable(kCertificates));
    EXPECT_EQ(rowsOf(kRemark), QList<QStringList>{{u"r"_s}});
    EXPECT_EQ(inlineTexts().size(), 2);
}

TEST_F(LeaverPrintoutTest, AdultEducationTracks)
{
    setSchool(u"WB"_s, u"100006"_s);
    // The first track has three certificates and the second has none, which covers both ways a
    // pair of rows can be filled.
    const qint64 three = addTrack(1, u"01"_s, u"Bemerkung"_s);
    addCertificate(three, u"2"_s);
    addCertificate(three, u"4"_s, QVariant());
    addCertificate(three, u"K"_s, 1);
    addTrack(2, u"02"_s);
    // Done by an update because addTrack() writes a fixed 3. The condition keeps the first track's
    // totals.
    t.survey(u"UPDATE Satz51 SET V5192 = NULL WHERE V51JG = '02'"_s);
    reload();
    EXPECT_TRUE(messageTexts().isEmpty());
    QList<QList<QStringList>> pairs;
    // The bold tables of the same format are skipped, which leaves one pair of rows for each
    // certificate and one for the track without any: 3 + 1 = 4.
    for (const ReportEvent& e : tables())
        if (e.table.formatRow() == kAdult && !e.font.bold)
            pairs.append(e.table.rows);
    ASSERT_EQ(pairs.size(), 4);
    EXPECT_EQ(pairs[0], (QList<QStringList>{
                            {u"01"_s, u"A"_s, u"z"_s, u"25"_s, u"3"_s, u"2"_s, u"2006"_s, u"121"_s, u"z"_s, u"4"_s},
                            {QString(), QString(), u"w"_s, u"13"_s, u"1"_s, QString(), QString(), QString(), u"w"_s,
                             u"0"_s}}));
    // Only the first pair carries the track and its totals.
    EXPECT_EQ(pairs[1][0], (QStringList{QString(), QString(), u"z"_s, QString(), QString(), u"4"_s, u"2006"_s,
                                        u"121"_s, u"z"_s, u"0"_s}));
    EXPECT_EQ(pairs[2][1], (QStringList{QString(), QString(), u"w"_s, QString(), QString(), QString(), QString(),
                                        QString(), u"w"_s, u"0"_s}));
    // A track without certificates: its totals, empty certificate cells; an
    // empty total stays empty here.
    EXPECT_EQ(pairs[3], (QList<QStringList>{
                            {u"02"_s, u"A"_s, u"z"_s, u"25"_s, QString(), QString(), QString(), QString(), u"z"_s,
                             QString()},
                            {QString(), QString(), u"w"_s, u"13"_s, u"1"_s, QString(), QString(), QString(), u"w"_s,
                             QString()}}));
    EXPECT_EQ(rowsOf(kRemark), QList<QStringList>{{u"Bemerkung"_s}});
    EXPECT_EQ(emptyParagraphsBeforeSignature(), 10);  // the block leaves none of its own
    EXPECT_EQ(pageHeaders(), QStringList{u"SCD012 Abgänge|Beispielschule   100006|vom 02.05.2023"_s});
    expectGolden("scd012-wb.txt");
}

TEST_F(LeaverPrintoutTest, AdultEducationCollegeWithItsOwnRulesShowsTheSpecialisedClass)
{
    setSchool(u"WB"_s, u"863910"_s);
    const qint64 track = addTrack(1, u"01"_s);
    addCertificate(track, u"2"_s);
    reload();
    const QList<QStringList> rows = rowsOf(kWideAdult);
    ASSERT_EQ(rows.size(), 2);
    // The third cell is the specialised class, which the narrow layout does not show. All cells
    // from the marker on stand one place further right than there.
    EXPECT_EQ(rows[0], (QStringList{u"01"_s, u"A"_s, u"10900"_s, u"z"_s, u"25"_s, u"3"_s, u"2"_s, u"2006"_s,
                                    u"121"_s, u"z"_s, u"4"_s}));
    EXPECT_EQ(rows[1][3], u"w"_s);
    ASSERT_TRUE(lastTable(u"^2550|^350|^2550|^4600"_s));
    expectGolden("scd012-wb-163910.txt");
}

// A remark that would begin below line 67 opens a page of its own, on which
// the page start repeats no track headings.
TEST_F(LeaverPrintoutTest, AdultEducationRemarkOpensAPageWithoutTrackHeadings)
{
    setSchool(u"WB"_s, u"100006"_s);
    // 2 + 3 + 2n: n = 31 gives 67 (the remark stays), n = 32 gives 69.
    for (int n : {31, 32}) {
        SCOPED_TRACE(n);
        t.survey(u"DELETE FROM Satz51"_s);
        t.survey(u"DELETE FROM Satz54"_s);
        const qint64 track = addTrack(1, u"01"_s, u"Bemerkung"_s);
        for (int i = 0; i < n; ++i)
            addCertificate(track, u"2"_s);
        reload();
        const QList<int> pages = newPages();
        // Each certificate adds two lines, so no count of certificates reaches 68: 67 and 69 are
        // the nearest values on either side of the limit.
        EXPECT_EQ(!pages.isEmpty(), n == 32);
        if (n == 32) {
            // Nothing but the remark's own tables on the page it opened.
            QStringList formats;
            for (const ReportEvent& e : tables())
                if (e.page == pages.first())
                    formats.append(e.table.formatRow());
            // The two entries are heading and body of the remark, which share one format. A
            // repeated track heading would appear here as a further entry.
            EXPECT_EQ(formats, (QStringList{kRemark, kRemark}));
        }
    }
}

TEST_F(LeaverPrintoutTest, BlankFormsOfEachGroup)
{
    // emptyLines differs from the formats of the filled form, except for the widths, mainly in the
    // sign before the count columns. The numbers of blocks and copies are multiplied below, so 2
    // blocks in 2 copies make 4 empty tracks.
    struct Case {
        QString form;
        QString number;
        int lines;
        int copies;
        QString emptyLines;  // the format of the empty track lines
        int blocks;          // per copy
        int certificatePairs;
        int remarkRows;
        const char* golden;
    };
    const QString general = u"^400|^500|^600|^600|^1900|350|^795|^795|^795|^800|^1590"_s;
    const QString vocational = u"^500|^600|^500|^600|^600|^1900|350|^772|^773|^772|^773"_s;
    const QString waldorf = u"^400|^600|^600|^1900|350|^795|^795|^795|^795|^1600"_s;
    const QString wideWaldorf = u"^600|^600|^600|^600|^600|^1900|350|^1050|^1050|^1050|^1050|^1600"_s;
    // With 50 lines three of the layouts print two track blocks. The wide Waldorf layout prints
    // one, with 8 certificate pairs instead of 5 and a third remark row.
    const Case cases[] = {
        {u"GY"_s, u"100002"_s, 50, 1, general, 2, 5, 2, "scd012-allgemein-leer.txt"},
        {u"BK"_s, u"100005"_s, 50, 2, vocational, 2, 5, 2, "scd012-bk-leer.txt"},
        {u"FW"_s, u"100007"_s, 50, 1, waldorf, 2, 5, 2, "scd012-fw-leer.txt"},
        {u"FW"_s, u"164264"_s, 50, 1, wideWaldorf, 1, 8, 3, "scd012-fw-164264-leer.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setSchool(c.form, c.number);
        addTrack(1, u"09"_s);  // not read
        t.app.print.PrintBlankForm = true;
        t.app.print.BlankFormLines = c.lines;
        t.app.print.BlankFormCopies = c.copies;
        reload();
        EXPECT_TRUE(messageTexts().isEmpty());
        EXPECT_TRUE(inlineTexts().isEmpty());
        int emptyTracks = 0;
        for (const ReportEvent& e : tables()) {
            // The font size is checked as well as the format, so that only the empty lines to be
            // filled in are counted.
            if (e.table.formatRow() == c.emptyLines && e.font.size == 12) {
                ++emptyTracks;
                ASSERT_EQ(e.table.rows.size(), 2);
                EXPECT_EQ(e.table.rows[0].last(), u"z"_s);
                EXPECT_EQ(e.table.rows[1].last(), u"w"_s);
            }
        }
        EXPECT_EQ(emptyTracks, c.blocks * c.copies);
        // The lookup returns the last such table alone, so the number is that of one block: 5
        // pairs give 10 rows and 8 pairs give 16.
        EXPECT_EQ(rowsOf(u"<850|^850|^850|350|<1000"_s).size(), 2 * c.certificatePairs);
        EXPECT_EQ(rowsOf(kRemark).size(), c.remarkRows);
        // The first copy uses the page the document starts with, so only further copies begin a
        // page of their own.
        EXPECT_EQ(newPages().size(), c.copies - 1);
        EXPECT_TRUE(lastTable(u"^3900"_s));
        expectGolden(c.golden);
    }
}

TEST_F(LeaverPrintoutTest, AdultEducationBlankForm)
{
    struct Case {
        QString number;
        QString format;
        int copies;
        int zColumn;
        const char* golden;
    };
    const Case cases[] = {
        {u"100006"_s, kAdult, 1, 2, "scd012-wb-leer.txt"},
        {u"163910"_s, kWideAdult, 2, 3, "scd012-wb-163910-leer.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setSchool(u"WB"_s, c.number);
        t.app.print.PrintBlankForm = true;
        t.app.print.BlankFormLines = 35;
        t.app.print.BlankFormCopies = c.copies;
        reload();
        int pairs = 0;
        for (const ReportEvent& e : tables()) {
            if (e.table.formatRow() != c.format || e.font.size != 12)
                continue;
            ++pairs;
            ASSERT_EQ(e.table.rows.size(), 2);
            // One cell less than the format has columns: 9 of 10 in the narrow layout, 10 of 11 in
            // the wide one.
            EXPECT_EQ(e.table.rows[0].size(), c.zColumn + 7);  // the lines end after the second marker
            EXPECT_EQ(e.table.rows[0][c.zColumn], u"z"_s);
            // The second marker stands six columns after the first, at 8 in the narrow layout and
            // at 9 in the wide one.
            EXPECT_EQ(e.table.rows[1][c.zColumn + 6], u"w"_s);
        }
        // 35 lines give 14 pairs a copy, the same value the rule test expects of
        // BlankAdultEducationPairs, so two copies make 28.
        EXPECT_EQ(pairs, 14 * c.copies);
        EXPECT_EQ(rowsOf(kRemark), (QList<QStringList>{{QString()}, {QString()}}));
        EXPECT_EQ(newPages().size(), c.copies - 1);
        EXPECT_TRUE(inlineTexts().isEmpty());
        expectGolden(c.golden);
    }
}

// The school-authority copy is the same document.
TEST_F(LeaverPrintoutTest, SchoolAuthorityCopyIsTheSameDocument)
{
    const qint64 track = addTrack(1, u"10"_s, u"r"_s);
    addCertificate(track, u"2"_s);
    reload();
    // Taken as a copy before the second reload(), which clears the recorder.
    const QByteArray plain = eventText();
    t.app.print.PrintForSchoolAuthority = true;
    reload();
    EXPECT_EQ(eventText(), plain);
}

// A printout of three pages read back from its PDF: continuation pages carry
// the page header and the heading of the table that ran over.
TEST_F(LeaverPrintoutTest, ThreePagesReadBackFromThePdf)
{
    // Each track counts 11 lines, its certificates 1 + 3 + 24 and its remark 3, together 42. The
    // second track therefore starts at 44 on the first page, and its certificates run over to the
    // next, where their heading is repeated.
    for (int i = 0; i < 4; ++i) {
        const qint64 track = addTrack(i, u"%1"_s.arg(i + 5, 2, 10, QLatin1Char('0')), u"Bemerkung %1"_s.arg(i));
        for (int k = 0; k < 12; ++k)
            addCertificate(track, u"%1"_s.arg(k));
    }
    reload();
    ASSERT_EQ(lastPage(), 3);
    const QString path = t.path(u"SCD012.pdf"_s);
    ASSERT_TRUE(platform::report::WritePdf(preview->document(), path).ok());
    const QStringList pages = print_tests::PdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    // The first line below the page header: the track headings on page 1,
    // the certificate heading that the page start repeated on page 2, and
    // on page 3, which a track's certificates began, their own title.
    const QStringList firstBelowHeader{u"Bildungsgang Summenwerte"_s, u"Art Geburts- Staats- Schüler-"_s,
                                       u"Abgänge nach Erreichen der Vollzeitschulpflicht"_s};
    for (int i = 0; i < 3; ++i) {
        QStringList lines;
        // Empty lines are dropped and runs of blanks reduced to one, so the comparison depends on
        // the text and its order and not on the spacing in the PDF.
        for (const QString& line : pages[i].split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines.append(line.simplified());
        // Stops the test before lines[0] and lines[1] are read from a page with too little text.
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], u"SCD012 Beispielschule 100002 vom 02.05.2023"_s);
        EXPECT_EQ(lines[1], firstBelowHeader[i]) << pages[i].toStdString();
    }
    EXPECT_TRUE(pages[2].contains(u"Unterschrift der Schulleitung"_s));
}

// The demo grammar school's form from its demo rows; with KVQ_SAMPLE_PDF set
// the document is kept there (for the documentation).
TEST_F(LeaverPrintoutTest, DemoSchoolForm)
{
    setSchool(u"GY"_s, u"100002"_s);
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz51"_s, u"Satz54"_s});
    // Takes the place of the fixture's fake environment, so this test builds its own preview
    // instead of calling reload(). The member preview stays empty here, and the document to export
    // is that of p.
    errors::DatabasePrintEnvironment demo(t.app);
    recorder.clear();
    errors::PrintPreview p(t.app, demo);
    p.document().SetObserver(&recorder);
    p.Load();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    const QString path = t.path(u"SCD012.pdf"_s);
    ASSERT_TRUE(platform::report::WritePdf(p.document(), path).ok());
    const QStringList pages = print_tests::PdfPages(path);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(u"Abgänge nach Erreichen der Vollzeitschulpflicht"_s));
    EXPECT_TRUE(pages.last().contains(u"Unterschrift der Schulleitung"_s));
    // An unset or empty variable skips this step, so an ordinary run writes only the PDF at the
    // test's own path.
    if (const QString keep = qEnvironmentVariable("KVQ_SAMPLE_PDF"); !keep.isEmpty()) {
        ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
    }
}

}  // namespace
