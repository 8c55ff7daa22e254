/*
 * Checks the window that lists the permitted combinations for an error code. The code is put into
 * the plausibility state, and the open survey form, faked here, decides with it which rows the
 * window loads as it is built. A result fills the grid and sets the window's size, an empty one
 * shows a label instead, and a failure is reported while the window still opens. Printing sends a
 * document to a given output and its events to a recorder, from which the page layout is rebuilt.
 * Most tests use the table F12-Fehler, which the fixture empties, so the number of rows is their
 * own choice.
 */
#include "errors/ui/frmErlaeuterungen.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/report/Document.h"
#include "platform/report/ReportEvent.h"
#include "plausi/PlausiState.h"
#include "support/FakeForms.h"
#include "support/FakeSurveyWindows.h"
#include "support/InstalledSchool.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using errors::ui::frmErlaeuterungen;
using namespace Qt::StringLiterals;
using platform::report::ReportEventKind;

namespace {

// Takes the finished document instead of a printer.
class TakenDocuments : public platform::report::PrintOutput {
public:
    // Keeps nothing of the document but its page count and reports success, so the window goes on
    // as after a real printout.
    platform::Status print(const platform::report::Document& document) override
    {
        pages.push_back(static_cast<int>(document.Pages().size()));
        return {};
    }
    // One entry for each print call, so comparing with a list of one also proves that printing
    // happened once.
    std::vector<int> pages;
};

// Holds the faked survey forms and builds the window under test; a form has to be opened before
// explain is called, as the window loads in its constructor.
class ExplanationWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        t.keyTables(u"DELETE FROM [F12-Fehler]"_s);
        t.app.school.IsGeneralSchool = true;  // the demo primary school
    }
    // The form counts as open as long as its object lives, so it is kept in a list; clearing that
    // list closes it.
    void openForm(const QString& name) { forms.push_back(std::make_unique<testing_support::FakeWindow>(t.app.forms, name)); }
    void examinationRows(int n)
    {
        // The number is padded to three digits, R001 to R120, so that sorting as text keeps the
        // order of the numbers.
        for (int i = 1; i <= n; ++i)
            t.keyTables(u"INSERT INTO [F12-Fehler] (AF1, AF2, AF3, AF4) VALUES (?, 'II', 'III', 'IV')"_s,
                        {u"R%1"_s.arg(i, 3, 10, QChar(u'0'))});
    }
    std::unique_ptr<frmErlaeuterungen> explain(const QString& code)
    {
        // The code must be in the state before the window is built, because the constructor is not
        // given it.
        plausi::State(t.app).ExplainedErrorCode = code;
        return std::make_unique<frmErlaeuterungen>(t.app, surveyWindows);
    }

    testing_support::InstalledSchool t;
    // Declared after the installed school, so it is destroyed first, while the form list that the
    // fakes were registered with still exists.
    std::vector<std::unique_ptr<testing_support::FakeWindow>> forms;
    std::shared_ptr<testing_support::survey_windows::FakeWindows> surveyWindows =
        std::make_shared<testing_support::survey_windows::FakeWindows>();
};

// With KVQ_SCREENSHOT_DIR set (a run under Xvfb), the window is shown and
// saved there.
void showAndSaveScreenshot(QWidget& window, const char* fileName)
{
    // In an ordinary run the variable is not set and the window is not shown at all.
    const QString dir = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(dir + u'/' + QString::fromLatin1(fileName)));
}

TEST_F(ExplanationWindowTest, ExplainsAClassFindingOfTheDemoGrammarSchool)
{
    t.logIn(u"100002"_s);
    t.app.school.IsGeneralSchool = true;
    t.app.school.SchoolForm = u"GY"_s;
    t.app.school.G8ListSchoolForm.clear();
    openForm(u"frmKLD323"_s);
    // The fake window above makes the form count as open; this one supplies the current row of its
    // grid. Grade 07 lies in both expected ranges, 05 to Q2 and 05 to 10.
    surveyWindows->open(u"frmKLD323"_s)
        .grid(u"Grid1"_s)
        .row({{u"K81JG"_s, u"07"_s}, {u"K81P"_s, u"a"_s}, {u"K81SGL"_s, u"Y01"_s}});
    auto w = explain(u"CA1"_s);
    auto* grid = w->grdErlaeuterungen();
    EXPECT_EQ(w->context(), errors::ExplanationContext::Class);
    EXPECT_EQ(grid->Caption(), u"Mögliche Komb. für CA1"_s);
    // The combinations of the grade: the course structure Y01 of grades 05
    // to Q2, and the nine-year course GY9 of grades 05 to 10.
    ASSERT_EQ(grid->rowCount(), 2);
    QStringList shown;
    for (int r = 1; r <= grid->rowCount(); ++r)
        shown << grid->cellText(r, u"SGL"_s) + u' ' + grid->cellText(r, u"Jg_Von"_s) + u'-' + grid->cellText(r, u"Jg_Bis"_s);
    // Sorted because the test is about which combinations appear, not about their order.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{u"GY9 05-10"_s, u"Y01 05-Q2"_s}));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    showAndSaveScreenshot(*w, "explanation-window.png");
}

