/*
 * Drives PrintPreview from loading a printout to closing the window, using a fake environment, a
 * fake UI and small dispatch tables in place of the real ones. A test fills the request in
 * t.app.print and the school in t.app.school, then calls Load, which looks up a row and runs its
 * routine. The routine leaves its trace in g_log and in the document, whose events reach the
 * recorder, and the assertions read those two together with the UI's messages, status line and
 * cursor history. Request, school and environment must be set before Load, and dialog answers must
 * be queued before SavePdf asks for them. The PrintPreviewRules tests need no preview and check
 * the free functions for orientation, row lookup and PDF names directly.
 */
#include "errors/PrintPreview.h"

#include "core/App.h"
#include "errors/PrintDispatch.h"
#include "platform/report/Document.h"
#include "platform/report/ReportEvent.h"
#include "support/FakePrintEnvironment.h"
#include "support/SampleReport.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace errors;
using platform::report::Document;
using platform::report::PageOrientation;
using platform::report::Recorder;
using platform::ui::Answer;
using platform::ui::Icon;

namespace {

// What the test printouts saw, in the order they ran.
QStringList g_log;

// Logs the form code, the page and its orientation ("403@3L"), prints a line.
platform::Status logForm(PrintContext& c)
{
    // Reads the last page, which is the one the form starts on, because nothing has been printed
    // for this form yet. The document must already be started, since back() needs at least one
    // page.
    const bool landscape = c.doc.Pages().back().orientation == PageOrientation::Landscape;
    // Form 402 on the second page in portrait gives "402@2P", so one string shows order, page
    // break and orientation together.
    g_log.append(QString::number(c.app.print.PrintFormCode) + u'@' + QString::number(c.doc.CurrentPage())
                 + (landscape ? u"L" : u"P"));
    c.doc.Paragraph(u"Beleg " + QString::number(c.app.print.PrintFormCode));
    return {};
}

// Packs the document defaults and the window fields into one string, so that a single comparison
// shows what was already in place when the printout ran.
platform::Status logSettings(PrintContext& c)
{
    const platform::report::Document& d = c.doc;
    g_log.append(d.Font().describe() + u" style " + QString::number(d.TableStyle()) + u" sep " + d.TableSeparators()
                 + u" pages " + QString::number(c.window.PageCount) + u" date " + c.window.PrintDate + u" school "
                 + c.window.SchoolShortName);
    return {};
}

// Body for list code 64. The suffix it sets becomes the first part of the PDF name, which is why
// the PDF tests expect "Religionen_2023.pdf".
platform::Status sampleBody(PrintContext& c)
{
    testing_support::SampleBody(c.doc);
    c.app.print.PrintFileSuffix = QStringLiteral("Religionen");
    return {};
}

// Page start routine of kTables. kRoutedTables passes nullptr in its place, so Load has to work
// without one too.
void samplePageStart(PrintContext& c)
{
    testing_support::SamplePageStart(c.doc);
}

// Prints a line before it returns the error, so a test can tell whether output made before the
// failure stays in the document.
platform::Status failing(PrintContext& c)
{
    c.doc.Paragraph(QStringLiteral("vor dem Fehler"));
    g_log.append(QStringLiteral("failing"));
    return platform::Error{3011, QStringLiteral("Tabelle konnte nicht gefunden werden.")};
}

// A macro rather than a function with a parameter, because QStringLiteral accepts only a string
// literal and each table row needs a routine of its own.
#define NAMED(fn, name) platform::Status fn(PrintContext& c) { g_log.append(QStringLiteral(name)); c.doc.Paragraph(QStringLiteral(name)); return {}; }
NAMED(leaversGeneral, "general")
NAMED(leaversVocational, "vocational")
NAMED(anyForm, "any")
#undef NAMED

constexpr ListPrintoutRow kLists[] = {
    {64, "sample", sampleBody},
    {100, "settings", logSettings},
    {115, "settings", logSettings},
    {116, "failing", failing},
};
// An empty school form fits any school. There is no row for 414, which the tests use as an unknown
// form code.
constexpr FormPrintoutRow kForms[] = {
    {401, u"", "log", logForm}, {402, u"", "log", logForm}, {403, u"", "log", logForm}, {404, u"", "log", logForm},
    {405, u"", "log", logForm}, {406, u"", "log", logForm}, {410, u"", "log", logForm}, {412, u"", "log", logForm},
    {415, u"", "log", logForm}, {417, u"", "log", logForm}, {418, u"", "log", logForm},
};
// The school form column holds several forms separated by blanks and is matched by whole entries:
// "GY" finds the first row, while "G" finds none although "GY" begins with it. Forms 401 and 404
// have no row here, so a run over all forms passes them without printing.
constexpr FormPrintoutRow kRoutedForms[] = {
    {402, u"H GY", "general", leaversGeneral},
    {402, u"BK SB", "vocational", leaversVocational},
    {403, u"", "any", anyForm},
    {405, u"", "failing", failing},
};
const PrintoutTables kTables{kLists, kForms, samplePageStart};
const PrintoutTables kRoutedTables{kLists, kRoutedForms, nullptr};

// Shared fixture. SetUp builds a preview but does not load it, so each test can still change the
// request and the school first.
class PrintPreviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The log is a global and outlives the fixture, so entries of an earlier test would
        // otherwise show up in this one.
        g_log.clear();
        t.app.school.CurrentSchoolNumber = QStringLiteral("123456");
        t.app.school.SchoolForm = QStringLiteral("GY");
        t.app.paths.DocumentsDir = t.path(QStringLiteral("DOKUMENTE/"));
        // Saving a PDF does not create a missing folder, so the target has to exist before any
        // test writes into it.
        QDir().mkpath(t.app.paths.DocumentsDir);
        // B01TART is deliberately not set here; the load test checks that it arrives in the window
        // as empty text.
        env.values.B01SFKZ = QStringLiteral("GY");
        env.values.Kurzbez = QStringLiteral("Gymnasium Nord");
        env.values.OeffPri = QStringLiteral("2");
        env.values.B01MODEL = QStringLiteral("45");
        preview = std::make_unique<PrintPreview>(t.app, env, tables);
        // Must be attached before Load, because the printout runs inside Load and its events would
        // be missed afterwards.
        preview->document().SetObserver(&recorder);
        preview->closeCommentWindow = [this] { ++commentWindowClosed; };
        // Stands in for the program that would show the PDF. The flag is read at the time of the
        // call, so a test can switch it to failure after SetUp.
        preview->openFile = [this](const QString& path) {
            opened.append(path);
            return openSucceeds;
        };
    }
    // Replaces the preview by a new one with the given tables and loads it at once. The request,
    // g_log, the recorder and the close counter carry over, so a test that loads repeatedly clears
    // what it compares. openFile is not set here; the PDF tests use the preview from SetUp.
    void load(const PrintoutTables& other)
    {
        preview = std::make_unique<PrintPreview>(t.app, env, other);
        preview->document().SetObserver(&recorder);
        preview->closeCommentWindow = [this] { ++commentWindowClosed; };
        preview->Load();
    }
    // Keeps only the paragraph events, in printing order, as text that includes the font, such as
    // "paragraph 'general' Arial 8".
    QStringList paragraphs() const
    {
        QStringList out;
        for (const auto& e : recorder.events()) {
            if (e.kind == platform::report::ReportEventKind::Paragraph)
                out.append(e.describe());
        }
        return out;
    }
    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto& m : t.ui.messages)
            out.append(m.text);
        return out;
    }
    // Loads the three-page sample (list code 64).
    void loadSample()
    {
        t.app.print.PrintListCode = 64;
        preview->Load();
        // The paging tests depend on exactly three pages. A failing ASSERT leaves only this
        // helper, not the calling test, and it requires the void return type.
        ASSERT_EQ(preview->LastPage(), 3);
    }

    // The preview works on t.app and env by reference, so both are declared before it and are
    // destroyed after it.
    testing_support::TestApp t;
    testing_support::FakePrintEnvironment env;
    // The tables SetUp uses. Tests that need others call load instead.
    const PrintoutTables& tables = kTables;
    std::unique_ptr<PrintPreview> preview;
    Recorder recorder;
    int commentWindowClosed = 0;
    QStringList opened;
    bool openSucceeds = true;
};

