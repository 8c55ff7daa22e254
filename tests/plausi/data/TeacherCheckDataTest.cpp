#include "CheckDataFixture.h"

#include "plausi/data/TeacherCheckData.h"

using namespace plausi::data;
using namespace testing_support;
using plausi::CheckRunMode;

namespace {

QString L(const char* s)
{
    return QString::fromUtf8(s);
}

class TeacherCheckDataTest : public CheckDataTest {
protected:
    void addTeacher(const QString& code, QVariantMap more = {})
    {
        more.insert(QStringLiteral("L61LEHK"), code);
        insert(QStringLiteral("Satz61"), more);
    }
};

TEST_F(TeacherCheckDataTest, StoredTeachersInTheTextOrderOfTheirCodes)
{
    addTeacher(L("B"));
    addTeacher(L("ABC"));
    addTeacher(L("AB"));
    insert(QStringLiteral("Satz61"), {{QStringLiteral("zSNR"), otherSchool()}, {L("L61LEHK"), L("AA")}});
    QStringList codes;
    for (const TeacherCheckRow& t : LoadCheckDataSatz61(app()))
        codes.append(t.L61LEHK);
    EXPECT_EQ(codes, (QStringList{L("AB"), L("ABC"), L("B")}));
}

TEST_F(TeacherCheckDataTest, StoredTeacherFieldsAndNullHours)
{
    addTeacher(L("MÜL"), {{L("L61LNAM"), L("Müller")}, {L("L61VNAM"), L("Anna")}, {L("L61TT"), L("03")},
                          {L("L61MM"), L("11")},       {L("L61JJ"), L("1971")},   {L("L61MW"), L("W")},
                          {L("L61SERN"), L("12345")},  {L("L61NAT"), L("000")},   {L("L61RV"), L("B")},
                          {L("L61BA"), L("V")},        {L("L61AND"), L("1")},     {L("L61PS"), 25.5},
                          {L("L61EUNT"), 28},          {L("L61EUVD"), QVariant()}});
    addTeacher(L("NUL"));
    const QVector<TeacherCheckRow> rows = LoadTeacherCheckData(app(), CheckRunMode::AllRecords, windows);
    ASSERT_EQ(rows.size(), 2);
    TeacherCheckRow expected;
    expected.L61LEHK = L("MÜL");
    expected.L61LNAM = L("Müller");
    expected.L61TT = L("03");
    expected.L61MM = L("11");
    expected.L61JJ = L("1971");
    expected.L61MW = L("W");
    expected.L61SERN = L("12345");
    expected.L61NAT = L("000");
    expected.L61RV = L("B");
    expected.L61BA = L("V");
    expected.L61AND = L("1");
    expected.L61PS = L("25.5");
    expected.L61EUNT = L("28");
    expected.L61EUVD = L("0");
    expected.L61VNAM = L("Anna");
    EXPECT_EQ(rows.at(0), expected);
    // Hours that are Null read "0", other Null columns the empty text.
    EXPECT_EQ(rows.at(1).L61PS, L("0"));
    EXPECT_EQ(rows.at(1).L61EUNT, L("0"));
    EXPECT_EQ(rows.at(1).L61LNAM, QString());
    EXPECT_EQ(rows.at(1).SpareText, QString());
}

TEST_F(TeacherCheckDataTest, TeacherUnderTheCursorWithTheStoredHours)
{
    addTeacher(L("AB"), {{L("L61PS"), 25.5}, {L("L61EUNT"), 26}, {L("L61EUVD"), 24}});
    addTeacher(L("CD"), {{L("L61PS"), QVariant()}, {L("L61EUNT"), 10}});
    insert(QStringLiteral("Satz61"),
           {{QStringLiteral("zSNR"), otherSchool()}, {L("L61LEHK"), L("EF")}, {L("L61PS"), 20}});
    const struct {
        const char* code;
        const char* PS;
        const char* EUNT;
        const char* EUVD;
    } cases[] = {
        {"AB", "25.5", "26", "24"},
        {"CD", "", "10", ""},   // Null hours: the empty text, not "0"
        {"EF", "", "", ""},     // not stored for this school
        {"O'X", "", "", ""},    // a code that is not stored yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        windows = FakeWindows();
        // What the grid shows of the hours is not taken.
        windows.open(QStringLiteral("frmLID123"))
            .grid(QStringLiteral("Grid1"))
            .row({{L("L61LEHK"), L(c.code)}, {L("L61LNAM"), L("Name")}, {L("L61VNAM"), L("Vor")},
                  {L("L61JJ"), L("1980")}, {L("L61PS"), L("99")}});
        const QVector<TeacherCheckRow> rows = LoadTeacherCheckData(app(), CheckRunMode::CurrentRecord, windows);
        ASSERT_EQ(rows.size(), 1);
        const TeacherCheckRow& t = rows.at(0);
        EXPECT_EQ(t.L61LEHK, L(c.code));
        EXPECT_EQ(t.L61LNAM, L("Name"));
        EXPECT_EQ(t.L61VNAM, L("Vor"));
        EXPECT_EQ(t.L61JJ, L("1980"));
        EXPECT_EQ(t.L61MM, QString());  // no such column in this grid
        EXPECT_EQ(t.L61PS, L(c.PS));
        EXPECT_EQ(t.L61EUNT, L(c.EUNT));
        EXPECT_EQ(t.L61EUVD, L(c.EUVD));
        EXPECT_EQ(t.SpareText, QString());
    }
    EXPECT_TRUE(ui().messages.isEmpty());
}

TEST_F(TeacherCheckDataTest, TeacherWindowClosed)
{
    addTeacher(L("AB"), {{L("L61PS"), 20}});
    const QVector<TeacherCheckRow> rows = LoadCheckDataSatz61FromForm(app(), windows);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0), TeacherCheckRow());
}

}  // namespace
