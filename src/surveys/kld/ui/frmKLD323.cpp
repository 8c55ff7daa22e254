/*
 * Builds the class window for general schools and reacts to what the user does in it. Loading lays
 * out the widgets, binds the class grid, then the child grids that depend on its current class,
 * and connects the buttons last. An edit in the class grid passes through validation, gets its
 * generated keys if the class is new, is stored, and is then carried into the rows that depend on
 * it before the sums are shown again. Between these steps the window remembers the key parts typed
 * for a new class and the columns edited so far. Copying and deleting classes bypass the grid's
 * own row handling and end with the list being read again.
 */
#include "surveys/kld/ui/frmKLD323.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ClassColumns.h"
#include "surveys/kld/ClassFilter.h"
#include "surveys/kld/ClassGridValidation.h"
#include "surveys/kld/ClassLists.h"
#include "surveys/kld/ClassToolbar.h"
#include "surveys/kld/ClassWindowLoad.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/OriginGridRules.h"
#include "surveys/kld/ui/ClassChildGrid.h"
#include "surveys/kld/ui/ClassOriginGrid.h"
#include "surveys/kld/ui/ClassWindowParts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace surveys::kld::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

// The shell is moved into the base, so from here on it is reached through shell(). load() has to
// run in this constructor and not in the base's, because it calls virtual functions such as
// showGridFooterSums that resolve to this class only once the base is complete.
frmKLD323::frmKLD323(core::App& app, common::SurveyShell shell, QWidget* parent)
    : ClassWindow(app, std::move(shell), kGeneralClassVariant, parent),
      m_label12(new QLabel(this))
{
    m_label12->setObjectName(QStringLiteral("Label12"));
    m_roCommand[3]->setText(QStringLiteral("Krankenhausschule"));
    load();
}

frmKLD323::~frmKLD323() = default;

