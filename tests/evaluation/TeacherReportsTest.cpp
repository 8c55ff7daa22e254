/*
 * Fills an installed school's survey and key tables row by row, runs the teacher report builders
 * on them and compares the finished grid: caption, headings, widths, tab-separated rows, footers
 * and boxes. The fixture logs the school in and sets its form and time model first, because names,
 * columns and wording of a report depend on them at the moment it is built. Small helpers then
 * insert the rows, and others flatten a ReportResult into plain lists, so that one comparison
 * covers a whole report. The tests without the fixture check the number arithmetic, the value and
 * name texts, and the table that ties each report to its window.
 */
#include "core/App.h"
#include "evaluation/Evaluation.h"
#include "evaluation/SchoolRecordRefresh.h"
#include "evaluation/TeacherReports.h"
#include "StoredNumber.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using evaluation::FixedDecimal;
using evaluation::ReportResult;
using testing_support::InstalledSchool;
using testing_support::number;

namespace {

// The school the fixture logs in and the default owner of inserted rows. Tests give rows to
// "100002" where they must stay out of a report.
const QString kSchool = QStringLiteral("100001");

class TeacherReportsTest : public ::testing::Test {
protected:
    // The blank in "G " belongs to the code: the reason texts in the key tables are stored with
    // the same padded form, and the tests expect them to be found by it.
    TeacherReportsTest() { setSchool(QStringLiteral("G "), QStringLiteral("45")); }

    // The school form as the main window's load and the record refresh set it.
    void setSchool(const QString& form, const QString& model)
    {
        // May be called again in the middle of a test. Rows inserted earlier stay, which
        // HoursPerSubjectRows relies on when it changes the form for each case.
        s.logIn(kSchool);
        // The form is held twice, by the application and by the evaluation, and the group is
        // derived from it. All three are set together so that no report is built from two
        // different forms.
        s.app.school.SchoolForm = form;
        ev.SchoolFormCode = form;
        evaluation::SetSchoolFormGroup(ev, form);
        ev.TimeModelCode = model;
    }

    // Arguments left out go in as empty variants, so a test can tell a field without a value from
    // a stored 0. The three numbers are, in order, the required hours and the taught hours shown
    // under "lt. LID" and "lt. UVD".
    void teacher(const QString& code, const QVariant& last, const QVariant& first, const QVariant& ps = {},
                 const QVariant& eunt = {}, const QVariant& euvd = {}, const QString& school = kSchool)
    {
        // Values are bound instead of written into the statement, so a code such as O'N needs no
        // escaping.
        s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61PS, L61EUNT, L61EUVD) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {school, code, last, first, ps, eunt, euvd});
    }

    // A row of Satz65, Satz66 or Satz67: teacher, reason, hours.
    void hours(int table, const QString& code, const QString& reason, const QVariant& value,
               const QString& school = kSchool)
    {
        // The table must be 65, 66 or 67. Another number would still name its own table but get
        // the field names of 67: 68 would give Satz68 with L67WG and L67WSTD.
        const QString n = QString::number(table);
        const QString reasonField = table == 65 ? QStringLiteral("L65EG") : table == 66 ? QStringLiteral("L66VG")
                                                                                        : QStringLiteral("L67WG");
        const QString hoursField = table == 65 ? QStringLiteral("L65ES") : table == 66 ? QStringLiteral("L66VSTD")
                                                                                      : QStringLiteral("L67WSTD");
        // Table and field names cannot be bound, so they are joined into the text, while the
        // values still are bound. For 66 the result is INSERT INTO Satz66 (zSNR, L66LEHK, L66VG,
        // L66VSTD).
        s.survey(u"INSERT INTO Satz" + n + u" (zSNR, L" + n + u"LEHK, " + reasonField + u", " + hoursField
                     + u") VALUES (?, ?, ?, ?)",
                 {school, code, reason, value});
    }

    // Code, subject and grade are variants here, unlike in hours(), so that a test can store Null
    // as well as a blank text.
    void teaching(const QVariant& code, const QVariant& subject, const QVariant& grade, const QVariant& hours)
    {
        // The hours go into U71WST, the field whose values the report per subject is expected to
        // show. The sheet tests fill U71ZSTD instead, so the two sets of rows are not
        // interchangeable.
        s.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71JG, U71WST) VALUES (?, ?, ?, ?, ?)"),
                 {kSchool, code, subject, grade, hours});
    }

    // Writes to the key tables, not to the survey, and carries no school number. One code may be
    // added once per form, and the order of the calls matters to the reports that take the first
    // row of a code.
    void reason(const QString& code, const QString& text, const QString& form)
    {
        s.keyTables(QStringLiteral("INSERT INTO Ermgrund_2014 (Schlüssel, Klartext, SF) VALUES (?, ?, ?)"),
                    {code, text, form});
    }

    static QStringList captions(const ReportResult& r)
    {
        QStringList out;
        for (const auto& c : r.columns)
            out.append(c.caption);
        return out;
    }
    static QList<int> widths(const ReportResult& r)
    {
        QList<int> out;
        for (const auto& c : r.columns)
            out.append(c.width);
        return out;
    }
    static QList<int> aligns(const ReportResult& r)
    {
        QList<int> out;
        for (const auto& c : r.columns)
            out.append(c.align);
        return out;
    }
    // Gives each footer as "column=text". Footer columns count from 1, while the cells of a row
    // split at the tabs count from 0: "3=28" stands under the third column, the required hours.
    static QStringList footers(const ReportResult& r)
    {
        QStringList out;
        for (const auto& f : r.footers)
            out.append(QString::number(f.column) + u'=' + f.text);
        return out;
    }
    // Keeps the order of the boxes, so a comparison also fails when two boxes change places.
    static QStringList boxes(const ReportResult& r)
    {
        QStringList out;
        for (const auto& b : r.boxes)
            out.append(b.label + u'=' + b.value);
        return out;
    }

    // Must stay declared before ev: members are built in this order, and ev is built from s.app.
    // They are destroyed in reverse, so ev is gone before the application it refers to.
    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
};

