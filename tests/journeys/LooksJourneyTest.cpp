// Every window the menus offer a school kind, looked at as a person sees it
// on a school's screens: nothing cut, nothing outside its window, no field
// name as a caption.
#include "JourneySteps.h"

#include "core/CompanionPrograms.h"
#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "plausi/TotalCheck.h"
#include "platform/grid/qt/DataGrid.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QMainWindow>
#include <QTableView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <QWidget>

#include <gtest/gtest.h>

namespace journeys {
namespace {

// The leaves below a menu path, each as its full path.
QList<QStringList> leaves(Journey& j, const QStringList& path)
{
    QList<QStringList> out;
    for (const QString& item : j.menuItems(path)) {
        const QStringList below = path + QStringList{item};
        if (j.menuItems(below).isEmpty())
            out.append(below);
        else
            out.append(leaves(j, below));
    }
    return out;
}

// The window a menu item refuses to open on a fresh demo installation: the
// box that says why. Empty where the window opens.
QString refusal(const QString& school, const QStringList& path)
{
    if (path.last().startsWith(u"Adressen"))
        return QStringLiteral("keine Vorgaben für Adressen eingelesen");
    (void)school;
    return {};
}

// The notice a window gives as it opens on the demo school, by the last
// step of its menu path; empty for none.
QString openingNotice(const QString& school, const QStringList& path)
{
    // This demo school has no address of the running school year.
    if (path.last() == u"KLD323 - Klassendaten" && school == u"100007")
        return QStringLiteral("weist keine Adresse in der Spalte \"Art der Adresse\" den Schlüssel 1");
    return {};
}

// The program's shown windows of their own (not menus, not the main window).
QList<QWidget*> shownWindows()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->inherits("QMenu") && !w->inherits("QMainWindow"))
            out.append(w);
    return out;
}

// With KVQ_SCREENSHOT_DIR set (scripts/screenshots), a picture of the
// window as <name>.png, unless an earlier school kind of the run took that
// window already: the pictures differ by school kind where the windows do.
void picture(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window)
        return;
    const QString file = dir + u'/' + name + u".png";
    if (QFileInfo::exists(file))
        return;
    QWidget* shown = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
    QApplication::processEvents();
    EXPECT_TRUE(shown->grab().save(file)) << file.toStdString();
}

// Looks at the window and takes its picture.
void lookAt(Journey& j, QWidget* window)
{
    ExpectWindowFits(j, window);
    if (window)
        picture(window, window->objectName());
}

// The migration window's group captions stand over the columns they name:
// "Schülerinnen und Schüler mit Zuwanderungsgeschichte" begins where the
// column "zusammen 1)" begins, "darunter 2)" where the next one begins.
void expectMigrationCaptionsOverTheirColumns(Journey& j, QWidget* window)
{
    const QList<platform::grid::qt::DataGrid*> grids = j.grids(window);
    ASSERT_FALSE(grids.isEmpty());
    platform::grid::qt::DataGrid* g = grids.first();
    QHeaderView* header = g->view()->horizontalHeader();
    const auto columnLeft = [&](const char* field) {
        const int c = g->model().columnIndex(QString::fromLatin1(field));
        return header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(c), 0)).x();
    };
    EXPECT_EQ(header->model()->headerData(g->model().columnIndex(QStringLiteral("X98PER")), Qt::Horizontal).toString(),
              QStringLiteral("zusammen 1)"));
    for (const auto& [label, field] : {std::pair{"Label1_7", "X98PER"}, std::pair{"Label11", "X98ZG"}}) {
        auto* caption = window->findChild<QLabel*>(QString::fromLatin1(label));
        ASSERT_TRUE(caption && caption->isVisible()) << label;
        EXPECT_NEAR(caption->mapToGlobal(QPoint(0, 0)).x(), columnLeft(field), 1) << label << " is not over " << field;
    }
}

