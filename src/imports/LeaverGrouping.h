#pragma once

#include "surveys/scd012/LeaverTracks.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// Which imported pupils count as leavers, into which track they fall and
// what their leaver rows hold. Pure functions over plain pupil rows: the
// leaver builders read the staging table into LeaverPupils, group and count
// them here and write the groups as tracks (Satz51) and leaver rows (Satz54).
// The three school kinds (general schools, vocational colleges,
// adult-education colleges) share the frame and differ in the rules below.
namespace imports {

using surveys::scd012::LeaverVariant;

// A text of the staging table, Null kept apart from the empty text.
using StagedText = std::optional<QString>;

// One pupil row of SIM as the leaver builders read it.
struct LeaverPupil {
    int status = 0;
    bool compulsorySchoolingDone = false;  // Schulpflichterf
    StagedText previousClass;              // VOKlasse
    StagedText previousGrade;              // VOJahrgang
    StagedText previousTrack;              // VOGliederung
    StagedText previousSubjectClass;       // VOFachklasse
    StagedText previousSupportFocus;       // VOFoerderSchwerp
    StagedText previousSecondSupportFocus; // VOFoerderSchwerp2
    // VOSchwerstbeh as SevereDisabilityFlag gives it: "", "0" or "1".
    QString previousSevereDisability;
    StagedText track;                      // Gliederung
    StagedText subjectClass;               // Fachklasse
    StagedText nationality;                // Staatsang
    StagedText birthDate;                  // GebDat
    StagedText leavingDate;                // Entldatum
    StagedText admissionDate;              // Aufnahmedatum
    StagedText certificate;                // Zeugnis
    StagedText promotion;                  // Versetzung
    QString gender;                        // Geschlecht; "4" is female
};

// What the rules need to know of the school and the run.
struct LeaverRules {
    LeaverVariant variant = LeaverVariant::A;
    // The reference year: the first year of the program's school year
    // (2023 for "2023 2024"). The date limits follow from it, not from the
    // clock, so a late run counts the same pupils.
    int referenceYear = 2023;
    // The pupils still at school carry the one-digit promotion codes of the
    // older catalogue (general schools).
    bool oneDigitPromotionCodes = false;
    // A special-needs vocational college ("SB"): a missing previous support
    // focus is "XX".
    bool specialNeedsVocationalCollege = false;

    // 1 September of the year before the reference year, as yyyymmdd.
    int leavingCutOff() const { return (referenceYear - 1) * 10000 + 901; }
    // 1 April of the reference year, as yyyymmdd.
    int admissionLimit() const { return referenceYear * 10000 + 401; }
};

// --- values of a pupil --------------------------------------------------------

// The severe-disability flag of a stored value: Null "", false "0",
// anything else "1".
QString SevereDisabilityFlag(const QVariant& stored);

// Null gives "000"; otherwise padded with "0" on the left to three
// characters, then one leading and one trailing quote (double or single)
// removed: "'12'" gives "12", "5" gives "005".
QString LeaverNationality(const StagedText& staatsang);

// "dd.mm.yy": "20yy" when yy is below "29" (as text), else "19yy";
// "dd.mm.yyyy": "yyyy"; Null and every other length: empty.
QString LeaverBirthYear(const StagedText& gebDat);

// A leaving date as the number yyyymmdd, by the school kind's rule; 0 for
// Null and for a length the rule does not read.
// - general schools: ten characters as they stand; eight characters "20yy"
//   when yy is below "29", else "19yy", and 1000000 added to a result below
//   19690000 (so 00 to 68 are 20xx, 69 to 99 19xx);
// - vocational colleges: ten characters; eight characters yymmdd with
//   19000000 added when above 290100, else 20000000;
// - adult-education colleges: ten characters only.
int LeavingDateNumber(LeaverVariant variant, const StagedText& entldatum);

// The admission date of a vocational college's pupil as yyyymmdd: ten
// characters as they stand, eight characters with the century of a leaving
// date (a two-digit year is no earlier than any four-digit one); 0 for Null
// and other lengths.
int AdmissionDateNumber(const StagedText& aufnahmedatum);

// --- groups -----------------------------------------------------------------

// The track a pupil falls into, part by part. A general school's and a
// vocational college's track is grade, track, subject class, foci and flag;
// an adult-education college's is the previous class (grade and marker)
// and subject class, its track found from the marker by the caller.
struct LeaverGroupKey {
    QString grade;
    QString track;
    QString subjectClass;
    QString supportFocus;
    QString secondSupportFocus;
    QString severeDisability;  // "", "0" or "1"
    QString previousClass;     // adult-education colleges: normalised class name
    QString marker;            // adult-education colleges: school-form marker

