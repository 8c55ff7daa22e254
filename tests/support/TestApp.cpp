#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

TestApp::TestApp()
{
    const QString base = dir.path() + u'/';
    app.paths.ProgramDir = base;
    app.paths.WorkDir = base + u"KVQPC32/KVQ/";
    app.paths.DefaultDataDir = app.paths.WorkDir;
    app.paths.CompressionWorkDir = base + u"comp/";
    app.paths.MainIniPath = app.paths.WorkDir + u"KVQPC32.INI";
    app.paths.TempDir = base + u"tmp/";
    app.paths.WindowsDir = base + u"windows/";
    QDir().mkpath(app.paths.WorkDir);
    QDir().mkpath(app.paths.TempDir);
    app.today = [] { return QDate(2023, 5, 2); };
}

QString TestApp::path(const QString& relative) const
{
    return dir.path() + u'/' + relative;
}

QString TestApp::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return p;
}

QByteArray TestApp::readFile(const QString& p) const
{
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace testing_support
