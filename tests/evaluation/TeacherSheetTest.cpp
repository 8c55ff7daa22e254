/*
 * Checks the data behind the teacher sheet: the list of teachers, the texts for their codes, the
 * hour figures, the queries of the grids, and the captions, print labels and PDF name. Most tests
 * insert survey rows for school 100001, load the teachers and hand one of them to the function
 * under test. Grid queries are run against the survey database, so that their statement and bound
 * values are proved together. Several tests end by checking that no message was shown, since a
 * failed lookup could otherwise pass as an empty text or a 0.
 */
#include "core/App.h"
#include "evaluation/Evaluation.h"
#include "evaluation/TeacherSheet.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "StoredNumber.h"
#include "support/InstalledSchool.h"

#include <array>

#include <gtest/gtest.h>

using evaluation::FixedDecimal;
using evaluation::SheetTeacher;
using testing_support::InstalledSchool;
using testing_support::number;

namespace {

class TeacherSheetTest : public ::testing::Test {
protected:
    // Sets the application's form only. A test that depends on the evaluation's own SchoolFormCode
    // has to set it itself, as ReasonAndQualificationTexts does.
    TeacherSheetTest() { s.app.school.SchoolForm = QStringLiteral("G "); }

    // The defaults for sex, employment and legal relation are codes that have a text in the key
    // tables. The deployment is left empty, so its text is expected to be empty too.
    void teacher(const QString& code, const QVariant& last, const QVariant& first, const QVariant& ps,
                 const QVariant& sex = QStringLiteral("4"), const QVariant& deployment = {},
                 const QVariant& employment = QStringLiteral("V"), const QVariant& legal = QStringLiteral("L"))
    {
        s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61PS, L61MW, L61AND, L61BA, L61RV) "
                                "VALUES ('100001', ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {code, last, first, ps, sex, deployment, employment, legal});
    }

    // Declared before ev, which is built from s.app and must be destroyed first.
    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
};

