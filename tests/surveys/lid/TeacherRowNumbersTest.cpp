/*
 * Checks RenumberTeacherRows on a small survey database: rows of the current school get
 * consecutive row numbers, and rows of another school keep theirs. The fixture creates the five
 * tables listed in kTables, so one set of helpers serves the master table and the four detail
 * tables. A typical test adds rows with arbitrary numbers, renumbers one record type and reads the
 * numbers back in insertion order. The school is not an argument: it comes from
 * CurrentSchoolNumber in the app, which SetUp fills.
 */
#include "surveys/lid/TeacherRowNumbers.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "support/QtPrinters.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <span>

using namespace Qt::StringLiterals;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::TableDef;
using surveys::lid::RenumberTeacherRows;

namespace {

struct TableCase {
    int recordType;
    const char16_t* table;
    const char16_t* code;
    const char16_t* key;  // empty for Satz61
    const char16_t* row;
};

// The order matters: the tests take index 0 as the master table and index 1 as record type 65, and
// subspan(1) as the tables that have a key column.
const TableCase kTables[] = {
    {61, u"Satz61", u"L61LEHK", u"", u"L61ROW"},
    {65, u"Satz65", u"L65LEHK", u"L65EG", u"L65ROW"},
    {66, u"Satz66", u"L66LEHK", u"L66VG", u"L66ROW"},
    {67, u"Satz67", u"L67LEHK", u"L67WG", u"L67ROW"},
    {68, u"Satz68", u"L68LEHK", u"L68STUFE", u"L68ROW"},
};

class TeacherRowNumbersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.createDatabaseFiles();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // database that did not open.
        ASSERT_TRUE(core::OpenDatabases(t.app).ok());
        t.app.school.CurrentSchoolNumber = u"123456"_s;
        for (const TableCase& c : kTables) {
            TableDef def{QString::fromUtf16(c.table),
                         {FieldDef{u"ID"_s, FieldType::Long, 0, false, true},
                          FieldDef{u"zSNR"_s, FieldType::Text, 6}, FieldDef{QString::fromUtf16(c.code), FieldType::Text, 10},
                          FieldDef{QString::fromUtf16(c.row), FieldType::Integer}},
                         {}};
            // The key column comes last and only where the case names one, so Satz61 ends with
            // four fields and the other tables with five.
            if (*c.key)
                def.fields.append(FieldDef{QString::fromUtf16(c.key), FieldType::Text, 4});
            ASSERT_TRUE(survey().createTable(def).ok());
        }
    }

    platform::db::Database& survey() { return *t.app.db.SurveyDb; }

    // ID is left out of both statements, and numbers() sorts by it to get back the order of these
    // calls. A fatal assertion in here ends only this helper, not the test that called it.
    void add(const TableCase& c, const QString& school, const QVariant& code, const QString& key, int row)
    {
        const QString table = QString::fromUtf16(c.table);
        if (*c.key) {
            ASSERT_TRUE(survey()
                            .execute(u"INSERT INTO "_s + table + u" (zSNR, "_s + QString::fromUtf16(c.code) + u", "_s +
                                         QString::fromUtf16(c.key) + u", "_s + QString::fromUtf16(c.row) +
                                         u") VALUES (?, ?, ?, ?)"_s,
                                     {school, code, key, row})
                            .ok());
        } else {
            ASSERT_TRUE(survey()
                            .execute(u"INSERT INTO "_s + table + u" (zSNR, "_s + QString::fromUtf16(c.code) + u", "_s +
                                         QString::fromUtf16(c.row) + u") VALUES (?, ?, ?)"_s,
                                     {school, code, row})
                            .ok());
        }
    }

    // The row numbers of a school's rows in the order they were added.
    QList<int> numbers(const TableCase& c, const QString& school)
    {
        const auto values = survey().firstColumn(u"SELECT "_s + QString::fromUtf16(c.row) + u" FROM "_s +
                                                     QString::fromUtf16(c.table) + u" WHERE zSNR = ? ORDER BY ID"_s,
                                                 {school});
        // ASSERT needs a function that returns void, so a failed query is only recorded here; the
        // list then stays empty and the caller's comparison fails as well.
        EXPECT_TRUE(values.ok());
        QList<int> result;
        for (const QVariant& v : values.valueOr({}))
            result.append(v.toInt());
        return result;
    }

    testing_support::TestApp t;
};

