#pragma once

#include "imports/PupilGrouping.h"

#include <QList>
#include <QString>

namespace core {
class App;
}

// Where a pupil comes from, as the origin rows (Satz82) of its class count
// it: the previous school's number (K82SNR), its form (K82SF), the kind of
// origin (K82KART) and the primary school's recommendation (K82GSEM).
namespace imports {

class PupilTallyLookups;

// What the origin rules need to know of the school and the run.
struct OriginSchool {
    QString schoolNumber;
    QString schoolForm;        // two characters, blank-padded ("G ", "GY", ...)
    QString schoolFormNumber;  // the directory's two-digit number ("08", "20", ...)
    QString schoolKindCode;
    QString schoolFocusCode;
    bool specialNeedsSchool = false;
    bool waldorfSchool = false;
    bool adultEducationCollege = false;
    // The run's flags: one-digit promotion codes of the older catalogue, a
    // hospital school.
    bool promotionCodesNumeric = false;
    bool hospitalSchool = false;
    QString schoolYearText = QStringLiteral("2023 2024");
};

// The school context of the logged-in school with the run's flags.
OriginSchool OriginSchoolOf(const core::App& app, const GroupingSettings& run);

// The way a pupil's origin is worked out.
enum class OriginPath {
    OwnSchool,                // Versetzung given: the pupil was here last year
    OwnSchoolOneDigit,        // the same, kind and recommendation from the one-digit code
    OwnSchoolAdultEducation,  // the same at an adult-education college
    PreviousSchool,           // no Versetzung: from the previous school, or a school entrant
    PreviousSchoolOneDigit,   // the same with the one-digit codes
    PreviousSchoolAdultEducation,
};
OriginPath OriginPathOf(bool promotionCodesNumeric, bool versetzungGiven, bool adultEducationCollege);

struct PupilOrigin {
    QString schoolNumber;
    QString originForm;
    QString kind;
    QString recommendation;
};

// The four values of a pupil's origin. The previous school's directory form
// is asked of the lookups, only for numbers between "100000" and "200000".
PupilOrigin WorkOutOrigin(const PupilRecord& pupil, const QString& nationalityCode, const OriginSchool& school,
                          PupilTallyLookups& lookups);

// The recommendation of the primary school as the origin rows record it:
// "H" "04XX", "R" "10XX", "GY" "20XX", "H/R" "0410", "R/GY" "1020", "OHNE"
// none, any other value in upper case as given.
QString RecommendationOf(const QString& grundschulempfehlung);

// Whether the school records recommendations at all: not primary schools,
// special-needs schools and Waldorf schools of school kind "S".
bool SchoolRecordsRecommendation(const OriginSchool& school);

// The origin form of a previous school, given by the pupil file, mapped by
// the school's form number in the directory: special-needs forms of a
// school of the forms 08 ("S") and 17 or 19 ("FW"; with one-digit codes also
// 18), the school kindergarten of a form-14 school ("SE"), and every form of
// a school of the forms 85 and 87 ("S").
QString MappedOriginForm(const QString& form, const QString& directoryForm, bool oneDigitCodes);

// Counts the pupil in the class's origin list. A pupil without school
// number and origin form is not counted. Pupils share an entry with equal
// origin form and kind at adult-education colleges and hospital schools;
// with equal school number too at primary, special-needs and Waldorf schools
// of kind "S"; elsewhere with the same recommendation as well.
void CountOrigin(QList<OriginEntry>& origins, const PupilOrigin& origin, bool foreign, bool female,
                 const OriginSchool& school);

}  // namespace imports