TEST_F(ExplanationWindowTest, WindowIsSizedByTheColumnsAndAtMostFifteenRows)
{
    openForm(u"frmABIERGA"_s);
    struct Size {
        int rows;
        int height;
    };
    // Four columns of 1100 twips; one row is shown as high as two.
    for (const Size s : {Size{1, 3200}, Size{20, 7100}}) {
        // Four columns of 1100 make 4400; the grid is 650 wider and the window another 350, which
        // gives 5050 and 5400. For the height, 1 row counts as 2 and 20 rows as 15: the 13 rows
        // between make up 3900, or 300 each.
        SCOPED_TRACE(s.rows);
        // Without this the rows of the turn before would be added to those of this one.
        t.keyTables(u"DELETE FROM [F12-Fehler]"_s);
        examinationRows(s.rows);
        // The blank at the end of the code does not hinder finding the rows, and the caption keeps
        // it.
        auto w = explain(u"F12 "_s);
        EXPECT_EQ(w->grdErlaeuterungen()->rowCount(), s.rows);
        EXPECT_EQ(w->chosenSize().windowWidth, 5400);
        EXPECT_EQ(w->chosenSize().gridWidth, 5050);
        EXPECT_EQ(w->chosenSize().windowHeight, s.height);
        EXPECT_EQ(w->grdErlaeuterungen()->Caption(), u"Mögliche Komb. für F12 "_s);
        EXPECT_FALSE(w->Label1()->isVisibleTo(w.get()));
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(ExplanationWindowTest, EmptyResultsShowTheirMessageInsteadOfTheGrid)
{
    struct Empty {
        QString form;  // empty: no survey form is open
        QString code;
        QString label;
    };
    // Three ways to an empty result: an empty table, no open form, and a code that has its own
    // message in place of the general one.
    const Empty cases[] = {
        {u"frmABIERGA"_s, u"F12"_s, u"Keine gültigen Kombinationen\nfür F12 vorhanden."_s},
        {QString(), u"CD"_s, u"Keine gültigen Kombinationen\nfür CD vorhanden."_s},
        // The demo primary school has no approved support foci.
        {u"frmKLD323"_s, u"CF"_s, u"Es sind keine genehmigten Förderschwerpunkte eingetragen."_s},
    };
    for (const Empty& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // Closes the form of the case before, which the case without a form relies on.
        forms.clear();
        if (!c.form.isEmpty())
            openForm(c.form);
        auto w = explain(c.code);
        EXPECT_EQ(w->Label1()->text(), c.label);
        EXPECT_TRUE(w->Label1()->isVisibleTo(w.get()));
        // Label and grid take each other's place, and the window gets a fixed small size, as there
        // are no columns to measure.
        EXPECT_FALSE(w->grdErlaeuterungen()->isVisibleTo(w.get()));
        EXPECT_EQ(w->chosenSize().windowWidth, 3500);
        EXPECT_EQ(w->chosenSize().windowHeight, 1600);
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(ExplanationWindowTest, LoadErrorIsReportedAndTheWindowStillOpens)
{
    struct Failure {
        QString form;
        QString code;
    };
    // A code without a statement, and a rule table that is missing.
    t.keyTables(u"DROP TABLE [RV_BA]"_s);
    // QA fails for want of a statement, BW on the table dropped above; both must end in the same
    // kind of message.
    const Failure cases[] = {{u"frmKLD323"_s, u"QA"_s}, {u"frmLID123"_s, u"BW"_s}};
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        forms.clear();
        // Cleared for each case, so the single message expected below belongs to this one.
        t.ui.messages.clear();
        openForm(c.form);
        auto w = explain(c.code);
        ASSERT_EQ(t.ui.messages.size(), 1);
        const platform::ui::Message& m = t.ui.messages.first();
        EXPECT_TRUE(m.text.startsWith(u"Fehler beim Anzeigen der Erläuterungen" + t.app.LineBreak + u"Fehler = "))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(t.app.LineBreak + u"Fehlercode = ")) << m.text.toStdString();
        EXPECT_EQ(m.title, u"Fehler"_s);
        EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
        // The caption keeps its general wording without the code, as loading did not get that far.
        EXPECT_EQ(w->grdErlaeuterungen()->Caption(), u"Mögliche Kombinationen"_s);
        EXPECT_EQ(w->grdErlaeuterungen()->rowCount(), 0);
    }
}

TEST_F(ExplanationWindowTest, PrintingBreaksAfterEvery56RowsWithTheTitlesOnEveryPage)
{
    openForm(u"frmABIERGA"_s);
    examinationRows(120);
    auto w = explain(u"F12"_s);
    TakenDocuments printer;
    platform::report::Recorder recorder;
    // Has to come before print, so that the document goes to the fake and its events to the
    // recorder.
    w->setPrintOutput(&printer, &recorder);
    w->print();

    EXPECT_EQ(printer.pages, std::vector<int>{3});
    // The window was never shown, and printing must not bring it up.
    EXPECT_FALSE(w->isVisible());
    std::map<int, int> rowsOnPage;
    std::map<int, QStringList> firstTableOfPage;
    std::map<int, QString> firstRowOfPage;
    QList<int> captionPages;
    std::map<int, QString> headerOfPage;
    for (const platform::report::ReportEvent& e : recorder.events()) {
        if (e.kind == ReportEventKind::Paragraph && e.text == w->grdErlaeuterungen()->Caption())
            captionPages.append(e.page);
        if (e.kind == ReportEventKind::PageEnded)
            headerOfPage[e.page] = e.text;
        if (e.kind != ReportEventKind::Table)
            continue;
        // The first table on a page must be the column titles, in bold; it is noted and left out
        // of the count of rows.
        if (!firstTableOfPage.count(e.page)) {
            firstTableOfPage[e.page] = e.table.rows.value(0);
            EXPECT_TRUE(e.font.bold) << e.page;
            continue;
        }
        // Each data row is printed as a table of its own, so counting tables counts rows. The
        // counter is 0 before the first one, which is when the row's first cell is noted.
        if (!rowsOnPage[e.page]++)
            firstRowOfPage[e.page] = e.table.rows.value(0).value(0);
    }
    // 120 rows make 56 + 56 + 8. The pages therefore start with rows 1, 57 and 113, so no row is
    // lost or repeated at a break.
    EXPECT_EQ(rowsOnPage, (std::map<int, int>{{1, 56}, {2, 56}, {3, 8}}));
    EXPECT_EQ(firstRowOfPage, (std::map<int, QString>{{1, u"R001"_s}, {2, u"R057"_s}, {3, u"R113"_s}}));
    const QStringList titles{u"Abiturfach1"_s, u"Abiturfach2"_s, u"Abiturfach3"_s, u"Abiturfach4"_s};
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(firstTableOfPage[page], titles) << page;
    // The caption stands once more at the top of the second page only.
    EXPECT_EQ(captionPages, QList<int>{2});
    // Every page carries the caption as its page header.
    const QString caption = w->grdErlaeuterungen()->Caption();
    EXPECT_EQ(headerOfPage, (std::map<int, QString>{{1, caption}, {2, caption}, {3, caption}}));
}

TEST_F(ExplanationWindowTest, PrintingAnEmptyResultPrintsOnlyItsMessage)
{
    openForm(u"frmABIERGA"_s);
    auto w = explain(u"F12"_s);
    TakenDocuments printer;
    platform::report::Recorder recorder;
    w->setPrintOutput(&printer, &recorder);
    w->print();

    QStringList printed;
    for (const platform::report::ReportEvent& e : recorder.events()) {
        if (e.kind == ReportEventKind::Table)
            ADD_FAILURE() << "a table was printed";
        if (e.kind == ReportEventKind::Paragraph) {
            printed.append(e.text);
            EXPECT_EQ(e.font.size, 12.0);
        }
    }
    // On paper the message is one line: the line break that the label has after "Kombinationen" is
    // a blank here.
    EXPECT_EQ(printed, QStringList{u"Keine gültigen Kombinationen für F12 vorhanden."_s});
    EXPECT_EQ(printer.pages, std::vector<int>{1});
}

TEST_F(ExplanationWindowTest, TaskFieldColumnsListTheSubjectsOfTheFieldInTheCell)
{
    openForm(u"frmABIERGA"_s);
    // The doubled quote is SQL for a single one, so the second cell holds I'I, a value that would
    // break a statement put together from text.
    t.keyTables(u"INSERT INTO [F12-Fehler] (AF1, AF2, AF3, AF4) VALUES ('I', 'I''I', 'III', 'IV')"_s);
    auto w = explain(u"F12"_s);
    auto* grid = w->grdErlaeuterungen();
    ASSERT_TRUE(grid->cellList);
    // The row counts from 1 in this call, the column from 0.
    for (int column = 0; column < 4; ++column) {
        platform::grid::qt::DropDownList list;
        grid->cellList(1, column, list);
        EXPECT_EQ(list.statement, u"Select Fach From Abiturfächer Where Aufgabenfeld = ?"_s);
        // The field travels as a parameter next to the fixed statement, so each column asks for
        // the subjects of its own cell.
        EXPECT_EQ(list.params, QVariantList{grid->cellValue(1, column)});
        EXPECT_EQ(list.listWidthTwips, 500);
        EXPECT_EQ(list.visibleRows, 15);
        // A quote in the cell is a value, not part of the statement.
        EXPECT_TRUE(list.rows().ok());
    }
    // A picked subject stays in the window: the rule table keeps its row.
    ASSERT_TRUE(grid->model().setCellValue(0, 0, u"Deutsch"_s));
    // The commit is refused and the pending edit is given up, so the row is not left in an edit
    // state that would try to save again.
    EXPECT_FALSE(grid->commitPendingRow().ok());
    EXPECT_EQ(grid->editState(), platform::grid::GridModel::EditState::None);
    auto* db = t.app.db.KeyTablesDb.get();
    // The table holds the one row inserted above, so the query needs no condition; the old value
    // shows that nothing was written.
    EXPECT_EQ(db->scalar(u"SELECT AF1 FROM [F12-Fehler]"_s).value().toString(), u"I"_s);
}

}  // namespace
