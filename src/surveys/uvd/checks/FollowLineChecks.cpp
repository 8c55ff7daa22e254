// How the follow lines of a unit stand to its main line and to each other
// at the schools that are not vocational colleges: a pupil line adds
// something the main line does not state, two pupil lines of a unit differ,
// a team-teaching line brings a further teacher with hours, and a unit of
// the subject "HU" has no follow lines.
#include "surveys/uvd/checks/TeachingCheckGroups.h"

#include "core/App.h"

#include <initializer_list>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

// The character at a position (from 0) as a text; empty past the end.
QString CharAt(const QString& text, qsizetype i)
{
    return i < text.size() ? text.mid(i, 1) : QString();
}

// The school forms whose pupil lines the language-course rules compare.
enum class FormRule { Plain, GroupKind, DigitCourse, BlankCourse, AdultEducation, None };

FormRule RuleOf(const QString& form)
{
    if (IsAny(form, {"G ", "V ", "S "}))
        return FormRule::Plain;
    if (form == u"H ")
        return FormRule::GroupKind;
    if (IsAny(form, {"GY", "PS", "SG", "SR"}))
        return FormRule::DigitCourse;
    if (IsAny(form, {"R ", "SK", "GE", "GM"}))
        return FormRule::BlankCourse;
    if (form == u"WB")
        return FormRule::AdultEducation;
    return FormRule::None;
}

// A subject of a language course: its first letter one of the course
// letters (an empty subject counts as one), not S3 or S4, and a digit in
// second place; with the blank rule also a blank or nothing there.
bool IsLanguageCourse(const QString& subject, bool blankRule)
{
    static const QString letters = QStringLiteral("C,F,G,H,I,K,L,N,O,R,S,T,Z");
    if (!letters.contains(CharAt(subject, 0)) || subject == u"S3" || subject == u"S4")
        return false;
    const QString second = CharAt(subject, 1);
    if (second.size() == 1 && second.at(0) >= u'0' && second.at(0) <= u'9')
        return true;
    return blankRule && (second.isEmpty() || second == u" ");
}

bool NotWaldorf(const TeachingRun& run)
{
    return !run.app.school.IsWaldorfSchool;
}

// TB001: a pupil line of a unit that is not "HU" gives its pupils (and at
// adult-education colleges its group kind, track and semester).
bool TB001(TeachingRun& run, const LessonCheckRow& l)
{
    if (!NotWaldorf(run) || !EqualsLatin1(l.U71ZM, "F") || FindUnitMainLine(run, l.U71UENR).U71FACH == u"HU")
        return true;
    const bool grade = !l.U71JG.trimmed().isEmpty();
    bool fault = false;
    if (run.app.school.IsAdultEducationCollege)
        fault = l.U71S == 0 || l.U71AG.trimmed().isEmpty() || l.U71P.trimmed().isEmpty() || !grade;
    else
        fault = (l.U71S == 0 && grade) || (l.U71S > 0 && !grade);
    return fault ? Fails(run, "TB001") : true;
}

// TB003: female pupils of a pupil line only at the forms that count them,
// and not more than its pupils.
bool TB003(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& school = run.app.school;
    if (!(school.IsGeneralSchool || school.IsSpecialNeedsSchool) || !EqualsLatin1(l.U71ZM, "F"))
        return true;
    const bool counted = IsAny(school.SchoolForm, {"GE", "GY", "PS", "SG", "GM"});
    const bool fault = counted ? l.U71SW > l.U71S : l.U71SW != 0;
    return fault ? Fails(run, "TB003") : true;
}

// TB004: a unit of the subject "HU" has no follow lines; found on its main
// line and on each of its follow lines.
bool TB004(TeachingRun& run, const LessonCheckRow& l)
{
    if (!NotWaldorf(run))
        return true;
    if (EqualsLatin1(l.U71ZM, "H")) {
        if (EqualsLatin1(l.U71FACH, "HU") && (UnitHasStudentLine(run, l.U71UENR) || UnitHasTeamTeachingLine(run, l.U71UENR)))
            return Fails(run, "TB004");
        return true;
    }
    return FindUnitMainLine(run, l.U71UENR).U71FACH == u"HU" ? Fails(run, "TB004") : true;
}

