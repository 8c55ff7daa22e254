/*
 * Checks the two favourites dialogs, schools of origin and places of residence, through the
 * functions behind them. A typed key is first accepted against the directory or the place tables,
 * then its row is completed from there, and a take-over turns the stored favourites into the
 * selection list kept in the app object. The favourites live in the admin database, while places
 * are looked up in the key tables, so each list has to be run on the right database. The tests run
 * the resulting statements and compare the rows they return, along with the last message shown.
 */
#include "school/Favourites.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace school;
using platform::ui::Answer;
using testing_support::InstalledSchool;
using namespace Qt::StringLiterals;

namespace {

// The place tables are emptied and refilled before each test, so lists of places can be compared
// exactly. The directory keeps its installed schools, so for schools the tests mostly ask whether
// a number is contained.
class FavouritesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two schools that differ in whether their form is known: code 02 is completed to "G " in
        // the tests below, code 99 leads to no school form.
        school.directory(u"INSERT INTO DBS (Schulnr, SF, ABez1, Strasse, Ort, Regschl, SchBetrSchl) VALUES ('150021', '02', 'Grundschule Nord', 'Nordweg 3', 'Aachen', '334002', 0)"_s);
        school.directory(u"INSERT INTO DBS (Schulnr, SF, ABez1, Strasse, Ort, Regschl, SchBetrSchl) VALUES ('150022', '99', 'Schule ohne Form', 'Südweg 1', 'Bonn', '314000', 0)"_s);
        school.keyTables(u"DELETE FROM zlt_plz_ort"_s);
        school.keyTables(u"DELETE FROM Bundesländer"_s);
        // Aachen and Up'n Down are in the state's own place table, Koblenz is only in the table of
        // the other states. The doubled quote stores a single apostrophe, which the take-over
        // later has to cope with.
        school.keyTables(u"INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES ('05334002', '52062', 'Aachen', 1)"_s);
        school.keyTables(u"INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES ('05999001', '59999', 'Up''n Down', 1)"_s);
        school.keyTables(u"INSERT INTO Bundesländer (REGSCHL, PLZ, Ort, Sortierung) VALUES "
                         u"('07111000', '56068', 'Koblenz', 2)"_s);
    }

    // Gives an empty text when no message was shown, so a comparison fails cleanly instead of
    // reading from an empty list.
    QString lastText() const { return school.ui.messages.isEmpty() ? QString() : school.ui.lastMessage().text; }

    InstalledSchool school;
};

// Keys typed into the key column: one row per dialog and value.
TEST_F(FavouritesFixture, KeysAreCheckedAgainstTheDirectoryAndThePlaces)
{
    struct Case {
        FavouritesKind kind;
        const char16_t* value;
        bool accepted;
        const char16_t* message;
    };
    // Blanks count as no entry and get the "please enter" text, while an unknown key gets the
    // "valid" text. The place 05000000 is refused because neither place table has it.
    const Case cases[] = {
        {FavouritesKind::OriginSchools, u"", false, u"Bitte Schulnummer eingeben"},
        {FavouritesKind::OriginSchools, u"  ", false, u"Bitte Schulnummer eingeben"},
        {FavouritesKind::OriginSchools, u"199999", false, u"Bitte gültige Schulnummer eingeben"},
        {FavouritesKind::OriginSchools, u"150021", true, u""},
        {FavouritesKind::Residences, u"", false, u"Bitte Gemeindeschlüssel eingeben"},
        {FavouritesKind::Residences, u"05000000", false, u"Bitte gültigen Gemeindeschlüssel eingeben"},
        {FavouritesKind::Residences, u"05334002", true, u""},
        {FavouritesKind::Residences, u"07111000", true, u""},  // only the other states know it
    };
    for (const Case& c : cases) {
        school.ui.messages.clear();
        const QString value = QString::fromUtf16(c.value);
        EXPECT_EQ(AcceptFavouriteKey(school.app, c.kind, value), c.accepted) << value.toStdString();
        if (c.accepted) {
            EXPECT_TRUE(school.ui.messages.isEmpty()) << value.toStdString();
        } else {
            // A refusal shows one message, and an accepted key none.
            ASSERT_EQ(school.ui.messages.size(), 1) << value.toStdString();
            EXPECT_EQ(lastText(), QString::fromUtf16(c.message));
            EXPECT_EQ(school.ui.lastMessage().title, u"Fehlereingabe"_s);
        }
    }
    // A cell that was never filled arrives as a null value and is refused like an empty text.
    EXPECT_FALSE(AcceptFavouriteKey(school.app, FavouritesKind::OriginSchools, QVariant()));
}

