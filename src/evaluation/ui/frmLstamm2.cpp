/*
 * Shows a record sheet for one teacher at a time and prints it. The constructor builds the
 * controls, loads the code tables and the teacher list, shows the first teacher and then fills the
 * grids. The navigation buttons lead to showTeacher, which writes the boxes, computes the hours
 * into m_hours and rebinds the grids. The grids take the teacher's code from the hidden box Text11
 * and their footers from m_hours, so both must be set before binding. Printing changes the layout
 * for a moment, takes a picture and sends it to the printer or offers a PDF.
 */
#include "evaluation/ui/frmLstamm2.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/ui/WindowHelpers.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationServices.h"
#include "evaluation/ReportOutput.h"
#include "evaluation/ui/WindowColours.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/files/Files.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace evaluation::ui {

namespace {

using platform::grid::qt::DataGrid;

// Name and designed place of one grid; buildControls creates the grids from this table, and
// bindGrid comes back to it for the column widths.
struct GridDesign {
    SheetGrid grid;
    const char16_t* name;
    int left, top, width, height;  // twips
};

// bindGrid indexes this table with the numeric value of SheetGrid, so the rows must stand in the
// order of the enum. The left edge of the first row also serves FitSubjectList as the sheet's
// margin.
constexpr GridDesign kGrids[] = {
    {SheetGrid::Lehramt, u"grdLehramt", 120, 2520, 5000, 1785},
    {SheetGrid::Fachrichtung, u"grdFachrichtung", 5160, 2520, 5355, 1815},
    {SheetGrid::Lehrbef, u"grdLehrbef", 10560, 2520, 3495, 1815},
    {SheetGrid::Erm, u"grdErm", 5760, 4560, 5295, 2505},
    {SheetGrid::Unterricht, u"grdUnterricht", 11520, 4560, 2355, 5055},
    {SheetGrid::Zuviel, u"grdzuviel", 120, 7200, 5055, 2415},
    {SheetGrid::Zuwenig, u"grdzuwenig", 5760, 7200, 5295, 2415},
};

// The print-only footer labels, under the grid whose footer they carry.
struct LabelDesign {
    SheetGrid grid;
    int left, top, width, height;
};
// The position in this table is the label's number: PrintTeacherSheet fills its captions in the
// same order, and entry 2 is the one set right-aligned. Each label starts just below its grid once
// printing has made that 300 twips shorter: Zuviel then ends at 7200 + 2415 - 300 = 9315, and its
// label starts at 9360.
constexpr LabelDesign kFooterLabels[] = {
    {SheetGrid::Zuviel, 120, 9360, 5055, 375},
    {SheetGrid::Zuwenig, 5760, 9360, 5295, 375},
    {SheetGrid::Unterricht, 11520, 9360, 2355, 375},
    {SheetGrid::Erm, 5760, 6840, 5295, 375},
};

// The hours column of a grid with totals and the column of its text.
QString hoursColumn(SheetGrid g, const platform::grid::GridModel& model)
{
    switch (g) {
    case SheetGrid::Erm: return QStringLiteral("L65ES");
    case SheetGrid::Zuviel: return QStringLiteral("L66VSTD");
    case SheetGrid::Zuwenig: return QStringLiteral("L67WSTD");
    // This column has no fixed name here, so it is taken by position, the third one. Until a query
    // with at least three columns is bound the name is empty, and setHoursFooter then writes
    // nothing.
    case SheetGrid::Unterricht: return model.columnCount() > 2 ? model.column(2).name : QString();
    default: return {};
    }
}

// The unbound text column each grid adds to its query's fields.
const char16_t* textColumn(SheetGrid g)
{
    switch (g) {
    case SheetGrid::Lehramt: return u"Lehramt";
    case SheetGrid::Fachrichtung: return u"Fachrichtung";
    case SheetGrid::Lehrbef: return u"Lehrbefähigungen";
    case SheetGrid::Erm:
    case SheetGrid::Zuviel:
    case SheetGrid::Zuwenig: return u"Grund";
    // Null tells bindGrid to add no column: this grid shows its query's fields as they come.
    case SheetGrid::Unterricht: return nullptr;
    }
    return nullptr;
}

// These four grids get a caption bar, a footer with the sum and a tip on the hours;
// PrintTeacherSheet names the same four when it moves the footers into labels.
bool hasTotals(SheetGrid g)
{
    return g == SheetGrid::Erm || g == SheetGrid::Unterricht || g == SheetGrid::Zuviel || g == SheetGrid::Zuwenig;
}

// The subjects are shown whole ("Evangelische Religionslehre"): the column
// widens to its texts, the list (the rightmost of its row) to its column,
// and the window beside it where it has to, never narrower than designed.
void FitSubjectList(QWidget& window, DataGrid& g, int designedWidth)
{
    g.widenColumnToTexts(QStringLiteral("Lehrbefähigungen"));
    const QTableView* view = g.view();
    // Room for the scroll bar is counted even when none shows. With a column of 300 pixels, a
    // frame of 1 on each side, no row header and a scroll bar of 17, the list needs 300 + 2 + 0 +
    // 17 = 319 pixels.
    const int needed = view->horizontalHeader()->length() + 2 * view->frameWidth()
                       + (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0)
                       + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    // The designed width is the lower limit, so a list widened for one teacher can become narrower
    // again for the next.
    g.resize(std::max(designedWidth, needed), g.height());
    // The margin of the sheet's left edge, on its right as well.
    const int margin = platform::ui::twipsToPixels(kGrids[0].left, window.logicalDpiX());
    // The window only grows here. At 96 dpi the list starts at 704; with 319 pixels and a margin
    // of 8 it needs 704 + 319 + 8 = 1031, more than the designed 945, so the window becomes 1031
    // wide.
    if (g.x() + g.width() + margin > window.width())
        window.resize(g.x() + g.width() + margin, window.height());
}

}  // namespace