// A pupil line of a grade-98 unit is of grade 98 and differs from its main
// line in course of education or in the foreign flag.
bool Grade98PupilLineFaulty(const LessonCheckRow& follow, const QString& mainBg, int mainFremd)
{
    return !EqualsLatin1(follow.U71JG, "98") || (follow.U71BG == mainBg && follow.U71FREMD == mainFremd);
}

// TH: the pupil lines of a unit of grade "98".
bool TH(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& school = run.app.school;
    if (EqualsLatin1(l.U71ZM, "H")) {
        if (!EqualsLatin1(l.U71JG, "98") || school.IsAdultEducationCollege || school.IsWaldorfSchool)
            return true;
        const QVector<LessonCheckRow>& lines = run.records();
        for (qsizetype i = run.currentIndex() + 1; i < lines.size(); ++i) {
            const LessonCheckRow& other = lines.at(i);
            if (EqualsLatin1(other.U71ZM, "H"))
                break;
            if (other.U71UENR == l.U71UENR && EqualsLatin1(other.U71ZM, "F")
                && Grade98PupilLineFaulty(other, l.U71BG, l.U71FREMD))
                return Fails(run, "TH");
        }
        return true;
    }
    if (!EqualsLatin1(l.U71ZM, "F"))
        return true;
    const UnitMainLine& main = FindUnitMainLine(run, l.U71UENR);
    return EqualsLatin1(main.U71JG, "98") && Grade98PupilLineFaulty(l, main.U71BG, main.U71FREMD) ? Fails(run, "TH") : true;
}

// The group kind of a pupil line counts as its main line's when it is
// blank.
bool SameGroupKind(const QString& followKind, const QString& mainKind)
{
    return followKind.trimmed().isEmpty() || followKind == mainKind;
}

// TI001: a pupil line repeats its main line.
bool TI001(TeachingRun& run, const LessonCheckRow& l)
{
    if (!NotWaldorf(run) || !EqualsLatin1(l.U71ZM, "F"))
        return true;
    const UnitMainLine& m = FindUnitMainLine(run, l.U71UENR);
    const bool sameBase = l.U71FREMD == m.U71FREMD && l.U71JG == m.U71JG && l.U71BG == m.U71BG;
    const bool sameKind = SameGroupKind(l.U71AG, m.U71AG);
    const bool sameCourse = CharAt(l.U71FACH, 1) == CharAt(m.U71FACH, 1);
    const bool otherLanguage = CharAt(l.U71FACH, 0) != CharAt(m.U71FACH, 0);
    bool fault = false;
    switch (RuleOf(run.app.school.SchoolForm)) {
    case FormRule::Plain: fault = sameBase; break;
    case FormRule::GroupKind: fault = sameBase && sameKind; break;
    case FormRule::DigitCourse:
        fault = IsLanguageCourse(m.U71FACH, false) ? otherLanguage || (sameBase && sameCourse)
                                                   : !l.U71FACH.isEmpty() || sameBase;
        break;
    case FormRule::BlankCourse:
        fault = IsLanguageCourse(m.U71FACH, true) ? otherLanguage || (sameBase && sameCourse && sameKind)
                                                  : !l.U71FACH.isEmpty() || (sameBase && sameKind);
        break;
    case FormRule::AdultEducation:
        fault = l.U71FREMD == m.U71FREMD && l.U71AG == m.U71AG && l.U71P == m.U71P && l.U71JG == m.U71JG;
        break;
    case FormRule::None: break;
    }
    return fault ? Fails(run, "TI001") : true;
}

