/*
 * Checks how the lists of origin schools and residence places are chosen: which rows a statement
 * returns, which values it binds, and what the user is told when nothing fits or a read fails.
 * Builders such as GeneralSelection return a BoundStatement, a text with question marks and the
 * values for them. The Start, Reset and Take functions store such statements in the app, and the
 * tests run what was stored, origin lists on AdminDb and residence lists on KeyTablesDb. SetUp
 * fills the tables with a small known set, so expected results can be traced to single rows. A
 * changed comparison date must be written before the call that reads it.
 */
#include "school/OriginFilters.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ini/IniFile.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace school;
using testing_support::InstalledSchool;
using namespace Qt::StringLiterals;

namespace {

// A directory of origin schools around the date limits of the survey year
// 2023: PrevAugStart 20220801, JulEnd 20230731, comparison date 20230801.
class OriginFixture : public ::testing::Test {
protected:
    // One school of the directory table DBS. An empty fsp or date stands for NULL; state goes into
    // SchBetrSchl and date, as yyyymmdd text, into SchBetrSchlDatum.
    struct Row {
        const char16_t* snr;
        const char16_t* sf;
        const char16_t* fsp;
        const char16_t* name;
        const char16_t* place;
        const char16_t* key;
        int state;
        const char16_t* date;
    };

    void addSchool(const Row& r)
    {
        // The values are bound, so a name such as "Up'n Down" needs no doubled quote. Testing the
        // first character turns an empty text into a null QVariant, which keeps "no date" distinct
        // from an empty string.
        school.directory(u"INSERT INTO DBS (Schulnr, SF, FSP, ABez1, Strasse, Ort, Regschl, SchBetrSchl, "
                         u"SchBetrSchlDatum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                         {QString::fromUtf16(r.snr), QString::fromUtf16(r.sf),
                          r.fsp[0] ? QVariant(QString::fromUtf16(r.fsp)) : QVariant(), QString::fromUtf16(r.name),
                          u"Weg 1"_s, QString::fromUtf16(r.place), QString::fromUtf16(r.key), r.state,
                          r.date[0] ? QVariant(QString::fromUtf16(r.date)) : QVariant()});
    }

    void SetUp() override
    {
        // This equals 1 August of the survey year, so both dates agree by default. A test that has
        // to tell them apart sets another one first.
        setRefDate(u"20230801"_s);
        // The dates sit right on the limits: 20230731 and 20230801 on either side of the
        // comparison date, 20220731 and 20220801 on either side of PrevAugStart. Moving one by a
        // single day changes which lists the school belongs to.
        const Row rows[] = {
            {u"150001", u"02", u"", u"Grundschule Am Bach", u"Aachen", u"334002", 0, u""},
            {u"150002", u"02", u"", u"Grundschule Zu", u"Bonn", u"314000", 1, u"20230801"},
            {u"150003", u"20", u"", u"Gymnasium Zu", u"Bonn", u"314000", 1, u"20230801"},
            {u"150004", u"20", u"", u"Gymnasium Juli", u"Bonn", u"314000", 3, u"20230731"},
            {u"150005", u"20", u"", u"Gymnasium Auslauf", u"Köln", u"315000", 4, u"20220801"},
            {u"150006", u"20", u"", u"Gymnasium Spät", u"Köln", u"315000", 4, u"20230801"},
            {u"150007", u"20", u"", u"Gymnasium Früh", u"Köln", u"315000", 4, u"20220731"},
            {u"150008", u"20", u"", u"Gymnasium Fünf", u"Köln", u"315000", 5, u""},
            {u"150009", u"20", u"", u"Gymnasium Neun", u"Köln", u"315000", 9, u""},
            {u"200001", u"20", u"", u"Gymnasium Außerhalb", u"Köln", u"315000", 0, u""},
            {u"150010", u"99", u"", u"Schule ohne Form", u"Köln", u"315000", 0, u""},
            {u"150011", u"08", u"LB", u"Förderschule Lernen", u"Aachen", u"334002", 2, u""},
            {u"150012", u"08", u"ES", u"Förderschule Emotional", u"Aachen", u"334002", 0, u""},
            {u"150013", u"02", u"", u"Grundschule Up'n Down", u"Up'n Down", u"999001", 0, u""},
        };
        // Only the demo schools' own entries stay beside the rows below.
        school.directory(u"DELETE FROM DBS WHERE Schulnr > '100007'"_s);
        // 980500 stays as the other school without a form; the insert of 980600 below adds its
        // counterpart with a form. The full lists treat the two differently.
        school.keyTables(u"DELETE FROM AndereGrundschulen WHERE Not SNR = '980500'"_s);
        for (const Row& r : rows)
            addSchool(r);
        school.keyTables(u"INSERT INTO AndereGrundschulen (SNR, SF, ABez1, Strasse, Ort) VALUES "
                         u"('980600', 'G ', 'Schule mit Form', 'Weg 2', 'Aachen')"_s);
        // The tables are emptied first because later tests expect exact results, for example eight
        // postcodes in all: six rows in zlt_plz_ort and two in Bundesländer.
        school.keyTables(u"DELETE FROM zlt_plz_ort"_s);
        school.keyTables(u"DELETE FROM Bundesländer"_s);
        school.keyTables(u"DELETE FROM RBtabelle"_s);
        school.keyTables(u"DELETE FROM Kreistabelle"_s);
        // REGSCHL has eight digits, starting with the two of the state, while the directory's
        // Regschl has only the last six: 05334002 here is 334002 there.
        const QString place = u"INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES (?, ?, ?, 1)"_s;
        school.keyTables(place, {u"05334002"_s, u"52062"_s, u"Aachen"_s});
        // Aachen has two postcodes under one key, so it must count as one place but give two
        // entries in the postcode list.
        school.keyTables(place, {u"05334002"_s, u"52064"_s, u"Aachen"_s});
        school.keyTables(place, {u"05314000"_s, u"53111"_s, u"Bonn"_s});
        school.keyTables(place, {u"05315000"_s, u"50667"_s, u"Köln"_s});
        school.keyTables(place, {u"05999001"_s, u"59999"_s, u"Up'n Down"_s});
        school.keyTables(place, {u"05515000"_s, u"48143"_s, u"Münster"_s});
        const QString state = u"INSERT INTO Bundesländer (REGSCHL, PLZ, Ort, Sortierung) VALUES (?, ?, ?, 2)"_s;
        school.keyTables(state, {u"07111000"_s, u"56068"_s, u"Koblenz"_s});
        // This second Münster shares the last six digits, 515000, with the one above. Only the
        // leading 06 tells them apart, which makes the typed name ambiguous.
        school.keyTables(state, {u"06515000"_s, u"48000"_s, u"Münster"_s});
        // Districts and counties are found by the start of REGSCHL: 053 covers 05314000, 05315000
        // and 05334002, whereas the county key 05314 covers only the first of them.
        school.keyTables(u"INSERT INTO RBtabelle (RBSchl, ABez1) VALUES ('053', 'Köln')"_s);
        school.keyTables(u"INSERT INTO RBtabelle (RBSchl, ABez1) VALUES ('055', 'Münster')"_s);
        school.keyTables(u"INSERT INTO Kreistabelle (KreisSchl, ABez1) VALUES ('05314', 'Bonn, Stadt')"_s);
        school.keyTables(u"INSERT INTO Kreistabelle (KreisSchl, ABez1) VALUES ('05315', 'Köln, Stadt')"_s);
        school.keyTables(u"INSERT INTO Kreistabelle (KreisSchl, ABez1) VALUES ('05334', 'Städteregion Aachen')"_s);
        school.keyTables(u"INSERT INTO Kreistabelle (KreisSchl, ABez1) VALUES ('05515', 'Münster, Stadt')"_s);
    }

