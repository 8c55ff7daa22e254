#pragma once

#include "imports/OriginRecords.h"
#include "imports/PupilGrouping.h"

#include <QList>
#include <QString>

// The counts and lists of a class that its pupils fill one by one: the four
// pupil counts of the class row, the foreign pupils per nationality, the
// pupils per care code, per place of residence, per birth year and
// nationality, and the migration counters. Pure functions over the plain
// pupil row; only a new place of residence asks the lookups.
namespace imports {

class PupilTallyLookups;

// A female pupil: Geschlecht "4".
bool IsFemalePupil(const PupilRecord& pupil);

// The class's pupils, female pupils, foreign pupils and foreign female
// pupils, and the foreign pupil's entry of the nationality list (appended at
// the first pupil of a nationality).
void CountPupilAndNationality(ClassAccumulator& cls, const QString& nationalityCode, bool female);

// Whether a pupil without care code counts under the care code "0": in a
// class of organisation form "1" whose grade part belongs to the
// school-entry phase ("JU", "1E", "2E", "3E") or sorts below "11" as text,
// never in the upper grades "EF", "Q1", "Q2".
bool CountsUnderCareCodeZero(const QString& organisationForm, const QString& gradePart);

// The pupil in the care list: under the care code given (an entry found by
// the trimmed code, a new one keeps the code as read), else under "0" where
// CountsUnderCareCodeZero says so, else not at all.
void CountCare(QList<CareEntry>& care, const QString& betreuung, const QString& organisationForm,
               const QString& gradePart);

// The pupil in the residence list by place and postcode (both trimmed). A
// pupil without place is in no entry. A new entry takes its municipality
// key and coordinates from the lookups; a place already in the list asks
// nothing.
void CountResidence(QList<ResidenceEntry>& residences, const QString& plz, const QString& wohnort,
                    PupilTallyLookups& lookups);

// The birth year of GebDat: of "dd.mm.yy" (8 characters) the century 20
// when the last two characters sort below "29" as text, else 19; of
// "dd.mm.yyyy" (10 characters) the last four; of any other length "".
QString BirthYearOf(const QString& gebDat);

// The pupil in the age list by birth year and nationality code.
void CountAge(QList<AgeEntry>& ages, const QString& birthYear, const QString& nationalityCode, bool female);

// Whether the pupil shows any sign of migration: a year of immigration,
// a parent's country of birth other than "000", a family language other
// than "DE", "000" and "0", or either immigration flag.
bool HasMigrationSign(const PupilRecord& pupil);

// The migration counters of a pupil with a sign of migration: the pupil,
// the time class of the immigration (before school entry or the change to
// lower secondary school, during, after), the parents born abroad ("XXX"
// counts as unknown for the father), the family language, and the flags.
void CountMigration(MigrationCounts& counts, const PupilRecord& pupil);

// Adds one pupil to its class, in this order: counts and nationalities,
// care, residence, birth year, origin, migration.
void TallyPupil(ClassAccumulator& cls, const PupilRecord& pupil, const OriginSchool& school,
                PupilTallyLookups& lookups);

}  // namespace imports
