/*
 * Runs the address checks and the class assignment rules against the tables of an installed test
 * school. The first fixture inserts addresses into Satz02, classes into Satz81 and the school's
 * single-address mark into Satz01; a test then starts a run and reads the findings back from
 * PlausiTabelle under Beleg 22. Most runs go over the stored records, while one takes its address
 * from a fake window and hands the counts back to it. The second fixture builds on the first and
 * reads the assigned keys from Satz81. All rows belong to school number 100001, and the checks
 * need them stored before the run starts.
 */
#include "school/AddressAssignment.h"
#include "school/AddressForm.h"
#include "school/checks/AddressCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace school;
using namespace school::checks;
using testing_support::InstalledSchool;
using namespace Qt::StringLiterals;

namespace {

// The defaults describe an address that passes the checks once a class is attached to it, so a
// test changes only the fields it is about and add({}) stores a sound one.
struct Address {
    QString key = u"A"_s;
    QString street = u"Schulstraße"_s;
    QString number = u"1"_s;
    QString postcode = u"40210"_s;
    QString town = u"Düsseldorf"_s;
    // Exactly one address should carry "1": with none the whole form gets SB21, with two it gets
    // SB22. A value such as "2" is refused by SA15.
    QString seat = u"1"_s;
    QString site = u"01"_s;
    QString kind = u"1"_s;
    // Stored as B02VOR. A row with 1 here is exempt from the field checks SA1 to SA6 and SB6, as
    // the predefined addresses in the table test show.
    QVariant origin = 0;
};

class AddressChecks : public ::testing::Test {
public:
    // The mark '1' says that the school has a single address. A test that stores a second active
    // one calls singleAddress with "0", or the whole form also gets SB5.
    AddressChecks()
    {
        t.app.school.SchoolForm = u"G "_s;
        t.survey(u"INSERT INTO Satz01 (zSNR, B01WADR) VALUES ('100001', '1')"_s);
    }

    void add(const Address& a)
    {
        t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02STR, B02HNR, B02PLZ, B02ORT, B02SITZ, B02STA, B02ART, "
                 u"B02DAT, B02VOR, B02VORDAT) VALUES ('100001', ?, ?, ?, ?, ?, ?, ?, ?, '2023', ?, '2023')"_s,
                 {a.key, a.street, a.number, a.postcode, a.town, a.seat, a.site, a.kind, a.origin});
    }
    // The counter gives each class row its own K81SatzID. An empty part is stored as NULL, which
    // stands for a whole class, and key links the class to the address with the same B02MERKMAL.
    void addClass(const QString& grade, const QString& letter, const QString& key, const QString& part = {})
    {
        t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81TK, K81ADKZ) VALUES (?, '100001', ?, ?, ?, ?)"_s,
                 {++m_classId, grade, letter, part.isEmpty() ? QVariant() : QVariant(part), key});
    }
    void singleAddress(const QString& mark)
    {
        t.survey(u"UPDATE Satz01 SET B01WADR = ? WHERE zSNR = '100001'"_s, {mark});
    }

    struct Stored {
        QString id;
        QString symbol;
        QString info;
        QString art;
    };
    // Sorting by ID and then Symbol fixes the order, so tests can compare whole lists and use
    // positions. Symbols are trimmed before they are compared with the codes.
    QList<Stored> findings()
    {
        QList<Stored> out;
        auto rs = t.app.db.AdminDb->openRecordset(
            u"Select ID, Symbol, Info, ART From PlausiTabelle Where zSNR = '100001' And Beleg = 22 Order By ID, Symbol"_s);
        for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
            out.append({r.value(0).toString(), r.value(1).toString().trimmed(), r.value(2).toString(),
                        r.value(3).toString()});
        return out;
    }
    QStringList codesOf(const QString& id)
    {
        QStringList out;
        for (const Stored& s : findings())
            if (s.id == id)
                out.append(s.symbol);
        return out;
    }
    // A failed read gives 99, which differs from both values the tests expect: 0 for not checked
    // and -1 after a complete run.
    int flag()
    {
        const auto column = plausi::BelegFlagColumn(kAddressFlagCode);
        const auto v = t.app.db.AdminDb->scalar(u"Select "_s + *column + u" From PLTabelle"_s);
        return v.ok() ? v.value().toInt() : 99;
    }

    InstalledSchool t;
    int m_classId = 0;
};