    // The function returns void because ASSERT_TRUE needs that. A failed assertion leaves only
    // this helper, and the calling test goes on.
    void setRefDate(const QString& date)
    {
        ASSERT_TRUE(platform::ini::writePrivateProfile(school.app.paths.ProgramDir + u"PRQPL32.INI"_s, u"LID123"_s,
                                                       u"Vergleichsdatum1"_s, date)
                        .ok());
    }

    // The first column of a statement on the key tables, in order.
    auto keyRows(const BoundStatement& s) { return school.app.db.KeyTablesDb->firstColumn(s.statement, s.params); }

    // The school numbers a statement lists on the administration database, in order.
    QStringList listed(const BoundStatement& s)
    {
        auto rows = school.app.db.AdminDb->firstColumn(s.statement, s.params);
        EXPECT_TRUE(rows.ok()) << (rows.ok() ? "" : rows.error().description.toStdString()) << "\n"
                               << s.statement.toStdString();
        QStringList numbers;
        if (rows.ok())
            for (const QVariant& v : rows.value())
                numbers.append(v.toString());
        return numbers;
    }

    InstalledSchool school;
};

TEST_F(OriginFixture, DatesComeFromTheSchoolYearAndTheCheckSettings)
{
    // The trailing blank is deliberate: RefDate must come back trimmed.
    setRefDate(u"20230315 "_s);
    const OriginDates d = OriginDatesOf(school.app);
    EXPECT_EQ(d.Year, u"2023"_s);
    // The three limits follow from the year alone: 2023 gives 20230801 and 20230731, and the year
    // before gives 20220801. The comparison date in March moves none of them.
    EXPECT_EQ(d.AugStart, u"20230801"_s);
    EXPECT_EQ(d.PrevAugStart, u"20220801"_s);
    EXPECT_EQ(d.JulEnd, u"20230731"_s);
    EXPECT_EQ(d.RefDate, u"20230315"_s);
}

// One row per directory school and statement: listed or not, with the
// comparison date 20230801.
TEST_F(OriginFixture, OperatingStateAndDateDecideWhichSchoolsAreListed)
{
    const OriginDates d = OriginDatesOf(school.app);
    const QStringList g = listed(GeneralSelection(d, d.RefDate));
    const QStringList gl = listed(GeneralFullList(d, d.RefDate));
    const QStringList v = listed(VocationalSelection(d, d.RefDate));
    const QStringList vl = listed(VocationalFullList(d, d.RefDate));
    // One flag per statement, in the order general selection, general full list, vocational
    // selection, vocational full list.
    struct Case {
        const char16_t* snr;
        bool inG, inGL, inV, inVL;
        const char* why;
    };
    // For a dated school in state 1 or 3 the date has to lie before the comparison date: 150004
    // with 20230731 is listed, 150003 with 20230801 is not. The general statements also accept the
    // day itself for primary schools, hence 150002. State 4 is measured against PrevAugStart and
    // JulEnd instead, so 20220801 is in, while 20220731 and 20230801 are out. Of the other
    // schools, the general full list takes those without a form and the vocational one those with
    // a form.
    const Case cases[] = {
        {u"150001", true, true, true, false, "open; VL never offers primary schools"},
        {u"150002", true, true, false, false, "primary school closed on the date: G includes the day, V not"},
        {u"150003", false, false, false, false, "other form closed on the date"},
        {u"150004", true, true, true, true, "closed the day before"},
        {u"150005", true, true, true, true, "state 4 on PrevAugStart"},
        {u"150006", false, false, false, false, "state 4 after JulEnd"},
        {u"150007", false, false, false, false, "state 4 before PrevAugStart"},
        {u"150008", false, false, false, false, "state 5"},
        {u"150009", true, true, true, true, "state 9"},
        {u"200001", false, false, false, false, "number outside the range"},
        {u"150010", false, false, false, false, "no school form"},
        {u"150011", true, true, true, true, "special school"},
        {u"980500", false, true, false, false, "other school without form"},
        {u"980600", false, false, false, true, "other school with form"},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every row that is
        // wrong.
        const QString snr = QString::fromUtf16(c.snr);
        EXPECT_EQ(g.contains(snr), c.inG) << "G " << c.why;
        EXPECT_EQ(gl.contains(snr), c.inGL) << "GL " << c.why;
        EXPECT_EQ(v.contains(snr), c.inV) << "V " << c.why;
        EXPECT_EQ(vl.contains(snr), c.inVL) << "VL " << c.why;
    }
}

