// The counts of each origin row of a class (a complete row, and pupils,
// female and foreign pupils that agree with each other), the pairs of
// origin school form and origin kind the office's combination tables
// admit, and a few dependencies between a class and its origin rows.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/OriginCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;
using namespace origins;

namespace {

// "Herkunftschulform <K82SF> Herk.-Art <K82KART>"
QString InfoG(const OriginCheckRow& o)
{
    // This text differs from the one of InfoH only in the spelling of its first word. FB uses this
    // one and FD1 the other, so merging the two would change a message.
    return u"Herkunftschulform " + o.K82SF + u" Herk.-Art " + o.K82KART;
}

// "HerkunftsSchulform <K82SF> Herk.-Art <K82KART>"
QString InfoH(const OriginCheckRow& o)
{
    return u"HerkunftsSchulform " + o.K82SF + u" Herk.-Art " + o.K82KART;
}

}  // namespace

// The function handed to RecordPerRow answers true for a row that breaks the rule, not for one
// that keeps it. The row checks below follow the same sense, so a condition copied from a rule
// text has to be negated first.
bool FB(ClassRun& run, const ClassCheckRow& c)
{
    // Complete: form and kind both filled with pupils, or both empty without.
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FB",
        [](const OriginCheckRow& o) {
            // Nothing is trimmed here, so a form or kind made of blanks counts as filled.
            const bool form = !o.K82SF.isEmpty();
            const bool kind = !o.K82KART.isEmpty();
            // A filled row is reported at exactly 0 pupils; a negative count gets through here and
            // is caught by FA4.
            if (form && kind)
                return o.K82S == 0;
            if (!form && !kind)
                return o.K82S > 0;
            // Just one of form and kind is filled, which is a finding whatever the number of
            // pupils.
            return true;
        },
        InfoG);
}

bool FC1(ClassRun& run, const ClassCheckRow& c)
{
    // Equal counts pass: a row of 8 pupils, 8 of them female, is in order, while 8 and 9 is a
    // finding. FC2, FD1 and FD2 compare their pairs with the same strictness.
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FC1", [](const OriginCheckRow& o) { return o.K82S < o.K82SW; }, InfoD);
}

bool FC2(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FC2", [](const OriginCheckRow& o) { return o.K82AL < o.K82ALW; }, InfoD);
}

bool FD1(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FD1", [](const OriginCheckRow& o) { return o.K82S < o.K82AL; }, InfoH);
}

bool FD2(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FD2", [](const OriginCheckRow& o) { return o.K82SW < o.K82ALW; }, InfoD);
}

bool FD3(ClassRun& run, const ClassCheckRow& c)
{
    // Compares what remains after taking off the female pupils on both sides. With 10 pupils, 6
    // female, 5 foreign and 0 foreign female, FC1, FC2, FD1 and FD2 all pass, yet 10 - 6 = 4 is
    // less than 5 - 0 = 5, so only this check finds the contradiction.
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FD3",
        [](const OriginCheckRow& o) { return o.K82S - o.K82SW < o.K82AL - o.K82ALW; }, InfoD);
}

namespace {

bool WaldorfOrSpecialNeeds(const ClassRun& run)
{
    // For these schools a rule row must also carry the structure of the class (SGL against
    // K81SGL); for the others the column SGL is ignored.
    return run.app.school.IsWaldorfSchool || run.app.school.IsSpecialNeedsSchool;
}

// The columns of FF_Fehler that the three rules read.
struct CombinationColumns {
    // Column positions are resolved once per check, so the loops over the table do not search for
    // names again. FF reads the short range, FG the grade range, and FGF both.
    int shortFrom, shortTo, gradeFrom, gradeTo, structure, form, kind;
    explicit CombinationColumns(const plausi::RuleRows& r)
        : shortFrom(r.fieldIndex(QStringLiteral("Jg_Kurzbez_Von"))),
          shortTo(r.fieldIndex(QStringLiteral("Jg_Kurzbez_Bis"))),
          gradeFrom(r.fieldIndex(QStringLiteral("JG_Von"))),
          gradeTo(r.fieldIndex(QStringLiteral("JG_Bis"))),
          structure(r.fieldIndex(QStringLiteral("SGL"))),
          form(r.fieldIndex(QStringLiteral("HSF"))),
          kind(r.fieldIndex(QStringLiteral("HART")))
    {
    }
};

// The rows of FF_Fehler that apply to the class decide: none applies and
// every origin row passes; else an origin row (general key) passes only
// when an applicable row lists its pair of school form and kind.
template <typename Applies>
bool CombinationCheck(ClassRun& run, const ClassCheckRow& c, const char* code, Applies&& applies)
{
    // Without the table there is nothing to judge by, and the class passes.
    const plausi::RuleRows* rows = Rows(run, u"FF_Fehler");
    if (!rows)
        return true;
    const CombinationColumns col(*rows);
    // The table is filtered once for the class, because whether a rule row applies does not depend
    // on the origin row. The origin rows are then compared with this short list only.
    QVector<int> applicable;
    for (int i = 0; i < rows->count(); ++i)
        if (applies(*rows, col, i))
            applicable.append(i);
    // This return is needed: with an empty list the function below would answer true for each
    // origin row and report them all.
    if (applicable.isEmpty())
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), code,
        [&](const OriginCheckRow& o) {
            // Form and kind must match within the same rule row. If the applicable rows list G
            // with 11 and R with 12, an origin row of G with 12 is a finding although both values
            // occur.
            for (int i : applicable)
                if (rows->text(i, col.form) == o.K82SF && rows->text(i, col.kind) == o.K82KART)
                    return false;
            return true;
        },
        InfoD);
}

}  // namespace