// --- Load and dispatch -----------------------------------------------------------

TEST_F(PrintPreviewTest, LoadReadsTheSchoolAndStartsTheDocumentWithItsDefaults)
{
    // Code 115 runs logSettings, so the expected log line describes the state Load had prepared
    // before the routine started.
    t.app.print.PrintListCode = 115;
    preview->Load();

    EXPECT_EQ(env.askedSchools, QStringList{QStringLiteral("123456")});
    EXPECT_EQ(t.app.print.PrintSchoolForm, QStringLiteral("GY"));
    EXPECT_EQ(t.app.print.PrintSchoolOwnership, QStringLiteral("2"));
    EXPECT_EQ(preview->window().B01MODEL, QStringLiteral("45"));
    EXPECT_TRUE(preview->window().B01TART.isEmpty());  // Null stays empty
    // The printout ran in the started document with the window's defaults.
    EXPECT_EQ(g_log, QStringList{QStringLiteral(
                         "Arial 8 style 9 sep |~ pages 1 date 02.05.2023 school Gymnasium Nord")});
    EXPECT_EQ(preview->document().DocName(), QStringLiteral("KVQPC-Druck"));
    EXPECT_TRUE(preview->document().IsEnded());
    EXPECT_EQ(commentWindowClosed, 1);
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Seite 1 von 1"));
    EXPECT_EQ(preview->PageBoxText(), QStringLiteral("1"));
    // The hourglass goes on once and off once over the whole load.
    EXPECT_EQ(t.ui.busyHistory, (QList<bool>{true, false}));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(PrintPreviewTest, FormPrintoutsKeepTheFormSeparatorsAndTheAllErrorListKeepsComments)
{
    // List code 100 is the one that leaves the comment window open; 115 above closes it.
    t.app.print.PrintListCode = 100;
    preview->Load();
    EXPECT_EQ(commentWindowClosed, 0);

    g_log.clear();
    // The whole request is reset because a list code left over from the first half would win over
    // the form code.
    t.app.print = {};
    t.app.print.PrintFormCode = 401;
    load(kTables);
    // List printouts start with "|~" as separators, form printouts with "|;".
    EXPECT_EQ(preview->document().TableSeparators(), QStringLiteral("|;"));
    EXPECT_EQ(commentWindowClosed, 1);
}

TEST_F(PrintPreviewTest, ListCodeIsTestedFirstAndUnknownCodesPrintNothing)
{
    // With both codes set, the entry starting with "Arial" comes from logSettings; the form
    // routine would have logged "403@" and a page instead.
    t.app.print.PrintListCode = 115;
    t.app.print.PrintFormCode = 403;
    preview->Load();
    ASSERT_EQ(g_log.size(), 1);
    EXPECT_TRUE(g_log.first().startsWith(u"Arial"));

    // A list code without a row, a form code without a row, and no code at all. All three still
    // give a document with one empty page.
    for (const auto& [list, form] : {std::pair{119, 0}, std::pair{0, 414}, std::pair{0, 0}}) {
        g_log.clear();
        // load keeps the recorder, so paragraphs of the previous round have to be removed by hand.
        recorder.clear();
        t.app.print.PrintListCode = list;
        t.app.print.PrintFormCode = form;
        load(kTables);
        EXPECT_TRUE(g_log.isEmpty()) << list << "/" << form;
        EXPECT_TRUE(paragraphs().isEmpty()) << list << "/" << form;
        EXPECT_EQ(preview->StatusText(), QStringLiteral("Seite 1 von 1"));
    }
}

TEST_F(PrintPreviewTest, FormPrintoutFollowsTheSchoolForm)
{
    struct Case {
        QString schoolForm;
        bool closing;
        QStringList printed;
    };
    const QString warning =
        QStringLiteral("paragraph 'Achtung: Diese Datei  n i c h t  zur Datenübertragung an das Orvando verwenden!' "
                       "Arial 8 bold");
    const QString blank = QStringLiteral("paragraph '' Arial 8");
    // Only the closing school gets the warning: five blank lines, the bold text, then one more
    // blank line in normal weight, which shows that bold has been switched off again.
    const Case cases[] = {
        {QStringLiteral("GY"), false, {QStringLiteral("paragraph 'general' Arial 8")}},
        {QStringLiteral("H "), false, {QStringLiteral("paragraph 'general' Arial 8")}},  // compared trimmed
        {QStringLiteral("SB"), false, {QStringLiteral("paragraph 'vocational' Arial 8")}},
        {QStringLiteral("G "), false, {}},  // no leavers printout for this form
        {QStringLiteral("BK"), true,
         {QStringLiteral("paragraph 'vocational' Arial 8"), blank, blank, blank, blank, blank, warning,
          QStringLiteral("paragraph '' Arial 8")}},
    };
    for (const Case& c : cases) {
        recorder.clear();
        t.app.school.SchoolForm = c.schoolForm;
        t.app.school.SchoolIsClosing = c.closing;
        t.app.print.PrintFormCode = 402;
        load(kRoutedTables);
        EXPECT_EQ(paragraphs(), c.printed) << c.schoolForm.toStdString();
    }
}

TEST_F(PrintPreviewTest, PrintoutFailureIsReportedAndTheDocumentEndsWithWhatWasPrinted)
{
    t.app.print.PrintListCode = 116;
    preview->Load();
    ASSERT_EQ(t.ui.messages.size(), 1);
    const auto& m = t.ui.messages.first();
    EXPECT_EQ(m.icon, Icon::Critical);
    EXPECT_EQ(m.title, QStringLiteral("Drucken"));
    // Only the end of the message is compared, so the wording in front of the error text is left
    // open here.
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("Tabelle konnte nicht gefunden werden."))) << m.text.toStdString();
    EXPECT_TRUE(preview->document().IsEnded());
    EXPECT_EQ(paragraphs(), QStringList{QStringLiteral("paragraph 'vor dem Fehler' Arial 8")});
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Seite 1 von 1"));
    // The hourglass has to go off on the failure path as well.
    EXPECT_FALSE(t.ui.busyCursor);
}

