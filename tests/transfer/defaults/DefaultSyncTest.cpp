/*
 * Checks that SyncSCD012Defaults and SyncAddressDefaults bring a school's predefined leaver tracks
 * and addresses back to the defaults in the admin database, without touching the school's own rows
 * or another school's. A table case builds a fresh installation, applies one change, runs the sync
 * and compares the rows, their dependent rows and the marker in GesamtPrüfung, which reads
 * 01.01.1950 once the sync has restored something. The marker is then deleted and a second run
 * must leave everything as it is. The failure tests make one kind of write fail and expect the
 * survey rows as they were before the run.
 */
#include "../ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "support/DatabaseFaults.h"
#include "transfer/KeysAndDefaultData.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testing_support::RowTexts;
using testing_support::kSchool;
using testing_support::kOther;

namespace {

class DefaultSyncTest : public testing_support::ReaderTest {
public:
    DefaultSyncTest()
    {
        asGymnasium(kSchool);
        for (const char* table : {"Satz51", "Satz54", "Satz02", "Satz88"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        // These names go through fromUtf8 because the ü takes two bytes in UTF-8; QLatin1String
        // would make two characters of it and so name another table.
        for (const char* table : {"VorgabeSCD", "VorgabeADR", "GesamtPrüfung"})
            t.admin(u"DELETE FROM " + QString::fromUtf8(table));
    }

    QString marker()
    {
        // A failed query and a Null both come out as "none", so a case that expects "none" does
        // not tell them apart.
        const auto v = t.app.db.AdminDb->scalar(u"SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = ?"_s, {kSchool});
        return v.ok() && !v.value().isNull() ? v.value().toString() : u"none"_s;
    }
    void clearMarker() { t.admin(u"DELETE FROM GesamtPrüfung"_s); }
};

// --- leaver tracks ----------------------------------------------------------

class LeaverSyncTest : public DefaultSyncTest {
public:
    LeaverSyncTest()
    {
        // Two defaults of the previous year, one of an older year.
        defaultTrack(u"10"_s, u"A01"_s, u"''"_s, 7, u"2022"_s);
        defaultTrack(u"EF"_s, u"A01"_s, u"''"_s, 5, u"2022"_s);
        // A default of an older year must have no effect: grade 09 appears in none of the expected
        // track lists.
        defaultTrack(u"09"_s, u"A01"_s, u"''"_s, 3, u"2021"_s);
        // Their predefined tracks (FSP2 Null as the reader may leave it,
        // the AS counts Null), each with a leaver row, and a track of the school's own.
        track(11, u"10"_s, u"A01"_s, 7, true);
        track(12, u"EF"_s, u"A01"_s, 5, true);
        track(13, u"10"_s, u"B01"_s, 2, false);
        // Another school's predefined track that no default of its own knows.
        t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JG, V51SGL, V51VORGABE) VALUES (?, 90, '10', 'C01', -1)"_s, {kOther});
    }

    void defaultTrack(const QString& jg, const QString& sgl, const QString& fsp, int n93, const QString& year)
    {
        // fsp is spliced into the statement as SQL text, which is why callers pass the quotes
        // along with it; the other arguments are bound to the placeholders in their order.
        t.admin(u"INSERT INTO VorgabeSCD (zSNR, V51JG, V51SGL, V51FK, V51FKNEU, V51SFZ, V51FSP, V51FSP2, V51SBH, V5193, "
                "V5193W, V5194, V5194W, V51SP, V51BG, V51JAHR) VALUES (?, ?, ?, '', '', ' ', " + fsp + u", '', 0, ?, 1, 2, 1, "
                "'A', '01', ?)",
                {kSchool, jg, sgl, n93, year});
    }
    void track(int id, const QString& jg, const QString& sgl, int n93, bool marked)
    {
        // V51SORT is left out of the columns, so a value found there after a run comes from the
        // sync. The mark is stored as -1 for true.
        t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JG, V51SGL, V51FK, V51FKNEU, V51SFZ, V51FSP, V51SBH, V5193, "
                 "V5193W, V5194, V5194W, V51SP, V51BG, V51JAHR, V51VORGABE) VALUES (?, ?, ?, ?, '', '', ' ', '', 0, ?, 1, 2, "
                 "1, 'A', '01', '2022', ?)"_s,
                 {kSchool, id, jg, sgl, n93, marked ? -1 : 0});
        // The leaver row refers to the track by its id, so details() shows whether a sync kept a
        // track in place or replaced it under a new id.
        t.survey(u"INSERT INTO Satz54 (zSNR, V54Satz51ID) VALUES (?, ?)"_s, {kSchool, id});
    }

