// The combination of a class's codes against the office's combination
// tables loaded for the school, single combinations fixed in the rules,
// the share of foreign pupils in classes of kind "SG", and the address
// mark against the school's addresses and the class's other part classes.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;

namespace {

// Gives the first character of K81P, so "ab" becomes "a", and an empty text stays empty. CA1 and
// CE test it against the table's Parall_Von and Parall_Bis range.
QString ParallelInitial(const ClassCheckRow& c)
{
    return c.K81P.isEmpty() ? QString() : c.K81P.left(1);
}

// Whether some row of the table covers the value in the named range, and
// whether some such row admits the class as well.
template <typename Admits>
std::pair<bool, bool> CoveredAndAdmitted(const plausi::RuleRows* rows, const QString& value, const QString& from,
                                         const QString& to, Admits&& admits)
{
    bool covered = false;
    // Without a table nothing counts as covered. CA1, CD and CE let the row pass in that case,
    // because they fail only on a value that some row covers.
    if (!rows)
        return {false, false};
    for (int i = 0; i < rows->count(); ++i) {
        // The range comes first, so the callback is asked only about rows that cover the value and
        // needs no range test of its own.
        if (!Within(value, rows->text(i, from), rows->text(i, to)))
            continue;
        covered = true;
        // The first admitting row settles the answer. If the loop runs out, covered may still be
        // true, and that pair of true and false is what callers turn into a failure.
        if (admits(i))
            return {true, true};
    }
    return {covered, false};
}

bool AttachedTrack(const ClassRun& run, const QString& track)
{
    const core::SchoolContext& s = run.app.school;
    // The loop stops at the smaller of the stored count and the list's real size, so a count
    // larger than the list can't lead to an index outside it.
    for (int i = 0; i < s.AttachedSchoolFormCount && i < s.AttachedSchoolForms.size(); ++i)
        if (s.AttachedSchoolForms.at(i).SGL == track)
            return true;
    return false;
}

// The rows of Satz02 with the address mark and the kind of the first, asked
// once per mark.
const std::pair<int, QString>& AddressOfMark(ClassRun& run, const QString& mark)
{
    ClassRunData& d = run.extra();
    auto it = d.addressMarks.constFind(mark);
    // ES1 and ES2 share this store: whichever meets a mark first runs both queries, and later rows
    // with the same mark are answered from memory. A count of -1 is stored like any other.
    if (it == d.addressMarks.cend()) {
        core::App& app = run.app;
        // The placeholders are filled by position, so params must keep the school number first and
        // the mark second. Count and lookup use the same criteria and therefore speak of the same
        // rows.
        const QString criteria = QStringLiteral("zSNR = ? And B02Merkmal = ?");
        const QVariantList params{app.school.CurrentSchoolNumber, mark};
        const int count = d.domain.count(app, app.db.SurveyDb.get(), QStringLiteral("Satz02"), criteria, params);
        const QString kind =
            d.domain.lookup(app, app.db.SurveyDb.get(), QStringLiteral("B02Art"), QStringLiteral("Satz02"), criteria,
                            params);
        // The result of the insertion is taken over as the iterator, so both paths end on a valid
        // entry. The returned reference points into the store; ES1 and ES2 read it at once, before
        // another mark can be added.
        it = d.addressMarks.insert(mark, {count, kind});
    }
    return *it;
}

}  // namespace

bool CA1(ClassRun& run, const ClassCheckRow& c)
{
    // Only rows without a part class are compared; part classes go through CE, which also takes
    // K81JGT into account.
    if (!c.K81TK.isEmpty())
        return true;
    const core::SchoolContext& s = run.app.school;
    const plausi::RuleRows* rows = Rows(run, u"CA1_Fehler");
    const QString initial = ParallelInitial(c);
    const auto [covered, admitted] =
        CoveredAndAdmitted(rows, c.K81JG, QStringLiteral("Jg_Kurzbez_Von"), QStringLiteral("Jg_Kurzbez_Bis"), [&](int i) {
            // The grade is already covered here. From this point a mismatch rejects only this
            // table row, and the search goes on with the next row covering the grade.
            if (!Within(initial, rows->text(i, QStringLiteral("Parall_Von")), rows->text(i, QStringLiteral("Parall_Bis"))))
                return false;
            if (rows->text(i, QStringLiteral("SGL")) != c.K81SGL || rows->text(i, QStringLiteral("Klassenart")) != c.K81KART
                || rows->text(i, QStringLiteral("OF")) != c.K81OF)
                return false;
            // The focus and K81SBH count only at special-needs and Waldorf schools, the subject
            // class only at Waldorf schools. Elsewhere a table row admits the class whatever it
            // holds in those columns.
            if (s.IsSpecialNeedsSchool || s.IsWaldorfSchool) {
                if (rows->text(i, QStringLiteral("FSP1")) != c.K81FSP || rows->integer(i, QStringLiteral("SBH")) != c.K81SBH)
                    return false;
            }
            if (s.IsWaldorfSchool && rows->text(i, QStringLiteral("Fachklasse")) != c.K81FK)
                return false;
            return true;
        });
    if (!covered)
        return true;  // the table says nothing about the grade
    return admitted ? true : Fail(run, "CA1");
}

