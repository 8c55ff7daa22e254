/*
 * Exercises the rules behind a school's address grid: making a first address from the directory,
 * filtering keystrokes, validating cells, filling drop-down lists, keeping totals rows in step and
 * tidying up at closing. Fixture tests put address rows (Satz02) and their totals rows (Satz88)
 * into an installed school's databases, describe the edited grid row in an AddressRowState, call a
 * rule, then check messages and stored rows. The stored origin B02VOR links many of the rules: 0
 * is the school's own row, 1 a predefined one with restricted editing. Shown messages collect in
 * t.ui, so tests that count them per case clear them first.
 */
#include "school/AddressEditing.h"
#include "school/AddressForm.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "surveys/common/SurveyTexts.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/ValueText.h"

#include <gtest/gtest.h>

using namespace school;
using testing_support::InstalledSchool;
using testing_support::text;
using namespace Qt::StringLiterals;

namespace {

// A school with no addresses of its own but the directory's, logged in.
class AddressFixture : public ::testing::Test {
protected:
    // The trailing blank belongs to the value.
    AddressFixture() { t.app.school.SchoolForm = u"G "_s; }

    // Stores an address together with its totals row, so the pair starts out consistent. The
    // regional key is fixed at 05111000 whatever town is passed, so a test that depends on a
    // matching or missing key has to update B02RS itself. An empty defaultYear is stored as Null,
    // which is how the tests set up a school's own address.
    void addAddress(const QString& key, const QString& kind, int origin, const QString& year = u"2023"_s,
                    const QString& defaultYear = {}, const QString& town = u"Düsseldorf"_s,
                    const QString& postcode = u"40210"_s)
    {
        // The values are bound by position: after the town come the literals for street and house
        // number, then kind, year, origin and default year. A column added to the list needs its
        // value at the same place.
        t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02PLZ, B02ORT, B02STR, B02HNR, B02ART, B02SITZ, B02STA, "
                 u"B02DAT, B02VOR, B02VORDAT, B02RS) VALUES (?, ?, ?, ?, 'Schulstraße', '1', ?, '0', '01', ?, ?, ?, "
                 u"'05111000')"_s,
                 {t.app.school.CurrentSchoolNumber, key, postcode, town, kind, year, origin,
                  defaultYear.isEmpty() ? QVariant() : QVariant(defaultYear)});
        // The 12 pupils are a marker that later tests look for: still 12 means the row was kept or
        // renamed, 0 means it was given up. K88NSichtbar is not set here and reads as 0 until a
        // rule changes it.
        t.survey(u"INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, ?, 12)"_s,
                 {t.app.school.CurrentSchoolNumber, key});
    }

    // Returns the keys in sorted order, so expected lists do not depend on the order in which rows
    // were added or renamed.
    QStringList totalsKeys()
    {
        QStringList keys;
        auto rs = t.app.db.SurveyDb->openRecordset(
            u"Select K88ADKZ From Satz88 Where zSNR = ? Order By K88ADKZ"_s, {t.app.school.CurrentSchoolNumber});
        for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
            keys.append(r.value(0).toString());
        return keys;
    }

    InstalledSchool t;
};

// --- the street of the directory ---------------------------------------------------

TEST(AddressStreetSplit, SplitsBeforeTheFirstDigit)
{
    // The text is cut at the first digit and both halves are trimmed. In "  Am Markt 3 - 5  " that
    // digit is the 3, so the whole range "3 - 5" becomes the house number. A leading digit leaves
    // the street empty, and no digit leaves the number empty. The house number is cut to ten
    // characters: of the thirteen digits 1234567890123 the last three are dropped.
    const struct {
        const char16_t* text;
        const char16_t* street;
        const char16_t* number;
    } cases[] = {
        {u"Schulstraße 12a", u"Schulstraße", u"12a"},
        {u"  Am Markt 3 - 5  ", u"Am Markt", u"3 - 5"},
        {u"Marktplatz", u"Marktplatz", u""},
        {u"7 Linden", u"", u"7 Linden"},
        {u"Lange Straße 1234567890123", u"Lange Straße", u"1234567890"},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        const StreetParts parts = SplitStreet(QString::fromUtf16(c.text));
        EXPECT_EQ(parts.street, QString::fromUtf16(c.street)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(parts.houseNumber, QString::fromUtf16(c.number)) << QString::fromUtf16(c.text).toStdString();
    }
}

// --- the main address from the directory -------------------------------------------

TEST_F(AddressFixture, AnEmptyFormGetsTheDirectoryAddressAWithItsTotalsRow)
{
    // A number with a letter shows that the directory's single street field passes through the
    // same kind of split: "Schulstraße" and "1b" must arrive in separate columns.
    t.directory(u"UPDATE DBS SET Strasse = 'Schulstraße 1b' WHERE Schulnr = '100001'"_s);
    const auto made = AdressenAusSchuldatei(t.app);
    ASSERT_TRUE(made.ok());
    // ok() says that nothing failed, the value says whether an address was made. The two are
    // checked separately because doing nothing is also a success.
    EXPECT_TRUE(made.value());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().title, u"Hinweis!"_s);
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Da dieser Beleg leer ist,"_s));
    auto rs = t.app.db.SurveyDb->openRecordset(u"Select * From Satz02 Where zSNR = '100001'"_s);
    auto& r = *rs.value();
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(text(r.value(u"B02MERKMAL"_s)), u"A"_s);
    EXPECT_EQ(text(r.value(u"B02STA"_s)), u"01"_s);
    EXPECT_EQ(text(r.value(u"B02STR"_s)), u"Schulstraße"_s);
    EXPECT_EQ(text(r.value(u"B02HNR"_s)), u"1b"_s);
    EXPECT_EQ(text(r.value(u"B02PLZ"_s)), u"40210"_s);
    EXPECT_EQ(text(r.value(u"B02RS"_s)), u"05051110"_s);
    EXPECT_EQ(text(r.value(u"B02DAT"_s)), u"2023"_s);
    // Origin 0 makes the new row the school's own although its data come from the directory, so
    // its cells stay editable.
    EXPECT_EQ(text(r.value(u"B02VOR"_s)), u"0"_s);
    EXPECT_EQ(totalsKeys(), QStringList{u"A"_s});

    // Once there is an address nothing more happens.
    t.ui.messages.clear();
    // The messages were cleared just before, so an empty list here proves that the second call was
    // silent.
    EXPECT_FALSE(AdressenAusSchuldatei(t.app).value());
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(AddressFixture, ASchoolWithoutDirectoryRowGetsTheNoticeButNoAddress)
{
    // A missing directory row is not an error: the result is still ok and carries false. Both
    // tables must stay empty, otherwise a totals row would stand there without its address.
    t.directory(u"DELETE FROM DBS WHERE Schulnr = '100001'"_s);
    const auto made = AdressenAusSchuldatei(t.app);
    ASSERT_TRUE(made.ok());
    EXPECT_FALSE(made.value());
    EXPECT_EQ(t.surveyCount(u"Satz02"_s, u"100001"_s), 0);
    EXPECT_EQ(t.surveyCount(u"Satz88"_s, u"100001"_s), 0);
}

// --- which cells may change, and the key filter ---------------------------------

TEST(AddressCellPermission, ByStoredOrigin)
{
    // Origin 0 may change the key as well as the postcode. Origin 1 may change kind and seat but
    // not town or key. The values 2 and -1 are refused even for kind and seat, so an unexpected
    // origin locks the cell. A pending new row ignores the origin altogether, as the row with 7
    // shows.
    const struct {
        int origin;
        bool pendingNew;
        const char16_t* column;
        bool allowed;
    } cases[] = {
        {0, false, u"B02PLZ", true},     {0, false, u"B02MERKMAL", true}, {1, false, u"B02ART", true},
        {1, false, u"B02SITZ", true},    {1, false, u"B02ORT", false},    {1, false, u"B02MERKMAL", false},
        {2, false, u"B02ART", false},    {-1, false, u"B02SITZ", false},  {1, true, u"B02ORT", true},
        {7, true, u"B02MERKMAL", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressCellMayChange(c.origin, c.pendingNew, QString::fromUtf16(c.column)), c.allowed)
            << c.origin << " " << QString::fromUtf16(c.column).toStdString();
}

TEST_F(AddressFixture, KeyFilterRefusesTypingInPredefinedRowsAndCapitalisesKeys)
{
    // A predefined row swallows typing in town and key but lets kind and seat through, in line
    // with the cell permissions for origin 1. In the key column b becomes B, and an apostrophe
    // becomes an acute accent, which the validation later refuses as a key.
    const struct {
        const char16_t* column;
        const char16_t* typed;
        bool hasRows;
        bool pendingNew;
        bool predefined;
        const char16_t* result;  // null: refused with the message
    } cases[] = {
        {u"B02ORT", u"x", true, false, true, nullptr},
        {u"B02MERKMAL", u"b", true, false, true, nullptr},
        {u"B02ART", u"5", true, false, true, u"5"},
        {u"B02SITZ", u"1", true, false, true, u"1"},
        {u"B02MERKMAL", u"b", true, false, false, u"B"},
        {u"B02MERKMAL", u"'", true, true, false, u"\u00B4"},
        {u"B02ORT", u"x", true, true, true, u"x"},     // a pending new row is never predefined
        {u"B02ORT", u"x", false, false, true, u"x"},   // an empty grid has no predefined row
    };
    for (const auto& c : cases) {
        t.ui.messages.clear();
        const auto out = FilterAddressKey(t.app, QString::fromUtf16(c.column), QString::fromUtf16(c.typed), c.hasRows,
                                          c.pendingNew, c.predefined);
        // A null result stands for a swallowed keystroke: the filter returns an empty optional and
        // shows one message. An allowed key must come back without a message.
        if (!c.result) {
            EXPECT_FALSE(out.has_value()) << QString::fromUtf16(c.column).toStdString();
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.messages.first().title, u"Adressen"_s);
            EXPECT_EQ(t.ui.messages.first().text, u"In den Adressen der Vorgabedaten sind keine Änderungen möglich!"_s
                                                      + t.app.LineBreak + u"Änderungen bitte nur in neuen Adressen!"_s);
        } else {
            ASSERT_TRUE(out.has_value()) << QString::fromUtf16(c.column).toStdString();
            EXPECT_EQ(*out, QString::fromUtf16(c.result));
            EXPECT_TRUE(t.ui.messages.isEmpty());
        }
    }
}

TEST_F(AddressFixture, StoredOriginCountsUnknownAndPendingRowsAsOwn)
{
    addAddress(u"A"_s, u"1"_s, 1, u"2023"_s, u"2023"_s);
    addAddress(u"B"_s, u"1"_s, 0);
    // With its origin set to Null, B checks that an unknown origin is read as 0, not as a failure
    // or as predefined.
    t.survey(u"UPDATE Satz02 SET B02VOR = Null WHERE zSNR = '100001' And B02MERKMAL = 'B'"_s);
    AddressRowState a{false, u"A"_s, u"2023"_s, u"2023"_s};
    // The row holds 2023 both as its year and as its default year, so the two lookups find the
    // same stored address and agree on 1.
    EXPECT_EQ(StoredOriginByYear(t.app, a), 1);
    EXPECT_EQ(StoredOriginByDefaultYear(t.app, a), 1);
    // Key and years are unchanged and the stored row still has origin 1. The pending flag alone
    // must turn the answer into 0, since a new row can carry a key that already exists in the
    // table.
    a.pendingNew = true;
    EXPECT_EQ(StoredOriginByYear(t.app, a), 0);
    AddressRowState b{false, u"B"_s, u"2023"_s, {}};
    EXPECT_EQ(StoredOriginByYear(t.app, b), 0);
    // The year is part of the lookup. There is no address A for 2019, so nothing is found and the
    // origin counts as 0.
    AddressRowState wrongYear{false, u"A"_s, u"2019"_s, u"2023"_s};
    EXPECT_EQ(StoredOriginByYear(t.app, wrongYear), 0);
}

// --- the validation table ------------------------------------------------------------

TEST_F(AddressFixture, ValidationRefusesAndAcceptsPerColumn)
{
    addAddress(u"A"_s, u"1"_s, 0);
    // Q is used only by a superseded address.
    addAddress(u"Q"_s, u"6"_s, 1, u"2021"_s, u"2023"_s);
    // The state names the stored address A by key and year, while fresh is a pending row with no
    // contents. Running both shows that the outcome of these entries does not depend on whether
    // the row is already stored.
    const AddressRowState own{false, u"A"_s, u"2023"_s, {}};
    const AddressRowState fresh{true};
    // Keys are capitalised before the check for duplicates, so "a" collides with A, and it does so
    // even when the edited row is A itself. A superseded address still blocks its key, as Q shows.
    // A site must be a number: 7 is stored as 07, while 0 and 100 are out of range. An empty
    // street is accepted, an empty key is not.
    const struct {
        const char16_t* column;
        const char16_t* entry;
        bool accepted;
        const char16_t* stored;      // the entry as stored, when accepted
        const char16_t* firstLine;   // of the last refusal
        int messages;
    } cases[] = {
        {u"B02MERKMAL", u"", false, nullptr, u"Unzulässiges Adressmerkmal.", 1},
        {u"B02MERKMAL", u"\u00B4", false, nullptr, u"Unzulässiges Adressmerkmal.", 1},
        {u"B02MERKMAL", u"a", false, nullptr, u"Es existiert bereits eine Adresse mit diesem Adressmerkmal! ", 1},
        {u"B02MERKMAL", u"Q", false, nullptr, u"Es existiert bereits eine Adresse mit diesem Adressmerkmal! ", 1},
        {u"B02MERKMAL", u"c", true, u"C", nullptr, 0},
        {u"B02PLZ", u"99999", false, nullptr, u"Falsche Postleitzahl.", 1},
        {u"B02PLZ", u"40210", true, u"40210", nullptr, 0},
        {u"B02PLZ", u"4'0", false, nullptr, u"Falsche Postleitzahl.", 1},
        {u"B02ORT", u"Nirgendwo", false, nullptr, u"Falscher Ort.", 1},
        {u"B02ORT", u"Neuss", true, u"Neuss", nullptr, 0},
        {u"B02STA", u"0", false, nullptr, u"Unzulässiges Standortkennzeichen.", 1},
        {u"B02STA", u"x", false, nullptr, u"Unzulässiges Standortkennzeichen.", 1},
        {u"B02STA", u"100", false, nullptr, u"Unzulässiges Standortkennzeichen.", 1},
        {u"B02STA", u"7", true, u"07", nullptr, 0},
        {u"B02STA", u"42", true, u"42", nullptr, 0},
        {u"B02ART", u"4", false, nullptr, u"Unzulässige Art der Adresse.", 1},
        {u"B02ART", u"9", true, u"9", nullptr, 0},
        {u"B02SITZ", u"2", false, nullptr, u"Unzulässiger Eintrag in Verwaltungssitz.", 1},
        {u"B02SITZ", u"1", true, u"1", nullptr, 0},
        {u"B02STR", u"", true, u"", nullptr, 0},
    };
    for (const auto& c : cases) {
        // The twenty entries run against both rows, forty runs in all, and the text in "what"
        // tells a failing run apart from the others.
        for (const AddressRowState& row : {own, fresh}) {
            t.ui.messages.clear();
            // Built anew for each run, so that no run depends on what an earlier refusal left
            // behind.
            surveys::common::EntryRefusals refusals(t.app);
            // The validator takes the entry by reference and rewrites it to the form to be stored,
            // so each run needs its own copy.
            QString entry = QString::fromUtf16(c.entry);
            const QString what = QString::fromUtf16(c.column) + u' ' + QString::fromUtf16(c.entry)
                                 + (row.pendingNew ? u" new"_s : u" own"_s);
            EXPECT_EQ(ValidateAddressCell(t.app, refusals, QString::fromUtf16(c.column), entry, row), c.accepted)
                << what.toStdString();
            // The flag is compared after accepted entries too. The key c comes right after the
            // refused Q, so a flag that stayed set would be noticed here.
            EXPECT_EQ(t.app.forms.GridInputRejected, !c.accepted) << what.toStdString();
            ASSERT_EQ(t.ui.messages.size(), c.messages) << what.toStdString();
            if (c.accepted) {
                EXPECT_EQ(entry, QString::fromUtf16(c.stored)) << what.toStdString();
            } else {
                EXPECT_EQ(t.ui.messages.last().title, u"Eingabefehler"_s);
                // Only the beginning is compared, because a refusal may go on with further lines,
                // as the one for Q does.
                EXPECT_TRUE(t.ui.messages.last().text.startsWith(QString::fromUtf16(c.firstLine)))
                    << what.toStdString();
            }
        }
    }
    // The superseded key's message names the hidden older entries.
    t.ui.messages.clear();
    surveys::common::EntryRefusals refusals(t.app);
    QString q = u"Q"_s;
    (void)ValidateAddressCell(t.app, refusals, u"B02MERKMAL"_s, q, fresh);
    ASSERT_EQ(t.ui.messages.size(), 1);
    // Two line breaks mean three lines of text in a single message box.
    EXPECT_EQ(t.ui.messages.first().text.count(t.app.LineBreak), 2);
    EXPECT_TRUE(t.ui.messages.first().text.contains(u"Ältere Adresseinträge"_s));
    // A refused one-digit site is padded all the same.
    QString zero = u"0"_s;
    (void)ValidateAddressCell(t.app, refusals, u"B02STA"_s, zero, own);
    // The padding comes before the range check, so the caller's text is changed even though the
    // entry is refused. Code that calls the validator must not take an altered entry as a sign of
    // acceptance.
    EXPECT_EQ(zero, u"00"_s);
    // Nothing of this changed a stored row.
    EXPECT_EQ(t.surveyCount(u"Satz02"_s, u"100001"_s), 2);
    EXPECT_EQ(text(t.surveyValue(u"Select B02PLZ From Satz02 Where zSNR = '100001' And B02MERKMAL = 'A'"_s)), u"40210"_s);
}

// The values used here pass on a school's own row in the table above, so the refusal of the town
// can come only from the row being predefined. It also has a different title, "Adressen" instead
// of "Eingabefehler".
TEST_F(AddressFixture, PredefinedRowsAcceptOnlyKindAndSeat)
{
    addAddress(u"P"_s, u"1"_s, 1, u"2023"_s, u"2023"_s);
    const AddressRowState predefined{false, u"P"_s, u"2023"_s, u"2023"_s};
    surveys::common::EntryRefusals refusals(t.app);
    QString town = u"Neuss"_s;
    EXPECT_FALSE(ValidateAddressCell(t.app, refusals, u"B02ORT"_s, town, predefined));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().title, u"Adressen"_s);
    QString kind = u"9"_s;
    EXPECT_TRUE(ValidateAddressCell(t.app, refusals, u"B02ART"_s, kind, predefined));
    QString seat = u"1"_s;
    EXPECT_TRUE(ValidateAddressCell(t.app, refusals, u"B02SITZ"_s, seat, predefined));
}

