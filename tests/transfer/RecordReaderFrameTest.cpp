#include "ReaderTestSupport.h"

#include "core/reading/LineReading.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "support/GoldenFiles.h"
#include "transfer/RecordLayout.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"
#include "transfer/reader/ReaderFrame.h"
#include "transfer/reader/ProtokollLog.h"
#include "transfer/reader/ReaderLookups.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolRecordReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace transfer::reader;
using namespace Qt::StringLiterals;
using testing_support::ReaderTest;
using testing_support::RecordLine;

namespace {

TEST(RecordFileVersions, TextOrderWithTheOldestCodes)
{
    struct Case {
        const char16_t* code;
        bool olderThan710, newerThan700, newerThan580, olderThan660Number;
    };
    const Case cases[] = {
        {u"V730", false, true, true, false},
        {u"V710", false, true, true, false},
        {u"V700", true, false, true, false},
        {u"V551", true, false, false, true},
        {u"", true, false, false, true},      // no header
        {u"A000", true, false, false, true},  // accepted, yet the oldest
    };
    for (const Case& c : cases) {
        RecordFileValues v;
        v.FileVersionCode = QString::fromUtf16(c.code);
        SCOPED_TRACE(v.FileVersionCode.toStdString());
        EXPECT_EQ(v.olderThan(u"V710"), c.olderThan710);
        EXPECT_EQ(v.orNewer(u"V710"), !c.olderThan710);
        EXPECT_EQ(v.newerThan(u"V700"), c.newerThan700);
        EXPECT_EQ(v.newerThanNumber(u"580"), c.newerThan580);
        EXPECT_EQ(v.olderThanNumber(u"660"), c.olderThan660Number);
    }
}

TEST(RecordFileText, FirstRunOfEachTypeWithCodeZeroAndHighCharactersKept)
{
    QByteArray bytes("00100001\r\n01a\r\n01b\r\n02x\r\n01c\r\n81");
    bytes.append('\0');
    bytes.append("\xff\xe4z\n81end");
    const QString path = QDir::temp().filePath(QStringLiteral("reader-text-%1.txt").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const auto text = RecordFileText::load(path);
    QFile::remove(path);
    ASSERT_TRUE(text.ok());
    const RecordFileText& file = text.value();
    EXPECT_EQ(file.firstRun(QStringLiteral("01")).first, 1);
    EXPECT_EQ(file.firstRun(QStringLiteral("01")).count, 2);  // "01c" after a "02" is not read
    EXPECT_EQ(file.firstRun(QStringLiteral("81")).count, 2);
    EXPECT_EQ(file.firstRun(QStringLiteral("99")).count, 0);
    const QString line = file.lines()[file.firstRun(QStringLiteral("81")).first];
    EXPECT_EQ(line.at(2), QChar(0));
    EXPECT_EQ(CutText(line, 4, 2), QString::fromUtf16(u"\u00ff\u00e4"));
    EXPECT_EQ(CutText(QStringLiteral("01100001"), 9, 5), QString());  // a line that ends early
    EXPECT_EQ(CutText(QStringLiteral("0110000112"), 9, 5), QStringLiteral("12"));
    EXPECT_FALSE(RecordFileText::load(path).ok());
    // The bytes in hand decode to the same lines and runs.
    const RecordFileText decoded = RecordFileText::decode(bytes);
    EXPECT_EQ(decoded.lines(), file.lines());
    EXPECT_EQ(decoded.firstRun(QStringLiteral("81")).first, file.firstRun(QStringLiteral("81")).first);
}

TEST(RecordFileText, EachTypeKeepsItsFirstRunOnly)
{
    struct Run {
        QString type;
        int first, count;
    };
    struct Case {
        QStringList lines;
        QList<Run> runs;
    };
    const Case cases[] = {
        // A type met again after another is not its first run; nor is a
        // run of it that follows later.
        {{u"01a"_s, u"01b"_s, u"02x"_s, u"01c"_s, u"01d"_s, u"02y"_s, u""_s, u""_s, u"7"_s, u"7"_s, u"81"_s, u"81x"_s},
         {{u"01"_s, 0, 2}, {u"02"_s, 2, 1}, {u""_s, 6, 2}, {u"7"_s, 8, 2}, {u"81"_s, 10, 2}, {u"99"_s, 0, 0}, {u"01a"_s, 0, 0}}},
        // Empty lines at the start are a run of their own.
        {{u""_s, u""_s, u"01"_s, u"01"_s}, {{u""_s, 0, 2}, {u"01"_s, 2, 2}}},
        {{u"0"_s, u"00"_s, u"0"_s}, {{u"0"_s, 0, 1}, {u"00"_s, 1, 1}}},
        {{}, {{u"01"_s, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(u'|').toStdString());
        const RecordFileText text(c.lines);
        for (const Run& r : c.runs) {
            EXPECT_EQ(text.firstRun(r.type).first, r.first) << r.type.toStdString();
            EXPECT_EQ(text.firstRun(r.type).count, r.count) << r.type.toStdString();
        }
    }
}

TEST(ReaderFrame, FieldsAreCutByPresenceAndTheirRule)
{
    static const ReaderLayout layout{
        QStringLiteral("77"),
        {
            {u"A", Cut::Trimmed, 4},
            {u"", Cut::Skipped, 2, [](const CutContext& c) { return c.lineLength > 20; }},
            {u"B", Cut::WholeNumber, 3},
            {u"C", Cut::Val, 4},
            {u"D", Cut::Code0, 3},
            {u"E", Cut::Upper, 3},
        },
    };
    testing_support::TestApp t;
    RecordFileValues v;
    struct Case {
        QString line;
        QString a;
        QVariant b;
        double c;
        QString d, e;
        int errors;
    };
    const QString nul(QChar(0));
    const QString school = QStringLiteral("100000");
    const Case cases[] = {
        // A line longer than 20 has the skipped field; blanks are no whole number.
        {RecordLine(QStringLiteral("77"), school, 27, {{9, QStringLiteral(" ab ")}, {13, QStringLiteral("zz")}, {18, QStringLiteral("1.5x")}, {22, QStringLiteral("abc")}, {25, QStringLiteral(" y ")}}),
         QStringLiteral("ab"), QVariant(), 1.5, QStringLiteral("abc"), QStringLiteral("Y"), 1},
        {RecordLine(QStringLiteral("77"), school, 27, {{9, QStringLiteral("ab  ")}, {13, QStringLiteral("99")}, {15, QStringLiteral("012")}, {18, QStringLiteral("34 2")}, {22, nul + QStringLiteral("bc")}, {25, QStringLiteral("def")}}),
         QStringLiteral("ab"), QVariant(qint64(12)), 342, QString(), QStringLiteral("DEF"), 0},
        // A short line: no skipped field, the missing fields empty.
        {RecordLine(QStringLiteral("77"), school, 19, {{9, QStringLiteral("abcd")}, {13, QStringLiteral("001")}, {16, QStringLiteral("7a")}}),
         QStringLiteral("abcd"), QVariant(qint64(1)), 7, QString(), QString(), 0},
        {RecordLine(QStringLiteral("77"), school, 8), QString(), QVariant(), 0, QString(), QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const CutContext context{v, t.app, static_cast<int>(c.line.size()), false, 0};
        const PlainRecord r = CutLine(c.line, layout, context);
        EXPECT_EQ(r.schoolNumber, school);
        EXPECT_EQ(r.value(QStringLiteral("A")).toString(), c.a);
        EXPECT_EQ(r.value(QStringLiteral("B")), c.b);
        EXPECT_EQ(r.errors.size(), c.errors);
        EXPECT_DOUBLE_EQ(r.value(QStringLiteral("C")).toDouble(), c.c);
        EXPECT_EQ(r.value(QStringLiteral("D")).toString(), c.d);
        EXPECT_EQ(r.value(QStringLiteral("E")).toString(), c.e);
    }
}

// Val of a field: whole numbers as whole numbers, others as doubles; blanks
// anywhere passed over, the number ending where a character cannot go on.
TEST(ReaderFrame, ValFieldsAreReadAsTheEngineReadsThem)
{
    struct Case {
        QString text;
        QVariant value;
    };
    const Case cases[] = {
        {u"0042"_s, qint64(42)},
        {u" 4 2 "_s, qint64(42)},
        {u"\t7\r\n"_s, qint64(7)},
        {u"    "_s, qint64(0)},
        {QString(), qint64(0)},
        {u"12a3"_s, qint64(12)},
        {u"-5"_s, qint64(-5)},
        {u"+ 3"_s, qint64(3)},
        {u"1.5"_s, 1.5},
        {u"1 .5"_s, 1.5},
        {u"1,5"_s, qint64(1)},
        {u"2e3"_s, qint64(2000)},
        {u"&H1F"_s, qint64(31)},
        {u"x12"_s, qint64(0)},
        {u"123456789012345"_s, qint64(123456789012345)},
        {u"1234567890123456"_s, qint64(1234567890123456)},
        {u"12345678901234567"_s, 1.2345678901234568e16},
        {QString::fromUtf16(u"\u0663"), qint64(0)},  // a digit of another script is no digit here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto cut = ConvertField(c.text, Cut::Val);
        ASSERT_TRUE(cut.ok());
        EXPECT_EQ(cut.value().typeId(), c.value.typeId());
        EXPECT_EQ(cut.value(), c.value);
        // The number a reader reads from the field's view is Val's own.
        EXPECT_EQ(ValOf(c.text), platform::db::vbaVal(c.text));
        EXPECT_EQ(ValOf(c.text), c.value.toDouble());
    }
}

// A value's text as the record gives it to a reader: texts as they are,
// numbers as the engine writes them, Null and missing fields as "".
TEST(ReaderFrame, ValuesAreGivenAsText)
{
    PlainRecord r;
    r.set(u"T"_s, u" a "_s);
    r.set(u"N"_s, qint64(-12));
    r.set(u"D"_s, 2.5);
    r.set(u"Z"_s, QVariant());
    r.set(u"L"_s, QString());
    const std::pair<QString, QString> cases[] = {
        {u"t"_s, u" a "_s}, {u"N"_s, u"-12"_s}, {u"D"_s, u"2.5"_s}, {u"Z"_s, QString()}, {u"L"_s, QString()}, {u"X"_s, QString()},
    };
    for (const auto& [column, text] : cases) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(r.text(column), text);
    }
    EXPECT_TRUE(r.text(u"L"_s).isEmpty());
}

// A stored value as a key part: its text as the database layer shows it,
// Null for Null alone (an empty text is a text), trimmed where asked.
TEST(ReaderFrame, KeyPartsAreTheValuesTextsAndNullStaysNull)
{
    const struct {
        QVariant value;
        std::optional<QString> part;
        std::optional<QString> trimmed;
    } cases[] = {
        {QVariant(), std::nullopt, std::nullopt},
        {QVariant(QMetaType::fromType<QString>()), std::nullopt, std::nullopt},
        {QVariant(QMetaType::fromType<qlonglong>()), std::nullopt, std::nullopt},
        {u""_s, u""_s, u""_s},
        {QString(), QString(), QString()},
        {u" Ab c "_s, u" Ab c "_s, u"Ab c"_s},
        {u"Bär"_s, u"Bär"_s, u"Bär"_s},
        {qlonglong(-42), u"-42"_s, u"-42"_s},
        {7, u"7"_s, u"7"_s},
        {2.5, u"2.5"_s, u"2.5"_s},
        {true, u"-1"_s, u"-1"_s},
    };
    for (const auto& c : cases) {
        const std::string shown = c.value.toString().toStdString();
        EXPECT_EQ(KeyPart(c.value), c.part) << shown;
        EXPECT_EQ(TrimmedKeyPart(c.value), c.trimmed) << shown;
        if (c.part) {
            EXPECT_EQ(*KeyPart(c.value), platform::db::toText(c.value)) << shown;
        }
    }
}

TEST(ReaderFrame, ColumnsAreFoundWithoutRegardToCase)
{
    PlainRecord r;
    r.set(QStringLiteral("K81KLAK"), QStringLiteral("05"));
    r.set(QStringLiteral("K81TK"), QStringLiteral("a"));
    r.set(QStringLiteral("Größe"), 3);
    r.set(QStringLiteral("z{1"), 7);
    // A name set again in another case replaces the value it has, in place.
    r.set(QStringLiteral("k81klak"), QStringLiteral("06"), Merge::Add);
    ASSERT_EQ(r.values.size(), 4);
    EXPECT_EQ(r.values.at(0).column, QStringLiteral("K81KLAK"));
    EXPECT_EQ(r.values.at(0).merge, Merge::Add);
    struct Case {
        QString asked;
        QVariant found;
    };
    const Case cases[] = {
        {QStringLiteral("K81KLAK"), QStringLiteral("06")},
        {QStringLiteral("k81KlaK"), QStringLiteral("06")},
        {QStringLiteral("k81tk"), QStringLiteral("a")},
        {QStringLiteral("GRÖSSE"), QVariant()},  // folds character by character only
        {QStringLiteral("GRÖßE"), 3},
        {QStringLiteral("K81KLA"), QVariant()},
        {QStringLiteral("K81KLAKX"), QVariant()},
        {QStringLiteral("K81TK "), QVariant()},
        {QString(), QVariant()},
        // Marks one case bit apart from a letter are no letters.
        {QStringLiteral("K81TK"), QStringLiteral("a")},
        {QStringLiteral("K81T\u000b"), QVariant()},
        {QStringLiteral("Z{1"), 7},
        {QStringLiteral("z[1"), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        EXPECT_EQ(r.value(c.asked), c.found);
        EXPECT_EQ(r.find(c.asked) != nullptr, c.found.isValid());
    }

    // A field's position by its name in any case.
    static const char16_t kGroesse[] = u"Größe";
    static const ReaderLayout layout{
        QStringLiteral("77"), {{u"A", Cut::Trimmed, 4}, {u"Bc", Cut::Trimmed, 3}, {kGroesse, Cut::Trimmed, 2}}};
    testing_support::TestApp t;
    RecordFileValues v;
    const CutContext context{v, t.app, 16, false, 0};
    const std::pair<QString, int> positions[] = {
        {QStringLiteral("bC"), 13},
        {QStringLiteral("a"), 9},
        {QStringLiteral("B"), 0},
        {QStringLiteral("Bcd"), 0},
        {QStringLiteral("AB"), 0},
        {QString(), 0},
        {QStringLiteral("GRÖßE"), 16},
        {QStringLiteral("Größ"), 0},
        {ColumnName(kGroesse), 16},
        // The layout's own characters, asked with another length.
        {QString::fromRawData(reinterpret_cast<const QChar*>(kGroesse), 3), 0},
        {QString::fromUtf16(u"A\u0000", 2), 0},
    };
    for (const auto& [column, position] : positions) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(FieldPosition(layout, context, column), position);
    }
}

TEST(Record01Layouts, VariantAndModelPositionByLengthVersionAndMode)
{
    testing_support::TestApp t;
    struct Case {
        const char16_t* version;
        int length;
        bool departmentMode;
        Record01Variant variant;
        int modelPosition;
    };
    const Case cases[] = {
        {u"V730", 511, false, NormalLayout, 487},
        {u"V720", 500, false, NormalLayout, 490},
        {u"V700", 530, false, NormalLayout, 522},
        {u"V700", 540, false, GapLayout, 530},
        {u"V700", 543, false, NormalLayout, 522},  // outside the department only eight lengths
        {u"V700", 543, true, GapLayout, 530},
        {u"V730", 540, false, GapLayout, 495},  // the full sequence's position, in both readings
        {u"V700", 600, false, LongLayout, 570},
        {u"V700", 520, true, LongLayout, 570},   // short old lines in the department
        {u"V720", 520, true, NormalLayout, 490},
        {u"", 600, false, LongLayout, 570},
    };
    for (const Case& c : cases) {
        RecordFileValues v;
        v.FileVersionCode = QString::fromUtf16(c.version);
        t.app.DepartmentMode = c.departmentMode;
        SCOPED_TRACE(testing::Message() << v.FileVersionCode.toStdString() << " " << c.length << " " << c.departmentMode);
        EXPECT_EQ(Record01VariantOf(v, c.length, c.departmentMode), c.variant);
        EXPECT_EQ(Record01ModelPosition(t.app, v, c.length), c.modelPosition);
    }
}

// The reader's current layout and the writer's are one description: every
// column the writer fills from a column is cut where the writer put it.
TEST(Record01Layouts, CurrentVersionIsWhereTheWriterPutsIt)
{
    testing_support::TestApp t;
    RecordFileValues v;
    v.FileVersionCode = QStringLiteral("V730");
    const transfer::RecordLayout* written = transfer::FindRecordWriter(QStringLiteral("01"))->layout;
    const CutContext context{v, t.app, written->lineLength(), true, NormalLayout};
    int compared = 0;
    for (const transfer::FieldDef& f : written->fields()) {
        const QString column = QString::fromUtf16(f.source);
        if (column.isEmpty() || column == u"zSNR" || column == u"B01BAKVQPC")
            continue;
        EXPECT_EQ(FieldPosition(Record01Layout(), context, column), f.position) << column.toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 25);
    EXPECT_EQ(FieldPosition(Record01Layout(), context, QStringLiteral("B01EMAIL")), 327);
    EXPECT_EQ(FieldPosition(Record01Layout(), context, QStringLiteral("B01MODEL")), 487);
}

// A reader over the frame alone: a teacher line's code at 9 and hours at 13;
// lines of one code merge into one row, their hours added. The look-up its
// lines need is counted and fails when told to; a line of code "BAD" is
// stored and then fails all the same.
int gLookups = 0;
platform::Status gLookupResult;
bool gOneWritePerLine = false;

void HoursReader(ReaderCall& call, bool deleteFirst)
{
    TableStore rows(call.app, *call.app.db.SurveyDb,
                    TableTarget{QStringLiteral("Satz61"), ModeOf(deleteFirst), {QStringLiteral("zSNR"), QStringLiteral("L61LEHK")},
                                QStringLiteral("L61SatzID"), {}});
    RunOptions options;
    options.oneWritePerLine = gOneWritePerLine;
    options.beforeFirstLine = [] {
        ++gLookups;
        return gLookupResult;
    };
    ReadRecordRun(call, QStringLiteral("61"), options, [&] { return rows.open(); }, [&](const QString& line) {
        PlainRecord row;
        row.schoolNumber = CutText(line, 3, 6);
        row.set(QStringLiteral("L61LEHK"), CutText(line, 9, 4).trimmed());
        row.set(QStringLiteral("L61PS"), CutText(line, 13, 4).trimmed(), Merge::Add);
        const LineOutcome outcome = StoredLineOutcome(rows.store(row), row);
        if (row.text(QStringLiteral("L61LEHK")) == u"BAD")
            return LineOutcome{false, QStringLiteral("nachträglich verworfen")};
        return outcome;
    });
}

class ReaderUnitTest : public ReaderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReaderUnitTest, LinesMergeIntoStoredAndAddedRowsAndLookUpsWaitForLines)
{
    // With a savepoint per line, and without one where each line writes once.
    gOneWritePerLine = GetParam();
    asGymnasium(testing_support::kSchool);
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (500, ?, 'ALT', 2)"), {testing_support::kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (600, ?, 'ALT', 9)"), {testing_support::kOther});
    const auto teachers = [&] {
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                          QStringLiteral("SELECT L61SatzID, L61LEHK, L61PS, IsNull(geprüft) FROM Satz61 "
                                                         "WHERE zSNR = ? ORDER BY L61SatzID"),
                                          {testing_support::kSchool}, 4);
    };
    const auto line = [](const char* code, const char* hours) {
        return RecordLine(QStringLiteral("61"), testing_support::kSchool, 20, {{9, QString::fromUtf8(code)}, {13, QString::fromUtf8(hours)}});
    };
    gLookups = 0;
    gLookupResult = {};

