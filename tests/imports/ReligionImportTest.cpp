/*
 * Exercises the import that counts pupils by religion and writes one Satz42 row per key for the
 * logged-in school. Pupils go into SIM in the admin database, ImportSCD011FromPupils adds them up,
 * and rows() reads the survey database back as short texts to compare. A test logs in first and
 * changes school flags only afterwards, because logIn sets them anew. A row of a second school
 * lies beside the tested ones, so a write that is not limited to the current school shows up. The
 * functions for codes, grades and dates are checked without a database.
 */
#include "imports/ReligionImport.h"

#include "ImportTestValues.h"

#include "imports/ImportContext.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"
#include "support/FakeForms.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using imports::ReligionCounter;
using testing_support::InstalledSchool;
using imports_testing::S;

namespace {

// One imported pupil; nullptr stands for Null.
struct Pupil {
    // The tests fill these fields with designated initializers, which C++ accepts only in
    // declaration order, so moving a field breaks the pupil lists below.
    const char* klasse = nullptr;
    const char* grade = nullptr;  // AktJahrgang
    const char* track = nullptr;  // Gliederung
    const char* focus = nullptr;  // Foerderschwerp
    const char* religion = nullptr;
    // "4" counts in both the total and the female column, while the "3" and "5" used below count
    // in the total alone.
    const char* gender = "3";
    const char* registered = nullptr;  // Relianmeldung
    const char* optedOut = nullptr;    // Reliabmeldung
    // A pupil of status 2 is counted; the tests use 8 for a leaver, who is not.
    int status = 2;
};

// The short names of the counter rows in the stored rows' texts.
const char* const kCounterNames[] = {"ER", "KR", "HR", "OR", "SO", "IR", "Andere",
                                     "OH", "Summe", "AbmER", "AbmKR", "AR", "ME"};

// A compound primary school is also a general school, so logIn sets two flags for it and one for
// each other kind.
enum class SchoolKind { General, CompoundPrimary, SpecialNeeds, Waldorf, Vocational };

class ReligionImportTest : public ::testing::Test {
protected:
    // Empties the tables the import reads and writes, so that a count can only come from what a
    // test inserts.
    void SetUp() override
    {
        t.admin(QStringLiteral("DELETE FROM SIM"));
        t.survey(QStringLiteral("DELETE FROM Satz42"));
        // Satz81 feeds the class sums S42KLDZ and S42KLDW when ImportSource is 5, so leftover
        // classes would change those columns.
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        // Another school's row, which no import may touch.
        t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S42FSP, S4222, S4231, HFehler) "
                                "VALUES ('100099', '05', NULL, 7, 7, 2)"));
        // With source 0 the import runs whichever sheets are open; the tests of the school-data
        // import set 5 themselves.
        imports::ImportContextOf(t.app).ImportSource = 0;
    }
    // Logs in and then overwrites the form and the kind flags, so the values of the case hold
    // whatever the login put there. Flags that a test changes by hand have to be set after this
    // call.
    void logIn(SchoolKind kind, const char* school, const char* form)
    {
        t.logIn(QLatin1String(school));
        auto& s = t.app.school;
        s.SchoolForm = QLatin1String(form);
        s.IsGeneralSchool = kind == SchoolKind::General || kind == SchoolKind::CompoundPrimary;
        s.IsCompoundSchool = kind == SchoolKind::CompoundPrimary;
        s.IsSpecialNeedsSchool = kind == SchoolKind::SpecialNeeds;
        s.IsWaldorfSchool = kind == SchoolKind::Waldorf;
        s.IsVocationalCollege = kind == SchoolKind::Vocational;
        // Pins the day that the import writes into erstellt, which keeps the date check
        // independent of the real clock.
        t.app.today = [] { return QDate(2023, 10, 16); };
    }
    // Adds to SIM without clearing it. A test that runs several imports deletes the old pupils
    // itself unless it wants them counted again.
    void addPupils(const std::vector<Pupil>& pupils)
    {
        for (const Pupil& p : pupils)
            t.admin(QStringLiteral("INSERT INTO SIM (Klasse, AktJahrgang, Gliederung, Foerderschwerp, Religion, "
                                   "Geschlecht, Relianmeldung, Reliabmeldung, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {S(p.klasse), S(p.grade), S(p.track), S(p.focus), S(p.religion), S(p.gender), S(p.registered),
                     S(p.optedOut), p.status});
    }
    // The school's religion rows as "SL/FSP/SGL: name all/female, ..." with
    // the counter rows that are not 0, ordered by key.
    QStringList rows(const QString& school)
    {
        QStringList out;
        // The explicit order makes the result comparable as a list; without it the rows could come
        // back in whatever sequence the database chose.
        auto rs = t.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT * FROM Satz42 WHERE zSNR = ? ORDER BY S42SL, S42FSP, S42SGL"), {school});
        EXPECT_TRUE(rs.ok());
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
            // Null becomes "-" and an empty text stays empty, so "05/-/-" and "05//-" are
            // different rows here. The import writes an empty S42FSP for a general school but
            // leaves S42SGL Null, and the expected texts rely on telling these apart.
            auto text = [&](const char* c) {
                const QVariant v = r.value(QLatin1String(c));
                return platform::db::isNull(v) ? QStringLiteral("-") : v.toString();
            };
            QStringList counts;
            // The index serves both as the enumerator and as the position in kCounterNames, so the
            // names have to follow the order of ReligionCounter and cover every index below
            // kReligionCounterCount.
            for (int i = 0; i < imports::kReligionCounterCount; ++i) {
                const auto [all, female] = imports::ReligionColumnsOf(static_cast<ReligionCounter>(i));
                const qint64 a = platform::db::toLong(r.value(all));
                const qint64 f = platform::db::toLong(r.value(female));
                // A counter is left out only when both numbers are 0, so a stray female count
                // without a total would still appear, for example as "ER 0/1".
                if (a || f)
                    counts << QStringLiteral("%1 %2/%3").arg(QLatin1String(kCounterNames[i])).arg(a).arg(f);
            }
            out << text("S42SL") + u'/' + text("S42FSP") + u'/' + text("S42SGL") + u": " + counts.join(u", ");
        }
        return out;
    }
    // Reads the school number at the time of the call, so it follows the latest login.
    QStringList rows() { return rows(t.app.school.CurrentSchoolNumber); }
    // The 7 in S4222 reads back as ER and the 7 in S4231 as Summe, the two values SetUp stored for
    // this school.
    void expectOtherSchoolUnchanged() { EXPECT_EQ(rows(QStringLiteral("100099")), QStringList{u"05/-/-: ER 7/0, Summe 7/0"_s}); }

    // GoogleTest builds a new fixture object for each TEST_F, so tests do not share this school.
    // Loops inside one test do share it and have to remove whatever would count in the next round.
    InstalledSchool t{QStringLiteral("100002")};
};

