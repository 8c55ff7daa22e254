/*
 * Runs imports::AssignPartClassMarkers against an installed school and reads the tables back with
 * SQL. The fixture seeds seven Satz81 classes together with the child rows that refer to them, a
 * test calls the step once, and classes() and childKeys() then show what is stored. Child rows
 * refer to a class by text, class key plus part number, so both sides have to change together. One
 * test covers the normal run, the other a child table that refuses updates.
 */
#include "imports/PartClassMarkers.h"

#include "ImportTestValues.h"

#include "imports/ClassBuildSteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::InstalledSchool;
using imports_testing::kComprehensive;
using imports_testing::kOther;

namespace {

// The child tables with their key columns.
const std::pair<const char*, const char*> kChildren[] = {
    {"Satz82", "K82KLAKX"}, {"Satz83", "K83KLAKX"}, {"Satz98", "X98KLAKX"},
    {"Satz94", "X94KLAKX"}, {"Satz95", "X95KLAKX"}, {"Satz87", "K87KLAKX"},
};

// GoogleTest builds a new fixture object for each test, so the constructor seeds the rows again
// every time.
class PartClassMarkersTest : public ::testing::Test {
protected:
    PartClassMarkersTest() : t(kComprehensive)
    {
        // The tests compare the complete class list of this school, so a Satz81 row left from the
        // installation would break them.
        t.survey(QStringLiteral("DELETE FROM Satz81 WHERE zSNR = ?"), {kComprehensive});
        // A single class, a split one, the school-entry phase, a class
        // without parallel part (Null and empty both count), a class
        // whose two records ended on one key from different raw names.
        addClass(801, "05A", "05", "A", "01", "05");
        addClass(802, "05B", "05", "B", "01", "05");
        // With 802 this makes two records of key 05B. In the child tables only the part number
        // tells them apart, so it has to survive.
        addClass(803, "05B", "05", "B", "02", "05");
        addClass(804, "1EA", "1E", "A", "01", "E1");
        addClass(805, "EF", "EF", nullptr, "01", "EF");
        // 805 has Null and 806 an empty string in K81P. If the two were told apart, each would
        // look like a single class and lose its part number.
        addClass(806, "EF", "EF", "", "02", "EF");
        addClass(807, "Q1", "Q1", nullptr, "01", "Q1");
        // The same child key at another school stays.
        for (const auto& [table, column] : kChildren)
            t.survey(u"INSERT INTO "_s + QLatin1String(table) + u" (zSNR, "_s + QLatin1String(column)
                         + u") VALUES (?, '05A01')"_s,
                     {kOther});
    }

    void addClass(int id, const char* key, const char* grade, const char* parallel, const char* part, const char* jgt)
    {
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81JG, K81P, K81TK, K81JGT) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {id, kComprehensive, QString::fromUtf8(key), QString::fromUtf8(grade),
                  parallel ? QVariant(QString::fromUtf8(parallel)) : QVariant(), QString::fromUtf8(part),
                  QString::fromUtf8(jgt)});
        // One row per child table, under the key as it stands before the step: "05A" and "01" give
        // "05A01".
        for (const auto& [table, column] : kChildren)
            t.survey(u"INSERT INTO "_s + QLatin1String(table) + u" (zSNR, "_s + QLatin1String(column)
                         + u") VALUES (?, ?)"_s,
                     {kComprehensive, QString(QString::fromUtf8(key) + QString::fromUtf8(part))});
    }

    QStringList classes()
    {
        // Nz prints Null as "-", so "801:05A|-|-" means that K81TK and K81JGT are both Null. An
        // empty string would print as nothing and fail the comparison.
        auto r = t.app.db.SurveyDb->firstColumn(
            QStringLiteral("SELECT K81SatzID & ':' & K81KLAK & '|' & Nz(K81TK, '-') & '|' & Nz(K81JGT, '-') FROM Satz81 "
                           "WHERE zSNR = ? ORDER BY K81SatzID"),
            {kComprehensive});
        // ASSERT_TRUE cannot be used in a function that returns a value. After a failed query the
        // loop runs over an empty list instead.
        EXPECT_TRUE(r.ok());
        QStringList out;
        for (const QVariant& v : r.ok() ? r.value() : QVariantList())
            out << v.toString();
        return out;
    }
    // Rows come in the order of the key text, which is why the expected lists put "05B02" before
    // "1EA" and "EF02" before "Q1".
    QStringList childKeys(const char* table, const char* column, const QString& school = kComprehensive)
    {
        auto r = t.app.db.SurveyDb->firstColumn(u"SELECT "_s + QLatin1String(column) + u" FROM "_s
                                                    + QLatin1String(table) + u" WHERE zSNR = ? ORDER BY "_s
                                                    + QLatin1String(column),
                                                {school});
        EXPECT_TRUE(r.ok());
        QStringList out;
        for (const QVariant& v : r.ok() ? r.value() : QVariantList())
            out << v.toString();
        return out;
    }

    InstalledSchool t;
};

