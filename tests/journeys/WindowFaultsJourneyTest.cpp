// Faults a second walk through the windows met, each a step of its own on a
// fresh demo installation.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QHeaderView>
#include <QTest>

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

// A saved key pair read back in: the public key is chosen from a folder of
// its own, and the dialog for the private key starts in that folder, where
// its partner lies.
TEST(Journey, KeyPairFromOneFolder)
{
    const QString school = QStringLiteral("100002");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    // The pair the first start saved by itself, moved where a school keeps
    // its copy.
    const QString saved = j.app().paths.DefaultDataDir + QStringLiteral("SCHLUESSEL/AUTOM_SICHERUNG");
    const QStringList names = QDir(saved).entryList({u"Schluessel_" + school + u"_*"}, QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 2) << saved.toStdString();
    const QString folder = QDir::cleanPath(j.path(QStringLiteral("Sicherung/Schluessel")));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : names)
        ASSERT_TRUE(QFile::copy(saved + u'/' + name, folder + u'/' + name));
    const QString pub = folder + u'/' + names.filter(QStringLiteral(".pub")).value(0);
    const QString sec = folder + u'/' + names.filter(QStringLiteral(".sec")).value(0);

    j.takeBoxes();
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sicherung eines Schlüsselpaares"));
    j.expectFileDialog(pub);
    QString startedIn;
    j.expectDialog(QStringLiteral("QFileDialog"), [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        startedIn = QDir::cleanPath(dialog->directory().absolutePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setFocus();
        // Only the name is typed: the dialog is in the folder already.
        name->setText(QFileInfo(sec).fileName());
        QTest::keyClick(name, Qt::Key_Return);
    });
    j.expectBox(QStringLiteral("OK"), QStringLiteral("erfolgreich eingelesen"));
    j.menu({QStringLiteral("Extras"), QStringLiteral("Schlüsselverwaltung"),
            QStringLiteral("gespeicherte Schlüssel einlesen")});
    EXPECT_EQ(startedIn, folder) << "the private key's dialog starts elsewhere";
    EXPECT_EQ(j.pendingExpectations(), 0);
    j.quit();
}

// The school data window of the special-needs school: the red prompt
// "Bitte wählen Sie hier aus!" stands beside a question only while it has
// no answer; the main support focus chosen in the demo asks for nothing.
TEST(Journey, PromptsOnlyBesideOpenQuestions)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100004"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    QWidget* window = j.window(QStringLiteral("frmSchuldaten"));
    ASSERT_TRUE(window);
    auto* focus = window->findChild<QComboBox*>(QStringLiteral("Combo3"));
    ASSERT_TRUE(focus && focus->isVisible()) << "no main support focus to choose";
    EXPECT_TRUE(focus->currentText().startsWith(QStringLiteral("Lernen"))) << focus->currentText().toStdString();
    ASSERT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblAuswahlCombo3"))) << "the focus has no prompt";
    for (QLabel* prompt : window->findChildren<QLabel*>()) {
        if (!prompt->objectName().startsWith(QStringLiteral("lblAuswahl")))
            continue;
        auto* combo = window->findChild<QComboBox*>(prompt->objectName().mid(10));
        ASSERT_TRUE(combo) << prompt->objectName().toStdString();
        SCOPED_TRACE(combo->objectName().toStdString());
        if (prompt->isVisible()) {
            EXPECT_EQ(prompt->text(), QStringLiteral("Bitte wählen Sie hier aus!"));
            EXPECT_LT(combo->currentIndex(), 0) << "a prompt beside the answer " << combo->currentText().toStdString();
        }
    }
    j.quit();
}

// "Satz kopieren" of the teaching window after a header sort: the list comes
// back in the window's own order with the copy in it, and no column keeps
// the arrow of the sort it no longer shows.
TEST(Journey, CopyRowSortArrows)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.menu(belege("UVD223 - Unterrichtsverteilung"));
    QWidget* window = j.window(QStringLiteral("frmUVD223"));
    ASSERT_TRUE(window);
    ASSERT_FALSE(j.grids(window).isEmpty());
    platform::grid::qt::DataGrid& grid = *j.grids(window).at(0);
    const QStringList opening = ColumnTexts(grid, QStringLiteral("U71SatzID"));
    ASSERT_GE(opening.size(), 2);

    // A click on the header of the teachers' column sorts by it, descending
    // on the second click, so that the order differs from the opening one.
    auto* header = grid.header();
    const int column = grid.model().columnIndex(QStringLiteral("U71LEHK"));
    ASSERT_GE(column, 0);
    const auto clickHeader = [&] {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    clickHeader();
    clickHeader();
    ASSERT_EQ(header->sortMark(column), 2);
    ASSERT_NE(ColumnTexts(grid, QStringLiteral("U71SatzID")), opening) << "the sort changed nothing";

    j.clickCell(grid, 1, QStringLiteral("U71LEHK"));
    auto* toolbar = window->findChild<QWidget*>(QStringLiteral("roCoolbar1"));
    ASSERT_TRUE(toolbar);
    PressToolbarKey(toolbar, QStringLiteral("Kopieren"));
    const QStringList after = ColumnTexts(grid, QStringLiteral("U71SatzID"));
    ASSERT_EQ(after.size(), opening.size() + 1) << "no row was copied";
    EXPECT_EQ(after.mid(0, opening.size()), opening) << "the list is not in the window's own order";
    for (int c = 0; c < grid.model().columnCount(); ++c)
        EXPECT_EQ(header->sortMark(c), 0) << "an arrow stays on column " << c;
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    CloseSurveyWindow(j);
    j.quit();
}

}  // namespace window_faults
}  // namespace journeys
