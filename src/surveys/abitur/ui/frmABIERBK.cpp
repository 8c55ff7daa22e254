/*
 * Runs an editable list of candidates whose lists, checks and colours follow each row's own data,
 * from opening to closing. The constructor builds the toolbar and buttons, then binds the grid and
 * hangs its handlers on it, and finishes loading last, because that step needs a grid already set
 * up. Typed text passes keyDown, validateCell and beforeStore before a row is written.
 * m_rememberedStructure carries the last structure entered from validation to structureOf, on
 * which cell lists and checks depend. The three finding counts HFehler, MFehler and Hinweis decide
 * picture, row colour and highlight alike.
 */
#include "surveys/abitur/ui/frmABIERBK.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/ui/GridCommit.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "surveys/abitur/ExaminationResults.h"
#include "surveys/abitur/VocationalExamination.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/FilterBar.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace surveys::abitur::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;
using platform::ui::Icon;

frmABIERBK::frmABIERBK(core::App& app, common::SurveyShell shell, QWidget* parent)
    : ExaminationWindow(app, std::move(shell), QString::fromUtf16(kVocationalExaminationWindow), parent)
{
    setProperty("helpContext", kVocationalExaminationHelpId);
    buildToolbar({QStringLiteral("Zum ersten Satz"), QStringLiteral("Zum letzten KSatz")});
    // The flag belongs to the app and outlives a window, so it is reset before this grid takes any
    // input.
    app.forms.GridInputRejected = false;
    createCommandButtons(QStringLiteral("Schülersummen"), QStringLiteral("frmABIKOMBI_SU_B"),
                         QStringLiteral("frmABI_SCD012_Abgleich_B"));
    connect(m_command3, &QPushButton::clicked, this, [this] {
        DataGrid* g = grid(kGrid1);
        if (g->rowCount() == 0)
            return;
        // Renumbering reads the grid again, so a row still being typed has to be stored first. If
        // that fails, nothing is renumbered.
        if (g->editState() != GridModel::EditState::None && !g->commitPendingRow().ok())
            return;
        renumber();
        if (this->shell().checkSelectedBeleg)
            this->shell().checkSelectedBeleg();
    });
    // The findings of the whole form are stored under "Abi gesamt"; Ids
    // compare without regard to case.
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        if (this->shell().showErrorWindow)
            this->shell().showErrorWindow(kExaminationBeleg, QStringLiteral("ABI gesamt"));
    });

    setUpGrid1();
    finishLoad();
}

frmABIERBK::~frmABIERBK() = default;

// A filled cell wins. Only a blank one falls back on the structure last entered, so a new row gets
// fitting lists before its X93SGL cell holds anything.
QString frmABIERBK::structureOf(int row) const
{
    const QString cell = grid(kGrid1)->cellText(row, QStringLiteral("X93SGL")).trimmed();
    return cell.isEmpty() ? m_rememberedStructure : cell;
}