// Pins the three decisions made for each pupil: which counter a code belongs to, which grade forms
// the key, and whether the pupil has opted out.
TEST(ReligionCounting, CodesGradesAndOptingOut)
{
    struct Code {
        QVariant code;
        ReligionCounter counter;
    };
    // Codes are matched exactly and with case, so "er" falls to Other. Null, empty and two blanks
    // mean no denomination, but a single blank is an unknown code and also goes to Other. XO
    // shares the Orthodox counter with OR.
    const std::vector<Code> codes = {
        {S("ER"), ReligionCounter::Evangelical}, {S("KR"), ReligionCounter::Catholic},
        {S("HR"), ReligionCounter::Jewish},      {S("OR"), ReligionCounter::Orthodox},
        {S("XO"), ReligionCounter::Orthodox},    {S("SO"), ReligionCounter::SyrianOrthodox},
        {S("IR"), ReligionCounter::Islamic},     {S("XR"), ReligionCounter::Other},
        {S("ZZ"), ReligionCounter::Other},       {S("er"), ReligionCounter::Other},
        {S("IS"), ReligionCounter::Other},       {S("OH"), ReligionCounter::NoDenomination},
        {S("  "), ReligionCounter::NoDenomination}, {S(""), ReligionCounter::NoDenomination},
        {QVariant(), ReligionCounter::NoDenomination}, {S(" "), ReligionCounter::Other},
        {S("AR"), ReligionCounter::Alevi},       {S("ME"), ReligionCounter::Mennonite},
    };
    for (const Code& c : codes)
        EXPECT_EQ(imports::ReligionCounterOf(c.code), c.counter) << c.code.toString().toStdString();
    // The pair holds the column of the total first and that of the female pupils second, named
    // alike with a W at the end.
    EXPECT_EQ(imports::ReligionColumnsOf(ReligionCounter::Alevi), std::make_pair(u"S4239"_s, u"S4239W"_s));
    EXPECT_EQ(imports::ReligionColumnsOf(ReligionCounter::OptedOutCatholic), std::make_pair(u"S4236"_s, u"S4236W"_s));

    struct Grade {
        const char* grade;
        const char* klasse;
        const char* expected;
    };
    // A grade wins over the class name: "5" with class "10a" gives "05". Without a grade the class
    // name supplies it, where a digit followed by a letter is padded ("5a" gives "05") and
    // otherwise the first two characters are taken ("10B" gives "10", "JU1" gives "JU"). A class
    // named just "7" stays "7", although a grade "5" would be padded.
    const Grade grades[] = {
        {"5", "10a", "05"},  {"05", nullptr, "05"}, {"10", nullptr, "10"}, {"EF", nullptr, "EF"},
        {nullptr, "5A", "05"}, {nullptr, "5a", "05"}, {nullptr, "10B", "10"}, {nullptr, "5AB", "05"},
        {nullptr, "5ab", "05"}, {nullptr, "Q1", "Q1"}, {nullptr, "5-", "5-"}, {nullptr, "JU1", "JU"},
        {nullptr, "", ""},    {nullptr, "7", "7"},
    };
    for (const Grade& g : grades)
        EXPECT_EQ(imports::ReligionGradeOf(S(g.grade), S(g.klasse)), QLatin1String(g.expected))
            << (g.grade ? g.grade : "<Null>") << " " << (g.klasse ? g.klasse : "<Null>");

    struct OptOut {
        const char* registered;
        const char* optedOut;
        bool expected;
    };
    // Opting out counts when it is dated later than the registration, or when there is no
    // registration. The same day does not count: 01.08.2022 against 01.08.2022 is false, against
    // 02.08.2022 it is true. German and ISO dates are both read.
    const OptOut optOuts[] = {
        {nullptr, "01.02.2023", true},       {"", "01.02.2023", true},
        {"01.08.2022", nullptr, false},       {"01.08.2022", "", false},
        {"01.08.2022", "01.08.2022", false},  {"01.08.2022", "02.08.2022", true},
        {"02.08.2022", "01.08.2022", false},  {"2022-08-01", "2022-08-02", true},
        {"kein Datum", nullptr, false},  // a registration alone is never read
    };
    for (const OptOut& o : optOuts) {
        auto result = imports::OptedOutOfReligiousEducation(S(o.registered), S(o.optedOut));
        // The result holds a value only when the dates could be read, so the test stops here
        // before value() is called.
        ASSERT_TRUE(result.ok()) << (o.registered ? o.registered : "<Null>");
        EXPECT_EQ(result.value(), o.expected) << (o.registered ? o.registered : "<Null>") << " "
                                              << (o.optedOut ? o.optedOut : "<Null>");
    }
    // Once an opt-out date is present, both dates have to be readable; an invalid one on either
    // side gives an error, not a silent false.
    EXPECT_FALSE(imports::OptedOutOfReligiousEducation(S("01.08.2022"), S("32.13.2022")).ok());
    EXPECT_FALSE(imports::OptedOutOfReligiousEducation(S("irgendwann"), S("01.08.2022")).ok());
}

