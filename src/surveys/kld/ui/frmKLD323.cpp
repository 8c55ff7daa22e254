#include "surveys/kld/ui/frmKLD323.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "core/ui/WindowHelpers.h"
#include "imports/ClassBuilder.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ClassColumns.h"
#include "surveys/kld/ClassFilter.h"
#include "surveys/kld/ClassGridValidation.h"
#include "surveys/kld/ClassLists.h"
#include "surveys/kld/ClassToolbar.h"
#include "surveys/kld/ClassWindowLoad.h"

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

namespace {

const QString kGrid1 = QStringLiteral("Grid1");
const QString kGrid2 = QStringLiteral("Grid2");
const QString kGrid3 = QStringLiteral("Grid3");
const QString kGrid4 = QStringLiteral("Grid4");

QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

void fillList(core::App& app, const ClassList& from, platform::grid::qt::DropDownList& list)
{
    if (from.isEmpty())
        return;
    list.db = from.source == ListSource::Survey ? app.db.SurveyDb.get() : app.db.KeyTablesDb.get();
    list.statement = from.statement;
    list.items = from.items;
    list.listWidthTwips = from.listWidthTwips;
    list.columnWidthsTwips = from.columnWidthsTwips;
    list.visibleRows = 10;
}

}  // namespace

frmKLD323::frmKLD323(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SurveyWindow(app, std::move(shell), QString::fromUtf16(kClassFormName), parent),
      m_lblKlasse(new QLabel(this)),
      m_label12(new QLabel(this)),
      m_text6(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("KLD323"));
    m_lblKlasse->setObjectName(QStringLiteral("lblKlasse"));
    m_label12->setObjectName(QStringLiteral("Label12"));
    m_text6->setObjectName(QStringLiteral("Text6"));
    m_text6->setReadOnly(true);
    for (int i = 0; i < 4; ++i) {
        m_roCommand[i] = new QPushButton(this);
        m_roCommand[i]->setObjectName(u"roCommand" + QString::number(i + 1));
    }
    m_roCommand[1]->setText(QStringLiteral("Herkunftsschulen auswählen"));
    m_roCommand[2]->setText(QStringLiteral("Auswahl zurücksetzen"));
    m_roCommand[3]->setText(QStringLiteral("Krankenhausschule"));
    addGrid(kGrid1);
    addGrid(kGrid2);
    addGrid(kGrid3);
    addGrid(kGrid4);
    // A pending new row of a child grid claims the toolbar in this order.
    setChildOrder({kGrid3, kGrid2, kGrid4});
    setExitOrder({kGrid1, kGrid2, kGrid3, kGrid4});
    load();
}

frmKLD323::~frmKLD323() = default;

QPushButton* frmKLD323::roCommand(int n) const
{
    return n >= 1 && n <= 4 ? m_roCommand[n - 1] : nullptr;
}

