// The part classes of a vocational class against each other, its track,
// subject class and organisation form against the office's rule tables,
// and its origin rows against the origin rule tables (main survey).
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/OriginCheckHelpers.h"
#include "surveys/kld/checks/VocationalCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;
using plausi::data::OriginCheckRow;

namespace {

using Check = bool (*)(ClassRun&, const ClassCheckRow&);
using vocational::TrainingStart;
using vocational::Vocational;

bool PrisonSchool(ClassRun& run, const ClassCheckRow&)
{
    return run.app.school.IsPrisonSchool;
}

// Gate of RK, whose limits on class size are not applied to schools of form SB.
bool NotSpecialNeedsCollege(ClassRun& run, const ClassCheckRow&)
{
    return run.app.school.SchoolForm != u"SB";
}

// Among the siblings of the given tracks, whether one has an organisation
// form of the first list and one of the second.
bool SiblingsMix(const ClassRun& run, const ClassCheckRow& c, bool withA13,
                 std::initializer_list<const char16_t*> first, std::initializer_list<const char16_t*> second,
                 bool secondIsRest)
{
    bool inFirst = false;
    bool inSecond = false;
    for (const ClassCheckRow* s : vocational::Siblings(run, c)) {
        // Siblings on other tracks are passed over entirely, so their organisation form can
        // neither cause nor prevent a mix.
        if (!TrainingStart(s->K81SGL) && !(withA13 && s->K81SGL == u"A13"))
            continue;
        const bool isFirst = In(s->K81OF, first);
        inFirst = inFirst || isFirst;
        // With secondIsRest the second list is not read, and whatever is outside the first counts
        // as second. Otherwise a form in neither list is ignored: for RD, "A" beside "E" is no
        // mix.
        inSecond = inSecond || (secondIsRest ? !isFirst : In(s->K81OF, second));
    }
    // The two hits may come from different siblings, and with the lists used here they must, as no
    // form stands on both sides.
    return inFirst && inSecond;
}

bool GradeDiffers(const ClassRun& run, const ClassCheckRow& c)
{
    // Compares the siblings with the class and not with each other; a sibling on another track may
    // have a different grade.
    for (const ClassCheckRow* s : vocational::Siblings(run, c))
        if (TrainingStart(s->K81SGL) && s->K81JGT != c.K81JGT)
            return true;
    return false;
}

// The origin rule checks run only when the run holds origin rows at all.
bool OriginRowsLoaded(const ClassRun& run)
{
    return !run.extra().originRows.isEmpty();
}

// Per origin row of the class: SL, SM and SN when rows of their table cover
// the class, the origin row fails when no covering row admits it.
template <typename Covers, typename Admits>
bool CoverThenMatch(ClassRun& run, const ClassCheckRow& c, const char* code, QStringView loader, Covers&& covers,
                    Admits&& admits)
{
    if (!OriginRowsLoaded(run))
        return true;
    const plausi::RuleRows* rows = Rows(run, loader);
    if (!rows)
        return true;
    // Which rule rows cover the class does not depend on the origin row, so they are picked once
    // and then tried for each origin row.
    QVector<int> covering;
    for (int i = 0; i < rows->count(); ++i)
        if (covers(*rows, i))
            covering.append(i);
    // A class that no rule row covers has no rule to break, and passes whatever its origins are.
    if (covering.isEmpty())
        return true;
    return origins::RecordPerRow(
        run, origins::OriginRowsOfClass(run, c), code,
        [&](const OriginCheckRow& o) {
            // One admitting row is enough. If rows 3 and 7 cover the class and 7 admits the
            // origin, it passes; if neither does, it is recorded.
            for (int i : covering)
                if (admits(*rows, i, o))
                    return false;
            return true;
        },
        origins::InfoF);
}

// An origin kind of a rule row and of an origin row are the same kind
// whatever blanks follow them: the program stores kinds as "V " beside
// rule tables that write "V".
bool SameKind(const QString& ruleKind, const QString& originKind)
{
    return ruleKind.trimmed() == originKind.trimmed();
}

// SO and SP: a row listing the origin's first value must list its pair.
bool ListedPair(ClassRun& run, const ClassCheckRow& c, const char* code, QStringView loader, bool byForm)
{
    if (!OriginRowsLoaded(run))
        return true;
    const plausi::RuleRows* rows = Rows(run, loader);
    if (!rows)
        return true;
    // The columns are found by name, so their order in the two tables does not matter.
    const int formField = rows->fieldIndex(QStringLiteral("HSF"));
    const int kindField = rows->fieldIndex(QStringLiteral("HART"));
    return origins::RecordPerRow(
        run, origins::OriginRowsOfClass(run, c), code,
        [&](const OriginCheckRow& o) {
            bool listed = false;
            for (int i = 0; i < rows->count(); ++i) {
                // For SO the form is the leading value and the kind its partner; for SP it is the
                // other way round. Kinds go through SameKind in both roles.
                const bool first =
                    byForm ? rows->text(i, formField) == o.K82SF : SameKind(rows->text(i, kindField), o.K82KART);
                if (!first)
                    continue;
                listed = true;
                if ((byForm ? SameKind(rows->text(i, kindField), o.K82KART) : rows->text(i, formField) == o.K82SF))
                    return false;
            }
            // Reached when no row held the full pair. An origin whose leading value is not in the
            // table passes; one that is listed, but with other partners, fails.
            return listed;
        },
        origins::InfoF);
}

}  // namespace

bool KC(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"SB" || c.K81FSP == u"XX")
        return true;
    // The first focus has to be attached to the school, while the second is tested only when it is
    // filled in.
    return OnceIf(run, "KC", !AttachedFocus(run, c.K81FSP) || (!Blank(c.K81FSP2) && !AttachedFocus(run, c.K81FSP2)));
}

bool PA(ClassRun& run, const ClassCheckRow& c)
{
    const QVector<const ClassCheckRow*> siblings = vocational::Siblings(run, c);
    // Starting j behind i compares each pair once and keeps a part class from being compared with
    // itself.
    for (qsizetype i = 0; i < siblings.size(); ++i)
        for (qsizetype j = i + 1; j < siblings.size(); ++j) {
            const ClassCheckRow& a = *siblings[i];
            const ClassCheckRow& b = *siblings[j];
            // Two part classes are duplicates when all seven fields agree; their numbers of pupils
            // are not compared. The first such pair ends the check.
            if (a.K81SGL == b.K81SGL && a.K81FK == b.K81FK && a.K81OF == b.K81OF && a.K81JGT == b.K81JGT
                && a.K81FSP == b.K81FSP && a.K81FSP2 == b.K81FSP2 && a.K81SBH == b.K81SBH)
                return Fail(run, "PA");
        }
    return true;
}

bool PB(ClassRun& run, const ClassCheckRow& c)
{
    const QVector<const ClassCheckRow*> siblings = vocational::Siblings(run, c);
    // Comparing with the first sibling is enough to find a difference among them. With no siblings
    // the body is not entered, so first() is not called on an empty vector.
    for (const ClassCheckRow* s : siblings)
        if (s->K81LEHK != siblings.first()->K81LEHK)
            return Fail(run, "PB");
    return true;
}

bool RA1(ClassRun& run, const ClassCheckRow& c)
{
    return OnceIf(run, "RA1", !vocational::OccupationListed(run, c.K81SGL, c.K81FK, vocational::OccupationFlag::Offered));
}

bool RA2(ClassRun& run, const ClassCheckRow& c)
{
    // The table lists allowed ranges of track and organisation form, and both must fit in the same
    // row. Without the table nothing can fit and the check fails, where RA4 passes without its
    // own.
    const plausi::RuleRows* rows = Rows(run, u"RA2_Fehler");
    if (rows)
        for (int i = 0; i < rows->count(); ++i)
            if (Within(c.K81SGL, rows->text(i, 0), rows->text(i, 1))
                && Within(c.K81OF, rows->text(i, 2), rows->text(i, 3)))
                return true;
    return Fail(run, "RA2");
}

bool RA4(ClassRun& run, const ClassCheckRow& c)
{
    const plausi::RuleRows* rows = Rows(run, u"RA4_Fehler");
    if (!rows)
        return true;
    bool covered = false;
    for (int i = 0; i < rows->count(); ++i) {
        if (!Within(c.K81SGL, rows->text(i, 0), rows->text(i, 1))
            || !Within(c.K81FK, rows->text(i, 2), rows->text(i, 3)))
            continue;
        // Several rows may cover the same track and subject class, so a grade outside one range
        // does not fail at once; a later row can still hold it.
        if (Within(c.K81JGT, rows->text(i, 4), rows->text(i, 5)))
            return true;
        covered = true;
    }
    // A track and subject class without a row pass. With a single covering row for grades 01 to
    // 03, grade 02 passes and 04 fails.
    return OnceIf(run, "RA4", covered);
}

