#include "maintenance/ui/frmMSicherung.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "shell/MenuLevels.h"
#include "shell/modMenue.h"
#include "shell/ui/frmHMenue.h"
#include "maintenance/Backup.h"
#include "support/InstalledSchool.h"
#include "support/NoFormWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using maintenance::ui::frmMSicherung;

namespace {

class RestoreWindowTest : public ::testing::Test {
protected:
    frmMSicherung* window(const QString& backup = {})
    {
        m_window = std::make_unique<frmMSicherung>(t.app, maintenance::RestoreServices(windows), backup);
        return m_window.get();
    }

    testing_support::InstalledSchool t{u"100005"_s};
    testing_support::NoFormWindows windows;
    std::unique_ptr<frmMSicherung> m_window;
};

TEST_F(RestoreWindowTest, TheClassBoxNamesWhatItRestoresBySchoolKind)
{
    struct Case {
        bool vocational;
        bool residence;
        QString caption;
    };
    const Case cases[] = {
        {true, true, u"KLD323-Daten einlesen (einschl. Aubildungsorte, Wohnorte, Altersstruktur, Zuwanderungsgeschichte)"_s},
        {true, false, u"KLD323-Daten einlesen (einschl. Aubildungsorte, Altersstruktur, Zuwanderungsgeschichte)"_s},
        {false, true, u"KLD323-Daten einlesen (einschl. Wohnorte, Altersstruktur, Zuwanderungsgeschichte)"_s},
        {false, false, u"KLD323-Daten einlesen (einschl. Altersstruktur, Zuwanderungsgeschichte)"_s},
    };
    for (const Case& c : cases) {
        t.app.school.IsVocationalCollege = c.vocational;
        t.app.options.ResidenceSheetOption = c.residence;
        EXPECT_EQ(window()->Check1(1)->text(), c.caption);
    }
    frmMSicherung* w = window();
    EXPECT_EQ(w->windowTitle(), u"Sicherung einlesen"_s);
    EXPECT_EQ(w->Label1()->text(), u"Bitte beachten Sie, dass die vorhandenen Daten durch das Einlesen überschrieben werden."_s);
    EXPECT_EQ(w->Label1()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(w->roCommand1(0)->text(), u"&OK"_s);
    EXPECT_EQ(w->roCommand1(1)->text(), u"&Abbrechen"_s);
}

TEST_F(RestoreWindowTest, BoxesAreShownBySchoolKind)
{
    struct Case {
        const char* form;
        bool adultEducation;
        QList<int> hidden;
    };
    const Case cases[] = {
        {"G ", false, {5, 7, 9}},
        {"GY", false, {7, 9}},
        {"WB", true, {4, 7, 9, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        t.app.school.SchoolForm = QString::fromLatin1(c.form);
        t.app.school.IsAdultEducationCollege = c.adultEducation;
        frmMSicherung* w = window();
        for (const int box : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14})
            EXPECT_EQ(w->Check1(box)->isVisibleTo(w), !c.hidden.contains(box)) << box;
    }
}

TEST_F(RestoreWindowTest, AllDataUnticksTheOtherBoxes)
{
    frmMSicherung* w = window();
    w->Check1(2)->click();
    w->Check1(12)->click();
    w->Check1(0)->click();
    EXPECT_TRUE(w->Check1(0)->isChecked());
    EXPECT_FALSE(w->Check1(2)->isChecked());
    EXPECT_FALSE(w->Check1(12)->isChecked());
    w->Check1(3)->click();
    EXPECT_FALSE(w->Check1(3)->isChecked());
}

TEST_F(RestoreWindowTest, OkWithoutAChoiceKeepsTheWindowOpen)
{
    frmMSicherung* w = window();
    w->show();
    w->roCommand1(0)->click();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Bitte wählen Sie die Daten, die Sie einlesen möchten oder 'Abbrechen'"_s);
    EXPECT_EQ(t.ui.lastMessage().title, u"Sicherung einlesen"_s);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(RestoreWindowTest, OkRestoresTheTickedFormAndCloses)
{
    t.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100005')"_s);
    t.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100005', 'AAA')"_s);
    const auto backup = maintenance::BackupDatabase(t.app, u"auto"_s);
    ASSERT_TRUE(backup.ok());
    t.survey(u"DELETE FROM Satz61"_s);
    frmMSicherung* w = window(backup.value());
    w->show();
    w->Check1(2)->click();
    w->roCommand1(0)->click();
    EXPECT_EQ(t.ui.lastMessage().text, u"Sicherungsdaten eingelesen."_s);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(t.surveyCount(u"Satz61"_s, u"100005"_s), 1);
}

// The menu command of the main window at the survey level: the backup
// chosen, the window shown modally with the program's services, the
// teachers ticked and restored.
TEST_F(RestoreWindowTest, TheMenuCommandRestoresThroughTheWindow)
{
    core::SchoolContext& school = t.app.school;
    school = core::SchoolContext();
    school.CurrentSchoolNumber = u"100001"_s;
    school.SchoolForm = u"G "_s;
    school.IsGeneralSchool = true;
    t.survey(u"INSERT INTO Satz01 (zSNR, B01SFKZ) VALUES ('100001', 'G ')"_s);
    t.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100001', 'AAA')"_s);
    const auto backup = maintenance::BackupDatabase(t.app, u"auto"_s);
    ASSERT_TRUE(backup.ok());
    t.survey(u"DELETE FROM Satz61"_s);

    core::EvaluationLockCheck evaluation{t.app};
    auto main = std::make_unique<shell::ui::frmHMenue>(t.app, evaluation);
    main->Load();
    shell::ShowSurveyEntryMenus(main->context(), false);
    shell::MenueSteuerung(main->context(), 0);
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* restore = qobject_cast<frmMSicherung*>(QApplication::activeModalWidget());
        if (!restore)
            return;
        shown = restore->objectName();
        restore->Check1(2)->click();
        restore->roCommand1(0)->click();
    });
    t.ui.queueFile(backup.value());
    main->RunMenuCommand(u"mnuDBEinlesenNeu"_s);

    EXPECT_EQ(shown, u"frmMSicherung"_s);
    bool reported = false;
    for (const auto& m : t.ui.messages)
        reported = reported || m.text == u"Sicherungsdaten eingelesen."_s;
    EXPECT_TRUE(reported);
    EXPECT_EQ(t.surveyCount(u"Satz61"_s, u"100001"_s), 1);
    main.reset();
    QApplication::processEvents();
}

TEST_F(RestoreWindowTest, PictureForTheDocumentation)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR is not set";
    t.app.school.SchoolForm = u"BK"_s;
    t.app.school.IsVocationalCollege = true;
    t.app.options.ResidenceSheetOption = true;
    frmMSicherung* w = window();
    w->Check1(2)->click();
    w->Check1(3)->click();
    w->show();
    QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(folder + u"/frmMSicherung.png"_s));
}

}  // namespace
