// The office's teacher list beside the school's teachers: the found test,
// the button's flow and the window.
#include "surveys/lid/ui/frmLIDVorschauVorgabedaten.h"

#include "../TeacherFixture.h"
#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "surveys/lid/TeacherDefaultPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace surveys::lid;
using lid_testing::L;
using lid_testing::kSchool;
using surveys::lid::ui::frmLIDVorschauVorgabedaten;
using testing_support::InstalledSchool;

namespace {

// Fills one row of the office's list. The values come in the order surname, first name, day,
// month, year, L61MW, the order in which TeacherDefaultFound gets them in the test below. The
// identity number is a fixed text because no test here looks at it.
void AddDefault(InstalledSchool& t, const QString& school, const QStringList& values, const QString& code = {})
{
    // QStringList::value gives an empty text past the end of the list, so a caller may name fewer
    // than six values: {"Berg"} stores a surname and nothing else.
    t.admin(QStringLiteral("INSERT INTO VorgabeLID (zSNR, L61LEHK, L61LNNAM, L61LVNAM, L61TT, L61MM, L61JJ, L61MW, "
                           "L61LIDNR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '12345678901')"),
            {school, code, values.value(0), values.value(1), values.value(2), values.value(3), values.value(4),
             values.value(5)});
}

}  // namespace

// The six values are compared as the database compares texts; a name with
// an apostrophe is a value like any other; the code is not compared.
TEST(TeacherDefaultPreviewTest, FoundWhenSixValuesMatchATeacherOfTheSchool)
{
    // One teacher in each of two schools. The second one makes the case of Berg a real one: those
    // six values do match somebody, but at 100002.
    InstalledSchool t;
    lid_testing::AddTeacher(t, kSchool, 1, L("OM"),
                            {{L("L61LNAM"), L("O'Meier")}, {L("L61VNAM"), L("Anna")}, {L("L61TT"), L("14")},
                             {L("L61MM"), L("03")}, {L("L61JJ"), L("1968")}, {L("L61MW"), L("4")}});
    lid_testing::AddTeacher(t, L("100002"), 2, L("XY"),
                            {{L("L61LNAM"), L("Berg")}, {L("L61VNAM"), L("Eva")}, {L("L61TT"), L("01")},
                             {L("L61MM"), L("01")}, {L("L61JJ"), L("1970")}, {L("L61MW"), L("4")}});
    struct Case {
        QStringList values;
        bool found;
    };
    // The first two cases differ only in upper and lower case. The next six each change one value
    // of the match, so a comparison that left out a column would turn one of them true. The last
    // surname holds quotes and an OR; it has to be compared as plain text and so matches nobody.
    const std::vector<Case> cases = {
        {{L("O'Meier"), L("Anna"), L("14"), L("03"), L("1968"), L("4")}, true},
        {{L("O'MEIER"), L("anna"), L("14"), L("03"), L("1968"), L("4")}, true},
        {{L("O'Meyer"), L("Anna"), L("14"), L("03"), L("1968"), L("4")}, false},
        {{L("O'Meier"), L("Anne"), L("14"), L("03"), L("1968"), L("4")}, false},
        {{L("O'Meier"), L("Anna"), L("15"), L("03"), L("1968"), L("4")}, false},
        {{L("O'Meier"), L("Anna"), L("14"), L("04"), L("1968"), L("4")}, false},
        {{L("O'Meier"), L("Anna"), L("14"), L("03"), L("1969"), L("4")}, false},
        {{L("O'Meier"), L("Anna"), L("14"), L("03"), L("1968"), L("3")}, false},
        // Another school's teacher is not the school's.
        {{L("Berg"), L("Eva"), L("01"), L("01"), L("1970"), L("4")}, false},
        {{L("x' OR '1'='1"), L("Anna"), L("14"), L("03"), L("1968"), L("4")}, false},
    };
    // TeacherDefaultFound is given no school number and takes the current school from the app, so
    // this must be set before the loop.
    t.app.school.CurrentSchoolNumber = kSchool;
    for (const Case& c : cases)
        EXPECT_EQ(TeacherDefaultFound(t.app, c.values), c.found) << c.values.join(u',').toStdString();
    // A count that fails finds nobody: the row shows as missing.
    t.survey(QStringLiteral("DROP TABLE Satz61"));
    // The first case was true in the loop above, so the false here comes from the missing table
    // and not from the values.
    EXPECT_FALSE(TeacherDefaultFound(t.app, cases.front().values));
}

// With default data present the preview opens at once; without, the
// office's file is decrypted and read unapplied, and still nothing ends
// with the message.
TEST(TeacherDefaultPreviewTest, ButtonReadsDefaultDataOnlyWhenTheSchoolHasNone)
{
    InstalledSchool t;
    t.app.school.CurrentSchoolNumber = kSchool;
    // Counts the runs of the function that is passed in to do the decrypting and reading.
    int decrypted = 0;
    // A row of another school does not count as default data of this one: the reading still takes
    // place and the counter goes to 1.
    AddDefault(t, L("100002"), {L("Berg")});
    EXPECT_FALSE(PrepareTeacherDefaultPreview(t.app, [&decrypted] { ++decrypted; }));
    EXPECT_EQ(decrypted, 1);
    // The function added no row, so the list was still empty afterwards and the call ended with
    // this one message.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, L("Es konnten keine Informationen aus der Vorgabedatendatei gelesen werden, "
                                         "Vorgang wird abgebrochen."));
    EXPECT_EQ(t.ui.lastMessage().title, L("Lehreridentnummern aus Vorgabedatei lesen"));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::None);

    // The reading fills the list: the preview opens.
    EXPECT_TRUE(PrepareTeacherDefaultPreview(t.app, [&] {
        // The row is written while the call is running. The result can only be true if the list is
        // looked at again after the function returns.
        ++decrypted;
        AddDefault(t, kSchool, {L("Berg")});
    }));
    EXPECT_EQ(decrypted, 2);
    // Rows present: no decryption.
    EXPECT_TRUE(PrepareTeacherDefaultPreview(t.app, [&decrypted] { ++decrypted; }));
    EXPECT_EQ(decrypted, 2);
    // Still the one message of the first call: neither of the two successful calls added another.
    EXPECT_EQ(t.ui.messages.size(), 1);
}

