// The evaluation program (telvan32) as a school uses it: started from the
// main program, its school data and every report window opened through its
// menus, a report printed to PDF and one exported, and ended through its own
// menu, after which the main program works on.
#include "JourneySteps.h"

#include "app/telvan32/EvaluationProgram.h"
#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/FitCheck.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace journeys {
namespace {

using platform::grid::qt::DataGrid;

const QString kStart = QStringLiteral("Anwendung starten");
const QString kEvaluation = QStringLiteral("Wiltrava Auswertungen");
const QString kRefusedWhileEvaluating =
    QStringLiteral("Sie haben die 'Dovizezaz Auswertungen' gestartet. Bitte beenden Sie dieses Programm zuerst!");

QStringList path(std::initializer_list<const char*> steps)
{
    QStringList out;
    for (const char* s : steps)
        out.append(QString::fromUtf8(s));
    return out;
}

// The window in front inside the evaluation program's frame.
QWidget* frontWindow(QMainWindow& frame)
{
    auto* area = frame.findChild<QMdiArea*>();
    if (!area)
        return nullptr;
    QMdiSubWindow* sub = area->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

// The text of a shown label of the window by its object name.
QString labelText(QWidget* window, const QString& name)
{
    auto* label = window ? window->findChild<QLabel*>(name) : nullptr;
    return label && label->isVisible() ? label->text().trimmed() : QString();
}

// Starts the evaluation program from the start level, as the menu does.
QMainWindow* StartEvaluation(Journey& j, const QString& school)
{
    j.menu({kStart, kEvaluation});
    QMainWindow* frame = j.evaluationWindow();
    EXPECT_TRUE(frame) << "the evaluation program did not start";
    if (!frame)
        return nullptr;
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowTitle().contains(kEvaluation)) << frame->windowTitle().toStdString();
    EXPECT_TRUE(frame->windowTitle().contains(u"Schule " + school)) << frame->windowTitle().toStdString();
    return frame;
}

// Datei > "Zurück zu KVQPC": the evaluation program ends.
void BackToMainProgram(Journey& j, QMainWindow& frame)
{
    j.menu(frame, path({"Datei", "Zurück zu KVQPC"}));
    EXPECT_TRUE(j.waitFor([&j] { return j.evaluation() == nullptr; })) << "the evaluation program did not end";
}

// Alt and the access key of a menu of the evaluation program's menu bar
// open that menu, as a person opens it without a mouse; Esc closes it.
void OpenFrameMenuByAltKey(Journey& j, QMainWindow& frame, const QString& caption)
{
    QAction* menu = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->isVisible() && a->menu() && QString(a->text()).remove(u'&') == caption)
            menu = a;
    ASSERT_TRUE(menu) << "the menu bar shows no menu \"" << caption.toStdString() << '"';
    const qsizetype at = menu->text().indexOf(u'&');
    ASSERT_TRUE(at >= 0 && at + 1 < menu->text().size()) << '"' << caption.toStdString() << "\" has no access key";
    const QChar letter = menu->text().at(at + 1).toUpper();
    ASSERT_TRUE(letter >= u'A' && letter <= u'Z') << "access key " << QString(letter).toStdString();
    j.activate(&frame);
    j.key(Qt::Key_A + (letter.unicode() - u'A'), Qt::AltModifier);
    ASSERT_TRUE(j.waitFor([&] { return menu->menu()->isVisible(); }))
        << "Alt+" << QString(letter).toStdString() << " does not open \"" << caption.toStdString() << '"';
    QTest::keyClick(menu->menu(), Qt::Key_Escape);
    EXPECT_TRUE(j.waitFor([&] { return !menu->menu()->isVisible(); }));
}

// The shown columns of the teacher record sheet's grids with hours, each
// whole in its grid's visible area: no figure is cut by the grid's edge or
// a scroll bar.
void ExpectSheetColumnsShownWhole(QWidget* sheet)
{
    for (const char* name : {"grdErm", "grdUnterricht", "grdzuviel", "grdzuwenig"}) {
        auto* grid = sheet->findChild<DataGrid*>(QString::fromLatin1(name));
        ASSERT_TRUE(grid) << name;
        QTableView* view = grid->view();
        const int room = view->viewport()->width();
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (!view->isColumnHidden(c)) {
                EXPECT_LE(view->columnViewportPosition(c) + view->columnWidth(c), room)
                    << name << ": column " << c << " is cut at the grid's edge";
            }
        }
    }
}

