#pragma once

#include "surveys/kld/checks/ClassCheckRun.h"

#include "core/App.h"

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
    for (const qsizetype i : d.originsByGeneralKey.find(d.originRows, c.K81JG + c.K81P + c.K81TK,
                                                         [](const OriginCheckRow& o) { return o.K82KLAKX; }))
        memo.byGeneralKey.append(&d.originRows.at(i));
    if (vocational) {
        for (const qsizetype i : d.originsByVocationalKey.find(
                 d.originRows, c.K81XYKL + c.K81TK,
                 [](const OriginCheckRow& o) { return QString(o.K82XYKL + o.K82TK); }))
            memo.byClassKey.append(&d.originRows.at(i));
    } else {
        memo.byClassKey = memo.byGeneralKey;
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

// The directory's row of an origin school, asked once per number and run.
inline const ClassRunData::DirectorySchool& DirectoryRow(ClassRun& run, const QString& number)
{
    ClassRunData& d = run.extra();
    auto it = d.originSchools.constFind(number);
    if (it == d.originSchools.cend()) {
        core::App& app = run.app;
        const QStringList row = d.domain.row(app, app.db.SchoolDirectoryDb.get(),
                                             QStringLiteral("Schulnr, SchBetrSchl, SchBetrSchlDatum, SF"),
                                             QStringLiteral("DBS"), QStringLiteral("Schulnr = ?"), {number});
        ClassRunData::DirectorySchool school;
        if (row.size() == 4) {
            school.found = !row.at(0).isEmpty();
            school.operationKey = row.at(1);
            school.operationDate = row.at(2);
            school.schoolFormNumber = row.at(3);
        }
        it = d.originSchools.insert(number, school);
    }
    return *it;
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

// "Herkunftsart <K82KART>  Herk.-SF <K82SF>"
inline QString InfoC(const OriginCheckRow& o)
{
    return u"Herkunftsart " + o.K82KART + u"  Herk.-SF " + o.K82SF;
}

// "Herkunftsschulform <K82SF> Herk.-Art <K82KART>"
inline QString InfoD(const OriginCheckRow& o)
{
    return u"Herkunftsschulform " + o.K82SF + u" Herk.-Art " + o.K82KART;
}

// "Herk.-SF <K82SF> Herk.-Art <K82KART>"
inline QString InfoE(const OriginCheckRow& o)
{
    return u"Herk.-SF " + o.K82SF + u" Herk.-Art " + o.K82KART;
}

// "Herkunftsschulform <K82SF>  Herk.-Art <K82KART>"
inline QString InfoF(const OriginCheckRow& o)
{
    return u"Herkunftsschulform " + o.K82SF + u"  Herk.-Art " + o.K82KART;
}

// Records the check's code with the row's detail text for every failing
// row; whether no row failed.
template <typename Fails>
bool RecordPerRow(ClassRun& run, const QVector<const OriginCheckRow*>& rows, const char* code, Fails&& fails,
                  QString (*info)(const OriginCheckRow&))
{
    bool passed = true;
    for (const OriginCheckRow* o : rows) {
        if (!fails(*o))
            continue;
        run.setInfo(info(*o));
        run.record(QString::fromLatin1(code));
        passed = false;
    }
    return passed;
}

// The calendar year whose 1 August begins the survey's school year.
inline int SurveyYear(const ClassRun& run)
{
    return run.app.SchoolYearText.left(4).toInt();
}

// The origin block runs in the main survey only.
inline bool OriginBlock(ClassRun& run, const ClassCheckRow&)
{
    return run.app.SurveyNumber == 4;
}

inline bool AdultEducationOrHospital(const ClassRun& run)
{
    return run.app.school.IsAdultEducationCollege || run.extra().hospitalSchool;
}

}  // namespace surveys::kld::checks::origins
