/*
 * Provides the shared behaviour of a window that shows Abitur examination results in one editable
 * grid: toolbar, command buttons, layout, data binding and row commands. The constructor adds the
 * grid, bindGrid1 fills it, and createCommandButtons must have run before finishLoad, which lays
 * the controls out and renumbers the rows. Deleting runs in two steps: confirmDelete notes the
 * candidates' keys, and afterRowsDeleted uses them to remove their findings. Renumbering works on
 * the database with the grid unbound and then binds it again.
 */
#include "surveys/abitur/ui/ExaminationWindow.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/ui/GridCommit.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "surveys/abitur/ExaminationResults.h"
#include "surveys/common/ui/FilterBar.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace surveys::abitur::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

ExaminationWindow::ExaminationWindow(core::App& app, common::SurveyShell shell, const QString& formName,
                                     QWidget* parent)
    : SurveyWindow(app, std::move(shell), formName, parent)
{
    setWindowTitle(QStringLiteral("Abiturprüfungsergebnisse"));
    // Done in the constructor because grid1 and the methods that use it look the grid up under
    // this key.
    addGrid(kGrid1);
}

ExaminationWindow::~ExaminationWindow() = default;

// Numbers run from 1 to 3; any other number gives null, so callers with a variable number have to
// test the result.
QPushButton* ExaminationWindow::commandButton(int number) const
{
    return number == 1 ? m_command1 : number == 2 ? m_command2 : number == 3 ? m_command3 : nullptr;
}

DataGrid* ExaminationWindow::grid1() const
{
    return grid(kGrid1);
}