void frmKLD323::load()
{
    core::App& a = app();
    const core::SchoolContext& school = a.school;
    const bool wb = school.IsAdultEducationCollege;
    const QString number = school.CurrentSchoolNumber;

    // 1. the entry state and the help context
    m_childEntryRejected = false;
    refusals().SuppressEntryMessages = false;
    m_helpContext = kClassWindowHelpId;

    // 2. the toolbar
    addSharedKeys();
    common::ui::SurveyToolbar* bar = toolbar();
    bar->insertKey(QStringLiteral("Sort"), QStringLiteral("Kopieren"));
    bar->insertKey(QStringLiteral("Sort"), QStringLiteral("Löschen"));
    bar->insertKey(QStringLiteral("Filter"), QStringLiteral("Adressmerkmal"));
    bar->insertKey(QStringLiteral("Export"), QStringLiteral("Import"));
    bar->setKeyEnabled(QStringLiteral("Eintragungshilfen"), a.InternetAvailable >= 1 && !a.TerminalServerMode);
    if (shell().setMenuItemVisible)
        shell().setMenuItemVisible(QStringLiteral("mnuJGKlasse"), !wb);
    if (number == QString::fromUtf16(core::kWaldorfSchoolWithOwnRules))
        bar->setKeyEnabled(QStringLiteral("Kopieren"), false);

    // 3. help contexts of the grids
    grid(kGrid1)->setProperty("helpContext", ClassGridHelpId(school.SchoolForm));
    grid(kGrid2)->setProperty("helpContext", kOriginGridHelpId);
    grid(kGrid3)->setProperty("helpContext", kNationalityGridHelpId);
    grid(kGrid4)->setProperty("helpContext", kCareGridHelpId);

    // 4. the school's addresses
    if (const auto warning = AddressWarning(a))
        a.ui.show(*warning);

    // 5. placement
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    layout->addWidget(grid(kGrid1), 45);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(statusLabel());
    statusRow->addStretch();
    statusRow->addWidget(filterLabel());
    statusRow->addWidget(wholeFormButton());
    statusRow->addWidget(m_roCommand[0]);
    statusRow->addWidget(m_roCommand[3]);
    layout->addLayout(statusRow);
    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QHBoxLayout(frame1);
    frameLayout->setContentsMargins(4, 2, 4, 2);
    frameLayout->addWidget(m_lblKlasse);
    layout->addWidget(frame1);
    auto* children = new QHBoxLayout;
    auto* originColumn = new QVBoxLayout;
    originColumn->addWidget(grid(kGrid2));
    auto* originButtons = new QHBoxLayout;
    originButtons->addWidget(m_roCommand[1]);
    originButtons->addWidget(m_roCommand[2]);
    originColumn->addLayout(originButtons);
    children->addLayout(originColumn, 3);
    children->addWidget(grid(kGrid3), 2);
    auto* note = new QVBoxLayout;
    note->addWidget(m_label12);
    note->addWidget(m_text6);
    children->addLayout(note, 2);
    children->addWidget(grid(kGrid4), 2);
    layout->addLayout(children, 30);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        grid(kGrid1)->setMinimumHeight(screen->availableGeometry().height() * 45 / 100 / 2);
    a.forms.GridInputRejected = false;

    // 6. the totals button
    m_roCommand[0]->setText(TotalsButtonCaption(school));
    if (shell().setMenuItemCaption)
        shell().setMenuItemCaption(QStringLiteral("mnuSchüler"), TotalsButtonCaption(school));

    // 7. the hospital-school sheet
    m_roCommand[3]->setVisible(HospitalSheetVisible(a));

    // 8. the attached school forms
    plausi::LoadAttachedSchoolForms(a);

    // 9. findings of the whole form
    updateWholeFormButton(QString::fromUtf16(kClassWholeFormId));

    // 10. the origin-school buttons
    m_hospitalSchoolView = plausi::IsHospitalSchool(a);
    if (!m_hospitalSchoolView && shell().showOriginSchoolMenuItems)
        shell().showOriginSchoolMenuItems();
    if (shell().showOriginSchoolMenuItems)
        shell().showOriginSchoolMenuItems();
    const bool showOriginButtons = !wb && !m_hospitalSchoolView;
    m_roCommand[1]->setVisible(showOriginButtons);
    m_roCommand[2]->setVisible(showOriginButtons);

    // 11 to 13. the class list and its grid
    setUpClassGrid();

    // 14 to 16. the child grids
    setUpChildGrids();

    // 18. the note on two nationalities
    m_label12->setText(NationalityNoteLabel(school));
    m_text6->setPlainText(NationalityNoteText(school));

    // 19. the filter texts, the report folder, the cursor
    m_classFilterTexts = QStringList();
    for (int i = 0; i < grid(kGrid1)->model().columnCount(); ++i)
        m_classFilterTexts.append(QString());
    EnsureReportFolder(a);
    grid(kGrid1)->moveFirst();
    onClassRowChanged(grid(kGrid1)->currentRow());

    // "Satz prüfen" and "Beleg prüfen" reach the class check run registered
    // with the total check; mode 0 writes its counts into the class row.
    setCheckRun(
        [](core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView*) {
            if (const auto& run = plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::Class])
                run(app, mode);
        },
        QStringLiteral("Satz81"), QStringLiteral("K81SatzID"));

    connect(m_roCommand[0], &QPushButton::clicked, this, [this] {
        if (shell().showFormModal)
            shell().showFormModal(TotalsSheetForm(app().school));
    });
    connect(m_roCommand[3], &QPushButton::clicked, this, [this] {
        if (shell().showFormModal)
            shell().showFormModal(QStringLiteral("frmKLD323KR_SU"));
    });
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        if (shell().showFormModal)
            shell().showFormModal(QStringLiteral("frmFehler"));
    });
}

