// Record 71 of two teaching units that both have follow lines, and of two
// lessons in one file that both have them: the writer keeps each unit
// together in the order of its lines' kinds and running numbers, the reader
// gives each lesson's follow lines its own main line's number.

#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "transfer/RecordOrder.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/TeachingRecordReader.h"

#include <vector>

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::kSchool;

namespace {

class TeachingUnitFollowLinesTest : public ReaderTest {
public:
    TeachingUnitFollowLinesTest()
    {
        asGymnasium(kSchool);
        t.app.school.MinutesPerUnit = 45;
        values.FileMinutesPerUnit = 45;
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.survey(QStringLiteral("DELETE FROM Satz20"));
    }

    // A stored line of grade 11 (its pupil counts are written).
    void addLine(const QString& unit, const QString& kind, const QString& running, const QString& teacher, int pupils)
    {
        const QString mark = kind == u"3" ? QStringLiteral("F") : kind == u"6" ? QStringLiteral("T") : QStringLiteral("H");
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71ZM, U71JG, U71P, U71XYKL, U71BG, U71WST, "
                                "U71FACH, U71LEHK, U71S, U71SW, U71FREMD, U71KOPN) "
                                "VALUES (?, ?, ?, ?, '11', 'a', '11a', 'GY', 2, 'D', ?, ?, 0, 0, ?)"),
                 {kSchool, unit, kind, mark, teacher, pupils, running});
    }

    // Each line of record 71 as unit|kind|teacher|pupils|running number.
    static QStringList cut(const QStringList& lines)
    {
        QStringList out;
        for (const QString& line : lines)
            out.append(QStringList{line.mid(8, 4), line.mid(12, 1), line.mid(40, 4), line.mid(44, 4), line.mid(55, 3)}
                           .join(u'|'));
        return out;
    }

    QStringList lessons()
    {
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                         QStringLiteral("SELECT U71UENR, U71UEFZ, U71ZM, U71LEHK, U71S, U71KOPN FROM Satz71 "
                                                        "WHERE zSNR = ? ORDER BY U71SatzID"),
                                         {kSchool}, 6);
    }

    void read(const QStringList& lines)
    {
        values.FileVersionCode = QStringLiteral("V730");
        const RecordFileText text(lines);
        ReaderCall call{t.app, text, values};
        ReadSatz71(call, false);
    }
};

// A line of a V730 file (98 characters) in the file's lesson "0001".
QString Line(const QString& kind, const QString& teacher, const QString& pupils, const QString& running)
{
    return RecordLine(QStringLiteral("71"), kSchool, 98,
                      {{9, QStringLiteral("0001")}, {13, kind}, {15, QStringLiteral("11")}, {17, QStringLiteral("a ")},
                       {19, QStringLiteral("1 ")}, {21, QStringLiteral("11A   ")}, {32, QStringLiteral("      2")},
                       {39, QStringLiteral("D ")}, {41, teacher}, {45, pupils}, {55, QStringLiteral("0")}, {56, running},
                       {59, QStringLiteral("Stundenplaner")}, {79, QStringLiteral("2.1")}});
}

TEST_F(TeachingUnitFollowLinesTest, TwoUnitsWithFollowLinesGoOutEachWholeInTheOrderOfItsLines)
{
    // Stored out of order: the second unit first, and within each unit
    // lines of one kind against their running numbers.
    addLine(QStringLiteral("0002"), QStringLiteral("6"), QStringLiteral("004"), QStringLiteral("BBB"), 0);
    addLine(QStringLiteral("0002"), QStringLiteral("3"), QStringLiteral("002"), QString(), 22);
    addLine(QStringLiteral("0002"), QStringLiteral("6"), QStringLiteral("003"), QStringLiteral("AAA"), 0);
    addLine(QStringLiteral("0002"), QStringLiteral("2"), QStringLiteral("001"), QStringLiteral("ABC"), 40);
    addLine(QStringLiteral("0001"), QStringLiteral("6"), QStringLiteral("004"), QStringLiteral("SCH"), 0);
    addLine(QStringLiteral("0001"), QStringLiteral("3"), QStringLiteral("003"), QStringLiteral("MUE"), 13);
    addLine(QStringLiteral("0001"), QStringLiteral("3"), QStringLiteral("002"), QStringLiteral("MUE"), 12);
    addLine(QStringLiteral("0001"), QStringLiteral("2"), QStringLiteral("001"), QStringLiteral("MUE"), 30);

    const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QStringLiteral("71"));
    ASSERT_NE(writer, nullptr);
    const QStringList lines = writeOne(*writer);
    // A pupil follow line at a gymnasium carries the teacher and the pupils
    // as a main line does; a team-teaching line its teacher only.
    EXPECT_EQ(cut(lines), (QStringList{
                              QStringLiteral("0001|2|MUE |0030|001"),
                              QStringLiteral("0001|3|MUE |0012|002"),
                              QStringLiteral("0001|3|MUE |0013|003"),
                              QStringLiteral("0001|6|SCH |0000|004"),
                              QStringLiteral("0002|2|ABC |0040|001"),
                              QStringLiteral("0002|3|    |0022|002"),
                              QStringLiteral("0002|6|AAA |0000|003"),
                              QStringLiteral("0002|6|BBB |0000|004"),
                          }));

    // Read back, each unit's follow lines stay with their own main line.
    t.survey(QStringLiteral("DELETE FROM Satz71"));
    read(lines);
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    EXPECT_EQ(lessons(), (QStringList{
                             QStringLiteral("0001|2|H|MUE|30|001"),
                             QStringLiteral("0001|3|F||12|002"),
                             QStringLiteral("0001|3|F||13|003"),
                             QStringLiteral("0001|6|T|SCH|Null|004"),
                             QStringLiteral("0002|2|H|ABC|40|001"),
                             QStringLiteral("0002|3|F||22|002"),
                             QStringLiteral("0002|6|T|AAA|Null|003"),
                             QStringLiteral("0002|6|T|BBB|Null|004"),
                         }));
}