// The one address that passes every check: own, kind 1, seat, one class, and
// the school marked as having one address.
TEST_F(AddressChecks, ASoundSingleAddressHasNoFinding)
{
    add({});
    addClass(u"05"_s, u"a"_s, u"A"_s);
    RunAddressChecks(t.app, plausi::CheckRunMode::AllRecords);
    EXPECT_TRUE(findings().isEmpty());
    singleAddress(u"0"_s);
    RunAddressChecks(t.app, plausi::CheckRunMode::AllRecords);
    // Only the school's mark has changed. One address is stored but the mark no longer says so,
    // which gives SB4 on the whole form, and the exact list shows that nothing else was added to
    // it.
    EXPECT_EQ(codesOf(u"Adressen gesamt"_s), QStringList{u"SB4"_s});
}

// Per check: a set of addresses that fails it and one that passes it. The
// expected Id is the address key, or the whole form's.
TEST_F(AddressChecks, EachCheckFailsAndPasses)
{
    using Setup = std::function<void(AddressChecks&)>;
    // Stores the address and, unless told otherwise, class 05a under the same key, so that a
    // missing class (SB2) appears only where a case asks for it. The address is captured by value
    // because the returned setup runs later, from the table.
    const auto with = [](Address a, bool withClass = true) {
        return [a, withClass](AddressChecks& f) {
            f.add(a);
            if (withClass)
                f.addClass(u"05"_s, u"a"_s, a.key);
        };
    };
    // Each field broken here would give a finding on an address with origin 0. With origin 1 the
    // same values pass, so this one address serves as the passing side of SA2 to SA6 and SB6.
    Address predefinedBad;
    predefinedBad.origin = 1;
    predefinedBad.street = QString();
    predefinedBad.number = QString();
    predefinedBad.postcode = u"99999"_s;
    predefinedBad.town = u"Nirgendwo"_s;
    predefinedBad.site = u"00"_s;
    // The key is also the Id of the finding, so the passing address for SA1 needs the key "1" as
    // well. Otherwise the test would look under an Id that no address has.
    Address predefinedKeyless = predefinedBad;
    predefinedKeyless.key = u"1"_s;
    const auto changed = [](std::function<void(Address&)> change) {
        Address a;
        change(a);
        return a;
    };
    // Each row names a code, the Id it is filed under, and a setup for either outcome. SB6 is
    // about postcode and town together: Neuss fails with 40210 where Düsseldorf passes, while the
    // unknown town Nirgendwo fails SA6. SB2 asks for a class at kinds 1 and 9 but not at kind 3. A
    // new check belongs here with both setups, and its Id is the address key or "Adressen gesamt".
    const struct {
        const char* code;
        const char16_t* id;
        Setup failing;
        Setup passing;
    } cases[] = {
        {"SA1", u"1", with(changed([](Address& a) { a.key = u"1"_s; })), with(predefinedKeyless)},
        {"SA2", u"A", with(changed([](Address& a) { a.site = u"00"_s; })), with(changed([](Address& a) { a.site = u"07"_s; }))},
        {"SA2", u"A", with(changed([](Address& a) { a.site = u"x"_s; })), with(predefinedBad)},
        {"SA3", u"A", with(changed([](Address& a) { a.street = u""_s; })), with(predefinedBad)},
        {"SA4", u"A", with(changed([](Address& a) { a.number = u""_s; })), with(predefinedBad)},
        {"SA5", u"A", with(changed([](Address& a) { a.postcode = u"99999"_s; })), with(predefinedBad)},
        {"SA6", u"A", with(changed([](Address& a) { a.town = u"Nirgendwo"_s; })), with(predefinedBad)},
        {"SB6", u"A", with(changed([](Address& a) { a.town = u"Neuss"_s; })), with(predefinedBad)},
        {"SA9A", u"A", with(changed([](Address& a) { a.kind = u""_s; })), with({})},
        {"SA9B", u"A", with(changed([](Address& a) { a.kind = u"4"_s; })), with(changed([](Address& a) { a.kind = u"9"_s; }))},
        {"SA15", u"A", with(changed([](Address& a) { a.seat = u"2"_s; })), with(changed([](Address& a) { a.seat = u"0"_s; }))},
        {"SB2", u"A", with({}, false), with({})},
        {"SB2", u"A", with(changed([](Address& a) { a.kind = u"9"_s; }), false),
         with(changed([](Address& a) { a.kind = u"3"_s; }), false)},
        {"SB12", u"A", with(changed([](Address& a) { a.kind = u"6"_s; a.seat = u"0"_s; })),
         with(changed([](Address& a) { a.kind = u"6"_s; a.seat = u"0"_s; a.origin = 1; }))},
        {"SB20", u"A", with(changed([](Address& a) { a.kind = u"9"_s; })), with(changed([](Address& a) { a.kind = u"3"_s; }))},
        {"SA0", u"Adressen gesamt", [](AddressChecks&) {}, with({})},
        {"SB3", u"Adressen gesamt", with(changed([](Address& a) { a.kind = u"3"_s; })), with({})},
        {"SB21", u"Adressen gesamt", with(changed([](Address& a) { a.seat = u"0"_s; })), with({})},
        {"SB22", u"Adressen gesamt",
         [&](AddressChecks& f) {
             with({})(f);
             // B has its own number and the default seat "1", so the two addresses differ in place
             // but both claim the seat.
             with(changed([](Address& a) { a.key = u"B"_s; a.number = u"2"_s; }))(f);
         },
         with({})},
        {"SB5", u"Adressen gesamt",
         [&](AddressChecks& f) {
             with({})(f);
             with(changed([](Address& a) { a.key = u"B"_s; a.seat = u"0"_s; a.number = u"2"_s; }))(f);
         },
         [&](AddressChecks& f) {
             // A given-up address does not count as a second one.
             with({})(f);
             with(changed([](Address& a) { a.key = u"B"_s; a.seat = u"0"_s; a.kind = u"7"_s; a.origin = 1; }), false)(f);
         }},
    };
    for (const auto& c : cases) {
        for (bool fails : {true, false}) {
            // each case from an empty form
            t.survey(u"DELETE FROM Satz02 WHERE zSNR = '100001'"_s);
            // Classes and findings have to go as well as addresses. A class left over from the
            // previous setup would still count for key A and hide an expected SB2.
            t.survey(u"DELETE FROM Satz81 WHERE zSNR = '100001'"_s);
            t.admin(u"DELETE FROM PlausiTabelle WHERE zSNR = '100001'"_s);
            singleAddress(u"1"_s);
            (fails ? c.failing : c.passing)(*this);
            RunAddressChecks(t.app, plausi::CheckRunMode::AllRecords);
            // Only the code under test is looked for, since a setup may trigger others. The
            // passing address for SA15, for example, has seat "0" and so leaves the form without a
            // seat, which is SB21.
            EXPECT_EQ(codesOf(QString::fromUtf16(c.id)).contains(QString::fromLatin1(c.code)), fails)
                << c.code << (fails ? " failing" : " passing");
        }
    }
}

