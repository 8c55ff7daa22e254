/*
 * Runs the class window of the survey: a class grid (Grid1) over up to three child grids, in a
 * general and a vocational form that share this code and differ through the variant held in
 * m_variant. A cursor move in the class grid ends in onClassRowChanged, which rewrites the label
 * and the highlight and binds the child grids again for the new class. Toolbar keys arrive in
 * windowCommand, and code that replaces or rereads the class rows sets the cursor itself
 * afterwards. The class grid has to be bound before sorting, tips and filter texts are set up,
 * because those work from its columns. Closing runs its final steps once, guarded by m_closed.
 */
#include "surveys/kld/ui/ClassWindow.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/ui/GridCommit.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/kld/ClassColumns.h"
#include "surveys/kld/ClassFilter.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassToolbar.h"
#include "surveys/kld/ClassWindowRules.h"
#include "surveys/kld/VocationalClassRules.h"
#include "surveys/kld/ui/ClassWindowParts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace surveys::kld::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

// The function pointers supply the list, the columns and the filter query, so the window code
// needs no branch for them. toolbarsFreedByEscape counts from the toolbar of Grid2: 2 frees those
// of Grid2 and Grid3 and leaves that of Grid4 as it is. It can be 3 at most, as there are three
// child toolbars.
const ClassWindowVariant kGeneralClassVariant{.formName = kGeneralClassWindow,
                                              .vocational = false,
                                              .commandButtons = 4,
                                              .classList = &ClassListQuery,
                                              .classColumns = &ClassColumnTable,
                                              .classFilter = &ClassFilterQuery,
                                              .childOrder = {kGrid3, kGrid2, kGrid4},
                                              .toolbarsFreedByEscape = 2,
                                              .newRowIsNoClass = false};
// With newRowIsNoClass set, a class row still being added yields no class id in currentClassId;
// the general variant reads the id cell of the current row even then. Three command buttons mean
// that roCommand(4) returns null here.
const ClassWindowVariant kVocationalClassVariant{.formName = kVocationalClassWindow,
                                                 .vocational = true,
                                                 .commandButtons = 3,
                                                 .classList = &VocationalClassListQuery,
                                                 .classColumns = &VocationalClassColumnTable,
                                                 .classFilter = &VocationalClassFilterQuery,
                                                 .childOrder = {kGrid4, kGrid3, kGrid2},
                                                 .toolbarsFreedByEscape = 3,
                                                 .newRowIsNoClass = true};

// The variant must ask for at least three command buttons, because the second and the third get
// their captions without a check. The widgets are only created here; data comes with
// bindClassGrid.
ClassWindow::ClassWindow(core::App& app, common::SurveyShell shell, const ClassWindowVariant& variant,
                         QWidget* parent)
    : SurveyWindow(app, std::move(shell), QString::fromUtf16(variant.formName), parent),
      m_lblKlasse(new QLabel(this)),
      m_text6(new QPlainTextEdit(this)),
      m_variant(variant)
{
    setWindowTitle(QStringLiteral("KLD323"));
    m_lblKlasse->setObjectName(QStringLiteral("lblKlasse"));
    m_text6->setObjectName(QStringLiteral("Text6"));
    m_text6->setReadOnly(true);
    for (int i = 0; i < variant.commandButtons; ++i) {
        m_roCommand.append(new QPushButton(this));
        m_roCommand.last()->setObjectName(u"roCommand" + QString::number(i + 1));
    }
    // The second and third buttons choose the origin schools of the list.
    m_roCommand[1]->setText(QStringLiteral("Herkunftsschulen auswählen"));
    m_roCommand[2]->setText(QStringLiteral("Auswahl zurücksetzen"));
    addGrid(kGrid1);
    addGrid(kGrid2);
    addGrid(kGrid3);
    addGrid(kGrid4);
    // Toolbars are stored from index 0 but named after their grid, so roCoolbar3 belongs to Grid3
    // and sits in m_childBars[1]. Other methods rely on this offset of 2.
    for (int n = 2; n <= 4; ++n) {
        auto* bar = new common::ui::SurveyToolbar(this);
        bar->setObjectName(u"roCoolbar" + QString::number(n));
        m_childBars[n - 2] = bar;
    }
    setChildOrder(variant.childOrder);
    setExitOrder({kGrid1, kGrid2, kGrid3, kGrid4});
}

