// The counts of a track's leaver rows, rows that describe the same group of
// leavers twice, and the leaving kinds a track with leavers must show.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "core/SpecialSchools.h"

namespace surveys::scd012::checks {

namespace {

bool EA62(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "EA62", 1, [](const LeaverDetailRow& r) { return r.V5462 < r.V5462W; });
}

bool FB54A(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "FB54A", 1, [](const LeaverDetailRow& r) { return r.V5462 == 0 && !r.V54AART.isEmpty(); });
}

bool FB54B(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "FB54B", 1, [](const LeaverDetailRow& r) { return r.V5462 > 0 && r.V54AART.isEmpty(); });
}

// The key of a leaver row by school kind, its kind, birth year and
// nationality appended.
QString RowKey(const LeaverRun& run, const LeaverDetailRow& r)
{
    const core::SchoolContext& s = run.app.school;
    const QString& lookup = run.extra().lookupSchoolNumber;
    QString key;
    if (s.IsWaldorfSchool) {
        key = r.V54JG;
        if (core::IsWaldorfSchoolWithOwnRules(lookup))
            key += r.V54SGL + r.V54FKNEU;
        key += r.V54FSP + r.V54SBH;
    } else if (s.IsAdultEducationCollege) {
        key = r.V54JG + r.V54SFZ;
        if (core::IsCollegeWithOwnRules(lookup))
            key += r.V54FKNEU;
    } else {
        key = r.V54JG + r.V54SGL + r.V54FSP + r.V54SBH;
    }
    return key + r.V54AART + r.V54JAHRG + r.V54NAT;
}

bool FE54(LeaverRun& run, const LeaverTrack&)
{
    const QVector<LeaverDetailRow>& rows = run.extra().detailRows;
    // The rows come ordered by kind, birth year and nationality: a group of
    // equal rows gives one finding, carried by its first row.
    QString lastDuplicate = QStringLiteral("YY");
    bool passed = true;
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        const QString key = RowKey(run, rows[i]);
        if (key == lastDuplicate)
            continue;
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            if (rows[j].V54AART == rows[i].V54AART && rows[j].V54JAHRG == rows[i].V54JAHRG
                && rows[j].V54NAT == rows[i].V54NAT) {
                lastDuplicate = key;
                RecordRow(run, "FE54", 1, rows[i]);
                passed = false;
                break;
            }
        }
    }
    return passed;
}

// Whether an entry of FC61A_Fehler covers the track, by school form.
bool RequiredKindsCover(const LeaverRun& run, const plausi::RuleRows& rows, int i, const LeaverTrack& t)
{
    if (!InTextRange(t.V51JG, rows.text(i, QStringLiteral("JG_Von")), rows.text(i, QStringLiteral("JG_Bis"))))
        return false;
    const QString& form = run.app.school.SchoolForm;
    const auto foci = [&] {
        return rows.text(i, QStringLiteral("FSP")) == t.V51FSP && rows.text(i, QStringLiteral("FSP2")) == t.V51FSP2;
    };
    if (IsOneOf(form, {u"SR", u"SG"}))
        return true;
    if (form == u"WB")
        return rows.text(i, QStringLiteral("BKZ")) == t.V51SFZ;
    if (IsOneOf(form, {u"FW", u"GM", u"H ", u"R ", u"SK"}))
        return rows.text(i, QStringLiteral("SGL")) == t.V51SGL && foci();
    if (IsOneOf(form, {u"GE", u"GY", u"PS", u"S ", u"V "}))
        return foci();
    return false;
}

bool FC61A(LeaverRun& run, const LeaverTrack& t)
{
    if (t.V5191 == 0)
        return true;
    const plausi::RuleRows& rows = Rules(run, u"FC61A_Fehler");
    const QVector<LeaverDetailRow>& leavers = run.extra().detailRows;
    bool covered = false;
    for (int i = 0; i < rows.count(); ++i) {
        if (!RequiredKindsCover(run, rows, i, t))
            continue;
        covered = true;
        const QString kind = rows.text(i, QStringLiteral("AART"));
        if (std::any_of(leavers.cbegin(), leavers.cend(), [&](const LeaverDetailRow& r) { return r.V54AART == kind; }))
            return true;
    }
    if (!covered)
        return true;
    run.record(QStringLiteral("FC61A"));
    return false;
}

}  // namespace

const QList<LeaverCheckEntry>& LeaverCountRowChecks()
{
    static const QList<LeaverCheckEntry> checks = {
        {"EA62", EA62}, {"FB54A", FB54A}, {"FB54B", FB54B}, {"FC61A", FC61A}, {"FE54", FE54},
    };
    return checks;
}

}  // namespace surveys::scd012::checks
