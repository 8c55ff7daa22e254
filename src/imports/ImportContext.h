#pragma once

#include "core/AppExtension.h"
#include "transfer/reader/RecordFileValues.h"

#include <QMap>
#include <QString>

namespace core {
class App;
}

namespace imports {

// The state of the import under way, kept by the program context for its
// life: a new context starts without the imports of an earlier one.
struct ImportContext : core::AppExtension {
    // The kind of import under way: 0 pupil file for all forms, 1 teacher
    // or examination file, 2 pupil file for the class data only, 3 teaching
    // lines, 4 pupil file for the leavers only, 5 pupil file for the school
    // data only, 22 address file.
    int ImportSource = 0;
    // The staging table the internal import table window shows: 0 SIM,
    // 1 UVD, 2 ABI, 4 ADRESSEN, 9 Protokoll.
    int ImportTableKind = 0;
    // True during the survey level's pupil import: the pupil file's folder
    // becomes the start of the next pupil and address dialog. (Whether the
    // record files are read in department mode is App::DepartmentDataMode.)
    bool CombinedPupilImport = false;
    // The text reader's settings as the loaders record them ("CharacterSet",
    // "ColNameHeader", "MaxScanrows"); kept, not read back.
    QMap<QString, QString> TextIsam;
    // The UVD file chosen last holds a record 70: a record file, read by
    // the record reader, not a text file.
    bool UVDFileIsRecordFile = false;
    // The school's B01MODEL as minutes per unit when the last record file
    // (teaching lines or teacher file) was read: 45, 1, or 0 for neither.
    int StoredTimeModel = 0;
    // What the record readers keep of the last teaching-line or teacher
    // file: its version, its time model and hour-field width, and whether
    // it was a teacher list (ReadingTeacherFile).
    transfer::reader::RecordFileValues RecordFile;
};

// The import state of the program context (made on first use).
ImportContext& ImportContextOf(core::App& app);

}  // namespace imports