bool FF(ClassRun& run, const ClassCheckRow& c)
{
    const QString& g = c.K81JG;
    const bool structured = WaldorfOrSpecialNeeds(run);
    // The function passed on answers for rule row i whether it applies to the class; false means
    // the row is left out, not that the class fails.
    return CombinationCheck(run, c, "FF", [&](const plausi::RuleRows& r, const CombinationColumns& col, int i) {
        if (!Within(g, r.text(i, col.shortFrom), r.text(i, col.shortTo)))
            return false;
        if (structured)
            return !EntryGrade(g) && r.text(i, col.structure) == c.K81SGL;
        // This does not depend on the rule row: for 1E and 2E no row applies and FF passes. FGF
        // takes up those grades with the opposite condition, so the two never judge the same class
        // by the table.
        return !In(g, {u"1E", u"2E"});
    });
}

bool FG(ClassRun& run, const ClassCheckRow& c)
{
    const QString& g = c.K81JG;
    const bool structured = WaldorfOrSpecialNeeds(run);
    return CombinationCheck(run, c, "FG", [&](const plausi::RuleRows& r, const CombinationColumns& col, int i) {
        // The range is tested with K81JGT, but the entry grades below are still recognised by
        // K81JG.
        if (!Within(c.K81JGT, r.text(i, col.gradeFrom), r.text(i, col.gradeTo)))
            return false;
        if (structured)
            return !EntryGrade(g) && r.text(i, col.structure) == c.K81SGL;
        return !In(g, {u"1E", u"2E"});
    });
}

bool FGF(ClassRun& run, const ClassCheckRow& c)
{
    const QString& g = c.K81JG;
    const bool structured = WaldorfOrSpecialNeeds(run);
    return CombinationCheck(run, c, "FGF", [&](const plausi::RuleRows& r, const CombinationColumns& col, int i) {
        // Both ranges must hold, the short one for K81JG and the other for K81JGT, so a rule row
        // admitted by FF's range alone is not enough here.
        if (!Within(g, r.text(i, col.shortFrom), r.text(i, col.shortTo))
            || !Within(c.K81JGT, r.text(i, col.gradeFrom), r.text(i, col.gradeTo)))
            return false;
        if (structured)
            return EntryGrade(g) && r.text(i, col.structure) == c.K81SGL;
        return In(g, {u"1E", u"2E"});
    });
}

