// Each leaver row of a track: its kind of leaving certificate, birth year,
// nationality and counts. A failing row is recorded with its Info, so a
// track can get one finding of a code per row.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "core/SpecialSchools.h"
#include "plausi/data/CheckDataValues.h"

namespace surveys::scd012::checks {

namespace {

// Whether some certificate kind of the school form has the same character
// at the start (or at the end) as the row's kind.
bool KindCharacterKnown(const LeaverRun& run, const QString& kind, bool first)
{
    // Only one character is compared per call, so the two ends of a kind may be matched by
    // different entries: with the entries "1A" and "2B", the kind "1B" passes both BA1 and BA2.
    const plausi::RuleRows& kinds = Rules(run, u"Abgangsart");
    const int art = kinds.fieldIndex(QStringLiteral("Art"));
    // Taking a character from an empty text gives an empty text, so an empty kind matches only an
    // entry that is itself empty.
    const QString own = first ? kind.left(1) : kind.right(1);
    for (int i = 0; i < kinds.count(); ++i) {
        const QString entry = kinds.text(i, art);
        if ((first ? entry.left(1) : entry.right(1)) == own)
            return true;
    }
    return false;
}

// An empty kind fails at once, without a look at the table. BA2 has no such test and leaves an
// empty kind to the character comparison.
bool BA1(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "BA1", 1,
                   [&](const LeaverDetailRow& r) { return r.V54AART.isEmpty() || !KindCharacterKnown(run, r.V54AART, true); });
}

bool BA2(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "BA2", 1, [&](const LeaverDetailRow& r) { return !KindCharacterKnown(run, r.V54AART, false); });
}

bool BA3(LeaverRun& run, const LeaverTrack&)
{
    const plausi::RuleRows& nations = Rules(run, u"Nationalitaeten");
    // The column name holds an umlaut, so the literal's bytes must be read as UTF-8 for the name
    // to match. The index is looked up once, before the loop over the rows.
    const int key = nations.fieldIndex(QString::fromUtf8("Schlüssel"));
    return EachRow(run, "BA3", 1, [&](const LeaverDetailRow& r) {
        // Both sides are trimmed, so padding does not matter. A blank nationality passes only if
        // the table has a blank key.
        const QString own = r.V54NAT.trimmed();
        for (int i = 0; i < nations.count(); ++i)
            if (nations.text(i, key).trimmed() == own)
                return false;
        return true;
    });
}

bool BA4(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "BA4", 1, [](const LeaverDetailRow& r) {
        // The number the birth year starts with, halves to the even year.
        const int year = plausi::data::LeadingWholeNumber(r.V54JAHRG);
        // Both bounds are allowed: 1962 and 2007 pass, 1961 and 2008 fail. They are fixed and do
        // not follow the survey's school year as the limit in CZ61A does.
        return year < 1962 || year > 2007;
    });
}

// A row must have at least one leaver, while a female count of 0 is fine. Whether the female count
// exceeds the total is left to BF.
bool BA6(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "BA6", 1, [](const LeaverDetailRow& r) { return r.V5462 <= 0 || r.V5462W < 0; });
}

// Kind and leavers must come together: kind "3A" with 0 leavers fails, and so does an empty kind
// with 4 leavers. A row with neither passes here.
bool BB(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "BB", 1, [](const LeaverDetailRow& r) {
        return (!r.V54AART.isEmpty() && r.V5462 == 0) || (r.V54AART.isEmpty() && r.V5462 > 0);
    });
}

bool BC2(LeaverRun& run, const LeaverTrack& t)
{
    // The table is filtered by the section and grade of the track, not by those of the row, so one
    // list serves all its rows.
    const plausi::RuleRows& ranges = Rules(run, u"AbgangsartBereiche");
    const int sgl = ranges.fieldIndex(QStringLiteral("SGL"));
    const int jg = ranges.fieldIndex(QStringLiteral("JG"));
    const int art = ranges.fieldIndex(QStringLiteral("Art"));
    QStringList allowed;
    for (int i = 0; i < ranges.count(); ++i)
        if (ranges.text(i, sgl) == t.V51SGL && ranges.text(i, jg) == t.V51JG)
            allowed << ranges.text(i, art);
    // A section and grade without kinds of their own allow every kind.
    if (allowed.isEmpty())
        return true;
    return EachRow(run, "BC2", 1, [&](const LeaverDetailRow& r) { return !allowed.contains(r.V54AART); });
}

// Birth year and leavers must come together: 3 leavers without a year fail, and so does the year
// 2006 with 0 leavers.
bool BD(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "BD", 1, [](const LeaverDetailRow& r) {
        const bool noYear = r.V54JAHRG.trimmed().isEmpty();
        return (r.V5462 > 0 && noYear) || (!r.V54JAHRG.isEmpty() && r.V5462 == 0);
    });
}

