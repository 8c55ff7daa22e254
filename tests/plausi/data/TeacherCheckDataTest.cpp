/*
 * Checks how teachers, their hours and their detail rows are read for the plausibility checks. The
 * stored load takes its fields from Satz61, whereas the window load takes the person from the grid
 * and looks up the hours in the table by teacher code. TeacherHourText and TeacherNumber convert
 * hours between numbers and texts with a decimal comma and are tested without the fixture. The
 * detail rows of Satz62 to Satz68 can be loaded for one teacher or for the whole school, and both
 * ways must agree.
 */
#include "CheckDataFixture.h"
#include "support/LoadedRows.h"

#include "plausi/data/TeacherCheckData.h"

#include <bit>

using namespace plausi::data;
using namespace testing_support;
using plausi::CheckRunMode;

namespace {

class TeacherCheckDataTest : public CheckDataTest {
protected:
    // The code is inserted last and wins over an L61LEHK in more. Columns that a test does not
    // name are left out of the row, which is how the tests below get their Null values.
    void addTeacher(const QString& code, QVariantMap more = {})
    {
        more.insert(QStringLiteral("L61LEHK"), code);
        insert(QStringLiteral("Satz61"), more);
    }
};

TEST_F(TeacherCheckDataTest, StoredTeachersInTheTextOrderOfTheirCodes)
{
    // The codes are stored out of order. A code that begins another one comes first, so AB
    // precedes ABC and both precede B. The other school's AA would lead the list if it were
    // loaded.
    addTeacher(L("B"));
    addTeacher(L("ABC"));
    addTeacher(L("AB"));
    insert(QStringLiteral("Satz61"), {{QStringLiteral("zSNR"), otherSchool()}, {L("L61LEHK"), L("AA")}});
    QStringList codes;
    for (const TeacherCheckRow& t : testing_support::Rows(LoadCheckDataSatz61(app())))
        codes.append(t.L61LEHK);
    EXPECT_EQ(codes, (QStringList{L("AB"), L("ABC"), L("B")}));
}

TEST_F(TeacherCheckDataTest, StoredTeacherFieldsAndNullHours)
{
    // Hours are stored as numbers but read as texts: 25.5 becomes "25,5" and 28 stays "28" without
    // decimals. The umlauts in code and name must survive the way through the database.
    addTeacher(L("MÜL"), {{L("L61LNAM"), L("Müller")}, {L("L61VNAM"), L("Anna")}, {L("L61TT"), L("03")},
                          {L("L61MM"), L("11")},       {L("L61JJ"), L("1971")},   {L("L61MW"), L("W")},
                          {L("L61SERN"), L("12345")},  {L("L61NAT"), L("000")},   {L("L61RV"), L("B")},
                          {L("L61BA"), L("V")},        {L("L61AND"), L("1")},     {L("L61PS"), 25.5},
                          {L("L61EUNT"), 28},          {L("L61EUVD"), QVariant()}});
    // This teacher has nothing but a code, so the row shows what each kind of column gives for
    // Null.
    addTeacher(L("NUL"));
    const QVector<TeacherCheckRow> rows =
        testing_support::Rows(LoadTeacherCheckData(app(), CheckRunMode::AllRecords, windows));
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
    expected.L61PS = L("25,5");  // the user's number format
    expected.L61EUNT = L("28");
    expected.L61EUVD = L("0");
    expected.L61VNAM = L("Anna");
    // The test does not choose the ID, so it is copied from the result to allow a comparison of
    // whole rows. That alone would prove nothing, hence the separate checks that it is positive
    // and differs between the two teachers.
    expected.L61SatzID = rows.at(0).L61SatzID;
    EXPECT_GT(expected.L61SatzID, 0);
    EXPECT_EQ(rows.at(0), expected);
    EXPECT_NE(rows.at(1).L61SatzID, expected.L61SatzID);
    // Hours that are Null read "0", other Null columns the empty text.
    EXPECT_EQ(rows.at(1).L61PS, L("0"));
    EXPECT_EQ(rows.at(1).L61EUNT, L("0"));
    EXPECT_EQ(rows.at(1).L61LNAM, QString());
    EXPECT_EQ(rows.at(1).SpareText, QString());
}

TEST_F(TeacherCheckDataTest, TeacherUnderTheCursorWithTheStoredHours)
{
    // The hours are stored in the table only, while the grid below shows 99 for L61PS. A result of
    // "25,5" can therefore come from nowhere but the lookup by code.
    addTeacher(L("AB"), {{L("L61PS"), 25.5}, {L("L61EUNT"), 26}, {L("L61EUVD"), 24}});
    addTeacher(L("CD"), {{L("L61PS"), QVariant()}, {L("L61EUNT"), 10}});
    insert(QStringLiteral("Satz61"),
           {{QStringLiteral("zSNR"), otherSchool()}, {L("L61LEHK"), L("EF")}, {L("L61PS"), 20}});
    // Null hours read differently on the two ways: "0" in the stored load, but the empty text
    // here. The code EF exists only at the other school, so finding its 20 would mean that the
    // lookup ignores the school number. The apostrophe in O'X must not break the lookup.
    const struct {
        const char* code;
        const char* PS;
        const char* EUNT;
        const char* EUVD;
    } cases[] = {
        {"AB", "25,5", "26", "24"},
        {"CD", "", "10", ""},   // Null hours: the empty text, not "0"
        {"EF", "", "", ""},     // not stored for this school
        {"O'X", "", "", ""},    // a code that is not stored yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case needs a new window, because a row added to the old grid would leave the cursor
        // on the teacher before.
        windows = FakeWindows();
        // What the grid shows of the hours is not taken.
        windows.open(QStringLiteral("frmLID123"))
            .grid(QStringLiteral("Grid1"))
            .row({{L("L61LEHK"), L(c.code)}, {L("L61LNAM"), L("Name")}, {L("L61VNAM"), L("Vor")},
                  {L("L61JJ"), L("1980")}, {L("L61PS"), L("99")}});
        const QVector<TeacherCheckRow> rows =
            testing_support::Rows(LoadTeacherCheckData(app(), CheckRunMode::CurrentRecord, windows));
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
    // A lookup that finds no teacher is normal for a new code and must not show a message to the
    // user.
    EXPECT_TRUE(ui().messages.isEmpty());
}

TEST_F(TeacherCheckDataTest, TeacherWindowClosed)
{
    // A teacher is stored, but with the window closed there is no code to look up. The loader must
    // answer with one default row and not fall back on the table.
    addTeacher(L("AB"), {{L("L61PS"), 20}});
    const QVector<TeacherCheckRow> rows = testing_support::Rows(LoadCheckDataSatz61FromForm(app(), windows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0), TeacherCheckRow());
}

TEST(TeacherNumbersTest, HourTextsCarryADecimalCommaAndReadBackAsNumbers)
{
    // The number is written with no more decimals than it needs and without a thousands separator,
    // so 1792.35 gives "1792,35". Null gives the empty text and 0 gives "0".
    const struct {
        QVariant stored;
        const char* text;
    } stored[] = {{25.5, "25,5"}, {26, "26"}, {-0.5, "-0,5"}, {0, "0"}, {1792.35, "1792,35"}, {QVariant(), ""}};
    for (const auto& c : stored)
        EXPECT_EQ(TeacherHourText(c.stored), L(c.text)) << c.text;

    // Reading accepts comma and point alike and drops blanks at the ends. An empty or unreadable
    // text gives no value, which callers can tell apart from a real 0. A number followed by a
    // letter, as in 12a, is rejected as a whole instead of being read as 12.
    const struct {
        const char* text;
        std::optional<double> number;
    } read[] = {{"25,5", 25.5}, {"25.5", 25.5}, {" 26 ", 26.0}, {"-0,5", -0.5}, {"", std::nullopt},
                {"   ", std::nullopt}, {"x1", std::nullopt}, {"1,2,3", std::nullopt}, {"12a", std::nullopt}};
    for (const auto& c : read)
        EXPECT_EQ(TeacherNumber(L(c.text)), c.number) << c.text;
}

// A text is read as the general reading (blanks cut, comma as point,
// QString::toDouble) reads it, to the last bit: the common texts take a
// shorter way, and that way must agree on every kind of text.
TEST(TeacherNumbersTest, EveryKindOfTextReadsAsTheGeneralReadingReadsIt)
{
    const auto general = [](const QString& text) -> std::optional<double> {
        QString t = text.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        t.replace(u',', u'.');
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    };
    // The long numbers test rounding: 9007199254740993 is 2^53 + 1, which a double cannot hold
    // exactly, and 0,30000000000000004 differs from 0,3 only in the last bits. A reading that adds
    // up digits carelessly would give a neighbouring value. The other groups test where a shorter
    // way has to give up or reject the text.
    const char* const texts[] = {
        // plain numbers, comma and point
        "0", "26", "25,5", "25.5", "00012,50", "0,1", "0,3", "1792,35", "0,30000000000000004",
        "12345678901234567890,123456789", "9007199254740993", "0,000000000000000000000000000001",
        // signs
        "-0", "-0,5", "-26", "+1,5", "+7", "--1", "-+1", "-", "+", "1-", "1,-5",
        // blanks
        "", " ", "\t", " 26 ", "\t7\n", " -0,5", "1 000", "- 1",
        // separators in odd places
        ",5", ".5", "-,5", "5,", "5.", "-5,", ",", ".", "1,2,3", "1.2.3", "1,2.3", "1;5",
        // not numbers, exponents, long texts
        "x1", "12a", "a", "1e3", "1,5e2", "1E-2", "inf", "-inf", "nan", "0x10", "1'000",
        "123456789012345678901234567890123", "1234567890123456789012345678901,5"};
    for (const char* text : texts) {
        const QString t = QString::fromUtf8(text);
        const std::optional<double> got = TeacherNumber(t);
        const std::optional<double> want = general(t);
        // ASSERT stops the test here when just one side has a value, because the lines below read
        // both.
        ASSERT_EQ(got.has_value(), want.has_value()) << text;
        if (got) {
            // The bits are compared because == is too lenient and too strict at once: it takes -0
            // for 0, and it holds a NaN to be unequal to itself.
            EXPECT_EQ(std::bit_cast<quint64>(*got), std::bit_cast<quint64>(*want)) << text;
        }
    }
    // Digits of other scripts are not taken for numbers either way.
    const QString arabic = QString::fromUtf8("\u0661\u0662");
    EXPECT_EQ(TeacherNumber(arabic).has_value(), general(arabic).has_value());
}

// Builds on the teacher fixture because the detail rows belong to a teacher, whom the tests first
// store with addTeacher.
class TeacherChildRowsTest : public TeacherCheckDataTest {
protected:
    // Table and column names are put together from the number: 62 gives the table Satz62 with the
    // code column L62LEHK. The active mark is written in every case, so a test for a row without
    // one has to call insert itself. An empty school leaves zSNR out.
    void addChild(int table, const QString& code, QVariantMap values, bool active = true,
                  const QString& school = QString())
    {
        const QString n = QString::number(table);
        values.insert(u"L" + n + u"LEHK", code);
        values.insert(QStringLiteral("aktiv"), active);
        if (!school.isEmpty())
            values.insert(QStringLiteral("zSNR"), school);
        insert(u"Satz" + n, values);
    }
};

TEST_F(TeacherChildRowsTest, ActiveRowsOfTheSchoolInTheOrderTheyWereStored)
{
    addTeacher(L("AB"));
    addTeacher(L("O'X"));
    // Stored out of the order of their values: the order stays.
    addChild(62, L("AB"), {{L("L62LA"), L("31")}});
    // The value 12 is smaller than the 31 stored before it, so sorting by value would swap the two
    // rows.
    addChild(62, L("AB"), {{L("L62LA"), L("12")}});
    addChild(62, L("ab"), {{L("L62LA"), L("20")}});              // the database ignores case
    addChild(62, L("AB"), {{L("L62LA"), L("99")}}, false);       // inactive
    addChild(62, L("AB"), {{L("L62LA"), L("98")}}, true, otherSchool());
    addChild(62, L("O'X"), {{L("L62LA"), L("40")}});            // a code with an apostrophe is bound
    addChild(66, L("AB"), {{L("L66VSTD"), 1.5}, {L("L66VG"), L("170")}});
    addChild(66, L("AB"), {{L("L66VSTD"), 2}, {L("L66VG"), L("110")}});
    // This row is stored from the start but must stay hidden until the school counts as a Waldorf
    // school.
    addChild(68, L("AB"), {{L("L68STUFE"), L("01")}, {L("L68ESTD"), 3}});

    // The load for AB also finds the row stored under ab, which is why 20 is the third value. The
    // values 99 and 98 must be missing, one for its inactive mark and the other for its school.
    const TeacherChildRows one = testing_support::Rows(LoadTeacherChildRows(app(), L("AB")));
    QStringList la;
    for (const Satz62CheckRow& r : one.satz62)
        la.append(r.L62LA);
    EXPECT_EQ(la, (QStringList{L("31"), L("12"), L("20")}));
    ASSERT_EQ(one.satz66.size(), 2);
    EXPECT_EQ(one.satz66.at(0), (Satz66CheckRow{L("AB"), 1.5, L("170")}));
    EXPECT_EQ(one.satz66.at(1), (Satz66CheckRow{L("AB"), 2.0, L("110")}));
    EXPECT_TRUE(one.satz68.isEmpty());  // not a Waldorf school
    EXPECT_EQ(testing_support::Rows(LoadTeacherChildRows(app(), L("O'X"))).satz62.size(), 1);

    // The whole school at once gives every teacher the same rows.
    const QVector<TeacherCheckRow> teachers = testing_support::Rows(LoadCheckDataSatz61(app()));
    // The result is keyed by L61SatzID and not by the code. For a teacher without an entry,
    // value() gives empty rows, which equals what the single load returns when it finds nothing.
    const QHash<qint64, TeacherChildRows> all = testing_support::Rows(LoadChildRowsOfSchool(app()));
    for (const TeacherCheckRow& t : teachers)
        EXPECT_EQ(all.value(t.L61SatzID), testing_support::Rows(LoadTeacherChildRows(app(), t.L61LEHK)))
            << t.L61LEHK.toStdString();

    // Only the flag changes and the stored rows remain, so the Satz68 row that now appears depends
    // on the kind of school alone.
    app().school.IsWaldorfSchool = true;
    const TeacherChildRows waldorf = testing_support::Rows(LoadTeacherChildRows(app(), L("AB")));
    ASSERT_EQ(waldorf.satz68.size(), 1);
    EXPECT_EQ(waldorf.satz68.at(0), (Satz68CheckRow{L("AB"), L("01"), 3.0}));
}

// The default-data reader, the teacher files and the detail grids store a
// teacher's rows without their active mark: such a row counts for the
// checks at once, not only after the next start of the program.
TEST_F(TeacherChildRowsTest, ARowStoredWithoutItsMarkIsActive)
{
    // The rows go in through insert with no aktiv at all, which addChild would have set. All six
    // tables are covered, since each must treat the missing mark as active.
    addTeacher(L("BER"));
    insert(QStringLiteral("Satz62"), {{L("L62LEHK"), L("BER")}, {L("L62LA"), L("01")}});
    insert(QStringLiteral("Satz63"), {{L("L63LEHK"), L("BER")}, {L("L63FR"), L("01")}});
    insert(QStringLiteral("Satz64"), {{L("L64LEHK"), L("BER")}, {L("L64LB"), L("D")}});
    insert(QStringLiteral("Satz65"), {{L("L65LEHK"), L("BER")}, {L("L65EG"), L("510")}, {L("L65ES"), 3}});
    insert(QStringLiteral("Satz66"), {{L("L66LEHK"), L("BER")}, {L("L66VG"), L("170")}, {L("L66VSTD"), 2}});
    insert(QStringLiteral("Satz67"), {{L("L67LEHK"), L("BER")}, {L("L67WG"), L("370")}, {L("L67WSTD"), 1}});
    const TeacherChildRows rows = testing_support::Rows(LoadTeacherChildRows(app(), L("BER")));
    EXPECT_EQ(rows.satz62.size(), 1);
    EXPECT_EQ(rows.satz63.size(), 1);
    EXPECT_EQ(rows.satz64.size(), 1);
    EXPECT_EQ(rows.satz65.size(), 1);
    EXPECT_EQ(rows.satz66.size(), 1);
    EXPECT_EQ(rows.satz67.size(), 1);
}

}  // namespace
