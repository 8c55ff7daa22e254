/*
 * Checks how the pupil rows in the staging table SIM are recoded after an import, by running the
 * imports functions on the tables of a test school and reading the rows back. A test logs in a
 * school whose form decides which rules apply, inserts pupils with addPupil, runs one function and
 * compares columns as text through pupil. Some tests call a single step, while those that run
 * RecodePupilImportCodes also cover how the steps build on one another. The school state in t.app
 * and the key tables steer the result, so both have to be set before the recoding runs.
 */
#include "imports/PupilImportRecoding.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::InstalledSchool;
using imports_testing::S;

namespace {

using PupilRow = std::vector<std::pair<const char*, QVariant>>;

// GoogleTest constructs a new fixture for each test, so t is set up anew each time. Tests that
// loop over several cases keep the same t and have to delete the pupils between cases themselves.
class PupilImportRecodingTest : public ::testing::Test {
protected:
    // Rows already present would mix into the results: another place in Bundesländer could change
    // a postcode, and another letter in SF_Kennzeichen could fill in a track. Tests that need such
    // rows insert their own.
    void SetUp() override
    {
        t.admin(QStringLiteral("DELETE FROM SIM"));
        t.keyTables(QStringLiteral("DELETE FROM Bundesländer"));
        t.keyTables(QStringLiteral("DELETE FROM SF_Kennzeichen"));
    }
    // The form is compared exactly, including a trailing blank as in "S ". Both college flags are
    // recomputed on each call, so a case logged in as "GE" after one as "BK" does not keep the
    // vocational flag. IsBuenGy is not touched here, and a test that depends on it sets it after
    // this call.
    void logIn(const char* school, const char* form)
    {
        t.logIn(QLatin1String(school));
        t.app.school.SchoolForm = QLatin1String(form);
        t.app.school.IsVocationalCollege = QLatin1String(form) == u"BK" || QLatin1String(form) == u"SB";
        t.app.school.IsAdultEducationCollege = QLatin1String(form) == u"WB";
    }
    // Replaces the sections of the school instead of adding to them, so an empty list leaves the
    // school without any.
    void sections(const char* school, const QStringList& tracks)
    {
        t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = ?"), {QLatin1String(school)});
        for (const QString& track : tracks)
            t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL) VALUES (?, ?)"), {QLatin1String(school), track});
    }
    // Only the column names are put into the SQL text; the values are bound, which lets
    // apostrophes and Null pass unchanged. A column may appear only once in the row, because the
    // pairs are not merged and a repeated name would stand twice in the INSERT. Columns that are
    // not named are left to the table, and the tests read them back as Null.
    void addPupil(int number, const PupilRow& row)
    {
        QStringList columns{QStringLiteral("SatzNr")};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{number};
        for (const auto& [column, value] : row) {
            columns << QLatin1String(column);
            marks << QStringLiteral("?");
            values << value;
        }
        t.admin(QStringLiteral("INSERT INTO SIM (%1) VALUES (%2)").arg(columns.join(u", "), marks.join(u", ")), values);
    }
    // The columns of a pupil as "a|b|..." with "<Null>" for Null.
    QString pupil(int number, const QStringList& columns)
    {
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT %1 FROM SIM WHERE SatzNr = ?").arg(columns.join(u", ")), {number});
        EXPECT_TRUE(rs.ok());
        // Leaves before a missing recordset or row is read. The returned text matches no expected
        // value, so a vanished pupil shows up as a failed comparison.
        if (!rs.ok() || rs.value()->eof())
            return QStringLiteral("<no row>");
        QStringList out;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = rs.value()->value(i);
            // Null gets its own mark because the recoding treats it differently from an empty
            // string, and toString() would give an empty text for both.
            out << (platform::db::isNull(v) ? QStringLiteral("<Null>") : v.toString());
        }
        return out.join(u'|');
    }
    // Every column of every pupil, to compare two states of SIM.
    QStringList wholeTable()
    {
        QStringList out;
        // The fixed order by SatzNr keeps two snapshots comparable even when an update has changed
        // the order in which the engine would return the rows.
        auto rs = t.app.db.AdminDb->openRecordset(QStringLiteral("SELECT * FROM SIM ORDER BY SatzNr"));
        EXPECT_TRUE(rs.ok());
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
            QStringList fields;
            // The field name goes in front of each value, so a failed comparison tells which
            // column differs.
            for (int i = 0; i < r.fieldCount(); ++i)
                fields << r.fieldName(i) + u'=' + platform::db::toText(r.value(i));
            out << fields.join(u';');
        }
        return out;
    }
    InstalledSchool t{QStringLiteral("100002")};
};

