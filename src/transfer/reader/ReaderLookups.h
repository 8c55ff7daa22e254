#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace core {
class App;
}

// Small operations of the record-file reader that other subsystems call
// too: the school-number test of a record file, the lookups between a
// school-form marker and a track, the import-log stamps, the form name of a
// comment's form code, and a renumbering copy of a record file's classes.
namespace transfer::reader {

// True when characters 3-8 of the file's first line are the logged-in
// school's number; False when the file cannot be read.
bool FileMatchesSchoolNumber(const core::App& app, const QString& path);

// Kind 1 (record file): True when characters 3-8 of the file's first line
// form a number. False for a file that cannot be read and for other kinds.
bool CheckImportFileHeader(int kind, const QString& path);

// The same two tests of a file's bytes already read whole: the answers the
// file itself gives, without reading it again.
bool ContentMatchesSchoolNumber(const core::App& app, QByteArrayView content);
bool CheckImportContentHeader(int kind, QByteArrayView content);

// What every record reader says of a file of another school, which it
// refuses whole: one box, "Andere Schulnummer in der Datei gefunden. Das
// Einlesen wird abgebrochen!".
void TellAnotherSchoolsFile(core::App& app);

// transfer::TrackForSchoolFormMarker of a marker read from a row or a line:
// "" for a Null or empty marker.
QString TrackForSchoolFormMarker(core::App& app, const QVariant& kennzeichen);

// The marker (Kennzeichen) of the first SF_Kennzeichen row of the track:
// rows valid for every school, or for the two schools with their own
// markers the rows of that school and vocational class. "" for a Null or
// empty track or no match; "?" when the lookup fails.
QString SchoolFormMarkerForTrack(core::App& app, const QVariant& sgl, const QVariant& fachklasse);

// The import-log stamps, both from one reading of the program's clock.
struct ImportStamp {
    QString date;  // ddmmyy
    QString time;  // hhnn
};
ImportStamp CurrentImportStamp(const core::App& app);
QString CurrentDateDDMMYY(const core::App& app);
QString CurrentTimeHHNN(const core::App& app);

// Adds the software and version a form's lines came from to the school's
// import log (Satz20), unless the log already names them for that form.
// The log is information only: a row that cannot be read or added is
// passed over, and the reading goes on.
void LogImportingSoftware(core::App& app, const QString& form, const QString& software, const QString& version,
                          const ImportStamp& stamp);

// The form name of a comment's form code ("S49" gives "SCD011"); "" for a
// code of no form.
QString FormNameForRecordPrefix(const QString& code);

// Copies a record file, the class numbers of its class lines (81, 82, 83,
// 95, 96) raised by ClassNumberOffset where characters 55-56 are 0. At a
// vocational college the offset is first set to its highest class number
// below 900. A line that cannot be written is lost from the target; the
// result says whether every line was written.
bool RekeyClassNumbersInFile(core::App& app, int& classNumberOffset, const QString& source, const QString& target);

}  // namespace transfer::reader
