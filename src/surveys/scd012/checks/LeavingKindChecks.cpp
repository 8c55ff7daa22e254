// The leaving kinds of a track's leaver rows against the office's fixed
// rules: which kinds the support foci "LB", "GB" and "KR" allow or require,
// which kinds fit a grade and a birth year, and whether a nationality is
// given. Each records at most one finding per track.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "plausi/data/CheckDataValues.h"

namespace surveys::scd012::checks {

namespace {

// Stops at the first failing row and records the code once, without a row's Info, where EachRow
// records every failing row. A track without leaver rows passes.
template <typename Condition>
bool NoRow(LeaverRun& run, const char* code, Condition fails)
{
    const QVector<LeaverDetailRow>& rows = run.extra().detailRows;
    if (std::none_of(rows.cbegin(), rows.cend(), fails))
        return true;
    run.record(QString::fromLatin1(code));
    return false;
}

// Rows with the second focus given exist, and none of them has one of the
// kinds (CO61A, CP61A).
bool FocusWithoutKinds(const LeaverRun& run, const char16_t* focus, std::initializer_list<const char16_t*> kinds)
{
    bool seen = false;
    for (const LeaverDetailRow& r : run.extra().detailRows) {
        if (r.V54FSP2 != QStringView(focus))
            continue;
        // One row with a fitting kind settles the whole track. For "LB", rows of the kinds "O" and
        // "B" let CO61A pass, while CQL61A still fails because of the "O" row.
        if (IsOneOf(r.V54AART, kinds))
            return false;
        seen = true;
    }
    // Still false when no row has the focus, so such a track passes.
    return seen;
}

// The forms whose numbers take the foci rules (all but the adult-education
// colleges' and two others).
bool FociRulesApply(const LeaverRun& run)
{
    // This tests the form's number, not its letters. A number that is not listed here takes the
    // rules.
    return !IsOneOf(run.app.school.SchoolFormNumber, {u"25", u"85", u"87"});
}

// The first year of the survey's school year ("2023 2024" gives 2023).
int ReferenceYear(const LeaverRun& run)
{
    return plausi::data::LeadingWholeNumber(run.app.SchoolYearText.left(4));
}

// For the kind "O" in grade "09", form number 15 requires the section "GY" or "Y8", and form
// number 20 requires an empty section. Other grades and kinds are not looked at.
bool CL61A(LeaverRun& run, const LeaverTrack&)
{
    const QString& number = run.app.school.SchoolFormNumber;
    if (!IsOneOf(number, {u"15", u"20"}))
        return true;
    return NoRow(run, "CL61A", [&](const LeaverDetailRow& r) {
        if (r.V54JG != u"09" || r.V54AART != u"O")
            return false;
        return number == u"15" ? !IsOneOf(r.V54SGL, {u"GY", u"Y8"}) : !r.V54SGL.isEmpty();
    });
}

// The kind "V" needs "LB" or "KR" as first focus, or "LB" as second. "KR" as second focus alone
// does not suffice.
bool CM61A(LeaverRun& run, const LeaverTrack&)
{
    if (!FociRulesApply(run))
        return true;
    return NoRow(run, "CM61A", [](const LeaverDetailRow& r) {
        return r.V54AART == u"V" && !IsOneOf(r.V54FSP, {u"LB", u"KR"}) && r.V54FSP2 != u"LB";
    });
}

// The same rule as CM61A for the kind "M", with "GB" in the place of "LB".
bool CN61A(LeaverRun& run, const LeaverTrack&)
{
    if (!FociRulesApply(run))
        return true;
    return NoRow(run, "CN61A", [](const LeaverDetailRow& r) {
        return r.V54AART == u"M" && !IsOneOf(r.V54FSP, {u"GB", u"KR"}) && r.V54FSP2 != u"GB";
    });
}

bool CO61A(LeaverRun& run, const LeaverTrack&)
{
    // The form is tested first, so the rows are read only where the rules apply.
    if (!FociRulesApply(run) || !FocusWithoutKinds(run, u"LB", {u"A", u"B", u"V"}))
        return true;
    run.record(QStringLiteral("CO61A"));
    return false;
}

bool CP61A(LeaverRun& run, const LeaverTrack&)
{
    if (!FociRulesApply(run) || !FocusWithoutKinds(run, u"GB", {u"M"}))
        return true;
    run.record(QStringLiteral("CP61A"));
    return false;
}

// CN61A goes from the kind to the focus, this check from the focus to the kind. It is stricter
// than CP61A: here each row with the second focus "GB" must be of kind "M", there one such row is
// enough.
bool CQG61A(LeaverRun& run, const LeaverTrack&)
{
    if (!FociRulesApply(run))
        return true;
    return NoRow(run, "CQG61A", [](const LeaverDetailRow& r) { return r.V54FSP2 == u"GB" && r.V54AART != u"M"; });
}

// Stands to CO61A as CQG61A does to CP61A: each row with the second focus "LB" needs one of the
// three kinds.
bool CQL61A(LeaverRun& run, const LeaverTrack&)
{
    if (!FociRulesApply(run))
        return true;
    return NoRow(run, "CQL61A", [](const LeaverDetailRow& r) {
        return r.V54FSP2 == u"LB" && !IsOneOf(r.V54AART, {u"A", u"B", u"V"});
    });
}

bool CU61A(LeaverRun& run, const LeaverTrack&)
{
    const QString& form = run.app.school.SchoolForm;
    if (!IsOneOf(form, {u"FW", u"GM", u"H ", u"PS", u"R ", u"S ", u"SK", u"V ", u"GE", u"GY"}))
        return true;
    return NoRow(run, "CU61A", [&](const LeaverDetailRow& r) {
        // In the form "GY" only these two sections are checked here; "GY8" has its own check,
        // CU61B, which leaves out grade "09".
        if (form == u"GY" && !IsOneOf(r.V54SGL, {u"GY9", u"G01"}))
            return false;
        // The year is compared as text: "2006" passes and "2007" fails. An empty year sorts first
        // and passes.
        return r.V54AART == u"M" && IsOneOf(r.V54JG, {u"06", u"07", u"08", u"09"}) && r.V54JAHRG.compare(u"2006") > 0;
    });
}

bool CU61B(LeaverRun& run, const LeaverTrack&)
{
    if (run.app.school.SchoolForm != u"GY")
        return true;
    return NoRow(run, "CU61B", [](const LeaverDetailRow& r) {
        return r.V54SGL == u"GY8" && r.V54AART == u"M" && IsOneOf(r.V54JG, {u"06", u"07", u"08"})
               && r.V54JAHRG.compare(u"2006") > 0;
    });
}

bool NationalityRulesApply(const LeaverRun& run)
{
    const core::SchoolContext& s = run.app.school;
    return s.IsSpecialNeedsSchool || IsOneOf(s.SchoolForm, {u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY"});
}

// Rows without leavers are ignored, so a missing nationality counts only where the row stands for
// someone.
bool CX61A(LeaverRun& run, const LeaverTrack&)
{
    if (!NationalityRulesApply(run))
        return true;
    return NoRow(run, "CX61A", [](const LeaverDetailRow& r) {
        return r.V54AART == u"A" && IsOneOf(r.V54JG, {u"10", u"1A", u"1B"}) && r.V54NAT.isEmpty() && r.V5462 > 0;
    });
}

// The counterpart of CX61A, with the same kind, grades and count but a nationality given; one row
// can never fail both.
bool CY61A(LeaverRun& run, const LeaverTrack&)
{
    if (!NationalityRulesApply(run))
        return true;
    return NoRow(run, "CY61A", [](const LeaverDetailRow& r) {
        return r.V54AART == u"A" && IsOneOf(r.V54JG, {u"10", u"1A", u"1B"}) && !r.V54NAT.isEmpty() && r.V5462 > 0;
    });
}

bool CZ61A(LeaverRun& run, const LeaverTrack&)
{
    const QString& form = run.app.school.SchoolForm;
    if (!IsOneOf(form, {u"H ", u"V ", u"S ", u"R ", u"PS", u"SK", u"GE", u"GM", u"FW", u"GY", u"SG", u"SR"}))
        return true;
    const int reference = ReferenceYear(run);
    return NoRow(run, "CZ61A", [&](const LeaverDetailRow& r) {
        if (r.V54AART != u"A")
            return false;
        // The latest birth year allowed for the kind "A": for the school year "2023 2024" it is
        // 2007, and 2008 in section "GY8" of the form "GY". A row with 2008 therefore passes only
        // there.
        const int latest = form == u"GY" && r.V54SGL == u"GY8" ? reference - 15 : reference - 16;
        return plausi::data::LeadingWholeNumber(r.V54JAHRG) > latest;
    });
}

}  // namespace

const QList<LeaverCheckEntry>& LeavingKindChecks()
{
    // A check missing from this list is not handed out with the family, even if its function
    // exists above.
    static const QList<LeaverCheckEntry> checks = {
        {"CL61A", CL61A},   {"CM61A", CM61A},   {"CN61A", CN61A}, {"CO61A", CO61A},
        {"CP61A", CP61A},   {"CQG61A", CQG61A}, {"CQL61A", CQL61A}, {"CU61A", CU61A},
        {"CU61B", CU61B},   {"CX61A", CX61A},   {"CY61A", CY61A}, {"CZ61A", CZ61A},
    };
    return checks;
}

}  // namespace surveys::scd012::checks
