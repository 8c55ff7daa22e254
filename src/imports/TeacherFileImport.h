#pragma once

#include "transfer/reader/DepartmentDataReading.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace core {
class App;
}

// The teacher file lehrer.txt of school-administration software, in one of
// two shapes: a record file (header 00, a record 60 with its time model,
// teacher records 61 to 67) or a teacher list ("LS" lines and records 65 to
// 68). The record readers take it into the teacher tables; the school's
// teaching data follow the file's time model.
namespace imports {

class ImportWindows;

// The shape test: read from the first line to the first line beginning
// "60". A line "00" gives the version (characters 15-18); the line "60"
// makes the file a record file with the model of characters 9-10 (45 stays
// 45, anything else is the minute model 1). Without a "60" line the file
// is a teacher list.
struct TeacherFileShape {
    bool recordFile = false;
    int fileMinutesPerUnit = 0;
    std::optional<QString> version;
};
TeacherFileShape ScanTeacherFileShape(const QStringList& lines);

enum class TeacherImportResult {
    Imported,
    Cancelled,   // no file chosen
    EndedEarly,  // the file refused whole (its bytes, no school number in its first line, another
                 // school's) or bringing no line to take: nothing read
    Failed,      // the file, or the school's stored teachers, could not be read (shown)
};

// ImportTeacherFile: the dialog "Lehrerdaten auswählen", the file's bytes
// read once and tested, the header test, the school-number test ("Andere
// Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!"), the
// lines checked (a file that brings none to take asks nothing, changes
// nothing and names its refused lines), then by the file's shape:
// - record file: when the file brings teachers and the school has some,
//   "Sollen bereits vorhandene LID-Daten gelöscht werden?" (Yes: they go,
//   with their "LID" import-log rows; No: teachers are updated or added by
//   code); records 61 to 67 read
//   (68 is not read in this shape); the teaching data and the school's
//   model brought to the file's model;
// - teacher list: the times taken in the school's own model; the "LS" lines
//   and records 65 to 68 merged into the stored teachers.
// Rejected lines go to Protokoll, emptied first. Then the teacher repairs
// and the teachers' hours, and the open teacher window brought up to date.
TeacherImportResult ImportTeacherFile(core::App& app, ImportWindows* windows,
                                      const transfer::reader::ReadingServices& reading);

}  // namespace imports
