/*
 * Checks how the boarding import turns the staged pupils in SIM into the school's single row in
 * Satz97. The fixture stages a fixed set of pupils, each test sets the boarding kind in the
 * directory table DBS or leaves it out, runs the import, and compares the stored row as one
 * compact string. The cases cover an existing row, a new row, a school the directory does not
 * list, and a staging table that cannot be read.
 */
#include "imports/BoardingImport.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using testing_support::InstalledSchool;
using imports_testing::S;

namespace {

class BoardingImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the current date, so that the creation date the import stores can be compared
        // exactly.
        t.app.today = [] { return QDate(2023, 10, 16); };
        t.admin(u"DELETE FROM SIM"_s);
        t.survey(u"DELETE FROM Satz97"_s);
        // Another school's row, which the import never touches.
        t.survey(u"INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTMB, X97Major) VALUES ('100099', '1', 30, 20, '22')"_s);
        // Boarders: 3 boys (one of them a leaver), 2 girls, one pupil of
        // gender "5" and one of another gender; non-boarders with "0" and Null.
        struct Pupil {
            const char* internat;
            const char* gender;
            int status;
        };
        // Seven rows have an Internat value other than "0" or Null, and kind 3 expects all seven,
        // so the leaver and the "2" count too. Kind 1 expects 4, the three boys and one of the
        // last two boarders; kind 2 expects 3, the two girls and one more.
        const Pupil pupils[] = {{"1", "3", 2}, {"1", "3", 2}, {"2", "3", 8}, {"1", "4", 2}, {"1", "4", 2},
                                {"1", "5", 2}, {"1", "9", 2}, {"0", "3", 2}, {"0", "5", 2}, {nullptr, "4", 2},
                                {nullptr, "6", 2}};
        for (const Pupil& p : pupils)
            t.admin(u"INSERT INTO SIM (Internat, Geschlecht, Status) VALUES (?, ?, ?)"_s,
                    {S(p.internat), S(p.gender), p.status});
    }
    void boardingKind(const QVariant& kind)
    {
        t.directory(u"UPDATE DBS SET Internat = ? WHERE Schulnr = ?"_s, {kind, t.app.school.CurrentSchoolNumber});
    }
    // "kind|possible M/W/N|occupied M/W/N|major" of the school's row.
    QString row(const QString& school)
    {
        auto rs = t.app.db.SurveyDb->openRecordset(u"SELECT * FROM Satz97 WHERE zSNR = ?"_s, {school});
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(rs.ok());
        if (!rs.ok() || rs.value()->eof())
            return u"<none>"_s;
        auto& r = *rs.value();
        auto v = [&](const char* c) {
            const QVariant value = r.value(QLatin1String(c));
            // Null becomes "-", which keeps it apart from an empty string and from 0 in the
            // expected rows.
            return platform::db::isNull(value) ? u"-"_s : value.toString();
        };
        return v("X97INT") + u'|' + v("X97INTM") + u'/' + v("X97INTW") + u'/' + v("X97INTN") + u'|' + v("X97INTMB") +
               u'/' + v("X97INTWB") + u'/' + v("X97INTNB") + u'|' + v("X97Major");
    }
    QString row() { return row(t.app.school.CurrentSchoolNumber); }
    void build()
    {
        // ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
        // the test as well.
        const platform::Status s = imports::BuildBoardingFromPupils(t.app);
        ASSERT_TRUE(s.ok()) << s.error().description.toStdString();
    }
    InstalledSchool t{QStringLiteral("100002")};
};

TEST_F(BoardingImportTest, TheBoardersCountInTheOccupiedPlacesOfTheSchoolsKind)
{
    struct Case {
        QVariant kind;
        const char* expected;
    };
    // The stored row before each run: possible 5/6/7, occupied 8/9/10.
    const std::vector<Case> cases = {
        {S("1"), "1|5/6/7|4/0/0|24"},
        {S("2"), "2|5/6/7|0/3/0|24"},
        {S("3"), "3|5/6/7|0/0/7|24"},
        {QVariant(), "|5/6/7|8/9/10|24"},  // no kind: the occupied places stay
        {S(""), "|5/6/7|8/9/10|24"},
        {S("4"), "4|5/6/7|8/9/10|24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toString().toStdString());
        // Each case starts from the same stored row; without the reset, the cases that keep 8/9/10
        // would see the previous case's counts.
        t.survey(u"DELETE FROM Satz97 WHERE zSNR = '100002'"_s);
        t.survey(u"INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTW, X97INTN, X97INTMB, X97INTWB, X97INTNB, HFehler, "
                 u"aktiv, X97Major) VALUES ('100002', '9', 5, 6, 7, 8, 9, 10, 2, 0, '21')"_s);
        boardingKind(c.kind);
        ASSERT_NO_FATAL_FAILURE(build());
        EXPECT_EQ(row(), QLatin1String(c.expected));
        EXPECT_EQ(t.surveyCount(u"Satz97"_s, u"100002"_s), 1);
    }
    EXPECT_EQ(row(u"100099"_s), u"1|30/-/-|20/-/-|22"_s);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(BoardingImportTest, ANewRowHasNoPossiblePlacesAndIsMarkedNewAndUnchecked)
{
    boardingKind(S("2"));
    ASSERT_NO_FATAL_FAILURE(build());
    EXPECT_EQ(row(), u"2|0/0/0|0/3/0|24"_s);
    auto rs = t.app.db.SurveyDb->openRecordset(u"SELECT * FROM Satz97 WHERE zSNR = '100002'"_s);
    ASSERT_TRUE(rs.ok() && !rs.value()->eof());
    auto& r = *rs.value();
    EXPECT_TRUE(platform::db::toBool(r.value(u"aktiv"_s)));
    EXPECT_EQ(platform::db::toDateTime(r.value(u"erstellt"_s))->date(), QDate(2023, 10, 16));
    EXPECT_EQ(platform::db::toDateTime(r.value(u"geprüft"_s))->date(), QDate(1953, 3, 31));
    for (const char* column : {"HFehler", "MFehler", "Hinweis"})
        EXPECT_EQ(r.value(QLatin1String(column)).toInt(), 0) << column;

    // A second run on the same pupils gives the same single row.
    ASSERT_NO_FATAL_FAILURE(build());
    EXPECT_EQ(row(), u"2|0/0/0|0/3/0|24"_s);
    EXPECT_EQ(t.surveyCount(u"Satz97"_s, u"100002"_s), 1);
    EXPECT_EQ(row(u"100099"_s), u"1|30/-/-|20/-/-|22"_s);
}

TEST_F(BoardingImportTest, ASchoolWithoutADirectoryRowGetsNoKindAndNoPlaces)
{
    t.logIn(u"100999"_s);
    ASSERT_NO_FATAL_FAILURE(build());
    // The kind is an empty string, and the occupied places stay Null because no kind selects a
    // column to fill.
    EXPECT_EQ(row(), u"|0/0/0|-/-/-|24"_s);
}

TEST_F(BoardingImportTest, AStagingTableThatCannotBeReadChangesNothing)
{
    boardingKind(S("1"));
    // Without this column the boarders cannot be selected, so the import must fail before it adds
    // a row for the school.
    ASSERT_TRUE(t.app.db.AdminDb->dropField(u"SIM"_s, u"Internat"_s).ok());
    EXPECT_FALSE(imports::BuildBoardingFromPupils(t.app).ok());
    EXPECT_EQ(row(), u"<none>"_s);
}

}  // namespace