void frmKLD323::setUpClassGrid()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    const BoundQuery list = ClassListQuery(a);
    (void)g->bind(*a.db.SurveyDb, list.statement, list.params);
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
    setUpGrid(g, ClassColumnTable(a.school));
    g->setColumnFilter(QString::fromUtf16(common::kErrorColumn), platform::grid::FilterKind::Findings, {},
                       {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")});
    g->filterSettings.findingsErrorStopsFilter = false;
    g->filterSettings.compose = [this](const platform::grid::FilterClause& clause) {
        m_clause = clause;
        const BoundQuery q = ClassFilterQuery(app(), clause);
        return platform::grid::qt::GridQuery{q.statement, q.params};
    };
    g->validateCell = [this](int row, const QString& column, QVariant& value) {
        DataGrid* g1 = grid(kGrid1);
        if (column == u"K81SatzID" || column == u"zSNR")
            return true;
        ClassRowState state;
        state.newRow = row > g1->rowCount();
        if (!state.newRow)
            state.id = g1->cellValue(row, QStringLiteral("K81SatzID"));
        state.grade = state.newRow ? m_newGrade : textOf(g1->cellValue(row, QStringLiteral("K81JG")));
        state.parallel = state.newRow ? m_newParallel : textOf(g1->cellValue(row, QStringLiteral("K81P")));
        state.partClass = state.newRow ? m_newPartClass : textOf(g1->cellValue(row, QStringLiteral("K81TK")));
        state.section = textOf(g1->cellValue(row, QStringLiteral("K81SGL")));
        QString text = textOf(value);
        if (!ValidateClassCell(app(), refusals(), column, text, state))
            return false;
        if (value.typeId() == QMetaType::QString || value.isNull() || text != textOf(value))
            value = text;
        if (state.newRow) {
            if (column == u"K81JG")
                m_newGrade = text;
            else if (column == u"K81P")
                m_newParallel = text;
            else if (column == u"K81TK")
                m_newPartClass = text;
        }
        m_editedColumns.insert(column);
        return true;
    };
    g->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        const QString name = g1->model().column(column).name;
        fillList(app(), ClassEditList(app(), name, textOf(g1->cellValue(row, QStringLiteral("K81P"))),
                                      textOf(g1->cellValue(row, QStringLiteral("K81SGL")))),
                 list);
    };
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        const int row = g1->currentRow();
        const QString name = g1->model().column(column).name;
        fillList(app(), ClassFilterList(app(), name, row > 0 ? textOf(g1->cellValue(row, QStringLiteral("K81P"))) : QString(),
                                        row > 0 ? textOf(g1->cellValue(row, QStringLiteral("K81SGL"))) : QString()),
                 list);
    };
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state != GridModel::EditState::Adding)
            return;
        // A new class gets the next id over all schools and the school number.
        m_newGrade.clear();
        m_newParallel.clear();
        m_newPartClass.clear();
        DataGrid* g1 = grid(kGrid1);
        const QVariant max = core::DMax(app(), QStringLiteral("K81SatzID"), QStringLiteral("Satz81"), {},
                                        app().paths.SurveyDbPath);
        bool ok = false;
        const qint64 id = max.toLongLong(&ok);
        GridModel& m = g1->model();
        const int row = m.pendingRow();
        (void)m.setCellValue(row, m.columnIndex(QStringLiteral("K81SatzID")), ok ? id + 1 : 1);
        (void)m.setCellValue(row, m.columnIndex(QStringLiteral("zSNR")), app().school.CurrentSchoolNumber);
    });
    connect(g, &DataGrid::rowStored, this, [this](int row, bool) {
        DataGrid* g1 = grid(kGrid1);
        const QVariant id = g1->cellValue(row, QStringLiteral("K81SatzID"));
        const QSet<QString> edited = std::exchange(m_editedColumns, {});
        // The key columns first, so that one pass carries the whole new key.
        for (const QString& column : {QStringLiteral("K81JG"), QStringLiteral("K81P"), QStringLiteral("K81TK")})
            if (edited.contains(column))
                (void)AfterClassCellStored(app(), id, column);
        for (const QString& column : edited)
            if (column != u"K81JG" && column != u"K81P" && column != u"K81TK")
                (void)AfterClassCellStored(app(), id, column);
        // The row shows what the steps wrote (short name, sort number, ...).
        g1->model().invalidateRows();
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
        showGridFooterSums(1);
    });
    g->beforeDelete = [this](int, int count) {
        if (app().ui.show(DeleteClassesQuestion(app(), count)) != platform::ui::Answer::Yes)
            return false;
        DataGrid* g1 = grid(kGrid1);
        QVector<qint64> ids;
        QStringList keys;
        for (int row : g1->selectedRows()) {
            ids.append(g1->cellValue(row, QStringLiteral("K81SatzID")).toLongLong());
            keys.append(textOf(g1->cellValue(row, QStringLiteral("K81JG"))) + textOf(g1->cellValue(row, QStringLiteral("K81P")))
                        + textOf(g1->cellValue(row, QStringLiteral("K81TK"))));
        }
        return DeleteClassDependants(app(), ids, keys).ok();
    };
    connect(g, &DataGrid::afterDelete, this, [this](int) {
        (void)AfterClassesDeleted(app());
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), grid(kGrid1)->rowCount() > 0);
        showGridFooterSums(1);
    });
    connect(g, &DataGrid::currentRowChanged, this, &frmKLD323::onClassRowChanged);
    connect(g, &DataGrid::filterApplied, this, [this] {
        DataGrid* g1 = grid(kGrid1);
        m_classFilterTexts = g1->appliedFilterTexts();
        showGridFooterSums(1);
        updateRecordStatus();
    });
    common::ui::SetFooterLabel(*g, QStringLiteral("K81LEHK"));
    showGridFooterSums(1);
}