// Runs the placeholder step alone with four pupils: one with the placeholders, one with real
// codes, one with a star of the wrong length and one with the reform pedagogy marks exchanged. The
// wrong length shows that a value has to match the whole placeholder of its column.
TEST_F(PupilImportRecodingTest, PlaceholderStarsBecomeNullAndTheFamilyLanguageDeIsCoded)
{
    struct Column {
        const char* name;
        const char* placeholder;
        const char* kept;  // a real code of the column stays
    };
    // The order here is also the order of the values in the expected strings below, so a new
    // column has to be added in the same place there.
    const Column columns[] = {
        {"Gliederung", "***", "A12"},      {"Fachklasse", "*****", "10100"},  {"Klassenart", "**", "RK"},
        {"Foerderschwerp", "**", "LE"},    {"Foerderschwerp2", "**", "LE"},    {"Reformpdg", "*", "1"},
        {"VOGliederung", "***", "A12"},    {"VOFachklasse", "*****", "10100"}, {"VOKlassenart", "**", "RK"},
        {"VOFoerderschwerp", "**", "LE"},  {"VOFoerderschwerp2", "**", "LE"},  {"VOReformpdg", "-", "2"},
        {"LSGliederung", "***", "A12"},    {"LSFachklasse", "*****", "10100"}, {"LSKlassenart", "**", "RK"},
        {"LSReformpdg", "*", "3"},         {"Grundschulempfehlung", "****", "1"},
    };
    PupilRow stars, codes, shorter;
    QStringList names;
    for (const Column& c : columns) {
        stars.push_back({c.name, S(c.placeholder)});
        codes.push_back({c.name, S(c.kept)});
        shorter.push_back({c.name, S("*")});  // one star is a placeholder only of reform pedagogy
        names << QLatin1String(c.name);
    }
    stars.push_back({"Verkehrssprache", S("de")});
    codes.push_back({"Verkehrssprache", S("tr")});
    // "000" is the code that "de" turns into, so a language already coded has to stay as it is.
    shorter.push_back({"Verkehrssprache", S("000")});
    names << QStringLiteral("Verkehrssprache");
    addPupil(1, stars);
    addPupil(2, codes);
    addPupil(3, shorter);
    addPupil(4, {{"Reformpdg", S("-")}, {"LSReformpdg", S("-")}, {"VOReformpdg", S("*")}});

    ASSERT_TRUE(imports::ClearPupilPlaceholderCodes(t.app).ok());
    // The 17 columns of the table become Null, while the language is the 18th value and turns from
    // "de" into "000" instead of being emptied.
    EXPECT_EQ(pupil(1, names), QStringList(17, QStringLiteral("<Null>")).join(u'|') + u"|000");
    EXPECT_EQ(pupil(2, names), u"A12|10100|RK|LE|LE|1|A12|10100|RK|LE|LE|2|A12|10100|RK|3|1|tr");
    // The three Nulls are values 6, 12 and 16: Reformpdg, VOReformpdg and LSReformpdg. In these
    // columns a single star is the full placeholder; in the others it stays.
    EXPECT_EQ(pupil(3, names), u"*|*|*|*|*|<Null>|*|*|*|*|*|<Null>|*|*|*|<Null>|*|000");
    // Both "*" and "-" are cleared in each of the three reform pedagogy columns, whichever of the
    // two the table above lists.
    EXPECT_EQ(pupil(4, {QStringLiteral("Reformpdg"), QStringLiteral("LSReformpdg"), QStringLiteral("VOReformpdg")}),
              u"<Null>|<Null>|<Null>");
}

