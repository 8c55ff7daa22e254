// The leaver rows of a track against code lists and rule tables: known and
// settled nationalities, birth years by grade, and the leaving kinds a
// grade, section, support focus or track mark allows.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "core/SpecialSchools.h"

namespace surveys::scd012::checks {

namespace {

// Loads the nationality table into a set once, then tests the rows against it. Both sides are
// trimmed, so padding in either does not matter, but a blank nationality fails unless the table
// itself has a blank entry.
bool BH61C(LeaverRun& run, const LeaverTrack&)
{
    if (run.app.school.SchoolForm == u"G ")
        return true;
    const plausi::RuleRows& nations = Rules(run, u"Nationalitaeten");
    const int key = nations.fieldIndex(QString::fromUtf8("Schlüssel"));
    QSet<QString> known;
    for (int i = 0; i < nations.count(); ++i)
        known.insert(nations.text(i, key).trimmed());
    return EachRow(run, "BH61C", 2, [&](const LeaverDetailRow& r) { return !known.contains(r.V54NAT.trimmed()); });
}

// Needs no rule table: the five codes fail by themselves. The test is independent of BH61C, so a
// code that the nationality table knows can still fail here.
bool BH61CA(LeaverRun& run, const LeaverTrack&)
{
    if (run.app.school.SchoolForm == u"G ")
        return true;
    return EachRow(run, "BH61CA", 2,
                   [](const LeaverDetailRow& r) { return IsOneOf(r.V54NAT, {u"199", u"299", u"399", u"499", u"599"}); });
}

// The rules add up: a birth year must lie in the range of each entry that applies to the row's
// grade. With entries 2000 to 2005 and 2003 to 2008 for one grade, 2001 passes the first and fails
// by the second. A grade without an applicable entry passes.
bool CK61B(LeaverRun& run, const LeaverTrack&)
{
    const plausi::RuleRows& rows = Rules(run, u"CK61B_Fehler");
    const int jg = rows.fieldIndex(QStringLiteral("JG"));
    const int from = rows.fieldIndex(QStringLiteral("Geb_Jahr_Von"));
    const int to = rows.fieldIndex(QStringLiteral("Geb_Jahr_Bis"));
    return EachRow(run, "CK61B", 2, [&](const LeaverDetailRow& r) {
        for (int i = 0; i < rows.count(); ++i) {
            const QString grade = rows.text(i, jg);
            // An entry with an empty grade applies to rows of every grade, so adding one tightens
            // the check for the whole table.
            if ((grade.isEmpty() || grade == r.V54JG) && !InTextRange(r.V54JAHRG, rows.text(i, from), rows.text(i, to)))
                return true;
        }
        return false;
    });
}

// Adult education colleges have this table to themselves; CG61A turns them away, so a rule meant
// for them has no effect there.
bool CI61A(LeaverRun& run, const LeaverTrack&)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    const plausi::RuleRows& rows = Rules(run, u"CI61A_Fehler");
    const int from = rows.fieldIndex(QStringLiteral("JG_Von"));
    const int to = rows.fieldIndex(QStringLiteral("JG_Bis"));
    const int bkz = rows.fieldIndex(QStringLiteral("BKZ"));
    const int aart = rows.fieldIndex(QStringLiteral("AART"));
    return EachRow(run, "CI61A", 2, [&](const LeaverDetailRow& r) {
        // The table is consulted in two steps: the first test picks the entries for the row's
        // grade and V54SFZ, the second compares the leaving kind.
        return CoveredButNotAllowed(
            rows.count(),
            [&](int i) { return InTextRange(r.V54JG, rows.text(i, from), rows.text(i, to)) && rows.text(i, bkz) == r.V54SFZ; },
            [&](int i) { return rows.text(i, aart) == r.V54AART; });
    });
}

bool CG61A(LeaverRun& run, const LeaverTrack&)
{
    const core::SchoolContext& s = run.app.school;
    // Colleges and Waldorf schools are left to CI61A and CH61A, which read tables with other key
    // columns.
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool || s.SchoolForm == u"G ")
        return true;
    const plausi::RuleRows& rows = Rules(run, u"CG61A_Fehler");
    const int from = rows.fieldIndex(QStringLiteral("JG_Von"));
    const int to = rows.fieldIndex(QStringLiteral("JG_Bis"));
    const int sgl = rows.fieldIndex(QStringLiteral("SGL"));
    const int fsp = rows.fieldIndex(QStringLiteral("FSP"));
    const int aart = rows.fieldIndex(QStringLiteral("AART"));
    return EachRow(run, "CG61A", 2, [&](const LeaverDetailRow& r) {
        return CoveredButNotAllowed(
            rows.count(),
            [&](int i) {
                // Section and focus are compared exactly. An empty cell therefore matches only a
                // row whose field is empty too; it is no wildcard like the empty grade in CK61B.
                return InTextRange(r.V54JG, rows.text(i, from), rows.text(i, to)) && rows.text(i, sgl) == r.V54SGL
                       && rows.text(i, fsp) == r.V54FSP;
            },
            [&](int i) { return rows.text(i, aart) == r.V54AART; });
    });
}

