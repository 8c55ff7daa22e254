#include "shell/ui/frmHMenue.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/ui/WindowHelpers.h"
#include "school/SchoolMasterData.h"
#include "shell/MenuModel.h"
#include "support/InstalledSchool.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// "Erhebung Ferlunko (KVQPC)" opens the real school data window inside the
// main window: its first activation makes the school's master record and
// reaches the main window's menus through the menu model.
TEST(SchoolDataLevelTest, TheSchoolDataWindowOpensInsideTheMainWindow)
{
    testing_support::InstalledSchool t(u"100001"_s);
    ASSERT_EQ(t.surveyCount(u"Satz01"_s, u"100001"_s), 0);
    core::EvaluationLockCheck evaluation(t.app);
    shell::ui::frmHMenue w(t.app, evaluation);
    w.Load();
    w.show();
    w.menu().Hide(u"mnuHilfeSchulverzeichnis"_s);

    w.action(u"mnuKVQPC"_s)->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(core::ui::IsFormLoaded(u"frmSchuldaten"_s));
    EXPECT_EQ(t.surveyCount(u"Satz01"_s, u"100001"_s), 1);
    EXPECT_TRUE(w.menu().IsVisible(u"mnuHilfeSchulverzeichnis"_s));
    EXPECT_TRUE(w.menu().IsEnabled(u"mnoExtras"_s));
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // "Schließen" with every answer given unloads it.
    t.survey(u"UPDATE Satz01 SET B01INTKON = '1', B01Bilingual = '0', B01Betreuung = '1', B01KONKOP = '0' "
             "WHERE zSNR = '100001'"_s);
    w.action(u"mnuDateiADSchließen"_s)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(core::ui::IsFormLoaded(u"frmSchuldaten"_s));
    EXPECT_EQ(t.surveyValue(u"SELECT B01INTKON FROM Satz01 WHERE zSNR = '100001'"_s).toString(), u"1"_s);
}

}  // namespace
