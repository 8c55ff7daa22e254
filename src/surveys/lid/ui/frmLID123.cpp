#include "surveys/lid/ui/frmLID123.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "core/housekeeping/Relinking.h"
#include "core/ui/WindowHelpers.h"
#include "core/ui/GridCommit.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "platform/ui/Measures.h"
#include "plausi/ErrorCatalogue.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/lid/TeacherCode.h"
#include "surveys/lid/TeacherColumns.h"
#include "surveys/lid/TeacherDefaultPreview.h"
#include "surveys/lid/TeacherGridRules.h"
#include "surveys/lid/TeacherTables.h"
#include "surveys/lid/TeacherToolbar.h"
#include "surveys/lid/checks/TeacherCheckRun.h"
#include "platform/db/JetValues.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace surveys::lid::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;

namespace {

const QString kGrid1 = QStringLiteral("Grid1");
const QString kFindings = QString::fromUtf16(common::kErrorColumn);
const QString kUvd = QString::fromUtf16(kTaughtColumn);
const QString kAge = QString::fromUtf16(kAgeColumn);
// RGB(216, 228, 248), RGB(255, 255, 192), RGB(0, 192, 0)
const QColor kBandColour(216, 228, 248);
const QColor kWindowColour(255, 255, 192);
const QColor kTaughtCellColour(0, 192, 0);
constexpr quint32 kSelectionColour = 12640511;

using platform::db::textOf;

QLabel* bandLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, kBandColour);
    l->setPalette(p);
    return l;
}

int helpTopicOf(const core::SchoolContext& school, const QString& column)
{
    if (column == u"L61LEHK")
        return 123000031;
    if (column == u"L61LNAM" || column == u"L61VNAM")
        return 123000032;
    if (column == u"L61TT" || column == u"L61MM" || column == u"L61JJ")
        return school.IsVocationalCollege ? 123000034 : 103;
    if (column == u"L61MW")
        return school.IsVocationalCollege ? 123000034 : 113;
    if (column == u"L61NAT")
        return 123000035;
    if (column == u"L61RV")
        return 123000036;
    if (column == u"L61BA")
        return 123000037;
    if (column == u"L61AND")
        return 123000038;
    if (column == u"L61PS")
        return 123000051;
    if (column == u"L61EUNT" || column == u"L61EUVD")
        return 40;
    return 123000000;
}

}  // namespace