// The order matters: the school's kind is settled before the child grids choose their columns, and
// the class grid is bound before them because their queries ask it for the current class.
void frmKLD323::load()
{
    core::App& a = app();
    const core::SchoolContext& school = a.school;
    const bool wb = school.IsAdultEducationCollege;
    const QString number = school.CurrentSchoolNumber;

    // The entry state and the help context; the toolbar
    beginLoad();
    m_helpContext = kClassWindowHelpId;
    common::ui::SurveyToolbar* bar = toolbar();
    // Each function of the shell may be unset, here and below, and is tested before the call.
    if (shell().setMenuItemVisible)
        shell().setMenuItemVisible(QStringLiteral("mnuJGKlasse"), !wb);
    if (core::IsWaldorfSchoolWithOwnRules(number))
        bar->setKeyEnabled(QStringLiteral("Kopieren"), false);

    // Help contexts of the grids
    grid(kGrid1)->setProperty("helpContext", ClassGridHelpId(school.SchoolForm));
    grid(kGrid2)->setProperty("helpContext", kOriginGridHelpId);
    grid(kGrid3)->setProperty("helpContext", kNationalityGridHelpId);
    grid(kGrid4)->setProperty("helpContext", kCareGridHelpId);

    // The school's addresses
    if (const auto warning = AddressWarning(a, false))
        a.ui.show(*warning);

    // Placement
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    // The stretch factors 45 here and 30 for the child row share the free height: of 750 free
    // pixels the class grid gets 450 and the child grids 300, as far as minimum heights allow.
    layout->addWidget(grid(kGrid1), 45);
    QHBoxLayout* statusRow = classStatusRow();
    statusRow->addWidget(m_roCommand[3]);
    layout->addLayout(statusRow);
    layout->addWidget(classLabelFrame());
    auto* children = new QHBoxLayout;
    auto* originColumn = new QVBoxLayout;
    originColumn->addWidget(m_childBars[0]);
    originColumn->addWidget(grid(kGrid2));
    auto* originButtons = new QHBoxLayout;
    originButtons->addWidget(m_roCommand[1]);
    originButtons->addWidget(m_roCommand[2]);
    originColumn->addLayout(originButtons);
    // The four columns share the width as 3, 2, 2 and 2: of 900 pixels the origin column gets 300
    // and the others 200 each. A column whose widgets are hidden takes no part.
    children->addLayout(originColumn, 3);
    auto* nationalityColumn = new QVBoxLayout;
    nationalityColumn->addWidget(m_childBars[1]);
    nationalityColumn->addWidget(grid(kGrid3));
    children->addLayout(nationalityColumn, 2);
    auto* note = new QVBoxLayout;
    note->addWidget(m_label12);
    note->addWidget(m_text6);
    children->addLayout(note, 2);
    auto* careColumn = new QVBoxLayout;
    careColumn->addWidget(m_childBars[2]);
    careColumn->addWidget(grid(kGrid4));
    children->addLayout(careColumn, 2);
    layout->addLayout(children, 30);
    // The smallest height is half of 45 percent of the usable screen: 1080 pixels give 486 and
    // then 243. There may be no screen at all, in which case the layout alone decides.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        grid(kGrid1)->setMinimumHeight(screen->availableGeometry().height() * 45 / 100 / 2);
    a.forms.GridInputRejected = false;

    // The totals button
    m_roCommand[0]->setText(TotalsButtonCaption(school));
    if (shell().setMenuItemCaption)
        shell().setMenuItemCaption(QStringLiteral("mnuSchüler"), TotalsButtonCaption(school));

    // The hospital-school sheet
    m_roCommand[3]->setVisible(HospitalSheetVisible(a));

    // The attached school forms
    core::ShowReadFailureOf(a, plausi::LoadAttachedSchoolForms(a));

    // Findings of the whole form
    updateWholeFormButton(QString::fromUtf16(kClassWholeFormId));

    // The origin-school buttons
    m_hospitalSchoolView = plausi::IsHospitalSchool(a);
    if (!m_hospitalSchoolView && shell().showOriginSchoolMenuItems)
        shell().showOriginSchoolMenuItems();
    if (shell().showOriginSchoolMenuItems)
        shell().showOriginSchoolMenuItems();
    // One condition for both buttons, so they appear and disappear together.
    const bool showOriginButtons = !wb && !m_hospitalSchoolView;
    m_roCommand[1]->setVisible(showOriginButtons);
    m_roCommand[2]->setVisible(showOriginButtons);

    // The class list and its grid
    setUpClassGrid();

    // The child grids and their toolbars
    setUpChildGrids();
    setUpChildToolbars();
    // The subject class is filled by lookups, except at the one Waldorf
    // school that enters it itself.
    InstallEditStartRules({grid(kGrid1),
                           {grid(kGrid2), grid(kGrid3)},
                           {grid(kGrid2), grid(kGrid3), grid(kGrid4)},
                           core::IsWaldorfSchoolWithOwnRules(number) ? QString()
                                                                                           : QStringLiteral("K81FK"),
                           &m_skipNextCellEdit});
    setUpOriginGrid();

    // The note on two nationalities
    m_label12->setText(NationalityNoteLabel(school));
    m_text6->setPlainText(NationalityNoteText(school));

    // The filter texts, the report folder, the cursor
    common::EnsureReportFolder(a);
    // By now the class grid's handlers are connected, so making the first class current can bring
    // the child grids along.
    startAtFirstClass();

    // The sheet is chosen at the click from the school as it is then, not from the one read while
    // loading.
    connect(m_roCommand[0], &QPushButton::clicked, this, [this] {
        if (shell().showFormModal)
            shell().showFormModal(TotalsSheetForm(app().school));
    });
    connect(m_roCommand[3], &QPushButton::clicked, this, [this] {
        if (shell().showFormModal)
            shell().showFormModal(QStringLiteral("frmKLD323KR_SU"));
    });
    // The whole form has a fixed findings id, whereas errorCellClicked puts one together from the
    // class. Both leave the id last shown in m_findingsIdShown.
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        m_findingsIdShown = QString::fromUtf16(kClassWholeFormId);
        if (shell().showErrorWindow)
            shell().showErrorWindow(kClassBeleg, m_findingsIdShown);
    });
    connect(m_roCommand[1], &QPushButton::clicked, this, &frmKLD323::chooseOriginSchools);
    connect(m_roCommand[2], &QPushButton::clicked, this, &frmKLD323::resetOriginSchoolList);
}

