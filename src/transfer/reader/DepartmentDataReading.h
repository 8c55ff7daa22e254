#pragma once

#include "platform/base/Result.h"
#include "transfer/reader/RecordFileValues.h"

#include <QString>

#include <functional>
#include <optional>

namespace core {
class App;
}

// ReadDepartmentData: a whole record file of the logged-in school read into
// its survey tables. Department data that another department exported, or,
// in the office's department mode, a school's delivery file. ImportSource
// says which record groups are read.
namespace transfer::reader {

// Services of subsystems above the record file the reading calls; an empty
// one is passed over.
struct ReadingServices {
    std::function<bool(core::App&)> LoadSchoolMasterData;
    std::function<platform::Status(core::App&)> LoadMinuteModel;
    // The school directory's sections copied into Satz04; a failure is
    // returned, not shown.
    std::function<platform::Status(core::App&)> AbgleichSatz04WeitereSF;
    // The teachers' weekly hours derived again; a failure is returned, not shown.
    std::function<platform::Status(core::App&)> UpdateTeacherWeeklyHours;
    // Numbers the school's teacher rows (61) or a teacher's detail rows (65
    // to 68) in code order.
    std::function<platform::Status(core::App&, int recordType)> RenumberTeacherRows;
    std::function<platform::Status(core::App&)> NormaliseAbiturGrades;
    // Whether the school teaches a support focus: one of its attached school
    // forms or one of its classes has it.
    std::function<bool(core::App&, const QString&)> IsFspOfSchool;
};

// A reading stores all it read or nothing: only Read changed anything.
enum class ReadingResult {
    Read,        // the record groups were read (rejected lines in Protokoll)
    EndedEarly,  // the file was refused, a step failed or the user ended the reading: nothing stored
    Refused,     // record 01's model could not be taken over, or the check refused every line the reading
                 // would take: nothing read (the refused lines in RecordFileValues::RefusedLines)
};

// The working copy of a source file: its file name without the extension
// followed by the suffix (".AB$", ".AB1"; a dot in a folder's name is no
// extension) in the working folder of the data folder
// (core::WorkingCopiesFolder, made when missing), whatever folder the source
// lies in: a reading killed midway leaves no copy of school data beside the
// chosen file, and the next start clears the working folder.
QString WorkingCopyPath(const core::App& app, const QString& source, const QString& suffix);

// The notice of a department-mode reading whose record 01 changed the
// school's form: the number, the form before and after (code and name).
QString SchoolFormChangedText(const QString& schoolNumber, const QString& formBefore, const QString& nameBefore,
                              const QString& formAfter, const QString& nameAfter, const QString& lineBreak);

// The mark of follow-up passes a department reading's caller runs over the
// rows read once the reading's unit has ended (the teachers' weekly hours,
// the leavers' totals, the recodings): set inside the unit when
// RecordFileValues::FollowUpsAfterReading names a caller, so that it is
// committed with the rows, and removed by the caller after its passes. A
// mark the next start finds is a reading whose passes were cut off (a kill
// after its last Ja): the start tells so and runs that caller's passes.
// Each school has its own mark: the office reads many schools in one
// installation, and a reading of one school never clears another's.
struct OpenFollowUps {
    FollowUps followUps;
    QString stored;  // "dd.MM.yyyy hh:mm"
};
platform::Status MarkDepartmentFollowUpsOpen(core::App& app, const FollowUps& followUps);
// Removes the logged-in school's mark.
platform::Status MarkDepartmentFollowUpsDone(core::App& app);
// The logged-in school's reading whose passes are open; nothing when there
// is none (another school's waits for that school's login).
platform::Result<std::optional<OpenFollowUps>> DepartmentFollowUpsOpen(core::App& app);
// The notice of the start that completes it, naming the reading as itself.
QString DepartmentFollowUpsOpenText(const OpenFollowUps& open);

// Reads the file at path: checked, its questions asked, then read as one
// unit of both database files. No message reports success; each early end
// shows its own message (a path too short or missing ends without one), a
// cancel at a question "Der Import wurde abgebrochen. Es wurden keine Daten
// geändert.".
ReadingResult ReadDepartmentData(core::App& app, RecordFileValues& values, const QString& path,
                                 const ReadingServices& services = {});

}  // namespace transfer::reader
