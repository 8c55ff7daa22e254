// Pramo32: the former print program. It tells its user that printing now
// lives in the main program, and ends.
#include "notice/PrintProgramNotice.h"
#include "platform/files/Files.h"
#include "platform/ui/qt/GermanTranslations.h"
#include "platform/ui/qt/QtMessageService.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::files::KeepNewFilesPrivate();
    platform::ui::InstallGermanQtTranslations();
    platform::ui::QtMessageService ui(QStringLiteral("Pramo32"));
    return notice::RunPrintProgramNotice(ui);
}