// Lessons one after another whose lines are of the same kinds, with running
// numbers that cross from one lesson to the next: each lesson's lines go out
// together, main line first, whatever the running numbers say.
TEST_F(TeachingUnitFollowLinesTest, ConsecutiveLessonsOfTheSameLineKindsStayApart)
{
    struct Stored {
        const char* unit;
        const char* kind;
        const char* running;
        const char* teacher;
        int pupils;
    };
    const struct {
        const char* name;
        std::vector<Stored> stored;
        QStringList written;
    } cases[] = {
        {"two lessons of a single main line",
         {{"0002", "1", "001", "ABC", 40}, {"0001", "1", "002", "MUE", 30}},
         {QStringLiteral("0001|1|MUE |0030|002"), QStringLiteral("0002|1|ABC |0040|001")}},
        {"three lessons of a single main line",
         {{"0003", "1", "001", "XYZ", 7}, {"0002", "1", "002", "ABC", 40}, {"0001", "1", "003", "MUE", 30}},
         {QStringLiteral("0001|1|MUE |0030|003"), QStringLiteral("0002|1|ABC |0040|002"),
          QStringLiteral("0003|1|XYZ |0007|001")}},
        {"two lessons of a main line and a pupil line",
         {{"0002", "3", "002", "ABC", 22},
          {"0002", "2", "001", "ABC", 40},
          {"0001", "3", "004", "MUE", 12},
          {"0001", "2", "003", "MUE", 30}},
         {QStringLiteral("0001|2|MUE |0030|003"), QStringLiteral("0001|3|MUE |0012|004"),
          QStringLiteral("0002|2|ABC |0040|001"), QStringLiteral("0002|3|ABC |0022|002")}},
    };
    const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QStringLiteral("71"));
    ASSERT_NE(writer, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        for (const Stored& line : c.stored)
            addLine(QString::fromLatin1(line.unit), QString::fromLatin1(line.kind), QString::fromLatin1(line.running),
                    QString::fromLatin1(line.teacher), line.pupils);
        EXPECT_EQ(cut(writeOne(*writer)), c.written);
    }
}

TEST_F(TeachingUnitFollowLinesTest, TwoLessonsOfOneFileNumberWithFollowLinesEachTakeTheirOwnNumber)
{
    // The school has lesson 7: the file's lessons follow it, whatever
    // number the file gives them.
    addLine(QStringLiteral("0007"), QStringLiteral("1"), QStringLiteral("000"), QStringLiteral("OLD"), 5);
    t.ui.queueAnswer(platform::ui::Answer::No);  // keep the stored lesson
    read({
        Line(QStringLiteral("2"), QStringLiteral("mue"), QStringLiteral("0030"), QStringLiteral("001")),
        Line(QStringLiteral("3"), QStringLiteral("mue"), QStringLiteral("0012"), QStringLiteral("002")),
        Line(QStringLiteral("6"), QStringLiteral("sch"), QStringLiteral("0000"), QStringLiteral("003")),
        Line(QStringLiteral("2"), QStringLiteral("abc"), QStringLiteral("0040"), QStringLiteral("001")),
        Line(QStringLiteral("3"), QStringLiteral("abc"), QStringLiteral("0022"), QStringLiteral("002")),
        Line(QStringLiteral("3"), QStringLiteral("abc"), QStringLiteral("0021"), QStringLiteral("003")),
        Line(QStringLiteral("6"), QStringLiteral("xyz"), QStringLiteral("0000"), QStringLiteral("004")),
    });
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    EXPECT_EQ(lessons(), (QStringList{
                             QStringLiteral("0007|1|H|OLD|5|000"),
                             QStringLiteral("0008|2|H|MUE|30|001"),
                             QStringLiteral("0008|3|F||12|002"),
                             QStringLiteral("0008|6|T|SCH|Null|003"),
                             QStringLiteral("0009|2|H|ABC|40|001"),
                             QStringLiteral("0009|3|F||22|002"),
                             QStringLiteral("0009|3|F||21|003"),
                             QStringLiteral("0009|6|T|XYZ|Null|004"),
                         }));
    EXPECT_EQ(values.LastLessonNumber, 9);
}

}  // namespace
