// Data changed only with the user's consent, and told to the user: each step
// drives the real program on a fresh demo installation.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"

#include <QApplication>
#include <QLabel>

#include <functional>

#include <gtest/gtest.h>

namespace journeys {
namespace consent {

using platform::grid::qt::DataGrid;

namespace {

int rowWith(DataGrid& grid, const QString& column, const QString& text)
{
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (grid.cellText(r, column).trimmed() == text)
            return r;
    return 0;
}

}  // namespace

// A teacher's day of birth typed and the row left by Down or by a click on
// another teacher: the hours due stored with the row are that teacher's own,
// and the label above the detail grids names the teacher the cursor is on.
TEST(Journey, LeftTeacherRowKeepsItsOwnHours)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    j.menu(BelegePath({"LID123 - Lehrerdaten"}));
    QWidget* window = j.window(QStringLiteral("frmLID123"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    DataGrid& teachers = *j.grids(window).first();
    auto* label = window->findChild<QLabel*>(QStringLiteral("lblLehrer"));
    ASSERT_TRUE(label);
    const auto dueOf = [&](const QString& code) {
        return j.app()
            .db.SurveyDb
            ->scalar(QStringLiteral("SELECT L61EUNT FROM Satz61 WHERE L61LEHK = ? AND zSNR = ?"),
                     {code, j.app().school.CurrentSchoolNumber})
            .value()
            .toDouble();
    };
    const int son = rowWith(teachers, QStringLiteral("L61LEHK"), QStringLiteral("SON"));
    ASSERT_GT(son, 0);
    ASSERT_EQ(son, teachers.rowCount()) << "SON is no longer the last teacher, where Down first steps back";
    // SON's hours due as the window computes them when the row is shown.
    const double own = dueOf(QStringLiteral("SON"));
    ASSERT_EQ(own, 26.0);
    struct Leave {
        const char* how;
        QString day;
        std::function<void()> leave;
    };
    const QList<Leave> leaves{
        {"Down in the month's editor", QStringLiteral("14"), [&j] { j.key(Qt::Key_Down); }},
        {"a click on BER", QStringLiteral("15"),
         [&] { j.clickCell(teachers, rowWith(teachers, QStringLiteral("L61LEHK"), QStringLiteral("BER")),
                           QStringLiteral("L61LNAM")); }},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.how);
        j.clickCell(teachers, rowWith(teachers, QStringLiteral("L61LEHK"), QStringLiteral("SON")),
                    QStringLiteral("L61TT"));
        j.type(leave.day);
        j.key(Qt::Key_Return);
        ASSERT_TRUE(teachers.isEditorOpen()) << "the month's editor did not open by itself";
        leave.leave();
        EXPECT_TRUE(j.takeBoxes().isEmpty());
        EXPECT_EQ(j.app()
                      .db.SurveyDb
                      ->scalar(QStringLiteral("SELECT L61TT FROM Satz61 WHERE L61LEHK = 'SON' AND zSNR = ?"),
                               {j.app().school.CurrentSchoolNumber})
                      .value()
                      .toString()
                      .trimmed(),
                  leave.day)
            << "the day typed was not stored";
        EXPECT_EQ(dueOf(QStringLiteral("SON")), own) << "SON's hours due were computed with another teacher's hours";
        const int now = teachers.currentRow();
        ASSERT_GT(now, 0);
        const QString shown = teachers.cellText(now, QStringLiteral("L61LEHK")).trimmed();
        EXPECT_TRUE(label->text().startsWith(u"Lehrkraft: " + shown + u" - "))
            << "the cursor is on " << shown.toStdString() << ", the label reads " << label->text().toStdString();
    }
    // Every teacher's hours due as the window computes them anew.
    EXPECT_EQ(dueOf(QStringLiteral("BER")), 25.0);
    EXPECT_EQ(dueOf(QStringLiteral("KLE")), 16.0);
    CloseSurveyWindow(j);
    j.forgetDialog(QStringLiteral("frmFehler"));
    j.quit();
}

}  // namespace consent
}  // namespace journeys
