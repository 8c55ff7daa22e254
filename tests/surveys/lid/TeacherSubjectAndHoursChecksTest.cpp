// The checks of the Fachrichtung and training-subject rows, of the teachers
// with the Lehramt codes 56 to 70, and of the required weekly hours.
#include "surveys/lid/checks/TeacherCheckRun.h"

#include "TeacherCheckCall.h"
#include "TeacherFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "support/InstalledSchool.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace surveys::lid::checks;
using lid_testing::L;
using lid_testing::Recorded;
using lid_testing::SetSchool;
using plausi::CheckRunMode;

namespace {

// A teacher with its active detail rows, code "AB" unless given.
struct SubjectTeacher {
    // The texts are handed to L when the record is built, and the struct keeps bare pointers, so a
    // string passed in must outlive the case table. Literals do; computed texts need a holder of
    // their own.
    const char* code = "AB";
    const char* RV = "";
    const char* BA = "";
    const char* AND = "";
    // The required weekly hours as the text of the field, with a decimal comma ("25,5"). Cases
    // also pass "" and "x" to show what a check does with hours that are no number. The unit
    // follows the school's hour model, so "1147,5" belongs to a case in minutes.
    const char* PS = "0";
    std::vector<const char*> la;
    std::vector<std::pair<const char*, const char*>> fr;  // L63FR, L63FRQ
    std::vector<std::pair<const char*, const char*>> lb;  // L64LB, L64LBQ
    // Hours come first and the reason second, the order in which satz65 takes them. They are in
    // the unit of the hour model: 4 lesson hours are {4, "620"} in one model and {180, "620"} in
    // the other.
    std::vector<std::pair<double, const char*>> activities;  // L65ES, L65EG
    std::vector<const char*> reasons;  // L67WG
};

// Builds the record in memory and stores nothing. Child rows repeat the teacher's code, as the
// stored ones do. Tests of stored rows pass an empty SubjectTeacher, so the record supplies just
// the code "AB" and whatever is found must come from the database.
TeacherRecord SubjectRecord(const SubjectTeacher& t)
{
    TeacherRecord r;
    r.teacher.L61LEHK = L(t.code);
    r.teacher.L61RV = L(t.RV);
    r.teacher.L61BA = L(t.BA);
    r.teacher.L61AND = L(t.AND);
    r.teacher.L61PS = L(t.PS);
    for (const char* la : t.la)
        r.children.satz62.append({r.teacher.L61LEHK, L(la)});
    for (const auto& [fr, q] : t.fr)
        r.children.satz63.append({r.teacher.L61LEHK, L(fr), L(q)});
    for (const auto& [lb, q] : t.lb)
        r.children.satz64.append({r.teacher.L61LEHK, L(lb), L(q)});
    for (const auto& [hours, eg] : t.activities)
        r.children.satz65.append({r.teacher.L61LEHK, hours, L(eg)});
    // Reduced-hours rows get 0 hours here because these cases depend on the reason alone. Tests
    // that need hours in Satz66 or Satz67 append those rows to the finished record themselves.
    for (const char* wg : t.reasons)
        r.children.satz67.append({r.teacher.L61LEHK, 0, L(wg)});
    return r;
}

struct SubjectCase {
    const char* code;
    // The two-character school form. One-letter forms keep their trailing blank, as in "G ", and
    // are passed on like that.
    const char* form;
    SubjectTeacher teacher;
    // True expects exactly one finding with an empty detail text, false expects none. A check that
    // records twice or adds a detail cannot be tested with this struct; such tests bring their own
    // case type with a list of findings.
    bool records;
    int units = 1;  // lesson hours (1) or minutes (45)
};

// Sets the school anew for each row, since form and hour model may change from one row to the
// next, then runs the single check named by the row on a record built from its teacher.
// loadRuleTables is for checks that compare with key tables the test has changed.
void RunSubjectCases(core::App& app, const std::vector<SubjectCase>& cases, bool loadRuleTables = false)
{
    // Counts from 0 in the order of the case table, so a failure message such as "row 3 AC5 at 'G
    // '" leads to the fourth entry even where several entries share code and form.
    int row = 0;
    for (const SubjectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code << " at '" << c.form << "'");
        SetSchool(app, c.form, c.units);
        if (loadRuleTables) {
            // The school form and the hour model select the rows.
            for (const char* table : {"ZulPflichtstundenSoll", "ZulQualifikation", "Fachrichtung"})
                plausi::State(app).rules.release(QString::fromLatin1(table));
            // Has to follow both SetSchool and the release above: the load selects by the form and
            // hour model just set. Loading before SetSchool would select the rows for the settings
            // of the previous case.
            EXPECT_TRUE(plausi::LoadRuleTablesOf(app, plausi::RuleTableRun::Teachers).ok());
        }
        const QStringList recorded = Recorded(app, QString::fromLatin1(c.code), SubjectRecord(c.teacher));
        // Compares the whole list instead of looking for the code in it, so a second finding or an
        // unexpected detail text fails too. For AC5 the expected list is "AC5|", with nothing
        // after the bar.
        EXPECT_EQ(recorded, c.records ? QStringList{QString::fromLatin1(c.code) + u'|'} : QStringList());
    }
}

// Each check gets a case that records and neighbours that differ in one or two inputs and do not.
// AC5 at "BK" with Lehramt 30 records, and adding Fachrichtung 50 silences it; AC6 does the same
// at "G " with Lehramt 20 and subject D.
TEST(TeacherSubjectAreaChecksTest, TheActiveFachrichtungAndTrainingSubjectRows)
{
    testing_support::TestApp t;
    // Points easy to miss in the table: for BL4 the qualifications matter as well as the subjects,
    // so KR 2 with ER 3 records nothing, and at "BK" an empty and a blank qualification count as
    // equal. BL5 trims the employment kind, as " G " records. In DH8 a second row with a blank
    // subject is enough to make BE record.
    RunSubjectCases(t.app, {
        {"AC5", "BK", {.la = {"30"}}, true},
        {"AC5", "BK", {.la = {"30"}, .fr = {{"50", "1"}}}, false},
        {"AC5", "G ", {.la = {"20"}}, false},
        {"AC5", "G ", {.la = {"31"}}, true},
        {"AC5", "G ", {.la = {"08"}, .fr = {{"01", ""}}}, false},
        {"AC5", "FW", {.la = {"08"}}, false},
        {"AC6", "G ", {.la = {"20"}}, true},
        {"AC6", "G ", {.lb = {{"D", "1"}}}, false},
        {"AC6", "BK", {.la = {"30"}}, false},
        {"AC6", "BK", {.la = {"70"}}, true},
        {"AC6", "FW", {}, false},
        {"BL3", "G ", {.la = {"20"}, .lb = {{"AE", ""}}}, true},
        {"BL3", "G ", {.la = {"08"}, .lb = {{"AE", ""}}}, false},
        {"BL3", "G ", {.la = {"20"}, .lb = {{"D", ""}}}, false},
        {"BL4", "G ", {.lb = {{"KR", "1"}, {"ER", "1"}}}, true},
        {"BL4", "BK", {.lb = {{"KR", "1"}, {"ER", "1"}}}, false},
        {"BL4", "BK", {.lb = {{"KR", ""}, {"ER", " "}}}, true},
        {"BL4", "G ", {.lb = {{"KR", "2"}, {"MU", "2"}}}, false},
        {"BL4", "G ", {.lb = {{"KR", "2"}, {"ER", "3"}}}, false},
        {"BL4", "FW", {.lb = {{"KR", "2"}, {"ER", "2"}}}, false},
        {"BL5", "G ", {.BA = " G ", .lb = {{"D", ""}}}, true},
        {"BL5", "G ", {.BA = "G", .lb = {{"MU", ""}}}, false},
        {"BL5", "G ", {.BA = "G", .lb = {{"KR", ""}}}, false},
        {"BL5", "G ", {.BA = "V"}, false},
        {"BL7", "G ", {.lb = {{"MB", "1"}}}, true},
        {"BL7", "G ", {.lb = {{"MB", "3"}, {"MB", "9"}}}, false},
        {"DH8", "G ", {.la = {"64"}, .lb = {{"BE", ""}, {"", ""}}}, true},
        {"DH8", "FW", {.la = {"65"}, .lb = {{"D", ""}}}, true},
        {"DH8", "G ", {.la = {"64"}, .lb = {{"BE", ""}}}, false},
        {"DH8", "G ", {.la = {"20"}, .lb = {{"D", ""}}}, false},
    });
}

