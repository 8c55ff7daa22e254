/*
 * Drives the migration window and its control sum dialog as real widgets on the databases of an
 * installed school. Classes are put into Satz81 first, because opening the window makes the rows
 * of Satz98 from them; values in these rows are then changed by SQL behind the window's back. The
 * tests act through the grid, its signals and key events, and check the cells, footers, colours
 * and the stored data. Messages and beeps are collected in t.ui, and requests for the error window
 * in errorWindows, so no test waits for a user.
 */
#include "surveys/small/migration/ui/frmMigration.h"
#include "surveys/small/migration/ui/frmZuwanderung_Summe.h"

#include "../SmallSurveyFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/small/migration/checks/MigrationCheckRun.h"
#include "support/DatabaseFaults.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

using namespace surveys::small::migration;
using namespace small_testing;
using platform::grid::qt::DataGrid;
using testing_support::InstalledSchool;

namespace {

// The tests hold their windows and dialogs as locals, so these are destroyed before the app and
// the shell they were built with.
class MigrationWindowTest : public ::testing::Test {
protected:
    MigrationWindowTest()
    {
        testing_support::RemoveSampleSurveyRows(*t.app.db.SurveyDb);
        SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("GY"));
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        // Empties the catalogue for Beleg 19, so a test that needs a finding adds its own row with
        // AddCatalogueRow.
        t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 19"));
        // Records the request instead of opening a window: Beleg 19 and the Id "05b" become "19
        // 05b". It has to be in place before a window is built with the shell.
        shell.showErrorWindow = [this](int beleg, const QString& id) {
            errorWindows.append(QString::number(beleg) + u' ' + id);
        };
    }

    // Joins jg and p to the class key, "05" and "a" to "05a". Without a track, K81SGL gets an
    // invalid QVariant rather than a text.
    void addClass(const char* jg, const char* p, int s, int al, const char* sgl = nullptr, int sort = 1)
    {
        Insert(t, QStringLiteral("Satz81"),
               {{QStringLiteral("K81KLAK"), QString(QString::fromLatin1(jg) + QString::fromLatin1(p))},
                {QStringLiteral("K81JG"), QString::fromLatin1(jg)},
                {QStringLiteral("K81P"), QString::fromLatin1(p)},
                {QStringLiteral("K81TK"), QString()},
                {QStringLiteral("K81S"), s},
                {QStringLiteral("K81AL"), al},
                {QStringLiteral("K81SORT"), sort},
                {QStringLiteral("K81SGL"), sgl ? QVariant(QString::fromLatin1(sgl)) : QVariant()}});
    }

    // Classes must be added before this call, since opening creates one row for each class outside
    // track "Z01". The caller owns the window and keeps it alive as long as it uses the grid.
    std::unique_ptr<ui::frmMigration> open()
    {
        auto w = std::make_unique<ui::frmMigration>(t.app, shell);
        w->resize(1200, 800);
        w->show();
        return w;
    }

    // Collects the shown texts from top to bottom. The grid counts its rows from 1, unlike the Qt
    // model of its view, which starts at 0.
    static QStringList column(DataGrid* g, const QString& name)
    {
        QStringList values;
        for (int row = 1; row <= g->rowCount(); ++row)
            values.append(g->cellText(row, name));
        return values;
    }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    QStringList errorWindows;
};