ClassWindow::~ClassWindow() = default;

// A failed read is reported and the set-up goes on; "Löschen" then follows whatever row count the
// grid has. Binding comes before the column set-up and the filter.
void ClassWindow::bindClassGrid()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    const BoundQuery list = m_variant.classList(a);
    core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, list.statement, list.params));
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
    setUpGrid(g, m_variant.classColumns(a.school));
    // The error column is filtered by the three finding fields, the same ones that
    // classRowHasFindings reads.
    g->setColumnFilter(QString::fromUtf16(common::kErrorColumn), platform::grid::FilterKind::Findings, {},
                       {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")});
    g->filterSettings.findingsErrorStopsFilter = false;
    // The grid calls this to turn a filter into a query. The clause is kept in m_clause as well,
    // so the window knows the filter last composed until reopenMainList clears it.
    g->filterSettings.compose = [this](const platform::grid::FilterClause& clause) {
        m_clause = clause;
        const BoundQuery q = m_variant.classFilter(app(), clause);
        return platform::grid::qt::GridQuery{q.statement, q.params};
    };
}

// An index outside the model gives an empty name, so the tip callbacks can pass on a column such
// as -1 without reading past the columns.
QString ClassWindow::classColumnName(int column) const
{
    DataGrid* g1 = grid(kGrid1);
    return column >= 0 && column < g1->model().columnCount() ? g1->model().column(column).name : QString();
}

// Rows count from 1, so row 0 (no current row) has no findings. One non-zero field is enough:
// HFehler 0, MFehler 2, Hinweis 0 gives true.
bool ClassWindow::classRowHasFindings(int row) const
{
    DataGrid* g1 = grid(kGrid1);
    return row >= 1 && row <= g1->rowCount()
           && (g1->cellValue(row, QStringLiteral("HFehler")).toInt() != 0
               || g1->cellValue(row, QStringLiteral("MFehler")).toInt() != 0
               || g1->cellValue(row, QStringLiteral("Hinweis")).toInt() != 0);
}

// Sort rules are chosen from the column names the grid has at this moment; columns added later
// would get none from here.
void ClassWindow::setUpClassSortAndTips()
{
    DataGrid* g = grid(kGrid1);
    const bool vocational = m_variant.vocational;
    QStringList columns;
    for (const auto& c : g->model().columns())
        columns.append(c.name);
    for (const platform::grid::SortColumn& c : ClassSortColumns(columns, vocational))
        g->setColumnSort(c.field, c.sortable, c.lengthFirst);
    // The base query is built when the grid asks for it and not now, so it reflects the program
    // state at that time.
    g->sortSettings.start = [this, vocational] {
        const BoundQuery q = ClassSortBase(app(), vocational);
        return platform::grid::qt::GridQuery{q.statement, q.params};
    };
    g->sortSettings.refusedMessage = NotSortableMessage();

    auto tip = [](const Tip& t) {
        platform::grid::TipText out;
        out.title = t.title;
        out.text = t.text;
        return out;
    };
    g->headerTip = [this, tip](int column) { return tip(ClassHeaderTip(classColumnName(column))); };
    g->filterTip = [this, tip](int column) { return tip(ClassFilterTip(classColumnName(column))); };
    // The tip appears only in the error column, while no edit is under way, and for a row with
    // findings; otherwise an empty tip is returned. The row is read last, after the cheaper tests.
    g->cellTip = [this, g, tip](int row, int column) {
        if (classColumnName(column) != QStringView(common::kErrorColumn)
            || g->editState() != GridModel::EditState::None || !classRowHasFindings(row))
            return platform::grid::TipText{};
        return tip(ClassErrorCellTip());
    };
}

// The layout is returned without a parent; the caller has to insert it into the window's layout,
// which then owns it. The button placed last is the one setTotalsButtonColour paints.
QHBoxLayout* ClassWindow::classStatusRow()
{
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(statusLabel());
    statusRow->addStretch();
    statusRow->addWidget(filterLabel());
    statusRow->addWidget(wholeFormButton());
    statusRow->addWidget(m_roCommand[0]);
    return statusRow;
}

QFrame* ClassWindow::classLabelFrame()
{
    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QHBoxLayout(frame1);
    frameLayout->setContentsMargins(4, 2, 4, 2);
    frameLayout->addWidget(m_lblKlasse);
    return frame1;
}

void ClassWindow::beginLoad()
{
    core::App& a = app();
    // An accepted close leaves the entry messages suppressed, so loading has to switch them on
    // again or refusals would stay silent.
    m_skipNextCellEdit = false;
    refusals().SuppressEntryMessages = false;
    addSharedKeys();
    common::ui::SurveyToolbar* bar = toolbar();
    bar->insertKey(QStringLiteral("Sort"), QStringLiteral("Kopieren"));
    bar->insertKey(QStringLiteral("Sort"), QStringLiteral("Löschen"));
    bar->insertKey(QStringLiteral("Filter"), QStringLiteral("Adressmerkmal"));
    if (!m_variant.vocational)
        bar->insertKey(QStringLiteral("Export"), QStringLiteral("Import"));
    bar->setKeyEnabled(QStringLiteral("Eintragungshilfen"), a.InternetAvailable >= 1 && !a.TerminalServerMode);
}

// One empty filter text per column stands for "no filter"; filterApplied later replaces the list
// with the grid's texts.
void ClassWindow::startAtFirstClass()
{
    m_classFilterTexts = QStringList();
    for (int i = 0; i < grid(kGrid1)->model().columnCount(); ++i)
        m_classFilterTexts.append(QString());
    grid(kGrid1)->moveFirst();
    // Called directly so that the label and the highlight are right even if moveFirst reports no
    // change of row, as in an empty grid.
    onClassRowChanged(grid(kGrid1)->currentRow());

    // Mode 0 of the check run writes its counts into the class row and
    // marks it as changed, not as checked.
    setCheckRun(
        [](core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView*) {
            // The check is looked up when the run starts, so it may be registered after this
            // window has loaded. Without a registered check nothing happens.
            if (const auto& run = plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::Class])
                run(app, mode);
        },
        QStringLiteral("Satz81"), QStringLiteral("K81SatzID"), QStringLiteral("geaendert"));
}

