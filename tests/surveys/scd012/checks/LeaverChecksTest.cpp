// The leaver checks one by one: per check a track that fails and one that
// passes, with the code, Id and Info each finding carries.
#include "surveys/scd012/checks/LeaverCheckHarness.h"
#include "surveys/scd012/checks/LeaverChecks.h"

#include <functional>

using namespace scd012_testing;
using surveys::scd012::checks::LeaverFindingId;
using surveys::scd012::checks::LeaverTrack;

namespace {

using Values = QHash<QString, QVariant>;

// The strings are char16_t literals because RunCase converts them with QString::fromUtf16.
// One-letter forms are written with a trailing blank, as in u"G " and u"S ", so a form is two
// characters wide throughout these tables.
struct School {
    const char16_t* number;
    const char16_t* form;
};
constexpr School kCollege{u"100005", u"BK"};
// Same school number as kCollege with another form, so a pair of cases that differ just in these
// two constants isolates a rule that depends on the form. AP does this: a track without focus
// fails for SB and passes for BK.
constexpr School kCollegeSB{u"100005", u"SB"};
constexpr School kAdultCollege{u"100006", u"WB"};
constexpr School kGrammar{u"100002", u"GY"};

// One column of a track and its value.
struct Field {
    // Takes string literals. The array-to-pointer conversion ranks above the conversion to bool,
    // so a text value lands here and not in the bool overload.
    Field(const char* n, const char* v) : name(QString::fromLatin1(n)), value(QString::fromLatin1(v)) {}
    Field(const char* n, int v) : name(QString::fromLatin1(n)), value(v) {}
    // Without this overload a true would be promoted to int and stored as the number 1 instead of
    // a truth value.
    Field(const char* n, bool v) : name(QString::fromLatin1(n)), value(v) {}
    QString name;
    QVariant value;
};
using Fields = std::initializer_list<Field>;

// Takes the base by value and returns the changed copy, so a track shared by several cases in a
// table stays as it was declared.
Values With(Values base, Fields changes)
{
    // QHash::insert replaces the value of a key that is already there, and the changes are applied
    // in list order. VocationalTrack({{"V5191", 0}}) therefore turns the base value 5 into 0 and
    // keeps the other columns, and if a column is named twice the last value wins.
    for (const Field& f : changes)
        base.insert(f.name, f.value);
    return base;
}

// Starts from an empty hash, so a column that isn't named is absent rather than empty. RunCase
// reads an absent column as an empty string, or as false for V51SBH.
Values V(Fields fields)
{
    return With(Values(), fields);
}

// A vocational track that every key check passes with the sample tables.
Values VocationalTrack(Fields changes = {})
{
    // The changes go on last and override the base. The base has five leavers for five pupils
    // (V5191 and V5193) and no V51MEMO, so a case about counts or remarks has to set just the
    // column it is about.
    return With(V({{"V51SGL", "A01"}, {"V51FKNEU", "10900"}, {"V51JG", "01"}, {"V51FSP", "LE"}, {"V51FSP2", "GG"},
                   {"V5191", 5}, {"V5193", 5}}),
                changes);
}

// Carries a remark from the start, because AH51 reports a grade 10 track without one. The failing
// AH51 case empties V51MEMO for that reason, and new cases that don't concern the remark can leave
// it alone.
Values GrammarTrack(Fields changes = {})
{
    return With(V({{"V51SGL", "GY"}, {"V51JG", "10"}, {"V5191", 2}, {"V5193", 20}, {"V51MEMO", "Bemerkung"}}), changes);
}

// The final grade 13 for the vocational sections A01 to A12 and the subject
// classes 10900 to 10999.
void FinalGrade13(LeaverCheckHarness& h)
{
    // The row covers grades 11 to 13 and names 13 as the final one. Against it a track in grade 12
    // is one grade before the end and a track in grade 11 is two, which is the distinction the BH1
    // and BH2 cases rest on. The base track's grade 01 lies outside the row, so those cases set
    // V51JG themselves.
    h.rules(QStringLiteral("BH_Fehler"),
            {QStringLiteral("SGL_Von"), QStringLiteral("SGL_Bis"), QStringLiteral("FK_Von"), QStringLiteral("FK_Bis"),
             QStringLiteral("JGT_Von"), QStringLiteral("JGT_Bis"), QStringLiteral("JGT51")},
            {{QStringLiteral("A01"), QStringLiteral("A12"), QStringLiteral("10900"), QStringLiteral("10999"),
              QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("13")}});
}

// Lists section B01 with grade 01 as a final grade. A case needs both values on its track to
// match, which is why the tests that use this rule move the vocational track to B01.
void FinalGradeOfB01(LeaverCheckHarness& h)
{
    h.rules(QStringLiteral("DA2_Fehler"), {QStringLiteral("SGL"), QStringLiteral("JG")},
            {{QStringLiteral("B01"), QStringLiteral("01")}});
}

// A finding on the whole track, with an empty Info.
const QStringList kTrack{QString()};

// A track of the school laid out for one check: what the check records on
// it ("" for a finding on the whole track, else the leaver row's Info).
struct CheckCase {
    // Shown through SCOPED_TRACE when the case fails, so it should tell the cases of one check
    // apart.
    const char* name;
    // The one check that runs for this case. It is also the first part of the expected finding.
    const char* code;
    School school;
    // The columns are stored as they are and also serve to work out the expected Id, so a case
    // never spells out an Id itself.
    Values track;
    // Leaver rows stored with the track. When a check reports single rows, give the rows different
    // kinds, years or nationalities, otherwise the expected Info can't show which of them was
    // reported.
    QVector<LeaverRowSpec> rows;
    // Note the difference between {} and kTrack: the first expects no finding, the second is a
    // list with one empty string and expects one finding with an empty Info.
    QStringList infos;  // empty: the track passes
    // Runs after the harness is built and before the tracks are stored. It may add rules, change
    // the school or store further tracks. An empty function is skipped.
    std::function<void(LeaverCheckHarness&)> setUp = {};
    // The infos are expected once per copy. AE with two copies and kTrack therefore expects two
    // identical findings, not one for the pair.
    int tracks = 1;  // the same track stored that many times
};

// The defaults describe a valid single leaver, so a case names just what it is about. The count
// comes second because it is changed most often; the year and nationality follow it.
LeaverRowSpec Row(const char* kind, int count = 1, const char* year = "2005", const char* nation = "000", int female = 0)
{
    // The order differs from the parameters: LeaverRowSpec takes kind, year, nationality, count,
    // female. Count and female are both int, so swapping them would still compile.
    return {QString::fromLatin1(kind), QString::fromLatin1(year), QString::fromLatin1(nation), count, female};
}

// Builds the expected Info with the same LeaverRowInfo function that the checks' namespace offers,
// so the cases pin down which row is reported and in which form, not the wording. The defaults for
// year and nationality match those of Row: Info(1, "2") belongs to Row("2"). Count and female are
// not set here, so the expected text does not reflect a row's counts.
QString Info(int form, const char* kind, const char* year = "2005", const char* nation = "000")
{
    surveys::scd012::checks::LeaverDetailRow r;
    r.V54AART = QString::fromLatin1(kind);
    r.V54JAHRG = QString::fromLatin1(year);
    r.V54NAT = QString::fromLatin1(nation);
    return surveys::scd012::checks::LeaverRowInfo(form, r);
}

// Stores the case's track, runs its one check and compares the complete list of findings. A
// surplus finding fails the case just as a missing one does.
void RunCase(const CheckCase& c)
{
    // All cases share the one EXPECT_EQ below, so without the trace a failure would not say which
    // case it came from.
    SCOPED_TRACE(c.name);
    // A new harness for each case keeps rules, school settings and stored tracks from reaching the
    // next one.
    LeaverCheckHarness h(QString::fromUtf16(c.school.number), QString::fromUtf16(c.school.form));
    // Must come before the tracks are stored and the check runs, and before the Id is built, since
    // it may change the school that LeaverFindingId receives.
    if (c.setUp)
        c.setUp(h);
    for (int i = 0; i < c.tracks; ++i)
        h.track(c.track, c.rows);
    // Restricting the run to one code lets a track break other rules without disturbing the case.
    // The subject class 9010, for instance, fails both AA421 and AA422, yet each of the two cases
    // sees just its own finding.
    const QStringList found = h.runChecks({QString::fromLatin1(c.code)});

    // Rebuilds the key columns from the case's values, because LeaverFindingId takes a LeaverTrack
    // and not a column hash. If the Id comes to depend on a further column, it has to be copied
    // here too.
    LeaverTrack track;
    track.V51SGL = c.track.value(QStringLiteral("V51SGL")).toString();
    track.V51FKNEU = c.track.value(QStringLiteral("V51FKNEU")).toString();
    track.V51JG = c.track.value(QStringLiteral("V51JG")).toString();
    track.V51SFZ = c.track.value(QStringLiteral("V51SFZ")).toString();
    track.V51FSP = c.track.value(QStringLiteral("V51FSP")).toString();
    track.V51FSP2 = c.track.value(QStringLiteral("V51FSP2")).toString();
    // LeaverTrack holds this flag as text, with -1 for true and 0 for false, while the cases give
    // a bool. A case without the column yields an invalid QVariant, which toBool reads as false,
    // so it becomes 0.
    track.V51SBH = c.track.value(QStringLiteral("V51SBH")).toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    const QString id = LeaverFindingId(h.t.app.school, track);
    // One entry per stored copy and Info, in the form code|Id|Info. Two tracks with kTrack give
    // two equal strings ending in a bar; an empty infos list leaves expected empty whatever the
    // number of tracks.
    QStringList expected;
    for (int i = 0; i < c.tracks; ++i)
        for (const QString& info : c.infos)
            expected << QString::fromLatin1(c.code) + u'|' + id + u'|' + info;
    // The lists are compared position by position, so expected is put in string order and the
    // infos of a case can be written in any order.
    expected.sort();
    EXPECT_EQ(found, expected);
}

// Checks on the track's key columns. Apart from the duplicate checks AE and AG51, which need the
// track stored twice, each case is decided by a single track without leaver rows.
TEST(LeaverTrackKeyChecks, EachCheckFailsAndPasses)
{
    // Allows the pair LE and GG for BK, which is what the vocational base track carries. The
    // failing AT case empties the second focus, so LE with an empty partner is no longer a listed
    // pair.
    const auto focusRules = [](LeaverCheckHarness& h) {
        h.rules(QStringLiteral("TJ_Fehler"), {QStringLiteral("SF"), QStringLiteral("FSP1"), QStringLiteral("FSP2")},
                {{QStringLiteral("BK"), QStringLiteral("LE"), QStringLiteral("GG")}});
    };
    // Several pairs mark a boundary. For AA421 the class 10000 is too low, its first three digits
    // being 100, while 10100 with 101 passes. AF reports grade 05 for A01 with 10900 but not for
    // B01 with 50000, because no row covers that track: a rule without a covering row stays
    // silent. AO passes at school 199140 with the very track that fails at kCollege. For AN an SB
    // school treats the focus XX like a missing one.
    const CheckCase cases[] = {
        {"AA41 unknown section", "AA41", kCollege, VocationalTrack({{"V51SGL", "B07"}}), {}, kTrack},
        {"AA41 section of the form", "AA41", kCollege, VocationalTrack(), {}, {}},
        {"AA40 grade not allowed", "AA40", kCollege, VocationalTrack({{"V51JG", "09"}}), {}, kTrack},
        {"AA40 allowed grade", "AA40", kCollege, VocationalTrack(), {}, {}},
        {"AA421 100 is too low", "AA421", kCollege, VocationalTrack({{"V51FKNEU", "10000"}}), {}, kTrack},
        {"AA421 four characters", "AA421", kCollege, VocationalTrack({{"V51FKNEU", "9010"}}), {}, kTrack},
        {"AA421 101 passes", "AA421", kCollege, VocationalTrack({{"V51FKNEU", "10100"}}), {}, {}},
        {"AA422 four characters", "AA422", kCollege, VocationalTrack({{"V51FKNEU", "9010"}}), {}, kTrack},
        {"AA422 letters", "AA422", kCollege, VocationalTrack({{"V51FKNEU", "109AB"}}), {}, kTrack},
        {"AA422 digits", "AA422", kCollege, VocationalTrack({{"V51FKNEU", "10100"}}), {}, {}},
        {"AA44A focus of flag 1", "AA44A", kCollege, VocationalTrack({{"V51FSP", "SQ"}}), {}, kTrack},
        {"AA44A foci of flags 2 and 4", "AA44A", kCollege, VocationalTrack(), {}, {}},
        {"AA44B a truth value", "AA44B", kCollege, VocationalTrack({{"V51SBH", true}}), {}, {}},
        {"AC subject class of another structure", "AC", kCollege, VocationalTrack({{"V51FKNEU", "50000"}}), {}, kTrack},
        {"AC subject class of the structure", "AC", kCollege, VocationalTrack(), {}, {}},
        {"AE twice", "AE", kCollege, VocationalTrack(), {}, kTrack, {}, 2},
        {"AE once", "AE", kCollege, VocationalTrack(), {}, {}},
        {"AF grade outside the covering row", "AF", kCollege, VocationalTrack({{"V51JG", "05"}}), {}, kTrack},
        {"AF no covering row", "AF", kCollege,
         VocationalTrack({{"V51SGL", "B01"}, {"V51FKNEU", "50000"}, {"V51JG", "05"}}), {}, {}},
        {"AG grade outside", "AG", kCollege, VocationalTrack({{"V51JG", "04"}}), {}, kTrack},
        {"AG grade inside", "AG", kCollege, VocationalTrack({{"V51JG", "02"}}), {}, {}},
        {"AN severe without focus", "AN", kCollege, VocationalTrack({{"V51SBH", true}, {"V51FSP", ""}}), {}, kTrack},
        {"AN severe with focus", "AN", kCollege, VocationalTrack({{"V51SBH", true}}), {}, {}},
        {"AN SB severe with XX", "AN", kCollegeSB, VocationalTrack({{"V51SBH", true}, {"V51FSP", "XX"}}), {}, kTrack},
        {"AO special class without focus", "AO", kCollege, VocationalTrack({{"V51FKNEU", "85000"}, {"V51FSP", ""}}),
         {}, kTrack},
        {"AO special class with focus", "AO", kCollege, VocationalTrack({{"V51FKNEU", "85000"}}), {}, {}},
        {"AO college 199140", "AO", {u"199140", u"BK"}, VocationalTrack({{"V51FKNEU", "85000"}, {"V51FSP", ""}}), {},
         {}},
        {"AP SB without focus", "AP", kCollegeSB, VocationalTrack({{"V51FSP", ""}}), {}, kTrack},
        {"AP BK without focus", "AP", kCollege, VocationalTrack({{"V51FSP", ""}}), {}, {}},
        {"AR severe SH", "AR", kCollege, VocationalTrack({{"V51FSP", "SH"}, {"V51SBH", true}}), {}, kTrack},
        {"AR SH not severe", "AR", kCollege, VocationalTrack({{"V51FSP", "SH"}}), {}, {}},
        {"AT pair not allowed", "AT", kCollege, VocationalTrack({{"V51FSP2", ""}}), {}, kTrack, focusRules},
        {"AT allowed pair", "AT", kCollege, VocationalTrack(), {}, {}, focusRules},
        {"AG51 duplicate", "AG51", kGrammar, GrammarTrack(), {}, kTrack, {}, 2},
        {"AG51 single", "AG51", kGrammar, GrammarTrack(), {}, {}},
        {"AG51 WB duplicate by grade and mark", "AG51", kAdultCollege,
         V({{"V51JG", "01"}, {"V51SFZ", "G"}, {"V51SGL", "A02"}}), {}, kTrack, {}, 2},
        {"BA40 grade not listed", "BA40", kAdultCollege, V({{"V51JG", "07"}, {"V51SFZ", "G"}}), {}, kTrack},
        {"BA40 listed grade", "BA40", kAdultCollege, V({{"V51JG", "01"}, {"V51SFZ", "G"}}), {}, {}},
        {"BA401 unknown mark", "BA401", kAdultCollege, V({{"V51JG", "01"}, {"V51SFZ", "X"}}), {}, kTrack},
        {"BA401 section the school lacks", "BA401", kAdultCollege,
         V({{"V51JG", "01"}, {"V51SFZ", "G"}, {"V51SGL", "Z99"}}), {}, kTrack},
    };
    // RunCase uses EXPECT_EQ, which does not abort the test, so the remaining cases still run
    // after a failure.
    for (const CheckCase& c : cases)
        RunCase(c);
}

// Checks that weigh leavers (V5191) against pupils (V5193), the remark and the school's state. The
// values sit on both sides of each threshold, so a changed comparison shows up as a failing case.
TEST(LeaverCountChecks, EachCheckFailsAndPasses)
{
    const auto closing = [](LeaverCheckHarness& h) { h.t.app.school.SchoolIsClosing = true; };
    // In department mode AJ2 and AH51 report a track although it has a remark. The cases with this
    // set-up use tracks that pass without it.
    const auto department = [](LeaverCheckHarness& h) { h.t.app.DepartmentMode = true; };
    const auto finalB01 = [](LeaverCheckHarness& h) { FinalGradeOfB01(h); };
    // Puts the track on the section and grade that FinalGradeOfB01 lists, and on a subject class
    // outside 10900 to 10999. The case's own changes go on last and could override even these
    // columns.
    const auto withB01 = [](Fields changes) {
        return With(VocationalTrack({{"V51SGL", "B01"}, {"V51FKNEU", "50000"}, {"V51JG", "01"}}), changes);
    };
    // AK3 fails at a surplus of ten and passes at nine: 50 - 40 = 10, 15 - 5 = 10, 49 - 40 = 9.
    // DA6 fails with 4 of 10 and passes with 5 of 10. DA2 goes by the leaver rows and not by
    // V5191: the track keeps V5191 at 5, yet fails with a row of count 0 and passes with a row of
    // count 2. For AA4 a row with a kind counts as an entry even at count 0, while a row with
    // neither kind, year nor count does not.
    const CheckCase cases[] = {
        {"AD3 leavers without pupils", "AD3", kCollege, VocationalTrack({{"V5191", 3}, {"V5193", 0}}), {}, kTrack},
        {"AD3 leavers with pupils", "AD3", kCollege, VocationalTrack({{"V5191", 3}, {"V5193", 2}}), {}, {}},
        {"AJ2 no pupils, no remark", "AJ2", kCollege, VocationalTrack({{"V5193", 0}}), {}, kTrack},
        {"AJ2 no pupils, a remark", "AJ2", kCollege, VocationalTrack({{"V5193", 0}, {"V51MEMO", "neu"}}), {}, {}},
        {"AJ2 department counts the remark missing", "AJ2", kCollege,
         VocationalTrack({{"V5193", 0}, {"V51MEMO", "neu"}}), {}, kTrack, department},
        {"AK3 50 of 40", "AK3", kCollege, VocationalTrack({{"V51VORGABE", true}, {"V5193", 40}, {"V5191", 50}}), {},
         kTrack},
        {"AK3 49 of 40", "AK3", kCollege, VocationalTrack({{"V51VORGABE", true}, {"V5193", 40}, {"V5191", 49}}), {}, {}},
        {"AK3 15 of 5", "AK3", kCollege, VocationalTrack({{"V51VORGABE", true}, {"V5193", 5}, {"V5191", 15}}), {},
         kTrack},
        {"AK3 with remark", "AK3", kCollege,
         VocationalTrack({{"V51VORGABE", true}, {"V5193", 40}, {"V5191", 50}, {"V51MEMO", "x"}}), {}, {}},
        {"DA2 final grade by table without leavers", "DA2", kCollege, withB01({{"V5193", 5}}), {Row("2", 0)}, kTrack,
         finalB01},
        {"DA2 final grade with leavers", "DA2", kCollege, withB01({{"V5193", 5}}), {Row("2", 2)}, {}, finalB01},
        {"DA2 three pupils", "DA2", kCollege, withB01({{"V5193", 3}}), {}, {}, finalB01},
        {"DA2 final grade by BH_Fehler", "DA2", kCollege, VocationalTrack({{"V5193", 5}}), {}, kTrack},
        {"DA5 closing without leavers", "DA5", kCollege, VocationalTrack({{"V5191", 0}}), {}, kTrack, closing},
        {"DA5 open school", "DA5", kCollege, VocationalTrack({{"V5191", 0}}), {}, {}},
        {"DA6 4 of 10", "DA6", kCollege, VocationalTrack({{"V51VORGABE", true}, {"V5193", 10}, {"V5191", 4}}), {},
         kTrack},
        {"DA6 5 of 10", "DA6", kCollege, VocationalTrack({{"V51VORGABE", true}, {"V5193", 10}, {"V5191", 5}}), {}, {}},
        {"DA7 closing, four pupils", "DA7", kCollege, VocationalTrack({{"V5191", 0}, {"V5193", 4}}), {}, kTrack, closing},
        {"DA7 closing, three pupils", "DA7", kCollege, VocationalTrack({{"V5191", 0}, {"V5193", 3}}), {}, {}, closing},
        {"AH51 grade 10 without remark", "AH51", kGrammar, GrammarTrack({{"V51MEMO", ""}}), {}, kTrack},
        {"AH51 with remark", "AH51", kGrammar, GrammarTrack(), {}, {}},
        {"AH51 default track", "AH51", kGrammar, GrammarTrack({{"V51MEMO", ""}, {"V51VORGABE", true}}), {}, {}},
        {"AH51 department", "AH51", kGrammar, GrammarTrack(), {}, kTrack, department},
        {"AA4 no counts, no rows", "AA4", kGrammar, GrammarTrack({{"V5191", 0}}), {}, kTrack},
        {"AA4 no counts, a row with a kind", "AA4", kGrammar, GrammarTrack({{"V5191", 0}}), {Row("2", 0)}, {}},
        {"AA4 no counts, an empty row", "AA4", kGrammar, GrammarTrack({{"V5191", 0}}), {Row("", 0, "")}, kTrack},
        {"AD51 no key with leavers", "AD51", kGrammar, V({{"V5191", 2}}), {}, kTrack},
        {"AD51 no key, no leavers", "AD51", kGrammar, V({{"V5193", 2}}), {}, {}},
    };
    for (const CheckCase& c : cases)
        RunCase(c);
}

// Checks that judge each leaver row by itself. A case mixes good and bad rows and expects the Info
// of the bad ones, which also proves that the good rows on the same track stay unreported.
TEST(LeaverRowChecks, EachRowFailsOnItsOwn)
{
    // Lists the kinds 3B and 9A. Row 3A passes BA1 and BA2 although it is not listed itself,
    // because 3 begins 3B and A ends 9A. Row 4C has neither a listed first character nor a listed
    // last one.
    const auto kinds3B9A = [](LeaverCheckHarness& h) {
        h.rules(QStringLiteral("Abgangsart"), {QStringLiteral("SF"), QStringLiteral("Art")},
                {{QStringLiteral("BK"), QStringLiteral("3B")}, {QStringLiteral("BK"), QStringLiteral("9A")}});
    };
    // Three tables work together: the kind 2 points to area 1 for sections and to area 1 for
    // grades, and the two tables below give those areas their members. Together they allow kind 2
    // for section A01 in grade 01.
    const auto kindsOfA01 = [](LeaverCheckHarness& h) {
        h.rules(QStringLiteral("Abgangsart"),
                {QStringLiteral("SF"), QStringLiteral("Art"), QStringLiteral("KZ_Bereich"), QStringLiteral("KZ_Bereich_JG")},
                {{QStringLiteral("BK"), QStringLiteral("2"), 1, 1}});
        // Resolves KZ_Bereich 1 to section A01. B01 is in no area, so BC2 has no kinds to hold its
        // rows against and reports nothing.
        h.rules(QStringLiteral("Bereiche_BK"), {QStringLiteral("ID_Bereich"), QStringLiteral("SGL")},
                {{1, QStringLiteral("A01")}});
        // Resolves KZ_Bereich_JG 1 to grade 01, the grade of the base track. Without this entry
        // the passing row of kind 2 would have no grade it is allowed for.
        h.rules(QStringLiteral("Bereiche_Jahrgang"), {QStringLiteral("ID_Bereich"), QStringLiteral("JG")},
                {{1, QStringLiteral("01")}});
    };
    const Values track = VocationalTrack();
    // A track for the WB school, which has V51SFZ in its key and no subject class or focus.
    const Values adult = V({{"V51JG", "01"}, {"V51SFZ", "G"}, {"V51SGL", "A02"}});
    // The year limits are inclusive: BA4 accepts 1962 and 2007 and reports 1961, 2008 and an empty
    // year; BG61BA accepts 1947 and 2009. DK reports the repeats and not the first row, so three
    // equal rows give two findings. BF allows as many female leavers as leavers, 2 of 2, but not 2
    // of 1. The first argument of Info is the form and depends on the check: DK and DG1 use 3,
    // BG61B uses 4, the others here 1.
    const CheckCase cases[] = {
        {"BA1 and BA2 first and last character", "BA1", kCollege, track, {Row("3A"), Row("4C")}, {Info(1, "4C")},
         kinds3B9A},
        {"BA2", "BA2", kCollege, track, {Row("3A"), Row("4C")}, {Info(1, "4C")}, kinds3B9A},
        {"BA1 empty kind", "BA1", kCollege, track, {Row("")}, {Info(1, "")}, kinds3B9A},
        {"BA3 unknown nationality", "BA3", kCollege, track, {Row("2", 1, "2005", "999"), Row("2", 1, "2006", "121")},
         {Info(1, "2", "2005", "999")}},
        {"BA4 years", "BA4", kCollege, track,
         {Row("2", 1, "1961"), Row("2", 1, "1962"), Row("2", 1, "2007"), Row("2", 1, "2008"), Row("2", 1, "")},
         {Info(1, "2", ""), Info(1, "2", "1961"), Info(1, "2", "2008")}},
        {"BA6 counts", "BA6", kCollege, track, {Row("2", 0), Row("3", 1, "2005", "000", -1), Row("4", 2)},
         {Info(1, "2"), Info(1, "3")}},
        {"BB kind and count", "BB", kCollege, track, {Row("2", 0), Row("", 1, "2006"), Row("3", 1)},
         {Info(1, "2"), Info(1, "", "2006")}},
        {"BC2 kind not allowed for section and grade", "BC2", kCollege, track, {Row("3"), Row("2", 1, "2006")},
         {Info(1, "3")}, kindsOfA01},
        {"BC2 section without kinds", "BC2", kCollege, VocationalTrack({{"V51SGL", "B01"}}), {Row("3")}, {},
         kindsOfA01},
        {"BD year and count", "BD", kCollege, track, {Row("2", 1, ""), Row("3", 0, "2005"), Row("4", 1)},
         {Info(1, "2", ""), Info(1, "3")}},
        {"BF more female than all", "BF", kCollege, track, {Row("2", 1, "2005", "000", 2), Row("3", 2, "2005", "000", 2)},
         {Info(1, "2")}},
        {"BI unknown foreign", "BI", kCollege, track, {Row("2", 1, "2005", "199"), Row("2", 1, "2005", "121")},
         {Info(1, "2", "2005", "199")}},
        {"DK three equal rows", "DK", kCollege, track, {Row("2"), Row("2"), Row("2"), Row("3")},
         {Info(3, "2"), Info(3, "2")}},
        {"DG1 1S outside A12", "DG1", kCollege, track, {Row("1S")}, {Info(3, "1S")}},
        {"DG1 1S in A12 10900", "DG1", kCollege, VocationalTrack({{"V51SGL", "A12"}}), {Row("1S")}, {}},
        {"BF61A kind of the form", "BF61A", kAdultCollege, adult, {Row("3"), Row("4")}, {Info(1, "4")}},
        {"BG61B no birth year", "BG61B", kAdultCollege, adult, {Row("3", 1, ""), Row("3", 1, "2000")}, {Info(4, "3")}},
        {"BG61BA bounds", "BG61BA", kAdultCollege, adult,
         {Row("3", 1, "1946"), Row("3", 1, "1947"), Row("3", 1, "2009"), Row("3", 1, "2010")},
         {Info(1, "3", "1946"), Info(1, "3", "2010")}},
        {"no rows, no findings", "BD", kCollege, track, {}, {}},
    };
    for (const CheckCase& c : cases)
        RunCase(c);
}

// Checks that compare the rows of a track with each other, such as one kind's total against
// another's. Most give one finding for the track; BH1 and BH2 report the rows.
TEST(LeaverCertificateMixChecks, EachCheckFailsAndPasses)
{
    const auto final13 = [](LeaverCheckHarness& h) { FinalGrade13(h); };
    const auto finalB01 = [](LeaverCheckHarness& h) { FinalGradeOfB01(h); };
    // Sets the school form number to 30 and lists the pair A01 with 10900 for DG. A section that
    // has no pair, such as B01, is not reported.
    const auto form30 = [](LeaverCheckHarness& h) {
        h.t.app.school.SchoolFormNumber = QStringLiteral("30");
        h.rules(QStringLiteral("DG_Fehler"), {QStringLiteral("Gliederung"), QStringLiteral("Fachklasse")},
                {{QStringLiteral("A01"), QStringLiteral("10900")}});
    };
    // Matches the DA2_Fehler row from FinalGradeOfB01, which BH4 uses to recognise a final grade.
    const Values b01 = VocationalTrack({{"V51SGL", "B01"}, {"V51FKNEU", "50000"}, {"V51JG", "01"}});
    // BH1 needs four leavers with kinds other than 9A: 2 + 2 reports both rows, 2 + 1 none, and
    // the 9A row is never named. BH3 and BH4 start at six leavers of 9A. DE compares 3B with 3A
    // once there are six: 6 against 5 fails, 6 against 6 passes, and 5 without any 3A passes. DH
    // adds 3F and 3G, and 3 + 2 = 5 stays below its limit. The long DG row is written out because
    // Row cannot set the row's own section and subject class.
    const CheckCase cases[] = {
        {"BH1 grade before the final one, four leavers", "BH1", kCollege, VocationalTrack({{"V51JG", "12"}}),
         {Row("3A", 2), Row("3B", 2, "2006"), Row("9A", 0)}, {Info(1, "3A"), Info(1, "3B", "2006")}, final13},
        {"BH1 three leavers", "BH1", kCollege, VocationalTrack({{"V51JG", "12"}}), {Row("3A", 2), Row("3B", 1, "2006")},
         {}, final13},
        {"BH2 two grades before", "BH2", kCollege, VocationalTrack({{"V51JG", "11"}}), {Row("3A", 1), Row("9A", 3)},
         {Info(1, "3A")}, final13},
        {"BH2 grade 12", "BH2", kCollege, VocationalTrack({{"V51JG", "12"}}), {Row("3A", 1)}, {}, final13},
        {"BH2 no covering row", "BH2", kCollege, VocationalTrack({{"V51SGL", "B01"}, {"V51JG", "11"}}), {Row("3A", 1)},
         {}, final13},
        {"BH3 final grade only 9A", "BH3", kCollege, VocationalTrack({{"V51JG", "13"}}), {Row("9A", 6)}, kTrack, final13},
        {"BH3 five leavers", "BH3", kCollege, VocationalTrack({{"V51JG", "13"}}), {Row("9A", 5)}, {}, final13},
        {"BH4 listed track only 9A", "BH4", kCollege, b01, {Row("9A", 6)}, kTrack, finalB01},
        {"BH4 another kind too", "BH4", kCollege, b01, {Row("9A", 6), Row("2", 1)}, {}, finalB01},
        {"DE 3B above 3A", "DE", kCollege, VocationalTrack(), {Row("3B", 6), Row("3A", 5)}, kTrack},
        {"DE 3B as 3A", "DE", kCollege, VocationalTrack(), {Row("3B", 6), Row("3A", 6)}, {}},
        {"DE five of 3B", "DE", kCollege, VocationalTrack(), {Row("3B", 5)}, {}},
        {"DE 5D above 5A", "DE", kCollege, VocationalTrack(), {Row("5D", 6), Row("5A", 2)}, kTrack},
        {"DF C05", "DF", kCollege, VocationalTrack({{"V51SGL", "C05"}}), {Row("0A", 3), Row("1P", 2)}, kTrack},
        {"DF C05 enough 1P", "DF", kCollege, VocationalTrack({{"V51SGL", "C05"}}), {Row("0A", 3), Row("1P", 3)}, {}},
        {"DG 1A of another subject class", "DG", kCollege, VocationalTrack(),
         {{QStringLiteral("1A"), QStringLiteral("2005"), QStringLiteral("000"), 1, 0, QStringLiteral("A01"),
           QStringLiteral("10800")}},
         kTrack, form30},
        {"DG 1A of a listed subject class", "DG", kCollege, VocationalTrack(), {Row("1A")}, {}, form30},
        {"DG section without pairs", "DG", kCollege, VocationalTrack({{"V51SGL", "B01"}}), {Row("1A")}, {}, form30},
        {"DH 3F above 3A", "DH", kCollege, VocationalTrack(), {Row("3F", 6), Row("3A", 5)}, kTrack},
        {"DH five of 3F and 3G", "DH", kCollege, VocationalTrack(), {Row("3F", 3), Row("3G", 2)}, {}},
        {"DH20 1B in A12 GB", "DH20", kCollege, VocationalTrack({{"V51SGL", "A12"}, {"V51FSP", "GB"}}), {Row("1B")},
         kTrack},
        {"DH20 without 1B", "DH20", kCollege, VocationalTrack({{"V51SGL", "A12"}, {"V51FSP", "GB"}}), {Row("1A")}, {}},
    };
    for (const CheckCase& c : cases)
        RunCase(c);
}

// For the rules that look at a row's own second focus, as opposed to the V51FSP2 of the track.
// Year and nationality stay at Row's defaults, 2005 and 000.
LeaverRowSpec RowWithSecondFocus(const char* kind, const char* focus, int count = 1)
{
    LeaverRowSpec r = Row(kind, count);
    r.secondFocus = QString::fromLatin1(focus);
    return r;
}

// Checks of rows against rule tables with a covering part and an allowed value. A row that no
// entry covers passes, so each table check also has a case that falls outside the table.
TEST(LeaverRowRuleChecks, EachRowFailsOnItsOwn)
{
    // Sample rows: CK61B GY 09 2006-2010; CG61A GY 05-09 Y01 kind 2; CM61B GY
    // 09 Y01; CI61A 01-04 AR kind 1; CH61A S01/LE kind 1 without school.
    const Values gy09 = V({{"V51SGL", "Y01"}, {"V51JG", "09"}, {"V5191", 2}, {"V51MEMO", "x"}});
    // Grade 02 with mark R lies inside the entry that markRules adds. Changing the mark to G takes
    // the track out of it, and kind 2 then passes.
    const Values wb = V({{"V51JG", "02"}, {"V51SFZ", "R"}, {"V51SGL", "D01"}});
    // Covers grades 01 to 04 with mark R and allows kind 1 there. CI61A therefore reports the row
    // of kind 2 and leaves the row of kind 1.
    const auto markRules = [](LeaverCheckHarness& h) {
        h.rules(QStringLiteral("CI61A_Fehler"),
                {QStringLiteral("JG_Von"), QStringLiteral("JG_Bis"), QStringLiteral("BKZ"), QStringLiteral("AART")},
                {{QStringLiteral("01"), QStringLiteral("04"), QStringLiteral("R"), QStringLiteral("1")}});
    };
    const Values fw = V({{"V51JG", "07"}, {"V51SGL", "S01"}, {"V51FSP", "LE"}});
    // Two entries with the same grades, section and focus: one without a school number that allows
    // kind 1, and one for school 164264 that allows kind 4. At 164264 kind 1 is reported although
    // the general entry allows it, so a school's own entries take the place of the general ones
    // instead of adding to them.
    const auto waldorfRules = [](LeaverCheckHarness& h) {
        h.rules(QStringLiteral("CH61A_Fehler"),
                {QStringLiteral("SNR"), QStringLiteral("JG_Von"), QStringLiteral("JG_Bis"), QStringLiteral("SGL"),
                 QStringLiteral("FSP"), QStringLiteral("AART")},
                {{QString(), QStringLiteral("01"), QStringLiteral("10"), QStringLiteral("S01"), QStringLiteral("LE"),
                  QStringLiteral("1")},
                 {QStringLiteral("164264"), QStringLiteral("01"), QStringLiteral("10"), QStringLiteral("S01"),
                  QStringLiteral("LE"), QStringLiteral("4")}});
    };
    // CK61B accepts 2006 to 2010 for grade 09, so 2005 and 2011 are reported. CM61B differs from
    // its neighbours: two rows of kind B give one finding on the track. BH61C lets an empty
    // nationality pass but reports 999. The Info form is 2 except for CH61A at school 164264,
    // where it is 1.
    const CheckCase cases[] = {
        {"BH61C unknown nationality", "BH61C", kGrammar, gy09, {Row("2", 1, "2007", "999"), Row("2", 1, "2007", "121")},
         {Info(2, "2", "2007", "999")}},
        {"BH61C no nationality matches the Null key", "BH61C", kGrammar, gy09, {Row("2", 1, "2007", "")}, {}},
        {"BH61CA placeholder", "BH61CA", kGrammar, gy09, {Row("2", 1, "2007", "399"), Row("3", 1, "2007", "121")},
         {Info(2, "2", "2007", "399")}},
        {"CK61B outside the grade's years", "CK61B", kGrammar, gy09,
         {Row("2", 1, "2005"), Row("2", 1, "2006", "121"), Row("3", 1, "2011")},
         {Info(2, "2", "2005"), Info(2, "3", "2011")}},
        {"CG61A kind not allowed", "CG61A", kGrammar, gy09, {Row("3", 1, "2007"), Row("2", 1, "2008")},
         {Info(2, "3", "2007")}},
        {"CG61A row no entry covers", "CG61A", kGrammar, With(gy09, {{"V51SGL", "GY9"}}), {Row("3", 1, "2007")}, {}},
        {"CM61B kind B in a listed grade", "CM61B", kGrammar, gy09, {Row("B", 1, "2007"), Row("B", 1, "2008")}, kTrack},
        {"CM61B kind B with LB", "CM61B", kGrammar, gy09, {RowWithSecondFocus("B", "LB")}, {}},
        {"CI61A kind not allowed for the mark", "CI61A", kAdultCollege, wb, {Row("2", 1, "1990"), Row("1", 1, "1991")},
         {Info(2, "2", "1990")}, markRules},
        {"CI61A mark no entry covers", "CI61A", kAdultCollege, With(wb, {{"V51SFZ", "G"}}), {Row("2", 1, "1990")}, {},
         markRules},
        {"CH61A kind not allowed", "CH61A", School{u"100007", u"FW"}, fw, {Row("2"), Row("1", 1, "2006")},
         {Info(2, "2")}, waldorfRules},
        {"CH61A the school's own entries, Info form 1", "CH61A", School{u"164264", u"FW"}, fw, {Row("1"), Row("4", 1, "2006")},
         {Info(1, "1")}, waldorfRules},
    };
    for (const CheckCase& c : cases)
        RunCase(c);
}

// Here the rows decide together and the finding belongs to the track: two offending rows, as in
// the first CL61A and CM61A cases, still give a single finding with an empty Info.
TEST(LeavingKindChecks, OneFindingPerTrack)
{
    // Has no V51FSP or V51FSP2, so a focus reaches a check either through a row's second focus or
    // through a change to the track, as KR does for CN61A.
    const Values gy = V({{"V51SGL", "GY9"}, {"V51JG", "08"}, {"V5191", 2}, {"V51MEMO", "x"}});
    const Values ge10 = V({{"V51SGL", "E01"}, {"V51JG", "10"}, {"V5191", 2}, {"V51MEMO", "x"}});
    // Returns a set-up function for one school form number. The pointer is captured by value,
    // because the parameter n is gone by the time RunCase calls the inner lambda; the string
    // literal it points to lives on.
    const auto number = [](const char* n) {
        return [n](LeaverCheckHarness& h) { h.t.app.school.SchoolFormNumber = QString::fromLatin1(n); };
    };
    const Values wb09 = V({{"V51JG", "09"}, {"V51SFZ", "G"}, {"V51SGL", "GY"}});
    // Some checks are counterparts. The same LB rows with A and M pass CO61A and fail CQL61A.
    // CX61A reports kind A in grade 10 without a nationality, CY61A the same with one. CU61A
    // leaves section GY8 to CU61B. CZ61A moves its limit by a year for GY8: born 2008 fails in GY9
    // and passes in GY8, where 2009 fails. For CL61A the form number decides what the section
    // means: at 15 section GY is exempt, at 20 an empty section is.
    const CheckCase cases[] = {
        {"CL61A O in 09 at 15 outside GY", "CL61A", kAdultCollege, With(wb09, {{"V51SGL", "A01"}}), {Row("O"), Row("O", 1, "2006")},
         kTrack, number("15")},
        {"CL61A O in 09 at 15 in GY", "CL61A", kAdultCollege, wb09, {Row("O")}, {}, number("15")},
        {"CL61A O in 09 at 20 with a section", "CL61A", kAdultCollege, wb09, {Row("O")}, kTrack, number("20")},
        {"CL61A O in 09 at 20 without section", "CL61A", kAdultCollege, With(wb09, {{"V51SGL", ""}}), {Row("O")}, {},
         number("20")},
        {"CM61A V without LB", "CM61A", kGrammar, gy, {Row("V"), Row("V", 1, "2006")}, kTrack, number("20")},
        {"CM61A V with LB", "CM61A", kGrammar, gy, {RowWithSecondFocus("V", "LB")}, {}, number("20")},
        {"CM61A adult-education number", "CM61A", kGrammar, gy, {Row("V")}, {}, number("25")},
        {"CN61A M without GB", "CN61A", kGrammar, gy, {Row("M")}, kTrack, number("20")},
        {"CN61A M with KR", "CN61A", kGrammar, With(gy, {{"V51FSP", "KR"}}), {Row("M")}, {}, number("20")},
        {"CO61A LB rows with A and M", "CO61A", kGrammar, gy, {RowWithSecondFocus("A", "LB"), RowWithSecondFocus("M", "LB")},
         {}, number("20")},
        {"CO61A LB rows with M alone", "CO61A", kGrammar, gy, {RowWithSecondFocus("M", "LB")}, kTrack, number("20")},
        {"CQL61A LB rows with A and M", "CQL61A", kGrammar, gy,
         {RowWithSecondFocus("A", "LB"), RowWithSecondFocus("M", "LB")}, kTrack, number("20")},
        {"CP61A GB without M", "CP61A", kGrammar, gy, {RowWithSecondFocus("A", "GB")}, kTrack, number("20")},
        {"CP61A no GB row", "CP61A", kGrammar, gy, {Row("A")}, {}, number("20")},
        {"CQG61A GB with another kind", "CQG61A", kGrammar, gy, {RowWithSecondFocus("M", "GB"), RowWithSecondFocus("A", "GB")},
         kTrack, number("20")},
        {"CQG61A no GB row", "CQG61A", kGrammar, gy, {Row("A")}, {}, number("20")},
        {"CU61A M born 2007", "CU61A", kGrammar, gy, {Row("M", 1, "2007")}, kTrack},
        {"CU61A M born 2006", "CU61A", kGrammar, gy, {Row("M", 1, "2006")}, {}},
        {"CU61A GY8 left to CU61B", "CU61A", kGrammar, With(gy, {{"V51SGL", "GY8"}}), {Row("M", 1, "2007")}, {}},
        {"CU61B GY8 born 2007", "CU61B", kGrammar, With(gy, {{"V51SGL", "GY8"}}), {Row("M", 1, "2007")}, kTrack},
        {"CU61B GY8 grade 09", "CU61B", kGrammar, With(gy, {{"V51SGL", "GY8"}, {"V51JG", "09"}}), {Row("M", 1, "2007")},
         {}},
        {"CX61A A in 10 without nationality", "CX61A", School{u"100003", u"GE"}, ge10, {Row("A", 1, "2007", "")}, kTrack},
        {"CX61A A in 10 with nationality", "CX61A", School{u"100003", u"GE"}, ge10, {Row("A", 1, "2007", "121")}, {}},
        {"CY61A A in 10 with nationality", "CY61A", School{u"100003", u"GE"}, ge10, {Row("A", 1, "2007", "121")}, kTrack},
        {"CY61A A in 10 without nationality", "CY61A", School{u"100003", u"GE"}, ge10, {Row("A", 1, "2007", "")}, {}},
        {"CZ61A A born 2008", "CZ61A", kGrammar, gy, {Row("A", 1, "2008")}, kTrack},
        {"CZ61A A born 2007", "CZ61A", kGrammar, gy, {Row("A", 1, "2007")}, {}},
        {"CZ61A GY8 born 2008", "CZ61A", kGrammar, With(gy, {{"V51SGL", "GY8"}}), {Row("A", 1, "2008")}, {}},
        {"CZ61A GY8 born 2009", "CZ61A", kGrammar, With(gy, {{"V51SGL", "GY8"}}), {Row("A", 1, "2009")}, kTrack},
    };
    for (const CheckCase& c : cases)
        RunCase(c);
}

// Checks on a row's counts, on repeated rows and on kinds that must occur. Rows are reported with
// Info form 1, a missing kind as a finding on the track.
TEST(LeaverCountRowChecks, CountsDuplicatesAndRequiredKinds)
{
    const Values gy = V({{"V51SGL", "GY9"}, {"V51JG", "10"}, {"V5191", 3}, {"V51MEMO", "x"}});
    // Both entries cover grade 10, one asking for kind A and one for kind B. A single matching
    // kind is enough: the row B passes although A is absent, while C matches neither and is
    // reported. The empty FSP fits the track, which has no focus.
    const auto requiredA = [](LeaverCheckHarness& h) {
        h.rules(QStringLiteral("FC61A_Fehler"),
                {QStringLiteral("SF"), QStringLiteral("JG_Von"), QStringLiteral("JG_Bis"), QStringLiteral("FSP"),
                 QStringLiteral("AART")},
                {{QStringLiteral("GY"), QStringLiteral("09"), QStringLiteral("10"), QString(), QStringLiteral("A")},
                 {QStringLiteral("GY"), QStringLiteral("10"), QStringLiteral("10"), QString(), QStringLiteral("B")}});
    };
    // FE54 gives one finding per group of equal rows, so three rows of A yield one, unlike DK,
    // which yields two for three. A row with no kind and count 0 is reported by neither FB54A nor
    // FB54B. FC61A stays silent when V5191 is 0, when the grade EF lies outside the entries and
    // when the school's form is not in the table.
    const CheckCase cases[] = {
        {"EA62 more female", "EA62", kGrammar, gy, {Row("A", 3, "2007", "000", 4), Row("B", 3, "2007", "000", 3)},
         {Info(1, "A", "2007")}},
        {"FB54A kind without leavers", "FB54A", kGrammar, gy, {Row("A", 0), Row("", 0, ""), Row("B", 1)}, {Info(1, "A")}},
        {"FB54B leavers without kind", "FB54B", kGrammar, gy, {Row("", 2, "2006"), Row("", 0, ""), Row("B", 1)},
         {Info(1, "", "2006")}},
        {"FE54 three equal rows give one finding", "FE54", kGrammar, gy, {Row("A"), Row("A"), Row("A")}, {Info(1, "A")}},
        {"FE54 two pairs give two", "FE54", kGrammar, gy, {Row("A"), Row("A"), Row("B"), Row("B")},
         {Info(1, "A"), Info(1, "B")}},
        {"FE54 one row", "FE54", kGrammar, gy, {Row("A")}, {}},
        {"FC61A neither required kind", "FC61A", kGrammar, gy, {Row("C")}, kTrack, requiredA},
        {"FC61A one of two covering entries' kinds", "FC61A", kGrammar, gy, {Row("B")}, {}, requiredA},
        {"FC61A no leavers", "FC61A", kGrammar, With(gy, {{"V5191", 0}}), {Row("C")}, {}, requiredA},
        {"FC61A grade not covered", "FC61A", kGrammar, With(gy, {{"V51JG", "EF"}}), {Row("C")}, {}, requiredA},
        {"FC61A a form outside the table", "FC61A", School{u"100001", u"G "}, gy, {}, {}, requiredA},
    };
    for (const CheckCase& c : cases)
        RunCase(c);
}

// Checks on the gap between V5191 and V5193 and on the confirmation in V51BEST. None of the cases
// has leaver rows, so the track columns alone decide.
TEST(LeaverPreviousYearChecks, GapsAndConfirmations)
{
    // DJ_Fehler holds no grade of the sample GY rows: one is added.
    const auto grade10 = [](LeaverCheckHarness& h) {
        h.rules(QStringLiteral("DJ_Fehler"), {QStringLiteral("SF"), QStringLiteral("JG")},
                {{QStringLiteral("GY"), QStringLiteral("10")}});
        h.t.app.school.SchoolFormNumber = QStringLiteral("20");
    };
    const auto closing = [](LeaverCheckHarness& h) { h.t.app.school.SchoolIsClosing = true; };
    // Combines the grade 10 rule with department mode, under which the remark no longer explains
    // the gap. It holds grade10 by reference, which is valid because the cases run before the test
    // body ends.
    const auto department = [&](LeaverCheckHarness& h) {
        grade10(h);
        h.t.app.DepartmentMode = true;
    };
    // Deliberately without V5191: each case adds the number of leavers it needs to set against the
    // ten pupils. V51VORGABE is true because DJ1 passes over a track where it is false.
    const Values track = V({{"V51SGL", "GY9"}, {"V51JG", "10"}, {"V51VORGABE", true}, {"V5193", 10}, {"V51BEST", "0"}});
    // Three pupils is the smallest number DJGB reports here; the case with two passes.
    const Values s10 = V({{"V51SGL", "S01"}, {"V51JG", "10"}, {"V51FSP", "GB"}, {"V5191", 0}, {"V5193", 3}});
    // Stores a second track with grade 85 in the same section, which is what keeps DJGB quiet.
    // RunCase expects findings for the case's own track only, so a finding on this extra one would
    // fail the case.
    const auto with85 = [](LeaverCheckHarness& h) {
        h.track({{QStringLiteral("V51JG"), QString::fromLatin1("85")}, {QStringLiteral("V51SGL"), QString::fromLatin1("S01")}});
    };
    // A gap of five fails and a gap of four passes, in both directions: DJ1 reports 10 - 5 and
    // accepts 10 - 6, DJ2 reports 25 - 20 and accepts 24 - 20. DM and DN complement each other: no
    // leavers needs the confirmation 1, and leavers together with that confirmation are reported.
    const CheckCase cases[] = {
        {"DJ1 short", "DJ1", kGrammar, With(track, {{"V5191", 5}}), {}, kTrack, grade10},
        {"DJ1 gap of four", "DJ1", kGrammar, With(track, {{"V5191", 6}}), {}, {}, grade10},
        {"DJ1 explained", "DJ1", kGrammar, With(track, {{"V5191", 5}, {"V51MEMO", "Umzug"}}), {}, {}, grade10},
        {"DJ1 explained in the department", "DJ1", kGrammar, With(track, {{"V5191", 5}, {"V51MEMO", "Umzug"}}), {}, kTrack,
         department},
        {"DJ1 school's own track", "DJ1", kGrammar, With(track, {{"V5191", 5}, {"V51VORGABE", false}}), {}, {}, grade10},
        {"DJ1 no leavers", "DJ1", kGrammar, With(track, {{"V5191", 0}}), {}, {}, grade10},
        {"DJ2 over", "DJ2", kGrammar, With(track, {{"V5193", 20}, {"V5191", 25}}), {}, kTrack},
        {"DJ2 gap of four", "DJ2", kGrammar, With(track, {{"V5193", 20}, {"V5191", 24}}), {}, {}},
        {"DJAB closing, short", "DJAB", kGrammar, With(track, {{"V5191", 5}}), {}, kTrack, closing},
        {"DJAB closing, not a final grade", "DJAB", kGrammar, With(track, {{"V5191", 5}, {"V51JG", "08"}}), {}, {},
         closing},
        {"DJAB open school", "DJAB", kGrammar, With(track, {{"V5191", 5}}), {}, {}},
        {"DJGB grade 10 without the school's 85", "DJGB", School{u"100004", u"S "}, s10, {}, kTrack},
        {"DJGB grade 10 with the school's 85", "DJGB", School{u"100004", u"S "}, s10, {}, {}, with85},
        {"DJGB two pupils", "DJGB", School{u"100004", u"S "}, With(s10, {{"V5193", 2}}), {}, {}},
        {"DM default track without leavers or confirmation", "DM", kGrammar, With(track, {{"V5191", 0}}), {}, kTrack},
        {"DM confirmed", "DM", kGrammar, With(track, {{"V5191", 0}, {"V51BEST", "1"}}), {}, {}},
        {"DN confirmed with leavers", "DN", kGrammar, With(track, {{"V5191", 3}, {"V51BEST", "1"}}), {}, kTrack},
        {"DN not confirmed", "DN", kGrammar, With(track, {{"V5191", 3}}), {}, {}},
    };
    for (const CheckCase& c : cases)
        RunCase(c);
}

// Tests the rule behind the table checks directly: it fails when at least one entry covers and no
// covering entry allows. The result does not depend on the order of the entries.
TEST(LeaverCheckHelpers, TheCoveringEntriesDecide)
{
    using surveys::scd012::checks::CoveredButNotAllowed;
    // Entries as (covers, allows).
    const struct {
        // An entry that allows without covering must not count, which is why the two answers are
        // kept apart.
        QList<std::pair<bool, bool>> entries;
        bool fails;
    } cases[] = {
        {{}, false},                                    // no entry
        {{{false, false}, {false, true}}, false},       // none covers
        {{{true, false}}, true},                        // covered, not allowed
        {{{true, false}, {false, true}}, true},         // the allowing entry does not cover
        {{{true, false}, {true, true}}, false},         // a later covering entry allows
        {{{true, true}, {true, false}}, false},
    };
    for (const auto& c : cases) {
        // The helper gets the number of entries and two callbacks by index, so it needs no
        // knowledge of the entry type. With no entries it has nothing to ask about and returns
        // false.
        const bool fails = CoveredButNotAllowed(
            static_cast<int>(c.entries.size()), [&](int i) { return c.entries[i].first; },
            [&](int i) { return c.entries[i].second; });
        EXPECT_EQ(fails, c.fails);
    }
}

}  // namespace
