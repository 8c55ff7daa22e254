// Schools that teach several branches (U71BG) side by side: the group
// kinds "01", "02" and "91", the branches of class lessons and of grade
// "05", subjects that only some schools may teach and the one-letter
// subjects, against the school's master record, its further school forms
// in the school directory, its classes and the pupil lines of the unit.
// What the checks ask of the databases is read once per run with the
// school bound: nothing of it changes while the run goes on.
#include "surveys/uvd/checks/TeachingClassRules.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

bool JetEquals(const QString& text, const char* value)
{
    return platform::db::compareJetText(text, QLatin1String(value)) == 0;
}

// The school's rows of WeitereSF whose trimmed SGL is one of the codes
// (the condition is this file's own text); -1 when the count fails.
int FurtherBranches(TeachingRun& run, const QString& condition)
{
    QHash<QString, int>& counts = run.extra().directoryCounts;
    auto it = counts.find(condition);
    if (it == counts.end()) {
        core::App& app = run.app;
        const int n = run.extra().domain.count(app, app.db.SchoolDirectoryDb.get(),
                                               u"SELECT SNR FROM WeitereSF WHERE SNR = ? And (" + condition + u')',
                                               {app.school.CurrentSchoolNumber});
        it = counts.insert(condition, n);
    }
    return *it;
}

// None of the further branches ST, RH7, GRH (a failed count counts as
// having them).
bool WithoutStRh7Grh(TeachingRun& run)
{
    return FurtherBranches(run, QStringLiteral("Trim(SGL) = 'ST' Or Trim(SGL) = 'RH7' Or Trim(SGL) = 'GRH'")) == 0;
}

bool NoOrBlankAnswer(const QString& answer)
{
    return answer == u"0" || HoldsOnlyBlanks(answer);
}

// The unit's pupil lines with a group kind, as the database compares it.
bool UnitHasPupilLineOfGroupKind(TeachingRun& run, const LessonCheckRow& l, const char* groupKind)
{
    for (const qsizetype i : UnitOf(run, l.U71UENR).otherLines) {
        const LessonCheckRow& other = run.records().at(i);
        if (EqualsLatin1(other.U71ZM, "F") && JetEquals(other.U71AG, groupKind))
            return true;
    }
    return false;
}

// USE1: the group kinds "01" and "02" need pupil lines.
bool USE1(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"SK", "GM"}) || !IsMain(l) || UnitHasStudentLine(run, l.U71UENR))
        return true;
    if (!IsAny(l.U71AG, {"01", "02"}) || !WithoutStRh7Grh(run))
        return true;
    return Fails(run, "USE1");
}

// USE2: the group kinds "01" and "02" pair up within the unit.
bool USE2(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"SK", "GM"}) || !IsMain(l) || !IsAny(l.U71AG, {"01", "02"}) || !WithoutStRh7Grh(run))
        return true;
    if (!UnitHasStudentLine(run, l.U71UENR))
        return Fails(run, "USE2");
    const char* partner = EqualsLatin1(l.U71AG, "01") ? "02" : "01";
    return UnitHasPupilLineOfGroupKind(run, l, partner) ? true : Fails(run, "USE2");
}

// USE4: a pupil line of the main line's branch has the main line's group
// kind or none.
bool USE4(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"H ", "R ", "SK", "GE", "GM"}) || !IsMain(l) || !UnitHasStudentLine(run, l.U71UENR)
        || IsAny(l.U71AG, {"01", "02", "13", "16"}))
        return true;
    for (const qsizetype i : UnitOf(run, l.U71UENR).otherLines) {
        const LessonCheckRow& other = run.records().at(i);
        if (EqualsLatin1(other.U71ZM, "F") && !HoldsOnlyBlanks(other.U71AG) && other.U71AG != l.U71AG && other.U71BG == l.U71BG)
            return Fails(run, "USE4");
    }
    return true;
}

// The school's classes of the grades "07" to "10" with the focus "LB", as
// the database compares the texts.
bool HasLbClasses(TeachingRun& run)
{
    for (const LessonClassRow& c : run.extra().ClassRows) {
        const bool grade = JetEquals(c.K81JG, "07") || JetEquals(c.K81JG, "08") || JetEquals(c.K81JG, "09")
                           || JetEquals(c.K81JG, "10") || JetEquals(c.K81JGT, "07") || JetEquals(c.K81JGT, "08")
                           || JetEquals(c.K81JGT, "09") || JetEquals(c.K81JGT, "10");
        if (grade && (JetEquals(c.K81FSP, "LB") || JetEquals(c.K81FSP2, "LB")))
            return true;
    }
    return false;
}

