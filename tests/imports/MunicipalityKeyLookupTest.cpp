#include "imports/MunicipalityKeyLookup.h"
#include "imports/PupilTallyLookups.h"

#include "core/App.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::InstalledSchool;

namespace {

// Key tables of a few places: found by name, only by a part of the name
// with the postcode, only among the neighbouring states, and names holding
// an apostrophe or a wildcard character.
class MunicipalityKeyLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.keyTables(u"DELETE FROM zlt_plz_ort"_s);
        t.keyTables(u"DELETE FROM Bundesländer"_s);
        t.keyTables(u"DELETE FROM Gauss_Krüger"_s);
        const QList<QStringList> places{
            {u"05111000"_s, u"40210"_s, u"Düsseldorf"_s},
            {u"05162024"_s, u"41460"_s, u"Neuss"_s},
            {u"05162024"_s, u"41462"_s, u"Neuss-Norf"_s},
            {u"05370004"_s, u"52525"_s, u"Sankt Peter's Heide"_s},
            {u"05370008"_s, u"52526"_s, u"Kirch*berg"_s},
            {u"05370012"_s, u"52527"_s, u"Hof [Alt]"_s},
            {u"05370016"_s, u"52528"_s, u"Hofheim"_s},
            {u"05370020"_s, u"52529"_s, u"Haus7"_s},
            // A row without a key: the next lookup answers.
            {u""_s, u"50000"_s, u"Ohneschlüssel"_s},
        };
        for (const QStringList& p : places)
            t.keyTables(u"INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort) VALUES (?, ?, ?)"_s,
                        {p[0].isEmpty() ? QVariant() : QVariant(p[0]), p[1], p[2]});
        t.keyTables(u"INSERT INTO Bundesländer (REGSCHL, PLZ, Ort) VALUES ('07111000', '56068', 'Koblenz')"_s);
        t.keyTables(u"INSERT INTO Bundesländer (REGSCHL, PLZ, Ort) VALUES ('07000000', '50000', 'Ohneschlüssel')"_s);
        t.keyTables(u"INSERT INTO Bundesländer (REGSCHL, PLZ, Ort) VALUES ('06000001', '60000', 'O''Hara')"_s);
        t.keyTables(u"INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES ('05111000', 5677412, 2553218)"_s);
        t.keyTables(u"INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES ('05370004', 5650100, 2511200)"_s);
        t.keyTables(u"INSERT INTO Gauss_Krüger (GemKZ, Hochwert) VALUES ('05370008', 5650200)"_s);
    }
    InstalledSchool t;
};