// Validating a kind is more than a check: entering 6 can write to the totals table. P and N are
// both predefined with default year 2023 and differ in their year, 2021 against 2023. P's totals
// row is set to 0 pupils and hidden, N's is left as it was.
TEST_F(AddressFixture, AnOlderPredefinedAddressGivenUpHidesItsTotalsRow)
{
    addAddress(u"P"_s, u"1"_s, 1, u"2021"_s, u"2023"_s);
    addAddress(u"N"_s, u"1"_s, 1, u"2023"_s, u"2023"_s);
    surveys::common::EntryRefusals refusals(t.app);
    QString six = u"6"_s;
    // Both entries are accepted, so the return value does not reveal whether a totals row was
    // given up. That shows only in Satz88.
    ASSERT_TRUE(ValidateAddressCell(t.app, refusals, u"B02ART"_s, six, {false, u"P"_s, u"2021"_s, u"2023"_s}));
    ASSERT_TRUE(ValidateAddressCell(t.app, refusals, u"B02ART"_s, six, {false, u"N"_s, u"2023"_s, u"2023"_s}));
    EXPECT_EQ(text(t.surveyValue(u"Select K88S From Satz88 Where zSNR = '100001' And K88ADKZ = 'P'"_s)), u"0"_s);
    EXPECT_EQ(text(t.surveyValue(u"Select K88NSichtbar From Satz88 Where zSNR = '100001' And K88ADKZ = 'P'"_s)), u"1"_s);
    // The address of the current delivery keeps its pupils.
    EXPECT_EQ(text(t.surveyValue(u"Select K88S From Satz88 Where zSNR = '100001' And K88ADKZ = 'N'"_s)), u"12"_s);
    EXPECT_EQ(text(t.surveyValue(u"Select K88NSichtbar From Satz88 Where zSNR = '100001' And K88ADKZ = 'N'"_s)), u"0"_s);
}

