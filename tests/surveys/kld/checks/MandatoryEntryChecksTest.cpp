// The mandatory entries of a class row and the gate they close.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/FakeSurveyWindows.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/kld/ClassFixture.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using testing_support::InstalledSchool;

namespace {

using Check = bool (*)(ClassRun&, const ClassCheckRow&);

// A complete main row of a general school, and of its other kinds.
ClassCheckRow GeneralRow()
{
    // The members left out keep their defaults, so K81TK, K81JGT and K81FSP are empty: a main row
    // with no part-class key, no part-class grade and no focus. Cases that need one of these set
    // it on a copy.
    return {.K81JG = u"05"_s, .K81P = u"A"_s, .K81SGL = u"R"_s, .K81KART = u"R"_s, .K81S = 20, .K81OF = u"1"_s};
}

// Takes the base row by value, so the change lands on a copy and one base such as g or special can
// serve many cases. The std::function parameter also accepts the generic auto& lambdas of the
// table, which a template parameter could not deduce any better.
ClassCheckRow RowWith(ClassCheckRow r, const std::function<void(ClassCheckRow&)>& change)
{
    // The change works on the parameter itself, so the caller's row stays as it was even when
    // calls are nested, as in RowWith(part(...), ...).
    change(r);
    return r;
}

// The table fills this aggregate by position, so the order of the members is part of its use. Four
// neighbouring members are strings or built from strings, and swapping form, kind and lookup would
// still compile while testing another school.
struct MandatoryCase {
    const char* name;
    // Two characters wide: one-letter forms carry a trailing blank, as in "G " and "S ", and are
    // handed on in that shape.
    QString form;         // school form
    QString kind;         // SchoolKindCode (Waldorf schools)
    // Left empty for an ordinary school; checkRow then puts "100001" in its place.
    QString lookup;       // the school as the office's special numbers know it
    ClassCheckRow row;
    Check check;
    // The single code expected when the case fails. It is filled in for passing cases too, where
    // the expectation is an empty list instead.
    const char* code;
    bool fails;
};

// GoogleTest builds a new fixture for each test, but the table test runs all its cases on one
// instance. Whatever a case changes in t.app therefore stays for the next one unless checkRow sets
// it again.
class MandatoryEntryChecksTest : public ::testing::Test {
protected:
    // The codes a check records for the row, and whether it passed.
    std::pair<QStringList, bool> checkRow(const MandatoryCase& c)
    {
        // Form and kind are written for each case, an empty kind included. Otherwise the "S" or
        // "AS" of one Waldorf case would still be set when a later case expects none.
        surveys_testing::SetSchoolKind(t.app, u"100001"_s, c.form);
        t.app.school.SchoolKindCode = c.kind;
        // Kept as a named local declared before the run, so that the definition outlives the run
        // built on it.
        const ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
        // A new run per case starts without findings, so the codes collected below belong to this
        // row alone.
        ClassRun run(t.app, def, plausi::CheckRunMode::AllRecords);
        // The special number goes into the run's extra data and not into the school itself, which
        // keeps the number 100001. That lets a case play one of the schools with their own rules
        // without setting up another school.
        run.extra().lookupSchoolNumber = c.lookup.isEmpty() ? u"100001"_s : c.lookup;
        // The check is called directly and not through RunChecks, so neither a guard nor the gate
        // has a say here; the result is that of the check's own conditions.
        const bool passed = c.check(run, c.row);
        QStringList codes;
        for (const plausi::Finding& f : run.findings()) {
            // Trimmed because a recorded symbol may carry padding, while the table holds the bare
            // code.
            codes.append(f.Symbol.trimmed());
            // The mandatory checks are expected to record a bare code with no additional text. A
            // violation is reported with the case name, and the remaining findings are still
            // looked at.
            EXPECT_TRUE(f.Info.isEmpty()) << c.name;
        }
        return {codes, passed};
    }