// Works like CA1 but with semester ranges, and compares the whole of K81P with BKZ instead of its
// first letter. Coverage is ignored on purpose: a K81JG that no row covers fails here, while CA1
// would let it pass.
bool CA1AdultEducation(ClassRun& run, const ClassCheckRow& c)
{
    const plausi::RuleRows* rows = Rows(run, u"CA1_Fehler_WB");
    const auto [covered, admitted] =
        CoveredAndAdmitted(rows, c.K81JG, QStringLiteral("Sem_Von"), QStringLiteral("Sem_Bis"), [&](int i) {
            return rows->text(i, QStringLiteral("BKZ")) == c.K81P && rows->text(i, QStringLiteral("Fachklasse")) == c.K81FK
                   && rows->text(i, QStringLiteral("OF")) == c.K81OF;
        });
    (void)covered;
    return admitted ? true : Fail(run, "CA1");
}

bool CB(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"H ", u"V "}))
        return true;
    return c.K81JG == u"10" && c.K81KART == u"SG" ? Fail(run, "CB") : true;
}

bool CC(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsSpecialNeedsSchool)
        return true;
    // The structure R00 is reserved for the schools that core lists as having tracks. The school
    // is identified by lookupSchoolNumber from the run's extra data.
    return c.K81SGL == u"R00" && !core::IsSpecialNeedsSchoolWithTracks(run.extra().lookupSchoolNumber) ? Fail(run, "CC") : true;
}

bool CD(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.IsAdultEducationCollege)
        return true;
    const plausi::RuleRows* rows = Rows(run, u"CD_Fehler");
    const auto [covered, admitted] =
        CoveredAndAdmitted(rows, c.K81JGT, QStringLiteral("JG_Von"), QStringLiteral("JG_Bis"), [&](int i) {
            return rows->text(i, QStringLiteral("FSP")) == c.K81FSP && rows->integer(i, QStringLiteral("SBH")) == c.K81SBH;
        });
    // A K81JGT outside all ranges of the table passes. The check fails only if some row covers it
    // and none of those rows has the same focus and K81SBH.
    return covered && !admitted ? Fail(run, "CD") : true;
}

bool CD1(ClassRun& run, const ClassCheckRow& c)
{
    if (In(run.app.school.SchoolFormNumber, {u"25", u"30", u"85", u"87", u"88"}))
        return true;
    // The two second focuses accept different first ones: EZ and SB go with LB but not with GB. So
    // EZ with LB passes and EZ with GB fails. Other values of K81FSP2, an empty one included,
    // pass.
    const bool fails =
        (c.K81FSP2 == u"GB" && !In(c.K81FSP, {u"BL", u"GH", u"KB", u"SG", u"SH"}))
        || (c.K81FSP2 == u"LB" && !In(c.K81FSP, {u"BL", u"EZ", u"GH", u"KB", u"SB", u"SG", u"SH"}));
    return fails ? Fail(run, "CD1") : true;
}

bool CE(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81JGT.isEmpty())
        return true;
    const bool waldorf = run.app.school.IsWaldorfSchool;
    const plausi::RuleRows* rows = Rows(run, u"CE_Fehler");
    const QString initial = ParallelInitial(c);
    // Coverage is decided by K81JGT, while the class's own grade K81JG is one of the conditions
    // for admission. A K81JG outside the row's range therefore rejects the row instead of leaving
    // the class unjudged.
    const auto [covered, admitted] =
        CoveredAndAdmitted(rows, c.K81JGT, QStringLiteral("JG_Von"), QStringLiteral("JG_Bis"), [&](int i) {
            // Waldorf schools need the same subject class as the table row. Other schools can be
            // admitted only by rows whose Fachklasse is empty, so a row meant for a certain
            // subject class never admits them.
            const QString subjectClass = rows->text(i, QStringLiteral("Fachklasse"));
            return Within(c.K81JG, rows->text(i, QStringLiteral("Jg_Kurzbez_Von")), rows->text(i, QStringLiteral("Jg_Kurzbez_Bis")))
                   && Within(initial, rows->text(i, QStringLiteral("Parall_Von")), rows->text(i, QStringLiteral("Parall_Bis")))
                   && rows->text(i, QStringLiteral("SGL")) == c.K81SGL
                   && (waldorf ? subjectClass == c.K81FK : subjectClass.isEmpty())
                   && rows->text(i, QStringLiteral("Klassenart")) == c.K81KART && rows->text(i, QStringLiteral("OF")) == c.K81OF
                   && rows->text(i, QStringLiteral("FSP1")) == c.K81FSP;
        });
    return covered && !admitted ? Fail(run, "CE") : true;
}

