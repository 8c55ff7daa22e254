/*
 * Exercises ReadSatz93, which cuts fixed-position text lines into rows of Satz93, and compares the
 * stored rows as joined text. A test builds lines with Candidate, passes them through the
 * fixture's read together with a file version and a mode, and fetches the result with rows. The
 * table outlives a single read and reading appends, so tests that read repeatedly clear it
 * wherever they need a fresh start. The last test takes its lines from the record writer instead,
 * which ties the writing and reading layouts together.
 */
#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "transfer/AbiturGrades.h"
#include "transfer/RecordOrder.h"
#include "transfer/reader/AbiturRecordReader.h"
#include "transfer/reader/RecordFileText.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::kSchool;

namespace {

class AbiturReaderTest : public ReaderTest {
public:
    AbiturReaderTest()
    {
        // The tests compare the school's complete row list, so a row already in the table would
        // break the expectations.
        t.survey(QStringLiteral("DELETE FROM Satz93"));
        asGymnasium(kSchool);
    }

    void read(const QString& version, const QStringList& lines, bool deleteFirst = false)
    {
        values.FileVersionCode = version;
        const RecordFileText text(lines);
        ReaderCall call{t.app, text, values};
        ReadSatz93(call, deleteFirst);
    }

    // Sorting by X93MEMO makes that field the row key of these tests: candidates whose order
    // matters need different memo texts. A row comes back as its columns joined with "|", where a
    // database null reads "Null" and an empty text leaves nothing between the bars.
    QStringList rows(const QStringList& columns)
    {
        return testing_support::RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT * FROM Satz93 WHERE zSNR = ? ORDER BY X93MEMO"),
                                         {kSchool}, columns);
    }
};

// A candidate's line: the fields from position 9 as given, the rest blank.
QString Candidate(int length, std::initializer_list<std::pair<int, QString>> fields)
{
    return RecordLine(QStringLiteral("93"), kSchool, length, fields);
}

// The order here fixes the order of the parts in each expected string below.
const QStringList kColumns{QStringLiteral("X93SLN"), QStringLiteral("X93JG"), QStringLiteral("X93SGL"), QStringLiteral("X93GEB"),
                           QStringLiteral("X93MW"),  QStringLiteral("X93F1"), QStringLiteral("X93F1A"), QStringLiteral("X93NOTE"),
                           QStringLiteral("X93NAT"), QStringLiteral("X93AS"), QStringLiteral("X93STAT"), QStringLiteral("X93MEMO")};

TEST_F(AbiturReaderTest, LayoutsBirthYearsAndGradesOfTheVersions)
{
    struct Case {
        const char* name;
        QString version;
        bool deleteFirst;
        QString line;
        QString expected;
    };
    // Positions count from 1. In the first case "  123" at 9 to 13 is padded to 00123, "  87" at
    // 27 to 30 becomes 1987, and "2.3" at 48 becomes "2,3" while status 0 at 54 is stored as 1.
    // The third case has a grade one character wider, "02,7" at 48 to 51, which moves nationality
    // to 52, status to 56 and the memo to 57. The short layout has no room for X93JG and X93SGL,
    // so they stay null.
    const Case cases[] = {
        {"current line, two-digit year 87, grade 2.3", QStringLiteral("V730"), false,
         Candidate(84, {{9, QStringLiteral("  123Q1 GY9     01  87W") }, {32, QStringLiteral("D ab")}, {48, QStringLiteral("2.3DE 0")}, {55, QStringLiteral("eins")}}),
         QStringLiteral("00123|Q1|GY9|1987|W|D|a|2,3|DE|Null|1|eins")},
        {"year 05, grade 0.0, nationality 000", QStringLiteral("V730"), false,
         Candidate(84, {{9, QStringLiteral("A12  Q2 GY9     0105  M")}, {48, QStringLiteral("0.0000 ")}, {55, QStringLiteral("zwei")}}),
         QStringLiteral("A12  |Q2|GY9|2005|M|||0||Null|1|zwei")},
        {"a long old line: grade of four, the flag skipped", QStringLiteral("V630"), false,
         Candidate(86, {{9, QStringLiteral("00007Q2 GY9     012005W")}, {32, QStringLiteral("M  ")}, {48, QStringLiteral("02,7TR 12")}, {57, QStringLiteral("drei")}}),
         QStringLiteral("00007|Q2|GY9|2005|W|M||2,7|TR|0|2|drei")},
        {"V720, a line of 71 characters: the short layout", QStringLiteral("V720"), false,
         Candidate(71, {{9, QStringLiteral("000081999W")}, {19, QStringLiteral("E ")}, {35, QStringLiteral("1.7IT 3")}, {42, QStringLiteral("vier")}}),
         QStringLiteral("00008|Null|Null|1999|W|E||1,7|IT|Null|3|vier")},
        {"V720, a line of 84 characters in merge mode: the full layout", QStringLiteral("V720"), false,
         Candidate(84, {{9, QStringLiteral("00009Q2 GY9     012001M")}, {48, QStringLiteral("3.0DE 1")}, {55, QStringLiteral("fünf")}}),
         QStringLiteral("00009|Q2|GY9|2001|M|||3|DE|Null|1|fünf")},
        {"replace mode: subjects as cut, the comma not replaced", QStringLiteral("V630"), true,
         Candidate(85, {{9, QStringLiteral("00010Q2 GY9     012001M")}, {32, QStringLiteral("E a")}, {48, QStringLiteral("2,5DE 12")}, {56, QStringLiteral("sechs")}}),
         QStringLiteral("00010|Q2|GY9|2001|M|E |a|2|DE|-1|2|sechs")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the rows of earlier cases would still be there, since merge mode appends.
        t.survey(QStringLiteral("DELETE FROM Satz93"));
        read(c.version, {c.line}, c.deleteFirst);
        EXPECT_EQ(rows(kColumns), QStringList{c.expected});
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    }
}

TEST_F(AbiturReaderTest, GradeIsWrittenWithACommaUnderEveryLocale)
{
    const QString line = Candidate(84, {{9, QStringLiteral("00001Q2 GY9     012001M")}, {32, QStringLiteral("D")}, {48, QStringLiteral("2.3DE 1")}});
    // A default-constructed QLocale takes the current default, so this keeps the setting to be
    // restored at the end.
    const QLocale before;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        t.survey(QStringLiteral("DELETE FROM Satz93"));
        read(QStringLiteral("V730"), {line});
        EXPECT_EQ(rows({QStringLiteral("X93NOTE")}), QStringList{QStringLiteral("2,3")}) << locale.name().toStdString();
    }
    // The default locale is shared by the whole process and would leak into later tests. The loop
    // checks with EXPECT, not ASSERT, so a mismatch still reaches this line.
    QLocale::setDefault(before);
}

