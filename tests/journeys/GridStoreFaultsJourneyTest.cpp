// An edit that cannot be stored, in the survey windows a person types into:
// the commands that would go on as if it were stored stop, the edit stays in
// its grid, and the reason is shown once.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/DatabaseFaults.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace journeys {
namespace grid_store_faults {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using testing_support::SeenBox;

// The grid's message for a row it could not store, with the engine's reason.
const QString kReason = QStringLiteral("Fehler beim Speichern der Datenzeile");
const QString kLeaveQuestion = QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern");

struct StoreFaultCase {
    QStringList menu;
    QString form;
    QString idColumn;    // the column that names the row in its table
    QString column;      // the cell typed into, in the first row of the main grid
    QStringList values;  // valid values; the first that differs from the stored one is typed
    QString table;       // where the row is stored
    bool sorts = true;   // the toolbar offers "Sortieren"
};

QString Describe(const QList<SeenBox>& boxes)
{
    QStringList texts;
    for (const SeenBox& b : boxes)
        texts.append(b.title + u": " + b.text);
    return texts.join(QStringLiteral(" | "));
}

int CountHolding(const QList<SeenBox>& boxes, const QString& part)
{
    return int(std::count_if(boxes.begin(), boxes.end(), [&](const SeenBox& b) { return b.text.contains(part); }));
}

void StoreFailsThenSucceeds(Journey& j, const StoreFaultCase& c)
{
    SCOPED_TRACE(c.form.toStdString());
    j.menu(c.menu);
    QWidget* window = j.window(c.form);
    ASSERT_TRUE(window) << "the window does not open";
    ASSERT_FALSE(j.grids(window).isEmpty());
    DataGrid& grid = *j.grids(window).at(0);
    ASSERT_GE(grid.rowCount(), 1);
    const QVariant id = grid.cellValue(1, c.idColumn);
    const QString before = StoredValue(j, c.table, c.column, c.idColumn, id).toString().trimmed();
    const auto typed = std::find_if(c.values.begin(), c.values.end(), [&](const QString& v) { return v != before; });
    ASSERT_NE(typed, c.values.end());
    const QString value = *typed;
    j.takeBoxes();

    testing_support::FailWritesTo(j.app().paths.SurveyDbPath, c.table, QStringLiteral("UPDATE"));
    j.clickCell(grid, 1, c.column);
    j.type(value);
    j.key(Qt::Key_Return);
    if (grid.isEditorOpen())
        j.key(Qt::Key_Escape);
    ASSERT_NE(grid.editState(), GridModel::EditState::None) << "the typed value is not pending";
    EXPECT_TRUE(j.takeBoxes().isEmpty());

    QList<SeenBox> seen;
    if (c.sorts) {
        // "Sortieren" reads the list again: with the edit not stored it does not.
        j.expectBox(QStringLiteral("OK"), kReason);
        j.click(window, QStringLiteral("Sortieren"));
        seen = j.takeBoxes();
        EXPECT_EQ(seen.size(), 1) << "the failure is not shown exactly once: " << Describe(seen).toStdString();
        EXPECT_EQ(CountHolding(seen, kReason), 1) << Describe(seen).toStdString();
        EXPECT_NE(grid.editState(), GridModel::EditState::None) << "the sort threw the edit away";
        EXPECT_EQ(grid.cellText(grid.currentRow(), c.column).trimmed(), value);
        EXPECT_EQ(StoredValue(j, c.table, c.column, c.idColumn, id).toString().trimmed(), before);
    }

    // Closing the window: the reason, then the question whether to leave
    // without the edit; "Nein" keeps the window with the edit.
    j.expectBox(QStringLiteral("OK"), kReason);
    j.expectBox(QStringLiteral("Nein"), kLeaveQuestion);
    CloseSurveyWindow(j);
    seen = j.takeBoxes();
    EXPECT_EQ(seen.size(), 2) << Describe(seen).toStdString();
    EXPECT_EQ(CountHolding(seen, kReason), 1) << Describe(seen).toStdString();
    EXPECT_EQ(j.pendingExpectations(), 0);
    ASSERT_EQ(j.window(c.form), window) << "the window closed over the unstored edit";
    EXPECT_NE(grid.editState(), GridModel::EditState::None) << "the close threw the edit away";
    EXPECT_EQ(grid.cellText(grid.currentRow(), c.column).trimmed(), value);

    // The fault lifted, the same commands store the edit and go on.
    testing_support::LetWritesSucceed(j.app().paths.SurveyDbPath);
    if (c.sorts) {
        j.click(window, QStringLiteral("Sortieren"));
        seen = j.takeBoxes();
        EXPECT_TRUE(seen.isEmpty()) << Describe(seen).toStdString();
        EXPECT_EQ(grid.editState(), GridModel::EditState::None);
    }
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.waitFor([&] { return j.window(c.form) == nullptr; })) << "the window does not close";
    seen = j.takeBoxes();
    EXPECT_EQ(CountHolding(seen, kReason), 0) << Describe(seen).toStdString();
    EXPECT_EQ(StoredValue(j, c.table, c.column, c.idColumn, id).toString().trimmed(), value);
}

