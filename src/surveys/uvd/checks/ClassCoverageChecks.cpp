// The whole-survey checks that hold the teaching distribution against the
// class data: every class is taught, every part-class grade and whole-class
// grade and every entry-phase class occurs in the lines, and grades 03 and
// 04 learn English. Each records its code once, at the first class that is
// not covered.
#include "surveys/uvd/checks/TeachingCheckGroups.h"

#include "core/App.h"

#include <QSet>

#include <initializer_list>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;
using plausi::data::LessonClassRow;

bool Blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString GradeAndParallel(const QString& grade, const QString& parallel)
{
    return grade + u'\x1f' + parallel;
}

// The grades of every line of the run.
QSet<QString> LineGrades(const TeachingRun& run)
{
    QSet<QString> grades;
    for (const LessonCheckRow& l : run.records())
        grades.insert(l.U71JG);
    return grades;
}

// UI2: a school with classes of grade 03 or 04 teaches "E" in a main line of
// grade "JU", "03" or "04".
bool UI2(TeachingRun& run)
{
    core::App& app = run.app;
    const core::SchoolContext& s = app.school;
    QString criteria = QStringLiteral(
        "zSNR = ? And (K81JG = '03' Or K81JG = '04' Or K81JGT = '03' or K81JGT = '04')");
    if (EqualsLatin1(s.SchoolForm, "S ")) {
        if (IsAny(s.SchoolFocusCode, {"LB", "GB"}) && !s.IsCompoundSchool)
            return true;
        criteria += QStringLiteral(" And K81FSP <> 'EZ' And K81FSP <> 'LB'");
    } else if (!IsAny(s.SchoolForm, {"G ", "V ", "PS"})) {
        return true;
    }
    // A count that fails counts as no such class.
    if (run.extra().domain.count(app, app.db.SurveyDb.get(), u"SELECT K81JG FROM Satz81 WHERE " + criteria,
                                 {s.CurrentSchoolNumber})
        <= 0)
        return true;
    for (const LessonCheckRow& l : run.records())
        if (EqualsLatin1(l.U71ZM, "H") && IsAny(l.U71JG, {"JU", "03", "04"}) && EqualsLatin1(l.U71FACH, "E"))
            return true;
    return Fails(run, "UI2");
}

// UKD1: every class is taught.
bool UKD1(TeachingRun& run)
{
    const core::SchoolContext& s = run.app.school;
    const QVector<LessonClassRow>& classes = run.extra().ClassRows;
    if (s.IsWaldorfSchool || classes.isEmpty())
        return true;
    QSet<QString> anyLine;
    QSet<QString> mainLine;
    for (const LessonCheckRow& l : run.records()) {
        anyLine.insert(GradeAndParallel(l.U71JG, l.U71P));
        if (EqualsLatin1(l.U71ZM, "H"))
            mainLine.insert(GradeAndParallel(l.U71JG, l.U71P));
    }
    const bool anyLines = !run.records().isEmpty();
    for (const LessonClassRow& c : classes) {
        bool covered = true;
        if (EqualsLatin1(s.SchoolForm, "S ")) {
            if (!EqualsLatin1(c.K81JG, "JU"))
                continue;
            covered = anyLine.contains(GradeAndParallel(QStringLiteral("JU"), c.K81P));
        } else {
            if (IsAny(c.K81JG, {"EF", "Q1", "Q2"}))
                continue;
            if (s.IsAdultEducationCollege)
                covered = anyLine.contains(GradeAndParallel(c.K81JG, c.K81P));
            else if (IsAny(c.K81JG, {"1E", "2E"}))
                covered = anyLines;
            else
                covered = mainLine.contains(GradeAndParallel(c.K81JG, c.K81P));
        }
        if (!covered)
            return Fails(run, "UKD1");
    }
    return true;
}

