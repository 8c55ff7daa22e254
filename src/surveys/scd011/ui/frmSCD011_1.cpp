/*
 * Runs the window in which a school's religion rows are entered, shown in three grids that hold
 * the same rows with different columns. The load step prepares the rows, binds the grids, sets up
 * entry rules, sorting and captions, and hands the check run to the base class. From then on a
 * stored or deleted row leads to new sums and refreshed grids, while a change of query, row or
 * selection in one grid is carried to the other two. The flags m_binding and m_following mark
 * changes made by the program, so that the signals they raise do not start another round.
 */
#include "surveys/scd011/ui/frmSCD011_1.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/ui/GridCommit.h"
#include "core/ui/WindowHelpers.h"
#include "maintenance/NullColumns.h"
#include "platform/db/Database.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "surveys/scd011/ReligionRows.h"
#include "surveys/scd011/ReligionWindowRules.h"
#include "surveys/scd011/checks/ReligionChecks.h"
#include "surveys/scd011/checks/SchoolDataCheckRuns.h"
#include "surveys/scd011/ui/GroupCaptionBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace surveys::scd011::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

namespace {

// The loop in load that makes the captions builds these names from "Grid%1" and a number, so the
// names and their numbering have to stay in step with it.
const QString kGrid1 = QStringLiteral("Grid1");
const QString kGrid2 = QStringLiteral("Grid2");
const QString kGrid3 = QStringLiteral("Grid3");
const QString kReligionFormName = QStringLiteral("frmSCD011_1");

// What a count cell says of an entry that is no count.
platform::ui::Message CountRefused()
{
    return common::EntryMessage(QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein."));
}

QString TextOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QLabel* Title(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: yellow; background-color: rgb(192, 192, 255); font-size: 9pt;"));
    return label;
}

// The colour of a row by its findings, as the error column shows it.
QColor FindingsColour(const core::App& app, const DataGrid& g, int row)
{
    // A count that is Null reads as 0. The checks below run from the gravest kind down, so a row
    // with one HFehler and three Hinweis gets the HFehler colour.
    auto count = [&](const char* column) { return g.cellValue(row, QLatin1String(column)).toInt(); };
    if (count("HFehler") != 0)
        return platform::ui::colorFromWindows(app.options.RedWeaknessColours ? 16744703 : 255);
    if (count("MFehler") != 0)
        return platform::ui::colorFromWindows(33023);
    if (count("Hinweis") != 0)
        return platform::ui::colorFromWindows(65535);
    // An invalid colour stands for "no findings". Callers test isValid to choose a background and
    // also to decide whether a click on the error column opens anything.
    return {};
}

}  // namespace

frmSCD011_1::frmSCD011_1(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SurveyWindow(app, std::move(shell), kReligionFormName, parent),
      m_legend(new QLabel(QStringLiteral("Eingabe nicht erforderlich"), this)),
      m_mennoniteTitle(new QLabel(MennoniteNoteTitle(), this)),
      m_mennoniteText(new QLabel(MennoniteNoteText(), this))
{
    setWindowTitle(QStringLiteral("SCD011 - Religionszugehörigkeiten"));
    setProperty("Tag", QStringLiteral("Erhebung"));
    m_legend->setObjectName(QStringLiteral("txt"));
    m_mennoniteTitle->setObjectName(QStringLiteral("Label21"));
    m_mennoniteText->setObjectName(QStringLiteral("Label22"));
    m_mennoniteText->setWordWrap(true);
    addGrid(kGrid1);
    // The window opens as wide as the list's columns need, where there is room.
    grid(kGrid1)->setWidthToColumns(true);
    addGrid(kGrid2);
    addGrid(kGrid3);
    setExitOrder({kGrid1});
    setChildOrder({});
    // Comes last because load binds and arranges the grids added above.
    load();
}

// The state emptied here belongs to the application and outlives the window. The body runs before
// the base class is destroyed, so app() can still be used.
frmSCD011_1::~frmSCD011_1()
{
    // What the religion checks keep in memory goes with the window.
    plausi::PlausiState& state = plausi::State(app());
    state.ClassPupilSums.clear();
    state.catalogue.clear();
    state.rules.release(QStringLiteral("CM_Fehler"));
    state.rules.release(QStringLiteral("ZulJahrgaengeWithSchulform"));
    app().school.AttachedSchoolForms.clear();
    app().school.AttachedSchoolFormCount = 0;
}

int frmSCD011_1::helpContext() const
{
    return kReligionWindowHelpId;
}

void frmSCD011_1::load()
{
    core::App& a = app();
    const core::SchoolContext& school = a.school;
    // The flag in a.forms belongs to the application, so a value left from before would carry over
    // into this window if it were not reset.
    m_entryRejected = false;
    refusals().SuppressEntryMessages = false;
    a.forms.GridInputRejected = false;

    addSharedKeys();
    common::ui::SurveyToolbar* bar = toolbar();
    bar->insertKey(QStringLiteral("Sort"), QStringLiteral("Kopieren"));
    bar->insertKey(QStringLiteral("Sort"), QStringLiteral("Löschen"));
    bar->setKeyVisible(QStringLiteral("Export"), false);
    bar->setKeyEnabled(QStringLiteral("Eintragungshilfen"), a.InternetAvailable >= 1 && !a.TerminalServerMode);

    // The rows the classes ask for, the class sums, empty keys.
    PrepareReligionRows(a);

    // The whole-form error button
    updateWholeFormButton(checks::kReligionWholeFormId);

    // The grids
    bindGrids();
    // The order of these calls matters. The grids are bound first, since setUpGrid1 reads the row
    // count for the delete key; setUpLowerGrids then copies the cell rule and the delete question
    // from Grid1. The link to followQuery is made last, so the first binding does not set it off.
    setUpGrid1();
    setUpLowerGrids();
    setUpSortAndFilter();
    // The caption bars are made after the columns are set up, because their constructor measures
    // the columns and may widen them. The grids count from 1 and the array from 0.
    for (int n = 1; n <= 3; ++n) {
        m_captions[n - 1] = new GroupCaptionBar(grid(QStringLiteral("Grid%1").arg(n)),
                                                ReligionGroupCaptions(school, a.options.AlevitenOption, n), this);
        connect(m_captions[n - 1], &GroupCaptionBar::captionClicked, this, [this] { HInfo(); });
    }

    // Placement.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    layout->addWidget(Title(QStringLiteral("Religionszugehörigkeiten"), this));
    layout->addWidget(m_captions[0]);
    layout->addWidget(grid(kGrid1), 3);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(statusLabel());
    statusRow->addStretch();
    statusRow->addWidget(wholeFormButton());
    layout->addLayout(statusRow);
    layout->addWidget(m_mennoniteTitle);
    layout->addWidget(m_mennoniteText);
    auto* lower = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(Title(QStringLiteral("Abmeldungen vom Religionsunterricht"), this));
    left->addWidget(m_captions[1]);
    left->addWidget(grid(kGrid2), 1);
    lower->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    auto* title3 = Title(QStringLiteral("Nur für Schüler/-innen des Berufskollegs \n (Schulgl. A01 - A04, A12 - A16)\n"
                                        "die aus schulorganisatorischen Gründen nicht am Rel. Unterricht teilnehmen"),
                         this);
    right->addWidget(title3);
    right->addWidget(m_captions[2]);
    right->addWidget(grid(kGrid3), 1);
    auto* legendRow = new QHBoxLayout;
    auto* cube = new QLabel(this);
    cube->setObjectName(QStringLiteral("cube"));
    cube->setFixedSize(30, 16);
    cube->setStyleSheet(QStringLiteral("background-color: palette(button); border: 1px solid gray;"));
    legendRow->addWidget(cube);
    legendRow->addWidget(m_legend);
    legendRow->addStretch();
    right->addLayout(legendRow);
    lower->addLayout(right, 1);
    layout->addLayout(lower, 2);
    layout->addWidget(filterLabel());

    // Only the display depends on the school: elsewhere Grid3 is hidden but still bound and moved
    // along, so the loops over the three grids need no special case.
    const bool vocational = school.IsVocationalCollege;
    for (QWidget* w : {static_cast<QWidget*>(grid(kGrid3)), static_cast<QWidget*>(title3),
                       static_cast<QWidget*>(m_captions[2]),
                       static_cast<QWidget*>(cube), static_cast<QWidget*>(m_legend)})
        w->setVisible(vocational);

    setCheckRun(
        [this](core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view) {
            // A reload goes through bindGrids, which empties the filter clauses. The run over all
            // records therefore starts from the unfiltered list, and since the reload at the end
            // happens in both modes, a check started on a filtered list ends on the full one.
            if (mode == plausi::CheckRunMode::AllRecords)
                reloadAllGrids();
            checks::RunSchoolDataChecks(app, mode, view);
            // For "Satz prüfen" afterwards: sums that cannot be read would
            // let it compare with none, so that is said.
            if (mode == plausi::CheckRunMode::AllRecords)
                core::ShowReadFailureOf(app, FillClassPupilSums(app));
            reloadAllGrids();
        },
        {}, {});

    // The findings window is opened by its name alone, so the Id and the Beleg are left in the
    // shared state before the call.
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        plausi::PlausiState& state = plausi::State(app());
        state.CurrentCheckId = checks::kReligionWholeFormId;
        state.CurrentBeleg = checks::kSchoolDataBeleg;
        if (shell().showFormModal)
            shell().showFormModal(QStringLiteral("frmFehler"));
    });

