#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "transfer/RecordOrder.h"
#include "transfer/reader/FieldSpots.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/RecordLineCheck.h"
#include "transfer/reader/TeachingRecordReader.h"

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::kSchool;
using platform::ui::Answer;

namespace {

class TeachingReaderTest : public ReaderTest {
public:
    TeachingReaderTest()
    {
        asGymnasium(kSchool);
        t.app.school.MinutesPerUnit = 45;  // the hour model, as the file's
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.survey(QStringLiteral("DELETE FROM Satz20"));
    }

    void read(const QString& version, const QStringList& lines, bool deleteFirst = false)
    {
        values.FileVersionCode = version;
        const RecordFileText text(lines);
        ReaderCall call{t.app, text, values};
        ReadSatz71(call, deleteFirst);
    }

    QStringList rows(const QString& statement, int columns)
    {
        return testing_support::RowTexts(*t.app.db.SurveyDb, statement, {kSchool}, columns);
    }

    QStringList lessons()
    {
        return rows(QStringLiteral("SELECT U71UENR, U71ZM, U71JG, U71P, U71TK, U71XYKL, U71WST, U71FACH, U71LEHK, U71S, U71FREMD, U71KOPN "
                                   "FROM Satz71 WHERE zSNR = ? ORDER BY U71SatzID"),
                    12);
    }
};

// A current teaching line (98 characters): follow-line number, grade,
// class, part class, class code, hours, subject, teacher, pupils, flag,
// coupling and software at their positions.
QString Lesson(const QString& follow, const QString& grade, const QString& cls, const QString& code, const QString& hours,
               const QString& subject, const QString& teacher, const QString& pupils, const QString& software = QStringLiteral("Stundenplaner"))
{
    return RecordLine(QStringLiteral("71"), kSchool, 98,
                      {{9, QStringLiteral("0001")}, {13, follow}, {15, grade}, {17, cls}, {19, QStringLiteral("1 ")}, {21, code},
                       {32, hours.rightJustified(7)}, {39, subject}, {41, teacher}, {45, pupils}, {55, QStringLiteral("0")},
                       {56, QStringLiteral("012")}, {59, software}, {79, QStringLiteral("2.1")}});
}

TEST_F(TeachingReaderTest, LessonNumbersLineKindsAndColumns)
{
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR) VALUES (?, '0042')"), {kSchool});
    t.ui.queueAnswer(Answer::No);  // keep the stored lessons
    read(QStringLiteral("V730"), {
        Lesson(QStringLiteral("2 "), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("      "), QStringLiteral("2"),
               QStringLiteral("A3"), QStringLiteral("mue"), QStringLiteral("0025")),
        Lesson(QStringLiteral("3 "), QStringLiteral("05"), QStringLiteral("b"), QStringLiteral("05B   "), QStringLiteral("2"),
               QStringLiteral("A3"), QStringLiteral("mue"), QStringLiteral("0012")),
        Lesson(QStringLiteral("6 "), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("05A   "), QStringLiteral("1"),
               QStringLiteral("D "), QStringLiteral("sch"), QStringLiteral("0003")),
        Lesson(QStringLiteral("4 "), QStringLiteral("06"), QStringLiteral("c"), QStringLiteral("06C   "), QStringLiteral("3"),
               QStringLiteral("M "), QStringLiteral("abc"), QStringLiteral("0020")),
        Lesson(QStringLiteral("1 "), QStringLiteral("07"), QStringLiteral("d"), QStringLiteral("07D   "), QStringLiteral("3"),
               QStringLiteral("xx"), QStringLiteral("abc"), QStringLiteral("0020")),
        Lesson(QStringLiteral("1 "), QStringLiteral("08"), QStringLiteral("e"), QStringLiteral("08E   "), QStringLiteral("1"),
               QStringLiteral("E "), QStringLiteral("abc"), QStringLiteral("0020")),
    });
    // A blank class code takes grade and class; an "F" line has no teacher and
    // no hours, a "T" line no class and no pupils, a line of kind "4" is a
    // main line without teacher.
    EXPECT_EQ(lessons(), (QStringList{
                             QStringLiteral("0042|Null|Null|Null|Null|Null|Null|Null|Null|Null|Null|Null"),
                             QStringLiteral("0043|H|05|a|1|05a|2|A|MUE|25|0|012"),
                             QStringLiteral("0043|F|05|b|1|05B|Null|||12|0|012"),
                             QStringLiteral("0043|T|||||1|D|SCH|Null|0|012"),
                             QStringLiteral("0044|H|06|c|1|06C|3|M||20|0|012"),
                             QStringLiteral("0046|H|08|e|1|08E|1|E|ABC|20|0|012"),
                         }));
    // The "XX" line is logged; its number is not handed out again.
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_EQ(values.LastLessonNumber, 46);
    EXPECT_EQ(rows(QStringLiteral("SELECT I20BELEG, Trim(I20SVS), Trim(I20SVSVR), I20IDAT FROM Satz20 WHERE zSNR = ?"), 4),
              QStringList{QStringLiteral("UVD|Stundenplaner|2.1|121226")});
}