// Windows whose grids report their own write failures and one whose grid
// leaves that to the command.
TEST(Journey, FailedStoreStopsSortAndClose)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const StoreFaultCase cases[] = {
        {.menu = BelegePath({"LID123 - Lehrerdaten"}),
         .form = QStringLiteral("frmLID123"),
         .idColumn = QStringLiteral("L61SatzID"),
         .column = QStringLiteral("L61BA"),
         .values = {QStringLiteral("T"), QStringLiteral("V")},
         .table = QStringLiteral("Satz61")},
        {.menu = BelegePath({"UVD223 - Unterrichtsverteilung"}),
         .form = QStringLiteral("frmUVD223"),
         .idColumn = QStringLiteral("U71SatzID"),
         .column = QStringLiteral("U71FACH"),
         .values = {QStringLiteral("M"), QStringLiteral("D")},
         .table = QStringLiteral("Satz71"),
         .sorts = false},
        {.menu = BelegePath({"Weitere Belege", "Zuwanderungsgeschichte"}),
         .form = QStringLiteral("frmMigration"),
         .idColumn = QStringLiteral("X98SATZ81ID"),
         .column = QStringLiteral("X98PER"),
         .values = {QStringLiteral("3"), QStringLiteral("2")},
         .table = QStringLiteral("Satz98"),
         .sorts = false},
    };
    for (const StoreFaultCase& c : cases) {
        StoreFailsThenSucceeds(j, c);
        ASSERT_FALSE(HasFatalFailure());
    }
    j.quit();
}

