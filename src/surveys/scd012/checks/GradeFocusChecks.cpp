// The key fields of a track against each other: whether its grade is
// allowed for its section or track mark, whether its support foci are
// allowed for its grade, section and subject class, and whether the G8 or
// G9 section of a grammar school fits the school.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "core/SpecialSchools.h"

namespace surveys::scd012::checks {

namespace {

// Takes the track's grade, as text: 06 and EF are compared alike.
bool IsGradeSection(const QString& grade, std::initializer_list<const char16_t*> grades)
{
    return IsOneOf(grade, grades);
}

// Whether the school may keep both the eight- and nine-year grammar course:
// on one of the office's two lists, or one of three schools named by it.
bool KeepsBothGrammarCourses(const LeaverRun& run)
{
    // One match is enough, and the lists are asked before the fixed schools. The number must equal
    // the listed text exactly.
    const QString& number = run.app.school.CurrentSchoolNumber;
    return RuleHolds(Rules(run, u"SchulnummernG8_G9"), QStringLiteral("Schulnummer"), number)
           || RuleHolds(Rules(run, u"SchulnummernG9"), QStringLiteral("Schulnummer"), number)
           || core::IsGrammarSchoolWithoutGrade10(number);
}

// Checks the grade against the ranges listed for the track's section, or for its track mark V51SFZ
// at schools of form WB.
bool CA41(LeaverRun& run, const LeaverTrack& t)
{
    // The form is not trimmed here, so one-letter forms must be written with their trailing blank,
    // as in "S ".
    const QString& form = run.app.school.SchoolForm;
    if (!IsOneOf(form, {u"S ", u"H ", u"R ", u"FW", u"GE", u"GY", u"WB", u"SK", u"GM"}))
        return true;
    const bool byMark = form == u"WB";
    const plausi::RuleRows& rows = Rules(run, u"CA41_Fehler");
    const int key = rows.fieldIndex(byMark ? QStringLiteral("BKZ") : QStringLiteral("SGL"));
    const int from = rows.fieldIndex(QStringLiteral("JG_Von"));
    const int to = rows.fieldIndex(QStringLiteral("JG_Bis"));
    const QString& own = byMark ? t.V51SFZ : t.V51SGL;
    // The first condition picks rows by section or mark, the second compares the grade with the
    // row's range. Both read the same row i, so a range is never taken from another section's row.
    const bool fails = CoveredButNotAllowed(
        rows.count(), [&](int i) { return rows.text(i, key) == own; },
        [&](int i) { return InTextRange(t.V51JG, rows.text(i, from), rows.text(i, to)); });
    return !fails || Fail(run, "CA41");
}

// Concerns section GY8 in the grades 06 to 09 of a grammar school only; any other grade passes
// without a look at the lists.
bool CA41G8(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.SchoolForm != u"GY" || t.V51SGL != u"GY8" || !IsGradeSection(t.V51JG, {u"06", u"07", u"08", u"09"}))
        return true;
    return KeepsBothGrammarCourses(run) || Fail(run, "CA41G8");
}

// The counterpart of CA41G8 for section GY9, from grade 10 upwards. The two sets of grades do not
// overlap and the sections differ, so one track can fail only one of the two.
bool CA41G9(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.SchoolForm != u"GY" || t.V51SGL != u"GY9" || !IsGradeSection(t.V51JG, {u"10", u"EF", u"Q1", u"Q2"}))
        return true;
    return KeepsBothGrammarCourses(run) || Fail(run, "CA41G9");
}

// Judges the first focus by the grade alone. Waldorf schools are left to CE44A, which also takes
// section and subject class into account.
bool CD44A(LeaverRun& run, const LeaverTrack& t)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool)
        return true;
    const plausi::RuleRows& rows = Rules(run, u"CD44A_Fehler");
    const int from = rows.fieldIndex(QStringLiteral("JG_Von"));
    const int to = rows.fieldIndex(QStringLiteral("JG_Bis"));
    const int fsp = rows.fieldIndex(QStringLiteral("FSP"));
    const bool fails = CoveredButNotAllowed(
        rows.count(), [&](int i) { return InTextRange(t.V51JG, rows.text(i, from), rows.text(i, to)); },
        [&](int i) { return rows.text(i, fsp) == t.V51FSP; });
    return !fails || Fail(run, "CD44A");
}

// The rows are picked by grade range, section and subject class together, the table's FKS being
// compared with the whole V51FKNEU. Only then is the first focus compared.
bool CE44A(LeaverRun& run, const LeaverTrack& t)
{
    if (!run.app.school.IsWaldorfSchool)
        return true;
    const plausi::RuleRows& rows = Rules(run, u"CE44A_Fehler");
    const int from = rows.fieldIndex(QStringLiteral("JG_Von"));
    const int to = rows.fieldIndex(QStringLiteral("JG_Bis"));
    const int sgl = rows.fieldIndex(QStringLiteral("SGL"));
    const int fks = rows.fieldIndex(QStringLiteral("FKS"));
    const int fsp = rows.fieldIndex(QStringLiteral("FSP"));
    const bool fails = CoveredButNotAllowed(
        rows.count(),
        [&](int i) {
            return InTextRange(t.V51JG, rows.text(i, from), rows.text(i, to)) && rows.text(i, sgl) == t.V51SGL
                   && rows.text(i, fks) == t.V51FKNEU;
        },
        [&](int i) { return rows.text(i, fsp) == t.V51FSP; });
    return !fails || Fail(run, "CE44A");
}