// The new lessons are numbered after the school's highest one; when that
// number cannot be read the lines are rejected with its failure, not
// numbered from 1 again beside the stored ones.
TEST_F(TeachingReaderTest, AHighestLessonNumberThatCannotBeReadRejectsTheLines)
{
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR) VALUES (?, '0042')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR) VALUES (?, 'x1')"), {kSchool});
    t.ui.queueAnswer(Answer::No);  // keep the stored lessons
    read(QStringLiteral("V730"), {
        Lesson(QStringLiteral("2 "), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("05A   "), QStringLiteral("2"),
               QStringLiteral("A3"), QStringLiteral("mue"), QStringLiteral("0025")),
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT U71UENR FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR"), 1),
              (QStringList{QStringLiteral("0042"), QStringLiteral("x1")}));
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected.front().contains(QStringLiteral("Typen unverträglich"))) << rejected.front().toStdString();
}

// The school's lines are replaced only by lines of record 71 that the file
// brings: a file without one asks nothing and leaves the school's lines and
// the import log's entry of its teaching data as they are, whatever was
// answered before the reading; a file with one replaces both, numbering
// from the first lesson again.
TEST_F(TeachingReaderTest, OnlyAFileThatBringsTeachingLinesReplacesTheSchools)
{
    const QString teacher = RecordLine(QStringLiteral("61"), kSchool, 104, {{9, QStringLiteral("ABCD")}});
    const QString lesson = Lesson(QStringLiteral("1 "), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("05A   "),
                                  QStringLiteral("2"), QStringLiteral("D "), QStringLiteral("abc"), QStringLiteral("0025"));
    const QStringList kept{QStringLiteral("0007|M|ALT"), QStringLiteral("0008|E|ALT")};
    const QStringList keptLog{QStringLiteral("UVD|Altplaner")};
    const struct {
        const char* name;
        QStringList lines;
        std::optional<bool> answeredBefore;
        QStringList lessons;
        QStringList log;
    } cases[] = {
        {"a teacher's line alone, nothing answered", {teacher}, std::nullopt, kept, keptLog},
        {"a teacher's line alone, Ja answered", {teacher}, true, kept, keptLog},
        {"no line at all, Ja answered", {}, true, kept, keptLog},
        {"a teaching line, Ja answered", {teacher, lesson}, true, {QStringLiteral("0001|D|ABC")},
         {QStringLiteral("UVD|Stundenplaner")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.survey(QStringLiteral("DELETE FROM Satz20"));
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71FACH, U71LEHK) VALUES (?, '0007', 'H', 'M', 'ALT')"),
                 {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71FACH, U71LEHK) VALUES (?, '0008', 'H', 'E', 'ALT')"),
                 {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS) VALUES (?, 'UVD', 'Altplaner')"), {kSchool});
        t.ui.messages.clear();
        values.TeachingDeleteAnswer = c.answeredBefore;
        read(QStringLiteral("V730"), c.lines, true);
        EXPECT_EQ(rows(QStringLiteral("SELECT U71UENR, U71FACH, U71LEHK FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR"), 3),
                  c.lessons);
        EXPECT_EQ(rows(QStringLiteral("SELECT I20BELEG, Trim(I20SVS) FROM Satz20 WHERE zSNR = ?"), 2), c.log);
        EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.messages.value(0).text.toStdString();
    }
}

TEST_F(TeachingReaderTest, HoursConvertedBetweenTheModels)
{
    struct Case {
        int fileMinutes, schoolMinutes;
        QString hours;
        QString stored;
    };
    // Kept to hundredths in the school's model: a half hour is never made a
    // whole one.
    for (const Case& c : {Case{45, 1, QStringLiteral("2"), QStringLiteral("90")}, Case{1, 45, QStringLiteral("90"), QStringLiteral("2")},
                          Case{1, 45, QStringLiteral("100"), QStringLiteral("2.22")},
                          Case{1, 45, QStringLiteral("112.5"), QStringLiteral("2.5")},
                          Case{45, 1, QStringLiteral("1.5"), QStringLiteral("67.5")},
                          Case{45, 45, QStringLiteral("2.5"), QStringLiteral("2.5")},
                          Case{45, 45, QStringLiteral("1.50"), QStringLiteral("1.5")},
                          Case{45, 45, QStringLiteral("20.25"), QStringLiteral("20.25")},
                          Case{45, 45, QStringLiteral("3"), QStringLiteral("3")}}) {
        values.FileMinutesPerUnit = c.fileMinutes;
        t.app.school.MinutesPerUnit = c.schoolMinutes;
        t.ui.queueAnswer(Answer::Yes);  // the stored lessons go first
        read(QStringLiteral("V730"), {Lesson(QStringLiteral("1 "), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("05A"), c.hours,
                                             QStringLiteral("D "), QStringLiteral("abc"), QStringLiteral("0001"))});
        EXPECT_EQ(rows(QStringLiteral("SELECT U71UENR, U71WST FROM Satz71 WHERE zSNR = ?"), 2), QStringList{u"0001|" + c.stored})
            << c.fileMinutes << " " << c.hours.toStdString();
    }
}

// A school's own unit with half hours, a line of pupils and a team-teaching
// line, as its file carries them ("0001.50"): every line keeps its hours,
// in the department reading (which counts them as the lines' counted hours
// too) and outside it.
TEST_F(TeachingReaderTest, HalfHoursOfAUnitAndItsFollowLinesAreKept)
{
    for (const bool department : {true, false}) {
        SCOPED_TRACE(department ? "department reading" : "teaching file");
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        values.RecordFileImportActive = department;
        values.FileMinutesPerUnit = 45;
        read(QStringLiteral("V730"),
             {Lesson(QStringLiteral("2 "), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("05A   "), QStringLiteral("0001.50"),
                     QStringLiteral("M "), QStringLiteral("abc"), QStringLiteral("0025")),
              Lesson(QStringLiteral("3 "), QStringLiteral("05"), QStringLiteral("b"), QStringLiteral("05B   "), QStringLiteral("0000.00"),
                     QStringLiteral("M "), QStringLiteral("    "), QStringLiteral("0004")),
              Lesson(QStringLiteral("6 "), QStringLiteral("  "), QStringLiteral(" "), QStringLiteral("      "), QStringLiteral("0001.50"),
                     QStringLiteral("M "), QStringLiteral("sch"), QStringLiteral("    ")),
              Lesson(QStringLiteral("1 "), QStringLiteral("06"), QStringLiteral("c"), QStringLiteral("06C   "), QStringLiteral("0002.50"),
                     QStringLiteral("E "), QStringLiteral("abc"), QStringLiteral("0020"))});
        const QString counted = department ? QStringLiteral("%1") : QStringLiteral("Null");
        EXPECT_EQ(rows(QStringLiteral("SELECT U71UENR, U71ZM, U71WST, U71ZSTD, U71LEHK FROM Satz71 WHERE zSNR = ? ORDER BY U71SatzID"), 5),
                  (QStringList{u"0001|H|1.5|" + counted.arg(u"1.5") + u"|ABC", QStringLiteral("0001|F|Null|Null|"),
                               u"0001|T|1.5|" + counted.arg(u"1.5") + u"|SCH", u"0002|H|2.5|" + counted.arg(u"2.5") + u"|ABC"}));
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    }
}

TEST_F(TeachingReaderTest, ImportLogOnceAndNeverInADepartmentReading)
{
    const QString named = Lesson(QStringLiteral("1 "), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("05A"), QStringLiteral("1"),
                                 QStringLiteral("D "), QStringLiteral("abc"), QStringLiteral("0001"));
    read(QStringLiteral("V730"), {named});
    t.ui.queueAnswer(Answer::No);
    read(QStringLiteral("V730"), {named});
    EXPECT_EQ(rows(QStringLiteral("SELECT Trim(I20SVS) FROM Satz20 WHERE zSNR = ?"), 1), QStringList{QStringLiteral("Stundenplaner")});
    // Without a software name: "Unbekannte Software"; a Yes removes the log rows of the teaching data too.
    t.ui.queueAnswer(Answer::Yes);
    read(QStringLiteral("V730"), {Lesson(QStringLiteral("1 "), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("05A"), QStringLiteral("1"),
                                         QStringLiteral("D "), QStringLiteral("abc"), QStringLiteral("0001"), QString(20, u' '))});
    EXPECT_EQ(rows(QStringLiteral("SELECT I20SVS, I20SVSVR FROM Satz20 WHERE zSNR = ?"), 2), QStringList{QStringLiteral("Unbekannte Software|")});
    // A department reading writes no log row.
    t.survey(QStringLiteral("DELETE FROM Satz20"));
    values.RecordFileImportActive = true;
    t.ui.queueAnswer(Answer::No);
    read(QStringLiteral("V730"), {named});
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), kSchool), 0);
    EXPECT_EQ(t.ui.pendingAnswers(), 0);
}

