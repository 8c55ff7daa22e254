#include "core/App.h"
#include "evaluation/Evaluation.h"
#include "evaluation/TeacherSheet.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using evaluation::FixedDecimal;
using evaluation::SheetTeacher;
using testing_support::InstalledSchool;

namespace {

QVariant number(double v)
{
    return QVariant(v);
}

class TeacherSheetTest : public ::testing::Test {
protected:
    TeacherSheetTest() { s.app.school.SchoolForm = QStringLiteral("G "); }

    void teacher(const QString& code, const QVariant& last, const QVariant& first, const QVariant& ps,
                 const QVariant& sex = QStringLiteral("4"), const QVariant& deployment = {},
                 const QVariant& employment = QStringLiteral("V"), const QVariant& legal = QStringLiteral("L"))
    {
        s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61PS, L61MW, L61AND, L61BA, L61RV) "
                                "VALUES ('100001', ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {code, last, first, ps, sex, deployment, employment, legal});
    }

    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
};

TEST(TeacherSheetTextsTest, IndicatorHoursAndCurrency)
{
    EXPECT_EQ(evaluation::SheetRecordIndicator(5, 12), u"Satz 5 von 12");
    EXPECT_EQ(evaluation::SheetRecordIndicator(12, 12), u"Satz 12 von 12");
    EXPECT_EQ(evaluation::SheetRecordIndicator(0, 0), u"keine Sätze vorhanden");

    struct Case {
        QVariant value;
        const char* shown;
    };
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
    EXPECT_TRUE(evaluation::LoadSheetTeachers(ev).value().isEmpty());
    for (int i = 12; i >= 1; --i)
        teacher(u"T" + QString::number(i).rightJustified(2, u'0'), QString(u"Name" + QString::number(i) + u"  "),
                QStringLiteral("Vor "), number(i));
    const auto loaded = evaluation::LoadSheetTeachers(ev);
    ASSERT_TRUE(loaded.ok());
    const QList<SheetTeacher>& teachers = loaded.value();
    ASSERT_EQ(teachers.size(), 12);
    EXPECT_EQ(teachers.first().code.toString(), u"T01");
    EXPECT_EQ(teachers.last().code.toString(), u"T12");
    EXPECT_EQ(evaluation::SheetTeacherName(teachers.first(), QStringLiteral("G ")), u"Name1, Vor ");
    EXPECT_EQ(evaluation::SheetTeacherName(teachers.first(), QStringLiteral("FW")), u"T01");
    SheetTeacher empty;
    EXPECT_EQ(evaluation::SheetTeacherName(empty, QStringLiteral("GY")), u", ");
}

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
    EXPECT_EQ(s.app.db.CurrentDomainDbPath, s.app.paths.KeyTablesDbPath);

    // Read again by the teacher code, an apostrophe in it too; a Null code
    // leaves its text empty.
    const evaluation::SheetCodeTexts oneill = evaluation::LookUpSheetCodeTextsByCode(ev, QStringLiteral("O'N"));
    EXPECT_EQ(oneill.sex, u"männlich (Beispieldaten)");
    EXPECT_EQ(oneill.deployment, u"");
    EXPECT_EQ(oneill.employment, u"Vollzeit (Beispieldaten)");
    EXPECT_EQ(oneill.legalRelation, u"Beamtin/Beamter auf Lebenszeit (Beispieldaten)");
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST_F(TeacherSheetTest, HourFiguresOfTheSheet)
{
    teacher(QStringLiteral("BER"), QStringLiteral("Berg"), QStringLiteral("Anna"), number(25.5));
    teacher(QStringLiteral("KLE"), QStringLiteral("Klein"), QStringLiteral("Jonas"), number(14));
    teacher(QStringLiteral("LEE"), QStringLiteral("Lee"), QStringLiteral("Sam"), {});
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
    ASSERT_EQ(teachers.size(), 3);

    // The example: 25,5 hours, reductions 2 and 1,5, extra 3, missing 1.
    const evaluation::SheetHours ber = evaluation::TeacherSheetHours(ev, teachers.at(0));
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
    EXPECT_EQ(kle.unt, FixedDecimal());

    // Empty obligatory hours count as 0.
    const evaluation::SheetHours lee = evaluation::TeacherSheetHours(ev, teachers.at(2));
    EXPECT_EQ(evaluation::SheetHoursText(lee.ertunt), u"0,00 ");
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

}  // namespace