TEST_F(OriginFixture, FullListsKeepTheirOrder)
{
    const OriginDates d = OriginDatesOf(school.app);
    // The general list is ordered by place, street and name as a whole.
    const BoundStatement general = GeneralFullList(d, d.RefDate);
    // A recordset is opened because the place is not the first column, which is all that listed()
    // returns.
    auto rows = school.app.db.AdminDb->openRecordset(general.statement, general.params);
    ASSERT_TRUE(rows.ok()) << rows.error().description.toStdString();
    QStringList places;
    for (auto& rs = *rows.value(); !rs.eof(); (void)rs.moveNext())
        places.append(rs.value(u"Ort"_s).toString());
    // Place is the leading sort key, so sorting a copy by place must change nothing. The
    // comparison ignores case, and the stable sort leaves equal places as they came.
    QStringList sorted = places;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(places, sorted);
    // The vocational list goes by school number downwards: the other
    // schools come first.
    const QStringList vl = listed(VocationalFullList(d, d.RefDate));
    // Stops the test on a short list, since front() needs an entry and the loop below would pass
    // without comparing anything.
    ASSERT_GE(vl.size(), 3);
    EXPECT_EQ(vl.front(), u"980600"_s);
    for (qsizetype i = 1; i < vl.size(); ++i)
        EXPECT_GE(vl.at(i - 1), vl.at(i));
}

TEST_F(OriginFixture, ResetUsesAugustForGeneralSchoolsAndTheComparisonDateForVocational)
{
    // With an earlier comparison date, 150004 (closed 20230731) is still
    // open at the date; the general reset looks at 1 August instead.
    setRefDate(u"20230101"_s);
    ResetOriginList(school.app, false);
    // 150004 carries 20230731, which lies before 20230801 but not before the comparison date
    // 20230101. It is listed only if the reset used August.
    EXPECT_TRUE(listed(school.app.OriginSchoolList).contains(u"150004"_s));
    EXPECT_FALSE(listed(school.app.OriginSchoolList).contains(u"150003"_s));
    // Now the comparison date equals the school's own date. The vocational reset uses it, and
    // since 20230731 is not before 20230731 the school drops out.
    setRefDate(u"20230731"_s);
    ResetOriginList(school.app, true);
    EXPECT_FALSE(listed(school.app.OriginSchoolList).contains(u"150004"_s));
    EXPECT_TRUE(listed(school.app.OriginSchoolList).contains(u"980600"_s));
    // The class window resets both kinds to 1 August.
    ResetOriginListOfClassWindow(school.app, true);
    EXPECT_TRUE(listed(school.app.OriginSchoolList).contains(u"150004"_s));
}

// The class windows' school list of column 609 goes by 1 August of the
// survey year, whatever comparison date the checks use: one row per
// directory school, listed in the general and in the vocational window.
TEST_F(OriginFixture, TheClassWindowsListTheSchoolsOfTheSurveyYearAsOfAugust)
{
    // A date far from August makes a mix-up visible: measured against 20230101, 150004 would be
    // missing from both lists.
    setRefDate(u"20230101"_s);
    ResetOriginListOfClassWindow(school.app, false);
    // The numbers are read now because the next reset overwrites the same OriginSchoolList.
    const QStringList general = listed(school.app.OriginSchoolList);
    ResetOriginListOfClassWindow(school.app, true);
    const QStringList vocational = listed(school.app.OriginSchoolList);
    struct Case {
        const char16_t* snr;
        bool general, vocational;
        const char* why;
    };
    // Compared with August, the results match those of the two full lists: primary schools and
    // 980500 appear only in the general window, 980600 only in the vocational one.
    const Case cases[] = {
        {u"150001", true, false, "open primary school"},
        {u"150002", true, false, "primary school closed on 1 August"},
        {u"150003", false, false, "other form closed on 1 August"},
        {u"150004", true, true, "closed on 31 July, after the comparison date"},
        {u"150005", true, true, "state 4 on the previous 1 August"},
        {u"150006", false, false, "state 4 after 31 July"},
        {u"150007", false, false, "state 4 before the previous 1 August"},
        {u"150008", false, false, "state 5"},
        {u"150009", true, true, "state 9"},
        {u"150010", false, false, "no school form"},
        {u"150012", true, true, "special school"},
        {u"200001", false, false, "number outside the range"},
        {u"980500", true, false, "other school without form"},
        {u"980600", false, true, "other school with form"},
    };
    for (const Case& c : cases) {
        const QString snr = QString::fromUtf16(c.snr);
        EXPECT_EQ(general.contains(snr), c.general) << "general: " << c.why;
        EXPECT_EQ(vocational.contains(snr), c.vocational) << "vocational: " << c.why;
    }
}

