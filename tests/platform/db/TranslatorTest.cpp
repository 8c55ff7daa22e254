// The statements of the program's dialect, run on SQLite: each case is a
// statement and the rows it must give. Results are compared, not SQL text.
#include "DbFixture.h"

#include "platform/db/JetFunctions.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using testing_support::DbFixture;
using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char* statement;
    const char* expected;
};

void runCases(DbFixture& f, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(DbFixture::rows(*f.db, QString::fromUtf8(c.statement)), QString::fromUtf8(c.expected))
            << c.statement;
}

TEST(TranslatorTest, ConcatenationAndAddition)
{
    DbFixture f;
    runCases(f, {
        {"SELECT K81JG & K81P & K81TK FROM Satz81 WHERE K81SatzID = 1", "05a"},   // Null counts as empty
        {"SELECT K81TK & K81TK FROM Satz81 WHERE K81SatzID = 1", "<null>"},       // Null only when both are
        {"SELECT 6 & 3", "63"},                                                   // never a bitwise AND
        {"SELECT K81S & 'x' FROM Satz81 WHERE K81SatzID = 2", "20x"},
        {"SELECT K81JG + K81P FROM Satz81 WHERE K81SatzID = 2", "06b"},           // + joins two texts
        {"SELECT K81S + 1 FROM Satz81 WHERE K81SatzID = 2", "21"},
        {"SELECT K81JG + 1 FROM Satz81 WHERE K81SatzID = 2", "7"},                // numeric text and a number add
        {"SELECT K81TK + 'x' FROM Satz81 WHERE K81SatzID = 1", "<null>"},
        {"SELECT 7 \\ 2, 7 Mod 3, 2 ^ 3, -2 ^ 2", "3|1|8|-4"},
        {"SELECT 'O''Neill' & \" \"\"a\"\"\"", "O'Neill \"a\""},                 // both quote kinds
    });
}

TEST(TranslatorTest, StatementFormsOfTheDialect)
{
    DbFixture f;
    runCases(f, {
        {"SELECT DISTINCTROW K81JG FROM Satz81 WHERE zSNR = '123456' ORDER BY K81JG", "05;06;1E"},
        {"SELECT [K81JG] FROM [Satz81] WHERE [K81SatzID] = 3", "1E"},
        {"SELECT TOP 2 K81SatzID FROM Satz81 ORDER BY K81S DESC", "4;1"},
        {"SELECT K81SatzID FROM Satz81 WHERE geprüft > #3/31/1953# ORDER BY K81SatzID", "1;4"},
        {"SELECT K81SatzID FROM Satz81 WHERE geprüft = '31.03.1953'", "2"},      // German date text
        {"SELECT K81SatzID FROM Satz81 WHERE aktiv = TRUE ORDER BY K81SatzID", "1;3"},
        {"SELECT K81SatzID FROM Satz81 WHERE aktiv = False ORDER BY K81SatzID", "2;4"},
        {"SELECT K81SatzID FROM Satz81 WHERE Not K81S = 25 ORDER BY K81SatzID", "2;3;4"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81TK Is Null ORDER BY K81SatzID", "1;4"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81TK Is Not Null ORDER BY K81SatzID", "2;3"},
        {"SELECT K81SatzID FROM Satz81 WHERE IsNull(K81TK) ORDER BY K81SatzID", "1;4"},
        {"SELECT K81SatzID FROM Satz81 WHERE Not IsNull(K81TK) ORDER BY K81SatzID", "2;3"},
        {"SELECT K81SatzID FROM Satz81 WHERE IsNull(K81TK) = True ORDER BY K81SatzID", "1;4"},
        {"SELECT K81SatzID FROM Satz81 WHERE (K81S > 20) = False ORDER BY K81SatzID", "2;3"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81SatzID In (1, 3) ORDER BY K81SatzID", "1;3"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81SatzID Not In (SELECT K82Satz81ID FROM Satz82)", "3"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81S Between 19 And 25 ORDER BY K81SatzID", "1;2"},
        {"SELECT Satz81.K81KLAK, Satz82.K82S FROM Satz81 INNER JOIN Satz82 ON Satz81.K81SatzID = "
         "Satz82.K82Satz81ID WHERE Satz81.zSNR = '123456' ORDER BY Satz81.K81KLAK",
         "05a|10;06b|5"},
        {"SELECT Satz81.K81SatzID FROM Satz81 LEFT JOIN Satz82 ON (Satz81.K81SatzID = Satz82.K82Satz81ID) "
         "WHERE Satz82.K82SatzID Is Null", "3"},
        {"SELECT K81JG, Count(*) AS [Anzahl von K81JG] FROM Satz81 GROUP BY K81JG HAVING Count(*) > 1", "05|2"},
        {"Select K81KLAK From Satz81 Where zSNR = '123456' Order By K81KLAK Union Select Name From Orte "
         "Order By K81KLAK", "05a;06b;1Ec;Koln;Köln"},
        {"SELECT K81KLAK FROM Satz81 WHERE K81SatzID = ?", "error 3061"},  // a "?" needs its value
    });
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81KLAK FROM Satz81 WHERE K81SatzID = ?"), {2}),
              QStringLiteral("06b"));
}