TEST_F(AddressChecks, SiteNeedsTwoClassesAtItsKindOneAddresses)
{
    add({});
    // B gets seat "0" and number 2 so that it neither claims a second seat nor shares its place
    // with A.
    add([] { Address a; a.key = u"B"_s; a.seat = u"0"_s; a.number = u"2"_s; return a; }());
    singleAddress(u"0"_s);
    addClass(u"05"_s, u"a"_s, u"A"_s, u"1"_s);
    addClass(u"05"_s, u"a"_s, u"A"_s, u"2"_s);  // part classes of one class count once
    RunAddressChecks(t.app, plausi::CheckRunMode::AllRecords);
    // Both part rows belong to 05a, so the site has one class instead of the two it needs, and
    // both of its addresses are reported. B also gets SB2 because no class carries its key.
    EXPECT_TRUE(codesOf(u"A"_s).contains(u"SB1"_s));
    EXPECT_TRUE(codesOf(u"B"_s).contains(u"SB1"_s));
    EXPECT_TRUE(codesOf(u"B"_s).contains(u"SB2"_s));

    addClass(u"06"_s, u"b"_s, u"B"_s);
    RunAddressChecks(t.app, plausi::CheckRunMode::AllRecords);
    // 05a at A and 06b at B now make two classes for site 01. The count covers the site, not the
    // single address, so one class at each is enough.
    EXPECT_FALSE(codesOf(u"A"_s).contains(u"SB1"_s));
    EXPECT_FALSE(codesOf(u"B"_s).contains(u"SB1"_s));

    // Another site has its own count.
    t.survey(u"UPDATE Satz02 SET B02STA = '02' WHERE zSNR = '100001' And B02MERKMAL = 'B'"_s);
    RunAddressChecks(t.app, plausi::CheckRunMode::AllRecords);
    // With B moved to site 02 each site is left with one class, and SB1 returns for both.
    EXPECT_TRUE(codesOf(u"A"_s).contains(u"SB1"_s));
    EXPECT_TRUE(codesOf(u"B"_s).contains(u"SB1"_s));
}

