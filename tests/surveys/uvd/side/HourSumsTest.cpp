/*
 * Checks the sums of teaching hours per class, teacher and subject, and the rounding beneath them.
 * The tests store teaching lines for a school and let SumTeachingHours build the rows, total and
 * captions for the kind asked for. The three kinds differ in which lines they count, in how they
 * turn fractions into whole hours and in whether missing hours are an error, so a change for one
 * kind should be checked against the other two.
 */
#include "SideListFixture.h"
#include "surveys/uvd/TeachingSideLists.h"

#include <gtest/gtest.h>

using namespace surveys::uvd;
using testing_support::InstalledSchool;
using namespace uvd_testing;

namespace {

class HourSumsTest : public ::testing::Test {
protected:
    HourSumsTest() { AddOtherSchoolRows(t); }

    // One stock of lines serves several tests, so a changed hour or teacher moves the expected
    // sums in each of them. Between them the lines cover a team line, a line of grade 98 and one
    // with an empty parallel.
    void useGeneralSchool()
    {
        SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
        // Unit 0002's main line keeps a class of its own in U71XYKL, so its
        // pupil line of another class takes its hours.
        AddLines(t, QStringLiteral("100001"),
                 {"U71JG=05;U71P=A;U71WST=2.5;U71FACH=D;U71LEHK=AAA",
                  "U71UENR=0002;U71UEFZ=1;U71JG=05;U71P=A;U71XYKL=05A;U71WST=3.5;U71FACH=D;U71LEHK=BBB",
                  "U71UENR=0002;U71UEFZ=2;U71ZM=F;U71JG=06;U71P=A;U71WST=1",
                  "U71UENR=0002;U71UEFZ=3;U71ZM=T;U71JG=05;U71P=A;U71WST=1;U71LEHK=CCC",
                  "U71UENR=0003;U71JG=98;U71P=A;U71WST=2;U71FACH=SP;U71LEHK=DDD",
                  "U71UENR=0004;U71JG=07;U71P=;U71WST=1;U71FACH=E;U71LEHK=AAA",
                  "U71UENR=0005;U71UEFZ=1;U71JG=08;U71P=B;U71WST=2;U71FACH=M;U71LEHK=EEE",
                  "U71UENR=0005;U71UEFZ=2;U71ZM=F;U71JG=08;U71P=C;U71WST=2"});
    }

    InstalledSchool t;
};

// The totals differ because each kind drops other lines. Class sums leave out grade 98 and the
// line without a parallel, and the T line adds nothing to 05A, which gives 5 + 4 + 2 + 0 = 11.
// Teacher sums count the T line for CCC and reach 12. Subject sums skip lines that name no subject
// and end at 10.
TEST_F(HourSumsTest, SumsPerClassTeacherAndSubject)
{
    useGeneralSchool();
    struct Case {
        HourSumKind kind;
        bool minutes;
        const char* rows;
        const char* total;
        const char* keyCaption;
        const char* sumCaption;
        const char* window;
    };
    // 2.5 gives 2 to class and subject and 2 to its teacher, 3.5 gives 3, 3
    // and 4; the pupil line of unit 0002 takes its main line's 3.5 as 4; the
    // one of unit 0005 nothing, the main line keeping no class of its own.
    const Case cases[] = {
        {HourSumKind::Classes, false, "05A|   5 / 06A|   4 / 08B|   2 / 08C|   0", "Gesamt-Std: 11", "Klasse", "Std",
         "Stundensumme je Klasse"},
        {HourSumKind::Teachers, false, "AAA|   3 / BBB|   4 / CCC|   1 / DDD|   2 / EEE|   2", "Gesamt-Std: 12",
         "Lehrer", "Std", "Stundensumme je Lehrer"},
        {HourSumKind::Subjects, true, "D|    5 / E|    1 / M|    2 / SP|    2", "Gesamt-Min: 10", "Fach", "Min",
         "Minutensumme je Fach"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyCaption);
        const HourSumList list = SumTeachingHours(t.app, c.kind, c.minutes);
        // The description is read only when the assertion fails, that is, when the optional is
        // filled. An ASSERT also ends the whole test, unlike the EXPECTs after it.
        ASSERT_FALSE(list.failure.has_value()) << list.failure->description.toStdString();
        EXPECT_EQ(Joined(list.rows).toStdString(), c.rows);
        EXPECT_EQ(list.total.toStdString(), c.total);
        EXPECT_EQ(list.keyCaption.toStdString(), c.keyCaption);
        EXPECT_EQ(list.sumCaption.toStdString(), c.sumCaption);
        EXPECT_EQ(list.windowCaption.toStdString(), c.window);
    }
}

TEST_F(HourSumsTest, VocationalClassSumsPerShortNameWithWideSums)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    AddLines(t, QStringLiteral("100005"),
             {"U71UENR=0001;U71UEFZ=1;U71XYKL=ABC;U71TK=1;U71WST=12345",
              "U71UENR=0001;U71UEFZ=2;U71ZM=F;U71XYKL=ABC;U71TK=2;U71WST=1",
              "U71UENR=0001;U71UEFZ=3;U71ZM=F;U71XYKL=XYZ;U71WST=1",
              "U71UENR=0002;U71XYKL=ANDERE;U71WST=3", "U71UENR=0003;U71XYKL=ABC;U71TK=2;U71WST=1.9"});
    const HourSumList list = SumTeachingHours(t.app, HourSumKind::Classes, false);
    ASSERT_FALSE(list.failure.has_value());
    // A five-digit sum shows whole, its field widened.
    EXPECT_EQ(Joined(list.rows).toStdString(), "ABC|12346 / ANDERE|   3 / XYZ|12345");
    EXPECT_EQ(list.total.toStdString(), "Gesamt-Std: 24694");
}

