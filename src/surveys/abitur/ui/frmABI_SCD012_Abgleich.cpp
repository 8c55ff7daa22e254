/*
 * Refills the reconciliation table, shows it in a read-only grid and keeps a band of separate
 * heading labels aligned with the grid's columns. The constructor does most of the work: fill,
 * layout, binding, column set-up, row colouring, signals and window size, in that order. The
 * layout fetched after the fill drives the query, the columns and the headings. checkData records
 * the differences and rereads the grid, whose row handler then paints the marked rows.
 * showFindings sets the shared check state before it asks the callback to open the error window.
 */
#include "surveys/abitur/ui/frmABI_SCD012_Abgleich.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/database/Databases.h"
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "surveys/abitur/AbiReconciliation.h"
#include "surveys/abitur/checks/AbiturCheckRun.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace surveys::abitur::ui {

namespace {

using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;
using platform::ui::twipsToPixels;

// Measures are in twips, 1440 to the inch, so 15 make a pixel at 96 dpi and the band is 120 pixels
// high. Upper and lower part together come to 1812 twips, slightly more than the band's 1800, so
// they leave no gap between them.
constexpr int kBandTwips = 1800;
constexpr int kUpperTwips = 912;
constexpr int kLowerTwips = 900;
constexpr int kFixedColumnTwips = 400;
// Red stands in the low byte, then green, then blue: red 216, green 228, blue 248.
constexpr quint32 kHeadingColour = 216 | (228 << 8) | (248 << 16);
constexpr quint32 kStatusBlue = 16711680;
constexpr quint32 kCheckButtonColour = 8454143;
constexpr quint32 kHighlight = 12640511;
constexpr int kMarkPicture = 3;

QString shownText(const QString& text)
{
    // The line breaks of the system's texts are CR LF; a label breaks at LF.
    QString t = text;
    return t.remove(u'\r');
}

}  // namespace

