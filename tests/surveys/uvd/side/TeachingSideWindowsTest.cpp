/*
 * Checks the side windows that belong to the teaching lines of Satz71: the lists comparing them
 * with the classes of Satz81 in both directions, the hour sums, the class sums of one lesson and
 * the faulty imported lines. A test first sets up rows, options or the error code and then builds
 * the window, because the constructor already reads the data and fills the grid. The grid is
 * mostly compared as one string through rowsOf and captionsOf. Messages and status texts are read
 * from t.ui, while a fake form plays the open class or teaching window and logs its commits.
 */
#include "surveys/uvd/ui/TeachingSideWindows.h"

#include "SideListFixture.h"
#include "core/ui/WindowHelpers.h"
#include "shell/ui/FormHost.h"
#include "plausi/PlausiState.h"
#include "platform/grid/qt/DataGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "support/FakeSurveyForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

#include <gtest/gtest.h>

using namespace surveys::uvd;
using namespace surveys::uvd::ui;
using platform::grid::qt::DataGrid;
using testing_support::FakeSurveyForm;
using testing_support::InstalledSchool;
using namespace uvd_testing;

namespace {

// The demo school 100001: classes 1EA, 2EA, 03A, 04A; lines 03A, 04A, a
// team line, 04B and a pupil line of grade 03 without parallel.
class TeachingSideWindowsTest : public ::testing::Test {
protected:
    // Runs anew for each test, so rows that one test deletes or adds are not seen by the next.
    TeachingSideWindowsTest()
    {
        testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz71"), QStringLiteral("Satz81")});
        SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    }

    // Joins cells with "|" and rows with " / ", so one comparison covers content, order and number
    // of rows, and a failure prints the whole list. Text() counts rows and columns from 1; a grid
    // without rows gives an empty string.
    static QString rowsOf(const DataGrid* g)
    {
        QStringList rows;
        for (int r = 1; r <= g->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= g->Cols(); ++c)
                cells << g->Text(r, c);
            rows << cells.join(u'|');
        }
        return rows.join(u" / ");
    }
    // Writes each line break of a caption as "~", so that "Kurz-\r\nbez." is compared as
    // "Kurz-~bez.". Just the pair \r\n is replaced; a lone \n would stay and fail the comparison.
    static QString captionsOf(const DataGrid* g)
    {
        QStringList captions;
        for (int c = 1; c <= g->Cols(); ++c)
            captions << g->ColumnCaption(c).replace(QStringLiteral("\r\n"), QStringLiteral("~"));
        return captions.join(u'|');
    }

    // Outlives the windows of a test: they are built on t.app in the test body and are gone before
    // the fixture's members are destroyed.
    InstalledSchool t;
};

TEST_F(TeachingSideWindowsTest, ClassesToTeachingOnTheDemoSchool)
{
    // The fake is entered in t.app.forms under the class window's name, which is how the window
    // under test comes upon it. One row with editing set makes it look like a grid with an unsaved
    // edit.
    FakeSurveyForm classWindow(t.app.forms, QStringLiteral("frmKLD323"));
    classWindow.grid1().rows = {QMap<QString, QString>()};
    classWindow.grid1().editing = true;
    frmAbgleichKLDUVD w(t.app);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Abgleich KLD -> UVD"));
    // The entry classes are taught in their grades 1E and 2E, none in the
    // grade of its part class.
    EXPECT_EQ(rowsOf(w.Grid1()), QStringLiteral("1EA|Jahrg. der TK / 2EA|Jahrg. der TK"));
    EXPECT_EQ(captionsOf(w.Grid1()),
              QStringLiteral("Jahrgang/Parall./~(TKM/~Jahrg. der TK)|Kein Unterr.~für die~(den):"));
    EXPECT_TRUE(w.Label1()->isHidden());
    // The class window's pending edit was committed, and exactly once. Without that the list could
    // name a class by values the user has already changed.
    EXPECT_EQ(classWindow.log, QStringList{QStringLiteral("commit Grid1")});
    EXPECT_EQ(w.roCoolbar1()->action(QStringLiteral("Exit"))->toolTip(), QStringLiteral("KLD323 <-> UVD223 schließen"));
}