TEST(TranslatorTest, DistinctRowGivesEachRowOfTheSelectedTableOnce)
{
    DbFixture f;
    // Class 1 has two detail rows, and class 2's detail row is there twice:
    // joined, class 1 would come twice.
    for (const char* s : {"INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82S) VALUES ('123456', 1, 'neu', 3)",
                          "INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82S) VALUES ('123456', 2, 'alt', 5)",
                          "INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81S, K81KLAK) "
                          "VALUES (5, '123456', '05', 'a', 25, '05a')",
                          "INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82S) VALUES ('123456', 5, 'alt', 1)"})
        ASSERT_TRUE(f.db->execute(QString::fromUtf8(s)).ok()) << s;
    runCases(f, {
        // Without the word every joined row comes.
        {"SELECT Satz81.K81KLAK FROM Satz81 INNER JOIN Satz82 ON Satz81.K81SatzID = Satz82.K82Satz81ID "
         "WHERE Satz81.zSNR = '123456' ORDER BY Satz81.K81KLAK, Satz81.K81SatzID",
         "05a;05a;05a;06b;06b"},
        // Each class once; classes 1 and 5 are equal rows and stay two.
        {"SELECT DISTINCTROW Satz81.K81KLAK, Satz81.K81S FROM Satz81 INNER JOIN Satz82 ON Satz81.K81SatzID = "
         "Satz82.K82Satz81ID WHERE Satz81.zSNR = '123456' ORDER BY Satz81.K81KLAK",
         "05a|25;05a|25;06b|20"},
        // The same with aliases, unqualified columns and a condition on the other table.
        {"SELECT DISTINCTROW K81KLAK FROM Satz81 AS k INNER JOIN Satz82 AS d ON k.K81SatzID = d.K82Satz81ID "
         "WHERE k.zSNR = '123456' And d.K82S > 0 ORDER BY K81KLAK",
         "05a;05a;06b"},
        // Columns of both tables: every joined row is a row of its own, equal ones too.
        {"SELECT DISTINCTROW Satz81.K81KLAK, Satz82.K82KLAKX FROM Satz81 INNER JOIN Satz82 ON Satz81.K81SatzID = "
         "Satz82.K82Satz81ID WHERE Satz81.zSNR = '123456' ORDER BY Satz81.K81KLAK, Satz82.K82KLAKX",
         "05a|alt;05a|alt;05a|neu;06b|alt;06b|alt"},
        // The detail table selected: each of its rows once, the twin rows of class 2 both.
        {"SELECT DISTINCTROW Satz82.K82S FROM Satz82 INNER JOIN Satz81 ON Satz81.K81SatzID = Satz82.K82Satz81ID "
         "WHERE Satz81.zSNR = '123456' ORDER BY Satz82.K82S",
         "1;3;5;5;10"},
        // An aggregate is taken over every joined row, as without the word.
        {"SELECT DISTINCTROW Count(*) FROM Satz81 INNER JOIN Satz82 ON Satz81.K81SatzID = Satz82.K82Satz81ID "
         "WHERE Satz81.zSNR = '123456'", "5"},
        // One table: equal rows stay.
        {"SELECT DISTINCTROW K81JG FROM Satz81 WHERE zSNR = '123456' ORDER BY K81JG", "05;05;06;1E"},
    });
}

