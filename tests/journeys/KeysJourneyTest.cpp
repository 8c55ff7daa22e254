// Keys a person uses in the survey windows and their dialogs: each step
// drives the real program on a fresh demo installation.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

namespace journeys {
namespace keys {

using platform::grid::qt::DataGrid;

// Enter in a cell of the teaching window moves on into the next cell, whose
// editor opens by itself with its list of teachers. Down there moves to the
// next line as it does in every cell: the teacher of the line stays.
TEST(Journey, DownAfterEnterKeepsTheTeacher)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    j.menu(BelegePath({"UVD223 - Unterrichtsverteilung"}));
    QWidget* window = j.window(QStringLiteral("frmUVD223"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    const QList<DataGrid*> grids = j.grids(window);
    ASSERT_FALSE(grids.isEmpty());
    DataGrid& lines = *grids.first();
    const int row = RowWithText(lines, QStringLiteral("U71UENR"), QStringLiteral("0001"));
    ASSERT_GT(row, 0) << "no line 0001";
    ASSERT_LT(row, lines.rowCount()) << "line 0001 is the last";
    const QVariant id = lines.cellValue(row, QStringLiteral("U71SatzID"));
    const QString teacher = lines.cellText(row, QStringLiteral("U71LEHK")).trimmed();
    ASSERT_EQ(teacher, QStringLiteral("BER"));

    j.clickCell(lines, row, QStringLiteral("U71FACH"));
    j.type(QStringLiteral("M"));
    j.key(Qt::Key_Return);
    EXPECT_TRUE(j.takeBoxes().isEmpty()) << "the subject M was refused";
    ASSERT_EQ(lines.model().column(lines.currentColumn()).name, QStringLiteral("U71LEHK"))
        << "Enter did not move on to the teacher";
    ASSERT_TRUE(lines.isEditorOpen()) << "the teacher's editor did not open by itself";
    ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget())) << "the teacher's cell offers no list";
    j.key(Qt::Key_Down);
    EXPECT_EQ(lines.currentRow(), row + 1) << "Down did not move to the next line";
    EXPECT_EQ(lines.cellText(row, QStringLiteral("U71LEHK")).trimmed(), teacher) << "Down changed the teacher";
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Satz prüfen")});
    j.takeBoxes();
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz71"), QStringLiteral("U71LEHK"), QStringLiteral("U71SatzID"), id)
                  .toString()
                  .trimmed(),
              teacher)
        << "Down stored another teacher";
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz71"), QStringLiteral("U71FACH"), QStringLiteral("U71SatzID"), id)
                  .toString()
                  .trimmed(),
              QStringLiteral("M"))
        << "the subject typed was not stored";
    CloseSurveyWindow(j);
    j.takeBoxes();
    j.forgetDialog(QStringLiteral("frmFehler"));
    j.quit();
}

// The teacher window shows the age at the reference date beside the gender,
// before the nationality; "Filter aus", which reads the teachers again,
// leaves it there.
TEST(Journey, FilterOffKeepsTheColumnOrder)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.menu(BelegePath({"LID123 - Lehrerdaten"}));
    QWidget* window = j.window(QStringLiteral("frmLID123"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    const QList<DataGrid*> grids = j.grids(window);
    ASSERT_FALSE(grids.isEmpty());
    DataGrid& teachers = *grids.first();
    const auto order = [&teachers] {
        QStringList names;
        const QHeaderView* header = teachers.view()->horizontalHeader();
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (!teachers.view()->isColumnHidden(c))
                names.append(teachers.model().column(c).name);
        }
        return names;
    };
    const QStringList before = order();
    ASSERT_EQ(before.indexOf(QStringLiteral("Alter")) + 1, before.indexOf(QStringLiteral("L61NAT")))
        << "the age does not stand before the nationality: " << before.join(u' ').toStdString();
    QWidget* toolbar = window->findChild<QWidget*>(QStringLiteral("roCoolbar1"));
    ASSERT_TRUE(toolbar);
    PressToolbarKey(toolbar, QStringLiteral("FilterAus"));
    EXPECT_EQ(order(), before) << "\"Filter aus\" moved the columns";
    PressToolbarKey(toolbar, QStringLiteral("Sort"));
    EXPECT_EQ(order(), before) << "\"Sort\" moved the columns";
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    CloseSurveyWindow(j);
    j.quit();
}

