/*
 * Checks how staged teaching lines are cleaned up before they are imported: reading codes and
 * numbers, folding the lines of one lesson, and rewriting the staging tables. The merge functions
 * work on lists in memory and return whether they changed anything. The two correction passes work
 * on the UVD and ExternDat tables, which stage() fills and dump() reads back as text. Comparing a
 * dump taken before a pass with one taken after it shows what the pass rewrote.
 */
#include "imports/StagedTeachingLines.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/GoldenFiles.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using imports::StagedLine;
using imports::StagingTable;
using testing_support::InstalledSchool;
using imports_testing::L;

namespace {

// Pins which codes get a zero in front. "5", "5a" and "5ab" do, and so does "JU", but "EF", "EPa"
// and "1Ea" do not. "06" and "10b" stay as they are, so applying it twice adds no second zero, and
// the trailing blank in "5 " keeps that code unchanged too.
TEST(StagedTeachingValues, ClassCodesOnReadingGetTheirLeadingZeroOnce)
{
    const struct {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"5", "05"},     {"5a", "05a"},   {"EF", "EF"},   {"Q2", "Q2"},   {"E1", "E1"}, {"JU", "0JU"},
        {"5ab", "05ab"}, {"EPa", "EPa"},  {"JUa", "JUa"}, {"1Ea", "1Ea"}, {"10b", "10b"}, {"06", "06"},
        {"", ""},        {"10ab", "10ab"}, {"5 ", "5 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imports::NormaliseStagedClassCode(QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected))
            << c.stored;
}

// Separates the strict reader, which refuses text that is no number, from the lenient one, which
// takes what it can from the start.
TEST(StagedTeachingValues, NumbersAndRounding)
{
    const struct {
        const char* text;
        std::optional<double> number;
        int rounded;
    } cases[] = {
        {"1,5", 1.5, 2}, {"2,5", 2.5, 2}, {"2.5", 2.5, 2}, {" 3 ", 3.0, 3}, {"3,5", 3.5, 4}, {"0,4", 0.4, 0},
    };
    for (const auto& c : cases) {
        const auto n = imports::StagedNumber(QString::fromUtf8(c.text));
        // Stops the test on an error, since the next lines take the value out of the result.
        ASSERT_TRUE(n.ok()) << c.text;
        ASSERT_EQ(n.value(), c.number) << c.text;
        EXPECT_EQ(imports::RoundHalfEven(*n.value()), c.rounded) << c.text;
    }
    // Null and blanks are a success without a number, which is different both from 0 and from the
    // error for "zwei" below.
    EXPECT_FALSE(imports::StagedNumber(QVariant()).value().has_value());
    EXPECT_FALSE(imports::StagedNumber(QStringLiteral("   ")).value().has_value());
    const auto wrong = imports::StagedNumber(QStringLiteral("zwei"));
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().number, 13);

    // The leading number reads up to the first character that is no part
    // of it, a point as the separator.
    EXPECT_DOUBLE_EQ(imports::LeadingNumber(QStringLiteral("27 Schüler")), 27.0);
    EXPECT_DOUBLE_EQ(imports::LeadingNumber(QStringLiteral("2.5")), 2.5);
    // Only a point is a separator here, so reading stops at the comma and gives 2, where
    // StagedNumber reads 2.5 from the same text.
    EXPECT_DOUBLE_EQ(imports::LeadingNumber(QStringLiteral("2,5")), 2.0);
    EXPECT_DOUBLE_EQ(imports::LeadingNumber(QStringLiteral("abc")), 0.0);
}

// Builds one staged line. Empty subject and teacher mark a continuation that belongs to the lesson
// above it; a teacher without class and subject is a team-teaching line.
StagedLine line(const char* cls, const char* subject, const char* teacher, int pupils, int girls = 0,
                bool foreign = false)
{
    StagedLine l;
    l.classCode = QString::fromUtf8(cls);
    l.subject = QString::fromUtf8(subject);
    l.teacher = QString::fromUtf8(teacher);
    l.pupils = pupils;
    l.femalePupils = girls;
    l.foreign = foreign;
    return l;
}

// Within one lesson, continuation lines of the same grade and foreign flag are added to the first
// such line. A line with its own subject starts a new lesson.
TEST(StagedTeachingMerge, GeneralMergeFoldsByGradeAndForeignFlag)
{
    QList<StagedLine> lines = {line("05a", "D", "MUE", 20, 8), line("05b", "", "", 25, 12), line("06a", "", "", 3, 1),
                               line("06b", "", "", 4, 2),      line("", "", "SCH", 0),        line("06c", "", "", 5, 0, true),
                               line("06d", "", "", 6, 0, true), line("07a", "M", "ABC", 10)};
    // True tells the caller that lines were changed.
    ASSERT_TRUE(imports::MergeGeneralLines(lines, false));
    QStringList classes;
    for (const auto& l : lines)
        classes << l.classCode;
    // The first line of a group is cut to its grade and the others are marked "*" but keep their
    // place in the list. 07a is alone in its lesson and keeps its full code.
    EXPECT_EQ(classes, (L({"05", "*", "06", "*", "", "06", "*", "07a"})));
    // 20 from 05a and 25 from 05b.
    EXPECT_EQ(lines[0].pupils, 45);
    EXPECT_EQ(lines[0].femalePupils, 20);
    // Both counts of a folded group travel with it.
    EXPECT_EQ(lines[2].pupils, 7);
    EXPECT_EQ(lines[2].femalePupils, 3);
    // Lines apart only by the foreign flag stay apart; the team-teaching
    // line keeps its place and counts.
    EXPECT_EQ(lines[5].pupils, 11);
    EXPECT_EQ(lines[4].teacher, QStringLiteral("SCH"));
    EXPECT_EQ(lines[7].pupils, 10);

    QList<StagedLine> alone = {line("05a", "D", "MUE", 20)};
    // With nothing to fold, the result is false and the code is not shortened.
    EXPECT_FALSE(imports::MergeGeneralLines(alone, false));
    EXPECT_EQ(alone[0].classCode, QStringLiteral("05a"));

    QList<StagedLine> college = {line("01A1", "D", "MUE", 20), line("01A2", "", "", 4)};
    // The second argument makes the key one character longer here: "01A1" and "01A2" meet in
    // "01A", not in "01".
    ASSERT_TRUE(imports::MergeGeneralLines(college, true));
    EXPECT_EQ(college[0].classCode, QStringLiteral("01A"));
    EXPECT_EQ(college[0].pupils, 24);
}

// As line(), with the part class that the vocational merge compares in addition to the class.
StagedLine vocational(const char* cls, const char* key, const char* subject, const char* teacher, int pupils)
{
    StagedLine l = line(cls, subject, teacher, pupils);
    l.partClass = QString::fromUtf8(key);
    return l;
}

// Unlike the general merge, this one compares whole class codes and never shortens them; the part
// class has to match as well.
TEST(StagedTeachingMerge, VocationalMergeFoldsByClassAndPartClass)
{
    QList<StagedLine> lines = {vocational("BFS1", "A", "D", "MUE", 10), vocational("BFS1", "A", "", "", 5),
                               vocational("BFS2", "A", "", "", 7),      vocational("BFS2", "A", "", "", 2),
                               vocational("BFS2", "B", "", "", 3)};
    ASSERT_TRUE(imports::MergeVocationalLines(lines));
    // 10 and 5 pupils of BFS1, part class A.
    EXPECT_EQ(lines[0].pupils, 15);
    EXPECT_TRUE(lines[1].dropped());
    EXPECT_EQ(lines[2].pupils, 9);
    EXPECT_TRUE(lines[3].dropped());
    EXPECT_EQ(lines[4].classCode, QStringLiteral("BFS2"));
    // BFS2 with part class B does not join the 9 pupils of part class A.
    EXPECT_EQ(lines[4].pupils, 3);

    // A "BT" lesson: no part classes, no pupil counts, the main line's
    // class folded whatever its part class.
    QList<StagedLine> bt = {vocational("BFS1", "A", "BT", "MUE", 10), vocational("BFS1", "B", "", "", 5),
                            vocational("BFS2", "A", "", "", 7)};
    // BFS1 B is dropped into BFS1 A despite the different part class. BFS2 is another class and
    // stays as a line of its own, but also loses its part class and its count.
    ASSERT_TRUE(imports::MergeVocationalLines(bt));
    EXPECT_EQ(bt[0].partClass, QString());
    EXPECT_EQ(bt[0].pupils, 0);
    EXPECT_TRUE(bt[1].dropped());
    EXPECT_EQ(bt[2].partClass, QString());
    EXPECT_EQ(bt[2].pupils, 0);

    QList<StagedLine> lone = {vocational("BFS1", "A", "BT", "MUE", 10)};
    // A BT lesson of a single line counts as changed because its part class is cleared, yet it
    // keeps its 10 pupils.
    ASSERT_TRUE(imports::MergeVocationalLines(lone));
    EXPECT_EQ(lone[0].partClass, QString());
    EXPECT_EQ(lone[0].pupils, 10);

    QList<StagedLine> plain = {vocational("BFS1", "A", "D", "MUE", 10), vocational("BFS2", "A", "", "", 5)};
    // The classes differ, so nothing folds although the part class is the same.
    EXPECT_FALSE(imports::MergeVocationalLines(plain));
}

// --- the passes on the staging tables ------------------------------------------

using Row = QList<std::pair<const char*, const char*>>;  // column, value (null: Null)

// Replaces the content of a staging table with the given rows; an empty list just clears it.
void stage(InstalledSchool& t, StagingTable table, const QList<Row>& rows)
{
    const QString name = imports::StagingTableName(table);
    t.admin(QStringLiteral("DELETE FROM ") + name);
    // Each row names its own columns, so the statement is built anew for every row. A column left
    // out gets the default of the table, while a null pointer stores Null explicitly.
    for (const Row& row : rows) {
        QStringList columns;
        QStringList marks;
        QVariantList values;
        for (const auto& [column, value] : row) {
            columns << QString::fromUtf8(column);
            marks << QStringLiteral("?");
            values << (value ? QVariant(QString::fromUtf8(value)) : QVariant());
        }
        // The three texts are passed to arg() together, which fills all places in one go, so a
        // percent sign in one of them is not taken for another place. The values themselves are
        // bound.
        t.admin(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, columns.join(u','), marks.join(u',')),
                values);
    }
}