TEST_F(MigrationWindowTest, ThreeClassesGiveThreeRowsWithTheirClassDataBeside)
{
    addClass("06", "a", 20, 2);
    addClass("05", "b", 22, 3);
    addClass("05", "a", 21, 4);
    addClass("07", "z", 30, 9, "Z01");
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g->rowCount(), 3);
    // The rows are sorted by key, although the classes were added as 06a, 05b, 05a.
    EXPECT_EQ(column(g, QStringLiteral("X98KLAKX")), (QStringList{QStringLiteral("05a"), QStringLiteral("05b"), QStringLiteral("06a")}));
    // New rows start with a count of 0.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(g->cellValue(row, QStringLiteral("X98PER")).toInt(), 0);
    // The class data must follow the sorted rows: 21 belongs to 05a, 22 to 05b and 20 to 06a.
    EXPECT_EQ(column(g, QStringLiteral("Insgesamt")), (QStringList{QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("20")}));
    EXPECT_EQ(column(g, QStringLiteral("Ausländer")), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")}));
    // The footers leave track "Z01" out.
    EXPECT_EQ(g->footerText(QStringLiteral("Insgesamt")), QStringLiteral("63"));
    EXPECT_EQ(g->footerText(QStringLiteral("Ausländer")), QStringLiteral("9"));
    EXPECT_EQ(g->footerText(QStringLiteral("X98KLAKX")), QStringLiteral("Summen"));
    // The footers of the sums explain themselves; the key's has no tip.
    ASSERT_TRUE(static_cast<bool>(g->footerTip));
    const auto tip = [&](const char* name) { return g->footerTip(g->model().columnIndex(QString::fromUtf8(name))); };
    EXPECT_EQ(tip("X98SIE").title, QStringLiteral("Info"));
    EXPECT_EQ(tip("X98SIE").text, QStringLiteral(" min. ein Elternteil nicht in Deutschland geboren"));
    EXPECT_EQ(tip("Insgesamt").text, QStringLiteral("Summe der Schüler"));
    EXPECT_TRUE(tip("X98KLAKX").text.isEmpty());
    // An index of -1, as for a column that is not found, must give an empty tip and not a failed
    // lookup.
    EXPECT_TRUE(g->footerTip(-1).text.isEmpty());
    // Class key, the class data, the four counts, "Fehler".
    QHeaderView* header = g->view()->horizontalHeader();
    // The visual index is the place on the screen, which can differ from the column's index in the
    // model, so the order the user sees is compared.
    auto visual = [&](const char* name) { return header->visualIndex(g->model().columnIndex(QString::fromUtf8(name))); };
    EXPECT_LT(visual("X98KLAKX"), visual("Insgesamt"));
    EXPECT_LT(visual("Insgesamt"), visual("Ausländer"));
    EXPECT_LT(visual("Ausländer"), visual("X98PER"));
    EXPECT_LT(visual("X98NDVS"), visual("Fehler"));
    EXPECT_FALSE(w->controlSumButton()->isHidden());
    // No control number has been confirmed yet, so the button has the colour 255.
    EXPECT_EQ(w->controlSumColour(), 255u);
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 1 von 3"));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(MigrationWindowTest, WithoutClassesTheControlSumButtonIsHidden)
{
    auto w = open();
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->rowCount(), 0);
    // Without rows there is nothing to sum up, so the button for the control sum is not offered.
    EXPECT_TRUE(w->controlSumButton()->isHidden());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(QStringLiteral("         Es sind keine KLD-Daten vorhanden!")));
}

TEST_F(MigrationWindowTest, TwoSelectedRowsAreDeletedWithOneQuestionTogetherWithTheirFindings)
{
    addClass("05", "a", 21, 4);
    addClass("05", "b", 22, 3);
    addClass("06", "a", 20, 2);
    auto w = open();
    // Each class gets one finding whose ID is its key, so the count at the end shows whether
    // exactly the findings of the deleted rows went.
    for (const char* key : {"05a", "05b", "06a"})
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol) VALUES (?, 19, ?, 'N4')"),
                {t.app.school.CurrentSchoolNumber, QString::fromLatin1(key)});
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    QItemSelectionModel* selection = g->view()->selectionModel();
    // These indexes belong to the view's model and start at 0, so rows 0 and 1 are the classes 05a
    // and 05b.
    selection->select(g->view()->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(g->view()->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The answer has to be queued before the delete, because the question is asked within
    // deleteSelectedRows.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    (void)g->deleteSelectedRows();
    // Both rows are covered by a single question.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text,
              QStringLiteral("Achtung!\nEs sind 2 Datensätze selektiert.\n\nAlle selektierten Datenzeilen löschen?"));
    EXPECT_EQ(column(g, QStringLiteral("X98KLAKX")), QStringList{QStringLiteral("06a")});
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle")), 1);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz98"), t.app.school.CurrentSchoolNumber), 1);
}

