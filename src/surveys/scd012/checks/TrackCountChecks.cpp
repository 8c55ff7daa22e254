// A track's leaver counts against the previous year's pupils, against the
// closing of the school and against its leaver rows, and the remark that
// unusual numbers need.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "core/SpecialSchools.h"
#include "platform/db/Database.h"

namespace surveys::scd012::checks {

namespace {

// The key fields of AA4 (with the second support focus) and AD51, by kind.
QStringList KeyFieldsOf(const LeaverRun& run, const LeaverTrack& t, bool withSecondFocus)
{
    const core::SchoolContext& s = run.app.school;
    const QString& lookup = run.extra().lookupSchoolNumber;
    QStringList fields;
    // The college branch returns before the second focus is added, so V51FSP2 is not part of a
    // college's key even when the caller asks for it.
    if (s.IsAdultEducationCollege) {
        fields = {t.V51JG, t.V51SFZ};
        if (core::IsCollegeWithOwnRules(lookup))
            fields << t.V51FKNEU;
        return fields;
    }
    if (s.IsWaldorfSchool) {
        fields = {t.V51JG};
        // Only the Waldorf school with its own rules has section and V51FKNEU in its key; at the
        // others these two fields do not count as a key.
        if (core::IsWaldorfSchoolWithOwnRules(lookup))
            fields << t.V51SGL << t.V51FKNEU;
        fields << t.V51FSP;
    } else {
        fields = {t.V51JG, t.V51SGL, t.V51FSP};
    }
    if (withSecondFocus)
        fields << t.V51FSP2;
    return fields;
}

bool NoLeaverCounts(const LeaverTrack& t)
{
    return t.V5191 == 0 && t.V5191W == 0 && t.V5192 == 0 && t.V5192W == 0;
}

// As in the checks below, the condition describes the failing case, and short-circuiting calls
// Fail only when it holds.
bool AD3(LeaverRun& run, const LeaverTrack& t)
{
    return !(t.V5191 > 0 && t.V5193 == 0) || Fail(run, "AD3");
}

bool AJ2(LeaverRun& run, const LeaverTrack& t)
{
    if (t.V5193 != 0)
        return true;
    // Asks the database for the track's own record, so the result is 1 if its remark is blank.
    // Null is tested separately because it does not compare equal to ''. An ID that is not a
    // number becomes 0.
    const int withoutRemark = run.extra().domain.count(
        run.app, run.app.db.SurveyDb.get(), QStringLiteral("SATZ51"),
        QStringLiteral("zSNR = ? AND V51SatzID = ? And (Trim(V51MEMO) = '' Or IsNull(V51MEMO))"),
        {run.app.school.CurrentSchoolNumber, t.V51SatzID.trimmed().toLongLong()});
    // In department mode the check fails even when a remark is present.
    return !(withoutRemark == 1 || run.app.DepartmentMode) || Fail(run, "AJ2");
}

bool AK3(LeaverRun& run, const LeaverTrack& t)
{
    if (t.V51Vorgabe != u"-1" || !RemarkMissing(run, t, true))
        return true;
    // Both limits must be reached. From 40 to 48 is 20 percent but only 8 more, and from 100 to
    // 115 is 15 more but below 120; both pass. From 100 to 125 fails.
    const bool fails = t.V5191 - t.V5193 >= 10 && t.V5191 >= t.V5193 * 1.2;
    return !fails || Fail(run, "AK3");
}

bool DA2(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.SchoolIsClosing || t.V5193 <= 3 || !IsFinalGradeTrack(run, t, false))
        return true;
    return LeaversOfTrack(run) != 0 || Fail(run, "DA2");
}

// Covers DA7 as well: no leavers fails both checks with 5 pupils the year before, but only this
// one with 2.
bool DA5(LeaverRun& run, const LeaverTrack& t)
{
    return !(run.app.school.SchoolIsClosing && t.V5191 == 0) || Fail(run, "DA5");
}

bool DA6(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.SchoolIsClosing || t.V51Vorgabe != u"-1" || !IsFinalGradeTrack(run, t, true))
        return true;
    // With 10 pupils the year before, 4 leavers fail and 5 pass. Zero leavers is excluded here, as
    // DA2 deals with tracks without any.
    const bool fails = t.V5191 > 0 && t.V5193 > 3 && t.V5191 < t.V5193 * 0.5;
    return !fails || Fail(run, "DA6");
}

bool DA7(LeaverRun& run, const LeaverTrack& t)
{
    return !(run.app.school.SchoolIsClosing && t.V5191 == 0 && t.V5193 > 3) || Fail(run, "DA7");
}

bool AH51(LeaverRun& run, const LeaverTrack& t)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsVocationalCollege || s.IsAdultEducationCollege)
        return true;
    if (!IsOneOf(t.V51JG, {u"09", u"10", u"1A", u"1B", u"11", u"12", u"13", u"EF", u"Q1", u"Q2", u"71", u"85", u"86"})
        || t.V51Vorgabe != u"0")
        return true;
    return !RemarkMissing(run, t, true) || Fail(run, "AH51");
}

// The counterpart of AD51: here the track has a key but no counts, there counts but no key.
bool AA4(LeaverRun& run, const LeaverTrack& t)
{
    if (t.V51Vorgabe == u"-1" || !NoLeaverCounts(t))
        return true;
    const QStringList key = KeyFieldsOf(run, t, true);
    if (std::all_of(key.cbegin(), key.cend(), [](const QString& f) { return f.isEmpty(); }))
        return true;
    const LeaverRunData& d = run.extra();
    bool fails = d.detailCount == 0;
    // One entirely blank leaver row is enough to fail, even if other rows are filled in.
    for (const LeaverDetailRow& r : d.detailRows)
        fails = fails || (r.V54AART.isEmpty() && r.V54JAHRG.isEmpty() && r.V5462 == 0 && r.V5462W == 0);
    return !fails || Fail(run, "AA4");
}

bool AD51(LeaverRun& run, const LeaverTrack& t)
{
    // Without the second focus in the key, a track that has counts and only V51FSP2 filled in
    // still fails.
    const QStringList key = KeyFieldsOf(run, t, false);
    if (!std::all_of(key.cbegin(), key.cend(), [](const QString& f) { return f.isEmpty(); }))
        return true;
    return NoLeaverCounts(t) || Fail(run, "AD51");
}

}  // namespace

// Judges the run as a whole, so it takes no track and cannot stand in the list below. It fails
// when the leavers of all tracks add up to 0; a run without tracks passes.
bool AA1(LeaverRun& run)
{
    if (!run.app.setup.PresetDataRequired || run.records().isEmpty())
        return true;
    int leavers = 0;
    for (const LeaverTrack& t : run.records())
        leavers += t.V5191;
    return leavers != 0 || Fail(run, "AA1");
}

const QList<LeaverCheckEntry>& TrackCountChecks()
{
    static const QList<LeaverCheckEntry> checks = {
        {"AD3", AD3}, {"AJ2", AJ2},   {"AK3", AK3}, {"DA2", DA2},
        {"DA5", DA5}, {"DA6", DA6},   {"DA7", DA7}, {"AH51", AH51},
        {"AA4", AA4}, {"AD51", AD51},
    };
    return checks;
}

}  // namespace surveys::scd012::checks
