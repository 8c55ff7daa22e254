// The checks of vocational classes: the sequence with its gate and guards,
// the class row's own fields and origin rows with their durations, the part
// classes against each other and the rule tables, and the occupation checks.
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "support/LargeVocationalCollege.h"
#include "support/SampleSurveyRows.h"
#include "surveys/kld/checks/ClassCheckRun.h"

#include <QSet>

#include <stdexcept>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using plausi::data::OriginCheckRow;
using plausi::data::VocationalOriginCheckRow;
using surveys_testing::ClassSchool;

namespace {

using Values = std::map<QString, QString>;
using Fn = bool (*)(ClassRun&, const ClassCheckRow&);

// A complete class of a vocational college: short name, part class, track
// "A02", subject class "10100", full-time "A", grade "01".
ClassCheckRow Voc(const QString& name, const QString& part, const std::function<void(ClassCheckRow&)>& change = {})
{
    // Fields not named here, such as K81FSP, K81SBH, K81VERHJ and K81JVA, keep the defaults of the
    // row type. The cases lean on these values: a case that changes nothing stands for the class
    // that must pass, so altering one here, say the 20 pupils or track A02, shifts the sums and
    // rule lookups in many expectations below.
    ClassCheckRow r{.K81TK = part, .K81XYKL = name, .K81SGL = u"A02"_s, .K81JGT = u"01"_s, .K81LEHK = u"HAM"_s,
                    .K81S = 20, .K81SW = 10, .K81AL = 2, .K81ALW = 1, .K81FK = u"10100"_s, .K81OF = u"A"_s,
                    .K81ADKZ = u"A"_s};
    // An empty std::function throws std::bad_function_call when called, and the default argument
    // is an empty one. The change runs after the defaults are set, so it can override any field,
    // the key and part class included.
    if (change)
        change(r);
    return r;
}

// One ids argument fills both record ids, since the tests that pair origin rows with duration rows
// only need the two to agree or differ together. A number left at its default gives rows of 10
// pupils, none foreign, with ids 1.
OriginCheckRow CollegeOrigin(const QString& key, const QString& number, const QString& form, const QString& kind,
                      int pupils = 10, int foreign = 0, int ids = 1)
{
    return OriginCheckRow{.K82XYKL = key, .K82SNR = number, .K82SF = form, .K82KART = kind, .K82S = pupils,
                          .K82AL = foreign, .K82SATZ81ID = ids, .K82SATZID = ids};
}

// The school number is fixed at 123456, unlike CollegeOrigin where the caller gives it. That makes
// the source of a finding visible in its info text: 123456 comes from a duration row, any other
// number from an origin row. K86OHNE is text while the three month counts are integers, which is
// why HA can be given "zwei" there but only a negative number in the others.
VocationalOriginCheckRow Duration(const QString& key, const QString& form, const QString& kind, const QString& none,
                                  int six, int twelve, int eighteen, int ids = 1)
{
    return VocationalOriginCheckRow{.K82XYKL = key, .K82SNR = u"123456"_s, .K82SF = form, .K82KART = kind,
                                    .K86OHNE = none, .K866M = six, .K8612M = twelve, .K8618M = eighteen,
                                    .K82SATZ81ID = ids, .K82SATZID = ids};
}

// The rows a case supplies besides its class rows. Cases name just the lists they need with
// designated initialisers; a list left out stays empty, which for HB and E2 is itself the
// situation under test.
struct Data {
    QVector<OriginCheckRow> origins;
    QVector<VocationalOriginCheckRow> durations;
    QVector<plausi::data::AddressCheckRow> addresses;
    QVector<plausi::data::ClassChildCheckRow> nationalities;
};

// Turns the rows of a case into a school the harness can run. The defaults describe a vocational
// college in survey 4, the main survey; other cases change the survey, the school form, the school
// context through adjust, or the lookup number.
ClassSchool College(const Data& data = {}, int survey = 4, const char16_t* form = u"BK",
                    std::function<void(core::SchoolContext&)> adjust = {}, const QString& lookup = {})
{
    ClassSchool s{QString::fromUtf16(form), u"B"_s, lookup};
    s.survey = survey;
    s.adjust = std::move(adjust);
    // Data is captured by value because the caller usually passes a temporary that is gone before
    // the harness calls this function. The same origin rows go into the list for the class and the
    // list for the class group, so a check sees the case's rows whichever of the two it reads.
    s.data = [data](ClassRunData& d) {
        d.originRows = data.origins;
        d.classGroupOriginRows = data.origins;
        d.vocationalOriginRows = data.durations;
        d.addresses = data.addresses;
        d.nationalityRows = data.nationalities;
    };
    return s;
}

// The mark is what a class row refers to with K81ADKZ, and the kind is what AD3A judges. The other
// fields keep their defaults.
plausi::data::AddressCheckRow Address(const QString& mark, const QString& kind)
{
    plausi::data::AddressCheckRow a;
    a.B02MERKMAL = mark;
    a.B02ART = kind;
    return a;
}

// One check run alone on one school. The code does double duty: it labels the findings and is the
// key by which run() looks up the guard in the real sequence, so it must be spelled as in
// VocationalClassChecks().
struct VocationalCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    const char* code;
    Fn check;
    QStringList expected;  // "<Id>|<code>|<Info>"
};

// The default info is a single blank, because a finding recorded without info is listed that way,
// not with an empty field. The id is the class name followed directly by its part class: class X
// with part class A gives "XA".
QString F(const char* id, const char* code, const QString& info = u" "_s)
{
    return QString::fromLatin1(id) + u'|' + QString::fromLatin1(code) + u'|' + info;
}

// Each TEST_F gets its own fixture object, so rule tables, key tables and stored rows put in by
// one test are not seen by the next. Within a test they stay in place for the cases that follow,
// so ruleRows() has to be called before run().
class VocationalClassChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // The rows of a loader's table in memory, as if selected for the school.
    void ruleRows(const char16_t* loader, const QList<Values>& rows)
    {
        // The loader is found by name so that the test uses the real column list and types of the
        // table; only the source of the rows is exchanged further down.
        const plausi::RuleTableLoader* l = plausi::FindRuleTableLoader(loader);
        // A fatal assertion in a helper leaves the helper only, not the calling test. If the name
        // is wrong, the test goes on without the table and its cases fail as well; the first
        // message is the one to read.
        ASSERT_TRUE(l);
        // A copy, because the definition found belongs to the loader and must keep its own select.
        plausi::RuleTableDef def = l->def;
        // Builds one SELECT of literals, with the columns in the order of the definition. A text
        // column becomes a quoted literal, empty if the row does not give it; any other type is
        // written bare, with 0 for a missing value. A row {SGL_Von: A01} thus yields 'A01' AS
        // [SGL_Von] and '' for the other text columns. Values are pasted in as they are, so they
        // must not contain a single quote. A key that matches no column is ignored, so a misspelt
        // column name shows up only as an empty value.
        const auto selectOf = [&](const Values& values) -> QString {
            QStringList columns;
            for (const plausi::RuleField& f : def.fields) {
                const auto it = values.find(f.column);
                const QString v = it == values.end() ? QString() : it->second;
                const QString literal = f.type == plausi::RuleFieldType::Text ? QStringLiteral("'%1'").arg(v)
                                        : v.isEmpty()                         ? QStringLiteral("0")
                                                                              : v;
                // The two-argument form of arg() replaces both places in one pass, so a percent
                // sign followed by a digit inside the literal is not taken for a placeholder.
                columns.append(QStringLiteral("%1 AS [%2]").arg(literal, f.column));
            }
            return u"SELECT " + columns.join(u", "_s);
        };
        QStringList selects;
        for (const Values& r : rows)
            selects.append(selectOf(r));
        // An empty table still needs a statement with the right columns, so one blank row is
        // selected and then filtered out by a condition that never holds.
        if (selects.isEmpty())
            selects.append(selectOf({}) + u" WHERE 1 = 0"_s);
        // UNION ALL keeps duplicate rows; a plain UNION would merge them and the row count checked
        // below would no longer match.
        const QString statement = selects.join(u" UNION ALL "_s);
        // The statement is captured by value and carries no parameters, since the literals are
        // already part of its text. The lambda outlives the local variables of this helper's
        // earlier steps inside the copied definition.
        def.select = [statement](core::App&) { return platform::db::BoundStatement{statement, {}}; };
        EXPECT_TRUE(plausi::State(t.app).rules.load(t.app, def).ok());
        // Confirms that the load kept each row given. Without it, a row lost on loading could make
        // a case pass or fail for the wrong reason.
        ASSERT_EQ(plausi::State(t.app).rules.count(def.name), rows.size());
    }

    // Each check alone, with the guard its row in the sequence has.
    void run(const QList<VocationalCase>& cases)
    {
        // A check runs here without the gate before it, so a class the gate would have stopped
        // still reaches the check. What does apply is the check's guard, taken from the real
        // sequence.
        for (const VocationalCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Stays null if the sequence has no guard for the code. Entries without a check, such
            // as the gate, are skipped in the search, and if several entries share a code the last
            // one decides. The guard is what keeps SO from running in survey 5 and TL1 from
            // running without stored part classes.
            ClassCheckFnGuard guard = nullptr;
            for (const ClassCheck& k : VocationalClassChecks())
                if (k.check && QLatin1StringView(k.code) == QLatin1StringView(c.code))
                    guard = k.guard;
            // Whole lists are compared, so an extra finding, a missing one or a different order
            // fails the case, and a check expected to report once per class must not report once
            // per row.
            EXPECT_EQ(findingsWithInfo(c.school, {{c.code, c.check, guard}}, c.rows), c.expected);
        }
    }

    using ClassCheckFnGuard = surveys_testing::ClassCheckFn;
};

