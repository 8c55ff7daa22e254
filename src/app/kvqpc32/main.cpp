// KVQPC32: the main program.
#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/StatusLine.h"
#include "platform/ui/qt/QtMessageService.h"
#include "shell/ui/frmHMenue.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::ui::QtMessageService ui(QStringLiteral("KVQPC32"));
    core::App app(ui);
    core::EvaluationLockCheck evaluation(app);

    shell::ui::frmHMenue window(app, evaluation);
    window.AttachMessageService(ui);
    window.Load();
    core::SetStatusText(ui, QString());
    window.show();
    return QApplication::exec();
}