    QStringList tracks()
    {
        return RowTexts(*t.app.db.SurveyDb,
                        u"SELECT V51SatzID, V51JG, V51SGL, V51FSP, V5193, V51VORGABE, V51SORT FROM Satz51 WHERE zSNR = ? "
                        "ORDER BY V51SatzID"_s,
                        {kSchool}, 7);
    }
    QStringList details()
    {
        return RowTexts(*t.app.db.SurveyDb, u"SELECT V54Satz51ID FROM Satz54 WHERE zSNR = ? ORDER BY V54Satz51ID"_s, {kSchool}, 1);
    }
};

// A fresh installation per case of a table.
struct FreshLeaverSync : LeaverSyncTest {
    // testing::Test leaves TestBody pure virtual, so this empty body is what allows the fixture to
    // be created as a plain local object. GoogleTest does not call SetUp on such an object, so its
    // preparation has to sit in the constructors.
    void TestBody() override {}
};

// The change receives the installation of the case's own fixture and must work on that argument
// only; the t of the running test belongs to a different installation.
struct LeaverCase {
    const char* name;
    std::function<void(testing_support::InstalledSchool&)> change;
    QStringList tracks;
    QStringList details;
    QString marker;
};

TEST_F(LeaverSyncTest, RestoresPredefinedTracksAndLeavesTheSchoolsOwn)
{
    // The last column is the sort key, 1 for EF and 0 for the other grades here. The sync fills it
    // in for the school's own track 13 too, and doing so does not set the marker, as the first
    // case shows.
    const QStringList untouched{u"11|10|A01||7|-1|0"_s, u"12|EF|A01||5|-1|1"_s, u"13|10|B01||2|0|0"_s};
    const QStringList allDetails{u"11"_s, u"12"_s, u"13"_s};
    // Restored tracks get the id 91, one above the 90 that the other school holds, so ids are
    // counted across schools. With an edited key column, track 11 no longer matches its default:
    // it goes with leaver row 11, and the default is inserted as 91 without leaver rows. An edited
    // count is no part of the key, so track 11 stays and only V5193 returns from 9 to 7. The case
    // that deletes track 12 removes just the track, so leaver row 12 is still among the expected
    // details.
    const LeaverCase cases[] = {
        {"nothing changed", [](auto&) {}, untouched, allDetails, u"none"_s},
        {"an edited count comes back in place, with its id and leaver rows",
         [](auto& t) { t.survey(u"UPDATE Satz51 SET V5193 = 9 WHERE V51SatzID = 11"_s); }, untouched, allDetails, u"01.01.1950"_s},
        {"an edited key column: the track goes with its leaver rows, the default comes back",
         [](auto& t) { t.survey(u"UPDATE Satz51 SET V51FSP = 'LE' WHERE V51SatzID = 11"_s); },
         {u"12|EF|A01||5|-1|1"_s, u"13|10|B01||2|0|0"_s, u"91|10|A01||7|-1|0"_s}, {u"12"_s, u"13"_s}, u"01.01.1950"_s},
        {"a deleted predefined track comes back",
         [](auto& t) { t.survey(u"DELETE FROM Satz51 WHERE V51SatzID = 12"_s); },
         {u"11|10|A01||7|-1|0"_s, u"13|10|B01||2|0|0"_s, u"91|EF|A01||5|-1|1"_s}, allDetails, u"01.01.1950"_s},
        {"the school's own track is never touched",
         [](auto& t) { t.survey(u"UPDATE Satz51 SET V5193 = 4, V51FSP = 'LE' WHERE V51SatzID = 13"_s); },
         {u"11|10|A01||7|-1|0"_s, u"12|EF|A01||5|-1|1"_s, u"13|10|B01|LE|4|0|0"_s}, allDetails, u"none"_s},
        {"Null texts and counts match the defaults' empty texts and zeros",
         [](auto& t) { t.survey(u"UPDATE Satz51 SET V51FSP = Null, V51FK = Null, V5194AS = Null WHERE V51SatzID = 11"_s); },
         {u"11|10|A01|Null|7|-1|0"_s, u"12|EF|A01||5|-1|1"_s, u"13|10|B01||2|0|0"_s}, allDetails, u"none"_s},
    };
    for (const LeaverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that the edits and the new ids of one case cannot reach the
        // next.
        FreshLeaverSync fresh;
        c.change(fresh.t);
        transfer::SyncSCD012Defaults(fresh.t.app);
        EXPECT_EQ(fresh.tracks(), c.tracks) << fresh.tracks().join(u'\n').toStdString();
        EXPECT_EQ(fresh.details(), c.details);
        EXPECT_EQ(fresh.marker(), c.marker);
        EXPECT_TRUE(fresh.t.ui.messages.isEmpty());
        // A second run changes nothing.
        fresh.clearMarker();
        // The list is taken after the first run and compared with itself after the second, so a
        // sync that deleted and inserted its tracks again would show up through new ids.
        const QStringList after = fresh.tracks();
        transfer::SyncSCD012Defaults(fresh.t.app);
        EXPECT_EQ(fresh.tracks(), after);
        EXPECT_EQ(fresh.marker(), u"none"_s);
        // The other school's track is marked as predefined and has no default, so it would vanish
        // if the sync did not keep to its own school.
        EXPECT_EQ(fresh.t.surveyCount(u"Satz51"_s, kOther), 1);
    }
}

TEST_F(LeaverSyncTest, NoDefaultsOfThePreviousYearChangeNothing)
{
    // Only the 2021 default of grade 09 remains after this.
    t.admin(u"DELETE FROM VorgabeSCD WHERE V51JAHR = '2022'"_s);
    t.survey(u"DELETE FROM Satz51 WHERE V51SatzID = 12"_s);
    transfer::SyncSCD012Defaults(t.app);
    // Tracks 11 and 13 are left. The deleted 12 is not restored, and the predefined 11 is not
    // removed for lack of a default either.
    EXPECT_EQ(tracks().size(), 2);
    EXPECT_EQ(marker(), u"none"_s);
}

TEST_F(LeaverSyncTest, AFailureIsShownAndUndoesTheRun)
{
    t.survey(u"UPDATE Satz51 SET V5193 = 9 WHERE V51SatzID = 11"_s);
    // With track 12 gone the sync has to insert a row, which is the statement made to fail below;
    // the edited count alone would only need an update.
    t.survey(u"DELETE FROM Satz51 WHERE V51SatzID = 12"_s);
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz51"_s, u"INSERT"_s);
    transfer::SyncSCD012Defaults(t.app);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].icon, platform::ui::Icon::Critical);
    // The count is still the edited 9 and the sort keys are still Null, so nothing the run wrote
    // before the failing insert may remain.
    EXPECT_EQ(tracks(), (QStringList{u"11|10|A01||9|-1|Null"_s, u"13|10|B01||2|0|Null"_s}));
}