TEST_F(TeacherRowNumbersTest, MasterRowsAreNumberedFromOneInTheOrderOfTheirCodes)
{
    const TableCase& c = kTables[0];
    const QString school = u"123456"_s;
    // By code the rows run ABC, ABD, BER, MEI, ZZZ. MEI was added first and is fourth, so
    // insertion order reads 4, 1, 5, 3, 2; the old numbers, with 7 twice, have no influence.
    add(c, school, u"MEI"_s, {}, 7);
    add(c, school, u"ABC"_s, {}, 7);
    add(c, school, u"ZZZ"_s, {}, 1);
    add(c, school, u"BER"_s, {}, 0);
    add(c, school, u"ABD"_s, {}, 3);
    add(c, u"654321"_s, u"AAA"_s, {}, 42);
    ASSERT_TRUE(RenumberTeacherRows(t.app, 61).ok());
    EXPECT_EQ(numbers(c, school), (QList<int>{4, 1, 5, 3, 2}));
    EXPECT_EQ(numbers(c, u"654321"_s), QList<int>{42});
}

TEST_F(TeacherRowNumbersTest, DetailRowsAreNumberedFromZeroWithinEachTeacher)
{
    for (const TableCase& c : std::span(kTables).subspan(1)) {
        SCOPED_TRACE(c.recordType);
        const QString school = u"123456"_s;
        // ABC holds the keys 1 to 3 and gets 0 to 2, while ABD holds 1 and 2 and starts again at
        // 0. Insertion order is ABD 2, ABC 3, ABC 1, ABD 1, ABC 2, hence 1, 2, 0, 0, 1.
        add(c, school, u"ABD"_s, u"2"_s, 9);
        add(c, school, u"ABC"_s, u"3"_s, 9);
        add(c, school, u"ABC"_s, u"1"_s, 9);
        add(c, school, u"ABD"_s, u"1"_s, 9);
        add(c, school, u"ABC"_s, u"2"_s, 9);
        add(c, u"654321"_s, u"ABC"_s, u"1"_s, 9);
        ASSERT_TRUE(RenumberTeacherRows(t.app, c.recordType).ok());
        EXPECT_EQ(numbers(c, school), (QList<int>{1, 2, 0, 0, 1}));
        EXPECT_EQ(numbers(c, u"654321"_s), QList<int>{9});
    }
}

TEST_F(TeacherRowNumbersTest, ATeachersCodeInAnotherCaseIsTheSameTeacher)
{
    const TableCase& c = kTables[1];
    // Were the three spellings three teachers, each would start its own count and all rows would
    // read 0.
    add(c, u"123456"_s, u"abc"_s, u"1"_s, 9);
    add(c, u"123456"_s, u"ABC"_s, u"2"_s, 9);
    add(c, u"123456"_s, u"Abc"_s, u"3"_s, 9);
    ASSERT_TRUE(RenumberTeacherRows(t.app, 65).ok());
    EXPECT_EQ(numbers(c, u"123456"_s), (QList<int>{0, 1, 2}));
}

TEST_F(TeacherRowNumbersTest, ASchoolWithoutRowsChangesNothing)
{
    add(kTables[0], u"654321"_s, u"AAA"_s, {}, 42);
    // Finding nothing to number counts as success for each of the five record types.
    for (const TableCase& c : kTables)
        EXPECT_TRUE(RenumberTeacherRows(t.app, c.recordType).ok());
    EXPECT_EQ(numbers(kTables[0], u"654321"_s), QList<int>{42});
}

TEST_F(TeacherRowNumbersTest, AnotherRecordTypeFails)
{
    // 62, 64 and 69 lie right beside valid types, so a mere range check from 61 to 68 would let
    // two of them through.
    for (const int type : {0, 62, 64, 69})
        EXPECT_FALSE(RenumberTeacherRows(t.app, type).ok()) << type;
}

TEST_F(TeacherRowNumbersTest, TheSchoolNumberGoesIntoTheQueryAsAValue)
{
    const TableCase& c = kTables[0];
    add(c, u"123456"_s, u"ABC"_s, {}, 5);
    // Pasted between quotes, this text would make the condition true for every row and turn the 5
    // into 1. Bound as a value it equals no zSNR, so the call succeeds as for a school without
    // rows.
    t.app.school.CurrentSchoolNumber = u"1' OR '1'='1"_s;
    EXPECT_TRUE(RenumberTeacherRows(t.app, 61).ok());
    EXPECT_EQ(numbers(c, u"123456"_s), QList<int>{5});
}

}  // namespace
