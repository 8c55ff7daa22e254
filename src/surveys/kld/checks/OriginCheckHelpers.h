#pragma once

#include "surveys/kld/checks/ClassCheckRun.h"

#include <QString>
#include <QVector>

// What the origin checks share: the origin rows of the class under check,
// the detail texts of their findings and the survey year's dates.
namespace surveys::kld::checks::origins {

using plausi::data::ClassCheckRow;
using plausi::data::OriginCheckRow;

// The origin rows of the class under check, in their order: by its class
// key (K82KLAKX = K81JG & K81P & K81TK, at vocational colleges K82XYKL &
// K82TK = K81XYKL & K81TK) and by the general key (K82KLAKX = K81JG & K81P
// & K81TK at every school). A run over all classes holds every origin row
// of the school, a run for one class only that class's; the key gives both
// the same rows. Taken once per class from the run's origin rows.
inline const ClassRunData::ClassOrigins& OriginsOf(ClassRun& run, const ClassCheckRow& c)
{
    ClassRunData& d = run.extra();
    ClassRunData::ClassOrigins& memo = d.classOrigins;
    if (memo.classIndex == run.currentIndex() && memo.classIndex >= 0 && memo.source == &d.originRows)
        return memo;
    memo.byClassKey.clear();
    memo.byGeneralKey.clear();
    const bool vocational = run.app.school.IsVocationalCollege;
    const QString generalKey = c.K81JG + c.K81P + c.K81TK;
    const QString vocationalKey = c.K81XYKL + c.K81TK;
    for (const OriginCheckRow& o : d.originRows) {
        const bool general = o.K82KLAKX == generalKey;
        if (general)
            memo.byGeneralKey.append(&o);
        if (vocational ? o.K82XYKL + o.K82TK == vocationalKey : general)
            memo.byClassKey.append(&o);
    }
    memo.classIndex = run.currentIndex();
    memo.source = &d.originRows;
    return memo;
}

inline const QVector<const OriginCheckRow*>& OriginRowsOfClass(ClassRun& run, const ClassCheckRow& c)
{
    return OriginsOf(run, c).byClassKey;
}

inline const QVector<const OriginCheckRow*>& OriginRowsOfGeneralKey(ClassRun& run, const ClassCheckRow& c)
{
    return OriginsOf(run, c).byGeneralKey;
}

// "Herk.-Schulnr. <K82SNR> Herk.-SF <K82SF> Herk.-Art <K82KART>"
inline QString InfoA(const OriginCheckRow& o)
{
    return u"Herk.-Schulnr. " + o.K82SNR + u" Herk.-SF " + o.K82SF + u" Herk.-Art " + o.K82KART;
}

// The same with a leading blank and two blanks before "Herk.-SF".
inline QString InfoB(const OriginCheckRow& o)
{
    return u" Herk.-Schulnr. " + o.K82SNR + u"  Herk.-SF " + o.K82SF + u" Herk.-Art " + o.K82KART;
}

// The calendar year whose 1 August begins the survey's school year.
inline int SurveyYear(const ClassRun& run)
{
    return run.app.SchoolYearText.left(4).toInt();
}

}  // namespace surveys::kld::checks::origins