// The place of residence is looked up in Bundesländer.Ort, and a match overwrites the postcode,
// whether it was filled or Null.
TEST_F(PupilImportRecodingTest, PupilsLivingInAnotherStateGetItsPostcode)
{
    t.keyTables(QStringLiteral("INSERT INTO Bundesländer (REGSCHL, PLZ, Ort) VALUES ('01', '99001', 'Hessen')"));
    // The doubled apostrophe is the SQL spelling of "Land's End". The place checks that an
    // apostrophe in a name does not break the update.
    t.keyTables(QStringLiteral("INSERT INTO Bundesländer (REGSCHL, PLZ, Ort) VALUES ('02', '99002', 'Land''s End')"));
    addPupil(1, {{"Wohnort", S("Hessen")}, {"PLZ", S("35390")}});
    addPupil(2, {{"Wohnort", S("Land's End")}, {"PLZ", QVariant()}});
    // This place is not in the list of states, so its postcode has to survive.
    addPupil(3, {{"Wohnort", S("Gießen")}, {"PLZ", S("35390")}});
    addPupil(4, {{"Wohnort", S("hessen")}, {"PLZ", S("1")}});  // the engine compares text without case
    ASSERT_TRUE(imports::SetOtherStatePostcodes(t.app).ok());
    for (const auto& [number, expected] : std::vector<std::pair<int, const char*>>{
             {1, "99001"}, {2, "99002"}, {3, "35390"}, {4, "99001"}})
        EXPECT_EQ(pupil(number, {QStringLiteral("PLZ")}), QLatin1String(expected)) << number;

    // A list of states that cannot be read is an error, not a pass: the
    // postcodes stay as delivered.
    t.admin(QStringLiteral("UPDATE SIM SET PLZ = '11111'"));
    // The postcodes were set to '11111' first because the run above had already written 99001 and
    // 99002; without that, a second rewrite would leave the same values and go unnoticed.
    testing_support::FailReadsOf(t.app.paths.KeyTablesDbPath, QStringLiteral("Bundesländer"));
    EXPECT_FALSE(imports::SetOtherStatePostcodes(t.app).ok());
    for (int number : {1, 2, 3, 4})
        EXPECT_EQ(pupil(number, {QStringLiteral("PLZ")}), QStringLiteral("11111")) << number;
}