frmLID123::frmLID123(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SurveyWindow(app, std::move(shell), QString::fromUtf16(kTeacherFormName), parent),
      m_band1(bandLabel(this, QStringLiteral("roLabel1"))),
      m_band2(bandLabel(this, QStringLiteral("roLabel2"))),
      m_band4(bandLabel(this, QStringLiteral("roLabel4"))),
      m_band5(bandLabel(this, QStringLiteral("roLabel5"))),
      m_frame1(new QFrame(this)),
      m_lblLehrer(new QLabel(m_frame1)),
      m_preview(new QPushButton(QStringLiteral("Vorschau Vorgabedaten"), this))
{
    setWindowTitle(QStringLiteral("LID123"));
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_lblLehrer->setObjectName(QStringLiteral("lblLehrer"));
    m_preview->setObjectName(QStringLiteral("VorschauVorgabedaten"));
    addGrid(kGrid1);
    for (const TeacherChildTable& t : TeacherChildTables()) {
        addGrid(t.grid);
        auto* bar = new common::ui::SurveyToolbar(this);
        bar->setObjectName(t.toolbar);
        bar->addKey(QStringLiteral("Einfügen"), QStringLiteral("Einfügen"), QStringLiteral("Satz einfügen"));
        bar->addKey(QStringLiteral("Abbrechen"), QStringLiteral("Abbrechen"),
                                      QStringLiteral("Einfügen abbrechen"));
        bar->setKeyVisible(QStringLiteral("Abbrechen"), false);
        bar->setKeyEnabled(QStringLiteral("Abbrechen"), false);
        bar->addKey(QStringLiteral("Löschen"), QStringLiteral("Löschen"), QStringLiteral("Satz löschen"));
        m_childBars[t.number - 62] = bar;
        const int table = t.number;
        connect(bar, &common::ui::SurveyToolbar::keyPressed, this, [this, table](const QString& key) {
            DataGrid* g = grid(TeacherChildTableOf(table)->grid);
            if (key == u"Einfügen") {
                // beginNewRow stores the pending row first; a failure (told
                // by the grid's handler) begins no row.
                core::ui::AddRowOrTell(this->app(), *g);
                g->setFocus();
            } else if (key == u"Löschen") {
                core::ui::DeleteRowsOrTell(this->app(), *g);
            }
        });
    }
    // The teacher grid's pending row comes last when "Exit" looks for one.
    setExitOrder({kGrid1});
    load();
}

frmLID123::~frmLID123() = default;

common::ui::SurveyToolbar* frmLID123::childToolbar(int table) const
{
    return table >= 62 && table <= 68 ? m_childBars[table - 62] : nullptr;
}

QLabel* frmLID123::band(int n) const
{
    switch (n) {
    case 1: return m_band1;
    case 2: return m_band2;
    case 4: return m_band4;
    case 5: return m_band5;
    default: return nullptr;
    }
}

void frmLID123::load()
{
    core::App& a = app();
    const core::SchoolContext& school = a.school;
    const bool waldorf = school.IsWaldorfSchool;
    const bool minutes = MinuteCaptions(a);

    // Help ids
    setProperty("helpContext", helpContext());
    grid(kGrid1)->setProperty("helpContext", 123000000);
    for (const TeacherChildTable& t : TeacherChildTables())
        grid(t.grid)->setProperty("helpContext", t.helpId);

    // The default-data import is not for Waldorf schools
    if (waldorf && shell().setMenuItemVisible) {
        shell().setMenuItemVisible(QStringLiteral("mnuDateiBImportVorgabe"), false);
        shell().setMenuItemVisible(QStringLiteral("mnuStr18"), false);
    }

    // The main toolbar
    common::ui::SurveyToolbar* bar = toolbar();
    bar->addKey(QStringLiteral("Exit"), QStringLiteral("Beenden"), QStringLiteral("LID123 schließen"));
    bar->addSeparator();
    bar->addRecordKeys(QStringLiteral("Zum ersten LID-Satz"), QStringLiteral("Weiter"),
                       QStringLiteral("Zum letzten LID-Satz"));
    bar->addKey(QStringLiteral("Kopieren"), QStringLiteral("Kopieren"), QStringLiteral("Satz kopieren"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Sort"), QStringLiteral("Sortieren"), QStringLiteral("Standardsortierung"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Eintragungshilfen"), QStringLiteral("Eintragungshilfen"),
                QStringLiteral("Zu den Eintragungshilfen/Schlüsseltabellen"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Filter"), QStringLiteral("Filter"), QStringLiteral("Filterleiste ein- / ausblenden"));
    bar->addKey(QStringLiteral("FilterMitCombo"), QStringLiteral("Filter mit Auswahl"),
                QStringLiteral("Comboboxen für Filter ein- / ausschalten"));
    bar->addKey(QStringLiteral("FilterAus"), QStringLiteral("Filter aus"), QStringLiteral("Filter ausschalten"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("drucken"), QStringLiteral("Drucken"), QStringLiteral("LID123 drucken"));
    bar->setKeyVisible(QStringLiteral("Eintragungshilfen"), a.InternetAvailable >= 1 && !a.TerminalServerMode);

    // Placement: the teacher grid takes half the screen's height
    // The preview of the default data stands at the end of the band below
    // the toolbar: beside the toolbar's keys, the filter state and
    // "Gesamtfehler" it would push "Drucken" off a screen 1280 px wide.
    QVBoxLayout* layout = layOutBelowToolbarRow(kWindowColour, 0);
    auto* bandRow = new QHBoxLayout;
    bandRow->addWidget(m_band1, 1);
    bandRow->addWidget(m_preview);
    layout->addLayout(bandRow);
    auto* bands = new QHBoxLayout;
    bands->setSpacing(0);
    bands->addWidget(m_band5);
    bands->addWidget(m_band2);
    bands->addWidget(m_band4);
    bands->addStretch();
    layout->addLayout(bands);
    layout->addWidget(grid(kGrid1), 50);
    layout->addWidget(statusLabel());
    auto* frameLayout = new QHBoxLayout(m_frame1);
    frameLayout->setContentsMargins(4, 2, 4, 2);
    frameLayout->addWidget(m_lblLehrer);
    m_frame1->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_frame1);
    auto* children = new QHBoxLayout;
    for (const TeacherChildTable& t : TeacherChildTables()) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(m_childBars[t.number - 62]);
        column->addWidget(grid(t.grid));
        children->addLayout(column);
    }
    children->addStretch();
    layout->addLayout(children, 30);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        grid(kGrid1)->setMinimumHeight(screen->availableGeometry().height() / 2 / 2);

    // The entry state, the derived hours, ids of 0
    a.forms.GridInputRejected = false;
    UpdateTeacherWeeklyHours(a);
    if (a.db.SurveyDb) {
        const auto zero = a.db.SurveyDb->countRows(
            QStringLiteral("SELECT * FROM Satz61 WHERE zSNR = ? AND L61SatzID = 0"), {school.CurrentSchoolNumber});
        // Teachers without an id cannot carry follow rows; a numbering that
        // fails is said, and its follow rows are left as they are.
        const QString numbering = QStringLiteral("Fehler beim Nummerieren der Lehrkräfte");
        if (core::ShowFailureOf(a, numbering, zero) && zero.value() > 0
            && core::ShowFailureOf(a, numbering, RenumberTeacherRecords(a)))
            core::ShowFailureOf(a, QStringLiteral("Fehler beim Zuordnen der Folgezeilen zu den Lehrkräften"),
                                core::RelinkTeacherChildRecords(a));
    }

    // Menus the teacher window does not use
    if (shell().setMenuItemVisible) {
        shell().setMenuItemVisible(QStringLiteral("mnoSummen"), false);
        shell().setMenuItemVisible(QStringLiteral("mnoFolgezeilen"), false);
    }

    // Findings of the whole form
    updateWholeFormButton(QString::fromUtf16(kTeacherWholeFormId));

    // The teacher list, its bands and columns
    m_band1->setText(TeacherBandCaption(minutes));
    m_band2->setText(waldorf ? QString() : QStringLiteral("Abk./Lehrername"));
    setUpTeacherGrid();

    // The default-data preview
    m_preview->setVisible(!waldorf);

    // The detail grids by the school's kind
    setUpChildGrids();

    // The filter texts
    m_teacherFilterTexts = QStringList();
    for (int i = 0; i < grid(kGrid1)->model().columnCount(); ++i)
        m_teacherFilterTexts.append(QString());

    // The selected row's colours, row 1
    grid(kGrid1)->setHighlightColours(colorFromWindows(kSelectionColour), Qt::black);
    grid(kGrid1)->moveFirst();
    onTeacherRowChanged(grid(kGrid1)->currentRow());

    // "Satz prüfen" and "Beleg prüfen" reach the teacher check run with
    // this window as its view; mode 0 writes its counts and the change date
    // into the teacher row.
    setCheckRun(
        [](core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view) {
            checks::RunTeacherChecks(app, mode, view);
        },
        QStringLiteral("Satz61"), QStringLiteral("L61SatzID"), QStringLiteral("geaendert"));

    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        if (shell().showErrorWindow)
            shell().showErrorWindow(kTeacherBeleg, QString::fromUtf16(kTeacherWholeFormId));
    });
    // Without default data of the school the office's file is decrypted
    // and read with no kind applied, which fills only the teacher list.
    connect(m_preview, &QPushButton::clicked, this, [this] {
        if (PrepareTeacherDefaultPreview(app(), shell().readDefaultDataUnapplied) && shell().showForm)
            shell().showForm(QStringLiteral("frmLIDVorschauVorgabedaten"));
    });
}

