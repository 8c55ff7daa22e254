// The teaching distribution against two answers of the school's master
// record: bilingual teaching (B01Bilingual) and denominational-cooperative
// religious education (B01KONKOP), and bilingual teaching kept to the
// subjects that allow it. The answers are read once per run: nothing
// changes them while it runs.
#include "surveys/uvd/checks/TeachingClassRules.h"

#include "core/App.h"
#include "platform/db/Database.h"

#include <QSet>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

QString BilingualAnswer(TeachingRun& run)
{
    return SchoolAnswer(run, QStringLiteral("B01Bilingual"));
}

// B01KONKOP as a number; nothing when no answer is stored.
std::optional<int> CooperationAnswer(TeachingRun& run)
{
    const QString text = SchoolAnswer(run, QStringLiteral("B01KONKOP"));
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = TrimBlanks(text).toInt(&ok);
    return ok ? std::optional<int>(n) : std::optional<int>(0);
}

bool BilingualForm(const TeachingRun& run)
{
    return IsAny(run.app.school.SchoolForm, {"G ", "R ", "SK", "GE", "GM", "GY", "PS", "SR", "SG"});
}

bool BilingualSubject(const QString& subject)
{
    static const QSet<QString> subjects = [] {
        const QStringList list = QStringLiteral(
                                     "AH AL AR AT AW AX AY BI CH DS EK EL EN ER GE GL HR HU IF IL IN KN KR KU LI LM M "
                                     "MU NW OR PA PH PK PL PP PS PÖ RK SG SP SU SW SZ TC TX VF VO WA WP WW WX WY WZ YR")
                                     .split(u' ');
        return QSet<QString>(list.cbegin(), list.cend());
    }();
    return subjects.contains(subject);
}

// UKZ1: a bilingual school form gives its answer on bilingual teaching.
bool UKZ1(TeachingRun& run)
{
    if (!BilingualForm(run) || !HoldsOnlyBlanks(BilingualAnswer(run)))
        return true;
    return Fails(run, "UKZ1");
}

// UKZ2: no line is marked bilingual at a school that teaches none.
bool UKZ2(TeachingRun& run, const LessonCheckRow& l)
{
    if (!BilingualForm(run) || HoldsOnlyBlanks(l.U71BU) || BilingualAnswer(run) != u"0")
        return true;
    return Fails(run, "UKZ2");
}

// UKZ3: a school that teaches bilingually marks a line so.
bool UKZ3(TeachingRun& run)
{
    if (!BilingualForm(run) || !IsAny(BilingualAnswer(run), {"1", "2", "3"}))
        return true;
    for (const LessonCheckRow& l : run.records())
        if (!HoldsOnlyBlanks(l.U71BU))
            return true;
    return Fails(run, "UKZ3");
}

// UKZ4: bilingual teaching in a subject that allows it; a pupil line
// without a subject of its own by its main line's.
bool UKZ4(TeachingRun& run, const LessonCheckRow& l)
{
    if (!BilingualForm(run) || !(EqualsLatin1(l.U71ZM, "H") || EqualsLatin1(l.U71ZM, "F")) || l.U71BU.isEmpty())
        return true;
    QString subject = l.U71FACH;
    if (EqualsLatin1(l.U71ZM, "F") && HoldsOnlyBlanks(subject))
        subject = FindUnitMainLine(run, l.U71UENR).U71FACH;
    return BilingualSubject(subject) ? true : Fails(run, "UKZ4");
}

bool CooperativeSubject(const LessonCheckRow& l)
{
    return IsMain(l) && IsAny(l.U71FACH, {"EN", "KN"});
}

// UUKK1: the cooperative subjects "EN" and "KN" need the school's answer 1.
bool UUKK1(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool || !CooperativeSubject(l))
        return true;
    const std::optional<int> answer = CooperationAnswer(run);
    return !answer || *answer == 0 ? Fails(run, "UUKK1") : true;
}

// Whether a main line of "EN", of "KN", occurs among the run's lines.
std::pair<bool, bool> CooperativeLines(const TeachingRun& run)
{
    bool en = false;
    bool kn = false;
    for (const LessonCheckRow& l : run.records()) {
        if (!IsMain(l))
            continue;
        en = en || EqualsLatin1(l.U71FACH, "EN");
        kn = kn || EqualsLatin1(l.U71FACH, "KN");
    }
    return {en, kn};
}

// UUKK2: the answer 1 needs a main line of "EN" or "KN".
bool UUKK2(TeachingRun& run)
{
    if (run.app.school.IsWaldorfSchool || CooperationAnswer(run) != 1)
        return true;
    for (const LessonCheckRow& l : run.records())
        if (CooperativeSubject(l))
            return true;
    return Fails(run, "UUKK2");
}

// UUEN1, UUKN1: the two cooperative subjects come together.
bool UUEN1(TeachingRun& run)
{
    if (run.app.school.IsWaldorfSchool)
        return true;
    const auto [en, kn] = CooperativeLines(run);
    return en && !kn ? Fails(run, "UUEN1") : true;
}

bool UUKN1(TeachingRun& run)
{
    if (run.app.school.IsWaldorfSchool)
        return true;
    const auto [en, kn] = CooperativeLines(run);
    return kn && !en ? Fails(run, "UUKN1") : true;
}

}  // namespace

const TeachingCheckGroup& BilingualCooperationChecks()
{
    static const TeachingCheckGroup group{
        {{"UKZ2", UKZ2}, {"UKZ4", UKZ4}, {"UUKK1", UUKK1}},
        {{"UKZ1", UKZ1}, {"UKZ3", UKZ3}, {"UUKK2", UUKK2}, {"UUEN1", UUEN1}, {"UUKN1", UUKN1}},
    };
    return group;
}

}  // namespace surveys::uvd::checks
