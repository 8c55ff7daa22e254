#pragma once

#include "surveys/kld/checks/ClassCheckRun.h"

#include <QString>
#include <QVector>

// What the origin checks share: the origin rows of the class under check,
// the detail texts of their findings and the survey year's dates.
namespace surveys::kld::checks::origins {

using plausi::data::ClassCheckRow;
using plausi::data::OriginCheckRow;

// The origin rows of the class, in their order: by K82KLAKX = K81JG &
// K81P & K81TK, at vocational colleges by K82XYKL & K82TK = K81XYKL &
// K81TK. A run over all classes holds every origin row of the school, a
// run for one class only that class's; the key gives both the same rows.
inline QVector<const OriginCheckRow*> OriginRowsOfClass(const ClassRun& run, const ClassCheckRow& c)
{
    QVector<const OriginCheckRow*> rows;
    if (run.app.school.IsVocationalCollege) {
        const QString key = c.K81XYKL + c.K81TK;
        for (const OriginCheckRow& o : run.extra().originRows)
            if (o.K82XYKL + o.K82TK == key)
                rows.append(&o);
    } else {
        const QString key = c.K81JG + c.K81P + c.K81TK;
        for (const OriginCheckRow& o : run.extra().originRows)
            if (o.K82KLAKX == key)
                rows.append(&o);
    }
    return rows;
}

// The origin rows by K82KLAKX = K81JG & K81P & K81TK at every school.
inline QVector<const OriginCheckRow*> OriginRowsOfGeneralKey(const ClassRun& run, const ClassCheckRow& c)
{
    QVector<const OriginCheckRow*> rows;
    const QString key = c.K81JG + c.K81P + c.K81TK;
    for (const OriginCheckRow& o : run.extra().originRows)
        if (o.K82KLAKX == key)
            rows.append(&o);
    return rows;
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