// Runs the same import for each kind of school, since the kind decides which pupil fields form the
// key of a row and what stands in for a missing one.
TEST_F(ReligionImportTest, EachSchoolKindCountsItsPupilsUnderItsKeys)
{
    struct Case {
        const char* what;
        // General schools key by grade, compound primary schools by grade and track, special-needs
        // and Waldorf schools by focus alone, and vocational colleges by track and focus, with the
        // track stored in S42SL.
        SchoolKind kind;
        // The number matters beyond selecting rows: Waldorf school 164264 gets no rows at all,
        // although its pupils resemble those of 100007.
        const char* school;
        // The form matters for vocational colleges: without a focus, SB stores "XX" while BK
        // stores an empty text.
        const char* form;
        // A missing focus is replaced by kind: a special-needs school stores "XX" for Null or
        // blanks. A Waldorf school stores "S" for a pupil with a focus and "A" for one without.
        std::vector<Pupil> pupils;
        QStringList expected;
    };
    // In the general school three pupils land in 05: ER by grade "5", KR by class "5A" and OH by
    // class "5AB". Two of them are female, hence Summe 3/2. ER and KR have opt-out counters, so
    // these two also give AbmER 1/1 and AbmKR 1/0, while the IR pupil in 06 who opted out adds
    // nothing beyond IR and Summe. An opted-out pupil still counts under the religion itself.
    const std::vector<Case> cases = {
        {"general school",
         SchoolKind::General,
         "100002",
         "GY",
         {{.klasse = "5a", .grade = "5", .religion = "ER", .gender = "4", .optedOut = "01.09.2023"},
          {.klasse = "5A", .religion = "KR", .registered = "01.08.2023", .optedOut = "02.08.2023"},
          {.klasse = "5AB", .religion = "OH", .gender = "4"},
          {.klasse = "10B", .religion = "XR", .registered = "01.08.2023", .optedOut = "01.08.2023"},
          {.klasse = "10c", .grade = "10", .religion = nullptr, .gender = "5"},
          {.klasse = "6a", .grade = "06", .track = "GY9", .religion = "IR", .gender = "4", .optedOut = "01.09.2023"},
          {.klasse = "9a", .religion = "ER", .status = 8},  // a leaver is no current pupil
          {.religion = "ER"}},                               // neither grade nor class
         {u"05//-: ER 1/1, KR 1/0, OH 1/1, Summe 3/2, AbmER 1/1, AbmKR 1/0"_s,
          u"06//-: IR 1/1, Summe 1/1"_s, u"10//-: Andere 1/0, OH 1/0, Summe 2/0"_s}},
        {"compound primary school",
         SchoolKind::CompoundPrimary,
         "100001",
         "G ",
         {{.klasse = "1a", .grade = "01", .track = "A01", .religion = "HR"},
          {.klasse = "1b", .grade = "01", .track = "A02", .religion = "SO", .gender = "4"},
          {.klasse = "1c", .grade = "01", .track = "A01", .religion = "AR"},
          {.klasse = "2a", .grade = "02", .religion = "ME"}},
         {u"01/-/A01: HR 1/0, Summe 2/0, AR 1/0"_s, u"01/-/A02: SO 1/1, Summe 1/1"_s, u"02/-/: Summe 1/0, ME 1/0"_s}},
        {"special-needs school",
         SchoolKind::SpecialNeeds,
         "100004",
         "S ",
         {{.grade = "03", .focus = "LE", .religion = "OR"},
          {.grade = "04", .focus = "LE", .religion = "XO", .gender = "4"},
          {.grade = "05", .focus = nullptr, .religion = "ER"},
          {.grade = "06", .focus = "  ", .religion = "ER", .registered = "01.08.2023", .optedOut = "09.08.2023"}},
         {u"/LE/-: OR 2/1, Summe 2/1"_s, u"/XX/-: ER 2/0, Summe 2/0, AbmER 1/0"_s}},
        {"Waldorf school",
         SchoolKind::Waldorf,
         "100007",
         "FW",
         {{.focus = "LE", .religion = "ER"}, {.focus = nullptr, .religion = "KR"}, {.focus = " ", .religion = "KR"}},
         {u"/A/-: KR 2/0, Summe 2/0"_s, u"/S/-: ER 1/0, Summe 1/0"_s}},
        {"the Waldorf school without markers",
         SchoolKind::Waldorf,
         "164264",
         "FW",
         {{.focus = "LE", .religion = "ER"}, {.focus = nullptr, .religion = "KR"}},
         {}},
        {"vocational college of form SB",
         SchoolKind::Vocational,
         "100005",
         "SB",
         {{.track = "A12", .focus = "LE", .religion = "ER"},
          {.track = nullptr, .focus = nullptr, .religion = "KR"},
          {.track = "A12", .focus = nullptr, .religion = "IR", .gender = "4"}},
         {u"A12/LE/-: ER 1/0, Summe 1/0"_s, u"A12/XX/-: IR 1/1, Summe 1/1"_s, u"B06/XX/-: KR 1/0, Summe 1/0"_s}},
        {"vocational college of form BK",
         SchoolKind::Vocational,
         "100005",
         "BK",
         {{.track = nullptr, .focus = nullptr, .religion = "KR"}},
         {u"B06//-: KR 1/0, Summe 1/0"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.admin(QStringLiteral("DELETE FROM SIM"));
        // Deletes the rows of this school alone. Number 100005 occurs in two cases, so rows of the
        // first would mix with the second, and the row of school 100099 has to survive for the
        // check at the end.
        t.survey(QStringLiteral("DELETE FROM Satz42 WHERE zSNR = ?"), {QLatin1String(c.school)});
        logIn(c.kind, c.school, c.form);
        // Stands in for a Null track at a vocational college, which is where the expected
        // "B06/XX/-" and "B06//-" come from.
        t.app.school.SchoolStructureCode = QStringLiteral("B06");
        addPupils(c.pupils);
        EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
        EXPECT_EQ(rows(), c.expected);
        EXPECT_TRUE(t.ui.messages.isEmpty());
        expectOtherSchoolUnchanged();
    }
}

// Checks the columns that rows() does not show: the marks a newly inserted row carries besides its
// counters.
TEST_F(ReligionImportTest, WrittenRowsAreMarkedNewAndUnchecked)
{
    logIn(SchoolKind::General, "100002", "GY");
    addPupils({{.grade = "05", .religion = "ER"}});
    EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
    auto rs = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz42 WHERE zSNR = '100002'"));
    // The order matters: value() may be asked for the end of the records only after ok() has held.
    ASSERT_TRUE(rs.ok() && !rs.value()->eof());
    auto& r = *rs.value();
    EXPECT_EQ(r.value(u"aktiv"_s).toBool(), true);
    // The creation day is the one logIn pinned in App::today.
    EXPECT_EQ(platform::db::toDateTime(r.value(u"erstellt"_s))->date(), QDate(2023, 10, 16));
    // A new row gets this fixed early date in geprüft, neither Null nor the day of the import.
    EXPECT_EQ(platform::db::toDateTime(r.value(u"geprüft"_s))->date(), QDate(1953, 3, 31));
    for (const char* column : {"S42KLDZ", "S42KLDW", "HFehler", "MFehler", "Hinweis"})
        EXPECT_EQ(r.value(QLatin1String(column)).toInt(), 0) << column;
    // S4237 is not among the columns the import counts, so a new row leaves it Null instead of 0.
    EXPECT_TRUE(platform::db::isNull(r.value(u"S4237"_s)));
}

// With no pupil to count, the import succeeds silently and leaves no row of zeros behind.
TEST_F(ReligionImportTest, AnEmptyImportWritesNothingForAnySchoolKind)
{
    // The deduced tuples hold the literals as const char*, so all four have one type, as the
    // braced list needs.
    for (auto [kind, school, form] :
         {std::tuple{SchoolKind::General, "100002", "GY"}, std::tuple{SchoolKind::SpecialNeeds, "100004", "S "},
          std::tuple{SchoolKind::Waldorf, "100007", "FW"}, std::tuple{SchoolKind::Vocational, "100005", "BK"}}) {
        logIn(kind, school, form);
        // SIM is not cleared between rounds, so the leavers pile up; that does no harm because
        // none of them is ever counted.
        addPupils({{.grade = "05", .religion = "ER", .status = 8}});  // only a leaver
        EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
        EXPECT_TRUE(rows().isEmpty()) << school;
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
    expectOtherSchoolUnchanged();
}

// Covers the merge with rows already stored: same key overwritten, new key inserted, key without
// pupils left alone.
TEST_F(ReligionImportTest, ExistingRowsOfTheKeysAreOverwrittenAndOthersKept)
{
    logIn(SchoolKind::General, "100002", "GY");
    // Row 05 starts with 9 ER and 3 others, 12 in all, and row 07 with 4 ER. Both have a Null
    // S42FSP, which the import has to treat like the empty one it forms itself, or it would add a
    // second row for 05.
    for (const char* values : {"'05', 9, 4, 3, 12, 2, 5, 3, 0", "'07', 4, 0, 0, 4, 0, 7, 1, 1"})
        t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S4222, S4222W, S4223, S4231, S4237, S42SORT, HFehler, "
                                "aktiv, geprüft) VALUES ('100002', %1, #5/2/2023#)")
                     .arg(QLatin1String(values)));
    addPupils({{.grade = "05", .religion = "KR"}, {.grade = "06", .religion = "ER"}});
    EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
    // Old counters are reset and not added to: of the former 9 and 3 in row 05 nothing is left
    // beside the one KR pupil. Row 07 has no pupils now and keeps its 4.
    EXPECT_EQ(rows(), (QStringList{u"05/-/-: KR 1/0, Summe 1/0"_s, u"06//-: ER 1/0, Summe 1/0"_s,
                                   u"07/-/-: ER 4/0, Summe 4/0"_s}));
    // The overwritten row keeps what the import does not count, and one
    // row per key stays.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT S4237 & '|' & S42SORT & '|' & HFehler FROM Satz42 "
                                           "WHERE zSNR = '100002' AND S42SL = '05'")),
              u"2|5|0"_s);
    // The row was stored as inactive; overwriting it switches it on.
    EXPECT_TRUE(platform::db::toBool(
        t.surveyValue(QStringLiteral("SELECT aktiv FROM Satz42 WHERE zSNR = '100002' AND S42SL = '05'"))));
    // The 1 shows that row 07 was not touched at all, whereas the HFehler 3 of row 05 was set back
    // to 0.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT HFehler FROM Satz42 WHERE zSNR = '100002' AND S42SL = '07'")).toInt(), 1);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz42"), QStringLiteral("100002")), 3);
    expectOtherSchoolUnchanged();

    // A second run on the same pupils gives the same rows.
    EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
    // The rows written by the first run are found again under their keys, including 06, which that
    // run inserted.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz42"), QStringLiteral("100002")), 3);
    EXPECT_EQ(rows().first(), u"05/-/-: KR 1/0, Summe 1/0"_s);
}

