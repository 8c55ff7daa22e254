// KVQPC32: the main program.
#include "app/kvqpc32/MainProgram.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The command line as one text, and the program's folder.
    app::MainProgram program(QCoreApplication::applicationDirPath() + u'/',
                             QCoreApplication::arguments().mid(1).join(u' '), [](int code) { std::exit(code); });
    if (!program.Start())
        return 0;
    return QApplication::exec();
}
