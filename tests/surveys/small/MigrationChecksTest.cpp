/*
 * Runs the migration checks against a freshly installed school and compares the codes they record
 * with those a case expects. A test fills classes into Satz81, their counts into Satz98 and, where
 * it matters, the confirmed control number into Satz84, and has to do so before the run, which
 * reads these tables. Findings are then read back by Id: the key of a Satz98 row for the checks
 * per class, or one fixed text for those of the whole form. Later tests cover the run itself:
 * messages, stored counters, cancelling, the single-row mode and the school forms left out.
 */
#include "SmallSurveyFixture.h"

#include "platform/db/JetValues.h"
#include "plausi/CheckRun.h"
#include "support/FakeSurveyForm.h"
#include "surveys/small/migration/checks/MigrationCheckRun.h"

#include <algorithm>
#include <vector>

using namespace surveys::small::migration::checks;
using namespace small_testing;
using plausi::CheckRunMode;
using testing_support::InstalledSchool;

namespace {

// Id under which the findings of the whole form are read back. It has to match the recorded text
// exactly, or Codes and Findings come back empty.
const QString kWhole = QStringLiteral("Migration gesamt");

// A text of the cases, written as a literal or a QString.
struct Text {
    QString v;
    Text() = default;
    // Both converting constructors are implicit on purpose, so that the brace lists of the case
    // tables accept either kind. Reading as UTF-8 keeps the umlaut in expected texts such as
    // "Jahrgänge: 05, 06".
    Text(const char* c) : v(QString::fromUtf8(c)) {}
    Text(const QString& s) : v(s) {}
    operator QString() const { return v; }
    bool isEmpty() const { return v.isEmpty(); }
};

QStringList L(std::initializer_list<const char*> codes)
{
    QStringList l;
    for (const char* c : codes)
        l.append(QString::fromUtf8(c));
    return l;
}

struct ClassRow {
    // The cases fill this by position, so a new or moved field shifts the values of the existing
    // brace lists without a compile error wherever the types still fit.
    Text JG, P, TK;
    int S = 0, AL = 0;
    Text KART, SGL, FK, KLAK;  // KLAK empty: JG & P
};

struct Counts {
    // Has to equal the key the checks build for the class: "05a" for a plain class, and "08a01"
    // for a part class, with TK appended.
    Text key;
    // Filled by position in the cases: {k, 5, 2, 2, 0} means a count of 5 in PER and reason sums
    // of 2, 2 and 0.
    int PER = 0, ZG = 0, SIE = 0, NDVS = 0;
};

// One school per case: the tests build a new one inside their loops, so that rows, findings and
// messages of one case cannot reach the next.
class MigrationSchool {
public:
    explicit MigrationSchool(const QString& form = QStringLiteral("GY"))
    {
        // The sample rows go before anything is inserted, since the checks of the whole form sum
        // over the tables and would count them too.
        testing_support::RemoveSampleSurveyRows(*t.app.db.SurveyDb);
        SetSchoolKind(t.app, QStringLiteral("100001"), form);
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        // With the catalogue emptied for 19, a finding has no listed kind and counts in no total.
        // A test that looks at the counters first adds its own entry with AddCatalogueRow.
        t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 19"));
        // Support groups entered and below every count, unless a test says otherwise.
        Insert(t, QStringLiteral("Satz90"), {{QStringLiteral("X90DFKTI"), 0}, {QStringLiteral("X90DFGTI"), 0}});
    }