// The Abitur window's sums of candidates, a dialog of its own from the
// window's first command button (general and vocational).
void lookAtCandidateSums(Journey& j, QWidget* window)
{
    auto* sums = window->findChild<QPushButton*>(QStringLiteral("roCommand1"));
    ASSERT_TRUE(sums && sums->isVisible()) << "no button for the sums of candidates";
    bool shown = false;
    j.expectDialog(QStringLiteral("Abiturprüfungsergebnisse - Schülersummen"), [&](QWidget* dialog) {
        shown = true;
        ExpectWindowFits(j, dialog);
        picture(dialog, dialog->objectName());
        j.click(dialog, QStringLiteral("OK"));
    });
    j.click(window, sums->text());
    EXPECT_TRUE(shown) << "the sums of candidates did not show";
}

// How a window of the main window's area opens.
enum class Opening {
    Maximised,  // maximised, without control box: left through its toolbar
    Centred,    // in its own size, centred in the area
};

// The opening state of each window the Belege menus open; a window not
// named here may open as it is made.
const std::pair<const char16_t*, Opening> kOpenings[] = {
    {u"frmLID123", Opening::Maximised},
    {u"frmUVD223", Opening::Maximised},
    {u"frmUVD223BK", Opening::Maximised},
    {u"frmUVD223WB", Opening::Maximised},
    {u"frmUVD223FW", Opening::Maximised},
    {u"frmSCD011_3", Opening::Maximised},
    {u"frmKLD323_Sond", Opening::Maximised},
    {u"frmKLD323BK_Sond", Opening::Maximised},
    {u"frmKLD323_Alter", Opening::Maximised},
    {u"frmKLD323BK_Alter", Opening::Maximised},
    {u"frmKLD323BK_AUSB", Opening::Maximised},
    {u"frmInternat", Opening::Maximised},
    {u"frmABIERGA", Opening::Maximised},
    {u"frmABIERBK", Opening::Maximised},
    {u"frmKLD323", Opening::Centred},
    {u"frmKLD323BK", Opening::Centred},
    {u"frmSCD011_1", Opening::Centred},
    {u"frmSCD012A", Opening::Centred},
    {u"frmSCD012BK", Opening::Centred},
    {u"frmSCD012WB", Opening::Centred},
    {u"frmMigration", Opening::Centred},
    {u"frmSchuldaten", Opening::Centred},
};

// A window of the main window's area stands in the area's centre (an edge
// at the area's edge where the window is larger than the area).
void ExpectCentredInArea(QMdiSubWindow* sub)
{
    const std::string name = sub->widget() ? sub->widget()->objectName().toStdString() : std::string();
    const QSize area = sub->mdiArea()->viewport()->size();
    const QRect frame = sub->geometry();
    const auto expectCentred = [&name](int start, int length, int room, const char* axis) {
        const int wanted = std::max(0, (room - length) / 2);
        EXPECT_NEAR(start, wanted, 1) << name << " is not centred " << axis << " (" << length << " px at " << start
                                      << " in " << room << ")";
    };
    expectCentred(frame.x(), frame.width(), area.width(), "across");
    expectCentred(frame.y(), frame.height(), area.height(), "down");
}

// The window just opened is in its opening state: maximised without system
// menu or title-bar buttons, or centred in the main window's area (an edge
// at the area's edge where the window is larger than the area).
void ExpectOpeningState(QWidget* window)
{
    ASSERT_TRUE(window);
    const auto* row = std::find_if(std::begin(kOpenings), std::end(kOpenings), [window](const auto& r) {
        return window->objectName() == QString::fromUtf16(r.first);
    });
    if (row == std::end(kOpenings))
        return;
    const std::string name = window->objectName().toStdString();
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_TRUE(sub) << name << " is not a window of the main window's area";
    if (row->second == Opening::Maximised) {
        EXPECT_TRUE(sub->isMaximized()) << name << " opens not maximised";
        const Qt::WindowFlags controls = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                       | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        EXPECT_FALSE(sub->windowFlags() & controls) << name << " has a control box";
        return;
    }
    EXPECT_FALSE(sub->isMaximized()) << name << " opens maximised";
    ExpectCentredInArea(sub);
}

