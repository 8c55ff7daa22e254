/*
 * Adds one pupil to the counts and child lists of its class. TallyVocationalPupil is the way in
 * and calls the two other functions for classes that train in companies. The class's track decides
 * there, so CollectClassFields must have run for the pupil first.
 */
#include "imports/VocationalClassDetails.h"

#include "imports/PupilTallies.h"
#include "imports/PupilValueRules.h"

namespace imports {

void CountMeasureCarrier(VocationalClassAccumulator& cls, const VocationalPupil& pupil)
{
    if (!cls.trainsInCompanies())
        return;
    // The counts are created before the Null test, so a class whose pupils all have a Null here
    // still ends with counts of 0 and 0 instead of none.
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
    // Names are compared exactly after trimming, so a different spelling opens a new entry. The
    // first pupil's Ausbildort settles the key; a differing one of a later pupil is not looked at.
    for (TrainingPlaceEntry& e : cls.trainingPlaces)
        if (e.place == place) {
            ++e.pupils;
            return;
        }
    cls.trainingPlaces.append({place, lookups.municipalityKey(place, pupil.ausbildort.trimmed()), 1});
}

void TallyVocationalPupil(VocationalClassAccumulator& cls, const VocationalPupil& pupil,
                          const VocationalTallySettings& settings, VocationalLookups& lookups)
{
    const PupilRecord& row = pupil.row;
    const QString nationality = PupilNationalityCode(row.staatsang);
    const bool female = IsFemalePupil(row);
    CountPupilAndNationality(cls, nationality, female);
    CountMeasureCarrier(cls, pupil);
    CountTrainingPlace(cls, pupil, lookups);
    // Pupils of "Z01" have no place in the residence, birth-year and
    // migration sheets.
    const bool z01 = row.gliederung.toUpper() == u"Z01";
    if (!z01) {
        CountResidence(cls.residences, row.plz, row.wohnort, lookups);
        CountAge(cls.ages, BirthYearOf(row.gebDat), nationality, female);
    }
    CountVocationalOrigin(
        cls, DeriveVocationalOrigin(pupil, settings.schoolNumber, settings.promotionCodesNumeric, lookups), pupil,
        nationality);
    if (!z01)
        CountMigration(cls.migration, row);
}

}  // namespace imports