TEST(TranslatorTest, LikeUsesTheEnginesWildcards)
{
    DbFixture f;
    runCases(f, {
        {"SELECT K81SatzID FROM Satz81 WHERE K81KLAK Like '0*' ORDER BY K81SatzID", "1;2;4"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81KLAK Like '?5?' ORDER BY K81SatzID", "1;4"},   // case ignored
        {"SELECT K81SatzID FROM Satz81 WHERE K81KLAK Like '#5*' ORDER BY K81SatzID", "1;4"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81KLAK Like '[!0]*'", "3"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81KLAK Like '0[a-b]*'", ""},
        {"SELECT K81SatzID FROM Satz81 WHERE K81KLAK Like '06[a-c]'", "2"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81KLAK Not Like '0*'", "3"},
        {"SELECT K81SatzID FROM Satz81 WHERE K81KLAK Like '05%'", ""},                         // % is no wildcard
    });
}

TEST(TranslatorTest, TextComparisonIgnoresCaseAndTrailingBlanks)
{
    DbFixture f;
    runCases(f, {
        {"SELECT K81SatzID FROM Satz81 WHERE K81P = 'A' ORDER BY K81SatzID", "1;4"},
        {"SELECT Count(*) FROM Orte WHERE Name = 'köln'", "2"},           // umlauts too
        {"SELECT Count(*) FROM Orte WHERE Trim(Name) = 'KÖLN'", "2"},     // also for expressions
        {"SELECT Count(*) FROM Satz81 WHERE K81KLAK = '05a  '", "2"},     // trailing blanks do not count
        {"SELECT Count(*) FROM Satz81 WHERE K81KLAK Like '05a '", "0"},   // but they do for Like
        {"SELECT Count(*) FROM Satz81 WHERE K81KLAK < '05a '", "0"},
        {"SELECT Name FROM Orte ORDER BY Name", "Koln;Köln;KÖLN"},        // ö sorts with o, after it
        {"select k81jg from satz81 where k81satzid = 1", "05"},           // names in any case
        {"SELECT GEPRÜFT FROM SATZ81 WHERE K81SATZID = 2", "31.03.1953"},
        {"SELECT Count(*) FROM Satz81 WHERE K81KLAK In ('05A', '06B')", "3"},
    });
}

// The key a hash finds texts by stands for the comparison: equal keys
// exactly where the texts compare equal, over pairs that differ in case,
// accent, trailing blanks, and letters whose lower case lies elsewhere.
TEST(TranslatorTest, TextKeysAreEqualExactlyWhereTheTextsCompareEqual)
{
    const QString texts[] = {u"05a"_s,    u"05A"_s,   u"05a  "_s, u" 05a"_s, u""_s,       u"   "_s,     u"köln"_s,
                             u"KÖLN"_s,   u"koln"_s,  u"Koln"_s,  u"k"_s,    u"\u212A"_s, u"K"_s,       u"ÿ"_s,
                             u"\u0178"_s, u"y"_s,     u"Straße"_s, u"STRASSE"_s, u"àb"_s,   u"Àb"_s,      u"ab"_s};
    for (const QString& a : texts)
        for (const QString& b : texts)
            EXPECT_EQ(platform::db::jetTextKey(a) == platform::db::jetTextKey(b),
                      platform::db::compareJetText(a, b) == 0)
                << a.toStdString() << " / " << b.toStdString();
    EXPECT_EQ(platform::db::jetTextKey(u"05A "), platform::db::jetTextKey(u"05a"));
    EXPECT_NE(platform::db::jetTextKey(u"köln"), platform::db::jetTextKey(u"koln"));
}

// The letters without an accent of their own that the map of the code
// names one by one: each compares as written there, the capital as its
// small letter, first by its base letter, then after that base letter
// itself. A client written from that paragraph orders as the program does.
TEST(TranslatorTest, TheCollationComparesTheLettersTheMapNamesAsItSays)
{
    const struct {
        const char16_t* a;
        const char16_t* b;
        int order;  // of a against b
    } cases[] = {
        // ß: one s, after s itself; not "ss"
        {u"ß", u"s", 1},        {u"ß", u"t", -1},       {u"ß", u"ss", -1},
        {u"Straße", u"Strasse", -1}, {u"Straße", u"STRASE", 1}, {u"straße", u"STRASSE", -1},
        // ẞ, the capital ß, is no Latin-1 letter: it compares as ß's own
        // character, after every ASCII letter
        {u"\u1E9E", u"ß", 1},   {u"\u1E9E", u"z", 1},
        // æ Æ: a, after a; not "ae"
        {u"æ", u"a", 1},        {u"æ", u"b", -1},       {u"Æ", u"æ", 0},   {u"æ", u"ae", -1},
        {u"Æbel", u"abel", 1},  {u"Æbel", u"Abfall", -1},
        // ø Ø: o, after o and ö
        {u"Ø", u"ø", 0},        {u"ø", u"o", 1},        {u"ø", u"ö", 1},   {u"ø", u"p", -1},
        {u"Øre", u"ore", 1},    {u"Øre", u"Ort", -1},
        // ð Ð: d, after d
        {u"Ð", u"ð", 0},        {u"ð", u"d", 1},        {u"ð", u"e", -1},
        // þ Þ: t, after t; not "th"
        {u"Þ", u"þ", 0},        {u"þ", u"t", 1},        {u"þ", u"u", -1},  {u"þ", u"th", -1},
        // ÿ: y; Ÿ, outside Latin-1, as ÿ's own character
        {u"ÿ", u"y", 1},        {u"\u0178", u"ÿ", 1},   {u"\u0178", u"z", 1},
        // İ, whose lower case is two letters, stays itself
        {u"\u0130", u"i", 1},   {u"\u0130", u"z", 1},
        // case alone, trailing blanks
        {u"ÆSIR  ", u"æsir", 0},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(platform::db::compareJetText(a, b), c.order) << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(platform::db::compareJetText(b, a), -c.order) << b.toStdString() << " / " << a.toStdString();
    }
}

TEST(TranslatorTest, VbaFunctions)
{
    DbFixture f;
    runCases(f, {
        {"SELECT Val('12abc'), Val(' 1 2'), Val('x'), Val('2.5e1'), Val('&H1F')", "12|12|0|25|31"},
        {"SELECT Nz(K81TK, '-'), Nz(K81TK) & '|' FROM Satz81 WHERE K81SatzID = 1", "-||"},
        {"SELECT IIf(K81S > 20, 'gross', 'klein') FROM Satz81 ORDER BY K81SatzID", "gross;klein;klein;gross"},
        {"SELECT Left$('abc', 2), Left('abc', 5), Right('abc', 2), Right$('abc', 0)", "ab|abc|bc|"},
        {"SELECT Mid('abcdef', 2, 3), mid$('abcdef', 4), Mid('abc', 5)", "bcd|def|"},
        {"SELECT Len('abc '), Len(K81TK) FROM Satz81 WHERE K81SatzID = 1", "4|<null>"},
        {"SELECT '[' & Trim('  a  ') & '|' & LTrim('  a ') & '|' & RTrim(' a  ') & ']'", "[a|a | a]"},
        {"SELECT '[' & Trim(' a b ') & '|' & Trim('  ä b  ') & '|' & Len(Trim('   ')) & '|' & Trim('') & ']'",
         "[a b|ä b|0|]"},
        {"SELECT UCase('köln straße'), LCase('KÖLN')", "KÖLN STRAßE|köln"},
        // Plain ASCII texts and others, empty texts, numbers and a length
        // with a fraction give the same as ever.
        {"SELECT Left('abc', 0) & '|' & Left('abc', 1.9) & '|' & Left('äbc', 2) & '|' & Left('', 3) & '|' & Left(123, 2)",
         "|a|äb||12"},
        {"SELECT UCase('ab1-z~') & '|' & UCase('') & '|' & UCase('aß') & '|' & UCase(5) & '|' & UCase('é{')",
         "AB1-Z~||Aß|5|É{"},
        {"SELECT UCase(Left(K81KLAK, 3)) & UCase(K81P) FROM Satz81 ORDER BY K81SatzID", "05AA;06BB;1ECC;05AA"},
        {"SELECT UCase(Left(Name, 2)) FROM Orte WHERE UCase(Left(Name, 1)) = 'K' ORDER BY Name", "KO;KÖ;KÖ"},
        {"SELECT InStr('abcabc', 'C'), InStr(4, 'abcabc', 'c'), InStr('abc', 'x')", "3|6|0"},
        {"SELECT CInt('2.5'), CInt(3.5), CLng('70000'), CDbl('2,5'), CStr(5)", "2|4|70000|2.5|5"},
        {"SELECT CDate('02.05.2023'), DateValue('02.05.2023 14:30')", "2023-05-02|2023-05-02"},
        {"SELECT Format(#5/2/2023#, 'dd.mm.yyyy'), Format(2.5, '0.00'), Format(7, '00')", "02.05.2023|2,50|07"},
        {"SELECT Year(#5/2/2023#), Month('02.05.2023'), Day(geprüft) FROM Satz81 WHERE K81SatzID = 2",
         "2023|5|31"},
        {"SELECT Date(), Now()", "2023-05-02|2023-05-02 10:30:00"},
        {"SELECT Str(5), Str(-5), Int(-2.5), Fix(-2.5), Abs(-3)", " 5|-5|-3|-2|3"},
        {"SELECT K81SatzID FROM Satz81 WHERE Val(K81JG) = '5' ORDER BY K81SatzID", "1;4"},  // number vs text
        {"SELECT K81SatzID FROM Satz81 ORDER BY Val(K81JG) DESC, K81SatzID", "2;1;4;3"},
        {"SELECT Sum(K81S), Max(K81S), Min(K81KLAK), First(K81JG), Last(K81JG) FROM Satz81",
         "93|30|05a|05|05"},
        {"SELECT CInt('x')", "error 3464"},
        {"SELECT Frobnicate(1)", "error 3085"},
    });
}

TEST(TranslatorTest, ValReadsTheNumberAtTheStart)
{
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"", 0},
        {u"-", 0},
        {u"+", 0},
        {u"0", 0},
        {u"007", 7},
        {u"  12 34 x", 1234},
        {u"-12abc", -12},
        {u"+5", 5},
        {u"123456789012345", 123456789012345.0},
        {u"12345678901234567", 12345678901234567.0},
        {u"-98765432109876543210", -98765432109876543210.0},
        {u"98765432109876543210.5", 98765432109876543210.5},
        {u"1.5", 1.5},
        {u"25.50", 25.5},
        {u"-0.25", -0.25},
        {u"0.1", 0.1},
        {u"4.35x", 4.35},
        {u"123456789.012345", 123456789.012345},
        {u"1234567890.1234567", 1234567890.1234567},
        {u"1.2.3", 1.2},
        {u"12.", 12},
        {u"-.5", -0.5},
        {u"1e3", 1000},
        {u"2d2", 200},
        {u"\u0663", 0},  // a digit of another script is none
        {u"&H1F", 31},
        {u"&H7FFFFFFFFFFFFFFF", 9223372036854775807.0},
        // Past 64 bits the number keeps its size.
        {u"&H123456789ABCDEF0123", 5.373003642731685e+21},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_DOUBLE_EQ(platform::db::vbaVal(text), c.value);
    }
    EXPECT_TRUE(std::signbit(platform::db::vbaVal(QStringLiteral("-0"))));
    // Decimals come out as the nearest double, as the text reads.
    for (const char* text : {"0.1", "25.50", "4.35", "0.3", "123456789.012345", "99999.99999", "-7.125"})
        EXPECT_EQ(platform::db::vbaVal(QString::fromLatin1(text)), QByteArray(text).toDouble()) << text;
}