// Connects the stages of a class edit: validateCell checks and may rewrite a value, beforeStore
// fills in the keys of a new row, and rowStored carries the change into dependent rows. The stages
// pass information on through m_newGrade, m_newParallel, m_newPartClass and m_editedColumns.
void frmKLD323::setUpClassGrid()
{
    bindClassGrid();
    DataGrid* g = grid(kGrid1);
    g->validateCell = [this](int row, const QString& column, QVariant& value) {
        DataGrid* g1 = grid(kGrid1);
        // These two are filled by beforeStore and not typed, so they are neither checked nor
        // recorded as edited.
        if (column == u"K81SatzID" || column == u"zSNR")
            return true;
        ClassRowState state;
        // The row count covers stored classes only: with 12 of them the entry row is 13 and counts
        // as new.
        state.newRow = row > g1->rowCount();
        if (!state.newRow)
            state.id = g1->cellValue(row, QStringLiteral("K81SatzID"));
        // For a new class the key parts come from the members that collected them cell by cell.
        // After typing 5 and A, the check of the part class sees grade 5 and parallel A.
        state.grade = state.newRow ? m_newGrade : textOf(g1->cellValue(row, QStringLiteral("K81JG")));
        state.parallel = state.newRow ? m_newParallel : textOf(g1->cellValue(row, QStringLiteral("K81P")));
        state.partClass = state.newRow ? m_newPartClass : textOf(g1->cellValue(row, QStringLiteral("K81TK")));
        state.section = textOf(g1->cellValue(row, QStringLiteral("K81SGL")));
        QString text = textOf(value);
        // The check works on a copy of the text, so a refusal leaves the caller's value and the
        // remembered key parts as they were.
        if (!ValidateClassCell(app(), refusals(), column, text, state))
            return false;
        // A number keeps its type unless the check changed its text: 25 checked as "25" stays a
        // number. Text and Null take the checked text in any case.
        if (value.typeId() == QMetaType::QString || value.isNull() || text != textOf(value))
            value = text;
        // Remembered only after the check has accepted them, so that later cells are judged
        // against valid key parts.
        if (state.newRow) {
            if (column == u"K81JG")
                m_newGrade = text;
            else if (column == u"K81P")
                m_newParallel = text;
            else if (column == u"K81TK")
                m_newPartClass = text;
        }
        // Collected until the row is stored; being a set, it holds a column edited twice once.
        m_editedColumns.insert(column);
        return true;
    };
    g->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        const QString name = g1->model().column(column).name;
        // The choices depend on the parallel and section of this row, so the list is built
        // whenever it is asked for and not once at setup.
        FillClassList(app(), ClassEditList(app(), name, textOf(g1->cellValue(row, QStringLiteral("K81P"))),
                                      textOf(g1->cellValue(row, QStringLiteral("K81SGL")))),
                 list);
    };
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        // The filter row has no class of its own and borrows parallel and section from the current
        // one. Without a current row both are empty.
        const int row = g1->currentRow();
        const QString name = g1->model().column(column).name;
        FillClassList(app(), ClassFilterList(app(), name, row > 0 ? textOf(g1->cellValue(row, QStringLiteral("K81P"))) : QString(),
                                        row > 0 ? textOf(g1->cellValue(row, QStringLiteral("K81SGL"))) : QString()),
                 list);
    };
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        // The exchange returns the state before this change, so the child grids are bound again
        // only when a new class ends, not after an ordinary cell edit.
        const bool wasAdding = std::exchange(m_classRowAdding, state == GridModel::EditState::Adding);
        if (state != GridModel::EditState::Adding) {
            // A new class stored or given up: the child grids show the current class again.
            if (wasAdding)
                bindChildGrids();
            return;
        }
        // A new class: its child grids are empty until it is stored.
        m_newGrade.clear();
        m_newParallel.clear();
        m_newPartClass.clear();
        // The negative id matches no class, yet it keeps the filter by class switched on even when
        // the school has no classes. The child grids therefore come up empty instead of showing
        // the whole school's rows.
        bindChildGrids(QVariant(qint64(-1)));
        // Has to follow the binding above, which sets the delete keys itself through
        // updateDeleteKey.
        for (ClassChildGrid* child : std::as_const(m_children)) {
            child->toolbar()->setKeyEnabled(QStringLiteral("Löschen"), false);
            child->toolbar()->setKeyEnabled(QStringLiteral("Einfügen"), true);
        }
    });
    // A new class gets the next id over all schools, its school, a blank
    // grade when none was typed, its short name and sort number, and at
    // adult-education colleges the section of its course mark.
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) -> platform::Status {
        // A stored class keeps the keys it has; only a new one gets them here.
        if (!adding)
            return {};
        // Worked out just before storing, from grade and parallel as they finally stand in the
        // row.
        const NewClassRow keys = NewClassRowKeys(app(), textOf(values.value(QStringLiteral("K81JG"))),
                                                 textOf(values.value(QStringLiteral("K81P"))));
        values.insert(QStringLiteral("K81SatzID"), keys.id);
        values.insert(QStringLiteral("zSNR"), app().school.CurrentSchoolNumber);
        values.insert(QStringLiteral("K81JG"), keys.grade);
        values.insert(QStringLiteral("K81KLAK"), keys.shortName);
        values.insert(QStringLiteral("K81SORT"), keys.sort);
        // Section and subject class replace the row's values only when the rules supply one;
        // otherwise whatever was entered stays.
        if (keys.section)
            values.insert(QStringLiteral("K81SGL"), *keys.section);
        if (keys.subjectClass)
            values.insert(QStringLiteral("K81FK"), *keys.subjectClass);
        if (keys.message)
            app().ui.show(*keys.message);
        // A message about the keys informs only; the row is stored all the same.
        return {};
    };
    setUpClassGridBehaviour();
    connect(g, &DataGrid::rowStored, this, [this](int row, bool) {
        DataGrid* g1 = grid(kGrid1);
        // Read from the grid after storing, so a new class already has the id that beforeStore
        // gave it.
        const QVariant id = g1->cellValue(row, QStringLiteral("K81SatzID"));
        // Taken and emptied at once, so the next row starts without columns left over from this
        // one.
        const QSet<QString> edited = std::exchange(m_editedColumns, {});
        // The key columns first, so that one pass carries the whole new key.
        // Every step runs; the first failure is said once, since the class
        // is stored but what follows from it is not.
        platform::Status followed;
        const auto follow = [&](const QString& column) {
            const platform::Status done = AfterClassCellStored(app(), id, column);
            // Keeps the first failure: if the grade succeeds, the parallel fails and the part
            // class succeeds, the parallel's error is the one reported.
            if (followed.ok())
                followed = done;
        };
        for (const QString& column : {QStringLiteral("K81JG"), QStringLiteral("K81P"), QStringLiteral("K81TK")})
            if (edited.contains(column))
                follow(column);
        // The set has no order, so the steps for these columns run in an arbitrary sequence and
        // must not rely on each other.
        for (const QString& column : edited)
            if (column != u"K81JG" && column != u"K81P" && column != u"K81TK")
                follow(column);
        core::ShowFailureOf(app(), QStringLiteral("Fehler beim Übernehmen der Klassenangaben in die Folgezeilen"),
                            followed);
        // The row shows what the steps wrote (short name, sort number, ...).
        g1->model().invalidateRows();
        // Storing the first class of an empty list is what makes deletion possible.
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
        showGridFooterSums(1);
    });
    // The window deletes the classes itself, with their findings and child
    // rows in one go; the grid then only reads the rows that are left.
    connectClassGridRows([this] { updateRecordStatus(); });
    common::ui::SetFooterLabel(*g, QStringLiteral("K81LEHK"));
    showGridFooterSums(1);
}

