#pragma once

#include "transfer/RecordWriter.h"

#include <QString>

namespace core {
class App;
}

// One record file: the header record, the file name of each mode, the
// record sequence, the notice of modes 1 and 2 and the control file "Satz".
namespace transfer {

class RecordFileMenus;

enum RecordFileMode {
    DeliveryFile = 0,         // for the statistical office
    DepartmentDataFile = 1,   // the departments' data for another installation
    SchoolAuthorityFile = 2,  // for the school authority
};

// Header record 00: the 42 characters of the fixed fields, then the
// program's version.
QString BuildRecord00Line(const core::App& app);

// The delivery file's path: DefaultDataDir + "V4" + school + "." + the
// school year's two year digits + "0".
QString DeliveryFilePath(const core::App& app);

// Writes the record file of the mode. True when the file exists after
// writing, every writer wrote all its lines and the control file holds their
// count; False when the Save dialog was cancelled or gave no name, when the
// file could not be made, when a writer ended on an error or when the control
// file could not be written. Only a complete file is reported as made (for
// the department-data and school-authority files). A file that could not be
// written or whose rows could not all be read is removed and gets no control
// file; one whose writer met an error in a line's fields is kept as written
// with the count of its lines. Each failure is shown once.
bool WriteRecordFile(core::App& app, RecordFileMenus& menus, int mode, RecordSequenceServices services = {});

}  // namespace transfer