    // Without a KLAK the key is JG followed by P, so "05" and "a" give "05a". TK is left out of
    // it: the parts 01 and 02 of 08a both get "08a". An empty SGL is passed as an invalid QVariant
    // instead of a string.
    void addClass(const ClassRow& c)
    {
        Insert(t, QStringLiteral("Satz81"),
               {{QStringLiteral("K81KLAK"), c.KLAK.isEmpty() ? QString(c.JG.v + c.P.v) : c.KLAK.v},
                {QStringLiteral("K81JG"), c.JG.v},
                {QStringLiteral("K81P"), c.P.v},
                {QStringLiteral("K81TK"), c.TK.v},
                {QStringLiteral("K81S"), c.S},
                {QStringLiteral("K81AL"), c.AL},
                {QStringLiteral("K81KART"), c.KART.v},
                {QStringLiteral("K81SGL"), c.SGL.isEmpty() ? QVariant() : QVariant(c.SGL.v)},
                {QStringLiteral("K81FK"), c.FK.v}});
    }

    void addRow(const Counts& r)
    {
        Insert(t, QStringLiteral("Satz98"),
               {{QStringLiteral("X98KLAKX"), r.key.v},
                {QStringLiteral("X98PER"), r.PER},
                {QStringLiteral("X98ZG"), r.ZG},
                {QStringLiteral("X98SIE"), r.SIE},
                {QStringLiteral("X98NDVS"), r.NDVS}});
    }

    // The old row is deleted first so that one confirmed number remains. The tests that want
    // agreement pass the sum of X98PER, for example 2 for two rows with 2 and 0.
    void confirmControlNumber(int number)
    {
        t.survey(QStringLiteral("DELETE FROM Satz84"));
        Insert(t, QStringLiteral("Satz84"), {{QStringLiteral("K84ZUW"), number}, {QStringLiteral("K84ZUW_JN"), true}});
    }

    // Each call is a new run over the data as it stands, but returns the codes of one Id alone.
    // Findings under other Ids stay in the table and can be read with Codes or Findings without
    // running again.
    QStringList run(const QString& id, CheckRunMode mode = CheckRunMode::AllRecords)
    {
        RunMigrationChecks(t.app, mode);
        return Codes(t, id);
    }

    // The column name is joined into the SQL, so pass a literal; the key is bound. A failed read
    // gives an invalid QVariant, which toInt turns into 0.
    QVariant stored(const QString& column, const QString& key)
    {
        auto v = t.app.db.SurveyDb->scalar(u"SELECT " + column + u" FROM Satz98 WHERE X98KLAKX = ?", {key});
        return v.ok() ? v.value() : QVariant();
    }

    // Callers compare with 0 alone, so they do not depend on which value the run writes for a
    // checked form. A failed read counts as not checked.
    int checkedFlag()
    {
        auto v = t.app.db.AdminDb->scalar(QStringLiteral("SELECT Zuwanderung FROM PLTabelle"));
        return v.ok() ? v.value().toInt() : 0;
    }