// Returns the table as tab-separated text with a heading line, in the order the database delivers
// the rows.
QByteArray dump(InstalledSchool& t, StagingTable table)
{
    const bool uvd = table == StagingTable::Uvd;
    // The two tables name the same things differently, such as WoStd and Wstd or SchGes and
    // Schueler, and only UVD has the number column SatzNr.
    const QStringList columns =
        uvd ? L({"SatzNr", "Klasse", "TKM", "Fach", "Lehrer", "Kursart", "WoStd", "SchGes", "SchWeibl",
                          "USprache", "Fremde", "Bildungsgang", "Produktname", "Produktversion"})
            : L({"Klasse", "TKM", "Fach", "Lehrer", "Gruppe", "Wstd", "Schueler", "Dummy", "Fremde",
                          "Bildungsgang", "Produktname", "Produktversion"});
    auto rs = t.app.db.AdminDb->openRecordset(QStringLiteral("SELECT %1 FROM %2")
                                                  .arg(columns.join(u','), imports::StagingTableName(table)));
    // The ASSERT macros need a void function, so a failure is recorded here and the heading alone
    // is returned.
    EXPECT_TRUE(rs.ok());
    QByteArray out = columns.join(u'\t').toUtf8() + '\n';
    if (!rs.ok())
        return out;
    for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
        QStringList cells;
        // Null is written out as a word to keep it apart from an empty text.
        for (int i = 0; i < columns.size(); ++i)
            cells << (r.value(i).isNull() ? QStringLiteral("<Null>") : r.value(i).toString());
        out += cells.join(u'\t').toUtf8() + '\n';
    }
    return out;
}

