// The subject of a line against the office's subject rules: the grades,
// parallel classes and branches it may be taught in (UFN, and UHN for the
// classes behind a lesson across grades), the group kinds it goes with
// (UGN), and fixed limits of hours and subjects (UG, UH, UF1, ULF, UKL). A
// subject that its rule table does not know passes.
#include "surveys/uvd/checks/TeachingRuleLookups.h"

#include <initializer_list>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

const QString kSubjectRules = QStringLiteral("UF_Fehler_Neu");
const QString kWaldorfSubjectRules = QStringLiteral("UFN_Fehler_W");
const QString kGroupRules = QStringLiteral("UGN_Fehler");
const QString kWaldorfGroupRules = QStringLiteral("UGN_Fehler_W");

// The columns each check compares, the subject first.
const RuleFields kSubjectRuleFields{u"UF_Fehler_Neu", {u"Fach", u"JG_Von", u"JG_Bis", u"Parall_Von", u"Parall_Bis", u"BG"}};
const RuleFields kWaldorfSubjectRuleFields{u"UFN_Fehler_W", {u"Fach", u"JG_Von", u"JG_Bis", u"Bildungsbereich"}};
const RuleFields kGroupRuleFields{u"UGN_Fehler", {u"Fach", u"Gruppe"}};
const RuleFields kWaldorfGroupRuleFields{u"UGN_Fehler_W", {u"Fach", u"Gruppe", u"Bildungsbereich"}};

const RuleColumn kSubjectRuleSubjects{u"UF_Fehler_Neu", u"Fach"};
const RuleColumn kWaldorfSubjectRuleSubjects{u"UFN_Fehler_W", u"Fach"};
const RuleColumn kGroupRuleSubjects{u"UGN_Fehler", u"Fach"};
const RuleColumn kWaldorfGroupRuleSubjects{u"UGN_Fehler_W", u"Fach"};

// Whether the rule table names the subject.
bool Knows(TeachingRun& run, const RuleColumn& subjects, const QString& subject)
{
    return TableHolds(run, subjects, subject);
}

// A rule row of UF_Fehler_Neu for the subject, the grade, the parallel key
// and (where compared) the branch.
bool SubjectRuleMatches(TeachingRun& run, const QString& subject, const QString& grade, const QString* parallel,
                        const QString* branch)
{
    const plausi::RuleRows& rules = RuleTable(run, kSubjectRules);
    const RuleFieldPlaces f = FieldsOf(run, kSubjectRuleFields);
    const int fFrom = f[1], fTo = f[2], fPFrom = f[3], fPTo = f[4], fBranch = f[5];
    for (const int i : rules.rowsWith(f[0], subject)) {
        if (InTextRange(grade, rules.text(i, fFrom), rules.text(i, fTo))
            && (!parallel || InTextRange(*parallel, rules.text(i, fPFrom), rules.text(i, fPTo)))
            && (!branch || rules.text(i, fBranch) == *branch))
            return true;
    }
    return false;
}

// UFN: the subject may be taught in the line's grade, parallel class and
// branch (at Waldorf schools: grade and education area).
bool UFN(TeachingRun& run, const LessonCheckRow& l)
{
    if (IsTeamLine(l) || EqualsLatin1(l.U71JG, "JU"))
        return true;
    const core::SchoolContext& s = run.app.school;
    if (s.IsWaldorfSchool) {
        if (!Knows(run, kWaldorfSubjectRuleSubjects, l.U71FACH))
            return true;
        const plausi::RuleRows& rules = RuleTable(run, kWaldorfSubjectRules);
        const RuleFieldPlaces f = FieldsOf(run, kWaldorfSubjectRuleFields);
        const int fFrom = f[1], fTo = f[2], fArea = f[3];
        for (const int i : rules.rowsWith(f[0], l.U71FACH))
            if (InTextRange(l.U71JG, rules.text(i, fFrom), rules.text(i, fTo)) && rules.text(i, fArea) == l.U71TK)
                return true;
        return Fails(run, "UFN");
    }

    QString subject;
    QString parallel;
    if (IsMain(l)) {
        subject = l.U71FACH;
        parallel = l.U71P.left(1);
    } else if (IsPupilLine(l)) {
        subject = IsTrimmedEmpty(l.U71FACH) ? FindUnitMainLine(run, l.U71UENR).U71FACH : l.U71FACH;
        if (s.IsAdultEducationCollege)
            parallel = l.U71P;
    } else {
        return true;
    }
    if (!Knows(run, kSubjectRuleSubjects, subject))
        return true;
    const bool comparesBranch = !s.IsSpecialNeedsSchool && !s.IsAdultEducationCollege;
    return SubjectRuleMatches(run, subject, l.U71JG, &parallel, comparesBranch ? &l.U71BG : nullptr)
               ? true
               : Fails(run, "UFN");
}

