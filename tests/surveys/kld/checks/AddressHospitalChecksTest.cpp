// The control numbers per address against the classes taught there, and
// the hospital-school sheet of a school the directory lists with "KR".
#include "surveys/kld/checks/WholeFormHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::FormClass;
using surveys_testing::FormSchool;

namespace {

// Protected inheritance lets the tests call the harness functions directly. A case writes its rows
// through the helpers below and then calls run, which evaluates the checks against them and
// returns the findings as text. Rows build up within a test, so each further case starts with
// clearSchoolRows.
class AddressHospitalChecksTest : public ::testing::Test, protected surveys_testing::WholeFormHarness {
protected:
    // The number is a QVariant so that a row without a value can be stored as well as an int.
    void address(const char* key, const QVariant& pupils)
    {
        surveyRow(u"Satz88"_s, {{u"K88ADKZ"_s, QString::fromLatin1(key)}, {u"K88S"_s, pupils}});
    }

    // The parallel class letter comes from the id: 9101 % 26 is 1 and gives "b", 9102 gives "c".
    // Ids in one case must therefore not differ by a multiple of 26 if the letters are to differ,
    // and a negative id would leave the alphabet.
    void storedClass(qint64 id, const char* address, int pupils, const char* track = "")
    {
        surveyRow(u"Satz81"_s, {{u"K81SatzID"_s, id},
                                {u"K81JG"_s, u"E"_s},
                                {u"K81P"_s, QString(QChar(u'a' + static_cast<int>(id % 26)))},
                                {u"K81ADKZ"_s, QString::fromLatin1(address)},
                                {u"K81SGL"_s, QString::fromLatin1(track)},
                                {u"K81S"_s, pupils}});
    }

    // Totals and support figures alternate, in the same order as HospitalCase::row, so a row can
    // be passed through by index.
    void hospitalRow(double as, double asSbh, double bts, double btsSbh, double bvs, double bvsSbh)
    {
        surveyRow(u"Satz89"_s, {{u"K89AS"_s, as},
                                {u"K89ASSBH"_s, asSbh},
                                {u"K89BTS"_s, bts},
                                {u"K89BTSSBH"_s, btsSbh},
                                {u"K89BVS"_s, bvs},
                                {u"K89BVSSBH"_s, bvsSbh}});
    }
};

// One-letter forms are written with a trailing blank, as in "G " and "S ".
FormSchool Form(const char* form, int survey = 4)
{
    return FormSchool{.form = QString::fromLatin1(form), .survey = survey};
}

TEST_F(AddressHospitalChecksTest, NegativeControlNumbersAreListedByAddress)
{
    address("A", -1);
    address("C", 5);
    address("G", -4);
    // One finding names all the negative addresses, joined by a comma; C with 5 is left out.
    EXPECT_EQ(run(Form("G "), {}, "88H", Check88H), QStringList{u"88H|Adressmerkmal: A, G"_s});

    clearSchoolRows();
    address("B", -2);
    address("D", QVariant());  // loads as 0
    EXPECT_EQ(run(Form("WB"), {}, "88H", Check88H), QStringList{u"88H|Adressmerkmal: B"_s});

    // With no control numbers stored there is nothing to report.
    clearSchoolRows();
    EXPECT_TRUE(run(Form("G "), {}, "88H", Check88H).isEmpty());
}

// The sums come from the stored Satz81 rows, since run is given an empty class list. A has two
// classes, 20 + 5 = 25, so this also shows that classes are added up per address.
TEST_F(AddressHospitalChecksTest, ControlNumbersAgreeWithTheClassesOfEachAddress)
{
    storedClass(9101, "A", 20);
    storedClass(9102, "A", 5);
    storedClass(9103, "G", 12);
    address("A", 25);
    address("E", 0);  // an address without classes sums to 0
    address("G", 12);
    EXPECT_TRUE(run(Form("G "), {}, "88Z", Check88Z).isEmpty());

    clearSchoolRows();
    storedClass(9101, "A", 20);
    storedClass(9103, "G", 12);
    // Deviations count in both directions: A has 21 against 20, E has 1 against 0 and G has 11
    // against 12.
    address("A", 21);
    address("E", 1);
    address("G", 11);
    EXPECT_EQ(run(Form("G "), {}, "88Z", Check88Z), QStringList{u"88Z|Adressmerkmal: A, E, G"_s});

    clearSchoolRows();
    storedClass(9101, "A", 20);
    address("A", 19);
    EXPECT_EQ(run(Form("S "), {}, "88Z", Check88Z), QStringList{u"88Z|Adressmerkmal: A"_s});
}

// Classes of "Z01" do not count towards an address at a vocational college;
// elsewhere every class counts.
TEST_F(AddressHospitalChecksTest, VocationalCollegesLeaveZ01OutOfTheAddressSums)
{
    // The address holds 10 pupils in "A12" and 3 in "Z01". At "BK" only the 10 count, so 10 agrees
    // and 13 does not; at "G " the sum is 10 + 3 = 13 and 13 agrees.
    for (const auto& [form, controlNumber, fails] :
         std::vector<std::tuple<const char*, int, bool>>{{"BK", 10, false}, {"BK", 13, true}, {"G ", 13, false}}) {
        SCOPED_TRACE(form);
        clearSchoolRows();
        storedClass(9201, "A", 10, "A12");
        storedClass(9202, "A", 3, "Z01");
        address("A", controlNumber);
        EXPECT_EQ(run(Form(form), {}, "88Z", Check88Z),
                  fails ? QStringList{u"88Z|Adressmerkmal: A"_s} : QStringList());
    }
}

// The address key is bound: a key with a quote is an address like another.
TEST_F(AddressHospitalChecksTest, AnAddressKeyWithAQuoteIsCompared)
{
    storedClass(9301, "'", 4);
    // 5 against the 4 stored pupils forces a finding, which must show the quote unchanged.
    address("'", 5);
    EXPECT_EQ(run(Form("G "), {}, "88Z", Check88Z), QStringList{u"88Z|Adressmerkmal: '"_s});
}

// Builds a class that is handed to run, unlike storedClass, which writes a row. The lambda
// captures the bare pointers, so pass string literals.
ClassCheckRow Hospital(const char* track, int pupils, const char* focus = "KR")
{
    return FormClass(u"E"_s, u"a"_s, [=](ClassCheckRow& r) {
        r.K81SGL = QString::fromLatin1(track);
        r.K81S = pupils;
        r.K81FSP = QString::fromLatin1(focus);
    });
}

// The code serves twice, as the id given to run and as the whole expected finding, because these
// checks add no further text. The name only labels a failure.
struct HospitalCase {
    const char* name;
    std::array<double, 6> row;  // AS, ASSBH, BTS, BTSSBH, BVS, BVSSBH
    QVector<ClassCheckRow> classes;
    const char* code;
    ClassFormFn check;
    bool fails;
};

TEST_F(AddressHospitalChecksTest, HospitalSheetAtASchoolListedWithKR)
{
    // The class most cases share: 12 pupils in track "AB" with focus "KR", and no "BT" or "BV"
    // class beside it.
    const QVector<ClassCheckRow> ab = {Hospital("AB", 12)};
    // Each case runs one check only, so a sheet may break other rules without disturbing the
    // result. For 89SZ1 the averages are summed first and then rounded half to even: 12.5 gives
    // 12, 13.5 gives 14, and 6 + 3.2 + 2.6 = 11.8 gives 12. A finding is expected where the result
    // is 12, the pupils of the class, and none at 14.
    const std::vector<HospitalCase> cases = {
        {"89KAB without AB class", {3, 0, 0, 0, 0, 0}, {Hospital("BT", 3)}, "89KAB", Check89KAB, true},
        {"89KAB with AB class", {3, 0, 0, 0, 0, 0}, ab, "89KAB", Check89KAB, false},
        {"89KBT without BT class", {0, 0, 2, 0, 0, 0}, ab, "89KBT", Check89KBT, true},
        {"89KBT with BT class", {0, 0, 2, 0, 0, 0}, {Hospital("BT", 2)}, "89KBT", Check89KBT, false},
        {"89KBV without BV class", {0, 0, 0, 0, 1, 0}, ab, "89KBV", Check89KBV, true},
        {"89KBV with BV class", {0, 0, 0, 0, 1, 0}, {Hospital("BV", 1)}, "89KBV", Check89KBV, false},
        {"89KR all zero with a KR class", {0, 0, 0, 0, 0, 0}, ab, "89KR", Check89KR, true},
        {"89KR all zero without a KR class", {0, 0, 0, 0, 0, 0}, {Hospital("AB", 12, "LE")}, "89KR", Check89KR,
         false},
        {"89KR with an average", {0.5, 0, 0, 0, 0, 0}, ab, "89KR", Check89KR, false},
        {"89SZ1 12.4 against 12", {12.4, 0, 0, 0, 0, 0}, ab, "89SZ1", Check89SZ1, true},
        {"89SZ1 12.5 rounds to 12", {12.5, 0, 0, 0, 0, 0}, ab, "89SZ1", Check89SZ1, true},
        {"89SZ1 13.5 rounds to 14", {13.5, 0, 0, 0, 0, 0}, ab, "89SZ1", Check89SZ1, false},
        {"89SZ1 lines summed", {6, 0, 3.2, 0, 2.6, 0}, ab, "89SZ1", Check89SZ1, true},
        {"89SZ1 no averages", {0, 0, 0, 0, 0, 0}, {}, "89SZ1", Check89SZ1, false},
        {"89SZ2 support equals total", {4, 4, 0, 0, 0, 0}, ab, "89SZ2", Check89SZ2, true},
        {"89SZ2 support below total", {4, 3, 0, 0, 0, 0}, ab, "89SZ2", Check89SZ2, false},
        {"89SZ2 nothing entered", {0, 0, 0, 0, 0, 0}, ab, "89SZ2", Check89SZ2, false},
        {"89VA support above total", {2, 3, 0, 0, 0, 0}, ab, "89VA", Check89VA, true},
        {"89VA support at total", {3, 3, 0, 0, 0, 0}, ab, "89VA", Check89VA, false},
        {"89VBT support above total", {0, 0, 2, 2.5, 0, 0}, ab, "89VBT", Check89VBT, true},
        {"89VBT support below total", {0, 0, 2, 1, 0, 0}, ab, "89VBT", Check89VBT, false},
        {"89VBV support above total", {0, 0, 0, 0, 1, 1.5}, ab, "89VBV", Check89VBV, true},
        {"89VBV support below total", {0, 0, 0, 0, 1, 0}, ab, "89VBV", Check89VBV, false},
        {"89A is a number", {1, 0, 0, 0, 0, 0}, ab, "89A", Check89A, false},
        {"89BVS is a number", {0, 0, 0, 0, 0, 1}, ab, "89BVS", Check89BVS, false},
    };
    for (const HospitalCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearSchoolRows();
        // The "KR" entry has to be written again for every case, because clearSchoolRows has just
        // reset the school's data.
        directoryEntry(QVariant(), u"KR"_s);
        hospitalRow(c.row[0], c.row[1], c.row[2], c.row[3], c.row[4], c.row[5]);
        EXPECT_EQ(run(Form("S "), c.classes, c.code, c.check),
                  c.fails ? QStringList{QString::fromLatin1(c.code)} : QStringList());
    }
}

// Without the hospital-school condition (no "KR" entry, or a general
// school) and without a sheet row every 89 check passes.
TEST_F(AddressHospitalChecksTest, HospitalChecksNeedTheKREntryAndASpecialNeedsOrWaldorfSchool)
{
    // All the checks run together here, so an empty result shows that none of them reports.
    const QList<ClassFormCheck> all = {
        {"89A", Check89A},     {"89AS", Check89AS},   {"89BT", Check89BT},   {"89BTS", Check89BTS},
        {"89BV", Check89BV},   {"89BVS", Check89BVS}, {"89KAB", Check89KAB}, {"89KBT", Check89KBT},
        {"89KBV", Check89KBV}, {"89KR", Check89KR},   {"89SZ1", Check89SZ1}, {"89SZ2", Check89SZ2},
        {"89VA", Check89VA},   {"89VBT", Check89VBT}, {"89VBV", Check89VBV}};
    const QVector<ClassCheckRow> kr = {Hospital("AB", 12)};

    // A general school with a "KR" entry and a sheet that fails everywhere.
    directoryEntry(QVariant(), u"KR"_s);
    hospitalRow(12, 13, 1, 2, 1, 2);
    EXPECT_TRUE(run(Form("G "), kr, all).isEmpty());

    // A special-needs school without the entry.
    clearSchoolRows();
    // The sheet and classes stay the same as above; only the school form and the directory entry,
    // "LE" instead of "KR", differ.
    directoryEntry(QVariant(), u"LE"_s);
    hospitalRow(12, 13, 1, 2, 1, 2);
    EXPECT_TRUE(run(Form("S "), kr, all).isEmpty());

    // A special-needs school with the entry but no sheet row.
    clearSchoolRows();
    directoryEntry(QVariant(), u"KR"_s);
    EXPECT_TRUE(run(Form("S "), kr, all).isEmpty());

    // A Waldorf school with the entry gets the findings.
    clearSchoolRows();
    directoryEntry(QVariant(), u"KR"_s);
    hospitalRow(12, 13, 1, 2, 1, 2);
    // Only five checks report. There are averages for BT and BV but no such classes, and each
    // support figure is one above its total. The others stay silent, for example 89KAB because an
    // "AB" class exists, 89SZ1 because 12 + 1 + 1 = 14 is not 12, and 89SZ2 because the support
    // sum 17 is not 14.
    EXPECT_EQ(run(Form("FW"), kr, all), (QStringList{u"89KBT"_s, u"89KBV"_s, u"89VA"_s, u"89VBT"_s, u"89VBV"_s}));
}

}  // namespace
