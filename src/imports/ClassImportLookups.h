#pragma once

#include <QString>
#include <QVariant>

namespace core {
class App;
}

// What the class builders of the pupil import ask while they turn the
// imported pupils into class records. They only read.
namespace imports {

// Whether the logged-in school has more than one Satz81 row of the grade and
// parallel class, i.e. the class is split into part classes. An empty
// parallel matches rows whose K81P is Null or empty. False on every error
// (a class whose rows cannot be read counts as not split), without a message.
bool HasPartClasses(core::App& app, const QString& grade, const QString& parallel);

// The school-entry kind of a pupil born on birthDate ("dd.mm.yyyy"): "51"
// for a child born from October of the survey year minus 7 up to September
// of the survey year minus 6, "52" for a younger and "53" for an older
// child; the survey year is the first four characters of
// App::SchoolYearText. Year and month are compared as text "yyyymm", so a
// date of another form gets whatever that comparison gives.
QString SchoolEntryKindForBirthDate(const core::App& app, const QString& birthDate);

// The same for a given school-year text ("2023 2024").
QString SchoolEntryKindForBirthDate(const QString& schoolYearText, const QString& birthDate);

// The rank of a certificate code in the key table BK_Sim: kind "Zeugnis"
// reads Zeugnis_Ind of the row whose Zeugnis is the code's last character,
// kind "LSQual" LSQual_Ind of the row of LSQual (kind in any case). 0 for a
// Null or empty code, another kind, a code without a row and an empty rank.
// A table that cannot be read is reported as the domain lookup reports it
// ("Fehler bei DLookup: ...") and gives 0.
int CertificateIndex(core::App& app, const QVariant& code, const QString& kind);

}  // namespace imports