TEST(TranslatorTest, ActionStatements)
{
    DbFixture f;
    auto& db = *f.db;
    // UPDATE a, b: the table that holds the set field is written.
    ASSERT_TRUE(db.execute(QStringLiteral(
        "UPDATE Satz81, SATZ82 SET K82KLAKX = K81KLAK WHERE K82Satz81ID = K81SatzID")).ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K82KLAKX FROM Satz82 ORDER BY K82SatzID")),
              QStringLiteral("05a;06b;05A"));
    // UPDATE a INNER JOIN b ON ... SET: only the first table's rows.
    const auto joined = db.execute(QStringLiteral(
        "UPDATE Satz81 INNER JOIN Satz82 ON Satz81.K81SatzID = Satz82.K82Satz81ID SET Satz81.K81S = Satz82.K82S "
        "WHERE Satz82.zSNR = '123456'"));
    ASSERT_TRUE(joined.ok());
    EXPECT_EQ(joined.value(), 2);
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K81S FROM Satz81 ORDER BY K81SatzID")),
              QStringLiteral("10;5;18;30"));
    // Dates written as German text are stored as dates.
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Satz81 SET geprüft = '01.01.1950' WHERE K81SatzID = 3")).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Satz81 SET geprüft = CDate ('11.11.1981') WHERE K81SatzID = 4")).ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K81SatzID FROM Satz81 WHERE geprüft < #1/1/1982# "
                                                 "ORDER BY geprüft")),
              QStringLiteral("3;2;4"));
    // SELECT ... INTO makes a table.
    ASSERT_TRUE(db.execute(QStringLiteral("SELECT K81JG, K81P INTO Neu FROM Satz81 WHERE zSNR = '123456'")).ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Count(*) FROM Neu")), QStringLiteral("3"));
    // Delete * From.
    const auto deleted = db.execute(QStringLiteral("Delete * From Satz82 Where zSNR = '654321'"));
    ASSERT_TRUE(deleted.ok());
    EXPECT_EQ(deleted.value(), 1);
    const auto deletedJoin = db.execute(QStringLiteral(
        "DELETE Satz82.* FROM Satz82 INNER JOIN Satz81 ON Satz82.K82Satz81ID = Satz81.K81SatzID "
        "WHERE Satz81.K81JG = '06'"));
    ASSERT_TRUE(deletedJoin.ok());
    EXPECT_EQ(deletedJoin.value(), 1);
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Count(*) FROM Satz82")), QStringLiteral("1"));
    // A SELECT cannot be executed.
    EXPECT_EQ(db.execute(QStringLiteral("SELECT * FROM Satz81")).error().number, 3065);
}

