// The initialisation program: creates a complete data folder with sample
// office tables below the folder it is given (default: its own folder).
#include "core/App.h"
#include "core/database/FreshInstallation.h"
#include "platform/ui/MessageService.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Messages of a program without windows go to the terminal.
class ConsoleMessages : public platform::ui::MessageService {
public:
    // Nobody answers questions in this program, so both return no value at once.
    std::optional<QString> chooseFile(const platform::ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> askText(const platform::ui::TextQuestion&) override { return std::nullopt; }
    void setStatusLine(const QString&) override {}
    void processEvents() override {}
    void setBusyCursor(bool) override {}
    void beep() override {}

protected:
    // Prints the text alone and answers at once with the entry that defaultButton picks from the
    // list of the box's buttons, so a question never holds up the run.
    platform::ui::Answer showBox(const platform::ui::Message& m) override
    {
        std::fprintf(stderr, "%s\n", m.text.toLocal8Bit().constData());
        return platform::ui::answersOf(m.buttons).value(m.defaultButton);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Entry 0 is the program itself, so a size of 2 means one folder was given; further arguments
    // are ignored.
    const QString base = args.size() > 1 ? args.at(1) : QCoreApplication::applicationDirPath();
    ConsoleMessages ui;
    // app keeps a reference to ui, so ui has to be declared first and is destroyed last.
    core::App app(ui);
    const platform::Status s = core::CreateInstallation(app, base);
    if (!s.ok()) {
        std::fprintf(stderr, "Initialisierung nicht möglich: %s\n", s.error().description.toLocal8Bit().constData());
        return 1;
    }
    std::printf("Datenordner angelegt: %s\nBeispielschulen:", QDir::toNativeSeparators(app.paths.WorkDir).toLocal8Bit().constData());
    // A form may be blank-padded to two characters; trimmed, "G " prints as (G).
    for (const auto& [number, form] : core::SampleSchools())
        std::printf(" %s (%s)", number.toLatin1().constData(), form.trimmed().toLatin1().constData());
    std::printf("\n");
    return 0;
}