    // No lines: nothing is looked up, nothing changes.
    read(HoursReader, QStringLiteral("V730"), {});
    EXPECT_EQ(gLookups, 0);
    EXPECT_EQ(teachers(), (QStringList{u"500|ALT|2|1"_s}));

    // Lines find the stored row and the rows added before them, as the
    // database compares texts; new rows are numbered on from the largest id
    // of the table. A line whose row cannot be stored is logged, keeps
    // nothing and takes no id.
    read(HoursReader, QStringLiteral("V730"),
         {line("ALT", "3"), line("NEU", "4"), line("neu", "1.5"), line("ZZZ", "x"), line("ZZY", "1")});
    EXPECT_EQ(gLookups, 1);
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected.front().contains(u"L61PS")) << rejected.front().toStdString();
    const QStringList merged{u"500|ALT|5|0"_s, u"601|neu|5.5|0"_s, u"602|ZZY|1|0"_s};
    EXPECT_EQ(teachers(), merged);

    // A failing look-up keeps nothing of the reader, its deletion included.
    rejected.clear();
    gLookupResult = platform::Error{3021, QStringLiteral("kein Datensatz")};
    read(HoursReader, QStringLiteral("V730"), {line("ALT", "1"), line("NEU", "1")}, true);
    EXPECT_EQ(gLookups, 2);
    EXPECT_EQ(rejected.size(), 2);
    EXPECT_EQ(teachers(), merged);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), testing_support::kOther), 1);

    // A line that wrote and failed: with its own savepoint it alone is
    // undone; where lines promised to write once, nothing of the reader is
    // kept, every line logged.
    rejected.clear();
    gLookupResult = {};
    read(HoursReader, QStringLiteral("V730"), {line("ALT", "1"), line("BAD", "1"), line("NEW", "2")});
    if (GetParam()) {
        EXPECT_EQ(rejected.size(), 3);
        EXPECT_EQ(teachers(), merged);
    } else {
        EXPECT_EQ(rejected, (QStringList{u"nachträglich verworfen"_s}));
        EXPECT_EQ(teachers(), (QStringList{u"500|ALT|6|0"_s, u"601|neu|5.5|0"_s, u"602|ZZY|1|0"_s, u"604|NEW|2|0"_s}));
    }
    gOneWritePerLine = false;
}