TEST_F(FavouritesFixture, AnAcceptedKeyCompletesItsRow)
{
    // The row starts with nothing but its key, so the other columns checked below come from the
    // directory.
    QHash<QString, QVariant> origin{{u"SNR"_s, u"150021"_s}};
    ASSERT_TRUE(CompleteFavouriteRow(school.app, FavouritesKind::OriginSchools, origin).ok());
    EXPECT_EQ(origin.value(u"SF"_s).toString(), u"G "_s);
    EXPECT_EQ(origin.value(u"ABez1"_s).toString(), u"Grundschule Nord"_s);
    EXPECT_EQ(origin.value(u"Strasse"_s).toString(), u"Nordweg 3"_s);
    EXPECT_EQ(origin.value(u"Ort"_s).toString(), u"Aachen"_s);
    // A completed row is selected at once, without the user having to tick it.
    EXPECT_EQ(origin.value(u"Auswahl"_s), QVariant(true));

    // A directory form without a school form leaves SF as it was.
    QHash<QString, QVariant> formless{{u"SNR"_s, u"150022"_s}, {u"SF"_s, u"xx"_s}};
    ASSERT_TRUE(CompleteFavouriteRow(school.app, FavouritesKind::OriginSchools, formless).ok());
    // The row is not rejected for its missing form: the other columns are still filled, and just
    // SF keeps its "xx".
    EXPECT_EQ(formless.value(u"SF"_s).toString(), u"xx"_s);
    EXPECT_EQ(formless.value(u"Ort"_s).toString(), u"Bonn"_s);

    // This key exists only among the other states, so the name shows that the completion searches
    // the second table as the check does.
    QHash<QString, QVariant> place{{u"GemKZ"_s, u"07111000"_s}};
    ASSERT_TRUE(CompleteFavouriteRow(school.app, FavouritesKind::Residences, place).ok());
    EXPECT_EQ(place.value(u"Bezeichnung"_s).toString(), u"Koblenz"_s);
    EXPECT_EQ(place.value(u"Auswahl"_s), QVariant(true));
}

// A key typed with blanks is checked without them and stored without them;
// a place whose name is as long as the key tables allow can be a favourite.
TEST_F(FavouritesFixture, AFavouriteIsStoredAsItWasChecked)
{
    QHash<QString, QVariant> origin{{u"SNR"_s, u" 150021 "_s}};
    // The check receives a copy of the value and cannot trim the row's own key. That happens in
    // the completion, so both calls are needed, in this order, before the row is stored.
    ASSERT_TRUE(AcceptFavouriteKey(school.app, FavouritesKind::OriginSchools, origin.value(u"SNR"_s)));
    ASSERT_TRUE(CompleteFavouriteRow(school.app, FavouritesKind::OriginSchools, origin).ok());
    EXPECT_EQ(origin.value(u"SNR"_s).toString(), u"150021"_s);

    const QString longName = u"Gemeinde mit einem Namen, der länger ist als fünfzig Zeichen"_s;
    // Keeps the test meaningful: a shorter text would fit into fifty characters and prove nothing.
    ASSERT_GT(longName.size(), 50);
    const auto stored = school.app.db.AdminDb->execute(
        u"INSERT INTO Gemeinden_Sort (GemKZ, Bezeichnung, Sortierung, Auswahl) VALUES ('05999999', ?, 1, -1)"_s,
        {longName});
    ASSERT_TRUE(stored.ok()) << stored.error().description.toStdString();
    // Reading the name back and comparing it in full would reveal a value that was cut off on
    // storing.
    EXPECT_EQ(school.app.db.AdminDb->scalar(u"SELECT Bezeichnung FROM Gemeinden_Sort WHERE GemKZ = '05999999'"_s)
                  .value()
                  .toString(),
              longName);
}

TEST_F(FavouritesFixture, DeletionAsksWithTheCount)
{
    // The answer has to be queued before the call, because the question is answered while the
    // function runs.
    school.ui.queueAnswer(Answer::No);
    EXPECT_FALSE(ConfirmFavouritesDeletion(school.app, 1));
    EXPECT_EQ(lastText(), u"Satz löschen ?"_s);
    EXPECT_EQ(school.ui.lastMessage().title, u"Löschen"_s);
    school.ui.queueAnswer(Answer::Yes);
    // The number appears in the text from several rows on, and the function returns true only for
    // Yes.
    EXPECT_TRUE(ConfirmFavouritesDeletion(school.app, 3));
    EXPECT_EQ(lastText(), u"3 Sätze löschen ?"_s);
}