// The rows of a teacher with their Null values, inactive ones too.
void StoreRows(testing_support::InstalledSchool& t, int table, const QString& code,
               const std::vector<std::pair<QVariant, QVariant>>& rows)
{
    // The columns are chosen by the table number, and a number other than 63 is treated as 64.
    // Another child table would need its own column names here.
    const QString first = table == 63 ? QStringLiteral("L63FR") : QStringLiteral("L64LB");
    const QString second = table == 63 ? QStringLiteral("L63FRQ") : QStringLiteral("L64LBQ");
    // Empties the table for all teachers and schools, so a case sees its own rows and none of the
    // previous case. Calling this twice replaces the first set of rows; it does not add to them.
    t.survey(u"DELETE FROM Satz" + QString::number(table));
    for (const auto& [a, b] : rows)
        lid_testing::AddChild(t, table, QStringLiteral("100001"), 1, code,
                              {{first, a}, {second, b}, {QStringLiteral("aktiv"), false}});
}

// AD421 to AD442 are run against rows in the database, all stored as inactive. The record passed
// in has no child rows, so a check that looked there would find nothing and the expected lists
// would not be met.
TEST(TeacherSubjectAreaChecksTest, EveryStoredRowRecordsWithItsDetailText)
{
    testing_support::InstalledSchool t;
    t.keyTables(QStringLiteral("DELETE FROM Lehrbefähigungen"));
    t.keyTables(QStringLiteral("INSERT INTO Lehrbefähigungen (Lehrbefähigung) VALUES ('KR')"));
    // The key is entered with a trailing blank, while a case below stores the subject as " D".
    // Neither that row nor a plain "D" is expected to record, so blanks on either side must not
    // count in the comparison.
    t.keyTables(QStringLiteral("INSERT INTO Lehrbefähigungen (Lehrbefähigung) VALUES ('D ')"));
    SetSchool(t.app, "G ", 1);
    // Comes after the key tables are changed and the school is set, because the checks compare
    // with the loaded rule tables. Changing a key table later in the test has no effect on them
    // until the table is released and loaded again.
    EXPECT_TRUE(plausi::LoadRuleTablesOf(t.app, plausi::RuleTableRun::Teachers).ok());
    // An invalid QVariant, stored as a database Null. A Null is not the same as an empty text: in
    // AD422 and AD442 the rows with a Null qualification are passed over.
    const QVariant null;
    struct StoredCase {
        const char* code;
        int table;
        std::vector<std::pair<QVariant, QVariant>> rows;
        // The findings in the order they are recorded, each as code, bar and detail text. AD421
        // records once per unknown row and has no detail. A Null Fachrichtung in the first row
        // leaves the later "YY" unrecorded, whereas AD441 passes over a Null subject and still
        // reports "XX" after it.
        QStringList found;
    };
    // Sample: Fachrichtung 01, 02 at the general school, qualifications 1, 2.
    const std::vector<StoredCase> cases = {
        {"AD421", 63, {{L("XX"), L("1")}, {L("YY"), L("1")}}, {L("AD421|"), L("AD421|")}},
        {"AD421", 63, {{L("01"), L("1")}, {L("YY"), L("1")}}, {L("AD421|")}},
        {"AD421", 63, {{null, L("1")}, {L("YY"), L("1")}}, {}},
        {"AD422", 63, {{L("01"), null}, {L("02"), L("7")}, {L("01"), L("1")}}, {L("AD422|Fachrichtung 02")}},
        {"AD441", 64, {{L(" D"), L("1")}, {L("KR"), L("1")}, {null, L("1")}, {L("XX"), L("1")}},
         {L("AD441|Aus-/Fortbildungsfach XX")}},
        {"AD442", 64, {{L("KR"), L("7")}, {L("D"), L("1")}, {L("M"), null}}, {L("AD442|Aus-/Fortbildungsfach KR")}},
    };
    int row = 0;
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code);
        // Must precede the check, which reads the stored rows under the teacher's code. The code
        // "AB" used here is the default of SubjectTeacher; if the two differed, the check would
        // look for another teacher's rows.
        StoreRows(t, c.table, L("AB"), c.rows);
        EXPECT_EQ(Recorded(t.app, L(c.code), SubjectRecord({})), c.found);
    }
    // An empty table of Lehrbefähigungen refuses every stored subject.
    t.keyTables(QStringLiteral("DELETE FROM Lehrbefähigungen"));
    // The loaded table is named with "ae", the key table in the database with "ä". Without the
    // release the load below could keep the two subjects read earlier, and KR would still pass.
    plausi::State(t.app).rules.release(QStringLiteral("Lehrbefaehigungen"));
    EXPECT_TRUE(plausi::LoadRuleTablesOf(t.app, plausi::RuleTableRun::Teachers).ok());
    StoreRows(t, 64, L("AB"), {{L("KR"), L("1")}, {null, L("1")}});
    // KR was admitted in the cases above and is refused now that the table is empty. The Null row
    // beside it still records nothing, so there is one finding and not two.
    EXPECT_EQ(Recorded(t.app, L("AD441"), SubjectRecord({})), QStringList{L("AD441|Aus-/Fortbildungsfach KR")});
    // A teacher code with an apostrophe is looked up like any other.
    StoreRows(t, 63, L("O'"), {{L("XX"), L("1")}});
    // The apostrophe has to reach the query as part of the value. Put unescaped into SQL text it
    // would end the string early, and the stored row "XX" would not be found.
    EXPECT_EQ(Recorded(t.app, L("AD421"), SubjectRecord({.code = "O'"})), QStringList{L("AD421|")});
    // Nothing at Waldorf schools.
    SetSchool(t.app, "FW", 1);
    // The row of "O'" that has just recorded is still stored; the school form is the sole change,
    // so the empty result is due to "FW".
    EXPECT_TRUE(Recorded(t.app, L("AD421"), SubjectRecord({.code = "O'"})).isEmpty());
}

