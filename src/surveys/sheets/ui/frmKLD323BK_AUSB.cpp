/*
 * Runs a sheet window with two editable grids: the frame's Grid2 for places of training and Grid3,
 * added here with its own toolbar, for the one counts row of a class. When another class is shown,
 * classShown stores a pending counts row and binds Grid3 anew. Grid signals lead to updateToolbars
 * and showFooterSums, so buttons and totals follow the data. The flags m_insertPending and
 * m_countRowInsertPending remember a begun row in Grid2 and Grid3 and fall back to false once that
 * grid's edit state is None. Grid3 and its toolbar are built before loadSheetWindow, as classShown
 * does nothing without them.
 */
#include "surveys/sheets/ui/frmKLD323BK_AUSB.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/housekeeping/MunicipalityCodes.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "core/ui/GridCommit.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyColumns.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ClassNumbering.h"
#include "surveys/sheets/TrainingPlaceSheet.h"

#include <QVBoxLayout>

namespace surveys::sheets::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

namespace {

const QString kGrid3 = QStringLiteral("Grid3");
// These texts are key names and captions at once: addKey gets them twice, pressCountKey compares
// against them, and updateToolbars uses them on the frame's toolbar too. A changed text has to
// match the key names there as well.
const QString kInsert = QStringLiteral("Einfügen");
const QString kDelete = QStringLiteral("Löschen");
const QString kCopy = QStringLiteral("Kopieren");

platform::grid::TipText pupilTip(DataGrid* g, int c, const char* field)
{
    // The range check has to come first, because column(c) is only reached for an index the model
    // has. The name is compared with exact case.
    if (c >= 0 && c < g->model().columnCount() && g->model().column(c).name == QLatin1StringView(field))
        return platform::grid::TipText{QStringLiteral("Info"), QStringLiteral("Summe der Schüler insgesamt")};
    return platform::grid::TipText{};
}

}  // namespace

frmKLD323BK_AUSB::frmKLD323BK_AUSB(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SheetWindow(app, std::move(shell), TrainingPlaceWindowParameters(app.school), parent)
{
    // Rows without any trained pupil are not kept from one session to the
    // next; places typed before the key was known get their key.
    (void)DeleteEmptyTrainingCountRows(app);
    // Places without their key would go out so in the delivery: said once.
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Ergänzen der Gemeindekennzahlen der Ausbildungsorte"),
                        core::FillTrainingPlaceMunicipalityCodes(app));

    // The grid is added before its toolbar, so a set m_roCoolbar3 means that Grid3 exists;
    // updateToolbars relies on this.
    DataGrid* g3 = addGrid(kGrid3);
    m_roCoolbar3 = new common::ui::SurveyToolbar(extraArea());
    m_roCoolbar3->setObjectName(QStringLiteral("roCoolbar3"));
    auto* layout = new QVBoxLayout(extraArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_roCoolbar3);
    layout->addWidget(g3);
    setChildOrder({kGrid2, kGrid3});
    // "Exit" asks about the counts row first: with new rows in both grids
    // the answer No leaves the focus on Grid3.
    setExitOrder({kGrid3, kGrid2});
    setUpCountGrid();
    placeExtraBesideSheetGrid();
    // Called from this constructor and not from the base's, so that the virtual calls of the
    // set-up reach the overrides of this class.
    loadSheetWindow();

    DataGrid* g1 = grid(kGrid1);
    g1->setFooterVisible(true);
    DataGrid* g2 = grid(kGrid2);
    g2->headerTip = [g2](int c) { return pupilTip(g2, c, "X96S"); };
    // m_insertPending is set in sheetRowBegun and cleared only here, when the place row has been
    // stored or given up. Until then pressCountKey sends every key back to Grid2.
    connect(&g2->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state == GridModel::EditState::None)
            m_insertPending = false;
        updateToolbars();
    });
    // A delete changes the row count from which the button states are worked out.
    connect(g2, &DataGrid::afterDelete, this, [this](int) { updateToolbars(); });
    // Any key of the places' toolbar only hands the focus over while a
    // counts row is begun from its own toolbar.
    rowToolbar()->setKeyEnabled(QStringLiteral("Abbrechen"), false);
    // Esc anywhere in the window gives both sheet toolbars their "Einfügen"
    // back.
    for (DataGrid* g : {g1, g2, grid(kGrid3)}) {
        // Wraps the handler the grid already has instead of replacing it; a grid without one
        // reports the key as not handled. The loop must run after setUpCountGrid, whose plain
        // assignment to Grid3's keyDown would otherwise drop the wrapper.
        g->keyDown = [this, base = g->keyDown](platform::grid::qt::GridKey& key) {
            if (key.key == Qt::Key_Escape) {
                rowToolbar()->setKeyEnabled(kInsert, true);
                m_roCoolbar3->setKeyEnabled(kInsert, true);
            }
            return base ? base(key) : false;
        };
    }
    showFooterSums();
    updateToolbars();
}