TEST_F(HourSumsTest, ALineWithoutHoursFailsClassAndSubjectSumsOnly)
{
    useGeneralSchool();
    // U71WST is left out, so the field is empty in the database rather than 0.
    AddLines(t, QStringLiteral("100001"), {"U71UENR=0009;U71JG=09;U71P=A;U71FACH=D;U71LEHK=AAA"});
    for (HourSumKind kind : {HourSumKind::Classes, HourSumKind::Subjects}) {
        const HourSumList list = SumTeachingHours(t.app, kind, false);
        ASSERT_TRUE(list.failure.has_value());
        EXPECT_EQ(list.failure->number, 94);
        EXPECT_TRUE(list.rows.isEmpty());
        EXPECT_FALSE(HourSumFailureText(kind).isEmpty());
    }
    // The teacher sums pass over the missing hours: AAA keeps 2 + 1 = 3. Unlike the joined form
    // used elsewhere, the raw row separates its cells by a tab.
    const HourSumList teachers = SumTeachingHours(t.app, HourSumKind::Teachers, false);
    EXPECT_FALSE(teachers.failure.has_value());
    EXPECT_EQ(teachers.rows.value(0).toStdString(), "AAA\t   3");
    EXPECT_TRUE(HourSumFailureText(HourSumKind::Teachers).isEmpty());
}

TEST_F(HourSumsTest, NoCountedLineGivesTheMessage)
{
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // The other school's lines are in the table, but they must not keep the message away.
    for (HourSumKind kind : {HourSumKind::Classes, HourSumKind::Teachers, HourSumKind::Subjects})
        EXPECT_EQ(SumTeachingHours(t.app, kind, false).message, QString::fromUtf16(kNoTeachingData));
    // Grade 98 and lines without a parallel are no class lines.
    AddLines(t, QStringLiteral("100001"), {"U71JG=98;U71P=A;U71WST=2", "U71JG=05;U71P=;U71WST=1", "U71JG=05;U71WST=1"});
    EXPECT_EQ(SumTeachingHours(t.app, HourSumKind::Classes, false).message, QString::fromUtf16(kNoTeachingData));
    // The same three lines do count for the subject sums, although none of them names a subject.
    EXPECT_TRUE(SumTeachingHours(t.app, HourSumKind::Subjects, false).message.isEmpty());
}

// Rounding halves upwards would give 3 for 2.5 and 1 for 0.5; such a change would also shift the
// teacher sums, where 2.5 hours count as 2.
TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour)
{
    const std::pair<double, qint64> cases[] = {{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {2.4, 2}, {2.6, 3}, {7, 7}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

}  // namespace
