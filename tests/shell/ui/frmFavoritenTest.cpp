/*
 * Exercises the favourites dialog in both its kinds, origin schools and residences: its columns,
 * adding and deleting rows, a failing write and the take-over into the program's selection list. A
 * row is begun with "Einfügen" on the toolbar, then only its key is typed; the dialog looks up the
 * rest in the reference tables filled by the fixture and stores the row by itself. The tests
 * compare the grid, the table behind it and the last message.
 */
#include "shell/ui/frmFavoriten.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <QApplication>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

using platform::grid::GridModel;
using platform::ui::Answer;
using school::FavouritesKind;
using shell::ui::frmFavoriten;
using testing_support::InstalledSchool;
using namespace Qt::StringLiterals;

namespace {

class frmFavoritenTest : public ::testing::Test {
protected:
    // Supplies the one school and the one municipality that the keys typed in the tests refer to.
    // Other keys, such as 199999, are meant to be unknown.
    void SetUp() override
    {
        t.directory(u"INSERT INTO DBS (Schulnr, SF, ABez1, Strasse, Ort, Regschl, SchBetrSchl) VALUES "
                    u"('150041', '02', 'Grundschule Süd', 'Südweg 4', 'Bonn', '314000', 0)"_s);
        // Emptied first, so that the row added next is the only one a lookup can find.
        t.keyTables(u"DELETE FROM Bundesländer"_s);
        t.keyTables(u"INSERT INTO Bundesländer (REGSCHL, PLZ, Ort, Sortierung) VALUES "
                    u"('07111000', '56068', 'Koblenz', 2)"_s);
    }

    // The name is put into the SQL text as it stands, so pass plain table names only.
    qint64 rows(const QString& table) { return t.adminCount(u"Select * From "_s + table); }