// The base of both dialogs; the dialog value selects the object name and the layout. A failure to
// fill or to read is reported, but does not stop the window from being built.
ReconciliationWindow::ReconciliationWindow(core::App& app, ReconciliationDialog dialog, ShowFormModal showFormModal,
                                           QWidget* parent)
    : QDialog(parent), m_app(app), m_dialog(dialog), m_showFormModal(std::move(showFormModal))
{
    setObjectName(ReconciliationFormName(dialog));
    setWindowTitle(ReconciliationDialogCaption());

    // The table is refilled first; a fill that fails leaves the former rows,
    // which the dialog then shows after telling of the failure.
    if (const platform::Status filled = FillAbiReconciliation(app); !filled.ok())
        app.ui.show({.text = u"Der Abgleich mit SCD012 konnte nicht aufgebaut werden." + app.LineBreak + u"Fehler = "
                             + filled.error().description + app.LineBreak + u"Fehlercode = "
                             + QString::number(filled.error().number),
                     .title = QStringLiteral("Fehler"),
                     .icon = platform::ui::Icon::Critical});
    // Kept as a member because placeHeadings needs the headings again each time the columns move.
    m_layout = ReconciliationDialogLayout(app, dialog);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_toolbar = new common::ui::SurveyToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    m_toolbar->addKey(QStringLiteral("Exit"), QStringLiteral("Exit"), QStringLiteral("Abi <-> SCD012 schließen"));
    m_check = new QPushButton(QStringLiteral("Daten prüfen"), this);
    m_check->setObjectName(QStringLiteral("roCommand1"));
    {
        QPalette p = m_check->palette();
        p.setColor(QPalette::Button, colorFromWindows(kCheckButtonColour));
        m_check->setPalette(p);
        m_check->setAutoFillBackground(true);
    }
    m_toolbar->addWidget(m_check);
    top->addWidget(m_toolbar);
    top->addStretch();
    m_status = new QLabel(ReconciliationRecordStatus(1, 1), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    {
        QPalette p = m_status->palette();
        p.setColor(QPalette::WindowText, colorFromWindows(kStatusBlue));
        m_status->setPalette(p);
        QFont f = m_status->font();
        f.setBold(true);
        m_status->setFont(f);
    }
    top->addWidget(m_status);
    layout->addLayout(top);

    m_grid = new DataGrid(app.ui, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    const double dpi = m_grid->logicalDpiX();
    m_band = new QWidget(this);
    m_band->setObjectName(QStringLiteral("HeadingBand"));
    // The band keeps its height; the grid, added with stretch 1, takes the extra height when the
    // window grows.
    m_band->setFixedHeight(twipsToPixels(kBandTwips, dpi));
    layout->addWidget(m_band);
    layout->addWidget(m_grid, 1);

    // The labels are children of the band without a layout, so they have no useful position until
    // placeHeadings sets their geometry.
    for (const ReconciliationHeading& h : std::as_const(m_layout.headings)) {
        auto* l = new QLabel(shownText(h.text), m_band);
        l->setObjectName(h.name);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, colorFromWindows(kHeadingColour));
        l->setPalette(p);
        m_headings.insert(h.name, l);
    }

    // Drawing stays off until resumeDrawing below, so the grid is not painted with half of its
    // columns set up. A return added in between would have to resume it too.
    m_grid->suspendDrawing();
    // Without an open survey database the grid stays unbound and the window still comes up.
    if (app.db.SurveyDb)
        core::ShowReadFailureOf(m_app, m_grid->bind(*app.db.SurveyDb, m_layout.statement, m_layout.params));
    // A column is as wide as its heading needs, where the heading needs
    // more than the column's own width. The caption comes before the width:
    // a width fitted to the field's name would give way to the caption's
    // at the next reading of the rows, under headings placed for the first.
    QHash<QString, int> headingNeeds;
    // A heading over several columns says nothing about the width of one of them, so just those
    // with a single field count. The keys are in upper case because field names are matched
    // without regard to case.
    for (const ReconciliationHeading& h : std::as_const(m_layout.headings))
        if (h.fields.size() == 1)
            if (const QLabel* l = m_headings.value(h.name))
                headingNeeds.insert(h.fields.first().toUpper(), l->sizeHint().width());
    for (const ReconciliationColumn& c : std::as_const(m_layout.columns)) {
        m_grid->setColumnVisible(c.field, c.visible);
        m_grid->setColumnCaption(c.field, c.caption.join(app.LineBreak));
        // No heading gives 0, which leaves the column's own width. Example at 96 dpi: a column of
        // 900 twips is 60 pixels wide; a heading that needs 80 pixels widens it to 1200 twips.
        const int needs = headingNeeds.value(c.field.toUpper(), 0);
        // A column of the grid's default width keeps it.
        const int widthTwips = c.widthTwips > 0 && needs > twipsToPixels(c.widthTwips, dpi)
                                   ? platform::ui::pixelsToTwips(needs, dpi)
                                   : c.widthTwips;
        if (widthTwips > 0)
            m_grid->setColumnWidthTwips(c.field, widthTwips);
        if (c.centred)
            m_grid->setColumnAlignment(c.field, Qt::AlignCenter);
        if (c.locked)
            m_grid->setColumnReadOnly(c.field, true);
    }
    // The list shows the table; it is no place to change the counts.
    m_grid->setAllowEdit(false);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    // The band's labels take the place of this header. Though hidden, it still manages the column
    // widths and signals their changes, which placeHeadings depends on.
    m_grid->view()->horizontalHeader()->hide();
    m_grid->view()->verticalHeader()->show();
    // This fixed column also gives the width of headings that name no field; see placeHeadings.
    m_grid->view()->verticalHeader()->setFixedWidth(twipsToPixels(kFixedColumnTwips, dpi));
    m_grid->setCaption(shownText(m_layout.gridCaption));
    m_grid->setCaptionVisible(true);
    m_grid->setFooterVisible(true);
    m_grid->setPictures(common::ui::PictureIcons(app.paths.ProgramDir, m_layout.pictureFiles));
    m_grid->setHighlightColours(colorFromWindows(kHighlight), colorFromWindows(0));

    const QColor buttonFace = palette().color(QPalette::Button);
    QList<int> buttonFaceColumns;
    // Stays -1 if the query has no such column; the row handler then sets no picture.
    int fehlerColumn = -1;
    const platform::grid::GridModel& model = m_grid->model();
    // The positions are looked up once after binding, so the row handler need not search by name
    // for each drawn row.
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString& name = model.column(c).name;
        if (name.compare(u"Fehler", Qt::CaseInsensitive) == 0)
            fehlerColumn = c;
        for (const ReconciliationColumn& rc : std::as_const(m_layout.columns))
            if (rc.buttonFace && rc.field.compare(name, Qt::CaseInsensitive) == 0)
                buttonFaceColumns.append(c);
    }
    // The grid's present handler is copied before it is replaced and is called first in the new
    // one; otherwise its styling would be lost.
    auto frameRows = m_grid->rowDrawn;
    m_grid->rowDrawn = [this, frameRows, buttonFace, buttonFaceColumns, fehlerColumn](int row,
                                                                                      platform::grid::RowStyle& style) {
        if (frameRows)
            frameRows(row, style);
        const int columns = m_grid->model().columnCount();
        // The code below writes to the background by column index, so there must be an entry for
        // each column.
        if (style.background.size() < columns)
            style.fill(columns);
        // Set before the mark colour, which therefore covers these columns too in a marked row.
        for (int c : buttonFaceColumns)
            style.background[c] = buttonFace;
        // Rows count from 1. The range is tested before the cell is read, so a row outside the
        // data keeps the styling it has so far.
        if (row < 1 || row > m_grid->rowCount()
            || !ReconciliationRowMarked(m_grid->cellValue(row, QStringLiteral("Fehler"))))
            return;
        // Asked for at each drawing, so a changed colour shows as soon as the rows are painted
        // again.
        const QColor mark = colorFromWindows(ReconciliationMarkColour(m_app));
        for (int c = 0; c < columns; ++c)
            style.background[c] = mark;
        if (fehlerColumn >= 0)
            style.picture[fehlerColumn] = kMarkPicture;
    };
    m_grid->resumeDrawing();
    // The signal is connected after this, so selecting the first row does not update the status;
    // the call at the end of the constructor does.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(1);

    connect(m_grid, &DataGrid::currentRowChanged, this, [this](int) { updateRecordStatus(); });
    connect(m_grid, &DataGrid::cellDoubleClicked, this, [this](int, int) { showFindings(); });
    connect(m_check, &QPushButton::clicked, this, &ReconciliationWindow::checkData);
    // The headings follow their columns wherever these go.
    connect(m_grid->view()->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeHeadings(); });
    // Scrolling moves the columns without resizing them, so it needs a connection of its own.
    connect(m_grid->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeHeadings(); });
    connect(m_toolbar, &common::ui::SurveyToolbar::keyPressed, this, [this](const QString& key) {
        if (key == u"Exit")
            close();
    });

    // The window shows the whole grid: its columns as wide as they came
    // out, the fixed column, the frame, room for the scroll bar and the
    // window's margins.
    QTableView* view = m_grid->view();
    // The frame counts twice, for the left and the right edge. The scroll bar's size hint is used
    // because the view has not been laid out yet.
    int width = view->verticalHeader()->width() + 2 * view->frameWidth()
                + view->verticalScrollBar()->sizeHint().width() + layout->contentsMargins().left()
                + layout->contentsMargins().right();
    for (int c = 0; c < model.columnCount(); ++c)
        if (!view->isColumnHidden(c))
            width += view->columnWidth(c);
    resize(width, 480);
    // In the middle of the screen, whatever window opened it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // 240 is half the height of 480. The lower limit of 0 keeps the left and top edge from
        // going negative: on a screen 1280 wide, a window of 1400 would start at 639 - 700 = -61
        // and is put at 0.
        const QRect area = screen->availableGeometry();
        move(std::max(0, area.center().x() - width / 2), std::max(0, area.center().y() - 240));
    }
    updateRecordStatus();
}