TEST_F(PartClassMarkersTest, SingleClassesLoseTheirPartNumberAndTheirChildRowsFollow)
{
    imports::ClassBuildSteps steps(t.app);
    imports::AssignPartClassMarkers(t.app, steps);
    EXPECT_FALSE(steps.aborted());
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // Single classes also lose K81JGT, as 05A and Q1 show, but 1EA keeps its E1. The two 05B and
    // the two EF records stay as they were.
    EXPECT_EQ(classes(), (QStringList{u"801:05A|-|-"_s, u"802:05B|01|05"_s, u"803:05B|02|05"_s, u"804:1EA|-|E1"_s,
                                      u"805:EF|01|EF"_s, u"806:EF|02|EF"_s, u"807:Q1|-|-"_s}));
    for (const auto& [table, column] : kChildren) {
        EXPECT_EQ(childKeys(table, column),
                  (QStringList{u"05A"_s, u"05B01"_s, u"05B02"_s, u"1EA"_s, u"EF01"_s, u"EF02"_s, u"Q1"_s}))
            << table;
        // The other school's key reads just like one that is renamed here, so an update without
        // the zSNR condition would turn it into "05A".
        EXPECT_EQ(childKeys(table, column, kOther), QStringList{u"05A01"_s}) << table;
    }
    EXPECT_TRUE(t.ui.statusHistory.contains(u"Vergeben der Teilklassenmerkmale, bitte warten..."_s));
}

TEST_F(PartClassMarkersTest, ATableThatCannotBeRenamedKeepsItsOldKeysWhenIgnored)
{
    // The fault and the queued answer must both be in place before the step runs, because the
    // message comes up inside that call.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz83"), QStringLiteral("UPDATE"));
    t.ui.queueAnswer(platform::ui::Answer::Ignore);
    imports::ClassBuildSteps steps(t.app);
    imports::AssignPartClassMarkers(t.app, steps);
    EXPECT_FALSE(steps.aborted());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Klassen-Import"_s));
    // No row of that table changed, not even the ones before the failure.
    EXPECT_EQ(childKeys("Satz83", "K83KLAKX"),
              (QStringList{u"05A01"_s, u"05B01"_s, u"05B02"_s, u"1EA01"_s, u"EF01"_s, u"EF02"_s, u"Q101"_s}));
    // Satz87 and Satz81 carry the new form, so Ignore gives up the renaming of Satz83 alone.
    EXPECT_EQ(childKeys("Satz87", "K87KLAKX"),
              (QStringList{u"05A"_s, u"05B01"_s, u"05B02"_s, u"1EA"_s, u"EF01"_s, u"EF02"_s, u"Q1"_s}));
    EXPECT_EQ(classes().first(), u"801:05A|-|-");
}

}  // namespace
