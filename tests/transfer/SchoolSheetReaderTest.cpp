/*
 * Checks how lines of a record file end up in a school's survey tables. A test stores a starting
 * state, builds fixed-width lines, hands them to one reader through read() with a file version,
 * and compares the stored rows as texts such as "A|15". By default a reader merges, adding the
 * line's counts to the stored ones; with the last argument true it replaces the school's rows.
 * Values that fail to be stored are logged in `rejected`, which the tests check as well.
 */
#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "school/SchoolMasterData.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolSheetReaders.h"

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::Reader;
using testing_support::kSchool;

namespace {

// Gives each test emptied tables and a gymnasium under kSchool as the current school. The readers
// get their services through the pointer readingServices, which refers to a member here and so
// stays valid for the whole test.
class SchoolSheetTest : public ReaderTest {
public:
    SchoolSheetTest()
    {
        for (const char* table : {"Satz02", "Satz81", "Satz88", "Satz89", "Satz90", "Satz91A", "Satz92", "Satz99"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        services.IsFspOfSchool = school::IsFspOfSchool;
        readingServices = &services;
        asGymnasium(kSchool);
    }

    // Gives one text per row of kSchool, the columns joined by "|", with Null as "Null" and a
    // yes/no as -1 or 0. Table and order become part of the statement's text, while the school
    // number is bound as a parameter.
    QStringList rows(const QString& table, const QStringList& columns, const QString& order)
    {
        return testing_support::RowTexts(*t.app.db.SurveyDb, u"SELECT * FROM " + table + u" WHERE zSNR = ? ORDER BY " + order,
                                         {kSchool}, columns);
    }

    ReadingServices services;
};

TEST_F(SchoolSheetTest, ControlNumbersByAddressKey)
{
    t.survey(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'A', 3)"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'B', NULL)"), {kSchool});
    // Position 9 is the address key, 10-13 the count. The lower-case key finds the stored row A,
    // where 3 + 12 gives 15; B adds 2 to a Null that counts as 0; C has no row yet and gets a new
    // one with 1.
    const QStringList file{RecordLine(QStringLiteral("88"), kSchool, 13, {{9, QStringLiteral("a0012")}}),
                           RecordLine(QStringLiteral("88"), kSchool, 13, {{9, QStringLiteral("B0002")}}),
                           RecordLine(QStringLiteral("88"), kSchool, 13, {{9, QStringLiteral("c0001")}})};
    read(ReadSatz88, QStringLiteral("V730"), file);
    const QStringList columns{QStringLiteral("K88ADKZ"), QStringLiteral("K88S")};
    EXPECT_EQ(rows(QStringLiteral("Satz88"), columns, QStringLiteral("K88ADKZ")),
              (QStringList{QStringLiteral("A|15"), QStringLiteral("B|2"), QStringLiteral("C|1")}));
    // Reading a file twice is not without effect when merging: the same lines add once more, 15 +
    // 12 = 27.
    read(ReadSatz88, QStringLiteral("V730"), file);
    EXPECT_EQ(rows(QStringLiteral("Satz88"), columns, QStringLiteral("K88ADKZ")),
              (QStringList{QStringLiteral("A|27"), QStringLiteral("B|4"), QStringLiteral("C|2")}));

    // Without control rows, a school with addresses gets one per address key.
    t.survey(QStringLiteral("DELETE FROM Satz88"));
    for (const char* key : {"A", "B", "C"})
        t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL) VALUES (?, ?)"), {kSchool, QLatin1String(key)});
    read(ReadSatz88, QStringLiteral("V730"), {});
    EXPECT_EQ(rows(QStringLiteral("Satz88"), columns, QStringLiteral("K88ADKZ")),
              (QStringList{QStringLiteral("A|0"), QStringLiteral("B|0"), QStringLiteral("C|0")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// The control rows of a school's addresses are filled once nothing of the
// file left the school a control row: without lines (in either mode), or
// when no line was the school's.
TEST_F(SchoolSheetTest, ControlRowsFilledWhereTheSchoolHasNone)
{
    struct Case {
        const char* name;
        bool deleteFirst;
        bool storedControl;  // the school holds "A|3" before the reading
        QStringList lines;
        QStringList expected;
    };
    const QStringList filled{QStringLiteral("A|0"), QStringLiteral("B|0"), QStringLiteral("C|0")};
    // The replace cases lose the stored "A|3" first. With no line for the school, zero rows for A,
    // B and C follow from its addresses; a single line of its own prevents that, so the last case
    // ends with B alone. When merging, a stored row prevents it as well. The line of school 999999
    // is not stored and does not count as the school's.
    const Case cases[] = {
        {"replace, no lines", true, true, {}, filled},
        {"merge, no lines", false, true, {}, {QStringLiteral("A|3")}},
        {"merge, none stored, no lines", false, false, {}, filled},
        {"merge, only another school's line", false, false,
         {RecordLine(QStringLiteral("88"), QStringLiteral("999999"), 13, {{9, QStringLiteral("a0012")}})}, filled},
        {"replace, a line of the school", true, true,
         {RecordLine(QStringLiteral("88"), kSchool, 13, {{9, QStringLiteral("b0002")}})}, {QStringLiteral("B|2")}},
    };
    for (const char* key : {"A", "B", "C"})
        t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL) VALUES (?, ?)"), {kSchool, QLatin1String(key)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz88"));
        if (c.storedControl)
            t.survey(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'A', 3)"), {kSchool});
        read(ReadSatz88, QStringLiteral("V730"), c.lines, c.deleteFirst);
        EXPECT_EQ(rows(QStringLiteral("Satz88"), {QStringLiteral("K88ADKZ"), QStringLiteral("K88S")}, QStringLiteral("K88ADKZ")),
                  c.expected);
    }
}

