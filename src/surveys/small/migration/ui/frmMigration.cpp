/*
 * Shows the classes of the current school in Grid1, lets the four migration counts be typed, and
 * adds the pupils and foreigners of the class data as computed columns. The constructor creates
 * the rows the classes call for, then binds and configures the grid, then builds the captions and
 * the layout; later steps use what earlier ones made. After that the handlers set in setUpGrid1
 * drive the window: typed values are validated, stored and summed again in the footers, and clicks
 * on the error column lead to the error window. The class-data sums are kept in m_classSums, which
 * the cells and two footers read, so loadClassSums must run before either is drawn.
 */
#include "surveys/small/migration/ui/frmMigration.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "platform/ui/Measures.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/FilterBar.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/small/migration/checks/MigrationCheckRun.h"
#include "surveys/small/migration/ui/frmZuwanderung_Summe.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace surveys::small::migration::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;

namespace {

const QString kGrid1 = QStringLiteral("Grid1");
const QString kErrors = QString::fromUtf16(common::kErrorColumn);
const QString kPupils = QString::fromUtf16(kPupilsColumn);
const QString kForeigners = QString::fromUtf16(kForeignersColumn);

// Tells the two computed columns from those of the table. They get their values from unboundValue
// and take neither filter nor sorting, so the handlers ask here before treating a column like the
// others. The comparison is case-sensitive.
bool IsClassDataColumn(const QString& name)
{
    return name == kPupils || name == kForeigners;
}

// Refuses the filter cells of the class-data columns when they are entered.
class FilterCellRefusal : public QObject {
public:
    // The edit is the parent, so this object goes when the edit goes and nobody else has to delete
    // it. The edit is made read-only as well, since the event filter stops keys and mouse presses
    // but not every way of changing text.
    FilterCellRefusal(core::App& app, QLineEdit* edit) : QObject(edit), m_app(app), m_edit(edit)
    {
        edit->setReadOnly(true);
        edit->installEventFilter(this);
    }

protected:
    // Returning true swallows the event, so neither a caret nor a character reaches the cell.
    // Reaching the cell with Tab brings no message yet; the first key pressed in it does. Focus is
    // given up after the message, so that further typing does not call it up again.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
            m_app.ui.show(NoFilterOnColumn());
            m_edit->clearFocus();
            return true;
        }
        return false;
    }

private:
    core::App& m_app;
    QLineEdit* m_edit;
};

}  // namespace

// The order of the calls matters: addGrid must come before any grid(kGrid1), the control-sum
// button must exist before it is painted or hidden, and buildHeader must fill m_header before
// placeControls looks labels up in it and uses them without a null test.
frmMigration::frmMigration(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SurveyWindow(app, std::move(shell), QString::fromUtf16(kMigrationForm), parent)
{
    setWindowTitle(MigrationCaption());
    buildToolbar();
    // The key needs both an internet connection and a session outside terminal server mode.
    // buildToolbar has to run first, because the key is addressed by the name it was added under.
    toolbar()->setKeyEnabled(QStringLiteral("Eintragungshilfen"), app.InternetAvailable >= 1 && !app.TerminalServerMode);
    setProperty("helpContext", app.school.IsVocationalCollege ? kMigrationHelpVocational : kMigrationHelpGeneral);
    addGrid(kGrid1);
    // The window opens as wide as the list's columns need, where there is room.
    grid(kGrid1)->setWidthToColumns(true);
    app.forms.GridInputRejected = false;
    // The check run is passed as a callback together with the table and its class column X98KLAKX.
    // Findings are looked up by that same column in showFindingsOfRow, so the two have to stay in
    // step.
    setCheckRun(
        [](core::App& a, plausi::CheckRunMode mode, plausi::SurveyFormView* view) {
            checks::RunMigrationChecks(a, mode, view);
        },
        QStringLiteral("Satz98"), QStringLiteral("X98KLAKX"));

    m_controlSum = new QPushButton(ControlSumButtonCaption(), this);
    m_controlSum->setObjectName(QStringLiteral("roCommand4"));
    connect(m_controlSum, &QPushButton::clicked, this, &frmMigration::openControlSum);
    // The shell is reached through this-> because the constructor's parameter of the same name
    // hides the member function, and that parameter has already been moved from. The whole-form id
    // takes the place of a class key in the call.
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        if (this->shell().showErrorWindow)
            this->shell().showErrorWindow(kMigrationBeleg, checks::kMigrationWholeFormId);
    });

    // Opening, in this order: the whole-form button, the rows following the
    // classes, the control-sum button, the grid.
    updateWholeFormButton(checks::kMigrationWholeFormId);
    // Must run before setUpGrid1 binds the list, otherwise rows created here would be missing from
    // it. A result below 1 means there is no class to sum, so the button is hidden instead of
    // coloured.
    const int classes = PrepareMigrationRows(app);
    if (classes < 1)
        m_controlSum->hide();
    else
        paintControlSumButton(ControlSumButtonColour(app));
    setUpGrid1();
    buildHeader();
    placeControls();
    setColumnCaptions();
    DataGrid* g = grid(kGrid1);
    if (g->rowCount() > 0)
        g->moveFirst();
    updateHighlight();
    updateRecordStatus();
}