INSTANTIATE_TEST_SUITE_P(LineUnits, ReaderUnitTest, ::testing::Bool());

// A merge finds a stored row by its key as the database compares texts:
// parts in another case or with blanks after them find it, Null finds only
// Null, and parts the school's keys share (its number) tell no key from
// another; a longer text or another school's row is not found.
// Both ways a reading logs a refused line, the log of a record-file
// reading's unit and the log of the checked lines, write the same row: the
// line whole (the field is a memo; a record 01 line has 511 characters and
// more), the reason cut to the 255 characters its field holds.
TEST_F(ReaderTest, BothLogsOfRefusedLinesWriteTheSameRow)
{
    struct Case {
        const char* name;
        int lineLength;
        int reasonLength;
    };
    const Case cases[] = {
        {"short line and reason", 24, 30},
        {"a line of 255 characters, a reason of 256", 255, 256},
        {"a line of 256 characters, a reason of 255", 256, 255},
        {"record 01 with a long reason", 600, 400},
    };
    const auto stored = [&] {
        return testing_support::RowTexts(*t.app.db.AdminDb, QStringLiteral("SELECT satz, Grund FROM Protokoll"), {}, 2);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line ends in a character no cut at 255 keeps.
        QString line = RecordLine(QStringLiteral("01"), testing_support::kSchool, c.lineLength - 1) + u'Z';
        const core::reading::RefusedLine refused{7, QStringLiteral("01"), QStringLiteral("B01AB1"),
                                                 QString(c.reasonLength, u'g'), line};
        const QString reason = u"Zeile 7, Satzart 01, Feld B01AB1: " + QString(c.reasonLength, u'g') + u'.';
        const QStringList expected{line + u'|' + reason.left(255)};
        ASSERT_EQ(expected.first().size(), c.lineLength + 1 + std::min<qsizetype>(reason.size(), 255));

        t.admin(QStringLiteral("DELETE FROM Protokoll"));
        ProtokollLog log(t.app);
        log.add(line, reason);
        EXPECT_EQ(log.failed(), 0) << log.lastError().toStdString();
        EXPECT_EQ(stored(), expected);

        ASSERT_TRUE(core::reading::LogRefusedLines(*t.app.db.AdminDb, {refused}, true).ok());
        EXPECT_EQ(stored(), expected);
    }
}