    InstalledSchool t;
};

// Takes its list by value and sorts the copy. Applied to both sides of a comparison it makes the
// order of recording irrelevant, while a duplicate or an extra code still fails.
QStringList Sorted(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

// --- per class -------------------------------------------------------------------

struct RowCase {
    const char* name;
    // Decides which checks apply: the same SG class gives N721 under "G " and nothing under "BK".
    Text form;
    std::vector<ClassRow> classes;
    Counts row;
    std::vector<Text> expected;  // the codes of the row's findings
};

QStringList Q(const std::vector<Text>& texts)
{
    QStringList l;
    for (const Text& t : texts)
        l.append(t.v);
    return l;
}

// The whole set of codes for the row is compared, so a check that fires unexpectedly fails a case
// as well. Findings of the whole form are stored under another Id and do not disturb it.
TEST(MigrationChecksTest, EachClassCheckFindsWhatItsConditionSays)
{
    const ClassRow c5{QStringLiteral("05"), QStringLiteral("a"), {}, 25, 3};
    const QString k = QStringLiteral("05a");
    // A large class beside, so that one class's share is judged against a
    // school with few pupils with a migration history.
    const ClassRow big{QStringLiteral("09"), QStringLiteral("b"), {}, 100, 0};
    // Examples: reasons of 2 + 2 + 0 = 4 stay below a count of 5, which gives N57. Reasons of 2 +
    // 1 + 1 = 4 exceed three times a count of 1, which gives N573, and the 2 alone exceeds 1,
    // which gives N571. Apart from the case for N61, ZG is at most one above SIE, to keep N61 out
    // of the other results. Keep to that when adding a case. For N92, 15 of 20 pupils stand
    // against 15 of 120 in the school.
    const std::vector<RowCase> cases = {
        {"reasons below the count: N57 alone", "GY", {c5}, {k, 5, 2, 2, 0}, {"N57"}},
        {"all three reasons of every pupil pass", "GY", {c5}, {k, 3, 3, 3, 3}, {}},
        {"one born abroad more than parents abroad passes N61", "GY", {c5}, {k, 3, 3, 2, 0}, {}},
        {"two more fail N61", "GY", {c5}, {k, 4, 4, 2, 0}, {"N61"}},
        {"foreigners but nothing entered", "GY", {{"05", "a", {}, 25, 4}}, {k, 0, 0, 0, 0}, {"N212"}},
        {"far fewer than the foreigners", "GY", {{"05", "a", {}, 25, 10}}, {k, 2, 2, 2, 2}, {"N213"}},
        {"more than the class's pupils", "GY", {{"05", "a", {}, 25, 30}}, {k, 30, 30, 30, 30}, {"N3"}},
        {"a count without any reason", "GY", {c5}, {k, 2, 0, 0, 0}, {"N4", "N57"}},
        {"born abroad above the count", "GY", {{"05", "a", {}, 25, 2}}, {k, 2, 3, 2, 0}, {"N571"}},
        {"parents abroad above the count", "GY", {{"05", "a", {}, 25, 2}}, {k, 2, 0, 3, 0}, {"N572"}},
        {"reasons above three times the count", "GY", {{"05", "a", {}, 25, 1}}, {k, 1, 2, 1, 1}, {"N571", "N573"}},
        {"reasons without a count", "GY", {{"05", "a", {}, 25, 0}}, {k, 0, 0, 0, 1}, {"N573", "N574", "N575"}},
        {"family language above the count", "GY", {{"05", "a", {}, 25, 2}}, {k, 2, 0, 0, 3}, {"N575"}},
        {"family language far above parents abroad", "GY", {{"05", "a", {}, 25, 12}}, {k, 12, 0, 1, 12}, {"N62"}},
        {"a class of the support-class kind differs", "G ", {{"05", "a", {}, 10, 5, "SG"}}, {k, 5, 5, 4, 0}, {"N721"}},
        {"no N721 outside its school forms", "BK", {{"05", "a", {}, 10, 5, "SG", {}, {}, "05a"}}, {k, 5, 5, 4, 0}, {}},
        {"a vocational measure differs", "BK",
         {{"01", {}, {}, 18, 17, {}, "A12", "11000", "BKA1"}}, {"BKA1", 17, 17, 16, 0}, {"N722"}},
        {"the same measure agreeing", "BK",
         {{"01", {}, {}, 18, 18, {}, "A13", "50000", "BKA1"}}, {"BKA1", 18, 18, 17, 0}, {}},
        {"concentrated in one class", "GY", {{"07", "a", {}, 20, 5}, big}, {"07a", 15, 15, 14, 0}, {"N92"}},
        {"a small class is not judged", "GY", {{"07", "a", {}, 14, 0}, big}, {"07a", 14, 14, 13, 0}, {}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        MigrationSchool s(c.form);
        for (const ClassRow& cl : c.classes)
            s.addClass(cl);
        s.addRow(c.row);
        EXPECT_EQ(Sorted(s.run(c.row.key)), Sorted(Q(c.expected)));
    }
}

// Each part has its own Satz98 row, but the finding may appear only on the first. Judged apart,
// the parts of 12 and 8 pupils would be too small for N92 and nothing would be found.
TEST(MigrationChecksTest, PartClassesAreJudgedOnceOnTheFirstWithTheWholeClass)
{
    MigrationSchool s;
    s.addClass({QStringLiteral("08"), QStringLiteral("a"), QStringLiteral("01"), 12, 1});
    s.addClass({QStringLiteral("08"), QStringLiteral("a"), QStringLiteral("02"), 8, 1});
    s.addClass({QStringLiteral("09"), QStringLiteral("b"), {}, 100, 0});
    // Neither part class alone has 15 pupils; together they have 20, of whom 13
    // have a migration history, against 2 foreigners.
    s.addRow({QStringLiteral("08a01"), 8, 8, 7, 0});
    s.addRow({QStringLiteral("08a02"), 5, 5, 4, 0});
    s.addRow({QStringLiteral("09b"), 0, 0, 0, 0});
    EXPECT_EQ(s.run(QStringLiteral("08a01")), QStringList{QStringLiteral("N92")});
    // The second half of the rule: the same data, run again, must leave the second part without a
    // finding.
    EXPECT_EQ(s.run(QStringLiteral("08a02")), QStringList());
}

// --- whole form ------------------------------------------------------------------

TEST(MigrationChecksTest, ClassesWithoutPupilsOrRowsFailTheEqualities)
{
    // No control number has been confirmed yet, which adds N to the codes. Confirming 0 below
    // removes N alone; the other three come from the class without pupils and without a row.
    MigrationSchool s;
    s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 0, 0});
    EXPECT_EQ(Sorted(s.run(kWhole)), Sorted(L({"N", "N72", "N74", "N77"})));

    // A confirmed control number 0 agrees with no rows.
    s.confirmControlNumber(0);
    EXPECT_EQ(Sorted(s.run(kWhole)), Sorted(L({"N72", "N74", "N77"})));
}

TEST(MigrationChecksTest, MissingClassRowsAreListedWithTheirKeysAndTrackZ01Too)
{
    MigrationSchool s;
    s.confirmControlNumber(2);
    s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 25, 1});
    s.addClass({QStringLiteral("06"), QStringLiteral("b"), {}, 25, 1});
    // The empty braces skip KART, so that Z01 lands in SGL. The class has no Satz98 row and must
    // be listed like 06b.
    s.addClass({QStringLiteral("07"), QStringLiteral("c"), {}, 25, 1, {}, QStringLiteral("Z01")});
    s.addRow({QStringLiteral("05a"), 2, 2, 0, 0});
    s.run(kWhole);
    // A finding reads as code, kind and info, parted by bars. The kind is blank because the
    // catalogue is empty here. The whole text is matched, so 05a, which has its row, would fail
    // the test if it were listed.
    EXPECT_TRUE(Findings(s.t, kWhole).contains(QStringLiteral("N72| |Klassenkurzbez.: 06b, 07c")))
        << Findings(s.t, kWhole).join(u';').toStdString();
}