// --- the drop-down lists ----------------------------------------------------------------

QList<QStringList> rowsOf(InstalledSchool& t, const platform::grid::PickList& list)
{
    QList<QStringList> out;
    // A pick list comes in two shapes: fixed items whose cells are separated by tabs, or a
    // statement with parameters to be run on the key tables. Both are brought into the same rows
    // of cells, so the tests need not know which shape a column uses.
    if (list.statement.isEmpty()) {
        for (const QString& item : list.items)
            out.append(item.split(u'\t'));
        return out;
    }
    auto rs = t.app.db.KeyTablesDb->openRecordset(list.statement, list.params);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded
    // here and the early return below keeps the missing recordset from being read.
    EXPECT_TRUE(rs.ok()) << list.statement.toStdString();
    if (!rs.ok())
        return out;
    for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
        QStringList cells;
        for (int i = 0; i < r.fieldCount(); ++i)
            cells.append(r.value(i).toString());
        out.append(cells);
    }
    return out;
}

TEST_F(AddressFixture, DropDownListsPerColumnAndRowKind)
{
    // The postcodes and towns of this test, whatever the sample tables hold.
    t.keyTables(u"DELETE * FROM zlt_plz_ort"_s);
    // Düsseldorf gets two postcodes and Neuss one. That makes a list narrowed by town (two rows)
    // differ from the full one (three rows), and shows whether a town with two postcodes is listed
    // twice.
    for (const auto& [key, postcode, town] : {std::tuple(u"05111000"_s, u"40210"_s, u"Düsseldorf"_s),
                                              std::tuple(u"05111000"_s, u"40211"_s, u"Düsseldorf"_s),
                                              std::tuple(u"05162024"_s, u"41460"_s, u"Neuss"_s)})
        t.keyTables(u"INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) VALUES (?, ?, ?, 1)"_s,
                    {key, postcode, town});
    addAddress(u"A"_s, u"1"_s, 0);
    addAddress(u"P"_s, u"1"_s, 1, u"2023"_s, u"2023"_s, u"Neuss"_s, u"41460"_s);
    addAddress(u"Q"_s, u"6"_s, 1, u"2021"_s, u"2023"_s);  // superseded, still not free
    // The fields are given in order: pending flag, key, year, default year, postcode, town,
    // street, regional key. The predefined row below has its default year filled.
    AddressRowState own{false, u"A"_s, u"2023"_s, {}, u"40210"_s, u"Düsseldorf"_s, u"Schulstraße"_s, u"05111000"_s};
    AddressRowState predefined{false, u"P"_s, u"2023"_s, u"2023"_s, u"41460"_s, u"Neuss"_s,
                               u"Marktplatz (Beispieldaten)"_s, u"05162024"_s};
    // The two pending rows stand for the two ways of filling an address: town known and postcode
    // still empty, or the other way round.
    AddressRowState townFirst{true};
    townFirst.town = u"Düsseldorf"_s;
    townFirst.regionalKey = u"05111000"_s;
    AddressRowState postcodeFirst{true};
    postcodeFirst.postcode = u"40210"_s;

    // A, P and Q are taken, which leaves 23 of the 26 letters.
    QStringList free;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        if (c != u'A' && c != u'P' && c != u'Q')
            free.append(QString(QChar(c)));
    const auto keys = [&](const AddressRowState& row) {
        QStringList out;
        for (const QStringList& r : rowsOf(t, AddressCellListOf(t.app, u"B02MERKMAL"_s, row)))
            out.append(r.first());
        return out;
    };
    // A new row is offered the 23 free keys. A predefined row gets nothing but its own key, so it
    // cannot be renamed through the list. An own row gets its present key in front of the free
    // ones, 24 in all.
    EXPECT_EQ(keys(townFirst), free);
    EXPECT_EQ(keys(predefined), QStringList{u"P"_s});
    QStringList ownKeys = free;
    ownKeys.prepend(u"A"_s);
    EXPECT_EQ(keys(own), ownKeys);

    using Rows = QList<QStringList>;
    const Rows allPostcodes = {{u"40210"_s, u"Düsseldorf"_s}, {u"40211"_s, u"Düsseldorf"_s}, {u"41460"_s, u"Neuss"_s}};
    // The stored own row has a town and still gets all three postcodes, since its postcode is
    // already filled. The new row with a town but no postcode is narrowed to the two of
    // Düsseldorf, and the predefined row to its own one.
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02PLZ"_s, own)), allPostcodes);
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02PLZ"_s, postcodeFirst)), allPostcodes);
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02PLZ"_s, townFirst)),
              (Rows{{u"40210"_s, u"Düsseldorf"_s}, {u"40211"_s, u"Düsseldorf"_s}}));
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02PLZ"_s, predefined)), (Rows{{u"41460"_s, u"Neuss"_s}}));

    // The mirror image of the postcodes: the new row with postcode 40210 gets its one town, while
    // the row that already has a town can choose among all of them. Düsseldorf appears once
    // although two postcode rows carry it.
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02ORT"_s, postcodeFirst)), (Rows{{u"Düsseldorf"_s}}));
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02ORT"_s, townFirst)), (Rows{{u"Düsseldorf"_s}, {u"Neuss"_s}}));
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02ORT"_s, predefined)), (Rows{{u"Neuss"_s}}));

    // These streets are not inserted above, they come from the installed key tables. The row with
    // town and regional key gets two of them, the row that has neither gets all three.
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02STR"_s, townFirst)),
              (Rows{{u"Hauptstraße (Beispieldaten)"_s}, {u"Schulstraße (Beispieldaten)"_s}}));
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02STR"_s, predefined)), (Rows{{u"Marktplatz (Beispieldaten)"_s}}));
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02STR"_s, postcodeFirst)).size(), 3);

    const Rows kinds = rowsOf(t, AddressCellListOf(t.app, u"B02ART"_s, own));
    // The kinds have gaps: the validation table refuses 4 but accepts 9, so the seven entries are
    // not simply 1 to 7.
    ASSERT_EQ(kinds.size(), 7);
    EXPECT_EQ(kinds.first().first(), u"1"_s);
    EXPECT_EQ(rowsOf(t, AddressCellListOf(t.app, u"B02SITZ"_s, own)), (Rows{{u"0"_s, u"Nein"_s}, {u"1"_s, u"Ja"_s}}));
    // An empty list tells the grid that the column has no drop-down. House number and site are
    // typed in.
    EXPECT_TRUE(AddressCellListOf(t.app, u"B02HNR"_s, own).isEmpty());
    EXPECT_TRUE(AddressCellListOf(t.app, u"B02STA"_s, own).isEmpty());
}