// Both senders are children of the grid and are destroyed later than this body runs.
// disconnect(this) cuts their connections to this window and leaves those to other receivers
// alone.
frmMigration::~frmMigration()
{
    // The grid's header outlives this window's own part while the children
    // go: it must no longer place the group captions.
    if (DataGrid* g = grid(kGrid1)) {
        g->view()->horizontalHeader()->disconnect(this);
        g->view()->horizontalScrollBar()->disconnect(this);
    }
}

// Keeps the Windows colour value for controlSumColour() and paints the button with its converted
// form. It is called on opening and after the dialog, and is also open to callers through
// MigrationWindowHooks; m_controlSum must exist by then.
void frmMigration::paintControlSumButton(quint32 colour)
{
    m_controlSumColour = colour;
    QPalette p = m_controlSum->palette();
    p.setColor(QPalette::Button, colorFromWindows(colour));
    m_controlSum->setPalette(p);
    m_controlSum->setAutoFillBackground(true);
    m_controlSum->update();
}

// Searches m_header by object name and returns null for an unknown name. The list is empty until
// buildHeader has run, so an earlier call finds nothing.
QLabel* frmMigration::headerLabel(const QString& name) const
{
    for (QLabel* l : m_header)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

// The column that shows the class to the user: vocational colleges see KurzBezBK, other schools
// X98KLAKX. It serves captions, footer and refusals only; deleting, findings and class sums go by
// X98KLAKX at either kind of school.
QString frmMigration::keyColumn() const
{
    return app().school.IsVocationalCollege ? QStringLiteral("KurzBezBK") : QStringLiteral("X98KLAKX");
}

// The first argument of addKey is the name by which a key is addressed later, as in setKeyVisible
// below and setKeyEnabled in the constructor. Renaming one here means renaming it there too.
void frmMigration::buildToolbar()
{
    common::ui::SurveyToolbar* bar = toolbar();
    bar->addKey(QStringLiteral("Exit"), QStringLiteral("Beenden"), QStringLiteral("Zuwanderungsgeschichte schließen"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("ErsterSatz"), QStringLiteral("|<"), QStringLiteral("Gehe zum ersten Satz"));
    bar->addKey(QStringLiteral("Zurück"), QStringLiteral("<"), QStringLiteral("Gehe zurück"));
    bar->addKey(QStringLiteral("Weiter"), QStringLiteral(">"), QStringLiteral("Gehe Weiter"));
    bar->addKey(QStringLiteral("LetzterSatz"), QStringLiteral(">|"), QStringLiteral("Gehe zum letzten Satz"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Eintragungshilfen"), {}, QStringLiteral("Zu den Eintragungshilfen/Schlüsseltabellen"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Filter"), {}, QStringLiteral("Filterleiste ein- / ausblenden"));
    bar->addKey(QStringLiteral("FilterMitCombo"), QStringLiteral("Filter mit Auswahl"), QString());
    bar->addKey(QStringLiteral("FilterAus"), QStringLiteral("Filter aus"), QStringLiteral("Filter ausschalten"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("drucken"), QStringLiteral("Drucken"), QStringLiteral("Zuwanderungsgeschichte drucken"));
    bar->addKey(QStringLiteral("Informationen"), {}, QStringLiteral("Hilfe"));
    bar->setKeyVisible(QStringLiteral("Informationen"), false);
}

// Creates the captions without word wrap and the two footnotes with it. placeControls relies on
// that difference to tell them apart, so a caption given word wrap here would no longer be hidden
// there.
void frmMigration::buildHeader()
{
    const char* names[] = {"Label0", "Label1", "Label19", "Label18", "Label1_7", "Label2", "Label11",
                           "Label12", "Label13", "Label8",  "Label14"};
    for (const char* name : names) {
        auto* label = new QLabel(HeaderCaption(QString::fromLatin1(name)), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        // The number is put together in the Windows layout, with red in the low byte: 216, 228 and
        // 248 give 16311512, a light blue. Swapping the shifts would exchange red and blue.
        p.setColor(QPalette::Window, colorFromWindows(216u | (228u << 8) | (248u << 16)));
        label->setPalette(p);
        if (label->objectName() == u"Label14") {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        m_header.append(label);
    }
    for (const auto& [name, text] : {std::pair{"Label15", Footnote1()}, std::pair{"Label16", Footnote2()}}) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        m_header.append(label);
    }
}

// Puts the finished widgets into the layout from top to bottom: toolbar, buttons, group band,
// grid, footnotes, status. Only the grid has a vertical stretch factor, so it takes up the height
// left over.
void frmMigration::placeControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(toolbar());
    top->addWidget(filterLabel());
    top->addStretch();
    layout->addLayout(top);
    // The columns' captions stand in the grid's own header, so they keep to
    // their columns; the two group captions above them follow the columns
    // they span (placeGroupCaptions); the footnotes go below the grid, where
    // they have the window's width for their lines.
    for (QLabel* l : m_header)
        if (!l->wordWrap() && l->objectName() != u"Label1_7" && l->objectName() != u"Label11")
            l->hide();
    // The band gets no layout of its own, because placeGroupCaptions sets the geometry of its two
    // labels by hand; a layout would move them away from their columns.
    m_groupBand = new QWidget(this);
    m_groupBand->setObjectName(QStringLiteral("groupBand"));
    for (const char* name : {"Label1_7", "Label11"}) {
        QLabel* l = headerLabel(QString::fromLatin1(name));
        // Changing the parent hides a widget in Qt, which is why show() follows below.
        l->setParent(m_groupBand);
        l->setText(l->text().trimmed());
        l->setAlignment(Qt::AlignCenter);
        l->show();
    }
    // Two rows: the group over the four counts, "darunter" over the last three.
    m_groupBand->setFixedHeight(2 * (headerLabel(QStringLiteral("Label1_7"))->sizeHint().height() + 2));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_controlSum);
    buttons->addStretch();
    buttons->addWidget(wholeFormButton());
    layout->addLayout(buttons);
    layout->addWidget(m_groupBand);
    layout->setSpacing(2);
    layout->addWidget(grid(kGrid1), 1);
    auto* notes = new QHBoxLayout;
    notes->addWidget(headerLabel(QStringLiteral("Label15")), 1);
    notes->addWidget(headerLabel(QStringLiteral("Label16")), 1);
    layout->addLayout(notes);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(statusLabel());
    bottom->addStretch();
    layout->addLayout(bottom);
}

// Gives the columns their header texts and ties the group captions to the header. It needs the
// grid's columns from setUpGrid1 and the band from placeControls; without the band the last call
// would return at once and place nothing.
void frmMigration::setColumnCaptions()
{
    DataGrid* g = grid(kGrid1);
    // The header band's texts, without the blank lines that once set them
    // on the band's bottom edge.
    const auto caption = [](const char* label) {
        QString text = HeaderCaption(QString::fromLatin1(label));
        // Strips line breaks at the start only; those inside a caption stay and keep it on several
        // lines.
        while (text.startsWith(u'\n'))
            text.remove(0, 1);
        return text;
    };
    (void)g->setColumnCaption(keyColumn(), caption("Label1"));
    (void)g->setColumnCaption(kPupils, caption("Label19"));
    (void)g->setColumnCaption(kForeigners, caption("Label18"));
    (void)g->setColumnCaption(QStringLiteral("X98PER"), caption("Label2"));
    (void)g->setColumnCaption(QStringLiteral("X98ZG"), caption("Label12"));
    (void)g->setColumnCaption(QStringLiteral("X98SIE"), caption("Label13"));
    (void)g->setColumnCaption(QStringLiteral("X98NDVS"), caption("Label8"));
    (void)g->setColumnCaption(kErrors, caption("Label14"));
    QHeaderView* header = g->view()->horizontalHeader();
    // Resizing, moving and scrolling all shift the spanned columns in the viewport, so each of
    // them places the captions anew. The direct call at the end covers the first display, before
    // any signal has come.
    connect(header, &QHeaderView::sectionResized, this, &frmMigration::placeGroupCaptions);
    connect(header, &QHeaderView::sectionMoved, this, &frmMigration::placeGroupCaptions);
    connect(header, &QHeaderView::geometriesChanged, this, &frmMigration::placeGroupCaptions);
    connect(g->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmMigration::placeGroupCaptions);
    placeGroupCaptions();
}

// Lays the two group captions over the columns they belong to. It can be called by a header signal
// at any time, hence the test for a missing band or grid before anything is measured.
void frmMigration::placeGroupCaptions()
{
    DataGrid* g = grid(kGrid1);
    if (!m_groupBand || !g)
        return;
    const QHeaderView* header = g->view()->horizontalHeader();
    // Where the columns start, seen from the band (both mapped to the window).
    const int origin = g->view()->viewport()->mapTo(this, QPoint(0, 0)).x() - m_groupBand->mapTo(this, QPoint(0, 0)).x();
    const int rowHeight = m_groupBand->height() / 2;
    // Takes the leftmost start and the rightmost end of the fields, so their order in the header
    // does not matter. Unscrolled columns at 300, 360, 420 and 480, each 60 wide, give 300 to 540;
    // a viewport 500 wide cuts that to 500, so the label is 200 wide. Missing and hidden columns
    // are skipped, and if none is left the label is hidden.
    const auto span = [&](const QStringList& fields, QLabel* label, int row) {
        int left = -1, right = -1;
        for (const QString& field : fields) {
            const int c = g->model().columnIndex(field);
            if (c < 0 || header->isSectionHidden(c))
                continue;
            const int x = header->sectionViewportPosition(c);
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x + header->sectionSize(c));
        }
        // Only over the columns in sight: the part scrolled away goes with them.
        left = left < 0 ? -1 : std::max(left, 0);
        right = std::min(right, g->view()->viewport()->width());
        label->setVisible(left >= 0 && right > left);
        if (left >= 0 && right > left)
            label->setGeometry(origin + left, row * rowHeight, right - left, rowHeight);
    };
    span(kMigrationCounts, headerLabel(QStringLiteral("Label1_7")), 0);
    // mid(1) leaves out the first count, so the lower caption covers the remaining ones. This
    // depends on the total standing first in kMigrationCounts.
    span(kMigrationCounts.mid(1), headerLabel(QStringLiteral("Label11")), 1);
}

// Reads the sums once into m_classSums, so that drawing a cell needs a hash lookup and no query.
// Whoever changes the class data has to have this run again, as refreshGrid does.
void frmMigration::loadClassSums()
{
    m_classSums = LoadClassSums(app());
}

// Binds the list first, then shapes its columns, then installs the handlers. Drawing is suspended
// until the columns stand in their final order. Without an open survey database the grid stays
// unbound, but is configured all the same.
void frmMigration::setUpGrid1()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    g->suspendDrawing();
    if (a.db.SurveyDb)
        core::ShowReadFailureOf(app(),
                                g->bind(*a.db.SurveyDb, MigrationListStatement(), {a.school.CurrentSchoolNumber}));
    loadClassSums();
    setUpGrid(g, MigrationColumns(a.school.IsVocationalCollege));
    // These two columns are not in the list's statement; the grid asks unboundValue for their
    // cells.
    g->addUnboundColumn(kPupils, kPupils);
    g->addUnboundColumn(kForeigners, kForeigners);
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    for (const QString& c : {kPupils, kForeigners, kErrors}) {
        // A twip is 1/1440 inch, so 900 twips are 0.625 inch, or 60 pixels at 96 dpi.
        g->setColumnWidthTwips(c, 900);
        g->setColumnReadOnly(c, true);
    }
    (void)dpi;
    g->setFooterVisible(true);
    g->footerTip = [g](int column) {
        platform::grid::TipText tip;
        if (column >= 0 && column < g->model().columnCount())
            if (const QString text = FooterTip(g->model().column(column).name); !text.isEmpty())
                tip = {QStringLiteral("Info"), text};
        return tip;
    };
    // Counts may be edited and rows deleted, but none added by hand: the rows follow the classes
    // and come from PrepareMigrationRows.
    g->setAllowEdit(true);
    g->setAllowAddNew(false);
    g->setAllowDelete(true);
    common::ui::InstallFilterParameters(*g, MigrationFilterParameters(), &a.school.CurrentSchoolNumber, QIcon());
    for (const QString& c : MigrationVisibleOrder(a.school.IsVocationalCollege)) {
        const platform::grid::FilterColumn f = MigrationFilterColumn(c);
        g->setColumnFilter(c, f.kind, f.expression, f.findingsColumns);
    }
    for (const QString& c : {kErrors, kPupils, kForeigners})
        g->setColumnSort(c, false);
    arrangeColumns();
    g->resumeDrawing();

    // The class key is put in upper case before the lookup, so a row "5a" finds the sum stored
    // under "5A"; the keys in m_classSums must be in upper case for this. A class without an entry
    // shows 0, the default of QHash::value.
    g->unboundValue = [this](int row, const QString& column) -> QVariant {
        if (!IsClassDataColumn(column))
            return {};
        const QString key = grid(kGrid1)->cellText(row, QStringLiteral("X98KLAKX")).toUpper();
        const QHash<QString, qint64>& sums = column == kPupils ? m_classSums.pupils : m_classSums.foreigners;
        return sums.value(key);
    };
    // The handler set so far is copied into base before the new one replaces it, so the other
    // columns keep their tip. This assignment therefore has to follow whatever installs that first
    // handler.
    g->filterTip = [this, base = g->filterTip](int column) {
        if (IsClassDataColumn(grid(kGrid1)->model().column(column).name))
            return platform::grid::TipText{QStringLiteral("Auto-Filter"), QStringLiteral("Hier können Sie keinen Filter setzen.")};
        return base ? base(column) : platform::grid::TipText{};
    };
    // The tip appears under the same condition under which a single click opens the window: at
    // least one of the three finding columns is not 0.
    g->cellTip = [this](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        if (g1->model().column(column).name != kErrors)
            return platform::grid::TipText{};
        const bool any = g1->cellValue(row, QStringLiteral("HFehler")).toInt() != 0
                         || g1->cellValue(row, QStringLiteral("MFehler")).toInt() != 0
                         || g1->cellValue(row, QStringLiteral("Hinweis")).toInt() != 0;
        return any ? platform::grid::TipText{QStringLiteral("Info"), QStringLiteral("Klick öffnet das Fehlerfenster.")}
                   : platform::grid::TipText{};
    };
    // Leaves the list untouched for a column that has neither statement nor fixed items. The
    // school number is passed only along with a statement, as its single parameter; the database
    // pointer is lent, not handed over.
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        const MigrationFilterList l = MigrationFilterListOf(grid(kGrid1)->model().column(column).name);
        if (l.statement.isEmpty() && l.items.isEmpty())
            return;
        list.db = app().db.SurveyDb.get();
        list.statement = l.statement;
        if (!l.statement.isEmpty())
            list.params = {app().school.CurrentSchoolNumber};
        list.items = l.items;
        list.listWidthTwips = l.listWidthTwips;
        list.visibleRows = l.visibleRows;
    };
    // Only the typed counts are checked, and other columns pass. The column name is compared
    // without regard to case. The value goes on by reference to ValidateMigrationCount, whose
    // answer decides whether it is accepted.
    g->validateCell = [this](int, const QString& column, QVariant& value) {
        if (!kMigrationCounts.contains(column, Qt::CaseInsensitive))
            return true;
        return ValidateMigrationCount(refusals(), value);
    };
    // Returning true ends the handling of the key. Rows count from 1, so in a list of 12 the Down
    // key stops at row 12; inside an editor it is left alone. In the class column just keys that
    // carry text are refused, so the arrows still move through it.
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        DataGrid* g1 = grid(kGrid1);
        // The Down arrow on the last row adds none.
        if (key.key == Qt::Key_Down && !key.inEditor && g1->currentRow() >= g1->rowCount())
            return true;
        if (key.column >= 0 && !key.text.isEmpty() && g1->model().column(key.column).name == keyColumn()) {
            app().ui.show(KeyColumnRefusal());
            return true;
        }
        return false;
    };
    // The school number is put into each row on its way to the table, since the list is bound by
    // school and a row without it would drop out.
    g->model().beforeStore = [this](int, bool, QHash<QString, QVariant>& values) {
        values.insert(QStringLiteral("zSNR"), app().school.CurrentSchoolNumber);
        return platform::Status();
    };
    // The footers are summed from the database, so they are updated after the row has been stored,
    // not while it is being typed.
    connect(g, &DataGrid::rowStored, this, [this](int row, bool) {
        MigrationRowStored(app());
        grid(kGrid1)->redrawRow(row);
        updateFooters();
    });
    g->beforeDelete = [this](int row, int count) { return deleteRows(row, count); };
    // A single click on the error column opens the window just for a row with findings, a double
    // click for a row without any as well. That is the difference between true and false in the
    // two calls.
    connect(g, &DataGrid::cellClicked, this, [this](int row, int column) {
        if (grid(kGrid1)->model().column(column).name == kErrors)
            showFindingsOfRow(row, true);
        if (grid(kGrid1)->selectedRows().size() >= 2)
            grid(kGrid1)->setHighlightColours(colorFromWindows(kMigrationHighlight), Qt::black);
    });
    connect(g, &DataGrid::cellDoubleClicked, this, [this](int row, int column) {
        const QString name = grid(kGrid1)->model().column(column).name;
        if (name == kErrors)
            showFindingsOfRow(row, false);
        else if (name == keyColumn())
            app().ui.show(KeyColumnRefusal());
    });
    connect(g, &DataGrid::currentRowChanged, this, [this](int) {
        updateRecordStatus();
        updateHighlight();
    });
    connect(g, &DataGrid::filterApplied, this, [this] {
        updateFooters();
        updateRecordStatus();
        updateHighlight();
    });
    // The class-data columns take no filter.
    for (const QString& c : {kPupils, kForeigners}) {
        const int index = g->model().columnIndex(c);
        // A column may have no filter cell, so the pointer is tested. The new object is owned by
        // the edit it is attached to.
        if (QLineEdit* edit = g->header()->filterEdit(index))
            new FilterCellRefusal(app(), edit);
    }
    updateFooters();
}