bool RB(ClassRun& run, const ClassCheckRow& c)
{
    return OnceIf(run, "RB", SiblingsMix(run, c, true, {u"A", u"C", u"I"}, {}, true));
}

bool RC1(ClassRun& run, const ClassCheckRow& c)
{
    // Judges schools of form number 30, where a difference in grade fails at any size; RC2 takes
    // form number 88 and adds a limit on pupils.
    if (run.app.school.SchoolFormNumber != u"30")
        return true;
    return OnceIf(run, "RC1", GradeDiffers(run, c));
}

bool RC2(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolFormNumber != u"88")
        return true;
    int pupils = 0;
    for (const ClassCheckRow* s : vocational::Siblings(run, c))
        if (TrainingStart(s->K81SGL))
            pupils += s->K81S;
    // Different grades are accepted up to 3 pupils, counted over the siblings on training start
    // tracks: a total of 3 passes, 4 fails.
    return OnceIf(run, "RC2", GradeDiffers(run, c) && pupils > 3);
}

bool RD(ClassRun& run, const ClassCheckRow& c)
{
    // Nine forms on one side, three on the other; track A13 is counted along with the training
    // start tracks.
    return OnceIf(run, "RD",
                  SiblingsMix(run, c, true, {u"B", u"D", u"O", u"G", u"H", u"U", u"K", u"L", u"M"},
                              {u"E", u"F", u"P"}, false));
}

bool RF(ClassRun& run, const ClassCheckRow& c)
{
    // A K81JVA other than 0 is accepted on these eight tracks alone; the check is gated to prison
    // schools.
    return OnceIf(run, "RF",
                  c.K81JVA != 0
                      && !In(c.K81SGL, {u"A01", u"A02", u"A03", u"A04", u"A12", u"A13", u"B06", u"B07"}));
}

bool RH(ClassRun& run, const ClassCheckRow& c)
{
    // Organisation forms K, L and M belong to the training start tracks, so on another track they
    // fail.
    return OnceIf(run, "RH", !TrainingStart(c.K81SGL) && In(c.K81OF, {u"K", u"L", u"M"}));
}

bool RI(ClassRun& run, const ClassCheckRow& c)
{
    // Within a training start class K, L and M must not stand beside the forms of the second list.
    // Track A13 is left out here, unlike in RB and RD.
    return OnceIf(run, "RI",
                  SiblingsMix(run, c, false, {u"K", u"L", u"M"},
                              {u"A", u"C", u"I", u"B", u"D", u"O", u"E", u"F", u"P", u"G", u"H", u"U", u"V", u"T"},
                              false));
}

bool RK(ClassRun& run, const ClassCheckRow& c)
{
    // The sum below covers the whole class, so it is judged once, at part class A.
    if (c.K81TK.trimmed() != u"A")
        return true;
    bool any = false;
    int pupils = 0;
    for (const ClassCheckRow& g : run.extra().classGroupRows) {
        // Part classes marked -1 in K81JVA do not enter the sum, nor do rows of another class key.
        if (g.K81XYKL != c.K81XYKL || g.K81JVA == -1)
            continue;
        any = true;
        pupils += g.K81S;
    }
    // From 5 to 44 pupils pass, so 4 and 45 fail. The flag keeps a class whose rows were all
    // skipped from failing with a sum of 0.
    return OnceIf(run, "RK", any && (pupils < 5 || pupils > 44));
}

bool SC(ClassRun& run, const ClassCheckRow& c)
{
    // Judges grades "02" to "06" with at least 4 pupils; the grades are compared as texts.
    if (!(c.K81JGT.compare(u"01") > 0 && c.K81JGT.compare(u"07") < 0 && c.K81S > 3))
        return true;
    for (const OriginCheckRow* o : origins::OriginRowsOfClass(run, c))
        if (o->K82KART == u"V")
            return true;
    return Fail(run, "SC");
}

bool SE(ClassRun& run, const ClassCheckRow& c)
{
    // Kinds V and W require the origin form to be the track of the class itself; other kinds may
    // come from any form.
    return origins::RecordPerRow(
        run, origins::OriginRowsOfClass(run, c), "SE",
        [&](const OriginCheckRow& o) { return o.K82SF != c.K81SGL && In(o.K82KART, {u"V", u"W"}); },
        origins::InfoB);
}

bool SL(ClassRun& run, const ClassCheckRow& c)
{
    // Columns 0 to 3 hold the ranges of track and grade that cover the class, column 4 the origin
    // form admitted for them.
    return CoverThenMatch(
        run, c, "SL", u"SL_Fehler",
        [&](const plausi::RuleRows& r, int i) {
            return Within(c.K81SGL, r.text(i, 0), r.text(i, 1))
                   && Within(c.K81JGT, r.text(i, 2), r.text(i, 3));
        },
        [](const plausi::RuleRows& r, int i, const OriginCheckRow& o) { return r.text(i, 4) == o.K82SF; });
}

bool SM(ClassRun& run, const ClassCheckRow& c)
{
    return CoverThenMatch(
        run, c, "SM", u"SM_Fehler",
        [&](const plausi::RuleRows& r, int i) {
            // The grade must equal column 2 here, where SL and SN have a range; the admitted kind
            // therefore stands in column 3.
            return Within(c.K81SGL, r.text(i, 0), r.text(i, 1)) && r.text(i, 2) == c.K81JGT;
        },
        [](const plausi::RuleRows& r, int i, const OriginCheckRow& o) { return SameKind(r.text(i, 3), o.K82KART); });
}

bool SN(ClassRun& run, const ClassCheckRow& c)
{
    // Covers the class as SL does, but column 4 holds an origin kind, compared without regard to
    // blanks around it.
    return CoverThenMatch(
        run, c, "SN", u"SN_Fehler",
        [&](const plausi::RuleRows& r, int i) {
            return Within(c.K81SGL, r.text(i, 0), r.text(i, 1))
                   && Within(c.K81JGT, r.text(i, 2), r.text(i, 3));
        },
        [](const plausi::RuleRows& r, int i, const OriginCheckRow& o) { return SameKind(r.text(i, 4), o.K82KART); });
}

bool SO(ClassRun& run, const ClassCheckRow& c)
{
    return ListedPair(run, c, "SO", u"SO_Fehler", true);
}

bool SP(ClassRun& run, const ClassCheckRow& c)
{
    return ListedPair(run, c, "SP", u"SP_Fehler", false);
}

bool SQ(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81SGL != u"C06")
        return true;
    // Only origins from C06 itself are held to kind W; rows from other forms pass.
    for (const OriginCheckRow* o : origins::OriginRowsOfClass(run, c))
        if (o->K82SF == c.K81SGL && o->K82KART.trimmed() != u"W")
            return Fail(run, "SQ");
    return true;
}

const QList<ClassCheck>& VocationalRuleChecks()
{
    // KC, PA, RA1 and the other entries without a third field have no condition beyond the wrapper
    // and their own code. The checks on origin rows, SC to SQ, all carry the main survey
    // condition.
    static const QList<ClassCheck> checks = {
        {"KC", Vocational<KC>},
        {"KLD", Vocational<KLD>},
        {"PA", Vocational<PA>},
        {"PB", Vocational<PB>, MainSurvey},
        {"RA1", Vocational<RA1>},
        {"RA2", Vocational<RA2>},
        {"RA4", Vocational<RA4>},
        {"RB", Vocational<RB>},
        {"RC1", Vocational<RC1>},
        {"RC2", Vocational<RC2>},
        {"RD", Vocational<RD>},
        {"RF", Vocational<RF>, PrisonSchool},
        {"RH", Vocational<RH>},
        {"RI", Vocational<RI>},
        {"RK", Vocational<RK>, NotSpecialNeedsCollege},
        {"SC", Vocational<SC>, MainSurvey},
        {"SE", Vocational<SE>, MainSurvey},
        {"SL", Vocational<SL>, MainSurvey},
        {"SM", Vocational<SM>, MainSurvey},
        {"SN", Vocational<SN>, MainSurvey},
        {"SO", Vocational<SO>, MainSurvey},
        {"SP", Vocational<SP>, MainSurvey},
        {"SQ", Vocational<SQ>, MainSurvey},
    };
    return checks;
}

}  // namespace surveys::kld::checks