TEST_F(OriginFixture, SearchBySchoolFormAndSupportFocus)
{
    OriginSearch s;
    s.schoolFormText = u"Förderschule"_s;
    // Key 81 does not occur as a form in the directory. It selects form 08 with support focus LB,
    // so 150011 is found and 150012, with focus ES, is not.
    s.schoolFormKey = u"81"_s;
    ASSERT_TRUE(StartOriginSearch(school.app, s, false));
    auto rows =
        school.app.db.AdminDb->openRecordset(school.app.OriginSchoolList.statement, school.app.OriginSchoolList.params);
    ASSERT_TRUE(rows.ok());
    QStringList found;
    for (auto& rs = *rows.value(); !rs.eof(); (void)rs.moveNext()) {
        found.append(rs.value(u"SNR1"_s).toString());
        // For a special school the SF column of the result shows the support focus, not the form
        // 08 stored in the directory.
        EXPECT_EQ(rs.value(u"SF"_s).toString(), u"LB"_s);
    }
    EXPECT_EQ(found, QStringList{u"150011"_s});

    // Plain 08 takes special schools of every focus, highest number first. 100004 comes from the
    // demo schools that SetUp keeps.
    s.schoolFormKey = u"08"_s;
    ASSERT_TRUE(StartOriginSearch(school.app, s, false));
    EXPECT_EQ(listed(school.app.OriginSchoolList), (QStringList{u"150012"_s, u"150011"_s, u"100004"_s}));

    // The same search object is reused, now with a place as well. Bonn has two rows of form 20,
    // and 150003 falls out because its date is the comparison date itself.
    s.schoolFormText = u"Gymnasium"_s;
    s.schoolFormKey = u"20"_s;
    s.placeText = u"Bonn"_s;
    s.placeKey = u"314000"_s;
    ASSERT_TRUE(StartOriginSearch(school.app, s, false));
    EXPECT_EQ(listed(school.app.OriginSchoolList), QStringList{u"150004"_s});
}

TEST_F(OriginFixture, VocationalSearchByNameNeverOffersPrimarySchools)
{
    OriginSearch s;
    // The name is looked for anywhere in the school's name and without regard to case, so "schule"
    // also fits "Grundschule" and "Förderschule".
    s.name = u"schule"_s;
    ASSERT_TRUE(StartOriginSearch(school.app, s, true));
    const QStringList found = listed(school.app.OriginSchoolList);
    EXPECT_FALSE(found.contains(u"150001"_s));
    EXPECT_TRUE(found.contains(u"150011"_s));
    // The other schools always follow, but 980500 without form.
    EXPECT_TRUE(found.contains(u"980600"_s));
    EXPECT_FALSE(found.contains(u"980500"_s));
    // The general search finds the primary schools.
    ASSERT_TRUE(StartOriginSearch(school.app, s, false));
    EXPECT_TRUE(listed(school.app.OriginSchoolList).contains(u"150001"_s));
}

TEST_F(OriginFixture, QuotesInNameAndPlaceLeaveTheStatementIntact)
{
    OriginSearch s;
    // An unfinished word is enough, because the search puts a wildcard on both sides of the text.
    s.name = u"Up'n Dow"_s;
    ASSERT_TRUE(StartOriginSearch(school.app, s, false));
    EXPECT_EQ(listed(school.app.OriginSchoolList), QStringList{u"150013"_s});

    // A quote that is kept still cannot end the text early.
    OriginSearch odd;
    odd.schoolFormText = u"x"_s;
    // The whole text is compared as one form key. No school has such a form, so nothing is found;
    // were the quote to end the text, the Or condition would let every school through.
    odd.schoolFormKey = u"20' Or '1' = '1"_s;
    EXPECT_FALSE(StartOriginSearch(school.app, odd, false));
    EXPECT_TRUE(listed(school.app.OriginSchoolList).isEmpty());

    // The doubled quote is needed only in this literal. The stored name is Up'n Down, and it has
    // to reach the postcode statement unchanged to find 59999. Auswahl -1, the value Access uses
    // for True, marks the place as chosen.
    school.admin(u"INSERT INTO Gemeinden_Sort (GemKZ, Bezeichnung, Sortierung, Auswahl) VALUES "
                 u"('05999001', 'Up''n Down', 1, -1)"_s);
    TakeResidenceFavourites(school.app);
    auto postcodes = keyRows(school.app.ResidencePostcodeList);
    ASSERT_TRUE(postcodes.ok()) << postcodes.error().description.toStdString();
    EXPECT_EQ(postcodes.value(), QVariantList{u"59999"_s});
}