// Covers the gate AA and the checks that need little more than the class row. AA depends on the
// survey: in survey 4 a missing class teacher fails and a blank track passes, in survey 5 it is
// the other way round. A class with 0 pupils fails in survey 4.
TEST_F(VocationalClassChecksTest, TheGateAndTheClassRowsOwnFields)
{
    // Address A has kind 1 and address B kind 3. AD3 looks for the mark itself, so "a" finds no
    // address although "A" exists; AD3A looks at the kind, so a class at B is reported and one at
    // A is not.
    const Data addresses{.addresses = {Address(u"A"_s, u"1"_s), Address(u"B"_s, u"3"_s)}};
    // Most cases pair a failing row with a near miss that passes. VHJ reports a shortened class in
    // grade 04 for track A02 but not for A05, BA460 rejects 2 but accepts -1, and BA470 accepts
    // "DE" and "a" while a blank and "1" fail. AD4 compares the part classes of one name and
    // reports both sides, XA and XB, while Y with a single row passes.
    run({
        {"AA: no pupils", College(), {Voc(u"X"_s, {}, [](auto& r) { r.K81S = 0; })}, "AA", AA, {F("X", "AA")}},
        {"AA: main survey, blank track passes",
         College(),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81SGL.clear(); r.K81FK.clear(); })},
         "AA",
         AA,
         {}},
        {"AA: main survey needs the class teacher", College(), {Voc(u"X"_s, {}, [](auto& r) { r.K81LEHK.clear(); })},
         "AA", AA, {F("X", "AA")}},
        {"AA: other survey, no class teacher passes", College({}, 5),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81LEHK.clear(); })}, "AA", AA, {}},
        {"AA: other survey, blank track fails", College({}, 5), {Voc(u"X"_s, {}, [](auto& r) { r.K81SGL.clear(); })},
         "AA", AA, {F("X", "AA")}},
        {"AD3: lower-case mark has no address", College(addresses),
         {Voc(u"X"_s, {}), Voc(u"Y"_s, {}, [](auto& r) { r.K81ADKZ = u"a"_s; })}, "AD3", AD3, {F("Y", "AD3")}},
        {"BA470: lower-case letter passes, blank and digit fail", College(),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81ADKZ = u"a"_s; }), Voc(u"Y"_s, {}, [](auto& r) { r.K81ADKZ = u" "_s; }),
          Voc(u"Z"_s, {}, [](auto& r) { r.K81ADKZ = u"1"_s; }), Voc(u"W"_s, {}, [](auto& r) { r.K81ADKZ = u"DE"_s; })},
         "BA470", BA470, {F("Y", "BA470"), F("Z", "BA470")}},
        {"AD3A: address of a kind without teaching", College(addresses),
         {Voc(u"X"_s, {}), Voc(u"Y"_s, {}, [](auto& r) { r.K81ADKZ = u"B"_s; })}, "AD3A", AD3A, {F("Y", "AD3A")}},
        {"AD4: part classes of one name with two marks", College(),
         {Voc(u"X"_s, u"A"_s), Voc(u"X"_s, u"B"_s, [](auto& r) { r.K81ADKZ = u"B"_s; }), Voc(u"Y"_s, {})}, "AD4",
         AD4, {F("XA", "AD4"), F("XB", "AD4")}},
        {"VHJ: shortened class in grade 04 of a start track", College(),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81JGT = u"04"_s; r.K81VERHJ = 1; }),
          Voc(u"Y"_s, {}, [](auto& r) { r.K81JGT = u"04"_s; r.K81VERHJ = 1; r.K81SGL = u"A05"_s; })},
         "VHJ", VHJ, {F("X", "VHJ")}},
        {"BA431: subject class not a number", College(),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81FK = u"1A"_s; }), Voc(u"Y"_s, {}, [](auto& r) { r.K81FK.clear(); }),
          Voc(u"Z"_s, {})},
         "BA431", BA431Vocational, {F("X", "BA431"), F("Y", "BA431")}},
        {"BA460: prison mark other than 0 and -1", College(),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81JVA = 2; }), Voc(u"Y"_s, {}, [](auto& r) { r.K81JVA = -1; })}, "BA460",
         BA460, {F("X", "BA460")}},
        {"BA870: negative foreigners", College(), {Voc(u"X"_s, {}, [](auto& r) { r.K81ALW = -1; }), Voc(u"Y"_s, {})},
         "BA870", BA870, {F("X", "BA870")}},
    });
}

TEST_F(VocationalClassChecksTest, TheSupportFociOfTheClassRow)
{
    // The first table lists the blank focus and LB, so QQ of class Z is unknown to it.
    ruleRows(u"FoerderschwerpunktFlag12", {{{u"FSP"_s, u""_s}}, {{u"FSP"_s, u"LB"_s}}});
    // The second table lists only the blank. Class W has LB twice: the first is covered by the
    // other table, the second is missing here, so W is reported although LB as such is a known
    // focus.
    ruleRows(u"Foerderschwerpunkt2Flag12", {{{u"FSP"_s, u""_s}}});
    run({{"BA441: unknown focus, or a second focus the table lacks", College(),
          {Voc(u"X"_s, {}), Voc(u"Y"_s, {}, [](auto& r) { r.K81FSP = u"LB"_s; }),
           Voc(u"Z"_s, {}, [](auto& r) { r.K81FSP = u"QQ"_s; }),
           Voc(u"W"_s, {}, [](auto& r) { r.K81FSP = u"LB"_s; r.K81FSP2 = u"LB"_s; })},
          "BA441", BA441, {F("Z", "BA441"), F("W", "BA441")}}});
}