frmKLD323BK_AUSB::~frmKLD323BK_AUSB() = default;

void frmKLD323BK_AUSB::setUpCountGrid()
{
    core::App& a = app();
    DataGrid* g3 = grid(kGrid3);
    // "Abbrechen" stays hidden and "Kopieren" disabled: updateToolbars switches only the insert
    // and delete keys.
    m_roCoolbar3->addKey(kInsert, kInsert, QStringLiteral("Satz einfügen"));
    m_roCoolbar3->addKey(QStringLiteral("Abbrechen"), QStringLiteral("Abbrechen"), QStringLiteral("Einfügen abbrechen"));
    m_roCoolbar3->addKey(kDelete, kDelete, QStringLiteral("Satz löschen"));
    m_roCoolbar3->addSeparator();
    m_roCoolbar3->addKey(kCopy, kCopy, QStringLiteral("Satz kopieren"));
    m_roCoolbar3->setKeyVisible(QStringLiteral("Abbrechen"), false);
    m_roCoolbar3->setKeyEnabled(QStringLiteral("Abbrechen"), false);
    m_roCoolbar3->setKeyEnabled(kCopy, false);
    connect(m_roCoolbar3, &common::ui::SurveyToolbar::keyPressed, this, &frmKLD323BK_AUSB::pressCountKey);

    // Bound to the whole school at first; classShown narrows it to one class. Five of the seven
    // columns are not shown in the grid. They are the ones beforeStore fills for a new row, so the
    // statement has to keep them.
    core::ShowReadFailureOf(
        app(), g3->bind(*a.db.SurveyDb,
                        QStringLiteral("SELECT K85Satz81ID, zSNR, K85KLAKX, K85BET, K85TR, K85XYKL, K85TK FROM Satz85 "
                                       "WHERE zSnr = ?"),
                        {a.school.CurrentSchoolNumber}));
    common::ColumnTable t;
    t.columns = {column("K85BET", {QStringLiteral("im Betrieb"), QStringLiteral("Anzahl")}, 1450,
                        common::ColumnStyle::Integer),
                 column("K85TR", {QStringLiteral("beim Träger"), QStringLiteral("Anzahl")}, 1450,
                        common::ColumnStyle::Integer)};
    setUpGrid(g3, t);
    g3->setCaption(QStringLiteral("Ausb. der Berufsschüler/-innen\r\n Gliederung A01 - A04"));
    g3->setCaptionVisible(true);
    g3->setFooterVisible(true);
    g3->setAllowEdit(true);
    g3->setAllowAddNew(true);
    g3->setAllowDelete(true);
    g3->headerTip = [g3](int c) { return pupilTip(g3, c, "K85BET"); };
    // An empty class list is refused with a message, an existing counts row without one.
    g3->beforeInsert = [this] {
        if (grid(kGrid1)->rowCount() == 0) {
            app().ui.show(NoClassesForSheetRow());
            return false;
        }
        // At most one row per class.
        return grid(kGrid3)->rowCount() == 0;
    };
    // A changed row passes as it is, since its class keys were written when it was added. A new
    // row takes them from the class that is current when it is stored, not when it was begun.
    g3->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) -> platform::Status {
        if (!adding)
            return {};
        const SheetClass cls = currentClass();
        // Without a class the store fails with the text beforeInsert uses, so that no counts row
        // is written without its class id.
        if (!cls.id.isValid())
            return platform::Error{0, NoClassesForSheetRow().text};
        const QString klak = grid(kGrid1)->cellValue(grid(kGrid1)->currentRow(), QStringLiteral("K81KLAK")).toString();
        values.insert(QStringLiteral("K85Satz81ID"), cls.id);
        values.insert(QStringLiteral("zSNR"), app().school.CurrentSchoolNumber);
        values.insert(QStringLiteral("K85XYKL"), cls.K81XYKL);
        values.insert(QStringLiteral("K85TK"), cls.K81TK);
        // Both parts are joined as text, not added: "12" and "3" give "123". The explicit QString
        // makes sure the map's QVariant gets a finished string.
        values.insert(QStringLiteral("K85KLAKX"), QString(klak + cls.K81TK));
        return {};
    };
    // Counterpart of the flag set in pressCountKey: it lasts from the insert key until the counts
    // row is stored or given up.
    connect(&g3->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state == GridModel::EditState::None)
            m_countRowInsertPending = false;
        updateToolbars();
    });
    // Every stored change makes the total check and the sheet's check
    // outdated.
    connect(g3, &DataGrid::rowStored, this, [this](int, bool) {
        plausi::MarkFormEdited(app(), parameters().checkedFlag);
        updateToolbars();
        showFooterSums();
    });
    // The question is asked for 1 row because a class has at most one here; any answer but Yes
    // keeps the row.
    g3->beforeDelete = [this](int, int) {
        return app().ui.show(DeleteSheetRowsQuestion(1, app().LineBreak)) == platform::ui::Answer::Yes;
    };
    connect(g3, &DataGrid::afterDelete, this, [this](int) {
        updateToolbars();
        showFooterSums();
        plausi::MarkTotalCheckChanged(app());
    });
    g3->keyDown = [this](platform::grid::qt::GridKey& key) {
        // The flag tells the two ways of adding apart: a row begun from the toolbar passes this
        // test, one begun by typing while Grid3 already has a row is dropped together with the
        // key.
        DataGrid* g = grid(kGrid3);
        // A second row begun by typing is not kept.
        if (g->editState() == GridModel::EditState::Adding && g->rowCount() > 0 && !m_countRowInsertPending) {
            g->abandonNewRow();
            return true;
        }
        // Enter in a cell editor stores a row only while an existing one is being changed. In
        // state Adding the key falls through and is reported as not handled.
        if (key.inEditor && (key.key == Qt::Key_Return || key.key == Qt::Key_Enter)
            && g->editState() == GridModel::EditState::Editing) {
            // A row that cannot be stored stays in the grid, which said why.
            if (!g->commitPendingRow().ok())
                g->setFocus();
            return true;
        }
        return false;
    };
    connect(g3, &DataGrid::rowError, this, [this](platform::grid::qt::GridAction, const platform::Error& e) {
        app().ui.show(common::ErrorMessage(e.description, QStringLiteral("Achtung")));
    });
}