TEST_F(AddressChecks, DuplicateKeysAndAddressesNameThemInTheirInfo)
{
    // Three rows share the key A but differ in number. Only the first claims the seat, so the
    // repeated key is not mixed with a second seat.
    for (const char16_t* number : {u"1", u"2", u"3"}) {
        Address a;
        a.number = QString::fromUtf16(number);
        a.seat = number == std::u16string_view(u"1") ? u"1"_s : u"0"_s;
        add(a);
    }
    Address b;
    b.key = u"B"_s;
    b.seat = u"0"_s;
    add(b);  // same place as the first A
    Address gone;
    gone.key = u"C"_s;
    gone.seat = u"0"_s;
    gone.kind = u"6"_s;
    gone.origin = 1;
    add(gone);  // given up: not a duplicate place
    singleAddress(u"0"_s);
    RunAddressChecks(t.app, plausi::CheckRunMode::AllRecords);
    QStringList infos;
    for (const auto& f : findings())
        if (f.id == u"Adressen gesamt")
            infos.append(f.symbol + u": "_s + f.info);
    // Three rows with the key A give "A, A", one entry for each repeat after the first. The list
    // is searched for the whole string, so the wording and the number of entries must match
    // exactly.
    EXPECT_TRUE(infos.contains(u"SB7: Adressmerkmal: A, A"_s)) << infos.join(u" | ").toStdString();
    EXPECT_TRUE(infos.contains(u"SB8: Adresse: Düsseldorf Schulstraße 1"_s)) << infos.join(u" | ").toStdString();
    // The repeats are gathered into one finding for the form instead of one for each row.
    EXPECT_EQ(infos.filter(u"SB7"_s).size(), 1);
}

// --- the run ------------------------------------------------------------------------

TEST_F(AddressChecks, ModeOneWritesCountsAndFlagAndReplacesOldFindings)
{
    Address bad;
    bad.postcode = u"99999"_s;  // SA5 and SB6
    add(bad);
    addClass(u"05"_s, u"a"_s, u"A"_s);
    // Q has no address in Satz02, so its row disappears only if the run clears old findings for
    // the whole form. The row under Beleg 8 belongs to another form and has to survive.
    t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 22, 'Q', 'SA1', '1')"_s);
    t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 8, '05a', 'XX1', '1')"_s);
    RunAddressChecks(t.app, plausi::CheckRunMode::AllRecords);
    EXPECT_EQ(codesOf(u"A"_s), (QStringList{u"SA5"_s, u"SB6"_s}));
    EXPECT_TRUE(codesOf(u"Q"_s).isEmpty());
    EXPECT_EQ(t.adminCount(u"Select * From PlausiTabelle Where Beleg = 8"_s), 1);
    // SA5 counts as a hard error and SB6 as a must error, which gives the counts 1, 1 and 0.
    EXPECT_EQ(t.surveyValue(u"Select HFehler From Satz02 Where zSNR = '100001' And B02MERKMAL = 'A'"_s).toInt(), 1);
    EXPECT_EQ(t.surveyValue(u"Select MFehler From Satz02 Where zSNR = '100001' And B02MERKMAL = 'A'"_s).toInt(), 1);
    EXPECT_EQ(t.surveyValue(u"Select Hinweis From Satz02 Where zSNR = '100001' And B02MERKMAL = 'A'"_s).toInt(), 0);
    EXPECT_EQ(t.surveyValue(u"Select geprüft From Satz02 Where zSNR = '100001' And B02MERKMAL = 'A'"_s).toDate(), t.app.today());
    // The flag says that the run was completed, not that the form is free of errors: it is -1
    // although two findings were stored.
    EXPECT_EQ(flag(), -1);
}