TEST_F(SchoolSheetTest, HospitalSheetOnlyWhereTheSchoolTeachesHospitalClasses)
{
    const QString line = RecordLine(QStringLiteral("89"), kSchool, 38,
                                    {{9, QStringLiteral("012.5000.0003.0")}, {24, QStringLiteral("001.0002.0000.5")}});
    const QStringList columns{QStringLiteral("K89AS"), QStringLiteral("K89ASSBH"), QStringLiteral("K89BTS"),
                              QStringLiteral("K89BTSSBH"), QStringLiteral("K89BVS"), QStringLiteral("K89BVSSBH")};
    // Not a hospital school: 0 in all six, whatever the line holds.
    t.survey(QStringLiteral("INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH) VALUES (?, 4, 2)"), {kSchool});
    read(ReadSatz89, QStringLiteral("V730"), {line});
    EXPECT_EQ(rows(QStringLiteral("Satz89"), columns, QStringLiteral("zSNR")), QStringList{QStringLiteral("0|0|0|0|0|0")});

    // A class with the support focus KR: values above 0 are added, 000.0 leaves the column.
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81FSP) VALUES (?, '05A', 'KR')"), {kSchool});
    // Start values for three ways of adding: 1 + 12.5 = 13.5, 7 is kept because the line has
    // 000.0, and Null + 3 = 3. The last three columns still hold the 0 from the first reading.
    t.survey(QStringLiteral("UPDATE Satz89 SET K89AS = 1, K89ASSBH = 7, K89BTS = NULL WHERE zSNR = ?"), {kSchool});
    read(ReadSatz89, QStringLiteral("V730"), {line});
    EXPECT_EQ(rows(QStringLiteral("Satz89"), columns, QStringLiteral("zSNR")), QStringList{QStringLiteral("13.5|7|3|1|2|0.5")});

    // Replace mode: the values above 0, the others left to the table's default.
    read(ReadSatz89, QStringLiteral("V730"), {line}, true);
    EXPECT_EQ(rows(QStringLiteral("Satz89"), columns, QStringLiteral("zSNR")), QStringList{QStringLiteral("12.5|0|3|1|2|0.5")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// A record 90 line of 129 characters: type and school, 30 counts of four digits, one flag. The
// counts rise by one from `base`, so with base 1 a stored value names the place it was read from,
// 7 being the seventh count.
QString SupportGroups(int base)
{
    QString line = u"90" + kSchool;
    for (int i = 0; i < 30; ++i)
        line += QString::number(base + i).rightJustified(4, u'0');
    return line + u'1';
}

TEST_F(SchoolSheetTest, SupportGroupsFromV710AndTheirMergeExceptions)
{
    const QStringList columns{QStringLiteral("X90DFKGR"), QStringLiteral("X90DFKTI"), QStringLiteral("X90DFKTNZ"),
                              QStringLiteral("X90IFKGR"), QStringLiteral("X90FFFTI"), QStringLiteral("X90ADSGR"),
                              QStringLiteral("X90ETNZ"),  QStringLiteral("X90BF")};
    // A V700 file: nothing deleted, read or logged.
    t.survey(QStringLiteral("INSERT INTO Satz90 (zSNR, X90DFKGR, X90DFKTI, X90IFKGR, X90ADSGR, X90BF) VALUES (?, 5, NULL, 9, NULL, 0)"),
             {kSchool});
    // Even in replace mode the stored row survives, so the version has to be looked at before
    // anything is deleted.
    read(ReadSatz90, QStringLiteral("V700"), {SupportGroups(1)}, true);
    EXPECT_EQ(rows(QStringLiteral("Satz90"), columns, QStringLiteral("zSNR")), QStringList{QStringLiteral("5|Null|0|9|0|Null|0|0")});
    EXPECT_TRUE(rejected.isEmpty());

    // V730 at a school that is no Waldorf school: the first two and the groups 33-56 stay.
    read(ReadSatz90, QStringLiteral("V730"), {SupportGroups(1)});
    // 5 and Null are the untouched first two, 9 and 0 the seventh and twelfth counts that merging
    // leaves alone. The others add to 0 or Null and give 3, 13 and 30; the flag "1" is stored as
    // -1.
    EXPECT_EQ(rows(QStringLiteral("Satz90"), columns, QStringLiteral("zSNR")), QStringList{QStringLiteral("5|Null|3|9|0|13|30|-1")});
    // At a Waldorf school the first two are added too; an empty count counts as 0.
    t.app.school.IsGeneralSchool = false;
    t.app.school.IsWaldorfSchool = true;
    read(ReadSatz90, QStringLiteral("V730"), {SupportGroups(1)});
    // 5 + 1 = 6 and Null + 2 = 2 now appear, and the other counts double to 6, 26 and 60. The 9
    // and 0 in between stay at a Waldorf school as well.
    EXPECT_EQ(rows(QStringLiteral("Satz90"), columns, QStringLiteral("zSNR")), QStringList{QStringLiteral("6|2|6|9|0|26|60|-1")});
    // Replace mode: every column from the line.
    read(ReadSatz90, QStringLiteral("V730"), {SupportGroups(1)}, true);
    // Replacing has no such exceptions: 7 and 12 come from the line where merging kept 9 and 0.
    EXPECT_EQ(rows(QStringLiteral("Satz90"), columns, QStringLiteral("zSNR")), QStringList{QStringLiteral("1|2|3|7|12|13|30|-1")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

TEST_F(SchoolSheetTest, SchoolEntryAgeByLayoutAndTheSmallSheets)
{
    const QStringList columns{QStringLiteral("X91MONAT"), QStringLiteral("X91JAHR"), QStringLiteral("X91S")};
    // The V610 line has month and year at 14-19 and the count at 24, the V730 lines have them at
    // 9-14 and 15. Both versions fill the same row for 03/2017: 4 + 2 = 6.
    read(ReadSatz91, QStringLiteral("V610"), {RecordLine(QStringLiteral("91"), kSchool, 27, {{14, QStringLiteral("032017")}, {24, QStringLiteral("0004")}})});
    read(ReadSatz91, QStringLiteral("V730"),
         {RecordLine(QStringLiteral("91"), kSchool, 18, {{9, QStringLiteral("032017")}, {15, QStringLiteral("0002")}}),
          RecordLine(QStringLiteral("91"), kSchool, 18, {{9, QStringLiteral("042017")}, {15, QStringLiteral("0001")}}),
          RecordLine(QStringLiteral("91"), kSchool, 18, {{9, QStringLiteral("042017")}, {15, QStringLiteral("    ")}})});
    EXPECT_EQ(rows(QStringLiteral("Satz91A"), columns, QStringLiteral("X91MONAT")),
              (QStringList{QStringLiteral("03|2017|6"), QStringLiteral("04|2017|1")}));
    // The blank count fails, keeps the stored count and is logged.
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected[0].contains(QStringLiteral("X91S")));
    rejected.clear();

    // Travelling families: counts added into an empty stored count, the flag by its character.
    t.survey(QStringLiteral("INSERT INTO Satz92 (zSNR, X92KS, X92KC) VALUES (?, NULL, 2)"), {kSchool});
    const QStringList flags{QStringLiteral("X92KS"), QStringLiteral("X92KC"), QStringLiteral("X92KU"), QStringLiteral("X92FEHL")};
    // The second pass builds on the row of the first, so the order of the two pairs matters. The
    // counts are added each time: Null to 1 to 2, 2 to 3 to 4, and 5 to 10. The flag is
    // overwritten instead, so a blank turns -1 back into 0.
    for (const auto& [flag, expected] : {std::pair{QStringLiteral("1"), QStringLiteral("1|3|5|-1")},
                                         std::pair{QStringLiteral(" "), QStringLiteral("2|4|10|0")}}) {
        read(ReadSatz92, QStringLiteral("V730"), {RecordLine(QStringLiteral("92"), kSchool, 29, {{9, QStringLiteral("00010001000000000005")}, {29, flag}})});
        EXPECT_EQ(rows(QStringLiteral("Satz92"), flags, QStringLiteral("zSNR")), QStringList{expected});
    }
    // The language assessment: the school's one row, the counts added.
    t.survey(QStringLiteral("INSERT INTO Satz99 (zSNR, X99SPTV) VALUES (?, 1)"), {kSchool});
    const QString assessment = RecordLine(QStringLiteral("99"), kSchool, 24, {{9, QStringLiteral("0004000200030001")}});
    read(ReadSatz99, QStringLiteral("V730"), {assessment});
    read(ReadSatz99, QStringLiteral("V730"), {assessment});
    EXPECT_EQ(rows(QStringLiteral("Satz99"), {QStringLiteral("X99SPTV"), QStringLiteral("X99SPTVW"), QStringLiteral("X99SPTK"), QStringLiteral("X99SPTKW")},
                   QStringLiteral("zSNR")),
              QStringList{QStringLiteral("9|4|6|2")});
    // Unlike the control rows of record 88, nothing is filled in when an empty file replaces the
    // sheet: the row is gone.
    read(ReadSatz99, QStringLiteral("V730"), {}, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz99"), kSchool), 0);
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

}  // namespace