// lastGrid may be 4 at most, since it indexes the child toolbars. A grid without a definition for
// this variant is skipped and gets no ClassChildGrid.
void ClassWindow::addChildGrids(ClassChildGrid::Window window, int lastGrid,
                                const std::function<void(int)>& refreshSums)
{
    const QVector<ChildGridDef> defs = ClassChildGrids(m_variant.vocational);
    window.commitClassGrid = [this] { return core::ui::CommitOrStop(app(), grid(kGrid1)); };
    // The list of children is read at the time of the call, so a child created early also reaches
    // those appended after it. The calling grid passes itself as the exception and keeps its own
    // key unchanged.
    window.enableOtherInserts = [this](const ClassChildGrid* except, bool enabled) {
        for (ClassChildGrid* child : std::as_const(m_children))
            if (child != except)
                child->toolbar()->setKeyEnabled(QStringLiteral("Einfügen"), enabled);
    };
    for (int n = 2; n <= lastGrid; ++n) {
        const ChildGridDef* def = FindChildGrid(defs, u"Grid" + QString::number(n));
        if (!def)
            continue;
        // Each child gets its own copy of the callbacks with its grid number bound by value;
        // sharing one would make the grids refresh the same sums.
        ClassChildGrid::Window w = window;
        w.refreshSums = [refreshSums, n] { refreshSums(n); };
        m_children.append(
            new ClassChildGrid(app(), grid(def->grid), m_childBars[n - 2], *def, m_variant.vocational, w, this));
    }
    for (ClassChildGrid* child : std::as_const(m_children))
        child->updateDeleteKey();
}