// --- addresses --------------------------------------------------------------

class AddressSyncTest : public DefaultSyncTest {
public:
    AddressSyncTest()
    {
        // The main address (a street with an apostrophe), a hidden old
        // location of kind 6, both predefined; the school's own address.
        address(u"A"_s, u"Am Kai'n 1"_s, u"1"_s, u"2023"_s, 1, true);
        address(u"B"_s, u"Alte Str. 2"_s, u"6"_s, u"2017"_s, 1, true);
        address(u"C"_s, u"Eigene Str. 3"_s, u"2"_s, u"2023"_s, 0, false);
        // The value 120 stands in no default, so it shows whether the control row of A outlives a
        // run that replaces the address itself.
        t.survey(u"INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'A', 120)"_s, {kSchool});
        t.survey(u"INSERT INTO Satz88 (zSNR, K88ADKZ, K88NSichtbar) VALUES (?, 'B', '1')"_s, {kSchool});
        t.survey(u"INSERT INTO Satz88 (zSNR, K88ADKZ) VALUES (?, 'C')"_s, {kSchool});
        // Marked as predefined but without a default, this row would be removed by a sync that
        // looked beyond the current school.
        t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02STR, B02VOR, B02VORDAT) VALUES (?, 'A', 'X', 1, '2022')"_s, {kOther});
    }

    void address(const QString& key, const QString& street, const QString& kind, const QString& dat, int vor, bool asDefault)
    {
        // The order follows the placeholders: school, key, street, kind, date and preset mark. The
        // same list serves both tables, so an address and its default start out equal in every
        // column written here, and binding the street keeps its apostrophe out of the SQL text.
        const QVariantList values{kSchool, key, street, kind, dat, vor};
        const QString columns = u"(zSNR, B02MERKMAL, B02RS, B02STR, B02HNR, B02PLZ, B02ORT, B02SITZ, B02STA, B02ART, B02DAT, "
                                "B02QUAL, B02KoRe, B02KoHo, B02VOR, B02VORDAT) VALUES (?, ?, '05111000', ?, '', '40212', "
                                "'Düsseldorf', '1', '05', ?, ?, 'Q', '254123', '5678901', ?, '2022')"_s;
        t.survey(u"INSERT INTO Satz02 " + columns, values);
        if (asDefault)
            t.admin(u"INSERT INTO VorgabeADR " + columns, values);
    }

    QStringList addresses()
    {
        // Sorting by street within a key gives a fixed order even if an edited row and its
        // restored default were both present.
        return RowTexts(*t.app.db.SurveyDb,
                        u"SELECT B02MERKMAL, B02STR, B02ART, B02DAT, B02VOR FROM Satz02 WHERE zSNR = ? ORDER BY B02MERKMAL, B02STR"_s,
                        {kSchool}, 5);
    }
    QStringList controls()
    {
        return RowTexts(*t.app.db.SurveyDb,
                        u"SELECT K88ADKZ, K88NSichtbar, K88S FROM Satz88 WHERE zSNR = ? ORDER BY K88ADKZ"_s, {kSchool}, 3);
    }
};