    // Comes after the signals are connected, so a change of row it causes reaches followRow.
    grid(kGrid1)->moveFirst();
    updateRecordStatus();
}

void frmSCD011_1::bindGrids()
{
    core::App& a = app();
    // Without a survey database the grids and the filter clauses stay as they are.
    if (!a.db.SurveyDb)
        return;
    // A new row or a deletion shows the rows in the standard order, unfiltered.
    for (platform::grid::FilterClause& c : m_filterClauses)
        c = {};
    bindAllGrids({ReligionListStatement(), {a.school.CurrentSchoolNumber}});
}

void frmSCD011_1::bindAllGrids(const platform::grid::qt::GridQuery& query)
{
    core::App& a = app();
    if (!a.db.SurveyDb)
        return;
    // The old value is kept and put back, so a call from within another binding does not clear the
    // flag too early. While it is set, followQuery returns at once and the binds below do not each
    // rebind the other grids.
    const bool binding = std::exchange(m_binding, true);
    platform::Status read;  // the three grids read the same rows: one message
    for (const QString& name : {kGrid1, kGrid2, kGrid3}) {
        DataGrid* g = grid(name);
        g->suspendDrawing();
        // Keeps the first failure only: once read holds an error, later results no longer replace
        // it. The remaining grids are bound all the same.
        if (platform::Status s = g->bind(*a.db.SurveyDb, query.statement, query.params); read.ok())
            read = std::move(s);
        g->resumeDrawing();
    }
    m_binding = binding;
    core::ShowReadFailureOf(a, read);
}