// The field names return in sheetCellList, completeSheetRow, showFooterSums and the header tip, so
// a renamed column has to be changed in all of them.
common::ColumnTable frmKLD323BK_AUSB::sheetColumns() const
{
    common::ColumnTable t;
    t.columns = {column("X96AO", {QStringLiteral("Ausbildungsort")}, 2000, common::ColumnStyle::DropDown),
                 column("X96S", {QStringLiteral("Schüler-"), QStringLiteral("zahl")}, 900,
                        common::ColumnStyle::Integer)};
    return t;
}

void frmKLD323BK_AUSB::classShown(const QVariant& classId)
{
    DataGrid* g3 = grid(kGrid3);
    if (!g3 || !m_roCoolbar3)
        return;
    // The count row of the class shown so far is stored before the grid
    // turns to the new class; one that cannot be stored stays.
    if (!core::ui::CommitOrStop(app(), g3))
        return;
    core::App& a = app();
    const QString select =
        QStringLiteral("SELECT K85Satz81ID, zSNR, K85KLAKX, K85BET, K85TR, K85XYKL, K85TK FROM Satz85 WHERE ");
    // A valid id shows the counts row of that class: id 17 is bound to K85Satz81ID. With an
    // invalid or null id, as with an empty class list, the rows of the whole school are read. Both
    // statements select the same columns as setUpCountGrid, which keeps the layout made there.
    if (classId.isValid() && !classId.isNull())
        core::ShowReadFailureOf(app(), g3->bind(*a.db.SurveyDb, select + u"K85Satz81ID = ?", {classId}));
    else
        core::ShowReadFailureOf(app(), g3->bind(*a.db.SurveyDb, select + u"zSnr = ?", {a.school.CurrentSchoolNumber}));
    updateToolbars();
}