// `missingAnswers`: the demo school's data lack answers that the program
// asks about before the survey level.
void Walk(const QString& school, bool missingAnswers)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(school);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    lookAt(j, j.activeChild());
    picture(&j.mainWindow(), QStringLiteral("main-window"));
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    QWidget* schoolData = j.window(QStringLiteral("frmSchuldaten"));
    ASSERT_TRUE(schoolData);
    ExpectOpeningState(schoolData);
    lookAt(j, schoolData);
    if (missingAnswers)
        j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    ASSERT_TRUE(j.menuOffers({QStringLiteral("Belege")}));
    j.takeBoxes();
    // The survey level opens on the record-count overview.
    QWidget* overview = j.window(QStringLiteral("frmGesamtDaten"));
    EXPECT_TRUE(overview) << "the survey level shows no record-count overview";
    if (overview)
        lookAt(j, overview);
    for (const QStringList& path : leaves(j, {QStringLiteral("Belege")})) {
        SCOPED_TRACE(path.join(QStringLiteral(" > ")).toStdString());
        QWidget* before = j.activeChild();
        if (const QString why = refusal(school, path); !why.isEmpty()) {
            j.expectBox(QStringLiteral("OK"), why);
            j.menu(path);
            continue;
        }
        if (const QString notice = openingNotice(school, path); !notice.isEmpty())
            j.expectBox(QStringLiteral("OK"), notice);
        const QList<QWidget*> shownBefore = shownWindows();
        j.menu(path);
        // A window of its own (the comment window) or one in the main
        // window's area.
        QWidget* own = nullptr;
        for (QWidget* w : shownWindows())
            if (!shownBefore.contains(w))
                own = w;
        if (own) {
            lookAt(j, own);
            own->close();
            continue;
        }
        QWidget* opened = j.activeChild();
        ASSERT_TRUE(opened && opened != before) << "no window opened";
        ExpectOpeningState(opened);
        lookAt(j, opened);
        if (opened->objectName() == u"frmMigration")
            expectMigrationCaptionsOverTheirColumns(j, opened);
        if (opened->objectName() == u"frmABIERBK" || opened->objectName() == u"frmABIERGA")
            lookAtCandidateSums(j, opened);
        CloseSurveyWindow(j);
        ASSERT_TRUE(j.menuOffers({QStringLiteral("Belege")})) << "closing the window left the survey level";
        ASSERT_EQ(j.pendingExpectations(), 0);
    }
    j.quit();
}

// Qt's own dialogs speak German: the key question's standard buttons and the
// file dialog of an import.
TEST(Journey, StandardDialogs)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(j.boxes.isEmpty());
    EXPECT_EQ(j.boxes.first().text.contains(u"Möchten Sie die Schlüssel jetzt erstellen?"), true);
    EXPECT_EQ(j.boxes.first().buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    ExpectGermanFileDialog(j, {QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Lehrerdaten"),
                               QStringLiteral("lehrer.txt")});
    j.quit();
}

// The menu bar is reached by keyboard: Alt and a menu's access key open it,
// at the start level and at the survey level.
TEST(Journey, MenuKeys)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    OpenMenuByAltKey(j, QStringLiteral("Anwendung starten"));
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    for (const QString& menu : j.menuItems({}))
        OpenMenuByAltKey(j, menu);
    j.quit();
}

