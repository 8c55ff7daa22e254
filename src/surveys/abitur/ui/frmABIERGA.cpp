/*
 * Runs an editable list of candidates in which entries are checked cell by cell, completed when
 * the row is stored, and coloured by the row's findings. The constructor tidies the data before
 * the grid is bound, and the entry rules are attached before an empty list starts its first row.
 * m_remembered carries what was typed into the checks and is emptied on a cell move and after a
 * new row is stored. m_deleteDeclined keeps the latest answer to the delete question until the
 * window closes. Closing finishes the results, reads the list again and takes back the menu items
 * shown at opening.
 */
#include "surveys/abitur/ui/frmABIERGA.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "core/ui/WindowHelpers.h"
#include "core/ui/GridCommit.h"
#include "surveys/abitur/ExaminationEntry.h"
#include "surveys/abitur/ExaminationResults.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/FilterBar.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace surveys::abitur::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;
using platform::ui::Icon;

namespace {

// The counts of a row's findings (Null counts as none).
struct Counts {
    int hard = 0;
    int must = 0;
    int hints = 0;
    bool any() const { return hard != 0 || must != 0 || hints != 0; }
};

// Rows count from 1, and a row outside the list has no findings: with five rows, 0 and 6 both give
// three zeros. Callers can therefore pass currentRow() without testing it, even for an empty grid.
Counts CountsOf(const DataGrid* g, int row)
{
    if (row < 1 || row > g->rowCount())
        return {};
    return {g->cellValue(row, QStringLiteral("HFehler")).toInt(), g->cellValue(row, QStringLiteral("MFehler")).toInt(),
            g->cellValue(row, QStringLiteral("Hinweis")).toInt()};
}

// Asked of the palette at every call instead of being kept, so a changed colour scheme shows at
// the next drawing.
QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

}  // namespace

frmABIERGA::frmABIERGA(core::App& app, common::SurveyShell shell, QWidget* parent)
    : ExaminationWindow(app, std::move(shell), QStringLiteral("frmABIERGA"), parent)
{
    setProperty("helpContext", kExaminationHelpId);

    buildToolbar({QStringLiteral("Zum erstenSatz"), QStringLiteral("Zum letzten Satz")});
    // closeEvent hides the same three items under the same condition, so the two lists have to be
    // changed together.
    if (OffersTrackFillItems(app.school) && this->shell().setMenuItemVisible)
        for (const char16_t* item : {u"mnuStrGy8GY9", u"mnuGY8füllen", u"mnuGY9füllen"})
            this->shell().setMenuItemVisible(QString::fromUtf16(item), true);

    // This has to come before setUpGrid1, so that the grid reads the data as this step leaves
    // them.
    if (app.db.SurveyDb)
        core::ReorganiseData(app, 3);
    app.forms.GridInputRejected = false;
    createCommandButtons(SumsButtonCaption(app.school), QStringLiteral("frmABIKOMBI_SU_A"),
                         QStringLiteral("frmABI_SCD012_Abgleich_A"));
    connect(m_command3, &QPushButton::clicked, this, &frmABIERGA::renumberAndCheck);
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        if (this->shell().showErrorWindow)
            this->shell().showErrorWindow(kExaminationBeleg, QString::fromUtf16(kExaminationWholeFormId));
    });

    setUpGrid1();
    finishLoad();
}

frmABIERGA::~frmABIERGA() = default;

// Returns the id that the constructor also sets as the helpContext property; both must stay the
// same.
int frmABIERGA::helpContext() const
{
    return kExaminationHelpId;
}

// --- set-up ----------------------------------------------------------------