// Vocational colleges take a path of their own: the previous grade is trimmed and padded to two
// digits, and support foci are cleared depending on the column and on the form "BK" or "SB". The
// recodings that the other schools get must not happen here.
TEST_F(PupilImportRecodingTest, VocationalCollegesPadPreviousGradesAndClearTheFociTheyMayNotUse)
{
    const QStringList columns{QStringLiteral("VOJahrgang"),       QStringLiteral("Foerderschwerp"),
                              QStringLiteral("Foerderschwerp2"),  QStringLiteral("VOfoerderschwerp2"),
                              QStringLiteral("VOfoerderschwerp"), QStringLiteral("OrgForm"),
                              QStringLiteral("Klasse"),           QStringLiteral("Gliederung"),
                              QStringLiteral("Klassenart"),       QStringLiteral("Religion")};
    struct Case {
        const char* form;
        PupilRow row;
        const char* expected;
    };
    // Values that would change elsewhere: at a "GE" school OrgForm 1 with Betreuung 4 becomes 4, a
    // class starting with EP becomes JU, BP becomes RK and IS becomes IR. Betreuung is only input
    // here and is not read back.
    const PupilRow untouched{{"OrgForm", S("1")}, {"Betreuung", S("4")}, {"Klasse", S("EP1")}, {"Gliederung", S(" ")},
                        {"Klassenart", S("BP")}, {"Religion", S("IS")}, {"VOfoerderschwerp", S("PE")}};
    // Appends to a copy, so the extra columns must not repeat one of the untouched ones.
    auto with = [&](PupilRow extra) {
        PupilRow row = untouched;
        row.insert(row.end(), extra.begin(), extra.end());
        return row;
    };
    // The same code can fare differently by form and column. "LB" in Foerderschwerp is cleared at
    // "BK" but kept at "SB", and at "BK" it is cleared in Foerderschwerp2 but kept in
    // VOfoerderschwerp2. For the grade, " 7 " becomes "07", "10" stays and Null is not padded.
    const std::vector<Case> cases = {
        {"BK", with({{"VOJahrgang", S("9")}, {"Foerderschwerp", S("LB")}, {"Foerderschwerp2", S("LB")},
                     {"VOfoerderschwerp2", S("EZ")}}),
         "09|<Null>|<Null>|<Null>|PE|1|EP1| |BP|IS"},
        {"BK", with({{"VOJahrgang", S(" 7 ")}, {"Foerderschwerp", S("LE")}, {"Foerderschwerp2", S("PS")},
                     {"VOfoerderschwerp2", S("LB")}}),
         "07|LE|<Null>|LB|PE|1|EP1| |BP|IS"},
        {"SB", with({{"VOJahrgang", S("10")}, {"Foerderschwerp", S("LB")}, {"Foerderschwerp2", S("LB")},
                     {"VOfoerderschwerp2", S("GH")}}),
         "10|LB|LB|<Null>|PE|1|EP1| |BP|IS"},
        {"SB", with({{"VOJahrgang", QVariant()}, {"Foerderschwerp", S("PE")}, {"Foerderschwerp2", S("SH")}}),
         "<Null>|PE|<Null>|<Null>|PE|1|EP1| |BP|IS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        t.admin(QStringLiteral("DELETE FROM SIM"));
        logIn("100005", c.form);
        addPupil(1, c.row);
        ASSERT_TRUE(imports::RecodePupilImportCodes(t.app).ok());
        EXPECT_EQ(pupil(1, columns), QLatin1String(c.expected));
    }
    // Successful runs show no message to the user.
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// Covers the recodings for a school that is neither kind of college. The pupils go through in a
// single run, so the rules have to pick their rows by value.
TEST_F(PupilImportRecodingTest, OtherSchoolsFollowTheCurrentCatalogue)
{
    logIn("100003", "GE");
    const QStringList columns{QStringLiteral("OrgForm"), QStringLiteral("Betreuung"), QStringLiteral("Klasse"),
                              QStringLiteral("Klassenart"), QStringLiteral("Religion")};
    struct Case {
        PupilRow row;
        const char* expected;
    };
    // None of these classes starts with JU, which matters because one such class would stop the
    // renaming of EP. The prefix counts only at the start: "EP1a" becomes "JU1a", while "5EP"
    // stays. OrgForm takes the 4 from Betreuung, which is then emptied; a Betreuung of 2 leaves
    // both columns alone.
    const std::vector<Case> cases = {
        {{{"OrgForm", S("1")}, {"Betreuung", S("4")}, {"Klasse", S("EP1a")}, {"Klassenart", S("BP")}, {"Religion", S("IS")}},
         "4|<Null>|JU1a|RK|IR"},
        {{{"OrgForm", S("1")}, {"Betreuung", S("2")}, {"Klasse", S("EP")}, {"Klassenart", S("JB")}, {"Religion", S("ER")}},
         "1|2|JU|RK|ER"},
        {{{"Klasse", S("5EP")}, {"Klassenart", S("JU")}}, "<Null>|<Null>|5EP|RK|<Null>"},
        {{{"Klasse", S("05a")}, {"Klassenart", S("AK")}}, "<Null>|<Null>|05a|SG|<Null>"},
        {{{"Klassenart", S("VK")}}, "<Null>|<Null>|<Null>|SG|<Null>"},
        {{{"Klassenart", S("IL")}}, "<Null>|<Null>|<Null>|RK|<Null>"},
        {{{"Klassenart", S("RK")}}, "<Null>|<Null>|<Null>|RK|<Null>"},
    };
    int number = 0;
    for (const Case& c : cases)
        addPupil(++number, c.row);
    ASSERT_TRUE(imports::RecodePupilImportCodes(t.app).ok());
    number = 0;
    for (const Case& c : cases)
        EXPECT_EQ(pupil(++number, columns), QLatin1String(c.expected)) << number;
}

// The check for a JU class covers the whole import, not the single pupil: "JU05a" of pupil 2 keeps
// "EP1a" of pupil 1 from being renamed. The class kind does not depend on it, so BP still becomes
// RK.
TEST_F(PupilImportRecodingTest, AnImportThatAlreadyHasAJuClassKeepsItsEpClasses)
{
    logIn("100003", "GE");
    addPupil(1, {{"Klasse", S("EP1a")}, {"Klassenart", S("BP")}});
    addPupil(2, {{"Klasse", S("JU05a")}});
    ASSERT_TRUE(imports::RecodePupilImportCodes(t.app).ok());
    EXPECT_EQ(pupil(1, {QStringLiteral("Klasse"), QStringLiteral("Klassenart")}), u"EP1a|RK");
    EXPECT_EQ(pupil(2, {QStringLiteral("Klasse")}), u"JU05a");
}

// The second and third case carry the same four foci, so the form alone explains why "S " keeps
// them and "WB" clears them. Schwerstbeh is reset from 1 to 0 only at "WB"; at "GE" it stays 1
// although the foci go.
TEST_F(PupilImportRecodingTest, SupportFociOfGeneralSchoolsAndAdultEducationColleges)
{
    const QStringList columns{QStringLiteral("Foerderschwerp"), QStringLiteral("VOfoerderschwerp"),
                              QStringLiteral("Foerderschwerp2"), QStringLiteral("VOfoerderschwerp2"),
                              QStringLiteral("Schwerstbeh")};
    struct Case {
        const char* school;
        const char* form;
        PupilRow row;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"100003", "GE",
         {{"Foerderschwerp", S("PF")}, {"VOfoerderschwerp", S("PS")}, {"Foerderschwerp2", S("PL")},
          {"VOfoerderschwerp2", S("BL")}, {"Schwerstbeh", 1}},
         "<Null>|<Null>|<Null>|<Null>|1"},
        {"100004", "S ",
         {{"Foerderschwerp", S("LE")}, {"VOfoerderschwerp", S("EZ")}, {"Foerderschwerp2", S("LE")},
          {"VOfoerderschwerp2", S("LB")}, {"Schwerstbeh", 0}},
         "LE|EZ|LE|LB|0"},
        {"100006", "WB",
         {{"Foerderschwerp", S("LE")}, {"VOfoerderschwerp", S("EZ")}, {"Foerderschwerp2", S("LE")},
          {"VOfoerderschwerp2", S("LB")}, {"Schwerstbeh", 1}},
         "<Null>|<Null>|<Null>|<Null>|0"},
        {"100006", "WB", {{"Foerderschwerp", S("")}, {"Schwerstbeh", QVariant()}}, "|<Null>|<Null>|<Null>|<Null>"},
    };
    for (const Case& c : cases) {
        // The expected text is part of the trace because two cases share the form "WB".
        SCOPED_TRACE(std::string(c.form) + " " + c.expected);
        t.admin(QStringLiteral("DELETE FROM SIM"));
        logIn(c.school, c.form);
        addPupil(1, c.row);
        ASSERT_TRUE(imports::RecodePupilImportCodes(t.app).ok());
        EXPECT_EQ(pupil(1, columns), QLatin1String(c.expected));
    }
}

// Class and track complete each other through SF_Kennzeichen, where track D01 has the letter H.
// Class "12H" in grade 12 yields D01, and track D01 in grade 13 yields class "13H", replacing "x".
TEST_F(PupilImportRecodingTest, AdultEducationCollegesCompleteClassAndTrackFirst)
{
    logIn("100006", "WB");
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES ('D01', 'H')"));
    addPupil(1, {{"Klasse", S("12H")}, {"Gliederung", S("***")}, {"AktJahrgang", S("12")}});
    addPupil(2, {{"Klasse", S("x")}, {"Gliederung", S("D01")}, {"AktJahrgang", S("13")}});
    ASSERT_TRUE(imports::RecodePupilImportCodes(t.app).ok());
    // The placeholder went first, so the first pupil's track comes from its class.
    EXPECT_EQ(pupil(1, {QStringLiteral("Klasse"), QStringLiteral("Gliederung")}), u"12H|D01");
    EXPECT_EQ(pupil(2, {QStringLiteral("Klasse"), QStringLiteral("Gliederung")}), u"13H|D01");

    // Elsewhere classes and tracks are left as they are.
    logIn("100003", "GE");
    addPupil(3, {{"Klasse", S("12H")}, {"AktJahrgang", S("12")}});
    ASSERT_TRUE(imports::RecodePupilImportCodes(t.app).ok());
    EXPECT_EQ(pupil(3, {QStringLiteral("Klasse"), QStringLiteral("Gliederung")}), u"12H|<Null>");
}

// Empty tracks are filled from the sections of the school and the grade, separately for the
// current and the previous year. Each table is one school with its own pupils, and filled tracks
// such as "X" show which values are left alone.
TEST_F(PupilImportRecodingTest, GymnasiumTracksOfBothYearsByGradeAndSchool)
{
    struct School {
        const char* what;
        const char* number;
        const char* form;
        QStringList sections;
        bool buenGy;
    };
    struct Case {
        const char* grade;
        // Null, "" and " " are separate inputs. All three count as empty when a track is filled
        // in, but where no rule applies each has to come back exactly as it was.
        const char* track;  // nullptr: Null
        const char* current;
        const char* previous;
    };
    struct Table {
        School school;
        std::vector<Case> cases;
    };
    // The two years differ at the edges. In grade 10 the blank becomes GY9 for the current year
    // and stays for the previous one; in EF the previous track becomes GY8, while the current one
    // stays Null unless IsBuenGy is set, which makes it GY9. With a GY8 section and no G8A, empty
    // tracks become GY8 even for an unknown grade like "xx".
    const std::vector<Table> tables = {
        {{"full scheme", "100002", "GY", {QStringLiteral("GY9"), QStringLiteral("G8A")}, false},
         {{"05", nullptr, "GY9", "GY9"},
          {"09", "", "GY9", "GY9"},
          {"10", " ", "GY9", " "},
          {"EF", nullptr, "<Null>", "GY8"},
          {"Q1", nullptr, "GY8", "GY8"},
          {"Q2", "", "GY8", "GY8"},
          {"11", nullptr, "<Null>", "<Null>"},
          {"07", "GY8", "GY8", "GY8"}}},
        {{"full scheme, EF nine-year", "100002", "GY", {QStringLiteral("G8A"), QStringLiteral("GY9")}, true},
         {{"EF", nullptr, "GY9", "GY8"}, {"Q1", nullptr, "GY8", "GY8"}}},
        {{"GY8 section only", "100002", "GY", {QStringLiteral("GY8")}, false},
         {{"05", nullptr, "GY8", "GY8"}, {"EF", "", "GY8", "GY8"}, {"xx", nullptr, "GY8", "GY8"}, {"07", "X", "X", "X"}}},
        {{"nine-year and GY8 without G8A", "100002", "GY", {QStringLiteral("GY9"), QStringLiteral("GY8")}, false},
         {{"05", nullptr, "GY8", "GY8"}}},
        {{"no sections", "100002", "GY", {}, false}, {{"05", nullptr, "<Null>", "<Null>"}, {"Q1", "", "", ""}}},
        {{"SG", "100002", "SG", {QStringLiteral("GY8")}, false},
         {{"05", "GY9", "<Null>", "<Null>"}, {"07", nullptr, "<Null>", "<Null>"}, {"08", "", "", ""}}},
        {{"the school with the tracks of flag 8", "190354", "GY", {}, false},
         {{"05", "GY", "GY9", "GY9"}, {"10", "GY", "GY9", "GY"}, {"Q1", "GY", "GY", "GY"}, {"06", nullptr, "<Null>", "<Null>"}}},
        {{"comprehensive school", "100003", "GE", {QStringLiteral("GY9"), QStringLiteral("G8A")}, true},
         {{"05", nullptr, "<Null>", "<Null>"}, {"05", "GY", "GY", "GY"}}},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.school.what);
        t.admin(QStringLiteral("DELETE FROM SIM"));
        logIn(table.school.number, table.school.form);
        // The login helper leaves this flag alone, so without this line the value of the previous
        // table would carry over.
        t.app.school.IsBuenGy = table.school.buenGy;
        // Several tables use the same school number, so its sections have to be replaced for each
        // of them.
        sections(table.school.number, table.school.sections);
        int number = 0;
        for (const Case& c : table.cases) {
            const QVariant track = c.track ? S(c.track) : QVariant();
            // The same grade and track go into the columns of both years, so any difference
            // between the two results comes from the rules and not from the input.
            addPupil(++number, {{"AktJahrgang", S(c.grade)}, {"Gliederung", track}, {"VOJahrgang", S(c.grade)},
                                {"VOGliederung", track}});
        }
        ASSERT_TRUE(imports::RecodePupilImportCodes(t.app).ok());
        number = 0;
        for (const Case& c : table.cases) {
            // A null pointer must not be appended to a std::string, hence the substitute text.
            SCOPED_TRACE(std::string(c.grade) + " " + (c.track ? c.track : "<Null>"));
            EXPECT_EQ(pupil(++number, {QStringLiteral("Gliederung"), QStringLiteral("VOGliederung")}),
                      QLatin1String(c.current) + u'|' + QLatin1String(c.previous));
        }
    }
}

