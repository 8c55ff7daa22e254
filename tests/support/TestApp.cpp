/*
 * Builds a program context whose folders all lie below one temporary directory, with a fixed clock
 * and desktop hooks that record calls instead of starting anything. The constructor sets the paths
 * but makes only the work and temp folders; createDatabaseFiles is a separate step for tests that
 * need databases. writeFile takes a name relative to the temporary folder, while readFile takes a
 * full path such as writeFile returns.
 */
#include "support/TestApp.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using core::Paths;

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
    app.paths.EvaluationLockFile = app.paths.WindowsDir + u"telvan32.lock";
    QDir().mkpath(app.paths.WorkDir);
    QDir().mkpath(app.paths.TempDir);
    app.now = [] { return QDateTime(QDate(2023, 5, 2), QTime(10, 30)); };
    app.today = [] { return QDate(2023, 5, 2); };
    app.settings.BusyTimeoutMs = 200;
    // The hooks capture this, so they may be called only while this TestApp lives.
    app.desktop.startProgram = [this](const QString& program, const QStringList& arguments) {
        startedPrograms.append({program, arguments});
        return platform::Status();
    };
    // Records the request before answering, so a test sees the attempt even with no viewer. The
    // flag is read at each call and can be changed after construction.
    app.desktop.openDocument = [this](const QString& fileOrAddress) {
        openedDocuments.append(fileOrAddress);
        return documentViewerAvailable;
    };
}

void TestApp::createDatabaseFiles()
{
    Paths& p = app.paths;
    p.SurveyDbDir = p.WorkDir;
    p.AdminDbDir = p.WorkDir;
    p.KeyTablesDir = dir.path() + u"/KVQPC32/KEYTABS/";
    // The constructor does not make this folder, and it must exist before files are created in it.
    QDir().mkpath(p.KeyTablesDir);
    p.SurveyDbPath = p.SurveyDbDir + u"KVQPC.MDB";
    p.AdminDbPath = p.AdminDbDir + u"KVQVW.MDB";
    p.KeyTablesDbPath = p.KeyTablesDir + u"KVQTABS.MDB";
    p.SchoolDirectoryDbPath = p.KeyTablesDir + u"SCHULVER.MDB";
    for (const QString& path : {p.SurveyDbPath, p.AdminDbPath, p.KeyTablesDbPath, p.SchoolDirectoryDbPath})
        (void)platform::db::Database::create(path);
}

QString TestApp::path(const QString& relative) const
{
    return dir.path() + u'/' + relative;
}

QString TestApp::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString p = path(relative);
    // Opening a file for writing does not create missing folders.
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
    // A file that cannot be opened reads as empty bytes, just like an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace testing_support
