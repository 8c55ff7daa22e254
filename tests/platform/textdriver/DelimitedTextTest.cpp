/*
 * Checks the reading of delimited text into a table of columns, rows and rejected lines. Most
 * tests hand bytes straight to parseDelimited, with well-formed, malformed and random input. One
 * writes real files and goes through readTextTable, which finds the file by table name and takes
 * its format from a schema.ini section. The last checks the code page 850 decoder by itself.
 */
#include "platform/textdriver/DelimitedText.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace td = platform::textdriver;

namespace {

// Reads the items as UTF-8, so expected umlauts can be typed as they look while the inputs spell
// them as bytes of their code page.
QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out.append(QString::fromUtf8(i));
    return out;
}

QList<QStringList> R(std::initializer_list<std::initializer_list<const char*>> rows)
{
    QList<QStringList> out;
    for (const auto& r : rows)
        out.append(L(r));
    return out;
}

// The file is closed when f goes out of scope, so its bytes are there for the reader once this
// returns. ASSERT_TRUE leaves only this helper, not the test that called it.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(DelimitedTextTest, ReadsHeaderAndRowsOfWellFormedFiles)
{
    struct Case {
        const char* name;
        QByteArray input;
        td::CharacterSet set;
        QStringList columns;
        QList<QStringList> rows;
    };
    // A hex escape takes in every hex digit that follows, so letters such as b, a, c and e after
    // an umlaut byte are written as escapes too. The last two cases have the same row bytes, but
    // the header's ß is 0xE1 (code page 850) in one and 0xDF (code page 1252) in the other; both
    // must read as Straße.
    const Case cases[] = {
        {"quoted fields with delimiter and doubled quote", "\"A\";\"B\"\r\n\"x;y\";\"say \"\"hi\"\"\"\r\n",
         td::CharacterSet::Ansi, L({"A", "B"}), R({{"x;y", "say \"hi\""}})},
        {"LF only, bare fields", "A;B\n1;2\n3;4", td::CharacterSet::Ansi, L({"A", "B"}), R({{"1", "2"}, {"3", "4"}})},
        {"short line filled with empties", "A;B;C\r\n1\r\n", td::CharacterSet::Ansi, L({"A", "B", "C"}),
         R({{"1", "", ""}})},
        {"empty lines skipped, empty header name named by position", "A;;C\r\n\r\n1;2;3\r\n",
         td::CharacterSet::Ansi, L({"A", "F2", "C"}), R({{"1", "2", "3"}})},
        {"code page 1252 umlauts", "Ort\r\n\xDC\x62\x61\x63h\r\n", td::CharacterSet::Ansi, L({"Ort"}),
         R({{"Übach"}})},
        {"DOS umlauts in header and rows", "Stra\xE1\x65\r\nG\x81terweg\r\n", td::CharacterSet::Oem,
         L({"Straße"}), R({{"Güterweg"}})},
        {"converted header read as ANSI, rows in DOS", "Stra\xDF\x65\r\nG\x81terweg\r\n", td::CharacterSet::Oem,
         L({"Straße"}), R({{"Güterweg"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        td::TextFormat format;
        // Only the character set varies. The cases rely on the default format to split at
        // semicolons and to take the first line as the header.
        format.characterSet = c.set;
        const td::TextTable t = td::parseDelimited(c.input, format);
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(t.rows, c.rows);
        // A line with too few fields is filled up and kept, so it must not turn up here either.
        EXPECT_TRUE(t.rejected.isEmpty());
    }
}

TEST(DelimitedTextTest, RejectsMalformedLinesWithTheirReasonAndKeepsTheRest)
{
    td::TextFormat format;
    // A blank line is passed over and still counted: a line is named by its
    // number in the file, the header being line 1.
    const td::TextTable t =
        td::parseDelimited("A;B\r\n1;2;3\r\n\r\n\"open;4\r\nok;\"5\"\r\nend;\"6\";\r\n", format);
    // Trailing empty fields past the header are no extra data.
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows.first(), L({"ok", "5"}));
    EXPECT_EQ(t.rows.last(), L({"end", "6"}));
    ASSERT_EQ(t.rejected.size(), 2);
    EXPECT_EQ(t.rejected.at(0).line, QStringLiteral("1;2;3"));
    EXPECT_EQ(t.rejected.at(0).reason, QStringLiteral("Mehr Felder (3) als Spalten im Dateikopf (2)"));
    EXPECT_EQ(t.rejected.at(0).number, 2);
    EXPECT_EQ(t.rejected.at(1).line, QStringLiteral("\"open;4"));
    EXPECT_EQ(t.rejected.at(1).number, 4);
    EXPECT_TRUE(t.rejected.at(1).reason.contains(u"Anführungszeichen"));
}

TEST(DelimitedTextTest, BinaryBytesAndRandomInputNeverBreakTheTableShape)
{
    td::TextFormat format;
    // The length is given because the bytes contain a zero, at which a plain C string would end: 5
    // for the header line, 5 for the two fields and their delimiter, 2 for the line end.
    const td::TextTable binary = td::parseDelimited(QByteArray("A;B\r\n\x00\x01;\xFF\x80\r\n", 12), format);
    ASSERT_EQ(binary.rows.size(), 1);
    // Code page 1252 has ÿ at 0xFF and € at 0x80.
    EXPECT_EQ(binary.rows.first().at(1), QStringLiteral("ÿ€"));

    // The fixed seed gives the same 2000 inputs on every run, so a failure can be repeated.
    QRandomGenerator random(4711);
    // The draw below leaves out the literal's closing zero by "sizeof - 1", but the zero written
    // before the blank stays among the bytes drawn.
    static const char alphabet[] = "ab;\"\r\n\x81\xE4\x00 ";
    for (int round = 0; round < 2000; ++round) {
        QByteArray input;
        // Lengths run from 0 to 59, so empty input is covered as well.
        const int length = static_cast<int>(random.bounded(60));
        for (int i = 0; i < length; ++i)
            input.append(alphabet[random.bounded(static_cast<int>(sizeof alphabet - 1))]);
        format.characterSet = round % 2 ? td::CharacterSet::Oem : td::CharacterSet::Ansi;
        const td::TextTable t = td::parseDelimited(input, format);
        // The rule under test: a row that is kept is exactly as wide as the header, since shorter
        // lines are filled and longer ones rejected. The input is printed in hex because it may
        // hold unprintable bytes.
        for (const QStringList& row : t.rows)
            ASSERT_EQ(row.size(), t.columns.size()) << input.toHex().constData();
    }
}

TEST(DelimitedTextTest, FindsTheFileWhateverItsCaseAndPrefersTheFoldersOwnSchema)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/data";
    QDir().mkpath(folder);
    write(folder + u"/sim.txt", "A|B\r\n1|2\r\n");
    // This schema lies one level above the data folder, which at first has none of its own, so the
    // reader must fall back to it.
    write(dir.path() + u"/schema.ini", "[sim.txt]\r\nColNameHeader=True\r\nFormat=Delimited(|)\r\n");

    // The name is given in capitals and without extension, yet must find sim.txt, also where the
    // file system tells case apart.
    auto viaFallback = td::readTextTable(folder, QStringLiteral("SIM"), dir.path() + u"/schema.ini");
    ASSERT_TRUE(viaFallback.ok()) << viaFallback.error().description.toStdString();
    EXPECT_EQ(viaFallback.value().rows, R({{"1", "2"}}));

    // The folder's own section wins: there the file has no header line.
    write(folder + u"/Schema.ini", "[sim.txt]\r\nColNameHeader=False\r\nFormat=Delimited(|)\r\n");
    // The fallback is still passed, so the result shows which schema wins. Without a header line
    // "A|B" becomes data: two rows, and columns named by position.
    auto viaOwn = td::readTextTable(folder, QStringLiteral("sim"), dir.path() + u"/schema.ini");
    ASSERT_TRUE(viaOwn.ok());
    EXPECT_EQ(viaOwn.value().columns, L({"F1", "F2"}));
    EXPECT_EQ(viaOwn.value().rows.size(), 2);

    auto missing = td::readTextTable(folder, QStringLiteral("Daten"), QString());
    ASSERT_FALSE(missing.ok());
    // The error names the file that was looked for, with its extension, and not just the table.
    EXPECT_TRUE(missing.error().description.contains(u"Daten.TXT"));
}

TEST(DelimitedTextTest, DecodesCodePage850)
{
    // The same letters have other codes in 1252, where ä is 0xE4 and not 0x84; ASCII is alike in
    // both.
    EXPECT_EQ(td::fromCp850("\x84\x8E\x81\x9A\x94\x99\xE1"), QStringLiteral("äÄüÜöÖß"));
    EXPECT_EQ(td::fromCp850("abc"), QStringLiteral("abc"));
}

}  // namespace