TEST(TranslatorTest, LiteralsBecomeParametersOfOneCachedStatement)
{
    DbFixture f;
    // The same statement shape with other values must give other rows, and
    // values that shape the statement (TOP n, ORDER BY n) must not be shared.
    for (int id = 1; id <= 4; ++id) {
        const QString sql = u"SELECT K81SatzID FROM Satz81 WHERE K81SatzID = " + QString::number(id);
        EXPECT_EQ(DbFixture::rows(*f.db, sql), QString::number(id));
    }
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT TOP 1 K81SatzID FROM Satz81 ORDER BY 1")),
              QStringLiteral("1"));
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT TOP 3 K81SatzID FROM Satz81 ORDER BY 1")),
              QStringLiteral("1;2;3"));
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81SatzID, K81S FROM Satz81 ORDER BY 2")),
              QStringLiteral("3|18;2|20;1|25;4|30"));
}

TEST(TranslatorTest, MoreStatementsThanTheCacheHoldsEachGiveTheirOwnRows)
{
    DbFixture f;
    // Each name makes another statement; while a recordset holds statements
    // of its own, hundreds of others come and go through the cache, and the
    // first ones are read again after.
    auto rs = f.db->openRecordset(QStringLiteral("SELECT * FROM Satz81 ORDER BY K81SatzID"));
    ASSERT_TRUE(rs.ok());
    const char* const sizes[] = {"25", "20", "18", "30"};  // of the classes 1 to 4
    for (int round = 0; round < 2; ++round)
        for (int n = 0; n < 1000; ++n) {
            const QString sql = u"SELECT K81S AS s" + QString::number(n) + u" FROM Satz81 WHERE K81SatzID = "
                                + QString::number(n % 4 + 1);
            ASSERT_EQ(DbFixture::rows(*f.db, sql), QLatin1String(sizes[n % 4])) << n;
        }
    ASSERT_TRUE(rs.value()->moveLast().ok());
    EXPECT_EQ(rs.value()->value(QStringLiteral("K81S")), QVariant(30));
}

TEST(TranslatorTest, AStatementInUseIsNotLentTwiceAndOneOfAnOldSchemaIsNotLentAgain)
{
    using namespace platform::db;
    DbFixture f;
    Database& db = *f.db;
    const QString sql = QStringLiteral("SELECT * FROM Satz81 ORDER BY K81SatzID");
    // Two recordsets of one text at the same time each move on their own.
    auto first = db.openRecordset(sql);
    auto second = db.openRecordset(sql);
    ASSERT_TRUE(first.ok() && second.ok());
    ASSERT_TRUE(first.value()->moveLast().ok());
    EXPECT_EQ(first.value()->value(QStringLiteral("K81SatzID")), QVariant(4));
    EXPECT_EQ(second.value()->value(QStringLiteral("K81SatzID")), QVariant(1));
    ASSERT_TRUE(second.value()->moveNext().ok());
    EXPECT_EQ(second.value()->value(QStringLiteral("K81SatzID")), QVariant(2));
    first.value().reset();
    second.value().reset();
    // More at a time than the cache keeps of one text, twice over.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<Recordset>> many;
        for (int n = 0; n < 6; ++n) {
            auto rs = db.openRecordset(sql);
            ASSERT_TRUE(rs.ok());
            for (int step = 0; step < n % 4; ++step)
                ASSERT_TRUE(rs.value()->moveNext().ok());
            many.push_back(std::move(rs).value());
        }
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(many[n]->value(QStringLiteral("K81SatzID")), QVariant(n % 4 + 1)) << n;
    }

    // A field added while a recordset of the table is open: what is opened
    // after, and the same text read again, see the new field.
    auto open = db.openRecordset(sql);
    ASSERT_TRUE(open.ok());
    ASSERT_TRUE(db.addField(QStringLiteral("Satz81"), FieldDef{QStringLiteral("K81Neu"), FieldType::Integer}).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Satz81 SET K81Neu = K81SatzID * 10")).ok());
    open.value().reset();
    auto after = db.openRecordset(sql);
    ASSERT_TRUE(after.ok());
    EXPECT_TRUE(after.value()->hasField(QStringLiteral("K81Neu")));
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K81Neu FROM Satz81 ORDER BY K81SatzID")),
              QStringLiteral("10;20;30;40"));
}

