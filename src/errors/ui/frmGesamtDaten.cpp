/*
 * Computes the record counts once and lays them out as labels at fixed positions given in twips.
 * The constructor shows the shell's menu, lets pending events run, computes m_overview under a
 * busy cursor and only then calls build, which takes the numbers and the visibility of rows and
 * totals from it. Later shows read nothing again; they just centre the window if that has not
 * happened yet. Closing first runs the shell's callback for the comment window. Both shell
 * callbacks may be empty.
 */
#include "errors/ui/frmGesamtDaten.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/ui/TwipsLabels.h"
#include "core/ui/WindowHelpers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace errors::ui {

namespace {

using core::ui::TwipsLabel;
using core::ui::TwipsToPixels;

// The rows as they stand in the table, top to bottom, with their top in
// twips inside the frame.
constexpr OverviewRowPlace kRows[] = {
    {OverviewRow::Addresses, 360},   {OverviewRow::Teachers, 720},       {OverviewRow::Teaching, 1005},
    {OverviewRow::Classes, 1305},    {OverviewRow::SchoolData, 1590},    {OverviewRow::Leavers, 1890},
    {OverviewRow::Examination, 2205}, {OverviewRow::Boarding, 2475},     {OverviewRow::Migration, 2790},
    {OverviewRow::Training, 3105},   {OverviewRow::Residence, 3390},     {OverviewRow::AgeStructure, 3690},
    {OverviewRow::GermanSupport, 4020},
};

// Rows whose count column shows a text in a wide cell.
bool hasWideCountCell(OverviewRow row)
{
    return row == OverviewRow::Boarding || row == OverviewRow::Migration || row == OverviewRow::GermanSupport;
}

}  // namespace

frmGesamtDaten::frmGesamtDaten(core::App& app, OverviewShell shell, QWidget* parent)
    : QWidget(parent), m_shell(std::move(shell))
{
    core::ui::MarkAsForm(this, QStringLiteral("frmGesamtDaten"));
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(TwipsToPixels(8295), TwipsToPixels(8355));
    if (m_shell.showExtrasMenu)
        m_shell.showExtrasMenu();
    // Gives the menu change and other waiting events their turn before the computation holds up
    // the event loop.
    QCoreApplication::processEvents();
    {
        // The inner block ends the busy state as soon as the numbers are there, before the labels
        // are built.
        core::BusyScope busy(app.ui);
        m_overview = ComputeMainRecordCountOverview(app);
    }
    build();
}