void frmABIERBK::setUpGrid1()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    bindGrid1({VocationalExaminationListStatement(), VocationalExaminationColumns(), {QStringLiteral("X93SLN")},
               VocationalPictureFiles(a.options.RedWeaknessColours), VocationalFilterParameters()});

    // The handler already on the grid is kept and run first, so whatever is set below is laid over
    // its style.
    auto base = g->rowDrawn;
    g->rowDrawn = [this, base](int row, platform::grid::RowStyle& style) {
        if (base)
            base(row, style);
        DataGrid* g1 = grid(kGrid1);
        const GridModel& model = g1->model();
        const int error = model.columnIndex(kErrorColumnName);
        // A Null count turns into 0 through toInt, so a row without stored counts is drawn like
        // one without findings.
        const int hard = g1->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g1->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hints = g1->cellValue(row, QStringLiteral("Hinweis")).toInt();
        if (error >= 0)
            style.picture[error] = VocationalExaminationPicture(hard, must, hints);
        if (hard != 0 || must != 0 || hints != 0) {
            const QColor colour =
                colorFromWindows(common::FindingsRowColour(hard, must, hints, app().options.RedWeaknessColours));
            for (int i = 0; i < style.background.size(); ++i)
                if (i != error)
                    style.background[i] = colour;
        }
        // This has to follow the row colour. With counts 0, 1, 0 the loop colours all columns but
        // the findings one, and the read-only number then goes back to the button colour.
        const int number = model.columnIndex(QStringLiteral("X93SLN"));
        if (number >= 0)
            style.background[number] = QApplication::palette().color(QPalette::Button);
    };
    // The filter row belongs to no candidate, so its lists depend on the column alone.
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        list.take(VocationalFilterList(app(), grid(kGrid1)->model().column(column).name), app().db.KeyTablesDb.get());
    };
    // The structure is worked out whenever this handler runs, so a list follows an X93SGL entry
    // made earlier in the same row.
    g->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
        list.take(FillVocationalValueList(app(), grid(kGrid1)->model().column(column).name, structureOf(row)),
                  app().db.KeyTablesDb.get());
    };
    // The structure is remembered before the check, so structureOf already knows it while the cell
    // is blank: typing "ab" into an empty X93SGL makes the check run with "AB". It stays
    // remembered even if the entry is refused. The value is written back only on acceptance, and
    // Null is checked as empty text.
    g->validateCell = [this](int row, const QString& column, QVariant& value) {
        QString text = value.isNull() ? QString() : value.toString();
        if (column.compare(u"X93SGL", Qt::CaseInsensitive) == 0)
            m_rememberedStructure = text.toUpper();
        if (!ValidateVocationalCell(app(), refusals(), column, text, structureOf(row)))
            return false;
        value = text;
        return true;
    };
    // Capitals as they are typed; Enter keeps the grid's own behaviour.
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        // Keys without text, such as the arrows, and keys pressed outside an editor pass through
        // unchanged.
        if (!key.inEditor || key.column < 0 || key.text.isEmpty())
            return false;
        const QString name = grid(kGrid1)->model().column(key.column).name;
        if (name.compare(u"X93SGL", Qt::CaseInsensitive) == 0 || name.compare(u"X93ABGART", Qt::CaseInsensitive) == 0)
            key.text = key.text.toUpper();
        return false;
    };
    g->beforeInsert = [] { return true; };
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state == GridModel::EditState::Adding) {
            // A new row has a blank structure cell, so without this its lists would be narrowed to
            // the structure of a candidate edited before.
            m_rememberedStructure.clear();
            toolbar()->setKeyEnabled(QStringLiteral("Abbrechen"), true);
        } else if (state == GridModel::EditState::None) {
            // No edit is open any more, however it ended, so there is nothing left to cancel.
            m_insertPending = false;
            toolbar()->setKeyEnabled(QStringLiteral("Abbrechen"), false);
        }
    });
    // The last chance to fill in or change values before the row is written; adding tells a new
    // candidate from a changed one.
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) {
        return CompleteVocationalRow(app(), adding, values);
    };
    // Tied to the stored row, not to typing, so an abandoned edit marks nothing as edited.
    connect(g, &DataGrid::rowStored, this, [this](int, bool) {
        MarkExaminationEdited(app());
        updateRecordStatus();
    });
    // The first half of a deletion: the candidates' numbers are noted while their rows still
    // exist, and afterRowsDeleted needs them once the rows are gone.
    g->beforeDelete = [this](int, int count) { return confirmDelete(count);
    };
    connect(g, &DataGrid::afterDelete, this, [this](int count) { afterRowsDeleted(count); });
    connect(g, &DataGrid::cellClicked, this, [this](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        if (g1->model().column(column).name != kErrorColumnName)
            return;
        // With all three counts at 0 there is nothing to show and the click has no effect.
        // Otherwise the row's number selects the findings to open.
        const bool any = g1->cellValue(row, QStringLiteral("HFehler")).toInt() != 0
                         || g1->cellValue(row, QStringLiteral("MFehler")).toInt() != 0
                         || g1->cellValue(row, QStringLiteral("Hinweis")).toInt() != 0;
        if (any && shell().showErrorWindow)
            shell().showErrorWindow(kExaminationBeleg, g1->cellText(row, QStringLiteral("X93SLN")));
    });
    connect(g, &DataGrid::currentRowChanged, this, [this](int) {
        updateRecordStatus();
        setExamHighlightColour(true);
    });
    g->view()->installEventFilter(this);
    // A failed save is shown and the row stays pending.
    connect(g, &DataGrid::rowError, this, [this](platform::grid::qt::GridAction, const platform::Error& e) {
        showGridError(e);
    });
    // An empty list opens on a new row. This waits until the handlers above are connected, so that
    // starting the row also enables Abbrechen.
    if (g->rowCount() == 0 && a.db.SurveyDb)
        core::ui::AddRowOrTell(app(), *g);
    // An empty grid depends on this plain colour, since setExamHighlightColour returns at once
    // when there are no rows.
    m_highlight = colorFromWindows(kExaminationHighlight);
    g->setHighlightColours(m_highlight, Qt::black);
}

