/*
 * Checks the folder dialog that appears when a database is not where the settings say. A folder is
 * typed, confirmed and looked for in the ini file, or the dialog is cancelled, which must show in
 * the application's flag.
 */
#include "school/ui/frmVerz.h"

#include "core/App.h"
#include "platform/ini/IniFile.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using school::ui::frmVerz;
using testing_support::TestApp;

namespace {

class frmVerzTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::installLocally(t, t.path(QStringLiteral("prog"))); }
    TestApp t;
};

TEST_F(frmVerzTest, ATypedFolderIsCheckedAndStored)
{
    const QString work = t.path(QStringLiteral("prog/KVQPC32/KVQ/"));
    // Moves the database one level up, so the folder the dialog proposes is wrong and the first
    // confirmation has to fail with the dialog still open.
    QFile::rename(work + u"KVQVW.MDB", t.path(QStringLiteral("prog/KVQVW.MDB")));
    t.app.setup.MissingDatabaseMessage = QStringLiteral("Datenbank fehlt");
    {
        // The inner block destroys the dialog before the ini file and the message are checked.
        frmVerz dialog(t.app);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Verzeichnis"));
        EXPECT_EQ(dialog.Label1()->text(), QStringLiteral("Datenbank fehlt"));
        EXPECT_EQ(dialog.txtPfad(1)->text(), work);
        EXPECT_TRUE(dialog.cmd2(0)->isVisible());

        dialog.roCommand1(0)->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Label1()->text(),
                  u"Datenbank " + work + u"KVQVW.MDB nicht vorhanden. Bitte überprüfen Sie den Pfad.\r\n");

        // Typed without a closing slash; the ini file must hold it with one.
        dialog.txtPfad(1)->setText(t.path(QStringLiteral("prog")));
        dialog.roCommand1(0)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(platform::ini::readPrivateProfile(t.app.paths.MainIniPath, QStringLiteral("KVQPC"), QStringLiteral("Pfad2")),
              t.path(QStringLiteral("prog/")));
    EXPECT_TRUE(t.app.setup.MissingDatabaseMessage.isEmpty());  // cleared when the dialog unloads
    EXPECT_FALSE(t.app.UserCancelled);
}

TEST_F(frmVerzTest, OnATerminalServerTheFoldersCanOnlyBeTypedAndAbbrechenCancels)
{
    // Set before the dialog is built, so that it already applies when the browse buttons are set
    // up.
    t.app.TerminalServerMode = true;
    frmVerz dialog(t.app);
    dialog.show();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(dialog.cmd2(i)->isVisible());
    dialog.roCommand1(1)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(t.app.UserCancelled);
}

}  // namespace