// Grades are judged over their classes together. With 10 pupils each in 05a and 05b, counts of 10
// + 10 = 20 name grade 05, while 10 + 9 = 19 do not, although 05a on its own is complete. The
// label changes to the plural for two grades.
TEST(MigrationChecksTest, GradesWhosePupilsAllHaveAMigrationHistoryAreNamed)
{
    struct Case {
        const char* name;
        std::vector<Counts> rows;
        Text info;  // empty: no N75
    };
    const std::vector<Case> cases = {
        {"one grade", {{"05a", 10, 10, 0, 0}, {"05b", 10, 10, 0, 0}, {"06a", 3, 3, 0, 0}}, "Jahrgang: 05"},
        {"two grades", {{"05a", 10, 10, 0, 0}, {"05b", 10, 10, 0, 0}, {"06a", 20, 20, 0, 0}}, "Jahrgänge: 05, 06"},
        {"none", {{"05a", 10, 10, 0, 0}, {"05b", 9, 9, 0, 0}, {"06a", 3, 3, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MigrationSchool s;
        s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10, 0});
        s.addClass({QStringLiteral("05"), QStringLiteral("b"), {}, 10, 0});
        s.addClass({QStringLiteral("06"), QStringLiteral("a"), {}, 20, 0});
        for (const Counts& r : c.rows)
            s.addRow(r);
        s.run(kWhole);
        QStringList n75;
        for (const QString& f : Findings(s.t, kWhole))
            if (f.startsWith(u"N75|"))
                n75.append(f.section(u'|', 2));
        // Comparing the list rather than searching it also proves that two grades share one N75
        // finding.
        EXPECT_EQ(n75, c.info.isEmpty() ? QStringList() : QStringList{c.info.v});
    }
}

TEST(MigrationChecksTest, SchoolWideComparisons)
{
    struct Case {
        const char* name;
        int pupils, foreigners, persons, bornAbroad, parentAbroad, language;
        Text regionalKey;
        int supportClasses, supportGroups;
        std::vector<Text> expected;  // among N76, N78, N81, N93
    };
    // For N81 the two support numbers are added: 30 + 11 = 41 exceeds the count of 40, while 30 +
    // 10 = 40 passes. N93 is expected for 38 foreigners against 40, but not for 95 against 95,
    // where N76 applies.
    const std::vector<Case> cases = {
        {"almost every pupil", 100, 95, 95, 95, 90, 80, "111000", 0, 0, {"N76"}},
        {"the one exempt city", 100, 95, 95, 95, 90, 80, "112000", 0, 0, {}},
        {"three equal reason sums", 100, 30, 40, 20, 20, 20, "111000", 0, 0, {"N78"}},
        {"more in support groups", 100, 30, 40, 30, 20, 10, "111000", 30, 11, {"N81"}},
        {"as many in support groups", 100, 30, 40, 30, 20, 10, "111000", 30, 10, {}},
        {"foreigners close to the migration count", 100, 38, 40, 30, 20, 10, "111000", 0, 0, {"N93"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MigrationSchool s;
        // An UPDATE is enough because the constructor has already inserted the Satz90 row.
        s.t.survey(QStringLiteral("UPDATE Satz90 SET X90DFKTI = ?, X90DFGTI = ?"), {c.supportClasses, c.supportGroups});
        s.t.directory(QStringLiteral("UPDATE DBS SET Regschl = ? WHERE Schulnr = ?"),
                      {c.regionalKey.v, s.t.app.school.CurrentSchoolNumber});
        s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, c.pupils, c.foreigners});
        s.addRow({QStringLiteral("05a"), c.persons, c.bornAbroad, c.parentAbroad, c.language});
        // Equals the count of the single row, so the control number agrees with the form.
        s.confirmControlNumber(c.persons);
        QStringList found;
        // Other checks of the whole form may fire on these numbers, so codes outside the four
        // compared are dropped. What remains keeps its recorded order, which is no matter while a
        // case expects at most one code.
        for (const QString& code : s.run(kWhole))
            if (code == u"N76" || code == u"N78" || code == u"N81" || code == u"N93")
                found.append(code);
        EXPECT_EQ(found, Q(c.expected));
    }
}

// Unlike the failing N213 in the next test, this failure shows its message whether or not
// ShowDiagnosticErrors is set, hence the loop over both values.
TEST(MigrationChecksTest, UnreadableSupportGroupsAlwaysShowTheirMessageAndRecordNothing)
{
    for (const bool diagnostic : {false, true}) {
        SCOPED_TRACE(diagnostic);
        MigrationSchool s;
        s.t.app.startup.ShowDiagnosticErrors = diagnostic;
        s.t.survey(QStringLiteral("DELETE FROM Satz90"));
        s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 25, 5});
        s.addRow({QStringLiteral("05a"), 5, 5, 0, 0});
        s.confirmControlNumber(5);
        EXPECT_FALSE(s.run(kWhole).contains(QStringLiteral("N81")));
        // Has to be an ASSERT: first() below needs a non-empty list.
        ASSERT_EQ(s.t.ui.messages.size(), 1);
        EXPECT_EQ(s.t.ui.messages.first().text, QStringLiteral("Fehler beim Ausführen des PL-Fehlers N81"));
        EXPECT_EQ(s.t.ui.messages.first().title, QStringLiteral("Achtung"));
    }
}

