#pragma once

#include "imports/ImportTable.h"
#include "imports/StagingLoaders.h"
#include "platform/base/Result.h"
#include "shell/ShellContext.h"

#include <QString>

#include <functional>

namespace imports {
struct TeachingImportServices;
}

// Datei > Import of the survey level ("lehrer.txt", "SIM.TXT", "UVD.txt")
// and of the survey windows ("lehrer.txt", "SIM.TXT", "UVD.txt", the two
// "Extern.dat", "Abi.txt", "Interne Importtabelle"): around the loader of
// the file, the backup question, the kind of import, the record builders in
// their order and what is derived again afterwards.
namespace shell {

// What the import items call of the loaders, the record builders and the
// housekeeping passes. Each member defaults to the program's function;
// tests put recorders in.
struct ImportServices {
    // A step that may fail or be cancelled; the first one that does stops
    // the item's chain: no later step runs, and the user is told once.
    using Step = std::function<platform::Status(ShellContext&)>;
    // A loader: asks for its file and loads it into its staging table.
    using Loader = std::function<imports::LoadOutcome(ShellContext&)>;

    // The automatic backup before an import ("auto"); a failure ends the
    // item.
    Step backupDatabase;

    // --- loaders ---
    // The pupil file into SIM; rememberFolder: the file's folder becomes
    // the start of the next pupil and address dialog.
    std::function<imports::LoadOutcome(ShellContext&, bool rememberFolder)> importPupilFile;
    Loader importTeacherFile;  // lehrer.txt into the teacher tables
    Loader importUVDFile;      // UVD.txt into UVD, teaching records built
    // Extern.dat into EXTERN_DAT: layout 0 short lines, 1 long lines.
    std::function<imports::LoadOutcome(ShellContext&, int layout)> importExternDat;
    Loader importAbiturFile;   // Abi.txt into ABI

    // The import log of the pupil file (Satz20), written once the pupil
    // items' steps have all run.
    Step logPupilImport;

    // --- record builders ---
    Step buildClassesFromPupils;
    Step buildClassesFromPupilsVocational;
    Step generateRunningNumbers;
    Step buildSCD012FromPupils;
    Step buildSCD012FromPupilsVocational;
    Step buildSCD012FromPupilsAdultEducation;
    Step completePupilClassAndTrack;
    Step importSCD011FromPupils;
    Step buildBoardingFromPupils;
    Step buildUVDFromExternDat;
    Step buildUVDFromExternDatVocational;

    // --- passes after the import ---
    Step recodeSpecialNeedsOrigin;  // origin school form "SO" becomes "S"
    Step updateMunicipalityKeys;
    Step updateResidencePlaces;
    Step normaliseClassCodes;
    Step normaliseUpperSchoolClasses;
    Step applyVocationalClassMapping;
    Step deriveGermanSupportGroups;
    Step updateTeacherWeeklyHours;
    Step examinationTracksToG9;
    Step setReligionSortKeys;
    Step setLeaverSortKeys;
    Step rekeyOldNationalityCode;

    // The program's functions.
    ImportServices();
};

// The record-count overview, unloaded around the survey level's imports.
inline constexpr char16_t kOverviewForm[] = u"frmGesamtDaten";
using imports::kImportTableForm;

// What the teaching imports get of the program: the windows and the
// recoding of the courses of education.
imports::TeachingImportServices TeachingServices(ShellContext& ctx);

// The staging table the internal import table shows for the active survey
// window: ImportSource, ImportTableKind and the table; an empty table for a
// window without one.
struct ImportTableChoice {
    int importSource = 0;
    int tableKind = 0;
    QString table;
};
ImportTableChoice ImportTableOfForm(const QString& activeForm);

// The items. Each sets the program's record-file switch for department
// data off, asks the backup question when the option "Daten bei
// Programmstart sichern" is on (not the short Extern.dat; a backup that
// fails ends the item before it changes anything), and runs its
// steps until one is cancelled or fails. The pupil items then end with
// one notice of what stopped them and what was left; a cancelled or failed
// load of the pupil file ends them before any step. The pupil items are
// marked begun after the backup and ended however they end
// (imports/PupilImportMark.h); a mark that cannot be set ends the item
// before it changes anything.
void TeacherFileImportCommand(ShellContext& ctx, bool surveyLevel, const ImportServices& services = {});
void SurveyLevelPupilFileImportCommand(ShellContext& ctx, const ImportServices& services = {});
void SurveyWindowPupilFileImportCommand(ShellContext& ctx, const ImportServices& services = {});
void TeachingFileImportCommand(ShellContext& ctx, bool surveyLevel, const ImportServices& services = {});
// layout 0: the short lines, 1: the long lines.
void ExternDatImportCommand(ShellContext& ctx, int layout, const ImportServices& services = {});
void AbiturFileImportCommand(ShellContext& ctx, const ImportServices& services = {});
void InternalImportTableCommand(ShellContext& ctx, const ImportServices& services = {});

}  // namespace shell