// The order matters: the controls must exist before any box is filled, the code tables must be
// loaded before the grids ask for their texts, and the grids are bound after the first teacher has
// set the code and the hours.
frmLstamm2::frmLstamm2(Evaluation& ev, QWidget* parent) : QWidget(parent), m_ev(ev)
{
    core::ui::MarkAsForm(this, QStringLiteral("frmLstamm2"));
    setWindowTitle(QStringLiteral("Lehrerstammblatt"));
    setProperty("Tag", QStringLiteral("Auswertung"));
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);
    setAutoFillBackground(true);
    const double dpi = logicalDpiX();
    resize(platform::ui::twipsToPixels(14175, dpi), platform::ui::twipsToPixels(9945, dpi));

    core::App& app = ev.app;
    SetMenusHidden(m_ev, 1);
    // The status stays standing after the load.
    core::SetStatusText(app.ui, QStringLiteral("Lehrerstammblatt"), true);
    buildControls();

    m_codes = SheetCodeTables::Load(m_ev);
    // A failed load leaves m_teachers empty; after the message the sheet goes on as it does for a
    // school without teachers.
    auto loaded = LoadSheetTeachers(m_ev);
    if (loaded.ok())
        m_teachers = loaded.value();
    else
        app.ui.show({u"Die Lehrkräfte konnten nicht gelesen werden." + platform::text::CrLf + platform::text::CrLf
                         + loaded.error().description,
                     {}, platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
    // Only the record indicator and the two hours boxes get a text here, since no record will fill
    // them.
    if (m_teachers.isEmpty()) {
        m_indicator->setText(SheetRecordIndicator(0, 0));
        box(QStringLiteral("Text10"))->setText(SheetHoursText({}));
        box(QStringLiteral("Text13"))->setText(SheetHoursText({}));
    } else {
        showTeacher(0);
    }
    setUpGrids();
}

// Takes back the hiding of the menus done in the constructor.
frmLstamm2::~frmLstamm2()
{
    SetMenusHidden(m_ev, 0);
}

// Creates a read-only box and registers it under its name. The other methods reach it through box
// with that same name, so a changed name has to be changed there as well. Positions are in twips.
QLineEdit* frmLstamm2::addBox(const QString& name, int left, int top, int width, int height, bool right)
{
    const double dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return platform::ui::twipsToPixels(twips, dpi); };
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    b->setReadOnly(true);
    b->setGeometry(px(left), px(top), px(width), px(height));
    if (right)
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_boxes.insert(name, b);
    return b;
}

// The background is filled so that the label paints its own palette's window colour;
// PrintTeacherSheet relies on this when it gives the labels the paper colour.
QLabel* frmLstamm2::addLabel(const QString& name, const QString& text, int left, int top, int width, int height)
{
    const double dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return platform::ui::twipsToPixels(twips, dpi); };
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setGeometry(px(left), px(top), px(width), px(height));
    l->setAutoFillBackground(true);
    m_labels.insert(name, l);
    return l;
}