// DE1 and DE2 at the vocational college: a single Fachrichtung that is the
// first code of a pair of the table records; two or more record unless some
// pair of them is admitted; numbers are not examined; more than ten values
// end the check.
TEST(TeacherSubjectAreaChecksTest, TheFachrichtungPairsOfTheOfficesTables)
{
    testing_support::InstalledSchool t;
    // The pairs are replaced by known ones: EL with MB, and O' with KF, for DE1; KF with EL for
    // DE2. The column called Lehramt holds the first Fachrichtung of a pair here, as the cases
    // pass both codes as Fachrichtungen.
    t.keyTables(QStringLiteral("DELETE FROM DE_Fehler"));
    t.keyTables(QStringLiteral("INSERT INTO DE_Fehler (Lehramt, Fachrichtung) VALUES ('EL', 'MB')"));
    // In SQL a doubled apostrophe stands for one, so the stored code is O'. The case {"O'", "KF"}
    // then shows that a pair with an apostrophe is found and admitted.
    t.keyTables(QStringLiteral("INSERT INTO DE_Fehler (Lehramt, Fachrichtung) VALUES ('O''', 'KF')"));
    t.keyTables(QStringLiteral("DELETE FROM DE2_BK_Fehler"));
    t.keyTables(QStringLiteral("INSERT INTO DE2_BK_Fehler (Lehramt, Fachrichtung) VALUES ('KF', 'EL')"));
    SetSchool(t.app, "BK", 1);
    // Gives the teacher a single Lehramt, replacing the one of the previous case. The row is
    // stored as inactive and the record in memory has none, so DE1 and DE2 have to take the
    // Lehramt from the database.
    const auto lehramt = [&t](const char* la) {
        t.survey(QStringLiteral("DELETE FROM Satz62"));
        lid_testing::AddChild(t, 62, QStringLiteral("100001"), 1, L("AB"),
                              {{L("L62LA"), L(la)}, {L("aktiv"), false}});
    };
    struct PairCase {
        const char* code;
        const char* la;
        std::vector<const char*> fr;
        QStringList found;
    };
    // Eleven values, one above the ten that are examined. KF with XX is not an admitted pair, so a
    // shorter list of this kind would record; the empty result expected below comes from the
    // number of values.
    std::vector<const char*> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.push_back(i == 0 ? "KF" : "XX");
    // Traced for DE1: EL alone is the first code of a pair and records, MB alone is only a second
    // code and does not. EL with MB is admitted in either order; EL with KF is not and is reported
    // under KF. In 12 with EL the number is left out, so EL stands alone and records. Lehramt 20
    // is outside DE1, and 24 outside DE2.
    const std::vector<PairCase> cases = {
        {"DE1", "24", {"EL"}, {L("DE1|Fachrichtung EL")}},
        {"DE1", "24", {"el"}, {L("DE1|Fachrichtung el")}},  // the table compares as the database does
        {"DE1", "24", {"MB"}, {}},
        {"DE1", "20", {"EL"}, {}},
        {"DE1", "24", {"EL", "MB"}, {}},
        {"DE1", "24", {"MB", "EL"}, {}},
        {"DE1", "24", {"EL", "KF"}, {L("DE1|Fachrichtung KF")}},
        {"DE1", "24", {"12", "14"}, {}},
        {"DE1", "24", {"12", "EL"}, {L("DE1|Fachrichtung EL")}},
        {"DE1", "24", {"O'", "KF"}, {}},
        {"DE1", "24", eleven, {}},
        {"DE2", "35", {"KF"}, {L("DE2|Fachrichtung KF")}},
        {"DE2", "35", {"EL", "KF"}, {}},
        {"DE2", "24", {"KF"}, {}},
    };
    int row = 0;
    for (const PairCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code);
        lehramt(c.la);
        std::vector<std::pair<QVariant, QVariant>> rows;
        // The qualification stays Null, since these checks go by the code of the Fachrichtung
        // alone. The order of the codes is kept, as the detail text depends on it.
        for (const char* fr : c.fr)
            rows.push_back({L(fr), QVariant()});
        StoreRows(t, 63, L("AB"), rows);
        EXPECT_EQ(Recorded(t.app, L(c.code), SubjectRecord({})), c.found);
    }
    // Ten values are examined; the first of them is admitted with the last.
    std::vector<std::pair<QVariant, QVariant>> ten;
    for (int i = 0; i < 9; ++i)
        ten.push_back({L("XX"), QVariant()});
    // Nine XX become ten values with EL in front, then the last XX is overwritten by MB: EL, eight
    // XX, MB. Inserting at the end instead would give eleven values and test the other rule.
    ten.insert(ten.begin(), {L("EL"), QVariant()});
    ten.back() = {L("MB"), QVariant()};
    lehramt("24");
    StoreRows(t, 63, L("AB"), ten);
    EXPECT_TRUE(Recorded(t.app, L("DE1"), SubjectRecord({})).isEmpty());
    // Lehramt 24 is still stored and EL alone recorded at "BK", so the empty result here shows
    // that the check is bound to the school form.
    SetSchool(t.app, "G ", 1);
    StoreRows(t, 63, L("AB"), {{L("EL"), QVariant()}});
    EXPECT_TRUE(Recorded(t.app, L("DE1"), SubjectRecord({})).isEmpty());
}

// DB5B for each Fachrichtung that no Lehramt of the teacher covers, then
// DB5A for each Lehramt that no Fachrichtung covers; codes without ranges
// are covered, blank codes are not looked up.
TEST(TeacherSubjectAreaChecksTest, TheLehramtRangesOfTheFachrichtungen)
{
    testing_support::InstalledSchool t;
    t.keyTables(QStringLiteral("DELETE FROM LA_FR"));
    t.keyTables(QStringLiteral("DELETE FROM LA_FR_2"));
    // FRIndex ties a range of Lehramt codes to the Fachrichtungen listed under the same index in
    // LA_FR_2. Index 1 covers 24 to 32 and index 2 just 35. EL has both indexes, so it is covered
    // by 24 to 32 and by 35; KF has index 2 only and is covered by 35 alone.
    t.keyTables(QStringLiteral("INSERT INTO LA_FR (FRIndex, LAvon, LAbis) VALUES ('1', '24', '32')"));
    t.keyTables(QStringLiteral("INSERT INTO LA_FR (FRIndex, LAvon, LAbis) VALUES ('2', '35', '35')"));
    t.keyTables(QStringLiteral("INSERT INTO LA_FR_2 (FRIndex, Fachrichtung) VALUES ('1', 'EL')"));
    t.keyTables(QStringLiteral("INSERT INTO LA_FR_2 (FRIndex, Fachrichtung) VALUES ('2', 'EL')"));
    t.keyTables(QStringLiteral("INSERT INTO LA_FR_2 (FRIndex, Fachrichtung) VALUES ('2', 'KF')"));
    struct RangeCase {
        const char* form;
        SubjectTeacher teacher;
        // The findings in order, those of DB5B before those of DB5A. A teacher can get both:
        // Lehramt 30 with KF records DB5B, because KF needs 35, and DB5A, because no Fachrichtung
        // of the teacher covers 30. "E" has no range and adds nothing.
        QStringList found;
    };
    // A code unknown to the tables counts as covered on its own side but covers nothing on the
    // other. Lehramt 20 with EL thus records DB5B and no DB5A, as 20 lies in no range, while 35
    // with ZZ records DB5A and no DB5B. At "G " the same rows stay silent.
    const std::vector<RangeCase> cases = {
        {"BK", {.la = {"30"}, .fr = {{"EL", ""}}}, {}},
        {"BK", {.la = {"35"}, .fr = {{"KF", ""}}}, {}},
        {"BK", {.la = {"20"}, .fr = {{"EL", ""}}}, {L("DB5B|Fachrichtung EL")}},
        {"BK", {.la = {"35"}, .fr = {{"ZZ", ""}}}, {L("DB5A|Lehramt 35")}},
        {"BK", {.la = {"30"}, .fr = {{"KF", ""}, {"E", ""}}},
         {L("DB5B|Fachrichtung KF"), L("DB5A|Lehramt 30")}},
        {"BK", {.la = {"", "20"}, .fr = {{" ", ""}, {"ZZ", ""}}}, {}},
        {"SB", {.la = {"20"}, .fr = {{"EL", ""}}}, {L("DB5B|Fachrichtung EL")}},
        {"G ", {.la = {"20"}, .fr = {{"EL", ""}}}, {}},
    };
    int row = 0;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++);
        SetSchool(t.app, c.form, 1);
        // One check, called as DB5AB, records under two codes, DB5A and DB5B. The expected
        // findings therefore never start with the name that is called.
        EXPECT_EQ(Recorded(t.app, QStringLiteral("DB5AB"), SubjectRecord(c.teacher)), c.found);
    }
}