TEST_F(TeachingSideWindowsTest, ErrorCodeModeAndCleanListEmptyTheCode)
{
    // Only the entry-phase classes count for UKD4; both are taught.
    t.survey(QStringLiteral("DELETE FROM Satz81 WHERE K81JG NOT IN ('1E', '2E') AND zSNR = '100001'"));
    // The unit numbers are given because AddLines would otherwise count from 0001. The kind is
    // left out and becomes "H".
    AddLines(t, QStringLiteral("100001"), {"U71UENR=0010;U71JG=1E;U71P=A", "U71UENR=0011;U71JG=E2;U71P=A"});
    // Has to be set before the window is built, since the constructor picks its mode from it.
    plausi::State(t.app).ReconciliationErrorCode = QStringLiteral("UKD4");
    frmAbgleichKLDUVD w(t.app);
    // The code is used up by the first window. That is why the second window below, built without
    // setting anything, runs in plain mode.
    EXPECT_TRUE(plausi::State(t.app).ReconciliationErrorCode.isEmpty());
    // Label and grid take turns: with nothing to list the grid is hidden and the label gives the
    // result, blue when the data agree and red when data are missing.
    EXPECT_FALSE(w.Label1()->isHidden());
    EXPECT_TRUE(w.Grid1()->isHidden());
    EXPECT_EQ(w.Label1()->text(), QStringLiteral("Abgleich OK"));
    EXPECT_EQ(w.Label1()->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // In plain mode the class 1EA still misses a line of its part class's
    // grade.
    frmAbgleichKLDUVD plain(t.app);
    EXPECT_TRUE(plain.Label1()->isHidden());
    // On the untouched demo rows the plain list names both 1EA and 2EA. The added E2 line takes
    // 2EA off it, whereas the added 1E line does not help 1EA.
    EXPECT_EQ(rowsOf(plain.Grid1()), QStringLiteral("1EA|Jahrg. der TK"));
}

TEST_F(TeachingSideWindowsTest, MissingDataShowsInRedInPlaceOfTheList)
{
    t.survey(QStringLiteral("DELETE FROM Satz71 WHERE zSNR = '100001'"));
    // Set here to show that the code is emptied on this path as well, although the comparison
    // never gets any lines to work on.
    plausi::State(t.app).ReconciliationErrorCode = QStringLiteral("UKD1");
    frmAbgleichKLDUVD w(t.app);
    EXPECT_EQ(w.Label1()->text(), QString::fromUtf16(kNoTeachingData));
    EXPECT_EQ(w.Label1()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(w.Grid1()->isHidden());
    EXPECT_TRUE(plausi::State(t.app).ReconciliationErrorCode.isEmpty());
    // The opposite direction gives the same message. It runs with the code already emptied by the
    // window before.
    frmAbgleichUVDKLD reverse(t.app);
    EXPECT_EQ(reverse.Label1()->text(), QString::fromUtf16(kNoTeachingData));
}

TEST_F(TeachingSideWindowsTest, TeachingToClassesOnTheDemoSchool)
{
    // A lesson of a class the school does not have.
    AddLines(t, QStringLiteral("100001"), {"U71UENR=0015;U71JG=04;U71P=B"});
    // This fake has a row but editing is left unset, unlike the class window's fake in the first
    // test, so the log has to stay empty.
    FakeSurveyForm teaching(t.app.forms, QStringLiteral("frmUVD223"));
    teaching.grid1().rows = {QMap<QString, QString>()};
    frmAbgleichUVDKLD w(t.app);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Abgleich UVD -> KLD"));
    // The columns are line kind, unit and class. Class 04A exists and its lessons are not listed;
    // the added 04B has no row in Satz81 and is the one result.
    EXPECT_EQ(rowsOf(w.Grid1()), QStringLiteral("H|0015|04B"));
    EXPECT_EQ(captionsOf(w.Grid1()), QStringLiteral("Zei-~len-~art|UENR|Jahrgang /~(Parallelität)"));
    // Nothing pending: nothing to save.
    EXPECT_TRUE(teaching.log.isEmpty());
    EXPECT_EQ(w.roCoolbar1()->action(QStringLiteral("Exit"))->toolTip(), QStringLiteral("UVD223 <-> KLD323 schließen"));
}

TEST_F(TeachingSideWindowsTest, HourSumWindowsOnTheDemoSchool)
{
    struct Case {
        HourSumKind kind;
        const char* form;
        const char* title;
        const char* rows;
        const char* total;
    };
    // Each total is the sum of its own rows: 14 + 18 + 19 + 14 = 65 by class, 25 + 16 + 26 = 67 by
    // teacher and 25 + 24 + 16 = 65 by subject. The sums are padded on the left, to four
    // characters for classes and teachers and to five for subjects, so the spaces are part of the
    // expectation.
    const Case cases[] = {
        {HourSumKind::Classes, "frmStundensummeKlassen", "Stundensumme je Klasse", "03A|  14 / 04A|  18 / 1EA|  19 / 2EA|  14",
         "Gesamt-Std: 65"},
        {HourSumKind::Teachers, "frmStundensummeLehrer", "Stundensumme je Lehrer", "BER|  25 / KLE|  16 / SON|  26",
         "Gesamt-Std: 67"},
        {HourSumKind::Subjects, "frmStundensummeFächer", "Stundensumme je Fach", "D|   25 / M|   24 / SU|   16",
         "Gesamt-Std: 65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The history lives in t.ui and runs on across the cases. Without clearing it the true and
        // false of the class sums would still be there when the teacher case expects an empty
        // list.
        t.ui.busyHistory.clear();
        frmStundensumme w(t.app, c.kind);
        EXPECT_EQ(w.objectName(), QString::fromUtf8(c.form));
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(rowsOf(w.Grid1()), QString::fromUtf8(c.rows));
        EXPECT_EQ(w.GesamtStd()->text(), QString::fromUtf8(c.total));
        EXPECT_EQ(w.Grid1()->ColumnCaption(2), QStringLiteral("Std"));
        // The class sums announce themselves in the status line and switch the busy state on and
        // off again; the other two kinds leave the busy state alone.
        if (c.kind == HourSumKind::Classes) {
            EXPECT_TRUE(t.ui.statusHistory.contains(
                QStringLiteral("Stundensummen in Klassen werden ermittelt, bitte warten...")));
            EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
            EXPECT_EQ(t.ui.busyHistory, (QList<bool>{true, false}));
        } else {
            EXPECT_TRUE(t.ui.busyHistory.isEmpty());
        }
    }
}

TEST_F(TeachingSideWindowsTest, HourSumWindowsInTheMinuteModel)
{
    t.app.options.MinuteModel = true;
    frmStundensumme w(t.app, HourSumKind::Subjects);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Minutensumme je Fach"));
    EXPECT_EQ(w.Grid1()->ColumnCaption(2), QStringLiteral("Min"));
    // The option changes the wording, not the figures: the total is the same 65 as in the hour
    // model.
    EXPECT_EQ(w.GesamtStd()->text(), QStringLiteral("Gesamt-Min: 65"));
}

TEST_F(TeachingSideWindowsTest, HourSumFailureAndEmptyMessages)
{
    // A single main line without hours is enough to make the subject sums fail with error 94.
    t.survey(QStringLiteral("UPDATE Satz71 SET U71WST = NULL WHERE zSNR = '100001' AND U71UENR = '0003' AND U71ZM = 'H'"));
    frmStundensumme subjects(t.app, HourSumKind::Subjects);
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Fehler beim Ermitteln der Stundensumme pro Fach\r\n"
                                                      "Fehler = Unzulässige Verwendung von Null\r\nFehlercode = 94"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
    // After the failure the two columns are set up but no row is shown, so no partial sums can be
    // taken for the result.
    EXPECT_EQ(subjects.Grid1()->Rows(), 0);
    EXPECT_EQ(subjects.Grid1()->Cols(), 2);

    // The count is kept because the message of the subject window is still in the list; the
    // teacher window must not add to it.
    const qsizetype shown = t.ui.messages.size();
    frmStundensumme teachers(t.app, HourSumKind::Teachers);
    EXPECT_EQ(t.ui.messages.size(), shown);  // the teacher sums report no failure
    EXPECT_EQ(teachers.Grid1()->Rows(), 3);

    t.survey(QStringLiteral("DELETE FROM Satz71 WHERE zSNR = '100001'"));
    frmStundensumme empty(t.app, HourSumKind::Classes);
    EXPECT_EQ(t.ui.lastMessage().text, QString::fromUtf16(kNoTeachingData));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Bitte beachten"));
    // Without teaching lines the window stops before it sets up columns, unlike the failed subject
    // sums, which keep their two.
    EXPECT_EQ(empty.Grid1()->Cols(), 0);
    // The status line is put back even though the class sums ended early.
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
}

TEST_F(TeachingSideWindowsTest, ClassSumsOfTheTeachingWindowsCurrentLine)
{
    FakeSurveyForm teaching(t.app.forms, QStringLiteral("frmUVD223"));
    const QMap<QString, QString> line03{{QStringLiteral("U71ZM"), QStringLiteral("H")},
                                        {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                                        {QStringLiteral("U71JG"), QStringLiteral("03")},
                                        {QStringLiteral("U71P"), QStringLiteral("A")}};
    QMap<QString, QString> line04 = line03;
    line04[QStringLiteral("U71UENR")] = QStringLiteral("0002");
    line04[QStringLiteral("U71JG")] = QStringLiteral("04");
    teaching.grid1().rows = {line03, line04};
    // Rows count from 1, so this picks line04. The caption "H 0002 04 A" proves that the current
    // line is used and not the first.
    teaching.grid1().row = 2;
    teaching.grid1().editing = true;
    frmKlassenSummen w(t.app);
    // As with the lists, a pending edit in the teaching window is committed when the side window
    // opens.
    EXPECT_EQ(teaching.log, QStringList{QStringLiteral("commit Grid1")});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Klassensummen"));
    EXPECT_EQ(w.Grid1()->Caption(), QStringLiteral("Klasse(n) zur Unterrichtseinheit H 0002 04 A"));
    EXPECT_EQ(w.Grid1()->Rows(), 1);
    EXPECT_EQ(w.Grid1()->Text(1, 1), QStringLiteral("04"));
    EXPECT_EQ(w.INSG()->text(), QStringLiteral("25"));
    EXPECT_EQ(w.INSGW()->text(), QStringLiteral("13"));
    EXPECT_EQ(w.roCoolbar1()->action(QStringLiteral("Exit"))->toolTip(), QStringLiteral("Klassensummen schließen"));
}

TEST_F(TeachingSideWindowsTest, FaultyImportedLinesListAndLoadError)
{
    // The faulty lines are in the admin database, not in the survey database, hence t.admin. The
    // table is emptied so that the inserted line is the only one.
    t.admin(QStringLiteral("DELETE FROM FehlerhafteUVD"));
    t.admin(QStringLiteral("INSERT INTO FehlerhafteUVD (U71UENR, U71XYKL, U71TK) VALUES ('0004', 'XY1', '2')"));
    {
        // The inner block destroys this window before the table is dropped, so the error further
        // down comes from the second window alone.
        frmFehlerhafteUVD w(t.app);
        EXPECT_EQ(rowsOf(w.Grid1()), QStringLiteral("0004|XY1|2"));
        EXPECT_EQ(captionsOf(w.Grid1()), QStringLiteral("UENR|Kurz-~bez.|TKM"));
        EXPECT_EQ(w.roCoolbar1()->action(QStringLiteral("Exit"))->toolTip(), QStringLiteral("Formular schließen"));
        EXPECT_TRUE(t.ui.messages.isEmpty());
        // No caption: a blank one, as an empty title lets the title bar show
        // the program's name; and no control box.
        EXPECT_FALSE(w.windowTitle().isEmpty()) << "the title bar shows the program's name";
        EXPECT_TRUE(w.windowTitle().trimmed().isEmpty()) << w.windowTitle().toStdString();
        const Qt::WindowFlags controls = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                       | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        // The result is nonzero as soon as one of the four hints is set, so all four must be off.
        EXPECT_FALSE(w.windowFlags() & controls);
    }

    ASSERT_TRUE(t.app.db.AdminDb->dropTable(QStringLiteral("FehlerhafteUVD")).ok());
    // Created with new because closing the window deletes it; on the stack it would be destroyed
    // twice. The QPointer turns null when that happens.
    auto* w = new frmFehlerhafteUVD(t.app);
    QPointer<frmFehlerhafteUVD> alive(w);
    ASSERT_EQ(t.ui.messages.size(), 1);
    // The message has three lines: the heading, the error text and the error number. "Fehler = "
    // is 9 characters long, so a size above 9 means there is a text, and mid(9) is the number;
    // toInt gives 0 for anything that is not one.
    const QStringList lines = t.ui.lastMessage().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("Fehler beim Starten des Formulars 'FehlerhafteUVD'"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Fehler = ")));
    EXPECT_GT(lines.at(1).size(), 9);
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Fehler = ")));
    EXPECT_NE(lines.at(2).mid(9).toInt(), 0);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
    EXPECT_EQ(w->Grid1()->Rows(), 0);
    w->show();
    w->roCoolbar1()->press(QStringLiteral("Exit"));
    EXPECT_FALSE(w->isVisible());
    // Deletion is only posted by the close, and no event loop runs in a test, so the posted event
    // is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(TeachingSideWindowsTest, ChosenAgainWhileOpenTheListStaysAsItWas)
{
    // A lesson of a class the school does not have.
    AddLines(t, QStringLiteral("100001"), {"U71UENR=0015;U71JG=04;U71P=B"});
    QMainWindow main;
    auto* mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    // Declared after the main window and therefore destroyed before it. The MDI area belongs to
    // the main window.
    shell::ui::FormHost host(t.app, &main, mdi);
    const QString form = QStringLiteral("frmAbgleichUVDKLD");
    host.ShowForm(form);
    auto* first = qobject_cast<frmAbgleichUVDKLD*>(core::ui::FindForm(form));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Grid1()->Rows(), 1);

    // This second lesson without a class arrives while the window is open. Showing the form again
    // brings back the same object without reading, so the list still has one row.
    AddLines(t, QStringLiteral("100001"), {"U71UENR=0020;U71JG=09;U71P=Z"});
    host.ShowForm(form);
    EXPECT_EQ(core::ui::FindForm(form), first);
    EXPECT_EQ(first->Grid1()->Rows(), 1);

    // Closed, it is unloaded; the next opening lists the new line too.
    QPointer<QWidget> closed(first);
    first->roCoolbar1()->press(QStringLiteral("Exit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    host.ShowForm(form);
    auto* again = qobject_cast<frmAbgleichUVDKLD*>(core::ui::FindForm(form));
    ASSERT_NE(again, nullptr);
    // Units 0015 and 0020, as the new window has read the lines afresh.
    EXPECT_EQ(again->Grid1()->Rows(), 2);
    again->roCoolbar1()->press(QStringLiteral("Exit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TeachingSideWindowsTest, Screenshot)
{
    // The picture is for looking at, so the test is skipped unless a target folder is given in the
    // environment.
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR not set";
    frmAbgleichKLDUVD w(t.app);
    w.show();
    // Several rounds let the events that showing and layout post in turn be handled before the
    // picture is taken.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    // save returns false if the folder does not exist, which fails the test instead of losing the
    // picture unnoticed.
    ASSERT_TRUE(w.grab().save(QDir(folder).filePath(QStringLiteral("frmAbgleichKLDUVD.png"))));
}

}  // namespace