void frmKLD323BK_AUSB::updateToolbars()
{
    if (!m_roCoolbar3)
        return;
    const DataGrid* g2 = grid(kGrid2);
    const DataGrid* g3 = grid(kGrid3);
    // The decision is left to TrainingToolbarStateFor, which gets the number of places, whether a
    // counts row exists and which of the two grids is adding. This has to be called again whenever
    // one of these changes.
    const TrainingToolbarState s =
        TrainingToolbarStateFor(g2->rowCount(), g3->rowCount() > 0, g2->editState() == GridModel::EditState::Adding,
                                g3->editState() == GridModel::EditState::Adding);
    rowToolbar()->setKeyEnabled(kInsert, s.placeInsert);
    rowToolbar()->setKeyEnabled(kDelete, s.placeDelete);
    m_roCoolbar3->setKeyEnabled(kInsert, s.countInsert);
    m_roCoolbar3->setKeyEnabled(kDelete, s.countDelete);
}

void frmKLD323BK_AUSB::showFooterSums()
{
    core::App& a = app();
    const QColor blue = platform::ui::colorFromWindows(common::kFooterColour);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // With an empty class list an invalid id is passed on instead of asking for a current class.
    // The school's sum does not depend on the id.
    const QVariant id = grid(kGrid1)->rowCount() > 0 ? currentClass().id : QVariant();
    DataGrid* g3 = grid(kGrid3);
    const auto school = SchoolPupilSum(a);
    const auto places = TrainingPlacePupilSum(a, id);
    // Without Grid3 the sum is a successful 0, so that no read failure is reported for it; its
    // footer cells are skipped below.
    const auto counts = g3 ? TrainingCountSum(a, id) : platform::Result<qint64>(qint64(0));
    // Sums that cannot be read are said once and their cells left empty: a
    // 0 would pass for a class without pupils.
    core::ShowReadFailureOf(a, school, places, counts);
    const auto text = [](const platform::Result<qint64>& sum) {
        return sum.ok() ? common::FooterSumText(sum.value()) : QString();
    };
    DataGrid* g1 = grid(kGrid1);
    g1->setFooterText(QStringLiteral("K81LEHK"), QStringLiteral("Summe"), blue);
    g1->setFooterText(QStringLiteral("K81S"), text(school), blue, right);
    DataGrid* g2 = grid(kGrid2);
    g2->setFooterText(QStringLiteral("X96AO"), QStringLiteral("Summe"), blue);
    g2->setFooterText(QStringLiteral("X96S"), text(places), blue, right);
    if (g3) {
        // The label takes the cell under K85BET, which leaves the one under K85TR for the total.
        g3->setFooterText(QStringLiteral("K85BET"), QStringLiteral("Summe"), blue);
        g3->setFooterText(QStringLiteral("K85TR"), text(counts), blue, right);
    }
}