// Relies on m_hospitalSchoolView having been set, since it decides the origin grid's columns.
void frmKLD323::setUpChildGrids()
{
    core::App& a = app();
    bindChildGrids();
    setUpGrid(grid(kGrid2), OriginColumnTable(a.school, m_hospitalSchoolView));
    setUpGrid(grid(kGrid3), NationalityColumnTable(a.school));
    setUpGrid(grid(kGrid4), CareColumnTable());
    // At adult-education colleges the grid and its toolbar are hidden together but the grid is
    // still bound, so code running over grids 2 to 4 needs no exception.
    grid(kGrid4)->setVisible(!a.school.IsAdultEducationCollege);
    m_childBars[2]->setVisible(!a.school.IsAdultEducationCollege);
    // Both entry checks are given the flag that the edit-start rules read, which is how a refusal
    // in one grid stops the next edit in another.
    InstallChildKeyEntry(a, refusals(), *grid(kGrid3), ChildKeyGrid::Nationality, false, &m_skipNextCellEdit);
    InstallChildKeyEntry(a, refusals(), *grid(kGrid4), ChildKeyGrid::Care, false, &m_skipNextCellEdit);
    common::ui::SetFooterLabel(*grid(kGrid2), a.school.IsAdultEducationCollege ? QStringLiteral("k82kart1")
                                                                                : QStringLiteral("K82KART"));
    common::ui::SetFooterLabel(*grid(kGrid3), QStringLiteral("K83NAT"));
    common::ui::SetFooterLabel(*grid(kGrid4), QStringLiteral("K87OF"));
}

