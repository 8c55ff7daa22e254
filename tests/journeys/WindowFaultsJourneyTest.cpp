// Faults a second walk through the windows met, each a step of its own on a
// fresh demo installation.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace journeys {
namespace window_faults {

QStringList belege(const char* item)
{
    return {QStringLiteral("Belege"), QString::fromUtf8(item)};
}

// The filter row of every grid window of the grammar school: switched on, it
// shows at once; typed into, it filters; with the lists on, a click shows
// the list of its cell.
TEST(Journey, FilterRows)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());

    FilterRowTakesTyping(j, {.menu = belege("UVD223 - Unterrichtsverteilung"),
                             .form = QStringLiteral("frmUVD223"),
                             .column = QStringLiteral("U71LEHK"),
                             .typed = QStringLiteral("TEI"),
                             .expected = QStringLiteral("TEI"),
                             .listColumn = QStringLiteral("U71JG")});
    FilterRowTakesTyping(j, {.menu = belege("KLD323 - Klassendaten"),
                             .form = QStringLiteral("frmKLD323"),
                             .column = QStringLiteral("K81P"),
                             .typed = QStringLiteral("B"),
                             .expected = QStringLiteral("B"),
                             .listColumn = QStringLiteral("K81JG")});
    FilterRowTakesTyping(j, {.menu = belege("LID123 - Lehrerdaten"),
                             .form = QStringLiteral("frmLID123"),
                             .column = QStringLiteral("L61LEHK"),
                             .typed = QStringLiteral("JUN"),
                             .expected = QStringLiteral("JUN"),
                             .listColumn = QStringLiteral("Fehler")});
    j.quit();
}

// The close button of a survey window's title bar leaves it as its "Exit"
// and Datei > "Schließen" do: the overview of the record counts is back with
// the Belege menu, the window's own menus are gone.
TEST(Journey, TitleBarCloses)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList items{QStringLiteral("KLD323 - Klassendaten"), QStringLiteral("LID123 - Lehrerdaten"),
                            QStringLiteral("UVD223 - Unterrichtsverteilung"), QStringLiteral("SCD012 - Abgänge")};
    j.takeBoxes();
    for (const QString& item : items) {
        SCOPED_TRACE(item.toStdString());
        j.menu({QStringLiteral("Belege"), item});
        QWidget* window = j.activeChild();
        ASSERT_TRUE(window) << "no window opened";
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_TRUE(sub) << "the window is no child window";
        EXPECT_TRUE(j.menuOffers({QStringLiteral("Summen")}) || !j.menuOffers({QStringLiteral("Belege")}));
        // What the title bar's close button does.
        sub->close();
        EXPECT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmGesamtDaten")) != nullptr
                                            && j.menuOffers({QStringLiteral("Belege")}); }))
            << "the overview and the Belege menu do not come back";
        EXPECT_FALSE(j.menuOffers({QStringLiteral("Summen")})) << "the window's menus stay";
        EXPECT_FALSE(j.menuOffers({QStringLiteral("Bearbeiten")})) << "the window's menus stay";
        EXPECT_TRUE(j.takeBoxes().isEmpty());
    }
    j.quit();
}


const QStringList kClassWindow{QStringLiteral("Belege"), QStringLiteral("KLD323 - Klassendaten")};

// The sample pupil file read into the open class window through its own
// Datei > Import > "SIM.TXT": the staging table then holds its pupils.
void ImportPupilsIntoClassWindow(Journey& j)
{
    const QString file = j.path(QStringLiteral("export/SIM.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(testing_support::SampleDataPath(QStringLiteral("import/SIM.TXT")), file));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("nur die Daten für die KLD323"));
    j.expectFileDialog(file);
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("SIM.TXT")});
    ASSERT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmKLD323")) != nullptr; }));
}

void OpenImportTable(Journey& j)
{
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Interne Importtabelle")});
    ASSERT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmImportTabelle")) != nullptr; }))
        << "the import table does not open";
}