TEST(TeacherDefaultPreviewTest, HelpTextAndWidth)
{
    EXPECT_EQ(TeacherDefaultPreviewHelpTitle(), L("Erläuterung zur Übersicht \"Identnummer aus den Lehrervorgabedaten\""));
    // The whole text is compared, line breaks included, so a change of wording has to be made here
    // as well.
    EXPECT_EQ(TeacherDefaultPreviewHelpText(),
              L("KVQPC gleicht die Datenbestände des Belegs \"LID123 - Lehrerdaten\" mit dem Bestand der Übersicht "
                "\"Identnummer aus den Lehrervorgabedaten\" ab. Für den Abgleich werden die Spalten 'Nachname', "
                "'Vorname', 'Tag', 'Monat', 'Jahr' und 'Geschlecht' herangezogen. Auffällige Datensätze werden in "
                "der Übersicht \"orange hinterlegt.\n\nOrange:\nIst ein Lehrerdatensatz in der Übersicht orange "
                "hinterlegt, dann findet sich die aufgeführte Lehrkraft nicht im Datenbestand des Belegs \"LID123 - "
                "Lehrerdaten\"."));
    // 600 + the thirteen shown columns + 210.
    EXPECT_EQ(TeacherDefaultPreviewWidthTwips(), 600 + 12970 + 210);
}

// The window on the demo general school: missing teachers orange in every
// cell and in the selection, "Drucken" asks for list 201.
TEST(frmLIDVorschauVorgabedatenTest, MissingTeachersOrangeAndPrint)
{
    InstalledSchool t;
    lid_testing::AddDemoTeachers(t);
    lid_testing::SetSchoolKind(t.app, kSchool, QStringLiteral("G "));
    // The installed rows go first, so that the row numbers below depend on nothing but the three
    // rows added next.
    t.admin(QStringLiteral("DELETE FROM VorgabeLID"));
    // Should be found although the surname is in capitals and the code is ZZZ, since neither makes
    // a difference to the comparison.
    AddDefault(t, kSchool, {L("BERG (Beispieldaten)"), L("Anna"), L("14"), L("03"), L("1968"), L("4")}, L("ZZZ"));
    AddDefault(t, kSchool, {L("Klein (Beispieldaten)"), L("Jonas"), L("12"), L("11"), L("1985"), L("3")}, L("KLE"));
    // A row of another school. It must not be listed, which is why the row count below is 2 and
    // not 3.
    AddDefault(t, L("100002"), {L("Anders"), L("Udo"), L("01"), L("01"), L("1970"), L("3")});
    // The window's function keeps a reference to this list, so the list is declared first and
    // outlives the window.
    QStringList shown;
    frmLIDVorschauVorgabedaten w(t.app, [&shown](const QString& form) { shown.append(form); });
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), L("Identnummer aus den Lehrervorgabedaten"));
    platform::grid::qt::DataGrid* g = w.grdIdentnummer();
    // Stops the test here if the rows are not there, since the lines below read rows 1 and 2.
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->cellText(1, L("L61LNNAM")), L("BERG (Beispieldaten)"));
    EXPECT_TRUE(w.rowFound(1));
    EXPECT_FALSE(w.rowFound(2));
    const QColor orange = platform::ui::colorFromWindows(kPreviewMissingColour);
    // The grid counts its rows from 1 and the model from 0, hence row - 1: grid row 2 is model row
    // 1. Columns are the model's own, from 0.
    const auto background = [g](int row, int column) {
        return g->model().data(g->model().index(row - 1, column), Qt::BackgroundRole);
    };
    // Goes through the model's columns, hidden ones too. A found row gives no background at all,
    // an invalid value, and not a colour of its own.
    for (int column = 0; column < g->model().columnCount(); ++column) {
        EXPECT_FALSE(background(1, column).isValid()) << column;
        EXPECT_EQ(background(2, column).value<QColor>(), orange) << column;
    }
    // The selection colour would cover the cell's background, so it follows the current row. Going
    // to row 2 and back to row 1 shows that it is set at each change and does not stay orange.
    g->setCurrentRow(2);
    EXPECT_EQ(g->view()->palette().color(QPalette::Highlight), orange);
    g->setCurrentRow(1);
    EXPECT_EQ(g->view()->palette().color(QPalette::Highlight), platform::ui::colorFromWindows(kPreviewFoundColour));

    // The button leaves the list's number in the app's print state and asks for the print form by
    // name, once.
    w.toolbarClicked(L("Drucken"));
    EXPECT_EQ(t.app.print.PrintListCode, 201);
    EXPECT_EQ(shown, QStringList{L("frmDrucken")});
    w.cmdHilfe()->click();
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.lastMessage().title, TeacherDefaultPreviewHelpTitle());
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::None);

    // Saves a picture of the window only when the variable names a folder; an ordinary run skips
    // this.
    if (const QByteArray folder = qgetenv("KVQ_SCREENSHOT_DIR"); !folder.isEmpty()) {
        // Several rounds of events, so that layout and painting still waiting are done before the
        // picture is taken.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(L("frmLIDVorschauVorgabedaten.png"))));
    }
}