    // Declared before windows and therefore destroyed after it, since members go in reverse order
    // of declaration.
    InstalledSchool t;
    testing_support::survey_windows::FakeWindows windows;
};

TEST_F(MandatoryEntryChecksTest, EachCheckFailsAndPassesByItsRules)
{
    // Turns a main row into a part class by giving it a key and a part-class grade. Passing {} as
    // the grade produces the part class whose grade is missing.
    const auto part = [](ClassCheckRow r, const QString& tk, const QString& jgt) {
        r.K81TK = tk;
        r.K81JGT = jgt;
        return r;
    };
    const ClassCheckRow g = GeneralRow();
    // Built from the general row by dropping the letter and using an upper-school grade and
    // structure. The organisation form, class type and 20 pupils stay, so a later failure comes
    // from the one entry that a case changes.
    const ClassCheckRow upper = RowWith(g, [](ClassCheckRow& r) {
        r.K81JG = u"Q1"_s;
        r.K81P.clear();
        r.K81SGL = u"GY9"_s;
    });
    // Here the focus takes the place of the structure: K81SGL is emptied and K81FSP filled, which
    // is what AA1 accepts at form "S ".
    const ClassCheckRow special = RowWith(g, [](ClassCheckRow& r) {
        r.K81SGL.clear();
        r.K81KART = u"SG"_s;
        r.K81FSP = u"LE"_s;
    });
    // Has a grade of 1E, an entry phase in K81JGT and no structure. Unlike the general main row,
    // this one needs K81JGT: without it AA1A fails, while a filled K81JGT makes AA1 fail on an
    // ordinary class.
    const ClassCheckRow entry = RowWith(g, [](ClassCheckRow& r) {
        r.K81JG = u"1E"_s;
        r.K81SGL.clear();
        r.K81JGT = u"E1"_s;
    });
    const ClassCheckRow waldorf = RowWith(g, [](ClassCheckRow& r) { r.K81SGL.clear(); });
    // Used as the lookup value with AA14 and AA24. There the plain general row passes with its
    // structure "R", whereas the other Waldorf cases start from a row without a structure.
    const QString kOwnWaldorf = u"164264"_s;
    // Lifts the demand for an organisation form in AA11: the row without one fails at an ordinary
    // "WB" school and passes under this number. It does not help the part class in AA21, whose
    // blank organisation form still fails.
    const QString kOwnCollege = u"163910"_s;

    // Most cases come in pairs that differ in one entry, so the pair shows which entry decides.
    // AA1 accepts "H " but not "GY8 ", for example: a short code is trimmed before it is compared,
    // a longer one is taken as stored.
    const QList<MandatoryCase> cases = {
        {"AA1 complete row", u"GY"_s, {}, {}, g, AA1, "AA1", false},
        {"AA1 part-class grade on a main row", u"GY"_s, {}, {}, RowWith(g, [](auto& r) { r.K81JGT = u"05"_s; }), AA1,
         "AA1", true},
        {"AA1 short structure code trimmed", u"GY"_s, {}, {}, RowWith(g, [](auto& r) { r.K81SGL = u"H "_s; }), AA1,
         "AA1", false},
        {"AA1 long structure code as stored", u"GY"_s, {}, {}, RowWith(g, [](auto& r) { r.K81SGL = u"GY8 "_s; }), AA1,
         "AA1", true},
        {"AA1 no pupils", u"G "_s, {}, {}, RowWith(g, [](auto& r) { r.K81S = 0; }), AA1, "AA1", true},
        {"AA1 leaves the upper school to AA4", u"GY"_s, {}, {}, RowWith(upper, [](auto& r) { r.K81P = u"A"_s; }), AA1,
         "AA1", false},
        {"AA1 special-needs main row", u"S "_s, {}, {}, special, AA1, "AA1", false},
        {"AA1 special-needs main row without focus", u"S "_s, {}, {},
         RowWith(special, [](auto& r) { r.K81FSP.clear(); }), AA1, "AA1", true},
        {"AA1 special-needs grade 00 of class type AM without organisation form", u"S "_s, {}, {},
         RowWith(special, [](auto& r) {
             // Grade 00 with class type AM passes although the organisation form is empty, which
             // is an error elsewhere; the exception hangs on grade and class type together.
             r.K81JG = u"00"_s;
             r.K81KART = u"AM"_s;
             r.K81OF.clear();
         }),
         AA1, "AA1", false},
        {"AA1 special-needs grade 90 of class type SG", u"S "_s, {}, {},
         RowWith(special, [](auto& r) { r.K81JG = u"90"_s; }), AA1, "AA1", true},
        {"AA1 special-needs grade 12 whatever its entries", u"S "_s, {}, {}, ClassCheckRow{.K81JG = u"12"_s}, AA1,
         "AA1", false},
        {"AA1A entry class of a special-needs school", u"S "_s, {}, {},
         RowWith(entry, [](auto& r) { r.K81FSP = u"LE"_s; }), AA1A, "AA1A", false},
        {"AA1A without entry-phase grade", u"S "_s, {}, {}, RowWith(entry, [](auto& r) {
             // The focus is filled first so that the emptied phase is the one thing that separates
             // this row from the passing case above it.
             r.K81FSP = u"LE"_s;
             r.K81JGT.clear();
         }),
         AA1A, "AA1A", true},
        {"AA2 part class", u"GE"_s, {}, {}, part(g, u"01"_s, u"05"_s), AA2, "AA2", false},
        {"AA2 part class without its grade", u"GE"_s, {}, {}, part(g, u"01"_s, {}), AA2, "AA2", true},
        {"AA2 special-needs grade 12 whatever its entries", u"S "_s, {}, {},
         ClassCheckRow{.K81JG = u"12"_s, .K81TK = u"01"_s}, AA2, "AA2", false},
        {"AA2 special-needs grade 00 part class of type PG", u"S "_s, {}, {},
         RowWith(part(special, u"01"_s, u"00"_s), [](auto& r) {
             // The organisation form "1" is still there from the general row, and with class type
             // PG that is accepted.
             r.K81JG = u"00"_s;
             r.K81KART = u"PG"_s;
         }),
         AA2, "AA2", false},
        {"AA2 special-needs grade 00 part class of type AM", u"S "_s, {}, {},
         RowWith(part(special, u"01"_s, u"00"_s), [](auto& r) {
             // The same row as before with AM instead of PG. It fails because the organisation
             // form "1" is still set, as the next case shows by clearing it.
             r.K81JG = u"00"_s;
             r.K81KART = u"AM"_s;
         }),
         AA2, "AA2", true},
        {"AA2 special-needs part class of type AM without organisation form", u"S "_s, {}, {},
         RowWith(part(special, u"01"_s, u"00"_s), [](auto& r) {
             // Differs from the failing AM row by the cleared organisation form alone, so for
             // grade 00 and type AM that entry has to be empty.
             r.K81JG = u"00"_s;
             r.K81KART = u"AM"_s;
             r.K81OF.clear();
         }),
         AA2, "AA2", false},
        {"AA21E part class 1E in phase E3", u"G "_s, {}, {}, part(entry, u"01"_s, u"E3"_s), AA21E, "AA21E", true},
        {"AA21E part class 1E in phase E2", u"G "_s, {}, {}, part(entry, u"01"_s, u"E2"_s), AA21E, "AA21E", false},
        {"AA22E part class 2E in phase E3", u"G "_s, {}, {},
         RowWith(part(entry, u"01"_s, u"E3"_s), [](auto& r) { r.K81JG = u"2E"_s; }), AA22E, "AA22E", false},
        {"AA22E part class 2E with a foreign structure", u"G "_s, {}, {},
         RowWith(part(entry, u"01"_s, u"E3"_s), [](auto& r) {
             // With grade 2E the phase E3 is allowed, which the case above proves; the structure
             // set next is what makes this row fail.
             r.K81JG = u"2E"_s;
             r.K81SGL = u"R"_s;
         }),
         AA22E, "AA22E", true},
        {"AA2A special-needs entry part class", u"S "_s, {}, {},
         RowWith(part(entry, u"01"_s, u"E2"_s), [](auto& r) { r.K81FSP = u"LE"_s; }), AA2A, "AA2A", false},
        {"AA2A with a structure", u"S "_s, {}, {}, RowWith(part(entry, u"01"_s, u"E2"_s), [](auto& r) {
             // The focus alone passes in the case above. Adding a structure to it is the error.
             r.K81FSP = u"LE"_s;
             r.K81SGL = u"R00"_s;
         }),
         AA2A, "AA2A", true},
        {"AA4 upper school at a GY", u"GY"_s, {}, {}, upper, AA4, "AA4", false},
        {"AA4 upper school with a letter", u"GY"_s, {}, {}, RowWith(upper, [](auto& r) { r.K81P = u"A"_s; }), AA4,
         "AA4", true},
        {"AA4 upper school at a GE with GGS", u"GE"_s, {}, {}, RowWith(upper, [](auto& r) { r.K81SGL = u"GGS"_s; }),
         AA4, "AA4", false},
        {"AA4 upper school at a GE with GY9", u"GE"_s, {}, {}, upper, AA4, "AA4", true},
        {"AA4 upper school at a SG without focus KB", u"SG"_s, {}, {}, RowWith(upper, [](auto& r) {
             // The structure is emptied as this form needs it, which leaves the focus "LE" as the
             // cause of the failure.
             r.K81SGL.clear();
             r.K81FSP = u"LE"_s;
         }),
         AA4, "AA4", true},
        {"AA4 every other school form passes", u"G "_s, {}, {}, RowWith(upper, [](auto& r) { r.K81P = u"A"_s; }), AA4,
         "AA4", false},
        {"AA5 upper-school part class", u"GY"_s, {}, {}, part(upper, u"01"_s, u"Q1"_s), AA5, "AA5", false},
        {"AA5 upper-school part class with a letter", u"GY"_s, {}, {},
         RowWith(part(upper, u"01"_s, u"Q1"_s), [](auto& r) { r.K81P = u"A"_s; }), AA5, "AA5", true},
        {"AA5 SG part class 02 with support", u"SG"_s, {}, {}, RowWith(part(upper, u"02"_s, u"Q1"_s), [](auto& r) {
             // Three entries belong together for part class 02 here: no structure, focus "KB" and
             // support. The value -1 stands for a set support mark; 1 counts as out of range, as
             // the AA21A case shows.
             r.K81SGL.clear();
             r.K81FSP = u"KB"_s;
             r.K81SBH = -1;
         }),
         AA5, "AA5", false},
        {"AA5 SG part class 02 without support", u"SG"_s, {}, {}, RowWith(part(upper, u"02"_s, u"Q1"_s), [](auto& r) {
             // Leaves K81SBH at its default and is otherwise equal to the passing row above, so
             // the missing support is what AA5 reports.
             r.K81SGL.clear();
             r.K81FSP = u"KB"_s;
         }),
         AA5, "AA5", true},
        {"AA11 Waldorf class type IL with a focus", u"FW"_s, u"A"_s, {}, RowWith(waldorf, [](auto& r) {
             // Class type IL may carry a focus; the next case keeps the class type "R" with the
             // same focus and fails.
             r.K81KART = u"IL"_s;
             r.K81FSP = u"LE"_s;
         }),
         AA11, "AA11", false},
        {"AA11 Waldorf other class type with a focus", u"FW"_s, u"A"_s, {},
         RowWith(waldorf, [](auto& r) { r.K81FSP = u"LE"_s; }), AA11, "AA11", true},
        {"AA11 adult education without organisation form", u"WB"_s, {}, {},
         RowWith(g, [](auto& r) { r.K81OF.clear(); }), AA11, "AA11", true},
        {"AA11 the college with its own rules", u"WB"_s, {}, kOwnCollege, RowWith(g, [](auto& r) { r.K81OF.clear(); }),
         AA11, "AA11", false},
        {"AA11A Waldorf entry class of kind S without focus", u"FW"_s, u"S"_s, {}, entry, AA11A, "AA11A", true},
        {"AA11A Waldorf entry class of kind S with focus", u"FW"_s, u"S"_s, {},
         RowWith(entry, [](auto& r) { r.K81FSP = u"LE"_s; }), AA11A, "AA11A", false},
        {"AA11E entry class 1E", u"G "_s, {}, {}, entry, AA11E, "AA11E", false},
        {"AA11E entry class 1E in phase E2", u"G "_s, {}, {}, RowWith(entry, [](auto& r) { r.K81JGT = u"E2"_s; }),
         AA11E, "AA11E", true},
        {"AA12E entry class 2E", u"G "_s, {}, {}, RowWith(entry, [](auto& r) {
             // Grade and phase move together: 2E goes with E2. The entry row's E1 would belong to
             // 1E.
             r.K81JG = u"2E"_s;
             r.K81JGT = u"E2"_s;
         }),
         AA12E, "AA12E", false},
        {"AA12E entry class 2E with support", u"G "_s, {}, {}, RowWith(entry, [](auto& r) {
             // Grade and phase are right again, so the failure comes from the support mark.
             r.K81JG = u"2E"_s;
             r.K81JGT = u"E2"_s;
             r.K81SBH = -1;
         }),
         AA12E, "AA12E", true},
        {"AA12 Waldorf kind S", u"FW"_s, u"S"_s, {}, RowWith(waldorf, [](auto& r) {
             // For kind S the focus and the structure "AB" may stand side by side; the following
             // case swaps in "R" and fails.
             r.K81FSP = u"LE"_s;
             r.K81SGL = u"AB"_s;
         }),
         AA12, "AA12", false},
        {"AA12 Waldorf kind S with a general structure", u"FW"_s, u"S"_s, {}, RowWith(waldorf, [](auto& r) {
             r.K81FSP = u"LE"_s;
             r.K81SGL = u"R"_s;
         }),
         AA12, "AA12", true},
        {"AA13 Waldorf kind AS", u"FW"_s, u"AS"_s, {}, waldorf, AA13, "AA13", false},
        {"AA13 Waldorf kind AS with a part-class grade", u"FW"_s, u"AS"_s, {},
         RowWith(waldorf, [](auto& r) { r.K81JGT = u"05"_s; }), AA13, "AA13", true},
        {"AA14 the Waldorf school with its own rules", u"FW"_s, u"A"_s, kOwnWaldorf, g, AA14, "AA14", false},
        {"AA14 without class type", u"FW"_s, u"A"_s, kOwnWaldorf, RowWith(g, [](auto& r) { r.K81KART.clear(); }), AA14,
         "AA14", true},
        {"AA21 Waldorf part class", u"FW"_s, u"A"_s, {}, part(waldorf, u"01"_s, u"05"_s), AA21, "AA21", false},
        {"AA21 Waldorf part class with a focus", u"FW"_s, u"A"_s, {},
         RowWith(part(waldorf, u"01"_s, u"05"_s), [](auto& r) { r.K81FSP = u"LE"_s; }), AA21, "AA21", true},
        {"AA21 adult-education part class with a blank organisation form, own rules too", u"WB"_s, {}, kOwnCollege,
         RowWith(part(g, u"01"_s, {}), [](auto& r) { r.K81OF = u" "_s; }), AA21, "AA21", true},
        {"AA21A Waldorf entry part class with support out of range", u"FW"_s, u"A"_s, {},
         RowWith(part(entry, u"01"_s, u"E1"_s), [](auto& r) { r.K81SBH = 1; }), AA21A, "AA21A", true},
        {"AA21A Waldorf entry part class", u"FW"_s, u"A"_s, {}, part(entry, u"01"_s, u"E1"_s), AA21A, "AA21A",
         false},
        {"AA22 Waldorf kind S part class", u"FW"_s, u"S"_s, {},
         RowWith(part(waldorf, u"01"_s, u"05"_s), [](auto& r) { r.K81FSP = u"LE"_s; }), AA22, "AA22", false},
        {"AA22 Waldorf kind S part class without its grade", u"FW"_s, u"S"_s, {},
         RowWith(part(waldorf, u"01"_s, {}), [](auto& r) { r.K81FSP = u"LE"_s; }), AA22, "AA22", true},
        {"AA23 Waldorf kind AS part class", u"FW"_s, u"AS"_s, {}, part(waldorf, u"01"_s, u"05"_s), AA23, "AA23",
         false},
        {"AA23 Waldorf kind AS part class with a general structure", u"FW"_s, u"AS"_s, {},
         RowWith(part(waldorf, u"01"_s, u"05"_s), [](auto& r) { r.K81SGL = u"R"_s; }), AA23, "AA23", true},
        {"AA24 own-rules Waldorf part class", u"FW"_s, u"A"_s, kOwnWaldorf, part(g, u"01"_s, u"05"_s), AA24, "AA24",
         false},
        {"AA24 own-rules Waldorf part class without pupils", u"FW"_s, u"A"_s, kOwnWaldorf,
         RowWith(part(g, u"01"_s, u"05"_s), [](auto& r) { r.K81S = 0; }), AA24, "AA24", true},
    };
    // The cases run one after another on the same installed school, and a failed expectation does
    // not stop the loop.
    for (const MandatoryCase& c : cases) {
        // Puts the case name into each failure message of this pass, since the expectations below
        // show just values.
        SCOPED_TRACE(c.name);
        const auto [codes, passed] = checkRow(c);
        // The return value and the recorded codes are compared separately. A check that returned
        // false without recording, or recorded and still returned true, would be noticed.
        EXPECT_EQ(passed, !c.fails);
        // Compares the whole list, so a code recorded twice or a second, unexpected code fails the
        // case as well.
        EXPECT_EQ(codes, c.fails ? QStringList{QString::fromLatin1(c.code)} : QStringList());
    }
}

// The gate through the run: a class that fails one of the ten gate checks
// goes through no check after the gate; the other mandatory checks leave
// it open, and so does a gate check that throws before it recorded.
class MandatoryEntryGateTest : public MandatoryEntryChecksTest {
protected:
    // GoogleTest calls this before each test body of this fixture. The school is fixed here
    // because these tests go through RunChecks and never call checkRow, which would otherwise set
    // it.
    void SetUp() override
    {
        surveys_testing::SetSchoolKind(t.app, u"100001"_s, u"G "_s);
        t.app.SurveyNumber = 4;
    }