// A repeated run has to find nothing left to change. The test says nothing about whether the first
// run is right; the tests above do that.
TEST_F(PupilImportRecodingTest, RunningTheRecodingTwiceGivesTheSameAsOnce)
{
    t.keyTables(QStringLiteral("INSERT INTO Bundesländer (REGSCHL, PLZ, Ort) VALUES ('01', '99001', 'Hessen')"));
    // Lets the college fill in tracks: class "12H" gets D01 in the first run, and the second
    // builds the class from grade 12 and letter H, which gives "12H" again.
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES ('D01', 'H')"));
    sections("100002", {QStringLiteral("GY9"), QStringLiteral("G8A")});
    struct School {
        const char* number;
        const char* form;
    };
    // One school for each path through the recoding: a gymnasium, a vocational college and an
    // adult education college.
    for (const School& school : {School{"100002", "GY"}, School{"100005", "BK"}, School{"100006", "WB"}}) {
        SCOPED_TRACE(school.form);
        t.admin(QStringLiteral("DELETE FROM SIM"));
        logIn(school.number, school.form);
        addPupil(1, {{"Klasse", S("EP1")}, {"Gliederung", S("***")}, {"AktJahrgang", S("05")}, {"Wohnort", S("Hessen")},
                     {"Betreuung", S("4")}, {"Klassenart", S("BP")}, {"VOJahrgang", S("9")}, {"Religion", S("IS")},
                     {"Foerderschwerp2", S("SB")}, {"Verkehrssprache", S("de")}});
        // At the college a class whose name agrees with grade and track: a
        // track found by one run rebuilds the class name in the next.
        addPupil(2, {{"Klasse", S("12H")}, {"AktJahrgang", S("12")}, {"VOJahrgang", S("EF")}, {"Schwerstbeh", 1}});
        addPupil(3, {{"Klasse", S("Q1a")}, {"AktJahrgang", S("Q1")}, {"VOJahrgang", S("10")}, {"VOKlassenart", S("1A")}});
        ASSERT_TRUE(imports::RecodePupilImportCodes(t.app).ok());
        // Compares the whole table, because a second run might alter a column that this test does
        // not set.
        const QStringList once = wholeTable();
        ASSERT_TRUE(imports::RecodePupilImportCodes(t.app).ok());
        EXPECT_EQ(wholeTable(), once);
    }
}