// DG1 to DG4 and DG7 depend on the lessons stored in Satz71, DG5, DG6 and DG8 on the hours and
// rows in the record. The teacher code of a case decides which stored lines apply; the default
// "AB" has no lines at all.
TEST(TeacherCountedLessonChecksTest, LehramtCodesWithoutRegularTeaching)
{
    testing_support::InstalledSchool t;
    t.survey(QStringLiteral("DELETE FROM Satz71"));
    // Lines of three teachers: LE1 teaches only subjects that do not count,
    // LE2 a counted subject, LE3 nothing.
    const QVariant null;
    // Teacher code, subject, U71AG and U71UEFZ. Each line of LE1 misses in one column: the
    // subjects SP, MU and "W ", the values 89 and 6, and a Null in each of the three columns. If
    // one of them began to count, the DG1 case of LE1 would record. LE2's line D, 01, 1 is the one
    // that counts.
    const std::vector<std::tuple<const char*, QVariant, QVariant, QVariant>> lines = {
        {"LE1", L("SP"), L("01"), L("1")},   {"LE1", L("MU"), L("01"), L("1")}, {"LE1", L("W "), L("01"), L("1")},
        {"LE1", L("D"), L("89"), L("1")},    {"LE1", L("D"), L("01"), L("6")},  {"LE1", null, L("01"), L("1")},
        {"LE1", L("D"), null, L("1")},       {"LE1", L("E"), L("01"), null},    {"LE2", L("D"), L("01"), L("1")},
    };
    // The values are bound instead of written into the statement, so a Null variant arrives as a
    // database Null and needs no separate text.
    for (const auto& [code, fach, ag, uefz] : lines)
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71AG, U71UEFZ) VALUES ('100001', ?, ?, "
                                "?, ?)"),
                 {L(code), fach, ag, uefz});
    // DG5 needs hours above zero and neither an activity nor a reduction, so "0", "x", activity
    // 960 and reason 240 each silence it. DG8 is its counterpart for Lehramt 65 with zero hours,
    // silenced by activity 932 or reason 250. DG6 with "0,5" shows that the decimal comma is read.
    RunSubjectCases(t.app, {
        {"DG1", "G ", {.code = "LE1", .la = {"56"}}, false},
        {"DG1", "G ", {.code = "LE2", .la = {"56"}}, true},
        {"DG1", "FW", {.code = "LE2", .la = {"56"}}, false},
        {"DG1", "G ", {.code = "LE2", .la = {"58"}}, false},
        {"DG2", "GY", {.code = "LE2", .la = {"61"}}, true},
        {"DG3", "BK", {.code = "LE2", .la = {"59"}}, true},
        {"DG3", "BK", {.code = "LE3", .la = {"62"}}, false},
        {"DG4", "G ", {.code = "LE2", .la = {"65"}}, true},
        {"DG4", "GE", {.code = "LE2", .la = {"65"}}, false},
        {"DG5", "G ", {.PS = "25", .la = {"56"}}, true},
        {"DG5", "G ", {.PS = "0", .la = {"56"}}, false},
        {"DG5", "G ", {.PS = "x", .la = {"56"}}, false},
        {"DG5", "G ", {.PS = "25", .la = {"56"}, .activities = {{1, "960"}}}, false},
        {"DG5", "G ", {.PS = "25", .la = {"56"}, .reasons = {"240"}}, false},
        {"DG5", "FW", {.PS = "25", .la = {"56"}}, false},
        {"DG6", "S ", {.PS = "0,5", .la = {"58"}, .activities = {{1, "932"}}}, true},
        {"DG7", "G ", {.code = "LE3", .PS = "25", .la = {"59"}}, false},
        {"DG7", "G ", {.code = "LE2", .PS = "25", .la = {"62"}}, true},
        {"DG7", "G ", {.code = "LE2", .PS = "25", .la = {"62"}, .reasons = {"230"}}, false},
        {"DG8", "G ", {.PS = "0", .la = {"65"}}, true},
        {"DG8", "G ", {.la = {"65"}, .activities = {{1, "932"}}}, false},
        {"DG8", "G ", {.la = {"65"}, .reasons = {"250"}}, false},
        {"DG8", "GE", {.la = {"65"}}, false},
    });
}

// The limits of the Lehramt ranges are tried from both sides: DH1 takes 57 but not 60 with status
// "U", DH2 takes 57 and 60 but not 52, DF takes 70 but not 60. All cases use rows in memory, so no
// school has to be stored.
TEST(TeacherEmploymentByLehramtChecksTest, StatusKindAndHoursOfLehramt57To70)
{
    testing_support::TestApp t;
    // DH7 compares the required hours with the sum of the 935 activities. 20 and 5 make 25 and do
    // not record; with the 5 under 930 the sum is 20 and it does; zero hours without activities
    // agree. DH5 allows OA alone and records once D is added to it.
    RunSubjectCases(t.app, {
        {"DF", "H ", {.la = {"70"}, .reasons = {"200"}}, true},
        {"DF", "G ", {.la = {"70"}, .reasons = {"200"}}, false},
        {"DF", "FW", {.la = {"70"}, .reasons = {"200"}}, false},
        {"DF", "H ", {.la = {"60"}, .reasons = {"200"}}, false},
        {"DH1", "G ", {.RV = "", .la = {"57"}}, true},
        {"DH1", "G ", {.RV = "B", .la = {"57"}}, false},
        {"DH1", "G ", {.RV = "U", .la = {"60"}}, false},
        {"DH1", "FW", {.la = {"57"}}, false},
        {"DH2", "G ", {.BA = "", .la = {"57"}}, true},
        {"DH2", "G ", {.BA = "V ", .la = {"60"}}, true},
        {"DH2", "G ", {.BA = "V", .la = {"57"}}, false},
        {"DH2", "G ", {.BA = "", .la = {"52"}}, false},
        {"DH4", "FW", {.BA = "X", .la = {"70"}}, true},
        {"DH4", "FW", {.BA = "TS", .la = {"70"}}, false},
        {"DH5", "G ", {.la = {"70"}}, false},
        {"DH5", "G ", {.la = {"70"}, .lb = {{"OA", ""}}}, false},
        {"DH5", "G ", {.la = {"70"}, .lb = {{"OA", ""}, {"D", ""}}}, true},
        {"DH6", "G ", {.la = {"70"}}, false},
        {"DH6", "G ", {.la = {"70"}, .activities = {{2, "930"}}}, true},
        {"DH7", "G ", {.PS = "0", .la = {"70"}}, false},
        {"DH7", "G ", {.PS = "25", .la = {"70"}}, true},
        {"DH7", "G ", {.PS = "25", .la = {"70"}, .activities = {{20, "935"}, {5, "935"}}}, false},
        {"DH7", "G ", {.PS = "25,5", .la = {"70"}, .activities = {{25, "935"}, {0.5, "935"}}}, false},
        {"DH7", "G ", {.PS = "25", .la = {"70"}, .activities = {{20, "935"}, {5, "930"}}}, true},
        {"DH7", "G ", {.PS = "25", .la = {"57"}}, false},
    });
}