// A report window opened through its menu item: it shows its grid, the
// frame's menus are hidden while it is open and come back when its
// "Schließen" closes it.
struct Report {
    QStringList menu;
    QString form;
    QString caption;  // the grid's caption, shown also without rows
    int rows = 0;
    int cols = 0;     // the columns the grid shows, with or without rows
};

const QString kNoRows = QStringLiteral("Keine Daten vorhanden!");

DataGrid* OpenReport(Journey& j, QMainWindow& frame, const Report& r)
{
    SCOPED_TRACE(r.menu.join(QStringLiteral(" > ")).toStdString());
    j.menu(frame, r.menu);
    QWidget* window = frontWindow(frame);
    EXPECT_TRUE(window && window->objectName() == r.form)
        << "in front: " << (window ? window->objectName().toStdString() : std::string("nothing"));
    if (!window || window->objectName() != r.form)
        return nullptr;
    EXPECT_TRUE(j.menuItems(frame, {}).isEmpty()) << "the menus stay while a report is open";
    auto* grid = window->findChild<DataGrid*>(QStringLiteral("grdAuswertung"));
    EXPECT_TRUE(grid && grid->isVisible()) << "the report shows no result grid";
    if (!grid)
        return nullptr;
    EXPECT_EQ(grid->Caption(), r.caption);
    EXPECT_EQ(grid->rowCount(), r.rows);
    EXPECT_EQ(grid->Cols(), r.cols) << "the report does not show its columns";
    // A report without rows says so under its headings.
    auto* none = window->findChild<QLabel*>(QStringLiteral("lblKeineDaten"));
    EXPECT_EQ(none && none->isVisible() && none->text() == kNoRows, r.rows == 0)
        << "the report " << (r.rows == 0 ? "does not say" : "says") << " that it has no rows";
    return grid;
}

void CloseReport(Journey& j, QMainWindow& frame)
{
    QWidget* window = frontWindow(frame);
    ASSERT_TRUE(window);
    j.click(window, QStringLiteral("Schließen"));
    EXPECT_EQ(j.menuItems(frame, {}), path({"Datei", "Auswertungen", "Optionen"}))
        << "the menus do not come back when the report closes";
}

// The column captions of a report as the PDF reads them: each line of a
// caption of several lines on its own.
QStringList CaptionLines(const DataGrid& grid)
{
    QStringList out;
    for (int c = 1; c <= grid.Cols(); ++c)
        for (const QString& line : grid.ColumnCaption(c).split(u'\n'))
            if (!line.trimmed().isEmpty())
                out.append(line.trimmed());
    return out;
}