bool FFAdultEducation(ClassRun& run, const ClassCheckRow& c)
{
    // The three tables form a chain: zähler of a course row points to ID_Zähler of the form rows,
    // and zähler of a form row to ID_Zähler of the kind rows. If one table is absent, the class
    // passes.
    const plausi::RuleRows* courses = Rows(run, u"FF_Fehler1_WB");
    const plausi::RuleRows* forms = Rows(run, u"FF_Fehler2_WB");
    const plausi::RuleRows* kinds = Rows(run, u"FF_Fehler3_WB");
    if (!courses || !forms || !kinds)
        return true;
    const int semFrom = courses->fieldIndex(QStringLiteral("Sem_Von"));
    const int semTo = courses->fieldIndex(QStringLiteral("Sem_Bis"));
    const int course = courses->fieldIndex(QStringLiteral("BKZ"));
    const int organisation = courses->fieldIndex(QStringLiteral("OF"));
    const int courseLink = courses->fieldIndex(QStringLiteral("zähler"));
    const int formId = forms->fieldIndex(QStringLiteral("ID_Zähler"));
    const int form = forms->fieldIndex(QStringLiteral("HSF"));
    const int formLink = forms->fieldIndex(QStringLiteral("zähler"));
    const int kindId = kinds->fieldIndex(QStringLiteral("ID_Zähler"));
    const int kind = kinds->fieldIndex(QStringLiteral("HART"));

    // The class is covered by a semester range; the links of the rows of
    // its course and organisation form open the chain.
    bool covered = false;
    QVector<int> links;
    for (int i = 0; i < courses->count(); ++i) {
        if (!Within(c.K81JG, courses->text(i, semFrom), courses->text(i, semTo)))
            continue;
        // Set before course and organisation form are compared. A class inside a semester range
        // whose course is not listed is therefore covered but has no links, and each of its origin
        // rows becomes a finding; a class outside every range passes.
        covered = true;
        if (courses->text(i, course) == c.K81P && courses->text(i, organisation) == c.K81OF)
            links.append(courses->integer(i, courseLink));
    }
    if (!covered)
        return true;
    const auto chainFound = [&](const OriginCheckRow& o) {
        // Only the first character of the origin kind takes part in the comparison. For example,
        // link 5 leads to a form row with ID 5 and the origin form, its link 9 to a kind row with
        // ID 9 and kind A, and an origin kind AY is found.
        const QString firstKind = o.K82KART.left(1);
        for (int link : links)
            for (int j = 0; j < forms->count(); ++j) {
                // A matching form row without a fitting kind does not end the search; further form
                // rows and links are still tried.
                if (forms->integer(j, formId) != link || forms->text(j, form) != o.K82SF)
                    continue;
                const int next = forms->integer(j, formLink);
                for (int k = 0; k < kinds->count(); ++k)
                    if (kinds->integer(k, kindId) == next && kinds->text(k, kind).trimmed() == firstKind)
                        return true;
            }
        return false;
    };
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FF", [&](const OriginCheckRow& o) { return !chainFound(o); }, InfoD);
}

namespace {

// Rule SK: the origin school keeps one of the eight structures that lead
// into grade 7 of a secondary school; asked once per number and run. A
// question that fails finds nothing to report.
std::optional<bool> KeepsSecondaryStructure(ClassRun& run, const QString& number)
{
    // The answer is kept as 1 for yes, 0 for no and -1 for a failed question. Storing the failure
    // too means that it is not asked again for the same number.
    ClassRunData& d = run.extra();
    auto it = d.originSecondaryStructures.constFind(number);
    if (it == d.originSecondaryStructures.cend()) {
        const int n = d.domain.count(
            run.app, run.app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
            QStringLiteral("SNR = ? And Trim(SGL) In ('GY7', 'H7', 'R7', 'RA', 'HA', 'SKG', 'SKH', 'SKR')"), {number});
        it = d.originSecondaryStructures.insert(number, n < 0 ? -1 : (n > 0 ? 1 : 0));
    }
    if (*it < 0)
        return std::nullopt;
    return *it > 0;
}

}  // namespace

bool FGSK1(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!(In(s.SchoolForm, {u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GY", u"SR", u"SG"}) || s.IsSpecialNeedsSchool
          || s.IsWaldorfSchool))
        return true;
    // A class without a part-class mark is judged by K81JG, a part class by K81JGT.
    const bool main = Blank(c.K81TK);
    if (!(main ? In(c.K81JG, {u"07", u"08"}) : In(c.K81JGT, {u"07", u"08"})))
        return true;
    bool failed = false;
    for (const OriginCheckRow* o : OriginRowsOfGeneralKey(run, c)) {
        if (o->K82KART != u"00" || !In(o->K82SF, {u"SE", u"GM"}))
            continue;
        const std::optional<bool> keeps = KeepsSecondaryStructure(run, o->K82SNR);
        // A failed question has no value and must not be read as a no, so both conditions are
        // needed. The flag collects the rows, and the class gets one finding however many of them
        // fail.
        if (keeps && !*keeps)
            failed = true;
    }
    return failed ? Fail(run, "FGSK1") : true;
}

bool FH(ClassRun& run, const ClassCheckRow& c)
{
    // The rule binds only a class whose pupils are all female. With 20 of 20 in the class, an
    // origin row of 8 pupils and 7 female ones is a finding; with 20 and 19 no row is looked at.
    // FI starts from the same condition.
    if (c.K81S != c.K81SW)
        return true;
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FH", [](const OriginCheckRow& o) { return o.K82S != o.K82SW; }, InfoF);
}

bool FI(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81S != c.K81SW)
        return true;
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FI", [](const OriginCheckRow& o) { return o.K82AL != o.K82ALW; }, InfoF);
}

