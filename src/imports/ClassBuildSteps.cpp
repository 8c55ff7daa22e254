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

platform::Error ClassBuildSteps::abortError()
{
    return platform::Error{0, QStringLiteral("Bilden der Klassen abgebrochen")};
}

bool ClassBuildSteps::run(const std::function<platform::Status()>& step, platform::db::Database* savepointOn)
{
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
        if (done.ok() || IsPassedOverBuildError(done.error().number))
            return true;
        platform::ui::Message m;
        m.text = ClassImportErrorText(done.error().description);
        m.title = QStringLiteral("Bitte beachten");
        m.icon = platform::ui::Icon::Warning;
        m.buttons = platform::ui::Buttons::AbortRetryIgnore;
        m.defaultButton = 1;
        switch (m_app.ui.show(m)) {
        case platform::ui::Answer::Retry:
            continue;
        case platform::ui::Answer::Ignore:
            return true;
        default:
            m_aborted = true;
            return false;
        }
    }
}

}  // namespace imports