TEST(TeacherSheetTextsTest, IndicatorHoursAndCurrency)
{
    // The position counts from 1, and the last record shows the same number twice. A total of 0
    // gets a text of its own instead of "Satz 0 von 0".
    EXPECT_EQ(evaluation::SheetRecordIndicator(5, 12), u"Satz 5 von 12");
    EXPECT_EQ(evaluation::SheetRecordIndicator(12, 12), u"Satz 12 von 12");
    EXPECT_EQ(evaluation::SheetRecordIndicator(0, 0), u"keine Sätze vorhanden");

    struct Case {
        QVariant value;
        const char* shown;
    };
    // Two places with a decimal comma, and a blank at the end that belongs to the text. Rounding
    // is half up at the third place, so 12.345 gives 12,35. A value that rounds to nothing loses
    // its sign: -0.004 shows 0,00 and not -0,00. A text with a comma, "12,5", is read as a number.
    const Case cases[] = {
        {number(25.5), "25,50 "},
        {number(0), "0,00 "},
        {QVariant(), "0,00 "},                       // an empty field counts as 0
        {QVariant(QString()), "0,00 "},
        {QVariant(QStringLiteral("abc")), "0,00 "},  // and so does a text that is no number
        {QVariant(QStringLiteral("12,5")), "12,50 "},
        {number(12.345), "12,35 "},
        {number(-1.5), "-1,50 "},
        {number(-0.004), "0,00 "},
        {number(1234.0001), "1234,00 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluation::SheetHoursText(evaluation::SheetCurrency(c.value)), QString::fromUtf8(c.shown))
            << c.shown;
}

TEST_F(TeacherSheetTest, TeachersInCodeOrderWithTheNameRule)
{
    // An empty table is a successful load with an empty list, not an error.
    EXPECT_TRUE(evaluation::LoadSheetTeachers(ev).value().isEmpty());
    // Inserted from 12 down to 1, so the order by code must come from the load. The blanks after
    // the names test the name rule below.
    for (int i = 12; i >= 1; --i)
        teacher(u"T" + QString::number(i).rightJustified(2, u'0'), QString(u"Name" + QString::number(i) + u"  "),
                QStringLiteral("Vor "), number(i));
    const auto loaded = evaluation::LoadSheetTeachers(ev);
    ASSERT_TRUE(loaded.ok());
    // Refers into loaded, which lives until the end of the test. The other tests copy the list
    // because their result object is a temporary.
    const QList<SheetTeacher>& teachers = loaded.value();
    ASSERT_EQ(teachers.size(), 12);
    EXPECT_EQ(teachers.first().code.toString(), u"T01");
    EXPECT_EQ(teachers.last().code.toString(), u"T12");
    EXPECT_EQ(evaluation::SheetTeacherName(teachers.first(), QStringLiteral("G ")), u"Name1, Vor ");
    // At FW the sheet shows the teacher's code in place of the name, whereas the reports leave the
    // name empty.
    EXPECT_EQ(evaluation::SheetTeacherName(teachers.first(), QStringLiteral("FW")), u"T01");
    SheetTeacher empty;
    // A teacher without any values still gives the separator and does not fail.
    EXPECT_EQ(evaluation::SheetTeacherName(empty, QStringLiteral("GY")), u", ");
}

// Texts are looked up one by one: a code that is unknown or Null empties its own text and leaves
// the other three alone.
TEST_F(TeacherSheetTest, CodeTextsAndAMissingCode)
{
    teacher(QStringLiteral("BER"), QStringLiteral("Berg"), QStringLiteral("Anna"), number(28), QStringLiteral("9"),
            QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("U"));
    teacher(QStringLiteral("O'N"), QStringLiteral("O'Neill"), QStringLiteral("Ian"), number(20), QStringLiteral("3"));
    const QList<SheetTeacher> teachers = evaluation::LoadSheetTeachers(ev).value();
    ASSERT_EQ(teachers.size(), 2);

    // Sex code 9 is not in its table: only that text stays empty.
    const evaluation::SheetCodeTexts ber = evaluation::LookUpSheetCodeTexts(ev, teachers.at(0));
    EXPECT_EQ(ber.sex, u"");
    EXPECT_EQ(ber.deployment, u"Abordnung an eine andere Schule (Beispieldaten)");
    EXPECT_EQ(ber.employment, u"Teilzeit (Beispieldaten)");
    EXPECT_EQ(ber.legalRelation, u"unbefristet beschäftigt (Beispieldaten)");
    // The lookup leaves the application's current domain database set to the key tables. This is
    // shared state that stays changed after the call.
    EXPECT_EQ(s.app.db.CurrentDomainDbPath, s.app.paths.KeyTablesDbPath);

    // Read again by the teacher code, an apostrophe in it too; a Null code
    // leaves its text empty.
    const evaluation::SheetCodeTexts oneill = evaluation::LookUpSheetCodeTextsByCode(ev, QStringLiteral("O'N"));
    EXPECT_EQ(oneill.sex, u"männlich (Beispieldaten)");
    EXPECT_EQ(oneill.deployment, u"");
    EXPECT_EQ(oneill.employment, u"Vollzeit (Beispieldaten)");
    EXPECT_EQ(oneill.legalRelation, u"Beamtin/Beamter auf Lebenszeit (Beispieldaten)");
    // Neither the unknown sex code nor the missing deployment counts as a failure worth a message.
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

// Derives the teaching a teacher has to give from the obligatory hours and the rows of Satz65,
// Satz66 and Satz67.
TEST_F(TeacherSheetTest, HourFiguresOfTheSheet)
{
    teacher(QStringLiteral("BER"), QStringLiteral("Berg"), QStringLiteral("Anna"), number(25.5));
    teacher(QStringLiteral("KLE"), QStringLiteral("Klein"), QStringLiteral("Jonas"), number(14));
    teacher(QStringLiteral("LEE"), QStringLiteral("Lee"), QStringLiteral("Sam"), {});
    // The row with 7 hours belongs to school 100002 and must not count. The Null in the last row
    // adds nothing to the lessons.
    for (const char* row : {
             "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100001', 'BER', '510', 2)",
             "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100001', 'BER', '520', 1.5)",
             "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100002', 'BER', '520', 7)",
             "INSERT INTO Satz66 (zSNR, L66LEHK, L66VG, L66VSTD) VALUES ('100001', 'BER', '170', 3)",
             "INSERT INTO Satz67 (zSNR, L67LEHK, L67WG, L67WSTD) VALUES ('100001', 'BER', '370', 1)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71ZSTD) VALUES ('100001', 'BER', 'D', 4)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71ZSTD) VALUES ('100001', 'BER', 'M', 2.5)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71ZSTD) VALUES ('100001', 'BER', 'E', Null)",
         })
        s.survey(QString::fromUtf8(row));
    const QList<SheetTeacher> teachers = evaluation::LoadSheetTeachers(ev).value();
    // The list is ordered by code, so the indexes 0 to 2 below are BER, KLE and LEE.
    ASSERT_EQ(teachers.size(), 3);

    // The example: 25,5 hours, reductions 2 and 1,5, extra 3, missing 1.
    const evaluation::SheetHours ber = evaluation::TeacherSheetHours(ev, teachers.at(0));
    // Reductions and missing hours lower the teaching to give, extra hours raise it: 25,5 - 3,5 +
    // 3 - 1 = 24. The lessons actually entered, 4 + 2,5 = 6,5, are shown beside it and do not
    // enter the calculation.
    EXPECT_EQ(evaluation::SheetHoursText(ber.obligatory), u"25,50 ");
    EXPECT_EQ(evaluation::SheetHoursText(ber.ermstd), u"3,50 ");
    EXPECT_EQ(evaluation::SheetHoursText(ber.zuviel), u"3,00 ");
    EXPECT_EQ(evaluation::SheetHoursText(ber.zuwenig), u"1,00 ");
    EXPECT_EQ(evaluation::SheetHoursText(ber.unt), u"6,50 ");
    EXPECT_EQ(evaluation::SheetHoursText(ber.ertunt), u"24,00 ");

    // Without rows the teaching to give is the obligatory hours.
    const evaluation::SheetHours kle = evaluation::TeacherSheetHours(ev, teachers.at(1));
    EXPECT_EQ(kle.ertunt, kle.obligatory);
    EXPECT_EQ(evaluation::SheetHoursText(kle.ertunt), u"14,00 ");
    // A new FixedDecimal is 0, so this says that a teacher without lessons has the sum 0.
    EXPECT_EQ(kle.unt, FixedDecimal());

    // Empty obligatory hours count as 0.
    const evaluation::SheetHours lee = evaluation::TeacherSheetHours(ev, teachers.at(2));
    EXPECT_EQ(evaluation::SheetHoursText(lee.ertunt), u"0,00 ");
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

// A teacher's rows are those of the code and the school, both bound: a code
// holding an apostrophe sums its own rows, not those of a code that differs
// only by it nor those of another school.
TEST_F(TeacherSheetTest, ATeachersRowsByBoundCodeAndSchool)
{
    // The caller gives the field name and the code; the school number comes from ev.
    const core::BoundCriteria where = evaluation::TeacherCriteria(ev, QStringLiteral("L65LEHK"), QStringLiteral("O'N"));
    EXPECT_EQ(where.criteria, QStringLiteral("L65LEHK = ? And zSNR = ?"));
    // The values must stand in the order of the question marks, the code first and the school
    // second. Swapped, the code would be compared with zSNR and no row would match.
    EXPECT_EQ(where.values, (QVariantList{QStringLiteral("O'N"), QStringLiteral("100001")}));

    teacher(QStringLiteral("O'N"), QStringLiteral("O'Neill"), QStringLiteral("Ian"), number(20));
    // The hours are chosen so that a wrong row shows in the sum: 2 is right, 6 would include the
    // code ON, 10 the other school and 14 both. The doubled apostrophe is how SQL writes O'N
    // inside a literal.
    for (const char* row : {
             "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100001', 'O''N', '510', 2)",
             "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100001', 'ON', '510', 4)",
             "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100002', 'O''N', '510', 8)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71ZSTD) VALUES ('100001', 'O''N', 'D', 3)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71ZSTD) VALUES ('100002', 'O''N', 'D', 16)",
         })
        s.survey(QString::fromUtf8(row));
    const QList<SheetTeacher> teachers = evaluation::LoadSheetTeachers(ev).value();
    ASSERT_EQ(teachers.size(), 1);
    const evaluation::SheetHours hours = evaluation::TeacherSheetHours(ev, teachers.at(0));
    EXPECT_EQ(evaluation::SheetHoursText(hours.ermstd), u"2,00 ");
    EXPECT_EQ(evaluation::SheetHoursText(hours.unt), u"3,00 ");
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

// The rows a grid's query gives, every field as text.
QList<QStringList> gridRows(evaluation::Evaluation& ev, const evaluation::SheetGridQuery& q)
{
    // Runs the query as the survey database sees it, so a mistake in a field name or in the number
    // of bound values fails here.
    QList<QStringList> rows;
    auto opened = ev.app.db.SurveyDb->openRecordset(q.statement, q.params);
    // An ASSERT cannot be used in a function that returns a value. The failure is therefore
    // recorded and an empty list returned, and the callers' ASSERT on the row count stops the test
    // before it indexes into it.
    EXPECT_TRUE(opened.ok()) << q.statement.toStdString();
    if (!opened.ok())
        return rows;
    platform::db::Recordset& rs = *opened.value();
    // The loop ends only because moveNext advances the record at its foot. Null fields come out as
    // empty texts.
    while (!rs.eof()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.append(rs.value(i).toString());
        rows.append(row);
        (void)rs.moveNext();
    }
    return rows;
}

TEST_F(TeacherSheetTest, TeachingRowsBySchoolForm)
{
    // The first two lines agree in everything but the hours and must become one row. The third has
    // no U71XYKL and the fourth no year, so each of them appears under one kind of school form
    // only.
    for (const char* row : {
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71JG, U71P, U71XYKL, U71FACH, U71ZSTD) VALUES ('100001', 'BER', '05', 'a', 'BFS1', 'D', 4)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71JG, U71P, U71XYKL, U71FACH, U71ZSTD) VALUES ('100001', 'BER', '05', 'a', 'BFS1', 'D', 1.5)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71JG, U71P, U71XYKL, U71FACH, U71ZSTD) VALUES ('100001', 'BER', '06', 'b', '', 'M', 2)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71JG, U71P, U71XYKL, U71FACH, U71ZSTD) VALUES ('100001', 'BER', '', '', 'FOS', 'E', 3)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71JG, U71P, U71XYKL, U71FACH, U71ZSTD) VALUES ('100002', 'BER', '05', 'a', 'BFS1', 'D', 9)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71JG, U71P, U71XYKL, U71FACH, U71ZSTD) VALUES ('100001', 'KLE', '05', 'a', 'BFS1', 'D', 9)",
         })
        s.survey(QString::fromUtf8(row));

    // Other forms: year and part joined; a line without a year is left out.
    s.app.school.SchoolForm = QStringLiteral("GY");
    auto rows = gridRows(ev, evaluation::SheetQueryOf(evaluation::SheetGrid::Unterricht, ev, QStringLiteral("BER"), false));
    ASSERT_EQ(rows.size(), 2);
    // Year "05" and part "a" are joined to "05a". The text cells are compared separately from the
    // hours.
    EXPECT_EQ(rows.at(0).mid(0, 2), (QStringList{QStringLiteral("05a"), QStringLiteral("D")}));
    // 4 + 1.5 from the two equal lines. Compared as a number, so the check does not depend on how
    // the engine writes a sum as text.
    EXPECT_DOUBLE_EQ(rows.at(0).at(2).toDouble(), 5.5);
    EXPECT_EQ(rows.at(1).mid(0, 2), (QStringList{QStringLiteral("06b"), QStringLiteral("M")}));

    // Vocational colleges: by U71XYKL; the line without one is left out.
    for (const char* form : {"BK", "SB"}) {
        // Changing the application's form is enough to get the other query; the evaluation is not
        // touched.
        s.app.school.SchoolForm = QString::fromLatin1(form);
        rows = gridRows(ev, evaluation::SheetQueryOf(evaluation::SheetGrid::Unterricht, ev, QStringLiteral("BER"), false));
        ASSERT_EQ(rows.size(), 2) << form;
        // The FOS line, left out above for its missing year, now counts, and the line of year 06
        // drops out.
        EXPECT_EQ(rows.at(0).mid(0, 2), (QStringList{QStringLiteral("BFS1"), QStringLiteral("D")}));
        EXPECT_EQ(rows.at(1).mid(0, 2), (QStringList{QStringLiteral("FOS"), QStringLiteral("E")}));
    }
}