TEST_F(MigrationWindowTest, AFindingsCellOpensTheErrorWindowOfItsClassAndTheRowShowsItsState)
{
    addClass("05", "a", 21, 4);
    addClass("05", "b", 22, 3);
    AddCatalogueRow(t, 19, QStringLiteral("N4"), QStringLiteral("K"));
    auto w = open();
    // The rows exist only once the window is open, so the values are changed here. Class 05b gets
    // 2 in X98PER and 0 in X98ZG, which the check then reports, while 05a keeps its zeros.
    t.survey(QStringLiteral("UPDATE Satz98 SET X98PER = 2, X98ZG = 0 WHERE X98KLAKX = '05b'"));
    checks::RunMigrationChecks(t.app, plausi::CheckRunMode::AllRecords);
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // The check writes its results to the database, and the grid shows them only after it has been
    // read again.
    w->refreshGrid(QStringLiteral("Grid1"));
    const int errors = g->model().columnIndex(QString::fromUtf16(surveys::common::kErrorColumn));
    // A row without findings opens nothing on a click.
    Q_EMIT g->cellClicked(1, errors);
    EXPECT_TRUE(errorWindows.isEmpty());
    Q_EMIT g->cellClicked(2, errors);
    EXPECT_EQ(errorWindows, QStringList{QStringLiteral("19 05b")});
    g->setCurrentRow(2);
    // The highlight follows the current row: 65535 on the class with a finding, 12640511 on the
    // one without.
    EXPECT_EQ(w->highlightColour(), 65535u);
    g->setCurrentRow(1);
    EXPECT_EQ(w->highlightColour(), 12640511u);
    // The whole form has findings: its button is there and opens them.
    EXPECT_TRUE(w->wholeFormButtonShown());
    w->wholeFormButton()->click();
    // Findings of the whole form have no class key; they are opened by the Id "Migration gesamt".
    EXPECT_EQ(errorWindows.last(), QStringLiteral("19 Migration gesamt"));
}

TEST_F(MigrationWindowTest, TheKeyColumnCannotBeEdited)
{
    addClass("05", "a", 21, 4);
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // A double click would start editing; on the key column it has to end in this one message
    // instead.
    Q_EMIT g->cellDoubleClicked(1, g->model().columnIndex(QStringLiteral("X98KLAKX")));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Dieses Feld kann hier nicht geändert werden"));
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Bitte beachten"));
}

TEST_F(MigrationWindowTest, TheControlSumDialogStoresTheNumberAndColoursTheButton)
{
    addClass("05", "a", 21, 4);
    auto w = open();
    // Removed after the window is open and before the dialog is built, so it is the dialog that
    // has to make the row.
    t.survey(QStringLiteral("DELETE FROM Satz84"));
    t.survey(QStringLiteral("UPDATE Satz98 SET X98PER = 7"));
    ui::frmZuwanderung_Summe dialog(t.app, w.get());
    t.admin(QStringLiteral("DELETE FROM Gesamtprüfung"));
    // Put in after the dialog is built, so a later change of the date can only come from typing.
    t.admin(QStringLiteral("INSERT INTO Gesamtprüfung (PlDatum, zSNR) VALUES ('05.05.2024', ?)"),
            {t.app.school.CurrentSchoolNumber});
    auto totalCheckDate = [this] {
        return t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM Gesamtprüfung")).value().toString();
    };
    // The row is made for a school without one, and the box shows "0".
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz84"), t.app.school.CurrentSchoolNumber), 1);
    EXPECT_EQ(dialog.numberBox()->text(), QStringLiteral("0"));
    // The three sums are the persons of the rows (7), and the pupils (21) and foreigners (4) of
    // the classes.
    EXPECT_EQ(dialog.sumLabel(0)->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.sumLabel(1)->text(), QStringLiteral("21"));
    EXPECT_EQ(dialog.sumLabel(2)->text(), QStringLiteral("4"));

    // A letter is dropped with a beep and does not mark the total check.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The event is delivered at once and passes through the key handling of the box, which setText
    // would go around.
    QApplication::sendEvent(dialog.numberBox(), &letter);
    EXPECT_EQ(t.ui.beeps, 1);
    EXPECT_EQ(dialog.numberBox()->text(), QStringLiteral("0"));
    EXPECT_EQ(totalCheckDate(), QStringLiteral("05.05.2024"));
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    // The "0" is selected so that the digit replaces it instead of being added to it.
    dialog.numberBox()->selectAll();
    QApplication::sendEvent(dialog.numberBox(), &digit);
    EXPECT_EQ(dialog.numberBox()->text(), QStringLiteral("7"));
    // An accepted digit changes the date of the total check at once, before the dialog is
    // accepted.
    EXPECT_EQ(totalCheckDate(), QStringLiteral("01.01.1950"));

    // Unticked: red; ticked and equal: light yellow.
    dialog.accept();
    // The number already equals the sum of 7, but without the tick that does not count.
    EXPECT_EQ(dialog.resultColour(), 255u);
    dialog.confirmation()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.resultColour(), 8454143u);
    // Worked out anew from the database, so it also shows that the number and the tick were stored
    // and not just kept in the dialog.
    EXPECT_EQ(ControlSumButtonColour(t.app), 8454143u);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K84ZUW FROM Satz84 WHERE zSNR = ?"), {t.app.school.CurrentSchoolNumber})
                  .toInt(),
              7);
}