void frmKLD323::setUpOriginGrid()
{
    core::App& a = app();
    ClassOriginGrid::Window w;
    // WB colleges type the origin kind in its two characters.
    w.kindPair = a.school.IsAdultEducationCollege;
    // The support focus is read from the current class at each check, so a change made there
    // counts at once. Without a current stored class it stays empty.
    w.validate = [this](const QString& column, QString& value) {
        OriginRowState state;
        DataGrid* g1 = grid(kGrid1);
        const int current = g1->currentRow();
        if (current >= 1 && current <= g1->rowCount())
            state.classSupportFocus = textOf(g1->cellValue(current, QStringLiteral("K81FSP")));
        return ValidateOriginCell(app(), refusals(), column, value, state, m_skipNextCellEdit);
    };
    w.afterCellEdit = [this] { showGridFooterSums(2); };
    w.refreshSums = [this] { showGridFooterSums(2); };
    w.resetSchoolList = shell().resetOriginSchoolList;
    // The window is the parent and deletes the object; m_origin only points to it.
    m_origin = new ClassOriginGrid(a, grid(kGrid2), OriginColumnTable(a.school, m_hospitalSchoolView), w, this);
}

void frmKLD323::bindChildGrids()
{
    bindChildGrids(currentClassId());
}

// Binds the three child grids to one class, or to the whole school when there are no classes and
// the id is not negative. A missing class id converts to 0, which is not negative: with classes in
// the list the filter stays on and looks for id 0.
void frmKLD323::bindChildGrids(const QVariant& classId)
{
    core::App& a = app();
    const qint64 id = classId.toLongLong();
    const QString school = a.school.CurrentSchoolNumber;
    // Without classes the child grids show every child row of the school.
    const bool perClass = grid(kGrid1)->rowCount() > 0 || id < 0;
    // The number of values must match the placeholders in the queries: two with the class filter,
    // one without.
    const QVariantList params = perClass ? QVariantList{school, id} : QVariantList{school};
    // With a filter the origin query reads "WHERE zSNR = ? AND K82Satz81ID = ? order by ...",
    // without it the middle part falls away. Only the field name is put into the text; the id
    // travels as a parameter.
    auto classFilter = [perClass](const char16_t* field) {
        return perClass ? u"AND " + QString::fromUtf16(field) + u" = ? " : QString();
    };
    // All three grids are bound before any failure is reported, so one table that cannot be read
    // does not keep the others from showing their rows.
    core::ShowReadFailureOf(
        a,
        {grid(kGrid2)->bind(
             *a.db.SurveyDb,
             u"Select K82Satz81ID, zSNR, K82KLAKX, K82SNR, K82SF, K82KArt, K82GSEM, K82S, K82SW, K82AL, K82ALW, "
             u"K82SATZID, geprüft, erstellt, geaendert From Satz82 WHERE zSNR = ? "
                 + classFilter(u"K82Satz81ID") + u"order by K82SNR, K82SF, K82KArt, K82GSEM",
             params),
         grid(kGrid3)->bind(*a.db.SurveyDb,
                            u"Select K83Satz81ID, zSNR, K83KLAKX, K83NAT, K83AL, K83ALW, geprüft, erstellt, geaendert "
                            u"From Satz83 WHERE zSNR = ? "
                                + classFilter(u"K83Satz81ID") + u"order by K83NAT",
                            params),
         grid(kGrid4)->bind(*a.db.SurveyDb,
                            u"Select K87Satz81ID, zSNR, K87KLAKX, K87OF, K87BS, geprüft, erstellt, geändert From "
                            u"Satz87 WHERE zSNR = ? "
                                + classFilter(u"K87Satz81ID") + u"order by K87OF",
                            params)});
    // The new binding may have changed whether a grid has rows, so delete keys and sums are
    // brought up to date afterwards.
    for (ClassChildGrid* child : std::as_const(m_children))
        child->updateDeleteKey();
    for (int n = 2; n <= 4; ++n)
        showGridFooterSums(n);
}