// UKD2: every part-class grade occurs in the lines.
bool UKD2(TeachingRun& run)
{
    const core::SchoolContext& s = run.app.school;
    const QVector<LessonClassRow>& classes = run.extra().ClassRows;
    if (s.IsAdultEducationCollege || classes.isEmpty())
        return true;
    const QSet<QString> grades = LineGrades(run);
    for (const LessonClassRow& c : classes) {
        const bool entryPhase = IsAny(c.K81JGT, {"E1", "E2", "E3"});
        if ((s.IsGeneralSchool || IsAny(s.SchoolForm, {"SG", "SR"})) && (Blank(c.K81JGT) || entryPhase))
            continue;
        if (EqualsLatin1(s.SchoolForm, "S ") && (Blank(c.K81JGT) || EqualsLatin1(c.K81JG, "JU") || entryPhase))
            continue;
        if (s.IsWaldorfSchool && (Blank(c.K81JGT) || EqualsLatin1(c.K81FSP, "GB") || entryPhase))
            continue;
        if (!grades.contains(c.K81JGT))
            return Fails(run, "UKD2");
    }
    return true;
}

// UKD3: every whole class's grade occurs in the lines.
bool UKD3(TeachingRun& run)
{
    const core::SchoolContext& s = run.app.school;
    const QVector<LessonClassRow>& classes = run.extra().ClassRows;
    if (s.IsAdultEducationCollege || classes.isEmpty())
        return true;
    const QSet<QString> grades = LineGrades(run);
    for (const LessonClassRow& c : classes) {
        if ((s.IsGeneralSchool || IsAny(s.SchoolForm, {"SG", "SR"})) && IsAny(c.K81JG, {"1E", "2E", "JU", "85", "86"}))
            continue;
        if (EqualsLatin1(s.SchoolForm, "S ") && IsAny(c.K81JG, {"1E", "2E", "3E", "JU"}))
            continue;
        if (s.IsWaldorfSchool && (EqualsLatin1(c.K81FSP, "GB") || IsAny(c.K81JG, {"1E", "2E", "JU"})))
            continue;
        if (!Blank(c.K81TK))
            continue;
        if (!grades.contains(c.K81JG))
            return Fails(run, "UKD3");
    }
    return true;
}

// UKD4: every class of the school-entry phase occurs in the lines.
bool UKD4(TeachingRun& run)
{
    const core::SchoolContext& s = run.app.school;
    const QVector<LessonClassRow>& classes = run.extra().ClassRows;
    if (classes.isEmpty() || (!IsAny(s.SchoolForm, {"G ", "V ", "S ", "PS"}) && !s.IsWaldorfSchool))
        return true;
    const QSet<QString> grades = LineGrades(run);
    const bool waldorf = !IsAny(s.SchoolForm, {"G ", "V ", "S ", "PS"});
    for (const LessonClassRow& c : classes) {
        if (!IsAny(c.K81JG, {"1E", "2E", "3E"}))
            continue;
        if (s.IsWaldorfSchool && EqualsLatin1(c.K81FSP, "GB"))
            continue;
        // The entry-phase grade written either way; a Waldorf school writes
        // it only as "E1" or "E2" and never covers a "3E" class.
        const QString turned = QString(c.K81JG.at(1)) + c.K81JG.at(0);
        bool covered = false;
        if (!waldorf)
            covered = grades.contains(c.K81JG) || grades.contains(turned);
        else if (!EqualsLatin1(c.K81JG, "3E"))
            covered = grades.contains(turned);
        if (!covered)
            return Fails(run, "UKD4");
    }
    return true;
}

}  // namespace

const TeachingCheckGroup& ClassCoverageChecks()
{
    static const TeachingCheckGroup group = {
        {},
        {{"UI2", UI2}, {"UKD1", UKD1}, {"UKD2", UKD2}, {"UKD3", UKD3}, {"UKD4", UKD4}},
    };
    return group;
}

}  // namespace surveys::uvd::checks