bool CF(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    bool fails = false;
    // The first matching school kind decides, and other schools keep fails at false. Special-needs
    // schools are asked only about focuses in the rule table, Waldorf schools about every focus
    // that isn't blank, and adult-education colleges about tracks, with C07 and the kinds FOR and
    // GKR exempt.
    if (s.IsSpecialNeedsSchool)
        fails = InRuleTable(run, u"FoerderschwerpunktFlag12", c.K81FSP) && !AttachedFocus(run, c.K81FSP);
    else if (s.IsWaldorfSchool)
        fails = !Blank(c.K81FSP) && !AttachedFocus(run, c.K81FSP);
    else if (s.IsAdultEducationCollege && !In(s.SchoolKindCode, {u"FOR", u"GKR"}))
        fails = c.K81SGL != u"C07" && InRuleTable(run, u"GliederungFlag14", c.K81SGL) && !AttachedTrack(run, c.K81SGL);
    return fails ? Fail(run, "CF") : true;
}

bool CG(ClassRun& run, const ClassCheckRow& c)
{
    // The form code is compared with its trailing blank; "S" alone would count as another form and
    // end the check here. A focus attached to the school passes whatever its number of pupils.
    if (run.app.school.SchoolForm != u"S " || AttachedFocus(run, c.K81FSP))
        return true;
    ClassRunData& d = run.extra();
    auto it = d.focusPupils.constFind(c.K81FSP);
    // The sum is asked once per focus and then reused, since every row with that focus needs the
    // same number.
    if (it == d.focusPupils.cend()) {
        core::App& app = run.app;
        const double sum = d.domain.sum(app, app.db.SurveyDb.get(), QStringLiteral("K81S"), QStringLiteral("Satz81"),
                                        QStringLiteral("zSNR = ? And K81FSP = ?"),
                                        {app.school.CurrentSchoolNumber, c.K81FSP});
        it = d.focusPupils.insert(c.K81FSP, static_cast<int>(sum));
    }
    // The limit applies to the whole school, not to the class: two classes with 2 and 3 pupils in
    // a focus that isn't attached give 5, and both rows fail. A sum of 4 passes.
    return *it > 4 ? Fail(run, "CG") : true;
}

bool CH(ClassRun& run, const ClassCheckRow& c)
{
    const QString& form = run.app.school.SchoolForm;
    const bool tenth = c.K81JG == u"10" || c.K81JGT == u"10";
    // Each school form has its own exceptions for grade 10. With structure H, a blank focus and
    // class type 1B the row passes at SK, which admits 1A, 1B and AB, but fails at "R ", which
    // admits 1A alone.
    const bool fails =
        (In(form, {u"H ", u"V "}) && c.K81SGL != u"R" && tenth && c.K81KART == u"RK" && c.K81FSP.isEmpty())
        || (form == u"SK" && tenth && c.K81SGL == u"H" && Blank(c.K81FSP) && !In(c.K81KART, {u"1A", u"1B", u"AB"}))
        || (form == u"R " && tenth && c.K81SGL == u"H" && Blank(c.K81FSP) && c.K81KART != u"1A");
    return fails ? Fail(run, "CH") : true;
}

bool CI(ClassRun& run, const ClassCheckRow& c)
{
    const QString& form = run.app.school.SchoolForm;
    // Looks at both focuses of the row, so a code in K81FSP2 weighs as much as one in K81FSP.
    const auto focus = [&](std::initializer_list<const char16_t*> codes) {
        return In(c.K81FSP, codes) || In(c.K81FSP2, codes);
    };
    bool fails = false;
    // GB and LB are barred from all upper-school grades at PS, GE and GY. FW is graded: "13" bars
    // both, "12" only GB, so LB in "12" passes there.
    if (In(form, {u"PS", u"GE", u"GY"}))
        fails = UpperSchoolGrade(c.K81JGT) && focus({u"GB", u"LB"});
    else if (form == u"FW")
        fails = (c.K81JGT == u"13" && focus({u"GB", u"LB"})) || (c.K81JGT == u"12" && focus({u"GB"}));
    return fails ? Fail(run, "CI") : true;
}