    bool operator==(const LeaverGroupKey&) const = default;
};

// The normalised previous class of an adult-education college: Null gives
// empty; a digit and a letter get a leading "0" (5a gives 05A); any other
// name in upper case.
QString NormalisedPreviousClass(const StagedText& voKlasse);

// The key of the pupil's group, or none when the pupil is left out
// (general schools: no previous grade; vocational colleges: previous track,
// subject class or grade empty after trimming).
std::optional<LeaverGroupKey> LeaverGroupKeyOf(const LeaverPupil& pupil, const LeaverRules& rules);

// --- counting ---------------------------------------------------------------

// Whether the pupil counts as a leaver of its group:
// - general schools: compulsory schooling done, status 8 or 9, and a
//   certificate, or status 9 with a leaving date on or after the cut-off;
// - vocational colleges: status 8 or 9, or status 2 with a changed track or
//   subject-class family, admitted before the admission limit and left after
//   the cut-off (or no leaving date);
// - adult-education colleges: status 8 or 9 with a certificate and a leaving
//   date on or after the cut-off.
bool IsCountedLeaver(const LeaverPupil& pupil, const LeaverRules& rules);

// The certificate kind of a counted pupil of a group of that grade; empty
// when the pupil is counted but gets no leaver row.
// - general schools: the certificate in upper case; without one "B" for a
//   pupil of grade 09 with promotion "0" (one-digit codes) or "11"/"12"
//   (two-digit codes), else "A";
// - vocational colleges: a digit d gives "dA", a letter "0" and the letter,
//   a longer certificate its first two characters, upper case;
// - adult-education colleges: the certificate as stored.
QString LeaverCertificateKind(const LeaverPupil& pupil, const QString& grade, const LeaverRules& rules);

// One leaver row of a group: pupils of one certificate kind, birth year and
// nationality ("000" for none).
struct LeaverCountEntry {
    QString certificateKind;
    QString birthYear;
    QString nationality;
    int count = 0;
    int femaleCount = 0;
};

// The leaver rows of a group, in the order their combinations first
// appeared.
class LeaverCountList {
public:
    // Counts one pupil; a pupil without certificate kind is not added.
    void add(const QString& certificateKind, const QString& birthYear, const QString& nationality, bool female);
    const QList<LeaverCountEntry>& entries() const { return m_entries; }

private:
    QList<LeaverCountEntry> m_entries;
};

// The sums a track row holds of its leaver rows.
struct LeaverTotals {
    int leavers = 0;               // V5191
    int femaleLeavers = 0;         // V5191W
    int foreignLeavers = 0;        // V5192
    int foreignFemaleLeavers = 0;  // V5192W

    LeaverTotals& operator+=(const LeaverTotals& other);
    bool operator==(const LeaverTotals&) const = default;
};
LeaverTotals TotalsOf(const QList<LeaverCountEntry>& entries);

// A run of pupils of one key, in the order of the selection.
struct LeaverGroup {
    LeaverGroupKey key;
    LeaverCountList counts;
    // A pupil of the group was counted: the group is written (also when no
    // pupil got a certificate kind).
    bool counted = false;
};

// The group break over the pupils in the order of the selection: a new
// group begins where the key changes; pupils left out neither close nor
// join a group. Only groups with a counted pupil are returned.
QList<LeaverGroup> GroupLeavers(const QList<LeaverPupil>& pupils, const LeaverRules& rules);

}  // namespace imports