// A grade that is not accepted costs its pupils their row but does not fail the import: the others
// are stored and one message tells how many were turned away.
TEST_F(ReligionImportTest, RejectedGradesAreReportedPerSlotWithTheRunningTotal)
{
    logIn(SchoolKind::General, "100002", "GY");
    addPupils({{.klasse = "05a", .grade = "05", .religion = "ER"},
               {.klasse = "05b", .grade = "05", .religion = "ER"},
               {.klasse = "x", .grade = "ZZ", .religion = "KR"},
               {.klasse = "y", .grade = "ZZ", .religion = "KR", .gender = "4"},
               {.klasse = "z", .grade = "06", .religion = "ER"}});
    EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
    EXPECT_EQ(rows(), (QStringList{u"05//-: ER 2/0, Summe 2/0"_s, u"06//-: ER 1/0, Summe 1/0"_s}));
    // The two ZZ pupils share one slot and therefore one message.
    ASSERT_EQ(t.ui.messages.size(), 1);
    // The total is what has been counted up to and including the rejected slot: 2 pupils in 05
    // plus 2 in ZZ make 4. The pupil in 06 comes later and is missing from it, so the text does
    // not say 5.
    const auto& m = t.ui.messages.first();
    // The slots in the order their keys first came (by class): 05, ZZ, 06.
    EXPECT_EQ(m.text, u"Es wurden 2 von insgesamt 4 Schülern wegen falscher Schulgliederung oder falschem\r\n"
                      u"Jahrgang zurückgewiesen"_s);
    EXPECT_EQ(m.title, u"SCD011 Bitte beachten"_s);
    EXPECT_EQ(m.icon, platform::ui::Icon::Warning);
}

