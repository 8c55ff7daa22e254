#pragma once

#include "surveys/kld/checks/ClassCheckRun.h"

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

// The rows of the class under check among the run's classes: those of its
// grade and parallel letter, the class row among them, in their order.
inline QVector<const ClassCheckRow*> RowsOfClass(const ClassRun& run, const ClassCheckRow& c)
{
    QVector<const ClassCheckRow*> rows;
    for (const ClassCheckRow& row : run.records())
        if (row.K81JG == c.K81JG && row.K81P == c.K81P)
            rows.append(&row);
    return rows;
}

}  // namespace surveys::kld::checks::helpers
