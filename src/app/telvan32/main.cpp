// Telvan32: the evaluation program, started by the main program with the
// school number at the end of its command line.
#include "app/telvan32/EvaluationProgram.h"

#include "core/App.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The command line as one text, as the main program passes it, and the
    // program's folder.
    app::EvaluationProgram program(QCoreApplication::applicationDirPath() + u'/',
                                   QCoreApplication::arguments().mid(1).join(u' '), [](int code) { std::exit(code); });
    if (!program.Start())
        return 0;
    const int code = QApplication::exec();
    program.app().endProcess(code);
    return code;
}