// FixedDecimal holds four decimal places, so sums of hours come out exactly. Each value is rounded
// to four places before it is added, not the sum at the end.
TEST(FixedDecimalTest, SumsAndTexts)
{
    struct Case {
        QList<double> values;
        const char* text;
    };
    // The text uses a decimal comma, drops zeros at the end and does not group thousands. An empty
    // list shows that a new FixedDecimal is 0 without any assignment.
    const Case cases[] = {
        {{}, "0"},
        {{12}, "12"},
        {{0.5}, "0,5"},
        {{-1.25}, "-1,25"},
        {{0.00005}, "0,0001"},  // four places, rounded half away from zero
        {{-0.00005}, "-0,0001"},
        {{2.5, 0.75, 0.125}, "3,375"},
        {{1234567.8912}, "1234567,8912"},
    };
    for (const Case& c : cases) {
        FixedDecimal sum;
        for (double v : c.values)
            sum += FixedDecimal::fromDouble(v);
        EXPECT_EQ(sum.text(), QString::fromUtf8(c.text)) << c.text;
    }
    // What single precision gets wrong.
    FixedDecimal sum;
    // Adds 0.1 three hundred times both ways. The fixed sum takes in exactly 0,1000 each time and
    // reaches 30. The float rounds after each addition and drifts off, which the last check holds
    // on to as the reason for the type.
    float single = 0;
    for (int i = 0; i < 300; ++i) {
        sum += FixedDecimal::fromDouble(0.1);
        single += 0.1f;
    }
    EXPECT_EQ(sum.text(), u"30");
    EXPECT_NE(single, 30.0f);
}