bool DAL1(ClassRun& run, const ClassCheckRow& c)
{
    // Only the blank or first part class is judged, because the sums below take in the whole class
    // group and would otherwise report the same class once for each part.
    if (!In(run.app.school.SchoolForm,
            {u"G ", u"H ", u"V ", u"S ", u"R ", u"PS", u"SK", u"GE", u"GY", u"SR", u"SG"})
        || !(Blank(c.K81TK) || c.K81TK == u"01") || c.K81KART != u"SG")
        return true;
    int pupils = 0;
    int foreign = 0;
    for (const ClassCheckRow& r : run.extra().classGroupRows) {
        pupils += r.K81S;
        foreign += r.K81AL;
    }
    // The share is tested by multiplication, which needs no guard against a class without pupils:
    // 0 is not below 0, so it passes. With 20 pupils the limit is 15: 15 foreign pupils pass and
    // 14 fail.
    return static_cast<double>(foreign) < 0.75 * pupils ? Fail(run, "DAL1") : true;
}

bool ES1(ClassRun& run, const ClassCheckRow& c)
{
    // An unanswered question (-1) passes.
    return AddressOfMark(run, c.K81ADKZ).first == 0 ? Fail(run, "ES1") : true;
}

bool ES2(ClassRun& run, const ClassCheckRow& c)
{
    // An empty kind passes here, since a mark without any address is the matter of ES1. Otherwise
    // only the kinds 1 and 9 are accepted.
    const QString& kind = AddressOfMark(run, c.K81ADKZ).second;
    return !kind.isEmpty() && kind != u"1" && kind != u"9" ? Fail(run, "ES2") : true;
}

bool ES3(ClassRun& run, const ClassCheckRow& c)
{
    // Starting from part class 01 alone reports a class with differing marks at its first part
    // rather than at every row.
    if (run.app.school.IsAdultEducationCollege || c.K81TK != u"01" || UpperSchoolGrade(c.K81JG))
        return true;
    for (const ClassCheckRow* r : RowsOfClass(run, c))
        if (r->K81ADKZ != c.K81ADKZ)
            return Fail(run, "ES3");
    return true;
}

namespace {

// CA1 only when the grade and the parallel letter were admitted; adult-
// education colleges compare with their own table.
bool CA1Runs(ClassRun& run, const ClassCheckRow&)
{
    // This reads results already recorded for the row, so BA410 and BA411 have to run before CA1.
    return !run.failed(QStringLiteral("BA410")) && !run.failed(QStringLiteral("BA411"));
}

bool CA1RunsGeneral(ClassRun& run, const ClassCheckRow& c)
{
    return !run.app.school.IsAdultEducationCollege && CA1Runs(run, c);
}

bool CA1RunsAdultEducation(ClassRun& run, const ClassCheckRow& c)
{
    return run.app.school.IsAdultEducationCollege && CA1Runs(run, c);
}

bool CERuns(ClassRun& run, const ClassCheckRow&)
{
    // BA440 must have run before CE for the same reason: its failure keeps CE from reporting the
    // row a second time.
    return !run.app.school.IsAdultEducationCollege && !run.failed(QStringLiteral("BA440"));
}

}  // namespace

const QList<ClassCheck>& CodeCombinationChecks()
{
    // Built on the first call and kept, so the returned reference stays valid. CA1 stands here
    // twice under one code; its two guards exclude each other by school kind, so a row is judged
    // by one of them at most. Entries without a guard test the school, where it matters, in their
    // own bodies.
    static const QList<ClassCheck> checks = {
        {"CA1", CA1, CA1RunsGeneral},
        {"CA1", CA1AdultEducation, CA1RunsAdultEducation},
        {"CB", CB},
        {"CC", CC},
        {"CD", CD},
        {"CD1", CD1},
        {"CE", CE, CERuns},
        {"CF", CF},
        {"CG", CG},
        {"CH", CH},
        {"CI", CI},
        {"DAL1", DAL1},
        {"ES1", ES1},
        {"ES2", ES2},
        {"ES3", ES3},
    };
    return checks;
}

}  // namespace surveys::kld::checks
