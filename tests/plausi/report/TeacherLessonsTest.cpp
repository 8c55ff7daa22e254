/*
 * Checks the lookup of lesson lines by teacher code against five Satz71 lines that the set-up adds
 * through line(). unitsOf() turns the loaded rows into a sorted list of unit numbers, which the
 * first test compares for several codes, while the second asks for a single number. Both tests end
 * on the status line and busy cursor left by their last lookup, so the order of the calls counts.
 */
#include "ReportFixture.h"

#include "plausi/report/TeacherLessons.h"

using plausi::report::FirstTeacherLessonNumber;
using plausi::report::LoadTeacherLessonNumbers;
using testing_support::ReportTest;

namespace {

class TeacherLessonsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Lines of "AB", of "AB " with a trailing blank, of "ABC", and of
        // "AB" at another school.
        line(QStringLiteral("100001"), QStringLiteral("0001"), QStringLiteral("AB"));
        line(QStringLiteral("100001"), QStringLiteral("0002"), QStringLiteral("AB "));
        line(QStringLiteral("100001"), QStringLiteral("0003"), QStringLiteral("AB"));
        line(QStringLiteral("100001"), QStringLiteral("0004"), QStringLiteral("ABC"));
        line(QStringLiteral("100002"), QStringLiteral("0009"), QStringLiteral("AB"));
    }

    void line(const QString& school, const QString& unit, const QString& teacher)
    {
        insert(QStringLiteral("Satz71"), {{QStringLiteral("zSNR"), school},
                                          {QStringLiteral("U71UENR"), unit},
                                          {QStringLiteral("U71ZM"), QStringLiteral("H")},
                                          {QStringLiteral("U71LEHK"), teacher},
                                          {QStringLiteral("U71FACH"), QStringLiteral("D")}});
    }

    QStringList unitsOf(const QString& teacher)
    {
        QStringList units;
        for (const auto& row : LoadTeacherLessonNumbers(app(), teacher)) {
            units.append(row.U71UENR);
            EXPECT_TRUE(row.U71LEHK.isEmpty() && row.U71FACH.isEmpty());  // the unit number alone
        }
        // The order in which the rows arrive is not part of the check, so the units are compared
        // sorted.
        units.sort();
        return units;
    }
};

TEST_F(TeacherLessonsTest, OnlyLinesOfTheSameCodeAndLengthAtTheSchoolCount)
{
    // 0009 has the same code but belongs to school 100002, and 0002 differs by its trailing blank,
    // so both stay out.
    EXPECT_EQ(unitsOf(QStringLiteral("AB")), (QStringList{QStringLiteral("0001"), QStringLiteral("0003")}));
    EXPECT_EQ(unitsOf(QStringLiteral("AB ")), (QStringList{QStringLiteral("0002")}));
    EXPECT_EQ(unitsOf(QStringLiteral("ABC")), (QStringList{QStringLiteral("0004")}));
    EXPECT_TRUE(unitsOf(QStringLiteral("ZZ")).isEmpty());
    // A code with an apostrophe is a value, not SQL.
    EXPECT_TRUE(unitsOf(QStringLiteral("A' OR 'x' = 'x")).isEmpty());

    // The lookup with the apostrophe came after the one for ZZ, so this text is looked for in the
    // history and not in the status line.
    EXPECT_TRUE(ui().statusHistory.contains(QStringLiteral("Lese Unterrichtsdaten für Lehrer ZZ, bitte warten...")));
    EXPECT_EQ(ui().statusLine, QStringLiteral("Bereit"));
    EXPECT_FALSE(ui().busyCursor);
}

TEST_F(TeacherLessonsTest, TheFirstLineLeavesTheStatusForTheCaller)
{
    EXPECT_EQ(FirstTeacherLessonNumber(app(), QStringLiteral("AB ")), QStringLiteral("0002"));
    EXPECT_EQ(FirstTeacherLessonNumber(app(), QStringLiteral("ABC")), QStringLiteral("0004"));
    // ZZ has no line, which gives an empty string. It must be the last lookup, because the status
    // text expected below names ZZ.
    EXPECT_EQ(FirstTeacherLessonNumber(app(), QStringLiteral("ZZ")), QString());
    EXPECT_EQ(ui().statusLine, QStringLiteral("Lese Unterrichtsdaten für Lehrer ZZ, bitte warten..."));
    EXPECT_TRUE(ui().busyCursor);
}

}  // namespace
