/*
 * Checks from outside which files the delivery file window lists, what its label says and which
 * buttons remain. The fixture sets the school number, the preset setting and the archive entry in
 * the INI file before dialog() builds the window on that app. Test files must be on disk by then,
 * as the list is checked soon after.
 */
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageService.h"
#include "support/TestApp.h"
#include "transfer/ui/Lieferdatei.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LieferdateiTest : public ::testing::Test {
protected:
    LieferdateiTest()
    {
        t.app.school.CurrentSchoolNumber = u"123456"_s;
        // With school number 123456, the setting 23 leads to the file name V4123456.230 that the
        // tests expect.
        t.app.startup.PresetFileSetting = u"23"_s;
        t.app.paths.ProgramDir = t.path(u"programm/"_s);
        QDir().mkpath(t.app.paths.ProgramDir);
        t.app.paths.InboxDir = t.path(u"Eingang"_s);
        // ProgramDir ends in a slash, so the INI name is appended directly. The files to be found
        // lie in Archiv/#Erhebung_2023/entschlüsselt, so the folder for 2023 fits between the two
        // slashes of this entry.
        EXPECT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI", u"Orvando"_s,
                                                       u"LieferArchiv"_s, t.path(u"Archiv//entschlüsselt"_s))
                        .ok());
    }
    transfer::ui::Lieferdatei* dialog()
    {
        m_dialog = std::make_unique<transfer::ui::Lieferdatei>(t.app, transfer::reader::ReadingServices{});
        return m_dialog.get();
    }

    testing_support::TestApp t;
    // Declared after t, so the window is destroyed before the app it was built on.
    std::unique_ptr<transfer::ui::Lieferdatei> m_dialog;
};

TEST_F(LieferdateiTest, WithoutAFileOnlyCancelRemains)
{
    auto* d = dialog();
    EXPECT_EQ(d->windowTitle(), u"Lieferdatei suchen"_s);
    EXPECT_EQ(d->List1()->count(), 0);
    EXPECT_EQ(d->Label1()->text(), u"Es wurde keine Lieferdatei V4123456.230 gefunden!"_s);
    // The window is not shown here, so isVisible() would be false for both buttons; isHidden()
    // still tells them apart.
    EXPECT_TRUE(d->Command2()->isHidden());
    EXPECT_FALSE(d->Command3()->isHidden());
    EXPECT_EQ(d->Command3()->text(), u"Abbrechen"_s);
}

// The files found are listed with their paths; OK without a choice asks for
// one and keeps the window; a file that cannot be read is not reported as
// read. With KVQ_SCREENSHOT_DIR set (a folder) the window is saved as a
// picture (docs/ keeps the one taken under Xvfb).
TEST_F(LieferdateiTest, TheFilesFoundAreListedAndOkWantsAChoice)
{
    const QString first = t.writeFile(u"Archiv/#Erhebung_2023/entschlüsselt/Bezirk1/V4123456.230"_s, "kaputt");
    // The lower-case v must be found too, and "kaputt" makes the later reading fail.
    const QString second = t.writeFile(u"Archiv/#Erhebung_2023/entschlüsselt/Bezirk2/v4123456.230"_s, "kaputt");
    auto* d = dialog();
    d->show();
    ASSERT_EQ(d->List1()->count(), 2);
    EXPECT_EQ(d->List1()->item(0)->text(), u"    " + first);
    EXPECT_EQ(d->List1()->item(1)->text(), u"    " + second);
    EXPECT_EQ(d->Label1()->text(),
              u"Bitte wählen Sie die gewünschte Lieferdatei aus und bestätigen Sie mit OK!"_s);
    EXPECT_FALSE(d->Command2()->isHidden());
    const QByteArray folder = qgetenv("KVQ_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        d->List1()->setCurrentRow(0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(QString::fromLocal8Bit(folder) + u"/Lieferdatei.png"));
        // Takes the choice for the picture back, as the next step needs OK without one.
        d->List1()->setCurrentRow(-1);
    }

    d->List1()->clearSelection();
    d->Command2()->click();
    EXPECT_EQ(d->Label1()->text(), u"Sie haben keine Lieferdatei ausgewählt!"_s);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // Choosing a file takes the request back before the file is read.
    d->List1()->setCurrentRow(1);
    EXPECT_TRUE(d->List1()->item(1)->isSelected());
    EXPECT_EQ(d->Label1()->text(),
              u"Bitte wählen Sie die gewünschte Lieferdatei aus und bestätigen Sie mit OK!"_s);
    d->Command2()->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Label1()->text(), u"Die Lieferdatei wurde nicht eingelesen!"_s);
    // Other messages may appear; only the one reporting success must not.
    for (const auto& m : t.ui.messages)
        EXPECT_NE(m.text, u"Die Lieferdatei der Schule wurde eingelesen!"_s);

    d->Command3()->click();
    EXPECT_FALSE(d->isVisible());
}

}  // namespace
