#pragma once

#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/WholeFormChecks.h"

#include "core/App.h"

#include <QString>
#include <QVariantList>

#include <algorithm>
#include <functional>

// What the whole-form checks share: the school number, looked-up values of
// the school's own rows and of the school directory (values bound), and
// questions over the run's classes.
namespace surveys::kld::checks::wholeform {

using plausi::data::ClassCheckRow;

// A column of the school's row of a survey table as text; "" for a missing
// row or value.
inline QString SchoolValue(ClassRun& run, const QString& column, const QString& table)
{
    core::App& app = run.app;
    return run.extra().domain.lookup(app, app.db.SurveyDb.get(), column, table, QStringLiteral("zSNR = ?"),
                                     {helpers::School(run)});
}

inline QString MasterValue(ClassRun& run, const QString& column)
{
    return SchoolValue(run, column, QStringLiteral("Satz01"));
}

// The count of rows of a survey table (expression "*") of the school that
// meet the further criteria; -1 when it cannot be taken.
inline int SurveyCount(ClassRun& run, const QString& table, const QString& more, QVariantList params = {})
{
    core::App& app = run.app;
    params.prepend(helpers::School(run));
    return run.extra().domain.count(app, app.db.SurveyDb.get(), table, QStringLiteral("zSNR = ?") + more, params);
}

// The count of the school's entries in the directory's WeitereSF that meet
// the further criteria; -1 when it cannot be taken.
inline int DirectoryCount(ClassRun& run, const QString& more, QVariantList params = {})
{
    core::App& app = run.app;
    params.prepend(helpers::School(run));
    return run.extra().domain.count(app, app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
                                    QStringLiteral("SNR = ?") + more, params);
}

// SchBetrSchlDatum of the school's directory row, asked once per run.
inline QString OperationKeyDate(ClassRun& run)
{
    ClassRunData& d = run.extra();
    if (!d.operationKeyDate) {
        core::App& app = run.app;
        d.operationKeyDate =
            d.domain.lookup(app, app.db.SchoolDirectoryDb.get(), QStringLiteral("SchBetrSchlDatum"),
                            QStringLiteral("DBS"), QStringLiteral("Schulnr = ?"), {helpers::School(run)});
    }
    return *d.operationKeyDate;
}

inline bool AnyClass(const ClassRun& run, const std::function<bool(const ClassCheckRow&)>& holds)
{
    for (const ClassCheckRow& c : run.records())
        if (holds(c))
            return true;
    return false;
}

inline bool AnyAttached(const ClassRun& run, const std::function<bool(const core::AttachedSchoolForm&)>& holds)
{
    const core::SchoolContext& s = run.app.school;
    for (int i = 0; i < s.AttachedSchoolFormCount && i < s.AttachedSchoolForms.size(); ++i)
        if (holds(s.AttachedSchoolForms.at(i)))
            return true;
    return false;
}

// The attached school forms as the loops see them: 1 to the count.
inline QList<core::AttachedSchoolForm> Attached(const ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    return s.AttachedSchoolForms.mid(0, std::min<qsizetype>(s.AttachedSchoolFormCount, s.AttachedSchoolForms.size()));
}

// A class has grade x when its K81JG or K81JGT is x.
inline bool HasGrade(const ClassCheckRow& c, QStringView grade)
{
    return c.K81JG == grade || c.K81JGT == grade;
}

// The key of a class as its origin rows carry it.
inline QString ClassKey(const ClassCheckRow& c)
{
    return c.K81JG + c.K81P + c.K81TK;
}

}  // namespace surveys::kld::checks::wholeform