// --- the totals rows follow the keys --------------------------------------------------

TEST_F(AddressFixture, TotalsRowsFollowNewRenamedAndDeletedKeys)
{
    addAddress(u"A"_s, u"1"_s, 0);
    addAddress(u"B"_s, u"1"_s, 0);
    addAddress(u"C"_s, u"1"_s, 0);
    addAddress(u"D"_s, u"1"_s, 0);
    // A class that refers to address B, to show what a rename leaves alone.
    t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81ADKZ) VALUES (1, '100001', '05', 'a', 'B')"_s);

    // The function gets just the key. No address E is stored in this test, yet its totals row must
    // appear.
    ASSERT_TRUE(AfterAddressInserted(t.app, u"E"_s).ok());
    EXPECT_EQ(totalsKeys(), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
    // The list is sorted, so the renamed row moves from second to last place.
    ASSERT_TRUE(RenameAddressTotalRow(t.app, u"B"_s, u"F"_s).ok());
    EXPECT_EQ(totalsKeys(), (QStringList{u"A"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s}));
    // The 12 pupils are still there, so the totals row was renamed in place and not deleted and
    // created again.
    EXPECT_EQ(text(t.surveyValue(u"Select K88S From Satz88 Where zSNR = '100001' And K88ADKZ = 'F'"_s)), u"12"_s);
    // The class keeps the old key: the class checks report it.
    EXPECT_EQ(text(t.surveyValue(u"Select K81ADKZ From Satz81 Where K81SatzID = 1"_s)), u"B"_s);

    // Three own rows asked for once, with their count; their totals rows go.
    const QVector<AddressRowState> rows = {{false, u"A"_s, u"2023"_s}, {false, u"C"_s, u"2023"_s},
                                           {false, u"D"_s, u"2023"_s}};
    // Deleting takes three steps: ask for a refusal, put the question with the count, then remove
    // the totals rows by key. An empty optional here means that the rows may go.
    EXPECT_FALSE(AddressDeleteRefusal(t.app, rows).has_value());
    const auto question = DeleteAddressesQuestion(t.app.LineBreak, 3);
    EXPECT_EQ(question.title, u"Dependancen löschen"_s);
    EXPECT_TRUE(question.text.contains(u"Es sind 3 Datensätze selektiert."_s));
    // A single row has its own short text without a number.
    EXPECT_EQ(DeleteAddressesQuestion(t.app.LineBreak, 1).text, u"Datensatz löschen?"_s);
    ASSERT_TRUE(DeleteAddressTotalRows(t.app, {u"A"_s, u"C"_s, u"D"_s}).ok());
    EXPECT_EQ(totalsKeys(), (QStringList{u"E"_s, u"F"_s}));
}

