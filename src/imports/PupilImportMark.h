#pragma once

#include "platform/base/Result.h"

#include <QString>

#include <optional>

namespace core {
class App;
}

// The mark of a pupil import under way. The import of a pupil file changes
// the staging table, the classes, their findings, the religion and leaver
// rows and more, step after step in commits of their own over both files:
// a killed process leaves some steps done and others not. Before its first
// change an import commits its school's mark into KVQVW.MDB (synced to the
// disk);
// when it ends, whether it succeeded, stopped and said why, or was
// cancelled, the mark goes. A mark the start finds is an import cut off:
// the user is told which one, when it began, and is offered to run it again
// (running it again ends as an unbroken run would: the staging is read anew
// and every builder replaces the school's rows it builds).
namespace imports {

// Where the import was started.
enum class PupilImportKind {
    SurveyLevel,   // Datei > Import > Schülerdaten > SIM.TXT of the survey level
    SurveyWindow,  // Datei > Import > SIM.TXT of a survey window
    TakeOver,      // "Übernehmen" of the import table
};

struct PupilImportMark {
    QString school;
    PupilImportKind kind = PupilImportKind::SurveyLevel;
    QString form;   // the survey window of a window's import
    QString begun;  // "dd.MM.yyyy hh:mm"
};

// Commits the mark of the logged-in school's import, synced to the disk.
platform::Status MarkPupilImportBegun(core::App& app, PupilImportKind kind, const QString& form = {});

// Removes the logged-in school's mark: its import ended. Another school's
// mark stays for that school's next start.
platform::Status MarkPupilImportEnded(core::App& app);

// The mark of an import of the logged-in school that did not end; nothing
// when there is none, or when it is another school's (which waits for that
// school's login).
platform::Result<std::optional<PupilImportMark>> CutOffPupilImport(core::App& app);

// "Der Import der Schülerdaten (...), begonnen am ..., wurde nicht beendet.
// ..." with the question whether to run it again, for a survey-level
// import; with where to run it again, for the others.
QString CutOffPupilImportText(const PupilImportMark& mark);

}  // namespace imports