// The evaluation program's windows: its school data and every report window
// its menus open, in its own frame at the sizes of a school's screens.
TEST(Journey, LooksEvaluation)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    // The main program looks for the evaluation program's file beside its own.
    if (QFile program(j.programDir() + core::EvaluationProgramFile()); !program.exists()) {
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    }
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Wiltrava Auswertungen")});
    QMainWindow* frame = j.evaluationWindow();
    ASSERT_TRUE(frame) << "the evaluation program did not start";
    picture(frame, QStringLiteral("telvan32-main-window"));
    QList<QStringList> paths{{QStringLiteral("Datei"), QStringLiteral("Schuldaten")}};
    std::function<void(const QStringList&)> collect = [&](const QStringList& path) {
        for (const QString& item : j.menuItems(*frame, path)) {
            const QStringList below = path + QStringList{item};
            if (j.menuItems(*frame, below).isEmpty())
                paths.append(below);
            else
                collect(below);
        }
    };
    collect({QStringLiteral("Auswertungen")});
    auto* area = frame->findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    for (const QStringList& path : paths) {
        SCOPED_TRACE(path.join(QStringLiteral(" > ")).toStdString());
        j.menu(*frame, path);
        QMdiSubWindow* sub = area->activeSubWindow();
        ASSERT_TRUE(sub && sub->widget()) << "no window opened";
        ExpectWindowFits(j, sub->widget());
        picture(sub->widget(), u"telvan32-" + sub->widget()->objectName());
        sub->close();
        QApplication::processEvents();
    }
    j.menu(*frame, {QStringLiteral("Datei"), QStringLiteral("Zurück zu KVQPC")});
    EXPECT_TRUE(j.waitFor([&j] { return j.evaluation() == nullptr; }));
    j.quit();
}

// Looks at a modal dialog as it shows and leaves it by `leave`.
void lookAtDialog(Journey& j, const QString& form, const QString& leave, const QStringList& path)
{
    SCOPED_TRACE(path.join(QStringLiteral(" > ")).toStdString());
    bool shown = false;
    j.expectDialog(form, [&](QWidget* dialog) {
        shown = true;
        ExpectWindowFits(j, dialog);
        picture(dialog, dialog->objectName());
        j.click(dialog, leave);
    });
    j.menu(path);
    EXPECT_TRUE(shown) << form.toStdString() << " did not show";
}

// Where the first line of a label's text that is not empty stands in its
// window: the lines are drawn as one block placed by the label's alignment.
int firstTextLineTop(const QLabel* label)
{
    const QStringList lines = label->text().split(u'\n');
    int first = 0;
    while (first < lines.size() - 1 && lines.at(first).trimmed().isEmpty())
        ++first;
    const int spacing = label->fontMetrics().lineSpacing();
    const int block = label->fontMetrics().boundingRect(QRect(), int(label->alignment()), label->text()).height();
    const QRect room = label->contentsRect();
    int top = room.top();
    if (label->alignment() & Qt::AlignBottom)
        top = room.bottom() + 1 - block;
    else if (!(label->alignment() & Qt::AlignTop))
        top = room.top() + (room.height() - block) / 2;
    return label->mapTo(label->window(), QPoint(0, top)).y() + first * spacing;
}

// The pupil totals of the class window: each line's number ("94") stands
// beside the first line of its label, not above or below it.
void lookAtPupilTotals(Journey& j)
{
    j.menu(BelegePath({"KLD323 - Klassendaten"}));
    bool shown = false;
    j.expectDialog(QStringLiteral("Schülergesamtzahlen"), [&](QWidget* sheet) {
        shown = true;
        ExpectWindowFits(j, sheet);
        picture(sheet, sheet->objectName());
        // The sheet of every school kind shows whole on a school's screen,
        // its lines one line each: its frames do not scroll.
        auto* frames = sheet->findChild<QScrollArea*>(QStringLiteral("Frames"));
        ASSERT_TRUE(frames);
        EXPECT_FALSE(frames->verticalScrollBar()->isVisible())
            << "the sheet scrolls on a screen of " << sheet->screen()->size().width() << 'x'
            << sheet->screen()->size().height();
        auto* frame = sheet->findChild<QWidget*>(QStringLiteral("Frame1"));
        auto* grid = frame ? qobject_cast<QGridLayout*>(frame->layout()) : nullptr;
        ASSERT_TRUE(grid) << "no lines of control numbers";
        int numbered = 0;
        for (int row = 1; row < grid->rowCount(); ++row) {
            QLayoutItem* codeItem = grid->itemAtPosition(row, 0);
            QLayoutItem* labelItem = grid->itemAtPosition(row, 1);
            auto* code = codeItem ? qobject_cast<QLabel*>(codeItem->widget()) : nullptr;
            auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
            if (!code || !label || !code->isVisible() || code->text().trimmed().isEmpty())
                continue;  // a heading line has no number
            ++numbered;
            EXPECT_NEAR(firstTextLineTop(code), firstTextLineTop(label), 2)
                << "line " << code->text().trimmed().toStdString() << " does not stand beside \""
                << label->text().simplified().toStdString() << "\"";
        }
        EXPECT_GE(numbered, 3);
        j.click(sheet, QStringLiteral("OK"));
    });
    j.menu({QStringLiteral("Summen"), QStringLiteral("Schülersummen")});
    EXPECT_TRUE(shown) << "Summen > Schülersummen showed nothing";
    CloseSurveyWindow(j);
}