// One row of inputs for StartsLandscape and the expected result. The extent matters for form 403,
// the vocational flag for form 417.
struct OrientationCase {
    int form;
    int teacherExtent;
    bool closing;
    bool adult;
    bool vocational;
    bool landscape;
};

TEST(PrintPreviewRules, InitialOrientation)
{
    // Forms 401 and 403 start in landscape unless the school is closing, and 403 also needs extent
    // 0, while 416 stays landscape for a closing school. 999 follows the first form of the run: it
    // is portrait for closing schools and adult education, where the run begins with the leavers.
    const OrientationCase cases[] = {
        {401, 0, false, false, false, true},  {401, 0, true, false, false, false},
        {416, 0, false, false, false, true},  {416, 0, true, false, false, true},
        {403, 0, false, false, false, true},  {403, 1, false, false, false, false},
        {403, 0, true, false, false, false},  {999, 0, false, false, false, true},
        {999, 0, true, false, false, false},  {999, 0, false, true, false, false},
        {417, 0, false, false, true, true},   {417, 0, false, false, false, false},
        {405, 0, false, false, false, false}, {0, 0, false, false, false, false},
    };
    for (const OrientationCase& c : cases) {
        core::PrintRequest request;
        request.PrintFormCode = c.form;
        request.TeacherPrintExtent = c.teacherExtent;
        core::SchoolContext school;
        school.SchoolIsClosing = c.closing;
        school.IsAdultEducationCollege = c.adult;
        school.IsVocationalCollege = c.vocational;
        EXPECT_EQ(StartsLandscape(request, school), c.landscape)
            << c.form << " extent " << c.teacherExtent << " closing " << c.closing << " adult " << c.adult;
    }
}