void ClassWindow::showCopiedClass(int row)
{
    DataGrid* g1 = grid(kGrid1);
    core::ShowReadFailureOf(app(), reopenMainList());
    // The row is held within the list: 0 becomes 1, and 15 in a list of 12 becomes 12. An empty
    // list gives 0, no current row.
    g1->setCurrentRow(std::min(std::max(row, 1), g1->rowCount()));
    bindChildGrids();
}

void ClassWindow::showClassesAfterDeletion(int keep)
{
    DataGrid* g1 = grid(kGrid1);
    core::ShowReadFailureOf(app(), g1->refresh());
    // With keep 5 and three classes left the cursor goes to row 3. After the last class is gone it
    // is 0, and onClassRowChanged(0) falls back to the bare label.
    g1->setCurrentRow(std::min(keep, g1->rowCount()));
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
    onClassRowChanged(g1->currentRow());
    showGridFooterSums(1);
}

// Any answer other than Yes, including a dismissed question, counts as a refusal.
bool ClassWindow::confirmClassDeletion(int count)
{
    core::App& a = app();
    return a.ui.show(DeleteClassesQuestion(a, count)) == platform::ui::Answer::Yes;
}

// afterFilter must hold a function, because it is called without a check. It runs last, when the
// filter texts and the sums of the class grid are already up to date.
void ClassWindow::connectClassGridRows(std::function<void()> afterFilter)
{
    DataGrid* g = grid(kGrid1);
    g->beforeDelete = [this](int, int count) { return deleteSelectedClasses(count); };
    connect(g, &DataGrid::currentRowChanged, this, &ClassWindow::onClassRowChanged);
    connect(g, &DataGrid::filterApplied, this, [this, afterFilter = std::move(afterFilter)] {
        m_classFilterTexts = grid(kGrid1)->appliedFilterTexts();
        showGridFooterSums(1);
        afterFilter();
    });
}

QPushButton* ClassWindow::roCommand(int n) const
{
    return n >= 1 && n <= m_roCommand.size() ? m_roCommand.at(n - 1) : nullptr;
}

common::ui::SurveyToolbar* ClassWindow::childToolbar(int n) const
{
    return n >= 2 && n <= 4 ? m_childBars[n - 2] : nullptr;
}

void ClassWindow::activated()
{
    DataGrid* g1 = grid(kGrid1);
    g1->setFocus();
    HighlightCurrentClass(app(), *g1);
    (void)MarkTotalsButton(app());
}

void ClassWindow::setTotalsButtonColour(quint32 colour)
{
    m_totalsColour = colour;
    m_roCommand[0]->setStyleSheet(u"background-color: " + platform::ui::colorFromWindows(colour).name() + u';');
}

void ClassWindow::requeryClassGridAtFirstRow()
{
    DataGrid* g1 = grid(kGrid1);
    if (g1->rowCount() == 0)
        return;
    core::ShowReadFailureOf(app(), g1->refresh());
    g1->moveFirst();
    onClassRowChanged(g1->currentRow());
}

// The work must be finished when it returns, because the rows are read again immediately
// afterwards. It must not use the grids' rows, which are released meanwhile.
void ClassWindow::whileGridsReleased(const std::function<void()>& work)
{
    releaseRowsForRebuild();
    work();
    rereadRowsAfterRebuild();
}

void ClassWindow::refreshGrid(const QString& name)
{
    SurveyWindow::refreshGrid(name);
    for (int n = 1; n <= 4; ++n)
        if (name == u"Grid" + QString::number(n))
            showGridFooterSums(n);
}

// The read status is handed back and not shown, so the caller reports it; key and sums are brought
// up to date even after a failure.
platform::Status ClassWindow::reopenMainList()
{
    DataGrid* g = grid(kGrid1);
    const BoundQuery list = m_variant.classList(app());
    const platform::Status s = g->bind(*app().db.SurveyDb, list.statement, list.params);
    // The list just bound was not composed with the old filter clause, so keeping it would
    // describe a filter that is no longer in force.
    m_clause = {};
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
    showGridFooterSums(1);
    return s;
}