TEST_F(AddressFixture, DeletingPredefinedAddressesIsRefused)
{
    addAddress(u"A"_s, u"1"_s, 0);
    addAddress(u"P"_s, u"1"_s, 1, u"2023"_s, u"2023"_s);
    // No default year is given, so key and year must be enough to recognise P as predefined.
    const auto one = AddressDeleteRefusal(t.app, {{false, u"P"_s, u"2023"_s}});
    ASSERT_TRUE(one.has_value());
    EXPECT_TRUE(one->text.startsWith(u"Sie wollen eine Adresse der Vorgabedaten löschen!"_s));
    EXPECT_EQ(one->title, u"Adressen"_s);
    // One predefined address refuses the whole selection, own rows included. The wording changes
    // to "unter anderem", so the user learns that only part of the selection is the cause.
    const auto several = AddressDeleteRefusal(t.app, {{false, u"A"_s, u"2023"_s}, {false, u"P"_s, u"2023"_s}});
    ASSERT_TRUE(several.has_value());
    EXPECT_TRUE(several->text.startsWith(u"Sie wollen unter anderem eine Adresse der Vorgabedaten löschen!"_s));
}

// Origins that cannot be read (a damaged page, a lost network file) are no
// proof that none of the rows is a default address: the deletion is
// refused with the failure instead of allowed.
TEST_F(AddressFixture, OriginsThatCannotBeReadRefuseTheDeletion)
{
    // More addresses than a recordset reads at once (keys are one
    // character); the default one last.
    for (int i = 0; i < 150; ++i)
        addAddress(QString(QChar(0x4E00 + i)), u"1"_s, 0);
    addAddress(u"Z"_s, u"1"_s, 1, u"2023"_s, u"2023"_s);
    // One row is the school's own and was stored first, the other is the predefined one stored
    // last. Its origin therefore has to be read beyond the first batch of rows.
    const QVector<AddressRowState> rows = {{false, QString(QChar(0x4E00)), u"2023"_s}, {false, u"Z"_s, u"2023"_s}};
    // The same selection is first checked with reads that work. It is refused for being
    // predefined, so the different text further down can be due only to the failing reads.
    const auto readable = AddressDeleteRefusal(t.app, rows);
    ASSERT_TRUE(readable.has_value());
    EXPECT_TRUE(readable->text.startsWith(u"Sie wollen unter anderem eine Adresse der Vorgabedaten löschen!"_s));

    // Declared outside the block so that the answer outlives the simulated fault, which is
    // confined to the single call below.
    std::optional<platform::ui::Message> unread;
    {
        const testing_support::FailingRowReads failing(u"KVQPC.MDB"_s);
        unread = AddressDeleteRefusal(t.app, rows);
    }
    ASSERT_TRUE(unread.has_value()) << "a failed read allowed the deletion";
    // A refusal alone would not be enough, because this selection is refused anyway. The text has
    // to name the failed reading and give an error code.
    EXPECT_TRUE(unread->text.startsWith(u"Die Herkunft der Adressen konnte nicht gelesen werden."_s))
        << unread->text.toStdString();
    EXPECT_TRUE(unread->text.contains(u"Fehlercode = "_s));
    EXPECT_EQ(unread->title, u"Adressen"_s);
    EXPECT_EQ(unread->icon, platform::ui::Icon::Critical);
}

