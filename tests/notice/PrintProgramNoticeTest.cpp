#include "notice/PrintProgramNotice.h"

#include "platform/ui/ScriptedMessageService.h"
#include "platform/ui/qt/QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kNotice = QStringLiteral(
    "Das Druckprogramm wurde in KVQPC integriert!\r\n"
    "\r\n"
    "Bitte melden Sie sich in KVQPC an.\r\n"
    "Unter dem Menüpunkt 'Datei' können Sie Belege,\r\n"
    "Leerbelege und Schlüsseltabellen drucken!");

TEST(PrintProgramNoticeTest, ShowsTheOneNoticeAndEnds)
{
    platform::ui::ScriptedMessageService ui;
    EXPECT_EQ(notice::RunPrintProgramNotice(ui), 0);
    ASSERT_EQ(ui.messages.size(), 1);
    const auto& m = ui.lastMessage();
    EXPECT_EQ(m.text, kNotice);
    EXPECT_EQ(m.title, QStringLiteral("Achtung"));
    EXPECT_EQ(m.icon, platform::ui::Icon::Warning);
    EXPECT_EQ(m.buttons, platform::ui::Buttons::Ok);
}

// The real box, on the offscreen platform: shown once, closed by its close
// button or by OK, and each run shows its own notice.
TEST(PrintProgramNoticeTest, TheQtBoxShowsTheNoticeAndClosingItEndsTheRun)
{
    platform::ui::QtMessageService ui(QStringLiteral("Pramo32"));
    for (const bool useCloseButton : {true, false}) {
        QString shownText, shownTitle;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        QTimer::singleShot(20, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            shownTitle = box->windowTitle();
            icon = box->icon();
            buttons = static_cast<int>(box->buttons().size());
            if (useCloseButton)
                box->close();
            else
                box->buttons().first()->click();
        });
        EXPECT_EQ(notice::RunPrintProgramNotice(ui), 0);
        EXPECT_EQ(shownText, kNotice);
        EXPECT_EQ(shownTitle, QStringLiteral("Achtung"));
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(buttons, 1);
    }
}

}  // namespace