// The base checks for teachers without a special qualification, the kind
// "X" and the kinds "WV", "WT" and "G", in both hour models.
TEST(TeacherMandatoryHoursChecksTest, FixedLimitsInLessonHours)
{
    testing_support::TestApp t;
    // Filled for both hour models first and run once at the end, so the texts made by h must still
    // be there after the loop.
    std::vector<SubjectCase> cases;
    for (int units : {1, 45}) {
        // Turns lesson hours into the text of the field in the current model: h(28.5) is "28,5"
        // for units 1 and "1282,5" for 45. QString::number gives six significant digits by
        // default, enough for the numbers used here; a longer one would be rounded.
        const auto h = [units](double n) {
            // SubjectTeacher keeps only the pointer, so the texts live in a static list that is
            // never cleared. When the list grows its QByteArray objects move, but their character
            // data stays where it is and earlier pointers remain valid.
            static std::vector<QByteArray> texts;
            texts.push_back(QString::number(n * units).replace(u'.', u',').toLatin1());
            return texts.back().constData();
        };
        // Whether the limit itself records differs by group: BCVB leaves 28 alone and records
        // 28.5, while BCTB records 28 and leaves 27.5. The N group has half of it, 14. Zero also
        // records for BCVB and BCX, but an empty text does not. The condition is trimmed (" B "
        // records); the employment kind "VA " does not match "VA".
        const std::vector<SubjectCase> model = {
            {"BCVB", "G ", {.BA = "V", .AND = "B", .PS = h(28)}, false, units},
            {"BCVB", "G ", {.BA = "V", .AND = "B", .PS = h(28.5)}, true, units},
            {"BCVB", "G ", {.BA = "V", .AND = " B ", .PS = "0"}, true, units},
            {"BCVB", "FW", {.BA = "VA", .AND = "B", .PS = "0"}, true, units},
            {"BCVB", "G ", {.BA = "VA ", .AND = "B", .PS = "0"}, false, units},
            {"BCVB", "G ", {.BA = "V", .AND = "B", .PS = "0", .la = {"70"}}, false, units},
            {"BCTB", "G ", {.BA = "T", .AND = "B", .PS = h(28)}, true, units},
            {"BCTB", "G ", {.BA = "TS", .AND = "B", .PS = h(27.5)}, false, units},
            {"BCNB", "G ", {.BA = "NA", .AND = "B", .PS = h(14)}, true, units},
            {"BCNB", "G ", {.BA = "NA", .AND = "B", .PS = h(13.5)}, false, units},
            {"BCGB", "G ", {.BA = "AT", .AND = "B", .PS = h(28)}, true, units},
            {"BCGB", "G ", {.BA = " G", .AND = "B", .PS = h(27)}, false, units},
            {"BCX", "G ", {.BA = " X", .PS = h(12)}, false, units},
            {"BCX", "G ", {.BA = "X", .PS = h(12.5), .la = {"70"}}, true, units},
            {"BCX", "FW", {.BA = "X", .PS = "0"}, true, units},
            {"BCX", "G ", {.BA = "X", .PS = ""}, false, units},
            {"BW14", "G ", {.BA = "WV", .AND = "A", .PS = h(9)}, true, units},
            {"BW14", "G ", {.BA = "WV", .AND = "B", .PS = h(9)}, false, units},
            {"BW14", "G ", {.BA = "WV", .AND = "B", .PS = h(9.5)}, true, units},
            {"BW14", "G ", {.BA = "WV", .AND = " A", .PS = h(20)}, false, units},
            {"BW15", "G ", {.BA = "G", .AND = "A", .PS = "0"}, true, units},
            {"BW15", "G ", {.BA = "G ", .AND = "A", .PS = "0"}, false, units},
            {"BW15", "G ", {.BA = "G", .AND = "A", .PS = h(1)}, false, units},
            {"BW16", "G ", {.BA = "WT", .AND = " ", .PS = h(6)}, false, units},
            {"BW16", "G ", {.BA = "WT", .PS = "0"}, false, units},
            {"BW16", "G ", {.BA = "WT", .PS = h(6.5)}, true, units},
            {"BW17", "G ", {.BA = "WT", .AND = "A", .PS = h(6)}, true, units},
            {"BW17", "G ", {.BA = "WT", .AND = "B", .PS = h(6)}, false, units},
            {"BW17", "G ", {.BA = "WT", .AND = "B", .PS = h(6.5)}, true, units},
        };
        // The rows carry their own units, so both models can stand in one list: the first half is
        // in lesson hours, the second in minutes.
        cases.insert(cases.end(), model.begin(), model.end());
    }
    RunSubjectCases(t.app, cases);
}

// The base checks that compare with the allowed rows of
// ZulPflichtstundenSoll: the rows of the hour model and, at Waldorf schools,
// of the school kind.
TEST(TeacherMandatoryHoursChecksTest, TheAllowedRowsOfTheSchoolForm)
{
    testing_support::InstalledSchool t;
    t.keyTables(QStringLiteral("DELETE FROM ZulPflichtstundenSoll"));
    // The model column runs opposite to the units of the cases: the rows with 45 hold lesson hours
    // and apply to units 1, the row with 1 holds minutes and applies to units 45. The bounds
    // match, as 20 * 45 = 900 and 25.5 * 45 = 1147.5.
    for (const char* row : {"'G ', '', 45, 20, 25.5", "'G ', '', 1, 900, 1147.5", "'FW', 'A', 45, 20, 24",
                            "'FW', 'B', 45, 10, 22"})
        t.keyTables(u"INSERT INTO ZulPflichtstundenSoll (SFKZ, sArt, model, PFSTDMIN, PFSTDMAX) VALUES (" + L(row) + u')');
    // BCV at "G " accepts the maximum 25.5 and records 25 and the minimum 20. At "FW" both bounds
    // of kind A, 20 and 24, pass, while 22, the maximum of kind B, records, so the rows of the
    // other kind are not used. The N group takes half the maximum: 25.5 / 2 = 12.75, in minutes
    // 1147.5 / 2 = 573.75.
    RunSubjectCases(t.app,
             {
                 {"BCV", "G ", {.BA = "V", .PS = "25,5"}, false},
                 {"BCV", "G ", {.BA = "V ", .PS = "25"}, true},
                 {"BCV", "G ", {.BA = "V", .PS = "20"}, true},
                 {"BCV", "G ", {.BA = "V", .PS = "1147,5"}, false, 45},
                 {"BCV", "G ", {.BA = "V", .AND = "A", .PS = "25"}, false},
                 {"BCV", "FW", {.BA = "V", .PS = "20"}, false},
                 {"BCV", "FW", {.BA = "V", .PS = "24"}, false},
                 {"BCV", "FW", {.BA = "V", .PS = "22"}, true},
                 {"BCVA", "G ", {.BA = "VA", .AND = "A", .PS = "25,5"}, true},
                 {"BCVA", "G ", {.BA = "VA", .AND = "A", .PS = "25"}, false},
                 {"BCT", "G ", {.BA = "TA", .PS = "0"}, true},
                 {"BCT", "G ", {.BA = "TA", .PS = "25,5"}, true},
                 {"BCT", "G ", {.BA = "TA", .PS = "25"}, false},
                 {"BCTA", "G ", {.BA = "T", .AND = "A", .PS = "25,5"}, true},
                 {"BCN", "G ", {.BA = "ST", .PS = "12,75"}, true},
                 {"BCN", "G ", {.BA = "ST", .PS = "12,5"}, false},
                 {"BCN", "G ", {.BA = "ST", .PS = "573,75"}, true, 45},
                 {"BCN", "G ", {.BA = "ST", .PS = "573,5"}, false, 45},
                 {"BCNA", "G ", {.BA = "GB", .AND = "A", .PS = "12,75"}, true},
                 {"BCG", "G ", {.BA = "G", .PS = "25,5"}, false},
                 {"BCG", "G ", {.BA = "G", .PS = "26"}, true},
                 {"BCG", "G ", {.BA = "G", .PS = "0"}, true},
                 {"BCGA", "G ", {.BA = "AT", .AND = "A", .PS = "25,5"}, true},
                 {"BCG", "G ", {.BA = "G", .PS = "26", .la = {"52"}}, false},
             },
             true);
    // No allowed row: BCV records for every V-group teacher, the others
    // record nothing.
    t.keyTables(QStringLiteral("DELETE FROM ZulPflichtstundenSoll"));
    // The last argument matters again: it releases and reloads the tables for each case, which is
    // how the emptied table reaches the checks.
    RunSubjectCases(t.app,
             {
                 {"BCV", "G ", {.BA = "V", .PS = "25"}, true},
                 {"BCV", "G ", {.BA = "V", .PS = ""}, true},
                 {"BCVA", "G ", {.BA = "V", .AND = "A", .PS = "99"}, false},
                 {"BCT", "G ", {.BA = "T", .PS = "0"}, false},
                 {"BCN", "G ", {.BA = "NA", .PS = "0"}, false},
                 {"BCG", "G ", {.BA = "G", .PS = "0"}, false},
             },
             true);
}