// Judges the second focus by the first one within the school form, for instance whether a row with
// this FSP1 also names the track's FSP2.
bool CE44B(LeaverRun& run, const LeaverTrack& t)
{
    const plausi::RuleRows& rows = Rules(run, u"TJ_Fehler");
    const int sf = rows.fieldIndex(QStringLiteral("SF"));
    const int fsp1 = rows.fieldIndex(QStringLiteral("FSP1"));
    const int fsp2 = rows.fieldIndex(QStringLiteral("FSP2"));
    // Trimmed on both sides, since a form may carry a trailing blank in the school data or in the
    // table.
    const QString form = run.app.school.SchoolForm.trimmed();
    const bool fails = CoveredButNotAllowed(
        rows.count(), [&](int i) { return rows.text(i, sf).trimmed() == form && rows.text(i, fsp1) == t.V51FSP; },
        [&](int i) { return rows.text(i, fsp2) == t.V51FSP2; });
    return !fails || Fail(run, "CE44B");
}

// The upper-secondary tracks, on which no second support focus is kept.
bool IsUpperSecondaryTrack(const core::SchoolContext& s, const LeaverTrack& t)
{
    // The Waldorf case comes first and holds whatever the school form. For the eight-year sections
    // EF is not yet upper secondary; for the nine-year ones it is. An empty section counts as
    // nine-year at form GE but not at GY: grade EF without a section is true at GE and false at
    // GY.
    const QString& jg = t.V51JG;
    const QString& sgl = t.V51SGL;
    if (s.IsWaldorfSchool && jg == u"13")
        return true;
    if (s.SchoolForm == u"GE")
        return (IsOneOf(sgl, {u"Y8", u"GY8"}) && IsOneOf(jg, {u"Q1", u"Q2"}))
               || ((sgl == u"GY9" || sgl.isEmpty()) && IsOneOf(jg, {u"EF", u"Q1", u"Q2"}));
    if (s.SchoolForm == u"GY")
        return (IsOneOf(sgl, {u"G01", u"GY9"}) && IsOneOf(jg, {u"EF", u"Q1", u"Q2"}))
               || (sgl == u"GY8" && IsOneOf(jg, {u"Q1", u"Q2"}));
    // These forms are judged by the grade alone.
    return IsOneOf(s.SchoolForm, {u"PS", u"GM"}) && IsOneOf(jg, {u"EF", u"Q1", u"Q2"});
}

// Any second focus fails here, while CF44BF still lets one value through.
bool CF44B(LeaverRun& run, const LeaverTrack& t)
{
    return !IsUpperSecondaryTrack(run.app.school, t) || t.V51FSP2.isEmpty() || Fail(run, "CF44B");
}

// Grade 12 of a Waldorf school may have LB as second focus or none. Grade 13 is stricter and falls
// under CF44B.
bool CF44BF(LeaverRun& run, const LeaverTrack& t)
{
    if (!run.app.school.IsWaldorfSchool || t.V51JG != u"12")
        return true;
    return t.V51FSP2.isEmpty() || t.V51FSP2 == u"LB" || Fail(run, "CF44BF");
}

// V51SBH is text, with "-1" standing for true. PrepareTrack has trimmed it before the checks run,
// so the plain comparison holds. Only the first focus is looked at; a listed value in V51FSP2 does
// not help.
bool CF44C(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.IsAdultEducationCollege || t.V51SBH != u"-1")
        return true;
    return IsOneOf(t.V51FSP, {u"BL", u"EZ", u"GB", u"GH", u"KB", u"KR"}) || Fail(run, "CF44C");
}

// Looks at both foci. With section GY9 and LB as second focus, CF44B reports the track too, since
// EF is upper secondary there.
bool CN61B(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.SchoolForm != u"GY" || t.V51JG != u"EF" || t.V51SGL == u"GY8")
        return true;
    const bool focus = IsOneOf(t.V51FSP, {u"GB", u"LB"}) || IsOneOf(t.V51FSP2, {u"GB", u"LB"});
    return !focus || Fail(run, "CN61B");
}

}  // namespace

// CA41 also stands in the adult-education order; the other codes run in the general order only.
// Their sequence is set by OrderOf, not by this list.
const QList<LeaverCheckEntry>& GradeFocusChecks()
{
    static const QList<LeaverCheckEntry> checks = {
        {"CA41", CA41},   {"CA41G8", CA41G8}, {"CA41G9", CA41G9}, {"CD44A", CD44A},
        {"CE44A", CE44A}, {"CE44B", CE44B},   {"CF44B", CF44B},   {"CF44BF", CF44BF},
        {"CF44C", CF44C}, {"CN61B", CN61B},
    };
    return checks;
}

}  // namespace surveys::scd012::checks