// Runs after each bind in this class to bring the columns into the order for the kind of school.
// The first column found stays where it is and sets the starting place. With it at visual place 3
// and the next at 6, the next moves to 4. A name missing from the model uses up no place, and the
// visual index is read anew per column because each move shifts others.
void frmMigration::arrangeColumns()
{
    DataGrid* g = grid(kGrid1);
    QHeaderView* header = g->view()->horizontalHeader();
    const QStringList order = MigrationVisibleOrder(app().school.IsVocationalCollege);
    // Each shown column goes to its place after the previous one.
    int target = -1;
    for (const QString& name : order) {
        const int logical = g->model().columnIndex(name);
        if (logical < 0)
            continue;
        const int visual = header->visualIndex(logical);
        if (target < 0) {
            target = visual;
            continue;
        }
        ++target;
        if (visual != target)
            header->moveSection(visual, target);
    }
}

// The pupils and foreigners come from m_classSums as last loaded, the four counts from a new query
// at each call. A change to the class data thus shows here only after loadClassSums.
void frmMigration::updateFooters()
{
    DataGrid* g = grid(kGrid1);
    core::App& a = app();
    common::ui::SetFooterLabel(*g, keyColumn());
    common::ui::SetFooterSum(*g, kPupils, m_classSums.schoolPupils);
    common::ui::SetFooterSum(*g, kForeigners, m_classSums.schoolForeigners);
    // Always the whole school's sums, whatever a filter shows.
    const MigrationSums s = LoadMigrationSums(a);
    common::ui::SetFooterSum(*g, QStringLiteral("X98PER"), s.X98PER);
    common::ui::SetFooterSum(*g, QStringLiteral("X98ZG"), s.X98ZG);
    common::ui::SetFooterSum(*g, QStringLiteral("X98SIE"), s.X98SIE);
    common::ui::SetFooterSum(*g, QStringLiteral("X98NDVS"), s.X98NDVS);
}

