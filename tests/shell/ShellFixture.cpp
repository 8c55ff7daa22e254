/*
 * Builds the program context the shell tests run in and moves it between the menu levels. The
 * constructor opens the databases, adds the school directory table and then loads the start level;
 * setSchool needs that table. A message handler counts warnings about unknown menu names for the
 * whole process, and each fixture compares the count at its start and end.
 */
#include "ShellFixture.h"

#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "shell/MainWindowRules.h"
#include "shell/MenuLevels.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace shell_testing {

namespace {

int g_unknownNames = 0;
QtMessageHandler g_previousHandler = nullptr;

// Counts and then passes the message on, so other warnings still reach the earlier handler.
void countUnknownNames(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(u"Unknown menu item"))
        ++g_unknownNames;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

void installWarningCounter()
{
    // Installed once per process. A second installation would return countUnknownNames itself as
    // the previous handler, and it would then call itself without end.
    static const bool installed = [] {
        g_previousHandler = qInstallMessageHandler(countUnknownNames);
        return true;
    }();
    (void)installed;
}

}  // namespace

void SetSchoolForm(core::SchoolContext& school, const QString& form)
{
    school.SchoolForm = form;
    // Forms can be padded, as "S " is. The flags are chosen by the trimmed text, while SchoolForm
    // keeps the blank.
    const QString f = form.trimmed();
    // All flags are cleared first because tests change the form on a context already in use;
    // exactly one is set afterwards.
    school.IsGeneralSchool = false;
    school.IsSpecialNeedsSchool = false;
    school.IsAdultEducationCollege = false;
    school.IsWaldorfSchool = false;
    school.IsVocationalCollege = false;
    if (f == u"S" || f == u"SG" || f == u"SR")
        school.IsSpecialNeedsSchool = true;
    else if (f == u"WB")
        school.IsAdultEducationCollege = true;
    else if (f == u"FW")
        school.IsWaldorfSchool = true;
    else if (f == u"BK" || f == u"SB")
        school.IsVocationalCollege = true;
    else
        school.IsGeneralSchool = true;
}

ShellFixture::ShellFixture()
{
    installWarningCounter();
    m_unknownNamesBefore = g_unknownNames;
    t.createDatabaseFiles();
    const auto opened = core::OpenDatabases(t.app);
    EXPECT_TRUE(opened.ok());
    using namespace platform::db;
    const auto made = t.app.db.SchoolDirectoryDb->createTable(
        TableDef{QStringLiteral("DBS"),
                 {FieldDef{QStringLiteral("Schulnr"), FieldType::Text, 6}, FieldDef{QStringLiteral("SF"), FieldType::Text, 2},
                  FieldDef{QStringLiteral("Schulart"), FieldType::Text, 2}},
                 {}});
    EXPECT_TRUE(made.ok());
    // The main window has loaded: the start level.
    shell::OnMainWindowLoad(ctx);
}

ShellFixture::~ShellFixture()
{
    EXPECT_EQ(g_unknownNames, m_unknownNamesBefore) << "a rule used a menu name the menu bar does not have";
}

void ShellFixture::setSchool(const QString& form, const QString& number, const QString& directorySf,
                             const QString& directorySchulart)
{
    SetSchoolForm(t.app.school, form);
    t.app.school.CurrentSchoolNumber = number;
    // An empty Schulart is stored as Null. The row is added, not replaced, so a second call leaves
    // two.
    const auto added = t.app.db.SchoolDirectoryDb->execute(
        QStringLiteral("INSERT INTO DBS (Schulnr, SF, Schulart) VALUES (?, ?, ?)"),
        {number, directorySf, directorySchulart.isEmpty() ? QVariant() : QVariant(directorySchulart)});
    EXPECT_TRUE(added.ok());
}

void ShellFixture::enterSchoolDataLevel()
{
    shell::ShowSchoolDataLevelMenus(ctx);
    windows.ShowForm(QStringLiteral("frmSchuldaten"));
}

void ShellFixture::enterSurveyLevel()
{
    shell::ShowSurveyEntryMenus(ctx, /*testBuild=*/false);
    shell::MenueSteuerung(ctx, 0);
}

QStringList ShellFixture::visibleMenus() const
{
    QStringList result;
    for (const QString& m : menu.topLevelMenus()) {
        if (menu.IsVisible(m))
            result.append(m);
    }
    return result;
}

}  // namespace shell_testing