TEST_F(AddressChecks, AnEmptySchoolGetsOnlyTheTwoWholeFormFindings)
{
    t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 22, 'A', 'SA1', '1')"_s);
    RunAddressChecks(t.app, plausi::CheckRunMode::AllRecords);
    const auto all = findings();
    // The old SA1 row for A must be gone too, although there is no address left to check under
    // that key.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(0).id, u"Adressen gesamt"_s);
    EXPECT_EQ(all.at(0).symbol, u"SA0"_s);
    EXPECT_EQ(all.at(1).symbol, u"SB21"_s);
    EXPECT_EQ(all.at(0).art, u"1"_s);  // the sample catalogue's class H
}

TEST_F(AddressChecks, ACancelAfterTheFirstAddressKeepsItsFindingsAndSetsNoFlag)
{
    Address a;
    a.number = QString();
    add(a);
    Address b;
    b.key = u"B"_s;
    b.number = QString();
    b.seat = u"0"_s;
    b.site = u"02"_s;
    add(b);
    t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 22, 'B', 'SA3', '1')"_s);
    t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 22, 'Adressen gesamt', "
            u"'SB5', '3')"_s);
    // Starting from 0 makes the last expectation meaningful, because a run that passed in spite of
    // the cancel would leave -1.
    ASSERT_TRUE(plausi::SetBelegCheckedFlag(t.app, 0, kAddressFlagCode).ok());

    struct NoWindows : plausi::data::OpenSurveyWindows {
        const plausi::data::SurveyWindowReader* window(const QString&) const override { return nullptr; }
    } windows;
    AddressRunDefinition def = AddressCheckRunDefinition(windows);
    // The abort window answers while the first address is checked.
    def.recordChecks.append({"CANCEL", [](AddressRun& run, const plausi::data::AddressCheckRow&) {
                                 run.app.UserCancelled = true;
                                 return true;
                             }});
    plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
    t.app.UserCancelled = false;
    EXPECT_TRUE(codesOf(u"A"_s).contains(u"SA4"_s));
    // A blank number would give B an SA4 as well. Finding only the older SA3 shows that B was
    // neither checked nor cleared.
    EXPECT_EQ(codesOf(u"B"_s), QStringList{u"SA3"_s});  // not reached: the old finding stays
    EXPECT_EQ(codesOf(u"Adressen gesamt"_s), QStringList{u"SB5"_s});
    EXPECT_EQ(flag(), 0);
}

// A window whose grid shows one address, and the view that receives the counts.
class FakeAddressWindow : public plausi::data::OpenSurveyWindows,
                          public plausi::data::SurveyWindowReader,
                          public plausi::data::SurveyGridReader,
                          public plausi::SurveyFormView {
public:
    const plausi::data::SurveyWindowReader* window(const QString& form) const override
    {
        return form == u"frmDependancen" ? this : nullptr;
    }
    const plausi::data::SurveyGridReader* grid(const QString& name) const override
    {
        return name == u"Grid1" ? this : nullptr;
    }
    std::optional<QString> textBox(const QString&, int) const override { return std::nullopt; }
    int currentRow() const override { return 1; }
    std::optional<QString> cellText(int row, const QString& column) const override
    {
        if (row != 1)
            return std::nullopt;
        // Column names are looked up in upper case, so the keys put into cells must be upper case
        // or they are never found.
        const auto it = cells.find(column.toUpper());
        return it == cells.end() ? std::optional<QString>(QString()) : std::optional<QString>(it->second);
    }
    int recordCount() const override { return 1; }
    void storeCounters(const plausi::RecordCounters& c) override { stored.append(c); }
    void showWholeFormButton(bool visible) override { shown.append(visible); }
    void paintWholeFormButton(quint32) override { ++painted; }

    std::map<QString, QString> cells;
    QList<plausi::RecordCounters> stored;
    QList<bool> shown;
    int painted = 0;
};