QString frmKLD323::classLabelText(int row) const
{
    DataGrid* g1 = grid(kGrid1);
    return ClassLabelText(false, textOf(g1->cellValue(row, QStringLiteral("K81JG"))),
                          textOf(g1->cellValue(row, QStringLiteral("K81P"))),
                          textOf(g1->cellValue(row, QStringLiteral("K81TK"))));
}

void frmKLD323::showGridFooterSums(int n)
{
    DataGrid* g = grid(u"Grid" + QString::number(n));
    DataGrid* g1 = grid(kGrid1);
    if (!g || !g1)
        return;
    // Only the class grid's sums take the applied filter into account; a child grid is summed with
    // an empty clause.
    const FooterSums sums =
        GridFooterSums(app(), n, currentClassId(), g1->rowCount() > 0, n == 1 ? m_clause : platform::grid::FilterClause{});
    // WB colleges show the origin kind in halves: the label stands in the first.
    const bool halves = n == 2 && app().school.IsAdultEducationCollege;
    common::ui::SetFooterLabel(*g, halves ? QStringLiteral("k82kart1") : sums.labelColumn);
    // Columns and sums are parallel lists: the sum at an index belongs to the column at the same
    // index.
    for (int i = 0; i < sums.columns.size(); ++i)
        common::ui::SetFooterSum(*g, sums.columns.at(i), sums.sums.at(i));
}

platform::Status frmKLD323::applyClassFilter()
{
    return grid(kGrid1)->applyFilter();
}