void frmLID123::setUpTeacherGrid()
{
    core::App& a = app();
    const core::SchoolContext& school = a.school;
    DataGrid* g = grid(kGrid1);
    core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, TeacherListStatement(true), {school.CurrentSchoolNumber}));
    const common::ColumnTable table = TeacherColumnTable(school, MinuteCaptions(a));
    setUpGrid(g, table);
    for (const char16_t* hours : {u"L61PS", u"L61EUNT", u"L61EUVD"})
        g->setColumnNumberFormat(QString::fromUtf16(hours), QStringLiteral("#0.00"));

    // The added columns: "UVD" after the hours, "Alter" between gender and nationality.
    int bandTwips = 0;
    for (const common::ColumnDef& c : TeacherAddedColumns(school)) {
        g->addUnboundColumn(c.field, common::CaptionText(c.caption));
        g->setColumnWidthTwips(c.field, c.twips);
        g->setColumnReadOnly(c.field, true);
        g->setColumnAlignment(c.field, common::ColumnAlignment(c));
        g->setColumnFilter(c.field, platform::grid::FilterKind::None);
        g->setColumnSort(c.field, false);
        bandTwips += c.twips;
    }
    if (QHeaderView* header = g->view()->horizontalHeader()) {
        const GridModel& m = g->model();
        const int age = m.columnIndex(kAge), nat = m.columnIndex(QStringLiteral("L61NAT"));
        if (age >= 0 && nat >= 0)
            header->moveSection(header->visualIndex(age), header->visualIndex(nat));
    }
    g->setColumnFilter(kFindings, platform::grid::FilterKind::Findings, {},
                       {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")});
    g->setColumnSort(kFindings, false);
    for (const common::ColumnDef& c : table.columns)
        g->setColumnHelpId(c.field, QString::number(helpTopicOf(school, c.field)));

    sizeTeacherBands(table, bandTwips);
    wireTeacherCells();
    wireTeacherEntry();
    wireTeacherStoring();
    wireTeacherClicksAndTips();
    wireTeacherSortAndFilter();
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
}

// The bands over the teacher grid: names, and everything from the day on;
// bandTwips is the width of the added columns.
void frmLID123::sizeTeacherBands(const common::ColumnTable& table, int bandTwips)
{
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    auto twips = [&](const char* field) {
        const common::ColumnDef* c = table.column(QString::fromLatin1(field));
        return c ? c->twips : 0;
    };
    m_band5->setFixedWidth(platform::ui::twipsToPixels(210, dpi));
    m_band2->setFixedWidth(platform::ui::twipsToPixels(twips("L61LEHK") + twips("L61LNAM") + twips("L61VNAM"), dpi));
    int rest = bandTwips + common::kErrorColumnTwips + 260;
    for (const char* f : {"L61TT", "L61MM", "L61JJ", "L61MW", "L61NAT", "L61RV", "L61BA", "L61AND", "L61PS", "L61EUNT",
                          "L61EUVD"})
        rest += twips(f);
    m_band4->setFixedWidth(platform::ui::twipsToPixels(rest, dpi));
}

// The computed age and the colours of the teacher rows.
void frmLID123::wireTeacherCells()
{
    DataGrid* g = grid(kGrid1);
    g->unboundValue = [this](int row, const QString& column) -> QVariant {
        DataGrid* g1 = grid(kGrid1);
        if (column == kAge)
            return AgeCellText(app(), g1->cellValue(row, QStringLiteral("L61TT")), g1->cellValue(row, QStringLiteral("L61MM")),
                               g1->cellValue(row, QStringLiteral("L61JJ")));
        return QVariant();
    };
    // A row with findings shows their colour in every cell; without, the
    // "UVD" cell is green.
    auto frameStyle = g->rowDrawn;
    g->rowDrawn = [this, frameStyle](int row, platform::grid::RowStyle& style) {
        if (frameStyle)
            frameStyle(row, style);
        DataGrid* g1 = grid(kGrid1);
        if (row > g1->rowCount())
            return;
        const int hard = g1->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g1->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hints = g1->cellValue(row, QStringLiteral("Hinweis")).toInt();
        const GridModel& m = g1->model();
        if (hard || must || hints) {
            const QColor c = colorFromWindows(
                common::FindingsRowColour(hard, must, hints, app().options.RedWeaknessColours));
            for (int i = 0; i < m.columnCount(); ++i)
                style.background[i] = c;
        } else if (const int uvd = m.columnIndex(kUvd); uvd >= 0) {
            style.background[uvd] = kTaughtCellColour;
        }
    };
}

// The entry rules of a teacher cell, its lists, and the values of a new teacher.
void frmLID123::wireTeacherEntry()
{
    DataGrid* g = grid(kGrid1);
    g->validateCell = [this](int, const QString& column, QVariant& value) {
        if (column == u"L61SatzID" || column == u"zSNR")
            return true;
        QString text = textOf(value);
        if (!ValidateTeacherCell(app(), refusals(), column, text))
            return false;
        if (text != textOf(value))
            value = text;
        m_editedColumns.insert(column);
        return true;
    };
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        m_ctrlKeyHeld = key.key == Qt::Key_Control;
        if (core::ui::EnterInCellToTab(key.key, key.inEditor))
            return true;
        DataGrid* g1 = grid(kGrid1);
        if (key.key == Qt::Key_Down && !key.inEditor && g1->currentRow() == g1->rowCount() && g1->rowCount() > 1)
            g1->setCurrentRow(g1->rowCount() - 1);
        if (!key.inEditor || key.text.isEmpty() || key.column < 0)
            return false;
        const KeyVerdict v = FilterTeacherKey(g1->model().column(key.column).name, key.text);
        if (!v.pass) {
            if (v.beep)
                app().ui.beep();
            return true;
        }
        key.text = v.text;
        return false;
    };
    g->cellList = [this](int, int column, platform::grid::qt::DropDownList& list) {
        list.take(TeacherCodeList(grid(kGrid1)->model().column(column).name, false), app().db.KeyTablesDb.get());
    };
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        const QString name = grid(kGrid1)->model().column(column).name;
        if (name == kFindings) {
            list.items = FindingsFilterItems();
            list.listWidthTwips = 1200;
            return;
        }
        list.take(TeacherCodeList(name, true), app().db.KeyTablesDb.get());
    };
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) -> platform::Status {
        if (!adding)
            return {};
        const QString code = textOf(values.value(QStringLiteral("L61LEHK")));
        if (!AcceptNewTeacherRow(app(), code))
            return platform::Error{0, QStringLiteral("refused")};
        // A new teacher gets the next id over all schools and the school number.
        const auto id = NextTeacherId(app());
        if (!id.ok())
            return id.error();
        values.insert(QStringLiteral("L61SatzID"), id.value());
        values.insert(QStringLiteral("zSNR"), app().school.CurrentSchoolNumber);
        return {};
    };
}