TEST_F(AddressChecks, ModeZeroWritesIntoTheWindowsCurrentRow)
{
    FakeAddressWindow w;
    // D exists only in the window, not in Satz02, so findings filed under D prove that the values
    // came from the grid. No class carries the key D, which accounts for SB2.
    w.cells = {{u"B02MERKMAL"_s, u"D"_s}, {u"B02STR"_s, u""_s},         {u"B02HNR"_s, u"4"_s},
               {u"B02PLZ"_s, u"40210"_s}, {u"B02ORT"_s, u"Düsseldorf"_s}, {u"B02SITZ"_s, u"1"_s},
               {u"B02STA"_s, u"01"_s},   {u"B02ART"_s, u"9"_s},         {u"B02VOR"_s, u"0"_s}};
    add({});  // another stored address: mode 0 leaves it alone
    const AddressRunDefinition def = AddressCheckRunDefinition(w);
    // The window is passed twice in effect: through the definition as the source of the values,
    // and here as the view that receives the counters.
    plausi::RunChecks(t.app, def, plausi::CheckRunMode::CurrentRecord, &w);
    ASSERT_EQ(w.stored.size(), 1);
    // SA3 (H), SB2 (M), SB20 (M); SB1 does not run with one address.
    EXPECT_EQ(w.stored.first().hard, 1);
    EXPECT_EQ(w.stored.first().must, 2);
    EXPECT_TRUE(w.shown.isEmpty());  // "Gesamtfehler" keeps its state
    EXPECT_EQ(codesOf(u"D"_s), (QStringList{u"SA3"_s, u"SB2"_s, u"SB20"_s}));
    EXPECT_TRUE(codesOf(u"Adressen gesamt"_s).isEmpty());
    EXPECT_EQ(t.surveyValue(u"Select HFehler From Satz02 Where zSNR = '100001' And B02MERKMAL = 'A'"_s).toInt(), 0);
}

// A check of the kind or the seat that fails in itself is told as any
// check's failure, records nothing and leaves the run unchecked.
TEST_F(AddressChecks, AFailureOfTheKindOrSeatChecksIsToldAndTheRunDoesNotPass)
{
    struct NoWindows : plausi::data::OpenSurveyWindows {
        const plausi::data::SurveyWindowReader* window(const QString&) const override { return nullptr; }
    } windows;
    const AddressRunDefinition def = AddressCheckRunDefinition(windows);
    AddressRun run(t.app, def, plausi::CheckRunMode::AllRecords);
    // The exception must not leave WithDiagnosticReport. It becomes a message naming the code and
    // sets checkThrew, while the list of findings stays empty.
    const auto throwing = []() -> bool { throw std::runtime_error("kaputt"); };
    EXPECT_FALSE(run.checkThrew());
    EXPECT_TRUE(WithDiagnosticReport(run, "SA9A", throwing));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, u"Fehler beim Ausführen des PL-Fehlers SA9A"_s);
    EXPECT_TRUE(run.checkThrew());
    EXPECT_TRUE(run.findings().isEmpty());
}

TEST_F(AddressChecks, TheTotalCheckFindsTheRegisteredRun)
{
    // The run is then fetched from the registry and called through it, so the test covers the
    // route of the total check and not a direct call to RunAddressChecks.
    RegisterAddressCheckRun();
    const auto& run = plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::Address];
    ASSERT_TRUE(static_cast<bool>(run));
    run(t.app, plausi::CheckRunMode::AllRecords);
    EXPECT_EQ(codesOf(u"Adressen gesamt"_s), (QStringList{u"SA0"_s, u"SB21"_s}));
}

// --- the assignment dialog's rules --------------------------------------------------------

class AddressAssignment : public AddressChecks {
protected:
    AddressAssignment()
    {
        add({});
        Address office;
        office.key = u"V"_s;
        office.kind = u"3"_s;
        add(office);
        // general classes: 05a whole, 06b in two parts; vocational names beside them
        const struct {
            int id;
            const char16_t *grade, *letter, *part, *name;
        } rows[] = {{1, u"05", u"a", nullptr, u"FOS1"}, {2, u"05", u"a", u"", u"FOS1"}, {3, u"06", u"b", u"1", u"BS2"},
                    {4, u"06", u"b", u"2", u"BS2"},     {5, u"07", u"c", nullptr, u"BS3"}};
        for (const auto& r : rows)
            t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81TK, K81XYKL) VALUES (?, '100001', ?, ?, ?, ?)"_s,
                     {r.id, QString::fromUtf16(r.grade), QString::fromUtf16(r.letter),
                      r.part ? QVariant(QString::fromUtf16(r.part)) : QVariant(), QString::fromUtf16(r.name)});
    }
    // Gives one character per class row in id order, with "-" for a row without a key. "AA---"
    // means that rows 1 and 2 have A and the other three have none.
    QString keys()
    {
        QString out;
        auto rs = t.app.db.SurveyDb->openRecordset(u"Select K81ADKZ From Satz81 Order By K81SatzID"_s);
        for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
            out += r.value(0).isNull() ? u"-"_s : r.value(0).toString();
        return out;
    }
};