// Picks the colour of the current row from its three finding columns. With several rows selected,
// or no current row (below 1), the standard colour is used, because one row's findings do not
// speak for the rest.
void frmMigration::updateHighlight()
{
    DataGrid* g = grid(kGrid1);
    const int row = g->currentRow();
    if (g->selectedRows().size() > 1 || row < 1) {
        m_highlight = kMigrationHighlight;
    } else {
        m_highlight = common::FindingsRowColour(g->cellValue(row, QStringLiteral("HFehler")).toInt(),
                                                g->cellValue(row, QStringLiteral("MFehler")).toInt(),
                                                g->cellValue(row, QStringLiteral("Hinweis")).toInt(),
                                                app().options.RedWeaknessColours);
    }
    g->setHighlightColours(colorFromWindows(m_highlight), Qt::black);
}

// Deletes the selected rows itself and returns false on every path, so the grid never goes on to
// delete them a second time. The row and count handed in are ignored in favour of the selection.
bool frmMigration::deleteRows(int, int)
{
    DataGrid* g = grid(kGrid1);
    core::App& a = app();
    const QVector<int> rows = g->selectedRows();
    if (rows.isEmpty() || g->rowCount() == 0)
        return false;
    if (a.ui.show(DeleteQuestion(static_cast<int>(rows.size()))) != platform::ui::Answer::Yes)
        return false;
    // The keys have to be collected while the grid is still bound, because after unbind() the rows
    // can no longer be read.
    QStringList keys;
    for (int row : rows)
        if (row >= 1 && row <= g->rowCount())
            keys.append(g->cellText(row, QStringLiteral("X98KLAKX")));
    // The rows and their findings go together; the grid lets go of the
    // table while they do.
    const int current = g->currentRow();
    // Statement and parameters are saved before unbind(), so that the same list can be opened
    // again afterwards.
    const QString statement = g->model().statement();
    const QVariantList params = g->model().params();
    g->model().unbind();
    const platform::Status done = DeleteMigrationRows(a, keys);
    if (a.db.SurveyDb)
        core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, statement, params));
    arrangeColumns();
    // A failure is reported after the list is bound again, so that the grid behind the message
    // already shows the rows that are really there.
    if (!done.ok())
        a.ui.show(common::ErrorMessage(u"Die Datensätze konnten nicht gelöscht werden: " + done.error().description,
                                       QStringLiteral("Klassendaten löschen")));
    if (g->rowCount() > 0)
        g->setCurrentRow(std::clamp(current, 1, g->rowCount()));
    updateFooters();
    updateRecordStatus();
    // The grid's own delete is not needed any more.
    return false;
}

// Opens the error window for the class of a row. Rows outside 1 to rowCount() are ignored; with
// testCounts set, so is a row whose three finding columns are all 0.
void frmMigration::showFindingsOfRow(int row, bool testCounts)
{
    DataGrid* g = grid(kGrid1);
    if (row < 1 || row > g->rowCount())
        return;
    const bool any = g->cellValue(row, QStringLiteral("HFehler")).toInt() != 0
                     || g->cellValue(row, QStringLiteral("MFehler")).toInt() != 0
                     || g->cellValue(row, QStringLiteral("Hinweis")).toInt() != 0;
    if (testCounts && !any)
        return;
    if (shell().showErrorWindow)
        shell().showErrorWindow(kMigrationBeleg, g->cellText(row, QStringLiteral("X98KLAKX")));
}

// The dialog runs modally on the stack, and its result is read after exec() returns. A colour of 0
// means that there is no new one, and the button keeps what it has.
void frmMigration::openControlSum()
{
    frmZuwanderung_Summe dialog(app(), this);
    dialog.exec();
    if (dialog.resultColour() != 0)
        paintControlSumButton(dialog.resultColour());
}

// The class sums are read again whichever grid is named, and before the footers, which show them.
void frmMigration::refreshGrid(const QString& name)
{
    SurveyWindow::refreshGrid(name);
    loadClassSums();
    updateFooters();
    updateHighlight();
}

// Opens the list again without filter or sorting. The sort state is cleared before the bind, and
// the columns are put in order after it. A failed bind is returned to the caller instead of being
// shown here; with no database there is nothing to open.
platform::Status frmMigration::reopenMainList()
{
    DataGrid* g = grid(kGrid1);
    if (!app().db.SurveyDb)
        return {};
    const common::ListQuery q = common::ResetList(MigrationFilterParameters(), app().school.CurrentSchoolNumber);
    g->sortState().clear();
    const platform::Status done = g->bind(*app().db.SurveyDb, q.statement, q.params);
    arrangeColumns();
    updateFooters();
    return done;
}

void frmMigration::closeEvent(QCloseEvent* event)
{
    SurveyWindow::closeEvent(event);
}

}  // namespace surveys::small::migration::ui