// Hands the current class to CopyClass as field values and reads the list again only if a class
// was really added.
void frmKLD323::copyClass()
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    ClassCopySource source;
    // Without a current class the source stays empty, and CopyClass is told separately whether the
    // list has any rows.
    if (row >= 1 && row <= g1->rowCount()) {
        source.classId = g1->cellValue(row, QStringLiteral("K81SatzID"));
        for (const auto& c : g1->model().columns())
            if (c.bound)
                source.values.insert(c.name, g1->cellValue(row, c.name));
    }
    const auto copied = CopyClass(app(), source, g1->rowCount() == 0);
    if (!copied.ok())
        core::ShowFailure(app(), QStringLiteral("Fehler beim Kopieren der Klassendaten"), copied.error());
    // A failure has been reported by now; a result of false means that nothing was copied and ends
    // without a message.
    if (!copied.ok() || !copied.value())
        return;
    showCopiedClass(row);
}

// Collects the selection, deletes it together with everything that depends on it, and has the list
// read again. False goes back to the grid on each path, whether or not classes were deleted.
bool frmKLD323::deleteSelectedClasses(int count)
{
    if (!confirmClassDeletion(count))
        return false;
    core::App& a = app();
    DataGrid* g1 = grid(kGrid1);
    // Ids and names are gathered before the deletion, while the rows can still be read.
    QVector<ClassToDelete> classes;
    for (int row : g1->selectedRows())
        classes.append({g1->cellValue(row, QStringLiteral("K81SatzID")).toLongLong(),
                        textOf(g1->cellValue(row, QStringLiteral("K81JG"))) + textOf(g1->cellValue(row, QStringLiteral("K81P")))
                            + textOf(g1->cellValue(row, QStringLiteral("K81TK")))});
    // Noted before the rows disappear. With no current row it becomes 1, the first class.
    const int keep = std::max(1, g1->currentRow());
    // On failure the list is not read again and the rows stay on screen as they are.
    if (const platform::Status s = DeleteClassesWithDependants(a, classes, false); !s.ok()) {
        a.ui.show(DeleteFailedMessage(s.error(), a.LineBreak));
        return false;
    }
    (void)AfterClassesDeleted(a);
    showClassesAfterDeletion(keep);
    // The rows are gone already: the grid deletes nothing itself.
    return false;
}

}  // namespace surveys::kld::ui

