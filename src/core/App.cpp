#include "core/App.h"

#include "platform/files/Files.h"
#include "plausi/PlausiState.h"

namespace core {

App::App(platform::ui::MessageService& ui) : ui(ui)
{
    paths.TempDir = platform::files::tempFolder();
    paths.WindowsDir = platform::files::settingsFolder();
}

App::~App() = default;

}  // namespace core
