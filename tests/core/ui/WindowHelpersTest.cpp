/*
 * Checks the form registry, centring, key translation, combo width and ownership helpers against
 * real Qt widgets. Most tests build their widgets on the stack, call a helper and read the result
 * back from the widget or the return value. Lookups cover every loaded form in the process, so a
 * marked form that outlived its test could upset the checks for absent names and the exact name
 * list.
 */
#include "core/ui/WindowHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace core::ui;

namespace {

TEST(WindowHelpersTest, IsFormLoadedFindsLoadedFormsByNameInAnyCase)
{
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmKommentar")));
    {
        QWidget form;
        MarkAsForm(&form, QStringLiteral("frmKommentar"));
        form.hide();
        EXPECT_TRUE(IsFormLoaded(QStringLiteral("FRMKOMMENTAR")));  // hidden counts
        QWidget other;
        other.setObjectName(QStringLiteral("frmFehler"));  // not marked as a form
        EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmFehler")));
    }
    // Leaving the inner scope destroyed the form, so its name must no longer be found.
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmKommentar")));
}

TEST(WindowHelpersTest, FindFormAndLoadedFormNamesSeeOnlyMarkedForms)
{
    QWidget form;
    MarkAsForm(&form, QStringLiteral("frmGesamtDaten"));
    QWidget other;
    other.setObjectName(QStringLiteral("frmFehler"));  // not marked as a form
    EXPECT_EQ(FindForm(QStringLiteral("FRMGESAMTDATEN")), &form);
    EXPECT_EQ(FindForm(QStringLiteral("frmFehler")), nullptr);
    EXPECT_EQ(LoadedFormNames(), QStringList{QStringLiteral("frmGesamtDaten")});
    // A form that lost its name is no longer loaded.
    form.setObjectName(QString());
    EXPECT_TRUE(LoadedFormNames().isEmpty());
}

TEST(WindowHelpersTest, CentredPositionOnScreenMayBeNegativeOnAParentNot)
{
    // Without a parent the screen size counts: (1280 - 400) / 2 = 440 and (1024 - 300) / 2 = 362.
    // An oversized window keeps its negative result, as (1280 - 2000) / 2 = -360 shows.
    EXPECT_EQ(CentredPosition({400, 300}, std::nullopt, {1280, 1024}), QPoint(440, 362));
    EXPECT_EQ(CentredPosition({2000, 1200}, std::nullopt, {1280, 1024}), QPoint(-360, -88));
    EXPECT_EQ(CentredPosition({200, 100}, QRect(100, 50, 600, 400), {}), QPoint(300, 200));
    // The plain sum would be 100 + (600 - 900) / 2 = -50 and 50 + (400 - 700) / 2 = -100; over a
    // parent both are raised to 0.
    EXPECT_EQ(CentredPosition({900, 700}, QRect(100, 50, 600, 400), {}), QPoint(0, 0));
    EXPECT_EQ(CentredPosition({201, 100}, QRect(0, 0, 600, 400), {}), QPoint(200, 150));  // 199.5 rounds
}

TEST(WindowHelpersTest, CentreFormMovesTheDialogOverItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();
    QDialog dialog;
    dialog.resize(200, 100);
    dialog.show();
    CentreForm(&dialog, &parent);
    const QRect p = parent.frameGeometry();
    const QRect d = dialog.frameGeometry();
    // Integer centres can differ by a pixel when a frame has an odd size, hence the tolerance of
    // 1.
    EXPECT_NEAR(d.center().x(), p.center().x(), 1);
    EXPECT_NEAR(d.center().y(), p.center().y(), 1);
}

class KeyRecorder : public QObject {
public:
    QList<int> keys;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(e)->key());
        // Returning false lets the key travel on to the watched widget.
        return false;
    }
};

TEST(WindowHelpersTest, EnterToTabSendsTabForEnterAndTabAndNothingElse)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QApplication::processEvents();
    // The recorder sees only keys that reach the edit, so without focus the test is skipped rather
    // than failed.
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    KeyRecorder recorder;
    edit->installEventFilter(&recorder);

    EXPECT_TRUE(EnterToTab(13));
    EXPECT_TRUE(EnterToTab(9));
    EXPECT_TRUE(EnterToTab(27));
    EXPECT_FALSE(EnterToTab(65));
    QApplication::processEvents();
    // Codes 13 and 9 both arrive as Tab and 27 as Escape, while the rejected 65 leaves no entry.
    EXPECT_EQ(recorder.keys, (QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Escape}));
}

TEST(WindowHelpersTest, SetComboDropWidthConvertsToPixels)
{
    QWidget parent;
    auto* combo = new QComboBox(&parent);
    SetComboDropWidth(combo, 200, platform::ui::ScaleMode::Pixel);
    EXPECT_EQ(combo->view()->minimumWidth(), 200);
    // An inch has 1440 twips, so the expected width is the parent's horizontal DPI, for example 96
    // pixels at 96 DPI.
    SetComboDropWidth(combo, 1440, platform::ui::ScaleMode::Twip);
    EXPECT_EQ(combo->view()->minimumWidth(), parent.logicalDpiX());
}

TEST(WindowHelpersTest, SetOwnerWindowKeepsTheFormATopLevelWindowOfItsOwner)
{
    QWidget owner;
    auto* form = new QWidget;
    SetOwnerWindow(form, &owner);
    EXPECT_EQ(form->parentWidget(), &owner);
    // A widget given a parent normally becomes an embedded child, so the window flag has to
    // survive the change; the owner now also deletes the form.
    EXPECT_TRUE(form->isWindow());
}

}  // namespace
