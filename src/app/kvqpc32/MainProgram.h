#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace core {
class App;
}
namespace shell::ui {
class frmHMenue;
}

namespace app {

// The main program as one object: the message service, the program context,
// the check runs and printouts it knows, the main window and the start-up,
// wired as the program runs them. main() makes one and hands the process to
// Qt's event loop; the journey tests make one per program start, on a demo
// installation, and drive its windows as a person does.
class MainProgram {
public:
    // programDir: the folder of the executable (ends in "/"); commandLine:
    // the program's arguments as one text; endProcess: what the program's
    // exits call last (the real program ends the process there).
    MainProgram(const QString& programDir, const QString& commandLine, std::function<void(int)> endProcess);
    ~MainProgram();
    MainProgram(const MainProgram&) = delete;
    MainProgram& operator=(const MainProgram&) = delete;

    // The start-up from the single-instance lock to the start page; false
    // when the program ended on its way (a cancelled login, a refusal).
    bool Start();

    core::App& app();
    shell::ui::frmHMenue& mainWindow();

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

}  // namespace app
