// The counts of each origin row of a class: a complete row, and pupils,
// female and foreign pupils that agree with each other.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "surveys/kld/checks/OriginCheckHelpers.h"

namespace surveys::kld::checks {

using namespace origins;

namespace {

// "Herkunftschulform <K82SF> Herk.-Art <K82KART>"
QString InfoG(const OriginCheckRow& o)
{
    return u"Herkunftschulform " + o.K82SF + u" Herk.-Art " + o.K82KART;
}

// "HerkunftsSchulform <K82SF> Herk.-Art <K82KART>"
QString InfoH(const OriginCheckRow& o)
{
    return u"HerkunftsSchulform " + o.K82SF + u" Herk.-Art " + o.K82KART;
}

}  // namespace

bool FB(ClassRun& run, const ClassCheckRow& c)
{
    // Complete: form and kind both filled with pupils, or both empty without.
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FB",
        [](const OriginCheckRow& o) {
            const bool form = !o.K82SF.isEmpty();
            const bool kind = !o.K82KART.isEmpty();
            if (form && kind)
                return o.K82S == 0;
            if (!form && !kind)
                return o.K82S > 0;
            return true;
        },
        InfoG);
}

bool FC1(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FC1", [](const OriginCheckRow& o) { return o.K82S < o.K82SW; }, InfoD);
}

bool FC2(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FC2", [](const OriginCheckRow& o) { return o.K82AL < o.K82ALW; }, InfoD);
}

bool FD1(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FD1", [](const OriginCheckRow& o) { return o.K82S < o.K82AL; }, InfoH);
}

bool FD2(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FD2", [](const OriginCheckRow& o) { return o.K82SW < o.K82ALW; }, InfoD);
}

bool FD3(ClassRun& run, const ClassCheckRow& c)
{
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FD3",
        [](const OriginCheckRow& o) { return o.K82S - o.K82SW < o.K82AL - o.K82ALW; }, InfoD);
}

namespace {

bool OriginBlock(ClassRun& run, const ClassCheckRow&)
{
    return run.app.SurveyNumber == 4;
}

}  // namespace

const QList<ClassCheck>& OriginCountChecks()
{
    static const QList<ClassCheck> checks = {
        {"FB", FB, OriginBlock},   {"FC1", FC1, OriginBlock}, {"FC2", FC2, OriginBlock},
        {"FD1", FD1, OriginBlock}, {"FD2", FD2, OriginBlock}, {"FD3", FD3, OriginBlock},
    };
    return checks;
}

}  // namespace surveys::kld::checks