    // A probe placed at the end of the list. It records on whatever row it gets, so KXL among the
    // codes means the class got that far, and its absence means the gate stopped it.
    static bool Later(ClassRun& run, const ClassCheckRow&)
    {
        run.record(u"KXL"_s);
        return false;
    }

    // Stores the row, runs the given checks over the table and returns the recorded codes. The
    // list is taken by value because the probe is appended to it.
    QStringList codesAfterRun(const ClassCheckRow& row, QList<ClassCheck> checks)
    {
        // Removes the classes already in the table, so the codes read back can come from the
        // inserted row alone.
        t.survey(u"DELETE FROM Satz81"_s);
        // The eight placeholders are bound in column order. An empty K81TK or K81JGT is stored as
        // Null and not as an empty string. K81FSP and K81SBH are not written, so a row that relies
        // on them would lose them here.
        t.survey(u"INSERT INTO Satz81 (zSNR, K81SatzID, K81JG, K81P, K81TK, K81SGL, K81KART, K81JGT, K81OF, K81S) "
                 u"VALUES ('100001', 1, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {row.K81JG, row.K81P, row.K81TK.isEmpty() ? QVariant() : QVariant(row.K81TK), row.K81SGL,
                  row.K81KART, row.K81JGT.isEmpty() ? QVariant() : QVariant(row.K81JGT), row.K81OF, row.K81S});
        // A copy that may be altered: the lists of checks are replaced below while the rest of the
        // definition stays.
        ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
        // Appended last, behind the gate wherever the list has one.
        checks.append({"KXL", Later});
        def.recordChecks = checks;
        // Checks on the whole form could add codes that do not come from the class under test.
        def.wholeFormChecks.clear();
        plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
        QStringList codes;
        // RunChecks leaves its findings in this table, so they are read from there. Sorting by
        // symbol means the list says nothing about the order in which the checks ran.
        auto rs = t.app.db.AdminDb->openRecordset(u"SELECT Trim(Symbol) FROM PlausiTabelle WHERE Beleg = 8 "
                                                  u"ORDER BY Symbol"_s);
        // The fatal ASSERT form cannot be used in a function that returns a value. The loop
        // therefore tests rs.ok() itself before it touches the recordset.
        EXPECT_TRUE(rs.ok());
        for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
            codes.append(rs.value()->value(0).toString());
        return codes;
    }
};