// "Drucken" of a report: the print preview saves it as PDF in the
// documents folder; the PDF's text holds the report's heading, the school
// number, every line of every column caption and the first cell of every
// row. Returns the PDF's text.
QString PrintReport(Journey& j, QMainWindow& frame, const Report& r, const QString& school)
{
    SCOPED_TRACE("Drucken: " + r.menu.join(QStringLiteral(" > ")).toStdString());
    DataGrid* grid = OpenReport(j, frame, r);
    if (!grid) {
        ADD_FAILURE() << "the report does not open";
        return {};
    }
    const QString documents = j.evaluation()->app().paths.DocumentsDir;
    const QStringList before = QDir(documents).entryList({QStringLiteral("*.pdf")});
    j.click(frontWindow(frame), QStringLiteral("Drucken"));
    // The preview deletes itself when it closes.
    const QPointer<QWidget> preview = j.window(QStringLiteral("Druck"));
    if (!preview) {
        ADD_FAILURE() << "the print preview does not open";
        return {};
    }
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Möchten Sie die Datei zum Drucken öffnen?"));
    j.click(preview, QStringLiteral("Erstellen PDF-Datei/Drucken"));
    // The question belongs to the preview: answered, it leaves the preview
    // in front, where the desktop would otherwise bring the main window.
    EXPECT_EQ(j.boxes.isEmpty() ? QString() : j.boxes.last().owner, QStringLiteral("Druck"))
        << "the question after the PDF belongs to the main window";
    EXPECT_TRUE(j.waitFor([&preview] { return preview && QApplication::activeWindow() == preview; }))
        << "after the question the preview falls behind the main window";
    QStringList written = QDir(documents).entryList({QStringLiteral("*.pdf")});
    for (const QString& name : before)
        written.removeAll(name);
    QString text;
    EXPECT_EQ(written.size(), 1) << "no new PDF in the documents folder " << documents.toStdString();
    if (written.size() == 1) {
        text = testing_support::PdfText(documents + written.first());
        EXPECT_TRUE(text.contains(r.caption)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Schulnummer: " + school)) << text.toStdString();
        for (const QString& caption : CaptionLines(*grid))
            EXPECT_TRUE(text.contains(caption)) << "the PDF lacks the column \"" << caption.toStdString() << '"';
        for (int row = 1; row <= grid->rowCount(); ++row) {
            EXPECT_TRUE(text.contains(grid->Text(row, 1)))
                << "the PDF lacks the row of " << grid->Text(row, 1).toStdString();
            EXPECT_TRUE(text.contains(grid->Text(row, grid->Cols())))
                << "the PDF lacks the last cell of the row of " << grid->Text(row, 1).toStdString();
        }
        EXPECT_EQ(text.contains(kNoRows), grid->rowCount() == 0)
            << "the printout " << (grid->rowCount() == 0 ? "does not say" : "says") << " that it has no rows";
    }
    const QList<testing_support::FitProblem> problems = testing_support::FitProblems(preview);
    EXPECT_TRUE(problems.isEmpty()) << testing_support::Describe(problems).toStdString();
    j.click(preview, QStringLiteral("Schließen"));
    EXPECT_TRUE(!preview || !preview->isVisible()) << "the print preview stays open";
    CloseReport(j, frame);
    return text;
}

// "Export" of a report into a file chosen in the file dialog: one line per
// row, the cells each closed by ";", in code page 1252 with CR LF, readable
// by its owner alone. Returns the file's text.
QString ExportReport(Journey& j, QMainWindow& frame, const Report& r)
{
    SCOPED_TRACE("Export: " + r.menu.join(QStringLiteral(" > ")).toStdString());
    if (!OpenReport(j, frame, r)) {
        ADD_FAILURE() << "the report does not open";
        return {};
    }
    const QString file = j.path(QStringLiteral("export.txt"));
    QFile::remove(file);
    j.expectFileDialog(file);
    j.click(frontWindow(frame), QStringLiteral("Export"));
    QFile exported(file);
    QString text;
    EXPECT_TRUE(exported.open(QIODevice::ReadOnly)) << "the export wrote no file";
    if (exported.isOpen())
        text = QStringDecoder(QStringDecoder::Encoding::Latin1).decode(exported.readAll());
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions())
        << "the export is readable by others";
    CloseReport(j, frame);
    return text;
}

// Every report of the teachers' hours at the demo Waldorf school. Its
// teachers owe hours and one of them taught an extra hour of substitution;
// the other reports find no rows.
QList<Report> WaldorfReports()
{
    const QString activities = QStringLiteral("Ermäßigungsstunden aufgrund nichtunterrichtlicher Tätigkkeiten");
    return {
        {path({"Auswertungen", "Lehrerdaten", "Lehrerstunden", "gesamt"}), QStringLiteral("frmLehrerGesamt"),
         QStringLiteral("Lehrerstunden gesamt"), 2, 8},
        {path({"Auswertungen", "Lehrerdaten", "Lehrerstunden", "im Fach"}), QStringLiteral("frmStdjeFachuJahrg"),
         QStringLiteral("Unterrichtsstunden im Fach"), 0, 5},
        {path({"Auswertungen", "Lehrerdaten", "nichtunterrichtliche Tätigkeiten", "je Lehrer"}),
         QStringLiteral("frmLehrerErm"), activities, 0, 5},
        {path({"Auswertungen", "Lehrerdaten", "nichtunterrichtliche Tätigkeiten", "nach Grund"}),
         QStringLiteral("frmLehrerErm"), activities, 0, 5},
        {path({"Auswertungen", "Lehrerdaten", "Mehrleistung je Lehrer"}), QStringLiteral("frmLehrerZuv"),
         QStringLiteral("Mehrleistung je Lehrer"), 1, 5},
        {path({"Auswertungen", "Lehrerdaten", "Minderleistung je Lehrer"}), QStringLiteral("frmLehrerZuwenig"),
         QStringLiteral("Minderleistung je Lehrer"), 0, 5},
    };
}