TEST_F(ReaderTest, MergeKeysFindRowsAsTheDatabaseComparesTexts)
{
    asGymnasium(testing_support::kSchool);
    const QString insert = QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61MW) VALUES (?, ?, ?)");
    t.survey(insert, {testing_support::kSchool, u"ALT"_s, u"M"_s});
    t.survey(insert, {testing_support::kSchool, u"Bär"_s, QVariant()});
    t.survey(insert, {testing_support::kSchool, QVariant(), u"W"_s});
    t.survey(insert, {testing_support::kSchool, u""_s, u"W"_s});
    t.survey(insert, {testing_support::kOther, u"ZZZ"_s, u"M"_s});

    TableStore rows(t.app, *t.app.db.SurveyDb,
                    TableTarget{QStringLiteral("Satz61"), ApplyMode::Merge,
                                {QStringLiteral("zSNR"), QStringLiteral("L61LEHK"), QStringLiteral("L61MW")}, {}, {}});
    ASSERT_TRUE(rows.open().ok());
    using Key = QVector<std::optional<QString>>;
    const QString school = testing_support::kSchool;
    const struct {
        Key key;
        bool found;
    } cases[] = {
        {{school, u"ALT"_s, u"M"_s}, true},
        {{QString(school.constData(), school.size()), u"ALT"_s, u"M"_s}, true},  // the number as a text of its own
        {{school, u"alt"_s, u"m"_s}, true},
        {{school, u"ALT  "_s, u"M "_s}, true},
        {{school, u"ALTE"_s, u"M"_s}, false},
        {{school, u"AL"_s, u"M"_s}, false},
        {{school, u"ALT"_s, u"W"_s}, false},
        {{school, u"BÄR"_s, std::nullopt}, true},
        {{school, u"Bar"_s, std::nullopt}, false},
        {{school, u"Bär"_s, u""_s}, false},
        {{school, std::nullopt, u"W"_s}, true},
        {{school, u""_s, u"W"_s}, true},
        {{school, u" "_s, u"w"_s}, true},
        {{school, std::nullopt, u"M"_s}, false},
        {{school, u"ALT"_s}, false},
        {{testing_support::kOther, u"ZZZ"_s, u"M"_s}, false},
    };
    for (const auto& c : cases) {
        QStringList shown;
        for (const auto& part : c.key)
            shown.append(part ? *part : u"Null"_s);
        EXPECT_EQ(rows.finds(c.key), c.found) << shown.join(u'|').toStdString();
    }
}