// UGN: the subject goes with the line's group kind (at Waldorf schools in
// its education area).
bool UGN(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool) {
        if (!Knows(run, kWaldorfGroupRuleSubjects, l.U71FACH))
            return true;
        const plausi::RuleRows& rules = RuleTable(run, kWaldorfGroupRules);
        const RuleFieldPlaces f = FieldsOf(run, kWaldorfGroupRuleFields);
        const int fGroup = f[1], fArea = f[2];
        for (const int i : rules.rowsWith(f[0], l.U71FACH))
            if (rules.text(i, fGroup) == l.U71AG && rules.text(i, fArea) == l.U71TK)
                return true;
        return Fails(run, "UGN");
    }

    QString group = l.U71AG;
    QString subject = l.U71FACH;
    if (IsPupilLine(l)) {
        const UnitMainLine& m = FindUnitMainLine(run, l.U71UENR);
        if (IsTrimmedEmpty(group))
            group = m.U71AG;
        if (IsTrimmedEmpty(subject))
            subject = m.U71FACH;
    } else if (!IsMain(l)) {
        return true;
    }
    if (!Knows(run, kGroupRuleSubjects, subject))
        return true;
    const plausi::RuleRows& rules = RuleTable(run, kGroupRules);
    const RuleFieldPlaces f = FieldsOf(run, kGroupRuleFields);
    for (const int i : rules.rowsWith(f[0], subject))
        if (rules.text(i, f[1]) == group)
            return true;
    return Fails(run, "UGN");
}

// UHN: a lesson across grades ("JU") of a parallel class may be taught in
// the grade of every class behind it.
bool UHN(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsWaldorfSchool || s.IsAdultEducationCollege || !IsMain(l) || !EqualsLatin1(l.U71JG, "JU"))
        return true;
    if (!Knows(run, kSubjectRuleSubjects, l.U71FACH))
        return true;
    const bool atS = EqualsLatin1(s.SchoolForm, "S ");
    if (atS && IsAny(l.U71FACH, {"SU", "UU"}))
        return true;
    for (const plausi::data::LessonClassRow& c : run.extra().ClassRows) {
        if (c.K81JG != l.U71JG || c.K81P != l.U71P)
            continue;
        if (!SubjectRuleMatches(run, l.U71FACH, c.K81JGT, nullptr, atS ? nullptr : &l.U71BG))
            return Fails(run, "UHN");
    }
    return true;
}

// UG: a course at the primary and lower schools gives at most 9 lesson
// hours (405 minutes), at "S " at most 10 (450 minutes), but in the
// subjects and group kinds of longer lessons.
bool UG(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    const core::SchoolContext& s = run.app.school;
    if (IsAny(s.SchoolForm, {"G ", "H ", "V ", "PS"})) {
        if (!l.U71P.isEmpty() || EqualsLatin1(l.U71JG, "98") || IsAny(l.U71AG, {"36", "81", "82", "84", "88", "89", "90", "99"})
            || IsAny(l.U71FACH, {"AM", "BM", "CM", "EM", "GM", "IM", "LM", "MM", "NM", "OM", "PM", "QM",
                                 "RM", "SM", "TM", "UM", "UV", "XM", "YM", "ZM", "FX", "SG", "UU"}))
            return true;
        return l.U71WST > 405.0 / s.MinutesPerUnit ? Fails(run, "UG") : true;
    }
    if (EqualsLatin1(s.SchoolForm, "S ")) {
        if (IsAny(l.U71FACH, {"UU", "MY", "MX", "GU", "AL"}))
            return true;
        return l.U71WST > 450.0 / s.MinutesPerUnit ? Fails(run, "UG") : true;
    }
    return true;
}

// UH: the upper school has no group kind "00".
bool UH(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || EqualsLatin1(l.U71FACH, "XX") || !IsAny(run.app.school.SchoolForm, {"GE", "GM", "GY", "SG", "PS"}))
        return true;
    return IsAny(l.U71JG, {"11", "12", "13", "14", "EF", "Q1", "Q2"}) && EqualsLatin1(l.U71AG, "00") ? Fails(run, "UH") : true;
}

// UF1: "FU" and "SG" give at most 15 lesson hours (675 minutes) a line.
bool UF1(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (!s.IsGeneralSchool && !IsAny(s.SchoolForm, {"SR", "SG"}))
        return true;
    QString subject;
    if (IsMain(l))
        subject = l.U71FACH;
    else if (IsTeamLine(l))
        subject = FindUnitMainLine(run, l.U71UENR).U71FACH;
    else
        return true;
    if (!IsAny(subject, {"FU", "SG"}))
        return true;
    return l.U71WST > 15 * s.UnitsPerLessonHour ? Fails(run, "UF1") : true;
}

// ULF: a public school teaches no "MB".
bool ULF(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (!IsMain(l) || s.IsWaldorfSchool || !s.IsPublicSchool)
        return true;
    return EqualsLatin1(l.U71FACH, "MB") ? Fails(run, "ULF") : true;
}

// UKL: grade "00" in group kind "00" is "GU" or "MX".
bool UKL(TeachingRun& run, const LessonCheckRow& l)
{
    if (!run.app.school.IsSpecialNeedsSchool)
        return true;
    return EqualsLatin1(l.U71JG, "00") && EqualsLatin1(l.U71AG, "00") && !IsAny(l.U71FACH, {"GU", "MX"}) ? Fails(run, "UKL") : true;
}

}  // namespace

const TeachingCheckGroup& SubjectRuleChecks()
{
    static const TeachingCheckGroup group = {
        {{"UFN", UFN},
         {"UGN", UGN},
         {"UHN", UHN},
         {"UG", UG},
         {"UH", UH},
         {"UF1", UF1},
         {"ULF", ULF},
         {"UKL", UKL}},
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks
