#pragma once

#include "transfer/reader/DepartmentDataReading.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Datei > Import > "Abteilungsdaten" of the survey level and of the survey
// windows: the record file another department of the school exported, read
// into the survey tables, and then what depends on the rows read derived
// again.
namespace imports {

class FollowUpFailures;

// The reader's services as the program has them: master data, minute
// model, attached school forms, teachers' weekly hours and row numbers,
// examination grades, support foci.
transfer::reader::ReadingServices ProgramReadingServices();

struct DepartmentImportServices {
    transfer::reader::ReadingServices reading = ProgramReadingServices();
    // The reading of the chosen file; the record-file reader.
    std::function<transfer::reader::ReadingResult(core::App&, transfer::reader::RecordFileValues&, const QString&,
                                                  const transfer::reader::ReadingServices&)>
        read = transfer::reader::ReadDepartmentData;
};

// The kind of import a department-data reading from the survey window of
// that form is: which record groups it reads.
int DepartmentImportSource(const QString& activeForm);

// The reading of the survey-level item: the file (a cancelled dialog skips
// only the reading), then the nationality code, class codes, sort keys,
// residence places, examination tracks, teacher, migration, class, course and
// leaver codes, German support groups and the authority's short name, each
// also when the one before failed; the passes that failed are named in one
// warning at the end. A reading that did not read stored nothing: nothing
// after it runs. True only when a file was read into the school's tables:
// without that, nothing replaced the school's master data.
bool ImportDepartmentData(core::App& app, const DepartmentImportServices& services);

// A reading of department data of the logged-in school whose passes were
// cut off after its unit had stored the rows (a kill): told as the reading
// it was (the survey level's, a survey window's, the office's delivery
// file), and that reading's own passes run
// (transfer::reader::DepartmentFollowUpsOpen). True when there was one.
bool CompleteCutOffDepartmentReading(core::App& app);

// The reading of the survey-window item with activeForm the open survey
// window: the file, the nationality code, and for each open survey window
// its own re-derivations and the refresh of its rows
// (DepartmentImportWindows). False when the file dialog was cancelled:
// then nothing after it was done; nothing after it runs either when the
// reading did not read (it stored nothing).
bool ImportDepartmentDataOfSurveyWindows(core::App& app, const QString& activeForm,
                                         const DepartmentImportServices& services);

// One kind of open survey window after a department-data reading: the
// windows of that kind (any of the names), what is derived again before it
// is shown again, and how it is shown again.
struct DepartmentImportWindow {
    QString kind;
    QStringList forms;
    // Whether the row applies at all (the teacher window only while no
    // teaching window is open); empty: always.
    std::function<bool(core::App&)> applies;
    // What is derived again before the window is shown; a pass that fails
    // is noted in the failures, which are shown once after every window.
    std::function<void(core::App&, FollowUpFailures&)> rederive;
    // The grids read again; the first one goes to its first row. Empty: the
    // window reads its boxes again.
    QStringList grids;
    // The grid whose rows decide whether the toolbar's "Löschen" is shown,
    // as the file imports decide it; empty where the window's toolbar has
    // none to show (its sheet rows' own toolbars follow the rows they bind).
    QString deleteByRowsOf = {};
};

// The rows in the order they are taken.
const std::vector<DepartmentImportWindow>& DepartmentImportWindows();

}  // namespace imports