// The 48 cells of the special qualifications, each at its limit and just
// beyond it in both hour models: the teacher of each cell has the cell's
// group, condition, legal status and Lehramt.
TEST(TeacherQualificationHoursChecksTest, EveryCellAtItsLimitAndBeyond)
{
    testing_support::TestApp t;
    // suffix becomes part of the check's code; rv and la are the legal status and Lehramt that put
    // a teacher into this family and no other. nLimit is the limit for the N group, half of the
    // general one in all four families.
    struct Family {
        const char* suffix;
        const char* rv;
        const char* la;
        double limit, nLimit;
    };
    const Family families[] = {
        {"W", "W", "52", 30, 15}, {"SB", "L", "60", 41, 20.5}, {"SA", "B", "63", 41, 20.5}, {"VA", "B", "70", 40, 20}};
    // One employment kind stands for each group. The letter goes into the code, the kind into the
    // record, so the letter T is tested with a teacher of kind "TA".
    const struct {
        char group;
        const char* ba;
    } groups[] = {{'V', "V"}, {'T', "TA"}, {'N', "NA"}, {'G', "G"}};
    // Counts the cells visited, so that an emptied or shortened list above does not let the test
    // pass with fewer checks.
    int checked = 0;
    for (int units : {1, 45}) {
        for (const Family& f : families) {
            for (const auto& g : groups) {
                for (const char* cond : {"", "A", "B"}) {
                    // Joined from group, family and condition: V, "SB" and "A" give BCVSBA, and a
                    // blank condition leaves the shorter BCVSB.
                    const QString code = u"BC" + QChar(QLatin1Char(g.group)) + L(f.suffix) + L(cond);
                    SCOPED_TRACE(code.toStdString() + " units " + std::to_string(units));
                    const double limit = (g.group == 'N' ? f.nLimit : f.limit);
                    SetSchool(t.app, "G ", units);
                    // Runs the check of this cell with the given lesson hours and tells whether it
                    // recorded anything. The hours are set after the record is built because they
                    // are computed; as a const char* in SubjectTeacher they would need a holder.
                    const auto recorded = [&](double lessonHours) {
                        TeacherRecord r = SubjectRecord({.RV = f.rv, .BA = g.ba, .AND = cond, .la = {f.la}});
                        // Fixed notation with four decimals avoids exponents and keeps the halves
                        // exact: 20.5 lesson hours become "20,5000" or, in minutes, "922,5000".
                        // The field is expected to be read as a number, so trailing zeros do no
                        // harm.
                        r.teacher.L61PS = QString::number(lessonHours * units, 'f', 4).replace(u'.', u',');
                        return !Recorded(t.app, code, r).isEmpty();
                    };
                    // The V group without a condition is the one case where the hours must meet
                    // the limit: for W, 30 passes and both 29.5 and 30.5 record. The other cells
                    // record from a limit upwards, so they leave the value just below it alone.
                    const bool vBlank = g.group == 'V' && L(cond).isEmpty();
                    // Only the G group's blank and "B" rows and the V "B" row leave the
                    // limit itself alone.
                    const bool aboveOnly = (g.group == 'G' && L(cond) != u"A") || (g.group == 'V' && L(cond) == u"B");
                    if (vBlank) {
                        EXPECT_FALSE(recorded(limit));
                        EXPECT_TRUE(recorded(limit + 0.5));
                        EXPECT_TRUE(recorded(limit - 0.5));
                    } else {
                        // With aboveOnly the limit itself is still allowed, otherwise it already
                        // records. For BCGW 30 passes and 30.5 records; for BCTW 30 records too.
                        EXPECT_EQ(recorded(limit), !aboveOnly);
                        EXPECT_TRUE(recorded(limit + 0.5));
                        EXPECT_FALSE(recorded(limit - 0.5));
                        // Zero records except in the "A" rows.
                        EXPECT_EQ(recorded(0), L(cond) != u"A");
                    }
                    ++checked;
                }
            }
        }
    }
    // 2 hour models * 4 families * 4 groups * 3 conditions = 96, which is the 48 cells twice.
    EXPECT_EQ(checked, 96);
}

TEST(TeacherQualificationHoursChecksTest, FamiliesGroupsAndTheirTrimming)
{
    testing_support::TestApp t;
    // The hours are picked so that one family accepts them and another does not. 41 is the limit
    // of SB, so with 52 and 60 it is W, at 30, that records; 30 is right for W and records in SB.
    // SA also accepts 39.83 and 40 beside its limit 41, which in minutes are 1792.35, 1800 and
    // 1845.
    RunSubjectCases(t.app, {
        // Several families at once: "P" with 52 and 60 is examined by W and SB.
        {"BCVW", "G ", {.RV = "P", .BA = "V", .PS = "41", .la = {"52", "60"}}, true},
        {"BCVSB", "G ", {.RV = "P", .BA = "V", .PS = "30", .la = {"52", "60"}}, true},
        {"BCVSA", "G ", {.RV = "P", .BA = "V", .PS = "30", .la = {"52", "60"}}, false},
        // "B" with 60 and 70: SA and VA, not SB.
        {"BCVSA", "G ", {.RV = "B", .BA = "V", .PS = "41", .la = {"60", "70"}}, false},
        {"BCVVA", "G ", {.RV = "B", .BA = "V", .PS = "41", .la = {"60", "70"}}, true},
        {"BCVSB", "G ", {.RV = "B", .BA = "V", .PS = "30", .la = {"60", "70"}}, false},
        {"BCVSA", "G ", {.RV = "B", .BA = "V", .PS = "39,83", .la = {"60"}}, false},
        {"BCVSA", "G ", {.RV = "B", .BA = "V", .PS = "40", .la = {"60"}}, false},
        {"BCVSA", "G ", {.RV = "B", .BA = "V", .PS = "39,5", .la = {"60"}}, true},
        {"BCVVA", "G ", {.RV = "B", .BA = "V", .PS = "40", .la = {"70"}}, false},
        // Minute model: only 1792.35 is 39.83 lesson hours.
        {"BCVSA", "G ", {.RV = "B", .BA = "V", .PS = "1792,35", .la = {"60"}}, false, 45},
        {"BCVSA", "G ", {.RV = "B", .BA = "V", .PS = "1792", .la = {"60"}}, true, 45},
        {"BCVSA", "G ", {.RV = "B", .BA = "V", .PS = "1800", .la = {"60"}}, false, 45},
        {"BCVSA", "G ", {.RV = "B", .BA = "V", .PS = "1845", .la = {"60"}}, false, 45},
        // The VA family compares as stored, the others trimmed.
        {"BCVVA", "G ", {.RV = "B", .BA = "V ", .PS = "30", .la = {"70"}}, false},
        {"BCVSA", "G ", {.RV = "B", .BA = "V ", .PS = "30", .la = {"60"}}, true},
        {"BCVVA", "G ", {.RV = "B", .BA = "V", .AND = " ", .PS = "30", .la = {"70"}}, false},
        {"BCVSA", "G ", {.RV = "B", .BA = "V", .AND = " ", .PS = "30", .la = {"60"}}, true},
        {"BCVSAA", "G ", {.RV = "B", .BA = "V", .AND = " A", .PS = "41", .la = {"60"}}, true},
        {"BCVVAA", "G ", {.RV = "B", .BA = "V", .AND = " A", .PS = "41", .la = {"70"}}, false},
        // Legal status "W" with a code of 56 to 70 only: none of these.
        {"BCVSA", "G ", {.RV = "W", .BA = "V", .PS = "1", .la = {"60"}}, false},
        {"BCVSB", "G ", {.RV = "W", .BA = "V", .PS = "1", .la = {"60"}}, false},
        {"BCV", "G ", {.RV = "W", .BA = "V", .PS = "1", .la = {"60"}}, false},
        {"BCVW", "FW", {.RV = "W", .BA = "V", .PS = "1", .la = {"52"}}, false},
        {"BCTSBB", "G ", {.RV = "N", .BA = "T", .AND = "B", .PS = "41", .la = {"64"}}, true},
        {"BCGSBB", "G ", {.RV = "N", .BA = "G", .AND = "B", .PS = "41", .la = {"64"}}, false},
        {"BCGSBB", "G ", {.RV = "N", .BA = "G", .AND = "B", .PS = "x", .la = {"64"}}, false},
    });
}