TEST_F(AbiturReaderTest, AppendsInBothModesAndTidiesAfterwards)
{
    const QString candidate = Candidate(84, {{9, QStringLiteral("00001Q2 GY9     012001M")}, {32, QStringLiteral("D")}, {48, QStringLiteral("2.3DE  ")}, {55, QStringLiteral("a")}});
    // Positions 9 to 13 are blank, so there is no X93SLN; birth year and subjects are missing too.
    // The grade 1.0 and the memo do not keep such a row from being removed.
    const QString empty = Candidate(84, {{14, QStringLiteral("Q2 GY9     01")}, {48, QStringLiteral("1.0")}, {55, QStringLiteral("b")}});
    read(QStringLiteral("V730"), {candidate, empty});
    read(QStringLiteral("V730"), {candidate});
    // The empty candidate went; the blank status became 1.
    EXPECT_EQ(rows({QStringLiteral("X93SLN"), QStringLiteral("X93STAT")}),
              (QStringList{QStringLiteral("00001|1"), QStringLiteral("00001|1")}));
    // Without record 93 nothing changes, the tidying does not run.
    t.survey(QStringLiteral("UPDATE Satz93 SET X93STAT = '0' WHERE zSNR = ?"), {kSchool});
    // Tidying would turn the two zeros set above into 1, so finding them unchanged shows that it
    // did not run.
    read(QStringLiteral("V730"), {});
    EXPECT_EQ(rows({QStringLiteral("X93STAT")}), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    // Replace mode deletes the school's rows even when the file brings no record 93 to put in
    // their place.
    read(QStringLiteral("V730"), {}, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz93"), kSchool), 0);
}

TEST_F(AbiturReaderTest, WrittenCandidatesComeBack)
{
    const QString insert = QStringLiteral(
        "INSERT INTO Satz93 (zSNR, X93SLN, X93JG, X93BKZ, X93SGL, X93FK, X93ABGART, X93GEB, X93MW, X93F1, X93F1A, X93F1T, "
        "X93F2, X93F3, X93F4, X93NOTE, X93NAT, X93STAT, X93MEMO) VALUES (?, ?, 'Q2', 'A', 'GY9', '', '01', ?, ?, 'D', 'a', "
        "'b', 'E', 'M', 'BI', ?, 'DE', '2', ?)");
    t.survey(insert, {kSchool, QStringLiteral("00001"), QStringLiteral("2005"), QStringLiteral("W"), QStringLiteral("2,3"), QStringLiteral("eins")});
    t.survey(insert, {kSchool, QStringLiteral("00002"), QStringLiteral("2004"), QStringLiteral("M"), QStringLiteral("1,0"), QStringLiteral("zwei")});
    const QStringList columns{QStringLiteral("X93JG"), QStringLiteral("X93BKZ"), QStringLiteral("X93SGL"), QStringLiteral("X93ABGART"),
                              QStringLiteral("X93GEB"), QStringLiteral("X93MW"), QStringLiteral("X93F1"), QStringLiteral("X93F1A"),
                              QStringLiteral("X93F1T"), QStringLiteral("X93F2"), QStringLiteral("X93F4"), QStringLiteral("X93NAT"),
                              QStringLiteral("X93STAT"), QStringLiteral("X93MEMO")};
    // Taken before the write and the delete, as this is the state the round trip must restore.
    const QStringList before = rows(columns + QStringList{QStringLiteral("X93NOTE")});
    const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QStringLiteral("93"));
    ASSERT_NE(writer, nullptr);
    const QStringList lines = writeOne(*writer);
    ASSERT_EQ(lines.size(), 2);
    t.survey(QStringLiteral("DELETE FROM Satz93"));
    read(QStringLiteral("V730"), lines);
    // The reader stores a grade such as 3.0 as "3", so the inserted "1,0" matches again only after
    // the grades have been normalised.
    ASSERT_TRUE(transfer::NormaliseAbiturGrades(t.app).ok());
    EXPECT_EQ(rows(columns + QStringList{QStringLiteral("X93NOTE")}), before);
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

}  // namespace