bool FJ1(ClassRun& run, const ClassCheckRow& c)
{
    // Rows of the form AS must count all their pupils as foreign: 3 pupils with 2 foreign ones is
    // a finding. FJ2 asks the same of the female counts.
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FJ1",
        [](const OriginCheckRow& o) { return o.K82SF == u"AS" && o.K82S != o.K82AL; }, InfoD);
}

bool FJ2(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FJ2",
        [](const OriginCheckRow& o) { return o.K82SF == u"AS" && o.K82SW != o.K82ALW; }, InfoD);
}

bool FJ3(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    const bool waldorfOfKindA = s.SchoolKindCode == u"A" && s.IsWaldorfSchool;
    // Waldorf schools are excluded here, so they reach the rule only through the line above, with
    // school kind A.
    const bool ordinary = s.SchoolFormNumber != u"85" && !s.IsSpecialNeedsSchool && !s.IsAdultEducationCollege
                          && !s.IsVocationalCollege && !s.IsWaldorfSchool;
    if (!waldorfOfKindA && !ordinary)
        return true;
    // Only a class without a focus is judged; for it a single origin row of form S is enough to
    // fail, and the search stops there.
    if (!Blank(c.K81FSP))
        return true;
    for (const OriginCheckRow* o : OriginRowsOfGeneralKey(run, c))
        if (o->K82SF.trimmed() == u"S")
            return Fail(run, "FJ3");
    return true;
}

namespace {

bool Passed(const ClassRun& run, const char* code)
{
    // This tells only that no failure is recorded, not that the check ran, which is why FJ3Runs
    // also asks ran(). The checks named by the callers must have been worked before, or the answer
    // means nothing.
    return !run.failed(QString::fromLatin1(code));
}

bool AdultEducationCombinationRuns(ClassRun& run, const ClassCheckRow& c)
{
    return OriginBlock(run, c) && run.app.school.IsAdultEducationCollege && Passed(run, "BA410")
           && Passed(run, "FA2") && Passed(run, "FA3");
}

// A part-class mark of one blank counts as filled.
bool CombinationRuns(ClassRun& run, const ClassCheckRow& c)
{
    return OriginBlock(run, c) && !run.app.school.IsAdultEducationCollege && Passed(run, "BA410")
           && Passed(run, "FA2") && c.K81TK.isEmpty();
}

bool PartClassCombinationRuns(ClassRun& run, const ClassCheckRow& c)
{
    // The test of the part-class mark is the exact opposite of that in CombinationRuns, so a class
    // goes to FF or to FG but not to both.
    return OriginBlock(run, c) && !run.app.school.IsAdultEducationCollege && Passed(run, "BA440")
           && Passed(run, "FA2") && !c.K81TK.isEmpty();
}

bool EntryCombinationRuns(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    // FF takes its range from K81JG and waits for BA410, FG takes its range from K81JGT and waits
    // for BA440. FGF uses both ranges and so waits for both checks.
    return OriginBlock(run, c) && !s.IsAdultEducationCollege && Passed(run, "BA410") && Passed(run, "BA440")
           && Passed(run, "FA2") && EntryGrade(c.K81JG)
           && (In(s.SchoolForm, {u"G ", u"V ", u"PS"}) || s.IsWaldorfSchool || s.IsSpecialNeedsSchool);
}

// FJ3 runs only for a class for which FA21 ran and passed: a class whose
// origin numbers FA100 rejected skips FA21, and with it FJ3, rather than
// inherit the outcome of another class.
bool FJ3Runs(ClassRun& run, const ClassCheckRow& c)
{
    return OriginBlock(run, c) && run.ran(QStringLiteral("FA21")) && Passed(run, "FA21");
}

}  // namespace

const QList<ClassCheck>& OriginCountChecks()
{
    // FF stands here twice under one code. The conditions of the two entries exclude each other by
    // IsAdultEducationCollege, so at most one of them runs for a class; loosening either would let
    // both record under FF.
    static const QList<ClassCheck> checks = {
        {"FB", FB, OriginBlock},   {"FC1", FC1, OriginBlock}, {"FC2", FC2, OriginBlock},
        {"FD1", FD1, OriginBlock}, {"FD2", FD2, OriginBlock}, {"FD3", FD3, OriginBlock},
        {"FF", FFAdultEducation, AdultEducationCombinationRuns},
        {"FF", FF, CombinationRuns},
        {"FG", FG, PartClassCombinationRuns},
        {"FGF", FGF, EntryCombinationRuns},
        {"FGSK1", FGSK1, OriginBlock},
        {"FH", FH, OriginBlock},   {"FI", FI, OriginBlock},   {"FJ1", FJ1, OriginBlock},
        {"FJ2", FJ2, OriginBlock}, {"FJ3", FJ3, FJ3Runs},
    };
    return checks;
}

}  // namespace surveys::kld::checks
