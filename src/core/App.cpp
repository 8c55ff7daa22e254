#include "core/App.h"

#include "platform/files/Files.h"
#include "plausi/PlausiState.h"

namespace core {

App::App(platform::ui::MessageService& ui) : ui(ui)
{
    paths.TempDir = platform::files::tempFolder();
    paths.WindowsDir = platform::files::settingsFolder();
    paths.EvaluationLockFile = paths.WindowsDir + u"telvan32.lock";
}

App::~App() = default;

}  // namespace core