// A new teacher begun, a teacher stored with its code carried into its detail
// rows, teachers deleted.
void frmLID123::wireTeacherStoring()
{
    DataGrid* g = grid(kGrid1);
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state != GridModel::EditState::Adding)
            return;
        m_newTeacherRowPending = true;
        m_editedColumns.clear();
        m_lblLehrer->clear();
        statusLabel()->clear();
        // A new teacher has no detail rows yet.
        platform::Status read;
        for (const TeacherChildTable& t : TeacherChildTables()) {
            DataGrid* child = grid(t.grid);
            if (child->model().database())
                if (platform::Status s = child->bind(*child->model().database(), ChildListStatement(t, true),
                                                     {app().school.CurrentSchoolNumber, QVariant(qint64(-1))});
                    read.ok())
                    read = std::move(s);
            m_childBars[t.number - 62]->setKeyEnabled(QStringLiteral("Löschen"), false);
            m_childBars[t.number - 62]->setKeyEnabled(QStringLiteral("Einfügen"), true);
        }
        core::ShowReadFailureOf(app(), read);
    });
    // A teacher's new code goes into its detail rows, and its taught hours
    // follow the code, together with the teacher row: a copy that fails
    // leaves the teacher with its old code, not its rows with another one.
    g->model().storeWithRow = [this](int row, const QHash<QString, QVariant>& values) -> platform::Status {
        const auto changed = values.constFind(QStringLiteral("L61LEHK"));
        if (changed == values.cend())
            return {};
        const QString code = textOf(changed.value());
        if (code.isEmpty())
            return {};
        core::App& a = app();
        const qint64 id = grid(kGrid1)->model().value(row, QStringLiteral("L61SatzID")).toLongLong();
        if (platform::Status s = CopyTeacherCodeToChildRows(a, id, code); !s.ok())
            return s;
        const auto taught = TaughtHoursForNewCode(a, code);
        if (!taught.ok())
            return taught.error();
        if (a.school.IsWaldorfSchool || !a.db.SurveyDb)
            return {};
        const auto stored = a.db.SurveyDb->execute(QStringLiteral("UPDATE Satz61 SET L61EUVD = ? WHERE L61SatzID = ?"),
                                                   {taught.value(), id});
        return stored.ok() ? platform::Status() : platform::Status(stored.error());
    };
    connect(g, &DataGrid::rowStored, this, [this](int row, bool wasNew) {
        DataGrid* g1 = grid(kGrid1);
        core::App& a = app();
        const qint64 id = g1->cellValue(row, QStringLiteral("L61SatzID")).toLongLong();
        // A click or a key that left the row stored it on its way: the
        // cursor goes on to the teacher it aimed at, as in the other survey
        // windows. A store that left no row keeps the cursor on the row.
        const int target = g1->currentRow();
        qint64 targetId = target >= 1 && target <= g1->rowCount()
                              ? g1->cellValue(target, QStringLiteral("L61SatzID")).toLongLong()
                              : 0;
        if (targetId == 0)
            targetId = id;
        const QSet<QString> edited = std::exchange(m_editedColumns, {});
        if (!edited.isEmpty() || wasNew)
            MarkTeacherFormEdited(a);
        // The list stays in code order: the row is found again by its id.
        core::ShowReadFailureOf(app(), g1->refresh());
        for (int r = 1; r <= g1->rowCount(); ++r)
            if (g1->cellValue(r, QStringLiteral("L61SatzID")).toLongLong() == targetId) {
                g1->setCurrentRow(r);
                break;
            }
        if (wasNew || edited.contains(QStringLiteral("L61PS")) || edited.contains(QStringLiteral("L61LEHK")))
            onTeacherRowChanged(g1->currentRow());
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
    });
    connectGridReports(g);
    g->beforeDelete = [this](int, int count) {
        if (app().ui.show(DeleteTeachersQuestion(app(), count)) != platform::ui::Answer::Yes)
            return false;
        DataGrid* g1 = grid(kGrid1);
        QStringList codes;
        for (int row : g1->selectedRows())
            codes << textOf(g1->cellValue(row, QStringLiteral("L61LEHK")));
        // Findings of teachers that are gone would stay in the error lists:
        // the teachers stay too, and the reason is said.
        return core::ShowFailureOf(app(), QStringLiteral("Fehler beim Löschen der Prüfergebnisse der Lehrkräfte"),
                                   RemoveTeacherFindings(app(), codes));
    };
    connect(g, &DataGrid::afterDelete, this, [this](int) {
        plausi::MarkTotalCheckChanged(app());
        (void)ForgetTeacherImportWhenEmpty(app());
        DataGrid* g1 = grid(kGrid1);
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
        onTeacherRowChanged(g1->currentRow());
    });
}