void frmABIERGA::setUpGrid1()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    // Binding comes first because the handlers below look up columns by name in the bound model.
    // Columns and locked columns both depend on the school.
    bindGrid1({ExaminationListStatement(), ExaminationColumns(a.school), LockedExaminationColumns(a.school),
               ExaminationPictureFiles(a.options.RedWeaknessColours), ExaminationFilterParameters()});

    // The colours of a row by its worst finding; the number and, but at
    // adult-education colleges, the track mark are never typed into.
    auto base = g->rowDrawn;
    g->rowDrawn = [this, base](int row, platform::grid::RowStyle& style) {
        // The earlier handler runs first, so the picture and colours set here have the last word.
        if (base)
            base(row, style);
        DataGrid* g1 = grid(kGrid1);
        const GridModel& model = g1->model();
        const int error = model.columnIndex(kErrorColumnName);
        const Counts c = CountsOf(g1, row);
        if (error >= 0)
            style.picture[error] = ExaminationPicture(c.hard, c.must, c.hints);
        if (c.any()) {
            const QColor colour = colorFromWindows(
                common::FindingsRowColour(c.hard, c.must, c.hints, app().options.RedWeaknessColours));
            for (QColor& b : style.background)
                b = colour;
        }
        // The button colour goes on after the row colour, or a finding would make locked cells
        // look editable. With counts 0, 2, 0 the whole row is coloured, then X93SLN and, where
        // locked, X93BKZ turn back, while the findings cell keeps its colour.
        const QColor face = ButtonFace();
        for (const char* locked : {"X93SLN", "X93BKZ"}) {
            if (QLatin1String(locked) == QLatin1String("X93BKZ") && app().school.IsAdultEducationCollege)
                continue;
            const int i = model.columnIndex(QLatin1String(locked));
            if (i >= 0)
                style.background[i] = face;
        }
        // Without findings there is nothing to click on, so this cell looks like a locked one.
        if (error >= 0 && !c.any())
            style.background[error] = face;
    };
    // The tip appears under the same conditions as those on which a click opens the error window;
    // an empty TipText stands for no tip.
    g->cellTip = [this](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        if (g1->model().column(column).name != kErrorColumnName || !CountsOf(g1, row).any())
            return platform::grid::TipText{};
        return platform::grid::TipText{QStringLiteral("Info"), QStringLiteral("Klick öffnet das Fehlerfenster.")};
    };
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        list.take(ExaminationFilterList(app(), grid(kGrid1)->model().column(column).name), app().db.KeyTablesDb.get());
    };

    // New rows: from the toolbar always, past the last row only after a
    // complete last candidate.
    g->beforeInsert = [this] {
        if (m_toolbarInsert)
            return true;
        return MayStartNewRow(app(), grid(kGrid1)->rowCount());
    };
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state == GridModel::EditState::Adding) {
            // Set from the state of the grid, so a row begun by typing counts as pending just like
            // one begun from the toolbar.
            m_insertPending = true;
            toolbar()->setKeyEnabled(QStringLiteral("Abbrechen"), true);
        } else if (state == GridModel::EditState::None) {
            m_insertPending = false;
            toolbar()->setKeyEnabled(QStringLiteral("Abbrechen"), false);
        }
    });
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) {
        return CompleteExamRow(app(), adding, values);
    };
    connect(g, &DataGrid::rowStored, this, [this](int, bool wasNew) {
        // What was remembered belongs to the finished candidate and must not enter the checks of
        // the next. After a change to an existing row it stays until the next cell move.
        if (wasNew)
            m_remembered.forget();
        MarkExaminationEdited(app());
        updateRecordStatus();
    });
    // The handlers attached here must be in place before the empty list below starts its first
    // row.
    setUpEntryRules();

    // Deleting: the question, then only the deleted candidates' findings go.
    g->beforeDelete = [this](int, int count) {
        // The answer is kept beyond this call because closeEvent passes it on. A later delete
        // overwrites it, so only the latest answer counts.
        m_deleteDeclined = !confirmDelete(count);
        return !m_deleteDeclined;
    };
    connect(g, &DataGrid::afterDelete, this, [this](int count) { afterRowsDeleted(count); });

    connect(g, &DataGrid::cellClicked, this, [this](int row, int column) {
        if (grid(kGrid1)->model().column(column).name == kErrorColumnName)
            (void)showRowErrors(row);
    });
    // A double click works in any column, a single click only in the findings column. Rows without
    // findings are turned away inside showRowErrors, and its result is not needed here.
    connect(g, &DataGrid::cellDoubleClicked, this, [this](int row, int) { (void)showRowErrors(row); });
    connect(g, &DataGrid::currentRowChanged, this, [this](int) {
        updateRecordStatus();
        setExamHighlightColour();
    });
    connect(g, &DataGrid::rowError, this, [this](platform::grid::qt::GridAction, const platform::Error& e) {
        showGridError(e);
    });
    g->view()->installEventFilter(this);

    // An empty school opens on a new row.
    if (g->rowCount() == 0 && a.db.SurveyDb) {
        // Treats this row like one from the toolbar, so beforeInsert lets it through without
        // asking MayStartNewRow. The flag is lowered at once, or later rows typed past the end
        // would skip that question too.
        m_toolbarInsert = true;
        core::ui::AddRowOrTell(app(), *g);
        m_toolbarInsert = false;
    }
    // The starting colour until a row with findings becomes current; an empty grid keeps it, as
    // setExamHighlightColour does nothing without rows.
    m_highlight = colorFromWindows(kExaminationHighlight);
    g->setHighlightColours(m_highlight, Qt::black);
}