void frmKLD323BK_AUSB::pressCountKey(const QString& key)
{
    DataGrid* g3 = grid(kGrid3);
    // While a place row begun from its toolbar is pending, the buttons only
    // lead back to it.
    if (m_insertPending) {
        grid(kGrid2)->setFocus();
        return;
    }
    if (key == kInsert) {
        if (g3->rowCount() > 0)
            return;
        // A pending change is stored first; if that fails, no new row is begun.
        if (!core::ui::CommitOrStop(app(), g3))
            return;
        // Set before the row begins, so that the key handler already takes it for a toolbar row.
        // If the grid refuses the row, the flag is taken back at once, since no edit has begun
        // whose end would clear it.
        m_countRowInsertPending = true;
        if (!g3->beginNewRow().ok())
            m_countRowInsertPending = false;
        g3->setFocus();
        updateToolbars();
    } else if (key == kDelete) {
        core::ui::DeleteRowsOrTell(app(), *g3);
    }
}

void frmKLD323BK_AUSB::sheetRowBegun()
{
    // Set before the counts row is stored, as that can change Grid3's edit state and so run
    // updateToolbars. The result of the store is not used: the place row goes on even if the
    // counts row stays pending.
    m_insertPending = true;
    DataGrid* g3 = grid(kGrid3);
    if (g3 && g3->editState() != GridModel::EditState::None)
        (void)g3->commitPendingRow();
    updateToolbars();
}

std::optional<platform::ui::Message> frmKLD323BK_AUSB::validateSheetCell(const QString& column, const QString& text)
{
    return ValidateTrainingPlaceCell(app(), column, text);
}

void frmKLD323BK_AUSB::sheetCellList(int, const QString& column, platform::grid::qt::DropDownList& list)
{
    // Only the place column has a list; its name is compared without regard to case.
    if (column.compare(u"X96AO", Qt::CaseInsensitive) != 0)
        return;
    // The list reads from the key tables, not from the survey database; the app keeps the
    // ownership of the connection.
    list.db = app().db.KeyTablesDb.get();
    list.statement = TrainingPlaceListSql();
    list.visibleRows = 10;
    list.listWidthTwips = 7000;
    list.columnWidthsTwips = {3000, 0};
}

void frmKLD323BK_AUSB::completeSheetRow(bool adding, QHash<QString, QVariant>& values)
{
    // The municipality key follows from the place. If only X96S was changed, values holds no X96AO
    // and the stored keys stay as they are. A changed place renews the key and the class fields;
    // zSNR is written for new rows only.
    const bool placeChanged = values.contains(QStringLiteral("X96AO"));
    if (!adding && !placeChanged)
        return;
    const SheetClass cls = currentClass();
    values.insert(QStringLiteral("X96Satz81ID"), cls.id);
    values.insert(QStringLiteral("X96XYKL"), cls.K81XYKL);
    values.insert(QStringLiteral("X96TK"), cls.K81TK);
    if (adding)
        values.insert(QStringLiteral("zSNR"), app().school.CurrentSchoolNumber);
    const QString place = values.value(QStringLiteral("X96AO")).toString();
    values.insert(QStringLiteral("X96GMKZ"), TrainingPlaceMunicipalityKey(app(), place));
}

bool frmKLD323BK_AUSB::commitGrids()
{
    // Grid3 is committed even if the frame's grids failed, and one failure in either makes the
    // result false.
    bool ok = SheetWindow::commitGrids();
    DataGrid* g3 = grid(kGrid3);
    if (g3->editState() != GridModel::EditState::None && !g3->commitPendingRow().ok())
        ok = false;
    return ok;
}

void frmKLD323BK_AUSB::closingSteps()
{
    core::App& a = app();
    DataGrid* g3 = grid(kGrid3);
    // The frame's close stored every pending row or dropped it on the
    // user's word: nothing of the count grid is pending here.
    (void)kld::GenerateRunningNumbers(a);
    // A new row still open is given up before the empty rows are deleted and the data reorganised,
    // so neither step meets a half-begun row. Failures of the numbering and the deletion are not
    // reported and do not hold up the closing.
    if (g3->editState() == GridModel::EditState::Adding)
        g3->abandonNewRow();
    plausi::State(a).catalogue.clear();
    (void)DeleteEmptyTrainingCountRows(a);
    core::ReorganiseData(a, 2);
}

}  // namespace surveys::sheets::ui