// The hours of every stored extra- and reduced-hours row, inactive ones too,
// in both hour models; a row without hours records.
TEST(TeacherExtraReducedRowChecksTest, TheRangeOfEveryStoredRowsHours)
{
    testing_support::InstalledSchool t;
    // Stored as Null hours. These are expected to record just as hours out of range do, unlike a
    // teacher with no row at all, for whom the list of hours is empty.
    const QVariant null;
    struct RangeCase {
        const char* code;
        int units;
        std::vector<QVariant> hours;
        bool records;
    };
    // AD621 accepts from 0.01 to 41 lesson hours, times 45 in minutes: 0.45 and 1845 pass, 0.4 and
    // 1846 record. For AD721 the same 50 is too much as lesson hours and fine as minutes.
    const std::vector<RangeCase> cases = {
        {"AD621", 1, {0.0}, true},        {"AD621", 1, {0.01, 41.0}, false}, {"AD621", 1, {2.0, 41.5}, true},
        {"AD621", 45, {0.45, 1845.0}, false}, {"AD621", 45, {0.4}, true},   {"AD621", 45, {1846.0}, true},
        {"AD621", 1, {null}, true},       {"AD621", 1, {}, false},           {"AD721", 1, {50.0}, true},
        {"AD721", 45, {50.0}, false},     {"AD721", 1, {null, 2.0}, true},
    };
    int row = 0;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code);
        SetSchool(t.app, "G ", c.units);
        // Wrapped in QByteArray so that the text is compared; two const char* would be compared by
        // address. AD621 reads the extra hours in Satz66, AD721 the reduced hours in Satz67.
        const int table = QByteArray(c.code) == "AD621" ? 66 : 67;
        const QString n = QString::number(table);
        t.survey(u"DELETE FROM Satz" + n);
        for (const QVariant& h : c.hours)
            lid_testing::AddChild(t, table, QStringLiteral("100001"), 1, L("O'"),
                                  {{table == 66 ? L("L66VSTD") : L("L67WSTD"), h}, {L("aktiv"), false}});
        // Counts the findings and leaves their text open. A teacher with two rows, such as 2.0 and
        // 41.5, is expected to record once for the row that is out of range.
        EXPECT_EQ(Recorded(t.app, L(c.code), SubjectRecord({.code = "O'"})).size(), c.records ? 1 : 0);
    }
}

TEST(TeacherExtraReducedRowChecksTest, ActiveRowsWithoutHoursAndReason360)
{
    testing_support::TestApp t;
    // Bundles teacher, extra rows and reduced rows, because SubjectTeacher has no extra hours and
    // holds its reductions without hours. The last parameter is called and_ since "and" is an
    // operator word in C++ and cannot be a name.
    const auto rows = [](std::vector<std::pair<const char*, double>> extra,
                         std::vector<std::pair<const char*, double>> reduced, const char* ba, const char* and_) {
        SubjectTeacher teacher{.BA = ba, .AND = and_};
        return std::make_tuple(teacher, extra, reduced);
    };
    struct RowCase {
        const char* code;
        int units;
        std::tuple<SubjectTeacher, std::vector<std::pair<const char*, double>>, std::vector<std::pair<const char*, double>>>
            teacher;
        bool records;
    };
    // AD622 and AD722 compare as stored: "TS " and " A " do not match, nor does the reason "290 ".
    // BU31 allows 6 lesson hours under reason 360, in minutes 6 * 45 = 270. With rows of 2 and 8
    // it stays silent, so neither the later 8 nor the sum 10 decides; an 8 after a row of reason
    // 200 does record.
    const std::vector<RowCase> cases = {
        {"AD622", 1, rows({{"100", 0}}, {}, "TS", ""), true},
        {"AD622", 1, rows({{"100", 0}}, {}, "TS", " A "), false},
        {"AD622", 1, rows({{"100", 0}}, {}, "TS", "A"), true},
        {"AD622", 1, rows({{"100", 0}}, {}, "TS", "B"), false},
        {"AD622", 1, rows({{"100", 0}}, {}, "TS ", ""), false},
        {"AD622", 1, rows({{"100", 2}, {"110", 0}}, {}, "TS", ""), false},
        {"AD722", 1, rows({}, {{"290", 0}}, "TS", " "), true},
        {"AD722", 1, rows({}, {{"290 ", 0}}, "TS", ""), false},
        {"BU31", 1, rows({}, {{"360", 6}}, "", ""), false},
        {"BU31", 1, rows({}, {{"360", 6.5}}, "", ""), true},
        {"BU31", 1, rows({}, {{"360", 2}, {"360", 8}}, "", ""), false},
        {"BU31", 1, rows({}, {{"200", 2}, {"360", 8}}, "", ""), true},
        {"BU31", 45, rows({}, {{"360", 270}}, "", ""), false},
        {"BU31", 45, rows({}, {{"360", 271}}, "", ""), true},
    };
    int row = 0;
    for (const RowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code);
        SetSchool(t.app, "G ", c.units);
        TeacherRecord r = SubjectRecord(std::get<0>(c.teacher));
        // The rows are added to the finished record with the teacher's own code and take code,
        // hours and reason in this order, like satz65.
        for (const auto& [vg, hours] : std::get<1>(c.teacher))
            r.children.satz66.append({r.teacher.L61LEHK, hours, L(vg)});
        for (const auto& [wg, hours] : std::get<2>(c.teacher))
            r.children.satz67.append({r.teacher.L61LEHK, hours, L(wg)});
        EXPECT_EQ(Recorded(t.app, L(c.code), r).size(), c.records ? 1 : 0);
    }
}

TEST(TeacherActivityChecksTest, TheRowsOfNonTeachingActivities)
{
    testing_support::TestApp t;
    // The limits are in lesson hours and scale with the model: BM3 allows 4, so 180 minutes pass
    // and 181 record. BM5 allows 1 at "R " and "S " and is silent at "BK" and "V ". BM1 tells an
    // empty reason from a blank one, and BM2 counts two empty reasons as the same reason twice.
    RunSubjectCases(t.app, {
        {"BM1", "G ", {.activities = {{0, "510"}}}, true},
        {"BM1", "G ", {.activities = {{2, ""}}}, true},
        {"BM1", "G ", {.activities = {{2, " "}}}, false},
        {"BM1", "G ", {.activities = {{-1, ""}}}, false},
        {"BM2", "G ", {.activities = {{1, "510"}, {2, "510"}}}, true},
        {"BM2", "G ", {.activities = {{1, ""}, {2, ""}}}, true},
        {"BM2", "G ", {.activities = {{1, "510"}, {2, "610"}}}, false},
        {"BM3", "G ", {.activities = {{4, "620"}}}, false},
        {"BM3", "G ", {.activities = {{4.5, "620"}}}, true},
        {"BM3", "G ", {.activities = {{180, "620"}}}, false, 45},
        {"BM3", "G ", {.activities = {{181, "620"}}}, true, 45},
        {"BM4", "G ", {.activities = {{9, "630"}}}, false},
        {"BM4", "G ", {.activities = {{9.5, "630"}}}, true},
        {"BM5", "R ", {.activities = {{1, "915"}}}, false},
        {"BM5", "R ", {.activities = {{1.5, "915"}}}, true},
        {"BM5", "S ", {.activities = {{46, "915"}}}, true, 45},
        {"BM5", "BK", {.activities = {{5, "915"}}}, false},
        {"BM5", "V ", {.activities = {{5, "915"}}}, false},
        {"BP1", "G ", {.RV = "U", .activities = {{1, "605"}}}, false},
        {"BP1", "G ", {.RV = "B", .activities = {{1, "605"}}}, true},
        {"BP1", "FW", {.RV = "B", .activities = {{1, "605"}}}, false},
        {"BP3", "G ", {.BA = "WT", .activities = {{1, "999"}}}, true},
        {"BP3", "G ", {.BA = "WT"}, false},
        {"BP3", "G ", {.BA = "V", .activities = {{1, "999"}}}, false},
        {"BQ1", "G ", {.BA = "G", .activities = {{1, "510"}}}, false},
        {"BQ1", "G ", {.BA = "X", .activities = {{1, "510"}}}, true},
        {"BQ2", "G ", {.BA = "NA", .activities = {{1, "610"}}}, true},
        {"BQ2", "G ", {.BA = "TS", .activities = {{1, "610"}}}, false},
        {"BQ3", "G ", {.BA = "G", .activities = {{1, "605"}}}, true},
        {"BQ3", "G ", {.BA = "VA", .activities = {{1, "605"}}}, false},
        {"BQ6", "G ", {.BA = "V ", .activities = {{1, "970"}}}, true},
        {"BQ6", "G ", {.BA = "V", .activities = {{1, "970"}}}, false},
        {"BQ7", "G ", {.la = {"59"}, .activities = {{1, "510"}}}, true},
        {"BQ7", "G ", {.la = {"30"}, .activities = {{1, "510"}}}, false},
        {"BQ7", "G ", {.la = {"98"}}, false},
        {"BQ7", "FW", {.la = {"59"}, .activities = {{1, "510"}}}, false},
    });
}