TEST_F(TeacherSheetTest, FurtherTrainingOrderedOnlyWhenAsked)
{
    // Inserted neither ascending nor descending, so the sorted result cannot come from the order
    // of insertion.
    for (const char* lb : {"ZZ", "AA", "MM"})
        s.survey(QStringLiteral("INSERT INTO Satz64 (zSNR, L64LEHK, L64LB) VALUES ('100001', 'O''N', ?)"),
                 {QString::fromLatin1(lb)});
    const auto q = evaluation::SheetQueryOf(evaluation::SheetGrid::Lehrbef, ev, QStringLiteral("O'N"), true);
    const auto ordered = gridRows(ev, q);
    ASSERT_EQ(ordered.size(), 3);
    // A position in the table's own field order: a column added before L64LB would shift it.
    const int lb = 3;  // zSNR, L64LEHK, L64LB after the id
    EXPECT_EQ((QStringList{ordered.at(0).at(lb), ordered.at(1).at(lb), ordered.at(2).at(lb)}),
              (QStringList{QStringLiteral("AA"), QStringLiteral("MM"), QStringLiteral("ZZ")}));
    const auto unordered = evaluation::SheetQueryOf(evaluation::SheetGrid::Lehrbef, ev, QStringLiteral("O'N"), false);
    // Without the flag the statement has no Order clause at all. The database then promises no
    // order, so the rows are merely counted.
    EXPECT_FALSE(unordered.statement.contains(u"Order", Qt::CaseInsensitive));
    EXPECT_EQ(gridRows(ev, unordered).size(), 3);
    // The code goes in as a bound value, never into the statement.
    EXPECT_FALSE(q.statement.contains(u"O'N"));
}