// Pupils whose key is empty are collected separately, so they neither show up as a row nor slip
// into the counts of the next key.
TEST_F(ReligionImportTest, PupilsWithoutAKeyKeepTheirOwnSlotAndAreNotStored)
{
    logIn(SchoolKind::General, "100002", "GY");
    // Ordered by class: "" first, then "6a"; without grade the class name
    // gives none.
    addPupils({{.klasse = "", .religion = "ER"}, {.klasse = "6a", .grade = "06", .religion = "KR"}});
    EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
    // The ER pupil has left no trace: row 06 shows KR 1 and a Summe of 1.
    EXPECT_EQ(rows(), QStringList{u"06//-: KR 1/0, Summe 1/0"_s});

    // At a vocational college such a slot is stored when it has a focus.
    t.admin(QStringLiteral("DELETE FROM SIM"));
    logIn(SchoolKind::Vocational, "100005", "BK");
    // Of the two pupils with an empty track, the one with focus LE is stored under "/LE/-" and the
    // one without any focus is dropped.
    addPupils({{.track = "", .focus = "LE", .religion = "ER"}, {.track = "", .focus = nullptr, .religion = "ER"},
               {.track = "A12", .focus = nullptr, .religion = "KR"}});
    EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
    EXPECT_EQ(rows(), (QStringList{u"/LE/-: ER 1/0, Summe 1/0"_s, u"A12//-: KR 1/0, Summe 1/0"_s}));
}

