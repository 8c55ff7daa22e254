/*
 * Gives a new program context its system folders, version and two desktop hooks; other members
 * keep their class defaults. The hooks capture nothing and can be replaced after construction.
 */
#include "core/App.h"

#include "platform/files/Files.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace core {

App::App(platform::ui::MessageService& ui) : ui(ui)
{
    paths.TempDir = platform::files::tempFolder();
    paths.WindowsDir = platform::files::settingsFolder();
    // The name is appended without a separator, so WindowsDir must be set before this.
    paths.EvaluationLockFile = paths.WindowsDir + u"telvan32.lock";
    version = {KVQ_VERSION_MAJOR, KVQ_VERSION_MINOR, KVQ_VERSION_REVISION};
    desktop.startProgram = [](const QString& program, const QStringList& arguments) -> platform::Status {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (process.startDetached())
            return {};
        return platform::Error{static_cast<int>(process.error()), process.errorString()};
    };
    desktop.openDocument = [](const QString& documentOrUrl) {
        // "C:/a.pdf" has no "://" and becomes a file URL; parsed directly, its "C" would be taken
        // as the scheme.
        const QUrl url = documentOrUrl.contains(QStringLiteral("://")) ? QUrl(documentOrUrl)
                                                                       : QUrl::fromLocalFile(documentOrUrl);
        return QDesktopServices::openUrl(url);
    };
}

App::~App() = default;

}  // namespace core