TEST(PrintPreviewRules, DispatchTablesRouteBySchoolForm)
{
    // These are the tables the program itself uses, not the small ones above, so a changed row or
    // routine name shows up here.
    const PrintoutTables& tables = DefaultPrintoutTables();
    struct Case {
        int code;
        QString form;
        const char* routine;
    };
    const Case cases[] = {
        {402, QStringLiteral("GY"), "PrintLeaversGeneral"},
        {402, QStringLiteral("SB"), "PrintLeaversVocational"},
        {402, QStringLiteral("WB"), "PrintLeaversAdultEducation"},
        {402, QStringLiteral("FW"), "HauptSCD012_DruckFW"},
        {402, QStringLiteral("G"), nullptr},
        {403, QStringLiteral("FW"), "PrintTeacherDataWaldorf"},
        {403, QStringLiteral("GY"), "PrintTeacherData"},
        {404, QStringLiteral("G"), "PrintTeachingGeneral"},
        {404, QStringLiteral("BK"), "PrintTeachingVocational"},
        {404, QStringLiteral("KL"), "PrintTeachingAdultEducation"},
        {404, QStringLiteral("FW"), "PrintTeachingWaldorf"},
        {404, QStringLiteral("XY"), nullptr},
        {417, QStringLiteral("BK"), "PrintGermanSupportGroupsVocational"},
        {417, QStringLiteral("GY"), "PrintGermanSupportGroups"},
        {415, QStringLiteral("GY"), "HauptAdressen"},
        {414, QStringLiteral("GY"), nullptr},
    };
    for (const Case& c : cases) {
        const FormPrintoutRow* row = FindFormPrintout(tables, c.code, c.form);
        // A null routine in the case means that no row may be found. The loop goes on before the
        // row is dereferenced below.
        if (!c.routine) {
            EXPECT_EQ(row, nullptr) << c.code << " " << c.form.toStdString();
            continue;
        }
        ASSERT_NE(row, nullptr) << c.code << " " << c.form.toStdString();
        EXPECT_STREQ(row->routine, c.routine) << c.code << " " << c.form.toStdString();
    }
    for (int code : {11, 64, 91, 100, 111, 130, 200, 201})
        EXPECT_NE(FindListPrintout(tables, code), nullptr) << code;
    // Codes in gaps of the list table or beyond its end must give null and not a neighbouring row.
    for (int code : {10, 36, 119, 127, 202})
        EXPECT_EQ(FindListPrintout(tables, code), nullptr) << code;
    EXPECT_STREQ(FindListPrintout(tables, 201)->routine, "IdentnummerDrucken");
}