// Records name their columns in changing order and by texts made for each
// record, freed before the next one, in any case: every value reaches its
// own column.
TEST_F(ReaderTest, ValuesReachTheirColumnsWhateverTheOrderAndTheNamesTexts)
{
    asGymnasium(testing_support::kSchool);
    TableStore rows(t.app, *t.app.db.SurveyDb, TableTarget{QStringLiteral("Satz61"), ApplyMode::Append, {}, {}, {}});
    ASSERT_TRUE(rows.open().ok());
    const struct {
        const char16_t* first;
        const char16_t* second;
    } orders[] = {{u"L61LEHK", u"L61MW"}, {u"l61mw", u"L61LEHK"}, {u"L61MW", u"l61lehk"}, {u"L61LEHK", u"L61MW"}};
    int n = 0;
    for (const auto& order : orders) {
        PlainRecord row;
        row.schoolNumber = testing_support::kSchool;
        // Names made here, as a text of their own each time.
        const QString first = QString::fromUtf16(order.first);
        const QString second = QString::fromUtf16(order.second);
        const bool codeFirst = first.compare(u"L61LEHK", Qt::CaseInsensitive) == 0;
        row.set(first, codeFirst ? QVariant(u"C%1"_s.arg(n)) : QVariant(u"W"_s));
        row.set(second, codeFirst ? QVariant(u"M"_s) : QVariant(u"C%1"_s.arg(n)));
        ASSERT_TRUE(rows.store(row).ok());
        ++n;
    }
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb,
                                        QStringLiteral("SELECT L61LEHK, L61MW FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"),
                                        {testing_support::kSchool}, 2),
              (QStringList{u"C0|M"_s, u"C1|W"_s, u"C2|W"_s, u"C3|M"_s}));
}

// A reader storing teacher codes into the table and by the mode it is told.
QString gCodeTable;
ApplyMode gCodeMode = ApplyMode::Merge;

