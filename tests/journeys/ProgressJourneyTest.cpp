// A run shows its progress at a rate a person reads, by time, never once
// per record: with the clock of the status line's pace standing still in a run, the
// total check and the teaching form's "Beleg prüfen" change the status line
// and paint it as often at the college of four times its size as at the
// college itself.
#include "platform/ui/qt/QtMessageService.h"
#include "support/Journey.h"
#include "support/LargeSchoolJourney.h"

#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

using testing_support::Journey;
using testing_support::WindowSchool;

namespace {

struct Shown {
    int changes = 0;  // texts the status line took
    int paints = 0;   // paints of the status line
    QString last;     // its text at the end
};

// Counts what the status line shows while `run` goes and until the program
// is idle again.
class StatusLineCount : public QObject {
public:
    explicit StatusLineCount(QStatusBar* bar) : m_bar(bar)
    {
        m_watch = connect(bar, &QStatusBar::messageChanged, this, [this] { ++m_shown.changes; });
        bar->installEventFilter(this);
    }
    ~StatusLineCount() override { m_bar->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_shown.paints;
        return false;
    }
    Shown done()
    {
        m_shown.last = m_bar->currentMessage();
        return m_shown;
    }

private:
    QStatusBar* m_bar;
    QMetaObject::Connection m_watch;
    Shown m_shown;
};

struct Runs {
    Shown totalCheck;
    Shown teachingCheck;
};

Runs CountedRuns(int scale)
{
    Journey j;
    Runs runs;
    EXPECT_TRUE(testing_support::StartInSurvey(j, WindowSchool::College, scale)) << "scale " << scale;
    if (::testing::Test::HasFailure())
        return runs;
    auto* ui = dynamic_cast<platform::ui::QtMessageService*>(&j.app().ui);
    EXPECT_TRUE(ui);
    if (!ui)
        return runs;
    // The clock moves on only between the runs: however long a run takes
    // here, to the pace it takes no time.
    platform::ui::ProgressPace::TimePoint now{};
    ui->setProgressClock([&now] { return now; });
    QStatusBar* bar = j.mainWindow().statusBar();
    {
        now += std::chrono::seconds(1);
        StatusLineCount count(bar);
        j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
        EXPECT_TRUE(testing_support::WaitForReady(j));
        runs.totalCheck = count.done();
    }
    // The windows the total check left open closed, the teaching form opened.
    for (int n = 0; n < 10 && j.activeChild(); ++n) {
        QWidget* window = j.activeChild();
        if (window->objectName() == u"frmDependancen")
            j.expectBox(QStringLiteral("OK"), QStringLiteral("Omnavist"));
        (window->parentWidget() ? window->parentWidget() : window)->close();
        testing_support::WaitForReady(j);
    }
    j.menu({QStringLiteral("Belege"), QStringLiteral("UVD223 - Unterrichtsverteilung")});
    EXPECT_TRUE(testing_support::WaitForReady(j));
    {
        now += std::chrono::seconds(1);
        StatusLineCount count(bar);
        j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
        EXPECT_TRUE(testing_support::WaitForReady(j));
        runs.teachingCheck = count.done();
    }
    return runs;
}

}  // namespace

TEST(Journey, ProgressDoesNotGrowWithTheRecords)
{
    const Runs one = CountedRuns(1);
    ASSERT_FALSE(HasFailure());
    const Runs four = CountedRuns(4);
    ASSERT_FALSE(HasFailure());
    for (const auto& [name, atOne, atFour] : {std::tuple{"total check", one.totalCheck, four.totalCheck},
                                              std::tuple{"teaching check", one.teachingCheck, four.teachingCheck}}) {
        SCOPED_TRACE(name);
        // Each run of the check shows its first progress and its end.
        EXPECT_GE(atOne.changes, 2);
        EXPECT_EQ(atFour.changes, atOne.changes);
        // A paint only for a text shown, never forced for a record.
        EXPECT_LE(atOne.paints, atOne.changes);
        EXPECT_LE(atFour.paints, atFour.changes);
        EXPECT_EQ(atOne.last, u"Bereit");
        EXPECT_EQ(atFour.last, u"Bereit");
    }
}