// --- All survey forms --------------------------------------------------------------

class AllFormsTest : public PrintPreviewTest {
protected:
    void SetUp() override
    {
        PrintPreviewTest::SetUp();
        // Gives every form rows to print, so a full run leaves nothing out. The tests then take
        // away single tables or menu items to drop forms.
        for (const char* table : {"Satz51", "Satz61", "Satz71", "Satz81", "Satz93", "Satz02", "Satz90", "Satz72"})
            env.rowCounts.insert(QString::fromLatin1(table), 3);
        // Form code 999 asks for all survey forms in one run.
        t.app.print.PrintFormCode = 999;
    }
};

TEST_F(AllFormsTest, EveryFormInOrderOnItsOwnPagesAndOrientations)
{
    preview->Load();
    // Each form begins a new page, and the orientation changes per page: landscape for 401 and
    // 403, portrait for the others.
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("401@1L"), QStringLiteral("402@2P"), QStringLiteral("403@3L"),
                                  QStringLiteral("404@4P"), QStringLiteral("405@5P"), QStringLiteral("406@6P"),
                                  QStringLiteral("410@7P"), QStringLiteral("412@8P"), QStringLiteral("415@9P"),
                                  QStringLiteral("417@10P"), QStringLiteral("418@11P")}));
    const core::PrintRequest& r = t.app.print;
    EXPECT_EQ(r.PrintFileSuffix, QStringLiteral("Daten_KVQPC"));
    EXPECT_EQ(r.TeacherPrintSortOrder, 1);
    EXPECT_EQ(r.TeacherPrintExtent, 0);
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Seite 1 von 11"));
    EXPECT_FALSE(preview->window().FormTableEnded);
}

TEST_F(AllFormsTest, FurtherEducationCollegeBeginsWithLeaversOnPageOne)
{
    t.app.school.SchoolForm = QStringLiteral("WB");
    // The flag, not the school form text, is what StartsLandscape is given for this decision. The
    // school data form 401 is then left out and the leavers open the document in portrait.
    t.app.school.IsAdultEducationCollege = true;
    env.hiddenItems = {QStringLiteral("mnuBelegWeitereAbi"), QStringLiteral("mnuBelegWeitereInternat"),
                       QStringLiteral("mnuBelegWeitereMigration"), QStringLiteral("mnuBelegAdressen"),
                       QStringLiteral("mnuBelegWeitereFördergruppe"), QStringLiteral("mnuBelegWeitereWahlpflicht")};
    preview->Load();
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("402@1P"), QStringLiteral("403@2L"), QStringLiteral("404@3P"),
                                  QStringLiteral("405@4P")}));
}