// The first argument of addKey is the name by which windowCommand recognises a key, so renaming
// one here means changing the comparison there too. Keys it does not handle, such as "Exit" or
// "Sort", make it return false.
void ExaminationWindow::buildToolbar(const ToolbarTips& tips)
{
    common::ui::SurveyToolbar* bar = toolbar();
    bar->addKey(QStringLiteral("Exit"), QStringLiteral("Beenden"), QStringLiteral("Abiturprüfungsergebnisse schließen"));
    bar->addSeparator();
    bar->addSeparator();
    bar->addRecordKeys(tips.firstRecord, QStringLiteral("Vor"), tips.lastRecord);
    bar->addKey(QStringLiteral("Kopieren"), {}, QStringLiteral("Satz kopieren"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Sort"), QStringLiteral("Sortieren"), QStringLiteral("Standardsortierung"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Eintragungshilfen"), {}, QStringLiteral("Zu den Eintragungshilfen/Schlüsseltabellen"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Filter"), {}, QStringLiteral("Filterleiste ein- / ausblenden"));
    bar->addKey(QStringLiteral("FilterMitCombo"), QStringLiteral("Filter mit Auswahl"),
                QStringLiteral("Comboboxen für Filter ein- / ausschalten"));
    bar->addKey(QStringLiteral("FilterAus"), QStringLiteral("Filter aus"), QStringLiteral("Filter ausschalten"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("drucken"), QStringLiteral("Drucken"), QStringLiteral("Abiturprüfungsergebnisse drucken"));
    bar->addKey(QStringLiteral("Info"), {}, QStringLiteral("Informationen"));
    bar->setKeyVisible(QStringLiteral("Info"), false);
    // The help key needs an internet connection and stays off in terminal server mode, even when a
    // connection exists.
    bar->setKeyEnabled(QStringLiteral("Eintragungshilfen"), app().InternetAvailable >= 1 && !app().TerminalServerMode);
    bar->setKeyEnabled(QStringLiteral("Abbrechen"), false);
}

void ExaminationWindow::createCommandButtons(const QString& sumsCaption, const QString& sumsForm,
                                             const QString& reconcileForm)
{
    m_command1 = new QPushButton(sumsCaption, this);
    m_command1->setObjectName(QStringLiteral("roCommand1"));
    m_command2 = new QPushButton(QStringLiteral("Abgleich SCD012"), this);
    m_command2->setObjectName(QStringLiteral("roCommand2"));
    m_command3 = new QPushButton(QStringLiteral("Neu nummerieren"), this);
    m_command3->setObjectName(QStringLiteral("roCommand3"));
    // The form name is captured by value, because the click comes long after this function has
    // returned. The shell's function is tested first, since calling an empty one would fail; the
    // click then does nothing.
    connect(m_command1, &QPushButton::clicked, this, [this, sumsForm] {
        if (this->shell().showFormModal)
            this->shell().showFormModal(sumsForm);
    });
    connect(m_command2, &QPushButton::clicked, this, [this, reconcileForm] {
        if (this->shell().showFormModal)
            this->shell().showFormModal(reconcileForm);
    });
}

// Needs the buttons created and the grid bound beforehand. An empty grid is neither renumbered nor
// moved.
void ExaminationWindow::finishLoad()
{
    placeControls();
    DataGrid* g = grid(kGrid1);
    if (g->rowCount() > 0) {
        renumber();
        // Must follow renumber, which rebinds the grid and puts back the row that was current
        // before.
        g->moveFirst();
    }
    updateRecordStatus();
    updateWholeFormButton(QString::fromUtf16(kExaminationWholeFormId));
}

void ExaminationWindow::placeControls()
{
    // Passing the window installs this as its layout. A widget takes only one, so the function may
    // run once per window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(toolbar());
    top->addWidget(filterLabel());
    top->addStretch();
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_command1);
    buttons->addWidget(m_command2);
    buttons->addWidget(m_command3);
    buttons->addStretch();
    buttons->addWidget(wholeFormButton());
    layout->addLayout(buttons);
    // The stretch factor of 1 gives the grid the spare height, while the rows above and below keep
    // theirs.
    layout->addWidget(grid1(), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(statusLabel());
    bottom->addStretch();
    layout->addLayout(bottom);
}

// Prepares grid and pictures and returns the icons for the caller's own use. Without an open
// survey database the columns and settings are still made, just without data.
QVector<QIcon> ExaminationWindow::bindGrid1(const GridBinding& binding)
{
    core::App& a = app();
    DataGrid* g = grid1();
    g->suspendDrawing();
    // The statement must have one placeholder, for the current school number. A failed read is
    // shown to the user and the set-up goes on.
    if (a.db.SurveyDb)
        core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, binding.statement, {a.school.CurrentSchoolNumber}));
    setUpGrid(g, binding.columns);
    for (const QString& locked : binding.readOnlyColumns)
        g->setColumnReadOnly(locked, true);
    const QVector<QIcon> pictures = common::ui::PictureIcons(a.paths.ProgramDir, binding.pictureFiles);
    g->setPictures(pictures);
    g->setFooterVisible(true);
    g->setAllowEdit(true);
    g->setAllowAddNew(true);
    g->setAllowDelete(true);
    // QVector::value gives an empty icon if fewer than five pictures were loaded, where indexing
    // with 4 would be out of range.
    common::ui::InstallFilterParameters(*g, binding.filterParameters, &a.school.CurrentSchoolNumber,
                                        pictures.value(4));
    g->resumeDrawing();
    return pictures;
}

// Returns true only on a clear yes. The keys are collected here because the rows can no longer be
// read from the grid once they are deleted.
bool ExaminationWindow::confirmDelete(int count)
{
    DataGrid* g = grid1();
    const platform::ui::Answer answer = app().ui.show({.text = DeleteQuestionText(count),
                                                       .title = QStringLiteral("Abiturprüfungsdaten löschen"),
                                                       .icon = platform::ui::Icon::Question,
                                                       .buttons = platform::ui::Buttons::YesNo});
    // Emptied before the answer is looked at, so a refusal leaves no keys from an earlier deletion
    // behind.
    m_deleting.clear();
    if (answer != platform::ui::Answer::Yes)
        return false;
    for (int row : g->selectedRows())
        if (row >= 1 && row <= g->rowCount())
            m_deleting << g->cellText(row, QStringLiteral("X93SLN"));
    return true;
}

void ExaminationWindow::afterRowsDeleted(int count)
{
    if (count > 0) {
        // The candidates are gone already; findings of theirs that stay
        // are said, not passed over.
        if (const platform::Status s = DeleteCandidateFindings(app(), m_deleting); !s.ok())
            showGridError(s.error());
        // Runs even if the findings could not be removed, since the candidates themselves are
        // deleted in either case.
        MarkExaminationDeleted(app());
    }
    m_deleting.clear();
    // The flag is set only while the toolbar's delete command runs, so rows deleted in another way
    // keep their numbers.
    if (m_renumberAfterDelete && count > 0)
        renumber();
    updateRecordStatus();
}

// Does nothing without a database or rows. Otherwise the current row, statement and parameters are
// saved first, because they are needed to restore the grid after unbind.
void ExaminationWindow::renumber()
{
    core::App& a = app();
    DataGrid* g = grid1();
    if (!a.db.SurveyDb || g->rowCount() == 0)
        return;
    const int row = g->currentRow();
    const QString statement = g->model().statement();
    const QVariantList params = g->model().params();
    // The grid lets go of the rows while both files change together.
    g->model().unbind();
    const platform::Status done = RenumberCandidates(a);
    // Binds again whether or not the renumbering worked, so that a failure does not leave the grid
    // empty; the error is shown afterwards.
    core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, statement, params));
    if (!done.ok())
        showGridError(done.error());
    // If row 8 was current and 5 rows come back, row 5 is chosen. The test for rows is needed
    // because clamp requires its upper bound not to lie below 1.
    if (g->rowCount() > 0)
        g->setCurrentRow(std::clamp(row, 1, g->rowCount()));
    updateRecordStatus();
}