// The import table opened from a maximised class window opens maximised as
// well, filling the main window's area, not as a collapsed title bar.
TEST(Journey, ImportTableState)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(kClassWindow);
    QWidget* classes = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(classes);
    auto* classSub = qobject_cast<QMdiSubWindow*>(classes->parentWidget());
    ASSERT_TRUE(classSub);
    ImportPupilsIntoClassWindow(j);
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    // The maximise button of the class window's title bar.
    classSub->showMaximized();
    ASSERT_TRUE(j.waitFor([classSub] { return classSub->isMaximized(); }));

    OpenImportTable(j);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* table = j.window(QStringLiteral("frmImportTabelle"));
    auto* sub = qobject_cast<QMdiSubWindow*>(table->parentWidget());
    ASSERT_TRUE(sub) << "the import table is no child window";
    QMdiArea* area = sub->mdiArea();
    ASSERT_TRUE(area);
    EXPECT_TRUE(j.waitFor([sub] { return sub->isMaximized(); })) << "the import table does not open maximised";
    EXPECT_FALSE(sub->isMinimized()) << "the import table opens collapsed";
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(sub->size(), area->viewport()->size()) << "the import table does not fill the main window's area";
    EXPECT_GT(table->height(), area->viewport()->height() / 2);
    auto* grid = table->findChild<platform::grid::qt::DataGrid*>(QStringLiteral("grdImport"));
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_GT(grid->height(), 0);
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    j.quit();
}

// "Übernehmen" of staged rows rebuilds the classes, and the sums line of
// the open class window counts the rebuilt classes, not those before.
TEST(Journey, SumsAfterTakeOver)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(kClassWindow);
    QWidget* classes = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(classes);
    ImportPupilsIntoClassWindow(j);
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();

    const auto storedSum = [&j](const char* field) {
        auto sum = j.app().db.SurveyDb->scalar(
            u"SELECT Sum(" + QString::fromLatin1(field) + u") FROM Satz81 WHERE zSNR = ?", {QStringLiteral("100002")});
        EXPECT_TRUE(sum.ok());
        return sum.ok() ? sum.value().toLongLong() : -1;
    };
    const auto shownSum = [&j](const char* field) {
        platform::grid::qt::DataGrid* classGrid = j.grids(j.window(QStringLiteral("frmKLD323"))).value(0);
        return classGrid ? classGrid->footerText(QString::fromLatin1(field)) : QStringLiteral("no class grid");
    };
    const qint64 femaleBefore = storedSum("K81SW");
    ASSERT_EQ(shownSum("K81SW"), QString::number(femaleBefore));

    // The first pupil, a boy, was a girl: mended in the staging table and
    // taken over.
    OpenImportTable(j);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* table = j.window(QStringLiteral("frmImportTabelle"));
    auto* staged = table->findChild<platform::grid::qt::DataGrid*>(QStringLiteral("grdImport"));
    ASSERT_TRUE(staged);
    int boy = 0;
    for (int row = 1; row <= staged->rowCount() && boy == 0; ++row)
        if (staged->cellValue(row, QStringLiteral("Geschlecht")).toString() == u"3"
            && staged->cellValue(row, QStringLiteral("Status")).toString() == u"2")
            boy = row;
    ASSERT_GT(boy, 0) << "the sample pupil file holds no boy at school";
    const QVariant boyNumber = staged->cellValue(boy, QStringLiteral("LfdNr"));
    j.clickCell(*staged, boy, QStringLiteral("Geschlecht"));
    j.type(QStringLiteral("4"));
    j.key(Qt::Key_Return);
    j.click(table, QStringLiteral("Übernehmen"));
    ASSERT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmImportTabelle")) == nullptr; }));
    const auto stagedSex =
        j.app().db.AdminDb->scalar(QStringLiteral("SELECT Geschlecht FROM SIM WHERE LfdNr = ?"), {boyNumber});
    ASSERT_TRUE(stagedSex.ok());
    EXPECT_EQ(stagedSex.value().toString(), u"4") << "the staging table did not take the typed value";

    EXPECT_EQ(storedSum("K81SW"), femaleBefore + 1) << "the mended pupil was not taken over";
    for (const char* field : {"K81S", "K81SW", "K81AL", "K81ALW"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(shownSum(field), QString::number(storedSum(field)));
    }
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    j.quit();
}

}  // namespace window_faults
}  // namespace journeys