// The control sum that cannot be stored, or whose row cannot be made: said
// once, and the button is not coloured as if the sum were stored. Without
// its row the dialog only shows.
TEST_F(MigrationWindowTest, AControlSumThatCannotBeStoredIsSaidAndLeavesTheButton)
{
    addClass("05", "a", 21, 4);
    auto w = open();
    const QString school = t.app.school.CurrentSchoolNumber;
    // Both cases start from a missing row: in the first it cannot be made, in the second it is
    // made and only the later update fails.
    t.survey(QStringLiteral("DELETE FROM Satz84"));
    t.ui.messages.clear();
    struct Case {
        const char* name;
        const char* event;  // the write of Satz84 that fails
        const char* said;
        bool storable;      // the dialog takes typing
    };
    // The order matters, because the first case leaves no row behind, so the second dialog has to
    // insert one again while inserts are allowed.
    const Case cases[] = {
        {"row not made", "INSERT", "Fehler beim Anlegen der Summenzeile", false},
        {"number not stored", "UPDATE", "Fehler beim Speichern der Kontrollzahl", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before the dialog is built, as its constructor already tries to make the
        // row.
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz84"), QString::fromLatin1(c.event));
        {
            ui::frmZuwanderung_Summe dialog(t.app, w.get());
            EXPECT_EQ(dialog.numberBox()->isReadOnly(), !c.storable);
            EXPECT_EQ(dialog.confirmation()->isEnabled(), c.storable);
            // setText and setChecked work on a read-only box and a disabled tick too, so accept()
            // gets a value in both cases.
            dialog.numberBox()->setText(QStringLiteral("21"));
            dialog.confirmation()->setChecked(true);
            dialog.accept();
            // In the first case the failure was already reported when the dialog was built, so
            // accept() must not add a second message.
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_TRUE(t.ui.messages.at(0).text.startsWith(QString::fromLatin1(c.said)))
                << t.ui.messages.at(0).text.toStdString();
            // The result colour stays 0, so a caller can tell that nothing was stored.
            EXPECT_EQ(dialog.resultColour(), 0u);
        }
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
        // In the second case the row exists, so the query asks for the value 21 and not just for a
        // row.
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz84 WHERE zSNR = ? AND K84ZUW = 21"), {school})
                      .toInt(),
                  0);
        t.ui.messages.clear();
    }
}

