#pragma once

#include "imports/PupilTallyLookups.h"
#include "imports/VocationalClassGrouping.h"

#include <QString>

// Where a pupil of a vocational college came from: the previous school's
// number, the track or school form there and a kind code, counted per class
// into the origin rows (Satz82) with their shortened training times.
namespace imports {

// What the vocational builder asks of the office's tables: what every
// builder asks (municipality keys, coordinates, directory forms), and the
// ranks of certificates. The run answers from the key tables and the school
// directory, tests from fakes.
class VocationalLookups : public PupilTallyLookups {
public:
    // The rank of a certificate code ("Zeugnis") or qualification code
    // ("LSQual") in BK_Sim, as CertificateIndex gives it.
    virtual int certificateRank(const QString& code, const QString& kind) = 0;
};

// The origin of one pupil; each part may be empty.
struct VocationalOrigin {
    QString schoolNumber;  // K82SNR
    QString track;         // K82SF
    QString kind;          // K82KART
    bool isEmpty() const { return schoolNumber.isEmpty() && track.isEmpty() && kind.isEmpty(); }
};

// The origin of a pupil. A pupil with Versetzung (also an empty one, only
// Null counts as absent) was at this school last year: the school's own
// number, last year's track, and a kind from the promotion code in the same
// subject class and track, "P" from "C05" to "C06", else the better ranked
// of certificate and qualification. Any other pupil comes from the school
// of LsSchulnummer: its track, or its school form mapped by the directory's
// form number (looked up only for numbers strictly between "100000" and
// "200000" as text), and a kind from the promotion code, "P", or the
// qualification. "Y" follows a kind of a pupil with a vocational
// qualification (or one whose codes begin with "3" or "5"). The three values
// come upper-cased.
// promotionCodesNumeric chooses the numeric or the letter variant.
VocationalOrigin DeriveVocationalOrigin(const VocationalPupil& pupil, const QString& schoolNumber,
                                        bool promotionCodesNumeric, VocationalLookups& lookups);

// Whether pupils of an origin track have their shortened training time
// counted: "B06" to "B10", "C01", "C03", "C12", "C13", "D01", "D02".
bool IsDurationTrack(const QString& track);

// Counts a pupil into the class's origins: not at all for an empty origin;
// else into the entry of the same three values (upper case), a new one at
// the end when there is none, and, for a duration track, its BKAZVO ("0",
// "6", "12", "18") into the entry's training times. nationalityCode is the
// pupil's ("000" for German pupils).
void CountVocationalOrigin(VocationalClassAccumulator& cls, const VocationalOrigin& origin,
                           const VocationalPupil& pupil, const QString& nationalityCode);

}  // namespace imports
