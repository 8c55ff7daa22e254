/*
 * Runs the steps of an import in order, stops at the first failure and words what the user is told
 * about it. The status functions translate a builder's outcome into the platform::Status that a
 * step hands to ImportChain. The chain keeps just that failure and a count of finished record
 * steps, and showStopped builds its notice from both. FollowUpFailures is the counterpart that
 * stops nothing: it gathers failures and shows them together.
 */
#include "imports/ImportChain.h"

#include "core/App.h"
#include "maintenance/Backup.h"
#include "platform/ui/MessageService.h"

namespace imports {

platform::Status ClassBuildStatus(ClassBuildOutcome outcome)
{
    switch (outcome) {
    case ClassBuildOutcome::Aborted:
        return platform::Error{0, QStringLiteral("Bilden der Klassen abgebrochen")};
    case ClassBuildOutcome::Skipped:
        return platform::Error{0, QStringLiteral("Die Klassen wurden nicht gebildet, der Fehler wurde übergangen "
                                                 "(Ignorieren)")};
    case ClassBuildOutcome::NotStarted:
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    case ClassBuildOutcome::NotRecoded:
        return platform::Error{0, QStringLiteral("Die Klassen wurden nicht gebildet: die Importdaten konnten nicht "
                                                 "umgeschlüsselt werden")};
    // Having nothing to build is a success, so the chain goes on to its next step. An outcome
    // added to the enum without a case above would also end as a success.
    case ClassBuildOutcome::Built:
    case ClassBuildOutcome::NoPupilRows:
    case ClassBuildOutcome::NothingToImport:
        break;
    }
    return {};
}

platform::Status LeaverBuildStatus(LeaverBuildOutcome outcome)
{
    switch (outcome) {
    case LeaverBuildOutcome::Aborted:
        return platform::Error{0, QStringLiteral("Erstellen der SCD012-Sätze abgebrochen")};
    case LeaverBuildOutcome::Skipped:
        return platform::Error{0, QStringLiteral("Die SCD012-Sätze wurden nicht erstellt, der Fehler wurde "
                                                 "übergangen (Ignorieren)")};
    case LeaverBuildOutcome::NotStarted:
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    case LeaverBuildOutcome::NotRecoded:
        return platform::Error{0, QStringLiteral("Die SCD012-Sätze wurden nicht erstellt: die Importdaten konnten "
                                                 "nicht umgeschlüsselt werden")};
    case LeaverBuildOutcome::Built:
    case LeaverBuildOutcome::NothingCounted:
    case LeaverBuildOutcome::NoLeavers:
        break;
    }
    return {};
}

platform::Status TeachingBuildStatus(const TeachingImportOutcome& outcome)
{
    if (outcome.completed)
        return {};
    // The number matters more than the text here: showStopped recognises kImportCancelled and
    // stays silent.
    if (outcome.cancelled)
        return platform::Error{maintenance::kImportCancelled, maintenance::ImportCancelledText()};
    return platform::Error{0, QStringLiteral("Fehler beim UVD-Import")};
}

void ImportChain::run(const std::function<platform::Status()>& step)
{
    // Calling an empty std::function would throw, so it is left out and not counted.
    if (stopped() || !step)
        return;
    // Only a success raises the count. If the first step fails it is 0 and the notice says that no
    // data changed; if the third fails it is 2 and the notice says that the earlier data stay.
    if (platform::Status done = step(); !done.ok())
        m_failure = done;
    else
        ++m_recordStepsDone;
}

void ImportChain::runOnStaging(const std::function<platform::Status()>& step)
{
    if (stopped() || !step)
        return;
    // A success is not counted, so when the first record step after it fails, the notice still
    // says that no data changed.
    if (platform::Status done = step(); !done.ok())
        m_failure = done;
}

QString StoppedImportText(const platform::Error& reason, bool earlierStepsDone)
{
    QString text = earlierStepsDone
                       ? QStringLiteral("Der Import wurde nach einem Fehler beendet. Die bis dahin übernommenen Daten "
                                        "bleiben erhalten; die folgenden Schritte wurden nicht ausgeführt.")
                       : QStringLiteral("Der Import wurde beendet. Es wurden keine Daten geändert.");
    if (!reason.description.isEmpty())
        text += QStringLiteral("\r\nGrund: ") + reason.description;
    return text;
}

void ImportChain::showStopped(core::App& app) const
{
    // A step the user cancelled has said that nothing was changed.
    if (!stopped() || m_failure.error().number == maintenance::kImportCancelled)
        return;
    app.ui.inform(StoppedImportText(m_failure.error(), earlierStepsDone()), QStringLiteral("Datenimport"),
                  platform::ui::Icon::Warning);
}

bool FollowUpFailures::note(const QString& what, const platform::Status& done)
{
    if (done.ok())
        return true;
    // One line for each failure, for example "- Klassen: 3420 - " followed by the description.
    m_lines.append(u"- " + what + u": " + QString::number(done.error().number) + u" - " + done.error().description);
    return false;
}

void FollowUpFailures::show(core::App& app, const QString& title) const
{
    if (!any())
        return;
    // The lines are not cleared by showing them, so a second call would show the same warning
    // again.
    app.ui.inform(QStringLiteral("Diese Schritte konnten nicht ausgeführt werden:\r\n") + m_lines.join(QStringLiteral("\r\n")),
                  title, platform::ui::Icon::Warning);
}

}  // namespace imports
