#include "core/forms/FormWindows.h"
#include "platform/ui/MessageService.h"
#include "support/TestApp.h"
#include "transfer/ui/frmVorgabedaten.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Windows : public core::FormWindows {
public:
    bool IsFormLoaded(const QString&) override { return false; }
    // The only call that leaves a trace: showing form X adds "show X" to the log.
    void ShowForm(const QString& form) override { log << u"show " + form; }
    void ShowFormModal(const QString&) override {}
    void UnloadForm(const QString&) override {}
    QStringList log;
};

class frmVorgabedatenTest : public ::testing::Test {
protected:
    transfer::ui::frmVorgabedaten* dialog()
    {
        m_dialog = std::make_unique<transfer::ui::frmVorgabedaten>(t.app, transfer::DefaultDataImportServices{windows});
        return m_dialog.get();
    }

    testing_support::TestApp t;
    Windows windows;
    // Declared last, so the window goes before the app and the form windows it was given.
    std::unique_ptr<transfer::ui::frmVorgabedaten> m_dialog;
};

TEST_F(frmVorgabedatenTest, TheBoxesOfAGymnasiumAndTheFullImportAlone)
{
    t.app.school.SchoolForm = u"GY"_s;
    auto* d = dialog();
    EXPECT_EQ(d->windowTitle(), u"Vorgabedaten importieren"_s);
    EXPECT_EQ(d->Check1(0)->text(), u"Adressen, Lehrer und Vorjahresschüler"_s);
    EXPECT_EQ(d->Check1(3)->text(), u"Vorjahresschüler (SCD012)"_s);
    EXPECT_EQ(d->roCommand1(1)->text(), u"&Abbrechen"_s);
    EXPECT_EQ(d->Label1()->text(), u"Bitte beachten Sie, dass die vorhandenen Daten durch den Import überschrieben "
                                   u"werden!"_s);
    // A single kind, then the full import: the single kind goes.
    d->Check1(2)->click();
    d->Check1(0)->click();
    // The first flag belongs to box 0, so only the full import is left ticked.
    EXPECT_EQ(d->ticked(), (transfer::DefaultDataBoxes{true, false, false, false}));
    // While box 0 is ticked, a click on box 2 must leave it unticked.
    d->Check1(2)->click();
    EXPECT_FALSE(d->Check1(2)->isChecked());
}

TEST_F(frmVorgabedatenTest, NoBoxTickedAsksAgainAndCancelCloses)
{
    t.app.school.SchoolForm = u"G "_s;
    t.app.school.SchoolIsClosing = true;
    auto* d = dialog();
    EXPECT_EQ(d->Check1(0)->text(), u"Adressen und Lehrer"_s);
    EXPECT_FALSE(d->Check1(0)->isEnabled());
    EXPECT_TRUE(d->Check1(3)->isHidden());
    EXPECT_EQ(d->Label1()->text(), u"Für Ihre Schule stehen keine Vorgabedaten bereit!"_s);
    d->show();
    d->roCommand1(0)->click();
    // An assertion that stops the test, since at(0) below needs an entry.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.at(0).title, u"Vorgabedaten einlesen"_s);
    EXPECT_TRUE(d->isVisible());
    d->roCommand1(1)->click();
    EXPECT_FALSE(d->isVisible());
    // Rejected is also the result a QDialog starts with, so the visibility check above is what
    // shows the closing.
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(windows.log.isEmpty());  // the overview was not closed
}

// The picture for the documentation, taken only when asked for (under a
// real display): KVQ_SCREENSHOT_DIR names the folder.
TEST_F(frmVorgabedatenTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR not set";
    t.app.school.SchoolForm = u"GY"_s;
    auto* d = dialog();
    d->Check1(0)->click();
    d->show();
    // Several rounds, as handling one event can queue others, such as layout and painting, that
    // the picture depends on.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    // The folder must already exist: save() does not create it and returns false.
    ASSERT_TRUE(d->grab().save(QDir(folder).filePath(u"frmVorgabedaten.png"_s)));
}

}  // namespace