// Only creates and places the controls and reads no data. The grids' callbacks set here look up
// m_codes and the model when they are called, so both may be filled later.
void frmLstamm2::buildControls()
{
    const double dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return platform::ui::twipsToPixels(twips, dpi); };

    // The frame round the lower half stands behind everything else.
    QLabel* frame = addLabel(QStringLiteral("Label6"), {}, 0, 4440, 14055, 5415);
    frame->setFrameShape(QFrame::Box);
    frame->lower();

    m_toolbar = new surveys::common::ui::SurveyToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    m_toolbar->addKey(QStringLiteral("Schließen"), {}, QStringLiteral("Schließen"));
    m_toolbar->addSeparator();
    m_toolbar->addKey(QStringLiteral("Drucken"), {}, QStringLiteral("Drucken"));
    m_toolbar->addKey(QStringLiteral("Bildschirmkopie"), {}, QStringLiteral("Bildschirmkopie drucken"));
    m_toolbar->move(0, 0);
    m_toolbar->adjustSize();
    connect(m_toolbar, &surveys::common::ui::SurveyToolbar::keyPressed, this, &frmLstamm2::pressKey);

    m_nav = new QWidget(this);
    m_nav->setObjectName(QStringLiteral("Data1"));
    m_nav->setToolTip(QStringLiteral("Datensatz wechseln"));
    // The buttons carry their keys as text, so the toolbar may be wider
    // than designed: the bar then stands right of it.
    m_nav->setGeometry(std::max(px(2160), m_toolbar->width() + 8), 0, px(2835), px(390));
    auto* row = new QHBoxLayout(m_nav);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The move is passed as a member function, so one helper connects all four buttons. Each move
    // checks its own limits, and the buttons are not disabled at either end of the list.
    const auto navButton = [&](const char* name, const QString& text, void (frmLstamm2::*move)()) {
        auto* b = new QToolButton(m_nav);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, move);
        return b;
    };
    row->addWidget(navButton("cmdFirst", QStringLiteral("|<"), &frmLstamm2::MoveFirst));
    row->addWidget(navButton("cmdPrevious", QStringLiteral("<"), &frmLstamm2::MovePrevious));
    m_indicator = new QLabel(m_nav);
    m_indicator->setObjectName(QStringLiteral("lblstatus"));
    m_indicator->setToolTip(QStringLiteral("Datensatzanzeiger"));
    m_indicator->setAlignment(Qt::AlignCenter);
    m_indicator->setAutoFillBackground(true);
    // The stretch factor gives the indicator all the width the four buttons leave.
    row->addWidget(m_indicator, 1);
    row->addWidget(navButton("cmdNext", QStringLiteral(">"), &frmLstamm2::MoveNext));
    row->addWidget(navButton("cmdLast", QStringLiteral(">|"), &frmLstamm2::MoveLast));

    addLabel(QStringLiteral("Label1"), QStringLiteral("Name, Vorname"), 0, 525, 1395, 300);
    addBox(QStringLiteral("Text1"), 1440, 480, 4695, 420);
    addLabel(QStringLiteral("Label2"), QStringLiteral("Geschlecht"), 6840, 525, 1395, 300);
    addBox(QStringLiteral("Text2"), 8280, 480, 2655, 420);
    addLabel(QStringLiteral("Label3"), QStringLiteral("Einsatzstatus"), 0, 1005, 1395, 300);
    addBox(QStringLiteral("Text5"), 1440, 960, 7215, 420);
    addLabel(QStringLiteral("Label4"), QStringLiteral("Beschäftigungsart"), 0, 1485, 1395, 300);
    addBox(QStringLiteral("Text7"), 1440, 1440, 7215, 420);
    addLabel(QStringLiteral("Label5"), QStringLiteral("Rechtsverhältnis"), 0, 1965, 1395, 300);
    addBox(QStringLiteral("Text4"), 1440, 1920, 7215, 420);
    // The captions before the boxes are as wide as their longest text; the
    // boxes of their rows move right by what they had to grow.
    int grow = 0;
    // Finds the largest shortage among the four captions. At 96 dpi each is 93 pixels wide; if the
    // longest needs 110, grow becomes 17 and the boxes in these rows move from x 96 to 113. If all
    // texts fit, grow stays 0 and the design is kept.
    for (const char* name : {"Label1", "Label3", "Label4", "Label5"})
        grow = std::max(grow, m_labels.value(QString::fromLatin1(name))->sizeHint().width()
                                  - m_labels.value(QString::fromLatin1(name))->width());
    if (grow > 0) {
        // All four captions get the same extra width, so their right edges stay in line.
        for (const char* name : {"Label1", "Label3", "Label4", "Label5"})
            m_labels.value(QString::fromLatin1(name))->resize(m_labels.value(QString::fromLatin1(name))->width() + grow,
                                                              m_labels.value(QString::fromLatin1(name))->height());
        for (const char* name : {"Text1", "Text2", "Text5", "Text7", "Text4"})
            m_boxes.value(QString::fromLatin1(name))->move(m_boxes.value(QString::fromLatin1(name))->pos() + QPoint(grow, 0));
        // This caption stands in the first row before Text2, which has just moved, and keeps its
        // distance to that box.
        m_labels.value(QStringLiteral("Label2"))->move(m_labels.value(QStringLiteral("Label2"))->pos() + QPoint(grow, 0));
    }
    QLabel* obligatory = addLabel(QStringLiteral("Label7"), QStringLiteral("Pflichtstunden- soll"), 720, 4560, 1500, 440);
    obligatory->setWordWrap(true);
    addBox(QStringLiteral("Text10"), 720, 5010, 855, 405, true)->setText(QStringLiteral("0,00"));
    QLabel* toGive = addLabel(QStringLiteral("Label9"), QStringLiteral("Zu erteilender  Unterricht"), 2280, 4575, 1300, 440);
    toGive->setWordWrap(true);
    addBox(QStringLiteral("Text13"), 2280, 5010, 915, 405, true)->setText(QStringLiteral("0,00"));

    // The grids are added to m_grids in the order of kGrids.
    for (const GridDesign& d : kGrids) {
        auto* g = new DataGrid(m_ev.app.ui, this);
        g->setObjectName(QString::fromUtf16(d.name));
        g->setAllowEdit(false);
        g->setAllowAddNew(false);
        g->setAllowDelete(false);
        g->setFilterRowVisible(false);
        g->setGeometry(px(d.left), px(d.top), px(d.width), px(d.height));
        // FitSubjectList adds no width for the row header while it is hidden.
        g->view()->verticalHeader()->hide();
        const SheetGrid which = d.grid;
        // Supplies the text of the unbound column from a code field in the same row. Rows arrive
        // counted from 1 while the model counts from 0, so row 1 reads model row 0. Each grid has
        // at most one such column, which is why the column name is not looked at.
        g->unboundValue = [this, g, which](int row, const QString& column) -> QVariant {
            const platform::grid::GridModel& model = g->model();
            const auto value = [&](const char* field) { return model.value(row - 1, QString::fromLatin1(field)); };
            Q_UNUSED(column);
            switch (which) {
            case SheetGrid::Lehramt: return m_codes.teachingQualification(value("L62LA"));
            case SheetGrid::Fachrichtung: return m_codes.subjectDirection(value("L63FR"));
            case SheetGrid::Lehrbef: return m_codes.furtherTraining(value("L64LB"));
            case SheetGrid::Erm: return m_codes.activityReason(value("L65EG"));
            case SheetGrid::Zuviel: return m_codes.hoursReason(value("L66VG"));
            case SheetGrid::Zuwenig: return m_codes.hoursReason(value("L67WG"));
            case SheetGrid::Unterricht: break;
            }
            return {};
        };
        if (hasTotals(which)) {
            // The hours column is looked up when the tip is asked for, because the name for
            // Unterricht is known only after binding. The other columns get an empty tip.
            g->cellTip = [g, which](int, int column) -> platform::grid::TipText {
                if (column != g->model().columnIndex(hoursColumn(which, g->model())))
                    return {};
                return {QStringLiteral("Info"), SheetHoursTip(which)};
            };
        }
        m_grids.append(g);
    }
    // A change of the current row writes the footer of this grid again. The figure is the
    // teacher's total from m_hours, not a value of the selected row.
    connect(grid(SheetGrid::Unterricht), &DataGrid::currentRowChanged, this,
            [this](int) { setHoursFooter(SheetGrid::Unterricht); });

    for (int i = 0; i < 4; ++i) {
        const LabelDesign& d = kFooterLabels[i];
        QLabel* l = addLabel(u"Label8_" + QString::number(i), {}, d.left, d.top, d.width, d.height);
        // The labels keep hidden on screen, where the grids' own footers show the sums;
        // PrintTeacherSheet shows them only for its picture.
        l->setFrameShape(QFrame::Box);
        l->hide();
        m_footerLabels.append(l);
    }
    // The same blue, right-aligned, as the grids' footers they replace.
    m_footerLabels.at(2)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : m_footerLabels) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, platform::ui::colorFromWindows(kBlue));
        l->setPalette(pal);
    }

    // The bound boxes of the current row, never shown.
    for (const char* name : {"Text3", "Text6", "Text8", "Text9", "Text11", "Text12", "Text14"})
        addBox(QString::fromLatin1(name), 0, 0, 10, 10)->hide();
}