platform::grid::qt::GridQuery frmSCD011_1::filteredQuery() const
{
    // The query is returned without an order, which the callers append. The base statement must
    // end so that " AND " can follow it.
    platform::grid::qt::GridQuery q{ReligionBaseStatement(), {app().school.CurrentSchoolNumber}};
    QStringList parts;
    for (const platform::grid::FilterClause& c : m_filterClauses) {
        if (c.isEmpty())
            continue;
        // The brackets keep an OR inside one clause from reaching across the ANDs. Parameters are
        // appended in the order of their clauses: with filters in Grid1 and Grid3 the list is the
        // school number, Grid1's values, then Grid3's.
        parts << u'(' + c.sql + u')';
        q.params += c.params;
    }
    if (!parts.isEmpty())
        q.statement += u" AND " + parts.join(QStringLiteral(" AND "));
    return q;
}

// Carries the statement and parameters a grid got from a header sort or a filter to the other two.
// Without this the same row number would mean different records, and followRow, which passes on
// numbers only, would put the grids on different rows.
void frmSCD011_1::followQuery(const QString& from)
{
    if (m_binding)
        return;
    const GridModel& source = grid(from)->model();
    if (!source.database())
        return;
    const bool binding = std::exchange(m_binding, true);
    const bool following = std::exchange(m_following, true);
    for (const QString& name : {kGrid1, kGrid2, kGrid3}) {
        DataGrid* g = grid(name);
        // A grid that already shows this very query is passed over, which spares it a second
        // reading.
        if (name == from || (g->model().statement() == source.statement() && g->model().params() == source.params()))
            continue;
        // What the grid holds unsaved is stored before it shows the new rows.
        // A row the grid refuses keeps the grid as it is.
        if (g->editState() != GridModel::EditState::None && !g->commitPendingRow().ok())
            continue;
        g->suspendDrawing();
        core::ShowReadFailureOf(app(), g->bind(*source.database(), source.statement(), source.params()));
        g->resumeDrawing();
        // The row is fitted to the new row count: with the source on row 12 and 5 rows here it
        // becomes 5, and with no current row in the source it becomes 1. An empty grid is left
        // out, as std::clamp needs an upper bound that is not below the lower one.
        if (g->rowCount() > 0)
            g->setCurrentRow(std::clamp(grid(from)->currentRow(), 1, g->rowCount()));
    }
    m_following = following;
    m_binding = binding;
}