void CodeReader(ReaderCall& call, bool)
{
    TableStore rows(call.app, *call.app.db.SurveyDb,
                    TableTarget{gCodeTable, gCodeMode, {QStringLiteral("zSNR"), QStringLiteral("L61LEHK")}, {}, {}});
    ReadRecordRun(call, QStringLiteral("61"), [&] { return rows.open(); }, [&](const QString& line) {
        PlainRecord row;
        row.schoolNumber = CutText(line, 3, 6);
        row.set(QStringLiteral("L61LEHK"), CutText(line, 9, 4).trimmed());
        return StoredLineOutcome(rows.store(row), row);
    });
}

// The table is only opened for writing when a line stores, yet every line
// still meets what the opening meets: a table that is not there fails each
// line, and a replacing reader deletes the school's rows with lines or
// without.
TEST_F(ReaderTest, StoresOpenTheirTableForLinesAndFailEveryLineOfAMissingTable)
{
    asGymnasium(testing_support::kSchool);
    const auto line = [](const char* code) {
        return RecordLine(QStringLiteral("61"), testing_support::kSchool, 20, {{9, QString::fromUtf8(code)}});
    };
    const auto codes = [&] {
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                          QStringLiteral("SELECT L61LEHK FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"),
                                          {testing_support::kSchool}, 1);
    };
    struct Case {
        const char* table;
        ApplyMode mode;
        QStringList lines;
        int rejected;          // lines rejected, each for the missing table
        QStringList codesAfter;  // the school's teachers afterwards
    };
    const Case cases[] = {
        {"SatzFehlt", ApplyMode::Merge, {}, 0, {u"ALT"_s}},
        {"SatzFehlt", ApplyMode::Append, {}, 0, {u"ALT"_s}},
        {"SatzFehlt", ApplyMode::Merge, {line("NEU"), line("ALT")}, 2, {u"ALT"_s}},
        {"SatzFehlt", ApplyMode::Append, {line("NEU")}, 1, {u"ALT"_s}},
        {"Satz61", ApplyMode::Replace, {}, 0, {}},
        {"Satz61", ApplyMode::Replace, {line("NEU")}, 0, {u"NEU"_s}},
        {"Satz61", ApplyMode::Merge, {line("NEU"), line("ALT")}, 0, {u"ALT"_s, u"NEU"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(static_cast<int>(c.mode)) + " "
                     + std::to_string(c.lines.size()));
        t.survey(QStringLiteral("DELETE FROM Satz61"), {});
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (1, ?, 'ALT')"), {testing_support::kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (2, ?, 'ALT')"), {testing_support::kOther});
        rejected.clear();
        gCodeTable = QString::fromUtf8(c.table);
        gCodeMode = c.mode;
        read(CodeReader, QStringLiteral("V730"), c.lines);
        ASSERT_EQ(rejected.size(), c.rejected) << rejected.join(u'\n').toStdString();
        for (const QString& reason : std::as_const(rejected))
            EXPECT_TRUE(reason.contains(u"SatzFehlt")) << reason.toStdString();
        EXPECT_EQ(codes(), c.codesAfter);
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), testing_support::kOther), 1);
    }
    // A replacing store of a missing table fails at its opening.
    TableStore missing(t.app, *t.app.db.SurveyDb, TableTarget{u"SatzFehlt"_s, ApplyMode::Replace, {}, {}, {}});
    EXPECT_FALSE(missing.open().ok());
    // A store never opened writes nothing.
    TableStore unopened(t.app, *t.app.db.SurveyDb, TableTarget{u"Satz61"_s, ApplyMode::Append, {}, {}, {}});
    PlainRecord row;
    row.schoolNumber = testing_support::kSchool;
    row.set(QStringLiteral("L61LEHK"), u"NIE"_s);
    EXPECT_FALSE(unopened.store(row).ok());
}

// Every row a reader writes counts at once (aktiv), as every row of the
// school does once the start has activated them: a reading completed at the
// next start leaves the same rows as one that ran through. A row of the
// school the file does not name, and another school's row, keep theirs.
TEST_F(ReaderTest, EveryRowAReaderWritesIsActive)
{
    asGymnasium(testing_support::kSchool);
    const auto line = [](const char* code) {
        return RecordLine(QStringLiteral("61"), testing_support::kSchool, 20, {{9, QString::fromUtf8(code)}});
    };
    const auto rowsOf = [&](const QString& school) {
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                          QStringLiteral("SELECT L61LEHK, aktiv FROM Satz61 WHERE zSNR = ? "
                                                         "ORDER BY L61LEHK, aktiv"),
                                          {school}, 2);
    };
    struct Case {
        ApplyMode mode;
        QStringList after;  // the school's rows: code|aktiv
    };
    const Case cases[] = {
        {ApplyMode::Merge, {u"ALT|-1"_s, u"NEU|-1"_s, u"RUH|0"_s}},
        {ApplyMode::Append, {u"ALT|-1"_s, u"ALT|0"_s, u"NEU|-1"_s, u"RUH|0"_s}},
        {ApplyMode::Replace, {u"ALT|-1"_s, u"NEU|-1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        t.survey(QStringLiteral("DELETE FROM Satz61"), {});
        for (const QString& school : {testing_support::kSchool, testing_support::kOther})
            for (const char* code : {"ALT", "RUH"})
                t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, aktiv) VALUES (?, ?, 0)"),
                         {school, QString::fromLatin1(code)});
        rejected.clear();
        gCodeTable = u"Satz61"_s;
        gCodeMode = c.mode;
        read(CodeReader, QStringLiteral("V730"), {line("ALT"), line("NEU")});
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
        EXPECT_EQ(rowsOf(testing_support::kSchool), c.after);
        EXPECT_EQ(rowsOf(testing_support::kOther), (QStringList{u"ALT|0"_s, u"RUH|0"_s}));
    }
}

