/*
 * Runs several small survey printouts against a prepared survey database and checks what the
 * preview draws. Each test first puts rows into the survey tables and sets the print switches,
 * then calls load(), because load() is what turns that state into recorded events. The assertions
 * read those events back as tables, inline texts, page headers and messages, and most tests end
 * with a comparison of the recording against a golden file. Fixtures differ in the form number
 * they hand to the shared base class and in their helpers for inserting rows. Tests that load
 * several times rely on every load() starting a fresh recording.
 */
#include "FormPrintoutFixture.h"

#include "platform/report/ReportEvent.h"
#include "print/SmallSurveyPrintouts.h"
#include "support/StoredAsFound.h"

using platform::report::ReportEvent;
using platform::report::ReportEventKind;
using testing_support::kMissingTable;

namespace {

// The lines of the signature block's two inline texts.
QStringList inlineTexts(const platform::report::Recorder& recorder)
{
    // Collects every inline text in recording order, not just those of the signature. A printout
    // that adds a sentence of its own therefore raises the count: the travellers' nil return gives
    // 3 instead of 2.
    QStringList out;
    for (const ReportEvent& e : recorder.events())
        if (e.kind == ReportEventKind::InlineText)
            out.append(e.text);
    return out;
}

// --- Boarding places -------------------------------------------------------------

const QString kBoardingBody = QStringLiteral("^1600|^800|^800|^800|^800|^800|^800");

// Fixture for the boarding form. Its helper varies just the kind of boarding school and keeps the
// six counts fixed, so expected rows can be written down directly.
class BoardingPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    BoardingPrintoutTest() : FormPrintoutTest(410) {}
    void add(const QVariant& kind)
    {
        // The fourth count is NULL and the last one is 0 on purpose: the printed row must show an
        // empty cell for the first and "0" for the second. The row is bound to the current
        // school's number.
        t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTMB, X97INTW, X97INTWB, X97INTN, "
                                "X97INTNB) VALUES (?, ?, 20, 18, 10, NULL, 5, 0)"),
                 {t.app.school.CurrentSchoolNumber, kind});
    }
};