TEST(TranslatorTest, AStatementMetAgainIsReadFromWhatItWasAndAnewAfterAChangeOfTheTables)
{
    using namespace platform::db;
    DbFixture f;
    Database& db = *f.db;
    const QString sql = QStringLiteral("SELECT K81SatzID FROM Satz81 WHERE K81JG = ? AND zSNR = '123456' ORDER BY 1");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(DbFixture::rows(db, sql, {QStringLiteral("05")}), QStringLiteral("1"));
        EXPECT_EQ(DbFixture::rows(db, sql, {QStringLiteral("06")}), QStringLiteral("2"));
        // The wrong number of values fails each time, read before or not.
        EXPECT_EQ(db.firstColumn(sql).error().number, db.firstColumn(sql, {1, 2}).error().number);
        EXPECT_FALSE(db.firstColumn(sql).ok());
    }
    const QString all = QStringLiteral("SELECT * FROM Satz82 WHERE zSNR = '123456'");
    ASSERT_TRUE(db.firstColumn(all).ok());
    ASSERT_TRUE(db.addField(QStringLiteral("Satz82"), FieldDef{QStringLiteral("K82Neu"), FieldType::Integer}).ok());
    auto rs = db.openRecordset(all);
    ASSERT_TRUE(rs.ok());
    EXPECT_TRUE(rs.value()->hasField(QStringLiteral("K82Neu")));
}

TEST(TranslatorTest, OneTextHandedInAgainFollowsItsTableItsCharactersAndOtherConnections)
{
    using namespace platform::db;
    DbFixture f;
    Database& db = *f.db;
    // The same string object each time: it is found by where its
    // characters lie, so everything that changes what it means must show.
    const QString count = QStringLiteral("SELECT Count(*) FROM Probe");
    const QString names = QStringLiteral("SELECT * FROM Probe ORDER BY 1");
    const auto makeProbe = [&](const char* definition) {
        ASSERT_TRUE(db.execute(QString::fromUtf8(definition)).ok()) << definition;
    };
    makeProbe("CREATE TABLE Probe (A INTEGER, B TEXT(10))");
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Probe (A, B) VALUES (1, 'x')")).ok());
    EXPECT_EQ(DbFixture::rows(db, count), u"1"_s);
    EXPECT_EQ(DbFixture::rows(db, names), u"1|x"_s);
    const QString bound = QStringLiteral("SELECT C FROM Probe WHERE A = ?");
    const QString second = QStringLiteral("SELECT B & '' FROM Probe");
    EXPECT_EQ(DbFixture::rows(db, second), u"x"_s);

    // Dropped and made anew with other fields: the text means the new table.
    ASSERT_TRUE(db.dropTable(u"Probe"_s).ok());
    EXPECT_EQ(DbFixture::rows(db, count), u"error 3078"_s);
    makeProbe("CREATE TABLE Probe (C TEXT(10), A INTEGER, D INTEGER)");
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Probe (C, A, D) VALUES ('y', 2, 3)")).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Probe (C, A, D) VALUES ('z', 4, 5)")).ok());
    EXPECT_EQ(DbFixture::rows(db, count), u"2"_s);
    EXPECT_EQ(DbFixture::rows(db, names), u"y|2|3;z|4|5"_s);
    EXPECT_EQ(DbFixture::rows(db, bound, {2}), u"y"_s);
    EXPECT_EQ(DbFixture::rows(db, second), u"error 3061"_s);

    // A string changed in place after it was run is another statement.
    QString changing = QStringLiteral("DELETE FROM Probe WHERE A = 4");
    ASSERT_EQ(db.execute(changing).value(), 1);
    changing[changing.size() - 1] = u'2';
    ASSERT_EQ(db.execute(changing).value(), 1);
    EXPECT_EQ(DbFixture::rows(db, count), u"0"_s);

    // Characters the string does not own, changed under it: the same place
    // now holds another statement.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Probe (C, A, D) VALUES ('r', 8, 9)")).ok());
    std::u16string buffer = u"UPDATE Probe SET D = 1 WHERE A = 8";
    const QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(buffer.data()),
                                             static_cast<qsizetype>(buffer.size()));
    ASSERT_EQ(db.execute(raw).value(), 1);
    buffer[21] = u'5';
    ASSERT_EQ(db.execute(raw).value(), 1);
    EXPECT_EQ(DbFixture::rows(db, count), u"1"_s);
    EXPECT_EQ(DbFixture::rows(db, u"SELECT D FROM Probe"_s), u"5"_s);
    ASSERT_EQ(db.execute(QStringLiteral("DELETE FROM Probe")).value(), 1);

    // A statement a recordset took for good, then the text run again while
    // the recordset still holds it.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Probe (C, A, D) VALUES ('w', 6, 7)")).ok());
    auto held = db.openRecordset(names);
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(DbFixture::rows(db, names), u"w|6|7"_s);
    EXPECT_EQ(held.value()->value(u"C"_s), QVariant(u"w"_s));
    held.value().reset();

    // The wrong number of values is refused each time, the text known or not.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(DbFixture::rows(db, bound, {6}), u"w"_s) << round;
        EXPECT_EQ(db.scalar(bound).error().number, 3061) << round;
        EXPECT_EQ(db.scalar(bound, {6, 7}).error().number, 3061) << round;
    }

    // Another connection changes the table: this one reads the text anew.
    {
        auto other = f.openDb(u"KVQPC.MDB"_s);
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->dropTable(u"Probe"_s).ok());
        ASSERT_TRUE(other->execute(QStringLiteral("CREATE TABLE Probe (E TEXT(10))")).ok());
        ASSERT_TRUE(other->execute(QStringLiteral("INSERT INTO Probe (E) VALUES ('v')")).ok());
    }
    // A connection learns of another one's commit when it next reads the
    // file; from then on the known text means the new table.
    EXPECT_EQ(DbFixture::rows(db, u"SELECT E FROM Probe"_s), u"v"_s);
    EXPECT_EQ(DbFixture::rows(db, names), u"v"_s);
    EXPECT_EQ(DbFixture::rows(db, count), u"1"_s);
    EXPECT_EQ(DbFixture::rows(db, bound, {6}), u"error 3061"_s);
}