TEST_F(VocationalClassChecksTest, TheOriginRowsAndTheirDurations)
{
    // Returns a list with the single class X, optionally changed. The origin and duration rows of
    // these cases carry the key X, which ties them to this class.
    const auto X = [](const std::function<void(ClassCheckRow&)>& change = {}) { return QVector{Voc(u"X"_s, {}, change)}; };
    // B07/"N" of 10 pupils: durations 2 + 3 + 4 + 1 agree, 2 + 3 + 4 + 0 do not.
    run({
        {"HB: durations agree, with a count held as text", College({.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B07"_s, u"N"_s, 10, 0, 40000)},
                                                                    .durations = {Duration(u"X"_s, u"B07"_s, u"N"_s, u"2 "_s, 3, 4, 1, 40000)}}),
         X(), "HB", HB, {}},
        {"HB: durations short of the pupils",
         College({.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B07"_s, u"N"_s, 10, 0, 40000)},
                  .durations = {Duration(u"X"_s, u"B07"_s, u"N"_s, u"2"_s, 3, 4, 0, 40000)}}),
         X(), "HB", HB, {F("X", "HB", u" Herk.-Schulnr. 123456  Herk.-SF B07  Herk.-Art N"_s)}},
        {"HB: no duration row of the same ids",
         College({.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B07"_s, u"N"_s, 10, 0, 40000)},
                  .durations = {Duration(u"X"_s, u"B07"_s, u"N"_s, u"2"_s, 3, 4, 1, 7232)}}),
         X(), "HB", HB, {F("X", "HB", u" Herk.-Schulnr. 1  Herk.-SF B07  Herk.-Art N"_s)}},
        {"HB: a vocational kind is not summed", College({.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B07"_s, u"V"_s)}}), X(),
         "HB", HB, {}},
        {"HA: text or negative counts",
         College({.durations = {Duration(u"X"_s, u"B07"_s, u"N"_s, u"zwei"_s, 0, 0, 0),
                                Duration(u"X"_s, u"B07"_s, u"N"_s, u"1"_s, 0, -1, 0),
                                Duration(u"X"_s, u"B07"_s, u"N"_s, u"1"_s, 0, 0, 0)}}),
         X(), "HA", HA,
         {F("X", "HA", u" Herk.-Schulnr. 123456  Herk.-SF B07 Herk.-Art N"_s),
          F("X", "HA", u" Herk.-Schulnr. 123456  Herk.-SF B07 Herk.-Art N"_s)}},
        {"HC: durations outside the start tracks",
         College({.durations = {Duration(u"X"_s, u"B07"_s, u"N"_s, u"x"_s, 0, 0, 0),
                                Duration(u"X"_s, u"B07"_s, u"N"_s, u"0"_s, 0, 0, 2)}}),
         X([](auto& r) { r.K81SGL = u"A05"_s; }), "HC", HC,
         {F("X", "HC", u" Herk.-Schulnr. 123456  Herk.-SF B07 Herk.-Art N"_s)}},
        {"HD: durations of a form that has none",
         College({.durations = {Duration(u"X"_s, u"A12"_s, u"N"_s, u"1"_s, 0, 0, 0),
                                Duration(u"X"_s, u"B07"_s, u"N"_s, u"1"_s, 0, 0, 0)}}),
         X(), "HD", HD, {F("X", "HD", u" Herk.-Schulnr. 123456  Herk.-SF A12 Herk.-Art N"_s)}},
        {"HE: durations of kind V or W",
         College({.durations = {Duration(u"X"_s, u"B07"_s, u"W"_s, u"0"_s, 1, 0, 0),
                                Duration(u"X"_s, u"A12"_s, u"W"_s, u"0"_s, 1, 0, 0)}}),
         X(), "HE", HE, {F("X", "HE", u" Herk.-Schulnr. 123456  Herk.-SF B07 Herk.-Art W"_s)}},
        {"HF: 18 months after B06 .. B10 or C03",
         College({.durations = {Duration(u"X"_s, u"C03"_s, u"N"_s, u"0"_s, 0, 0, 1),
                                Duration(u"X"_s, u"C01"_s, u"N"_s, u"0"_s, 0, 0, 1)}}),
         X(), "HF", HF, {F("X", "HF", u" Herk.-Schulnr. 123456  Herk.-SF C03 Herk.-Art N"_s)}},
        {"E2: a class without origin rows", College({.origins = {CollegeOrigin(u"Y"_s, u"1"_s, u"B07"_s, u"N"_s)}}),
         {Voc(u"X"_s, {}), Voc(u"Y"_s, {})}, "E2", E2, {F("X", "E2")}},
        {"FA116: unknown origin given in full or not at all",
         College({.origins = {CollegeOrigin(u"X"_s, u"999500"_s, u"UN"_s, u"U"_s), CollegeOrigin(u"X"_s, u"123456"_s, u"B07"_s, u"U"_s),
                              CollegeOrigin(u"X"_s, u"123456"_s, u"B07"_s, u"N"_s)}}),
         X(), "FA116", FA116, {F("X", "FA116", u" Herk.-Schulnr. 123456  Herk.-SF B07 Herk.-Art U"_s)}},
        {"FA117: HU without 980500, once",
         College({.origins = {CollegeOrigin(u"X"_s, u"980500"_s, u"HU"_s, u"N"_s), CollegeOrigin(u"X"_s, u"1"_s, u"WZ"_s, u"N"_s),
                              CollegeOrigin(u"X"_s, u"2"_s, u"XB"_s, u"N"_s)}}),
         X(), "FA117", FA117, {F("X", "FA117")}},
        {"FA42: kind S needs form A12 and three quarters foreign",
         College({.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"A12"_s, u"S"_s, 8, 6), CollegeOrigin(u"X"_s, u"2"_s, u"A12"_s, u"S "_s, 8, 5),
                              CollegeOrigin(u"X"_s, u"3"_s, u"B07"_s, u"S"_s, 8, 8)}}),
         X(), "FA42", FA42,
         {F("X", "FA42", u"Herk.-SNR: 2 Herk.-SF: A12 Herk.-Art: S "_s),
          F("X", "FA42", u"Herk.-SNR: 3 Herk.-SF: B07 Herk.-Art: S"_s)}},
        {"FJ3: foreign pupils from XS, once",
         College({.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"XS"_s, u"N"_s, 8, 1), CollegeOrigin(u"X"_s, u"2"_s, u"XS"_s, u"N"_s, 8, 2)}}),
         X(), "FJ3", FJ3Vocational, {F("X", "FJ3")}},
        {"FA2B: two-character kind not ending in Y",
         College({.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B07"_s, u"Ny"_s), CollegeOrigin(u"X"_s, u"1"_s, u"B07"_s, u"NY"_s)}}),
         X(), "FA2B", FA2B, {F("X", "FA2B", u"Herkunftsart Ny  Herk.-SF B07"_s)}},
        {"GDA: nationality keys of no state",
         College({.nationalities = {{.vocationalClassKey = u"X"_s, .code = u"299"_s, .first = 1},
                                    {.vocationalClassKey = u"X"_s, .code = u"121"_s, .first = 1},
                                    {.vocationalClassKey = u"Y"_s, .code = u"199"_s, .first = 1}}}),
         X(), "GDA", GDA, {F("X", "GDA", u"Nationalität 299"_s)}},
    });
}