// Guards against a fixed upper limit on keys: 105 tracks have to give 105 rows.
TEST_F(ReligionImportTest, MoreThanAHundredKeysAreAllStored)
{
    logIn(SchoolKind::Vocational, "100005", "BK");
    // Pupil holds bare pointers, so these strings have to outlive addPupils. The vector is filled
    // completely before c_str() is taken, because growing it would move the strings and leave the
    // pointers dangling.
    std::vector<std::string> tracks;
    for (int i = 0; i < 105; ++i)
        tracks.push_back(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
    std::vector<Pupil> pupils;
    for (const std::string& track : tracks)
        pupils.push_back({.track = track.c_str(), .focus = "LE", .religion = "ER"});
    addPupils(pupils);
    EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz42"), QStringLiteral("100005")), 105);
    // S4231 holds the total of each row, so the sum shows that no pupil was lost or counted twice.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Sum(S4231) FROM Satz42 WHERE zSNR = '100005'")).toInt(), 105);
}

// An unreadable date stops the whole import, even though the pupil in 05 could have been counted.
TEST_F(ReligionImportTest, ADateThatCannotBeReadIsShownAndNothingIsWritten)
{
    logIn(SchoolKind::General, "100002", "GY");
    t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S4222, S4231) VALUES ('100002', '05', 3, 3)"));
    addPupils({{.grade = "05", .religion = "KR"},
               {.grade = "06", .religion = "ER", .registered = "01.08.2023", .optedOut = "im Mai"}});
    EXPECT_FALSE(imports::ImportSCD011FromPupils(t.app).ok());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages.first().text.contains(u"im Mai"_s)) << t.ui.messages.first().text.toStdString();
    EXPECT_TRUE(t.ui.messages.first().title.isEmpty());
    // The stored row still has its ER 3; no KR from the readable pupil has reached it.
    EXPECT_EQ(rows(), QStringList{u"05/-/-: ER 3/0, Summe 3/0"_s});
}