bool CH61A(LeaverRun& run, const LeaverTrack&)
{
    if (!run.app.school.IsWaldorfSchool)
        return true;
    const plausi::RuleRows& rows = Rules(run, u"CH61A_Fehler");
    const int snr = rows.fieldIndex(QStringLiteral("SNR"));
    const int from = rows.fieldIndex(QStringLiteral("JG_Von"));
    const int to = rows.fieldIndex(QStringLiteral("JG_Bis"));
    const int sgl = rows.fieldIndex(QStringLiteral("SGL"));
    const int fsp = rows.fieldIndex(QStringLiteral("FSP"));
    const int aart = rows.fieldIndex(QStringLiteral("AART"));
    // The Waldorf school with rules of its own has entries of its own.
    const bool own = core::IsWaldorfSchoolWithOwnRules(run.extra().lookupSchoolNumber);
    // For the other Waldorf schools this stays a null string, which Qt treats as equal to an empty
    // one, so they use the entries without a school number. The school with its own rules sees
    // only its own entries, with no fallback to the general ones.
    const QString school = own ? run.extra().lookupSchoolNumber : QString();
    return EachRow(run, "CH61A", own ? 1 : 2, [&](const LeaverDetailRow& r) {
        return CoveredButNotAllowed(
            rows.count(),
            [&](int i) {
                return rows.text(i, snr) == school && InTextRange(r.V54JG, rows.text(i, from), rows.text(i, to))
                       && rows.text(i, sgl) == r.V54SGL && rows.text(i, fsp) == r.V54FSP;
            },
            [&](int i) { return rows.text(i, aart) == r.V54AART; });
    });
}

// Works the other way round from the three checks before it: an entry here forbids its grade and
// section for leaving kind "B", and a combination that is not listed passes.
bool CM61B(LeaverRun& run, const LeaverTrack&)
{
    if (run.app.school.IsSpecialNeedsSchool)
        return true;
    const plausi::RuleRows& rows = Rules(run, u"CM61B_Fehler");
    const int jg = rows.fieldIndex(QStringLiteral("V54JG"));
    const int sgl = rows.fieldIndex(QStringLiteral("V54SGL"));
    for (const LeaverDetailRow& r : run.extra().detailRows) {
        // "LB" in either of the two foci exempts the row.
        if (r.V54AART != u"B" || r.V54FSP == u"LB" || r.V54FSP2 == u"LB")
            continue;
        for (int i = 0; i < rows.count(); ++i) {
            if (rows.text(i, jg) == r.V54JG && rows.text(i, sgl) == r.V54SGL) {
                run.record(QStringLiteral("CM61B"));
                // The first hit ends the check, so a track gets one record however many of its
                // rows match.
                return false;
            }
        }
    }
    return true;
}

}  // namespace

const QList<LeaverCheckEntry>& RowRuleChecks()
{
    // Each code is written twice, here and inside its check, and nothing ties the two together;
    // rename both at once.
    static const QList<LeaverCheckEntry> checks = {
        {"BH61C", BH61C}, {"BH61CA", BH61CA}, {"CK61B", CK61B}, {"CI61A", CI61A},
        {"CG61A", CG61A}, {"CH61A", CH61A},   {"CM61B", CM61B},
    };
    return checks;
}

}  // namespace surveys::scd012::checks