// Four origin rows with form H show how the directory decides: 411111 is listed with form 04 and
// passes, 411112 is listed with form 10 and fails, 411113 is not listed and fails, while 950000 is
// not listed either but passes because of its high number.
TEST_F(VocationalClassChecksTest, OriginFormsAgainstTheSchoolDirectory)
{
    // Only these two numbers are added to the directory; the other two of the case are left out on
    // purpose of the lookup, one to be reported and one to be let through.
    t.directory(u"INSERT INTO DBS (Schulnr, SF) VALUES ('411111', '04')"_s);
    t.directory(u"INSERT INTO DBS (Schulnr, SF) VALUES ('411112', '10')"_s);
    run({{"FA21: form H needs directory form 04 or 06; unknown and high numbers",
          College({.origins = {CollegeOrigin(u"X"_s, u"411111"_s, u"H"_s, u"N"_s), CollegeOrigin(u"X"_s, u"411112"_s, u"H"_s, u"N"_s),
                               CollegeOrigin(u"X"_s, u"411113"_s, u"H"_s, u"N"_s), CollegeOrigin(u"X"_s, u"950000"_s, u"H"_s, u"N"_s)}}),
          {Voc(u"X"_s, {})}, "FA21", FA21Vocational,
          {F("X", "FA21", u" Herk.-Schulnr. 411112  Herk.-SF H Herk.-Art N"_s),
           F("X", "FA21", u" Herk.-Schulnr. 411113  Herk.-SF H Herk.-Art N"_s)}}});
}

// Which of the codes a run of the whole vocational sequence records.
QStringList Only(const QStringList& findings, const QStringList& codes)
{
    // The code is the second field both in "Id|code" and in "Id|code|Info", so the filter serves
    // either form. It compares the whole code, so HA does not match HB or HAX, and it keeps order
    // and duplicates. Checks outside the given codes may report as they like without disturbing
    // the test.
    QStringList out;
    for (const QString& f : findings)
        if (codes.contains(f.section(u'|', 1, 1)))
            out.append(f);
    return out;
}

// Runs the real sequence, so here the guards and the gate choose the checks, not the test. Classes
// S and T have the same kind of rows and differ only in their track, A02 against A05.
TEST_F(VocationalClassChecksTest, TheSequenceChoosesTheDurationChecksByTrackAndTheOriginChecksBySurvey)
{
    // The origin rows have ids 5 and 6 and the duration rows 7 and 8, so no origin row finds its
    // durations, which is a case for HB. The duration rows name form A12, a form without
    // durations, which is a case for HD. Both conditions hold for S and for T.
    const Data data{.origins = {CollegeOrigin(u"S"_s, u"1"_s, u"B07"_s, u"N"_s, 10, 0, 5), CollegeOrigin(u"T"_s, u"1"_s, u"B07"_s, u"N"_s, 10, 0, 6)},
                    .durations = {Duration(u"S"_s, u"A12"_s, u"N"_s, u"0"_s, 1, 0, 0, 7),
                                  Duration(u"T"_s, u"A12"_s, u"N"_s, u"0"_s, 1, 0, 0, 8)}};
    // U has no origin rows at all and is there for E2.
    const QVector<ClassCheckRow> rows = {Voc(u"S"_s, {}), Voc(u"T"_s, {}, [](auto& r) { r.K81SGL = u"A05"_s; }),
                                         Voc(u"U"_s, {})};
    const QStringList codes = {u"HB"_s, u"HC"_s, u"HD"_s, u"HE"_s, u"E2"_s};
    // S in track A02 gets HB and HD, T in track A05 gets HC in their place. HE stays silent
    // because the duration rows are of kind N, neither V nor W.
    EXPECT_EQ(Only(findingsOf(College(data), VocationalClassChecks(), rows), codes),
              (QStringList{u"S|HB"_s, u"S|HD"_s, u"T|HC"_s, u"U|E2"_s}));
    // Same data in survey 5: none of these checks may report, not even E2 for the class without
    // origin rows.
    EXPECT_EQ(Only(findingsOf(College(data, 5), VocationalClassChecks(), rows), codes), QStringList{});
}

// The gate is an entry of its own behind AA. It ends a class's checks when AA has reported the
// class, not when AA broke off with an exception, since then nothing is known to be wrong with the
// class.
TEST_F(VocationalClassChecksTest, AFailingGateEndsTheClassesChecksAndAThrowingGateDoesNot)
{
    // Both classes have the mark "1", which BA470 rejects. X also has no pupils, so the missing
    // BA470 for X shows that the gate held it back.
    const QVector<ClassCheckRow> rows = {Voc(u"X"_s, {}, [](auto& r) { r.K81S = 0; r.K81ADKZ = u"1"_s; }),
                                         Voc(u"Y"_s, {}, [](auto& r) { r.K81ADKZ = u"1"_s; })};
    EXPECT_EQ(Only(findingsOf(College(), VocationalClassChecks(), rows), {u"AA"_s, u"BA470"_s}),
              (QStringList{u"X|AA"_s, u"Y|BA470"_s}));

    // Taken by position: the entry after AA. The assertion on its empty check pointer catches a
    // change in the order of the sequence, which would otherwise put an ordinary check in the
    // gate's place.
    const ClassCheck gate = VocationalClassChecks().at(1);
    ASSERT_EQ(gate.check, nullptr);
    // Stands in for AA under the same code, so the gate looks at the outcome of a check that never
    // returned a result.
    const Fn throwing = [](ClassRun&, const ClassCheckRow&) -> bool { throw std::runtime_error("broken"); };
    // Records its finding itself and returns false. Its one finding is the proof that the sequence
    // went on past the gate.
    const Fn after = [](ClassRun& run, const ClassCheckRow&) {
        run.record(u"BA470"_s);
        return false;
    };
    EXPECT_EQ(findingsOf(College(), {{"AA", throwing}, gate, {"BA470", after}}, {Voc(u"X"_s, {})}),
              QStringList{u"X|BA470"_s});
    // Must be fatal, because last() on an empty list is not allowed. The exception does not reach
    // the caller; it is turned into a message that names the code, and the runs at the end of the
    // file search for that message.
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.messages.last().text, u"Fehler beim Ausführen des PL-Fehlers AA"_s);
}