TEST_F(AddressFixture, NewRowsAreCompletedAndEveryChangeMarksTheChecks)
{
    // Only key and town are filled, so whatever else is found afterwards was added by the
    // completion.
    QHash<QString, QVariant> values = {{u"B02MERKMAL"_s, u"B"_s}, {u"B02ORT"_s, u"Neuss"_s}};
    CompleteAddressValues(t.app, true, values);
    EXPECT_EQ(values.value(u"zSNR"_s).toString(), u"100001"_s);
    // The regional key is looked up from the town: Neuss gives 05162024.
    EXPECT_EQ(values.value(u"B02RS"_s).toString(), u"05162024"_s);
    EXPECT_EQ(values.value(u"B02DAT"_s).toString(), u"2023"_s);
    EXPECT_EQ(values.value(u"B02STR"_s).toString(), u""_s);
    // A Null value would also read as an empty text, so the check above cannot tell them apart.
    // Street and house number must be real empty strings.
    EXPECT_FALSE(values.value(u"B02STR"_s).isNull());
    EXPECT_FALSE(values.value(u"B02HNR"_s).isNull());

    QHash<QString, QVariant> unknownTown = {{u"B02ORT"_s, u"Nirgendwo"_s}};
    // A changed town that is not in the key tables gives no regional key at this point and no
    // failure. The fallback is left to the closing of the form.
    CompleteAddressValues(t.app, false, unknownTown);
    EXPECT_EQ(unknownTown.value(u"B02RS"_s).toString(), u""_s);
    QHash<QString, QVariant> street = {{u"B02STR"_s, u"Weg"_s}};
    CompleteAddressValues(t.app, false, street);
    // Without a town among the changed values B02RS must not be added at all. An entry here, even
    // an empty one, would overwrite the regional key already stored.
    EXPECT_FALSE(street.contains(u"B02RS"_s));

    // The flag is set first, so that the 0 read at the end is known to come from the update and
    // not from an untouched table.
    ASSERT_TRUE(plausi::SetBelegCheckedFlag(t.app, 1, kAddressFlagCode).ok());
    AfterAddressCellUpdated(t.app);
    // The date of the overall check is put back to 01.01.1950, so a change to one address also
    // touches the check of the school as a whole.
    EXPECT_EQ(text(t.app.db.AdminDb->scalar(u"Select PlDatum From GesamtPrüfung"_s).value()), u"01.01.1950"_s);
    const auto column = plausi::BelegFlagColumn(kAddressFlagCode);
    ASSERT_TRUE(column.has_value());
    EXPECT_EQ(t.app.db.AdminDb->scalar(u"Select "_s + *column + u" From PLTabelle"_s).value().toInt(), 0);
}