// Clicks on the teacher grid and its tips.
void frmLID123::wireTeacherClicksAndTips()
{
    DataGrid* g = grid(kGrid1);
    // The row a change names can be stale by the time it arrives: leaving an
    // edited row stores it, and the store finds the row again by its id and
    // moves the cursor back onto it while the first change is still being
    // told. The sums, the hours due and the label follow the row the cursor
    // is on, never one it only passed.
    connect(g, &DataGrid::currentRowChanged, this, [this](int) { onTeacherRowChanged(grid(kGrid1)->currentRow()); });
    connect(g, &DataGrid::cellClicked, this, &frmLID123::onTeacherCellClicked);
    connect(g, &DataGrid::cellDoubleClicked, this, [this](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        if (g1->model().column(column).name != kFindings || row < 1 || row > g1->rowCount())
            return;
        const bool findings = g1->cellValue(row, QStringLiteral("HFehler")).toInt()
                               || g1->cellValue(row, QStringLiteral("MFehler")).toInt()
                               || g1->cellValue(row, QStringLiteral("Hinweis")).toInt();
        if (findings && shell().showErrorWindow)
            shell().showErrorWindow(kTeacherBeleg, textOf(g1->cellValue(row, QStringLiteral("L61LEHK"))));
    });
    // Tooltips of the captions, the filter cells and the findings cells.
    g->headerTip = [this](int column) {
        const QString name = grid(kGrid1)->model().column(column).name;
        platform::grid::TipText tip{QStringLiteral("Info zur Sortierungs-Funktion"), {}};
        if (name == kFindings || name == kUvd || name == kAge)
            tip.text = QStringLiteral("Nach dieser Spalte kann nicht sortiert werden.");
        else
            tip.text = u"Klicken Sie auf einen Spaltenbezeichner, um den Inhalt des LID-Beleges nach dieser Spalte zu "
                       u"sortieren." + app().LineBreak
                       + u"Drücken Sie gleichzeitig die Strg-Taste, um die Spalte der aktuellen Sortierfolge hinzuzufügen.";
        return tip;
    };
    g->filterTip = [this](int column) {
        const QString name = grid(kGrid1)->model().column(column).name;
        if (name == kFindings)
            return platform::grid::findingsFilterTip();
        return platform::grid::filterCellTip(platform::grid::FilterTip::ExamplesAndNote);
    };
    g->cellTip = [this](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        platform::grid::TipText tip;
        if (row < 1 || row > g1->rowCount() || g1->model().column(column).name != kFindings)
            return tip;
        if (g1->cellValue(row, QStringLiteral("HFehler")).toInt() || g1->cellValue(row, QStringLiteral("MFehler")).toInt()
            || g1->cellValue(row, QStringLiteral("Hinweis")).toInt())
            tip = {QStringLiteral("Info"), QStringLiteral("Klick öffnet das Fehlerfenster.")};
        return tip;
    };
}

// Sorting over every teacher of the school and the filter row.
void frmLID123::wireTeacherSortAndFilter()
{
    DataGrid* g = grid(kGrid1);
    g->sortSettings.start = [this] {
        QString statement = TeacherListStatement(true);
        statement.truncate(statement.lastIndexOf(QStringLiteral(" order by ")));
        return platform::grid::qt::GridQuery{statement, {app().school.CurrentSchoolNumber}};
    };
    g->view()->viewport()->installEventFilter(this);
    // The computed columns take no filter.
    for (const QString& name : {kUvd, kAge}) {
        const int column = g->model().columnIndex(name);
        if (QLineEdit* edit = column >= 0 ? g->header()->filterEdit(column) : nullptr)
            edit->installEventFilter(this);
    }
    connect(g, &DataGrid::filterApplied, this, [this] {
        DataGrid* g1 = grid(kGrid1);
        m_teacherFilterTexts = g1->appliedFilterTexts();
        if (g1->rowCount() == 0)
            statusLabel()->setText(QStringLiteral("0 von 0"));
        else
            g1->moveFirst();
    });
}

void frmLID123::connectGridReports(DataGrid* g)
{
    connect(g, &DataGrid::rowError, this, [this, g](platform::grid::qt::GridAction action, const platform::Error& error) {
        if (error.number == 0)
            return;  // a refusal that showed its own message
        using platform::grid::qt::GridAction;
        if (action == GridAction::Copy) {
            app().ui.show(RowCopyFailedMessage(app(), g->currentRow(), error));
            return;
        }
        const QString what = action == GridAction::Add      ? QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile")
                             : action == GridAction::Delete ? QStringLiteral("Fehler beim Löschen der Datenzeile")
                                                            : QStringLiteral("Fehler beim Speichern der Datenzeile");
        app().ui.show(core::GridRowFailureMessage(what, error, app().LineBreak));
    });
    // A text the grid cannot read as a date: Cancel drops what was typed.
    connect(g, &DataGrid::dataError, this, [this, g](int, int, const platform::Error& error) {
        if (!IsInvalidDateError(error))
            return;
        if (app().ui.show(InvalidDateMessage()) == platform::ui::Answer::Cancel)
            g->cancelCellEdit();
    });
}

void frmLID123::childFocusChanged(DataGrid* g, bool gained)
{
    if (gained) {
        g->setHighlightColours(colorFromWindows(kSelectionColour), Qt::black);
        return;
    }
    // The cell editor takes the focus inside the grid: that is no loss.
    const QWidget* now = QApplication::focusWidget();
    if (now && g->view()->isAncestorOf(now))
        return;
    const QPalette p = QApplication::palette();
    g->setHighlightColours(p.color(QPalette::Button), p.color(QPalette::ButtonText));
}

void frmLID123::onTeacherCellClicked(int row, int column)
{
    DataGrid* g1 = grid(kGrid1);
    const QString name = g1->model().column(column).name;
    g1->setProperty("helpContext", helpTopicOf(app().school, name));
    if (row < 1 || row > g1->rowCount())
        return;
    const QString code = textOf(g1->cellValue(row, QStringLiteral("L61LEHK")));
    if (name == kUvd && !code.isEmpty()) {
        if (!core::ui::CommitOrStop(app(), g1))
            return;
        const auto lines = app().db.SurveyDb->countRows(
            QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ? AND U71LEHK = ? AND Len(U71LEHK) = Len(?)"),
            {app().school.CurrentSchoolNumber, code, code});
        if (!lines.ok() || lines.value() < 1) {
            platform::ui::Message m;
            m.text = u"Keine Unterrichtsdaten für " + textOf(g1->cellValue(row, QStringLiteral("L61LNAM"))).trimmed()
                     + u" vorhanden. Trotzdem UVD223 öffnen?";
            m.title = QStringLiteral("Bitte beachten");
            m.icon = platform::ui::Icon::Question;
            m.buttons = platform::ui::Buttons::YesNo;
            m.defaultButton = 1;
            if (app().ui.show(m) != platform::ui::Answer::Yes)
                return;
        }
        if (shell().openTeachingForm)
            shell().openTeachingForm();
    } else if (name == kFindings && g1->editState() != GridModel::EditState::Adding) {
        const bool findings = g1->cellValue(row, QStringLiteral("HFehler")).toInt()
                              || g1->cellValue(row, QStringLiteral("MFehler")).toInt()
                              || g1->cellValue(row, QStringLiteral("Hinweis")).toInt();
        if (findings && shell().showErrorWindow)
            shell().showErrorWindow(kTeacherBeleg, code);
    }
}

void frmLID123::setUpChildGrids()
{
    const bool waldorf = app().school.IsWaldorfSchool;
    bindChildGrids();
    for (const TeacherChildTable& t : TeacherChildTables()) {
        setUpChildGrid(t.number);
        const bool offered = ChildTableOffered(app().school, t);
        grid(t.grid)->setVisible(offered);
        m_childBars[t.number - 62]->setVisible(offered);
    }
    (void)waldorf;
}

void frmLID123::setUpChildGrid(int table)
{
    const TeacherChildTable& t = *TeacherChildTableOf(table);
    DataGrid* g = grid(t.grid);
    const common::ColumnTable columns = TeacherChildColumnTable(table, MinuteCaptions(app()));
    setUpGrid(g, columns);
    g->setMinimumWidth(platform::ui::twipsToPixels(table == 62 ? 1100 : (table <= 64 ? 1800 : 1950),
                                                   logicalDpiX() > 0 ? logicalDpiX() : 96.0));
    if (!t.hours.isEmpty())
        g->setColumnNumberFormat(t.hours, QStringLiteral("#0.00"));
    g->setHighlightColours(colorFromWindows(kSelectionColour), Qt::black);
    g->validateCell = [this, table](int, const QString& column, QVariant& value) {
        const TeacherChildTable& tt = *TeacherChildTableOf(table);
        if (column == tt.link || column == tt.code || column == u"zSNR")
            return true;
        QString text = textOf(value);
        const bool ok = ValidateChildCell(app(), refusals(), table, column, text);
        if (column == tt.hours) {
            if (ok)
                value = text.replace(u',', u'.').toDouble();
            else if (text == u"0")
                value = QStringLiteral("0");
        } else if (text != textOf(value)) {
            value = text;
        }
        return ok;
    };
    g->keyDown = [this, table](platform::grid::qt::GridKey& key) {
        if (core::ui::EnterInCellToTab(key.key, key.inEditor))
            return true;
        DataGrid* gg = grid(TeacherChildTableOf(table)->grid);
        if (key.key == Qt::Key_Down && !key.inEditor && gg->currentRow() == gg->rowCount() && gg->rowCount() > 1)
            gg->setCurrentRow(gg->rowCount() - 1);
        if (!key.inEditor || key.text.isEmpty() || key.column < 0)
            return false;
        const KeyVerdict v = FilterChildKey(table, gg->model().column(key.column).name, key.text);
        if (!v.pass) {
            if (v.beep)
                app().ui.beep();
            return true;
        }
        key.text = v.text;
        return false;
    };
    g->cellList = [this, table](int, int column, platform::grid::qt::DropDownList& list) {
        const QString name = grid(TeacherChildTableOf(table)->grid)->model().column(column).name;
        list.take(ChildCodeList(app(), table, name), app().db.KeyTablesDb.get());
    };
    g->pickCommits = [](int, int) { return true; };
    // The teacher row is stored before a detail row is entered for it.
    g->beforeInsert = [this] {
        DataGrid* g1 = grid(kGrid1);
        if (!core::ui::CommitOrStop(app(), g1))
            return false;
        return AcceptNewChildRow(app(), g1->rowCount() > 0 ? currentTeacherValue(QStringLiteral("L61SatzID")) : QVariant());
    };
    g->model().beforeStore = [this, table](int, bool adding, QHash<QString, QVariant>& values) -> platform::Status {
        if (!adding)
            return {};
        const TeacherChildTable& tt = *TeacherChildTableOf(table);
        const QVariant id = currentTeacherValue(QStringLiteral("L61SatzID"));
        if (!AcceptNewChildRow(app(), id))
            return platform::Error{0, QStringLiteral("refused")};
        values.insert(tt.link, id);
        values.insert(tt.code, currentTeacherValue(QStringLiteral("L61LEHK")));
        values.insert(QStringLiteral("zSNR"), app().school.CurrentSchoolNumber);
        for (const QString& v : tt.values)
            if ((v == u"L63FRQ" || v == u"L64LBQ") && textOf(values.value(v)).isEmpty())
                values.insert(v, QString());
        return {};
    };
    connect(&g->model(), &GridModel::editStateChanged, this, [this, table](GridModel::EditState state) {
        if (state == GridModel::EditState::Adding)
            setChildInsertEnabled(table, false);
        else if (state == GridModel::EditState::None)
            setChildInsertEnabled(table, true);
    });
    connect(g, &DataGrid::rowStored, this, [this, table](int, bool) {
        afterChildHoursChanged(table);
        MarkTeacherFormEdited(app());
        updateChildDeleteKeys();
    });
    connectGridReports(g);
    // Without the focus a detail grid shows its selection in button colours.
    g->view()->installEventFilter(this);
    g->beforeDelete = [this, table](int, int count) {
        return app().ui.show(DeleteChildRowsQuestion(app(), table, count)) == platform::ui::Answer::Yes;
    };
    connect(g, &DataGrid::afterDelete, this, [this, table](int) {
        afterChildHoursChanged(table);
        updateChildDeleteKeys();
        plausi::MarkTotalCheckChanged(app());
    });
}

void frmLID123::setChildInsertEnabled(int exceptTable, bool enabled)
{
    for (int n = 62; n <= 68; ++n)
        if (n != exceptTable)
            m_childBars[n - 62]->setKeyEnabled(QStringLiteral("Einfügen"), enabled);
}

void frmLID123::updateChildDeleteKeys()
{
    for (const TeacherChildTable& t : TeacherChildTables())
        m_childBars[t.number - 62]->setKeyEnabled(QStringLiteral("Löschen"), grid(t.grid)->rowCount() > 0);
}

QVariant frmLID123::currentTeacherValue(const QString& column) const
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    return row >= 1 && row <= g1->rowCount() ? g1->cellValue(row, column) : QVariant();
}

void frmLID123::bindChildGrids()
{
    core::App& a = app();
    if (!a.db.SurveyDb)
        return;
    const QVariant id = currentTeacherValue(QStringLiteral("L61SatzID"));
    const bool ofTeacher = grid(kGrid1)->rowCount() > 0;
    // One message for the first detail grid that cannot be read.
    platform::Status read;
    for (const TeacherChildTable& t : TeacherChildTables()) {
        QVariantList params{a.school.CurrentSchoolNumber};
        if (ofTeacher)
            params << (id.isNull() ? QVariant(qint64(-1)) : id);
        DataGrid* g = grid(t.grid);
        if (platform::Status s = g->bind(*a.db.SurveyDb, ChildListStatement(t, ofTeacher), params); read.ok())
            read = std::move(s);
        g->model().invalidateRows();
    }
    core::ShowReadFailureOf(a, read);
    updateChildDeleteKeys();
}

void frmLID123::refreshTeacherDueHours()
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    if (row < 1 || row > g1->rowCount() || !app().db.SurveyDb)
        return;
    const Currency due = DueHours(g1->cellValue(row, QStringLiteral("L61PS")), m_sums);
    if (due == ToCurrency(g1->cellValue(row, QStringLiteral("L61EUNT")))
        && !g1->cellValue(row, QStringLiteral("L61EUNT")).isNull())
        return;
    // Only a changed value is written, and like any edit it marks the total
    // check and the form as to be checked again.
    const qint64 id = g1->cellValue(row, QStringLiteral("L61SatzID")).toLongLong();
    if (core::ShowFailureOf(app(), QStringLiteral("Fehler beim Aktualisieren der Lehrerwochenstunden"),
                            app().db.SurveyDb->execute(
                                QStringLiteral("UPDATE Satz61 SET L61EUNT = ? WHERE L61SatzID = ? AND zSNR = ?"),
                                {FromCurrency(due), id, app().school.CurrentSchoolNumber}))) {
        MarkTeacherFormEdited(app());
        g1->model().invalidateRows();
    }
}

void frmLID123::afterChildHoursChanged(int table)
{
    const qint64 id = currentTeacherValue(QStringLiteral("L61SatzID")).toLongLong();
    // A sum that cannot be read is told and nothing is derived from it.
    const auto sum = ChildHoursOfTeacher(app(), table, id);
    if (!core::ShowFailureOf(app(), QStringLiteral("Fehler beim Lesen der Daten"), sum))
        return;
    switch (table) {
    case 65: m_sums.nonTeaching = sum.value(); break;
    case 66: m_sums.extra = sum.value(); break;
    case 67: m_sums.reduced = sum.value(); break;
    case 68: {
        const Currency taught = sum.value();
        if (taught != ToCurrency(currentTeacherValue(QStringLiteral("L61EUVD")))
            && core::ShowFailureOf(
                app(), QStringLiteral("Fehler beim Aktualisieren der Lehrerwochenstunden"),
                app().db.SurveyDb->execute(QStringLiteral("UPDATE Satz61 SET L61EUVD = ? WHERE L61SatzID = ? AND zSNR = ?"),
                                           {FromCurrency(taught), id, app().school.CurrentSchoolNumber}))) {
            MarkTeacherFormEdited(app());
            grid(kGrid1)->model().invalidateRows();
        }
        return;
    }
    default: return;
    }
    refreshTeacherDueHours();
}

void frmLID123::onTeacherRowChanged(int row)
{
    DataGrid* g1 = grid(kGrid1);
    core::App& a = app();
    updateRecordStatus();
    const bool onRow = row >= 1 && row <= g1->rowCount();
    if (onRow) {
        const QString code = textOf(g1->cellValue(row, QStringLiteral("L61LEHK")));
        m_lblLehrer->setText(a.school.IsWaldorfSchool
                                 ? QString(u"Lehrkraft: " + code)
                                 : QString(u"Lehrkraft: " + code + u" - " + textOf(g1->cellValue(row, QStringLiteral("L61LNAM")))));
        // The selected row shows the colour of the teacher's findings.
        const int hard = g1->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g1->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hints = g1->cellValue(row, QStringLiteral("Hinweis")).toInt();
        const quint32 colour = g1->selectedRows().size() > 1
                                   ? kSelectionColour
                                   : common::FindingsRowColour(hard, must, hints, a.options.RedWeaknessColours);
        g1->setHighlightColours(colorFromWindows(colour), Qt::black);
        const qint64 id = g1->cellValue(row, QStringLiteral("L61SatzID")).toLongLong();
        // L61PS to two decimals, rounded half up; written only when it changes.
        const QVariant ps = g1->cellValue(row, QStringLiteral("L61PS"));
        if (!ps.isNull() && a.db.SurveyDb) {
            const Currency stored = ToCurrency(ps);
            const Currency rounded = ((stored + (stored >= 0 ? 50 : -50)) / 100) * 100;
            if (rounded != stored
                && core::ShowFailureOf(
                    a, QStringLiteral("Fehler beim Aktualisieren der Lehrerwochenstunden"),
                    a.db.SurveyDb->execute(QStringLiteral("UPDATE Satz61 SET L61PS = ? WHERE L61SatzID = ? AND zSNR = ?"),
                                           {FromCurrency(rounded), id, a.school.CurrentSchoolNumber}))) {
                MarkTeacherFormEdited(a);
                g1->model().invalidateRows();
            }
        }
        // Due hours derived from a sum that could not be read would be
        // written wrong: the failure is told and they stay as stored.
        if (const auto sums = HourSumsOfCode(a, code); core::ShowFailureOf(a, QStringLiteral("Fehler beim Lesen der Daten"), sums)) {
            m_sums = sums.value();
            refreshTeacherDueHours();
        }
        if (a.school.IsWaldorfSchool)
            afterChildHoursChanged(68);
    } else {
        m_lblLehrer->clear();
    }
    bindChildGrids();
}