// A failing step ends the run: the error is both returned and shown in one message, and nothing
// already written is rolled back.
TEST_F(PupilImportRecodingTest, AFailureIsShownAndTheStepsBeforeItStay)
{
    logIn("100003", "GE");
    addPupil(1, {{"Gliederung", S("***")}, {"Religion", S("IS")}, {"Verkehrssprache", S("de")}});
    // An older staging table without the last placeholder column.
    ASSERT_TRUE(t.app.db.AdminDb->dropField(QStringLiteral("SIM"), QStringLiteral("Grundschulempfehlung")).ok());
    const platform::Status s = imports::RecodePupilImportCodes(t.app);
    ASSERT_FALSE(s.ok());
    // Has to be an ASSERT, since first() below needs a message in the list.
    ASSERT_EQ(t.ui.messages.size(), 1);
    const auto& m = t.ui.messages.first();
    EXPECT_EQ(m.text, u"Fehler beim Umschlüsseln der Klassendaten, Fehler = " + s.error().description);
    EXPECT_EQ(m.title, u"Fehler");
    EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
    // Gliederung was cleared before the missing column was reached. IS would have become IR and
    // "de" would have become "000" in later steps, so their old values show that the run stopped
    // there.
    EXPECT_EQ(pupil(1, {QStringLiteral("Gliederung"), QStringLiteral("Religion"), QStringLiteral("Verkehrssprache")}),
              u"<Null>|IS|de");
}