void frmKLD323::setUpChildGrids()
{
    core::App& a = app();
    bindChildGrids();
    setUpGrid(grid(kGrid2), OriginColumnTable(a.school, m_hospitalSchoolView));
    setUpGrid(grid(kGrid3), NationalityColumnTable(a.school));
    setUpGrid(grid(kGrid4), CareColumnTable());
    grid(kGrid4)->setVisible(!a.school.IsAdultEducationCollege);
    grid(kGrid2)->validateCell = [this](int, const QString& column, QVariant& value) {
        OriginRowState state;
        DataGrid* g1 = grid(kGrid1);
        const int current = g1->currentRow();
        if (current >= 1)
            state.classSupportFocus = textOf(g1->cellValue(current, QStringLiteral("K81FSP")));
        QString text = textOf(value);
        if (!ValidateOriginCell(app(), refusals(), column, text, state, m_childEntryRejected))
            return false;
        return true;
    };
    common::ui::SetFooterLabel(*grid(kGrid2), a.school.IsAdultEducationCollege ? QStringLiteral("k82kart1")
                                                                                : QStringLiteral("K82KART"));
    common::ui::SetFooterLabel(*grid(kGrid3), QStringLiteral("K83NAT"));
    common::ui::SetFooterLabel(*grid(kGrid4), QStringLiteral("K87OF"));
}

QVariant frmKLD323::currentClassId() const
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    return row >= 1 && row <= g1->rowCount() ? g1->cellValue(row, QStringLiteral("K81SatzID")) : QVariant();
}

void frmKLD323::bindChildGrids()
{
    core::App& a = app();
    const qint64 id = currentClassId().toLongLong();
    const QString school = a.school.CurrentSchoolNumber;
    // WB colleges see the origin kind in its two halves, right after it.
    const QString halves = a.school.IsAdultEducationCollege
                               ? QStringLiteral("Left(K82KArt, 1) As k82kart1, Mid(K82KArt, 2, 1) As k82kart2, ")
                               : QString();
    (void)grid(kGrid2)->bind(
        *a.db.SurveyDb,
        u"Select K82Satz81ID, zSNR, K82KLAKX, K82SNR, K82SF, K82KArt, " + halves
            + u"K82GSEM, K82S, K82SW, K82AL, K82ALW, K82SATZID, geprüft, erstellt, geaendert From Satz82 WHERE zSNR = ? "
              u"AND K82Satz81ID = ? order by K82SNR, K82SF, K82KArt, K82GSEM",
        {school, id});
    (void)grid(kGrid3)->bind(*a.db.SurveyDb,
                             QStringLiteral("Select K83Satz81ID, zSNR, K83KLAKX, K83NAT, K83AL, K83ALW, geprüft, "
                                            "erstellt, geaendert From Satz83 WHERE zSNR = ? AND K83Satz81ID = ? "
                                            "order by K83NAT"),
                             {school, id});
    (void)grid(kGrid4)->bind(*a.db.SurveyDb,
                             QStringLiteral("Select K87Satz81ID, zSNR, K87KLAKX, K87OF, K87BS, geprüft, erstellt, "
                                            "geändert From Satz87 WHERE zSNR = ? AND K87Satz81ID = ? order by K87OF"),
                             {school, id});
    for (int n = 2; n <= 4; ++n)
        showGridFooterSums(n);
}