// TI002: two pupil lines of a unit are alike; found on the main line.
bool TI002(TeachingRun& run, const LessonCheckRow& l)
{
    if (!NotWaldorf(run) || !EqualsLatin1(l.U71ZM, "H") || !UnitHasStudentLine(run, l.U71UENR))
        return true;
    const FormRule rule = RuleOf(run.app.school.SchoolForm);
    if (rule == FormRule::None)
        return true;
    // The unit's pupil lines after this one, from the unit's index of its
    // lines rather than a walk to the end of every line.
    const QVector<LessonCheckRow>& lines = run.records();
    QVector<const LessonCheckRow*> pupils;
    for (const qsizetype i : UnitOf(run, l.U71UENR).otherLines)
        if (i > run.currentIndex() && lines.at(i).U71ZM == u"F")
            pupils.append(&lines.at(i));
    const bool languageCourse = (rule == FormRule::DigitCourse && IsLanguageCourse(l.U71FACH, false))
                                || (rule == FormRule::BlankCourse && IsLanguageCourse(l.U71FACH, true));
    auto kindOf = [&l](const LessonCheckRow& f) { return f.U71AG.trimmed().isEmpty() ? l.U71AG : f.U71AG; };
    auto alike = [&](const LessonCheckRow& a, const LessonCheckRow& b) {
        if (a.U71FREMD != b.U71FREMD)
            return false;
        if (rule == FormRule::AdultEducation)
            return a.U71JG == b.U71JG && a.U71P == b.U71P && a.U71AG == b.U71AG;
        if (a.U71JG != b.U71JG || a.U71BG != b.U71BG)
            return false;
        if ((rule == FormRule::GroupKind || rule == FormRule::BlankCourse) && kindOf(a) != kindOf(b))
            return false;
        if (languageCourse && CharAt(a.U71FACH, 1) != CharAt(b.U71FACH, 1))
            return false;
        return true;
    };
    for (qsizetype i = 0; i < pupils.size(); ++i)
        for (qsizetype j = i + 1; j < pupils.size(); ++j)
            if (alike(*pupils.at(i), *pupils.at(j)))
                return Fails(run, "TI002");
    return true;
}

// TJ001: a team-teaching line gives a teacher and hours.
bool TJ001(TeachingRun& run, const LessonCheckRow& l)
{
    if (!NotWaldorf(run) || !EqualsLatin1(l.U71ZM, "T"))
        return true;
    return l.U71WST == 0 || l.U71LEHK.isEmpty() ? Fails(run, "TJ001") : true;
}

// TJ002: a team teacher is not the unit's own teacher.
bool TJ002(TeachingRun& run, const LessonCheckRow& l)
{
    if (!NotWaldorf(run) || !EqualsLatin1(l.U71ZM, "T") || l.U71LEHK.isEmpty())
        return true;
    return FindUnitMainLine(run, l.U71UENR).U71LEHK == l.U71LEHK ? Fails(run, "TJ002") : true;
}

// TJ003: no two team-teaching lines of a unit name the same teacher; found
// on the main line.
bool TJ003(TeachingRun& run, const LessonCheckRow& l)
{
    if (!NotWaldorf(run) || !EqualsLatin1(l.U71ZM, "H") || !UnitHasTeamTeachingLine(run, l.U71UENR))
        return true;
    // The team lines of the unit between this main line and the next one,
    // each against the unit's later team lines.
    const QVector<LessonCheckRow>& lines = run.records();
    qsizetype nextMain = run.currentIndex() + 1;
    while (nextMain < lines.size() && lines.at(nextMain).U71ZM != u"H")
        ++nextMain;
    const QVector<qsizetype>& team = UnitOf(run, l.U71UENR).teamLines;
    for (qsizetype a = 0; a < team.size(); ++a) {
        if (team.at(a) <= run.currentIndex() || team.at(a) >= nextMain)
            continue;
        for (qsizetype b = a + 1; b < team.size(); ++b)
            if (lines.at(team.at(b)).U71LEHK == lines.at(team.at(a)).U71LEHK)
                return Fails(run, "TJ003");
    }
    return true;
}

}  // namespace

const TeachingCheckGroup& FollowLineChecks()
{
    static const TeachingCheckGroup group = {
        {{"TB001", TB001},
         {"TB003", TB003},
         {"TB004", TB004},
         {"TH", TH},
         {"TI001", TI001},
         {"TI002", TI002},
         {"TJ001", TJ001},
         {"TJ002", TJ002},
         {"TJ003", TJ003}},
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks
