#include "imports/VocationalClassDetails.h"

#include "imports/PupilValueRules.h"

namespace imports {

void CountMeasureCarrier(VocationalClassAccumulator& cls, const VocationalPupil& pupil)
{
    if (!cls.trainsInCompanies())
        return;
    MeasureCarrierCounts& counts = cls.measureCarriers ? *cls.measureCarriers : cls.measureCarriers.emplace();
    if (pupil.isNull(VocationalPupil::Massnahmentraeger))
        return;
    if (FlagText(pupil.massnahmentraeger) == u"1")
        ++counts.measureCarriers;
    else
        ++counts.companies;
}

void CountTrainingPlace(VocationalClassAccumulator& cls, const VocationalPupil& pupil, VocationalLookups& lookups)
{
    if (!cls.trainsInCompanies() || pupil.isNull(VocationalPupil::Betriebsort))
        return;
    const QString place = pupil.betriebsort.trimmed();
    for (TrainingPlaceEntry& e : cls.trainingPlaces)
        if (e.place == place) {
            ++e.pupils;
            return;
        }
    cls.trainingPlaces.append({place, lookups.municipalityKey(place, pupil.ausbildort.trimmed()), 1});
}

}  // namespace imports
