// The key of a track: whether its section, grade, subject class, support
// foci and marks are codes the office's tables allow for the school form,
// whether they fit together, and whether the school has the track twice.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "core/SpecialSchools.h"
#include "platform/db/Database.h"

namespace surveys::scd012::checks {

namespace {

// A text that reads as a number as a whole; no value otherwise.
std::optional<double> NumberOfText(const QString& text)
{
    bool ok = false;
    // The text is trimmed first and has to convert completely, so " 801 " gives 801, while "80A"
    // and an empty text give no value. Callers test the optional before comparing.
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Whether some rows cover the track's section and subject class, and none
// of them holds its grade (AF, AG).
bool GradeOutsideCoveringRows(const plausi::RuleRows& rows, const LeaverTrack& t, const char16_t* gradeFrom,
                              const char16_t* gradeTo)
{
    // The column positions are looked up once, ahead of the loop. Only the grade columns vary by
    // caller, which is how AF and AG share this search over differently named columns.
    const int sglFrom = rows.fieldIndex(QStringLiteral("SGL_Von"));
    const int sglTo = rows.fieldIndex(QStringLiteral("SGL_Bis"));
    const int fkFrom = rows.fieldIndex(QStringLiteral("FK_Von"));
    const int fkTo = rows.fieldIndex(QStringLiteral("FK_Bis"));
    const int jgFrom = rows.fieldIndex(QString::fromUtf16(gradeFrom));
    const int jgTo = rows.fieldIndex(QString::fromUtf16(gradeTo));
    // Tells "no row speaks about this track" from "rows speak, but not for its grade". With
    // covering rows for grades 05 to 07, a track in 06 returns false at once, one in 09 reaches
    // the end and returns true, and a track without a covering row returns false and is not judged
    // here.
    bool covered = false;
    for (int i = 0; i < rows.count(); ++i) {
        if (!InTextRange(t.V51SGL, rows.text(i, sglFrom), rows.text(i, sglTo))
            || !InTextRange(t.V51FKNEU, rows.text(i, fkFrom), rows.text(i, fkTo)))
            continue;
        covered = true;
        if (InTextRange(t.V51JG, rows.text(i, jgFrom), rows.text(i, jgTo)))
            return false;
    }
    return covered;
}

// Like the other checks, it answers true when the track passes. The condition stands left of the
// ||, so Fail runs only when the condition does not hold, and its result becomes the answer.
bool AA41(LeaverRun& run, const LeaverTrack& t)
{
    return RuleHolds(Rules(run, u"GliederungFlag12"), QStringLiteral("SGL"), t.V51SGL) || Fail(run, "AA41");
}

bool AA40(LeaverRun& run, const LeaverTrack& t)
{
    return RuleHolds(Rules(run, u"ZulJahrgaenge"), QStringLiteral("Jahrgang"), t.V51JG) || Fail(run, "AA40");
}

bool AA421(LeaverRun& run, const LeaverTrack& t)
{
    // The first three of exactly five characters must lie above 100 and at most at 900: "10105"
    // passes with 101, "90005" with 900, while "10005" fails with 100. Any other length fails here
    // and in AA422 alike.
    if (t.V51FKNEU.size() == 5)
        if (const std::optional<double> v = NumberOfText(t.V51FKNEU.left(3)); v && *v > 100 && *v <= 900)
            return true;
    return Fail(run, "AA421");
}

bool AA422(LeaverRun& run, const LeaverTrack& t)
{
    // The last two characters are read as a number: "10105" gives 5 and passes, "101-1" gives -1
    // and fails, and letters give no value and fail.
    if (t.V51FKNEU.size() == 5)
        if (const std::optional<double> v = NumberOfText(t.V51FKNEU.right(2)); v && *v >= 0)
            return true;
    return Fail(run, "AA422");
}

bool AA44A(LeaverRun& run, const LeaverTrack& t)
{
    // Both foci are looked up in tables of their own but share one finding, so a track with two
    // wrong foci is reported once.
    if (RuleHolds(Rules(run, u"FoerderschwerpunktFlag24"), QStringLiteral("FSP"), t.V51FSP)
        && RuleHolds(Rules(run, u"Foerderschwerpunkt2Flag24"), QStringLiteral("FSP2"), t.V51FSP2))
        return true;
    return Fail(run, "AA44A");
}

bool AA44B(LeaverRun& run, const LeaverTrack& t)
{
    // An empty or non-numeric text leaves ok false and fails, so a missing mark does not pass as
    // 0.
    bool ok = false;
    const int v = t.V51SBH.trimmed().toInt(&ok);
    return (ok && (v == -1 || v == 0)) || Fail(run, "AA44B");
}

bool AC(LeaverRun& run, const LeaverTrack& t)
{
    LeaverRunData& d = run.extra();
    // The separator keeps the parts apart: without it "1" with "23" and "12" with "3" would build
    // the same key and share one cached count.
    const QString key = t.V51SGL + u'\x1f' + d.fachklasseFks + u'\x1f' + d.fachklasseAp;
    auto known = d.officeSubjectClasses.constFind(key);
    // The database is asked only for a key not met before in this run. The section is split for
    // the query, so "A01" asks for BKAnlage "A" and BKTyp "01".
    if (known == d.officeSubjectClasses.cend()) {
        // A count that fails answers -1 and is reported once per run: the
        // tracks of the same key fail alike without asking again.
        const int n = d.domain.count(
            run.app, run.app.db.KeyTablesDb.get(),
            QStringLiteral("Gliederung INNER JOIN Fachklasse ON Gliederung.BKIndex = Fachklasse.BKIndex"),
            QStringLiteral("SF = ? AND BKAnlage = ? AND BKTyp = ? AND FKS = ? AND AP = ? AND (Fachklasse.Flag = '1' Or "
                           "Fachklasse.Flag = '2')"),
            {run.app.school.SchoolForm, t.V51SGL.left(1), t.V51SGL.right(2), d.fachklasseFks, d.fachklasseAp});
        // insert returns an iterator to the new entry, so the line below reads a found and a fresh
        // count in the same way.
        known = d.officeSubjectClasses.insert(key, n);
    }
    return *known > 0 || Fail(run, "AC");
}

bool AE(LeaverRun& run, const LeaverTrack& t)
{
    // The count includes the track itself, so 1 is the normal answer and 2 means a second track
    // with the same section, subject class, grade, foci and V51SBH.
    const std::optional<int> n = CountTracksWithKey(run,
                                                    {{"V51SGL", t.V51SGL},
                                                     {"V51FKNEU", t.V51FKNEU},
                                                     {"V51JG", t.V51JG},
                                                     {"V51FSP", t.V51FSP},
                                                     {"V51FSP2", t.V51FSP2}},
                                                    true, t.V51SBH);
    // A count that fails finds no duplicate.
    return !n || *n <= 1 || Fail(run, "AE");
}

bool AF(LeaverRun& run, const LeaverTrack& t)
{
    return !GradeOutsideCoveringRows(Rules(run, u"RA4_Fehler"), t, u"JGT_Von", u"JGT_Bis") || Fail(run, "AF");
}

bool AG(LeaverRun& run, const LeaverTrack& t)
{
    return !GradeOutsideCoveringRows(Rules(run, u"AG_Fehler2"), t, u"JG_Von", u"JG_Bis") || Fail(run, "AG");
}

bool AN(LeaverRun& run, const LeaverTrack& t)
{
    const QString& form = run.app.school.SchoolForm;
    // Needs V51SBH "-1" together with an empty focus in form BK or the focus "XX" in form SB;
    // other school forms pass whatever the focus.
    const bool fails = t.V51SBH == u"-1"
                       && ((form == u"BK" && t.V51FSP.isEmpty()) || (form == u"SB" && t.V51FSP == u"XX"));
    return !fails || Fail(run, "AN");
}

bool AO(LeaverRun& run, const LeaverTrack& t)
{
    if (core::IsCollegeWithoutFocusOfSpecialClasses(run.app.school.CurrentSchoolNumber))
        return true;
    // A subject class that is no number is no finding.
    const std::optional<double> fks = NumberOfText(run.extra().fachklasseFks);
    // Above 800 and up to 900 a focus is required: with an empty focus 801 and 900 fail, while 800
    // and 901 pass.
    const bool fails = fks && *fks > 800 && *fks <= 900 && t.V51FSP.isEmpty();
    return !fails || Fail(run, "AO");
}

bool AP(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.SchoolForm != u"SB")
        return true;
    // Asked for form SB only: a track without a trackCode passes, and one that has it needs a
    // focus.
    return run.extra().trackCode.isEmpty() || !t.V51FSP.isEmpty() || Fail(run, "AP");
}

bool AR(LeaverRun& run, const LeaverTrack& t)
{
    return !(IsOneOf(t.V51FSP, {u"SH", u"SG", u"LB"}) && t.V51SBH == u"-1") || Fail(run, "AR");
}

bool AT(LeaverRun& run, const LeaverTrack& t)
{
    const plausi::RuleRows& tj = Rules(run, u"TJ_Fehler");
    const int fsp1 = tj.fieldIndex(QStringLiteral("FSP1"));
    const int fsp2 = tj.fieldIndex(QStringLiteral("FSP2"));
    // The rows are the pairs of foci that pass, compared for equality and not as ranges. If the
    // table gives no rows, every track fails.
    for (int i = 0; i < tj.count(); ++i)
        if (tj.text(i, fsp1) == t.V51FSP && tj.text(i, fsp2) == t.V51FSP2)
            return true;
    return Fail(run, "AT");
}

bool AG51(LeaverRun& run, const LeaverTrack& t)
{
    const core::SchoolContext& s = run.app.school;
    const QString& lookup = run.extra().lookupSchoolNumber;
    QList<KeyClause> key;
    // The three branches choose what makes two tracks the same. The adult education college leaves
    // V51SBH out of the comparison, so tracks differing only there count as duplicates; the other
    // two keep it in.
    bool withSbh = true;
    if (s.IsAdultEducationCollege) {
        key = {{"V51JG", t.V51JG}, {"V51SFZ", t.V51SFZ}};
        if (core::IsCollegeWithOwnRules(lookup))
            key.append({"V51FKNEU", t.V51FKNEU});
        withSbh = false;
    } else if (s.IsWaldorfSchool) {
        key = {{"V51JG", t.V51JG}};
        if (core::IsWaldorfSchoolWithOwnRules(lookup))
            key += QList<KeyClause>{{"V51SGL", t.V51SGL}, {"V51FKNEU", t.V51FKNEU}};
        key += QList<KeyClause>{{"V51FSP", t.V51FSP}, {"V51FSP2", t.V51FSP2}};
    } else {
        key = {{"V51JG", t.V51JG}, {"V51SGL", t.V51SGL}, {"V51FSP", t.V51FSP}, {"V51FSP2", t.V51FSP2}};
    }
    // As in AE, one hit is the track itself, and a count without a result raises no finding.
    const std::optional<int> n = CountTracksWithKey(run, key, withSbh, t.V51SBH);
    return !n || *n <= 1 || Fail(run, "AG51");
}

bool BA40(LeaverRun& run, const LeaverTrack& t)
{
    return RuleHolds(Rules(run, u"BA40_Fehler"), QStringLiteral("JG"), t.V51JG) || Fail(run, "BA40");
}

bool BA401(LeaverRun& run, const LeaverTrack& t)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    // The form mark is tested before the database is asked, so a value other than G, K or R fails
    // without a query.
    if (!IsOneOf(t.V51SFZ, {u"G", u"K", u"R"}))
        return Fail(run, "BA401");
    LeaverRunData& d = run.extra();
    const int n = d.domain.count(run.app, run.app.db.AdminDb.get(), QStringLiteral("WeitereSF"),
                                 QStringLiteral("SNR = ? AND SGL = ?"), {d.lookupSchoolNumber, t.V51SGL});
    // Here a failed count does end as a finding, because its -1 is not above 0; AE and AG51 let
    // such a track pass.
    return n > 0 || Fail(run, "BA401");
}

}  // namespace

const QList<LeaverCheckEntry>& TrackKeyChecks()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The checks are local to this source, so a new one is reachable from outside only once
    // it is entered here.
    static const QList<LeaverCheckEntry> checks = {
        {"AA41", AA41},   {"AA40", AA40}, {"AA421", AA421}, {"AA422", AA422},
        {"AA44A", AA44A}, {"AA44B", AA44B}, {"AC", AC},     {"AE", AE},
        {"AF", AF},       {"AG", AG},     {"AN", AN},       {"AO", AO},
        {"AP", AP},       {"AR", AR},     {"AT", AT},       {"AG51", AG51},
        {"BA40", BA40},   {"BA401", BA401},
    };
    return checks;
}

}  // namespace surveys::scd012::checks