TEST_F(MunicipalityKeyLookupTest, FindsTheKeyByNameThenByPatternAndPostcodeThenAmongTheStates)
{
    struct Case {
        const char* place;
        const char* postcode;
        const char* key;
    };
    const Case cases[] = {
        {"Düsseldorf", "", "05111000"},             // by name, whatever the postcode
        {"düsseldorf", "99999", "05111000"},        // compared as the engine compares text
        {"Norf", "41462", "05162024"},              // a part of a name, with its postcode
        {"Norf", "41460", ""},                      // the part alone is not enough
        {"Koblenz", "56068", "07111000"},           // a place of a neighbouring state
        {"Ohneschlüssel", "", "07000000"},          // an empty key is no answer
        {"Sankt Peter's Heide", "52525", "05370004"},  // an apostrophe is a character
        {"O'Hara", "", "06000001"},
        {"Peter's", "52525", "05370004"},
        {"Kirch*berg", "", "05370008"},
        // The place's own wildcard characters match only themselves.
        {"K*berg", "52526", ""},
        {"*", "52526", "05370008"},
        {"Hof [Alt]", "", "05370012"},
        {"[Alt]", "52527", "05370012"},
        {"Hof?eim", "52528", ""},
        {"Haus#", "52529", ""},
        {"Atlantis", "12345", ""},                  // found nowhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(imports::LookupMunicipalityKey(t.app, QString::fromUtf8(c.place), QString::fromUtf8(c.postcode)),
                  QString::fromUtf8(c.key));
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(MunicipalityKeyLookupTest, CoordinatesOfAKeyAreZeroWhereTheTableHasNone)
{
    struct Case {
        const char* key;
        const char* northing;
        const char* easting;
    };
    const Case cases[] = {
        {"05111000", "5677412", "2553218"},
        {"05370004", "5650100", "2511200"},
        {"05370008", "5650200", "0"},  // no easting stored
        {"05162024", "0", "0"},        // no row
        {"", "0", "0"},                // no key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const imports::MunicipalityCoordinates got =
            imports::LookupMunicipalityCoordinates(t.app, QString::fromUtf8(c.key));
        EXPECT_EQ(got.northing, QString::fromUtf8(c.northing));
        EXPECT_EQ(got.easting, QString::fromUtf8(c.easting));
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(MunicipalityKeyLookupTest, ATableThatCannotBeReadIsReportedAndGivesNothing)
{
    t.keyTables(u"DROP TABLE zlt_plz_ort"_s);
    // The place is still found among the states; each failed lookup says so.
    EXPECT_EQ(imports::LookupMunicipalityKey(t.app, u"Koblenz"_s, u"56068"_s), u"07111000");
    ASSERT_EQ(t.ui.messages.size(), 2);
    for (const platform::ui::Message& m : t.ui.messages)
        EXPECT_TRUE(m.text.startsWith(u"Fehler bei DLookup: "_s)) << m.text.toStdString();

    t.ui.messages.clear();
    t.keyTables(u"DROP TABLE Gauss_Krüger"_s);
    const imports::MunicipalityCoordinates got = imports::LookupMunicipalityCoordinates(t.app, u"05111000"_s);
    EXPECT_EQ(got.northing, u"0");
    EXPECT_EQ(got.easting, u"0");
    EXPECT_EQ(t.ui.messages.size(), 2);
}

// The run's lookups ask the databases once per place, key and school: the
// second question is answered although the tables are gone by then.
TEST_F(MunicipalityKeyLookupTest, TheRunAsksEachQuestionOnce)
{
    t.directory(u"INSERT INTO DBS (Schulnr, ABez1, SF) VALUES ('150008', 'Testschule', '08')"_s);
    imports::DatabasePupilTallyLookups lookups(t.app);
    EXPECT_EQ(lookups.municipalityKey(u"Sankt Peter's Heide"_s, u"52525"_s), u"05370004");
    EXPECT_EQ(lookups.coordinates(u"05370004"_s).northing, u"5650100");
    EXPECT_EQ(lookups.directoryFormNumber(u"150008"_s), u"08");
    EXPECT_EQ(lookups.directoryFormNumber(u"15'008"_s), u"");

    t.keyTables(u"DROP TABLE zlt_plz_ort"_s);
    t.keyTables(u"DROP TABLE Bundesländer"_s);
    t.keyTables(u"DROP TABLE Gauss_Krüger"_s);
    t.directory(u"DELETE FROM DBS"_s);
    EXPECT_EQ(lookups.municipalityKey(u"Sankt Peter's Heide"_s, u"52525"_s), u"05370004");
    EXPECT_EQ(lookups.coordinates(u"05370004"_s).easting, u"2511200");
    EXPECT_EQ(lookups.directoryFormNumber(u"150008"_s), u"08");
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // A new question meets the missing tables: reported, nothing found.
    EXPECT_EQ(lookups.municipalityKey(u"Neuss"_s, u"41460"_s), u"");
    EXPECT_EQ(t.ui.messages.size(), 3);
}

TEST(LiteralLikePatternTest, WildcardsAreBracketed)
{
    EXPECT_EQ(imports::LiteralLikePattern(u"Peter's"_s), u"Peter's");
    EXPECT_EQ(imports::LiteralLikePattern(u"a*b?c#d[e]"_s), u"a[*]b[?]c[#]d[[]e]");
    EXPECT_EQ(imports::LiteralLikePattern(QString()), QString());
}

}  // namespace