TEST_F(AllFormsTest, ClosingSchoolHasNoSchoolDataAndResultsFollowClassDataOnTheSamePage)
{
    t.app.school.SchoolIsClosing = true;
    env.hiddenItems = {QStringLiteral("mnuBelegWeitereInternat"), QStringLiteral("mnuBelegWeitereMigration")};
    env.rowCounts.remove(QStringLiteral("Satz02"));
    preview->Load();
    // 405 and 406 share page 4 here, whereas in the full run above 406 starts a page of its own.
    // Form 401 is missing because the school is closing.
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("402@1P"), QStringLiteral("403@2L"), QStringLiteral("404@3P"),
                                  QStringLiteral("405@4P"), QStringLiteral("406@4P"), QStringLiteral("417@5P"),
                                  QStringLiteral("418@6P")}));
}

TEST_F(AllFormsTest, FormsWithoutRowsOrMenuItemAreLeftOut)
{
    // The four changes together remove 402, 404, 406 and 418. Missing rows and an unavailable menu
    // item have the same effect.
    env.rowCounts.remove(QStringLiteral("Satz51"));
    env.disabledItems = {QStringLiteral("mnuBelegUVD")};
    env.hiddenItems = {QStringLiteral("mnuBelegWeitereAbi")};  // visible and enabled both needed
    env.rowCounts.remove(QStringLiteral("Satz72"));
    preview->Load();
    // Without leavers the page after the school data is landscape.
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("401@1L"), QStringLiteral("403@2L"), QStringLiteral("405@3P"),
                                  QStringLiteral("410@4P"), QStringLiteral("412@5P"), QStringLiteral("415@6P"),
                                  QStringLiteral("417@7P")}));
}

TEST_F(AllFormsTest, FailingPrintoutEndsTheSequence)
{
    load(kRoutedTables);  // 402 prints "general", 403 "any", 405 fails
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("general"), QStringLiteral("any"), QStringLiteral("failing")}));
    EXPECT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(preview->document().IsEnded());
    // A complete run sets this to "Daten_KVQPC", so an empty suffix shows that the run stopped
    // before its end.
    EXPECT_TRUE(t.app.print.PrintFileSuffix.isEmpty());
}

// --- Paging ------------------------------------------------------------------------------

TEST_F(PrintPreviewTest, ToolbarStepsStopAtTheEnds)
{
    loadSample();
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Seite 1 von 3"));
    // Load has already switched the hourglass on and off; clearing lets the next check prove that
    // a step without effect does not touch it.
    t.ui.busyHistory.clear();
    preview->ShowPreviousPage();
    EXPECT_EQ(preview->ShownPage(), 1);
    EXPECT_TRUE(t.ui.busyHistory.isEmpty());
    preview->ShowNextPage();
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Seite 2 von 3"));
    EXPECT_EQ(t.ui.busyHistory, (QList<bool>{true, false}));  // hourglass during the change
    preview->ShowLastPage();
    preview->ShowNextPage();
    EXPECT_EQ(preview->ShownPage(), 3);
    EXPECT_EQ(preview->PageBoxText(), QStringLiteral("3"));
    preview->ShowFirstPage();
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Seite 1 von 3"));
    // Here the page number is handed in from outside the toolbar methods, and status line and page
    // box have to follow it.
    preview->PageShownByPreview(2);
    EXPECT_EQ(preview->StatusText(), QStringLiteral("Seite 2 von 3"));
    EXPECT_EQ(preview->PageBoxText(), QStringLiteral("2"));
}

