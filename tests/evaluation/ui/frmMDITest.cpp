#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationServices.h"
#include "evaluation/EvaluationStartup.h"
#include "evaluation/ui/frmGesamtDaten.h"
#include "evaluation/ui/frmMDI.h"
#include "evaluation/ui/frmVerzEvaluation.h"
#include "support/InstalledSchool.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A report window as the reports will be: hides the menus while it is open.
class StandInReport : public QWidget {
public:
    explicit StandInReport(evaluation::Evaluation& ev) : m_ev(ev) { evaluation::SetMenusHidden(m_ev, 1); }
    ~StandInReport() override { evaluation::SetMenusHidden(m_ev, 0); }

private:
    evaluation::Evaluation& m_ev;
};

class frmMDITest : public ::testing::Test {
protected:
    frmMDITest()
    {
        s.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ, B01MODEL) VALUES ('100001', 'G', '45')"));
        evaluation::InstallProgramExit(ev, [this](int) { ++exits; });
        window = std::make_unique<evaluation::ui::frmMDI>(ev, [this](const QString& name) -> QWidget* {
            requested << name;
            return name == u"frmLehrerGesamt" ? new StandInReport(ev) : nullptr;
        });
        window->resize(1200, 900);
        window->show();
        window->Load();
    }

    bool menuShown(const char* name) const { return window->action(QLatin1String(name))->isVisible(); }
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
    std::unique_ptr<evaluation::ui::frmMDI> window;
    QStringList requested;
    int exits = 0;
};

TEST_F(frmMDITest, TheLoadSetsCaptionMenusAndTheOverview)
{
    EXPECT_EQ(window->windowTitle(), u"Wiltrava Auswertungen  vom 17.02.2023 - Schule 100001 - Grundschule");
    EXPECT_FALSE(window->action(QStringLiteral("mnuLehrer"))->isEnabled());  // no teachers
    EXPECT_EQ(window->action(QStringLiteral("mnuLehrer1"))->text(), u"&Lehrerstunden");
    EXPECT_EQ(window->action(QStringLiteral("mnuEnde"))->text(), u"Zurück zu KVQPC");
    EXPECT_EQ(window->action(QStringLiteral("mnuEnde"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    ASSERT_NE(window->overview(), nullptr);
    EXPECT_EQ(window->overview()->rowCaption(evaluation::OverviewRow::Teachers)->text(), u"Lehrerdaten LID 123");
    EXPECT_FALSE(window->overview()->rowCaption(evaluation::OverviewRow::Leavers)->isVisible());  // a primary school
    EXPECT_EQ(window->overview()->cell(evaluation::OverviewRow::Migration, 0)->text(), u"keine Angaben");
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(frmMDITest, AReportHidesTheMenusAndItsCloseBringsThemAndTheOverviewBack)
{
    window->RunMenuCommand(QStringLiteral("mnuLehrer1_1"));
    EXPECT_EQ(requested, QStringList({QStringLiteral("frmLehrerGesamt")}));
    EXPECT_EQ(ev.ReportFileStem, u"Lehrergesamt_2023");
    for (const char* menu : {"mnuDatei1", "mnuAuswertungen", "mnuOptionen"})
        EXPECT_FALSE(menuShown(menu)) << menu;

    // The overview gone meanwhile: the report's close brings it back.
    window->overview()->parentWidget()->close();
    settle();
    ASSERT_EQ(window->overview(), nullptr);
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
        sub->close();
    settle();
    for (const char* menu : {"mnuDatei1", "mnuAuswertungen", "mnuOptionen"})
        EXPECT_TRUE(menuShown(menu)) << menu;
    EXPECT_NE(window->overview(), nullptr);

    // A window not built yet does nothing, but its stem is set.
    window->RunMenuCommand(QStringLiteral("mnuLehrer2_2"));
    EXPECT_EQ(ev.ReportFileStem, u"LehrerErmGrund_2023");
    EXPECT_TRUE(ev.ReductionsByReason);
    EXPECT_TRUE(menuShown("mnuDatei1"));
}

TEST_F(frmMDITest, LeavingEndsTheProgramAtOnce)
{
    window->action(QStringLiteral("mnuEnde"))->trigger();
    EXPECT_EQ(exits, 1);
    window->close();
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(s.ui.messages.isEmpty());  // nothing asked
}

TEST_F(frmMDITest, SchoolDataWithoutTheSchoolsRowShowsTheNotice)
{
    s.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = '100001'"));
    window->RunMenuCommand(QStringLiteral("mnuSchuldaten"));
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text, u"Bitte geben Sie Ihre Schuldaten in KVQPC ein.");
    EXPECT_FALSE(requested.contains(QStringLiteral("frmSchuldaten")));
}

TEST_F(frmMDITest, TheFoldersDialogShowsTheFoldersAndCancelStoresNothing)
{
    auto readIni = [this] {
        QFile f(s.app.paths.MainIniPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = readIni();
    ev.Branch = evaluation::IniBranch::Local;
    {
        evaluation::ui::frmVerz dialog(ev);
        EXPECT_EQ(dialog.windowTitle(), u"Verzeichnisse");
        EXPECT_EQ(dialog.folderBox(0)->text(), s.app.paths.SurveyDbDir);
        EXPECT_FALSE(dialog.browseButton(0)->isHidden());
        dialog.folderBox(2)->setText(s.path(QStringLiteral("nirgends")));
        dialog.pressOk();
        EXPECT_TRUE(dialog.messageLabel()->text().contains(u"KVQTABS.MDB nicht vorhanden"));
        EXPECT_EQ(dialog.folderBox(2)->text(), s.path(QStringLiteral("nirgends/")));
        dialog.pressCancel();
    }
    EXPECT_EQ(readIni(), before);
    EXPECT_TRUE(s.app.setup.MissingDatabaseMessage.isEmpty());

    // After the share's way the browse buttons are not offered.
    ev.Branch = evaluation::IniBranch::Share;
    evaluation::ui::frmVerz dialog(ev);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(dialog.browseButton(row)->isHidden());
}

}  // namespace