void ReconciliationWindow::updateRecordStatus()
{
    m_status->setText(ReconciliationRecordStatus(m_grid->currentRow(), m_grid->rowCount()));
}

// The grid is read again even when the checks fail, so it shows what the table then holds.
void ReconciliationWindow::checkData()
{
    const platform::Status done = checks::RecordAbiReconciliationErrors(m_app);
    if (!done.ok())
        m_app.ui.show({.text = u"Fehler = " + done.error().description + m_app.LineBreak + u"Fehlercode = "
                               + QString::number(done.error().number),
                       .title = QStringLiteral("Daten prüfen"),
                       .icon = platform::ui::Icon::Critical});
    // Remembered before the rereading and then limited to the rows there are: row 12 becomes 9 if
    // nine rows remain, and 0 (no current row) becomes 1.
    const int row = m_grid->currentRow();
    core::ShowReadFailureOf(m_app, m_grid->refresh());
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(std::clamp(row, 1, m_grid->rowCount()));
    updateRecordStatus();
}

// The clicked row plays no part: the state names the whole check. It is set before the test for a
// loaded window, so it changes even if frmFehler is already open and no second one is requested.
void ReconciliationWindow::showFindings()
{
    plausi::PlausiState& state = plausi::State(m_app);
    state.CurrentCheckId = QStringLiteral("Abi gesamt");
    state.CurrentBeleg = checks::kAbiturCheckBeleg;
    if (m_app.forms.isLoaded(QStringLiteral("frmFehler")))
        return;
    // The callback may be empty; then a double click sets the state and opens nothing.
    if (m_showFormModal)
        m_showFormModal(QStringLiteral("frmFehler"));
}