// True means the key was dealt with, even where there was nothing to do; false leaves it to the
// caller.
bool ExaminationWindow::windowCommand(const QString& key)
{
    DataGrid* g = grid1();
    if (key == u"Einfügen") {
        // Set only for the duration of beginNewRow, so that code running inside that call can tell
        // a toolbar insert from others.
        m_toolbarInsert = true;
        if (g->beginNewRow().ok())
            m_insertPending = true;
        m_toolbarInsert = false;
        g->setFocus();
        updateRecordStatus();
        return true;
    }
    if (key == u"Abbrechen") {
        if (!m_insertPending)
            return true;
        // The open cell edit is dropped before the new row that contains it.
        g->cancelCellEdit();
        g->abandonNewRow();
        m_insertPending = false;
        toolbar()->setKeyEnabled(QStringLiteral("Abbrechen"), false);
        updateRecordStatus();
        return true;
    }
    if (key == u"Löschen") {
        // Read by afterRowsDeleted; it must be reset right after the call so that later deletions
        // do not renumber.
        m_renumberAfterDelete = true;
        core::ui::DeleteRowsOrTell(app(), *g);
        m_renumberAfterDelete = false;
        updateRecordStatus();
        return true;
    }
    if (key == u"Kopieren") {
        // A row still being added blocks the copy, because the copy itself needs the grid's new
        // row.
        if (g->rowCount() == 0 || g->editState() == GridModel::EditState::Adding)
            return true;
        if (!g->copyCurrentRowToNew().ok())
            return true;
        // A copy the grid refuses stays pending for the user to mend.
        if (!g->commitPendingRow().ok())
            return true;
        // Reads the rows again after the copy is saved, and only then moves to the last one.
        core::ShowReadFailureOf(app(), g->refresh());
        g->moveLast();
        updateRecordStatus();
        return true;
    }
    if (key == u"Info") {
        app().ui.show({.text = QStringLiteral("Hier kommt eine Information rein!")});
        return true;
    }
    return false;
}

// Takes the errors of the grid and of the database steps above; those with number 0 are left out.
void ExaminationWindow::showGridError(const platform::Error& error)
{
    if (error.number == 0)
        return;  // a refusal that showed its own message
    app().ui.show({.text = QString::number(error.number) + error.description});
}

}  // namespace surveys::abitur::ui