TEST_F(TeacherSheetTest, ReasonAndQualificationTexts)
{
    ev.SchoolFormCode = QStringLiteral("G ");
    // Removes rows the installed key tables may already hold for these codes, so that the texts
    // found below are the ones inserted here.
    s.keyTables(QStringLiteral("DELETE FROM Ermgrund_2014 WHERE Schlüssel IN ('901', '902')"));
    for (const auto& r : {std::array<const char*, 3>{"901", "Grund G", "G "}, {"901", "Grund R", "R "},
                          {"902", "nur Realschule", "R "}})
        s.keyTables(QStringLiteral("INSERT INTO Ermgrund_2014 (Schlüssel, Klartext, SF) VALUES (?, ?, ?)"),
                    {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
    s.keyTables(QStringLiteral("DELETE FROM Lehramt WHERE Lehramt = 'Q9'"));
    s.keyTables(QStringLiteral("INSERT INTO Lehramt (Lehramt, Klartext) VALUES ('Q9', 'Lehramt Q9')"));

    // Has to come after the inserts. The lookups that follow take nothing but a code, and the form
    // they depend on is the one set at the top of the test.
    const evaluation::SheetCodeTables t = evaluation::SheetCodeTables::Load(ev);
    // Non-teaching activities: only the school's form; without a row for it
    // the text stays empty.
    EXPECT_EQ(t.activityReason(QStringLiteral("901")), u"Grund G");
    // 902 exists for "R " only. The activities report no text for it, while the extra and missing
    // hours below find it, which shows the two rules on the same row.
    EXPECT_EQ(t.activityReason(QStringLiteral("902")), u"");
    // Extra and missing hours: any form.
    EXPECT_FALSE(t.hoursReason(QStringLiteral("902")).isEmpty());
    EXPECT_EQ(t.hoursReason(QStringLiteral("902")), u"nur Realschule");
    // Matched as the database compares codes; missing and Null codes give "".
    EXPECT_EQ(t.teachingQualification(QStringLiteral("q9 ")), u"Lehramt Q9");
    EXPECT_EQ(t.teachingQualification(QStringLiteral("??")), u"");
    EXPECT_EQ(t.teachingQualification(QVariant()), u"");
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST(TeacherSheetTextsTest, CaptionsPrintLabelsAndScale)
{
    using evaluation::SheetGrid;
    struct Caption {
        SheetGrid grid;
        const char* model;
        const char* caption;
    };
    // Both "1 " and "01" count as minutes, so the model is not compared as a plain text. The
    // caption for lessons has no unit and stays the same, and a grid without a caption gives an
    // empty text.
    const Caption captions[] = {
        {SheetGrid::Erm, "45", "nichtunterrichtliche Tätigkeiten in Std."},
        {SheetGrid::Erm, "1 ", "nichtunterrichtliche Tätigkeiten in Min."},
        {SheetGrid::Zuviel, "45", "Mehrleistung in Stunden"},
        {SheetGrid::Zuviel, "1 ", "Mehrleistung in Minuten"},
        {SheetGrid::Zuwenig, "45", "Minderleistung in Stunden"},
        {SheetGrid::Zuwenig, "01", "Minderleistung in Minuten"},
        {SheetGrid::Unterricht, "1 ", "Unterricht je Klasse und Fach"},
        {SheetGrid::Lehramt, "45", ""},
    };
    for (const Caption& c : captions)
        EXPECT_EQ(evaluation::SheetGridCaption(c.grid, QString::fromLatin1(c.model)), QString::fromUtf8(c.caption))
            << c.caption;

    // The blank that ends the hours text is part of the gap before the word, so a change to
    // SheetHoursText would shift these labels as well.
    EXPECT_EQ(evaluation::SheetPrintLabel(0, QStringLiteral("3,00 "), QStringLiteral("insgesamt")),
              u"  3,00    insgesamt");
    EXPECT_EQ(evaluation::SheetPrintLabel(1, QStringLiteral("0,00 "), QStringLiteral("insgesamt")),
              u"  0,00    insgesamt");
    // This position puts the word first and always the long one: the "insg." passed in does not
    // appear in the label.
    EXPECT_EQ(evaluation::SheetPrintLabel(2, QStringLiteral("6,50 "), QStringLiteral("insg.")),
              u"insgesamt       6,50 ");
    // The same order as the first two, with a wider gap.
    EXPECT_EQ(evaluation::SheetPrintLabel(3, QStringLiteral("3,50 "), QStringLiteral("insgesamt")),
              u"  3,50           insgesamt");

    // 12000 x 6750 on 6600 x 4700: f = min(6570/12000, 4670/6750) = 0.5475.
    const float f = evaluation::ScreenCopyScale(6600, 4700, 12000, 6750);
    // The width decides here, because 6570/12000 is smaller than 4670/6750, about 0.69. Using the
    // smaller factor for both directions keeps the proportions and fits the picture on the page.
    EXPECT_FLOAT_EQ(f, 0.5475f);
    EXPECT_EQ(static_cast<int>(12000 * f), 6570);
    // 6750 * 0.5475 is 3695.6, hence the tolerance of 1.
    EXPECT_NEAR(6750 * f, 3696, 1);
    // A picture without size gives the factor 0 instead of a division by zero.
    EXPECT_EQ(evaluation::ScreenCopyScale(6600, 4700, 0, 0), 0.0f);
}

// The PDF of a sheet printed without a printer is named by the teacher,
// whatever characters the teacher's code holds.
TEST_F(TeacherSheetTest, ThePdfStemNamesTheTeacher)
{
    // Blanks around the code are cut, and "/" and "." each become "_", so the code can add neither
    // a folder nor an extension to the name. Letters such as Ü stay. An empty code takes its
    // separator with it, leaving one underscore before the year.
    const struct {
        const char16_t* code;
        const char16_t* stem;
    } cases[] = {
        {u"ABC", u"Lehrerstammblatt_ABC_2023"},
        {u" MÜL ", u"Lehrerstammblatt_MÜL_2023"},
        {u"A/B.C", u"Lehrerstammblatt_A_B_C_2023"},
        {u"", u"Lehrerstammblatt_2023"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluation::SheetPdfStem(ev, QString::fromUtf16(c.code)), QString::fromUtf16(c.stem));
}

}  // namespace
