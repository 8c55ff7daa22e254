// The order of the whole-form checks and the school-kind condition of each
// call, and the checks of the school master record. A check called in
// several blocks is one function; its own conditions apply wherever it is
// called. The blocks of general, adult-education and vocational schools
// exclude each other, as exactly one kind flag is set.
#include "surveys/kld/checks/WholeFormCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;
using namespace wholeform;

namespace {

// Looks at the survey number alone, whatever the kind of school. The call of 91w uses it bare; the
// block conditions below pair it with a kind flag.
bool MainSurvey(const core::App& app)
{
    return app.SurveyNumber == 4;
}

// Trimmed because the form can be stored padded: "S " matches after trimming, while a longer form
// such as "SX" does not. The comparison is case-sensitive.
bool SpecialNeedsFormS(const core::App& app)
{
    return app.school.SchoolForm.trimmed() == u"S";
}

// Tests one flag only, so adult-education colleges pass here as well as the schools of the general
// block. Such a college therefore gets these calls in addition to those of its own block.
bool NotVocational(const core::App& app)
{
    return !app.school.IsVocationalCollege;
}

// Three kind flags open the same block. Adult-education and vocational colleges stay outside it
// and have blocks of their own further down the sequence.
bool GeneralBlock(const core::App& app)
{
    const core::SchoolContext& s = app.school;
    return s.IsGeneralSchool || s.IsSpecialNeedsSchool || s.IsWaldorfSchool;
}

bool GeneralBlockMainSurvey(const core::App& app)
{
    return GeneralBlock(app) && MainSurvey(app);
}

// Narrows the block to two of its three kinds: a school with only IsGeneralSchool set passes
// GeneralBlock but fails here, so BC1 is not called for it.
bool GeneralBlockSpecialOrWaldorf(const core::App& app)
{
    return GeneralBlock(app) && (app.school.IsSpecialNeedsSchool || app.school.IsWaldorfSchool);
}

bool AdultEducationBlock(const core::App& app)
{
    return app.school.IsAdultEducationCollege;
}

bool AdultEducationBlockMainSurvey(const core::App& app)
{
    return AdultEducationBlock(app) && MainSurvey(app);
}

bool VocationalBlock(const core::App& app)
{
    return app.school.IsVocationalCollege;
}

bool VocationalBlockMainSurvey(const core::App& app)
{
    return VocationalBlock(app) && MainSurvey(app);
}

// B01FSP of the school's master record, as stored.
QString Focus(ClassRun& run)
{
    // A missing row or value arrives as "". AGF1, AGFHK and AGFSE let that text pass because it
    // equals none of their codes; judging a blank focus is left to AGHF.
    return MasterValue(run, QStringLiteral("B01FSP"));
}

// The check behind the condition of its call.
template <ClassFormFn Check, bool (*When)(const core::App&)>
bool Conditional(ClassRun& run)
{
    // A null condition is settled at compile time, so no null pointer is ever called. When a
    // condition does not hold the result is true, the same value the checks below return when they
    // do not apply.
    if constexpr (When != nullptr) {
        if (!When(run.app))
            return true;
    }
    return Check(run);
}

// Check and condition are template arguments so that each pair gets its own Conditional function,
// whose plain address fits into `call` without any captured state. The code is passed separately
// and the compiler does not tie it to the check: keep it equal to the code the check itself
// reports, or ClassWholeFormCodes will list a different name from the finding.
template <ClassFormFn Check, bool (*When)(const core::App&)>
constexpr ClassFormStep Step(const char* code)
{
    return {code, Check, When, Conditional<Check, When>};
}

}  // namespace

bool AGHF(ClassRun& run)
{
    return FailWhen(run, Blank(Focus(run)), "AGHF");
}

// The added criterion keeps entries whose SGL is empty or null, and one such entry is enough to
// pass. Its outer brackets matter: the text is appended to "SNR = ?", and without them the Or
// would let in rows of other schools. A count of -1, meaning it could not be taken, differs from 0
// and gives no finding.
bool AGGF(ClassRun& run)
{
    return FailWhen(run, DirectoryCount(run, QStringLiteral(" And (Not SGL <> '' or IsNull(SGL))")) == 0, "AGGF");
}

