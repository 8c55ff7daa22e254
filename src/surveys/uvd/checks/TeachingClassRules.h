#pragma once

#include "surveys/uvd/checks/TeachingCheckGroups.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"

#include <QString>

#include <array>

// What the teaching checks that hold a line against the class data share:
// when a class belongs to a grade, the walk for a class that fits, and the
// pupils of the classes that fit added up. Codes compare as stored texts,
// exactly; "empty" is the text without characters, "blank" empty once the
// blanks are stripped, so "GY8 " is filled and differs from "GY8".
namespace surveys::uvd::checks {

using plausi::data::LessonClassRow;

// Whether the text is one of a table row's codes; the row's unused places
// are null.
template <std::size_t N>
bool OneOf(const QString& text, const std::array<const char*, N>& values)
{
    for (const char* v : values)
        if (v && EqualsLatin1(text, v))
            return true;
    return false;
}

using platform::text::TrimBlanks;

using platform::text::HoldsOnlyBlanks;

// Whether the text lies in the range of texts, both ends included, compared
// code unit by code unit: "851" lies in "85" to "86", "861" does not.
inline bool InTextRange(const QString& text, const char* from, const char* to)
{
    return QString::compare(text, QLatin1String(from)) >= 0 && QString::compare(text, QLatin1String(to)) <= 0;
}

// How a class is taken to belong to a grade g.
enum class GradeRule {
    // K81JG = g for a whole class (K81TK empty), K81JGT = g for a part class.
    A,
    // As A, a class whose K81TK is blank counting as a whole class.
    ATrimmed,
    // K81JGT = g when K81JGT is filled (not blank), K81JG = g otherwise.
    B,
    // The entry grades "E1", "E2", "E3" by K81JGT alone, every other grade
    // by rule A.
    E,
    // K81JG = g or K81JGT = g.
    J,
};

inline bool InGrade(const LessonClassRow& c, const QString& grade, GradeRule rule)
{
    switch (rule) {
    case GradeRule::A: return c.K81TK.isEmpty() ? c.K81JG == grade : c.K81JGT == grade;
    case GradeRule::ATrimmed: return HoldsOnlyBlanks(c.K81TK) ? c.K81JG == grade : c.K81JGT == grade;
    case GradeRule::B: return HoldsOnlyBlanks(c.K81JGT) ? c.K81JG == grade : c.K81JGT == grade;
    case GradeRule::E:
        if (IsAny(grade, {"E1", "E2", "E3"}))
            return c.K81JGT == grade;
        return InGrade(c, grade, GradeRule::A);
    case GradeRule::J: return c.K81JG == grade || c.K81JGT == grade;
    }
    return false;
}

// Needs a class: true at the first of the school's classes that fits; with
// none (also with no classes at all) the code is recorded on the line.
template <typename Fits>
bool NeedsClass(TeachingRun& run, const char* code, Fits fits)
{
    for (const LessonClassRow& c : run.extra().ClassRows)
        if (fits(c))
            return true;
    return Fails(run, code);
}

// The same over the classes that name the grade (K81JG or K81JGT), found by
// it instead of a walk over every class: for a fit that holds only for
// classes of that grade.
template <typename Fits>
bool NeedsClassNamingGrade(TeachingRun& run, const char* code, const QString& grade, Fits fits)
{
    const QVector<LessonClassRow>& classes = run.extra().ClassRows;
    for (const qsizetype i : ClassesNamingGrade(run, grade))
        if (fits(classes.at(i)))
            return true;
    return Fails(run, code);
}

// Needs a class of the grade and parallel class, K81JG and K81P equal to
// them: found by that key, not by a walk over every class.
inline bool NeedsClassOfGradeAndParallel(TeachingRun& run, const char* code, const QString& grade,
                                         const QString& parallel)
{
    return !ClassesOfGradeAndParallel(run, grade, parallel).isEmpty() || Fails(run, code);
}

// Sum of the classes: the pupils (or the female pupils) of every class that
// fits. A line with more is a finding, one with as many passes.
template <typename Fits>
bool CountWithinClasses(TeachingRun& run, const char* code, int count, bool female, Fits fits)
{
    int sum = 0;
    for (const LessonClassRow& c : run.extra().ClassRows)
        if (fits(c))
            sum += female ? c.K81SW : c.K81S;
    return count > sum ? Fails(run, code) : true;
}

// The same over the classes that name the grade (K81JG or K81JGT), for a
// fit that holds only for classes of that grade.
template <typename Fits>
bool CountWithinClassesNamingGrade(TeachingRun& run, const char* code, const QString& grade, int count, bool female,
                                   Fits fits)
{
    const QVector<LessonClassRow>& classes = run.extra().ClassRows;
    int sum = 0;
    for (const qsizetype i : ClassesNamingGrade(run, grade)) {
        const LessonClassRow& c = classes.at(i);
        if (fits(c))
            sum += female ? c.K81SW : c.K81S;
    }
    return count > sum ? Fails(run, code) : true;
}

// The subject and grade of the line's unit: a main line's own, for a follow
// line those of its unit's main line (empty when the unit has none).
struct UnitValues {
    QString U71JG;
    QString U71P;
    QString U71FACH;
};

inline UnitValues UnitValuesOf(TeachingRun& run, const plausi::data::LessonCheckRow& l)
{
    if (IsMain(l))
        return {l.U71JG, l.U71P, l.U71FACH};
    const UnitMainLine& main = FindUnitMainLine(run, l.U71UENR);
    return {main.U71JG, main.U71P, main.U71FACH};
}

// A column of the school's Satz01 row as text ("" without a row or a
// value), read once per run with the school bound: nothing changes it
// while the run goes on. The column is the caller's own name, never
// outside input.
inline QString SchoolAnswer(TeachingRun& run, const QString& column)
{
    QHash<QString, QString>& answers = run.extra().schoolAnswers;
    auto it = answers.find(column);
    if (it != answers.end())
        return *it;
    QString answer;
    core::App& app = run.app;
    if (platform::db::Database* db = app.db.SurveyDb.get()) {
        auto v = db->scalar(u"SELECT " + column + u" FROM Satz01 WHERE zSNR = ?", {app.school.CurrentSchoolNumber});
        if (v.ok())
            answer = v.value().isNull() ? QString() : v.value().toString();
        else
            run.extra().domain.report(app, v.error().description);
    } else {
        run.extra().domain.report(app, QStringLiteral("Die Datenbank ist nicht geöffnet."));
    }
    return *answers.insert(column, answer);
}

}  // namespace surveys::uvd::checks