void frmSCD011_1::setUpSortAndFilter()
{
    const QString errorColumn = QString::fromUtf16(common::kErrorColumn);
    DataGrid* g1 = grid(kGrid1);
    // The filter of the error column works on the three count columns from which FindingsColour
    // also picks its colour.
    g1->setColumnFilter(errorColumn, platform::grid::FilterKind::Findings, {},
                        {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")});
    g1->setColumnSort(errorColumn, false);
    const QStringList names = {kGrid1, kGrid2, kGrid3};
    for (int n = 0; n < 3; ++n) {
        DataGrid* g = grid(names.at(n));
        // A header sort keeps the filter in force; the other grids follow it.
        g->sortSettings.start = [this] { return filteredQuery(); };
        // Replaces the clause of this grid only; those of the other two stay in the query, so
        // filters set in different grids narrow the rows together. Because n is captured by value,
        // each grid keeps its own slot.
        g->filterSettings.compose = [this, n](const platform::grid::FilterClause& clause) {
            m_filterClauses[n] = clause;
            platform::grid::qt::GridQuery q = filteredQuery();
            // The same order is written out in filterOff and in the Sort command. A change has to
            // be made in all three places, or the rows would change their order from one command
            // to the next.
            q.statement += u" order by S42Sort, S42SL, S42FSP, S42SGL";
            return q;
        };
        connect(&g->model(), &GridModel::rebound, this, [this, name = names.at(n)] { followQuery(name); });
        connect(g, &DataGrid::filterApplied, this, [this] {
            // The sums are written before the cached rows are dropped, so the grids read the new
            // values. m_following keeps the jumps to row 1 from passing through followRow, which
            // would move the other grids and recalculate again.
            recalculate();
            m_following = true;
            for (const QString& name : {kGrid1, kGrid2, kGrid3}) {
                DataGrid* g = grid(name);
                g->model().invalidateRows();
                if (g->rowCount() > 0)
                    g->setCurrentRow(1);
            }
            m_following = false;
            if (grid(kGrid1)->rowCount() == 0)
                statusLabel()->setText(QStringLiteral("0 von 0"));
            else
                updateRecordStatus();
        });
    }
    g1->headerTip = [this](int column) {
        platform::grid::TipText tip{QStringLiteral("Info zur Sortierungs-Funktion"), {}};
        if (grid(kGrid1)->model().column(column).name == QString::fromUtf16(common::kErrorColumn))
            tip.text = QStringLiteral("Nach dieser Spalte kann nicht sortiert werden.");
        else
            tip.text = QString::fromUtf16(
                u"Klicken Sie auf einen Spaltenbezeichner, um den Inhalt des Beleges SCD011 - "
                u"Religionszugehörigkeiten nach dieser Spalte zu sortieren.\n"
                u"Drücken Sie gleichzeitig die Strg-Taste, um die Spalte der aktuellen Sortierfolge hinzuzufügen.");
        return tip;
    };
    g1->filterTip = [this](int column) {
        if (grid(kGrid1)->model().column(column).name == QString::fromUtf16(common::kErrorColumn))
            return platform::grid::findingsFilterTip();
        return platform::grid::filterCellTip(platform::grid::FilterTip::ExamplesAndNote);
    };
    g1->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        list.take(ReligionFilterListOf(app().school, grid(kGrid1)->model().column(column).name),
                  app().db.KeyTablesDb.get());
    };
}

void frmSCD011_1::filterOff()
{
    m_listFilterMode = false;
    for (platform::grid::FilterClause& c : m_filterClauses)
        c = {};
    // The rows keep the order of the last header sort, else the standard order.
    const QString shown = grid(kGrid1)->model().statement();
    // Takes the last " order by ", so one inside a subquery is not mistaken for the order of the
    // list. From a statement ending in " order by S42SL" the text is cut with its leading space
    // and can be appended as it is. This has to be read before the grids are bound again.
    const qsizetype at = shown.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
    platform::grid::qt::GridQuery q = filteredQuery();
    q.statement += at >= 0 ? shown.mid(at) : QStringLiteral(" order by S42Sort, S42SL, S42FSP, S42SGL");
    for (const QString& name : {kGrid1, kGrid2, kGrid3}) {
        DataGrid* g = grid(name);
        g->setFilterRowVisible(false);
        g->setFilterListsOn(false);
        g->clearFilters();
    }
    filterLabel()->setText(platform::grid::filterBarLabel(false));
    // Taken before the rebinding and at least 1, in case no row is current. Further down it is cut
    // to each grid's row count, so an empty grid gets row 0.
    const int row = std::max(1, grid(kGrid1)->currentRow());
    m_following = true;
    bindAllGrids(q);
    recalculate();
    for (const QString& name : {kGrid1, kGrid2, kGrid3})
        grid(name)->setCurrentRow(std::min(row, grid(name)->rowCount()));
    m_following = false;
    updateRecordStatus();
}

void frmSCD011_1::setUpGrid1()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    setUpGrid(g, ReligionGrid1Columns(a.school, a.options.AlevitenOption));
    g->setHighlightColours(QColor(255, 224, 192), Qt::black);
    g->view()->installEventFilter(this);
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);

    // The rule may rewrite the value: keys are passed on trimmed, counts as whole numbers. It is
    // also used for Grid2 and Grid3, so it goes by the column name and not by the grid.
    g->validateCell = [this](int, const QString& column, QVariant& value) {
        refusals().begin();
        const QString trimmed = TextOf(value).trimmed();
        if (column == u"S42SL" || column == u"S42FSP" || column == u"S42SGL") {
            // Only S42SL and S42FSP set or clear m_entryRejected, which the lower grids consult
            // before a cell move. S42SGL leaves it alone, so a good entry there does not lift an
            // earlier refusal.
            if (const auto word = RefusedReligionKey(app(), column, trimmed)) {
                if (column != u"S42SGL")
                    m_entryRejected = true;
                return refusals().refuse(common::EntryListMessage(*word, QStringLiteral("\n")));
            }
            if (column != u"S42SGL")
                m_entryRejected = false;
            value = trimmed;
            return true;
        }
        // A count: a whole number from 0 to 32767, or nothing.
        if (trimmed.isEmpty()) {
            // An emptied count becomes Null and not 0, so it stays distinct from a zero that was
            // entered.
            value = QVariant();
            return true;
        }
        bool ok = false;
        const int n = trimmed.toInt(&ok);
        // "12a" and "3,5" fail in toInt, -1 and 32768 fail the range; 0 and 32767 pass.
        if (!ok || n < 0 || n > 32767)
            return refusals().refuse(CountRefused());
        value = n;
        return true;
    };
    refuseUnreadableCounts(*g);
    // Enter in a cell completes the entry and moves on to the next cell, as Tab does.
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        // Without an open editor the key is left to the grid's own handling.
        if (!key.inEditor || (key.key != Qt::Key_Return && key.key != Qt::Key_Enter))
            return false;
        DataGrid* g1 = grid(kGrid1);
        QWidget* target = g1->view()->focusWidget() ? g1->view()->focusWidget() : g1->view();
        // The Tab is posted and not sent, so it is handled only after the current key event is
        // finished. The event queue takes ownership of both events and deletes them.
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
        return true;
    };
    g->cellList = [this](int, int column, platform::grid::qt::DropDownList& list) {
        list.take(ReligionKeyListOf(app().school, grid(kGrid1)->model().column(column).name), app().db.KeyTablesDb.get());
    };
    // Only a new row is completed; the values of a changed row go to the database as entered. The
    // ok status lets the store go on.
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) {
        if (adding)
            CompleteNewReligionRow(app(), values);
        return platform::Status();
    };
    connect(g, &DataGrid::rowStored, this, [this](int, bool wasNew) {
        // The row is stored; a key left Null keeps it from the class sums.
        if (wasNew)
            core::ShowFailureOf(app(), QStringLiteral("Fehler beim Vorbereiten der Schlüssel der Religionsdaten"),
                                SetEmptyReligionKeys(app()));
        // The order counts: empty keys are filled first, then the sums are built from them. A new
        // row needs a full reload, because the other grids do not hold it yet; a changed row needs
        // only fresh values, which afterCountsStored provides, so filter and order stay.
        afterCountsStored();
        if (wasNew)
            reloadAllGrids();
    });
    g->beforeDelete = [this](int, int count) {
        return app().ui.show(ReligionDeleteQuestion(count)) == platform::ui::Answer::Yes;
    };
    connect(g, &DataGrid::afterDelete, this, [this](int) { afterRowsDeleted(); });
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) { followRow(kGrid1, row); });
    connect(g, &DataGrid::cellClicked, this, [this](int row, int column) { cellPressed(kGrid1, row, column); });
    connect(g, &DataGrid::rowError, this, [this](platform::grid::qt::GridAction action, const platform::Error& e) {
        const QString number = QString::number(e.number);
        if (action == platform::grid::qt::GridAction::Copy) {
            app().ui.show({.text = u"Fehler RowCopy, nRow=" + QString::number(grid(kGrid1)->currentRow()) + u'\n'
                                   + number + u", " + e.description});
            return;
        }
        // Whatever is neither an addition nor a deletion is reported as a failed save; a failed
        // deletion reads "Fehler beim Löschen der Datenzeile".
        const QString what = action == platform::grid::qt::GridAction::Add      ? QStringLiteral("Hinzufügen der neuen")
                             : action == platform::grid::qt::GridAction::Delete ? QStringLiteral("Löschen der")
                                                                                : QStringLiteral("Speichern der");
        app().ui.show({.text = u"Fehler beim " + what + u" Datenzeile\n" + number + u' ' + e.description,
                       .title = QStringLiteral("Fehler!"),
                       .icon = platform::ui::Icon::Critical});
    });
    g->cellTip = [this](int row, int column) {
        platform::grid::TipText tip;
        DataGrid* g1 = grid(kGrid1);
        // The tip appears under the same condition on column and colour that cellPressed uses for
        // opening the findings, so the two have to be changed together.
        if (g1->model().column(column).name != QString::fromUtf16(common::kErrorColumn) || g1->isEditorOpen())
            return tip;
        if (FindingsColour(app(), *g1, row).isValid()) {
            tip.title = QStringLiteral("Info");
            tip.text = QStringLiteral("Klick öffnet das Fehlerfenster.");
        }
        return tip;
    };
}

