/*
 * Carries out the steps of a building run and lets the user decide about failures. ClassBuildSteps
 * holds the abort flag for the whole run, so one object has to serve all its steps, nested ones
 * included. RunClassBuildingUnit makes the entire unit one such step around a transaction on both
 * databases, while the unit runs its smaller steps through the same object. An answer given inside
 * therefore also decides how the outer step ends.
 */
#include "imports/ClassBuildSteps.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageService.h"

namespace imports {

bool IsPassedOverBuildError(int code)
{
    return code == 3018 || code == 3163 || code == 3265;
}

QString ClassImportErrorText(const QString& description)
{
    return QStringLiteral("Fehler beim Klassen-Import\r\nFehler = ") + description;
}

QString LeaverImportErrorText(const QString& description)
{
    return QStringLiteral("Fehler beim Import der SCD012-Daten\r\nFehler = ") + description;
}

BuildStepPolicy ClassBuildPolicy()
{
    return {};
}

BuildStepPolicy LeaverBuildPolicy()
{
    BuildStepPolicy policy;
    policy.errorText = &LeaverImportErrorText;
    // A lambda without captures, as passedOver is a plain function pointer.
    policy.passedOver = [](int) { return false; };
    policy.abortedText = QStringLiteral("Import der SCD012-Daten abgebrochen");
    return policy;
}

// Carries number 0, which no policy here passes over; it serves to make the enclosing transactions
// roll back.
platform::Error ClassBuildSteps::abortError() const
{
    return platform::Error{0, m_policy.abortedText};
}

// A skipped step counts as done, so the steps after it still run; an empty list gives true.
bool ClassBuildSteps::runAll(std::span<const std::function<platform::Status()>> steps,
                             platform::db::Database* savepointOn)
{
    for (const auto& step : steps)
        if (!run(step, savepointOn))
            return false;
    return true;
}

// Each round of the loop is one attempt with a savepoint of its own. Without a database nothing is
// rolled back here, and what a failed step had already written is left to the enclosing
// transaction.
bool ClassBuildSteps::run(const std::function<platform::Status()>& step, platform::db::Database* savepointOn)
{
    // Cleared before the abort test, so a call refused after an abort does not report the skip of
    // an earlier step.
    m_lastSkipped = false;
    if (m_aborted)
        return false;
    for (;;) {
        platform::Status done;
        if (savepointOn) {
            platform::db::Transaction savepoint(*savepointOn);
            done = savepoint.started();
            // A savepoint that did not start keeps the step from running; its error, like that of
            // a failed commit, is treated as the step's own.
            if (done.ok()) {
                done = step();
                if (done.ok())
                    done = savepoint.commit();
            }
            // A failed step is rolled back to the savepoint as the
            // transaction object ends.
        } else {
            done = step();
        }
        if (done.ok())
            return true;
        // By now the savepoint object is gone, so the rollback is done before the user is asked.
        if (m_policy.passedOver(done.error().number)) {
            m_lastSkipped = true;
            return true;
        }
        platform::ui::Message m;
        m.text = m_policy.errorText(done.error().description);
        m.title = QStringLiteral("Bitte beachten");
        m.icon = platform::ui::Icon::Warning;
        m.buttons = platform::ui::Buttons::AbortRetryIgnore;
        // Counted from zero: index 1 is Retry.
        m.defaultButton = 1;
        switch (m_app.ui.show(m)) {
        case platform::ui::Answer::Retry:
            continue;
        case platform::ui::Answer::Ignore:
            m_lastSkipped = true;
            return true;
        // Any answer other than Retry and Ignore counts as Abort. The flag is not reset, so a new
        // run needs a new object.
        default:
            m_aborted = true;
            return false;
        }
    }
}

namespace {

void showMessage(core::App& app, const QString& text, const QString& title, platform::ui::Icon icon)
{
    platform::ui::Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    app.ui.show(m);
}

ClassBuildOutcome endAborted(core::App& app)
{
    app.UserCancelled = true;
    core::SetStatusText(app.ui, QString());
    return ClassBuildOutcome::Aborted;
}

}  // namespace

// Counts rows of every Status. A table holding only pupils that are not ready for building passes
// here and is met later as nothing to import.
std::optional<ClassBuildOutcome> EndWithoutStagedPupils(core::App& app, ClassBuildSteps& steps,
                                                        const QString& noRowsText)
{
    // Stays 0 when the user ignores a failed count, so that case ends like an empty table.
    qint64 stagedRows = 0;
    if (!steps.run([&]() -> platform::Status {
            auto count = app.db.AdminDb->countRows(QStringLiteral("SELECT * FROM SIM;"));
            if (!count.ok())
                return count.error();
            stagedRows = count.value();
            return {};
        }))
        return endAborted(app);
    if (stagedRows > 0)
        return std::nullopt;
    showMessage(app, noRowsText, QStringLiteral("Bitte beachten"), platform::ui::Icon::Warning);
    core::SetStatusText(app.ui, QString());
    return ClassBuildOutcome::NoPupilRows;
}

void ShowNothingToImport(core::App& app)
{
    showMessage(app, QStringLiteral("Keine Klassen zum Importieren vorhanden"), QStringLiteral("Import"),
                platform::ui::Icon::Critical);
}

ClassBuildOutcome RunClassBuildingUnit(core::App& app, ClassBuildSteps& steps,
                                       const std::function<platform::Status(ClassBuildOutcome& outcome)>& unit)
{
    ClassBuildOutcome outcome = ClassBuildOutcome::Built;
    bool unitDone = false;
    // A failure was asked about by the step and the user's answer decided:
    // Abort ends the run, Ignore leaves unitDone false.
    const bool going = steps.run([&]() -> platform::Status {
        // Set anew for each attempt, since a run before a Retry may have left NothingToImport.
        outcome = ClassBuildOutcome::Built;
        const platform::Status done = core::InSurveyAndAdminTransactions(app, [&]() -> platform::Status {
            if (const platform::Status built = unit(outcome); !built.ok())
                return built;
            // The guard of the school years' rise goes with the unit that
            // changed the files (or found nothing to import), in the same
            // commit; a unit passed over changed nothing.
            const auto cleared = app.db.AdminDb->execute(QStringLiteral("Delete * From ProtokollJahrgängeErhöht;"));
            return cleared.ok() ? platform::Status{} : platform::Status{cleared.error()};
        });
        // Set only after the transactions have ended, so a failed commit does not count as a
        // finished unit.
        unitDone = done.ok();
        // After an Abort inside the unit the error has served its rollback; reporting success
        // keeps the user from being asked a second time.
        return steps.aborted() ? platform::Status{} : done;
    });
    // An Abort inside the unit ends the unit's step as done: the run has
    // ended all the same.
    if (!going || steps.aborted())
        return endAborted(app);
    core::SetStatusText(app.ui, QString());
    // An ignored or passed-over failure was rolled back, so the outcome the unit had set no longer
    // holds.
    return unitDone ? outcome : ClassBuildOutcome::Skipped;
}

}  // namespace imports