// Records of one store whose columns stand in another order or another
// case from line to line, or are missing, each find their own fields; a
// column the table lacks fails the record with its name.
TEST_F(ReaderTest, RecordsFindTheirFieldsWhereverTheirColumnsStand)
{
    asGymnasium(testing_support::kSchool);
    TableStore rows(t.app, *t.app.db.SurveyDb,
                    TableTarget{u"Satz61"_s, ApplyMode::Append, {}, u"L61SatzID"_s, {}});
    ASSERT_TRUE(rows.open().ok());
    const QString code = u"L61LEHK"_s;
    const QString hours = u"L61PS"_s;
    struct Case {
        QList<std::pair<QString, QVariant>> values;
        QString error;  // "" stored
    };
    const Case cases[] = {
        {{{code, u"A"_s}, {hours, 1}}, {}},
        {{{hours, 2}, {code, u"B"_s}}, {}},
        {{{code, u"C"_s}}, {}},
        {{{QString(u"l61ps"_s).toUpper(), 4}, {QString(u"L61lehk"_s).toLower(), u"D"_s}}, {}},
        {{{code, u"E"_s}, {u"L61NICHTDA"_s, 5}}, u"L61NICHTDA"_s},
        {{{code, u"F"_s}, {hours, u"x"_s}}, u"L61PS"_s},
        {{{hours, 7}, {code, u"G"_s}}, {}},
    };
    for (const Case& c : cases) {
        PlainRecord row;
        row.schoolNumber = testing_support::kSchool;
        for (const auto& [column, value] : c.values)
            row.set(column, value);
        SCOPED_TRACE(row.text(code).toStdString());
        const auto stored = rows.store(row);
        EXPECT_EQ(stored.ok(), c.error.isEmpty());
        if (!stored.ok()) {
            EXPECT_TRUE(stored.error().description.contains(c.error)) << stored.error().description.toStdString();
        }
    }
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb,
                                        u"SELECT L61LEHK, L61PS, geprüft FROM Satz61 WHERE zSNR = ? ORDER BY L61SatzID"_s,
                                        {testing_support::kSchool}, 3),
              (QStringList{u"A|1|31.03.1953"_s, u"B|2|31.03.1953"_s, u"C|Null|31.03.1953"_s, u"D|4|31.03.1953"_s,
                           u"G|7|31.03.1953"_s}));

    // Names made anew for every line, far more of them than a table has
    // columns, in changing order.
    ASSERT_TRUE(t.app.db.SurveyDb->execute(u"DELETE * FROM Satz61 WHERE zSNR = ?"_s, {testing_support::kSchool}).ok());
    for (int n = 0; n < 150; ++n) {
        PlainRecord row;
        row.schoolNumber = testing_support::kSchool;
        const QString codeName = u"l61"_s + u"LEHK"_s;
        const QString hoursName = u"L61"_s + u"ps"_s;
        if (n % 3 == 0) {
            row.set(hoursName, n);
            row.set(codeName, QString::number(n));
        } else {
            row.set(codeName, QString::number(n));
            row.set(hoursName, n);
        }
        ASSERT_TRUE(rows.store(row).ok()) << n;
    }
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb,
                                        u"SELECT Count(*), Sum(L61PS), Sum(CLng(L61LEHK)), Sum(IIf(CLng(L61LEHK) = L61PS, 1, 0)) "
                                        u"FROM Satz61 WHERE zSNR = ?"_s,
                                        {testing_support::kSchool}, 4),
              (QStringList{u"150|11175|11175|150"_s}));
}

TEST_F(ReaderTest, MarkerLookupsBindTheirValues)
{
    t.keyTables(QStringLiteral("DELETE FROM SF_Kennzeichen"));
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (Kennzeichen, SGL, Fachklasse, SNR) VALUES ('K1', 'GY9', NULL, NULL)"));
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (Kennzeichen, SGL, Fachklasse, SNR) VALUES ('K2', 'BK1', NULL, '863910')"));
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (Kennzeichen, SGL, Fachklasse, SNR) VALUES ('K3', 'BK1', '10501', '863910')"));
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (Kennzeichen, SGL, Fachklasse, SNR) VALUES ('K4', 'BK1', NULL, NULL)"));
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (Kennzeichen, SGL, Fachklasse, SNR) VALUES ('O''R', 'X''Y', NULL, NULL)"));
    EXPECT_EQ(TrackForSchoolFormMarker(t.app, QStringLiteral("K1")), QStringLiteral("GY9"));
    EXPECT_EQ(TrackForSchoolFormMarker(t.app, QString()), QString());
    EXPECT_EQ(TrackForSchoolFormMarker(t.app, QVariant()), QString());
    EXPECT_EQ(TrackForSchoolFormMarker(t.app, QStringLiteral("O'R")), QStringLiteral("X'Y"));
    EXPECT_EQ(TrackForSchoolFormMarker(t.app, QStringLiteral("nope")), QString());
    EXPECT_EQ(SchoolFormMarkerForTrack(t.app, QStringLiteral("X'Y"), QVariant()), QStringLiteral("O'R"));
    EXPECT_EQ(SchoolFormMarkerForTrack(t.app, QString(), QVariant()), QString());
    // Other schools take the rows valid for every school.
    EXPECT_EQ(SchoolFormMarkerForTrack(t.app, QStringLiteral("BK1"), QStringLiteral("10501")), QStringLiteral("K4"));
    t.app.school.CurrentSchoolNumber = QStringLiteral("863910");
    EXPECT_EQ(SchoolFormMarkerForTrack(t.app, QStringLiteral("BK1"), QStringLiteral("  ")), QStringLiteral("K2"));
    EXPECT_EQ(SchoolFormMarkerForTrack(t.app, QStringLiteral("BK1"), QStringLiteral("10501")), QStringLiteral("K3"));
    EXPECT_EQ(SchoolFormMarkerForTrack(t.app, QStringLiteral("GY9"), QVariant()), QString());
    t.keyTables(QStringLiteral("DROP TABLE SF_Kennzeichen"));
    EXPECT_EQ(SchoolFormMarkerForTrack(t.app, QStringLiteral("BK1"), QVariant()), QStringLiteral("?"));
    EXPECT_EQ(TrackForSchoolFormMarker(t.app, QStringLiteral("K1")), QString());
}