// The keys of the small windows around the survey windows: Enter in the
// print selection "Auswahl KLD323" presses its OK, Esc closes the error
// window "Fehlerbeschreibung", and a question of the school data window
// answered with the keyboard takes its red prompt away as a click does.
TEST(Journey, DialogKeys)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    {
        SCOPED_TRACE("Schuldaten");
        QWidget* window = j.window(QStringLiteral("frmSchuldaten"));
        ASSERT_TRUE(window);
        auto* bilingual = window->findChild<QComboBox*>(QStringLiteral("Combo2"));
        auto* prompt = window->findChild<QLabel*>(QStringLiteral("lblAuswahlCombo2"));
        ASSERT_TRUE(bilingual && bilingual->isVisible()) << "no question about bilingual teaching";
        ASSERT_TRUE(prompt);
        ASSERT_TRUE(prompt->isVisible()) << "the open question has no prompt";
        j.takeBoxes();
        j.activate(bilingual);
        j.key(Qt::Key_Down);
        j.key(Qt::Key_Return);
        EXPECT_FALSE(bilingual->currentText().isEmpty()) << "Down chose nothing";
        EXPECT_FALSE(prompt->isVisible()) << "the prompt stays beside the answered question";
        for (const testing_support::SeenBox& box : j.takeBoxes())
            ADD_FAILURE() << "a box: " << box.title.toStdString() << ": " << box.text.toStdString();
    }
    // The bilingual teaching was the one open question: the survey level
    // opens without asking.
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    ASSERT_TRUE(j.menuOffers({QStringLiteral("Belege")}));
    EXPECT_TRUE(j.takeBoxes().isEmpty());

    {
        SCOPED_TRACE("Auswahl KLD323");
        bool pressedByEnter = false;
        j.expectDialog(QStringLiteral("KLD323Auswahl"), [&](QWidget* dialog) {
            QPointer<QWidget> shown(dialog);
            j.activate(dialog);
            j.key(Qt::Key_Return);
            pressedByEnter = !shown || !shown->isVisible();
            if (!pressedByEnter)
                j.click(dialog, QStringLiteral("OK"));
        });
        j.menu({QStringLiteral("Datei"), QStringLiteral("Drucken"), QStringLiteral("Belege"),
                QStringLiteral("KLD323 - Klassendaten")});
        EXPECT_EQ(j.pendingExpectations(), 0) << "the selection did not show";
        EXPECT_TRUE(pressedByEnter) << "Enter does not press OK";
        QWidget* preview = j.window(QStringLiteral("frmDrucken"));
        EXPECT_TRUE(preview) << "the print preview does not open";
        if (preview)
            preview->close();
        QApplication::processEvents();
    }
    j.menu(BelegePath({"KLD323 - Klassendaten"}));
    ASSERT_TRUE(j.window(QStringLiteral("frmKLD323")));
    j.takeBoxes();
    {
        SCOPED_TRACE("Fehlerbeschreibung");
        bool closedByEscape = false;
        j.expectDialog(QStringLiteral("frmFehler"), [&](QWidget* errors) {
            QPointer<QWidget> shown(errors);
            j.key(Qt::Key_Escape);
            closedByEscape = !shown || !shown->isVisible();
            if (!closedByEscape)
                j.click(errors, QStringLiteral("Schließen"));
        });
        j.menu({QStringLiteral("Prüfen"), QStringLiteral("Fehler des aktuellen Satzes")});
        EXPECT_EQ(j.pendingExpectations(), 0) << "the error window did not open";
        EXPECT_TRUE(closedByEscape) << "Esc does not close the error window";
    }
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    CloseSurveyWindow(j);
    j.quit();
}

}  // namespace keys
}  // namespace journeys