TEST_F(FavouritesFixture, OriginTakeOverWithAndWithoutRows)
{
    // Without stored favourites the user is told so, but the app still receives a usable list, the
    // general one.
    TakeOverOriginSchoolFavourites(school.app, false);
    EXPECT_EQ(lastText(), u"Keine Auswahl vorhanden."_s + school.app.LineBreak
                              + u"Bitte mindestens eine Schulnummer eingeben."_s);
    // Statement and parameters belong together and have to be passed on as a pair.
    auto all = school.app.db.AdminDb->firstColumn(
        school.app.OriginSchoolList.statement, school.app.OriginSchoolList.params);
    ASSERT_TRUE(all.ok()) << all.error().description.toStdString();
    EXPECT_TRUE(all.value().contains(u"150021"_s));
    EXPECT_TRUE(all.value().contains(u"980500"_s));  // every other school in the general list

    // Still without favourites, the flag alone changes the general list: school 980500 was in it a
    // moment ago and is now left out.
    TakeOverOriginSchoolFavourites(school.app, true);
    all = school.app.db.AdminDb->firstColumn(
        school.app.OriginSchoolList.statement, school.app.OriginSchoolList.params);
    ASSERT_TRUE(all.ok()) << all.error().description.toStdString();
    EXPECT_FALSE(all.value().contains(u"980500"_s));

    // The value -1 is how an Access database stores True, so this row counts as selected.
    school.admin(u"INSERT INTO Grundschulen_Sort (SNR, SF, ABez1, Strasse, Ort, Auswahl) VALUES "
                 u"('150021', 'G ', 'Grundschule Nord', 'Nordweg 3', 'Aachen', -1)"_s);
    TakeOverOriginSchoolFavourites(school.app, false);
    EXPECT_EQ(lastText(), u"Die Schulnummern werden in die Auswahlliste"_s + school.app.LineBreak
                              + u"der KLD übernommen!"_s);
    EXPECT_EQ(school.ui.lastMessage().title, u"Häufig verwendete Schulnummern"_s);
    auto chosen = school.app.db.AdminDb->firstColumn(
        school.app.OriginSchoolList.statement, school.app.OriginSchoolList.params);
    ASSERT_TRUE(chosen.ok());
    // The comparison is exact: once a favourite exists, the general list is replaced and not
    // extended.
    EXPECT_EQ(chosen.value(), QVariantList{u"150021"_s});
}

TEST_F(FavouritesFixture, ResidenceTakeOverWithAndWithoutRows)
{
    TakeOverResidenceFavourites(school.app);
    EXPECT_EQ(school.ui.lastMessage().title, u"Achtung"_s);
    auto all = school.app.db.KeyTablesDb->firstColumn(
        school.app.ResidencePostcodeList.statement, school.app.ResidencePostcodeList.params);
    ASSERT_TRUE(all.ok());
    // The three are the places from SetUp, two of the own state and one of the others, so the
    // general list joins both tables.
    EXPECT_EQ(all.value().size(), 3);

    // The favourite is stored in the admin database, but the list is run on the key tables. The
    // apostrophe in the name must not break the statement on the way.
    school.admin(u"INSERT INTO Gemeinden_Sort (GemKZ, Bezeichnung, Sortierung, Auswahl) VALUES "
                 u"('05999001', 'Up''n Down', 1, -1)"_s);
    TakeOverResidenceFavourites(school.app);
    EXPECT_EQ(school.ui.lastMessage().title, u"Häufig verwendete Wohnorte"_s);
    auto chosen = school.app.db.KeyTablesDb->firstColumn(
        school.app.ResidencePostcodeList.statement, school.app.ResidencePostcodeList.params);
    ASSERT_TRUE(chosen.ok()) << chosen.error().description.toStdString();
    // The favourite has no postcode of its own: 59999 is found in the place table for 05999001.
    EXPECT_EQ(chosen.value(), QVariantList{u"59999"_s});
}

TEST_F(FavouritesFixture, AFailingTakeOverSaysSo)
{
    // Without its table the favourites query has to fail, which tests the error path without
    // touching the connection.
    school.admin(u"DROP TABLE Gemeinden_Sort"_s);
    TakeOverResidenceFavourites(school.app);
    EXPECT_EQ(school.ui.lastMessage().title, u"Fehler"_s);
    // The text after "Fehler = " depends on the database's error, so only the fixed beginning is
    // compared.
    EXPECT_TRUE(lastText().startsWith(u"Fehler beim Ausführen"_s + school.app.LineBreak + u"Fehler = "_s))
        << lastText().toStdString();
}

TEST_F(FavouritesFixture, KeyListsRunOnTheirDatabases)
{
    // The flag leaves out primary schools. School 150021 is missing with true and present with
    // false, which shows that the flag, not missing data, removed it.
    const FavouritesKeyList schools = FavouritesKeyListOf(FavouritesKind::OriginSchools, true);
    auto rows = school.app.db.AdminDb->firstColumn(schools.statement);
    ASSERT_TRUE(rows.ok()) << rows.error().description.toStdString();
    EXPECT_FALSE(rows.value().contains(u"150021"_s));  // no primary schools for a vocational college
    rows = school.app.db.AdminDb->firstColumn(FavouritesKeyListOf(FavouritesKind::OriginSchools, false).statement);
    ASSERT_TRUE(rows.ok());
    EXPECT_TRUE(rows.value().contains(u"150021"_s));

    const FavouritesKeyList places = FavouritesKeyListOf(FavouritesKind::Residences, false);
    // Tells the caller which database the statement belongs to.
    EXPECT_TRUE(places.onKeyTables);
    rows = school.app.db.KeyTablesDb->firstColumn(places.statement);
    ASSERT_TRUE(rows.ok()) << rows.error().description.toStdString();
    // The keys of both place tables come in one ascending list, with the other state's 07111000
    // last.
    EXPECT_EQ(rows.value(), (QVariantList{u"05334002"_s, u"05999001"_s, u"07111000"_s}));
}

}  // namespace
