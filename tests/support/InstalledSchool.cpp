#include "support/InstalledSchool.h"

#include "core/DatabaseConnections.h"
#include "core/FreshInstallation.h"
#include "core/Links.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedMessageService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

namespace {

// The installation every fixture copies: made once, with its databases closed.
const QString& templateInstallation()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString base;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        base = dir->path() + u"/prog";
        platform::ui::ScriptedMessageService ui;
        core::App app(ui);
        const platform::Status made = core::CreateInstallation(app, base);
        EXPECT_TRUE(made.ok()) << made.error().description.toStdString();
        core::CloseDatabases(app);
    }
    return base;
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(source, target);
    }
}

void run(platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    ASSERT_NE(db, nullptr);
    const auto done = db->execute(statement, params);
    ASSERT_TRUE(done.ok()) << statement.toStdString() << ": " << done.error().description.toStdString();
}

}  // namespace

InstalledSchool::InstalledSchool(const QString& schoolNumber)
{
    const QString base = path(QStringLiteral("prog"));
    copyTree(templateInstallation(), base);

    core::Paths& p = app.paths;
    const QString root = base + u"/KVQPC32/";
    p.ProgramDir = base + u'/';
    p.WorkDir = root + u"KVQ/";
    p.DefaultDataDir = p.WorkDir;
    p.SurveyDbDir = p.WorkDir;
    p.AdminDbDir = p.WorkDir;
    p.KeyTablesDir = root + u"KEYTABS/";
    p.SurveyDbPath = p.WorkDir + u"KVQPC.MDB";
    p.AdminDbPath = p.WorkDir + u"KVQVW.MDB";
    p.KeyTablesDbPath = p.KeyTablesDir + u"KVQTABS.MDB";
    p.SchoolDirectoryDbPath = p.KeyTablesDir + u"SCHULVER.MDB";
    p.MainIniPath = p.WorkDir + u"KVQPC32.INI";
    // The copied links still name the files of the template.
    core::RelinkTables(app);

    const platform::Status opened = core::OpenDatabases(app);
    EXPECT_TRUE(opened.ok()) << opened.error().description.toStdString();
    app.db.DatabasesOpen = opened.ok();
    logIn(schoolNumber);
}

void InstalledSchool::logIn(const QString& schoolNumber)
{
    app.school = core::SchoolContext();
    app.school.CurrentSchoolNumber = schoolNumber;
}

InstalledSchool::~InstalledSchool()
{
    core::CloseDatabases(app);
}

void InstalledSchool::survey(const QString& statement, const QVariantList& params)
{
    run(app.db.SurveyDb.get(), statement, params);
}

void InstalledSchool::admin(const QString& statement, const QVariantList& params)
{
    run(app.db.AdminDb.get(), statement, params);
}

void InstalledSchool::directory(const QString& statement, const QVariantList& params)
{
    run(app.db.SchoolDirectoryDb.get(), statement, params);
}

void InstalledSchool::keyTables(const QString& statement, const QVariantList& params)
{
    run(app.db.KeyTablesDb.get(), statement, params);
}

QVariant InstalledSchool::surveyValue(const QString& statement, const QVariantList& params)
{
    const auto value = app.db.SurveyDb->scalar(statement, params);
    EXPECT_TRUE(value.ok()) << statement.toStdString();
    return value.ok() ? value.value() : QVariant();
}

qint64 InstalledSchool::surveyCount(const QString& table, const QString& schoolNumber)
{
    const auto count = app.db.SurveyDb->countRows(u"SELECT * FROM " + table + u" WHERE zSNR = ?", {schoolNumber});
    EXPECT_TRUE(count.ok()) << table.toStdString();
    return count.ok() ? count.value() : -1;
}

qint64 InstalledSchool::adminCount(const QString& statement, const QVariantList& params)
{
    const auto count = app.db.AdminDb->countRows(statement, params);
    EXPECT_TRUE(count.ok()) << statement.toStdString();
    return count.ok() ? count.value() : -1;
}

}  // namespace testing_support