// --- entry rules ---------------------------------------------------------------

void frmABIERGA::setUpEntryRules()
{
    DataGrid* g = grid(kGrid1);
    g->cellList = [this](int, int column, platform::grid::qt::DropDownList& list) {
        list.take(FillExamValueList(app(), grid(kGrid1)->model().column(column).name), app().db.KeyTablesDb.get());
    };
    // A cell about to be edited starts with nothing remembered.
    g->beforeCellMove = [this](int, int, int, int) {
        m_remembered.forget();
        // The move itself is never held back here; refusing an entry is left to validateCell.
        return true;
    };
    g->validateCell = [this](int row, const QString& column, QVariant& value) {
        const QString upper = column.toUpper();
        // SubjectPosition gives 0 for a column that holds no subject. Columns outside this set are
        // accepted as typed and are not remembered either.
        const bool ruled = SubjectPosition(upper) > 0 || upper == u"X93NOTE" || upper == u"X93STAT"
                           || upper == u"X93BKZ" || upper == u"X93SGL" || upper == u"X93GEB" || upper == u"X93MW"
                           || upper == u"X93NAT";
        if (!ruled)
            return true;
        QString text = value.isNull() ? QString() : value.toString();
        // Remembered before the check, so that ValidateExamCell sees this entry together with the
        // earlier ones.
        m_remembered.remember(column, text);
        DataGrid* g1 = grid(kGrid1);
        ExamRowCells cells;
        // The check gets all four subjects of the row, not just the edited one, so that it can
        // compare them. X93F1 goes to subjects[0] and X93F4 to subjects[3]; the text being typed
        // travels separately.
        for (int p = 1; p <= 4; ++p)
            cells.subjects[p - 1] = g1->cellText(row, QStringLiteral("X93F%1").arg(p));
        cells.status = g1->cellText(row, QStringLiteral("X93STAT"));
        if (!ValidateExamCell(app(), refusals(), column, text, m_remembered, cells))
            return false;
        // Reached only on acceptance, so a refused entry leaves the value as it came in.
        value = text;
        return true;
    };
    // The subject data of a chosen list row go into the row at once.
    connect(g, &DataGrid::cellListPicked, this, [this](int row, int column, const QStringList& entry) {
        DataGrid* g1 = grid(kGrid1);
        GridModel& m = g1->model();
        const int p = SubjectPosition(m.column(column).name);
        // Nothing is written unless a row is being edited. A pick in X93F2 puts part 1 of the
        // chosen list row, counted from 0, into X93F2A and part 3 into X93F2T; a part that is
        // missing gives an empty text. The model counts rows from 0 and the grid from 1, hence row
        // - 1.
        if (p == 0 || m.editState() == GridModel::EditState::None)
            return;
        (void)m.setCellValue(row - 1, m.columnIndex(QStringLiteral("X93F%1A").arg(p)), entry.value(1));
        (void)m.setCellValue(row - 1, m.columnIndex(QStringLiteral("X93F%1T").arg(p)), entry.value(3));
    });
    // Works beside the handler for the same signal in setUpGrid1; both run. A new candidate must
    // not be checked against the status of the one before.
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state == GridModel::EditState::Adding)
            m_remembered.status.clear();
    });
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        // Enter is tried first, and once it is taken the handler ends there, so the text step
        // below sees only other keys.
        if (core::ui::EnterInCellToTab(key.key, key.inEditor))
            return true;
        if (key.inEditor && key.column >= 0 && !key.text.isEmpty())
            key.text = ExamTypedText(app(), grid(kGrid1)->model().column(key.column).name, key.text);
        return false;
    };
}

// --- numbers -----------------------------------------------------------------

void frmABIERGA::renumberAndCheck()
{
    DataGrid* g = grid(kGrid1);
    if (g->rowCount() == 0)
        return;
    // The order matters: store the open row, number anew, then check. A row that cannot be stored
    // stops everything, so the check does not run on half-finished numbering.
    if (g->editState() != GridModel::EditState::None && !g->commitPendingRow().ok())
        return;
    renumber();
    if (shell().checkSelectedBeleg)
        shell().checkSelectedBeleg();
}

// --- errors and colours --------------------------------------------------------