// The record-count overview behind the reports.
QMdiSubWindow* OverviewOf(QMainWindow& frame)
{
    auto* overview = frame.findChild<QWidget*>(QStringLiteral("frmGesamtDaten"));
    return overview ? qobject_cast<QMdiSubWindow*>(overview->parentWidget()) : nullptr;
}

// Every report printed to PDF with all its columns on the page, each
// preview fitting its texts; the overview keeps its place in the yellow
// area after each report; a second "Drucken" brings the preview forward.
TEST(Journey, EvaluationPrintouts)
{
    const QString school = QStringLiteral("100007");
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(school);
    ASSERT_FALSE(HasFatalFailure());
    QMainWindow* frame = StartEvaluation(j, school);
    ASSERT_TRUE(frame);
    QMdiSubWindow* overview = OverviewOf(*frame);
    ASSERT_TRUE(overview && overview->isVisible()) << "the record-count overview is not shown";
    const QRect place = overview->geometry();
    auto* area = frame->findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->background().color(), QColor(0xFF, 0xFF, 0xC0)) << "the frame's area is not light yellow";

    for (const Report& r : WaldorfReports()) {
        PrintReport(j, *frame, r, school);
        ASSERT_FALSE(HasFatalFailure());
        SCOPED_TRACE("after " + r.menu.join(QStringLiteral(" > ")).toStdString());
        ASSERT_EQ(OverviewOf(*frame), overview) << "the overview went away";
        EXPECT_FALSE(overview->isMaximized()) << "the overview fills the area and hides its yellow";
        EXPECT_EQ(overview->geometry(), place) << "the overview left its place";
    }

    // A second "Drucken" while the preview stands behind the main window.
    const Report extra = WaldorfReports().at(4);
    OpenReport(j, *frame, extra);
    ASSERT_FALSE(HasFatalFailure());
    j.click(frontWindow(*frame), QStringLiteral("Drucken"));
    const QPointer<QWidget> preview = j.window(QStringLiteral("Druck"));
    ASSERT_TRUE(preview) << "the print preview does not open";
    QPushButton* pdf = preview->findChild<QPushButton*>(QStringLiteral("Command3"));
    ASSERT_TRUE(pdf);
    const QRect buttonPlace(pdf->mapToGlobal(QPoint(0, 0)), pdf->size());
    j.activate(frame);
    ASSERT_TRUE(j.waitFor([frame] { return QApplication::activeWindow() == frame; }));
    j.click(frontWindow(*frame), QStringLiteral("Drucken"));
    ASSERT_TRUE(preview);
    EXPECT_TRUE(j.waitFor([&preview] { return QApplication::activeWindow() == preview; }))
        << "the preview stays behind the main window";
    ASSERT_TRUE(preview) << "the second \"Drucken\" closed the preview";
    EXPECT_TRUE(preview->isVisible());
    // The preview keeps its place and size: its buttons stay where they
    // were, on the screen.
    EXPECT_EQ(QRect(pdf->mapToGlobal(QPoint(0, 0)), pdf->size()), buttonPlace) << "the preview's buttons moved";
    const QRect screen = preview->screen()->availableGeometry();
    for (QPushButton* b : preview->findChildren<QPushButton*>())
        EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
            << '"' << b->text().toStdString() << "\" leaves the screen " << screen.height();
    j.click(preview, QStringLiteral("Schließen"));
    CloseReport(j, *frame);
    BackToMainProgram(j, *frame);
    j.quit();
}