// The dialogs the menus open at the survey level: "Daten löschen", the
// print selections of the teacher, teaching and class forms, and the sums
// of the teaching window.
void WalkDialogs(const QString& school)
{
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    j.takeBoxes();
    lookAtDialog(j, QStringLiteral("frmLöschen"), QStringLiteral("Abbrechen"),
                 {QStringLiteral("Datei"), QStringLiteral("Daten löschen")});
    const std::pair<const char*, const char*> selections[] = {{"LID123 - Lehrerdaten", "LID123Auswahl"},
                                                              {"UVD223 - Unterrichtsverteilung", "UVD223Auswahl"},
                                                              {"KLD323 - Klassendaten", "KLD323Auswahl"}};
    for (const auto& [item, form] : selections)
        lookAtDialog(j, QString::fromUtf8(form), QStringLiteral("Abbrechen"),
                     {QStringLiteral("Datei"), QStringLiteral("Drucken"), QStringLiteral("Belege"),
                      QString::fromUtf8(item)});
    lookAtPupilTotals(j);
    j.menu(BelegePath({"UVD223 - Unterrichtsverteilung"}));
    const std::pair<const char*, const char*> sums[] = {{"Klassensummen", "frmKlassenSummen"},
                                                        {"Stundensumme Fächer", "frmStundensummeFächer"},
                                                        {"Stundensumme Lehrer", "frmStundensummeLehrer"},
                                                        {"Stundensumme Klasssen", "frmStundensummeKlassen"}};
    for (const auto& [item, form] : sums)
        lookAtDialog(j, QString::fromUtf8(form), QStringLiteral("Exit"),
                     {QStringLiteral("Summen"), QString::fromUtf8(item)});
    CloseSurveyWindow(j);
    EXPECT_TRUE(j.takeBoxes().isEmpty()) << "a box nobody expected";
    j.quit();
}

// The start page stands in the centre of the main window's area whenever
// the start level shows it, the first time and after the school data level,
// and shows its texts whole at both screen sizes.
TEST(Journey, LooksStartPageAgain)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE("start level, visit " + std::to_string(visit));
        QWidget* start = j.window(QStringLiteral("frmHinweise"));
        ASSERT_TRUE(start && start->isVisible()) << "the start page is not shown";
        auto* sub = qobject_cast<QMdiSubWindow*>(start->parentWidget());
        ASSERT_TRUE(sub);
        ExpectCentredInArea(sub);
        ExpectWindowFits(j, start);
        ExpectCentredInArea(sub);
        if (visit == 3)
            break;
        j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
        ASSERT_TRUE(j.window(QStringLiteral("frmSchuldaten")));
        j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
        j.menu({QStringLiteral("Datei"), QStringLiteral("Schließen")});
        ASSERT_EQ(j.pendingExpectations(), 0);
    }
    j.quit();
}