TEST(TranslatorTest, RowsAreCountedForTheValuesTheCharactersAndTheTablesOfEachCall)
{
    using namespace platform::db;
    DbFixture f;
    Database& db = *f.db;
    const auto counted = [&](const QString& statement, const QVariantList& params = {}) {
        const auto n = db.countRows(statement, params);
        return n.ok() ? QString::number(n.value()) : u"error "_s + QString::number(n.error().number);
    };
    // One text with other values, literal and bound; the same characters at
    // another place; statements with another shape or no rows.
    const QString bySchool = u"SELECT * FROM Satz81 WHERE zSNR = ? AND K81S > 10"_s;
    const QString literal = u"SELECT K81SatzID FROM Satz81 WHERE K81JG = '05'"_s;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(counted(bySchool, {u"123456"_s}), u"3"_s);
        EXPECT_EQ(counted(bySchool, {u"654321"_s}), u"1"_s);
        EXPECT_EQ(counted(bySchool, {u"000000"_s}), u"0"_s);
        EXPECT_EQ(counted(QString(bySchool.constData(), bySchool.size()), {u"654321"_s}), u"1"_s);
        EXPECT_EQ(counted(literal), u"2"_s);
        EXPECT_EQ(counted(u"SELECT K81SatzID FROM Satz81 WHERE K81JG = '06'"_s), u"1"_s);
        EXPECT_EQ(counted(u"SELECT K81SatzID FROM Satz81 WHERE K81JG = '"_s + QString::number(round + 5).rightJustified(2, u'0') + u"'"_s),
                  round == 0 ? u"2"_s : u"1"_s);
        EXPECT_EQ(counted(u"SELECT DISTINCT K81JG FROM Satz81"_s), u"3"_s);
        // Errors as before: a wrong number of values, no SELECT, no table.
        EXPECT_EQ(counted(bySchool), u"error 3061"_s);
        EXPECT_EQ(counted(u"DELETE FROM Satz81 WHERE K81SatzID = 9"_s), u"error 3219"_s);
        EXPECT_EQ(counted(u"SELECT * FROM Missing"_s), u"error 3078"_s);
    }

    // Characters the string does not own, changed under it.
    std::u16string buffer = u"SELECT * FROM Satz82 WHERE K82S > 6";
    const QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(buffer.data()),
                                             static_cast<qsizetype>(buffer.size()));
    EXPECT_EQ(counted(raw), u"2"_s);
    buffer[buffer.size() - 1] = u'9';
    EXPECT_EQ(counted(raw), u"1"_s);
    // Kept texts own their characters: after many other statements, which
    // make the layer's tables grow and sort their texts again, the changed
    // characters still do not find what the old ones stood for.
    for (int n = 100; n < 400; ++n)
        (void)counted(u"SELECT * FROM Satz82 WHERE K82S > "_s + QString::number(n));
    buffer[buffer.size() - 1] = u'0';
    EXPECT_EQ(counted(raw), u"3"_s);
    buffer[buffer.size() - 1] = u'9';
    EXPECT_EQ(counted(raw), u"1"_s);

    // Rows written and a table made anew under the same text.
    ASSERT_TRUE(db.execute(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81S) VALUES (5, '654321', '05', 12)"_s).ok());
    EXPECT_EQ(counted(bySchool, {u"654321"_s}), u"2"_s);
    const QString probe = u"SELECT * FROM Probe WHERE A > 1"_s;
    ASSERT_TRUE(db.execute(u"CREATE TABLE Probe (A INTEGER)"_s).ok());
    ASSERT_TRUE(db.execute(u"INSERT INTO Probe (A) VALUES (2)"_s).ok());
    EXPECT_EQ(counted(probe), u"1"_s);
    ASSERT_TRUE(db.dropTable(u"Probe"_s).ok());
    EXPECT_EQ(counted(probe), u"error 3078"_s);
    ASSERT_TRUE(db.execute(u"CREATE TABLE Probe (B TEXT(5), A INTEGER)"_s).ok());
    ASSERT_TRUE(db.execute(u"INSERT INTO Probe (B, A) VALUES ('x', 3)"_s).ok());
    ASSERT_TRUE(db.execute(u"INSERT INTO Probe (B, A) VALUES ('y', 4)"_s).ok());
    EXPECT_EQ(counted(probe), u"2"_s);
}