void frmKLD323::onClassRowChanged(int row)
{
    DataGrid* g1 = grid(kGrid1);
    updateRecordStatus();
    if (row >= 1 && row <= g1->rowCount())
        m_lblKlasse->setText(u"Klasse " + textOf(g1->cellValue(row, QStringLiteral("K81JG")))
                             + textOf(g1->cellValue(row, QStringLiteral("K81P")))
                             + textOf(g1->cellValue(row, QStringLiteral("K81TK"))));
    else
        m_lblKlasse->setText(QStringLiteral("Klasse "));
    if (grid(kGrid2)->model().database())
        bindChildGrids();
}

void frmKLD323::showGridFooterSums(int n)
{
    DataGrid* g = grid(u"Grid" + QString::number(n));
    DataGrid* g1 = grid(kGrid1);
    if (!g || !g1)
        return;
    const FooterSums sums =
        GridFooterSums(app(), n, currentClassId(), g1->rowCount() > 0, n == 1 ? m_clause : platform::grid::FilterClause{});
    // WB colleges show the origin kind in halves: the label stands in the first.
    const bool halves = n == 2 && app().school.IsAdultEducationCollege;
    common::ui::SetFooterLabel(*g, halves ? QStringLiteral("k82kart1") : sums.labelColumn);
    for (int i = 0; i < sums.columns.size(); ++i)
        common::ui::SetFooterSum(*g, sums.columns.at(i), sums.sums.at(i));
}

void frmKLD323::applyClassFilter()
{
    (void)grid(kGrid1)->applyFilter();
}

platform::Status frmKLD323::reopenMainList()
{
    DataGrid* g = grid(kGrid1);
    const BoundQuery list = ClassListQuery(app());
    const platform::Status s = g->bind(*app().db.SurveyDb, list.statement, list.params);
    m_clause = {};
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
    showGridFooterSums(1);
    return s;
}

bool frmKLD323::windowCommand(const QString& key)
{
    DataGrid* g1 = grid(kGrid1);
    if (key == u"Kopieren") {
        copyClass();
    } else if (key == u"Löschen") {
        deleteClasses();
    } else if (key == u"Adressmerkmal") {
        if (g1->editState() == GridModel::EditState::Adding)
            g1->abandonNewRow();
        else
            (void)g1->commitPendingRow();
        if (shell().showFormModal)
            shell().showFormModal(QStringLiteral("frmAdrvergeben"));
        (void)g1->refresh();
        g1->moveFirst();
    } else if (key == u"Import") {
        if (const platform::Status built = imports::BuildClassesFromPupils(app()); !built.ok()) {
            platform::ui::Message m;
            m.text = built.error().description;
            m.title = QStringLiteral("Bilden der Klassen");
            m.icon = platform::ui::Icon::Information;
            app().ui.show(m);
        }
        (void)reopenMainList();
        g1->moveFirst();
    } else {
        return false;
    }
    updateRecordStatus();
    return true;
}

void frmKLD323::copyClass()
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    ClassCopySource source;
    if (row >= 1 && row <= g1->rowCount()) {
        source.classId = g1->cellValue(row, QStringLiteral("K81SatzID"));
        for (const auto& c : g1->model().columns())
            if (c.bound)
                source.values.insert(c.name, g1->cellValue(row, c.name));
    }
    const auto copied = CopyClass(app(), source, g1->rowCount() == 0);
    if (!copied.ok() || !copied.value())
        return;
    (void)reopenMainList();
    g1->setCurrentRow(std::min(std::max(row, 1), g1->rowCount()));
    bindChildGrids();
}

void frmKLD323::deleteClasses()
{
    (void)grid(kGrid1)->deleteSelectedRows();
}

}  // namespace surveys::kld::ui