void frmSCD011_1::refuseUnreadableCounts(DataGrid& g)
{
    // Letters typed into a count never reach the cell's rule: the grid
    // cannot read them as a number of the column. They are refused as a
    // count out of range is, and the cell keeps what was typed.
    connect(&g, &DataGrid::dataError, this, [this, &g](int, int, const platform::Error&) {
        g.takeDataError();  // the window's own message, in place of the grid's
        refusals().begin();
        (void)refusals().refuse(CountRefused());
    });
}

void frmSCD011_1::setUpLowerGrids()
{
    core::App& a = app();
    setUpGrid(grid(kGrid2), ReligionGrid2Columns(a.school));
    setUpGrid(grid(kGrid3), ReligionGrid3Columns(a.school));
    for (const QString& name : {kGrid2, kGrid3}) {
        DataGrid* g = grid(name);
        g->setHighlightColours(QColor(255, 224, 192), Qt::black);
        g->view()->installEventFilter(this);
        // This copies the function as it stands now, so a rule given to Grid1 later would not
        // reach the lower grids.
        g->validateCell = grid(kGrid1)->validateCell;
        refuseUnreadableCounts(*g);
        g->beforeDelete = grid(kGrid1)->beforeDelete;
        // The counts of Grid2 and Grid3 change the data as Grid1's do.
        connect(g, &DataGrid::rowStored, this, [this](int, bool) { afterCountsStored(); });
        connect(g, &DataGrid::afterDelete, this, [this](int) { afterRowsDeleted(); });
        connect(g, &DataGrid::currentRowChanged, this, [this, name](int row) { followRow(name, row); });
        connect(g, &DataGrid::cellClicked, this, [this, name](int row, int column) { cellPressed(name, row, column); });
        g->beforeCellMove = [this](int, int, int, int) {
            // After a refused key in Grid1, the other grids refuse one move.
            if (!m_entryRejected)
                return true;
            // Clearing the flag limits the refusal to one move. Otherwise the lower grids would
            // stay blocked until a valid key was entered.
            m_entryRejected = false;
            return false;
        };
    }
    grid(kGrid2)->rowDrawn = [this](int row, platform::grid::RowStyle& style) {
        const QColor c = FindingsColour(app(), *grid(kGrid2), row);
        if (c.isValid())
            for (QColor& b : style.background)
                b = c;
    };
    // Grid3 takes counts only at the organisational levels; other rows are grey.
    grid(kGrid3)->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid(kGrid3)->rowDrawn = [this](int row, platform::grid::RowStyle& style) {
        DataGrid* g3 = grid(kGrid3);
        // The level is looked at before the findings: a row at another level stays grey in Grid3
        // even with errors, which then show in the other grids.
        const QColor c = IsOrganisationalLevel(TextOf(g3->cellValue(row, QStringLiteral("S42SL"))))
                             ? FindingsColour(app(), *g3, row)
                             : palette().color(QPalette::Button);
        if (c.isValid())
            for (QColor& b : style.background)
                b = c;
    };
}