// The rows are written as a unit. Only the insert for 07 is made to fail, and the row for 05 must
// not remain either.
TEST_F(ReligionImportTest, AFailingWriteStoresNoneOfTheRows)
{
    logIn(SchoolKind::General, "100002", "GY");
    addPupils({{.grade = "05", .religion = "KR"}, {.grade = "07", .religion = "ER"}});
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW.S42SL = '07'"));
    EXPECT_FALSE(imports::ImportSCD011FromPupils(t.app).ok());
    EXPECT_TRUE(rows().isEmpty());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_FALSE(t.ui.messages.first().text.isEmpty());
    expectOtherSchoolUnchanged();
}

// Shows how the import source and the open windows decide whether religions are counted and
// whether a notice appears.
TEST_F(ReligionImportTest, TheSchoolDataImportFollowsTheOpenSheets)
{
    using testing_support::FakeWindow;
    const QString notice = u"Für diese Daten ist kein Import möglich!"_s;
    const char* const kReligionStatus = "Importiere Religionszugehörigkeiten";
    struct Case {
        const char* what;
        // 0 is the overview import, 5 the school-data import and 2 the class-data import, which
        // does nothing here.
        int source;
        bool adultEducation;
        QStringList windows;
        // One pupil is staged per case, so a build leaves exactly one row.
        bool builds;
        bool notice;
        const char* status = nullptr;  // the status text shown while counting
    };
    // Under source 5 the window frmSCD011_1, in any letter case, starts the count, and sheets 2,
    // 3, 5 and 7 bring the notice; with both open, both happen. Sheet 6 alone does neither. An
    // adult-education college shows the status text and the notice but gets no rows.
    const std::vector<Case> cases = {
        {"overview import", 0, false, {}, true, false, "Importiere SCD011"},
        {"overview import with sheets open", 0, false, {u"frmSCD011_2"_s}, true, false, "Importiere SCD011"},
        {"school-data import, religion window", 5, false, {u"frmSCD011_1"_s}, true, false, kReligionStatus},
        {"school-data import, religion window in any case", 5, false, {u"FRMSCD011_1"_s}, true, false, kReligionStatus},
        {"school-data import, no sheet", 5, false, {}, false, false},
        {"school-data import, sheet 6 alone", 5, false, {u"frmSCD011_6"_s}, false, false},
        {"school-data import, sheet 2", 5, false, {u"frmSCD011_2"_s}, false, true},
        {"school-data import, sheet 3", 5, false, {u"frmSCD011_3"_s}, false, true},
        {"school-data import, sheet 5", 5, false, {u"frmSCD011_5"_s}, false, true},
        {"school-data import, sheet 7", 5, false, {u"frmSCD011_7"_s}, false, true},
        {"school-data import, religion window and sheet 7", 5, false, {u"frmSCD011_1"_s, u"frmSCD011_7"_s}, true, true,
         kReligionStatus},
        {"adult-education college, religion window", 5, true, {u"frmSCD011_1"_s}, false, true, kReligionStatus},
        {"class-data import", 2, false, {u"frmSCD011_1"_s}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.survey(QStringLiteral("DELETE FROM Satz42 WHERE zSNR = '100002'"));
        t.ui.messages.clear();
        t.ui.statusHistory.clear();
        logIn(SchoolKind::General, "100002", "GY");
        // Assigned in every round, so the one case that sets it does not leak into the next.
        t.app.school.IsAdultEducationCollege = c.adultEducation;
        if (c.adultEducation)
            t.app.school.IsGeneralSchool = false;
        imports::ImportContextOf(t.app).ImportSource = c.source;
        t.admin(QStringLiteral("DELETE FROM SIM"));
        addPupils({{.grade = "05", .religion = "ER"}});
        // The windows live until the end of the round, so the import sees them and the next case
        // starts without them. Holding them by pointer keeps each one in place when the vector
        // grows.
        std::vector<std::unique_ptr<FakeWindow>> windows;
        for (const QString& name : c.windows)
            windows.push_back(std::make_unique<FakeWindow>(t.app.forms, name));

        // Success is expected in every case: the notice is information, not a failure.
        EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
        EXPECT_EQ(rows().size(), c.builds ? 1 : 0);
        if (c.notice) {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.messages.first().text, notice);
            // The title is padded with 19 blanks before and 7 after the word, and they are part of
            // the expected text.
            EXPECT_EQ(t.ui.messages.first().title, QString(19, u' ') + u"Hinweis" + QString(7, u' '));
            EXPECT_EQ(t.ui.messages.first().icon, platform::ui::Icon::Warning);
        } else {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        }
        EXPECT_FALSE(t.ui.busyCursor);
        if (c.status) {
            // The history is searched because the final text has replaced this one by the time the
            // import returns.
            EXPECT_TRUE(t.ui.statusHistory.contains(QString::fromUtf8(c.status) + u", bitte warten..."));
            EXPECT_EQ(t.ui.statusLine, u"Bereit"_s);
        } else {
            EXPECT_TRUE(t.ui.statusHistory.isEmpty());
        }
    }
}