TEST(TranslatorTest, ErrorsCarryTheEnginesNumbers)
{
    DbFixture f;
    struct ErrorCase { const char* statement; int number; };
    const ErrorCase cases[] = {
        {"SELECT * FROM Nix", 3078},
        {"SELECT * FROM Satz81 WHERE Nix = 1", 3061},
        {"SELECT Nix FROM Satz81", 3061},
        {"SELECT * FROM Satz81 WHERE", 3075},
        {"SELECT * FROM Satz81 WHERE K81JG = 'offen", 3075},
        {"SELECT * FROM Satz81 WHERE geprüft = #32/13/2020#", 3075},
        {"SELECT * INTO X FROM [Text;database=/tmp].a.TXT", 3170},
        {"UPDATE Satz81 SET K81S = CInt('x')", 3464},
    };
    for (const ErrorCase& c : cases) {
        const QString statement = QString::fromUtf8(c.statement);
        int number = 0;
        if (statement.startsWith(u"SELECT") && !statement.contains(u" INTO ")) {
            auto r = f.db->openRecordset(statement);
            number = r.ok() ? 0 : r.error().number;
        } else {
            auto r = f.db->execute(statement);
            number = r.ok() ? 0 : r.error().number;
        }
        EXPECT_EQ(number, c.number) << c.statement;
    }
    EXPECT_EQ(f.db->openRecordset(QStringLiteral("DELETE * FROM Satz81")).error().number, 3219);
}

TEST(TranslatorTest, AStatementCutShortIsRefusedNeverReadBeyondItsEnd)
{
    // Each ends right where the reader wants one more name or value.
    DbFixture f;
    const char* const cut[] = {
        "UPDATE Satz71 AS",
        "UPDATE Satz81 AS k SET k.",
        "UPDATE Satz81 SET Satz81.",
        "SELECT K81S FROM Satz81 AS",
        "SELECT * FROM (SELECT K81S FROM Satz81) AS",
        "SELECT K81S AS",
        "INSERT INTO Satz81 (Satz81.",
        "INSERT INTO Satz81 (K81S, Satz81.",
        "DELETE Satz81.",
        "SELECT * FROM Satz81 WHERE K81S IN (",
        "SELECT Left(",
        "SELECT * FROM Satz81 INNER JOIN Satz82 ON",
    };
    for (const char* statement : cut) {
        const auto translated = f.db->translation(QString::fromUtf8(statement));
        ASSERT_FALSE(translated.ok()) << statement;
        EXPECT_TRUE(translated.error().number == 3075 || translated.error().number == 3131
                    || translated.error().number == 3134 || translated.error().number == 3144)
            << statement << ": " << translated.error().number;
    }
}

TEST(TranslatorTest, NestingBeyondTheLimitIsAnErrorNotACrash)
{
    DbFixture f;
    const auto number = [&](const QString& statement) {
        const auto r = f.db->translation(statement);
        return r.ok() ? 0 : r.error().number;
    };
    const auto nested = [](int depth, const QString& open, const QString& inner, const QString& close) -> QString {
        return u"SELECT " + open.repeated(depth) + inner + close.repeated(depth) + u" FROM Satz81";
    };
    // Deep, yet within what SQLite's own parser takes (about 100 brackets):
    // translated and run.
    EXPECT_EQ(number(nested(40, u"("_s, u"K81S"_s, u")"_s)), 0);
    EXPECT_EQ(DbFixture::rows(*f.db, nested(40, u"("_s, u"K81S"_s, u")"_s) + u" WHERE K81SatzID = 1"),
              QStringLiteral("25"));
    EXPECT_EQ(DbFixture::rows(*f.db, nested(41, u"-"_s, u"K81S"_s, QString()) + u" WHERE K81SatzID = 1"),
              QStringLiteral("-25"));
    // Far beyond: refused as too complex, whatever nests.
    EXPECT_EQ(number(nested(14000, u"("_s, u"1"_s, u")"_s)), 3360);
    EXPECT_EQ(number(nested(14000, u"-"_s, u"1"_s, QString())), 3360);
    EXPECT_EQ(number(nested(14000, u"Not "_s, u"aktiv"_s, QString())), 3360);
    EXPECT_EQ(number(nested(14000, u"Left("_s, u"K81JG"_s, u", 1)"_s)), 3360);
    EXPECT_EQ(number(u"SELECT K81S FROM Satz81 WHERE K81S IN " + u"(SELECT K81S FROM Satz81 WHERE K81S IN "_s.repeated(5000)
                     + u"(1)" + u")"_s.repeated(5000)),
              3360);
    EXPECT_EQ(number(u"SELECT * FROM " + u"("_s.repeated(14000) + u"Satz81" + u")"_s.repeated(14000)), 3360);
}

}  // namespace