TEST_F(PrintPreviewTest, PageBoxEntries)
{
    loadSample();
    const QString tooHigh = QStringLiteral("Die eingegebene Zahl ist höher als die Gesamtzahl der Seiten.");
    const QString notNumeric = QStringLiteral("Die Eingabe war nicht numerisch.");
    struct Case {
        QString entry;
        int shown;
        QString message;  // empty: none
    };
    // The rows run in order on one preview, so a refused entry keeps the page of the row before:
    // "2" shows page 2, and "4" is refused and leaves it there. Values below 1 go to page 1, as
    // "-5" does coming from page 2. "2,4" takes the comma as a decimal sign and gives 2; read as
    // 24 it would be too high.
    const Case cases[] = {
        {QStringLiteral("2"), 2, {}},       {QStringLiteral("4"), 2, tooHigh},  {QStringLiteral("abc"), 2, notNumeric},
        {QString(), 2, notNumeric},         {QStringLiteral(" 3 "), 3, {}},      {QStringLiteral("0"), 1, {}},
        {QStringLiteral("2,4"), 2, {}},     {QStringLiteral("-5"), 1, {}},       {QStringLiteral("3.5"), 1, tooHigh},
        {QStringLiteral("1e1"), 1, notNumeric},
    };
    for (const Case& c : cases) {
        // Messages pile up over the rows, so each row is measured against the count before it.
        const qsizetype before = t.ui.messages.size();
        preview->PageBoxFocused();
        preview->PageBoxLeft(c.entry);
        EXPECT_EQ(preview->ShownPage(), c.shown) << c.entry.toStdString();
        // After a refused entry the box goes back to the number of the page still shown.
        EXPECT_EQ(preview->PageBoxText(), QString::number(c.shown)) << c.entry.toStdString();
        EXPECT_EQ(preview->StatusText(), u"Seite " + QString::number(c.shown) + u" von 3");
        if (c.message.isEmpty()) {
            EXPECT_EQ(t.ui.messages.size(), before) << c.entry.toStdString();
        } else {
            ASSERT_EQ(t.ui.messages.size(), before + 1) << c.entry.toStdString();
            EXPECT_EQ(t.ui.lastMessage().text, c.message);
        }
    }
}

// --- PDF ----------------------------------------------------------------------------------

QString openQuestion(const QString& file, const QString& folder)
{
    // The folder is expected without a trailing slash.
    return u"Die Datei " + file + u" befindet sich in " + folder + u"\r\n\r\nMöchten Sie die Datei zum Drucken öffnen?";
}

// Gives an empty array when the file cannot be opened, so a check for "%PDF" fails for a missing
// file too.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(PrintPreviewTest, PdfDialogOffersTheDefaultNameInTheDocumentsFolder)
{
    loadSample();
    t.ui.queueCancel();
    preview->SavePdf();
    ASSERT_EQ(t.ui.fileDialogs.size(), 1);
    const auto& d = t.ui.fileDialogs.first();
    EXPECT_EQ(d.mode, platform::ui::FileDialogMode::Save);
    EXPECT_EQ(d.title, QStringLiteral("PDF-Datei speichern..."));
    EXPECT_EQ(d.filter, QStringLiteral("PDFdateien (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*"));
    // The suffix comes from the sample printout, the year from the school year.
    EXPECT_EQ(d.fileName, QStringLiteral("Religionen_2023.pdf"));
    EXPECT_EQ(d.initDir, t.app.paths.DocumentsDir);
    // Cancelled: only the abort flag, the pointer and the status line.
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    EXPECT_FALSE(t.ui.busyCursor);
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // A cancelled dialog must not leave a file behind.
    EXPECT_TRUE(QDir(t.app.paths.DocumentsDir).isEmpty());
}