TEST_F(MandatoryEntryGateTest, AFailedGateCheckEndsTheClassesChecks)
{
    // A part-class grade on a row without a part-class key breaks AA1. The missing KXL in the
    // result then shows that the gate closed.
    const ClassCheckRow failsAA1 = RowWith(GeneralRow(), [](auto& r) { r.K81JGT = u"05"_s; });
    // AB22 runs before the gate; nothing from AC1 on.
    EXPECT_EQ(codesAfterRun(failsAA1, GeneralClassChecks()), (QStringList{u"AA1"_s, u"AB22"_s}));
}

TEST_F(MandatoryEntryGateTest, AFailedAA2LeavesTheGateOpen)
{
    // Starts from the complete row, so the part-class key added next without a grade is the one
    // mandatory entry at fault.
    ClassCheckRow failsAA2 = GeneralRow();
    failsAA2.K81TK = u"01"_s;  // a part class without its grade
    // AC4 (a single part class), AM, AQ and the later checks run behind the gate.
    const QStringList codes = codesAfterRun(failsAA2, GeneralClassChecks());
    // Asks for these codes and tolerates others, unlike the exact comparison in the test above.
    // KXL proves that the run reached the end of the list.
    for (const QString& code : {u"AA2"_s, u"AB22"_s, u"AC4"_s, u"AM"_s, u"AQ"_s, u"KXL"_s})
        EXPECT_TRUE(codes.contains(code)) << qPrintable(code);
}