// PA, PB and RB compare the part classes of one name and mark the classes of that name; RK adds
// them up and marks only the first. RK's sum is 3 + 1 = 4 and fails, since the 9 pupils of the
// part class with K81JVA -1 are left out; with them it would be 13. With 3 + 2 = 5 it passes.
TEST_F(VocationalClassChecksTest, PartClassesAndRuleTables)
{
    // The one row covers tracks A01 to A04 with forms A to C. X with A02 and form A lies inside, Y
    // with form D does not.
    ruleRows(u"RA2_Fehler", {{{u"SGL_Von"_s, u"A01"_s}, {u"SGL_Bis"_s, u"A04"_s}, {u"OF_Von"_s, u"A"_s}, {u"OF_Bis"_s, u"C"_s}}});
    // RA4 looks in two steps. Track and subject class decide whether a row covers the class at
    // all, and only then does the grade count: Y with A02, 10100 and grade 03 is covered but
    // outside 01 to 02 and is reported, while Z with track B01 is not covered and passes with the
    // same grade.
    ruleRows(u"RA4_Fehler", {{{u"SGL_Von"_s, u"A01"_s}, {u"SGL_Bis"_s, u"A04"_s}, {u"FK_Von"_s, u"10000"_s},
                              {u"FK_Bis"_s, u"19999"_s}, {u"JGT_Von"_s, u"01"_s}, {u"JGT_Bis"_s, u"02"_s}}});
    // Takes the pupils first and the prison mark second, the reverse of the order in its name. The
    // numbers are captured by value because the returned function runs after this call has ended.
    const auto jvaAndPupils = [](int pupils, int prison) {
        return [pupils, prison](ClassCheckRow& r) {
            r.K81S = pupils;
            r.K81JVA = prison;
        };
    };
    // In PA, part class A has form B while B and C share form A; that one agreeing pair is enough
    // to mark XA as well. RB needs both forms within the start tracks: for Y the part-time class
    // is in C01, so nothing is reported.
    run({
        {"PA: two agreeing part classes mark every class of the name", College(),
         {Voc(u"X"_s, u"A"_s, [](auto& r) { r.K81OF = u"B"_s; }), Voc(u"X"_s, u"B"_s), Voc(u"X"_s, u"C"_s),
          Voc(u"Y"_s, {})},
         "PA", PA, {F("XA", "PA"), F("XB", "PA"), F("XC", "PA")}},
        {"PB: part classes with two class teachers", College(),
         {Voc(u"X"_s, u"A"_s), Voc(u"X"_s, u"B"_s, [](auto& r) { r.K81LEHK = u"WEB"_s; }), Voc(u"Y"_s, {})}, "PB", PB,
         {F("XA", "PB"), F("XB", "PB")}},
        {"RA2: a track and form no row covers", College(),
         {Voc(u"X"_s, {}), Voc(u"Y"_s, {}, [](auto& r) { r.K81OF = u"D"_s; })}, "RA2", RA2, {F("Y", "RA2")}},
        {"RA4: covered, but not for the grade; uncovered passes", College(),
         {Voc(u"X"_s, {}), Voc(u"Y"_s, {}, [](auto& r) { r.K81JGT = u"03"_s; }),
          Voc(u"Z"_s, {}, [](auto& r) { r.K81JGT = u"03"_s; r.K81SGL = u"B01"_s; })},
         "RA4", RA4, {F("Y", "RA4")}},
        {"RB: full-time beside part-time in start tracks", College(),
         {Voc(u"X"_s, u"A"_s), Voc(u"X"_s, u"B"_s, [](auto& r) { r.K81OF = u"B"_s; }),
          Voc(u"Y"_s, u"A"_s), Voc(u"Y"_s, u"B"_s, [](auto& r) { r.K81OF = u"B"_s; r.K81SGL = u"C01"_s; })},
         "RB", RB, {F("XA", "RB"), F("XB", "RB")}},
        {"RH: block forms outside the start tracks", College(),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81OF = u"K"_s; }), Voc(u"Y"_s, {}, [](auto& r) { r.K81OF = u"K"_s; r.K81SGL = u"C01"_s; })},
         "RH", RH, {F("Y", "RH")}},
        {"RK: 4 pupils in part classes; prison part class not counted", College(),
         {Voc(u"X"_s, u"A"_s, jvaAndPupils(3, 0)), Voc(u"X"_s, u"B"_s, jvaAndPupils(1, 0)),
          Voc(u"X"_s, u"C"_s, jvaAndPupils(9, -1))},
         "RK", RK, {F("XA", "RK")}},
        {"RK: 5 pupils pass", College(), {Voc(u"X"_s, u"A"_s, jvaAndPupils(3, 0)), Voc(u"X"_s, u"B"_s, jvaAndPupils(2, 0))},
         "RK", RK, {}},
        {"RK: not at special-needs colleges", College({}, 4, u"SB"), {Voc(u"X"_s, u"A"_s, jvaAndPupils(3, 0))}, "RK",
         RK, {}},
        {"RF: prison classes only in some tracks", College({}, 4, u"BK", [](core::SchoolContext& s) { s.IsPrisonSchool = true; }),
         {Voc(u"X"_s, {}, jvaAndPupils(20, 1)), Voc(u"Y"_s, {}, [](auto& r) { r.K81JVA = 1; r.K81SGL = u"C01"_s; })},
         "RF", RF, {F("Y", "RF")}},
    });
}

// SO and SL read their tables in different directions. SO starts from the origin form: once
// listed, it must come with one of the listed kinds. SL starts from the class: once its track and
// grade are covered, the origin form must be among the listed ones.
TEST_F(VocationalClassChecksTest, OriginRuleTables)
{
    // B06 is allowed with N or W, so the row B06/V is reported. C01 is not listed and passes SO
    // with the same kind V.
    ruleRows(u"SO_Fehler", {{{u"HSF"_s, u"B06"_s}, {u"HART"_s, u"N"_s}}, {{u"HSF"_s, u"B06"_s}, {u"HART"_s, u"W"_s}}});
    // Covers tracks A01 to A04 in grade 01 only. The SL case passes class X twice, in grade 01 and
    // in grade 02; the second is not covered, so C01 is reported once and not twice.
    ruleRows(u"SL_Fehler", {{{u"SGL_Von"_s, u"A01"_s}, {u"SGL_Bis"_s, u"A04"_s}, {u"JGT_Von"_s, u"01"_s},
                             {u"JGT_Bis"_s, u"01"_s}, {u"HSF"_s, u"B06"_s}}});
    // Shared by the SO, SL and SE cases. For SE the class is put into track B06, so the two B06
    // rows come from its own track and only C01/V is reported.
    const Data origins{.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B06"_s, u"W"_s), CollegeOrigin(u"X"_s, u"2"_s, u"B06"_s, u"V"_s),
                                   CollegeOrigin(u"X"_s, u"3"_s, u"C01"_s, u"V"_s)}};
    // The last case repeats the SO data in survey 5 and expects nothing, which rests on the guard
    // that run() takes from the sequence, not on the check itself.
    run({
        {"SO: the listed form needs its kind", College(origins), {Voc(u"X"_s, {})}, "SO", SO,
         {F("X", "SO", u"Herkunftsschulform B06  Herk.-Art V"_s)}},
        {"SL: forms of the covering rows only", College(origins),
         {Voc(u"X"_s, {}), Voc(u"X"_s, {}, [](auto& r) { r.K81JGT = u"02"_s; })}, "SL", SL,
         {F("X", "SL", u"Herkunftsschulform C01  Herk.-Art V"_s)}},
        {"SO, SL: nothing without origin rows", College(), {Voc(u"X"_s, {})}, "SO", SO, {}},
        {"SC: no kind V in grades 02 to 06", College({.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B06"_s, u"W"_s)}}),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81JGT = u"02"_s; }), Voc(u"Y"_s, {}, [](auto& r) { r.K81JGT = u"07"_s; }),
          Voc(u"Z"_s, {}, [](auto& r) { r.K81JGT = u"03"_s; r.K81S = 3; })},
         "SC", SC, {F("X", "SC")}},
        {"SE: kind V or W from another track", College(origins), {Voc(u"X"_s, {}, [](auto& r) { r.K81SGL = u"B06"_s; })},
         "SE", SE,
         {F("X", "SE", u" Herk.-Schulnr. 3  Herk.-SF C01 Herk.-Art V"_s)}},
        {"SQ: C06 only with kind W", College({.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"C06"_s, u"V"_s)}}),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81SGL = u"C06"_s; })}, "SQ", SQ, {F("X", "SQ")}},
        {"SO outside the main survey: not run", College(origins, 5), {Voc(u"X"_s, {})}, "SO", SO, {}},
    });
}

// The origin kind is compared without its trailing blanks on either side:
// the program stores "V ", rule tables write "5 " or "W".
TEST_F(VocationalClassChecksTest, OriginKindsCompareWithoutTrailingBlanks)
{
    // The rule has the kind with a trailing blank, and the origin rows below hold both "5" and "5
    // "; both must match it.
    ruleRows(u"SM_Fehler", {{{u"SGL_Von"_s, u"A01"_s}, {u"SGL_Bis"_s, u"A12"_s}, {u"JGT"_s, u"01"_s}, {u"HART"_s, u"5 "_s}}});
    // The opposite direction to SM: the rule has no blank and one of the origin rows has. Trimming
    // only one side would satisfy one of the two checks and break the other.
    ruleRows(u"SN_Fehler", {{{u"SGL_Von"_s, u"A01"_s}, {u"SGL_Bis"_s, u"A12"_s}, {u"JGT_Von"_s, u"01"_s},
                             {u"JGT_Bis"_s, u"02"_s}, {u"HART"_s, u"5"_s}}});
    ruleRows(u"SO_Fehler", {{{u"HSF"_s, u"B06"_s}, {u"HART"_s, u"W"_s}}});
    // Kind 4 is tied to form BK. The origin GY with "4 " has the listed kind but another form and
    // is reported; B06 with "W " has a kind the table does not list and passes.
    ruleRows(u"SP_Fehler", {{{u"HART"_s, u"4"_s}, {u"HSF"_s, u"BK"_s}}});
    const Data origins{.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B06"_s, u"W "_s),
                                   CollegeOrigin(u"X"_s, u"2"_s, u"GY"_s, u"4 "_s)}};
    // The third row, "V ", fits neither rule and is the only one reported. Its info text keeps the
    // blank, so the trimming belongs to the comparison and not to the output.
    const Data fives{.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B06"_s, u"5"_s), CollegeOrigin(u"X"_s, u"2"_s, u"B06"_s, u"5 "_s),
                                 CollegeOrigin(u"X"_s, u"3"_s, u"B06"_s, u"V "_s)}};
    run({
        {"SM: kind 5 is the rule's \"5 \"; V is no kind of the rule", College(fives), {Voc(u"X"_s, {})}, "SM", SM,
         {F("X", "SM", u"Herkunftsschulform B06  Herk.-Art V "_s)}},
        {"SN: kind \"5 \" is the rule's 5", College(fives), {Voc(u"X"_s, {})}, "SN", SN,
         {F("X", "SN", u"Herkunftsschulform B06  Herk.-Art V "_s)}},
        {"SO: the listed form B06 has its kind W", College(origins), {Voc(u"X"_s, {})}, "SO", SO, {}},
        {"SP: the listed kind 4 from a form the rule does not name", College(origins), {Voc(u"X"_s, {})}, "SP", SP,
         {F("X", "SP", u"Herkunftsschulform GY  Herk.-Art 4 "_s)}},
    });
}

// Covers the checks of subject class, support focus and pupil sums. TA adds up the start tracks
// only: XA and XB make 4 pupils, 4 of them foreign, and XA is marked, while the 9 pupils in C01
// stay out. With 3 of 3 foreign it passes. TD sets 20 pupils with a focus against 5 without.
TEST_F(VocationalClassChecksTest, OccupationAndSupportFocus)
{
    // TJ lists pairs, not single values: no focus at all, or LB alone. SB without a second focus
    // is in neither row.
    ruleRows(u"TJ_Fehler", {{{u"FSP1"_s, u""_s}, {u"FSP2"_s, u""_s}}, {{u"FSP1"_s, u"LB"_s}, {u"FSP2"_s, u""_s}}});
    // TZ goes through two tables: this one leads from track A02 to index 7, the next from index 7
    // and the subject class to the grades allowed. A track missing here, such as A05, ends the
    // lookup and the class passes.
    ruleRows(u"Gliederung_TZ", {{{u"SGL"_s, u"A02"_s}, {u"BKIndex"_s, u"7"_s}}});
    // Index 7 with subject class 10100 allows grades 01 to 02, so X in grade 03 is reported and Y
    // in grade 01 is not.
    ruleRows(u"ZulJG_AuslBG", {{{u"BKIndex"_s, u"7"_s}, {u"FKS"_s, u"10100"_s}, {u"JG_Von"_s, u"01"_s}, {u"JG_Bis"_s, u"02"_s}}});
    // The capture by value also copies the track string, which the caller passes as a temporary
    // that no longer exists when the change is applied.
    const auto set = [](int pupils, int foreign, const QString& track) {
        return [=](ClassCheckRow& r) {
            r.K81S = pupils;
            r.K81AL = foreign;
            r.K81SGL = track;
        };
    };
    // TE1 compares as text: "81" is above "801" because its second character 1 is greater than 0,
    // and below "900" because 8 is less than 9. As a number, 81 would lie far outside. TB and TF
    // get the same two rows and split them: X without a focus goes to TB, Y with LB to TF.
    run({
        {"TE1: '81' lies between '801' and '900' as text", College(),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81FK = u"81"_s; }), Voc(u"Y"_s, {}, [](auto& r) { r.K81FK = u"80100"_s; r.K81FSP = u"LB"_s; })},
         "TE1", TE1, {F("X", "TE1")}},
        {"TD: more pupils with a focus than without", College(),
         {Voc(u"X"_s, u"A"_s, [](auto& r) { r.K81FSP = u"LB"_s; r.K81FK = u"81"_s; }),
          Voc(u"X"_s, u"B"_s, [](auto& r) { r.K81S = 5; r.K81FK = u"81"_s; }),
          Voc(u"Y"_s, u"A"_s, [](auto& r) { r.K81FSP = u"LB"_s; }), Voc(u"Y"_s, u"B"_s, [](auto& r) { r.K81FK = u"80100"_s; })},
         "TD", TD, {F("XA", "TD"), F("XB", "TD")}},
        {"TA: all 4 pupils of the start tracks foreign", College(),
         {Voc(u"X"_s, u"A"_s, set(2, 2, u"A02"_s)), Voc(u"X"_s, u"B"_s, set(2, 2, u"A02"_s)), Voc(u"X"_s, u"C"_s, set(9, 0, u"C01"_s))},
         "TA", TA, {F("XA", "TA")}},
        {"TA: 3 pupils all foreign pass", College(), {Voc(u"X"_s, u"A"_s, set(3, 3, u"A02"_s))}, "TA", TA, {}},
        {"TB and TF: intensive support with no focus, or with LB",
         College(), {Voc(u"X"_s, {}, [](auto& r) { r.K81SBH = 2; }), Voc(u"Y"_s, {}, [](auto& r) { r.K81SBH = 2; r.K81FSP = u"LB"_s; })},
         "TB", TB, {F("X", "TB")}},
        {"TF", College(), {Voc(u"X"_s, {}, [](auto& r) { r.K81SBH = 2; }), Voc(u"Y"_s, {}, [](auto& r) { r.K81SBH = 2; r.K81FSP = u"LB"_s; })},
         "TF", TF, {F("Y", "TF")}},
        {"TG: E02 at a special-needs college other than the one allowed", College({}, 4, u"SB"),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81SGL = u"E02"_s; })}, "TG", TG, {F("X", "TG")}},
        {"TG: the allowed college by its lookup number", College({}, 4, u"SB", {}, u"186788"_s),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81SGL = u"E02"_s; })}, "TG", TG, {}},
        {"TI: subject class 999", College(), {Voc(u"X"_s, {}, [](auto& r) { r.K81FK = u"99900"_s; })}, "TI", TI, {F("X", "TI")}},
        {"TJ: focus pair no row lists", College(),
         {Voc(u"X"_s, {}), Voc(u"Y"_s, {}, [](auto& r) { r.K81FSP = u"SB"_s; })}, "TJ", TJ, {F("Y", "TJ")}},
        {"TK: focus SB at a special-needs college", College({}, 4, u"SB"),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81FSP = u"SB"_s; })}, "TK", TK, {F("X", "TK")}},
        {"TL1 without stored part classes: not run", College(),
         {Voc(u"X"_s, u"A"_s, [](auto& r) { r.K81SGL = u"B08"_s; }), Voc(u"X"_s, u"B"_s, [](auto& r) { r.K81SGL = u"B09"_s; })},
         "TL1", TL1, {}},
        {"TM: 11201 outside C05 and C06", College(), {Voc(u"X"_s, {}, [](auto& r) { r.K81FK = u"11201"_s; })}, "TM", TM,
         {F("X", "TM")}},
        {"TZ: a grade the listed occupation does not allow; unlisted track passes", College(),
         {Voc(u"X"_s, {}, [](auto& r) { r.K81JGT = u"03"_s; }), Voc(u"Y"_s, {}),
          Voc(u"Z"_s, {}, [](auto& r) { r.K81JGT = u"03"_s; r.K81SGL = u"A05"_s; })},
         "TZ", TZ, {F("X", "TZ")}},
    });
    EXPECT_EQ(OccupationNumber(u"81"_s), 81);
    // Only the digits at the front count: reading stops at the first other character, and text
    // that does not start with a digit gives 0.
    EXPECT_EQ(OccupationNumber(u"8a1"_s), 8);
    EXPECT_EQ(OccupationNumber(u"x12"_s), 0);
}

// These checks ask the database instead of rows held in memory, so the key tables and stored
// classes must be filled before run().
TEST_F(VocationalClassChecksTest, KeyTableQueriesAndStoredPartClasses)
{
    // A and 02 together make the track A02 of the test classes; index 7 links it to the subject
    // classes below.
    t.keyTables(u"INSERT INTO Gliederung (BKIndex, BKAnlage, BKTyp, SF, Flag) VALUES (7, 'A', '02', 'BK', '1')"_s);
    // The subject class is split into 101 and 00, which together match the K81FK 10100 of class X.
    // The mark '3' makes it a case for TX1; since neither row is marked 2, TX2 finds nothing in
    // grade 05.
    t.keyTables(u"INSERT INTO Fachklasse (BKIndex, FKS, AP, Flag, Flag_APOBK) VALUES (7, '101', '00', '1', '3')"_s);
    // The doubled quote is SQL for one, so the stored key is O'1. Class Z with O'100 finds it and
    // passes RA1, which works only if the value reaches the query as data and not as part of its
    // text.
    t.keyTables(u"INSERT INTO Fachklasse (BKIndex, FKS, AP, Flag, Flag_APOBK) VALUES (7, 'O''1', '00', '1', '3')"_s);
    // The two stored rows of B1 only establish that it has part classes; they hold no track. The
    // tracks B08 and B09 that TL1 compares come from the class rows of the case.
    t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, K81S) VALUES (951, '100001', 'B1', 'A', 3)"_s);
    t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, K81S) VALUES (952, '100001', 'B1', 'B', 3)"_s);
    // Stored in lower case while the case asks for C1: TC still finds it and reports the class. C2
    // is not stored and passes, and so does B1, which is stored with part classes.
    t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, K81S) VALUES (953, '100001', 'c1', '', 3)"_s);
    // Both rows are kind W, one with a trailing blank. If the blank counted, the second row would
    // be another kind and grade 03 would be reported by TX1.
    const Data kinds{.origins = {CollegeOrigin(u"X"_s, u"1"_s, u"B06"_s, u"W"_s), CollegeOrigin(u"X"_s, u"2"_s, u"B06"_s, u"W "_s)}};
    // The grade comes first and the name second. Capturing the bare pointer is fine because the
    // callers pass string literals, which live as long as the program.
    const auto grade = [](const char16_t* g, const char16_t* name) {
        return Voc(QString::fromUtf16(name), {}, [g](auto& r) { r.K81JGT = QString::fromUtf16(g); });
    };
    run({
        {"RA1: subject class not offered in the track; a quote stays a value", College(),
         {Voc(u"X"_s, {}), Voc(u"Y"_s, {}, [](auto& r) { r.K81FK = u"20100"_s; }),
          Voc(u"Z"_s, {}, [](auto& r) { r.K81FK = u"O'100"_s; })},
         "RA1", RA1, {F("Y", "RA1")}},
        {"TX1: grade 01 of a marked occupation", College(), {grade(u"01", u"X")}, "TX1", TX1, {F("X", "TX1")}},
        {"TX1: grade 03 only with kind W", College(kinds), {grade(u"03", u"X")}, "TX1", TX1, {}},
        {"TX1: grade 03 with a kind V row", College({.origins = {CollegeOrigin(u"Y"_s, u"1"_s, u"B06"_s, u"V"_s)}}),
         {grade(u"03", u"Y")}, "TX1", TX1, {F("Y", "TX1")}},
        {"TX2: no occupation marked 2", College(), {grade(u"05", u"X")}, "TX2", TX2, {}},
        {"TL1: stored part classes of B08 with two tracks", College(),
         {Voc(u"B1"_s, u"A"_s, [](auto& r) { r.K81SGL = u"B08"_s; }), Voc(u"B1"_s, u"B"_s, [](auto& r) { r.K81SGL = u"B09"_s; })},
         "TL1", TL1, {F("B1A", "TL1"), F("B1B", "TL1")}},
        {"TC: a stored class without part classes keeps no focus", College(),
         {Voc(u"C1"_s, {}, [](auto& r) { r.K81FSP = u"LB"_s; }), Voc(u"C2"_s, {}, [](auto& r) { r.K81FSP = u"LB"_s; }),
          Voc(u"B1"_s, u"A"_s, [](auto& r) { r.K81FSP = u"LB"_s; }), Voc(u"B1"_s, u"B"_s, [](auto& r) { r.K81FSP = u"LB"_s; })},
         "TC", TC, {F("C1", "TC")}},
    });
}

}  // namespace

namespace {

// The whole run over the stored classes of the demo vocational college: a
// class without pupils stops at the gate with its count written, the others
// go through the sequence.
TEST(VocationalClassRunTest, TheDemoCollegeInModeOne)
{
    // A complete installation replaces the harness here, so findings and counters go through the
    // real tables and are read back from there.
    testing_support::InstalledSchool t(u"100005"_s);
    surveys_testing::SetSchoolKind(t.app, u"100005"_s, u"BK"_s);
    // Selects the main survey and has to be set before the run, as AA and the origin checks depend
    // on it.
    t.app.SurveyNumber = 4;
    // Clears the college's own classes, so that the two rows inserted next are the only ones
    // checked.
    t.survey(u"DELETE FROM Satz81 WHERE zSNR = '100005'"_s);
    t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, K81SGL, K81FK, K81OF, K81JGT, K81LEHK, K81S, K81ADKZ) "
             u"VALUES (901, '100005', 'NULL1', '', 'A02', '10100', 'A', '01', 'HAM', 0, 'A')"_s);
    // Has pupils, a track and a class teacher, so it passes the gate, but its mark "1" is one
    // BA470 rejects and it is given no origin rows, which leads to E2.
    t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, K81SGL, K81FK, K81OF, K81JGT, K81LEHK, K81S, K81ADKZ) "
             u"VALUES (902, '100005', 'FULL1', '', 'A01', '10100', 'A', '01', 'HAM', 20, '1')"_s);
    RunClassChecks(t.app, plausi::CheckRunMode::AllRecords);
    // Reads the recorded codes of one class back from the findings table. The symbol is trimmed so
    // that it compares equal to the bare code.
    const auto codesOf = [&](const QString& id) {
        QStringList codes;
        auto rs = t.app.db.AdminDb->openRecordset(
            u"SELECT Trim(Symbol) FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = '100005' AND ID = ?"_s, {id});
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
            codes.append(r.value(0).toString());
        return codes;
    };
    // A check that throws does not stop the run; it only leaves this message. Without the loop a
    // broken check would look like one that found nothing.
    for (const auto& m : t.ui.messages)
        EXPECT_FALSE(m.text.startsWith(u"Fehler beim Ausführen"_s)) << m.text.toStdString();
    // The exact list, not just a contained code: nothing after the gate may have written a finding
    // for this class.
    EXPECT_EQ(codesOf(u"NULL1"_s), QStringList{u"AA"_s});
    const QStringList full = codesOf(u"FULL1"_s);
    EXPECT_FALSE(full.contains(u"AA"_s));
    EXPECT_TRUE(full.contains(u"BA470"_s));
    EXPECT_TRUE(full.contains(u"E2"_s));
    // The sample key tables hold no subject class 10100 in track A01.
    EXPECT_TRUE(full.contains(u"RA1"_s));
    // Adds the three counters of the class row. In SQL a Null in one of them makes the sum Null,
    // which would be read as 0, so the 1 also shows that none was left unset.
    EXPECT_EQ(t.surveyValue(u"SELECT HFehler + MFehler + Hinweis FROM Satz81 WHERE K81XYKL = 'NULL1'"_s).toInt(), 1);
    EXPECT_FALSE(t.surveyValue(u"SELECT geprüft FROM Satz81 WHERE K81XYKL = 'NULL1'"_s).isNull());
    // The counters on the class row and the rows in the findings table are written separately and
    // must agree, whichever codes the class received.
    EXPECT_EQ(t.surveyValue(u"SELECT HFehler + MFehler + Hinweis FROM Satz81 WHERE K81XYKL = 'FULL1'"_s).toInt(),
              full.size());
}

// The demo college with its own demo classes and their origin and
// nationality rows against the sample key tables, given faults by the test:
// the two full-time classes lose their subject class and stop at the gate,
// FIS1B is put into grade 04 part-time, and FIS1A's second origin row names
// the vocational school form B07. FIS1A (grade 01) fails the marked occupation's grade
// rule (TX1), takes pupils from a vocational school form that its track
// does not admit (SL), origin kind 5 that only track A12 admits (SM) and a
// grammar-school kind that is not listed (SO). FIS1B is in grade 04, which
// the subject class's grade rows do not cover (RA4, TZ). FIS1C and AV1A in
// track A12 pass every rule table but SO for FIS1C's grammar-school row.
// Nationality 100 is unknown. No class leaves the listed focus pairs (TJ).
TEST(VocationalClassRunTest, TheDemoCollegesOwnClassesInModeOne)
{
    testing_support::InstalledSchool t(u"100005"_s);
    // Has to come before the updates below, which change rows inserted here.
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    surveys_testing::SetSchoolKind(t.app, u"100005"_s, u"BK"_s);
    // Each statement picks its rows by key, and the last also by its 10 pupils, to reach one
    // origin row of FIS1A and not the other. An update that matches no row is no error, so a
    // change in the sample rows would show only in the expected findings further down.
    for (const QString& fault :
         {u"UPDATE Satz81 SET K81FK = Null WHERE zSNR = '100005' AND K81KLAK IN ('BFA1', 'BFB1')"_s,
          u"UPDATE Satz81 SET K81JGT = '04', K81OF = '4' WHERE zSNR = '100005' AND K81XYKL = 'FIS1' AND K81TK = 'B'"_s,
          u"UPDATE Satz82 SET K82SF = 'B07' WHERE zSNR = '100005' AND K82XYKL = 'FIS1' AND K82TK = 'A' AND K82S = 10"_s})
        t.survey(fault);
    t.app.SurveyNumber = 4;
    RunClassChecks(t.app, plausi::CheckRunMode::AllRecords);
    for (const auto& m : t.ui.messages)
        EXPECT_FALSE(m.text.startsWith(u"Fehler beim Ausführen"_s)) << m.text.toStdString();
    // Only findings with these codes are compared. GA1, RA2, SN, SP, TJ and TX2 do not occur in
    // the expected list, so naming them here asserts that they stay silent; findings of other
    // codes are ignored.
    const QSet<QString> ruleCodes = {u"AA"_s, u"GA1"_s, u"RA2"_s, u"RA4"_s, u"SL"_s, u"SM"_s, u"SN"_s,
                                     u"SO"_s, u"SP"_s, u"TJ"_s, u"TX1"_s, u"TX2"_s, u"TZ"_s};
    auto rs = t.app.db.AdminDb->openRecordset(
        u"SELECT ID, Trim(Symbol), Info FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = '100005'"_s);
    ASSERT_TRUE(rs.ok());
    QStringList found;
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
        const QString id = r.value(0).toString();
        const QString code = r.value(1).toString();
        // A class that fails the gate has no other finding.
        if (id.startsWith(u"BF"_s)) {
            // Tested before the filter on the codes, so for these classes a finding of any other
            // check fails the test, listed above or not.
            EXPECT_EQ(code, u"AA"_s) << id.toStdString();
        }
        // Trimming removes the single blank of a finding without info and the trailing blank of a
        // kind, which is why the expected strings end in a bare "|" or "5".
        if (ruleCodes.contains(code))
            found.append(id + u'|' + code + u'|' + r.value(2).toString().trimmed());
    }
    // The query has no ORDER BY, so the rows may come in any order. Sorting a list, not collecting
    // a set, keeps duplicates visible.
    found.sort();
    // One origin row can break several rules: B07 with kind 5 is reported by SL and by SM, GY with
    // kind 5 by SM and by SO. B07 has no SO finding, and FIS1C has only the SO one.
    QStringList expected = {
        u"BFA1|AA|"_s,
        u"BFB1|AA|"_s,
        u"FIS1A|SL|Herkunftsschulform B07  Herk.-Art 5"_s,
        u"FIS1A|SM|Herkunftsschulform B07  Herk.-Art 5"_s,
        u"FIS1A|SM|Herkunftsschulform GY  Herk.-Art 5"_s,
        u"FIS1A|SO|Herkunftsschulform GY  Herk.-Art 5"_s,
        u"FIS1A|TX1|"_s,
        u"FIS1B|RA4|"_s,
        u"FIS1B|TZ|"_s,
        u"FIS1C|SO|Herkunftsschulform GY  Herk.-Art 5"_s,
    };
    expected.sort();
    EXPECT_EQ(found, expected);
    // Every class is counted, the gate's classes too.
    EXPECT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz81 WHERE zSNR = '100005' AND geprüft IS NULL"_s).toInt(), 0);
    EXPECT_EQ(t.surveyValue(u"SELECT HFehler + MFehler + Hinweis FROM Satz81 WHERE K81XYKL = 'BFA1'"_s).toInt(), 1);
}

// The large generated college: every class is checked and counted, and no
// check fails on the way.
TEST(VocationalClassRunTest, TheLargeCollegeInModeOne)
{
    testing_support::LargeVocationalCollegeInstallation f;
    // Without the generated classes the count of unchecked rows below would be 0 as well, so the
    // test must not go on if filling failed.
    ASSERT_TRUE(f.filled);
    f.app.SurveyNumber = 4;
    RunClassChecks(f.app, plausi::CheckRunMode::AllRecords);
    for (const auto& m : f.ui.messages)
        EXPECT_FALSE(m.text.startsWith(u"Fehler beim Ausführen"_s)) << m.text.toStdString();
    // The time of the check is written for each class the run has finished, so a Null left over
    // means a class was skipped or the run ended early.
    auto unchecked = f.app.db.SurveyDb->scalar(
        u"SELECT Count(*) FROM Satz81 WHERE zSNR = '100005' AND geprüft IS NULL"_s);
    ASSERT_TRUE(unchecked.ok());
    EXPECT_EQ(unchecked.value().toInt(), 0);
    // The exact number is left open because it follows from the generated data; more than 0 shows
    // that the checks did report and their findings were stored.
    auto findings = f.app.db.AdminDb->scalar(u"SELECT Count(*) FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = '100005'"_s);
    ASSERT_TRUE(findings.ok());
    EXPECT_GT(findings.value().toInt(), 0);
}

}  // namespace