TEST_F(TeachingReaderTest, OldLayoutsByLineLength)
{
    // A V660 line of 55 characters: class of one, part class of one, no software.
    const QString line55 = RecordLine(QStringLiteral("71"), kSchool, 55,
                                      {{9, QStringLiteral("0001")}, {13, QStringLiteral("1 ")}, {15, QStringLiteral("05")}, {17, QStringLiteral("a")},
                                       {18, QStringLiteral("2")}, {19, QStringLiteral("      ")}, {25, QStringLiteral("GY ")},
                                       {30, QStringLiteral("      3")}, {37, QStringLiteral("D ")}, {39, QStringLiteral("abc ")},
                                       {43, QStringLiteral("0020")}, {53, QStringLiteral("1")}, {54, QStringLiteral("07")}});
    // A line of 52 characters: no course of education; the line ends after
    // the flag (a blank counts as set) and before the coupling number.
    const QString line52 = RecordLine(QStringLiteral("71"), kSchool, 50,
                                      {{9, QStringLiteral("0002")}, {13, QStringLiteral("1 ")}, {15, QStringLiteral("06")}, {17, QStringLiteral("b")},
                                       {18, QStringLiteral(" ")}, {19, QStringLiteral("06B   ")}, {27, QStringLiteral("      2")},
                                       {34, QStringLiteral("E ")}, {36, QStringLiteral("xyz ")}, {40, QStringLiteral("0010")}});
    read(QStringLiteral("V660"), {line55, line52});
    EXPECT_EQ(rows(QStringLiteral("SELECT U71UENR, U71P, U71TK, U71XYKL, U71BG, U71WST, U71FACH, U71LEHK, U71S, U71FREMD, U71KOPN "
                                  "FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR"),
                   11),
              (QStringList{QStringLiteral("0001|a|02|05a|GY|3|D|ABC|20|-1|07"), QStringLiteral("0002|b| |06B||2|E|XYZ|10|-1|  ")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Trim(I20SVS) FROM Satz20 WHERE zSNR = ?"), 1), QStringList{QStringLiteral("Unbekannte Software")});
}

// The writer's lines read back, in the hour and the minute model (courses
// of the upper grades, whose pupil counts the file carries).
TEST_F(TeachingReaderTest, WrittenLessonsComeBack)
{
    for (const int minutes : {45, 1}) {
        SCOPED_TRACE(minutes);
        t.app.school.MinutesPerUnit = minutes;
        values.FileMinutesPerUnit = minutes;
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        const QString insert = QStringLiteral(
            "INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71ZM, U71JG, U71P, U71TK, U71XYKL, U71BG, U71AG, U71WST, U71FACH, "
            "U71LEHK, U71S, U71SW, U71FREMD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const int hours = minutes == 45 ? 3 : 135;
        t.survey(insert, {kSchool, QStringLiteral("0001"), QStringLiteral("2"), QStringLiteral("H"), QStringLiteral("11"), QStringLiteral("a"),
                          QStringLiteral("01"), QStringLiteral("11a01"), QStringLiteral("GY"), QStringLiteral("01"), hours, QStringLiteral("D"),
                          QStringLiteral("MUE"), 25, 12, false});
        t.survey(insert, {kSchool, QStringLiteral("0001"), QStringLiteral("3"), QStringLiteral("F"), QStringLiteral("11"), QStringLiteral("b"),
                          QString(), QStringLiteral("11b"), QStringLiteral("GY"), QString(), QVariant(), QStringLiteral("D"), QString(), 5, 2, false});
        t.survey(insert, {kSchool, QStringLiteral("0002"), QStringLiteral("1"), QStringLiteral("H"), QStringLiteral("12"), QStringLiteral("c"),
                          QString(), QStringLiteral("12c"), QStringLiteral("GY"), QStringLiteral("02"), hours, QStringLiteral("M"),
                          QStringLiteral("ABC"), 20, 10, true});
        const QString query = QStringLiteral("SELECT U71UENR, U71UEFZ, U71ZM, U71JG, U71P, U71XYKL, U71BG, U71AG, U71WST, U71FACH, U71LEHK, "
                                             "U71S, U71SW, U71FREMD FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR, U71UEFZ");
        const QStringList before = rows(query, 14);
        const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QStringLiteral("71"));
        ASSERT_NE(writer, nullptr);
        const QStringList lines = writeOne(*writer);
        ASSERT_EQ(lines.size(), 3);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        read(QStringLiteral("V730"), lines);
        EXPECT_EQ(rows(query, 14), before);
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    }
}

// The writer leaves the subject blank on a team-teaching line at every
// school, on a pupil line at most school forms, and on any line whose
// subject is not stored: the line check of a current file takes all of
// them, and the reader stores them without a subject. A line that breaks
// its layout still keeps its unit out.
TEST_F(TeachingReaderTest, LinesWithoutASubjectPassTheLineCheck)
{
    struct Case {
        const char* name;
        void (TeachingReaderTest::*school)(const QString&);
        const char* school_number;
        QVariant pupilLineSubject;  // as the teaching window stores it
        QVariant mainLineSubject;
        const char* stored;         // U71ZM and U71FACH of the lines read back
    };
    const Case cases[] = {
        {"vocational college", &TeachingReaderTest::asVocationalCollege, "100005", QVariant(), QStringLiteral("D"), "H D,F ,T "},
        {"adult-education college", &TeachingReaderTest::asAdultEducationCollege, "100006", QVariant(),
         QStringLiteral("D"), "H D,F ,T "},
        {"gymnasium", &TeachingReaderTest::asGymnasium, "100002", QStringLiteral("D"), QStringLiteral("D"), "H D,F D,T "},
        {"a main line without subject", &TeachingReaderTest::asGymnasium, "100002", QStringLiteral("D"), QVariant(),
         "H ,F D,T "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString school = QString::fromLatin1(c.school_number);
        (this->*c.school)(school);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        const QString insert = QStringLiteral(
            "INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71ZM, U71JG, U71P, U71XYKL, U71WST, U71FACH, U71LEHK, U71S, "
            "U71SW) VALUES (?, '0001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        t.survey(insert, {school, QStringLiteral("2"), QStringLiteral("H"), QStringLiteral("11"), QStringLiteral("a"),
                          QStringLiteral("11a"), 3, c.mainLineSubject, QStringLiteral("MUE"), 25, 12});
        t.survey(insert, {school, QStringLiteral("3"), QStringLiteral("F"), QStringLiteral("11"), QStringLiteral("b"),
                          QStringLiteral("11b"), QVariant(), c.pupilLineSubject, QVariant(), 5, 2});
        t.survey(insert, {school, QStringLiteral("6"), QStringLiteral("T"), QVariant(), QVariant(), QVariant(), 3,
                          QVariant(), QStringLiteral("ABC"), QVariant(), QVariant()});
        const QStringList lines = writeOne(testing_support::writerOf("71"));
        ASSERT_EQ(lines.size(), 3);

        const RecordFileText text(lines);
        const QList<core::reading::RefusedLine> refused = CheckRecordLines(text, school, LayoutCheck::Current);
        EXPECT_TRUE(refused.isEmpty()) << core::reading::RefusedLinesText(refused).toStdString();

        t.survey(QStringLiteral("DELETE FROM Satz71"));
        rejected.clear();
        read(QStringLiteral("V730"), lines, true);
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
        EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb,
                                            QStringLiteral("SELECT U71ZM & ' ' & U71FACH FROM Satz71 WHERE zSNR = ? "
                                                           "ORDER BY U71KOPN"),
                                            {school}, 1)
                      .join(u','),
                  QString::fromLatin1(c.stored));

        // Hours that are no number on the team line: that line is refused,
        // and its unit with it.
        QStringList broken = lines;
        broken[2].replace(31, 7, QStringLiteral("00x0.00"));
        const QList<core::reading::RefusedLine> unit =
            CheckRecordLines(RecordFileText(broken), school, LayoutCheck::Current);
        EXPECT_EQ(core::reading::RefusedLineCount(unit), 3) << core::reading::RefusedLinesText(unit).toStdString();
    }
}

// The reader takes the fields its check took, and stores no line that
// check refuses (hours or a coupling number that are no number), naming the
// field: in a file of the current version, and in an older file, whose line
// is checked where its version puts the fields.
TEST_F(TeachingReaderTest, ACurrentLineIsStoredOnlyAsItsCheckTookIt)
{
    QString hours = Lesson(QStringLiteral("1 "), QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("05A"),
                           QStringLiteral("00x3.00"), QStringLiteral("D "), QStringLiteral("abc"), QStringLiteral("0001"));
    QString coupling = Lesson(QStringLiteral("1 "), QStringLiteral("06"), QStringLiteral("b"), QStringLiteral("06B"),
                              QStringLiteral("2"), QStringLiteral("M "), QStringLiteral("abc"), QStringLiteral("0001"));
    coupling.replace(55, 3, QStringLiteral("K12"));
    const QString good = Lesson(QStringLiteral("1 "), QStringLiteral("07"), QStringLiteral("c"), QStringLiteral("07C"),
                                QStringLiteral("3"), QStringLiteral("E "), QStringLiteral("abc"), QStringLiteral("0001"));
    read(QStringLiteral("V730"), {hours, coupling, good});
    EXPECT_EQ(rows(QStringLiteral("SELECT U71XYKL, U71WST, U71KOPN FROM Satz71 WHERE zSNR = ?"), 3),
              QStringList{QStringLiteral("07C|3|012")});
    ASSERT_EQ(rejected.size(), 2);
    EXPECT_TRUE(rejected[0].startsWith(u"Feld U71WST: ")) << rejected[0].toStdString();
    EXPECT_TRUE(rejected[1].startsWith(u"Feld U71KOPN: ")) << rejected[1].toStdString();

    t.survey(QStringLiteral("DELETE FROM Satz71"));
    rejected.clear();
    read(QStringLiteral("V710"), {coupling, good});
    EXPECT_EQ(rows(QStringLiteral("SELECT U71XYKL, U71WST, U71KOPN FROM Satz71 WHERE zSNR = ?"), 3),
              QStringList{QStringLiteral("07C|3|012")});
    EXPECT_EQ(rejected, QStringList{QStringLiteral("Feld U71KOPN: „K12“ ist keine Zahl")});
}

// The places found once per length of line give each field of record 71
// exactly as cutting the whole line does, for every version and length
// (fields that end early, fields a length leaves out) and for lengths met
// again after others.
TEST_F(TeachingReaderTest, FieldPlacesAgreeWithTheCutLine)
{
    enum class Field : std::size_t { kClass, kPart, kCourse, kCoupling, kSoftware, kSoftwareVersion, kCount };
    const std::array<const char16_t*, 6> columns{u"U71P", u"U71TK", u"U71BG", u"U71KOPN", u"Software", u"SoftwareVersion"};
    QString full;
    for (int i = 0; i < 120; ++i)
        full.append(QChar(u'A' + i % 26));
    for (const char* version : {"V650", "V660", "V700", "V710", "V730"}) {
        SCOPED_TRACE(version);
        values.FileVersionCode = QString::fromLatin1(version);
        FieldSpots<Field> spots(Record71Layout(), columns);
        for (const int length : {98, 40, 52, 53, 55, 56, 60, 98, 120, 52}) {
            SCOPED_TRACE(length);
            const QString line = QStringLiteral("71") + kSchool + full.left(length - 8);
            const CutContext context{values, t.app, length, false, 0};
            spots.fit(context);
            const PlainRecord cut = CutLine(line, Record71Layout(), context);
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const QString column = QString::fromUtf16(columns[i]);
                SCOPED_TRACE(column.toStdString());
                const Field f = static_cast<Field>(i);
                EXPECT_EQ(spots.has(f), cut.find(column) != nullptr);
                EXPECT_EQ(spots.text(line, f), cut.text(column));
                EXPECT_EQ(spots.position(f), FieldPosition(Record71Layout(), context, column));
            }
        }
    }
}

}  // namespace