TEST_F(MandatoryEntryGateTest, AGateCheckThatThrowsBeforeItRecordsLeavesTheGateOpen)
{
    // A minimal list: a check that throws, then the gate, which has no check function but a
    // predicate as its third member. The probe follows through codesAfterRun.
    const QList<ClassCheck> checks = {
        {"AA1", [](ClassRun&, const ClassCheckRow&) -> bool { throw std::runtime_error("kaputt"); }},
        {"AA-Gate", nullptr, MandatoryEntryGateOpen},
    };
    // No AA1 is recorded, and the predicate finds nothing to close the gate on, so the probe is
    // reached.
    EXPECT_EQ(codesAfterRun(GeneralRow(), checks), QStringList{u"KXL"_s});
    // The run catches the exception, names the check in a message to the user and carries on.
    EXPECT_EQ(t.ui.lastMessage().text, u"Fehler beim Ausführen des PL-Fehlers AA1"_s);
}

// The demo primary school's classes without their class type and
// part-class grade: the entry classes fail AA11E and AA12E and, behind the
// open gate, AN31E and AN32E; the others fail AA1, which ends their checks.
TEST_F(MandatoryEntryGateTest, TheDemoPrimarySchoolsClassesRecordTheirMissingEntries)
{
    // Uses the sample rows instead of a constructed class, so several grades go through the checks
    // in one run.
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz81"_s});
    t.survey(u"UPDATE Satz81 SET K81KART = Null, K81JGT = Null WHERE zSNR = '100001'"_s);
    // The definition is used unaltered here, with its complete list and the checks on the whole
    // form, which is why the query below has to filter.
    const ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
    plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
    // The codes of the mandatory entries, the row combinations and the part
    // classes (they begin with "A").
    QStringList findings;
    // Joins class, code and ART into one string per finding, such as "03A|AA1|1", so that a single
    // list comparison covers all three. The row with the ID KLD-Gesamtfehler is left out because
    // it belongs to no class.
    auto rs = t.app.db.AdminDb->openRecordset(u"SELECT ID & '|' & Trim(Symbol) & '|' & ART FROM PlausiTabelle WHERE "
                                              u"zSNR = '100001' And Beleg = 8 And ID <> 'KLD-Gesamtfehler' And "
                                              u"Left(Symbol, 1) = 'A' ORDER BY ID"_s);
    // The test body returns nothing, so the fatal form works here and the loop can do without its
    // own test of rs.
    ASSERT_TRUE(rs.ok());
    for (; !rs.value()->eof(); (void)rs.value()->moveNext())
        findings.append(rs.value()->value(0).toString());
    // Classes 03A and 04A show AA1 and nothing behind the gate. 1EA and 2EA each show a second
    // code from behind it, because AA11E and AA12E do not close it.
    EXPECT_EQ(findings, (QStringList{u"03A|AA1|1"_s, u"04A|AA1|1"_s, u"1EA|AA11E|1"_s, u"1EA|AN31E|1"_s,
                                     u"2EA|AA12E|1"_s, u"2EA|AN32E|1"_s}));
    // The run also marks the class row itself, not just the table of findings.
    EXPECT_EQ(t.surveyValue(u"SELECT HFehler FROM Satz81 WHERE K81SatzID = 3"_s).toInt(), 1);
}

}  // namespace