// Checks the code-to-text mapping without printing. An unlisted code such as "5" and an empty text
// both fall back to "kein Internat", while a Null gives no text at all.
TEST_F(BoardingPrintoutTest, KindOfBoardingSchoolAsText)
{
    struct Case {
        QVariant code;
        QString text;
    };
    // The Null case compares with QString(), and Qt treats a null and an empty string as equal, so
    // this case accepts either.
    const Case cases[] = {
        {QStringLiteral("0"), QStringLiteral("kein Internat")}, {QStringLiteral("1"), QStringLiteral("nur Jungen")},
        {QStringLiteral("2"), QStringLiteral("nur Mädchen")},   {QStringLiteral("3"), QStringLiteral("neutral")},
        {QStringLiteral("5"), QStringLiteral("kein Internat")}, {QStringLiteral(""), QStringLiteral("kein Internat")},
        {QVariant(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print::BoardingKindText(c.code), c.text) << c.code.toString().toStdString();
}

TEST_F(BoardingPrintoutTest, TheFirstRowWithTheSignature)
{
    // Code "5" is outside 0 to 3, so the printed row also proves that the fallback text reaches
    // the form.
    add(QStringLiteral("5"));
    load();
    EXPECT_TRUE(messageTexts().isEmpty());
    // last() needs at least one row in this format and picks the final one. The cells follow the
    // inserted counts 20, 18, 10, NULL, 5, 0, with NULL left empty.
    EXPECT_EQ(rowsOf(kBoardingBody).last(),
              (QStringList{QStringLiteral("kein Internat"), QStringLiteral("20"), QStringLiteral("18"),
                           QStringLiteral("10"), QString(), QStringLiteral("5"), QStringLiteral("0")}));
    EXPECT_EQ(preview->window().PageLineCount, 5);
    // An ASSERT, because the next line indexes the second text and would run past the end of a
    // shorter list.
    ASSERT_EQ(inlineTexts(recorder).size(), 2);
    // The stamp line is indented by exactly 45 blanks here; the electives form uses 46, so the two
    // expectations are not interchangeable.
    EXPECT_TRUE(inlineTexts(recorder)[1].startsWith(QString(45, u' ') + u"(Schulstempel)"));
    EXPECT_EQ(pageHeaders(), QStringList{QStringLiteral("Internatsplätze|Beispielschule 100002|vom 02.05.2023")});
    expectGolden("internat.txt");
}

// An empty table is reported but does not stop the form: headings and signature still come out. A
// missing table, tested below, suppresses both.
TEST_F(BoardingPrintoutTest, NoRowSaysSoAndStillSigns)
{
    load();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Keine Daten in Internat vorhanden!")});
    EXPECT_EQ(tables().size(), 2);  // the two headings
    EXPECT_EQ(inlineTexts(recorder).size(), 2);
    expectGolden("internat-keine-daten.txt");
}

TEST_F(BoardingPrintoutTest, BlankFormHasOneWritingRow)
{
    add(QStringLiteral("1"));  // not read
    // The switch has to be set before load(). With it on, the row inserted above must have no
    // influence on the output.
    t.app.print.PrintBlankForm = true;
    load();
    const QList<ReportEvent> all = tables();
    // Two headings plus the writing row. The ASSERT protects the access to all[2] below.
    ASSERT_EQ(all.size(), 3);
    // One row with a single empty cell: the space to write in is not divided into the seven
    // columns of the filled form.
    EXPECT_EQ(all[2].table.rows, (QList<QStringList>{{QString()}}));
    EXPECT_EQ(all[2].font.size, 12);
    // A blank form carries no signature block, although the filled form and the form without data
    // both do.
    EXPECT_TRUE(inlineTexts(recorder).isEmpty());
    expectGolden("internat-leer.txt");
}

// With the table gone, even the headings are withheld, so the message is the only result. Compare
// the support groups form, which passes over a missing table silently.
TEST_F(BoardingPrintoutTest, AMissingTablePrintsNothing)
{
    t.survey(QStringLiteral("DROP TABLE Satz97"));
    load();
    EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
    EXPECT_TRUE(tables().isEmpty());
    EXPECT_TRUE(inlineTexts(recorder).isEmpty());
    expectGolden("internat-ohne-tabelle.txt");
}

// --- Travelling families ---------------------------------------------------------

class TravellersPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    TravellersPrintoutTest() : FormPrintoutTest(413) {}
};

// Runs the form twice, once as a nil return with a Null count and once with real children. Both
// must give the same five tables; only the first count and the extra sentence may differ.
TEST_F(TravellersPrintoutTest, FiveGroupTablesAndTheNilReturn)
{
    struct Case {
        QVariant showmen;
        QVariant none;  // X92FEHL
        bool sentence;
        const char* golden;
    };
    // The flag -1 stands with the sentence and 0 without it. The nil return leaves the showmen
    // count Null, so that case also covers Null being printed as "0".
    const Case cases[] = {
        {QVariant(), -1, true, "reisende-fehlanzeige.txt"},
        {3, 0, false, "reisende.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // Removes the previous round's row, so that each load finds exactly one row for the
        // school.
        t.survey(QStringLiteral("DELETE FROM Satz92"));
        t.survey(QStringLiteral("INSERT INTO Satz92 (zSNR, X92KS, X92FEHL) VALUES (?, ?, ?)"),
                 {t.app.school.CurrentSchoolNumber, c.showmen, c.none});
        load();
        EXPECT_TRUE(messageTexts().isEmpty());
        const QList<ReportEvent> all = tables();
        ASSERT_EQ(all.size(), 5);
        // Mirrors the rule for the printed cell: Null becomes "0", whereas a given 3 becomes "3".
        const QString showmen = c.showmen.isNull() ? QStringLiteral("0") : c.showmen.toString();
        // The count is followed by a row with one empty cell. The first four tables end that way;
        // the fifth does not, because its second row continues the label.
        EXPECT_EQ(all[0].table.rows,
                  (QList<QStringList>{{QStringLiteral("Kinder von Schaustellern"), showmen}, {QString()}}));
        // Tables 1 to 3 belong to columns the INSERT does not name. They are therefore Null and
        // must print "0", followed by the empty row.
        for (int i = 1; i < 4; ++i) {
            // Stops before the rows are indexed if a table has a different shape.
            ASSERT_EQ(all[i].table.rows.size(), 2);
            EXPECT_EQ(all[i].table.rows[0][1], QStringLiteral("0"));  // Null
            EXPECT_EQ(all[i].table.rows[1], QStringList{QString()});
        }
        // The label is too long for one row and is split over two, with the count beside the first
        // part. The second row has just one cell.
        EXPECT_EQ(all[4].table.rows,
                  (QList<QStringList>{{QStringLiteral("Kindern von beruflich Reisenden,"), QStringLiteral("0")},
                                      {QStringLiteral("deren Zugehörigkeit zu einer Gruppe nicht bekannt ist")}}));
        const QStringList texts = inlineTexts(recorder);
        // contains() compares whole list entries, so the sentence must be an inline text of its
        // own and not part of a longer one.
        EXPECT_EQ(texts.contains(QStringLiteral("An der Schule gibt es keine Kinder beruflich Reisender")),
                  c.sentence);
        // Two texts for the signature, plus one for the sentence in the nil return.
        EXPECT_EQ(texts.size(), c.sentence ? 3 : 2);
        expectGolden(c.golden);
    }
}

// The two situations run in this order because the DROP cannot be undone within the test: first
// the table without a row, then no table.
TEST_F(TravellersPrintoutTest, NoRowOrNoTable)
{
    load();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Keine Daten über Kinder beruflich Reisender vorhanden!")});
    // Unlike the boarding form, this one places no table at all when there is no row, yet it still
    // signs.
    EXPECT_TRUE(tables().isEmpty());
    EXPECT_EQ(inlineTexts(recorder).size(), 2);
    expectGolden("reisende-keine-daten.txt");

    t.survey(QStringLiteral("DROP TABLE Satz92"));
    load();
    EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
    EXPECT_TRUE(inlineTexts(recorder).isEmpty());
    // One page exists but its header is an empty text, so the printout ends before a title has
    // been set.
    EXPECT_EQ(pageHeaders(), QStringList{QString()});
    expectGolden("reisende-ohne-tabelle.txt");
}

// --- Electives -------------------------------------------------------------------

const QString kElectivesBody = QStringLiteral("<6000|^1000|^1000");
// Differs from the body's format only in the mark of the first column, "^" instead of "<". That
// difference is what lets the tests look up heading and body separately, so keep the two strings
// distinct.
const QString kElectivesHeading = QStringLiteral("^6000|^1000|^1000");

// Fixture for the electives form. Courses are added one at a time for content tests, or in bulk
// where only the number of lines matters.
class ElectivesPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    ElectivesPrintoutTest() : FormPrintoutTest(418) {}
    void add(const QString& course, const QVariant& first, const QVariant& second)
    {
        t.survey(QStringLiteral("INSERT INTO Satz72 (zSNR, U72WPUAB, U72WPUF1, U72WPUF2) VALUES (?, ?, ?, ?)"),
                 {t.app.school.CurrentSchoolNumber, course, first, second});
    }
    void addMany(int n)
    {
        // Names are padded to three digits, for example "Kurs 007", so sorting by name gives the
        // numeric order. Beyond 999 courses that would no longer hold.
        for (int i = 1; i <= n; ++i)
            add(QStringLiteral("Kurs %1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("D"), QStringLiteral("E"));
    }
};

TEST_F(ElectivesPrintoutTest, CoursesByNameThenTheSignature)
{
    // The courses go in unsorted, and the expected rows are in name order, so insertion order
    // cannot pass by accident. The course with a Null second subject must print an empty cell.
    add(QStringLiteral("Technik"), QStringLiteral("TC"), QStringLiteral("PH"));
    add(QStringLiteral("Biologie und Chemie"), QStringLiteral("BI"), QVariant());
    add(QStringLiteral("Informatik"), QStringLiteral("IF"), QStringLiteral("MA"));
    load();
    EXPECT_EQ(rowsOf(kElectivesBody),
              (QList<QStringList>{
                  {QStringLiteral("Biologie und Chemie"), QStringLiteral("BI"), QString()},
                  {QStringLiteral("Informatik"), QStringLiteral("IF"), QStringLiteral("MA")},
                  {QStringLiteral("Technik"), QStringLiteral("TC"), QStringLiteral("PH")},
              }));
    // One line for each of the 3 courses between a fixed 4 before and 12 after them, 19 in total.
    // The tests below use the same 4 and 12.
    EXPECT_EQ(preview->window().PageLineCount, 4 + 3 + 12);
    // value(1) returns an empty text if the signature is missing, so the check fails instead of
    // reading out of range.
    EXPECT_TRUE(inlineTexts(recorder).value(1).startsWith(QString(46, u' ') + u"(Schulstempel)"));
    expectGolden("wahlpflicht.txt");
}

// Pins the limit from both sides. With 51 courses the lines reach 4 + 51 = 55 and the signature
// stays on page 1; with 52 they reach 56 and it moves to page 2.
TEST_F(ElectivesPrintoutTest, TheSignatureMovesToANewPageAboveLine55)
{
    struct Case {
        int courses;
        int signaturePage;
    };
    for (const Case& c : {Case{51, 1}, Case{52, 2}}) {
        SCOPED_TRACE(c.courses);
        // Without this the second round would add its 52 courses to the 51 of the first and print
        // 103.
        t.survey(QStringLiteral("DELETE FROM Satz72"));
        addMany(c.courses);
        load();
        EXPECT_EQ(pageOfFirstInline(), c.signaturePage);
        // The count runs on across the page break instead of restarting: 4 + 51 + 12 = 67 in the
        // first case, 4 + 52 + 12 = 68 in the second.
        EXPECT_EQ(preview->window().PageLineCount, 4 + c.courses + 12);
        // No heading is repeated on the signature's page.
        EXPECT_EQ(lastTable(kElectivesHeading)->page, 1);
    }
}

// No course is an ordinary result for this form: unlike boarding places and travellers, it raises
// no message.
TEST_F(ElectivesPrintoutTest, NoCourseGivesAnEmptyBodyAndTheSignature)
{
    load();
    EXPECT_TRUE(messageTexts().isEmpty());
    // The body table must be there even without courses. Finding it first shows that the empty row
    // list below comes from a table without rows and not from an absent table.
    ASSERT_NE(lastTable(kElectivesBody), nullptr);
    EXPECT_TRUE(rowsOf(kElectivesBody).isEmpty());
    EXPECT_EQ(pageOfFirstInline(), 1);
    // The same sum as with courses, with zero lines in the middle: 16.
    EXPECT_EQ(preview->window().PageLineCount, 4 + 12);
    expectGolden("wahlpflicht-keine-daten.txt");
}

TEST_F(ElectivesPrintoutTest, BlankFormHasThreeWritingRows)
{
    add(QStringLiteral("Technik"), QStringLiteral("TC"), QStringLiteral("PH"));  // not printed
    t.app.print.PrintBlankForm = true;
    load();
    // Writing rows are placed in the heading's format, so the last table of that format is the
    // writing area and not the heading itself.
    const ReportEvent* writing = lastTable(kElectivesHeading);
    ASSERT_NE(writing, nullptr);
    // Three separate rows of three empty cells each, one cell per column, in contrast to the
    // single undivided row of the boarding form.
    EXPECT_EQ(writing->table.rows, (QList<QStringList>(3, QStringList{QString(), QString(), QString()})));
    EXPECT_EQ(writing->font.size, 12);
    // The filled form's body must not appear at all, not even empty.
    EXPECT_EQ(lastTable(kElectivesBody), nullptr);
    EXPECT_TRUE(inlineTexts(recorder).isEmpty());
    // 4 lines plus the 3 writing rows. The 12 lines of the signature are absent because a blank
    // form is not signed.
    EXPECT_EQ(preview->window().PageLineCount, 7);
    expectGolden("wahlpflicht-leer.txt");
}

TEST_F(ElectivesPrintoutTest, AMissingTablePrintsNothing)
{
    t.survey(QStringLiteral("DROP TABLE Satz72"));
    // The table is dropped once and both modes run without it. The blank form is refused as well,
    // although it would print no course.
    for (bool blank : {false, true}) {
        SCOPED_TRACE(blank);
        t.app.print.PrintBlankForm = blank;
        load();
        EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
        EXPECT_TRUE(tables().isEmpty());
    }
    // Compares the recording of the last round, the blank one. The filled round is covered by the
    // checks inside the loop.
    expectGolden("wahlpflicht-ohne-tabelle.txt");
}

// --- German support groups -------------------------------------------------------

const QString kSupportGeneralBody = QStringLiteral("^3350|>2550|>2550|>2550");
// Sum rows have the body's widths but ">" in place of "^" in the first column. As above, that
// single mark keeps rowsOf() from mixing sums with measures.
const QString kSupportGeneralSum = QStringLiteral(">3350|>2550|>2550|>2550");
// Vocational colleges have their own widths, so a lookup with the general format finds nothing on
// their form, and the other way round.
const QString kSupportVocationalBody = QStringLiteral("^4900|>1850|>1850|>2350");
const QString kSupportVocationalSum = QStringLiteral(">4900|>1850|>1850|>2350");

// Fixture for the German support groups, which print two measures at general schools and nine at
// vocational colleges.
class SupportGroupsPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    SupportGroupsPrintoutTest() : FormPrintoutTest(417) {}
    // Turns the test school into a vocational college. Call it before add(), which binds the
    // school number that is current at that moment. Nothing here switches back, so general cases
    // have to run first.
    void vocational()
    {
        t.logIn(QStringLiteral("100005"));
        t.app.school.SchoolForm = QStringLiteral("BK");
        t.app.school.IsVocationalCollege = true;
    }
    // One row of the school with the given fields.
    void add(const QStringList& fields, const QVariantList& values)
    {
        // Builds one ", ?" per field behind the fixed "?" of the school number: two fields give
        // "(?, ?, ?)". Field names go into the statement as text, values are bound, so both lists
        // must have the same length and order.
        QString placeholders;
        for (qsizetype i = 0; i < fields.size(); ++i)
            placeholders += QStringLiteral(", ?");
        // The school number comes first because zSNR is the first column of the statement.
        QVariantList params{t.app.school.CurrentSchoolNumber};
        params.append(values);
        // As the file may hold them: a text in a number field too.
        testing_support::InsertAsFound(
            t.app.paths.SurveyDbPath,
            u"INSERT INTO Satz90 (zSNR, " + fields.join(u", ") + u") VALUES (?" + placeholders + u")", params);
    }
};

// One value is given as Null and one column, the second measure's last, is not named at all. Both
// must print "0" and add nothing: the sums are 2 + 3 = 5, 20 + 0 = 20 and 15 + 0 = 15.
TEST_F(SupportGroupsPrintoutTest, GeneralSchoolWithItsSums)
{
    add({QStringLiteral("X90DFKGR"), QStringLiteral("X90DFKTI"), QStringLiteral("X90DFKTNZ"), QStringLiteral("X90DFGGR"),
         QStringLiteral("X90DFGTI")},
        {2, 20, 15, 3, QVariant()});
    load();
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(rowsOf(kSupportGeneralBody),
              (QList<QStringList>{
                  {QStringLiteral("Deutschförderklasse (eigene Lerngruppe)"), QStringLiteral("2"), QStringLiteral("20"),
                   QStringLiteral("15")},
                  {QStringLiteral("Deutschfördergruppe"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0")},
              }));
    // The sum is a table of its own in its own format, so it is looked up apart from the measures.
    const ReportEvent* sum = lastTable(kSupportGeneralSum);
    ASSERT_NE(sum, nullptr);
    // One cell more than the format has columns.
    EXPECT_EQ(sum->table.rows, (QList<QStringList>{{QStringLiteral("Summe:"), QStringLiteral("5"),
                                                    QStringLiteral("20"), QStringLiteral("15"), QString()}}));
    EXPECT_TRUE(sum->font.bold);
    EXPECT_EQ(inlineTexts(recorder).size(), 2);
    // The general form stays upright, while the vocational one is expected in landscape.
    EXPECT_EQ(preview->document().Pages().front().orientation, platform::report::PageOrientation::Portrait);
    expectGolden("foerdergruppen.txt");
}

// Feeds pairs of values into one column of both measures and compares the first measure's cell and
// the column's sum.
TEST_F(SupportGroupsPrintoutTest, SumsDoNotWrapAndTextsAreTrimmed)
{
    struct Case {
        QVariant a, b;
        QString cellA, sum;
    };
    // 30000 + 30000 must give 60000, which a signed 16-bit sum could not hold. " 4 " is printed
    // and added as 4, so with 1 the sum is 5. "abc" is printed as it stands but counts as nothing,
    // leaving 2.
    const Case cases[] = {
        {30000, 30000, QStringLiteral("30000"), QStringLiteral("60000")},
        {QStringLiteral(" 4 "), 1, QStringLiteral("4"), QStringLiteral("5")},
        {QStringLiteral("abc"), 2, QStringLiteral("abc"), QStringLiteral("2")},
        {QVariant(), QVariant(), QStringLiteral("0"), QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum.toStdString());
        // Clears the former pair, so the sum is that of one row only.
        t.survey(QStringLiteral("DELETE FROM Satz90"));
        add({QStringLiteral("X90DFKTI"), QStringLiteral("X90DFGTI")}, {c.a, c.b});
        load();
        // Row 0 is the first measure and cell 2 its second number. value() yields an empty text
        // for anything absent, so a missing table fails the comparison without a crash.
        EXPECT_EQ(rowsOf(kSupportGeneralBody).value(0).value(2), c.cellA);
        EXPECT_EQ(rowsOf(kSupportGeneralSum).value(0).value(2), c.sum);
    }
}

// Fills every field with its own running number, so that a swapped or misplaced column shows up in
// the rows and in the sums.
TEST_F(SupportGroupsPrintoutTest, VocationalCollegeHasNineMeasures)
{
    vocational();
    QStringList fields;
    QVariantList values;
    int n = 0;
    int measureIndex = 0;
    for (const char* measure : {"IFK", "FFM", "FFF", "ADS", "AAV", "B", "C", "D", "E"}) {
        // The first three measures have no newcomer field. They take 3 x 2 = 6 numbers, the other
        // six take 6 x 3 = 18, so the values run from 1 to 24.
        const bool withNewcomers = ++measureIndex > 3;
        for (const char* kind : {"GR", "TI", "TNZ"}) {
            if (!withNewcomers && QLatin1String(kind) == u"TNZ")
                continue;
            fields.append(u"X90" + QLatin1String(measure) + QLatin1String(kind));
            values.append(++n);
        }
    }
    add(fields, values);
    load();
    // Filled vocational rows carry a fifth, empty cell beyond the four columns of the format. For
    // the first three measures the fourth cell is empty too, since they have no newcomers to show.
    const QList<QStringList> rows = rowsOf(kSupportVocationalBody);
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("Internationale Förderklassen (eigene Lerngruppe)"),
                                    QStringLiteral("1"), QStringLiteral("2"), QString(), QString()}));
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("Förderzentren für Flüchtlinge (eigene Lerngruppe)"),
                                    QStringLiteral("5"), QStringLiteral("6"), QString(), QString()}));
    EXPECT_EQ(rows[3], (QStringList{QStringLiteral("Deutschfördergruppe in Anlage A - duales System"),
                                    QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QString()}));
    EXPECT_EQ(rows[8], (QStringList{QStringLiteral("Deutschfördergruppe in Anlage E"), QStringLiteral("22"),
                                    QStringLiteral("23"), QStringLiteral("24"), QString()}));
    // Groups 1+3+5+7+10+13+16+19+22, participants 2+4+...+23, newcomers 9+12+...+24.
    EXPECT_EQ(rowsOf(kSupportVocationalSum),
              (QList<QStringList>{{QStringLiteral("Summe:"), QStringLiteral("96"), QStringLiteral("105"),
                                   QStringLiteral("99"), QString()}}));
    EXPECT_EQ(preview->document().Pages().front().orientation, platform::report::PageOrientation::Landscape);
    expectGolden("foerdergruppen-bk.txt");
}

