#pragma once

#include "core/reading/LineReading.h"
#include "platform/base/Result.h"
#include "core/SpecialSchools.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace core {
class App;
}

// The examination results file Abi.txt of school-administration software:
// loaded into the staging table ABI and built at once into the school's
// candidates (Satz93).
namespace imports {

class ImportWindows;

// --- pure parts -------------------------------------------------------------

// A subject code as the candidates store it: upper-cased and trimmed; a code
// of one of the letters C, E, F, G, H, I, K, L, N, O, P, R, S, T, U, Z alone,
// or followed by one digit other than 3 and 4, is cut to its letter ("E5"
// gives "E", "E3" and "M1" stay). Null or empty gives "".
QString AbiturSubject(const QVariant& code);

// The overall grade: the number at the start of the text, with a decimal
// point or a decimal comma ("2.35" and "2,35" both), rounded half up to one
// decimal and written with a decimal comma ("2,4", "2,0"); Null gives "0,0".
QString AbiturGrade(const QVariant& grade);

// The birth year: a valid date longer than four characters gives its
// four-digit year; two digits get "20" in front when they sort before "29",
// else "19"; a number stands as it is (blanks around it dropped). Null and
// blanks alone give Null. A value that gives
// no number ("xx", "31.02.2005") is no birth year: the error says why, and
// no year is made of it.
platform::Result<QVariant> AbiturBirthYear(const QVariant& birthDate);

// The track (X93SGL): at school form number 20 the file's track or, without
// one, "G9" for schools of the G8 list and "G8" for the others; at 15 the
// file's track or "G9"; at vocational colleges the file's track; Null
// elsewhere. An empty or Null track counts as none.
QVariant AbiturTrack(const QString& schoolFormNumber, bool vocational, bool inG8List, const QVariant& track);

// The layout of a line of Abi.txt: IDNR must be there, a birth date must
// give a birth year (AbiturBirthYear), the grade is a decimal number and
// the status a number; the load adds the field count of the header and
// each column's width.
core::reading::LineLayout AbiturLineLayout();

// --- the import -------------------------------------------------------------

enum class AbiturImportResult {
    Imported,
    Cancelled,   // the dialog was cancelled (UserCancelled set) or gave no name
    EndedEarly,  // no "GKS" in the header, mixed umlauts, or no line to take: nothing changed
    Failed,      // the load or the build failed (shown)
};

// ImportAbiturFile: the dialog "ABI.TXT auswählen", the header test
// ("GKS" in double quotes), the load into ABI, BuildAbiturRecordsFromImport,
// and the open examination window bound to the school's candidates. A line
// that AbiturLineLayout refuses is not stored; the closing notice (title
// "Datenimport") counts the lines read, taken and refused, tells how many
// candidates were built and names each refused line with its field and
// reason.
AbiturImportResult ImportAbiturFile(core::App& app, ImportWindows* windows);

// Replaces the school's Satz93 rows by the candidates of ABI (track "***"
// read as none), in one transaction; an empty ABI changes nothing. Subject
// fields and types are looked up by the subject code, bound. The rows of
// ABI at the indices of `skipped` (in table order) are passed over; the
// candidates are numbered without gaps. A birth date that gives no birth
// year leaves the birth year empty. *built: the candidates written.
platform::Status BuildAbiturRecordsFromImport(core::App& app, const QList<int>& skipped = {}, int* built = nullptr);

}  // namespace imports