// Windows of boxes without a grid: the contact person of the comment window
// and the counts of the German support groups. A store that fails keeps the
// window with what was typed, after the reason and the question whether to
// leave without it; once the fault is lifted the same close stores it. A
// row of support groups that cannot be read is said, not shown as empty.
TEST(Journey, FailedSaveKeepsTypedBoxes)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QString survey = j.app().paths.SurveyDbPath;
    const QString school = j.app().school.CurrentSchoolNumber;
    QList<SeenBox> seen;

    // The contact person.
    j.menu(BelegePath({"Kommentarfenster/Kontaktperson"}));
    QWidget* comments = j.window(QStringLiteral("frmKommentar"));
    ASSERT_TRUE(comments);
    auto* name = comments->findChild<QLineEdit*>(QStringLiteral("Text2_0"));
    ASSERT_TRUE(name);
    const QString storedName =
        StoredValue(j, QStringLiteral("Satz05"), QStringLiteral("N05ANAME"), QStringLiteral("zSNR"), school).toString();
    const QString typedName = QStringLiteral("Frau Unverzagt");
    ASSERT_NE(storedName.trimmed(), typedName);
    j.takeBoxes();
    testing_support::FailWritesTo(survey, QStringLiteral("Satz05"), QStringLiteral("UPDATE"));
    j.activate(name);
    name->selectAll();
    j.type(typedName);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Fehler beim Speichern der Kontaktperson"));
    j.expectBox(QStringLiteral("Nein"), kLeaveQuestion);
    j.click(comments, QStringLiteral("Exit"));
    seen = j.takeBoxes();
    EXPECT_EQ(seen.size(), 2) << Describe(seen).toStdString();
    EXPECT_EQ(j.pendingExpectations(), 0);
    ASSERT_EQ(j.window(QStringLiteral("frmKommentar")), comments) << "the window closed over the unstored name";
    EXPECT_EQ(name->text(), typedName);
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz05"), QStringLiteral("N05ANAME"), QStringLiteral("zSNR"), school)
                  .toString(),
              storedName);
    testing_support::LetWritesSucceed(survey);
    j.click(comments, QStringLiteral("Exit"));
    EXPECT_TRUE(j.waitFor([&] { return j.window(QStringLiteral("frmKommentar")) == nullptr; }));
    seen = j.takeBoxes();
    EXPECT_TRUE(seen.isEmpty()) << Describe(seen).toStdString();
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz05"), QStringLiteral("N05ANAME"), QStringLiteral("zSNR"), school)
                  .toString()
                  .trimmed(),
              typedName);

    // The German support groups.
    const QStringList groupsMenu = BelegePath({"Weitere Belege", "Deutschfördergruppen"});
    j.menu(groupsMenu);
    QWidget* groups = j.window(QStringLiteral("frmFördergruppen"));
    ASSERT_TRUE(groups);
    auto* count = groups->findChild<QLineEdit*>(QStringLiteral("Text1_1"));
    ASSERT_TRUE(count);
    const int storedCount =
        StoredValue(j, QStringLiteral("Satz90"), QStringLiteral("X90DFGGR"), QStringLiteral("zSNR"), school).toInt();
    const QString typedCount = QString::number(storedCount == 7 ? 8 : 7);
    j.takeBoxes();
    testing_support::FailWritesTo(survey, QStringLiteral("Satz90"), QStringLiteral("UPDATE"));
    j.activate(count);
    count->selectAll();
    j.type(typedCount);
    j.expectBox(QStringLiteral("OK"), kReason);
    j.expectBox(QStringLiteral("Nein"), kLeaveQuestion);
    CloseSurveyWindow(j);
    seen = j.takeBoxes();
    EXPECT_EQ(seen.size(), 2) << Describe(seen).toStdString();
    EXPECT_EQ(j.pendingExpectations(), 0);
    ASSERT_EQ(j.window(QStringLiteral("frmFördergruppen")), groups) << "the window closed over the unstored count";
    EXPECT_EQ(count->text(), typedCount);
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz90"), QStringLiteral("X90DFGGR"), QStringLiteral("zSNR"), school).toInt(),
              storedCount);
    testing_support::LetWritesSucceed(survey);
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.waitFor([&] { return j.window(QStringLiteral("frmFördergruppen")) == nullptr; }));
    seen = j.takeBoxes();
    EXPECT_TRUE(seen.isEmpty()) << Describe(seen).toStdString();
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz90"), QStringLiteral("X90DFGGR"), QStringLiteral("zSNR"), school).toInt(),
              typedCount.toInt());

    // A row that cannot be read (the table stays unreadable from here on).
    testing_support::FailReadsOf(survey, QStringLiteral("Satz90"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Fehler beim Lesen der Daten"));
    j.menu(groupsMenu);
    seen = j.takeBoxes();
    EXPECT_EQ(CountHolding(seen, QStringLiteral("Fehler beim Lesen der Daten")), 1) << Describe(seen).toStdString();
    EXPECT_EQ(j.pendingExpectations(), 0);
    j.quit();
}

// Writes that follow a stored edit, an opening or a close and fail: what
// the person typed is stored, what follows from it is not, and the window
// says so once instead of going on as if all were current.
TEST(Journey, FailedFollowUpWritesAreSaidOnce)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QString survey = j.app().paths.SurveyDbPath;
    QList<SeenBox> seen;

    // The class window: a new grade is stored; the short name and the key
    // copies written after it are not (every write of the class table that
    // leaves the grade as it is fails).
    const QString classesFailed = QStringLiteral("Fehler beim Übernehmen der Klassenangaben in die Folgezeilen");
    j.menu(BelegePath({"KLD323 - Klassendaten"}));
    QWidget* classes = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(classes);
    j.takeBoxes();
    DataGrid& grid = *j.grids(classes).at(0);
    ASSERT_GE(grid.rowCount(), 2);
    const QVariant id = grid.cellValue(1, QStringLiteral("K81SatzID"));
    const QString before =
        StoredValue(j, QStringLiteral("Satz81"), QStringLiteral("K81JG"), QStringLiteral("K81SatzID"), id).toString().trimmed();
    const QString grade = before == u"06" ? QStringLiteral("07") : QStringLiteral("06");
    testing_support::FailWritesTo(survey, QStringLiteral("Satz81"), QStringLiteral("UPDATE"),
                                  QStringLiteral("NEW.K81JG IS OLD.K81JG"));
    j.clickCell(grid, 1, QStringLiteral("K81JG"));
    j.type(grade);
    j.key(Qt::Key_Return);
    if (grid.isEditorOpen())
        j.key(Qt::Key_Escape);
    j.expectBox(QStringLiteral("OK"), classesFailed);
    j.key(Qt::Key_Down);
    seen = j.takeBoxes();
    EXPECT_EQ(seen.size(), 1) << Describe(seen).toStdString();
    EXPECT_EQ(CountHolding(seen, classesFailed), 1) << Describe(seen).toStdString();
    EXPECT_EQ(j.pendingExpectations(), 0);
    testing_support::LetWritesSucceed(survey);
    EXPECT_EQ(
        StoredValue(j, QStringLiteral("Satz81"), QStringLiteral("K81JG"), QStringLiteral("K81SatzID"), id).toString().trimmed(),
        grade);
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.waitFor([&] { return j.window(QStringLiteral("frmKLD323")) == nullptr; }));
    j.takeBoxes();

    // The German support groups take their counts from the class data as
    // the window opens; counts that cannot be taken are not shown as current.
    const QString groupsFailed = QStringLiteral("Fehler beim Übernehmen der Deutschfördergruppen aus den Klassendaten");
    testing_support::FailWritesTo(survey, QStringLiteral("Satz90"), QStringLiteral("UPDATE"));
    j.expectBox(QStringLiteral("OK"), groupsFailed);
    j.menu(BelegePath({"Weitere Belege", "Deutschfördergruppen"}));
    ASSERT_TRUE(j.window(QStringLiteral("frmFördergruppen")));
    seen = j.takeBoxes();
    EXPECT_EQ(seen.size(), 1) << Describe(seen).toStdString();
    EXPECT_EQ(CountHolding(seen, groupsFailed), 1) << Describe(seen).toStdString();
    EXPECT_EQ(j.pendingExpectations(), 0);
    testing_support::LetWritesSucceed(survey);
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.waitFor([&] { return j.window(QStringLiteral("frmFördergruppen")) == nullptr; }));
    j.takeBoxes();

    // The teacher window numbers the teachers that have no id as it opens:
    // a numbering that cannot be written is said, and the teacher keeps 0.
    const QString numberingFailed = QStringLiteral("Fehler beim Nummerieren der Lehrkräfte");
    const QString school = j.app().school.CurrentSchoolNumber;
    const QVariant firstTeacher =
        j.app().db.SurveyDb->scalar(QStringLiteral("SELECT Min(L61SatzID) FROM Satz61 WHERE zSNR = ?"), {school}).value();
    ASSERT_TRUE(j.app()
                    .db.SurveyDb
                    ->execute(QStringLiteral("UPDATE Satz61 SET L61SatzID = 0 WHERE L61SatzID = ?"), {firstTeacher})
                    .ok());
    testing_support::FailWritesTo(survey, QStringLiteral("Satz61"), QStringLiteral("UPDATE"),
                                  QStringLiteral("OLD.L61SatzID = 0"));
    j.expectBox(QStringLiteral("OK"), numberingFailed);
    j.menu(BelegePath({"LID123 - Lehrerdaten"}));
    ASSERT_TRUE(j.window(QStringLiteral("frmLID123")));
    seen = j.takeBoxes();
    EXPECT_EQ(CountHolding(seen, numberingFailed), 1) << Describe(seen).toStdString();
    EXPECT_EQ(j.pendingExpectations(), 0);
    EXPECT_EQ(
        j.app().db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz61 WHERE zSNR = ? AND L61SatzID = 0"), {school})
            .value(),
        1);
    testing_support::LetWritesSucceed(survey);
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.waitFor([&] { return j.window(QStringLiteral("frmLID123")) == nullptr; }));
    j.takeBoxes();

    // The teaching window credits its lines with their hours as it closes:
    // a credit that cannot be written is said as the window goes.
    const QString teachingFailed = QStringLiteral("Fehler beim Abschließen der Unterrichtsverteilung");
    j.menu(BelegePath({"UVD223 - Unterrichtsverteilung"}));
    ASSERT_TRUE(j.window(QStringLiteral("frmUVD223")));
    j.takeBoxes();
    testing_support::FailWritesTo(survey, QStringLiteral("Satz71"), QStringLiteral("UPDATE"));
    j.expectBox(QStringLiteral("OK"), teachingFailed);
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.waitFor([&] { return j.window(QStringLiteral("frmUVD223")) == nullptr; }));
    seen = j.takeBoxes();
    EXPECT_EQ(seen.size(), 1) << Describe(seen).toStdString();
    EXPECT_EQ(CountHolding(seen, teachingFailed), 1) << Describe(seen).toStdString();
    EXPECT_EQ(j.pendingExpectations(), 0);
    testing_support::LetWritesSucceed(survey);
    j.quit();
}

}  // namespace grid_store_faults
}  // namespace journeys