// Returns false only for a key this window does not know, which includes "Import" in the
// vocational variant. True means handled, even if the command stopped early.
bool ClassWindow::windowCommand(const QString& key)
{
    DataGrid* g1 = grid(kGrid1);
    if (key == u"Kopieren") {
        copyClass();
    } else if (key == u"Löschen") {
        // The grid asks the window's deletion, which removes the classes
        // with their dependants (and at vocational colleges the import
        // log's class entries with the last class).
        core::ui::DeleteRowsOrTell(app(), *g1);
    } else if (key == u"Adressmerkmal") {
        // An unfinished new class is discarded, while a change to a stored class is saved first.
        // If saving fails, the dialog does not open and the entry stays for correction.
        if (g1->editState() == GridModel::EditState::Adding)
            g1->abandonNewRow();
        else if (!g1->commitPendingRow().ok())
            return true;  // the refused row stays pending; the grid said why
        if (shell().showFormModal)
            shell().showFormModal(QStringLiteral("frmAdrvergeben"));
        // The dialog runs outside the grid, so the rows are read again to show what it may have
        // stored.
        core::ShowReadFailureOf(app(), g1->refresh());
        g1->moveFirst();
    } else if (key == u"Import" && !m_variant.vocational) {
        // The build replaces the school's classes and their child rows as
        // one unit of the database files: the grids let go of their tables
        // meanwhile and read them again after.
        whileGridsReleased([this] {
            if (shell().buildClassesFromPupils)
                shell().buildClassesFromPupils();
        });
    } else {
        return false;
    }
    updateRecordStatus();
    return true;
}

// A null value means that there is no class, which callers must tell apart from an id.
QVariant ClassWindow::currentClassId() const
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    if (m_variant.newRowIsNoClass && m_classRowAdding)
        return QVariant();
    return row >= 1 && row <= g1->rowCount() ? g1->cellValue(row, QStringLiteral("K81SatzID")) : QVariant();
}

void ClassWindow::onClassRowChanged(int row)
{
    DataGrid* g1 = grid(kGrid1);
    updateRecordStatus();
    m_lblKlasse->setText(row >= 1 && row <= g1->rowCount() ? classLabelText(row) : QStringLiteral("Klasse "));
    HighlightCurrentClass(app(), *g1);
    // Child grids are bound again only once Grid2 has a database, so cursor moves while the window
    // is still loading leave them alone.
    if (grid(kGrid2)->model().database())
        bindChildGrids();
}

void ClassWindow::keyPressEvent(QKeyEvent* e)
{
    // Esc gives the child toolbars their "Einfügen" back.
    if (e->key() == Qt::Key_Escape)
        for (int i = 0; i < m_variant.toolbarsFreedByEscape; ++i)
            m_childBars[i]->setKeyEnabled(QStringLiteral("Einfügen"), true);
    // The key is passed on after the toolbars are freed, so the base window still handles Esc
    // itself.
    SurveyWindow::keyPressEvent(e);
}

void ClassWindow::closeEvent(QCloseEvent* e)
{
    // What is stored on the way out is checked without messages; an entry
    // refused then is named by the question whether to leave without it.
    refusals().SuppressEntryMessages = true;
    // The base class decides whether the window may close. If it refuses, messages are switched on
    // again and none of the closing steps below run.
    SurveyWindow::closeEvent(e);
    if (!e->isAccepted()) {
        refusals().SuppressEntryMessages = false;
        return;
    }
    if (m_closed)
        return;
    // Set before the steps, so that a further close event arriving during them, for instance while
    // the message is open, does not start them twice.
    m_closed = true;
    core::App& a = app();
    // A failure is shown but does not keep the window open: the event is already accepted, and
    // afterClosed still runs.
    if (const platform::Status s = CloseClassWindowSteps(a, m_variant.vocational); !s.ok()) {
        platform::ui::Message m;
        m.text = s.error().description;
        m.title = QStringLiteral("KLD323");
        m.icon = platform::ui::Icon::Critical;
        a.ui.show(m);
    }
    afterClosed();
    for (const QString& name : {kGrid2, kGrid3})
        if (grid(name)->editState() == GridModel::EditState::Adding)
            grid(name)->abandonNewRow();
}

}  // namespace surveys::kld::ui