// The addresses window, which opens once the school's default data are
// read, as a person sees it before and after "Beleg prüfen": after the check
// the findings of the whole form show "Gesamtfehler" beside the toolbar.
TEST(Journey, LooksAddressesAfterCheck)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100003"));
    ASSERT_FALSE(HasFatalFailure());
    ImportDefaultData(j, QStringLiteral("LV100003.230"), QStringLiteral("Adressen"),
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    j.menu(BelegePath({"Adressen/Standorte"}));
    QWidget* window = j.window(QStringLiteral("frmDependancen"));
    ASSERT_TRUE(window) << "the addresses window is not shown";
    lookAt(j, window);
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
    j.takeBoxes();
    auto* wholeForm = window->findChild<QPushButton*>(QStringLiteral("Gesamtfehler"));
    ASSERT_TRUE(wholeForm && wholeForm->isVisible()) << "the check left no findings of the whole form";
    ExpectWindowFits(j, window);
    picture(window, QStringLiteral("frmDependancen-findings"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("pflegen Sie bitte die Änderungen auch im Omnavist nach!"));
    CloseSurveyWindow(j);
    j.takeBoxes();
    j.forgetDialog(QStringLiteral("frmFehler"));
    j.quit();
}

// The windows a school meets on the way out: the export before a total
// check lists the forms not checked yet in a dialog of its own.
TEST(Journey, LooksExportGate)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    RunTotalCheck(j);
    // The data changed since: the check is outdated, as a change in a form
    // marks it.
    ASSERT_TRUE(j.app()
                    .db.AdminDb
                    ->execute(QStringLiteral("UPDATE GesamtPrüfung SET PlDatum = ? WHERE zSNR = ?"),
                              {QString::fromLatin1(plausi::kTotalCheckOutdated), QStringLiteral("100001")})
                    .ok());
    j.takeBoxes();
    bool shown = false;
    j.whenDialog(QStringLiteral("Ungeprüfte Sätze in den Belegen..."), [&](QWidget* dialog) {
        shown = true;
        ExpectWindowFits(j, dialog);
        picture(dialog, dialog->objectName());
        j.click(dialog, QStringLiteral("OK"));
    });
    j.menu({QStringLiteral("Datei"), QStringLiteral("Export"), QStringLiteral("Daten für Orvando")});
    j.forgetDialog(QStringLiteral("Ungeprüfte Sätze in den Belegen..."));
    EXPECT_TRUE(shown) << "the export before a total check listed no unchecked forms";
    j.takeBoxes();
    j.quit();
}

// The statistical office's windows in its department mode: the overview of
// the findings of every school, whose keys must all be in sight.
TEST(Journey, LooksDepartment)
{
    Journey j;
    ASSERT_TRUE(platform::ini::writePrivateProfile(j.dataDir() + u"KVQPC32.INI", QStringLiteral("KVQPC"),
                                                   QStringLiteral("FachAbt"), QStringLiteral("1"))
                    .ok());
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Testversion für Fachabteilung"));
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(j.app().DepartmentMode);
    const QList<QWidget*> shownBefore = shownWindows();
    j.menu({QStringLiteral("Fachabteilung"), QStringLiteral("Gesamtfehleranzeige")});
    QWidget* overview = j.window(QStringLiteral("frmFachabteilung"));
    ASSERT_TRUE(overview && overview->isVisible()) << "the department's overview did not open";
    EXPECT_FALSE(shownBefore.contains(overview));
    lookAt(j, overview);
    overview->close();
    j.takeBoxes();
    j.quit();
}

TEST(Journey, LooksDialogsGeneral) { WalkDialogs(QStringLiteral("100002")); }
TEST(Journey, LooksDialogsVocational) { WalkDialogs(QStringLiteral("100005")); }

TEST(Journey, LooksPrimary) { Walk(QStringLiteral("100001"), true); }
TEST(Journey, LooksGrammar) { Walk(QStringLiteral("100002"), true); }
TEST(Journey, LooksComprehensive) { Walk(QStringLiteral("100003"), true); }
TEST(Journey, LooksSpecial) { Walk(QStringLiteral("100004"), false); }
TEST(Journey, LooksVocational) { Walk(QStringLiteral("100005"), true); }
TEST(Journey, LooksAdult) { Walk(QStringLiteral("100006"), false); }
TEST(Journey, LooksWaldorf) { Walk(QStringLiteral("100007"), false); }

}  // namespace
}  // namespace journeys
