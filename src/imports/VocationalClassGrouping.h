#pragma once

#include "imports/PupilGrouping.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Which imported pupils of a vocational college form one class record, and
// what that record and its child rows hold. Pure functions over plain pupil
// rows: the vocational class building run reads the staging table into
// VocationalPupils, groups them here and writes each class as it is complete.
namespace imports {

// One SIM row as the vocational builder reads it: the row every builder
// reads, and the columns only vocational colleges fill. Where the rules tell
// a Null column from an empty text, `nulls` says which columns were Null.
struct VocationalPupil {
    PupilRecord row;
    QString jva;
    QString massnahmentraeger;
    QString betriebsort;
    QString ausbildort;
    QString bkazvo;

    // The columns whose Null the rules tell apart from an empty text.
    enum Column : quint32 {
        Klasse = 1u << 0,
        Gliederung = 1u << 1,
        Fachklasse = 1u << 2,
        OrgForm = 1u << 3,
        AktJahrgang = 1u << 4,
        Foerderschwerp = 1u << 5,
        Foerderschwerp2 = 1u << 6,
        Schwerstbeh = 1u << 7,
        JVA = 1u << 8,
        LAbk = 1u << 9,
        Adressmerkmal = 1u << 10,
        Versetzung = 1u << 11,
        LSGliederung = 1u << 12,
        LSSchulform = 1u << 13,
        LSVersetz = 1u << 14,
        Massnahmentraeger = 1u << 15,
        Betriebsort = 1u << 16,
        BKAZVO = 1u << 17,
    };
    quint32 nulls = 0;

    bool isNull(Column c) const { return (nulls & c) != 0; }
    // Marks every column of Column whose text is empty as Null, as a pupil
    // file loaded into SIM leaves an empty field.
    void nullWhereEmpty();
};

// What the grouping needs to know of the school and the run.
struct VocationalGroupingSettings {
    // The school has one unambiguous address: the classes keep their
    // address marker.
    bool singleAddressMarker = false;
    // The school's form is "SB": a class whose rows name no support focus
    // gets "XX".
    bool supportFocusRequired = false;
};

// The pupils trained in companies and those with a measure carrier.
struct MeasureCarrierCounts {
    int companies = 0;        // K85BET
    int measureCarriers = 0;  // K85TR
};

// A training place of a class's pupils.
struct TrainingPlaceEntry {
    QString place;            // X96AO
    QString municipalityKey;  // X96GMKZ
    int pupils = 0;           // X96S
};

// The shortened training times of the pupils of one origin entry.
struct OriginDurations {
    int withoutReduction = 0;  // K86OHNE
    int sixMonths = 0;         // K866M
    int twelveMonths = 0;      // K8612M
    int eighteenMonths = 0;    // K8618M
    int sum() const { return withoutReduction + sixMonths + twelveMonths + eighteenMonths; }  // K86SUM
};

// The class record being collected: what every class record carries (its
// fields, its four pupil counts and the lists of its child rows), and what
// only vocational classes have. The fields keep the group's values: a Null
// column of a row leaves its field as it is.
//
// Of the fields every class carries, the vocational record writes: name
// (K81XYKL), track (K81SGL), subjectClass (K81FK), organisationForm (K81OF),
// grade, the year of the course (K81JGT), supportFocus (K81FSP),
// secondSupportFocus (K81FSP2), severeDisability (K81SBH), teacherCode
// (K81LEHK), addressMarker (K81ADKZ) and the four pupil counts; origins
// (Satz82), nationalities (Satz83), residences (Satz94), ages (Satz95) and
// migration (Satz98). Grade part, parallel part, course kind, reform
// pedagogy, care and part number stay empty.
struct VocationalClassAccumulator : ClassAccumulator {
    int prisonClass = 0;  // K81JVA
    // The training times of the origins, index for index.
    QList<OriginDurations> originDurations;
    std::optional<MeasureCarrierCounts> measureCarriers;  // Satz85
    QList<TrainingPlaceEntry> trainingPlaces;             // Satz96

    // K81TK and the letter of every child row, set when the class is complete.
    QString letter;

    // Classes of the tracks "A01" to "A04" train in companies: they count
    // measure carriers, training places and shortened training times.
    bool trainsInCompanies() const;
    // Classes of the track "Z01" have no residence, birth-year or migration
    // rows, and no class teacher.
    bool isZ01() const;
};

// Whether a track lies between "A01" and "A04" (text order, both included).
bool TrainsInCompanies(const QString& track);

// The class name of a row: Klasse trimmed and upper-cased.
QString VocationalClassNameOf(const QString& klasse);

// "1" for a flag column (Schwerstbeh, JVA) that holds a true value, "0" for
// a false one or Null.
QString FlagText(const QString& value);

// The grouping key of a row: class name, Gliederung, Fachklasse, OrgForm,
// AktJahrgang, both support foci, the severe-disability and prison flags and
// Adressmerkmal, joined without separator. The prison flag is part of the
// key but not of the building order; Staatsang is part of the order only.
QString VocationalGroupingKeyOf(const VocationalPupil& pupil);

// The part-class letter of a letter code: 65 "A", 66 "B", ..., and after
// "Z" (90) the following characters "[", "\" and so on.
QString PartClassLetterOf(int code);

// Takes a row's class fields into the class being collected: the address
// marker (only with a single address marker), then name, track, subject
// class, organisation form, course year, support foci, severe disability,
// class teacher and prison flag, each only from a column that is not Null;
// a Null support focus at an "SB" school gives "XX", a Null flag gives 0.
void CollectClassFields(VocationalClassAccumulator& cls, const VocationalPupil& pupil,
                        const VocationalGroupingSettings& settings);

// Adds a pupil to the counts and lists of its class, after its class fields.
using VocationalTally = std::function<void(VocationalClassAccumulator& cls, const VocationalPupil& pupil)>;
// Takes a complete class; false ends the grouping.
using FinishedClass = std::function<bool(VocationalClassAccumulator& cls)>;

// Groups the pupil rows, given in building order, into class records: the
// leading rows without a class name are passed over; a new record starts
// where the grouping key changes. The records of one class name get the
// letters "A", "B", ... in their order; the next class name starts at "A"
// again. Each record is handed to `finished` as soon as it is complete.
// False when `finished` refused one (no later record is handed over); true
// also when no row has a class name (nothing handed over).
bool GroupVocationalPupils(const QList<VocationalPupil>& pupils, const VocationalGroupingSettings& settings,
                           const VocationalTally& tally, const FinishedClass& finished);

// The index of the first row with a class name; the size of the list when
// there is none.
qsizetype FirstNamedPupil(const QList<VocationalPupil>& pupils);

}  // namespace imports
