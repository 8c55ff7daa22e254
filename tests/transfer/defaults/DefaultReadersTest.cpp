/*
 * Feeds hand-built record lines to the record readers in default-data mode and checks the stored
 * rows against ParseDefaultLine, so that the two ways of reading default data cannot drift apart
 * unnoticed. A test passes a line to read() and hands the same line to expectStoredAsParsed(),
 * which looks up the school's row and compares it with the parse, field by field. The fixture
 * empties the tables first, because that lookup takes the first row it finds for the school.
 */
#include "../ReaderTestSupport.h"

#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "transfer/reader/AddressRecordReader.h"
#include "transfer/reader/TeacherRecordReaders.h"

#include <gtest/gtest.h>

using namespace transfer::defaults;
using namespace transfer::reader;
using namespace Qt::StringLiterals;
using testing_support::RecordLine;
using testing_support::kSchool;

namespace {

// The record readers read the office's default data by the default-data
// layout: what a reader stores of a line is what the layout parses of it.
class DefaultReadersTest : public testing_support::ReaderTest {
public:
    DefaultReadersTest()
    {
        asGymnasium(kSchool);
        for (const char* table : {"Satz02", "Satz88", "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        t.admin(u"DELETE FROM VorgabeADR"_s);
        // Must be set before read() runs: the leading zero that turns the state code "5 " into
        // "05" depends on this mode.
        values.ReadingDefaultData = true;
        // As the default-data teacher step sets it: the file in the school's
        // model, so hour values pass unconverted.
        t.app.school.MinutesPerUnit = 45;
        values.FileMinutesPerUnit = 45;
    }

    // Every column of the line's layout as stored in the row the reader added.
    void expectStoredAsParsed(const QString& table, const QString& line)
    {
        const DefaultRecord parsed = ParseDefaultLine(line, DefaultParseContext{t.app.SchoolYearText, false});
        // There is no ORDER BY, so with a second row of the school in the table it would be open
        // which one is compared.
        auto rs = t.app.db.SurveyDb->openRecordset(u"SELECT * FROM " + table + u" WHERE zSNR = ?", {kSchool});
        ASSERT_TRUE(rs.ok());
        platform::db::Recordset& row = *rs.value();
        ASSERT_TRUE(row.moveFirst().ok());
        // An ASSERT leaves only this helper, not the test that called it, so the test goes on with
        // its next check.
        ASSERT_FALSE(row.eof()) << table.toStdString();
        for (const DefaultField& field : DefaultLayout(parsed.recordType)->fields) {
            const QString column = QString::fromUtf16(field.column);
            const QVariant stored = row.value(column);
            SCOPED_TRACE(column.toStdString());
            if (!parsed.has(column)) {
                // A field the parser left out must be Null in the row, not an empty text or a
                // zero.
                EXPECT_TRUE(stored.isNull());
            } else if (field.rule == DefaultRule::Number) {
                // The row is expected with two decimals while the parse may hold more, so a 2.125
                // from the line is compared as 2.13.
                EXPECT_DOUBLE_EQ(stored.toDouble(), core::RoundHalfUp(parsed.number(column), 2));
            } else {
                EXPECT_EQ(stored.toString(), parsed.text(column));
            }
        }
    }
};

TEST_F(DefaultReadersTest, AddressReaderStoresWhatTheLayoutParses)
{
    const QString line = RecordLine(u"02"_s, kSchool, 130,
                                    {{9, u"b"_s}, {10, u"05111000"_s}, {18, u" Königsallee 1"_s}, {58, u"3a"_s},
                                     {68, u"40212"_s}, {73, u"Düsseldorf"_s}, {108, u"1"_s}, {109, u"5 "_s}, {111, u"6"_s},
                                     {112, u"Q"_s}, {113, u"254123"_s}, {119, u"5678901"_s}, {126, u"1"_s}, {127, u"2022"_s}});
    read(ReadSatz02, u"V730"_s, {line}, true);
    expectStoredAsParsed(u"Satz02"_s, line);
    // The state code of one character gets its leading zero in default data.
    EXPECT_EQ(t.surveyValue(u"SELECT B02STA FROM Satz02 WHERE zSNR = ?"_s, {kSchool}).toString(), u"05"_s);
    // The line holds no 2017, its only year being the 2022 at position 127, so this value is
    // supplied by the reading and not cut from the line.
    EXPECT_EQ(t.surveyValue(u"SELECT B02DAT FROM Satz02 WHERE zSNR = ?"_s, {kSchool}).toString(), u"2017"_s);
}

TEST_F(DefaultReadersTest, TeacherReadersStoreWhatTheLayoutParses)
{
    const QString teacher = RecordLine(u"61"_s, kSchool, 115,
                                       {{9, u"ab"_s}, {13, u"Abel"_s}, {38, u"Eva"_s}, {68, u"03"_s}, {70, u"12"_s},
                                        {72, u"1970"_s}, {76, u"W"_s}, {77, u"***"_s}, {80, u"1"_s}, {81, u"01"_s},
                                        {83, u"*"_s}, {84, u"0025.50"_s}, {91, u"0002.125"_s}, {98, u"19"_s},
                                        {105, u"12345678901"_s}});
    read(ReadSatz61, u"V730"_s, {teacher}, true);
    expectStoredAsParsed(u"Satz61"_s, teacher);
    // The detail lines name the teacher read just before, partly as "ab" and partly as "AB". The
    // blanks in "M " and "A1 " show whether reader and parser treat trailing blanks alike.
    const struct {
        void (*reader)(ReaderCall&, bool);
        QString table;
        QString line;
    } details[] = {
        {ReadSatz62, u"Satz62"_s, RecordLine(u"62"_s, kSchool, 14, {{9, u"ab"_s}, {13, u"DE"_s}})},
        {ReadSatz63, u"Satz63"_s, RecordLine(u"63"_s, kSchool, 15, {{9, u"AB"_s}, {13, u"M "_s}, {15, u"*"_s}})},
        {ReadSatz64, u"Satz64"_s, RecordLine(u"64"_s, kSchool, 15, {{9, u"AB"_s}, {13, u"L1"_s}, {15, u"2"_s}})},
        {ReadSatz65, u"Satz65"_s, RecordLine(u"65"_s, kSchool, 22, {{9, u"AB"_s}, {13, u"0002.25"_s}, {20, u"A1 "_s}})},
        {ReadSatz66, u"Satz66"_s, RecordLine(u"66"_s, kSchool, 22, {{9, u"AB"_s}, {13, u"0001.5"_s}, {20, u"V2"_s}})},
        {ReadSatz67, u"Satz67"_s, RecordLine(u"67"_s, kSchool, 22, {{9, u"AB"_s}, {13, u"1.005"_s}, {20, u"W3"_s}})},
    };
    for (const auto& d : details) {
        read(d.reader, u"V730"_s, {d.line}, true);
        expectStoredAsParsed(d.table, d.line);
    }
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

}  // namespace
