/*
 * Adds pupils one at a time to the counters and lists of their class. TallyPupil is the entry
 * point: it works out nationality and sex once and hands them to the counting functions, so the
 * pupil, age and origin figures rest on the same answers. The lists follow one pattern, which is
 * to look for the entry with the same key, append it if absent, and count. Nothing recognises a
 * pupil already counted, so each pupil may be passed only once.
 */
#include "imports/PupilTallies.h"

#include "imports/CodeLists.h"
#include "imports/PupilTallyLookups.h"
#include "imports/PupilValueRules.h"

#include "platform/db/JetFunctions.h"

#include <algorithm>

namespace imports {

namespace {

// A migration column as compared: upper case, blanks around dropped.
QString migrationValue(const QString& value)
{
    return value.trimmed().toUpper();
}

// A parent's country of birth that says the parent was born abroad. "XXX"
// (unknown) is no answer for the father.
bool motherBornAbroad(const PupilRecord& p)
{
    const QString v = migrationValue(p.geburtslandMutter);
    // "XXX" counts as born abroad for the mother but not for the father, so a pupil with "XXX" for
    // both parents is counted in si1e, not in si2e.
    return !v.isEmpty() && v != u"000";
}

bool fatherBornAbroad(const PupilRecord& p)
{
    const QString v = migrationValue(p.geburtslandVater);
    return !v.isEmpty() && v != u"000" && v != u"XXX";
}

bool otherFamilyLanguage(const PupilRecord& p)
{
    return !IsOneOfCodes(migrationValue(p.verkehrssprache), u"|000|DE|0");
}

double yearNumber(const QString& year)
{
    // Reads the leading number as VBA's Val does; text that does not start with a number gives 0.
    return platform::db::vbaVal(year);
}

}  // namespace

bool IsFemalePupil(const PupilRecord& pupil)
{
    return pupil.geschlecht.trimmed() == u"4";
}

void CountPupilAndNationality(ClassAccumulator& cls, const QString& nationalityCode, bool female)
{
    ++cls.pupils;
    if (female)
        ++cls.femalePupils;
    // Other pupils appear in the two totals only, so the nationality list adds up to
    // foreignPupils, not to pupils.
    if (!IsForeignNationality(nationalityCode))
        return;
    ++cls.foreignPupils;
    if (female)
        ++cls.foreignFemalePupils;
    auto entry = std::find_if(cls.nationalities.begin(), cls.nationalities.end(),
                              [&](const NationalityEntry& e) { return e.code == nationalityCode; });
    if (entry == cls.nationalities.end()) {
        cls.nationalities.append(NationalityEntry{nationalityCode, 0, 0});
        // The iterator is fetched again because append may move the list's storage.
        entry = cls.nationalities.end() - 1;
    }
    ++entry->foreignPupils;
    if (female)
        ++entry->foreignFemalePupils;
}

bool CountsUnderCareCodeZero(const QString& organisationForm, const QString& gradePart)
{
    if (organisationForm != u"1" || IsOneOfCodes(gradePart, u"EF|Q1|Q2"))
        return false;
    // The comparison is by text: "05" and "10" sort below "11". "1E" and "JU" sort above it and so
    // have to be named.
    return IsOneOfCodes(gradePart, u"JU|1E|2E|3E") || gradePart < u"11";
}

void CountCare(QList<CareEntry>& care, const QString& betreuung, const QString& organisationForm,
               const QString& gradePart)
{
    QString code;
    QString looked;
    if (!betreuung.isEmpty()) {
        code = betreuung;
        looked = betreuung.trimmed();
    } else if (CountsUnderCareCodeZero(organisationForm, gradePart)) {
        code = looked = QStringLiteral("0");
    } else {
        // Such a pupil is in no care entry, so the care list may add up to less than the class's
        // pupils.
        return;
    }
    auto entry = std::find_if(care.begin(), care.end(), [&](const CareEntry& e) { return e.code == looked; });
    if (entry != care.end())
        ++entry->pupils;
    else
        care.append(CareEntry{code, 1});
}

void CountResidence(QList<ResidenceEntry>& residences, const QString& plz, const QString& wohnort,
                    PupilTallyLookups& lookups)
{
    const QString postcode = plz.trimmed();
    const QString place = wohnort.trimmed();
    auto entry = std::find_if(residences.begin(), residences.end(), [&](const ResidenceEntry& e) {
        return e.place == place && e.postcode == postcode;
    });
    if (entry != residences.end()) {
        ++entry->pupils;
        return;
    }
    // Tested after the search, which is harmless: no entry without a place is ever appended here,
    // so the search cannot find one.
    if (place.isEmpty())
        return;
    ResidenceEntry added;
    added.place = place;
    added.postcode = postcode;
    // The key has to come first, since the coordinates are looked up by it.
    added.municipalityKey = lookups.municipalityKey(place, postcode);
    const MunicipalityCoordinates at = lookups.coordinates(added.municipalityKey);
    added.northing = at.northing;
    added.easting = at.easting;
    added.pupils = 1;
    residences.append(added);
}

QString BirthYearOf(const QString& gebDat)
{
    if (gebDat.size() == 8) {
        const QString year = gebDat.right(2);
        // "05.03.12" gives "2012" and "05.03.29" gives "1929".
        return (year < u"29" ? QStringLiteral("20") : QStringLiteral("19")) + year;
    }
    if (gebDat.size() == 10)
        return gebDat.right(4);
    return {};
}

void CountAge(QList<AgeEntry>& ages, const QString& birthYear, const QString& nationalityCode, bool female)
{
    // An empty birth year is a key like any other, so pupils with an unreadable date share an
    // entry and are not dropped.
    auto entry = std::find_if(ages.begin(), ages.end(), [&](const AgeEntry& e) {
        return e.birthYear == birthYear && e.nationalityCode == nationalityCode;
    });
    if (entry == ages.end()) {
        ages.append(AgeEntry{birthYear, nationalityCode, 0, 0});
        entry = ages.end() - 1;
    }
    ++entry->pupils;
    if (female)
        ++entry->femalePupils;
}

bool HasMigrationSign(const PupilRecord& pupil)
{
    // Wider than the parent counters: a father with "XXX" is a sign by himself, so the pupil
    // raises per although neither si1e nor si2e follows from it.
    const bool noSign = migrationValue(pupil.jahrZuzug).isEmpty()
                        && IsOneOfCodes(migrationValue(pupil.geburtslandMutter), u"|000")
                        && IsOneOfCodes(migrationValue(pupil.geburtslandVater), u"|000") && !otherFamilyLanguage(pupil)
                        && !pupil.zugezogen && !pupil.elternteilzugezogen;
    return !noSign;
}

void CountMigration(MigrationCounts& counts, const PupilRecord& pupil)
{
    if (!HasMigrationSign(pupil))
        return;
    ++counts.per;
    const QString immigration = migrationValue(pupil.jahrZuzug);
    const QString schoolEntry = migrationValue(pupil.jahrEinschulung);
    const QString change = migrationValue(pupil.jahrWechselSekI);
    // Without a year of immigration none of zvg, zwg and zng is raised; the same holds if both the
    // school entry and the change are empty.
    if (!immigration.isEmpty()) {
        // The school entry decides only while no change is recorded. Entry 2018 with immigration
        // 2016 raises zvg; immigration 2018 or later raises zwg.
        if (!schoolEntry.isEmpty() && change.isEmpty()) {
            if (yearNumber(schoolEntry) > yearNumber(immigration))
                ++counts.zvg;
            else
                ++counts.zwg;
        } else if (!change.isEmpty()) {
            // For a change in 2020, immigration in 2015 gives 5 and raises zvg, 2016 to 2019 give
            // 4 to 1 and raise zwg, and 2020 gives 0 and raises zng.
            const double d = yearNumber(change) - yearNumber(immigration);
            if (d > 4)
                ++counts.zvg;
            else if (d >= 1)
                ++counts.zwg;
            else
                ++counts.zng;
        }
    }
    const bool mother = motherBornAbroad(pupil);
    const bool father = fatherBornAbroad(pupil);
    if (mother && father)
        ++counts.si2e;
    else if (mother || father)
        ++counts.si1e;
    // This and the two flags below are independent of each other, so one pupil can raise several
    // counters.
    if (otherFamilyLanguage(pupil))
        ++counts.ndvs;
    if (pupil.zugezogen)
        ++counts.zg;
    if (pupil.elternteilzugezogen)
        ++counts.sie;
}

void TallyPupil(ClassAccumulator& cls, const PupilRecord& pupil, const OriginSchool& school,
                PupilTallyLookups& lookups)
{
    const QString nationality = PupilNationalityCode(pupil.staatsang);
    const bool female = IsFemalePupil(pupil);
    CountPupilAndNationality(cls, nationality, female);
    // Reads the class's organisation form and grade part, so both must be set before the first
    // pupil is tallied.
    CountCare(cls.care, pupil.betreuung, cls.organisationForm, cls.gradePart);
    CountResidence(cls.residences, pupil.plz, pupil.wohnort, lookups);
    CountAge(cls.ages, BirthYearOf(pupil.gebDat), nationality, female);
    CountOrigin(cls.origins, WorkOutOrigin(pupil, nationality, school, lookups), IsForeignNationality(nationality),
                female, school);
    CountMigration(cls.migration, pupil);
}

}  // namespace imports