// These six focus codes must appear unchanged as FSP of at least one directory entry of the
// school. With focus "LB", a count of 0 gives the finding and a count of 1 passes. HK and SE are
// missing from the list because they stand for pairs of codes and have their own checks below.
bool AGF1(ClassRun& run)
{
    const QString focus = Focus(run);
    if (!In(focus, {u"EZ", u"GB", u"KB", u"LB", u"SB", u"KR"}))
        return true;
    // DirectoryCount puts the school number in front of the parameters, so the focus binds to the
    // second question mark. The order of criteria and parameters has to stay in step.
    return FailWhen(run, DirectoryCount(run, QStringLiteral(" And FSP = ?"), {focus}) == 0, "AGF1");
}

// HK itself is not searched for in the directory. An entry with either GH or SG satisfies it; both
// are not required.
bool AGFHK(ClassRun& run)
{
    if (Focus(run) != u"HK")
        return true;
    return FailWhen(run, DirectoryCount(run, QStringLiteral(" And (FSP = 'GH' Or FSP = 'SG')")) == 0, "AGFHK");
}

// Works like AGFHK for the focus SE, which is satisfied by an entry with either BL or SH.
bool AGFSE(ClassRun& run)
{
    if (Focus(run) != u"SE")
        return true;
    return FailWhen(run, DirectoryCount(run, QStringLiteral(" And (FSP = 'BL' Or FSP = 'SH')")) == 0, "AGFSE");
}

// Reads the master record only and stands in the sequence without a condition, so it is called for
// schools of every kind and in every survey.
bool AGIK(ClassRun& run)
{
    return FailWhen(run, Blank(MasterValue(run, QStringLiteral("B01INTKON"))), "AGIK");
}