// The whole-form checks BM6 and BM7 over every Satz65 row of the school,
// inactive ones too.
TEST(TeacherActivityChecksTest, TheHoursOfReasons915And937OfTheWholeSchool)
{
    testing_support::InstalledSchool t;
    // Runs one whole-form check directly and returns its number of findings, without going through
    // the teachers. The table holds just the requested check, so the definition built from it
    // binds no other and the count belongs to that code.
    const auto wholeForm = [&t](const char* code) {
        TeacherCheckTable only;
        only.insert(L(code), TeacherCheckFunctions().value(L(code)));
        TeacherRunCalls calls;
        const auto def = TeacherCheckRunDefinition(t.app, only, calls);
        TeacherRun run(t.app, def, CheckRunMode::AllRecords);
        for (const auto& b : def.boundWholeFormChecks) {
            // A check may throw when the database fails. The exception ends that check alone, and
            // the findings recorded until then are still counted, which gives 0 for the dropped
            // table below.
            try {
                (void)b.check(run, b.data);
            } catch (const std::exception&) {
            }
        }
        return run.findings().size();
    };
    // Replaces all activity rows of both schools. Each tuple is reason, hours and active flag;
    // active and inactive rows are mixed on purpose, as both belong to the sum.
    const auto activities = [&t](std::vector<std::tuple<const char*, double, bool>> rows) {
        t.survey(QStringLiteral("DELETE FROM Satz65"));
        for (const auto& [eg, hours, active] : rows)
            lid_testing::AddChild(t, 65, QStringLiteral("100001"), 1, L("AB"),
                                  {{L("L65EG"), L(eg)}, {L("L65ES"), hours}, {L("aktiv"), active}});
        // Rows of another school do not count.
        lid_testing::AddChild(t, 65, QStringLiteral("100002"), 1, L("AB"),
                              {{L("L65EG"), L("915")}, {L("L65ES"), 9}, {L("aktiv"), true}});
        // Together with the row above this gives the other school 9 hours of each reason. A sum
        // taken without the school number would be far above the limit, and the cases that expect
        // 0 would fail.
        lid_testing::AddChild(t, 65, QStringLiteral("100002"), 1, L("AB"),
                              {{L("L65EG"), L("937")}, {L("L65ES"), 9}, {L("aktiv"), true}});
    };
    SetSchool(t.app, "G ", 1);
    activities({});
    EXPECT_EQ(wholeForm("BM6"), 0);
    EXPECT_EQ(wholeForm("BM7"), 0);
    // 915 adds up to 0.5 + 0.5 = 1 and 937 to 1, exactly the limit, which does not record yet.
    activities({{"915", 0.5, true}, {"915", 0.5, false}, {"937", 1, false}});
    EXPECT_EQ(wholeForm("BM6"), 0);
    EXPECT_EQ(wholeForm("BM7"), 0);
    // Both sums are 1.5, above the limit. For 915 the active row alone would give 0.5, so the
    // finding depends on the inactive row being counted.
    activities({{"915", 0.5, true}, {"915", 1, false}, {"937", 0.5, false}, {"937", 1, true}});
    EXPECT_EQ(wholeForm("BM6"), 1);
    EXPECT_EQ(wholeForm("BM7"), 1);
    SetSchool(t.app, "G ", 45);
    // The same 1.5 is now read as minutes, against a limit that is 45 times as large.
    EXPECT_EQ(wholeForm("BM6"), 0);
    SetSchool(t.app, "BK", 1);
    EXPECT_EQ(wholeForm("BM6"), 0);
    EXPECT_EQ(wholeForm("BM7"), 1);
    // A sum that cannot be taken decides nothing.
    t.survey(QStringLiteral("DROP TABLE Satz65"));
    EXPECT_EQ(wholeForm("BM7"), 0);
}

// A run over a school: the findings of these checks reach PlausiTabelle under
// the teacher's code, a teacher code with an apostrophe included.
TEST(TeacherSubjectAreaChecksTest, ARunStoresTheFindingsOfEveryStoredRow)
{
    testing_support::InstalledSchool t;
    SetSchool(t.app, "G ", 1);
    t.keyTables(QStringLiteral("DELETE FROM Lehrbefähigungen"));
    t.keyTables(QStringLiteral("INSERT INTO Lehrbefähigungen (Lehrbefähigung) VALUES ('D')"));
    t.survey(QStringLiteral("DELETE FROM Satz71"));
    // 25 required hours together with Lehramt 56 and no activity or reduction give DG5. The lesson
    // line stored for this teacher further down gives DG1.
    lid_testing::AddTeacher(t, QStringLiteral("100001"), 1, L("O'"), {{L("L61PS"), 25}, {L("L61BA"), L("V")}});
    lid_testing::AddChild(t, 62, QStringLiteral("100001"), 1, L("O'"), {{L("L62LA"), L("56")}, {L("aktiv"), true}});
    lid_testing::AddChild(t, 64, QStringLiteral("100001"), 1, L("O'"),
                          {{L("L64LB"), L("D")}, {L("L64LBQ"), L("1")}, {L("aktiv"), true}});
    // The unknown subject is on an inactive row and still has to be reported, while the active D
    // above it is admitted by the key table.
    lid_testing::AddChild(t, 64, QStringLiteral("100001"), 1, L("O'"),
                          {{L("L64LB"), L("XY")}, {L("aktiv"), false}});
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71AG, U71UEFZ) VALUES ('100001', 'O''', 'D', "
                            "'01', '1')"));
    // The stored rows belong to the teacher whose code the database takes as
    // equal: letter case and trailing blanks aside; a code beyond ASCII too.
    lid_testing::AddTeacher(t, QStringLiteral("100001"), 2, L("CD"));
    // The child row is stored as "cd " for the teacher "CD". The finding must appear under the
    // teacher's own spelling, so "CD" is expected in the result.
    lid_testing::AddChild(t, 64, QStringLiteral("100001"), 2, L("cd "), {{L("L64LB"), L("XZ")}, {L("aktiv"), false}});
    lid_testing::AddTeacher(t, QStringLiteral("100001"), 3, L("ÄB"));
    lid_testing::AddChild(t, 64, QStringLiteral("100001"), 3, L("ÄB"), {{L("L64LB"), L("XÄ")}, {L("aktiv"), false}});
    TeacherCheckTable only;
    // BCVW and BCVSB take part in the run but have no entry in the expected list, which therefore
    // also shows that they record nothing for these teachers.
    for (const char* code : {"AD441", "DG1", "DG5", "BCVW", "BCVSB"})
        only.insert(L(code), TeacherCheckFunctions().value(L(code)));
    // The full way of a run, unlike Recorded in the tests above: it goes through the stored
    // teachers and writes to PlausiTabelle, which is read back below.
    RunTeacherChecks(t.app, CheckRunMode::AllRecords, nullptr, only);
    QStringList found;
    // Read back from the database to see what was really stored. The order is fixed by Symbol and
    // Info, because the list is compared entry by entry.
    auto rs = t.app.db.AdminDb->openRecordset(QStringLiteral(
        "SELECT Id, Symbol, Info FROM PlausiTabelle WHERE zSNR = '100001' AND Beleg = 6 ORDER BY Symbol, Info"));
    // Ends the test here if the query failed, as the loop below dereferences the recordset.
    ASSERT_TRUE(rs.ok());
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        found.append(r.value(0).toString().trimmed() + u'|' + r.value(1).toString().trimmed() + u'|'
                     + r.value(2).toString());
    // The order is the database's: it sorts Ä with A, so XÄ comes before XY and XZ, which a
    // comparison by character code would not give. Info is not trimmed when read, so the blank
    // after "DG1|" is the stored text of a finding without details.
    EXPECT_EQ(found, (QStringList{L("ÄB|AD441|Aus-/Fortbildungsfach XÄ"), L("O'|AD441|Aus-/Fortbildungsfach XY"),
                                  L("CD|AD441|Aus-/Fortbildungsfach XZ"), L("O'|DG1| "), L("O'|DG5| ")}));
}

}  // namespace
