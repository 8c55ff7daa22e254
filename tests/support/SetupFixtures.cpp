/*
 * Builds local installations and terminal-server shares for tests out of one template
 * installation. The template is created at the first request for one of its files and emptied of
 * the demo survey rows and teacher defaults; after that, tests only copy from it. installLocally
 * then turns the copied settings and the program's paths to the new folders, while
 * TerminalServerShare fills a folder, enters schools in its kvqpc.ini and sets the command line
 * that points the program to it.
 */
#include "support/SetupFixtures.h"

#include "core/database/FreshInstallation.h"
#include "platform/ini/IniFile.h"
#include "support/SampleSurveyRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

// The fresh installation every test copies; made at the first use.
const QString& templateBase()
{
    // Static, so that the folder lasts until the test program ends and later tests can still copy
    // from it.
    static QTemporaryDir dir;
    static const QString base = []() -> QString {
        platform::ui::ScriptedMessageService ui;
        core::App app(ui);
        const QString b = dir.path() + u"/inst";
        const platform::Status made = core::CreateInstallation(app, b);
        EXPECT_TRUE(made.ok()) << made.error().description.toStdString();
        // Done once in the template, so that the copies start without the demo rows and no test
        // has to delete them.
        RemoveSampleSurveyRows(b + u"/KVQPC32/KVQ/KVQPC.MDB");
        RemoveSampleTeacherDefaults(b + u"/KVQPC32/KVQ/KVQVW.MDB");
        return b + u"/KVQPC32/";
    }();
    return base;
}

}  // namespace

bool copyInto(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy refuses to overwrite, so an earlier target has to go first.
    QFile::remove(to);
    return QFile::copy(from, to);
}

void setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    // setFileTime needs the file open.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// The name may come in any case: "kvqtabs.mdb" gives KEYTABS/KVQTABS.MDB below the template, and a
// name not singled out here is looked for in KVQ/.
QString templateFile(const QString& name)
{
    const QString upper = name.toUpper();
    // The office's settings lie beside the program, above the data folders.
    if (upper == u"PRQPL32.INI")
        return QDir::cleanPath(templateBase() + u"../PRQPL32.INI");
    const bool keyTable = upper == u"KVQTABS.MDB" || upper == u"SCHULVER.MDB";
    return templateBase() + (keyTable ? u"KEYTABS/" : u"KVQ/") + upper;
}

void installLocally(TestApp& t, const QString& base)
{
    const QString root = base + u"/KVQPC32/";
    for (const char* name : {"KVQPC.MDB", "KVQVW.MDB", "KVQPC32.INI"})
        EXPECT_TRUE(copyInto(templateFile(QLatin1String(name)), root + u"KVQ/" + QLatin1String(name))) << name;
    for (const char* name : {"KVQTABS.MDB", "SCHULVER.MDB"})
        EXPECT_TRUE(copyInto(templateFile(QLatin1String(name)), root + u"KEYTABS/" + QLatin1String(name))) << name;
    EXPECT_TRUE(copyInto(templateFile(QStringLiteral("PRQPL32.INI")), base + u"/PRQPL32.INI"));
    // These entries must follow the copying above, which replaces the whole file.
    const QString ini = root + u"KVQ/KVQPC32.INI";
    for (const auto& [key, value] : {std::pair<const char*, QString>{"Pfad1", root + u"KVQ/"},
                                     {"Pfad2", root + u"KVQ/"},
                                     {"Pfad3", root + u"KEYTABS/"},
                                     {"DatabaseName", root + u"KVQ/KVQPC.MDB"},
                                     {"VwDatabaseName", root + u"KVQ/KVQVW.MDB"}})
        EXPECT_TRUE(platform::ini::writePrivateProfile(ini, QStringLiteral("KVQPC"), QLatin1String(key), value).ok());

    // Set by hand, since nothing here reads the INI file back; WorkDir and KeyTablesDir come
    // before the paths built from them.
    core::Paths& p = t.app.paths;
    p.ProgramDir = base + u'/';
    p.WorkDir = root + u"KVQ/";
    p.DefaultDataDir = p.WorkDir;
    p.MainIniPath = ini;
    p.SurveyDbDir = p.WorkDir;
    p.AdminDbDir = p.WorkDir;
    p.KeyTablesDir = root + u"KEYTABS/";
    p.SurveyDbPath = p.WorkDir + u"KVQPC.MDB";
    p.AdminDbPath = p.WorkDir + u"KVQVW.MDB";
    p.KeyTablesDbPath = p.KeyTablesDir + u"KVQTABS.MDB";
    p.SchoolDirectoryDbPath = p.KeyTablesDir + u"SCHULVER.MDB";
}

TerminalServerShare::TerminalServerShare(TestApp& test, const QString& relative) : t(test), dir(test.path(relative))
{
    QDir().mkpath(dir);
    // The copies on the share get names in small letters, which matters on a file system that
    // tells case apart.
    const std::pair<const char*, const char*> files[] = {
        {"KVQTABS.MDB", "kvqtabs.mdb"}, {"SCHULVER.MDB", "schulver.mdb"}, {"KVQPC.MDB", "kvqpc.mdb"},
        {"KVQVW.MDB", "kvqvw.mdb"},     {"PRQPL32.INI", "prqpl32.ini"},
    };
    for (const auto& [from, to] : files)
        EXPECT_TRUE(copyInto(templateFile(QLatin1String(from)), dir + u'/' + QLatin1String(to))) << to;
    for (const char* help : {"KVQPC10B.CHM", "KVQPC10.CHM"})
        t.writeFile(relative + u'/' + QLatin1String(help), QByteArray("help"));
    t.writeFile(relative + u"/kvqpc.ini", QByteArray("; schools of this server\r\n"));
    t.app.paths.ProgramDir = t.path(QStringLiteral("prog/"));
    QDir().mkpath(t.app.paths.ProgramDir);
}

void TerminalServerShare::addSchool(const QString& number, const QString& entry)
{
    EXPECT_TRUE(platform::ini::writePrivateProfile(file(QStringLiteral("kvqpc.ini")), number, QStringLiteral("pfad"),
                                                   entry)
                    .ok());
}

// The result is dropped, so a file that is not there fails no test.
void TerminalServerShare::remove(const QString& name)
{
    QFile::remove(file(name));
}

QString TerminalServerShare::file(const QString& name) const
{
    return dir + u'/' + name;
}

// Only sets the mode flag and the command line; the test itself has to run the set-up afterwards.
void TerminalServerShare::startProgram(bool withBackupSwitch)
{
    t.app.TerminalServerMode = true;
    t.app.setup.CommandLine = u"-TS: " + dir + (withBackupSwitch ? u" /S" : u"");
}

}  // namespace testing_support