namespace surveys::kld::ui {

// Adds the appearance and event handling that is independent of storing. Called from
// setUpClassGrid after the grid has been bound.
void frmKLD323::setUpClassGridBehaviour()
{
    DataGrid* g = grid(kGrid1);
    const QString errorColumn = QString::fromUtf16(common::kErrorColumn);

    setUpClassSortAndTips();
    auto nameOf = [this](int column) { return classColumnName(column); };

    // Builds on the row style present at this moment; assigning another row handler afterwards
    // would lose the finding colours.
    InstallFindingsRowColours(app(), *g);

    // Typed characters are capitals; a count takes no minus sign; Down on
    // the last class begins no new one.
    g->keyDown = [g](platform::grid::qt::GridKey& key) { return ClassGridKey(*g, key); };
    InstallClassFooterTips(*g);
    // With false the highlight is recoloured on every focus change, even while several classes are
    // selected.
    InstallFocusHighlight(app(), *g, false);
    InstallInvalidDateQuestion(app(), *g);

    connect(g, &DataGrid::currentColumnChanged, this, [this](int column) {
        updateClassHelp(column, HelpEvent::ColumnChange);
        showGridFooterSums(1);
    });
    // A click on the column that is already current changes no column, so opening the findings
    // hangs on the click and not on the column change.
    connect(g, &DataGrid::cellClicked, this, [this, nameOf, errorColumn](int row, int column) {
        updateClassHelp(column, HelpEvent::CellClick);
        // Compared by name, so the position of the column in the grid does not matter.
        if (nameOf(column) == errorColumn)
            errorCellClicked(row);
    });
    InstallClassGridErrors(app(), *g);
}

void frmKLD323::setUpChildToolbars()
{
    ClassChildGrid::Window window;
    // Runs whenever a child grid asks, so it sees the class current at that moment. Outside the
    // stored rows, as in an empty list, the answer is a class without id or key parts.
    window.currentClass = [this] {
        ClassOfChildRow cls;
        DataGrid* g1 = grid(kGrid1);
        const int row = g1->currentRow();
        if (row < 1 || row > g1->rowCount())
            return cls;
        cls.classId = g1->cellValue(row, QStringLiteral("K81SatzID"));
        cls.grade = textOf(g1->cellValue(row, QStringLiteral("K81JG")));
        cls.parallel = textOf(g1->cellValue(row, QStringLiteral("K81P")));
        cls.partClass = textOf(g1->cellValue(row, QStringLiteral("K81TK")));
        return cls;
    };
    window.addingClassRow = [this] { return addingClassRow(); };
    addChildGrids(window, 4, [this](int n) { showGridFooterSums(n); });
}

bool frmKLD323::addingClassRow() const
{
    // Asks the grid itself; m_classRowAdding follows only with the signal of a state change.
    return grid(kGrid1)->editState() == GridModel::EditState::Adding;
}

void frmKLD323::updateClassHelp(int column, HelpEvent event)
{
    DataGrid* g1 = grid(kGrid1);
    // A column outside the grid gives an empty name, and the help id is then chosen without one.
    const QString name = column >= 0 && column < g1->model().columnCount() ? g1->model().column(column).name : QString();
    m_helpContext = ClassColumnHelpId(name, event, app().school.SchoolForm, false);
    // Window and grid carry the same id, so help is consistent whichever of them is asked.
    g1->setProperty("helpContext", m_helpContext);
}

void frmKLD323::errorCellClicked(int row)
{
    DataGrid* g1 = grid(kGrid1);
    // A class without findings has nothing to show, and the id shown last stays as it was.
    if (!classRowHasFindings(row))
        return;
    // Grade 7, parallel B and part class 1 give the id "7B1".
    m_findingsIdShown = textOf(g1->cellValue(row, QStringLiteral("K81JG"))) + textOf(g1->cellValue(row, QStringLiteral("K81P")))
                        + textOf(g1->cellValue(row, QStringLiteral("K81TK")));
    if (shell().showErrorWindow)
        shell().showErrorWindow(kClassBeleg, m_findingsIdShown);
}

void frmKLD323::chooseOriginSchools()
{
    // The button is hidden in this view already; the test also covers calls that come another way.
    if (m_hospitalSchoolView)
        return;
    ChooseOriginSchools(shell(), *grid(kGrid2), QStringLiteral("HerkSuch"));
}

void frmKLD323::resetOriginSchoolList()
{
    ResetOriginSchoolList(app(), shell(), *grid(kGrid2), false);
}

// Lets go of the tables of all four grids before the classes are rebuilt. rereadRowsAfterRebuild
// is the counterpart and has to follow before the grids can show rows again.
void frmKLD323::releaseRowsForRebuild()
{
    DataGrid* g1 = grid(kGrid1);
    // A new class not yet stored is given up first, while the grid still has its table.
    if (g1->editState() == GridModel::EditState::Adding)
        g1->abandonNewRow();
    for (const QString& name : {kGrid1, kGrid2, kGrid3, kGrid4})
        grid(name)->model().release();
}

void frmKLD323::rereadRowsAfterRebuild()
{
    // The class list comes first, because bindChildGrids takes both the current class and the
    // question whether there are classes at all from it.
    core::ShowReadFailureOf(app(), reopenMainList());
    bindChildGrids();
    grid(kGrid1)->moveFirst();
}

void frmKLD323::afterClosed()
{
    // The menu belongs to the shell and remains after this window, so the entries are switched
    // back here: three disappear and two return.
    if (shell().setMenuItemVisible) {
        for (const char16_t* item : {u"mnuSortGrundschulen", u"mnuHSNRSelektieren", u"mnuStr51"})
            shell().setMenuItemVisible(QString::fromUtf16(item), false);
        for (const char16_t* item : {u"mnuDateiGDExportBeratung", u"mnuStrichBeratung"})
            shell().setMenuItemVisible(QString::fromUtf16(item), true);
    }
}

}  // namespace surveys::kld::ui
