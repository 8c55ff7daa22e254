/*
 * Checks how missing municipality keys are looked up by place name and filled into the survey
 * tables Satz94 and Satz96. The fixture puts three places into the postcode table, the tests add
 * survey rows, run a fill on the shared application object and read the rows back as text. Lookup
 * and fills use the key tables database, while the rows they complete are in the survey database.
 * A failing lookup table has to reach the caller as a failed result.
 */
#include "core/housekeeping/MunicipalityCodes.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using testing_support::InstalledSchool;

namespace {

class MunicipalityCodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fills work for the current school, so rows of 100005 get keys while the row of
        // 100001 must stay Null.
        t.app.school.CurrentSchoolNumber = QStringLiteral("100005");
        // The doubled apostrophe is SQL escaping inside the literal; the stored name is Kevelaer's
        // Hof with a single one.
        for (const char* row : {"('Köln', '05315000')", "('Kevelaer''s Hof', '05154036')", "('Leerort', Null)"})
            ASSERT_TRUE(t.app.db.KeyTablesDb->execute(
                u"INSERT INTO zlt_plz_ort (ORT, REGSCHL) VALUES " + QString::fromUtf8(row)).ok());
    }

    void addRow(const QString& table, const QString& school, const QVariant& place, const QVariant& key)
    {
        // Any table name other than Satz94 is treated as Satz96.
        const QString prefix = table == u"Satz94" ? QStringLiteral("X94") : QStringLiteral("X96");
        const QString placeColumn = table == u"Satz94" ? QStringLiteral("X94WO") : QStringLiteral("X96AO");
        // The values are bound, so a name with an apostrophe is passed without doubling. A failing
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(t.app.db.SurveyDb->execute(u"INSERT INTO " + table + u" (zSNR, " + placeColumn + u", " + prefix
                                                   + u"GMKZ) VALUES (?, ?, ?)",
                                               {school, place, key})
                        .ok());
    }

    QStringList keys(const QString& table)
    {
        const QString placeColumn = table == u"Satz94" ? QStringLiteral("X94WO") : QStringLiteral("X96AO");
        const QString keyColumn = table == u"Satz94" ? QStringLiteral("X94GMKZ") : QStringLiteral("X96GMKZ");
        QStringList out;
        // Nz turns a Null key into the word Null, so a row left untouched reads differently from
        // one holding an empty text.
        auto rs = t.app.db.SurveyDb->openRecordset(u"SELECT zSNR & '|' & " + placeColumn + u" & '|' & Nz("
                                                   + keyColumn + u", 'Null') FROM " + table + u" ORDER BY "
                                                   + placeColumn + u", zSNR");
        // EXPECT, because ASSERT returns without a value and this method returns a list. If the
        // query fails, the loop is skipped and the list is empty.
        EXPECT_TRUE(rs.ok());
        for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
            out.append(rs.value()->value(0).toString());
        return out;
    }

    InstalledSchool t;
};

// The one place lookup the fill-ins and the address import share: the name
// bound, compared without regard to case; an unknown place, or one whose
// row has no key, gets the state's key.
TEST_F(MunicipalityCodesTest, APlaceIsFoundByItsNameAsItStands)
{
    // The name with two apostrophes must miss: the lookup takes the text literally, and only the
    // single one is stored.
    const std::pair<const char*, const char*> cases[] = {
        {"Köln", "05315000"},           {"köln", "05315000"},     {"Kevelaer's Hof", "05154036"},
        {"Kevelaer''s Hof", "05000000"}, {"Leerort", "05000000"}, {"Unbekannt", "05000000"},
        {"' OR '1'='1", "05000000"},
    };
    for (const auto& [place, key] : cases) {
        const auto found = core::MunicipalityKeyOfPlace(*t.app.db.KeyTablesDb, QString::fromUtf8(place));
        ASSERT_TRUE(found.ok()) << place;
        EXPECT_EQ(found.value(), QString::fromUtf8(key)) << place;
    }
}

TEST_F(MunicipalityCodesTest, PlacesWithoutKeyGetTheKeyOfTheTableOrTheStateKey)
{
    // Null, an empty text and blanks alone all count as no key.
    for (const QString& table : {QStringLiteral("Satz94"), QStringLiteral("Satz96")}) {
        addRow(table, QStringLiteral("100005"), QStringLiteral("Köln"), QVariant());
        addRow(table, QStringLiteral("100005"), QStringLiteral("Unbekannt"), QString());
        addRow(table, QStringLiteral("100005"), QStringLiteral("Kevelaer's Hof"), QStringLiteral("   "));
        addRow(table, QStringLiteral("100005"), QStringLiteral("Leerort"), QVariant());
        addRow(table, QStringLiteral("100005"), QString(), QVariant());                          // no place
        addRow(table, QStringLiteral("100005"), QStringLiteral("köln"), QStringLiteral("05999999"));  // keeps its key
        addRow(table, QStringLiteral("100001"), QStringLiteral("Köln"), QVariant());                  // another school
    }
    // In the order of keys(), place before school: Köln of 100001 precedes Köln of 100005 although
    // it was inserted last.
    const QStringList expected = {
        QStringLiteral("100005||Null"),
        QStringLiteral("100005|Kevelaer's Hof|05154036"),  // an apostrophe in the name does no harm
        QStringLiteral("100001|Köln|Null"),
        QStringLiteral("100005|Köln|05315000"),
        QStringLiteral("100005|köln|05999999"),
        QStringLiteral("100005|Leerort|05000000"),  // listed without a key
        QStringLiteral("100005|Unbekannt|05000000"),
    };
    // The residence fill has to run first, since the training place fill writes to the same status
    // history that is expected to be empty here.
    ASSERT_TRUE(core::FillResidenceMunicipalityCodes(t.app).ok());
    EXPECT_EQ(keys(QStringLiteral("Satz94")), expected);
    EXPECT_TRUE(t.ui.statusHistory.isEmpty());  // the residence twin shows nothing

    ASSERT_TRUE(core::FillTrainingPlaceMunicipalityCodes(t.app).ok());
    EXPECT_EQ(keys(QStringLiteral("Satz96")), expected);
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral("Überprüfung der Gemeindekennzahlen, bitte warten...")));
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    EXPECT_FALSE(t.ui.busyCursor);

    // A second run finds nothing to do.
    ASSERT_TRUE(core::FillTrainingPlaceMunicipalityCodes(t.app).ok());
    EXPECT_EQ(keys(QStringLiteral("Satz96")), expected);
}

TEST_F(MunicipalityCodesTest, AMissingPostcodeTableIsReportedToTheCaller)
{
    // A row with a place but no key gives the fill something to look up.
    addRow(QStringLiteral("Satz94"), QStringLiteral("100005"), QStringLiteral("Köln"), QVariant());
    ASSERT_TRUE(t.app.db.KeyTablesDb->dropTable(QStringLiteral("zlt_plz_ort")).ok());
    EXPECT_FALSE(core::FillResidenceMunicipalityCodes(t.app).ok());
}

}  // namespace