// Returns null for a name that addBox has not registered; the callers here use the result without
// a check.
QLineEdit* frmLstamm2::box(const QString& name) const
{
    return m_boxes.value(name);
}

QString frmLstamm2::indicatorText() const
{
    return m_indicator->text();
}

// The code is read from the hidden box, so it is that of the teacher shown last, and empty when no
// teacher has been shown.
QString frmLstamm2::currentTeacherCode() const
{
    return box(QStringLiteral("Text11"))->text();
}

void frmLstamm2::MoveFirst()
{
    if (!m_teachers.isEmpty())
        showTeacher(0);
}

void frmLstamm2::MovePrevious()
{
    if (m_position > 0)
        showTeacher(m_position - 1);
}

// With five teachers the last position is 4, and 4 + 1 < 5 fails, so the button does nothing there
// instead of starting over.
void frmLstamm2::MoveNext()
{
    if (m_position + 1 < m_teachers.size())
        showTeacher(m_position + 1);
}

void frmLstamm2::MoveLast()
{
    if (!m_teachers.isEmpty())
        showTeacher(static_cast<int>(m_teachers.size()) - 1);
}

// Fills the sheet from one list entry. The index must lie within m_teachers; the callers check
// that. Text11 and m_hours have to be set before the grids are bound at the end, or these would
// show the previous teacher's rows and sums.
void frmLstamm2::showTeacher(int index)
{
    // Must be read before m_position is overwritten: a negative position means that no teacher has
    // been shown yet.
    const bool first = m_position < 0;
    m_position = index;
    const SheetTeacher& t = m_teachers.at(index);
    const auto shown = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    // The row's bound boxes, the obligatory hours first.
    box(QStringLiteral("Text3"))->setText(shown(t.sex));
    box(QStringLiteral("Text6"))->setText(shown(t.deployment));
    box(QStringLiteral("Text8"))->setText(shown(t.employment));
    box(QStringLiteral("Text9"))->setText(shown(t.legalRelation));
    box(QStringLiteral("Text12"))->setText(shown(t.lastName));
    box(QStringLiteral("Text14"))->setText(shown(t.firstName));
    m_obligatory = SheetCurrency(t.obligatoryHours);
    box(QStringLiteral("Text10"))->setText(SheetHoursText(m_obligatory));
    box(QStringLiteral("Text11"))->setText(shown(t.code));

    // The teacher change.
    m_indicator->setText(SheetRecordIndicator(index + 1, static_cast<int>(m_teachers.size())));
    box(QStringLiteral("Text1"))->setText(SheetTeacherName(t, m_ev.app.school.SchoolForm));
    // The four shown texts are looked up from the teacher's code, while the hidden boxes above
    // keep the plain values of the record.
    const SheetCodeTexts texts = LookUpSheetCodeTextsByCode(m_ev, shown(t.code));
    box(QStringLiteral("Text2"))->setText(texts.sex);
    box(QStringLiteral("Text5"))->setText(texts.deployment);
    box(QStringLiteral("Text7"))->setText(texts.employment);
    box(QStringLiteral("Text4"))->setText(texts.legalRelation);
    // Computed once per teacher and kept, since the footers of the four grids with totals read
    // their sums from here.
    m_hours = TeacherSheetHours(m_ev, t);
    box(QStringLiteral("Text13"))->setText(SheetHoursText(m_hours.ertunt));
    // The load sets the grids up itself, after the first teacher.
    if (!first)
        rebindGrids(false);
}