TEST_F(AddressAssignment, TheFourStatementsByPartClassAndSchoolKind)
{
    // A general school finds the class by grade and letter, a vocational one by its name. Without
    // a part the whole class is matched: 05a and FOS1 both reach rows 1 and 2. With a part a
    // single row is reached: 06b part 2 is row 4, BS2 part 1 is row 3.
    const struct {
        bool vocational;
        SelectedClass selected;
        const char16_t* keys;
    } cases[] = {
        {false, {u"05"_s, u"a"_s, {}, {}}, u"AA---"},
        {false, {u"06"_s, u"b"_s, u"2"_s, {}}, u"---A-"},
        {true, {{}, {}, {}, u"FOS1"_s}, u"AA---"},
        {true, {{}, {}, u"1"_s, u"BS2"_s}, u"--A--"},
    };
    for (const auto& c : cases) {
        // Keys from the previous case would otherwise stay and spoil the comparison.
        t.survey(u"UPDATE Satz81 SET K81ADKZ = Null"_s);
        t.app.school.IsVocationalCollege = c.vocational;
        EXPECT_EQ(AssignAddressKey(t.app, u"A"_s, {c.selected}), AssignmentOutcome::Assigned);
        EXPECT_EQ(keys(), QString::fromUtf16(c.keys)) << c.vocational;
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(AddressAssignment, RefusalsChangeNothing)
{
    const QVector<SelectedClass> all = {{u"05"_s, u"a"_s, {}, {}}, {u"07"_s, u"c"_s, {}, {}}};
    const struct {
        const char16_t* key;
        AssignmentOutcome outcome;
        const char16_t* firstLine;
    } cases[] = {
        {u"", AssignmentOutcome::Refused, u"Sie haben keine Adresse ausgewählt!"},
        {u"1", AssignmentOutcome::Refused, u"Ihr Adressmerkmal ist kein Buchstabe von A bis Z,"},
        {u"a", AssignmentOutcome::Refused, u"Ihr Adressmerkmal ist kein Buchstabe von A bis Z,"},
        {u"V", AssignmentOutcome::NoAddress, u"Es gibt keine (aktive)Adresse mit diesem Merkmal!"},
        {u"Z", AssignmentOutcome::NoAddress, u"Es gibt keine (aktive)Adresse mit diesem Merkmal!"},
    };
    for (const auto& c : cases) {
        t.ui.messages.clear();
        EXPECT_EQ(AssignAddressKey(t.app, QString::fromUtf16(c.key), all), c.outcome);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_TRUE(t.ui.messages.first().text.startsWith(QString::fromUtf16(c.firstLine)));
        EXPECT_EQ(keys(), u"-----"_s);
    }
    // The key is the first character of the list entry, turned into a capital. AssignAddressKey
    // does not do this itself and refuses "a", so the choice has to pass through here first.
    EXPECT_EQ(ChosenAddressKey(u"b   40210 Düsseldorf"_s), u"B"_s);
    EXPECT_EQ(ChosenAddressKey(QString()), QString());
}

TEST_F(AddressAssignment, AFailingStatementChangesNoClass)
{
    // A class row that cannot be written stops the assignment before any other.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz81"_s, u"UPDATE"_s, u"NEW.K81SatzID = 5"_s);
    // 05a comes first and its rows could be written; the failure comes with row 5, class 07c. Five
    // dashes afterwards mean that the assignment takes effect for all selected classes or for
    // none.
    EXPECT_EQ(AssignAddressKey(t.app, u"A"_s, {{u"05"_s, u"a"_s, {}, {}}, {u"07"_s, u"c"_s, {}, {}}}),
              AssignmentOutcome::Failed);
    EXPECT_EQ(keys(), u"-----"_s);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().title, u"Adresse zuordnen"_s);
}

TEST_F(AddressAssignment, ListsOnlyAddressesWithSchoolOperation)
{
    // V is left out because of its kind. The entry has to begin with the key, since
    // ChosenAddressKey reads it from there.
    EXPECT_EQ(AssignableAddressEntries(t.app), QStringList{u"A   40210 Düsseldorf Schulstraße 1"_s});
    EXPECT_EQ(AssignmentLabelText(3, u"\n"_s),
              u"Sie haben 3 Klassen/Teilklassen ausgewählt\n\nBitte wählen Sie die Adresse aus, die diesen "
              u"Klassen/Teilklassen zugeordnet werden soll!"_s);
}

}  // namespace