void frmSCD011_1::HInfo()
{
    app().ui.show(SortHintMessage());
}

// A failure is shown here and not returned, so the callers go on to refresh their grids in either
// case.
void frmSCD011_1::recalculate()
{
    if (const platform::Status s = sumSchueler(app()); !s.ok())
        app().ui.show({.text = u"Fehler bei der Neuberechnung der Summen\n" + QString::number(s.error().number)
                               + u' ' + s.error().description,
                       .title = QStringLiteral("Fehler!"),
                       .icon = platform::ui::Icon::Critical});
}

void frmSCD011_1::afterCountsStored()
{
    // The sums are stored first and the cached rows dropped last. The other way round, a repaint
    // in between could bring the old sums back into the cache.
    recalculate();
    // A flag that cannot be cleared leaves the entry stored and is told.
    plausi::MarkFormEdited(app(), checks::kSchoolDataCheckedFlag);
    // Every grid shows what the recalculation wrote.
    for (const QString& name : {kGrid1, kGrid2, kGrid3})
        grid(name)->model().invalidateRows();
}

void frmSCD011_1::afterRowsDeleted()
{
    if (const platform::Status s = AfterReligionRowsDeleted(app()); !s.ok())
        app().ui.show({.text = u"Fehler bei der Neuberechnung der Summen\n" + QString::number(s.error().number)
                               + u' ' + s.error().description,
                       .title = QStringLiteral("Fehler!"),
                       .icon = platform::ui::Icon::Critical});
    // Binding again, and not just dropping the cached rows, removes the deleted rows from all
    // three grids; it also ends any filter. The delete key is set afterwards, from the new row
    // count.
    reloadAllGrids();
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), grid(kGrid1)->rowCount() > 0);
}

