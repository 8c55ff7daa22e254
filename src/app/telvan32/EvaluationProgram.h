#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace core {
class App;
}
namespace evaluation::ui {
class frmMDI;
}

namespace app {

// The evaluation program as one object, wired as it runs: main() makes one
// and hands the process to Qt's event loop; the journey tests make one when
// the main program starts it.
class EvaluationProgram {
public:
    // programDir: the folder of the executable (ends in "/"); commandLine:
    // the program's arguments as one text, as the main program passes them;
    // endProcess: what every exit of the program calls last.
    EvaluationProgram(const QString& programDir, const QString& commandLine, std::function<void(int)> endProcess);
    ~EvaluationProgram();
    EvaluationProgram(const EvaluationProgram&) = delete;
    EvaluationProgram& operator=(const EvaluationProgram&) = delete;

    // The start up to the shown main window; false when the program ended
    // on its way.
    bool Start();

    core::App& app();
    // Null until the start showed it.
    evaluation::ui::frmMDI* mainWindow();

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

}  // namespace app