// --- the run ---------------------------------------------------------------------

TEST(MigrationChecksTest, AFailingCheckIsNamedOnlyInDepartmentModeAndRecordsNothing)
{
    for (const bool diagnostic : {false, true}) {
        SCOPED_TRACE(diagnostic);
        MigrationSchool s;
        s.t.app.startup.ShowDiagnosticErrors = diagnostic;
        s.confirmControlNumber(3);
        s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 25, 1});
        // No class has this key: N213 cannot read the foreigners.
        s.addRow({QStringLiteral("05x"), 3, 3, 0, 0});
        EXPECT_FALSE(s.run(QStringLiteral("05x")).contains(QStringLiteral("N213")));
        QStringList texts;
        for (const platform::ui::Message& m : s.t.ui.messages)
            texts.append(m.text);
        // The whole list is compared: with the flag set, this one message and no other; without
        // it, none at all, although the same read fails.
        EXPECT_EQ(texts, diagnostic ? QStringList{QStringLiteral("Typen unverträglich Migr_N213Fehler")} : QStringList{});
        // Without a class there is nothing to compare with: N213 passes by
        // its own rule, and the run marks the form checked.
        EXPECT_TRUE(FormChecked(s.t, surveys::small::migration::kMigrationBeleg));
    }
}

TEST(MigrationChecksTest, AFullRunCountsByTheCatalogueAndFlagsTheForm)
{
    MigrationSchool s;
    // The 19 matches the Beleg of the findings. Listed with K, N4 is recorded with kind 3 and
    // counted in Hinweis.
    AddCatalogueRow(s.t, 19, QStringLiteral("N4"), QStringLiteral("K"));
    s.confirmControlNumber(2);
    s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 25, 1});
    s.addClass({QStringLiteral("05"), QStringLiteral("b"), {}, 25, 1});
    // N4 is a hint in the catalogue; N57 is not listed and counts nowhere.
    s.addRow({QStringLiteral("05a"), 2, 0, 0, 0});
    s.addRow({QStringLiteral("05b"), 0, 0, 0, 0});
    // An old finding of the Beleg goes, whatever its Id.
    s.t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES (?, 19, 'alt', 'N3', '1')"),
              {s.t.app.school.CurrentSchoolNumber});
    // Read before the run, so that the nonzero value at the end is known to come from it.
    EXPECT_EQ(s.checkedFlag(), 0);

    s.run(QStringLiteral("05a"));
    EXPECT_EQ(Sorted(Findings(s.t, QStringLiteral("05a"))), Sorted(L({"N4|3| ", "N57| | "})));
    EXPECT_EQ(s.stored(QStringLiteral("Hinweis"), QStringLiteral("05a")).toInt(), 1);
    EXPECT_EQ(s.stored(QStringLiteral("HFehler"), QStringLiteral("05a")).toInt(), 0);
    EXPECT_EQ(s.stored(QStringLiteral("MFehler"), QStringLiteral("05a")).toInt(), 0);
    // N4 is the one listed code, so 0 here means that a row with no count at all does not raise
    // it.
    EXPECT_EQ(s.stored(QStringLiteral("Hinweis"), QStringLiteral("05b")).toInt(), 0);
    // A row without counted findings gets its date too. The date comes from the application, not
    // from the system clock.
    EXPECT_EQ(s.stored(QStringLiteral("geprüft"), QStringLiteral("05b")).toDate(), s.t.app.today());
    EXPECT_TRUE(Findings(s.t, QStringLiteral("alt")).isEmpty());
    EXPECT_NE(s.checkedFlag(), 0);
}