// --- closing ---------------------------------------------------------------------------

TEST_F(AddressFixture, ClosingStoresTheBoxAndFillsMissingRegionalKeys)
{
    addAddress(u"A"_s, u"1"_s, 0, u"2023"_s, {}, u"Neuss"_s);
    addAddress(u"B"_s, u"1"_s, 0, u"2023"_s, {}, u"Nirgendwo"_s);
    addAddress(u"C"_s, u"1"_s, 0);
    // Three states of the regional key are prepared: Null for a known town, blanks for an unknown
    // town, and a filled key that does not match its town.
    t.survey(u"UPDATE Satz02 SET B02RS = Null WHERE zSNR = '100001' And B02MERKMAL = 'A'"_s);
    t.survey(u"UPDATE Satz02 SET B02RS = '  ' WHERE zSNR = '100001' And B02MERKMAL = 'B'"_s);
    t.survey(u"UPDATE Satz02 SET B02RS = '05999999' WHERE zSNR = '100001' And B02MERKMAL = 'C'"_s);
    // The box is written to the school's Satz01 row. It starts at 0 so that the change to 1 is
    // visible.
    t.survey(u"INSERT INTO Satz01 (zSNR, B01WADR) VALUES ('100001', '0')"_s);

    ASSERT_TRUE(CloseAddressForm(t.app, true).ok());
    EXPECT_EQ(text(t.surveyValue(u"Select B01WADR From Satz01 Where zSNR = '100001'"_s)), u"1"_s);
    EXPECT_TRUE(SingleAddressMarked(t.app));
    // Null and blanks both count as missing. A gets the key of Neuss, B falls back to 05000000
    // because its town is unknown, and C keeps 05999999 since a filled key is not corrected.
    EXPECT_EQ(text(t.surveyValue(u"Select B02RS From Satz02 Where zSNR = '100001' And B02MERKMAL = 'A'"_s)), u"05162024"_s);
    EXPECT_EQ(text(t.surveyValue(u"Select B02RS From Satz02 Where zSNR = '100001' And B02MERKMAL = 'B'"_s)), u"05000000"_s);
    EXPECT_EQ(text(t.surveyValue(u"Select B02RS From Satz02 Where zSNR = '100001' And B02MERKMAL = 'C'"_s)), u"05999999"_s);

    // Closing a second time with the box cleared must store 0 and not keep the earlier 1.
    ASSERT_TRUE(CloseAddressForm(t.app, false).ok());
    EXPECT_EQ(text(t.surveyValue(u"Select B01WADR From Satz01 Where zSNR = '100001'"_s)), u"0"_s);
    EXPECT_FALSE(SingleAddressMarked(t.app));
}

TEST(AddressColours, SelectionAndRowsByFindingsThenOrigin)
{
    // The first three arguments are ranked: the first one above zero decides, so (1, 1, 1) gives
    // 255, (0, 2, 1) gives 33023 and (0, 0, 1) gives 65535. With all three at zero the fourth
    // argument chooses between 49152 and 12640511. The last argument is true only in the second
    // call, which gives 16744703 although its first argument is 1.
    EXPECT_EQ(AddressSelectionColour(1, 1, 1, true, false), 255u);
    EXPECT_EQ(AddressSelectionColour(1, 0, 0, false, true), 16744703u);
    EXPECT_EQ(AddressSelectionColour(0, 2, 1, true, false), 33023u);
    EXPECT_EQ(AddressSelectionColour(0, 0, 1, true, false), 65535u);
    EXPECT_EQ(AddressSelectionColour(0, 0, 0, true, false), 49152u);
    EXPECT_EQ(AddressSelectionColour(0, 0, 0, false, false), 12640511u);
    const AddressRowLook green = AddressRowColours(0, 0, 0, true, false);
    EXPECT_EQ(green.colour, 49152u);
    EXPECT_TRUE(green.kindAndSeatPlain);
    // A first argument of 2 outranks the fourth: the row turns to 255, gets picture 3 and loses
    // the plain look of kind and seat.
    const AddressRowLook red = AddressRowColours(2, 0, 0, true, false);
    EXPECT_EQ(red.colour, 255u);
    EXPECT_FALSE(red.kindAndSeatPlain);
    EXPECT_EQ(red.picture, 3);
    // With nothing to report the row colour is 0, while the selection colour for the same
    // arguments is 12640511. The two functions cannot stand in for each other.
    EXPECT_EQ(AddressRowColours(0, 0, 0, false, false).colour, 0u);
    // The limit lies between 1 and 2, and 0 still counts as allowed.
    EXPECT_TRUE(RecordCheckOffered(0));
    EXPECT_TRUE(RecordCheckOffered(1));
    EXPECT_FALSE(RecordCheckOffered(2));
}

}  // namespace