TEST(ReportValueTextTest, StoredValuesInGermanNotation)
{
    struct Case {
        QVariant value;
        const char* text;
    };
    // An invalid variant and a Null of type Double both give an empty text, not "0". The sum 0.1 +
    // 0.2 is slightly more than 0.3 in binary, and the text must hide that. Stored texts pass
    // through with their blanks.
    const Case cases[] = {
        {QVariant(), ""},
        {QVariant(QMetaType(QMetaType::Double)), ""},
        {number(28), "28"},
        {number(25.5), "25,5"},
        {number(0.1 + 0.2), "0,3"},
        {number(-0.75), "-0,75"},
        {number(0.0000125), "0,0000125"},
        {QVariant(QStringLiteral(" 05")), " 05"},
        {QVariant(qlonglong(7)), "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluation::ReportValueText(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(ReportTeacherNameTest, NameRule)
{
    // Blanks after the last name are cut, the first name is taken as it is. "Berg  " and " Anna "
    // therefore give two blanks after the comma: one from the separator, one from the first name.
    EXPECT_EQ(evaluation::ReportTeacherName(QStringLiteral("Berg  "), QStringLiteral(" Anna "), QStringLiteral("G ")),
              u"Berg,  Anna ");
    // Two empty names still give the separator, which is why rows of unnamed teachers show ", " in
    // the tests below. At the form FW the name is left empty altogether.
    EXPECT_EQ(evaluation::ReportTeacherName({}, {}, QStringLiteral("GY")), u", ");
    EXPECT_EQ(evaluation::ReportTeacherName(QStringLiteral("Berg"), QStringLiteral("Anna"), QStringLiteral("FW")), u"");
}

TEST_F(TeacherReportsTest, HoursInTotalRowsFootersAndBoxes)
{
    // KLE goes in before BER, so the expected rows also prove the order by code. Its required
    // hours are missing on purpose.
    teacher(QStringLiteral("KLE"), {}, {}, {}, number(14), {});
    teacher(QStringLiteral("BER"), QStringLiteral("Berg   "), QStringLiteral("Anna"), number(28), number(27.5), number(26));
    teacher(QStringLiteral("BER"), QStringLiteral("Berg"), QStringLiteral("Anna"), number(1), {}, {},
            QStringLiteral("100002"));  // another school's teacher
    // What counts for BER is 3 + 1,5 + 0,25 = 4,75. The 5 hours belong to another school and must
    // not turn up in the row, the footer or the box.
    hours(65, QStringLiteral("BER"), QStringLiteral("510"), number(3));
    hours(65, QStringLiteral("BER"), QStringLiteral("520"), number(1.5));
    hours(65, QStringLiteral("ber"), QStringLiteral("520"), number(0.25));  // the code as a criterion finds it
    hours(65, QStringLiteral("BER"), QStringLiteral("520"), {});             // an empty value adds nothing
    hours(65, QStringLiteral("BER"), QStringLiteral("510"), number(5), QStringLiteral("100002"));
    hours(66, QStringLiteral("BER"), QStringLiteral("170"), number(2));
    hours(67, QStringLiteral("KLE"), QStringLiteral("370"), number(0.75));

    const ReportResult r = evaluation::TeacherHoursInTotal(ev);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.caption, u"Lehrerstunden gesamt");
    // Cells are code, name, required hours, the sums from Satz65, Satz66 and Satz67, then the two
    // taught hours. A sum without rows shows 0, while a stored field without a value shows
    // nothing.
    EXPECT_EQ(r.rows, (QStringList{QStringLiteral("BER\tBerg, Anna\t28\t4,75\t2\t0\t27,5\t26"),
                                   // both names empty; empty hours leave the cell and the total alone
                                   QStringLiteral("KLE\t, \t\t0\t0\t0,75\t14\t")}));
    // The footers add up the columns: 27,5 + 14 = 41,5 in column 7, and 26 alone in column 8
    // because KLE has no value there. Column 2, the names, gets no footer.
    EXPECT_EQ(footers(r), (QStringList{QStringLiteral("1=Summe"), QStringLiteral("3=28"), QStringLiteral("4=4,75"),
                                       QStringLiteral("5=2"), QStringLiteral("6=0,75"), QStringLiteral("7=41,5"),
                                       QStringLiteral("8=26")}));
    // The boxes repeat the first four totals only; the taught hours have no box.
    EXPECT_EQ(boxes(r), (QStringList{QStringLiteral("Gesamtstunden=28"),
                                     QStringLiteral("nichtunterrichtliche\r\nTätigkeiten\r\n(Std.)=4,75"),
                                     QStringLiteral("Mehrleistung\r\n(Std.)=2"),
                                     QStringLiteral("Minderleistung\r\n(Std.)=0,75")}));
    // "Summe" is a text and aligned like the text columns, the totals like the columns of numbers
    // above them.
    for (const auto& f : r.footers)
        EXPECT_EQ(f.align, f.column == 1 ? 0 : 1);
}

// The time model changes the wording, not the figures: 28 stays 28 under both "Stunden" and
// "Minuten", since nothing is converted.
TEST_F(TeacherReportsTest, HoursInTotalLayoutPerTimeModel)
{
    teacher(QStringLiteral("BER"), QStringLiteral("Berg"), QStringLiteral("Anna"), number(28));
    struct Case {
        const char* model;
        const char* caption;
        QStringList columns;
        QStringList boxLabels;
    };
    const Case cases[] = {
        {"45", "Lehrerstunden gesamt",
         {QStringLiteral("Abk."), QStringLiteral("Name, Vorname"), QStringLiteral("Stunden-\r\nsoll"),
          QStringLiteral("nicht-\r\nunterrichtliche\r\nTätigkeiten\r\n(Std.)"), QStringLiteral("Mehr-\r\nleistung\r\n(Std.)"),
          QStringLiteral("Minder-\r\nleistung\r\n(Std.)"), QStringLiteral("Ert. Unt.\r\nlt. LID"),
          QStringLiteral("Ert. Unt.\r\nlt. UVD")},
         {QStringLiteral("Gesamtstunden"), QStringLiteral("nichtunterrichtliche\r\nTätigkeiten\r\n(Std.)"),
          QStringLiteral("Mehrleistung\r\n(Std.)"), QStringLiteral("Minderleistung\r\n(Std.)")}},
        {"1 ", "Lehrerminuten gesamt",
         {QStringLiteral("Abk."), QStringLiteral("Name, Vorname"), QStringLiteral("Stunden-\r\nsoll in Minuten"),
          QStringLiteral("nicht-\r\nunterrichtliche\r\nTätigkeiten\r\n(Min.)"), QStringLiteral("Mehr-\r\nleistung\r\n(Min.)"),
          QStringLiteral("Minder-\r\nleistung\r\n(Min.)"), QStringLiteral("Ert. Unt.\r\nlt. LID"),
          QStringLiteral("Ert. Unt.\r\nlt. UVD")},
         {QStringLiteral("Gesamtminuten"), QStringLiteral("nichtunterrichtliche\r\nTätigkeiten\r\n(Min.)"),
          QStringLiteral("Mehrleistung\r\n(Min.)"), QStringLiteral("Minderleistung\r\n(Min.)")}},
    };
    for (const Case& c : cases) {
        // Only the model changes between the cases, so it is set directly, without logging in
        // again.
        ev.TimeModelCode = QString::fromUtf8(c.model);
        const ReportResult r = evaluation::TeacherHoursInTotal(ev);
        EXPECT_EQ(r.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(captions(r), c.columns) << c.model;
        EXPECT_EQ(widths(r), (QList<int>{750, 2500, 800, 1200, 800, 800, 800, 800}));
        EXPECT_EQ(aligns(r), (QList<int>{0, 0, 1, 1, 1, 1, 1, 1}));
        // The columns add up to 8450, and the grid is 305 wider: 750 + 2500 + 800 + 1200 + 4 * 800
        // + 305 = 8755. The other reports keep the same surplus of 305.
        EXPECT_EQ(r.GridWidth(), 8755);
        QStringList labels;
        for (const auto& b : r.boxes)
            labels.append(b.label);
        EXPECT_EQ(labels, c.boxLabels) << c.model;
        EXPECT_EQ(r.rows, QStringList{QStringLiteral("BER\tBerg, Anna\t28\t0\t0\t0\t\t")});  // values as stored
    }
}

TEST_F(TeacherReportsTest, HoursInTotalWithoutTeachersAndAtAWaldorfSchool)
{
    // No teacher has been inserted yet. An empty report is not an error: the window still gets its
    // headings.
    const ReportResult none = evaluation::TeacherHoursInTotal(ev);
    // Without rows the caption and headings still stand.
    EXPECT_EQ(none.caption, u"Lehrerstunden gesamt");
    EXPECT_EQ(none.columns.size(), 8);
    EXPECT_TRUE(none.rows.isEmpty());
    // Without rows there is no line of totals at all, whereas the boxes remain and show "0"
    // instead of an empty value.
    EXPECT_TRUE(none.footers.isEmpty());
    EXPECT_EQ(boxes(none).size(), 4);
    for (const auto& b : none.boxes) {
        EXPECT_FALSE(b.label.isEmpty());
        EXPECT_EQ(b.value, u"0");
    }

    // At this form the name cell is empty, without even the ", " separator. The column itself
    // stays, so the cells behind it do not move.
    setSchool(QStringLiteral("FW"), QStringLiteral("45"));
    teacher(QStringLiteral("LIN"), QStringLiteral("Linde"), QStringLiteral("Eva"), number(24));
    const ReportResult fw = evaluation::TeacherHoursInTotal(ev);
    EXPECT_EQ(fw.columns.size(), 8);
    EXPECT_EQ(fw.rows, QStringList{QStringLiteral("LIN\t\t24\t0\t0\t0\t\t")});
}

// Checks the exact sum on both routes: down the column over 300 teachers, and within one teacher's
// cell over 300 activities.
TEST_F(TeacherReportsTest, HoursInTotalAddsExactly)
{
    // 300 teachers with 0,1 required hours and one teacher with 300
    // activities of 0,1: single precision gives 30,00002 and the like.
    for (int i = 0; i < 300; ++i)
        teacher(u"T" + QString::number(i).rightJustified(3, u'0'), QStringLiteral("N"), QStringLiteral("V"), number(0.1));
    // All activities go to T000. Codes are filled up to three digits so that text order equals
    // number order and T000 is the first row; without the zeros T10 would sort before T2.
    for (int i = 0; i < 300; ++i)
        hours(65, QStringLiteral("T000"), QStringLiteral("510"), number(0.1));
    const ReportResult r = evaluation::TeacherHoursInTotal(ev);
    // Stops the test here if the count is wrong, because the next check takes the first row.
    ASSERT_EQ(r.rows.size(), 300);
    EXPECT_TRUE(r.rows.first().startsWith(u"T000\tN, V\t0,1\t30\t"));
    // mid(1, 2) skips the "Summe" entry and takes the totals of required hours and activities.
    EXPECT_EQ(footers(r).mid(1, 2), (QStringList{QStringLiteral("3=30"), QStringLiteral("4=30")}));
    EXPECT_EQ(r.boxes.at(0).value, u"30");
    EXPECT_EQ(r.boxes.at(1).value, u"30");
}

// One row per line of Satz71, neither merged nor summed. A line needs a teacher code and a
// subject, and a blank text counts as missing just like Null.
TEST_F(TeacherReportsTest, HoursPerSubjectRows)
{
    teacher(QStringLiteral("BER"), QStringLiteral("Berg  "), QStringLiteral("Anna"));
    teacher(QStringLiteral("O'N"), QStringLiteral("O'Neill"), QStringLiteral("Ian"));
    teaching(QStringLiteral("BER"), QStringLiteral("D"), QStringLiteral("05"), number(4));
    teaching(QStringLiteral("BER"), QStringLiteral("D"), QStringLiteral("05"), number(4));  // twice: two rows
    teaching(QStringLiteral("  "), QStringLiteral("M"), QStringLiteral("06"), number(3));   // no teacher
    teaching({}, QStringLiteral("M"), QStringLiteral("06"), number(3));
    teaching(QStringLiteral("BER"), QStringLiteral(" "), QStringLiteral("07"), number(1));  // no subject
    teaching(QStringLiteral("BER"), {}, QStringLiteral("07"), number(1));
    // A missing grade does not remove the line; its cell is left empty.
    teaching(QStringLiteral("O'N"), QStringLiteral("E"), {}, number(2.5));
    // The code has no row in Satz61, yet the line stays with ", " as its name. The reason reports
    // differ here: they drop such rows. The blank after "E" is kept in the cell.
    teaching(QStringLiteral("XYZ"), QStringLiteral("E "), QStringLiteral("08"), {});        // no teacher row

    struct Case {
        const char* form;
        const char* model;
        QStringList captions;
        QList<int> widths;
        QList<bool> visible;
        int gridWidth;
        QStringList rows;
    };
    // The same four lines with and without the grade. At the form BK the grade is missing from the
    // row itself, not merely hidden, so the hours move up into the fourth cell.
    const QStringList fiveCells = {QStringLiteral("BER\tBerg, Anna\tD\t05\t4"), QStringLiteral("BER\tBerg, Anna\tD\t05\t4"),
                                   QStringLiteral("O'N\tO'Neill, Ian\tE\t\t2,5"), QStringLiteral("XYZ\t, \tE \t08\t")};
    const QStringList fourCells = {QStringLiteral("BER\tBerg, Anna\tD\t4"), QStringLiteral("BER\tBerg, Anna\tD\t4"),
                                   QStringLiteral("O'N\tO'Neill, Ian\tE\t2,5"), QStringLiteral("XYZ\t, \tE \t")};
    // At BK the fourth column takes over the hours heading, and the fifth has no caption and is
    // invisible. Widths and alignments belong to the position, so they stay as they are. Only the
    // visible columns count for the grid: 5720 + 305 = 6025 with all five, 4920 + 305 = 5225
    // without the last.
    const Case cases[] = {
        {"GY", "45",
         {QStringLiteral("Kürzel"), QStringLiteral("Name, Vorname"), QStringLiteral("Fach"), QStringLiteral("Jahrgang"),
          QStringLiteral("Stunden")},
         {800, 2500, 800, 820, 800}, {true, true, true, true, true}, 6025, fiveCells},
        {"GY", "1 ",
         {QStringLiteral("Kürzel"), QStringLiteral("Name, Vorname"), QStringLiteral("Fach"), QStringLiteral("Jahrgang"),
          QStringLiteral("Minuten")},
         {800, 2500, 800, 820, 800}, {true, true, true, true, true}, 6025, fiveCells},
        {"BK", "45",
         {QStringLiteral("Kürzel"), QStringLiteral("Name, Vorname"), QStringLiteral("Fach"), QStringLiteral("Stunden"),
          QString()},
         {800, 2500, 800, 820, 800}, {true, true, true, true, false}, 5225, fourCells},
        {"BK", "1 ",
         {QStringLiteral("Kürzel"), QStringLiteral("Name, Vorname"), QStringLiteral("Fach"), QStringLiteral("Minuten"),
          QString()},
         {800, 2500, 800, 820, 800}, {true, true, true, true, false}, 5225, fourCells},
    };
    // The lines are inserted once and read under each form and model, so differences between the
    // cases come from the settings alone.
    for (const Case& c : cases) {
        setSchool(QString::fromUtf8(c.form), QString::fromUtf8(c.model));
        const ReportResult r = evaluation::TeacherHoursPerSubject(ev);
        const std::string name = std::string(c.form) + "/" + c.model;
        EXPECT_EQ(r.caption, u"Unterrichtsstunden im Fach") << name;
        EXPECT_EQ(captions(r), c.captions) << name;
        EXPECT_EQ(widths(r), c.widths) << name;
        EXPECT_EQ(aligns(r), (QList<int>{0, 0, 2, 2, 1})) << name;
        QList<bool> visible;
        for (const auto& col : r.columns)
            visible.append(col.visible);
        EXPECT_EQ(visible, c.visible) << name;
        EXPECT_EQ(r.GridWidth(), c.gridWidth) << name;
        EXPECT_EQ(r.rows, c.rows) << name;
        EXPECT_TRUE(r.footers.isEmpty());
    }

    setSchool(QStringLiteral("FW"), QStringLiteral("45"));
    const ReportResult fw = evaluation::TeacherHoursPerSubject(ev);
    // The row at index 2 is O'N, after the two of BER. Its five cells show that FW keeps the grade
    // column and empties just the name.
    ASSERT_EQ(fw.rows.size(), 4);
    EXPECT_EQ(fw.rows.at(2), u"O'N\t\tE\t\t2,5");
}

// A teacher without lines in Satz71 gives no row. The five columns with an empty error tell this
// case apart from a failed read, where the columns are missing too.
TEST_F(TeacherReportsTest, HoursPerSubjectWithoutLines)
{
    teacher(QStringLiteral("BER"), QStringLiteral("Berg"), QStringLiteral("Anna"));
    const ReportResult r = evaluation::TeacherHoursPerSubject(ev);
    EXPECT_EQ(r.caption, u"Unterrichtsstunden im Fach");
    EXPECT_EQ(r.columns.size(), 5);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_TRUE(r.error.isEmpty());
}

TEST_F(TeacherReportsTest, ANullCodeFindsNoRows)
{
    // A criterion "L65LEHK = ''" finds no row whose code is Null.
    teacher(QStringLiteral("X"), QStringLiteral("Ohne"), QStringLiteral("Kürzel"), number(10));
    // teacher() and hours() take the code as a text, so both rows are first written with X and
    // then set to Null.
    s.survey(QStringLiteral("UPDATE Satz61 SET L61LEHK = Null WHERE L61LEHK = 'X'"));
    hours(65, QStringLiteral("X"), QStringLiteral("510"), number(1));
    s.survey(QStringLiteral("UPDATE Satz65 SET L65LEHK = Null WHERE L65LEHK = 'X'"));
    // Both codes are Null, but Null does not equal Null in a criterion: the activity of 1 hour is
    // not added and the cell shows 0. The teacher is listed all the same, with an empty code.
    EXPECT_EQ(evaluation::TeacherHoursInTotal(ev).rows, QStringList{QStringLiteral("\tOhne, Kürzel\t10\t0\t0\t0\t\t")});
}

// Two kinds of failure: a sum that fails costs only its own cell, while failing to read the
// report's rows costs the whole grid.
TEST_F(TeacherReportsTest, UnreadableTablesAreReported)
{
    teacher(QStringLiteral("BER"), QStringLiteral("Berg"), QStringLiteral("Anna"), number(28));
    hours(66, QStringLiteral("BER"), QStringLiteral("170"), number(2));
    // A sum that cannot be read is named as a domain sum names it; the
    // report goes on without it.
    s.survey(QStringLiteral("DROP TABLE Satz65"));
    // The failure is announced in a message and the cell falls back to 0. The 2 extra hours from
    // Satz66 are still read afterwards.
    const ReportResult total = evaluation::TeacherHoursInTotal(ev);
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.lastMessage().text.startsWith(u"Fehler bei DSum: ")) << s.ui.lastMessage().text.toStdString();
    // This literal holds real tab characters instead of \t escapes. An editor that turns tabs into
    // blanks would break the comparison.
    EXPECT_EQ(total.rows, QStringList{QStringLiteral("BER	Berg, Anna	28	0	2	0		")});

    // The report's own rows: no grid, the engine's text for the window.
    s.survey(QStringLiteral("DROP TABLE Satz71"));
    // This failure goes into the result's error text, which a caller has to check before using the
    // columns.
    const ReportResult perSubject = evaluation::TeacherHoursPerSubject(ev);
    EXPECT_FALSE(perSubject.error.isEmpty());
    EXPECT_TRUE(perSubject.columns.isEmpty());
    EXPECT_TRUE(perSubject.rows.isEmpty());
}

// The activities, extra and missing hours share one set of rows.
class ReasonReportsTest : public TeacherReportsTest {
protected:
    // Adds rows without clearing old ones, so a test that calls it twice has to empty the teachers
    // and reasons in between. The rows go in unsorted so that the expected order must come from
    // the report.
    void fill(int table)
    {
        teacher(QStringLiteral("BER"), QStringLiteral("Berg "), QStringLiteral("Anna"));
        teacher(QStringLiteral("KLE"), QStringLiteral("Klein"), QStringLiteral("Jonas"));
        // The second KLE row must not double the hours of KLE: the expected lists hold its reason
        // 902 once.
        teacher(QStringLiteral("KLE"), QStringLiteral("Klein"), QStringLiteral("Jonas"));  // a code twice
        hours(table, QStringLiteral("KLE"), QStringLiteral("902"), number(1.5));
        hours(table, QStringLiteral("BER"), QStringLiteral("903"), number(1));
        hours(table, QStringLiteral("BER"), QStringLiteral("901"), number(2));
        hours(table, QStringLiteral("BER"), QStringLiteral("901"), number(2));  // two equal rows
        // ZZZ appears in none of the expected lists: hours whose code has no teacher are left out.
        hours(table, QStringLiteral("ZZZ"), QStringLiteral("901"), number(9));  // no teacher row
        hours(table, QStringLiteral("BER"), QStringLiteral("901"), number(7), QStringLiteral("100002"));
        // 901 has a row for another form first; 903 only for another form.
        reason(QStringLiteral("901"), QStringLiteral("Grund A am Gymnasium"), QStringLiteral("GY"));
        // Added after the GY text on purpose. A lookup by form gives "Grund A", one that takes the
        // first row gives "Grund A am Gymnasium", so the tests can tell the two rules apart.
        reason(QStringLiteral("901"), QStringLiteral("Grund A"), QStringLiteral("G "));
        reason(QStringLiteral("902"), QStringLiteral("Grund B"), QStringLiteral("G "));
        reason(QStringLiteral("903"), QStringLiteral("Grund C"), QStringLiteral("GY"));
    }
};

// ReductionsByReason switches both the order of the rows and the order of the columns; the values
// stay the same.
TEST_F(ReasonReportsTest, NonTeachingActivitiesPerTeacherAndByReason)
{
    fill(65);
    struct Case {
        bool byReason;
        const char* model;
        QStringList captions;
        QList<int> widths;
        QStringList rows;
    };
    // By teacher, BER comes with 901, 901, 903 and then KLE with 902. By reason, KLE's 902 moves
    // between them. The text of 903 stays empty in both because it exists for GY only, and two
    // equal rows remain two.
    const Case cases[] = {
        {false, "45",
         {QStringLiteral("Name, Vorname"), QStringLiteral("Text"), QStringLiteral("Kürzel"), QStringLiteral("Grund"),
          QStringLiteral("Stunden")},
         {2500, 6500, 800, 700, 780},
         {QStringLiteral("Berg, Anna\tGrund A\tBER\t901\t2"), QStringLiteral("Berg, Anna\tGrund A\tBER\t901\t2"),
          QStringLiteral("Berg, Anna\t\tBER\t903\t1"), QStringLiteral("Klein, Jonas\tGrund B\tKLE\t902\t1,5")}},
        {true, "1 ",
         {QStringLiteral("Grund"), QStringLiteral("Text"), QStringLiteral("Kürzel"), QStringLiteral("Name, Vorname"),
          QStringLiteral("Minuten")},
         {700, 6500, 800, 2500, 780},
         {QStringLiteral("901\tGrund A\tBER\tBerg, Anna\t2"), QStringLiteral("901\tGrund A\tBER\tBerg, Anna\t2"),
          QStringLiteral("902\tGrund B\tKLE\tKlein, Jonas\t1,5"), QStringLiteral("903\t\tBER\tBerg, Anna\t1")}},
    };
    for (const Case& c : cases) {
        ev.ReductionsByReason = c.byReason;
        ev.TimeModelCode = QString::fromUtf8(c.model);
        const ReportResult r = evaluation::NonTeachingActivities(ev);
        EXPECT_EQ(r.caption, u"Ermäßigungsstunden aufgrund nichtunterrichtlicher Tätigkkeiten");
        EXPECT_EQ(captions(r), c.captions) << c.byReason;
        EXPECT_EQ(widths(r), c.widths) << c.byReason;
        EXPECT_EQ(aligns(r), (QList<int>{0, 0, 0, 0, 1}));
        // One figure serves both layouts, since the same five widths are only rearranged: 11280 +
        // 305 = 11585.
        EXPECT_EQ(r.GridWidth(), 11585);
        EXPECT_EQ(r.rows, c.rows) << c.byReason;
    }

    setSchool(QStringLiteral("FW"), QStringLiteral("45"));
    // setSchool does not touch this switch, and the last case left it on.
    ev.ReductionsByReason = false;
    // At FW both the name and the text are empty: the name by the name rule, the text because no
    // reason is stored for this form.
    EXPECT_EQ(evaluation::NonTeachingActivities(ev).rows.first(), u"\t\tBER\t901\t2");
}

// Both reports share layout and rules and differ in table and caption, so the builder is passed as
// a function pointer. They do not follow ReductionsByReason but are sorted by reason.
TEST_F(ReasonReportsTest, ExtraAndMissingHoursByReason)
{
    struct Case {
        int table;
        ReportResult (*build)(evaluation::Evaluation&);
        const char* caption;
    };
    const Case cases[] = {
        {66, evaluation::ExtraHours, "Mehrleistung je Lehrer"},
        {67, evaluation::MissingHours, "Minderleistung je Lehrer"},
    };
    for (const Case& c : cases) {
        // Built before fill(), while this case's table is still empty.
        const ReportResult none = c.build(ev);  // no rows: caption and headings all the same
        EXPECT_EQ(none.caption, QString::fromUtf8(c.caption)) << c.table;
        EXPECT_EQ(none.columns.size(), 5) << c.table;
        EXPECT_TRUE(none.rows.isEmpty()) << c.table;
        fill(c.table);
        ev.TimeModelCode = QStringLiteral("1 ");  // the last header stays "Stunden"
        const ReportResult r = c.build(ev);
        EXPECT_EQ(r.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(captions(r), (QStringList{QStringLiteral("Grund"), QStringLiteral("Text"), QStringLiteral("Kürzel"),
                                            QStringLiteral("Name, Vorname"), QStringLiteral("Stunden")}));
        EXPECT_EQ(widths(r), (QList<int>{700, 7000, 800, 2500, 750}));
        EXPECT_EQ(aligns(r), (QList<int>{0, 0, 0, 0, 1}));
        EXPECT_EQ(r.GridWidth(), 12055);
        // The reason text without a form condition: the first row of the code.
        EXPECT_EQ(r.rows, (QStringList{QStringLiteral("901\tGrund A am Gymnasium\tBER\tBerg, Anna\t2"),
                                       QStringLiteral("901\tGrund A am Gymnasium\tBER\tBerg, Anna\t2"),
                                       QStringLiteral("902\tGrund B\tKLE\tKlein, Jonas\t1,5"),
                                       QStringLiteral("903\tGrund C\tBER\tBerg, Anna\t1")}))
            << c.table;
        // Gives the second round the same teachers and reasons as the first. The hours need no
        // clearing because each case has its own table. The * is the engine's wildcard and covers
        // 901 to 903.
        s.survey(QStringLiteral("DELETE * FROM Satz61"));
        s.keyTables(QStringLiteral("DELETE * FROM Ermgrund_2014 WHERE Schlüssel Like '90*'"));
    }
}

TEST(TeacherReportTableTest, WindowsAndStatusTexts)
{
    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
    struct Case {
        const char* window;
        const char* hours;
        const char* minutes;
        const char* print;
        bool captionBar;
    };
    // The first two windows change their loading text with the time model; the other three have
    // the same text in both columns.
    const Case cases[] = {
        {"frmLehrerGesamt", "Ermittle Lehrerstunden", "Ermittle Lehrerminuten", "Drucke Lehrerdaten gesamt", true},
        {"frmStdjeFachuJahrg", "Ermittle Wochenstunden", "Ermittle Wochenminuten", "Drucke Lehrerdaten gesamt", true},
        {"frmLehrerErm", "Ermittle Ermäßigungsstunden", "Ermittle Ermäßigungsstunden",
         "Drucke nichtunterrichtliche Tätigkeiten", true},
        {"frmLehrerZuv", "Ermittle Lehrerstunden", "Ermittle Lehrerstunden", "Drucke Mehrleistung", true},
        {"frmLehrerZuwenig", "Ermittle Lehrerstunden", "Ermittle Lehrerstunden", "Drucke Minderleistung", false},
    };
    // Catches a report that was added to the list without a row here; the loop alone would only
    // find missing ones.
    EXPECT_EQ(evaluation::TeacherReports().size(), std::size(cases));
    for (const Case& c : cases) {
        const evaluation::TeacherReport* r = evaluation::FindTeacherReport(QString::fromUtf8(c.window));
        ASSERT_NE(r, nullptr) << c.window;
        // loadStatus reads the model when it is called, so the same report entry gives both texts.
        ev.TimeModelCode = QStringLiteral("45");
        EXPECT_EQ(r->loadStatus(ev), QString::fromUtf8(c.hours));
        ev.TimeModelCode = QStringLiteral("1 ");
        EXPECT_EQ(r->loadStatus(ev), QString::fromUtf8(c.minutes));
        EXPECT_EQ(QStringView(r->printStatus), QString::fromUtf8(c.print));
        EXPECT_EQ(r->captionBarAsDesigned, c.captionBar);
    }
    // An unknown window gives a null pointer, so callers have to check before using the result.
    EXPECT_EQ(evaluation::FindTeacherReport(QStringLiteral("frmLstamm2")), nullptr);
}

}  // namespace