// Meant to run once, from the constructor: a second call would append to m_hints again and put new
// labels over the old ones.
void frmGesamtDaten::build()
{
    const MainRecordCountOverview& o = m_overview;
    // Has to come before the captions are measured, because fontMetrics() below is that of this
    // window.
    UseOverviewFont(this);
    constexpr int kTableLeft = 345;
    constexpr int kCaptionWidth = 2760;
    // The captions' column is as wide as its longest shown caption needs
    // ("Ausbildungsort/Ausbild. der Berufsschüler" at a vocational college):
    // the number columns, the table and the window move over by the more.
    int widest = 0;
    // Hidden rows do not count, so a long caption that is not shown does not widen the window.
    for (const OverviewRowPlace& place : kRows)
        if (o.row(place.row).visible)
            widest = std::max(widest, fontMetrics().horizontalAdvance(o.row(place.row).caption));
    // Four pixels are added as slack. At 15 twips to the pixel, a caption of 200 pixels needs 204
    // * 15 = 3060 twips, so more is 300; up to 180 pixels it stays 0.
    const int more = std::max(0, (widest + 4) * core::ui::kTwipsPerPixel - kCaptionWidth);
    const int kTableWidth = 7455 + more;
    if (more > 0)
        setFixedWidth(width() + TwipsToPixels(more));

    // The hint lines; the second one of the four is never filled.
    QFont hintFont = font();
    hintFont.setPointSizeF(9.75);
    hintFont.setBold(true);
    const struct {
        int top;
        QString text;
    } hints[] = {{240, o.classDataHint}, {840, o.otherHint}, {1095, o.supportHint}};
    for (const auto& h : hints) {
        QLabel* line = TwipsLabel(this, h.text, kTableLeft, h.top, kTableWidth, 255, Qt::AlignCenter, kOverviewRed);
        line->setFont(hintFont);
        // The accessors for the hints read this list by position, so the order of the entries
        // above must stay. The empty line below is not added to it.
        m_hints << line;
    }
    TwipsLabel(this, QString(), kTableLeft, 480, kTableWidth, 255);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    frame->setGeometry(TwipsToPixels(kTableLeft), TwipsToPixels(1425), TwipsToPixels(kTableWidth), TwipsToPixels(5085));
    frame->setAutoFillBackground(true);
    // Lefts inside the frame, 1440 apart; with a width of 1320 that leaves a gap of 120 between
    // columns. The last one ends at 7200 + more, inside the table's 7455 + more.
    const int kColumnLefts[] = {3000 + more, 4440 + more, 5880 + more};
    constexpr int kColumnWidth = 1320;
    QFont headingFont = font();
    headingFont.setBold(true);
    const QString headings[] = {QStringLiteral("Anzahl Sätze"), QStringLiteral("geprüft"),
                                QStringLiteral("fehlerfrei")};
    for (int c = 0; c < 3; ++c)
        TwipsLabel(frame, headings[c], kColumnLefts[c], 60, kColumnWidth, 255, kOverviewRight)->setFont(headingFont);

    // The cell callback holds kColumnLefts by reference, so it can be used only while build is
    // running.
    m_rows.place(frame, o, kRows,
                 {.captionLeft = 120,
                  .captionWidth = kCaptionWidth + more,
                  .cell = [&kColumnLefts](OverviewRow row, int c) {
                      // A wide cell grows to the left and keeps its right edge: with more at 0 it
                      // starts at 2880 and is 1440 wide, ending at 4320 like the normal cell of
                      // 3000 + 1320.
                      const bool wide = c == 0 && hasWideCountCell(row);
                      return std::pair{wide ? kColumnLefts[0] - 120 : kColumnLefts[c],
                                       wide ? kColumnWidth + 120 : kColumnWidth};
                  },
                  .captionFollowsEnabled = true});

    // The totals: each value left of its caption.
    struct Total {
        // The position in o.totals and in both label lists, and so the number that total() and
        // totalCaption() take. It does not follow the order on screen.
        int index;
        int left;
        int top;
        int captionWidth;
        QString caption;
    };
    const Total totals[] = {
        {0, 345, 6660, 3400, QStringLiteral("Lehrkräfte mit...")},
        {1, 345, 6960, 3400, o.teachingTimeCaption},
        {2, 345, 7260, 3400, o.nonTeachingTimeCaption},
        {8, 4700, 6660, 2600, QStringLiteral("Schülerzahl insg.")},
        {7, 4700, 6960, 2600, QStringLiteral("weiblich")},
        {6, 4700, 7260, 2600, QStringLiteral("Ausländer insg.")},
        {9, 4700, 7560, 2600, QStringLiteral("weiblich")},
        {10, 345, 7860, 6900, QStringLiteral("Schüler/innen im gemeinsamen Unterricht")},
        {11, 345, 8100, 6900, QStringLiteral("Teilnehmer/-innen \"Betreuung\"")},
    };
    // Twelve places for indices 0 to 11. No total has index 3, 4 or 5, so those places stay null.
    m_totals.resize(12);
    m_totalCaptions.resize(12);
    for (const Total& t : totals) {
        QLabel* value = TwipsLabel(this, o.totals[t.index], t.left, t.top, 750, 255, kOverviewRight, kOverviewBlue);
        // The value is 750 wide, so its caption starts 90 twips after it.
        QLabel* caption = TwipsLabel(this, t.caption, t.left + 840, t.top, t.captionWidth, 255);
        m_totals[t.index] = value;
        m_totalCaptions[t.index] = caption;
        // Just totals 10 and 11 depend on the overview. Their labels exist even when hidden, so
        // the accessors still return them.
        const bool shown = t.index == 10 ? o.showInclusion : t.index == 11 ? o.showCare : true;
        value->setVisible(shown);
        caption->setVisible(shown);
    }
}

void frmGesamtDaten::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred once in the main window's client area; shown again, it stays
    // where it is.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (m_centred || !sub || !sub->mdiArea())
        return;
    // Set only once an MDI area is found, so a show without one does not use up the single
    // centring.
    m_centred = true;
    const QWidget* area = sub->mdiArea()->viewport();
    sub->move(core::ui::CentredPosition(sub->frameGeometry().size(), QRect(QPoint(0, 0), area->size()), {}));
}

void frmGesamtDaten::closeEvent(QCloseEvent* event)
{
    // The comments belong to the overview's survey level: they go with it.
    if (m_shell.closeCommentWindow)
        m_shell.closeCommentWindow();
    QWidget::closeEvent(event);
}

QLabel* frmGesamtDaten::total(int index) const
{
    // value() gives null for an index outside the list, just as for the unused places 3 to 5.
    return m_totals.value(index);
}

QLabel* frmGesamtDaten::totalCaption(int index) const
{
    return m_totalCaptions.value(index);
}

}  // namespace errors::ui