// Equal counts pass: 5 leavers of whom 5 are female are accepted, 5 with 6 female are not.
bool BF(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "BF", 1, [](const LeaverDetailRow& r) { return r.V5462 < r.V5462W; });
}

// These codes are refused whether or not the table of nationalities lists them, so a row can pass
// BA3 and still fail here.
bool BI(LeaverRun& run, const LeaverTrack&)
{
    return EachRow(run, "BI", 1,
                   [](const LeaverDetailRow& r) { return IsOneOf(r.V54NAT, {u"199", u"299", u"399", u"499", u"599"}); });
}

bool DK(LeaverRun& run, const LeaverTrack&)
{
    if (!run.app.school.IsVocationalCollege)
        return true;
    const QVector<LeaverDetailRow>& rows = run.extra().detailRows;
    bool passed = true;
    // A row with a later twin is reported once: n equal rows give n - 1.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Only later rows are searched: of three equal rows the first finds the second, the second
        // finds the third, and the third finds none, which gives two findings. Counts are not
        // compared, so rows that differ only in V5462 are still twins.
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            if (rows[j].V54AART == rows[i].V54AART && rows[j].V54JAHRG == rows[i].V54JAHRG
                && rows[j].V54NAT == rows[i].V54NAT) {
                RecordRow(run, "DK", 3, rows[i]);
                passed = false;
                // Without this stop a row with two later twins would be recorded twice.
                break;
            }
        }
    }
    return passed;
}

// The kind "1S" needs both the section "A12" and the V54FKNEU "10900"; a row with "A12" and
// another V54FKNEU fails.
bool DG1(LeaverRun& run, const LeaverTrack&)
{
    if (!run.app.school.IsVocationalCollege)
        return true;
    return EachRow(run, "DG1", 3, [](const LeaverDetailRow& r) {
        return r.V54AART == u"1S" && (r.V54SGL != u"A12" || r.V54FKNEU != u"10900");
    });
}

bool BF61A(LeaverRun& run, const LeaverTrack&)
{
    const plausi::RuleRows& kinds = Rules(run, u"BF61A_Fehler");
    const int snr = kinds.fieldIndex(QStringLiteral("SNR"));
    const int aart = kinds.fieldIndex(QStringLiteral("AART"));
    const QString& lookup = run.extra().lookupSchoolNumber;
    // The Waldorf school with rules of its own has kinds of its own.
    const bool ownKinds = run.app.school.SchoolForm == u"FW" && core::IsWaldorfSchoolWithOwnRules(lookup);
    // An empty number selects the entries without an SNR. With kinds of its own, the school is
    // held to the entries that bear its number, and the general ones no longer count for it.
    const QString school = ownKinds ? lookup : QString();
    return EachRow(run, "BF61A", 1, [&](const LeaverDetailRow& r) {
        for (int i = 0; i < kinds.count(); ++i)
            if (kinds.text(i, aart) == r.V54AART && kinds.text(i, snr) == school)
                return false;
        return true;
    });
}

// The year is required whatever the number of leavers, while BD asks for it only where there are
// some. Info form 4 leaves out the birth year, which is blank here anyway.
bool BG61B(LeaverRun& run, const LeaverTrack&)
{
    if (run.app.school.SchoolForm == u"G ")
        return true;
    return EachRow(run, "BG61B", 4, [](const LeaverDetailRow& r) { return r.V54JAHRG.trimmed().isEmpty(); });
}

bool BG61BA(LeaverRun& run, const LeaverTrack&)
{
    if (run.app.school.SchoolForm == u"G ")
        return true;
    // The years are compared as text, which agrees with their order as numbers for four digits:
    // "1947" and "2009" still pass. An empty year sorts before "1947", so it fails here as well as
    // in BG61B.
    return EachRow(run, "BG61BA", 1, [](const LeaverDetailRow& r) {
        return r.V54JAHRG.compare(u"2009") > 0 || r.V54JAHRG.compare(u"1947") < 0;
    });
}

}  // namespace

const QList<LeaverCheckEntry>& LeaverRowChecks()
{
    // Built on the first call and kept, so the reference returned stays valid. The code a finding
    // carries comes from the check function, not from this table, so the two must be kept the
    // same.
    static const QList<LeaverCheckEntry> checks = {
        {"BA1", BA1},     {"BA2", BA2},     {"BA3", BA3},       {"BA4", BA4},
        {"BA6", BA6},     {"BB", BB},       {"BC2", BC2},       {"BD", BD},
        {"BF", BF},       {"BI", BI},       {"DK", DK},         {"DG1", DG1},
        {"BF61A", BF61A}, {"BG61B", BG61B}, {"BG61BA", BG61BA},
    };
    return checks;
}

}  // namespace surveys::scd012::checks