TEST_F(PrintPreviewTest, PdfIsWrittenAndOpenedOnRequest)
{
    loadSample();
    const QString folder = t.app.paths.DocumentsDir + u"Ausgabe";
    QDir().mkpath(folder);
    const QString path = folder + u"/Liste.pdf";
    t.ui.queueFile(folder + u"/Liste");  // the default extension is added
    t.ui.queueAnswer(Answer::Yes);
    preview->SavePdf();
    EXPECT_TRUE(readAll(path).startsWith("%PDF"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, openQuestion(QStringLiteral("Liste.pdf"), folder));
    EXPECT_TRUE(t.ui.messages.first().title.isEmpty());
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_FALSE(t.app.UserCancelled);

    t.ui.queueFile(folder + u"/Zweite.pdf");
    t.ui.queueAnswer(Answer::No);
    preview->SavePdf();
    EXPECT_TRUE(readAll(folder + u"/Zweite.pdf").startsWith("%PDF"));
    // Still one from the first save: after No the file is written but not opened.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(PrintPreviewTest, ExistingPdfIsOverwrittenOnlyAfterYesAndIsOpenedEitherWay)
{
    loadSample();
    const QString path = t.app.paths.DocumentsDir + u"Religionen_2023.pdf";
    // The old content is no PDF, so reading the file back tells whether it was replaced.
    t.writeFile(QStringLiteral("DOKUMENTE/Religionen_2023.pdf"), "alt");
    const QString question = u"Die Ausgabedatei\r\n\r\n" + path
                             + u"\r\n\r\nexistiert schon.\r\n\r\nMöchten Sie die bestehende Datei überschreiben?";

    t.ui.queueFile(path);
    // Answers are used up in the order they are queued: first the question about overwriting, then
    // the one about opening. No to the first keeps the file but still leads to the second.
    t.ui.queueAnswer(Answer::No);   // keep the file
    t.ui.queueAnswer(Answer::Yes);  // open it
    preview->SavePdf();
    EXPECT_EQ(readAll(path), QByteArray("alt"));
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.messages.at(0).text, question);
    EXPECT_EQ(t.ui.messages.at(0).title, QStringLiteral("Speicherung PDF-Datei"));
    EXPECT_EQ(t.ui.messages.at(0).buttons, platform::ui::Buttons::YesNo);
    // DocumentsDir ends in a slash, which the message leaves off.
    EXPECT_EQ(t.ui.messages.at(1).text, openQuestion(QStringLiteral("Religionen_2023.pdf"),
                                                     t.app.paths.DocumentsDir.chopped(1)));
    EXPECT_EQ(opened, QStringList{path});

    t.ui.queueFile(path);
    t.ui.queueAnswer(Answer::Yes);
    t.ui.queueAnswer(Answer::No);
    preview->SavePdf();
    EXPECT_TRUE(readAll(path).startsWith("%PDF"));
}

TEST_F(PrintPreviewTest, FailedWriteAndFailedOpenAreReported)
{
    loadSample();
    // The folder "fehlt" is never created, so the write fails.
    const QString nowhere = t.path(QStringLiteral("fehlt/Liste.pdf"));
    t.ui.queueFile(nowhere);
    preview->SavePdf();
    ASSERT_EQ(t.ui.messages.size(), 1);  // no question to open a file that was not written
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Die PDF-Datei konnte nicht gespeichert werden:\r\n\r\n" + nowhere));
    EXPECT_EQ(t.ui.messages.first().icon, Icon::Warning);
    EXPECT_TRUE(opened.isEmpty());

    openSucceeds = false;
    const QString path = t.app.paths.DocumentsDir + u"Liste.pdf";
    t.ui.queueFile(path);
    t.ui.queueAnswer(Answer::Yes);
    preview->SavePdf();
    // The count runs over both saves: the failed write, the question to open, and the failed open.
    ASSERT_EQ(t.ui.messages.size(), 3);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die Datei " + path + u" konnte nicht geöffnet werden.");
}

TEST(PrintPreviewRules, DefaultPdfFileName)
{
    const QString year = QStringLiteral("2023 2024");
    // Only the first year of "2023 2024" goes into the name.
    EXPECT_EQ(DefaultPdfFileName(QStringLiteral("SCD011"), year), QStringLiteral("SCD011_2023.pdf"));
    EXPECT_EQ(DefaultPdfFileName(QStringLiteral("Daten_KVQPC"), year), QStringLiteral("Daten_KVQPC_2023.pdf"));
    // The slash becomes an underscore because it would otherwise split the name into folder and
    // file; the hyphen stays.
    EXPECT_EQ(DefaultPdfFileName(QStringLiteral("Aus-/Fortbildungsfach"), year),
              QStringLiteral("Aus-_Fortbildungsfach_2023.pdf"));
    // Without a suffix the name still has the underscore and the year.
    EXPECT_EQ(DefaultPdfFileName(QString(), year), QStringLiteral("_2023.pdf"));
}

// --- Close ------------------------------------------------------------------------------

TEST_F(PrintPreviewTest, CloseClearsTheRequestButKeepsTheSuffix)
{
    t.app.print.PrintFormCode = 405;
    t.app.print.PrintBlankForm = true;
    // The routine for form 405 does not touch the suffix, so the value checked after Close is the
    // one set here.
    t.app.print.PrintFileSuffix = QStringLiteral("KLD323");
    t.app.UserCancelled = true;
    preview->Load();
    preview->Close();
    EXPECT_EQ(t.app.print.PrintListCode, 0);
    EXPECT_EQ(t.app.print.PrintFormCode, 0);
    EXPECT_FALSE(t.app.print.PrintBlankForm);
    EXPECT_EQ(t.app.print.PrintFileSuffix, QStringLiteral("KLD323"));
    // Close leaves the cancel flag as it found it and resets only the request codes and the blank
    // form flag.
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
}

}  // namespace
