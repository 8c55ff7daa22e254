// A list that cannot be read again must not pass for the data: the survey
// windows keep the rows they showed and tell the user why the list is not
// current, with one message for reads done together.

#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/ScriptedMessageService.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ClassFixture.h"
#include "surveys/kld/ui/frmKLD323.h"
#include "surveys/lid/TeacherFixture.h"
#include "surveys/lid/TeacherTables.h"
#include "surveys/lid/ui/frmLID123.h"
#include "surveys/uvd/TeachingFixture.h"
#include "surveys/uvd/ui/frmUVD223.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::grid::qt::DataGrid;
using surveys::common::ui::SurveyWindow;
using testing_support::InstalledSchool;

namespace {

QString Grid(int n)
{
    return u"Grid" + QString::number(n);
}

// The grid of a teacher detail table.
QString TeacherGridOf(const char16_t* table)
{
    for (const surveys::lid::TeacherChildTable& t : surveys::lid::TeacherChildTables())
        if (t.table == QString::fromUtf16(table))
            return t.grid;
    ADD_FAILURE() << "no detail grid for " << QString::fromUtf16(table).toStdString();
    return {};
}

// The next row, as the arrow key in the list gives it.
void NextRow(SurveyWindow& w)
{
    QTableView* view = w.mainGrid()->view();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view, &down);
}

void Press(SurveyWindow& w, const char* key)
{
    w.toolbar()->press(QString::fromLatin1(key));
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<SurveyWindow>(InstalledSchool&, surveys::common::SurveyShell&)> open;
    std::vector<QString> unreadable;  // the tables whose reads fail
    std::function<void(SurveyWindow&)> act;
    std::vector<QString> kept;        // grids that keep the rows they showed
};

std::unique_ptr<SurveyWindow> OpenClasses(InstalledSchool& t, surveys::common::SurveyShell& shell)
{
    surveys_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    surveys_testing::AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    surveys_testing::AddClass(t, 2, QStringLiteral("04"), QStringLiteral("A"));
    return std::make_unique<surveys::kld::ui::frmKLD323>(t.app, shell);
}

std::unique_ptr<SurveyWindow> OpenTeachingLines(InstalledSchool& t, surveys::common::SurveyShell& shell)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz61"), QStringLiteral("Satz71")});
    uvd_testing::SetSchoolKind(t.app, uvd_testing::kSchool, QStringLiteral("G "));
    return std::make_unique<surveys::uvd::ui::frmUVD223>(t.app, shell, surveys::uvd::TeachingVariant::General);
}

std::unique_ptr<SurveyWindow> OpenTeachers(InstalledSchool& t, surveys::common::SurveyShell& shell)
{
    lid_testing::AddDemoTeachers(t);
    lid_testing::SetSchoolKind(t.app, lid_testing::kSchool, QStringLiteral("G "));
    return std::make_unique<surveys::lid::ui::frmLID123>(t.app, shell);
}

TEST(GridReadFailureTest, AListThatCannotBeReadAgainKeepsItsRowsAndSaysWhy)
{
    const Case cases[] = {
        {"class list sorted anew", OpenClasses, {QStringLiteral("Satz81")}, [](SurveyWindow& w) { Press(w, "Sort"); },
         {Grid(1)}},
        {"child grids of the next class", OpenClasses, {QStringLiteral("Satz82"), QStringLiteral("Satz83")}, NextRow,
         {Grid(2), Grid(3)}},
        {"teaching lines after the filter is lifted", OpenTeachingLines, {QStringLiteral("Satz71")},
         [](SurveyWindow& w) { Press(w, "FilterAus"); }, {Grid(1)}},
        {"teacher list sorted anew", OpenTeachers, {QStringLiteral("Satz61")},
         [](SurveyWindow& w) { Press(w, "Sort"); }, {Grid(1)}},
        {"detail grids of the next teacher", OpenTeachers, {QStringLiteral("Satz62"), QStringLiteral("Satz63")},
         NextRow, {TeacherGridOf(u"Satz62"), TeacherGridOf(u"Satz63")}},
    };
    // Each case runs on its own, so that a failed assertion ends only its case.
    auto check = [](const Case& c) {
        InstalledSchool t;
        surveys::common::SurveyShell shell;
        std::unique_ptr<SurveyWindow> w = c.open(t, shell);
        w->resize(1200, 700);
        w->show();
        ASSERT_GE(w->mainGrid()->rowCount(), 2);
        QHash<QString, int> before;
        for (const QString& g : c.kept) {
            ASSERT_NE(w->grid(g), nullptr) << g.toStdString();
            before.insert(g, w->grid(g)->rowCount());
            EXPECT_GT(before.value(g), 0) << g.toStdString();
        }
        t.ui.messages.clear();  // what the opening said (the class window's note on addresses)

        for (const QString& table : c.unreadable)
            testing_support::FailReadsOf(t.app.paths.SurveyDbPath, table);
        c.act(*w);

        // One message for the reads done together, with the engine's reason.
        ASSERT_EQ(t.ui.messages.size(), 1);
        const platform::ui::Message& shown = t.ui.lastMessage();
        EXPECT_EQ(shown.title, QStringLiteral("Fehler"));
        EXPECT_EQ(shown.icon, platform::ui::Icon::Critical);
        EXPECT_TRUE(shown.text.startsWith(u"Fehler beim Lesen der Daten" + t.app.LineBreak + u"Fehlercode = "))
            << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(u"Fehler = ")) << shown.text.toStdString();
        // The grid shows what it read before, not an empty list.
        for (const QString& g : c.kept)
            EXPECT_EQ(w->grid(g)->rowCount(), before.value(g)) << g.toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}

}  // namespace
