#include "core/App.h"

#include "platform/files/Files.h"
#include "plausi/PlausiState.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace core {

App::App(platform::ui::MessageService& ui) : ui(ui)
{
    paths.TempDir = platform::files::tempFolder();
    paths.WindowsDir = platform::files::settingsFolder();
    paths.EvaluationLockFile = paths.WindowsDir + u"telvan32.lock";

    startProgram = [](const QString& program, const QStringList& arguments) -> platform::Status {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (process.startDetached())
            return {};
        return platform::Error{static_cast<int>(process.error()), process.errorString()};
    };
    openDocument = [](const QString& fileOrAddress) {
        // A web address as it is; anything else is a file.
        const QUrl url = fileOrAddress.contains(u"://") ? QUrl(fileOrAddress) : QUrl::fromLocalFile(fileOrAddress);
        return QDesktopServices::openUrl(url);
    };
}

App::~App() = default;

}  // namespace core