// A blank form prints its labels even though no row was inserted, so the measures must come from
// the program and not from the table.
TEST_F(SupportGroupsPrintoutTest, BlankFormsListTheMeasuresWithoutSignature)
{
    struct Case {
        bool vocational;
        QString body;
        int measures;
        const char* golden;
    };
    // The general case has to come first, because vocational() changes the school for the rest of
    // the test.
    const Case cases[] = {
        {false, kSupportGeneralBody, 2, "foerdergruppen-leer.txt"},
        {true, kSupportVocationalBody, 9, "foerdergruppen-bk-leer.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        if (c.vocational)
            vocational();
        t.app.print.PrintBlankForm = true;
        load();
        const QList<QStringList> rows = rowsOf(c.body);
        ASSERT_EQ(rows.size(), c.measures);
        for (const QStringList& row : rows) {
            EXPECT_FALSE(row[0].isEmpty());
            // Label plus exactly three empty cells. The extra fifth cell of the filled vocational
            // rows does not occur here.
            EXPECT_EQ(row.mid(1), (QStringList{QString(), QString(), QString()}));
        }
        EXPECT_TRUE(inlineTexts(recorder).isEmpty());
        EXPECT_TRUE(messageTexts().isEmpty());
        expectGolden(c.golden);
    }
}

// This form treats a missing table like an empty one: no message, one heading, and the signature.
// The drop comes second because it is permanent.
TEST_F(SupportGroupsPrintoutTest, NoRowOrNoTableGivesTheHeadingAndTheSignature)
{
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        if (drop)
            t.survey(QStringLiteral("DROP TABLE Satz90"));
        load();
        EXPECT_TRUE(messageTexts().isEmpty());
        EXPECT_EQ(tables().size(), 1);
        EXPECT_EQ(inlineTexts(recorder).size(), 2);
        expectGolden(drop ? "foerdergruppen-ohne-tabelle.txt" : "foerdergruppen-keine-daten.txt");
    }
}