// Looks up the four code texts again each time the frame becomes active, this time from the loaded
// record instead of the code. The record itself, the hours and the grids are not read anew.
// Without a teacher there is nothing to look up.
void frmLstamm2::Activate()
{
    if (m_position < 0)
        return;
    const SheetCodeTexts texts = LookUpSheetCodeTexts(m_ev, m_teachers.at(m_position));
    box(QStringLiteral("Text2"))->setText(texts.sex);
    box(QStringLiteral("Text5"))->setText(texts.deployment);
    box(QStringLiteral("Text7"))->setText(texts.employment);
    box(QStringLiteral("Text4"))->setText(texts.legalRelation);
}

// The activation handler is installed at the first show; m_connected keeps later shows from
// installing it a second time. The direct call covers this first show.
void frmLstamm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_connected)
        return;
    m_connected = true;
    core::ui::OnFrameActivated(this, [this] { Activate(); });
    Activate();
}

// Runs one grid's query for the current teacher and then sets up its columns, caption and footer.
// It is called again at every change of teacher, so each step must also work on a grid that has
// been bound before. On failure it shows a message and leaves the setup undone.
void frmLstamm2::bindGrid(SheetGrid which, bool ordered)
{
    DataGrid* g = grid(which);
    core::App& app = m_ev.app;
    // Drawing stays off while columns are hidden and resized; both ways out of the method have to
    // resume it.
    g->suspendDrawing();
    const SheetGridQuery q = SheetQueryOf(which, m_ev, currentTeacherCode(), ordered);
    // Without an open database a failed status is made up here, so that this case takes the same
    // path as a failed query.
    platform::Status bound =
        app.db.SurveyDb ? g->bind(*app.db.SurveyDb, q.statement, q.params)
                        : platform::Status(platform::Error{3420, QStringLiteral("Die Datenbank ist nicht geöffnet.")});
    if (!bound.ok()) {
        g->resumeDrawing();
        app.ui.show({u"Die Daten des Lehrerstammblatts konnten nicht gelesen werden." + platform::text::CrLf
                         + platform::text::CrLf + bound.error().description,
                     {}, platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
        return;
    }

    // Columns by name: only the text column, the hours and the reason show.
    platform::grid::GridModel& model = g->model();
    const char16_t* text = textColumn(which);
    // The column is added only if the model does not have it yet, so a further bind does not
    // produce a second one.
    if (text && model.columnIndex(QString::fromUtf16(text)) < 0)
        g->addUnboundColumn(QString::fromUtf16(text));
    const QString hours = hoursColumn(which, model);
    // The cast works only as long as kGrids follows the order of the enum.
    const GridDesign& d = kGrids[static_cast<int>(which)];
    if (hasTotals(which)) {
        // The caption bar names the grid; its columns carry no captions.
        // They go before the widths are set: a column is never narrower
        // than its caption, and a field's name would widen it.
        for (int i = 0; i < model.columnCount(); ++i)
            g->setColumnCaption(model.column(i).name, QString());
        g->view()->horizontalHeader()->hide();
    }
    // Unterricht is left out because its query's fields are meant to be seen. In the other grids
    // the code fields are hidden but stay in the model, where the unbound column reads them.
    if (which != SheetGrid::Unterricht) {
        for (int i = 0; i < model.columnCount(); ++i) {
            const QString name = model.column(i).name;
            g->setColumnVisible(name, name == hours || (text && name == QStringView(text)));
        }
    }
    switch (which) {
    case SheetGrid::Lehramt:
        g->setColumnWidthTwips(QStringLiteral("Lehramt"), 5000);
        g->setColumnCaption(QStringLiteral("Lehramt"), QStringLiteral("Lehramt"));
        break;
    case SheetGrid::Fachrichtung:
        g->setColumnWidthTwips(QStringLiteral("Fachrichtung"), 5355);
        g->setColumnCaption(QStringLiteral("Fachrichtung"), QStringLiteral("Fachrichtung"));
        break;
    case SheetGrid::Lehrbef:
        // Sets a starting width again at each bind, before FitSubjectList widens the column to the
        // current teacher's texts.
        g->setColumnWidthTwips(QStringLiteral("Lehrbefähigungen"), 4000);
        g->setColumnCaption(QStringLiteral("Lehrbefähigungen"), QStringLiteral("Aus-/Fortbildungsfach"));
        FitSubjectList(*this, *g, platform::ui::twipsToPixels(d.width, logicalDpiX()));
        break;
    case SheetGrid::Erm:
    case SheetGrid::Zuviel:
    case SheetGrid::Zuwenig:
        g->setColumnWidthTwips(hours, 800);
        g->setColumnAlignment(hours, Qt::AlignRight | Qt::AlignVCenter);
        g->setColumnNumberFormat(hours, QStringLiteral("0.00"));
        // The text column gets the rest of the grid: for Zuviel 5055 - 800 - 80 = 4175 twips. The
        // stretch set further down then fits it to the space really there.
        g->setColumnWidthTwips(QStringLiteral("Grund"), d.width - 800 - 80);
        g->setColumnAlignment(QStringLiteral("Grund"), which == SheetGrid::Erm ? Qt::AlignRight | Qt::AlignVCenter
                                                                               : Qt::AlignLeft | Qt::AlignVCenter);
        g->setFooterText(QStringLiteral("Grund"), QStringLiteral("insgesamt"),
                         platform::ui::colorFromWindows(kBlue), Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case SheetGrid::Unterricht: {
        // The columns of this grid are taken by position: class first, subject second, hours
        // third. The query must keep that order.
        const QString klasse = std::as_const(model).column(0).name;
        const QString fach = model.column(1).name;
        g->setColumnWidthTwips(klasse, 700);
        // With the designed width of 2355 this leaves 2355 - 700 - 800 - 305 = 550 twips for the
        // subject.
        g->setColumnWidthTwips(fach, d.width - 700 - 800 - 305);
        g->setColumnWidthTwips(hours, 800);
        g->setColumnAlignment(hours, Qt::AlignRight | Qt::AlignVCenter);
        g->setColumnNumberFormat(hours, QStringLiteral("0.00"));
        g->setFooterText(klasse, QStringLiteral("insg."), platform::ui::colorFromWindows(kBlue),
                         Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    }
    if (hasTotals(which)) {
        // The text column takes what the other columns leave of the grid's
        // visible area, less the scroll bar when one shows, so that no hours
        // figure is cut at the grid's edge or behind the scroll bar.
        const int text = model.columnIndex(which == SheetGrid::Unterricht ? std::as_const(model).column(1).name
                                                                          : QStringLiteral("Grund"));
        QHeaderView* header = g->view()->horizontalHeader();
        // Puts all columns back to a plain width first, so that just the one chosen next takes up
        // the free space, also when an earlier bind had set a stretch.
        header->setSectionResizeMode(QHeaderView::Interactive);
        if (text >= 0)
            header->setSectionResizeMode(text, QHeaderView::Stretch);
        g->setCaption(SheetGridCaption(which, m_ev.TimeModelCode));
        g->setCaptionVisible(true);
        g->setFooterVisible(true);
        // Has to follow the bind, because the name of the hours column may come from the bound
        // model.
        setHoursFooter(which);
    } else {
        g->setCaptionVisible(false);
        g->setFooterVisible(false);
    }
    g->resumeDrawing();
}

// Writes a total from m_hours under the hours column. The sum is not added up from the grid's
// rows, so it is right only if m_hours belongs to the teacher whose rows are bound. Grids without
// totals are passed over.
void frmLstamm2::setHoursFooter(SheetGrid which)
{
    DataGrid* g = grid(which);
    FixedDecimal total;
    switch (which) {
    case SheetGrid::Erm: total = m_hours.ermstd; break;
    case SheetGrid::Unterricht: total = m_hours.unt; break;
    case SheetGrid::Zuviel: total = m_hours.zuviel; break;
    case SheetGrid::Zuwenig: total = m_hours.zuwenig; break;
    default: return;
    }
    const QString hours = hoursColumn(which, g->model());
    if (!hours.isEmpty())
        g->setFooterText(hours, SheetHoursText(total), platform::ui::colorFromWindows(kBlue),
                         Qt::AlignRight | Qt::AlignVCenter);
}

// The first bind asks for the ordered form of the Lehrbef query; the later binds from showTeacher
// do not.
void frmLstamm2::setUpGrids()
{
    if (m_teachers.isEmpty()) {
        // Without teachers the grids stay empty, their footers at zero.
        for (const GridDesign& d : kGrids)
            bindGrid(d.grid, d.grid == SheetGrid::Lehrbef);
        return;
    }
    rebindGrids(true);
}

// Binds the grids one after the other in table order. The wish for an order reaches only Lehrbef;
// the other queries get false in either case.
void frmLstamm2::rebindGrids(bool ordered)
{
    for (const GridDesign& d : kGrids)
        bindGrid(d.grid, ordered && d.grid == SheetGrid::Lehrbef);
}

// Closes the sheet or starts one of the two prints. For a print the status line is cleared and the
// busy state ended before a failure is reported, so the message does not stand under an hourglass.
void frmLstamm2::pressKey(const QString& key)
{
    core::App& app = m_ev.app;
    if (key == u"Schließen") {
        core::ui::CloseForm(this);
    } else if (key == u"Drucken") {
        core::SetStatusText(app.ui, QStringLiteral("Drucke Lehrerstammblatt"), true);
        core::BeginBusy(app.ui);
        const platform::Status printed = PrintTeacherSheet();
        core::SetStatusText(app.ui, {});
        core::EndBusy(app.ui);
        if (!printed.ok())
            app.ui.show({u"Das Lehrerstammblatt konnte nicht gedruckt werden." + platform::text::CrLf
                             + platform::text::CrLf + printed.error().description,
                         {}, platform::ui::Icon::Warning, platform::ui::Buttons::Ok, 0, {}});
    } else if (key == u"Bildschirmkopie") {
        core::SetStatusText(app.ui, QStringLiteral("Drucke Bildschirmkopie Lehrerstammblatt"), true);
        core::BeginBusy(app.ui);
        const platform::Status printed = PrintScreenCopy();
        core::SetStatusText(app.ui, {});
        core::EndBusy(app.ui);
        if (!printed.ok())
            app.ui.show({u"Die Bildschirmkopie konnte nicht gedruckt werden." + platform::text::CrLf
                             + platform::text::CrLf + printed.error().description,
                         {}, platform::ui::Icon::Warning, platform::ui::Buttons::Ok, 0, {}});
    }
}

namespace {

// Undoes every change of the print layout when it goes out of scope, also
// when the print fails or finds no printer.
class UndoOnExit {
public:
    // Runs the steps from last to first, because a later step may have saved a value that an
    // earlier one had already changed. The subject column's width, for example, is saved after its
    // grid was made shorter and so goes back before the grid's size does.
    ~UndoOnExit()
    {
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
            (*it)();
    }
    void add(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }

private:
    // The steps hold plain pointers to widgets, so the object must go out of scope while the sheet
    // still exists.
    std::vector<std::function<void()>> m_undo;
};

}  // namespace

// Rearranges the sheet for paper, takes its picture, restores the screen and only then prints.
// Each change is paired with an undo step that is registered before the change is made, so a new
// change needs its own step here. The status returned is that of the printing or of the PDF offer.
platform::Status frmLstamm2::PrintTeacherSheet()
{
    core::App& app = m_ev.app;
    core::SetStatusText(app.ui, QStringLiteral("Drucke Bildschirmkopie Lehrerstammblatt"), true);
    core::BeginBusy(app.ui);
    const double dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return platform::ui::twipsToPixels(twips, dpi); };
    QImage page;
    {
        // Lives only in this inner block, so its steps run at the closing brace; page is declared
        // outside because the picture is needed after that.
        UndoOnExit undo;
        // The four grids with totals: header one line high, lower by 300
        // twips, their footers moved into the labels below.
        for (SheetGrid which : {SheetGrid::Zuwenig, SheetGrid::Zuviel, SheetGrid::Unterricht, SheetGrid::Erm}) {
            DataGrid* g = grid(which);
            QHeaderView* header = g->view()->horizontalHeader();
            // isHidden tells whether the header itself was hidden, whatever the state of the
            // windows around it; isVisible would also be false while the sheet is not on the
            // screen.
            const bool headerShown = !header->isHidden();
            // setFixedHeight changes the minimum and the maximum, so both limits are saved.
            const int minH = header->minimumHeight(), maxH = header->maximumHeight();
            const QSize size = g->size();
            undo.add([g, header, headerShown, minH, maxH, size] {
                header->setMinimumHeight(minH);
                header->setMaximumHeight(maxH);
                header->setVisible(headerShown);
                g->resize(size);
                g->setFooterVisible(true);
            });
            header->setVisible(true);
            header->setFixedHeight(22);
            g->resize(size.width(), size.height() - px(300));
            // Only the display is switched off; the captions for the labels are read from these
            // footers further down.
            g->setFooterVisible(false);
        }
        // Unterricht is in this list as well as in the one above, as its scroll bars are switched
        // off in addition to the changed header and footer.
        for (SheetGrid which : {SheetGrid::Lehramt, SheetGrid::Fachrichtung, SheetGrid::Lehrbef, SheetGrid::Unterricht}) {
            QTableView* view = grid(which)->view();
            const Qt::ScrollBarPolicy h = view->horizontalScrollBarPolicy(), v = view->verticalScrollBarPolicy();
            undo.add([view, h, v] {
                view->setHorizontalScrollBarPolicy(h);
                view->setVerticalScrollBarPolicy(v);
            });
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        {
            DataGrid* g = grid(SheetGrid::Unterricht);
            // The subject, the second column, as in bindGrid.
            const int fach = 1;
            const int width = g->view()->columnWidth(fach);
            undo.add([g, fach, width] { g->view()->setColumnWidth(fach, width); });
            g->view()->setColumnWidth(fach, width + px(280));
        }
        const auto footer = [this](SheetGrid which, const QString& column) {
            return grid(which)->footerText(column);
        };
        const QString klasse = grid(SheetGrid::Unterricht)->model().columnCount() > 0
                                   ? std::as_const(grid(SheetGrid::Unterricht)->model()).column(0).name
                                   : QString();
        // Same order as kFooterLabels: the entry at i goes into label i, and the first argument of
        // SheetPrintLabel is that number.
        const QString captions[4] = {
            SheetPrintLabel(0, footer(SheetGrid::Zuviel, QStringLiteral("L66VSTD")),
                            footer(SheetGrid::Zuviel, QStringLiteral("Grund"))),
            SheetPrintLabel(1, footer(SheetGrid::Zuwenig, QStringLiteral("L67WSTD")),
                            footer(SheetGrid::Zuwenig, QStringLiteral("Grund"))),
            SheetPrintLabel(2, footer(SheetGrid::Unterricht, hoursColumn(SheetGrid::Unterricht,
                                                                         grid(SheetGrid::Unterricht)->model())),
                            {}),
            SheetPrintLabel(3, footer(SheetGrid::Erm, QStringLiteral("L65ES")),
                            footer(SheetGrid::Erm, QStringLiteral("Grund"))),
        };
        for (int i = 0; i < 4; ++i) {
            // Its own hidden state is saved, so the undo step hides it again after the picture.
            QLabel* l = m_footerLabels.at(i);
            // The captions stay; only the labels are hidden again.
            const bool shown = !l->isHidden();
            undo.add([l, shown] { l->setVisible(shown); });
            l->setText(captions[i]);
            l->show();
        }

        // The window background of the system for the page; no toolbar and
        // no navigation on paper.
        const QColor paper = QApplication::palette().color(QPalette::Base);
        // The widgets listed here fill their background with the palette's window colour, so each
        // needs the paper colour; changing the sheet alone would not reach a widget with a palette
        // of its own. The boxes and grids are left as they are.
        std::vector<QWidget*> coloured{this, m_indicator};
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label9"})
            coloured.push_back(m_labels.value(QString::fromLatin1(name)));
        for (QLabel* l : m_footerLabels)
            coloured.push_back(l);
        for (QWidget* w : coloured) {
            // The whole palette is saved, since the footer labels also carry the blue text colour.
            const QPalette before = w->palette();
            undo.add([w, before] { w->setPalette(before); });
            QPalette pal = before;
            pal.setColor(QPalette::Window, paper);
            w->setPalette(pal);
        }
        // The cast gives both entries the same pointer type, which the list needs.
        for (QWidget* w : {static_cast<QWidget*>(m_toolbar), m_nav}) {
            const bool shown = !w->isHidden();
            undo.add([w, shown] { w->setVisible(shown); });
            w->hide();
        }

        // grab paints the sheet with its children as they are now, so this has to come after the
        // last change and before the undo steps run.
        page = grab().toImage();
    }
    // The window is back in its own layout before the printer or the
    // question about the PDF is met.
    const platform::Status printed = printOrOfferPdf(page, &platform::report::qt::PicturePagePrinter::fitOnPage,
                                                     SheetPdfStem(m_ev, currentTeacherCode()));
    // Ends the busy state begun in this method; pressKey has a pair of its own around the call, so
    // neither may be dropped alone.
    core::SetStatusText(app.ui, {});
    core::EndBusy(app.ui);
    return printed;
}

QImage frmLstamm2::ScreenCopyPicture() const
{
    // The program's own main window, never the rest of the screen.
    QWidget* main = const_cast<frmLstamm2*>(this)->window();
    // window() gives the topmost widget that holds the sheet. A sheet without a parent is its own
    // window, and the picture then shows only the sheet.
    return main->grab().toImage();
}

// Prints the window as it stands, without the paper layout of PrintTeacherSheet. The wait cursor
// covers only the taking of the picture and is removed before printing or the question about a
// PDF. The file name proposed ends in the last four characters of ProgramDate.
platform::Status frmLstamm2::PrintScreenCopy()
{
    setCursor(Qt::WaitCursor);
    QApplication::processEvents();  // the status line is painted before the picture is taken
    const QImage picture = ScreenCopyPicture();
    unsetCursor();
    return printOrOfferPdf(
        picture,
        [](QSizeF printable, QSizeF size) {
            return static_cast<double>(
                ScreenCopyScale(printable.width(), printable.height(), size.width(), size.height()));
        },
        u"Bildschirmkopie_" + m_ev.ProgramDate.right(4));
}

// Common end of both prints. The scale function decides how large the picture becomes on the page,
// and the stem is passed on for naming the PDF.
platform::Status frmLstamm2::printOrOfferPdf(const QImage& picture,
                                             const platform::report::qt::PicturePagePrinter::Scale& scale,
                                             const QString& stem)
{
    // Prints directly if m_printer has an output file set, even with no printer installed, or if
    // the system has a default printer. Otherwise the user is offered a PDF.
    if (!m_printer.outputFile().isEmpty() || platform::report::qt::PicturePagePrinter::hasDefaultPrinter())
        return m_printer.print(picture, scale);
    // The callback holds the picture and the scale by reference, so it may be used only while this
    // method is running.
    return OfferPdf(m_ev, stem, [&picture, &scale](const QString& path) {
        // The page holds the school's data: the file has a data file's
        // rights before the printer writes it.
        if (!QFileInfo::exists(path)) {
            const platform::Status made = platform::files::createFileWithRights(
                path, platform::files::dataFilePermissionsIn(QFileInfo(path).absolutePath()));
            if (!made.ok())
                return made;
        }
        // A printer of its own for the PDF: with the path set on m_printer, the next print would
        // go straight to that file without asking.
        platform::report::qt::PicturePagePrinter pdf;
        pdf.setOutputFile(path);
        return pdf.print(picture, scale);
    });
}

}  // namespace evaluation::ui
