#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Which imported pupils form one class record, and what that record holds.
// Pure functions over plain pupil rows: the class building run reads the
// staging table into PupilRecords, groups them here and writes the result.
namespace imports {

// One pupil row of the staging table SIM, as read: every text as stored, a
// Null as the empty text; the two flags False when Null.
struct PupilRecord {
    QString klasse;
    QString gliederung;
    QString klassenart;
    QString fachklasse;
    QString orgForm;
    QString aktJahrgang;
    QString voJahrgang;
    QString voGliederung;
    QString voFachklasse;
    QString foerderschwerp;
    QString foerderschwerp2;
    QString schwerstbeh;
    QString reformpdg;
    QString adressmerkmal;
    QString lAbk;
    QString staatsang;
    QString geschlecht;
    QString betreuung;
    QString plz;
    QString wohnort;
    QString gebDat;
    QString jahrZuzug;
    QString jahrEinschulung;
    QString jahrWechselSekI;
    QString geburtslandMutter;
    QString geburtslandVater;
    QString verkehrssprache;
    bool zugezogen = false;
    bool elternteilzugezogen = false;
    QString versetzung;
    QString lsSchulnummer;
    QString lsSchulform;
    QString lsGliederung;
    QString lsFachklasse;
    QString lsJahrgang;
    QString lsVersetz;
    QString lsQual;
    QString zeugnis;
    QString berufsabschluss;
    QString einschulungsart;
    QString grundschulempfehlung;
};

// What the grouping needs to know of the school and the run.
struct GroupingSettings {
    bool adultEducationCollege = false;
    // The school has one unambiguous address: the classes keep their
    // address marker.
    bool singleAddressMarker = false;
    // The run's flags for the tallies of a pupil: the pupil rows carry the
    // one-digit promotion codes of the older catalogue; the school is a
    // hospital school (origins are told apart by form and kind only).
    bool promotionCodesNumeric = false;
    bool hospitalSchool = false;
};

// The class name of a raw SIM class: a one-digit grade before one letter,
// or a grade 3 to 9 before two letters, gets a leading "0" (5a and 5A give
// 05A, 5AB gives 05AB, 1AB stays); an adult-education college cuts a name of
// four characters to three; blanks go (also those inside) and the name is
// upper case.
QString ClassNameOf(const QString& klasse, bool adultEducationCollege);

// A one-character grade gets a leading "0" (5 gives 05); others as stored.
QString NormalisedGrade(const QString& grade);

// "1" for a severe disability given as a non-zero number or as True, "0"
// for anything else (empty included).
QString SevereDisabilityText(const QString& schwerstbeh);

// The class name followed by the structure attributes that split a class
// into part classes (track, subject class, course kind, organisation form,
// grade, both support foci, severe disability, reform pedagogy, address
// marker), each normalised. Rows of one key form one class record.
QString GroupingKeyOf(const PupilRecord& pupil, const GroupingSettings& settings);

// Grade part and parallel part of a class name, and the class key K81KLAK
// (always grade part followed by parallel part: 10ABC gives 10BC).
QString GradePartOf(const QString& className);
QString ParallelPartOf(const QString& className);
QString ClassKeyOf(const QString& className);

// The part number K81TK of the n-th record of a class key: "01" to "09",
// then "10", "11", ...
QString PartNumberText(int part);

// The lists that become a class's child rows. Each entry is appended in
// the order of its first pupil; the tallies of the pupil rows fill them.
struct OriginEntry {
    QString schoolNumber;    // K82SNR
    QString originForm;      // K82SF
    QString kind;            // K82KART
    QString recommendation;  // K82GSEM
    int pupils = 0;
    int femalePupils = 0;
    int foreignPupils = 0;
    int foreignFemalePupils = 0;
};

struct NationalityEntry {
    QString code;  // K83NAT
    int foreignPupils = 0;
    int foreignFemalePupils = 0;
};

struct CareEntry {
    QString code;  // K87OF
    int pupils = 0;
};

struct ResidenceEntry {
    QString municipalityKey;  // X94GMKZ
    QString place;            // X94WO
    QString postcode;         // X94PLZ
    QString northing;         // X94KoHo
    QString easting;          // X94KoRe
    int pupils = 0;
};

struct AgeEntry {
    QString birthYear;        // X95JAHR
    QString nationalityCode;  // X95NAT ("000" and "" are written empty)
    int pupils = 0;
    int femalePupils = 0;
};

struct MigrationCounts {
    int per = 0;   // X98PER
    int zvg = 0;   // X98ZVG
    int zwg = 0;   // X98ZWG
    int zng = 0;   // X98ZNG
    int si1e = 0;  // X98SI1E
    int si2e = 0;  // X98SI2E
    int ndvs = 0;  // X98NDVS
    int zg = 0;    // X98ZG
    int sie = 0;   // X98SIE
};

// The class being built: its attributes from its rows, its counts and its
// lists. A finished class also carries its part number.
struct ClassAccumulator {
    QString name;
    QString gradePart;
    QString parallelPart;
    QString track;
    QString courseKind;
    QString subjectClass;
    QString organisationForm;
    QString grade;
    QString supportFocus;
    QString secondSupportFocus;
    int severeDisability = 0;
    QString reformPedagogy;
    QString teacherCode;
    QString addressMarker;
    int pupils = 0;
    int femalePupils = 0;
    int foreignPupils = 0;
    int foreignFemalePupils = 0;

    QList<OriginEntry> origins;
    QList<NationalityEntry> nationalities;
    QList<AgeEntry> ages;
    QList<CareEntry> care;
    QList<ResidenceEntry> residences;
    MigrationCounts migration;

    QString partNumber;  // K81TK, set when the class is complete

    // K81KLAK: grade part followed by parallel part.
    QString classKey() const { return gradePart + parallelPart; }
    // The key of the class's child rows: K81KLAK followed by K81TK.
    QString childKey() const { return classKey() + partNumber; }
};

// Adds one pupil to the counts and lists of its class, after the class's
// attributes took the pupil's row. The run passes the tallies of the
// counts, child lists and origins.
using PupilTally = std::function<void(ClassAccumulator& cls, const PupilRecord& pupil)>;

// Groups the pupil rows, given in building order, into class records: a new
// record starts where the grouping key changes. The records of one class key
// are numbered "01", "02", ... across the whole run, so two records never
// share class key and part number, also when rows of one class name do not
// stand together (05A, 05B, 5A) or two names end alike (05ABC, 05XBC).
QList<ClassAccumulator> GroupPupils(const QList<PupilRecord>& pupils, const GroupingSettings& settings,
                                    const PupilTally& tally = {});

}  // namespace imports