struct PassCase {
    const char* name;
    const char* school;
    StagingTable table;
    // Selects the vocational or the general pass; the school number of the case has to fit it.
    bool vocationalPass;
    QList<Row> rows;
};

// Each case's golden file holds the staged rows before and after the pass.
TEST(StagedTeachingPasses, GoldenTables)
{
    // The rows mix padded and unpadded codes ("05a", "6c", "5"), teacher-only rows, part classes
    // that differ only in case or a blank ("a", "A "), a count such as "2x" and explicit Nulls, so
    // the golden files record how each pass treats them.
    const QList<PassCase> cases = {
        {"general-uvd", "100003", StagingTable::Uvd, false,
         {{{"Klasse", "05a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"WoStd", "4"}, {"SchGes", "20"}, {"SchWeibl", "8"},
           {"USprache", "EN"}, {"Produktname", "Schulverwaltung"}, {"Produktversion", "3.1"}},
          {{"Klasse", "05b"}, {"SchGes", "25"}, {"SchWeibl", "12"}},
          {{"Klasse", "06a"}, {"SchGes", "3"}, {"SchWeibl", "1"}},
          {{"Klasse", "06b"}, {"SchGes", "4"}, {"SchWeibl", "2"}},
          {{"Lehrer", "SCH"}},
          {{"Klasse", "6c"}, {"SchGes", "5"}, {"Fremde", "1"}},
          {{"Klasse", "5"}, {"Fach", "E"}, {"Lehrer", "ABC"}, {"WoStd", "1,5"}, {"SchGes", "12"}, {"Bildungsgang", "12"},
           {"Kursart", "GK"}, {"Produktname", nullptr}}}},
        {"general-extern", "100003", StagingTable::ExternDat, false,
         {{{"Klasse", "05a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"Wstd", "4"}, {"Schueler", "20"}, {"Dummy", "8"},
           {"Gruppe", "G1"}, {"Produktname", "Stundenplan"}, {"Produktversion", "7"}},
          {{"Klasse", "05b"}, {"Schueler", "25"}, {"Dummy", "12"}},
          {{"Klasse", "06a"}, {"Schueler", "3"}, {"Dummy", "1"}},
          {{"Klasse", "06b"}, {"Schueler", "4"}, {"Dummy", "2x"}},
          {{"Lehrer", "SCH"}, {"Wstd", " "}}}},
        {"vocational-uvd", "100005", StagingTable::Uvd, true,
         {{{"Klasse", "BFS1"}, {"TKM", "a"}, {"Fach", "d"}, {"Lehrer", "mue"}, {"WoStd", "2,5"}, {"SchGes", "10"},
           {"USprache", "EN"}, {"Fremde", "1"}, {"Produktname", "Plan"}, {"Produktversion", "1"}},
          {{"Klasse", "BFS1"}, {"TKM", "A "}, {"SchGes", "5"}},
          {{"Klasse", "BFS2"}, {"TKM", "A"}, {"SchGes", "7"}, {"Produktname", nullptr}},
          {{"Klasse", "BFS3"}, {"Fach", "BT"}, {"Lehrer", "XY"}, {"TKM", "C"}, {"SchGes", "9"}},
          {{"Klasse", "BFS3"}, {"TKM", "D"}, {"SchGes", "4"}},
          {{"Lehrer", "TT"}, {"WoStd", nullptr}}}},
        {"vocational-extern", "100005", StagingTable::ExternDat, true,
         {{{"Klasse", "BFS1"}, {"TKM", "A"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"Wstd", "3"}, {"Schueler", "10"},
           {"Gruppe", " K"}},
          {{"Klasse", "BFS1"}, {"TKM", "a"}, {"Schueler", "5"}},
          {{"Klasse", "BFS2"}, {"Schueler", nullptr}, {"Wstd", nullptr}}}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new school for every case, so no case sees rows staged by another.
        InstalledSchool t{QString::fromUtf8(c.school)};
        stage(t, c.table, c.rows);
        // Has to be taken before the pass, which rewrites the same table.
        const QByteArray before = dump(t, c.table);
        const QString table = imports::StagingTableName(c.table);
        EXPECT_TRUE(c.vocationalPass ? imports::CorrectStagedTeachingLinesVocational(t.app, table)
                                     : imports::CorrectStagedTeachingLines(t.app, table));
        EXPECT_TRUE(t.ui.messages.isEmpty());
        testing_support::ExpectGoldenFile(QStringLiteral("imports/correction/%1.tsv").arg(QString::fromUtf8(c.name)),
                                          "before\n" + before + "after\n" + dump(t, c.table));
    }
}

// A pass that finds nothing to fold must not write at all. The unpadded "5a" is no reason to
// rewrite either.
TEST(StagedTeachingPasses, UnchangedTableIsLeftAlone)
{
    InstalledSchool t;
    // Staged by hand without numbers: a rewrite would number them.
    stage(t, StagingTable::Uvd,
          {{{"Klasse", "5a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"WoStd", "1,5"}, {"SchGes", "20"}},
           {{"Klasse", "6b"}, {"Fach", "M"}, {"Lehrer", "ABC"}, {"WoStd", "2"}}});
    const QByteArray before = dump(t, StagingTable::Uvd);
    // The table name is accepted in lower case too.
    EXPECT_TRUE(imports::CorrectStagedTeachingLines(t.app, QStringLiteral("uvd")));
    EXPECT_TRUE(imports::CorrectStagedTeachingLinesVocational(t.app, QStringLiteral("UVD")));
    EXPECT_EQ(dump(t, StagingTable::Uvd), before);

    // An empty table is no error: the passes report success and show nothing.
    stage(t, StagingTable::Uvd, {});
    EXPECT_TRUE(imports::CorrectStagedTeachingLines(t.app, QStringLiteral("UVD")));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM UVD")), 0);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// The staged rows 5a and 5b share a grade and would be folded, but "vier" cannot be read as hours,
// so the general pass gives up before writing.
TEST(StagedTeachingPasses, GeneralPassReportsACountThatIsNoNumberAndKeepsTheTable)
{
    InstalledSchool t;
    stage(t, StagingTable::Uvd,
          {{{"Klasse", "5a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"WoStd", "vier"}, {"SchGes", "20"}},
           {{"Klasse", "5b"}, {"SchGes", "4"}}});
    const QByteArray before = dump(t, StagingTable::Uvd);
    // The problem is shown as a message only; the return value is still true.
    EXPECT_TRUE(imports::CorrectStagedTeachingLines(t.app, QStringLiteral("UVD")));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Fehler = Typen unverträglich"));
    EXPECT_EQ(t.ui.messages[0].icon, platform::ui::Icon::None);
    EXPECT_EQ(dump(t, StagingTable::Uvd), before);

    // The vocational pass counts it 0 and goes on.
    t.ui.messages.clear();
    EXPECT_TRUE(imports::CorrectStagedTeachingLinesVocational(t.app, QStringLiteral("UVD")));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

}  // namespace