// With the religion window open, the school-data import also copies the class sums from Satz81
// into the religion rows.
TEST_F(ReligionImportTest, TheSchoolDataImportTakesTheClassPupilsWhenTheSchoolHasClasses)
{
    testing_support::FakeWindow religion(t.app.forms, u"frmSCD011_1"_s);
    imports::ImportContextOf(t.app).ImportSource = 5;
    logIn(SchoolKind::General, "100002", "GY");
    addPupils({{.grade = "05", .religion = "ER"}, {.grade = "05", .religion = "KR", .gender = "4"}});

    EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
    // Satz81 has no rows yet, so the class sum stays 0 beside the 2 pupils counted.
    EXPECT_EQ(t.surveyValue(u"SELECT S42KLDZ & '|' & S4231 FROM Satz42 WHERE zSNR = '100002'"_s), u"0|2"_s);

    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81JG, K81P, K81S, K81SW) VALUES ('100002', '05', 'a', 25, 12)"));
    EXPECT_TRUE(imports::ImportSCD011FromPupils(t.app).ok());
    // The class brings 25 pupils, 12 of them female, into the two class columns, while Summe still
    // comes from the 2 pupils in SIM.
    EXPECT_EQ(t.surveyValue(u"SELECT S42KLDZ & '|' & S42KLDW & '|' & S4231 FROM Satz42 WHERE zSNR = '100002'"_s),
              u"25|12|2"_s);

    // A build that fails (shown) leaves the rows as they were: the class sums
    // are not taken over them as if the import had run.
    t.survey(QStringLiteral("UPDATE Satz81 SET K81S = 30 WHERE zSNR = '100002'"));
    // Grade 07 has no row yet, so the build has to insert one, which is the operation made to fail
    // next.
    addPupils({{.grade = "07", .religion = "ER"}});
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("INSERT"));
    t.ui.messages.clear();
    EXPECT_FALSE(imports::ImportSCD011FromPupils(t.app).ok());
    ASSERT_EQ(t.ui.messages.size(), 1);
    // A class sum taken after the failed build would show 30 here instead of 25.
    EXPECT_EQ(t.surveyValue(u"SELECT S42KLDZ & '|' & S42KLDW & '|' & S4231 FROM Satz42 WHERE zSNR = '100002'"_s),
              u"25|12|2"_s);
}

}  // namespace