bool frmABIERGA::showRowErrors(int row)
{
    // True means that the row has findings, not that a window was opened: the result is the same
    // when the shell offers no error window. A row outside the list gives false.
    DataGrid* g = grid(kGrid1);
    if (!CountsOf(g, row).any())
        return false;
    if (shell().showErrorWindow)
        shell().showErrorWindow(kExaminationBeleg, g->cellText(row, QStringLiteral("X93SLN")));
    return true;
}

void frmABIERGA::setExamHighlightColour()
{
    DataGrid* g = grid(kGrid1);
    if (g->rowCount() == 0)
        return;
    QColor colour = colorFromWindows(kExaminationHighlight);
    // With two or more rows selected the plain colour stays, whatever the current row holds. With
    // one row selected and counts 1, 0, 0 the highlight takes the colour of the findings, so it
    // does not hide them.
    if (g->selectedRows().size() <= 1) {
        const Counts c = CountsOf(g, g->currentRow());
        if (c.any())
            colour = colorFromWindows(
                common::FindingsRowColour(c.hard, c.must, c.hints, app().options.RedWeaknessColours));
    }
    m_highlight = colour;
    g->setHighlightColours(colour, Qt::black);
}

// --- keys --------------------------------------------------------------------

platform::Status frmABIERGA::reopenMainList()
{
    DataGrid* g = grid(kGrid1);
    if (!app().db.SurveyDb)
        return {};
    const common::ListQuery q = common::ResetList(ExaminationFilterParameters(), app().school.CurrentSchoolNumber);
    // Cleared before binding, so that an old sort order is not carried over to the reset list.
    g->sortState().clear();
    return g->bind(*app().db.SurveyDb, q.statement, q.params);
}

void frmABIERGA::showEvent(QShowEvent* event)
{
    SurveyWindow::showEvent(event);
    grid(kGrid1)->setFocus();
    // Called directly as well as from the focus handler, because a window that is not yet active
    // may not receive its FocusIn until later.
    setExamHighlightColour();
}

// Moving from the grid to another control of the window is what stores a pending row here. The
// event type is tested before the cast, since only focus events are QFocusEvents. A failed store
// skips the recolouring, but the event is still passed on to the base class.
bool frmABIERGA::eventFilter(QObject* watched, QEvent* event)
{
    DataGrid* g = grid(kGrid1);
    if (watched == g->view() && event->type() == QEvent::FocusOut) {
        // Only a move of the focus within the window counts: a message box,
        // another window, the grid's own cell editor or filter row leave the
        // row being typed as it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool counts = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (counts && !g->isAncestorOf(QApplication::focusWidget())) {
            // A row that cannot be stored (the grid's handler said why)
            // takes the focus back.
            if (!core::ui::CommitOrStop(app(), g))
                return SurveyWindow::eventFilter(watched, event);
            if (g->selectedRows().size() <= 1)
                setExamHighlightColour();
        }
    } else if (watched == g->view() && event->type() == QEvent::FocusIn) {
        setExamHighlightColour();
    }
    return SurveyWindow::eventFilter(watched, event);
}

void frmABIERGA::closeEvent(QCloseEvent* event)
{
    DataGrid* g = grid(kGrid1);
    // Taken before the base class handles the close, while the grid still stands on the user's
    // row; empty when there is no current row.
    const QString current =
        g->rowCount() > 0 && g->currentRow() >= 1 ? g->cellText(g->currentRow(), QStringLiteral("X93SLN")) : QString();
    SurveyWindow::closeEvent(event);
    // A refused close ends here, so the results stay unfinished and the menu items remain visible
    // for the open window.
    if (!event->isAccepted())
        return;
    // Closing goes on whatever fails here, said once.
    core::App& a = app();
    if (a.db.SurveyDb) {
        // Copied first, because bind is called on the same grid whose model supplies them. The
        // list is read again after the closing work, so it shows what that work changed, and a
        // failure in the first step does not keep the second from running.
        const QString statement = g->model().statement();
        const QVariantList params = g->model().params();
        core::ShowFailureOf(a, QStringLiteral("Fehler beim Abschließen der Prüfungsergebnisse"),
                            CloseExaminationResults(a, m_deleteDeclined, current));
        core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, statement, params));
    }
    // Stands outside the database test, so the items disappear even when no survey database is
    // open.
    if (OffersTrackFillItems(a.school) && shell().setMenuItemVisible)
        for (const char16_t* item : {u"mnuStrGy8GY9", u"mnuGY8füllen", u"mnuGY9füllen"})
            shell().setMenuItemVisible(QString::fromUtf16(item), false);
}

}  // namespace surveys::abitur::ui