// USEAL: the subjects of the work-life track need the combined track or a
// class of learning support.
bool USEAL(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(run.app.school.SchoolForm, "R "))
        return true;
    if (!NoOrBlankAnswer(SchoolAnswer(run, QStringLiteral("B01RPlusH"))) || HasLbClasses(run))
        return true;
    if (!(EqualsLatin1(l.U71ZM, "H") || EqualsLatin1(l.U71ZM, "F")) || !(EqualsLatin1(l.U71BG, "R01") || HoldsOnlyBlanks(l.U71BG))
        || !IsAny(l.U71FACH, {"AH", "AT", "AW", "WX", "WY", "WZ"}))
        return true;
    return Fails(run, "USEAL");
}

// USTAL: the group kind "91" needs the school's answer on it.
bool USTAL(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"H ", "R ", "SK", "GE", "GM", "GY"}) || !(EqualsLatin1(l.U71ZM, "H") || EqualsLatin1(l.U71ZM, "F"))
        || !EqualsLatin1(l.U71AG, "91"))
        return true;
    return NoOrBlankAnswer(SchoolAnswer(run, QStringLiteral("B01TAL"))) ? Fails(run, "USTAL") : true;
}

// US: the one-letter subjects belong to the branches H and R of a school
// that has them as further branches.
bool US(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(run.app.school.SchoolForm, "SK") || !(EqualsLatin1(l.U71ZM, "H") || EqualsLatin1(l.U71ZM, "F")))
        return true;
    const QString subject = IsMain(l) ? l.U71FACH : FindUnitMainLine(run, l.U71UENR).U71FACH;
    const int haRa = FurtherBranches(run, QStringLiteral("Trim(SGL) = 'HA' Or Trim(SGL) = 'RA'"));
    if (haRa != 0 && IsAny(TrimBlanks(l.U71BG), {"H", "R"}))
        return true;
    return IsAny(subject, {"C", "F", "G", "H", "I", "K", "L", "N", "O", "R", "S", "T", "Z"}) ? Fails(run, "US")
                                                                                             : true;
}

// USF1: a class lesson's branch is its class's; a missing class is UKA's.
bool USF1(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"GE", "GY", "H ", "R ", "SK", "GM"}) || !IsMain(l) || UnitHasStudentLine(run, l.U71UENR))
        return true;
    if (l.U71JG.isEmpty() || EqualsLatin1(l.U71JG, "98") || l.U71FREMD != 0 || l.U71P.isEmpty())
        return true;
    // The classes whose K81JG followed by K81P is the line's key, found by
    // that key.
    TeachingRunData& d = run.extra();
    if (!d.classesByGradeAndParallel) {
        d.classesByGradeAndParallel.emplace();
        for (qsizetype i = 0; i < d.ClassRows.size(); ++i)
            (*d.classesByGradeAndParallel)[d.ClassRows.at(i).K81JG + d.ClassRows.at(i).K81P].append(i);
    }
    const auto classes = d.classesByGradeAndParallel->constFind(l.U71JG + l.U71P);
    if (classes == d.classesByGradeAndParallel->cend())
        return true;
    const QString branch = TrimBlanks(l.U71BG);
    for (const qsizetype i : *classes)
        if (TrimBlanks(d.ClassRows.at(i).K81SGL) == branch)
            return true;
    return Fails(run, "USF1");
}

// USF3: grade "05" is taught without branch.
bool USF3(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(run.app.school.SchoolForm, "SK") || !EqualsLatin1(l.U71JG, "05") || HoldsOnlyBlanks(l.U71BG))
        return true;
    return Fails(run, "USF3");
}

}  // namespace

const TeachingCheckGroup& BranchChecks()
{
    static const TeachingCheckGroup group{
        {
            {"USE1", USE1}, {"USE2", USE2}, {"USE4", USE4}, {"USEAL", USEAL},
            {"USTAL", USTAL}, {"US", US},   {"USF1", USF1}, {"USF3", USF3},
        },
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks
