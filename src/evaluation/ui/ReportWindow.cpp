/*
 * Shows one teacher report as a read-only grid with its captions, footers and total boxes. The
 * constructor builds the toolbar and an empty grid and then calls load, which has the report build
 * its result and lets showResult fill the widgets from it. The result stays in the window as the
 * data shown. pressKey turns toolbar keys into closing, printing or exporting, the last two
 * through the main window. MakeReportWindow is the entry point that chooses the window class from
 * a form name.
 */
#include "evaluation/ui/ReportWindow.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/ui/WindowHelpers.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationServices.h"
#include "evaluation/ReportOutput.h"
#include "evaluation/ui/WindowColours.h"
#include "evaluation/ui/frmLstamm2.h"
#include "evaluation/ui/frmMDI.h"
#include "platform/base/Text.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace evaluation::ui {

namespace {

// Where the grid stands as designed, in twips.
struct GridPlace {
    const char16_t* window;
    int left;
    int height;
};

// Only the left edge and the height depend on the report; the top (480) and the first width (8000)
// are the same for all and stand in the constructor.
constexpr GridPlace kGridPlaces[] = {
    {u"frmLehrerGesamt", 0, 8175},  {u"frmStdjeFachuJahrg", 120, 7215}, {u"frmLehrerErm", 120, 8085},
    {u"frmLehrerZuv", 120, 7695},   {u"frmLehrerZuwenig", 120, 7695},
};

GridPlace placeOf(const QString& window)
{
    for (const GridPlace& p : kGridPlaces)
        if (window == QStringView(p.window))
            return p;
    // A window without an entry gets this place: at 96 dpi the grid starts 8 pixels from the left
    // and is 513 pixels high.
    return {u"", 120, 7695};
}

// Maps the align code of a report's column or footer: 1 is right, 2 is centred, and any other
// number falls to left.
Qt::Alignment alignment(int align)
{
    switch (align) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A caption of several lines as a label shows it.
QString shownLines(QString caption)
{
    return caption.remove(u'\r');
}

// Written blue, green, red from the high byte down: red 255, green 255, blue 192.
constexpr quint32 kLightYellow = 0xC0FFFF;

}  // namespace

// The report is kept by reference, so it must outlive the window. The main window may be null;
// pressKey then neither prints nor exports.
ReportWindow::ReportWindow(Evaluation& ev, const TeacherReport& report, frmMDI* mainWindow, QWidget* parent)
    : QWidget(parent), m_ev(ev), m_report(report), m_main(mainWindow)
{
    core::ui::MarkAsForm(this, QString::fromUtf16(report.window));
    setProperty("Tag", QStringLiteral("Auswertung"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::ui::colorFromWindows(kLightYellow));
    setPalette(pal);
    // The reports' columns are measured for a small font of 8.25 points.
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);

    const double dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return platform::ui::twipsToPixels(twips, dpi); };

    m_toolbar = new surveys::common::ui::SurveyToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    m_toolbar->addKey(QStringLiteral("Schließen"), {}, QStringLiteral("Schließen"));
    m_toolbar->addSeparator();
    m_toolbar->addKey(QStringLiteral("Export"), {}, QStringLiteral("Daten Export"));
    m_toolbar->addSeparator();
    m_toolbar->addKey(QStringLiteral("Drucken"), {}, QStringLiteral("Drucken"));
    m_toolbar->move(0, 0);
    m_toolbar->adjustSize();
    connect(m_toolbar, &surveys::common::ui::SurveyToolbar::keyPressed, this, &ReportWindow::pressKey);

    // The object name is the search key, so the form must have its name before this line.
    const GridPlace place = placeOf(objectName());
    m_grid = new platform::grid::qt::DataGrid(ev.app.ui, this);
    m_grid->setObjectName(QStringLiteral("grdAuswertung"));
    m_grid->setAllowEdit(false);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    m_grid->setCaptionVisible(report.captionBarAsDesigned);
    // The width of 8000 twips holds only until showResult sizes the grid to the report's columns;
    // a result without columns keeps it.
    m_grid->setGeometry(px(place.left), px(480), px(8000), px(place.height));

    // Comes last because showResult writes into m_grid.
    load();
}

// Gives back the menus that load hid; the two calls belong together.
ReportWindow::~ReportWindow()
{
    SetMenusHidden(m_ev, 0);
}

