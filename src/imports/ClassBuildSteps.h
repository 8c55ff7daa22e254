#pragma once

#include "imports/ClassBuilder.h"
#include "platform/base/Result.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace core {
class App;
}
namespace platform::db {
class Database;
}

// The error policy of the record builders that run step by step (the class
// builders and the leaver builders), one step at a time.
namespace imports {

// Errors a class builder passes over without a word: a column missing from
// a row (3018), a value too long for its column (3163), an item missing
// from a collection (3265). The step that met one is skipped.
bool IsPassedOverBuildError(int code);

// "Fehler beim Klassen-Import" CR LF "Fehler = <description>".
QString ClassImportErrorText(const QString& description);
// "Fehler beim Import der SCD012-Daten" CR LF "Fehler = <description>".
QString LeaverImportErrorText(const QString& description);

// What differs between the builders' dialogs: the text of the question and
// the errors passed over without one.
struct BuildStepPolicy {
    QString (*errorText)(const QString& description) = &ClassImportErrorText;
    bool (*passedOver)(int code) = &IsPassedOverBuildError;
    // The description of the error an aborted run returns from its unit.
    QString abortedText = QStringLiteral("Bilden der Klassen abgebrochen");
};

// The class builders' policy, and the leaver builders' one: every error
// asks "Fehler beim Import der SCD012-Daten", none is passed over.
BuildStepPolicy ClassBuildPolicy();
BuildStepPolicy LeaverBuildPolicy();

// Runs the steps of a building run. A step that fails with an error the
// policy does not pass over asks the policy's question (exclamation icon,
// title "Bitte beachten", Abort, Retry, Ignore; Retry preselected): Retry
// runs the step again, Ignore skips it, Abort ends the run (the caller rolls
// its unit back). A step given a database runs inside a savepoint of it, so
// a failed or skipped step leaves no half-written row.
class ClassBuildSteps {
public:
    explicit ClassBuildSteps(core::App& app, BuildStepPolicy policy = ClassBuildPolicy())
        : m_app(app), m_policy(policy)
    {
    }

    // False once the user answered Abort (this step or an earlier one): the
    // step has then not been carried out, and no later step runs.
    bool run(const std::function<platform::Status()>& step, platform::db::Database* savepointOn = nullptr);
    // Runs the steps in their order, each as run() does; false once the
    // user aborted.
    bool runAll(std::span<const std::function<platform::Status()>> steps,
                platform::db::Database* savepointOn = nullptr);

    bool aborted() const { return m_aborted; }
    // Whether the last step run was skipped (Ignore, or an error the policy
    // passes over): what it did was rolled back to its savepoint.
    bool lastStepSkipped() const { return m_lastSkipped; }

    // The status a run returns from its unit of work after an abort, so that
    // the unit rolls back.
    platform::Error abortError() const;

private:
    core::App& m_app;
    BuildStepPolicy m_policy;
    bool m_aborted = false;
    bool m_lastSkipped = false;
};

// Reads with `read` (giving a platform::Result) into `into` as one step of
// the run; false once the user aborted.
template <typename T, typename Read>
bool ReadAsStep(ClassBuildSteps& steps, T& into, Read read)
{
    return steps.run([&]() -> platform::Status {
        auto result = read();
        if (!result.ok())
            return result.error();
        into = std::move(result.value());
        return {};
    });
}

// The frame both class builders share around their building unit.

// When the staging table SIM holds no row at all: shows noRowsText (title
// "Bitte beachten", warning symbol), sets the status line back to "Bereit"
// and gives NoPupilRows; Aborted when reading SIM failed and the user
// answered Abort. No value when there are rows to build from.
std::optional<ClassBuildOutcome> EndWithoutStagedPupils(core::App& app, ClassBuildSteps& steps,
                                                        const QString& noRowsText);

// "Keine Klassen zum Importieren vorhanden" (title "Import", stop symbol).
void ShowNothingToImport(core::App& app);

// Runs the building unit inside one transaction of both database files, as
// one step: a unit that cannot begin or commit asks like any failed step,
// and Retry runs the whole unit again from the state before it. The unit
// sets the outcome it reached (Built or NothingToImport); a unit that
// returns ClassBuildSteps::abortError() after an Abort is rolled back.
// A unit that changed the files (or found nothing to import) empties the
// guard of the school years' rise (ProtokollJahrgängeErhöht) in its own
// commit, so the class records and the guard never disagree.
// An aborted run sets UserCancelled; every run ends with "Bereit".
ClassBuildOutcome RunClassBuildingUnit(core::App& app, ClassBuildSteps& steps,
                                       const std::function<platform::Status(ClassBuildOutcome& outcome)>& unit);

}  // namespace imports
