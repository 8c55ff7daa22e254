#include "imports/ClassBuildSteps.h"

#include "core/App.h"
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
    policy.passedOver = [](int) { return false; };
    policy.abortedText = QStringLiteral("Import der SCD012-Daten abgebrochen");
    return policy;
}

platform::Error ClassBuildSteps::abortError() const
{
    return platform::Error{0, m_policy.abortedText};
}

bool ClassBuildSteps::run(const std::function<platform::Status()>& step, platform::db::Database* savepointOn)
{
    m_lastSkipped = false;
    if (m_aborted)
        return false;
    for (;;) {
        platform::Status done;
        if (savepointOn) {
            platform::db::Transaction savepoint(*savepointOn);
            done = savepoint.started();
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
        if (m_policy.passedOver(done.error().number)) {
            m_lastSkipped = true;
            return true;
        }
        platform::ui::Message m;
        m.text = m_policy.errorText(done.error().description);
        m.title = QStringLiteral("Bitte beachten");
        m.icon = platform::ui::Icon::Warning;
        m.buttons = platform::ui::Buttons::AbortRetryIgnore;
        m.defaultButton = 1;
        switch (m_app.ui.show(m)) {
        case platform::ui::Answer::Retry:
            continue;
        case platform::ui::Answer::Ignore:
            m_lastSkipped = true;
            return true;
        default:
            m_aborted = true;
            return false;
        }
    }
}

}  // namespace imports
