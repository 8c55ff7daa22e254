#pragma once

#include "surveys/kld/checks/ClassCheckRun.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <initializer_list>

// What the class checks share: code lists, the grade kinds, the rows of the
// class under check, and the recording of a failed check.
namespace surveys::kld::checks::helpers {

using plausi::data::ClassCheckRow;

inline bool In(const QString& value, std::initializer_list<const char16_t*> values)
{
    for (const char16_t* v : values)
        if (value == QStringView(v))
            return true;
    return false;
}

// Empty after the spaces around it are removed.
inline bool Blank(const QString& value)
{
    return value.trimmed().isEmpty();
}

// A main row: no part class.
inline bool MainRow(const ClassCheckRow& c)
{
    return c.K81TK.isEmpty();
}

inline bool UpperSchoolGrade(const QString& grade)
{
    return In(grade, {u"EF", u"Q1", u"Q2"});
}

inline bool EntryGrade(const QString& grade)
{
    return In(grade, {u"1E", u"2E", u"3E"});
}

inline bool EntryPhasePartGrade(const QString& grade)
{
    return In(grade, {u"E1", u"E2", u"E3"});
}

// Records the check's finding; the check then fails.
inline bool Fail(ClassRun& run, const char* code)
{
    run.record(QString::fromLatin1(code));
    return false;
}

// Records the finding when the condition holds.
inline bool FailWhen(ClassRun& run, bool fails, const char* code)
{
    return fails ? Fail(run, code) : true;
}

// FailWhen with the code first.
inline bool OnceIf(ClassRun& run, const char* code, bool fails)
{
    return fails ? Fail(run, code) : true;
}

// The school number and whether the school form is one of the forms.
inline const QString& School(const ClassRun& run)
{
    return run.app.school.CurrentSchoolNumber;
}

inline bool FormIs(const ClassRun& run, std::initializer_list<const char16_t*> forms)
{
    return In(run.app.school.SchoolForm, forms);
}

// Whether a school form with the focus is attached to the school.
inline bool AttachedFocus(const ClassRun& run, const QString& focus)
{
    const core::SchoolContext& s = run.app.school;
    for (int i = 0; i < s.AttachedSchoolFormCount && i < s.AttachedSchoolForms.size(); ++i)
        if (s.AttachedSchoolForms.at(i).FSP == focus)
            return true;
    return false;
}

// Conditions of the check tables: the main survey only, and every school
// but the adult-education colleges.
inline bool MainSurvey(ClassRun& run, const ClassCheckRow&)
{
    return run.app.SurveyNumber == 4;
}

inline bool NotAdultEducation(ClassRun& run, const ClassCheckRow&)
{
    return !run.app.school.IsAdultEducationCollege;
}

// The rows the named rule table loader filled; none for an unknown loader.
inline const plausi::RuleRows* Rows(const ClassRun& run, QStringView loader)
{
    const plausi::RuleTableLoader* l = plausi::FindRuleTableLoader(loader);
    return l ? &plausi::State(run.app).rules.rows(l->def.name) : nullptr;
}

// Ranges of the rule tables compare as text, character by character, bounds
// included.
inline bool Within(const QString& value, const QString& from, const QString& to)
{
    return from.compare(value) <= 0 && value.compare(to) <= 0;
}

// Whether the value is one of the compared values (the first field) of the
// rows; exact and case-sensitive. No rows: nothing is in them.
inline bool InRuleRows(const plausi::RuleRows* rows, const QString& value)
{
    if (!rows)
        return false;
    for (int i = 0; i < rows->count(); ++i)
        if (rows->text(i, 0) == value)
            return true;
    return false;
}

// The same over the rows the named loader filled.
inline bool InRuleTable(const ClassRun& run, QStringView loader, const QString& value)
{
    return InRuleRows(Rows(run, loader), value);
}

// The rows of the class under check among the run's classes: those of its
// grade and parallel letter, the class row among them, in their order.
inline QVector<const ClassCheckRow*> RowsOfClass(const ClassRun& constRun, const ClassCheckRow& c)
{
    ClassRun& run = const_cast<ClassRun&>(constRun);
    // Grade and parallel letter text for text, the grade's length first.
    const auto key = [](const ClassCheckRow& row) -> QString {
        return QString::number(row.K81JG.size()) + u':' + row.K81JG + row.K81P;
    };
    QVector<const ClassCheckRow*> rows;
    for (const qsizetype i : run.extra().classesByGradeAndParallel.find(run.records(), key(c), key))
        rows.append(&run.records().at(i));
    return rows;
}

// The places among the run's classes of those whose K81JG & K81P, joined,
// is the text given, text for text, in their order.
inline const QVector<qsizetype>& ClassesOfJoinedGroup(ClassRun& run, const QString& gradeAndParallel)
{
    return run.extra().classesByJoinedGroup.find(run.records(), gradeAndParallel,
                                                 [](const ClassCheckRow& row) { return QString(row.K81JG + row.K81P); });
}

// The places among the run's classes of those of the grade (K81JG), text for
// text, in their order.
inline const QVector<qsizetype>& ClassesOfGrade(ClassRun& run, const QString& grade)
{
    return run.extra().classesByGrade.find(run.records(), grade, [](const ClassCheckRow& row) { return row.K81JG; });
}

}  // namespace surveys::kld::checks::helpers
