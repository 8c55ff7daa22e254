/*
 * Judges one religion record against the school's form, the rule tables, its own counts and the
 * class data. A check returns true when it passes or does not concern this kind of school;
 * otherwise it records a finding in the run and returns false. ReligionRowChecks lists the checks
 * in running order, with the duplicate-key check first. They read the run's school, the plausi
 * state and run.extra(), so all three must be filled before the first check. The functions after
 * the unnamed namespace build the keys and the SQL condition that loading and storing use as well.
 */
#include "surveys/scd011/checks/ReligionChecks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "plausi/PlausiState.h"
#include "plausi/data/CheckDataValues.h"
#include "surveys/scd011/ReligionRows.h"

namespace surveys::scd011::checks {

namespace {

using Row = ReligionCheckRow;
using Run = ReligionRun;

const core::SchoolContext& School(Run& run)
{
    return run.app.school;
}

// School form codes are two characters wide, so "S " keeps its blank; comparing with a bare "S"
// would match nothing.
bool IsSpecialNeedsForm(const core::SchoolContext& s)
{
    return s.SchoolForm == u"S " || s.SchoolForm == u"SG" || s.SchoolForm == u"SR";
}

// L, F and T return trimmed copies of the key fields. Checks that must see the blanks as held read
// the row's fields directly.
QString L(const Row& r)
{
    return r.S42SL.trimmed();
}
QString F(const Row& r)
{
    return r.S42FSP.trimmed();
}
QString T(const Row& r)
{
    return r.S42SGL.trimmed();
}

// The rule tables are loaded before the checks and released after the run, so the reference must
// not be kept beyond a check.
const plausi::RuleRows& Rules(Run& run, const QString& name)
{
    return plausi::State(run.app).rules.rows(name);
}

// Searches one column of a rule table for an exact, case-sensitive match. trimEntries trims the
// table's entries only, so callers using it pass a value that is already trimmed. An empty table
// matches nothing, which turns the row into a finding.
bool InRules(Run& run, const QString& name, const QString& column, const QString& value, bool trimEntries = false)
{
    const plausi::RuleRows& rows = Rules(run, name);
    const int field = rows.fieldIndex(column);
    for (int i = 0; i < rows.count(); ++i) {
        const QString entry = rows.text(i, field);
        if ((trimEntries ? entry.trimmed() : entry) == value)
            return true;
    }
    return false;
}

// Special-needs and Waldorf schools key their rows by S42FSP, other schools by S42SL. At a
// vocational college the level alone decides here, although its full key also has the focus. DB1
// and DB2 rest on this answer.
bool HasKey(const core::SchoolContext& s, const Row& r)
{
    if (s.IsSpecialNeedsSchool || s.IsWaldorfSchool)
        return !F(r).isEmpty();
    return !L(r).isEmpty();
}

// The levels whose pupils may stay away from religious instruction for
// reasons of the school's organisation.
bool IsOrganisationLevel(const core::SchoolContext& s, const Row& r)
{
    static const QStringList kLevels = {QStringLiteral("A02"), QStringLiteral("A03"), QStringLiteral("A04"),
                                        QStringLiteral("A12"), QStringLiteral("A13"), QStringLiteral("A14"),
                                        QStringLiteral("A15"), QStringLiteral("A16")};
    // A01 counts at vocational colleges only, which is why it is not in the list: a row A01
    // elsewhere skips CNEV, CNKA, DI37 and DI38.
    return kLevels.contains(L(r)) || (s.IsVocationalCollege && L(r) == u"A01");
}

// Keeps the level's blanks as held but trims the focus, so this Id can differ from the one
// RecordId builds for the same row.
QString LevelAsHeldId(const Row& r)
{
    return u"Religion " + r.S42SL + F(r);
}

// --- key checks -----------------------------------------------------------------

bool BA42(Run& run, const Row& r)
{
    const core::SchoolContext& s = School(run);
    // Rows without any key are not treated as duplicates of each other: they pass here, and the
    // later checks still judge them.
    if ((s.IsVocationalCollege && L(r).isEmpty() && F(r).isEmpty())
        || (IsCompoundPrimary(s) && L(r).isEmpty() && T(r).isEmpty()))
        return true;
    const QString key = StoredKey(s, r.S42SL, r.S42FSP, r.S42SGL).toUpper();
    // The stored rows are counted, not the records of the run. A key stored once gives 1 and an
    // unsaved key gives 0, so both pass; two stored rows give 2 and a finding.
    if (run.extra().storedKeys.value(key) <= 1)
        return true;
    // Vocational colleges get their own code, while the check stays listed as BA42 in the table,
    // the name the run uses for its gate.
    run.record(s.IsVocationalCollege ? QStringLiteral("CD") : QStringLiteral("BA42"));
    return false;
}

bool CB1(Run& run, const Row& r)
{
    if (!School(run).IsVocationalCollege)
        return true;
    const QString level = r.S42SL.trimmed();
    // Z01 is refused even if the table lists it. Both sides are trimmed before they are compared.
    if (level != u"Z01" && InRules(run, QStringLiteral("GliederungFlag14"), QStringLiteral("SGL"), level, true))
        return true;
    run.record(QStringLiteral("CB1"));
    return false;
}

bool CB2(Run& run, const Row& r)
{
    if (!School(run).IsVocationalCollege)
        return true;
    if (InRules(run, QStringLiteral("Foerderschwerpunkt"), QStringLiteral("FSP"), F(r)))
        return true;
    run.record(QStringLiteral("CB2"));
    return false;
}

bool CC1(Run& run, const Row& r)
{
    if (!School(run).IsVocationalCollege)
        return true;
    // Must be normalised exactly as LoadReligionExtra does for the classes: joined, in upper case,
    // without trailing blanks. "a01" with "fx " becomes "A01FX"; blanks between the two parts stay
    // and count.
    QString levelFocus = (r.S42SL + r.S42FSP).toUpper();
    while (levelFocus.endsWith(u' '))
        levelFocus.chop(1);
    if (run.extra().classLevelFocus.contains(levelFocus))
        return true;
    run.record(QStringLiteral("CC1"));
    return false;
}

// Applies to the listed school forms only and looks the level up in the table of the same name.
// The finding is filed under the level alone, not under the record's full key.
bool AA42JG(Run& run, const Row& r)
{
    static const QStringList kForms = {QStringLiteral("G "), QStringLiteral("GE"), QStringLiteral("GM"),
                                       QStringLiteral("GY"), QStringLiteral("H "), QStringLiteral("PS"),
                                       QStringLiteral("R "), QStringLiteral("SK"), QStringLiteral("V ")};
    const core::SchoolContext& s = School(run);
    if (s.IsVocationalCollege || !kForms.contains(s.SchoolForm))
        return true;
    if (InRules(run, QStringLiteral("AA42JG"), QStringLiteral("JG"), L(r)))
        return true;
    run.recordFor(u"Religion " + L(r), QStringLiteral("AA42JG"));
    return false;
}

bool AA42GL(Run& run, const Row& r)
{
    const core::SchoolContext& s = School(run);
    // The compound code comes from the school directory. If the directory was not open it is
    // empty, and the check passes.
    if (s.IsVocationalCollege || s.SchoolForm != u"G " || run.extra().compoundCode != u"2")
        return true;
    if (InRules(run, QStringLiteral("GliederungOrdered"), QStringLiteral("SGL"), T(r), true))
        return true;
    run.recordFor(u"Religion " + L(r) + T(r), QStringLiteral("AA42GL"));
    return false;
}

bool AA42GV(Run& run, const Row& r)
{
    const core::SchoolContext& s = School(run);
    // A row without a section has nothing to compare and passes.
    if (s.IsVocationalCollege || s.SchoolForm != u"G " || T(r).isEmpty())
        return true;
    for (const core::AttachedSchoolForm& f : s.AttachedSchoolForms)
        if (f.SGL.trimmed() == T(r))
            return true;
    run.recordFor(u"Religion " + L(r) + T(r), QStringLiteral("AA42GV"));
    return false;
}

bool AA42FS(Run& run, const Row& r)
{
    const core::SchoolContext& s = School(run);
    if (s.IsVocationalCollege || !IsSpecialNeedsForm(s))
        return true;
    // Compared with its blanks as held, unlike CB2, which trims the same field before searching
    // the same table.
    if (InRules(run, QStringLiteral("Foerderschwerpunkt"), QStringLiteral("FSP"), r.S42FSP))
        return true;
    run.record(QStringLiteral("AA42FS"));
    return false;
}

bool AA42FV(Run& run, const Row& r)
{
    const core::SchoolContext& s = School(run);
    // Up to four pupils the focus need not be among the attached school forms; the comparison
    // starts with the fifth.
    if (s.IsVocationalCollege || !IsSpecialNeedsForm(s) || Count(r.S4231) <= 4)
        return true;
    for (const core::AttachedSchoolForm& f : s.AttachedSchoolForms)
        if (f.FSP == r.S42FSP)
            return true;
    run.record(QStringLiteral("AA42FV"));
    return false;
}

bool AA42BB(Run& run, const Row& r)
{
    if (!School(run).IsWaldorfSchool)
        return true;
    // At Waldorf schools S42FSP is looked up among the Bildungsbereich entries instead of the
    // Foerderschwerpunkt ones.
    if (InRules(run, QStringLiteral("Bildungsbereich"), QStringLiteral("Bildungsbereich"), F(r)))
        return true;
    run.record(QStringLiteral("AA42BB"));
    return false;
}

// --- counts ---------------------------------------------------------------------

bool DB1(Run& run, const Row& r)
{
    // DB1 and DB2 are the two halves of one rule: a row with a key needs pupils in S4231, and a
    // row with pupils needs a key. A row with neither passes both.
    if (!HasKey(School(run), r) || Count(r.S4231) != 0)
        return true;
    run.record(QStringLiteral("DB1"));
    return false;
}

bool DB2(Run& run, const Row& r)
{
    if (HasKey(School(run), r) || Count(r.S4231) == 0)
        return true;
    run.record(QStringLiteral("DB2"));
    return false;
}

// Names two fields of a row by member pointer, so one loop can compare them all. The code must be
// a literal or otherwise outlive the table.
struct Pair {
    QString Row::*total;
    QString Row::*girls;
    const char* code;
};

// Girls above the total, per pair: DC22 ... DC36 (not at vocational colleges).
bool DC(Run& run, const Row& r)
{
    if (School(run).IsVocationalCollege)
        return true;
    // The digits of a code do not always follow the field: S4239 reports DC28 and S4228 reports
    // DC29. Take the code from the table and do not derive it.
    static const Pair kPairs[] = {
        {&Row::S4222, &Row::S4222W, "DC22"}, {&Row::S4223, &Row::S4223W, "DC23"}, {&Row::S4224, &Row::S4224W, "DC24"},
        {&Row::S4225, &Row::S4225W, "DC25"}, {&Row::S4226, &Row::S4226W, "DC26"}, {&Row::S4227, &Row::S4227W, "DC27"},
        {&Row::S4239, &Row::S4239W, "DC28"}, {&Row::S4228, &Row::S4228W, "DC29"}, {&Row::S4250, &Row::S4250W, "DC50"},
        {&Row::S4229, &Row::S4229W, "DC30"}, {&Row::S4231, &Row::S4231W, "DC31"}, {&Row::S4235, &Row::S4235W, "DC35"},
        {&Row::S4236, &Row::S4236W, "DC36"},
    };
    bool passed = true;
    for (const Pair& p : kPairs) {
        // The loop goes on after a hit, so a row with two bad pairs gets two findings in one pass.
        if (Count(r.*p.girls) > Count(r.*p.total)) {
            run.record(QLatin1String(p.code));
            passed = false;
        }
    }
    return passed;
}

// Girls above the total, one CE per failing pair (vocational colleges).
bool CE(Run& run, const Row& r)
{
    if (!School(run).IsVocationalCollege)
        return true;
    static const Pair kPairs[] = {
        {&Row::S4222, &Row::S4222W, "CE"}, {&Row::S4223, &Row::S4223W, "CE"}, {&Row::S4224, &Row::S4224W, "CE"},
        {&Row::S4225, &Row::S4225W, "CE"}, {&Row::S4226, &Row::S4226W, "CE"}, {&Row::S4227, &Row::S4227W, "CE"},
        {&Row::S4239, &Row::S4239W, "CE"}, {&Row::S4250, &Row::S4250W, "CE"}, {&Row::S4228, &Row::S4228W, "CE"},
        {&Row::S4229, &Row::S4229W, "CE"}, {&Row::S4235, &Row::S4235W, "CE"}, {&Row::S4236, &Row::S4236W, "CE"},
        {&Row::S4237, &Row::S4237W, "CE"}, {&Row::S4238, &Row::S4238W, "CE"},
    };
    bool passed = true;
    for (const Pair& p : kPairs) {
        if (Count(r.*p.girls) > Count(r.*p.total)) {
            run.record(QStringLiteral("CE"));
            passed = false;
        }
    }
    return passed;
}

// Can be negative when the girls exceed the total: 10 in all with 12 girls gives -2. DC or CE
// reports such a pair.
int Boys(const QString& total, const QString& girls)
{
    return Count(total) - Count(girls);
}

// S4237 is a part of S4222, so neither its total nor its girls may exceed that count. One finding
// covers both comparisons.
bool CNEV(Run& run, const Row& r)
{
    if (!IsOrganisationLevel(School(run), r))
        return true;
    if (Count(r.S4237) <= Count(r.S4222) && Count(r.S4237W) <= Count(r.S4222W))
        return true;
    run.recordFor(LevelAsHeldId(r), QStringLiteral("CNEV"));
    return false;
}

bool CNKA(Run& run, const Row& r)
{
    if (!IsOrganisationLevel(School(run), r))
        return true;
    if (Count(r.S4238) <= Count(r.S4223) && Count(r.S4238W) <= Count(r.S4223W))
        return true;
    run.recordFor(LevelAsHeldId(r), QStringLiteral("CNKA"));
    return false;
}

// Catches what CNEV cannot see. With S4222 = 10 and 8 girls there are 2 boys; S4237 = 7 with 4
// girls passes CNEV, yet claims 3 boys and fails here.
bool DI37(Run& run, const Row& r)
{
    if (!IsOrganisationLevel(School(run), r) || Boys(r.S4237, r.S4237W) <= Boys(r.S4222, r.S4222W))
        return true;
    run.record(QStringLiteral("DI37"));
    return false;
}

bool DI38(Run& run, const Row& r)
{
    if (!IsOrganisationLevel(School(run), r) || Boys(r.S4238, r.S4238W) <= Boys(r.S4223, r.S4223W))
        return true;
    run.record(QStringLiteral("DI38"));
    return false;
}

bool CF(Run& run, const Row& r)
{
    const core::SchoolContext& s = School(run);
    if (!s.IsVocationalCollege || s.SchoolForm != u"SB" || !F(r).isEmpty())
        return true;
    run.record(QStringLiteral("CF"));
    return false;
}

// Needs at least one pupil in S4222 or S4223, except at level A12. The whole-form check with the
// same code skips vocational colleges, so the two do not meet in one run.
bool DF1(Run& run, const Row& r)
{
    if (!School(run).IsVocationalCollege || L(r) == u"A12" || Count(r.S4222) + Count(r.S4223) != 0)
        return true;
    run.recordFor(LevelAsHeldId(r), QStringLiteral("DF1"));
    return false;
}

bool DF2(Run& run, const Row& r)
{
    if (!School(run).IsVocationalCollege || L(r) == u"A12")
        return true;
    // Exactly half still passes. With S4231 = 25 the limit is 12.5: a sum of 12 passes and 13 is a
    // finding.
    if (Count(r.S4228) + Count(r.S4229) <= Count(r.S4231) / 2.0)
        return true;
    run.recordFor(LevelAsHeldId(r), QStringLiteral("DF2"));
    return false;
}

// Passes while value is at most limit, equality included, and records the code otherwise.
bool Above(Run& run, const QString& value, const QString& limit, const char* code)
{
    if (Count(value) <= Count(limit))
        return true;
    run.record(QLatin1String(code));
    return false;
}

// The four DG checks hold S4235 within S4222 and S4236 within S4223, once for the totals (Z) and
// once for the girls (W). They run for all levels and school types; DI35 and DI36 add the boys.
bool DG35Z(Run& run, const Row& r)
{
    return Above(run, r.S4235, r.S4222, "DG35Z");
}
bool DG35W(Run& run, const Row& r)
{
    return Above(run, r.S4235W, r.S4222W, "DG35W");
}
bool DG36Z(Run& run, const Row& r)
{
    return Above(run, r.S4236, r.S4223, "DG36Z");
}
bool DG36W(Run& run, const Row& r)
{
    return Above(run, r.S4236W, r.S4223W, "DG36W");
}

// Needed beside DG35Z and DG35W, because total and girls can each be within their limit while the
// difference is not.
bool DI35(Run& run, const Row& r)
{
    if (Boys(r.S4235, r.S4235W) <= Boys(r.S4222, r.S4222W))
        return true;
    run.record(QStringLiteral("DI35"));
    return false;
}

bool DI36(Run& run, const Row& r)
{
    if (Boys(r.S4236, r.S4236W) <= Boys(r.S4223, r.S4223W))
        return true;
    run.record(QStringLiteral("DI36"));
    return false;
}

// The class-data entry of the record's key, or none.
const plausi::ClassPupilSum* ClassSumsOf(Run& run, const Row& r)
{
    const QString key = RecordKey(School(run), r);
    // The result points into the list in the plausi state, so it is valid only until that list is
    // changed or cleared.
    for (const plausi::ClassPupilSum& s : std::as_const(plausi::State(run.app).ClassPupilSums))
        if (s.key == key)
            return &s;
    return nullptr;
}

bool DE31(Run& run, const Row& r)
{
    const plausi::ClassPupilSum* sums = ClassSumsOf(run, r);
    // A key without class data counts as 0 pupils: a row with 24 pupils and no class is a finding,
    // while an empty row passes. This is why the sums must be filled before the run.
    if (Count(r.S4231) == (sums ? sums->pupils : 0))
        return true;
    run.record(School(run).IsVocationalCollege ? QStringLiteral("DE0131") : QStringLiteral("DE31b"));
    return false;
}

// Compares the girls separately, so a row whose total agrees with the classes can still fail here.
bool DE31W(Run& run, const Row& r)
{
    const plausi::ClassPupilSum* sums = ClassSumsOf(run, r);
    if (Count(r.S4231W) == (sums ? sums->girls : 0))
        return true;
    run.record(School(run).IsVocationalCollege ? QStringLiteral("DE0231") : QStringLiteral("DE31Wb"));
    return false;
}

bool DJ42(Run& run, const Row& r)
{
    const core::SchoolContext& s = School(run);
    const QString& n = s.CurrentSchoolNumber;
    const bool listed = core::IsGrammarSchoolWithoutGrade10(n);
    // All three conditions must hold for a finding: form GY, a listed school number and level 10.
    if (s.SchoolForm != u"GY" || !listed || L(r) != u"10")
        return true;
    run.record(QStringLiteral("DJ42"));
    return false;
}

bool DK42(Run& run, const Row& r)
{
    const core::SchoolContext& s = School(run);
    if (s.SchoolForm != u"GY" || (L(r) != u"05" && L(r) != u"06"))
        return true;
    // One attached form GY8 or GY9 is enough for levels 05 and 06; with an empty list both levels
    // are findings.
    for (const core::AttachedSchoolForm& f : s.AttachedSchoolForms)
        if (f.SGL == u"GY9" || f.SGL == u"GY8")
            return true;
    run.record(QStringLiteral("DK42"));
    return false;
}

}  // namespace

int Count(const QString& text)
{
    return plausi::data::LeadingWholeNumber(text);
}

bool IsCompoundPrimary(const core::SchoolContext& s)
{
    return s.SchoolForm == u"G " && s.IsCompoundSchool;
}

QString RecordKey(const core::SchoolContext& school, const ReligionCheckRow& row)
{
    return ReligionRowKey(school, row.S42SL, row.S42FSP, row.S42SGL);
}

// The prefix must match the own-Id prefix set in RunReligionChecks, since the findings of a record
// are filed under this Id.
QString RecordId(const core::SchoolContext& school, const ReligionCheckRow& row)
{
    return u"Religion " + RecordKey(school, row);
}

// Goes through the same key builder as RecordKey, so a record and its stored row give equal keys.
// Callers put the result in upper case before they count or look up.
QString StoredKey(const core::SchoolContext& school, const QString& level, const QString& focus,
                  const QString& section)
{
    return ReligionRowKey(school, level, focus, section);
}

// Follows the key parts of each school type, with one variant per missing part, so that the
// counters reach the rows of this key and no others of the school. The values in params must stay
// in the order of the question marks.
RowCriterion CountUpdateCriterion(const core::SchoolContext& s, const ReligionCheckRow& r)
{
    const QString l = L(r), f = F(r), t = T(r);
    if (s.IsSpecialNeedsSchool || s.IsWaldorfSchool) {
        if (!f.isEmpty())
            return {QStringLiteral(" And S42FSP = ?"), {f}};
        return {QStringLiteral(" And Not S42FSP <> ''"), {}};
    }
    if (s.IsVocationalCollege) {
        if (!l.isEmpty() && !f.isEmpty())
            return {QStringLiteral(" And S42SL = ? And S42FSP = ?"), {l, f}};
        if (!f.isEmpty())
            return {QStringLiteral(" And Not S42SL <> '' And S42FSP = ?"), {f}};
        if (l.isEmpty())
            return {QStringLiteral(" And Not S42SL <> '' And Not S42FSP <> ''"), {}};
        // With a level but no focus, both columns are joined and compared with the level: "A01"
        // matches a row of "A01" with an empty focus. The & operator also treats a Null focus as
        // empty text.
        return {QStringLiteral(" And S42SL & S42FSP = ?"), {l}};
    }
    if (IsCompoundPrimary(s)) {
        if (!l.isEmpty() && !t.isEmpty())
            return {QStringLiteral(" And S42SL = ? And S42SGL = ?"), {l, t}};
        if (!l.isEmpty())
            return {QStringLiteral(" And S42SL = ? And Not S42SGL <> ''"), {l}};
        if (!t.isEmpty())
            return {QStringLiteral(" And Not S42SL <> '' and S42SGL = ?"), {t}};
        return {QStringLiteral(" And Not S42SL <> '' And Not S42SGL <> ''"), {}};
    }
    return {QStringLiteral(" And S42SL = ?"), {l}};
}

// The names in the table are those of the checks, not always the recorded codes: DC records DC22
// and others, and BA42 may record CD. The list is built on the first call and the reference stays
// valid afterwards.
const QList<plausi::RecordCheck<ReligionCheckRow, ReligionExtra>>& ReligionRowChecks()
{
    // In the order they run; BA42 decides whether the others run.
    static const QList<plausi::RecordCheck<ReligionCheckRow, ReligionExtra>> checks = {
        {"BA42", BA42},     {"CB1", CB1},       {"CB2", CB2},       {"CC1", CC1},
        {"AA42JG", AA42JG}, {"AA42GL", AA42GL}, {"AA42GV", AA42GV}, {"AA42FS", AA42FS},
        {"AA42FV", AA42FV}, {"AA42BB", AA42BB}, {"DB1", DB1},       {"DB2", DB2},
        {"DC", DC},         {"CE", CE},         {"CNEV", CNEV},     {"CNKA", CNKA},
        {"DI37", DI37},     {"DI38", DI38},     {"CF", CF},         {"DF1", DF1},
        {"DF2", DF2},       {"DG35Z", DG35Z},   {"DG35W", DG35W},   {"DG36Z", DG36Z},
        {"DG36W", DG36W},   {"DI35", DI35},     {"DI36", DI36},     {"DE31", DE31},
        {"DE31W", DE31W},   {"DJ42", DJ42},     {"DK42", DK42},
    };
    return checks;
}

}  // namespace surveys::scd011::checks