// --- All forms -------------------------------------------------------------------

class AllFormsTest : public testing_support::FormPrintoutTest {
protected:
    AllFormsTest() : FormPrintoutTest(999) {}
};

// Prints the combined run and checks that the forms come in a fixed order, one page each, behind
// the school-data sheet, whose length is left open.
TEST_F(AllFormsTest, TheSmallFormsFollowEachOtherOnPagesOfTheirOwn)
{
    const QString school = t.app.school.CurrentSchoolNumber;
    t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT) VALUES (?, '1')"), {school});
    t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98PER) VALUES (?, '5a', 2)"), {school});
    t.survey(QStringLiteral("INSERT INTO Satz90 (zSNR, X90DFGGR) VALUES (?, 1)"), {school});
    t.survey(QStringLiteral("INSERT INTO Satz72 (zSNR, U72WPUAB) VALUES (?, 'Technik')"), {school});
    t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S4222) VALUES (?, '05', 1)"), {school});
    // The counts are handed to the environment separately from the rows inserted above, so keep
    // both in step when changing them.
    env.rowCounts = {{QStringLiteral("Satz90"), 1}, {QStringLiteral("Satz72"), 1}};
    load();
    EXPECT_TRUE(messageTexts().isEmpty());
    const QStringList headers = pageHeaders();
    // Each title ends with the separator, so the whole first part of the page header has to match
    // and not merely its beginning.
    const QStringList titles{QStringLiteral("Internatsplätze|"), QStringLiteral("Zuwanderungsgesch.|"),
                             QStringLiteral("Deutschfördergruppen|"), QStringLiteral("Wahlpflichtkurse der Klasse 9|")};
    // The pages before them belong to the school-data sheet, which comes first.
    ASSERT_GE(headers.size(), 1 + titles.size()) << headers.join(u'\n').toStdString();
    // Counts back from the end, because the number of pages before the small forms is not fixed.
    // With 6 headers, for example, the four forms start at index 2.
    const qsizetype first = headers.size() - titles.size();
    for (qsizetype i = 0; i < titles.size(); ++i)
        EXPECT_TRUE(headers[first + i].startsWith(titles[i])) << headers[first + i].toStdString();
    // Each form signs on its own page.
    QList<int> signaturePages;
    // Picks the text starting with "Datum: " out of each signature block, so a signed form
    // contributes one page number and not two.
    for (const ReportEvent& e : recorder.events())
        if (e.kind == ReportEventKind::InlineText && e.text.startsWith(u"Datum: "))
            signaturePages.append(e.page);
    // Turns the zero-based header index into a page number. With 6 headers p is 3, and the
    // signatures belong on pages 1, 3, 4, 5 and 6, the first being that of the school-data sheet.
    const int p = static_cast<int>(first) + 1;
    EXPECT_EQ(signaturePages, (QList<int>{1, p, p + 1, p + 2, p + 3}));
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("Daten_KVQPC"));
}

}  // namespace