    InstalledSchool t;
};

TEST_F(frmFavoritenTest, TheGridShowsTheFavouritesColumns)
{
    frmFavoriten dialog(t.app, FavouritesKind::OriginSchools);
    EXPECT_EQ(dialog.objectName(), u"frmFavoriten"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Häufig verwendete Herkunftsschulnummern festlegen"_s);
    // There is no close button in the title bar, so a user leaves through the dialog's own button.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog.Command1()->text(), u"Schulen in die &Auswahlliste übernehmen"_s);
    auto& model = dialog.Grid1()->model();
    EXPECT_EQ(model.column(model.columnIndex(u"SNR"_s)).caption, u"Schul-\nnummer"_s);
    // Only the key is typed by the user; the columns completed from it are read-only.
    EXPECT_FALSE(model.column(model.columnIndex(u"SNR"_s)).readOnly);
    EXPECT_TRUE(model.column(model.columnIndex(u"Ort"_s)).readOnly);
    EXPECT_FALSE(model.column(model.columnIndex(u"Auswahl"_s)).visible);

    frmFavoriten places(t.app, FavouritesKind::Residences);
    // The two kinds carry different object names, so a lookup by name tells them apart.
    EXPECT_EQ(places.objectName(), u"frmFavoriten2"_s);
    EXPECT_EQ(places.Command1()->text(), u"Orte in die &Auswahlliste übernehmen"_s);
    auto& placeModel = places.Grid1()->model();
    EXPECT_TRUE(placeModel.column(placeModel.columnIndex(u"Bezeichnung"_s)).readOnly);
    EXPECT_FALSE(placeModel.column(placeModel.columnIndex(u"Sortierung"_s)).visible);
}

TEST_F(frmFavoritenTest, ARefusedKeyStoresNothingAndAValidOneCompletesItsRow)
{
    frmFavoriten dialog(t.app, FavouritesKind::OriginSchools);
    dialog.show();
    dialog.toolbarClicked(u"Einfügen"_s);
    EXPECT_TRUE(dialog.adding());
    auto& model = dialog.Grid1()->model();
    const int key = model.columnIndex(u"SNR"_s);
    // A refused key makes the call return false and leaves the row in the adding state, so the
    // valid key can be typed into the same model row 0 below.
    EXPECT_FALSE(model.setCellValue(0, key, u"199999"_s));
    EXPECT_EQ(t.ui.lastMessage().text, u"Bitte gültige Schulnummer eingeben"_s);
    EXPECT_EQ(t.ui.lastMessage().title, u"Fehlereingabe"_s);
    EXPECT_EQ(rows(u"Grundschulen_Sort"_s), 0);

    // The key alone completes and stores the row, with nothing more done.
    ASSERT_TRUE(model.setCellValue(0, key, u"150041"_s));
    EXPECT_EQ(model.editState(), GridModel::EditState::None);
    EXPECT_FALSE(dialog.adding());
    ASSERT_EQ(dialog.Grid1()->rowCount(), 1);
    EXPECT_EQ(dialog.Grid1()->cellText(1, u"ABez1"_s), u"Grundschule Süd"_s);
    // The directory holds the school form as '02'; the favourites take it over as the
    // two-character "G ".
    EXPECT_EQ(dialog.Grid1()->cellText(1, u"SF"_s), u"G "_s);
    EXPECT_EQ(t.adminCount(u"Select * From Grundschulen_Sort Where SNR = '150041' And Ort = 'Bonn' And Auswahl"_s), 1);

    // Deleting asks first; No keeps the row.
    t.ui.queueAnswer(Answer::No);
    dialog.toolbarClicked(u"Löschen"_s);
    EXPECT_EQ(t.ui.lastMessage().text, u"Satz löschen ?"_s);
    EXPECT_EQ(rows(u"Grundschulen_Sort"_s), 1);
}

TEST_F(frmFavoritenTest, AMunicipalityKeyOfAnotherStateTakesItsPlaceFromThere)
{
    frmFavoriten dialog(t.app, FavouritesKind::Residences);
    dialog.show();
    dialog.toolbarClicked(u"Kopieren"_s);
    EXPECT_EQ(t.ui.lastMessage().text, u"Keine Wohnorte eingetragen"_s);
    dialog.toolbarClicked(u"Einfügen"_s);
    auto& model = dialog.Grid1()->model();
    const int key = model.columnIndex(u"GemKZ"_s);
    // An empty key gets its own message and leaves the new row open for the next attempt.
    EXPECT_FALSE(model.setCellValue(0, key, QString()));
    EXPECT_EQ(t.ui.lastMessage().text, u"Bitte Gemeindeschlüssel eingeben"_s);
    ASSERT_TRUE(model.setCellValue(0, key, u"07111000"_s));
    EXPECT_EQ(model.editState(), GridModel::EditState::None);
    // The place name was never typed; it comes from the row the fixture put into Bundesländer.
    EXPECT_EQ(t.adminCount(u"Select * From Gemeinden_Sort Where GemKZ = '07111000' And Bezeichnung = 'Koblenz'"_s),
              1);
}

// A row that cannot be written: its failure is shown in the program's
// failure message, the row stays in the grid as typed, and what needs it
// stored (the take-over, the re-sorting) waits until it is.
TEST_F(frmFavoritenTest, ARowThatCannotBeStoredIsShownAsAFailureAndKept)
{
    frmFavoriten dialog(t.app, FavouritesKind::OriginSchools);
    dialog.show();
    // Only INSERT into this one table fails, so the lookup of the school still works and the error
    // arises at the storing alone.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, u"Grundschulen_Sort"_s, u"INSERT"_s);
    dialog.toolbarClicked(u"Einfügen"_s);
    auto& model = dialog.Grid1()->model();
    const qsizetype before = t.ui.messages.size();
    // Returns true although nothing was stored: the key itself is valid, and the failed write
    // shows only in the message and in the edit state.
    ASSERT_TRUE(model.setCellValue(0, model.columnIndex(u"SNR"_s), u"150041"_s));
    ASSERT_EQ(t.ui.messages.size(), before + 1);
    const auto failure = t.ui.lastMessage();
    EXPECT_TRUE(failure.text.startsWith(u"Fehler beim Speichern des Satzes"_s + t.app.LineBreak + u"Fehlercode = "_s))
        << failure.text.toStdString();
    EXPECT_TRUE(failure.text.contains(t.app.LineBreak + u"Fehler = "_s)) << failure.text.toStdString();
    EXPECT_EQ(failure.title, u"Fehler"_s);
    EXPECT_EQ(failure.icon, platform::ui::Icon::Critical);
    EXPECT_EQ(model.editState(), GridModel::EditState::Adding);
    EXPECT_TRUE(dialog.adding());
    EXPECT_EQ(rows(u"Grundschulen_Sort"_s), 0);

    // Both actions first try to store the open row. As long as that fails, each must report it
    // once and leave the typed row as it is.
    const struct {
        const char* how;
        std::function<void()> press;
    } steps[] = {
        {"Sort", [&] { dialog.toolbarClicked(u"Sort"_s); }},
        {"take-over", [&] { dialog.Command1()->click(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.how);
        // Counted anew for each step, so that exactly one further message is expected from each.
        const qsizetype shown = t.ui.messages.size();
        step.press();
        ASSERT_EQ(t.ui.messages.size(), shown + 1);
        EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Speichern des Satzes"_s));
        EXPECT_EQ(model.editState(), GridModel::EditState::Adding) << "the typed row was dropped";
        EXPECT_EQ(dialog.Grid1()->cellText(1, u"SNR"_s).trimmed(), u"150041"_s);
    }
    EXPECT_TRUE(t.app.OriginSchoolList.statement.isEmpty()) << "the take-over ran without the row";

    // Once the file takes writes again, the take-over stores the row first.
    testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);
    dialog.Command1()->click();
    EXPECT_EQ(t.ui.lastMessage().title, u"Häufig verwendete Schulnummern"_s);
    // The retry needs no new typing: the row kept in the grid is stored, marked as chosen, and
    // then taken over.
    EXPECT_EQ(t.adminCount(u"Select * From Grundschulen_Sort Where SNR = '150041' And Auswahl"_s), 1);
    EXPECT_EQ(model.editState(), GridModel::EditState::None);
}

TEST_F(frmFavoritenTest, TakeOverWithAndWithoutRowsKeepsTheDialogOpen)
{
    frmFavoriten dialog(t.app, FavouritesKind::OriginSchools);
    dialog.show();
    dialog.Command1()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Keine Auswahl vorhanden."_s + t.app.LineBreak + u"Bitte mindestens eine Schulnummer eingeben."_s);
    // Without favourites the selection list falls back to the general list of schools instead of
    // being left empty.
    EXPECT_TRUE(t.app.OriginSchoolList.statement.contains(u"From AndereGrundschulen Order By Ort, Strasse, ABez1"_s));

    // Written directly into the table while the dialog is open, so the take-over has to look at
    // the table and not only at what the grid loaded earlier.
    t.admin(u"INSERT INTO Grundschulen_Sort (SNR, SF, ABez1, Strasse, Ort, Auswahl) VALUES "
            u"('150041', 'G ', 'Grundschule Süd', 'Südweg 4', 'Bonn', -1)"_s);
    dialog.Command1()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(t.ui.lastMessage().title, u"Häufig verwendete Schulnummern"_s);
    EXPECT_EQ(t.app.OriginSchoolList.statement,
              u"Select SNR As SNR1, SF, ABez1, Strasse, Ort From Grundschulen_Sort Order By Ort, Strasse, ABez1"_s);
    // The statement holds no placeholders, so parameters left from an earlier list would not fit
    // it.
    EXPECT_TRUE(t.app.OriginSchoolList.params.isEmpty());

    dialog.cmdSchliessen()->click();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace

namespace {

TEST_F(frmFavoritenTest, PictureForTheDocumentation)
{
    // Runs only when a target folder is given; otherwise the test is reported as skipped and
    // writes nothing.
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR is not set";
    // Inserted before the dialog is created, so that its grid has a row to show in the picture.
    t.admin(u"INSERT INTO Grundschulen_Sort (SNR, SF, ABez1, Strasse, Ort, Auswahl) VALUES "
            u"('150041', 'G ', 'Grundschule Süd', 'Südweg 4', 'Bonn', -1)"_s);
    frmFavoriten dialog(t.app, FavouritesKind::OriginSchools);
    dialog.show();
    // Lets the window lay itself out and paint before the picture is taken.
    QApplication::processEvents();
    ASSERT_TRUE(dialog.grab().save(folder + u"/frmFavoriten.png"_s));
}

}  // namespace