TEST(MigrationChecksTest, ACancelledRunKeepsTheFindingsOfRowsItDidNotReach)
{
    MigrationSchool s;
    s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 25, 1});
    s.addRow({QStringLiteral("05a"), 2, 0, 0, 0});
    s.t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES (?, 19, '05a', 'N3', '1')"),
              {s.t.app.school.CurrentSchoolNumber});
    // Set before the run starts, so the run has to stop before the first row. The old N3 must
    // survive, and N4 and N57, which these counts would raise, must not appear.
    s.t.app.UserCancelled = true;
    s.run(QStringLiteral("05a"));
    EXPECT_EQ(Codes(s.t, QStringLiteral("05a")), QStringList{QStringLiteral("N3")});
    EXPECT_EQ(s.checkedFlag(), 0);
    EXPECT_TRUE(Codes(s.t, kWhole).isEmpty());
}

TEST(MigrationChecksTest, TheCurrentRowIsCheckedAndTheWholeFormFindingsStay)
{
    MigrationSchool s;
    s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 25, 1});
    s.addRow({QStringLiteral("05a"), 2, 0, 0, 0});
    s.run(kWhole);
    const QStringList whole = Codes(s.t, kWhole);
    ASSERT_FALSE(whole.isEmpty());
    // Removes what the full run recorded for the row, so that the codes compared below can come
    // only from the run over the current row.
    s.t.admin(QStringLiteral("DELETE FROM PlausiTabelle WHERE ID = '05a'"));

    // The single-row mode takes its row from the open window, so the fake form has to exist under
    // this name before the run. Its texts repeat the values stored in Satz98.
    testing_support::FakeSurveyForm window(s.t.app.forms, QStringLiteral("frmMigration"));
    window.grid1().rows = {{{QStringLiteral("X98KLAKX"), QStringLiteral("05a")},
                            {QStringLiteral("X98PER"), QStringLiteral("2")},
                            {QStringLiteral("X98ZG"), QStringLiteral("0")},
                            {QStringLiteral("X98SIE"), QStringLiteral("0")},
                            {QStringLiteral("X98NDVS"), QStringLiteral("0")}}};
    EXPECT_EQ(Sorted(s.run(QStringLiteral("05a"), CheckRunMode::CurrentRecord)), Sorted(L({"N4", "N57"})));
    EXPECT_EQ(Codes(s.t, kWhole), whole);

    // An empty window: nothing recorded, nothing written.
    window.grid1().rows.clear();
    // The earlier findings have to go first, or the empty result below would prove nothing.
    s.t.admin(QStringLiteral("DELETE FROM PlausiTabelle WHERE ID = '05a'"));
    EXPECT_TRUE(s.run(QStringLiteral("05a"), CheckRunMode::CurrentRecord).isEmpty());
    // An empty window has no key, so this also looks for findings recorded under an empty Id.
    EXPECT_TRUE(s.run(QString(), CheckRunMode::CurrentRecord).isEmpty());
}

// The counts are those that give N4 and N57 at a GY school, so an empty result is due to the
// school form. Both modes run before the look at the tables: no findings under any Id, no date on
// the row, no flag on the form.
TEST(MigrationChecksTest, WaldorfSchoolsAndAdultEducationCollegesAreNotChecked)
{
    for (const char* form : {"FW", "WB"}) {
        SCOPED_TRACE(form);
        MigrationSchool s(QString::fromLatin1(form));
        s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 25, 1});
        s.addRow({QStringLiteral("05a"), 2, 0, 0, 0});
        for (CheckRunMode mode : {CheckRunMode::AllRecords, CheckRunMode::CurrentRecord})
            RunMigrationChecks(s.t.app, mode);
        auto n = s.t.app.db.AdminDb->scalar(QStringLiteral("SELECT Count(*) FROM PlausiTabelle"));
        EXPECT_EQ(n.value().toInt(), 0);
        EXPECT_TRUE(platform::db::isNull(s.stored(QStringLiteral("geprüft"), QStringLiteral("05a"))));
        EXPECT_EQ(s.checkedFlag(), 0);
    }
}

}  // namespace
