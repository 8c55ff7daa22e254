/*
 * Checks how the lines of a lesson in Satz71 are numbered, and how a follow line is added from the
 * teaching window. Each test inserts lines with recognisable start values, runs one function for
 * the current school, 100001, and compares the rows read back as joined texts, so a value that
 * should not change is checked along with those that should. The second fixture builds on the
 * first and adds a loaded teaching window, whose selected grid row decides which lesson gets the
 * new line.
 */
#include "core/forms/TeachingLines.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"
#include "support/FakeForms.h"
#include "support/InstalledSchool.h"
#include "support/ValueText.h"

#include <gtest/gtest.h>

using namespace core;
using testing_support::FakeTeachingGrid;
using testing_support::FakeWindow;
using testing_support::InstalledSchool;
using testing_support::text;

namespace {

QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out.append(QString::fromUtf8(t));
    return out;
}

// Filled by position in the tests, so the order of the members must stay as it is.
struct Line {
    const char* school;
    const char* lesson;  // U71UENR
    const char* kind;    // U71ZM
    const char* order;   // U71UEFZ
    // A QVariant, because follow lines often have no hours of their own: an empty one is stored as
    // Null, which is not the same as 0.
    QVariant hours;      // U71WST
    const char* teacher; // U71LEHK
};

class TeachingLinesTest : public ::testing::Test {
protected:
    // U71KOPN starts as 'xxx', so a line the numbering never wrote is easy to tell. U71S and U71SW
    // get fixed values, which shows later whether a new line copies them.
    void add(const QList<Line>& lines)
    {
        for (const Line& l : lines) {
            t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71UEFZ, U71WST, U71LEHK, U71KOPN, U71S, "
                                    "U71SW) VALUES (?, ?, ?, ?, ?, ?, 'xxx', 5, 2)"),
                     {QLatin1String(l.school), QLatin1String(l.lesson), QLatin1String(l.kind),
                      QLatin1String(l.order), l.hours, QLatin1String(l.teacher)});
        }
    }

    // "U71ZM U71UEFZ U71KOPN" of the school's lines, in entry order.
    QStringList numbering(const QString& school)
    {
        // The lesson number comes first in each text, as in "0002 T 6 004". Rows keep the order in
        // which they were added, which need not be the order in which they are numbered.
        QStringList out;
        auto rows = t.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT U71UENR, U71ZM, U71UEFZ, U71KOPN FROM Satz71 WHERE zSNR = ? ORDER BY U71SatzID"),
            {school});
        EXPECT_TRUE(rows.ok());
        for (auto& rs = *rows.value(); !rs.eof(); (void)rs.moveNext()) {
            QStringList fields;
            for (const char* f : {"U71UENR", "U71ZM", "U71UEFZ", "U71KOPN"})
                fields.append(text(rs.value(QLatin1String(f))));
            out.append(fields.join(u' '));
        }
        return out;
    }

    InstalledSchool t;
};

