/*
 * Judges the school's religion rows as a whole, from the sums and directory data that
 * LoadReligionExtra put into run.extra(). A check passes when it does not apply and records one
 * finding otherwise. None of them reads a single record, so they depend on what is stored.
 */
#include "surveys/scd011/checks/ReligionChecks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"

namespace surveys::scd011::checks {

namespace {

using Run = ReligionRun;

// The whole-form checks do not run at vocational colleges.
bool Applies(Run& run)
{
    return !run.app.school.IsVocationalCollege;
}

// The school directory's authority number, trimmed, by the rule's predicate.
bool AuthorityIs(const std::optional<QString>& authority, bool (*rule)(QStringView))
{
    return authority && rule(authority->trimmed());
}

// Without a directory value the check passes, but a school not found there has an empty authority
// and is still judged.
bool DF1Total(Run& run)
{
    const ReligionExtra& x = run.extra();
    if (!Applies(run) || run.app.school.SchoolKindCode == u"JUB" || !x.schoolAuthority
        || AuthorityIs(x.schoolAuthority, core::IsMennoniteSchoolAuthority)
        || AuthorityIs(x.schoolAuthority, core::IsSecondDenominationalSchoolAuthority))
        return true;
    if (x.sums.S4222 + x.sums.S4223 != 0)
        return true;
    run.record(QStringLiteral("DF1"));
    return false;
}

bool DF3(Run& run)
{
    const ReligionSums& s = run.extra().sums;
    if (!Applies(run) || s.S4222 + s.S4223 <= 0 || s.S4228 <= s.S4231 / 2.0)
        return true;
    run.record(QStringLiteral("DF3"));
    return false;
}

bool DF4(Run& run)
{
    const ReligionSums& s = run.extra().sums;
    const core::SchoolContext& school = run.app.school;
    // With S4231 = 100, S4229 = 55 fails at a share of 0.5 and passes at 0.6.
    const double share = (school.IsWaldorfSchool || school.SchoolForm == u"S ") ? 0.6 : 0.5;
    if (!Applies(run) || s.S4222 + s.S4223 <= 0 || s.S4229 <= s.S4231 * share)
        return true;
    run.record(QStringLiteral("DF4"));
    return false;
}

bool DL42(Run& run)
{
    const ReligionExtra& x = run.extra();
    if (!Applies(run) || !x.hasRows || !x.schoolAuthority || AuthorityIs(x.schoolAuthority, core::IsMennoniteSchoolAuthority))
        return true;
    // Up to 3 pupils pass at any size. Beyond that a tenth is the limit: with S4231 = 45, 4 pass
    // and 5 fail.
    if (x.sums.S4250 <= 3 || x.sums.S4250 <= x.sums.S4231 / 10.0)
        return true;
    run.record(QStringLiteral("DL42"));
    return false;
}

// The counterpart of DL42's exemption: under this authority S4250 must not be zero.
bool DM42(Run& run)
{
    const ReligionExtra& x = run.extra();
    const QString& form = run.app.school.SchoolForm;
    if (!Applies(run) || (form != u"G " && form != u"R ") || !AuthorityIs(x.schoolAuthority, core::IsMennoniteSchoolAuthority))
        return true;
    if (x.sums.S4250 != 0)
        return true;
    run.record(QStringLiteral("DM42"));
    return false;
}

}  // namespace

const QList<plausi::WholeFormCheck<ReligionCheckRow, ReligionExtra>>& ReligionWholeFormChecks()
{
    static const QList<plausi::WholeFormCheck<ReligionCheckRow, ReligionExtra>> checks = {
        {"DF1", DF1Total}, {"DF3", DF3}, {"DF4", DF4}, {"DL42", DL42}, {"DM42", DM42},
    };
    return checks;
}

}  // namespace surveys::scd011::checks