// The previous grade is replaced by the class kind only if the grade is "10", the kind is 1A or 1B
// and the school form is one of five. Pupils 3 and 4 each miss one of the first two conditions.
TEST_F(PupilImportRecodingTest, PreviousGrade10BecomesTheClassKind1AOr1BAtSomeSchoolForms)
{
    const QStringList columns{QStringLiteral("VOJahrgang")};
    struct Case {
        const char* form;
        bool recoded;
    };
    // Forms are compared with their trailing blank: "H " is recoded and "H" is not.
    const Case cases[] = {{"H ", true}, {"R ", true}, {"V ", true}, {"SK", true}, {"GM", true},
                          {"GY", false}, {"GE", false}, {"H", false}, {"S ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        t.admin(QStringLiteral("DELETE FROM SIM"));
        logIn("100003", c.form);
        addPupil(1, {{"VOJahrgang", S("10")}, {"VOKlassenart", S("1A")}});
        addPupil(2, {{"VOJahrgang", S("10")}, {"VOKlassenart", S("1B")}});
        addPupil(3, {{"VOJahrgang", S("10")}, {"VOKlassenart", S("RK")}});
        addPupil(4, {{"VOJahrgang", S("09")}, {"VOKlassenart", S("1A")}});
        ASSERT_TRUE(imports::RecodePreviousGrade10AB(t.app).ok());
        EXPECT_EQ(pupil(1, columns), c.recoded ? u"1A" : u"10");
        EXPECT_EQ(pupil(2, columns), c.recoded ? u"1B" : u"10");
        EXPECT_EQ(pupil(3, columns), u"10");
        EXPECT_EQ(pupil(4, columns), u"09");
    }
    // A write that fails is returned, and the grade stays.
    t.admin(QStringLiteral("DELETE FROM SIM"));
    // The form has to be one that is recoded, otherwise no UPDATE would be issued and there would
    // be nothing to fail.
    logIn("100003", "H ");
    addPupil(1, {{"VOJahrgang", S("10")}, {"VOKlassenart", S("1A")}});
    // Installed after the pupil is inserted and limited to UPDATE, so the row can still be read
    // back below.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("SIM"), QStringLiteral("UPDATE"));
    EXPECT_FALSE(imports::RecodePreviousGrade10AB(t.app).ok());
    EXPECT_EQ(pupil(1, columns), u"10");
}

}  // namespace