void ReportWindow::load()
{
    core::App& app = m_ev.app;
    core::SetStatusText(app.ui, m_report.loadStatus(m_ev), true);
    core::BeginBusy(app.ui);
    SetMenusHidden(m_ev, 1);
    m_result = m_report.build(m_ev);
    showResult();
    core::SetStatusText(app.ui, {});
    core::EndBusy(app.ui);
    // The message waits until the busy state has ended. By then the window already shows whatever
    // boxes and columns the failed build still delivered.
    if (!m_result.error.isEmpty())
        app.ui.show({u"Die Auswertung konnte nicht gelesen werden." + platform::text::CrLf + platform::text::CrLf
                         + m_result.error,
                     {}, platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
}

// Meant to run once per window: it creates labels, boxes and columns and clears nothing, so a
// second call would add them again.
void ReportWindow::showResult()
{
    const double dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return platform::ui::twipsToPixels(twips, dpi); };

    // The labels and boxes carry their captions and "0" also without rows.
    static constexpr int kLabelTops[] = {480, 1320, 2400, 3360};
    static constexpr int kLabelHeights[] = {375, 600, 480, 480};
    static constexpr int kBoxTops[] = {840, 1920, 2880, 3840};
    // The position tables have four entries, so a fifth box in a result is not shown.
    for (int i = 0; i < m_result.boxes.size() && i < 4; ++i) {
        auto* label = new QLabel(shownLines(m_result.boxes.at(i).label), this);
        label->setObjectName(u"Label1_" + QString::number(i));
        label->setAlignment(Qt::AlignCenter);
        // A wider text than the designed label keeps its middle.
        const int width = std::max(px(1455), label->sizeHint().width());
        // At 96 dpi the designed label is 97 pixels wide at x 672. A text that needs 117 pixels
        // starts at 672 + (97 - 117) / 2 = 662 and so stays centred over its box.
        label->setGeometry(px(10080) + (px(1455) - width) / 2, px(kLabelTops[i]), width, px(kLabelHeights[i]));
        auto* box = new QLineEdit(m_result.boxes.at(i).value, this);
        box->setObjectName(u"Text1_" + QString::number(i));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setReadOnly(true);
        box->setGeometry(px(10080), px(kBoxTops[i]), px(1455), px(375));
        m_labels.append(label);
        m_boxes.append(box);
    }

    // Leaves before drawing is suspended, so nothing has to be resumed; the note about missing
    // rows is skipped as well.
    if (m_result.columns.isEmpty())
        return;  // the grid stays as designed
    m_grid->suspendDrawing();
    m_grid->setCaption(m_result.caption);
    m_grid->setCaptionVisible(true);
    for (int i = 0; i < m_result.columns.size(); ++i) {
        const ReportColumn& c = m_result.columns.at(i);
        // Keys count from 1, so the first column is sp1. The footers use the same count: one with
        // column 3 lands under sp3.
        const QString key = u"sp" + QString::number(i + 1);
        m_grid->addTextColumn(key, QString(), c.width, alignment(c.align), c.visible);
        m_grid->setColumnCaption(key, c.caption);
    }
    m_grid->resize(px(m_result.GridWidth()), m_grid->height());
    for (const QString& row : m_result.rows)
        m_grid->addTextRow(row);
    // A name longer than the designed column is shown whole, not wrapped
    // under the row's height.
    for (int i = 0; i < m_result.columns.size(); ++i)
        m_grid->widenColumnToTexts(u"sp" + QString::number(i + 1));
    // The widened columns stay in sight: the grid grows by what they took,
    // or its last column would hide behind a scroll bar beside free room.
    m_grid->setWidthToColumns(true);
    // Taking the larger width lets the grid grow past the report's own width but not shrink below
    // it.
    m_grid->resize(std::max(m_grid->width(), m_grid->sizeHint().width()), m_grid->height());
    if (!m_result.footers.isEmpty()) {
        m_grid->setFooterVisible(true);
        for (const ReportFooter& f : m_result.footers)
            m_grid->setFooterText(u"sp" + QString::number(f.column), f.text, platform::ui::colorFromWindows(kBlue),
                                  alignment(f.align));
    }
    m_grid->resumeDrawing();
    if (m_result.rows.isEmpty()) {
        // An empty grid under its headings says so, in the grid's body.
        auto* none = new QLabel(QString::fromUtf16(kNoReportRows), m_grid->view()->viewport());
        none->setObjectName(QStringLiteral("lblKeineDaten"));
        none->move(px(120), px(120));
        none->adjustSize();
        none->show();
    }
}

// The keys compared here are the texts given to addKey in the constructor and must match them
// exactly; an unknown key does nothing.
void ReportWindow::pressKey(const QString& key)
{
    core::App& app = m_ev.app;
    if (key == u"Schließen") {
        core::ui::CloseForm(this);
    } else if (key == u"Drucken") {
        core::SetStatusText(app.ui, QString::fromUtf16(m_report.printStatus), true);
        core::BeginBusy(app.ui);
        if (m_main)
            m_main->mnuDatei2_1_click();
        core::SetStatusText(app.ui, {});
        core::EndBusy(app.ui);
    } else if (key == u"Export") {
        if (m_main)
            m_main->ExportActiveGrid();
    }
}

// The record sheet has a class of its own and is picked before the report table is searched. Both
// windows are made without a parent, so the caller has to take them over.
QWidget* MakeReportWindow(Evaluation& ev, frmMDI* mainWindow, const QString& formName)
{
    if (formName == u"frmLstamm2")
        return new frmLstamm2(ev);
    const TeacherReport* report = FindTeacherReport(formName);
    if (!report)
        return nullptr;
    return new ReportWindow(ev, *report, mainWindow);
}

}  // namespace evaluation::ui
