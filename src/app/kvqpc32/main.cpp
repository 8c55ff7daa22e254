// KVQPC32: the main program.
#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/ui/qt/QtMessageService.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::ui::QtMessageService ui(QStringLiteral("KVQPC32"));
    core::App app(ui);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("KVQPC"));
    window.resize(900, 650);
    ui.setStatusBar(window.statusBar());
    ui.setParentWindow(&window);
    core::SetStatusText(ui, QString());
    window.show();
    return QApplication::exec();
}