void frmSCD011_1::reloadAllGrids()
{
    // Keeps the row number, not the record. After the last of 8 rows is deleted, min(8, 7) gives
    // row 7; an empty grid gets row 0. Since bindGrids returns to the standard order, another
    // record may stand at that number.
    const int row = std::max(1, grid(kGrid1)->currentRow());
    m_following = true;
    bindGrids();
    for (const QString& name : {kGrid1, kGrid2, kGrid3})
        grid(name)->setCurrentRow(std::min(row, grid(name)->rowCount()));
    m_following = false;
    updateRecordStatus();
}

// The status is ok in every case; bindAllGrids has already shown a failed read.
platform::Status frmSCD011_1::reopenMainList()
{
    reloadAllGrids();
    return {};
}

void frmSCD011_1::followRow(const QString& from, int row)
{
    // Rows moved by the program come with m_following set and end here; a row below 1 means that
    // there is no current row to follow.
    if (m_following || row < 1)
        return;
    m_following = true;
    DataGrid* source = grid(from);
    if (from == kGrid1) {
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), source->rowCount() > 0);
        // While an entry is pending the sums are left alone; storing the row brings them up to
        // date through afterCountsStored.
        if (source->editState() == GridModel::EditState::None)
            recalculate();
    }
    // One row's findings colour would not fit a selection of several rows, so an invalid colour is
    // passed on and the default highlight is used below.
    const QColor highlight = source->selectedRows().size() > 1 ? QColor() : FindingsColour(app(), *source, row);
    for (const QString& name : {kGrid1, kGrid2, kGrid3}) {
        DataGrid* g = grid(name);
        if (name != from && g->currentRow() != row)
            g->setCurrentRow(row);
        g->setHighlightColours(highlight.isValid() ? highlight : QColor(255, 224, 192), Qt::black);
    }
    m_following = false;
    // Selections are copied after the row moves, so that a move in another grid does not undo
    // them.
    syncSelection(from);
    updateRecordStatus();
}

void frmSCD011_1::syncSelection(const QString& gridName)
{
    DataGrid* source = grid(gridName);
    QItemSelectionModel* from = source->view()->selectionModel();
    if (!from || !from->hasSelection())
        return;
    for (const QString& name : {kGrid1, kGrid2, kGrid3}) {
        if (name == gridName)
            continue;
        DataGrid* g = grid(name);
        QItemSelectionModel* to = g->view()->selectionModel();
        if (!to)
            continue;
        QItemSelection selection;
        // Grid rows count from 1 and model rows from 0, so grid row 3 is index 2. The loop stops
        // at the shorter grid, because the lengths can differ when followQuery left a grid with a
        // refused row on its old query.
        for (int row = 1; row <= source->rowCount() && row <= g->rowCount(); ++row) {
            // isRowSelected holds only for a row selected in full. If just single cells are
            // selected, nothing is collected and the select call below empties the other grids'
            // selection.
            if (from->isRowSelected(row - 1, QModelIndex()))
                selection.select(g->model().index(row - 1, 0),
                                 g->model().index(row - 1, g->model().columnCount() - 1));
        }
        to->select(selection, QItemSelectionModel::ClearAndSelect);
    }
}

void frmSCD011_1::setActiveGridName(const QString& name)
{
    // Remembered for the delete command, which works on the grid that last had the focus.
    m_activeGrid = name;
    setActiveGrid(name);
    syncSelection(name);
}

void frmSCD011_1::cellPressed(const QString& gridName, int row, int column)
{
    DataGrid* g = grid(gridName);
    syncSelection(gridName);
    // A click that is part of selecting several rows opens neither the findings window nor an
    // editor.
    if (g->selectedRows().size() > 1 || row < 1)
        return;
    const QString field = g->model().column(column).name;
    if (gridName == kGrid1) {
        if (field == QString::fromUtf16(common::kErrorColumn) && FindingsColour(app(), *g, row).isValid())
            showRowErrors(row);
        return;
    }
    // Grid3's own edit triggers are switched off in setUpLowerGrids, so this click is what opens
    // an editor there: outside S42SL and S42FSP, and only in rows at an organisational level.
    if (gridName == kGrid3 && field != u"S42SL" && field != u"S42FSP"
        && IsOrganisationalLevel(TextOf(g->cellValue(row, QStringLiteral("S42SL")))))
        g->view()->edit(g->model().index(row - 1, column));
}

