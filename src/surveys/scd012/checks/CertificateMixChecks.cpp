// The mix of leaving certificates within one vocational track: which kinds
// its leaver rows carry, how many leavers each kind has, and whether that
// fits the track's section, subject class and grade.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "plausi/data/CheckDataValues.h"

namespace surveys::scd012::checks {

namespace {

// Goes by an exact list and not by the leading digit, so a kind such as 3C or 3E is not reported
// by BH1 and BH2.
bool IsThreeKind(const QString& kind)
{
    return IsOneOf(kind, {u"3A", u"3B", u"3D", u"3F", u"3G", u"3J"});
}

// The final grades JGT51 of the rows of BH_Fehler that cover the track's
// section and subject class, as numbers.
QVector<int> CoveringFinalGrades(const LeaverRun& run, const LeaverTrack& t)
{
    // One entry is added per covering row, so the list may hold several grades or one grade twice.
    // It is empty when no row covers the track, and BH1, BH2 and BH3 then pass.
    const plausi::RuleRows& bh = Rules(run, u"BH_Fehler");
    const int sglFrom = bh.fieldIndex(QStringLiteral("SGL_Von"));
    const int sglTo = bh.fieldIndex(QStringLiteral("SGL_Bis"));
    const int fkFrom = bh.fieldIndex(QStringLiteral("FK_Von"));
    const int fkTo = bh.fieldIndex(QStringLiteral("FK_Bis"));
    const int final = bh.fieldIndex(QStringLiteral("JGT51"));
    QVector<int> grades;
    for (int i = 0; i < bh.count(); ++i)
        if (InTextRange(t.V51SGL, bh.text(i, sglFrom), bh.text(i, sglTo))
            && InTextRange(t.V51FKNEU, bh.text(i, fkFrom), bh.text(i, fkTo)))
            grades << plausi::data::LeadingWholeNumber(bh.text(i, final));
    return grades;
}

// Reports every leaver row of a 3-kind (BH1, BH2).
bool ReportThreeKinds(LeaverRun& run, const char* code)
{
    // The loop goes on after the first hit, so that each offending row gets its own finding. The
    // findings are recorded here, which is why BH1 and BH2 return this result without calling
    // Fail.
    bool passed = true;
    for (const LeaverDetailRow& r : run.extra().detailRows) {
        if (IsThreeKind(r.V54AART)) {
            RecordRow(run, code, 1, r);
            passed = false;
        }
    }
    return passed;
}

// True for a track without rows as well. BH3 and BH4 therefore also ask for more than five
// leavers, which an empty track cannot have.
bool AllOfKind(const LeaverRun& run, const char16_t* kind)
{
    const QVector<LeaverDetailRow>& rows = run.extra().detailRows;
    return std::all_of(rows.cbegin(), rows.cend(), [&](const LeaverDetailRow& r) { return r.V54AART == QStringView(kind); });
}

// The leavers of the kinds among the track's rows as loaded.
int LeaversOfKinds(const LeaverRun& run, std::initializer_list<const char16_t*> kinds)
{
    // Sums the leaver numbers V5462, not the rows: two rows with 4 and 3 leavers give 7.
    int total = 0;
    for (const LeaverDetailRow& r : run.extra().detailRows)
        if (IsOneOf(r.V54AART, kinds))
            total += r.V5462;
    return total;
}

// The leavers of the kinds among the track's stored rows of the school.
// The rows were read from the table by the run, so they are what a sum
// over the table gives; kinds compare as the database compares them.
int StoredLeaversOfKinds(const LeaverRun& run, std::initializer_list<const char16_t*> kinds)
{
    int total = 0;
    const QString& school = run.app.school.CurrentSchoolNumber;
    for (const LeaverDetailRow& r : run.extra().detailRows) {
        if (r.zSNR != school)
            continue;
        // The break counts a row once, even if its kind were listed twice.
        for (const char16_t* k : kinds) {
            if (r.V54AART.compare(QStringView(k), Qt::CaseInsensitive) == 0) {
                total += r.V5462;
                break;
            }
        }
    }
    return total;
}

// Looks at the grade just before a final grade: grade 2 with a covering final grade 3 is checked,
// grade 3 is not. Three leavers or fewer are tolerated, whatever their kinds.
bool BH1(LeaverRun& run, const LeaverTrack& t)
{
    const int grade = plausi::data::LeadingWholeNumber(t.V51JG);
    if (!CoveringFinalGrades(run, t).contains(grade + 1) || LeaversOfTrack(run) <= 3)
        return true;
    return ReportThreeKinds(run, "BH1");
}

// Applies two or more grades before any covering final grade, and without a minimum of leavers.
// With final grades 3 and 4, grade 2 meets both BH1 (2 + 1 = 3) and BH2 (2 <= 4 - 2), so a row can
// be reported under both codes.
bool BH2(LeaverRun& run, const LeaverTrack& t)
{
    const int grade = plausi::data::LeadingWholeNumber(t.V51JG);
    const QVector<int> finals = CoveringFinalGrades(run, t);
    if (std::none_of(finals.cbegin(), finals.cend(), [&](int f) { return grade <= f - 2; }))
        return true;
    return ReportThreeKinds(run, "BH2");
}

// Fails when a final-grade track has more than five leavers and each of its rows is of kind 9A. A
// single row of another kind is enough to pass.
bool BH3(LeaverRun& run, const LeaverTrack& t)
{
    if (LeaversOfTrack(run) <= 5)
        return true;
    if (!CoveringFinalGrades(run, t).contains(plausi::data::LeadingWholeNumber(t.V51JG)) || !AllOfKind(run, u"9A"))
        return true;
    return Fail(run, "BH3");
}

// The same rule as BH3, but the track is looked up in DA2_Fehler by section and grade alone; the
// subject class plays no part.
bool BH4(LeaverRun& run, const LeaverTrack& t)
{
    if (LeaversOfTrack(run) <= 5 || !AllOfKind(run, u"9A"))
        return true;
    const int n = run.extra().domain.count(run.app, run.app.db.KeyTablesDb.get(), QStringLiteral("DA2_Fehler"),
                                           QStringLiteral("SGL = ? And JG = ?"), {t.V51SGL, t.V51JG});
    return n <= 0 || Fail(run, "BH4");
}

// Two independent comparisons share one finding. With 4 leavers of 3B and 3 of 3D the sum is 7, so
// 7 of 3A pass and 6 fail. A sum of exactly 5 is not yet compared.
bool DE(LeaverRun& run, const LeaverTrack&)
{
    const int threeBD = StoredLeaversOfKinds(run, {u"3B", u"3D"});
    const int fiveD = StoredLeaversOfKinds(run, {u"5D"});
    const bool fails = (threeBD > 5 && StoredLeaversOfKinds(run, {u"3A"}) < threeBD)
                       || (fiveD > 5 && StoredLeaversOfKinds(run, {u"5A"}) < fiveD);
    return !fails || Fail(run, "DE");
}

// The leavers of 1P are compared with each of the four kinds singly, not with their sum: 6 of 1P
// pass beside 6 of 0A and 6 of 9A. Without any 1P, one leaver of 0A fails. The first excess ends
// the check, so there is one finding at most.
bool DF(LeaverRun& run, const LeaverTrack& t)
{
    if (t.V51SGL != u"C05")
        return true;
    const int onePs = StoredLeaversOfKinds(run, {u"1P"});
    for (const char16_t* kind : {u"0A", u"9A", u"0D", u"1G"})
        if (onePs < StoredLeaversOfKinds(run, {kind}))
            return Fail(run, "DF");
    return true;
}

bool DG(LeaverRun& run, const LeaverTrack&)
{
    if (plausi::data::LeadingWholeNumber(run.app.school.SchoolFormNumber) != 30)
        return true;
    const plausi::RuleRows& pairs = Rules(run, u"DG_Fehler");
    const int section = pairs.fieldIndex(QStringLiteral("Gliederung"));
    const int subjectClass = pairs.fieldIndex(QStringLiteral("Fachklasse"));
    // Compares the section and subject class of the leaver row itself, not those of the track. The
    // first 1A row that fails ends the check.
    for (const LeaverDetailRow& r : run.extra().detailRows) {
        if (r.V54AART != u"1A")
            continue;
        // A section may stand in several rows of the table, one per subject class, so the whole
        // table is read before judging. A section that is not listed at all passes.
        bool sectionListed = false;
        bool classListed = false;
        for (int i = 0; i < pairs.count(); ++i) {
            if (pairs.text(i, section) != r.V54SGL)
                continue;
            sectionListed = true;
            classListed = classListed || pairs.text(i, subjectClass) == r.V54FKNEU;
        }
        if (sectionListed && !classListed)
            return Fail(run, "DG");
    }
    return true;
}

// Built like the first half of DE, but over the rows as loaded, without regard to their school: 4
// of 3F and 3 of 3G need at least 7 of 3A.
bool DH(LeaverRun& run, const LeaverTrack&)
{
    const int threeFG = LeaversOfKinds(run, {u"3F", u"3G"});
    return !(threeFG > 5 && LeaversOfKinds(run, {u"3A"}) < threeFG) || Fail(run, "DH");
}

// The focus GB counts in either place. One row of kind 1B fails the track, whatever its number of
// leavers.
bool DH20(LeaverRun& run, const LeaverTrack& t)
{
    if (t.V51SGL != u"A12" || (t.V51FSP != u"GB" && t.V51FSP2 != u"GB"))
        return true;
    const QVector<LeaverDetailRow>& rows = run.extra().detailRows;
    const bool oneB = std::any_of(rows.cbegin(), rows.cend(), [](const LeaverDetailRow& r) { return r.V54AART == u"1B"; });
    return !oneB || Fail(run, "DH20");
}

}  // namespace

// The order here has no effect on the run. ComposeChecks finds the entries by code and OrderOf
// sets their order, so a new check must also be named there. These nine codes stand in the
// vocational order only.
const QList<LeaverCheckEntry>& CertificateMixChecks()
{
    static const QList<LeaverCheckEntry> checks = {
        {"BH1", BH1}, {"BH2", BH2}, {"BH3", BH3}, {"BH4", BH4}, {"DE", DE},
        {"DF", DF},   {"DG", DG},   {"DH", DH},   {"DH20", DH20},
    };
    return checks;
}

}  // namespace surveys::scd012::checks