struct FreshAddressSync : AddressSyncTest {
    void TestBody() override {}
};

struct AddressCase {
    const char* name;
    std::function<void(testing_support::InstalledSchool&)> change;
    QStringList addresses;
    QStringList controls;
    QString marker;
};

TEST_F(AddressSyncTest, RestoresPredefinedAddressesWithOneControlRowPerKey)
{
    const QStringList untouched{u"A|Am Kai'n 1|1|2023|1"_s, u"B|Alte Str. 2|6|2017|1"_s, u"C|Eigene Str. 3|2|2023|0"_s};
    const QStringList controls{u"A|0|120"_s, u"B|1|0"_s, u"C|0|0"_s};
    // The comparison covers more than the key: with the street of A edited, the row no longer
    // equals its default, so "Am Kai'n 1" comes back and "Neue Str. 9" goes, while the control row
    // of A keeps its 120. Address C has the preset mark 0 and is therefore left alone even with a
    // Null street and kind 6. A Null house number counts as equal to the empty text of the
    // default, so that case sets no marker.
    const AddressCase cases[] = {
        {"nothing changed, the apostrophe matching", [](auto&) {}, untouched, controls, u"none"_s},
        {"an edited street: the default comes back, the edited row goes, the key keeps one control row",
         [](auto& t) { t.survey(u"UPDATE Satz02 SET B02STR = 'Neue Str. 9' WHERE zSNR = '100002' AND B02MERKMAL = 'A'"_s); },
         untouched, controls, u"01.01.1950"_s},
        {"a deleted hidden location of kind 6 comes back hidden",
         [](auto& t) {
             t.survey(u"DELETE FROM Satz02 WHERE zSNR = '100002' AND B02MERKMAL = 'B'"_s);
             // The control row goes as well, so the 1 in K88NSichtbar expected for B has to be set
             // by the sync.
             t.survey(u"DELETE FROM Satz88 WHERE zSNR = '100002' AND K88ADKZ = 'B'"_s);
         },
         untouched, controls, u"01.01.1950"_s},
        {"a predefined address no default knows goes with its control row",
         [](auto& t) {
             // The preset mark 1 makes D a predefined address although VorgabeADR has no row for
             // it.
             t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02STR, B02VOR, B02VORDAT) VALUES ('100002', 'D', 'Weg', 1, '2022')"_s);
             t.survey(u"INSERT INTO Satz88 (zSNR, K88ADKZ) VALUES ('100002', 'D')"_s);
         },
         untouched, controls, u"01.01.1950"_s},
        {"the school's own address is never touched, whatever it holds",
         [](auto& t) { t.survey(u"UPDATE Satz02 SET B02STR = Null, B02ART = '6' WHERE zSNR = '100002' AND B02MERKMAL = 'C'"_s); },
         {u"A|Am Kai'n 1|1|2023|1"_s, u"B|Alte Str. 2|6|2017|1"_s, u"C|Null|6|2023|0"_s}, controls, u"none"_s},
        {"Null columns of an address match the empty texts of its default",
         [](auto& t) { t.survey(u"UPDATE Satz02 SET B02HNR = Null WHERE zSNR = '100002' AND B02MERKMAL = 'A'"_s); }, untouched,
         controls, u"none"_s},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshAddressSync fresh;
        c.change(fresh.t);
        transfer::SyncAddressDefaults(fresh.t.app);
        EXPECT_EQ(fresh.addresses(), c.addresses) << fresh.addresses().join(u'\n').toStdString();
        EXPECT_EQ(fresh.controls(), c.controls) << fresh.controls().join(u'\n').toStdString();
        EXPECT_EQ(fresh.marker(), c.marker);
        EXPECT_TRUE(fresh.t.ui.messages.isEmpty());
        fresh.clearMarker();
        transfer::SyncAddressDefaults(fresh.t.app);
        EXPECT_EQ(fresh.addresses(), c.addresses);
        EXPECT_EQ(fresh.marker(), u"none"_s);
        EXPECT_EQ(fresh.t.surveyCount(u"Satz02"_s, kOther), 1);
    }
}

TEST_F(AddressSyncTest, AFailureIsShownAndUndoesTheRun)
{
    t.survey(u"UPDATE Satz02 SET B02STR = 'Neue Str. 9' WHERE zSNR = '100002' AND B02MERKMAL = 'A'"_s);
    const QStringList before = addresses();
    // The edited street makes the sync insert the default and delete the edited row, and it is the
    // delete that fails.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz02"_s, u"DELETE"_s);
    transfer::SyncAddressDefaults(t.app);
    ASSERT_EQ(t.ui.messages.size(), 1);
    // If the insert were kept, A would be listed twice, with "Am Kai'n 1" and "Neue Str. 9".
    EXPECT_EQ(addresses(), before);
    // One control row each for A, B and C, as before the run.
    EXPECT_EQ(controls().size(), 3);
}

}  // namespace