// The typed name is bound, not written into the statement: quotes and
// percent signs are plain characters, and "*" and "?" keep working as the
// wildcards the search always allowed.
TEST_F(OriginFixture, TheSearchNameMatchesAsTypedWithItsWildcards)
{
    // The names come in near pairs that differ in just the character under test, so a wrong match
    // shows as an extra number: 150021 would join the results of "100%" if the percent sign were a
    // wildcard.
    const Row odd[] = {
        {u"150020", u"20", u"", u"Schule 100% Bunt", u"Bonn", u"314000", 0, u""},
        {u"150021", u"20", u"", u"Schule 100 Jahre", u"Bonn", u"314000", 0, u""},
        {u"150022", u"20", u"", u"Schule \"Am Markt\"", u"Bonn", u"314000", 0, u""},
        {u"150023", u"20", u"", u"Schule Am Markt", u"Bonn", u"314000", 0, u""},
        {u"150024", u"20", u"", u"Sternschule", u"Bonn", u"314000", 0, u""},
        {u"150025", u"20", u"", u"Stern*Schule", u"Bonn", u"314000", 0, u""},
        {u"150026", u"20", u"", u"O'Neil \"100%\" Kolleg", u"Bonn", u"314000", 0, u""},
    };
    for (const Row& r : odd)
        addSchool(r);
    struct Case {
        const char16_t* name;
        QStringList found;
        const char* why;
    };
    // "stern*schule" is bound as *STERN*SCHULE*. The inner star may stand for nothing, which fits
    // Sternschule, or for the star in Stern*Schule. The question mark needs exactly one character,
    // so only 150025 is left.
    const Case cases[] = {
        {u"up'n", {u"150013"_s}, "an apostrophe is a character"},
        {u"100%", {u"150020"_s, u"150026"_s}, "a percent sign is a character, not a wildcard"},
        {u"100_", {}, "an underscore is a character, not a wildcard"},
        {u"\"am markt\"", {u"150022"_s}, "double quotes are characters"},
        {u"am markt", {u"150022"_s, u"150023"_s}, "found inside the name"},
        {u"o'neil \"100%\"", {u"150026"_s}, "all of them at once"},
        {u"stern*schule", {u"150024"_s, u"150025"_s}, "a typed * is a wildcard"},
        {u"stern?schule", {u"150025"_s}, "a typed ? stands for one character"},
        {u"' Or '1' = '1", {}, "a quote cannot end the text"},
        {u"x\" Or \"1\" = \"1", {}, "nor can a double quote"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString() + ": " + c.why);
        OriginSearch search;
        search.name = name;
        const BoundStatement s = OriginSearchStatement(school.app, search, false);
        // The text must be free of the name in the upper-case form in which it is bound.
        EXPECT_FALSE(s.statement.contains(name.toUpper()));
        // The name is the last value here because no place is given; "up'n" becomes *UP'N*.
        EXPECT_EQ(s.params.back(), QVariant(u'*' + name.toUpper() + u'*'));
        QStringList found = listed(s);
        // The search has its own order, while the expected numbers are written in ascending order.
        found.sort();
        EXPECT_EQ(found, c.found);
    }
}

