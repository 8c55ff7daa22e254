#pragma once

#include <QMap>
#include <QString>

namespace core {
class App;
}

namespace imports {

// The state of the import under way, kept per program context.
struct ImportContext {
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
};

// The import state of the program context (made on first use).
ImportContext& ImportContextOf(const core::App& app);

}  // namespace imports