// Qt settles the final positions of band and viewport by the time the dialog is shown, so headings
// placed in the constructor would be wrong.
void ReconciliationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeHeadings();
}

// No layout manages the heading labels, so a new window size has to place them again.
void ReconciliationWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeHeadings();
}

// The headings stand over their columns as the grid lays them out: single
// headings over the whole band, the group headings in its upper part and
// the count headings in its lower part.
void ReconciliationWindow::placeHeadings()
{
    QTableView* view = m_grid->view();
    const double dpi = m_grid->logicalDpiX();
    const int bandHeight = m_band->height();
    const int upper = twipsToPixels(kUpperTwips, dpi);
    const int lower = twipsToPixels(kLowerTwips, dpi);
    // Puts the viewport's corner into the band's coordinates by way of the dialog, the parent of
    // the band. Example: viewport at x 38 and band at x 11 give an origin of 27.
    const QPoint origin = view->viewport()->mapTo(this, QPoint(0, 0)) - m_band->pos();
    const platform::grid::GridModel& model = m_grid->model();
    // Gives -1 for a field the grid does not have; the caller skips it like a hidden column.
    auto columnOf = [&model](const QString& field) {
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.column(c).name.compare(field, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    for (const ReconciliationHeading& h : std::as_const(m_layout.headings)) {
        QLabel* l = m_headings.value(h.name);
        if (!l)
            continue;
        // Start values for a heading without fields: it counts as found and stands over the fixed
        // column, left of the first data column.
        int left = origin.x() - view->verticalHeader()->width();
        int right = origin.x();
        bool found = h.fields.isEmpty();
        for (const QString& field : h.fields) {
            const int c = columnOf(field);
            if (c < 0 || view->isColumnHidden(c))
                continue;
            // The position already includes the scroll offset and can be negative. The first
            // visible field sets the left edge and the last one the right, so fields must be
            // listed from left to right. Example: origin 27, columns at 100 and 160, each 60 wide,
            // give 127 to 247.
            const int x = origin.x() + view->columnViewportPosition(c);
            if (!found)
                left = x;
            right = x + view->columnWidth(c);
            found = true;
        }
        // A heading disappears when none of its columns is visible, and comes back with them.
        l->setVisible(found);
        if (!found)
            continue;
        int top = 0;
        int height = bandHeight;
        // Other headings keep the full height. With a band of 120 pixels and a lower part of 60, a
        // count heading starts at 60 and reaches down to the edge.
        if (h.band == ReconciliationHeading::Band::Upper) {
            height = std::min(upper, bandHeight);
        } else if (h.band == ReconciliationHeading::Band::Lower) {
            top = std::max(0, bandHeight - lower);
            height = bandHeight - top;
        }
        l->setGeometry(left, top, std::max(1, right - left), height);
    }
}

frmABI_SCD012_Abgleich_A::frmABI_SCD012_Abgleich_A(core::App& app, ShowFormModal showFormModal, QWidget* parent)
    : ReconciliationWindow(app, ReconciliationDialog::A, std::move(showFormModal), parent)
{
}

void frmABI_SCD012_Abgleich_A::showEvent(QShowEvent* event)
{
    ReconciliationWindow::showEvent(event);
    // Puts the keyboard on the grid at once; the other dialog leaves the focus to Qt.
    grid()->setFocus();
}

frmABI_SCD012_Abgleich_B::frmABI_SCD012_Abgleich_B(core::App& app, ShowFormModal showFormModal, QWidget* parent)
    : ReconciliationWindow(app, ReconciliationDialog::B, std::move(showFormModal), parent)
{
}

}  // namespace surveys::abitur::ui