TEST_F(MigrationWindowTest, HeaderClicksSortByOneOrWithCtrlSeveralColumnsAndKeepTheFilter)
{
    addClass("05", "a", 21, 4);
    addClass("05", "b", 22, 3);
    addClass("06", "a", 20, 2);
    auto w = open();
    // The values are chosen so that the orders differ: X98PER alone gives 05b, 06a, 05a, while
    // X98ZG first would put 05a at the top.
    t.survey(QStringLiteral("UPDATE Satz98 SET X98PER = 3, X98ZG = 1 WHERE X98KLAKX = '05a'"));
    t.survey(QStringLiteral("UPDATE Satz98 SET X98PER = 1, X98ZG = 2 WHERE X98KLAKX = '05b'"));
    t.survey(QStringLiteral("UPDATE Satz98 SET X98PER = 2, X98ZG = 2 WHERE X98KLAKX = '06a'"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    auto col = [&](const char* name) { return g->model().columnIndex(QString::fromUtf8(name)); };
    auto orderBy = [&] {
        const QString statement = g->model().statement();
        // The search ignores case because the list statement writes "order by" in small letters,
        // and it takes the last one found.
        return statement.mid(statement.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive));
    };

    // Ctrl on X98ZG, then on X98PER: both, in column order.
    ASSERT_TRUE(g->sortByColumn(col("X98ZG"), true).ok());
    ASSERT_TRUE(g->sortByColumn(col("X98PER"), true).ok());
    const QString both = orderBy();
    // X98PER comes first although it was clicked second, so the order of the clicks does not
    // count.
    EXPECT_LT(both.indexOf(QStringLiteral("X98PER")), both.indexOf(QStringLiteral("X98ZG"))) << both.toStdString();
    EXPECT_EQ(column(g, QStringLiteral("X98KLAKX")), (QStringList{QStringLiteral("05b"), QStringLiteral("06a"), QStringLiteral("05a")}));
    // A plain click sorts by that column alone.
    ASSERT_TRUE(g->sortByColumn(col("X98ZG"), false).ok());
    EXPECT_FALSE(orderBy().contains(QStringLiteral("X98PER"))) << orderBy().toStdString();

    // With a filter the sort keeps it.
    g->setFilterRowVisible(true);
    // The filter keeps 05a and 05b and hides 06a.
    g->setFilterText(QStringLiteral("X98KLAKX"), QStringLiteral("05*"));
    ASSERT_TRUE(g->applyFilter().ok());
    EXPECT_EQ(g->rowCount(), 2);
    ASSERT_TRUE(g->sortByColumn(col("X98PER"), false).ok());
    EXPECT_EQ(column(g, QStringLiteral("X98KLAKX")), (QStringList{QStringLiteral("05b"), QStringLiteral("05a")}));
    // The footers still cover the whole school.
    EXPECT_EQ(g->footerText(QStringLiteral("X98PER")), QStringLiteral("6"));

    // The computed columns cannot be sorted.
    t.ui.messages.clear();
    (void)g->sortByColumn(col("Insgesamt"), false);
    // The refusal is a message, and the filtered rows stay as they were.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden"));
    EXPECT_EQ(g->rowCount(), 2);
}

TEST_F(MigrationWindowTest, AWrongWordInTheFindingsFilterKeepsTheRowsAndTheClassDataTakeNoFilter)
{
    addClass("05", "a", 21, 4);
    addClass("05", "b", 22, 3);
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    g->setFilterRowVisible(true);
    // This column takes words for rows with or without findings; "ja" is none of them.
    g->setFilterText(QStringLiteral("Fehler"), QStringLiteral("ja"));
    (void)g->applyFilter();
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.messages.last().text.startsWith(QStringLiteral("Falsche Operation"))) << t.ui.messages.last().text.toStdString();
    // After the refused filter both rows are still listed.
    EXPECT_EQ(g->rowCount(), 2);

    t.ui.messages.clear();
    QLineEdit* cell = g->header()->filterEdit(g->model().columnIndex(QStringLiteral("Insgesamt")));
    ASSERT_NE(cell, nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    // The key goes straight to the filter cell of the column. It is refused while typing, so the
    // cell stays empty and no filter has to be applied first.
    QApplication::sendEvent(cell, &key);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Auf Diese Spalte kann kein Filter gesetzt werden."));
    EXPECT_TRUE(cell->text().isEmpty());
}

// The window on the demo comprehensive school, with the findings of its
// check run drawn.
TEST_F(MigrationWindowTest, TheWindowDrawsTheDemoComprehensiveSchool)
{
    // The constructor removed the sample rows, so the three tables this window needs are filled
    // again. The school is changed afterwards to the one these rows belong to.
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb,
                                            {QStringLiteral("Satz81"), QStringLiteral("Satz98"), QStringLiteral("Satz84")});
    SetSchoolKind(t.app, QStringLiteral("100003"), QStringLiteral("GE"));
    // Sets the count by hand so that the picture has a row with a finding, without a check run.
    t.survey(QStringLiteral("UPDATE Satz98 SET HFehler = 1 WHERE zSNR = '100003' AND X98KLAKX = '06A'"));
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // Lets pending layout and paint events run before the grid is read and drawn.
    QApplication::processEvents();
    ASSERT_GE(g->rowCount(), 2);
    EXPECT_EQ(g->cellText(1, QStringLiteral("X98KLAKX")), QStringLiteral("05A"));
    EXPECT_EQ(g->footerText(QStringLiteral("X98PER")), QStringLiteral("9"));
    // The demo school confirmed its control number 9: the button agrees.
    EXPECT_NE(w->controlSumColour(), 255u);
    // Renders the window into a picture; a null one would mean that nothing could be drawn to
    // save.
    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull());
    testing_support::saveScreenshot(*w, "frmMigration-findings.png");
}

}  // namespace