TEST_F(ReaderTest, StampsFromOneReadingOfTheClockAndFormNames)
{
    int readings = 0;
    t.app.now = [&] {
        ++readings;
        return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 59));
    };
    const ImportStamp stamp = CurrentImportStamp(t.app);
    EXPECT_EQ(stamp.date, QStringLiteral("050324"));
    EXPECT_EQ(stamp.time, QStringLiteral("0907"));
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(CurrentDateDDMMYY(t.app), QStringLiteral("050324"));
    EXPECT_EQ(CurrentTimeHHNN(t.app), QStringLiteral("0907"));
    EXPECT_EQ(FormNameForRecordPrefix(QStringLiteral("S49")), QStringLiteral("SCD011"));
    EXPECT_EQ(FormNameForRecordPrefix(QStringLiteral("K85")), QStringLiteral("Ausbildungsorte"));
    EXPECT_EQ(FormNameForRecordPrefix(QStringLiteral("X99")), QString());
}

TEST_F(ReaderTest, FirstLineTests)
{
    asGymnasium();
    const QString own = writeRecordFile(QStringLiteral("own.txt"), {testing_support::HeaderLine(QStringLiteral("100002"), QStringLiteral("V730"))});
    const QString other = writeRecordFile(QStringLiteral("other.txt"), {testing_support::HeaderLine(QStringLiteral("100003"), QStringLiteral("V730"))});
    const QString letters = writeRecordFile(QStringLiteral("letters.txt"), {QStringLiteral("00AB1234160616V730")});
    EXPECT_TRUE(FileMatchesSchoolNumber(t.app, own));
    EXPECT_FALSE(FileMatchesSchoolNumber(t.app, other));
    EXPECT_FALSE(FileMatchesSchoolNumber(t.app, t.path(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(CheckImportFileHeader(1, other));
    EXPECT_FALSE(CheckImportFileHeader(1, letters));
    EXPECT_FALSE(CheckImportFileHeader(1, t.path(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(CheckImportFileHeader(2, own));
}

// The tests of bytes in hand answer as the tests of the file holding them.
TEST_F(ReaderTest, FirstLineTestsOfBytesInHandAnswerAsTheFile)
{
    asGymnasium();
    struct Case {
        QByteArray bytes;
        bool own;     // characters 3-8 are the school's number
        bool header;  // characters 3-8 form a number
    };
    const QByteArray longLine = "00100002" + QByteArray(5000, 'x');
    const Case cases[] = {
        {"00100002160616V730\r\n01100002", true, true},
        {"00100003160616V730\r\n", false, true},
        {"00AB1234160616V730", false, false},
        {"00100002\r01100003", true, true},
        {"\n00100002", false, false},
        {"", false, false},
        {"00  1234\r\n", false, true},
        {"00100\n002", false, true},
        {longLine, true, true},
        {QByteArray("00100\x00" "02", 8), false, false},
        {"00\xE4\xE4\xE4\xE4\xE4\xE4", false, false},
        // A UTF-8 byte-order mark is no character of the line.
        {"\xEF\xBB\xBF" "00100002160616V730\r\n", true, true},
        {"\xEF\xBB\xBF" "00100003160616V730\r\n", false, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString path = t.path(QStringLiteral("case%1.txt").arg(i));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        EXPECT_EQ(ContentMatchesSchoolNumber(t.app, c.bytes), c.own) << i;
        EXPECT_EQ(FileMatchesSchoolNumber(t.app, path), c.own) << i;
        EXPECT_EQ(CheckImportContentHeader(1, c.bytes), c.header) << i;
        EXPECT_EQ(CheckImportFileHeader(1, path), c.header) << i;
        EXPECT_FALSE(CheckImportContentHeader(2, c.bytes)) << i;
        ++i;
    }
}

TEST_F(ReaderTest, RekeyedClassNumbersGolden)
{
    asVocationalCollege();
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK) VALUES ('100005', '011')"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK) VALUES ('100005', '012')"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK) VALUES ('100005', '950')"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK) VALUES ('100006', '500')"));
    const QStringList lines{
        testing_support::HeaderLine(QStringLiteral("100005"), QStringLiteral("V730")),
        RecordLine(QStringLiteral("81"), QStringLiteral("100005"), 63, {{9, QStringLiteral("003")}, {55, QStringLiteral("00")}}),
        RecordLine(QStringLiteral("81"), QStringLiteral("100005"), 63, {{9, QStringLiteral("003")}, {55, QStringLiteral("01")}}),
        RecordLine(QStringLiteral("82"), QStringLiteral("100005"), 45, {{9, QStringLiteral("X  ")}}),
        RecordLine(QStringLiteral("83"), QStringLiteral("100005"), 25, {{9, QStringLiteral("104")}}),
        RecordLine(QStringLiteral("84"), QStringLiteral("100005"), 30, {{9, QStringLiteral("007")}}),
        QStringLiteral("95"),
    };
    const QString source = writeRecordFile(QStringLiteral("classes.txt"), lines);
    const QString target = t.path(QStringLiteral("rekeyed.txt"));
    ASSERT_TRUE(RekeyClassNumbersInFile(t.app, values.ClassNumberOffset, source, target));
    EXPECT_EQ(values.ClassNumberOffset, 12);
    testing_support::ExpectGoldenFile(QStringLiteral("transfer/reader/rekeyed-classes.txt"), t.readFile(target));
}

}  // namespace