void frmABIERBK::setExamHighlightColour(bool despiteSelection)
{
    DataGrid* g = grid(kGrid1);
    if (g->rowCount() == 0)
        return;
    QColor colour = colorFromWindows(kExaminationHighlight);
    const int row = g->currentRow();
    // Grid rows count from 1. With three rows selected and MFehler 2 in the current one, the plain
    // colour stays when despiteSelection is false, and the colour of the findings is used when it
    // is true.
    if ((despiteSelection || g->selectedRows().size() <= 1) && row >= 1 && row <= g->rowCount()) {
        const int hard = g->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hints = g->cellValue(row, QStringLiteral("Hinweis")).toInt();
        if (hard != 0 || must != 0 || hints != 0)
            colour = colorFromWindows(common::FindingsRowColour(hard, must, hints, app().options.RedWeaknessColours));
    }
    m_highlight = colour;
    g->setHighlightColours(colour, Qt::black);
}

void frmABIERBK::showEvent(QShowEvent* event)
{
    ExaminationWindow::showEvent(event);
    grid(kGrid1)->setFocus();
    setExamHighlightColour(false);
}

// Only recolours the highlight and hands the event on in every case, so the view's own focus
// handling still takes place.
bool frmABIERBK::eventFilter(QObject* watched, QEvent* event)
{
    DataGrid* g = grid(kGrid1);
    if (watched == g->view() && event->type() == QEvent::FocusIn) {
        setExamHighlightColour(false);
    } else if (watched == g->view() && event->type() == QEvent::FocusOut) {
        // Losing the focus leaves a pending row as it is; with rows
        // selected the highlight stays.
        if (!g->isAncestorOf(QApplication::focusWidget()) && g->selectedRows().size() <= 1)
            setExamHighlightColour(false);
    }
    return ExaminationWindow::eventFilter(watched, event);
}

platform::Status frmABIERBK::reopenMainList()
{
    DataGrid* g = grid(kGrid1);
    if (!app().db.SurveyDb)
        return {};
    // Read before binding, which loads the list anew and may lose the position.
    const int row = g->currentRow();
    const common::ListQuery q = common::ResetList(VocationalFilterParameters(), app().school.CurrentSchoolNumber);
    g->sortState().clear();
    const platform::Status done = g->bind(*app().db.SurveyDb, q.statement, q.params);
    // A position past the end moves to the last row: 12 becomes 9 when nine rows remain, and 0
    // becomes 1. The test for rows is needed because std::clamp requires its lower bound not to
    // exceed the upper one.
    if (g->rowCount() > 0)
        g->setCurrentRow(std::clamp(row, 1, g->rowCount()));
    return done;
}

void frmABIERBK::closeEvent(QCloseEvent* event)
{
    // The base class decides first. If the close is refused, the window stays open and the grid
    // must remain bound as it was.
    SurveyWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Closing goes on whatever fails here, said once; no row is removed.
    DataGrid* g = grid(kGrid1);
    core::App& a = app();
    if (a.db.SurveyDb && g->rowCount() > 0) {
        // Statement and parameters are copied before unbinding, because the same list is bound
        // again below. The grid lets go of its rows while the numbers are rewritten and then reads
        // the new ones.
        const QString statement = g->model().statement();
        const QVariantList params = g->model().params();
        g->model().unbind();
        core::ShowFailureOf(a, QStringLiteral("Fehler beim Auffüllen der Prüflingsnummern"), PadCandidateNumbers(a));
        core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, statement, params));
    }
}

}  // namespace surveys::abitur::ui