TEST_F(TeachingLinesTest, LessonsAreNumberedWithTheirFollowLines)
{
    add({
        {"100001", "0001", "H", "1", 2.0, "AB"},
        {"100001", "0002", "T", "6", 3.0, "CD"},
        {"100001", "0002", "F", "3", QVariant(), "EF"},
        {"100001", "0002", "H", "1", 3.0, "GH"},  // still marked as a lesson without follow lines
        {"100001", "0002", "F", "3", QVariant(), "IJ"},
        {"100001", "0003", "F", "3", QVariant(), "KL"},  // no main line
        {"100001", "0004", "H", "2", 1.0, "MN"},         // marked with follow lines that are gone
        {"100001", "0005", "X", "9", 1.0, "OP"},         // an unknown kind stays as it is
        {"100002", "0001", "H", "1", 2.0, "QR"},
        {"100002", "0001", "F", "3", QVariant(), "ST"},
    });
    RenumberUvdFollowLines(t.app);
    // Numbers follow U71UEFZ, not entry: in lesson 0002 the T line (6) was entered first but gets
    // 004, after H with 001 and the F lines (3) with 002 and 003. The main line's U71UEFZ becomes
    // 2 with follow lines and 1 without, where its number is 000. In lesson 0003 the F line still
    // gets 002, as 001 belongs to a main line even if there is none.
    EXPECT_EQ(numbering(QStringLiteral("100001")), lines({
                                                        "0001 H 1 000",
                                                        "0002 T 6 004",
                                                        "0002 F 3 002",
                                                        "0002 H 2 001",
                                                        "0002 F 3 003",
                                                        "0003 F 3 002",
                                                        "0004 H 1 000",
                                                        "0005 X 9 xxx",
                                                    }));
    // Other schools' lines stay as they were.
    EXPECT_EQ(numbering(QStringLiteral("100002")), lines({"0001 H 1 xxx", "0001 F 3 xxx"}));
    // The first entry is the wait text and the last the ready text, so the status line is set back
    // after the work.
    EXPECT_EQ(t.ui.statusHistory.first(), QStringLiteral("Korrigiere UVD-Daten, bitte warten..."));
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// Lines the numbering passes over (an unknown kind, a kind in the wrong case)
// neither end the walk nor count as follow lines: the lines after them in the
// walk are numbered all the same.
TEST_F(TeachingLinesTest, LinesPassedOverDoNotStopTheNumbering)
{
    add({
        {"100001", "0001", "h", "1", 1.0, "AB"},  // "H" as the database compares it: no follow line
        {"100001", "0001", "H", "2", 1.0, "CD"},
        {"100001", "0002", "X", "0", 1.0, "EF"},  // first in its lesson's walk
        {"100001", "0002", "H", "1", 2.0, "GH"},
        {"100001", "0002", "F", "3", QVariant(), "IJ"},
        {"100001", "0003", "H", "1", 1.0, "KL"},
    });
    RenumberUvdFollowLines(t.app);
    // In lesson 0001 the "h" line is not counted, so H becomes 1 with 000 as if it stood alone. In
    // lesson 0002 the X line comes first and uses up no number: H still gets 001 and F 002.
    EXPECT_EQ(numbering(QStringLiteral("100001")), lines({
                                                        "0001 h 1 xxx",
                                                        "0001 H 1 000",
                                                        "0002 X 0 xxx",
                                                        "0002 H 2 001",
                                                        "0002 F 3 002",
                                                        "0003 H 1 000",
                                                    }));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// Running numbers keep three digits past the ninth follow line.
TEST_F(TeachingLinesTest, RunningNumbersPastNineKeepThreeDigits)
{
    QList<Line> added{{"100001", "0001", "H", "1", 2.0, "AB"}};
    for (int i = 0; i < 10; ++i)
        added.append({"100001", "0001", "F", "3", QVariant(), "CD"});
    add(added);
    RenumberUvdFollowLines(t.app);
    QStringList expected{QStringLiteral("0001 H 2 001")};
    // Pads with zeros to three digits: 2 gives "002" and 11 gives "011". The main line has 001, so
    // ten follow lines end at 011.
    for (int k = 2; k <= 11; ++k)
        expected << QStringLiteral("0001 F 3 %1").arg(k, 3, 10, QLatin1Char('0'));
    // The follow lines are alike: which of them gets which number is open.
    QStringList numbered = numbering(QStringLiteral("100001"));
    // Sorting both lists leaves the pairing open but still demands that each number occurs exactly
    // once.
    numbered.sort();
    expected.sort();
    EXPECT_EQ(numbered, expected);
}

TEST_F(TeachingLinesTest, RenumberingFailureIsShown)
{
    add({{"100001", "0001", "H", "1", 2.0, "AB"}});
    // Without this field the renumbering cannot run, and the database error 3061 must appear in
    // the message.
    ASSERT_TRUE(t.app.db.SurveyDb->dropField(QStringLiteral("Satz71"), QStringLiteral("U71KOPN")).ok());
    RenumberUvdFollowLines(t.app);
    ASSERT_EQ(t.ui.messages.size(), 1);
    const auto& m = t.ui.lastMessage();
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Fehler beim Update der UVD-Daten\r\nFehler = "))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("\r\nFehlercode = 3061"))) << m.text.toStdString();
    EXPECT_EQ(m.title, QStringLiteral("Fehler"));
    EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
    // The status line must be set back on the failure path too, or the wait text would stay on
    // screen.
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
}

// The renumbering writes only lines whose numbers change, and the lines it
// numbered before a failure keep their numbers.
TEST_F(TeachingLinesTest, LinesNumberedBeforeAFailureStayNumbered)
{
    // Lesson 0001 has a follow line, so both of its lines need new numbers and are written before
    // the failing lesson is reached.
    add({{"100001", "0001", "H", "1", 2.0, "AB"},
         {"100001", "0001", "F", "3", QVariant(), "CD"},
         {"100001", "0002", "H", "1", 1.0, "EF"},
         {"100001", "0003", "H", "1", 1.0, "GH"}});
    t.survey(QStringLiteral("UPDATE Satz71 SET U71KOPN = '000' WHERE U71UENR = '0002'"));
    // Line 0002 needs no change, so the fault on it is never met; 0003 fails.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz71"), QStringLiteral("UPDATE"),
                                  QStringLiteral("OLD.U71UENR IN ('0002', '0003')"));
    RenumberUvdFollowLines(t.app);
    EXPECT_EQ(numbering(QStringLiteral("100001")),
              lines({"0001 H 2 001", "0001 F 3 002", "0002 H 1 000", "0003 H 1 xxx"}));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Update der UVD-Daten")));
}

TEST_F(TeachingLinesTest, HighestLessonNumberOfTheSchool)
{
    // A school without lines gives 0, not an error, so a caller can count up from it.
    EXPECT_EQ(MaxLessonNumber(t.app).value(), 0);
    add({{"100001", "0012", "H", "1", 1.0, ""},
         {"100001", "0003", "H", "1", 1.0, ""},
         {"100002", "0099", "H", "1", 1.0, ""}});
    // The text "0012" is returned as the number 12, and the higher 0099 of the other school is
    // ignored.
    EXPECT_EQ(MaxLessonNumber(t.app).value(), 12);
}

// Adds a loaded teaching window whose grid shows five lines. Grid rows count from 1: row 1 is
// lesson 11, rows 2 to 4 are lesson 12 in the order H, F, T, and row 5 is lesson 13.
class AddFollowLineTest : public TeachingLinesTest {
protected:
    void SetUp() override
    {
        add({
            {"100001", "0011", "H", "1", 4.0, "AA"},
            {"100001", "0012", "H", "2", 2.5, "AB"},
            {"100001", "0012", "F", "3", QVariant(), "CD"},
            {"100001", "0012", "T", "6", 1.0, "EF"},
            {"100001", "0013", "H", "1", 3.0, "GH"},
        });
        // None of the lines has 9 hours, so a 9 read back later means that the counted hours of
        // that line were not worked out again.
        t.survey(QStringLiteral("UPDATE Satz71 SET U71ZSTD = 9 WHERE zSNR = '100001'"));
        // The order of this query decides which line a grid row stands for, and the row numbers in
        // the tests rely on it.
        t.app.UvdGridSql = {QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR, U71UEFZ"),
                            {QStringLiteral("100001")}};
        window.grid = std::make_unique<FakeTeachingGrid>();
        window.grid->setRows(t.app.db.SurveyDb->openRecordset(t.app.UvdGridSql.statement, t.app.UvdGridSql.params).value());
        // Filling the grid here counts as well; from zero, the tests see only what AddFollowLine
        // does.
        window.grid->rowsSet = 0;
    }

    // The lines of lesson 12 as "U71ZM U71UEFZ U71WST U71ZSTD U71LEHK U71S U71SW".
    QStringList lesson12()
    {
        // Null is written as <Null> and an empty text as nothing, so an empty teacher shows as two
        // spaces in a row.
        QStringList out;
        auto rows = t.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = '100001' AND U71UENR = '0012' ORDER BY U71SatzID"));
        EXPECT_TRUE(rows.ok());
        for (auto& rs = *rows.value(); !rs.eof(); (void)rs.moveNext()) {
            QStringList fields;
            for (const char* f : {"U71ZM", "U71UEFZ", "U71WST", "U71ZSTD", "U71LEHK", "U71S", "U71SW"})
                fields.append(text(rs.value(QLatin1String(f))));
            out.append(fields.join(u' '));
        }
        return out;
    }

    // Registers itself with t.app.forms, which exists by then because t belongs to the base class.
    FakeWindow window{t.app.forms, QStringLiteral("frmUVD223")};
};

TEST_F(AddFollowLineTest, PupilFollowLineUnderAFollowLineCountsTheMainLinesHours)
{
    window.grid->row = 3;  // the pupil follow line of lesson 12
    ASSERT_TRUE(AddFollowLine(t.app, QStringLiteral("F")).ok());
    // The selected line has no hours, so the main line's 2.5 is used, both for the F line already
    // there and for the new one. The H and T lines keep their 9. The new line has no teacher, and
    // U71S and U71SW are not copied.
    EXPECT_EQ(lesson12(), lines({
                              "H 2 2.5 9 AB 5 2",
                              "F 3 <Null> 2.5 CD 5 2",
                              "T 6 1 9 EF 5 2",
                              "F 3 <Null> 2.5 <Null> <Null> <Null>",
                          }));
    EXPECT_EQ(t.app.forms.ActiveSurveyForm, &window);
    // The window shows the rows again, on the row it was on.
    EXPECT_EQ(window.grid->rowsSet, 1);
    // The five lines from SetUp and the new one, so the rows were read again and not just shown
    // again. An edit open in the grid is cancelled once on the way.
    EXPECT_EQ(window.grid->rows->recordCount(), 6);
    EXPECT_EQ(window.grid->editsCancelled, 1);
    EXPECT_EQ(window.grid->row, 3);
}

TEST_F(AddFollowLineTest, PupilFollowLineWhileTheTeacherWindowIsOpenHasAnEmptyTeacher)
{
    FakeWindow teachers(t.app.forms, QStringLiteral("frmLID123"));
    // The teacher window was loaded later and would otherwise count as the active survey window;
    // opening this one again makes it the last.
    t.app.forms.opened(&window);  // the teaching window is the one the user works in
    window.grid->row = 2;         // the main line of lesson 12
    ASSERT_TRUE(AddFollowLine(t.app, QStringLiteral("F")).ok());
    // The teacher is an empty text here, where the same call without the teacher window leaves
    // Null.
    EXPECT_EQ(lesson12().last(), QStringLiteral("F 3 <Null> 2.5  <Null> <Null>"));
}

TEST_F(AddFollowLineTest, TeamTeachingLineCountsTheLinesOwnHours)
{
    window.grid->row = 2;  // the main line of lesson 12
    ASSERT_TRUE(AddFollowLine(t.app, QStringLiteral("T")).ok());
    // Here H and T lines are worked out from their own hours, 2.5 and 1, while the F line keeps
    // its 9. The new line has no hours, so its counted hours are Null too, and its teacher is
    // empty even without the teacher window.
    EXPECT_EQ(lesson12(), lines({
                              "H 2 2.5 2.5 AB 5 2",
                              "F 3 <Null> 9 CD 5 2",
                              "T 6 1 1 EF 5 2",
                              "T 6 <Null> <Null>  <Null> <Null>",
                          }));
    // Other lessons keep their counted hours.
    EXPECT_EQ(text(t.surveyValue(QStringLiteral("SELECT U71ZSTD FROM Satz71 WHERE U71UENR = '0011'"))), QStringLiteral("9"));
}

TEST_F(AddFollowLineTest, NothingHappensWithoutATeachingWindow)
{
    // Two situations are covered: another survey window is loaded, and then none at all. Both
    // calls report success and the five lines stay five.
    window.unload();
    FakeWindow classes(t.app.forms, QStringLiteral("frmKLD323"));
    EXPECT_TRUE(AddFollowLine(t.app, QStringLiteral("F")).ok());
    classes.unload();
    EXPECT_TRUE(AddFollowLine(t.app, QStringLiteral("T")).ok());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz71"), QStringLiteral("100001")), 5);
}

}  // namespace