// Each statement carries its dates, school form, name and keys as values
// bound to its marks, one value per mark, in order; none is in the text.
TEST_F(OriginFixture, EveryFilterBindsItsValues)
{
    // This date differs from AugStart, so a statement that binds the wrong one of the two cannot
    // pass.
    setRefDate(u"20230315"_s);
    const OriginDates d = OriginDatesOf(school.app);
    const QString r = d.RefDate, p = d.PrevAugStart, j = d.JulEnd, a = d.AugStart;
    OriginSearch full;
    full.schoolFormText = u"Gymnasium"_s;
    full.schoolFormKey = u"20"_s;
    full.name = u"o'neil"_s;
    full.placeText = u"Bonn"_s;
    full.placeKey = u"314000"_s;
    OriginSearch special = full;
    special.schoolFormKey = u"88"_s;
    // placeKey stays filled while placeText is cleared. The expected values below do not contain
    // 314000, so it is the text that decides whether the place filter applies.
    special.name.clear();
    special.placeText.clear();
    OriginSearch learning = special;
    learning.schoolFormKey = u"81"_s;
    struct Case {
        const char* filter;
        BoundStatement statement;
        QVariantList params;
    };
    // Marks are filled by position, so the order matters: comparison date, PrevAugStart, JulEnd,
    // then form, name and place key. The general statements bind the comparison date three times,
    // the vocational and special-school ones once. Key 88 is bound as a value, but 81 is not, so
    // the learning support search carries only its dates. The full lists are given AugStart to
    // show that the date is the caller's choice.
    const Case cases[] = {
        {"general selection", GeneralSelection(d, r), {r, r, r, p, j}},
        {"general full list", GeneralFullList(d, a), {a, a, a, p, j}},
        {"vocational selection", VocationalSelection(d, r), {r, p, j}},
        {"vocational full list", VocationalFullList(d, a), {a, p, j}},
        {"special schools, general", SpecialSchoolSelection(d, r, false), {r, p, j}},
        {"special schools, vocational", SpecialSchoolSelection(d, r, true), {r, p, j}},
        {"general search", OriginSearchStatement(school.app, full, false),
         {r, r, r, p, j, u"20"_s, u"*O'NEIL*"_s, u"314000"_s}},
        {"vocational search", OriginSearchStatement(school.app, full, true),
         {r, p, j, u"20"_s, u"*O'NEIL*"_s, u"314000"_s}},
        {"special-school search", OriginSearchStatement(school.app, special, true), {r, p, j, u"88"_s}},
        {"learning support search", OriginSearchStatement(school.app, learning, false), {r, p, j}},
        {"favourite places", ResidencePostcodesOfPlaces({u"Up'n Down"_s, u"Bonn"_s}),
         {u"Up'n Down"_s, u"Bonn"_s, u"Up'n Down"_s, u"Bonn"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(c.statement.params, c.params);
        // One mark too many or too few would shift the values after it or make the statement fail.
        EXPECT_EQ(c.statement.statement.count(u'?'), c.params.size());
        // The bare years catch a date written in any of the statements. The form keys are searched
        // with their quotes, because the digits alone could turn up elsewhere in the text.
        for (const QString& value : {u"2023"_s, u"2022"_s, u"O'NEIL"_s, u"314000"_s, u"'20'"_s, u"'88'"_s,
                                     u"Up'n"_s, u"Bonn"_s})
            EXPECT_FALSE(c.statement.statement.contains(value)) << value.toStdString();
    }

    // The arguments are district name and key, then county name and key. A district compares the
    // first three digits of REGSCHL, a county the first five, and the key is bound twice in both
    // the place and the postcode statement.
    ASSERT_TRUE(StartResidenceSearch(school.app, u"Köln"_s, u"053"_s, {}, {}));
    EXPECT_EQ(school.app.ResidencePlaceFilter.params, (QVariantList{u"053"_s, u"053"_s}));
    EXPECT_EQ(school.app.ResidencePostcodeList.params, (QVariantList{u"053"_s, u"053"_s}));
    EXPECT_TRUE(school.app.ResidencePlaceFilter.statement.contains(u"Left(REGSCHL, 3) = ?"_s));
    ASSERT_TRUE(StartResidenceSearch(school.app, {}, {}, u"Bonn, Stadt"_s, u"05314"_s));
    EXPECT_EQ(school.app.ResidencePlaceFilter.params, (QVariantList{u"05314"_s, u"05314"_s}));
    EXPECT_EQ(school.app.ResidencePostcodeList.params, (QVariantList{u"05314"_s, u"05314"_s}));
    EXPECT_TRUE(school.app.ResidencePostcodeList.statement.contains(u"Left(REGSCHL, 5) = ?"_s));
    EXPECT_FALSE(school.app.ResidencePostcodeList.statement.contains(u"314"_s));
}

TEST_F(OriginFixture, FailedSearchKeepsItsStatementAndSaysSo)
{
    OriginSearch s;
    // With nothing chosen the search is refused before a statement is built, so OriginSchoolList
    // stays empty.
    EXPECT_FALSE(StartOriginSearch(school.app, s, false));
    EXPECT_EQ(school.ui.lastMessage().text, u"Bitte mindestens eine Auswahl treffen"_s);
    EXPECT_EQ(school.ui.lastMessage().title, u"Bitte auswählen"_s);
    EXPECT_TRUE(school.app.OriginSchoolList.statement.isEmpty());

    // A form name that matched nothing leaves the key empty: nothing found.
    s.schoolFormText = u"Unbekannt"_s;
    // A text without a key counts as a choice. The search runs with an empty form key, finds
    // nothing and returns false, yet its statement remains stored.
    EXPECT_FALSE(StartOriginSearch(school.app, s, false));
    EXPECT_EQ(school.ui.lastMessage().text, u"Keine Herkunftsschulen mit den angegebenen Bedingungen vorhanden"_s);
    EXPECT_EQ(school.ui.lastMessage().title, u"Achtung"_s);
    // The two blanks before the equals sign belong to the expected text, so a change in the
    // spacing of the statement breaks this check.
    EXPECT_TRUE(school.app.OriginSchoolList.statement.contains(u"DBS.SF  = ?"_s));
    EXPECT_EQ(school.app.OriginSchoolList.params.back(), QVariant(QString()));
}

// Schools or favourites that cannot be counted are said as a read failure,
// never as "none found" or as favourites still to be entered.
TEST_F(OriginFixture, ACountThatCannotBeReadIsSaidNotTakenForNone)
{
    // The schools are kept in the school directory, linked into the admin file.
    testing_support::FailReadsOf(school.app.paths.SchoolDirectoryDbPath, u"DBS"_s);
    OriginSearch s;
    s.name = u"schule"_s;
    // Cleared so that the count below covers this search alone. Exactly one message means that the
    // read error is not followed by "none found".
    school.ui.messages.clear();
    EXPECT_FALSE(StartOriginSearch(school.app, s, false));
    ASSERT_EQ(school.ui.messages.size(), 1);
    EXPECT_TRUE(school.ui.lastMessage().text.startsWith(u"Fehler beim Lesen der Daten"_s))
        << school.ui.lastMessage().text.toStdString();

    // The favourites are counted in a table of the administration file itself, so the fault is
    // placed there and not in the school directory.
    testing_support::FailReadsOf(school.app.paths.AdminDbPath, u"Grundschulen_Sort"_s);
    school.ui.messages.clear();
    TakeOriginFavourites(school.app, false);
    ASSERT_EQ(school.ui.messages.size(), 1);
    EXPECT_TRUE(school.ui.lastMessage().text.startsWith(u"Fehler beim Lesen der Daten"_s))
        << school.ui.lastMessage().text.toStdString();
}

TEST_F(OriginFixture, FavouritesOrTheFullListWithAMessage)
{
    TakeOriginFavourites(school.app, false);
    ASSERT_EQ(school.ui.messages.size(), 1);
    EXPECT_EQ(school.ui.lastMessage().text,
              QStringList({u"Keine Auswahl vorhanden."_s, u"Bitte tragen Sie im Menüpunkt"_s,
                           u"'Hilfe/Häufig verwendete Herkunftsschulnummern'"_s,
                           u"Ihre Herkunftsschulen ein, die Sie am häufigsten verwenden."_s})
                  .join(school.app.LineBreak));
    const OriginDates d = OriginDatesOf(school.app);
    // Without favourites the user still gets a usable list: the full one of the same kind, general
    // here and vocational after the next call.
    EXPECT_EQ(school.app.OriginSchoolList, GeneralFullList(d, d.RefDate));
    TakeOriginFavourites(school.app, true);
    EXPECT_EQ(school.app.OriginSchoolList, VocationalFullList(d, d.RefDate));

    school.admin(u"INSERT INTO Grundschulen_Sort (SNR, SF, ABez1, Strasse, Ort, Auswahl) VALUES "
                 u"('150001', 'G ', 'Grundschule Am Bach', 'Weg 1', 'Aachen', -1)"_s);
    TakeOriginFavourites(school.app, false);
    // The second message came from the vocational call above. With a favourite stored, this call
    // adds none.
    EXPECT_EQ(school.ui.messages.size(), 2);
    EXPECT_EQ(listed(school.app.OriginSchoolList), QStringList{u"150001"_s});
}

// Typed entries: one row per list and text.
TEST_F(OriginFixture, TypedEntriesResolveToTheirKeys)
{
    struct Case {
        const char16_t* list;
        const char16_t* text;
        EntryMatch match;
        const char16_t* key;
    };
    // Forms match by their beginning, so "gymn" is enough, but "Förderschule" fits several and
    // stays ambiguous. Places, districts and counties need the whole name, apart from case, and a
    // place may have blanks around it: "Münster" is no county, "Münster, Stadt" is. For places the
    // key is the last six digits of REGSCHL, so Koblenz with 07111000 gives 111000. The key is
    // empty unless the match is unique.
    const Case cases[] = {
        {u"Schulform", u"gymn", EntryMatch::Unique, u"20"},
        {u"Schulform", u"Förderschule", EntryMatch::Ambiguous, u""},  // four forms begin so
        {u"Schulform", u"Förderschule im Bereich des B", EntryMatch::Unique, u"88"},
        {u"Schulform", u"Kein'e", EntryMatch::None, u""},
        {u"Schulform", u"", EntryMatch::Ambiguous, u""},  // every form begins so
        {u"Ort", u"  bonn ", EntryMatch::Unique, u"314000"},
        {u"Ort", u"Aachen", EntryMatch::Unique, u"334002"},  // two postcodes, one place
        {u"Ort", u"Koblenz", EntryMatch::Unique, u"111000"},  // only outside the state
        {u"Ort", u"Münster", EntryMatch::Ambiguous, u""},    // in both tables
        {u"Ort", u"up'n down", EntryMatch::Unique, u"999001"},
        {u"Ort", u"Nirgendwo", EntryMatch::None, u""},
        {u"Regierungsbezirk", u"köln", EntryMatch::Unique, u"053"},
        {u"Kreis", u"Münster, Stadt", EntryMatch::Unique, u"05515"},
        {u"Kreis", u"Münster", EntryMatch::None, u""},
    };
    for (const Case& c : cases) {
        const QString list = QString::fromUtf16(c.list);
        const QString text = QString::fromUtf16(c.text);
        ResolvedEntry r;
        if (list == u"Schulform")
            r = ResolveSchoolForm(school.app, text);
        else if (list == u"Ort")
            r = ResolvePlace(school.app, text);
        else if (list == u"Regierungsbezirk")
            r = ResolveDistrict(school.app, text);
        else
            r = ResolveCounty(school.app, text);
        EXPECT_EQ(r.match, c.match) << list.toStdString() << " " << text.toStdString();
        EXPECT_EQ(r.key, QString::fromUtf16(c.key)) << list.toStdString() << " " << text.toStdString();
    }
    // ResolveListEntry takes the list by name, shows the message itself and returns an empty key.
    // The flag tells an ambiguous text from one that matched nothing.
    bool ambiguous = false;
    EXPECT_TRUE(ResolveListEntry(school.app, u"Ort"_s, u"Münster"_s, &ambiguous).isEmpty());
    EXPECT_TRUE(ambiguous);
    EXPECT_EQ(school.ui.lastMessage().text, u"Ort nicht eindeutig."_s + school.app.LineBreak
                                                + u"Bitte wählen Sie aus der Auswahlliste den eindeutigen Ortsnamen aus."_s);
    EXPECT_EQ(school.ui.lastMessage().title, u"Achtung"_s);
}

TEST_F(OriginFixture, ResidenceSearchByDistrictOrCounty)
{
    EXPECT_FALSE(StartResidenceSearch(school.app, {}, {}, {}, {}));
    EXPECT_EQ(school.ui.lastMessage().text, u"Bitte mindestens eine Auswahl treffen"_s);
    // A county of another region is a second choice; one of the region's
    // own counties narrows the region to it.
    EXPECT_FALSE(StartResidenceSearch(school.app, u"Köln"_s, u"053"_s, u"Münster, Stadt"_s, u"05515"_s));
    EXPECT_EQ(school.ui.lastMessage().text, u"Bitte nur eine Auswahl treffen"_s);
    EXPECT_TRUE(school.app.ResidencePlaceFilter.statement.isEmpty());
    // 05314 begins with 053, so this pair is allowed and the narrower county decides: of the
    // district's three places only Bonn is left.
    ASSERT_TRUE(StartResidenceSearch(school.app, u"Köln"_s, u"053"_s, u"Bonn, Stadt"_s, u"05314"_s));
    auto inCounty = keyRows(school.app.ResidencePlaceFilter);
    ASSERT_TRUE(inCounty.ok()) << inCounty.error().description.toStdString();
    EXPECT_EQ(inCounty.value(), (QVariantList{u"Bonn"_s}));

    ASSERT_TRUE(StartResidenceSearch(school.app, u"Köln"_s, u"053"_s, {}, {}));
    auto places = keyRows(school.app.ResidencePlaceFilter);
    ASSERT_TRUE(places.ok()) << places.error().description.toStdString();
    // Aachen appears once in spite of its two postcodes, while the postcode list below has both,
    // 52062 and 52064.
    EXPECT_EQ(places.value(), (QVariantList{u"Aachen"_s, u"Bonn"_s, u"Köln"_s}));
    auto postcodes = keyRows(school.app.ResidencePostcodeList);
    ASSERT_TRUE(postcodes.ok()) << postcodes.error().description.toStdString();
    EXPECT_EQ(postcodes.value(), (QVariantList{u"50667"_s, u"52062"_s, u"52064"_s, u"53111"_s}));

    // The county's key holds its state's number: the Münster of another
    // state (06515000) is no place of the county 05515, and Koblenz
    // (07111000) none of Düsseldorf (05111).
    ASSERT_TRUE(StartResidenceSearch(school.app, {}, {}, u"Münster, Stadt"_s, u"05515"_s));
    places = keyRows(school.app.ResidencePlaceFilter);
    ASSERT_TRUE(places.ok());
    EXPECT_EQ(places.value(), (QVariantList{u"Münster"_s}));
    ASSERT_FALSE(StartResidenceSearch(school.app, {}, {}, u"Düsseldorf, Stadt"_s, u"05111"_s));
    EXPECT_EQ(school.ui.lastMessage().text, u"Keine Wohnorte mit den angegebenen Bedingungen vorhanden"_s);

    // A copy is needed because the next search replaces the field. Unlike a refused search, one
    // that finds nothing still stores its statement, which the comparison below confirms.
    const BoundStatement before = school.app.ResidencePlaceFilter;
    EXPECT_FALSE(StartResidenceSearch(school.app, {}, {}, u"Irgendwo"_s, u""_s));
    EXPECT_EQ(school.ui.lastMessage().text, u"Keine Wohnorte mit den angegebenen Bedingungen vorhanden"_s);
    EXPECT_NE(school.app.ResidencePlaceFilter, before);

    // An empty statement stands for "no filter chosen" in both residence fields.
    ResetResidenceList(school.app);
    EXPECT_TRUE(school.app.ResidencePlaceFilter.statement.isEmpty());
    EXPECT_TRUE(school.app.ResidencePostcodeList.statement.isEmpty());
}

// A school with many favourite places gets the postcodes of all of them,
// and a place name as long as the key tables allow can be one of them.
TEST_F(OriginFixture, ManyAndLongFavouritePlacesAreAllFound)
{
    // None of these 200 names occurs in the key tables. With Bonn the list has 201 names, each
    // bound once per table, so the statement must cope with 402 marks and still return only 53111.
    for (int i = 0; i < 200; ++i)
        school.admin(u"INSERT INTO Gemeinden_Sort (GemKZ, Bezeichnung, Sortierung, Auswahl) VALUES (?, ?, 1, -1)"_s,
                     {QString::number(5999000 + i), QString(u"Ort " + QString::number(i))});
    school.admin(u"INSERT INTO Gemeinden_Sort (GemKZ, Bezeichnung, Sortierung, Auswahl) VALUES ('05314000', 'Bonn', 2, -1)"_s);
    TakeResidenceFavourites(school.app);
    auto chosen = keyRows(school.app.ResidencePostcodeList);
    ASSERT_TRUE(chosen.ok()) << chosen.error().description.toStdString();
    EXPECT_EQ(chosen.value(), QVariantList{u"53111"_s});
}

TEST_F(OriginFixture, ResidenceFavouritesOrTheFullLists)
{
    TakeResidenceFavourites(school.app);
    EXPECT_EQ(school.ui.lastMessage().text,
              QStringList({u"Keine Auswahl vorhanden."_s, u"Bitte tragen Sie im Menüpunkt"_s,
                           u"'Hilfe/Häufig verwendete Wohnorte'"_s,
                           u"Ihre Wohnorte ein, die Sie am häufigsten verwenden."_s})
                  .join(school.app.LineBreak));
    auto all = keyRows(school.app.ResidencePostcodeList);
    ASSERT_TRUE(all.ok()) << all.error().description.toStdString();
    // All rows of both tables: six from zlt_plz_ort and two from Bundesländer.
    EXPECT_EQ(all.value().size(), 8);

    // Bonn is stored first but has Sortierung 2, so the bound names must come out as Aachen, Bonn.
    school.admin(u"INSERT INTO Gemeinden_Sort (GemKZ, Bezeichnung, Sortierung, Auswahl) VALUES ('05314000', 'Bonn', 2, -1)"_s);
    school.admin(u"INSERT INTO Gemeinden_Sort (GemKZ, Bezeichnung, Sortierung, Auswahl) VALUES ('05334002', 'Aachen', 1, -1)"_s);
    TakeResidenceFavourites(school.app);
    // The text is compared in full: one mark per name in each In list, and the same places looked
    // up in both tables.
    EXPECT_EQ(school.app.ResidencePostcodeList.statement,
              u"Select PLZ, Ort, Sortierung From zlt_plz_ort Where Ort In (?, ?) Order By Sortierung, PLZ, Ort "
              u"Union Select PLZ, Ort, Sortierung From Bundesländer Where Ort In (?, ?) Order By Sortierung, "
              u"PLZ, Ort"_s);
    EXPECT_EQ(school.app.ResidencePostcodeList.params,
              (QVariantList{u"Aachen"_s, u"Bonn"_s, u"Aachen"_s, u"Bonn"_s}));
    auto chosen = keyRows(school.app.ResidencePostcodeList);
    ASSERT_TRUE(chosen.ok());
    // The key table rows all have Sortierung 1, so the postcode decides the order and Aachen's two
    // entries come before Bonn's.
    EXPECT_EQ(chosen.value(), (QVariantList{u"52062"_s, u"52064"_s, u"53111"_s}));
}

}  // namespace