// The order of the entries is the calling order, so moving a line changes the order of the run. A
// check may stand in several blocks with different conditions: 93z runs in any survey for the
// general block and for vocational colleges, but for adult-education colleges only in the main
// survey. A new condition must keep the blocks exclusive, or a check such as 88Z, listed in three
// of them, would run twice for one school.
const QList<ClassFormStep>& ClassWholeFormSequence()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. The entries contain only function pointers and string literals and do not depend
    // on the logged-in school; that is asked anew at each call.
    static const QList<ClassFormStep> steps = {
        // the master record of a special-needs school of the form "S "
        Step<AGHF, SpecialNeedsFormS>("AGHF"),
        Step<AGGF, SpecialNeedsFormS>("AGGF"),
        Step<AGF1, SpecialNeedsFormS>("AGF1"),
        Step<AGFHK, SpecialNeedsFormS>("AGFHK"),
        Step<AGFSE, SpecialNeedsFormS>("AGFSE"),
        // every school
        Step<AGIK, nullptr>("AGIK"),
        Step<Check90H, nullptr>("90H"),
        Step<Check91z, nullptr>("91z"),
        // every school but a vocational college
        Step<Check91H, NotVocational>("91H"),
        Step<Check93H, NotVocational>("93H"),
        Step<Check94H, NotVocational>("94H"),
        Step<Check95H, NotVocational>("95H"),
        Step<Check96H, NotVocational>("96H"),
        Step<Check99H, NotVocational>("99H"),
        Step<Check100H, NotVocational>("100H"),
        Step<Check111A, NotVocational>("111A"),
        Step<Check111B, NotVocational>("111B"),
        Step<Check111C, NotVocational>("111C"),
        Step<Check111H, NotVocational>("111H"),
        Step<Check112H, NotVocational>("112H"),
        // the main survey
        Step<Check91w, MainSurvey>("91w"),
        // general, special-needs and Waldorf schools
        Step<Check88H, GeneralBlock>("88H"),
        Step<Check88Z, GeneralBlock>("88Z"),
        Step<Check89A, GeneralBlock>("89A"),
        Step<Check89AS, GeneralBlock>("89AS"),
        Step<Check89BT, GeneralBlock>("89BT"),
        Step<Check89BTS, GeneralBlock>("89BTS"),
        Step<Check89BV, GeneralBlock>("89BV"),
        Step<Check89BVS, GeneralBlock>("89BVS"),
        Step<Check89KAB, GeneralBlock>("89KAB"),
        Step<Check89KBT, GeneralBlock>("89KBT"),
        Step<Check89KBV, GeneralBlock>("89KBV"),
        Step<Check89KR, GeneralBlock>("89KR"),
        Step<Check89SZ1, GeneralBlock>("89SZ1"),
        Step<Check89SZ2, GeneralBlock>("89SZ2"),
        Step<Check89VA, GeneralBlock>("89VA"),
        Step<Check89VBT, GeneralBlock>("89VBT"),
        Step<Check89VBV, GeneralBlock>("89VBV"),
        Step<AN3E4, GeneralBlock>("AN3E4"),
        Step<BC12, GeneralBlock>("BC12"),
        Step<BC13, GeneralBlock>("BC13"),
        Step<BC2, GeneralBlock>("BC2"),
        Step<BC41, GeneralBlock>("BC41"),
        Step<BC42, GeneralBlock>("BC42"),
        Step<BC43, GeneralBlock>("BC43"),
        Step<BC44, GeneralBlock>("BC44"),
        Step<BC46, GeneralBlock>("BC46"),
        Step<BC47, GeneralBlock>("BC47"),
        Step<BC48, GeneralBlock>("BC48"),
        Step<BC6, GeneralBlock>("BC6"),
        Step<BD4, GeneralBlock>("BD4"),
        Step<BD6, GeneralBlock>("BD6"),
        Step<BD7, GeneralBlock>("BD7"),
        Step<BD8, GeneralBlock>("BD8"),
        Step<BD9, GeneralBlock>("BD9"),
        Step<BD11, GeneralBlock>("BD11"),
        Step<BD12, GeneralBlock>("BD12"),
        Step<BF1, GeneralBlock>("BF1"),
        Step<BF2, GeneralBlock>("BF2"),
        Step<BF3, GeneralBlock>("BF3"),
        Step<BF4, GeneralBlock>("BF4"),
        Step<BZ722, GeneralBlock>("BZ722"),
        Step<BZ723, GeneralBlock>("BZ723"),
        Step<BZBG1, GeneralBlock>("BZBG1"),
        Step<BZPS1, GeneralBlock>("BZPS1"),
        Step<BZRP1, GeneralBlock>("BZRP1"),
        Step<BZRP2, GeneralBlock>("BZRP2"),
        Step<BZRP3, GeneralBlock>("BZRP3"),
        Step<CGBL, GeneralBlock>("CGBL"),
        Step<CGEZ, GeneralBlock>("CGEZ"),
        Step<CGGB, GeneralBlock>("CGGB"),
        Step<CGGH, GeneralBlock>("CGGH"),
        Step<CGKB, GeneralBlock>("CGKB"),
        Step<CGLB, GeneralBlock>("CGLB"),
        Step<CGSB, GeneralBlock>("CGSB"),
        Step<CGSG, GeneralBlock>("CGSG"),
        Step<CGSH, GeneralBlock>("CGSH"),
        Step<CGFSP, GeneralBlock>("CGFSP"),
        Step<CJX, GeneralBlock>("CJX"),
        Step<FM7, GeneralBlock>("FM7"),
        Step<FM8, GeneralBlock>("FM8"),
        Step<Check93z, GeneralBlock>("93z"),
        Step<Check93w, GeneralBlockMainSurvey>("93w"),
        Step<Check94z, GeneralBlock>("94z"),
        Step<Check94w, GeneralBlockMainSurvey>("94w"),
        Step<Check91A, GeneralBlockMainSurvey>("91A"),
        Step<Check93A, GeneralBlockMainSurvey>("93A"),
        Step<Check93B, GeneralBlockMainSurvey>("93B"),
        Step<Check94A, GeneralBlockMainSurvey>("94A"),
        Step<BC1, GeneralBlockSpecialOrWaldorf>("BC1"),
        Step<Check100z, GeneralBlockMainSurvey>("100z"),
        Step<Check100w, GeneralBlockMainSurvey>("100w"),
        Step<Check100A, GeneralBlockMainSurvey>("100A"),
        Step<Check100B, GeneralBlockMainSurvey>("100B"),
        Step<Check100C, GeneralBlockMainSurvey>("100C"),
        // adult-education colleges
        Step<BC1, AdultEducationBlock>("BC1"),
        Step<Check88H, AdultEducationBlock>("88H"),
        Step<Check88Z, AdultEducationBlock>("88Z"),
        Step<Check91A, AdultEducationBlockMainSurvey>("91A"),
        Step<Check93A, AdultEducationBlockMainSurvey>("93A"),
        Step<Check93B, AdultEducationBlockMainSurvey>("93B"),
        Step<Check93z, AdultEducationBlockMainSurvey>("93z"),
        Step<Check93w, AdultEducationBlockMainSurvey>("93w"),
        Step<Check95z, AdultEducationBlock>("95z"),
        Step<Check95w, AdultEducationBlockMainSurvey>("95w"),
        Step<Check96z, AdultEducationBlock>("96z"),
        Step<Check96w, AdultEducationBlockMainSurvey>("96w"),
        Step<Check95A, AdultEducationBlockMainSurvey>("95A"),
        Step<Check96A, AdultEducationBlockMainSurvey>("96A"),
        Step<Check99A, AdultEducationBlock>("99A"),
        Step<Check99B, AdultEducationBlockMainSurvey>("99B"),
        Step<FT1, AdultEducationBlock>("FT1"),
        Step<FT2, AdultEducationBlock>("FT2"),
        // vocational colleges
        Step<Check93z, VocationalBlock>("93z"),
        Step<Check93w, VocationalBlockMainSurvey>("93w"),
        Step<Check94z, VocationalBlockMainSurvey>("94z"),
        Step<Check94w, VocationalBlockMainSurvey>("94w"),
        Step<Check98z, VocationalBlock>("98z"),
        Step<Check98w, VocationalBlock>("98w"),
        Step<Check101z, VocationalBlock>("101z"),
        Step<Check101w, VocationalBlock>("101w"),
        Step<Check105I, VocationalBlock>("105I"),
        Step<Check105Z, VocationalBlock>("105Z"),
        Step<Check105W, VocationalBlock>("105W"),
        Step<Check107I, VocationalBlock>("107I"),
        Step<Check108I, VocationalBlock>("108I"),
        Step<Check108Z, VocationalBlock>("108Z"),
        Step<Check108W, VocationalBlock>("108W"),
        Step<Check109I, VocationalBlock>("109I"),
        Step<Check110I, VocationalBlock>("110I"),
        Step<Check111I, VocationalBlock>("111I"),
        Step<Check111W, VocationalBlock>("111W"),
        Step<Check111Z, VocationalBlock>("111Z"),
        Step<Check88Z, VocationalBlockMainSurvey>("88Z"),
    };
    return steps;
}

// Evaluates the conditions without running a check. For a vocational college outside the main
// survey whose form is not S, the list begins AGIK, 90H, 91z, 93z, 98z: the NotVocational calls
// drop out, and so do 93w, 94z and 94w, which need the main survey.
QStringList ClassWholeFormCodes(const core::App& app)
{
    QStringList codes;
    // The null test comes first because a step without a condition has no function to call. `when`
    // is the same function that Conditional tests inside `call`, so this list and the run agree on
    // which checks apply.
    for (const ClassFormStep& step : ClassWholeFormSequence())
        if (!step.when || step.when(app))
            codes.append(QString::fromLatin1(step.code));
    return codes;
}

}  // namespace surveys::kld::checks
