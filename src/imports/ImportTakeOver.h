#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <tuple>
#include <vector>

namespace core {
class App;
class FormWindows;
struct SchoolContext;
}

// "Übernehmen" of the internal import table window: the staged rows taken
// over into the survey records by the builder that fits the staging table,
// the survey window the table was opened from and the kind of school; then
// the open survey windows brought up to date and the old nationality code
// recoded. Staged pupils are checked first: one whose sex none of the counts
// knows stops the take-over before anything changes, named by its row. Each
// builder replaces its records in one transaction, so one that fails or is
// cancelled leaves its records as they were. The first step that fails or
// is cancelled stops the take-over: no later step and no recode runs, the
// open windows are read again, and the user is told once what stopped it.
namespace imports {

// The builders and passes a take-over may run, in the program's names.
enum class TakeOverStep {
    BuildClassesFromPupils,
    BuildClassesFromPupilsVocational,
    GenerateRunningNumbers,
    ApplyVocationalClassMapping,
    NormaliseClassCodes,
    NormaliseUpperSchoolClasses,
    ImportSCD011FromPupils,
    BuildSCD012FromPupils,
    BuildSCD012FromPupilsVocational,
    BuildSCD012FromPupilsAdultEducation,
    BuildUVDFromUVDFile,
    BuildUVDFromUVDFileVocational,
    UpdateTeacherWeeklyHours,
    BuildAbiturRecordsFromImport,
    GY8GY9setzen,
    BuildAddressRecordsFromImport,
    ShowRecordCheckByAddresses,
};

QString TakeOverStepName(TakeOverStep step);

// The dispatch as data: the import table kind, the import source (-1 any),
// the kind of school, and the steps with the school forms each is limited
// to. The first row that matches decides.
enum class TakeOverSchool { Any, Vocational, AdultEducation };

struct TakeOverStepAt {
    TakeOverStep step;
    // The two-character school forms the step runs for; empty: every form.
    QStringList forms;
};

struct TakeOverRoute {
    int kind;
    int source;  // -1: any source
    TakeOverSchool school;
    std::vector<TakeOverStepAt> steps;
};

const std::vector<TakeOverRoute>& TakeOverRoutes();

// The steps the take-over runs, in order, for this kind, source and school.
// GY8GY9setzen is left out for the one school that keeps its examination
// tracks.
QVector<TakeOverStep> TakeOverSteps(int importTableKind, int importSource, const core::SchoolContext& school);

// What the steps call. Each member defaults to the program's own function,
// except the teaching builders and ShowRecordCheckByAddresses: they need the
// windows and menus of the caller, who fills them; an empty one is passed
// over. Tests put recorders in.
struct ImportTakeOverServices {
    ImportTakeOverServices();

    // A step that fails or was cancelled gives the reason; a builder's own
    // message has then been shown.
    using Step = std::function<platform::Status(core::App&)>;
    Step BuildClassesFromPupils;
    Step BuildClassesFromPupilsVocational;
    Step GenerateRunningNumbers;
    Step ApplyVocationalClassMapping;
    Step NormaliseClassCodes;
    Step NormaliseUpperSchoolClasses;  // with mode 0
    Step ImportSCD011FromPupils;
    Step BuildSCD012FromPupils;
    Step BuildSCD012FromPupilsVocational;
    Step BuildSCD012FromPupilsAdultEducation;
    Step BuildUVDFromUVDFile;
    Step BuildUVDFromUVDFileVocational;
    Step UpdateTeacherWeeklyHours;
    Step BuildAbiturRecordsFromImport;
    Step GY8GY9setzen;  // with "G9"
    Step BuildAddressRecordsFromImport;
    Step ShowRecordCheckByAddresses;
    // Brings one open survey window up to date (RefreshOpenSurveyForm);
    // false when it could not be.
    std::function<bool(core::App&, const QString& form, const QStringList& grids)> refresh;
};

// One kind of open survey window after a take-over, in the order they are
// taken: the windows of that kind, whether the row applies (the teacher
// window only while no teaching window is open), what is derived before it
// is shown again (sort keys; a failure is shown there, false, and the window
// is still read again, in the order it had) and the grids read again (empty:
// the window reads its boxes again).
struct TakeOverRefresh {
    QString kind;
    QStringList forms;
    std::function<bool(core::App&)> applies;
    std::function<bool(core::App&)> before;
    std::function<QStringList(const core::SchoolContext&)> grids;
};

const std::vector<TakeOverRefresh>& TakeOverRefreshes();

// The take-over itself: the import table window unloaded, the steps of the
// dispatch, the open windows brought up to date (a window that cannot be is
// named once, the others still are), then the nationality code 133 recoded
// to 170 in five record types while the code table holds 170. A step that
// stopped the take-over is its result, told to the user once. It is marked
// begun before its first change and ended after its last
// (PupilImportMark.h); a mark that cannot be set is shown and returned, and
// nothing changes.
// The notice of what a take-over replaced: per kind of records (label) the
// school's rows before and after.
QString ReplacedRecordsText(const QList<std::tuple<QString, qint64, qint64>>& replaced);

platform::Status TakeOverImportedRows(core::App& app, core::FormWindows& windows, const ImportTakeOverServices& services);

}  // namespace imports
