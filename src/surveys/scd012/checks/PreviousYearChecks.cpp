// The leavers of a default-data track against the pupils the school had in
// it the year before, and the school's confirmation that a track had no
// leavers. A large gap is accepted when the remark explains it, except in
// the office's own department.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "platform/db/Database.h"

namespace surveys::scd012::checks {

namespace {

bool Short(const LeaverTrack& t)
{
    return t.V5191 <= 0.85 * t.V5193 && t.V5193 - t.V5191 > 4;
}

bool Over(const LeaverTrack& t)
{
    return t.V5191 > 1.15 * t.V5193 && t.V5191 - t.V5193 > 4;
}

bool Unexplained(const LeaverRun& run, const LeaverTrack& t)
{
    return RemarkMissing(run, t, true);
}

bool IsDefaultTrack(const LeaverTrack& t)
{
    return t.V51Vorgabe == u"-1";
}

// The Waldorf schools' track K02, which the gap checks leave alone.
bool IsWaldorfK02(const LeaverRun& run, const LeaverTrack& t)
{
    return run.app.school.IsWaldorfSchool && t.V51SGL == u"K02";
}

bool DJ1(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.SchoolFormNumber == u"25" || t.V51FSP == u"GB" || IsWaldorfK02(run, t) || !IsDefaultTrack(t))
        return true;
    if (t.V5191 <= 0 || run.app.school.SchoolIsClosing)
        return true;
    const bool fails = RuleHolds(Rules(run, u"DJ_Fehler"), QStringLiteral("JG"), t.V51JG) && Short(t) && Unexplained(run, t);
    return !fails || Fail(run, "DJ1");
}

bool DJ2(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.SchoolFormNumber == u"25" || IsWaldorfK02(run, t) || !IsDefaultTrack(t))
        return true;
    return !(Over(t) && Unexplained(run, t)) || Fail(run, "DJ2");
}

// The final grades of a closing school's tracks, by school form (DJAB).
struct FinalGrades {
    std::initializer_list<const char16_t*> forms;
    const char16_t* section;  // only tracks of this section; null for all
    std::initializer_list<const char16_t*> grades;
};

const FinalGrades kFinalGrades[] = {
    {{u"GY"}, u"GY8", {u"09"}},
    {{u"SR"}, nullptr, {u"10"}},
    {{u"S "}, nullptr, {u"10", u"85", u"86"}},
    {{u"H ", u"V ", u"R ", u"SK"}, nullptr, {u"10", u"1A", u"1B"}},
    {{u"PS", u"GE", u"GM", u"GY", u"SG"}, nullptr, {u"10", u"EF", u"Q1", u"Q2"}},
};

bool IsFinalGradeOfClosingSchool(const LeaverRun& run, const LeaverTrack& t)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsWaldorfSchool)
        return t.V51SGL != u"K02" && IsOneOf(t.V51JG, {u"10", u"11", u"12", u"13", u"85", u"86"});
    for (const FinalGrades& f : kFinalGrades) {
        if (!IsOneOf(s.SchoolForm, f.forms) || (f.section && t.V51SGL != QStringView(f.section)))
            continue;
        if (IsOneOf(t.V51JG, f.grades))
            return true;
    }
    return false;
}

bool DJAB(LeaverRun& run, const LeaverTrack& t)
{
    if (!IsDefaultTrack(t) || !run.app.school.SchoolIsClosing || t.V5191 <= 0)
        return true;
    if (!IsFinalGradeOfClosingSchool(run, t))
        return true;
    return !(Short(t) && Unexplained(run, t)) || Fail(run, "DJAB");
}

bool DJGB(LeaverRun& run, const LeaverTrack& t)
{
    const core::SchoolContext& s = run.app.school;
    if (IsOneOf(s.SchoolForm, {u"G ", u"WB"}) || IsOneOf(s.SchoolFormNumber, {u"85", u"87"}))
        return true;
    if (t.V51FSP != u"GB" || s.SchoolIsClosing || t.V5191 != 0 || t.V5193 <= 2)
        return true;
    if ((s.IsWaldorfSchool && t.V51JG == u"11") || (s.IsSpecialNeedsSchool && t.V51JG == u"10")) {
        // The leavers may have gone on to the school's grades 85 and 86; a
        // count that fails passes the track.
        const int n = run.extra().domain.count(run.app, run.app.db.SurveyDb.get(), QStringLiteral("Satz51"),
                                               QStringLiteral("zSNR = ? And (V51JG = '85' Or V51JG = '86')"),
                                               {s.CurrentSchoolNumber});
        return n != 0 || Fail(run, "DJGB");
    }
    const bool fails = ((s.IsSpecialNeedsSchool || s.IsWaldorfSchool) && IsOneOf(t.V51JG, {u"85", u"86"}))
                       || t.V51JG == u"10";
    return !fails || Fail(run, "DJGB");
}

bool DM(LeaverRun& run, const LeaverTrack& t)
{
    return !(IsDefaultTrack(t) && t.V5191 == 0 && t.V51BEST == u"0") || Fail(run, "DM");
}

bool DN(LeaverRun& run, const LeaverTrack& t)
{
    return !(t.V51BEST == u"1" && t.V5191 != 0) || Fail(run, "DN");
}

}  // namespace

const QList<LeaverCheckEntry>& PreviousYearChecks()
{
    static const QList<LeaverCheckEntry> checks = {
        {"DJ1", DJ1},   {"DJ2", DJ2}, {"DJAB", DJAB},
        {"DJGB", DJGB}, {"DM", DM},   {"DN", DN},
    };
    return checks;
}

}  // namespace surveys::scd012::checks