bool frmLID123::windowCommand(const QString& key)
{
    DataGrid* g1 = grid(kGrid1);
    if (key == u"Einfügen") {
        m_newTeacherRowPending = true;
        m_lblLehrer->clear();
        statusLabel()->clear();
        core::ui::AddRowOrTell(app(), *g1);
        g1->setFocus();
        return true;
    }
    if (key == u"Abbrechen") {
        if (!m_newTeacherRowPending)
            return true;
        m_newTeacherRowPending = false;
        g1->cancelCellEdit();
        if (g1->editState() == GridModel::EditState::Adding)
            g1->abandonNewRow();
        windowKey(Qt::Key_Escape, false);
        g1->moveLast();
        return true;
    }
    if (key == u"Weiter") {
        if (g1->currentRow() < g1->rowCount())
            g1->moveNext();
        return true;
    }
    if (key == u"Löschen") {
        deleteTeacher();
    } else if (key == u"Kopieren") {
        copyTeacher();
    } else {
        return false;
    }
    updateRecordStatus();
    return true;
}

void frmLID123::deleteTeacher()
{
    // The grid asks and removes the findings; the import log follows the
    // last teacher.
    core::ui::DeleteRowsOrTell(app(), *grid(kGrid1));
}

void frmLID123::copyTeacher()
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    TeacherCopySource source;
    if (row >= 1 && row <= g1->rowCount())
        for (const auto& c : g1->model().columns())
            if (c.bound)
                source.values.insert(c.name, g1->cellValue(row, c.name));
    const auto copied = CopyTeacher(app(), source, g1->rowCount() == 0);
    if (!copied.ok()) {
        app().ui.show(core::GridRowFailureMessage(QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile"), copied.error(), app().LineBreak));
        return;
    }
    if (!copied.value())
        return;
    // A list that cannot be read again keeps showing the teachers as they were.
    if (!core::ShowReadFailureOf(app(), reopenMainList()))
        return;
    statusLabel()->setText(common::RecordStatusText(g1->currentRow() + 1, g1->rowCount()));
    g1->setCurrentRow(std::min(std::max(row, 1), g1->rowCount()));
    onTeacherRowChanged(g1->currentRow());
    // The detail grids show the copy's rows.
    platform::Status read;
    for (const TeacherChildTable& t : TeacherChildTables())
        if (platform::Status s = grid(t.grid)->bind(*app().db.SurveyDb, ChildListStatement(t, true),
                                                    {app().school.CurrentSchoolNumber, *copied.value()});
            read.ok())
            read = std::move(s);
    core::ShowReadFailureOf(app(), read);
    updateChildDeleteKeys();
}

platform::Status frmLID123::reopenMainList()
{
    DataGrid* g = grid(kGrid1);
    const platform::Status s =
        g->bind(*app().db.SurveyDb, TeacherListStatement(false), {app().school.CurrentSchoolNumber});
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
    return s;
}

void frmLID123::activate()
{
    if (app().db.SurveyDb)
        (void)app().db.SurveyDb->execute(
            QStringLiteral("UPDATE Satz71 SET U71ZSTD = U71WST where zSNR = ? AND (U71ZM = 'T' Or U71ZM = 'H');"),
            {app().school.CurrentSchoolNumber});
}

void frmLID123::windowKey(int key, bool released)
{
    if (released) {
        m_ctrlKeyHeld = false;
        return;
    }
    m_ctrlKeyHeld = key == Qt::Key_Control;
    if (key == Qt::Key_Escape)
        for (common::ui::SurveyToolbar* bar : m_childBars)
            bar->setKeyEnabled(QStringLiteral("Einfügen"), true);
}

bool frmLID123::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (const TeacherChildTable& t : TeacherChildTables())
            if (DataGrid* g = grid(t.grid); g && watched == g->view())
                childFocusChanged(g, event->type() == QEvent::FocusIn);
        return SurveyWindow::eventFilter(watched, event);
    }
    // An editor opening in the teacher grid gives the help topic of its column.
    if (DataGrid* g1 = grid(kGrid1); g1 && event->type() == QEvent::ChildAdded && watched == g1->view()->viewport()) {
        const int column = g1->currentColumn();
        if (column >= 0 && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            g1->setProperty("helpContext", helpTopicOf(app().school, g1->model().column(column).name));
        return SurveyWindow::eventFilter(watched, event);
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::KeyPress)
        return SurveyWindow::eventFilter(watched, event);
    DataGrid* g1 = grid(kGrid1);
    for (const QString& name : {kUvd, kAge}) {
        const int column = g1->model().columnIndex(name);
        if (column < 0 || g1->header()->filterEdit(column) != watched)
            continue;
        platform::ui::Message m;
        m.text = u"Für die Spalte '" + name + u"' kann kein Filter eingestellt werden!";
        m.title = QStringLiteral("Bitte beachten");
        m.icon = platform::ui::Icon::Information;
        app().ui.show(m);
        return true;
    }
    return SurveyWindow::eventFilter(watched, event);
}

bool frmLID123::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        windowKey(static_cast<QKeyEvent*>(event)->key(), false);
        break;
    case QEvent::KeyRelease:
        windowKey(static_cast<QKeyEvent*>(event)->key(), true);
        break;
    default: break;
    }
    return SurveyWindow::event(event);
}

void frmLID123::closeEvent(QCloseEvent* event)
{
    // A teacher check run that lets window events run still uses the
    // catalogue and the rule tables this window gives back when it closes:
    // the window closes once the run has ended.
    if (plausi::State(app()).checkRunRunning(kTeacherBeleg)) {
        event->ignore();
        if (!m_closeDeferred) {
            m_closeDeferred = true;
            QTimer::singleShot(kDeferredCloseMs, this, [this] {
                m_closeDeferred = false;
                close();
            });
        }
        return;
    }
    // The frame stores the rows still being edited in Grid1 to Grid8.
    SurveyWindow::closeEvent(event);
    if (m_closed || !event->isAccepted())
        return;
    m_closed = true;
    core::App& a = app();
    if (core::FormWindow* preview = a.forms.find(QStringLiteral("frmLIDVorschauVorgabedaten")))
        preview->unload();
    // What the teacher check run loaded is given back.
    plausi::State(a).catalogue.clear();
    if (a.school.AttachedSchoolFormCount > 0) {
        a.school.AttachedSchoolFormCount = 0;
        a.school.AttachedSchoolForms.clear();
    }
    plausi::ReleaseRuleTablesOf(a, plausi::RuleTableRun::Teachers);
    // Detail rows whose teacher is gone or whose code copy no longer matches.
    core::ReorganiseData(a, 1);
}

}  // namespace surveys::lid::ui