void frmSCD011_1::showRowErrors(int row)
{
    DataGrid* g = grid(kGrid1);
    plausi::data::ReligionCheckRow record;
    record.S42SL = TextOf(g->cellValue(row, QStringLiteral("S42SL")));
    record.S42FSP = TextOf(g->cellValue(row, QStringLiteral("S42FSP")));
    record.S42SGL = TextOf(g->cellValue(row, QStringLiteral("S42SGL")));
    plausi::PlausiState& state = plausi::State(app());
    state.CurrentCheckId = checks::RecordId(app().school, record);
    state.CurrentBeleg = checks::kSchoolDataBeleg;
    // The state above is set even if the findings window is already loaded; only opening it a
    // second time is left out.
    if (shell().showFormModal && !app().forms.isLoaded(QStringLiteral("frmFehler")))
        shell().showFormModal(QStringLiteral("frmFehler"));
}

bool frmSCD011_1::commitGrids()
{
    bool stored = true;
    for (const QString& name : {kGrid1, kGrid2, kGrid3}) {
        DataGrid* g = grid(name);
        // The commit stands to the left of &&, so it is also called after an earlier grid has
        // failed. With the operands swapped, one refused row would keep the later grids from being
        // stored.
        if (g->editState() != GridModel::EditState::None)
            stored = g->commitPendingRow().ok() && stored;
    }
    return stored;
}

// Returns true for each key dealt with here, even if there was nothing to do, and false for a key
// it does not know.
bool frmSCD011_1::windowCommand(const QString& key)
{
    DataGrid* g1 = grid(kGrid1);
    if (key == u"Kopieren") {
        core::ui::CopyRowOrTell(app(), *g1);
        g1->setFocus();
        return true;
    }
    if (key == u"Einfügen") {
        core::ui::AddRowOrTell(app(), *g1);
        g1->setFocus();
        return true;
    }
    if (key == u"Abbrechen") {
        if (g1->editState() != GridModel::EditState::Adding)
            return true;
        // Reached only while a new row is being added. The open editor is closed before the row is
        // dropped, and the refusal flag goes too, since the refused key vanishes with the row.
        g1->cancelCellEdit();
        g1->abandonNewRow();
        m_entryRejected = false;
        reloadAllGrids();
        return true;
    }
    if (key == u"Löschen") {
        DataGrid* g = grid(m_activeGrid);
        // If there is no grid under the remembered name, Grid1 stands in.
        core::ui::DeleteRowsOrTell(app(), *(g ? g : g1));
        return true;
    }
    if (key == u"Sort") {
        // The standard order, the filter kept; a refused row stays pending.
        if (!g1->commitPendingRow().ok())
            return true;
        // Uses filteredQuery and not bindGrids, which would empty the filter clauses.
        platform::grid::qt::GridQuery q = filteredQuery();
        q.statement += u" order by S42Sort, S42SL, S42FSP, S42SGL";
        m_following = true;
        bindAllGrids(q);
        for (const QString& name : {kGrid1, kGrid2, kGrid3})
            grid(name)->setCurrentRow(grid(name)->rowCount() > 0 ? 1 : 0);
        m_following = false;
        updateRecordStatus();
        return true;
    }
    if (key == u"Filter") {
        // Grid1's state decides for all three grids, so one key press leaves them alike.
        const bool show = !g1->filterRowVisible();
        for (const QString& name : {kGrid1, kGrid2, kGrid3}) {
            grid(name)->setFilterRowVisible(show);
            if (show)
                grid(name)->setAllFiltersEnabled(true);
        }
        filterLabel()->setText(platform::grid::filterBarLabel(show));
        return true;
    }
    if (key == u"FilterMitCombo") {
        m_listFilterMode = !m_listFilterMode;
        // Only Grid1 is given a filterList, so only it is switched to lists.
        g1->setFilterListsOn(m_listFilterMode);
        return true;
    }
    if (key == u"FilterAus") {
        filterOff();
        return true;
    }
    if (key == u"Weiter") {
        // Nothing when every grid stands on its last row.
        const int row = g1->currentRow();
        // Also covers an empty list, where 0 >= 0 holds. Otherwise moveNext moves Grid1 and
        // followRow takes the other two along.
        if (row >= g1->rowCount())
            return true;
        g1->moveNext();
        return true;
    }
    return false;
}

bool frmSCD011_1::eventFilter(QObject* watched, QEvent* event)
{
    // The grids' views were given this filter during setup. The event goes on to the base class
    // whether or not a grid was found.
    if (event->type() == QEvent::FocusIn) {
        for (const QString& name : {kGrid1, kGrid2, kGrid3})
            if (watched == grid(name)->view())
                setActiveGridName(name);
    }
    return SurveyWindow::eventFilter(watched, event);
}

}  // namespace surveys::scd011::ui