// The teachers' hours of the demo Waldorf school: every report window its
// menus offer, one printed, one exported, the school data; the main program
// refuses the survey while the evaluation runs and works on after it.
TEST(Journey, Evaluation)
{
    const QString school = QStringLiteral("100007");
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(school);
    ASSERT_FALSE(HasFatalFailure());
    QMainWindow* frame = StartEvaluation(j, school);
    ASSERT_TRUE(frame);

    // The menus the evaluation program offers, all of them walked below.
    EXPECT_EQ(j.menuItems(*frame, {}), path({"Datei", "Auswertungen", "Optionen"}));
    EXPECT_EQ(j.menuItems(*frame, path({"Datei"})), path({"Schuldaten", "Zurück zu KVQPC"}));
    EXPECT_EQ(j.menuItems(*frame, path({"Auswertungen", "Lehrerdaten"})),
              path({"Lehrerstammblatt", "Lehrerstunden", "nichtunterrichtliche Tätigkeiten", "Mehrleistung je Lehrer",
                    "Minderleistung je Lehrer"}));
    // Each menu opens by Alt and its access key.
    for (const QString& menu : j.menuItems(*frame, {}))
        OpenFrameMenuByAltKey(j, *frame, menu);
    ASSERT_FALSE(HasFatalFailure());

    // While it runs, the main program leaves the survey and a second start
    // alone.
    j.expectBox(QStringLiteral("OK"), QStringLiteral("bereits gestartet"));
    j.menu({kStart, kEvaluation});
    j.expectBox(QStringLiteral("OK"), kRefusedWhileEvaluating);
    j.menu({kStart, QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    EXPECT_FALSE(j.window(QStringLiteral("frmSchuldaten")));
    j.takeBoxes();

    // The school data, read-only: the address of the school directory.
    j.menu(*frame, path({"Datei", "Schuldaten"}));
    QWidget* schoolData = frontWindow(*frame);
    ASSERT_TRUE(schoolData && schoolData->objectName() == u"frmSchuldaten");
    EXPECT_TRUE(labelText(schoolData, QStringLiteral("reformText")).isEmpty())
        << "a Waldorf school answers no reform pedagogy";
    j.click(schoolData, QStringLiteral("OK"));
    EXPECT_NE(frontWindow(*frame), schoolData);

    // The teacher record sheet steps through the school's teachers.
    j.menu(*frame, path({"Auswertungen", "Lehrerdaten", "Lehrerstammblatt"}));
    QWidget* sheet = frontWindow(*frame);
    ASSERT_TRUE(sheet && sheet->objectName() == u"frmLstamm2");
    EXPECT_TRUE(j.menuItems(*frame, {}).isEmpty()) << "the menus stay while the sheet is open";
    const QString first = labelText(sheet, QStringLiteral("lblstatus"));
    ExpectSheetColumnsShownWhole(sheet);
    j.click(sheet, QStringLiteral(">"));
    EXPECT_NE(labelText(sheet, QStringLiteral("lblstatus")), first) << "\">\" does not step to the next teacher";
    ExpectSheetColumnsShownWhole(sheet);
    j.click(sheet, QStringLiteral("|<"));
    EXPECT_EQ(labelText(sheet, QStringLiteral("lblstatus")), first);
    // "Drucken" on a machine without a printer: the sheet goes into a PDF
    // in the documents folder, offered as the reports offer theirs.
    {
        const QString documents = j.evaluation()->app().paths.DocumentsDir;
        const QStringList before = QDir(documents).entryList({QStringLiteral("*.pdf")});
        j.takeBoxes();
        j.expectBox(QStringLiteral("Nein"), QStringLiteral("Möchten Sie die Datei zum Drucken öffnen?"));
        j.click(sheet, QStringLiteral("Drucken"));
        QStringList written = QDir(documents).entryList({QStringLiteral("*.pdf")});
        for (const QString& name : before)
            written.removeAll(name);
        ASSERT_EQ(written.size(), 1) << "the sheet gave no PDF in " << documents.toStdString();
        EXPECT_TRUE(written.first().startsWith(QStringLiteral("Lehrerstammblatt"))) << written.first().toStdString();
        const QList<testing_support::SeenBox> seen = j.takeBoxes();
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen.first().text.contains(written.first())) << seen.first().text.toStdString();
        EXPECT_EQ(QFileInfo(documents + written.first()).permissions()
                      & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  QFileDevice::Permissions())
            << "the sheet's PDF is readable by others";
        EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty() || frame->statusBar()->currentMessage() == u"Bereit")
            << frame->statusBar()->currentMessage().toStdString();
        // The screen copy as well.
        j.expectBox(QStringLiteral("Nein"), QStringLiteral("Bildschirmkopie_2023.pdf"));
        j.click(sheet, QStringLiteral("Bildschirmkopie"));
        EXPECT_TRUE(QFileInfo::exists(documents + u"Bildschirmkopie_2023.pdf")) << "the screen copy gave no PDF";
        EXPECT_EQ(j.takeBoxes().size(), 1);
    }
    CloseReport(j, *frame);

    // Every report of the teachers' hours. The demo school's teachers owe
    // hours and one of them taught an extra hour of substitution.
    const QList<Report> reports = WaldorfReports();
    for (const Report& r : reports) {
        OpenReport(j, *frame, r);
        ASSERT_FALSE(HasFatalFailure());
        CloseReport(j, *frame);
    }

    // "Drucken" of the hours in total; "Export" of the extra hours.
    PrintReport(j, *frame, reports.at(0), school);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ExportReport(j, *frame, reports.at(4)), QStringLiteral("180;Vertretungsunterricht (Beispieldaten);LIN;;1;\r\n"));
    ASSERT_FALSE(HasFatalFailure());

    // Back in the main program, which works on: the survey opens, with the
    // teachers the evaluation read.
    j.takeBoxes();
    BackToMainProgram(j, *frame);
    EXPECT_TRUE(j.takeBoxes().isEmpty()) << "leaving the evaluation program said something";
    j.menu({kStart, QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    ASSERT_TRUE(j.window(QStringLiteral("frmSchuldaten"))) << "the school data window does not open";
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    j.menu({QStringLiteral("Belege"), QStringLiteral("LID123 - Lehrerdaten")});
    QWidget* teachers = j.window(QStringLiteral("frmLID123"));
    ASSERT_TRUE(teachers) << "the teacher window does not open";
    EXPECT_EQ(j.grids(teachers).value(0)->rowCount(), 2);
    CloseSurveyWindow(j);
    j.quit();
    ASSERT_FALSE(HasFatalFailure());

    // The grammar school's reform pedagogy: the evaluation program names it
    // as the main program's school data window shows it.
    const QString grammarSchool = QStringLiteral("100002");
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(grammarSchool);
    ASSERT_FALSE(HasFatalFailure());
    j.menu({kStart, QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    QWidget* mainSchoolData = j.window(QStringLiteral("frmSchuldaten"));
    ASSERT_TRUE(mainSchoolData);
    auto* reform = mainSchoolData->findChild<QComboBox*>(QStringLiteral("Combo6"));
    ASSERT_TRUE(reform && reform->isVisible());
    const QString shownByMain = reform->currentText();
    EXPECT_EQ(shownByMain, u"Montessori (Beispieldaten)");
    j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Schließen")});
    frame = StartEvaluation(j, grammarSchool);
    ASSERT_TRUE(frame);
    j.menu(*frame, path({"Datei", "Schuldaten"}));
    schoolData = frontWindow(*frame);
    ASSERT_TRUE(schoolData && schoolData->objectName() == u"frmSchuldaten");
    EXPECT_EQ(labelText(schoolData, QStringLiteral("reformText")), shownByMain);
    j.click(schoolData, QStringLiteral("OK"));
    // The grammar school's missing hours of reason 275 (an age limit the
    // teacher checks know), Alt's, Jung's and Neumann's, are named by their
    // reason's text.
    {
        DataGrid* missing = OpenReport(j, *frame,
                                       {path({"Auswertungen", "Lehrerdaten", "Minderleistung je Lehrer"}),
                                        QStringLiteral("frmLehrerZuwenig"), QStringLiteral("Minderleistung je Lehrer"),
                                        3, 5});
        ASSERT_TRUE(missing);
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(missing->Text(row, 1), u"275");
            EXPECT_FALSE(missing->Text(row, 2).trimmed().isEmpty()) << "reason 275 has no text";
        }
        CloseReport(j, *frame);
    }
    BackToMainProgram(j, *frame);
    j.quit();
}

}  // namespace
}  // namespace journeys
